// What every parameter item shares: its item operations as the parameter
// dialog's dispatch finds them, item data zero-filled in the dialog's pool,
// the edited object, the length tolerance of value checks, the one-line
// "Input Error" refusal, and the common item functions (the do-nothing
// model-to/model-from, the generic activate and the activate that answers 0).
#pragma once

#include <cstdint>
#include <span>

#include "framework/ui_cstd.hpp"
#include "host/cam/param_fwd.hpp"

// The item operations of a parameter item: one row per item id, in a table
// of the area that holds the items. A null operation means the row has none
// for that role.

// Create of an item whose data lives in a tag attribute of the edited
// object; the dispatch row gives the attribute's index.
using UI_PARAM_create_at_fn = void* (*)(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int attribute);

struct UI_PARAM_item_ops_s {
  DescriptorEntry<82>::type create = nullptr;
  UI_PARAM_create_at_fn create_at = nullptr;  // used instead of create where the row names an attribute
  DescriptorEntry<83>::type load = nullptr;
  DescriptorEntry<84>::type store = nullptr;
  DescriptorEntry<85>::type build = nullptr;
  DescriptorEntry<86>::type activate = nullptr;
};

struct UI_PARAM_item_row_s {
  int id;
  UI_PARAM_item_ops_s ops;
};

// The operations of the row with that id in a table of rows; null when the
// table has no such row (id 0 is never an item id).
const UI_PARAM_item_ops_s* UI_PARAM_find_item_row(std::span<const UI_PARAM_item_row_s> rows, int item_id);

// Who serves an item id of the parameter dialog's dispatch. The areas that
// hold items register where their items are found when the library loads
// (the framework never includes them): ParamItems and WireEdm their item
// tables, Resequence the create of the "Resequence" item (4132), made like
// the operation dialog's avoidance item. Tolerances and Cycle rows are
// served from those registrations and by the dialog class itself.
enum class UI_PARAM_item_owner_t { None, ParamItems, WireEdm, Tolerances, Resequence, Cycle };
// The operations of an item id; null when the owner has no such item.
using UI_PARAM_find_item_fn = const UI_PARAM_item_ops_s* (*)(int item_id);
// Null unregisters.
void UI_PARAM_register_item_finder(UI_PARAM_item_owner_t owner, UI_PARAM_find_item_fn find);
// The registered owner's operations of the id; null when nothing is
// registered for the owner or it has no such item.
const UI_PARAM_item_ops_s* UI_PARAM_find_registered_item(UI_PARAM_item_owner_t owner, int item_id);

struct UI_PARAM_s;

// What the parameter dialog class asks of the parameter items besides their
// operations; registered by them when the library loads (null unregisters).
struct UI_PARAM_item_hooks_s {
  void (*register_status_attributes)();  // once, when the class is set up
  // On the dialog's setup callback, after its own sensitivities.
  void (*update_dialog_items)(DLG_cb_data_s* cb_data, UI_PARAM_s* dialog);
};
void UI_PARAM_register_item_hooks(const UI_PARAM_item_hooks_s* hooks);
const UI_PARAM_item_hooks_s* UI_PARAM_ask_item_hooks();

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
