// Feature processes: the process dialog on the selected features, approving,
// redistributing and recreating the processes of feature-process geometry
// groups, and the operation-template map the process dialog uses.
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/error.hpp"
#include "host/toolkit/message.hpp"
#include "host/uifw.hpp"

namespace ZQS::CamUI {

namespace {

// Failures of the feature-process commands carry this source name.
constexpr const char* kFeatureProcessSource = "CamUI_MfNavCommands";
constexpr const char* kProcessDialogClass = "ZQS::CamUI::CreateFeatureProcess";
constexpr int kNoWorkpieceGeometry = 1990053;
constexpr int kProcessDialogRefused = 3935012;
constexpr int kFpgStateNotApproved = 2;
constexpr int kFpgFeatureMismatched = 2;
// The operation navigator's Geometry view (its view mode 2).
constexpr int kOntGeometryView = 2;

// The library's one template map: made when the library loads, gone when it unloads.
MfNavTemplateMap g_operation_templates;

// A command with a view of its own works on it; one without on the view it runs with.
Nav::NavigatorView* fp_view(const Nav::NavigatorCommand* command, Nav::NavigatorView* view) {
  return command->GetView() ? command->GetView() : view;
}

MfNavApp* fp_app(const Nav::NavigatorView* view) {
  return view ? dynamic_cast<MfNavApp*>(view->GetNavigator()) : nullptr;
}

// The objects of the view's selected rows (tags), in selection order.
std::vector<std::uint32_t> fp_view_tags(const Nav::NavigatorView* view) {
  std::vector<std::uint32_t> tags;
  if (!view) return tags;
  for (Nav::NavigatorItem* item : view->GetSelectedItems())
    if (const std::uint32_t tag = item->GetObjectTag()) tags.push_back(tag);
  return tags;
}

PARAM* fp_process_geometry(std::uint32_t tag) {
  auto* object = dynamic_cast<PARAM*>(OM_ask_object_of_tag(tag));
  return object && CAM_is_of_class(object, CAM_CLASS_FEATURE_PROCESS_GEOMETRY) ? object : nullptr;
}

// The session's template switch (nothing without a session).
void fp_set_template_switch(bool on) {
  if (ZID_arssion* session = ZID_arssion_ask_current()) session->GetFeatureProcessSettings()->SetUseTemplates(on);
}

void fp_refresh_operation_navigator() {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (const UI_CAM_navigator_services_s* services = UI_CAM_ask_navigator_services(); ont && services)
    services->refresh_all_trees(ont);
}

// After the process dialog (not cancelled): the operation navigator and the
// feature-group view show what it made.
void fp_refresh_after_dialog(MfNavApp* app) {
  fp_refresh_operation_navigator();
  if (Nav::NavigatorView* groups = app->GetView(1)) groups->Refresh();
}

}  // namespace

MfNavTemplateMap* MfNavCreateFeatureProcess::GetOperationTemplates() { return &g_operation_templates; }

void MfNavCreateFeatureProcess::ResetTemplates() { g_operation_templates.clear(); }

bool MfNavCreateFeatureProcess::IsAvailable(Nav::NavigatorView* view, int column) {
  (void)column;
  for (const std::uint32_t tag : fp_view_tags(fp_view(this, view)))
    if (const auto* feature = dynamic_cast<const NCFEAT*>(OM_ask_object_of_tag(tag)); feature && feature->IsActive())
      return true;
  return false;
}

bool MfNavCreateFeatureProcess::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  MfNavApp* app = fp_app(fp_view(this, view));
  if (!app) return false;
  fp_set_template_switch(true);
  bool result = false;
  std::optional<host::Error> failure;
  {
    const MfNavBusyGuard busy(app);
    try {
      if (UIFW_create_command(kProcessDialogClass, app, nullptr) != UIFW_ANSWER_CANCEL) {
        fp_refresh_after_dialog(app);
        result = true;
      }
    } catch (...) {
      failure = host::to_severe(std::current_exception(), kFeatureProcessSource, __LINE__);
    }
  }
  fp_set_template_switch(false);
  ResetTemplates();
  if (failure) {
    const int code = failure->code();
    if (code != kNoWorkpieceGeometry && code != kProcessDialogRefused) throw *failure;
    mtErrorDialog("Create Feature Process", {ERROR_ask_fail_message(code)});
    ERROR_report(*failure);
    result = false;
  }
  return result;
}

// ---------------------------------------------------------------------------

bool MfNavApproveFeatureProcess::IsAvailable(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = fp_view(this, view);
  if (!on || !on->GetNavigator()) return false;
  for (const std::uint32_t tag : on->GetNavigator()->GetSelectedTags())
    if (const PARAM* group = fp_process_geometry(tag); group && FPG_ask_state(group) == kFpgStateNotApproved)
      return true;
  return false;
}

bool MfNavApproveFeatureProcess::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = fp_view(this, view);
  if (!on) return true;
  const std::vector<std::uint32_t> selection = fp_view_tags(on);
  for (const std::uint32_t tag : selection)
    if (PARAM* group = fp_process_geometry(tag)) FPG_approve(group, true);
  if (!selection.empty()) on->Refresh();
  return true;
}

bool MfNavRedistributeGeometry::IsAvailable(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = fp_view(this, view);
  if (!on || !on->GetNavigator()) return false;
  for (const std::uint32_t tag : on->GetNavigator()->GetSelectedTags())
    if (fp_process_geometry(tag)) return true;
  return false;
}

bool MfNavRedistributeGeometry::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = fp_view(this, view);
  if (!on) return true;
  const std::vector<std::uint32_t> selection = fp_view_tags(on);
  for (const std::uint32_t tag : selection)
    if (PARAM* group = fp_process_geometry(tag)) FPG_redistribute(group);
  if (!selection.empty()) on->Refresh();
  return true;
}

// ---------------------------------------------------------------------------

bool MfNavRecreateProcess::IsAvailable(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = fp_view(this, view);
  if (!on || !on->GetNavigator()) return false;
  for (const std::uint32_t tag : on->GetNavigator()->GetSelectedTags()) {
    const PARAM* group = fp_process_geometry(tag);
    if (!group) continue;
    for (const unsigned int feature : FBM_geom_ask_features(group))
      if (FPG_ask_match(group, MFM_ask_feature(feature)) == kFpgFeatureMismatched) return true;
  }
  return false;
}

bool MfNavRecreateProcess::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = fp_view(this, view);
  if (!on) return false;
  // The mismatched features of the selected groups, and each group's
  // entry by group tag (a group without features gets an empty one).
  std::vector<std::uint32_t> mismatched;
  std::map<std::uint32_t, std::vector<std::uint32_t>> table;
  const std::vector<std::uint32_t> selection = fp_view_tags(on);
  for (const std::uint32_t tag : selection) {
    PARAM* group = fp_process_geometry(tag);
    if (!group) continue;
    const std::vector<unsigned int> features = FBM_geom_ask_features(group);
    if (features.empty()) table[tag];
    for (const unsigned int feature : features) {
      if (FPG_ask_match(group, MFM_ask_feature(feature)) != kFpgFeatureMismatched) continue;
      mismatched.push_back(feature);
      table[tag].push_back(feature);
      MfNav_journal<CAM::FeatureGeometryGroup>("CAM.FeatureGeometryGroup")->MarkForRecreate(group, feature);
    }
  }
  MfNavApp* app = fp_app(on);
  if (!app) return false;

  // The dialog works on the mismatched features: they are the selection while it runs.
  app->DeselectObjects(selection);
  app->SelectObjects(mismatched);
  int answer = UIFW_ANSWER_CANCEL;
  std::exception_ptr unhandled;
  {
    const MfNavBusyGuard busy(app);
    fp_set_template_switch(true);
    try {
      try {
        answer = UIFW_create_command(kProcessDialogClass, app, nullptr);
        if (answer != UIFW_ANSWER_CANCEL) fp_refresh_after_dialog(app);
      } catch (...) {
        // A failed dialog counts as cancelled.
        answer = UIFW_ANSWER_CANCEL;
        const host::Error failure = host::to_severe(std::current_exception(), kFeatureProcessSource, __LINE__);
        if (failure.code() == kNoWorkpieceGeometry)
          mtErrorDialog("Recreate Feature Process", {ERROR_ask_fail_message(failure.code())});
        ERROR_report(failure);
      }
    } catch (...) {
      unhandled = std::current_exception();
    }
    fp_set_template_switch(false);
  }
  if (unhandled) std::rethrow_exception(unhandled);
  app->DeselectObjects(mismatched);
  app->SelectObjects(selection);

  bool result = false;
  if (answer != UIFW_ANSWER_CANCEL) {
    auto* groups = MfNav_journal<CAM::FeatureGeometryGroup>("CAM.FeatureGeometryGroup");
    for (const auto& [tag, features] : table) {
      PARAM* group = fp_process_geometry(tag);
      for (const std::uint32_t feature : features) groups->RemoveFeature(group, feature);
      FPG_redistribute(group);
    }
    result = true;
  }
  if (!table.empty()) on->Refresh();
  if (!mismatched.empty()) {
    UI_ONT_s* ont = UI_CAM_ask_navigation();
    if (const UI_CAM_navigator_services_s* services = UI_CAM_ask_navigator_services(); ont && services)
      services->refresh_specific_tree(ont, kOntGeometryView, nullptr);
  }
  return result;
}

}  // namespace ZQS::CamUI
