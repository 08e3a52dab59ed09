// The host's side of the sub-operation editor: what the object model adds
// for generated schema code (second words, classes without size, memory
// type 1, logged reference setters, the run-time cast to an object), the
// core's paths, displays and positions, the path-display index list and
// link, the part navigator's bases and the move colour preferences.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "host/cam/mcs.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/operation_generate.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/subop_editor.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/partnav.hpp"
#include "host/pool.hpp"
#include "host/uicomp_controls.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace host_subop_editor_test {
namespace {

using ZQS::OM::ClassRegistrant;
using ZQS::OM::Object;

// Stays -1 until the Holder registrant, which is handed this address, fills it in; creating an
// object by this id is meaningful only after that registration.
int schema_test_class_id = -1;
ZQS::OM::AttributeId schema_test_reference;
const char* const kReferenced = "ZQS::OM::MethodicObject";
// The one-row attribute table of the Holder class. The row carries the address of
// schema_test_reference, so the setters can use that id only once the class is registered. The
// referenced class name is also passed by address, which is why kReferenced has static storage and
// is not a literal in the row.
ZQS::OM::ClassAttributeStruct schema_test_attributes[] = {
    {nullptr,
     &schema_test_reference,
     "m_other",
     nullptr,
     nullptr,
     &kReferenced,
     {},
     0,
     -1,
     -1,
     static_cast<std::int32_t>(ZQS::OM::kSchemaBase),
     0,
     0,
     1,
     0,
     ZQS::OM::type_word(ZQS::OM::kKindReference),
     ZQS::OM::kFlagReference},
};

// A create callback that ignores the memory it is offered and reports that no object was made.
Object* make_nothing(void*) { return nullptr; }

class HostSubopEditor : public host::testing::HostTest {};

TEST_F(HostSubopEditor, RegistrantsRecordTheirSecondWordAndWhetherTheyHaveASize) {
  struct Case {
    const char* name;
    int second_word;
    ClassRegistrant::SizeCallback size;
  };
  // The two rows differ in both recorded properties: 4097 goes with no size callback, 4096 with
  // one. A registry that mixed up or dropped either value would fail on one of them.
  const Case cases[] = {{"SubopHostTest::Base", 4097, nullptr},
                        {"SubopHostTest::Made", 4096, ZQS::OM::size_of_class<ZQS::OM::MethodicObject>}};
  for (const Case& c : cases) {
    auto* registrant = new ClassRegistrant(c.name, 0, nullptr, nullptr, ZQS::OM::kSchemaBase, c.second_word, 0, nullptr,
                                           "ZQS::OM::MethodicObject", c.name, 0, nullptr, 0,
                                           ZQS::OM::create_in_place<ZQS::OM::MethodicObject>, c.size, nullptr, nullptr);
    // The expectations inside the loop run only for a matching name, so without this flag a class
    // absent from the registry would pass unnoticed.
    bool found = false;
    for (const auto& info : OM_ask_registered_classes()) {
      if (info.name != c.name) continue;
      found = true;
      EXPECT_EQ(info.second_word, c.second_word) << c.name;
      EXPECT_EQ(info.has_size, c.size != nullptr) << c.name;
    }
    EXPECT_TRUE(found) << c.name;
    // Without a size callback the factory cannot tell how much memory to take, so creation has to
    // throw although a working create callback was registered.
    if (!c.size) {
      EXPECT_THROW(ZQS::OM::ObjectFactory::CreateObject(registrant->ClassId(), 1), host::Error);
    }
    // Registrants are made with new but given back through Destroy, here before the next row
    // registers its own class.
    ClassRegistrant::Destroy(registrant);
  }
}

TEST_F(HostSubopEditor, ObjectsAreMadeInObjectMemoryOnlyAndACreateThatMakesNothingIsRefused) {
  try {
    ZQS::OM::ObjectFactory::CreateObject(CAM_CLASS_SUBOP, 2);
    ADD_FAILURE() << "memory type 2 was taken";
  } catch (const host::Error& e) {
    // The text is checked as well as the type, because an unknown class or another refusal would
    // also arrive as host::Error.
    EXPECT_NE(e.message().find("memory type 2"), std::string::npos) << e.message();
  }
  // This class does have a size callback, so the refusal below comes from the null that
  // make_nothing returns and not from a missing size.
  auto* registrant = new ClassRegistrant(
      "SubopHostTest::Nothing", 0, nullptr, nullptr, ZQS::OM::kSchemaBase, 4096, 0, nullptr, "ZQS::OM::MethodicObject",
      "SubopHostTest", 0, nullptr, 0, make_nothing, ZQS::OM::size_of_class<ZQS::OM::MethodicObject>, nullptr, nullptr);
  EXPECT_THROW(ZQS::OM::ObjectFactory::CreateObject(registrant->ClassId(), ZQS::OM::kObjectMemory), host::Error);
  ClassRegistrant::Destroy(registrant);
  EXPECT_EQ(ZQS::OM::create_in_place<ZQS::OM::MethodicObject>(nullptr), nullptr) << "null memory gives null";
}

TEST_F(HostSubopEditor, AReferenceSetterLogsOncePerStepAndUndoRestoresTheReference) {
  // Must come before any use of the class or attribute id: registration is given the address of
  // the class id and the table with its single attribute.
  auto* registrant =
      new ClassRegistrant("SubopHostTest::Holder", 0, nullptr, &schema_test_class_id, ZQS::OM::kSchemaBase + 1, 4096, 1,
                          schema_test_attributes, "ZQS::OM::MethodicObject", "SubopHostTest", 0, nullptr, 0,
                          ZQS::OM::create_in_place<ZQS::OM::MethodicObject>,
                          ZQS::OM::size_of_class<ZQS::OM::MethodicObject>, nullptr, nullptr);
  Object* holder = ZQS::OM::ObjectFactory::CreateObject(schema_test_class_id, ZQS::OM::kObjectMemory);
  Object* first = ZQS::OM::ObjectFactory::CreateObject(CAM_CLASS_SUBOP, ZQS::OM::kObjectMemory);
  Object* second = ZQS::OM::ObjectFactory::CreateObject(CAM_CLASS_SUBOP, ZQS::OM::kObjectMemory);
  // Set before the step begins, so this is the state that undo must bring back and it adds no
  // entry to the step.
  ZQS::OM::SetReferencedObject(holder, schema_test_reference, first);
  const int step = OM_undo_begin_step();
  ZQS::OM::SetReferencedObject(holder, schema_test_reference, second);
  ZQS::OM::SetReferencedObject(holder, schema_test_reference, nullptr);
  // Two changes of the same reference, first to second and second to null, share one entry. That
  // entry has to keep the value from before the step; one holding the latest old value would bring
  // back second instead of first.
  EXPECT_EQ(OM_undo_ask_entry_count(step), 1);
  EXPECT_EQ(holder->GetReferencedObject(schema_test_reference), nullptr);
  OM_undo_current_step();
  EXPECT_EQ(holder->GetReferencedObject(schema_test_reference), first);
  OM_delete_object(second);
  OM_delete_object(first);
  OM_delete_object(holder);
  // The class goes last, after the holder that was made from it.
  ClassRegistrant::Destroy(registrant);
}

// Implements the interface without being an object of the object model, so a cast that trusted the
// interface type alone would be caught.
struct ForeignSubop : ZQS::Cam::ISubop {};

TEST_F(HostSubopEditor, TheRunTimeCastFindsOnlyObjectsTheObjectModelHolds) {
  auto* made = static_cast<ZQS::Cam::Subop*>(ZQS::OM::ObjectFactory::CreateObject(CAM_CLASS_SUBOP, 1));
  // The conversion to the interface may move the pointer to another subobject, so ObjectOf has to
  // find its way back to the address of the whole object and not just reinterpret the one it gets.
  ZQS::Cam::ISubop* as_subop = made;
  EXPECT_EQ(ZQS::OM::ObjectOf(as_subop), made);
  ForeignSubop foreign;
  EXPECT_EQ(ZQS::OM::ObjectOf(static_cast<ZQS::Cam::ISubop*>(&foreign)), nullptr);
  EXPECT_EQ(ZQS::OM::ObjectOf(static_cast<ZQS::Cam::ISubop*>(nullptr)), nullptr);
  ZQS::Cam::Subop unmade;  // an object of the class the factory did not make
  // Its dynamic type is the same as that of made, so the answer must depend on whether the object
  // model holds the object, not on its class.
  EXPECT_EQ(ZQS::OM::ObjectOf(static_cast<ZQS::Cam::ISubop*>(&unmade)), nullptr);
  OM_delete_object(made);

  // The second interface gets the same check. Created with null, the container belongs to no
  // operation, and GetOperation reports that as null.
  ZQS::CamBuilder::SubopRootContainer* container = ZQS::CamBuilder::SubopRootContainerFactory::Create(nullptr);
  ZQS::CamBuilder::ISubopRootContainer* owner = container;
  EXPECT_EQ(ZQS::OM::ObjectOf(owner), container);
  EXPECT_EQ(container->GetOperation(), nullptr);
  OM_delete_object(container);
}

TEST_F(HostSubopEditor, KindsListsArePersistentBlocksAndAFailedAllocationLeavesNothing) {
  // Later counts are compared with this baseline, so blocks already alive when the test starts do
  // not matter.
  const std::size_t before = host::persistent_live_allocations();
  const CAM_item_id_s kinds[] = {{1, "Linear"}, {2, "Circular"}};
  CAM_items_list_s* list = CAM_create_subop_kinds_list(kinds, 2);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 2);
  EXPECT_EQ(CAM_item_label(list->items[1]), "Circular");
  // Two blocks: the list itself and its array of items. The caller owns both.
  EXPECT_EQ(host::persistent_live_allocations(), before + 2);
  // The items go first, because their address is read from the list.
  SM_free(list->items);
  SM_free(list);
  // An empty list is still a list, but has no item array, so a single free releases it.
  CAM_items_list_s* empty = CAM_create_subop_kinds_list(nullptr, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->items, nullptr);
  EXPECT_EQ(empty->count, 0);
  SM_free(empty);
  // Makes the next pool allocation fail. The call then returns null instead of throwing, and the
  // count back at the baseline shows that neither it nor the lists freed above left a block
  // behind.
  host::pool_fail_next_allocation();
  EXPECT_EQ(CAM_create_subop_kinds_list(kinds, 2), nullptr);
  EXPECT_EQ(host::persistent_live_allocations(), before);
  // Null items are accepted only with a count of zero; with a count of 2 they are an error, not an
  // empty list.
  EXPECT_THROW(CAM_create_subop_kinds_list(nullptr, 2), host::Error);
}

TEST_F(HostSubopEditor, PathsDisplaysAndPositionsAreCountedUntilDeleted) {
  ZQS::Cam::IMotionPath* path = ZQS::Cam::MotionPathFactory::MakeBufferedPath(nullptr);
  ZQS::Cam::IMotionOutput* display = ZQS::Cam::MotionOutputFactory::MakeMotionEventDisplay(181, 1, 0);
  EXPECT_TRUE(path->IsBuffered());
  EXPECT_EQ(display->Colour(), 181);
  EXPECT_EQ(host::cam::live_motion_paths(), 1);
  EXPECT_EQ(host::cam::live_motion_outputs(), 1);
  // Both are deleted through their interface pointers, so the counts fall to zero only if the
  // interfaces have virtual destructors.
  delete path;
  delete display;
  EXPECT_EQ(host::cam::live_motion_paths(), 0);
  EXPECT_EQ(host::cam::live_motion_outputs(), 0);

  const double point[3] = {1, 2, 3};
  const double axis[3] = {0, 0, 1};
  const double second[3] = {1, 0, 0};
  auto* position = new ZQS::Cam::NCPos();
  // A new position has no data until InitProcessor gives it some, so callers must be ready for
  // null here.
  EXPECT_EQ(position->AskData(), nullptr);
  position->InitProcessor(ZQS::Cam::NCPosData(point, axis, second, nullptr, 1024, 0, true));
  EXPECT_TRUE(position->AskData()->has_second_vector);
  EXPECT_DOUBLE_EQ(position->AskData()->point[2], 3.0);
  ZQS::Cam::NCGeomData data;
  // The position takes ownership of each geometry: the test deletes neither, yet one is alive
  // after the second call and none after the position is gone.
  position->SetGeometry(new ZQS::Cam::NCGeom(data, 1));
  position->SetGeometry(new ZQS::Cam::NCGeom(data, 2));
  EXPECT_EQ(host::cam::live_nc_geometries(), 1) << "a new geometry replaces the old";
  EXPECT_EQ(position->AskGeometry()->Value(), 2);
  delete static_cast<ZQS::Cam::INCPos*>(position);
  EXPECT_EQ(host::cam::live_nc_positions(), 0);
  EXPECT_EQ(host::cam::live_nc_geometries(), 0) << "the geometry goes with its position";
}

// Gives each test an expanded path of the sample cavity mill operation. The path is generated
// before it is expanded, and the session member outlives the destructor body, so the path is
// released while its session still exists.
class HostPathIndexes : public host::testing::HostTest {
 protected:
  // Also runs with a null path, when a test has already deleted it and cleared the member.
  ~HostPathIndexes() override { OPR_delete_path_and_link(path); }
  HostPathIndexes() {
    OPR_generate_path(sample.objects().cavity_mill);
    path = OPR_expand_path(sample.objects().cavity_mill, 0, 0);
  }
  host::testing::SampleSession sample;
  ZQS::PATH_entity* path = nullptr;
};

TEST_F(HostPathIndexes, DeletingAnIndexTakesItOutOfItsListAndRedrawsOnlyWhenAsked) {
  PATH_event_s* first = PATH_ENTITY_ask_first_event(path);
  PATH_event_s* second = PATH_ENTITY_ask_next_event(path, first);
  PATH_event_s* third = PATH_ENTITY_ask_next_event(path, second);
  // Each index covers a single event, as its first and last event are the same. The three are then
  // chained by hand as a, b, c.
  ZQS::PTHDSP* a = PTHDSP_create_index(first, first, path, 0, nullptr);
  ZQS::PTHDSP* b = PTHDSP_create_index(second, second, path, 0, nullptr);
  ZQS::PTHDSP* c = PTHDSP_create_index(third, third, path, 0, nullptr);
  a->next = b;
  b->previous = a;
  b->next = c;
  c->previous = b;
  const int redraws = host::cam::path_display_redraws();
  // Removing the middle index must join both neighbours, a forward to c and c back to a. The 0
  // asks for no redraw, so the counter stays put.
  PTHDSP_delete_index(b, 0);
  EXPECT_EQ(PTHDSP_ask_next_index(a), c);
  EXPECT_EQ(PTHDSP_ask_previous_index(c), a);
  EXPECT_EQ(host::cam::path_display_redraws(), redraws);
  // Removing the head leaves c with no predecessor, and the 1 adds exactly one redraw.
  PTHDSP_delete_index(a, 1);
  EXPECT_EQ(PTHDSP_ask_previous_index(c), nullptr);
  EXPECT_EQ(host::cam::path_display_redraws(), redraws + 1);
  PTHDSP_delete_index(c, 1);
  EXPECT_EQ(PTHDSP_ask_next_index(nullptr), nullptr);
}

TEST_F(HostPathIndexes, APathKeepsOneLinkUntilItIsDeleted) {
  EXPECT_FALSE(PATH__has_link_td(path));
  const double tolerances[2] = {0.001, 0.001};
  int flag = -1;
  PATH__init_link_td(path, PATH_ENTITY_ask_first_event(path), PATH_ENTITY_ask_last_event(path), true, false, &flag,
                     nullptr, tolerances, nullptr);
  EXPECT_TRUE(PATH__has_link_td(path));
  PATH__delete_link_td(path, PATH_ENTITY_ask_first_event(path), PATH_ENTITY_ask_last_event(path));
  EXPECT_FALSE(PATH__has_link_td(path));
  // The second link is made with null events, flag and tolerances, and is left in place so that
  // deleting the path has a link to take along.
  PATH__init_link_td(path, nullptr, nullptr, false, false, nullptr, nullptr, nullptr, nullptr);
  OPR_delete_path_and_link(path);
  EXPECT_FALSE(PATH__has_link_td(path)) << "the link goes with its path";
  // Keeps the fixture's destructor from deleting the same path again.
  path = nullptr;
}

TEST_F(HostSubopEditor, PartNavigatorBasesAndComponentsAreKnownAndRecordTheirInitialisation) {
  // Pairs of class and expected base. The root node is checked against PARTNAV_node, not against
  // the common base, so the middle level of that chain is covered too.
  const std::pair<const char*, const char*> classes[] = {
      {"ZQS::PARTNAV_rules", "ZQS::OM::MethodicObject"},       {"ZQS::PARTNAV_node", "ZQS::OM::MethodicObject"},
      {"ZQS::PARTNAV_root_node", "ZQS::PARTNAV_node"},         {"ZQS::PN_root_object", "ZQS::OM::MethodicObject"},
      {"ZQS::UICOMP_tree_control", "ZQS::OM::MethodicObject"}, {"ZQS::UICOMP_button", "ZQS::OM::MethodicObject"},
  };
  for (const auto& [name, base] : classes)
    EXPECT_TRUE(OM_is_subclass(OM_ask_class_id(name), OM_ask_class_id(base))) << name;
  auto* node = static_cast<ZQS::PARTNAV_root_node*>(
      ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_PARTNAV_ROOT_NODE, ZQS::OM::kObjectMemory));
  // Creation by the factory does not count as initialisation; only an explicit init_object call
  // raises the counter.
  EXPECT_EQ(node->ask_init_calls(), 0);
  node->init_object(77);
  EXPECT_EQ(node->ask_object_tag(), 77u);
  EXPECT_EQ(node->ask_init_calls(), 1);
  OM_delete_object(node);
  auto* rules = static_cast<ZQS::PARTNAV_rules*>(
      ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_PARTNAV_RULES, ZQS::OM::kObjectMemory));
  rules->init_object();
  EXPECT_EQ(rules->ask_init_calls(), 1);
  OM_delete_object(rules);
}

TEST_F(HostSubopEditor, TheMoveColoursHaveTheirDefaultsAndTheMcsGivesItsOrigin) {
  EXPECT_EQ(PMAN_ask_int("CAM_prv_moves_col"), 130);
  EXPECT_EQ(PMAN_ask_int("CAM_curr_moves_col"), 211);
  EXPECT_EQ(PMAN_ask_int("CAM_folw_moves_col"), 36);

  host::testing::SampleSession sample;
  const double origin[3] = {5, -6, 7};
  // A quarter turn about Z. The matrix is not symmetric, so a transposed result would fail, and
  // the mixed signs of the origin would expose a lost sign.
  const double matrix[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  MCS_set_position(sample.objects().mcs_mill, origin, matrix);
  double got_origin[3] = {};
  double got_matrix[9] = {};
  // The position was set on the MCS but is asked of the drilling operation, so this covers the way
  // from an operation to the MCS it stands under.
  ASSERT_TRUE(OPR_ask_msys(sample.objects().drilling, got_origin, got_matrix));
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got_origin[k], origin[k], 1e-12) << k;
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(got_matrix[k], matrix[k], 1e-12) << k;
  // No operation means no coordinate system: the call answers false instead of throwing.
  EXPECT_FALSE(OPR_ask_msys(nullptr, got_origin, got_matrix));
}

}  // namespace
}  // namespace host_subop_editor_test
