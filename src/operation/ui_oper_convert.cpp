/*
 * Finds operations whose cut pattern can no longer be used, names them in one warning and, on OK,
 * rewrites the pattern of each. Both entry points end in the same routine: one walks the ring and
 * picks out candidates by class, the other takes candidates its caller has already picked out. The
 * class test stays apart from the attribute test, so attributes are read only for candidates and
 * only while curve-offset cutting is off.
 */
#include "operation/ui_oper_convert.hpp"

#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "platform/translate.hpp"

namespace {

// More operations than this are listed in a scrolled list of as many rows.
constexpr int kVisibleRows = 10;

// For an object of the checked class: whether its cut pattern is one to change.
bool needs_conversion(const PARAM* object) {
  if (object->ask_int(PARAM_ATT_DRIVE_METHOD_KIND) != CAM_DRIVE_METHOD_AREA) return false;
  const int pattern = object->ask_int(PARAM_ATT_AREA_CUT_PATTERN);
  // Both ends count: 24, 25 and 26 are changed, 23 and 27 are left alone.
  return pattern >= 24 && pattern <= 26;
}

}  // namespace

bool UI_OPER_may_need_conversion(const PARAM* object) { return object && CAM_is_of_class(object, CAM_CLASS_SCOPR); }

int UI_OPER_default_convert_operation_param(RING_header_s* ring) {
  if (!ring) return 0;
  std::vector<PARAM*> candidates;
  for (RING_node_s* node = ring->first; node; node = node->next)
    if (auto* object = static_cast<PARAM*>(node->app_data); UI_OPER_may_need_conversion(object))
      candidates.push_back(object);
  return UI_OPER_convert_candidates(ring, candidates);
}

int UI_OPER_convert_candidates(const RING_header_s* ring, std::span<PARAM* const> candidates) {
  if (!ring) return 0;
  // The ring serves only for the null and empty answers; the objects come from the candidates.
  if (ring->count == 0 || !ring->first) return UI_OPER_kNothingToConvert;
  // With curve-offset cutting the core still cuts these patterns.
  if (CAM_ask_curve_offset_cutting()) return MT_ANSWER_OK;

  std::vector<PARAM*> listed;
  for (PARAM* object : candidates)
    if (needs_conversion(object)) listed.push_back(object);
  if (listed.empty()) return MT_ANSWER_OK;

  std::vector<std::string> lines{platform::translate("The following operation contains a Cut Pattern that is not supported.\n")};
  for (const PARAM* operation : listed) lines.push_back(operation->name());
  // Joined to the last name instead of added as a line; the early return above ensures there is a
  // name.
  lines.back() += "\n\n" + platform::translate("The Cut Pattern will be changed to Follow Periphery.");

  MT_BUTTONS_t buttons{};
  buttons.button[0] = MT_button_s{true, platform::translate("OK"), MT_ANSWER_OK};
  buttons.button[2] = MT_button_s{true, {}, UI_OPER_kNothingToConvert};
  const std::string title = platform::translate("Operation Parameter Error");
  // Ten operations still fit the plain box; the eleventh switches to the scrolled list.
  const int answer = static_cast<int>(listed.size()) > kVisibleRows
                         ? MT_message_list_dialog(title, lines, MT_MESSAGE_WARNING, buttons, kVisibleRows)
                         : MT_message_box(MT_MESSAGE_WARNING, title, lines, buttons);
  if (answer == MT_ANSWER_OK)
    for (PARAM* operation : listed) operation->set_int(PARAM_ATT_AREA_CUT_PATTERN, CAM_CUT_PATTERN_FOLLOW_PERIPHERY);
  return answer;
}
