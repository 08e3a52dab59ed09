// Feature processes: the process dialog on the selected features, the batch
// run that recognises features and makes their processes with a report,
// approving, redistributing and recreating the processes of feature-process
// geometry groups, and the operation-template map the process dialog uses.
#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "feature_navigator/ui_mfnav_filter.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/feature_recognition.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/update.hpp"
#include "host/part_file.hpp"
#include "host/strings.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/listing.hpp"
#include "host/units.hpp"
#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/error.hpp"
#include "host/toolkit/message.hpp"
#include "host/uifw.hpp"
#include "platform/env.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace ZQS::CamUI {

namespace {

// Failures of the feature-process commands carry this source name.
constexpr const char* kFeatureProcessSource = "CamUI_MfNavCommands";
// Class name handed to UIFW_create_command by both the create and the recreate command, so the two
// run the same dialog and differ in the selection they prepare for it.
constexpr const char* kProcessDialogClass = "ZQS::CamUI::CreateFeatureProcess";
// Raised by the batch run when the selected rows yield no bodies. The two dialog commands also
// test for it and answer it with a message box.
constexpr int kNoWorkpieceGeometry = 1990053;
constexpr int kProcessDialogRefused = 3935012;
// This and the next constant share the value 2 but belong to different questions: this one is
// compared with FPG_ask_state of a group, the next with FPG_ask_match of a group and one of its
// features.
constexpr int kFpgStateNotApproved = 2;
constexpr int kFpgFeatureMismatched = 2;
// The operation navigator's Geometry view (its view mode 2).
constexpr int kOntGeometryView = 2;

// The library's one template map: made when the library loads, gone when it unloads.
MfNavTemplateMap g_operation_templates;

// A command with a view of its own works on it; one without on the view it runs with.
Nav::NavigatorView* fp_view(const Nav::NavigatorCommand* command, Nav::NavigatorView* view) {
  // The result is null when neither the command nor the caller has a view, so callers test it
  // before use.
  return command->GetView() ? command->GetView() : view;
}

// Gives null for a null view and for a view whose navigator is not an MfNavApp; the dialog
// commands then return false without opening the dialog.
MfNavApp* fp_app(const Nav::NavigatorView* view) {
  return view ? dynamic_cast<MfNavApp*>(view->GetNavigator()) : nullptr;
}

// The objects of the view's selected rows (tags), in selection order.
std::vector<std::uint32_t> fp_view_tags(const Nav::NavigatorView* view) {
  // Rows whose object tag is 0 are left out, so the result can be shorter than the selection, or
  // empty although rows are selected.
  std::vector<std::uint32_t> tags;
  if (!view) return tags;
  for (Nav::NavigatorItem* item : view->GetSelectedItems())
    if (const std::uint32_t tag = item->GetObjectTag()) tags.push_back(tag);
  return tags;
}

// Serves as filter and lookup in one: a tag that leads to no PARAM, or to a PARAM of another
// class, gives null, and the loops over a selection skip it.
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
  // The operation navigator is refreshed even when view 1, the feature-group view, does not exist.
  fp_refresh_operation_navigator();
  if (Nav::NavigatorView* groups = app->GetView(1)) groups->Refresh();
}

}  // namespace

// Hands out the address of the shared map, not a copy. ResetTemplates empties that same map, so
// the pointer stays valid but entries read through it before are gone.
MfNavTemplateMap* MfNavCreateFeatureProcess::GetOperationTemplates() { return &g_operation_templates; }

void MfNavCreateFeatureProcess::ResetTemplates() { g_operation_templates.clear(); }

// Available as soon as one selected row stands for an active feature; rows of other kinds in the
// same selection do not prevent it.
bool MfNavCreateFeatureProcess::IsAvailable(Nav::NavigatorView* view, int column) {
  (void)column;
  const Nav::NavigatorView* on = fp_view(this, view);
  return on && on->FindSelectedItem([](Nav::NavigatorItem* item) {
    const auto* feature = dynamic_cast<const NCFEAT*>(OM_ask_object_of_tag(item->GetObjectTag()));
    return feature && feature->IsActive();
  }) != nullptr;
}

// Runs the process dialog with the template switch on. A failure is first kept as a value, so that
// the switch is turned off and the template map emptied on that path too; only then is it shown or
// thrown. True means that the dialog was not cancelled and the refresh after it went through.
bool MfNavCreateFeatureProcess::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  MfNavApp* app = fp_app(fp_view(this, view));
  if (!app) return false;
  fp_set_template_switch(true);
  bool result = false;
  std::optional<host::Error> failure;
  {
    // The guard lives just for this block, so the busy state ends before a message box is shown or
    // the failure is thrown.
    const MfNavBusyGuard busy(app);
    failure = platform::error_of(kFeatureProcessSource, __LINE__, [&] {
      if (UIFW_create_command(kProcessDialogClass, app, nullptr) != UIFW_ANSWER_CANCEL) {
        fp_refresh_after_dialog(app);
        result = true;
      }
    });
  }
  fp_set_template_switch(false);
  // The map holds entries for one run of the dialog; emptying it here keeps the next run from
  // starting with those of this one.
  ResetTemplates();
  if (failure) {
    const int code = failure->code();
    // Two codes are answered with a message box, a report and the result false. Another failure
    // goes on to the caller, by now with the switch off and the map empty.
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
  // One group in the not-approved state is enough. The tags come from the navigator's selection
  // here, while DoExecute reads the selected rows of the view.
  for (const std::uint32_t tag : on->GetNavigator()->GetSelectedTags())
    if (const PARAM* group = fp_process_geometry(tag); group && FPG_ask_state(group) == kFpgStateNotApproved)
      return true;
  return false;
}

bool MfNavApproveFeatureProcess::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = fp_view(this, view);
  if (!on) return true;
  // The tags are collected before the loop, so approving works on a fixed list and not on the
  // view's rows. The state is not asked again: FPG_approve is called for each process group in the
  // list, and objects of other kinds are passed over.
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
  // Unlike approving, this asks for no particular state: one selected feature-process geometry
  // group makes the command available.
  for (const std::uint32_t tag : on->GetNavigator()->GetSelectedTags())
    if (fp_process_geometry(tag)) return true;
  return false;
}

bool MfNavRedistributeGeometry::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = fp_view(this, view);
  if (!on) return true;
  const std::vector<std::uint32_t> selection = fp_view_tags(on);
  // Works like approving: other objects in the selection are skipped, and the view is refreshed
  // once after the loop rather than per group. An empty selection leaves the view alone.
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
    // Looks for the first feature that no longer matches its group. Groups without features do not
    // make the command available, although DoExecute handles them when they are selected along
    // with others.
    for (const unsigned int feature : FBM_geom_ask_features(group))
      if (FPG_ask_match(group, MFM_ask_feature(feature)) == kFpgFeatureMismatched) return true;
  }
  return false;
}

// Works in three stages: collect and mark the mismatched features, run the process dialog with
// those features as the selection, and, unless it was cancelled, take them out of their old groups
// and redistribute these. The user's selection is swapped out for the dialog and put back after
// it.
bool MfNavRecreateProcess::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = fp_view(this, view);
  if (!on) return false;
  // The mismatched features of the selected groups, and each group's
  // entry by group tag (a group without features gets an empty one).
  std::vector<std::uint32_t> mismatched;
  // Example: group 10 has features 5 and 6, of which 6 is mismatched, and group 11 has none. Then
  // the table is {10: [6], 11: []} and the flat list is [6]. A selected group whose features all
  // match gets no entry and is left as it is.
  std::map<std::uint32_t, std::vector<std::uint32_t>> table;
  const std::vector<std::uint32_t> selection = fp_view_tags(on);
  for (const std::uint32_t tag : selection) {
    PARAM* group = fp_process_geometry(tag);
    if (!group) continue;
    const std::vector<unsigned int> features = FBM_geom_ask_features(group);
    // Indexing the map is what creates the empty entry. Without it the group would be missing from
    // the final loop and would not be redistributed.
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
  // Starts as cancelled, so the groups are changed only after the dialog has really returned
  // another answer.
  int answer = UIFW_ANSWER_CANCEL;
  // Holds an exception that the boundary below lets through, until the template switch is off and
  // the busy guard has ended.
  std::exception_ptr unhandled;
  {
    const MfNavBusyGuard busy(app);
    fp_set_template_switch(true);
    try {
      platform::callback_boundary(kFeatureProcessSource, __LINE__, [&] {
        answer = UIFW_create_command(kProcessDialogClass, app, nullptr);
        if (answer != UIFW_ANSWER_CANCEL) fp_refresh_after_dialog(app);
      }, [&](const host::Error& failure) {
        // A failed dialog counts as cancelled.
        answer = UIFW_ANSWER_CANCEL;
        // Only missing workpiece geometry gets a message box here; other host failures are just
        // reported. In both cases the answer set above makes the rest of the method act as after a
        // cancel.
        if (failure.code() == kNoWorkpieceGeometry)
          mtErrorDialog("Recreate Feature Process", {ERROR_ask_fail_message(failure.code())});
        ERROR_report(failure);
      });
    } catch (...) {
      unhandled = std::current_exception();
    }
    fp_set_template_switch(false);
  }
  if (unhandled) std::rethrow_exception(unhandled);
  // Undoes the swap made before the dialog: the mismatched features leave the selection and the
  // user's own rows return, whether the dialog was cancelled or not.
  app->DeselectObjects(mismatched);
  app->SelectObjects(selection);

  bool result = false;
  if (answer != UIFW_ANSWER_CANCEL) {
    auto* groups = MfNav_journal<CAM::FeatureGeometryGroup>("CAM.FeatureGeometryGroup");
    // Runs through the groups in ascending tag order. The features are removed first, so that the
    // redistribution works on the group without them. For an empty entry the inner loop does
    // nothing and the group is just redistributed.
    for (const auto& [tag, features] : table) {
      PARAM* group = fp_process_geometry(tag);
      for (const std::uint32_t feature : features) groups->RemoveFeature(group, feature);
      FPG_redistribute(group);
    }
    result = true;
  }
  // Also done after a cancelled dialog, because groups may have been marked before it opened. An
  // empty table means that no group was touched.
  if (!table.empty()) on->Refresh();
  if (!mismatched.empty()) {
    UI_ONT_s* ont = UI_CAM_ask_navigation();
    if (const UI_CAM_navigator_services_s* services = UI_CAM_ask_navigator_services(); ont && services)
      services->refresh_specific_tree(ont, kOntGeometryView, nullptr);
  }
  return result;
}


// ---------------------------------------------------------------------------
// The batch run.

namespace {

// This code and the next come from fp_creation_code; the error handler of the batch run turns this
// one back into a successful result after telling the user.
constexpr int kSucceededWithWarnings = 3779701;
constexpr int kProcessesFailed = 3779702;
constexpr int kBatchStopped = 3935010;
// This code and the next are raised by fp_choose_template. They are not among the codes with a
// fixed closing message, so the user sees the text belonging to the code itself.
constexpr int kNoDefaultTemplate = 1981010;
constexpr int kTemplateNotFound = 1981011;
constexpr int kReportFileKind = 47;
constexpr int kSearchSelectedBodies = 2;
constexpr int kTemplateCreation = 1;
// Builder states as AskStatus returns them; fp_creation_code counts a state other than these two
// as success.
constexpr int kBuilderWarnings = 1;
constexpr int kBuilderFailed = 2;
constexpr int kOutputWindow = 0;
constexpr int kOutputFile = 1;
constexpr int kOutputWindowAndFile = 2;
// The answers of the two buttons of the closing message.
constexpr int kAnswerOk = 1;
// Answer value given to the second button below and compared with the message box's return, so
// both uses must keep the same constant.
constexpr int kAnswerShowInformation = 3;
constexpr const char* kBatchTitle = "Create Feature Process";

// A translated text with its one "%d" or "%s" filled by the value (the
// translation is never used as a format); appended when it has none.
std::string fp_fill(const char* text, const std::string& value) {
  // Example: "Map Features = %d" with "1" becomes "Map Features = 1". "%d" is looked for before
  // "%s" and just the first hit is replaced; the 2 is the length of either slot. The inserted
  // value is not searched again, so a percent sign in a file name stays plain text.
  std::string line = platform::translate(text);
  for (const char* slot : {"%d", "%s"})
    if (const std::size_t at = line.find(slot); at != std::string::npos) return line.replace(at, 2, value);
  return line + " " + value;
}

// Callers use the result without testing it, so a missing interface has to end here as an internal
// error.
JAM::ListingWindow* fp_listing_window() {
  auto* window = dynamic_cast<JAM::ListingWindow*>(JAM::ClassInitializer::GetUnjournalledInterface("ListingWindow"));
  if (!window) ERROR_internal(__FILE__, __LINE__, "The listing window interface is missing");
  return window;
}

// One report line (translated); a failure to write it is logged and the run goes on.
void fp_report(const std::string& line) {
  platform::callback_boundary(kFeatureProcessSource, __LINE__, [&] {
    fp_listing_window()->WriteLine(line.c_str());
  }, platform::report);
}
void fp_report_text(const char* text) { fp_report(platform::translate(text)); }

// The parameter objects among the view's selected rows, in selection order.
std::vector<PARAM*> fp_selected_params(const Nav::NavigatorView* view) {
  // Rows without a PARAM object drop out. The list can therefore be empty although something is
  // selected, which the batch run tells apart from no selection at all.
  std::vector<PARAM*> params;
  if (!view) return params;
  for (Nav::NavigatorItem* item : view->GetSelectedItems())
    if (auto* param = dynamic_cast<PARAM*>(item->GetObject())) params.push_back(param);
  return params;
}

// The default template file of the process builder (creation type 1).
void fp_choose_template(JAM::FeatureProcessBuilderInterface* builders, std::uint32_t builder) {
  // Finds the file in two ways: a name with a directory is used as it stands, a bare file name is
  // looked up in the template directory for the part's units. When no name is set or the lookup
  // fails, a line goes into the report before the error is raised, so the report file also tells
  // why the run ended.
  const std::optional<std::string> name = CCD_ask_feature_create_process_template();
  if (!name || name->empty()) {
    fp_report(fp_fill("Feature Process Creation failed : %s", platform::translate("No default template file specified")));
    ERROR_raise(kNoDefaultTemplate, kFeatureProcessSource, __LINE__, "No default template file specified");
  }
  std::string directory;
  std::string leaf;
  if (PART_get_leaf(name->c_str(), &directory, &leaf) != 0) return;
  std::string stem = leaf;
  if (CFI_remove_extension(&stem, 2) != 0) return;
  if (!directory.empty()) return builders->SetTemplateFile(builder, name->c_str());
  // Example: for "holes.prt" in a millimetre part, the file is sought in the directory that
  // ZQII_CAM_TEMPLATE_PART_METRIC_DIR names; in a part with other units the English variable is
  // used. An unset or empty variable leaves the path empty and leads to the not-found error.
  const char* variable =
      PART_ask_units() == PART_UNITS_MM ? "ZQII_CAM_TEMPLATE_PART_METRIC_DIR" : "ZQII_CAM_TEMPLATE_PART_ENGLISH_DIR";
  const std::optional<std::string> templates = platform::env_get(variable);
  const std::string path = templates && !templates->empty() ? PART_add_leaf(*templates, leaf) : std::string();
  // CFI_ask_file_exist answers 0 when the file is there.
  if (!path.empty() && CFI_ask_file_exist(path.c_str()) == 0) return builders->SetTemplateFile(builder, path.c_str());
  fp_report(fp_fill("Feature Process Creation failed : %s", platform::translate("Specified default template file not found")));
  ERROR_raise(kTemplateNotFound, kFeatureProcessSource, __LINE__, "Specified default template file not found");
}

// The report shown again in the information window ("Show Information
// Window"): a file this library wrote, read whole with the bounded reader;
// nothing when it cannot be read.
void fp_show_report(const std::string& report) {
  if (report.empty()) return;
  host::FileReadProblem problem{};
  const std::optional<std::string> text = host::read_whole_file(report, &problem);
  if (!text) return;
  JAM::ListingWindow* window = fp_listing_window();
  window->Open();
  std::size_t start = 0;
  while (start < text->size()) {
    // A last line without a line break ends at the end of the text. "a\nb" gives "a" and "b";
    // "a\n" gives just "a", since the next start then equals the size and the loop stops.
    std::size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    listUIaddLine(std::string_view(*text).substr(start, end - start));
    start = end + 1;
  }
  window->Close();
}

// What the batch run sets up and always takes down again, in this order:
// the update lock state, the hidden update, the own navigator and the
// operation navigator refreshed, both builders destroyed, the template
// switch off, the abort lock level put back, the working indicator off, the
// status area cleared; and the listing output back to the window. From the
// cleanup's start the working indicator is on and the abort lock level is one
// below the level found (never below 0), so the user's abort request stops
// the run.
class FpBatchCleanup {
 public:
  // Example: a level of 3 becomes 2, while 0 would give -1 and is held at 0.
  explicit FpBatchCleanup(Nav::NavigatorView* view)
      : view_(view), abortable_(std::in_place, std::max(ABORT_ask_lock_level() - 1, 0)), working_(std::in_place) {}
  // A copy would run the cleanup a second time and destroy the same builders again.
  FpBatchCleanup(const FpBatchCleanup&) = delete;
  FpBatchCleanup& operator=(const FpBatchCleanup&) = delete;
  // The host calls run inside a boundary because an exception leaving a destructor would end the
  // program. The switch, the abort level, the indicator and the status area come after that block,
  // so a failure reported in it does not keep them from being put back.
  ~FpBatchCleanup() {
    platform::callback_boundary(kFeatureProcessSource, __LINE__, [&] {
      // Without a call of Lock there is no former state to restore, just the default value of the
      // field.
      if (locked_) UPDATE_lock(previous_lock_);
      UPDATE_do_update_hidden();
      if (Nav::Navigator* navigator = view_ ? view_->GetNavigator() : nullptr) navigator->Refresh();
      fp_refresh_operation_navigator();
      auto* builders = MfNav_journal<JAM::Builder>("Builder");
      // An id of 0 means that the builder was not created; the run may end before either of them
      // exists.
      if (recognition) builders->Destroy(recognition);
      if (process) builders->Destroy(process);
    }, platform::report);
    fp_set_template_switch(false);
    abortable_.reset();
    working_.reset();
    mtStatusAreaImmediate("");
    if (output_directed) ResetOutput();
  }
  // Keeps the state it found for the destructor. Call it once per object: a second call would
  // record the lock set by the first as the former state.
  void Lock() {
    previous_lock_ = UPDATE_lock(true);
    locked_ = true;
  }
  // The listing output back to the window alone.
  void ResetOutput() {
    // Cleared before the window is touched, so the destructor does not repeat the reset after the
    // error handler has done it, even if the calls below fail.
    output_directed = false;
    platform::callback_boundary(kFeatureProcessSource, __LINE__, [&] {
      JAM::ListingWindow* window = fp_listing_window();
      window->Close();
      window->SetOutput(kOutputWindow, "");
    }, platform::report);
  }
  // Filled directly by the creation calls of the batch run, so from that moment the cleanup owns
  // the builder and destroys it on every way out of the run.
  std::uint32_t recognition = 0;
  std::uint32_t process = 0;
  bool output_directed = false;

 private:
  Nav::NavigatorView* view_;
  // Optional so that the destructor can end the two guards at a chosen point, before the status
  // area is cleared, instead of at the later destruction of the members.
  std::optional<platform::AbortLockLevel> abortable_;
  std::optional<platform::WorkingIndicatorOn> working_;
  bool previous_lock_ = false;
  bool locked_ = false;
};

// The answer 0 of a creation call mapped through the builder's status.
int fp_creation_code(int answer, std::uint32_t builder) {
  // A nonzero answer is passed on unchanged, without asking the builder. For 0 the state decides:
  // 1 gives kSucceededWithWarnings, 2 gives kProcessesFailed, another state gives 0. The state is
  // read before Release is called for the builder.
  if (answer != 0) return answer;
  auto* status = MfNav_journal<JAM::FeatureProcessBuilderStatus>("FeatureProcessBuilderStatus");
  const int state = status->AskStatus(builder);
  status->Release(builder);
  return state == kBuilderWarnings ? kSucceededWithWarnings : state == kBuilderFailed ? kProcessesFailed : 0;
}

}  // namespace

bool MfNavGenerateFeatureProcesses::IsAvailable(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* own = fp_view(this, view);
  if (!own) return false;
  const std::vector<Nav::NavigatorItem*> selected = own->GetSelectedItems();
  // No selection means a run on the whole part. With a selection, at least one row must be a
  // parameter object that is not of the FBM geometry class.
  if (selected.empty()) return true;
  for (Nav::NavigatorItem* item : selected) {
    auto* param = dynamic_cast<PARAM*>(item->GetObject());
    if (param && !CAM_is_of_class(param, CAM_CLASS_FBM_GEOM)) return true;
  }
  return false;
}

void MfNavGenerateFeatureProcesses::GetFeatures(std::vector<std::uint32_t>& list) {
  HOST_ASSERT_TEXT(ZID_arssion_ask_current() != nullptr, "ZID_arssion_ask_current() != NULL");
  // Replaces what the caller had in the list with the features of the user's root part, including
  // those known before the recognition.
  list.clear();
  for (const NCFEAT* feature : MFM_ask_features_of_part(CONTEXT_ask_user_root_part())) list.push_back(feature->GetTag());
}

// Runs recognition and process creation without a dialog, writing its steps to a report. Failures
// and warnings alike leave the work through an error, and one handler turns the code into the
// closing message and the result. The cleanup object takes everything down again at the end of the
// inner block, before an unknown exception is thrown on or the result is returned.
bool MfNavGenerateFeatureProcesses::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* own = fp_view(this, view);
  // Read before the run opens the listing device, which would hide whether the user had the window
  // open.
  const bool window_was_open = LISTUI_ask_wj_lwin_open();
  const bool show_window = CCD_ask_display_info_window() != 0;
  int result = 0;
  // Declared outside the work so that the error handler can tell a plain failure from one that
  // still brought new features.
  bool new_features = false;
  std::string report;
  std::exception_ptr unhandled;
  {
    FpBatchCleanup cleanup(own);
    try {
      platform::callback_boundary(kFeatureProcessSource, __LINE__, [&] {
        // The report is optional: if no file can be made, the run goes on with the listing output
        // as it was.
        if (MFM_create_unique_file("fbm_process", kReportFileKind, &report) == 0 && !report.empty()) {
          // The lines go to the file alone when the window was closed and the settings do not ask
          // for it; in the other cases they go to window and file.
          fp_listing_window()->SetOutput(!window_was_open && !show_window ? kOutputFile : kOutputWindowAndFile,
                                         report.c_str());
          cleanup.output_directed = true;
          BASE_LISTWIN_open_device();
        }
        cleanup.Lock();
        const std::uint32_t setup = SETUP_ask_current_setup() ? SETUP_ask_tag(SETUP_ask_current_setup()) : 0;
        HOST_ASSERT_TEXT(setup != 0, "setup_tag != NULL_TAG");
        fp_set_template_switch(true);
        auto* setups = MfNav_journal<JAM::CAMSetup>("CAM.CAMSetup");
        if (setups->CreateFeatureRecognitionBuilder(setup, 0, &cleanup.recognition) == 0) {
          auto* recognition =
              MfNav_journal<JAM::FeatureRecognitionBuilderInterface>("CAM.FeatureRecognitionBuilder");
          const std::uint32_t builder = cleanup.recognition;
          fp_report_text("Starting Feature Recognition...");
          // A nonzero type takes the feature types from the registry; 0 uses the default types
          // that the builder itself names.
          const int recognition_type = CP_ask_ftr_recognition_type();
          recognition->SetRecognitionType(builder, recognition_type);
          const int name_as_type = CCD_ask_ftr_use_feature_name_as_type() ? 1 : 0;
          recognition->SetUseFeatureNameAsType(builder, name_as_type != 0);
          fp_report(fp_fill("Feature Name as Type = %d", std::to_string(name_as_type)));
          if (recognition_type != 0) {
            auto* object = dynamic_cast<CamBuilder::FeatureRecognitionBuilder*>(OM_ask_object_of_tag(builder));
            if (object) UI_MFM_update_builder_from_registry(&object->types);
          } else {
            auto* asking = dynamic_cast<JAM::FeatureRecognitionBuilderInterface*>(
                JAM::ClassInitializer::GetUnjournalledInterface("CAM.FeatureRecognitionBuilder"));
            if (!asking) ERROR_internal(__FILE__, __LINE__, "The recognition builder interface is missing");
            recognition->SetFeatureTypes(builder, asking->AskDefaultFeatureTypes(builder));
          }
          const std::vector<PARAM*> params = fp_selected_params(own);
          // Taken from the rows and not from the parameter list: a selection without parameter
          // objects must end in the missing-geometry error below instead of widening to a search
          // by the general setting.
          const bool anything_selected = own && !own->GetSelectedItems().empty();
          if (anything_selected) {
            std::vector<std::uint32_t> bodies;
            for (const PARAM* param : params)
              for (const tag_t body : CamBuilder::FeatureRecognitionBuilder::GetGeometryFromWorkpiece(param))
                bodies.push_back(body);
            if (bodies.empty()) ERROR_raise(kNoWorkpieceGeometry, kFeatureProcessSource, __LINE__, "");
            recognition->SetSearchBodiesType(builder, kSearchSelectedBodies);
            recognition->SetSearchBodies(builder, bodies);
          } else {
            recognition->SetSearchBodiesType(builder, CP_ask_ftr_search_bodies_type());
          }
          const int color = CCD_ask_ftr_assign_color_attribute() ? 1 : 0;
          recognition->SetAssignColorAttribute(builder, color != 0);
          fp_report(fp_fill("Assign Color Attribute = %d", std::to_string(color)));
          const int map = CCD_ask_ftr_map_features() ? 1 : 0;
          recognition->SetMapFeatures(builder, map != 0);
          fp_report(fp_fill("Map Features = %d", std::to_string(map)));
          fp_report_text("Recognizing features, please wait...");
          // Remembered for the closing message in case process creation fails later; the list used
          // for the processes is fetched anew below.
          new_features = !recognition->Recognize(builder).empty();

          std::vector<std::uint32_t> features;
          GetFeatures(features);
          fp_report(fp_fill("Total number of features after recognition: %d", std::to_string(features.size())));
          if (features.empty()) {
            fp_report_text("Create Feature Process aborted: no features found");
            ERROR_raise(kProcessesFailed, kFeatureProcessSource, __LINE__, "Create Feature Process Warning");
          }
          fp_report_text("Starting feature process creation...");
          mtStatusAreaImmediate(platform::translate("Starting feature process creation..."));
          result = setups->CreateFeatureProcessBuilder(setup, 0, &cleanup.process);
          if (result == 0) {
            auto* processes = MfNav_journal<JAM::FeatureProcessBuilderInterface>("CAM.FeatureProcessBuilder");
            const std::uint32_t process = cleanup.process;
            const int creation_type = CCD_ask_feature_create_process_type();
            processes->SetCreationType(process, creation_type);
            // Only this creation type works from a template file, so a missing default template
            // does not disturb the others.
            if (creation_type == kTemplateCreation) fp_choose_template(processes, process);
            processes->SetGroupProcessFeatures(process, CCD_ask_feature_group_process_features() != 0);
            const int count = static_cast<int>(features.size());
            int code = 0;
            if (anything_selected) {
              // Each selected parameter object becomes the parent in turn, and the whole feature
              // list is offered to each. Without a selection the single call below runs with no
              // parent name set.
              for (const PARAM* param : params) {
                processes->SetParentGroupName(process, param->name().c_str());
                code = fp_creation_code(processes->CreateProcesses(process, count, features.data()), process);
              }
            } else {
              code = fp_creation_code(processes->CreateProcesses(process, count, features.data()), process);
            }
            // Warnings are raised like failures, so that the handler below shows the closing
            // message for both.
            if (code != 0) ERROR_raise(code, kFeatureProcessSource, __LINE__, "Create Feature Process Warning");
          }
        }
      }, [&](const host::Error& failure) {
        const int code = failure.code();
        result = code;
        // These codes get a closing message that points to the report; other codes are shown with
        // their own text in the else branch.
        if (code == kSucceededWithWarnings || code == kProcessesFailed || code == kBatchStopped) {
          const char* message =
              code == kSucceededWithWarnings
                  ? "Create Feature Process succeeded with warnings. See the Information Window for more details."
              : new_features
                  ? "Create Feature Process failed but new features have been identified. See the Information "
                    "Window for more details."
                  : "Create Feature Process failed. See the Information Window for more details.";
          // Processes were made, so the command still returns true.
          if (code == kSucceededWithWarnings) result = 0;
          // Ends the output to the report file before the message is shown, because the user may
          // have that file read back from there.
          cleanup.ResetOutput();
          const std::string text = platform::translate(message);
          // With the window in use the report is already on screen and a plain message will do;
          // otherwise a second button offers to show it.
          if (window_was_open || show_window) {
            mtErrorDialog(kBatchTitle, {text});
          } else {
            MT_BUTTONS_t buttons;
            buttons.button[0] = {true, platform::translate("OK"), kAnswerOk};
            buttons.button[1] = {true, platform::translate("Show Information Window"), kAnswerShowInformation};
            const int type = code == kSucceededWithWarnings || new_features ? MT_MESSAGE_WARNING : MT_MESSAGE_ERROR;
            if (MT_message_box(type, kBatchTitle, {text}, buttons) == kAnswerShowInformation) fp_show_report(report);
          }
        } else {
          // A code without a text of its own falls back to the message carried by the error.
          const std::string why = ERROR_ask_fail_message(code);
          mtErrorDialog(kBatchTitle, {why.empty() ? failure.message() : why});
        }
        ERROR_report(failure);
      });
    } catch (...) {
      unhandled = std::current_exception();
    }
  }
  // Reached after the cleanup has run, so the locks, builders and listing output are dealt with
  // before the exception moves on.
  if (unhandled) std::rethrow_exception(unhandled);
  return result == 0;
}

}  // namespace ZQS::CamUI
