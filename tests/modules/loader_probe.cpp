// A module that only the loader's tests open: it answers a fixed number and
// the host context it sees, which must be its caller's (it links the host).
#include "host/context.hpp"

extern "C" {

int loader_probe_answer() { return 42; }

void* loader_probe_context() { return &host::context(); }

}  // extern "C"
