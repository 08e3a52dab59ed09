/*
 * Runs builder dialogs for the edit and create commands and keeps the current mode and component.
 * The commands all go through run, which calls the work registered for the class name, then the
 * context's driver, and on an OK answer the commits. The mode set beforehand travels in the
 * request.
 */
#include "host/uifw.hpp"

#include <map>
#include <string>

#include "host/context.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/driver.hpp"
#include "host/toolkit/message.hpp"

namespace {

struct Framework {
  int mode = 0;
  ZQS::UIFW::Component* current = nullptr;
};

Framework& framework() { return host::context().slot<Framework>(); }

// One map for the process, unlike the Framework slot of the context; built at first use, so other
// static initialisers can register work too.
std::map<std::string, host::BuilderDialogWork>& dialog_work() {
  static std::map<std::string, host::BuilderDialogWork> work;
  return work;
}

std::map<std::string, host::BuilderDialogCommit>& dialog_commit() {
  static std::map<std::string, host::BuilderDialogCommit> commit;
  return commit;
}

int run(const char* class_name, ZQS::OM::Object* data, bool with_undo, bool create = false,
        void* client_data = nullptr) {
  host::BuilderRequest request{class_name ? class_name : "", data, with_undo, framework().mode, create, client_data};
  const auto work = dialog_work().find(request.class_name);
  // A nonzero answer of the work is returned at once: with 2, the driver is not asked and nothing
  // is committed. Zero goes on to the dialog.
  if (work != dialog_work().end())
    if (const int ended = work->second(data)) return ended;
  const int answer = host::context().driver().builderDialog(request);
  if (answer == UIFW_ANSWER_OK) {
    // The data's own Commit comes before the registered one; null data, or data without the
    // interface, skips only this step.
    if (auto* committed = dynamic_cast<ZQS::UIFW::IBuilderCommit*>(data)) committed->Commit();
    if (const auto commit = dialog_commit().find(request.class_name); commit != dialog_commit().end())
      commit->second(data);
  }
  return answer;
}

}  // namespace

void UIFW_set_mode(int mode) { framework().mode = mode; }
int UIFW_ask_mode() { return framework().mode; }
ZQS::UIFW::Component* UIFW_ask_current_component() { return framework().current; }
void UIFW_set_current_component(ZQS::UIFW::Component* component) { framework().current = component; }
int UIFW_edit_command(const char* class_name, ZQS::OM::Object* data) { return run(class_name, data, false); }
int UIFW_edit_with_undo_command(const char* class_name, ZQS::OM::Object* data) {
  return run(class_name, data, true);
}
int UIFW_create_command(const char* class_name, ZQS::OM::Object* data, void* client_data) {
  return run(class_name, data, false, true, client_data);
}

namespace host {

// An empty function removes the entry, so run goes straight to the driver for that class.
void set_builder_dialog_work(const std::string& class_name, BuilderDialogWork work) {
  if (work)
    dialog_work()[class_name] = work;
  else
    dialog_work().erase(class_name);
}

void set_builder_dialog_commit(const std::string& class_name, BuilderDialogCommit commit) {
  if (commit)
    dialog_commit()[class_name] = commit;
  else
    dialog_commit().erase(class_name);
}

// The exception passes through run uncaught, so no commit follows.
int UiDriver::builderDialog(const BuilderRequest& request) {
  throw UsageError("this driver cannot show the builder dialog " + request.class_name);
}

}  // namespace host

void UIFW_show_message(const char* text) { mtInformationDialog("Information", {text ? text : ""}); }

void UIFW_display_error(int code, const char* message) {
  mtErrorDialog("Error", {"Error code " + std::to_string(code), message ? message : ""});
}
