#include "legacy/ui_clsf_open.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ui_camm.hpp"
#include "host/cam/application.hpp"
#include "host/cam/clsf.hpp"
#include "host/cam/work_area.hpp"
#include "host/context.hpp"
#include "host/file.hpp"
#include "host/geom/part.hpp"
#include "host/last_error.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/text.hpp"
#include "host/legacy/user_exits.hpp"
#include "host/toolkit/file_box.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "legacy/ui_clsf_header.hpp"
#include "legacy/ui_legacy_text.hpp"

namespace {

constexpr int kUnit = 1;          // the CLSF's work area
constexpr int kClsfType = 49;     // file type of CL source files
constexpr int kPartType = 2;      // file type of parts
constexpr int kExitOpen = 25;
constexpr int kExitName = 49;
constexpr int kExitOutput = 50;
constexpr int kExitPost = 51;
constexpr const char* kDefaultFilter = "*.cls";
constexpr const char* kBoxTitle = "CLSF Name";

// Outcomes of the open loop and of the name prompts.
enum OpenOutcome : int { OPEN_CREATED = 0, OPEN_CANCELLED = 2, OPEN_LOADED = 3 };
enum NameOutcome : int { NAME_CANCELLED = 0, NAME_NEW = 1, NAME_EXISTS = 2 };
// Responses of the user exits.
enum ExitResponse : int { EXIT_DEFAULT_NAME = 1, EXIT_NAME_GIVEN = 2 };

// The directory and filter each of the three boxes extracted last, per
// host context: the name prompt and Save As start with "*.cls", the open
// box with none.
struct BoxMemory {
  std::string filter;
  std::string directory;
};
struct ClsfBoxes {
  BoxMemory open;
  BoxMemory name{kDefaultFilter, ""};
  BoxMemory save_as{kDefaultFilter, ""};
};
ClsfBoxes& boxes() { return host::context().slot<ClsfBoxes>(); }


// Writes the terminator after the name when its length is one the record holds.
void terminate(FSPEC* spec) {
  if (spec->length >= 0 && spec->length <= FSPEC_MAX_LENGTH) spec->text[spec->length] = '\0';
}

bool confirm(const std::string& title, const std::vector<std::string>& lines) {
  return MT_message_dialog(host::MessageKind::Warning, title, lines, {"&Yes", "&No"}) == MT_ANSWER_OK;
}

void refuse_name() { mtErrorDialog("CLSF File", {"The CLSF file name is not valid.", "Try again."}); }

// A name that fm1500 finds no CLSF file under may still name something: a
// FIFO, a directory, a device, a link to one, a link to nothing. Such a name
// is neither opened nor taken for a new CLSF: it is refused with the reason
// (true), and the box comes again.
bool refuse_non_regular(const FSPEC& name) {
  const std::string path = legacy_menu::fspec_text(name);
  const std::string why = host::regular_file_refusal(path);
  if (why.empty()) return false;
  mtErrorDialog("CLSF File", {"The CLSF \"" + path + "\" " + why + ".", "Specify a CLSF file, or a name no file has."});
  return true;
}

// A load the work area refused: its code, and the line and the reason it
// found in the file ("Line 7: the line number does not rise").
void report_refused_load(int status) { legacy_menu::report(host::work_area_load_message(), status); }

// Whether a name can name the CLSF: it fits the work area's name field (the
// name it is saved under) and holds no '*', which would make the file boxes'
// filter of it a pattern of other files.
bool usable_name(const FSPEC& spec) {
  if (spec.length < 0 || spec.length > ED_NAME_CHARS) return false;
  return std::memchr(spec.text, '*', static_cast<std::size_t>(spec.length)) == nullptr;
}

// Fills the work area's blank-filled name field.
void name_field(const FSPEC& spec, char (&field)[ED_NAME_CHARS]) {
  std::memset(field, ' ', sizeof field);
  std::memcpy(field, spec.text, static_cast<std::size_t>(std::clamp(spec.length, 0, ED_NAME_CHARS)));
}

// Extracts the directory and filter of a name into a box's memory and
// makes them those of the CLSF file box. A name without an extension keeps
// the pattern the box had ("*.cls" when it had none).
void extract_filter(BoxMemory& memory, const std::string& name) {
  std::string pattern;
  mtFileSplitFilter(memory.filter, nullptr, &pattern);
  const std::string filter = mtFileMakeFilter(name, pattern.empty() ? kDefaultFilter : pattern);
  mtFileSplitFilter(filter, &memory.directory, nullptr);
  memory.filter = filter;
  bui_Util_SetDFRFilterPath(BUI_FILEBOX_CLSF, filter.c_str());
}

// Shows the CLSF file box on `spec`. The box's buffer holds what an FSPEC
// holds, so a longer path is refused by the box itself.
int show_box(const char* cue, const char* title, FSPEC* spec) {
  char path[FSPEC_MAX_LENGTH + 1] = {};
  std::memcpy(path, spec->text, static_cast<std::size_t>(std::clamp(spec->length, 0, FSPEC_MAX_LENGTH)));
  const int answer = BUI_create_filebox(BUI_FILEBOX_CLSF, cue, title, path, sizeof path);
  if (answer == MT_ANSWER_OK) legacy_menu::store_fspec(spec, path);
  return answer;
}

// The work part's file name made a CLSF name (its part extension dropped).
bool name_from_part(FSPEC* spec) {
  int status = 0;
  PART_ask_fspec_of_part(PART_ask_work_part(), spec, &status);
  if (status != 0) return false;
  fm1831(spec, &kPartType, &status);
  return status == FM_OK;
}

void run_exit(int number, FSPEC* name, int* response) {
  *response = -1;
  terminate(name);
  const FSPEC given = *name;
  int status = 0;
  ufexit(&number, name, response, &status);
  terminate(name);
  if (status < 0 || *response < 0) {
    legacy_menu::report("User Exit Failure.", status);
    // Nothing a failed exit left is used.
    *name = given;
    *response = -1;
  }
}

// Exits 50 and 51 work on a copy of the caller's name and hand the
// caller's status through.
void run_program_exit(int number, const FSPEC* name, int* status) {
  if (name->length < 0 || name->length > FSPEC_MAX_LENGTH) {
    // Copying such a count would read past the record; the program it was
    // meant for is not started either.
    *status = USER_EXIT_BAD_NAME;
    legacy_menu::report("User Exit Failure.", *status);
    return;
  }
  FSPEC copy{};
  copy.length = name->length;
  std::memcpy(copy.text, name->text, static_cast<std::size_t>(name->length));
  terminate(&copy);
  int response = -1;
  ufexit(&number, &copy, &response, status);
  if (*status < 0 || response < 0) legacy_menu::report("User Exit Failure.", *status);
}

// The directory of a name completed by pp02; false when it was not found.
bool found_directory(const char* bare, std::string* directory) {
  FSPEC spec{};
  legacy_menu::store_fspec(&spec, bare);
  int status = 0;
  pp02(&spec, &status);
  if (status != 0) return false;
  mtFileSplitFilter(legacy_menu::fspec_text(spec), directory, nullptr);
  return true;
}

// After every open: the default directories of the other two CAM file
// boxes, the window title, a clear status area.
void after_open() {
  const struct {
    const char* bare;
    int kind;
  } places[] = {{"wsd", BUI_FILEBOX_WSD}, {"demo.mdf", BUI_FILEBOX_MDF}};
  for (const auto& place : places) {
    std::string directory;
    if (!found_directory(place.bare, &directory)) continue;
    bui_Util_SetDFRDirectory(place.kind, directory.c_str());
  }
  UI_update_graphics_window_title();
  mtClearStatusArea();
}

// The open file box: true with the chosen name completed, false when the
// user left the box (or no starting name could be made).
bool clsf_open_filebox(bool allow_new, FSPEC* name, int response) {
  FSPEC start{};
  if (response == EXIT_DEFAULT_NAME || name->length > 0)
    start = *name;
  else if (response <= 0 && !name_from_part(&start))
    return false;
  BoxMemory& memory = boxes().open;
  extract_filter(memory, legacy_menu::fspec_text(start));
  const char* cue = allow_new ? "Choose CLSF to open or enter new name of CLSF" : "Choose CLSF to open";
  if (show_box(cue, kBoxTitle, &start) != MT_ANSWER_OK) return false;
  *name = start;
  int status = 0;
  pp02(name, &status);
  extract_filter(memory, legacy_menu::fspec_text(*name));
  mtStatusAreaImmediate("Opening CLSF...");
  pp02(name, &status);
  UI_update_graphics_window_title();
  return true;
}

int cl_output_type() {
  int type = 0, output = 0, feed = 0;
  m153(&type, &output, &feed);
  return type;
}

int file_cl_type() {
  int type = 0, status = 0;
  m151(&kUnit, &type, &status);
  return type;
}

// Inserts the BCL or ISO header into the new work area and saves it; true
// when the save worked (nothing to insert for other CL output types).
bool add_header_and_save() {
  const int type = cl_output_type();
  if (type != 1 && type != 2) return true;
  ED_descriptor descriptor{};
  int kind = 0;
  ed02(&kUnit, &descriptor, &kind);
  double position[2] = {0.0, 10.0};
  int status = 0;
  const int units = 0;  // the part's
  clsf_add_output_header(&kUnit, &status, &descriptor, position, &units);
  ed03(&kUnit, &descriptor, &status);
  return status == ED_SAVED;
}

// A new CLSF of the name in the work area.
bool create_work_area(const FSPEC& name) {
  char field[ED_NAME_CHARS];
  name_field(name, field);
  int status = 0;
  ed01(&kUnit, field, &ED_KIND_CLSF, &status);
  if (status != ED_OK) return false;
  return add_header_and_save();
}

bool clsf_create_new(const FSPEC& name) { return create_work_area(name); }

// Loads the named CLSF and makes its CL output type current.
bool load_for_open(FSPEC* name) {
  int status = 0;
  const int kind = ED_KIND_CLSF;
  ed2000(&kUnit, name, &kind, &status);
  if (status < 0) {
    report_refused_load(status);
    return false;
  }
  int type = 0, output = 0, feed = 0;
  m153(&type, &output, &feed);
  const int file_type = file_cl_type();
  if (file_type != type) m154(&file_type, &output, &feed);
  CLSF_retrieve_s retrieved;
  CLSF_retrieve(&retrieved);
  return true;
}

int clsf_open_file(FSPEC* name, bool allow_new) {
  int response = -1;
  clsf_exit_open(name, &response);
  bool rejected = false;
  int outcome = OPEN_CANCELLED;
  while (true) {
    if (response != EXIT_NAME_GIVEN || rejected) {
      if (!clsf_open_filebox(allow_new, name, response)) break;
    }
    rejected = true;  // from here on a rejected name shows the box again
    int valid = 0;
    fm1810(name, &valid);
    if (valid != FM_OK) {
      refuse_name();
      legacy_menu::report("", valid);
      continue;
    }
    int completed = 0;
    fm1830(name, &kClsfType, &completed);
    if (completed == FM_TOO_LONG || !usable_name(*name)) {
      refuse_name();
      continue;
    }
    if (completed != FM_OK) {
      legacy_menu::report("", completed);
      continue;
    }
    int exists = 0;
    fm1500(name, &kClsfType, &exists);
    if (exists == FM_OK) {
      // A load that failed leaves the previous CLSF: the open is not done.
      outcome = load_for_open(name) ? OPEN_LOADED : OPEN_CANCELLED;
      break;
    }
    if (refuse_non_regular(*name)) continue;
    if (allow_new) {
      outcome = clsf_create_new(*name) ? OPEN_CREATED : OPEN_CANCELLED;
      break;
    }
    mtErrorDialog("CLSF File", {"The specified CLSF is not valid. Specify an existing CLSF,\nor use the Output CLSF "
                                "option to create a new one."});
  }
  after_open();
  return outcome;
}

// Opens the work area, names it and saves it, and makes the name current.
void rename_work_area(const FSPEC& name) {
  ED_descriptor descriptor{};
  int kind = 0;
  ed02(&kUnit, &descriptor, &kind);
  if (kind > 2) {
    name_field(name, descriptor.name);
    int status = 0;
    ed03(&kUnit, &descriptor, &status);
  }
  m158(&name);
}

// The name prompt renames the current CLSF at once; a caller that ends
// without using the name (the user declined replacing a file, or cancelled)
// gives the CLSF and the current name back what they were, so that a later
// save cannot write over a file the user chose to keep.
class NameGuard {
 public:
  NameGuard() {
    m157(&current_);
    int kind = 0;
    ed02(&kUnit, &descriptor_, &kind);
    had_work_area_ = kind > 2;
  }
  ~NameGuard() {
    if (kept_) return;
    ED_descriptor descriptor{};
    int kind = 0;
    ed02(&kUnit, &descriptor, &kind);
    if (had_work_area_ && kind > 2) {
      std::memcpy(descriptor.name, descriptor_.name, sizeof descriptor.name);
      int status = 0;
      ed03(&kUnit, &descriptor, &status);
    }
    m158(&current_);
  }
  NameGuard(const NameGuard&) = delete;
  NameGuard& operator=(const NameGuard&) = delete;
  void keep() { kept_ = true; }

 private:
  FSPEC current_{};
  ED_descriptor descriptor_{};
  bool had_work_area_ = false;
  bool kept_ = false;
};

// The name prompt of specify and query save.
int ui_clsf_ask_name(FSPEC* name) {
  BoxMemory& memory = boxes().name;
  if (name->length <= 0 && name_from_part(name)) extract_filter(memory, legacy_menu::fspec_text(*name));
  while (true) {
    extract_filter(memory, legacy_menu::fspec_text(*name));
    FSPEC chosen = *name;
    const int answer = show_box("Enter a CLSF name", kBoxTitle, &chosen);
    if (answer != MT_ANSWER_OK) return NAME_CANCELLED;
    int status = 0;
    fm1830(&chosen, &kClsfType, &status);
    if (status == FM_TOO_LONG || !usable_name(chosen)) {
      refuse_name();
      continue;
    }
    if (status == FM_OK && refuse_non_regular(chosen)) continue;
    *name = chosen;
    int outcome = NAME_CANCELLED;
    if (status == FM_OK) {
      int exists = 0;
      fm1500(name, &kClsfType, &exists);
      outcome = exists == FM_OK ? NAME_EXISTS : NAME_NEW;
    }
    rename_work_area(*name);
    return outcome;
  }
}

bool confirm_replace() {
  return confirm("Specify CLSF", {"The CLSF you have specified already exists.", "Do you want to replace it?"});
}

bool ui_clsf_create_export() {
  FSPEC name{};
  m157(&name);
  if (!usable_name(name)) {
    refuse_name();
    return false;
  }
  return create_work_area(name);
}

// Loads an existing CLSF with the checks of the CL output type and the
// decimal places.
bool ui_clsf_load_existing(FSPEC* name) {
  int status = 0;
  const int kind = ED_KIND_CLSF;
  ed2000(&kUnit, name, &kind, &status);
  if (status < 0) {
    report_refused_load(status);
    return false;
  }
  if (file_cl_type() != cl_output_type()) {
    mtErrorDialog("CL File Type",
                  {"The CL file type does not match.", "Enter a different name or change the CL file type."});
    CLSF_close();
    return false;
  }
  ED_descriptor descriptor{};
  int opened = 0;
  ed02(&kUnit, &descriptor, &opened);
  double position[2] = {0.0, 10.0};
  ed06(&kUnit, &descriptor, position);
  ED_handle record{};
  double number = 0.0;
  ed08(&kUnit, &descriptor, &record, &number, &status);
  int places = 0, found = 0;
  edecpl(&kUnit, &record, &places, &found);
  if (found && places != CP_ask_clsf_decimal_place() &&
      confirm("CLS File", {"The CLS has different decimal places\nthan the current CAM preferences.",
                           "Do you want the preferences set\nto match the CLS?"}))
    CP_set_clsf_decimal_place(places);
  ed03(&kUnit, &descriptor, &status);
  return true;
}

// Save As's name prompt: NAME_NEW with a new name made current, or
// NAME_CANCELLED.
int ui_clsf_ask_new_name(FSPEC* name) {
  BoxMemory& memory = boxes().save_as;
  bool rejected = false;
  while (true) {
    extract_filter(memory, legacy_menu::fspec_text(*name));
    int response = -1;
    clsf_exit_name(name, &response);
    if (UI_CAMM_must_exit()) {
      UI_APP_return_to_karvel();
      return NAME_CANCELLED;
    }
    // Once a name was rejected the box is shown, so that an exit that
    // keeps giving the same name cannot hold the user in a loop.
    FSPEC chosen = *name;
    if (response != EXIT_NAME_GIVEN || rejected) {
      const int answer = show_box("Enter new name for CLSF", "Specify CLSF", &chosen);
      if (answer == MT_ANSWER_CANCEL || (answer != MT_ANSWER_OK && !rejected)) return NAME_CANCELLED;
      if (answer != MT_ANSWER_OK) continue;
    }
    int status = 0;
    fm1830(&chosen, &kClsfType, &status);
    if (status == FM_TOO_LONG || !usable_name(chosen)) {
      rejected = true;
      refuse_name();
      continue;
    }
    if (status != FM_OK) {
      if (!rejected) return NAME_CANCELLED;
      continue;
    }
    *name = chosen;
    rejected = true;
    if (refuse_non_regular(chosen)) continue;
    int exists = 0;
    fm1500(&chosen, &kClsfType, &exists);
    if (exists == FM_OK) {
      mtErrorDialog("Specify CLSF", {"The CLFS you have specified already exists.", "Enter a different name."});
      continue;
    }
    rename_work_area(chosen);
    return NAME_NEW;
  }
}

// A save that failed: its code, and for a file that was not written the
// file and the reason (the old file is whole).
void report_failed_save(int status) {
  legacy_menu::report(status == FM_NOT_DONE ? host::work_area_save_message() : std::string(), status);
}

// Saves the current CLSF and says how it went; true when it was written. A
// save that failed says why (the file was left whole).
bool save_current_clsf() {
  const int status = CLSF_save();
  if (status == CLSF_SAVE_NO_WRITE_ACCESS) {
    // The system's line, then why: the file or its directory may not be
    // written, or the directory is gone.
    std::vector<std::string> lines{"You have no write access to the CLSF."};
    if (std::string why = ERROR_take_status_reason(status); !why.empty()) lines.push_back(std::move(why));
    mtErrorDialog("Save CLSF", lines);
    return false;
  }
  if (status < 0) {
    report_failed_save(status);
    return false;
  }
  mtStatusAreaImmediate("CLSF saved");
  return true;
}

}  // namespace

void clsf_exit_open(FSPEC* name, int* response) { run_exit(kExitOpen, name, response); }
void clsf_exit_name(FSPEC* name, int* response) { run_exit(kExitName, name, response); }
void clsf_exit_output(const FSPEC* name, int* status) { run_program_exit(kExitOutput, name, status); }
void clsf_exit_post(const FSPEC* name, int* status) { run_program_exit(kExitPost, name, status); }

bool UI_CLSF_open(bool allow_new) {
  FSPEC name{};
  m157(&name);
  const int outcome = clsf_open_file(&name, allow_new);
  if (outcome == OPEN_LOADED) m158(&name);
  return outcome != OPEN_CANCELLED;
}

bool UI_CLSF_open_existing(FSPEC* spec) {
  if (!spec) return false;
  m157(spec);
  int response = -1;
  clsf_exit_open(spec, &response);
  const bool chosen = response == EXIT_NAME_GIVEN || clsf_open_filebox(false, spec, response);
  after_open();
  return chosen;
}

bool UI_CLSF_specify_export() {
  FSPEC name{};
  m157(&name);
  NameGuard guard;
  while (true) {
    const int outcome = ui_clsf_ask_name(&name);
    if (outcome == NAME_CANCELLED) return false;
    if (outcome == NAME_EXISTS && !confirm_replace()) continue;
    if (ui_clsf_create_export()) {
      guard.keep();
      return true;
    }
  }
}

bool UI_CLSF_specify_existing() {
  FSPEC name{};
  m157(&name);
  NameGuard guard;
  while (true) {
    const int outcome = ui_clsf_ask_name(&name);
    if (outcome == NAME_CANCELLED) return false;
    if (outcome == NAME_NEW) {
      mtErrorDialog("Specify CLSF", {"The CLSF you have specified does not exist.", "Enter a different name."});
      continue;
    }
    if (ui_clsf_load_existing(&name)) {
      guard.keep();
      return true;
    }
  }
}

void UI_CLSF_save() { save_current_clsf(); }

void UI_CLSF_query_save() {
  if (*CLSF_get_name() != '\0') {
    if (confirm("Save CLSF", {"There is an active CLSF.", "Do you want to save the CLSF?"})) UI_CLSF_save();
    return;
  }
  FSPEC name{};
  m157(&name);
  NameGuard guard;
  while (true) {
    const int outcome = ui_clsf_ask_name(&name);
    if (outcome == NAME_CANCELLED) return;
    if (outcome == NAME_EXISTS && !confirm_replace()) continue;
    // A save that failed gives the CLSF its old name back.
    if (save_current_clsf()) guard.keep();
    return;
  }
}

void ui_clsf_save_as() {
  {
    FSPEC name{};
    m157(&name);
    // The new name takes effect only with a save that worked: after a
    // failure the CLSF keeps its old name, so that a later save cannot aim
    // at the name that was refused.
    NameGuard guard;
    if (ui_clsf_ask_new_name(&name) != NAME_NEW) return;
    const int status = CLSF_save();
    if (status < 0) {
      // Save As reports a missing write access by its code as well.
      report_failed_save(status);
    } else {
      mtStatusAreaImmediate("CLSF saved");
      guard.keep();
    }
  }
  UI_update_graphics_window_title();
}
