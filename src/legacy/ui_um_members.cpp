// Member selection of library entries: typed and chosen names, select-all
// by type, a one-step undo, the listing of tools and sets, removal, and the
// paged choice of an entry's members.
#include "ui_um_members.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/error.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/entities.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/name_lists.hpp"
#include "host/legacy/work_files.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "platform/counted_text.hpp"
#include "platform/name_record.hpp"
#include "ui_legacy_text.hpp"
#include "ui_um_name_file.hpp"

namespace {

using legacy_menu::counted;
using legacy_menu::fill;
using legacy_menu::word;

constexpr int kSelectionFlags = 195;
constexpr int kNameField = 20;
// Passed to the name menus as the preselected item, where -1 stands for none. The paged member
// menu uses 0 for the same purpose.
constexpr int kNoDefault = -1;
constexpr const char* kNamePrompt = "Name    =   ";

// One row per kind: its part type and its words.
struct KindWords {
  int type;
  const char* menu_title;
  const char* choose_title;
  // Mode handed to um081a together with `type` when the user picks from a list instead of typing a
  // name.
  int choose_mode;
  const char* none_selected;
  const char* none_in_part;
  const char* remove_title;
  const char* remove_none;
  const char* remove_member_title;
};
// Row order matters: words_of takes row 0 for tools and row 1 for parameter/post sets.
constexpr KindWords kKinds[] = {
    {LEGACY_TYPE_TOOL, "Specify Tool Members*Enter Name*List All", "Select Tools", 1, "No Tools Selected",
     "No Tools in Part", "Specify Tool to Be Removed*Enter Name*List All", "No Tool Selected", "Remove Tool Member"},
    {LEGACY_TYPE_PARAMETER_SET, "Specify Parameter/Post Set Members*Enter Name*List All",
     "Select Parameter/Post Sets", 4, "No Parameter/Post Sets Selected", "No Parameter/Post Sets in Part",
     "Specify Parameter/Post Set to Be Removed*Enter Name*List", "No Parameter/Post Set Selected",
     "Remove Parameter/Post Set Member"},
};

// A kind other than UI_UM_KIND_SETS falls to the tool row, so the index stays inside the table.
const KindWords& words_of(int kind) { return kKinds[kind == UI_UM_KIND_SETS ? 1 : 0]; }
// Normalizes the caller's pointer: null or an unknown value counts as tools, so the code after it
// deals with two kinds only.
int kind_of(const int* kind) { return kind && *kind == UI_UM_KIND_SETS ? UI_UM_KIND_SETS : UI_UM_KIND_TOOLS; }

void tell(const std::string& text) { mtMessage(text.c_str()); }

// The tool types of the select-all menu in menu order (6 is not offered).
constexpr int kToolTypes[] = {1, 2, 3, 4, 5, 7, 8};

// The operation-type ranges of parameter/post sets, in menu order.
struct SetRange {
  const char* name;
  int low;
  int high;
};
// The rows are both the menu and the filter: menu item n is row n-1, so a new row must go where
// its menu entry should appear. Types without a row, such as 17 or 360, are left out by "Select
// All" too, although set_label can still name them.
constexpr SetRange kSetRanges[] = {
    {"Mill Post Commands", 11, 11},   {"Lathe Post Commands", 13, 13}, {"Planar Milling", 110, 110},
    {"Surface Contouring", 210, 211}, {"Parameter Line", 230, 230},    {"Zig-ZAG Surface", 240, 240},
    {"Rough-TO-DEPTH", 250, 250},     {"Cavity Milling", 260, 260},    {"Lathe Rough", 310, 310},
    {"Lathe Finish", 320, 320},       {"Lathe Groove", 330, 330},      {"Lathe Thread", 340, 340},
    {"Lathe Drill", 350, 350},        {"Point-TO-POINT", 450, 450},
};
constexpr int kSetRangeCount = static_cast<int>(std::size(kSetRanges));

// Filter for "Select All" on tools. Type 6 is not in the table, so such tools are skipped there as
// well as in the type menu.
bool tool_type_known(int type) {
  for (int t : kToolTypes)
    if (t == type) return true;
  return false;
}

// `range` counts rows from 1, and a value outside the table, normally 0, means a match in any row.
// For example, range 4 is Surface Contouring, 210 to 211, so type 211 passes; range 0 with type
// 360 matches no row and fails.
bool set_type_in(int range, int type) {
  if (range >= 1 && range <= kSetRangeCount)
    return type >= kSetRanges[range - 1].low && type <= kSetRanges[range - 1].high;
  for (const SetRange& r : kSetRanges)
    if (type >= r.low && type <= r.high) return true;
  return false;
}

// The "SELECT" file, opened new; closed groups and total on the way out.
class SelectFile {
 public:
  // The channel stays open for the object's lifetime, so the menu functions keep one SelectFile on
  // the stack across all rounds of their loop.
  SelectFile() {
    const int length = 1, options = 0;
    int status = 0;
    wf101("SELECT", &length, &options, &channel_, &status);
  }
  // Runs on each way out of the menu functions, Back and Cancel included, so the groups get closed
  // without a call at the individual returns.
  ~SelectFile() {
    int total = 0, status = 0;
    WF_close_groups(&channel_, &total, &status);
  }
  // A copy would hold the same channel and close it a second time.
  SelectFile(const SelectFile&) = delete;
  SelectFile& operator=(const SelectFile&) = delete;

  const int* channel() const { return &channel_; }
  // Opens a group holding the one tag.
  void add_group_of(tag_t tag) {
    // The group must be open before the record is written. Giving each looked-up name its own
    // group lets drop_last_group take back exactly that name.
    int status = 0;
    WF_open_group(&channel_, &status);
    append(&channel_, tag);
  }
  // Undo works by whole groups: after a select-all, which writes its tags into one group, this
  // removes the entire batch.
  void drop_last_group() {
    int dropped = 0, status = 0;
    WF_drop_last_group(&channel_, &dropped, &status);
  }
  // Static and given a channel because UI_UM_select_all_of_type has only its caller's channel, not
  // the SelectFile. A record here is a single word, the tag as a 32-bit integer.
  static void append(const int* channel, tag_t tag) {
    const std::int32_t word = static_cast<std::int32_t>(tag);
    const int count = 1;
    int status = 0;
    WF_write_record(channel, &word, &count, &status);
  }

 private:
  int channel_ = 0;
};

using MemberNameFile = UI_UM_name_file;

// The object of the part type with the name; NULL_TAG when none.
tag_t find_named(const std::string& name, int type) {
  // Starts as NULL_TAG so that a lookup that sets nothing reads as "not found", which is what the
  // callers test for.
  tag_t tag = NULL_TAG;
  const int length = static_cast<int>(name.size());
  um0998(name.c_str(), &length, &type, &tag);
  return tag;
}

// The menu's answer for the caller: values above 3 count as 3.
void leave(int* answer, int value) { legacy_menu::set_answer(answer, value > 3 ? 3 : value); }

// --- The listing's labels.

std::string tool_label(tag_t tool, int type) {
  // Types 3, 4 and 5 have several labels, chosen by the tool's subtype; the others have one fixed
  // label in the switch below.
  struct Subtypes {
    int type;
    std::initializer_list<std::string_view> labels;
  };
  static const Subtypes kSubtypes[] = {
      {3, {"Turn   - Standard", "Turn   - Button", "Turn   - Boring Bar"}},
      {4, {"Groove - Standard", "Groove - Ring Type Joint"}},
      {5, {"Thread - Standard", "Thread - Buttress", "Thread - Acme"}},
  };
  switch (type) {
    case 1: return word("Mill");
    case 2: return word("DRILL");
    case 7: return word("BARREL");
    case 8: return word("T-CUTTER");
    default: break;
  }
  for (const Subtypes& s : kSubtypes) {
    if (s.type != type) continue;
    // Loads the tool's data into the shared block behind mdcmt(), so it has to run before
    // tool_subtype is read; otherwise the label would come from whichever tool was loaded before.
    gmi935(&tool);
    return word(legacy_menu::word_of(s.labels, mdcmt().tool_subtype));
  }
  return "";
}

// Post-command sets: the kind words pick start-up, end of path or in path.
std::string post_label(tag_t set, const char* machine, bool wire) {
  // Wire sets use the codes 4, 5 and 6 where the other machines use 1, 2 and 3. Start-up is looked
  // for in the first value, the other two in the second, and the first match wins: for "Mill" with
  // 1 and 3 the label is built from "Mill Startup Post Commands". Without a match the label is
  // empty.
  int first = 0, second = 0;
  mce_ftn_get_posttypes_ents(&set, &first, &second);
  const char* kind = nullptr;
  if (first == (wire ? 4 : 1))
    kind = "Startup";
  else if (second == (wire ? 5 : 2))
    kind = "End of Path";
  else if (second == (wire ? 6 : 3))
    kind = "in-PATH";
  return kind ? word(std::string(machine) + " " + kind + " Post Commands") : "";
}

std::string set_label(tag_t set, int type) {
  struct Label {
    int type;
    const char* label;
  };
  // Types whose label depends on nothing but the type number. Types 11, 13, 17 and 110 need data
  // from the set itself and are handled in the switch before this table is searched.
  static constexpr Label kLabels[] = {
      {210, "Fixed Axis Surface Contouring"},   {211, "Variable Axis Surface Contouring"},
      {220, "Sequential Surface: Interactive"}, {222, "Sequential Surface: Vesk"},
      {230, "Parameter Line"},                  {240, "Zig-ZAG Surface"},
      {250, "Rough-TO-DEPTH"},                  {260, "Cavity Milling"},
      {310, "Lathe Rough"},                     {320, "Lathe Finish"},
      {330, "Lathe Groove"},                    {340, "Lathe Thread"},
      {350, "Lathe Drill"},                     {360, "Lathe Face"},
      {450, "Point-TO-POINT"},                  {460, "Mill Drive Curve"},
      {461, "Lathe Drive Curve"},               {510, "NESTIN"},
      {520, "Flat Patterns"},                   {530, "Punch Press"},
      {600, "PCB"},                             {700, "Wire Edm"},
  };
  static constexpr const char* kPocketMethods[] = {"Planar Milling", "Zig-ZAG Pocket", "Zig Pocket",
                                                   "Zig Pocket W/Contour", "Follow Pocket", "##19Profile"};
  switch (type) {
    case 11: return post_label(set, "Mill", false);
    case 13: return post_label(set, "Lathe", false);
    case 17: return post_label(set, "Wedm", true);
    case 110: {
      // Fills the shared block that pockep() reads, so it must come before the method is taken
      // from it.
      pe0000(&set);
      // A method outside 1 to 5 becomes 0, which selects the plain "Planar Milling" entry and
      // keeps the index within the six words.
      const int method = pockep().pocket_method;
      return word(legacy_menu::word_of(kPocketMethods, method >= 1 && method <= 5 ? method : 0));
    }
    default: break;
  }
  for (const Label& l : kLabels)
    if (l.type == type) return word(l.label);
  return "";
}

// "Yes-INSTANCE", "Yes" or "No": whether operations use the set.
std::string association(tag_t set, const std::string& name) {
  // The use count decides between "No" and the two "Yes" forms. Only for a used set is the
  // operation looked up, by the set's own name, and its reference count then tells an instance
  // from a single use.
  int uses = 0;
  et0054(&set, &uses);
  if (uses <= 0) return word("##100No");
  const tag_t operation = find_named(name, LEGACY_TYPE_OPERATION);
  const int entity = OPR_ask_legacy_entity_of_tag(operation);
  int record = 0, references = 0;
  um0815(&entity, &record, &references);
  tag_t object = NULL_TAG;
  et0136(&record, &object);
  return word(references > 1 ? "Yes-INSTANCE" : "Yes");
}

// Puts `text` into the line from `column` (from 1), cut at the line's end.
void put(std::string& line, std::size_t column, const std::string& text) {
  // The line never grows: text starting past its end is dropped and longer text is cut. In an
  // 80-character line, 30 characters put at column 57 keep the first 24. `column` must be at least
  // 1, since column - 1 is the offset.
  if (column > line.size()) return;
  line.replace(column - 1, std::min(text.size(), line.size() - column + 1), text.substr(0, line.size() - column + 1));
}

// Returns false once the listing reports a stop; the caller then has to end its output.
bool write_line(const std::string& line) {
  const int length = static_cast<int>(line.size());
  int stop = 0;
  g512(line.c_str(), &length, &stop);
  return stop == 0;
}

// --- Member choice: the pages of the list.
constexpr int kItems = 14;
constexpr int kMemberItemWidth = 30;
// Both sizes leave room for the paging items among the 14: 13 names plus "Next List" on the first
// page, 12 names plus "Previous List" and "Next List" on later ones.
constexpr int kFirstPageNames = 13;
constexpr int kLaterPageNames = 12;

// The name a member record stands for: the object's own name when it still
// has one (never cut), else the record's.
std::string member_name(const MemberNameFile::Record& record) {
  // The first word of a record is the object's tag. The full name matters because the removal menu
  // passes the result to find_named, where a shortened name might not match.
  if (const host::geom::Entity* e = host::geom::find(static_cast<tag_t>(record[0])); e && !e->name.empty())
    return e->name;
  return platform::legacy_record_name(record);
}

// Looks up a name for removal: appends the member's tag, or tells why not.
bool add_member_to_remove(SelectFile& select, tag_t entry, int type, const std::string& name) {
  // Two checks with separate messages: the name must belong to an object of this type, and that
  // object must be a member of the entry. Only then is a group written, and the true result lets
  // the caller count it.
  const tag_t object = find_named(name, type);
  if (object == NULL_TAG) {
    tell("Name Not Found");
    return false;
  }
  int member = 0;
  es6412(&entry, &object, &member);
  if (!member) {
    tell("Not a Library Entry Member");
    return false;
  }
  select.add_group_of(object);
  return true;
}

}  // namespace

// With UI_UM_SELECT_OF_TYPE the user first picks a type; with another action the menu is skipped
// and all known types are taken. Both results are set to 0 at the start, so an early return
// reports nothing added. The tags go to the caller's open channel.
void UI_UM_select_all_of_type(const int* object_type, const int* action, const int* channel, int* groups,
                              int* added, int* type_answer) {
  const bool tools = *object_type == LEGACY_TYPE_TOOL;
  legacy_menu::set_answer(added, 0);
  legacy_menu::set_answer(type_answer, 0);
  // For tools this holds a tool type, for sets a row number of kSetRanges counted from 1; the
  // filter in the loop below treats them accordingly.
  int chosen = 0;  // 0: every known type
  if (*action == UI_UM_SELECT_OF_TYPE) {
    std::string entries;
    // Built from the table so that the item numbers match the rows set_type_in uses.
    for (const SetRange& r : kSetRanges) entries += std::string(r.name) + "*";
    const C_MSG_PTR title =
        counted(tools ? "Select All of Tool Type*Choose Option" : "Select All Parameter Set Type*Choose Option");
    const C_LIST list = platform::list_of(tools ? "Mill*DRILL*Turn*Groove*Thread*BARREL*T-CUTTER*" : entries);
    const int none = 0, flags = 0;
    int answer = 0;
    gt101(&title, &list, &none, &flags, &answer);
    legacy_menu::set_answer(type_answer, answer);
    // Back, Cancel, OK without a type and the alternate action take nothing.
    if (answer <= 4) return;
    // List items start at answer 5. For tools, answer 10 is item 6, "BARREL", and kToolTypes[5]
    // gives type 7; the item number itself is no tool type, because 6 is missing from the menu.
    const int item = answer - 4;
    if (tools) {
      if (item > static_cast<int>(std::size(kToolTypes))) return;
      chosen = kToolTypes[item - 1];
    } else {
      if (item > kSetRangeCount) return;
      chosen = item;
    }
  }
  const tag_t part = PART_ask_work_part();
  int count = 0;
  for (tag_t t = RM_start_type_cycle_in_part(part, *object_type); t; t = RM_cycle_by_type(part, *object_type, t)) {
    int type = 0, status = 0;
    if (tools)
      et0931(&t, &type, &status);
    else
      et0731(&t, &type, &status);
    // An object whose type cannot be read is passed over and the cycle goes on.
    if (status != 0) continue;
    const bool taken = tools ? (chosen ? type == chosen : tool_type_known(type)) : set_type_in(chosen, type);
    if (!taken) continue;
    // The group is opened at the first match only, so a search without matches leaves no empty
    // group that a later undo would drop in place of a real one.
    if (count++ == 0) {
      int st = 0;
      WF_open_group(channel, &st);
      if (groups) ++*groups;
    }
    SelectFile::append(channel, t);
  }
  legacy_menu::set_answer(added, count);
}

// Runs the menu until the user leaves: 1 for Back, 2 for Cancel, 3 once something is selected. The
// chosen tags are left in the "SELECT" file, which is closed on return.
void UI_UM_specify_members(const int* kind_given, int* answer) {
  const int kind = kind_of(kind_given);
  const KindWords& w = words_of(kind);
  SelectFile select;
  // `total` counts selected tags and `last_group` those of the latest addition. If one name and
  // then a batch of 5 are added, total is 6; Back lowers it to 1.
  int total = 0, last_group = 0, groups = 0;
  bool undo = false;
  acom().selection_count = 0;

  const C_MSG_PTR title = counted(w.menu_title);
  const C_LIST list = platform::list_of("Choose Name*Select All of Type*Select All*");
  const C_MSG_PTR prompt = counted(kNamePrompt);
  const int none = kNoDefault, flags = kSelectionFlags, length = kNameField;

  // Adds the object of the name as a group of its own.
  auto look_up = [&](const std::string& name) {
    // A set that shares its name with an operation is refused before the set itself is looked up,
    // so the user gets this message rather than "Name Not Found".
    if (kind == UI_UM_KIND_SETS && find_named(name, LEGACY_TYPE_OPERATION) != NULL_TAG) {
      tell("Parameter Set Associated with An Operation");
      return;
    }
    const tag_t object = find_named(name, w.type);
    if (object == NULL_TAG) {
      tell("Name Not Found");
      return;
    }
    select.add_group_of(object);
    ++groups;
    last_group = 1;
    ++total;
    undo = true;
  };

  for (;;) {
    int menu_answer = 0;
    C_MSG_PTR name{};
    gt1050(&title, &list, &none, &flags, &length, &prompt, &menu_answer, &name);
    switch (menu_answer) {
      case 1:
        // Back first undoes the latest addition and only leaves when there is nothing to undo.
        // Since `undo` is cleared afterwards, a second Back in a row leaves the menu, even with
        // earlier selections remaining.
        if (!undo) return leave(answer, 1);
        select.drop_last_group();
        total -= last_group;
        undo = false;
        continue;
      case 2: return leave(answer, 2);
      case 3:
        // Going on needs at least one selected object; an undo may have brought the total back to
        // 0.
        if (total > 0) return leave(answer, 3);
        tell(w.none_selected);
        continue;
      case 5: continue;
      case 6: look_up(legacy_menu::text_of(&name)); continue;
      case 7: {
        const C_MSG_PTR choose_title = counted(w.choose_title);
        const C_MSG_PTR subtitle = counted("Choose Name");
        int chosen = 0;
        C_MSG_PTR chosen_name{};
        um081a(&choose_title, &subtitle, &w.type, &w.choose_mode, &chosen, &chosen_name);
        // Answers 1 and 2 of the name list return to this menu without a lookup; a chosen name
        // takes the same path as a typed one.
        if (chosen != 1 && chosen != 2) look_up(legacy_menu::text_of(&chosen_name));
        continue;
      }
      case 8:
      case 9: {
        const int action = menu_answer == 8 ? UI_UM_SELECT_OF_TYPE : UI_UM_SELECT_ALL;
        int added = 0, type_answer = 0;
        UI_UM_select_all_of_type(&w.type, &action, select.channel(), &groups, &added, &type_answer);
        // When nothing was added, the undo state stays as it was, so Back still takes back the
        // addition before it.
        if (added > 0) {
          last_group = added;
          total += added;
          undo = true;
        }
        continue;
      }
      default: {
        const int zero = 0;
        UI_UM_list_tools_and_sets(&kind, &zero);
        continue;
      }
    }
  }
}

void UI_UM_list_tools_and_sets(const int* kind_given, const int*) {
  const int kind = kind_of(kind_given);
  const KindWords& w = words_of(kind);
  const bool sets = kind == UI_UM_KIND_SETS;
  MemberNameFile file;
  const int mode = 1;
  int status = 0;
  // Fills the name file with the part's objects of this type; status 1 means there are none. This
  // is settled before the listing device is opened, so no window appears just for the message.
  um081b(file.channel(), &w.type, &mode, nullptr, &status);
  if (status == 1) return tell(w.none_in_part);

  const int opened = BASE_LISTWIN_open_device();
  // Ends the listing on each return below, also when the user stops it midway. g513 gets the
  // opened device before the window device is closed.
  struct Close {
    int opened;
    ~Close() {
      g513(&opened);
      BASE_LISTWIN_close_device();
    }
  } close{opened};

  std::string header(60, ' ');
  if (sets) {
    // 70 columns fit the last heading exactly: 16 characters from column 55.
    header.resize(70, ' ');
    put(header, 1, "Parameter/Post Set    Type");
    put(header, 55, "Associated Oper.");
  } else {
    put(header, 1, "Tool                  Type");
    // Cuts the heading right after "Type", which ends at column 26.
    header.resize(26);
  }
  if (!write_line(header) || !write_line(" ")) return;
  for (const MemberNameFile::Record& r : file.records()) {
    std::string line(80, ' ');
    const std::string name = platform::legacy_record_name(r);
    const tag_t tag = static_cast<tag_t>(r[0]);
    put(line, 1, name);
    // The label field runs to the next column, so a longer name is cut at 22.
    const std::string label = sets ? set_label(tag, r[1]) : tool_label(tag, r[1]);
    // Sets get 34 columns, 23 to 56, leaving column 57 onward for the association; tools get 58,
    // up to the line's end at 80.
    put(line, 23, legacy_menu::field(label, (sets ? 56 : 80) - 22));
    if (sets) put(line, 57, association(tag, name));
    if (!write_line(line)) return;
  }
}

// Collects members to remove in the "SELECT" file. Unlike the selection menu there is no undo:
// Back and Cancel leave at once with 1 or 2, and 3 is returned only after at least one name passed
// add_member_to_remove.
void UI_UM_specify_members_to_remove(const tag_t* entry, const int* name_length, const char* entry_name,
                                     const int* kind_given, int* answer) {
  const int kind = kind_of(kind_given);
  const KindWords& w = words_of(kind);
  SelectFile select;
  int total = 0;
  const C_MSG_PTR title = counted(w.remove_title);
  const C_LIST list = platform::list_of("Choose Name*");
  const C_MSG_PTR prompt = counted(kNamePrompt);
  const int none = kNoDefault, flags = kSelectionFlags, length = kNameField;

  for (;;) {
    int menu_answer = 0;
    C_MSG_PTR name{};
    gt1050(&title, &list, &none, &flags, &length, &prompt, &menu_answer, &name);
    switch (menu_answer) {
      case 1:
      case 2: return leave(answer, menu_answer);
      case 3:
        if (total > 0) return leave(answer, 3);
        tell(w.remove_none);
        continue;
      case 5: continue;
      case 6:
        if (add_member_to_remove(select, *entry, w.type, legacy_menu::text_of(&name))) ++total;
        continue;
      case 7: {
        const C_MSG_PTR member_title = counted(w.remove_member_title);
        const C_MSG_PTR subtitle = counted("Choose Name");
        std::string chosen;
        const int result = UI_UM_select_reference_set_member(&member_title, &subtitle, *entry, kind, &chosen);
        // Result 2 also comes back when the entry has no members to show, so that case ends this
        // menu as well. Result 1 falls through and shows the menu again.
        if (result == 2) return leave(answer, 2);
        if (result == 3 && add_member_to_remove(select, *entry, w.type, chosen)) ++total;
        continue;
      }
      default: mr1006(entry, name_length, entry_name, &kind); continue;
    }
  }
}

// Returns 1 or 2 as the menu answered, 2 also for an empty list, and 3 when a name was picked.
// Members are written to a name file, sorted there and then shown page by page.
int UI_UM_select_reference_set_member(const C_MSG_PTR* title, const C_MSG_PTR* subtitle, tag_t entry, int kind,
                                      std::string* chosen) {
  // A NULL_TAG entry yields no set and so an empty member list; a bad tag raises an error instead.
  const ZQS::Assy::ReferenceSet* set = UI_UM_ask_reference_set(entry);
  const std::vector<tag_t> members = set ? set->AskMembers() : std::vector<tag_t>{};
  MemberNameFile file;
  for (tag_t m : members) {
    const host::geom::Entity* e = host::geom::find(m);
    // Members that no longer exist or have no name cannot be offered for choice by name.
    if (!e || e->name.empty()) continue;
    if (kind == UI_UM_KIND_TOOLS && e->type != LEGACY_TYPE_TOOL) continue;
    const auto record = platform::legacy_name_record(static_cast<int>(m), kind, e->name);
    const int count = host::kNameRecordWords;
    int status = 0;
    WF_write_record(file.channel(), record.data(), &count, &status);
  }
  int status = 0;
  // Must run before the records are read, since the pages index into the vector read from the
  // sorted file.
  umsort(file.channel(), &status);
  const std::vector<MemberNameFile::Record> records = file.records();
  if (records.empty()) {
    tell("No Members in This Library Entry");
    return 2;
  }

  const std::string head = word(legacy_menu::text_of(title));
  const std::string cue = word(legacy_menu::text_of(subtitle));
  // A stack of the first record index of each page on the way to the current one; its size is the
  // page number. With 30 names the pages start at 0, 13 and 25. "Next List" pushes a start and
  // "Previous List" pops one.
  std::vector<std::size_t> page_starts{0};
  for (;;) {
    const std::size_t page = page_starts.size();
    const std::size_t start = page_starts.back();
    const std::size_t room = page == 1 ? kFirstPageNames : kLaterPageNames;
    // The subtraction cannot wrap: a new start is pushed only when records remain after the
    // current page.
    const std::size_t shown = std::min(room, records.size() - start);
    const bool more = start + shown < records.size();
    const bool previous = page > 1;

    legacy_menu::ItemList items(kMemberItemWidth, kItems);
    for (std::size_t i = 0; i < shown; ++i)
      items.set(static_cast<int>(i) + 1, platform::legacy_record_name(records[start + i]));
    // Follows directly after the last name, so it is item 13 on a full later page and item 6 on a
    // last page with 5 names; 0 means there is no such item.
    const int previous_item = previous ? static_cast<int>(shown) + 1 : 0;
    if (previous) items.set(previous_item, word("Previous List"));
    items.set(kItems, word("Next List"));
    // "Next List" is filled in above on every page, but without further records the count stops
    // before it and keeps it hidden.
    items.set_count(more ? kItems : static_cast<int>(shown) + (previous ? 1 : 0));
    // Preselects "Next List" while there is more, then "Previous List" on the last page, and
    // nothing when one page holds all.
    const int default_item = more ? kItems : previous_item;

    // A heading longer than 29 characters is shown without the page number.
    const std::string page_title = head.size() <= 29
                                       ? fill("%C - Page #%I*%C", {head, std::to_string(page), cue})
                                       : fill("%C*%C", {head, cue});
    const C_MSG_PTR menu_title = counted(page_title);
    const int flags = 0x8000;
    int answer = 0;
    gt101(&menu_title, items.get(), &default_item, &flags, &answer);
    if (answer == 1 || answer == 2) return answer;
    // Items start at answer 5. On page 2, which starts at 13, answer 7 is item 3 and picks
    // records[15].
    const int item = answer - 4;
    if (item < 1) continue;
    if (previous && item == previous_item) {
      page_starts.pop_back();
      continue;
    }
    if (more && item == kItems) {
      page_starts.push_back(start + shown);
      continue;
    }
    if (item > static_cast<int>(shown)) continue;
    // `chosen` may be null when the caller wants only the result.
    if (chosen) *chosen = member_name(records[start + static_cast<std::size_t>(item) - 1]);
    return 3;
  }
}

namespace {

// A tag without object, or an object of another class, is the caller's
// fault and raised as the host raises it.
ZQS::Assy::ReferenceSet* UI_UM_cast_reference_set(tag_t tag) {
  // The order separates the two errors: a tag without an object is reported as deleted, and only
  // an existing object of the wrong class as a bad object.
  if (RM_ask_entity_type(tag) == 0) ZQS::OM::ThrowDeletedTagError(tag);
  ZQS::Assy::ReferenceSet* set = OM_ask_reference_set(tag);
  if (!set) ZQS::OM::ThrowBadObjectError(tag);
  return set;
}

}  // namespace

ZQS::Assy::ReferenceSet* UI_UM_ask_reference_set(tag_t tag) {
  // NULL_TAG is a valid "no entry" and gives null; other tags either give a set or raise an error.
  if (tag == NULL_TAG) return nullptr;
  // This additional class check runs only when the checking level is above 0; the checks in the
  // cast below do not depend on it.
  if (MACH__checking_level() > 0) OM_check_tag_class(tag, LEGACY_TYPE_LIBRARY_ENTRY);
  return UI_UM_cast_reference_set(tag);
}
