#include "tools/ui_ncmct_retrieve.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "host/cam/setup.hpp"
#include "host/cam/tool_library.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"

namespace {

constexpr const char* kResultPrompt = "Select one or more tools to retrieve";
constexpr const char* kUnplacedHeader =
    "The following tools were not placed in pockets because there\n"
    "were no pockets available or the holding systems did not match:";

bool is_machine_group(const PARAM* object) {
  return NCMCT_is_machine(object) || NCMCT_is_head(object) || NCMCT_is_turret(object) || NCMCT_is_pocket(object);
}

// The group the navigator selection names; the machine root without one.
PARAM* target_group(PARAM* machine_root, PARAM* selected) {
  if (is_machine_group(selected)) return selected;
  if (CUTTER_is_tool(selected) || CUTTER_is_tool_assembly(selected)) {
    if (PARAM* parent = CAM_ask_parent_in_view(selected, CAM_VIEW_MACHINE)) return parent;
  }
  return machine_root;
}

// Whether a pocket lies below the group (the group included): the machine
// has carriers there, so a tool that found no free pocket is worth a word.
bool has_pockets(const PARAM* group) {
  if (NCMCT_is_pocket(group)) return true;
  for (const PARAM* member : CAM_ask_members(group))
    if (!CUTTER_is_tool(member) && !CUTTER_is_tool_assembly(member) && has_pockets(member)) return true;
  return false;
}

}  // namespace

std::vector<std::string> ncmct_tool_search_dialogs(const char* class_name) {
  enum class Step { klass, search, result };
  Step step = Step::klass;
  std::string chosen_class;
  TLIB_criteria_s criteria;
  std::vector<std::string> found;
  while (true) {
    switch (step) {
      case Step::klass: {
        if (class_name) {
          // A class the library does not have counts as a cancelled class dialog.
          const std::vector<std::string> classes = TLIB_ask_classes();
          if (std::find(classes.begin(), classes.end(), class_name) == classes.end()) return {};
          chosen_class = class_name;
        } else {
          host::HelpContextGuard help("UI_CAM_LIB_TOOL_CLASS");
          if (TLIB_class_dialog(&chosen_class) != MT_ANSWER_OK) return {};
        }
        step = Step::search;
        break;
      }
      case Step::search: {
        int answer = 0;
        {
          host::HelpContextGuard help("UI_CAM_LIB_TOOL_SEARCH");
          answer = TLIB_search_dialog(chosen_class, &criteria);
        }
        if (answer == MT_ANSWER_CANCEL) return {};
        if (answer != MT_ANSWER_OK) {
          if (answer == MT_ANSWER_BACK && class_name) return {};  // no class dialog to go back to
          step = Step::klass;
          break;
        }
        found = TLIB_search(chosen_class, criteria);
        step = Step::result;
        break;
      }
      case Step::result: {
        std::vector<std::string> chosen;
        int answer = 0;
        {
          host::HelpContextGuard help("UI_CAM_LIB_TOOL_RESULT");
          answer = TLIB_result_dialog(found, host::translate(kResultPrompt), &chosen);
        }
        if (answer == MT_ANSWER_OK) return chosen;
        if (answer == MT_ANSWER_CANCEL) return {};
        step = Step::search;
        break;
      }
    }
  }
}

void ncmct_warn_pocket_mismatch(const std::string& libref) {
  // Filled whole, whatever the reference's length.
  mtWarningDialog(host::translate("Tool Mounting"),
                  {host::translate_fill("The holding systems of the tool %s\nand the selected pocket do not match.\n"
                                        "The tool cannot be mounted and will be\nput to the generic list.",
                                        {libref})});
}

void ncmct_report_unplaced_tools(const std::vector<std::string>& librefs) {
  if (librefs.empty()) return;
  std::vector<std::string> lines;
  lines.reserve(librefs.size() + 1);
  lines.push_back(kUnplacedHeader);  // the header is not translated
  lines.insert(lines.end(), librefs.begin(), librefs.end());
  mtInformationDialog(host::translate("Tool Mounting"), lines);
}

bool ncmct_mount_in_pocket(const std::string& libref, PARAM* machine_root, PARAM* pocket, PARAM** group) {
  PARAM* tool = NCMCT_retrieve_tool(machine_root, libref);
  if (!tool) return false;
  if (NCMCT_check_pocket_for_tool(pocket, tool, 0, 0, 0, 0.0) > 0) {
    NCMCT_mount_tool_to_pocket(pocket, tool, 0.0, 0);
    if (group) *group = pocket;
    return true;
  }
  NCMCT_mount_tool_to_generic(tool, 0.0);
  if (group) *group = machine_root;
  return false;
}

namespace {

PARAM* ncmct_retrieve_from_library(PARAM* machine_root, PARAM* selected, const char* class_name) {
  PARAM* group = target_group(machine_root, selected);
  PARAM* result = nullptr;
  try {
    const std::vector<std::string> chosen = ncmct_tool_search_dialogs(class_name);
    if (chosen.empty()) return nullptr;
    if (NCMCT_is_pocket(group)) {
      // Each tool is tried against the same pocket, in the order chosen.
      PARAM* root = machine_root ? machine_root : group->setup()->machine_root();
      for (const std::string& libref : chosen) {
        if (!ncmct_mount_in_pocket(libref, root, group, &result)) ncmct_warn_pocket_mismatch(libref);
      }
      return result;
    }
    const std::vector<TLIB_retrieved_s> retrieved = TLIB_retrieve_tools(group, chosen);
    if (retrieved.empty()) return nullptr;
    result = retrieved.back().group;
    if (has_pockets(group)) {
      std::vector<std::string> unplaced;
      for (std::size_t i = 0; i < retrieved.size(); ++i)
        if (!retrieved[i].in_pocket) unplaced.push_back(chosen[i]);
      ncmct_report_unplaced_tools(unplaced);
    }
    return result;
  } catch (...) {
    const host::Error error = host::to_severe(std::current_exception(), __FILE__, __LINE__);
    mtErrorDialog(host::translate("Error when retrieving tools"), {error.message()});
    return result;  // the group retrieved so far
  }
}

}  // namespace

PARAM* UI_NCMCT_retrieve_tools(PARAM* machine_root, PARAM* selected) {
  return ncmct_retrieve_from_library(machine_root, selected, nullptr);
}

PARAM* UI_NCMCT_retrieve_tools_no_class_selection(PARAM* machine_root, PARAM* selected, const char* class_name) {
  if (!class_name) return nullptr;
  return ncmct_retrieve_from_library(machine_root, selected, class_name);
}
