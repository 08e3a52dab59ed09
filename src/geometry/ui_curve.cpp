// Drive curves and points of the curve/point drive method: selecting them
// (single picks, names, chains, points), editing each item's drive data, and
// the check of Local Lift at End over the drive points.
#include "geometry/ui_curve.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/ui_cam_items.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/drive_method.hpp"
#include "host/geom/display.hpp"
#include "host/geom/evaluate.hpp"
#include "host/geom/math.hpp"
#include "host/geom/update.hpp"
#include "host/legacy/boundary_module.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/pickers.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "host/toolkit/selection_record.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"
#include "platform/vector.hpp"

namespace {

using host::geom::Vec3;

// The marker a drive point shows.
constexpr int kPointMarker = 2;
// Two drive points closer than this (squared) are the same place.
constexpr double kSamePlace2 = 1e-14;
// The arrow of a curve's direction: this part of the curve's length.
constexpr double kArrowShare = 0.25;

// The answer of the selection dialog's "Geometry Type" when it asks for chains or points.
constexpr int kGeometryTypeIndex = 5;
// Slot of the "Curve Name" entry in run_select_dialog's item array; curve_name_changed puts the
// focus back there. If the items are reordered, this and kGeometryTypeIndex have to move with
// them.
constexpr int kCurveNameIndex = 6;

// Edit dialog entries that end its event loop.
enum EditEntry : int {
  // The values are slots in run_edit_dialog's item array as well as its answers, because
  // end_with_entry ends the loop with the index of the entry pressed. They share one switch with
  // UI_CURVE_ANSWER_OK in UI_CURVE_edit_curve, so they must stay distinct from it.
  kEditActionMode = 5,
  kEditChangeDirection = 6,
  kEditRemove = 7,
  kEditReselectAll = 8,
  kEditPrevious = 10,
  kEditNext = 11,
};
// The values are the positions of "Append" and "Edit" in the option menu that run_edit_dialog
// binds to action_mode.
enum ActionMode : int { kActionAppend = 0, kActionEdit = 1 };

std::string count_text(int count) { return std::to_string(count); }

// ---- items and their drive data -----------------------------------------------------------------

RING_header_s* list_of(const UI_CURVE_data_s* record) { return DPMCV_ask_curve_list(record->method); }

// Null when the item carries no drive data, which is a normal state: the readers below then fall
// back to direction 0 and no lift, and writers go through ensure_drive_data.
CUTAPP_data_s* drive_data(const RING_node_s* node) {
  return static_cast<CUTAPP_data_s*>(RING_ask_node_app_data(node, CUTAPP_APP_KIND));
}

// An item without a geometry record counts as a plain curve.
int curve_kind_of(const RING_node_s* node) {
  const CAMGEOM_item_s* item = CAMGEOM_ask_item(node);
  return item ? item->kind : UI_CURVE_ITEM_CURVE;
}

bool is_curve_item(const RING_node_s* node) {
  const int kind = curve_kind_of(node);
  return kind == UI_CURVE_ITEM_CURVE || kind == UI_CURVE_ITEM_CORE_CURVE;
}
bool is_point_item(const RING_node_s* node) { return node && curve_kind_of(node) == UI_CURVE_ITEM_POINT; }
bool local_lift_of(const RING_node_s* node) {
  const CUTAPP_data_s* data = drive_data(node);
  return data && data->local_lift;
}
// 0 means the curve is driven from its start, 1 from its end. An item with no drive data runs from
// its start.
int direction_of(const RING_node_s* node) {
  const CUTAPP_data_s* data = drive_data(node);
  return data ? data->direction : 0;
}

// Creates drive data only where there is none, so values already held survive. The result is null
// when the pool yields nothing, and callers test for that.
CUTAPP_data_s* ensure_drive_data(RING_node_s* node, CMEM_pool_s* pool) {
  CUTAPP_data_s* data = drive_data(node);
  if (!data && (data = CUTAPP_create_data_pool(pool))) RING_put_node_app_data(node, CUTAPP_APP_KIND, data);
  return data;
}

Vec3 point_of(tag_t point) {
  double xyz[3] = {0, 0, 0};
  ES_ask_coordinates_of_point(point, xyz);
  return Vec3::from(xyz);
}

// Declared ahead because show_item takes the old graphics away before it draws.
void erase_item(const RING_node_s* node);

// Shows an item as the dialogs do: a curve with its direction arrow, a point
// with a marker (once: what it showed before is taken away first).
void show_item(const RING_node_s* node) {
  erase_item(node);
  const tag_t tag = CAMGEOM_ask_item_tag(node);
  if (is_curve_item(node)) {
    UI_CURVE_show_direction(tag, direction_of(node));
  } else {
    double xyz[3];
    point_of(tag).to(xyz);
    DISP_highlight(tag);
    DSS_TEMP_display_markers(kPointMarker, 1, xyz);
  }
}

// Nothing remembers what was drawn: the arrow or marker is worked out again from the item's tag
// and stored direction. An item must therefore be erased before its direction changes and before
// its node is deleted.
void erase_item(const RING_node_s* node) {
  const tag_t tag = CAMGEOM_ask_item_tag(node);
  if (is_curve_item(node)) {
    UI_CURVE_erase_direction(tag, direction_of(node));
  } else {
    double xyz[3];
    point_of(tag).to(xyz);
    DSS_TEMP_erase_markers_at(kPointMarker, xyz);
    DISP_unhighlight(tag);
  }
}

void erase_items(const RING_header_s* list) {
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next) erase_item(n);
}

// A new item at the end of the drive list with the record's drive data:
// custom feed, carried flag and the direction and Local Lift at End given.
RING_node_s* append_item(UI_CURVE_data_s* record, tag_t tag, int kind, int direction, bool local_lift) {
  RING_header_s* list = list_of(record);
  RING_node_s* node = CAMGEOM_create_item(list, tag);
  if (!node) return nullptr;
  CAMGEOM_init_item(node, 0, 1, 0);
  CAMGEOM_ask_item(node)->kind = kind;
  // This may create no drive data at all when the record holds only default values, so the
  // direction and lift below go through ensure_drive_data. They are written afterwards because the
  // lift passed in can differ from the record's, as it does for the curves of a chain.
  UI_CURVE_store_item_data(node, *record, DPM_ask_pool(record->method));
  if (CUTAPP_data_s* data = ensure_drive_data(node, DPM_ask_pool(record->method))) {
    data->direction = direction;
    data->local_lift = local_lift ? 1 : 0;
  }
  return node;
}

void delete_item(UI_CURVE_data_s* record, RING_node_s* node) {
  // The erase reads the tag and direction from the node, so it has to come before the deletion.
  erase_item(node);
  CAMGEOM_delete_item(list_of(record), node);
}

void show_selection_status(const UI_CURVE_data_s* record) {
  const int count = RING_count(list_of(record));
  // Zero takes the singular text too: an empty list reads "0 object selected".
  mtStatusAreaImmediate(
      platform::translate_fill(count <= 1 ? "%d object selected" : "%d objects selected", {count_text(count)}));
}

std::vector<std::string> lines_of(const char* text) {
  std::vector<std::string> lines;
  // The text is translated as a whole and split afterwards, so the lookup key includes its line
  // breaks. Two breaks in a row give an empty line: "a\n\nb" becomes "a", "" and "b".
  std::string translated = platform::translate(text);
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = translated.find('\n', from);
    lines.push_back(translated.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) return lines;
    from = end + 1;
  }
}

void warn(const char* text) { mtWarningDialog(platform::translate("Warning"), lines_of(text)); }
// An OK/Cancel warning: true for OK.
bool ask_ok(const char* text) {
  return MT_message_dialog(host::MessageKind::Warning, platform::translate("Warning"), lines_of(text),
                           {platform::translate("OK"), platform::translate("Cancel")}) == MT_ANSWER_OK;
}

// The feed units the dialogs offer, by the legacy unit flag (2 inches).
std::vector<std::string> feed_units(bool selection_dialog) {
  // feed_unit holds the position chosen in these lists, so every variant keeps the same order.
  // Position 1 is "Ipm" with inch units and "Mmpm" otherwise, in both dialogs.
  const bool inch = acom().units == 2;
  if (selection_dialog) return {inch ? "##744None" : "##745None", inch ? "Ipm" : "Mmpm", inch ? "Ipr" : "Mmpr"};
  return {inch ? "##742None" : "##743None", inch ? "Ipm" : "Mmpm", inch ? "Ipr" : "Mmpr"};
}

// ---- the selection dialog ---------------------------------------------------------------------

struct SelectDialog {
  UI_CURVE_data_s* record = nullptr;
  ZQUI_selection_s selection;
  // Set by select_shown once the dialog is up and cleared when it ends. While it is null,
  // pick_callback does nothing.
  MT_dialog_s* dialog = nullptr;
  // Buffer bound to the "Curve Name" entry, so it has to live as long as the dialog.
  std::string name;
};

// The record takes what the dialog shows in its feed and lift entries now.
void read_feed_entries(MT_dialog_s* dialog, UI_CURVE_data_s* record) {
  // The indexes 0 to 3 are the slots that add_feed_entries fills, and the two must be changed
  // together.
  record->custom_feed_on = mtAskItemInt(dialog, 0);
  record->feed = mtAskItemReal(dialog, 1);
  record->feed_unit = mtAskItemInt(dialog, 2);
  record->local_lift = mtAskItemInt(dialog, 3);
}

// Adds a picked or named curve unless it is the last item already.
void add_curve(SelectDialog* d, tag_t curve, int direction) {
  // The membership test also guards the second half of the condition below: list->last is read
  // only once the curve is known to be in the list, which means the list is not empty.
  const RING_header_s* list = list_of(d->record);
  // Only a repeat of the last item is refused; the object may come again later in the list.
  if (CAMGEOM_is_eid_in_list(list, curve, nullptr) && CAMGEOM_ask_item_tag(list->last) == curve) return;
  RING_node_s* node = append_item(d->record, curve, UI_CURVE_ITEM_CURVE, direction, d->record->local_lift != 0);
  if (!node) return;
  show_item(node);
  show_selection_status(d->record);
}

int pick_callback(ZQUI_selection_s* selection, void* client) {
  auto* d = static_cast<SelectDialog*>(client);
  if (!d->dialog) return 0;
  // Read before the curve is added, because append_item copies the feed and lift from the record
  // into the new item. Without this, a value just typed could miss the curve picked right after
  // it.
  read_feed_entries(d->dialog, d->record);
  const bool has_objects = !selection->objects.empty();
  MT_set_navigation_sensitivity(d->dialog, MT_NAV_OK, has_objects);
  MT_set_navigation_sensitivity(d->dialog, MT_NAV_APPLY, has_objects);
  if (selection->state != 1 || selection->pick.empty()) return 0;
  const tag_t curve = selection->pick.back().tag;
  if (!curve) return 0;
  // The end of the curve nearer to the pick becomes the start of the drive motion.
  add_curve(d, curve, UI_CURVE_direction_by_pick(curve, selection->pick_position));
  return 0;
}

// The object a typed name names: the first of that name that is no boundary
// of the boundary module and that the selection takes (a curve or an edge:
// a face or a note of that name would make no drive curve).
tag_t object_named(ZQUI_selection_s* selection, const std::string& name) {
  tag_t tag = NULL_TAG;
  for (;;) {
    // The tag is handed back in on every turn, so the search goes on from the object just
    // rejected, and a null tag ends it.
    at111a(name.c_str(), &tag);
    if (!tag) return NULL_TAG;
    int status = 0;
    b236(&tag, &status);
    if (status != 0 && SEL_filter_takes(selection, tag)) return tag;
  }
}

int curve_name_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<SelectDialog*>(client);
  std::string name = mtAskItemText(cb->dialog, cb->index);
  if (name.empty()) return 0;
  // The limit is compared with size(), which counts bytes, so a name with accented letters reaches
  // it with fewer characters. The shortened name is written back so that the entry shows what is
  // really searched for.
  if (name.size() > UI_CURVE_kMaxNameLength) {
    name = std::string(platform::utf8_prefix(name, UI_CURVE_kMaxNameLength));
    mtSetItemText(cb->dialog, cb->index, name.c_str());
  }
  const tag_t object = object_named(&d->selection, name);
  if (!object) {
    mtErrorDialog(platform::translate("Curve Name Error"), {platform::translate("Curve not found!")});
  } else {
    DISP_highlight(object);
    // A typed name has no pick position to choose an end by, so the curve runs from its start.
    add_curve(d, object, 0);
  }
  mtPromptArea(platform::translate("Select curve/ BACK to unselect/ OK to complete selection"));
  MT_set_navigation_sensitivity(cb->dialog, MT_NAV_OK, true);
  MT_set_navigation_sensitivity(cb->dialog, MT_NAV_BACK, true);
  mtSetItemFocus(cb->dialog, kCurveNameIndex);
  return 0;
}

// Back takes the last item away while there is one; with none it ends the dialog.
int remove_last(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* d = static_cast<SelectDialog*>(client);
  RING_header_s* list = list_of(d->record);
  // Returning 1 ends the dialog, while 0 keeps it open after an item was taken away.
  if (!list || !list->last) return 1;
  DSS_REFRSH_refresh_display();
  CAMGEOM_highlight_list(list, false);
  delete_item(d->record, list->last);
  // The refresh and the unhighlighting above affect the whole display and list, not just the item
  // removed, so the items that stay are drawn again.
  for (const RING_node_s* n = list->first; n; n = n->next) show_item(n);
  show_selection_status(d->record);
  return 0;
}

int feed_toggled(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  const bool on = mtAskItemInt(cb->dialog, cb->index) != 0;
  // The offsets rely on the value and the unit following their toggle directly. That holds in both
  // dialogs because add_feed_entries lays them out.
  mtChangeItemSensitivity(cb->dialog, cb->index + 1, on);
  mtChangeItemSensitivity(cb->dialog, cb->index + 2, on);
  return 0;
}

int geometry_type_changed(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  // Chains and points need dialogs of their own, so this one ends with the entry's index as its
  // answer. UI_CURVE_select_curve then reads geometry_type, runs the matching selection and opens
  // this dialog again. Choosing curves changes nothing and the dialog stays.
  if (mtAskItemInt(cb->dialog, cb->index) != UI_CURVE_TYPE_CURVE) mtEndEventLoop(cb->dialog, kGeometryTypeIndex);
  return 0;
}

int select_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  static_cast<SelectDialog*>(client)->dialog = cb->dialog;
  return 0;
}

// The feed entries both dialogs start with: toggle, value, unit, Local Lift at End.
void add_feed_entries(MT_item_s* items, UI_CURVE_data_s* record, const char* toggle_label, bool selection_dialog) {
  // Fills slots 0 to 4, the last one without a control, so a caller's own items start at 5. The
  // items point into the record, which must outlive the dialog.
  MT_initialize_item(&items[0], MT_KIND_TOGGLE, toggle_label);
  items[0].int_value = &record->custom_feed_on;
  MT_add_callback(&items[0], MT_REASON_VALUE_CHANGED, feed_toggled, nullptr);
  MT_initialize_item(&items[1], MT_KIND_REAL, "");
  items[1].real_value = &record->feed;
  // Start state of the rule feed_toggled keeps later: value and unit can be edited only while the
  // toggle is on.
  items[1].sensitive = record->custom_feed_on != 0;
  MT_initialize_item(&items[2], MT_KIND_OPTION_MENU, "");
  items[2].options = feed_units(selection_dialog);
  items[2].int_value = &record->feed_unit;
  items[2].sensitive = record->custom_feed_on != 0;
  MT_initialize_item(&items[3], MT_KIND_TOGGLE, "Local Lift at End");
  items[3].int_value = &record->local_lift;
  MT_initialize_item(&items[4], MT_KIND_NONE, "");
}

int run_select_dialog(SelectDialog* d) {
  UI_CURVE_data_s* record = d->record;
  // The size must agree with the count given to mtDialogExtended below, and each slot from 0 to 10
  // has to be initialized.
  MT_item_s items[11];
  add_feed_entries(items, record, "Custom Cut Feed Rate", true);
  MT_initialize_item(&items[5], MT_KIND_OPTION_MENU, "Geometry Type");
  items[5].options = {"Curve/Edge", "Curve/Edge Chaining", "##294Point"};
  items[5].int_value = &record->geometry_type;
  MT_add_callback(&items[5], MT_REASON_VALUE_CHANGED, geometry_type_changed, d);
  MT_initialize_item(&items[6], MT_KIND_TEXT, "Curve Name");
  // The same SelectDialog is used again after a chain or point selection, so the name typed
  // earlier is dropped here.
  d->name.clear();
  items[6].text_value = &d->name;
  MT_add_callback(&items[6], MT_REASON_VALUE_CHANGED, curve_name_changed, d);
  MT_initialize_item(&items[7], MT_KIND_NONE, "");
  MT_initialize_item(&items[8], MT_KIND_SELECTION, "");
  SEL_bind_selection_item(&items[8], &d->selection);
  MT_initialize_item(&items[9], MT_KIND_BACK_HOOK, "");
  items[9].dialog_fn = remove_last;
  items[9].dialog_client = d;
  MT_initialize_item(&items[10], MT_KIND_SHOW_HOOK, "");
  items[10].dialog_fn = select_shown;
  items[10].dialog_client = d;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  attrs.flags = MT_DLG_FLAG_STANDARD;
  const int answer = mtDialogExtended(platform::translate("Select curves/points").c_str(),
                                      platform::translate("Curve/Point Selection").c_str(), 11, items, &attrs);
  // The dialog is gone by now; clearing the handle keeps pick_callback from reading entries that
  // no longer exist.
  d->dialog = nullptr;
  return answer;
}

// ---- chains -------------------------------------------------------------------------------------

// Takes the items of a chain off the list again.
void remove_items(UI_CURVE_data_s* record, std::vector<RING_node_s*>& nodes) {
  for (RING_node_s* node : nodes) delete_item(record, node);
  // The deletions leave the pointers dangling, so the vector is emptied with them. A second call
  // then does nothing.
  nodes.clear();
}

int UI_CURVE_select_chain(UI_CURVE_data_s* record) {
  ZQUI_selection_s selection;
  SEL_set_defaults(&selection, 4, 260, nullptr, nullptr, nullptr);
  SEL_clear_filter(&selection);
  SEL_enable_wires_and_edges(&selection);
  const double tolerance = EQ_ask_length_tolerance();
  // Only the nodes of the latest chain are kept here, so only that chain can be taken back. Chains
  // added on earlier turns stay in the list.
  std::vector<RING_node_s*> last_chain;
  int answer = 0;
  for (;;) {
    int count = 0;
    answer = SEL_select_chain_curves(&selection, platform::translate("Select a chain of curves").c_str(), tolerance,
                                     &count);
    // With nothing chained, the answer decides: 1 or 2 takes the latest chain off again and ends,
    // 3 ends and keeps everything, and any other value warns and asks once more.
    if (count == 0) {
      if (answer == 1 || answer == 2) {
        remove_items(record, last_chain);
        show_selection_status(record);
        break;
      }
      if (answer == 3) {
        show_selection_status(record);
        break;
      }
      warn("No curve chain was selected.");
      SEL_free_list(&selection, 1);
      continue;
    }
    std::vector<tag_t> chain = selection.chain;
    // A closed chain ends with its first curve again: that one is not added twice.
    const bool closed = chain.size() > 1 && chain.back() == chain.front();
    if (closed) chain.pop_back();
    std::vector<std::array<double, 6>> ends(chain.size());
    for (std::size_t i = 0; i < chain.size(); ++i) {
      int status = 0;
      em28(&chain[i], ends[i].data(), ends[i].data() + 3, &status);
    }
    // The directions are worked out over the whole chain before any item is made, because the
    // first curve's direction depends on where the second one joins it.
    const std::vector<int> directions = UI_CURVE_chain_directions(ends, tolerance);
    last_chain.clear();
    for (std::size_t i = 0; i < chain.size(); ++i) {
      // Only the last curve gets Local Lift at End, whatever the record says, so no lift is set
      // between joined curves. A chain of three is stored with lift off, off, on.
      const bool last = i + 1 == chain.size();
      RING_node_s* node = append_item(record, chain[i], UI_CURVE_ITEM_CURVE, directions[i], last);
      if (node) last_chain.push_back(node);
    }
    for (RING_node_s* node : last_chain) show_item(node);
    show_selection_status(record);
    SEL_free_list(&selection, 0);
    // Answers 1 to 3 end the loop after the chain was added; any other answer goes round for a
    // further chain.
    if (answer >= 1 && answer <= 3) break;
  }
  SEL_free_list(&selection, 0);
  // Puts the menu back on "Curve/Edge", so the selection dialog does not reopen with the chain
  // type still chosen.
  record->geometry_type = UI_CURVE_TYPE_CURVE;
  return answer;
}

// ---- points -------------------------------------------------------------------------------------

// The first item that names the point, or is a point item at the same place.
RING_node_s* matching_item(const RING_header_s* list, tag_t point) {
  const Vec3 at = point_of(point);
  for (RING_node_s* n = list ? list->first : nullptr; n; n = n->next) {
    const tag_t tag = CAMGEOM_ask_item_tag(n);
    if (tag == point) return n;
    // The limit is a squared distance: 1e-14 stands for 1e-7 in length. Curve items are matched by
    // tag only, since a single place does not identify them.
    if (is_point_item(n) && platform::distance2(point_of(tag), at) <= kSamePlace2) return n;
  }
  return nullptr;
}

void UI_CURVE_select_points(UI_CURVE_data_s* record) {
  UI_POINT_options_s options;
  UI_POINT_init_options(&options);
  options.has_initial = true;
  std::fill(options.initial, options.initial + 3, 0.0);
  options.cue = platform::translate("Select a point");
  // The points added by this call, in order. Cancel and Back work on these alone, so items that
  // were in the list before are left as they were.
  std::vector<RING_node_s*> appended;
  for (;;) {
    tag_t point = NULL_TAG;
    const int answer = UI_POINT_construct(&options, &point);
    if (answer == UI_POINT_RESPONSE_OK) {
      if (!point) break;
      RING_header_s* list = list_of(record);
      // When the first matching item is also the last of the list, nothing is added and the point
      // selection ends.
      if (RING_node_s* match = matching_item(list, point); match && match == list->last) {
        // A different point object at the same place gets no item of its own. If its visibility
        // option is 0 it is logged for deletion; the point the list already uses is never touched
        // here.
        if (CAMGEOM_ask_item_tag(match) != point && SO_ask_visibility_option(point) == 0)
          UPDATE_log_entity_to_delete(point);
        break;
      }
      bool lift = record->local_lift != 0;
      // Asked only when both the new point and the item before it would lift. Cancel does not
      // refuse the point: it is still added, only with its lift off.
      if (lift && local_lift_of(list->last))
        lift = ask_ok(
            "Local Lift at End has been set to the previous geometry.\nCutting tool path shall skip this drive point "
            "if it is\nalso set Local Lift at End. Are you sure to set it?\n\nClick OK for setting it or click Cancel "
            "for not setting it.");
      RING_node_s* node = append_item(record, point, UI_CURVE_ITEM_POINT, 0, lift);
      if (node) {
        appended.push_back(node);
        show_item(node);
      }
      show_selection_status(record);
      continue;
    }
    if (answer == UI_POINT_RESPONSE_CANCEL) {
      // Cancel takes back every point of this call, while Back below removes only the latest one.
      // Both end the selection.
      remove_items(record, appended);
      break;
    }
    if (answer == UI_POINT_RESPONSE_BACK) {
      if (!appended.empty()) {
        delete_item(record, appended.back());
        appended.pop_back();
      }
      break;
    }
    // Any other answer ends the loop only if no point has been added yet; otherwise the point
    // dialog comes up again.
    if (appended.empty()) break;
  }
  show_selection_status(record);
  record->geometry_type = UI_CURVE_TYPE_CURVE;
}

// ---- the edit dialog ----------------------------------------------------------------------------

struct EditDialog {
  // Working copy of the current item's drive data, bound to the dialog entries. The item itself
  // changes only when UI_CURVE_store_item_data is called.
  UI_CURVE_data_s record;
  int action_mode = kActionEdit;
};

// The record takes the item's drive data; a feed that is off shows 10.0 and keeps the unit shown.
void load_record(UI_CURVE_data_s* record, const RING_node_s* node) {
  const CUTAPP_data_s* data = drive_data(node);
  // The 10.0 is only something to show: UI_CURVE_store_item_data writes 0.0 for a feed that is
  // off, so this value does not reach the item unless the toggle is turned on.
  if (!data) {
    record->custom_feed_on = 0;
    record->feed = 10.0;
    record->local_lift = 0;
    record->carried_flag = 0;
    return;
  }
  record->custom_feed_on = data->custom_feed_on;
  if (data->custom_feed_on) {
    record->feed = data->feed;
    record->feed_unit = data->feed_unit;
  } else {
    record->feed = 10.0;
  }
  record->local_lift = data->local_lift;
  record->carried_flag = data->flag;
}

int index_of(const RING_header_s* list, const RING_node_s* node) {
  // Counts from 1 for the status line. A node that is not in the list gives one more than the
  // count: 4 for a list of three.
  int index = 1;
  for (const RING_node_s* n = list ? list->first : nullptr; n && n != node; n = n->next) ++index;
  return index;
}

void show_edit_status(const UI_CURVE_data_s* record) {
  const RING_header_s* list = list_of(record);
  mtStatusAreaImmediate(platform::translate_fill(
      "Edit object %d of %d", {count_text(index_of(list, record->current)), count_text(RING_count(list))}));
}

int end_with_entry(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  // The entry's own index becomes the dialog's answer, which is how the EditEntry values reach
  // UI_CURVE_edit_curve.
  mtEndEventLoop(cb->dialog, cb->index);
  return 0;
}

int action_mode_changed(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  // "Edit" is the mode the dialog is already in, so only "Append" has to leave the loop.
  if (mtAskItemInt(cb->dialog, cb->index) == kActionAppend) mtEndEventLoop(cb->dialog, cb->index);
  return 0;
}

int run_edit_dialog(EditDialog* e) {
  MT_item_s items[13];
  add_feed_entries(items, &e->record, "Custom Cut Feedrate", false);
  MT_initialize_item(&items[5], MT_KIND_OPTION_MENU, "Action Mode");
  items[5].options = {"Append", "Edit"};
  items[5].int_value = &e->action_mode;
  MT_add_callback(&items[5], MT_REASON_VALUE_CHANGED, action_mode_changed, nullptr);
  const struct {
    int index;
    const char* label;
    const char* bitmap;
  } buttons[] = {{kEditChangeDirection, "Change Direction", ""}, {kEditRemove, "Remove", ""},
                 {kEditReselectAll, "Reselect All", ""},        {kEditPrevious, "##21Previous", UI_CAM_kLeftArrow},
                 {kEditNext, "##25Next", UI_CAM_kRightArrow}};
  // Each index serves as the array slot and, through end_with_entry, as the answer. Slots 9 and 12
  // are left out of the table and are initialized without a control below.
  for (const auto& b : buttons) {
    MT_initialize_item(&items[b.index], MT_KIND_BUTTON, b.label);
    items[b.index].pixmap = b.bitmap;
    MT_add_callback(&items[b.index], MT_REASON_ACTIVATED, end_with_entry, nullptr);
  }
  MT_initialize_item(&items[9], MT_KIND_NONE, "");
  MT_initialize_item(&items[12], MT_KIND_NONE, "");
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  attrs.flags = MT_DLG_FLAG_STANDARD;
  return mtDialogExtended(platform::translate("Edit curves").c_str(), platform::translate("Edit Curves/Points").c_str(), 13,
                          items, &attrs);
}

// Appends the items of `from` to `to` (their records and drive data stay in the common pool).
int move_items(RING_header_s* from, RING_header_s* to) {
  int moved = 0;
  for (const RING_node_s* n = from ? from->first : nullptr; n; n = n->next) {
    RING_node_s* node = CAMGEOM_create_item(to, CAMGEOM_ask_item_tag(n));
    if (!node) continue;
    // The whole geometry record is copied, so the kind set by append_item comes along. A node
    // created from the tag alone would not know it is a point.
    if (const CAMGEOM_item_s* item = CAMGEOM_ask_item(n)) *CAMGEOM_ask_item(node) = *item;
    // The drive data goes over as a pointer to the same object, not as a fresh copy. The source
    // nodes stay in their list, which the caller deletes afterwards.
    RING_put_node_app_data(node, CUTAPP_APP_KIND, drive_data(n));
    ++moved;
  }
  return moved;
}

void append_more(EditDialog* e) {
  UI_CURVE_data_s& record = e->record;
  ZQS::DPMCV* method = record.method;
  CMEM_pool_s* pool = DPM_ask_pool(method);
  RING_header_s* old_list = list_of(&record);
  // Stores what was typed for the current item first: the edit loop reloads the record from the
  // item on its next turn and would lose it otherwise.
  UI_CURVE_store_item_data(record.current, record, pool);
  CAMGEOM_highlight_item(record.current, false);
  // An empty list stands in for the method's own while the selection runs. Back, Cancel and the
  // check of drive points then act on the new items only, and the items under edit are out of
  // their reach.
  RING_header_s* new_list = CAMGEOM_create_list_in_pool(pool, pool);
  DPMCV_set_curve_list(method, new_list, 1);
  int appended = 0;
  // Any answer but OK leaves the count at 0, and whatever was picked is deleted with the temporary
  // list.
  if (UI_CURVE_select_curve(method) == UI_CURVE_ANSWER_OK) appended = move_items(new_list, old_list);
  CAMGEOM_delete_list(new_list);
  DPMCV_set_curve_list(method, old_list, 0);
  e->action_mode = kActionEdit;
  // New items go to the end, so the current item keeps its number and only the total grows: "2 of
  // 3" becomes "2 of 5" after two additions.
  const std::string index = count_text(index_of(old_list, record.current));
  const std::string count = count_text(RING_count(old_list));
  std::string status;
  if (appended == 0)
    status = platform::translate_fill("Edit object %d of %d,  No object appended", {index, count});
  else if (appended == 1)
    status = platform::translate_fill("Edit object %d of %d,  1 object appended", {index, count});
  else
    status = platform::translate_fill("Edit object %d of %d,  %d objects appended", {index, count, count_text(appended)});
  mtStatusAreaImmediate(status);
}

void reselect_all(EditDialog* e) {
  UI_CURVE_data_s& record = e->record;
  ZQS::DPMCV* method = record.method;
  CMEM_pool_s* pool = DPM_ask_pool(method);
  RING_header_s* old_list = list_of(&record);
  // Remembered because the list swap below passes a mode of its own; both outcomes put this one
  // back.
  const int old_mode = DPMCV_ask_mode(method);
  CAMGEOM_highlight_list(old_list, false);
  RING_header_s* new_list = CAMGEOM_create_list_in_pool(pool, pool);
  DPMCV_set_curve_list(method, new_list, 1);
  const int answer = UI_CURVE_select_curve(method);
  // The old list is given up only for an OK with at least one new item. An empty selection or any
  // other answer brings it back unchanged.
  if (answer == UI_CURVE_ANSWER_OK && RING_count(new_list) >= 1) {
    // The graphics go first, since erasing needs the nodes. After the deletion record.current
    // still points into the old list, so the caller must return without using it.
    erase_items(old_list);
    CAMGEOM_delete_list(old_list);
    DPMCV_set_curve_list(method, new_list, old_mode);
  } else {
    erase_items(new_list);
    CAMGEOM_delete_list(new_list);
    DPMCV_set_curve_list(method, old_list, old_mode);
  }
}

// Moves the current item one step, wrapping at both ends of the list.
void step(UI_CURVE_data_s* record, bool forward) {
  RING_header_s* list = list_of(record);
  RING_node_s* current = record->current;
  RING_node_s* next = forward ? current->next : current->previous;
  // With a single item both ways lead back to that item. Nothing is stored here, so the caller
  // saves the record before stepping.
  if (!next) next = forward ? list->first : list->last;
  // The item left keeps its arrow, no longer highlighted.
  CAMGEOM_highlight_item(current, false);
  record->current = next;
}

void remove_current(UI_CURVE_data_s* record) {
  RING_header_s* list = list_of(record);
  RING_node_s* removed = record->current;
  // The successor is read while the node still exists. In a list A, B, C, removing B selects C and
  // removing C wraps round to A. If the only item is removed, the list is empty and the current
  // item becomes null, which ends the edit loop.
  RING_node_s* next = removed->next ? removed->next : list->first;
  CAMGEOM_highlight_item(removed, false);
  delete_item(record, removed);
  record->current = list->first ? (next == removed ? list->first : next) : nullptr;
}

void change_direction(UI_CURVE_data_s* record) {
  RING_node_s* node = record->current;
  // Points have no direction, so the button does nothing for them.
  if (!is_curve_item(node)) return;
  CUTAPP_data_s* data = ensure_drive_data(node, DPM_ask_pool(record->method));
  if (!data) return;
  // Erased with the old direction before the flip; afterwards the arrow would be computed at the
  // other end and the one on the screen would stay.
  UI_CURVE_erase_direction(CAMGEOM_ask_item_tag(node), data->direction);
  data->direction = data->direction == 0 ? 1 : 0;
  UI_CURVE_show_direction(CAMGEOM_ask_item_tag(node), data->direction);
}

}  // namespace

// ---- exported -------------------------------------------------------------------------------------

int UI_CURVE_direction_by_pick(tag_t curve, const double pick[3]) {
  double start[3], end[3];
  int status = 0;
  em28(&curve, start, end, &status);
  // Without end points or a pick there is nothing to compare, and the curve keeps its own
  // direction.
  if (status != 0 || !pick) return 0;
  double s[3], e[3], p[3];
  map02(start, s);
  map02(end, e);
  map02(pick, p);
  // Only the first two mapped coordinates count, and squared distances are enough to compare. With
  // the start at (0,0), the end at (10,0) and a pick at (7,0), the values are 49 and 9, so the end
  // is nearer and the result is 1. A tie gives 0.
  const double to_start = (s[0] - p[0]) * (s[0] - p[0]) + (s[1] - p[1]) * (s[1] - p[1]);
  const double to_end = (e[0] - p[0]) * (e[0] - p[0]) + (e[1] - p[1]) * (e[1] - p[1]);
  return to_end < to_start ? 1 : 0;
}

namespace {
// The arrow of a curve's direction: at its start along the tangent, or at its end against it.
bool direction_arrow(tag_t entity, int direction, double point[3], double vector[3]) {
  EVAL_curve_s data;
  if (e7009(entity, &data) != 0) return false;
  const double t = direction == 1 ? data.curve.t1 : data.curve.t0;
  double derivative[3];
  if (e7000(&data, t, point) != 0 || e7001(&data, t, derivative) != 0) return false;
  const Vec3 tangent = Vec3::from(derivative);
  // A line of length 8 over the range 0 to 1 has the derivative (8,0,0), so speed and length are
  // both 8. The arrow is (2,0,0) from the start, or (-2,0,0) from the end for direction 1. The
  // check below also keeps the division by speed away from zero.
  const double speed = platform::length(tangent);
  if (speed <= EQ_ask_length_tolerance()) return false;
  // Lines and arcs run at a constant speed: speed times the range is the curve's length.
  const double length = speed * std::fabs(data.curve.t1 - data.curve.t0);
  (tangent * ((direction == 1 ? -kArrowShare : kArrowShare) * length / speed)).to(vector);
  return true;
}
}  // namespace

void UI_CURVE_show_direction(tag_t entity, int direction) {
  // The curve is highlighted even when no arrow can be worked out for it.
  DISP_highlight(entity);
  double point[3], vector[3];
  if (direction_arrow(entity, direction, point, vector)) b601(point, vector);
}

void UI_CURVE_erase_direction(tag_t entity, int direction) {
  double point[3], vector[3];
  // The direction must be the one the arrow was drawn with, so that the same point and vector come
  // out and are handed to the erase.
  if (direction_arrow(entity, direction, point, vector)) b609(point, vector);
  DISP_unhighlight(entity);
}

void UI_CURVE_store_item_data(RING_node_s* item, const UI_CURVE_data_s& record, CMEM_pool_s* pool) {
  if (!item) return;
  const CUTAPP_data_s* held = drive_data(item);
  // Starts from what the item holds, so the direction, which the record does not carry, survives
  // the overwrite at the end.
  CUTAPP_data_s wanted = held ? *held : CUTAPP_data_s{};
  wanted.custom_feed_on = record.custom_feed_on ? 1 : 0;
  // A feed that is off is stored as 0.0 with unit 0. Whatever stays visible in the greyed entries
  // therefore never counts as a change.
  wanted.feed = record.custom_feed_on ? record.feed : 0.0;
  wanted.feed_unit = record.custom_feed_on ? record.feed_unit : 0;
  wanted.local_lift = record.local_lift ? 1 : 0;
  wanted.flag = static_cast<unsigned char>(record.carried_flag);
  // Data equal to what the item holds (or to no data at all) writes nothing:
  // an item without drive data gets none for an unchanged OK.
  const CUTAPP_data_s& before = held ? *held : CUTAPP_data_s{};
  if (wanted.custom_feed_on == before.custom_feed_on && wanted.feed == before.feed &&
      wanted.feed_unit == before.feed_unit && wanted.local_lift == before.local_lift && wanted.flag == before.flag)
    return;
  if (CUTAPP_data_s* data = ensure_drive_data(item, pool)) *data = wanted;
}

void UI_CURVE_check_drive_points(UI_CURVE_data_s* record) {
  const RING_header_s* list = record ? list_of(record) : nullptr;
  if (!list || !list->first) return;
  if (list->count == 1 && is_point_item(list->first)) {
    // UI_CURVE_edit_curve sets mode 1 for its record, so a lone point draws no warning after an
    // edit.
    if (record->mode != 1)
      warn("Curve Drive method does not allow only one drive point.\nNo cutting tool path shall be generated.");
    return;
  }
  for (RING_node_s* n = list->first; n; n = n->next) {
    if (!is_point_item(n)) continue;
    if (n == list->first) {
      // A lift on the first point is asked about once; Cancel clears it in the item. Either answer
      // ends the whole check, so later points are not looked at in that case. The drive data
      // cannot be null here, because local_lift_of has just found a lift in it.
      if (local_lift_of(n)) {
        if (!ask_ok("Local Lift should not be set at the FIRST drive point,\nOtherwise, the cutting tool path shall "
                    "skip this point.\n\nClick OK for setting it or click Cancel for not setting it."))
          drive_data(n)->local_lift = 0;
        return;
      }
      continue;
    }
    // The first item was handled above, so there is a previous one. It may be a curve as well as a
    // point.
    if (!local_lift_of(n->previous)) continue;
    if (n == list->last) {
      warn("Local Lift has been set at the previous drive item,\nthe cutting tool path shall skip the LAST drive point.");
      return;
    }
    // Warns once for each such point. With points P1 to P4 and lifts at P2 and P3, P3 brings this
    // warning and P4, being last, brings the one above.
    if (local_lift_of(n))
      warn("Local Lift should not be set at two consecutive drive points.\nOtherwise, the tool path will skip the "
           "second point.");
  }
}

std::vector<int> UI_CURVE_chain_directions(const std::vector<std::array<double, 6>>& ends, double tolerance) {
  std::vector<int> directions(ends.size(), 0);
  // A lone curve has no neighbour to follow and keeps direction 0.
  if (ends.size() < 2) return directions;
  const double t2 = tolerance * tolerance;
  auto start = [&](std::size_t i) { return Vec3{ends[i][0], ends[i][1], ends[i][2]}; };
  auto end = [&](std::size_t i) { return Vec3{ends[i][3], ends[i][4], ends[i][5]}; };
  auto meets = [&](const Vec3& a, const Vec3& b) { return platform::distance2(a, b) <= t2; };
  // The first two curves are settled together: the end of the first that touches the second is
  // where it must finish. The first test that holds wins, and the last branch is taken without a
  // test of its own.
  const Vec3 p = start(0), q = end(0), s = start(1), e = end(1);
  Vec3 chain_end;
  if (meets(p, s)) {
    directions[0] = 1, directions[1] = 0, chain_end = e;
  } else if (meets(p, e)) {
    directions[0] = 1, directions[1] = 1, chain_end = s;
  } else if (meets(q, s)) {
    directions[0] = 0, directions[1] = 0, chain_end = e;
  } else {
    directions[0] = 0, directions[1] = 1, chain_end = s;
  }
  // From here each curve only has to continue from chain_end. Take (1,0) to (0,0), then (1,0) to
  // (2,0), then (3,0) to (2,0). The starts of the first two meet, giving 1 and 0 with chain_end
  // (2,0); the third does not start there, so it gets 1. The result is 1, 0, 1.
  for (std::size_t i = 2; i < ends.size(); ++i) {
    if (meets(chain_end, start(i))) {
      directions[i] = 0;
      chain_end = end(i);
    } else {
      directions[i] = 1;
      chain_end = start(i);
    }
  }
  return directions;
}

int UI_CURVE_select_curve(ZQS::DPMCV* method) {
  if (!method || !DPMCV_ask_curve_list(method)) return UI_CURVE_ANSWER_CANCEL;
  UI_CURVE_data_s record;
  record.method = method;
  record.mode = DPMCV_ask_mode(method);
  // Called before any item can be added; Back and Cancel answer it with DPMCV_cancel_selection
  // further down.
  DPMCV_begin_selection(method);
  SelectDialog d;
  d.record = &record;
  SEL_set_defaults(&d.selection, 4, 0x1000000, nullptr, pick_callback, &d);
  SEL_clear_filter(&d.selection);
  SEL_enable_wires_and_edges(&d.selection);
  SEL_load_maxFilter(&d.selection);
  show_selection_status(&record);
  for (;;) {
    const int answer = run_select_dialog(&d);
    // Not an end of the selection: the menu asked for chains or points. Their items go into the
    // same list, and the dialog then opens again whatever they answered.
    if (answer == kGeometryTypeIndex) {
      if (record.geometry_type == UI_CURVE_TYPE_CHAIN)
        UI_CURVE_select_chain(&record);
      else if (record.geometry_type == UI_CURVE_TYPE_POINT)
        UI_CURVE_select_points(&record);
      record.geometry_type = UI_CURVE_TYPE_CURVE;
      continue;
    }
    SEL_free_list(&d.selection, 0);
    if (answer == UI_CURVE_ANSWER_OK) {
      DSS_REFRSH_refresh_display();
      CAMGEOM_highlight_list(list_of(&record), false);
      UI_CURVE_check_drive_points(&record);
      return UI_CURVE_ANSWER_OK;
    }
    // The cancel handling may take items away: their arrows and markers go first.
    erase_items(list_of(&record));
    DPMCV_cancel_selection(method);
    // Draws what the list still holds after the cancel handling, with the highlight taken off
    // next.
    for (const RING_node_s* n = list_of(&record)->first; n; n = n->next) show_item(n);
    CAMGEOM_highlight_list(list_of(&record), false);
    UI_CURVE_check_drive_points(&record);
    return answer == UI_CURVE_ANSWER_BACK ? UI_CURVE_ANSWER_BACK : UI_CURVE_ANSWER_CANCEL;
  }
}

int UI_CURVE_edit_curve(ZQS::DPMCV* method) {
  if (!method || !DPMCV_ask_curve_list(method)) return UI_CURVE_ANSWER_CANCEL;
  EditDialog e;
  // A reference, not a copy: the dialog entries are bound to the record inside e, so the helpers
  // and the dialog have to see the same one.
  UI_CURVE_data_s& record = e.record;
  record.method = method;
  record.mode = 1;
  record.current = list_of(&record)->first;
  load_record(&record, record.current);
  CAMGEOM_highlight_list(list_of(&record), false);
  show_edit_status(&record);
  int answer = UI_CURVE_ANSWER_CANCEL;
  for (;;) {
    // remove_current leaves no current item once the list is empty, and there is nothing more to
    // edit.
    if (!record.current) {
      UI_CURVE_check_drive_points(&record);
      return answer;
    }
    show_item(record.current);
    // The entries are filled from the item again on every turn. That is why append_more and the
    // Previous and Next branches store the record before they go on.
    load_record(&record, record.current);
    answer = run_edit_dialog(&e);
    switch (answer) {
      case kEditActionMode: append_more(&e); continue;
      case kEditChangeDirection: change_direction(&record); continue;
      case kEditRemove:
        remove_current(&record);
        if (record.current) show_edit_status(&record);
        continue;
      case kEditReselectAll:
        reselect_all(&e);
        UI_CURVE_check_drive_points(&record);
        // Returns at once, because the node being edited may have been deleted with the old list.
        return UI_CURVE_ANSWER_RESELECTED;
      case kEditPrevious:
      case kEditNext:
        // Has to come before step, which changes the current item; afterwards these values would
        // land on the neighbour.
        UI_CURVE_store_item_data(record.current, record, DPM_ask_pool(method));
        step(&record, answer == kEditNext);
        show_edit_status(&record);
        continue;
      case UI_CURVE_ANSWER_OK:
        UI_CURVE_store_item_data(record.current, record, DPM_ask_pool(method));
        CAMGEOM_highlight_list(list_of(&record), false);
        UI_CURVE_check_drive_points(&record);
        return UI_CURVE_ANSWER_OK;
      default:
        // What is typed for the current item is dropped here. Removals, additions, direction
        // changes and values already stored by Previous or Next stay in the list.
        CAMGEOM_highlight_list(list_of(&record), false);
        UI_CURVE_check_drive_points(&record);
        return answer == UI_CURVE_ANSWER_BACK ? UI_CURVE_ANSWER_BACK : UI_CURVE_ANSWER_CANCEL;
    }
  }
}
