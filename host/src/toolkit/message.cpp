#include "host/toolkit/message.hpp"

#include "host/context.hpp"
#include "host/strings.hpp"
#include "host/toolkit/driver.hpp"

namespace host {
namespace {

struct Areas {
  std::string status;
  std::vector<std::string> status_log;
  std::string prompt;
  std::vector<std::string> prompt_log;
  bool working = false;
  int working_shown = 0;
};

Areas& areas() { return context().slot<Areas>(); }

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

void mtStatusAreaImmediate(const std::string& text) {
  auto& a = host::areas();
  a.status = text;
  a.status_log.push_back(text);
}

void mtClearStatusArea() { mtStatusAreaImmediate({}); }

void mtPromptArea(const std::string& text) {
  auto& a = host::areas();
  a.prompt = text;
  a.prompt_log.push_back(text);
}

void MT_set_working_indicator(bool on) {
  auto& a = host::areas();
  if (on && !a.working) ++a.working_shown;
  a.working = on;
}

void UI_set_prompt(const char* text) { mtPromptArea(text ? text : ""); }
void UI_clear_status() { mtClearStatusArea(); }
const std::vector<std::string>& UI_prompt_log() { return host::areas().prompt_log; }
