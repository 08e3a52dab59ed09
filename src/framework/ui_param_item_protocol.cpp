/*
 * Serves the operations of parameter items from file-level registries, a finder per owner and one
 * set of hooks, and supplies small helpers that item code uses to compare, write and refuse
 * values. A lookup goes from owner to registered finder to that area's row table, so registration
 * has to come before the first lookup; until then the answer is null. The conditional write
 * helpers read the object first and call a setter on a difference. The activates are thin: several
 * forward to the generic one, while the feed one runs a dialog and records the outcome in the
 * item.
 */
#include "framework/ui_param_item_protocol.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "framework/ui_param.hpp"
#include "framework/ui_param_feeds.hpp"
#include "host/cam/param.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/toolkit/message.hpp"

namespace {

constexpr const char* kInputErrorTitle = "Input Error";

// Cycle is the last enumerator, with value 5, so this gives 6 slots, one per owner including None.
// An owner added after Cycle needs this line changed too, or its index would fall outside the
// array.
constexpr std::size_t kOwners = static_cast<std::size_t>(UI_PARAM_item_owner_t::Cycle) + 1;
std::array<UI_PARAM_find_item_fn, kOwners> item_finders{};
const UI_PARAM_item_hooks_s* item_hooks = nullptr;

}  // namespace

const UI_PARAM_item_ops_s* UI_PARAM_find_item_row(std::span<const UI_PARAM_item_row_s> rows, int item_id) {
  if (item_id == 0) return nullptr;
  auto it =
      std::find_if(rows.begin(), rows.end(), [item_id](const UI_PARAM_item_row_s& row) { return row.id == item_id; });
  // The answer points into the caller's table, so it is good only as long as that table lives.
  // With duplicate ids the first row wins.
  return it == rows.end() ? nullptr : &it->ops;
}

void UI_PARAM_register_item_finder(UI_PARAM_item_owner_t owner, UI_PARAM_find_item_fn find) {
  item_finders[static_cast<std::size_t>(owner)] = find;
}

const UI_PARAM_item_ops_s* UI_PARAM_find_registered_item(UI_PARAM_item_owner_t owner, int item_id) {
  UI_PARAM_find_item_fn find = item_finders[static_cast<std::size_t>(owner)];
  return find ? find(item_id) : nullptr;
}

void UI_PARAM_register_item_hooks(const UI_PARAM_item_hooks_s* hooks) { item_hooks = hooks; }
const UI_PARAM_item_hooks_s* UI_PARAM_ask_item_hooks() { return item_hooks; }

void* UI_PARAM_alloc_item_data(UI_CSTD_s* dialog, std::size_t size, const char* file, int line) {
  return CMEM_private_alloc_in_pool(dialog->pool, size, file, line);
}

ZQS::PARAM* UI_PARAM_item_object(UI_CSTD_s* dialog) { return dialog ? UI_PARAM_of(dialog)->param : nullptr; }

double UI_PARAM_value_tolerance() { return EQ_ask_length_tolerance(); }

bool UI_PARAM_below_zero(double value) { return value < -UI_PARAM_value_tolerance(); }

bool UI_PARAM_differs(double typed, double stored) { return std::fabs(typed - stored) > UI_PARAM_value_tolerance(); }

void UI_PARAM_set_int_if_changed(ZQS::PARAM& object, int attribute, int value) {
  if (object.ask_int(attribute) != value) object.set_int(attribute, value);
}
void UI_PARAM_set_real_if_changed(ZQS::PARAM& object, int attribute, double value) {
  // Compared exactly, without the length tolerance that UI_PARAM_differs allows, so even a tiny
  // change is written.
  if (object.ask_real(attribute) != value) object.set_real(attribute, value);
}
void UI_PARAM_set_length_if_changed(ZQS::PARAM& object, int attribute, double value) {
  if (object.ask_length(attribute) != value) object.set_length(attribute, value);
}
void UI_PARAM_set_logical_if_changed(ZQS::PARAM& object, int attribute, bool value) {
  if (object.ask_logical(attribute) != value) object.set_logical(attribute, value);
}

void UI_PARAM_set_tag_if_changed(ZQS::PARAM& object, int attribute, std::uint32_t value) {
  if (object.ask_tag(attribute) != value) object.set_tag(attribute, value);
}

int UI_PARAM_refuse(const char* message, const char* title) {
  mtErrorDialog(title ? title : kInputErrorTitle, {message});
  return 0;
}

int UI_PARAM__do_nothing(UI_CSTD_s*, UI_CSTD_custom_item_s*) { return 1; }

int UI_PARAM__act_generic(UI_CSTD_s*, UI_CSTD_custom_item_s*, int) { return MT_ANSWER_OK; }

int UI_PARAM__act_zero(UI_CSTD_s*, UI_CSTD_custom_item_s*, int) { return 0; }

extern "C" {

int UI_PARAM__act_check_collision(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer) {
  return UI_PARAM__act_generic(dialog, item, answer);
}

int UI_PARAM__act_feed_side_cut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer) {
  return UI_PARAM__act_generic(dialog, item, answer);
}

int UI_PARAM__act_use_ipw(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer) {
  return UI_PARAM__act_generic(dialog, item, answer);
}

int UI_PARAM__act_feed(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  const int answer = UI_PARAM_feedrate_dialog(UI_PARAM_item_object(dialog));
  // An answer other than OK clears the flag, including one left from an earlier run.
  if (item) item->modified = answer == MT_ANSWER_OK ? 1 : 0;
  return answer;
}

}  // extern "C"
