// The navigator's callback table: 75 entries of a function, its client data
// and the sensitivity of the command it stands for; a run of one entry sets
// the handle up for the callback and, for modal entries, brackets the run.
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/toolkit/menubar.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_details.hpp"
#include "navigator/ui_ont_internal.hpp"

using ZQS::UI_ONT_app;

namespace {

constexpr const char* kSimulationButton = "ZQ_SIMULATION_TALVERON";
constexpr int kCallbackStatementDone = 21;  // last navigator action after a callback statement

bool valid_index(int index) { return index >= 0 && index < UI_ONT_kCallbacks; }

// A modal entry runs in the toolkit's exception bracket (unless the wizard
// runs with integrated simulation available), with the navigator marked modal
// and the create dialog's selection hook off; all is put back however the
// callback ends, and its exception goes on.
class ModalRun {
 public:
  explicit ModalRun(UI_ONT_app* app) : app_(app) {
    int button = 0;
    bool available = false;
    if (MB_ask_button_by_name(MB_ask_main_menubar(), kSimulationButton, &button) == 0)
      MB_ask_availability(MB_ask_main_menubar(), button, &available);
    bracket_ = !(UI_CAM_ask_wizard_app() && available);
    if (bracket_) zqUIbeginException();
    was_open_ = app_->AskDA2open();
    app_->SetDA2open(true);
    hook_taken_ = app_->EnableCreationSelectionHook(false);
    // The details panel cannot apply while the statement runs.
    details_ = app_->AskInheritanceWindow();
    if (details_) details_->SetOkSensitivity(false);
  }
  // A nested modal run leaves the outer run's state as it found it.
  ~ModalRun() {
    app_->SetDA2open(was_open_);
    if (hook_taken_) app_->EnableCreationSelectionHook(true);
    if (details_) details_->SetOkSensitivity(true);
    if (bracket_) zqUIendException();
  }
  ModalRun(const ModalRun&) = delete;
  ModalRun& operator=(const ModalRun&) = delete;

 private:
  UI_ONT_app* app_;
  bool bracket_ = false;
  bool was_open_ = false;
  bool hook_taken_ = false;
  ZQS::UI_ONT_inheritance_panel* details_ = nullptr;
};

// The record of a run exists only during the run: the application and the
// handle point at what they pointed at before once it ends, on every path.
class CallbackRecordScope {
 public:
  CallbackRecordScope(UI_ONT_app* app, UI_ONT_s* ont, UI_ONT_callback_struct_s* record)
      : app_(app), ont_(ont), app_before_(app->AskCallbackStruct()), ont_before_(ont ? ont->callback_struct : nullptr) {
    app_->SetCallbackStruct(record);
  }
  ~CallbackRecordScope() {
    app_->SetCallbackStruct(app_before_);
    if (ont_) ont_->callback_struct = ont_before_;
  }
  CallbackRecordScope(const CallbackRecordScope&) = delete;
  CallbackRecordScope& operator=(const CallbackRecordScope&) = delete;

 private:
  UI_ONT_app* app_;
  UI_ONT_s* ont_;
  UI_ONT_callback_struct_s* app_before_;
  UI_ONT_callback_struct_s* ont_before_;
};

// The handle's reason and client data come back after the callback, and the
// session records the run, however the callback ends.
class HandleScope {
 public:
  explicit HandleScope(UI_ONT_s* ont) : ont_(ont), reason_(ont->reason), client_data_(ont->client_data) {}
  ~HandleScope() {
    ont_->client_data = client_data_;
    ont_->reason = reason_;
    if (UI_ZID_arssion_s* session = UI_CAM_ask_session()) session->last_navigator_action = kCallbackStatementDone;
  }
  HandleScope(const HandleScope&) = delete;
  HandleScope& operator=(const HandleScope&) = delete;

 private:
  UI_ONT_s* ont_;
  std::int16_t reason_;
  void* client_data_;
};

}  // namespace

int UI_ONT_register_callback(UI_ONT_s* ont, UI_ONT_callback_fn* functions, UI_ONT_app_types_cb_t* indices,
                             void** client_data, int count) {
  if (!ont || !ont->app) return UI_ONT_ERR_NO_ITEM;
  if (!functions || !indices || count <= 0) return 0;
  for (int i = 0; i < count; ++i) {
    if (!valid_index(indices[i])) continue;
    ont->app->SetCBFunction(indices[i], functions[i]);
    ont->app->SetCBClientData(indices[i], client_data ? client_data[i] : nullptr);
  }
  return 0;
}

void UI_ONT_enable_menu_entry(UI_ONT_s* ont, UI_ONT_app_types_cb_t* indices, int count, bool sensitive) {
  if (!ont || !ont->app || !indices) return;
  for (int i = 0; i < count; ++i)
    if (valid_index(indices[i])) ont->app->SetMenuEntrySens(indices[i], sensitive);
}

int UI_ONT__run_current_callback(UI_ONT_s* ont) {
  UI_ONT_app* app = ont ? ont->app : nullptr;
  if (!app) return UI_ONT_ERR_NO_ITEM;
  HandleScope handle(ont);
  const int index = app->AskCBIndex();
  if (!valid_index(index)) return UI_ONT_ERR_NO_CALLBACK;
  UI_ONT_callback_fn function = app->AskCBFunction(index);
  if (!function) return UI_ONT_ERR_NO_CALLBACK;
  ont->app = app;
  ont->reason = static_cast<std::int16_t>(app->AskCBReason());
  ont->callback_struct = app->AskCallbackStruct();
  ont->view = app->AskVisibleTree();
  ont->client_data = app->AskCBClientData(index);
  return function(ont);
}

void UI_ONT_exec_cb_statements(UI_ONT_app* app, int index, int reason, int value, bool modal) {
  if (!app) return;
  UI_ONT_s* ont = app->Ask_UI_ONT();
  app->SetCBIndex(index);
  app->SetCBReason(reason);
  app->SetCBActive(true);
  UI_ONT_callback_struct_s record{static_cast<std::int16_t>(reason), static_cast<std::int16_t>(value), ont};
  {
    CallbackRecordScope scope(app, ont, &record);
    if (modal) {
      ModalRun run(app);
      UI_ONT__run_current_callback(ont);
    } else {
      UI_ONT__run_current_callback(ont);
    }
  }
  UI_ONT__update_menubar(app, ont ? ont->view : app->AskVisibleTree());
}
