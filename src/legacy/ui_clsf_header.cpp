#include "legacy/ui_clsf_header.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "host/cam/clsf.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/lists.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/text.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/input.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "legacy/ui_clsf_insert.hpp"
#include "platform/counted_text.hpp"
#include "platform/guards.hpp"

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


bool insertion_flag_set() {
  int first = LEGACY_INSERTION_BIT, width = 1, value = 0;
  mbtex(&first, &width, &value);
  return value == 1;
}

// The CL output kinds that have a header.
constexpr int kOutputBcl = 1;
constexpr int kOutputIso = 2;
constexpr int kUnitsInch = 2;
constexpr int kUnitsMetric = 1;

// A message of one line from a template whose "%I" takes the value.
C_MSG_PTR with_value(const char* templ, int value) {
  C_LIST list{};
  const int slot = 1, width = 80, item = 0;
  const C_MSG_PTR text = platform::counted(templ);
  m055(&list, &slot, &width, &text, &item, &value);
  const std::vector<std::string> entries = platform::list_entries(&list);
  return platform::counted(entries.empty() ? std::string() : entries.front());
}

}  // namespace

void clsf_add_output_header(const int* unit, int* status, ED_descriptor* descriptor, double position[2],
                            const int* units) {
  if (status) *status = 0;
  if (!unit || !descriptor || !position) return;
  // The record after which the header goes, and its line number, which
  // every header line is given (the work area numbers them between it and
  // the next record).
  ED_handle after = descriptor->current;
  if (!insertion_flag_set()) {
    ED_handle next;
    double tail_number = 0.0;
    int found = 0;
    ed15(unit, &descriptor->tail, &next, &after, &tail_number, &found);
  }
  ED_handle next, previous;
  double number = 0.0;
  int found = 0;
  ed15(unit, &after, &next, &previous, &number, &found);
  int positioned = 0;
  ed09(unit, descriptor, &after, position, &positioned);

  ClsfInsertion insertion(unit, descriptor);
  const int shown_units = units && *units != 0 ? *units : (acom().units == kUnitsInch ? kUnitsInch : kUnitsMetric);
  const int kind = clsave().cl_type;
  if (kind != kOutputBcl && kind != kOutputIso) return;

  std::vector<std::string> lines;
  if (kind == kOutputBcl) {
    lines.emplace_back(CLSF_BCL_FIRST_LINE);
    char part_number[CLSF_BCL_PART_NUMBER_MAX];
    int length = 0;
    {
      platform::UiSpecialBracket special;  // the prompt runs inside the toolkit's special-dialog bracket
      clsf_ask_bcl_part_number(&length, part_number);
    }
    lines.push_back(length > 0 ? "Partno  " + std::string(part_number, static_cast<std::size_t>(length))
                               : std::string("Partno"));
  } else {
    lines.emplace_back("$$ISO");
  }
  lines.emplace_back(shown_units == kUnitsInch ? "Units/Inches" : "Units/Mm");
  for (const std::string& line : lines) {
    const int length = static_cast<int>(line.size());
    int inserted = 0;
    ed28(unit, descriptor, position, line.data(), &length, &number, &inserted);
  }
}

void clsf_add_header_or_eop(const int* unit, ED_descriptor* descriptor, double* position) {
  const int mode = CLSF_HEADER_OR_EOP_MODE;
  int status = 0;
  CLSF_add_header_or_eop(unit, descriptor, position, &mode, &status);
}

void clsf_ask_bcl_part_number(int* length, char text[]) {
  std::string typed;
  for (;;) {
    if (show_part_number_dialog(typed) != MT_ANSWER_OK) {
      // Back and Cancel ask again. Once the user's input has ended nobody
      // can answer: that cancel is the last answer and stands for an empty
      // part number, so the header is still made.
      if (!mtInputEnded()) continue;
      typed.clear();
      break;
    }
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
    const C_MSG_PTR message = platform::counted("No Passes Generated");
    gt112(&message);
    return;
  }
  const C_MSG_PTR message = with_value(code == 3 ? "%I Warnings Generated" : "File Overflow - Pun %I", shown);
  gt112a(&message);
}
