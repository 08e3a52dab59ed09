#include <gtest/gtest.h>

#include <string>

#include "host/loader.hpp"
#include "host_modules.hpp"
#include "host_test.hpp"

namespace {

// The probe module is built for the tests in a directory of its own.
class LoaderModules : public host::testing::HostTest {
 protected:
  LoaderModules() {
    EXPECT_EQ(host::module_directory(), host::testing::module_dir()) << "the fixture opens the host's modules";
    EXPECT_TRUE(host::set_module_directory(probe_dir));
  }
  const std::string probe_dir = std::string(CAMUI_TEST_MODULE_DIR) + "/probe";
};

// Closes the module at the end of the test, however it ends.
struct ModuleGuard {
  LDR_handle_t handle;
  ~ModuleGuard() {
    if (handle) LDR_unload_image(handle);
  }
};

TEST_F(LoaderModules, BareNameOpensFromTheModuleDirectoryAndSharesTheHost) {
  for (const char* name : {"loader_probe", "loader_probe.so"}) {
    SCOPED_TRACE(name);
    std::string error;
    ModuleGuard module{LDR_LoadModule(name, LDR_MODULE_RESOLVE_NOW | LDR_MODULE_GLOBAL, &error)};
    ASSERT_NE(module.handle, nullptr) << error;
    auto answer = reinterpret_cast<int (*)()>(LDR_FindSymbol(module.handle, "loader_probe_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    auto context = reinterpret_cast<void* (*)()>(LDR_FindSymbol(module.handle, "loader_probe_context"));
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context(), &host::context()) << "the module must work on its caller's host context";
    // A missing entry point is null, not an error.
    EXPECT_EQ(LDR_FindSymbol(module.handle, "loader_probe_missing"), nullptr);
  }
  // The image loader finds a bare name the same way.
  std::string error;
  ModuleGuard image{LDR_load_image("loader_probe", &error)};
  ASSERT_NE(image.handle, nullptr) << error;
  EXPECT_NE(LDR_FindSymbol(image.handle, "loader_probe_answer"), nullptr);
  std::string path;
  ASSERT_TRUE(host::resolve_module("loader_probe", &path, &error)) << error;
  EXPECT_EQ(path, probe_dir + "/loader_probe.so");
  // The host's own modules are where the fixture looked first.
  ASSERT_TRUE(host::set_module_directory(host::testing::module_dir()));
  ASSERT_TRUE(host::resolve_module("camvm", &path, &error)) << error;
  EXPECT_EQ(path, host::testing::module_dir() + "/camvm.so");
}

TEST_F(LoaderModules, NamesThatAreNotBareModuleNamesAreRefused) {
  const std::string real_file = probe_dir + "/loader_probe.so";
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {nullptr, "no module name"},
      {"", "no module name"},
      {real_file.c_str(), "is refused: a module is named without a directory"},
      {"../probe/loader_probe", "is refused"},
      {"sub/loader_probe", "is refused"},
      {"..", "is refused"},
      {"loader_probe..so", "is refused"},
      {"sub\\loader_probe", "is refused"},
      // Bare names the platform's own search would find: not modules.
      {"libc.so.6", "no module \"libc.so.6\" in the module directory"},
      {"no_such_module", "no module \"no_such_module\" in the module directory " },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    std::string error;
    ModuleGuard module{LDR_LoadModule(c.name, 17, &error)};
    EXPECT_EQ(module.handle, nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // The image loader takes a path as given, but a bare name only from the
  // module directory.
  for (const char* name : {"libc.so.6", "no_such_module"}) {
    std::string error;
    ModuleGuard image{LDR_load_image(name, &error)};
    EXPECT_EQ(image.handle, nullptr) << name;
    EXPECT_NE(error.find("in the module directory"), std::string::npos) << error;
  }
  std::string error;
  ModuleGuard by_path{LDR_load_image(real_file.c_str(), &error)};
  EXPECT_NE(by_path.handle, nullptr) << error;
}

TEST_F(LoaderModules, WithoutModuleDirectoryOrWithUnknownFlagsNothingOpens) {
  std::string error;
  ModuleGuard unknown_flags{LDR_LoadModule("loader_probe", 17 | 0x100, &error)};
  EXPECT_EQ(unknown_flags.handle, nullptr);
  EXPECT_EQ(error, "unknown module flags 273");

  // A directory that does not exist is not taken; the old one stays.
  EXPECT_FALSE(host::set_module_directory(probe_dir + "/no_such_dir"));
  EXPECT_EQ(host::module_directory(), probe_dir);

  ASSERT_TRUE(host::set_module_directory(""));
  for (const char* name : {"loader_probe", "libc.so.6"}) {
    SCOPED_TRACE(name);
    ModuleGuard module{LDR_LoadModule(name, 17, &error)};
    EXPECT_EQ(module.handle, nullptr);
    EXPECT_NE(error.find("no module directory is configured"), std::string::npos) << error;
    ModuleGuard image{LDR_load_image(name, &error)};
    EXPECT_EQ(image.handle, nullptr);
  }
}

}  // namespace
