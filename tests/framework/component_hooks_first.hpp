// Test helper: a scripted user in front of a toolkit that runs the OK hooks
// of a dialog's components before the dialog's own. The hooks of the first
// dialog that comes up run as it is shown, as they would at its first OK,
// whatever the dialog's own check then answers.
#pragma once

#include "host/toolkit/dialog.hpp"
#include "host/toolkit/scripted_driver.hpp"

class ComponentHooksFirstDriver : public host::ScriptedDriver {
 public:
  int runDialog(host::DialogSession& session) override {
    if (!done_) {
      done_ = true;
      for (int i = 0; i < session.count(); ++i) {
        const MT_item_s& item = session.item(i);
        if (item.type != MT_KIND_OK_HOOK || session.widget(i).component < 0 || !item.dialog_fn) continue;
        DLG_cb_data_s cb{&session, i};
        MT_call_data_s call;
        call.int_value = MT_ANSWER_OK;
        item.dialog_fn(&cb, item.dialog_client, &call);
      }
    }
    return ScriptedDriver::runDialog(session);
  }

 private:
  bool done_ = false;
};
