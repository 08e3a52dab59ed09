#include "tools/ui_ncmct_retrieve.hpp"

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

// The class, search and result steps: Back goes one dialog back, Cancel
// (or anything but OK and Back) ends with no choice.
std::vector<std::string> choose_tools() {
  enum class Step { klass, search, result };
  Step step = Step::klass;
  std::string class_name;
  TLIB_criteria_s criteria;
  std::vector<std::string> found;
  while (true) {
    switch (step) {
      case Step::klass: {
        host::HelpContextGuard help("UI_CAM_LIB_TOOL_CLASS");
        if (TLIB_class_dialog(&class_name) != MT_ANSWER_OK) return {};
        step = Step::search;
        break;
      }
      case Step::search: {
        int answer = 0;
        {
          host::HelpContextGuard help("UI_CAM_LIB_TOOL_SEARCH");
          answer = TLIB_search_dialog(class_name, &criteria);
        }
        if (answer == MT_ANSWER_BACK) {
          step = Step::klass;
          break;
        }
        if (answer != MT_ANSWER_OK) return {};
        found = TLIB_search(class_name, criteria);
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
        if (answer != MT_ANSWER_BACK) return {};
        step = Step::search;
        break;
      }
    }
  }
}

}  // namespace

PARAM* UI_NCMCT_retrieve_tools(PARAM* machine_root, PARAM* selected) {
  PARAM* group = target_group(machine_root, selected);
  try {
    const std::vector<std::string> chosen = choose_tools();
    if (chosen.empty()) return nullptr;
    const std::vector<TLIB_retrieved_s> retrieved = TLIB_retrieve_tools(group, chosen);
    if (retrieved.empty()) return nullptr;

    if (has_pockets(group)) {
      std::vector<std::string> unplaced;
      for (std::size_t i = 0; i < retrieved.size(); ++i)
        if (!retrieved[i].in_pocket) unplaced.push_back(chosen[i]);
      if (!unplaced.empty()) {
        unplaced.insert(unplaced.begin(), kUnplacedHeader);
        mtInformationDialog(host::translate("Tool Mounting"), unplaced);
      }
    }
    return retrieved.back().group;
  } catch (...) {
    const host::Error error = host::to_severe(std::current_exception(), __FILE__, __LINE__);
    mtErrorDialog(host::translate("Error when retrieving tools"), {error.message()});
    return nullptr;
  }
}
