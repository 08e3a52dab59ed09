/*
 * Plays a queue of steps in place of a user. The chained methods and script() append to queue_;
 * when a dialog, message box, file box, builder dialog, pick request or animation box comes up,
 * its method takes steps from the front and answers with them, and eventLoop runs leading steps
 * that need no waiting dialog. Order is strict: a step that does not fit is not skipped to find a
 * later one that does. An empty queue can end in ScriptExhausted, unless endOfInput was called,
 * after which a cancel or a default answer is given. What was shown and answered is written to
 * transcript_.
 */
#include "host/toolkit/scripted_driver.hpp"

#include <cctype>
#include <sstream>

#include "adapters.hpp"
#include "host/strings.hpp"
#include "host/toolkit/event_loop.hpp"
#include "toolkit/typed_input.hpp"
#include "host/toolkit/tree_gestures.hpp"

namespace host {
namespace {

// Leaves target empty, so a step built this way goes to whatever is up when its turn comes.
Action make(Action::Verb verb, std::string selector = {}, std::string value = {}) {
  Action a;
  a.verb = verb;
  a.selector = std::move(selector);
  a.value = std::move(value);
  return a;
}

// Fifteen significant digits write 0.1 as `0.1`, where seventeen would give 0.10000000000000001.
std::string format_number(double value) {
  std::ostringstream os;
  os.precision(15);
  os << value;
  return os.str();
}

// Joined by blanks because three_numbers later expects the selector to split into separate words.
std::string three(double a, double b, double c) {
  return format_number(a) + " " + format_number(b) + " " + format_number(c);
}

// Puts the box on one line for the transcript and for error texts. The buttons end it, as in
// `[Yes|No]`, and the size of the list appears only when visible_rows is positive.
std::string render_message(const MessageBox& box) {
  std::string text = std::string(message_kind_name(box.kind)) + " \"" + box.title + "\"";
  if (box.visible_rows > 0)
    text += " (list: " + std::to_string(box.lines.size()) + " lines, " + std::to_string(box.visible_rows) + " rows)";
  text += ":";
  for (const auto& l : box.lines) text += " " + l;
  if (!box.suppress_key.empty()) text += "  (may be switched off: " + box.suppress_key + ")";
  text += "  [";
  for (std::size_t i = 0; i < box.buttons.size(); ++i) text += (i ? "|" : "") + box.buttons[i];
  return text + "]";
}

}  // namespace

// Copies the steps as text and leaves the queue as it is.
std::vector<std::string> ScriptedDriver::pendingSteps() const {
  std::vector<std::string> steps;
  for (const Action& action : queue_) steps.push_back(excerpt(to_string(action)));
  return steps;
}

// The other chained methods and script() end up here, so steps are served in the order of the
// calls.
ScriptedDriver& ScriptedDriver::then(Action action) {
  queue_.push_back(std::move(action));
  return *this;
}
ScriptedDriver& ScriptedDriver::set(const std::string& s, const std::string& v) {
  return then(make(Action::Verb::Set, s, v));
}
// The number becomes text first, so it reaches the entry in the same way as a typed value.
ScriptedDriver& ScriptedDriver::set(const std::string& s, double v) { return set(s, format_number(v)); }
ScriptedDriver& ScriptedDriver::press(const std::string& s) { return then(make(Action::Verb::Press, s)); }
ScriptedDriver& ScriptedDriver::page(const std::string& s) { return then(make(Action::Verb::Page, s)); }
ScriptedDriver& ScriptedDriver::hover(const std::string& s) { return then(make(Action::Verb::Hover, s)); }
ScriptedDriver& ScriptedDriver::entry(const std::string& e) { return then(make(Action::Verb::Entry, e)); }
ScriptedDriver& ScriptedDriver::alt() { return then(make(Action::Verb::Alt)); }
ScriptedDriver& ScriptedDriver::name(const std::string& t) { return then(make(Action::Verb::Name, t)); }
ScriptedDriver& ScriptedDriver::text(const std::string& t) { return then(make(Action::Verb::Text, t)); }
ScriptedDriver& ScriptedDriver::ok() { return then(make(Action::Verb::Ok)); }
ScriptedDriver& ScriptedDriver::apply() { return then(make(Action::Verb::Apply)); }
ScriptedDriver& ScriptedDriver::back() { return then(make(Action::Verb::Back)); }
ScriptedDriver& ScriptedDriver::cancel() { return then(make(Action::Verb::Cancel)); }
ScriptedDriver& ScriptedDriver::answer(const std::string& b) { return then(make(Action::Verb::Answer, b)); }
ScriptedDriver& ScriptedDriver::expect(const std::string& t) { return then(make(Action::Verb::Expect, t)); }
ScriptedDriver& ScriptedDriver::resize(const std::string& w) { return then(make(Action::Verb::Resize, w)); }

// The edit function travels on the Action, as parse_action has no way to give one; a `builder`
// line in a script only answers the dialog.
ScriptedDriver& ScriptedDriver::builder(bool ok, std::function<void(ZQS::OM::Object*)> edit) {
  Action a = make(Action::Verb::Builder, ok ? "ok" : "cancel");
  a.edit = std::move(edit);
  return then(std::move(a));
}

ScriptedDriver& ScriptedDriver::point(double x, double y, double z) {
  return then(make(Action::Verb::Point, three(x, y, z)));
}
ScriptedDriver& ScriptedDriver::vector(double i, double j, double k) {
  return then(make(Action::Verb::Vector, three(i, j, k)));
}
// The selector is split again when the step is applied and must then give four words, so an object
// name with blanks has to be passed in double quotes.
ScriptedDriver& ScriptedDriver::preselect(const std::string& object, double x, double y, double z) {
  return then(make(Action::Verb::Preselect, object + " " + three(x, y, z)));
}
ScriptedDriver& ScriptedDriver::pick(const std::string& object) { return then(make(Action::Verb::Pick, object)); }
ScriptedDriver& ScriptedDriver::pick(const std::string& object, double x, double y, double z) {
  return then(make(Action::Verb::Pick, object + " " + three(x, y, z)));
}

ScriptedDriver& ScriptedDriver::balloon(const std::string& s, const std::string& entry) {
  return then(make(Action::Verb::Balloon, s, entry));
}
// The count is not checked here: idle(0) is queued and throws only when the step is served.
ScriptedDriver& ScriptedDriver::idle(int times) { return then(make(Action::Verb::Idle, std::to_string(times))); }
ScriptedDriver& ScriptedDriver::wait(int ms) { return then(make(Action::Verb::Wait, std::to_string(ms))); }
ScriptedDriver& ScriptedDriver::rebuild(int reason) { return then(make(Action::Verb::Rebuild, std::to_string(reason))); }
ScriptedDriver& ScriptedDriver::file(const std::string& path) { return then(make(Action::Verb::File, path)); }
// An empty button stands for the first one of the box.
ScriptedDriver& ScriptedDriver::suppress(const std::string& button) {
  return then(make(Action::Verb::Suppress, button));
}
// The text only describes the step in the transcript and in errors; fn does the work. Script text
// cannot give such a step, because Run has no word in the verb table.
ScriptedDriver& ScriptedDriver::run(const std::string& what, std::function<void()> fn) {
  Action a = make(Action::Verb::Run, what);
  a.run = std::move(fn);
  return then(std::move(a));
}

namespace {
// A step for a modeless dialog that is up (a dialog bar): the user works it
// whether a dialog waits or not.
DialogSession* modeless_target(const Action& action) {
  // Null unless the step names a dialog that is open now and modeless. The lookup is repeated at
  // each call, so the answer changes as dialogs open and close.
  if (action.target.empty()) return nullptr;
  DialogSession* target = find_open_dialog(action.target);
  return target && target->modeless() ? target : nullptr;
}
}  // namespace

// The result depends on what is open at the moment. A step aimed at a dialog that is not modeless
// or not up is no idle step, even if it is a run or a wait; it stays queued until a dialog is
// served.
bool is_idle_step(const Action& action) {
  if (modeless_target(action)) return true;
  return action.target.empty() && (tl::is_tree_action(action) || action.verb == Action::Verb::Run ||
                                   action.verb == Action::Verb::Rebuild || action.verb == Action::Verb::Idle ||
                                   action.verb == Action::Verb::Wait);
}

// All or nothing: a script with a bad line queues none of its steps.
ScriptedDriver& ScriptedDriver::script(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  std::vector<Action> steps;
  while (std::getline(in, line)) {
    // Blank lines and comments are counted too, so the number in an error is that of the line in
    // the text.
    ++number;
    std::string error;
    // No action and no error means a blank or comment line, which is passed over.
    auto action = parse_action(line, &error);
    if (action)
      steps.push_back(std::move(*action));
    else if (!error.empty())
      throw UsageError("script line " + std::to_string(number) + ": " + error);
  }
  // Queued only after the last line has parsed, since an error above leaves by exception.
  for (Action& step : steps) then(std::move(step));
  return *this;
}

// Declares that no more steps will come. From then on an empty queue cancels a dialog, file box or
// pick and stops an animation box, where it would otherwise be an exhausted script.
ScriptedDriver& ScriptedDriver::endOfInput() {
  input_ends_ = true;
  return *this;
}

bool ScriptedDriver::atEndOfInput() {
  // The query also changes state: ended_ is set the first time the queue is found empty after
  // endOfInput and is not reset here. Steps added later are still served first, because the result
  // requires an empty queue as well.
  if (input_ends_ && queue_.empty()) ended_ = true;
  return ended_ && queue_.empty();
}

// Carries out one gesture at once, past the queue, and returns what the gesture reported.
std::string ScriptedDriver::act(const std::string& step) {
  std::string error;
  auto action = parse_action(step, &error);
  // With no error text the line was blank or a comment, which is not enough for a direct call.
  if (!action) throw UsageError(error.empty() ? "no step given" : error);
  if (!tl::is_tree_action(*action))
    throw UsageError("'" + excerpt(to_string(*action)) + "' is not a tree-list gesture");
  // Recorded before the gesture runs, so the transcript shows it even when it throws.
  if (recording_) transcript_.lines.push_back("~ " + to_string(*action));
  std::string seen = tl::apply_tree_action(*action);
  if (recording_ && !seen.empty()) transcript_.lines.push_back(seen);
  return seen;
}

namespace {

// Steps that belong to a message box or file box. One of these in front while a dialog waits means
// that the box it was written for did not come up, and runDialog reports that.
bool is_modal_answer(const Action& action) {
  switch (action.verb) {
    case Action::Verb::Answer:
    case Action::Verb::Expect:
    case Action::Verb::File:
    case Action::Verb::Suppress:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Gives a step to the tree list, to the waiting dialog or, with `in`, to another open dialog. The
// waiting session is settled afterwards in each case, because a step sent elsewhere may still have
// ended it.
void ScriptedDriver::serveStep(DialogSession& session, const Action& action) {
  if (tl::is_tree_action(action) && action.target.empty()) {
    // Unlike in act, the gesture runs before it is recorded, so one that throws leaves no line.
    std::string seen = tl::apply_tree_action(action);
    if (recording_) {
      transcript_.lines.push_back("~ " + to_string(action));
      if (!seen.empty()) transcript_.lines.push_back(seen);
    }
  } else {
    if (recording_) transcript_.lines.push_back("> " + to_string(action));
    DialogSession* target = &session;
    // Titles are compared exactly here, case included. A step that names the waiting dialog itself
    // needs no lookup and stays with this session.
    if (!action.target.empty() && action.target != session.title()) {
      target = find_open_dialog(action.target);
      if (!target)
        throw UsageError("the step '" + excerpt(to_string(action)) + "' names a dialog that is not up; \"" +
                         session.title() + "\" waits");
    }
    apply_action(*target, action);
  }
  // A navigator callback or a host event may have ended the dialog's loop.
  session.settle();
}

// Serves steps until the session has ended, whether a step, a callback or the end of input ended
// it. The result is therefore read from the session and not from the last step.
int ScriptedDriver::runDialog(DialogSession& session) {
  std::size_t record = 0;
  if (recording_) {
    record = transcript_.beginDialog(session);
    if (!queue_.empty() && queue_.front().verb == Action::Verb::Expect && queue_.front().target.empty()) {
      Action expected = queue_.front();
      // Removed before the titles are compared, so a wrong expectation is used up when the error
      // is thrown.
      queue_.pop_front();
      if (expected.selector != session.title())
        throw UsageError("expected the dialog \"" + excerpt(expected.selector) + "\" but \"" + session.title() +
                         "\" came up");
    }
  }
  while (!session.ended()) {
    // Must come before the test for an empty queue, or a script that was declared finished would
    // throw instead of cancelling the dialog.
    if (atEndOfInput()) {
      if (recording_) transcript_.lines.push_back("(end of input: the dialog is cancelled)");
      session.close(MT_ANSWER_CANCEL);
      break;
    }
    if (queue_.empty())
      throw ScriptExhausted("the script ran out while this dialog was waiting:\n" + render_dialog(session));
    // A copy, because pop_front destroys the element while the step is still needed.
    Action action = queue_.front();
    // Tested before the step is removed, so a step refused here stays at the front, while one that
    // serveStep refuses is gone.
    if (is_modal_answer(action) && action.target.empty())
      throw UsageError("the step '" + excerpt(to_string(action)) + "' is not for the dialog that is up:\n" +
                       render_dialog(session));
    queue_.pop_front();
    serveStep(session, action);
  }
  // Not reached when a step throws, so a dialog left by an exception gets no end entry here.
  if (recording_) transcript_.endDialog(record, session);
  return session.answer();
}

// Runs the leading steps that need no waiting dialog and returns at the first other one, which
// stays queued for the dialog it is meant for. The front is judged again each time round, as a
// step may open or close a modeless dialog.
void ScriptedDriver::eventLoop() {
  while (!queue_.empty() && is_idle_step(queue_.front())) {
    Action action = queue_.front();
    queue_.pop_front();
    // Comes before the recording below because act writes its own transcript lines. It takes text,
    // so the step is written out and parsed once more.
    if (tl::is_tree_action(action)) {
      act(to_string(action));
      continue;
    }
    if (recording_) transcript_.lines.push_back("~ " + to_string(action));
    // A step aimed at a modeless dialog goes to that dialog whatever its verb, so this is tested
    // before the verbs.
    if (DialogSession* target = modeless_target(action)) {
      apply_action(*target, action);
      continue;
    }
    if (action.verb == Action::Verb::Run) {
      if (action.run) action.run();
    } else if (action.verb == Action::Verb::Idle || action.verb == Action::Verb::Wait) {
      run_idle_step(action);
    } else {
      // Only a rebuild is left at this point, by the conditions of is_idle_step.
      int reason = 0;
      std::string problem;
      if (!read_typed_int(action.selector, reason, problem))
        throw UsageError("\"" + excerpt(action.selector) + "\" is not a rebuild reason (a number)");
      MT_request_dialog_rebuild(reason);
    }
  }
}

namespace {

// The count of an `idle` or the milliseconds of a `wait` served by the
// animation box: digits only, from 1 to `most`; anything else is refused.
int scripted_box_count(const Action& step, int most) {
  // A bare `idle` is one turn; a bare `wait` has no such default and is refused below.
  if (step.selector.empty() && step.verb == Action::Verb::Idle) return 1;
  long long value = 0;
  // Nine digits at most keep the sum far from overflow, and a longer text is refused even if it
  // has leading zeros. A sign or a blank counts as a wrong character, so `-5` is refused too.
  bool digits = !step.selector.empty() && step.selector.size() <= 9;
  for (char c : step.selector) {
    if (c < '0' || c > '9') digits = false;
    if (digits) value = value * 10 + (c - '0');
  }
  if (!digits || value < 1 || value > most)
    throw UsageError("'" + excerpt(to_string(step)) + "' takes a number from 1 to " + std::to_string(most));
  return static_cast<int>(value);
}

// Accepts `press Stop` in any case and nothing else. The length test rejects other labels before a
// copy is made.
bool scripted_is_stop(const Action& step) {
  if (step.verb != Action::Verb::Press || step.selector.size() != 4) return false;
  std::string word = step.selector;
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word == "stop";
}

}  // namespace

// Alternates between steps for the box and turns of its own loop. A front step that is not meant
// for the box stays queued while the box goes on turning, and is served once the box has closed by
// itself.
void ScriptedDriver::animationBox(AnimationBox& box) {
  if (recording_) transcript_.lines.push_back("!! " + render_animation_box(box));
  while (box.open()) {
    if (atEndOfInput()) {
      if (recording_) transcript_.lines.push_back("(end of input: the animation is stopped)");
      box.close(1, "end of input");
      break;
    }
    // A step with a target is meant for a dialog, so it is not looked at as a step for the box.
    if (!queue_.empty() && queue_.front().target.empty()) {
      const Action& next = queue_.front();
      if (scripted_is_stop(next)) {
        queue_.pop_front();
        if (recording_) transcript_.lines.push_back("> press Stop (animation box)");
        box.stop();
        break;
      }
      if (next.verb == Action::Verb::Idle || next.verb == Action::Verb::Wait) {
        // Copied first, because next refers to the element that pop_front removes.
        Action step = next;
        queue_.pop_front();
        if (recording_) transcript_.lines.push_back("> " + to_string(step) + " (animation box)");
        // The box's loop runs for the step: turns for idle, time for wait.
        if (step.verb == Action::Verb::Idle) {
          // The count is an upper limit: turning ends early when the box closes.
          const int times = scripted_box_count(step, 100000);
          for (int k = 0; k < times && box.open(); ++k) box.turn();
        } else {
          const long long until = clock_now_ms() + scripted_box_count(step, 600000);
          // The turning happens in the condition, so the body is empty. The wait ends at its time,
          // when the box closes, or as soon as turn() reports that nothing runs.
          while (box.open() && clock_now_ms() < until && box.turn()) {
          }
        }
        // Looks at the next queued step before the box turns on its own, so `idle 5` followed by
        // `press Stop` stops after at most five turns.
        continue;
      }
    }
    // With nothing running and no step for the box in front, nothing in this loop could close it,
    // so waiting on would never end.
    if (!box.turn()) {
      if (queue_.empty())
        throw ScriptExhausted("the script ran out while this animation box waited with nothing running: " +
                              render_animation_box(box));
      throw UsageError("the animation box waits with nothing running; the next step '" +
                       excerpt(to_string(queue_.front())) + "' is not for it: " + render_animation_box(box));
    }
  }
  if (recording_) transcript_.lines.push_back("--> animation box closed by " + box.closedBy());
}

// The null flag tells serveMessage that this box cannot be switched off, so a suppress step is
// refused.
int ScriptedDriver::message(const MessageBox& box) { return serveMessage(box, nullptr); }

int ScriptedDriver::userControlledMessage(const MessageBox& box, bool& dont_show_again) {
  // Cleared first, so the caller finds a definite value even if serving the box throws.
  dont_show_again = false;
  return serveMessage(box, &dont_show_again);
}

// Takes an optional expect step and then at most one of suppress or answer, in that order. Other
// steps in front are left in the queue.
int ScriptedDriver::serveMessage(const MessageBox& box, bool* dont_show_again) {
  // With recording off nothing of the box is kept: a benchmark showing a
  // list of tens of thousands of lines per call would otherwise grow the
  // transcript by a copy of them each time.
  if (recording_) transcript_.lines.push_back("!! " + render_message(box));
  // An expectation or an answer meant for this box is used up even when it
  // is wrong, as a dialog uses up a step it refuses.
  if (!queue_.empty() && queue_.front().verb == Action::Verb::Expect) {
    Action expected = queue_.front();
    queue_.pop_front();
    if (expected.selector != box.title)
      throw UsageError("expected \"" + excerpt(expected.selector) + "\" but this message box came up: " +
                       render_message(box));
  }
  // The first button is the default for a box that takes no answer step.
  int position = 0;
  bool switched_off = false;
  if (!queue_.empty() && queue_.front().verb == Action::Verb::Suppress) {
    Action suppress = queue_.front();
    queue_.pop_front();
    if (!dont_show_again)
      throw UsageError("this message box cannot be switched off: " + render_message(box));
    // A bare `suppress` closes the box with its first button; otherwise the button is found by
    // label or by position from 1.
    position = suppress.selector.empty() ? 0 : match_button(box.buttons, suppress.selector);
    if (position < 0)
      throw UsageError("the message box has no button \"" + excerpt(suppress.selector) + "\": " + render_message(box));
    *dont_show_again = true;
    switched_off = true;
  } else if (!queue_.empty() && queue_.front().verb == Action::Verb::Answer) {
    Action answer = queue_.front();
    queue_.pop_front();
    position = match_button(box.buttons, answer.selector);
    if (position < 0)
      throw UsageError("the message box has no button \"" + excerpt(answer.selector) + "\": " + render_message(box));
  } else if (box.buttons.size() > 1 && !atEndOfInput()) {
    // A box with one button or none needs no step. With several, the first is taken only after the
    // end of input; before that a missing answer stops the script, so no choice is made unnoticed.
    throw ScriptExhausted("the script gave no answer to this message box: " + render_message(box));
  }
  // position counts the buttons from 0, and the box turns it into the answer value that the caller
  // gets.
  const int answer = box.answerOf(position);
  if (recording_)
    transcript_.messages.push_back(MessageRecord{box.kind, box.title, box.lines, box.buttons, answer, box.visible_rows,
                                                 box.suppress_key, switched_off});
  return answer;
}

// Needs a builder step in front and has no default, not even after the end of input.
int ScriptedDriver::builderDialog(const BuilderRequest& request) {
  transcript_.lines.push_back("=== builder " + request.class_name + " ===");
  if (queue_.empty() || queue_.front().verb != Action::Verb::Builder)
    throw ScriptExhausted("the script gave no builder step for the builder dialog " + request.class_name);
  Action action = queue_.front();
  queue_.pop_front();
  const std::string choice = action.selector;
  // Compared as written: parse_action lowers the verb but not its operands, so `builder OK` is
  // refused.
  if (choice != "ok" && choice != "cancel" && choice != "back")
    throw UsageError("a builder dialog is answered with ok, cancel or back, not '" + excerpt(choice) + "'");
  // Runs before the answer is worked out and whatever the choice is, so the edits are made with
  // cancel and back as well.
  if (action.edit) action.edit(request.data);
  // The check above left three words, so what is neither ok nor back is cancel.
  const int answer = choice == "ok" ? UIFW_ANSWER_OK : choice == "back" ? UIFW_ANSWER_BACK : UIFW_ANSWER_CANCEL;
  transcript_.lines.push_back("--> answer " + std::to_string(answer));
  transcript_.builders.push_back(
      BuilderRecord{request.class_name, request.with_undo, request.mode, answer, request.create});
  return answer;
}

// Answers with one step: `file` gives its own path, `ok` takes the suggested one, and back and
// cancel leave the path empty.
FileBoxReply ScriptedDriver::fileBox(const FileBoxRequest& request) {
  std::string shown = "?? file box \"" + request.title + "\"";
  if (!request.label.empty()) shown += " (" + request.label + ")";
  if (atEndOfInput()) {
    if (recording_) {
      transcript_.lines.push_back(shown + " (end of input: cancelled)");
      transcript_.file_boxes.push_back(FileBoxRecord{request.title, request.label, request.mode, MT_ANSWER_CANCEL, {},
                                                     request.directory, request.filter, request.initial});
    }
    return FileBoxReply{MT_ANSWER_CANCEL, {}};
  }
  if (queue_.empty()) throw ScriptExhausted("the script ran out while this file box was waiting: " + shown);
  // Copied but not yet removed: the step leaves the queue only after the switch has accepted it,
  // so a refused one stays in front.
  const Action action = queue_.front();
  FileBoxReply reply;
  switch (action.verb) {
    case Action::Verb::File: reply = {MT_ANSWER_OK, action.selector}; break;
    case Action::Verb::Ok: reply = {MT_ANSWER_OK, request.initial}; break;
    case Action::Verb::Back: reply.answer = MT_ANSWER_BACK; break;
    case Action::Verb::Cancel: reply.answer = MT_ANSWER_CANCEL; break;
    default:
      throw UsageError("the step '" + excerpt(to_string(action)) + "' is not for the file box that is up: " + shown);
  }
  queue_.pop_front();
  if (recording_) {
    transcript_.lines.push_back(shown + " > " + to_string(action));
    transcript_.file_boxes.push_back(FileBoxRecord{request.title, request.label, request.mode, reply.answer, reply.path, request.directory, request.filter, request.initial});
  }
  return reply;
}

// Answers one graphics-window request with the next step, after any run steps queued ahead of it.
PickReply ScriptedDriver::pick(const PickRequest& request) {
  std::string shown = std::string("?? ") + pick_kind_name(request.kind) + " \"" + request.cue + "\"";
  // Host code queued for this moment runs while the request waits.
  while (!queue_.empty() && queue_.front().verb == Action::Verb::Run) {
    // Removed before it runs, so a function that itself brings up something served from this queue
    // does not meet its own step again.
    Action action = queue_.front();
    queue_.pop_front();
    if (recording_) transcript_.lines.push_back("~ " + to_string(action));
    if (action.run) action.run();
  }
  // Tested after the run steps, because they may have been the last in the queue or may have added
  // new ones.
  if (atEndOfInput()) {
    // As the console does at the end of its input: the request is cancelled.
    if (recording_) {
      transcript_.lines.push_back(shown + " (end of input: cancelled)");
      transcript_.picks.push_back(PickRecord{request.kind, request.cue, UI_RESP_CANCEL, {}});
    }
    PickReply cancelled;
    cancelled.response = UI_RESP_CANCEL;
    return cancelled;
  }
  if (queue_.empty()) throw ScriptExhausted("the script ran out while this request was waiting: " + shown);
  // A verb that cannot answer a pick is refused while still queued. A fitting verb with bad
  // operands is already removed when reply_to_pick throws, and then nothing is recorded.
  if (!answers_pick(queue_.front()))
    throw UsageError("the step '" + excerpt(to_string(queue_.front())) + "' is not for the request that is up: " +
                     shown);
  Action action = queue_.front();
  queue_.pop_front();
  PickReply reply = reply_to_pick(request, action);
  if (recording_) {
    transcript_.lines.push_back(shown + " > " + to_string(action));
    transcript_.picks.push_back(PickRecord{request.kind, request.cue, reply.response, reply.object});
  }
  return reply;
}

}  // namespace host
