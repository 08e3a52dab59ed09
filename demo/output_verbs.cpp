// Verbs of manufacturing output: the output dialog of a kind over the
// operations selected in the navigator (a CL source file, a postprocessed
// NC program, shop documentation), answered with the dialog's steps
// (`set @1 MILL_3_AXIS`, `ok`, ...); afterwards the head of the file
// written. The templates are the demo's (demo/data/output), or those of the
// directory $ZQII_CAM_POST_DIR names (ending with '/'). `zad debug` opens
// the output manager's debug dialog.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <system_error>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "events_output/ui_zad.hpp"
#include "events_output/ui_zad_dbg.hpp"
#include "host/cam/output_manager.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"
#include "text_files.hpp"

namespace demo {
namespace {

constexpr std::size_t kHeadLines = 12;

struct Kind {
  const char* word;
  int kind;
  const char* templates;   // the template data file of the kind
  const char* title;
  const char* list_label;
  const char* extension;   // the default extension
};
constexpr Kind kKinds[] = {
    {"cls", UI_SETUP_OUTPUT_CLSF, "clsf.dat", "CLSF Output", "CLSF Format", ".cls"},
    {"post", UI_SETUP_OUTPUT_POSTPROCESS, "postprocessors.dat", "Postprocess", "Postprocessor", ".ptp"},
    {"doc", UI_SETUP_OUTPUT_SHOP_DOC, "shop_docs.dat", "Shop Documentation", "Report Format", ".html"},
};

std::string template_directory() {
  const std::string configured = ENV_expand_name("${ZQII_CAM_POST_DIR}");
  if (!configured.empty()) return configured;
  return CAMUI_DEMO_OUTPUT_DIR "/";
}

// The file the last output wrote (the writers of documentation and browsed
// postprocessors tell it; the others follow from the record).
std::string& written() {
  static std::string file;
  return file;
}

void write_by_caller(RING_header_s* objects, const char* handler, const char* definition, const char* file,
                     int units, int /*warnings*/, int /*review*/) {
  std::vector<ZQS::PARAM*> list;
  for (RING_node_s* node = objects ? objects->first : nullptr; node; node = node->next)
    list.push_back(static_cast<ZQS::PARAM*>(node->app_data));
  const bool documentation = CFI_get_file_type(file) == CFI_FILE_TYPE_HTML;
  if (documentation)
    host::cam::write_documentation(list, handler, definition, file, units);
  else
    host::cam::write_postprocess(list, handler, definition, file, units);
  written() = file;
}

// A file as it was when it was last shown.
struct ShownFile {
  std::filesystem::file_time_type time;
  std::string text;
};
std::map<std::string, ShownFile>& shown_files() {
  static std::map<std::string, ShownFile> shown;
  return shown;
}

// A file counts as written by this run when it changed since it was last
// shown, or, shown never before, when its time is not before the run began.
// File times come from a coarser clock than the run's start (they can read
// a little earlier than a clock reading taken before the write): a second's
// slack for a file not shown before, and no time comparison for one shown
// already (the same time and text: nothing was written).
void print_head(Console& console, const std::string& file, std::filesystem::file_time_type started) {
  std::error_code ec;
  // Only a file is read (a directory of that name was refused, not written).
  if (!std::filesystem::is_regular_file(file, ec)) {
    console.out() << "(nothing was written)\n";
    return;
  }
  const std::string text = host::testing::read_text_file(file);
  const std::filesystem::file_time_type time = std::filesystem::last_write_time(file, ec);
  const auto last_shown = shown_files().find(file);
  const bool written = !text.empty() && !ec &&
                       (last_shown != shown_files().end() ? last_shown->second.time != time || last_shown->second.text != text
                                                     : time >= started - std::chrono::seconds(1));
  if (!written) {
    console.out() << "(nothing was written)\n";
    return;
  }
  shown_files()[file] = ShownFile{time, text};
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  console.out() << "wrote " << file << " (" << lines << " lines):\n";
  std::size_t start = 0;
  for (std::size_t shown = 0; shown < kHeadLines && start < text.size(); ++shown) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    console.out() << "  | " << text.substr(start, end - start) << "\n";
    start = end + 1;
  }
  if (lines > kHeadLines) console.out() << "  | ...\n";
}

void output(Console& console, const std::vector<std::string>& operands) {
  const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                 [&operands](const Kind& k) { return operands[0] == k.word; });
  if (kind == std::end(kKinds)) {
    console.refuse("'output' takes cls, post or doc, not '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  doc_dialog_param record{};
  platform::copy_bounded(record.template_file, sizeof record.template_file, template_directory() + kind->templates);
  platform::copy_bounded(record.title, sizeof record.title, kind->title);
  platform::copy_bounded(record.cue, sizeof record.cue, "Choose the output and its file");
  platform::copy_bounded(record.list_label, sizeof record.list_label, kind->list_label);
  platform::copy_bounded(record.default_extension, sizeof record.default_extension, kind->extension);
  platform::copy_bounded(record.output_file, sizeof record.output_file, operands[1]);
  platform::copy_bounded(record.base_name, sizeof record.base_name, operands[1]);
  platform::copy_bounded(record.file_box_title, sizeof record.file_box_title, "Output File");
  platform::copy_bounded(record.file_box_cue, sizeof record.file_box_cue, "Specify the output file");
  record.file_box_kind = 30;
  platform::copy_bounded(record.toggle_label, sizeof record.toggle_label, "List Output");
  int index = 0;
  written().clear();
  const std::filesystem::file_time_type started = std::filesystem::file_time_type::clock::now();
  int answer = 0;
  try {
    answer = UI_ZAD_create_doc_dialog(&record, nullptr, nullptr, write_by_caller, nullptr, &index, kind->kind);
  } catch (const host::Error& e) {
    console.out() << "!! the output failed: " << platform::excerpt(e.message(), 400) << "\n";
    return;
  }
  console.out() << kind->title << ": answer " << answer << "\n";
  if (answer != -2 || !record.output_file_valid) return;
  std::string file = written();
  if (file.empty()) {
    file = record.output_file;
    if (kind->kind == UI_SETUP_OUTPUT_POSTPROCESS && record.extension[0]) file += std::string(".") + record.extension;
  }
  print_head(console, file, started);
}

void zad(Console& console, const std::vector<std::string>& operands) {
  if (operands[0] != "debug") {
    console.refuse("'zad' takes debug, not '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  UI_ZAD_DBG__create_dialog();
}

const VerbArea kOutput("Manufacturing output",
                       {
                           {"output", "cls|post|doc FILE",
                            "the manufacturing output dialog of the kind over the selected operations, then the head "
                            "of the file written: a CL source file, an NC program of a postprocessor, or HTML shop "
                            "documentation",
                            2, 2, output},
                           {"zad", "debug",
                            "open \"Zad Debug\", which makes an output manager object from a definition and a "
                            "handler file and drives it by hand",
                            1, 1, zad},
                       },
                       "  the output dialog takes set @1 <entry>, set @7 <file>, set @11 <extension>, set @14\n"
                       "  <units>, ok, apply, cancel; its questions take Yes or No; a file that exists is overwritten\n"
                       "  only after Yes\n"
                       "  the templates are those of demo/data/output (two postprocessors, MILL_3_AXIS metric and\n"
                       "  MILL_INCH inch, a CLSF template and an HTML documentation template; each entry a Tcl event\n"
                       "  handler and a definition file), or of the directory $ZQII_CAM_POST_DIR names\n"
                       "  an entry may give its handler's event procedures a time limit in seconds as a fourth field\n"
                       "  (NAME | HANDLER | DEFINITION | SECONDS), else $ZQII_CAM_POST_TIME_LIMIT does (10 seconds at\n"
                       "  first); the programs clsf postprocess starts run at most $ZQII_CAM_POST_RUN_LIMIT seconds\n"
                       "  (600 at first)\n");

}  // namespace
}  // namespace demo
