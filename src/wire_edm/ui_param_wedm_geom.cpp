// Item 4032 "Geometry" of wire-EDM operation dialogs: Edit, Select and
// Display of the operation's wire-EDM geometry. Every load of the dialog's
// values makes the operation's feature anew; the activate makes its own and
// releases it (pool, attachment and feature) on every way out.
#include <exception>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "param_items/ui_param_action_row.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"
#include "wire_edm/ui_wedm_bnd_sync.hpp"
#include "wire_edm/ui_we_edit_geometry.hpp"
#include "wire_edm/ui_we_select_geometry.hpp"

namespace {

using ZQS::PARAM;

// Runs the geometry row in two stages. While the dialog is up, the row's callbacks store the
// pressed button and draw on Display; for Edit or a confirmed Select they end the event loop with
// the row's index. The activate then takes the stored button, opens the matching dialog and writes
// the feature back to the operation on OK. Load, callbacks and activate reach one feature through
// the operation, and each recreate deletes the former one, so a feature pointer must not be kept
// across it.
WEOP_feature_s* geom_feature(const PARAM* operation) {
  ZQS::Cam::IWedmFeatureGeom* geom = ZQS::Cam::AskWedmFeatureGeom(operation);
  // An operation without the interface and an interface with no feature attached give the same
  // null.
  return geom ? geom->AskFeature() : nullptr;
}

// Detaches and deletes the operation's feature (with its pools).
void geom_release(PARAM* operation) { WEOP_release_feature(operation); }

// A new feature read from the operation, attached when the operation offers the interface.
WEOP_feature_s* geom_recreate(PARAM* operation) {
  // The old feature goes first, while the operation still leads to it; SetFeature below puts
  // another in its place.
  geom_release(operation);
  WEOP_feature_s* feature = WEOP_create_feature();
  ZQS::Cam::IWedmFeatureGeom* geom = ZQS::Cam::AskWedmFeatureGeom(operation);
  if (!geom) {
    // Without the interface nothing could hold the feature, so it is deleted here and the caller
    // gets null.
    WEOP_delete_feature(feature);
    return nullptr;
  }
  // From here on geom_release is what deletes the feature; the returned pointer is borrowed.
  geom->SetFeature(feature);
  WE_new_read_geom(operation, feature);
  return feature;
}

// Whether the operation has geometry: its feature's lower ring holds
// boundaries (without a feature attached: what the feature would read).
bool geom_has(const PARAM* operation) {
  // An attached feature decides alone, even when the stored record would answer otherwise.
  if (const WEOP_feature_s* f = geom_feature(operation)) return WEOP_feature_has_geometry(f);
  const WE_geometry_record_s* record = WE_ask_geometry_record(operation);
  return record && !record->lower.empty();
}
bool geom_own(const PARAM* operation) { return operation && operation->has_own(WEOP_ATT_GEOMETRY); }

UI_WEDM_geom_s* geom_data(void* client) { return static_cast<UI_WEDM_geom_s*>(client); }

int geom_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_WEDM_geom_s* d = geom_data(client);
  const PARAM* operation = UI_PARAM_item_object(d->dialog);
  const bool has = geom_has(operation);
  const bool own = geom_own(operation);
  // Has and own: all four are on. Has but not own: only Display is on, so that geometry can be
  // looked at but not changed here. No geometry: only Select is on.
  UI_PARAM_refresh_action_row(cb->dialog, d->box_index,
                              {.reselect = has && own, .edit = has && own, .select = !(has && !own), .display = has});
  return 0;
}

// The dialog goes (any way it ends): the feature the load made goes with it.
int geom_destroyed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  geom_release(UI_PARAM_item_object(geom_data(client)->dialog));
  return 0;
}

int geom_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_WEDM_geom_s* d = geom_data(client);
  try {
    const PARAM* operation = UI_PARAM_item_object(d->dialog);
    // Kept in the item data because the activate reads it after this dialog's loop has ended.
    d->button = call ? call->int_value : 0;
    switch (d->button) {
      case UI_PARAM_ACTION_EDIT:
        mtEndEventLoop(cb->dialog, d->box_index);
        break;
      case UI_PARAM_ACTION_SELECT:
        if (geom_has(operation)) {
          const int answer = MT_message_dialog(host::MessageKind::Warning, "Geometry Selection Warning",
                                               {"You are about to delete existing geometry!"}, {"OK", "Cancel"});
          // The break leaves only the switch: the dialog keeps running and no geometry has been
          // touched yet.
          if (answer != MT_ANSWER_OK) break;
          DSS_REFRSH_refresh_display();
        }
        mtEndEventLoop(cb->dialog, d->box_index);
        break;
      case UI_PARAM_ACTION_DISPLAY: {
        const WEOP_feature_s* f = geom_feature(operation);
        // Display needs a feature even when none is attached; the one made here stays with the
        // operation until the next release.
        if (!f) f = geom_recreate(UI_PARAM_item_object(d->dialog));
        if (f) WE_BND_display(f->lower, f->upper);
        break;
      }
      default:
        break;
    }
  } catch (...) {
    host::Error error = host::to_severe(std::current_exception(), __FILE__, __LINE__);
    // Only the severe code is reported here. Other errors go on to the caller, as host::Error
    // whatever was thrown first.
    if (error.code() != host::kSevereErrorCode) throw error;
    ERROR_report(error);
  }
  return 0;
}

// After an edit: each entry of the custom data takes its boundary's item tag
// and forgets the ring it was made for.
void geom_refresh_entries(PARAM* operation, const RING_header_s* ring) {
  ZQS::Cam::IBndCustomData* data = ZQS::Cam::AskBndCustomData(operation);
  if (!data || !data->AskList()) return;
  const int axis_type = WEOP__ask_axis_type(operation);
  // Entries and ring nodes are paired by position: i counts from 1 and Object from 0, so the first
  // node takes Object(0).
  int i = 1;
  for (const RING_node_s* node = ring ? ring->first : nullptr; node; node = node->next, ++i) {
    const std::uint32_t entry = data->Object(i - 1);
    // The first zero entry ends the walk; boundaries after it have no entry to refresh.
    if (!entry) break;
    ZQS::CamBuilder::WedmCustomBoundaryDataBuilder builder(entry);
    // Logged before the two changes below, so that undo can return to the state before them.
    builder.LogForUndo();
    builder.SetBndItem(WE_bnd_item_tag(node, axis_type));
    builder.ClearRing();
  }
}

}  // namespace

void* UI_PARAM__cre_wedm_geom(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (item) item->created = 2;
  UI_WEDM_geom_s* d = UI_PARAM_NEW_ITEM_DATA(UI_WEDM_geom_s, dialog);
  if (d) d->dialog = dialog;
  return d;
}

int UI_PARAM__mto_wedm_geom(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  // The result is not kept: the callbacks find the feature through the operation.
  geom_recreate(UI_PARAM_item_object(dialog));
  // Clears a press left from before the load, so the activate cannot act on it.
  if (UI_WEDM_geom_s* d = item ? geom_data(item->data) : nullptr) d->button = 0;
  return 1;
}

int UI_PARAM__mfr_wedm_geom(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  // Dropped without writing back; only the activate calls WE_modify_geometry.
  geom_release(UI_PARAM_item_object(dialog));
  return 1;
}

int UI_PARAM__bld_wedm_geom(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_WEDM_geom_s* d = item ? geom_data(item->data) : nullptr;
  if (!d) return index;
  index = UI_CSTD_add_center_label(dialog, entries, "Wire EDM Geometry", index);
  UI_PARAM_init_action_row(entries[index], &d->button, geom_shown, geom_pressed, d);
  MT_add_callback(&entries[index], MT_REASON_DESTROYED, geom_destroyed, d);
  // The row's index, not the label's. If the label leaves index at 5, the row is entry 5 and the
  // next item starts at 6.
  d->box_index = index;
  return index + 1;
}

int UI_PARAM__act_wedm_geom(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  UI_WEDM_geom_s* d = item ? geom_data(item->data) : nullptr;
  PARAM* operation = UI_PARAM_item_object(dialog);
  // Declared before the selection scope, so its destructor runs after that scope has ended, also
  // when an exception passes through.
  struct Release {
    PARAM* operation;
    ~Release() { geom_release(operation); }
  } release{operation};
  // Replaces the feature of the load, so the dialogs below start from what the operation stores.
  WEOP_feature_s* feature = geom_recreate(operation);
  const host::SelectionScopeGuard scope(3);  // the activate's scope
  int answer = MT_ANSWER_OK;
  // Missing item data gives -1, which takes the default branch and leaves the answer at OK.
  switch (d ? d->button : -1) {
    case UI_PARAM_ACTION_EDIT: {
      if (feature && !feature->lower && WEOP__ask_axis_type(operation) == 4 && feature->fbnd_list)
        mtErrorDialog("Geometry Error", {"Invalid Geometry as a Result of Editing"});
      answer = UI_WEDM_edit_geometry_dialog(UI_PARAM_of(dialog));
      if (answer == MT_ANSWER_OK && feature) {
        // Axis type 4 keeps its boundaries in fbnd_list; the other types use the lower ring.
        RING_header_s* ring = WEOP__ask_axis_type(operation) == 4 ? feature->fbnd_list : feature->lower;
        // The order counts: the custom list is matched to the ring first, because
        // geom_refresh_entries pairs the two by position, and the item tags are taken after the
        // geometry is written.
        UI_PARAM_wedm_sync_custom_bnd_list(ring, operation);
        WE_modify_geometry(operation, feature);
        geom_refresh_entries(operation, ring);
        WE_BND_display(feature->lower, feature->upper);
      }
      break;
    }
    case UI_PARAM_ACTION_SELECT:
      answer = UI_WEDM_select_geometry_dialog(UI_PARAM_of(dialog));
      if (answer == MT_ANSWER_OK && feature) {
        WE_modify_geometry(operation, feature);
        WE_BND_display(feature->lower, feature->upper);
      }
      break;
    case UI_PARAM_ACTION_DISPLAY:
      if (feature) WE_BND_display(feature->lower, feature->upper);
      break;
    default:
      break;
  }
  if (WEOP_feature_has_geometry(feature) && answer == MT_ANSWER_OK && item) item->modified = 1;
  return answer;
}
