#include "operation/ui_oper_confirm.hpp"

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/custdef.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_oper_convert.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace {

// Message-list dialogs show this many rows at once.
constexpr int kVisibleRows = 10;
// From this many lines on, the overwrite prompt scrolls (11 operations and
// its header); the accept prompt from this many names on.
constexpr std::size_t kLinesThatScroll = 12;
constexpr std::size_t kNamesThatScroll = 12;
// From this many entries on, a list of UI_OPMAN_show_from_list scrolls.
constexpr int kEntriesThatScroll = 10;

// What about a path needs the user's word.
enum Kind : int { kImported = 0, kEdited = 1, kLocked = 2 };

constexpr const char* kSingleText[] = {
    "The tool path for this operation is imported.",
    "The tool path for this operation is edited.",
    "The tool path for this operation is locked.",
};

bool has_path_state(const PARAM* object) { return OPR_is_operation(object) || NCOPTIM_is_program(object); }

bool asks_about_edits(int type) {
  return type == UI_OPER_CONFIRM_TOOLPATH_EDITED || type == UI_OPER_CONFIRM_TOOLPATH_GENERATE;
}

// The kind of one object's path for the type of action, kNone when nothing
// needs the user's word: the tests run in the order imported, edited,
// locked and the last that holds wins; types other than 2 and 4 look at the
// lock alone. (A plain number: an optional kind, packed and unpacked through
// the stack for each of thousands of objects, cost more than its test.)
constexpr int kNone = -1;
int classify(const PARAM* object, int type) {
  if (!has_path_state(object)) return kNone;
  const OPR_path_s& path = OPR_ask_path_state(object);
  const bool edits = asks_about_edits(type);
  const bool tilt_edit = type == UI_OPER_CONFIRM_TOOLPATH_EDITED && !path.tilt_ready;
  int kind = kNone;
  if (edits && path.imported) kind = kImported;
  if (edits && (path.edited || tilt_edit)) kind = kEdited;
  if (path.locked) kind = kLocked;
  return kind;
}

struct Problem {
  PARAM* object;
  Kind kind;
  RING_node_s* node;  // the ring's node of the object, taken out for "Generate remaining"
};

// An object the cut-pattern check looks at, and whether it was asked about.
struct Candidate {
  PARAM* object;
  bool asked;
};

MT_button_s button(const char* label, int answer) { return MT_button_s{true, label ? platform::translate(label) : "", answer}; }

// The button sets of the prompts.
MT_BUTTONS_t single_buttons() {
  MT_BUTTONS_t b{};
  b.button[0] = button("Overwrite Path", UI_OPER_kOverwriteAll);
  b.button[2] = button(nullptr, UI_OPER_kStop);
  return b;
}
MT_BUTTONS_t locked_list_buttons() {
  MT_BUTTONS_t b{};
  b.button[0] = button("Overwrite all", UI_OPER_kOverwriteAll);
  b.button[2] = button(nullptr, UI_OPER_kStop);
  return b;
}
MT_BUTTONS_t mixed_list_buttons() {
  MT_BUTTONS_t b{};
  b.button[0] = button("Generate remaining", UI_OPER_kGenerateRemaining);
  b.button[1] = button("Overwrite all", UI_OPER_kOverwriteAll);
  b.button[2] = button(nullptr, UI_OPER_kStop);
  return b;
}
MT_BUTTONS_t refusal_buttons() {
  MT_BUTTONS_t b{};
  b.button[0] = button(nullptr, UI_OPER_kStop);
  return b;
}

// An information box, or the scrolled message list when it is to scroll.
int show_lines(const std::string& title, const std::vector<std::string>& lines, const MT_BUTTONS_t& buttons,
               bool scroll) {
  if (scroll)
    return MT_message_list_dialog(title, lines, MT_MESSAGE_INFORMATION, buttons, kVisibleRows);
  return MT_message_box(MT_MESSAGE_INFORMATION, title, lines, buttons);
}

// Each problem keeps its node: taking them out reads no other node of the
// ring (a second walk over the whole ring read every node and its object
// again once thousands of them had left the cache).
void remove_from_ring(RING_header_s* ring, const std::vector<Problem>& problems) {
  for (const Problem& p : problems) RING_disconnect_node(ring, p.node);
}

int ask_overwrite(RING_header_s* ring, const std::vector<Problem>& problems, int type) {
  const std::string title = platform::translate("Tool Path Overwrite");
  const bool any_locked =
      std::any_of(problems.begin(), problems.end(), [](const Problem& p) { return p.kind == kLocked; });
  if (any_locked && !CCD_ask_allow_overwrite_locked_path()) {
    const char* text = problems.size() > 1
                           ? "The tool paths for some of the operations are locked.\n\nUnlock the tool paths "
                             "before attempting to overwrite."
                           : "The tool path for the operation is locked.\n\nUnlock the tool path before "
                             "attempting to overwrite.";
    MT_message_box(MT_MESSAGE_INFORMATION, title, {platform::translate(text)}, refusal_buttons());
    return UI_OPER_kStop;
  }
  if (ring->count == 1)
    return MT_message_box(MT_MESSAGE_INFORMATION, title, {platform::translate(kSingleText[problems.front().kind])},
                          single_buttons());

  const bool mixed = asks_about_edits(type);
  std::vector<std::string> lines{
      platform::translate(mixed ? "The tool paths in these operations are imported, edited or locked.\n"
                            : "The tool paths in these operations are locked.\n")};
  for (const Problem& p : problems) lines.push_back(p.object->name());
  lines.back() += "\n";
  return show_lines(title, lines, mixed ? mixed_list_buttons() : locked_list_buttons(),
                    lines.size() >= kLinesThatScroll);
}

}  // namespace

int UI_OPER_confirm_edit_toolpath(RING_header_s* ring, UI_OPER_confirm_toolpath_type_t type) {
  if (!ring) return 0;
  if (ring->count == 0 || !ring->first) return UI_OPER_kStop;
  // One walk over the ring reads each node and its object once: the
  // object's path state, and whether the cut-pattern check after the
  // question is to look at it. The lines the walk reads of each object (its
  // class on the first, its path state on the second) are asked for a few
  // nodes ahead, while the walk goes on along the nodes, so that thousands of
  // objects beyond the per-core cache are not each waited for in turn (nor
  // the nodes walked twice, once to list them and once to read their objects).
  constexpr std::size_t kObjectsAhead = 8;
  const bool generate = type == UI_OPER_CONFIRM_TOOLPATH_GENERATE;
  std::vector<Problem> problems;
  std::vector<Candidate> candidates;
  RING_walk_asking_ahead(
      ring, kObjectsAhead,
      [](const RING_node_s* node) {
        SETUP_ask_object_ahead(static_cast<const PARAM*>(node->app_data),
                               SETUP_READS_FIRST_LINE | SETUP_READS_SECOND_LINE);
      },
      [&](RING_node_s* node) {
        auto* object = static_cast<PARAM*>(node->app_data);
        const int kind = classify(object, type);
        if (kind != kNone) problems.push_back({object, static_cast<Kind>(kind), node});
        if (generate && UI_OPER_may_need_conversion(object)) candidates.push_back({object, kind != kNone});
      });
  const int answer = problems.empty() ? UI_OPER_kOverwriteAll : ask_overwrite(ring, problems, type);
  if (answer == UI_OPER_kGenerateRemaining) remove_from_ring(ring, problems);
  if (generate && (answer == UI_OPER_kGenerateRemaining || answer == UI_OPER_kOverwriteAll)) {
    // The cut-pattern check runs on what remains; its Cancel (and the -3 of
    // a ring left empty) stops the generation.
    std::vector<PARAM*> remaining;
    for (const Candidate& c : candidates)
      if (!c.asked || answer != UI_OPER_kGenerateRemaining) remaining.push_back(c.object);
    if (UI_OPER_convert_candidates(ring, remaining) == UI_OPER_kStop) return UI_OPER_kStop;
  }
  return answer;
}

int UI_OPMAN_confirm_generated_paths(bool* accept, RING_header_s* names) {
  if (!accept) return UI_OPER_kStop;
  *accept = true;
  if (!names || names->count == 0 || !names->first) return MT_ANSWER_OK;
  std::vector<std::string> lines{platform::translate("Paths for the following operations have been generated:\n")};
  for (RING_node_s* node = names->first; node; node = node->next)
    lines.emplace_back(node->app_data ? static_cast<const char*>(node->app_data) : "");
  MT_BUTTONS_t buttons{};
  buttons.button[0] = button("Accept Paths", MT_ANSWER_OK);
  buttons.button[2] = button("Reject Paths", UI_OPER_kStop);
  int answer = UI_OPER_kStop;
  {
    platform::HelpContextGuard help("UI_CAM_GENERATE_PAUSE");
    answer = show_lines(platform::translate("Generate Tool Path"), lines, buttons, lines.size() - 1 >= kNamesThatScroll);
  }
  *accept = answer == MT_ANSWER_OK;
  return answer;
}

int UI_OPMAN_show_from_list(const char* title, const MT_BUTTONS_t* buttons, int count, const char* const* lines,
                            int maximum, void* client_data, UI_OPMAN_list_iterator_t iterator) {
  if (maximum <= 0) return MT_ANSWER_OK;
  if (count < 0 || (count > 0 && !lines) || !iterator) return UI_OPER_kStop;
  std::vector<std::string> shown;
  try {
    shown.reserve(static_cast<std::size_t>(count) + static_cast<std::size_t>(maximum) + 1);
  } catch (const std::bad_alloc&) {
    return UI_OPER_kStop;
  }
  for (int i = 0; i < count; ++i) shown.push_back(platform::translate(lines[i] ? lines[i] : ""));
  shown.emplace_back();
  // Every entry is asked for and counted; those beyond the maximum are not kept.
  int yielded = 0;
  void* cursor = nullptr;
  while (const char* entry = iterator(client_data, &cursor)) {
    if (yielded < maximum) shown.emplace_back(entry);
    ++yielded;
  }
  if (yielded == 0) return MT_ANSWER_OK;
  const MT_BUTTONS_t record = buttons ? *buttons : mtMsgBoxDefaultOptions();
  const std::string heading = title ? title : "";
  if (yielded >= kEntriesThatScroll)
    return MT_message_list_dialog(heading, shown, MT_MESSAGE_WARNING, record, kVisibleRows);
  return MT_message_box(MT_MESSAGE_WARNING, heading, shown, record);
}
