// The "RAPTO Offset" dialog of point-to-point operations: single holes get an
// offset of their own, numbered on screen and listed.
#pragma once

// default_rapto: the operation's default RAPTO (the geometry menu passes the
// one of globap).
void p2p_rapto_offset_dialog(const double* default_rapto);
