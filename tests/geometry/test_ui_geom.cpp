// The milling geometry dialog: entry points and their item sets, the item
// array of a pass, the value checks, selection into the list and editing
// the list, driven through the scripted toolkit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/ui_geom.hpp"
#include "geometry/ui_geom_internal.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/drive_method.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/gestures.hpp"
#include "host/toolkit/help.hpp"
#include "host_test.hpp"
#include "sample_topology.hpp"

namespace milling_geom_tests {

// Each test gets an empty geometry list and a ten-unit box with faces named BX_TOP, BX_FRONT and
// so on. The list and its data live in the pool, which must be declared before the list because
// the list's initializer uses it.
class MillGeomDialogTest : public host::testing::HostTest {
 protected:
  MillGeomDialogTest()
      : pool(CMEM_private_create_pool("milling geometry test", 0)),
        list(CAMGEOM_create_list_in_pool(pool, pool)),
        box(host::testing::make_sample_box({0, 0, 0}, {10, 10, 10}, "BX")) {}
  // The list was made in the pool and is not deleted separately.
  ~MillGeomDialogTest() override { CMEM_private_delete_pool(pool); }

  // Items added this way carry no custom data, so record() answers null until a dialog stores
  // some.
  void add(const char* name) { CAMGEOM_append_item(list, host::geom::find_by_name(name)); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const RING_node_s* n = list->first; n; n = n->next) {
      const host::geom::Entity* e = host::geom::find(CAMGEOM_ask_item_tag(n));
      // An item whose entity is gone appears as "?" and not as nothing, so the number and order of
      // the items still show.
      out.push_back(e ? e->name : "?");
    }
    return out;
  }
  // One record is kept for every display of a dialog. Pressing Custom Data shows the dialog again,
  // so what it reveals is in the record after it.
  const host::DialogRecord& pass(std::size_t k) const { return ui.dialogs().at(k); }
  // Flattens the log to one "title: line" string per line, so a message with two lines gives two
  // entries.
  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages())
      for (const auto& line : m.lines) out.push_back(m.title + ": " + line);
    return out;
  }
  // Null means that the item has no custom data. Positions count from zero and must lie within the
  // list, because the node is passed on without a check.
  CUTAPP_data_s* record(int position) const {
    RING_node_s* n = list->first;
    for (int k = 0; k < position && n; ++k) n = n->next;
    return CAMGEOM_ask_item_cutapp(n);
  }
  // Topology and vector are made anew on each call, while the list and sc are shared, so a second
  // call in one test carries on with what the first one left in them.
  int part_call(int option, int mode = 0) {
    UI_GEOM_ctp_s topology{0.01, 5};
    ZQS::Math::Vector3 vector{0, 0, 1};
    return UI_GEOM_edit_part(list, &sc, &topology, &vector, nullptr, option, mode);
  }

  CMEM_pool_s* pool;
  RING_header_s* list;
  host::testing::SampleBox box;
  UI_GEOM_sc_data_s sc{1, 0.5, 100, 1, 0.2, 0.3, 0.01, 0.02, 0.05};
};

// ---- entry points -----------------------------------------------------------------------------

TEST(MillGeomEntryPoints, PartOptionChoosesTheMask) {
  EXPECT_EQ(UI_GEOM_part_mask(10), 14480);
  EXPECT_EQ(UI_GEOM_part_mask(100), 14490);
  EXPECT_EQ(UI_GEOM_part_mask(0), 100);
  EXPECT_EQ(UI_GEOM_part_mask(11), 100);
  EXPECT_EQ(UI_GEOM_get_debug_status(), 0);
  UI_GEOM_set_debug_status(5);
  EXPECT_EQ(UI_GEOM_get_debug_status(), 0) << "the debug status is kept but never answered";
}

// No script is queued, so a dialog opened here would have nothing to answer it. The null list must
// be noticed before any display.
TEST_F(MillGeomDialogTest, DriveWithoutAListAnswersOkWithoutADialog) {
  EXPECT_EQ(UI_GEOM_edit_drive(nullptr, 1.0, &sc, nullptr, nullptr), UI_GEOM_ANSWER_OK);
  EXPECT_TRUE(ui.dialogs().empty());
}

// Labels expected to be present and absent once the Custom Data button has been pressed, for one
// part option.
struct PartOptionCase {
  int option;
  std::vector<std::string> shown;
  std::vector<std::string> absent;
};

TEST_F(MillGeomDialogTest, PartOptionsOfferTheirItemsAsCustomData) {
  const PartOptionCase cases[] = {
      {10, {"Topology", "Cut Feed Rate", "Ignore Loops"}, {"Tolerances", "Stock", "Draft Angle", "Scallops"}},
      {100, {"Topology", "Cut Feed Rate", "Ignore Loops", "Tolerances", "Stock"}, {"Draft Angle", "Scallops"}},
      {1, {"Draft Angle", "Scallops", "When Gouging"}, {"Topology", "Tolerances", "Cut Feed Rate"}},
  };
  for (const PartOptionCase& c : cases) {
    SCOPED_TRACE(c.option);
    // The records of earlier cases stay in the log, so each case remembers where its own two
    // displays begin.
    const std::size_t first = ui.dialogs().size();
    ui.press("Custom Data").cancel();
    EXPECT_EQ(part_call(c.option), UI_GEOM_ANSWER_CANCEL);
    const host::DialogRecord& before = pass(first);
    const host::DialogRecord& after = pass(first + 1);
    ASSERT_NE(before.shown("Custom Data"), nullptr);
    EXPECT_EQ(before.shown("Custom Data")->kind, MT_KIND_BUTTON) << "a button until pressed";
    EXPECT_EQ(after.shown("Custom Data")->kind, MT_KIND_LABEL) << "then a label";
    for (const std::string& label : c.shown) EXPECT_NE(after.shown(label), nullptr) << label;
    for (const std::string& label : c.absent) EXPECT_EQ(after.shown(label), nullptr) << label;
    // This matters for option 1, which does offer Scallops after the button. The other two options
    // have no such row at any time.
    EXPECT_EQ(before.shown("Scallops"), nullptr) << "custom data rows wait for the button";
  }
}

// One kind and mode with the entries expected from them. Kinds are given as numbers and cast to
// ui_geom_type at the call.
struct SlotCase {
  const char* name;
  int kind;
  int mode;
  bool check_body;
  bool expand;
  std::vector<std::string> stock;  // the stock group's entries after "Stock"
};

// Which entries a pass holds, by kind and mode (mask 0x8 | 0x1000: stock and the Custom Data button).
TEST_F(MillGeomDialogTest, SlotsFollowKindAndMode) {
  const SlotCase cases[] = {
      {"part mode 0", 0, 0, true, true, {"Initial Stock", "Final Stock", "Added Safe Clearance"}},
      {"part mode 3", 0, 3, true, true, {"Initial Stock", "Final Stock", "Added Safe Clearance"}},
      {"part mode 1", 0, 1, false, true, {"Final Stock"}},
      {"part bodies mode 0", 8, 0, true, false, {"Initial Stock", "Final Stock", "Added Safe Clearance"}},
      {"blank mode 2", 3, 2, false, true, {"Final Stock"}},
      {"drive", 1, 0, false, true, {"Drive Stock", "Added Safe Clearance"}},
      {"check", 2, 0, false, true, {"Check Stock", "Added Safe Clearance"}},
      {"check bodies", 9, 0, false, false, {"Check Stock", "Added Safe Clearance"}},
      {"cut area", 5, 0, false, true, {"Check Stock", "Added Safe Clearance"}},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t first = ui.dialogs().size();
    ui.press("Custom Data").cancel();
    UI_GEOM_cavity_data_s cavity{};
    UI_GEOM_ctp_s topology{};
    ZQS::Math::Vector3 vector{0, 0, 1};
    if (c.mode == 1 || c.mode == 2) {
      UI_GEOM_edit_with_cust_options(list, static_cast<ui_geom_type>(c.kind), &cavity, &topology, c.mode, &vector,
                                     0x8 | 0x1000);
    } else {
      // Sc-layout callers: the part entry point with the stock mask through custom options is not offered,
      // so the cavity layout's mode is replaced by the sc layout's through the same routine.
      UI_GEOM_edit_with_cust_options(list, static_cast<ui_geom_type>(c.kind), &cavity, &topology, c.mode, &vector,
                                     0x8 | 0x1000);
    }
    const host::DialogRecord& shown = pass(first + 1);
    // In these cases Check Body goes with the part kinds 0 and 8 in modes 0 and 3. Expand Item is
    // missing for kinds 8 and 9, whose items are bodies.
    EXPECT_EQ(shown.shown("Check Body") != nullptr, c.check_body);
    EXPECT_EQ(shown.shown("Expand Item") != nullptr, c.expand);
    std::vector<std::string> group;
    bool in_group = false;
    // The stock group has no end mark of its own. It is taken as the run of text entries straight
    // after the entry labelled "Stock", and the first entry of another kind closes it.
    for (const auto& e : shown.at_show) {
      if (e.label == "Stock") {
        in_group = true;
        continue;
      }
      if (in_group && e.kind == MT_KIND_TEXT) {
        group.push_back(e.label);
      } else if (in_group) {
        break;
      }
    }
    // Compares order as well as content, so a group with the right entries in the wrong places
    // fails.
    EXPECT_EQ(group, c.stock);
  }
}

// Custom Data makes two displays, and each must find exactly one help entry. If the first display
// left its entry behind, the second would show two.
TEST_F(MillGeomDialogTest, HelpIsPushedOncePerDisplayAndNoneForTrimAndDriveArea) {
  ui.press("Custom Data").ok();
  part_call(10);
  ASSERT_EQ(ui.dialogs().size(), 2u);
  for (const auto& shown : ui.dialogs()) EXPECT_EQ(shown.help_stack, std::vector<std::string>{"UI_CAM_PART_GEOM"});
  EXPECT_EQ(pass(0).title, "Part Geometry");
  EXPECT_EQ(pass(0).cue, "Select Part Geometry");
  for (ui_geom_type kind : {UI_GEOM_KIND_TRIM, UI_GEOM_KIND_DRIVE_AREA}) {
    ui.cancel();
    UI_GEOM_edit_without_app_data(list, kind);
    EXPECT_TRUE(ui.dialogs().back().help_stack.empty());
  }
  EXPECT_EQ(ui.dialogs().back().title, "Drive Area");
  // Every push must be matched by a pop when the dialog ends, including the runs that push
  // nothing.
  EXPECT_TRUE(host::help_stack().empty());
}

// ---- value checks -----------------------------------------------------------------------------

struct CheckCase {
  const char* toggle;
  const char* field;
  const char* value;
  const char* message;  // "" passes
};

// Editing an item of a part list (final stock 0.2 by default), OK checks the values.
TEST_F(MillGeomDialogTest, ValueChecksShowTheirMessageLine) {
  const CheckCase cases[] = {
      {"Tolerances", "Intol", "abc", "Non-numeric data has been entered for intol"},
      {"Tolerances", "Outtol", "1e", "Non-numeric data has been entered for outtol"},
      {"Stock", "Final Stock", "x", "Non-numeric data has been entered for stock"},
      {"Stock", "Initial Stock", "0.2", ""},  // equal to the final stock: passes
      {"Stock", "Initial Stock", "0.1", "Initial stock must exceed final stock"},
      {"Stock", "Added Safe Clearance", "--1", "Non-numeric data has been entered for stock"},
      {"Offset", "Part Offset", "?", "Offset value invalid"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value);
    CAMGEOM_delete_list(list);  // a fresh item without custom data each time
    add("BX_TOP");
    const std::size_t messages = ui.messages().size();
    ui.press("Custom Data").set(c.toggle, "on").set(c.field, c.value).ok();
    // A passing case must not queue this Cancel, because its dialog has already ended with the OK.
    if (*c.message) ui.cancel();  // the failed check keeps the dialog open
    UI_GEOM_cavity_data_s cavity{};
    UI_GEOM_ctp_s topology{};
    ZQS::Math::Vector3 vector{0, 0, 1};
    // The part options do not offer the Offset group, so this case goes through the custom options
    // with a mask that holds it.
    if (std::string(c.toggle) == "Offset")
      UI_GEOM_edit_with_cust_options(list, UI_GEOM_KIND_PART, &cavity, &topology, 1, &vector, 0x8000 | 0x1000);
    else
      part_call(100);
    if (*c.message) {
      // Exactly one message more than before: a bad value is reported once, and the Cancel that
      // follows does not check the values again.
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().title, "Invalid Parameters");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.message});
      EXPECT_EQ(record(0), nullptr) << "values that fail are not stored";
    } else {
      EXPECT_EQ(ui.messages().size(), messages);
      // The item started without custom data, so a record here shows that the accepted values were
      // stored.
      ASSERT_NE(record(0), nullptr);
    }
  }
}

// The two runs differ in what ends them. The draft warning appears although that run has no OK,
// while the scallop value is checked by the OK, which keeps the dialog open until Cancel.
TEST_F(MillGeomDialogTest, DraftAndScallopChecksReportTheirLines) {
  host::geom::create_line({0, 0, 0}, {5, 0, 0}, "DRAFT_LINE");
  add("DRAFT_LINE");  // a curve: its draft angle can be edited
  ui.set("Draft Angle", "ten").press("Custom Data").cancel();
  part_call(1);
  ui.press("Custom Data").set("Scallops", "on").set("Maximum Height", "high").ok().cancel();
  part_call(1);
  EXPECT_EQ(warnings(), (std::vector<std::string>{"Invalid Parameters: Non-numeric data has been entered for draft",
                                                  "Invalid Parameters: Non-numeric data has been entered for scallop"}));
}

// ---- selection --------------------------------------------------------------------------------

TEST_F(MillGeomDialogTest, PicksAppendAndDeselectRemoves) {
  ui.set("Filter Methods", "Faces").pick("BX_TOP").pick("BX_FRONT").pick("-BX_TOP").ok();
  EXPECT_EQ(part_call(10), UI_GEOM_ANSWER_OK);
  EXPECT_EQ(names(), std::vector<std::string>{"BX_FRONT"});
  ASSERT_NE(record(0), nullptr) << "a new item gets its custom data";
  // The class recorded for a part item. The drive surfaces further down get 30.
  EXPECT_EQ(record(0)->geometry_class, 10);
  EXPECT_EQ(host::status_area_log().back(), "1 objects deselected, 1 objects in the list");
}

// Appending, faces and bodies already in the list are refused; editing, only
// the list's other objects can be picked (to move to them).
TEST_F(MillGeomDialogTest, SelectionFilterRefusesDuplicates) {
  add("BX_TOP");
  const tag_t top = host::geom::find_by_name("BX_TOP");
  const tag_t front = host::geom::find_by_name("BX_FRONT");
  // The filter is called directly on a hand-made dialog state, so its answers do not depend on any
  // script. It returns 1 to let an object be picked and 0 to refuse it.
  UI_GEOM_s geom;
  geom.list = list;
  EXPECT_EQ(UI_GEOM_selection_filter(&geom.selection, top, &geom), 0);
  EXPECT_EQ(UI_GEOM_selection_filter(&geom.selection, front, &geom), 1);
  geom.editing = 1;
  geom.current_tag = top;
  EXPECT_EQ(UI_GEOM_selection_filter(&geom.selection, top, &geom), 0) << "the current item's own object";
  EXPECT_EQ(UI_GEOM_selection_filter(&geom.selection, front, &geom), 0) << "not in the list";
  add("BX_FRONT");
  // The same call answered 0 two lines earlier. Once BX_FRONT is in the list, it becomes an item
  // that editing can move to.
  EXPECT_EQ(UI_GEOM_selection_filter(&geom.selection, front, &geom), 1);
}

// Two Backs undo the two picks inside the same display, which is why just one dialog is recorded.
// The third has no pick left to undo and ends the dialog.
TEST_F(MillGeomDialogTest, BackUndoesTheLastAppendThenEndsTheDialog) {
  ui.set("Filter Methods", "Faces").pick("BX_TOP").pick("BX_BACK").back().back().back();
  EXPECT_EQ(part_call(10), UI_GEOM_ANSWER_BACK);
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(ui.dialogs().size(), 1u) << "Back with picks left keeps the dialog open";
}

TEST_F(MillGeomDialogTest, BackWhileAppendingKeepsWhatWasThereBefore) {
  add("BX_LEFT");
  // A list that already has items opens for editing, so the script switches to Append first. The
  // first Back removes BX_TOP, and the second ends the dialog because BX_LEFT was not picked in
  // this run.
  ui.set("Action Mode", "Append").set("Filter Methods", "Faces").pick("BX_TOP").back().back();
  EXPECT_EQ(part_call(10), UI_GEOM_ANSWER_BACK);
  EXPECT_EQ(names(), std::vector<std::string>{"BX_LEFT"});
}

// Unlike the curve selection, where Cancel takes back what the run added, this dialog leaves its
// picks in the list. A caller that wants the old list has to restore it.
TEST_F(MillGeomDialogTest, CancelKeepsTheAppendedObjects) {
  ui.set("Filter Methods", "Faces").pick("BX_TOP").cancel();
  EXPECT_EQ(part_call(10), UI_GEOM_ANSWER_CANCEL);
  EXPECT_EQ(names(), std::vector<std::string>{"BX_TOP"});
}

// An OK with a name not yet dealt with is used up by the name and refused as an ending. This
// happens twice, once for the face found and once for the unknown name. The OK after clearing the
// field then ends the dialog.
TEST_F(MillGeomDialogTest, NameKeyin) {
  ui.set("Filter Methods", "Faces").set("Name", "BX_RIGHT").ok().set("Name", "NO_SUCH_FACE").ok();
  ui.set("Name", "").ok();
  EXPECT_EQ(part_call(10), UI_GEOM_ANSWER_OK);
  EXPECT_EQ(names(), std::vector<std::string>{"BX_RIGHT"}) << "a new name selects by name, the dialog stays";
  EXPECT_EQ(warnings(), std::vector<std::string>{"Selection by Name: Invalid name entered"});
  EXPECT_EQ(pass(0).refusals, 2);
}

// While editing, the field already shows the current item's name. Typing the same name is no new
// request, so the first OK ends the dialog.
TEST_F(MillGeomDialogTest, TheCurrentNameAccepts) {
  add("BX_TOP");
  ui.set("Name", "BX_TOP").ok();
  EXPECT_EQ(part_call(10), UI_GEOM_ANSWER_OK);
  EXPECT_EQ(pass(0).refusals, 0);
  EXPECT_EQ(pass(0).shown("Name")->value, "BX_TOP");
}

// BX_TOP is the name of an existing face, so the refusal comes from the Features option and not
// from a failed search.
TEST_F(MillGeomDialogTest, FeatureNamesAreNotKeyedIn) {
  ui.set("kind:9#1", "Features").set("Name", "BX_TOP").ok().cancel();
  part_call(10);
  EXPECT_EQ(warnings(), std::vector<std::string>{"Feature Name: Name keyin for features is currently not supported."});
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(pass(0).closed("Name")->value, "") << "appending, the name is cleared";
}

// All six faces pass the filter, but BX_TOP is in the list already. The status therefore tells
// selected objects (6) from appended ones (5), and BX_TOP keeps its first place.
TEST_F(MillGeomDialogTest, SelectAllAppendsWhatTheFilterTakesOnce) {
  add("BX_TOP");
  ui.set("Action Mode", "Append").set("Filter Methods", "Faces").press("Select All").ok();
  EXPECT_EQ(part_call(10), UI_GEOM_ANSWER_OK);
  EXPECT_EQ(names(), (std::vector<std::string>{"BX_TOP", "BX_BOTTOM", "BX_FRONT", "BX_BACK", "BX_LEFT", "BX_RIGHT"}));
  EXPECT_EQ(host::status_area_log().back(), "6 objects selected, 5 objects appended");
}

// Changing the option would mix kinds of objects, so the list must be emptied first, and the user
// is asked before that. The answer decides the list and the option together.
TEST_F(MillGeomDialogTest, ChangingTheSelectionOptionWithItemsAsksFirst) {
  add("BX_TOP");
  ui.set("Action Mode", "Append").set("kind:9#1", "Features").answer("Cancel").ok();
  part_call(10);
  EXPECT_EQ(names(), std::vector<std::string>{"BX_TOP"}) << "Cancel keeps the list";
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Selection Options");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"Features, geometry, and facet types cannot be mixed.",
                                                              "Selected objects will be removed!"}));
  // The option row is found by its kind, and its value is read when the dialog closes, after the
  // refused change has been put back.
  for (const auto& e : pass(0).at_close) {
    if (e.kind == MT_KIND_RADIO) {
      EXPECT_EQ(e.value, "Geometry") << "and the option";
    }
  }
  ui.set("Action Mode", "Append").set("kind:9#1", "Features").answer("OK").ok();
  part_call(10);
  EXPECT_TRUE(names().empty()) << "OK empties the list";
}

// Leaving the edited item tries to store its values. The check fails and nothing is stored, but
// the switch is not held back, unlike an OK, which a failed check refuses.
TEST_F(MillGeomDialogTest, SwitchingToAppendWithInvalidValuesWarnsAndStillSwitches) {
  add("BX_TOP");
  ui.press("Custom Data").set("Tolerances", "on").set("Intol", "bad").set("Action Mode", "Append").cancel();
  part_call(100);
  EXPECT_EQ(warnings(), std::vector<std::string>{"Invalid Parameters: Non-numeric data has been entered for intol"});
  // Pass 1 is the display after Custom Data, the one in which the mode was switched.
  EXPECT_EQ(pass(1).closed("Action Mode")->value, "Append");
  EXPECT_EQ(record(0), nullptr) << "the values that failed are not stored";
}

// Tells which of the two lists holds a face, with the single warning line expected for that state.
struct PreSelectCase {
  bool part;
  bool cut_area;
  const char* line;
};

TEST_F(MillGeomDialogTest, PreSelectWarnsWithoutPartOrCutArea) {
  RING_header_s* part = CAMGEOM_create_list_in_pool(pool, pool);
  RING_header_s* cut_area = CAMGEOM_create_list_in_pool(pool, pool);
  const PreSelectCase cases[] = {
      {false, true, "No Part Geometry selected. \nSelect Part Geometry to Pre-Select Wall Geometry."},
      {false, false, "No Part Geometry or Cut Area selected. \nSelect Part Geometry and Cut Area to Pre-Select Wall Geometry."},
      {true, false, "No Cut Area selected. \nSelect Cut Area to Pre-Select Wall Geometry."},
  };
  for (const PreSelectCase& c : cases) {
    // Both lists are shared by the cases and must be emptied, or a face from an earlier case would
    // satisfy a later one.
    CAMGEOM_delete_list(part);
    CAMGEOM_delete_list(cut_area);
    if (c.part) CAMGEOM_append_item(part, box.faces[2]);
    if (c.cut_area) CAMGEOM_append_item(cut_area, box.faces[0]);
    ui.press("Pre-Select").cancel();
    UI_GEOM_edit_wall_geom(list, part, cut_area, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().title, "Insufficient Geometry for Wall Pre-Selection");
    // The line break is part of the text: the message has one line containing a newline, not two
    // lines.
    EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.line});
  }
  EXPECT_TRUE(names().empty());
}

// The box's side faces touch its bottom (the cut area); its top is not steep.
TEST_F(MillGeomDialogTest, PreSelectAppendsTheSteepPartFacesTouchingTheCutArea) {
  RING_header_s* part = CAMGEOM_create_list_in_pool(pool, pool);
  RING_header_s* cut_area = CAMGEOM_create_list_in_pool(pool, pool);
  for (tag_t face : box.faces) CAMGEOM_append_item(part, face);
  CAMGEOM_append_item(cut_area, box.faces[0]);
  add("BX_FRONT");
  UI_GEOM_ctp_s topology{0.01, 5};
  ui.set("Action Mode", "Append").press("Pre-Select").ok();
  EXPECT_EQ(UI_GEOM_edit_wall_geom(list, part, cut_area, 0, nullptr, &topology, nullptr, nullptr), UI_GEOM_ANSWER_OK);
  EXPECT_EQ(names(), (std::vector<std::string>{"BX_FRONT", "BX_BACK", "BX_LEFT", "BX_RIGHT"}));
  EXPECT_TRUE(ui.messages().empty());
}

// Drive surfaces go row by row into a grid: two in row 1, Select Next Row,
// one of row 2 leaves the grid incomplete, the second starts row 3 by itself.
TEST_F(MillGeomDialogTest, DriveSurfacesFillTheGridRowByRow) {
  ui.ok();  // nothing selected yet
  ui.pick("BX_TOP").pick("BX_FRONT").press("Select Next Row").pick("BX_BACK").ok();
  ui.pick("BX_LEFT").ok();
  UI_GEOM_ctp_s topology{0.01, 5};
  ZQS::Math::Vector3 vector{0, 0, 1};
  EXPECT_EQ(UI_GEOM_edit_drive(list, 1.0, &sc, &topology, &vector), UI_GEOM_ANSWER_OK);
  EXPECT_EQ(warnings(), (std::vector<std::string>{"Invalid Parameters: No surfaces selected",
                                                  "Invalid Parameters: Incomplete surface grid"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"BX_TOP", "BX_FRONT", "BX_BACK", "BX_LEFT"}));
  EXPECT_EQ(host::status_area_log().back(), "Select Surface #1/Row #3");
  EXPECT_EQ(pass(0).refusals, 2);
  ASSERT_NE(record(3), nullptr);
  // Rows and surfaces count from one, so the fourth surface of a grid two wide is row 2, surface
  // 2.
  EXPECT_EQ(record(3)->row, 2) << "each surface keeps its place in the grid";
  EXPECT_EQ(record(3)->surface, 2);
  EXPECT_EQ(record(3)->geometry_class, 30);
}

// Back also moves the prompt back to surface 2 of row 1. The OK is accepted with one surface,
// because no row change has set a width yet and a single row cannot be incomplete.
TEST_F(MillGeomDialogTest, BackWhileSelectingDriveSurfacesTakesTheLastOne) {
  ui.pick("BX_TOP").pick("BX_FRONT").back().ok();
  UI_GEOM_ctp_s topology{0.01, 5};
  EXPECT_EQ(UI_GEOM_edit_drive(list, 1.0, &sc, &topology, nullptr), UI_GEOM_ANSWER_OK);
  EXPECT_EQ(names(), std::vector<std::string>{"BX_TOP"});
  EXPECT_EQ(host::status_area_log().back(), "Select Surface #2/Row #1");
}

TEST_F(MillGeomDialogTest, ADriveObjectMustBeASurface) {
  host::geom::create_line({0, 0, 0}, {5, 0, 0}, "DRIVE_LINE");
  // The Curves filter lets the line be picked, so the refusal comes from the drive dialog's own
  // test of the object and not from the filter.
  ui.set("Filter Methods", "Curves").pick("DRIVE_LINE").cancel();
  EXPECT_EQ(UI_GEOM_edit_drive(list, 1.0, &sc, nullptr, nullptr), UI_GEOM_ANSWER_CANCEL);
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(warnings(), std::vector<std::string>{"Invalid Parameters: Drive object must be a surface."});
}

// The cavity entry point's eight hooks take ids 6, 12, 10, 11, 3, 4, 5 and 8.
template <int Id>
void record_hook(UI_GEOM_s*, void* client) {
  static_cast<std::vector<int>*>(client)->push_back(Id);
}

TEST_F(MillGeomDialogTest, CavityHooksRunByTheirIds) {
  std::vector<int> ran;
  UI_GEOM_cavity_data_s cavity{};
  UI_GEOM_ctp_s topology{};
  ui.set("Filter Methods", "Faces").pick("BX_TOP").set("Action Mode", "Edit").ok();
  EXPECT_EQ(UI_GEOM_edit_cavity(list, UI_GEOM_KIND_PART, &cavity, &topology, nullptr, 0, record_hook<6>,
                                record_hook<12>, record_hook<10>, record_hook<11>, record_hook<3>, record_hook<4>,
                                record_hook<5>, record_hook<8>, &ran),
            UI_GEOM_ANSWER_OK);
  // The order is that of the events in the run and not that of the arguments. The hooks with ids
  // 5, 10, 11 and 12 have no occasion to run in this script.
  EXPECT_EQ(ran, (std::vector<int>{3, 4, 6, 8}));
}

// The body's own item gives way to its faces, so the list ends with six items and no BODY. The
// message asks before this is done, so the script needs an answer for it.
TEST_F(MillGeomDialogTest, ExpandingABodyAddsItsFacesLessOne) {
  host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "BODY");  // its faces: every face of the part
  add("BODY");
  ui.press("Expand Item").answer("OK").ok();
  EXPECT_EQ(part_call(10), UI_GEOM_ANSWER_OK);
  EXPECT_EQ(names(), (std::vector<std::string>{"BX_BOTTOM", "BX_TOP", "BX_FRONT", "BX_BACK", "BX_LEFT", "BX_RIGHT"}));
  EXPECT_EQ(host::status_area_log().back(), "Editing object 1 of 6") << "the next remaining item is current";
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Expand");
}

// The first answer keeps the list and the same display. The second empties the list and shows the
// dialog again, now in Append because nothing is left to edit. That makes two displays in all.
TEST_F(MillGeomDialogTest, ReselectAllEmptiesTheListAfterAsking) {
  add("BX_TOP");
  ui.press("Reselect All").answer("Cancel").press("Reselect All").answer("OK").ok();
  EXPECT_EQ(part_call(10), UI_GEOM_ANSWER_OK);
  EXPECT_TRUE(names().empty());
  ASSERT_EQ(ui.dialogs().size(), 2u);
  EXPECT_EQ(pass(1).shown("Action Mode")->value, "Append");
  EXPECT_EQ(ui.messages().at(0).lines, std::vector<std::string>{"All selected objects will be removed"});
}

// The displays are the dialog, the filter editor, the dialog again and the editor again. Back in
// the editor is not a step back to the dialog: it ends both with the Back answer.
TEST_F(MillGeomDialogTest, MoreOpensTheFilterEditorWhoseBackEndsTheDialog) {
  ui.set("Filter Methods", "More..").expect("Selection Filters").set("Curves and Edges", "on").ok();
  ui.set("Filter Methods", "More..").expect("Selection Filters").back();
  EXPECT_EQ(part_call(10), UI_GEOM_ANSWER_BACK);
  ASSERT_EQ(ui.dialogs().size(), 4u);
  EXPECT_EQ(pass(1).title, "Selection Filters");
  EXPECT_EQ(pass(2).title, "Part Geometry") << "OK there comes back to the dialog";
}

// Both states come from one display, read when it was shown and when it closed, so the choices are
// made insensitive in place without a new display. Choice 0 is Surface Regions, and switching to
// Features also selects it.
TEST_F(MillGeomDialogTest, FilterMethodsFollowTheSelectionOption) {
  ui.set("kind:9#1", "Features").cancel();
  part_call(10);
  const host::DialogRecord& shown = pass(0);
  const auto* before = shown.shown("Filter Methods");
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->insensitive_choices, (std::vector<int>{0})) << "Geometry: Surface Regions cannot be chosen";
  const auto* after = shown.closed("Filter Methods");
  EXPECT_EQ(after->insensitive_choices, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "Features: Surface Regions only";
  EXPECT_EQ(after->value, "Surface Regions");
}

// A part item's time stamp is renewed when its tolerances or stock change by more than 1e-10.
TEST_F(MillGeomDialogTest, TimeStampRenewedOnlyBeyondTheTolerance) {
  add("BX_TOP");
  ui.press("Custom Data").set("Tolerances", "on").set("Intol", "0.01").ok();
  part_call(100);
  const long first = CAMGEOM_ask_list_time_stamp(list);
  EXPECT_NE(first, 0);
  // Custom Data is not pressed again: the item has stored data by now, and its rows can be set
  // straight away.
  ui.set("Intol", "0.01000000000005").ok();
  part_call(100);
  EXPECT_EQ(CAMGEOM_ask_list_time_stamp(list), first);
  EXPECT_DOUBLE_EQ(record(0)->intol, 0.01000000000005) << "the value is stored all the same";
  ui.set("Intol", "0.02").ok();
  part_call(100);
  EXPECT_GT(CAMGEOM_ask_list_time_stamp(list), first);
}

// ---- editing the list -------------------------------------------------------------------------

TEST_F(MillGeomDialogTest, PreviousAndNextWrap) {
  for (const char* name : {"BX_TOP", "BX_FRONT", "BX_BACK"}) add(name);
  ui.press("Previous").press("Next").press("Next").cancel();
  part_call(10);
  const auto& shown = pass(0);
  EXPECT_EQ(shown.shown("Name")->value, "BX_TOP") << "the first item is current when editing starts";
  EXPECT_EQ(shown.closed("Name")->value, "BX_FRONT");
  // Takes the last three status lines, one for each move, and leaves out whatever was shown before
  // them.
  std::vector<std::string> statuses(host::status_area_log().end() - 3, host::status_area_log().end());
  EXPECT_EQ(statuses, (std::vector<std::string>{"Editing object 3 of 3", "Editing object 1 of 3",
                                                 "Editing object 2 of 3"}));
}

// No OK is queued. With nothing left to edit, the dialog ends by itself and still answers OK, so a
// caller must be ready for an empty list.
TEST_F(MillGeomDialogTest, RemovingTheOnlyItemEndsWithOk) {
  add("BX_TOP");
  ui.press("Remove");
  EXPECT_EQ(part_call(10), UI_GEOM_ANSWER_OK);
  EXPECT_TRUE(names().empty());
}

TEST_F(MillGeomDialogTest, FlipThenCancelLeavesTheSide) {
  // Made by hand and not with add(), so that the material side starts at a known 1. The flip stays
  // in the dialog until it is accepted, and Cancel leaves the item's side alone.
  RING_node_s* item = CAMGEOM_create_item(list, host::geom::find_by_name("BX_TOP"));
  CAMGEOM_init_item(item, 0, 0, 1);
  ui.press("Flip Material Side").cancel();
  UI_GEOM_cavity_data_s cavity{};
  UI_GEOM_ctp_s topology{};
  ZQS::Math::Vector3 vector{0, 0, 1};
  EXPECT_EQ(UI_GEOM_edit_with_cust_options(list, UI_GEOM_KIND_PART, &cavity, &topology, 0, &vector, 0x100),
            UI_GEOM_ANSWER_CANCEL);
  EXPECT_EQ(CAMGEOM_ask_item(list->first)->material_side, 1);
}

// The first run only opens and accepts, which must neither create a record nor set the list's time
// stamp. The second changes the stock of the current item, the first one, and must not spread the
// values to BX_FRONT.
TEST_F(MillGeomDialogTest, EditedStockReachesTheItemAndUnchangedOkWritesNothing) {
  add("BX_TOP");
  add("BX_FRONT");
  ui.ok();
  part_call(100);
  EXPECT_EQ(record(0), nullptr) << "an unchanged OK writes nothing";
  EXPECT_EQ(CAMGEOM_ask_list_time_stamp(list), 0);
  ui.press("Custom Data").set("Stock", "on").set("Final Stock", "0.5").set("Initial Stock", "0.5").ok();
  part_call(100);
  ASSERT_NE(record(0), nullptr);
  EXPECT_TRUE(record(0)->stock_on);
  EXPECT_DOUBLE_EQ(record(0)->kind_stock, 0.5);
  EXPECT_DOUBLE_EQ(record(0)->initial_stock, 0.5);
  EXPECT_EQ(record(1), nullptr) << "only the current item takes the values";
  EXPECT_NE(CAMGEOM_ask_list_time_stamp(list), 0) << "a part's stock changed: the list's time stamp is renewed";
}

TEST_F(MillGeomDialogTest, WithoutApplicationDataLeavesNoBlockValues) {
  UI_GEOM_cavity_data_s untouched{};
  // An empty blank list is accepted at once, whereas the drive dialog refuses an OK with no
  // surfaces selected.
  ui.ok();
  EXPECT_EQ(UI_GEOM_edit_without_app_data(list, UI_GEOM_KIND_BLANK), UI_GEOM_ANSWER_OK);
  EXPECT_EQ(pass(0).title, "Blank Geometry");
  EXPECT_EQ(pass(0).shown("XM+"), nullptr) << "no block values without the block bit";
  EXPECT_DOUBLE_EQ(untouched.block_offset, 0.0);
}

// The option is an index from zero into the five choices checked below, so 1 is Features. An OK
// without a change must write the same number back to the caller's data.
TEST_F(MillGeomDialogTest, CustomOptionsWriteTheBlankOptionBack) {
  UI_GEOM_cavity_data_s cavity{};
  cavity.blank_option = 1;
  UI_GEOM_ctp_s topology{};
  ZQS::Math::Vector3 vector{0, 0, 1};
  ui.ok();
  UI_GEOM_edit_with_cust_options(list, UI_GEOM_KIND_BLANK, &cavity, &topology, 2, &vector, 0x10800);
  EXPECT_EQ(cavity.blank_option, 1);
  EXPECT_NE(pass(0).shown("ZM-"), nullptr);
  std::vector<std::string> options;
  for (const auto& e : pass(0).at_show)
    if (e.kind == MT_KIND_RADIO) options = e.choices;
  EXPECT_EQ(options, (std::vector<std::string>{"Geometry", "Features", "Facets", "Auto Block", "Offset from Part"}));
}

// Auto Block and Offset from Part work through the graphics window's
// interactive context while the dialog is up, and it ends with the dialog.
TEST_F(MillGeomDialogTest, BlockAndOffsetOptionsHoldTheInteractiveContextOnlyWhileShown) {
  // Options 3 and 4 are Auto Block and Offset from Part, counted from zero in the list of choices.
  for (int option : {3, 4}) {
    SCOPED_TRACE(option);
    UI_GEOM_cavity_data_s cavity{};
    cavity.blank_option = option;
    UI_GEOM_ctp_s topology{};
    ZQS::Math::Vector3 vector{0, 0, 1};
    bool active_while_shown = false;
    // Looks at the context from inside the dialog, because it is gone once the call returns. The
    // flag starts false, so the test also fails if this step never runs.
    ui.run("look", [&] { active_while_shown = host::active_git_context() != nullptr; });
    ui.ok();
    UI_GEOM_edit_with_cust_options(list, UI_GEOM_KIND_BLANK, &cavity, &topology, 2, &vector, 0x10800);
    EXPECT_TRUE(active_while_shown);
    EXPECT_EQ(host::active_git_context(), nullptr);
  }
}

// A user abort in a pass shows "User Abort" and answers OK; another error ends the dialog and goes on.
TEST_F(MillGeomDialogTest, ErrorsInAPass) {
  // The error is raised from within the running dialog. The abort code is handled there and turned
  // into a message and a normal answer, so nothing is thrown to the caller.
  ui.run("abort", [] { ERROR_raise(956004, __FILE__, __LINE__, "abort"); });
  EXPECT_EQ(part_call(10), UI_GEOM_ANSWER_OK);
  EXPECT_EQ(warnings(), std::vector<std::string>{"User Abort: User Abort"});
  ui.run("fail", [] { ERROR_raise(4711, __FILE__, __LINE__, "failure"); });
  // Caught by hand so that the error's content can be checked. The code 4711 is kept for the
  // caller, while the message "failure" is replaced by the dialog's own.
  try {
    part_call(10);
    // Reached only if nothing was thrown, which would otherwise pass unnoticed.
    ADD_FAILURE() << "the error goes on";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), 4711);
    EXPECT_EQ(error.message(), "UI_GEOM dialog failed");
  }
}

}  // namespace milling_geom_tests
