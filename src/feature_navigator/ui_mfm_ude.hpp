// Start and end events of machining features: the list of a feature
// group's operations in which the user checks those the events apply to,
// and the event set made for them and the selected features.
#pragma once

#include <cstdint>
#include <vector>

#include "host/cam/features.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/toolkit/items.hpp"

namespace ZQS {
class EASYTL_app;
}

// The event kinds: start events and end events.
inline constexpr int PARAM_MAP_START_UDE = 5;
inline constexpr int PARAM_MAP_END_UDE = 6;

// The check states of the list's operations.
inline constexpr int UI_MFM_UDE_CHECKED = 2;
inline constexpr int UI_MFM_UDE_UNCHECKED = 1;

// One run of the list dialog.
struct UI_MFM_ude_data_s {
  ZQS::PARAM* group = nullptr;
  std::vector<ZQS::PARAM*> operations;  // the group's operations, in its order
  int operation_count = 0;
  std::vector<int> check_states;   // one per operation: 2 checked, 1 (or anything else) unchecked
  ZQS::NCFEAT** features = nullptr;
  int feature_count = 0;
  int token = PARAM_MAP_START_UDE;
  ZQS::EASYTL_app* tree = nullptr;  // the list's tree application while the dialog is up
};

// The list dialog "Operation List Dialog" for the group's operations; -2
// when the user accepted (the events made stay), -3 or -4 when cancelled
// (every event made in this run is undone). No group, no features or a
// count of 0, and a group without operations, answer -2 at once.
int UI_MFM_ude_select_operations(ZQS::PARAM* group, ZQS::NCFEAT** features, int feature_count, int token);

// The operation tree of the list: one checkable row per operation (ids 1,
// 2, ... in operation order, the operation's name), checked as its state.
int UI_MFM_ude_tree_init_cb(MT_dialog_s* dialog, void* data);
// A row's check box changed to the value (0 checked, 1 unchecked).
void UI_MFM_ude_check_cb(ZQS::EASYTL_app* app, std::uint32_t node, int value, void* data);
// The dialog's set-up: the button "User Defined Events" is sensitive only
// while an operation is checked.
int UI_MFM_ude_dialog_cb(DLG_cb_data_s* cb, void* data, MT_call_data_s* call);
// "User Defined Events": an event set for the checked operations and the
// features, edited in the event-set dialog and committed when it is accepted.
void UI_MFM_ude_apply(UI_MFM_ude_data_s* data);
// Empties the record (a null record is allowed).
void UI_MFM_ude_free_data(UI_MFM_ude_data_s* data);
