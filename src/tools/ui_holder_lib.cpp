/*
 * Moves holders between a tool and the holder library. An export checks the tool's reference
 * against the library, asks the user when it is taken, and writes the holder under the reference
 * that results. A retrieval leads through the class, search and result dialogs and hands the first
 * chosen reference to the journalled tool interface. Both entry points show host errors in a
 * dialog and still answer their caller.
 */
#include "tools/ui_holder_lib.hpp"

#include <optional>
#include <string>
#include <vector>

#include "framework/ui_cam_util.hpp"
#include "host/cam/holder.hpp"
#include "host/cam/holder_library.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/tool_journal.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"

namespace {

using ZQS::PARAM;

constexpr const char* kExportTitle = "Export to Library";
// In the question with three buttons, Create arrives with the toolkit's Cancel value. The button
// labelled Cancel is recognised by being neither of these two answers.
constexpr int kReplace = MT_ANSWER_OK;
constexpr int kCreate = MT_ANSWER_CANCEL;  // the second button

// The export under the reference the tool holds (attribute 1063), as it
// is (an empty one included: the core's name check refuses it); the tool's
// reference changes only with a holder exported.
int export_under_reference(PARAM& tool, ZQS::DBC* library) {
  std::string libref = tool.ask_string(PARAM_ATT_HOLDER_REFERENCE);
  // 1 means that this library holds the reference already, 2 that the library of the other units
  // does. Any other result goes to the export without a question.
  const int stat = HOLDER_check_libref_stat(library, &tool, libref.c_str());
  if (stat == 1) {
    // Asked whatever the library holds under it: Replace with the same
    // records exports nothing and says so (unchanged).
    const int answer = MT_message_dialog(
        host::MessageKind::Information, kExportTitle,
        {host::translate_fill("A holder with library reference - %s\nalready exists in the library.", {libref}), "",
         host::translate("Do you want to replace it or create a new holder?")},
        {"Replace", "Create", "Cancel"});
    // Replace needs no branch of its own: the reference stays as it is and the export goes on
    // under it.
    if (answer == kCreate)
      libref = HOLDER_get_new_libref(&tool, library);
    else if (answer != kReplace)
      return UI_HOLDER_kCancelled;
  } else if (stat == 2) {
    // Only the library of the work part's units is written: the holder
    // goes there under a new reference.
    const bool inch = PART_ask_units() == PART_UNITS_INCH;
    // The library named first is the one of the units the part does not have: for an inch part the
    // holder was found in the millimeter library and would be created in the inch one.
    const int answer = MT_message_dialog(
        host::MessageKind::Information, kExportTitle,
        {host::translate_fill(inch ? "A holder with library referece - %s\nalready exists in the millimeter library."
                                   : "A holder with library referece - %s\nalready exists in the inch library.",
                              {libref}),
         "", host::translate("You are only allowed to export to the library which matches the work part units."), "",
         host::translate(inch ? "Do you want to rename and create a new holder in the inch library?"
                              : "Do you want to rename and create a new holder in the millimeter library?")},
        {"Yes", "No"});
    if (answer != MT_ANSWER_OK) return UI_HOLDER_kCancelled;
    libref = HOLDER_get_new_libref(&tool, library);
  }
  // The export reads the reference from the tool: a new one is given to it
  // first and taken back unless the holder went out.
  const std::string before = tool.ask_string(PARAM_ATT_HOLDER_REFERENCE);
  if (libref != before) tool.set_string(PARAM_ATT_HOLDER_REFERENCE, libref);
  int exported = HOLDER_kExported;
  try {
    exported = HOLDER_export_holder(&tool, library);
  } catch (...) {
    // The tool must not keep a reference under which nothing was exported, so the old one is put
    // back before the exception travels on to UI_HOLDER_export_holder.
    if (libref != before) tool.set_string(PARAM_ATT_HOLDER_REFERENCE, before);
    throw;
  }
  if (exported == HOLDER_kExported || exported == HOLDER_kUnchanged) return exported;
  // 2 or more: the core's name check refused the reference (its result + 1).
  if (libref != before) tool.set_string(PARAM_ATT_HOLDER_REFERENCE, before);
  // An export answer of 3, for example, is shown as name result 2. The caller sees a refused name
  // as a cancelled export.
  UI_CAM_name_error_dialog(static_cast<CAM_name_result_t>(exported - 1), CAM_NAME_FIRST_LETTER_OR_DIGIT);
  return UI_HOLDER_kCancelled;
}

// A tool without sections ends here, before the library is asked for or any question is shown.
int export_holder(PARAM& tool) {
  if (tool.ask_tag_list(HOLDER_SECTIONS_ATT).empty()) return UI_HOLDER_kCancelled;  // no holder to export
  return export_under_reference(tool, HOLDER_ask_lib_dbc());
}

}  // namespace

int ui_lib_part_unit_filter() {
  const int units = PART_ask_units();
  return units == PART_UNITS_INCH ? 1 : units == PART_UNITS_MM ? 0 : -1;
}

// Not interchangeable with ui_lib_part_unit_filter: a units value of 3 gives 0 here, but -1 there.
int ui_holder_unit_filter(int units) { return units == 1 ? 1 : units == 2 ? -1 : 0; }

// Runs the dialogs as steps of one loop. The class and search data live outside the loop, so what
// a dialog left in them is still there when the user steps back to it.
std::vector<std::string> ui_holder_select_from_library(ZQS::DBC* library) {
  if (!library) return {};
  enum class Step { klass, search, result };
  Step step = Step::klass;
  UI_LIB_class_sel_data_s class_data;
  class_data.dbc = library;
  UI_LIB_search_crit_data_s search;
  search.dbc = library;
  search.unit_filter = ui_holder_unit_filter(PART_ask_units());
  while (true) {
    switch (step) {
      case Step::klass: {
        int answer = 0;
        {
          host::HelpContextGuard help("UI_CAM_LIB_HOLDER_CLASS");
          answer = UI_LIB_class_sel_dialog(&class_data);
        }
        if (answer != MT_ANSWER_OK || !class_data.selected) return {};
        step = Step::search;
        break;
      }
      case Step::search: {
        // Taken over at each entry, because the user may have stepped back and picked another
        // class.
        search.selected = class_data.selected;
        int answer = 0;
        {
          host::HelpContextGuard help("UI_CAM_LIB_HOLDER_SEARCH");
          answer = UI_LIB_search_crit_dialog(&search);
        }
        if (answer == MT_ANSWER_CANCEL) return {};
        // Cancel has been handled, so any answer but OK leads back to the class dialog.
        step = answer == MT_ANSWER_OK ? Step::result : Step::klass;
        break;
      }
      case Step::result: {
        std::vector<int> rows;
        int answer = 0;
        {
          host::HelpContextGuard help("UI_CAM_LIB_HOLDER_RESULT");
          answer = UI_LIB_search_res_dialog(search.result, "Select holder to retrieve", 1, &rows);
        }
        if (answer == MT_ANSWER_CANCEL) return {};
        if (answer != MT_ANSWER_OK) {
          step = Step::search;
          break;
        }
        std::vector<std::string> chosen;
        // The rows are positions in the references of the same search. A row outside them is
        // dropped instead of being read.
        for (int row : rows)
          if (row >= 0 && static_cast<std::size_t>(row) < search.librefs.size())
            chosen.push_back(search.librefs[static_cast<std::size_t>(row)]);
        return chosen;
      }
    }
  }
}

bool UI_HOLDER_retrieve_holder(ZQS::PARAM* tool) {
  bool result = true;
  if (!tool) return result;
  try {
    const std::vector<std::string> chosen = ui_holder_select_from_library(HOLDER_ask_lib_dbc());
    if (chosen.empty()) return result;
    auto* operations =
        dynamic_cast<ZQS::JAM::Tool*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("CAM.Tool"));
    if (!operations) ERROR_internal(__FILE__, __LINE__, "the interface CAM.Tool is missing");
    // Only the first chosen reference is used. The flag is handed over by address and is still
    // true when an earlier step fails.
    operations->RetrieveHolder(tool->GetTag(), chosen.front().c_str(), &result);
  } catch (...) {
    // The handler takes exceptions of any type, so the one in flight is first turned into a host
    // error to get a code that can be shown.
    const host::Error error = host::to_severe(std::current_exception(), __FILE__, __LINE__);
    mtErrorDialog("Retrieve Holder", {ERROR_decode(error.code())});
  }
  return result;
}

int UI_HOLDER_export_holder(ZQS::PARAM* tool) {
  if (!tool) return UI_HOLDER_kCancelled;
  try {
    // Only host errors are turned into a dialog and an answer; an exception of another type goes
    // on to the caller.
    return export_holder(*tool);
  } catch (const host::Error& error) {
    mtErrorDialog(kExportTitle, {error.message()});
    return UI_HOLDER_kCancelled;
  }
}
