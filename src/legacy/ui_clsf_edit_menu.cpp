/*
 * Runs the start dialog and the command menu of the CLSF text editor over the work file in unit 1.
 * The start dialog deals with a file already in the work area, gets one retrieved or created, and
 * then hands over to the user's own editor or to the command menu. The menu saves the work file
 * before it is drawn, asks the line values of the chosen command, finds their records and passes
 * the whole state of the run on by address. The editor choice and the last file name sit in a slot
 * of the host context, so they outlast a run.
 */
#include "legacy/ui_clsf_edit_menu.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "host/cam/clsf.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/last_error.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/files.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/lists.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/process.hpp"
#include "legacy/ui_clsf_edit.hpp"
#include "legacy/ui_clsf_header.hpp"
#include "legacy/ui_clsf_insert.hpp"
#include "legacy/ui_legacy_help.hpp"
#include "legacy/ui_legacy_text.hpp"
#include "platform/counted_text.hpp"
#include "platform/env.hpp"

namespace {

// The legacy calls take the unit by address, so it has to be a named object and not a literal.
constexpr int kEditMenuUnit = 1;
constexpr int kEditMenuSlotWidth = 37;
constexpr int kEditMenuCommands = 13;
// Menu entries answer from 5 up, so entry n answers n + 4; the thirteenth label gives 13 + 4 = 17.
constexpr int kAppendCommandsAnswer = 17;
// Set when a run starts and cleared by ed505 as soon as a command has passed its value checks, so
// a refused command leaves it in place for the next menu.
constexpr int kFirstLineFlag = 0x8000;
// The order of the labels fixes the command numbers, so it must stay in step with
// kEditMenuValueCounts below and with the CLSF_EDIT_ command codes.
constexpr const char* kEditMenuLabels =
    "LIST ALL*LIST*INSERT*FIND TEXT*DELETE*REPLACE LINES*REPLACE TEXT*EDIT TEXT LINE*MOVE*COPY*READ TEXT*"
    "WRITE TEXT*APPEND COMMANDS*";
// How many line values each command asks (index: command 1-13); negative
// asks one and finds the record at or before it.
constexpr int kEditMenuValueCounts[kEditMenuCommands + 1] = {0, 0, 3, -1, 2, 2, 2, 2, 2, 3, 3, 0, 2, 0};

// The editor choice and the last file name typed, kept between calls.
struct ClsfEditMenuMemory {
  int editor_choice = 2;  // 1 the user's own editor, 2 the internal one
  std::string last_name;
};
ClsfEditMenuMemory& clsf_edit_menu_state() { return host::context().slot<ClsfEditMenuMemory>(); }

// The state of one run of the command menu.
struct ClsfEditRun {
  // The first cell holds a line number, the second the step between line numbers.
  double position[2] = {10.0, 10.0};
  // LIST ALL copies this back into position; the file commands receive it too.
  double pair[2] = {10.0, 10.0};
  // The line offered as default by the next command; clsf_edit_menu_values pulls it into the range
  // of the file before using it.
  double current_line = 10.0;
  // START, END and TO of the command; for LIST the third cell is a page.
  double values[3] = {10.0, 0.0, 0.0};
  double saved_line = 0.0;
  // The record found for each entry of values, under the same index.
  ED_handle found[3] = {};
  int menu_flags = 0;
  int command = 0;
};

// Turns a line value into an int for a prompt that takes whole numbers. NaN and the infinities
// give 0, and the clamp comes before the cast because casting a double outside the int range is
// undefined: 12.7 gives 12, and 1e12 gives 2147483647.
int clsf_edit_menu_truncate(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::trunc(
      std::clamp(value, double{std::numeric_limits<int>::min()}, double{std::numeric_limits<int>::max()})));
}

// The first and last line numbers of the work file.
void clsf_edit_menu_line_range(const ED_descriptor& descriptor, double* first, double* last) {
  ED_handle first_record{}, last_record{}, next{}, previous{};
  int status = 0;
  double number = 0.0;
  // ed15 gives a record's neighbours and its line number, so each end takes two calls: head leads
  // to the first record, whose number is then read, and tail leads back to the last one. The
  // statuses are not looked at, so the caller must first know that the file has lines.
  ed15(&kEditMenuUnit, &descriptor.head, &first_record, &previous, &number, &status);
  ed15(&kEditMenuUnit, &first_record, &next, &previous, first, &status);
  ed15(&kEditMenuUnit, &descriptor.tail, &next, &last_record, &number, &status);
  ed15(&kEditMenuUnit, &last_record, &next, &previous, last, &status);
}

// Whether the work file holds a record after its first one.
bool clsf_edit_menu_has_lines(ED_descriptor* descriptor, double position[2]) {
  ed06(&kEditMenuUnit, descriptor, position);
  ED_handle record{}, next{}, previous{};
  double number = 0.0;
  int status = 0;
  // Follows the next handle of the record the descriptor stands on after ed06, then tries to read
  // it. Each call overwrites status, so the last ed15 alone decides the answer.
  ed08(&kEditMenuUnit, descriptor, &record, &number, &status);
  ed15(&kEditMenuUnit, &record, &next, &previous, &number, &status);
  ed15(&kEditMenuUnit, &next, &record, &previous, &number, &status);
  return status != ED_NONE;
}

// The menu's title: the work file's name without its directory.
C_MSG_PTR clsf_edit_menu_title(const ED_descriptor& descriptor) {
  const int width = ED_NAME_CHARS;
  C_MSG_PTR name{};
  xltc(descriptor.name, &width, &name);
  std::string text = legacy_menu::text_of(&name);
  FSPEC spec{};
  FSPEC_set(&spec, text);
  FSPEC directory{}, file{};
  const int no_type = 0;
  int status = 0;
  fm1861(&spec, &no_type, &directory, &file, &status);
  // If the name cannot be split, text still holds the full name and that becomes the title.
  if (status == FM_OK) platform::legacy_fspec_text(&file, &text);
  return legacy_menu::counted(text);
}

// Saves the work file; false after "FILE FULL".
bool clsf_edit_menu_save(const ED_descriptor& descriptor) {
  int status = 0;
  ed03(&kEditMenuUnit, &descriptor, &status);
  // A full file is the one status that stops the caller; the others count as success.
  if (status != ED_FILE_FULL) return true;
  legacy_menu::show("FILE FULL");
  return false;
}

// Goes to the end of the work file and saves it; false after "FILE FULL".
bool clsf_edit_menu_finish(ED_descriptor* descriptor, double position[2]) {
  ed07(&kEditMenuUnit, descriptor, position);
  return clsf_edit_menu_save(*descriptor);
}

// APPEND COMMANDS: the command insertion menu at the end of the work file;
// on a CL source file what it inserts is wrapped in an orphan tool path.
void clsf_edit_menu_append(int kind) {
  const bool clsf = kind == ED_KIND_CLSF;
  double position[2] = {0.0, 10.0};
  // Opens a descriptor on the work file, takes the number of the last line into position[0] and
  // places the descriptor at the tail. It runs once before and once after the insertion menu,
  // because the inserted records change which line is the last.
  const auto at_tail = [&](ED_descriptor* local) {
    int opened = 0, status = 0;
    ed02(&kEditMenuUnit, local, &opened);
    ED_handle next{}, last{}, previous{};
    double number = 0.0;
    ed15(&kEditMenuUnit, &local->tail, &next, &last, &number, &status);
    ed15(&kEditMenuUnit, &last, &next, &previous, &position[0], &status);
    ed09(&kEditMenuUnit, local, &local->tail, position, &status);
  };
  // The header is written and saved before the menu runs: clsf_insert_commands gets no descriptor
  // from here, so it has to find the opened path in the work file itself.
  if (clsf) {
    ED_descriptor local{};
    at_tail(&local);
    const double number = 0.0;
    const int mode = 0;
    int status = 0;
    CLSF_add_orphan_header(&kEditMenuUnit, &local, position, &number, &mode, &status);
    ed03(&kEditMenuUnit, &local, &status);
  }
  int menu_status = 0;
  // menu_status is not tested, so the path opened above is closed below even if the user backed
  // out of the menu.
  clsf_insert_commands(&menu_status, &position[1]);
  if (clsf) {
    ED_descriptor local{};
    at_tail(&local);
    clsf_add_header_or_eop(&kEditMenuUnit, &local, position);
    int status = 0;
    ed03(&kEditMenuUnit, &local, &status);
  }
}

// INSERT into a CL source file after a tool-path boundary (or at the end):
// a new orphan tool path is opened after START's record and closed at once,
// and START's record becomes its header, so that what is inserted next
// goes inside it.
void clsf_edit_menu_wrap_insertion(ED_descriptor* descriptor, ClsfEditRun& run) {
  int status = 0;
  ed09(&kEditMenuUnit, descriptor, &run.found[0], run.position, &status);
  std::string text(ED_TEXT_CHARS, '\0');
  const int size = ED_TEXT_CHARS;
  int length = 0, read = 0;
  double number = 0.0;
  // Reading uses a copy of the position, and ed09 is repeated after it, so that the header is
  // added at START's record and not where ed18 left the descriptor.
  double probe[2] = {run.position[0], run.position[1]};
  ed18(&kEditMenuUnit, descriptor, probe, text.data(), &size, &length, &number, &read);
  ed09(&kEditMenuUnit, descriptor, &run.found[0], run.position, &status);
  // When nothing could be read, as at the end of the file, the boundary test is skipped and the
  // insertion is wrapped.
  if (read == ED_READ) {
    int command_class = 0;
    ed220(text.data(), &length, &command_class);
    const bool boundary = command_class == ED_COMMAND_PATH_START || command_class == ED_COMMAND_SUBPATH ||
                          command_class == ED_COMMAND_MACRO || command_class == ED_COMMAND_BLOCK_EDGE;
    // A record of another class lies inside a tool path already, so the new lines can go there
    // without a path of their own.
    if (!boundary) return;
  }
  ClsfInsertionFlag flag;
  const double automatic = 0.0;
  const int mode = 0;
  CLSF_add_orphan_header(&kEditMenuUnit, descriptor, run.position, &automatic, &mode, &status);
  if (status == ED_OK) {
    // The header's handle has to be noted before the closing record is added, since that moves the
    // descriptor on.
    const ED_handle header = descriptor->current;
    clsf_add_header_or_eop(&kEditMenuUnit, descriptor, run.position);
    run.found[0] = header;
    ED_handle next{}, previous{};
    // START becomes the header's line number, and the descriptor goes back to the header, so the
    // next insertion lands between the header and the closing record.
    ed15(&kEditMenuUnit, &header, &next, &previous, &run.values[0], &status);
    ed09(&kEditMenuUnit, descriptor, &header, run.position, &status);
  }
}

// Asks the line values of a command and finds their records (the checks of
// the command menu); false when the command is not to run.
bool clsf_edit_menu_values(ED_descriptor* descriptor, const C_LIST& list, ClsfEditRun& run) {
  // A reference, because INSERT into an empty file is changed to CLSF_EDIT_INSERT_EMPTY for the
  // caller to run.
  int& command = run.command;
  if (!clsf_edit_menu_has_lines(descriptor, run.position)) {
    if (command == CLSF_EDIT_INSERT) {
      command = CLSF_EDIT_INSERT_EMPTY;
      run.values[0] = 0.0;
      return true;
    }
    legacy_menu::show_two_lines("NO TOOL PATHS IN CLSF");
    return false;
  }
  // LIST ALL asks nothing; it takes over the START value left by the command before it.
  if (command == CLSF_EDIT_LIST_ALL) {
    run.position[0] = run.pair[0];
    run.position[1] = run.pair[1];
    run.current_line = run.saved_line = run.values[0];
    return true;
  }
  const std::vector<std::string> labels = platform::list_entries(&list);
  const std::string label = static_cast<std::size_t>(command) <= labels.size() ? labels[command - 1] : "";
  const C_MSG_PTR title = legacy_menu::counted(label);
  double first = 0.0, last = 0.0;
  clsf_edit_menu_line_range(*descriptor, &first, &last);
  // NaN needs its own test, as it compares false with both limits. A current line of 120 in a file
  // that now ends at 80 becomes 80.
  if (run.current_line <= 0.0 || std::isnan(run.current_line)) run.current_line = first;
  if (run.current_line > last) run.current_line = last;
  std::fill(run.values, run.values + 3, run.current_line);
  const int count = kEditMenuValueCounts[command];
  int answer = 0;
  if (command == CLSF_EDIT_LIST) {
    run.saved_line = run.current_line;
    const int back = -1, ahead = 1;
    double edge = 0.0;
    ed19(&kEditMenuUnit, &run.current_line, &back, &edge);
    // An edge of 0.0 means that no line was found in that direction, so the default range runs to
    // the first or the last line of the file.
    run.values[0] = edge == 0.0 ? first : edge;
    ed19(&kEditMenuUnit, &run.current_line, &ahead, &edge);
    run.values[1] = edge == 0.0 ? last : edge;
    run.values[2] = 0.0;
    C_LIST prompts = platform::list_of("START*END*PAGE*");
    int numbers[3] = {clsf_edit_menu_truncate(run.values[0]), clsf_edit_menu_truncate(run.values[1]), 0};
    const int flags = 1;
    gt116(&title, &prompts, &flags, &answer, numbers);
    for (int i = 0; i < 3; ++i) run.values[i] = numbers[i];
    // LIST does not move the current line, whatever START was typed.
    run.current_line = run.saved_line;
  } else {
    if (command == CLSF_EDIT_WRITE_TEXT) {
      run.values[0] = first;
      run.values[1] = last;
    }
    if (command == CLSF_EDIT_EDIT_LINE) run.values[1] = last;
    if (command == CLSF_EDIT_FIND_TEXT) {
      run.values[0] = first;
      run.values[1] = last;
    }
    if (command == CLSF_EDIT_DELETE) run.values[1] = 0.0;
    // FIND TEXT and EDIT TEXT LINE skip this prompt and go on with the defaults set above, as if
    // OK had been answered.
    if (command != CLSF_EDIT_FIND_TEXT && command != CLSF_EDIT_EDIT_LINE) {
      C_LIST prompts = platform::list_of("START*END*TO*");
      // Cuts the three prompts down to what the command needs: INSERT has -1 and shows START, MOVE
      // has 3 and shows TO as well.
      prompts.count = std::abs(count);
      const int flags = 1;
      gt117(&title, &prompts, &flags, &answer, run.values);
      run.current_line = run.values[0];
    } else {
      answer = legacy_menu::kOk;
    }
  }
  if (answer == legacy_menu::kBack || answer == legacy_menu::kCancel || answer == legacy_menu::kAlternate)
    return false;
  // A page number replaces the line range, so no records are looked up and found keeps its old
  // contents.
  if (command == CLSF_EDIT_LIST && run.values[2] > 0.0) return true;
  if (run.values[1] < run.values[0]) run.values[1] = run.values[0];
  if (command == CLSF_EDIT_MOVE || command == CLSF_EDIT_COPY) {
    const double start = run.values[0], end = run.values[1], to = run.values[2];
    // The target may not lie inside the block: with START 20 and END 50, a TO from 20 up to but
    // not including 50 is refused, while 50 is accepted. A negative TO is refused too.
    if (to < 0.0 || (to >= start && to < end)) {
      legacy_menu::show_two_lines("INVALID LINE NUMBER");
      return false;
    }
  }
  if (command == CLSF_EDIT_INSERT) {
    if (run.values[0] < first) run.values[0] = 0.0;
    const int at_or_before = -1;
    int status = 0;
    ed31(&kEditMenuUnit, &run.values[0], &at_or_before, &run.found[0], &run.values[0], &status);
    return true;
  }
  // Each value's record and exact line number. A value beyond the last line
  // takes the last record, but a START beyond it selects nothing.
  // LIST's third value is a page, not a line.
  const int lines = command == CLSF_EDIT_LIST ? 2 : std::abs(count);
  for (int i = 0; i < lines; ++i) {
    int status = 0;
    ed31(&kEditMenuUnit, &run.values[i], &run.found[i], &run.values[i], &status);
    if (status == ED_OK) continue;
    if (i == 0) {
      legacy_menu::show_two_lines("NO LINE SELECTED");
      return false;
    }
    const int at_or_before = -1;
    ed31(&kEditMenuUnit, &run.values[i], &at_or_before, &run.found[i], &run.values[i], &status);
  }
  if (command == CLSF_EDIT_FIND_TEXT || command == CLSF_EDIT_EDIT_LINE) {
    // These keep the clamped line as START; FIND TEXT searches first..last.
    if (command == CLSF_EDIT_EDIT_LINE) run.values[0] = run.current_line;
  } else if (command != CLSF_EDIT_LIST) {
    run.current_line = run.values[0];
  }
  // The lookup has replaced the typed values by real line numbers, so their order is tested again.
  if (std::abs(count) >= 2 && run.values[1] < run.values[0]) {
    legacy_menu::show_two_lines("NO LINE SELECTED");
    return false;
  }
  return true;
}

// Answers 1-4 of the command menu; true when the editor is to leave.
bool clsf_edit_menu_leave(ED_descriptor* descriptor, int kind, ClsfEditRun& run, int answer) {
  if (kind == ED_KIND_TEXT) {
    // A text file is filed or terminated on the way out.
    int code = CLSF_EDIT_FILE_OR_TERMINATE;
    // The command writes its outcome back into code. Unless that is CLSF_EDIT_TERMINATED, the
    // caller shows the menu again.
    clsf_edit_file_command(descriptor, run.position, &code, run.pair, &kind, run.found, run.values,
                           &run.current_line);
    return code == CLSF_EDIT_TERMINATED;
  }
  // A full file also leaves the editor, after its message and without the escape below.
  if (!clsf_edit_menu_finish(descriptor, run.position)) return true;
  if (kind == ED_KIND_TEXT2) {
    // The answer is stored before the escape is raised, so that it is in place for whoever handles
    // the escape.
    acom().editor_exit = answer;
    ERROR_escape("ed505", __LINE__, CLSF_EDIT_ESCAPE);
  }
  return true;
}

}  // namespace

// Shows the menu and runs commands until one of the leaving answers, a terminated file or a full
// file ends it. The outer loop works out the title, which is needed again after a file command;
// the inner loop draws the menu and runs one command per round. The kind is read once, at the
// start, and files of kind 2 or below are refused.
void ed505(ED_descriptor* work, int* scratch) {
  UI_LEGACY_help_context help("UI_CAM_CLEDIT");
  C_LIST list{};
  list.count = kEditMenuCommands;
  int kind = 0;
  ed02(&kEditMenuUnit, work, &kind);
  if (kind <= 2) {
    legacy_menu::show_two_lines("BAD FILE - ED505");
    return;
  }
  ClsfEditRun run;
  run.menu_flags = kind == ED_KIND_TEXT2 ? kFirstLineFlag | 1 : kFirstLineFlag;
  for (;;) {
    const C_MSG_PTR title = clsf_edit_menu_title(*work);
    bool retitle = false;
    while (!retitle) {
      // Saving before each menu means that the edits of the last command are in the work file
      // before the user can leave or append.
      if (!clsf_edit_menu_save(*work)) return;
      const C_MSG_PTR labels = legacy_menu::counted(kEditMenuLabels);
      list = C_LIST{};
      for (int item = 1; item <= kEditMenuCommands; ++item) {
        const int width = kEditMenuSlotWidth;
        m052(&list, &item, &width, &labels, &item);
      }
      const int default_entry = kind == ED_KIND_TEXT2 ? -1 : 0;
      int answer = 0;
      gt101(&title, &list, &default_entry, &run.menu_flags, &answer);
      while (answer == kAppendCommandsAnswer) {
        clsf_edit_menu_append(kind);
        gt101(&title, &list, &default_entry, &run.menu_flags, &answer);
      }
      // APPEND COMMANDS works through descriptors of its own, so the caller's descriptor is opened
      // again before it is used.
      int reopened = 0;
      ed02(&kEditMenuUnit, work, &reopened);
      if (answer >= legacy_menu::kBack && answer <= legacy_menu::kAlternate) {
        if (clsf_edit_menu_leave(work, kind, run, answer)) return;
        continue;
      }
      // Answers 1 to 4 were dealt with above, so answer 7 is item 3, INSERT.
      const int item = answer - 4;
      if (item < 1 || item > kEditMenuCommands) continue;
      run.command = item;
      const bool file_command = item == CLSF_EDIT_READ_TEXT || item == CLSF_EDIT_WRITE_TEXT;
      // READ TEXT asks for no line here; it starts from the START value of the command before it.
      if (item == CLSF_EDIT_READ_TEXT) {
        run.current_line = run.values[0];
      } else if (!clsf_edit_menu_values(work, list, run)) {
        continue;
      }
      run.menu_flags &= ~kFirstLineFlag;
      if (!file_command) {
        // Tests run.command and not item: in an empty file the command has become
        // CLSF_EDIT_INSERT_EMPTY, which has no START record to wrap after.
        if (run.command == CLSF_EDIT_INSERT && kind == ED_KIND_CLSF) clsf_edit_menu_wrap_insertion(work, run);
        clsf_edit_run_command(scratch, work, run.position, &run.command, &kind, run.found, run.values,
                              &run.current_line, &run.saved_line, &run.menu_flags);
        continue;
      }
      // A copy, because the file command overwrites it with its outcome.
      int code = item;
      clsf_edit_file_command(work, run.position, &code, run.pair, &kind, run.found, run.values, &run.current_line);
      if (code == CLSF_EDIT_TERMINATED) {
        clsf_edit_menu_finish(work, run.position);
        return;
      }
      retitle = true;
    }
  }
}

namespace {

// The words of $VISUAL (else $EDITOR), split at blanks; empty when neither
// is set or holds only blanks.
std::vector<std::string> clsf_edit_editor_words() {
  std::optional<std::string> value = platform::env_get("VISUAL");
  // A VISUAL that is set but blank counts as unset, and EDITOR is tried instead.
  if (!value || value->find_first_not_of(" \t") == std::string::npos) value = platform::env_get("EDITOR");
  std::vector<std::string> words;
  if (!value) return words;
  std::istringstream in(*value);
  // Splits at white space and nothing else: "vi -R" gives the program vi and the argument -R.
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The program of a command word: a name with '/' as it stands, else found
// on $PATH; empty when there is none to run.
std::string clsf_edit_editor_program(const std::string& word) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Accepts a regular file with the owner's execute bit. The error_code overloads make a missing
  // file a plain false and not an exception.
  const auto runnable = [&](const fs::path& p) {
    return fs::is_regular_file(p, ec) && (fs::status(p, ec).permissions() & fs::perms::owner_exec) != fs::perms::none;
  };
  if (word.find('/') != std::string::npos) {
    const fs::path p = fs::absolute(word, ec);
    return !ec && runnable(p) ? p.string() : std::string();
  }
  const std::string path = platform::env_get("PATH").value_or("/usr/bin:/bin");
  std::istringstream dirs(path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // An empty entry is skipped and does not stand for the working directory.
    if (dir.empty()) continue;
    const fs::path candidate = fs::path(dir) / word;
    if (runnable(candidate)) return candidate.string();
  }
  return {};
}

// The file name kept for the RETRIEVE and CREATE prompts.
void clsf_edit_remember(const C_MSG_PTR& typed) { clsf_edit_menu_state().last_name = legacy_menu::text_of(&typed); }

// RETRIEVE FILE and CREATE NEW FILE: a file name, then the work area; true
// when the file is in the work area.
bool clsf_edit_retrieve(int kind) {
  const C_MSG_PTR title = legacy_menu::counted("RETRIEVE*ENTER FILESPEC");
  const int field = CLSF_EDIT_NAME_FIELD;
  for (;;) {
    C_MSG_PTR typed = legacy_menu::counted(clsf_edit_menu_state().last_name);
    int value = 1, answer = 0;
    const int flags = 0;
    gt109(&title, &field, &value, &flags, &answer, &typed);
    if (answer == legacy_menu::kBack || answer == legacy_menu::kCancel) return false;
    if (typed.length <= 0) continue;
    // Kept before the load is tried, so a failed name is offered again for correction;
    // clsf_edit_start also takes the file for the user's own editor from here.
    clsf_edit_remember(typed);
    FSPEC spec{};
    FSPEC_set(&spec, legacy_menu::text_of(&typed));
    int status = 0;
    ed2000(&kEditMenuUnit, &spec, &kind, &status);
    // Negative statuses are failures: they are reported and the name is asked again.
    if (status >= 0) return true;
    legacy_menu::report(host::work_area_load_message(), status);
  }
}

bool clsf_edit_create(int kind) {
  const C_MSG_PTR title = legacy_menu::counted("CREATE*ENTER FILESPEC");
  const int field = CLSF_EDIT_NAME_FIELD;
  for (;;) {
    C_MSG_PTR typed{};
    int answer = 0;
    gt103(&title, &field, &answer, &typed);
    // Unlike RETRIEVE, an empty name ends the prompt here and does not repeat it.
    if (answer != legacy_menu::kEntered || typed.length <= 0) return false;
    clsf_edit_remember(typed);
    FSPEC spec{};
    FSPEC_set(&spec, legacy_menu::text_of(&typed));
    int status = 0;
    ed2020(&spec, &kind, &status);
    if (status >= 0) return true;
    legacy_menu::report("", status);
  }
}

// LIST: the files of the working directory in the listing.
void clsf_edit_list_files() {
  int bits[16] = {};
  bits[0] = 1 << 4;
  l9300(bits);
}

}  // namespace

std::vector<std::string> clsf_edit_editor_command(const std::string& path, std::string* missing) {
  missing->clear();
  std::vector<std::string> argv = clsf_edit_editor_words();
  if (argv.empty()) return argv;
  const std::string program = clsf_edit_editor_program(argv[0]);
  if (program.empty()) {
    *missing = argv[0];
    return {};
  }
  argv[0] = program;
  // The file goes in as one argument of its own, so blanks in its name do no harm.
  argv.push_back(path);
  return argv;
}

void ed503(const FSPEC* spec, const int* kind, const int* created, int* status) {
  *status = FM_NOT_DONE;
  std::string path;
  if (!platform::legacy_fspec_text(spec, &path)) return;
  std::string missing;
  const std::vector<std::string> argv = clsf_edit_editor_command(path, &missing);
  if (argv.empty()) {
    legacy_menu::show_two_lines(missing.empty() ? "NO EDITOR SET*SET VISUAL OR EDITOR" : "EDITOR NOT FOUND*" + missing);
    return;
  }
  std::vector<std::string> environment;
  // Names the variables handed to the editor process; one that is not set is left out and not
  // passed as empty.
  for (const char* name : {"PATH", "HOME", "TERM", "LANG", "USER", "DISPLAY"}) {
    if (const auto value = platform::env_get(name)) environment.push_back(std::string(name) + "=" + *value);
  }
  int exit_status = 0;
  try {
    host::ChildProcess editor(argv, environment);
    exit_status = editor.wait();
  } catch (const host::Error& error) {
    legacy_menu::report(error.message(), FM_NOT_DONE);
    return;
  }
  // After a failing exit the file is not loaded, and status keeps the FM_NOT_DONE set at the top.
  if (exit_status != 0) {
    ERROR_note_status_reason(FM_NOT_DONE, "The editor \"" + argv[0] + "\" ended with the status " +
                                              std::to_string(exit_status) + "; the file was not read back.");
    return;
  }
  // A new file the user did not write leaves nothing to read back.
  const int no_type = 0;
  int exists = 0;
  fm1500(spec, &no_type, &exists);
  // This applies to a file made by CREATE NEW FILE; a retrieved file that has gone missing runs on
  // into ed2000, whose status reports it.
  if (exists == FM_MISSING && created && *created == 1) {
    *status = ED_OK;
    return;
  }
  ed2000(&kEditMenuUnit, spec, kind, status);
}

// Settles a file left in the work area, then gets the file to edit and starts the chosen editor.
// With a direct entry word of 4 all questions are skipped and ed505 runs at once. Each ordinary
// return goes through the leave lambda, which resets the shared exit and calling-command words; a
// new return path must do the same.
void clsf_edit_start(ED_descriptor* work, int* scratch) {
  acom_s& words = acom();
  words.edit_kind_copy = words.edit_kind;
  const bool direct = words.direct_entry == 4;
  const auto leave = [&] {
    acom().editor_exit = 5;
    acom().calling_command = 0;
    if (!direct) s002();
  };
  if (direct) {
    ed505(work, scratch);
    leave();
    return;
  }
  int found = 0;
  ed2040(&found);
  if (found == 1) {
    const C_MSG_PTR title = legacy_menu::counted("CLSF IN WORK AREA");
    const C_LIST choices = platform::list_of("SAVE WORK FILE*DO NOT SAVE FILE*");
    // A failed save comes back to this question, so the user can try again or give the file up.
    for (;;) {
      const int default_entry = 0, flags = 1;
      int answer = 0;
      gt101(&title, &choices, &default_entry, &flags, &answer);
      if (answer <= legacy_menu::kAlternate) {
        leave();
        return;
      }
      if (answer != legacy_menu::kFirstEntry) break;  // DO NOT SAVE FILE
      FSPEC spec{};
      const int type = 49, mode = 17;
      pp50(&spec);
      int status = 0;
      ed2010(&kEditMenuUnit, &spec, &type, &mode, &status);
      if (status >= 0) break;
      legacy_menu::report("", status);
    }
  }
  const int kind = words.edit_kind;
  // With an exit word of 1 or a CL source file, the choice menu below is skipped and the work area
  // is edited as it stands.
  bool created = false, chosen = words.editor_exit == 1 || kind == ED_KIND_CLSF;
  if (words.editor_exit == 2) {
    leave();
    return;
  }
  ClsfEditMenuMemory& memory = clsf_edit_menu_state();
  while (!chosen) {
    const C_MSG_PTR title = legacy_menu::counted(memory.editor_choice == 1 ? "EDIT*CHOOSE OPTION*USE OS EDITOR"
                                                                            : "EDIT*CHOOSE OPTION*USE QY EDITOR");
    const C_LIST choices = platform::list_of("RETRIEVE FILE*CREATE NEW FILE*LIST*");
    const int default_entry = 1, flags = 2;
    int answer = 0;
    gt101(&title, &choices, &default_entry, &flags, &answer);
    if (answer >= legacy_menu::kBack && answer <= legacy_menu::kOk) {
      leave();
      return;
    }
    // These answers switch between the two editors. The choice is kept in the context slot, and
    // the loop draws the title again to show it.
    if (answer == legacy_menu::kAlternate || answer > legacy_menu::kFirstEntry + 2) {
      memory.editor_choice = memory.editor_choice == 1 ? 2 : 1;
      continue;
    }
    if (answer == legacy_menu::kFirstEntry) chosen = clsf_edit_retrieve(kind);
    // created tells ed503 that a file still missing after the edit is no error.
    if (answer == legacy_menu::kFirstEntry + 1) chosen = created = clsf_edit_create(kind);
    if (answer == legacy_menu::kFirstEntry + 2) clsf_edit_list_files();
  }
  if (memory.editor_choice == 1) {
    static constexpr int kTypes[] = {49, 55, 4};
    // The table is indexed by kind from ED_KIND_CLSF to ED_KIND_TEXT2; the range test guards that
    // index, and other kinds get type 0.
    const int type = kind >= ED_KIND_CLSF && kind <= ED_KIND_TEXT2 ? kTypes[kind - ED_KIND_CLSF] : 0;
    FSPEC spec{};
    FSPEC_set(&spec, memory.last_name);
    int status = 0;
    fm1820(&spec, &type, &status);
    const int created_mark = created ? 1 : 0;
    if (status == FM_OK) ed503(&spec, &kind, &created_mark, &status);
    legacy_menu::report("", status);
  } else {
    const int editing = 2;
    if (found == 1) gt336(&editing);
    ed505(work, scratch);
  }
  leave();
}

void clsf_edit_command() {
  acom().calling_command = 8;
  ED_descriptor work{};
  // Zeroed and owned here, so the buffer lives until clsf_edit_start has returned.
  std::vector<int> scratch(CLSF_EDIT_SCRATCH_INTS, 0);
  clsf_edit_start(&work, scratch.data());
}
