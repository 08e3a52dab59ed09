#include "operation/ui_oper.hpp"

#include "host/object.hpp"
#include "operation/ui_oper_path_actions.hpp"

namespace {

UI_OPER_descriptor_s g_descriptor;

}  // namespace

void UI_OPER_init_class() {
  UI_PARAM_init_class();
  if (!begin_class_setup(g_descriptor, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, UI_OPER_kClassNumber))
    return;
  UI_OPER__set_path_entries(g_descriptor);
}

UI_OPER_descriptor_s* UI_OPER_ask_descriptor() {
  UI_OPER_init_class();
  return &g_descriptor;
}

bool UI_OPER_is_oper_dialog(const UI_CSTD_s* dialog) {
  return dialog && host::class_derives_from(dialog->descriptor, UI_OPER_ask_descriptor()->entries);
}
