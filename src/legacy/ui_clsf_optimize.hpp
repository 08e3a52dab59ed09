// The CLSF-wide actions of the CLSF Manager that run after its dialog has
// been taken down: Optimize sets the optimisation and ordering parameters
// of the core's CLSF control data (clscon) in a numbered menu and lets the
// core reorder the CLSF (cls500); Resequence renumbers the CLSF's records
// through the CLSF editor's RESEQUENCE command.
#pragma once

// The parameter menu: result 1 Back, 2 Cancel, 3 OK (only OK writes the
// four settings back).
void clsf_optimize_parameters(int* result);
// Optimize: answers the answer of its closing message box, or 0.
int clsf_optimize();
// Resequence.
void clsf_resequence();
