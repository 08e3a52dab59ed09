// Heap counters of the benchmark program: every allocation through
// operator new (the library's, the host stand-ins' and the standard
// library's containers) is counted, so that a benchmark can report the most
// memory its work held at once, per event or per row, beside its time.
#pragma once

#include <cstddef>

namespace bench_heap {

// Bytes held through operator new now.
std::size_t live_bytes();
// Allocations made through operator new so far.
std::size_t allocations();

// The most bytes held at once above what was held when it began: made
// before the work (the path, the rows) is built, read after the last
// iteration.
class PeakGrowth {
 public:
  PeakGrowth();
  std::size_t bytes() const;

 private:
  std::size_t start_;
};

// The process's resident memory: the most it held since the last
// PeakResident began (the kernel's high-water mark is reset then, where the
// system allows it; otherwise it is the process's peak so far).
class PeakResident {
 public:
  PeakResident();
  std::size_t bytes() const;
};

}  // namespace bench_heap
