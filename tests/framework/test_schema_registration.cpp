#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "framework/CamUI_CstdBuilderDataObject.hpp"
#include "framework/CamUI_DrillSurfaceDataObject.hpp"
#include "framework/CamUI_Schema.hpp"
#include "framework/ui_cam_interop.hpp"
#include "host/error.hpp"
#include "host_test.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator/ui_ont_schema.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"
#include "tools/CamUI_ToolDisplayFactory.hpp"

namespace {

using ZQS::OM::ClassInfo;

// The classes the library defines today, in registration order. A registrant
// added or lost without this table changing fails the count below.
struct ExpectedClass {
  const char* name;
  const char* module;
  const char* base;
  unsigned class_word;
  int attributes;
  const int* class_id;
};

const ExpectedClass kExpected[] = {
    {"ZQS::CamUI::CstdBuilderDataObject", "ZQS::CamUI::CstdBuilderDataObject", "ZQS::CamUI::CstdDataObject", 0x80000002,
     2, &ZQS::CamUI::CstdBuilderDataObject::ThisClassId},
    {"ZQS::CamUI::CstdDataObject", "ZQS::CamUI::CstdDataObject", "ZQS::OM::MethodicObject", 0x80000012, 18,
     &ZQS::CamUI::CstdDataObject::ThisClassId},
    {"ZQS::CamUI::DrillSurfaceDataObject", "ZQS::CamUI::DrillSurfaceDataObject", "ZQS::OM::MethodicObject", 0x80000003,
     3, &ZQS::CamUI::DrillSurfaceDataObject::ThisClassId},
    {"ZQS::CamUI::InspOnt", "ZQS::CamUI::InspOnt", "ZQS::UI_ONT_app", 0x80000001, 0, &ZQS::CamUI::InspOnt::ThisClassId},
    {"ZQS::CamUI::InspOntItem", "ZQS::CamUI::InspOnt", "ZQS::UI_ONT_item", 0x80000002, 1,
     &ZQS::CamUI::InspOntItem::ThisClassId},
    {"ZQS::CamUI::MillToolDisplay", "ZQS::CamUI::MillToolDisplay", "ZQS::CamUI::ToolDisplay", 0x80000000, 0,
     &ZQS::CamUI::MillToolDisplay::ThisClassId},
    {"ZQS::CamUI::NcoptimToolPathDisplay", "ZQS::CamUI::ToolDisplay", "ZQS::CamUI::OntToolPathDisplay",
     0x80000001, 1, &ZQS::CamUI::NcoptimToolPathDisplay::ThisClassId},
    {"ZQS::CamUI::OntToolPathDisplay", "ZQS::CamUI::ToolDisplay", "ZQS::OM::TaggedObject", 0x80000004, 4,
     &ZQS::CamUI::OntToolPathDisplay::ThisClassId},
    {"ZQS::CamUI::ToolDisplay", "ZQS::CamUI::ToolDisplay", "ZQS::OM::MethodicObject", 0x80000014, 20,
     &ZQS::CamUI::ToolDisplay::ThisClassId},
    {"ZQS::CamUI::TurnToolDisplay", "ZQS::CamUI::TurnToolDisplay", "ZQS::CamUI::ToolDisplay", 0x80000000, 0,
     &ZQS::CamUI::TurnToolDisplay::ThisClassId},
    {"ZQS::UI_CAM_option_handler", "ZQS::UI_CAM_INTEROP", "ZQS::INTEROP_option_handler", 0x80000000, 0,
     &ZQS::UI_CAM_option_handler::ThisClassId},
    {"ZQS::UI_ONT_app", "ZQS::UI_ONT", "ZQS::ZQTL_tree_list_application", 0x8000004e, 51,
     &ZQS::UI_ONT_app::ThisClassId},
    {"ZQS::UI_ONT_item", "ZQS::UI_ONT", "ZQS::ZQTL_node", 0x8000004f, 5, &ZQS::UI_ONT_item::ThisClassId},
    {"ZQS::UI_ONT_dependency_panel", "ZQS::UI_ONT", "ZQS::ZQTL_tree_list_application", 0x80000050, 4,
     &ZQS::UI_ONT_dependency_panel::ThisClassId},
    {"ZQS::UI_ONT_dependency_item", "ZQS::UI_ONT", "ZQS::ZQTL_node", 0x80000051, 6,
     &ZQS::UI_ONT_dependency_item::ThisClassId},
    {"ZQS::UI_ONT_inheritance_panel", "ZQS::UI_ONT", "ZQS::Nav::NavigatorDialog", 0x80000052, 3,
     &ZQS::UI_ONT_inheritance_panel::ThisClassId},
    {"ZQS::UI_ONT_inheritance_item", "ZQS::UI_ONT", "ZQS::Nav::NavigatorItem", 0x80000053, 9,
     &ZQS::UI_ONT_inheritance_item::ThisClassId},
    {"ZQS::UI_ONT_ParamDetailsView", "ZQS::UI_ONT", "ZQS::Nav::NavigatorView", 0x80000054, 0,
     &ZQS::UI_ONT_ParamDetailsView::ThisClassId},
    {"ZQS::UI_ONT_ParameterColumn", "ZQS::UI_ONT", "ZQS::Nav::NavigatorColumn", 0x80000055, 0,
     &ZQS::UI_ONT_ParameterColumn::ThisClassId},
    {"ZQS::UI_ONT_InheritedFromColumn", "ZQS::UI_ONT", "ZQS::Nav::NavigatorColumn", 0x80000056, 0,
     &ZQS::UI_ONT_InheritedFromColumn::ThisClassId},
    {"ZQS::UI_ONT_ValueColumn", "ZQS::UI_ONT", "ZQS::Nav::NavigatorColumn", 0x80000057, 0,
     &ZQS::UI_ONT_ValueColumn::ThisClassId},
};

// Classes whose registrants come with the feature-navigator (7) and tool-path
// (8) subsystems.
const std::pair<int, int> kStillToCome[] = {{7, 79}, {8, 16}};
constexpr int kAllClasses = 116;
constexpr int kAllAttributes = 202;

std::map<std::string, ClassInfo> library_classes() {
  std::map<std::string, ClassInfo> out;
  for (auto& info : OM_ask_registered_classes())
    if (!info.from_host && info.module.starts_with("ZQS::")) out[info.name] = info;
  return out;
}

TEST(SchemaRegistration, TheRegisteredClassesAreExactlyTheTableInFileNameOrder) {
  const auto& registered = ZQS::CamUI::Schema::library_registry().registered();
  ASSERT_EQ(registered.size(), std::size(kExpected));
  for (std::size_t i = 0; i < registered.size(); ++i) {
    EXPECT_STREQ(registered[i]->name, kExpected[i].name) << "position " << i;
    EXPECT_NE(*registered[i]->slot, nullptr) << kExpected[i].name;
  }
  // Nothing registers a library class outside the registry.
  EXPECT_EQ(library_classes().size(), std::size(kExpected));
}

TEST(SchemaRegistration, CountsAddUpToTheLibrarysTotals) {
  int attributes = 0;
  for (const auto& [name, info] : library_classes()) attributes += static_cast<int>(info.attributes.size());
  const int expected_attributes = std::accumulate(std::begin(kExpected), std::end(kExpected), 0,
                                                  [](int sum, const ExpectedClass& c) { return sum + c.attributes; });
  EXPECT_EQ(attributes, expected_attributes);
  int to_come = 0;
  for (const auto& [subsystem, classes] : kStillToCome) to_come += classes;
  EXPECT_EQ(static_cast<int>(std::size(kExpected)) + to_come, kAllClasses);
  EXPECT_LE(attributes, kAllAttributes);
}

TEST(SchemaRegistration, EachClassHasItsBaseModuleWordAndFilledId) {
  const auto classes = library_classes();
  for (const auto& e : kExpected) {
    auto it = classes.find(e.name);
    ASSERT_NE(it, classes.end()) << e.name;
    const ClassInfo& info = it->second;
    EXPECT_EQ(info.base_name, e.base) << e.name;
    EXPECT_EQ(info.module, e.module) << e.name;
    EXPECT_EQ(info.class_word, e.class_word) << e.name;
    EXPECT_EQ(static_cast<int>(info.attributes.size()), e.attributes) << e.name;
    EXPECT_EQ(info.id, *e.class_id) << e.name;
    EXPECT_GE(OM_ask_class_id(e.base), 0) << e.name << " has an unknown base";
  }
}

TEST(SchemaRegistration, NavigatorAndInteropClassesAreFoundByShortNameInTheirModules) {
  const std::tuple<const char*, const char*, const int*> cases[] = {
      {"UI_ONT", "UI_ONT_app", &ZQS::UI_ONT_app::ThisClassId},
      {"ZQS::UI_ONT", "UI_ONT_ValueColumn", &ZQS::UI_ONT_ValueColumn::ThisClassId},
      {"UI_CAM_INTEROP", "UI_CAM_option_handler", &ZQS::UI_CAM_option_handler::ThisClassId},
  };
  for (const auto& [module, name, id] : cases) {
    EXPECT_EQ(OM_ask_class_id_in_module(module, name), *id) << module << " " << name;
    EXPECT_EQ(OM_ask_class_id(name), *id) << name;
  }
  // Other modules give no short names.
  EXPECT_EQ(OM_ask_class_id("InspOnt"), -1);
  EXPECT_EQ(OM_ask_class_id("CstdDataObject"), -1);
}

TEST(SchemaRegistration, AttributeRecordsCarryNumberPlaceTypeStorageAndFlags) {
  struct Row {
    const char* class_name;
    const char* attribute;
    unsigned number;
    int place;
    std::int32_t type_word;
    int storage;
    int flags;
    const char* referenced;
  };
  using namespace ZQS::OM;
  const Row rows[] = {
      {"ZQS::UI_ONT_app", "callback_function", 20, 0, type_word(kKindFunction, 75), 1, 0, ""},
      {"ZQS::UI_ONT_app", "last_selected_item", 0, 1, type_word(kKindReference), 1, kFlagReference, "ZQS::UI_ONT_item"},
      {"ZQS::UI_ONT_app", "columns", 39, 17, type_word(kKindReference, 5), 0x800201, kFlagReference, "ZQS::NAV_column"},
      {"ZQS::UI_ONT_app", "m_registeredToolDisplayList", 48, 21, type_word(kKindReference, 65535), 0x201,
       kFlagReference, "ZQS::CamUI::ToolDisplay"},
      {"ZQS::UI_ONT_app", "column_ids", 13, 26, type_word(kKindInt, 140), 1, 0, ""},
      {"ZQS::UI_ONT_app", "m_partUsedForTree", 50, 33, type_word(kKindTag), 1, 0, ""},
      {"ZQS::UI_ONT_app", "filter_rel_str", 27, 36, type_word(kKindCharacter, 257), 1, 0, ""},
      {"ZQS::UI_ONT_app", "populate_secondary_windows", 42, 47, type_word(kKindLogical), 1, kFlagDefault, ""},
      {"ZQS::UI_ONT_app", "m_suppressMenuUpdate", 45, 50, type_word(kKindLogical), 1, kFlagDefault, ""},
      {"ZQS::UI_ONT_item", "param_obj", 52, 1, type_word(kKindReference), 0x404001, kFlagReference, "ZQS::PARAM"},
      {"ZQS::UI_ONT_dependency_item", "type", 64, 5, type_word(kKindInt), 1, 0, ""},
      {"ZQS::UI_ONT_inheritance_item", "index", 77, 7, type_word(kKindInt), 1, 0, ""},
      {"ZQS::UI_ONT_inheritance_item", "new_string_value", 75, 5, type_word(kKindString), 0x201, 0, ""},
      {"ZQS::CamUI::CstdDataObject", "m_paramObject", 0, 0, type_word(kKindReference), 1, kFlagReference, "ZQS::PARAM"},
      {"ZQS::CamUI::CstdDataObject", "m_dialogTitle", 3, 3, type_word(kKindString), 513, 0, ""},
      {"ZQS::CamUI::CstdDataObject", "m_undoEnabled", 13, 13, type_word(kKindLogical), 1, kFlagDefault, ""},
      {"ZQS::CamUI::CstdDataObject", "m_freeCustomDataFn", 17, 17, type_word(kKindFunction), 1, 0, ""},
      {"ZQS::CamUI::CstdBuilderDataObject", "m_toolDisplay", 1, 1, type_word(kKindReference), 1, kFlagReference,
       "ZQS::CamUI::ToolDisplay"},
      {"ZQS::CamUI::DrillSurfaceDataObject", "m_drillSurfaceBuilder", 1, 1, type_word(kKindReference), 1,
       kFlagReference, "ZQS::CamBuilder::DrillSurfaceBuilder"},
      {"ZQS::CamUI::DrillSurfaceDataObject", "m_paramIndex", 2, 2, type_word(kKindInt), 1, 0, ""},
      {"ZQS::CamUI::InspOntItem", "m_stringOrginalTolName", 0, 0, type_word(kKindString), 513, 0, ""},
      // The navigator's tool-path displays: the expanded path is owned by the display.
      {"ZQS::CamUI::OntToolPathDisplay", "m_oprObject", 0, 0, type_word(kKindReference), 1, kFlagReference,
       "ZQS::OPR"},
      {"ZQS::CamUI::OntToolPathDisplay", "m_expandedPath", 2, 2, type_word(kKindReference), 0x4001, kFlagReference,
       "ZQS::PATH_entity"},
      {"ZQS::CamUI::OntToolPathDisplay", "m_tempDisplayLabel", 3, 3, type_word(kKindInt), 1, 0, ""},
      {"ZQS::CamUI::NcoptimToolPathDisplay", "m_ncprgObject", 0, 0, type_word(kKindReference), 1, kFlagReference,
       "ZQS::NCOPTIM"},
      {"ZQS::CamUI::ToolDisplay", "m_transform", 4, 0, type_word(kKindReal, 16), 1, 0, ""},
      {"ZQS::CamUI::ToolDisplay", "m_toolOffset", 16, 3, type_word(kKindReal, 3), 1, 0, ""},
      {"ZQS::CamUI::ToolDisplay", "m_cutter", 0, 4, type_word(kKindReference), 1, kFlagReference, "ZQS::CUTTER"},
      {"ZQS::CamUI::ToolDisplay", "m_registeredUiCutterList", 19, 13, type_word(kKindPointer, 65535), 0x201, 0, ""},
      {"ZQS::CamUI::ToolDisplay", "m_speed", 14, 17, type_word(kKindCharacter), 1, 0, ""},
      {"ZQS::CamUI::ToolDisplay", "m_isVisible", 17, 19, type_word(kKindLogical), 1, 0, ""},
  };
  const auto classes = library_classes();
  for (const auto& r : rows) {
    const auto& attributes = classes.at(r.class_name).attributes;
    auto it = std::find_if(attributes.begin(), attributes.end(), [&](const auto& a) { return a.name == r.attribute; });
    ASSERT_NE(it, attributes.end()) << r.class_name << "::" << r.attribute;
    EXPECT_EQ(it->schema_id, kSchemaBase + r.number) << r.attribute;
    EXPECT_EQ(it->place, r.place) << r.attribute;
    EXPECT_EQ(it->type_word, r.type_word) << r.attribute;
    EXPECT_EQ(it->storage, r.storage) << r.attribute;
    EXPECT_EQ(it->flags, r.flags) << r.attribute;
    EXPECT_EQ(it->referenced_class, r.referenced) << r.attribute;
  }
}

TEST(SchemaRegistration, NavigatorModuleNumbersAttributesThenClassesWithoutGaps) {
  std::vector<unsigned> numbers;
  for (const auto& [name, info] : library_classes()) {
    if (info.module != "ZQS::UI_ONT") continue;
    numbers.push_back(info.class_word - ZQS::OM::kSchemaBase);
    for (const auto& a : info.attributes) numbers.push_back(a.schema_id - ZQS::OM::kSchemaBase);
  }
  std::sort(numbers.begin(), numbers.end());
  std::vector<unsigned> expected(88);
  std::iota(expected.begin(), expected.end(), 0u);
  EXPECT_EQ(numbers, expected);
}

class SchemaObjects : public host::testing::HostTest {};

TEST_F(SchemaObjects, EveryRegisteredClassCreatesAnObjectOfItsClassWithItsDefaults) {
  for (const auto& e : kExpected) {
    if (e.class_id == &ZQS::CamUI::ToolDisplay::ThisClassId) {
      // Registered without a size: only its milling and turning subclasses are made.
      EXPECT_THROW(ZQS::OM::ObjectFactory::CreateObject(*e.class_id, ZQS::OM::kObjectMemory), host::Error);
      continue;
    }
    ZQS::OM::Object* object = ZQS::OM::ObjectFactory::CreateObject(*e.class_id, ZQS::OM::kObjectMemory);
    ASSERT_NE(object, nullptr) << e.name;
    EXPECT_EQ(object->GetClassId(), *e.class_id) << e.name;
    EXPECT_TRUE(OM_is_object_of_class(object, OM_ask_class_id(e.base))) << e.name;
    OM_delete_object(object);
  }
  auto* app = ZQS::OM::ObjectFactory::CreateObject(ZQS::CamUI::InspOnt::ThisClassId, ZQS::OM::kObjectMemory);
  EXPECT_TRUE(app->GetLogical(ZQS::UI_ONT_app::populate_secondary_windowsAttId));
  EXPECT_FALSE(app->GetLogical(ZQS::UI_ONT_app::m_doSelectionInAllViewsAttId));
  app->SetInt(ZQS::UI_ONT_app::visible_treeAttId, 3);
  EXPECT_EQ(app->GetInt(ZQS::UI_ONT_app::visible_treeAttId), 3);
  OM_delete_object(app);
  auto* item = ZQS::OM::ObjectFactory::CreateObject(ZQS::CamUI::InspOntItem::ThisClassId, ZQS::OM::kObjectMemory);
  item->SetString(ZQS::CamUI::InspOntItem::m_stringOrginalTolNameAttId, "TOL_1");
  item->SetString(ZQS::UI_ONT_item::nameAttId, "Probe");
  EXPECT_STREQ(item->GetString(ZQS::CamUI::InspOntItem::m_stringOrginalTolNameAttId), "TOL_1");
  EXPECT_STREQ(item->GetString(ZQS::UI_ONT_item::nameAttId), "Probe");
  OM_delete_object(item);
}

}  // namespace

namespace {

class NavigatorSchema : public host::testing::HostTest {
 protected:
  NavigatorSchema()
      : app(static_cast<ZQS::UI_ONT_app*>(
            ZQS::OM::ObjectFactory::CreateObject(ZQS::UI_ONT_app::ThisClassId, ZQS::OM::kObjectMemory))) {}
  ~NavigatorSchema() override { OM_delete_object(app); }
  ZQS::UI_ONT_app* app;
};

TEST_F(NavigatorSchema, RegisteredToolDisplaysAppendAtTheEndAndRefuseAGap) {
  using ZQS::UI_ONT_app;
  auto* first = ZQS::OM::ObjectFactory::CreateObject(ZQS::UI_ONT_item::ThisClassId, ZQS::OM::kObjectMemory);
  auto* second = ZQS::OM::ObjectFactory::CreateObject(ZQS::UI_ONT_item::ThisClassId, ZQS::OM::kObjectMemory);
  EXPECT_EQ(app->GetArrayLength(UI_ONT_app::m_registeredToolDisplayListAttId), 0);
  app->SetRegisteredToolDisplayObj(0, first);
  app->SetRegisteredToolDisplayObj(1, second);
  EXPECT_EQ(app->GetArrayLength(UI_ONT_app::m_registeredToolDisplayListAttId), 2);
  app->SetRegisteredToolDisplayObj(0, second);
  EXPECT_EQ(app->GetArrayLength(UI_ONT_app::m_registeredToolDisplayListAttId), 2) << "replacing does not grow";
  EXPECT_EQ(app->GetReferencedObjectAt(UI_ONT_app::m_registeredToolDisplayListAttId, 0), second);
  try {
    app->SetRegisteredToolDisplayObj(3, first);
    ADD_FAILURE() << "an index past the end must be refused";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), ZQS::OM::kIndexOutOfRangeError);
  }
  EXPECT_EQ(app->GetArrayLength(UI_ONT_app::m_registeredToolDisplayListAttId), 2);
  app->SetNumberOfRegisteredToolDisplayObj(1);
  EXPECT_EQ(app->GetArrayLength(UI_ONT_app::m_registeredToolDisplayListAttId), 1);
  EXPECT_EQ(app->GetReferencedObjectAt(UI_ONT_app::m_registeredToolDisplayListAttId, 0), second);
  OM_delete_object(first);
  OM_delete_object(second);
}

TEST_F(NavigatorSchema, ArraysHaveTheirDeclaredLengthsAndRefuseSingleValueAccess) {
  using ZQS::UI_ONT_app;
  const std::pair<const ZQS::OM::AttributeId*, int> lengths[] = {
      {&UI_ONT_app::tree_pointersAttId, 5},    {&UI_ONT_app::callback_client_dataAttId, 75},
      {&UI_ONT_app::column_idsAttId, 140},     {&UI_ONT_app::column_availabilityAttId, 140},
      {&UI_ONT_app::menu_entry_sensAttId, 75}, {&UI_ONT_app::m_doSelectionsVisibleInViewAttId, 5},
  };
  for (const auto& [id, length] : lengths) EXPECT_EQ(app->GetArrayLength(*id), length) << id->Number();
  EXPECT_THROW(app->GetInt(UI_ONT_app::m_frozenColumnsAttId), host::Error);
  EXPECT_THROW(app->SetArrayLength(UI_ONT_app::tree_pointersAttId, 6), host::Error) << "fixed length";
  EXPECT_THROW(app->GetIntAt(UI_ONT_app::column_idsAttId, 140), host::Error);
  app->SetIntAt(UI_ONT_app::column_idsAttId, 139, 27);
  EXPECT_EQ(app->GetIntAt(UI_ONT_app::column_idsAttId, 139), 27);
}

void some_callback(void*) {}

TEST_F(NavigatorSchema, FunctionAndCharacterArraysHoldTheirValuesWithinTheirLengths) {
  using ZQS::UI_ONT_app;
  app->SetFunctionAt(UI_ONT_app::callback_functionAttId, 74, ZQS::OM::OM_function_s{some_callback});
  EXPECT_EQ(app->GetFunctionAt(UI_ONT_app::callback_functionAttId, 74).function, &some_callback);
  EXPECT_EQ(app->GetFunctionAt(UI_ONT_app::callback_functionAttId, 0).function, nullptr);
  EXPECT_THROW(app->GetFunctionAt(UI_ONT_app::callback_functionAttId, 75), host::Error);
  EXPECT_THROW(app->GetFunctionAt(UI_ONT_app::callback_client_dataAttId, 0), host::Error) << "not a function array";
  app->SetCharacters(UI_ONT_app::filter_name_strAttId, "CAVITY*");
  EXPECT_EQ(app->GetCharacters(UI_ONT_app::filter_name_strAttId), "CAVITY*");
  const std::string long_text(300, 'A');
  app->SetCharacters(UI_ONT_app::filter_name_strAttId, long_text.c_str());
  EXPECT_EQ(app->GetCharacters(UI_ONT_app::filter_name_strAttId), std::string(256, 'A')) << "cut to 256 and the end";
  app->SetCharacters(UI_ONT_app::filter_name_strAttId, "X");
  EXPECT_EQ(app->GetCharacters(UI_ONT_app::filter_name_strAttId), "X") << "the rest of an older text is cleared";
  app->SetCharacters(UI_ONT_app::filter_name_strAttId, nullptr);
  EXPECT_EQ(app->GetCharacters(UI_ONT_app::filter_name_strAttId), "");
  EXPECT_THROW(app->GetCharacters(UI_ONT_app::visible_treeAttId), host::Error);
}

TEST_F(NavigatorSchema, UndoRestoresArraysAndTheTreePart) {
  using ZQS::UI_ONT_app;
  app->SetPartUsedForTree(41);
  app->SetLogicalAt(UI_ONT_app::needs_refreshAttId, 2, true);
  OM_undo_begin_step();
  OM__log(app);
  app->SetPartUsedForTree(0);
  app->SetLogicalAt(UI_ONT_app::needs_refreshAttId, 2, false);
  app->SetNumberOfRegisteredToolDisplayObj(3);
  OM_undo_current_step();
  EXPECT_EQ(app->GetTagValue(UI_ONT_app::m_partUsedForTreeAttId), 41u);
  EXPECT_TRUE(app->GetLogicalAt(UI_ONT_app::needs_refreshAttId, 2));
  EXPECT_EQ(app->GetArrayLength(UI_ONT_app::m_registeredToolDisplayListAttId), 0);
}

}  // namespace
