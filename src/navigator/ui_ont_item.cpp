#include "navigator/ui_ont_item.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "framework/ui_cam_util.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/events.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/names.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/custdef.hpp"
#include "host/env.hpp"
#include "host/geom/display.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/nav/column.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/transient.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "host/toolkit/treelist.hpp"
#include "host/uicomp.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_columns.hpp"
#include "navigator/ui_ont_debug.hpp"
#include "navigator/ui_ont_insert.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_ont_menus.hpp"
#include "navigator/ui_ont_schema.hpp"
#include "navigator/ui_setup_clipboard.hpp"
#include "navigator/ui_setup_clipboard_internal.hpp"
#include "navigator/ui_sim_kim.hpp"
#include "platform/translate.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"

namespace ZQS {

namespace {

// The drag check of a multi-row drag, shared by all items: the verdict of the
// pass (0 allowed, 1 refused) and the rows asked so far. A new item clears it.
int drag_check_verdict = 0;
int drag_check_calls = 0;

struct StateIcon {
  int state;
  const char* name;
};
constexpr StateIcon kStateIcons[] = {
    {UI_ONT_STATE_COMPLETE, "checkgreen"},      {UI_ONT_STATE_REPOST, "exclamationyellow"},
    {UI_ONT_STATE_REGENERATE, "none"},          {UI_ONT_STATE_INCOMPLETE, "cam_incomplete_status"},
    {UI_ONT_STATE_APPROVED, "greencheck_user"}, {UI_ONT_STATE_WAITING, "clock"},
    {UI_ONT_STATE_GENERATING, "hourglass"},
};

// Whether the object is the root of the program, machine tool, geometry or
// method view of the current setup.
bool is_view_root(const PARAM* object) {
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup || !object) return false;
  for (int view : {CAM_VIEW_PROGRAM, CAM_VIEW_MACHINE, CAM_VIEW_GEOMETRY, CAM_VIEW_METHOD})
    if (setup->root(view) == object) return true;
  return false;
}

char* persistent_copy(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(CMEM_private_alloc_persistent(size, __FILE__, __LINE__));
  std::memcpy(copy, text, size);
  return copy;
}

constexpr int kNoMenuColumn = 4422;           // the tree list's column number that shows no menu
constexpr int kRenamedFlag = 0x40000;         // change flag of a renamed object
constexpr std::size_t kEventNameSize = 144;   // an event's name is read into this many bytes
constexpr std::size_t kRenameTextSize = 134;  // the shortened name is formatted into this many bytes
constexpr const char* kCutVolumePreview = "ZQII_CAM_CUT_VOLUME_PREVIEW";

bool busy_status(int status) { return status == CAM_STATUS_WAITING || status == CAM_STATUS_GENERATING; }

// Being generated in parallel, or waiting for it: an operation itself, a
// group through one of its members.
bool is_busy(const PARAM* object) {
  if (!object) return false;
  if (OPR_is_operation(object)) return busy_status(CAM_ask_status(object));
  if (!NCGRP_is_group(object)) return false;
  const auto& members = CAM_ask_members(object);
  return std::any_of(members.begin(), members.end(), [](const PARAM* member) {
    return OPR_is_operation(member) && busy_status(CAM_ask_status(member));
  });
}

bool cut_volume_preview_enabled() {
  const char* value = ENV_translate_variable(kCutVolumePreview);
  return value && *value && std::strcmp(value, "0") != 0;
}

// ---- menus -----------------------------------------------------------------------

// What a command of the item menu runs: a main-menubar button, so that it
// runs as from the menubar, or else a callback statement of the navigator.
struct MenuCommand {
  int id;
  int button;  // 0: the callback statement runs
  int index;   // callback statement
  int reason;
  bool modal;
  bool inert_with_dialog;  // does nothing while a command dialog is open
};
constexpr MenuCommand button(int id, int button_id, bool inert_with_dialog = false) {
  return MenuCommand{id, button_id, -1, 0, false, inert_with_dialog};
}
constexpr MenuCommand statement(int id, int index) { return MenuCommand{id, 0, index, index, true, false}; }
constexpr MenuCommand modeless_statement(int id, int index, int reason) {
  return MenuCommand{id, 0, index, reason, false, false};
}
// clang-format off
constexpr MenuCommand kMenuCommands[] = {
    button(200, 19467, true),   button(201, 19478),  button(202, 19479),  button(205, 19484),
    button(206, 19473),         button(207, 19489),  button(209, 19488),  button(211, 19483),
    button(212, 19630),         button(213, 19635),  button(250, 19486),  button(251, 19487),
    button(252, 19477),         button(300, 19497),  button(301, 19496),  button(302, 19495),
    button(303, 19494),         button(304, 19502),  button(305, 19500),  button(306, 19508),
    button(307, 19509),         button(308, 19503),  button(309, 19501),  button(310, 19573),
    button(311, 19504),         statement(312, 32),  button(313, 19506),  button(314, 19632),
    button(315, 19633),         button(316, 19498),  statement(317, 26),  button(318, 19505),
    statement(319, 73),         button(400, 19490),  button(401, 19491),  button(402, 19493),
    button(403, 19567),         button(404, 19571),  button(405, 19492),  button(406, 19626),
    button(407, 19627),         button(408, 19628),  button(409, 19629),  button(500, 19512),
    button(800, 19468),         modeless_statement(801, UI_ONT_CB_PASTE, UI_ONT_CB_PASTE),
    button(802, 19469),         button(804, 19471),  button(805, 19472),
    modeless_statement(851, UI_ONT_CB_PASTE_INSIDE, UI_ONT_REASON_PASTE),
    button(852, 19470),         statement(900, 20),  statement(901, 9),   button(902, 19480),
    statement(903, 53),         statement(904, 21),  button(905, 19485),  button(906, 19565, true),
    button(907, 19569),         statement(908, 13),  button(909, 19566),  statement(910, 51),
    button(911, 19631),         statement(912, 14),  statement(913, 52),
};
// clang-format on

// The item-menu entries of each callback index: an entry goes while its
// index is not sensitive.
struct SensitiveEntry {
  int index;
  int entry;
};
// clang-format off
constexpr SensitiveEntry kSensitiveEntries[] = {
    {2, 200},   {4, 211},   {5, 205},   {6, 201},   {7, 202},   {8, 206},   {9, 901},   {10, 207},  {11, 209},
    {13, 908},  {14, 912},  {15, 800},  {16, 801},  {17, 802},  {18, 851},  {18, 852},  {19, 805},  {20, 900},
    {21, 904},  {23, 300},  {24, 301},  {25, 316},  {26, 317},  {27, 302},  {28, 303},  {29, 306},  {30, 307},
    {31, 308},  {32, 312},  {33, 500},  {34, 501},  {43, 304},  {44, 400},  {45, 401},  {46, 402},  {47, 305},
    {48, 309},  {50, 902},  {51, 910},  {52, 913},  {53, 903},  {54, 905},  {55, 212},  {56, 906},  {57, 909},
    {58, 403},  {59, 907},  {60, 404},  {61, 310},  {62, 311},  {63, 318},  {64, 405},  {65, 313},  {66, 406},
    {67, 407},  {68, 408},  {69, 409},  {70, 911},  {71, 314},  {72, 315},  {73, 319},  {74, 213},
};
// clang-format on

// While a command dialog is open a row offers only the workpiece displays
// (not the thickness colouring) and the Debug submenu.
constexpr int kRemovedWithDialogOpen[] = {
    800, 801, 802, 805, 851, 852, 804, 200, 201, 202, 902, 110, 205, 905, 206, 213, 900, 904, 910, 913, 903, 901,
    907, 906, 909, 207, 209, 212, 908, 912, 211, 250, 251, 252, 911, 120, 300, 301, 316, 317, 302, 314, 303, 304,
    311, 318, 313, 310, 305, 309, 319, 306, 307, 308, 312, 315, 500, 160, 700, 704, 701, 702, 703, 405,
};

const MenuCommand* find_command(int id) {
  for (const MenuCommand& command : kMenuCommands)
    if (command.id == id) return &command;
  return nullptr;
}

// ---- tooltips --------------------------------------------------------------------

std::string column_tooltip(PARAM* object, int column) {
  char text[UI_ONT_kCellTextSize] = {};
  UI_ONT__ask_column_value(object, column, true, text);
  text[UI_ONT_kCellTextSize - 1] = '\0';
  return text;
}

// The event set of the first of the attributes that the object has and that
// names one; null when none does.
const ZQS::UDE_set* event_set(const PARAM* object, std::initializer_list<int> attributes) {
  for (int attribute : attributes) {
    if (!object->has_attribute(attribute) || object->ask_att_type(attribute) != ZQS::PARAM_ATT_TAG) continue;
    if (const ZQS::UDE_set* set = UDE_set_ask(object->ask_tag(attribute))) return set;
  }
  return nullptr;
}

// The events' names one per line, no line end after the last. A name is
// read as the core hands it over (at most kEventNameSize - 1 characters),
// and the listing takes the room the names read need, whatever their length.
char* event_listing(const ZQS::UDE_set& set) {
  const std::vector<std::string>& events = set.events();
  std::string listing;
  for (std::size_t k = 0; k < events.size(); ++k) {
    char name[kEventNameSize];
    std::snprintf(name, sizeof name, "%s", events[k].c_str());
    if (k > 0) listing += '\n';
    listing += name;
  }
  return persistent_copy(listing.c_str());
}

char* events_tooltip(const PARAM* object, std::initializer_list<int> attributes, const char* none) {
  if (const ZQS::UDE_set* set = event_set(object, attributes)) return event_listing(*set);
  return persistent_copy(platform::translate(none).c_str());
}

bool equal_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// How many objects a view has selected and, when asked, how many of them are
// operations, each counted no further than two: a row's selection change asks
// only whether there is more than one, so a long selection is not walked per
// row.
struct SelectionCounts {
  int objects = 0;
  int operations = 0;
};
SelectionCounts count_selected(UI_ONT_app* app, int view, bool count_operations) {
  SelectionCounts counts;
  TL_tree_list* list = view >= 0 ? app->AskTreeList(view) : nullptr;
  if (!list) return counts;
  for (TL_item_s* row = TL_ask_first_selected_item(list); row; row = TL_ask_next_selected_item(list, row)) {
    UI_ONT_item* item = UI_ONT__item_of_row(list, row);
    PARAM* object = item ? item->AskParamObj() : nullptr;
    if (!object) continue;
    counts.objects = std::min(counts.objects + 1, 2);
    if (count_operations && UI_ONT__is_operation(object)) counts.operations = std::min(counts.operations + 1, 2);
    if (counts.objects == 2 && (!count_operations || counts.operations == 2)) break;
  }
  return counts;
}

}  // namespace

UI_ONT_item* UI_ONT_itemFactory::create(const char* name) {
  auto* item = static_cast<UI_ONT_item*>(OM::ObjectFactory::CreateObject(UI_ONT_item::ThisClassId, OM::kObjectMemory));
  item->init_create(name);
  return item;
}

void UI_ONT_item::init_create(const char* name) {
  Log();
  SetString(nameAttId, name ? name : "");
  ZQ_TRCOL_add(this);
  drag_check_verdict = 0;
  drag_check_calls = 0;
}

void UI_ONT_item::cascade_destroy() {
  implement_destroy();
  ZQTL_node::cascade_destroy();
}

void UI_ONT_item::implement_destroy() {
  UI_ONT_app* app = AskApplication();
  if (app && app->AskLastSelectedItem() == this) app->SetLastSelectedItem(nullptr);
  ZQ_TRCOL_remove(this);
}

void UI_ONT_item::Log() {
  if (!IsLogged()) OM__log(this);
}

void UI_ONT_item::SetParamObj(PARAM* object) {
  Log();
  SetReferencedObject(param_objAttId, object);
}
PARAM* UI_ONT_item::AskParamObj() { return static_cast<PARAM*>(GetReferencedObject(param_objAttId)); }
void UI_ONT_item::SetApplication(UI_ONT_app* app) {
  Log();
  SetReferencedObject(applicationAttId, app);
}
UI_ONT_app* UI_ONT_item::AskApplication() { return static_cast<UI_ONT_app*>(GetReferencedObject(applicationAttId)); }
void UI_ONT_item::SetTLItem(TL_item_s* row) {
  Log();
  SetPointer(tl_itemAttId, row);
}
TL_item_s* UI_ONT_item::AskTLItem() { return static_cast<TL_item_s*>(GetPointer(tl_itemAttId)); }
bool UI_ONT_item::IsTemporarySuppressDisplay() { return GetLogical(m_temporarySuppressDisplayAttId); }
void UI_ONT_item::SetTemporarySuppressDisplay(bool suppress) {
  Log();
  SetLogical(m_temporarySuppressDisplayAttId, suppress);
}
const char* UI_ONT_item::AskName() { return GetString(nameAttId); }

bool UI_ONT_item::ItemHasChildren() { return !CAM_ask_members(AskParamObj()).empty(); }

// The row shows the object's status as its state image and, except for the
// view roots, the icon of its class; the application indexes the row.
void UI_ONT_item::OnInsertIntoTree(TL_tree_list* list, TL_item_s* row) {
  PARAM* object = AskParamObj();
  SetTLItem(row);
  int state = UI_ONT_STATE_NONE;
  if (!is_view_root(object)) {
    state = UI_ONT__ask_status_state(object);
    const char* icon = object ? UI_ZID_arssion_ask_default_icon(object) : "";
    TL_set_item_icons(list, row, icon, icon);
  }
  TL_set_state_image(list, row, state);
  TL_set_cell_text(list, row, 0, AskName());
  if (UI_ONT_app* app = AskApplication()) app->RememberRow(list, object, row);
}

// The row owns its item. The list's application forgets the row also when
// an undo took back the item's own attributes (an item made after the mark).
void UI_ONT_item::OnRemoveFromTree(TL_tree_list* list, TL_item_s* row) {
  UI_ONT_app* app = AskApplication();
  if (!app) app = dynamic_cast<UI_ONT_app*>(TL_ask_application(list));
  if (app) app->ForgetRow(list, row);
  OM_delete_object(this);
}

void UI_ONT_item::OnExpand(TL_tree_list* list, TL_item_s* row) {
  UI_ONT_app* app = AskApplication();
  PARAM* object = AskParamObj();
  if (!app || !object) return;
  for (PARAM* member : CAM_ask_members(object)) UI_ONT__insert_item(app->Ask_UI_ONT(), list, member, row, TL_ITEM_LAST);
}

void UI_ONT_item::ExpandStateChanged(bool expanded) {
  PARAM* object = AskParamObj();
  if (NCGRP_is_group(object)) NCGRP_set_expanded(object, expanded);
}

int UI_ONT_item::GetIcon(TL_tree_list* /*list*/, const char* name) {
  UI_ONT_app* app = AskApplication();
  return app ? ZQTL_ask_icon(app->AskTreeManager(), name) : 0;
}

char* UI_ONT_item::GetStateIconName(int state) {
  for (const StateIcon& icon : kStateIcons)
    if (icon.state == state) return persistent_copy(icon.name);
  return persistent_copy("");
}

UI_ONT_s* UI_ONT_item::Handle() {
  UI_ONT_app* app = AskApplication();
  return app ? app->Ask_UI_ONT() : nullptr;
}

// ---------------------------------------------------------------------------
// Selection.

void UI_ONT_item::OnSelected(TL_tree_list* /*list*/, TL_cell_t* /*cell*/, bool selected) {
  UI_ONT_app* app = AskApplication();
  PARAM* object = AskParamObj();
  if (!app || !object) return;
  UI_ONT_s* ont = app->Ask_UI_ONT();
  const int visible = app->AskVisibleTree();
  // A refresh puts back the selection of the view it rebuilds.
  const int view = app->AskRefreshTree() != -1 ? app->AskRefreshTree() : visible;
  const bool operation = UI_ONT__is_operation(object);
  const bool preview = cut_volume_preview_enabled();
  const SelectionCounts selection = count_selected(app, visible, preview);
  if (selected) {
    if (operation && CCD_ask_ont_select_in_all_views()) app->SetDoSelectionInAllViews(true);
    app->SelectItem(view, this);
    const bool display_allowed = selection.objects < 2 || app->IsMultipleObjectDisplayAllowed(ont);
    if (UI_ONT__display_on_select_enabled() && display_allowed && !IsTemporarySuppressDisplay())
      UI_ONT_display_selected_item(ont, object);
    UI_ONT__report_selected(app, object);
    if (preview) ZQS::Cam::IPW::SetActiveOperation(operation ? object : nullptr);
  } else {
    app->RemoveSelectedNonOprInView(view, object);
    UI_ONT__report_deselected(app, object);
    if (UI_ONT__display_on_select_enabled() && selection.objects == 0) DSS_REFRSH_refresh_display();
    if (CP_ask_ont_display_selected_item() && (operation || UI_ONT__is_ncoptim(object))) {
      if (UI_SETUP_s* record = UI_ONT__setup_record(ont)) record->remove_display(object);
      if (auto* display = dynamic_cast<CamUI::OntToolPathDisplay*>(OPR_ask_path_display(object)))
        display->DeleteDisplay();
    }
  }
  if (preview && selection.operations != 1) ZQS::Cam::IPW::SetActiveOperation(nullptr);
  // The machine model shows the tool or turret the row stands for.
  const int class_id = PARAM_ask_class_id(object);
  if (class_id != CAM_CLASS_CUTTER && class_id != CAM_CLASS_CUTTER_ASSM && class_id != CAM_CLASS_NCMCT_TURRET) return;
  ZQS::Cam::KinematicModel* model = SETUP_ask_initial_kinematics(CAM_ask_setup_of_object(object));
  ZQS::Cam::KinematicComponent* component = model ? model->find_component(object) : nullptr;
  if (!component) return;
  model->clear_selection();
  model->select_component(component, selected);
  UI_SIM_KIM_select_component(component, selected, false);
}

void UI_ONT_item::OnDefaultAction(TL_tree_list* /*list*/, TL_cell_t* /*cell*/) {
  UI_ONT_app* app = AskApplication();
  PARAM* object = AskParamObj();
  UI_ONT_s* ont = Handle();
  if (!app || !ont || (object && busy_status(CAM_ask_status(object))) || UI_ONT_is_da2_open(ont)) return;
  {
    // The panels wait for the edit; they are filled again on every path.
    struct PanelsOff {
      UI_ONT_app* app;
      explicit PanelsOff(UI_ONT_app* a) : app(a) { app->SetPopulateSecondaryWindows(false); }
      ~PanelsOff() { app->SetPopulateSecondaryWindows(true); }
      PanelsOff(const PanelsOff&) = delete;
      PanelsOff& operator=(const PanelsOff&) = delete;
    } panels_off(app);
    const int visible = app->AskVisibleTree();
    ViewScope scope(ont, visible);
    UI_ONT__deselect_all_nodes(ont);
    app->SelectItem(visible, this);
  }
  UI_ONT_exec_cb_statements(app, UI_ONT_CB_EDIT, UI_ONT_CB_EDIT, UI_ONT_VALUE_COMMAND, true);
}

// ---------------------------------------------------------------------------
// Context menu and its commands.

TL_menu_entry_s* UI_ONT_item::GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* /*point*/) {
  UI_ONT_app* app = AskApplication();
  TL_item_s* row = cell && cell->item ? cell->item : AskTLItem();
  if (list && row && TL_is_item(list, row)) {
    // The row joins the selection without being displayed: an unselected
    // row is selected alone, a selected row keeps the selection it is in.
    struct QuietSelection {
      UI_ONT_item* item;
      explicit QuietSelection(UI_ONT_item* i) : item(i) { item->SetTemporarySuppressDisplay(true); }
      ~QuietSelection() { item->SetTemporarySuppressDisplay(false); }
      QuietSelection(const QuietSelection&) = delete;
      QuietSelection& operator=(const QuietSelection&) = delete;
    } quiet(this);
    if (!TL_ask_item_state(list, row, TL_STATE_SELECTED)) TL_select_item(list, row, TL_SELECT_ONLY);
  }
  if (cell && cell->column == kNoMenuColumn) return nullptr;
  TL_menu_entry_s* menu = UI_ONT__load_item_menu();
  if (TL_menu_entry_s* edit = UI_ONT__find_menu_entry(menu, UI_ONT_MENU_EDIT)) edit->flags |= TL_MENU_DEFAULT;
  if (app) UI_ONT_hide_by_type(menu, app->AskSelectedParamItems(app->AskVisibleTree()), app->AskLastSelectedItem());
  if (UI_ONT_is_da2_open(Handle())) {
    UI_ONT__remove_menu_entries(menu, kRemovedWithDialogOpen);
  } else if (app) {
    for (const SensitiveEntry& e : kSensitiveEntries)
      if (!app->AskMenuEntrySens(e.index)) UI_ONT__remove_menu_entries(menu, {e.entry});
  }
  if (!ZQUI_is_display_debug()) UI_ONT__remove_menu_entries(menu, {UI_ONT_MENU_DEBUG});
  return menu;
}

void UI_ONT_item::OnMenuCommand(TL_tree_list* /*list*/, TL_item_s* /*row*/, int id, void* /*client_data*/) {
  UI_ONT_app* app = AskApplication();
  if (!app) return;
  const int visible = app->AskVisibleTree();
  if (visible < 0 || visible > UI_ONT_CLIPBOARD_VIEW) return;
  UI_ONT_NavigatorActionScope action;
  if (const MenuCommand* command = find_command(id)) {
    if (command->inert_with_dialog && UI_ONT_is_da2_open(Handle())) return;
    if (command->button) {
      MB_activate_button(MB_ask_main_menubar(), command->button);
      return;
    }
    UI_ONT_exec_cb_statements(app, command->index, command->reason, UI_ONT_VALUE_COMMAND, command->modal);
    return;
  }
  if (id >= UI_ONT_INSERT_OPERATION && id <= UI_ONT_INSERT_PROGRAM) {
    UI_ONT__insert_object(this, id);
    return;
  }
  UI_ONT__debug_menu_command(this, id);
}

// ---------------------------------------------------------------------------
// Drag.

int UI_ONT_item::IsDragAllowed(TL_tree_list* list, TL_cell_t* /*cell*/) {
  UI_ONT_app* app = AskApplication();
  PARAM* object = AskParamObj();
  const int selected = list ? TL_ask_selected_count(list) : 0;
  // What this row alone forbids.
  bool allowed = object && app && !CAM_is_system_object(object) && !UI_ONT_is_da2_open(Handle());
  if (allowed && NCMCT_has_machine_for_isv(CAM_ask_setup_of_object(object)))
    allowed = !((NCMCT_is_turret(object) && !NCMCT_is_library_object(object)) || NCMCT_is_pocket(object));
  if (selected <= 1) return allowed && !is_busy(object) ? 1 : 0;
  // Several rows: the tree list asks once per selected row. The first ask of
  // the pass scans them all (one busy object refuses every row), the others
  // take its verdict, and the last one clears it for the next pass. Every
  // ask counts, also one this row refuses by itself, so that a pass always
  // ends where the tree list ends it.
  if (drag_check_calls == 0) {
    const int view = app ? app->AskViewOfTreeList(list) : -1;
    const std::vector<PARAM*> objects =
        view >= 0 ? UI_ONT__ring_objects(app->AskSelectedParamItems(view)) : std::vector<PARAM*>{};
    drag_check_verdict = std::any_of(objects.begin(), objects.end(), is_busy) ? 1 : 0;
  }
  const bool refused = drag_check_verdict != 0;
  if (++drag_check_calls >= selected) {
    drag_check_calls = 0;
    drag_check_verdict = 0;
  }
  return allowed && !refused ? 1 : 0;
}

// Drop.

int UI_ONT_item::IsValidDropSite(TL_tree_list* /*list*/, TL_cell_t* /*source*/, TL_cell_t* /*target*/) {
  UI_ONT_app* app = AskApplication();
  PARAM* target = AskParamObj();
  UI_ONT_s* ont = Handle();
  if (!app || !target || !ont) return 0;
  clipboard::DropHandle handle(ont, app);
  const clipboard::PoolObjects dragged(app->AskMemPool(), UI_ONT__ring_objects(app->AskSelectedParamItems(ont->view)));
  return UI_SETUP_can_paste(ont, target, dragged.data(), dragged.count()) ? 1 : 0;
}

bool UI_ONT_item::OnDrop(TL_tree_list* list, TL_cell_t* source, TL_cell_t* target) {
  UI_ONT_app* app = AskApplication();
  UI_ONT_s* ont = Handle();
  UI_ONT_item* dragged = source && source->item ? UI_ONT__item_of_row(list, source->item) : nullptr;
  if (!app || !ont || !dragged || !target || !target->item || !UI_ONT__item_of_row(list, target->item)) return false;
  PARAM* dragged_object = dragged->AskParamObj();
  const int view_before = ont->view;
  int moved = 1;
  {
    clipboard::DropHandle handle(ont, app);
    // The dragged rows are the selection; it is taken before it is cleared.
    std::vector<PARAM*> objects = UI_ONT__ring_objects(app->AskSelectedParamItems(ont->view));
    if (objects.empty() && dragged_object) objects.push_back(dragged_object);
    const clipboard::PoolObjects moving(app->AskMemPool(), objects);
    UI_ONT__deselect_all_nodes(ont);
    moved = ui_setup__edit_drag_move(ont, AskParamObj(), moving.data(), moving.count());
    if (moved == 1) UI_ONT__deselect_all_nodes(ont);
  }
  // Nothing moved: the dragged row is selected again where it was.
  if (moved == 1 && dragged_object)
    if (UI_ONT_item* row_item = UI_ONT__ask_item(dragged_object, app->AskTreeList(view_before)))
      app->SelectItem(view_before, row_item);
  return true;
}

// ---------------------------------------------------------------------------
// Renaming in place.

void* UI_ONT_item::OnBeginLabelEdit(TL_tree_list* /*list*/, TL_cell_t* cell) {
  if (!cell || cell->column != 0) return nullptr;
  PARAM* object = AskParamObj();
  if (!object || CAM_is_system_object(object)) {
    mtClearStatusArea();
    return nullptr;
  }
  if (busy_status(CAM_ask_status(object))) return nullptr;
  mtPromptArea(platform::translate("Enter new object name"));
  return this;
}

int UI_ONT_item::OnEndLabelEdit(TL_tree_list* /*list*/, TL_cell_t* /*cell*/, const char* text) {
  PARAM* object = AskParamObj();
  if (!object) return TL_LABEL_EDIT_REFUSED;
  std::string name = text ? text : "";
  // A change of letter case alone is no new name.
  if (equal_ignoring_case(name, object->name())) {
    mtPromptArea("");
    return TL_LABEL_EDIT_DONE;
  }
  const int class_id = PARAM_ask_class_id(object);
  std::string shortened;
  if (CAM_name_validate(class_id, name.c_str(), CAM_NAME_FIRST_LETTER_OR_DIGIT, &shortened) == CAM_NAME_TOO_LONG) {
    mtWarningDialog(platform::translate("Rename"),
                    {platform::translate_fill("The name exceeds the maximum length.\nIt will be shortened to %d "
                                          "characters or less.",
                                          {std::to_string(CAM_NAME_MAX_LENGTH)})});
    char copy[kRenameTextSize];
    std::snprintf(copy, sizeof copy, "%s", shortened.c_str());
    name = copy;
  }
  if (!UI_CAM_is_valid_name(class_id, name.c_str(), CAM_NAME_FIRST_LETTER_OR_DIGIT)) return TL_LABEL_EDIT_REFUSED;
  auto* iqy = dynamic_cast<JAM::IQYObject*>(JAM::ClassInitializer::GetJournalledInterface("IQYObject"));
  if (!iqy) return TL_LABEL_EDIT_REFUSED;
  // The machine model's component of a tool, turret or pocket bears its name too.
  ZQS::Cam::KinematicModel* model = nullptr;
  ZQS::Cam::KinematicComponent* component = nullptr;
  if (CUTTER_is_tool(object) || NCMCT_is_turret(object) || NCMCT_is_pocket(object)) {
    model = SETUP_ask_initial_kinematics(CAM_ask_setup_of_object(object));
    component = model ? model->find_component(object) : nullptr;
  }
  iqy->SetName(object->GetTag(), name);
  UI_ONT_s* ont = Handle();
  UI_ONT_refresh_node(ont, object);
  // Members show their group's name in their cells.
  if (NCGRP_is_group(object))
    for (PARAM* member : std::vector<PARAM*>(CAM_ask_members(object))) UI_ONT_refresh_node(ont, member);
  if (component) {
    iqy->SetName(component->GetTag(), name);
    model->update_item(component);
  }
  UPDATE_log_object_changed(object->GetTag(), kRenamedFlag);
  UPDATE_do_update();
  mtPromptArea("");
  return TL_LABEL_EDIT_DONE;
}

// ---------------------------------------------------------------------------
// Tooltips.

char* UI_ONT_item::GetTooltipText(TL_tree_list* /*list*/, TL_cell_t* cell) {
  UI_ONT_app* app = AskApplication();
  PARAM* object = AskParamObj();
  if (!app || !object || !cell) return nullptr;
  int id = -1;
  for (const NAV_column* column : app->ViewColumns(app->AskVisibleTree()))
    if (column->ask_tl_column() == cell->column) {
      id = column->ask_type();
      break;
    }
  switch (id) {
    case UI_ONT_COLUMN_NAME:
    case UI_ONT_COLUMN_TOOLCHANGE:
    case UI_ONT_COLUMN_PATH:
    case UI_ONT_COLUMN_IPW:
    case UI_ONT_COLUMN_GOUGE_CHECK:
    case UI_ONT_COLUMN_OPTIMIZE_FEED:
      return persistent_copy(column_tooltip(object, id).c_str());
    case UI_ONT_COLUMN_TIME:
    case UI_ONT_COLUMN_LENGTH: {
      const std::string tip = column_tooltip(object, id);
      return tip.empty() ? nullptr : persistent_copy(tip.c_str());
    }
    case UI_ONT_COLUMN_START_EVENTS:
      return events_tooltip(object, {PARAM_ATT_START_EVENTS, PARAM_ATT_START_EVENTS_MC, PARAM_ATT_START_OF_PATH_EVENTS},
                            "Start Event");
    case UI_ONT_COLUMN_END_EVENTS:
      return events_tooltip(object, {PARAM_ATT_END_EVENTS_MC, PARAM_ATT_END_OF_PATH_EVENTS}, "End Event");
    default:
      return nullptr;
  }
}

}  // namespace ZQS

void UI_ONT_NavigatorActionScope::set(int action) {
  if (UI_ZID_arssion_s* session = UI_CAM_ask_session()) session->last_navigator_action = action;
}
