// The library-entry commands and the replace menus through the scripted
// toolkit: what the user was told, which menu came next, and what reached
// the part's library entries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/legacy/common_blocks.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/pickers.hpp"
#include "legacy/ui_um_library_entry.hpp"
#include "library_entry_fixture.hpp"

namespace {

using libent_test::Lines;
using libent_test::Tags;
using host::legacy::create_library_entry;
using host::legacy::create_parameter_set;
using host::legacy::create_tool;
using host::legacy::library_entry_members;

// Every test here starts with the same three objects in the part: a type 1 tool, a type 2 tool and
// a set of type 110. The constructor makes them before the test body, so their tags can go
// straight into member lists.
class UmLibraryEntry : public libent_test::LibraryEntryTest {
 protected:
  UmLibraryEntry() {
    mill = create_tool("MILL_D12", 1);
    drill = create_tool("DRILL_D6", 2);
    set = create_parameter_set("PLANAR_1", 110);
  }
  // Searches kind 1 entries and then kind 2, so a test need not know which kind a command gave the
  // entry. An unknown name yields NULL_TAG, which callers must rule out before they use the tag.
  static tag_t entryNamed(const std::string& name) {
    for (int kind : {1, 2})
      for (tag_t t : host::geom::entities_of_type(LEGACY_TYPE_LIBRARY_ENTRY, kind))
        if (host::geom::find(t)->name == name) return t;
    return NULL_TAG;
  }
  // The help context each dialog was shown under, below the menu's own.
  std::vector<std::string> helpTops() const {
    std::vector<std::string> out;
    // Takes the second context from the top of each dialog's help stack. A stack with fewer than
    // two contexts adds "" rather than nothing, so that index i here still matches
    // ui.dialogs()[i].
    for (const auto& d : ui.dialogs())
      out.push_back(d.help_stack.size() < 2 ? "" : d.help_stack[d.help_stack.size() - 2]);
    return out;
  }
  tag_t mill, drill, set;
};

TEST_F(UmLibraryEntry, CreateCollectsToolsAndRefusesATakenName) {
  // Puts OLD in the part first, so that the first name typed below collides with it.
  create_library_entry("OLD", 1, {drill});
  ui.entry("Create a Library Entry")
      .text("OLD")                   // taken
      .text("NEW_LIB")               // the member menu follows
      .name("MILL_D12")
      .name("DRILL_D6")
      .ok()
      .back()                        // the next name: back to the control menu
      .cancel();
  um0920();
  // The tag is looked up by name because um0920 returns nothing; the ASSERT stops the test before
  // the tag is passed on.
  const tag_t made = entryNamed("NEW_LIB");
  ASSERT_NE(made, NULL_TAG);
  EXPECT_EQ(library_entry_members(made), (Tags{mill, drill}));
  int type = 0, kind = 0;
  // No step of the script chooses a kind, so the 1 read back here is what the create command gives
  // by itself.
  rm515(&made, &type, &kind);
  EXPECT_EQ(kind, 1);
  // The text ends in a blank, unlike the message of the rename command, and the comparison is
  // exact.
  EXPECT_EQ(messages(), Lines{"Name Already Exists "});
  // Two names were typed but only one entry was made: the refused name must not open an undo mark
  // of its own, and the one opened must be closed again.
  EXPECT_EQ(host::legacy::undo_marks_opened(), 1);
  EXPECT_EQ(host::legacy::undo_marks_closed(), 1);
  const auto tops = helpTops();
  EXPECT_EQ(tops.front(), "CAM_All_Libs");
  EXPECT_EQ(tops[1], "Ui_CAM_Libcreate");
  EXPECT_EQ(ui.dialogs()[1].title, "Create a Library Entry");
  EXPECT_EQ(ui.dialogs()[1].cue, "Enter Name of Library Entry");
}

TEST_F(UmLibraryEntry, NameLongerThanTheFieldIsRefused) {
  // The field itself turns down 31 characters and the same dialog stays up, so the Back that
  // follows answers dialog 1 and not a new one.
  ui.entry("Create a Library Entry").text(std::string(31, 'N')).back().cancel();
  um0920();
  EXPECT_EQ(ui.dialogs()[1].refusals, 1);
  EXPECT_EQ(host::geom::entities_of_type(LEGACY_TYPE_LIBRARY_ENTRY, 1).size(), 0u);
}

TEST_F(UmLibraryEntry, EntryByNameRefusesWhatIsNoEntry) {
  create_library_entry("LIB", 1, {mill});
  // Tries an existing object that is not an entry, then a name nobody has, then OK with nothing
  // entered. The first two share one message and the third has its own. The first Cancel leaves
  // the entry menu, the second the control menu.
  ui.entry("Add to a Library Entry").name("MILL_D12").name("NOPE").ok().cancel().cancel();
  um0920();
  EXPECT_EQ(messages(),
            (Lines{"Invalid Library Entry Name", "Invalid Library Entry Name", "No Library Entry Selected"}));
  EXPECT_EQ(ui.dialogs()[1].title, "Add to a Library Entry");
  EXPECT_EQ(ui.dialogs()[1].cue, "Enter Library Entry Name");
}

TEST_F(UmLibraryEntry, AddByChosenEntryTakesTheEntrysKind) {
  // The entry is empty, so its kind 2 cannot be worked out from members and has to come from the
  // entry itself.
  const tag_t sets = create_library_entry("SETS", 2, {});
  const tag_t other = create_parameter_set("PLANAR_2", 110);
  ui.entry("Add to a Library Entry").entry("Choose Name").entry("SETS");
  ui.name("PLANAR_1").name("PLANAR_2").ok().cancel().cancel();
  um0920();
  EXPECT_EQ(library_entry_members(sets), (Tags{set, other}));
  // Dialogs 0 to 3 are the control menu, the entry menu, the list behind Choose Name and the
  // member menu. The title of the last shows that kind 2 was taken over without asking the user.
  EXPECT_EQ(ui.dialogs()[3].title, "Specify Parameter/Post Set Members");
}

TEST_F(UmLibraryEntry, RemovingTheLastMemberDeletesTheEntry) {
  const tag_t lib = create_library_entry("LIB", 1, {mill, drill});
  // After the first removal the entry menu comes back, which is why LIB is named again for the
  // second round.
  ui.entry("Remove From a Library Entry").name("LIB").name("MILL_D12").ok();  // one left
  ui.name("LIB").name("DRILL_D6").ok();                                       // none left
  ui.cancel().cancel();
  um0920();
  EXPECT_FALSE(host::geom::exists(lib));
  EXPECT_EQ(messages(), Lines{"Library Entry Deleted - No Members"});
  // One mark for each removal. Deleting the emptied entry belongs to the second removal and adds
  // no third mark.
  EXPECT_EQ(host::legacy::undo_marks_opened(), 2);
}

TEST_F(UmLibraryEntry, DeleteAnswers) {
  const struct {
    const char* answer;
    bool deleted;
    const char* next_title;  // the menu shown after the question
  } cases[] = {
      {"entry No", false, "Delete a Library Entry"},
      {"back", false, "Delete a Library Entry"},
      {"cancel", false, "Library Entry Control"},
      {"entry Yes", true, "Delete a Library Entry"},
      {"ok", true, "Delete a Library Entry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const tag_t lib = create_library_entry("LIB", 1, {mill});
    // The dialogs of all cases pile up in one list. From its present size, +0 is the control menu,
    // +1 the entry menu and +2 the question; in the first case that is index 2, with the next menu
    // at 3.
    const std::size_t question = ui.dialogs().size() + 2;
    ui.entry("Delete a Library Entry").name("LIB").script(c.answer);
    // Leave the entry menu when it comes back, then the control menu.
    if (std::string(c.next_title) != "Library Entry Control") ui.cancel();
    ui.cancel();
    um0920();
    // Guards the two index accesses below; a command that ended early would otherwise make them
    // read past the end of the list.
    ASSERT_GT(ui.dialogs().size(), question + 1);
    EXPECT_EQ(ui.dialogs()[question].title, "Delete Library Entry LIB?");
    EXPECT_EQ(ui.dialogs()[question + 1].title, c.next_title);
    EXPECT_EQ(host::geom::exists(lib), !c.deleted);
    // The next case creates LIB again, so an entry that outlived a No, Back or Cancel is deleted
    // here.
    if (host::geom::exists(lib)) es6403(&lib);
  }
}

TEST_F(UmLibraryEntry, ListingShowsKindWordsAtColumn33) {
  create_library_entry("TOOL_LIB", 1, {mill});
  create_library_entry("SET_LIB", 2, {set});
  ui.entry("List Current Library").cancel();
  um0920();
  // Rows are 50 characters wide with the kind word at offset 32, which is column 33. Each word is
  // given as 14 characters, so replacing 14 leaves the width at 50.
  std::string tool_line(50, ' '), set_line(50, ' ');
  tool_line.replace(0, 8, "TOOL_LIB");
  tool_line.replace(32, 14, "Tool          ");
  set_line.replace(0, 7, "SET_LIB");
  set_line.replace(32, 14, "Parameter/Post");
  EXPECT_EQ(listing(), (Lines{"Library Entry                   Type", " ", tool_line, set_line}));
  EXPECT_EQ(host::legacy_listings_open(), 0);
}

TEST_F(UmLibraryEntry, ListingOfAPartWithoutEntries) {
  // The alternate action of the entry menu runs into the same empty part as the list command,
  // hence the same message twice. The two Cancels then leave the entry menu and the control menu.
  ui.entry("List Current Library").entry("Verify a Library Entry").alt().cancel().cancel();
  um0920();
  EXPECT_TRUE(listing().empty());
  EXPECT_EQ(messages(), (Lines{"No Library Entries in Part", "No Library Entries in Part"}));
}

TEST_F(UmLibraryEntry, VerifyReportsTheEntryUnderItsHelp) {
  create_library_entry("LIB", 1, {mill, drill});
  ui.entry("Verify a Library Entry").name("LIB").cancel().cancel();
  um0920();
  EXPECT_THAT(listing(), ::testing::Contains("Members = 2"));
  EXPECT_EQ(helpTops()[1], "CAM_Lib_Info");
}

TEST_F(UmLibraryEntry, RenameRefusesATakenName) {
  const tag_t lib = create_library_entry("LIB", 1, {mill});
  create_library_entry("OTHER", 1, {drill});
  // The refused name OTHER leads back to the new-name question, not to the choice of entry, so
  // RENAMED can follow at once.
  ui.entry("Rename a Library Entry").name("LIB").text("OTHER").text("RENAMED").cancel().cancel();
  um0920();
  // Looked up by the old tag: a rename keeps the entity and changes only its name.
  EXPECT_EQ(host::geom::find(lib)->name, "RENAMED");
  EXPECT_EQ(messages(), Lines{"Name Already Exists"});
  EXPECT_EQ(host::legacy::names_changed(), 1);
  EXPECT_EQ(ui.dialogs()[1].cue, "Enter Current Name");
  EXPECT_EQ(ui.dialogs()[2].title, "Rename Library Entry");
  EXPECT_EQ(ui.dialogs()[2].cue, "Enter New Name");
}

// --- Replace menus.

struct ReplaceCase {
  const char* step;
  // 1 means replace, 2 keep the existing object, 3 Back and 4 Cancel, for the set menu and the
  // tool menu alike.
  int answer;
  const char* message;  // "" none
};

class UmReplace : public UmLibraryEntry {
 protected:
  int replaceSet(tag_t tag, const std::string& name) {
    const int length = static_cast<int>(name.size());
    // Starts at a value no menu answers, so a call that leaves it unset fails the comparison.
    int answer = -1;
    um0937(name.c_str(), &length, &tag, &answer);
    return answer;
  }
  int replaceTool(tag_t tag, const std::string& name) {
    const int length = static_cast<int>(name.size());
    int answer = -1;
    um0939(name.c_str(), &length, &tag, &answer);
    return answer;
  }
};

TEST_F(UmReplace, AnswerTables) {
  const ReplaceCase set_cases[] = {
      {"back", 3, ""}, {"cancel", 4, ""}, {"ok", 2, "Parameter Set Not Retrieved"},
      {"entry No", 2, "Parameter Set Not Retrieved"}, {"entry Yes", 1, ""},
  };
  for (const auto& c : set_cases) {
    SCOPED_TRACE(c.step);
    // Messages accumulate over the cases, so each case compares the growth and not the total. An
    // empty expected text means no growth.
    const std::size_t before = messages().size();
    ui.script(c.step);
    EXPECT_EQ(replaceSet(set, "PLANAR_1"), c.answer);
    EXPECT_EQ(lastDialog().title, "PLANAR_1 Exists");
    EXPECT_EQ(lastDialog().cue, "Should Parameter Set Be Replaced?");
    const Lines shown = messages();
    EXPECT_EQ(shown.size() - before, *c.message ? 1u : 0u);
    if (*c.message) { EXPECT_EQ(shown.back(), c.message); }
  }
  const ReplaceCase tool_cases[] = {
      {"back", 3, ""}, {"cancel", 4, ""}, {"ok", 2, "Tool Not Retrieved"},
      {"entry No", 2, "Tool Not Retrieved"}, {"entry Yes", 1, ""},
  };
  for (const auto& c : tool_cases) {
    SCOPED_TRACE(c.step);
    const std::size_t before = messages().size();
    ui.script(c.step);
    EXPECT_EQ(replaceTool(mill, "MILL_D12"), c.answer);
    EXPECT_EQ(lastDialog().title, "MILL_D12 Exists");
    EXPECT_EQ(lastDialog().cue, "Should Tool Be Replaced?");
    EXPECT_EQ(messages().size() - before, *c.message ? 1u : 0u);
  }
}

TEST_F(UmReplace, ObjectsInUseAreNotReplaced) {
  const tag_t used_set = create_parameter_set("USED", 260, 1);
  const tag_t member_set = create_parameter_set("MEMBER_SET", 260);
  const tag_t used_tool = create_tool("USED_TOOL", 1);
  host::legacy::set_operation_references(used_tool, 1);
  create_library_entry("LIB", 1, {mill});
  create_library_entry("SETS", 2, {member_set});

  // Each call still asks its question and is told Yes; the refusal comes after that, so the answer
  // is 2 all the same.
  ui.entry("Yes").entry("Yes").entry("Yes").entry("Yes");
  EXPECT_EQ(replaceSet(used_set, "USED"), 2);
  EXPECT_EQ(replaceSet(member_set, "MEMBER_SET"), 2);
  EXPECT_EQ(replaceTool(mill, "MILL_D12"), 2) << "a library-entry member, though no operation uses it";
  EXPECT_EQ(replaceTool(used_tool, "USED_TOOL"), 2);
  // The set menu has one text for both reasons, while the tool menu tells a library member from a
  // tool used in an operation.
  EXPECT_EQ(messages(), (Lines{"Parameter Set Not Deleted|Member of Lib Entry/Referenced in Op",
                               "Parameter Set Not Deleted|Member of Lib Entry/Referenced in Op",
                               "Tool Not Deleted|Member of Library Entry",
                               "Tool Cannot Be Deleted|Referenced in Operation"}));
  EXPECT_TRUE(host::geom::exists(used_set) && host::geom::exists(mill)) << "the menus delete nothing";
}

TEST_F(UmReplace, TheSetBeingEditedIsNeverOfferedForReplacement) {
  globat().edit_mode = 2;
  legacy_copy_text(globat().path_name, sizeof globat().path_name, "PLANAR_1");
  // The length is kept apart from the text and must match it: PLANAR_1 has 8 characters.
  globat().path_name_length = 8;
  EXPECT_EQ(replaceSet(set, "PLANAR_1"), 2) << "a replacement would delete the set in use";
  EXPECT_EQ(messages(), Lines{"PLANAR_1 Exists-YOU Are Editing it|Parameter Set Not Retrieved"});
  EXPECT_TRUE(ui.dialogs().empty());

  // Planning a new operation (mode 1): the same name is asked about.
  globat().edit_mode = 1;
  ui.entry("No");
  EXPECT_EQ(replaceSet(set, "PLANAR_1"), 2);
  EXPECT_EQ(ui.dialogs().size(), 1u);
}

TEST_F(UmReplace, NameLengthsAreBounded) {
  const std::string name = "PLANAR_1";
  const struct {
    int length;
    const char* title;
  } cases[] = {
      {-5, " Exists"},
      {3, "PLA Exists"},
      {1000, "PLANAR_1 Exists"},  // ends at the NUL, never read past it
  };
  // A negative length counts as zero and leaves the name empty, 3 cuts it to PLA, and 1000 stops
  // where the string ends. The scripted Back gives answer 3 each time.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    int answer = 0;
    ui.back();
    um0937(name.c_str(), &c.length, &set, &answer);
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(lastDialog().title, c.title);
  }
  const std::string long_name(100, 'X');
  const int length = 100;
  int answer = 0;
  ui.back();
  // The title is built from the name passed in, not from the name of the tagged tool, so mill can
  // stand in for a tool with 100 characters.
  um0939(long_name.c_str(), &length, &mill, &answer);
  EXPECT_EQ(lastDialog().title, std::string(60, 'X') + " Exists") << "shown cut to what a name record keeps";
}

}  // namespace
