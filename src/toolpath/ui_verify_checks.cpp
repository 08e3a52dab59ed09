// The checks of Tool Path Visualization: the gouge and collision option
// dialogs, the check rows of the pages and the collision records.
#include "toolpath/ui_verify_checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/gouge_check.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/visualize.hpp"
#include "host/geom/display.hpp"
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
#include "navigator/ui_setup_gouge.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "toolpath/ui_verify_internal.hpp"

namespace {

UI_VERIFY_s* checks_record(void* client) { return static_cast<UI_VERIFY_s*>(client); }

// Gouge Check entries.
enum : int {
  // These numbers index both the items and the local `values` array of
  // UI_VERIFY__gouge_options_dialog, so the first five must keep matching the order of its
  // initializer. kGougeStart is a hook and has no value.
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
  // The gaps at 1 and 5 are separators. The two cut depth entries and their separator stand last,
  // so that passing a count of 5 instead of 8 leaves out just these three.
  kCollisionPause = 0,
  kCollisionBetween = 2,
  kCollisionTool = 3,
  kCollisionAxis = 4,
  kCollisionCutDepth = 6,
  kCollisionPauseCutDepth = 7,
};

// The item gets the address and not the number, so the int behind `value` has to live until the
// dialog has ended.
void checks_toggle(MT_item_s& item, const char* label, int* value) {
  MT_initialize_item(&item, MT_KIND_TOGGLE, platform::translate(label).c_str());
  item.int_value = value;
}

// At most `size` bytes of `text`, never cut inside a UTF-8 character.
std::size_t checks_cut_length(const char* text, std::size_t size) {
  // A null text counts as empty, which lets callers pass it on without a test.
  std::size_t length = text ? std::strlen(text) : 0;
  if (length <= size) return length;
  // The loop backs up while the first byte left out is a continuation byte (10xxxxxx). With size 4
  // and the five bytes 61 62 63 C3 A9, byte 4 is A9, so the length drops to 3; byte 3 is C3, which
  // starts a character, and the loop ends with the three letters kept whole.
  length = size;
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return length;
}

// The companions of a "Check for IPW Collisions" toggle follow it; the List
// button only when the check was on already and collisions were found.
void checks_collision_toggled(UI_VERIFY_s* v, DLG_cb_data_s* cb, bool on, bool is_2d) {
  // This reads the old state, so callers must store the new value in check_collision only after
  // this call; the other way round, a check just turned on would look as if it had been on before.
  const bool was_on = v->check_collision != 0;
  const int holder = UI_VERIFY__index(v, is_2d ? UI_VERIFY_ITEM_HOLDER_2D : UI_VERIFY_ITEM_HOLDER_3D);
  const int row = UI_VERIFY__index(v, is_2d ? UI_VERIFY_ITEM_COLLISION_ROW_2D : UI_VERIFY_ITEM_COLLISION_ROW_3D);
  mtChangeItemSensitivity(cb->dialog, holder, on);
  mtChangeItemSensitivity(cb->dialog, row, on);
  // Option 1 is the List button. With three collisions recorded, turning the check off and on
  // again leaves it insensitive, because was_on is then false.
  if (on) MT_set_option_sensitivity(cb->dialog, row, 1, was_on && v->collisions && v->collisions->count > 0);
}

}  // namespace

// ---- Gouge Check ---------------------------------------------------------------------------

int UI_VERIFY__gouge_options_start_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_VERIFY_s* v = checks_record(client);
  mtSetItemInt(cb->dialog, kGougeDisplay, v->display_gouges ? 1 : 0);
  // UI_VERIFY__display_gouges_cb keeps the same rule but runs on a change of the toggle; this call
  // sets the matching state for the start.
  mtChangeItemSensitivity(cb->dialog, kGougeRefresh, v->display_gouges != 0);
  return 0;
}

// Only the sensitivity changes here. The record gets the new value from the dialog function, and
// only after OK.
int UI_VERIFY__display_gouges_cb(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  mtChangeItemSensitivity(cb->dialog, kGougeRefresh, call->int_value != 0);
  return 0;
}

// The toggles work on local copies, so every answer but OK leaves the record untouched. Without a
// record the answer is the same as for Cancel.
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
  const int answer = mtDialogExtended(platform::translate("Specify options for gouge check").c_str(),
                                      platform::translate("Gouge Check").c_str(), kGougeEntries, items.data(), &attrs);
  if (answer == MT_ANSWER_OK) {
    // Comparing with 1 keeps the record's switches at 0 or 1, whatever else an entry may hold.
    v->gouge_check = values[0] == 1;
    v->list_gouges = values[1] == 1;
    v->display_gouges = values[2] == 1;
    v->refresh_between_gouges = values[3] == 1;
    v->gouge_check_holder = values[4] == 1;
    // OK forgets the gouges found so far, even when no option changed; UI_VERIFY__record_gouge
    // sets the flag again at the next gouge.
    v->gouges_found = 0;
  }
  return answer;
}

int UI_VERIFY__gouge_options_button_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_VERIFY_s* v = checks_record(client);
  // The options are not opened from inside the callback. It ends the page's event loop with an
  // answer of its own, and on the Replay page it first takes away the motions on display.
  if (v->page == UI_VERIFY_REPLAY && v->path_display) UI_VERIFY__clear_motions(v);
  mtEndEventLoop(cb->dialog, UI_VERIFY_kCheckOptionsAnswer);
  return 0;
}

// ---- IPW Collision Check -------------------------------------------------------------------

int UI_VERIFY__check_between_cb(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  // Tool change and axis change are looked at only while the check between operations is on (see
  // UI_VERIFY__transition_recorded), so both entries follow that toggle.
  mtChangeItemSensitivity(cb->dialog, kCollisionTool, call->int_value != 0);
  mtChangeItemSensitivity(cb->dialog, kCollisionAxis, call->int_value != 0);
  return 0;
}

int UI_VERIFY__collision_options_dialog(UI_VERIFY_s* v) {
  if (!v) return MT_ANSWER_CANCEL;
  const bool cut_depth = MACH__checking_level() >= 1;
  // The zeros at 1 and 5 fill the places of the separators, so that each entry number is also the
  // index of its value.
  int values[8] = {v->pause_on_collision, 0, v->check_between_opers, v->check_tool_change, v->check_axis_change,
                   0, v->check_cut_depth, v->pause_on_cut_depth};
  // All eight items are prepared in either case; the count alone decides whether the cut depth
  // entries are shown.
  const int count = cut_depth ? 8 : 5;
  std::vector<MT_item_s> items(8);
  checks_toggle(items[kCollisionPause], "Pause on Collision", &values[kCollisionPause]);
  MT_initialize_item(&items[1], MT_KIND_SEPARATOR, "");
  checks_toggle(items[kCollisionBetween], "Check Between Operations", &values[kCollisionBetween]);
  MT_add_callback(&items[kCollisionBetween], MT_REASON_VALUE_CHANGED, UI_VERIFY__check_between_cb, v);
  checks_toggle(items[kCollisionTool], "Check on Tool Change", &values[kCollisionTool]);
  checks_toggle(items[kCollisionAxis], "Check on Tool Axis Change", &values[kCollisionAxis]);
  // The callback runs on a change only, so the state at the start is set on the items before the
  // dialog opens.
  items[kCollisionTool].sensitive = items[kCollisionAxis].sensitive = values[kCollisionBetween] != 0;
  MT_initialize_item(&items[5], MT_KIND_SEPARATOR, "");
  checks_toggle(items[kCollisionCutDepth], "Check Cut Depth", &values[kCollisionCutDepth]);
  checks_toggle(items[kCollisionPauseCutDepth], "Pause on Cut Depth Violation", &values[kCollisionPauseCutDepth]);
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer =
      mtDialogExtended(platform::translate("Choose Check IPW Collision to activate collision checking").c_str(),
                       platform::translate("IPW Collision Check").c_str(), count, items.data(), &attrs);
  if (answer == MT_ANSWER_OK) {
    v->pause_on_collision = values[kCollisionPause] == 1;
    v->check_between_opers = values[kCollisionBetween] == 1;
    v->check_tool_change = values[kCollisionTool] == 1;
    v->check_axis_change = values[kCollisionAxis] == 1;
    // When the cut depth entries were not shown, OK turns both switches off in the record, even if
    // they were on before.
    v->check_cut_depth = cut_depth && values[kCollisionCutDepth] == 1;
    v->pause_on_cut_depth = cut_depth && values[kCollisionPauseCutDepth] == 1;
  }
  return answer;
}

// ---- the check rows of the 3D and 2D pages ---------------------------------------------------

int UI_VERIFY__collision_buttons_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_VERIFY_s* v = checks_record(client);
  UI_VERIFY__restore_refresh(v);
  // Button 0 leaves the page loop with the answer for the options dialog, while button 1 writes
  // the list and lets the page go on. Other values do nothing more.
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
  // The ring is made with the first collision, so a null `collisions` means that none was
  // recorded, and readers have to allow for it.
  if (!v->collisions) v->collisions = RING_create_in_pool_private(v->pool, __FILE__, __LINE__);
  const std::size_t first_length = checks_cut_length(first, UI_VERIFY_kCollisionNameSize);
  const std::size_t second_length = checks_cut_length(second, UI_VERIFY_kCollisionNameSize);
  // Record and texts share one block, each text with its own terminator. For texts of 5 and 6
  // bytes that is the record plus 6 plus 7, and `second` starts 6 bytes behind `first`. Both
  // pointers therefore last exactly as long as the record.
  const std::size_t size = sizeof(UI_VERIFY_collision_t) + first_length + 1 + second_length + 1;
  auto* record = static_cast<UI_VERIFY_collision_t*>(CMEM_ALLOC(v->pool, size));
  if (!record) ERROR_internal(UI_VERIFY_kSourceFile, __LINE__, "no memory for a collision");
  char* texts = reinterpret_cast<char*>(record + 1);
  record->kind = kind;
  record->first = texts;
  // A null text has length 0; the test keeps memcpy from being given a null source.
  if (first_length) std::memcpy(texts, first, first_length);
  texts[first_length] = '\0';
  record->second = texts + first_length + 1;
  if (second_length) std::memcpy(record->second, second, second_length);
  record->second[second_length] = '\0';
  // Only a collision inside an operation (kind 0) keeps its event and operation, which
  // UI_VERIFY__display_collisions needs to show it. For a transition both are dropped, whatever
  // the caller passed.
  record->event = kind == 0 ? event : nullptr;
  record->operation = kind == 0 ? operation : nullptr;
  RING_append(v->collisions, 0, record);
  return record;
}

// The answer says whether the check is on, not whether a record was added: with the check on it is
// true even for a null event or one that lists no text.
bool UI_VERIFY__record_collision(UI_VERIFY_s* v, ZQS::PARAM* operation, ZQS::PATH_entity*, PATH_event_s* event) {
  if (!v || !v->check_collision) return false;
  if (!event) return true;
  std::vector<std::string> lines;
  CAM_list_event_lines(*event, lines);
  if (lines.empty() || lines.front().empty()) return true;
  // The operation's name becomes the first text and the first line of the event's listing the
  // second, in the order in which UI_VERIFY__list_collisions prints them.
  UI_VERIFY__append_collision(v, 0, operation ? operation->name().c_str() : "", lines.front().c_str(), event,
                              operation);
  return true;
}

bool UI_VERIFY__transition_recorded(const UI_VERIFY_s* v, bool same_tool, bool same_axis) {
  if (!v || !v->check_collision || !v->check_between_opers) return false;
  // With neither tool nor axis changed, the check between operations is enough by itself.
  // Otherwise one of the changes must have its own switch on: with a new tool, the same axis and
  // check_tool_change off, the answer is false; if the axis changes too, check_axis_change can
  // still make it true.
  if (same_tool && same_axis) return true;
  if (!same_tool && v->check_tool_change) return true;
  return !same_axis && v->check_axis_change;
}

// No geometry is tested here. The switches and the change of tool or axis alone decide, and the
// transition is recorded without an event.
void UI_VERIFY__check_transition(UI_VERIFY_s* v, ZQS::PARAM* previous, ZQS::PARAM* next) {
  if (!v || !previous || !next) return;
  const bool same_tool = !UI_VERIFY__tool_changed(previous, next);
  const bool same_axis = !UI_VERIFY__axis_changed(next, previous);
  if (!UI_VERIFY__transition_recorded(v, same_tool, same_axis)) return;
  UI_VERIFY__append_collision(v, 1, previous->name().c_str(), next->name().c_str(), nullptr, nullptr);
}

namespace {

// The end of a path: its last event, one back when that is no motion.
bool checks_path_end(ZQS::PATH_entity* path, double point[3], double axis[3]) {
  // The answer is false for a null path, a path without events or motions, and a motion that gives
  // no position; point and axis are not to be used then.
  PATH_event_s* last = path ? PATH_ENTITY_ask_last_event(path) : nullptr;
  if (last && last->kind != PATH_EVENT_MOTION) last = PATH_ENTITY_ask_previous_motion(path, last);
  return last && UI_VERIFY__event_position(path, last, point, axis);
}
// The start of a path: its first motion.
bool checks_path_start(ZQS::PATH_entity* path, double point[3], double axis[3]) {
  PATH_event_s* first = path ? PATH_ENTITY_ask_first_event(path) : nullptr;
  if (first && first->kind != PATH_EVENT_MOTION) first = PATH_ENTITY_ask_next_motion(path, first);
  return first && UI_VERIFY__event_position(path, first, point, axis);
}

// Operations of the point-to-point type code start at the offset of their
// first machine-control event.
constexpr int kPointToPointType = 450;

}  // namespace

// Joins the end of one path to the start of the next by a straight rapid move and runs that move
// through the 2D list. The answer is true only when a collision was recorded. If either end has no
// position there is nothing to join, and the answer is false.
bool UI_VERIFY__check_transition_2d(UI_VERIFY_s* v, ZQS::PARAM* previous, ZQS::PARAM* next,
                                    ZQS::PATH_entity* previous_path, ZQS::PATH_entity* next_path) {
  if (!v) return false;
  v->collision_in_transition = 0;
  double from[3], from_axis[3], to[3], to_axis[3];
  if (!previous || !next || !checks_path_end(previous_path, from, from_axis) ||
      !checks_path_start(next_path, to, to_axis))
    return false;
  // The start is moved along its own tool axis by the value of the first machine-control event;
  // later ones are not looked at. From (0, 0, 10) with axis (0, 0, 1) and value 5 the move ends at
  // (0, 0, 15). Without such an event the offset stays 0.
  if (OPR_ask_type(next) == kPointToPointType) {
    double offset = 0.0;
    for (PATH_event_s* e = PATH_ENTITY_ask_first_event(next_path); e; e = PATH_ENTITY_ask_next_event(next_path, e))
      if (e->kind == PATH_EVENT_MACHINE_CONTROL) {
        offset = e->value;
        break;
      }
    for (int k = 0; k < 3; ++k) to[k] += offset * to_axis[k];
  }
  if (!v->check_collision || !v->check_between_opers) return false;
  if (!UI_VERIFY__transition_recorded(v, !UI_VERIFY__tool_changed(previous, next),
                                      !UI_VERIFY__axis_changed(next, previous)))
    return false;
  // start_axis takes the axis at the end of the previous path and tool_axis the one at the start
  // of the next, so the move carries a change of axis as well. Motion and event are locals and
  // last for this call only.
  MOTION_s motion;
  std::copy(from, from + 3, motion.start);
  std::copy(from_axis, from_axis + 3, motion.start_axis);
  std::copy(to, to + 3, motion.end);
  std::copy(to_axis, to_axis + 3, motion.tool_axis);
  motion.motion_type = PATH_MOTION_RAPID;
  motion.shape = MOTION_shape_line;
  CEVENT_s move;
  move.type = CEVENT_TYPE_MOTION;
  move.motion = &motion;
  NCHSC_SetLastPosFlag();
  const bool recorded = UI_VERIFY__record_transition_2d(v, &move, previous, next);
  // Set once the move has been handed on, whatever `recorded` says: a 1 tells that a transition
  // was tried, not that it collided. The early returns above leave it at 0.
  v->collision_in_transition = 1;
  return recorded;
}

bool UI_VERIFY__record_transition_2d(UI_VERIFY_s* v, CEVENT_s* move, ZQS::PARAM* previous, ZQS::PARAM* next) {
  if (!v || !v->check_between_opers || !move) return false;
  auto* list = static_cast<RING_header_s*>(v->mf_2d);
  if (!list) return false;
  // The move is output before check_collision is tested, so it passes through the list even with
  // the check off. The answer 0 is the one that leads to a record.
  if (MF_output_event(move, list->first) != 0 || !v->check_collision) return false;
  UI_VERIFY__append_collision(v, 1, previous ? previous->name().c_str() : "", next ? next->name().c_str() : "",
                              nullptr, nullptr);
  return true;
}

void UI_VERIFY__list_collisions(UI_VERIFY_s* v) {
  if (!v) return;
  platform::ListingDevice device;
  int count = 0;
  // Without a ring the loop is skipped, and the listing is just the dashed line and "0 collisions
  // found"; exactly one record gives the singular text.
  for (RING_node_s* n = v->collisions ? v->collisions->first : nullptr; n; n = n->next, ++count) {
    const auto* c = static_cast<const UI_VERIFY_collision_t*>(n->app_data);
    const std::string text =
        c->kind == 0
            ? platform::translate_fill("IPW collision in operation:\n%s \"%s\"\n", {c->first, c->second})
            : platform::translate_fill("Possible IPW collision in transition from\noperation %s to operation %s\n",
                                   {c->first, c->second});
    base_ListWin_OutputLine(text.c_str());
  }
  base_ListWin_OutputLine("---------------------------------------------------------");
  const std::string total = count == 1 ? platform::translate("1 collision found")
                                       : platform::translate_fill("%d collisions found", {std::to_string(count)});
  base_ListWin_OutputLine(total.c_str());
}

// ---- cut depth ---------------------------------------------------------------------------------

namespace {

// The list of the operation in `gouges` (made on the first violation).
UI_VERIFY_cut_depth_list_t* checks_depth_list(UI_VERIFY_s* v, ZQS::PARAM* operation) {
  // The ring in `gouges` is shared by two uses: here its entries are cut depth lists, in the
  // Replay page's gouge check they are UI_VERIFY_gouge_list_t. The casts cannot tell them apart,
  // so one ring must never hold both kinds.
  if (!v->gouges) v->gouges = RING_create_in_pool_private(v->pool, __FILE__, __LINE__);
  auto* ring = static_cast<RING_header_s*>(v->gouges);
  for (RING_node_s* n = ring->first; n; n = n->next) {
    auto* list = static_cast<UI_VERIFY_cut_depth_list_t*>(n->app_data);
    // Operations are compared by pointer. A null operation is a key like the others and gets one
    // list of its own, which is printed with an empty name.
    if (list->operation == operation) return list;
  }
  auto* list = static_cast<UI_VERIFY_cut_depth_list_t*>(CMEM_ALLOC(v->pool, sizeof(UI_VERIFY_cut_depth_list_t)));
  if (!list) ERROR_internal(UI_VERIFY_kSourceFile, __LINE__, "no memory for the cut depth list");
  list->operation = operation;
  // The path is the one in force at the operation's first violation; later violations do not
  // change it.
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
  // translate_fill is given texts, so numbers are formatted here first, with six decimals: 2.5
  // becomes "2.500000".
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

}  // namespace

bool UI_VERIFY__cut_depth_violated(const UI_VERIFY_s* v, double depth) {
  if (!v || !v->check_cut_depth) return false;
  // A limit of zero, within 1e-10, means that no limit is set, so no depth violates it.
  if (std::fabs(v->max_cut_depth) <= 1e-10) return false;
  // The tolerance keeps rounding from being reported: with a limit of 2, a depth of 2.000005
  // passes and 2.00002 is a violation.
  return depth > v->max_cut_depth + 1e-5;
}

void UI_VERIFY__record_cut_depth(UI_VERIFY_s* v, ZQS::PARAM* operation, PATH_event_s* event, double allowed,
                                 double depth) {
  if (!v || !event) return;
  auto* violation = static_cast<UI_VERIFY_cut_depth_violation_t*>(
      CMEM_ALLOC(v->pool, sizeof(UI_VERIFY_cut_depth_violation_t)));
  if (!violation) ERROR_internal(UI_VERIFY_kSourceFile, __LINE__, "no memory for a cut depth violation");
  // Stays null when there is no path or the event cannot be converted. The violation is kept all
  // the same and is listed with an unknown motion type.
  violation->record = nullptr;
  violation->event = event;
  violation->allowed = allowed;
  violation->depth = depth;
  // The motion record, with the feed data of the event.
  CEVENT_s record;
  MOTION_s motion;
  if (v->path && PATH_EVENT_convert(v->path, event, true, &record, &motion)) {
    // The converted record is built in locals that end with this call, so it is copied into the
    // pool, with its motion right behind it in the same block. The copy's motion pointer must lead
    // to that second part and not back to the local one.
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
  // Padding to four lines makes the indices 0 to 3 valid for every event, with empty texts where
  // the listing was shorter.
  lines.resize(4);
  checks_copy_text(violation->first, !lines[2].empty() ? lines[2] : lines[0]);
  checks_copy_text(violation->second, !lines[1].empty() ? lines[1] : lines[3]);
  RING_append(checks_depth_list(v, operation)->violations, 0, violation);
}

// The violation is recorded in every case; the switch only decides whether the user is asked. True
// means that the animation is to stop, which is answer 2, and the button for it exists only when
// from_work_procedure is set.
bool UI_VERIFY__cut_depth_exceeded(UI_VERIFY_s* v, PATH_event_s* event, bool from_work_procedure) {
  if (!v) return false;
  UI_VERIFY__record_cut_depth(v, v->current_oper, event, v->max_cut_depth, v->cut_depth);
  if (!v->pause_on_cut_depth) return false;
  MT_BUTTONS_t buttons;
  buttons.button[0].shown = true;
  buttons.button[0].answer = 1;
  if (from_work_procedure) {
    buttons.button[1].shown = true;
    buttons.button[1].label = platform::translate("Stop &Animation");
    buttons.button[1].answer = 2;
  }
  const std::string text = platform::translate_fill("Maximum Cut Depth exceeded.\n%f > %f",
                                                {checks_real(v->cut_depth), checks_real(v->max_cut_depth)});
  return MT_message_box(MT_MESSAGE_WARNING, platform::translate("Visualize"), {text}, buttons) == 2;
}

void UI_VERIFY__list_cut_depth_violations(UI_VERIFY_s* v) {
  if (!v) return;
  platform::ListingDevice device;
  int count = 0;
  auto* ring = static_cast<RING_header_s*>(v->gouges);
  for (RING_node_s* n = ring ? ring->first : nullptr; n; n = n->next) {
    const auto* list = static_cast<const UI_VERIFY_cut_depth_list_t*>(n->app_data);
    base_ListWin_OutputLine(
        platform::translate_fill("========= Beginning Cut Depth Violations for Operation %s ===========",
                             {list->operation ? list->operation->name() : std::string()})
            .c_str());
    for (RING_node_s* m = list->violations ? list->violations->first : nullptr; m; m = m->next, ++count) {
      const auto* violation = static_cast<const UI_VERIFY_cut_depth_violation_t*>(m->app_data);
      // The shape is taken from the copied record; a violation without a record or motion ends in
      // the default case of the switch.
      const int type =
          violation->record && violation->record->motion ? violation->record->motion->shape : MOTION_shape_undefined;
      const char* kind = "Unknown Motion Type";
      // Tells whether the violation's second text is printed, ahead of the first one. Arcs,
      // helices and NURBS print both; lines and unknown shapes print only the first.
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
      base_ListWin_OutputLine(platform::translate(kind).c_str());
      if (second) base_ListWin_OutputLine(violation->second);
      base_ListWin_OutputLine(violation->first);
      base_ListWin_OutputLine(
          platform::translate_fill("Maximum Allowed Cut Depth: %f", {checks_real(violation->allowed)}).c_str());
      base_ListWin_OutputLine(
          platform::translate_fill("Cut Depth of Motion      : %f", {checks_real(violation->depth)}).c_str());
      base_ListWin_OutputLine(platform::translate("---------------------------------------------------------\n").c_str());
    }
    base_ListWin_OutputLine(platform::translate_fill("%d gouges found", {std::to_string(count)}).c_str());
  }
}

// ---- the gouge check of the Replay page ----------------------------------------------------

namespace {

// A copy of a motion record in the pool (its motion right behind it).
CEVENT_s* checks_copy_record(CMEM_pool_s* pool, const CEVENT_s& record) {
  // One block holds both parts, the motion starting at copy + 1. A record without a motion gets a
  // null pointer and the rest of the block stays unused.
  auto* copy = static_cast<CEVENT_s*>(CMEM_ALLOC(pool, sizeof(CEVENT_s) + sizeof(MOTION_s)));
  if (!copy) ERROR_internal(UI_VERIFY_kSourceFile, __LINE__, "no memory for a motion record");
  copy->type = record.type;
  copy->motion = nullptr;
  if (record.motion) {
    copy->motion = reinterpret_cast<MOTION_s*>(copy + 1);
    *copy->motion = *record.motion;
  }
  return copy;
}

// The event as a motion record, with the feed in force when it has one.
bool checks_convert(ZQS::PATH_entity* path, const PATH_event_s* event, CEVENT_s* record, MOTION_s* motion) {
  // Only the answer of PATH_ENTITY_ask_feed_value is used, as the flag for the conversion; the
  // feed itself is dropped. The path is tested first, so a null path reaches neither call.
  double feed = 0.0;
  return path && PATH_EVENT_convert(path, event, PATH_ENTITY_ask_feed_value(path, event, &feed), record, motion);
}

// The gouge list of the operation in `gouges` (made on its first gouge).
UI_VERIFY_gouge_list_t* checks_gouge_list(UI_VERIFY_s* v, ZQS::PARAM* operation) {
  // Unlike checks_depth_list this does not make the ring, so `gouges` must exist already.
  // UI_VERIFY__start_gouge_check sets it together with gouge_mf, and UI_VERIFY__record_gouge
  // returns early without gouge_mf.
  auto* ring = static_cast<RING_header_s*>(v->gouges);
  for (RING_node_s* n = ring->first; n; n = n->next) {
    auto* list = static_cast<UI_VERIFY_gouge_list_t*>(n->app_data);
    if (list->operation == operation) return list;
  }
  auto* list = static_cast<UI_VERIFY_gouge_list_t*>(CMEM_ALLOC(v->pool, sizeof(UI_VERIFY_gouge_list_t)));
  if (!list) ERROR_internal(UI_VERIFY_kSourceFile, __LINE__, "no memory for a gouge list");
  list->operation = operation;
  list->gouges = RING_create_in_pool_private(v->pool, __FILE__, __LINE__);
  RING_append(ring, 0, list);
  return list;
}

// A lookup for display that makes nothing: null means that no gouge was recorded for the
// operation.
const UI_VERIFY_gouge_list_t* checks_find_gouge_list(const UI_VERIFY_s* v, const ZQS::PARAM* operation) {
  const auto* ring = static_cast<const RING_header_s*>(v->gouges);
  for (RING_node_s* n = ring ? ring->first : nullptr; n; n = n->next) {
    const auto* list = static_cast<const UI_VERIFY_gouge_list_t*>(n->app_data);
    if (list->operation == operation) return list;
  }
  return nullptr;
}

// The attribute's presence is tested before its value is asked; a missing one counts as not set,
// and so does a null operation.
bool checks_attribute_set(const ZQS::PARAM* operation, int index) {
  return operation && operation->has_attribute(index) && operation->ask_int(index) != 0;
}

// A permanent display of one-event ranges (in place of the current one).
bool checks_show_events(UI_VERIFY_s* v, const std::vector<PATH_event_s*>& events) {
  // The old display has to go before path_display is overwritten below. Each event becomes a range
  // that starts and ends with itself, added to the list made so far. With no events the list stays
  // null, so the call just clears the display, and the answer is still true.
  UI_VERIFY__clear_motions(v);
  ZQS::PTHDSP* list = nullptr;
  for (PATH_event_s* event : events)
    list = PTHDSP_create_index_list(list, event, event, v->path, 500, false, v->current_oper);
  v->path_display = list;
  if (list) PTHDSP_display_perm_list(list);
  DSS_REFRSH_refresh_display();
  return true;
}

}  // namespace

// A check that ended in an error counts as a result too, so UI_VERIFY__list_gouges does not pass
// over such an operation.
bool UI_VERIFY__has_gouge_results(const ZQS::PARAM* operation) {
  return checks_attribute_set(operation, PARAM_ATT_GOUGE_FILTER_GOUGES) ||
         checks_attribute_set(operation, PARAM_ATT_GOUGE_FILTER_COLLISIONS) ||
         checks_attribute_set(operation, PARAM_ATT_GOUGE_CHECK_ERROR);
}

bool UI_VERIFY__path_has_gouge_events(const ZQS::PATH_entity* path) {
  for (PATH_event_s* e = path ? PATH_ENTITY_ask_first_event(path) : nullptr; e; e = PATH_ENTITY_ask_next_event(path, e))
    if (e->kind == PATH_EVENT_GOUGE_MARKER) return true;
  return false;
}

void UI_VERIFY__remove_gouge_events(ZQS::PARAM* operation) { UI_SETUP__remove_gouged_markers(operation); }

// Drops what is left of an earlier check and sets up a new one for the current operation.
// Afterwards gouge_mf tells whether a check is running: if it is set, `gouges` is a new ring; if
// it is null, UI_VERIFY__record_gouge does nothing.
void UI_VERIFY__start_gouge_check(UI_VERIFY_s* v) {
  if (!v) return;
  if (v->gouges) UI_VERIFY__finish_gouge_check(v);
  ZQS::PARAM* operation = v->current_oper;
  // Old markers must not stay in the path: UI_VERIFY__record_gouge knows a gouge by the marker in
  // front of its event and would count them again. This happens even when the check is switched
  // off.
  if (operation) UI_SETUP__remove_gouged_markers(operation);
  MF_delete_mf_list(static_cast<RING_header_s*>(v->gouge_mf));
  v->gouge_mf = nullptr;
  if (!v->gouge_check || !operation) return;
  RING_header_s* list = MF_create_mf_list();
  MF_add_debug(list);
  // The operation's gouge set-up switch is on while the filter is added.
  const int setup = OPR_ask_gouge_setup(operation);
  RING_node_s* filter = nullptr;
  try {
    OPR_set_gouge_setup(operation, 1);
    filter = MF_add_gouge_check(list, operation, v->pool, nullptr, nullptr, v->gouge_check_holder != 0, false);
    OPR_set_gouge_setup(operation, setup);
  } catch (...) {
    OPR_set_gouge_setup(operation, setup);
    MF_delete_mf_list(list);
    throw;
  }
  // The list is kept only if the filter was made and MF_get_gc_report answers false. Otherwise it
  // is cleaned up and deleted, in that order, and gouge_mf stays null.
  if (filter && !MF_get_gc_report(list, nullptr)) {
    v->gouges = RING_create_in_pool_private(v->pool, __FILE__, __LINE__);
    v->gouge_mf = list;
    if (checks_attribute_set(operation, PARAM_ATT_GOUGE_CHECK_ERROR)) v->gouge_report_pending = 1;
  } else {
    MF_cleanup_gouge_check(list);
    MF_delete_mf_list(list);
  }
  // Cleared once more after the set-up, so that recording starts without markers whether or not
  // the filter was kept.
  UI_VERIFY__remove_gouge_events(operation);
}

// Runs one event through the gouge filter and then looks at the path: a gouge marker right before
// the event's master event means that this motion gouges. Needs a check begun by
// UI_VERIFY__start_gouge_check and a current path; otherwise it does nothing.
void UI_VERIFY__record_gouge(UI_VERIFY_s* v, PATH_event_s* event) {
  if (!v || !event || !v->gouge_mf || !v->path) return;
  auto* list = static_cast<RING_header_s*>(v->gouge_mf);
  CEVENT_s record;
  MOTION_s motion;
  if (!checks_convert(v->path, event, &record, &motion)) return;
  // The answer is not used; the marker looked for below is what decides.
  MF_output_event(&record, list->first);
  const PATH_event_s* master = PATH_EVENT__ask_master(v->path, event);
  const PATH_event_s* before = master ? CAM_tool_path::previous(master) : nullptr;
  if (!before || before->kind != PATH_EVENT_GOUGE_MARKER) return;
  // Converted afresh, so that the stored copy does not depend on what the list did with `record`.
  CEVENT_s copy_record;
  MOTION_s copy_motion;
  checks_convert(v->path, event, &copy_record, &copy_motion);
  auto* gouge = static_cast<UI_VERIFY_gouge_t*>(CMEM_ALLOC(v->pool, sizeof(UI_VERIFY_gouge_t)));
  if (!gouge) ERROR_internal(UI_VERIFY_kSourceFile, __LINE__, "no memory for a gouge");
  gouge->record = checks_copy_record(v->pool, copy_record);
  gouge->event = event;
  RING_append(checks_gouge_list(v, v->current_oper)->gouges, 0, gouge);
  if (v->display_gouges) {
    if (v->refresh_between_gouges) DSS_REFRSH_refresh_display();
    // The colour of the preferences goes before the record's own, and it is passed on one lower: a
    // setting of 6 is drawn with 5.
    MF_DisplayMotion(gouge->record->motion, (v->prefs ? v->prefs->gouge_colour : v->gouge_colour) - 1, true);
    v->gouge_displayed = 1;
  }
  v->gouges_found = 1;
}

// Ends the check in two separate steps. The filter list is reported and deleted on every page; the
// recorded gouges are deleted on the Replay page only. Pointers are cleared, so a second call
// finds nothing left to do there.
void UI_VERIFY__finish_gouge_check(UI_VERIFY_s* v) {
  if (!v) return;
  if (auto* list = static_cast<RING_header_s*>(v->gouge_mf)) {
    // The report belongs to the operation the filter was set up for (the
    // current operation may already be the next one).
    RING_node_s* node = MF_node_corresponding_to_key(list, MF_kGougeCheckKey, 1);
    auto* checked = node ? static_cast<ZQS::PARAM*>(APP_DATA__ask_app_data(&node->app_list, MF_kGougeCheckKey))
                         : v->current_oper;
    // The report has to come before the clean-up and the deletion, since both calls work on the
    // list that the deletion takes away.
    MF_get_gc_report(list, checked);
    if (checks_attribute_set(checked, PARAM_ATT_GOUGE_CHECK_ERROR)) v->gouge_report_pending = 1;
    MF_cleanup_gouge_check(list);
    MF_delete_mf_list(list);
    v->gouge_mf = nullptr;
  }
  // On the other pages `gouges` holds their own lists (cut depth on the 3D page).
  if (auto* ring = static_cast<RING_header_s*>(v->gouges); ring && v->page == UI_VERIFY_REPLAY) {
    // The inner rings go first, because they can be reached only through the outer one. The list
    // structures themselves came from the pool and are not released here.
    for (RING_node_s* n = ring->first; n; n = n->next)
      RING_delete(static_cast<UI_VERIFY_gouge_list_t*>(n->app_data)->gouges);
    RING_delete(ring);
    v->gouges = nullptr;
  }
}

void UI_VERIFY__list_gouges(UI_VERIFY_s* v, bool current_only) {
  if (!v) return;
  if (current_only) {
    if (!UI_VERIFY__has_gouge_results(v->current_oper)) return;
    // UI_SETUP__list_gouged_motions takes a ring of operations, so the single one is wrapped in a
    // temporary ring that is deleted right after.
    RING_header_s* ring = RING_create_private(__FILE__, __LINE__);
    RING_append(ring, 0, v->current_oper);
    UI_SETUP__list_gouged_motions(ring);
    RING_delete(ring);
    return;
  }
  bool any = false;
  for (RING_node_s* n = v->objects ? v->objects->first : nullptr; n && !any; n = n->next)
    any = UI_VERIFY__has_gouge_results(static_cast<const ZQS::PARAM*>(n->app_data));
  // One operation with results is enough for the whole ring to be handed over, those without
  // results included.
  if (any) UI_SETUP__list_gouged_motions(v->objects);
}

// False means that there is no ring of gouges at all. With a ring but no gouge for the current
// operation the answer is true, and the motions shown before are cleared.
bool UI_VERIFY__display_gouges(UI_VERIFY_s* v) {
  if (!v || !v->gouges) return false;
  std::vector<PATH_event_s*> events;
  if (const UI_VERIFY_gouge_list_t* list = checks_find_gouge_list(v, v->current_oper))
    for (RING_node_s* n = list->gouges->first; n; n = n->next)
      events.push_back(static_cast<UI_VERIFY_gouge_t*>(n->app_data)->event);
  return checks_show_events(v, events);
}

bool UI_VERIFY__display_collisions(UI_VERIFY_s* v) {
  if (!v || !v->collisions || !v->collisions->first) return false;
  std::vector<PATH_event_s*> events;
  for (RING_node_s* n = v->collisions->first; n; n = n->next) {
    const auto* c = static_cast<const UI_VERIFY_collision_t*>(n->app_data);
    // The events are displayed against the current path and operation, so those of other
    // operations must be left out. Transitions have no event and are skipped too. If nothing
    // remains, the display is cleared and the answer is still true.
    if (c->kind == 0 && c->event && c->operation == v->current_oper) events.push_back(c->event);
  }
  return checks_show_events(v, events);
}
