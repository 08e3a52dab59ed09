// The end step of an operation planned or edited in the older, menu-driven
// operation modules: "Accept" and "Reject", and while planning or editing
// the generation and replay of the tool path, its listing, the display
// options and the predrill-point check. The operation is the one of the
// edit block (edblkp); the edit mode and status are globat's.
#pragma once

// Every argument by address, all cleared at entry. `rejected` is 0 when the
// operation was accepted, 1 otherwise; `generation_error` receives the code
// of the pre-generation check. `result` is only cleared.
void um0050(int* result, int* rejected, int* generation_error);
