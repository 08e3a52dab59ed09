// The output manager queries of the manufacturing output dialog.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string_view>

#include "events_output/ui_zad.hpp"
#include "events_output/ui_zad_internal.hpp"
#include "events_output/ui_zad_output.hpp"
#include "host/cam/application.hpp"
#include "host/cam/cammat.hpp"
#include "host/cam/output_manager.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam_file.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/parts.hpp"
#include "host/pdm.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/message.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

namespace {

// The texts of 257 bytes the dialog keeps hold at most this many characters.
constexpr std::size_t kQueryTextChars = 256;
constexpr int kClsfFileBoxKind = BUI_FILEBOX_CLSF;
// The builder version from which a postprocessor may bring a handler per unit system.
constexpr const char* kUnitHandlersVersion = "8.0.0";

// Shares ownership of the template list, so the list lives at least as long as it is registered
// here. The raw pointer from ui_zad_open_template_list is only good until another list is set.
struct OpenDialog {
  std::shared_ptr<const ZAD_template_list_s> list;
  int kind = -1;
};
OpenDialog& open_dialog() {
  static OpenDialog dialog;
  return dialog;
}

// Shortens silently, unlike ui_zad_ask_entry_files, which refuses a path over the same limit.
std::string cut_to_text_chars(std::string text) {
  if (text.size() > kQueryTextChars) text.resize(kQueryTextChars);
  return text;
}

// May be null, so callers test it before use.
ZAD_TCL* session_interpreter() { return CAM_ask_output_interpreter(ZID_arssion_ask_current()); }

// A variable of an interpreter: its value when it exists.
std::optional<std::string> variable(const ZAD_TCL& tcl, const char* name) {
  if (!tcl.has_variable(name)) return std::nullopt;
  return tcl.ask_variable(name);
}
std::optional<std::string> variable(const ZQS::ZAD_OBJECT& object, const char* name) {
  std::string value;
  if (object.ask_variable(name, &value) != 0) return std::nullopt;
  return value;
}

// A temporary output path for an object that is only asked: a unique name
// in the context's own temporary directory. Removed again when it goes.
class TemporaryOutput {
 public:
  TemporaryOutput() {
    const std::string directory = host::temp_directory().string();
    CFI_merge_filespec(directory.c_str(), CFI_create_unique_filename(directory.c_str(), "zad").c_str(), &path_);
  }
  ~TemporaryOutput() { CAM_FILE_remove(path_.c_str()); }
  TemporaryOutput(const TemporaryOutput&) = delete;
  TemporaryOutput& operator=(const TemporaryOutput&) = delete;
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
};

// The parts of a version text as numbers without leading zeros; a part
// that is not a number counts as 0.
std::vector<std::string> version_parts(const std::string& text) {
  // "08.x.0" gives "8", "0", "0". A text without a dot gives one part, and an empty text gives a
  // single "0".
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    const std::size_t end = dot == std::string::npos ? text.size() : dot;
    bool number = end > start;
    for (std::size_t i = start; i < end && number; ++i) number = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    std::string part;
    // Skips leading zeros. In a part of zeros only, the search runs past the part's end or finds
    // nothing, and the part becomes "0".
    const std::size_t first = number ? text.find_first_not_of('0', start) : std::string::npos;
    if (first != std::string::npos && first < end)
      part.append(text, first, end - first);
    else
      part.push_back('0');
    out.push_back(std::move(part));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return out;
}

// Version texts compared as numbers, part by part ("10.0.0" is above "8.0.0").
int compare_versions(const std::string& a, const std::string& b) {
  std::vector<std::string> x = version_parts(a), y = version_parts(b);
  const std::size_t count = std::max(x.size(), y.size());
  // The shorter version is filled up with zeros, so "8" equals "8.0.0".
  x.resize(count, std::string(1, '0'));
  y.resize(count, std::string(1, '0'));
  for (std::size_t i = 0; i < count; ++i) {
    // Without leading zeros the longer number is the larger one, and numbers of equal length
    // compare as text. "10" is above "8" by length alone, and no conversion to an integer can
    // overflow.
    if (x[i].size() != y[i].size()) return x[i].size() < y[i].size() ? -1 : 1;
    if (const int c = x[i].compare(y[i]); c != 0) return c < 0 ? -1 : 1;
  }
  return 0;
}

// Whether the postprocessor brings an event handler of its own for the
// output units: "<handler>__MM.tcl" (metric) or "<handler>__IN.tcl" (inch)
// beside the handler.
bool has_unit_handler(const std::string& handler, int units) {
  // For the handler "/post/mill.tcl" and units 2 this looks for "/post/mill__MM.tcl". A sibling
  // path that cannot be formed counts as no handler.
  std::string directory, name;
  CFI_split_filespec(handler.c_str(), &directory, &name);
  CFI_remove_type_extension(&name, CFI_FILE_TYPE_TCL);
  if (units == 2) name += "__MM";
  if (units == 1) name += "__IN";
  std::string sibling;
  if (CFI_merge_filespec(directory.c_str(), (ZQS::TemporaryFileNameString(name) + ".tcl").c_str(), &sibling) != 0)
    return false;
  return CFI_is_file(sibling.c_str());
}

constexpr const char* kUnitsTitle = "Postprocess";
constexpr const char* kUnitsLine1 =
    "The output units and the units of the postprocessor do not match.\n"
    "The output formats may be incorrect. You should set the units to post-defined.\n";
constexpr const char* kUnitsLine2 = "Do you want to continue?";

int ask_units_question() {
  MT_BUTTONS_t buttons{};
  // The button values are the function's answer: anything other than MT_ANSWER_OK makes
  // ui_zad_prepare_output_file stop and hand that value to its caller.
  buttons.button[0] = {true, "Yes", MT_ANSWER_OK};
  buttons.button[1] = {true, "No", -3};
  return MT_message_box(MT_MESSAGE_WARNING, platform::translate(kUnitsTitle),
                        {platform::translate(kUnitsLine1), platform::translate(kUnitsLine2)}, buttons);
}

// The suffix rule of postprocess and documentation output.
void append_suffix(std::string* output_file, const std::optional<std::string>& suffix) {
  // With a directory, suffix "ptp" leaves "/out/a.ptp" as it is, turns "/out/a." into "/out/a.ptp"
  // and "/out/a.v1" into "/out/a.v1.ptp". The comparison is case-sensitive, so "/out/a.PTP" gets
  // the suffix as well.
  std::string directory, name;
  CFI_split_filespec(output_file->c_str(), &directory, &name);
  const std::size_t dot = name.rfind('.');
  if (!directory.empty()) {
    if (!suffix || suffix->empty()) return;
    if (dot != std::string::npos && name.substr(dot + 1) == *suffix) return;
    if (!name.empty() && name.back() == '.')
      *output_file += *suffix;
    else
      *output_file += "." + *suffix;
    return;
  }
  // A name without a directory gets the suffix only when ZID_arssion_has_output_dbc() holds and
  // the name has no dot yet.
  if (ZID_arssion_has_output_dbc() && dot == std::string::npos && suffix && !suffix->empty())
    *output_file += "." + *suffix;
}

// Appends a path step and makes that directory; false (stop) when the
// step is empty.
bool add_directory_step(std::string* path, const std::string& step, bool delimiter) {
  // Tested before the path is touched, so an empty step neither adds a delimiter nor makes a
  // directory.
  if (step.empty()) return false;
  if (delimiter) CFI_append_delimiter(path);
  *path = cut_to_text_chars(*path + step);
  // Each level is made before the next is appended. A directory that cannot be made raises an
  // error out of this function instead of returning false.
  UI_ZAD_create_directory(path->c_str(), "");
  return true;
}

}  // namespace

// The order matters: the list shows these entries after the template entries, and
// ui_zad_ask_entry_files finds one by its position. Adding an entry can move the others, so
// references to elements must not be kept across a push_back.
std::vector<UI_ZAD_browsed_s>& ui_zad_browsed_postprocessors() {
  static std::vector<UI_ZAD_browsed_s> browsed;
  return browsed;
}

void ui_zad_set_open_dialog(std::shared_ptr<const ZAD_template_list_s> list, int kind) {
  open_dialog() = {std::move(list), kind};
}
const ZAD_template_list_s* ui_zad_open_template_list() { return open_dialog().list.get(); }
int ui_zad_open_kind() { return open_dialog().kind; }

UI_ZAD_list_value_s ui_zad_read_list_value(MT_dialog_s* dialog) {
  UI_ZAD_list_value_s value;
  MT_list_query_s* query = nullptr;
  mtQueryList(dialog, UI_ZAD_kListEntry, &query);
  // Only the first selected row counts; without a selection the index stays -1 and the name empty.
  if (query && !query->selected.empty()) value.index = query->selected.front();
  mtFreeListQuery(query);
  const std::vector<std::string> rows = MT_ask_option_menu_options(dialog, UI_ZAD_kListEntry);
  // An index beyond the rows is returned as it is, with an empty name.
  if (value.index >= 0 && value.index < static_cast<int>(rows.size()))
    value.name = rows[static_cast<std::size_t>(value.index)];
  return value;
}

bool ui_zad_ask_entry_files(int index, const char* name, std::string* handler, std::string* definition,
                            std::string* refusal) {
  std::string why;
  const auto refuse = [&](std::string text) {
    if (refusal) *refusal = std::move(text);
    return false;
  };
  // A path that does not fit its text is refused, never cut to another name.
  const auto fits = [&](const char* what, const std::string& path) {
    if (path.size() <= kQueryTextChars) return true;
    why = "the entry \"" + std::string(name ? name : "") + "\" is refused: its " + what + " \"" + path +
          "\" is longer than " + std::to_string(kQueryTextChars) + " characters";
    return false;
  };
  const ZAD_template_list_s* list = ui_zad_open_template_list();
  const int listed = list ? static_cast<int>(list->entries.size()) : 0;
  // Leaves the refusal untouched, so the caller can tell "nothing selected" from a refused entry.
  if (index < 0) return false;
  // The index only decides where to look. With 10 template entries, indexes 0 to 9 are looked up
  // in the list by name, and index 12 is the browsed postprocessor at position 2.
  if (index < listed) {
    std::string h, d;
    if (ZAD_ask_template_data(name, list, &h, &d, nullptr) != 0) return refuse(ZAD_explain_template_data(name, list));
    // Both paths are checked before either output is written, so a refusal leaves handler and
    // definition as the caller had them.
    if (!fits("event handler file", h) || !fits("definition file", d)) return refuse(why);
    *handler = h;
    *definition = d;
    return true;
  }
  const auto& browsed = ui_zad_browsed_postprocessors();
  const std::size_t at = static_cast<std::size_t>(index - listed);
  // The message counts entries from 1, the index from 0.
  if (at >= browsed.size()) return refuse("the list has no entry " + std::to_string(index + 1));
  std::string merged;
  if (CFI_merge_filespec(browsed[at].directory.c_str(), browsed[at].name.c_str(), &merged) != 0)
    return refuse("the postprocessor \"" + browsed[at].name + "\" has no file name");
  // Both files share the browsed name and differ in extension. The four added characters count
  // towards the limit, so a merged path of 252 characters fits and one of 253 is refused.
  if (!fits("event handler file", merged + ".tcl") || !fits("definition file", merged + ".def")) return refuse(why);
  *handler = merged + ".tcl";
  *definition = merged + ".def";
  return true;
}

bool ui_zad_ask_output_suffix(MT_dialog_s* dialog, const UI_ZAD_list_value_s* value, std::string* suffix) {
  // Cleared first, so the caller gets an empty text with every false answer. A suffix that exists
  // but is empty answers true.
  suffix->clear();
  if (!ui_zad_open_template_list()) return false;
  // A given value spares reading the dialog; ui_zad_browse_postprocessor passes the entry it has
  // just added.
  const UI_ZAD_list_value_s read = value ? *value : ui_zad_read_list_value(dialog);
  std::string handler, definition;
  if (!ui_zad_ask_entry_files(read.index, read.name.c_str(), &handler, &definition)) return false;
  if (CFI_ask_file_exist(definition.c_str()) != 0 || CFI_ask_file_exist(handler.c_str()) != 0) return false;
  // Declared before the postprocessor so that it is destroyed after it: the postprocessor goes
  // first, then the file at its output path is removed.
  TemporaryOutput temporary;
  std::unique_ptr<ZQS::ZAD_POSTPROCESSOR> post;
  try {
    post = ZAD_POST_create_without_debug(definition.c_str(), handler.c_str(), temporary.path());
  } catch (const host::Error&) {
    return false;  // a postprocessor that cannot be made has no suffix to tell
  }
  const std::optional<std::string> found = variable(*post, "sys_output_file_suffix");
  if (!found) return false;
  *suffix = *found;
  return true;
}

int ui_zad_prepare_output_file(const std::string& definition, const std::string& handler, std::string* output_file,
                               const std::string& extension, int units, int kind) {
  // Outlives the postprocessor or documentation object made below, which is given this path
  // instead of the real output file. Errors in making either object are not caught here and reach
  // the caller.
  TemporaryOutput temporary;
  int answer = MT_ANSWER_OK;
  bool ask_units = true;
  std::optional<std::string> suffix;
  if (kind == 1 || kind == 2) {
    std::unique_ptr<ZQS::ZAD_POSTPROCESSOR> post =
        ZAD_POST_create_without_debug(definition.c_str(), handler.c_str(), temporary.path());
    suffix = variable(*post, "sys_output_file_suffix");
    const std::optional<std::string> unit = variable(*post, "kin_output_unit");
    const std::optional<std::string> version = variable(*post, "sys_post_builder_version");
    // A postprocessor of version 8.0.0 or later with a handler for the chosen units suppresses the
    // question. Without a version variable the question can still be asked.
    if (version && compare_versions(*version, kUnitHandlersVersion) >= 0 && has_unit_handler(handler, units))
      ask_units = false;
    // Units 2 are metric and 1 inch, as in has_unit_handler. A postprocessor that sets no
    // kin_output_unit, or one with another value, never counts as a mismatch.
    const bool mismatch = unit && ((units == 2 && *unit == "IN") || (units == 1 && *unit == "MM"));
    if (mismatch && ask_units) {
      answer = ask_units_question();
      // Returns before the name is completed, so a user who declines keeps output_file unchanged.
      if (answer != MT_ANSWER_OK) return answer;
    }
  } else if (kind == 3) {
    std::unique_ptr<ZQS::ZAD_DOC> doc = ZAD_DOC_create(definition.c_str(), handler.c_str(), temporary.path(), false);
    // Runs before the suffix is read, so that a suffix set during this event is seen.
    if (doc->has_handler("Start_Part_Documentation")) doc->evaluate("ZAD_Start_Part_Documentation");
    suffix = variable(*doc, "sys_output_file_suffix");
  }
  if (kind == 1) {
    // "ptp" and ".ptp" both turn "part" into "part.ptp"; an empty extension or a lone dot adds
    // nothing. The other kinds take the suffix the postprocessor or documentation object told.
    if (!extension.empty() && extension != ".")
      *output_file += extension.front() == '.' ? extension : "." + extension;
  } else {
    append_suffix(output_file, suffix);
  }
  return answer;
}

bool ui_zad_definition_cycles_selected_view(const std::string& definition_file) {
  host::FileReadProblem problem;
  const std::optional<std::string> text = host::read_whole_file(definition_file, &problem);
  if (!text) return false;
  constexpr std::string_view kOpening = "ZAD_cycle_objects";
  constexpr std::string_view kView = "SELECTED_VIEW";
  const auto trim = [](std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::string_view();
    return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
  };
  // Collects one block, which may span several lines. It starts after the opening '[', so that
  // bracket is never counted.
  std::string block;
  bool in_block = false;
  long open = 0, close = 0;
  std::size_t start = 0;
  while (start < text->size()) {
    // find answers npos on a last line without a newline, and min turns that into the end of the
    // text.
    const std::size_t end = std::min(text->find('\n', start), text->size());
    std::string_view line = trim(std::string_view(*text).substr(start, end - start));
    start = end + 1;
    if (!in_block) {
      if (line.empty() || line.front() != '[') continue;
      std::string_view rest = line.substr(1);
      rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
      // Only a prefix test: a longer word such as "ZAD_cycle_objects_x" opens a block too and is
      // dropped by the stricter test once the block is complete.
      if (rest.substr(0, kOpening.size()) != kOpening) continue;
      line = rest;
      in_block = true;
      block.clear();
      open = close = 0;
    }
    // The blank keeps the last word of one line apart from the first word of the next.
    block += ' ';
    block += line;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '[' || line[i + 1] == ']')) {
        ++i;  // an escaped bracket does not count
        continue;
      }
      if (line[i] == '[') ++open;
      if (line[i] == ']') ++close;
    }
    // As the opening bracket is not counted, the block ends with one more ']' than '['.
    // "ZAD_cycle_objects [x] SELECTED_VIEW]" has 1 open and 2 close. The closing bracket must also
    // be the last character of its line, otherwise collecting goes on.
    if (line.empty() || line.back() != ']' || close != open + 1) continue;
    in_block = false;
    std::string_view whole = block;
    whole.remove_prefix(std::min(whole.find_first_not_of(' '), whole.size()));
    if (whole.substr(0, kOpening.size() + 1) != std::string(kOpening) + " ") continue;
    // SELECTED_VIEW outside a single-quoted text: an even number of
    // apostrophes before it.
    bool quoted = false;
    for (std::size_t i = 0; i < whole.size(); ++i) {
      if (whole[i] == '\'') quoted = !quoted;
      else if (!quoted && whole.substr(i, kView.size()) == kView) return true;
    }
  }
  // Also reached when the file ends inside an unfinished block, which is not examined.
  return false;
}

bool ui_zad_template_cycles_selected_view(MT_dialog_s* dialog, const UI_ZAD_list_value_s* value) {
  const ZAD_template_list_s* list = ui_zad_open_template_list();
  if (!list) return false;
  const UI_ZAD_list_value_s read = value ? *value : ui_zad_read_list_value(dialog);
  std::string handler, definition;
  // Looks the entry up by name in the template list alone; the browsed postprocessors are not
  // consulted here.
  if (ZAD_ask_template_data(read.name.c_str(), list, &handler, &definition, nullptr) != 0) return false;
  return ui_zad_definition_cycles_selected_view(definition);
}

void ui_zad_form_managed_output_path(std::string* output_file) {
  ZAD_TCL* tcl = session_interpreter();
  if (!tcl) return;
  const bool pdm = RTENV_ask_zqmanager_active();
  // Set before the event runs so that its script can use the part's directory. The variables below
  // are read only afterwards, because the event may set them.
  tcl->set_variable("part_directory", PART_get_part_directory(CONTEXT_ask_work_part()));
  ZAD_run_event(*tcl, "form_output_path");
  const std::optional<std::string> customize = variable(*tcl, "customize_output_dir");
  // Outside a PDM session only the value "0" lets the managed path replace the user's; a missing
  // variable or another value leaves output_file alone. In a PDM session the variable is not
  // considered.
  if (!pdm && customize.value_or("") != "0") return;
  const std::string root = cut_to_text_chars(variable(*tcl, "root_dir").value_or(""));
  UI_ZAD_create_directory(root.c_str(), "");
  if (root.empty()) return;
  // In a PDM session root "/m/", root name "ptp", program "P1" and template "MILL" give the
  // directory "/m/ptp/P1/MILL" and the file "P1" in it. Outside one, root "/m" and the file
  // "/x/a.ptp" give "/m/MILL/a.ptp".
  std::string path = root;
  const std::string root_name = variable(*tcl, "output_root_name").value_or("");
  if (pdm) {
    // Joined without a delimiter, so in a PDM session root_dir has to end with its own.
    if (!add_directory_step(&path, root_name, false)) return;
    if (root_name == "clsf" || root_name == "ptp" || (root_name == "shop" && ZQMGR_cam_support_new_shopdoc())) {
      const std::string program = variable(*tcl, "program_name").value_or("");
      *output_file = cut_to_text_chars(program);
      if (!add_directory_step(&path, program, true)) return;
    }
  }
  // The last step comes from ui_zad_set_output_template_name. If it is empty the function stops,
  // and the directories made so far remain.
  if (!add_directory_step(&path, variable(*tcl, "output_template_name").value_or(""), true)) return;
  if (pdm && root_name == "clsf") {
    ui_zad_remember_directory(path, kClsfFileBoxKind);
  }
  // Only the file's name is kept; its old directory gives way to the managed path. A failed merge
  // leaves output_file as it was.
  std::string name, merged;
  CFI_split_filespec(output_file->c_str(), nullptr, &name);
  // The whole name: one too long is refused by the dialog, never cut here.
  if (CFI_merge_filespec(path.c_str(), name.c_str(), &merged) == 0) *output_file = merged;
}

std::string ui_zad_template_name_for_tcl(const std::string& entry_name) {
  std::string out;
  for (const char c : entry_name) {
    // The cast matters: isalnum is undefined for the negative values a plain char can hold for
    // bytes above 127.
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += c;
    else if (c == ' ' || c == '_')
      out += '_';
  }
  return out;
}

void ui_zad_set_output_template_name(const char* entry_name) {
  ZAD_TCL* tcl = session_interpreter();
  if (!tcl) return;
  // ui_zad_form_managed_output_path uses this value as a directory name, so it has to be set
  // before that function runs.
  tcl->set_variable("output_template_name", ui_zad_template_name_for_tcl(entry_name ? entry_name : ""));
}

namespace {
// The file box's pattern, kept for the process: it starts in the
// postprocessor directory and then shows the last choice.
struct BrowsePattern {
  // Both input and output of the file box: it holds the pattern to show and then the user's
  // choice, up to 256 characters and the terminator.
  char text[257] = {};
  bool first = true;
};
BrowsePattern& browse_pattern() {
  static BrowsePattern pattern;
  return pattern;
}
}  // namespace

void ui_zad_forget_browse_pattern() {
  // Brings back the first-use flag as well, so the next browse starts in the postprocessor
  // directory again.
  browse_pattern() = BrowsePattern{};
  ui_zad_browsed_postprocessors().clear();
}

void ui_zad_browse_postprocessor(MT_dialog_s* dialog, doc_dialog_param* record) {
  // A reference to the array, not a pointer, so that sizeof pattern below is the full 257 bytes.
  char (&pattern)[257] = browse_pattern().text;
  bool& first = browse_pattern().first;
  if (first) {
    // Cleared before the box opens, so a cancelled first browse also counts as the first.
    first = false;
    const char* variable_reference = ZQS::Cam::InspectionApplication::IsInspectionApplication()
                                         ? "${ZQII_INSPECTION_POST_DIR}"
                                         : "${ZQII_CAM_POST_DIR}";
    platform::copy_bounded(pattern, sizeof pattern, ENV_expand_name(variable_reference) + "*.pui");
  } else if (!*pattern) {
    platform::copy_bounded(pattern, sizeof pattern, "*.pui");
  } else if (CFI_get_file_type(pattern) != CFI_FILE_TYPE_POSTPROCESSOR) {
    // The last choice has another type, so its extension is replaced: "/posts/mill.tcl" becomes
    // "/posts/mill*.pui". A dot before the last slash belongs to a directory and stays:
    // "/v1.2/mill" becomes "/v1.2/mill*.pui".
    std::string text = pattern;
    const std::size_t slash = text.rfind('/');
    const std::size_t dot = text.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) text.resize(dot);
    platform::copy_bounded(pattern, sizeof pattern, text + "*.pui");
  }
  if (BUI_create_filebox(0, "Open Postprocessor", "Choose postprocessor file", pattern, sizeof pattern) !=
      MT_ANSWER_OK)
    return;
  std::string directory, name;
  CFI_split_filespec(pattern, &directory, &name);
  CFI_remove_type_extension(&name, CFI_FILE_TYPE_POSTPROCESSOR);
  auto& browsed = ui_zad_browsed_postprocessors();
  // When 25 are held already, the choice is dropped without a message and the list stays as it is.
  if (browsed.size() >= UI_ZAD_kMaxBrowsed) return;
  // The stored entry and the new row are added together at the end. ui_zad_ask_entry_files relies
  // on both staying in the same order.
  browsed.push_back({name, directory});
  std::vector<std::string> rows = MT_ask_option_menu_options(dialog, UI_ZAD_kListEntry);
  rows.push_back(name);
  // The labels point into the strings of rows, so they are gathered only after the last row is
  // added; growing rows later would leave them dangling.
  std::vector<const char*> labels;
  for (const std::string& row : rows) labels.push_back(row.c_str());
  MT_change_option_menu_options(dialog, UI_ZAD_kListEntry, static_cast<int>(labels.size()), labels.data());
  const int index = static_cast<int>(rows.size()) - 1;
  MT_set_list_selection(dialog, UI_ZAD_kListEntry, {index});
  if (ui_zad_open_kind() != UI_SETUP_OUTPUT_POSTPROCESS) return;
  const UI_ZAD_list_value_s value{index, name};
  std::string suffix;
  // The dialog's field and the record are set together so that they agree. Without a suffix both
  // keep the extension they had.
  if (ui_zad_ask_output_suffix(dialog, &value, &suffix)) {
    mtSetItemText(dialog, UI_ZAD_kExtensionEntry, suffix.c_str());
    platform::copy_bounded(record->extension, sizeof record->extension, suffix);
  }
}
