#include "legacy/ui_clsf_insert.hpp"

#include <string>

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
    // "Enter Command" (and any answer beyond the list).
    const int unit = 1;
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
