#include "legacy/ui_clsf_edit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "host/legacy/common_blocks.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "legacy/ui_clsf_list.hpp"

namespace {

constexpr int kClsfEditUnit = 1;

// Menu and entry answers.
constexpr int kClsfEditBack = 1;
constexpr int kClsfEditCancel = 2;
constexpr int kClsfEditAlternate = 4;
constexpr int kClsfEditTextEntered = 5;

void clsf_edit_message(const char* text) {
  const C_MSG_PTR message = host::legacy::counted(text);
  gt112a(&message);
}

// Insertions of a line command go after the current record: the insertion
// flag is set while the command inserts and given back its value after.
class ClsfEditInsertionFlag {
 public:
  ClsfEditInsertionFlag() {
    mbtex(&kBit, &kWidth, &saved_);
    const int on = 1;
    mbtin(&kBit, &kWidth, &on);
  }
  ~ClsfEditInsertionFlag() { mbtin(&kBit, &kWidth, &saved_); }
  ClsfEditInsertionFlag(const ClsfEditInsertionFlag&) = delete;
  ClsfEditInsertionFlag& operator=(const ClsfEditInsertionFlag&) = delete;

 private:
  static constexpr int kBit = LEGACY_INSERTION_BIT;
  static constexpr int kWidth = 1;
  int saved_ = 0;
};

// An insertion begun with ed11 is ended with ed12 on every way out.
class ClsfEditInsertion {
 public:
  explicit ClsfEditInsertion(ED_descriptor* descriptor) : descriptor_(descriptor) {
    int status = 0;
    ed11(&kClsfEditUnit, descriptor_, &status);
    open_ = status == ED_OK;
  }
  ~ClsfEditInsertion() {
    if (!open_) return;
    int status = 0;
    ed12(&kClsfEditUnit, descriptor_, &status);
  }
  bool open() const { return open_; }
  ClsfEditInsertion(const ClsfEditInsertion&) = delete;
  ClsfEditInsertion& operator=(const ClsfEditInsertion&) = delete;

 private:
  ED_descriptor* descriptor_;
  bool open_ = false;
};

// The open legacy listing, closed on every way out.
class ClsfEditListing {
 public:
  ClsfEditListing() { g510(&status_); }
  ~ClsfEditListing() { g511(); }
  bool open() const { return status_ != 2; }
  ClsfEditListing(const ClsfEditListing&) = delete;
  ClsfEditListing& operator=(const ClsfEditListing&) = delete;

 private:
  int status_ = 0;
};

// A prompt's integer default from a line value, kept within what an int holds.
int clsf_edit_int_default(double value) {
  if (!std::isfinite(value)) return 0;
  constexpr double kMax = std::numeric_limits<int>::max();
  constexpr double kMin = std::numeric_limits<int>::min();
  return static_cast<int>(std::trunc(std::clamp(value, kMin, kMax)));
}

}  // namespace

void clsf_edit_delete_lines(ED_descriptor* descriptor, double position[2], const ED_handle found[3],
                            double* current_line) {
  int status = 0;
  ed35(&kClsfEditUnit, descriptor, &found[0], &found[1], &status);
  *current_line = position[0];
}

void clsf_edit_move_copy(ED_descriptor* descriptor, double position[2], const int* command, const ED_handle found[3],
                         const double values[3], double* current_line, double* saved_line) {
  int status = 0;
  ed09(&kClsfEditUnit, descriptor, &found[2], position, &status);
  if (status != ED_OK) return;
  bool failed = false, copied = false;
  ED_handle first_copy{}, last_copy{};
  {
    ClsfEditInsertionFlag flag;
    ClsfEditInsertion insertion(descriptor);
    if (!insertion.open()) return;
    std::string buffer(ED_TEXT_CHARS, '\0');
    char* text = buffer.data();
    const int size = ED_TEXT_CHARS;
    ED_handle source = found[0];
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
      if (first) first_copy = descriptor->current;
      last_copy = descriptor->current;
      copied = true;
      // The copies go after TO, outside START..END: the source range is
      // walked by its records, up to END's.
      if (source == found[1]) break;
      ED_handle next{}, previous{};
      double next_number = 0.0;
      ed15(&kClsfEditUnit, &source, &next, &previous, &next_number, &status);
      if (status != ED_OK) break;
      source = next;
      number = position[0] + 1.0;
    }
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
  if (*command == CLSF_EDIT_MOVE) {
    *saved_line = position[0];
    ed35(&kClsfEditUnit, descriptor, &found[0], &found[1], &status);
    *current_line = *saved_line;
    return;
  }
  *current_line = position[0];
}

void ed47(const int* unit, ED_descriptor* descriptor, double position[2], const ED_handle* record, const double* end,
          const C_MSG_PTR* old_text, const C_MSG_PTR* new_text, const int* kind, int* status) {
  *status = 1;
  ClsfEditListing listing;
  if (!listing.open()) return;
  const auto not_found = [&] {
    *status = 2;
    if (acom().non_interactive != 1) clsf_edit_message("TEXT NOT FOUND");
  };
  std::string from, to;
  if (!host::legacy::read_counted(old_text, from) || !host::legacy::read_counted(new_text, to)) {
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
    const std::string original(text, static_cast<std::size_t>(length));
    ed48(text, &length, &size, from.data(), &from_length, to.data(), &to_length, &count, &replaced);
    if (replaced == ED_BAD_TEXT) {
      const std::string message =
          "LINE " + std::to_string(clsf_edit_int_default(number)) + " TOO LONG*NOT CHANGED";
      clsf_edit_message(message.c_str());
    } else if (count > 0) {
      // The record is replaced by one with the new text and the same number.
      ED_handle next{}, previous{};
      double dummy = 0.0;
      int step = 0;
      ed15(unit, &at, &next, &previous, &dummy, &step);
      int done = 0;
      ed35(unit, descriptor, &at, &at, &done);
      ed09(unit, descriptor, &previous, position, &done);
      {
        ClsfEditInsertionFlag flag;
        ClsfEditInsertion insertion(descriptor);
        ed28(unit, descriptor, position, text, &length, &number, &done);
        if (done != ED_OK) {
          // The new text is refused (not text a record holds): the line goes back as it was.
          const int original_length = static_cast<int>(original.size());
          int restored = 0;
          ed28(unit, descriptor, position, original.data(), &original_length, &number, &restored);
        }
      }
      if (done != ED_OK) {
        const std::string message = "LINE " + std::to_string(clsf_edit_int_default(number)) + " NOT CHANGED";
        clsf_edit_message(message.c_str());
        break;
      }
      changed = true;
      at = descriptor->current;
      ed09(unit, descriptor, &previous, position, &done);
      const int page = 0;
      int indentation = 0;
      ed40(unit, kind, descriptor, position, &number, &page, &indentation);
      ed09(unit, descriptor, &at, position, &done);
    }
    if (number >= *end) break;
    ED_handle next{}, previous{};
    double next_number = 0.0;
    int step = 0;
    ed15(unit, &at, &next, &previous, &next_number, &step);
    if (step != ED_OK) break;
    at = next;
    ed17(unit, &at, text, &size, &length, &number, &read);
    if (read != ED_OK) break;
  }
  if (!changed) not_found();
}

void clsf_edit_replace_text(ED_descriptor* descriptor, double position[2], const int* kind, const ED_handle found[3],
                            const double values[3], const int* menu_flags, double* current_line) {
  const C_MSG_PTR old_title = host::legacy::counted("ENTER OLD TEXT");
  const C_MSG_PTR new_title = host::legacy::counted("ENTER NEW TEXT");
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

void clsf_edit_resequence(ED_descriptor* descriptor, double position[2], double pair[2], double values[3],
                          double* current_line) {
  *current_line = position[0];
  const C_MSG_PTR title = host::legacy::counted("RESEQUENCE");
  C_LIST labels{};
  host::legacy::write_list(&labels, "START*INCREMENT*");
  labels.count = 2;
  int numbers[2] = {clsf_edit_int_default(pair[0]), clsf_edit_int_default(pair[1])};
  for (;;) {
    const int flags = 1;
    int answer = 0;
    gt116(&title, &labels, &flags, &answer, numbers);
    if (answer == kClsfEditBack || answer == kClsfEditCancel || answer == kClsfEditAlternate) return;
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
    pair[0] = start;
    pair[1] = increment;
    position[1] = increment;
    values[0] = start;
    *current_line = start;
    return;
  }
}
