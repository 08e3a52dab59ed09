// Verbs of the machining-feature navigator: `features` makes the navigator
// of the sample part as the host does (module root and navigator by their
// factories, the navigator held by the CAM UI session, Initialize) with the
// sample's features (four holes, a pocket, two feature groups, a second MCS)
// and prints its views (the feature view, then the group view); then it shows the menubar states the navigator keeps,
// its context menu (greyed entries marked), a selection with the preview
// file it posts, and closes it.
//
// The sample features' pictures: when ZQII_CAM_FEATURE_IMAGES_DIR is not
// set, the demo host writes HOLE.tif into a private directory of its own and
// names it there.
#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/env.hpp"
#include "host/callback.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/ude_set_builder.hpp"
#include "host/cam/feature_recognition.hpp"
#include "host/custdef.hpp"
#include "host/toolkit/listing.hpp"
#include "host/cam/feature_teaching.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/features.hpp"
#include "host/geom/part.hpp"
#include "host/uicomp.hpp"
#include "host/uifw.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "host/file.hpp"
#include "host/nav/preview.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/context.hpp"
#include "host/toolkit/console_driver.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/tree_app.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "host/toolkit/tree_render.hpp"
#include "host/toolkit/treelist.hpp"
#include "host/cam/toolpath.hpp"
#include "path_events.hpp"
#include "platform/env.hpp"
#include "platform/text.hpp"
#include "sample_cam_assembly.hpp"
#include "sample_features.hpp"

namespace demo {
namespace {

using ZQS::CamUI::MfNavApp;

struct FeatureNavigator {
  ZQS::CamUI::MfNavModuleRoot* root = nullptr;
  MfNavApp* app = nullptr;
  std::filesystem::path images;
  // The sample's features, added to the setup once: a navigator opened
  // again after close shows the same ones.
  std::optional<host::testing::SampleFeatures> features;
  // The sample part made an assembly (`features assembly`), once.
  bool assembly = false;
  // The sample machined twice (`features cam-assembly`), once.
  bool cam_assembly = false;
  // The feature-process group (`features processes`), made once.
  PARAM* process_group = nullptr;
};
FeatureNavigator& navigator() {
  static FeatureNavigator n;
  return n;
}

void provide_images() {
  if (platform::env_get("ZQII_CAM_FEATURE_IMAGES_DIR")) return;
  FeatureNavigator& n = navigator();
  n.images = host::make_private_directory("feature-images-");
  std::ofstream(n.images / "HOLE.tif") << "II*";
  host::env_set_overlay("ZQII_CAM_FEATURE_IMAGES_DIR", n.images.string() + "/");
}

void show_view(Console& console, ZQS::Nav::NavigatorView* view) {
  MfNavApp* app = navigator().app;
  console.out() << "=== " << app->LongName() << " - " << view->GetName() << " ===\n";
  TL_tree_list* list = view->GetTreeList();
  // An indented tree: each row with its state image in [], its other cells
  // after '|' (icon cells in <>).
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row)) {
    console.out() << (TL_ask_item_state(list, row, TL_STATE_SELECTED) ? "* " : "  ")
                  << std::string(static_cast<std::size_t>(2 * TL_ask_depth(list, row)), ' ')
                  << TL_ask_cell_text(list, row, 0);
    // Part and component rows: their icon in {}, and whether they are greyed.
    if (dynamic_cast<ZQS::CamUI::MfNavPartItem*>(TL_ask_item_data(list, row))) {
      console.out() << " {" << TL_ask_item_icon(list, row, false) << "}";
      if (std::string(TL_ask_item_color(list, row)) == "#a0a0a0") console.out() << " (grey)";
    }
    if (ZQS::ZQTL_node* node = TL_ask_item_data(list, row))
      if (char* icon = node->GetStateIconName(TL_ask_state_image(list, row))) {
        if (*icon) console.out() << " [" << icon << "]";
        SM_free(icon);
      }
    for (int c = 1; c < TL_ask_column_count(list); ++c) {
      const std::string cell = TL_ask_cell_text(list, row, c);
      if (cell.empty()) continue;
      const bool icon = TL_ask_column_property(list, c, TL_COLUMN_ICON) != 0;
      console.out() << " | " << (icon ? "<" + cell + ">" : cell);
    }
    console.out() << "\n";
  }
}

void show_menubar(Console& console) {
  struct Button {
    int id;
    const char* label;
  };
  const Button buttons[] = {{19584, "Tag Features..."},   {19595, "Create Process"}, {19596, "Show Valid Feature Groups"},
                            {19597, "Delete"},            {19598, "Information"},    {19603, "Export Feature"},
                            {19593, "Create Feature Process..."}};
  std::string on, off;
  for (const Button& b : buttons) {
    bool sensitive = false;
    MB_ask_sensitivity(MB_ask_main_menubar(), b.id, &sensitive);
    std::string& list = sensitive ? on : off;
    list += (list.empty() ? "" : ", ") + std::string(b.label);
  }
  console.out() << "feature menubar: sensitive [" << on << "] insensitive [" << off << "]\n";
  for (const char* name : {"ZQ_CAM_MFNAV_FEATURE_VIEW", "ZQ_CAM_MFNAV_GROUP_VIEW", "ZQ_CAM_MFNAV_MASTER_VIEW"}) {
    int button = 0;
    bool state = false;
    MB_ask_button_by_name(MB_ask_main_menubar(), name, &button);
    MB_ask_toggle_state(button, &state);
    console.out() << "  " << name << (state ? " [x]" : " [ ]") << "\n";
  }
}

void show_menu(Console& console) {
  MfNavApp* app = navigator().app;
  TL_menu_entry_s* menu = app->GetContextMenu(app->GetTreeList(), nullptr, nullptr);
  if (!menu) {
    console.out() << "the navigator shows no menu now\n";
    return;
  }
  console.out() << "context menu of the feature navigator:\n";
  for (const auto& e : host::tl::shown_entries(menu)) {
    console.out() << std::string(static_cast<std::size_t>(2 + 2 * e.depth), ' ');
    if (e.flags & TL_MENU_CHECKED) console.out() << "[x] ";
    if (e.flags & TL_MENU_UNCHECKED) console.out() << "[ ] ";
    console.out() << e.label << (e.type == TL_MENU_SUBMENU ? " >" : "");
    // The navigator greys entries of insensitive buttons with flag 16; the
    // framework marks commands that cannot run now.
    if (e.flags & (16u | TL_MENU_INSENSITIVE)) console.out() << "  (greyed)";
    console.out() << "\n";
  }
  app->FreeMenu(menu);
}

void open_navigator(Console& console) {
  FeatureNavigator& n = navigator();
  UI_ZID_arssion_s* session = UI_CAM_ask_session();
  SETUP* setup = SETUP_ask_current_setup();
  if (!session || !session->ui_setup || !setup) return console.refuse("'features' needs the CAM session");
  host::testing::SampleObjects objects;
  objects.drilling = setup->find("DRILLING");
  objects.mcs_mill = setup->find("MCS_MILL");
  objects.workpiece = setup->find("WORKPIECE");
  if (!objects.drilling || !objects.mcs_mill || !objects.workpiece) return console.refuse("the setup is not the sample's");
  provide_images();
  if (!n.features) {
    n.features = host::testing::add_sample_features(*setup, objects);
    // What the features library knows of the holes: DRILLING machines them
    // with DRILL_D6; the CAM core draws its objects, so the global
    // selection takes them.
    PARAM* tool = setup->find("DRILL_D6");
    for (ZQS::NCFEAT* hole : n.features->holes) {
      hole->AddOperation(objects.drilling->GetTag());
      if (tool) hole->AddTool(tool->GetTag());
    }
    for (PARAM* object : {objects.drilling, tool})
      if (object) host::geom::set_displayable(object->GetTag(), 105, 1);
  }
  const host::testing::SampleFeatures& features = *n.features;
  n.root = ZQS::CamUI::MfNavModuleRootFactory::Create();
  n.app = ZQS::CamUI::MfNavAppFactory::Create(n.root);
  session->ui_setup->mfn = n.app;
  std::vector<ZQS::OM::Object*> shown(features.holes.begin(), features.holes.end());
  shown.push_back(features.pocket);
  n.app->SetSelection(shown);
  n.app->Initialize();
  n.app->HideByType(n.app->GetCurrentView());
}

// Closes the navigator as the host does, and lets go of what it was given
// (its preview directory among them).
void shut_navigator() {
  FeatureNavigator& n = navigator();
  if (!n.app) return;
  n.app->Close();
  OM_delete_object(n.app);
  OM_delete_object(n.root);
  n.app = nullptr;
  n.root = nullptr;
  if (!n.images.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(n.images, ignored);
    host::env_unset_overlay("ZQII_CAM_FEATURE_IMAGES_DIR");
    n.images.clear();
  }
}

void close_navigator(Console& console) {
  if (!navigator().app) return console.refuse("the feature navigator is not open");
  shut_navigator();
  console.out() << "feature navigator closed\n";
}

// The view shown for a gesture (0: features, 1: groups), every row of it
// expanded as a user would before reaching a row; the gestures of its list.
host::tl::Gestures view_gestures(int index) {
  MfNavApp* app = navigator().app;
  ZQS::Nav::NavigatorView* view = app->GetView(index);
  app->SetActiveView(view);
  TL_tree_list* list = view->GetTreeList();
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row))
    if (TL_ask_first_child(list, row)) TL_expand_item(list, row, TL_EXPAND);
  return host::tl::Gestures(list);
}

// A row of the gestures' list by name (NAME#2 for the second), or null with
// the refusal said.
TL_item_s* gesture_row(Console& console, const host::tl::Gestures& gestures, const std::string& name) {
  try {
    return gestures.row(name);
  } catch (const host::UsageError&) {
    console.refuse("the view has no row \"" + platform::excerpt(name) + "\"");
    return nullptr;
  }
}

// Renames a feature in place on the feature view: the name typed reaches the
// feature's row as a user's edit of its first cell.
void rename_feature(Console& console, const std::vector<std::string>& operands) {
  if (operands.size() != 3) return console.refuse("'features rename' takes a row and the new name");
  host::tl::Gestures gestures = view_gestures(0);
  TL_item_s* row = gesture_row(console, gestures, operands[1]);
  if (!row) return;
  const int answer = gestures.rename(row, operands[2]);
  console.out() << "rename " << platform::excerpt(operands[1]) << ": "
                << (answer == TL_LABEL_EDIT_ACCEPTED ? "now " + std::string(TL_ask_cell_text(gestures.list(), row, 0))
                    : answer == 0                    ? std::string("the row cannot be renamed")
                                                     : "refused, the row keeps " +
                                                           std::string(TL_ask_cell_text(gestures.list(), row, 0)))
                << "\n";
}

// Drags a row of the group view (with the other selected rows, when it is
// selected) onto another row.
void drag_feature(Console& console, const std::vector<std::string>& operands) {
  if (operands.size() != 3) return console.refuse("'features drag' takes a row and the row it is dropped on");
  host::tl::Gestures gestures = view_gestures(1);
  TL_item_s* row = gesture_row(console, gestures, operands[1]);
  TL_item_s* target = row ? gesture_row(console, gestures, operands[2]) : nullptr;
  if (!target) return;
  const host::tl::DragResult result = gestures.drag(row, target);
  console.out() << "drag " << platform::excerpt(operands[1]) << " onto " << platform::excerpt(operands[2]) << ": "
                << (result == host::tl::DragResult::Dropped      ? "dropped"
                    : result == host::tl::DragResult::NoDropSite ? "not a drop site"
                                                                 : "the drag is refused")
                << "\n";
}

// The row of the active view whose first cell reads the name; null (and
// the refusal said) when there is none.
TL_item_s* active_row(Console& console, const std::string& name) {
  TL_tree_list* list = navigator().app->GetActiveView()->GetTreeList();
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row))
    if (name == TL_ask_cell_text(list, row, 0)) return row;
  console.refuse("the view has no row \"" + platform::excerpt(name) + "\"");
  return nullptr;
}

// The names of the objects in the host's global selection (what the
// operation navigator follows), in the order selected.
void show_global_selection(Console& console) {
  console.out() << "global selection:";
  for (tag_t tag : host::selection_list(PSCM_LIST_SELECTED)) {
    ZQS::OM::Object* object = OM_ask_object_of_tag(tag);
    if (auto* param = dynamic_cast<ZQS::PARAM*>(object))
      console.out() << " " << param->name();
    else if (auto* feature = dynamic_cast<ZQS::NCFEAT*>(object))
      console.out() << " " << feature->GetName();
    else
      console.out() << " object " << tag;
  }
  console.out() << "\n";
}

// The machining features the part has now.
void show_part_features(Console& console) {
  console.out() << "features of the part:";
  for (const ZQS::NCFEAT* feature : MFM_ask_features_of_part(0)) console.out() << " " << feature->GetName();
  console.out() << "\n";
}

// Runs a command of the navigator on the selected rows as its menu entry does.
// What the stand-in process dialog saw selected (names), each run.
std::vector<std::string>& process_dialog_selection() {
  static std::vector<std::string> names;
  return names;
}
int process_dialog_work(ZQS::OM::Object* data) {
  if (auto* app = dynamic_cast<MfNavApp*>(data))
    for (tag_t tag : app->GetSelectedTags())
      if (const ZQS::NCFEAT* feature = MFM_ask_feature(tag)) process_dialog_selection().push_back(feature->GetName());
  return 0;
}

// The feature-process groups of the setup: process state, features and
// their match values (2: the feature no longer matches its process).
void show_process_groups(Console& console) {
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup) return;
  for (const PARAM* group : setup->objects()) {
    if (!CAM_is_of_class(group, CAM_CLASS_FEATURE_PROCESS_GEOMETRY) || !setup->holds(group)) continue;
    console.out() << "process group " << group->name() << ": state " << FPG_ask_state(group) << ", redistributed "
                  << host::cam::fpg_redistribute_count(group) << " time(s), features";
    for (unsigned int tag : FBM_geom_ask_features(group))
      if (const ZQS::NCFEAT* feature = MFM_ask_feature(tag))
        console.out() << " " << feature->GetName() << " (match " << FPG_ask_match(group, feature) << ")";
    console.out() << "\n";
  }
}

// A feature-process group, PROCESS below WORKPIECE, made (once) for HOLE_3
// and HOLE_4 as the host's process dialog leaves it: not approved yet, and
// HOLE_4 no longer matching; the group view is shown with it.
void add_process_group(Console& console) {
  FeatureNavigator& n = navigator();
  if (!n.process_group) {
    const host::testing::SampleFeatures& f = *n.features;
    n.process_group = host::cam::create_feature_group_of_class(
        CAM_CLASS_FEATURE_PROCESS_GEOMETRY, "PROCESS", {"HOLE"}, {f.holes[2]->GetTag(), f.holes[3]->GetTag()},
        SETUP_ask_current_setup()->find("WORKPIECE"));
    host::cam::set_process_state(n.process_group, 2);
    host::cam::set_feature_match(n.process_group, f.holes[3], 2);
    // HOLE_GROUP's own process: an operation its features' events apply to.
    MFM_create_process(f.hole_group);
  }
  n.app->Refresh();
  view_gestures(1);
  show_view(console, n.app->GetView(1));
  show_process_groups(console);
}

// The stand-in event-set dialog offers one event of the kind being edited.
bool& editing_start_events() {
  static bool start = true;
  return start;
}
int event_set_dialog_work(ZQS::OM::Object* data) {
  if (auto* set = dynamic_cast<ZQS::CamBuilder::UdeSet*>(data))
    set->events.push_back(editing_start_events() ? "Coolant_On" : "Coolant_Off");
  return 0;
}

// The event sets committed for operations and features.
void show_object_events(Console& console) {
  const auto name_of = [](unsigned tag) -> std::string {
    if (const ZQS::NCFEAT* feature = MFM_ask_feature(tag)) return feature->GetName();
    const auto* param = dynamic_cast<const PARAM*>(OM_ask_object_of_tag(tag));
    return param ? param->name() : "<" + std::to_string(tag) + ">";
  };
  if (host::cam::object_event_sets().empty()) console.out() << "no event sets\n";
  for (const host::cam::ObjectEventSet& set : host::cam::object_event_sets()) {
    console.out() << (set.event_end == 0 ? "start" : "end") << " events";
    for (const std::string& event : set.events) console.out() << " " << event;
    console.out() << " for operations";
    for (unsigned tag : set.operations) console.out() << " " << name_of(tag);
    console.out() << " and features";
    for (unsigned tag : set.features) console.out() << " " << name_of(tag);
    console.out() << "\n";
  }
}

// What the batch run left: the report lines the information window
// received, and each process creation (parent group, features, template).
std::size_t& batch_listing_start() {
  static std::size_t start = 0;
  return start;
}
void show_batch_outcome(Console& console) {
  const std::vector<std::string>& lines = host::listing_lines();
  console.out() << "report:\n";
  for (std::size_t i = batch_listing_start(); i < lines.size(); ++i) console.out() << "  " << lines[i] << "\n";
  for (const host::cam::ProcessCreation& made : host::cam::process_creations())
    console.out() << "processes made for " << made.features.size() << " feature(s), parent group \""
                  << made.parent_group_name << "\", template " << made.template_file.value_or("(none)") << "\n";
}

// The batch run's settings as a site would have them: the recognition
// finds a slot the part does not have yet, processes come from the hole
// template of the site's template directory, and the information window
// shows the report.
void prepare_batch() {
  host::cam::set_recognizable_features({{"SLOT", "SLOT_1"}, {"HOLE", "HOLE_1"}});
  host::cam::set_process_template_default(std::string("/site/templates/hole_making.prt"));
  host::set_customer_default("display_info_window", 1);
  batch_listing_start() = host::listing_line_count();
}

void run_command(Console& console, const std::string& name) {
  struct Command {
    const char* name;
    int id;
  };
  static const Command kCommands[] = {{"approve", 19604},         {"flip", 19609},
                                      {"find-operations", 19607}, {"find-tools", 19608},
                                      {"delete", 19597},          {"apply-filter", 19586},
                                      {"teach", 19579},           {"create-process", 19593},
                                      {"approve-process", 19620}, {"redistribute", 19619},
                                      {"recreate", 19618},        {"create-processes", 19594},
                                      {"start-events", 19599},    {"end-events", 19600}};
  const Command* found = nullptr;
  for (const Command& c : kCommands)
    if (name == c.name) found = &c;
  if (!found)
    return console.refuse(
        "'features run' takes approve, flip, find-operations, find-tools, delete, apply-filter, teach, "
        "create-process, approve-process, redistribute, recreate, create-processes, start-events or end-events");
  MfNavApp* app = navigator().app;
  ZQS::Nav::NavigatorView* view = app->GetActiveView();
  // The active view's own command when both views have one of the id.
  ZQS::Nav::NavigatorCommand* command = app->FindCommand(found->id);
  for (ZQS::Nav::NavigatorCommand* c : app->GetCommands())
    if (c->GetId() == found->id && c->GetView() == view) command = c;
  if (!command || !command->CanExecute(view, -1))
    return console.refuse("\"" + name + "\" is not available for the selection");
  const std::vector<tag_t> selected = app->GetSelectedTags();
  mtClearStatusArea();
  const bool process_command = found->id >= 19618 && found->id <= 19620;
  if (found->id == 19593 || found->id == 19618) {
    process_dialog_selection().clear();
    host::set_builder_dialog_work("ZQS::CamUI::CreateFeatureProcess", process_dialog_work);
  }
  if (found->id == 19594) prepare_batch();
  if (found->id == 19599 || found->id == 19600) {
    editing_start_events() = found->id == 19599;
    host::set_builder_dialog_work("ZQS::CamUI::UdeSet", event_set_dialog_work);
  }
  command->Execute(view, -1);
  if (found->id == 19593 || found->id == 19618) {
    console.out() << "process dialog on:";
    for (const std::string& seen : process_dialog_selection()) console.out() << " " << seen;
    console.out() << (process_dialog_selection().empty() ? " nothing selected\n" : "\n");
  }
  if (process_command) show_process_groups(console);
  if (found->id == 19594) show_batch_outcome(console);
  if (found->id == 19599 || found->id == 19600) show_object_events(console);
  if (found->id == 19604 || found->id == 19609)
    for (tag_t tag : selected)
      if (const ZQS::NCFEAT* feature = MFM_ask_feature(tag))
        console.out() << feature->GetName() << ": " << feature->GetStatusText() << ", flipped "
                      << feature->FlipCount() << " time(s)\n";
  if (found->id == 19597) show_part_features(console);
  if (found->id == 19586) console.out() << "filter " << (app->IsFilterActive() ? "on" : "off") << "\n";
  if (found->id == 19579) {
    console.out() << "taught kinds:";
    for (const host::cam::TaughtFeature& t : host::cam::taught_features())
      console.out() << " " << t.name << " (" << t.faces.size() << " face(s))";
    console.out() << "\n";
  }
  if (!host::status_area().empty()) console.out() << "status: " << host::status_area() << "\n";
  if (found->id == 19607 || found->id == 19608) show_global_selection(console);
  show_view(console, view);
}

// A click on the state box of a feature's row: the row is selected, then
// its volume shown or hidden.
void click_volume(Console& console, const std::string& name) {
  MfNavApp* app = navigator().app;
  TL_item_s* row = active_row(console, name);
  if (!row) return;
  TL_tree_list* list = app->GetActiveView()->GetTreeList();
  auto* item = dynamic_cast<ZQS::CamUI::MfNavItem*>(TL_ask_item_data(list, row));
  ZQS::NCFEAT* feature = item ? item->GetNcfeat() : nullptr;
  if (!feature) return console.refuse("\"" + platform::excerpt(name) + "\" is not a feature");
  app->DeselectAll();
  TL_select_item(list, row, TL_SELECT_ADD);
  item->OnStateChange(list, row, 0, 1);
  const std::uint32_t record = feature->GetFeatureRecord();
  console.out() << "volume of " << feature->GetName() << ": "
                << (!record ? "none" : FREC_ask_parms_of_frec(record) ? "hidden" : "shown") << "\n";
}

// The teaching dialog of the demo host: the kind is named by `features
// teach NAME` and its example is the part's first solid face; the user
// answers the dialog (`builder ok` or `builder cancel`).
std::string& teaching_name() {
  static std::string name;
  return name;
}
int teaching_dialog_work(ZQS::OM::Object* data) {
  if (auto* builder = dynamic_cast<ZQS::CamBuilder::FeatureTeaching*>(data)) {
    builder->name = teaching_name();
    if (const tag_t face = RM_start_type_cycle_in_part(PART_ask_work_part(), ENTITY_SOLID)) builder->faces = {face};
  }
  return 0;
}

// Blanks or unblanks a feature in the part's display as the user's Hide and
// Show do; a filtering navigator follows.
void hide_feature(Console& console, const std::string& name, bool hide) {
  MfNavApp* app = navigator().app;
  for (ZQS::NCFEAT* feature : MFM_ask_features_of_part(0)) {
    if (feature->GetName() != name) continue;
    const tag_t tag = feature->GetTag();
    if (hide)
      DSS_ATTR_blank_objects(1, &tag);
    else
      DSS_ATTR_unblank_objects(1, &tag);
    console.out() << name << (hide ? " hidden" : " shown") << "\n";
    return show_view(console, app->GetActiveView());
  }
  console.refuse("the part has no feature \"" + platform::excerpt(name) + "\"");
}

// A file operation of a kind begins or ends: the host's lists are called.
void file_operation(Console& console, const std::vector<std::string>& operands) {
  if (operands.size() != 3 || (operands[1] != "begin" && operands[1] != "end"))
    return console.refuse("'features file' takes begin or end and a kind");
  int kind = 0;
  try {
    std::size_t used = 0;
    kind = std::stoi(operands[2], &used);
    if (used != operands[2].size()) throw std::invalid_argument("trailing text");
  } catch (const std::exception&) {
    return console.refuse("the kind of file operation is a whole number, not '" + platform::excerpt(operands[2]) + "'");
  }
  const bool begin = operands[1] == "begin";
  CALLBACK_call_list(
      CALLBACK_ask_reason_number(begin ? CALLBACK_ZQUI_BEGIN_FILE_OPERATION : CALLBACK_ZQUI_END_FILE_OPERATION), &kind);
  MfNavApp* app = navigator().app;
  console.out() << "file operation " << kind << (begin ? " begins" : " ends") << ": the feature navigator is "
                << (app->IsInitialized() ? "open" : "closed") << "\n";
  if (app->IsInitialized()) show_view(console, app->GetActiveView());
}

// The features of the selected rows go to the features library as its
// selection; the navigator's export asks for the file (the script answers
// the file box) and the file written is printed.
void export_features(Console& console) {
  MfNavApp* app = navigator().app;
  std::vector<unsigned int> tags;
  if (ZQS::Nav::NavigatorView* view = app->GetActiveView())
    for (ZQS::Nav::NavigatorItem* row : view->GetSelectedItems())
      if (auto* item = dynamic_cast<ZQS::CamUI::MfNavItem*>(row); item && item->GetNcfeat())
        tags.push_back(item->GetNcfeat()->GetTag());
  MFM_select_features(tags);
  app->OnExportFeatures();
  const auto* driver = dynamic_cast<const host::ConsoleDriver*>(&host::context().driver());
  if (!driver || driver->transcript().file_boxes.empty()) return;
  const host::FileBoxRecord& box = driver->transcript().file_boxes.back();
  if (box.answer != MT_ANSWER_OK) return void(console.out() << "export cancelled: nothing written\n");
  host::FileReadProblem problem{};
  const std::optional<std::string> text = host::read_whole_file(box.path, &problem);
  if (!text) return void(console.out() << "export: " << box.path << " was not written\n");
  console.out() << "exported " << tags.size() << " feature(s) to " << box.path << ":\n" << *text << "\n";
}

void features(Console& console, const std::vector<std::string>& operands) {
  FeatureNavigator& n = navigator();
  const std::string what = operands.empty() ? "show" : operands[0];
  if (what == "close") return close_navigator(console);
  if (!n.app) {
    open_navigator(console);
    if (!n.app) return;
  }
  if (what == "show") {
    // Both views, whichever is shown: the rows a rename or a drop changed
    // can be seen in each.
    for (int index = 0; index < n.app->GetNumberOfViews(); ++index) show_view(console, n.app->GetView(index));
    show_menubar(console);
  } else if (what == "assembly") {
    // The sample part as an assembly: the feature view shows its components
    // (a suppressed, a hidden and a not loaded one among them) and the
    // pocket under the bracket that holds it.
    if (!n.assembly) host::testing::add_sample_assembly(*n.features);
    n.assembly = true;
    n.app->Refresh();
    show_view(console, n.app->GetView(0));
  } else if (what == "cam-assembly") {
    // The sample machined twice (two instances of the block, the
    // multiple-parts status 2): the navigator starts again and makes its
    // third view, "CAM Assembly".
    if (!n.cam_assembly) {
      host::testing::add_sample_cam_assembly(*n.features);
      if (PARAM* drilling = SETUP_ask_current_setup()->find("DRILLING"); drilling && !OPR_ask_tool_path(drilling)) {
        auto path = std::make_unique<CAM_tool_path>();
        path->append(host::testing::motion_event(PATH_MOTION_RAPID, 10, 10, 50));
        path->append(host::testing::feed_event(250));
        path->append(host::testing::motion_event(PATH_MOTION_CUT, 10, 10, -30));
        OPR_set_tool_path(drilling, std::move(path));
        console.out() << "DRILLING given a sample path of 3 events\n";
      }
    }
    n.cam_assembly = true;
    n.app->Close();
    n.app->Initialize();
    for (int index = 0; index < n.app->GetNumberOfViews(); ++index)
      console.out() << "view " << index << ": " << n.app->GetView(index)->GetName() << "\n";
  } else if (what == "rename") {
    rename_feature(console, operands);
  } else if (what == "drag") {
    drag_feature(console, operands);
  } else if (what == "menu") {
    show_menu(console);
  } else if (what == "run") {
    if (operands.size() != 2) return console.refuse("'features run' takes one command");
    run_command(console, operands[1]);
  } else if (what == "volume") {
    if (operands.size() != 2) return console.refuse("'features volume' takes one row");
    click_volume(console, operands[1]);
  } else if (what == "part") {
    show_part_features(console);
  } else if (what == "hide" || what == "unhide") {
    if (operands.size() != 2) return console.refuse("'features " + what + "' takes one feature");
    hide_feature(console, operands[1], what == "hide");
  } else if (what == "filter") {
    // A filter's toggle, as its entry under "Use Filter": the name may have spaces.
    std::string name;
    for (std::size_t i = 1; i < operands.size(); ++i) name += (i > 1 ? " " : "") + operands[i];
    ZQS::Nav::NavigatorCommand* toggle = n.app->FindCommandByName(name.c_str());
    ZQS::Nav::NavigatorFilter* filter = n.app->FindFilter(name.c_str());
    if (!toggle || !filter) return console.refuse("the navigator has no filter \"" + platform::excerpt(name) + "\"");
    toggle->Execute(n.app->GetActiveView(), -1);
    console.out() << "filter \"" << name << "\" " << (filter->IsActive() ? "on" : "off") << "\n";
  } else if (what == "file") {
    file_operation(console, operands);
  } else if (what == "export") {
    export_features(console);
  } else if (what == "processes") {
    add_process_group(console);
  } else if (what == "teach") {
    if (operands.size() != 2) return console.refuse("'features teach' takes the new kind's name");
    teaching_name() = operands[1];
    host::set_builder_dialog_work("ZQS::CamUI::FeatureTeaching", teaching_dialog_work);
    run_command(console, "teach");
  } else if (what == "change") {
    // The features library reports the feature changed by the model.
    if (operands.size() != 2) return console.refuse("'features change' takes one row");
    TL_item_s* row = active_row(console, operands[1]);
    auto* item = row ? dynamic_cast<ZQS::CamUI::MfNavItem*>(TL_ask_item_data(n.app->GetTreeList(), row)) : nullptr;
    if (!item || !item->GetNcfeat()) return console.refuse("no feature \"" + platform::excerpt(operands[1]) + "\"");
    item->GetNcfeat()->SetStatus(2);
    n.app->Update();
    show_view(console, n.app->GetActiveView());
  } else if (what == "select") {
    ZQS::Nav::NavigatorView* view = n.app->GetActiveView();
    TL_tree_list* list = view->GetTreeList();
    std::vector<TL_item_s*> rows;
    for (std::size_t i = 1; i < operands.size(); ++i) {
      TL_item_s* found = nullptr;
      for (TL_item_s* row = TL_ask_first_item(list); row && !found; row = TL_ask_next_item(list, row))
        if (operands[i] == TL_ask_cell_text(list, row, 0)) found = row;
      if (!found) return console.refuse("the feature view has no row \"" + operands[i] + "\"");
      rows.push_back(found);
    }
    n.app->DeselectAll();
    for (TL_item_s* row : rows) TL_select_item(list, row, TL_SELECT_ADD);
    n.app->OnSelectionChanged();
    show_view(console, view);
    show_menubar(console);
    const std::string image = host::nav::preview_state(n.app->GetPreviewDlg()).image;
    console.out() << "preview: " << (image.empty() ? "(none)" : image) << "\n";
  } else {
    console.refuse("'features' takes show, menu, select ROW..., assembly, rename ROW NAME, drag ROW TARGET, "
                   "change ROW, run COMMAND, volume ROW, part, hide FEATURE, unhide FEATURE, filter NAME, "
                   "file begin|end KIND, export, processes, "
                   "teach NAME, or close, not '" +
                    platform::excerpt(what) + "'");
  }
}

const VerbArea kFeatures("Feature navigator",
                         {
                             {"features",
                              "[show|menu|select ROW...|assembly|cam-assembly|rename ROW NAME|drag ROW TARGET|change ROW|"
                              "run approve|flip|find-operations|find-tools|delete|apply-filter|teach|create-process|"
                              "approve-process|redistribute|recreate|create-processes|start-events|end-events|volume ROW|part|"
                              "hide FEATURE|unhide FEATURE|filter NAME|file begin|end KIND|export|processes|teach NAME|"
                              "close]",
                              "the machining-feature navigator of the sample part: its view and menubar states, "
                              "its context menu, a selection with its preview, the part made an assembly (its "
                              "components in the feature view), the sample machined twice (the CAM Assembly view, "
                              "see 'assembly'), a feature renamed in place, a row of the "
                              "group view dragged onto another, a feature changed by the model, a command run on "
                              "the selection (finding prints the global selection), a feature's volume shown or "
                              "hidden by its state box, the part's features, a feature hidden or shown in the "
                              "display (a filtering navigator follows), a filter switched on or off, a file operation beginning or ending (the "
                              "navigator closes and opens again), a kind of feature taught, the selected features exported as XML (the file printed), "
                              "a feature-process group made, approved, redistributed and recreated, the batch run of "
                              "feature processes with its report, start or end events of a group's features, closing it",
                              0, Verb::kAny, features},
                         },
                         "  the sample part gets its features, two feature groups and a second MCS; a selected hole\n"
                         "    posts its preview HOLE.tif from $ZQII_CAM_FEATURE_IMAGES_DIR (a private directory of\n"
                         "    the demo host when it is not set); in the assembly the feature view shows the components\n"
                         "    (icon in {}, (grey) when hidden or not loaded); dragging redraws the views\n"
                         "  run approve | flip | find-operations | find-tools (print the global selection the operation\n"
                         "    navigator follows) | delete (the part's features printed after); volume ROW clicks the\n"
                         "    state box (picture draws the shown volumes); hide / unhide: with run apply-filter on and\n"
                         "    filter \"Hidden Features\" active the row goes and comes back; file begin|end KIND closes\n"
                         "    the navigator and opens it again; teach NAME teaches a kind of feature (the dialog takes ok)\n"
                         "  export: the file box takes file NAME, the file is printed\n"
                         "  processes makes the feature-process group PROCESS for HOLE_3 and HOLE_4 in the group view\n"
                         "    (its state and match values printed); run approve-process | redistribute | recreate |\n"
                         "    create-process work on it (the process dialog takes ok or cancel; the features it was\n"
                         "    opened on are printed); run create-processes is the group view's batch run (recognition\n"
                         "    finds SLOT_1, processes from the site's template, the report printed)\n"
                         "  run start-events | end-events on the selected features of one feature group: the list\n"
                         "    \"Operation List Dialog\" takes tree \"Operation List\", check OPERATION, press \"User\n"
                         "    Defined Events\" (the event-set dialog: ok), then ok or cancel; the event sets kept\n"
                         "    are printed\n",
                         nullptr, shut_navigator);

}  // namespace
}  // namespace demo
