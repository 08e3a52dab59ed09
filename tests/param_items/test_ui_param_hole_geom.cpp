// Feature-based hole making: the representative features and what they are
// mapped to, the Hole Geometry row and its sub-dialogs under an undo mark,
// and the hole items those sub-dialogs show.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/geom/xform.hpp"
#include "host/toolkit/selection_menus.hpp"
#include "host/toolkit/dialog.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_hole_geom_dialog.hpp"
#include "param_items/ui_param_hole_map.hpp"

// Named, not anonymous: the test sources of an area are built as one unit.
namespace hole_geom_tests {

using param_item_test::run_items;
using param_item_test::running_handle;
using param_item_test::running_item;
using ZQS::FBM_geom_data;
using ZQS::PARAM;

// Plain numbers used as object tags. No test here creates an object behind them, so they serve
// where a mapping is only stored, displayed or compared. Tests that read coordinates or directions
// need real objects from host::geom instead.
constexpr tag_t kTopPoint = 7001;
constexpr tag_t kDepthPoint = 7002;

// Base for the tests of this area. A test queues the user's steps on ui first (set, press, run,
// ok, cancel), then run_items opens the dialog and plays them. Results are read afterwards from
// the PARAM object, from the feature data, or from the dialog records ui keeps. Google Test builds
// a new fixture for each test, so features and mappings do not carry over.
class HoleGeomTest : public host::testing::HostTest {
 protected:
  // Three hole features; the second does not stand for the hole set.
  FBM_geom_data* with_features(PARAM& object) {
    // Creates the feature data on the object itself, so the functions under test find it through
    // the PARAM alone. The false in the second add_feature takes that feature out of the
    // representative ones, which leaves first and third, in that order.
    FBM_geom_data* data = FBM_create_geom_data(&object);
    data->add_feature(first, {101});
    data->add_feature(second, {201}, false);
    data->add_feature(third, {301});
    return data;
  }
  // The latest dialog of that title.
  const host::DialogRecord* dialog_titled(const std::string& title) const {
    // Searches from the newest record backwards, because a test that loops over cases opens a
    // dialog with the same title more than once. The result is null when no dialog had that title,
    // so callers assert on it before use.
    const auto& dialogs = ui.dialogs();
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
      if (it->title == title) return &*it;
    return nullptr;
  }
  static const host::EntrySnapshot* row_of(const host::DialogRecord& dialog) {
    for (const auto& e : dialog.at_show)
      if (e.kind == MT_KIND_BUTTON_BOX) return &e;
    return nullptr;
  }
  static bool mark_named(const std::string& name) {
    // The name has to match in full. The mark exists only while a sub-dialog is open, so a test
    // asks once from a run step and once after run_items has returned.
    const auto marks = host::undo_marks();
    return std::any_of(marks.begin(), marks.end(), [&](const host::UndoMark& m) { return m.name == name; });
  }

  // The class id matters: CAM_CLASS_HMOP is the one for which the depth dialog offers the model
  // depth. The initialisers below run in declaration order during construction, after the HostTest
  // base part has been built.
  PARAM hole_making{"HOLE_MAKING", CAM_CLASS_HMOP};
  unsigned int first = MFM_create_feature("HOLE", "HOLE_1");
  unsigned int second = MFM_create_feature("HOLE", "HOLE_2");
  unsigned int third = MFM_create_feature("HOLE", "HOLE_3");
};

// ---- representative features and map indexes -----------------------------------------

TEST_F(HoleGeomTest, RepresentativeFeaturesAreCountedAndCopiedForTheCaller) {
  // Both outputs start with values the call must replace: a count of -1 and a pointer that is not
  // null. With no feature data, a function that returned early without writing them would fail the
  // two checks.
  int count = -1;
  unsigned int* tags = reinterpret_cast<unsigned int*>(&count);
  UI_PARAM_ask_representative_features(&hole_making, &count, &tags);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(tags, nullptr);

  // Three features are added but two are expected, because the second was added as not
  // representative. The pointer now starts as null, so a non-null result must come from the call.
  with_features(hole_making);
  UI_PARAM_ask_representative_features(&hole_making, &count, &tags);
  ASSERT_EQ(count, 2);
  ASSERT_NE(tags, nullptr);
  // The vector comparison checks the order as well: representative features come back in the order
  // they were added.
  EXPECT_EQ(std::vector<unsigned int>(tags, tags + count), (std::vector<unsigned int>{first, third}));
  // The array belongs to the caller and is released with std::free, not delete[]. The function
  // therefore has to allocate it with malloc or a relative of it.
  std::free(tags);
  // The count alone.
  count = -1;
  // A null third argument is allowed and means that no array is wanted, so there is nothing to
  // free here.
  UI_PARAM_ask_representative_features(&hole_making, &count, nullptr);
  EXPECT_EQ(count, 2);
}

TEST_F(HoleGeomTest, AspectsMapToTheirIndexAndAnythingElseToNone) {
  // The valid aspects are 0 to 2. The values just outside on both sides, 3 and -1, must give the
  // none index instead of being cast straight to the enumeration.
  const std::pair<int, PARAM_map_index_e> cases[] = {{0, PARAM_MAP_INDEX_TOP},
                                                    {1, PARAM_MAP_INDEX_AXIS},
                                                    {2, PARAM_MAP_INDEX_DEPTH},
                                                    {3, PARAM_MAP_INDEX_NONE},
                                                    {-1, PARAM_MAP_INDEX_NONE}};
  for (const auto& [aspect, index] : cases) EXPECT_EQ(UI_PARAM_ask_param_map_index(aspect), index) << aspect;
  // Pins the number itself. It does not follow on from the three aspects, so renumbering the
  // enumeration would go unnoticed by the loop above but fails here.
  EXPECT_EQ(PARAM_MAP_INDEX_NONE, 7);
}

TEST_F(HoleGeomTest, MappedObjectsOfRepresentativeFeaturesAreShownAndTheFeaturesHighlighted) {
  FBM_geom_data* data = with_features(hole_making);
  // The three mappings differ in one respect each: a representative top, a top of the feature that
  // is not representative, and a representative feature mapped under another aspect. Only the
  // first may appear when the top index is displayed.
  data->map_object(&hole_making, first, FBM_geom_data::kTop, kTopPoint);
  data->map_object(&hole_making, second, FBM_geom_data::kTop, 7009);  // not representative
  data->map_object(&hole_making, third, FBM_geom_data::kDepth, kDepthPoint);
  UI_PARAM_display_map_objects(&hole_making, PARAM_MAP_INDEX_TOP);
  EXPECT_EQ(host::geom::so_temp_displayed(), (std::vector<tag_t>{kTopPoint}));
  // No feature has an axis mapped, so this call adds nothing. The expected list is still the one
  // from the call before, which shows that displaying an index neither clears earlier temporary
  // display nor adds a null tag.
  UI_PARAM_display_map_objects(&hole_making, PARAM_MAP_INDEX_AXIS);
  EXPECT_EQ(host::geom::so_temp_displayed(), (std::vector<tag_t>{kTopPoint}));

  // Everything but param stays zero, so highlighting has to find the features through the
  // parameter object and may not depend on a running dialog.
  UI_PARAM_s dialog{};
  dialog.param = &hole_making;
  UI_PARAM_highlight_rep_features(&dialog, true);
  EXPECT_TRUE(host::geom::is_highlighted(first));
  EXPECT_FALSE(host::geom::is_highlighted(second));
  EXPECT_TRUE(host::geom::is_highlighted(third));
  // The same function with false takes the highlight away again. Both representative features are
  // checked, so clearing only one of them would fail.
  UI_PARAM_highlight_rep_features(&dialog, false);
  EXPECT_FALSE(host::geom::is_highlighted(first));
  EXPECT_FALSE(host::geom::is_highlighted(third));
}

// ---- Hole Geometry ---------------------------------------------------------------------

TEST_F(HoleGeomTest, TheButtonRowFollowsWhatTheFeaturesHold) {
  // The greyed numbers are button positions in the row: 0 is Edit, 1 is Select or Reselect, 2 is
  // Display.
  struct Case {
    const char* what;
    bool features;
    bool mapped;
    std::vector<std::string> buttons;
    std::vector<int> greyed;
  };
  // Without feature data no button can act. With features but no mapping only Select is left,
  // since there is nothing yet to edit or display. Once a top is mapped all three work and the
  // middle button reads Reselect.
  const Case cases[] = {{"no feature geometry", false, false, {"Edit", "Select", "Display"}, {0, 1, 2}},
                        {"nothing mapped", true, false, {"Edit", "Select", "Display"}, {0, 2}},
                        {"a top mapped", true, true, {"Edit", "Reselect", "Display"}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each case, because feature data and mappings stay with the object and would
    // decide the next row.
    PARAM object{"HOLE", CAM_CLASS_HMOP};
    if (c.features) {
      FBM_geom_data* data = FBM_create_geom_data(&object);
      // The feature has no members at all. The state of the row must come from whether features
      // exist and are mapped, not from what they contain.
      data->add_feature(MFM_create_feature("HOLE", "H"), {});
      if (c.mapped) data->map_object(&object, data->ask_features(&object)[0], FBM_geom_data::kTop, kTopPoint);
    }
    std::vector<std::string> shown;
    std::vector<int> greyed;
    // The row can only be read while the dialog is open, so the callback copies texts and
    // sensitivity into locals for the checks that follow. The item's own data supplies the row
    // index, which saves the test from assuming a position.
    ui.run("read the row", [&] {
      const int row = static_cast<UI_PARAM_ci_hole_geometry_s*>(running_item(4158)->data)->row_index;
      shown = MT_ask_option_menu_options(running_handle(), row);
      for (int k = 0; k < 3; ++k)
        if (!MT_ask_option_sensitivity(running_handle(), row, k)) greyed.push_back(k);
    });
    ui.ok();
    // ui keeps the records of the earlier cases too, so the check compares with the count before
    // this run. Exactly one more means that reading the row opened no sub-dialog.
    const std::size_t before = ui.dialogs().size();
    ASSERT_EQ(run_items(&object, {{4158, "Hole Geometry"}}), MT_ANSWER_OK);
    EXPECT_EQ(shown, c.buttons);
    EXPECT_EQ(greyed, c.greyed);
    EXPECT_EQ(ui.dialogs().size(), before + 1) << "no sub-dialog";
  }
}

TEST_F(HoleGeomTest, ChoosingAnotherAspectRefreshesTheRow) {
  FBM_geom_data* data = with_features(hole_making);
  // Only the top is mapped, so the row opens with Reselect. After the switch to the axis it must
  // read Select with Edit greyed. A row left as it was built would still show Reselect.
  data->map_object(&hole_making, first, FBM_geom_data::kTop, kTopPoint);
  std::vector<std::string> shown;
  // The entry addressed as "kind:12" is the aspect choice. The run step comes after the change, so
  // it reads the refreshed row.
  ui.set("kind:12", "Hole Axis").run("read the row", [&] {
    const int row = static_cast<UI_PARAM_ci_hole_geometry_s*>(running_item(4158)->data)->row_index;
    shown = MT_ask_option_menu_options(running_handle(), row);
    EXPECT_FALSE(MT_ask_option_sensitivity(running_handle(), row, 0));
  });
  ui.ok();
  run_items(&hole_making, {{4158, "Hole Geometry"}});
  EXPECT_EQ(shown, (std::vector<std::string>{"Edit", "Select", "Display"}));
}

TEST_F(HoleGeomTest, DisplayShowsTheMappedObjectsAndLeavesTheDialogOpen) {
  FBM_geom_data* data = with_features(hole_making);
  data->map_object(&hole_making, third, FBM_geom_data::kDepth, kDepthPoint);
  // Pressing Display does not end the dialog, so the ok that follows answers the same one. If a
  // sub-dialog had opened, the count of one dialog below would fail.
  ui.set("kind:12", "Hole Depth").press("Display").ok();
  EXPECT_EQ(run_items(&hole_making, {{4158, "Hole Geometry"}}), MT_ANSWER_OK);
  EXPECT_EQ(host::geom::so_temp_displayed(), (std::vector<tag_t>{kDepthPoint}));
  EXPECT_EQ(ui.dialogs().size(), 1u);
}

// Select resets the aspect's mappings; leaving the sub-dialog by anything
// but OK brings them back, and the mark goes either way.
TEST_F(HoleGeomTest, SelectResetsTheMappingsAndOnlyOkKeepsTheReset) {
  // The field after is the tag expected for the top mapping once both dialogs are closed: the old
  // point if the sub-dialog was cancelled, NULL_TAG if it was accepted.
  struct Case {
    const char* what;
    bool ok;
    tag_t after;
  };
  const Case cases[] = {{"cancelled", false, kTopPoint}, {"accepted", true, NULL_TAG}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARAM object{"HOLE", CAM_CLASS_HMOP};
    FBM_geom_data* data = FBM_create_geom_data(&object);
    const unsigned int feature = MFM_create_feature("HOLE", "H");
    data->add_feature(feature, {});
    data->map_object(&object, feature, FBM_geom_data::kTop, kTopPoint);
    // Both flags start false and are set only inside the callback, so the test also fails if the
    // sub-dialog never opens and the callback does not run.
    bool reset_while_open = false, mark_while_open = false;
    // The button reads Reselect because the top is already mapped. The expect step names the
    // sub-dialog, so the callback looks at the model with that dialog open and not the outer one.
    ui.press("Reselect").expect("Hole Top").run("look at the model", [&] {
      reset_while_open = !data->is_mapped(feature, FBM_geom_data::kTop);
      mark_while_open = mark_named("PARAM Hole Geometry");
    });
    // The first answer goes to the sub-dialog, the ok after it to the Hole Geometry dialog. The
    // outer dialog is accepted in both cases, so only the answer to the sub-dialog can make the
    // difference.
    if (c.ok)
      ui.ok();
    else
      ui.cancel();
    ui.ok();
    run_items(&object, {{4158, "Hole Geometry"}});
    EXPECT_TRUE(reset_while_open);
    EXPECT_TRUE(mark_while_open);
    // Cancelled, the mapping is back at 7001. Accepted without a new pick, the reset stays and the
    // feature has no top at all.
    EXPECT_EQ(data->ask_mapped_object(&object, feature, FBM_geom_data::kTop), c.after);
    EXPECT_FALSE(mark_named("PARAM Hole Geometry"));
  }
}

TEST_F(HoleGeomTest, UseModelDepthIsOfferedToHoleMakingOperationsOnly) {
  struct Case {
    const char* what;
    int class_id;
    bool model_depth;
  };
  const Case cases[] = {{"hole making", CAM_CLASS_HMOP, true}, {"planar milling", CAM_CLASS_PMOP, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cast is needed because brace initialisation does not accept a narrowing from a variable
    // int to the 16-bit class id.
    PARAM object{"OPERATION", static_cast<std::uint16_t>(c.class_id)};
    FBM_geom_data* data = FBM_create_geom_data(&object);
    const unsigned int feature = MFM_create_feature("HOLE", "H");
    data->add_feature(feature, {});
    // Edit is greyed until the aspect has a mapping, so the depth has to be mapped before the
    // script can press the button.
    data->map_object(&object, feature, FBM_geom_data::kDepth, kDepthPoint);
    // Cancel closes the depth dialog and ok the outer one. What the depth dialog offered is read
    // afterwards from its record.
    ui.set("kind:12", "Hole Depth").press("Edit").expect("Hole Depth").cancel().ok();
    run_items(&object, {{4158, "Hole Geometry"}});
    const host::DialogRecord* depth = dialog_titled("Hole Depth");
    ASSERT_NE(depth, nullptr);
    // shown gives null for a label the dialog did not have, so the comparison covers both cases.
    // The type and depth entries below must be present whatever the class.
    EXPECT_EQ(depth->shown("Use Model Depth") != nullptr, c.model_depth);
    EXPECT_NE(depth->shown("Hole Depth Type"), nullptr);
    EXPECT_NE(depth->shown("Depth"), nullptr);
  }
}

TEST_F(HoleGeomTest, AChangeInTheSubDialogIsUndoneUnlessItEndsWithOk) {
  // Start value for both rounds. Cancel has to run first: it must leave 0 behind, and the OK round
  // then writes 1. In the other order the 1 would already be stored when Cancel is tried.
  hole_making.set_int(5217, 0);
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    // This test calls the sub-dialog function directly with its own item list, so no Hole Geometry
    // dialog stands around it and a single ok or cancel ends the script.
    CAM_item_id_s items[1];
    UI_CSTD_set_item_id(&items[0], 4164, "Hole Axis Type");
    ui.set("Hole Axis Type", "Rule");
    if (ok)
      ui.ok();
    else
      ui.cancel();
    // The smallest caller that works here: the descriptor table, from which item ids can be looked
    // up, and the object to edit. All other fields are zero.
    UI_PARAM_s caller{};
    caller.head.descriptor = UI_PARAM_ask_descriptor()->entries;
    caller.param = &hole_making;
    const int answer = UI_PARAM_hole_geom_dialog(items, 1, &caller, nullptr, "Hole Axis");
    EXPECT_EQ(answer, ok ? MT_ANSWER_OK : MT_ANSWER_CANCEL);
    // Rule is stored as 1. After Cancel the undo has brought back 0, even though the user had
    // changed the entry.
    EXPECT_EQ(hole_making.ask_int(5217), ok ? 1 : 0);
    EXPECT_EQ(ui.dialogs().back().title, "Hole Axis");
  }
}

// ---- hole items --------------------------------------------------------------------------

TEST_F(HoleGeomTest, HoleValuesAreReadAndWritten) {
  // Gives the diameter a stored value, so the test sees both directions: 10 must be shown when the
  // dialog opens and 12 must be stored after OK.
  hole_making.set_length(5214, 10.0);
  // Entries are addressed by the label on the dialog, which may differ from the item name: the
  // item listed below as Max Depth has the label Depth.
  ui.set("Hole Diameter", "12").set("Predrill Hole Diameter", "6").set("Depth", "30")
      .set("Hole Axis Type", "Rule if no vector").set("Hole Depth Type", "Depth/Rule").ok();
  run_items(&hole_making, {{4159, "Hole Diameter"},
                           {4160, "Predrill Hole Diameter"},
                           {4168, "Max Depth"},
                           {4164, "Hole Axis Type"},
                           {4165, "Hole Depth Type"}});
  // Only the first two characters are compared, so the number of decimals in the shown text does
  // not matter.
  EXPECT_EQ(ui.dialogs().back().shown("Hole Diameter")->value.substr(0, 2), "10");
  EXPECT_DOUBLE_EQ(hole_making.ask_length(5214), 12.0);
  EXPECT_DOUBLE_EQ(hole_making.ask_length(5215), 6.0);
  EXPECT_DOUBLE_EQ(hole_making.ask_length(5211), 30.0);
  // The choices are stored as numbers. Together with the test before, Rule is 1 and Rule if no
  // vector is 2 for the axis type.
  EXPECT_EQ(hole_making.ask_int(5217), 2);
  EXPECT_EQ(hole_making.ask_int(5218), 1);
}

TEST_F(HoleGeomTest, TheHoleAxisIsShownInThreeFieldsAndWrittenBackOnOk) {
  hole_making.set_point(5206, {0.0, 0.0, 1.0});
  ui.set("I", "1").set("K", "0").cancel();
  run_items(&hole_making, {{4167, "Hole Axis"}});
  EXPECT_EQ(hole_making.ask_point(5206), (ZQS::Point3{0.0, 0.0, 1.0}));
  // Read from the record taken when the dialog opened, so it shows the stored 1 and not the 0 the
  // script typed later.
  EXPECT_EQ(ui.dialogs().back().shown("K")->value.substr(0, 1), "1");
  ui.set("I", "1").set("K", "0").ok();
  run_items(&hole_making, {{4167, "Hole Axis"}});
  EXPECT_EQ(hole_making.ask_point(5206), (ZQS::Point3{1.0, 0.0, 0.0}));
}

TEST_F(HoleGeomTest, UseModelDepthWritesItsRuleAndOffsets) {
  // One item with three values. The offsets differ on purpose: 2.5 must land in 852 and 1.5 in
  // 851, so swapping the two would be caught.
  ui.set("Use Model Depth", "Rule").set("Blind Offset", "2.5").set("Thru Offset", "1.5").ok();
  run_items(&hole_making, {{4166, "Use Model Depth"}});
  EXPECT_EQ(hole_making.ask_int(5219), 1);
  EXPECT_DOUBLE_EQ(hole_making.ask_length(852), 2.5);
  EXPECT_DOUBLE_EQ(hole_making.ask_length(851), 1.5);
}

TEST_F(HoleGeomTest, UseUserDefinedToolPathIsOneValueForEveryDialog) {
  // Collects the item's data pointer from two dialogs on different objects. The pointers must be
  // equal, which means the value is shared storage and not allocated for each dialog.
  void* seen[2] = {};
  PARAM other{"OTHER", CAM_CLASS_HMOP};
  ui.run("first", [&] { seen[0] = running_item(4202)->data; }).set("Use User Defined Tool Path", "on").ok();
  run_items(&hole_making, {{4202, "Use User Defined Tool Path"}});
  // The second dialog is accepted without touching the toggle. As its object must stay false, the
  // shared value has to be loaded anew when a dialog opens; otherwise the "on" of the first dialog
  // would be written to the second object.
  ui.run("second", [&] { seen[1] = running_item(4202)->data; }).ok();
  run_items(&other, {{4202, "Use User Defined Tool Path"}});
  EXPECT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_TRUE(hole_making.ask_logical(5228));
  EXPECT_FALSE(other.ask_logical(5228));
}

// ---- mapping items -----------------------------------------------------------------------

class HoleMapTest : public HoleGeomTest {
 protected:
  using Vec3 = host::geom::Vec3;
  // Features A, B, C over points PA, PB, PC (and, for A, the line LA).
  FBM_geom_data* with_part_features(PARAM& object, int count = 3) {
    // Builds features with real geometry that the script can pick by name. The points lie 10 apart
    // on X: PA at 0, PB at 10, PC at 20. The count may be at most 3, the length of the feature
    // array.
    FBM_geom_data* data = FBM_create_geom_data(&object);
    const unsigned int features[] = {first, second, third};
    for (int k = 0; k < count; ++k) {
      const std::string name = std::string(1, static_cast<char>('A' + k));
      std::vector<tag_t> members = {host::geom::create_point({10.0 * k, 0, 0}, "P" + name)};
      // Only feature A gets a second member, so a test can replace one pick by another within the
      // same feature.
      if (k == 0) {
        members.push_back(host::geom::create_line({0, 0, 5}, {0, 0, 9}, "LA"));
      }
      data->add_feature(features[k], members);
    }
    return data;
  }
  using Xyz = std::array<double, 3>;
  // Returns the vector by value as an array, so tests can compare it exactly with EXPECT_EQ. The
  // contents are whatever the call fills in.
  static Xyz vector_of(tag_t direction) {
    Xyz v;
    DIRR_ask_direction(direction, v.data());
    return v;
  }
  static Xyz point_of(tag_t point) {
    Xyz p;
    ES_ask_coordinates_of_point(point, p.data());
    return p;
  }
  // Reads the state at opening or at closing, which lets one run show how an entry changed.
  // EXPECT_NE does not leave the function, so the return line checks for null again.
  static bool sensitive(const host::DialogRecord& d, const char* label, bool at_close) {
    const host::EntrySnapshot* e = at_close ? d.closed(label) : d.shown(label);
    EXPECT_NE(e, nullptr) << label;
    return e && e->sensitive;
  }
  // The button row that holds only the button.
  static bool box_sensitive(const host::DialogRecord& d, const std::string& button, bool at_close) {
    // A button row is found by its contents, since it has to hold just this one button. A row with
    // further buttons does not match, and a missing row is reported as a failure.
    for (const auto& e : at_close ? d.at_close : d.at_show)
      if (e.kind == MT_KIND_BUTTON_BOX && e.choices == std::vector<std::string>{button}) return e.sensitive;
    ADD_FAILURE() << "no row " << button;
    return false;
  }
  // The object's MCS: the absolute frame.
  void with_mcs(PARAM& object) {
    // Identity rows and a zero origin, so the Z axis of this MCS is (0, 0, 1) and the expected
    // vectors can be read directly in absolute coordinates.
    const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double origin[3] = {0, 0, 0};
    tag_t csys = NULL_TAG;
    // A failed ASSERT leaves only this helper, not the test that called it. It also requires the
    // helper to return void.
    ASSERT_EQ(ES_create_csys_in_wkpt(origin, MX_create_matrix(rows), &csys), 0);
    object.set_tag(59, csys);
  }
};

TEST_F(HoleMapTest, WithoutFeaturesTheItemsAddNoEntry) {
  // The object has no feature data here. Both mapping items must cope with that and leave the
  // dialog without any input entry.
  ui.ok();
  run_items(&hole_making, {{4151, "Map Hole Top"}, {4150, "Map Hole Axis"}});
  EXPECT_TRUE(param_item_test::inputs(ui.dialogs().back().at_show).empty());
}

TEST_F(HoleMapTest, TheMoveButtonsKeepTheWalkInsideTheFeatures) {
  {
    SCOPED_TRACE("one feature");
    // With a single feature there is no neighbour on either side, so both buttons are grey from
    // the start.
    PARAM object{"ONE", CAM_CLASS_HMOP};
    with_part_features(object, 1);
    ui.ok();
    run_items(&object, {{4151, "Map Hole Top"}});
    EXPECT_FALSE(sensitive(ui.dialogs().back(), "Move Left", false));
    EXPECT_FALSE(sensitive(ui.dialogs().back(), "Move Right", false));
  }
  SCOPED_TRACE("three features");
  with_part_features(hole_making);
  bool first_lit = false, third_lit = false;
  // Two moves lead from the first of three features to the third. The highlight is read while the
  // dialog is open and must have moved along: only the current feature is lit.
  ui.press("Move Right").press("Move Right").run("look at the highlight", [&] {
    first_lit = host::geom::is_highlighted(first);
    third_lit = host::geom::is_highlighted(third);
  });
  ui.ok();
  run_items(&hole_making, {{4151, "Map Hole Top"}});
  const host::DialogRecord& d = ui.dialogs().back();
  // At opening the walk stands on the first feature, so only Move Right works. At closing it
  // stands on the last and the two have changed places.
  EXPECT_FALSE(sensitive(d, "Move Left", false));
  EXPECT_TRUE(sensitive(d, "Move Right", false));
  EXPECT_TRUE(sensitive(d, "Move Left", true));
  EXPECT_FALSE(sensitive(d, "Move Right", true));
  EXPECT_FALSE(first_lit);
  EXPECT_TRUE(third_lit);
}

TEST_F(HoleMapTest, APickStartsAMappingAndAnotherReplacesIt) {
  FBM_geom_data* data = with_part_features(hole_making);
  std::string prompt;
  tag_t first_pick = NULL_TAG;
  bool started = false;
  // Three picks in a row. The state after the first is saved from a callback, because the later
  // ones replace it before run_items returns.
  ui.run("prompt", [&] { prompt = host::selection_prompt(); })
      .pick("PA")
      .run("first pick", [&] {
        first_pick = data->ask_mapped_object(&hole_making, first, FBM_geom_data::kTop);
        started = data->is_mapped(first, FBM_geom_data::kTop);
      })
      .pick("PB")  // of another feature: not taken
      .pick("LA")
      .ok();
  run_items(&hole_making, {{4151, "Map Hole Top"}});
  EXPECT_EQ(prompt, "Select a point from a highlighted feature");
  EXPECT_TRUE(started);
  ASSERT_NE(first_pick, NULL_TAG);
  // The mapped tag is a point at the position of PA, which lies at the origin.
  EXPECT_EQ(point_of(first_pick), (Xyz{0, 0, 0}));
  const tag_t now = data->ask_mapped_object(&hole_making, first, FBM_geom_data::kTop);
  ASSERT_NE(now, first_pick);
  // Picking the line gives its start, (0, 0, 5), and not its end at z = 9. PB, at x = 10, left no
  // trace because the current feature is A.
  EXPECT_EQ(point_of(now), (Xyz{0, 0, 5}));
  // The first point's display went with it.
  const auto shown = host::geom::so_temp_displayed();
  // The replaced point must be gone from the temporary display and the new one present exactly
  // once, so neither leftovers nor doubled display pass.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), first_pick), 0);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), now), 1);
  EXPECT_EQ(host::selection_prompt(), "") << "selection ends with the dialog";
}

TEST_F(HoleMapTest, AChosenMethodBecomesTheBaseModeAndSelectionStaysActive) {
  // base_mode is the number expected in the item's frame. It is not the position in the menu: Face
  // Normal is the third method listed, yet its mode is 5.
  struct Case {
    int id;
    const char* menu;
    std::vector<std::string> methods;
    const char* chosen;
    int base_mode;
    const char* prompt;
  };
  const Case cases[] = {{4151, "Point Method", {"Arc/Ellipse Center", "Control Point", "Existing Point", "End Point"},
                         "End Point", 3, "Select a point from a highlighted feature"},
                        {4150, "Vector Method", {"Inferred Vector", "Along Line", "Face Normal"}, "Face Normal", 5,
                         "Select a vector from a highlighted feature"}};
  with_part_features(hole_making);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    // Starts with a value that no case expects, so a callback that did not run cannot pass for a
    // mode.
    int base_mode = -1;
    std::string prompt;
    ui.set(c.menu, c.chosen).run("read the frame", [&] {
      base_mode = static_cast<UI_PARAM_ci_fbm_map_data_s*>(running_item(c.id)->data)->frame.base_mode;
      prompt = host::selection_prompt();
    });
    ui.ok();
    run_items(&hole_making, {{c.id, "Map"}});
    EXPECT_EQ(ui.dialogs().back().shown(c.menu)->choices, c.methods);
    EXPECT_EQ(base_mode, c.base_mode);
    EXPECT_EQ(prompt, c.prompt);
  }
}

TEST_F(HoleMapTest, RemoveGreysItselfAndReverse) {
  FBM_geom_data* data = with_part_features(hole_making);
  // A real direction is mapped beforehand, because Remove and Reverse Direction can only be used
  // while the current feature has a mapping.
  const tag_t mapped = host::geom::create_direction({}, {0, 0, 1});
  data->map_object(&hole_making, first, FBM_geom_data::kAxis, mapped);
  ui.press("Remove").ok();
  run_items(&hole_making, {{4150, "Map Hole Axis"}});
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_TRUE(box_sensitive(d, "Reverse Direction", false));
  EXPECT_FALSE(box_sensitive(d, "Reverse Direction", true));
  EXPECT_TRUE(box_sensitive(d, "Remove", false));
  EXPECT_FALSE(box_sensitive(d, "Remove", true));
  // Besides greying the buttons, the press must really have taken the mapping away.
  EXPECT_EQ(data->ask_mapped_object(&hole_making, first, FBM_geom_data::kAxis), NULL_TAG);
}

// A picked direction not along the MCS Z axis reverses every member's
// direction of the feature, the new one included; one along it (within the
// number tolerance) is kept as picked.
TEST_F(HoleMapTest, APickedDirectionOffTheMcsZAxisReversesTheFeaturesDirections) {
  struct Case {
    const char* what;
    const char* pick;
    Vec3 vector;
    bool reversed;
    bool mcs = true;
  };
  // Without an MCS there is nothing to align with: the pick stays as it is.
  const Case cases[] = {{"along X", "DX", {1, 0, 0}, true},
                        {"Z within rounding", "DZ", {std::sin(1e-7), 0, std::cos(1e-7)}, false},
                        {"along Z", "DZZ", {0, 0, 1}, false},
                        {"along X without MCS", "DXN", {1, 0, 0}, false, false},
                        {"along -Z without MCS", "DMZN", {0, 0, -1}, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARAM object{"AXIS", CAM_CLASS_HMOP};
    FBM_geom_data* data = FBM_create_geom_data(&object);
    // Leaves the object without an MCS in the last two cases, where even a direction along -Z has
    // to stay as picked.
    if (c.mcs) with_mcs(object);
    const tag_t line = host::geom::create_line({0, 0, 0}, {0, 0, 1});
    const tag_t picked_entity = host::geom::create_direction({}, c.vector, c.pick);
    const tag_t second_member = host::geom::create_point({0, 0, 0});
    // Lies along Y and is mapped to another member of the same feature. It is never picked, so a
    // change in it shows that the reversal reached the other members.
    const tag_t other_direction = host::geom::create_direction({}, {0, 1, 0});
    const unsigned int feature = MFM_create_feature("HOLE", "H");
    data->add_feature(feature, {line, second_member, picked_entity});
    data->set_member_mapping(second_member, FBM_geom_data::kAxis, other_direction);
    // Read before the dialog runs, because reversing changes a direction object in place. Taking
    // the vector from the object also leaves out any rounding made when it was created.
    const Xyz picked_vector = vector_of(picked_entity);
    ui.pick(c.pick).ok();
    run_items(&object, {{4150, "Map Hole Axis"}});
    const tag_t mapped = data->ask_mapped_object(&object, feature, FBM_geom_data::kAxis);
    ASSERT_NE(mapped, NULL_TAG);
    // For the pick along X the sense is -1: the mapped vector becomes (-1, 0, 0) and the other
    // member's (0, -1, 0). With a sense of 1 both stay as created. A zero that turns into -0.0
    // still compares equal.
    const double sense = c.reversed ? -1.0 : 1.0;
    EXPECT_EQ(vector_of(mapped), (Xyz{sense * picked_vector[0], 0, sense * picked_vector[2]}));
    EXPECT_EQ(vector_of(other_direction), (Xyz{0, sense, 0}));
  }
}

}  // namespace hole_geom_tests
