// The user behind the toolkit. Every dialog and message box of the host goes
// to the driver of the installed context: a ScriptedDriver in tests, a
// ConsoleDriver in the demo host.
#pragma once

#include "host/toolkit/dialog.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/message.hpp"
#include "host/uifw.hpp"
#include "host/toolkit/pick.hpp"

namespace host {

class UiDriver {
 public:
  virtual ~UiDriver() = default;
  // Works an opened dialog until it has ended; answers its answer.
  virtual int runDialog(DialogSession& session) = 0;
  virtual int message(const MessageBox& box) = 0;
  // Works a builder dialog of the interface framework; answers -2 (OK) or -3
  // (Cancel). A driver that cannot show builder dialogs raises UsageError.
  virtual int builderDialog(const BuilderRequest& request);
  // A graphics-window request: a point, a vector or a picked object.
  virtual PickReply pick(const PickRequest& request) = 0;
  // A message the user may switch off: answers as `message` and sets
  // `dont_show_again` when the user asked not to see it again. The default
  // shows a plain message box and never switches it off.
  virtual int userControlledMessage(const MessageBox& box, bool& dont_show_again);
  // The file box; a driver that cannot show one raises UsageError.
  virtual FileBoxReply fileBox(const FileBoxRequest& request);
  // Serves the animation box until it is closed (by the program through
  // its loop, or by the user's Stop). The default runs the box's loop until
  // the program closes it, and stops it when nothing is left to run.
  virtual void animationBox(AnimationBox& box);
  // The application's event loop between dialogs (UI_APP_event_loop):
  // serves the steps that need no dialog. The default has none to serve.
  virtual void eventLoop() {}
  // Whether the user's input has ended (a closed console, the end of a
  // script): every dialog shown from now on is cancelled at once.
  virtual bool inputEnded() const { return false; }
};

// Renders a dialog as text, one line per visible entry, as both drivers show it.
std::string render_dialog(const DialogSession& session);

}  // namespace host
