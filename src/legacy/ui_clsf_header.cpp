#include "legacy/ui_clsf_header.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "host/legacy/common_blocks.hpp"
#include "host/legacy/lists.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/text.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"

namespace {

// Shows the one-field dialog once; answers the toolkit's answer and the text
// the field held when it closed with OK.
int show_part_number_dialog(std::string& text) {
  text.clear();
  MT_item_s field;
  MT_initialize_item(&field, MT_KIND_TEXT, "");
  field.text_value = &text;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  // Enter in the field accepts it.
  attrs.text_entry = 0;
  return mtDialogExtended("Enter BCL part number", "BCL Part Number", 1, &field, &attrs);
}

// A message of one line from a template whose "%I" takes the value.
C_MSG_PTR with_value(const char* templ, int value) {
  C_LIST list{};
  const int slot = 1, width = 80, item = 0;
  const C_MSG_PTR text = host::legacy::counted(templ);
  m055(&list, &slot, &width, &text, &item, &value);
  const std::vector<std::string> entries = host::legacy::list_entries(&list);
  return host::legacy::counted(entries.empty() ? std::string() : entries.front());
}

}  // namespace

void clsf_ask_bcl_part_number(int* length, char text[]) {
  std::string typed;
  for (;;) {
    if (show_part_number_dialog(typed) != MT_ANSWER_OK) continue;
    if (static_cast<int>(typed.size()) <= CLSF_BCL_PART_NUMBER_MAX) break;
    mtErrorDialog("BCL Part Number", {"The BCL part number can have at most " +
                                      std::to_string(CLSF_BCL_PART_NUMBER_MAX) + " characters."});
  }
  if (text) std::copy(typed.begin(), typed.end(), text);
  if (length) *length = static_cast<int>(typed.size());
}

void clsf_report_pass_status(const int* result, const int* value) {
  if (acom().non_interactive == 1) return;
  gt231();
  const int code = result ? *result : 0;
  const int shown = value ? *value : 0;
  if (code == 2) {
    const C_MSG_PTR message = host::legacy::counted("No Passes Generated");
    gt112(&message);
    return;
  }
  const C_MSG_PTR message = with_value(code == 3 ? "%I Warnings Generated" : "File Overflow - Pun %I", shown);
  gt112a(&message);
}
