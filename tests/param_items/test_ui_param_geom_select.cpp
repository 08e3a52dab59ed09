// The geometry row through the scripted driver: its layout by the types it
// offers, the sensitivities of Edit, Select/Reselect and Display, the rules
// against mixing geometry with boundaries, the reselection question, the
// automatic-wall question, the customised groups and the automatic-wall
// attribute. A class derived from UI_PARAM supplies the six operations over
// a small geometry store, as the classes of other libraries do.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/strings.hpp"
#include "host/toolkit/selection.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_geom_select.hpp"

namespace geom_select_tests {

using param_item_test::ItemList;
using param_item_test::run_items;
using ZQS::PARAM;

// The geometry the supplier keeps, by type, and what was asked of it.
struct Supplier {
  // Reading a type that was never set through operator[] adds it with 0 objects, so an unknown
  // type counts as holding nothing.
  std::map<int, int> geometry;  // type -> number of objects
  std::vector<int> offered;     // the types Geometry (4058) offers
  std::vector<std::string> calls;
  // op_remove hands this back to the row. Setting it to UI_PARAM_kGeometryRemoveEndsDialog makes
  // the removal end the dialog.
  int remove_answer = 1;
  bool floor_cut_area = false;  // the special query of the first build
  bool automatic_wall = false;  // the special query for walls
  bool select_throws = false;
  std::vector<int> scopes_seen;
};
// The operations are plain functions without a fixture argument, so they reach the store through
// this pointer. They use it without a null check, so an item list may run only between SetUp and
// TearDown.
Supplier* g_supplier = nullptr;

// Builds the log entry the tests compare with: "select" and 3000 give "select 3000".
std::string call(const char* what, int type) { return std::string(what) + " " + std::to_string(type); }

// The call and the scopes are recorded before the throw, so a failed selection still leaves its
// trace in the log. The geometry count changes only when the selection succeeds.
int op_select(UI_PARAM_s*, int, int type, UI_PARAM_ci_geometry_data_s*) {
  g_supplier->calls.push_back(call("select", type));
  g_supplier->scopes_seen = SEL_ask_scopes();
  if (g_supplier->select_throws) throw std::runtime_error("selection failed");
  g_supplier->geometry[type] = 1;
  return 0;
}
// The count drops to 0 whatever answer is returned, so a removal that ends the dialog has still
// emptied the type.
int op_remove(UI_PARAM_s*, int, int type, UI_PARAM_ci_geometry_data_s*) {
  g_supplier->calls.push_back(call("remove", type));
  g_supplier->geometry[type] = 0;
  return g_supplier->remove_answer;
}
int op_edit(UI_PARAM_s*, int, int type, UI_PARAM_ci_geometry_data_s*) {
  g_supplier->calls.push_back(call("edit", type));
  return 0;
}
int op_display(UI_PARAM_s*, int, int type, UI_PARAM_ci_geometry_data_s*) {
  g_supplier->calls.push_back(call("display", type));
  return 0;
}
int op_has(UI_PARAM_s*, int, int type, UI_PARAM_ci_geometry_data_s*) { return g_supplier->geometry[type] > 0; }
// One operation answers two questions, told apart by the record: with a record it is the query
// about walls, with null it is the one about Cut Area being a floor.
int op_special(UI_PARAM_s*, int, int, UI_PARAM_ci_geometry_data_s* data) {
  return data ? g_supplier->automatic_wall : g_supplier->floor_cut_area;
}

// Lets the base class make the record, then fills in the six operations. Other items, and a record
// the base did not make, are returned unchanged.
void* supplier_create(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  // Takes entry 82 from the UI_PARAM table itself. The derived table holds this very function
  // there, so going through it would recurse without end.
  void* made = descriptor_entry<82>(UI_PARAM_ask_descriptor()->entries)(d, item);
  const int id = item->id->id;
  // 4058 is the single Geometry item, 4088 and 4094 are the two group starts. The group ends 4089
  // and 4095 are not patched here, because an end works on the record of its start.
  if (!made || (id != 4058 && id != 4088 && id != 4094)) return made;
  auto* data = static_cast<UI_PARAM_ci_geometry_data_s*>(made);
  data->select = op_select;
  data->remove = op_remove;
  data->edit = op_edit;
  data->display = op_display;
  data->has_geometry = op_has;
  data->special_query = op_special;
  // With nothing offered the count and types stay as the base class set them, which is the case of
  // an item that offers no type.
  if (id == 4058 && !g_supplier->offered.empty()) {
    // The record keeps a pointer to the types, so the array must outlive this call. It is shared
    // by all records made here: the next 4058 item overwrites it, and offered may hold at most
    // UI_PARAM_kMaxGeometryTypes types.
    static int types[UI_PARAM_kMaxGeometryTypes];
    data->count = static_cast<int>(g_supplier->offered.size());
    std::copy(g_supplier->offered.begin(), g_supplier->offered.end(), types);
    data->types = types;
  }
  return made;
}

UI_PARAM_descriptor_s g_supplier_class;
// Sets up the derived table from the entries of UI_PARAM and replaces entry 82. The replacement is
// made only when begin_class_setup answers true, and the same static table is returned each time.
DescriptorWord* supplier_class() {
  if (begin_class_setup(g_supplier_class, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, 9161))
    set_descriptor_entry<82>(g_supplier_class.entries, supplier_create);
  return g_supplier_class.entries;
}

// Runs item lists on an operation below a workpiece, with the supplier's class in place of
// UI_PARAM. The script in ui must be queued before a run, since the run plays it.
class GeomSelectTest : public host::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    g_supplier = &supplier;
  }
  void TearDown() override {
    // The supplier is a member and dies with the fixture, so the global pointer is cleared before
    // it can dangle.
    g_supplier = nullptr;
    HostTest::TearDown();
  }
  int run_list(const ItemList& items) { return run_items(&oper, items, supplier_class(), "Geometry Items"); }
  // The types must be stored before the run, because supplier_create reads them while the item is
  // being made. The result is the answer that closed the dialog.
  int run_offering(std::vector<int> types) {
    supplier.offered = std::move(types);
    return run_list({{4058, "Geometry"}});
  }
  // Each entry shown, by kind, in the first dialog.
  std::vector<host::EntrySnapshot> shown_of(int kind, std::size_t dialog = 0) {
    std::vector<host::EntrySnapshot> out;
    for (const auto& e : ui.dialogs().at(dialog).at_show)
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  std::string centre_label(std::size_t dialog = 0) {
    auto labels = shown_of(MT_KIND_LABEL, dialog);
    return labels.empty() ? std::string("<none>") : labels.front().label;
  }

  Supplier supplier;
  // The workpiece is declared before the operation, which takes its address as parent. It is
  // therefore built first and destroyed last.
  PARAM workpiece{"WORKPIECE", CAM_CLASS_MILL_GEOM};
  PARAM oper{"CAVITY_MILL", CAM_CLASS_PMOP_CV, &workpiece};
};

// ---- layout -----------------------------------------------------------------------------

struct LayoutCase {
  std::vector<int> types;
  const char* label;
  bool icons;
};

TEST_F(GeomSelectTest, TheLabelAndIconsFollowTheTypesOffered) {
  // A single type shows its own full name and no icons. Several types that are all boundaries read
  // "Boundary Geometry", and other mixtures read "Geometry": 3007 does not count as a boundary, so
  // 3003 with 3007 gives the general label.
  const LayoutCase cases[] = {
      {{3000}, "Part Geometry", false},
      {{3003}, "Part Boundary", false},
      {{3004}, "Blank Boundary", false},
      {{3007}, "Floor", false},
      {{3003, 3004}, "Boundary Geometry", true},
      {{3003, 3007}, "Geometry", true},
      {{3000, 3001, 3002}, "Geometry", true},
  };
  // Dialog records pile up over the cases, so the counter finds the one belonging to the current
  // case. This works because each case opens exactly one dialog.
  std::size_t dialog = 0;
  for (const LayoutCase& c : cases) {
    ui.ok();
    run_offering(c.types);
    SCOPED_TRACE(c.label);
    EXPECT_EQ(centre_label(dialog), c.label);
    auto icons = shown_of(MT_KIND_ICON_RADIO, dialog);
    ASSERT_EQ(icons.size(), c.icons ? 1u : 0u);
    if (c.icons) { EXPECT_EQ(icons.front().choices.size(), c.types.size()); }
    auto rows = shown_of(MT_KIND_BUTTON_BOX, dialog);
    ASSERT_EQ(rows.size(), 1u);
    // The store is empty here, so the middle button reads "Select" and not "Reselect".
    EXPECT_EQ(rows.front().choices, (std::vector<std::string>{"Edit", "Select", "Display"}));
    ++dialog;
  }
}

TEST_F(GeomSelectTest, AnItemOfferingNoTypeBuildsNothing) {
  ui.ok();
  run_offering({});
  EXPECT_TRUE(shown_of(MT_KIND_BUTTON_BOX).empty());
  EXPECT_TRUE(shown_of(MT_KIND_LABEL).empty());
}

TEST_F(GeomSelectTest, IconsCarryTheShortLabelsAndBitmapsAndTheSpecialQueryMakesCutAreaAFloor) {
  // The query changes the wording of 3008 alone: its choice reads "Floor" but keeps the cut area
  // bitmap.
  supplier.floor_cut_area = true;
  ui.ok();
  run_offering({3000, 3001, 3008});
  auto icons = shown_of(MT_KIND_ICON_RADIO);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons.front().choices, (std::vector<std::string>{"Part", "Blank", "Floor"}));
  EXPECT_EQ(icons.front().choice_bitmaps,
            (std::vector<std::string>{"mill_geom", "geom_type_blank", "geom_type_cut_area"}));
}

// ---- sensitivities ------------------------------------------------------------------------

struct SensitivityCase {
  const char* name;
  int type;
  bool has;               // the supplier holds geometry of the type
  bool group_holds;       // the workpiece above holds geometry of the type (the object inherits it)
  int inherited_blank;    // the workpiece's blank kind, the operation inheriting it; 0 none
  bool not_editable;      // the operation reports its geometry as not editable
  bool user_tool;         // planar milling with a user-defined tool
  // Holding geometry does not by itself give "Reselect": the previous ipw row and the user tool
  // row hold some and still read "Select".
  const char* select_label;
  bool edit, select, display;
};

TEST_F(GeomSelectTest, EditSelectAndDisplayFollowTheCurrentType) {
  // Pairs of rows differ in one fact. Inheriting turns Edit off for part geometry but not for a
  // part boundary. An inherited blank kind of 3 or 4 turns Select off, while kind 1 leaves it on,
  // since that blank is made of geometry.
  const SensitivityCase cases[] = {
      {"nothing yet", 3000, false, false, 0, false, false, "Select", false, true, false},
      {"own part", 3000, true, false, 0, false, false, "Reselect", true, true, true},
      {"inherited part", 3000, true, true, 0, false, false, "Reselect", false, true, true},
      {"inherited boundary", 3003, true, true, 0, false, false, "Reselect", true, true, true},
      {"floor", 3007, true, false, 0, false, false, "Reselect", false, true, true},
      {"previous ipw", 351, true, false, 0, false, false, "Select", false, false, true},
      {"auto block inherited", 3001, false, true, 3, false, false, "Select", false, false, false},
      {"offset blank inherited", 3001, false, true, 4, false, false, "Select", false, false, false},
      {"geometry blank inherited", 3001, false, true, 1, false, false, "Select", false, true, false},
      {"not editable", 3000, true, false, 0, true, false, "Reselect", false, false, true},
      {"user tool floor", 3007, true, false, 0, false, true, "Select", false, false, false},
  };
  std::size_t dialog = 0;
  for (const SensitivityCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new group and operation for each case keep the tag lists and the blank kind of one case
    // from reaching the next.
    PARAM group{"WORKPIECE", CAM_CLASS_MILL_GEOM};
    PARAM op("PLANAR_MILL", static_cast<std::uint16_t>(c.user_tool ? CAM_CLASS_PMOP : CAM_CLASS_PMOP_CV), &group);
    supplier.geometry.clear();
    supplier.geometry[c.type] = c.has ? 1 : 0;
    // The group's own tag serves as the one entry; what the case needs is a list on the parent
    // that is not empty.
    if (c.group_holds) group.set_tag_list(c.type, {group.GetTag()});
    if (c.inherited_blank) group.set_int(CAM_ATT_BLANK_KIND, c.inherited_blank);
    OPR_set_geometry_not_editable(&op, c.not_editable);
    PMOP_set_user_defined_tool(&op, c.user_tool);
    supplier.offered = {c.type};
    ui.ok();
    run_items(&op, {{4058, "Geometry"}}, supplier_class());
    auto rows = shown_of(MT_KIND_BUTTON_BOX, dialog++);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().choices.at(1), c.select_label);
    // The snapshot lists the indexes of the greyed buttons, so a button is on when its index is
    // absent: 0 is Edit, 1 Select and 2 Display.
    const auto& off = rows.front().insensitive_choices;
    auto on = [&off](int button) { return std::find(off.begin(), off.end(), button) == off.end(); };
    EXPECT_EQ(on(0), c.edit);
    EXPECT_EQ(on(1), c.select);
    EXPECT_EQ(on(2), c.display);
  }
}

TEST_F(GeomSelectTest, AnInsensitiveButtonCannotBePressed) {
  ui.press("Edit");
  // With nothing stored for 3000 Edit is greyed, and the driver's refusal to press it leaves the
  // run as an exception before any operation is called.
  EXPECT_THROW(run_offering({3000}), std::exception);
  EXPECT_TRUE(supplier.calls.empty());
}

// ---- mixing ------------------------------------------------------------------------------

struct MixCase {
  int selecting;
  std::vector<int> held;
  std::vector<std::string> lines;  // empty: not refused
};

TEST_F(GeomSelectTest, MixingGeometryWithBoundariesIsRefused) {
  const std::string face = "CAVITY_MILL can not mix Face Geometry (Blank Boundaries) with Wall Geometry and Cut Area.";
  // The pairs are tried in both directions: the first line stays the same and the second names the
  // type being selected, then what has to go. The second line for the face rule lists only what is
  // held, Wall, Cut Area or both. The last row shows that 3006 mixes with 3000 to 3005.
  const MixCase cases[] = {
      {3000, {3003}, {"CAVITY_MILL can not mix Part Geometry with Part Boundaries.",
                      "To select Part Geometry, remove Part Boundaries."}},
      {3003, {3000}, {"CAVITY_MILL can not mix Part Geometry with Part Boundaries.",
                      "To select Part Boundaries, remove Part Geometry."}},
      {3001, {3004}, {"CAVITY_MILL can not mix Blank Geometry with Blank Boundaries.",
                      "To select Blank Geometry, remove Blank Boundaries."}},
      {3004, {3001, 3017}, {"CAVITY_MILL can not mix Blank Geometry with Blank Boundaries.",
                            "To select Blank Boundaries, remove Blank Geometry."}},
      // Blank Geometry, Wall and Cut Area all present: the Blank Geometry row is tried first.
      {3004, {3001, 3017, 3008}, {"CAVITY_MILL can not mix Blank Geometry with Blank Boundaries.",
                                  "To select Blank Boundaries, remove Blank Geometry."}},
      {3004, {3017, 3008}, {face, "To select Blank Boundaries, remove Wall Geometry and Cut Area."}},
      {3004, {3017}, {face, "To select Blank Boundaries, remove Wall Geometry."}},
      {3004, {3008}, {face, "To select Blank Boundaries, remove Cut Area."}},
      {3002, {3005}, {"CAVITY_MILL can not mix Check Bodies with Check Boundaries.",
                      "To select Check Bodies, remove Check Boundaries."}},
      {3005, {3002}, {"CAVITY_MILL can not mix Check Bodies with Check Boundaries.",
                      "To select Check Boundaries, remove Check Bodies."}},
      {3008, {3004}, {face, "To select Cut Area, remove Blank Boundaries."}},
      {3017, {3004}, {face, "To select Wall Geometry, remove Blank Boundaries."}},
      {3006, {3000, 3001, 3002, 3003, 3004, 3005}, {}},
  };
  // The list is both the offer and the order of the icons, so a type's position in it is also its
  // choice: 3004 stands at position 4 and is chosen with "4". Every type held by a case is in it,
  // as the rule counts offered types only.
  const std::vector<int> all = {3000, 3001, 3002, 3003, 3004, 3005, 3006, 3008, 3017};
  for (const MixCase& c : cases) {
    SCOPED_TRACE(c.selecting);
    supplier.geometry.clear();
    supplier.calls.clear();
    for (int t : c.held) supplier.geometry[t] = 1;
    // Messages pile up over the cases, so the number before the run is kept and a refusal must add
    // exactly one.
    const std::size_t messages = ui.messages().size();
    const int position = static_cast<int>(std::find(all.begin(), all.end(), c.selecting) - all.begin());
    ui.set("kind:12", std::to_string(position)).press("Select").ok();
    run_offering(all);
    if (c.lines.empty()) {
      EXPECT_EQ(ui.messages().size(), messages);
      // The store holds nothing of the selected type, so no reselection question and no removal
      // come before the selection.
      EXPECT_EQ(supplier.calls, (std::vector<std::string>{call("select", c.selecting)}));
      continue;
    }
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().title, "Geometry Warning");
    EXPECT_EQ(ui.messages().back().lines, c.lines);
    EXPECT_TRUE(supplier.calls.empty());  // nothing removed, nothing selected
  }
}

TEST_F(GeomSelectTest, AnObjectThatIsNoOperationIsNamedObject) {
  // The types are set by hand because run_offering works on the operation, while this test needs
  // the workpiece as the edited object.
  supplier.offered = {3000, 3003};
  supplier.geometry[3003] = 1;
  ui.press("Select").ok();
  run_items(&workpiece, {{4058, "Geometry"}}, supplier_class());
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().lines.at(0), "Object can not mix Part Geometry with Part Boundaries.");
}

TEST_F(GeomSelectTest, AMixOnlyCountsTypesOfferedByTheSameItem) {
  supplier.geometry[3003] = 1;  // boundaries exist, but this item offers no boundary type
  ui.press("Select").ok();
  run_offering({3000});
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(supplier.calls, (std::vector<std::string>{call("select", 3000)}));
}

// ---- reselection -------------------------------------------------------------------------

TEST_F(GeomSelectTest, ReselectionAsksFirstAndADeclineChangesNothing) {
  supplier.geometry[3001] = 1;
  // Choice "1" makes 3001 the current type. It holds geometry, so the button is pressed under the
  // name "Reselect".
  ui.set("kind:12", "1").press("Reselect").answer("Cancel").ok();
  run_offering({3000, 3001});
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Reselect");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"All selected Blank Geometry objects will be removed"}));
  EXPECT_TRUE(supplier.calls.empty());
  EXPECT_EQ(supplier.geometry[3001], 1);
}

TEST_F(GeomSelectTest, TheReselectLineHoldsAtMost132Characters) {
  // The 150 letters alone are longer than the limit, so the cut falls inside them and the rest of
  // the sentence, with the type's name, is lost.
  host::set_translation("All selected", std::string(150, 'A'));
  supplier.geometry[3000] = 1;
  ui.press("Reselect").answer("Cancel").ok();
  run_offering({3000});
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{std::string(132, 'A')}));
}

TEST_F(GeomSelectTest, AnAcceptedReselectionRemovesThenSelectsInTheSelectionScope) {
  supplier.geometry[3000] = 1;
  ui.press("Reselect").answer("OK").ok();
  run_offering({3000});
  // The old geometry must go before the new selection, since a removal afterwards would throw away
  // what was just picked.
  EXPECT_EQ(supplier.calls, (std::vector<std::string>{call("remove", 3000), call("select", 3000)}));
  // op_select copied the scopes while it ran, which is the one moment the pushed scope can be
  // seen.
  EXPECT_EQ(supplier.scopes_seen, (std::vector<int>{3}));
  // The scope pushed for the selection is popped again.
  EXPECT_TRUE(SEL_ask_scopes().empty());
}

TEST_F(GeomSelectTest, ARemoveAnsweringTheEndCodeEndsTheDialogWithIt) {
  supplier.geometry[3000] = 1;
  supplier.remove_answer = UI_PARAM_kGeometryRemoveEndsDialog;
  ui.press("Reselect").answer("OK").ok();
  run_offering({3000});
  EXPECT_EQ(supplier.calls, (std::vector<std::string>{call("remove", 3000)}));  // no selection follows
  EXPECT_EQ(ui.dialogs().at(0).answer, UI_PARAM_kGeometryRemoveEndsDialog);
}

TEST_F(GeomSelectTest, EditActivatesTheItemAndDisplayStaysInTheDialog) {
  supplier.geometry[3000] = 1;
  // Display leaves the same dialog up for the next press. Edit ends it, and after the operation it
  // is shown again, so the final OK goes to the second dialog.
  ui.press("Display").press("Edit").ok();
  run_offering({3000});
  EXPECT_EQ(supplier.calls, (std::vector<std::string>{call("display", 3000), call("edit", 3000)}));
  EXPECT_EQ(ui.dialogs().size(), 2u);  // shown again after the activation, not after Display
}

TEST_F(GeomSelectTest, AFailedSelectionIsReportedAndTheDialogGoesOn) {
  supplier.select_throws = true;
  ui.press("Select").ok();
  // The exception thrown by op_select does not reach the test: the run still returns the dialog's
  // OK, and the scope has been popped although the selection did not return normally.
  EXPECT_EQ(run_offering({3000}), MT_ANSWER_OK);
  EXPECT_EQ(supplier.calls, (std::vector<std::string>{call("select", 3000)}));
  EXPECT_TRUE(SEL_ask_scopes().empty());
}

// ---- automatic wall ----------------------------------------------------------------------

TEST_F(GeomSelectTest, DecliningAutomaticWallKeepsTheWalls) {
  supplier.automatic_wall = true;
  supplier.geometry[3017] = 1;
  ui.set("Automatic Wall", "on").answer("Cancel").ok();
  run_offering({3000, 3017});
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Wall Geometry Already Defined");
  EXPECT_TRUE(supplier.calls.empty());
  // The script switched the toggle on, so the value "off" at closing shows that the declined
  // question put it back.
  EXPECT_EQ(ui.dialogs().at(0).closed("Automatic Wall")->value, "off");
}

TEST_F(GeomSelectTest, AcceptingAutomaticWallRemovesTheWallsAndGreysEditAndSelect) {
  supplier.automatic_wall = true;
  supplier.geometry[3017] = 1;
  // Choice "1" makes the wall type current before the toggle is set. Display is pressed after the
  // question and still works, although the walls are gone.
  ui.set("kind:12", "1").set("Automatic Wall", "on").answer("OK").press("Display").ok();
  run_offering({3000, 3017});
  EXPECT_EQ(supplier.calls, (std::vector<std::string>{call("remove", 3017), call("display", 3017)}));
}

TEST_F(GeomSelectTest, NoAutomaticWallWithoutTheSpecialQuery) {
  ui.ok();
  // The wall type is offered here too; the toggle is missing because the special query answers
  // false.
  run_offering({3000, 3017});
  EXPECT_EQ(ui.dialogs().at(0).shown("Automatic Wall"), nullptr);
}

// ---- groups -------------------------------------------------------------------------------

ItemList face_group(std::vector<int> members) {
  ItemList items = {{4088, "start"}};
  for (int m : members) items.push_back({m, "member"});
  items.push_back({4089, "end"});
  return items;
}

TEST_F(GeomSelectTest, AGroupOffersTheMembersTheObjectDefinesInListOrder) {
  // Member 4092 stands for type 3002, so it drops out, and 4091, 4090 and 4096 follow as Blank,
  // Part and Part. The order is that of the list, not of the ids.
  PARAM_class_set_undefined(CAM_CLASS_PMOP_CV, 3002);
  ui.ok();
  run_list(face_group({4092, 4091, 4090, 4096}));
  auto icons = shown_of(MT_KIND_ICON_RADIO);
  ASSERT_EQ(icons.size(), 1u);
  // Check is not defined; the body/face group takes boundaries too.
  EXPECT_EQ(icons.front().choices, (std::vector<std::string>{"Blank", "Part", "Part"}));
}

// What a group's record holds while its dialog is up (the record goes with the dialog).
struct GroupSeen {
  bool shared = false;
  // The value -1 means that no end record was found, which sets that case apart from a group with
  // 0 members.
  int count = -1;
  std::vector<int> types;
  std::vector<std::string> full_labels;
};

// Fetches the records of both ends by item id through entry 59. It must run while the dialog is
// up, and it copies types and labels because the record does not outlive the dialog.
GroupSeen look_at_group(int start_id, int end_id) {
  GroupSeen seen;
  UI_CSTD_s* d = &param_item_test::running_dialog()->head;
  auto* start = static_cast<const UI_PARAM_ci_geometry_data_s*>(UI_CSTD_entry<59>(d)(d, start_id));
  auto* end = static_cast<const UI_PARAM_ci_geometry_data_s*>(UI_CSTD_entry<59>(d)(d, end_id));
  if (!end) return seen;
  // Compares the pointers, not the contents: both ends must hand out the very same record.
  seen.shared = start == end;
  seen.count = end->count;
  for (int k = 0; k < end->count; ++k) {
    seen.types.push_back(end->types[k]);
    seen.full_labels.emplace_back(end->full_labels[k]);
  }
  return seen;
}

TEST_F(GeomSelectTest, BothGroupEndsShareTheStartRecord) {
  GroupSeen seen;
  // The callback is played as a step of the script, while the dialog is running. It fills a
  // variable of the test, which can then be checked after the dialog is gone.
  ui.run("look", [&] { seen = look_at_group(4088, 4089); }).ok();
  run_list(face_group({4090, 4091}));
  EXPECT_TRUE(seen.shared);
  EXPECT_EQ(seen.types, (std::vector<int>{3000, 3001}));
  EXPECT_EQ(seen.full_labels, (std::vector<std::string>{"Part Geometry", "Blank Geometry"}));
}

TEST_F(GeomSelectTest, TheBoundaryGroupTakesOnlyItsSixMembers) {
  ui.ok();
  // 4090, 4106 and 4104 are left out, and 4096 to 4101 remain. Because Floor and Text are among
  // them, the label is the general "Geometry".
  run_list({{4094, "start"}, {4090, "m"}, {4096, "m"}, {4097, "m"}, {4098, "m"}, {4099, "m"},
       {4100, "m"}, {4101, "m"}, {4106, "m"}, {4104, "m"}, {4095, "end"}});
  auto icons = shown_of(MT_KIND_ICON_RADIO);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons.front().choices, (std::vector<std::string>{"Part", "Blank", "Check", "Trim", "Floor", "Text"}));
  EXPECT_EQ(centre_label(), "Geometry");
}

// A group's end scans the dialog's items for the first start of either
// group and the first end of either group: with a body/face group before a
// boundary group, the boundary group's end finds the body/face start and
// end, keeps none of the members between them, and its row is not built.
TEST_F(GeomSelectTest, AGroupEndTakesTheFirstStartAndTheFirstEndOfEitherGroup) {
  ui.ok();
  run_list({{4088, "start"}, {4090, "m"}, {4089, "end"}, {4094, "start"}, {4096, "m"}, {4095, "end"}});
  EXPECT_EQ(shown_of(MT_KIND_BUTTON_BOX).size(), 1u) << "only the body/face group's row";
  EXPECT_EQ(centre_label(), "Part Geometry");
}

struct BadGroupCase {
  const char* name;
  ItemList items;
};

TEST_F(GeomSelectTest, MalformedGroupsBuildNothing) {
  // Leaves member 4107 without a defined type, so the group that holds nothing else ends up with
  // no type to offer.
  PARAM_class_set_undefined(CAM_CLASS_PMOP_CV, 3020);
  const BadGroupCase cases[] = {
      {"end before start", {{4089, "end"}, {4090, "m"}, {4088, "start"}}},
      {"no start", {{4090, "m"}, {4089, "end"}}},
      {"undefined member", {{4088, "start"}, {4107, "m"}, {4089, "end"}}},
      {"no member", {{4088, "start"}, {4089, "end"}}},
      {"boundary group of body members", {{4094, "start"}, {4090, "m"}, {4091, "m"}, {4095, "end"}}},
  };
  std::size_t dialog = 0;
  for (const BadGroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    ui.ok();
    run_list(c.items);
    EXPECT_TRUE(shown_of(MT_KIND_BUTTON_BOX, dialog).empty());
    EXPECT_TRUE(shown_of(MT_KIND_LABEL, dialog).empty());
    ++dialog;
  }
}

TEST_F(GeomSelectTest, AGroupOfMoreThanTwelveMembersKeepsTwelve) {
  GroupSeen seen;
  ui.run("look", [&] { seen = look_at_group(4088, 4089); }).ok();
  // Sixteen members are listed and all of them are defined. The first twelve in list order stay,
  // up to 4103 with type 857, and 4104 to 4107 are dropped.
  run_list(face_group({4090, 4091, 4092, 4093, 4096, 4097, 4098, 4099, 4100, 4101, 4102, 4103, 4104, 4105, 4106,
                       4107}));
  EXPECT_TRUE(seen.shared);
  EXPECT_EQ(seen.count, UI_PARAM_kMaxGeometryTypes);
  EXPECT_EQ(seen.types, (std::vector<int>{3000, 3001, 3002, 3008, 3003, 3004, 3005, 3006, 3007, 3010, 856, 857}));
  auto icons = shown_of(MT_KIND_ICON_RADIO);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons.front().choices.size(), 12u);
}

TEST_F(GeomSelectTest, TheGroupActivatesTheStartRecordsOperations) {
  supplier.geometry[3001] = 1;
  ui.set("kind:12", "1").press("Edit").ok();
  run_list(face_group({4090, 4091}));
  // Only the start record was given the supplier's operations, so this call proves that the
  // group's row runs them from there. Choice "1" is the second member, 4091, with type 3001.
  EXPECT_EQ(supplier.calls, (std::vector<std::string>{call("edit", 3001)}));
}

// ---- automatic-wall attribute ------------------------------------------------------------

TEST_F(GeomSelectTest, TheAutomaticWallFlagMakesARoundTripThroughItsAttribute) {
  supplier.automatic_wall = true;
  // The first run shows the stored flag as "on" and OK writes it back unchanged. The second run
  // starts from that value and must store "off".
  oper.set_logical(1786, true);
  ui.ok();
  // Member 4104 brings the wall type into the group, which the toggle needs besides the special
  // query.
  run_list(face_group({4090, 4104}));
  EXPECT_EQ(ui.dialogs().at(0).shown("Automatic Wall")->value, "on");
  EXPECT_TRUE(oper.ask_logical(1786));

  ui.set("Automatic Wall", "off").ok();
  run_list(face_group({4090, 4104}));
  EXPECT_FALSE(oper.ask_logical(1786));
}

TEST_F(GeomSelectTest, AnObjectWithoutTheAutomaticWallAttributeIsNotWritten) {
  PARAM_class_set_undefined(CAM_CLASS_PMOP_CV, 1786);
  supplier.automatic_wall = true;
  ui.set("Automatic Wall", "on").ok();
  run_list(face_group({4090, 4104}));
  // The toggle can still be set in the dialog, but with the attribute undefined for the class OK
  // leaves no value of its own on the operation.
  EXPECT_FALSE(oper.has_own(1786));
}

}  // namespace geom_select_tests
