// Verbs of the CL source file (CLSF): open (or create) one through the CLSF
// file box, show its records as the work area holds them, list it in the
// information window under the CLSF Manager's header (macro calls
// expanded as the listing is set), save it, save it under a new name. The file
// box is answered with `file <path>`, `ok`, `back` or `cancel`; questions
// with their buttons. `clsf edit` runs the CLSF text editor on the current
// CLSF: its numbered menus are answered by entry, values with `set`, texts
// with `text`. `clsf manager` runs the CLSF Manager: its open box first,
// then the manager's dialog (filters with `set`, its buttons with `press`,
// rows with `set @12 <rows>`, a double click with `double-click @12 <row>`);
// what Replay draws stays for `picture`. After each verb the current CLSF is printed: its
// name, its CL output type and the number of its records.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/clsf.hpp"
#include "host/cam/work_area.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/files.hpp"
#include "host/strings.hpp"
#include "host/legacy/common_blocks.hpp"
#include "legacy/ui_clsf.hpp"
#include "legacy/ui_clsf_edit_menu.hpp"
#include "legacy/ui_clsf_list.hpp"
#include "legacy/ui_clsf_open.hpp"
#include "legacy/ui_clsf_postproc.hpp"
#include "host/env.hpp"
#include "platform/env.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

constexpr int kUnit = 1;
constexpr const char* kDemoWorkPart = "sample_block.prt";

void print_current(Console& console) {
  if (!CLSF_exists()) {
    console.out() << "no CLSF is open\n";
    return;
  }
  int type = 0, output = 0, feed = 0;
  m153(&type, &output, &feed);
  const std::string name = CLSF_get_name();
  console.out() << "current CLSF: " << (name.empty() ? "(not named)" : name) << ", CL output type " << type
                << ", " << host::work_area_size(kUnit) << " records\n";
}

void show_records(Console& console) {
  for (const auto& record : host::work_area_records(kUnit))
    console.out() << "  " << record.number << "\t" << record.text << "\n";
}

void clsf(Console& console, const std::vector<std::string>& operands) {
  // The CLSF boxes start beside the work part: the demo works on the sample part.
  if (PART_ask_work_part() == NULL_TAG) host::geom::set_work_part(kDemoWorkPart);
  const std::string& what = operands[0];
  if (what == "open") {
    const bool done = UI_CLSF_open(true);
    console.out() << (done ? "CLSF opened\n" : "(no CLSF was opened)\n");
  } else if (what == "show") {
    if (CLSF_exists()) show_records(console);
  } else if (what == "list") {
    clsf_list_all();
  } else if (what == "edit") {
    acom().edit_kind = ED_KIND_CLSF;
    clsf_edit_command();
  } else if (what == "save") {
    UI_CLSF_save();
  } else if (what == "saveas") {
    ui_clsf_save_as();
  } else if (what == "manager") {
    // Postprocess in the manager finds the sample programs as below.
    if (!platform::env_get("ZQII_UTIL")) host::env_set_overlay("ZQII_UTIL", CAMUI_DEMO_PROGRAM_DIR);
    if (!platform::env_get("ZQII_CAM_AUXILIARY_DIR"))
      host::env_set_overlay("ZQII_CAM_AUXILIARY_DIR", std::filesystem::current_path().string());
    acom().edit_kind = ED_KIND_CLSF;
    UI_CLSF_clsf_mgr();
  } else if (what == "postprocess") {
    // The converter and the sample postprocessor the build makes are found
    // by their bare names; the environment file goes to the current directory.
    if (!platform::env_get("ZQII_UTIL")) host::env_set_overlay("ZQII_UTIL", CAMUI_DEMO_PROGRAM_DIR);
    if (!platform::env_get("ZQII_CAM_AUXILIARY_DIR"))
      host::env_set_overlay("ZQII_CAM_AUXILIARY_DIR", std::filesystem::current_path().string());
    postproc_command();
  } else {
    console.refuse("'clsf' takes open, show, list, edit, save, saveas, postprocess or manager, not '" +
                   platform::excerpt(what) + "'");
    return;
  }
  print_current(console);
}

const VerbArea kClsf("CL source files",
                     {
                         {"clsf", "open|show|list|edit|save|saveas|postprocess|manager",
                          "open or create a CL source file (CLSF) through its file box, show its tool paths, list "
                          "it with its macros expanded, edit it in the CLSF text editor, save it, save it under a new "
                          "name, generate CL output and postprocess it (NC Postprocessing, or ACL/BCL Generation for "
                          "ACL/BCL output, with the build's converter and sample postprocessor found by bare name), "
                          "or work on its tool paths in the CLSF Manager",
                          1, 1, clsf},
                     },
                     "  the CLSF file box takes file <path> (a missing file is created), ok, back or cancel;\n"
                     "  questions are answered with their buttons (&Yes, &No);\n"
                     "  the editor's numbered menus take an entry (entry <label>, DELETE), set <field> <value>,\n"
                     "  text <text>, back\n"
                     "  the CLSF Manager filters by set @9 / set @11 <pattern> and set Show <option>, selects rows\n"
                     "  by set @12 <rows>, takes press Cut / Paste / Delete; press Replay#2 draws every path for\n"
                     "  picture; its buttons run Edit, Postprocess and Save\n");

}  // namespace
}  // namespace demo
