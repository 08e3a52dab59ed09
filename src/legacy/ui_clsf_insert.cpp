/*
 * Puts commands into a CL work file at its insertion record: typed lines, GOTO points through
 * clsf_insert_gotos, or relative moves from the last tool position. The command menu offers these
 * until it is left, with a fresh descriptor for each choice. Typed lines and relative moves first
 * find the insertion record, which depends on the legacy insertion flag, then set the position,
 * and then open a ClsfInsertion around the writes. Relative moves also walk the records backward
 * twice, for the last tool position and for the coordinate system in effect.
 */
#include "legacy/ui_clsf_insert.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/error.hpp"
#include "host/cam/ptp.hpp"
#include "host/cam/tool_positions.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "legacy/ui_clsf_goto.hpp"
#include "legacy/ui_legacy_text.hpp"
#include "platform/counted_text.hpp"

namespace {

// Shared by the item list and the field built for its first entry, so the two widths stay equal.
constexpr int kInsertMenuSlotWidth = 37;

}  // namespace

// Keeps both pointers rather than copies, so the unit and the descriptor must outlive the object.
// A failed ed11 leaves it not open, and then neither finish nor the destructor closes anything.
ClsfInsertion::ClsfInsertion(const int* unit, ED_descriptor* descriptor) : unit_(unit), descriptor_(descriptor) {
  int status = 0;
  ed11(unit_, descriptor_, &status);
  open_ = status == ED_OK;
}

// Ends the insertion on early returns, where finish was not called; the status of ed12 is dropped
// here.
ClsfInsertion::~ClsfInsertion() {
  if (!open_) return;
  int status = 0;
  ed12(unit_, descriptor_, &status);
}

// Ends the insertion through m320 and hands its status to the caller, which the destructor cannot
// do. When nothing is open the status is 0.
void ClsfInsertion::finish(int* status) {
  *status = 0;
  if (!open_) return;
  // Cleared before the call so that the destructor does not run ed12 as well, whatever m320
  // reports.
  open_ = false;
  m320(unit_, descriptor_, status);
}

// The old bit is saved before it is set, so nested objects put back the outer value as they
// unwind.
ClsfInsertionFlag::ClsfInsertionFlag() {
  const int bit = LEGACY_INSERTION_BIT, width = 1, on = 1;
  mbtex(&bit, &width, &saved_);
  mbtin(&bit, &width, &on);
}

ClsfInsertionFlag::~ClsfInsertionFlag() {
  const int bit = LEGACY_INSERTION_BIT, width = 1;
  mbtin(&bit, &width, &saved_);
}

// With the flag set the record is the descriptor's current one; otherwise it is the one just
// before the tail, which ed15 gives as the tail's previous.
void clsf_insertion_record(const int* unit, const ED_descriptor* descriptor, ED_handle* record, double* number) {
  int first = LEGACY_INSERTION_BIT, width = 1, flag = 0;
  mbtex(&first, &width, &flag);
  ED_handle next{}, previous{};
  int status = 0;
  if (flag == 1) {
    *record = descriptor->current;
  } else {
    ed15(unit, &descriptor->tail, &next, &previous, number, &status);
    *record = previous;
  }
  // Read again for the chosen record, because in the tail case the first call filled in the tail's
  // number.
  ed15(unit, record, &next, &previous, number, &status);
}

void clsf_edit_key_in(const int* unit, ED_descriptor* descriptor, double position[2]) {
  ED_handle record{};
  double number = 0.0;
  clsf_insertion_record(unit, descriptor, &record, &number);
  int status = 0;
  ed09(unit, descriptor, &record, position, &status);
  ClsfInsertion insertion(unit, descriptor);
  ed08(unit, descriptor, &record, &number, &status);
  // Record number 40 with an increment of 10 offers 50 first, then 60 after a successful
  // insertion.
  double offered = number + position[1];
  const C_MSG_PTR title = legacy_menu::counted("KEY IN COMMAND");
  for (;;) {
    C_MSG_PTR text{};
    int answer = 0;
    gt113(&title, &offered, &answer, &text);
    if (answer != legacy_menu::kEntered || text.length <= 0) return;
    ed28(unit, descriptor, position, text.text, &text.length, &offered, &status);
    // The offered number is not advanced, so the user gets the same one again for the corrected
    // text.
    if (status == ED_BAD_TEXT) {
      legacy_menu::show("NOT A TEXT LINE - NOT INSERTED");
      continue;
    }
    if (status != ED_OK) {
      legacy_menu::show("FILE FULL");
      return;
    }
    offered += position[1];
  }
}

// Status is 3 when the menu is left with OK, the menu's own answer after Back or Cancel, and 2
// when the work file is not a CLSF.
void clsf_insert_commands(int* status, const double* increment) {
  *status = 3;
  C_MSG_PTR title = legacy_menu::counted("Insert Commands*Select Method");
  nat100(&title);
  legacy_menu::ItemList slots(kInsertMenuSlotWidth);
  slots.add(legacy_menu::field(legacy_menu::word("Enter Command"), kInsertMenuSlotWidth));
  slots.add("Goto");
  slots.add("Godlta");
  // Entry answers count up from kFirstEntry in the order the slots were added, so reordering the
  // slots means changing these offsets.
  constexpr int kGotoAnswer = legacy_menu::kFirstEntry + 1;
  constexpr int kGodltaAnswer = legacy_menu::kFirstEntry + 2;
  for (;;) {
    const int default_entry = 0, flags = 0x8000;
    int answer = 0;
    gt101(&title, slots.get(), &default_entry, &flags, &answer);
    if (answer == legacy_menu::kBack || answer == legacy_menu::kCancel) {
      *status = answer;
      return;
    }
    if (answer == legacy_menu::kOk) return;
    if (answer == legacy_menu::kAlternate) continue;
    const int unit = 1;
    if (answer == kGotoAnswer) {
      ED_descriptor local{};
      clsf_insert_gotos(&unit, &local, increment);
      continue;
    }
    if (answer == kGodltaAnswer) {
      ED_descriptor local{};
      m107(&unit, &local, increment);
      continue;
    }
    // "Enter Command" (and any answer beyond the list).
    ED_descriptor local{};
    int kind = 0;
    ed02(&unit, &local, &kind);
    if (kind != ED_KIND_CLSF) {
      gt231();
      legacy_menu::show("Bad File - M160");
      *status = 2;
      int saved = 0;
      // Closed only if ed02 reported a kind above 0.
      if (kind > 0) ed03(&unit, &local, &saved);
      return;
    }
    double position[2] = {0.0, increment ? *increment : 10.0};
    clsf_edit_key_in(&unit, &local, position);
    int saved = 0;
    ed03(&unit, &local, &saved);
  }
}

namespace {

// The record before `record` and its text and class (ed234); false at the
// head.
bool clsf_insert_previous(const int* unit, ED_handle* record, std::string* text, int* command_class) {
  // ed234 writes straight into the string's storage, so it needs its full size before the call and
  // is cut to the reported length afterwards.
  text->assign(ED_TEXT_CHARS, '\0');
  const int size = ED_TEXT_CHARS;
  int length = 0, status = 0;
  double number = 0.0;
  ed234(unit, record, text->data(), &size, &length, command_class, &number, &status);
  if (status != ED_OK) return false;
  text->resize(static_cast<std::size_t>(length));
  return true;
}

// The nine numbers of an MSYS record, read one by one (ed252) up to the end
// mark put after its text; false when fewer than nine can be read.
bool clsf_insert_msys_values(const std::string& text, double values[9]) {
  C_MSG_PTR marked{};
  // A text that fills the whole buffer is refused, since the end mark needs one more character.
  if (text.size() >= static_cast<std::size_t>(C_MSG_CHARS)) return false;
  marked.length = static_cast<std::int32_t>(text.size());
  std::copy(text.begin(), text.end(), marked.text);
  const int after = marked.length, end_mark = 33;
  xlas(&marked, &after, &end_mark);
  int cursor = 0;
  // Collected locally so that a record with too few numbers leaves the caller's values untouched.
  double read[9];
  for (double& value : read) {
    int status = 0;
    ed252(marked.text, &marked.length, &cursor, &value, &status);
    if (status != ED_OK) return false;
  }
  std::copy(read, read + 9, values);
  return true;
}

// The coordinate system in effect at the descriptor's current record (the
// record itself and those before it): 2 with the nine values of the last
// MSYS record, 1 with the work coordinate system's when there is none or
// that record is bad (`bad_message` shown, then s002).
int clsf_insert_msys_in_effect(const int* unit, ED_descriptor* descriptor, std::string_view bad_message,
                               double values[9]) {
  const host::geom::Wcs& wcs = host::geom::work_wcs();
  const double defaults[9] = {wcs.origin.x, wcs.origin.y, wcs.origin.z, wcs.axes.x.x, wcs.axes.x.y,
                              wcs.axes.x.z, wcs.axes.y.x, wcs.axes.y.y, wcs.axes.y.z};
  std::copy(defaults, defaults + 9, values);
  if (descriptor->current == descriptor->head) return 1;
  // ed234 steps back first: start from the record after the current one.
  ED_handle record{}, previous{};
  double ignored = 0.0;
  int status = 0;
  ed15(unit, &descriptor->current, &record, &previous, &ignored, &status);
  std::string text;
  int command_class = 0;
  while (clsf_insert_previous(unit, &record, &text, &command_class)) {
    if (command_class != ED_COMMAND_MSYS) continue;
    if (clsf_insert_msys_values(text, values)) return 2;
    // A bad record ends the search and no older MSYS is tried. The values are still the work
    // coordinate system's defaults set above.
    legacy_menu::show_two_lines(bad_message);
    s002();
    return 1;
  }
  return 1;
}

}  // namespace

void clsf_last_tool_position(const int* unit, ED_descriptor* descriptor, double position[2], double* line,
                             double point[3], int* status) {
  (void)descriptor;
  std::fill(point, point + 3, 0.0);
  *status = 3;
  if (*line >= 0.0 && *line < position[1]) {
    legacy_menu::show_two_lines("ERROR* ILLEGAL LINE NO.");
    return;
  }
  *status = 2;
  // The record of the line, then the records before it: the walk adds each
  // relative move until it meets an absolute position.
  ED_handle record{};
  double exact = 0.0;
  int found = 0;
  const int at_or_before = -1;
  ed31(unit, line, &at_or_before, &record, &exact, &found);
  std::string text(ED_TEXT_CHARS, '\0');
  const int size = ED_TEXT_CHARS;
  int length = 0, read = 0, command_class = 0;
  double number = 0.0;
  ed17(unit, &record, text.data(), &size, &length, &number, &read);
  // ed17 gives no command class, unlike ed234 in the loop step, so the first record is classified
  // separately.
  if (read == ED_OK) ed220(text.data(), &length, &command_class);
  for (; read == ED_OK; ed234(unit, &record, text.data(), &size, &length, &command_class, &number, &read)) {
    double values[3] = {};
    int valid = 0;
    if (command_class == ED_COMMAND_GOTO) {
      ed221(text.data(), &length, values, &valid);
      if (valid != ED_OK) continue;
      // Adds to the relative moves already met. Walking back over (1,0,0) and (0,0,5) to a GOTO at
      // (1,2,3) gives (2,2,8).
      for (int i = 0; i < 3; ++i) point[i] += values[i];
      *status = 1;
      return;
    }
    if (command_class != ED_COMMAND_MOVE) continue;
    int sub_kind = 0;
    ed231(text.data(), &length, &sub_kind);
    if (sub_kind == 3) continue;
    ed232(text.data(), &length, values, &valid);
    if (valid != ED_OK) continue;
    for (int i = 0; i < 3; ++i) point[i] += values[i];
    // Sub-kind 1 is absolute and ends the walk like a GOTO; a relative move lets it go on to older
    // records.
    if (sub_kind == 1) {
      *status = 1;
      return;
    }
  }
  // The sum of relative moves without an absolute start is no position, so it is cleared; status
  // stays 2.
  std::fill(point, point + 3, 0.0);
  legacy_menu::show_two_lines("ERROR* GOTO MISSING");
}

void clsf_find_msys(const int* unit, ED_descriptor* descriptor, double position[2], const int* flag,
                    double values[9]) {
  (void)position;
  (void)flag;
  clsf_insert_msys_in_effect(unit, descriptor, "BAD MSYS--ED251", values);
}

void clsf_find_msys_goto(const int* unit, ED_descriptor* descriptor, int* state, double values[9]) {
  *state = clsf_insert_msys_in_effect(unit, descriptor, "INVALID MSYS FOUND", values);
}

void m107(const int* unit, ED_descriptor* work, const double* increment) {
  int kind = 0;
  ed02(unit, work, &kind);
  if (kind < ED_KIND_CLSF) return;
  ED_handle record{};
  double number = 0.0;
  clsf_insertion_record(unit, work, &record, &number);
  double position[2] = {0.0, increment ? *increment : 10.0};
  int status = 0;
  ed09(unit, work, &record, position, &status);
  ClsfInsertion insertion(unit, work);
  double point[3] = {};
  int found = 0;
  clsf_last_tool_position(unit, work, position, &position[0], point, &found);
  if (found == 1) {
    double msys[9] = {};
    const int flag = 0;
    clsf_find_msys(unit, work, position, &flag, msys);
    double matrix[9];
    // The first three values are the origin; the six after them are the X and Y axes, and vcru3
    // gets the last three places for its result.
    std::copy(msys + 3, msys + 9, matrix);
    vcru3(matrix, matrix + 3, matrix + 6);
    double from[3], to[3];
    m513(msys, matrix, point, from);
    double increments[3] = {};
    const C_MSG_PTR title = legacy_menu::counted("Godlta");
    const C_LIST labels = platform::list_of("DX*DY*Dz*");
    for (;;) {
      const int flags = 0x8000;
      int answer = 0;
      gt118(&title, &labels, &flags, &answer, increments);
      if (answer == legacy_menu::kBack || answer == legacy_menu::kCancel || answer == legacy_menu::kAlternate)
        break;
      const int godlta = 3;
      ed29(unit, work, position, &godlta, increments, &status);
      // Leaves before the point is advanced or a segment drawn, so the display shows no move that
      // was not inserted.
      if (status != ED_OK) break;
      // The running point stays in MSYS coordinates and is converted afresh for display, so each
      // prompt continues from the move before.
      for (int i = 0; i < 3; ++i) point[i] += increments[i];
      m513(msys, matrix, point, to);
      const double segment[6] = {from[0], from[1], from[2], to[0], to[1], to[2]};
      const int color = -1, font = 7, width = 1, view = 1;
      gt503(&color, segment, &font, &width, &view);
      std::copy(to, to + 3, from);
    }
  }
  // A work file that cannot hold what was put in ends the command menu.
  insertion.finish(&status);
  // The insertion is already ended here, so the destructor has nothing left to close when the
  // error is raised.
  if (status == 2) {
    gt231();
    legacy_menu::show("CLSF Overflow");
    ERROR_escape("m107", __LINE__, CLSF_INSERT_OVERFLOW);
  }
}
