// The object-model classes of the sub-operation editor and of the IPW nodes
// of the part navigator as the library registers them at load: per class
// its name, base, module, registration number and second word, per
// attribute its name, number, place, type and flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/CamUI_Schema.hpp"
#include "host/error.hpp"
#include "host/om/object_model.hpp"
#include "host_test.hpp"
#include "toolpath/CamUI_GMCSubopTreeRoot.hpp"
#include "toolpath/CamUI_IpwNode.hpp"
#include "toolpath/CamUI_MoveSubop.hpp"
#include "toolpath/CamUI_PathDisplay.hpp"
#include "toolpath/CamUI_SubopContainer.hpp"
#include "toolpath/CamUI_SubopProc.hpp"
#include "toolpath/CamUI_SubopTreeApp.hpp"
#include "toolpath/CamUI_SubopTreeItem.hpp"
#include "toolpath/CamUI_TeachmodeSubopTreeRoot.hpp"
#include "toolpath/CamUI_ToolPathEditor.hpp"

namespace subop_schema_test {
namespace {

using namespace ZQS::CamUI;
using namespace ZQS::OM;

// One expected attribute row. Its place is not stored: the registration test takes it from the
// row's position in Class::attributes, so moving a row changes what is expected.
struct Attribute {
  const char* name;
  // The number without the schema's top bit. The test adds kSchemaBase before comparing it with
  // schema_id.
  unsigned number;
  std::int32_t type_word;
  int storage;  // the record's flag word
  // The empty string, not null, stands for no referenced class. The test reads the first character
  // to derive the expected flags, so a null here would be dereferenced.
  const char* referenced;
};

// One expected class. The same rows drive the checks of registration, of the registry's holdings
// and of object creation, so a class added here is covered by all three.
struct Class {
  const char* name;
  const char* base;
  const char* module;
  // Unique within a module, not across the library: Subop and SubopTreeItem both carry 1, but each
  // stands in a module of its own.
  unsigned number;
  int second_word;
  // False for the two classes that cannot be instantiated, Subop and SubopTreeRoot. The creation
  // test skips these rows, and the test before it names the same two ids by hand.
  bool sized;
  // Held as an address, so that the table does not copy an id when it is built. The tests read the
  // variable at the moment they compare.
  const int* class_id;
  std::vector<Attribute> attributes;  // in place order
};

constexpr std::int32_t kLogical = type_word(kKindLogical);
constexpr std::int32_t kInt = type_word(kKindInt);
constexpr std::int32_t kPointer = type_word(kKindPointer);
constexpr std::int32_t kReference = type_word(kKindReference);

// The table is built on the first call and shared afterwards, so callers get a reference to the
// same rows and must not expect a fresh copy.
const std::vector<Class>& expected_classes() {
  static const std::vector<Class> classes = {
      {"ZQS::CamUI::Subop",
       "ZQS::OM::MethodicObject",
       "ZQS::CamUI::Subop",
       1,
       4097,
       false,
       &SubopClassId,
       {{"m_subop", 0, kReference, 1, "ZQS::OM::MethodicObject"}}},
      {"ZQS::CamUI::SubopTreeRoot",
       "ZQS::CamUI::Subop",
       "ZQS::CamUI::SubopTreeRoot",
       3,
       4097,
       false,
       &SubopTreeRootClassId,
       {{"m_availableSubopList", 0, kPointer, 1, ""},
        {"m_processor", 1, kReference, 1, "ZQS::CamUI::SubopProc"},
        {"m_rootObject", 2, kReference, 1, "ZQS::CamBuilder::SubopRootContainer"}}},
      {"ZQS::CamUI::GMCSubopTreeRoot",
       "ZQS::CamUI::SubopTreeRoot",
       "ZQS::CamUI::GMCSubopTreeRoot",
       0,
       4096,
       true,
       &GMCSubopTreeRootClassId,
       {}},
      {"ZQS::CamUI::TeachmodeSubopTreeRoot",
       "ZQS::CamUI::SubopTreeRoot",
       "ZQS::CamUI::TeachmodeSubopTreeRoot",
       0,
       4096,
       true,
       &TeachmodeSubopTreeRootClassId,
       {}},
      {"ZQS::CamUI::ToolPathEditor",
       "ZQS::CamUI::SubopTreeRoot",
       "ZQS::CamUI::ToolPathEditor",
       0,
       4096,
       true,
       &ToolPathEditorClassId,
       {}},
      {"ZQS::CamUI::MoveSubop",
       "ZQS::CamUI::Subop",
       "ZQS::CamUI::MoveSubop",
       2,
       4096,
       true,
       &MoveSubopClassId,
       {{"m_moveType", 0, kInt, 1, ""}, {"m_isNeedToRebuildTree", 1, kLogical, 1, ""}}},
      {"ZQS::CamUI::SubopContainer",
       "ZQS::CamUI::Subop",
       "ZQS::CamUI::SubopContainer",
       2,
       4096,
       true,
       &SubopContainerClassId,
       {{"m_firstSubopUi", 0, kReference, 1, "ZQS::CamUI::ISubopTreeItem"},
        {"m_lastSubopUi", 1, kReference, 1, "ZQS::CamUI::ISubopTreeItem"}}},
      {"ZQS::CamUI::SubopProc",
       "ZQS::OM::MethodicObject",
       "ZQS::CamUI::SubopProc",
       9,
       4096,
       true,
       &SubopProcClassId,
       {{"m_opr", 0, kReference, 1, "ZQS::OPR"},
        {"m_basePath", 1, kPointer, 1, ""},
        {"m_initialPath", 2, kPointer, 1, ""},
        {"m_newPath", 3, kPointer, 1, ""},
        {"m_updatePath", 4, kPointer, 1, ""},
        {"m_initialPathDisplay", 5, kPointer, 1, ""},
        {"m_newPathDisplay", 6, kPointer, 1, ""},
        {"m_updatePathDisplay", 7, kPointer, 1, ""},
        {"m_fromPos", 8, kPointer, 1, ""}}},
      // The place order of the path display differs from its numbering.
      {"ZQS::CamUI::PathDisplay",
       "ZQS::OM::MethodicObject",
       "ZQS::CamUI::PathDisplay",
       11,
       4096,
       true,
       &PathDisplayClassId,
       {{"m_spikeTol", 6, type_word(kKindReal, 2), 1, ""},
        {"m_pathIndex", 0, kReference, 1, "ZQS::PTHDSP"},
        {"m_pathOwner", 1, kReference, 1, "ZQS::CamBuilder::ISubopRootContainer"},
        {"m_toolPath", 2, kReference, 1, "ZQS::PATH_entity"},
        {"m_currentSubops", 10, type_word(kKindReference, kArrayVariable), 0x404201, "ZQS::Cam::ISubop"},
        {"m_numSegs", 3, kInt, 1, ""},
        {"m_mode", 9, kInt, 1, ""},
        {"m_markSpikes", 4, kLogical, 1, ""},
        {"m_markExtendable", 5, kLogical, 1, ""},
        {"m_highlight", 7, kLogical, 1, ""},
        {"m_createdInitLink", 8, kLogical, 1, ""}}},
      {"ZQS::CamUI::SubopTreeApp",
       "ZQS::ZQTL_tree_list_application",
       "ZQS::CamUI::SubopTreeApp",
       13,
       4096,
       true,
       &SubopTreeAppClassId,
       {{"m_rootSubop", 0, kReference, 1, "ZQS::CamUI::ISubopTreeItem"},
        {"m_treeComp", 1, kReference, 1, "ZQS::UICOMP_tree_control"},
        {"m_insertAction", 2, kReference, 1, "ZQS::UICOMP_button"},
        {"m_editAction", 3, kReference, 1, "ZQS::UICOMP_button"},
        {"m_deleteAction", 4, kReference, 1, "ZQS::UICOMP_button"},
        {"m_cutAction", 5, kReference, 1, "ZQS::UICOMP_button"},
        {"m_copyAction", 6, kReference, 1, "ZQS::UICOMP_button"},
        {"m_pasteAction", 7, kReference, 1, "ZQS::UICOMP_button"},
        {"m_allowInsert", 8, kLogical, 1, ""},
        {"m_allowEdit", 9, kLogical, 1, ""},
        {"m_allowDelete", 10, kLogical, 1, ""},
        {"m_allowMove", 11, kLogical, 1, ""},
        {"m_allowPaste", 12, kLogical, 1, ""}}},
      {"ZQS::CamUI::SubopTreeItem",
       "ZQS::ZQTL_node",
       "ZQS::CamUI::SubopTreeItem",
       1,
       4096,
       true,
       &SubopTreeItemClassId,
       {{"m_subopUIObject", 0, kReference, 1, "ZQS::OM::MethodicObject"}}},
      // The part navigator's workpiece folder: one module.
      {"ZQS::CamUI::IpwRules",
       "ZQS::PARTNAV_rules",
       "ZQS::CamUI::IpwNode",
       1,
       4096,
       true,
       &IpwRulesClassId,
       {{"m_workpieceRootObject", 0, kReference, 0x404001, "ZQS::PN_root_object"}}},
      {"ZQS::CamUI::IpwRootNode",
       "ZQS::PARTNAV_root_node",
       "ZQS::CamUI::IpwNode",
       2,
       4096,
       true,
       &IpwRootNodeClassId,
       {}},
      {"ZQS::CamUI::IpwNode", "ZQS::PARTNAV_node", "ZQS::CamUI::IpwNode", 3, 4096, true, &IpwNodeClassId, {}},
      {"ZQS::CamUI::MachiningOperationNode",
       "ZQS::PARTNAV_node",
       "ZQS::CamUI::IpwNode",
       4,
       4096,
       true,
       &MachiningOperationNodeClassId,
       {}},
      {"ZQS::CamUI::InProcessFeatureNode",
       "ZQS::PARTNAV_node",
       "ZQS::CamUI::IpwNode",
       5,
       4096,
       true,
       &InProcessFeatureNodeClassId,
       {}},
  };
  return classes;
}

// Indexes the registry's records by class name. If a name came twice, the later record would
// replace the earlier one, so this map cannot show a duplicate registration.
std::map<std::string, ClassInfo> registered_classes() {
  std::map<std::string, ClassInfo> out;
  for (auto& info : OM_ask_registered_classes()) out[info.name] = info;
  return out;
}

TEST(SubopSchema, EachClassIsRegisteredWithItsBaseModuleNumbersAndAttributes) {
  const auto classes = registered_classes();
  for (const Class& c : expected_classes()) {
    SCOPED_TRACE(c.name);
    auto it = classes.find(c.name);
    // Fatal, because the next line dereferences the iterator. A missing class therefore also ends
    // the test for the rows after it.
    ASSERT_NE(it, classes.end());
    const ClassInfo& info = it->second;
    EXPECT_EQ(info.id, *c.class_id) << "the class-id variable is set at load";
    EXPECT_FALSE(info.from_host);
    EXPECT_EQ(info.base_name, c.base);
    EXPECT_GE(OM_ask_class_id(c.base), 0) << "the base is known";
    EXPECT_EQ(info.module, c.module);
    EXPECT_EQ(info.class_word, kSchemaBase + c.number) << "the number carries the top bit";
    EXPECT_EQ(info.second_word, c.second_word);
    EXPECT_EQ(info.has_size, c.sized);
    // Fatal, because the loop below indexes both lists with the same place and would run past the
    // shorter one.
    ASSERT_EQ(info.attributes.size(), c.attributes.size());
    for (std::size_t place = 0; place < c.attributes.size(); ++place) {
      const Attribute& want = c.attributes[place];
      const AttributeRecordInfo& got = info.attributes[place];
      SCOPED_TRACE(want.name);
      EXPECT_EQ(got.name, want.name);
      // Place and number are separate things. In PathDisplay, m_spikeTol is at place 0 with number
      // 6, while m_pathIndex is at place 1 with number 0.
      EXPECT_EQ(got.place, static_cast<int>(place));
      EXPECT_EQ(got.schema_id, kSchemaBase + want.number);
      EXPECT_EQ(got.type_word, want.type_word);
      EXPECT_EQ(got.storage, want.storage);
      EXPECT_EQ(got.referenced_class, want.referenced);
      // The first character decides the flag: the reference flag is expected for a named class, as
      // with m_subop, and 0 for the empty string, as with m_moveType.
      EXPECT_EQ(got.flags, *want.referenced ? kFlagReference : 0);
      EXPECT_FALSE(got.has_default) << "no attribute has a default";
    }
  }
}

TEST(SubopSchema, EveryRegistrantIsHeldByTheRegistryFromLoad) {
  std::vector<std::string> held;
  // An entry counts as held when its slot is filled. One with an empty slot is left out here and
  // so fails the search below, even though its name is registered.
  for (const auto* entry : Schema::library_registry().registered())
    if (*entry->slot && std::string(entry->name).starts_with("ZQS::CamUI::")) held.emplace_back(entry->name);
  // The check runs in one direction: a further held class of the same namespace that is absent
  // from the table does not fail the test.
  for (const Class& c : expected_classes())
    EXPECT_NE(std::find(held.begin(), held.end(), c.name), held.end()) << c.name;
}

TEST(SubopSchema, TheIpwModuleRegistersItsClassesInTheirOrder) {
  std::vector<std::string> order;
  for (const auto* entry : Schema::library_registry().registered()) order.emplace_back(entry->name);
  const std::vector<std::string> ipw = {"ZQS::CamUI::IpwRules", "ZQS::CamUI::IpwRootNode", "ZQS::CamUI::IpwNode",
                                        "ZQS::CamUI::MachiningOperationNode", "ZQS::CamUI::InProcessFeatureNode"};
  // If the first name is missing, find returns end, the distance is 0 and the assertion below
  // stops the test before first + 5 is formed.
  auto first = std::find(order.begin(), order.end(), ipw.front());
  ASSERT_GE(std::distance(first, order.end()), 5);
  // The comparison takes five consecutive entries, so the module's classes must also stand
  // together, with no other registrant between them.
  EXPECT_EQ(std::vector<std::string>(first, first + 5), ipw);
}

// The tests above read registration data and run without a fixture. The two below create objects
// and therefore run inside HostTest.
class SubopSchemaObjects : public host::testing::HostTest {};

TEST_F(SubopSchemaObjects, NoObjectIsMadeOfTheTwoBasesWithoutSize) {
  for (const int* id : {&SubopClassId, &SubopTreeRootClassId}) {
    // Three outcomes are told apart: no exception is reported as a failure, a host::Error must
    // mention the word abstract, and an exception of another type leaves the test and fails it.
    try {
      ObjectFactory::CreateObject(*id, kObjectMemory);
      ADD_FAILURE() << OM_ask_class_name(*id) << " made an object";
    } catch (const host::Error& e) {
      EXPECT_NE(e.message().find("abstract"), std::string::npos) << e.message();
    }
  }
}

TEST_F(SubopSchemaObjects, EachMadeClassCreatesAnObjectOfItsClassAndBase) {
  for (const Class& c : expected_classes()) {
    // Rows without a size would raise here; the preceding test covers them.
    if (!c.sized) continue;
    Object* object = ObjectFactory::CreateObject(*c.class_id, kObjectMemory);
    ASSERT_NE(object, nullptr) << c.name;
    // These two checks are not fatal, so after a mismatch the object still reaches
    // OM_delete_object.
    EXPECT_EQ(object->GetClassId(), *c.class_id) << c.name;
    // The base is looked up by name in the registry, so this ties the created object to the base
    // named in the table and not just to its own class id.
    EXPECT_TRUE(OM_is_object_of_class(object, OM_ask_class_id(c.base))) << c.name;
    OM_delete_object(object);
  }
}

}  // namespace
}  // namespace subop_schema_test
