// The feature navigator's commands: approving, flipping and editing the
// coordinate system of features, their volumes, finding their operations
// and tools, the grouping, PMI, CSYS and filter toggles, and
// refreshing. Deleting features is in CamUI_MfNavDelete.cpp.
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/CamUI_Schema.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/geom/layouts.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/legacy/layers.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/csys_constructor.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "host/uicomp.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace ZQS::CamUI {

namespace {

// Logged with each approved feature so that the update which follows knows what kind of change was
// made; the update call takes an int, hence the cast there.
constexpr unsigned kApproveChangedFlag = 0x80000;
constexpr unsigned kVolumeChangedFlag = 4;
constexpr int kVolumeLayer = 200;
constexpr int kCsysDialogType = 15;
constexpr int kResourceBarNavigatorTab = 1;
// The operation navigator's Machine Tool view (its view mode 3).
constexpr int kOntMachineToolView = 3;

// Null when there is no view, no navigator, or a navigator of another class, since dynamic_cast
// passes a null pointer through. Callers test the result before they use it.
MfNavApp* command_app(const Nav::NavigatorView* view) {
  return view ? dynamic_cast<MfNavApp*>(view->GetNavigator()) : nullptr;
}

// A command with a view of its own works on it; one without on the view it runs with.
Nav::NavigatorView* command_view(const Nav::NavigatorCommand* command, Nav::NavigatorView* view) {
  return command->GetView() ? command->GetView() : view;
}

// The objects of the view's selected rows (tags), in selection order.
std::vector<std::uint32_t> command_view_tags(const Nav::NavigatorView* view) {
  std::vector<std::uint32_t> tags;
  if (!view) return tags;
  for (Nav::NavigatorItem* item : view->GetSelectedItems())
    if (const std::uint32_t tag = item->GetObjectTag()) tags.push_back(tag);
  return tags;
}

// The navigator's selection as the view's navigator sees it.
std::vector<std::uint32_t> command_navigator_tags(const Nav::NavigatorView* view) {
  // Unlike command_view_tags, this asks the navigator and not the view's rows, and gives an empty
  // list when either is missing.
  Nav::Navigator* navigator = view ? view->GetNavigator() : nullptr;
  return navigator ? navigator->GetSelectedTags() : std::vector<std::uint32_t>{};
}

// Null for a tag whose object is not a machining feature, so callers can run it over a mixed
// selection of features and groups.
NCFEAT* command_feature(std::uint32_t tag) { return dynamic_cast<NCFEAT*>(OM_ask_object_of_tag(tag)); }

// Shared by the availability test and the execution of the approve command, so that both accept
// the same features: active ones in status 2 or 3.
bool is_approvable_feature(const NCFEAT* feature) {
  return feature && (feature->GetStatus() == 2 || feature->GetStatus() == 3) && feature->IsActive();
}

void set_command_button(int button, bool sensitive) { MB_set_sensitivity(MB_ask_main_menubar(), button, sensitive); }

}  // namespace

// ---------------------------------------------------------------------------
// Approve and flip.

bool MfNavApproveChanges::IsAvailable(Nav::NavigatorView* view, int column) {
  (void)column;
  const std::vector<std::uint32_t> tags = command_navigator_tags(view);
  // One approvable feature in the selection is enough, because DoExecute passes over the rest. The
  // menu bar button is set here as a side effect, so it follows the selection whenever
  // availability is asked.
  const bool available = std::any_of(tags.begin(), tags.end(), [](std::uint32_t t) { return is_approvable_feature(command_feature(t)); });
  set_command_button(GetId(), available);
  return available;
}

bool MfNavApproveChanges::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = command_view(this, view);
  if (!on) return true;
  for (Nav::NavigatorItem* item : on->GetSelectedItems()) {
    NCFEAT* feature = dynamic_cast<NCFEAT*>(item->GetObject());
    // Rows of other objects give a null feature here, which the predicate rejects, so a mixed
    // selection is approved only where it applies.
    if (!is_approvable_feature(feature)) continue;
    MfNav_journal<CAM::CAMFeature>("CAM.CAMFeature")->Approve(feature);
    UPDATE_log_object_changed(feature->GetTag(), static_cast<int>(kApproveChangedFlag));
  }
  // Run once after the loop, so that all the logged approvals go through a single update.
  UPDATE_do_update();
  return true;
}

bool MfNavFlipDirection::IsAvailable(Nav::NavigatorView* view, int column) {
  (void)column;
  const std::vector<std::uint32_t> tags = command_navigator_tags(view);
  const bool available = std::any_of(tags.begin(), tags.end(), [](std::uint32_t t) {
    const NCFEAT* feature = command_feature(t);
    return feature && feature->IsActive() && feature->IsDirectionReversible();
  });
  set_command_button(GetId(), available);
  return available;
}

bool MfNavFlipDirection::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = command_view(this, view);
  if (!on) return true;
  for (Nav::NavigatorItem* item : on->GetSelectedItems()) {
    NCFEAT* feature = dynamic_cast<NCFEAT*>(item->GetObject());
    if (feature && feature->IsActive() && feature->CanFlipDirection()) feature->FlipDirection();
  }
  return true;
}

// ---------------------------------------------------------------------------
// Grouping toggles.

namespace {
// Levels are chained from the innermost outwards: the view holds the feature level and its parent
// is the level that groups the features. Null when the view, its level or the parent is missing.
Nav::NavigatorGroupLevel* group_level_parent(const Nav::NavigatorView* view) {
  Nav::NavigatorGroupLevel* level = view ? view->GetGroupLevel() : nullptr;
  return level ? level->GetParentGroup() : nullptr;
}
// Logging comes before the flag changes and is skipped for a level already logged. The level must
// not be null.
void set_level_in_use(Nav::NavigatorGroupLevel* level, bool in_use) {
  if (!level->IsLogged()) OM__log(level);
  level->SetInUse(in_use);
}
void refresh_view_expanded(Nav::NavigatorView* view) {
  // The refresh goes first, so that the expansion works on the rows it leaves in the tree list.
  view->Refresh();
  if (TL_tree_list* list = view->GetTreeList()) MfNav_expand_all(list);
}
}  // namespace

void MfNavGroupByNone::InitCreate(Nav::NavigatorView* view, int id, const char* label) {
  // The base initialisation runs first; the translated text set after it is what the command
  // shows, whatever label was passed.
  Nav::NavigatorCommand::InitCreate(view, id, label);
  SetDisplayText(platform::translate("Group By None").c_str());
}

bool MfNavGroupByNone::IsChecked(Nav::NavigatorView* view, int column) {
  (void)view;
  (void)column;
  // The command's own view is read and the one passed in is ignored. With no parent level the
  // command is unchecked, as there is no grouping it could have switched off.
  const Nav::NavigatorGroupLevel* parent = group_level_parent(GetView());
  return parent && !parent->IsInUse();
}

bool MfNavGroupByNone::DoExecute(Nav::NavigatorView* view, int column) {
  (void)view;
  (void)column;
  Nav::NavigatorView* own = GetView();
  if (!own) return true;
  // A toggle on the parent level's flag, the same flag MfNavGroupByPart::IsChecked reads. If the
  // parent is in use, this command is unchecked; running it clears the flag, which checks it and
  // unchecks the part command. Running it again reverses both.
  if (Nav::NavigatorGroupLevel* parent = group_level_parent(own)) set_level_in_use(parent, !parent->IsInUse());
  refresh_view_expanded(own);
  return true;
}

void MfNavGroupByFeatureGroup::InitCreate(Nav::NavigatorView* view, int id, const char* label) {
  Nav::NavigatorCommand::InitCreate(view, id, label);
  SetDisplayText(platform::translate("Group By Feature Group").c_str());
}

bool MfNavGroupByFeatureGroup::IsChecked(Nav::NavigatorView* view, int column) {
  (void)view;
  (void)column;
  const Nav::NavigatorGroupLevel* parent = group_level_parent(GetView());
  // This command works one level further out than Group By None: on the parent of the parent. It
  // is checked while that level exists and is not in use.
  const Nav::NavigatorGroupLevel* grandparent = parent ? parent->GetParentGroup() : nullptr;
  return grandparent && !grandparent->IsInUse();
}

bool MfNavGroupByFeatureGroup::DoExecute(Nav::NavigatorView* view, int column) {
  (void)view;
  (void)column;
  Nav::NavigatorView* own = GetView();
  Nav::NavigatorGroupLevel* parent = group_level_parent(own);
  // A null view also ends here, because group_level_parent then gives null; past this line the
  // view can be used. A missing grandparent only skips the toggle, and the view is still
  // refreshed.
  if (!parent) return true;
  if (Nav::NavigatorGroupLevel* grandparent = parent->GetParentGroup())
    set_level_in_use(grandparent, !grandparent->IsInUse());
  refresh_view_expanded(own);
  return true;
}

void MfNavGroupByPart::InitCreate(Nav::NavigatorView* view, int id, const char* label) {
  Nav::NavigatorCommand::InitCreate(view, id, label);
  SetDisplayText(platform::translate("Group By Part").c_str());
}

bool MfNavGroupByPart::IsChecked(Nav::NavigatorView* view, int column) {
  (void)view;
  (void)column;
  const Nav::NavigatorGroupLevel* parent = group_level_parent(GetView());
  return parent && parent->IsInUse();
}

bool MfNavGroupByPart::DoExecute(Nav::NavigatorView* view, int column) {
  (void)view;
  (void)column;
  Nav::NavigatorView* own = GetView();
  if (!own) return true;
  // The view lets go of its old level before that level is deleted, so it does not point at a
  // deleted object while the new levels are made.
  if (Nav::NavigatorGroupLevel* old = own->GetGroupLevel()) {
    own->SetGroupLevel(nullptr);
    OM_delete_object(old);
  }
  // Builds the chain the other grouping commands walk: the view gets the feature level, and the
  // part level hangs above it as parent. Unlike those commands this is no toggle; each run with a
  // view replaces the levels.
  auto* part = MfNavLevelFactory<MfNavPartGroupLevel>::Create(own, "Part");
  auto* feature = MfNavLevelFactory<MfNavFeatureLevel>::Create(own, "Feature");
  feature->SetParentGroup(part);
  own->SetGroupLevel(feature);
  refresh_view_expanded(own);
  return true;
}

// ---------------------------------------------------------------------------
// Display toggles.

bool MfNavShowPMI::IsChecked(Nav::NavigatorView* view, int column) {
  (void)column;
  const MfNavApp* app = command_app(view);
  return app && app->GetShowPMI();
}

bool MfNavShowPMI::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  MfNavApp* app = command_app(view);
  if (!app) return false;
  // The setting is flipped first, and the text then names what the next run will do. With PMI
  // hidden, the flip turns it on and the text becomes "Hide PMI".
  app->SetShowPMI(!app->GetShowPMI());
  if (!IsLogged()) OM__log(this);
  SetDisplayText(platform::translate(app->GetShowPMI() ? "Hide PMI" : "Show PMI").c_str());
  app->Refresh();
  // The view cannot be null here, as the application was reached through it.
  if (TL_tree_list* list = view->GetTreeList()) MfNav_expand_all(list);
  return true;
}

bool MfNavShowFeatureDirection::IsChecked(Nav::NavigatorView* view, int column) {
  (void)column;
  const MfNavApp* app = command_app(view);
  return app && app->GetShowFeatureDirection();
}

bool MfNavShowFeatureDirection::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  MfNavApp* app = command_app(view);
  if (!app) return false;
  // Deselecting and selecting again makes the selection-driven display of
  // the features' coordinate systems follow the new setting.
  const std::vector<std::uint32_t> selected = app->GetSelectedTags();
  // The selected tags were copied above because this call empties the selection; SelectObjects
  // needs that copy to restore it.
  app->DeselectAll();
  app->SetShowFeatureDirection(!app->GetShowFeatureDirection());
  if (!IsLogged()) OM__log(this);
  // The text is chosen after the flip and so names the opposite action: once the coordinate
  // systems are on, it reads "Hide CSYS".
  SetDisplayText(platform::translate(app->GetShowFeatureDirection() ? "Hide CSYS" : "Show CSYS").c_str());
  app->SelectObjects(selected);
  return true;
}

// ---------------------------------------------------------------------------
// Filters and refreshing.

void MfNavToggleFilterCommand::InitCreate(Nav::NavigatorView* view, int id, const char* label) {
  Nav::NavigatorCommand::InitCreate(view, id, label);
  // The label is appended as it stands, untranslated. A null label counts as empty text, which
  // leaves just the translated word and a space.
  SetDisplayText((platform::translate("Filter") + " " + (label ? label : "")).c_str());
}

bool MfNavToggleFilterCommand::IsChecked(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::Navigator* navigator = view ? view->GetNavigator() : nullptr;
  // The command finds its filter by its own command name, so that name has to match the filter's.
  // Without a match it is unchecked and DoExecute returns false.
  const Nav::NavigatorFilter* filter = navigator ? navigator->FindFilter(GetCommandName()) : nullptr;
  return filter && filter->IsActive();
}

bool MfNavToggleFilterCommand::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::Navigator* navigator = view ? view->GetNavigator() : nullptr;
  Nav::NavigatorFilter* filter = navigator ? navigator->FindFilter(GetCommandName()) : nullptr;
  if (!filter) return false;
  filter->SetIsActive(!filter->IsActive());
  // Two switches are involved: the filter's own and the navigator's overall one. While the overall
  // switch is off, toggling one filter only records its state and no refresh is made.
  if (MfNavApp* app = command_app(view); app && app->IsFilterActive()) app->Refresh();
  return true;
}

bool MfNavActivateFiltersCommand::IsChecked(Nav::NavigatorView* view, int column) {
  (void)column;
  const Nav::Navigator* navigator = view ? view->GetNavigator() : nullptr;
  return navigator && navigator->IsFilterActive();
}

bool MfNavActivateFiltersCommand::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  HOST_ASSERT_TEXT(view != nullptr, "pView != NULL");
  // The null case is handled again after the assertion, so a run that continues past it returns
  // false and does not dereference the view.
  Nav::Navigator* navigator = view ? view->GetNavigator() : nullptr;
  if (!navigator) return false;
  if (!navigator->IsLogged()) OM__log(navigator);
  navigator->SetFilterActive(!navigator->IsFilterActive());
  // The selection is dropped before the refresh, so that rows the new filter state hides do not
  // stay selected.
  navigator->DeselectAll();
  navigator->Refresh();
  return true;
}

bool MfNavRefreshNavigator::IsAvailable(Nav::NavigatorView* view, int column) {
  (void)view;
  (void)column;
  // Depends on the environment setting alone; neither the view nor the selection matters.
  return UI_MFNAV_env_enabled("ZQII_CAM_FEATURE_REFRESH_NAVIGATOR");
}

bool MfNavRefreshNavigator::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  if (MfNavApp* app = command_app(view)) app->Refresh();
  return true;
}

// ---------------------------------------------------------------------------
// Commands with a dialog.

bool MfNavEditFeatureCSYS::IsAvailable(Nav::NavigatorView* view, int column) {
  (void)column;
  const std::vector<std::uint32_t> tags = command_view_tags(command_view(this, view));
  // Rows without an object were already dropped from the tags, so this counts objects and not
  // rows. Exactly one object is allowed, and it must be a feature.
  return tags.size() == 1 && command_feature(tags.front()) != nullptr;
}

bool MfNavEditFeatureCSYS::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = command_view(this, view);
  const std::vector<std::uint32_t> tags = command_view_tags(on);
  MfNavApp* app = command_app(on);
  NCFEAT* feature = tags.empty() ? nullptr : command_feature(tags.front());
  if (!app || !feature) return false;
  return platform::callback_boundary(__FILE__, __LINE__, [&] {
    // Held until the lambda is left, so the application counts as busy through the dialog and the
    // update, and is released on every way out, an exception included.
    const MfNavBusyGuard busy(app);
    UI_XFORM_options_s options;
    UI_XFORM_init_options(&options);
    options.title = "Edit Feature CSYS";
    // The dialog starts from the feature's present system, which serves as initial, reference and
    // displayed system alike.
    options.initial = options.reference = options.shown = feature->GetCsys();
    options.type = kCsysDialogType;
    ++options.setups;
    options.manipulator = 0;
    // Starts null so that an accepting answer which delivers no system is caught by the test below
    // and the feature is not given a null one.
    tag_t csys = NULL_TAG;
    // -2 with a system; Cancel (-3) and Back leave the feature as it is.
    if (UI_XFORM_construct(&options, &csys) != -2 || csys == NULL_TAG) return false;
    feature->SetCsys(csys);
    app->Update();
    return true;
  });
}

// ---------------------------------------------------------------------------
// Showing and hiding feature volumes.

void MfNavShowFeatureVolume::InitCreate(Nav::NavigatorView* view, int id, const char* label) {
  Nav::NavigatorCommand::InitCreate(view, id, label);
  SetDisplayText(platform::translate("Show Feature Volume").c_str());
}

bool MfNavShowFeatureVolume::CanExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  const std::vector<std::uint32_t> tags = command_view_tags(command_view(this, view));
  return std::any_of(tags.begin(), tags.end(), [](std::uint32_t t) { return command_feature(t) != nullptr; });
}

namespace {
// Layer 200, where feature volumes are drawn, made visible when it is not.
void show_volume_layer() {
  // The mask is an array of 32-bit words with one bit per layer. Layer 200 falls in word 200 / 32
  // = 6, at bit 200 % 32 = 8.
  int mask[LAYER_MASK_WORDS];
  dsp454(mask);
  constexpr int kBits = 32;
  const int word = kVolumeLayer / kBits, bit = kVolumeLayer % kBits;
  // Already visible: the mask is not written and the display gets no change notice.
  if (mask[word] & (1 << bit)) return;
  int remembered[LAYER_MASK_WORDS];
  // Copied before the bit is set, because the change notice below needs the mask from before as
  // well as the one after.
  std::copy(mask, mask + LAYER_MASK_WORDS, remembered);
  mask[word] |= 1 << bit;
  dsp464(mask);
  int shown[LAYER_MASK_WORDS];
  // The mask is read back after being set, so the notice carries what the host now holds and not
  // what was asked for.
  dsp454(shown);
  OCC_ChangeGlobalLayerVisMask(remembered, shown);
  DSS_LAYER_update_global_mask();
}
}  // namespace

bool MfNavShowFeatureVolume::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = command_view(this, view);
  std::vector<Nav::NavigatorItem*> items = on ? on->GetSelectedItems() : std::vector<Nav::NavigatorItem*>{};
  Nav::NavigatorItem* clicked = GetItem();
  // A clicked row outside the selection is worked on too, and the search keeps one inside it from
  // being added twice.
  if (clicked && std::find(items.begin(), items.end(), clicked) == items.end()) items.push_back(clicked);

  // The clicked feature's volume decides: shown (or suppressed) hides, else show.
  bool hide = false;
  // Decided once for the whole set, so features in mixed states all end up alike. Showing writes 0
  // to the record's parms and hiding writes 1, so a shown volume reads 0 here and the next run
  // hides it. With no clicked feature, or one without a volume, the answer is to show.
  if (auto* feature = clicked ? dynamic_cast<Cam::Feature*>(clicked->GetObject()) : nullptr)
    if (const std::uint32_t record = Cam::GetVolume(feature))
      hide = FREC_ask_suppress_flag(record) != 0 || FREC_ask_parms_of_frec(record) == 0;

  std::vector<Cam::Feature*> kept;
  for (Nav::NavigatorItem* item : items) {
    auto* feature = dynamic_cast<Cam::Feature*>(item->GetObject());
    // Several rows can stand for one feature; it is kept once, so that its volume is created,
    // switched and reported once. The order of the rows is preserved.
    if (!feature || std::find(kept.begin(), kept.end(), feature) != kept.end()) continue;
    kept.push_back(feature);
    if (Cam::GetVolume(feature)) continue;
    std::uint32_t record = 0;
    {
      // The bracket covers the creation alone and is closed at the end of this block, before the
      // volume is attached to the feature.
      const platform::UiSpecialBracket special;
      record = Cam::MachiningFeature::Create(feature, nullptr);
    }
    if (record) Cam::SetVolume(feature, record);
  }

  std::vector<tag_t> bodies;
  for (Cam::Feature* feature : kept) {
    const std::uint32_t record = Cam::GetVolume(feature);
    // A feature whose volume could not be created has no record and is passed over, while the
    // others go on.
    if (!record) continue;
    if (!feature->IsLogged()) OM__log(feature);
    FREC_set_parms_of_frec(record, hide ? 1 : 0);
    int count = 0;
    std::uint32_t* eids = nullptr;
    // The host fills in an array the caller must free. The ids are copied into the common list
    // first, and the zero count and null pointer set beforehand make an empty answer a harmless
    // insertion.
    FREC_ask_body_eids(record, &count, &eids);
    bodies.insert(bodies.end(), eids, eids + count);
    SM_free(eids);
  }
  if (hide) {
    DSS_ATTR_blank_objects(static_cast<int>(bodies.size()), bodies.data());
  } else {
    // The layer is made visible before the bodies are unblanked, as bodies on a hidden layer would
    // stay out of sight. Hiding leaves the layer as it is, since other volumes may be drawn on it.
    show_volume_layer();
    DSS_ATTR_unblank_objects(static_cast<int>(bodies.size()), bodies.data());
  }
  Nav::Navigator* navigator = on ? on->GetNavigator() : nullptr;
  // Runs after the display calls, so that listeners told of the change find the records and bodies
  // in their new state.
  if (Nav::NavigatorModuleRoot* root = navigator ? navigator->GetModuleRoot() : nullptr)
    for (Cam::Feature* feature : kept) root->NotifyObjectChanged(feature, kVolumeChangedFlag);
  return true;
}

// ---------------------------------------------------------------------------
// Finding operations and tools.

namespace {
// The operations below a group, in the setup's member order.
std::vector<std::uint32_t> operations_below_group(const PARAM* group) {
  std::vector<std::uint32_t> operations;
  // The cast is there because the host call takes non-const groups. Members that are not of the
  // operation class are left out.
  for (const PARAM* operation : CAM_ask_operations_of({const_cast<PARAM*>(group)}))
    if (CAM_is_of_class(operation, CAM_CLASS_OPR)) operations.push_back(operation->GetTag());
  return operations;
}

// The operations (with `tools`, the tools) of the selected objects, in selection order.
std::vector<std::uint32_t> gather_related(const std::vector<std::uint32_t>& selection, bool tools) {
  // Duplicates are kept: if two operations below one selected group use the same tool, its tag is
  // added twice.
  std::vector<std::uint32_t> found;
  for (std::uint32_t tag : selection) {
    OM::Object* object = OM_ask_object_of_tag(tag);
    if (auto* feature = dynamic_cast<NCFEAT*>(object)) {
      if (tools)
        feature->AskTools(found);
      else
        feature->AskOperations(found);
    } else if (auto* param = dynamic_cast<PARAM*>(object)) {
      // A selected group has no tool list of its own, so its tools are reached through the
      // operations below it. Operations without a tool add nothing.
      for (std::uint32_t operation : operations_below_group(param)) {
        if (!tools) {
          found.push_back(operation);
        } else if (const PARAM* tool = OPR_ask_tool(CSO_ask_object_of_tag(operation))) {
          found.push_back(tool->GetTag());
        }
      }
    }
  }
  return found;
}

// Selects the selection and what was found in the host's global selection
// for the operation navigator to follow; a failure is stamped and raised
// again once the selection step is over.
void select_related_globally(MfNavApp* app, std::vector<std::uint32_t> tags, const std::vector<std::uint32_t>& found) {
  // The list is taken by value, so the caller's selection is untouched. The selected objects come
  // first and the found ones after them.
  tags.insert(tags.end(), found.begin(), found.end());
  PSCM_notify_user_event(app->GetSelectionClient());
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    PSCM_tags_selected(app->GetSelectionClient(), tags);
  });
}
}  // namespace

bool MfNavFindOperations::IsAvailable(Nav::NavigatorView* view, int column) {
  (void)column;
  for (std::uint32_t tag : command_navigator_tags(view)) {
    OM::Object* object = OM_ask_object_of_tag(tag);
    // A feature must belong to at least one group, while any parameter object is enough by itself.
    // Operations are not looked for here, so DoExecute may still find none and then says so in the
    // status area.
    if (auto* feature = dynamic_cast<NCFEAT*>(object); feature && !MFM_ask_groups_of_feature(feature).empty())
      return true;
    if (dynamic_cast<PARAM*>(object)) return true;
  }
  return false;
}

bool MfNavFindOperations::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = command_view(this, view);
  MfNavApp* app = command_app(on);
  const std::vector<std::uint32_t> selection = command_view_tags(on);
  const std::vector<std::uint32_t> operations = gather_related(selection, false);
  // Finding nothing is a normal outcome that is reported and returns true; it is tested before the
  // application, so the message appears even without one.
  if (operations.empty()) {
    mtStatusAreaImmediate(platform::translate("No operations found"));
    return true;
  }
  if (!app) return false;
  select_related_globally(app, selection, operations);
  MT_activate_resource_bar_tab(kResourceBarNavigatorTab, "ONT");
  return true;
}

bool MfNavFindTools::IsAvailable(Nav::NavigatorView* view, int column) {
  (void)column;
  if (!view) return false;
  // This asks for operations, not tools. The command is therefore available for operations that
  // have no tool, and DoExecute then reports that no tools were found.
  return !gather_related(command_navigator_tags(view), false).empty();
}

bool MfNavFindTools::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* on = command_view(this, view);
  MfNavApp* app = command_app(on);
  const std::vector<std::uint32_t> selection = command_view_tags(on);
  const std::vector<std::uint32_t> tools = gather_related(selection, true);
  if (tools.empty()) {
    mtStatusAreaImmediate(platform::translate("No tools found"));
    return true;
  }
  if (!app) return false;
  PSCM_notify_user_event(app->GetSelectionClient());
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  // The view is switched only when both the operation navigator and its services are there;
  // otherwise the search goes on in whatever view is showing.
  if (const UI_CAM_navigator_services_s* services = UI_CAM_ask_navigator_services(); ont && services)
    services->switch_view(ont, kOntMachineToolView);
  MT_activate_resource_bar_tab(kResourceBarNavigatorTab, "ONT");
  // Selecting comes last, once the Machine Tool view is chosen and its tab is up, so that the
  // tools are selected in the view that lists them.
  select_related_globally(app, selection, tools);
  return true;
}

// ---------------------------------------------------------------------------
// Commands whose running comes with the feature processes and events.

void MfNavCreateFeatureProcess::InitCreate(Nav::NavigatorView* view, int id, const char* label) {
  Nav::NavigatorCommand::InitCreate(view, id, label);
  if (!IsLogged()) OM__log(this);
  SetGlobal(false);
}

void MfNavEditUserDefinedEvents::InitCreate(Nav::NavigatorView* view, int id, const char* label, bool start_events) {
  Nav::NavigatorCommand::InitCreate(view, id, label);
  SetEditStartEvents(start_events);
}

bool MfNavEditUserDefinedEvents::IsAvailable(Nav::NavigatorView* view, int column) {
  // A refusal by the base class is final; the checks on the rows can only narrow its answer.
  if (!Nav::NavigatorCommand::IsAvailable(view, column)) return false;
  Nav::NavigatorView* own = command_view(this, view);
  if (!own) return true;
  // The first row whose group has operations is the reference; every
  // later row must be a feature of that group.
  const MfNavItem* reference = nullptr;
  bool answer = true;
  for (Nav::NavigatorItem* item : own->GetSelectedItems()) {
    const auto* row = dynamic_cast<const MfNavItem*>(item);
    if (!row) return false;
    if (!reference) {
      if (!row->GetNcfeat() || !row->GetFbmGeom()) return false;
      // Rows before the reference are judged singly and the last one counts. Take rows in groups
      // A, B, B where only B has operations: the first gives false, the second gives true and
      // becomes the reference, the third matches it, and the answer is true. If no group has
      // operations the answer stays false; an empty selection keeps the initial true.
      answer = !FBM_geom_ask_process_objects(row->GetFbmGeom()).empty();
      if (answer) reference = row;
    } else if (row->GetFbmGeom() != reference->GetFbmGeom() || !row->GetNcfeat()) {
      return false;
    }
  }
  return answer;
}

bool MfNavEditUserDefinedEvents::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::NavigatorView* own = command_view(this, view);
  MfNavApp* app = command_app(own);
  if (!app) return true;
  const bool accepted = app->EditUserDefinedEvents(GetEditStartEvents());
  // Only accepted edits lead to an update and a refresh, and the update runs first so that the
  // rows are redrawn from its results. A cancelled dialog changes nothing here and returns false.
  if (accepted) {
    UPDATE_do_update_hidden();
    own->Refresh();
  }
  return accepted;
}

MfNavEditUserDefinedEvents* MfNavEditUserDefinedEventsFactory::Create(Nav::NavigatorView* view, int id,
                                                                      const char* label, bool start_events) {
  // Creation goes through the class id, and the callback then runs the InitCreate that also takes
  // the start-events choice, so the command has that setting before the caller receives it.
  return UI_CAM_create_initialised<MfNavEditUserDefinedEvents>(
      MfNavEditUserDefinedEvents::ThisClassId,
      [&](MfNavEditUserDefinedEvents* command) { command->InitCreate(view, id, label, start_events); });
}

}  // namespace ZQS::CamUI
