/*
 * Checks how schema file names are ordered and how a registry built from module tables creates and
 * drops class registrants. The builders append to `built` as they run, and the registry fills
 * `slots`; the tests compare both with the expected order and look the classes up by name. These
 * globals outlive a test, so a test that constructs a registry first clears the list and sets the
 * failure switch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/CamUI_Schema.hpp"
#include "host/error.hpp"
#include "host/om/object_model.hpp"

namespace {

using namespace ZQS::CamUI::Schema;
using ZQS::OM::ClassRegistrant;

TEST(SchemaFileOrder, UnderscoreSortsAfterLettersAndCaseIsIgnored) {
  struct Case {
    const char* first;
    const char* second;
  };
  // The "_Schema" suffix decides the first pair: after "MfNav" one name has 'C' and the other '_'.
  // In ASCII '_' follows the upper-case letters but precedes the lower-case ones, so folding to
  // lower case would reverse the pair.
  const Case cases[] = {
      {"ZQS::CamUI::MfNavCommands", "ZQS::CamUI::MfNav"},
      {"ZQS::CamUI::SubopTreeRoot", "ZQS::CamUI::Subop"},
      {"ZQS::CamUI::CstdBuilderDataObject", "ZQS::CamUI::CstdDataObject"},
      {"ZQS::CamUI::MfNavCamAssemblyView", "ZQS::CamUI::MfNavCommands"},
      {"ZQS::CamUI::ToolPathEditor", "ZQS::UI_CAM_INTEROP"},
      {"ZQS::UI_CAM_INTEROP", "ZQS::UI_ONT"},
      {"ZQS::CamUI::ipwnode", "ZQS::CamUI::MfNav"},
  };
  for (const auto& c : cases) {
    const std::string a = schema_file_name(c.first), b = schema_file_name(c.second);
    EXPECT_TRUE(schema_file_before(a, b)) << a << " before " << b;
    EXPECT_FALSE(schema_file_before(b, a)) << b << " not before " << a;
  }
  EXPECT_EQ(schema_file_name("ZQS::UI_ONT"), "ZQS_UI_ONT_Schema");
  // Names that differ only in case count as equal, so neither comes first, as a sort predicate
  // requires.
  EXPECT_FALSE(schema_file_before("ZQS_A_Schema", "zqs_a_schema"));
}

// Test modules: each builder records the order in which it ran.
std::vector<std::string> built;
bool fail_on_beta_two = false;

// One variable per class; registration writes the id through the pointer that build passes.
template <int N>
int class_id = -1;

template <int N>
ZQS::OM::Object* create_instance(void* memory) {
  return ::new (memory) ZQS::OM::MethodicObject();
}
std::size_t instance_size() { return sizeof(ZQS::OM::MethodicObject); }

template <int N>
ClassRegistrant* build(const char* name, const char* base) {
  built.emplace_back(name);
  // Thrown after the name is recorded but before a registrant is allocated, so the failing class
  // itself leaves nothing to undo.
  if (fail_on_beta_two && std::string(name) == "Test::BetaTwo") throw std::runtime_error("cannot build");
  return new ClassRegistrant(name, 0, nullptr, &class_id<N>, class_word(N), ZQS::OM::kRegistrantVersion, 0, nullptr,
                             base, "Test", 0, nullptr, 0, create_instance<N>, instance_size, nullptr, nullptr);
}

ClassRegistrant* slots[4] = {};
ClassRegistrant* build_alpha() { return build<0>("Test::Alpha", "Test::BetaOne"); }
ClassRegistrant* build_beta_one() { return build<1>("Test::BetaOne", "ZQS::OM::MethodicObject"); }
ClassRegistrant* build_beta_two() { return build<2>("Test::BetaTwo", "ZQS::OM::MethodicObject"); }
ClassRegistrant* build_beta_sub() { return build<3>("Test::BetaSub", "Test::BetaOne"); }

const ClassEntry kBeta[] = {{"Test::BetaOne", &slots[1], build_beta_one}, {"Test::BetaTwo", &slots[2], build_beta_two}};
const ClassEntry kBetaSub[] = {{"Test::BetaSub", &slots[3], build_beta_sub}};
const ClassEntry kAlpha[] = {{"Test::Alpha", &slots[0], build_alpha}};
// Deliberately not in file-name order.
const ModuleEntry kModules[] = {{"Test::Beta", kBeta, 2}, {"Test::Alpha", kAlpha, 1}, {"Test::BetaSub", kBetaSub, 1}};

TEST(SchemaRegistry, RegistersByFileNameOrderResolvesBasesByNameAndUnregistersInReverse) {
  built.clear();
  fail_on_beta_two = false;
  {
    Registry registry(kModules);
    // Beta comes last because "Test_BetaSub_Schema" has 'S' where "Test_Beta_Schema" has '_'.
    // Within a module the table order stays.
    EXPECT_EQ(built, (std::vector<std::string>{"Test::Alpha", "Test::BetaSub", "Test::BetaOne", "Test::BetaTwo"}));
    ASSERT_EQ(registry.registered().size(), 4u);
    for (ClassRegistrant* slot : slots) EXPECT_NE(slot, nullptr);
    // Alpha was registered before its base, and still derives from it.
    EXPECT_TRUE(OM_is_subclass(class_id<0>, OM_ask_class_id("Test::BetaOne")));
    EXPECT_TRUE(OM_is_subclass(class_id<3>, class_id<1>));
  }
  for (ClassRegistrant* slot : slots) EXPECT_EQ(slot, nullptr);
  for (const char* name : {"Test::Alpha", "Test::BetaOne", "Test::BetaTwo", "Test::BetaSub"})
    EXPECT_EQ(OM_ask_class_id(name), -1) << name;
}

TEST(SchemaRegistry, AFailedRegistrantUndoesThoseAlreadyRegistered) {
  built.clear();
  fail_on_beta_two = true;
  // Alpha, BetaSub and BetaOne are registered by then. A constructor that throws gets no
  // destructor call, so it must undo them itself.
  EXPECT_THROW(Registry registry(kModules), std::runtime_error);
  fail_on_beta_two = false;
  for (ClassRegistrant* slot : slots) EXPECT_EQ(slot, nullptr);
  for (const char* name : {"Test::Alpha", "Test::BetaOne", "Test::BetaSub"}) EXPECT_EQ(OM_ask_class_id(name), -1);
}

}  // namespace
