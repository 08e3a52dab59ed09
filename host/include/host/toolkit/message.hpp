// Error, warning and information dialogs of the toolkit: a title, lines and
// buttons; the answer is -2 for the first button, -4 for the second and -3
// for the third.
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
