// The CLSF listing (ed40) with its expansion modes, macro files, page skip
// and END bound, and the whole-CLSF listing under the Manager header.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/cam/clsf.hpp"
#include "host/legacy/files.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/toolkit/listing.hpp"
#include "legacy/ui_clsf_list.hpp"
#include "sandbox.hpp"
#include "text_files.hpp"
#include "work_file_fixture.hpp"

namespace {

using Lines = std::vector<std::string>;

// A listing line as ed41 writes it: the number in 10 columns (blank for 0),
// " * " for a tool-path line else 3 blanks, the indentation, the text.
std::string row(int number, bool path_line, int indent, const std::string& text) {
  // The number is right-aligned: 20 becomes eight blanks and "20", and after the three-character
  // mark the text starts in column 14 when the indentation is 0. Sixteen chars hold the 10
  // columns, or the 11 of the longest 32-bit int, with the terminator.
  char column[16];
  if (number == 0)
    std::snprintf(column, sizeof column, "%10s", "");
  else
    std::snprintf(column, sizeof column, "%10d", number);
  return std::string(column) + (path_line ? " * " : "   ") + std::string(static_cast<std::size_t>(indent), ' ') + text;
}
// Also used for the lines of a macro file, which are listed without a number just like the "**"
// remarks.
std::string marker(int indent, const std::string& text) { return row(0, false, indent, text); }

// Each test writes a work file, sets the expansion mode, and compares what list() returns with
// lines built by row() and marker(). Records are numbered in tens, so the third line of a work
// file is expected as 30.
class ClsfList : public clsf_test::WorkFileTest {
 protected:
  void setMode(int mode) {
    // mbtin takes its arguments by address, so the field's first bit and width are copied into
    // locals. The mode is kept in this bit field, where the listing reads it, and is not passed to
    // ed40.
    int first = LEGACY_EXPANSION_FIRST_BIT, width = LEGACY_EXPANSION_WIDTH;
    mbtin(&first, &width, &mode);
  }
  // A work file in the sandbox directory, where its macro files are found.
  void makeInSandbox(const Lines& lines, int kind = ED_KIND_CLSF) { make(lines, kind, box.path("part.cls")); }
  void macroFile(const std::string& name, const std::string& text) {
    host::testing::write_text_file(box.path(name), text);
  }
  // Lists with ed40 inside an open legacy listing; answers the lines listed.
  Lines list(int page, double end = 1e9, bool rewind = true) {
    // Puts the position back to the start. With rewind false the listing gets the position that
    // the test set with ed09, which matters for page 0 and is overruled by page 1.
    if (rewind) ed06(&unit, &descriptor, position);
    // Drops the lines of earlier listings, so the returned lines are those of this call alone and
    // a test may list several times.
    host::clear_listing();
    int status = 0;
    g510(&status);
    int kind = host::work_area_kind(unit);
    ed40(&unit, &kind, &descriptor, position, &end, &page, &indentation);
    g511();
    return host::listing_lines();
  }
  // No macro file is left open: every text-file unit a listing used is free.
  void expectNoMacroFileOpen() {
    // Reading is used as the probe: a unit with no open file answers FM_BAD_UNIT. The range goes
    // one beyond the nesting limit, so a file opened for a refused level would be noticed too.
    for (int u = 1; u <= CLSF_MACRO_NESTING + 1; ++u) {
      char line[8];
      const int size = sizeof line;
      int length = 0, status = 0;
      fm1110(&u, line, &size, &length, &status);
      EXPECT_EQ(status, FM_BAD_UNIT) << "unit " << u << " still open";
    }
  }

  host::testing::Sandbox box;
  // Starts at a value that no finished listing should leave, so the later check for 0 shows that
  // ed40 wrote the cell. It is passed on from one list() call to the next.
  int indentation = -1;
};

// The same file in every mode.
const Lines kSample = {"$$ START",    "TOOL PATH/P1,TOOL,T1", "GOTO/1,2,3", "CALL/mac1", "END-OF-PATH", "MACRO/M2",
                       "CALL/nosuch", "TOOL PATH/P2",         "GOTO/7,8,9", "$$ NOTE",   "END-OF-PATH"};
const char* kMacro1 = "$$ in macro\nGOTO/4,5,6\n";

TEST_F(ClsfList, EachExpansionModeListsItsGoldenListing) {
  const struct {
    int mode;
    Lines expected;
  } cases[] = {
      {CLSF_EXPAND_NONE,
       {row(10, false, 0, "$$ START"), row(20, true, 0, "TOOL PATH/P1,TOOL,T1"), row(50, true, 0, "END-OF-PATH"),
        row(60, false, 0, "MACRO/M2"), marker(0, "** IN-LINE MACRO **"), row(70, false, 0, "CALL/nosuch"),
        row(80, true, 0, "TOOL PATH/P2"), row(110, true, 0, "END-OF-PATH")}},
      {CLSF_EXPAND_MACROS,
       {row(10, false, 0, "$$ START"), row(20, true, 0, "TOOL PATH/P1,TOOL,T1"), marker(2, "** SYSTEM MACRO **"),
        marker(4, "$$ in macro"), marker(4, "GOTO/4,5,6"), row(50, true, 0, "END-OF-PATH"),
        row(60, false, 0, "MACRO/M2"), marker(0, "** IN-LINE MACRO **"), row(70, false, 0, "CALL/nosuch"),
        marker(0, "** UNDEFINED MACRO **"), row(80, true, 0, "TOOL PATH/P2"),
        // GOTO/7,8,9 is hidden: a motion of the work file inside a tool path.
        row(100, false, 2, "$$ NOTE"), row(110, true, 0, "END-OF-PATH")}},
      {CLSF_EXPAND_TOOL_PATHS,
       {row(10, false, 0, "$$ START"), row(20, true, 0, "TOOL PATH/P1,TOOL,T1"), row(30, false, 2, "GOTO/1,2,3"),
        row(40, false, 2, "CALL/mac1"), row(50, true, 0, "END-OF-PATH"), row(60, false, 0, "MACRO/M2"),
        marker(0, "** IN-LINE MACRO **"), row(70, false, 0, "CALL/nosuch"), row(80, true, 0, "TOOL PATH/P2"),
        row(90, false, 2, "GOTO/7,8,9"), row(100, false, 2, "$$ NOTE"), row(110, true, 0, "END-OF-PATH")}},
      {CLSF_EXPAND_BOTH,
       {row(10, false, 0, "$$ START"), row(20, true, 0, "TOOL PATH/P1,TOOL,T1"), row(30, false, 2, "GOTO/1,2,3"),
        row(40, false, 2, "CALL/mac1"), marker(2, "** SYSTEM MACRO **"), marker(4, "$$ in macro"),
        marker(4, "GOTO/4,5,6"), row(50, true, 0, "END-OF-PATH"), row(60, false, 0, "MACRO/M2"),
        marker(0, "** IN-LINE MACRO **"), row(70, false, 0, "CALL/nosuch"), marker(0, "** UNDEFINED MACRO **"),
        row(80, true, 0, "TOOL PATH/P2"), row(90, false, 2, "GOTO/7,8,9"), row(100, false, 2, "$$ NOTE"),
        row(110, true, 0, "END-OF-PATH")}},
  };
  makeInSandbox(kSample);
  macroFile("mac1.cls", kMacro1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    setMode(c.mode);
    EXPECT_EQ(list(1), c.expected);
    expectNoMacroFileOpen();
  }
  // Any other stored mode lists as BOTH.
  setMode(0);
  // Mode 0 is compared with the last case, CLSF_EXPAND_BOTH, so the order of the cases array
  // matters here.
  EXPECT_EQ(list(1), cases[3].expected);
  EXPECT_EQ(indentation, 0) << "the caller's cell ends where the file's paths end";
}

TEST_F(ClsfList, AnUndefinedMacroIsReportedAndTheListingGoesOn) {
  makeInSandbox({"CALL/nosuch", "$$ after"});
  setMode(CLSF_EXPAND_BOTH);
  const auto listed = list(1);
  EXPECT_EQ(listed, (Lines{row(10, false, 0, "CALL/nosuch"), marker(0, "** UNDEFINED MACRO **"),
                           row(20, false, 0, "$$ after")}));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Error");
  // Opening a missing file for writing would create it, so both places where it could appear are
  // checked, the work file's directory and the current one.
  EXPECT_FALSE(std::filesystem::exists(box.path("nosuch.cls"))) << "a macro name is only opened for reading";
  EXPECT_FALSE(std::filesystem::exists("nosuch.cls"));
}

TEST_F(ClsfList, AMacroFileIsOnlyRead) {
  makeInSandbox({"CALL/mac1"});
  macroFile("mac1.cls", kMacro1);
  const auto before = std::filesystem::last_write_time(box.path("mac1.cls"));
  setMode(CLSF_EXPAND_MACROS);
  // Four lines are the call, the system-macro remark and the two lines of the file, which shows
  // that the macro was really read before its text and time are compared.
  EXPECT_EQ(list(1).size(), 4u);
  EXPECT_EQ(host::testing::read_text_file(box.path("mac1.cls")), kMacro1);
  EXPECT_EQ(std::filesystem::last_write_time(box.path("mac1.cls")), before);
}

TEST_F(ClsfList, AnOrphanToolPathIsListedInFullAndSoIsEveryLaterOne) {
  makeInSandbox({"TOOL PATH/P0", "GOTO/0,0,0", "END-OF-PATH", "TOOL PATH/ORPHAN_1", "GOTO/1,1,1", "END-OF-PATH",
                 "TOOL PATH/P2", "GOTO/2,2,2", "END-OF-PATH"});
  // NONE would hide all three motions. The one at 20 stays hidden because it comes before the
  // orphan; those at 50 and 80 are listed, the last although P2 itself is no orphan.
  setMode(CLSF_EXPAND_NONE);
  EXPECT_EQ(list(1), (Lines{row(10, true, 0, "TOOL PATH/P0"), row(30, true, 0, "END-OF-PATH"),
                            row(40, true, 0, "TOOL PATH/ORPHAN_1"), row(50, false, 2, "GOTO/1,1,1"),
                            row(60, true, 0, "END-OF-PATH"), row(70, true, 0, "TOOL PATH/P2"),
                            row(80, false, 2, "GOTO/2,2,2"), row(90, true, 0, "END-OF-PATH")}));
}

TEST_F(ClsfList, TheEleventhNestedMacroStopsTheListingWithAllMacroFilesClosed) {
  makeInSandbox({"CALL/self", "$$ never reached"});
  macroFile("self.cls", "$$ level\nCALL/self\n");
  setMode(CLSF_EXPAND_MACROS);
  // The work file's call opens level 1; each level lists its two lines one
  // step further in and opens the next, until the tenth level's call.
  Lines expected{row(10, false, 0, "CALL/self"), marker(0, "** SYSTEM MACRO **")};
  for (int level = 1; level <= CLSF_MACRO_NESTING; ++level) {
    expected.push_back(marker(2 * level, "$$ level"));
    expected.push_back(marker(2 * level, "CALL/self"));
    // The deepest level lists its call but gets no remark, because the file it asks for is not
    // opened. With ten levels this makes 2 + 20 + 9 = 31 lines, and the work file's second line is
    // missing from them.
    if (level < CLSF_MACRO_NESTING) expected.push_back(marker(2 * level, "** SYSTEM MACRO **"));
  }
  EXPECT_EQ(list(1), expected);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines, (Lines{"NESTING TOO DEEP", "Error Code -999"}));
  // The error comes while the files of all the levels are open, so stopping has to close the whole
  // chain and not just the innermost file.
  expectNoMacroFileOpen();
}

TEST_F(ClsfList, PageTwoSkipsTheFirstFiftySixListedLines) {
  // The number of skipped lines goes with this page length: 60 here gives the 56 used below. Set
  // it before listing, or the expected first line no longer fits.
  host::set_listing_page_length(60);
  Lines lines{"TOOL PATH/A", "GOTO/1,1,1", "GOTO/1,1,2", "GOTO/1,1,3", "GOTO/1,1,4", "GOTO/1,1,5", "END-OF-PATH"};
  for (int i = 1; i <= 100; ++i) lines.push_back("$$ L" + std::to_string(i));
  makeInSandbox(lines);
  setMode(CLSF_EXPAND_NONE);
  // Listed lines: the path's start and end, then L1 ... L100; the five
  // hidden motions do not count.
  const auto listed = list(2);
  ASSERT_EQ(listed.size(), 102u - 56u);
  // The 56 skipped lines are the path's start and end and L1 to L54. L55 is the 62nd record of the
  // file, 7 path records and 55 notes, hence the number 620: hidden records keep their numbers
  // though they do not count for the page.
  EXPECT_EQ(listed.front(), row(620, false, 0, "$$ L55"));
  EXPECT_EQ(listed.back(), row(1070, false, 0, "$$ L100"));
  // Page 1 starts at the top, whatever the position was.
  int status = 0;
  // Leaves the position on the last record, L100. A listing that went on from there would have
  // nothing left to show, so the first line below proves the restart.
  const ED_handle last = recordAt(1070.0);
  ed09(&unit, &descriptor, &last, position, &status);
  // The bound 0 is already reached by the first record, which is still listed, because the line
  // that meets the bound belongs to the listing.
  EXPECT_EQ(list(1, 0.0, false).front(), row(10, true, 0, "TOOL PATH/A"));
}

TEST_F(ClsfList, TheEndBoundCountsWorkFileLinesOnly) {
  makeInSandbox({"$$ before", "CALL/mac1", "$$ at end", "$$ beyond"});
  setMode(CLSF_EXPAND_MACROS);
  // From the position after line 10 up to the first work-file line at or
  // beyond 30; the macro's lines (listed with number 0) do not end it, not
  // even when the macro file numbers its lines beyond the bound.
  const struct {
    const char* macro;
    Lines listed;  // the macro's lines as listed
  } cases[] = {
      {kMacro1, {marker(2, "$$ in macro"), marker(2, "GOTO/4,5,6")}},
      {"500\t$$ in macro\n600\tGOTO/4,5,6\n", {marker(2, "500\t$$ in macro"), marker(2, "600\tGOTO/4,5,6")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.macro);
    // The second text carries 500 and 600 in front of its lines, far beyond the bound. They are
    // listed as plain text, number and tab included.
    macroFile("mac1.cls", c.macro);
    int status = 0;
    const ED_handle first = recordAt(10.0);
    ed09(&unit, &descriptor, &first, position, &status);
    Lines expected{row(20, false, 0, "CALL/mac1"), marker(0, "** SYSTEM MACRO **")};
    expected.insert(expected.end(), c.listed.begin(), c.listed.end());
    expected.push_back(row(30, false, 0, "$$ at end"));
    EXPECT_EQ(list(0, 25.0, false), expected);
    expectNoMacroFileOpen();
  }
}

TEST_F(ClsfList, AnAbortKeepsWhatWasListedAndClosesTheMacroFiles) {
  makeInSandbox({"$$ one", "CALL/mac1", "$$ two", "$$ three", "$$ four"});
  macroFile("mac1.cls", kMacro1);
  setMode(CLSF_EXPAND_MACROS);
  const Lines full = list(1);
  // Eight lines are the five work-file records, the macro remark and the two macro lines. The
  // uninterrupted listing serves as the reference for the shortened one.
  ASSERT_EQ(full.size(), 8u);
  // Two records are read; the abort comes before the third, after the
  // macro that the second called was listed in full.
  host::abort_after_polls(2);
  // The first five lines are "$$ one", the call, its remark and the two macro lines. A macro that
  // has been started is therefore not cut off by this request.
  EXPECT_EQ(list(1), Lines(full.begin(), full.begin() + 5));
  // Preset to 1 so that the 0 checked below must have been written by abtrq. A request left
  // standing would also stop the next listing.
  int requested = 1;
  abtrq(&requested);
  EXPECT_EQ(requested, 0) << "the request was taken";
  expectNoMacroFileOpen();
}

TEST_F(ClsfList, TheUserStoppingTheListingEndsIt) {
  makeInSandbox({"$$ one", "CALL/mac1", "$$ two"});
  macroFile("mac1.cls", kMacro1);
  setMode(CLSF_EXPAND_MACROS);
  // The third line is the macro remark, so the stop comes after the macro file was opened and
  // before its text is listed. The file must be closed on this way out as well.
  host::stop_listing_after(3);
  EXPECT_EQ(list(1),
            (Lines{row(10, false, 0, "$$ one"), row(20, false, 0, "CALL/mac1"), marker(0, "** SYSTEM MACRO **")}));
  expectNoMacroFileOpen();
}

TEST_F(ClsfList, LongLinesAndNamesStayWithinTheirBuffers) {
  const std::string longest(ED_TEXT_CHARS, 'x');
  const std::string long_call = "CALL/" + std::string(FSPEC_MAX_LENGTH + 40, 'm');
  // Two characters are cut off to make room for "$$", so the record has exactly ED_TEXT_CHARS
  // characters, the longest text that fits.
  makeInSandbox({"$$" + longest.substr(2), long_call});
  macroFile("wide.cls", std::string(ED_TEXT_CHARS + 10, 'w') + "\n");
  setMode(CLSF_EXPAND_BOTH);
  const auto listed = list(1);
  // The three lines are the long record, the call and the remark. The call is looked at only
  // through the count, while its name, 40 characters over the limit for a file specification, must
  // end as an undefined macro and not as an overrun.
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0], row(10, false, 0, "$$" + longest.substr(2)));
  EXPECT_EQ(listed[2], marker(0, "** UNDEFINED MACRO **")) << "a name no file can have";
}

TEST_F(ClsfList, AMacroLineTooLongForTheBufferIsReportedAndStopsTheListing) {
  makeInSandbox({"CALL/wide", "$$ after"});
  macroFile("wide.cls", std::string(ED_TEXT_CHARS + 10, 'w') + "\n");
  setMode(CLSF_EXPAND_MACROS);
  const auto listed = list(1);
  // The remark is already out when the line is read, since the file itself could be opened. Unlike
  // an undefined macro, this error ends the listing, so "$$ after" is missing.
  EXPECT_EQ(listed, (Lines{row(10, false, 0, "CALL/wide"), marker(0, "** SYSTEM MACRO **")}));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines,
            (Lines{"A line of \"" + box.path("wide.cls") + "\" is longer than " + std::to_string(ED_TEXT_CHARS) +
                       " characters.",
                   "Error Code " + std::to_string(FM_LINE_TOO_LONG)}));
  expectNoMacroFileOpen();
}

TEST_F(ClsfList, TextFilesAreListedWithoutClasses) {
  make({"TOOL PATH/X", "GOTO/1,1,1", "CALL/mac1"}, ED_KIND_TEXT, "notes.txt");
  // In a CL-source file this mode would hide the motion and the call inside the path. For the text
  // kind nothing is hidden, marked with " * " or indented.
  setMode(CLSF_EXPAND_NONE);
  EXPECT_EQ(list(1),
            (Lines{row(10, false, 0, "TOOL PATH/X"), row(20, false, 0, "GOTO/1,1,1"), row(30, false, 0, "CALL/mac1")}));
}

// --- Headers and the whole-CLSF listing.

class ClsfListAll : public ClsfList {
 protected:
  // The headers contain the version text and today's date, so both are fixed before a listing is
  // made; otherwise the expected lines would change from day to day.
  ClsfListAll() {
    host::set_version_text("V-TEST 4.2");
    host::set_clock(1797206400);  // 14-12-2026, 00:00 UTC
  }
};

TEST_F(ClsfListAll, BothHeaderRowsNameTheKindTheFileAndTheDate) {
  char field[ED_NAME_CHARS];
  // The name field has a fixed width, is padded with blanks and has no terminator, so the header
  // must find the end of the name itself. The field is blanked before each case to remove the rest
  // of a longer name.
  const auto fill = [&](const std::string& name) {
    std::fill(std::begin(field), std::end(field), ' ');
    std::copy(name.begin(), name.end(), field);
  };
  // Kind 3 gives the CL-source wording, and 4 and 5 both give the text wording. The directory and
  // the extension are dropped: "/work/parts/plate.cls" is shown as "plate".
  const struct {
    CLSF_header_t header;
    int kind;
    const char* name;
    const char* line;
  } cases[] = {
      {CLSF_HEADER_EDITOR, 3, "/work/parts/plate.cls", "KELVANTROPE  CL-SOURCE FILE  plate  14-12-2026"},
      {CLSF_HEADER_EDITOR, 4, "/work/notes.txt", "KELVANTROPE  TEXT FILE  notes  14-12-2026"},
      {CLSF_HEADER_MANAGER, 3, "plate.cls", "V-TEST 4.2  Cl-SOURCE File  plate  14-12-2026"},
      {CLSF_HEADER_MANAGER, 5, "/tmp/x/notes.txt", "V-TEST 4.2  Text File  notes  14-12-2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    fill(c.name);
    EXPECT_EQ(clsf_listing_header(c.header, c.kind, field), c.line);
  }
}

TEST_F(ClsfListAll, ListsTheWholeFileUnderTheManagerHeader) {
  makeInSandbox({"$$ START", "TOOL PATH/P1", "GOTO/1,2,3", "END-OF-PATH"});
  setMode(CLSF_EXPAND_BOTH);
  // The position is left mid-file: the listing starts at the top all the same.
  const ED_handle second = recordAt(20.0);
  int status = 0;
  ed09(&unit, &descriptor, &second, position, &status);
  ed03(&unit, &descriptor, &status);
  host::clear_listing();
  clsf_list_all();
  EXPECT_EQ(host::listing_lines(), (Lines{"V-TEST 4.2  Cl-SOURCE File  part  14-12-2026", "", "",
                                          row(10, false, 0, "$$ START"), row(20, true, 0, "TOOL PATH/P1"),
                                          row(30, false, 2, "GOTO/1,2,3"), row(40, true, 0, "END-OF-PATH")}));
  // clsf_list_all opens its own listing, unlike ed40, which list() wraps in g510 and g511. It has
  // to close it again before it returns.
  EXPECT_EQ(host::legacy_listings_open(), 0);
}

TEST_F(ClsfListAll, RefusesABadFileAndAFileWithoutRecordsAfterItsFirst) {
  host::clear_listing();
  // Called before a work file has been made, which is the "Bad File" case.
  clsf_list_all();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines, Lines{"Bad File"});
  // No record at all and a single record are refused alike. A second record is enough to get a
  // listing, even if it is not a tool path.
  for (const Lines& lines : {Lines{}, Lines{"$$ only"}}) {
    SCOPED_TRACE(lines.size());
    makeInSandbox(lines);
    clsf_list_all();
    EXPECT_EQ(ui.messages().back().lines, Lines{"No Tool Paths in CLSF"});
  }
  // One message for the bad file and one for each of the two short files; the refusals come before
  // anything is listed, not even the header.
  EXPECT_EQ(ui.messages().size(), 3u);
  EXPECT_TRUE(host::listing_lines().empty());
}

TEST_F(ClsfListAll, ARefusedListingListsNothing) {
  // Two records, so the file passes the check for records after the first, and the empty result is
  // due to the refused listing.
  makeInSandbox({"$$ START", "$$ NEXT"});
  host::set_listing_refused(true);
  host::clear_listing();
  clsf_list_all();
  EXPECT_TRUE(host::listing_lines().empty());
}

// A sample CLSF loaded, saved, loaded again from what was saved and listed
// in full (mode BOTH, its macro from the file's directory): the golden
// listing.
TEST_F(ClsfListAll, ARoundTripListsTheGoldenListing) {
  const std::filesystem::path data = LEGACY_TEST_DATA_DIR;
  std::filesystem::copy_file(data / "round_trip.cls", box.path("plate.cls"));
  // The macro file is copied next to the work file because calls are looked up in that directory.
  // Without it the listing would show an undefined macro.
  std::filesystem::copy_file(data / "drill_cycle.cls", box.path("drill_cycle.cls"));
  const auto spec_of = [](const std::string& path) {
    FSPEC spec{};
    FSPEC_set(&spec, path);
    return spec;
  };
  const FSPEC source = spec_of(box.path("plate.cls")), saved = spec_of(box.path("saved.cls"));
  const int any_kind = 0, type = 49, replace = 17;
  // Preset to a value other than ED_OK, so the first check cannot pass unless ed2000 sets the
  // status.
  int status = 99;
  ed2000(&unit, &source, &any_kind, &status);
  ASSERT_EQ(status, ED_OK) << host::work_area_load_message();
  ed2010(&unit, &saved, &type, &replace, &status);
  ASSERT_EQ(status, ED_OK);
  // The saved text must equal the sample exactly, so loading and saving may not change spacing,
  // number formats or line ends.
  EXPECT_EQ(host::testing::read_text_file(box.path("saved.cls")),
            host::testing::read_text_file(data / "round_trip.cls"));
  // Loads the saved file into the same unit, so the listing below is made from what was written
  // and its header names "saved", not "plate".
  ed2000(&unit, &saved, &any_kind, &status);
  ASSERT_EQ(status, ED_OK);
  setMode(CLSF_EXPAND_BOTH);
  host::clear_listing();
  clsf_list_all();
  std::string listed;
  // A newline follows each line, the last one included, so the golden file has to end with a
  // newline too.
  for (const auto& line : host::listing_lines()) listed += line + "\n";
  EXPECT_EQ(listed, host::testing::read_text_file(data / "round_trip.listing"));
}

}  // namespace
