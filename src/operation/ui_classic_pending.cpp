// Temporary: removed when the classic dialog utilities land.
#include "host/toolkit/dialog.hpp"
#include "operation/ui_classic_util.hpp"
#include "operation/ui_disp_params.hpp"

int CUI_end_eventloop_cb(DLG_cb_data_s* dialog, void*, MT_call_data_s*) {
  if (dialog && dialog->dialog) mtEndEventLoop(dialog->dialog, dialog->index);
  return 1;
}

// Leaves the options as they are and answers Cancel.
int UI_DISP_display_params_dialog(UI_PARAM_s*, UI_PARAM_disp_opts_s*, int, int) { return 2; }
