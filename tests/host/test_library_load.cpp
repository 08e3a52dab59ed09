#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/loader.hpp"
#include "host/om/object_model.hpp"
#include "host_test.hpp"

namespace {

// Classes of the loaded library (the host's own classes are not counted).
int library_class_count() {
  int count = 0;
  for (const auto& info : OM_ask_registered_classes())
    if (!info.from_host && info.module.starts_with("ZQS::")) ++count;
  return count;
}

// Classes of the feature navigator's four modules.
int feature_navigator_class_count() {
  int count = 0;
  for (const auto& info : OM_ask_registered_classes())
    if (!info.from_host && info.module.starts_with("ZQS::CamUI::MfNav")) ++count;
  return count;
}

bool still_mapped(const char* path) {
  void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);
  return true;
}

// The sub-operation editor's and the IPW nodes' classes, whose class-id
// variables (ZQS::CamUI::<Class>ClassId) the library exports.
const char* const kExportedIdClasses[] = {
    "Subop",        "SubopTreeRoot", "GMCSubopTreeRoot",       "TeachmodeSubopTreeRoot", "ToolPathEditor",
    "MoveSubop",    "SubopContainer", "SubopProc",             "PathDisplay",            "SubopTreeApp",
    "SubopTreeItem", "IpwRules",      "IpwRootNode",           "IpwNode",                "MachiningOperationNode",
    "InProcessFeatureNode",
};

// The exported class-id variable of a class of ZQS::CamUI in the loaded library.
const int* class_id_variable(const char* path, const std::string& name) {
  void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return nullptr;
  const std::string variable = name + "ClassId";
  const std::string symbol = "_ZN3ZQS5CamUI" + std::to_string(variable.size()) + variable + "E";
  const auto* id = static_cast<const int*>(dlsym(handle, symbol.c_str()));
  dlclose(handle);
  return id;
}

// The library to load: the file CAMUI_LIBRARY names, else the build's own,
// lib/libcamui.so beside the bin/ directory of this program (so that the
// program runs outside ctest too); empty when neither is there.
std::string library_under_test() {
  if (const char* named = std::getenv("CAMUI_LIBRARY"); named && *named) return named;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path built = program.parent_path().parent_path() / "lib" / "libcamui.so";
  return std::filesystem::is_regular_file(built, error) ? built.string() : std::string();
}

class LibraryLoad : public host::testing::HostTest {
 protected:
  const std::string library_file = library_under_test();
  const char* path = library_file.empty() ? nullptr : library_file.c_str();
};

TEST_F(LibraryLoad, LoadingRegistersTheClassesAndUnloadingRemovesThemAndTheLibrary) {
  ASSERT_NE(path, nullptr) << "CAMUI_LIBRARY names the library, or the build's lib/libcamui.so is beside bin/";
  ASSERT_FALSE(still_mapped(path)) << "this program must not link the library";
  ASSERT_EQ(library_class_count(), 0);

  for (int round = 0; round < 2; ++round) {
    std::string error;
    LDR_handle_t library = LDR_load_image(path, &error);
    ASSERT_NE(library, nullptr) << error;
    EXPECT_GT(library_class_count(), 0);
    const int data = OM_ask_class_id("ZQS::CamUI::CstdDataObject");
    const int builder = OM_ask_class_id("ZQS::CamUI::CstdBuilderDataObject");
    ASSERT_GE(data, 0);
    ASSERT_GE(builder, 0);
    // The derived class is registered first; its base is found by name.
    EXPECT_LT(builder, data);
    EXPECT_TRUE(OM_is_subclass(builder, data));
    EXPECT_GE(OM_ask_class_id_in_module("UI_ONT", "UI_ONT_app"), 0);
    // The feature navigator's 79 classes are there before any navigator is made.
    EXPECT_EQ(feature_navigator_class_count(), 79);
    EXPECT_TRUE(OM_is_subclass(OM_ask_class_id("ZQS::CamUI::MfNavApp"), OM_ask_class_id("ZQS::Nav::Navigator")));
    // The library's create callback makes the object.
    ZQS::OM::Object* object = ZQS::OM::ObjectFactory::CreateObject(builder, ZQS::OM::kObjectMemory);
    EXPECT_TRUE(OM_is_object_of_class(object, data));
    OM_delete_object(object);
    // Every exported class-id variable holds its class's id from load.
    for (const char* name : kExportedIdClasses) {
      const int* id = class_id_variable(path, name);
      ASSERT_NE(id, nullptr) << name;
      EXPECT_EQ(*id, OM_ask_class_id((std::string("ZQS::CamUI::") + name).c_str())) << name;
      EXPECT_GE(*id, ZQS::OM::kFirstRegisteredClassId) << name;
    }

    ASSERT_TRUE(LDR_unload_image(library));
    EXPECT_EQ(library_class_count(), 0) << "round " << round;
    EXPECT_EQ(OM_ask_class_id("ZQS::CamUI::CstdDataObject"), -1);
    EXPECT_EQ(OM_ask_class_id_in_module("UI_ONT", "UI_ONT_app"), -1);
    EXPECT_EQ(feature_navigator_class_count(), 0);
    EXPECT_EQ(OM_ask_class_id("ZQS::CamUI::MfNavPMILevel"), -1);
    for (const char* name : kExportedIdClasses)
      EXPECT_EQ(OM_ask_class_id((std::string("ZQS::CamUI::") + name).c_str()), -1) << name << " left registered";
    EXPECT_FALSE(still_mapped(path)) << "the library stayed in memory after it was unloaded";
  }
}

}  // namespace
