#include "operation/ui_oper_path_actions.hpp"

#include <exception>

#include "framework/ui_cstd.hpp"
#include "host/cam/ipw_2d.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "operation/ui_oper_items.hpp"

int UI_OPER__path_actions_dialog_cb(DLG_cb_data_s* cb_data, void* client_data, MT_call_data_s*) {
  auto* dialog = static_cast<UI_CSTD_s*>(client_data);
  if (!dialog || !cb_data || !cb_data->dialog) return 1;
  int first = UI_CSTD_kNoIndex;
  int last = UI_CSTD_kNoIndex;
  void* data = nullptr;
  if (!UI_CSTD_entry<56>(dialog)(dialog, UI_PARAM_ITEM_PATH_ACTIONS, &first, &last, &data)) return 1;
  if (first == UI_CSTD_kNoIndex) return 1;
  // The item keeps its chosen action as an int at the head of its data.
  if (data) *static_cast<int*>(data) = mtAskItemInt(cb_data->dialog, first);
  UI_CSTD_entry<61>(dialog)(dialog);
  return 1;
}

namespace {

constexpr const char* kDisplayPoolName = "UI_OPER-__display_2d_ipw-for display ipw";
constexpr std::size_t kDisplayPoolBlock = 1024;

}  // namespace

void UI_OPER_show_2d_workpiece(UI_CSTD_s* dialog, bool first, bool second, bool third, bool /*unused*/) {
  try {
    PARAM* operation = dialog ? UI_PARAM_of(dialog)->param : nullptr;
    if (!operation) return;
    const CAM_ipw_s* ipw = OPR_ask_in_process_workpiece(operation, first, second, third);
    if (!ipw || !DISP_can_begin_temporary_display() || ipw->kind != CAM_IPW_2D_PATH) return;
    host::PoolGuard pool(kDisplayPoolName, kDisplayPoolBlock);
    const int color = CP_ask_uncut_geometry_color();
    for (const auto& chain : ipw->chains) DISP_temp_chain(chain, color);
  } catch (...) {
    // Showing the workpiece is a courtesy: a failure is noted with its
    // source position and the dialog goes on.
    host::Error error = host::to_severe(std::current_exception(), __FILE__, __LINE__);
    ERROR_note(error.file().c_str(), error.line(), error.message());
  }
}

void UI_OPER__set_path_entries(UI_OPER_descriptor_s& table) {
  set_descriptor_entry<127>(table.entries, UI_OPER_show_2d_workpiece);
}
