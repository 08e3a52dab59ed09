// The interface framework: runs builder dialogs by interface class name with
// one object-model data object. Who answers the dialog is the installed
// driver (a scripted step `builder ok|cancel` in tests).
#pragma once

#include <string>

namespace ZQS::OM { class Object; }

constexpr int UIFW_MODE_BUILDER_COMMAND = 3;  // mode set before every builder command
constexpr int UIFW_ANSWER_OK = -2;
constexpr int UIFW_ANSWER_CANCEL = -3;
constexpr int UIFW_ANSWER_BACK = -4;

void UIFW_set_mode(int mode);
int UIFW_ask_mode();
// Runs the dialog of the class on the data object; answers the dialog's answer.
int UIFW_edit_command(const char* class_name, ZQS::OM::Object* data);
// The same, recording the dialog's changes for the user's undo.
int UIFW_edit_with_undo_command(const char* class_name, ZQS::OM::Object* data);
// Runs the dialog of a command that creates or works with a builder (the
// data object); the client data (may be null) is handed to the dialog.
int UIFW_create_command(const char* class_name, ZQS::OM::Object* data, void* client_data);

namespace ZQS::UIFW {

// A component of the interface framework (the dialog that is open).
class Component {
 public:
  virtual ~Component() = default;
};

// A component that generates tool paths: the operation dialogs.
class IPathGenerator {
 public:
  virtual ~IPathGenerator() = default;
  // Runs a tool-path action of the dialog (generate, replay, ...).
  virtual void DoToolPathAction(int action) = 0;
};

// A builder whose dialog applies it when the user chooses OK: the
// framework commits it after the driver answered OK, before the answer goes
// back to the caller.
class IBuilderCommit {
 public:
  virtual ~IBuilderCommit() = default;
  virtual int Commit() = 0;
};

}  // namespace ZQS::UIFW

// The framework's current component, or null when none is open.
ZQS::UIFW::Component* UIFW_ask_current_component();
void UIFW_set_current_component(ZQS::UIFW::Component* component);  // host side

namespace host {

// One builder dialog as the framework hands it to the driver.
struct BuilderRequest {
  std::string class_name;
  ZQS::OM::Object* data = nullptr;
  bool with_undo = false;
  int mode = 0;  // framework mode when the command ran
  bool create = false;         // run by UIFW_create_command
  void* client_data = nullptr;  // the create command's client data
};

}  // namespace host

namespace host {

// Host side: the work the dialog of a class does itself before the user
// answers it (a stand-in dialog's own questions on its data object). The
// work answers 0 to let the user answer the dialog, or the dialog's answer
// (UIFW_ANSWER_BACK or UIFW_ANSWER_CANCEL) when it ended there. Registered
// once for the process; null removes it.
using BuilderDialogWork = int (*)(ZQS::OM::Object* data);
void set_builder_dialog_work(const std::string& class_name, BuilderDialogWork work);
// Host side: what the dialog of a class applies when the user answers OK
// (a stand-in dialog whose data object holds its builder). Registered once
// for the process; null removes it.
using BuilderDialogCommit = void (*)(ZQS::OM::Object* data);
void set_builder_dialog_commit(const std::string& class_name, BuilderDialogCommit commit);

}  // namespace host

// The framework's message service: an information message for the user.
void UIFW_show_message(const char* text);
// The framework's error display: an error dialog titled "Error" whose lines
// are "Error code <code>" and the message.
void UIFW_display_error(int code, const char* message);
