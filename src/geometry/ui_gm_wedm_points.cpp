// The wire-EDM point items of the boundary-list dialog (kinds 45 to 50), their
// markers and the point sub-dialog. From and Go Home are the operation's;
// Thread Hole, Retract, Lead In and Lead Out are the current boundary's, kept
// in the operation's attributes while the dialog edits it.
#include "geometry/ui_gm_wedm_points.hpp"

#include <algorithm>
#include <vector>

#include "framework/ui_cam_picker.hpp"
#include "geometry/ui_gm.hpp"
#include "geometry/ui_gm_class.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/param.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wedm_control_points.hpp"
#include "host/uifw.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/selection.hpp"
#include "host/strings.hpp"
#include "platform/translate.hpp"

namespace {

// The place of a row is its point index: UI_GM_wedm_point_def reads the table by position and
// UI_GM_wedm_point_of_kind returns the position, so reordering rows changes which point an index
// means. The first four rows must also match kPointCues and kPointTitles. A zero axis attribute
// marks a point that has no wire axis of its own.
constexpr UI_GM_wedm_point_def_s kWedmPointDefs[UI_GM_kWedmPoints] = {
    {UI_GM_WEDM_FROM, "##17From", 27, 1205, 1215, " From"},
    {UI_GM_WEDM_GO_HOME, "Go Home", 34, 1206, 1216, " Gohome"},
    {UI_GM_WEDM_THREAD_HOLE, "Thread Hole", 47, 1203, 958, " Thread"},
    {UI_GM_WEDM_RETRACT, "Retract Point", 32, 1204, 959, " Retract"},
    {UI_GM_WEDM_LEAD_IN, "Lead In Point", 935, 952, 0, " Lead In"},
    {UI_GM_WEDM_LEAD_OUT, "Lead Out Point", 936, 953, 0, " Lead Out"},
};

// The sub-dialog passes this list together with a literal count of 8, so a method added or removed
// here needs that count changed too.
constexpr int kWedmPointMethods[] = {0, 1, 2, 3, 4, 5, 6, 7};

// Both handlers stay null until registered. A registered unmark handler runs in place of the
// built-in marker deletion when the sub-dialog's selection item goes away, not in addition to it.
UI_GM_wedm_point_cb_fn g_wedm_point_unmark = nullptr;
UI_GM_wedm_point_cb_fn g_wedm_point_info = nullptr;

// NULL_TAG is ruled out before the entity query, and a query that fails counts as "not a point",
// so callers may pass a stored tag without checking it first.
bool names_a_point(tag_t tag) {
  int type = 0, subtype = 0;
  return tag != NULL_TAG && RM_ask_entity_type_and_subtype(tag, &type, &subtype) == 0 && type == ENTITY_POINT;
}

// Whether the point of an index can be used with the operation's cut type:
// Lead Out only for cut type 3, Lead In never for cut type 2.
bool point_available(const ZQS::PARAM* operation, int index) {
  // For example, cut type 2 leaves both lead points unavailable, cut type 3 allows both, and any
  // other type allows Lead In but not Lead Out. The other four points do not depend on the cut
  // type.
  const int cut = WEOP__ask_cut_type(operation);
  if (index == UI_GM_WEDM_POINT_LEAD_OUT) return cut == 3;
  if (index == UI_GM_WEDM_POINT_LEAD_IN) return cut != 2;
  return true;
}

UI_GM_wedm_point_item_s* point_data(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<UI_GM_wedm_point_item_s*>(item->data) : nullptr;
}

// Null stands for "no wire-EDM operation here"; loading, storing and activating an item each test
// for it and then leave the attributes alone.
ZQS::PARAM* point_owner(const UI_GM_wedm_point_item_s* d) {
  return d && d->gm && UI_GM_is_wire_edm(d->gm) ? d->gm->owner : nullptr;
}

// The fields are cleared first, so each early return below leaves a consistent "not specified"
// item. The marker label and the toolkit indices are not touched, which lets a built item be
// reloaded.
void load_point(UI_GM_wedm_point_item_s* d) {
  d->specified = 0;
  d->toggle = 0;
  d->point = d->direction = NULL_TAG;
  const ZQS::PARAM* op = point_owner(d);
  const UI_GM_wedm_point_def_s* def = UI_GM_wedm_point_def(d->index);
  if (!op || !def) return;
  // A Lead Out point stored in the operation is shown as not specified unless the cut type is 3.
  // Lead In has no such test: it is loaded and only made insensitive.
  if (d->index == UI_GM_WEDM_POINT_LEAD_OUT && WEOP__ask_cut_type(op) != 3) return;
  const int status = op->ask_int(def->status_attribute);
  if (status <= 0) return;
  const tag_t point = op->ask_tag(def->point_attribute);
  // A status without a point counts as not specified.
  if (!names_a_point(point)) return;
  d->specified = 1;
  // Status 1 is a point in use and any other positive status is a point defined but switched off.
  // UI_GM__mfr_wedm_avoid_points writes the same coding back as 1 and 2.
  d->toggle = status == 1;
  d->point = point;
  if (def->axis_attribute != 0) d->direction = op->ask_tag(def->axis_attribute);
}

// The marker while the toggle is on; none otherwise.
void show_or_hide_marker(UI_GM_wedm_point_item_s* d, bool with_direction) {
  if (d->toggle && d->specified)
    UI_GM_wedm_show_point_marker(&d->label, d->index, d->point, with_direction ? d->direction : NULL_TAG);
  else
    UI_GM_delete_temp_label(&d->label);
}

// Runs each time the toggle is created, so the marker returns when the dialog is shown again after
// Specify. The toggle's destroyed callback removes it in between.
int point_toggle_shown(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_wedm_point_item_s*>(client);
  if (d->toggle) show_or_hide_marker(d, true);
  return 1;
}

int point_toggle_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_wedm_point_item_s*>(client);
  // The new value comes from the call data when there is any, otherwise from the toggle itself. It
  // has to be stored before the marker is updated, because show_or_hide_marker decides by
  // d->toggle.
  d->toggle = call ? call->int_value : mtAskItemInt(cb->dialog, d->toggle_index);
  show_or_hide_marker(d, true);
  return 1;
}

int point_specify_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_wedm_point_item_s*>(client);
  // The run loop stores the items, activates this kind and shows the dialog again.
  mtEndEventLoop(cb->dialog, d->button_index);
  return 1;
}

void apply_point_sensitivity(MT_dialog_s* dialog, UI_GM_wedm_point_item_s* d) {
  const bool available = point_available(point_owner(d), d->index);
  // The toggle needs a point to switch, so it also depends on `specified`; Specify must stay open
  // without one, since that is how the first point is defined.
  mtChangeItemSensitivity(dialog, d->toggle_index, available && d->specified);
  mtChangeItemSensitivity(dialog, d->button_index, available);
}

// ---- the point sub-dialog ------------------------------------------------------------------------

constexpr const char* kPointCues[4] = {"Specify from point", "Specify go home point", "Specify thread hole",
                                       "Specify retract point"};
// Indexed by point index, as the cues are. Only From to Retract have entries, which is why
// UI_GM_wedm_point_dialog refuses a higher index before it reads either array.
constexpr const char* kPointTitles[4] = {"##19From Point", "Go Home Point", "Thread Hole", "Retract Point"};
// These are item positions and, for the menu and the axis, also the answers the dialog ends with:
// sub_menu_changed passes 0 and sub_axis_changed passes 2 as plain numbers. Position 3 is the
// separator. Moving an item means changing those numbers as well.
constexpr int kSubMenu = 0, kSubSelection = 1, kSubAxis = 2, kSubInfo = 4, kSubCount = 5;

// The marker of the sub-dialog: with the direction when the axis type is not
// 2 and User Defined is chosen.
void redraw_sub_marker(UI_WEDM_point_dialog_s* r) {
  const bool cone = r->axis_type != 2 && r->wire_axis == 1;
  UI_GM_wedm_show_point_marker(&r->label, r->index, r->point, cone ? r->direction : NULL_TAG);
}

void sub_point_picked(tag_t made, void* client) {
  auto* r = static_cast<UI_WEDM_point_dialog_s*>(client);
  // An empty pick keeps the point chosen before and its marker.
  if (made == NULL_TAG) return;
  r->point = made;
  redraw_sub_marker(r);
}

// Picking starts only once the selection item exists. Since the dialog is rebuilt on every pass of
// its loop, this also redraws the marker of the point kept in the record from the pass before.
int sub_selection_created(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* r = static_cast<UI_WEDM_point_dialog_s*>(client);
  r->dialog = cb->dialog;
  UI_SEL_activate(r->frame, platform::translate(r->cue).c_str(), sub_point_picked, r);
  redraw_sub_marker(r);
  return 1;
}

// The counterpart of sub_selection_created: picking stops and the marker goes whenever the dialog
// closes, including the closings that only make room for a point or direction constructor.
int sub_selection_destroyed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* r = static_cast<UI_WEDM_point_dialog_s*>(client);
  UI_SEL_deactivate(r->frame);
  if (g_wedm_point_unmark) g_wedm_point_unmark(cb, r, call);
  else UI_GM_delete_temp_label(&r->label);
  r->dialog = nullptr;
  return 1;
}

int sub_menu_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* r = static_cast<UI_WEDM_point_dialog_s*>(client);
  UI_POINT_set_base_mode_cb(r->frame, -1);
  // Ending with 0, the position of the point menu, tells UI_GM_wedm_point_dialog to run the point
  // constructor and then show the dialog again.
  mtEndEventLoop(cb->dialog, 0);
  return 1;
}

int sub_axis_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* r = static_cast<UI_WEDM_point_dialog_s*>(client);
  r->wire_axis = call ? call->int_value : mtAskItemInt(cb->dialog, kSubAxis);
  // User Defined closes the dialog with 2 so that the direction constructor can run; the marker is
  // redrawn when the dialog returns. System Defined needs no input, so the marker is redrawn at
  // once without its cone. The old direction stays in the record but is not handed back while
  // wire_axis is 0.
  if (r->wire_axis == 1) mtEndEventLoop(cb->dialog, 2);
  else redraw_sub_marker(r);
  return 1;
}

int sub_info_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  if (g_wedm_point_info) g_wedm_point_info(cb, client, call);
  return 1;
}

// A point the constructor made of an existing plain point is replaced by an
// extracted point.
tag_t smart_point_of(tag_t point) {
  // NULL_TAG, smart points and points in any other state pass through unchanged, so it can be
  // applied to any result. Constructed points go through it at once and again on OK; points picked
  // in the selection reach it only on OK.
  if (point != NULL_TAG && RM_ask_entity_state(point) == ENTITY_STATE_EXISTING && !SMART_is_smart_object(point))
    return POINT_create_extracted(point, 2);
  return point;
}

}  // namespace

const UI_GM_wedm_point_def_s* UI_GM_wedm_point_def(int index) {
  // The cast turns a negative index into a very large number, so one comparison rejects both ends:
  // -1 becomes 4294967295 and yields null, as does 6.
  return static_cast<unsigned>(index) < static_cast<unsigned>(UI_GM_kWedmPoints) ? &kWedmPointDefs[index] : nullptr;
}

int UI_GM_wedm_point_of_kind(int kind) {
  for (int k = 0; k < UI_GM_kWedmPoints; ++k)
    if (kWedmPointDefs[k].kind == kind) return k;
  // For an unknown kind, -1 leads to a null definition, and the item functions then build no
  // entries and store nothing.
  return -1;
}

void UI_GM_register_wedm_point_callbacks(UI_GM_wedm_point_cb_fn unmark, UI_GM_wedm_point_cb_fn info) {
  g_wedm_point_unmark = unmark;
  g_wedm_point_info = info;
}

void UI_GM_delete_temp_label(int* label) {
  // Label 0 means nothing is displayed. As the label is set back to 0 after deletion, repeated
  // calls from the toggle, the destroyed callback and the final cleanup do no harm.
  if (!label || *label == 0) return;
  DSS_TEMP_view_spec_s view;
  view.option = DSS_TEMP_VIEW_ALL;
  DSS_TEMP_delete_by_label(view, *label, true);
  *label = 0;
}

void UI_GM_wedm_show_point_marker(int* label, int index, tag_t point, tag_t direction) {
  // The old marker goes before the new point is checked, so a tag that names no point ends with no
  // marker rather than a stale one.
  UI_GM_delete_temp_label(label);
  const UI_GM_wedm_point_def_s* def = UI_GM_wedm_point_def(index);
  if (!label || !def || !names_a_point(point)) return;
  double at[3];
  ES_ask_coordinates_of_point(point, at);
  // Marker, text and cone are all drawn between the new label and its end, and only this one
  // number is kept, so a single deletion by label has to cover them all.
  const int made = DSS_TEMP_new_label();
  DSS_TEMP_attrib_s attrib;
  attrib.view = DSS_TEMP_VIEW_ALL;
  DSS_TEMP_display_markers(0, 1, at, attrib);
  DSS_TEMP_display_text(attrib, at, def->marker_text, 0.1);
  if (direction != NULL_TAG) {
    double along[3];
    DIRR_ask_direction(direction, along);
    DSS_TEMP_display_coneheads(attrib, 0.6, 1.0, 0.05, 0, 1, at, along);
  }
  DSS_TEMP_end_label();
  *label = made;
}

// Updates the three tab entries and redraws the tab markers. With a cutting type but no tabs, the
// first entry is sensitive and the two after it are not; with cut type 2 all three are
// insensitive.
void UI_GM_wedm_tab_points_sensitivity(MT_dialog_s* dialog, UI_GM_wedm_tab_record_s* record) {
  if (!record) return;
  constexpr int kTabCutType = 2;  // the cut type without tabs
  const bool cuts = record->cut_type != kTabCutType;
  const bool shows = cuts && record->tabs > 0;
  // Without a dialog or a built item only the sensitivity is skipped; the markers below are still
  // refreshed.
  if (dialog && record->item_index >= 0) {
    mtChangeItemSensitivity(dialog, record->item_index, cuts);
    mtChangeItemSensitivity(dialog, record->item_index + 1, shows);
    mtChangeItemSensitivity(dialog, record->item_index + 2, shows);
  }
  // Deleted before the early return, so markers vanish when the tab count drops to zero or the cut
  // type changes to the one without tabs.
  UI_GM_delete_temp_label(&record->label);
  if (!shows || !record->operation) return;
  // The list may be shorter than the count: read to its end, never past it.
  const std::vector<ZQS::Tag> points = record->operation->ask_tag_list(954);
  // The count is raised to at least 0 before the cast, because a negative number would become a
  // huge unsigned one. With 2 stored points and a count of 3, two markers are drawn.
  const std::size_t count =
      std::min(points.size(), static_cast<std::size_t>(std::max(0, WEOP__ask_num_tabs(record->operation))));
  const int made = DSS_TEMP_new_label();
  DSS_TEMP_attrib_s attrib;
  attrib.view = DSS_TEMP_VIEW_ALL;
  for (std::size_t i = 0; i < count; ++i) {
    // An entry that names no point is passed over, and the tabs after it still get their markers.
    if (!names_a_point(points[i])) continue;
    double at[3] = {0, 0, 0};
    ES_ask_coordinates_of_point(points[i], at);
    DSS_TEMP_display_markers(0, 1, at, attrib);
    DSS_TEMP_display_text(attrib, at, " Tab", 0.1);
  }
  DSS_TEMP_end_label();
  record->label = made;
}

namespace {

// Lets parallel attribute lists of different lengths be read by one index: with two values stored,
// index 2 gives the fallback.
template <class T>
T wedm_value_at(const std::vector<T>& values, int index, T fallback) {
  return index >= 0 && static_cast<std::size_t>(index) < values.size() ? values[static_cast<std::size_t>(index)]
                                                                           : fallback;
}

// The operation's tabs and in-path events into empty lists of the data; a
// list attribute shorter than the count leaves the values past its end at
// their defaults.
void wedm_fill_control_points(ZQS::PARAM* op, ZQS::Cam::WedmCustomBndData* data) {
  const int tabs = WEOP__ask_num_tabs(op);
  // Only an empty list is filled, so tabs already held by the data are neither replaced nor
  // doubled when the editor is opened again.
  if (tabs > 0 && data->TabList().empty()) {
    const std::vector<ZQS::Tag> starts = op->ask_tag_list(954), ends = op->ask_tag_list(955),
                                threads = op->ask_tag_list(963);
    const std::vector<int> methods = op->ask_int_list(968), options = op->ask_int_list(967);
    const std::vector<double> widths = op->ask_real_list(956);
    for (int i = 0; i < tabs; ++i) {
      // If a tab cannot be created, filling stops here and the tabs added so far stay in the list.
      auto tab = ZQS::CamBuilder::TabPointDataBuilderFactory::Create(op);
      if (!tab) break;
      // LogForUndo comes right before each change of the tab, once per setter or field; a value
      // added here should keep to that order.
      tab->LogForUndo();
      tab->SetStartPoint(wedm_value_at<ZQS::Tag>(starts, i, 0));
      tab->LogForUndo();
      tab->SetEndPoint(wedm_value_at<ZQS::Tag>(ends, i, 0));
      tab->LogForUndo();
      tab->SetTabThreadPoint(wedm_value_at<ZQS::Tag>(threads, i, 0));
      tab->LogForUndo();
      // Method, width and option fall back to what the new tab already holds, while the missing
      // points above fall back to tag 0.
      tab->tab_method = wedm_value_at(methods, i, tab->tab_method);
      tab->LogForUndo();
      tab->glue_tab_width = wedm_value_at(widths, i, tab->glue_tab_width);
      tab->LogForUndo();
      tab->thread_option = wedm_value_at(options, i, tab->thread_option);
      data->TabList().push_back(tab);
    }
  }
  const int events = WEOP__ask_num_ude_points(op);
  // Events follow the same rules as tabs: the five attribute lists are parallel, entry i of each
  // describing event i, and a list that already has events is left alone.
  if (events > 0 && data->EventList().empty()) {
    const std::vector<ZQS::Tag> points = op->ask_tag_list(979), sets = op->ask_tag_list(981);
    const std::vector<int> values = op->ask_int_list(980), options = op->ask_int_list(983);
    const std::vector<double> distances = op->ask_real_list(984);
    for (int i = 0; i < events; ++i) {
      auto event = ZQS::CamBuilder::InPathEventDataBuilderFactory::Create(op);
      if (!event) break;
      event->SetPoint(wedm_value_at<ZQS::Tag>(points, i, 0));
      event->SetUdeSet(wedm_value_at<ZQS::Tag>(sets, i, 0));
      event->value = wedm_value_at(values, i, event->value);
      event->option = wedm_value_at(options, i, event->option);
      event->distance = wedm_value_at(distances, i, event->distance);
      data->EventList().push_back(event);
    }
  }
}

int wedm_control_points_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_wedm_control_item_s*>(client);
  UI_GM_wedm_control_points(d->gm);
  // The dialog is shown again.
  mtEndEventLoop(cb->dialog, d->button_index);
  return 1;
}

}  // namespace

// Finds the custom data of the current boundary by its place in the list, fills it from the
// operation where that applies, and opens the editor on it. If any step of the lookup fails, no
// editor opens.
void UI_GM_wedm_control_points(UI_GM_s* gm) {
  DSS_TEMP_erase_temp_display();
  if (!gm || !gm->current || !gm->list) return;
  // The list is synchronised before the position is counted, because that position then serves as
  // the index into the operation's custom data.
  UI_GM_wedm_sync_list(gm->list, gm->owner);
  int position = 0;
  for (RING_node_s* node = gm->list->first; node; node = node->next) {
    ++position;
    if (node == gm->current) break;
  }
  ZQS::Cam::IBndCustomData* custom = ZQS::Cam::AskBndCustomData(gm->owner);
  // `position` counts from 1 and Object from 0: the third boundary has position 3 and needs at
  // least three objects, of which it takes Object(2).
  if (!custom || custom->ObjectCount() < position) return;
  const std::uint32_t entry = custom->Object(position - 1);
  ZQS::Cam::WedmCustomBndData* data = WEDM_ask_control_points(entry);
  if (!data) return;
  GM_APP_machine_data_s record;
  GM_APP_init_machine_data(&record, gm->owner, false);
  const WEDM_bnd_object_s* object = WEDM_ask_bnd_object(entry);
  const BND_boundary_s* boundary = object ? GM_ask_boundary(object->boundary) : nullptr;
  // Only the answer matters here: it tells whether the boundary has point data of its own. The
  // record merely receives the data and is not read afterwards.
  const bool has_points = boundary && WE_BND_ask_points_data(boundary, &record);
  // Only the first boundary takes over the operation's tabs and events, and only while it has no
  // point data of its own.
  if (!has_points && position == 1) wedm_fill_control_points(gm->owner, data);
  if (UIFW_edit_command("ZQS::CamUI::WedmCustomBoundaryData", data) == UIFW_ANSWER_OK) {
    data->UpdateBoundaryData();
    // The operation's own values mirror the first boundary, so the edits of later boundaries are
    // written to the boundary only.
    if (position == 1) data->UpdateOperationData();
  }
}

void* UI_GM__cre_wedm_control_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  // The record comes from the dialog's pool, because the toolkit callbacks keep a pointer to it
  // while the dialog is up; nothing here frees it.
  auto* d = HOST_POOL_NEW(UI_GM_wedm_control_item_s, dialog->pool);
  if (!d) return nullptr;
  *d = UI_GM_wedm_control_item_s{-1, UI_GM_of(dialog)};
  return d;
}

int UI_GM__bld_wedm_control_points(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = item ? static_cast<UI_GM_wedm_control_item_s*>(item->data) : nullptr;
  // An item without data adds no entry and returns the index unchanged, so the next item takes
  // that place.
  if (!d) return index;
  d->button_index = index;
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, "Control Points");
  MT_add_callback(&entries[index], MT_REASON_ACTIVATED, wedm_control_points_pressed, d);
  return index + 1;
}

int UI_GM_delete_point_marker(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  if (auto* d = static_cast<UI_GM_wedm_point_item_s*>(client)) UI_GM_delete_temp_label(&d->label);
  return 1;
}

void* UI_GM__cre_wedm_avoid_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = HOST_POOL_NEW(UI_GM_wedm_point_item_s, dialog->pool);
  if (!d) return nullptr;
  *d = UI_GM_wedm_point_item_s{};
  d->gm = UI_GM_of(dialog);
  // An item without an id looks up kind -1, which gives index -1 and thus an item that is not
  // specified. The owner and index must be set before load_point, which reads both.
  d->index = UI_GM_wedm_point_of_kind(item && item->id ? item->id->id : -1);
  d->toggle_index = d->button_index = -1;
  load_point(d);
  if (item) item->created = 2;
  return d;
}

int UI_GM__mto_wedm_avoid_points(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  // Reloading takes the attributes as they are now, so a toggle change not yet stored by
  // UI_GM__mfr_wedm_avoid_points is dropped.
  if (UI_GM_wedm_point_item_s* d = point_data(item)) load_point(d);
  return 1;
}

int UI_GM__mfr_wedm_avoid_points(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  UI_GM_wedm_point_item_s* d = point_data(item);
  ZQS::PARAM* op = point_owner(d);
  const UI_GM_wedm_point_def_s* def = d ? UI_GM_wedm_point_def(d->index) : nullptr;
  if (!op || !def) return 1;
  // Not specified gives 0, specified and on gives 1, specified and off gives 2. Point and axis are
  // not written here; UI_GM__act_wedm_avoid_points stores them when they are chosen.
  const int status = !d->specified ? 0 : d->toggle ? 1 : 2;
  // The attribute is set only when it differs, so accepting the dialog unchanged does not write to
  // the operation.
  if (op->ask_int(def->status_attribute) != status) op->set_int(def->status_attribute, status);
  return 1;
}

// Adds two neighbouring entries, the toggle and Specify, and returns the index after them. Their
// places are kept for later sensitivity calls and for ending the dialog with the button's index.
int UI_GM__bld_wedm_avoid_points(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_GM_wedm_point_item_s* d = point_data(item);
  const UI_GM_wedm_point_def_s* def = d ? UI_GM_wedm_point_def(d->index) : nullptr;
  if (!def) return index;
  const bool available = point_available(point_owner(d), d->index);
  MT_item_s& toggle = entries[index];
  MT_initialize_item(&toggle, MT_KIND_TOGGLE, def->label);
  toggle.int_value = &d->toggle;
  toggle.sensitive = available && d->specified;
  MT_add_callback(&toggle, MT_REASON_CREATED, point_toggle_shown, d);
  MT_add_callback(&toggle, MT_REASON_DESTROYED, UI_GM_delete_point_marker, d);
  MT_add_callback(&toggle, MT_REASON_VALUE_CHANGED, point_toggle_changed, d);
  MT_item_s& button = entries[index + 1];
  MT_initialize_item(&button, MT_KIND_BUTTON, "Specify");
  button.sensitive = available;
  MT_add_callback(&button, MT_REASON_ACTIVATED, point_specify_pressed, d);
  d->toggle_index = index;
  d->button_index = index + 1;
  return index + 2;
}

int UI_GM__act_wedm_avoid_points(UI_CSTD_s*, UI_CSTD_custom_item_s* item, int) {
  UI_GM_wedm_point_item_s* d = point_data(item);
  ZQS::PARAM* op = point_owner(d);
  const UI_GM_wedm_point_def_s* def = d ? UI_GM_wedm_point_def(d->index) : nullptr;
  if (!op || !def) return -2;
  const int axis_type = WEOP__ask_axis_type(op);
  // Lead points have no wire axis, so they use the plain point picker instead of the sub-dialog.
  // Cancelling it leaves the attributes as they were.
  if (d->index == UI_GM_WEDM_POINT_LEAD_IN || d->index == UI_GM_WEDM_POINT_LEAD_OUT) {
    const char* cue = d->index == UI_GM_WEDM_POINT_LEAD_IN ? "Specify lead in point" : "Specify lead out point";
    const tag_t point = UI_CAM_get_smart_point(d->point, platform::translate(cue).c_str(), nullptr);
    if (point == NULL_TAG) return MT_ANSWER_CANCEL;
    op->set_int(def->status_attribute, 1);
    op->set_tag(def->point_attribute, point);
    return MT_ANSWER_OK;
  }
  // Copies are handed to the sub-dialog, so a cancelled choice changes neither the item nor the
  // operation. A confirmed one goes to the attributes, and the item sees it at the next
  // load_point.
  tag_t point = d->point, direction = d->direction;
  const int answer = UI_GM_wedm_point_dialog(d->index, axis_type, &point, &direction);
  if (answer != MT_ANSWER_OK) return answer;
  // OK without any point defines nothing: a status 1 without its point would
  // name a point that is not there.
  if (!names_a_point(point)) return MT_ANSWER_CANCEL;
  op->set_int(def->status_attribute, 1);
  op->set_tag(def->point_attribute, point);
  // With System Defined the direction is NULL_TAG, and storing it clears an axis defined earlier.
  op->set_tag(def->axis_attribute, direction);
  return MT_ANSWER_OK;
}

void UI_GM_wedm_point_sensitivity(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item, UI_GM_s*, int) {
  UI_GM_wedm_point_item_s* d = point_data(item);
  // A negative toggle index means the item has not been built, so there are no entries to address.
  if (!dialog || !d || d->toggle_index < 0) return;
  apply_point_sensitivity(dialog, d);
  if (d->toggle && d->specified) UI_GM_wedm_show_point_marker(&d->label, d->index, d->point, NULL_TAG);
}

// Shows the dialog in a loop: menu and axis changes close it, run their constructor and show it
// again with what the record holds, until another answer ends it. The caller's point and direction
// are written only on OK.
int UI_GM_wedm_point_dialog(int index, int axis_type, tag_t* point, tag_t* direction) {
  if (index < 0 || index > UI_GM_WEDM_POINT_RETRACT || !point || !direction) return MT_ANSWER_CANCEL;
  UI_POINT_frame_s frame{};
  UI_WEDM_point_dialog_s record{};
  // Frame and record live outside the loop because the callbacks point to them and the choices
  // must survive each rebuilding of the items.
  record.frame = &frame;
  record.point = *point;
  record.direction = *direction;
  record.index = index;
  record.axis_type = axis_type;
  record.wire_axis = *direction != NULL_TAG ? 1 : 0;
  record.cue = kPointCues[index];
  const std::string cue = platform::translate(kPointCues[index]);
  const std::string title = platform::display_label(kPointTitles[index]);
  int answer = MT_ANSWER_CANCEL;
  for (;;) {
    MT_item_s items[kSubCount];
    UI_POINT_options_s options;
    UI_POINT_init_options(&options);
    options.cue = cue;
    UI_POINT_add_menu(items, kSubMenu, kPointTitles[index], kWedmPointMethods, 8, &options, nullptr, nullptr, &frame);
    MT_add_callback(&items[kSubMenu], MT_REASON_VALUE_CHANGED, sub_menu_changed, &record);
    SEL_set_defaults(&items[kSubSelection], nullptr, nullptr);
    MT_add_callback(&items[kSubSelection], MT_REASON_CREATED, sub_selection_created, &record);
    MT_add_callback(&items[kSubSelection], MT_REASON_DESTROYED, sub_selection_destroyed, &record);
    MT_initialize_item(&items[kSubAxis], MT_KIND_OPTION_MENU, "Wire Axis");
    items[kSubAxis].options = {"System Defined", "User Defined"};
    items[kSubAxis].int_value = &record.wire_axis;
    // Axis type 2 locks the menu; redraw_sub_marker leaves out the direction cone under the same
    // condition.
    items[kSubAxis].sensitive = axis_type != 2;
    MT_add_callback(&items[kSubAxis], MT_REASON_VALUE_CHANGED, sub_axis_changed, &record);
    MT_initialize_item(&items[3], MT_KIND_SEPARATOR, "");
    MT_initialize_item(&items[kSubInfo], MT_KIND_BUTTON, "Info");
    MT_add_callback(&items[kSubInfo], MT_REASON_ACTIVATED, sub_info_pressed, &record);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    attrs.flags = MT_DLG_FLAG_STANDARD;
    answer = mtDialogExtended(cue.c_str(), title.c_str(), kSubCount, items, &attrs);
    if (answer == kSubMenu) {
      UI_POINT_options_s construct;
      UI_POINT_init_options(&construct);
      construct.cue = cue;
      // The constructor starts from the coordinates of the present point when there is one.
      if (names_a_point(record.point)) {
        ES_ask_coordinates_of_point(record.point, construct.initial);
        construct.has_initial = true;
      }
      tag_t made = NULL_TAG;
      const int reply = UI_POINT_construct(&construct, &made);
      // Cancelling the constructor cancels the whole sub-dialog. Any other reply without a new
      // point returns to it with the old point kept.
      if (reply == UI_POINT_RESPONSE_CANCEL) {
        answer = MT_ANSWER_CANCEL;
        break;
      }
      if (reply == UI_POINT_RESPONSE_OK && made != NULL_TAG) record.point = smart_point_of(made);
      continue;
    }
    if (answer == 2) {
      UI_DIRR_options_s dir_options;
      UI_DIRR_init_options(&dir_options);
      tag_t made = NULL_TAG;
      // A direction cancelled or refused leaves System Defined and shows the dialog again.
      const int reply = UI_DIRR_construct(cue.c_str(), &dir_options, &made);
      // Reply -2 with a tag is the accepted case here; everything else sets the menu back to
      // System Defined.
      if (reply == -2 && made != NULL_TAG) record.direction = made;
      else record.wire_axis = 0;
      DSS_TEMP_erase_temp_display();
      continue;
    }
    break;
  }
  // Runs for every way out of the loop. The label is deleted again in case a registered unmark
  // handler left it set.
  UI_SEL_deactivate(&frame);
  UI_GM_delete_temp_label(&record.label);
  // Back is passed on as such, and every other answer except OK is reported as a cancel.
  if (answer != MT_ANSWER_OK) return answer == MT_ANSWER_BACK ? MT_ANSWER_BACK : MT_ANSWER_CANCEL;
  *point = smart_point_of(record.point);
  *direction = record.wire_axis == 1 ? record.direction : NULL_TAG;
  return MT_ANSWER_OK;
}
