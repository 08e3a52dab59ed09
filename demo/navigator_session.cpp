#include "navigator_session.hpp"

#include "navigator_panels.hpp"

#include <cstddef>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "demo_session.hpp"
#include "demo_verify.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/callback.hpp"
#include "host/cam/application.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/generate.hpp"
#include "host/cam/param_set.hpp"
#include "host/cam/path.hpp"
#include "host/cam/session.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host/registry.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/ring.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/treelist.hpp"
#include "host/toolkit/web_browser.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_insert.hpp"
#include "navigator/ui_setup_clipboard.hpp"
#include "navigator/ui_setup_divide.hpp"
#include "navigator/ui_setup_edit.hpp"
#include "navigator/ui_setup_generate.hpp"
#include "navigator/ui_setup_gouge.hpp"
#include "navigator/ui_setup_toolpath.hpp"
#include "navigator/ui_setup_objects.hpp"
#include "host/cam/visualize.hpp"
#include "platform/guards.hpp"
#include "platform/ring.hpp"
#include "sample_insp.hpp"
#include "sample_libraries.hpp"
#include "sample_setup.hpp"
#include "sample_templates.hpp"
#include "sample_tool_library.hpp"

namespace demo {
namespace {

std::ostream* g_out = nullptr;  // where the host's commands report, while the session runs

constexpr int kRenameButton = 19471;
constexpr int kApplyFilterButton = 19511;
constexpr int kPasteAfterReason = 77;

// Callback indices of the tool-path commands (the navigator's callback table).
constexpr int kGenerate = 23;
constexpr int kParallelGenerate = 25;
constexpr int kGougeCheck = 43;
constexpr int kListGouges = 61;
constexpr int kDivide = 62;
constexpr int kTilt = 63;
constexpr int kDivideByHolder = 65;
constexpr int kOptimizeFeedRate = 71;
constexpr int kShortestTool = 72;
constexpr int kReplay = 24;
constexpr int kUnload = 30;
constexpr int kDeletePath = 31;

void switch_view(UI_ONT_s* ont, int view) { UI_ONT_switch_view(ont, static_cast<UI_ONT_tree_mode_t>(view)); }

// The page the browser shows after the export, or a note that it showed none.
void export_to_browser(UI_ONT_s* ont) {
  const std::size_t before = host::shown_urls().size();
  UI_ONT_export_to_browser(ont);
  if (host::shown_urls().size() == before) {
    *g_out << "(nothing was exported)\n";
    return;
  }
  *g_out << "the browser shows " << host::shown_urls().back().url << "\n";
}

// "Apply Filter" is a toggle: choosing it has switched it already. The
// navigator follows: its filter is active while the toggle is on, and every
// view is rebuilt (filtered, or showing all) as the filter dialog rebuilds
// them. The criteria stay what the filter dialog last stored.
void apply_filter(UI_ONT_s* ont) {
  bool on = false;
  MB_ask_toggle_state(kApplyFilterButton, &on);
  ZQS::UI_ONT_app* app = ont->app;
  app->SetFilterActivity(on);
  if (!on) {
    UI_ONT__show_all_nodes(ont);
    *g_out << "the filter is off: every view shows all its objects\n";
    return;
  }
  UI_ONT__apply_filter_to_tree(ont);
  const bool criteria = app->AskFilterByName() || app->AskFilterByTool() || app->AskFilterByRel() ||
                        app->AskFilterOperType() > 0 || app->AskFilterEditType() > 0 || app->AskFilterDomainType() > 0;
  *g_out << "the filter is applied to every view"
         << (criteria ? "" : " (it has no criteria yet: Create Filter sets them, so every object passes)") << "\n";
}

// "Rename" is the setup's rename command: it starts editing the last
// selected row's name in place; `rename <row> <text>` types the new name.
void rename_selected(UI_ONT_s* ont) {
  PARAM* object = UI_ONT_ask_last_selected_node(ont);
  if (UI_SETUP__oper_rename(ont) != 1 || !object) return;
  *g_out << "editing the name of " << object->name() << " in place (type rename " << object->name()
         << " <new name>)\n";
}

// The create dialogs open beside the navigator with the last selected
// object (the navigator's own Insert entries come with its insert request).
void insert(UI_ONT_s* ont, UI_ONT_insert_id_e id) {
  UI_ONT__insert_object_in_view(ont, id, UI_ONT_ask_last_selected_node(ont));
}

// List: the CAM core lists the selected objects' paths, and asks the
// library to show the listing (the core's listing callback).
void list_paths(UI_ONT_s* ont) {
  platform::RingPtr selected(UI_ONT_ask_selected_nodes(ont));
  UI_SETUP_list_path_record_s record;
  record.objects = selected.get();
  UI_SETUP_list_tool_path_cb(0, &record, nullptr);
}

void run_callback(UI_ONT_s* ont, int index, int reason);

// Tool Path/Delete: the navigator's command deletes the selection's paths
// through the CAM core, which then asks the library to refresh each changed
// operation's row (the path-deletion callback's refresh).
void delete_paths(UI_ONT_s* ont) {
  platform::RingPtr selected(UI_ONT_ask_selected_nodes(ont));
  platform::RingPtr changed(UI_SETUP_collect_items(nullptr, selected.get()));
  run_callback(ont, kDeletePath, kDeletePath);
  for (RING_node_s* node = changed ? changed->first : nullptr; node; node = node->next) {
    UI_SETUP_delete_path_record_s record;
    record.kind = UI_SETUP_DELETE_PATH_REFRESH;
    record.object = static_cast<PARAM*>(node->app_data);
    UI_SETUP_delete_tool_path_cb(0, &record, nullptr);
  }
}

// A button whose command is a navigator callback runs that callback, with
// the reason the host passes for it.
void run_callback(UI_ONT_s* ont, int index, int reason) {
  UI_ONT_exec_cb_statements(ont->app, index, reason, UI_ONT_VALUE_COMMAND, false);
}

// What the host runs for the main menubar's navigator buttons: a function
// of the demo host, or the navigator's callback at an index (run with the
// reason the host passes for it).
struct ButtonCommand {
  int button;
  const char* label;
  void (*run)(UI_ONT_s* ont);  // null: a callback, or no command at all
  int callback = -1;           // the callback's index; -1 for none
  int reason = 0;
  bool offered() const { return run || callback >= 0; }
};
constexpr ButtonCommand callback_button(int button, const char* label, int index, int reason = -1) {
  return ButtonCommand{button, label, nullptr, index, reason < 0 ? index : reason};
}

constexpr ButtonCommand kButtonCommands[] = {
    {19459, "Program Order View", [](UI_ONT_s* ont) { switch_view(ont, UI_ONT_PROGRAM_ORDER_VIEW); }},
    {19460, "Machining Method View", [](UI_ONT_s* ont) { switch_view(ont, UI_ONT_MACHINING_METHOD_VIEW); }},
    {19461, "Geometry View", [](UI_ONT_s* ont) { switch_view(ont, UI_ONT_GEOMETRY_VIEW); }},
    {19462, "Machine Tool View", [](UI_ONT_s* ont) { switch_view(ont, UI_ONT_MACHINE_TOOL_VIEW); }},
    {19463, "Configure...", [](UI_ONT_s*) { UI_ONT_properties(UI_ONT_PROPERTY_PAGE_COLUMNS); }},
    {19466, "Properties", [](UI_ONT_s*) { UI_ONT_properties(UI_ONT_PROPERTY_PAGE_GENERAL); }},
    {19553, "Expand All", [](UI_ONT_s* ont) { UI_ONT_do_expand_all_nodes(ont, true); }},
    {19554, "Collapse All", [](UI_ONT_s* ont) { UI_ONT_do_expand_all_nodes(ont, false); }},
    {19555, "Export to Browser", export_to_browser},
    {19481, "Find Object", [](UI_ONT_s* ont) { UI_ONT__process_find(ont); }},
    {19510, "Create Filter", UI_ONT__filter_dialog},
    {kApplyFilterButton, "Apply Filter", apply_filter},
    {kRenameButton, "Rename", rename_selected},
    {19440, "Create Operation...", [](UI_ONT_s* ont) { insert(ont, UI_ONT_INSERT_OPERATION); }},
    {19442, "Create Program...", [](UI_ONT_s* ont) { insert(ont, UI_ONT_INSERT_PROGRAM); }},
    {19443, "Create Tool...", [](UI_ONT_s* ont) { insert(ont, UI_ONT_INSERT_TOOL); }},
    {19444, "Create Geometry...", [](UI_ONT_s* ont) { insert(ont, UI_ONT_INSERT_GEOMETRY); }},
    {19445, "Create Method...", [](UI_ONT_s* ont) { insert(ont, UI_ONT_INSERT_METHOD); }},
    callback_button(19467, "Edit...", UI_ONT_CB_EDIT),
    callback_button(19472, "Delete", UI_ONT_CB_DELETE),
    callback_button(19468, "Cut", UI_ONT_CB_CUT),
    callback_button(19469, "Copy", UI_ONT_CB_COPY),
    // Paste places the clipboard's objects after the selected object.
    callback_button(19470, "Paste", UI_ONT_CB_PASTE, kPasteAfterReason),
    // Tool paths.
    callback_button(19497, "Generate", kGenerate),
    callback_button(19496, "Replay", kReplay),
    {19495, "List", list_paths},
    {19503, "Delete", delete_paths},
    callback_button(19509, "Unload", kUnload),
    callback_button(19498, "Parallel Generate", kParallelGenerate),
    callback_button(19502, "Gouge Check...", kGougeCheck),
    callback_button(19573, "List Gouges...", kListGouges),
    callback_button(19504, "Divide...", kDivide),
    callback_button(19505, "Tilt Tool Axis...", kTilt),
    callback_button(19506, "Divide by Holder...", kDivideByHolder),
    callback_button(19632, "Optimize Feed Rate", kOptimizeFeedRate),
    callback_button(19633, "Report Shortest Tool", kShortestTool),
    // The host's Verify... opens Tool Path Visualization over the selection.
    {19500, "Verify...", verify_selection},
    {19561, "Export to Spreadsheet", nullptr},
};

const ButtonCommand* command_of(int button) {
  for (const ButtonCommand& command : kButtonCommands)
    if (command.button == button) return &command;
  return nullptr;
}

// Every other button of the menubar (the commands on objects, tool paths and
// workpieces the navigator's menus reach) says that the demo host has no
// command behind it.
void run_button(int button) {
  const ButtonCommand* command = command_of(button);
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (command && command->offered() && ont && ont->app) {
    if (command->run)
      command->run(ont);
    else
      run_callback(ont, command->callback, command->reason);
    return;
  }
  std::string label = command ? command->label : "";
  for (const host::MenubarButtonState& state : host::menubar_buttons())
    if (state.button.id == button) label = state.button.label;
  *g_out << "(the demo host offers no \"" << label << "\" command: button " << button << ")\n";
}

// The buttons' commands bound for the session; a navigator button without a
// command is made insensitive, so that the navigator's menus leave it out.
class MenubarCommands {
 public:
  explicit MenubarCommands(std::ostream& out) {
    g_out = &out;
    for (const host::MenubarButtonState& state : host::menubar_buttons()) {
      if (state.has_command) continue;
      host::set_menubar_command(state.button.id, run_button);
      bound_.push_back(state.button.id);
    }
    for (const ButtonCommand& command : kButtonCommands)
      if (!command.offered()) MB_set_sensitivity(MB_ask_main_menubar(), command.button, false);
  }
  ~MenubarCommands() {
    for (int button : bound_) host::set_menubar_command(button, {});
    g_out = nullptr;
  }
  MenubarCommands(const MenubarCommands&) = delete;
  MenubarCommands& operator=(const MenubarCommands&) = delete;

 private:
  std::vector<int> bound_;
};

// What the host registers in the navigator's callback table: the setup's
// commands of the library, with the setup's interface record as their
// client data, and the commands the demo host has none for, which report
// the call and do nothing more.
struct LibraryCallback {
  UI_ONT_app_types_cb_t index;
  UI_ONT_callback_fn run;
};
constexpr LibraryCallback kLibraryCallbacks[] = {
    {UI_ONT_CB_EDIT, UI_SETUP__oper_edit},
    {UI_ONT_CB_DELETE, UI_SETUP__edit_delete},
    {UI_ONT_CB_CUT, UI_SETUP__edit_cut},
    {UI_ONT_CB_COPY, UI_SETUP__edit_copy},
    {UI_ONT_CB_PASTE, UI_SETUP__edit_paste},
    {UI_ONT_CB_PASTE_INSIDE, UI_SETUP__edit_paste},
    {UI_ONT_CB_APPROVE, UI_SETUP__object_approve},
    {UI_ONT_CB_UNAPPROVE, UI_SETUP__object_unapprove},
    {UI_ONT_CB_ADOPT, UI_SETUP__edit_adopt},
    {UI_ONT_CB_GENERATE, UI_SETUP__path_generate},
    {static_cast<UI_ONT_app_types_cb_t>(kParallelGenerate), UI_SETUP__path_background_generate},
    {UI_ONT_CB_STOP_PARALLEL_GENERATE, UI_SETUP__path_stop_background_generate},
    {static_cast<UI_ONT_app_types_cb_t>(kGougeCheck), UI_SETUP__tp_gouge},
    {static_cast<UI_ONT_app_types_cb_t>(kListGouges), UI_SETUP__tp_list_gouges},
    {static_cast<UI_ONT_app_types_cb_t>(kDivide), UI_SETUP__tp_divide},
    {static_cast<UI_ONT_app_types_cb_t>(kTilt), UI_SETUP__tp_tilt},
    {static_cast<UI_ONT_app_types_cb_t>(kDivideByHolder), UI_SETUP__tp_split},
    {static_cast<UI_ONT_app_types_cb_t>(kOptimizeFeedRate), UI_SETUP__optimize_feedrate},
    {static_cast<UI_ONT_app_types_cb_t>(kShortestTool), UI_SETUP__tp_min_tool_len},
    {static_cast<UI_ONT_app_types_cb_t>(kReplay), UI_SETUP__path_replay},
    {static_cast<UI_ONT_app_types_cb_t>(kUnload), UI_SETUP__path_unload},
    {static_cast<UI_ONT_app_types_cb_t>(kDeletePath), UI_SETUP__path_delete},
    {UI_ONT_CB_LOCK, UI_SETUP__path_lock},
    {UI_ONT_CB_SWEPT_VOLUME, UI_SETUP__path_calculate_swept_volume},
};

struct HostCallback {
  UI_ONT_app_types_cb_t index;
  const char* name;
};
constexpr HostCallback kHostCallbacks[] = {
    {UI_ONT_CB_OPTIMIZE, "Optimize"},
    {UI_ONT_CB_ALTERNATE_GROUPS, "Alternate Groups"},
    {UI_ONT_CB_FIND_RELATED_FEATURES, "Find Related Features"},
    {UI_ONT_CB_TEACH_OPERATIONS, "Teach Operations"},
    {UI_ONT_CB_FEATURE_STATUS, "Feature Status"},
};

int report_callback(UI_ONT_s* ont) {
  const auto* callback = static_cast<const HostCallback*>(ont->client_data);
  const int value = ont->callback_struct ? ont->callback_struct->value : 0;
  *g_out << "the navigator calls the host's " << callback->name << " (callback " << callback->index << ", reason "
         << ont->reason << ", value " << value << "): the demo host does nothing more\n";
  return 0;
}

void register_host_callbacks(UI_ONT_s* ont, UI_SETUP_s& record) {
  std::vector<UI_ONT_callback_fn> functions;
  std::vector<UI_ONT_app_types_cb_t> indices;
  std::vector<void*> client_data;
  for (const LibraryCallback& callback : kLibraryCallbacks) {
    functions.push_back(callback.run);
    indices.push_back(callback.index);
    client_data.push_back(&record);
  }
  for (const HostCallback& callback : kHostCallbacks) {
    functions.push_back(report_callback);
    indices.push_back(callback.index);
    client_data.push_back(const_cast<HostCallback*>(&callback));
  }
  UI_ONT_register_callback(ont, functions.data(), indices.data(), client_data.data(),
                           static_cast<int>(functions.size()));
}

// The library's callbacks on the CAM core's lists, as the host installs them
// for the session: the core's replay hands its objects to the library's.
class CoreCallbacks {
 public:
  CoreCallbacks()
      : replay_(CALLBACK_add_function(
            CALLBACK_ask_reason_number(CALLBACK_REPLAY_TOOL_PATH),
            [](int reason, const void* data, void* client) {
              UI_SETUP_replay_tool_path_cb(
                  reason, static_cast<UI_SETUP_replay_record_s*>(const_cast<void*>(data)), client);
            },
            nullptr)) {}
  ~CoreCallbacks() { CALLBACK_remove_function(replay_); }
  CoreCallbacks(const CoreCallbacks&) = delete;
  CoreCallbacks& operator=(const CoreCallbacks&) = delete;

 private:
  CALLBACK_handle_t replay_;
};

// The navigator of the setup, found through the setup's interface record
// while it lives.
class Navigator {
 public:
  Navigator(SETUP& setup, UI_SETUP_s& record, bool inspection)
      : record_(record),
        app_(inspection ? ZQS::CamUI::InspOntFactory::Create(&setup) : ZQS::UI_ONT_appFactory::create(&setup)) {
    record_.ont = app_->Ask_UI_ONT();
  }
  ~Navigator() {
    record_.ont = nullptr;
    OM_delete_object(app_);
  }
  Navigator(const Navigator&) = delete;
  Navigator& operator=(const Navigator&) = delete;
  ZQS::UI_ONT_app* app() const { return app_; }
  UI_ONT_s* handle() const { return app_->Ask_UI_ONT(); }

 private:
  UI_SETUP_s& record_;
  ZQS::UI_ONT_app* app_;
};

// Where the layouts went: the registry file, or the hive in memory.
void report_storage(std::ostream& out) {
  const auto file = host::registry_file();
  out << "column layouts stored in ";
  if (!file)
    out << "the registry in memory only (" << host::kRegistryDirVariable << " is not set)\n";
  else if (!host::registry_file_writable())
    out << "the registry in memory only (the file " << file->string() << " could not be read)\n";
  else
    out << file->string() << "\n";
}

// The CAM core's session (its option set of templates, its current object),
// current for a scope.
class CamCoreSession {
 public:
  CamCoreSession() : previous_(ZID_arssion_ask_current()) {
    ZID_arssion_set_current(&session_);
    host::testing::open_sample_libraries(&session_);  // its Tcl interpreters, the material records
  }
  ~CamCoreSession() { ZID_arssion_set_current(previous_); }
  CamCoreSession(const CamCoreSession&) = delete;
  CamCoreSession& operator=(const CamCoreSession&) = delete;

 private:
  ZID_arssion session_;
  ZID_arssion* previous_;
};

// The sample as a new user finds it in the demo's own session (tests build
// theirs without this): the sample's part is the work part, WORKPIECE holds
// the block as its part and its blank, and the operations the sample shows
// with a generated path have that path in memory (the generator's), their
// states as the sample gives them; so visualisation and replay work at once.
void prepare_default_session(const host::testing::SampleSession& sample) {
  const host::testing::SampleObjects& o = sample.objects();
  // The sample's part file is the work part, as when the host opened it.
  if (PART_ask_work_part() == NULL_TAG) host::geom::set_work_part("sample_block.prt");
  for (const int kind : {3000, 3001}) {
    platform::PoolGuard lists("default session geometry");
    RING_header_s* list = CAMGEOM_create_list_in_pool(lists.get(), lists.get());
    CAMGEOM_append_item(list, sample.part().body);
    NCGEOM_write_camgeom_list_of_type(o.workpiece, list, kind);
  }
  for (PARAM* operation : {o.cavity_mill, o.floor_finish}) {
    if (!OPR_has_path(operation) || OPR_ask_tool_path(operation)) continue;
    const OPR_path_s state = OPR_ask_path_state(operation);
    std::vector<std::string> warnings;
    OPR_set_tool_path(operation, CAM_generate_path(CAM_generate_snapshot(operation), &warnings));
    OPR_edit_path_state(operation) = state;
  }
}

}  // namespace

// The inspection application current for a scope, with the sample's
// inspection objects.
class InspectionApplication {
 public:
  InspectionApplication(bool on, SETUP& setup) : on_(on) {
    if (!on_) return;
    host::set_current_application(UI_APPLICATION_INSPECTION);
    host::cam::set_inspection_application(true);
    host::testing::build_inspection_setup(setup);
  }
  ~InspectionApplication() {
    if (!on_) return;
    host::cam::set_inspection_application(false);
    host::set_current_application(0);
  }
  InspectionApplication(const InspectionApplication&) = delete;
  InspectionApplication& operator=(const InspectionApplication&) = delete;

 private:
  bool on_;
};

int run_navigator_session(Console& console, bool inspection) {
  std::ostream& out = console.out();
  host::testing::SampleSession sample;
  // The CAM core's session, current while the demo's runs, and the site's
  // template parts (the inspection application's own in inspection) and
  // tool library: the sample set.
  CamCoreSession cam_core;
  host::use_real_clock(true);  // background generations run in real time
  if (inspection)
    host::testing::use_sample_inspection_templates();
  else
    host::testing::use_sample_templates();
  host::testing::use_sample_tool_library();
  host::testing::use_sample_device_library();
  // The site's IPW resolutions of material removal (coarse, medium, fine):
  // cells of about 1, 0.5 and 0.25 mm over the sample's 100 mm block.
  host::cam::visualize_preferences().ipw_res_fast = 100;
  host::cam::visualize_preferences().ipw_res_normal = 200;
  host::cam::visualize_preferences().ipw_res_fine = 400;
  host::cam::visualize_preferences().min_box_fast = 1;
  host::cam::visualize_preferences().min_box_normal = 0;
  host::cam::visualize_preferences().min_box_fine = 0;
  InspectionApplication inspection_application(inspection, sample.setup());
  CamUiSession session(sample.record());
  MenubarCommands commands(out);
  Navigator navigator(sample.setup(), sample.record(), inspection);
  NavigatorPanels panels(navigator.app());
  host::testing::use_sample_param_sets(sample.objects());
  // The values the group dialog edits, as the method and an operation that
  // inherits from it hold them when their parameter set is dumped.
  for (const ZQS::PARAM* object : {sample.objects().mill_rough, sample.objects().cavity_mill})
    host::add_live_param_items(object, {109, 265, 264, 370, 4000, 427});
  // The geometry the geometry row selects: the workpiece's part, and the
  // operation's blank with its kind and its block offsets (the dump's name
  // column widens to the offsets' name).
  host::add_live_param_items(sample.objects().workpiece, {3000, 3001});
  host::add_live_param_items(sample.objects().cavity_mill, {3001, 380, 382});
  // The part boundaries the boundary-list dialog selects for FLOOR_FINISH.
  host::add_live_param_items(sample.objects().floor_finish, {3003});
  if (!inspection) prepare_default_session(sample);
  register_host_callbacks(navigator.handle(), sample.record());
  const CoreCallbacks core_callbacks;
  UI_ONT_reset_setup(navigator.handle(), &sample.setup());
  UI_CAM_show_navigation();
  out << "CAM session: the sample setup with its " << (inspection ? "Inspection Navigator" : "Operation Navigator")
      << " (type help)\n";
  console.showTree(true);

  if (!console.run()) out << "(end of input: the session closes)\n";
  navigator.app()->StoreStatus();
  report_storage(out);
  return 0;
}

}  // namespace demo
