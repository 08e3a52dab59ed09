/*
 * Runs the toolkit's dialogs, message boxes, file boxes and pick requests as a conversation on
 * text streams: each prints its state, reads lines, turns them into actions and returns an answer
 * to the program. All of them except the animation box read through readLine, which keeps idle
 * work running while a terminal is quiet and hands out a line the animation box left over. Dialog
 * steps go to the session, whose callbacks may open further dialogs that run nested in the same
 * driver. Answers are also written to the transcript, and the end of input is turned into a
 * default answer so that no request waits forever.
 */
#include "host/toolkit/console_driver.hpp"

#include <poll.h>

#include <algorithm>
#include <exception>
#include <istream>
#include <sstream>
#include <ostream>
#include <string_view>

#include "adapters.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/nchsc.hpp"
#include "host/geom/display.hpp"
#include "host/geom/display_picture.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/script.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "host/toolkit/tree_render.hpp"

namespace host {
namespace {

// A step echoed from a script is cut like quoted input, but later: the echo
// is there to follow the script, not to hold its data.
constexpr std::size_t kEchoLength = 200;

}  // namespace

// The streams are held by reference, so both must live longer than the driver.
ConsoleDriver::ConsoleDriver(std::istream& in, std::ostream& out, bool echo_input)
    : in_(in), out_(out), echo_(echo_input) {}

// Lets idle work go on while nobody types. The flag stops a second wait from starting inside the
// first, as would happen when an idle step opens a dialog that reads a line. The small guard
// object clears it on every way out, exceptions included.
void ConsoleDriver::awaitInput() {
  if (input_fd_ < 0 || awaiting_) return;
  awaiting_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{awaiting_};
  // The stream's own buffer is asked first, because poll sees only the descriptor: lines already
  // read into the buffer would otherwise go unnoticed. A poll that times out gives 0 and pays for
  // one idle step; another result ends the wait.
  while (pending_workprocs() > 0 && in_.rdbuf()->in_avail() <= 0) {
    pollfd ready{input_fd_, POLLIN, 0};
    // Input, its end or an error of the descriptor: the line is read as usual.
    if (::poll(&ready, 1, EVT_ask_workproc_pace()) != 0) break;
    // An idle step that raises is reported and the wait goes on, so background work cannot end the
    // conversation of the dialog that is up.
    try {
      run_idle(1);
    } catch (const std::exception& e) {
      out_ << "!! " << e.what() << "\n";
    }
    showAreas();
    out_ << std::flush;
  }
}

bool ConsoleDriver::readLine(std::string& line) {
  // A line kept by the animation box comes first, without prompt or echo, since both were printed
  // when the box read it.
  if (has_kept_line_) {
    has_kept_line_ = false;
    line = kept_line_;
    return true;
  }
  awaitInput();
  out_ << "> " << std::flush;
  if (!std::getline(in_, line)) {
    out_ << "\n";
    ended_ = true;
    return false;
  }
  if (echo_) out_ << excerpt(line, kEchoLength) << "\n";
  return true;
}

// An area is printed when something was shown in it since it was printed
// last and it is not blank now: what the user sees there after the step.
void ConsoleDriver::showArea(const std::vector<std::string>& log, const std::string& now, std::size_t& seen,
                             const char* area) {
  // A log shorter than what was seen belongs to another context: start afresh.
  if (seen > log.size()) seen = 0;
  // The mark moves to the end of the log even when the area is blank now, so a text that was shown
  // and cleared within one step is not printed later. With 3 entries logged and 1 seen, the
  // current text is printed once, not once for each new entry.
  const bool shown = log.size() > seen;
  seen = log.size();
  if (shown && now.find_first_not_of(" \t\n") != std::string::npos) out_ << area << ": " << now << "\n";
}

void ConsoleDriver::showAreas() {
  showArea(status_area_log(), status_area(), status_seen_, "status");
  showArea(UI_prompt_log(), prompt_area(), prompt_seen_, "prompt");
}

// An `expect` step guards the title of the modal that is up; the console
// warns when it differs and goes on (a person can see what came up).
void ConsoleDriver::warnUnexpected(const Action& expect, const char* modal, const std::string& title) {
  if (expect.selector == title) return;
  out_ << "!! expected \"" << excerpt(expect.selector) << "\" but the " << modal << " \"" << title
       << "\" is shown\n";
}

// Answers whether the line was used up, not whether it worked: a tree step that fails prints its
// error and still gives true. False leaves the line to the dialog's own parser.
bool ConsoleDriver::treeStep(const std::string& line) {
  std::string word = line.substr(0, line.find_first_of(" \t"));
  // A bare "tree" prints the list; "tree <entry>" turns to a dialog's tree.
  if (word == "tree" && line.find_first_not_of(" \t", word.size()) == std::string::npos) {
    out_ << tl::render_tree_list(tl::active_tree_list());
    return true;
  }
  // Parse errors are ignored here because runDialog parses the same line again and reports them.
  auto action = parse_action(line, nullptr);
  if (!action || !tl::is_tree_action(*action)) return false;
  transcript_.lines.push_back("~ " + to_string(*action));
  try {
    std::string seen = tl::apply_tree_action(*action);
    if (!seen.empty()) {
      out_ << seen << (seen.back() == '\n' ? "" : "\n");
      transcript_.lines.push_back(seen);
    }
  } catch (const UsageError& e) {
    out_ << "!! " << e.what() << "\n";
  }
  return true;
}

// Each round prints new area text, reads a line and tries it in a fixed order: words the console
// answers by itself, steps for the tree, then actions on a dialog. An end requested by a callback
// is carried out by settle after the step, which makes the loop condition see it.
int ConsoleDriver::runDialog(DialogSession& session) {
  // The record stays open until endDialog, since a callback may bring up another dialog that runs
  // this method nested and begins and ends its own record in between.
  std::size_t record = transcript_.beginDialog(session);
  out_ << render_dialog(session) << "\n";
  std::string line;
  while (!session.ended()) {
    showAreas();
    if (!readLine(line)) {
      out_ << "(end of input: the dialog is cancelled)\n";
      session.close(MT_ANSWER_CANCEL);
      break;
    }
    std::string word = line.substr(0, line.find_first_of(" \t"));
    // The words handled from here to help only print or write a file. They go on to the next line
    // without a transcript entry and without settling the session.
    if (word == "show") {
      out_ << render_dialog(session) << "\n";
      continue;
    }
    if (word == "picture") {
      // What the graphics window shows beside the dialog, as an SVG file.
      std::vector<std::string> words;
      std::string error;
      if (!split_words(line, words, &error) || words.size() != 2)
        out_ << "!! 'picture' takes one file name (FILE.svg)\n";
      else if (!geom::write_display_picture(words[1], &error))
        out_ << "!! the picture was not written: " << error << "\n";
      else
        out_ << "picture: " << words[1] << " written\n";
      continue;
    }
    if (word == "heights") {
      // The shown workpiece's heights as text.
      out_ << cam::workpiece_heights_picture(16);
      continue;
    }
    if (word == "window") {
      // The 2D engine's window as text.
      out_ << cam::engine_2d_window_picture(16);
      continue;
    }
    if (word == "help") {
      out_ << "set <entry> <value> | press <entry> | page <page> | hover <entry> | ok | apply | back | cancel"
              " | expect <title> | resize <width> | balloon <palette> <entry> | rebuild <reason> | idle [<n>]"
              " | picture FILE.svg | heights | window | show\n"
              "  an entry is a label (\"Label#2\" for the second), @index, or Page/Label;\n"
              "  in <title> <step> does the step in the dialog of that title behind this one\n"
              "  Label:state is the state button of a status field (set it to a menu entry)\n"
              "  in the tree list beside: tree | click <row> | menu <row> [<entry>] | tip <row> | expand <row> ...\n"
              "  a tree of the dialog: tree <entry> (a tree, or the label or page above it), then\n"
              "  click <row> | ctrl-click <row> | check <row> (its check box) | rename <row> <name>\n"
              "  a numbered menu: <number> | entry <number|label> | alt | name <text> | text <text> | pick <object>\n"
              "  a dialog with a selection: point x y z picks there in the graphics window;\n"
              "  a button of a button box is pressed by its label\n";
      continue;
    }
    if (treeStep(line)) {
      // A navigator callback may have ended this dialog's loop.
      session.settle();
      continue;
    }
    std::string error;
    auto action = parse_action(line, &error);
    if (!action) {
      // A line that yields neither an action nor an error is passed over silently.
      if (!error.empty()) out_ << "!! " << error << " (type help)\n";
      continue;
    }
    // Only an expect without a target is answered here, with a warning at most. One addressed to
    // another dialog with "in <title>" goes on to apply_action like other steps.
    if (action->verb == Action::Verb::Expect && action->target.empty()) {
      warnUnexpected(*action, "dialog", session.title());
      continue;
    }
    transcript_.lines.push_back("> " + to_string(*action));
    try {
      // The target is the running dialog unless the step names another title. That other dialog
      // lies behind this one, so the step changes it while this loop keeps serving its own
      // session.
      DialogSession* target = &session;
      if (!action->target.empty() && action->target != session.title()) target = find_open_dialog(action->target);
      if (!target)
        out_ << "!! no dialog \"" << excerpt(action->target) << "\" is up\n";
      else
        apply_action(*target, *action);
      if (action->verb == Action::Verb::Tree && target) out_ << tl::render_tree_list(tl::active_tree_list());
      if (action->verb == Action::Verb::Balloon && target) {
        // The tip is read back from the widget's extras, where DialogSession::balloonTip leaves
        // it. The selector is resolved again because the step itself returns nothing.
        const MT_balloon_tip_s& balloon = target->widget(resolve_selector(*target, action->selector)).extras().balloon;
        out_ << "balloon:";
        if (!balloon.title.empty()) out_ << " [" << balloon.title << "]";
        if (!balloon.text.empty()) out_ << " " << balloon.text;
        if (!balloon.picture.empty()) out_ << "  picture: " << balloon.picture;
        if (balloon.layout) out_ << "  layout " << balloon.layout;
        out_ << "\n";
      }
    } catch (const UsageError& e) {
      out_ << "!! " << e.what() << "\n";
    }
    // Runs after a refused step too, since a callback may have asked for the end before the error
    // was raised.
    session.settle();
  }
  showAreas();
  transcript_.endDialog(record, session);
  out_ << "--> " << session.title() << ": answer " << session.answer() << "\n";
  return session.answer();
}

// Plays the animation until it is stopped, ends by itself or gets a line that is not meant for it.
// Such a line is kept for the next reader, so a script that goes on with the step for the
// following dialog loses nothing.
void ConsoleDriver::animationBox(AnimationBox& box) {
  out_ << render_animation_box(box) << "\n";
  transcript_.lines.push_back("!! " + render_animation_box(box));
  std::string line;
  while (box.open()) {
    // With the input ended or a line already kept, nothing more is read. The box is turned until
    // it closes, and if a turn finds nothing to run it is closed here, since otherwise this loop
    // would spin without end.
    if (ended_ || has_kept_line_) {
      // Nothing more for the box: it runs until the program closes it.
      if (!box.turn()) box.close(1, ended_ ? "end of input" : "idle");
      continue;
    }
    if (input_fd_ >= 0 && in_.rdbuf()->in_avail() <= 0) {
      // A terminal: the animation plays until a line is typed.
      pollfd ready{input_fd_, POLLIN, 0};
      // A timeout of 0 only looks whether a line is waiting. If none is, the box gets one turn;
      // when that turn ran nothing, control falls through to the blocking read instead of looping
      // at full speed.
      if (::poll(&ready, 1, 0) == 0) {
        const bool ran = box.turn();
        showAreas();
        out_ << std::flush;
        if (ran) continue;
      }
    }
    out_ << "> " << std::flush;
    if (!std::getline(in_, line)) {
      out_ << "\n(end of input: the animation is stopped)\n";
      ended_ = true;
      box.close(1, "end of input");
      break;
    }
    if (echo_) out_ << excerpt(line, kEchoLength) << "\n";
    const std::string word = line.substr(0, line.find_first_of(" \t"));
    if (word == "show") {
      out_ << render_animation_box(box) << "\n";
      continue;
    }
    if (word == "window") {
      out_ << cam::engine_2d_window_picture(16);
      continue;
    }
    auto action = parse_action(line, nullptr);
    if (action && action->target.empty() && action->verb == Action::Verb::Press &&
        match_button({"Stop"}, action->selector) == 0) {
      transcript_.lines.push_back("> press Stop (animation box)");
      box.stop();
      break;
    }
    if (action && (action->verb == Action::Verb::Idle || action->verb == Action::Verb::Wait)) {
      transcript_.lines.push_back("> " + to_string(*action) + " (animation box)");
      try {
        // Checked as the loop's own step would be, then run by the box.
        if (action->verb == Action::Verb::Idle) {
          int times = 1;
          // A bare idle means one turn. Text that is no number sets the count to 0, so the range
          // check below refuses it together with real zeros: "idle abc" and "idle 0" get the same
          // error.
          if (!action->selector.empty() && !(std::istringstream(action->selector) >> times)) times = 0;
          if (times < 1 || times > 100000) throw UsageError("'idle' takes a count from 1 to 100000");
          for (int k = 0; k < times && box.open(); ++k) box.turn();
        } else {
          int ms = 0;
          if (!(std::istringstream(action->selector) >> ms) || ms < 1 || ms > 600000)
            throw UsageError("'wait' takes milliseconds from 1 to 600000");
          const long long until = clock_now_ms() + ms;
          // Three things end the wait: the box closing, the time running out, and a turn that
          // finds nothing to run. It can therefore return before the given milliseconds have
          // passed.
          while (box.open() && clock_now_ms() < until && box.turn()) {
          }
        }
      } catch (const UsageError& e) {
        out_ << "!! " << e.what() << "\n";
      }
      showAreas();
      continue;
    }
    // Another step: kept for what comes after the box.
    kept_line_ = line;
    // The flag sends the next round into the branch above that runs the box to its end, and later
    // makes readLine hand this line out first.
    has_kept_line_ = true;
  }
  showAreas();
  out_ << "--> animation box closed by " << box.closedBy() << "\n";
  transcript_.lines.push_back("--> animation box closed by " + box.closedBy());
}

int ConsoleDriver::message(const MessageBox& box) { return serveMessage(box, nullptr); }

// The flag is cleared before the box is served, so the caller finds a defined value even if
// serving raises.
int ConsoleDriver::userControlledMessage(const MessageBox& box, bool& dont_show_again) {
  dont_show_again = false;
  return serveMessage(box, &dont_show_again);
}

// Serves both message forms; a null pointer means the message cannot be switched off. A plain
// message with one button is answered at once without reading. The box needs at least one button,
// because position 0 is the answer when nothing is chosen.
int ConsoleDriver::serveMessage(const MessageBox& box, bool* dont_show_again) {
  out_ << "!! " << message_kind_name(box.kind) << " \"" << box.title << "\"";
  // The message-list form frames its rows and says how many show at once.
  const bool list = box.visible_rows > 0;
  if (list) out_ << " (list: " << box.lines.size() << " lines, " << box.visible_rows << " rows visible)";
  out_ << ":";
  // A line that holds line ends shows as several, each indented.
  for (const auto& l : box.lines)
    for (std::size_t from = 0; from <= l.size();) {
      // For "a\nb" the first round prints "a" (0 to 1) and the second "b" (2 to 3), then from is 4
      // and the loop ends. An empty line has size 0 and still prints one blank row, because from
      // starts at 0.
      const std::size_t end = std::min(l.find('\n', from), l.size());
      out_ << "\n   " << (list ? "| " : "") << std::string_view(l).substr(from, end - from);
      from = end + 1;
    }
  out_ << "\n   [";
  for (std::size_t i = 0; i < box.buttons.size(); ++i) out_ << (i ? "|" : "") << box.buttons[i];
  out_ << "]\n";
  // A message the user may switch off waits for an answer even with one
  // button, so that `suppress` can be given.
  if (dont_show_again) out_ << "   [ ] Do not show this message again  (suppress [<button>])\n";
  int position = 0;
  bool switched_off = false;
  std::string line;
  while (box.buttons.size() > 1 || dont_show_again) {
    if (!readLine(line)) break;  // end of input: first button
    // The whole line counts as the button's name unless it is an answer step, so both a bare label
    // and "answer <label>" work.
    std::string name = line;
    auto action = parse_action(line, nullptr);
    if (action && action->verb == Action::Verb::Expect) {
      warnUnexpected(*action, "message box", box.title);
      continue;
    }
    if (action && action->verb == Action::Verb::Suppress) {
      if (!dont_show_again) {
        out_ << "!! this message cannot be switched off\n";
        continue;
      }
      // Suppress without a button takes the first one. An unknown button name switches nothing off
      // and the question is asked again.
      position = action->selector.empty() ? 0 : match_button(box.buttons, action->selector);
      if (position >= 0) {
        switched_off = true;
        break;
      }
      position = 0;
      out_ << "!! answer with one of the buttons\n";
      continue;
    }
    if (action && action->verb == Action::Verb::Answer) name = action->selector;
    position = match_button(box.buttons, name);
    if (position >= 0) break;
    // Back to the first button: match_button left a negative position, and the end of input on the
    // next read would otherwise use it as an index.
    position = 0;
    out_ << "!! answer with one of the buttons\n";
  }
  out_ << "--> " << box.buttons[position] << (switched_off ? " (not shown again)" : "") << "\n";
  if (dont_show_again) *dont_show_again = switched_off;
  int answer = box.answerOf(position);
  transcript_.messages.push_back(MessageRecord{box.kind, box.title, box.lines, box.buttons, answer, box.visible_rows,
                                               box.suppress_key, switched_off});
  // The transcript keeps the message twice: as a record with its parts, and here as one line of
  // text with the lines of the box joined by spaces.
  std::string text = std::string("!! ") + message_kind_name(box.kind) + " \"" + box.title + "\":";
  for (const auto& l : box.lines) text += " " + l;
  transcript_.lines.push_back(text + "  --> " + box.buttons[position]);
  return answer;
}

// Asks until an answer fits. A bare ok takes the path the request proposed, back and cancel carry
// no path, and the end of input counts as cancel. Each way out adds a file box record, while lines
// that do not fit leave no trace in the transcript.
FileBoxReply ConsoleDriver::fileBox(const FileBoxRequest& request) {
  out_ << "?? file box \"" << request.title << "\"";
  if (!request.label.empty()) out_ << " (" << request.label << ")";
  if (!request.filter.empty()) out_ << " [" << (request.directory.empty() ? "" : request.directory + "/") << request.filter << "]";
  if (!request.initial.empty()) out_ << ": " << request.initial;
  out_ << "\n";
  std::string line;
  while (true) {
    if (!readLine(line)) {
      out_ << "(end of input: the file box is cancelled)\n";
      transcript_.file_boxes.push_back(FileBoxRecord{request.title, request.label, request.mode, MT_ANSWER_CANCEL, {}, request.directory, request.filter, request.initial});
      return {MT_ANSWER_CANCEL, {}};
    }
    auto action = parse_action(line, nullptr);
    FileBoxReply reply;
    if (action && action->verb == Action::Verb::File)
      reply = {MT_ANSWER_OK, action->selector};
    else if (action && action->verb == Action::Verb::Ok)
      reply = {MT_ANSWER_OK, request.initial};
    else if (action && action->verb == Action::Verb::Back)
      reply.answer = MT_ANSWER_BACK;
    else if (action && action->verb == Action::Verb::Cancel)
      reply.answer = MT_ANSWER_CANCEL;
    else {
      out_ << "!! answer with file <path> | ok | back | cancel\n";
      continue;
    }
    transcript_.lines.push_back("?? file box \"" + request.title + "\" > " + to_string(*action));
    transcript_.file_boxes.push_back(FileBoxRecord{request.title, request.label, request.mode, reply.answer, reply.path, request.directory, request.filter, request.initial});
    return reply;
  }
}

int ConsoleDriver::builderDialog(const BuilderRequest& request) {
  out_ << "=== builder dialog " << request.class_name << " ===  (ok | cancel)\n";
  std::string line;
  // Cancel is the starting value, so cancel, back and the end of input need no assignment of their
  // own; only ok changes it.
  int answer = UIFW_ANSWER_CANCEL;
  while (true) {
    if (!readLine(line)) {
      out_ << "(end of input: the builder dialog is cancelled)\n";
      break;
    }
    auto action = parse_action(line, nullptr);
    if (action && action->verb == Action::Verb::Ok) {
      answer = UIFW_ANSWER_OK;
    } else if (!action || (action->verb != Action::Verb::Cancel && action->verb != Action::Verb::Back)) {
      out_ << "!! answer the builder dialog with ok | cancel\n";
      continue;
    }
    transcript_.lines.push_back("=== builder " + request.class_name + " === > " + to_string(*action));
    break;
  }
  out_ << "--> " << request.class_name << ": answer " << answer << "\n";
  transcript_.builders.push_back(BuilderRecord{request.class_name, request.with_undo, request.mode, answer, request.create});
  return answer;
}

// Asks until reply_to_pick accepts an answer. That call comes before the transcript entries, so an
// answer it refuses with a usage error is printed, leaves no record and is asked for again.
PickReply ConsoleDriver::pick(const PickRequest& request) {
  out_ << "?? " << pick_kind_name(request.kind) << ": " << request.cue << "\n";
  std::string line;
  while (true) {
    if (!readLine(line)) {
      out_ << "(end of input: the request is cancelled)\n";
      transcript_.picks.push_back(PickRecord{request.kind, request.cue, UI_RESP_CANCEL, {}});
      PickReply cancelled;
      cancelled.response = UI_RESP_CANCEL;
      return cancelled;
    }
    std::string error;
    auto action = parse_action(line, &error);
    if (!action || !answers_pick(*action)) {
      out_ << "!! answer with point x y z | vector i j k | pick <name|tag> [x y z] | ok | back | cancel\n";
      continue;
    }
    try {
      PickReply reply = reply_to_pick(request, *action);
      transcript_.lines.push_back("?? " + request.cue + " > " + to_string(*action));
      transcript_.picks.push_back(PickRecord{request.kind, request.cue, reply.response, reply.object});
      return reply;
    } catch (const UsageError& e) {
      out_ << "!! " << e.what() << "\n";
    }
  }
}

}  // namespace host
