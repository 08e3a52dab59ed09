// The inspection navigator's row menu: its static tables (the menu is shown
// from them, so they keep their flags between requests and are made ready
// anew on each), and the pruning by selection, lock state, machine, open
// dialogs and the commands' sensitivity.
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/insp_operations.hpp"
#include "host/cam/insp_util.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/journal.hpp"
#include "host/pool.hpp"
#include "host/cam/path.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/ring.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "host/toolkit/treelist.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator/ui_inspont_commands.hpp"
#include "navigator/ui_inspont_highlight.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_ont_menu_records.hpp"
#include "navigator/ui_ont_menus.hpp"
#include "platform/guards.hpp"

namespace {

using namespace ui_ont_menu_records;

constexpr int kEdit = 200;
constexpr int kRename = 804;
constexpr int kSimulate = 309;
constexpr int kLock = 312;
constexpr int kCollisionAvoidance = 62537;
constexpr int kObjectSubmenu = 110;
constexpr int kInsertSubmenu = 160;
constexpr int kDebugSubmenu = 99;
// A click in this column may still select the row, but GetContextMenu answers it with null instead
// of a menu.
constexpr int kNoMenuColumn = 4422;

// clang-format off
TL_menu_entry_s row_menu[] = {
    command(200, "Edit...", "ont_o_edit.bmp"),
    command(800, "##42Cut", "ont_o_cut.bmp"),
    command(802, "Copy", "ont_o_copy.bmp"),
    command(852, "Paste", "ont_o_paste.bmp"),
    command(851, "Paste Inside"),
    command(805, "Delete", "ont_o_delete.bmp"),
    command(804, "Rename", "ont_o_rename.bmp"),
    separator(),
    command(300, "Generate", "toolpath_generate.bmp"),
    separator(),
    command(62537, "Collision Avoidance", "avoidance_auto.bmp"),
    separator(),
    command(500, "Post Process", "ont_out_mach_data.bmp"),
    separator(),
    command(309, "Simulate", "machine_simulate.bmp"),
    separator(),
    submenu(160, "##01Insert"),
    separator(),
    submenu(110, "Object"),
    separator(),
    command(202, "Information", "informations.bmp"),
    command(902, "Properties", "ont_o_properties.bmp"),
    submenu(99, "Debug"),
    end_of_table(),
};

// Reached only through the "Object" entry of row_menu, once link_submenu has tied the two
// together. The check mark on Lock is not fixed here; GetContextMenu sets it from the selection.
TL_menu_entry_s object_menu[] = {
    command(209, "Template Settings..."),
    command(312, "Lock"),
    end_of_table(),
};

// GetContextMenu also walks this table when a command dialog is open and removes every command in
// it, so an entry added here is covered there without a second list.
TL_menu_entry_s insert_menu[] = {
    command(62499, "Point...", "point.bmp"),
    command(62500, "Line...", "line_point_point.bmp"),
    command(62501, "Plane...", "datumplane.bmp"),
    command(62504, "Cylinder...", "cylinder.bmp"),
    command(62507, "Curve...", "select_curve.bmp"),
    command(62508, "Surface...", "composite_face.bmp"),
    command(62512, "Pattern...", "pattern_circular.bmp"),
    command(62502, "Arc...", "arc.bmp"),
    command(62503, "Circle...", "circle.bmp"),
    command(62506, "Sphere...", "sphere.bmp"),
    command(62505, "Cone...", "cone.bmp"),
    command(62510, "Closed Slot-Tab...", "box_rounded.bmp"),
    command(62511, "Open Slot-Tab...", "tfe_slot.bmp"),
    command(62509, "Torus...", "tfe_torus_solid.bmp"),
    separator(),
    command(1001, "Tolerance...", "dimension.bmp"),
    command(62535, "Sensor", "probe_star_sensor.bmp"),
    command(62494, "Inspection Path...", "probe_point.bmp"),
    command(62498, "Alignment...", "csys.bmp"),
    command(62536, "Rotate Table...", "rotate.bmp"),
    command(62496, "CMM Command...", "hand.bmp"),
    command(62497, "Constructed Feature...", "intersect_curve.bmp"),
    command(62538, "Extract Feature...", "element_extract.bmp"),
    separator(),
    command(704, "Program Group...", "cam_new_program.bmp"),
    command(62491, "Probe from Library...", "probe.bmp"),
    command(701, "New Probe...", "cam_new_tool.bmp"),
    command(703, "Method...", "cam_new_method.bmp"),
    end_of_table(),
};
// clang-format on

// Entries removed while a command dialog is open (the Insert submenu's
// commands are added from its table); Post Process and Debug stay.
constexpr int kRemovedWithDialogOpen[] = {800, 801, 802, 805, 851, 852, 804, 200, 201, 202, 902,   110, 907, 906, 909,
                                          209, 312, 120, 300, 301, 302, 303, 305, 309, 62537, 306, 307, 308, 160, 700};

// Callback indices whose entries go when the index's sensitivity is off.
struct SensitiveEntry {
  // Index handed to AskMenuEntrySens.
  int index;
  // Menu id removed when that index is insensitive.
  int entry;
};
// One index may govern several entries: when index 18 is off, both 851 and 852 go. Some ids, such
// as 201 and 801, appear in none of the three tables above.
constexpr SensitiveEntry kSensitiveEntries[] = {
    {2, 200},  {6, 201},  {7, 202},  {11, 209}, {15, 800}, {16, 801}, {17, 802}, {18, 851}, {18, 852},
    {19, 805}, {23, 300}, {24, 301}, {27, 302}, {28, 303}, {29, 306}, {30, 307}, {31, 308}, {32, 312},
    {33, 500}, {34, 501}, {47, 305}, {48, 309}, {50, 902}, {56, 906}, {57, 909}, {59, 907},
};

// Ties a submenu table to the first submenu entry with the given id and does nothing if there is
// none. The scan stops only at the end entry, so each table has to finish with end_of_table().
void link_submenu(TL_menu_entry_s* menu, int id, TL_menu_entry_s* table) {
  for (TL_menu_entry_s* record = menu; record->type != TL_MENU_END; ++record) {
    if (record->type != TL_MENU_SUBMENU || record->id != id) continue;
    record->submenu = table;
    // The current record is not the end entry, so record + 1 still lies within the table, at worst
    // on its end entry.
    TL_menu_load(table, record + 1);
    return;
  }
}

bool is_inspection_path(const PARAM* object) {
  char type[ZQS::Cam::InspTypeNameSize] = {};
  ZQS::Cam::INSP_ask_type_name(object, type);
  return std::strcmp(type, "Inspection Path") == 0;
}

}  // namespace

// Walks the operations of each selected object and compares the lock state of the inspection paths
// among them. The answer is valid only if there is at least one such path and all of them agree.
// With nothing selected, or no path found, both results stay false.
void UI_INSPONT__ask_path_lock_state(RING_header_s* selected, bool* valid, bool* locked) {
  *valid = false;
  *locked = false;
  bool seen = false;
  for (RING_node_s* node = selected ? selected->first : nullptr; node; node = node->next) {
    auto* object = static_cast<PARAM*>(node->app_data);
    if (!object) continue;
    // A selected object contributes every operation collected for it, so paths can count without
    // being selected themselves.
    for (PARAM* operation : SETUP_collect_operations(object)) {
      // Suppressed operations and those of other types have no say in the result.
      if (!operation || OPR_is_suppressed(operation) || !is_inspection_path(operation)) continue;
      // The first path sets the answer and later ones are compared with it. For locked, locked,
      // unlocked, the third makes valid false and ends the search while locked is still true, so a
      // caller may read locked only when valid is true.
      const bool state = OPR_is_path_locked(operation);
      if (!seen) {
        seen = true;
        *valid = true;
        *locked = state;
      } else if (state != *locked) {
        *valid = false;
        return;
      }
    }
  }
}

namespace ZQS::CamUI {

// Returns the static row_menu itself, not a copy, so the caller must not free it and the next
// request changes it again. The steps build on each other: the submenus are linked, the tables
// loaded, and only then are flags set for type, lock, machine, dialog and debug state.
TL_menu_entry_s* InspOntItem::GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* /*point*/) {
  UI_ONT_app* app = AskApplication();
  // The row joins the selection: an unselected row is selected alone, a
  // selected row keeps the selection it is in.
  TL_item_s* row = cell && cell->item ? cell->item : AskTLItem();
  if (list && row && TL_is_item(list, row) && !TL_ask_item_state(list, row, TL_STATE_SELECTED))
    TL_select_item(list, row, TL_SELECT_ONLY);
  // Tested after the selection step, so a click in this column can still change the selection
  // although no menu follows.
  if (cell && cell->column == kNoMenuColumn) return nullptr;

  // Linking comes before the searches below. Lock (312) stands only in object_menu, so a search
  // that starts at row_menu can reach it only through this link.
  link_submenu(row_menu, kObjectSubmenu, object_menu);
  link_submenu(row_menu, kInsertSubmenu, insert_menu);
  UI_ONT__attach_debug_menu(row_menu);
  // The flags are set after this load, since the tables carry over the flags of the previous
  // request until they are made ready again.
  ZQTL_load_and_translate_menu(row_menu);
  TL_menu_entry_s* menu = row_menu;
  if (TL_menu_entry_s* edit = UI_ONT__find_menu_entry(menu, kEdit)) edit->flags |= TL_MENU_DEFAULT;

  // Read after the clicked row has joined the selection, so the pruning below already takes that
  // row into account.
  RING_header_s* selected = app ? app->AskSelectedParamItems(app->AskVisibleTree()) : nullptr;
  if (app) UI_ONT_hide_by_type(menu, selected, app->AskLastSelectedItem());

  bool valid = false;
  bool locked = false;
  UI_INSPONT__ask_path_lock_state(selected, &valid, &locked);
  if (TL_menu_entry_s* lock = UI_ONT__find_menu_entry(menu, kLock)) {
    // The inspection paths' own lock state decides, whatever the selection
    // pruning said of the entry.
    lock->flags &= ~static_cast<unsigned>(TL_MENU_REMOVED | TL_MENU_CHECKED | TL_MENU_UNCHECKED);
    // No inspection path, or paths in different states, leaves no single state to show, so Lock is
    // removed instead of being shown checked or unchecked.
    if (!valid) {
      lock->flags |= TL_MENU_REMOVED;
    } else {
      lock->flags |= locked ? TL_MENU_CHECKED : TL_MENU_UNCHECKED;
      // Rename goes along with the lock, in step with OnBeginLabelEdit, which refuses to edit the
      // name of a locked path.
      if (locked) UI_ONT__remove_menu_entries(menu, {kRename});
    }
  }

  // The machine is looked up in the setup of this row's object; the current setup is used only
  // when the row has no object.
  PARAM* object = AskParamObj();
  SETUP* setup = object ? CAM_ask_setup_of_object(object) : SETUP_ask_current_setup();
  // Without a machine, Simulate and Collision Avoidance are made insensitive but not removed here,
  // unlike the entries pruned below.
  if (!NCMCT_has_machine_for_isv(setup))
    for (int id : {kSimulate, kCollisionAvoidance})
      if (TL_menu_entry_s* entry = UI_ONT__find_menu_entry(menu, id)) entry->flags |= TL_MENU_INSENSITIVE;

  // The two branches exclude each other. With a dialog open the fixed list decides and the
  // sensitivities are not asked; otherwise each index is asked and its entries go when it is off.
  if (UI_ONT_is_da2_open(app ? app->Ask_UI_ONT() : nullptr)) {
    UI_ONT__remove_menu_entries(menu, kRemovedWithDialogOpen);
    // Separators and the end entry are passed over, because only commands are removed by their id.
    for (const TL_menu_entry_s& e : insert_menu)
      if (e.type == TL_MENU_COMMAND) UI_ONT__remove_menu_entries(menu, {e.id});
  } else if (app) {
    for (const SensitiveEntry& e : kSensitiveEntries)
      if (!app->AskMenuEntrySens(e.index)) UI_ONT__remove_menu_entries(menu, {e.entry});
  }
  // Applied after both branches, so the Debug submenu is removed whenever debug display is off,
  // dialog or not.
  if (!ZQUI_is_display_debug()) UI_ONT__remove_menu_entries(menu, {kDebugSubmenu});
  return menu;
}

}  // namespace ZQS::CamUI

// ---------------------------------------------------------------------------
// Row commands.

namespace {

// How a row command runs: a main-menubar button, or a callback statement
// (index and reason alike).
struct RowCommand {
  // Menu id of the entry, matched against the id OnMenuCommand receives.
  int id;
  int button;     // 0: a statement
  int statement;  // callback index of a statement
  // When true, the command does nothing while a command dialog is open. Only Edit (200) sets it.
  bool inert_with_dialog;
};
// Entry 200 presses button 62477, while 202 has button 0 and so runs statement 7. The statement
// numbers are the same indices that kSensitiveEntries pairs with these ids (7 with 202, 11 with
// 209, 32 with 312, 50 with 902), so the two tables have to change together.
constexpr RowCommand kRowCommands[] = {
    {200, 62477, 0, true}, {202, 0, 7, false},    {209, 0, 11, false},   {300, 62486, 0, false},
    {309, 62488, 0, false}, {312, 0, 32, false},  {500, 62489, 0, false}, {800, 62478, 0, false},
    {804, 62481, 0, false}, {902, 0, 50, false},
};
constexpr int kCopy = 802;
constexpr int kToleranceEntry = 1001;  // Insert > Tolerance...
constexpr int kCopyButton = 62479;
constexpr int kPaste = 852;
constexpr int kPasteButton = 62480;
constexpr int kDelete = 805;
constexpr int kDeleteButton = 62482;

// The Insert entries of the inspection application and Collision Avoidance
// run the button of their own id.
bool runs_own_button(int id) {
  // Both ranges are inclusive: 62512 (Pattern) and 62537 (Collision Avoidance) qualify, 62513 does
  // not. The Insert entries 701, 703 and 704 are outside them and go to the base class in
  // OnMenuCommand.
  return id == 62491 || id == 62494 || (id >= 62496 && id <= 62512) || (id >= 62535 && id <= 62538);
}

void activate(int button) { MB_activate_button(MB_ask_main_menubar(), button); }

// The type name must match exactly, including case and spaces.
bool has_type(const PARAM* object, const char* name) {
  char type[ZQS::Cam::InspTypeNameSize] = {};
  ZQS::Cam::INSP_ask_type_name(object, type);
  return std::strcmp(type, name) == 0;
}
bool is_tolerance(const PARAM* object) { return has_type(object, "Inspection Tolerance"); }

// Lets a unique_ptr delete a ring on every way out of its scope.
struct RingFree {
  void operator()(RING_header_s* ring) const { RING_delete(ring); }
};

// Adds the object's row in the visible view to the selection.
void select_row(ZQS::UI_ONT_app* app, PARAM* object) {
  // Nothing happens without an application or object, nor below when the object has no item or row
  // in the visible view. TL_SELECT_ADD keeps what is already selected.
  if (!app || !object) return;
  TL_tree_list* list = app->AskTreeList(app->AskVisibleTree());
  if (ZQS::UI_ONT_item* item = UI_ONT__ask_item(object, list))
    if (TL_item_s* row = item->AskTLItem()) TL_select_item(list, row, TL_SELECT_ADD);
}

}  // namespace

namespace ZQS::CamUI {

// Tries the fixed table first, then the special cases, then the ids that double as button ids, and
// leaves the rest to the base class. Each case returns at once, so the order of the tests decides
// which handler runs.
void InspOntItem::OnMenuCommand(TL_tree_list* list, TL_item_s* row, int id, void* client_data) {
  UI_ONT_app* app = AskApplication();
  if (!app) return;
  const int visible = app->AskVisibleTree();
  // A view number outside the known range ends the command before anything is done.
  if (visible < 0 || visible > UI_ONT_CLIPBOARD_VIEW) return;
  // Lives until the function returns, so it spans whichever command runs below, including the one
  // passed to the base class.
  UI_ONT_NavigatorActionScope action;
  for (const RowCommand& c : kRowCommands) {
    if (c.id != id) continue;
    if (c.inert_with_dialog && UI_ONT_is_da2_open(app->Ask_UI_ONT())) return;
    // A button number other than 0 wins; the statement column is read only for entries without a
    // button.
    if (c.button)
      activate(c.button);
    else
      UI_ONT_exec_cb_statements(app, c.statement, c.statement, UI_ONT_VALUE_COMMAND, true);
    return;
  }
  if (id == kToleranceEntry) {
    // Stays in force until the tolerance command has returned.
    platform::UiSpecialBracket special;
    UI_INSPONT_create_tolerance(static_cast<InspectionToleranceType_e>(0));
    return;
  }
  if (id == kCopy) {
    // The copied tolerance's name goes with the row, for the paste to follow.
    PARAM* last = UI_ONT_ask_last_selected_node(app->Ask_UI_ONT());
    // Only the last selected node is looked at, and its name is stored before the Copy button
    // runs. For any other type the stored name is left as it was.
    if (last && is_tolerance(last)) SetOrginalStringTolName(last->name().c_str());
    activate(kCopyButton);
    return;
  }
  // With a tolerance in the copy buffer all four paste commands go to PasteToleranceNode, which
  // tells them apart by id. Without one, only 852 presses the Paste button here; 803, 850 and 851
  // fall through to the base class.
  if (id == 803 || id == 850 || id == 851 || id == kPaste) {
    if (CopyBufferHoldsTolerance()) {
      PasteToleranceNode(id);
      return;
    }
    if (id == kPaste) {
      activate(kPasteButton);
      return;
    }
  }
  if (id == kDelete) {
    DeleteSelection();
    return;
  }
  if (runs_own_button(id)) {
    activate(id);
    return;
  }
  UI_ONT_item::OnMenuCommand(list, row, id, client_data);
}

}  // namespace ZQS::CamUI

namespace ZQS::CamUI {

// Before the Delete button deletes the selection, the output operations of
// selected tolerances and the deletable features that selected
// constructions build join it. Every object leaving is un-highlighted first,
// so no temporary display outlives the object it points out.
void InspOntItem::DeleteSelection() {
  UI_ONT_app* app = AskApplication();
  UI_ONT_s* ont = app ? app->Ask_UI_ONT() : nullptr;
  {
    // One name index for all the un-highlighting; the setup changes only
    // when the Delete button runs.
    const InspHighlightLookups lookups(SETUP_ask_current_setup());
    // Names are gathered during the walk and their rows selected after it, so the selection does
    // not change while the ring is being read.
    std::vector<std::string> tolerances;
    std::vector<std::string> features;
    const std::unique_ptr<RING_header_s, RingFree> selected(UI_ONT_ask_selected_nodes(ont));
    const ZQS::Cam::CmmFeatUtil& util = *InspHighlightLookups::current(SETUP_ask_current_setup());
    for (RING_node_s* node = selected ? selected->first : nullptr; node; node = node->next) {
      auto* object = static_cast<PARAM*>(node->app_data);
      if (!object) continue;
      HighlightInspectionOperation(object, false);
      if (is_tolerance(object)) tolerances.push_back(object->name());
      // Both the type name and the class id must fit before the static_cast below, which checks
      // nothing itself.
      if (!has_type(object, "INSP Const") || object->class_id() != ZQS::Cam::InspConstructOpClassId) continue;
      const std::string& built = static_cast<ZQS::Cam::InspConstructOp*>(object)->AskData()->feature_name;
      // The feature is found by the name the construction stores. If no feature has that name, or
      // it may not be deleted, it is not added to the selection.
      if (ZQS::Cam::InspFeatOp* feature = util.Cmm_GetFeatOpFromName(built); feature && feature->CanBeDeleted())
        features.push_back(feature->name());
    }
    if (!tolerances.empty()) SelectOutputNodeForDeletion(tolerances);
    if (!features.empty()) SelectConstructionFeatureNodeForDeletion(features);
  }
  // Pressed after the block has closed, so the lookups and the selection ring are released before
  // the deletion changes the setup.
  activate(kDeleteButton);
}

// The rows join the selection one by one; the menubar, which reads the whole
// selection, is recomputed once for all of them.
int InspOntItem::SelectOutputNodeForDeletion(const std::vector<std::string>& tolerances) {
  // Looks up the output operation of each named tolerance and adds its row to the selection. A
  // tolerance without an output adds nothing, and the result is 0 in every case.
  const InspLookUp util(SETUP_ask_current_setup());
  if (UI_ONT_app* app = AskApplication()) {
    UI_ONT_MenuBatch menu(app);
    for (const std::string& name : tolerances) {
      ZQS::Cam::InspOutputOp* output = nullptr;
      if (util->Cmm_OutputOpExists(name, &output) && output) select_row(app, output);
    }
    // Ends the batch once all rows are in, which is when the menubar is brought up to date.
    menu.Finish();
  }
  // This loop stands outside the application check, so the tolerances are un-highlighted even when
  // no row could be selected.
  for (const std::string& name : tolerances)
    if (ZQS::Cam::InspTolOp* tolerance = util->Cmm_GetTolOpFromName(name)) HighlightInspectionOperation(tolerance, false);
  return 0;
}

// Does the same for features, but in one loop and only with an application: without one, neither
// the selection nor the highlighting changes.
int InspOntItem::SelectConstructionFeatureNodeForDeletion(const std::vector<std::string>& features) {
  const InspLookUp util(SETUP_ask_current_setup());
  UI_ONT_app* app = AskApplication();
  if (!app) return 0;
  UI_ONT_MenuBatch menu(app);
  for (const std::string& name : features)
    if (ZQS::Cam::InspFeatOp* feature = util->Cmm_GetFeatOpFromName(name)) {
      select_row(app, feature);
      HighlightInspectionOperation(feature, false);
    }
  menu.Finish();
  return 0;
}

}  // namespace ZQS::CamUI

// ---------------------------------------------------------------------------
// Tolerance paste.

namespace {

// Deleter for arrays that the host hands over and that must go back through SM_free, not delete.
struct SmFreeArray {
  void operator()(void* memory) const { SM_free(memory); }
};

// The copy buffer's objects (a copy the caller owns).
std::vector<PARAM*> copy_buffer() {
  PARAM** objects = nullptr;
  int count = 0;
  CAM_clipboard_ask_copy_buffer(&objects, &count);
  // Takes over the array so it is freed on return, after its pointers have been copied into the
  // vector. A null array gives an empty vector.
  const std::unique_ptr<PARAM*, SmFreeArray> owned(objects);
  return objects ? std::vector<PARAM*>(objects, objects + count) : std::vector<PARAM*>();
}

// Pastes through the inspection setup interface; the tags pasted (empty
// when the paste was taken back).
std::vector<tag_t> paste(const std::vector<tag_t>& tags, tag_t target, int placement) {
  auto* journal = dynamic_cast<ZQS::JAM::SetupOperations*>(
      ZQS::JAM::ClassInitializer::GetJournalledInterface("CAM.InspectionSetup"));
  // Without the interface, or with no tags, nothing is pasted and the result is empty.
  if (!journal || tags.empty()) return {};
  int count = 0;
  tag_t* pasted = nullptr;
  journal->Paste(SETUP_ask_tag(SETUP_ask_current_setup()), 0, static_cast<int>(tags.size()), tags.data(), target,
                 placement, &count, &pasted);
  // The tags are copied into the vector before the host's array is freed at the end of the
  // function.
  const std::unique_ptr<tag_t, SmFreeArray> owned(pasted);
  return pasted ? std::vector<tag_t>(pasted, pasted + count) : std::vector<tag_t>();
}

}  // namespace

namespace ZQS::CamUI {

// One tolerance among the copied objects is enough to send the whole paste through
// PasteToleranceNode.
bool InspOntItem::CopyBufferHoldsTolerance() {
  for (PARAM* object : copy_buffer())
    if (is_tolerance(object)) return true;
  return false;
}

// Pastes in two rounds: first the copied objects at the last selected node, then the output
// operations of the tolerances among them. Each pasted output is then given the name of its pasted
// tolerance. Returns 0 whether or not anything was pasted.
int InspOntItem::PasteToleranceNode(int command) {
  UI_ONT_app* app = AskApplication();
  UI_ONT_s* ont = app ? app->Ask_UI_ONT() : nullptr;
  const std::vector<PARAM*> copied = copy_buffer();
  PARAM* target = UI_ONT_ask_last_selected_node(ont);
  if (copied.empty() || !target) return 0;
  // 851 (Paste Inside) gives 1, 850 gives 0, and both 803 and 852 give 2.
  const int placement = command == 851 ? 1 : command == 850 ? 0 : 2;
  std::vector<tag_t> tags;
  for (PARAM* object : copied) tags.push_back(object->GetTag());
  const std::vector<tag_t> pasted = paste(tags, target->GetTag(), placement);
  // Positions in pasted can stand for positions in copied only when the two counts match, and the
  // pairing of outputs below depends on that.
  const bool complete = !pasted.empty() && pasted.size() == copied.size();

  // The output operations of the copied tolerances, in order, with the
  // position of the tolerance each belongs to.
  const ZQS::Cam::CmmFeatUtil util(SETUP_ask_current_setup());
  std::vector<tag_t> outputs;
  // Runs parallel to outputs: outputs[j] belongs to copied[owner[j]]. If four objects are copied
  // and those at positions 1 and 3 are tolerances with outputs, owner is {1, 3}, and the second
  // pasted output is paired with pasted[3].
  std::vector<std::size_t> owner;
  for (std::size_t k = 0; k < copied.size(); ++k) {
    if (copied[k]->class_id() != ZQS::Cam::InspTolOpClassId) continue;
    ZQS::Cam::InspOutputOp* output = nullptr;
    if (!util.Cmm_OutputOpExists(copied[k]->name(), &output) || !output) continue;
    outputs.push_back(output->GetTag());
    owner.push_back(k);
  }
  if (!outputs.empty()) {
    // The outputs are placed relative to the first original output, not to the node selected as
    // target.
    const std::vector<tag_t> pasted_outputs = paste(outputs, outputs.front(), 2);
    // Both rounds must be complete before anything is paired; with a tag missing, an index could
    // point to the wrong tolerance or past the end.
    if (complete && pasted_outputs.size() == outputs.size()) {
      for (std::size_t j = 0; j < pasted_outputs.size(); ++j) {
        // The cast gives null for a tag that does not lead to an output operation, and that pair
        // is then skipped.
        auto* output = dynamic_cast<ZQS::Cam::InspOutputOp*>(CSO_ask_object_of_tag(pasted_outputs[j]));
        PARAM* tolerance = CSO_ask_object_of_tag(pasted[owner[j]]);
        if (output && tolerance) output->SetToleranceName(tolerance->name().c_str());
      }
    }
  }
  // Reached even when nothing was pasted, so the trees show the state after both rounds.
  UI_ONT_refresh_all_trees(ont);
  return 0;
}

}  // namespace ZQS::CamUI
