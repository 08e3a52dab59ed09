// Temporary: removed when the group editing items land.
// Stand-ins of the group-editing functions the Reference Tool item and the
// Machine Control dialog call, so that they link before those items exist.
#include "operation/ui_oper_group_edit.hpp"

int UI_OPER_group_edit_reselect_dialog(UI_OPER_s*, UI_OPER_ci_group_edit_data_s*) { return MT_ANSWER_CANCEL; }

bool UI_OPER_library_tool(ZQS::PARAM*, UI_OPER_ci_group_edit_data_s*) { return false; }

int UI_OPER_run_group_edit_dialog(UI_PARAM_s* dialog, const char* cue, const char* title) {
  if (!dialog) return MT_ANSWER_CANCEL;
  CAM_item_id_s list[1] = {};
  UI_CSTD_set_item_id(&list[0], UI_OPER_ITEM_GROUP_EDITING, " ");
  return UI_CSTD_entry<50>(&dialog->head)(&dialog->head, list, 1, nullptr, title, cue, nullptr);
}
