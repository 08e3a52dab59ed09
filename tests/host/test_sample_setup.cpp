/*
 * Checks the setup that other tests build on, a small machining job with a part, tools, methods
 * and three operations, and a generator of setups of any size. The fixture opens a sample session,
 * which makes its setup the current one, and the tests read that setup through its views,
 * attributes, display texts, interface record, kinematics and features. Several of the functions
 * called take no setup and work on the current one, so a session has to be open around them and
 * puts the previous setup back when it ends. The generator's tests make a bare setup of their own
 * instead.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/cam/fbm_geom.hpp"
#include "host/cam/features.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/names.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/path.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/part.hpp"
#include "host/ring.hpp"
#include "host/uicomp.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace {

using host::testing::SampleSession;

// Every view as an indented list of names.
std::string outline(const SETUP& setup) {
  std::string out;
  // The lambda is passed to itself because it has no name to call inside its own body. The return
  // type is spelled out since it could not be deduced while the body already calls itself.
  auto walk = [&](auto& self, const PARAM* object, int depth) -> void {
    // Two spaces for each level: an operation under WORKPIECE is at depth 3 and gets six.
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + object->name() + "\n";
    for (const PARAM* member : setup.members(object)) self(self, member, depth + 1);
  };
  // Views are walked in the order of their numbers, which fixes the order of the blocks in the
  // expected text. An operation is printed once in each view that holds it.
  for (int view = 0; view < CAM_VIEW_COUNT; ++view) walk(walk, setup.root(view), 0);
  return out;
}

class SampleSetupTest : public host::testing::HostTest {
 protected:
  // Must stay the first member: the two references below are bound to what it owns, and members
  // are initialised in the order of declaration.
  SampleSession sample;
  SETUP& setup = sample.setup();
  const host::testing::SampleObjects& o = sample.objects();
};

TEST_F(SampleSetupTest, ViewsHoldTheSampleObjects) {
  // The three operations stand in four views at once, each time under another parent, while the
  // clipboard is empty. NONE is listed first under each of the other roots.
  EXPECT_EQ(outline(setup),
            "NC_PROGRAM\n  NONE\n  PROGRAM\n    CAVITY_MILL\n    FLOOR_FINISH\n    DRILLING\n"
            "METHOD\n  NONE\n  MILL_ROUGH\n    CAVITY_MILL\n  MILL_FINISH\n    FLOOR_FINISH\n"
            "  DRILL_METHOD\n    DRILLING\n"
            "GEOMETRY\n  NONE\n  MCS_MILL\n    WORKPIECE\n      CAVITY_MILL\n      FLOOR_FINISH\n      DRILLING\n"
            "GENERIC_MACHINE\n  NONE\n  MILL_D12\n    CAVITY_MILL\n    FLOOR_FINISH\n  DRILL_D6\n    DRILLING\n"
            "CLIPBOARD\n");
  EXPECT_EQ(SETUP_ask_current_setup(), &setup);
  EXPECT_EQ(sample.record().setup, &setup);
  // Gathered in the setup's object order, so the comparison checks that order as well as which
  // groups are expanded.
  std::vector<std::string> expanded;
  for (const PARAM* object : setup.objects())
    if (NCGRP_ask_expanded(object)) expanded.push_back(object->name());
  EXPECT_EQ(expanded, (std::vector<std::string>{"PROGRAM", "MCS_MILL", "WORKPIECE", "MILL_D12", "DRILL_D6"}));
}

TEST_F(SampleSetupTest, ObjectsCarryTheirFacts) {
  EXPECT_EQ(o.mill_d12->tool_type, 1);
  EXPECT_EQ(o.drill_d6->tool_type, 2);
  EXPECT_EQ(o.mill_d12->ask_int(PARAM_ATT_TOOL_NUMBER), 1);
  EXPECT_EQ(o.drill_d6->ask_int(PARAM_ATT_TOOL_NUMBER), 2);
  EXPECT_EQ(CUTTER_ask_description(o.mill_d12), "Milling Tool-5 Parameters");
  EXPECT_EQ(CUTTER_ask_description(o.cavity_mill), "");
  EXPECT_EQ(PARAM_ask_description(o.cavity_mill), "Cavity Mill");
  EXPECT_DOUBLE_EQ(o.cavity_mill->ask_real(PARAM_ATT_MACHINING_TIME), host::testing::kCavityMillMinutes);
  EXPECT_DOUBLE_EQ(o.floor_finish->ask_real(PARAM_ATT_CUTTING_LENGTH), host::testing::kFloorFinishCuttingLength);
  // An operation without a machining time lacks the attribute altogether, which is different from
  // a time of zero.
  EXPECT_FALSE(o.drilling->has_attribute(PARAM_ATT_MACHINING_TIME));
  EXPECT_EQ(o.drilling->subtype, 450);
  EXPECT_EQ(o.drill_method->machining_mode, 3);
  // Operations inherit stocks from their method.
  EXPECT_DOUBLE_EQ(o.cavity_mill->ask_real(PARAM_ATT_PART_STOCK), 1.0);
  // An inherited value counts as having the attribute, so this does not tell whether the object
  // holds it itself.
  EXPECT_TRUE(o.cavity_mill->has_attribute(PARAM_ATT_PART_STOCK));
  EXPECT_TRUE(o.drilling->has_attribute(PARAM_ATT_PART_STOCK));  // from the method root
  // The search goes up through the parents: DRILL_METHOD gives no part stock of its own, so the
  // source is the root above it.
  EXPECT_EQ(o.drilling->ask_inheritance_source(PARAM_ATT_PART_STOCK), setup.method_root());
  // A program group neither holds a part stock nor has a parent to inherit one from.
  EXPECT_FALSE(o.program->has_attribute(PARAM_ATT_PART_STOCK));
  EXPECT_DOUBLE_EQ(setup.tool_change_time(), 6.0);
}

TEST_F(SampleSetupTest, ThePartIsABlockWithAPocketAndFourHoles) {
  const host::testing::SamplePart& part = sample.part();
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(part.body, &type, &subtype);
  EXPECT_EQ(type, ENTITY_SOLID);
  EXPECT_EQ(subtype, SOLID_BODY);
  EXPECT_EQ(host::geom::find_by_name("POCKET_FLOOR"), part.pocket_floor);
  for (std::size_t i = 0; i < 4; ++i) {
    const host::geom::Entity* hole = host::geom::find(part.holes[i]);
    // Asserted, not just expected, because the lines below dereference the pointer.
    ASSERT_NE(hole, nullptr);
    // Names count from 1 and the array from 0, so holes[0] is HOLE_1.
    EXPECT_EQ(hole->name, "HOLE_" + std::to_string(i + 1));
    EXPECT_EQ(hole->surface.kind, host::geom::Surface::Kind::Cylinder);
    EXPECT_DOUBLE_EQ(hole->surface.radius, 3.0);
    EXPECT_NE(host::geom::find(part.pocket_walls[i]), nullptr);
  }
  // The pocket floor lies 10 below the top.
  EXPECT_DOUBLE_EQ(host::geom::find(part.top)->surface.origin.z - host::geom::find(part.pocket_floor)->surface.origin.z,
                   10.0);
}

TEST_F(SampleSetupTest, SecondInterfaceAndItemDataTexts) {
  using ZQS::Cam::OntItemData;
  using ZQS::Cam::ParamTexts;
  struct Row {
    const char* what;
    std::string text;
    const char* expected;
  };
  // The texts are worked out while the table is built, so all of them use the units in force at
  // this point. Rows without a value, and the null object, expect an empty string.
  const Row rows[] = {
      {"holder of an operation", ParamTexts(o.cavity_mill).AskHolderText(), "HLD001_00011"},
      {"holder of a tool", ParamTexts(o.mill_d12).AskHolderText(), "HLD001_00011"},
      {"holder without one", ParamTexts(o.drilling).AskHolderText(), ""},
      {"tool", ParamTexts(o.drilling).AskToolText(), "DRILL_D6"},
      {"stock inherited", ParamTexts(o.cavity_mill).AskStockText(), "1.0000"},
      {"stock of a method", ParamTexts(o.mill_finish).AskStockText(), "0.0000"},
      {"stock of the method root", ParamTexts(o.drilling).AskStockText(), "0.0000"},
      {"no stock", ParamTexts(o.program).AskStockText(), ""},
      {"floor stock", ParamTexts(o.cavity_mill).AskFloorStockText(), "0.5000"},
      {"method", ParamTexts(o.floor_finish).AskMethodText(), "MILL_FINISH"},
      {"method of a group", ParamTexts(o.program).AskMethodText(), ""},
      {"feed", ParamTexts(o.cavity_mill).AskFeedText(), "1200.0000 mmpm"},
      {"no feed", ParamTexts(o.program).AskFeedText(), ""},
      {"mcs", ParamTexts(o.drilling).AskMcsText(), "MCS_MILL"},
      {"mcs of a tool", ParamTexts(o.mill_d12).AskMcsText(), ""},
      {"depth of cut", OntItemData(o.cavity_mill).GetDepthOfCutString(0), "3.0000 mm"},
      {"depth of cut value", OntItemData(o.cavity_mill).GetDepthOfCutString(1), "3.0000"},
      {"no depth of cut", OntItemData(o.floor_finish).GetDepthOfCutString(0), ""},
      {"stepover", OntItemData(o.floor_finish).GetStepoverString(0), "25.0000 % Tool Flat"},
      {"speed", OntItemData(o.drilling).GetSpindleSpeedString(0), "1200.0000 rpm"},
      {"shortest tool", OntItemData(o.cavity_mill).GetMinToolLengthString(0), "45.0000 mm"},
      {"no shortest tool", OntItemData(o.drilling).GetMinToolLengthString(0), ""},
      {"null object", OntItemData(nullptr).GetStepoverString(0), ""},
  };
  for (const Row& row : rows) EXPECT_EQ(row.text, row.expected) << row.what;
  // The change of units changes the suffix but not the number: 1200 mmpm becomes 1200 ipm and 3 mm
  // becomes 3 in. The texts are asked for again because those in the table are already fixed.
  host::set_part_units(PART_UNITS_INCH);
  EXPECT_EQ(ParamTexts(o.cavity_mill).AskFeedText(), "1200.0000 ipm");
  EXPECT_EQ(OntItemData(o.cavity_mill).GetDepthOfCutString(0), "3.0000 in");
}

TEST_F(SampleSetupTest, TheInterfaceRecordKeepsDisplayedObjectsAndTheShownSelection) {
  UI_SETUP_s& record = sample.record();
  // Taken twice to show that an object already displayed is not listed again.
  record.take_displayed(o.program);
  record.take_displayed(o.program);
  // Displayed paths have a list of their own, so the count of displayed objects below stays at
  // one, while is_displayed answers for either list.
  record.take_path_displayed(o.cavity_mill);
  EXPECT_EQ(record.displayed.count(), 1);
  EXPECT_EQ(record.displayed.at(0), o.program);
  // An index past the end gives null, so a caller may probe without asking for the count.
  EXPECT_EQ(record.displayed.at(1), nullptr);
  EXPECT_TRUE(record.is_displayed(o.program));
  EXPECT_TRUE(record.is_displayed(o.cavity_mill));
  EXPECT_FALSE(record.is_displayed(o.drilling));
  // Removal reaches the path list too, although the object was never in the other one.
  record.remove_display(o.cavity_mill);
  EXPECT_FALSE(record.is_displayed(o.cavity_mill));
  EXPECT_EQ(record.path_displayed.count(), 0);

  // The selection travels as a ring whose nodes carry the objects as application data; the kind is
  // left at 0.
  RING_header_s* ring = RING_create_private(__FILE__, __LINE__);
  RING_append(ring, 0, o.drilling);
  RING_append(ring, 0, o.floor_finish);
  record.take_selection(ring);
  RING_delete(ring);  // the record keeps its own copy
  EXPECT_EQ(record.shown_selection, (std::vector<PARAM*>{o.drilling, o.floor_finish}));
  // A null ring means nothing is selected and empties the copy kept from before.
  record.take_selection(nullptr);
  EXPECT_TRUE(record.shown_selection.empty());
}

// The list answers whether an object is in it from an index of its own:
// through removals, re-adds and a clear the two stay in step, each object
// listed once, in the order taken.
TEST_F(SampleSetupTest, TheDisplayListKeepsItsOrderAndOneEntryPerObjectThroughRemovals) {
  UI_SETUP_display_list_s list;
  const auto listed = [&list] {
    std::vector<PARAM*> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list.at(i));
    return out;
  };
  // The second CAVITY_MILL is dropped and the first keeps its place; the null added next is
  // ignored.
  for (PARAM* object : {o.program, o.cavity_mill, o.drilling, o.cavity_mill}) list.add(object);
  list.add(nullptr);
  EXPECT_EQ(listed(), (std::vector<PARAM*>{o.program, o.cavity_mill, o.drilling}));
  // True only when the object was there, so a second removal, or one of an object never added,
  // answers false and changes nothing.
  EXPECT_TRUE(list.remove(o.cavity_mill));
  EXPECT_FALSE(list.remove(o.cavity_mill));
  EXPECT_FALSE(list.remove(o.floor_finish));
  EXPECT_FALSE(list.contains(o.cavity_mill));
  EXPECT_TRUE(list.contains(o.drilling));
  // An object taken out and added again goes to the end, whereas PROGRAM, still listed, keeps its
  // place at the front.
  list.add(o.cavity_mill);
  list.add(o.program);
  EXPECT_EQ(listed(), (std::vector<PARAM*>{o.program, o.drilling, o.cavity_mill}));
  list.clear();
  EXPECT_EQ(list.count(), 0);
  EXPECT_FALSE(list.contains(o.program));
  // The clear must empty the index as well: were PROGRAM still known there, this add would be
  // taken for a duplicate and dropped.
  list.add(o.program);
  EXPECT_EQ(listed(), (std::vector<PARAM*>{o.program}));
  EXPECT_TRUE(list.contains(o.program));
}

TEST_F(SampleSetupTest, NamesOfTheSetupAreInUse) {
  // Names are compared without regard to case, so "drilling" clashes with DRILLING.
  EXPECT_TRUE(CAM_name_exists(CAM_CLASS_MILL_OPER, "drilling"));
  EXPECT_TRUE(CAM_name_exists(CAM_CLASS_NCTASK, "Mill_D12"));
  EXPECT_FALSE(CAM_name_exists(CAM_CLASS_MILL_OPER, "DRILLING_2"));
  // Names are looked up in the current setup only; without one, even a name that was in use a
  // moment ago is free.
  SETUP_set_current_setup(nullptr);
  EXPECT_FALSE(CAM_name_exists(CAM_CLASS_MILL_OPER, "DRILLING"));
}

TEST_F(SampleSetupTest, RenamingThroughTheTagNamesObjectsAndComponents) {
  auto* iqy = dynamic_cast<ZQS::JAM::IQYObject*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("IQYObject"));
  ASSERT_NE(iqy, nullptr);
  ZQS::Cam::KinematicModel* machine = SETUP_ask_initial_kinematics(&setup);
  ASSERT_NE(machine, nullptr);
  ZQS::Cam::KinematicComponent* mount = machine->find_component(o.mill_d12);
  ASSERT_NE(mount, nullptr);
  // Set before both renamings so that undoing to it takes them back.
  const UNDO_mark_t mark = UNDO_set_mark("Rename");
  iqy->SetName(o.mill_d12->GetTag(), "MILL_D12_LONG");
  // The tool and the component that mounts it have separate tags and names, so renaming one does
  // not rename the other. This call comes last, which is why the journal ends with the component's
  // tag.
  iqy->SetName(mount->GetTag(), "MILL_D12_LONG");
  EXPECT_EQ(o.mill_d12->name(), "MILL_D12_LONG");
  EXPECT_EQ(mount->name(), "MILL_D12_LONG");
  EXPECT_EQ(host::journal().back(), "IQYObject.SetName(" + std::to_string(mount->GetTag()) + ", \"MILL_D12_LONG\")");
  // The mark is still needed for the undo and can be deleted only afterwards.
  UNDO_undo_to_mark(mark);
  UNDO_delete_mark(mark);
  EXPECT_EQ(o.mill_d12->name(), "MILL_D12");
}

TEST_F(SampleSetupTest, TheMachineHasAKinematicsTreeOfThreeComponents) {
  ZQS::Cam::KinematicModel* machine = SETUP_ask_initial_kinematics(&setup);
  ASSERT_NE(machine, nullptr);
  ASSERT_EQ(machine->components().size(), 3u);
  ZQS::Cam::KinematicComponent* base = machine->components()[0];
  // The first component is the root, without a parent. From there the tree is a single chain:
  // base, spindle, then the mount of MILL_D12.
  EXPECT_EQ(base->parent(), nullptr);
  ASSERT_EQ(machine->children(base).size(), 1u);
  ZQS::Cam::KinematicComponent* spindle = machine->children(base)[0];
  EXPECT_EQ(spindle->name(), "SPINDLE");
  ASSERT_EQ(machine->children(spindle).size(), 1u);
  EXPECT_EQ(machine->children(spindle)[0], machine->find_component(o.mill_d12));
  // DRILL_D6 is in the setup but not mounted on the machine, so there is no component for it. A
  // null object is answered in the same way.
  EXPECT_EQ(machine->find_component(o.drill_d6), nullptr);
  EXPECT_EQ(machine->find_component(nullptr), nullptr);
  machine->select_component(spindle, true);
  machine->select_component(machine->find_component(o.mill_d12), true);
  EXPECT_EQ(machine->selected_components().size(), 2u);
  machine->clear_selection();
  EXPECT_TRUE(machine->selected_components().empty());
  machine->update_item(spindle);
  EXPECT_EQ(machine->item_updates(), 1);
  // Having a kinematics model is not enough: the answer turns true only once the model is set for
  // simulation, and a null setup has no machine.
  EXPECT_FALSE(NCMCT_has_machine_for_isv(&setup));
  machine->set_for_simulation(true);
  EXPECT_TRUE(NCMCT_has_machine_for_isv(&setup));
  EXPECT_FALSE(NCMCT_has_machine_for_isv(nullptr));
}

TEST_F(SampleSetupTest, TheSessionPutsThePreviousSetupBack) {
  SETUP* outer = &setup;
  {
    // The inner session lives for this block alone. Its end makes the outer setup current again,
    // so sessions must be nested and closed in reverse order.
    SampleSession inner;
    EXPECT_EQ(SETUP_ask_current_setup(), &inner.setup());
  }
  EXPECT_EQ(SETUP_ask_current_setup(), outer);
}

class SizedSetupTest : public host::testing::HostTest {};

TEST_F(SizedSetupTest, TheGeneratorSpreadsOperationsOverGroups) {
  struct Row {
    host::testing::SizedSetupShape shape;
    std::size_t programs;
    std::size_t last_program_members;
  };
  // The first two numbers of a shape set the programs: 250 operations at 100 to a program give 3
  // programs, the last with 250 - 200 = 50. No operations give no programs at all.
  const Row rows[] = {
      {{1000, 100, 10, 3, 4}, 10, 100},
      {{250, 100, 4, 2, 2}, 3, 50},
      {{5000, 5000, 10, 3, 4}, 1, 5000},
      {{0, 100, 1, 1, 1}, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shape.operations);
    SETUP setup;
    // A new setup may already hold objects of its own, so the counts below are taken relative to
    // this one.
    const std::size_t empty = setup.object_count();
    const host::testing::SizedSetup s = host::testing::build_sized_setup(setup, row.shape);
    const auto& shape = row.shape;
    EXPECT_EQ(s.operations.size(), static_cast<std::size_t>(shape.operations));
    EXPECT_EQ(s.programs.size(), row.programs);
    EXPECT_EQ(s.tools.size(), static_cast<std::size_t>(shape.tools));
    // For the second row this is 3 programs, 4 + 2 + 2 other groups and 1 more, 12 in all; with
    // its 250 operations the setup grows by 262 objects.
    const std::size_t groups =
        row.programs + static_cast<std::size_t>(shape.tools + shape.methods + shape.geometry_groups) + 1;
    EXPECT_EQ(setup.object_count(), empty + groups + s.operations.size());
    // The shape without operations has no last program, and back() on an empty vector is
    // undefined.
    if (!s.programs.empty()) { EXPECT_EQ(CAM_ask_members(s.programs.back()).size(), row.last_program_members); }
    // The sum over the tools equals the number of operations only if none is left without a tool
    // or counted under two.
    std::size_t under_tools = 0;
    for (PARAM* tool : s.tools) under_tools += CAM_ask_members(tool).size();
    EXPECT_EQ(under_tools, s.operations.size());
    std::size_t without_path = 0;
    for (PARAM* operation : s.operations) without_path += OPR_has_path(operation) ? 0 : 1;
    // One operation in four has no path, rounded down: 250 / 4 gives 62.
    EXPECT_EQ(without_path, s.operations.size() / 4);
  }
}

TEST_F(SizedSetupTest, ABadShapeIsRefusedBeforeAnythingIsMade) {
  SETUP setup;
  // Compared again after the three refusals, to show that the shape is checked before the first
  // object is added and no half-built setup is left behind.
  const std::size_t empty = setup.object_count();
  EXPECT_THROW(host::testing::build_sized_setup(setup, {10, 0, 1, 1, 1}), std::invalid_argument);
  EXPECT_THROW(host::testing::build_sized_setup(setup, {-1, 10, 1, 1, 1}), std::invalid_argument);
  EXPECT_THROW(host::testing::build_sized_setup(setup, {10, 10, 0, 1, 1}), std::invalid_argument);
  EXPECT_EQ(setup.object_count(), empty);
}

// DRILLING machines the four holes of TOP: one hole feature per hole face, in order.
TEST_F(SampleSetupTest, DrillingHasTheHolesOfTopAsFeatures) {
  const ZQS::FBM_geom_data* data = FBM_ask_geom_data(o.drilling);
  ASSERT_NE(data, nullptr);
  const std::vector<unsigned int> features = data->ask_features(o.drilling);
  ASSERT_EQ(features.size(), 4u);
  for (std::size_t k = 0; k < features.size(); ++k) {
    EXPECT_EQ(MFM_ask_feature_type(features[k]), "HOLE");
    // Each feature holds exactly one face, and feature k holds hole k, so a change in the order of
    // the features fails here even when the set is right.
    EXPECT_EQ(data->ask_members(o.drilling, features[k]), (std::vector<tag_t>{sample.part().holes[k]}));
  }
  // An operation that does not machine features has no such data, so callers must expect null.
  EXPECT_EQ(FBM_ask_geom_data(o.cavity_mill), nullptr);
}

}  // namespace
