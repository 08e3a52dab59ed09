/*
 * Changes a tool's subtype with undo, checks its dimensions and turns the resulting codes into
 * message text. A caller passes the code from the validation to the text lookup or, for turning
 * tools, to the error dialog. The tracking point display flags sit apart from the tool, in a
 * context slot keyed by tag, so setting one logs no undo action.
 */
#include "host/cam/tool_edit.hpp"

#include <map>
#include <string>

#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_shape.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/message.hpp"

namespace {

constexpr int kToolLength = 1001;
constexpr int kInsertLength = 1102;

struct ToolEditState {
  std::map<ZQS::Tag, int> tracking_point_display;
};
ToolEditState& state() { return host::context().slot<ToolEditState>(); }

struct Text {
  int code;
  const char* text;
};
constexpr Text kTexts[] = {
    {CUTTER_BAD_DIAMETER, "Tool diameter must be greater than zero"},
    {CUTTER_BAD_LOWER_RADIUS, "Lower radius must not exceed half the tool diameter"},
    {CUTTER_BAD_FLUTE_LENGTH, "Flute length must not exceed the tool length"},
    {CUTTER_BAD_INSERT_LENGTH, "Insert length must be greater than or equal to zero"},
};

}  // namespace

void CUTTER_set_subtype(ZQS::PARAM* tool, int subtype) {
  if (!tool || tool->tool_subtype == subtype) return;
  const int old = tool->tool_subtype;
  // The old subtype is captured by value before the assignment, so the undo action still holds it
  // afterwards. An equal subtype returned earlier and logs nothing.
  UNDO_log_action(tool, [tool, old] { tool->tool_subtype = old; });
  tool->tool_subtype = subtype;
}

int CUTTER_validate(const ZQS::PARAM* tool) {
  if (!tool) return CUTTER_VALID;
  if (CUTTER_is_turning_tool(tool))
    return tool->ask_real(kInsertLength) < 0.0 ? CUTTER_BAD_INSERT_LENGTH : CUTTER_VALID;
  // The first failing check decides the code. With diameter 10 a lower radius of 5 passes and 5.1
  // fails.
  const double diameter = tool->ask_real(PARAM_ATT_TOOL_DIAMETER);
  if (diameter <= 0.0) return CUTTER_BAD_DIAMETER;
  if (tool->ask_real(PARAM_ATT_TOOL_LOWER_RADIUS) > diameter / 2.0) return CUTTER_BAD_LOWER_RADIUS;
  if (tool->ask_real(PARAM_ATT_TOOL_FLUTE_LENGTH) > tool->ask_real(kToolLength)) return CUTTER_BAD_FLUTE_LENGTH;
  return CUTTER_VALID;
}

const char* um025e(int code) {
  if (code == CUTTER_VALID) return "";
  for (const Text& t : kTexts)
    if (t.code == code) return t.text;
  // The buffer outlives the return, but the next unknown code on the same thread overwrites it.
  static thread_local std::string unknown;
  unknown = "Tool validation error " + std::to_string(code);
  return unknown.c_str();
}

void CUTTER_turn_error_message(int code) { mtErrorDialog("Turning Tool", {um025e(code)}); }

void CUTTER_set_tracking_point_display(ZQS::PARAM* tool, int flag) {
  if (tool) state().tracking_point_display[tool->GetTag()] = flag;
}

int CUTTER_ask_tracking_point_display(const ZQS::PARAM* tool) {
  if (!tool) return 0;
  auto it = state().tracking_point_display.find(tool->GetTag());
  // A tool with no stored flag reads as 1, while a null tool reads as 0.
  return it == state().tracking_point_display.end() ? 1 : it->second;
}

void CUTTER_display(ZQS::PARAM* tool, int) {
  if (tool) DISP_show_object(tool->GetTag());
}
