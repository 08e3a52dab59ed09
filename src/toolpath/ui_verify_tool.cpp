// Tool Path Visualization: the plunge-centre option of the in-process
// workpiece (exported), the tool questions the player asks between
// operations, and the status-area lines of the tool's position.
#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "host/cam/feeds.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "platform/env.hpp"
#include "platform/translate.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_internal.hpp"

namespace {

// The option and whether the variable was read: one value for the session.
struct VerifyToolCentreState {
  bool option = false;
  bool variable_read = false;
};

VerifyToolCentreState& ui_verify_tool_state() { return host::context().slot<VerifyToolCentreState>(); }

// The variable's value as a whole integer; nothing for any other text
// (empty, letters after the digits, out of range).
std::optional<long long> verify_tool_whole_integer(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Events that carry a tool position and axis of their own.
bool verify_tool_is_positioned(const PATH_event_s* event) {
  return event->kind == PATH_EVENT_MOTION || event->kind == PATH_EVENT_POSITION;
}

// A number as the fixed format writes it ("%.2f", "%.3f"); the message
// template is translated and filled with these texts, never used as a format.
std::string verify_tool_number(const char* format, double value) {
  // The widest double written this way has 309 digits before the point.
  char text[400];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Operation types whose status line shows no feed.
constexpr int kVerifyToolNoFeedTypes[] = {700, 1500};

}  // namespace

extern "C" int UI_VERIFY_ask_tool_center_ipw() {
  VerifyToolCentreState& state = ui_verify_tool_state();
  if (!state.variable_read) {
    state.variable_read = true;
    if (const std::optional<std::string> value = platform::env_get(UI_VERIFY_kPlungeCentreVariable)) {
      const std::optional<long long> number = verify_tool_whole_integer(*value);
      // Only a number other than 0 turns it on; 0 leaves it as last set.
      if (number && *number != 0) state.option = true;
    }
  }
  return state.option ? 1 : 0;
}

extern "C" void UI_VERIFY_set_tool_center_ipw(int on) { ui_verify_tool_state().option = on != 0; }

bool UI_VERIFY__plunge_centre() { return UI_VERIFY_ask_tool_center_ipw() != 0; }

TOOL_s* UI_VERIFY__tool_shape(ZQS::PARAM* tool, int kind, CMEM_pool_s* pool) {
  if (!tool || !pool) return nullptr;
  switch (CUTTER_ask_type(tool)) {
    case 1: case 6: case 7: case 8: case 15:
      return CUTTER_create_mill_tool_shape(tool, pool);
    case 3: case 4: case 5: case 9:
      return CUTTER_create_turn_shape(tool, pool, 0, 1, CUTTER_ask_turn_shape_value(tool));
    case 2:
      if (kind == 1) return CUTTER_create_mill_tool_shape(tool, pool);
      if (kind == 2 || kind == 5) return CUTTER_create_turn_shape(tool, pool, -1, 1, 0);
      return nullptr;
    default:
      return nullptr;
  }
}

bool UI_VERIFY__tool_changed(ZQS::PARAM* previous, ZQS::PARAM* next) {
  return previous && next && OPR_ask_tool(previous) != OPR_ask_tool(next);
}

bool UI_VERIFY__axis_changed(ZQS::PARAM* first, ZQS::PARAM* second) {
  const CAM_tool_path* first_path = first ? OPR_ask_tool_path(first) : nullptr;
  const CAM_tool_path* second_path = second ? OPR_ask_tool_path(second) : nullptr;
  if (!first_path || !second_path || first_path->empty() || second_path->empty()) return false;
  const PATH_event_s* from = first_path->first();
  while (from && !verify_tool_is_positioned(from)) from = CAM_tool_path::next(from);
  const PATH_event_s* to = second_path->last();
  while (to && !verify_tool_is_positioned(to)) to = CAM_tool_path::previous(to);
  if (!from || !to) return false;
  const double dx = from->axis.x - to->axis.x, dy = from->axis.y - to->axis.y, dz = from->axis.z - to->axis.z;
  return dx * dx + dy * dy + dz * dz > 1e-20;
}

void UI_VERIFY__status_line(UI_VERIFY_s* v, ZQS::PATH_entity* path) {
  const UI_VERIFY_convert_data_s* convert = v ? UI_VERIFY__convert(v) : nullptr;
  // An event without a position of its own (a marker, a feed) has no line.
  if (!convert || !path || !v->current_event || !verify_tool_is_positioned(v->current_event)) return;
  double absolute[3] = {0, 0, 0};
  PATH_ENTITY_ask_tool_position(path, v->current_event, absolute);
  // Into the machine coordinate system: the offset from its origin along
  // each of its axes (the matrix's rows).
  double mcs[3] = {0, 0, 0};
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 3; ++k)
      mcs[row] += convert->msys[row * 3 + k] * (absolute[k] - convert->origin[k]);
  const std::string x = verify_tool_number("%.2f", mcs[0]), y = verify_tool_number("%.2f", mcs[1]),
                    z = verify_tool_number("%.2f", mcs[2]);
  const int type = OPR_ask_type(v->current_oper);
  std::string line;
  if (std::find(std::begin(kVerifyToolNoFeedTypes), std::end(kVerifyToolNoFeedTypes), type) !=
      std::end(kVerifyToolNoFeedTypes)) {
    line = platform::translate_fill("x = %.2f, y = %.2f, z = %.2f", {x, y, z});
  } else {
    double feed = 0.0;
    if (!PATH_ENTITY_ask_feed_value(path, v->current_event, &feed)) feed = 0.0;
    line = platform::translate_fill("feed = %.3f, x = %.2f, y = %.2f, z = %.2f", {verify_tool_number("%.3f", feed), x, y, z});
  }
  if (line.size() > UI_VERIFY_kStatusLineLength) line.resize(UI_VERIFY_kStatusLineLength);
  mtStatusAreaImmediate(line);
}

void UI_VERIFY__show_operation_name(const char* name) {
  std::string line = platform::translate_fill("Current operation is %s", {name ? name : ""});
  if (line.size() > UI_VERIFY_kOperationNameLength) line.resize(UI_VERIFY_kOperationNameLength);
  mtStatusAreaImmediate(line);
}
