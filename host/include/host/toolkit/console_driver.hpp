// The driver of the demo host: renders each dialog and message box as text
// and reads the user's steps (the verbs of script.hpp, plus `show` and
// `help`) from an input stream, a terminal or a script file. At the end of
// the input a waiting dialog is cancelled and a message box takes its first
// button, so a script can never hang. An `expect` whose title differs from
// the dialog or message box shown is warned about. Tree-list gestures
// (host/toolkit/tree_gestures.hpp) and `tree` (print the shown tree list)
// may be typed while a dialog waits; `treeStep` serves them outside dialogs.
// What the status and prompt areas show is printed after each step of a
// dialog, and after each step of the demo's own console through `showAreas`.
// Given the file descriptor its input comes from (a terminal, a pipe), the
// driver does not block on it while work procedures are pending (an
// animation plays): it runs them at their pace (EVT_ask_workproc_pace),
// printing the areas after each call, until a line comes, so that a step
// typed mid-run (`press Stop`) takes effect between two calls. Scripts give
// none: their steps are there at once, and `idle` or `wait` let the loop run.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "host/toolkit/driver.hpp"
#include "host/toolkit/script.hpp"
#include "host/toolkit/transcript.hpp"

namespace host {

class ConsoleDriver : public UiDriver {
 public:
  ConsoleDriver(std::istream& in, std::ostream& out, bool echo_input);
  int runDialog(DialogSession& session) override;
  int message(const MessageBox& box) override;
  PickReply pick(const PickRequest& request) override;
  int userControlledMessage(const MessageBox& box, bool& dont_show_again) override;
  FileBoxReply fileBox(const FileBoxRequest& request) override;
  // A builder dialog shows its class; `ok` accepts the builder's values as
  // they are, `cancel` (or `back`) cancels it.
  int builderDialog(const BuilderRequest& request) override;
  // The animation box: `press Stop` stops it, `idle [<n>]` and `wait <ms>`
  // run its loop, `show` prints it again, `window` prints the 2D engine's
  // window (as inside a dialog); from a terminal the loop runs
  // while no line is typed. Any other line is kept for what comes after the
  // box, which then runs until the program closes it. At the end of the
  // input the animation is stopped.
  void animationBox(AnimationBox& box) override;
  const Transcript& transcript() const { return transcript_; }
  // Serves a line that is a tree-list gesture or `tree`, printing what the
  // user sees; answers false (printing nothing) for any other line.
  bool treeStep(const std::string& line);
  // Prompts and reads the next line of the input, echoed when the input is
  // a script; false at the end of the input. The demo host's own console
  // reads its steps here too, so that every step looks the same.
  bool readLine(std::string& line);
  // Prints what the status area ("status: ...") and the prompt area
  // ("prompt: ...") show, each when a text was shown in it since it was
  // printed last and it is not blank (cleared) now.
  void showAreas();
  bool inputEnded() const override { return ended_; }
  // The descriptor the input stream reads (-1: none, never polled).
  void setInputFd(int fd) { input_fd_ = fd; }

 private:
  // Runs the pending work procedures at their pace until input is ready.
  void awaitInput();
  void warnUnexpected(const Action& expect, const char* modal, const std::string& title);
  int serveMessage(const MessageBox& box, bool* dont_show_again);
  void showArea(const std::vector<std::string>& log, const std::string& now, std::size_t& seen, const char* area);
  std::istream& in_;
  std::ostream& out_;
  bool echo_;
  bool ended_ = false;  // the input has ended
  int input_fd_ = -1;
  bool awaiting_ = false;
  bool has_kept_line_ = false;  // a line read while the animation box was up, for what comes after it
  std::string kept_line_;  // a work procedure's own question reads its answer at once
  Transcript transcript_;
  std::size_t status_seen_ = 0;  // texts of the status area's log seen so far
  std::size_t prompt_seen_ = 0;  // the same for the prompt area
};

}  // namespace host
