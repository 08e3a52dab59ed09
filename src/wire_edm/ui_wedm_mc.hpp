// Machine control of wire-EDM operations: the "Machine Control" dialog of
// an operation (arc output, wire status, start and end post commands,
// cutter compensation), "In-Path Machine Control" (post commands at the
// start and end of each pass) and "Machine Control/Member" (post commands of
// one boundary member, for all passes or per pass). Each answers -2 OK, -3
// Cancel or -4 Back.
#pragma once

#include "host/cam/param_fwd.hpp"

struct CMEM_pool_s;
struct RING_node_s;

// "Machine Control" on the operation: writes the operation only on OK (the
// event sets made or edited meanwhile stay in the part whatever the answer).
int UI_WEDM_machine_control_dialog(ZQS::PARAM* operation);

// "In-Path Machine Control" on the operation: the pass list reaches the
// operation's data object only on OK.
int UI_WE_mce_inpath_dialog(ZQS::PARAM* operation);

// "Machine Control/Member" on one member (a node of a boundary's member ring
// whose application data 54 holds its pass list) of the operation; the
// pool is the caller's, made the operation memory pool while a set is
// retrieved. Every Retrieve, Edit, Previous, Next and OK writes into the
// member's pass list at once; Back and Cancel do not take it back.
int UI_WE_member_mc_dialog(CMEM_pool_s* pool, RING_node_s* member, ZQS::PARAM* operation);
