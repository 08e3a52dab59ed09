// Error, warning and information dialogs of the toolkit: a title, lines and
// buttons; the answer is -2 for the first button, -4 for the second and -3
// for the third. And the two lines of text under the graphics window: the
// status area (what the system reports) and the prompt area (what it asks
// for), with the working indicator beside them.
#pragma once

#include <string>
#include <vector>

namespace host {

enum class MessageKind { Error, Warning, Information };

struct MessageBox {
  MessageKind kind = MessageKind::Information;
  std::string title;
  std::vector<std::string> lines;
  std::vector<std::string> buttons;  // never empty: {"OK"} by default
};

const char* message_kind_name(MessageKind kind);
int answer_of_button(int button_position);  // 0 -> -2, 1 -> -4, 2 -> -3

// Shows a message box through the installed driver.
int show_message(MessageBox box);

}  // namespace host

int mtErrorDialog(const std::string& title, const std::vector<std::string>& lines);
int mtWarningDialog(const std::string& title, const std::vector<std::string>& lines);
int mtInformationDialog(const std::string& title, const std::vector<std::string>& lines);
// A message with up to three buttons.
int MT_message_dialog(host::MessageKind kind, const std::string& title, const std::vector<std::string>& lines,
                      const std::vector<std::string>& buttons);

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

const std::string& status_area();
// Every text the status area showed in this context, oldest first ("" for a clearing).
const std::vector<std::string>& status_area_log();
const std::string& prompt_area();
bool working_indicator();
// How often the working indicator was switched on in this context.
int working_indicator_shown_count();

}  // namespace host
