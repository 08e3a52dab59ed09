// Macro files of a CL source file listing: a work file that calls the macro
// "mac1" (inside a tool path and outside) is listed with ed40 in the
// expansion mode the input's first byte chooses; the rest of the input is
// the macro file mac1.cls in the work file's directory, so that its lines,
// its own calls (of itself: nesting to the limit; of other names: searched
// by name, then in the work file's directory) and its line lengths reach
// the listing. However the listing ends, no macro file stays open.
#include "fuzz_common.hpp"
#include "host/cam/work_area.hpp"
#include "host/legacy/files.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/toolkit/listing.hpp"
#include "legacy/ui_clsf_list.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const kLines[] = {"$$ START",   "TOOL PATH/P1,TOOL,T1", "GOTO/1,2,3", "CALL/mac1",
                              "END-OF-PATH", "CALL/mac1",            "MACRO/M2",   "CALL/nosuch",
                              "TOOL PATH/P2", "CALL/MAC1",           "END-OF-PATH"};

// The work file (unit 1) named `name`, made of kLines.
bool make_work_file(const std::string& name, ED_descriptor* descriptor, double position[2]) {
  const int unit = 1, kind = ED_KIND_CLSF;
  char field[ED_NAME_CHARS];
  std::memset(field, ' ', sizeof field);
  if (name.size() > sizeof field) return false;
  std::memcpy(field, name.data(), name.size());
  int status = 99;
  ed01(&unit, field, &kind, &status);
  if (status != ED_OK) return false;
  int opened = 0;
  ed02(&unit, descriptor, &opened);
  ed11(&unit, descriptor, &status);
  double number = 10.0;
  for (const char* line : kLines) {
    const int length = static_cast<int>(std::strlen(line));
    ed28(&unit, descriptor, position, line, &length, &number, &status);
    if (status != ED_OK) return false;
    number += 10.0;
  }
  ed12(&unit, descriptor, &status);
  ed03(&unit, descriptor, &status);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  camui::fuzz::Session session;
  const auto macro = session.write_file("mac1.cls", camui::fuzz::as_text(data + 1, size - 1));
  ED_descriptor descriptor{};
  double position[2] = {0.0, 0.0};
  if (!make_work_file((macro.parent_path() / "part.cls").string(), &descriptor, position)) return 0;
  int first = LEGACY_EXPANSION_FIRST_BIT, width = LEGACY_EXPANSION_WIDTH, mode = data[0] % 5;
  mbtin(&first, &width, &mode);
  const int unit = 1, page = 1;
  const double end = 1e9;
  int kind = ED_KIND_CLSF, indentation = -1, status = 0;
  ed06(&unit, &descriptor, position);
  g510(&status);
  ed40(&unit, &kind, &descriptor, position, &end, &page, &indentation);
  g511();
  // Every macro file the listing opened is closed again.
  for (int u = 1; u <= CLSF_MACRO_NESTING + 1; ++u) {
    char line[8];
    const int room = sizeof line;
    int length = 0;
    fm1110(&u, line, &room, &length, &status);
    if (status != FM_BAD_UNIT) std::abort();
  }
  return 0;
}
