#include "host/toolkit/message.hpp"

#include "host/context.hpp"
#include "host/strings.hpp"
#include "host/toolkit/driver.hpp"

namespace host {

const char* message_kind_name(MessageKind kind) {
  switch (kind) {
    case MessageKind::Error: return "ERROR";
    case MessageKind::Warning: return "WARNING";
    case MessageKind::Information: return "INFORMATION";
  }
  return "MESSAGE";
}

int answer_of_button(int position) {
  static constexpr int kAnswers[] = {-2, -4, -3};
  return position >= 0 && position < 3 ? kAnswers[position] : -4;
}

int show_message(MessageBox box) {
  if (box.buttons.empty()) box.buttons = {"OK"};
  if (box.buttons.size() > 3) box.buttons.resize(3);
  box.title = translate(box.title);
  for (auto& line : box.lines) line = translate(line);
  return context().driver().message(box);
}

}  // namespace host

namespace {
int show(host::MessageKind kind, const std::string& title, const std::vector<std::string>& lines) {
  return host::show_message(host::MessageBox{kind, title, lines, {"OK"}});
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
int MT_message_dialog(host::MessageKind kind, const std::string& title, const std::vector<std::string>& lines,
                      const std::vector<std::string>& buttons) {
  return host::show_message(host::MessageBox{kind, title, lines, buttons});
}
