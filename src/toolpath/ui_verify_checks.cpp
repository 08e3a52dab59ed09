// The checks of Tool Path Visualization: the gouge and collision option
// dialogs, the check rows of the pages and the collision records.
#include "toolpath/ui_verify_checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/cam/mf_list.hpp"
#include "host/cam/param.hpp"
#include "host/cam/toolpath.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "toolpath/ui_verify_internal.hpp"

namespace {

UI_VERIFY_s* checks_record(void* client) { return static_cast<UI_VERIFY_s*>(client); }

// Gouge Check entries.
enum : int {
  kGougeCheck = 0,
  kGougeList = 1,
  kGougeDisplay = 2,
  kGougeRefresh = 3,
  kGougeHolder = 4,
  kGougeStart = 5,
  kGougeEntries = 6,
};
// IPW Collision Check entries.
enum : int {
  kCollisionPause = 0,
  kCollisionBetween = 2,
  kCollisionTool = 3,
  kCollisionAxis = 4,
  kCollisionCutDepth = 6,
  kCollisionPauseCutDepth = 7,
};

void checks_toggle(MT_item_s& item, const char* label, int* value) {
  MT_initialize_item(&item, MT_KIND_TOGGLE, host::translate(label).c_str());
  item.int_value = value;
}

// At most `size` bytes of `text`, never cut inside a UTF-8 character.
std::size_t checks_cut_length(const char* text, std::size_t size) {
  std::size_t length = text ? std::strlen(text) : 0;
  if (length <= size) return length;
  length = size;
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return length;
}

// The companions of a "Check for IPW Collisions" toggle follow it; the List
// button only when the check was on already and collisions were found.
void checks_collision_toggled(UI_VERIFY_s* v, DLG_cb_data_s* cb, bool on, bool is_2d) {
  const bool was_on = v->check_collision != 0;
  const int holder = UI_VERIFY__index(v, is_2d ? UI_VERIFY_ITEM_HOLDER_2D : UI_VERIFY_ITEM_HOLDER_3D);
  const int row = UI_VERIFY__index(v, is_2d ? UI_VERIFY_ITEM_COLLISION_ROW_2D : UI_VERIFY_ITEM_COLLISION_ROW_3D);
  mtChangeItemSensitivity(cb->dialog, holder, on);
  mtChangeItemSensitivity(cb->dialog, row, on);
  if (on) MT_set_option_sensitivity(cb->dialog, row, 1, was_on && v->collisions && v->collisions->count > 0);
}

}  // namespace

// ---- Gouge Check ---------------------------------------------------------------------------

int UI_VERIFY__gouge_options_start_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_VERIFY_s* v = checks_record(client);
  mtSetItemInt(cb->dialog, kGougeDisplay, v->display_gouges ? 1 : 0);
  mtChangeItemSensitivity(cb->dialog, kGougeRefresh, v->display_gouges != 0);
  return 0;
}

int UI_VERIFY__display_gouges_cb(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  mtChangeItemSensitivity(cb->dialog, kGougeRefresh, call->int_value != 0);
  return 0;
}

int UI_VERIFY__gouge_options_dialog(UI_VERIFY_s* v) {
  if (!v) return MT_ANSWER_CANCEL;
  int values[5] = {v->gouge_check, v->list_gouges, v->display_gouges, v->refresh_between_gouges,
                   v->gouge_check_holder};
  std::vector<MT_item_s> items(kGougeEntries);
  checks_toggle(items[kGougeCheck], "Check for Gouges", &values[0]);
  checks_toggle(items[kGougeList], "List Gouges when Finished", &values[1]);
  checks_toggle(items[kGougeDisplay], "Display Gouges", &values[2]);
  MT_add_callback(&items[kGougeDisplay], MT_REASON_VALUE_CHANGED, UI_VERIFY__display_gouges_cb, v);
  checks_toggle(items[kGougeRefresh], "Refresh between Gouges", &values[3]);
  checks_toggle(items[kGougeHolder], "Check Tool and Holder", &values[4]);
  MT_initialize_item(&items[kGougeStart], MT_KIND_SHOW_HOOK, "");
  items[kGougeStart].dialog_fn = UI_VERIFY__gouge_options_start_cb;
  items[kGougeStart].dialog_client = v;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer = mtDialogExtended(host::translate("Specify options for gouge check").c_str(),
                                      host::translate("Gouge Check").c_str(), kGougeEntries, items.data(), &attrs);
  if (answer == MT_ANSWER_OK) {
    v->gouge_check = values[0] == 1;
    v->list_gouges = values[1] == 1;
    v->display_gouges = values[2] == 1;
    v->refresh_between_gouges = values[3] == 1;
    v->gouge_check_holder = values[4] == 1;
    v->gouges_found = 0;
  }
  return answer;
}

int UI_VERIFY__gouge_options_button_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_VERIFY_s* v = checks_record(client);
  if (v->page == UI_VERIFY_REPLAY && v->path_display) UI_VERIFY__clear_motions(v);
  mtEndEventLoop(cb->dialog, UI_VERIFY_kCheckOptionsAnswer);
  return 0;
}

// ---- IPW Collision Check -------------------------------------------------------------------

int UI_VERIFY__check_between_cb(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  mtChangeItemSensitivity(cb->dialog, kCollisionTool, call->int_value != 0);
  mtChangeItemSensitivity(cb->dialog, kCollisionAxis, call->int_value != 0);
  return 0;
}

int UI_VERIFY__collision_options_dialog(UI_VERIFY_s* v) {
  if (!v) return MT_ANSWER_CANCEL;
  const bool cut_depth = MACH__checking_level() >= 1;
  int values[8] = {v->pause_on_collision, 0, v->check_between_opers, v->check_tool_change, v->check_axis_change,
                   0, v->check_cut_depth, v->pause_on_cut_depth};
  const int count = cut_depth ? 8 : 5;
  std::vector<MT_item_s> items(8);
  checks_toggle(items[kCollisionPause], "Pause on Collision", &values[kCollisionPause]);
  MT_initialize_item(&items[1], MT_KIND_SEPARATOR, "");
  checks_toggle(items[kCollisionBetween], "Check Between Operations", &values[kCollisionBetween]);
  MT_add_callback(&items[kCollisionBetween], MT_REASON_VALUE_CHANGED, UI_VERIFY__check_between_cb, v);
  checks_toggle(items[kCollisionTool], "Check on Tool Change", &values[kCollisionTool]);
  checks_toggle(items[kCollisionAxis], "Check on Tool Axis Change", &values[kCollisionAxis]);
  items[kCollisionTool].sensitive = items[kCollisionAxis].sensitive = values[kCollisionBetween] != 0;
  MT_initialize_item(&items[5], MT_KIND_SEPARATOR, "");
  checks_toggle(items[kCollisionCutDepth], "Check Cut Depth", &values[kCollisionCutDepth]);
  checks_toggle(items[kCollisionPauseCutDepth], "Pause on Cut Depth Violation", &values[kCollisionPauseCutDepth]);
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer =
      mtDialogExtended(host::translate("Choose Check IPW Collision to activate collision checking").c_str(),
                       host::translate("IPW Collision Check").c_str(), count, items.data(), &attrs);
  if (answer == MT_ANSWER_OK) {
    v->pause_on_collision = values[kCollisionPause] == 1;
    v->check_between_opers = values[kCollisionBetween] == 1;
    v->check_tool_change = values[kCollisionTool] == 1;
    v->check_axis_change = values[kCollisionAxis] == 1;
    v->check_cut_depth = cut_depth && values[kCollisionCutDepth] == 1;
    v->pause_on_cut_depth = cut_depth && values[kCollisionPauseCutDepth] == 1;
  }
  return answer;
}

// ---- the check rows of the 3D and 2D pages ---------------------------------------------------

int UI_VERIFY__collision_buttons_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_VERIFY_s* v = checks_record(client);
  UI_VERIFY__restore_refresh(v);
  if (call->int_value == 0)
    mtEndEventLoop(cb->dialog, UI_VERIFY_kCollisionOptionsAnswer);
  else if (call->int_value == 1)
    UI_VERIFY__list_collisions(v);
  return 0;
}

int UI_VERIFY__check_collision_3d_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_VERIFY_s* v = checks_record(client);
  checks_collision_toggled(v, cb, call->int_value != 0, false);
  v->check_collision = call->int_value;
  mtUpdateItemValues(cb->dialog);
  return 0;
}

int UI_VERIFY__check_collision_2d_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_VERIFY_s* v = checks_record(client);
  checks_collision_toggled(v, cb, call->int_value != 0, true);
  v->check_collision = call->int_value;
  mtUpdateItemValues(cb->dialog);
  return 0;
}

// ---- collision records -----------------------------------------------------------------------

UI_VERIFY_collision_t* UI_VERIFY__append_collision(UI_VERIFY_s* v, int kind, const char* first, const char* second,
                                                   PATH_event_s* event, ZQS::PARAM* operation) {
  if (!v) return nullptr;
  if (!v->collisions) v->collisions = RING_create_in_pool_private(v->pool, __FILE__, __LINE__);
  const std::size_t first_length = checks_cut_length(first, UI_VERIFY_kCollisionNameSize);
  const std::size_t second_length = checks_cut_length(second, UI_VERIFY_kCollisionNameSize);
  const std::size_t size = sizeof(UI_VERIFY_collision_t) + first_length + 1 + second_length + 1;
  auto* record = static_cast<UI_VERIFY_collision_t*>(CMEM_ALLOC(v->pool, size));
  if (!record) ERROR_internal(UI_VERIFY_kSourceFile, __LINE__, "no memory for a collision");
  char* texts = reinterpret_cast<char*>(record + 1);
  record->kind = kind;
  record->first = texts;
  if (first_length) std::memcpy(texts, first, first_length);
  texts[first_length] = '\0';
  record->second = texts + first_length + 1;
  if (second_length) std::memcpy(record->second, second, second_length);
  record->second[second_length] = '\0';
  record->event = kind == 0 ? event : nullptr;
  record->operation = kind == 0 ? operation : nullptr;
  RING_append(v->collisions, 0, record);
  return record;
}

bool UI_VERIFY__record_collision(UI_VERIFY_s* v, ZQS::PARAM* operation, ZQS::PATH_entity*, PATH_event_s* event) {
  if (!v || !v->check_collision) return false;
  if (!event) return true;
  std::vector<std::string> lines;
  CAM_list_event_lines(*event, lines);
  if (lines.empty() || lines.front().empty()) return true;
  UI_VERIFY__append_collision(v, 0, operation ? operation->name().c_str() : "", lines.front().c_str(), event,
                              operation);
  return true;
}

bool UI_VERIFY__transition_recorded(const UI_VERIFY_s* v, bool same_tool, bool same_axis) {
  if (!v || !v->check_collision || !v->check_between_opers) return false;
  if (same_tool && same_axis) return true;
  if (!same_tool && v->check_tool_change) return true;
  return !same_axis && v->check_axis_change;
}

void UI_VERIFY__check_transition(UI_VERIFY_s* v, ZQS::PARAM* previous, ZQS::PARAM* next) {
  if (!v || !previous || !next) return;
  const bool same_tool = !UI_VERIFY__tool_changed(previous, next);
  const bool same_axis = !UI_VERIFY__axis_changed(next, previous);
  if (!UI_VERIFY__transition_recorded(v, same_tool, same_axis)) return;
  UI_VERIFY__append_collision(v, 1, previous->name().c_str(), next->name().c_str(), nullptr, nullptr);
}

void UI_VERIFY__list_collisions(UI_VERIFY_s* v) {
  if (!v) return;
  host::ListingDevice device;
  int count = 0;
  for (RING_node_s* n = v->collisions ? v->collisions->first : nullptr; n; n = n->next, ++count) {
    const auto* c = static_cast<const UI_VERIFY_collision_t*>(n->app_data);
    const std::string text =
        c->kind == 0
            ? host::translate_fill("IPW collision in operation:\n%s \"%s\"\n", {c->first, c->second})
            : host::translate_fill("Possible IPW collision in transition from\noperation %s to operation %s\n",
                                   {c->first, c->second});
    base_ListWin_OutputLine(text.c_str());
  }
  base_ListWin_OutputLine("---------------------------------------------------------");
  const std::string total = count == 1 ? host::translate("1 collision found")
                                       : host::translate_fill("%d collisions found", {std::to_string(count)});
  base_ListWin_OutputLine(total.c_str());
}

// ---- cut depth ---------------------------------------------------------------------------------

namespace {

// The list of the operation in `gouges` (made on the first violation).
UI_VERIFY_cut_depth_list_t* checks_depth_list(UI_VERIFY_s* v, ZQS::PARAM* operation) {
  if (!v->gouges) v->gouges = RING_create_in_pool_private(v->pool, __FILE__, __LINE__);
  auto* ring = static_cast<RING_header_s*>(v->gouges);
  for (RING_node_s* n = ring->first; n; n = n->next) {
    auto* list = static_cast<UI_VERIFY_cut_depth_list_t*>(n->app_data);
    if (list->operation == operation) return list;
  }
  auto* list = static_cast<UI_VERIFY_cut_depth_list_t*>(CMEM_ALLOC(v->pool, sizeof(UI_VERIFY_cut_depth_list_t)));
  if (!list) ERROR_internal(UI_VERIFY_kSourceFile, __LINE__, "no memory for the cut depth list");
  list->operation = operation;
  list->path = v->path;
  list->violations = RING_create_in_pool_private(v->pool, __FILE__, __LINE__);
  RING_append(ring, 0, list);
  return list;
}

// Copies at most 239 characters of `text` (never cutting a UTF-8 character).
void checks_copy_text(char (&to)[240], const std::string& text) {
  const std::size_t length = checks_cut_length(text.c_str(), sizeof to - 1);
  std::memcpy(to, text.data(), length);
  to[length] = '\0';
}

std::string checks_real(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

}  // namespace

bool UI_VERIFY__cut_depth_violated(const UI_VERIFY_s* v, double depth) {
  if (!v || !v->check_cut_depth) return false;
  if (std::fabs(v->max_cut_depth) <= 1e-10) return false;
  return depth > v->max_cut_depth + 1e-5;
}

void UI_VERIFY__record_cut_depth(UI_VERIFY_s* v, ZQS::PARAM* operation, PATH_event_s* event, double allowed,
                                 double depth) {
  if (!v || !event) return;
  auto* violation = static_cast<UI_VERIFY_cut_depth_violation_t*>(
      CMEM_ALLOC(v->pool, sizeof(UI_VERIFY_cut_depth_violation_t)));
  if (!violation) ERROR_internal(UI_VERIFY_kSourceFile, __LINE__, "no memory for a cut depth violation");
  violation->record = nullptr;
  violation->event = event;
  violation->allowed = allowed;
  violation->depth = depth;
  // The motion record, with the feed data of the event.
  CEVENT_s record;
  MOTION_s motion;
  if (v->path && PATH_EVENT_convert(v->path, event, true, &record, &motion)) {
    auto* copy = static_cast<CEVENT_s*>(CMEM_ALLOC(v->pool, sizeof(CEVENT_s) + sizeof(MOTION_s)));
    if (!copy) ERROR_internal(UI_VERIFY_kSourceFile, __LINE__, "no memory for a cut depth violation");
    copy->type = record.type;
    copy->motion = nullptr;
    if (record.motion) {
      copy->motion = reinterpret_cast<MOTION_s*>(copy + 1);
      *copy->motion = *record.motion;
    }
    violation->record = copy;
  }
  std::vector<std::string> lines;
  CAM_list_event_lines(*event, lines);
  lines.resize(4);
  checks_copy_text(violation->first, !lines[2].empty() ? lines[2] : lines[0]);
  checks_copy_text(violation->second, !lines[1].empty() ? lines[1] : lines[3]);
  RING_append(checks_depth_list(v, operation)->violations, 0, violation);
}

bool UI_VERIFY__cut_depth_exceeded(UI_VERIFY_s* v, PATH_event_s* event, bool from_work_procedure) {
  if (!v) return false;
  UI_VERIFY__record_cut_depth(v, v->current_oper, event, v->max_cut_depth, v->cut_depth);
  if (!v->pause_on_cut_depth) return false;
  MT_BUTTONS_t buttons;
  buttons.button[0].shown = true;
  buttons.button[0].answer = 1;
  if (from_work_procedure) {
    buttons.button[1].shown = true;
    buttons.button[1].label = host::translate("Stop &Animation");
    buttons.button[1].answer = 2;
  }
  const std::string text = host::translate_fill("Maximum Cut Depth exceeded.\n%f > %f",
                                                {checks_real(v->cut_depth), checks_real(v->max_cut_depth)});
  return MT_message_box(MT_MESSAGE_WARNING, host::translate("Visualize"), {text}, buttons) == 2;
}

void UI_VERIFY__list_cut_depth_violations(UI_VERIFY_s* v) {
  if (!v) return;
  host::ListingDevice device;
  int count = 0;
  auto* ring = static_cast<RING_header_s*>(v->gouges);
  for (RING_node_s* n = ring ? ring->first : nullptr; n; n = n->next) {
    const auto* list = static_cast<const UI_VERIFY_cut_depth_list_t*>(n->app_data);
    base_ListWin_OutputLine(
        host::translate_fill("========= Beginning Cut Depth Violations for Operation %s ===========",
                             {list->operation ? list->operation->name() : std::string()})
            .c_str());
    for (RING_node_s* m = list->violations ? list->violations->first : nullptr; m; m = m->next, ++count) {
      const auto* violation = static_cast<const UI_VERIFY_cut_depth_violation_t*>(m->app_data);
      const int type =
          violation->record && violation->record->motion ? violation->record->motion->shape : MOTION_shape_undefined;
      const char* kind = "Unknown Motion Type";
      bool second = true;
      switch (type) {
        case MOTION_shape_line: kind = "Line Motion Type", second = false; break;
        case MOTION_shape_circular_cw:
        case MOTION_shape_circular_ccw: kind = "Arc Motion Type"; break;
        case MOTION_shape_helical_cw:
        case MOTION_shape_helical_ccw: kind = "Helical Motion Type"; break;
        case MOTION_shape_nurbs: kind = "NURBS Motion Type"; break;
        default: second = false; break;
      }
      base_ListWin_OutputLine(host::translate(kind).c_str());
      if (second) base_ListWin_OutputLine(violation->second);
      base_ListWin_OutputLine(violation->first);
      base_ListWin_OutputLine(
          host::translate_fill("Maximum Allowed Cut Depth: %f", {checks_real(violation->allowed)}).c_str());
      base_ListWin_OutputLine(
          host::translate_fill("Cut Depth of Motion      : %f", {checks_real(violation->depth)}).c_str());
      base_ListWin_OutputLine(host::translate("---------------------------------------------------------\n").c_str());
    }
    base_ListWin_OutputLine(host::translate_fill("%d gouges found", {std::to_string(count)}).c_str());
  }
}
