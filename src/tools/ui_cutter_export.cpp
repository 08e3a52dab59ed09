/*
 * Exports one tool to the tool library from a dialog button and reports the outcome in the status
 * area. The button passes its tool to the reporting function, which runs the export and turns the
 * result code and three statuses into one text. The export checks the tool, settles whether a
 * record is replaced or created, picks the class, asks for missing attributes and then writes. It
 * talks to the library by setting variables, evaluating a command and reading variables back, so
 * the order of those calls matters. Errors raised on the way end in a dialog at the outer
 * function.
 */
#include "tools/ui_cutter_export.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/ui_cam_util.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/library.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/names.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/tool_export.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"
#include "platform/error.hpp"
#include "platform/message_answer.hpp"
#include "platform/translate.hpp"

using ZQS::PARAM;

namespace {

// A tool with the external library mark gives its reference from 1085, any other tool from 1067; a
// newly made reference is written to 1067 in both cases.
constexpr int kExternalLibraryReference = 1085;
constexpr int kLibraryReference = 1067;
constexpr int kLibraryRecordMark = 1069;
constexpr int kPresetCutter = 1132;
constexpr const char* kTitle = "Export to Library";
constexpr std::size_t kStatusTextSize = 133;

const char* unit_name(int units) { return units == PART_UNITS_INCH ? "inch" : "millimeter"; }

// The errors a failed tool check raises, by its value.
struct CheckError {
  int check;
  int code;
  const char* text;
};
// Positive check values that are not listed, such as 7, raise nothing: the export stops and
// returns them without a dialog.
constexpr CheckError kCheckErrors[] = {
    {4, CUTTER_kNoTrackingPoints, "No tracking points are defined for this tool."},
    {5, CUTTER_kTrackingPointWithoutGeometry, "At least one tracking point has no geometry selected."},
    {6, CUTTER_kNoMountingJunction, "No Mounting Junction is defined for this tool."},
    {8, CUTTER_kNoTipJunction, "No R1 Tool Tip Junction is defined for this tool."},
};

std::string fill(const char* text, const std::string& value) { return platform::translate_fill(text, {value}); }

// Replace keeps the tool's reference and the class of the existing record; create makes a new
// reference once the class is known.
enum class Record { create, replace };

// The user's choice for a reference the libraries have; false to cancel.
bool choose_record(LIB_interpreter_s* library, const std::string& libref, Record* record) {
  switch (CUTTER_check_libref_stat(library, libref.c_str())) {
    case 1: {
      // For a face milling reference no question is asked: the export goes on as a new record.
      if (CUTTER_is_face_milling(library, libref.c_str())) {
        *record = Record::create;
        return true;
      }
      const int answer = MT_message_dialog(
          host::MessageKind::Information, kTitle,
          UI_CAM_message_lines(fill("A cutter with library reference %s\nalready exists in the library.\n\n"
                                    "Do you wish to replace it or create a new cutter?",
                                    libref)),
          {"Replace", "Create", "Cancel"});
      // Any answer other than the first two buttons counts as Cancel.
      if (answer == platform::answer_of_button(0))
        *record = Record::replace;
      else if (answer == platform::answer_of_button(1))
        *record = Record::create;
      else
        return false;
      return true;
    }
    case 2: {
      const int units = PART_ask_units();
      // The reference was found in the library of the other unit, so the message names that one:
      // for an inch part it says "millimeter", and the question below offers the inch library.
      const std::string other = unit_name(units == PART_UNITS_INCH ? PART_UNITS_MM : PART_UNITS_INCH);
      std::vector<std::string> lines = UI_CAM_message_lines(platform::translate_fill(
          "A cutter with library reference %s\nalready exists in the %s library.", {libref, other}));
      for (const std::string& line : UI_CAM_message_lines(
               platform::translate("You are only allowed to export to the library which\nmatches the work part units.")))
        lines.push_back(line);
      for (const std::string& line : UI_CAM_message_lines(
               fill("Do you wish to rename and create a new cutter\nin the %s library?", unit_name(units))))
        lines.push_back(line);
      const int answer = MT_message_dialog(host::MessageKind::Information, kTitle, lines, {"Yes", "No"});
      if (answer != platform::answer_of_button(0)) return false;
      *record = Record::create;
      return true;
    }
    default:
      *record = Record::create;
      return true;
  }
}

// The target class among the candidates: the existing record's class must
// be one of them; otherwise one candidate is taken, several are offered in
// a list box. "" for none.
std::string target_class(const std::vector<std::string>& candidates, const std::string& existing, bool* refused) {
  *refused = false;
  // When replacing, the class is not open to choice. If the record's class is missing from the
  // candidates, the flag is set, which lets the caller tell this empty answer from a cancelled
  // list box.
  if (!existing.empty()) {
    for (const std::string& name : candidates)
      if (name == existing) return name;
    *refused = true;
    return {};
  }
  if (candidates.size() == 1) return candidates.front();
  // OK without a valid selection shows the list again; only another answer leaves with no class.
  while (true) {
    int chosen = -1;
    const int answer = MT_list_box(platform::translate("Select Target Class"), platform::translate("Select target tool class"),
                                   platform::translate("Target Classes"), candidates, &chosen);
    if (answer != MT_ANSWER_OK) return {};
    if (chosen >= 0 && chosen < static_cast<int>(candidates.size()))
      return candidates[static_cast<std::size_t>(chosen)];
  }
}

void remove_record_mark(PARAM* tool) {
  if (tool->has_own(kLibraryRecordMark)) tool->remove_own(kLibraryRecordMark);
}

// Positive check values end the export before the library is touched. The check is written through
// the pointer first, so the caller's error handler can still return it after a raise.
int export_tool(PARAM* tool, int* status, int* check) {
  *check = CUTTER_ask_export_check(tool, status);
  for (const CheckError& error : kCheckErrors)
    if (*check == error.check) ERROR_raise(error.code, __FILE__, __LINE__, platform::translate(error.text));
  if (*check > 0) {
    // A failed check of its own: unless the check said otherwise, the
    // status must not read as an export.
    if (status[CUTTER_EXPORT_CUTTER] == 0) status[CUTTER_EXPORT_CUTTER] = -1;
    return *check;
  }

  ZID_arssion* session = ZID_arssion_ask_current();
  LIB_interpreter_s* library = CAM_ask_library_interpreter(session, CAM_library::tool);
  if (!library) ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, platform::translate("The tool library is not available."));
  // A library that is not in native mode gets the saved solid model only; the record, class and
  // attribute steps below are skipped.
  if (!CUTTER_isNativeModeLibrary(library)) {
    CUTTER_save_solid_model(tool);
    return UI_CUTTER_EXPORT_DONE;
  }

  std::string libref =
      tool->ask_string(CUTTER_ask_external_library_mark(tool) ? kExternalLibraryReference : kLibraryReference);
  Record record = Record::create;
  if (!choose_record(library, libref, &record)) return UI_CUTTER_EXPORT_CANCELLED;
  if (record == Record::create) remove_record_mark(tool);

  std::string existing;
  // The class must be read before the variables are cleared below; the string keeps its own copy.
  if (record == Record::replace) {
    library->set_variable("libref", libref);
    library->eval_command("ask_class");
    existing = library->ask_variable("class");
  }
  CUTTER_clear_vars(library);

  const bool has_preset = tool->has_attribute(kPresetCutter);
  // Going on turns the replacement into a creation: with the class and reference emptied, the
  // class is chosen afresh from the candidates and a new reference is made for it.
  if (existing == "PARTING" && has_preset && tool->ask_int(kPresetCutter) == 1) {
    const int answer = MT_message_dialog(
        host::MessageKind::Information, "Export Parting Tool",
        UI_CAM_message_lines(platform::translate(
            "Export of a Parting tool is not supported with the\nPreset Cutter option set to both sides.\n\n"
            "Do you wish to continue exporting this tool as a new\ntool in a different class or Cancel to respecify "
            "the\nPreset Cutter option?")),
        {"Continue", "Cancel"});
    if (answer != platform::answer_of_button(0)) return UI_CUTTER_EXPORT_CANCELLED;
    existing.clear();
    libref.clear();
    record = Record::create;
    remove_record_mark(tool);
  }

  // The class mapping reads these variables, so they are set before the command runs. The preset
  // value is passed only when the tool has that attribute.
  library->set_variable("cutter_type", std::to_string(tool->tool_type));
  library->set_variable("cutter_subtype", std::to_string(tool->tool_subtype));
  if (has_preset) library->set_variable("tool_preset_cutter", std::to_string(tool->ask_int(kPresetCutter)));
  library->eval_command("map_class");
  // Empty or non-numeric text converts to 0 and so ends in the error below.
  const int count = std::atoi(library->ask_variable("num_classes").c_str());
  if (count < 1)
    ERROR_raise(CUTTER_kNoTargetClass, __FILE__, __LINE__, platform::translate("Unable to find target class for cutter."));
  std::vector<std::string> candidates = CUTTER_ask_library_names(*library, "class_names");
  // Names beyond the reported count are dropped: with a count of 2 and three names, the first two
  // remain.
  if (static_cast<int>(candidates.size()) > count) candidates.resize(static_cast<std::size_t>(count));

  bool refused = false;
  const std::string cls = target_class(candidates, existing, &refused);
  if (refused) return UI_CUTTER_EXPORT_BAD_CLASS;
  if (cls.empty()) return *check != 0 ? *check : UI_CUTTER_EXPORT_CANCELLED;

  // The new reference depends on the class, so it can't be made earlier. It is stored in the tool
  // as well as passed to the library.
  if (record == Record::create) {
    libref = CUTTER_get_new_libref(tool, library, cls.c_str());
    tool->set_string(kLibraryReference, libref);
  }

  // The library attributes the tool does not supply are asked for.
  CUTTER_clear_vars(library);
  library->set_variable("class", cls);
  library->set_variable("libref", libref);
  CUTTER_set_library_values(tool, library);
  library->eval_command("ask_missing_aliases");
  if (const int missing = std::atoi(library->ask_variable("att_count").c_str()); missing > 0) {
    const std::vector<std::string> aliases = CUTTER_ask_library_names(*library, "tmp_aliases");
    std::vector<std::string> values(aliases.size());
    if (UI_LIB_attribute_dialog(aliases, &values) != MT_ANSWER_OK) return UI_CUTTER_EXPORT_CANCELLED;
    // The count is set again from the list actually shown, so that it agrees with the names and
    // values written next to it.
    library->set_variable("att_count", std::to_string(aliases.size()));
    CUTTER_set_library_names(*library, "template_aliases", aliases);
    CUTTER_set_library_names(*library, "template_attributes", values);
  }

  LIB_interpreter_s* second = CAM_ask_library_interpreter(session, CAM_library::holder);
  int result = CUTTER_export_cutter(tool, cls.c_str(), library, second, libref.c_str(), status);
  // 4-8: the name check's result + 3.
  if (status[CUTTER_EXPORT_CUTTER] > 3 && status[CUTTER_EXPORT_CUTTER] <= 3 + CAM_NAME_TOO_LONG) {
    UI_CAM_name_error_dialog(static_cast<CAM_name_result_t>(status[CUTTER_EXPORT_CUTTER] - 3),
                             CAM_NAME_FIRST_LETTER_OR_DIGIT);
    result = UI_CUTTER_EXPORT_NAME_REFUSED;
  }
  return result;
}

// Status-line texts of the three results.
std::string cutter_text(int cutter) {
  // A value of 1 reads as a failure here, yet the holder and trackpoint texts still treat their
  // export as tried.
  if (cutter == 0) return "Cutter exported.";
  if (cutter == 2) return "Export not supported for this tool type.";
  return "Cutter export failed.";
}

std::string part_text(int value, int cutter, const char* what) {
  const std::string name = what;
  switch (value) {
    case 0:
      // Zero is also the starting value of the statuses, so it means exported only if the cutter
      // status shows that the export got that far.
      return cutter == 0 || cutter == 1 ? name + " exported." : name + " export not tried.";
    case 1:
      return name + " unchanged.";
    case 2:
      return name + " not specified.";
    default:
      return name + " export failed.";
  }
}

// ---- item 8115 ----------------------------------------------------------------------

void* create_export(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) { return UI_PARAM_NEW_ITEM_DATA(int, dialog); }

int build_export(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, "Export Tool to Library");
  return index + 1;
}

// The dialog gets OK whatever the export returned; the outcome reaches the user through the status
// area. Without a tool nothing happens.
int activate_export(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int) {
  if (PARAM* tool = UI_PARAM_item_object(dialog)) UI_CUTTER_export_and_report(tool);
  return MT_ANSWER_OK;
}

}  // namespace

// Null arguments answer as a cancelled export, with nothing written to the statuses.
extern "C" int UI_CUTTER_export_cutter(PARAM* tool, int* status) {
  if (!tool || !status) return UI_CUTTER_EXPORT_CANCELLED;
  status[CUTTER_EXPORT_CUTTER] = status[CUTTER_EXPORT_HOLDER] = status[CUTTER_EXPORT_TRACKPOINT] = 0;
  // Declared outside both lambdas so the error handler can return the value: a tool without
  // tracking points gives 4 after its dialog. An error after a check of 0 returns 0, and the
  // status then carries the failure.
  int check = 0;
  return platform::callback_boundary(__FILE__, __LINE__, [&] {
    return export_tool(tool, status, &check);
  }, [&](const host::Error& error) {
    mtErrorDialog(kTitle, UI_CAM_message_lines(error.message()));
    // The export ended in the error: the status must not read as a success.
    if (status[CUTTER_EXPORT_CUTTER] == 0 || status[CUTTER_EXPORT_CUTTER] == 1) status[CUTTER_EXPORT_CUTTER] = -1;
    return check;
  });
}

std::string UI_CUTTER_export_status_text(int result, const int* status) {
  // Results 2 to 6 have fixed texts that ignore the statuses. Others are described from the
  // statuses: a check of 8 with a cutter status of -1 starts with "Cutter export failed.".
  switch (result) {
    case 2:
      return platform::translate("Export cancelled.  Library not modified.");
    case 3:
      return platform::translate("Export failure.  Target class not valid.");
    case 4:
      return platform::translate("Export failure.  No tracking point is defined.");
    case 5:
      return platform::translate("Export failure.  No tracking point geometry is defined.");
    case 6:
      return platform::translate("Export failure.  No mounting junction is defined.");
    default:
      break;
  }
  // A null status array reads as -1 throughout, so all three parts are reported as failed.
  const int cutter = status ? status[CUTTER_EXPORT_CUTTER] : -1;
  const int holder = status ? status[CUTTER_EXPORT_HOLDER] : -1;
  const int trackpoint = status ? status[CUTTER_EXPORT_TRACKPOINT] : -1;
  std::string text = platform::translate(cutter_text(cutter)) + platform::translate(part_text(holder, cutter, "Holder")) +
                     platform::translate(part_text(trackpoint, cutter, "Trackpoint"));
  if (text.size() > kStatusTextSize) text.resize(kStatusTextSize);
  return text;
}

// The statuses start at zero and are filled by the export, so the text can be built only after it
// returns. The result is passed on unchanged.
int UI_CUTTER_export_and_report(PARAM* tool) {
  int status[3] = {0, 0, 0};
  const int result = UI_CUTTER_export_cutter(tool, status);
  mtStatusAreaImmediate(UI_CUTTER_export_status_text(result, status));
  return result;
}

constexpr UI_PARAM_item_ops_s UI_CUTTER_export_tool_ops = {create_export,        nullptr,      UI_PARAM__do_nothing,
                                                           UI_PARAM__do_nothing, build_export, activate_export};
