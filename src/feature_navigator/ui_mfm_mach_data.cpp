#include "feature_navigator/ui_mfm_mach_data.hpp"

#include <exception>
#include <string>
#include <vector>

#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"

namespace {

constexpr int kListedRows = 10;
constexpr int kShowDetailsAnswer = -4;  // the second button's answer

std::string operation_name(unsigned int tag) {
  const PARAM* operation = CSO_ask_object_of_tag(tag);
  if (operation) return operation->name();
  std::string text = "<";
  text.append(std::to_string(tag)).push_back('>');
  return text;
}

}  // namespace

void UI_MFM_set_mach_data(const std::set<unsigned int>& objects, std::map<unsigned int, int>* failed) {
  try {
    // A std::set iterates in ascending order.
    for (unsigned int object : objects) MFM_set_mach_data(object, failed);
  } catch (...) {
    const host::Error error = host::to_severe(std::current_exception(), __FILE__, __LINE__);
    ERROR_note(__FILE__, __LINE__, std::string("setting machining data stopped: ") + error.what());
  }
}

void UI_MFM_report_set_mach_data_errors(const std::map<unsigned int, int>& failed) {
  const std::string title = host::translate("Set Machining Data");
  std::vector<std::string> lines{host::translate("The machining data was not set for the following operations")};
  for (const auto& [tag, status] : failed) lines.push_back(operation_name(tag));
  if (static_cast<int>(failed.size()) <= kListedRows) {
    mtWarningDialog(title, lines);
    return;
  }
  MT_BUTTONS_t buttons = MT_buttons({0, 1});
  buttons.button[1].label = host::translate("&Show Details");
  buttons.button[1].answer = kShowDetailsAnswer;
  if (MT_message_list_dialog(title, lines, MT_MESSAGE_WARNING, buttons, kListedRows) != kShowDetailsAnswer) return;
  base_ListWin_OutputLine(lines.front().c_str());
  for (const auto& [tag, status] : failed)
    base_ListWin_OutputString(operation_name(tag).c_str(), std::to_string(status).c_str());
}
