// The process's file-size limit (RLIMIT_FSIZE) lowered for a scope and given
// back at its end. The signal of the limit is left as the host's start set
// it (ignored), so that a write over the limit fails with EFBIG ("File too
// large") instead of ending the test program.
#pragma once

#include <sys/resource.h>

namespace host::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lowered = old_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
};

}  // namespace host::testing
