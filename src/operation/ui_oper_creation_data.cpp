#include "operation/ui_oper_creation_data.hpp"

#include "host/cam/operation.hpp"
#include "ui_setup_creation_data.hpp"

void UI_OPER_creation_data_cb(int /*reason*/, const void* call_data, void* client_data) {
  const auto* report = static_cast<const OPR_creation_call_data_s*>(call_data);
  auto* record = static_cast<UI_SETUP_creation_data_s*>(client_data);
  if (!report || !record) return;
  record->user_exit_answer = report->user_exit_answer;
  record->user_exit_status = report->user_exit_status;
}

// One function, two names: the second name is an alias of the first symbol.
extern "C" void OPR_copy_user_exit_result_cb(int reason, const void* call_data, void* client_data)
    __attribute__((alias("UI_OPER_creation_data_cb")));
