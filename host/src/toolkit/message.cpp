/*
 * Turns the toolkit's message calls into boxes for the context's driver, and keeps the status
 * line, prompt line and working indicator as data with logs. The dialog functions fill a
 * MessageBox, directly or from a button record, and show_message normalizes and translates it
 * before the driver gives the answer. Messages the user may switch off go to the driver by their
 * own path and are remembered by key. An animation box stays registered in the context while the
 * driver runs its loop, so that code called from that loop can close it.
 */
#include "host/toolkit/message.hpp"

#include <set>

#include "adapters.hpp"
#include "host/context.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/driver.hpp"
#include "host/toolkit/event_loop.hpp"

namespace host {
namespace {

// Each area keeps its current text and a log of every text set, in order.
struct Areas {
  std::string status;
  std::vector<std::string> status_log;
  std::string prompt;
  std::vector<std::string> prompt_log;
  bool working = false;
  // Counts changes from off to on, not calls.
  int working_shown = 0;
};

Areas& areas() { return context().slot<Areas>(); }

// The answer of a button by its position: the first -2, the second -4, the
// third -3; -4 for any other.
int answer_of_button(int position) {
  static constexpr int kAnswers[] = {-2, -4, -3};
  return position >= 0 && position < 3 ? kAnswers[position] : -4;
}

}  // namespace

const std::string& status_area() { return areas().status; }
const std::vector<std::string>& status_area_log() { return areas().status_log; }
const std::string& prompt_area() { return areas().prompt; }
bool working_indicator() { return areas().working; }
int working_indicator_shown_count() { return areas().working_shown; }

const char* message_kind_name(MessageKind kind) {
  switch (kind) {
    case MessageKind::Error: return "ERROR";
    case MessageKind::Warning: return "WARNING";
    case MessageKind::Information: return "INFORMATION";
  }
  // Reached only for a value outside the enumerators, which a cast can produce.
  return "MESSAGE";
}

// An answer stored in the box wins over the one given by position. With no stored answers,
// position 1 gives -4; with {-2, -3} it gives -3. A position outside both gives -4.
int MessageBox::answerOf(int position) const {
  if (position >= 0 && static_cast<std::size_t>(position) < answers.size()) return answers[static_cast<std::size_t>(position)];
  return answer_of_button(position);
}

// The box is taken by value, so the defaults, cuts and translations below do not reach the
// caller's copy.
int show_message(MessageBox box) {
  // Filled in before the labels are translated, so the default OK goes through display_label as
  // well.
  if (box.buttons.empty()) box.buttons = {"OK"};
  if (box.buttons.size() > 3) box.buttons.resize(3);
  // Keeps answers and buttons the same length: two buttons with the answers {7} become {7, -4}. An
  // empty list stays empty, since that makes answerOf go by position.
  if (!box.answers.empty()) box.answers.resize(box.buttons.size(), -4);
  box.title = translate(box.title);
  for (auto& line : box.lines) line = translate(line);
  // Buttons are shown as labels are: translated, without a "##NN" prefix.
  for (auto& button : box.buttons) button = display_label(button);
  return context().driver().message(box);
}

}  // namespace host

namespace {
int show(host::MessageKind kind, const std::string& title, const std::vector<std::string>& lines) {
  // The answers are left empty, so OK has the answer of the first position, -2. The 0 means no
  // fixed number of visible rows is asked for.
  return host::show_message(host::MessageBox{kind, title, lines, {"OK"}, {}, 0, {}});
}
}  // namespace

int mtErrorDialog(const std::string& title, const std::vector<std::string>& lines) {
  return show(host::MessageKind::Error, title, lines);
}
int mtWarningDialog(const std::string& title, const std::vector<std::string>& lines) {
  return show(host::MessageKind::Warning, title, lines);
}
int mtInformationDialog(const std::string& title, const std::vector<std::string>& lines) {
  return show(host::MessageKind::Information, title, lines);
}
// The answers go by button position here. An empty button list becomes a single OK, and labels
// after the third are dropped by show_message.
int MT_message_dialog(host::MessageKind kind, const std::string& title, const std::vector<std::string>& lines,
                      const std::vector<std::string>& buttons) {
  return host::show_message(host::MessageBox{kind, title, lines, buttons, {}, 0, {}});
}

namespace {

// Indexed by the position in the button record, not by the order shown: a record that shows only
// position 2 gets "Cancel".
constexpr const char* kDefaultButtonLabels[3] = {"OK", "No", "Cancel"};
// Indexed by message type, so its order must follow the type numbers 0 to 2.
constexpr host::MessageKind kKindOfType[] = {host::MessageKind::Error, host::MessageKind::Warning,
                                             host::MessageKind::Information};

// Checks the type before it is used as an index, then packs the shown buttons of the record
// together.
host::MessageBox box_of_record(const char* caller, int type, const std::string& title, std::vector<std::string> lines,
                               const MT_BUTTONS_t& record, int visible_rows) {
  if (type < MT_MESSAGE_ERROR || type > MT_MESSAGE_INFORMATION)
    throw host::UsageError(std::string(caller) + ": there is no message type " + std::to_string(type) +
                           " (0 error, 1 warning, 2 information)");
  host::MessageBox box{kKindOfType[type], title, std::move(lines), {}, {}, visible_rows, {}};
  for (int i = 0; i < 3; ++i) {
    const MT_button_s& button = record.button[i];
    if (!button.shown) continue;
    box.buttons.push_back(button.label.empty() ? kDefaultButtonLabels[i] : button.label);
    // The answer has to travel with its button because hidden ones are skipped. Showing positions
    // 0 and 2 gives the answers {-2, -3}; going by position in the box, the second button would
    // answer -4.
    box.answers.push_back(button.answer);
  }
  // Without this check show_message would put an OK button into the empty box.
  if (box.buttons.empty()) throw host::UsageError(std::string(caller) + ": the button record shows no button");
  return box;
}

int show_with_record(const char* caller, int type, const std::string& title, std::vector<std::string> lines,
                     const MT_BUTTONS_t& record, int visible_rows) {
  return host::show_message(box_of_record(caller, type, title, std::move(lines), record, visible_rows));
}

// Keys of the messages the user switched off in this context.
struct SwitchedOff {
  std::set<std::string> keys;
};

}  // namespace

MT_BUTTONS_t mtMsgBoxDefaultOptions() { return MT_buttons({0}); }

// Positions not listed keep the record's default, and a repeated one is just written again. The
// labels stay empty, so the default label of the position is used later.
MT_BUTTONS_t MT_buttons(std::initializer_list<int> positions) {
  MT_BUTTONS_t record;
  for (int position : positions) {
    if (position < 0 || position > 2)
      throw host::UsageError("a button record has the positions 0 to 2, not " + std::to_string(position));
    record.button[position] = MT_button_s{true, {}, host::answer_of_button(position)};
  }
  return record;
}

int MT_message_box(int type, const std::string& title, const std::vector<std::string>& lines,
                   const MT_BUTTONS_t& buttons) {
  return show_with_record("MT_message_box", type, title, lines, buttons, 0);
}

int MT_message_list_dialog(const std::string& title, const std::vector<std::string>& lines, int type,
                           const MT_BUTTONS_t& buttons, int visible_rows) {
  // The explicit copy is a temporary and so selects the overload that takes an rvalue; passing
  // lines itself would make this function call itself.
  return MT_message_list_dialog(title, std::vector<std::string>(lines), type, buttons, visible_rows);
}

int MT_message_list_dialog(const std::string& title, std::vector<std::string>&& lines, int type,
                           const MT_BUTTONS_t& buttons, int visible_rows) {
  // Zero is the value MT_message_box passes for a box without a row count, so a list has to ask
  // for at least one row.
  if (visible_rows < 1)
    throw host::UsageError("MT_message_list_dialog: a message list shows at least one row, not " +
                           std::to_string(visible_rows));
  return show_with_record("MT_message_list_dialog", type, title, std::move(lines), buttons, visible_rows);
}

void mtStatusAreaImmediate(const std::string& text) {
  auto& a = host::areas();
  a.status = text;
  a.status_log.push_back(text);
}

// Clearing is logged too, as an empty entry.
void mtClearStatusArea() { mtStatusAreaImmediate({}); }

void mtPromptArea(const std::string& text) {
  auto& a = host::areas();
  a.prompt = text;
  a.prompt_log.push_back(text);
}

void MT_set_working_indicator(bool on) {
  auto& a = host::areas();
  // Only a change from off to on counts: on, on, off, on adds two.
  if (on && !a.working) ++a.working_shown;
  a.working = on;
}

void UI_set_prompt(const char* text) { mtPromptArea(text ? text : ""); }
void UI_clear_status() { mtClearStatusArea(); }
const std::vector<std::string>& UI_prompt_log() { return host::areas().prompt_log; }

int MT_user_controlled_message(const char* key, int type, const char* title, const char* text,
                               const MT_BUTTONS_t* buttons) {
  if (!key || !*key) throw host::UsageError("MT_user_controlled_message: a message the user may switch off needs a key");
  // Built before the key is looked up, so a wrong type or a record without buttons throws even
  // when the message is switched off.
  host::MessageBox box = box_of_record("MT_user_controlled_message", type, title ? title : "", {text ? text : ""},
                                       buttons ? *buttons : mtMsgBoxDefaultOptions(), 0);
  auto& off = host::context().slot<SwitchedOff>().keys;
  if (off.contains(key)) return MT_USER_MESSAGE_NOT_SHOWN;
  box.suppress_key = key;
  // Translated here because this path goes straight to the driver and not through show_message.
  box.title = host::translate(box.title);
  for (auto& line : box.lines) line = host::translate(line);
  bool dont_show_again = false;
  const int answer = host::context().driver().userControlledMessage(box, dont_show_again);
  // Takes effect from the next call with this key; the answer just given is still returned.
  if (dont_show_again) off.insert(key);
  return answer;
}

namespace host {

bool user_message_switched_off(const std::string& key) { return context().slot<SwitchedOff>().keys.contains(key); }
void switch_user_message_on(const std::string& key) { context().slot<SwitchedOff>().keys.erase(key); }

// The fallback for drivers without a "do not show again" choice: it shows a plain message and
// never switches the key off.
int UiDriver::userControlledMessage(const MessageBox& box, bool& dont_show_again) {
  dont_show_again = false;
  return message(box);
}

}  // namespace host

void mtMessage(const char* text) { mtStatusAreaImmediate(text ? text : ""); }

void MT_input_validation_message(const char* field, const char* text) {
  // If either text is missing, a general sentence replaces both.
  if (!field || !text) {
    mtErrorDialog("Input Validation", {"The value entered is not valid."});
    return;
  }
  mtErrorDialog("Input Validation", {field, text});
}

// ---- the animation box ---------------------------------------------------------------

namespace host {
namespace {

struct AnimationBoxes {
  // Points to a local of MT_create_animation_message, so it is set only while that call runs.
  AnimationBox* shown = nullptr;
  std::vector<AnimationBoxRecord> records;
};
AnimationBoxes& message_state() { return context().slot<AnimationBoxes>(); }

}  // namespace

// Runs one turn of the event loop and returns its result. The limit turns a loop that nobody ends
// into an error: kMostAnimationBoxTurns turns run, and the next call throws.
bool AnimationBox::turn() {
  ++turns_;
  if (turns_ > kMostAnimationBoxTurns)
    throw UsageError("the animation box was never closed: its loop ran " + std::to_string(kMostAnimationBoxTurns) +
                     " turns");
  return run_loop_turn();
}

// Puts the box on one line: the lines "a" and "b\nc" give "animation box: a / b / c [Stop]".
std::string render_animation_box(const AnimationBox& box) {
  std::string text = "animation box:";
  for (std::size_t i = 0; i < box.lines().size(); ++i) {
    // A line that holds line ends reads as several.
    std::string line = box.lines()[i];
    // The inserted text holds no line end, so searching on from the same place terminates.
    for (std::size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at)) line.replace(at, 1, " / ");
    text += (i ? " / " : " ") + line;
  }
  return text + " [Stop]";
}

// A box enters the records when its call ends, so one still shown is not among them.
const std::vector<AnimationBoxRecord>& animation_boxes() { return message_state().records; }
bool animation_box_shown() { return message_state().shown != nullptr; }

// Turns the loop until something closes the box, such as MT_delete_message_dialog called from
// within a turn. When a turn returns false, the box is closed with answer 1.
void UiDriver::animationBox(AnimationBox& box) {
  while (box.open())
    if (!box.turn()) box.close(1, "idle");
}

}  // namespace host

// Blocks until the driver has finished with the box, then returns the answer it was closed with.
int MT_create_animation_message(const std::vector<std::string>& lines, int buttons, int kind) {
  auto& state = host::message_state();
  if (state.shown) throw host::UsageError("MT_create_animation_message: an animation box is shown already");
  if (lines.empty()) throw host::UsageError("MT_create_animation_message: the box has no line");
  if (buttons != 1) throw host::UsageError("MT_create_animation_message: the box has one button (Stop), not " +
                                           std::to_string(buttons));
  std::vector<std::string> shown;
  for (const auto& line : lines) shown.push_back(host::translate(line));
  host::AnimationBox box(std::move(shown), kind);
  state.shown = &box;
  // Unregisters and records the box on every way out, including an exception from the driver,
  // where a box nobody closed is recorded as "error". It is declared after the box and so
  // destroyed first, while the box is still alive.
  struct Unshow {
    host::AnimationBoxes& state;
    host::AnimationBox& box;
    ~Unshow() {
      state.shown = nullptr;
      state.records.push_back({box.lines(), box.kind(), box.closedBy().empty() ? "error" : box.closedBy(), box.turns()});
    }
  } unshow{state, box};
  host::context().driver().animationBox(box);
  return box.answer();
}

// Returns 1 if no box is shown. Otherwise it closes the box with answer 0, and the waiting
// MT_create_animation_message returns once its driver loop ends.
int MT_delete_message_dialog() {
  auto& state = host::message_state();
  if (!state.shown) return 1;
  state.shown->close(0, "program");
  return 0;
}
