// Tracking-point names typed into the "User Defined Tracking Points" dialog of
// a milling tool: each input line is typed as the name of a new point (Add),
// the first one also as the new name of the last point (Modify). Whatever is
// typed, every point the tool holds has a name of at most 32 characters, no
// two points share a name, and the unique-name routine given the same names
// answers a name that is not taken.
#include "fuzz_common.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/trackpoint.hpp"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = camui::fuzz::as_text(data, size);
  std::vector<std::string> typed;
  while (!input.empty() && typed.size() < 12) typed.push_back(camui::fuzz::take_line(input));
  if (typed.empty()) typed.push_back("");
  camui::fuzz::Session session;
  ZQS::PARAM tool{"MILL_FUZZ", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
  host::ScriptedDriver& ui = session.ui;
  ui.endOfInput();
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
  return 0;
}
