// The feature operations of the host's menus on the feature navigator's
// selection: information, process creation, valid feature groups, geometry
// groups and feature tagging.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfm_ude.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "host/toolkit/menubar.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/features.hpp"
#include "host/cam/information.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/geom/assembly.hpp"
#include "host/legacy/files.hpp"
#include "host/loader.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/treelist.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace ZQS::CamUI {

namespace {

// The objects of the active view's selected rows (none without an active view).
std::vector<std::uint32_t> selected_tags(const MfNavApp& app) { return app.GetSelectedTags(); }

// The feature group a selected row stands for.
PARAM* group_of(Nav::NavigatorItem* row) {
  // The group held by the item wins. The row's object is the fallback and counts only if it is of
  // the feature group class, so other parameter objects give null.
  if (auto* item = dynamic_cast<MfNavItem*>(row); item && item->GetFbmGeom()) return item->GetFbmGeom();
  auto* object = dynamic_cast<PARAM*>(row->GetObject());
  return CAM_is_of_class(object, CAM_CLASS_FBM_GEOM) ? object : nullptr;
}

// The machining feature a selected row stands for.
const NCFEAT* feature_of(Nav::NavigatorItem* row) {
  // Same order as group_of: first the feature the item holds, then the row's object, null if that
  // is no feature.
  if (auto* item = dynamic_cast<MfNavItem*>(row); item && item->GetNcfeat()) return item->GetNcfeat();
  return dynamic_cast<const NCFEAT*>(row->GetObject());
}

// These values are the button answers set in ask_about_process, where label 0 answers 1, label 1
// answers 2 and label 2 answers 3. Reordering the labels means reordering this list.
enum ProcessAnswer { kDeleteProcess = 1, kAppendToProcess = 2, kCancel = 3 };

int ask_about_process() {
  MT_BUTTONS_t buttons = MT_buttons({0, 1, 2});
  const char* const labels[] = {"Delete Process", "Append to Process", "Cancel"};
  for (int i = 0; i < 3; ++i) {
    buttons.button[i].label = platform::translate(labels[i]);
    buttons.button[i].answer = i + 1;
  }
  return MT_message_box(MT_MESSAGE_WARNING, platform::translate("Create Process"),
                        {platform::translate("The group already has a process assigned to it."),
                         platform::translate("Do you want to delete the process?")},
                        buttons);
}

// Setup hook of the dialog ShowValidFeatureGroups opens. It lists the part's feature groups that
// accept every selected feature.
int fill_valid_groups(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  (void)call;
  auto* app = static_cast<MfNavApp*>(client);
  TL_tree_list* list = MT_ask_tree_control(cb->dialog, 0);
  if (!list) return 0;
  constexpr int kNameWidth = 200;
  // The column is inserted on the first fill and only relabelled afterwards, so filling again does
  // not add a second one.
  if (TL_ask_column_count(list) == 0)
    TL_insert_column(list, -1, platform::translate("Name").c_str(), 0, kNameWidth);
  else
    TL_set_column(list, 0, platform::translate("Name").c_str(), 0, kNameWidth);
  // With no features collected nothing can refuse a group, and all of them are listed.
  std::vector<const NCFEAT*> features;
  // A row without a feature passes every group.
  if (Nav::NavigatorView* view = app->GetActiveView())
    for (Nav::NavigatorItem* row : view->GetSelectedItems())
      if (const NCFEAT* f = feature_of(row)) features.push_back(f);
  const tag_t part = CONTEXT_ask_user_root_part();
  for (tag_t tag = RM_start_type_cycle_in_part(part, ENTITY_MACHINING_OBJECT); tag;
       tag = RM_cycle_by_type(part, ENTITY_MACHINING_OBJECT, tag)) {
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(tag, &type, &subtype);
    if (subtype != FBM_kFeatureGroupSubtype) continue;
    PARAM* group = CSO_ask_object_of_tag(tag);
    if (!group) continue;
    bool keeps = true;
    // A group has to accept all the features: with two selected, one refusal drops it, and the
    // remaining features are no longer asked about.
    for (const NCFEAT* f : features) keeps = keeps && FBM_geom_accepts_feature(group, f);
    if (keeps) TL_insert_item(list, TL_ITEM_ROOT, TL_ITEM_LAST, group->name().c_str(), nullptr);
  }
  return 0;
}

// Handed to the user function call in TagFeatures as its unload routine; it leaves the library
// alone.
void unload_nothing(const char* library) { (void)library; }

}  // namespace

void MfNavApp::DisplayInformation() {
  const std::vector<std::uint32_t> tags = selected_tags(*this);
  if (tags.empty()) return;
  auto* information =
      dynamic_cast<JAM::Information*>(JAM::ClassInitializer::GetJournalledInterface("Information"));
  // The cast gives null for a missing interface and for one of another type. The call below relies
  // on this error not returning.
  if (!information) ERROR_internal(__FILE__, __LINE__, "The journalled Information interface is missing");
  information->DisplayObjectsInformation(static_cast<int>(tags.size()), tags.data());
}

bool MfNavApp::EditUserDefinedEvents(bool start) {
  // Held until the function returns, so it also spans the event dialog.
  const platform::UiSpecialBracket special;
  Nav::NavigatorView* view = GetActiveView();
  if (!view) return false;
  const std::vector<Nav::NavigatorItem*> rows = view->GetSelectedItems();
  PARAM* group = nullptr;
  // The first selected row alone decides the group, even if other rows sit under different
  // parents. With no selection, no parent or a parent of another class the group stays null and is
  // passed on as such.
  if (!rows.empty() && rows.front()->GetParent()) {
    auto* parent = dynamic_cast<PARAM*>(rows.front()->GetParent()->GetObject());
    if (parent && CAM_is_of_class(parent, CAM_CLASS_FBM_GEOM)) group = parent;
  }
  std::vector<NCFEAT*> features;
  for (Nav::NavigatorItem* row : rows)
    if (auto* feature = dynamic_cast<NCFEAT*>(row->GetObject())) features.push_back(feature);
  const int answer = UI_MFM_ude_select_operations(group, features.data(), static_cast<int>(features.size()),
                                                  start ? PARAM_MAP_START_UDE : PARAM_MAP_END_UDE);
  // Any answer other than OK counts as not accepted.
  return answer == MT_ANSWER_OK;
}

void MfNavApp::CreateProcess() {
  if (!MFM_is_allowed_to_create_process()) return;
  Nav::NavigatorView* view = GetActiveView();
  if (!view) return;
  // Rows that stand for no feature group are passed over, so a mixed selection is allowed.
  for (Nav::NavigatorItem* row : view->GetSelectedItems()) {
    PARAM* group = group_of(row);
    if (!group) continue;
    const std::vector<unsigned int> process = FBM_geom_ask_process_objects(group);
    if (process.empty()) continue;
    // The question is put once per group, so Cancel skips that group only and the loop goes on
    // with the next.
    const int answer = ask_about_process();
    if (answer == kCancel) continue;
    if (answer == kDeleteProcess) {
      // The list is a copy of tags, so removing objects does not disturb the loop. Only operations
      // that belong to a setup are removed; tags without an object and objects of other classes
      // are left.
      for (unsigned int tag : process) {
        PARAM* object = CSO_ask_object_of_tag(tag);
        if (object && CAM_is_of_class(object, CAM_CLASS_OPR) && object->setup()) object->setup()->remove(object);
      }
    }
    // Reached after deleting and after choosing to append; the difference is only whether the old
    // operations are still there.
    MFM_create_process(group);
  }
  // The trees are refreshed once after all groups, even if every question was cancelled.
  if (const UI_CAM_navigator_services_s* navigator = UI_CAM_ask_navigator_services())
    navigator->refresh_all_trees(UI_CAM_ask_navigation());
}

void MfNavApp::ShowValidFeatureGroups() {
  if (!GetActiveView()) return;
  MT_item_s items[2];
  MT_initialize_item(&items[0], MT_KIND_TREE, "");
  MT_initialize_item(&items[1], MT_KIND_SETUP_HOOK, "");
  items[1].dialog_fn = fill_valid_groups;
  // Must be the MfNavApp pointer itself, because fill_valid_groups casts the client straight back
  // to that type.
  items[1].dialog_client = this;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  attrs.layout_mode = 4;
  attrs.flags = MT_DLG_FLAG_STANDARD;
  mtDialogExtended("", platform::translate("Valid Feature Groups").c_str(), 2, items, &attrs);
}

// Opens the group creation dialog with the navigator withdrawn from the host's selection. The
// steps before the dialog are undone after it in any case: the open flag is reset, the selection
// client registered again and the navigator refreshed.
void MfNavApp::CreateGeometryGroups() {
  Save();
  SetDA1Open(true);
  UI_MFNAV_pscm_deregister();
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  const UI_CAM_navigator_services_s* navigator = UI_CAM_ask_navigator_services();
  // A failure inside the dialog is caught and held here. Thrown straight through, it would leave
  // the flag set and the client unregistered.
  const std::optional<host::Error> failure = platform::error_of(__FILE__, __LINE__, [&] {
    if (ont && navigator) navigator->clear_selection_callback(ont);
    // Declared inside the lambda so that it ends with the dialog, before Refresh runs.
    const MfNavUpdateLock lock(false);
    if (navigator) navigator->create_group_dialog(ont, CAM_CLASS_NCGEOM, nullptr);
  });
  SetDA1Open(false);
  UI_MFNAV_pscm_register();
  Refresh();
  // The caller still gets the error, but only once the navigator is back in working order.
  if (failure) throw *failure;
}

// Runs the configured tagging library through the host's user function call. An empty library name
// means tagging is not set up: the user is told and nothing is saved or run.
void MfNavApp::TagFeatures() {
  const std::string library = UI_MFNAV_tagging_library();
  if (library.empty()) {
    mtErrorDialog(platform::translate("Tag Features"), {platform::translate("Feature tagging is not configured.")});
    return;
  }
  Save();
  FSPEC spec{};
  FSPEC_set(&spec, "TAGGING_FEATURE");
  int rc = 0;
  WJEXIT_run_user_function(library.c_str(), &spec, &rc, "wjusr", unload_nothing, true);
}

}  // namespace ZQS::CamUI
