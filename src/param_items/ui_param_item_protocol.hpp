// What every parameter item shares: item data zero-filled in the dialog's
// pool, the edited object, the length tolerance of value checks, the one-line
// "Input Error" refusal, and the common item functions (the do-nothing
// model-to/model-from, the generic activate and the activate that answers 0).
#pragma once

#include <cstdint>

#include "framework/ui_cstd.hpp"
#include "host/cam/param_fwd.hpp"

// Zero-filled data of type T (a plain record) in the dialog's pool, recorded
// under the item's source file and line; it lives until the pool goes.
void* UI_PARAM_alloc_item_data(UI_CSTD_s* dialog, std::size_t size, const char* file, int line);
#define UI_PARAM_NEW_ITEM_DATA(T, dialog) \
  static_cast<T*>(UI_PARAM_alloc_item_data((dialog), sizeof(T), __FILE__, __LINE__))

// The object the parameter dialog edits; null when the dialog has none.
ZQS::PARAM* UI_PARAM_item_object(UI_CSTD_s* dialog);

// The system length tolerance that value checks allow.
double UI_PARAM_value_tolerance();
// v < -tol: below zero beyond the tolerance.
bool UI_PARAM_below_zero(double value);
// The one rule for "unchanged" of the items that store only a change:
// |typed - stored| > the length tolerance is a change, which they write;
// anything within it is the stored value, which they leave alone (an
// inherited value stays inherited).
bool UI_PARAM_differs(double typed, double stored);

// The writes of items whose rule stores every value: a value equal to what
// the object holds (what the dialog showed it) is not written again, so that
// an unchanged OK writes nothing and an inherited or default value is not
// made the object's own; any other value is written as the rule says.
void UI_PARAM_set_int_if_changed(ZQS::PARAM& object, int attribute, int value);
void UI_PARAM_set_real_if_changed(ZQS::PARAM& object, int attribute, double value);
void UI_PARAM_set_length_if_changed(ZQS::PARAM& object, int attribute, double value);
void UI_PARAM_set_logical_if_changed(ZQS::PARAM& object, int attribute, bool value);
void UI_PARAM_set_tag_if_changed(ZQS::PARAM& object, int attribute, std::uint32_t value);

// Shows the refusal of a typed value: an error dialog titled "Input Error"
// (or the item's own title) with the one message line; answers 0, the
// answer of a refusing model-from.
int UI_PARAM_refuse(const char* message, const char* title = nullptr);

// The common item functions.
int UI_PARAM__do_nothing(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);  // model-to/model-from: 1
int UI_PARAM__act_generic(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);  // -2
int UI_PARAM__act_zero(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);     // 0

// The generic activate under the exported names that classes of other
// libraries put into their own dispatch.
extern "C" {
int UI_PARAM__act_check_collision(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
int UI_PARAM__act_feed_side_cut(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
int UI_PARAM__act_use_ipw(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
// Feed (4000): runs the feeds and speeds dialog of the edited object; the
// item's modified flag tells whether it ended with OK; answers its answer.
int UI_PARAM__act_feed(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
}
