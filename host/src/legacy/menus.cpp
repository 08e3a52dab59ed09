/*
 * Shows the legacy menus as toolkit dialogs and turns the toolkit's answers into legacy answer
 * numbers. The public routines pass their name and shape to choice_menu, run_selection,
 * value_entry or text_entry, which read the title, fill a Menu with items, run it and translate
 * the result. Back, Cancel, OK and the alternate action are 1 to 4 in each family, and higher
 * numbers depend on the family. A title that cannot be read answers Cancel, and a null answer
 * pointer means that no dialog is shown.
 */
#include "host/legacy/menus.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "adapters.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "legacy/counted_text.hpp"
#include "toolkit/help_guard.hpp"

namespace {

using host::legacy::TitleLines;

constexpr int kAlternateBit = 2;

// The answers every legacy menu shares.
enum LegacyAnswer : int { kBack = 1, kCancel = 2, kOk = 3, kAlternate = 4 };

// A legacy menu as toolkit entries: numbered buttons, the alternate action,
// the default shown, a text field, a pick field, value fields. The items
// keep pointers into `texts`, so the vectors are sized before they are bound.
class Menu {
 public:
  // The routine name is kept as a pointer, so it must outlive the menu; the callers pass string
  // literals.
  Menu(const char* routine, TitleLines title, int flags) : routine_(routine), title_(std::move(title)) {
    attrs_.menu_flags = flags;
  }

  void entries(const std::vector<std::string>& labels) {
    // A pressed button is recognized by its item index, so the position of the first numbered
    // button is recorded before the buttons are added. entryOf later subtracts it.
    attrs_.numbered_first = static_cast<int>(items_.size());
    attrs_.numbered_count = static_cast<int>(labels.size());
    for (const auto& label : labels) add(MT_KIND_BUTTON, label);
  }

  void alternate() {
    // The alternate button needs both the flag and a text for it in the title. Flags of 3 contain
    // the value 2 and allow it, flags of 4 do not.
    if (!(attrs_.menu_flags & kAlternateBit) || title_.alternate.empty()) return;
    attrs_.alternate_entry = static_cast<int>(items_.size());
    add(MT_KIND_BUTTON, title_.alternate);
  }

  // The default entry (from 1) shown by its label; none outside the list.
  void defaultEntry(const std::vector<std::string>& labels, int entry) {
    bool inside = entry >= 1 && entry <= static_cast<int>(labels.size());
    add(MT_KIND_LABEL, "Default: " + (inside ? labels[static_cast<std::size_t>(entry - 1)] : std::string("none")));
  }

  void label(const std::string& text) { add(MT_KIND_LABEL, text); }

  // A text field bound to `storage`, refusing texts beyond `max_length`.
  void textField(const std::string& label, std::string* storage, int max_length) {
    // The index is recorded because checkFields asks the open dialog for the text by item number.
    // The bound string belongs to the caller and must live until run returns.
    attrs_.text_entry = static_cast<int>(items_.size());
    MT_item_s& item = add(MT_KIND_TEXT, label);
    item.text_value = storage;
    max_length_ = max_length;
  }

  // The toolkit only delivers the pick as text here. checkFields turns that text into an object
  // and a position when OK is pressed.
  void pickField(std::string* storage) {
    attrs_.pick_entry = static_cast<int>(items_.size());
    MT_item_s& item = add(MT_KIND_TEXT, "Picked Object");
    item.text_value = storage;
  }

  // The toolkit works directly on the caller's variable, so the pointer must stay valid until run
  // returns.
  void intField(const std::string& label, int* value) { add(MT_KIND_INTEGER, label).int_value = value; }
  void realField(const std::string& label, double* value) { add(MT_KIND_REAL, label).real_value = value; }

  // Back and Cancel write the fields to the caller too (the toolkit writes
  // them on the other answers).
  void writeOnEveryAnswer() {
    MT_item_s& hook = add(MT_KIND_CLOSE_HOOK, "");
    hook.dialog_fn = [](DLG_cb_data_s* cb, void*, MT_call_data_s*) {
      MT_update_dialog_data(cb->dialog);
      return 1;
    };
  }

  // Shows the menu under its help context; answers the toolkit's answer.
  int run() {
    // Only text and pick fields need a check on OK. The hook receives this menu as its client, so
    // the menu must stay in place while the dialog is up.
    if (attrs_.text_entry >= 0 || attrs_.pick_entry >= 0) {
      MT_item_s& hook = add(MT_KIND_OK_HOOK, "");
      hook.dialog_fn = &Menu::checkFields;
      hook.dialog_client = this;
    }
    // The guard must be a named local: it then lives until the dialog has returned, so the help
    // context covers the whole time the menu is shown.
    host::HelpContextGuard help(routine_);
    return mtDialogExtended(title_.cue.c_str(), title_.title.c_str(), static_cast<int>(items_.size()), items_.data(),
                            &attrs_);
  }

  // The numbered entry (from 1) a toolkit answer chose, 0 for another answer.
  int entryOf(int toolkit_answer) const {
    int k = toolkit_answer - attrs_.numbered_first;
    return attrs_.numbered_first >= 0 && toolkit_answer >= 0 && k >= 0 && k < attrs_.numbered_count ? k + 1 : 0;
  }
  bool isAlternate(int toolkit_answer) const {
    return attrs_.alternate_entry >= 0 && toolkit_answer == attrs_.alternate_entry;
  }

 private:
  // The returned reference is good only until the next add, since the vector may move its items
  // when it grows. Callers set their fields on it at once.
  MT_item_s& add(int kind, const std::string& label) {
    items_.emplace_back();
    MT_initialize_item(&items_.back(), kind, label.c_str());
    return items_.back();
  }

  // OK takes a text that fits its field, and a pick of an object that can
  // be picked here (a pick of nothing pickable is refused as the graphics
  // window refuses it, with the toolkit's usage error).
  static int checkFields(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
    Menu* menu = static_cast<Menu*>(client);
    if (menu->attrs_.text_entry >= 0 && menu->max_length_ >= 0) {
      std::string text = mtAskItemText(cb->dialog, menu->attrs_.text_entry);
      // Returning 0 keeps OK from being taken, so the user can shorten the text. The length is
      // counted in bytes, and a limit of 0 accepts only an empty text.
      if (static_cast<int>(text.size()) > menu->max_length_) {
        mtErrorDialog("Error", {"Text Too Long - At Most " + std::to_string(menu->max_length_) + " Characters"});
        return 0;
      }
    }
    // OK can be tried more than once, so the object from an earlier attempt is cleared before the
    // field is read again. An empty field leaves it at 0, which selection_menu reads as no pick.
    menu->picked_ = 0;
    if (menu->attrs_.pick_entry >= 0) {
      std::string picked = mtAskItemText(cb->dialog, menu->attrs_.pick_entry);
      if (!picked.empty()) menu->picked_ = SEL_resolve_pick(picked, menu->pick_position_);
    }
    return 1;
  }

  const char* routine_;
  TitleLines title_;
  std::vector<MT_item_s> items_;
  MT_dialog_attrs_s attrs_;
  // A negative length switches the check off. textField replaces it with the field's own limit.
  int max_length_ = -1;

 public:
  tag_t picked_ = 0;  // the object picked when OK was taken
  double pick_position_[3] = {0, 0, 0};
};

// Reads a title; a bad one is reported and the menu answers Cancel.
bool read_title(const C_MSG_PTR* title, TitleLines& lines) {
  std::string text;
  if (!host::legacy::read_counted(title, text)) {
    mtErrorDialog("Error", {"Invalid Menu Text"});
    return false;
  }
  lines = host::legacy::split_title(text);
  return true;
}

// The shared answers: Back, Cancel, OK and the alternate action; 0 for the others.
int common_answer(const Menu& menu, int toolkit_answer) {
  switch (toolkit_answer) {
    case MT_ANSWER_BACK: return kBack;
    case MT_ANSWER_CANCEL: return kCancel;
    case MT_ANSWER_OK: return kOk;
    default: return menu.isAlternate(toolkit_answer) ? kAlternate : 0;
  }
}

int flags_of(const int* flags) { return flags ? *flags : 0; }

// Numbered entries follow the four shared answers, so entry 1 answers 5 and entry 3 answers 7. The
// default entry is only displayed.
void choice_menu(const char* routine, const C_MSG_PTR* title, const C_LIST* list, const int* default_entry,
                 const int* flags, int* answer) {
  if (!answer) return;
  TitleLines lines;
  if (!read_title(title, lines)) {
    *answer = kCancel;
    return;
  }
  const std::vector<std::string> entries = host::legacy::list_entries(list);
  Menu menu(routine, lines, flags_of(flags));
  menu.entries(entries);
  menu.alternate();
  menu.defaultEntry(entries, default_entry ? *default_entry : 0);
  int toolkit_answer = menu.run();
  int common = common_answer(menu, toolkit_answer);
  *answer = common ? common : 4 + menu.entryOf(toolkit_answer);
}

// The selection menus: `first_entry` answers entry 1; `name_field` and
// `pick_field` say which fields it shows.
struct Selection {
  int answer = kCancel;
  std::string name;
  tag_t tag = 0;
  double position[3] = {0, 0, 0};
};

// Describes how one selection routine differs from the others. As 5 means a pick and 6 a typed
// name, first_entry must be above 5, and above 6 when there is a name field; otherwise an entry
// could not be told from them.
struct SelectionShape {
  const char* routine;
  int first_entry;        // the answer of entry 1
  bool name_field;
  bool pick_field;
};

Selection selection_menu(const SelectionShape& shape, const TitleLines& lines, const std::vector<std::string>& entries,
                         int default_entry, int flags, const std::string& prompt, int name_length) {
  Selection result;
  std::string name;
  std::string picked;
  Menu menu(shape.routine, lines, flags);
  menu.entries(entries);
  menu.alternate();
  menu.defaultEntry(entries, default_entry);
  // A missing prompt falls back to "Name". A negative length becomes 0, because checkFields would
  // take a negative limit as no limit at all.
  if (shape.name_field) menu.textField(prompt.empty() ? "Name" : prompt, &name, std::max(0, name_length));
  if (shape.pick_field) menu.pickField(&picked);
  int toolkit_answer = menu.run();
  // OK is a shared answer too, but it goes on below, where the fields decide what it means.
  if (int common = common_answer(menu, toolkit_answer); common && common != kOk) {
    result.answer = common;
    return result;
  }
  // A numbered button wins over anything typed or picked. With first_entry at 7, entry 2 answers 7
  // - 1 + 2 = 8.
  if (int k = menu.entryOf(toolkit_answer)) {
    result.answer = shape.first_entry - 1 + k;
    return result;
  }
  // OK: a pick, a typed name, or neither.
  if (menu.picked_) {
    result.tag = menu.picked_;
    std::copy(menu.pick_position_, menu.pick_position_ + 3, result.position);
    result.answer = 5;
  } else if (!name.empty()) {
    result.name = name;
    result.answer = 6;
  } else {
    // OK with both fields empty stays a plain OK, which is 3.
    result.answer = kOk;
  }
  return result;
}

std::string prompt_text(const C_MSG_PTR* prompt) {
  std::string text;
  host::legacy::read_counted(prompt, text);
  // The field's label is shown without the blanks and '=' that align it.
  std::size_t end = text.find_last_not_of(" =");
  // "NAME = " becomes "NAME". A prompt of nothing but blanks and '=' becomes empty, and
  // selection_menu then uses its own label.
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Shared by the integer and real value menus, which pass one array and leave the other null. The
// array must hold an element for each label shown, since field i is bound straight to element i. A
// `most` above 0 limits the number of fields, and 0 sets no limit.
void value_entry(const char* routine, const C_MSG_PTR* title, const C_LIST* labels, const int* flags, int* answer,
                 int* ints, double* reals, int most) {
  if (!answer) return;
  TitleLines lines;
  if (!read_title(title, lines)) {
    *answer = kCancel;
    return;
  }
  std::vector<std::string> fields = host::legacy::list_entries(labels);
  if (most > 0 && static_cast<int>(fields.size()) > most) fields.resize(static_cast<std::size_t>(most));
  Menu menu(routine, lines, flags_of(flags));
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (ints) menu.intField(fields[i], &ints[i]);
    if (reals) menu.realField(fields[i], &reals[i]);
  }
  menu.alternate();
  menu.writeOnEveryAnswer();
  int common = common_answer(menu, menu.run());
  *answer = common ? common : kOk;
}

// Says whether a text menu starts from the caller's text and whether it can show a line number
// above the field.
struct TextShape {
  const char* routine;
  bool show_default;
  bool has_number;
};

// The text argument is both input and output: with show_default its content fills the field first,
// and the edited field is written back to it. Because of that, a null text answers Cancel without
// showing a menu.
void text_entry(const TextShape& shape, const C_MSG_PTR* title, const int* max_length, const int* flags,
                const double* number, int* answer, C_MSG_PTR* text) {
  if (!answer) return;
  TitleLines lines;
  if (!read_title(title, lines) || !text) {
    *answer = kCancel;
    return;
  }
  std::string shown;
  if (shape.show_default && !host::legacy::read_counted(text, shown)) {
    mtErrorDialog("Error", {"Invalid Menu Text"});
    *answer = kCancel;
    return;
  }
  // The field holds at most what the caller's text can.
  int most = std::min(max_length ? std::max(0, *max_length) : C_MSG_CHARS, C_MSG_CHARS);
  // The field edits a copy, so that the starting text is still there to compare with after the
  // dialog.
  std::string field = shown;
  Menu menu(shape.routine, lines, flags_of(flags));
  if (shape.has_number && number) {
    menu.label(host::format("Line Number %.4f", *number));
  }
  menu.textField("Text", &field, most);
  menu.alternate();
  menu.writeOnEveryAnswer();
  int common = common_answer(menu, menu.run());
  // A text longer than the field was refused on OK; left by Back or Cancel
  // it never reaches the caller, whose text stays as it was.
  if (static_cast<int>(field.size()) <= most) host::legacy::write_counted(text, field);
  // OK answers 5 when the text was changed and 3 when it was not. Without a default the starting
  // text is empty, so typing anything gives 5 and leaving the field blank gives 3.
  if (common == kOk) common = field != shown ? 5 : kOk;
  *answer = common ? common : kOk;
}

}  // namespace

void gt101(const C_MSG_PTR* title, const C_LIST* list, const int* default_entry, const int* flags, int* answer) {
  choice_menu("gt101", title, list, default_entry, flags, answer);
}

// Differs from gt101 only in the routine name, which selects the help context.
void gt151(const C_MSG_PTR* title, const C_LIST* list, const int* default_entry, const int* flags, int* answer) {
  choice_menu("gt151", title, list, default_entry, flags, answer);
}

namespace {

// Carries the outputs of a selection menu to the caller. The tag, name and position pointers may
// be null, and a null one is skipped.
void run_selection(const SelectionShape& shape, const C_MSG_PTR* title, const C_LIST* list,
                   const int* default_entry, const int* flags, const int* name_length, const C_MSG_PTR* prompt,
                   int* answer, C_MSG_PTR* name, tag_t* tag, double* position) {
  if (!answer) return;
  // Cleared before the title is read, so a bad title also leaves no old object in the caller's
  // tag.
  if (tag) *tag = 0;
  TitleLines lines;
  if (!read_title(title, lines)) {
    *answer = kCancel;
    return;
  }
  // The limit never exceeds what a message text can hold, which also applies when the caller gives
  // no length.
  int length = name_length ? std::min(*name_length, C_MSG_CHARS) : C_MSG_CHARS;
  Selection s = selection_menu(shape, lines, host::legacy::list_entries(list), default_entry ? *default_entry : 0,
                               flags_of(flags), prompt_text(prompt), length);
  *answer = s.answer;
  // In the menus without a name field, 6 can be the first numbered entry. Those routines pass a
  // null name, which keeps this line from writing an empty text for it.
  if (name && s.answer == 6) host::legacy::write_counted(name, s.name);
  if (tag) *tag = s.tag;
  // The position is written only for a pick; after other answers the caller's array keeps its old
  // content.
  if (position && s.answer == 5) std::copy(s.position, s.position + 3, position);
}

}  // namespace

// Without a pick field the answer 5 does not occur here; a typed name answers 6 and the entries
// start at 7.
void gt1050(const C_MSG_PTR* title, const C_LIST* list, const int* default_entry, const int* flags,
            const int* name_length, const C_MSG_PTR* prompt, int* answer, C_MSG_PTR* name) {
  run_selection({"gt1050", 7, true, false}, title, list, default_entry, flags, name_length, prompt, answer, name,
                nullptr, nullptr);
}

void gt1052(const C_MSG_PTR* title, const C_LIST* list, const int* default_entry, const int* flags,
            const int* name_length, const C_MSG_PTR* prompt, int* answer, C_MSG_PTR* name, tag_t* tag,
            double position[3]) {
  run_selection({"gt1052", 7, true, true}, title, list, default_entry, flags, name_length, prompt, answer, name, tag,
                position);
}

// Without a name field the answer 6 does not occur here, yet the entries still start at 7.
void b218(const C_MSG_PTR* title, const C_LIST* list, const int* default_entry, const int* flags, int* answer,
          tag_t* tag, double position[3]) {
  run_selection({"b218", 7, false, true}, title, list, default_entry, flags, nullptr, nullptr, answer, nullptr, tag,
                position);
}

// The options start at 6 here. No default is passed, so the menu shows "Default: none", and the
// pick position is not returned.
void b104(const C_MSG_PTR* title, const int* flags, const C_LIST* options, int* answer, tag_t* tag) {
  run_selection({"b104", 6, false, true}, title, options, nullptr, flags, nullptr, nullptr, answer, nullptr, tag,
                nullptr);
}

void gt116(const C_MSG_PTR* title, const C_LIST* labels, const int* flags, int* answer, int* values) {
  value_entry("gt116", title, labels, flags, answer, values, nullptr, 0);
}
// Limited to one field, since value points to a single number: further labels in the list are
// ignored.
void gt107(const C_MSG_PTR* title, const C_LIST* labels, const int* flags, int* answer, double* value) {
  value_entry("gt107", title, labels, flags, answer, nullptr, value, 1);
}
void gt117(const C_MSG_PTR* title, const C_LIST* labels, const int* flags, int* answer, double* values) {
  value_entry("gt117", title, labels, flags, answer, nullptr, values, 0);
}
void gt118(const C_MSG_PTR* title, const C_LIST* labels, const int* flags, int* answer, double* values) {
  value_entry("gt118", title, labels, flags, answer, nullptr, values, 0);
}

// No flags are passed, so this menu never offers the alternate action.
void gt103(const C_MSG_PTR* title, const int* max_length, int* answer, C_MSG_PTR* text) {
  text_entry({"gt103", false, false}, title, max_length, nullptr, nullptr, answer, text);
}
// The unnamed integer argument is neither read nor written.
void gt104(const C_MSG_PTR* title, const int* max_length, int* /*value*/, const int* flags, int* answer,
           C_MSG_PTR* text) {
  text_entry({"gt104", false, false}, title, max_length, flags, nullptr, answer, text);
}
// The caller's text must be readable on entry, because it is shown as the starting value.
void gt109(const C_MSG_PTR* title, const int* max_length, int* /*value*/, const int* flags, int* answer,
           C_MSG_PTR* text) {
  text_entry({"gt109", true, false}, title, max_length, flags, nullptr, answer, text);
}
// The line number appears as a label with four decimals, so 12.5 reads "Line Number 12.5000". No
// length is taken, so the field allows as much as a message text holds.
void gt113(const C_MSG_PTR* title, const double* line_number, int* answer, C_MSG_PTR* text) {
  text_entry({"gt113", false, true}, title, nullptr, nullptr, line_number, answer, text);
}
void at110(const C_MSG_PTR* title, const int* max_length, int* answer, C_MSG_PTR* text) {
  text_entry({"at110", false, false}, title, max_length, nullptr, nullptr, answer, text);
}

void b1070(const C_MSG_PTR* title, const int* flags, const C_LIST* options, int* answer, tag_t* face) {
  // Saves the selection mask before it is changed and restores it on each way out, including the
  // exception below.
  struct MaskGuard {
    SEL_mask_s previous = SEL_ask_mask();
    ~MaskGuard() { SEL_set_mask(previous); }
  } guard;
  SEL_set_mask(SEL_mask_s{{ENTITY_SOLID}});
  tag_t picked = 0;
  run_selection({"b1070", 6, false, true}, title, options, nullptr, flags, nullptr, nullptr, answer, nullptr, &picked,
                nullptr);
  // The mask can only ask for solids, so whether the picked object is a face is checked after the
  // menu has closed. The caller's face is written only once this has passed, and is 0 when nothing
  // was picked.
  if (answer && *answer == 5) {
    const host::geom::Entity* e = host::geom::find(picked);
    if (!e || e->subtype != SOLID_FACE) throw host::UsageError("only a face can be picked here");
  }
  if (face) *face = picked;
}
