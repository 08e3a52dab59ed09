// The test stand-in of the simulation library (test_modules/vm_probe/camvm.so):
// what a test asks its export to do, and what the library saw.
#pragma once

struct VmProbe {
  int raise_code = 0;         // the export raises this code; 0 none, kStandardException a std::runtime_error
  int exports = 0;            // exports run
  int lock_level = -1;        // the abort lock level during the last export
  unsigned data_tag = 0;      // the export data the defaults were given to last
  static constexpr int kStandardException = -1;
};

// Exported by the module (C name camvm_probe).
using VmProbe_fn = VmProbe* (*)();
