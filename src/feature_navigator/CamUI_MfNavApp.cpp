// The feature navigator's life cycle, views, attributes, selection and
// observers. Its menus are in CamUI_MfNavAppMenus.cpp, its feature
// operations in CamUI_MfNavAppActions.cpp.
#include "feature_navigator/CamUI_MfNavApp.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/CamUI_Schema.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/features.hpp"
#include "host/cam/multiple_parts.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/pmi.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/assembly.hpp"
#include "host/nav/preview.hpp"
#include "host/parts.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "platform/translate.hpp"

namespace ZQS::CamUI {

namespace {

// Runs the feature navigator from creation to destruction and keeps its filters, details panel and
// preview in step with the part and the selection. InitCreate sets up what lasts as long as the
// object: memory pool, preview dialog and details pane. Initialize adds what Close takes down
// again: dialog data, selection client and class observers. Each MCS group has a filter found by
// the group's name, and adding or removing a filter also adds or removes its toggle command.
// Nearly all state sits in object model attributes, so the setters log the navigator before they
// write.
constexpr std::size_t kPoolBlock = 32;
constexpr int kDetailsPaneId = 47;
constexpr int kDetailsPaneDialog = 6789;
constexpr unsigned kDetailsPaneFlags = 0x3;

// The creation hook of the details pane: the details panel is made here
// once the details item is built; until then the pane makes no panel.
int create_details_panel(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  (void)cb;
  (void)call;
  // The client must be exactly the MfNavApp pointer that add_details_pane stored. MfNavApp has two
  // bases, so a pointer to one of them passed through void* would not survive this cast.
  auto* app = static_cast<MfNavApp*>(client);
  if (MfNavDetailsPanel* panel = UI_MFNAV_make_details_panel(cb)) app->SetDetailsPanel(panel);
  return 0;
}

// The pane holds a tree and a setup hook. The hook runs create_details_panel, which hands the
// finished panel back to the navigator, so GetDetailsPanel stays null until that has happened.
void add_details_pane(ZQTL_tree_manager_s* manager, MfNavApp* app) {
  if (!manager) return;
  MT_item_s items[2];
  MT_initialize_item(&items[0], MT_KIND_TREE, "");
  MT_initialize_item(&items[1], MT_KIND_SETUP_HOOK, "");
  items[1].dialog_fn = create_details_panel;
  items[1].dialog_client = app;
  mtVaAddExtendedAttributes(&items[0], {{12, {1}}, {9, {1}}, {9, {4}}, {9, {2}}, {9, {3}}, {20, {200}}});
  NAV_pane_s pane;
  pane.id = kDetailsPaneId;
  pane.dialog = kDetailsPaneDialog;
  pane.label = platform::translate("##07Details");
  pane.name = "Details";
  pane.flags = kDetailsPaneFlags;
  NAV_add_pane(manager, pane, 2, items);
}

}  // namespace

MfNavApp* MfNavAppFactory::Create(Nav::NavigatorModuleRoot* root) {
  return UI_CAM_create_initialised<MfNavApp>(MfNavApp::ThisClassId, [root](MfNavApp* app) { app->InitCreate(root); });
}

const char* MfNavApp::ShortName() { return "MFN"; }
const char* MfNavApp::Identifier() { return "MFN"; }
const char* MfNavApp::LongName() {
  // The returned pointer refers to this thread's string. It holds until the next LongName call on
  // the same thread, so a caller that keeps the name longer must copy it.
  thread_local std::string name;
  name = platform::translate("Machining Feature Navigator");
  return name.c_str();
}

// The base class goes first because the selection and tree managers used below are inherited from
// it.
void MfNavApp::InitCreate(Nav::NavigatorModuleRoot* root) {
  Nav::Navigator::InitCreate(root);
  if (ZID_arssion* session = ZID_arssion_ask_current()) session->SetFeatureNavigatorSelection(GetSelectionManager());
  // The pool is deleted in cascade_destroy and not in Close, so a navigator that is closed and
  // initialized again still has it.
  SetMemoryPool(CMEM_private_create_pool(ShortName(), kPoolBlock));
  SETUP* setup = SETUP_ask_current_setup();
  SetSetup(setup);
  HOST_ASSERT_TEXT(setup != nullptr, "pSetup != NULL");
  SetShowPMI(true);
  if (!GetDetailsPanel()) add_details_pane(GetTreeManager(), this);
  // Close only clears this preview; cascade_destroy deletes it.
  SetPreviewDlg(NAV_create_preview_dialog(GetTreeManager()));
}

bool MfNavApp::Initialize() {
  // Close releases the data and stores null, so a navigator started again gets a new block here.
  // One that still holds its data keeps the block and only has it prepared again.
  if (!GetDialogData()) SetDialogData(new UI_MFM_data_t());
  UI_MFM_prepare_data(GetDialogData());
  SetShowFeatureDirection(true);
  // One colour serves both arguments, so the two kinds of vector look the same.
  const int color = CCD_ask_ftr_alt_direction_color();
  NCFEAT::SetDirVectorColors(color, color);
  // Filters and the selection client depend on the base class starting. Commands and class
  // observers below are set up either way, and the caller learns the outcome from IsInitialized.
  if (Nav::Navigator::Initialize()) {
    AddFilter(MfNavBlankedFeatureFilterFactory::Create());
    addMcsFilters(true);
    LoadRuntimeFilters();
    UI_MFNAV_pscm_register();
  }
  addCommands();
  if (Nav::NavigatorModuleRoot* root = GetModuleRoot()) {
    // These two watches feed OnObjectCreated and OnObjectDeleted. Close ends both, so a class
    // added here needs its counterpart there.
    root->ObserveClass(CAM_CLASS_MILL_ORIENT, this);
    root->ObserveClass(OM_CLASS_NCFEAT, this);
  }
  return IsInitialized();
}

void MfNavApp::addCommands() {
  // One table row per command. The makers capture nothing, which is what lets the lambdas convert
  // to plain function pointers.
  struct Entry {
    int id;
    const char* label;
    Nav::NavigatorCommand* (*make)(int, const char*);
  };
  static const Entry kCommands[] = {
      {19605, "Freeze Column",
       [](int id, const char* l) -> Nav::NavigatorCommand* { return MfNav_make_framework_command(true, id, l); }},
      {19606, "Unfreeze Column",
       [](int id, const char* l) -> Nav::NavigatorCommand* { return MfNav_make_framework_command(false, id, l); }},
      {19586, "Apply Filter",
       [](int id, const char* l) -> Nav::NavigatorCommand* {
         return MfNav_create_command<MfNavActivateFiltersCommand>(nullptr, id, l);
       }},
      {19577, "CAM Assembly View",
       [](int id, const char* l) -> Nav::NavigatorCommand* {
         return MfNav_create_command<ShowCamAssemblyView>(nullptr, id, l);
       }},
      {5000, "Refresh",
       [](int id, const char* l) -> Nav::NavigatorCommand* {
         return MfNav_create_command<MfNavRefreshNavigator>(nullptr, id, l);
       }},
  };
  int added = 0;
  for (const Entry& e : kCommands) {
    AddCommand(e.make(e.id, e.label));
    if (++added != 2) continue;
    // The view toggles are set between the second and the third command.
    const std::pair<const char*, bool> toggles[] = {
        {"ZQ_CAM_MFNAV_FEATURE_VIEW", true}, {"ZQ_CAM_MFNAV_GROUP_VIEW", false}, {"ZQ_CAM_MFNAV_MASTER_VIEW", false}};
    // The feature view starts switched on, matching the view CreateViews activates when none is
    // active. A button the menubar does not know gives a nonzero answer and is skipped.
    for (const auto& [name, on] : toggles) {
      int button = 0;
      if (MB_ask_button_by_name(MB_ask_main_menubar(), name, &button) == 0) MB_set_toggle_state(button, on);
    }
  }
}

// Walks all machining objects of the user's root part and keeps those with the MCS subtype whose
// object also defines the MCS attribute. The cycle ends at tag 0. Callers that need mill orient
// groups still check the class themselves.
std::vector<PARAM*> MfNav_setup_mcs_list() {
  std::vector<PARAM*> list;
  const tag_t part = CONTEXT_ask_user_root_part();
  for (tag_t tag = RM_start_type_cycle_in_part(part, ENTITY_MACHINING_OBJECT); tag;
       tag = RM_cycle_by_type(part, ENTITY_MACHINING_OBJECT, tag)) {
    int type = 0, subtype = 0;
    RM_ask_entity_type_and_subtype(tag, &type, &subtype);
    if (subtype != kMcsEntitySubtype) continue;
    PARAM* object = CSO_ask_object_of_tag(tag);
    if (object && object->defines(kMcsAttribute)) list.push_back(object);
  }
  return list;
}

namespace {
// Answers null both when no filter has the name and when the one that has it is of another kind,
// so a saved filter sharing a group's name is not taken for its MCS filter.
MfNavMCSFilter* mcs_filter_named(const Nav::Navigator* app, const std::string& name) {
  return dynamic_cast<MfNavMCSFilter*>(app->FindFilter(name.c_str()));
}
}  // namespace

// Initialize passes true: a filter left under the same name is replaced and the group is watched.
// Refresh passes false because removeMcsFilters has just emptied the list and the watches set
// earlier are still in force.
void MfNavApp::addMcsFilters(bool observe) {
  for (PARAM* mcs : MfNav_setup_mcs_list()) {
    if (!CAM_is_of_class(mcs, CAM_CLASS_MILL_ORIENT)) continue;
    if (observe) {
      if (MfNavMCSFilter* old = mcs_filter_named(this, mcs->name())) {
        // Removal comes before deletion because RemoveFilter still reads the filter's activity and
        // name.
        RemoveFilter(old);
        OM_delete_object(old);
      }
    }
    MfNavMCSFilter* filter = MfNavMCSFilterFactory::Create(mcs, this);
    HOST_ASSERT_TEXT(filter != nullptr, "pMcsFilter != NULL");
    if (!filter) continue;
    AddFilter(filter);
    if (observe && GetModuleRoot()) GetModuleRoot()->ObserveObject(mcs->GetTag(), this);
  }
}

void MfNavApp::removeMcsFilters() {
  // Counts down because each removal shortens the list. With filters 0 to 4, removing number 3
  // moves number 4 into its place, and that one has already been looked at; counting up would skip
  // it.
  for (int i = GetNumberOfFilters() - 1; i >= 0; --i) {
    auto* filter = dynamic_cast<MfNavMCSFilter*>(GetFilter(i));
    if (!filter) continue;
    RemoveFilter(filter);
    OM_delete_object(filter);
  }
}

// The order of creation fixes the positions that UI_MFNAV_view_t names: features 0, groups 1,
// assembly 2. Creating a view earlier or in between would make GetView answer the wrong one.
void MfNavApp::CreateViews() {
  const MfNavUpdateLock lock(true);
  MfNavFeatureView* features = MfNavFeatureViewFactory::Create(this);
  features->OnInitialUpdate();
  MfNavFeatureGroupView* groups = MfNavFeatureGroupViewFactory::Create(this);
  groups->OnInitialUpdate();
  if (Nav::NavigatorModuleRoot* root = GetModuleRoot()) {
    root->RegisterObserver(groups);
    root->RegisterObserver(features);
  }
  // Without this status there are only two views, and GetView(UI_MFNAV_ASSEMBLY_VIEW) raises the
  // index error.
  if (MultiplePartsUtils::GetStatus() == 2) {
    MfNavCamAssemblyView* assembly = MfNavCamAssemblyViewFactory::Create(this);
    assembly->OnInitialUpdate();
    if (Nav::NavigatorModuleRoot* root = GetModuleRoot()) root->RegisterObserver(assembly);
  }
  // A view that is already active is left alone.
  if (!GetActiveView()) SetActiveView(features);
}

// Turns the base class's null into a raised error, so SetCurrentView and GetColumnData can use the
// result without a check.
Nav::NavigatorView* MfNavApp::GetView(int position) const {
  Nav::NavigatorView* view = Nav::Navigator::GetView(position);
  if (!view)
    ERROR_raise(OM::kIndexOutOfRangeError, __FILE__, __LINE__,
                "the navigator has no view at position " + std::to_string(position));
  return view;
}

void MfNavApp::SetCurrentView(UI_MFNAV_view_t view) { SetActiveView(GetView(view)); }

// Recognises the active view by its translated title, so the names the views give themselves must
// come from the same two texts. The assembly value is also the answer for no active view or an
// unknown title, and so does not prove that an assembly view exists.
UI_MFNAV_view_t MfNavApp::GetCurrentView() {
  Nav::NavigatorView* active = GetActiveView();
  if (!active) return UI_MFNAV_ASSEMBLY_VIEW;
  if (platform::translate("Features") == active->GetName()) return UI_MFNAV_FEATURE_VIEW;
  if (platform::translate("Groups") == active->GetName()) return UI_MFNAV_GROUP_VIEW;
  return UI_MFNAV_ASSEMBLY_VIEW;
}

int MfNavApp::GetColumnData(NAV_column*** columns, UI_MFNAV_view_t view) {
  Nav::NavigatorView* v = GetView(view);
  const int n = v->GetNumberOfCols();
  if (n == 0) {
    *columns = nullptr;
    return 0;
  }
  // Only the array of pointers is allocated: 3 columns take 3 pointers, 24 bytes on a 64-bit host.
  // Freeing it leaves the columns untouched.
  auto** array = static_cast<NAV_column**>(
      CMEM_private_alloc_persistent(sizeof(NAV_column*) * static_cast<std::size_t>(n), __FILE__, __LINE__));
  for (int i = 0; i < n; ++i) array[i] = v->GetColumn(i);
  *columns = array;
  return n;
}

// Takes down what Initialize and CreateViews connected, but keeps the pool and the preview dialog,
// so that Initialize can start the navigator again.
void MfNavApp::Close() {
  Save();
  Nav::Navigator::Close();
  if (Nav::NavigatorModuleRoot* root = GetModuleRoot()) {
    root->StopObservingClass(CAM_CLASS_MILL_ORIENT, this);
    root->StopObservingClass(OM_CLASS_NCFEAT, this);
    for (PARAM* mcs : MfNav_setup_mcs_list()) root->StopObservingObject(mcs->GetTag(), this);
    // MCS groups watched that have left the list since.
    for (std::uint32_t tag : root->ObservedObjects(this)) root->StopObservingObject(tag, this);
    root->UnregisterObserver(this);
  }
  if (MfNavDetailsPanel* panel = GetDetailsPanel()) panel->Close();
  NAV_clear_preview(GetPreviewDlg());
  UI_MFNAV_pscm_deregister();
  UI_MFM_release_data(GetDialogData());
  // Without the null, a later cascade_destroy would hand the released block over a second time,
  // and Initialize would take it for live data.
  SetDialogData(nullptr);
  SetDA1Open(false);
  FeatureRecognizer::Reset();
  // The session's selection is cleared only while it is still this navigator's own; one set by
  // another owner since then stays.
  if (ZID_arssion* session = ZID_arssion_ask_current())
    if (session->AskFeatureNavigatorSelection() == GetSelectionManager()) session->SetFeatureNavigatorSelection(nullptr);
}

// Also covers a navigator that was never closed, so it repeats some of Close's steps. After a
// Close those find null attributes or a session entry that is already cleared.
void MfNavApp::cascade_destroy() {
  // The session keeps a plain pointer to the navigator. Left in place it would dangle once the
  // object is gone; if it already names another navigator it is kept.
  if (UI_ZID_arssion_s* session = UI_CAM_ask_session())
    if (session->ui_setup && session->ui_setup->mfn == this) session->ui_setup->mfn = nullptr;
  // Drops the reference only; closing the panel is done in Close.
  if (GetDetailsPanel()) SetDetailsPanel(nullptr);
  NAV_delete_preview_dialog(GetPreviewDlg());
  SetPreviewDlg(nullptr);
  if (CMEM_pool_s* pool = GetMemoryPool()) CMEM_private_delete_pool(pool);
  SetMemoryPool(nullptr);
  // A navigator destroyed without Close still lets go of its record and client.
  UI_MFNAV_pscm_deregister_for(this);
  UI_MFM_release_data(GetDialogData());
  SetDialogData(nullptr);
  if (ZID_arssion* session = ZID_arssion_ask_current())
    if (session->AskFeatureNavigatorSelection() == GetSelectionManager()) session->SetFeatureNavigatorSelection(nullptr);
  // Last, because every getter above still reads the attributes the base class holds.
  Nav::Navigator::cascade_destroy();
}

// Rebuilds the MCS filters from the groups now in the part, so groups that were renamed or have
// left the list are followed. The selection is put back at the end.
void MfNavApp::Refresh() {
  HOST_ASSERT_TEXT(IsInitialized(), "this->IsInitialized()");
  Nav::Navigator::Refresh();
  removeMcsFilters();
  addMcsFilters(false);
  reselect();
}

void MfNavApp::reselect() {
  // The tags are copied before DeselectAll empties the selection. They identify the objects, not
  // the rows, so they still serve after the rows have been rebuilt.
  const std::vector<std::uint32_t> tags = GetSelectedTags();
  DeselectAll();
  SelectObjects(tags);
}

// Both the state images (what the operation navigator's commands rely on
// after deletion and generation) and the selection are brought back, in
// this order.
void MfNavApp::Update() {
  Nav::Navigator::Update();
  UI_MFNAV_refresh_state_images(this);
  reselect();
}

void MfNavApp::ClearAllViews() {
  // The details panel and the preview are not views, so the base class's clearing does not reach
  // them.
  Nav::Navigator::ClearAllViews();
  if (MfNavDetailsPanel* panel = GetDetailsPanel()) panel->Clear();
  ClearPreview(nullptr);
}

// The dialog data is not used, which is why calls from inside the class can pass null.
void MfNavApp::ClearPreview(DLG_cb_data_s* cb) {
  (void)cb;
  NAV_clear_preview(GetPreviewDlg());
}

void MfNavApp::OnUpdateEnd() {
  if (MfNavDetailsPanel* panel = GetDetailsPanel()) panel->Refresh();
}

// The state is left while the navigator's window is shown or active and entered when it is hidden
// or inactive. The base class sees the notification first and its answer is returned unchanged.
bool MfNavApp::OnNotify(int code, void* data) {
  const bool answer = Nav::Navigator::OnNotify(code, data);
  constexpr int kNavigatorState = 204;
  if (code == TL_NOTIFY_WINDOW_SHOWN || code == TL_NOTIFY_WINDOW_ACTIVATED) smUIexitState(kNavigatorState);
  if (code == TL_NOTIFY_WINDOW_HIDDEN || code == TL_NOTIFY_WINDOW_DEACTIVATED) smUIenterState(kNavigatorState);
  return answer;
}

// ---------------------------------------------------------------------------
// Selection.

void MfNavApp::OnSelectionChanging() { selection_working_.start(); }

void MfNavApp::OnSelectionChanged() {
  // The indicator the change switched on goes off on every way out.
  const auto working_ends = selection_working_.ending();
  Nav::Navigator::OnSelectionChanged();
  const std::vector<std::uint32_t> tags = GetSelectedTags();
  // Tells whether the panel can show the selection as one thing. One object of any kind counts,
  // and so do several if all are features: three features give true, two features and a PMI give
  // false, and so does an empty selection.
  bool single = tags.size() == 1;
  if (tags.size() >= 2)
    single = std::all_of(tags.begin(), tags.end(), [](std::uint32_t t) { return MFM_ask_feature(t) != nullptr; });
  // Cleared before the new object is known, so one without an image does not leave the previous
  // picture standing.
  ClearPreview(nullptr);
  MfNavDetailsPanel* panel = GetDetailsPanel();
  if (single) {
    // The first object stands for the whole selection. With several selected, all are features, so
    // the first branch is taken and the image is that of the first feature's type.
    const std::uint32_t first = tags.front();
    if (NCFEAT* feature = MFM_ask_feature(first)) {
      UI_MFNAV_activate_details_view(panel, "Feature Details");
      const std::string image = UI_MFNAV_feature_image(feature->GetTypeName());
      if (!image.empty()) NAV_preview_post_part(GetPreviewDlg(), image.c_str());
    } else if (PMI_is_pmi(first)) {
      UI_MFNAV_activate_details_view(panel, "PMI Details");
    } else if (CSO_ask_object_of_tag(first)) {
      UI_MFNAV_activate_details_view(panel, "Param Details");
    } else if (const std::string file = PART_ask_filename_of_tag(first); !file.empty()) {
      // Part files and part occurrences change only the preview; the details view that was active
      // stays active.
      NAV_preview_part(GetPreviewDlg(), file.c_str(), "images/preview");
    } else if (const std::string file_of_occ = PART_ask_part_occ_filename(first); !file_of_occ.empty()) {
      NAV_preview_part(GetPreviewDlg(), file_of_occ.c_str(), "images/preview");
    }
    if (panel) panel->Refresh();
  } else if (panel) {
    panel->Clear();
  }
  // Runs for every change, an empty selection included, so that the menubar buttons do not keep
  // the state of the previous selection.
  HideByType(GetCurrentView());
}

bool MfNavApp::IsPrivateSelection(const OM::TaggedObject* object) {
  if (!object) return false;
  const std::uint32_t tag = object->GetTag();
  // Objects that name a part file and occurrences without a parent count as private here. An
  // occurrence further down is left to the base class.
  if (!PART_ask_filename_of_tag(tag).empty()) return true;
  if (PART_is_part_occurrence(tag) && !PART_ask_parent_occurrence(tag)) return true;
  return Nav::Navigator::IsPrivateSelection(object);
}

// Lets through objects the module root watches and feature records. A tag without an object is
// refused.
bool MfNavApp::OnPSCMFilter(unsigned tag) {
  if (GetModuleRoot() && GetModuleRoot()->IsObservedObject(tag)) return true;
  const OM::Object* object = OM_ask_object_of_tag(tag);
  return object && OM_is_object_of_class(object, OM_CLASS_FEATURE_RECORD);
}

// ---------------------------------------------------------------------------
// Objects created and deleted: the MCS filters follow the MCS groups.

void MfNavApp::OnObjectCreated(OM::Object* object) {
  HOST_ASSERT_TEXT(object != nullptr, "pObj != NULL");
  auto* mcs = dynamic_cast<PARAM*>(object);
  // Initialize also watches the feature class, so features arrive here as well and are turned
  // away.
  if (!mcs || !CAM_is_of_class(mcs, CAM_CLASS_MILL_ORIENT)) return;
  // Refresh or Initialize may have made the filter already; a second one would share its name and
  // its command id.
  if (mcs_filter_named(this, mcs->name())) return;
  MfNavMCSFilter* filter = MfNavMCSFilterFactory::Create(mcs, this);
  AddFilter(filter);
  if (GetModuleRoot()) GetModuleRoot()->ObserveObject(mcs->GetTag(), this);
}

void MfNavApp::OnObjectDeleted(OM::Object* object) {
  HOST_ASSERT_TEXT(object != nullptr, "pObj != NULL");
  auto* mcs = dynamic_cast<PARAM*>(object);
  if (!mcs || !CAM_is_of_class(mcs, CAM_CLASS_MILL_ORIENT)) return;
  if (GetModuleRoot()) GetModuleRoot()->StopObservingObject(mcs->GetTag(), this);
  // The filter is found through the group's name, so this has to run while the deleted group can
  // still be read.
  if (MfNavMCSFilter* filter = mcs_filter_named(this, mcs->name())) {
    RemoveFilter(filter);
    OM_delete_object(filter);
  }
}

// ---------------------------------------------------------------------------
// Filters: each gets a toggle command named as the filter, whose id is the
// name's hash plus 195870 (modulo 2^32).

void MfNavApp::AddFilter(Nav::NavigatorFilter* filter) {
  if (!filter) return;
  Nav::Navigator::AddFilter(filter);
  // The cast keeps the bits, so ids from 2^31 upwards become negative: 4294967295 becomes -1.
  const int id = static_cast<int>(UI_MFNAV_filter_command_id(filter->GetName()));
  AddCommand(MfNav_create_command<MfNavToggleFilterCommand>(nullptr, id, filter->GetName()));
  UI_MFNAV_record_saved_filter(this, filter, true);
}

// The filter itself stays alive; callers delete it after this returns.
void MfNavApp::RemoveFilter(Nav::NavigatorFilter* filter) {
  if (!filter) return;
  const bool was_active = filter->IsActive();
  Nav::Navigator::RemoveFilter(filter);
  // The record is updated first in the condition on purpose: behind one of the other tests it
  // would be skipped whenever that test fails. The refresh is needed only if the filter was taking
  // part in what the views show.
  if (UI_MFNAV_record_saved_filter(this, filter, false) && IsInitialized() && was_active && IsFilterActive()) Refresh();
  const std::string name = filter->GetName();
  // Loops over a copy because RemoveCommand changes the navigator's own list.
  for (Nav::NavigatorCommand* command : std::vector(GetCommands())) {
    if (name != command->GetCommandName()) continue;
    RemoveCommand(command);
    OM_delete_object(command);
  }
}

// ---------------------------------------------------------------------------
// Attributes: every setter logs the navigator for undo before its first change.

void MfNavApp::logged() {
  if (!IsLogged()) OM__log(this);
}
UI_MFM_data_t* MfNavApp::GetDialogData() const {
  return static_cast<UI_MFM_data_t*>(GetPointer(m_dialogDataAttId));
}
// Stores the pointer without releasing the one held before, so whoever replaces the data calls
// UI_MFM_release_data first, as Close does.
void MfNavApp::SetDialogData(UI_MFM_data_t* data) {
  logged();
  SetPointer(m_dialogDataAttId, data);
}
MfNavDetailsPanel* MfNavApp::GetDetailsPanel() const {
  return dynamic_cast<MfNavDetailsPanel*>(GetReferencedObject(m_detailsPanelAttId));
}
void MfNavApp::SetDetailsPanel(MfNavDetailsPanel* panel) {
  logged();
  SetReferencedObject(m_detailsPanelAttId, panel);
}
NAV_preview_s* MfNavApp::GetPreviewDlg() const { return static_cast<NAV_preview_s*>(GetPointer(m_previewDlgAttId)); }
void MfNavApp::SetPreviewDlg(NAV_preview_s* box) {
  logged();
  SetPointer(m_previewDlgAttId, box);
}
MfNavRegistryFilter* MfNavApp::GetRuntimeFilter() const {
  return dynamic_cast<MfNavRegistryFilter*>(GetReferencedObject(m_currentFilterAttId));
}
CMEM_pool_s* MfNavApp::GetMemoryPool() const { return static_cast<CMEM_pool_s*>(GetPointer(m_memPoolAttId)); }
void MfNavApp::SetMemoryPool(CMEM_pool_s* pool) {
  logged();
  SetPointer(m_memPoolAttId, pool);
}
// The setup is kept as a tag and looked up at each call, so no pointer to it is stored.
SETUP* MfNavApp::GetSetup() const { return SETUP_ask_setup_of_tag(GetReferencedTag(m_setupAttId)); }
void MfNavApp::SetSetup(SETUP* setup) {
  logged();
  SetReferencedTag(m_setupAttId, SETUP_ask_tag(setup));
}
// True while CreateGeometryGroups has its dialog open; Close resets it as well.
bool MfNavApp::IsDA1Open() const { return GetLogical(m_da1OpenAttId); }
void MfNavApp::SetDA1Open(bool open) {
  logged();
  SetLogical(m_da1OpenAttId, open);
}
bool MfNavApp::GetShowPMI() const { return GetLogical(m_bShowPMIAttId); }
void MfNavApp::SetShowPMI(bool show) {
  logged();
  SetLogical(m_bShowPMIAttId, show);
}
bool MfNavApp::GetShowFeatureDirection() const { return GetLogical(m_bShowFeatureDirectionAttId); }
// The flag belongs to this navigator, but the display switch is a static of NCFEAT and not tied to
// one feature. SetShowFeatureDirectionImpl stores the flag without touching the display.
void MfNavApp::SetShowFeatureDirection(bool show) {
  SetShowFeatureDirectionImpl(show);
  NCFEAT::SetDisplayVectors(show);
}
void MfNavApp::SetShowFeatureDirectionImpl(bool show) {
  logged();
  SetLogical(m_bShowFeatureDirectionAttId, show);
}

}  // namespace ZQS::CamUI
