/*
 * Carries out the commands of a line editor on the CLSF or text file in the ed work area.
 * clsf_edit_run_command serves the line commands and clsf_edit_file_command reading, writing,
 * resequencing and filing. Callers pass the located records as found (START, END, TO) with their
 * line values in values; position holds the current line value and the increment. A line is
 * changed by deleting its record and inserting a new one after its predecessor, so handles to a
 * changed record must be refreshed. Each command also settles which line is current afterwards.
 */
#include "legacy/ui_clsf_edit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "host/legacy/common_blocks.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "legacy/ui_clsf_insert.hpp"
#include "legacy/ui_clsf_list.hpp"
#include "legacy/ui_legacy_help.hpp"
#include "legacy/ui_legacy_text.hpp"
#include "platform/counted_text.hpp"

namespace {

constexpr int kClsfEditUnit = 1;

// Menu and entry answers.
constexpr int kClsfEditBack = 1;
constexpr int kClsfEditCancel = 2;
constexpr int kClsfEditAlternate = 4;
constexpr int kClsfEditTextEntered = 5;

void clsf_edit_message(const char* text) {
  const C_MSG_PTR message = platform::counted(text);
  gt112a(&message);
}

// The open legacy listing, closed on every way out.
class ClsfEditListing {
 public:
  // A status of 2 means that the listing was refused, so callers must test open() before they
  // list. The destructor calls g511 in that case as well.
  ClsfEditListing() { g510(&status_); }
  ~ClsfEditListing() { g511(); }
  bool open() const { return status_ != 2; }
  // A copy would call g511 a second time for one g510.
  ClsfEditListing(const ClsfEditListing&) = delete;
  ClsfEditListing& operator=(const ClsfEditListing&) = delete;

 private:
  int status_ = 0;
};

// A prompt's integer default from a line value, kept within what an int holds.
int clsf_edit_int_default(double value) {
  // The clamp comes before the cast because converting a double outside the range of int is
  // undefined. 12.9 gives 12, -3.7 gives -3, 1e12 gives 2147483647, and infinity or NaN gives 0.
  if (!std::isfinite(value)) return 0;
  constexpr double kMax = std::numeric_limits<int>::max();
  constexpr double kMin = std::numeric_limits<int>::min();
  return static_cast<int>(std::trunc(std::clamp(value, kMin, kMax)));
}

// Replaces a record by one holding `text` with the same line number: the
// record is deleted and the new text inserted after its predecessor, which
// `previous` answers; `at` becomes the new record. A text the work area
// refuses puts the original back and answers false.
bool clsf_edit_replace_record(const int* unit, ED_descriptor* descriptor, double position[2], ED_handle* at,
                              std::string_view original, std::string_view text, double number, ED_handle* previous) {
  ED_handle next{};
  double dummy = 0.0;
  int step = 0;
  // The predecessor is fetched before the deletion, because the deleted record can no longer tell
  // its neighbours and ed28 inserts after the current position.
  ed15(unit, at, &next, previous, &dummy, &step);
  int done = 0;
  ed35(unit, descriptor, at, at, &done);
  ed09(unit, descriptor, previous, position, &done);
  ClsfInsertionFlag flag;
  ClsfInsertion insertion(&kClsfEditUnit, descriptor);
  const int length = static_cast<int>(text.size());
  ed28(unit, descriptor, position, text.data(), &length, &number, &done);
  // The original goes back under the same number and at the same place. The handle is refreshed in
  // this case too, since the record it named has been deleted.
  if (done != ED_OK) {
    const int original_length = static_cast<int>(original.size());
    int restored = 0;
    ed28(unit, descriptor, position, original.data(), &original_length, &number, &restored);
    *at = descriptor->current;
    return false;
  }
  *at = descriptor->current;
  return true;
}

}  // namespace

// Deletes START through END, both included. ed35 is not given the position, so the current line
// becomes the line value that the caller's position already held.
void clsf_edit_delete_lines(ED_descriptor* descriptor, double position[2], const ED_handle found[3],
                            double* current_line) {
  int status = 0;
  ed35(&kClsfEditUnit, descriptor, &found[0], &found[1], &status);
  *current_line = position[0];
}

// Copies START..END record by record after TO; MOVE is the same copy followed by the deletion of
// the source. Deleting last means that a copy which does not fit leaves the source lines in place.
void clsf_edit_move_copy(ED_descriptor* descriptor, double position[2], const int* command, const ED_handle found[3],
                         const double values[3], double* current_line, double* saved_line) {
  int status = 0;
  // When TO cannot be reached nothing has been changed yet, and both line results keep their
  // values.
  ed09(&kClsfEditUnit, descriptor, &found[2], position, &status);
  if (status != ED_OK) return;
  bool failed = false, copied = false;
  ED_handle first_copy{}, last_copy{};
  {
    ClsfInsertionFlag flag;
    ClsfInsertion insertion(&kClsfEditUnit, descriptor);
    if (!insertion.open()) return;
    std::string buffer(ED_TEXT_CHARS, '\0');
    char* text = buffer.data();
    const int size = ED_TEXT_CHARS;
    ED_handle source = found[0];
    // The first copy asks for the line value of TO plus 1, so with TO at 50 it asks for 51.
    double number = values[2] + 1.0;
    for (bool first = true;; first = false) {
      int length = 0;
      double source_number = 0.0;
      ed17(&kClsfEditUnit, &source, text, &size, &length, &source_number, &status);
      if (status != ED_OK) break;
      ed28(&kClsfEditUnit, descriptor, position, text, &length, &number, &status);
      if (status != ED_OK) {
        failed = true;
        break;
      }
      // The first and last copies bound the range that has to be taken out again if a later
      // insertion is refused.
      if (first) first_copy = descriptor->current;
      last_copy = descriptor->current;
      copied = true;
      // The copies go after TO, outside START..END: the source range is
      // walked by its records, up to END's.
      if (source == found[1]) break;
      // Reads the next source record by handle, without moving the insertion position that ed28
      // works from.
      ED_handle next{}, previous{};
      double next_number = 0.0;
      ed15(&kClsfEditUnit, &source, &next, &previous, &next_number, &status);
      if (status != ED_OK) break;
      source = next;
      // Taken from the position after the insertion, not from the number asked for: with the
      // position at 51 the next copy asks for 52.
      number = position[0] + 1.0;
    }
    // Undoes a partial copy and goes back to TO. If the very first insertion was refused there is
    // nothing to delete and the position has not left TO.
    if (failed && copied) {
      ed35(&kClsfEditUnit, descriptor, &first_copy, &last_copy, &status);
      ed09(&kClsfEditUnit, descriptor, &found[2], position, &status);
    }
  }
  if (failed) {
    clsf_edit_message("FILE FULL");
    *current_line = position[0];
    return;
  }
  // The line of the last copy is noted before the source is deleted and becomes both the current
  // and the saved line. COPY leaves the saved line alone.
  if (*command == CLSF_EDIT_MOVE) {
    *saved_line = position[0];
    ed35(&kClsfEditUnit, descriptor, &found[0], &found[1], &status);
    *current_line = *saved_line;
    return;
  }
  *current_line = position[0];
}

// Replaces a text in the lines from the given record through END and lists each changed line. The
// status stays 1 when a line was changed, and also when the listing could not be opened; it is 2
// when nothing was changed or the texts or the first record could not be read.
void ed47(const int* unit, ED_descriptor* descriptor, double position[2], const ED_handle* record, const double* end,
          const C_MSG_PTR* old_text, const C_MSG_PTR* new_text, const int* kind, int* status) {
  *status = 1;
  ClsfEditListing listing;
  if (!listing.open()) return;
  // Shared by the failures before the walk and by a walk without a change; the message is left out
  // when the session is marked non-interactive.
  const auto not_found = [&] {
    *status = 2;
    if (acom().non_interactive != 1) clsf_edit_message("TEXT NOT FOUND");
  };
  std::string from, to;
  if (!platform::read_counted(old_text, from) || !platform::read_counted(new_text, to)) {
    not_found();
    return;
  }
  const int from_length = static_cast<int>(from.size()), to_length = static_cast<int>(to.size());
  std::string buffer(ED_TEXT_CHARS, '\0');
  char* text = buffer.data();
  const int size = ED_TEXT_CHARS;
  int length = 0, read = 0;
  double number = 0.0;
  ED_handle at = *record;
  ed17(unit, &at, text, &size, &length, &number, &read);
  if (read != ED_OK) {
    not_found();
    return;
  }
  bool changed = false;
  for (;;) {
    int count = 0, replaced = 0;
    // ed48 edits the buffer and its length in place, so the old text is copied first;
    // clsf_edit_replace_record needs it to restore a refused line.
    const std::string original(text, static_cast<std::size_t>(length));
    ed48(text, &length, &size, from.data(), &from_length, to.data(), &to_length, &count, &replaced);
    // The new text would make the line longer than the buffer allows. The record is untouched and
    // the walk goes on with the next line.
    if (replaced == ED_BAD_TEXT) {
      const std::string message =
          "LINE " + std::to_string(clsf_edit_int_default(number)) + " TOO LONG*NOT CHANGED";
      clsf_edit_message(message.c_str());
    } else if (count > 0) {
      ED_handle previous{};
      // A refused insertion ends the walk, while lines changed before it stay changed.
      if (!clsf_edit_replace_record(unit, descriptor, position, &at, original, std::string_view(text, static_cast<std::size_t>(length)), number,
                                    &previous)) {
        const std::string message = "LINE " + std::to_string(clsf_edit_int_default(number)) + " NOT CHANGED";
        clsf_edit_message(message.c_str());
        break;
      }
      int done = 0;
      changed = true;
      at = descriptor->current;
      // ed40 lists from the record after the position, so the position steps back to the
      // predecessor, the one changed line is listed up to its own number, and ed09 below returns
      // to the new record.
      ed09(unit, descriptor, &previous, position, &done);
      const int page = 0;
      int indentation = 0;
      ed40(unit, kind, descriptor, position, &number, &page, &indentation);
      ed09(unit, descriptor, &at, position, &done);
    }
    // Tested after the line was handled, so the line of END itself is included.
    if (number >= *end) break;
    ED_handle next{}, previous{};
    double next_number = 0.0;
    int step = 0;
    // Steps on from the new record when the line was replaced; the old handle would lead nowhere.
    ed15(unit, &at, &next, &previous, &next_number, &step);
    if (step != ED_OK) break;
    at = next;
    ed17(unit, &at, text, &size, &length, &number, &read);
    if (read != ED_OK) break;
  }
  if (!changed) not_found();
}

// Asks for the old and the new text and hands the range to ed47. Back at the second prompt returns
// to the first, while cancel or the alternate action leaves without a change. An empty old text
// also ends the command; an empty new text is not refused here.
void clsf_edit_replace_text(ED_descriptor* descriptor, double position[2], const int* kind, const ED_handle found[3],
                            const double values[3], const int* menu_flags, double* current_line) {
  const C_MSG_PTR old_title = platform::counted("ENTER OLD TEXT");
  const C_MSG_PTR new_title = platform::counted("ENTER NEW TEXT");
  const int field = CLSF_EDIT_TEXT_FIELD;
  int value = 1;
  C_MSG_PTR old_text{}, new_text{};
  for (;;) {
    const int old_flags = *menu_flags + 256;
    int answer = 0;
    gt104(&old_title, &field, &value, &old_flags, &answer, &old_text);
    if (answer != kClsfEditTextEntered || old_text.length <= 0) return;
    int new_flags = *menu_flags;
    gt104(&new_title, &field, &value, &new_flags, &answer, &new_text);
    if (answer == kClsfEditBack) continue;
    if (answer == kClsfEditCancel || answer == kClsfEditAlternate) return;
    break;
  }
  int status = 0;
  ed47(&kClsfEditUnit, descriptor, position, &found[0], &values[1], &old_text, &new_text, kind, &status);
  *current_line = position[0];
}

// Asks for a start and an increment and renumbers the file with ed33. The pair holds the values of
// the last successful run and supplies the next defaults.
void clsf_edit_resequence(ED_descriptor* descriptor, double position[2], double pair[2], double values[3],
                          double* current_line) {
  *current_line = position[0];
  const C_MSG_PTR title = platform::counted("RESEQUENCE");
  C_LIST labels{};
  platform::write_list(&labels, "START*INCREMENT*");
  labels.count = 2;
  int numbers[2] = {clsf_edit_int_default(pair[0]), clsf_edit_int_default(pair[1])};
  for (;;) {
    const int flags = 1;
    int answer = 0;
    gt116(&title, &labels, &flags, &answer, numbers);
    if (answer == kClsfEditBack || answer == kClsfEditCancel || answer == kClsfEditAlternate) return;
    // Both numbers must be at least 1. The prompt comes again with the numbers just typed, as it
    // reads its defaults from the same array.
    if (numbers[0] <= 0 || numbers[1] <= 0) {
      clsf_edit_message("START OR INCREMENT*OUT OF RANGE");
      continue;
    }
    const double start = numbers[0], increment = numbers[1];
    int status = 0;
    ed33(&kClsfEditUnit, descriptor, position, &start, &increment, &status);
    if (status != ED_OK) {
      clsf_edit_message("START OR INCREMENT*OUT OF RANGE");
      continue;
    }
    // Stored only after ed33 succeeded, so leaving the prompt after a refusal keeps the old pair.
    // Putting the increment into the position makes later insertions that use the position's
    // increment follow the new spacing.
    pair[0] = start;
    pair[1] = increment;
    position[1] = increment;
    values[0] = start;
    *current_line = start;
    return;
  }
}

namespace {

// The record of a line value: the first at or above it; a value beyond the
// last line takes the last record. False for a file without records (or a
// value that is not a number).
bool clsf_edit_locate(double number, ED_handle* record, double* exact) {
  int status = 0;
  ed31(&kClsfEditUnit, &number, record, exact, &status);
  if (status == ED_OK) return true;
  // Stopped here because the second search would otherwise be asked to place a value that compares
  // with no line.
  if (std::isnan(number)) return false;
  const int at_or_before = -1;
  ed31(&kClsfEditUnit, &number, &at_or_before, record, exact, &status);
  return status == ED_OK;
}

void clsf_edit_empty_listing_line() {
  const int empty = 0;
  int stop = 0;
  g512("", &empty, &stop);
}

void clsf_edit_list_all(int* scratch, ED_descriptor* descriptor, double position[2], const int* kind) {
  // No line value exceeds infinity, so the listing runs to the end of the file.
  const double end = std::numeric_limits<double>::infinity();
  clsf_list_under_header(CLSF_HEADER_EDITOR, descriptor, scratch, position, kind, &end);
}

void clsf_edit_list(int* scratch, ED_descriptor* descriptor, double position[2], const int* kind,
                    const ED_handle found[3], double values[3]) {
  ClsfEditListing listing;
  if (!listing.open()) return;
  // For LIST the third value is a page number, not the line value of TO as in MOVE and COPY.
  int page = clsf_edit_int_default(values[2]);
  if (page <= 0) {
    // Without a page the listing starts at START: the position goes to the record before it and an
    // empty line comes first. With a page above 0 the position is left as it is and ed40 gets the
    // page.
    page = 0;
    ED_handle next{}, previous{};
    double number = 0.0;
    int status = 0;
    ed15(&kClsfEditUnit, &found[0], &next, &previous, &number, &status);
    ed09(&kClsfEditUnit, descriptor, &previous, position, &status);
    clsf_edit_empty_listing_line();
  }
  ed40(&kClsfEditUnit, kind, descriptor, position, &values[1], &page, scratch);
}

// INSERT after the positioning: typed or menu-chosen commands go after the
// current record, numbered by 1 when `unit_increment` (INSERT and REPLACE
// LINES), else by the position's increment.
void clsf_edit_insert(ED_descriptor* descriptor, double position[2], const int* kind, bool unit_increment) {
  // Kept and put back at the end, since numbering by 1 is meant for this insertion alone.
  const double increment = position[1];
  if (unit_increment) position[1] = 1.0;
  {
    ClsfInsertionFlag flag;
    if (*kind == ED_KIND_CLSF) {
      int status = 0;
      // clsf_insert_commands is not given the descriptor, so the descriptor is handed back before
      // the call and read again after it. ed08 then fetches the current record's line value,
      // without which the position would still name the line before the insertion.
      ed03(&kClsfEditUnit, descriptor, &status);
      int menu_status = 0;
      clsf_insert_commands(&menu_status, &position[1]);
      int reopened = 0;
      ed02(&kClsfEditUnit, descriptor, &reopened);
      ED_handle current{};
      ed08(&kClsfEditUnit, descriptor, &current, &position[0], &status);
    } else {
      clsf_edit_key_in(&kClsfEditUnit, descriptor, position);
    }
  }
  position[1] = increment;
}

void clsf_edit_replace_lines(ED_descriptor* descriptor, double position[2], const int* kind,
                             const ED_handle found[3]) {
  // The new lines go where the old ones were: after the record before START.
  ED_handle next{}, previous{};
  double number = 0.0;
  int status = 0;
  // The predecessor must be found before START is deleted. It lies outside the deleted range, so
  // its handle still serves to place the new lines.
  ed15(&kClsfEditUnit, &found[0], &next, &previous, &number, &status);
  ed09(&kClsfEditUnit, descriptor, &previous, position, &status);
  // The old lines are gone before the insertion begins, so leaving it without entering anything
  // amounts to a deletion.
  ed35(&kClsfEditUnit, descriptor, &found[0], &found[1], &status);
  ed09(&kClsfEditUnit, descriptor, &previous, position, &status);
  clsf_edit_insert(descriptor, position, kind, true);
}

// FIND TEXT: searches START..END for a text, again and again: OK without a
// new text after a match goes on after it, after a miss repeats the search;
// the alternate action asks the range.
void clsf_edit_find_text(int* scratch, ED_descriptor* descriptor, double position[2], const int* kind,
                         double values[3], const int* menu_flags) {
  // What the next OK does depends on this state, and so does the line that is current when the
  // user leaves.
  enum { kNothingSearched = 0, kRangeOrMiss = 1, kMatched = 2 };
  const C_MSG_PTR title = legacy_menu::counted("FIND TEXT*ENTER TEXT*RANGE");
  C_MSG_PTR search{};
  int found_state = kNothingSearched;
  double start = values[0], end = values[1], last_found = 0.0;
  for (;;) {
    const int field = CLSF_EDIT_TEXT_FIELD, flags = 3;
    int value = 1, answer = 0;
    gt109(&title, &field, &value, &flags, &answer, &search);
    // OK before the first search has no text to repeat, and an empty entry has none to look for;
    // both bring the prompt back.
    if ((answer == legacy_menu::kOk && found_state == kNothingSearched) ||
        (answer == legacy_menu::kEntered && search.length <= 0))
      continue;
    if (answer == kClsfEditBack || answer == kClsfEditCancel) {
      // On leaving, the position goes to the last match, or to the start of the range after a miss
      // or a new range. If nothing was searched it stays where it was.
      if (found_state == kRangeOrMiss) position[0] = start;
      if (found_state == kMatched) position[0] = last_found;
      return;
    }
    if (answer == kClsfEditAlternate) {
      const C_MSG_PTR range_title = legacy_menu::counted("FIND TEXT");
      const C_LIST labels = platform::list_of("START*END*");
      // After a match the range prompt offers the matched line as START, so that the user can go
      // on from there.
      int numbers[2] = {clsf_edit_int_default(found_state == kMatched ? last_found : start),
                        clsf_edit_int_default(end)};
      gt116(&range_title, &labels, menu_flags, &answer, numbers);
      if (answer == kClsfEditBack || answer == kClsfEditCancel || answer == kClsfEditAlternate) {
        // Leaving the range prompt leaves the whole command, with the position on the START value
        // the prompt held.
        position[0] = numbers[0];
        return;
      }
      start = numbers[0];
      end = numbers[1];
      found_state = kRangeOrMiss;
      continue;
    }
    double from = found_state == kMatched && answer == legacy_menu::kOk ? last_found + 1.0 : start;
    position[0] = from;
    if (from <= 0.0) from = 1.0;
    ED_handle first{}, last{};
    double first_number = 0.0, last_number = 0.0;
    int status = 0;
    ed31(&kClsfEditUnit, &from, &first, &first_number, &status);
    // An END beyond the last line takes the last record, but a start beyond it finds nothing.
    // After a match on the last line, OK therefore reports that no line is selected and ends the
    // command.
    const bool located = status == ED_OK && clsf_edit_locate(end, &last, &last_number);
    if (!located || first_number > last_number) {
      clsf_edit_message("NO LINE SELECTED");
      return;
    }
    int state = 0, prompt = 0;
    double line = 0.0;
    if (clsf_edit_find_line(&kClsfEditUnit, descriptor, position, &first, &last_number, &search, kind, scratch,
                            &state, &prompt, &line) > 0) {
      found_state = kMatched;
      last_found = line;
    } else {
      // A state of -1 means that clsf_edit_find_line has already shown this message on reaching
      // END.
      if (state != -1) clsf_edit_message("TEXT NOT FOUND");
      found_state = kRangeOrMiss;
    }
  }
}

// EDIT TEXT LINE: asks a line number and edits that line in place, keeping
// its number.
void clsf_edit_edit_line(int* scratch, ED_descriptor* descriptor, double position[2], const int* kind,
                         double values[3], double* current_line, const int* menu_flags) {
  const C_MSG_PTR title = legacy_menu::counted("EDIT TEXT LINE");
  const C_LIST labels = platform::list_of("LINE #*");
  for (;;) {
    int number = clsf_edit_int_default(values[0]), answer = 0;
    gt116(&title, &labels, menu_flags, &answer, &number);
    if (answer == kClsfEditBack || answer == kClsfEditCancel || answer == kClsfEditAlternate) return;
    position[0] = number;
    // Zero and negative numbers mean the first line at or above 1; a number beyond the last line
    // edits the last one.
    const double wanted = number <= 0 ? 1.0 : number;
    ED_handle record{};
    double exact = 0.0;
    if (!clsf_edit_locate(wanted, &record, &exact)) return;
    position[0] = exact;
    C_MSG_PTR text{};
    // State 1 makes clsf_edit_find_line prompt for a new text of this record instead of searching.
    int state = 1, prompt = 0;
    double line = 0.0;
    if (clsf_edit_find_line(&kClsfEditUnit, descriptor, position, &record, &exact, &text, kind, scratch, &state,
                            &prompt, &line) <= 0) {
      // Back returns to the line number prompt. A cancel, a line too long for the prompt, or a
      // record that cannot be read ends the command.
      if (prompt == kClsfEditBack) continue;
      return;
    }
    // The record is read again because the prompt hands back only the new text, and the old one is
    // needed if the replacement is refused.
    std::string original(ED_TEXT_CHARS, '\0');
    const int size = ED_TEXT_CHARS;
    int length = 0, status = 0;
    double number_read = 0.0;
    ed17(&kClsfEditUnit, &record, original.data(), &size, &length, &number_read, &status);
    original.resize(static_cast<std::size_t>(std::max(length, 0)));
    ED_handle previous{};
    if (!clsf_edit_replace_record(&kClsfEditUnit, descriptor, position, &record, original,
                                  std::string_view(text.text, static_cast<std::size_t>(text.length)), exact,
                                  &previous)) {
      const std::string message = "LINE " + std::to_string(clsf_edit_int_default(exact)) + " NOT CHANGED";
      clsf_edit_message(message.c_str());
    }
    // The edited line becomes the default of the next line number prompt.
    values[0] = position[0];
    *current_line = position[0];
    return;
  }
}

// The lines from `from` through the first at or beyond `end`, each closed
// by an end of line, read without moving the descriptor.
std::string clsf_edit_collect_lines(ED_handle from, double end) {
  std::string contents, buffer(ED_TEXT_CHARS, '\0');
  const int size = ED_TEXT_CHARS;
  for (;;) {
    int length = 0, status = 0;
    double number = 0.0;
    ed17(&kClsfEditUnit, &from, buffer.data(), &size, &length, &number, &status);
    if (status != ED_OK || number > end) break;
    contents.append(buffer.data(), static_cast<std::size_t>(length));
    contents += '\n';
    ED_handle next{}, previous{};
    ed15(&kClsfEditUnit, &from, &next, &previous, &number, &status);
    if (status != ED_OK) break;
    from = next;
  }
  return contents;
}

// Writes a text file whole through a temporary file and a rename; false
// after the failure was reported through zqerr with its reason.
bool clsf_edit_write_file(const std::string& path, const std::string& contents) {
  try {
    host::write_file_atomically(path, contents);
    // Only host::Error is turned into a report and false; other exceptions pass to the caller.
    return true;
  } catch (const host::Error& error) {
    legacy_menu::report(error.message(), FM_NOT_DONE);
    return false;
  }
}

// A typed file name as a file-name record; false after reporting a name the
// file routines refuse.
bool clsf_edit_file_name(const C_MSG_PTR& typed, FSPEC* spec, std::string* path) {
  std::string name;
  // A name that cannot be read is reported in the same way as one that is too long. The path is
  // written only after all checks have passed, so it keeps its old value on failure.
  if (!platform::read_counted(&typed, name) || name.size() > static_cast<std::size_t>(FSPEC_MAX_LENGTH)) {
    legacy_menu::report("", FM_TOO_LONG);
    return false;
  }
  FSPEC_set(spec, name);
  const int no_type = 0;
  int status = FM_OK;
  fm1820(spec, &no_type, &status);
  if (status != FM_OK) {
    legacy_menu::report("", status);
    return false;
  }
  platform::legacy_fspec_text(spec, path);
  return true;
}

// Code 14: files or terminates a text file; on a CL source file it sets the
// listing's expansion mode.
void clsf_edit_file_or_terminate(ED_descriptor* descriptor, int* code, const int* kind) {
  if (*kind == ED_KIND_CLSF) {
    const C_MSG_PTR title = legacy_menu::counted("EXPANSION");
    const C_LIST choices = platform::list_of("NONE*MACRO ONLY*TOOL PATH ONLY*BOTH*");
    int first = LEGACY_EXPANSION_FIRST_BIT, width = LEGACY_EXPANSION_WIDTH, mode = 0;
    // Reads the stored mode as the menu's default. It is written back only when one of the four
    // entries is chosen, so back or cancel keeps the old mode.
    mbtex(&first, &width, &mode);
    const int flags = 1;
    int answer = 0;
    gt101(&title, &choices, &mode, &flags, &answer);
    if (answer >= legacy_menu::kFirstEntry && answer <= legacy_menu::kFirstEntry + 3) {
      const int chosen = answer - 4;
      mbtin(&first, &width, &chosen);
    }
    return;
  }
  if (*kind != ED_KIND_TEXT) return;
  const C_MSG_PTR title = legacy_menu::counted("FILE/TERMINATE");
  const C_LIST choices = platform::list_of("FILE*DO NOT FILE*CHANGE NAME*");
  // Each failed or finished step returns to this menu; it is left by an answer that chooses no
  // entry, or by an answer to the terminate question that chooses one.
  for (;;) {
    const int none = 0, flags = 1;
    int answer = 0;
    gt101(&title, &choices, &none, &flags, &answer);
    if (answer <= legacy_menu::kAlternate) return;
    if (answer == legacy_menu::kFirstEntry + 2) {  // CHANGE NAME
      const C_MSG_PTR name_title = legacy_menu::counted("ENTER FILESPEC");
      const int field = CLSF_EDIT_NAME_FIELD;
      C_MSG_PTR typed{};
      int name_answer = 0;
      gt103(&name_title, &field, &name_answer, &typed);
      if (name_answer != legacy_menu::kEntered || typed.length <= 0) continue;
      FSPEC spec{};
      std::string path;
      if (!clsf_edit_file_name(typed, &spec, &path)) continue;
      const int no_type = 0;
      int status = 0;
      fm1500(&spec, &no_type, &status);
      // A missing file is as good as an existing one here, because the name is for a file that may
      // still have to be written.
      if (status != FM_OK && status != FM_MISSING) {
        legacy_menu::report("", status);
        continue;
      }
      const C_MSG_PTR stored = legacy_menu::counted(path);
      const int width = ED_NAME_CHARS;
      // The new name is put into the descriptor and handed back with ed03. Nothing is filed until
      // the user chooses FILE from the menu that comes again.
      xlct(&stored, &width, descriptor->name);
      ed03(&kClsfEditUnit, descriptor, &status);
      continue;
    }
    // DO NOT FILE also comes through here: it keeps false, and the terminate question then carries
    // the title saying that the text was not saved.
    bool saved = false;
    if (answer == legacy_menu::kFirstEntry) {  // FILE
      const int width = ED_NAME_CHARS;
      C_MSG_PTR name{};
      xltc(descriptor->name, &width, &name);
      FSPEC spec{};
      std::string path;
      if (clsf_edit_file_name(name, &spec, &path)) {
        ED_handle first{}, previous{};
        double number = 0.0;
        int status = 0;
        // The head is not a line of the file; the record after it is the first one to write.
        ed15(&kClsfEditUnit, &descriptor->head, &first, &previous, &number, &status);
        saved = clsf_edit_write_file(path, clsf_edit_collect_lines(first, std::numeric_limits<double>::infinity()));
      }
    }
    const C_MSG_PTR result = legacy_menu::counted(saved ? "TEXT SAVED" : "TEXT NOT SAVED");
    const C_LIST ends = platform::list_of("TERMINATE*DO NOT TERMINATE*");
    const int flags2 = 1;
    int end_answer = 0;
    gt101(&result, &ends, &none, &flags2, &end_answer);
    // Back or cancel here returns to the file menu, so a text that could not be saved can still be
    // given another name.
    if (end_answer <= legacy_menu::kAlternate) continue;
    if (end_answer == legacy_menu::kFirstEntry) {
      // The changed code is how the caller learns that the work area was terminated. With DO NOT
      // TERMINATE the code stays as it came.
      int status = 0;
      ed13(&kClsfEditUnit, &status);
      *code = CLSF_EDIT_TERMINATED;
    }
    return;
  }
}

}  // namespace

// Does two jobs, chosen by the state: 1 prompts for a new text of the given record, any other
// value searches from that record through END. It answers 1 for an accepted text or a match and 0
// otherwise, and hands back the record concerned. It does not change the file; the caller replaces
// the record.
int clsf_edit_find_line(const int* unit, ED_descriptor* descriptor, double position[2], ED_handle* handle,
                        const double* end, C_MSG_PTR* search, const int* kind, int* scratch, int* state, int* answer,
                        double* found_line) {
  (void)kind;  // finding and editing read every kind of file alike
  std::string buffer(ED_TEXT_CHARS, '\0');
  const int size = ED_TEXT_CHARS;
  int length = 0, status = 0;
  double number = 0.0;
  ED_handle at = *handle;
  ed17(unit, &at, buffer.data(), &size, &length, &number, &status);
  if (*state == 1) {
    *answer = 0;
    if (status != ED_OK) return 0;
    // The prompt holds CLSF_EDIT_LINE_FIELD characters: a longer record
    // would be cut, its tail lost, so it is refused and kept as it is.
    if (length > CLSF_EDIT_LINE_FIELD) {
      const std::string message = "LINE " + std::to_string(clsf_edit_int_default(number)) + " LONGER THAN " +
                                  std::to_string(CLSF_EDIT_LINE_FIELD) + " CHARACTERS*NOT EDITED";
      clsf_edit_message(message.c_str());
      *answer = kClsfEditCancel;
      return 0;
    }
    // nledit puts the line number into the title, and the prompt opens with the present text of
    // the line for the user to change.
    const C_MSG_PTR title_template = legacy_menu::counted("EDIT TEXT LINE*LINE NUMBER = %J");
    const int line_number = clsf_edit_int_default(number);
    C_MSG_PTR counted_title{};
    nledit(&title_template, &line_number, &counted_title);
    C_MSG_PTR text = legacy_menu::counted(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
    const int field = CLSF_EDIT_LINE_FIELD, flags = 0;
    int value = 3;
    gt109(&counted_title, &field, &value, &flags, answer, &text);
    // The answer stays in the caller's variable, which is how EDIT TEXT LINE tells back from
    // cancel.
    if (*answer == kClsfEditBack || *answer == kClsfEditCancel) return 0;
    *search = text;
    *handle = at;
    return 1;
  }
  int search_length = search->length;
  // An empty search text, or one longer than a counted text can hold, finds nothing and shows no
  // message here.
  if (search_length <= 0 || search_length > C_MSG_CHARS) return 0;
  while (status == ED_OK) {
    ED_handle next{}, previous{};
    double ignored = 0.0;
    int step = 0, positioned = 0;
    // The successor is fetched together with the predecessor, but its status is tested only after
    // the comparison, so the last record of the file is searched too.
    ed15(unit, &at, &next, &previous, &ignored, &step);
    // The position is kept on the record before the one examined, and it stays there after a
    // match.
    ed09(unit, descriptor, &previous, position, &positioned);
    int contains = 0;
    ed46(buffer.data(), &length, search->text, &search_length, &contains);
    if (contains == 1) {
      ClsfEditListing listing;
      if (!listing.open()) return 0;
      // The scratch buffer's first int is the listing's indentation cell.
      const int flag = 0;
      scratch[0] = 5;
      int stop = 0;
      ed41(&flag, buffer.data(), &length, &number, &scratch[0], &stop);
      *found_line = number;
      *handle = at;
      return 1;
    }
    // Tested after the comparison, so the line of END is searched as well. The state of -1 tells
    // the caller that the message has been shown; when the file runs out before END the state is
    // unchanged and the caller shows it.
    if (number >= *end) {
      *handle = at;
      clsf_edit_message("TEXT NOT FOUND");
      *state = -1;
      return 0;
    }
    if (step != ED_OK) break;
    at = next;
    ed17(unit, &at, buffer.data(), &size, &length, &number, &status);
  }
  return 0;
}

// Expects START, END and TO to be located already for the commands that use them. Cases that break
// take the position's line as the current line; those that return have settled it themselves. An
// unknown command changes nothing.
void clsf_edit_run_command(int* scratch, ED_descriptor* descriptor, double position[2], const int* command,
                           const int* kind, ED_handle found[3], double values[3], double* current_line,
                           double* saved_line, const int* menu_flags) {
  int status = 0;
  switch (*command) {
    case CLSF_EDIT_LIST_ALL:
      clsf_edit_list_all(scratch, descriptor, position, kind);
      break;
    case CLSF_EDIT_LIST:
      // LIST leaves the current line where it was before it (the saved line).
      clsf_edit_list(scratch, descriptor, position, kind, found, values);
      *current_line = *saved_line;
      return;
    case CLSF_EDIT_INSERT:
      // The new lines go after START's record, numbered by 1.
      ed09(&kClsfEditUnit, descriptor, &found[0], position, &status);
      clsf_edit_insert(descriptor, position, kind, true);
      break;
    case CLSF_EDIT_INSERT_EMPTY:
      // This form goes through ed07, as APPEND does, and does not use found; the lines are
      // numbered by the position's own increment.
      ed07(&kClsfEditUnit, descriptor, position);
      clsf_edit_insert(descriptor, position, kind, false);
      break;
    case CLSF_EDIT_FIND_TEXT:
      clsf_edit_find_text(scratch, descriptor, position, kind, values, menu_flags);
      break;
    case CLSF_EDIT_DELETE:
      clsf_edit_delete_lines(descriptor, position, found, current_line);
      return;
    case CLSF_EDIT_REPLACE_LINES:
      clsf_edit_replace_lines(descriptor, position, kind, found);
      break;
    case CLSF_EDIT_REPLACE_TEXT:
      clsf_edit_replace_text(descriptor, position, kind, found, values, menu_flags, current_line);
      return;
    case CLSF_EDIT_EDIT_LINE:
      clsf_edit_edit_line(scratch, descriptor, position, kind, values, current_line, menu_flags);
      return;
    case CLSF_EDIT_MOVE:
    case CLSF_EDIT_COPY:
      clsf_edit_move_copy(descriptor, position, command, found, values, current_line, saved_line);
      return;
    default:
      return;
  }
  *current_line = position[0];
}

// Asks for a file and inserts its lines after the position. The status is 0 when the file was
// read, -1 after back or an empty entry, and -2 after cancel. A bad name, a file that does not
// open or an insertion that fails brings the prompt back.
void clsf_edit_read_file(const int* unit, ED_descriptor* descriptor, double position[2], int* status) {
  const C_MSG_PTR title = legacy_menu::counted("READ TEXT*ENTER FILESPEC");
  const int field = CLSF_EDIT_NAME_FIELD;
  for (;;) {
    C_MSG_PTR typed{};
    int answer = 0;
    gt103(&title, &field, &answer, &typed);
    if (answer == kClsfEditBack || answer == kClsfEditCancel) {
      *status = answer == kClsfEditBack ? -1 : -2;
      return;
    }
    if (answer != kClsfEditTextEntered || typed.length <= 0) {
      *status = -1;
      return;
    }
    FSPEC spec{};
    std::string path;
    if (!clsf_edit_file_name(typed, &spec, &path)) continue;
    const int mode = FM_READ, no_type = 0;
    int file = 0, opened = 0;
    fm1010(&spec, &mode, &no_type, &file, &opened);
    if (opened != FM_OK) {
      legacy_menu::report("", opened);
      continue;
    }
    // The whole file is read before anything is inserted: a file that
    // cannot be read whole inserts nothing.
    std::vector<std::string> lines;
    std::string buffer(ED_TEXT_CHARS, '\0');
    const int size = ED_TEXT_CHARS;
    int read = FM_OK;
    for (;;) {
      int length = 0;
      fm1110(&file, buffer.data(), &size, &length, &read);
      if (read != FM_OK) break;
      lines.emplace_back(buffer.data(), static_cast<std::size_t>(length));
    }
    const int keep = 0;
    int closed = 0;
    fm1400(&file, &keep, &closed);
    legacy_menu::report("", closed);
    // The loop above ends on any status other than FM_OK; only the end of the file means that all
    // lines were read.
    if (read != FM_END_OF_FILE) {
      legacy_menu::report("", read);
      continue;
    }
    // Where the position goes back to when an insertion is refused part of the way through.
    const ED_handle before = descriptor->current;
    ED_handle first{};
    int inserted = ED_OK;
    for (const std::string& line : lines) {
      const int length = static_cast<int>(line.size());
      const double number = 0.0;
      ed28(unit, descriptor, position, line.data(), &length, &number, &inserted);
      if (inserted != ED_OK) break;
      // The handle is empty until the first line is in, which later tells a partial insertion from
      // one that never began.
      if (first == ED_handle{}) first = descriptor->current;
    }
    if (inserted != ED_OK) {
      // Takes out the lines already inserted, from the first to the current one, so that a file
      // goes in whole or not at all before another name is asked.
      if (!(first == ED_handle{})) {
        const ED_handle last = descriptor->current;
        int removed = 0;
        ed35(unit, descriptor, &first, &last, &removed);
      }
      int back = 0;
      ed09(unit, descriptor, &before, position, &back);
      legacy_menu::report("", inserted);
      continue;
    }
    *status = 0;
    return;
  }
}

// Repeats reading files until the user leaves. INSERT changes the increment in the position, so
// the one found on entry is kept and put back after the loop, which is left only by break.
void clsf_edit_read_text(const int* unit, ED_descriptor* descriptor, double position[2], double* current_line) {
  const double increment = position[1];
  ClsfInsertionFlag flag;
  const C_MSG_PTR title = legacy_menu::counted("READ TEXT");
  const C_LIST choices = platform::list_of("APPEND*INSERT*");
  const C_MSG_PTR line_title = legacy_menu::counted("READ TEXT");
  const C_LIST line_labels = platform::list_of("START=*");
  constexpr int kAppend = legacy_menu::kFirstEntry, kInsert = legacy_menu::kFirstEntry + 1;
  int choice = 0;
  bool ask_menu = true;
  for (;;) {
    if (ask_menu) {
      const int default_entry = 1, flags = 1;
      gt101(&title, &choices, &default_entry, &flags, &choice);
      if (choice <= legacy_menu::kAlternate) break;
      if (choice != kInsert) choice = kAppend;
    }
    if (choice == kAppend) {
      ed07(unit, descriptor, position);
    } else {
      int line = clsf_edit_int_default(*current_line), answer = 0;
      const int flags = 1;
      gt116(&line_title, &line_labels, &flags, &answer, &line);
      // Back at the line prompt returns to the APPEND/INSERT menu, while cancel ends the command.
      if (answer == kClsfEditBack) {
        ask_menu = true;
        continue;
      }
      if (answer == kClsfEditCancel || answer == kClsfEditAlternate) break;
      const double wanted = line;
      const int at_or_before = -1;
      ED_handle record{};
      double exact = 0.0;
      int status = 0;
      ed31(unit, &wanted, &at_or_before, &record, &exact, &status);
      // Numbering by 1 lets more lines fit into the gap before the next record than the usual
      // increment would.
      position[1] = 1.0;
      ed09(unit, descriptor, &record, position, &status);
    }
    int status = 0;
    {
      // Opened for one file at a time, so the insertion is closed again before the next menu or
      // line prompt.
      ClsfInsertion insertion(&kClsfEditUnit, descriptor);
      clsf_edit_read_file(unit, descriptor, position, &status);
    }
    // Only cancel ends the loop here and passes the line on to the caller. Back, an empty entry
    // and a finished file all go round again.
    if (status == -2) {
      *current_line = position[0];
      break;
    }
    // Another file: the menu again for APPEND, the line prompt for INSERT.
    ask_menu = choice == kAppend;
  }
  position[1] = increment;
}

// Writes the lines from the current record through END to a file the user names. The caller must
// have placed the descriptor on START's record first, as clsf_edit_file_command does.
void clsf_edit_write_text(const int* unit, ED_descriptor* descriptor, double position[2], const double* end,
                          const int* kind) {
  (void)unit;
  (void)position;
  const C_MSG_PTR title = legacy_menu::counted("WRITE TEXT*ENTER QY FILESPEC");
  const int field = CLSF_EDIT_NAME_FIELD;
  C_MSG_PTR typed{};
  int answer = 0;
  gt103(&title, &field, &answer, &typed);
  if (answer != kClsfEditTextEntered) return;
  // The calling command and the application are tested first and override the kind of the file.
  const int type = acom().calling_command == 7 || UI_ask_current_application() == 29 ? 4
                   : *kind == ED_KIND_CLSF                                         ? 49
                   : *kind == ED_KIND_TEXT                                         ? 55
                                                                                   : 4;
  // The lines from the record after the current one (START's) through END.
  ED_handle first = descriptor->current;
  // The head holds no line, so a descriptor standing on it starts with the record after it.
  if (first == descriptor->head) {
    ED_handle previous{};
    double number = 0.0;
    int status = 0;
    ed15(unit, &descriptor->head, &first, &previous, &number, &status);
  }
  // A name that is refused or a file that cannot be written leads to a new prompt. A successful
  // write, an empty entry or leaving the prompt ends the command.
  while (typed.length > 0) {
    FSPEC spec{};
    std::string path;
    if (clsf_edit_file_name(typed, &spec, &path)) {
      // The file takes the extension of its type unless it has it.
      int checked = 0;
      fm1830(&spec, &type, &checked);
      // The path is read again because fm1830 may have added the extension to the file name
      // record.
      if (checked == FM_OK) platform::legacy_fspec_text(&spec, &path);
      if (checked == FM_OK && clsf_edit_write_file(path, clsf_edit_collect_lines(first, *end))) return;
      // A failed write has already been reported by clsf_edit_write_file, so only the extension
      // check is reported here.
      if (checked != FM_OK) legacy_menu::report("", checked);
    }
    typed = C_MSG_PTR{};
    gt103(&title, &field, &answer, &typed);
    if (answer != kClsfEditTextEntered) return;
  }
}

// Serves the commands that concern the file as a whole. The code is passed by pointer because
// filing can change it to CLSF_EDIT_TERMINATED, which the caller has to check afterwards. The help
// context lasts until the function returns.
void clsf_edit_file_command(ED_descriptor* descriptor, double position[2], int* code, double pair[2],
                            const int* kind, ED_handle found[3], double values[3], double* current_line) {
  UI_LEGACY_help_context help("UI_CAM_RESEQ");
  int status = 0;
  switch (*code) {
    case CLSF_EDIT_READ_TEXT:
      ed09(&kClsfEditUnit, descriptor, &found[0], position, &status);
      clsf_edit_read_text(&kClsfEditUnit, descriptor, position, current_line);
      break;
    case CLSF_EDIT_WRITE_TEXT:
      // Puts the descriptor on START's record, which clsf_edit_write_text takes as the first line
      // to write.
      ed09(&kClsfEditUnit, descriptor, &found[0], position, &status);
      clsf_edit_write_text(&kClsfEditUnit, descriptor, position, &values[1], kind);
      break;
    case CLSF_EDIT_RESEQUENCE:
      clsf_edit_resequence(descriptor, position, pair, values, current_line);
      break;
    case CLSF_EDIT_FILE_OR_TERMINATE:
      clsf_edit_file_or_terminate(descriptor, code, kind);
      break;
    default:
      break;
  }
}
