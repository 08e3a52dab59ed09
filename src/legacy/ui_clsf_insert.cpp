#include "legacy/ui_clsf_insert.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "host/error.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "legacy/ui_legacy_text.hpp"

namespace {

constexpr int kInsertMenuSlotWidth = 37;

}  // namespace

ClsfInsertion::ClsfInsertion(const int* unit, ED_descriptor* descriptor) : unit_(unit), descriptor_(descriptor) {
  int status = 0;
  ed11(unit_, descriptor_, &status);
  open_ = status == ED_OK;
}

ClsfInsertion::~ClsfInsertion() {
  if (!open_) return;
  int status = 0;
  ed12(unit_, descriptor_, &status);
}

ClsfInsertionFlag::ClsfInsertionFlag() {
  const int bit = LEGACY_INSERTION_BIT, width = 1, on = 1;
  mbtex(&bit, &width, &saved_);
  mbtin(&bit, &width, &on);
}

ClsfInsertionFlag::~ClsfInsertionFlag() {
  const int bit = LEGACY_INSERTION_BIT, width = 1;
  mbtin(&bit, &width, &saved_);
}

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
  double offered = number + position[1];
  const C_MSG_PTR title = legacy_menu::counted("KEY IN COMMAND");
  for (;;) {
    C_MSG_PTR text{};
    int answer = 0;
    gt113(&title, &offered, &answer, &text);
    if (answer != legacy_menu::kEntered || text.length <= 0) return;
    ed28(unit, descriptor, position, text.text, &text.length, &offered, &status);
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

void clsf_insert_commands(int* status, const double* increment) {
  *status = 3;
  C_MSG_PTR title = legacy_menu::counted("Insert Commands*Select Method");
  nat100(&title);
  legacy_menu::ItemList slots(kInsertMenuSlotWidth);
  slots.add(legacy_menu::field(legacy_menu::word("Enter Command"), kInsertMenuSlotWidth));
  slots.add("Godlta");
  constexpr int kGodltaAnswer = legacy_menu::kFirstEntry + 1;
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

using ClsfInsertVec = host::geom::Vec3;

// The nine values of a coordinate system as an origin and three axes (the
// third x cross y).
struct ClsfInsertFrame {
  ClsfInsertVec origin, x, y, z;
  explicit ClsfInsertFrame(const double values[9])
      : origin{values[0], values[1], values[2]}, x{values[3], values[4], values[5]}, y{values[6], values[7], values[8]} {
    z = host::geom::cross(x, y);
  }
  // A point of the frame in absolute coordinates.
  ClsfInsertVec absolute(const double p[3]) const { return origin + x * p[0] + y * p[1] + z * p[2]; }
};

// The record before `record` with its text, command class and number;
// false at the head.
bool clsf_insert_previous(const int* unit, ED_handle* record, std::string* text, int* command_class,
                          double* number) {
  ED_handle next{}, previous{};
  double ignored = 0.0;
  int status = 0;
  ed15(unit, record, &next, &previous, &ignored, &status);
  if (previous == *record) return false;
  *record = previous;
  text->assign(ED_TEXT_CHARS, '\0');
  const int size = ED_TEXT_CHARS;
  int length = 0;
  ed17(unit, record, text->data(), &size, &length, number, &status);
  if (status != ED_OK) return false;
  text->resize(static_cast<std::size_t>(length));
  ed220(text->data(), &length, command_class);
  return true;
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
  ED_handle next{}, previous{};
  double ignored = 0.0;
  ed15(unit, &record, &next, &previous, &ignored, &found);
  record = next;  // clsf_insert_previous steps back onto the line's record first
  std::string text;
  int command_class = 0;
  double number = 0.0;
  while (clsf_insert_previous(unit, &record, &text, &command_class, &number)) {
    int kind = 0;
    std::vector<double> values;
    if (command_class != ED_COMMAND_GOTO && command_class != ED_COMMAND_MOVE) continue;
    if (!host::parse_motion(text, &kind, &values) || values.size() < 3) continue;
    for (int i = 0; i < 3; ++i) point[i] += values[static_cast<std::size_t>(i)];
    if (command_class == ED_COMMAND_GOTO) {
      *status = 1;
      return;
    }
  }
  std::fill(point, point + 3, 0.0);
  legacy_menu::show_two_lines("ERROR* GOTO MISSING");
}

void clsf_find_msys(const int* unit, ED_descriptor* descriptor, double position[2], const int* flag,
                    double values[9]) {
  (void)position;
  (void)flag;
  const host::geom::Wcs& wcs = host::geom::work_wcs();
  const double defaults[9] = {wcs.origin.x, wcs.origin.y, wcs.origin.z, wcs.axes.x.x, wcs.axes.x.y,
                              wcs.axes.x.z, wcs.axes.y.x, wcs.axes.y.y, wcs.axes.y.z};
  std::copy(defaults, defaults + 9, values);
  if (descriptor->current == descriptor->head) return;
  // From the current record backwards (the current record included).
  ED_handle record{}, previous{};
  double ignored = 0.0;
  int status = 0;
  ed15(unit, &descriptor->current, &record, &previous, &ignored, &status);
  std::string text;
  int command_class = 0;
  double number = 0.0;
  while (clsf_insert_previous(unit, &record, &text, &command_class, &number)) {
    if (command_class != ED_COMMAND_MSYS) continue;
    int kind = 0;
    std::vector<double> numbers;
    if (host::parse_motion(text, &kind, &numbers) && numbers.size() == 9) {
      std::copy(numbers.begin(), numbers.end(), values);
      return;
    }
    legacy_menu::show_two_lines("BAD MSYS--ED251");
    s002();
    return;
  }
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
  {
    ClsfInsertion insertion(unit, work);
    double point[3] = {};
    int found = 0;
    clsf_last_tool_position(unit, work, position, &position[0], point, &found);
    if (found == 1) {
      double msys[9] = {};
      const int flag = 0;
      clsf_find_msys(unit, work, position, &flag, msys);
      const ClsfInsertFrame frame(msys);
      ClsfInsertVec from = frame.absolute(point);
      double increments[3] = {};
      const C_MSG_PTR title = legacy_menu::counted("Godlta");
      const C_LIST labels = host::legacy::list_of("DX*DY*Dz*");
      for (;;) {
        const int flags = 0x8000;
        int answer = 0;
        gt118(&title, &labels, &flags, &answer, increments);
        if (answer == legacy_menu::kBack || answer == legacy_menu::kCancel || answer == legacy_menu::kAlternate)
          break;
        const int godlta = 3;
        ed29(unit, work, position, &godlta, increments, &status);
        if (status != ED_OK) break;
        for (int i = 0; i < 3; ++i) point[i] += increments[i];
        const ClsfInsertVec to = frame.absolute(point);
        const double segment[6] = {from.x, from.y, from.z, to.x, to.y, to.z};
        const int color = -1, font = 7, width = 1, view = 1;
        gt503(&color, segment, &font, &width, &view);
        from = to;
      }
    }
  }
  // The insertion is ended; a work file that cannot hold what was put in
  // ends the command menu.
  ed03(unit, work, &status);
  if (status == ED_FILE_FULL) {
    gt231();
    legacy_menu::show("CLSF Overflow");
    ERROR_escape("m107", __LINE__, CLSF_INSERT_OVERFLOW);
  }
}
