// The feature navigator's module root: the host's part, assembly, file and
// undo events turned into notifications, refreshes, closes and
// re-initialisations of the navigator "MFN"; and what the CAM features
// library tells the navigator: the features it changed, refreshed in the
// navigator and selected there.
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/callback.hpp"
#include "host/cam/features.hpp"
#include "host/cam/multiple_parts.hpp"
#include "host/cam/session.hpp"
#include "host/cam/swept_volume.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/occurrence.hpp"
#include "host/geom/update.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/treelist.hpp"

namespace ZQS::CamUI {

namespace {

// Changed-flags of the notifications: a component changed, a feature's
// part finished loading its solids.
constexpr unsigned kComponentChangedFlag = 0x80000;
constexpr unsigned kSolidsLoadedFlag = 0x40000;
// The main menubar's state in which hidden objects refresh the navigator
// at once even while a dialog is up.
constexpr int kMenubarRefreshState = 81;
// Display statuses of a component that concern no navigator.
constexpr int kIgnoredDisplayStatuses[] = {2, 5, 6, 7};

MfNavModuleRoot* root_of(void* client) { return static_cast<MfNavModuleRoot*>(client); }

MfNavApp* feature_navigator(const Nav::NavigatorModuleRoot* root) {
  return root ? dynamic_cast<MfNavApp*>(root->GetNavigator("MFN")) : nullptr;
}

OM::TaggedObject* tagged(std::uint32_t tag) { return dynamic_cast<OM::TaggedObject*>(OM_ask_object_of_tag(tag)); }

// The one tag a call data points at; 0 for none.
tag_t tag_of(const void* data) { return data ? *static_cast<const tag_t*>(data) : NULL_TAG; }

// The frame of the event handlers: the work runs inside an unnamed undo
// mark; an error raised in it is stamped, the model undone to the mark and
// the error logged and acknowledged: it never reaches the host. The mark is
// forgotten at the end (the changes stay).
template <class Work>
void in_event_frame(int line, Work work) {
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, nullptr);
  try {
    work();
  } catch (...) {
    const host::Error error = host::to_severe(std::current_exception(), __FILE__, line);
    UNDO_ZQ_undo_to_mark(mark, nullptr);
    ERROR_report(error);
  }
  if (UNDO_ask_mark_visibility(mark) >= 0) UNDO_ZQ_delete_to_mark(mark, nullptr);
}

void notify_changed_if_observed(MfNavModuleRoot* root, tag_t tag, unsigned flags) {
  if (!root->IsObservedObject(tag)) return;
  if (OM::TaggedObject* object = tagged(tag)) root->NotifyObjectChanged(object, flags);
}

}  // namespace

void MfNavModuleRoot::InitCreate() {
  const struct {
    int reason;
    CALLBACK_function_t handler;
  } registrations[] = {
      {ZQ_REASON_ask_reason_number(18), &MfNavModuleRoot::OnHideObjects},
      {ZQ_REASON_ask_reason_number(19), &MfNavModuleRoot::OnHideObjects},
      {CALLBACK_ask_reason_number(CALLBACK_FEATURE_OBSERVES_LESS), &MfNavModuleRoot::OnStructureChange},
      {OCC_create_part_occ_reason(), &MfNavModuleRoot::OnCreateComponent},
      {OCC_suppress_comp_reason(), &MfNavModuleRoot::OnChangeComponent},
      {OCC_unsuppress_comp_reason(), &MfNavModuleRoot::OnChangeComponent},
      {OCC_mating_changed_reason(), &MfNavModuleRoot::OnChangeComponent},
      {OCC_suppress_part_occ_reason(), &MfNavModuleRoot::OnChangeComponent},
      {OCC_unsuppress_part_occ_reason(), &MfNavModuleRoot::OnChangeComponent},
      {OCC_chg_comp_dsp_status_reason(), &MfNavModuleRoot::OnChangeComponentDisplayStatus},
      {PART_open_as_part_reason(), &MfNavModuleRoot::OnReplaceComponent},
      {OCC_delete_comp_reason(), &MfNavModuleRoot::OnDeleteComponent},
      {OCC_subst_comp_reason(), &MfNavModuleRoot::OnSubstituteComponent},
      {OCC_create_comp_reason(), &MfNavModuleRoot::OnAddComponent},
      {CALLBACK_ask_reason_number(CALLBACK_ZQUI_BEGIN_FILE_OPERATION), &MfNavModuleRoot::OnBeginFileOperation},
      {CALLBACK_ask_reason_number(CALLBACK_ZQUI_END_FILE_OPERATION), &MfNavModuleRoot::OnEndFileOperation},
      {PART_load_any_part_reason(), &MfNavModuleRoot::OnPartFullyLoaded},
  };
  for (const auto& r : registrations) RegisterCallback(r.reason, r.handler);
  if (UI_MFNAV_env_enabled("ZQII_CAM_CUT_VOLUME_PREVIEW")) Cam::VolumeFactory::GetInstance();
}

void MfNavModuleRoot::cascade_destroy() {
  if (host::has_context() && UI_MFNAV_env_enabled("ZQII_CAM_CUT_VOLUME_PREVIEW") && Cam::VolumeFactory::HasInstance())
    Cam::VolumeFactory::DeleteInstance();
  Nav::NavigatorModuleRoot::cascade_destroy();
}

// ---------------------------------------------------------------------------
// Objects hidden and shown, the features library's structure.

void MfNavModuleRoot::OnHideObjects(int reason, const void* data, void* client) {
  (void)reason;
  (void)data;
  MfNavModuleRoot* root = root_of(client);
  if (!root) return;
  try {
    MfNavApp* app = feature_navigator(root);
    if (!app || !app->IsFilterActive()) return;
    // Filtering hides blanked features: the list follows at once unless a
    // dialog is up, in which case it waits for the framework.
    if (!MT_is_dialog_open() || smUIinState(kMenubarRefreshState))
      app->Refresh();
    else
      root->SetPendingRefresh(true);
  } catch (...) {
    ERROR_report(host::to_severe(std::current_exception(), __FILE__, __LINE__));
  }
}

void MfNavModuleRoot::OnStructureChange(int reason, const void* data, void* client) {
  (void)reason;
  (void)data;
  HOST_ASSERT_TEXT(client != nullptr, "user_data");
  MfNavModuleRoot* root = root_of(client);
  Nav::Navigator* navigator = root ? root->GetNavigator("MFN") : nullptr;
  if (!navigator || !navigator->IsInitialized()) return;
  if (UPDATE_is_update_in_progress())
    root->SetPendingRefresh(true);
  else
    navigator->Refresh();
}

// ---------------------------------------------------------------------------
// Components of the assembly.

void MfNavModuleRoot::OnCreateComponent(int reason, const void* data, void* client) {
  (void)reason;
  MfNavModuleRoot* root = root_of(client);
  const tag_t tag = tag_of(data);
  if (!root || tag == NULL_TAG) return;
  in_event_frame(__LINE__, [&] {
    if (OM::TaggedObject* object = tagged(tag)) root->NotifyObjectCreated(object);
  });
}

void MfNavModuleRoot::OnChangeComponent(int reason, const void* data, void* client) {
  MfNavModuleRoot* root = root_of(client);
  const tag_t tag = tag_of(data);
  if (!root || tag == NULL_TAG) return;
  in_event_frame(__LINE__, [&] {
    notify_changed_if_observed(root, tag, kComponentChangedFlag);
    if (reason == OCC_suppress_part_occ_reason() || reason == OCC_unsuppress_part_occ_reason()) {
      // Every nested part occurrence, depth first, each once.
      if (OCC_is_part_occurrence(tag))
        for (tag_t child : OCC_ask_children_of_part_occ(tag, 1))
          notify_changed_if_observed(root, child, kComponentChangedFlag);
    } else if (reason == OCC_mating_changed_reason()) {
      root->SetPendingRefresh(true);
    }
  });
}

void MfNavModuleRoot::OnChangeComponentDisplayStatus(int reason, const void* data, void* client) {
  (void)reason;
  MfNavModuleRoot* root = root_of(client);
  const auto* change = static_cast<const OCC_display_status_data_s*>(data);
  if (!root || !change) return;
  for (int ignored : kIgnoredDisplayStatuses)
    if (change->status == ignored) return;
  if (change->tag == NULL_TAG) return;
  in_event_frame(__LINE__, [&] { notify_changed_if_observed(root, change->tag, kComponentChangedFlag); });
}

void MfNavModuleRoot::OnReplaceComponent(int reason, const void* data, void* client) {
  (void)reason;
  MfNavModuleRoot* root = root_of(client);
  const auto* replace = static_cast<const OCC_replace_data_s*>(data);
  if (!root || !replace || !replace->replaced) return;
  in_event_frame(__LINE__, [&] {
    // The occurrences of the replaced instances go first.
    for (tag_t instance : OM_flatten_tag_set(replace->replaced)) {
      const tag_t part = PART_ask_part_of_object(instance);
      if (part == NULL_TAG) continue;
      for (tag_t occurrence : OCC_ask_part_occs_of_instance_in_part(instance, part))
        if (root->IsObservedObject(occurrence))
          if (OM::TaggedObject* object = tagged(occurrence)) root->NotifyObjectDeleted(object);
    }
    if (replace->tag == NULL_TAG) return;
    if (OM::TaggedObject* object = tagged(replace->tag)) root->NotifyObjectCreated(object);
    root->SetPendingRefresh(true);
  });
}

void MfNavModuleRoot::OnDeleteComponent(int reason, const void* data, void* client) {
  (void)reason;
  MfNavModuleRoot* root = root_of(client);
  const tag_t instance = tag_of(data);
  if (!root || instance == NULL_TAG) return;
  in_event_frame(__LINE__, [&] {
    tag_t occurrence = OCC_ask_part_occ_of_instance(instance);
    if (occurrence == NULL_TAG) occurrence = instance;
    if (root->IsObservedObject(occurrence)) root->SetPendingRefresh(true);
  });
}

void MfNavModuleRoot::OnSubstituteComponent(int reason, const void* data, void* client) {
  (void)reason;
  MfNavModuleRoot* root = root_of(client);
  const auto* substitute = static_cast<const OCC_substitute_data_s*>(data);
  if (!root || !substitute) return;
  in_event_frame(__LINE__, [&] {
    if (substitute->old_tag != NULL_TAG && root->IsObservedObject(substitute->old_tag))
      if (OM::TaggedObject* object = tagged(substitute->old_tag)) root->NotifyObjectDeleted(object);
    if (substitute->new_tag != NULL_TAG)
      if (OM::TaggedObject* object = tagged(substitute->new_tag)) root->NotifyObjectCreated(object);
  });
}

void MfNavModuleRoot::OnAddComponent(int reason, const void* data, void* client) {
  (void)reason;
  MfNavModuleRoot* root = root_of(client);
  const tag_t instance = tag_of(data);
  if (!root || instance == NULL_TAG) return;
  in_event_frame(__LINE__, [&] {
    const int status = MultiplePartsUtils::GetStatus();
    if (status == 1) {
      const tag_t occurrence = OCC_ask_part_occ_of_instance(instance);
      const tag_t part = PART_ask_occ_part_of_part(OCC_ask_prototype_of_occ_p(occurrence));
      // A component only known by name (a stub) has nothing to show yet.
      if (part == NULL_TAG || !OCC_is_part_of_part_occ_loaded(occurrence)) return;
      if (!SETUP_ask_current_setup() || SETUP_ask_setup_in_part(part) == 0) return;
      UI_ONT_s* ont = UI_CAM_ask_navigation();
      if (const UI_CAM_navigator_services_s* services = UI_CAM_ask_navigator_services(); ont && services)
        services->refresh_all_trees(ont);
    } else if (status == 2) {
      if (Nav::Navigator* navigator = root->GetNavigator("MFN")) navigator->Refresh();
    }
  });
}

// ---------------------------------------------------------------------------
// File operations and loading.

namespace {
bool file_kind_in(const void* data, std::initializer_list<int> kinds) {
  if (!data) return false;
  const int kind = *static_cast<const int*>(data);
  for (int k : kinds)
    if (k == kind) return true;
  return false;
}
}  // namespace

void MfNavModuleRoot::OnBeginFileOperation(int reason, const void* data, void* client) {
  (void)reason;
  MfNavModuleRoot* root = root_of(client);
  if (!root || !file_kind_in(data, {0, 1, 8, 10})) return;
  in_event_frame(__LINE__, [&] {
    MfNavApp* app = feature_navigator(root);
    if (app && app->IsInitialized()) app->Close();
  });
}

void MfNavModuleRoot::OnEndFileOperation(int reason, const void* data, void* client) {
  (void)reason;
  MfNavModuleRoot* root = root_of(client);
  if (!root || !file_kind_in(data, {1, 8})) return;
  in_event_frame(__LINE__, [&] {
    MfNavApp* app = feature_navigator(root);
    if (!app || app->IsInitialized()) return;
    app->Initialize();
    app->Show(true);
  });
}

void MfNavModuleRoot::OnPartFullyLoaded(int reason, const void* data, void* client) {
  (void)reason;
  MfNavModuleRoot* root = root_of(client);
  const tag_t part = tag_of(data);
  if (!root || part == NULL_TAG) return;
  in_event_frame(__LINE__, [&] {
    if (PART_ask_occ_part_of_part(part) == NULL_TAG) return;
    const auto* loaded = dynamic_cast<const PART_part*>(OM_ask_object_of_tag(part));
    if (!loaded || !loaded->AreAllSolidsLoaded()) return;
    for (NCFEAT* feature : MFM_ask_features_of_part(loaded->GetPart()))
      notify_changed_if_observed(root, feature->GetTag(), kSolidsLoadedFlag);
  });
}

// ---------------------------------------------------------------------------
// The host's undo.

namespace {
// The undo mark before which the navigator was closed (UNDO_kNoMark for
// none). Closing releases the navigator's dialog data and records the
// navigator's attributes for undo; when the mark was set after the
// navigator started, undoing to it gives the navigator back the released
// data's address, which the hook after the undo must drop, never use.
struct ClosedBeforeUndo {
  UNDO_mark_t mark = UNDO_kNoMark;
};
ClosedBeforeUndo& closed_before_undo() { return host::context().slot<ClosedBeforeUndo>(); }
}  // namespace

int MfNavModuleRoot::OnPreUndo(int mark, void* data) {
  (void)data;
  const char* name = UNDO_ask_mark_name(mark);
  Nav::Navigator* navigator = GetNavigator("MFN");
  if (name && host::translate("Enter Manufacturing") == name && navigator && navigator->IsInitialized()) {
    navigator->Close();
    closed_before_undo().mark = mark;
  }
  return 0;
}

int MfNavModuleRoot::OnPostUndo(int mark, void* data) {
  (void)data;
  MfNavApp* app = feature_navigator(this);
  const bool closed_before = std::exchange(closed_before_undo().mark, UNDO_kNoMark) == mark && mark != UNDO_kNoMark;
  if (!app) return 0;
  // Closed before this undo: whatever dialog data the undo restored was
  // released by the close (the navigator held none otherwise); it is
  // dropped, not released again, and Initialize makes new data.
  if (closed_before && !app->IsInitialized()) app->SetDialogData(nullptr);
  if (app->IsInitialized()) {
    if (UNDO_ask_mark_visibility(mark) == UNDO_INVISIBLE && IsPendingRefresh()) {
      SetPendingRefresh(false);
      app->Refresh();
    }
  } else {
    app->Initialize();
    app->Show(true);
    if (ZID_arssion* session = ZID_arssion_ask_current()) session->SetFeatureNavigatorSelection(app->GetSelectionManager());
  }
  HOST_ASSERT_TEXT(app != nullptr, "OM_valid_pointer( pNav )");
  HOST_ASSERT_TEXT(app->IsInitialized(), "pNav->IsInitialized()");
  app->SetDA1Open(false);
  return 0;
}

}  // namespace ZQS::CamUI

// ---------------------------------------------------------------------------
// What the CAM features library tells the feature navigator.

namespace {
// The active view's list does not redraw while the changed features are
// told and selected; it redraws once afterwards.
class FtrRedrawPause {
 public:
  explicit FtrRedrawPause(TL_tree_list* list) : list_(list) {
    if (list_) ZQTL_prevent_redraw(list_, true);
  }
  ~FtrRedrawPause() {
    if (list_) ZQTL_prevent_redraw(list_, false);
  }
  FtrRedrawPause(const FtrRedrawPause&) = delete;
  FtrRedrawPause& operator=(const FtrRedrawPause&) = delete;

 private:
  TL_tree_list* list_;
};
}  // namespace

void FTR_update_navigator(int reason, const void* data, void* client) {
  (void)reason;
  (void)client;
  const auto* record = static_cast<const FTR_update_navigator_data_s*>(data);
  ZQS::CamUI::MfNavApp* app = UI_CAM_ask_MFN();
  if (!record || !app || record->count < 0 || (record->count > 0 && !record->tags)) return;
  // Without an active view there is no list to hold; the features are still
  // told and selected.
  ZQS::Nav::NavigatorView* view = app->GetActiveView();
  const FtrRedrawPause pause(view ? view->GetTreeList() : nullptr);
  std::vector<std::uint32_t> tags;
  tags.reserve(static_cast<std::size_t>(record->count));
  ZQS::Nav::NavigatorModuleRoot* root = app->GetModuleRoot();
  for (int i = 0; i < record->count; ++i) {
    tags.push_back(record->tags[i]);
    auto* object = dynamic_cast<ZQS::OM::TaggedObject*>(OM_ask_object_of_tag(record->tags[i]));
    if (root && object) root->NotifyObjectChanged(object, 0);
  }
  app->SelectObjects(tags);
}
