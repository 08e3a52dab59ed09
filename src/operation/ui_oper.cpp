#include "operation/ui_oper.hpp"

#include <exception>

#include "host/cam/ipw_2d.hpp"
#include "host/error.hpp"
#include "host/object.hpp"
#include "host/pool.hpp"

namespace {

UI_OPER_descriptor_s g_descriptor;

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

void UI_OPER_init_class() {
  UI_PARAM_init_class();
  if (!begin_class_setup(g_descriptor, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, UI_OPER_kClassNumber))
    return;
  set_descriptor_entry<127>(g_descriptor.entries, UI_OPER_show_2d_workpiece);
}

UI_OPER_descriptor_s* UI_OPER_ask_descriptor() {
  UI_OPER_init_class();
  return &g_descriptor;
}

bool UI_OPER_is_oper_dialog(const UI_CSTD_s* dialog) {
  return dialog && host::class_derives_from(dialog->descriptor, UI_OPER_ask_descriptor()->entries);
}
