// Member selection of library entries through the scripted toolkit: what
// reaches the "SELECT" file (groups, total, the one-step undo), the
// select-all type menus, the tools-and-sets listing, removal and the paged
// member choice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/error.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/entities.hpp"
#include "host/legacy/listing.hpp"
#include "legacy/ui_um_members.hpp"
#include "library_entry_fixture.hpp"

namespace {

using libent_test::Lines;
using libent_test::Tags;
using ::testing::ElementsAre;
using host::legacy::create_library_entry;
using host::legacy::create_parameter_set;
using host::legacy::create_tool;

class UmMembers : public libent_test::LibraryEntryTest {
 protected:
  // Runs the member menu once and returns how the user left it: 1 for Back, 2 for Cancel, 3 for
  // OK. What was picked is read afterwards with selectedGroups() and selectedTotal().
  int specify(int kind) {
    int answer = -1;
    UI_UM_specify_members(&kind, &answer);
    return answer;
  }
  int remove(tag_t entry, int kind) {
    // The name is read from the entry itself, so the tag and the text handed to the menu agree.
    const std::string name = host::geom::find(entry)->name;
    const int length = static_cast<int>(name.size());
    int answer = -1;
    UI_UM_specify_members_to_remove(&entry, &length, name.c_str(), &kind, &answer);
    return answer;
  }
  // Returns everything printed so far, headings included, so rows of the part start at index 2.
  Lines listTools(int kind) {
    const int zero = 0;
    UI_UM_list_tools_and_sets(&kind, &zero);
    return listing();
  }
};

// Tools: a mill first, then drills, a barrel, a type 6 tool (never taken)
// and a drill whose query fails.
class UmToolMembers : public UmMembers {
 protected:
  // The order of creation matters: groups and listing rows are expected in this order, with
  // MILL_D12 in row 2 and DRILL_BAD in row 7.
  UmToolMembers() {
    mill = create_tool("MILL_D12", 1);
    drill = create_tool("DRILL_D6", 2);
    drill2 = create_tool("DRILL_D8", 2);
    barrel = create_tool("BARREL_1", 7);
    odd = create_tool("ODD_6", 6);
    broken = create_tool("DRILL_BAD", 2);
    host::legacy::set_object_query_fails(broken);
  }
  tag_t mill, drill, drill2, barrel, odd, broken;
};

TEST_F(UmToolMembers, NamesTypedAndChosenWithOneStepUndo) {
  // Two names, Back drops only the second, OK.
  ui.name("MILL_D12").entry("Choose Name").entry("DRILL_D6").back().ok();
  EXPECT_EQ(specify(UI_UM_KIND_TOOLS), 3);
  // Every pick is written as a group of its own, so dropping the last group undoes exactly one
  // pick and leaves {mill}.
  EXPECT_EQ(selectedGroups(), (std::vector<Tags>{{mill}}));
  EXPECT_EQ(selectedTotal(), 1);
  EXPECT_EQ(ui.dialogs().front().title, "Specify Tool Members");
  EXPECT_EQ(ui.dialogs().front().cue, "Enter Name");
  EXPECT_EQ(ui.dialogs()[2].title, "Select Tools");
  EXPECT_EQ(ui.dialogs()[2].cue, "Choose Name");

  // Two names, two Backs: the second Back leaves with 1 (undo is one step).
  ui.name("MILL_D12").name("DRILL_D8").back().back();
  // The first Back drops DRILL_D8. The second finds nothing left to undo and leaves the menu.
  EXPECT_EQ(specify(UI_UM_KIND_TOOLS), 1);
  // Leaving with Back does not clear the file: the first pick is still there although the answer
  // is 1.
  EXPECT_EQ(selectedGroups(), (std::vector<Tags>{{mill}}));
  EXPECT_EQ(selectedTotal(), 1);
}

TEST_F(UmToolMembers, OkWithNothingCollectedAndUnknownNamesKeepTheMenu) {
  // A name longer than the 20-character field is refused by the field.
  ui.ok().name("NOPE").name(std::string(21, 'N')).name("MILL_D12").back().alt().cancel();
  // Seven answers but six dialogs: the 21-character name is refused inside dialog 2, which then
  // takes MILL_D12 as its second answer.
  EXPECT_EQ(specify(UI_UM_KIND_TOOLS), 2);
  // The overlong name leaves no message here; only the field's refusal count shows it.
  EXPECT_EQ(lineMessages(), (Lines{"No Tools Selected", "Name Not Found"}));
  EXPECT_EQ(ui.dialogs().size(), 6u);
  EXPECT_EQ(ui.dialogs()[2].refusals, 1);
  EXPECT_EQ(selectedTotal(), 0) << "Back undid the one name";
  ASSERT_FALSE(listing().empty()) << "the alternate action lists the tools";
  EXPECT_EQ(listing().front(), "Tool                  Type");
}

TEST_F(UmToolMembers, SelectAllOfTypeTakesOnlyThatType) {
  const struct {
    const char* type;
    Tags taken;
  } cases[] = {
      {"DRILL", {drill, drill2}},  // a mill comes first in the part; the failed query is skipped
      {"Mill", {mill}},
      {"BARREL", {barrel}},  // the sixth item is tool type 7
      {"T-CUTTER", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Cancel leaves the member menu after the pick, yet the group stays in the file and can be
    // checked. Each specify call starts the file afresh, so the drills of the first case do not
    // show up in the next one.
    ui.entry("Select All of Type").entry(c.type).cancel();
    specify(UI_UM_KIND_TOOLS);
    // A type with no tools, such as T-CUTTER here, writes no group at all rather than an empty
    // one.
    EXPECT_EQ(selectedGroups(), c.taken.empty() ? std::vector<Tags>{} : std::vector<Tags>{c.taken});
  }
}

TEST_F(UmToolMembers, SelectAllTakesKnownTypesAndIsUndoneAsOneGroup) {
  ui.name("MILL_D12").entry("Select All").ok();
  EXPECT_EQ(specify(UI_UM_KIND_TOOLS), 3);
  // MILL_D12 appears twice, once typed and once through Select All. Groups are not checked against
  // each other, so the total is 1 + 4 = 5. ODD_6 and the tool with the failing query are left out.
  EXPECT_EQ(selectedGroups(), (std::vector<Tags>{{mill}, {mill, drill, drill2, barrel}}));
  EXPECT_EQ(selectedTotal(), 5);

  ui.name("MILL_D12").entry("Select All").back().ok();
  EXPECT_EQ(specify(UI_UM_KIND_TOOLS), 3);
  // One Back takes away all four tools of Select All, bringing the total from 5 to 1.
  EXPECT_EQ(selectedGroups(), (std::vector<Tags>{{mill}}));
  EXPECT_EQ(selectedTotal(), 1);
}

TEST_F(UmToolMembers, TypeMenuWithoutATypeAddsNothing) {
  // OK without an item, Back and Cancel of the type menu: nothing is added
  // and a Back of the member menu then leaves (no undo was made possible).
  for (const char* step : {"ok", "back", "cancel"}) {
    SCOPED_TRACE(step);
    // Cancel in the type menu only returns to the member menu; the Back after it is what produces
    // the answer 1.
    ui.entry("Select All of Type").script(step).back();
    EXPECT_EQ(specify(UI_UM_KIND_TOOLS), 1);
    EXPECT_TRUE(selectedGroups().empty());
  }
  // Set to -1 so that the 0 expected below has to be written by the call, while groups starts at 0
  // and must stay there.
  int groups = 0, added = -1, type_answer = 0;
  const int type = LEGACY_TYPE_TOOL, action = UI_UM_SELECT_OF_TYPE, length = 1, options = 0;
  int channel = 0, status = 0;
  // Opens the SELECT file by hand, because the type menu is called directly here and needs the
  // channel that the member menu would otherwise pass on.
  wf101("SELECT", &length, &options, &channel, &status);
  ui.ok();
  UI_UM_select_all_of_type(&type, &action, &channel, &groups, &added, &type_answer);
  // OK without an item still answers 3, so the answer alone does not tell a caller that something
  // was added; the added count does.
  EXPECT_EQ(type_answer, 3);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(groups, 0);
  EXPECT_THAT(items(lastDialog()),
              ElementsAre("Mill", "DRILL", "Turn", "Groove", "Thread", "BARREL", "T-CUTTER", "Default: none"));
}

class UmSetMembers : public UmMembers {
 protected:
  // PLANAR_1 is created between the two contouring sets, so a pick by range has to step over it,
  // and type 999 lies in none of the ranges.
  UmSetMembers() {
    contour_fixed = create_parameter_set("CONTOUR_F", 210);
    planar = create_parameter_set("PLANAR_1", 110);
    contour_var = create_parameter_set("CONTOUR_V", 211);
    unknown = create_parameter_set("ODD_SET", 999);
    // A set named as an operation of the setup, used by it.
    cavity = create_parameter_set("CAVITY_MILL", 260, 1);
  }
  tag_t contour_fixed, planar, contour_var, unknown, cavity;
};

TEST_F(UmSetMembers, RangesAndTheOperationNameRefusal) {
  ui.entry("Select All of Type").entry("Surface Contouring").name("CAVITY_MILL").name("PLANAR_1").ok();
  EXPECT_EQ(specify(UI_UM_KIND_SETS), 3);
  // Surface Contouring covers both 210 and 211 and writes them as one group. The refused
  // CAVITY_MILL writes none, so PLANAR_1 is the second group and the total is 2 + 1 = 3.
  EXPECT_EQ(selectedGroups(), (std::vector<Tags>{{contour_fixed, contour_var}, {planar}}));
  EXPECT_EQ(selectedTotal(), 3);
  EXPECT_EQ(lineMessages(), (Lines{"Parameter Set Associated with An Operation"}));
  EXPECT_EQ(ui.dialogs().front().title, "Specify Parameter/Post Set Members");

  // All: every set within one of the fourteen ranges, the unknown type not.
  ui.entry("Select All").ok();
  EXPECT_EQ(specify(UI_UM_KIND_SETS), 3);
  // CAVITY_MILL is taken here although typing its name was refused above: that refusal belongs to
  // the typed name and does not apply to Select All.
  EXPECT_EQ(selectedGroups(), (std::vector<Tags>{{contour_fixed, planar, contour_var, cavity}}));
}

TEST_F(UmToolMembers, ListingOfToolsWithTypeAtColumn23) {
  // The last argument is the subtype, which gives turning and grooving tools the second half of
  // their label.
  const tag_t turn = create_tool("TURN_BORE", 3, 2);
  const tag_t groove = create_tool("GROOVE_RING", 4, 1);
  create_tool("THREAD_ODD", 5, 7);  // a subtype without a label
  create_tool("A_TOOL_NAME_LONGER_THAN_THE_COLUMN", 8);
  (void)turn;
  (void)groove;
  const Lines lines = listTools(UI_UM_KIND_TOOLS);
  // Two heading lines, the six tools of the fixture and the four made here.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "Tool                  Type");
  EXPECT_EQ(lines[1], " ");
  // Builds a row of 80 characters with the name from column 1 and the label from column 23. The
  // label overwrites as many characters as it is long, so the width stays 80.
  auto row = [](const std::string& name, const std::string& label) {
    std::string line(80, ' ');
    line.replace(0, name.size(), name);
    line.replace(22, label.size(), label);
    return line;
  };
  EXPECT_EQ(lines[2], row("MILL_D12", "Mill"));
  EXPECT_EQ(lines[3], row("DRILL_D6", "DRILL"));
  EXPECT_EQ(lines[5], row("BARREL_1", "BARREL"));
  // A type 6 tool is listed with a blank label, although Select All does not take it.
  EXPECT_EQ(lines[6], row("ODD_6", ""));
  // Row 8, because the tool whose query fails still occupies row 7.
  EXPECT_EQ(lines[8], row("TURN_BORE", "Turn   - Boring Bar"));
  EXPECT_EQ(lines[9], row("GROOVE_RING", "Groove - Ring Type Joint"));
  EXPECT_EQ(lines[10], row("THREAD_ODD", ""));
  // The label replaces a longer name from column 23 on.
  EXPECT_EQ(lines[11], row("A_TOOL_NAME_LONGER_THA", "T-CUTTER") + "");
  // The name keeps 22 characters and the 8 of the label follow without a gap, 30 in all. The full
  // row compared above is blank after that, so the tail of the long name must not show behind the
  // label.
  EXPECT_EQ(lines[11].substr(0, 30), "A_TOOL_NAME_LONGER_THAT-CUTTER");
}

TEST_F(UmSetMembers, ListingOfSetsWithLabelsAndAssociation) {
  const tag_t post = create_parameter_set("POST_START", 11);
  // The first number marks a startup set and the second the other kinds. For types 11 and 13,
  // second 2 is end of path and 3 in-path; type 17 uses 4 for startup, then 5 and 6.
  host::legacy::set_post_kinds(post, 1, 0);
  const tag_t lathe_post = create_parameter_set("LATHE_EOP", 13);
  host::legacy::set_post_kinds(lathe_post, 0, 2);
  const tag_t wire_post = create_parameter_set("WEDM_INPATH", 17);
  host::legacy::set_post_kinds(wire_post, 0, 6);
  host::legacy::set_pocket_method(planar, 4);
  const tag_t used = create_parameter_set("FLOOR_FINISH", 110, 2);
  // Method 9 has no label of its own, so the row falls back to the general Planar Milling, while
  // method 4 above reads Follow Pocket.
  host::legacy::set_pocket_method(used, 9);
  // CAVITY_MILL's operation has instances; FLOOR_FINISH's has none.
  host::legacy::set_operation_legacy_entity(sample.objects().cavity_mill->GetTag(), 41);
  host::legacy::set_legacy_entity(41, 7, 2, NULL_TAG);

  const Lines lines = listTools(UI_UM_KIND_SETS);
  ASSERT_EQ(lines.size(), 11u);
  std::string header(70, ' ');
  header.replace(0, 26, "Parameter/Post Set    Type");
  // The heading starts at offset 54, but the Yes or No under it at offset 56, as the row helper
  // below has it.
  header.replace(54, 16, "Associated Oper.");
  EXPECT_EQ(lines[0], header);
  EXPECT_EQ(lines[1], " ");
  auto row = [](const std::string& name, const std::string& label, const std::string& used_by) {
    std::string line(80, ' ');
    line.replace(0, name.size(), name);
    line.replace(22, label.size(), label);
    line.replace(56, used_by.size(), used_by);
    return line;
  };
  EXPECT_EQ(lines[2], row("CONTOUR_F", "Fixed Axis Surface Contouring", "No"));
  EXPECT_EQ(lines[3], row("PLANAR_1", "Follow Pocket", "No"));
  // A set of unknown type still gets its row, with a blank label and a valid association.
  EXPECT_EQ(lines[5], row("ODD_SET", "", "No"));
  EXPECT_EQ(lines[6], row("CAVITY_MILL", "Cavity Milling", "Yes-INSTANCE"));
  EXPECT_EQ(lines[7], row("POST_START", "Mill Startup Post Commands", "No"));
  EXPECT_EQ(lines[8], row("LATHE_EOP", "Lathe End of Path Post Commands", "No"));
  EXPECT_EQ(lines[9], row("WEDM_INPATH", "Wedm in-PATH Post Commands", "No"));
  EXPECT_EQ(lines[10], row("FLOOR_FINISH", "Planar Milling", "Yes"));
}

TEST_F(UmMembers, SetLabelsByOperationType) {
  const struct {
    int type;
    const char* label;
  } cases[] = {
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
      {221, ""},                                {11, ""},  // a post-command set of no known kind
  };
  // Sets are listed in the order they are made. Sets of the first table, then the pocket sets and
  // then the post sets have to be created in the order in which the expected labels are joined
  // below.
  for (const auto& c : cases) create_parameter_set("S" + std::to_string(c.type), c.type);
  // Pocketing methods of planar milling sets, and the post-command kinds.
  const struct {
    int method;
    const char* label;
  } pockets[] = {
      {1, "Zig-ZAG Pocket"}, {2, "Zig Pocket"}, {3, "Zig Pocket W/Contour"}, {5, "Profile"}, {0, "Planar Milling"},
  };
  for (const auto& p : pockets)
    host::legacy::set_pocket_method(create_parameter_set("P" + std::to_string(p.method), 110), p.method);
  const struct {
    int type, first, second;
    const char* label;
  } posts[] = {{11, 0, 2, "Mill End of Path Post Commands"}, {11, 0, 3, "Mill in-PATH Post Commands"},
               {13, 1, 0, "Lathe Startup Post Commands"},    {13, 0, 3, "Lathe in-PATH Post Commands"},
               {17, 4, 0, "Wedm Startup Post Commands"},     {17, 0, 5, "Wedm End of Path Post Commands"},
               {17, 1, 2, ""}};
  // The counter makes the names differ, since several post sets share one type and could not be
  // named after it.
  int n = 0;
  for (const auto& p : posts)
    host::legacy::set_post_kinds(create_parameter_set("Q" + std::to_string(n++), p.type), p.first, p.second);

  const int kind = UI_UM_KIND_SETS, zero = 0;
  UI_UM_list_tools_and_sets(&kind, &zero);
  const Lines lines = listing();
  Lines labels;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    // Cuts out columns 23 to 56: offset 22 plus 34 characters ends just before the association at
    // offset 56. Trailing blanks are then stripped, so a set without a label compares as "".
    std::string label = lines[i].substr(22, 34);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    labels.push_back(label);
  }
  // 24 types, 5 pocket methods and 7 post kinds give 36 labels, compared as one list so that a
  // missing or extra row shows up too.
  Lines expected;
  for (const auto& c : cases) expected.push_back(c.label);
  for (const auto& p : pockets) expected.push_back(p.label);
  for (const auto& p : posts) expected.push_back(p.label);
  EXPECT_EQ(labels, expected);
}

TEST_F(UmMembers, ListingOfAnEmptyPartSaysSoAndListsNothing) {
  // Not even the heading is printed for an empty part; the user gets only the message.
  EXPECT_TRUE(listTools(UI_UM_KIND_TOOLS).empty());
  EXPECT_TRUE(listTools(UI_UM_KIND_SETS).empty());
  EXPECT_EQ(lineMessages(), (Lines{"No Tools in Part", "No Parameter/Post Sets in Part"}));
}

TEST_F(UmMembers, ListingStopsWhenTheUserStopsIt) {
  for (int i = 0; i < 5; ++i) create_tool("T" + std::to_string(i), 1);
  host::stop_listing_after(3);
  // A full listing would have seven lines. Stopping after three leaves the two heading lines and
  // the first tool.
  EXPECT_EQ(listTools(UI_UM_KIND_TOOLS).size(), 3u);
  // The listing must be closed on the early way out as well.
  EXPECT_EQ(host::legacy_listings_open(), 0);
}

TEST_F(UmToolMembers, RemovalTakesMembersOnly) {
  const tag_t entry = create_library_entry("LIB_A", 1, {mill, drill});
  // DRILL_D8 is a tool of the part but not a member of LIB_A, so it gets a different message from
  // the unknown NOPE. Neither adds a group.
  ui.ok().name("NOPE").name("DRILL_D8").name("DRILL_D6").entry("Choose Name").entry("MILL_D12").ok();
  EXPECT_EQ(remove(entry, UI_UM_KIND_TOOLS), 3);
  EXPECT_EQ(lineMessages(), (Lines{"No Tool Selected", "Name Not Found", "Not a Library Entry Member"}));
  // Groups follow the order of picking, not the order of members in the entry.
  EXPECT_EQ(selectedGroups(), (std::vector<Tags>{{drill}, {mill}}));
  EXPECT_EQ(selectedTotal(), 2);
  EXPECT_EQ(ui.dialogs().front().title, "Specify Tool to Be Removed");
  // Dialogs 0 to 4 are the five rounds of the removal menu, and 5 is the paged choice opened by
  // Choose Name.
  EXPECT_EQ(ui.dialogs()[5].title, "Remove Tool Member - Page #1");
}

TEST_F(UmToolMembers, RemovalListAlternateShowsTheEntryAndCancelInTheChoiceLeaves) {
  const tag_t entry = create_library_entry("LIB_A", 1, {mill});
  ui.alt().entry("Choose Name").cancel();
  // Cancel inside the member choice ends the removal menu too, unlike Cancel in the select-all
  // type menu, which returns to its caller's menu.
  EXPECT_EQ(remove(entry, UI_UM_KIND_TOOLS), 2);
  EXPECT_THAT(listing(), ::testing::Contains("Library Entry = LIB_A"));
  EXPECT_THAT(listing(), ::testing::Contains("  MILL_D12"));
}

class UmPaging : public UmMembers {
 protected:
  UmPaging() {
    Tags tools;
    // Made in reverse so the sort has work to do; names M01 .. M30.
    for (int i = 30; i >= 1; --i) tools.push_back(create_tool((i < 10 ? "M0" : "M") + std::to_string(i), 1));
    // A member of the wrong kind: the entry holds 31 members, but the choice for tools must show
    // only 30.
    tools.push_back(create_parameter_set("NOT_A_TOOL", 110));
    entry = create_library_entry("BIG", 1, tools);
  }
  // Returns 1 for Back, 2 for Cancel or an entry without members, and 3 for a choice. Only a
  // choice writes to name.
  int choose(std::string* name) {
    const C_MSG_PTR title = legacy_test::msg("Remove Tool Member");
    const C_MSG_PTR subtitle = legacy_test::msg("Choose Name");
    return UI_UM_select_reference_set_member(&title, &subtitle, entry, UI_UM_KIND_TOOLS, name);
  }
  static Lines names(const Lines& shown) {
    Lines out;
    // items() adds a closing "Default:" line, which is dropped here so that pages compare by their
    // entries alone.
    for (const auto& s : shown)
      if (s.rfind("Default:", 0) != 0) out.push_back(s);
    return out;
  }
  static Lines range(int first, int last) {
    Lines out;
    // The leading zero makes the order by text the same as the order by number; without it M10
    // would sort before M2.
    for (int i = first; i <= last; ++i) out.push_back((i < 10 ? "M0" : "M") + std::to_string(i));
    return out;
  }
  tag_t entry;
};

TEST_F(UmPaging, ThirtyMembersArePagedThirteenTwelveFive) {
  std::string name;
  // Walks pages 1, 2, 3 and back to 2, where M20 stands, so four dialogs are expected.
  ui.entry("Next List").entry("Next List").entry("Previous List").entry("M20");
  EXPECT_EQ(choose(&name), 3);
  EXPECT_EQ(name, "M20");
  ASSERT_EQ(ui.dialogs().size(), 4u);

  // A page holds at most 14 lines including its paging entries: 13 names and Next, 12 names with
  // Previous and Next, then the last 5 names and Previous.
  Lines page1 = range(1, 13);
  page1.push_back("Next List");
  Lines page2 = range(14, 25);
  page2.push_back("Previous List");
  page2.push_back("Next List");
  Lines page3 = range(26, 30);
  page3.push_back("Previous List");
  EXPECT_EQ(names(items(ui.dialogs()[0])), page1);
  EXPECT_EQ(names(items(ui.dialogs()[1])), page2);
  EXPECT_EQ(names(items(ui.dialogs()[2])), page3);
  EXPECT_EQ(names(items(ui.dialogs()[3])), page2) << "Previous on page 3 shows page 2 again";
  // The default leads onward while there is a next page and back on the last one.
  EXPECT_EQ(items(ui.dialogs()[0]).back(), "Default: Next List");
  EXPECT_EQ(items(ui.dialogs()[2]).back(), "Default: Previous List");
  EXPECT_EQ(ui.dialogs()[0].title, "Remove Tool Member - Page #1");
  EXPECT_EQ(ui.dialogs()[2].title, "Remove Tool Member - Page #3");
  EXPECT_EQ(ui.dialogs()[2].cue, "Choose Name");
  EXPECT_EQ(host::legacy::sorts_run(), 1) << "the records are sorted once";
}

TEST_F(UmPaging, BackCancelAndAnEntryWithoutMembers) {
  // A known text, so the check below shows that Back and Cancel leave the caller's string alone.
  std::string name = "kept";
  ui.back();
  EXPECT_EQ(choose(&name), 1);
  ui.ok().cancel();
  EXPECT_EQ(choose(&name), 2);
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(ui.dialogs()[1].title, ui.dialogs()[2].title) << "OK shows the same page again";

  // Replaces the tag that choose() reads. No answer is scripted, because an entry without members
  // gives its message and returns 2 before any dialog.
  entry = create_library_entry("EMPTY", 1, {});
  EXPECT_EQ(choose(&name), 2);
  EXPECT_EQ(lineMessages(), (Lines{"No Members in This Library Entry"}));
}

TEST_F(UmMembers, LongTitlesDropThePageAndLongNamesComeBackWhole) {
  const std::string long_name(70, 'L');  // longer than the list and than a name record
  const tag_t whole = create_tool(long_name, 1);
  // If the choice were turned back into a tool by its shown text, this tool of 30 L's would be
  // found instead of the member.
  create_tool(std::string(30, 'L'), 1);  // another tool named as the list shows the long one
  const tag_t entry = create_library_entry("LONG", 1, {whole});
  const C_MSG_PTR title = legacy_test::msg("A Title Of Thirty Characters..");
  const C_MSG_PTR subtitle = legacy_test::msg("Choose Name");
  std::string name;
  // Picks the first item by its number, as its text is cut.
  ui.entry("1");
  EXPECT_EQ(UI_UM_select_reference_set_member(&title, &subtitle, entry, UI_UM_KIND_TOOLS, &name), 3);
  EXPECT_EQ(name, long_name);
  // Adding " - Page #1" would make 40 characters, so the page is left off whole and the title
  // stays uncut. "Remove Tool Member - Page #1" has 28 and keeps it.
  EXPECT_EQ(lastDialog().title, "A Title Of Thirty Characters..");
  EXPECT_EQ(lastDialog().cue, "Choose Name");
  EXPECT_EQ(items(lastDialog()).front(), std::string(30, 'L')) << "the list shows the name cut at its width";
}

TEST_F(UmMembers, ReferenceSetOfATagIsCheckedAndRaised) {
  const tag_t tool = create_tool("T1", 1);
  const tag_t entry = create_library_entry("LIB", 1, {tool});
  // NULL_TAG gives a null pointer and no error, in contrast to the tags in the table below.
  EXPECT_EQ(UI_UM_ask_reference_set(NULL_TAG), nullptr);
  ASSERT_NE(UI_UM_ask_reference_set(entry), nullptr);
  EXPECT_EQ(UI_UM_ask_reference_set(entry)->AskMembers(), Tags{tool});
  const tag_t deleted = create_library_entry("GONE", 1, {});
  // Leaves a tag whose entity is gone, which is reported differently from a live tag of the wrong
  // type.
  es6403(&deleted);
  const struct {
    tag_t tag;
    int checking;
    int code;
  } cases[] = {
      {deleted, 0, ZQS::OM::kDeletedTagError},
      {tool, 0, ZQS::OM::kBadObjectError},
      {tool, 1, ZQS::OM::kBadObjectError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // The tool's tag is tried at levels 0 and 1, showing that the type is checked whatever the
    // level.
    ctx().setCheckingLevel(c.checking);
    try {
      UI_UM_ask_reference_set(c.tag);
      // Reached only when the call returns normally; without it a missing error would let the case
      // pass.
      ADD_FAILURE() << "no error raised";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), c.code);
    }
  }
}

}  // namespace
