/*
 * Shows the texts of an operation's parameter check in the dialog that fits their severity and
 * turns the user's reply into an answer code. A first switch lets the four displayable severities
 * through. Then the counted texts are read, translated and gathered as lines, and a second switch
 * picks the dialog. Calls with nothing to show answer MT_ANSWER_OK before a pool is made.
 */
#include "operation/ui_oper_messages.hpp"

#include <cstring>
#include <string>
#include <vector>

#include "host/legacy/text.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "platform/counted_text.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace {

constexpr const char* kFluteLengthKey = "CAM_FLUTE_LENGTH_CHECK";

// The translated messages, copied into the call's pool.
std::vector<std::string> translated(C_MSG_PTR** messages, CMEM_pool_s* pool) {
  // The result owns its strings: emplace_back builds a std::string from the pool copy, so the
  // lines do not depend on the pool afterwards.
  std::vector<std::string> lines;
  for (C_MSG_PTR** at = messages; at && *at; ++at) {
    std::string message;
    platform::read_counted(*at, message);  // an unreadable text shows as an empty line
    const std::string text = platform::translate(message);
    auto* copy = static_cast<char*>(CMEM_ALLOC(pool, text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    lines.emplace_back(copy);
  }
  return lines;
}

// The null test comes first because the second test reads the array's first entry.
bool empty(C_MSG_PTR** messages) { return !messages || !*messages; }

}  // namespace

int UI_OPER_disp_message(int severity, C_MSG_PTR** messages) {
  if (severity == UI_OPER_MESSAGE_NONE || empty(messages)) return MT_ANSWER_OK;
  // Unknown severities leave here, so the default branch of the second switch can only mean Input.
  switch (severity) {
    case UI_OPER_MESSAGE_ERROR:
    case UI_OPER_MESSAGE_WARNING:
    case UI_OPER_MESSAGE_INFORMATION:
    case UI_OPER_MESSAGE_INPUT:
      break;
    default:
      return MT_ANSWER_OK;
  }
  platform::PoolGuard pool("UI_OPER_disp_message");
  std::vector<std::string> lines = translated(messages, pool.get());
  switch (severity) {
    case UI_OPER_MESSAGE_ERROR:
      return mtErrorDialog(platform::translate("Operation Parameter Error"), lines);
    case UI_OPER_MESSAGE_WARNING:
      lines.emplace_back(" ");  // the blank line between the messages and the question
      lines.push_back(platform::translate("Do you want to stop the process?"));
      return MT_message_dialog(host::MessageKind::Warning, platform::translate("Operation Parameter Warning"), lines,
                               {platform::translate("Yes"), platform::translate("No")});
    case UI_OPER_MESSAGE_INFORMATION:
      return mtInformationDialog(platform::translate("Operation Parameter Information"), lines);
    default: {
      std::string text;
      for (const std::string& line : lines) text += line + "\n";  // each message ends its line
      MT_BUTTONS_t buttons = MT_buttons({0, 1});
      buttons.button[0].label = platform::translate("Yes");
      buttons.button[1].label = platform::translate("No");
      const int answer = MT_user_controlled_message(kFluteLengthKey, MT_MESSAGE_WARNING,
                                                    platform::translate("Operation Parameter Input").c_str(),
                                                    text.c_str(), &buttons);
      // Input answers 1 or 0, unlike the other branches, which hand back the dialog's own answer.
      return answer == MT_ANSWER_OK ? 1 : 0;
    }
  }
}
