// The library-entry commands and the replace menus of retrieval.
#include "ui_um_library_entry.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "host/legacy/common_blocks.hpp"
#include "host/legacy/library_entries.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/name_lists.hpp"
#include "host/legacy/pickers.hpp"
#include "platform/counted_text.hpp"
#include "platform/name_record.hpp"
#include "ui_legacy_help.hpp"
#include "ui_legacy_text.hpp"
#include "ui_um_members.hpp"
#include "ui_um_name_file.hpp"

namespace {

using legacy_menu::counted;
using legacy_menu::fill;
using legacy_menu::show;
using legacy_menu::word;

constexpr int kEntryNameLength = LIBENT_NAME_LENGTH;
// The longest name given_name keeps, so that a longer one is compared and shown in its shortened
// form.
constexpr int kShownNameLength = host::kNameRecordCharacters;

// A name handed in with its length: the characters up to the length (none
// for a negative one), ending early at a NUL, cut to what a name record keeps.
std::string given_name(const char* name, const int* length) {
  // The pointers are tested before the length is read. strnlen looks at no more than the given
  // length, so the name needs no NUL at its end.
  if (!name || !length || *length <= 0) return {};
  const std::size_t n = ::strnlen(name, static_cast<std::size_t>(*length));
  return std::string(name, std::min(n, static_cast<std::size_t>(kShownNameLength)));
}

// Searches library entries only, so a name used by another type of object is not found. The answer
// is NULL_TAG when no entry has the name.
tag_t find_entry(const std::string& name) {
  tag_t tag = NULL_TAG;
  const int length = static_cast<int>(name.size()), type = LEGACY_TYPE_LIBRARY_ENTRY;
  um0998(name.c_str(), &length, &type, &tag);
  return tag;
}

// The entry kind of a tag: 1 tools, 2 parameter/post sets, 0 no entry.
int entry_kind(tag_t tag) {
  int type = 0, subtype = 0;
  rm515(&tag, &type, &subtype);
  // For an entry the subtype is the kind, so 0 can stand for a tag of another type.
  return type == LEGACY_TYPE_LIBRARY_ENTRY ? subtype : 0;
}

// Asks a name in a 30-character text entry: false on Back (answer 1) or
// Cancel (2); OK without a name asks again.
bool ask_name(const char* title, std::string* name, int* answer) {
  const C_MSG_PTR prompt = counted(title);
  const int length = kEntryNameLength;
  for (;;) {
    C_MSG_PTR text{};
    at110(&prompt, &length, answer, &text);
    // The answer stays with the caller, who can thus tell Back from Cancel after false.
    if (*answer == 1 || *answer == 2) return false;
    if (*answer != 5) continue;
    *name = legacy_menu::text_of(&text);
    while (!name->empty() && name->back() == ' ') name->pop_back();
    // Trailing blanks are gone by now, so a name of blanks alone counts as empty. A true answer
    // therefore comes with a name that is not empty and does not end in a blank.
    if (!name->empty()) return true;
  }
}

// What a command does after its step for the entry.
enum class LibraryNext { EntryMenu, ControlMenu };

// What a step receives: the tag of an existing entry, its own copy of the name stored in the part,
// and a kind other than 0. The copied name stays usable after the step has deleted the entry.
struct LibraryEntry {
  tag_t tag = NULL_TAG;
  std::string name;
  int kind = 0;
};

// The texts that differ between the commands. The title heads both the entry menu and the list of
// names to choose from; the cue belongs to the first, the subtitle to the second.
struct CommandWords {
  const char* title;
  const char* cue;
  const char* choose_subtitle;
};

// The entry menu of a command: asks the entry by name (typed, chosen from
// the part's entries) and runs the command's step for it until the user
// goes back to the control menu.
void for_entry_by_name(const CommandWords& w, const std::function<LibraryNext(const LibraryEntry&)>& step) {
  const C_MSG_PTR command = counted(w.title), cue = counted(w.cue), label = counted("List Current Library");
  C_MSG_PTR title{};
  // Joins title, cue and the label of the extra action into one menu title; that action comes back
  // as answer 4.
  gt250(&command, &cue, &label, &title);
  const C_LIST list = platform::list_of("Choose Name*");
  const C_MSG_PTR prompt = counted("Name    =   ");
  const int none = -1, flags = 195, length = kEntryNameLength;
  // Each pass asks for one entry. A typed and a chosen name take the same way through find_entry
  // below, whereas listing, Back from the choice and a wrong name only start the next pass.
  for (;;) {
    int answer = 0;
    C_MSG_PTR typed{};
    gt1050(&title, &list, &none, &flags, &length, &prompt, &answer, &typed);
    std::string name;
    switch (answer) {
      case 1:
      case 2: return;
      case 4: UI_UM_list_library_entries(); continue;
      case 5: continue;
      case 6: name = legacy_menu::text_of(&typed); break;
      case 7: {
        const C_MSG_PTR subtitle = counted(w.choose_subtitle);
        const int type = LEGACY_TYPE_LIBRARY_ENTRY, mode = 1;
        int chosen = 0;
        C_MSG_PTR chosen_name{};
        um081a(&command, &subtitle, &type, &mode, &chosen, &chosen_name);
        // Back from the list of names returns to the entry menu, Cancel ends the command. Both are
        // tested before the chosen name is read.
        if (chosen == 1) continue;
        if (chosen == 2) return;
        name = legacy_menu::text_of(&chosen_name);
        break;
      }
      // Covers OK without a name, after which the menu appears again.
      default: show("No Library Entry Selected"); continue;
    }
    const tag_t tag = find_entry(name);
    // Kind 0 stands both for a name that was not found and for a tag that is no library entry, so
    // one message serves both.
    const int kind = tag == NULL_TAG ? 0 : entry_kind(tag);
    if (kind == 0) {
      show("Invalid Library Entry Name");
      continue;
    }
    // The entry is looked up only after its kind is confirmed. Its stored name is passed on, not
    // the text the user typed. Unless the step asks for the control menu, the loop goes on to the
    // next entry.
    if (step(LibraryEntry{tag, host::geom::find(tag)->name, kind}) == LibraryNext::ControlMenu) return;
  }
}

// Runs one change of the part inside an undo mark.
template <typename Change>
void within_undo_mark(Change change) {
  // The change has to return normally, because lm02 closes the mark only after it. Results leave
  // the change through variables it captures by reference, and callers report them once the mark
  // is closed.
  const int mode = 1;
  lm100(&mode);
  change();
  lm02();
}

// The replace question of um0937 and um0939: 1 to 6 from the "No*Yes*" menu.
int ask_replace(const std::string& name, const char* question) {
  gt231();
  // The question becomes part of the pattern given to fill, so a percent sign in it would be read
  // as a placeholder.
  const C_MSG_PTR title = counted(fill("%C Exists*" + std::string(question), {name}));
  const C_LIST list = platform::list_of("No*Yes*");
  // The default is item 1, which is No in this list.
  const int default_item = 1, flags = 0x8000;
  for (;;) {
    int answer = 0;
    gt101(&title, &list, &default_item, &flags, &answer);
    // Answer 4 repeats the question, so callers never receive it.
    if (answer != 4) return answer;
  }
}

// The menu's items are answered from 5 on in the order of the list, here No and then Yes. The
// delete question lists Yes first, so its numbers are the other way round.
constexpr int kNo = 5;
constexpr int kYes = 6;

}  // namespace

void um0920() {
  // Covers the whole menu; the Create and Verify commands set up a help context of their own while
  // they run.
  const UI_LEGACY_help_context help("CAM_All_Libs");
  const C_MSG_PTR title = counted("Library Entry Control*Choose Option");
  const C_LIST list = platform::list_of(
      "Create a Library Entry*Add to a Library Entry*Remove From a Library Entry*Delete a Library Entry*"
      "Verify a Library Entry*List Current Library*Rename a Library Entry*");
  const int none = 0, flags = 128;
  using Command = void (*)();
  // The order must match the menu text from its second item on, because the answer less 6 is the
  // index: Add answers 6 and takes element 0, Rename answers 11 and takes element 5.
  static constexpr Command kCommands[] = {UI_UM_add_to_library_entry,  UI_UM_remove_from_library_entry,
                                          UI_UM_delete_library_entry,  UI_UM_verify_library_entry,
                                          UI_UM_list_library_entries,  UI_UM_rename_library_entry};
  for (;;) {
    int answer = 0;
    gt151(&title, &list, &none, &flags, &answer);
    if (answer >= 1 && answer <= 3) return;
    if (answer == 4) continue;
    if (answer >= 6 && answer <= 11) {
      kCommands[answer - 6]();
      continue;
    }
    // Reached by answer 5, the first item. It is not in the table because it needs its own help
    // context, which lasts until the end of this pass.
    const UI_LEGACY_help_context create_help("Ui_CAM_Libcreate");
    UI_UM_create_library_entry();
  }
}

void UI_UM_create_library_entry() {
  // After each entry the name of a further one is asked for. The command ends with Back or Cancel
  // at the name, or with Cancel at the members.
  for (;;) {
    std::string name;
    int answer = 0;
    if (!ask_name("Create a Library Entry*Enter Name of Library Entry", &name, &answer)) return;
    // The name is checked before members are selected, so a name already taken costs the user no
    // selection.
    if (find_entry(name) != NULL_TAG) {
      show("Name Already Exists ");
      continue;
    }
    for (;;) {
      b121();
      const int kind = UI_UM_KIND_TOOLS;
      int members = 0;
      UI_UM_specify_members(&kind, &members);
      // Back at the members starts the selection again, with b121 called first, and keeps the name
      // already entered.
      if (members == 1) continue;
      if (members == 2) return;
      double matrix[9], origin[3];
      v6051(matrix, origin);
      // The entry takes its matrix from v6051, but zeros are passed in place of the origin.
      const double zeros[3] = {0.0, 0.0, 0.0};
      const int length = static_cast<int>(name.size());
      tag_t entry = NULL_TAG;
      int status = 0;
      within_undo_mark([&] { k6411(name.c_str(), &length, matrix, zeros, &kind, &entry, &status); });
      legacy_menu::report("Library Entry Not Created", status);
      b233();
      // Leaves only the inner loop, whether or not the entry was created, and so leads to the next
      // name.
      break;
    }
  }
}

void UI_UM_add_to_library_entry() {
  for_entry_by_name({"Add to a Library Entry", "Enter Library Entry Name", "Choose Library Entry Name"},
                    [](const LibraryEntry& e) {
                      int answer = 0;
                      UI_UM_specify_members(&e.kind, &answer);
                      // Back and Cancel change nothing in the part. b233 runs on every way out,
                      // and only Cancel leads to the control menu.
                      if (answer != 1 && answer != 2) {
                        int status = 0;
                        within_undo_mark([&] { k6412(&e.tag, &status); });
                        legacy_menu::report("Members Not Added", status);
                      }
                      b233();
                      return answer == 2 ? LibraryNext::ControlMenu : LibraryNext::EntryMenu;
                    });
}

void UI_UM_remove_from_library_entry() {
  for_entry_by_name({"Remove From a Library Entry", "Enter Library Entry Name", "Choose Library Entry Name"},
                    [](const LibraryEntry& e) {
                      const int length = static_cast<int>(e.name.size());
                      int answer = 0;
                      // The stored name goes along with its length, and the kind tells the menu
                      // which sort of members the entry holds.
                      UI_UM_specify_members_to_remove(&e.tag, &length, e.name.c_str(), &e.kind, &answer);
                      if (answer != 1 && answer != 2) {
                        int status = 0;
                        within_undo_mark([&] { k6413(&e.tag, &status); });
                        legacy_menu::report("Members Not Removed", status);
                        // Starts as 1, so the entry is deleted only if es6410 explicitly reports
                        // that it has no members.
                        int has_members = 1;
                        es6410(&e.tag, &has_members);
                        if (!has_members) {
                          // An entry that lost its last member is removed as well. This happens
                          // after the undo mark of the member change has been closed.
                          es6403(&e.tag);
                          show("Library Entry Deleted - No Members");
                        }
                      }
                      b233();
                      return answer == 2 ? LibraryNext::ControlMenu : LibraryNext::EntryMenu;
                    });
}

void UI_UM_delete_library_entry() {
  for_entry_by_name({"Delete a Library Entry", "Enter Library Entry Name", "Choose Library Entry Name"},
                    [](const LibraryEntry& e) {
                      const C_MSG_PTR title = counted(fill("Delete Library Entry %C?", {e.name}));
                      const C_LIST list = platform::list_of("Yes*No*");
                      const int none = 0, flags = 0x8000;
                      int answer = 0;
                      gt101(&title, &list, &none, &flags, &answer);
                      // Yes is listed first here, so Yes is 5 and No is 6.
                      constexpr int kDeleteNo = 6;
                      if (answer == 1 || answer == kDeleteNo) return LibraryNext::EntryMenu;
                      if (answer == 2 || answer == 4) return LibraryNext::ControlMenu;
                      // Reached by every answer other than 1, 2, 4 and 6, which means by OK as
                      // well as by Yes.
                      es6403(&e.tag);
                      return LibraryNext::EntryMenu;
                    });
}

void UI_UM_verify_library_entry() {
  const UI_LEGACY_help_context help("CAM_Lib_Info");
  for_entry_by_name({"Verify a Library Entry", "Enter Library Entry Name", "Choose Library Entry Name"},
                    [](const LibraryEntry& e) {
                      const int length = static_cast<int>(e.name.size());
                      mr1006(&e.tag, &length, e.name.c_str(), &e.kind);
                      return LibraryNext::EntryMenu;
                    });
}

void UI_UM_rename_library_entry() {
  for_entry_by_name({"Rename Library Entry", "Enter Current Name", "Choose Current Name"}, [](const LibraryEntry& e) {
    // Asks until a free name is given or the user leaves. Back returns to the choice of entry,
    // Cancel to the control menu.
    for (;;) {
      std::string name;
      int answer = 0;
      if (!ask_name("Rename Library Entry*Enter New Name", &name, &answer))
        return answer == 2 ? LibraryNext::ControlMenu : LibraryNext::EntryMenu;
      // The entry being renamed is among those searched, so its own present name is refused too.
      if (find_entry(name) != NULL_TAG) {
        show("Name Already Exists");
        continue;
      }
      ZQS::Attr::UserName::Set(e.tag, name);
      // Called after the name is set, so that it finds the entry with its new name.
      at020(&e.tag);
      return LibraryNext::EntryMenu;
    }
  });
}

void UI_UM_list_library_entries() {
  UI_UM_name_file file;
  const int type = LEGACY_TYPE_LIBRARY_ENTRY, mode = 1;
  int status = 0;
  // No count is asked for; the loop below goes by the records in the file.
  um081b(file.channel(), &type, &mode, nullptr, &status);
  // Tested before g510, so that a part without entries opens no listing window.
  if (status == 1) return show("No Library Entries in Part");
  int listing = 0;
  g510(&listing);
  if (listing == LISTING_REFUSED) return;
  // Declared only after the listing has been accepted, so g511 runs on each return from here on
  // but not after a refusal.
  struct Close {
    ~Close() { g511(); }
  } close;
  auto write = [](const std::string& line) {
    const int length = static_cast<int>(line.size());
    int stop = 0;
    g512(line.c_str(), &length, &stop);
    return stop == 0;
  };
  if (!write("Library Entry                   Type") || !write(" ")) return;
  // The column counts from 1: the kind starts at index 32 and fills 14 characters, up to index 45
  // of 50. A name of 30 characters ends at index 29 and stays clear of it.
  constexpr std::size_t kLine = 50, kKindColumn = 33, kKindWidth = 14;
  for (const UI_UM_name_file::Record& r : file.records()) {
    std::string line(kLine, ' ');
    const std::string name = platform::legacy_record_name(r);
    // As many characters are replaced as are put in, so the line keeps its 50 characters and the
    // kind its column. A longer name is cut.
    line.replace(0, std::min(name.size(), kLine), name.substr(0, kLine));
    // The second word of a record holds the entry's kind; for a value other than 1 or 2 the column
    // stays blank.
    const std::string kind = r[1] == 1 ? word("##53Tool") : r[1] == 2 ? word("Parameter/Post") : "";
    if (!kind.empty()) line.replace(kKindColumn - 1, kKindWidth, legacy_menu::field(kind, kKindWidth));
    if (!write(line)) return;
  }
}

void um0937(const char* name, const int* name_length, const tag_t* set, int* answer) {
  const std::string text = given_name(name, name_length);
  const globat_s& g = globat();
  // The stored length is limited to the size of the field, so a negative or too large value cannot
  // read outside it.
  const std::string edited(g.path_name, std::clamp(g.path_name_length, 0, static_cast<int>(sizeof g.path_name)));
  // An empty name is ruled out first, because it would equal an empty path name and look like the
  // set being edited.
  if ((g.edit_mode == 2 || g.edit_mode == 4) && !text.empty() && text == edited) {
    // The set being edited stays: it is never offered for replacement.
    gt231();
    const C_MSG_PTR message = counted(fill("%C Exists-YOU Are Editing it*Parameter Set Not Retrieved", {text}));
    gt112a(&message);
    return legacy_menu::set_answer(answer, UI_UM_NOT_RETRIEVED);
  }
  const int chosen = ask_replace(text, "Should Parameter Set Be Replaced?");
  switch (chosen) {
    case 1: return legacy_menu::set_answer(answer, UI_UM_REPLACE_BACK);
    case 2: return legacy_menu::set_answer(answer, UI_UM_REPLACE_CANCEL);
    // OK without a choice counts as No.
    case 3:
    case kNo: show("Parameter Set Not Retrieved"); return legacy_menu::set_answer(answer, UI_UM_NOT_RETRIEVED);
    case kYes: {
      int uses = 0, member = 0;
      et0054(set, &uses);
      opt_ftn_is_library_member(set, &member);
      // A set that is used or belongs to a library entry stays in the part even after Yes. The
      // function itself deletes nothing; UI_UM_REPLACE only tells the caller that the set may be
      // replaced.
      if (uses > 0 || member) {
        const C_MSG_PTR message = counted("Parameter Set Not Deleted*Member of Lib Entry/Referenced in Op");
        gt112a(&message);
        return legacy_menu::set_answer(answer, UI_UM_NOT_RETRIEVED);
      }
      return legacy_menu::set_answer(answer, UI_UM_REPLACE);
    }
    // An answer the menu does not define is treated as Back.
    default: return legacy_menu::set_answer(answer, UI_UM_REPLACE_BACK);
  }
}

// Works like um0937 but without the test for an object being edited, and with a separate message
// for each reason to keep the tool. It too only answers and leaves the replacing to the caller.
void um0939(const char* name, const int* name_length, const tag_t* tool, int* answer) {
  const std::string text = given_name(name, name_length);
  const int chosen = ask_replace(text, "Should Tool Be Replaced?");
  switch (chosen) {
    case 1: return legacy_menu::set_answer(answer, UI_UM_REPLACE_BACK);
    case 2: return legacy_menu::set_answer(answer, UI_UM_REPLACE_CANCEL);
    case 3:
    case kNo: show("Tool Not Retrieved"); return legacy_menu::set_answer(answer, UI_UM_NOT_RETRIEVED);
    case kYes: {
      int member = 0, references = 0;
      opt_ftn_is_library_member(tool, &member);
      // Membership is tested first, so the references are counted only for a tool outside all
      // library entries, and the user sees one reason at a time.
      if (member) {
        const C_MSG_PTR message = counted("Tool Not Deleted*Member of Library Entry");
        gt112a(&message);
        return legacy_menu::set_answer(answer, UI_UM_NOT_RETRIEVED);
      }
      const int operations = LEGACY_TYPE_OPERATION;
      um0816(tool, &operations, &references);
      // A single operation that refers to the tool is enough to keep it.
      if (references > 0) {
        const C_MSG_PTR message = counted("Tool Cannot Be Deleted*Referenced in Operation");
        gt112a(&message);
        return legacy_menu::set_answer(answer, UI_UM_NOT_RETRIEVED);
      }
      return legacy_menu::set_answer(answer, UI_UM_REPLACE);
    }
    default: return legacy_menu::set_answer(answer, UI_UM_REPLACE_BACK);
  }
}
