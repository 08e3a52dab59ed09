#include "operation/ui_oper_confirm.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/custdef.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_oper_convert.hpp"

namespace {

// More names than this are listed in a scrolled list of as many rows.
constexpr int kVisibleRows = 10;
// The accept question keeps a plain box up to one name more.
constexpr int kMostAcceptNamesInABox = 11;

bool has_path_state(const PARAM* object) { return OPR_is_operation(object) || NCOPTIM_is_program(object); }

bool asks_about_edits(int type) {
  return type == UI_OPER_CONFIRM_TOOLPATH_EDITED || type == UI_OPER_CONFIRM_TOOLPATH_GENERATE;
}

bool listed(const PARAM* object, int type) {
  if (!has_path_state(object)) return false;
  const OPR_path_s& path = OPR_ask_path_state(object);
  return path.locked || (asks_about_edits(type) && (path.imported || path.edited));
}

// What the one operation's path is, as the question for a single object says it.
std::string single_text(const PARAM* object, int type) {
  const OPR_path_s& path = OPR_ask_path_state(object);
  if (asks_about_edits(type) && path.imported) return "The tool path for this operation is imported.";
  if (asks_about_edits(type) && path.edited) return "The tool path for this operation is edited.";
  return "The tool path for this operation is locked.";
}

MT_button_s button(const char* label, int answer) { return MT_button_s{true, host::translate(label), answer}; }

// An information box, or the message-list dialog when the names do not fit.
int show(const std::string& title, const std::vector<std::string>& lines, const MT_BUTTONS_t& buttons,
         std::size_t names, std::size_t most_in_a_box) {
  if (names > most_in_a_box)
    return MT_message_list_dialog(title, lines, MT_MESSAGE_INFORMATION, buttons, kVisibleRows);
  return MT_message_box(MT_MESSAGE_INFORMATION, title, lines, buttons);
}

void remove_from_ring(RING_header_s* ring, const std::vector<PARAM*>& objects) {
  for (RING_node_s* node = ring->first; node;) {
    RING_node_s* next = node->next;
    if (std::find(objects.begin(), objects.end(), static_cast<PARAM*>(node->app_data)) != objects.end())
      RING_disconnect_node(ring, node);
    node = next;
  }
}

}  // namespace

int UI_OPER_confirm_edit_toolpath(RING_header_s* ring, UI_OPER_confirm_toolpath_type_t type) {
  if (!ring) return 0;
  if (ring->count == 0 || !ring->first) return UI_OPER_kStop;
  std::vector<PARAM*> asked;
  for (RING_node_s* node = ring->first; node; node = node->next)
    if (auto* object = static_cast<PARAM*>(node->app_data); listed(object, type)) asked.push_back(object);
  if (asked.empty()) return UI_OPER_kOverwriteAll;

  const std::string title = host::translate("Tool Path Overwrite");
  const bool any_locked =
      std::any_of(asked.begin(), asked.end(), [](const PARAM* o) { return OPR_ask_path_state(o).locked; });
  if (any_locked && !CCD_ask_allow_overwrite_locked_path()) {
    const char* text = asked.size() == 1
                           ? "The tool path for the operation is locked.\n\nUnlock the tool path before "
                             "attempting to overwrite."
                           : "The tool paths for some of the operations are locked.\n\nUnlock the tool paths "
                             "before attempting to overwrite.";
    mtInformationDialog(title, {host::translate(text)});
    return UI_OPER_kStop;
  }

  MT_BUTTONS_t buttons{};
  buttons.button[2] = button("Cancel", UI_OPER_kStop);
  int answer = UI_OPER_kStop;
  if (ring->count == 1) {
    buttons.button[0] = button("Overwrite Path", UI_OPER_kOverwriteAll);
    answer = MT_message_box(MT_MESSAGE_INFORMATION, title, {host::translate(single_text(asked.front(), type))},
                            buttons);
  } else {
    std::vector<std::string> lines;
    if (asks_about_edits(type)) {
      lines.push_back(host::translate("The tool paths in these operations are imported, edited or locked.\n"));
      buttons.button[0] = button("Generate remaining", UI_OPER_kGenerateRemaining);
      buttons.button[1] = button("Overwrite all", UI_OPER_kOverwriteAll);
    } else {
      lines.push_back(host::translate("The tool paths in these operations are locked.\n"));
      buttons.button[0] = button("Overwrite all", UI_OPER_kOverwriteAll);
    }
    for (const PARAM* object : asked) lines.push_back(object->name());
    answer = show(title, lines, buttons, asked.size(), kVisibleRows);
  }
  if (answer == UI_OPER_kGenerateRemaining) remove_from_ring(ring, asked);
  if (type == UI_OPER_CONFIRM_TOOLPATH_GENERATE &&
      (answer == UI_OPER_kGenerateRemaining || answer == UI_OPER_kOverwriteAll)) {
    // The cut-pattern check answers Cancel for a ring left empty: nothing
    // remains to be generated then, which stops as its -3 does.
    const int converted = UI_OPER_default_convert_operation_param(ring);
    if (converted == UI_OPER_kStop || converted == MT_ANSWER_CANCEL) return UI_OPER_kStop;
  }
  return answer;
}

int UI_OPMAN_confirm_generated_paths(bool* accept, RING_header_s* names) {
  if (!accept) return UI_OPER_kStop;
  *accept = true;
  if (!names || names->count == 0 || !names->first) return MT_ANSWER_OK;
  host::HelpContextGuard help("UI_CAM_GENERATE_PAUSE");
  std::vector<std::string> lines{host::translate("Paths for the following operations have been generated:\n")};
  for (RING_node_s* node = names->first; node; node = node->next)
    lines.emplace_back(node->app_data ? static_cast<const char*>(node->app_data) : "");
  MT_BUTTONS_t buttons = MT_buttons({0, 1});
  buttons.button[0].label = host::translate("Accept Paths");
  buttons.button[1].label = host::translate("Reject Paths");
  const int answer = show(host::translate("Generate Tool Path"), lines, buttons, lines.size() - 1,
                          kMostAcceptNamesInABox);
  *accept = answer == MT_ANSWER_OK;
  return answer;
}
