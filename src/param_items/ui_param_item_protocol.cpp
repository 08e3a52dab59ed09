/*
 * Supplies the small steps that parameter items share: memory from the dialog's pool, the edited
 * object, the tests on typed values, and fixed answers for callbacks with nothing to do. It keeps
 * no state between calls, so whatever lasts sits in the dialog, its pool or the item. The exported
 * activates pass on to the generic one, except the feed activate, which runs a dialog and marks
 * its outcome on the item.
 */
#include "param_items/ui_param_item_protocol.hpp"

#include <algorithm>
#include <cmath>

#include "framework/ui_param.hpp"
#include "framework/ui_param_feeds.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/toolkit/message.hpp"

namespace {

constexpr const char* kInputErrorTitle = "Input Error";
// Relative size of the round-off a value picks up on its way through the
// field (text conversion, unit round trip); anything larger is a change.
constexpr double kRoundOff = 1e-9;

}  // namespace

void* UI_PARAM_alloc_item_data(UI_CSTD_s* dialog, std::size_t size, const char* file, int line) {
  return CMEM_private_alloc_in_pool(dialog->pool, size, file, line);
}

ZQS::PARAM* UI_PARAM_item_object(UI_CSTD_s* dialog) { return dialog ? UI_PARAM_of(dialog)->param : nullptr; }

double UI_PARAM_value_tolerance() { return EQ_ask_length_tolerance(); }

bool UI_PARAM_below_zero(double value) { return value < -UI_PARAM_value_tolerance(); }

// For magnitudes up to 1 the allowance stays at 1e-9, so a stored zero still has a margin; a
// stored 500 gives 5e-7. The length tolerance caps the result for large values.
double UI_PARAM_roundoff_tolerance(double stored) {
  return std::min(kRoundOff * std::max(1.0, std::fabs(stored)), UI_PARAM_value_tolerance());
}

bool UI_PARAM_differs(double typed, double stored) {
  return std::fabs(typed - stored) > UI_PARAM_roundoff_tolerance(stored);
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
  // Any other answer clears the flag, even one set by an earlier run.
  if (item) item->modified = answer == MT_ANSWER_OK ? 1 : 0;
  return answer;
}

}  // extern "C"
