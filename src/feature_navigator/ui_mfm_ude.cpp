/*
 * Runs the operation list in a loop: the user checks operations, edits an event set for them and
 * returns to the same list until accepting or cancelling. One record, local to
 * UI_MFM_ude_select_operations, reaches the callbacks as their client pointer and keeps the check
 * states between rounds, while the dialog and its tree are built anew each time. The button's
 * callback only ends the dialog with its own answer; the loop then applies the events. An undo
 * mark set before the first round spans all of them, so cancelling takes back every round at once.
 */
#include "feature_navigator/ui_mfm_ude.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "feature_navigator/ui_mfnav_internal.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/ude_set_builder.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/easy_tree_list.hpp"
#include "host/uifw.hpp"
#include "platform/error.hpp"

namespace {

constexpr const char* kUdeSource = "ui_mfm_ude";
constexpr int kHeading = 0;
constexpr int kOperationTree = 1;
constexpr int kEventsButton = 2;
constexpr int kSetupHook = 3;
constexpr int kOperationListItemCount = 4;
// The answer the "User Defined Events" button ends the dialog with.
constexpr int kEventsPressed = 2;
constexpr int kUndoMarkVisible = 1;

// Casts the untyped client pointer of the callbacks back to the record. The second assertion lets
// null pass, so a null pointer trips only the first; null is still returned, and the callers test
// for it.
UI_MFM_ude_data_s* ude_data(void* data) {
  auto* record = static_cast<UI_MFM_ude_data_s*>(data);
  HOST_ASSERT_TEXT(record != nullptr, "data != NULL");
  HOST_ASSERT_TEXT(!record || record->token == PARAM_MAP_START_UDE || record->token == PARAM_MAP_END_UDE,
                   "data->token == PARAM_MAP_START_UDE || data->token == PARAM_MAP_END_UDE");
  return record;
}

bool ude_any_checked(const UI_MFM_ude_data_s& data) {
  return std::find(data.check_states.begin(), data.check_states.end(), UI_MFM_UDE_CHECKED) != data.check_states.end();
}

int ude_button_pressed(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  // No event work happens inside the callback: the answer 2 makes the dialog call return, and the
  // loop acts on it once the tree is gone.
  mtEndEventLoop(cb->dialog, kEventsPressed);
  return 0;
}

}  // namespace

// The count is cleared together with the two vectors because loops elsewhere run to
// operation_count and index both. The features array belongs to the caller and the tree is deleted
// by the dialog loop, so neither is touched here.
void UI_MFM_ude_free_data(UI_MFM_ude_data_s* data) {
  if (!data) return;
  data->group = nullptr;
  data->operation_count = 0;
  data->operations.clear();
  data->operations.shrink_to_fit();
  data->check_states.clear();
  data->check_states.shrink_to_fit();
}

int UI_MFM_ude_tree_init_cb(MT_dialog_s* dialog, void* data) {
  UI_MFM_ude_data_s* d = ude_data(data);
  if (!d) return 0;
  TL_tree_list* tree = MT_ask_tree_control(dialog, kOperationTree);
  if (!tree) return 0;
  ZQS::EASYTL_options_s options;
  options.check_boxes = true;
  options.on_check = UI_MFM_ude_check_cb;
  options.owner = dialog;
  // The record goes in as client data and comes back as the last argument of UI_MFM_ude_check_cb.
  d->tree = ZQS::EASYTL_appFactory::Create(tree, "UDE", nullptr, options, d);
  for (int i = 0; i < d->operation_count; ++i) {
    // Row ids start at 1 because the check callback rejects node 0; operation index 0 is node 1.
    const std::uint32_t node = static_cast<std::uint32_t>(i + 1);
    const std::string name = d->operations[static_cast<std::size_t>(i)]->name();
    d->tree->AddRow(node, name.c_str());
    // Brings back the checks of an earlier round when the list reopens.
    if (d->check_states[static_cast<std::size_t>(i)] == UI_MFM_UDE_CHECKED) d->tree->SetChecked(node, true);
  }
  return 0;
}

void UI_MFM_ude_check_cb(ZQS::EASYTL_app* app, std::uint32_t node, int value, void* data) {
  UI_MFM_ude_data_s* d = ude_data(data);
  // The tree application handles the change first, even for a node or value that is ignored below.
  MT_dialog_s* owner = app ? app->HandleCheck(node, value) : nullptr;
  // With 3 operations, nodes 1 to 3 pass and map to indexes 0 to 2; 0 and 4 are dropped.
  if (!d || node == 0 || node > static_cast<std::uint32_t>(d->operation_count)) return;
  int& state = d->check_states[node - 1];
  if (value == 0)
    state = UI_MFM_UDE_CHECKED;
  else if (value == 1)
    state = UI_MFM_UDE_UNCHECKED;
  else
    return;
  // Looks at all states, not just this row: unchecking one of two checked rows leaves the button
  // enabled.
  if (owner) mtChangeItemSensitivity(owner, kEventsButton, ude_any_checked(*d));
}

int UI_MFM_ude_dialog_cb(DLG_cb_data_s* cb, void* data, MT_call_data_s*) {
  UI_MFM_ude_data_s* d = ude_data(data);
  if (!d) return 0;
  // The toolkit makes the tree with the dialog: its rows come first.
  UI_MFM_ude_tree_init_cb(cb->dialog, d);
  mtChangeItemSensitivity(cb->dialog, kEventsButton, ude_any_checked(*d));
  return 0;
}

void UI_MFM_ude_apply(UI_MFM_ude_data_s* data) {
  UI_MFM_ude_data_s* d = ude_data(data);
  if (!d) return;
  std::vector<tag_t> operations;
  for (int i = 0; i < d->operation_count; ++i)
    if (d->check_states[static_cast<std::size_t>(i)] == UI_MFM_UDE_CHECKED)
      operations.push_back(d->operations[static_cast<std::size_t>(i)]->GetTag());
  // Nothing is created when no row is checked or the first checked tag no longer resolves to an
  // object.
  if (operations.empty() || !OM_ask_object_of_tag(operations.front())) return;
  // Token 5 (start) gives 0 and token 6 (end) gives 1.
  const int event_end = d->token == PARAM_MAP_START_UDE ? 0 : 1;
  const tag_t setup = SETUP_ask_current_setup() ? SETUP_ask_tag(SETUP_ask_current_setup()) : 0;
  // Null entries are left out, so the count handed over can be smaller than feature_count.
  std::vector<tag_t> features;
  for (int i = 0; i < d->feature_count; ++i)
    if (d->features[i]) features.push_back(d->features[i]->GetTag());
  auto* builders = ZQS::CamUI::MfNav_journal<ZQS::JAM::Builder>("Builder");
  // Declared outside the try block so that the handler can destroy a builder that was already
  // made.
  tag_t builder = 0;
  try {
    builder = ZQS::CamUI::MfNav_journal<ZQS::JAM::CAMSetup>("CAM.CAMSetup")
                  ->CreateObjectsUdeSet(setup, static_cast<int>(operations.size()), operations.data(), event_end,
                                        static_cast<int>(features.size()), features.data());
    if (builder) {
      ZQS::CamUI::MfNav_journal<ZQS::JAM::ObjectsUdeSetInterface>("CAM.ObjectsUdeSet")->Prepare(builder);
      auto* objects = dynamic_cast<ZQS::CamBuilder::ObjectsUdeSet*>(OM_ask_object_of_tag(builder));
      ZQS::CamBuilder::UdeSet* set = objects ? objects->GetUdeSet() : nullptr;
      ZQS::CamUI::MfNav_journal<ZQS::JAM::UdeSetInterface>("CAM.UdeSet")->Prepare(set);
      // Only an OK answer commits; any other goes straight on to Destroy.
      if (UIFW_edit_command("ZQS::CamUI::UdeSet", set) == UIFW_ANSWER_OK) builders->Commit(builder);
    }
  } catch (...) {
    // The builder is destroyed on the error path as well, then the error travels on to the
    // boundary around the dialog loop.
    builders->Destroy(builder);
    throw;
  }
  builders->Destroy(builder);
}

int UI_MFM_ude_select_operations(PARAM* group, ZQS::NCFEAT** features, int feature_count, int token) {
  if (!group || !features || feature_count <= 0) return MT_ANSWER_OK;
  const std::vector<unsigned int> tags = FBM_geom_ask_process_objects(group);
  if (tags.empty()) return MT_ANSWER_OK;
  UI_MFM_ude_data_s data;
  data.group = group;
  data.features = features;
  data.feature_count = feature_count;
  data.token = token;
  data.operations.reserve(tags.size());
  for (const unsigned int tag : tags)
    if (auto* object = dynamic_cast<PARAM*>(OM_ask_object_of_tag(tag)); object && CAM_is_of_class(object, CAM_CLASS_OPR))
      data.operations.push_back(object);
  // Tags that do not resolve to an operation were skipped above, which this assertion reports. The
  // count and the check states are then taken from the filtered list, so index i means the same
  // operation in both vectors.
  HOST_ASSERT_TEXT(data.operations.size() == tags.size(), "validSize == vecOperations.size()");
  data.operations.shrink_to_fit();
  data.operation_count = static_cast<int>(data.operations.size());
  data.check_states.assign(data.operations.size(), UI_MFM_UDE_UNCHECKED);

  const UNDO_mark_t mark = UNDO_ZQ_set_mark(kUndoMarkVisible, nullptr);
  int answer = MT_ANSWER_OK;
  platform::callback_boundary(kUdeSource, __LINE__, [&] {
    for (;;) {
      MT_dialog_attrs_s attributes;
      MT_init_attributes(&attributes);
      attributes.flags = 1;
      MT_item_s items[kOperationListItemCount];
      MT_initialize_item(&items[kHeading], MT_KIND_LABEL, "Operation List");
      MT_initialize_item(&items[kOperationTree], MT_KIND_TREE, "");
      mtVaAddExtendedAttributes(&items[kOperationTree], {{20, {110}}, {9, {2}}, {9, {3}}, {5, {4}}});
      MT_initialize_item(&items[kEventsButton], MT_KIND_BUTTON, "User Defined Events");
      MT_add_callback(&items[kEventsButton], MT_REASON_ACTIVATED, ude_button_pressed, &data);
      MT_initialize_item(&items[kSetupHook], MT_KIND_SETUP_HOOK, "");
      items[kSetupHook].dialog_fn = UI_MFM_ude_dialog_cb;
      items[kSetupHook].dialog_client = &data;
      answer =
          mtDialogExtended("Select operations", "Operation List Dialog", kOperationListItemCount, items, &attributes);
      // Deleted before the answer is handled, since the next round creates its own tree. Clearing
      // the pointer keeps the error handler from deleting it a second time.
      if (data.tree) {
        data.tree->Delete();
        data.tree = nullptr;
      }
      if (answer == kEventsPressed) {
        UI_MFM_ude_apply(&data);
        continue;
      }
      if (answer == MT_ANSWER_OK) {
        UI_MFM_ude_free_data(&data);
        UNDO_ZQ_delete_mark(mark, nullptr);
        break;
      }
      if (answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL) {
        UI_MFM_ude_free_data(&data);
        // The rollback comes before the mark is deleted, because the mark is its target.
        UNDO_ZQ_undo_to_mark(mark, nullptr);
        UNDO_ZQ_delete_mark(mark, nullptr);
        break;
      }
      HOST_ASSERT_TEXT(false, "FALSE");
    }
  }, [&](const host::Error& error) {
    // The tree is still set here if the error came out of the dialog call itself. The record is
    // emptied and the error thrown on rather than reported here.
    if (data.tree) data.tree->Delete();
    UI_MFM_ude_free_data(&data);
    throw error;
  });
  return answer;
}
