// Texts and numbers typed into the CLSF editor's command menu: the input's
// first line is the line INSERT is asked for, the second the text FIND TEXT
// searches, the third the line EDIT TEXT LINE edits and the fourth its new
// text, the fifth the feed rate and the sixth the tool diameter of a GOTO
// point tangent to a line; the rest are commands typed after INSERT. Whatever is typed, the
// work file keeps rising line numbers and records a record can hold, no
// insertion, listing or help context stays open, and the insertion flag is
// as it was.
#include "fuzz_common.hpp"
#include "host/cam/work_area.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "legacy/ui_clsf_edit_menu.hpp"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = camui::fuzz::as_text(data, size);
  const auto next_line = [&input] { return camui::fuzz::take_line(input); };
  const std::string insert_at = next_line(), search = next_line(), edit_at = next_line(), edited = next_line();
  const std::string feed_rate = next_line(), diameter = next_line();
  camui::fuzz::Session session;
  const int unit = 1;
  ED_descriptor descriptor =
      camui::fuzz::make_work_file(ED_KIND_CLSF, {"TOOL PATH/P1,TOOL,T1", "GOTO/1,2,3", "END-OF-PATH"});
  int status = 0;
  host::geom::create_line({0, 0, 0}, {10, 0, 0}, "FUZZ_LINE");

  host::ScriptedDriver& ui = session.ui;
  ui.entry("INSERT").set("START", insert_at).ok().entry("Enter Command");
  for (int count = 0; !input.empty() && count < 32; ++count) ui.text(next_line());
  ui.ok();
  ui.entry("Goto").entry("No").entry("Feedrate - None").entry("2").set("Feedrate", feed_rate).ok();
  ui.entry("Closest Tangent to Curve").point(4, 7, 0).entry("1").set("Diameter", diameter).ok().pick("FUZZ_LINE");
  ui.back().back().cancel().back();
  ui.entry("FIND TEXT").text(search).ok().cancel();
  ui.entry("EDIT TEXT LINE").set("LINE #", edit_at).ok().text(edited);
  ui.back();
  std::vector<int> scratch(CLSF_EDIT_SCRATCH_INTS, 0);
  try {
    ed505(&descriptor, scratch.data());
  } catch (const host::UsageError&) {
    // The script met a dialog other than the one its steps were for (a typed
    // number was refused and asked again): what ran so far is checked.
  }

  const auto records = host::work_area_records(unit);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].text.size() > static_cast<std::size_t>(ED_TEXT_CHARS)) std::abort();
    if (i > 0 && !(records[i - 1].number < records[i].number)) std::abort();
  }
  ed11(&unit, &descriptor, &status);
  if (status != ED_OK) std::abort();  // an insertion was left open
  ed12(&unit, &descriptor, &status);
  if (host::legacy_listings_open() != 0 || !host::help_stack().empty()) std::abort();
  int bit = LEGACY_INSERTION_BIT, width = 1, flag = -1;
  mbtex(&bit, &width, &flag);
  if (flag != 0) std::abort();
  return 0;
}
