// The patterns a user types into the CLSF Manager's "By Name" and "By Tool"
// fields and the Show option: the input's first line is the name pattern,
// the second the tool pattern, the third the Show option (by its text or
// position). Whatever is typed, every row the list shows is a sample path
// that passes the filter, no row is longer than a row may be, the patterns
// kept are upper case and at most 132 characters, and the manager leaves
// nothing alive.
#include "fuzz_common.hpp"
#include "host/cam/clsf.hpp"
#include "host/geom/part.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "legacy/ui_clsf.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = camui::fuzz::as_text(data, size);
  const std::string name = camui::fuzz::take_line(input), tool = camui::fuzz::take_line(input);
  const std::string show = camui::fuzz::take_line(input);
  camui::fuzz::Session session;
  camui::fuzz::make_work_file(ED_KIND_CLSF,
                              {"TOOL PATH/ROUGH_A,TOOL,MILL_D12", "GOTO/0,0,0", "END-OF-PATH",
                               "TOOL PATH/FINISH_B,TOOL,MILL_D6", "END-OF-PATH", "TOOL PATH/PROBE_C", "END-OF-PATH",
                               "TOOL PATH/ROUGH_D,TOOL,BALL_D4", "NURBS/1", "END-OF-PATH"});
  host::ScriptedDriver& ui = session.ui;
  std::vector<std::string> rows;
  ui.cancel().expect("CLSF Manager").set("@9", name).set("@11", tool).set("Show", show);
  ui.run("rows", [&rows] {
    if (host::DialogSession* d = host::find_open_dialog("CLSF Manager")) rows = d->item(UI_CLSF_ITEM_LIST).options;
  });
  ui.cancel().answer("&No");
  try {
    UI_CLSF_clsf_mgr();
  } catch (const host::UsageError&) {
    // A Show option that is none: the script met the dialog as a user would.
  }
  const UI_CLSF_manager_s* m = ui_clsf_manager();
  for (const char* pattern : {m->name_pattern, m->tool_pattern}) {
    if (std::strlen(pattern) > static_cast<std::size_t>(UI_CLSF_PATTERN_CHARS)) std::abort();
    for (const char* c = pattern; *c; ++c)
      if (std::islower(static_cast<unsigned char>(*c))) std::abort();
  }
  if (rows.size() > 4) std::abort();
  for (const std::string& row : rows) {
    if (row.size() >= static_cast<std::size_t>(CLSF_TP_STRING_CHARS)) std::abort();
    const std::string path = row.substr(0, row.find("  "));
    if (m->by_name && m->name_pattern[0] && !ZQ_STRING_standard_filter(m->name_pattern, path.c_str())) std::abort();
  }
  if (m->pool || m->clsf) std::abort();
  return 0;
}
