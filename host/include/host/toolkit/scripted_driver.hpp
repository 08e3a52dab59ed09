// The driver of tests: a queue of user steps, served in order to the dialogs
// and message boxes that come up, and a transcript of what they showed.
//
//   ScriptedDriver ui;
//   ui.expect("Cavity Mill").set("Intol", "0.01").ok();
//
// A dialog that finds the queue empty throws ScriptExhausted carrying a text
// picture of the waiting dialog, so a test fails instead of hanging. A message
// box with a single button is answered by itself when the next step is not an
// `answer`.
//
// Tree lists are not modal: `act` does a tree-list gesture at once (on the
// shown list of the active window), and the dialogs it opens are served from
// the queue. A gesture queued while a dialog waits is done on the tree list,
// as a user clicks in a navigator beside an open dialog.
//
//   ui.ok();                       // for the dialog the double click opens
//   ui.act("double-click CAVITY_MILL");
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/toolkit/driver.hpp"
#include "host/toolkit/script.hpp"
#include "host/toolkit/transcript.hpp"

namespace host {

class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Steps that need no dialog: tree-list gestures and host events.
bool is_idle_step(const Action& action);

class ScriptedDriver : public UiDriver {
 public:
  ScriptedDriver& set(const std::string& selector, const std::string& value);
  ScriptedDriver& set(const std::string& selector, double value);
  ScriptedDriver& press(const std::string& selector);
  ScriptedDriver& page(const std::string& selector);
  ScriptedDriver& hover(const std::string& selector);
  ScriptedDriver& ok();
  ScriptedDriver& apply();
  ScriptedDriver& back();
  ScriptedDriver& cancel();
  ScriptedDriver& answer(const std::string& button);
  ScriptedDriver& expect(const std::string& title);
  // Leaves the dialog at a new width in pixels.
  ScriptedDriver& resize(const std::string& width);
  // Answers to graphics-window requests (ok, back and cancel answer them too).
  ScriptedDriver& point(double x, double y, double z);
  ScriptedDriver& vector(double i, double j, double k);
  ScriptedDriver& pick(const std::string& object);
  ScriptedDriver& pick(const std::string& object, double x, double y, double z);
  ScriptedDriver& preselect(const std::string& object, double x, double y, double z);
  ScriptedDriver& then(Action action);
  // A numbered legacy menu: an entry by number from 1 or label, the
  // alternate action, a name or a text typed into its field.
  ScriptedDriver& entry(const std::string& number_or_label);
  ScriptedDriver& alt();
  ScriptedDriver& name(const std::string& text);
  ScriptedDriver& text(const std::string& text);
  // Answers the next builder dialog with OK or Cancel, after applying the
  // edits (a script's `builder back` answers Back).
  ScriptedDriver& builder(bool ok, std::function<void(ZQS::OM::Object*)> edit = {});
  // The pointer rests on an entry of an icon palette (its text or position).
  ScriptedDriver& balloon(const std::string& selector, const std::string& entry);
  // The host asks the dialogs that are up to rebuild.
  ScriptedDriver& rebuild(int reason);
  // The event loop is idle that often: the work procedures run.
  ScriptedDriver& idle(int times = 1);
  ScriptedDriver& wait(int ms);
  // The file box takes the path.
  ScriptedDriver& file(const std::string& path);
  // Ticks "do not show this message again" and answers with the button (the
  // first when none is named).
  ScriptedDriver& suppress(const std::string& button = {});
  // Host code run when this step comes (while a dialog waits, or in the
  // application's event loop): a host event such as a navigator callback.
  ScriptedDriver& run(const std::string& what, std::function<void()> fn);
  // Queues every step of a script text (one verb per line).
  ScriptedDriver& script(const std::string& text);
  // The user's input ends after the steps queued: once they are used up, a
  // dialog, a pick or a file box is cancelled and a message box takes its first
  // button, as the demo's console does at the end of its input (instead of
  // ScriptExhausted); from the first of them on inputEnded() answers true.
  ScriptedDriver& endOfInput();
  bool inputEnded() const override { return ended_; }
  // Does one tree-list gesture now (click, menu, rename...; see
  // host/toolkit/tree_gestures.hpp); answers what the user saw. Throws
  // UsageError for a step that is not a gesture or cannot be done.
  std::string act(const std::string& step);

  std::size_t pending() const { return queue_.size(); }
  // The steps not used yet, as script lines.
  std::vector<std::string> pendingSteps() const;
  // Whether dialogs and messages are recorded (on by default; benchmarks turn it off).
  void setRecording(bool on) { recording_ = on; }
  const Transcript& transcript() const { return transcript_; }
  const std::vector<DialogRecord>& dialogs() const { return transcript_.dialogs; }
  const std::vector<MessageRecord>& messages() const { return transcript_.messages; }
  const std::vector<BuilderRecord>& builders() const { return transcript_.builders; }
  const std::vector<PickRecord>& picks() const { return transcript_.picks; }

  int runDialog(DialogSession& session) override;
  int message(const MessageBox& box) override;
  int builderDialog(const BuilderRequest& request) override;
  PickReply pick(const PickRequest& request) override;
  int userControlledMessage(const MessageBox& box, bool& dont_show_again) override;
  FileBoxReply fileBox(const FileBoxRequest& request) override;
  // The animation box: a queued `press Stop` presses its Stop, `idle` and
  // `wait` run its loop; while the next step is another one (meant for what
  // comes after the box), the box's loop runs until the program closes the
  // box. At the end of the input the box is stopped, once. A box with
  // nothing left to run and no step for it throws ScriptExhausted.
  void animationBox(AnimationBox& box) override;
  // Serves the leading steps that need no dialog: tree-list gestures, host
  // events (run, rebuild).
  void eventLoop() override;

 private:
  int serveMessage(const MessageBox& box, bool* dont_show_again);
  // Does a step while `session` waits: a gesture on the tree list, a host
  // event, or a step for it or for a dialog behind it (`in <title>`).
  void serveStep(DialogSession& session, const Action& action);
  std::deque<Action> queue_;
  Transcript transcript_;
  bool recording_ = true;
  // Whether the input has ended now: the steps are used up after endOfInput.
  bool atEndOfInput();
  bool input_ends_ = false;
  bool ended_ = false;
};

}  // namespace host
