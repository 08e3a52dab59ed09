// The sub-operation editor's objects and the IPW nodes as their factories
// make them: what each constructor stores and makes, the generated setters'
// undo logging, and what destroying a root, a processor or a path display
// frees.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/ui_param_disp_opts.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/operation_generate.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/subop_editor.hpp"
#include "host/custdef.hpp"
#include "host/pool.hpp"
#include "host/uicomp_controls.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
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

namespace subop_objects_test {
namespace {

using namespace ZQS::CamUI;
using ZQS::OM::AttributeId;
using ZQS::OM::Object;

// A sub-operation of another library that is no object-model object.
struct PlainSubop : ZQS::Cam::ISubop {};
// A tree item of another library that is no object-model object.
struct PlainItem : ISubopTreeItem {};

// The cast is static and unchecked, so T must be the class that class_id names. The result belongs
// to the caller, and most tests hand it to keep().
template <class T>
T* make(int class_id) {
  return static_cast<T*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory));
}

// Kept objects are deleted in the destructor body, before the members are destroyed, so the sample
// session still exists while they go.
class SubopObjects : public host::testing::HostTest {
 protected:
  ~SubopObjects() override {
    // Later objects refer to earlier ones, such as a move to its sub-operation or a root to its
    // container, so going backwards deletes each referrer before what it refers to.
    for (auto it = made.rbegin(); it != made.rend(); ++it) OM_delete_object(*it);
  }
  // Objects made for the test, deleted at its end (the latest first).
  template <class T>
  T* keep(T* object) {
    // An object given to keep() must not be deleted by the test as well, or the destructor would
    // delete it a second time. Tests that watch a deletion therefore leave their object out of
    // this list.
    made.push_back(object);
    return object;
  }
  ZQS::Cam::Subop* core_subop() { return keep(make<ZQS::Cam::Subop>(CAM_CLASS_SUBOP)); }
  ZQS::CamBuilder::SubopRootContainer* container(PARAM* operation) {
    return keep(ZQS::CamBuilder::SubopRootContainerFactory::Create(operation));
  }
  // Ids run upwards from 100, so a count of 3 gives 100, 101 and 102, all named "Move". The list
  // is not kept here: the root it is handed to frees it. A count of 0 still allocates the list
  // itself.
  CAM_items_list_s* kinds(int count) {
    std::vector<CAM_item_id_s> items(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) items[static_cast<std::size_t>(i)] = CAM_item_id_s{100 + i, "Move"};
    return CAM_create_subop_kinds_list(items.data(), count);
  }

  // Must stay declared before o, whose initialiser calls sample.objects(). Members are initialised
  // in the order of declaration.
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  std::vector<Object*> made;
};

// ---- the three roots ---------------------------------------------------------------

using RootFactory = std::function<SubopTreeRoot*(ZQS::CamBuilder::SubopRootContainer*, CAM_items_list_s*)>;

// Pairs each factory with the class name its product must report. The three share one signature,
// so a single test body can run over them all.
const std::vector<std::pair<const char*, RootFactory>>& root_factories() {
  static const std::vector<std::pair<const char*, RootFactory>> factories = {
      {"ZQS::CamUI::GMCSubopTreeRoot", GMCSubopTreeRootFactory::Create},
      {"ZQS::CamUI::TeachmodeSubopTreeRoot", TeachmodeSubopTreeRootFactory::Create},
      {"ZQS::CamUI::ToolPathEditor", ToolPathEditorFactory::Create},
  };
  return factories;
}

TEST_F(SubopObjects, EachRootTakesTheKindsListLoadsColoursAndMakesTheProcessorOfItsOperation) {
  // The operation's own path colours, distinct from what the table held.
  int colours[UI_PARAM_kColourSlots];
  // Slot 0 gets 40, slot 1 gets 41 and so on. No two slots are equal and none is 0, so a shifted,
  // swapped or skipped slot shows up in the comparison below.
  for (int slot = 0; slot < UI_PARAM_kColourSlots; ++slot) colours[slot] = 40 + slot;
  UI_PARAM_unload_color_opts(o.cavity_mill, colours);
  for (const auto& [name, create] : root_factories()) {
    SCOPED_TRACE(name);
    // The motion colour table is shared by all three passes. Without zeroing it, the colours
    // loaded by the previous root would let a root that loads nothing pass.
    std::fill_n(CAM_ask_motion_colour_table(), CAM_kMotionColourSlots, 0);
    auto* owner = container(o.cavity_mill);
    CAM_items_list_s* list = kinds(3);
    // The step begins after the container and the list are made, so the entry count below covers
    // only what the factory does.
    const int step = OM_undo_begin_step();
    SubopTreeRoot* root = create(owner, list);
    EXPECT_STREQ(OM_ask_class_name(root->GetClassId()), name);
    EXPECT_EQ(root->GetPointer(SubopTreeRoot::m_availableSubopListAttId), list) << "the list itself, not a copy";
    EXPECT_EQ(root->GetReferencedObject(SubopTreeRoot::m_rootObjectAttId), owner);
    // Compares just the first UI_PARAM_kColourSlots entries of the table, those the operation has
    // a colour for.
    EXPECT_TRUE(std::equal(colours, colours + UI_PARAM_kColourSlots, CAM_ask_motion_colour_table()));
    // The processor is not passed in. The root makes it from its container, so its operation must
    // be the one the container was created for.
    auto* processor = static_cast<SubopProc*>(root->GetReferencedObject(SubopTreeRoot::m_processorAttId));
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(processor->GetClassId(), SubopProcClassId);
    EXPECT_EQ(processor->GetReferencedObject(SubopProc::m_oprAttId), o.cavity_mill);
    EXPECT_TRUE(root->IsLogged());
    EXPECT_EQ(OM_undo_ask_entry_count(step), 2) << "the root and its processor, each logged once";
    // Deleting the root also frees the kinds list, so the next pass makes its own. The container
    // stays alive until the fixture ends.
    OM_delete_object(root);
  }
}

TEST_F(SubopObjects, DestroyingARootFreesItsKindsListAndDeletesItsProcessor) {
  // A count of 0 is tried as well because the list then has no items but is still an allocation
  // that must be freed.
  for (int count : {3, 0}) {
    SCOPED_TRACE(count);
    // The baseline is taken before the list is made, so returning to it means both the list and
    // its array are gone.
    const std::size_t blocks = host::persistent_live_allocations();
    CAM_items_list_s* list = kinds(count);
    EXPECT_GT(host::persistent_live_allocations(), blocks);
    SubopTreeRoot* root = ToolPathEditorFactory::Create(container(o.floor_finish), list);
    // The tag is remembered rather than the pointer, because the pointer dangles once the root is
    // deleted, while a tag can still be looked up and answers null.
    const std::uint32_t processor = root->GetReferencedObject(SubopTreeRoot::m_processorAttId)->GetTag();
    // The one live path is the processor's base path; its other three paths stay null until they
    // are used. The exact count also requires that no earlier path is still alive.
    EXPECT_EQ(host::cam::live_motion_paths(), 1);
    OM_delete_object(root);
    // The container is still alive at this point, so the equality holds only as long as making one
    // leaves no persistent block behind.
    EXPECT_EQ(host::persistent_live_allocations(), blocks) << "array and list freed";
    EXPECT_EQ(OM_ask_object_of_tag(processor), nullptr) << "the processor went through the object model";
    EXPECT_EQ(host::cam::live_motion_paths(), 0) << "and freed what it held";
  }
}

TEST_F(SubopObjects, ARootWithoutContainerOrKindsHoldsNothingAndRaisesNothing) {
  // Both arguments may be null. The root then stores null for the list and the container but still
  // makes its processor.
  SubopTreeRoot* root = GMCSubopTreeRootFactory::Create(nullptr, nullptr);
  EXPECT_EQ(root->GetPointer(SubopTreeRoot::m_availableSubopListAttId), nullptr);
  EXPECT_EQ(root->GetReferencedObject(SubopTreeRoot::m_rootObjectAttId), nullptr);
  auto* processor = root->GetReferencedObject(SubopTreeRoot::m_processorAttId);
  ASSERT_NE(processor, nullptr) << "a processor is made without operation";
  EXPECT_EQ(processor->GetReferencedObject(SubopProc::m_oprAttId), nullptr);
  OM_delete_object(root);
  // Even a processor without an operation holds a start position, so a count of zero shows that
  // the root's deletion reached it.
  EXPECT_EQ(host::cam::live_nc_positions(), 0);
}

// ---- moves, folders, tree items and the application ----------------------------------

TEST_F(SubopObjects, MoveAndFolderStoreTheSameSubopAndNullForOneOfAnotherKind) {
  // One core sub-operation is shared by the move and the folder. Neither owns it, since the
  // fixture deletes it after both of them.
  ZQS::Cam::Subop* subop = core_subop();
  // Lives on the stack and is no Object, so it can be passed as an ISubop but cannot be held as an
  // object reference. The constructors and the setter store null for it.
  PlainSubop plain;
  MoveSubop* move = keep(MoveSubopFactory::Create(subop));
  SubopContainer* folder = keep(SubopContainerFactory::Create(subop));
  EXPECT_EQ(move->GetReferencedObject(Subop::m_subopAttId), subop);
  EXPECT_EQ(folder->GetReferencedObject(Subop::m_subopAttId), subop);
  // The argument is not null, but the stored reference is. Code reading m_subopAttId therefore
  // cannot tell a foreign sub-operation from a missing one.
  EXPECT_EQ(keep(MoveSubopFactory::Create(&plain))->GetReferencedObject(Subop::m_subopAttId), nullptr);
  EXPECT_EQ(keep(SubopContainerFactory::Create(nullptr))->GetReferencedObject(Subop::m_subopAttId), nullptr);
  // A later SetSubop with a foreign sub-operation clears the reference.
  move->SetSubop(&plain);
  // The reference held a valid sub-operation before the call, so null here means that the setter
  // overwrote it instead of leaving the old value in place.
  EXPECT_EQ(move->GetReferencedObject(Subop::m_subopAttId), nullptr);
  folder->SetFirstSubopUi(move);
  EXPECT_EQ(folder->GetReferencedObject(SubopContainer::m_firstSubopUiAttId), move);
}

TEST_F(SubopObjects, ATreeItemStoresItsUiObjectThroughTheRunTimeCast) {
  // The factory takes any ISubopTreeItem but stores an object reference. A MoveSubop is both and
  // is stored; PlainItem is only the interface and ends as null, the same as a null argument.
  MoveSubop* move = keep(MoveSubopFactory::Create(core_subop()));
  PlainItem plain;
  EXPECT_EQ(keep(SubopTreeItemFactory::Create(move))->GetReferencedObject(SubopTreeItem::m_subopUIObjectAttId), move);
  EXPECT_EQ(keep(SubopTreeItemFactory::Create(&plain))->GetReferencedObject(SubopTreeItem::m_subopUIObjectAttId),
            nullptr);
  EXPECT_EQ(keep(SubopTreeItemFactory::Create(nullptr))->GetReferencedObject(SubopTreeItem::m_subopUIObjectAttId),
            nullptr);
}

TEST_F(SubopObjects, TheApplicationStoresRootControlAndButtonsAndRefusesFourActions) {
  // The root, the control and the buttons are made before the undo step begins, so the single log
  // entry expected below can only be the application's.
  SubopTreeRoot* root = keep(GMCSubopTreeRootFactory::Create(container(o.cavity_mill), kinds(1)));
  auto* tree = keep(make<ZQS::UICOMP_tree_control>(OM_CLASS_UICOMP_TREE_CONTROL));
  std::vector<ZQS::UICOMP_button*> buttons;
  // Six separate buttons, so that two actions stored in each other's place would be noticed.
  for (int i = 0; i < 6; ++i) buttons.push_back(keep(make<ZQS::UICOMP_button>(OM_CLASS_UICOMP_BUTTON)));
  const int step = OM_undo_begin_step();
  SubopTreeApp* app = keep(
      SubopTreeAppFactory::Create(root, tree, buttons[0], buttons[1], buttons[2], buttons[3], buttons[4], buttons[5]));
  EXPECT_EQ(OM_undo_ask_entry_count(step), 1) << "eight setters and four flags, one log entry";
  EXPECT_EQ(app->GetReferencedObject(SubopTreeApp::m_rootSubopAttId), root);
  EXPECT_EQ(app->GetReferencedObject(SubopTreeApp::m_treeCompAttId), tree);
  // Listed in the order of the factory's button parameters: buttons[0] must be the insert action,
  // buttons[1] edit, then delete, cut, copy and paste. A change of parameter order has to be made
  // here too.
  const AttributeId* actions[] = {&SubopTreeApp::m_insertActionAttId, &SubopTreeApp::m_editActionAttId,
                                  &SubopTreeApp::m_deleteActionAttId, &SubopTreeApp::m_cutActionAttId,
                                  &SubopTreeApp::m_copyActionAttId,   &SubopTreeApp::m_pasteActionAttId};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(app->GetReferencedObject(*actions[i]), buttons[i]) << i;
  // These four are set to false by the constructor itself. Paste is checked apart because its
  // false is the attribute's creation value and not something the constructor writes.
  for (const AttributeId* flag : {&SubopTreeApp::m_allowInsertAttId, &SubopTreeApp::m_allowEditAttId,
                                  &SubopTreeApp::m_allowDeleteAttId, &SubopTreeApp::m_allowMoveAttId})
    EXPECT_FALSE(app->GetLogical(*flag));
  EXPECT_FALSE(app->GetLogical(SubopTreeApp::m_allowPasteAttId)) << "paste keeps its creation value";

  // Without root, control or buttons the application holds none.
  SubopTreeApp* bare =
      keep(SubopTreeAppFactory::Create(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  // Null arguments are stored as null references; the flags are set the same way as for a full
  // application.
  EXPECT_EQ(bare->GetReferencedObject(SubopTreeApp::m_rootSubopAttId), nullptr);
  EXPECT_EQ(bare->GetReferencedObject(SubopTreeApp::m_treeCompAttId), nullptr);
  EXPECT_FALSE(bare->GetLogical(SubopTreeApp::m_allowEditAttId));

  // Undo takes the references back to before the creation step.
  OM_undo_current_step();
  // The undo empties the references but leaves the application object itself in existence, so it
  // can still be read here and deleted by the fixture.
  EXPECT_EQ(app->GetReferencedObject(SubopTreeApp::m_rootSubopAttId), nullptr);
  EXPECT_EQ(app->GetReferencedObject(SubopTreeApp::m_pasteActionAttId), nullptr);
}

// ---- the generated public setters -----------------------------------------------------

TEST_F(SubopObjects, EachPublicSetterLogsItsObjectOncePerStepAndUndoRestoresTheReference) {
  // All objects and their first references are set up before the loop begins its own steps, so
  // undoing a step goes back to these references and not to empty ones.
  ZQS::Cam::Subop* first_subop = core_subop();
  ZQS::Cam::Subop* second_subop = core_subop();
  MoveSubop* move = keep(MoveSubopFactory::Create(first_subop));
  MoveSubop* other_move = keep(MoveSubopFactory::Create(second_subop));
  SubopContainer* folder = keep(SubopContainerFactory::Create(first_subop));
  // No kinds list is needed, as only the root object reference is changed later.
  SubopTreeRoot* root = keep(GMCSubopTreeRootFactory::Create(container(o.cavity_mill), nullptr));
  auto* other_container = container(o.drilling);
  IpwRules* rules = keep(IpwRulesFactory::object());
  auto* first_root = keep(make<ZQS::PN_root_object>(OM_CLASS_PN_ROOT_OBJECT));
  auto* second_root = keep(make<ZQS::PN_root_object>(OM_CLASS_PN_ROOT_OBJECT));
  rules->SetRootObject(first_root);
  folder->SetFirstSubopUi(move);
  folder->SetLastSubopUi(move);

  // One row for each setter: the object it is called on, the attribute it must change, the
  // references expected before and after, and the call itself.
  struct Case {
    const char* setter;
    Object* object;
    const AttributeId* attribute;
    Object* before;
    Object* after;
    std::function<void()> set_after;
  };
  // The "before" of the SubopTreeRoot row is read from the root while the table is built, so the
  // table must be built before any setter in it runs.
  const Case cases[] = {
      {"Subop::SetSubop", move, &Subop::m_subopAttId, first_subop, second_subop, [&] { move->SetSubop(second_subop); }},
      {"SubopTreeRoot::SetRootObject", root, &SubopTreeRoot::m_rootObjectAttId,
       root->GetReferencedObject(SubopTreeRoot::m_rootObjectAttId), other_container,
       [&] { root->SetRootObject(other_container); }},
      {"SubopContainer::SetFirstSubopUi", folder, &SubopContainer::m_firstSubopUiAttId, move, other_move,
       [&] { folder->SetFirstSubopUi(other_move); }},
      {"SubopContainer::SetLastSubopUi", folder, &SubopContainer::m_lastSubopUiAttId, move, other_move,
       [&] { folder->SetLastSubopUi(other_move); }},
      {"IpwRules::SetRootObject", rules, &IpwRules::m_workpieceRootObjectAttId, first_root, second_root,
       [&] { rules->SetRootObject(second_root); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setter);
    const int step = OM_undo_begin_step();
    // A new step starts with the object unlogged, although the setup and earlier rows have logged
    // it already. The folder shows this best, as it appears in two rows.
    EXPECT_FALSE(c.object->IsLogged());
    // Called twice on purpose: the second call meets an object already logged in this step and
    // must add no further entry.
    c.set_after();
    c.set_after();
    EXPECT_TRUE(c.object->IsLogged());
    EXPECT_EQ(OM_undo_ask_entry_count(step), 1) << "logged once in the step";
    EXPECT_EQ(c.object->GetReferencedObject(*c.attribute), c.after);
    // Besides testing the restore, this puts the object back to its "before" state for later rows.
    OM_undo_current_step();
    EXPECT_EQ(c.object->GetReferencedObject(*c.attribute), c.before);
  }
}

// ---- the processor ----------------------------------------------------------------

TEST_F(SubopObjects, AProcessorMakesItsBasePathDisplaysAndStartPositionAtTheMcs) {
  const double origin[3] = {10.0, 20.0, 30.0};
  // The last three entries, 0 1 0, are the tool axis expected for the first case. Reading the
  // third column instead would give 0 -1 0, so a transposed matrix fails the test.
  const double matrix[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};  // Z along +Y
  MCS_set_position(o.mcs_mill, origin, matrix);
  // Set before any processor is made, so the new-path display's colour of 6 shows that the
  // preference is read when the processor is created. The other two displays keep the host's
  // values.
  host::set_preference_int("CAM_curr_moves_col", 6);
  // An operation created with four null arguments stands for one that has no MCS to take a start
  // from. It must give the same start as no operation at all: the origin, with the axis along +Z.
  PARAM* unplaced =
      sample.setup().create_operation(CAM_CLASS_MILL_OPER, "UNPLACED", nullptr, nullptr, nullptr, nullptr);

  struct Case {
    PARAM* operation;
    double point[3];
    double axis[3];
  };
  const Case cases[] = {
      {o.cavity_mill, {10, 20, 30}, {0, 1, 0}},
      {unplaced, {0, 0, 0}, {0, 0, 1}},
      {nullptr, {0, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    // The tag identifies the failing case; 0 stands for the case without an operation.
    SCOPED_TRACE(c.operation ? c.operation->GetTag() : 0);
    SubopProc* processor = SubopProcFactory::Create(c.operation);
    EXPECT_EQ(processor->GetReferencedObject(SubopProc::m_oprAttId), c.operation);
    // Paths, displays and the position are held as raw pointers and not as object references,
    // hence GetPointer and the casts to their interfaces.
    auto* base = static_cast<ZQS::Cam::IMotionPath*>(processor->GetPointer(SubopProc::m_basePathAttId));
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->IsBuffered());
    for (const AttributeId* path :
         {&SubopProc::m_initialPathAttId, &SubopProc::m_newPathAttId, &SubopProc::m_updatePathAttId})
      EXPECT_EQ(processor->GetPointer(*path), nullptr) << "the three paths are made on first use";
    // Each display with the colour it must have. The names in the comments are the preferences the
    // colours come from.
    const std::pair<const AttributeId*, int> displays[] = {
        {&SubopProc::m_initialPathDisplayAttId, 130},  // "CAM_prv_moves_col" as the host has it
        {&SubopProc::m_newPathDisplayAttId, 6},        // "CAM_curr_moves_col" as set above
        {&SubopProc::m_updatePathDisplayAttId, 36},    // "CAM_folw_moves_col"
    };
    for (const auto& [attribute, colour] : displays) {
      auto* display = static_cast<ZQS::Cam::IMotionOutput*>(processor->GetPointer(*attribute));
      ASSERT_NE(display, nullptr);
      EXPECT_EQ(display->Colour(), colour);
      EXPECT_EQ(display->LineWidth(), 1);
      EXPECT_EQ(display->Style(), 0);
    }
    auto* position = static_cast<ZQS::Cam::INCPos*>(processor->GetPointer(SubopProc::m_fromPosAttId));
    ASSERT_NE(position, nullptr);
    const ZQS::Cam::NCPosData* data = position->AskData();
    ASSERT_NE(data, nullptr);
    // For the cavity mill this compares the point with 10, 20, 30 and the axis with 0, 1, 0,
    // component by component.
    for (int k = 0; k < 3; ++k) {
      EXPECT_DOUBLE_EQ(data->point[k], c.point[k]) << k;
      EXPECT_DOUBLE_EQ(data->axis[k], c.axis[k]) << k;
    }
    EXPECT_FALSE(data->has_second_vector);
    EXPECT_EQ(data->cut_region, nullptr);
    EXPECT_EQ(data->value, 1024);
    EXPECT_EQ(data->material_side, 0);
    EXPECT_FALSE(data->flag);
    const ZQS::Cam::NCGeom* geometry = position->AskGeometry();
    ASSERT_NE(geometry, nullptr);
    // The geometry must carry the same operation as the processor, which in the last case means
    // null. Both parts of its data are initialised even then.
    EXPECT_EQ(geometry->Data().Operation(), c.operation);
    EXPECT_TRUE(geometry->Data().CommonInitialised());
    EXPECT_TRUE(geometry->Data().GeomInitialised());
    EXPECT_EQ(geometry->Value(), 1);
    // The processor is deleted in each pass and not kept, since it was made only for this case.
    OM_delete_object(processor);
  }
}

TEST_F(SubopObjects, DestroyingAProcessorDeletesWhatItHoldsLoggingEachChange) {
  SubopProc* processor = SubopProcFactory::Create(o.cavity_mill);
  // Paths made by use: the destroy step deletes them as well.
  processor->SetPointer(SubopProc::m_newPathAttId, ZQS::Cam::MotionPathFactory::MakeBufferedPath(nullptr));
  // The base path from the constructor plus the new path set by hand above. The three outputs
  // counted next are the displays, one for each of the initial, new and update paths.
  EXPECT_EQ(host::cam::live_motion_paths(), 2);
  EXPECT_EQ(host::cam::live_motion_outputs(), 3);
  EXPECT_EQ(host::cam::live_nc_positions(), 1);
  EXPECT_EQ(host::cam::live_nc_geometries(), 1);
  const int step = OM_undo_begin_step();
  // Called directly and not through OM_delete_object, so that the object stays in memory and its
  // emptied pointers can be read afterwards.
  processor->cascade_destroy();
  EXPECT_EQ(host::cam::live_motion_paths(), 0);
  EXPECT_EQ(host::cam::live_motion_outputs(), 0);
  EXPECT_EQ(host::cam::live_nc_positions(), 0);
  EXPECT_EQ(host::cam::live_nc_geometries(), 0);
  // Several pointers are cleared, yet the object is logged once per step and so gives one entry.
  EXPECT_EQ(OM_undo_ask_entry_count(step), 1);
  // Every pointer that was set must now be null. The deletion at the end runs the destroy step
  // again, and a pointer left behind would be deleted twice.
  for (const AttributeId* held :
       {&SubopProc::m_basePathAttId, &SubopProc::m_newPathAttId, &SubopProc::m_initialPathDisplayAttId,
        &SubopProc::m_newPathDisplayAttId, &SubopProc::m_updatePathDisplayAttId, &SubopProc::m_fromPosAttId})
    EXPECT_EQ(processor->GetPointer(*held), nullptr);
  // Deleting it now frees nothing twice.
  OM_delete_object(processor);
}

// ---- the path display -------------------------------------------------------------

class PathDisplayObjects : public SubopObjects {
 protected:
  // The path must be generated before it can be expanded. The base class is constructed first, so
  // the sample's operation is ready here.
  PathDisplayObjects() {
    OPR_generate_path(o.cavity_mill);
    path = OPR_expand_path(o.cavity_mill, 0, 0);
  }
  ~PathDisplayObjects() override { OPR_delete_path_and_link(path); }
  // A list of two ranges (the first event, the rest), as a shown display
  // holds it.
  std::vector<ZQS::PTHDSP*> two_ranges() {
    // Needs a path of at least two events, because the tail begins at the event after the first.
    PATH_event_s* first = PATH_ENTITY_ask_first_event(path);
    PATH_event_s* second = PATH_ENTITY_ask_next_event(path, first);
    PATH_event_s* last = PATH_ENTITY_ask_last_event(path);
    // The same event is passed as first and last, which makes a range of one event. The tail
    // covers all the others.
    ZQS::PTHDSP* head = PTHDSP_create_index(first, first, path, 0, o.cavity_mill);
    ZQS::PTHDSP* tail = PTHDSP_create_index(second, last, path, 0, o.cavity_mill);
    // The ranges form a doubly linked list, so both directions must be set. Only the head is later
    // stored in the display, which reaches the tail through next.
    head->next = tail;
    tail->previous = head;
    return {head, tail};
  }

  ZQS::PATH_entity* path = nullptr;
};

TEST_F(PathDisplayObjects, ADisplayStoresItsArgumentsAndStartsInModeTwo) {
  auto* owner = container(o.cavity_mill);
  // Two different values, so that swapped or duplicated entries would be seen.
  const double tolerances[2] = {0.25, 0.5};
  const int step = OM_undo_begin_step();
  // The owner and the path are stored as references, while the pair of tolerances is stored by
  // value and read back through GetRealAt below.
  PathDisplay* display = keep(PathDisplayFactory::Create(owner, path, 7, true, false, tolerances, true));
  EXPECT_EQ(OM_undo_ask_entry_count(step), 1);
  EXPECT_EQ(display->GetReferencedObject(PathDisplay::m_pathOwnerAttId), owner);
  EXPECT_EQ(display->GetReferencedObject(PathDisplay::m_toolPathAttId), path);
  // No range exists until something is shown, so the head of the list starts as null.
  EXPECT_EQ(display->GetReferencedObject(PathDisplay::m_pathIndexAttId), nullptr);
  EXPECT_EQ(display->GetInt(PathDisplay::m_numSegsAttId), 7);
  EXPECT_TRUE(display->GetLogical(PathDisplay::m_markSpikesAttId));
  EXPECT_FALSE(display->GetLogical(PathDisplay::m_markExtendableAttId));
  EXPECT_TRUE(display->GetLogical(PathDisplay::m_highlightAttId));
  EXPECT_DOUBLE_EQ(display->GetRealAt(PathDisplay::m_spikeTolAttId, 0), 0.25);
  EXPECT_DOUBLE_EQ(display->GetRealAt(PathDisplay::m_spikeTolAttId, 1), 0.5);
  EXPECT_FALSE(display->GetLogical(PathDisplay::m_createdInitLinkAttId));
  EXPECT_EQ(display->GetInt(PathDisplay::m_modeAttId), 2);
  EXPECT_EQ(display->GetDisplayMode(), 2);
  EXPECT_EQ(display->GetArrayLength(PathDisplay::m_currentSubopsAttId), 0);

  // With no tolerances given, both entries fall back to 0.001. The two marking flags are the
  // reverse of those of the first display.
  PathDisplay* plain = keep(PathDisplayFactory::Create(nullptr, nullptr, 0, false, true, nullptr, false));
  EXPECT_DOUBLE_EQ(plain->GetRealAt(PathDisplay::m_spikeTolAttId, 0), 0.001);
  EXPECT_DOUBLE_EQ(plain->GetRealAt(PathDisplay::m_spikeTolAttId, 1), 0.001);
  EXPECT_EQ(plain->GetReferencedObject(PathDisplay::m_pathOwnerAttId), nullptr);
  EXPECT_EQ(plain->GetReferencedObject(PathDisplay::m_toolPathAttId), nullptr);
  plain->SetDisplayMode(0);
  EXPECT_EQ(plain->GetDisplayMode(), 0);

  // Undo of the creation step empties the references again.
  OM_undo_to_step(step);
  // The step was opened before either display was made, so going back to it also undoes what the
  // constructor stored.
  EXPECT_EQ(display->GetReferencedObject(PathDisplay::m_toolPathAttId), nullptr);
  EXPECT_EQ(display->GetReferencedObject(PathDisplay::m_pathOwnerAttId), nullptr);
}

TEST_F(PathDisplayObjects, DestroyingEmptiesWithoutRedrawAndKeepsALinkItDidNotMake) {
  // The link is made by the test and not by the display, so the display's m_createdInitLinkAttId
  // stays false and its destruction must leave the link alone.
  PATH__init_link_td(path, PATH_ENTITY_ask_first_event(path), PATH_ENTITY_ask_last_event(path), false, false, nullptr,
                     nullptr, nullptr, nullptr);
  PathDisplay* display = PathDisplayFactory::Create(nullptr, path, 1, false, false, nullptr, false);
  const auto ranges = two_ranges();
  // The head is set directly, without InsertEvents, so the test knows exactly which two ranges the
  // display holds.
  display->SetReferencedObject(PathDisplay::m_pathIndexAttId, ranges.front());
  // Both counts are taken after the ranges are made, so the differences below come from the
  // deletion alone.
  const int live = PTHDSP_ask_live_count();
  const int redraws = host::cam::path_display_redraws();
  OM_delete_object(display);
  EXPECT_EQ(PTHDSP_ask_live_count(), live - 2) << "every range deleted";
  EXPECT_EQ(host::cam::path_display_redraws(), redraws) << "without a redraw";
  EXPECT_TRUE(PATH__has_link_td(path)) << "the link was another's";
}

TEST_F(PathDisplayObjects, DestroyingRemovesTheLinkItMade) {
  PATH__init_link_td(path, PATH_ENTITY_ask_first_event(path), PATH_ENTITY_ask_last_event(path), false, false, nullptr,
                     nullptr, nullptr, nullptr);
  PathDisplay* display = PathDisplayFactory::Create(nullptr, path, 1, false, false, nullptr, false);
  // The test made the link, but setting the flag makes the display treat it as its own. The flag
  // alone decides whether the destroy step removes the link.
  display->SetLogical(PathDisplay::m_createdInitLinkAttId, true);
  OM_delete_object(display);
  EXPECT_FALSE(PATH__has_link_td(path));
}

TEST_F(PathDisplayObjects, EmptyingADisplayRedrawsAndForgetsItsRanges) {
  PathDisplay* display = keep(PathDisplayFactory::Create(nullptr, path, 1, false, false, nullptr, false));
  const auto ranges = two_ranges();
  display->SetReferencedObject(PathDisplay::m_pathIndexAttId, ranges.front());
  const int live = PTHDSP_ask_live_count();
  const int redraws = host::cam::path_display_redraws();
  const int step = OM_undo_begin_step();
  // Unlike destruction, emptying redraws once per range, here two times, and clears the head so
  // the deleted ranges cannot be reached again.
  display->EmptyDisplay();
  EXPECT_EQ(PTHDSP_ask_live_count(), live - 2);
  EXPECT_EQ(host::cam::path_display_redraws(), redraws + 2);
  EXPECT_EQ(display->GetReferencedObject(PathDisplay::m_pathIndexAttId), nullptr);
  EXPECT_EQ(OM_undo_ask_entry_count(step), 1);
  // With the head null there is no range to walk, so a second call is harmless and the redraw
  // count stays at + 2.
  display->EmptyDisplay();
  EXPECT_EQ(host::cam::path_display_redraws(), redraws + 2) << "an empty display has nothing to redraw";
}

// Whether what a class's own destroy step frees was already freed when the
// object model's cascade destroy step ran on the object.
struct BaseStepWatch {
  const Object* target = nullptr;
  std::function<bool()> freed;
  int runs = 0;
  bool freed_first = false;

  // A static function because the observer is registered as a function with a data pointer; data
  // is the watch itself.
  static void observe(const Object* object, void* data) {
    auto* watch = static_cast<BaseStepWatch*>(data);
    // Deleting a root also deletes its processor, whose own cascade step may be reported here as
    // well. Only the watched object counts.
    if (object != watch->target) return;
    ++watch->runs;
    // Asked while the deletion is still under way. Asking after OM_delete_object returns would not
    // tell which of the two steps freed the parts.
    watch->freed_first = watch->freed();
  }
};

// Keeps the observer registered for one scope only, so it is taken off before the watch it points
// to is destroyed.
struct ObserveCascadeDestroy {
  explicit ObserveCascadeDestroy(BaseStepWatch& watch) {
    host::om_observe_cascade_destroy(BaseStepWatch::observe, &watch);
  }
  ~ObserveCascadeDestroy() { host::om_observe_cascade_destroy(nullptr, nullptr); }
  // A copy would remove the observer when it is destroyed, while the first object still counts on
  // it.
  ObserveCascadeDestroy(const ObserveCascadeDestroy&) = delete;
  ObserveCascadeDestroy& operator=(const ObserveCascadeDestroy&) = delete;
};

TEST_F(PathDisplayObjects, CascadeDestroyRunsTheClassesOwnStepBeforeTheObjectModels) {
  struct Case {
    const char* what;
    std::function<Object*()> make;
    std::function<bool()> freed;
  };
  // Taken before any of the objects is made. The freed checks of the root and of the path display
  // compare with these baselines.
  const std::size_t blocks = host::persistent_live_allocations();
  const int ranges_before = PTHDSP_ask_live_count();
  // Written by the root's make and read by its freed, both through capture by reference, so make
  // has to run first.
  std::uint32_t processor_tag = 0;
  const Case cases[] = {
      {"a root",
       [&]() -> Object* {
         SubopTreeRoot* root = ToolPathEditorFactory::Create(container(o.cavity_mill), kinds(2));
         processor_tag = root->GetReferencedObject(SubopTreeRoot::m_processorAttId)->GetTag();
         return root;
       },
       [&] {
         // Both conditions are needed: the processor is gone from the object model, and the kinds
         // list has given back its blocks.
         return OM_ask_object_of_tag(processor_tag) == nullptr && host::persistent_live_allocations() == blocks;
       }},
      {"a processor", [&]() -> Object* { return SubopProcFactory::Create(o.cavity_mill); },
       [] {
         return host::cam::live_motion_paths() == 0 && host::cam::live_motion_outputs() == 0 &&
                host::cam::live_nc_positions() == 0;
       }},
      {"a path display",
       [&]() -> Object* {
         PathDisplay* display = PathDisplayFactory::Create(nullptr, path, 1, false, false, nullptr, false);
         display->SetReferencedObject(PathDisplay::m_pathIndexAttId, two_ranges().front());
         return display;
       },
       [&] { return PTHDSP_ask_live_count() == ranges_before; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* object = c.make();
    // Without this, an object that holds nothing would count as freed from the start and the order
    // check would prove nothing.
    ASSERT_FALSE(c.freed()) << "the object holds something to free";
    BaseStepWatch watch{object, c.freed};
    {
      // The inner block ends the observation right after the deletion, before the results are
      // checked and before the next case makes its object.
      ObserveCascadeDestroy observing(watch);
      OM_delete_object(object);
    }
    EXPECT_EQ(watch.runs, 1) << "the object model's step runs once";
    EXPECT_TRUE(watch.freed_first) << "the class's own step ran before it";
  }
}

// ---- the IPW nodes ----------------------------------------------------------------

TEST_F(SubopObjects, TheIpwFactoriesInitialiseTheirNavigatorBases) {
  // The rules factory takes no tag, unlike the node factories below, so the rules object is
  // checked on its own.
  IpwRules* rules = keep(IpwRulesFactory::object());
  EXPECT_EQ(rules->GetClassId(), IpwRulesClassId);
  EXPECT_EQ(rules->ask_init_calls(), 1);
  EXPECT_EQ(rules->GetReferencedObject(IpwRules::m_workpieceRootObjectAttId), nullptr);

  using NodeFactory = std::function<ZQS::PARTNAV_node*(std::uint32_t)>;
  // Class ids are held by address, so each is read when it is compared and not when this table is
  // built.
  const std::tuple<const char*, int*, NodeFactory> nodes[] = {
      {"ZQS::CamUI::IpwRootNode", &IpwRootNodeClassId, IpwRootNodeFactory::object},
      {"ZQS::CamUI::IpwNode", &IpwNodeClassId, IpwNodeFactory::object},
      {"ZQS::CamUI::MachiningOperationNode", &MachiningOperationNodeClassId, MachiningOperationNodeFactory::object},
      {"ZQS::CamUI::InProcessFeatureNode", &InProcessFeatureNodeClassId, InProcessFeatureNodeFactory::object},
  };
  for (const auto& [name, class_id, create] : nodes) {
    // The tag of a real object, 0 and the largest 32-bit value. All three must come back
    // unchanged, so the factories neither look the tag up nor reject it.
    for (std::uint32_t tag : {o.cavity_mill->GetTag(), 0u, 0xFFFFFFFFu}) {
      ZQS::PARTNAV_node* node = keep(create(tag));
      EXPECT_EQ(node->GetClassId(), *class_id) << name;
      EXPECT_EQ(node->ask_object_tag(), tag) << name << " hands the tag on unchanged";
      // Exactly one call: a node whose base is initialised twice fails just as one whose base is
      // never initialised.
      EXPECT_EQ(node->ask_init_calls(), 1) << name;
    }
  }
}

}  // namespace
}  // namespace subop_objects_test
