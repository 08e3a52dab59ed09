// The numbered legacy menus as toolkit dialogs worked by a script: answers
// per menu kind, defaults, lowered counts, values written in place on every
// answer, and refused input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/geom/part.hpp"
#include "host/legacy/menus.hpp"
#include "legacy/counted_text.hpp"
#include "legacy_fixture.hpp"

namespace {

using legacy_test::msg;
using legacy_test::str;

class LegacyMenus : public legacy_test::LegacyTest {};

// Collects rows in the order shown and leaves out other kinds, such as input fields. The default
// row comes last in the choice menus, so tests read it with back().
std::vector<std::string> labels(const host::DialogRecord& d) {
  std::vector<std::string> out;
  for (const auto& e : d.at_show)
    if (e.kind == MT_KIND_BUTTON || e.kind == MT_KIND_LABEL) out.push_back(e.label);
  return out;
}

// One step given to a choice menu and the answer it gives.
struct ChoiceCase {
  const char* step;
  // The bit with value 2 offers the alternate action; the alt cases set it.
  int flags;
  int answer;
};

TEST_F(LegacyMenus, ChoiceMenusAnswerEachWayOut) {
  // Back, cancel, ok and the alternate answer 1 to 4, and entry n answers 4 + n, so Tap as third
  // gives 7. An entry can be named by number or by label in either letter case, and a bare number
  // works as well.
  const ChoiceCase cases[] = {
      {"back", 0, 1},      {"cancel", 0, 2},      {"ok", 0, 3},          {"alt", 2, 4},       {"alt", 0x8002, 4},
      {"entry 1", 0, 5},   {"entry 3", 0, 7},     {"entry Drill", 0, 6}, {"entry tap", 0, 7}, {"2", 0x8001, 6},
  };
  using MenuFn = void (*)(const C_MSG_PTR*, const C_LIST*, const int*, const int*, int*);
  // gt101 and gt151 share a signature and must give the same answers, so one table serves both.
  for (MenuFn menu : {MenuFn{gt101}, MenuFn{gt151}}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.step);
      // Stars divide the text into title, cue and the label of the alternate action.
      const C_MSG_PTR title = msg("Cycle Type*Choose One*Copy Previous");
      const C_LIST list = host::legacy::list_of("Peck*Drill*Tap*");
      const int default_entry = 2;
      int answer = -99;
      ui.script(c.step);
      menu(&title, &list, &default_entry, &c.flags, &answer);
      EXPECT_EQ(answer, c.answer);
      const host::DialogRecord& d = lastDialog();
      EXPECT_EQ(d.title, "Cycle Type");
      EXPECT_EQ(d.cue, "Choose One");
      EXPECT_EQ(d.menu_flags, c.flags);
      std::vector<std::string> shown = {"Peck", "Drill", "Tap"};
      if (c.flags & 2) shown.push_back("Copy Previous");
      shown.push_back("Default: Drill");
      EXPECT_EQ(labels(d), shown);
    }
  }
}

TEST_F(LegacyMenus, AlternateNotOfferedCannotBeTaken) {
  const C_MSG_PTR title = msg("Cycle Type*Choose One*Copy Previous");
  const C_LIST list = host::legacy::list_of("Peck*Drill*");
  // The title still carries the label Copy Previous, but without the 2 bit the action is not on
  // offer and taking it throws.
  const int none = 0, flags = 0x8000;
  int answer = 0;
  ui.alt();
  EXPECT_THROW(gt101(&title, &list, &none, &flags, &answer), host::UsageError);
}

// The default entry is shown by its own label, at both ends of the list
// and of a list whose count was lowered.
TEST_F(LegacyMenus, DefaultIsShownByTheLabelOfItsEntry) {
  // The last case asks for entry 3 of a list lowered to 2. Tap is still in the text, but the count
  // decides, so no default is shown.
  const struct {
    int count, default_entry;
    const char* shown;
  } cases[] = {{3, 1, "Default: Peck"}, {3, 2, "Default: Drill"}, {3, 3, "Default: Tap"},
               {2, 2, "Default: Drill"}, {2, 3, "Default: none"}};
  const C_MSG_PTR title = msg("Cycle Type");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.default_entry));
    C_LIST list = host::legacy::list_of("Peck*Drill*Tap*");
    list.count = c.count;
    const int flags = 0;
    int answer = 0;
    // The answer does not matter here; the menu just needs a step that closes it so that its rows
    // are recorded.
    ui.cancel();
    gt101(&title, &list, &c.default_entry, &flags, &answer);
    EXPECT_EQ(labels(lastDialog()).back(), c.shown);
  }
}

TEST_F(LegacyMenus, DefaultOutsideTheListShowsNone) {
  const C_MSG_PTR title = msg("Pick");
  const C_LIST list = host::legacy::list_of("A*B*");
  // Defaults count from 1, so 0 and 3 are the nearest values outside a list of two.
  for (int default_entry : {0, -1, 3, 1000}) {
    SCOPED_TRACE(default_entry);
    const int flags = 0;
    int answer = 0;
    ui.cancel();
    gt101(&title, &list, &default_entry, &flags, &answer);
    EXPECT_EQ(labels(lastDialog()).back(), "Default: none");
  }
}

TEST_F(LegacyMenus, LoweredCountShowsFewerEntries) {
  const C_MSG_PTR title = msg("Pick");
  C_LIST list = host::legacy::list_of("One*Two*Three*");
  // The text keeps all three labels; the count alone limits what is shown and what can be chosen.
  list.count = 2;
  const int none = 0, flags = 0;
  int answer = 0;
  ui.entry("2");
  gt101(&title, &list, &none, &flags, &answer);
  EXPECT_EQ(answer, 6);
  EXPECT_EQ(labels(lastDialog()), (std::vector<std::string>{"One", "Two", "Default: none"}));
  ui.entry("3");
  EXPECT_THROW(gt101(&title, &list, &none, &flags, &answer), host::UsageError) << "entry 3 is not shown";
  ui.entry("Three");
  EXPECT_THROW(gt101(&title, &list, &none, &flags, &answer), host::UsageError) << "nor by its label";
}

TEST_F(LegacyMenus, BadTitleIsReportedAndCancels) {
  C_MSG_PTR title = msg("Pick");
  const C_LIST list = host::legacy::list_of("A*");
  const int none = 0, flags = 0;
  // One below and one above the range of lengths a title can have.
  for (int length : {-1, C_MSG_CHARS + 1}) {
    title.length = length;
    int answer = 0;
    gt101(&title, &list, &none, &flags, &answer);
    // The caller gets the answer for Cancel, so its ordinary way out also covers a bad title.
    EXPECT_EQ(answer, 2);
  }
  // No dialog was opened, which is why no step had to be scripted. Each bad length left one
  // message.
  EXPECT_TRUE(ui.dialogs().empty());
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Invalid Menu Text"});
}

// Fillers holding '*' or '%' stay within their slot: one entry each.
TEST_F(LegacyMenus, SlotListFillersAreShownAsCharacters) {
  C_LIST list;
  list.count = 2;
  // With a slot width set, entries are cut by position: the first ten characters are one entry and
  // the next ten the other. Stars do not separate them, and blanks at the end of a slot are not
  // shown.
  list.slot_width = 10;
  const std::string text = "50% * off Rate*%I  ";
  std::copy(text.begin(), text.end(), list.text);
  const C_MSG_PTR title = msg("Slots");
  const int none = 0, flags = 0;
  int answer = 0;
  ui.entry("rate*%i");
  gt101(&title, &list, &none, &flags, &answer);
  EXPECT_EQ(answer, 6);
  EXPECT_EQ(labels(lastDialog()), (std::vector<std::string>{"50% * off", "Rate*%I", "Default: none"}));
}

// Selection menus: one step each and the answer, the name or pick handed back.
struct SelectionCase {
  const char* step;
  int answer;
  const char* name;
  bool picked;
};

TEST_F(LegacyMenus, SelectionWithNameField) {
  // A typed name answers 6, which moves the list entries up to start at 7. This menu hands back no
  // picked object, and none of these steps answers 5.
  const SelectionCase cases[] = {
      {"back", 1, "", false},       {"cancel", 2, "", false}, {"ok", 3, "", false},
      {"alt", 4, "", false},        {"name HOLE_1", 6, "HOLE_1", false},
      {"entry 1", 7, "", false},    {"entry \"All Boundaries\"", 7, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    const C_MSG_PTR title = msg("Show Boundary*Select Method*List All");
    const C_LIST list = host::legacy::list_of("All Boundaries*");
    const C_MSG_PTR prompt = msg("Name     =  ");
    const int none = 0, flags = 195, length = 30;
    int answer = 0;
    // The starting text must survive each answer except 6, so a caller's name is not wiped by Back
    // or Cancel.
    C_MSG_PTR name = msg("untouched");
    ui.script(c.step);
    gt1050(&title, &list, &none, &flags, &length, &prompt, &answer, &name);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(str(name), c.answer == 6 ? c.name : "untouched");
    // The prompt was given with blanks and an equals sign; the field is found without them.
    EXPECT_NE(lastDialog().shown("Name"), nullptr) << "the prompt labels the name field";
  }
}

TEST_F(LegacyMenus, NameLongerThanItsFieldIsRefused) {
  const C_MSG_PTR title = msg("Specify Tool*Enter Name");
  const C_LIST list = host::legacy::list_of("Choose Name*");
  const C_MSG_PTR prompt = msg("Name    =   ");
  const int none = -1, flags = 195, length = 5;
  int answer = 0;
  C_MSG_PTR name = msg("");
  // Both names are queued for one call. TOOLONG has 7 characters against a limit of 5 and is
  // refused, the same dialog stays up, and SHORT fits exactly.
  ui.name("TOOLONG").name("SHORT");
  gt1050(&title, &list, &none, &flags, &length, &prompt, &answer, &name);
  EXPECT_EQ(answer, 6);
  EXPECT_EQ(str(name), "SHORT");
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Text Too Long - At Most 5 Characters"});
  EXPECT_EQ(lastDialog().refusals, 1);
}

TEST_F(LegacyMenus, SelectionWithPicks) {
  const tag_t point = host::geom::create_point({1, 2, 3}, "P1");
  // A pick answers 5, a name 6 and entries count from 7, so entry 2 gives 8.
  const SelectionCase cases[] = {
      {"back", 1, "", false},          {"ok", 3, "", false},           {"pick P1", 5, "", true},
      {"pick P1 4 5 6", 5, "", true},  {"name HOLE", 6, "HOLE", false}, {"entry Points", 7, "", false},
      {"entry 2", 8, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    const C_MSG_PTR title = msg("Select Points*Selectability - All*Selectability - All");
    const C_LIST list = host::legacy::list_of("Points*Arcs*");
    const C_MSG_PTR prompt = msg("Name    = ");
    const int none = 0, flags = 0x8042, length = 10;
    int answer = 0;
    C_MSG_PTR name = msg("");
    // Starts at 99 to show that the tag is cleared to 0 when nothing was picked.
    tag_t tag = 99;
    double at[3] = {-1, -1, -1};
    ui.script(c.step);
    gt1052(&title, &list, &none, &flags, &length, &prompt, &answer, &name, &tag, at);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(tag, c.picked ? point : 0u);
    EXPECT_EQ(str(name), c.name);
    // The step with coordinates is 13 characters long and the plain pick 7, so the length tells
    // them apart. Typed coordinates give x = 4; without them the position is the point's own, x =
    // 1.
    if (c.picked) { EXPECT_EQ(at[0], std::string(c.step).size() > 8 ? 4.0 : 1.0); }
  }
}

TEST_F(LegacyMenus, PickMenusNumberTheirEntriesEachTheirWay) {
  const tag_t line = host::geom::create_line({0, 0, 0}, {1, 0, 0}, "L1");
  const C_MSG_PTR title = msg("Create Boundary B1*Select Object - 1*Change Name");
  const C_LIST list = host::legacy::list_of("Chain*Undo*");
  const int none = -1, flags = 0x8146;
  int answer = 0;
  tag_t tag = 0;
  double at[3] = {0, 0, 0};
  // b218: entries from 7, the alternate action 4.
  ui.entry("Undo");
  b218(&title, &list, &none, &flags, &answer, &tag, at);
  EXPECT_EQ(answer, 8);
  ui.alt();
  b218(&title, &list, &none, &flags, &answer, &tag, at);
  EXPECT_EQ(answer, 4);
  ui.pick("L1");
  b218(&title, &list, &none, &flags, &answer, &tag, at);
  EXPECT_EQ(answer, 5);
  EXPECT_EQ(tag, line);
  // b104: the first option answers 6.
  const C_MSG_PTR pick_title = msg("Select Curve");
  const C_LIST options = host::legacy::list_of("Automatic*Current Start Point*");
  const int five = 5;
  ui.entry("1");
  b104(&pick_title, &five, &options, &answer, &tag);
  EXPECT_EQ(answer, 6);
  // The tag still held the line from the b218 pick, so the 0 shows that b104 clears it when an
  // option is chosen.
  EXPECT_EQ(tag, 0u);
  ui.pick("L1");
  b104(&pick_title, &five, &options, &answer, &tag);
  EXPECT_EQ(answer, 5);
  EXPECT_EQ(tag, line);
  // No object has this name, so the step fails and does not turn into an answer.
  ui.pick("NOTHING");
  EXPECT_THROW(b104(&pick_title, &five, &options, &answer, &tag), host::UsageError);
}

// Value entries write what the fields show on every answer, Back and Cancel too.
TEST_F(LegacyMenus, ValueEntriesWriteInPlaceOnEveryAnswer) {
  const struct {
    const char* close;
    int answer;
  } cases[] = {{"back", 1}, {"cancel", 2}, {"ok", 3}, {"alt", 4}};
  // The two stars together leave the cue empty and keep Tool Axis in third place as the alternate
  // label.
  const C_MSG_PTR title = msg("Gohome Point**Tool Axis");
  const C_LIST labels = host::legacy::list_of("XC*YC*ZC*");
  const int flags = 0x8002;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.close);
    double reals[3] = {1, 2, 3};
    int answer = 0;
    ui.set("YC", "7.5").script(c.close);
    gt118(&title, &labels, &flags, &answer, reals);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(reals[1], 7.5);
    // A field that was not touched goes back with the value it came in with.
    EXPECT_EQ(reals[0], 1.0);
    const host::EntrySnapshot* yc = lastDialog().closed("YC");
    ASSERT_NE(yc, nullptr);
    EXPECT_EQ(yc->value, "7.5") << "values at close are in the transcript";

    int ints[1] = {10};
    // The equals sign is part of this field's label, so the script has to name it too.
    const C_LIST one = host::legacy::list_of("START=*");
    ui.set("START=", "25").script(c.close);
    gt116(&title, &one, &flags, &answer, ints);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(ints[0], 25);
  }
}

TEST_F(LegacyMenus, ValueEntryShowsOnlyItsCountOfFields) {
  const C_MSG_PTR title = msg("Range");
  C_LIST labels = host::legacy::list_of("START*END*TO*");
  // The text still holds three labels and the array three values, but one field is shown. Setting
  // END therefore fails and its value stays as it was.
  labels.count = 1;
  const int flags = 1;
  double values[3] = {0, 0, 0};
  int answer = 0;
  ui.set("END", "5");
  EXPECT_THROW(gt117(&title, &labels, &flags, &answer, values), host::UsageError)
      << "a set on a field not shown fails";
  EXPECT_EQ(values[1], 0.0);
  // gt107 edits one value whatever the list holds.
  double distance = 2;
  ui.set("Distance", "0.25").ok();
  const C_LIST two = host::legacy::list_of("Distance*Other*");
  gt107(&title, &two, &flags, &answer, &distance);
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(distance, 0.25);
  // The second label of the list never became a field.
  EXPECT_EQ(lastDialog().closed("Other"), nullptr);
}

TEST_F(LegacyMenus, ValueEntryRefusesNumbersItsFieldCannotHold) {
  const C_MSG_PTR title = msg("Count");
  const C_LIST labels = host::legacy::list_of("N*");
  const int flags = 0;
  int values[1] = {4};
  int answer = 0;
  // Three ways to miss an int: no number at all, a value above 2147483647, and a fraction. The
  // scripted driver throws on each, and the caller's 4 stays.
  for (const char* typed : {"abc", "99999999999", "1.5"}) {
    SCOPED_TRACE(typed);
    ui.set("N", typed);
    EXPECT_THROW(gt116(&title, &labels, &flags, &answer, values), host::UsageError);
    EXPECT_EQ(values[0], 4);
  }
  double reals[1] = {4};
  // The largest double is about 1.8e308, so this value cannot be held even by a real field.
  ui.set("N", "1e400");
  EXPECT_THROW(gt118(&title, &labels, &flags, &answer, reals), host::UsageError);
  EXPECT_EQ(reals[0], 4.0);
}

// Text entries: 5 when a text was entered, 3 for OK with the field as shown.
TEST_F(LegacyMenus, TextEntriesAnswerAndWriteTheText) {
  // What separates 5 from 3 is whether the text changed. Clearing OLD to an empty text and
  // pressing ok answers 5, while ok on the untouched field answers 3. Back answers 1 but still
  // writes an edited text.
  const struct {
    const char* steps;
    int answer;
    const char* text;
  } cases[] = {
      {"text part.cls", 5, "part.cls"}, {"ok", 3, "OLD"},       {"back", 1, "OLD"},
      {"set Text NEW\nback", 1, "NEW"}, {"set Text \"\"\nok", 5, ""}, {"cancel", 2, "OLD"},
  };
  const C_MSG_PTR title = msg("RETRIEVE*ENTER FILESPEC");
  const int most = 256, flags = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    int value = 3, answer = 0;
    C_MSG_PTR text = msg("OLD");
    ui.script(c.steps);
    gt109(&title, &most, &value, &flags, &answer, &text);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(str(text), c.text);
    // gt109 takes this argument by address and leaves it unchanged on each of these answers.
    EXPECT_EQ(value, 3);
    EXPECT_EQ(lastDialog().cue, "ENTER FILESPEC");
  }
  // gt103, gt104 and at110 start from an empty field.
  int value = 0, answer = 0;
  // The caller's OLD must come back empty after a plain ok, which shows that it was not used to
  // fill the field.
  C_MSG_PTR text = msg("OLD");
  ui.ok();
  gt103(&title, &most, &answer, &text);
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(str(text), "");
  ui.text("ABC");
  gt104(&title, &most, &value, &flags, &answer, &text);
  EXPECT_EQ(answer, 5);
  EXPECT_EQ(str(text), "ABC");
  ui.text("B7");
  at110(&title, &most, &answer, &text);
  EXPECT_EQ(answer, 5);
  EXPECT_EQ(str(text), "B7");
  // The number is passed as a double and appears in the label with four decimals.
  const double line = 20;
  ui.text("GOTO/1,2,3");
  gt113(&title, &line, &answer, &text);
  EXPECT_EQ(answer, 5);
  EXPECT_EQ(str(text), "GOTO/1,2,3");
  EXPECT_NE(lastDialog().shown("Line Number 20.0000"), nullptr);
}

TEST_F(LegacyMenus, TextLongerThanTheEntryNeverReachesTheCaller) {
  // A text entered as the answer is checked at once: TOO LONG has 8 characters against 4 and gives
  // a message. LONGER was merely set before Back, so no message appears, but it is not written
  // either.
  const struct {
    const char* steps;
    int answer;
    std::size_t messages;  // the refusals shown
  } cases[] = {{"text \"TOO LONG\"\ncancel", 2, 1}, {"set Text LONGER\nback", 1, 0}};
  const C_MSG_PTR title = msg("ENTER OLD TEXT");
  const int most = 4, flags = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    // Messages pile up over the rounds, so each round counts just the ones added since its start.
    const std::size_t before = ui.messages().size();
    int value = 0, answer = 0;
    C_MSG_PTR text = msg("KEEP");
    ui.script(c.steps);
    gt104(&title, &most, &value, &flags, &answer, &text);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(str(text), "KEEP");
    EXPECT_EQ(ui.messages().size() - before, c.messages);
  }
}

TEST_F(LegacyMenus, MenusPushTheirHelpContextWhileUp) {
  const C_MSG_PTR title = msg("Pick");
  const C_LIST list = host::legacy::list_of("A*");
  const int none = 0, flags = 0;
  int answer = 0;
  ui.entry("A");
  gt151(&title, &list, &none, &flags, &answer);
  // The context is recorded with the dialog, because after the call the stack is already empty
  // again.
  EXPECT_EQ(lastDialog().help_context, "gt151");
  EXPECT_TRUE(host::help_stack().empty());
  // A step that fails while the menu is up still pops it.
  ui.entry("B");
  EXPECT_THROW(gt151(&title, &list, &none, &flags, &answer), host::UsageError);
  EXPECT_TRUE(host::help_stack().empty());
}

}  // namespace
