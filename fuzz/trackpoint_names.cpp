// Tracking-point names typed into both editors. In the "User Defined Tracking
// Points" dialog of a milling tool each input line is typed as the name of a
// new point (Add), the first one also as the new name of the last point
// (Modify); whatever is typed, every point has a name of at most 32
// characters, no two points share a name, and the unique-name routine given
// the same names answers a name that is not taken. In the tracking editor of
// a turning tool's dialog the same lines are typed and added: an empty or
// taken name is refused, so the tool keeps distinct, non-empty names of at
// most 32 characters.
#include "fuzz_common.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/trackpoint.hpp"
#include "framework/ui_cstd.hpp"
#include "host/cam/cutter.hpp"
#include "host/pool.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_tool_trackpoints.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void fail_names(const char* what, const std::string& name) {
  std::fprintf(stderr, "trackpoint names: %s (%s)\n", what, name.c_str());
  std::abort();
}

void type_into_turning_editor(camui::fuzz::Session& session, const std::vector<std::string>& typed) {
  ZQS::PARAM tool{"OD_FUZZ", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
  tool.tool_type = CUTTER_TYPE_TURN;
  host::ScriptedDriver& ui = session.ui;
  for (const std::string& name : typed) ui.set("Name                         ", name).press("Add");
  ui.cancel();
  UI_CSTD_s* head = &UI_CUTTER_create_dialog(CMEM_private_create_pool("TrackingFuzz", 1024), &tool)->head;
  CAM_item_id_s list[1] = {};
  UI_CSTD_set_item_id(&list[0], 8086, "Tracking");
  UI_CSTD_entry<50>(head)(head, list, 1, nullptr, "Tool", "Specify tool values", nullptr);
  UI_CSTD_entry<2>(head)(head);
  std::vector<std::string> names;
  for (ZQS::Tag tag : tool.ask_tag_list(TRACKPOINT_LIST_ATT)) {
    const ZQS::TURN_TRACKPOINT* point = ZQS::TURN_TRACKPOINT_ask(tag);
    if (!point) fail_names("the turning tool lists a point that is gone", "");
    if (point->name().empty()) fail_names("an empty turning point name was kept", "");
    if (point->name().size() > 32) fail_names("a turning point name longer than 32 characters", point->name());
    if (std::find(names.begin(), names.end(), point->name()) != names.end())
      fail_names("two turning points share a name", point->name());
    names.push_back(point->name());
  }
  // The first point made from the tool's values, then each distinct name
  // as the field keeps it (32 characters, up to a NUL).
  std::vector<std::string> expected{"R1_P3_0"};
  for (const std::string& line : typed) {
    const std::string kept = std::string(line.substr(0, 32).c_str());
    if (!kept.empty() && std::find(expected.begin(), expected.end(), kept) == expected.end()) expected.push_back(kept);
  }
  if (names != expected) fail_names("the turning tool's names are not the typed ones", typed.front());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = camui::fuzz::as_text(data, size);
  std::vector<std::string> typed;
  while (!input.empty() && typed.size() < 12) typed.push_back(camui::fuzz::take_line(input));
  if (typed.empty()) typed.push_back("");
  camui::fuzz::Session session;
  ZQS::PARAM tool{"MILL_FUZZ", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
  host::ScriptedDriver& ui = session.ui;
  for (const std::string& name : typed) ui.set("Name", name).set("Diameter", 1).press("Add");
  ui.set("Name", typed.front()).press("Modify").ok();
  UI_TOOL_edit_mill_trackpoints(&tool);

  std::vector<std::string> names;
  for (ZQS::Tag tag : tool.ask_tag_list(TRACKPOINT_LIST_ATT)) {
    const ZQS::MILL_TRACKPOINT* point = ZQS::MILL_TRACKPOINT_ask(tag);
    if (!point) fail_names("the tool lists a point that is gone", "");
    if (point->name().size() > 32) fail_names("a name longer than 32 characters", point->name());
    if (std::find(names.begin(), names.end(), point->name()) != names.end())
      fail_names("two points share a name", point->name());
    names.push_back(point->name());
  }
  if (names.size() != typed.size()) fail_names("a typed point was not added", typed.front());
  for (const std::string& name : typed) {
    bool changed = false;
    const std::string made = UI_TOOL_unique_trackpoint_name(name, typed, &changed);
    if (std::find(typed.begin(), typed.end(), made) != typed.end()) fail_names("a taken name came back", made);
    if (!changed) fail_names("a taken name was not changed", name);
    if (made.size() > 32) fail_names("a made name longer than 32 characters", made);
  }
  type_into_turning_editor(session, typed);
  return 0;
}
