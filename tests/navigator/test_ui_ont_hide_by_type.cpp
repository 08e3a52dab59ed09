// Availability by selection: which entries of a row's menu are removed and
// which main-menubar buttons are available for the classes and states of the
// selected objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "framework/ui_cam_util.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/path.hpp"
#include "host/env.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "host/uifw.hpp"
#include "navigator_fixture.hpp"
#include "platform/guards.hpp"

// A namespace of its own: test files are compiled in batches.
namespace {
namespace by_selection {

using navigator_testing::NavigatorTest;

// ---- the row menu, as the item builds it ------------------------------------------

TL_menu_entry_s command(int id, const char* label) { return {TL_MENU_COMMAND, 0, id, label, nullptr, nullptr}; }
// The submenu pointer starts null. ItemMenu::load() fills it in, so a table built from these
// records cannot be opened before load() has run.
TL_menu_entry_s submenu(int id, const char* label) { return {TL_MENU_SUBMENU, 0, id, label, nullptr, nullptr}; }
TL_menu_entry_s separator() { return {TL_MENU_SEPARATOR, 0, 0, nullptr, nullptr, nullptr}; }
// A value-initialised record that closes each table. ItemMenu::find() passes over it by its type,
// so its zero id is not taken for an entry.
TL_menu_entry_s end() { return {}; }

// Owns the records of the row menu: one table for the top level and one for each submenu. load()
// stores raw pointers into these vectors inside top, so the tables must not grow, shrink or be
// replaced between load() and the last look at the menu. A copy of a loaded ItemMenu would still
// have its top level pointing at the submenus of the original.
struct ItemMenu {
  std::vector<TL_menu_entry_s> object{
      command(206, "Transform..."), command(213, "Delete Transformation"),
      command(201, "Display"), command(900, "Adopt"), command(908, "Approve"), command(912, "Unapprove"),
      command(907, "Update Suppressed Status"), command(904, "Alternate Groups of Operations"),
      command(903, "Feature Status..."), command(901, "Optimize"), separator(),
      command(910, "Find Related Features"), command(913, "Teach Operations..."), separator(),
      command(205, "Customize..."), command(905, "Customize from..."), command(209, "Template Settings..."),
      command(207, "Switch Layer/Layout"), command(212, "Set Machining Data"),
      command(911, "Update Tool from Library"), separator(), command(211, "Update List..."), separator(),
      command(250, "Start Events..."), command(251, "End Events..."), command(252, "Feed Rates..."), end()};
  std::vector<TL_menu_entry_s> tool_path{
      command(303, "Edit..."), command(312, "Lock"), command(311, "Divide..."),
      command(318, "Tilt Tool Axis..."), command(313, "Divide by Holder..."), command(308, "Delete"),
      command(302, "List"), command(314, "Optimize Feed Rate"), command(305, "Verify..."),
      command(309, "Simulate..."), command(304, "Gouge Check..."), command(310, "List Gouges..."),
      command(906, "Synchronize..."), command(909, "Remove Synchronization"),
      command(315, "Report Shortest Tool"), command(319, "Calculate Swept Volume"), separator(),
      command(306, "Load..."), command(307, "Unload"), end()};
  std::vector<TL_menu_entry_s> workpiece{
      command(400, "Show 2D"), command(406, "Show Previous 2D"), command(407, "Show Resulting 2D"),
      command(403, "Show Filled 2D"), command(408, "Show Previous Filled 2D"),
      command(409, "Show Resulting Filled 2D"), command(401, "Show 3D"), command(404, "Show Spinning 3D"),
      command(405, "Show Thickness by Color"), command(402, "Save As..."), end()};
  std::vector<TL_menu_entry_s> insert{command(700, "Operation..."), command(704, "Program Group..."),
                                      command(701, "Tool..."),      command(702, "Geometry..."),
                                      command(703, "Method..."),    end()};
  std::vector<TL_menu_entry_s> debug{command(5001, "Update node"), command(5002, "Tool Path AutoQC"), end()};
  std::vector<TL_menu_entry_s> top{
      command(200, "Edit..."), command(800, "##46Cut"), command(802, "Copy"), command(852, "Paste"),
      command(851, "Paste Inside"), command(805, "Delete"), command(804, "Rename"), separator(),
      command(300, "Generate"), command(316, "Parallel Generate"), command(317, "Stop Parallel Generate"),
      command(301, "Replay"), separator(), command(500, "Post Process"), separator(), submenu(160, "##34Insert"),
      separator(), submenu(110, "Object"), separator(), submenu(120, "Tool Path"), separator(),
      submenu(130, "Workpiece"), separator(), command(202, "Information"), command(902, "Properties"),
      submenu(99, "Debug"), end()};

  // Links the submenus and clears the flags, as a row's menu request does.
  TL_menu_entry_s* load() {
    // Each pair joins the id of a submenu record in top with the table that belongs under it. A
    // new submenu needs its record in top, a pair here and a place in the list that find() walks.
    for (auto [id, table] : {std::pair{110, &object}, std::pair{120, &tool_path}, std::pair{130, &workpiece},
                             std::pair{160, &insert}, std::pair{99, &debug}}) {
      // The id is copied into the capture under a new name because C++17 does not let a lambda
      // capture a structured binding directly. The search result is used without a check, so every
      // id in the list above must exist in top.
      auto at = std::find_if(top.begin(), top.end(), [want = id](const TL_menu_entry_s& e) { return e.id == want; });
      at->submenu = table->data();
      // The record after the submenu's own is passed as well. It exists for each of the five,
      // since in top a submenu is followed by a separator or, for Debug, by the end record.
      TL_menu_load(table->data(), &*(at + 1));
    }
    // Done last, when all five submenus are linked, so that the whole tree hangs from the pointer
    // that is returned.
    ZQTL_load_and_translate_menu(top.data());
    return top.data();
  }
  // The record with the id, wherever it is in the tree.
  const TL_menu_entry_s* find(int id) const {
    // Walks the tables themselves rather than the submenu links, so an entry is found even when
    // the submenu above it is marked removed. Separators share the id 0, so only ids of commands
    // and submenus identify one record.
    for (const auto* table : {&top, &object, &tool_path, &workpiece, &insert, &debug})
      for (const TL_menu_entry_s& e : *table)
        if (e.id == id && e.type != TL_MENU_END) return &e;
    return nullptr;
  }
  // Reads the entry's own flag only: a command inside a removed submenu still counts as kept
  // unless it is flagged itself. The id must be in one of the tables, because the result of find()
  // is dereferenced unchecked.
  bool removed(int id) const { return (find(id)->flags & TL_MENU_REMOVED) != 0; }
};

// Every button the availability sets.
constexpr int kButtons[] = {19467, 19468, 19469, 19470, 19471, 19472, 19473, 19474, 19475, 19476, 19477, 19478,
                            19480, 19483, 19484, 19485, 19486, 19487, 19488, 19489, 19490, 19491, 19492, 19493,
                            19494, 19495, 19496, 19497, 19498, 19500, 19501, 19502, 19503, 19504, 19505, 19506,
                            19508, 19509, 19512, 19513, 19558, 19565, 19566, 19567, 19569, 19571, 19573, 19626,
                            19627, 19628, 19629, 19630, 19632, 19633, 19635};

bool available(int button) {
  // Starts as false, so a query that fails without writing an answer reads as unavailable, in
  // addition to failing the expectation on its return code.
  bool on = false;
  EXPECT_EQ(MB_ask_availability(MB_ask_main_menubar(), button, &on), 0) << button;
  return on;
}

// The parameter hides the function available() within this body. Tests call this to give the
// buttons a known start, so that a later value can be put down to the rules and not to an earlier
// run.
void set_all_buttons(bool available) {
  for (int button : kButtons) MB_set_availability(MB_ask_main_menubar(), button, available);
}

// Every button of the menubar and whether it is offered.
std::vector<std::pair<int, bool>> offer() {
  // Ids and states are kept in menubar order, so two snapshots can be compared with == and differ
  // if any button changed. Unlike kButtons, this takes in whatever the menubar holds.
  std::vector<std::pair<int, bool>> buttons;
  for (const auto& b : host::menubar_buttons()) buttons.emplace_back(b.button.id, b.available);
  return buttons;
}

// ---- fixture -------------------------------------------------------------------------

class AvailabilityTest : public NavigatorTest {
 protected:
  AvailabilityTest() {
    // One test sets this variable to 1 and then to 0 and leaves it there. Clearing it here makes
    // each test start with it unset, whatever ran before.
    host::env_unset_overlay("ZQII_CAM_CUT_VOLUME_PREVIEW");
    // Groups of the tests' own, so that operations added by a test do not alter the fixture's
    // program and what the rules find below it.
    spare = setup().create_group(CAM_CLASS_NCTASK, "SPARE");
    spare_method = setup().create_group(CAM_CLASS_NCMTHD, "SPARE_METHOD");
    spare_geometry = setup().create_group(CAM_CLASS_NCGEOM, "SPARE_GEOMETRY");
  }

  // A new operation of the class in the program SPARE (or the given one),
  // generated and complete, of operation type 100.
  PARAM* operation(std::int16_t class_id, const char* name, PARAM* program = nullptr) {
    // An operation has four parents: program, method, geometry and tool. Only the program can be
    // chosen by the caller; the tool is the same mill for all, so differences between the
    // operations come from their class, type and path state.
    PARAM* o = setup().create_operation(class_id, name, program ? program : spare, spare_method, spare_geometry,
                                        objects().mill_d12);
    // Type 100 is the neutral start: in the table of selections it keeps both Divide and Tilt Tool
    // Axis. Tests that need type 110 or 460 overwrite it after this call.
    o->set_int(PARAM_ATT_OPERATION_TYPE, 100);
    OPR_edit_path_state(o).has_path = true;
    // A complete operation gets neither Approve nor Unapprove. Tests about approval or busy
    // operations therefore set another status afterwards.
    CAM_set_status(o, CAM_STATUS_COMPLETE);
    return o;
  }

  // Builds the selection in the form UI_ONT_hide_by_type takes. The order of the vector is kept,
  // and it matters: Synchronize and the divided-piece mark follow the last object. An empty vector
  // gives an empty ring, not a null pointer.
  RING_header_s* ring(const std::vector<PARAM*>& selection) {
    RING_header_s* r = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
    for (PARAM* object : selection) RING_append(r, 114, object);
    return r;
  }

  // The menu of a row of the selection, and the menubar after it.
  void run(const std::vector<PARAM*>& selection, ZQS::UI_ONT_item* item = nullptr) {
    // The menu is loaded anew on each run, which clears the flags of the run before. Tests can
    // therefore call run() repeatedly and read menu.removed() after each. The menubar gets no such
    // reset; it carries over unless set_all_buttons() is called. Without an item there is no row
    // under the menu, which is what Paste Inside depends on.
    UI_ONT_hide_by_type(menu.load(), ring(selection), item);
  }
  // With a null menu only the buttons are worked out. The flags in the menu member stay as the
  // last run() left them.
  void update_menubar(const std::vector<PARAM*>& selection) { UI_ONT_hide_by_type(nullptr, ring(selection), nullptr); }

  // The table that run() fills and the expectations read. It must be the same object in both
  // places, which is why check() takes it by reference.
  ItemMenu menu;
  PARAM* spare = nullptr;
  PARAM* spare_method = nullptr;
  PARAM* spare_geometry = nullptr;
  // Holds the rings that ring() makes; no test deletes one itself. Being declared last, it is
  // destroyed before the other members and before the base fixture, whose objects the rings point
  // to.
  platform::PoolGuard pool{"availability rings"};
};

// ---- the table of selections -------------------------------------------------------

struct Case {
  const char* what;
  // A function and not a ready list, so that the objects are looked up when the case runs, after
  // its before step.
  std::function<std::vector<PARAM*>()> selection;
  // An entry or button that appears in none of the four lists is not checked, so a case states
  // only what it is about.
  std::vector<int> removed;      // entries the menu loses
  std::vector<int> kept;         // entries it keeps
  std::vector<int> buttons_on;   // available buttons
  std::vector<int> buttons_off;  // unavailable ones
  // Leave this out when a case needs no preparation. Writing an empty pair of braces for it would
  // replace the default with an empty std::function, and calling that in check() throws
  // std::bad_function_call.
  std::function<void()> before = [] {};
};

// Each case runs twice, from all buttons available and from none, so that a
// button the availability forgets to set fails either way.
void check(const Case& c, const std::function<void(const std::vector<PARAM*>&)>& run, const ItemMenu& menu) {
  SCOPED_TRACE(c.what);
  // Runs once, ahead of the selection and of both passes. What it changes is not undone and is
  // still in force for the cases that follow.
  c.before();
  const std::vector<PARAM*> selection = c.selection();
  for (bool start : {true, false}) {
    SCOPED_TRACE(start ? "from all available" : "from none available");
    set_all_buttons(start);
    // Only the buttons need a chosen start. The menu entries are reset by the load inside the run,
    // so both passes must give the same removed entries.
    run(selection);
    for (int id : c.removed) EXPECT_TRUE(menu.removed(id)) << "entry " << id;
    for (int id : c.kept) EXPECT_FALSE(menu.removed(id)) << "entry " << id;
    for (int button : c.buttons_on) EXPECT_TRUE(available(button)) << "button " << button;
    for (int button : c.buttons_off) EXPECT_FALSE(available(button)) << "button " << button;
  }
}

// Each case names a selection and what the menu and the menubar must make of it. Unless given
// another program, the operations made here go into SPARE, so selecting SPARE also selects
// whatever state BUSY is in.
TEST_F(AvailabilityTest, SelectionsDecideTheMenuAndTheMenubar) {
  const auto& o = objects();
  PARAM* turning = operation(CAM_CLASS_TOPR, "TURN_OD");
  PARAM* wire = operation(CAM_CLASS_WEOP, "WIRE_CUT");
  PARAM* busy = operation(CAM_CLASS_MILL_OPER, "BUSY");
  PARAM* typed460 = operation(CAM_CLASS_MILL_OPER, "TYPE_460");
  // Type 460 and a transformation are combined on purpose. The transformed operation of type 100
  // below keeps Delete Transformation, Divide and Tilt Tool Axis, while this one loses all three,
  // so the type is what makes the difference.
  typed460->set_int(PARAM_ATT_OPERATION_TYPE, 460);
  OPR_edit_path_state(typed460).transformed = true;
  PARAM* transformed = operation(CAM_CLASS_MILL_OPER, "TRANSFORMED");
  OPR_edit_path_state(transformed).transformed = true;
  PARAM* piece = operation(CAM_CLASS_MILL_OPER, "PIECE");
  OPR_edit_path_state(piece).divided_piece = true;
  PARAM* turret = setup().create_group(CAM_CLASS_NCMCT_TURRET, "TURRET", setup().machine_root());
  PARAM* library_turret = setup().create_group(CAM_CLASS_NCMCT_TURRET, "LIBRARY_TURRET", setup().machine_root());
  // This flag is the only difference between the two turrets. With a simulation machine the plain
  // turret loses Cut, Copy, Delete and Rename, and this one keeps them.
  library_turret->library_object = true;
  // Placed in the turret that is not from a library, to show that the restriction reaches objects
  // below a turret as well.
  PARAM* pocket = setup().create_group(CAM_CLASS_NCMCT_POCKET, "POCKET", turret);
  PARAM* holes_program = setup().create_group(CAM_CLASS_NCTASK, "HOLES_PROGRAM");
  PARAM* holes_sub = setup().create_group(CAM_CLASS_NCTASK, "HOLES_SUB", holes_program);
  // The operation lies two levels below HOLES_PROGRAM, so Optimize is offered there only if the
  // search goes down through sub-programs.
  operation(CAM_CLASS_HMOP, "DRILL_HOLES", holes_sub);
  // Returns a closure, so the status is set when the case runs and not while the table is being
  // built. BUSY and the cavity mill each appear with several statuses, and without the delay only
  // the last one would be in force for all their cases.
  auto status = [](PARAM* object, int s) { return [object, s] { CAM_set_status(object, s); }; };
  // The setting outlives its case. The three cases with a simulation machine each switch it on,
  // and the last turret case switches it off again, so each of them stays right if the order
  // changes.
  auto simulation_machine = [this](bool on) { return [this, on] { setup().kinematics()->set_for_simulation(on); }; };

  // A menu entry and its button need not agree. For the program root the menu loses 800, 804 and
  // 805 (Cut, Rename, Delete), yet buttons 19468, 19471 and 19472 are available, because the
  // parallel-generate rule runs last and turns them on. When a rule changes, adjust the entry
  // lists and the button lists separately.
  const std::vector<Case> cases = {
      {"nothing selected",
       [] { return std::vector<PARAM*>{}; },
       {908, 912, 310, 907, 909, 911, 312},
       {200, 800, 805, 804},
       // The parallel-generate rule comes last and brings Edit, Cut, Rename and Delete back.
       {19467, 19468, 19471, 19472, 19498},
       {19469, 19470, 19473, 19474, 19477, 19478, 19480, 19483, 19484, 19486, 19487, 19488, 19490, 19491, 19492,
        19493, 19494, 19495, 19496, 19497, 19500, 19501, 19504, 19512, 19569, 19571, 19573, 19630, 19633, 19635}},
      {"two operations",
       [&] { return std::vector<PARAM*>{o.cavity_mill, o.floor_finish}; },
       {804, 902, 303, 311, 318, 313, 906, 909},
       {200, 800, 802, 805, 301, 310},
       {19467, 19468, 19469, 19472, 19473, 19495, 19497, 19498, 19573, 19635, 19633},
       {19471, 19480, 19494, 19504, 19505, 19506, 19565, 19566}},
      {"an operation waiting for parallel generation",
       [&] { return std::vector<PARAM*>{busy}; },
       {200, 300, 301, 500, 804, 120, 800, 802, 805, 908, 316},
       {317, 110, 130},
       {19473, 19495},
       {19467, 19468, 19471, 19472, 19498},
       status(busy, CAM_STATUS_WAITING)},
      {"an operation being generated in parallel",
       [&] { return std::vector<PARAM*>{busy}; },
       {200, 300, 301, 500, 804, 120, 800, 802, 805, 908, 316},
       {317},
       {},
       {19467, 19468, 19471, 19472, 19498},
       status(busy, CAM_STATUS_GENERATING)},
      {"a group with an operation in parallel generation",
       [&] { return std::vector<PARAM*>{spare}; },
       {200, 300, 804, 800, 316},
       {317},
       {},
       {19467, 19468, 19471, 19472, 19498},
       status(busy, CAM_STATUS_GENERATING)},
      {"an operation not busy offers no Stop Parallel Generate",
       [&] { return std::vector<PARAM*>{o.cavity_mill}; },
       {317},
       {200, 300, 316, 804},
       {19467, 19468, 19471, 19472, 19498},
       {}},
      {"a turning operation",
       [&] { return std::vector<PARAM*>{turning}; },
       {405, 314},
       {130, 400, 252},
       {19490, 19477},
       {19492, 19632}},
      {"a wire-EDM operation",
       [&] { return std::vector<PARAM*>{wire}; },
       {130, 252},
       {120, 200},
       {19494},
       {19490, 19491, 19567, 19626, 19627, 19628, 19629, 19571, 19492, 19493, 19477, 19632}},
      {"an operation of type 460 with a transformation",
       [&] { return std::vector<PARAM*>{typed460}; },
       {213, 311, 318},
       {206},
       {19473},
       {19504, 19505}},
      {"an operation of type 100 with a transformation",
       [&] { return std::vector<PARAM*>{transformed}; },
       {},
       {213, 311, 318, 313},
       {19504, 19505, 19506},
       {}},
      {"a piece of a divided tool path",
       [&] { return std::vector<PARAM*>{piece}; },
       {802, 300, 316, 160, 206, 213, 900, 907, 205, 905, 209, 207, 212, 211, 252, 311, 318},
       {200, 303},
       {19467, 19494, 19502, 19513, 19512, 19501, 19495, 19496, 19500},
       {19469, 19497, 19498, 19474, 19484, 19485, 19489, 19630, 19504, 19505}},
      {"a group and a piece of a divided tool path: the piece's mark is replaced",
       [&] { return std::vector<PARAM*>{o.program, piece}; },
       {802, 303, 311, 318, 313},
       {},
       {19467, 19469, 19497, 19474, 19484, 19630},
       {19498, 19494, 19504, 19505, 19506}},
      {"an operation of status 0 offers neither Approve nor Unapprove",
       [&] { return std::vector<PARAM*>{o.cavity_mill}; },
       {908, 912},
       {},
       {},
       {},
       status(o.cavity_mill, CAM_STATUS_COMPLETE)},
      {"an operation of status 1 offers Approve",
       [&] { return std::vector<PARAM*>{o.cavity_mill}; },
       {912},
       {908},
       {},
       {},
       status(o.cavity_mill, CAM_STATUS_REPOST)},
      {"an approved operation offers Unapprove",
       [&] { return std::vector<PARAM*>{o.cavity_mill}; },
       {908},
       {912},
       {},
       {},
       status(o.cavity_mill, CAM_STATUS_APPROVED)},
      {"the group of unused objects of the program order view",
       [&] { return std::vector<PARAM*>{setup().null_group(0)}; },
       {200, 205, 905, 201, 900, 904, 901, 906, 909, 207, 120, 300, 301, 316, 317, 130, 252, 500, 804, 805},
       {110, 202},
       // A program group keeps parallel generation on, and the last rule
       // brings Edit, Cut, Rename and Delete back.
       {19630, 19498, 19467, 19468, 19471, 19472},
       {19484, 19485, 19474, 19475, 19476, 19558, 19489, 19494, 19632, 19501, 19502, 19504, 19505, 19506, 19503,
        19508, 19509, 19513, 19512, 19633, 19495, 19496, 19497, 19500, 19478, 19477, 19493, 19469}},
      {"the group of unused objects of the machining method view",
       [&] { return std::vector<PARAM*>{setup().null_group(1)}; },
       {200, 316, 201},
       {},
       {19630},
       {19467, 19498, 19484, 19497, 19633}},
      {"a system object",
       [&] { return std::vector<PARAM*>{setup().program_root()}; },
       {804, 805, 130, 802, 800},
       {200, 300},
       // Parallel generation on: Edit, Cut, Rename and Delete come back last.
       {19467, 19498, 19468, 19471, 19472},
       {19469, 19490, 19571, 19492, 19493, 19632}},
      {"the geometry root, a system object",
       [&] { return std::vector<PARAM*>{setup().root(CAM_VIEW_GEOMETRY)}; },
       {804, 805, 130, 802, 800},
       {},
       {19467, 19498, 19468, 19471, 19472},
       {19469, 19490, 19571, 19492, 19493, 19632}},
      {"two system objects: Rename stays off",
       [&] { return std::vector<PARAM*>{setup().program_root(), setup().root(CAM_VIEW_GEOMETRY)}; },
       {804, 802, 800},
       {},
       {19467, 19498, 19468, 19472},
       {19471, 19469, 19480}},
      {"a turret not from a library, with a machine for integrated simulation",
       [&] { return std::vector<PARAM*>{turret}; },
       {800, 802, 805, 804},
       {200},
       {19467},
       {19468, 19469, 19472, 19471},
       simulation_machine(true)},
      {"a pocket, with a machine for integrated simulation",
       [&] { return std::vector<PARAM*>{pocket}; },
       {800, 802, 805, 804},
       {},
       {},
       {19468, 19469, 19472, 19471},
       simulation_machine(true)},
      {"a library turret, with a machine for integrated simulation",
       [&] { return std::vector<PARAM*>{library_turret}; },
       {},
       {800, 802, 805, 804},
       {19469, 19472, 19471},
       {},
       simulation_machine(true)},
      {"a turret without a machine for integrated simulation",
       [&] { return std::vector<PARAM*>{turret}; },
       {},
       {800, 802, 805, 804},
       {19469, 19472, 19471},
       {},
       simulation_machine(false)},
      {"a program without hole-making or planar operations offers no Optimize",
       [&] { return std::vector<PARAM*>{o.program}; },
       {901, 252, 201, 909, 900},
       {906},
       {19565},
       {19477, 19478, 19566}},
      {"a program with a hole-making operation in a sub-program offers Optimize",
       [&] { return std::vector<PARAM*>{holes_program}; },
       {},
       {901, 906},
       {19565},
       {}},
      {"an object other than a program offers neither Optimize nor Synchronize",
       [&] { return std::vector<PARAM*>{o.mill_rough}; },
       {901, 906, 201, 316},
       {},
       {},
       {19565, 19478, 19498}},
  };
  // The lambda supplies the null item, so each case runs as a menu without a row. Cases run in
  // table order on the same objects, and the trace in check() names the one that failed.
  for (const Case& c : cases) check(c, [this](const auto& s) { run(s); }, menu);
}

TEST_F(AvailabilityTest, TheMenubarAloneFollowsTheSameRules) {
  PARAM* busy = operation(CAM_CLASS_MILL_OPER, "BUSY");
  CAM_set_status(busy, CAM_STATUS_WAITING);
  set_all_buttons(true);
  // One busy operation is enough, even beside one that is not. All buttons start available, so the
  // seven found unavailable were switched off by this call.
  update_menubar({objects().cavity_mill, busy});
  for (int button : {19467, 19468, 19471, 19472, 19498, 19480, 19494}) EXPECT_FALSE(available(button)) << button;
  EXPECT_TRUE(available(19497));
  // The buttons are not reset in between. The seven have just been switched off, so finding them
  // available again shows that the rules also switch them on.
  update_menubar({objects().cavity_mill});
  for (int button : {19467, 19468, 19471, 19472, 19498, 19480, 19494}) EXPECT_TRUE(available(button)) << button;
}

// ---- edge cases of the rules, and the switches --------------------------------------

TEST_F(AvailabilityTest, InTheCreateOperationStateOnlyDebugStays) {
  smUIenterState(SM_UI_STATE_CREATE_OPERATION);
  set_all_buttons(true);
  run({objects().cavity_mill});
  // Left before anything is checked, so the state covers just the one run.
  smUIexitState(SM_UI_STATE_CREATE_OPERATION);
  std::vector<std::string> top;
  // Entries of depth 0 are the top level. The commands inside Debug lie deeper and are left out,
  // so the list holds one label although Debug still shows its own entries.
  for (const host::tl::MenuEntry& e : host::tl::shown_entries(menu.top.data()))
    if (e.depth == 0) top.push_back(e.label);
  EXPECT_EQ(top, std::vector<std::string>{"Debug"});
  EXPECT_FALSE(menu.removed(5001));
  // Nothing else is done: the menubar stays as it was.
  for (int button : kButtons) EXPECT_TRUE(available(button)) << button;
}

TEST_F(AvailabilityTest, NothingChangesWhileTheNavigatorHoldsMenuUpdates) {
  set_all_buttons(true);
  app->SetSuppressMenuUpdate(true);
  // This group is chosen because it normally has a large effect: in the table of selections it
  // removes Edit and switches off more than twenty buttons. If the hold were ignored, the
  // expectations below would notice.
  run({setup().null_group(0)});
  app->SetSuppressMenuUpdate(false);
  for (int button : kButtons) EXPECT_TRUE(available(button)) << button;
  // The entry is kept because load() cleared its flag and nothing set it afterwards.
  EXPECT_FALSE(menu.removed(200));
}

// Lock has three outcomes: checked, unchecked, or removed when the operations disagree or have no
// path. HIDDEN and PATHLESS also lie in SPARE, so the rows that select the group show that neither
// of them disturbs the answer.
TEST_F(AvailabilityTest, LockIsCheckedWhenAllAreLockedAndUncheckedWhenNone) {
  PARAM* a = operation(CAM_CLASS_MILL_OPER, "A");
  PARAM* b = operation(CAM_CLASS_MILL_OPER, "B");
  PARAM* hidden = operation(CAM_CLASS_MILL_OPER, "HIDDEN");
  PARAM* pathless = operation(CAM_CLASS_MILL_OPER, "PATHLESS");
  OPR_edit_path_state(pathless).has_path = false;
  OPR_edit_path_state(hidden).suppressed = true;  // a suppressed operation is not collected
  auto lock = [](PARAM* o, bool on) { OPR_edit_path_state(o).locked = on; };
  struct Row {
    const char* what;
    bool a_locked, b_locked;
    std::vector<PARAM*> selection;
    // Exactly one of the checked, unchecked and removed flags is expected; the comparison would
    // fail if two were set together.
    unsigned flags;  // of the Lock entry
  };
  // Makes the suppressed operation differ from A and B when these are locked. If it were
  // collected, the row with SPARE all locked would count as mixed, and Lock would be removed
  // instead of checked.
  lock(hidden, false);
  const Row rows[] = {
      {"all locked", true, true, {a, b}, TL_MENU_CHECKED},
      {"none locked", false, false, {a, b}, TL_MENU_UNCHECKED},
      {"some locked", true, false, {a, b}, TL_MENU_REMOVED},
      {"a group whose collected operations are all locked", true, true, {spare}, TL_MENU_CHECKED},
      {"a group with locked and unlocked operations", true, false, {spare}, TL_MENU_REMOVED},
      {"no tool path", true, true, {pathless}, TL_MENU_REMOVED},
      {"a group and one of its operations", false, false, {spare, a}, TL_MENU_UNCHECKED},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Both locks are written for every row, so no row depends on the one before it.
    lock(a, row.a_locked);
    lock(b, row.b_locked);
    run(row.selection);
    // The mask leaves out other flags the entry may carry, so that only the three outcomes are
    // compared.
    EXPECT_EQ(menu.find(312)->flags & (TL_MENU_CHECKED | TL_MENU_UNCHECKED | TL_MENU_REMOVED), row.flags);
  }
}

TEST_F(AvailabilityTest, GougesSuppressedStatusAndSweptVolume) {
  PARAM* unchecked = operation(CAM_CLASS_MILL_OPER, "UNCHECKED");
  // RULED sits in INNER, which sits in SPARE. An expression set on it must therefore be found two
  // levels down when SPARE is selected.
  PARAM* ruled = operation(CAM_CLASS_MILL_OPER, "RULED", setup().create_group(CAM_CLASS_NCTASK, "INNER", spare));
  // Gouge results: not checked, none found, found.
  run({unchecked});
  EXPECT_TRUE(menu.removed(310));
  EXPECT_FALSE(available(19573));
  run({objects().cavity_mill});
  EXPECT_FALSE(menu.removed(310));
  EXPECT_TRUE(available(19573));
  run({objects().mill_rough});  // a group: its operations may have some
  EXPECT_FALSE(menu.removed(310));

  // A suppression expression, on the operation or anywhere below a group.
  run({objects().program});
  // Nothing below this program has an expression yet. This is the counterpart to the checks after
  // the expression is set, and it leaves button 19569 off for them to switch on.
  EXPECT_TRUE(menu.removed(907));
  EXPECT_FALSE(available(19569));
  ruled->set_string(PARAM_ATT_SUPPRESSION_EXPRESSION, "stock > 2");
  for (PARAM* selected : {ruled, spare}) {
    run({selected});
    EXPECT_FALSE(menu.removed(907)) << selected->name();
    EXPECT_TRUE(available(19569)) << selected->name();
  }
  run({objects().cavity_mill, ruled});  // once on, it stays on
  EXPECT_TRUE(available(19569));

  // Calculate Swept Volume: operations with the cut-volume preview on.
  run({objects().cavity_mill});
  // The variable is still unset here, as the constructor left it, so this covers the default.
  EXPECT_TRUE(menu.removed(319));
  host::env_set_overlay("ZQII_CAM_CUT_VOLUME_PREVIEW", "1");
  run({objects().cavity_mill});
  EXPECT_FALSE(menu.removed(319));
  // The preview is on at this point, so the entry is missing because a group is selected and not
  // an operation.
  run({objects().program});
  EXPECT_TRUE(menu.removed(319));
  // A value of 0 counts as off, not merely as present.
  host::env_set_overlay("ZQII_CAM_CUT_VOLUME_PREVIEW", "0");
  run({objects().cavity_mill});
  EXPECT_TRUE(menu.removed(319));
}

TEST_F(AvailabilityTest, ToolPathCommandsOfAnOperation) {
  PARAM* plain = operation(CAM_CLASS_MILL_OPER, "PLAIN");
  PARAM* source = operation(CAM_CLASS_MILL_OPER, "SOURCE");
  OPR_edit_path_state(source).divided_source = true;
  PARAM* pathless = operation(CAM_CLASS_MILL_OPER, "PATHLESS");
  OPR_edit_path_state(pathless).has_path = false;
  // Type 110 parts two commands that types 100 and 460 treat alike: it can be divided but not
  // tilted.
  PARAM* tilted = operation(CAM_CLASS_MILL_OPER, "TYPE_110");
  tilted->set_int(PARAM_ATT_OPERATION_TYPE, 110);
  // Only PLAIN is given this, and its row is the only one that expects Save As, both in the menu
  // and on button 19493.
  OPR_edit_path_state(plain).has_ipw = true;
  // What one operation must be offered. Apart from tilt and tilt_entry, each flag stands for a
  // menu entry and its button together.
  struct Row {
    PARAM* operation;
    bool divide, tilt, holder, save_as, optimise_feed;
    bool tilt_entry;  // a divided source keeps the entry, not the button
  };
  const Row rows[] = {
      {plain, true, true, true, true, true, true},
      {source, false, false, false, false, true, true},
      {pathless, true, true, false, false, true, true},
      {tilted, true, false, true, false, true, false},            // type 110 can be divided, not tilted
      {objects().drilling, false, false, false, false, false, false},  // drilling tool: no feed optimisation
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.operation->name());
    // The buttons start opposite to what the row expects of Divide, so button 19504 must really be
    // set. For PLAIN all start unavailable and all are expected available; for the drilling
    // operation it is the other way round, so those two rows test every button in both directions.
    set_all_buttons(!row.divide);
    run({row.operation});
    // The entry list records removal and the row records what is offered, hence the negation in
    // these comparisons.
    EXPECT_EQ(!menu.removed(311), row.divide);
    EXPECT_EQ(available(19504), row.divide);
    EXPECT_EQ(!menu.removed(318), row.tilt_entry);
    EXPECT_EQ(available(19505), row.tilt);
    EXPECT_EQ(!menu.removed(313), row.holder);
    EXPECT_EQ(available(19506), row.holder);
    EXPECT_EQ(!menu.removed(402), row.save_as);
    EXPECT_EQ(available(19493), row.save_as);
    EXPECT_EQ(!menu.removed(314), row.optimise_feed);
    EXPECT_EQ(available(19632), row.optimise_feed);
    EXPECT_TRUE(available(19494));  // the tool path's Edit...
  }
}

TEST_F(AvailabilityTest, SynchronizedProgramsOfferRemoveSynchronization) {
  run({objects().program});
  EXPECT_TRUE(menu.removed(909));
  // Button 19566 is now off and is not reset before the next run, so finding it available there
  // shows that the synchronized flag switched it on.
  EXPECT_FALSE(available(19566));
  objects().program->synchronized = true;
  run({objects().program});
  EXPECT_FALSE(menu.removed(909));
  EXPECT_FALSE(menu.removed(906));
  EXPECT_TRUE(available(19566));
  EXPECT_TRUE(available(19565));
  // Synchronize follows the last object; Remove Synchronization any synchronized program.
  run({objects().program, objects().cavity_mill});
  EXPECT_FALSE(available(19565));
  EXPECT_TRUE(available(19566));
}

TEST_F(AvailabilityTest, TheMachineToolViewTheRowAndTheClipboard) {
  auto* cavity_item = UI_ONT__ask_item(objects().cavity_mill, list(0));
  auto* program_item = UI_ONT__ask_item(objects().program, list(0));
  // A null item would be taken as a menu without a row, and the checks of Paste Inside would then
  // test something else. The test stops here instead.
  ASSERT_TRUE(cavity_item && program_item);
  // Update Tool from Library only in the machine tool view.
  run({objects().mill_d12});
  EXPECT_TRUE(menu.removed(911));
  // The view is set directly on the navigator, without switching trees, since the rule needs only
  // the current view. It is put back below because the copy and the rows used next belong to the
  // program order view.
  ont->view = UI_ONT_MACHINE_TOOL_VIEW;
  run({objects().mill_d12});
  EXPECT_FALSE(menu.removed(911));
  ont->view = UI_ONT_PROGRAM_ORDER_VIEW;

  // Paste Inside needs a group row and something to paste.
  setup().copy(UI_ONT_PROGRAM_ORDER_VIEW, {objects().drilling});
  // The row's item is passed here, unlike in most runs, because the selection alone does not offer
  // Paste Inside.
  run({objects().program}, program_item);
  EXPECT_FALSE(menu.removed(851));
  EXPECT_FALSE(menu.removed(852));
  EXPECT_TRUE(available(19470)) << "the clipboard decides Paste";
  // The clipboard is the same as in the run above. Only the row has changed, from a group to an
  // operation, and only Paste Inside is lost; Paste stays.
  run({objects().cavity_mill}, cavity_item);
  EXPECT_TRUE(menu.removed(851));
  EXPECT_FALSE(menu.removed(852));
  // Copy is not offered while its callback entry is off.
  app->SetMenuEntrySens(UI_ONT_CB_COPY, false);
  run({objects().cavity_mill});
  EXPECT_TRUE(menu.removed(802));
  EXPECT_FALSE(available(19469));
}

// Objects below a group are summed once per call: the answers for a group
// and for what lies inside it do not depend on which came first.
TEST_F(AvailabilityTest, GroupsAndTheirOwnMembersTogether) {
  PARAM* inner = setup().create_group(CAM_CLASS_NCTASK, "INNER", spare);
  PARAM* a = operation(CAM_CLASS_MILL_OPER, "A", inner);
  PARAM* b = operation(CAM_CLASS_MILL_OPER, "B", inner);
  PARAM* piece = operation(CAM_CLASS_MILL_OPER, "PIECE", inner);
  OPR_edit_path_state(piece).divided_piece = true;
  // All three operations below SPARE are approved, so any mix of the groups and their members must
  // offer Unapprove alone.
  for (PARAM* o : {a, b, piece}) CAM_set_status(o, CAM_STATUS_APPROVED);
  // The orders put the outer group first, last and in the middle. Operation A is reached up to
  // three times in the first two, through SPARE, through INNER and by itself, and must not change
  // the answer by being counted again.
  const std::vector<std::vector<PARAM*>> orders = {{spare, inner, a}, {a, inner, spare}, {inner, spare, b}};
  for (const auto& selection : orders) {
    SCOPED_TRACE(selection.front()->name());
    run(selection);
    EXPECT_TRUE(menu.removed(908));
    EXPECT_FALSE(menu.removed(912));
  }
  // One operation that is no longer approved turns the answer round: Approve is offered and
  // Unapprove removed. In the first two orders B is not selected itself and is found only through
  // its groups.
  CAM_set_status(b, CAM_STATUS_REPOST);
  for (const auto& selection : orders) {
    SCOPED_TRACE(selection.front()->name());
    run(selection);
    EXPECT_FALSE(menu.removed(908));
    EXPECT_TRUE(menu.removed(912));
  }
  // The divided-piece mark is the last object's: a group holding a piece
  // counts, an operation after it does not.
  run({a, spare});
  EXPECT_FALSE(available(19497)) << "the last group holds a piece";
  // The same two objects in reverse order. The button was off after the run before, so this run
  // must have switched it on.
  run({spare, a});
  EXPECT_TRUE(available(19497));
}

TEST_F(AvailabilityTest, AnOpenOperationDialogKeepsListReplayGenerateAndVerify) {
  // Stands in for a dialog by being both a component and a path generator. The assertion below
  // confirms that this is enough to be recognised as an open operation dialog.
  struct OperationDialog : ZQS::UIFW::Component, ZQS::UIFW::IPathGenerator {
    void DoToolPathAction(int) override {}
  } dialog;
  UIFW_set_current_component(&dialog);
  ASSERT_TRUE(UI_CAM_is_operation_dialog_open());
  for (bool start : {true, false}) {
    set_all_buttons(start);
    run({});
    // Without a dialog, both this group and an empty selection switch these four buttons off, as
    // the table of selections shows. Here they must keep their start value after both runs,
    // whether that was on or off.
    run({setup().null_group(0)});
    for (int button : {19495, 19496, 19497, 19500}) EXPECT_EQ(available(button), start) << button;
  }
  // The dialog is a local object, so it is withdrawn while it still exists. It also ends the
  // exception for the check that follows.
  UIFW_set_current_component(nullptr);
  run({setup().null_group(0)});
  for (int button : {19495, 19496, 19497, 19500}) EXPECT_FALSE(available(button)) << button;
}

// ---- where the navigator asks for it ------------------------------------------------

TEST_F(AvailabilityTest, SelectingRowsAndSwitchingViewsUpdateTheMenubar) {
  // These tests go through the navigator's own gestures and view switches instead of calling the
  // rules directly, so they show that each of these actions brings the menubar up to date.
  UI_ONT_show(ont);
  host::tl::Gestures g(list(0));
  g.click(g.row("CAVITY_MILL"));
  EXPECT_TRUE(available(19471));
  EXPECT_TRUE(available(19480));
  g.ctrlClick(g.row("FLOOR_FINISH"));
  EXPECT_FALSE(available(19471)) << "two operations cannot be renamed";
  EXPECT_FALSE(available(19480));
  // The machining method view has nothing selected.
  UI_ONT_switch_view(ont, UI_ONT_MACHINING_METHOD_VIEW);
  // Button 19480 was already off with two operations selected. Button 19486 is the telling one: it
  // is off here and comes back with the program order view, whose selection was kept while it was
  // hidden.
  EXPECT_FALSE(available(19480));
  EXPECT_FALSE(available(19486));
  UI_ONT_switch_view(ont, UI_ONT_PROGRAM_ORDER_VIEW);
  EXPECT_TRUE(available(19486));
  // Clears the two operations first, so that the click leaves the program as the only selected
  // object.
  UI_ONT__deselect_all_nodes(ont);
  g.click(g.row("PROGRAM"));
  EXPECT_FALSE(available(19478)) << "a program group is not displayed";
  EXPECT_TRUE(available(19565));
}

// Refreshing the views rebuilds the hidden ones too, deselecting and
// reselecting their rows; the menubar must still offer what the visible
// view's selection allows, not what the last rebuilt view's does.
TEST_F(AvailabilityTest, RefreshingEveryViewLeavesTheMenubarToTheVisibleSelection) {
  UI_ONT_show(ont);
  host::tl::Gestures g(list(0));
  g.click(g.row("CAVITY_MILL"));
  const auto before = offer();
  // Button 19480 is off when nothing is selected. Having it on here makes the comparison
  // meaningful, since a refresh that ended with an empty view's rules would switch it off.
  ASSERT_TRUE(available(19480));
  ASSERT_EQ(UI_ONT_refresh_all_trees(ont), 0);
  EXPECT_EQ(offer(), before);
  // This view is not the visible one, so rebuilding it alone must leave the menubar untouched as
  // well.
  ASSERT_EQ(UI_ONT_force_refresh_specific_tree(ont, UI_ONT_MACHINING_METHOD_VIEW, nullptr), 0);
  EXPECT_EQ(offer(), before);
}

// Selecting objects through the handle works the menubar out object by
// object as they are selected: it must come out as the whole selection read
// at the end makes it, for every kind of selection, from any menubar before.
TEST_F(AvailabilityTest, SelectingNodesLeavesTheMenubarAsTheWholeSelectionMakesIt) {
  const auto& o = objects();
  PARAM* turning = operation(CAM_CLASS_TOPR, "TURN_OD");
  PARAM* wire = operation(CAM_CLASS_WEOP, "WIRE_CUT");
  PARAM* busy = operation(CAM_CLASS_MILL_OPER, "BUSY");
  CAM_set_status(busy, CAM_STATUS_WAITING);
  PARAM* transformed = operation(CAM_CLASS_MILL_OPER, "TRANSFORMED");
  OPR_edit_path_state(transformed).transformed = true;
  PARAM* piece = operation(CAM_CLASS_MILL_OPER, "PIECE");
  OPR_edit_path_state(piece).divided_piece = true;
  PARAM* bare = operation(CAM_CLASS_MILL_OPER, "NO_PATH");
  OPR_edit_path_state(bare).has_path = false;
  // The operations above were added after the fixture was set up. The navigator is given the setup
  // again before it is shown, so that they can be selected as nodes.
  ASSERT_EQ(UI_ONT_reset_setup(ont, &setup()), 0);
  UI_ONT_show(ont);
  const struct {
    const char* what;
    std::vector<PARAM*> selection;
  } cases[] = {
      {"one operation", {o.cavity_mill}},
      {"two operations", {o.cavity_mill, o.floor_finish}},
      {"a turning operation", {turning}},
      {"a wire operation and a drilling one", {wire, o.drilling}},
      {"a busy operation first", {busy, o.cavity_mill}},
      {"a transformed operation", {transformed}},
      {"a piece of a divided path after another operation", {o.floor_finish, piece}},
      {"an operation without a path", {bare, turning}},
      {"a program", {o.program}},
      {"a program and an operation in it", {o.program, o.cavity_mill}},
      {"a program holding a piece, then the piece", {spare, piece}},
      {"an operation, then a program", {o.cavity_mill, spare}},
      {"the same operation twice", {o.cavity_mill, o.cavity_mill}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool start : {true, false}) {
      set_all_buttons(start);
      // First way to the answer: the menubar is worked out while the nodes are being selected, and
      // the result is kept for comparison.
      ASSERT_EQ(UI_ONT_select_nodes(ont, ring(c.selection), false), 0);
      const auto selected = offer();
      // Second way: the buttons go back to the same start and the menubar is worked out from the
      // finished selection. A button that only one of the two ways sets would differ in one of the
      // two passes; if selecting left a button alone that the full update switches off, the pass
      // from all available would show it.
      set_all_buttons(start);
      UI_ONT__update_menubar(app, app->AskVisibleTree());
      EXPECT_EQ(selected, offer()) << (start ? "from all available" : "from none available");
    }
  }
}

// A selection callback may change an object selected before; the menubar
// then follows the object as it is when the selection is done.
PARAM* g_made_busy = nullptr;
// Kept in globals because the callback is registered as a plain function pointer and gets no other
// way to learn which objects the test means.
PARAM* g_making_busy = nullptr;
int make_busy_when_selected(UI_ONT_s* ont) {
  // Acts when the second object is selected and changes the first, which has been dealt with by
  // then. An update that relied on what it read earlier would miss the new status.
  if (UI_ONT_ask_last_selected_node(ont) == g_making_busy) CAM_set_status(g_made_busy, CAM_STATUS_WAITING);
  return 0;
}

TEST_F(AvailabilityTest, AnObjectASelectionCallbackChangesIsReadAsTheSelectionLeavesIt) {
  UI_ONT_show(ont);
  g_made_busy = objects().cavity_mill;
  g_making_busy = objects().floor_finish;
  UI_ONT_callback_fn functions[] = {make_busy_when_selected};
  UI_ONT_app_types_cb_t indices[] = {UI_ONT_CB_SELECTION};
  // The two arrays run in parallel, a function and the event it answers, and the final 1 is their
  // common length.
  ASSERT_EQ(UI_ONT_register_callback(ont, functions, indices, nullptr, 1), 0);
  set_all_buttons(true);
  // The order matters: the cavity mill must come first, so that it is already selected when the
  // floor finish triggers the callback.
  ASSERT_EQ(UI_ONT_select_nodes(ont, ring({objects().cavity_mill, objects().floor_finish}), false), 0);
  // Confirms that the callback ran. Otherwise a failure below could be mistaken for a fault in the
  // availability rules.
  ASSERT_EQ(CAM_ask_status(objects().cavity_mill), CAM_STATUS_WAITING);
  for (int button : {19467, 19468, 19471, 19472}) EXPECT_FALSE(available(button)) << "busy: " << button;
}

}  // namespace by_selection
}  // namespace
