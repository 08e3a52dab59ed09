// Error, warning and information dialogs of the toolkit: a title, lines and
// buttons; the answer is -2 for the first button, -4 for the second and -3
// for the third, unless a button record gives other answers. The
// message-list form shows its lines in a scrolled list of a fixed number of
// visible rows. And the two lines of text under the graphics window: the
// status area (what the system reports) and the prompt area (what it asks
// for), with the working indicator beside them.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace host {

enum class MessageKind { Error, Warning, Information };

struct MessageBox {
  MessageKind kind = MessageKind::Information;
  std::string title;
  std::vector<std::string> lines;
  std::vector<std::string> buttons;  // never empty: {"OK"} by default
  std::vector<int> answers;          // one per button; empty: the answers by position
  int visible_rows = 0;              // the message-list form: rows shown at once; 0 a plain box
  // A message the user may switch off: its key ("Do not show this message
  // again" is offered); empty for a plain box.
  std::string suppress_key = {};

  // The answer of the button at a position.
  int answerOf(int button_position) const;
};

const char* message_kind_name(MessageKind kind);

// Shows a message box through the installed driver.
int show_message(MessageBox box);

}  // namespace host

int mtErrorDialog(const std::string& title, const std::vector<std::string>& lines);
int mtWarningDialog(const std::string& title, const std::vector<std::string>& lines);
int mtInformationDialog(const std::string& title, const std::vector<std::string>& lines);
// A message with up to three buttons.
int MT_message_dialog(host::MessageKind kind, const std::string& title, const std::vector<std::string>& lines,
                      const std::vector<std::string>& buttons);

// The toolkit's three-button record: which buttons show, their labels (an
// empty label shows the default text "OK", "No" or "Cancel") and the answers
// they return (by default -2, -4 and -3). At least one button must show.
struct MT_button_s {
  bool shown = false;
  std::string label;
  int answer = 0;
};
struct MT_BUTTONS_t {
  MT_button_s button[3];
};
// The default options: the first button only, "OK", answering -2.
MT_BUTTONS_t mtMsgBoxDefaultOptions();
// A record of the buttons at the given positions (0-2) with their default labels and answers.
MT_BUTTONS_t MT_buttons(std::initializer_list<int> positions);

// Message types of the record-driven boxes.
enum MT_message_type_t : int {
  MT_MESSAGE_ERROR = 0,
  MT_MESSAGE_WARNING = 1,
  MT_MESSAGE_INFORMATION = 2,
};
// A message box of a type with a button record; answers the answer of the
// button chosen. A type outside 0-2 or a record without a shown button is
// refused (host::UsageError) and nothing is shown.
int MT_message_box(int type, const std::string& title, const std::vector<std::string>& lines,
                   const MT_BUTTONS_t& buttons);
// The message-list dialog: the lines in a scrolled list of `visible_rows`
// rows (1 or more), the buttons of the record below it. Refused as above,
// and for fewer than one visible row.
int MT_message_list_dialog(const std::string& title, const std::vector<std::string>& lines, int type,
                           const MT_BUTTONS_t& buttons, int visible_rows);
// The same, the lines taken over instead of copied (a list of many lines).
int MT_message_list_dialog(const std::string& title, std::vector<std::string>&& lines, int type,
                           const MT_BUTTONS_t& buttons, int visible_rows);

// A message the user may switch off, known by its key: the box offers "Do
// not show this message again". Once the user ticked it, the message is not
// shown again in this session and answers MT_USER_MESSAGE_NOT_SHOWN at once
// (callers that go on unless told otherwise go on). The text is one line
// (it may hold line ends). Buttons: those of the record, OK alone when null.
// An empty key, a type outside 0-2 or a record without a shown button is
// refused (host::UsageError) and nothing is shown.
inline constexpr int MT_USER_MESSAGE_NOT_SHOWN = -5;
int MT_user_controlled_message(const char* key, int type, const char* title, const char* text,
                               const MT_BUTTONS_t* buttons = nullptr);

// The animation box: a modal message box with the lines and a single Stop
// button, shown while an animation plays. It returns when it is closed:
// by the user's Stop (answer 1) or by the program through
// MT_delete_message_dialog (answer 0), typically from a timeout. While it is
// shown the box runs its own event loop, which keeps calling the work
// procedures and timeouts (host::run_loop_turn), so the animation goes on
// behind it. One box at a time: a second one while one is shown, no line,
// or a button count other than 1 is refused (host::UsageError) and nothing
// is shown. `kind` is kept for the record.
int MT_create_animation_message(const std::vector<std::string>& lines, int buttons, int kind);
// Closes the animation box shown: answers 0, or 1 (nothing done) when no
// box is shown.
int MT_delete_message_dialog();

namespace host {
// The animation box a driver serves: what it shows and how it ends.
class AnimationBox {
 public:
  AnimationBox(std::vector<std::string> lines, int kind) : lines_(std::move(lines)), kind_(kind) {}
  const std::vector<std::string>& lines() const { return lines_; }
  int kind() const { return kind_; }
  bool open() const { return open_; }
  // The user pressed Stop.
  void stop() { close(1, "Stop"); }
  // The program closed it, or the user's input ended.
  void close(int answer, const char* how) {
    if (!open_) return;
    open_ = false;
    answer_ = answer;
    closed_by_ = how;
  }
  int answer() const { return answer_; }
  const std::string& closedBy() const { return closed_by_; }
  // One turn of the box's loop (counted); false when nothing is pending.
  bool turn();
  long long turns() const { return turns_; }

 private:
  std::vector<std::string> lines_;
  int kind_ = 0;
  bool open_ = true;
  int answer_ = 0;
  std::string closed_by_;
  long long turns_ = 0;
};
// The box as both drivers print it: "animation box: <lines joined by ' / '> [Stop]".
std::string render_animation_box(const AnimationBox& box);
// Turns the box's loop runs at most before it gives up as a hang.
inline constexpr long long kMostAnimationBoxTurns = 100000000;
// What became of the boxes shown in this context, oldest first.
struct AnimationBoxRecord {
  std::vector<std::string> lines;
  int kind = 0;
  std::string closed_by;  // "Stop", "program", "end of input", "idle" (nothing left to run)
  long long turns = 0;
};
const std::vector<AnimationBoxRecord>& animation_boxes();
bool animation_box_shown();
}  // namespace host

// The status area shows the text at once (as given: the caller translates);
// clearing leaves it empty.
void mtStatusAreaImmediate(const std::string& text);
void mtClearStatusArea();
void mtPromptArea(const std::string& text);
// Shows or hides the working indicator.
void MT_set_working_indicator(bool on);

// Older spellings: the prompt area, clearing the status area, and every text
// the prompt area showed in this context, oldest first.
void UI_set_prompt(const char* text);
void UI_clear_status();
const std::vector<std::string>& UI_prompt_log();

namespace host {

// Whether the user switched the message of that key off in this context;
// switching it on again shows it next time.
bool user_message_switched_off(const std::string& key);
void switch_user_message_on(const std::string& key);

const std::string& status_area();
// Every text the status area showed in this context, oldest first ("" for a clearing).
const std::vector<std::string>& status_area_log();
const std::string& prompt_area();
bool working_indicator();
// How often the working indicator was switched on in this context.
int working_indicator_shown_count();

}  // namespace host

// The message line of the toolkit: a one-line message for the user, shown
// where the status area shows its texts (and logged with them).
void mtMessage(const char* text);

// The toolkit's message for a value the program refused: an error box
// titled "Input Validation" naming the field and saying what to enter. A
// null field or text shows the toolkit's generic line "The value entered is
// not valid." alone.
void MT_input_validation_message(const char* field, const char* text);
