// The clearance-geometry editor of the non-cutting moves and the End
// Traverse and Intermediate Traverse dialogs of a transfer.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "events_output/ui_ncm_edit.hpp"
#include "events_output/ui_ncm_edit_internal.hpp"
#include "events_output/ui_ude.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_items.hpp"
#include "framework/ui_cam_picker.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/error.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/pickers.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "host/toolkit/selection_record.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace {

using ui_ncm::debugging;

// ---- clearance geometry editor ------------------------------------------------------

constexpr int kClearanceKindCodes[4] = {10, 20, 30, 40};

// The editor's state: one record, set up afresh at every opening (the
// editor is modal and not re-entrant).
struct UI_NCM_clgeom_state_s {
  char status[133] = {};
  int mode = 0;  // 0 none yet, 1 browsing, 2 waiting for Accept/Reject, 3 choosing a kind
  // Position in kClearanceKindCodes and also of the icon in the kind radio; -1 stands for no kind.
  // The branches on kind_index in the editor loop depend on the same order.
  int kind_index = -1;
  int sequence = -1;  // Append/Delete pressed
  int accept = -1;    // Accept/Reject pressed
  // Kept by hand next to the ring: appending, deleting and rejecting adjust count and index
  // themselves, so a new path that changes the list has to do the same.
  int count = 0;
  int index = 0;  // 1-based, 0 none
  // From here to kind lies a working copy of the current geometry. Selecting a node fills it, the
  // creation dialogs overwrite it, and ui_ncm_store_clearance writes it to a list item.
  double point[3] = {0.0, 0.0, 0.0};
  double vector[3] = {0.0, 0.0, 1.0};
  double radius = 0.0;
  tag_t entity = NULL_TAG;
  int kind = 0;
  RING_header_s* list = nullptr;
  RING_node_s* node = nullptr;
  // The node made by the last append. Reject removes this one in preference to the current node.
  RING_node_s* created = nullptr;
  HAND_s* handle = nullptr;
  // Address of the handle the editor was opened with, kept so that deleting that very geometry can
  // also clear the caller's pointer.
  HAND_s** caller = nullptr;
};

// The single record shared by the callbacks and the creation functions. Being static, it keeps its
// values between openings until ui_ncm_edit_clearance_geometry resets it.
UI_NCM_clgeom_state_s& clgeom_state() {
  static UI_NCM_clgeom_state_s state;
  return state;
}

// Values are positions in the item array built by clgeom_items; the positions left out here (1, 4
// and 8) hold separators. Moving an item means changing both places.
enum ClgeomItem : int {
  kReturnCurrent = 0,
  kCreateNew = 2,
  kKinds = 3,
  kSequenceLabel = 5,
  kAppendDelete = 6,
  kAcceptReject = 7,
  kPreviousGeometry = 9,
  kNextGeometry = 10,
  kClgeomShown = 11,
  kClgeomItemCount = 12,
};
// Loop answers given by the callbacks. They equal the index of the item that causes them, 3 for
// the kind icons and 0 for Return Current.
constexpr int kAnswerKindChosen = 3;
constexpr int kAnswerReturnCurrent = 0;

// The status text of the mode; mode 0 turns into choosing a kind.
void clgeom_status_text(UI_NCM_clgeom_state_s& s) {
  // This side effect matters for the order of calls: clgeom_sensitivity knows modes 1, 2 and 3, so
  // the status text has to be made before the items are switched on or off. A later call in mode 3
  // shows the count text instead.
  if (s.mode == 0) {
    std::snprintf(s.status, sizeof s.status, "%s", platform::translate("Create Clearance Geometry").c_str());
    s.mode = 3;
  } else if (s.mode == 2) {
    std::snprintf(s.status, sizeof s.status, "%s", platform::translate("Accept or Reject Clearance Geometry").c_str());
  } else {
    std::snprintf(s.status, sizeof s.status, "%s",
                  ui_ncm::fill_numbers(platform::translate("%i of %i selected"), s.index, s.count).c_str());
  }
}

void clgeom_show_status(UI_NCM_clgeom_state_s& s) {
  mtClearStatusArea();
  mtStatusAreaImmediate(s.status);
}

// Switches the items by mode. Browsing allows returning and walking, choosing allows the kind
// icons, and mode 2 leaves just Accept and Reject, so a new geometry must be decided on before
// anything else is done. OK stays off because the way to return a geometry is Return Current.
void clgeom_sensitivity(MT_dialog_s* dialog, const UI_NCM_clgeom_state_s& s) {
  const bool browsing = s.mode == 1;
  const bool choosing = s.mode == 3;
  mtChangeItemSensitivity(dialog, kReturnCurrent, browsing);
  mtChangeItemSensitivity(dialog, kPreviousGeometry, browsing);
  mtChangeItemSensitivity(dialog, kNextGeometry, browsing);
  mtChangeItemSensitivity(dialog, kCreateNew, choosing);
  mtChangeItemSensitivity(dialog, kKinds, choosing);
  mtChangeItemSensitivity(dialog, kAppendDelete, s.mode != 2);
  mtChangeItemSensitivity(dialog, kAcceptReject, s.mode == 2);
  MT_set_navigation_sensitivity(dialog, MT_NAV_OK, false);
}

// The items are built anew for each pass of the editor loop, so the sensitivities have to be
// applied again at every showing.
int clgeom_shown(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (cb && cb->dialog) clgeom_sensitivity(cb->dialog, clgeom_state());
  return 0;
}

int clgeom_return_current(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (cb && cb->dialog) mtEndEventLoop(cb->dialog, kAnswerReturnCurrent);
  return 0;
}

int clgeom_kind_chosen(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (!cb || !cb->dialog) return 0;
  // Brings the pressed icon into kind_index before the loop ends; the editor reads it right after
  // the answer.
  MT_update_dialog_data(cb->dialog);
  mtEndEventLoop(cb->dialog, kAnswerKindChosen);
  return 0;
}

// One callback for both arrows: a null client means Previous, the marker's address means Next.
// Node and index wrap together: with 3 geometries, Next from 3 goes to the first node and index 1,
// and Previous from 1 goes to the last node and index 3.
int clgeom_walk(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_NCM_clgeom_state_s& s = clgeom_state();
  if (!cb || !cb->dialog || !s.list || !s.node) return 0;
  const bool next = client != nullptr;
  RING_node_s* node = nullptr;
  if (next) {
    node = s.node->next ? s.node->next : s.list->first;
    s.index = s.index >= s.count ? 1 : s.index + 1;
  } else {
    node = s.node->previous ? s.node->previous : s.list->last;
    s.index = s.index <= 1 ? s.count : s.index - 1;
  }
  // Reloads the working copy from the new node and redraws. It leaves index and count alone, which
  // is why the index was moved above.
  ui_ncm_select_clearance(node);
  if (s.count > 0) {
    clgeom_status_text(s);
    clgeom_show_status(s);
  }
  return 0;
}

// Deletes the current geometry unless something uses it.
void clgeom_delete(UI_NCM_clgeom_state_s& s) {
  // With nothing to delete, the editor falls back to choosing a kind with an empty selection.
  if (!s.node || s.count <= 0) {
    s.mode = 3;
    s.index = 0;
    ui_ncm_select_clearance(nullptr);
    return;
  }
  // The refusal comes before any change, so count, index, mode and list stay as they were.
  if (HAND_is_shared(s.handle)) {
    mtErrorDialog(platform::translate("Deletion Fail"), {platform::translate("Cannot delete a utilized Clearance Geometry")});
    return;
  }
  s.count -= 1;
  RING_node_s* old = s.node;
  // The neighbour has to be read while the old node still exists. At position 1 the next node
  // moves up and stays number 1; elsewhere the previous one becomes current, so deleting 3 of 4
  // leaves 2 of 3 selected.
  RING_node_s* next = s.index < 2 ? old->next : old->previous;
  // Without this the caller would keep a handle to the deleted geometry, even after leaving the
  // editor with Back or Cancel.
  if (s.caller && *s.caller == s.handle) *s.caller = nullptr;
  CAMGEOM_delete_item(s.list, old);
  // Replaces the current node after the deletion. With an empty list the null selection resets the
  // working copy to its defaults.
  ui_ncm_select_clearance(s.count > 0 ? next : nullptr);
  if (s.count > 0) {
    s.mode = 1;
    s.index = s.index < 2 ? 1 : s.index - 1;
  } else {
    s.mode = 3;
    s.index = 0;
  }
}

// Append (0) creates nothing yet: it switches to choosing a kind, and the geometry is made once an
// icon is pressed. Delete acts at once. Status text comes before sensitivity because the text may
// change the mode.
int clgeom_sequence(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  UI_NCM_clgeom_state_s& s = clgeom_state();
  if (!cb || !cb->dialog || !call) return 0;
  s.sequence = call->int_value;
  if (call->int_value == 0) {
    s.mode = 3;
  } else {
    clgeom_delete(s);
  }
  clgeom_status_text(s);
  clgeom_show_status(s);
  clgeom_sensitivity(cb->dialog, s);
  return 0;
}

// The new geometry is already in the list when this question is asked. Accept (0) therefore just
// returns to browsing, while Reject takes the geometry out again and goes back to choosing a kind
// if none remain.
int clgeom_accept(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  UI_NCM_clgeom_state_s& s = clgeom_state();
  if (!cb || !cb->dialog || !call) return 0;
  s.accept = call->int_value;
  if (call->int_value == 0) {
    s.mode = 1;
  } else {
    ui_ncm_remove_clearance();
    s.mode = s.count > 0 ? 1 : 3;
  }
  clgeom_status_text(s);
  clgeom_show_status(s);
  clgeom_sensitivity(cb->dialog, s);
  return 0;
}

// Builds the items bound to the state record. The kind radio writes straight into s.kind_index, so
// the record has to outlive the dialog, as the static one does.
std::vector<MT_item_s> clgeom_items(UI_NCM_clgeom_state_s& s) {
  std::vector<MT_item_s> items(kClgeomItemCount);
  MT_initialize_item(&items[kReturnCurrent], MT_KIND_BUTTON, "Return Current");
  MT_add_callback(&items[kReturnCurrent], MT_REASON_ACTIVATED, clgeom_return_current, nullptr);
  MT_initialize_item(&items[1], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[kCreateNew], MT_KIND_LABEL, "Create New");
  MT_initialize_item(&items[kKinds], MT_KIND_ICON_RADIO, "");
  // The order has to match kClearanceKindCodes and the kind_index tests in the editor: 0 point, 1
  // plane, 2 sphere, 3 cylinder.
  items[kKinds].options = {"##305Point", "Plane", "Sphere", "Cylinder"};
  items[kKinds].option_bitmaps = {"point", "plane", "sphere", "cylinder"};
  items[kKinds].int_value = &s.kind_index;
  MT_add_callback(&items[kKinds], MT_REASON_VALUE_CHANGED, clgeom_kind_chosen, nullptr);
  MT_initialize_item(&items[4], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[kSequenceLabel], MT_KIND_LABEL, "Sequence Control");
  MT_initialize_item(&items[kAppendDelete], MT_KIND_BUTTON_BOX, "");
  items[kAppendDelete].options = {"Append", "Delete"};
  MT_add_callback(&items[kAppendDelete], MT_REASON_ACTIVATED, clgeom_sequence, nullptr);
  MT_initialize_item(&items[kAcceptReject], MT_KIND_BUTTON_BOX, "");
  items[kAcceptReject].options = {"Accept", "Reject"};
  MT_add_callback(&items[kAcceptReject], MT_REASON_ACTIVATED, clgeom_accept, nullptr);
  MT_initialize_item(&items[8], MT_KIND_SEPARATOR, "");
  UI_CAM_arrow_button(&items[kPreviousGeometry], "##28Previous", UI_CAM_kLeftArrow, clgeom_walk, nullptr);
  // Just its non-null address is used, as the sign for Next in clgeom_walk. It is static so that
  // the address stays valid after the items are returned.
  static int next_marker = 1;
  UI_CAM_arrow_button(&items[kNextGeometry], "##32Next", UI_CAM_kRightArrow, clgeom_walk, &next_marker);
  MT_initialize_item(&items[kClgeomShown], MT_KIND_SHOW_HOOK, "");
  items[kClgeomShown].dialog_fn = clgeom_shown;
  return items;
}

// ---- Create Sphere / Create Cylinder ------------------------------------------------

struct CreateShape {
  // Lives for one run of the creation dialog and is handed to its callbacks as client data, so
  // what was already specified survives each rebuild of the items.
  int cylinder = 0;
  bool center_given = false;
  bool direction_given = false;
  ZQUI_selection_s selection;
  // Position of the selection item, 3 for a sphere and 4 for a cylinder, whose direction button
  // takes one more place. A pick also ends the loop with this number.
  int selection_index = 3;
};

// OK becomes available once a center is given, with a direction too for a cylinder, or once a face
// is selected. The radius is not looked at here; it is tested when OK is pressed.
int create_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* c = static_cast<CreateShape*>(client);
  if (!cb || !cb->dialog || !c) return 0;
  const bool given = c->center_given && (!c->cylinder || c->direction_given);
  mtChangeItemSensitivity(cb->dialog, MT_ITEM_OK_BUTTON, given || SEL_find_head_of_list(&c->selection) != NULL_TAG);
  return 0;
}

int create_button(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (!cb || !cb->dialog) return 0;
  // Saves a radius already typed before the loop ends; the dialog is then rebuilt from the state
  // and would otherwise show the old number.
  MT_update_dialog_data(cb->dialog);
  mtEndEventLoop(cb->dialog, cb->index);
  return 0;
}

// Picking a face ends the dialog at once, without OK. The dialog is found by its title, so the two
// titles here must stay equal to those passed in ui_ncm_create_sphere_or_cylinder.
int create_picked(ZQUI_selection_s*, void* client) {
  auto* c = static_cast<CreateShape*>(client);
  if (!c) return 0;
  if (MT_dialog_s* dialog = host::find_open_dialog(c->cylinder ? "Create Cylinder" : "Create Sphere")) {
    MT_update_dialog_data(dialog);
    mtEndEventLoop(dialog, c->selection_index);
  }
  return 1;
}

}  // namespace

// Makes a node current: redraws the list, finds the geometry's handle in the node's application
// data and copies its values into the working state. Values not yet stored are overwritten. Index,
// count and mode are left to the caller, and s.list must be set beforehand.
void ui_ncm_select_clearance(RING_node_s* node) {
  UI_NCM_clgeom_state_s& s = clgeom_state();
  CLGEOM_display_list(s.list);
  s.node = node;
  s.sequence = -1;
  s.accept = -1;
  s.handle = node ? static_cast<HAND_s*>(APP_DATA__ask_app_data(&node->app_list, NCM_kClearanceKey)) : nullptr;
  const CLGEOM_data_s* d = CLGEOM_ask_data(s.handle);
  // Without a node or without data the copy falls back to the origin, a Z vector, radius 0 and no
  // kind. A node that has a handle but no data keeps the handle.
  if (!node || !d) {
    if (!node) s.handle = nullptr;
    for (int k = 0; k < 3; ++k) {
      s.point[k] = 0.0;
      s.vector[k] = k == 2 ? 1.0 : 0.0;
    }
    s.radius = 0.0;
    s.entity = NULL_TAG;
    s.kind = 0;
    s.kind_index = -1;
    return;
  }
  CLGEOM_display_geom(s.handle);
  for (int k = 0; k < 3; ++k) {
    s.point[k] = d->point[k];
    s.vector[k] = d->normal[k];
  }
  s.radius = d->radius;
  s.entity = d->entity;
  s.kind = d->kind;
  s.kind_index = -1;
  // Turns the stored kind into an icon position: kind 30 matches the third code and gives index 2,
  // the sphere. An unlisted kind leaves -1, so no icon is marked.
  for (int k = 0; k < 4; ++k)
    if (kClearanceKindCodes[k] == d->kind) s.kind_index = k;
}

// Writes the working copy to a geometry by its kind. A selected entity takes precedence over typed
// values: a sphere with an entity is stored by that entity, and point and radius are used when the
// entity is NULL_TAG.
void ui_ncm_store_clearance(HAND_s* handle) {
  const UI_NCM_clgeom_state_s& s = clgeom_state();
  switch (s.kind) {
    case ZQS::Cam::CLRGEOM_KIND_POINT:
      if (s.entity != NULL_TAG)
        CLGEOM_set_point_entity(handle, s.entity);
      else
        CLGEOM_set_point_data(handle, s.point);
      break;
    case ZQS::Cam::CLRGEOM_KIND_PLANE:
      if (s.entity != NULL_TAG)
        CLGEOM_set_plane_entity(handle, s.entity);
      else
        CLGEOM_set_plane_data(handle, s.point, s.vector);
      break;
    case ZQS::Cam::CLRGEOM_KIND_SPHERE:
      if (s.entity != NULL_TAG)
        CLGEOM_set_sphere_entity(handle, s.entity);
      else
        CLGEOM_set_sphere_data(handle, s.point, s.radius);
      break;
    case ZQS::Cam::CLRGEOM_KIND_CYLINDER:
      if (s.entity != NULL_TAG)
        CLGEOM_set_cylndr_entity(handle, s.entity);
      else
        CLGEOM_set_cylndr_data(handle, s.point, s.radius, s.vector);
      break;
    // An unknown kind is stored as a point without an entity.
    default: CLGEOM_set_point_entity(handle, NULL_TAG); break;
  }
}

// Adds the working copy to the list as a new item and makes it current. The caller must have set
// kind, entity and the values first; without a list, or if no item is made, nothing changes.
void ui_ncm_append_clearance() {
  UI_NCM_clgeom_state_s& s = clgeom_state();
  if (!s.list) return;
  RING_node_s* node = CLGEOM_create_item(s.list);
  if (!node) return;
  // Storing has to come before selecting, because ui_ncm_select_clearance reloads the working copy
  // from the item and would overwrite the new values with those of a fresh item.
  ui_ncm_store_clearance(CLGEOM_ask_list_item(node));
  s.created = node;
  ui_ncm_select_clearance(node);
  s.count += 1;
  // The new item counts as the last of the list: with 3 present it becomes 4 of 4.
  s.index = s.count;
}

// Takes back the last append. After rejecting 4 of 4 the previous node is current and the state
// reads 3 of 3; after rejecting a sole geometry the selection is empty and both numbers are 0.
void ui_ncm_remove_clearance() {
  UI_NCM_clgeom_state_s& s = clgeom_state();
  RING_node_s* old = s.created ? s.created : s.node;
  if (!s.list || !old) return;
  s.count -= 1;
  // Read before the deletion, since the old node's links are gone afterwards.
  RING_node_s* current = s.index < 2 ? nullptr : old->previous;
  CAMGEOM_delete_item(s.list, old);
  // Cleared so that a later removal does not go back to a node that no longer exists.
  s.created = nullptr;
  ui_ncm_select_clearance(current);
  s.index = s.count;
}

// Runs the creation dialog until a face is picked, OK is accepted, or the user leaves. It fills
// only the working copy; the caller sets the kind and appends. The radius starts with that of the
// geometry current before.
int ui_ncm_create_sphere_or_cylinder(int cylinder) {
  UI_NCM_clgeom_state_s& s = clgeom_state();
  // An entity left from the current geometry would win over the typed values when storing, so it
  // is dropped first.
  s.entity = NULL_TAG;
  CreateShape c;
  c.cylinder = cylinder ? 1 : 0;
  c.selection_index = c.cylinder ? 4 : 3;
  SEL_set_defaults(&c.selection, 4, 16734, nullptr, create_picked, &c);
  const int code = c.cylinder ? SEL_CODE_CYLINDER_FACE : SEL_CODE_SPHERE_FACE;
  // Limits selection to faces of the shape being created.
  SEL_enable_rm_subtypes(&c.selection, 1, &code);
  const char* title = c.cylinder ? "Create Cylinder" : "Create Sphere";
  const char* cue = c.cylinder ? "Select Cylinder or Specify New" : "Select Sphere or Specify New";
  const int center_index = 1;
  const int direction_index = 2;
  for (;;) {
    // A sphere has 4 items: radius, center, show hook and selection. A cylinder has 5, with the
    // direction before the hook. Hook and selection are therefore placed relative to
    // selection_index.
    std::vector<MT_item_s> items(static_cast<std::size_t>(c.selection_index + 1));
    MT_initialize_item(&items[0], MT_KIND_REAL, "Radius");
    items[0].real_value = &s.radius;
    MT_initialize_item(&items[center_index], MT_KIND_BUTTON, "Specify Center");
    MT_add_callback(&items[center_index], MT_REASON_ACTIVATED, create_button, nullptr);
    if (c.cylinder) {
      MT_initialize_item(&items[direction_index], MT_KIND_BUTTON, "Specify Direction");
      MT_add_callback(&items[direction_index], MT_REASON_ACTIVATED, create_button, nullptr);
    }
    // Before each showing: OK only with what a geometry needs.
    auto& hook = items[static_cast<std::size_t>(c.selection_index - 1)];
    MT_initialize_item(&hook, MT_KIND_SHOW_HOOK, "");
    hook.dialog_fn = create_shown;
    hook.dialog_client = &c;
    MT_initialize_item(&items[static_cast<std::size_t>(c.selection_index)], MT_KIND_SELECTION, "");
    SEL_bind_selection_item(&items[static_cast<std::size_t>(c.selection_index)], &c.selection);
    const int answer = UI_CAM_answer_of_toolkit(
        mtDialogExtended(cue, title, static_cast<int>(items.size()), items.data(), nullptr));
    if (answer == center_index) {
      // Picks into a copy, so that leaving the point dialog without a point keeps the earlier
      // center.
      double point[3] = {s.point[0], s.point[1], s.point[2]};
      const int given = UI_CAM_get_point(point, "Specify Center Point");
      if (given == UI_CAM_kAnswerCancel) return UI_CAM_kAnswerCancel;
      // Only a point given makes the center known (Back gives none).
      if (given == MT_ANSWER_OK) {
        for (int k = 0; k < 3; ++k) s.point[k] = point[k];
        c.center_given = true;
      }
    } else if (c.cylinder && answer == direction_index) {
      const int options = 5;
      const int selected = 0;
      const int method = 0;
      int response = 0;
      b600(platform::translate("Choose Direction").c_str(), &options, &selected, &method, s.vector, &response);
      if (response == 2) return UI_CAM_kAnswerCancel;
      // Response 1 gives no direction but keeps the dialog going, while 2 cancels the whole
      // creation. Any direction given earlier still counts.
      if (response != 1) c.direction_given = true;
    } else if (answer == c.selection_index || answer == -1) {
      // A picked face is enough by itself: its entity is kept and center, direction and radius are
      // not asked for. If the list turns out empty, the dialog is shown again.
      const tag_t picked = SEL_find_head_of_list(&c.selection);
      if (picked != NULL_TAG) {
        s.entity = picked;
        return MT_ANSWER_OK;
      }
    } else if (answer == MT_ANSWER_OK) {
      // A typed shape needs a positive radius. A radius of 0 brings the message and the dialog
      // again, with the center still marked as given.
      if (c.center_given && !(s.radius > 0.0)) {
        mtErrorDialog(platform::translate("Error in Radius"), {platform::translate("Radius must be greater than 0")});
        continue;
      }
      return MT_ANSWER_OK;
    } else if (answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) {
      return answer;
    }
  }
}

// Runs the clearance editor on the master's list. Each pass shows the dialog and handles its
// answer; a chosen kind leads to a creation dialog, an append and then the Accept or Reject
// question. New geometries enter the list at once, whatever the final answer.
int ui_ncm_edit_clearance_geometry(int* point_flag, HAND_s** clearance, HAND_s* master) {
  UI_NCM_clgeom_state_s& s = clgeom_state();
  // The record is static, so without this the node pointers and mode of the previous opening would
  // still be there.
  s = UI_NCM_clgeom_state_s{};
  s.list = master ? master->master_data.clearance : nullptr;
  RING_node_s* node = nullptr;
  if (s.list) {
    int index = 0;
    // Opens on the caller's geometry if the list has it, otherwise on the first one. An empty list
    // gives no node and index 0.
    node = CLGEOM_is_clgeom_in_list(s.list, clearance ? *clearance : nullptr, &index);
    if (!node) {
      node = s.list->first;
      index = node ? 1 : 0;
    }
    s.index = index;
    s.count = s.list->count;
  }
  ui_ncm_select_clearance(node);
  s.caller = clearance;
  // Mode 0 makes the first status text ask for a new geometry; with geometries present the editor
  // starts by browsing.
  s.mode = s.count > 0 ? 1 : 0;
  platform::HelpContextGuard help("CAM_NONCUTTING_CLEAR");
  int answer = 0;
  for (;;) {
    clgeom_status_text(s);
    clgeom_show_status(s);
    std::vector<MT_item_s> items = clgeom_items(s);
    answer = UI_CAM_answer_of_toolkit(mtDialogExtended("Choose/Define Clearance Geometry", "Clearance Geometry",
                                                       static_cast<int>(items.size()), items.data(), nullptr));
    // Sets the mode a failed or abandoned creation falls back to: browsing if something is
    // current, otherwise 0, which the next status text turns into choosing a kind. A successful
    // creation replaces it with 2.
    s.mode = s.index != 0 ? 1 : 0;
    if (answer == kAnswerKindChosen) {
      if (s.kind_index == 0) {
        POINT_options_s options;
        POINT_ask_default_options(&options);
        options.cue = "Specify Clearance Point";
        // The current entity serves as a starting point only if it is a point; a plane's or a
        // face's entity is not passed on.
        const tag_t seed = s.kind == ZQS::Cam::CLRGEOM_KIND_POINT ? s.entity : NULL_TAG;
        const tag_t point = UI_CAM_get_smart_point(seed, "Specify Clearance Point", &options);
        // Leaving the point dialog without a point closes the whole editor with Back, unlike the
        // plane, where the editor dialog comes up again.
        if (point == NULL_TAG) {
          answer = UI_CAM_kAnswerBack;
          break;
        }
        ES_ask_coordinates_of_point(point, s.point);
        s.entity = point;
        s.kind = ZQS::Cam::CLRGEOM_KIND_POINT;
        // A point has no normal, so the caller's flag is 0 here and 1 for the other kinds. The
        // intermediate dialog uses it to decide whether a direction can be chosen.
        if (point_flag) *point_flag = 0;
        s.mode = 2;
        ui_ncm_append_clearance();
      } else if (s.kind_index == 1) {
        s.entity = NULL_TAG;
        tag_t plane = NULL_TAG;
        // Answer 3 means that a plane was made. On another answer nothing is appended and the
        // editor returns to browsing, or to choosing a kind when the list is empty.
        if (UI_CAM_construct_plane("Specify Clearance Plane", s.point, s.vector, &plane) == 3) {
          s.entity = plane;
          s.kind = ZQS::Cam::CLRGEOM_KIND_PLANE;
          ui_ncm_append_clearance();
          if (point_flag) *point_flag = 1;
          s.mode = 2;
        } else {
          s.mode = s.count > 0 ? 1 : 0;
        }
      } else if (s.kind_index == 2 || s.kind_index == 3) {
        const int cylinder = s.kind_index == 3 ? 1 : 0;
        const int made = ui_ncm_create_sphere_or_cylinder(cylinder);
        // Cancel in the creation dialog leaves the editor as well, while Back shows the editor
        // again with nothing appended.
        if (made == UI_CAM_kAnswerCancel) {
          answer = made;
          break;
        }
        if (made == MT_ANSWER_OK) {
          s.kind = cylinder ? ZQS::Cam::CLRGEOM_KIND_CYLINDER : ZQS::Cam::CLRGEOM_KIND_SPHERE;
          ui_ncm_append_clearance();
          if (point_flag) *point_flag = 1;
          s.mode = 2;
        }
      }
      continue;
    }
    if (answer == kAnswerReturnCurrent || answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) break;
  }
  // Return Current alone hands over the selected geometry. After Back or Cancel the caller's
  // handle stays as it was, unless its geometry was deleted meanwhile and the handle cleared.
  if (answer == kAnswerReturnCurrent) {
    if (clearance) *clearance = s.handle;
    if (point_flag) *point_flag = s.kind != ZQS::Cam::CLRGEOM_KIND_POINT ? 1 : 0;
  }
  return answer;
}

// ---- End Traverse and Intermediate Traverse -----------------------------------------

namespace {

// Indexed by the case number, so the order must follow UI_NCM_case_t.
constexpr const char* kCaseLabels[6] = {"Initial", "Final", "Check", "Local", "Reposition", "Default"};

// Positions in the end dialog's item array and, for buttons that end the loop, its answers as
// well. Of the missing numbers 16 is the Sequence Control label and the others are separators.
enum EndItem : int {
  kEndMovement = 0,
  kEndMovementSeparator = 1,
  kEndAttributes = 2,
  kEndFeedLabel = 3,
  kEndFeed = 4,
  kEndFeedValue = 5,
  kEndFeedUnit = 6,
  kEndPost = 7,
  kEndCollision = 9,
  kEndStepKind = 10,
  kEndStep = 11,
  kEndToolControlLabel = 12,
  kEndToolControl = 13,
  kEndDifference = 14,
  kEndInsertDelete = 17,
  kEndAcceptReject = 18,
  kEndPrevious = 20,
  kEndNext = 21,
  kEndOk = 22,
  kEndShown = 23,
  kEndItemCount = 24,
};

enum IntermediateItem : int {
  kMidMethodLabel = 0,
  kMidMethod = 1,
  kMidClearance = 2,
  kMidDirectionLabel = 4,
  kMidDirection = 5,
  kMidDistance = 6,
  kMidAttributes = 8,
  kMidFeedLabel = 9,
  kMidFeed = 10,
  kMidFeedValue = 11,
  kMidFeedUnit = 12,
  kMidTaxisLabel = 13,
  kMidTaxis = 14,
  kMidToolControlLabel = 15,
  kMidToolControl = 16,
  kMidDifference = 17,
  kMidPost = 18,
  kMidCollision = 20,
  kMidStepKind = 21,
  kMidStep = 22,
  kMidInsertDelete = 25,
  kMidAcceptReject = 26,
  kMidPrevious = 28,
  kMidNext = 29,
  kMidOk = 30,
  kMidShown = 31,
  kMidItemCount = 32,
};
// The intermediate dialog ends with 25 when the end traverse is reached;
// the end traverse dialog with 17 when another traverse is.
constexpr int kReachedEnd = 25;
// Both numbers are also the index of the Insert/Delete box in their dialog. There is no clash,
// because that box goes through traverse_after_move and does not end the loop with its own index.
constexpr int kReachedIntermediate = 17;

// The feed units by the unit system of the legacy layer (2: inch).
std::vector<std::string> feed_unit_labels() {
  // Both lists keep the order per minute, per revolution, none. The menu position is stored in
  // feed_unit and translated by kUnits on writing, so it must mean the same in either unit system.
  return acom().units == 2 ? std::vector<std::string>{"IPM", "IPR", "##805None"}
                           : std::vector<std::string>{"MMPM", "MMPR", "##806None"};
}

// The dialogs' title: the translated case and the translated name.
std::string traverse_title(int ncm_case, const char* name) {
  // A case outside 0 to 5 gets an empty label instead of a read beyond the table.
  const char* label = ncm_case >= 0 && ncm_case < 6 ? kCaseLabels[ncm_case] : "";
  char title[133];
  std::snprintf(title, sizeof title, "%s %s", platform::translate(label).c_str(), platform::translate(name).c_str());
  return title;
}

void traverse_status(UI_NCM_transfer_s* s) {
  const std::string filled = ui_ncm::fill_numbers(platform::translate("%i of %i selected"), s->position, s->count);
  std::snprintf(s->status, sizeof s->status, "%s", filled.c_str());
  mtClearStatusArea();
  mtStatusAreaImmediate(s->status);
}

// The node of the move at a position: 1 the first traverse (after the
// departure) ... count the end traverse.
RING_node_s* end_traverse_of(HAND_s* transfer) {
  // The approach closes the ring of moves, so the end traverse is the node just before it.
  RING_node_s* approach = NCM_ask_approach(transfer);
  return approach ? approach->previous : nullptr;
}

// Axis mode 1 shows the Movement menu and permits Avoid; axis mode 2 permits tool axis control.
// Feed value and unit need a specified feed, and the step value needs collision checking with a
// manual step.
void end_sensitivity(MT_dialog_s* dialog, const UI_NCM_transfer_s* s) {
  const bool axis1 = s->axis_mode == 1;
  const bool axis2 = s->axis_mode == 2;
  mtChangeItemVisibility(dialog, kEndMovement, axis1);
  mtChangeItemVisibility(dialog, kEndMovementSeparator, axis1);
  mtChangeItemSensitivity(dialog, kEndMovement, axis1);
  mtChangeItemSensitivity(dialog, kEndFeedValue, s->feed == 1);
  mtChangeItemSensitivity(dialog, kEndFeedUnit, s->feed == 1);
  mtChangeItemSensitivity(dialog, kEndStepKind, s->collision != 0);
  mtChangeItemSensitivity(dialog, kEndStep, s->collision != 0 && s->step_kind == 2);
  // The step option None can be picked only while collision checking is off.
  // traverse_collision_changed keeps the same rule by replacing None once checking is on.
  MT_set_option_sensitivity(dialog, kEndStepKind, 0, s->collision == 0);
  mtChangeItemSensitivity(dialog, kEndToolControlLabel, axis2);
  mtChangeItemSensitivity(dialog, kEndToolControl, axis2);
  mtChangeItemSensitivity(dialog, kEndDifference, axis2 && s->tool_control != 0);
  mtChangeItemSensitivity(dialog, kEndPrevious, s->count > 1);
  mtChangeItemSensitivity(dialog, kEndNext, s->count > 1);
  // The end traverse cannot be deleted; traverse_sequence refuses it too.
  MT_set_option_sensitivity(dialog, kEndInsertDelete, 1, false);
  MT_set_option_sensitivity(dialog, kEndCollision, 2, axis1);
}

void mid_sensitivity(MT_dialog_s* dialog, const UI_NCM_transfer_s* s) {
  const bool axis2 = s->axis_mode == 2;
  // Method None makes no move, so everything describing one is switched off; walking, inserting
  // and Accept or Reject remain usable.
  const bool moving = s->method == 1 || s->method == 2;
  mtChangeItemSensitivity(dialog, kMidClearance, s->method == 1);
  // A direction makes sense for a manual move or for geometry that is not a point. Both 0 (none)
  // and 2 (point, as set by the reader) therefore turn it off.
  const bool direction = (s->method == 1 && s->clgeom_not_point == 1) || s->method == 2;
  mtChangeItemSensitivity(dialog, kMidDirectionLabel, direction);
  mtChangeItemSensitivity(dialog, kMidDirection, direction);
  mtChangeItemSensitivity(dialog, kMidDistance, s->method == 2);
  mtChangeItemSensitivity(dialog, kMidTaxisLabel, moving && axis2);
  mtChangeItemSensitivity(dialog, kMidTaxis, moving && axis2);
  mtChangeItemSensitivity(dialog, kMidAttributes, moving);
  mtChangeItemSensitivity(dialog, kMidFeedLabel, moving);
  mtChangeItemSensitivity(dialog, kMidFeed, moving);
  mtChangeItemSensitivity(dialog, kMidFeedValue, moving && s->feed == 1);
  mtChangeItemSensitivity(dialog, kMidFeedUnit, moving && s->feed == 1);
  mtChangeItemSensitivity(dialog, kMidPost, moving);
  mtChangeItemSensitivity(dialog, kMidCollision, moving);
  mtChangeItemSensitivity(dialog, kMidStepKind, moving && s->collision != 0);
  mtChangeItemSensitivity(dialog, kMidStep, moving && s->collision != 0 && s->step_kind == 2);
  MT_set_option_sensitivity(dialog, kMidStepKind, 0, s->collision == 0);
  mtChangeItemSensitivity(dialog, kMidToolControlLabel, moving && axis2);
  mtChangeItemSensitivity(dialog, kMidToolControl, moving && axis2);
  mtChangeItemSensitivity(dialog, kMidDifference, moving && axis2 && s->tool_control != 0);
  mtChangeItemSensitivity(dialog, kMidPrevious, s->count > 1);
  mtChangeItemSensitivity(dialog, kMidNext, s->count > 1);
  // A normal to the clearance exists only with the clearance method, so option 1 goes off for the
  // others.
  MT_set_option_sensitivity(dialog, kMidDirection, 1, s->method == 1);
  MT_set_option_sensitivity(dialog, kMidCollision, 2, s->axis_mode == 1);
}

void traverse_sensitivity(MT_dialog_s* dialog, const UI_NCM_transfer_s* s) {
  if (s->intermediate)
    mid_sensitivity(dialog, s);
  else
    end_sensitivity(dialog, s);
}

// Runs before each showing, since a rebuilt dialog knows neither the status line nor which items
// apply.
int traverse_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* s = static_cast<UI_NCM_transfer_s*>(client);
  if (!cb || !cb->dialog || !s) return 0;
  traverse_status(s);
  traverse_sensitivity(cb->dialog, s);
  return 0;
}

int traverse_value_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* s = static_cast<UI_NCM_transfer_s*>(client);
  if (!cb || !cb->dialog || !s) return 0;
  MT_update_dialog_data(cb->dialog);
  traverse_sensitivity(cb->dialog, s);
  return 0;
}

int traverse_method_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* s = static_cast<UI_NCM_transfer_s*>(client);
  if (!cb || !cb->dialog || !s) return 0;
  const int was = s->method;
  MT_update_dialog_data(cb->dialog);
  // When the clearance method was in force with direction Normal to Clearance, that direction
  // falls back to Last Tool Axis. The state is changed behind the dialog's back, so the items need
  // refreshing.
  if (was == 1 && s->direction == 1) {
    s->direction = 0;
    mtUpdateItemValues(cb->dialog);
  }
  s->previous = was;
  traverse_sensitivity(cb->dialog, s);
  return 0;
}

// Direction (5) and tool axis (14): "Vector" ends the loop with the item's index.
int traverse_vector_choice(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* s = static_cast<UI_NCM_transfer_s*>(client);
  if (!cb || !cb->dialog || !s) return 0;
  const bool direction = cb->index == kMidDirection;
  // The old choice must be saved before the dialog data overwrites it. Going from Last Tool Axis
  // to Vector saves 0 and reads 2; if the vector menu is then left with response 1,
  // traverse_vector restores 0.
  s->previous = direction ? s->direction : s->taxis;
  MT_update_dialog_data(cb->dialog);
  const int now = direction ? s->direction : s->taxis;
  if ((direction && now == 2) || (!direction && now == 1))
    mtEndEventLoop(cb->dialog, cb->index);
  else
    traverse_sensitivity(cb->dialog, s);
  return 0;
}

int traverse_movement_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* s = static_cast<UI_NCM_transfer_s*>(client);
  if (!cb || !cb->dialog || !s) return 0;
  s->previous = s->movement;
  MT_update_dialog_data(cb->dialog);
  traverse_sensitivity(cb->dialog, s);
  return 0;
}

int traverse_collision_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* s = static_cast<UI_NCM_transfer_s*>(client);
  if (!cb || !cb->dialog || !s) return 0;
  MT_update_dialog_data(cb->dialog);
  // Checking needs a step: turning it from Off to Warning with step None selects Tool Radius. The
  // step menu uses this callback too, so None cannot remain there while checking is on.
  if (s->collision != 0 && s->step_kind == 0) {
    s->step_kind = 1;
    mtUpdateItemValues(cb->dialog);
  }
  traverse_sensitivity(cb->dialog, s);
  return 0;
}

// After walking, inserting or deleting: which dialog shows the move now.
void traverse_after_move(MT_dialog_s* dialog, UI_NCM_transfer_s* s) {
  // The last position is the end traverse, which has its own dialog. With 3 moves, reaching 3 from
  // the intermediate dialog ends it with 25, and going from 3 to 2 in the end dialog ends that
  // with 17. If the dialog still fits the move, it is refreshed in place.
  if (s->position == s->count && s->intermediate) {
    mtEndEventLoop(dialog, kReachedEnd);
  } else if (s->position == s->count || s->intermediate) {
    mtUpdateItemValues(dialog);
    traverse_status(s);
    traverse_sensitivity(dialog, s);
  } else {
    mtEndEventLoop(dialog, kReachedIntermediate);
  }
}

int traverse_walk(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* s = static_cast<UI_NCM_transfer_s*>(client);
  if (!cb || !cb->dialog || !s || !s->node) return 0;
  // Both arrows carry the state as client data, so the direction is told from the item index,
  // which differs between the two dialogs.
  const bool next = cb->index == (s->intermediate ? static_cast<int>(kMidNext) : static_cast<int>(kEndNext));
  RING_node_s* end = end_traverse_of(s->transfer);
  RING_node_s* departure = NCM_ask_departure(s->transfer);
  if (next) {
    // Walking wraps between the moves and skips departure and approach. With 3 moves, Next from 3
    // goes to the node after the departure as position 1, and Previous from 1 goes to the end
    // traverse as position 3.
    if (s->position >= s->count) {
      s->node = departure ? departure->next : nullptr;
      s->position = 1;
    } else {
      s->node = s->node->next;
      s->position += 1;
    }
  } else {
    if (s->position <= 1) {
      s->node = end;
      s->position = s->count;
    } else {
      s->node = s->node->previous;
      s->position -= 1;
    }
  }
  // Edits of the move left that were not accepted are dropped.
  ui_ncm_read_traverse(s->node, s);
  traverse_after_move(cb->dialog, s);
  return 0;
}

// Insert and Delete change the ring at once; neither Reject nor Cancel takes that back. The
// position stays the same in both cases while the node and the count change.
int traverse_sequence(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* s = static_cast<UI_NCM_transfer_s*>(client);
  if (!cb || !cb->dialog || !s || !call || !s->node) return 0;
  s->sequence = call->int_value;
  if (call->int_value == 0) {
    // The new move takes the current position and the old one moves up. Inserting at the end
    // traverse of a transfer with 1 move gives position 1 of 2, so the intermediate dialog takes
    // over.
    RING_node_s* made = NCM_insert_traverse(s->transfer, s->node);
    if (!made) return 0;
    s->count += 1;
    s->node = made;
  } else {
    if (!s->intermediate) return 0;
    // Read before the removal, because the node is gone afterwards. Deleting move 2 of 3 makes the
    // end traverse current as 2 of 2, which switches to the end dialog.
    RING_node_s* next = s->node->next;
    // If the removal is refused, state and ring stay in step because nothing has been changed yet.
    if (NCM_remove_traverse(s->transfer, s->node) != 1) return 0;
    s->node = next;
    s->count -= 1;
  }
  ui_ncm_read_traverse(s->node, s);
  traverse_after_move(cb->dialog, s);
  return 0;
}

// The clearance test of Accept and of the intermediate OK: true when the
// move may be written.
bool traverse_clearance_ok(UI_NCM_transfer_s* s) {
  if (s->method != 1) return true;
  // With no geometry chosen, the first in the master's list is taken and put into the state, so a
  // passed test can also have filled in the handle to be written.
  if (!s->clgeom) {
    const RING_header_s* list = s->master ? s->master->master_data.clearance : nullptr;
    if (list && list->first) s->clgeom = CLGEOM_ask_list_item(list->first);
  }
  const CLGEOM_data_s* d = CLGEOM_ask_data(s->clgeom);
  // A geometry of kind 0 has not been defined yet and counts as missing.
  if (s->clgeom && d && d->kind != 0) return true;
  mtErrorDialog(platform::translate("Error in Transfer "),
                {platform::translate("Clearance Geometry is required when From/To Clearance is chosen")});
  return false;
}

// Accept (0) reads the dialog, tests the clearance and writes the move; if the test fails, the
// node is left unwritten. Reject loads the node's values again and shows them. The dialog stays
// open either way.
int traverse_accept(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* s = static_cast<UI_NCM_transfer_s*>(client);
  if (!cb || !cb->dialog || !s || !call) return 0;
  s->accept = call->int_value;
  if (call->int_value == 0) {
    MT_update_dialog_data(cb->dialog);
    if (traverse_clearance_ok(s)) ui_ncm_write_traverse(s->node, s);
  } else {
    ui_ncm_read_traverse(s->node, s);
    mtUpdateItemValues(cb->dialog);
  }
  traverse_sensitivity(cb->dialog, s);
  return 0;
}

int traverse_button(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (!cb || !cb->dialog) return 0;
  // Typed values go into the state before the loop ends, since the next showing is built from the
  // state.
  MT_update_dialog_data(cb->dialog);
  mtEndEventLoop(cb->dialog, cb->index);
  return 0;
}

// No test is needed here: the end dialog offers no method or clearance choice. The write follows
// in ui_ncm_edit_end_traverse once the loop is over.
int end_ok(DLG_cb_data_s*, void*, MT_call_data_s*) { return 1; }

// Runs the clearance test on the current dialog values, so that a move with the clearance method
// but no geometry does not pass OK. The write itself is done by the dialog loop.
int mid_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* s = static_cast<UI_NCM_transfer_s*>(client);
  if (!cb || !cb->dialog || !s) return 1;
  MT_update_dialog_data(cb->dialog);
  return traverse_clearance_ok(s) ? 1 : 0;
}

MT_item_s& at(std::vector<MT_item_s>& items, int index) { return items[static_cast<std::size_t>(index)]; }

// Fills the feed, post-command, collision, tool-control and sequence items
// that both dialogs have, at the dialog's indexes.
struct SharedIndexes {
  // Filled by position in end_items and mid_items, so the order of these fields and of the two
  // index lists has to change together.
  int feed_label, feed, feed_value, feed_unit, post, collision, step_kind, step, tc_label, tc, difference, insert,
      accept, previous, next, ok, shown;
};

// Binds the items to the fields of the state, which must stay alive while the dialog is open. The
// OK test is passed in because it differs between the two dialogs.
void fill_shared(std::vector<MT_item_s>& items, const SharedIndexes& k, UI_NCM_transfer_s* s, MT_callback_fn ok) {
  MT_initialize_item(&at(items, k.feed_label), MT_KIND_LABEL, "Feed Rate");
  MT_initialize_item(&at(items, k.feed), MT_KIND_RADIO, "");
  at(items, k.feed).options = {"Default", "Specify"};
  at(items, k.feed).int_value = &s->feed;
  MT_add_callback(&at(items, k.feed), MT_REASON_VALUE_CHANGED, traverse_value_changed, s);
  MT_initialize_item(&at(items, k.feed_value), MT_KIND_REAL, "");
  at(items, k.feed_value).real_value = &s->feed_value;
  MT_initialize_item(&at(items, k.feed_unit), MT_KIND_OPTION_MENU, "");
  at(items, k.feed_unit).options = feed_unit_labels();
  at(items, k.feed_unit).int_value = &s->feed_unit;
  MT_add_callback(&at(items, k.feed_unit), MT_REASON_VALUE_CHANGED, traverse_value_changed, s);
  MT_initialize_item(&at(items, k.post), MT_KIND_BUTTON, "Post Commands at Start");
  MT_add_callback(&at(items, k.post), MT_REASON_ACTIVATED, traverse_button, s);
  MT_initialize_item(&at(items, k.collision), MT_KIND_OPTION_MENU, "Collision Check");
  at(items, k.collision).options = {"##169Off", "Warning", "Avoid"};
  at(items, k.collision).int_value = &s->collision;
  MT_add_callback(&at(items, k.collision), MT_REASON_VALUE_CHANGED, traverse_collision_changed, s);
  MT_initialize_item(&at(items, k.step_kind), MT_KIND_OPTION_MENU, "Collision Step");
  at(items, k.step_kind).options = {"##807None", "Tool Radius", "Manual"};
  at(items, k.step_kind).int_value = &s->step_kind;
  // Shares the callback of the collision menu, which puts None back to Tool Radius while checking
  // is on.
  MT_add_callback(&at(items, k.step_kind), MT_REASON_VALUE_CHANGED, traverse_collision_changed, s);
  MT_initialize_item(&at(items, k.step), MT_KIND_REAL, "");
  at(items, k.step).real_value = &s->step;
  MT_initialize_item(&at(items, k.tc_label), MT_KIND_LABEL, "Tool Axis Control");
  MT_initialize_item(&at(items, k.tc), MT_KIND_RADIO, "");
  at(items, k.tc).options = {"##168Off", "##144On"};
  at(items, k.tc).int_value = &s->tool_control;
  MT_add_callback(&at(items, k.tc), MT_REASON_VALUE_CHANGED, traverse_value_changed, s);
  MT_initialize_item(&at(items, k.difference), MT_KIND_REAL, "Max Tool Axis diff");
  at(items, k.difference).real_value = &s->max_taxis_diff;
  // The label has no index of its own in SharedIndexes: the place before Insert/Delete must stay
  // free in both enums, 16 in the end dialog and 24 in the intermediate one.
  MT_initialize_item(&at(items, k.insert - 1), MT_KIND_LABEL, "Sequence Control");
  MT_initialize_item(&at(items, k.insert), MT_KIND_BUTTON_BOX, "");
  at(items, k.insert).options = {"##33Insert", "Delete"};
  MT_add_callback(&at(items, k.insert), MT_REASON_ACTIVATED, traverse_sequence, s);
  MT_initialize_item(&at(items, k.accept), MT_KIND_BUTTON_BOX, "");
  at(items, k.accept).options = {"Accept", "Reject"};
  MT_add_callback(&at(items, k.accept), MT_REASON_ACTIVATED, traverse_accept, s);
  UI_CAM_arrow_button(&at(items, k.previous), "##29Previous", UI_CAM_kLeftArrow, traverse_walk, s);
  UI_CAM_arrow_button(&at(items, k.next), "##33Next", UI_CAM_kRightArrow, traverse_walk, s);
  MT_initialize_item(&at(items, k.ok), MT_KIND_OK_HOOK, "");
  at(items, k.ok).dialog_fn = ok;
  at(items, k.ok).dialog_client = s;
  MT_initialize_item(&at(items, k.shown), MT_KIND_SHOW_HOOK, "");
  at(items, k.shown).dialog_fn = traverse_shown;
  at(items, k.shown).dialog_client = s;
}

std::vector<MT_item_s> end_items(UI_NCM_transfer_s* s) {
  std::vector<MT_item_s> items(kEndItemCount);
  // Starting with separators everywhere gives the unnamed positions a valid item; the named ones
  // are then overwritten.
  for (auto& item : items) MT_initialize_item(&item, MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[kEndMovement], MT_KIND_OPTION_MENU, "Movement");
  items[kEndMovement].options = {"Standard", "##14Smooth"};
  items[kEndMovement].int_value = &s->movement;
  MT_add_callback(&items[kEndMovement], MT_REASON_VALUE_CHANGED, traverse_movement_changed, s);
  MT_initialize_item(&items[kEndAttributes], MT_KIND_LABEL, "Attributes");
  fill_shared(items,
              {kEndFeedLabel, kEndFeed, kEndFeedValue, kEndFeedUnit, kEndPost, kEndCollision, kEndStepKind, kEndStep,
               kEndToolControlLabel, kEndToolControl, kEndDifference, kEndInsertDelete, kEndAcceptReject,
               kEndPrevious, kEndNext, kEndOk, kEndShown},
              s, end_ok);
  return items;
}

std::vector<MT_item_s> mid_items(UI_NCM_transfer_s* s) {
  std::vector<MT_item_s> items(kMidItemCount);
  for (auto& item : items) MT_initialize_item(&item, MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[kMidMethodLabel], MT_KIND_LABEL, "Method");
  MT_initialize_item(&items[kMidMethod], MT_KIND_OPTION_MENU, "");
  items[kMidMethod].options = {"##808None", "To Clearance Geometry", "Manual"};
  items[kMidMethod].int_value = &s->method;
  MT_add_callback(&items[kMidMethod], MT_REASON_VALUE_CHANGED, traverse_method_changed, s);
  MT_initialize_item(&items[kMidClearance], MT_KIND_BUTTON, "Clearance Geometry");
  MT_add_callback(&items[kMidClearance], MT_REASON_ACTIVATED, traverse_button, s);
  MT_initialize_item(&items[kMidDirectionLabel], MT_KIND_LABEL, "Direction");
  MT_initialize_item(&items[kMidDirection], MT_KIND_OPTION_MENU, "");
  // The order is relied on elsewhere: 1 is allowed with the clearance method only, and 2 opens the
  // vector menu through traverse_vector_choice.
  items[kMidDirection].options = {"Last Tool Axis", "Normal to Clearance", "Vector"};
  items[kMidDirection].int_value = &s->direction;
  MT_add_callback(&items[kMidDirection], MT_REASON_VALUE_CHANGED, traverse_vector_choice, s);
  MT_initialize_item(&items[kMidDistance], MT_KIND_REAL, "Distance");
  items[kMidDistance].real_value = &s->distance;
  MT_initialize_item(&items[kMidAttributes], MT_KIND_LABEL, "Attributes");
  MT_initialize_item(&items[kMidTaxisLabel], MT_KIND_LABEL, "Tool Axis");
  MT_initialize_item(&items[kMidTaxis], MT_KIND_RADIO, "");
  items[kMidTaxis].options = {"Same", "Vector"};
  items[kMidTaxis].int_value = &s->taxis;
  MT_add_callback(&items[kMidTaxis], MT_REASON_VALUE_CHANGED, traverse_vector_choice, s);
  fill_shared(items,
              {kMidFeedLabel, kMidFeed, kMidFeedValue, kMidFeedUnit, kMidPost, kMidCollision, kMidStepKind, kMidStep,
               kMidToolControlLabel, kMidToolControl, kMidDifference, kMidInsertDelete, kMidAcceptReject,
               kMidPrevious, kMidNext, kMidOk, kMidShown},
              s, mid_ok);
  return items;
}

// The post commands of the move shown: the set the event editor leaves is stored on it.
void traverse_post_commands(UI_NCM_transfer_s* s) {
  const NCM_move_data_s* d = NCM_ask_move_data(s->node);
  if (!d) return;
  // Edits a local copy that starts with the move's present set. The result goes straight to the
  // node and is not part of the state, so Reject does not bring the old commands back.
  unsigned set = d->ude_set;
  UI_edit_udes(1, 3, &set);
  NCM_set_move_ude_set(s->node, set);
}

// The vector menu on a vector of the state; false when it was cancelled.
bool traverse_vector(UI_NCM_transfer_s* s, double vector[3], int* index) {
  const int options = 4;
  const int selected = 0;
  const int method = 0;
  int response = 0;
  b600(platform::translate("Specify Vector").c_str(), &options, &selected, &method, vector, &response);
  if (response == 2) return false;
  // Response 1 leaves without a vector, so the menu returns to the choice saved before Vector was
  // picked. The function still reports true and the dialog goes on.
  if (response == 1) *index = s->previous;
  return true;
}

}  // namespace

// Translates a stored move into menu positions and display values; ui_ncm_write_traverse does the
// reverse. What was in the state for another move is replaced, but transfer, master, position and
// count are left alone.
void ui_ncm_read_traverse(RING_node_s* node, UI_NCM_transfer_s* state) {
  if (!state) return;
  UI_NCM_transfer_s& s = *state;
  s.sequence = -1;
  s.accept = -1;
  s.previous = 0;
  const NCM_move_data_s* d = NCM_ask_move_data(node);
  // A node without move data shows method None, zero values and tool control off with the full 180
  // degrees.
  if (!d) {
    s.method = s.movement = s.direction = s.taxis = s.feed = s.feed_unit = s.collision = s.step_kind = 0;
    s.tool_control = 0;
    s.clgeom = nullptr;
    s.clgeom_not_point = 0;
    s.distance = s.feed_value = s.step = 0.0;
    s.max_taxis_diff = ui_ncm::kNoToolControl;
    for (int k = 0; k < 3; ++k) s.vector[k] = s.taxis_vector[k] = 0.0;
    return;
  }
  s.method = d->kind == NCM_MOVE_CLGEOM ? 1 : d->kind == NCM_MOVE_MANUAL ? 2 : 0;
  const bool listed = s.master && s.master->master_data.clearance && s.master->master_data.clearance->count > 0;
  // The move's geometry is used only while the master has clearance geometries; with an empty list
  // the handle is dropped.
  s.clgeom = listed ? d->clgeom : nullptr;
  const CLGEOM_data_s* g = CLGEOM_ask_data(s.clgeom);
  // 0 for no geometry, 1 for one with a normal and 2 for a point. The value 1 is what permits a
  // direction in the dialog.
  s.clgeom_not_point = !g ? 0 : g->kind == ZQS::Cam::CLRGEOM_KIND_POINT ? 2 : 1;
  s.direction = d->direction == NCM_DIRECTION_VECTOR ? 2 : d->direction == NCM_DIRECTION_NORMAL ? 1 : 0;
  s.movement = d->end_movement != 0 ? 1 : 0;
  for (int k = 0; k < 3; ++k) {
    s.vector[k] = d->vector[k];
    s.taxis_vector[k] = d->taxis_vector[k];
  }
  s.distance = d->distance;
  s.taxis = d->taxis_kind == NCM_TAXIS_VECTOR ? 1 : 0;
  s.feed = d->feed_kind == NCM_FEED_SPECIFIED ? 1 : 0;
  s.feed_value = d->feed;
  // The inverse of kUnits in the writer: stored 0 becomes menu position 2, stored 2 becomes 1 and
  // anything else 0. Changing one table means changing the other.
  s.feed_unit = d->feed_unit == 0 ? 2 : d->feed_unit == 2 ? 1 : 0;
  s.collision = d->collision == 0 ? 0 : d->collision == NCMOVE_GOUGE_AVOID ? 2 : 1;
  // One number holds both step kind and value: 0 is None, a negative number is Tool Radius and a
  // positive one is the manual step, so 2.5 reads as Manual with 2.5.
  if (d->step == 0.0) {
    s.step_kind = 0;
    s.step = 0.0;
  } else if (d->step < 0.0) {
    s.step_kind = 1;
    s.step = 0.0;
  } else {
    s.step_kind = 2;
    s.step = d->step;
  }
  // Zero is the stored sign for tool control off. Other values are in radians and shown in
  // degrees, so half of pi appears as 90.
  s.tool_control = d->max_taxis_diff != 0.0 ? 1 : 0;
  s.max_taxis_diff = s.tool_control ? ui_ncm::degrees(d->max_taxis_diff) : ui_ncm::kNoToolControl;
}

// Translates the state back and stores it with the setter that fits the method. Nothing is written
// without a state or when the node has no move data.
void ui_ncm_write_traverse(RING_node_s* node, UI_NCM_transfer_s* state) {
  const NCM_move_data_s* d = NCM_ask_move_data(node);
  if (!state || !d) return;
  const UI_NCM_transfer_s& s = *state;
  static constexpr int kDirections[3] = {NCM_DIRECTION_PREVIOUS_TAXIS, NCM_DIRECTION_NORMAL, NCM_DIRECTION_VECTOR};
  static constexpr int kUnits[3] = {1, 2, 0};
  static constexpr int kCollisions[3] = {NCMOVE_GOUGE_OFF, NCMOVE_GOUGE_WARNING, NCMOVE_GOUGE_AVOID};
  // An index outside 0 to 2 takes the first entry instead of reading beyond the table.
  const auto pick = [](const int* table, int index) { return table[index >= 0 && index < 3 ? index : 0]; };
  const int direction = pick(kDirections, s.direction);
  const int taxis = s.taxis == 1 ? NCM_TAXIS_VECTOR : NCM_TAXIS_SAME;
  const int feed = s.feed == 1 ? NCM_FEED_SPECIFIED : NCM_FEED_DEFAULT;
  const int unit = pick(kUnits, s.feed_unit);
  const int collision = pick(kCollisions, s.collision);
  // The sign alone marks Tool Radius, so -1.0 is not a length; the reader accepts any negative
  // number for it.
  const double step = s.step_kind == 0 ? 0.0 : s.step_kind == 1 ? -1.0 : s.step;
  const double difference = s.tool_control ? ui_ncm::radians(s.max_taxis_diff) : 0.0;
  switch (s.method) {
    case 1:
      NCM_set_trnsfr_move_clgeom(node, s.clgeom, s.movement, direction, s.vector, taxis, s.taxis_vector, feed,
                                 s.feed_value, unit, collision, step, difference);
      break;
    case 2:
      NCM_set_trnsfr_move_manual(node, s.movement, direction, s.vector, s.distance, taxis, s.taxis_vector, feed,
                                 s.feed_value, unit, collision, step, difference);
      break;
    default:
      // Method None has two meanings. An end traverse still moves, so its feed, collision and tool
      // axis settings are kept; an intermediate traverse becomes an empty move and those settings
      // are not passed on.
      if (d->move_type == NCM_kEndTraverseMoveType)
        NCM_set_end_traverse_move(node, s.movement, taxis, s.taxis_vector, feed, s.feed_value, unit, collision, step,
                                  difference);
      else
        NCM_set_trnsfr_move_none(node);
      break;
  }
}

// Shows the intermediate dialog until it is confirmed, left, or walked to the end traverse. The
// items are rebuilt from the state on every pass, so edits survive a trip into the clearance
// editor or the vector menu.
int ui_ncm_edit_intermediate_traverse(UI_NCM_case_t ncm_case, UI_NCM_transfer_s* state) {
  if (!state) return UI_CAM_kAnswerCancel;
  platform::PoolGuard pool("scit_dialog_pool", 4096);
  const std::string title = traverse_title(ncm_case, "Intermediate Traverse");
  int answer = 0;
  for (;;) {
    std::vector<MT_item_s> items = mid_items(state);
    answer = UI_CAM_answer_of_toolkit(mtDialogExtended("Specify Intermediate Move Parameters", title.c_str(),
                                                       static_cast<int>(items.size()), items.data(), nullptr));
    if (answer == kMidClearance) {
      // The editor works directly on the state's handle and flag. Back returns to this dialog,
      // while Cancel ends it too.
      const int edited = ui_ncm_edit_clearance_geometry(&state->clgeom_not_point, &state->clgeom, state->master);
      if (edited == UI_CAM_kAnswerCancel) {
        answer = edited;
        break;
      }
    } else if (answer == kMidDirection) {
      if (!traverse_vector(state, state->vector, &state->direction)) {
        answer = UI_CAM_kAnswerCancel;
        break;
      }
    } else if (answer == kMidTaxis) {
      if (!traverse_vector(state, state->taxis_vector, &state->taxis)) {
        answer = UI_CAM_kAnswerCancel;
        break;
      }
    } else if (answer == kMidPost) {
      traverse_post_commands(state);
    } else if (answer == kReachedEnd) {
      // Hands control back to the end dialog, which treats 25 as no reason to stop and shows the
      // end traverse next.
      if (state->position == state->count) break;
    } else if (answer == MT_ANSWER_OK) {
      ui_ncm_write_traverse(state->node, state);
      break;
    } else if (answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) {
      break;
    }
  }
  return answer;
}

// Owns the switching between the two dialogs: when the walk leaves the end traverse it runs the
// intermediate dialog, and when that comes back with 25 it shows its own again. OK, Back or Cancel
// in either dialog ends both.
int ui_ncm_edit_end_traverse(const int* axis_mode, UI_NCM_case_t ncm_case, UI_NCM_transfer_s* state) {
  if (!state) return UI_CAM_kAnswerCancel;
  state->axis_mode = axis_mode ? *axis_mode : 0;
  platform::PoolGuard pool("scet_dialog_pool", 4096);
  const std::string title = traverse_title(ncm_case, "End Traverse");
  std::optional<platform::HelpContextGuard> help(std::in_place, "CAM_NONCUTTING_ENDTRAV");
  int answer = 0;
  while (answer != UI_CAM_kAnswerCancel && answer != UI_CAM_kAnswerBack && answer != MT_ANSWER_OK) {
    std::vector<MT_item_s> items = end_items(state);
    answer = UI_CAM_answer_of_toolkit(mtDialogExtended("Specify End Traverse Move", title.c_str(),
                                                       static_cast<int>(items.size()), items.data(), nullptr));
    if (answer == kEndPost) {
      traverse_post_commands(state);
    } else if (answer == kReachedIntermediate && state->position != state->count) {
      // Callbacks choose item indexes and sensitivities by this flag, so it has to be set while
      // the intermediate dialog runs and cleared before the end dialog returns.
      state->intermediate = 1;
      // The end dialog's help context is given up before the intermediate one is set and taken
      // again afterwards, so the two guards do not overlap.
      help.reset();
      {
        platform::HelpContextGuard intermediate("CAM_NONCUTTING_INTERTRAV");
        answer = ui_ncm_edit_intermediate_traverse(ncm_case, state);
      }
      help.emplace("CAM_NONCUTTING_ENDTRAV");
      state->intermediate = 0;
    }
  }
  help.reset();
  // An OK from the intermediate dialog arrives here as well, with the node and state that dialog
  // has just written. Back and Cancel skip this write.
  if (answer == MT_ANSWER_OK) ui_ncm_write_traverse(state->node, state);
  return answer;
}

// Prepares the state and opens the editor on the end traverse, the last move of the transfer. A
// null transfer answers Back, and the answer is also stored in result when that is given.
int ui_ncm_edit_transfer(HAND_s* transfer, const int* axis_mode, UI_NCM_case_t ncm_case, int* result,
                         HAND_s* master) {
  if (!transfer) {
    if (result) *result = UI_CAM_kAnswerBack;
    return UI_CAM_kAnswerBack;
  }
  UI_NCM_transfer_s state;
  state.transfer = transfer;
  state.master = master;
  state.ncm_case = ncm_case;
  if (transfer->status != HAND_STATUS_OWN) {
    // Editing a linked transfer breaks the link at once: the transfer takes
    // a copy of the moves it used.
    state.linked_to = transfer->link;
    // The old link was saved first, because the copy below needs it as its source once the
    // transfer is its own master. A failure of either step is noted and editing goes on.
    if (NCM_set_trnsfr_master(transfer) != 1) ERROR_note(__FILE__, __LINE__, "Fail to setup transfer");
    if (NCM_set_trnsfr_copy(state.linked_to, transfer) != 1) ERROR_note(__FILE__, __LINE__, "Fail to copy transfer");
  }
  const RING_header_s* moves = HAND_ask_data_master(transfer)->transfer.moves;
  // Departure and approach are not counted: a ring of 5 nodes gives 3 traverses, and the editor
  // starts at 3 of 3.
  state.count = RING_count(moves) - 2;
  state.position = state.count;
  state.node = end_traverse_of(transfer);
  state.axis_mode = axis_mode ? *axis_mode : 0;
  state.intermediate = 0;
  mtClearStatusArea();
  // Needs transfer's master in the state already, since the reader looks at the master's clearance
  // list to decide whether to keep the geometry.
  ui_ncm_read_traverse(state.node, &state);
  const int answer = ui_ncm_edit_end_traverse(axis_mode, ncm_case, &state);
  if (result) *result = answer;
  return answer;
}
