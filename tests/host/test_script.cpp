// The step language of the drivers: parsing lines, naming entries with
// selectors, naming message-box buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_builder.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/script.hpp"
#include "host_test.hpp"

namespace {

using host::Action;
using host::testing::DialogBuilder;
using host::testing::HostTest;
using ::testing::HasSubstr;

// Checks the text side of scripted steps. Table tests feed lines to parse_action and split_words
// and compare the verb, selector, value or words that come out, and to_string is checked by
// parsing its output back. match_button and resolve_selector then turn a name into a button
// position or an entry index, with -1 when nothing matches. The parsing tests work on plain
// strings, while the selector test builds a DialogSession from entries whose indices are noted
// beside them.
TEST(ScriptParseTest, LinesBecomeSteps) {
  struct Case {
    const char* line;
    Action::Verb verb;
    const char* selector;
    const char* value;
  };
  // For set, the first word or quoted group is the selector and the rest is the value, so "set
  // Remarks first draft" gives "Remarks" and "first draft" without quotes. For expect the whole
  // rest is the selector. Quotes keep inner blanks as they are, and an empty pair counts as a
  // value that is present but empty.
  const Case cases[] = {
      {"set Intol 0.01", Action::Verb::Set, "Intol", "0.01"},
      {"  set   Intol\t0.01  ", Action::Verb::Set, "Intol", "0.01"},
      {"set \"Merge Distance\" -1", Action::Verb::Set, "Merge Distance", "-1"},
      {"set Name \"two  blanks\"", Action::Verb::Set, "Name", "two  blanks"},
      {"set Remarks first draft", Action::Verb::Set, "Remarks", "first draft"},
      {"set Cutting/Intol 0.5", Action::Verb::Set, "Cutting/Intol", "0.5"},
      {"set Name \"\"", Action::Verb::Set, "Name", ""},
      {"press \"Cut Method\"", Action::Verb::Press, "Cut Method", ""},
      {"press @17", Action::Verb::Press, "@17", ""},
      {"page More", Action::Verb::Page, "More", ""},
      {"hover kind:7#1", Action::Verb::Hover, "kind:7#1", ""},
      {"ok", Action::Verb::Ok, "", ""},
      {"OK", Action::Verb::Ok, "", ""},
      {"apply", Action::Verb::Apply, "", ""},
      {"Back", Action::Verb::Back, "", ""},
      {"cancel", Action::Verb::Cancel, "", ""},
      {"answer Yes", Action::Verb::Answer, "Yes", ""},
      {"answer \"Don't Save\"", Action::Verb::Answer, "Don't Save", ""},
      {"expect Cavity Mill", Action::Verb::Expect, "Cavity Mill", ""},
  };
  for (const auto& c : cases) {
    // The "stale" text shows that a successful parse has to clear the error, not merely leave it
    // alone.
    std::string error = "stale";
    auto action = host::parse_action(c.line, &error);
    ASSERT_TRUE(action.has_value()) << c.line << ": " << error;
    EXPECT_EQ(error, "") << c.line;
    EXPECT_EQ(action->verb, c.verb) << c.line;
    EXPECT_EQ(action->selector, c.selector) << c.line;
    EXPECT_EQ(action->value, c.value) << c.line;
  }
}

TEST(ScriptParseTest, LinesSplitIntoWordsWithQuotedBlanksKept) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  // A quote groups words only where it opens one. In a"b c" the quote stands inside the word, so
  // the blank still splits it and both quote marks stay in the results. An empty pair yields an
  // empty word, whereas a line of blanks yields no words.
  const Case cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"select CAVITY_MILL DRILLING", {"select", "CAVITY_MILL", "DRILLING"}},
      {"  column\t\"Tool Number\"   on ", {"column", "Tool Number", "on"}},
      {"rename @3 \"\"", {"rename", "@3", ""}},
      {"a\"b c\"", {"a\"b", "c\""}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words;
    std::string error;
    ASSERT_TRUE(host::split_words(c.line, words, &error)) << c.line << ": " << error;
    EXPECT_EQ(words, c.words) << c.line;
  }
  std::vector<std::string> words;
  std::string error;
  EXPECT_FALSE(host::split_words("column \"Tool Number on", words, &error));
  EXPECT_EQ(error, "unterminated quote");
}

TEST(ScriptParseTest, BlankLinesAndCommentsAreNotSteps) {
  // These lines return no action, just as malformed ones do, so the empty error text is what tells
  // the two cases apart. A caller has to look at both. The '#' needs no blank after it, as "#set
  // Intol 1" shows.
  for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "#set Intol 1"}) {
    std::string error = "stale";
    EXPECT_FALSE(host::parse_action(line, &error).has_value()) << "\"" << line << "\"";
    EXPECT_EQ(error, "") << "\"" << line << "\"";
  }
}

TEST(ScriptParseTest, MalformedLinesGiveAnError) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"set Intol", "needs an entry and a value"},
      {"set", "needs an entry and a value"},
      {"press", "needs an operand"},
      {"answer", "needs an operand"},
      {"jump Intol", "unknown step 'jump'"},
      {"set \"Merge Distance 1", "unterminated quote"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(host::parse_action(c.line, &error).has_value()) << c.line;
    EXPECT_THAT(error, HasSubstr(c.error)) << c.line;
    // The error pointer is optional: the same line must fail in the same way when there is nowhere
    // to write the reason.
    EXPECT_FALSE(host::parse_action(c.line, nullptr).has_value()) << "no error text wanted: " << c.line;
  }
}

TEST(ScriptParseTest, StepVerbsAreKnownInAnyCase) {
  for (const char* word : {"set", "OK", "Rename", "ctrl-click", "bgmenu"}) EXPECT_TRUE(host::is_step_verb(word)) << word;
  // The whole word has to match, so "sett" is unknown although it begins with a known verb.
  for (const char* word : {"jump", "", "sett", "menubar"}) EXPECT_FALSE(host::is_step_verb(word)) << word;
}

TEST(ScriptParseTest, StepsPrintAsLinesThatParseBack) {
  // The empty value is the delicate case: printed without its quotes it would read "set Name",
  // which the parser rejects for lack of a value.
  const Action actions[] = {
      {Action::Verb::Set, "Merge Distance", "-1"}, {Action::Verb::Set, "Name", "a b"},
      {Action::Verb::Set, "Name", ""},             {Action::Verb::Press, "@3", ""},
      {Action::Verb::Ok, "", ""},                  {Action::Verb::Answer, "No", ""},
      {Action::Verb::Expect, "Cavity Mill", ""},
  };
  for (const auto& a : actions) {
    std::string text = host::to_string(a);
    auto back = host::parse_action(text, nullptr);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(back->verb, a.verb) << text;
    EXPECT_EQ(back->selector, a.selector) << text;
    EXPECT_EQ(back->value, a.value) << text;
  }
  // Quotes appear just where they are needed: the label with a blank gets them, the number does
  // not.
  EXPECT_EQ(host::to_string({Action::Verb::Set, "Merge Distance", "-1"}), "set \"Merge Distance\" -1");
}

TEST(ScriptParseTest, ButtonsAreNamedByLabelOrPosition) {
  const std::vector<std::string> buttons = {"Yes", "No", "Cancel"};
  struct Case {
    const char* name;
    int position;
  };
  // Positions typed by the user count from 1 while the result counts from 0, so "3" gives 2, and
  // "0" and "4" fall outside the three buttons. Labels match in any case. "2x" is not read as the
  // number 2.
  const Case cases[] = {{"Yes", 0}, {"no", 1}, {"CANCEL", 2}, {"1", 0}, {"3", 2},
                        {"4", -1},  {"0", -1}, {"Maybe", -1}, {"", -1}, {"2x", -1}};
  for (const auto& c : cases) EXPECT_EQ(host::match_button(buttons, c.name), c.position) << c.name;
}

class SelectorTest : public HostTest {};

TEST_F(SelectorTest, SelectorsNameEntries) {
  DialogBuilder d;
  double values[8] = {};
  int toggle = 0;
  d.real("Intol", &values[0]);                   // 0
  d.real("##12Stock", &values[1]);               // 1: shown without its prefix
  d.real("Intol", &values[2]);                   // 2
  d.add(MT_KIND_TAB_BEGIN);                      // 3
  d.add(MT_KIND_PAGE_BEGIN, "Cutting");          // 4
  d.real("Intol", &values[3]);                   // 5
  d.integer(MT_KIND_TOGGLE, "Gouge", &toggle);   // 6
  d.add(MT_KIND_PAGE_END);                       // 7
  d.add(MT_KIND_PAGE_BEGIN, "More");             // 8
  d.integer(MT_KIND_TOGGLE, "Gouge", &toggle);   // 9
  d.real("Size#A", &values[4]);                  // 10: '#' without a number belongs to the label
  d.add(MT_KIND_PAGE_END);                       // 11
  d.add(MT_KIND_TAB_END);                        // 12
  // Five equal labels fill indices 13 to 17, which makes 18 entries in all. That puts "@17" on the
  // last entry and "@18" just past the end, and "Note#5" also lands on 17.
  for (int i = 13; i < 18; ++i) d.add(MT_KIND_LABEL, "Note");
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  host::DialogSession session("", "Selectors", "", d.count(), d.data(), attrs);

  struct Case {
    const char* selector;
    int index;
  };
  // "#n" counts matches from 1 in dialog order, across pages: Intol stands at 0, 2 and 5, so
  // "Intol#3" is 5 and "Intol#4" finds nothing. Without a number the first match wins. A page name
  // before the slash limits the search to that page, which is why "More/Gouge" is 9 while
  // "Cutting/Gouge" is 6.
  const Case cases[] = {
      {"Intol", 0},         {"intol", 0},        {"Intol#1", 0},       {"Intol#2", 2},
      {"Intol#3", 5},       {"Intol#4", -1},     {"Stock", 1},         {"##12Stock", -1},
      {"@17", 17},          {"@0", 0},           {"@18", -1},          {"@-1", -1},
      {"@x", -1},           {"@", -1},           {"kind:7#1", 6},      {"kind:7", 6},
      {"kind:7#2", 9},      {"kind:7#3", -1},    {"kind:x", -1},       {"Cutting/Intol", 5},
      {"cutting/intol", 5}, {"More/Intol", -1},  {"More/Gouge", 9},    {"Cutting/Gouge", 6},
      {"Cutting", 4},       {"More", 8},         {"Nowhere/Gouge", -1}, {"Size#A", 10},
      {"Note#5", 17},       {"Nope", -1},        {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(host::resolve_selector(session, c.selector), c.index) << c.selector;
}

}  // namespace
