// A temporary directory for one test: made owner-only on construction,
// removed with everything in it on destruction. While it lives, the legacy
// temporary directory of the installed context points into it, so that
// files the legacy routines place there stay inside the test's own tree.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "host/context.hpp"
#include "host/file.hpp"
#include "host/legacy/files.hpp"

namespace host::testing {

class Sandbox {
 public:
  Sandbox() : root_(host::make_private_directory("sandbox-")) {
    host::set_legacy_temp_directory((root_ / "temp").string());
  }
  ~Sandbox() {
    if (host::has_context()) host::set_legacy_temp_directory("");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // A path inside the sandbox, as text.
  std::string path(const std::string& name) const { return (root_ / name).string(); }
  // The legacy temporary directory (made by the first routine that needs it).
  std::string temp() const { return (root_ / "temp").string(); }

 private:
  std::filesystem::path root_;
};

// The umask of the process for one scope (the mode new files get).
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

}  // namespace host::testing
