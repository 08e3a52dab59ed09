// Messages, titles, the signal, the status line, error reports and translation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/last_error.hpp"
#include "host/legacy/messages.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "legacy/counted_text.hpp"
#include "legacy_fixture.hpp"

namespace {

using legacy_test::msg;
using legacy_test::str;
using Lines = std::vector<std::string>;

class LegacyMessages : public legacy_test::LegacyTest {};

// The sign of the code alone decides whether a box opens: 0 and 7 leave the message count as it
// was, although a text is given. With -5 the box holds the text and below it "Error Code -5"; an
// empty text is replaced by a stock sentence.
TEST_F(LegacyMessages, ErrorsAreReportedWithTheirCodeOnlyWhenNegative) {
  const struct {
    const char* message;
    int code;
    Lines lines;  // empty: nothing shown
  } cases[] = {
      {"Cannot Open File", -5, {"Cannot Open File", "Error Code -5"}},
      {"", -1020003, {"The operation failed; no reason was given for it.", "Error Code -1020003"}},
      {"Closed", 0, {}},
      {"Fine", 7, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The list of messages grows over the cases, so each case compares with the count just before
    // its own call: the same count means nothing was shown, one more means exactly one box.
    const std::size_t before = ui.messages().size();
    const C_MSG_PTR message = msg(c.message);
    zqerr(&message, &c.code);
    if (c.lines.empty()) {
      EXPECT_EQ(ui.messages().size(), before);
      continue;
    }
    ASSERT_EQ(ui.messages().size(), before + 1);
    EXPECT_EQ(ui.messages().back().kind, host::MessageKind::Error);
    EXPECT_EQ(ui.messages().back().lines, c.lines);
  }
  C_MSG_PTR bad = msg("x");
  // A negative length makes the record unreadable although its text is still there. The report
  // must still come, with a replacement line above the code.
  bad.length = -4;
  const int code = -2;
  zqerr(&bad, &code);
  EXPECT_EQ(ui.messages().back().lines, (Lines{"Invalid Message Text", "Error Code -2"}));
}

// A box never holds the code alone: the reason the failing routine noted
// for that status comes with it, once, unless the message says it already;
// a reason noted for another status is not shown.
TEST_F(LegacyMessages, AnErrorShowsTheReasonNotedForItsStatus) {
  const struct {
    int noted;        // the status the reason was noted for
    const char* reason;
    const char* message;
    int code;         // the status reported
    Lines lines;
  } cases[] = {
      {-6, "Cannot write the file \"a.cls\": File too large", "", -6,
       {"Cannot write the file \"a.cls\": File too large", "Error Code -6"}},
      {-10, "The directory is gone.", "Save As", -10, {"Save As", "The directory is gone.", "Error Code -10"}},
      {-6, "Said already.", "Said already.", -6, {"Said already.", "Error Code -6"}},
      {-6, "Of another status.", "", -7, {"The operation failed; no reason was given for it.", "Error Code -7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // The note has to be left before the report, since zqerr looks for it while it builds the box.
    // Only the last row notes one status (-6) and reports another (-7).
    ERROR_note_status_reason(c.noted, c.reason);
    const C_MSG_PTR message = msg(c.message);
    zqerr(&message, &c.code);
    EXPECT_EQ(ui.messages().back().lines, c.lines);
    // In the last row the note for -6 was not shown, yet it is gone after the report for -7. An
    // unused reason therefore cannot turn up in a later box.
    EXPECT_EQ(ERROR_take_status_reason(c.noted), "") << "the report took the note";
  }
}

TEST_F(LegacyMessages, OneAndTwoLineMessages) {
  const struct {
    // Both routines take one record, so a function pointer lets them share the loop. gt112 shows a
    // '*' as it stands, while gt112a breaks the line at the first '*' only: "A*B*C" becomes "A"
    // and "B*C".
    void (*show)(const C_MSG_PTR*);
    const char* text;
    Lines lines;
  } cases[] = {
      {gt112, "No Points in File", {"No Points in File"}},
      {gt112, "A*B", {"A*B"}},
      {gt112a, "Existing Points Use*3 Parameter Sets", {"Existing Points Use", "3 Parameter Sets"}},
      {gt112a, "One Line", {"One Line"}},
      {gt112a, "A*B*C", {"A", "B*C"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const C_MSG_PTR text = msg(c.text);
    c.show(&text);
    EXPECT_EQ(ui.messages().back().lines, c.lines);
  }
  C_MSG_PTR bad = msg("x");
  // One more than the buffer holds is the smallest length that is too large. gt112 then shows the
  // same replacement line as zqerr, but no code line.
  bad.length = C_MSG_CHARS + 1;
  gt112(&bad);
  EXPECT_EQ(ui.messages().back().lines, Lines{"Invalid Message Text"});
}

TEST_F(LegacyMessages, ThreeRecordsMakeAThreeLineTitle) {
  const C_MSG_PTR first = msg("Specify Number of*Cycle Parameter Sets (1-5)");
  const C_MSG_PTR second = msg("Display Cycle Parameter Sets");
  const C_MSG_PTR third = msg("");
  C_MSG_PTR title = msg("old");
  // The three records are joined with a '*' between them. The first already contains one, so the
  // title has four fields, the last of them empty, and split_title finds the second record in the
  // alternate's place.
  gt250(&first, &second, &third, &title);
  EXPECT_EQ(str(title), "Specify Number of*Cycle Parameter Sets (1-5)*Display Cycle Parameter Sets*");
  auto lines = host::legacy::split_title(str(title));
  EXPECT_EQ(lines.alternate, "Display Cycle Parameter Sets");

  // The join would need C_MSG_CHARS - 1 characters, two separators and the 28 characters of the
  // second record, which is 29 more than fit. The title is then left alone and not cut.
  const C_MSG_PTR big = msg(std::string(C_MSG_CHARS - 1, 'x'));
  title = msg("old");
  gt250(&big, &second, &third, &title);
  EXPECT_EQ(str(title), "old") << "a join beyond the buffer changes nothing";
}

TEST_F(LegacyMessages, SignalStatusLineAndTitles) {
  // The count is expected to start at 0 in this test; each gt231 call adds one.
  EXPECT_EQ(host::legacy::signals(), 0);
  gt231();
  gt231();
  EXPECT_EQ(host::legacy::signals(), 2);

  const C_MSG_PTR status = msg("Generating Tool Path");
  gt201(&status);
  EXPECT_EQ(host::status_area(), "Generating Tool Path");

  const C_MSG_PTR head = msg("Increment");
  const C_MSG_PTR caller = msg("Parameter Set 2*Cue*Alt");
  C_MSG_PTR title;
  // Only the part of the caller's title before its first '*' is used: "Cue" and "Alt" are dropped,
  // and the head goes in front of "Parameter Set 2".
  fe299(&head, &caller, &title);
  EXPECT_EQ(str(title), "Increment*Parameter Set 2");
}

TEST_F(LegacyMessages, TranslationLineByLine) {
  host::set_translation("Insert Commands", "Befehle einfuegen");
  host::set_translation("Select Method", "Methode waehlen");
  C_MSG_PTR text = msg("Insert Commands*Select Method*Other");
  // The record is both input and output. Each part between '*' is looked up by itself and put back
  // in its place, so "Other", which has no translation, stays as it is.
  nat100(&text);
  EXPECT_EQ(str(text), "Befehle einfuegen*Methode waehlen*Other");
  EXPECT_EQ(nat110("Select Method"), "Methode waehlen");
  // The "##" and digits are dropped before the lookup, so a label and its plain text share one
  // translation. Without a translation, as for "##234Point", the plain text is the answer.
  EXPECT_EQ(nat110("##595Select Method"), "Methode waehlen") << "a catalog label shows its text";
  EXPECT_EQ(nat110("##234Point"), "Point");
  // The translation is one character longer than a record can hold, so replacing the text would
  // overrun it.
  host::set_translation("Long", std::string(C_MSG_CHARS + 1, 'y'));
  text = msg("Long");
  nat100(&text);
  EXPECT_EQ(str(text), "Long") << "a translation that does not fit changes nothing";
}

}  // namespace
