// The output manager: template data files, the grown definition file, the
// objects with their safe interpreters, and the writers of CL source files,
// NC programs and shop documentation (whole files, or nothing at all).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/clsf.hpp"
#include "host/cam/events.hpp"
#include "host/cam/nc_program.hpp"
#include "host/cam/output_manager.hpp"
#include "host/cam/output_units.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/work_area.hpp"
#include "host/legacy/files.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/journal.hpp"
#include "host/env.hpp"
#include "host/process.hpp"
#include "host/tcl/zad_tcl.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "output_fixture.hpp"
#include "sample_setup.hpp"

namespace {

namespace fs = std::filesystem;
using host::testing::OutputFixture;

// Runs the callable and turns a host::Error into its code, so a refusal can be checked in one
// expression. 0 stands for a normal return. Any other exception type passes through and fails the
// calling test.
int error_code_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const host::Error& e) {
    return e.code();
  }
  return 0;
}

// The sample session is declared before the file fixture because members are built in declaration
// order and the fixture is constructed from the session. Destruction runs the other way, so the
// files go first.
class OutputManager : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  OutputFixture files{sample};
};

// ---- template data files -----------------------------------------------------------

TEST_F(OutputManager, TemplateFileListsItsEntriesInOrderAndResolvesTheirFiles) {
  // The list keeps the order of the file's lines, which is why entries are checked by index. A
  // name may hold blanks and punctuation, as the third does, since only the bars separate fields.
  const auto list = ZAD_ask_template_list(files.template_file().c_str());
  ASSERT_EQ(list->entries.size(), 3u);
  EXPECT_EQ(list->entries[0].name, "MILL_3_AXIS");
  EXPECT_EQ(list->entries[1].name, "MILL_INCH");
  EXPECT_EQ(list->entries[2].name, "Shop Doc (HTML)!");
  std::string handler, definition, directory;
  ASSERT_EQ(ZAD_ask_template_data("MILL_3_AXIS", list.get(), &handler, &definition, &directory), 0);
  EXPECT_EQ(handler, (files.dir() / "mill_3_axis.tcl").string());
  EXPECT_EQ(definition, (files.dir() / "mill_3_axis.def").string());
  // The directory is the template file's own, and the relative names in the entry were joined to
  // it. This output is optional: the calls below pass a null pointer for it.
  EXPECT_EQ(directory, files.dir().string());
  // The result codes are 0 for a resolved entry, 1 for a name the list does not hold or a null
  // name, and 2 for an entry whose files lie outside the directory.
  EXPECT_EQ(ZAD_ask_template_data("NO_SUCH", list.get(), &handler, &definition, nullptr), 1);
  EXPECT_EQ(ZAD_ask_template_data(nullptr, list.get(), &handler, &definition, nullptr), 1);
  // The loaded list stays known to the manager, which finds it again by the name of one of its
  // entries and hands back the same object, not a second copy.
  EXPECT_EQ(ZAD_ask_template_list_of_entry("MILL_INCH"), list);
}

TEST_F(OutputManager, AnEntryWhoseFilesLeaveTheTemplateDirectoryDoesNotResolve) {
  // A subdirectory is allowed, and INSIDE resolves although this test writes no such files. In
  // UP_IN_DEF the path starts downwards, but sub/.. cancels out and the next .. climbs above the
  // directory, so looking only at the first component would miss it.
  const std::string file = files.write("outside.dat",
                                       "INSIDE | post/a.tcl | post/a.def\n"
                                       "ABSOLUTE | /etc/a.tcl | a.def\n"
                                       "UP | ../a.tcl | a.def\n"
                                       "UP_IN_DEF | a.tcl | sub/../../a.def\n");
  const auto list = ZAD_ask_template_list(file.c_str());
  std::string handler = "untouched", definition = "untouched";
  EXPECT_EQ(ZAD_ask_template_data("INSIDE", list.get(), &handler, &definition, nullptr), 0);
  for (const char* name : {"ABSOLUTE", "UP", "UP_IN_DEF"}) {
    // The INSIDE call has already filled both strings, so they are reset for each name. UP_IN_DEF
    // has an acceptable handler and only its definition leaves the directory: the handler must
    // still stay untouched, so both paths have to be judged before either result is stored.
    handler = definition = "untouched";
    EXPECT_EQ(ZAD_ask_template_data(name, list.get(), &handler, &definition, nullptr), 2) << name;
    EXPECT_EQ(handler, "untouched") << name;
  }
}

// A template line whose name is `length` characters of N, then the text. Built
// by appending: g++ 12 at -O2 warns falsely about `std::string(n, c) + "..."`.
std::string output_manager_long_name(std::size_t length, const char* rest) {
  std::string line(length, 'N');
  line.append(rest);
  return line;
}

TEST_F(OutputManager, MalformedTemplateTextsAreRefusedWithTheLineAndWhy) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"A | a.tcl\n", "line 1: an entry is NAME | HANDLER | DEFINITION, or NAME | HANDLER | DEFINITION | SECONDS"},
      {"# c\nA | a.tcl | a.def | 5 | more\n",
       "line 2: an entry is NAME | HANDLER | DEFINITION, or NAME | HANDLER | DEFINITION | SECONDS"},
      {"A | a.tcl | a.def | more\n", "line 1: the time limit \"more\" is not a whole number of seconds from 1 to 3600"},
      {"A | a.tcl | a.def | 0\n", "line 1: the time limit \"0\" is not a whole number of seconds from 1 to 3600"},
      {"A | a.tcl | a.def | 3601\n", "line 1: the time limit \"3601\" is not a whole number of seconds from 1 to 3600"},
      {"A | a.tcl | a.def | -5\n", "line 1: the time limit \"-5\" is not a whole number of seconds from 1 to 3600"},
      {"  | a.tcl | a.def\n", "line 1: an empty field"},
      {"A | a.tcl | a.def\nA | b.tcl | b.def\n", "line 2: \"A\" is named twice"},
      {output_manager_long_name(257, " | a.tcl | a.def\n"), "line 1: a field longer than 256 characters"},
      {"A\x01 | a.tcl | a.def\n", "line 1: a control character"},
  };
  for (const Case& c : cases) {
    ZAD_template_list_s list;
    EXPECT_EQ(ZAD_read_template_text(c.text, &list), c.message) << c.text;
    EXPECT_TRUE(list.entries.empty());
  }
  ZAD_template_list_s list;
  // This is the accepting side of the 256 limit. The blank line and the comment after the entry
  // add nothing, so the count stays at one.
  EXPECT_EQ(ZAD_read_template_text(output_manager_long_name(256, " | a.tcl | a.def\n\n# only a comment\n"), &list), "");
  EXPECT_EQ(list.entries.size(), 1u) << "a name of 256 characters is taken";
}

// Why an entry does not resolve, in words naming the entry and the file.
TEST_F(OutputManager, AnEntryThatDoesNotResolveIsExplainedWithItsFile) {
  // Only the second and third entries leave the directory, one through its handler and one through
  // its definition, so both wordings of the refusal are covered.
  const std::string file = files.write("explained.dat",
                                       "INSIDE | a.tcl | a.def\n"
                                       "HANDLER_OUT | ../other/mill.tcl | a.def\n"
                                       "DEF_OUT | a.tcl | /etc/passwd\n");
  const auto list = ZAD_ask_template_list(file.c_str());
  const std::string directory = files.dir().string();
  EXPECT_EQ(ZAD_explain_template_data("INSIDE", list.get()), "");
  // The message quotes the path as the template line spells it, not the joined path, so it can be
  // searched for in the file. The directory is quoted in full.
  EXPECT_EQ(ZAD_explain_template_data("HANDLER_OUT", list.get()),
            "the entry \"HANDLER_OUT\" is refused: its event handler file \"../other/mill.tcl\" lies outside the "
            "template directory \"" + directory + "\"");
  EXPECT_EQ(ZAD_explain_template_data("DEF_OUT", list.get()),
            "the entry \"DEF_OUT\" is refused: its definition file \"/etc/passwd\" lies outside the template "
            "directory \"" + directory + "\"");
  // An unknown name is a different failure from a refused path: here the message names the list
  // file, because there is no entry whose files could be named.
  EXPECT_EQ(ZAD_explain_template_data("GONE", list.get()),
            "the template list \"" + file + "\" has no entry \"GONE\"");
}

// The handlers' time limit: the entry's SECONDS, else the environment
// variable, else the interpreters' default; a variable that is no such
// number is refused with its name.
TEST_F(OutputManager, AHandlersTimeLimitComesFromItsEntryOrTheEnvironment) {
  const std::string file = files.write("limits.dat",
                                       "LIMITED | limited.tcl | mill_3_axis.def | 7\n"
                                       "PLAIN | plain.tcl | mill_3_axis.def\n");
  const auto list = ZAD_ask_template_list(file.c_str());
  // A time_limit of 0 marks an entry without a fourth field. It cannot clash with a real limit,
  // because a written 0 is refused when the file is read.
  EXPECT_EQ(list->entries[0].time_limit, 7);
  EXPECT_EQ(list->entries[1].time_limit, 0);
  // The limit is looked up by the handler's full path, so both names are built the way the entries
  // resolve. The list loaded above is what connects the path to its entry.
  const std::string limited = (files.dir() / "limited.tcl").string(), plain = (files.dir() / "plain.tcl").string();
  EXPECT_EQ(ZAD_ask_time_limit(limited), 7);
  // 0 here means that neither the entry nor the environment sets a limit, and the interpreters'
  // default applies.
  EXPECT_EQ(ZAD_ask_time_limit(plain), 0);
  {
    host::ScopedEnv raised(ZAD_kTimeLimitVariable, "25");
    EXPECT_EQ(ZAD_ask_time_limit(plain), 25);
    EXPECT_EQ(ZAD_ask_time_limit(limited), 7) << "the entry's own limit comes first";
  }
  // The variable follows the same rule as the field in the template file: a whole number from 1 to
  // 3600 with nothing after it, so "5s" is refused and not read as 5.
  for (const char* bad : {"", "ten", "0", "3601", "5s", "-1"}) {
    host::ScopedEnv wrong(ZAD_kTimeLimitVariable, bad);
    // Written out, and not through error_code_of, because the message is checked along with the
    // code.
    try {
      ZAD_ask_time_limit(plain);
      ADD_FAILURE() << bad;
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), ZAD_kHandlerError);
      // The name is spelled out here on purpose. Using the constant would let the variable be
      // renamed without this test noticing.
      EXPECT_NE(e.message().find("ZQII_CAM_POST_TIME_LIMIT"), std::string::npos) << e.message();
    }
  }
}

// A handler that loops in an event procedure, or in its top level, stops at
// its time limit: the output fails with a message naming the handler and
// the limit, the former file stays whole and no temporary file is left.
TEST_F(OutputManager, ALoopingHandlerFailsTheOutputAtItsTimeLimitAndLeavesNothing) {
  const std::string file = files.write("prog.ptp", "previous program\n");
  // This test puts looping.tcl in no template list, so the environment variable decides its limit.
  // It stays set to the end of the test and so also covers the typed command below.
  host::ScopedEnv limit(ZAD_kTimeLimitVariable, "1");
  struct Case {
    const char* handler;
    const char* named;
  };
  // The cases differ in how they hang: a busy loop, a wait on a variable that is not set, a sleep
  // of 600000 ms (ten minutes), and a loop at the top level, which runs while the file is being
  // loaded. The limit has to end code that is waiting as well as code that is running.
  const Case cases[] = {
      {"proc ZAD_Start_of_Program {} { while 1 {} }\n", "the event handler ZAD_Start_of_Program of"},
      {"proc ZAD_Start_of_Path {} { vwait forever }\n", "the event handler ZAD_Start_of_Path of"},
      // (The program's end is reached only through the events of the path,
      // which a postprocessor must handle.)
      {"foreach e {Tool_Change Spindle_On Spindle_Off Coolant_On Coolant_Off Feed_Change Rapid_Move Linear_Move "
       "Circular_Move Cycle_Drill Cycle_Deep Cycle_Off} { proc ZAD_$e {} {} }\n"
       "proc ZAD_End_of_Program {} { after 600000 }\n",
       "the event handler ZAD_End_of_Program of"},
      {"while 1 {}\n", "the event handler file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    const std::string handler = files.write("looping.tcl", c.handler);
    // A steady clock is used so that a change of the system time cannot affect the measured span.
    const auto started = std::chrono::steady_clock::now();
    try {
      host::cam::write_postprocess(files.operations(), handler, files.post_def(), file, 1);
      ADD_FAILURE() << "the output was written";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), ZAD_kHandlerError);
      EXPECT_NE(e.message().find(c.named), std::string::npos) << e.message();
      EXPECT_NE(e.message().find(handler), std::string::npos) << e.message();
      EXPECT_NE(e.message().find("time limit of 1 seconds"), std::string::npos) << e.message();
    }
    // The bound is loose, to allow for a slow machine with a limit of one second, yet far below
    // the ten minutes that the sleeping case would take if only running code were stopped.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(files.read(file), "previous program\n");
    // The output is gathered under a temporary name, so a failure must remove that file as well as
    // leave the target alone. The object count then shows that the postprocessor was released on
    // the error path too.
    EXPECT_EQ(files.temporaries(), 0);
    EXPECT_EQ(host::cam::live_output_objects(), 0);
  }
  // A command typed into an object (the debug dialog's) is bounded the same.
  auto post = ZAD_POST_create(files.post_def().c_str(), files.post_tcl().c_str(), "out");
  // The one-second limit set at the top of the test is still in force here. The message is
  // compared whole, since a typed command has no handler file to be named.
  try {
    post->evaluate("while 1 {}");
    ADD_FAILURE() << "the command ended by itself";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), ZAD_kHandlerError);
    EXPECT_EQ(e.message(), "the Tcl command was stopped: it ran longer than the time limit of 1 seconds");
  }
}

TEST_F(OutputManager, AMissingOrMalformedTemplateFileRaisesCannotOpenTemplate) {
  const std::string malformed = files.write("bad.dat", "just a name\n");
  // Three ways to fail give one code: no such file, a file whose text is refused, and a directory
  // in place of a file. The malformed file exists and can be read, so the code covers its content
  // as well.
  for (const std::string& file : {(files.dir() / "missing.dat").string(), malformed, files.dir().string()})
    EXPECT_EQ(error_code_of([&] { ZAD_ask_template_list(file.c_str()); }), ZAD_kCannotOpenTemplate) << file;
  EXPECT_EQ(error_code_of([] { ZAD_ask_template_list(nullptr); }), ZAD_kCannotOpenTemplate);
}

// ---- the definition file -----------------------------------------------------------

TEST_F(OutputManager, DefinitionFileHoldsEventsFormatsBlocksAndBracketedBlocks) {
  ZQS::ZAD_POST post;
  // The text holds every kind of statement in one read. The bracketed block runs over three lines
  // and contains both escaped brackets and a nested pair, neither of which may end it. Only the
  // bracket that balances the first one does.
  const std::string text =
      "event Coolant_On Coolant On\n"
      "  category 1 2\n"
      "  param o Coolant = FLOOD|MIST\n"
      "end\n"
      "cycle DRILL Standard Drill\n"
      "end\n"
      "format X mom_pos_x 3\n"
      "format F mom_feed_rate 0\n"
      "block Linear_Move G1 X F\n"
      "[ZAD_cycle_objects\n"
      "   \\[ escaped \\] 'SELECTED_VIEW'\n"
      "   [nested] SELECTED_VIEW]\n";
  ASSERT_EQ(ZAD_POST_read_definitions(text, &post), "");
  ASSERT_EQ(post.events.size(), 1u);
  EXPECT_EQ(post.events[0].name, "Coolant_On");
  EXPECT_EQ(post.events[0].label, "Coolant On");
  EXPECT_EQ(post.events[0].categories, (std::vector<int>{1, 2}));
  ASSERT_EQ(post.events[0].params.size(), 1u);
  ASSERT_EQ(post.cycles.size(), 1u);
  ASSERT_EQ(post.cycle_object_blocks.size(), 1u);
  // The lines of the block are joined with a single blank and lose their indentation. The
  // backslashes stay, so the block can be passed on with its escapes intact.
  EXPECT_EQ(post.cycle_object_blocks[0],
            "[ZAD_cycle_objects \\[ escaped \\] 'SELECTED_VIEW' [nested] SELECTED_VIEW]");
  // Takes the interpreter's place: the formatter asks for a value once it knows the format, and
  // gets it by the format's variable. The last return is the answer for a variable that has no
  // value.
  const auto value_of = [](const ZQS::ZAD_POST_format_s& format) {
    using Kind = ZAD_TCL::Value::Kind;
    if (format.variable == "mom_pos_x") return ZAD_TCL::Value{Kind::text, 0.0, "12.34567"};
    if (format.variable == "mom_feed_rate") return ZAD_TCL::Value{Kind::text, 0.0, "not a number"};
    return ZAD_TCL::Value{};
  };
  // G1 has no format and is copied as it stands. X takes 12.34567 to three decimals, 12.346. F is
  // dropped together with its blank, so no bare letter reaches the program.
  EXPECT_EQ(ZAD_POST_format_block(post, "Linear_Move", value_of), "G1 X12.346")
      << "a word whose value is not a number is left out";
  EXPECT_EQ(ZAD_POST_format_block(post, "Rapid_Move", value_of), "");
}

// A number the host sets is formatted as its nine-decimal text would be,
// without making that text: the same digits for every value, those within a
// hair of a half of the last decimal, signs of zero, huge and not finite
// ones among them.
TEST_F(OutputManager, BlockWordsOfHostNumbersAreTheDigitsOfTheirText) {
  ZQS::ZAD_POST post;
  // The same value goes through five formats of 0, 3, 4, 6 and 9 decimals, so one call compares
  // five roundings.
  ASSERT_EQ(ZAD_POST_read_definitions("format A a 0\nformat B b 3\nformat C c 4\nformat D d 6\nformat E e 9\n"
                                      "block Words A B C D E\n",
                                      &post),
            "");
  // This is the reference way: number_text writes the value with nine decimals, and the format
  // then rounds that text. The two steps can differ from one: 0.0004999999997 rounded straight to
  // three decimals is 0.000, but at nine decimals it has already become 0.000500000, a half.
  const auto format_as_text = [&post](double value) {
    return ZAD_POST_format_block(post, "Words", [text = ZAD_TCL::number_text(value)](const ZQS::ZAD_POST_format_s&) {
      return ZAD_TCL::Value{ZAD_TCL::Value::Kind::text, 0.0, text};
    });
  };
  // The way under test: the value arrives as a number and no text is given. The block is passed
  // directly, not by its name, and the words are appended to the caller's string.
  const auto format_as_number = [&post](double value) {
    std::string out;
    ZAD_POST_append_block(out, post, post.blocks.at("Words"), [value](const ZQS::ZAD_POST_format_s&) {
      return ZAD_TCL::Value{ZAD_TCL::Value::Kind::number, value, {}};
    });
    return out;
  };
  // The hand-picked values cover signed zeros, sums that are not exact in binary, sizes beyond
  // what fits an integer, and infinity. The hairs in the loops below reach from 4e-10 to 6e-10 on
  // purpose: half of the ninth decimal is 5e-10, so some vanish in the nine-decimal text and
  // others move it by one step.
  std::vector<double> values = {0.0, -0.0, 0.5, 2.5, 0.0005, 0.0015, -0.0025, 0.0004999999997, 0.0004999999994,
                                2.0004999999996, 12.3455, 1.0 / 3.0, 2.0 / 3.0, 0.1 + 0.2, -1e-10, -4e-7, 1e11 + 0.5,
                                1e13 + 0.5, 1e60, -1e70, 123456.7890125, std::numeric_limits<double>::infinity(),
                                std::nan("")};
  // Halves of the last decimal of each format, and a hair either side.
  for (int i = -2000; i <= 2000; ++i)
    for (const double scale : {1.0, 1e-3, 1e-4, 1e-6, 1e-9})
      for (const double hair : {0.0, 1e-10, -1e-10, 4e-10, -4e-10, 5e-10, -5e-10, 6e-10, -6e-10})
        values.push_back((i + 0.5) * scale + hair);
  // And numbers a path holds: millimetres converted to inches.
  for (int i = 0; i < 5000; ++i) values.push_back(i * 0.1234567 / 25.4 - 100.0);
  // The loops above give more than 180000 values. ASSERT stops at the first difference, where
  // EXPECT could print thousands of them.
  for (const double value : values) {
    ASSERT_EQ(format_as_number(value), format_as_text(value)) << ZAD_TCL::number_text(value);
  }
  // Comparing the two ways would not notice both being wrong alike, so a few results are also
  // pinned as literal text.
  EXPECT_EQ(format_as_number(0.0015), "A0 B0.002 C0.0015 D0.001500 E0.001500000");
  // -4e-10 is less than half of the ninth decimal, so every format shows zero, but the minus sign
  // is kept, as it is when the value passes through its text.
  EXPECT_EQ(format_as_number(-4e-10), "A-0 B-0.000 C-0.0000 D-0.000000 E-0.000000000");
  EXPECT_EQ(format_as_number(std::nan("")), "") << "a value that is no number leaves its word out";
}

// A block finds its formats when the definition is read: a definition read
// again into the same post (a format after the block using it, another
// variable, fewer decimals, the words in another order) takes effect, and
// formats moved about after the read are still found by their words.
TEST_F(OutputManager, ABlockOrFormatRedefinedAfterUseTakesEffect) {
  // The three variables give three distinct values, so each result shows which variable a word was
  // read from.
  const auto value_of = [](const ZQS::ZAD_POST_format_s& format) {
    const double value = format.variable == "mom_pos_x" ? 1.5 : format.variable == "mom_pos_y" ? 2.26 : 7.0;
    return ZAD_TCL::Value{ZAD_TCL::Value::Kind::number, value, {}};
  };
  ZQS::ZAD_POST post;
  ASSERT_EQ(ZAD_POST_read_definitions("format X mom_pos_x 3\nblock Move G1 X\n", &post), "");
  EXPECT_EQ(ZAD_POST_format_block(post, "Move", value_of), "G1 X1.500");
  // The block comes before the format F that it uses, so its words can only be matched to formats
  // once the whole text is read. X now reads mom_pos_y with one decimal, which turns 2.26 into
  // 2.3.
  ASSERT_EQ(ZAD_POST_read_definitions("block Move X G2 F\nformat F mom_feed_rate 0\nformat X mom_pos_y 1\n", &post), "");
  EXPECT_EQ(ZAD_POST_format_block(post, "Move", value_of), "X2.3 G2 F7");
  // After the second read the formats stand as F, X. The insertion makes them G2, F, X and the
  // swap G2, X, F. The place where F stood now holds G2, so a remembered place must be checked
  // against the word before it is used.
  post.formats.insert(post.formats.begin(), ZQS::ZAD_POST_format_s{"G2", "mom_pos_x", 2});
  std::swap(post.formats[1], post.formats[2]);
  EXPECT_EQ(ZAD_POST_format_block(post, "Move", value_of), "X2.3 G2 F7")
      << "a word found by its place when read stays a literal; a moved format is found by its word";
  // Entry 1 is X after the swap, as the result shows. The decimals are read from the format at the
  // time of formatting, so a change made directly in the vector counts at once.
  post.formats[1].decimals = 2;
  EXPECT_EQ(ZAD_POST_format_block(post, "Move", value_of), "X2.26 G2 F7");
}

TEST_F(OutputManager, MalformedDefinitionStatementsAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The line in the message depends on when the fault is known. An event without "end" is noticed
  // only when the text runs out, one line after the event, while a bracketed block that is not
  // closed is reported at the line that opened it.
  const Case cases[] = {
      {"format X mom_pos_x\n", "Cycle definitions, line 1: a format's decimal places are one digit."},
      {"format X mom_pos_x %s\n", "Cycle definitions, line 1: a format's decimal places are one digit."},
      {"format X$ v 3\n", "Cycle definitions, line 1: a format needs a word and a variable."},
      {"block\n", "Cycle definitions, line 1: a block needs an event name."},
      {"block A\n", "Cycle definitions, line 1: block \"A\" is empty."},
      {"event E\ncategory x\nend\n", "Cycle definitions, line 2: \"x\" is not a category."},
      {"event E\n", "Cycle definitions, line 2: event \"E\" has no \"end\"."},
      {"category 1\n", "Cycle definitions, line 1: categories outside an event."},
      {"[ZAD_cycle_objects\n", "Cycle definitions, line 1: a bracketed block has no closing \"]\"."},
  };
  for (const Case& c : cases) {
    // Each text gets its own post, so definitions left by one case cannot influence the next.
    ZQS::ZAD_POST post;
    EXPECT_EQ(ZAD_POST_read_definitions(c.text, &post), c.message) << c.text;
  }
}

// ---- objects ------------------------------------------------------------------------

TEST_F(OutputManager, APostprocessorAnswersTheVariablesItsHandlerSets) {
  // The output path lies in a directory that is not expected to exist. Creating the object must
  // not touch it, which the check further down confirms.
  auto post = ZAD_POST_create_without_debug(files.post_def().c_str(), files.post_tcl().c_str(), "/nowhere/out");
  std::string value;
  // ask_variable returns 0 when the variable exists and 1 when it does not, and hands the value
  // back as text. These two variables have values already, because the handler file runs when the
  // object is created.
  ASSERT_EQ(post->ask_variable("sys_output_file_suffix", &value), 0);
  EXPECT_EQ(value, "ptp");
  ASSERT_EQ(post->ask_variable("kin_output_unit", &value), 0);
  EXPECT_EQ(value, "MM");
  EXPECT_EQ(post->ask_variable("no_such_variable", &value), 1);
  EXPECT_TRUE(post->has_handler("Start_of_Program"));
  EXPECT_FALSE(post->has_handler("Linear_Move")) << "served by the definition's block";
  EXPECT_FALSE(fs::exists("/nowhere/out")) << "making an object writes nothing";
  // A value with brackets, "$" and blanks stays a value.
  post->set_variable("mom_operation_name", "[exec rm -rf /] $HOME a b");
  post->set_variable("mom_tool_name", "T");
  post->run_event("Start_of_Path");
  EXPECT_EQ(post->event_output(), "(OPERATION [exec rm -rf /] $HOME a b TOOL T)\n");
  post->set_variable("mom_pos_x", "1");
  post->set_variable("mom_pos_y", "2.5");
  post->set_variable("mom_pos_z", "-3");
  // The handler has no procedure for this event, so the block of the definition file is formatted
  // with the current values, each to three decimals.
  post->run_event("Linear_Move");
  EXPECT_EQ(post->event_output(), "G01 X1.000 Y2.500 Z-3.000\n");
  // An event with neither a procedure nor a block is no error. It puts out nothing, and
  // event_output is cleared, so the text of the previous event does not show up again.
  post->run_event("No_Such_Event");
  EXPECT_EQ(post->event_output(), "");
  EXPECT_EQ(post->evaluate("expr {6 * 7}"), "42");
}

// Events looked up once run as by their names, and follow the procedures a
// handler defines as it runs; what an event puts out is dropped from the
// gathered output when the caller takes each event's own.
TEST_F(OutputManager, EventsLookedUpOnceRunTheirProcedureOrBlock) {
  auto post = ZAD_POST_create_without_debug(files.post_def().c_str(), files.post_tcl().c_str(), "");
  const ZQS::ZAD_OBJECT::Event linear = post->event("Linear_Move");
  // Asking twice for a name gives the same handle, so handles can be kept and compared in place of
  // names.
  EXPECT_EQ(post->event("Linear_Move"), linear);
  EXPECT_EQ(linear->name(), "Linear_Move");
  EXPECT_TRUE(post->handles(linear)) << "by its block";
  // handles is true for a procedure or a block, while has_handler asks for a procedure only.
  EXPECT_FALSE(post->has_handler(linear));
  // A handle can be taken for an event that nothing serves yet. This matters below, where the
  // procedure appears later and the same handle has to find it.
  const ZQS::ZAD_OBJECT::Event helper = post->event("Helper");
  EXPECT_FALSE(post->handles(helper));
  ZAD_TCL& tcl = post->interpreter();
  // X and Z are set as numbers and Y as text. The block formats both kinds alike, so callers may
  // mix them.
  tcl.set_number(tcl.name("mom_pos_x"), 1.0005);
  post->set_variable("mom_pos_y", "2.5");
  tcl.set_number(tcl.name("mom_pos_z"), -1.0 / 3.0);
  post->run_event(linear);
  EXPECT_EQ(post->event_output(), "G01 X1.000 Y2.500 Z-0.333\n");
  post->run_event(helper);
  EXPECT_EQ(post->event_output(), "");
  // An event's procedure is its name with ZAD_ in front. When a script reads a number that the
  // host has set, it sees the nine-decimal text, here -0.333333333 for minus a third.
  post->evaluate("proc ZAD_Helper {} { global mom_pos_z; ZAD_output_line \"(Z $mom_pos_z)\" }");
  EXPECT_TRUE(post->handles(helper));
  post->run_event(helper);
  EXPECT_EQ(post->event_output(), "(Z -0.333333333)\n");
  // A procedure goes before the block of the same event, even when it is defined after the handle
  // was taken. It can still use the block through ZAD_format_block, so the result is the old line
  // with "L " in front.
  post->evaluate("proc ZAD_Linear_Move {} { ZAD_output_line \"L [ZAD_format_block Linear_Move]\" }");
  post->run_event(linear);
  EXPECT_EQ(post->event_output(), "L G01 X1.000 Y2.500 Z-0.333\n");
  // The gathered output holds the events' text in the order they ran. The first run of the helper
  // event had no procedure and leaves no trace in it.
  EXPECT_EQ(post->take_output(), "G01 X1.000 Y2.500 Z-0.333\n(Z -0.333333333)\nL G01 X1.000 Y2.500 Z-0.333\n");
  post->run_event(linear);
  // Discarding empties only the gathered output. The text of the last event stays readable, so a
  // caller can take each event's own text and drop the rest without the memory growing.
  post->discard_output();
  EXPECT_EQ(post->take_output(), "");
  EXPECT_EQ(post->event_output(), "L G01 X1.000 Y2.500 Z-0.333\n");
}

TEST_F(OutputManager, AHandlerReachingTheProcessFilesOrNetworkFailsAndWritesNothing) {
  // Each script stands at the top level of the handler file, so the failure comes while the object
  // is being created. The commands reach for processes, files, sockets, native libraries and the
  // working directory in turn.
  for (const char* script : {"exec touch /tmp/zad_escape", "open /tmp/zad_escape w", "socket localhost 80",
                             "load libc.so", "source /etc/passwd", "file delete /tmp/x", "cd /"}) {
    const std::string handler = files.write("evil.tcl", script);
    EXPECT_EQ(error_code_of([&] { ZAD_POST_create(files.post_def().c_str(), handler.c_str(), "out"); }),
              ZAD_kHandlerError)
        << script;
  }
  // Two of the scripts would have created this file if their command had worked.
  EXPECT_FALSE(fs::exists("/tmp/zad_escape"));
  auto post = ZAD_POST_create(files.post_def().c_str(), files.post_tcl().c_str(), "out");
  EXPECT_EQ(error_code_of([&] { post->evaluate("exec ls"); }), ZAD_kHandlerError);
  // A procedure that calls itself without end must come back as an ordinary Tcl error, not use up
  // the stack of the host process.
  EXPECT_EQ(error_code_of([&] { post->evaluate("proc f {} {f}; f"); }), ZAD_kHandlerError) << "nesting is bounded";
  EXPECT_EQ(post->evaluate("set after_error ok"), "ok") << "the interpreter stays usable";
}

TEST_F(OutputManager, ObjectsThatCannotReadTheirFilesRaiseCannotOpenTemplate) {
  const std::string bad_def = files.write("bad.def", "unknown statement\n");
  // The definition and the handler are each tried with a path that does not exist while the other
  // file is good, so either one alone is enough to fail the creation. After that come a definition
  // that cannot be parsed and null names.
  EXPECT_EQ(error_code_of([&] { DBC_create("/no/such.def", files.post_tcl().c_str()); }), ZAD_kCannotOpenTemplate);
  EXPECT_EQ(error_code_of([&] { DBC_create(files.post_def().c_str(), "/no/such.tcl"); }), ZAD_kCannotOpenTemplate);
  EXPECT_EQ(error_code_of([&] { DBC_create(bad_def.c_str(), files.post_tcl().c_str()); }), ZAD_kCannotOpenTemplate);
  EXPECT_EQ(error_code_of([&] { ZAD_DOC_create(nullptr, nullptr, "out", true); }), ZAD_kCannotOpenTemplate);
  // A creation that throws must not stay in the count of live objects.
  EXPECT_EQ(host::cam::live_output_objects(), 0);
}

TEST_F(OutputManager, ModulesInitialiseOnceInTheOrderCalled) {
  // The second round repeats every call. Comparing the whole vector then checks two things: the
  // order of the first calls, and that a repeated call adds no second entry.
  for (int i = 0; i < 2; ++i) {
    ZAD_POST_init_module();
    ZAD_DOC_init_module();
    ZAD_TCL_init_module();
    ZAD_init_module();
    DBC_init_module();
  }
  EXPECT_EQ(host::cam::output_modules_initialised(),
            (std::vector<std::string>{"ZAD_POST", "ZAD_DOC", "ZAD_TCL", "ZAD", "DBC"}));
}

// ---- writers ------------------------------------------------------------------------

TEST_F(OutputManager, ClOutputWritesTheClsfOfTheOperationsWithTheirPostCommands) {
  const std::string file = (files.dir() / "prog.cls").string();
  host::cam::write_cl_output(files.operations(), file, SETUP_PART_UNITS_METRIC);
  EXPECT_EQ(files.read(file), OutputFixture::kGoldenClsf);
  // The status text counts the objects put out, and the working indicator must be off again once
  // the writer returns.
  EXPECT_EQ(host::status_area(), "2 of 2 objects");
  EXPECT_FALSE(host::working_indicator());
  EXPECT_EQ(files.temporaries(), 0);
  // What was written loads as a CL source file.
  FSPEC spec{};
  FSPEC_set(&spec, file);
  // The loader takes its arguments by address, so the constants need names. The status starts at a
  // value of its own, so a call that left it alone would not pass for success.
  const int unit = 1, kind = 0;
  int status = -99;
  ed2000(&unit, &spec, &kind, &status);
  EXPECT_EQ(status, ED_OK);
}

// A path far longer than one piece of the writer's buffer, with helper
// texts (which have no bound) among its motions, some long: the file holds
// every event's lines in order, as the listing writes them, nothing lost or
// doubled where a piece is handed on.
TEST_F(OutputManager, ClOutputOfALongPathHoldsEveryEventsLinesInOrder) {
  auto path = std::make_unique<CAM_tool_path>();
  PATH_event_s feed;
  feed.kind = PATH_EVENT_FEED;
  feed.value = 250;
  path->append(feed);
  // Every seventh motion is a rapid one, starting with the first. The three coordinates change
  // with each step, so a lost, doubled or swapped line would show in the comparison.
  for (int i = 0; i < 20000; ++i) {
    PATH_event_s motion;
    motion.motion_type = i % 7 == 0 ? PATH_MOTION_RAPID : PATH_MOTION_CUT;
    motion.end = {i * 0.125, -i / 3.0, 1e6 + i};
    path->append(motion);
    // This holds for 21 values of i, from 0 to 19940. The remainder i % 5 runs through 0, 2, 4, 1,
    // 3, so the filler lengths go up to 160000 characters and total 1600000.
    if (i % 997 == 0) {
      PATH_event_s helper;
      helper.kind = PATH_EVENT_HELPER;
      helper.set_text("NOTE " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 5) * 40000, 'x'));
      path->append(helper);
    }
  }
  // The expected text comes from the same event-line code that the listing uses. The test is
  // therefore about how the writer cuts and hands on its pieces, not about the form of a line.
  std::string expected;
  const CAM_event_lines lines(CL_UNITS_MM);
  for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e)) lines.append(expected, *e);
  // Guards the premise of the test: the limit is 20 times 65536, or 1310720 characters. The filler
  // of the helper texts alone is longer than that.
  ASSERT_GT(expected.size(), std::size_t{20} << 16);
  // The path is moved into the operation, so the expected text had to be built before this point.
  PARAM* operation = files.operations().front();
  OPR_set_tool_path(operation, std::move(path));
  const std::string file = (files.dir() / "long.cls").string();
  host::cam::write_cl_output({operation}, file, SETUP_PART_UNITS_METRIC);
  const std::string written = files.read(file);
  // The file starts with lines that are not part of the path's events. The first motion ends at 0,
  // 0, 1000000, and the search goes back from there to the feed line, which was appended first and
  // so begins the expected text.
  const std::size_t at = written.find("GOTO/0.0000,0.0000,1000000.0000\n");
  ASSERT_NE(at, std::string::npos);
  const std::size_t from = written.rfind("FEDRAT/", at);
  ASSERT_NE(from, std::string::npos);
  EXPECT_EQ(written.compare(from, expected.size(), expected), 0);
  // after them only the operation's closing post command and the path's end
  EXPECT_EQ(written.substr(from + expected.size()), "COOLNT/OFF\nEND-OF-PATH\n");
}

TEST_F(OutputManager, PostprocessWritesTheNcProgramOfTheHandlersEvents) {
  const std::string file = (files.dir() / "prog.ptp").string();
  host::cam::write_postprocess(files.operations(), files.post_tcl(), files.post_def(), file,
                               SETUP_PART_UNITS_METRIC);
  EXPECT_EQ(files.read(file), OutputFixture::kGoldenProgram);
  // The writer creates the postprocessor object itself and must have released it by the time it
  // returns.
  EXPECT_EQ(host::cam::live_output_objects(), 0);
}

// An NC program written again after its definition file changed (a word's
// decimals, a block's words) puts out the new definition's blocks.
TEST_F(OutputManager, ARewrittenDefinitionFileTakesEffectInTheNextOutput) {
  const std::string file = (files.dir() / "prog.ptp").string();
  host::cam::write_postprocess(files.operations(), files.post_tcl(), files.post_def(), file, SETUP_PART_UNITS_METRIC);
  ASSERT_EQ(files.read(file), OutputFixture::kGoldenProgram);
  // The fixture's text is copied, edited and written over the definition file that the first
  // output has just used. A definition kept from that first run would show up as the old blocks.
  std::string definition = OutputFixture::kPostDefinition;
  const std::pair<const char*, const char*> definition_changes[] = {
      {"format X mom_pos_x 3\n", "format X mom_pos_x 1\n"},
      {"block Linear_Move G01 X Y Z\n", "block Linear_Move G1 Z X\n"}};
  for (const auto& [from, to] : definition_changes) {
    // A change whose text is not found would leave nothing to replace, so the test stops here if
    // the fixture's definition no longer contains it.
    ASSERT_NE(definition.find(from), std::string::npos) << from;
    definition.replace(definition.find(from), std::string(from).size(), to);
  }
  files.write("mill_3_axis.def", definition);
  host::cam::write_postprocess(files.operations(), files.post_tcl(), files.post_def(), file, SETUP_PART_UNITS_METRIC);
  std::string expected = OutputFixture::kGoldenProgram;
  // These are the effects of the two edits. X is shown with one decimal in every block that has
  // it, rapid moves and arcs included. Linear moves start with G1, put Z before X and lose their Y
  // word.
  const std::pair<const char*, const char*> program_changes[] = {
      {"G00 X0.000", "G00 X0.0"},
      {"G03 X50.000", "G03 X50.0"},
      {"G01 X10.000 Y0.000 Z-5.000", "G1 Z-5.000 X10.0"},
      {"G01 X40.000 Y0.000 Z-5.000", "G1 Z-5.000 X40.0"},
      {"G01 X10.000 Y0.000 Z-10.000", "G1 Z-10.000 X10.0"},
      {"G01 X40.000 Y0.000 Z-10.000", "G1 Z-10.000 X40.0"}};
  // Each change is applied wherever its text occurs. The search resumes at the place just replaced
  // and still ends, because the new text no longer contains the old.
  for (const auto& [from, to] : program_changes)
    for (std::size_t at = expected.find(from); at != std::string::npos; at = expected.find(from, at))
      expected.replace(at, std::string(from).size(), to);
  EXPECT_EQ(files.read(file), expected);
}

// An NC program's events go to its sink as they come and the post keeps
// none of them: a program made without a sink is refused before any event
// runs, so no output is dropped unseen.
TEST_F(OutputManager, AnNcProgramWithoutASinkIsRefused) {
  auto post = ZAD_POST_create(files.post_def().c_str(), files.post_tcl().c_str(), "");
  try {
    // The last argument is an empty function, which is the case to be refused. The check belongs
    // to the constructor, so no half-usable program object comes into being.
    host::cam::NcProgram program(*post, "mill_3_axis", CL_UNITS_MM, CL_UNITS_MM, {});
    ADD_FAILURE() << "a program without a sink was made";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), host::kInternalErrorCode);
    EXPECT_NE(e.message().find("the NC program of the postprocessor \"mill_3_axis\" has no output sink: its blocks "
                               "would be lost"),
              std::string::npos)
        << e.message();
  }
  EXPECT_TRUE(post->trace().empty()) << "no event ran";
  // The sink holds a reference to this string, and the program refers to the post, so both are
  // declared before the program and outlive it.
  std::string blocks;
  host::cam::NcProgram program(*post, "mill_3_axis", CL_UNITS_MM, CL_UNITS_MM,
                               [&blocks](const std::string& output) { blocks += output; });
  // The refused program left the post usable. The opening blocks reach the sink during this call,
  // without a separate step to collect them.
  program.start_program();
  EXPECT_EQ(blocks, "%\nO0001 (SAMPLE)\nG21 G90 G17 G40 G49 G80 G94\n");
}

// Lines of a file, for finding one.
bool has_line(const std::string& text, const std::string& line) {
  // The line breaks on both sides make this a match of a whole line, so "F9.84" does not match
  // "F9.843". The added first break lets the first line be found; a last line without a line break
  // at its end is not.
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST_F(OutputManager, InchOutputConvertsEveryLengthAndFeedOfTheMetricPath) {
  const std::string cls = (files.dir() / "inch.cls").string();
  host::cam::write_cl_output(files.operations(), cls, SETUP_PART_UNITS_INCH);
  const std::string cl = files.read(cls);
  // The metric values are divided by 25.4: the feed 250 becomes 9.8425, and the lengths 50, 40, 10
  // and 5 become 1.9685, 1.5748, 0.3937 and 0.1969. The arc's axis 0,0,1 and the spindle's 3000
  // RPM are no lengths and stay as they are.
  for (const char* line : {"UNITS/INCHES", "FEDRAT/IPM,9.8425", "GOTO/0.0000,0.0000,1.9685", "GOTO/0.3937,0.0000,-0.1969",
                           "CIRCLE/1.5748,0.3937,-0.1969,0.0000,0.0000,1.0000,0.3937", "GOTO/1.9685,0.3937,-0.1969",
                           "SPINDL/3000.0000,RPM,CLW", "COOLNT/FLOOD", "COOLNT/OFF"})
    EXPECT_TRUE(has_line(cl, line)) << line << "\n" << cl;
  // A single metric feed unit left over would make the file mix units, so it must not occur
  // anywhere.
  EXPECT_EQ(cl.find("MMPM"), std::string::npos);

  // The metric postprocessor with inch output (the units question answered
  // Yes), and the inch postprocessor with its own units: inch numbers both.
  const std::string ptp = (files.dir() / "inch.ptp").string();
  host::cam::write_postprocess(files.operations(), files.post_tcl(), files.post_def(), ptp, SETUP_PART_UNITS_INCH);
  const std::string metric_post = files.read(ptp);
  for (const char* line : {"G20 G90 G17 G40 G49 G80 G94", "G00 X0.000 Y0.000 Z1.969", "F9.843", "G01 X0.394 Y0.000 Z-0.197",
                           "G03 X1.969 Y0.394 Z-0.197 I0.000 J0.394"})
    EXPECT_TRUE(has_line(metric_post, line)) << line << "\n" << metric_post;
  const std::string nc = (files.dir() / "inch.nc").string();
  host::cam::write_postprocess(files.operations(), (files.dir() / "mill_inch.tcl").string(),
                               (files.dir() / "mill_inch.def").string(), nc, SETUP_PART_UNITS_POST);
  const std::string inch_post = files.read(nc);
  // This definition uses four decimals and numbers its blocks in steps of ten. The inch values are
  // those of the CL file above.
  for (const char* line : {"N10 G20 G90 G17 G40 G49 G80 G94", "N70 F9.8425", "N80 G01 X0.3937 Y0.0000 Z-0.1969",
                           "N100 G03 X1.9685 Y0.3937 Z-0.1969 I0.0000 J0.3937"})
    EXPECT_TRUE(has_line(inch_post, line)) << line << "\n" << inch_post;
}

TEST_F(OutputManager, OperationsWithoutAPathAreNamedAndLeftOutAndWithoutAnyNothingIsWritten) {
  const std::string file = files.write("prog.cls", "previous\n");
  // The listing may already hold lines from earlier, so its length is noted and only what was
  // added after it is compared.
  const std::size_t listed = host::listing_line_count();
  // Setting a null path takes the path away from the second operation. The first keeps its own, so
  // there is still something to write.
  OPR_set_tool_path(files.operations()[1], nullptr);
  host::cam::write_cl_output(files.operations(), file, SETUP_PART_UNITS_METRIC);
  EXPECT_EQ(std::vector<std::string>(host::listing_lines().begin() + static_cast<long>(listed), host::listing_lines().end()),
            std::vector<std::string>{"FLOOR_FINISH: no tool path, left out of the output"});
  EXPECT_NE(files.read(file).find("TOOL PATH/CAVITY_MILL"), std::string::npos);
  EXPECT_EQ(files.read(file).find("FLOOR_FINISH"), std::string::npos);

  OPR_set_tool_path(files.operations()[0], nullptr);
  // The successful output above has replaced the file, so the earlier content is put back before
  // the failing runs.
  files.write("prog.cls", "previous\n");
  // Both writers must refuse in the same way, with the same code and the same message, so they
  // share the checks below.
  for (const auto& write : std::vector<std::function<void()>>{
           [&] { host::cam::write_cl_output(files.operations(), file, SETUP_PART_UNITS_METRIC); },
           [&] {
             host::cam::write_postprocess(files.operations(), files.post_tcl(), files.post_def(), file,
                                          SETUP_PART_UNITS_METRIC);
           }}) {
    try {
      write();
      ADD_FAILURE() << "an output without any path was written";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), ZAD_kNoToolPath);
      EXPECT_EQ(e.message(), "No selected operation has a tool path: generate the paths first. Nothing was written.");
    }
    EXPECT_EQ(files.read(file), "previous\n");
    EXPECT_EQ(files.temporaries(), 0);
  }
}

TEST_F(OutputManager, APathThePostprocessorCannotPutOutIsRefusedNamingItsOperationAndWhy) {
  const std::string file = files.write("prog.ptp", "previous\n");
  // The path is copied, changed and handed back as a new one, so the operation gives up its old
  // path in one step.
  auto path = std::make_unique<CAM_tool_path>(*OPR_ask_tool_path(files.operations()[0]));
  path->last()->radius = 7.0;  // the arc's ends lie 10 from its centre
  OPR_set_tool_path(files.operations()[0], std::move(path));
  try {
    host::cam::write_postprocess(files.operations(), files.post_tcl(), files.post_def(), file, SETUP_PART_UNITS_METRIC);
    ADD_FAILURE() << "the arc was put out";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), ZAD_kRecordRefused);
    // The start (40, 0) and the end (50, 10) both lie 10 from the centre (40, 10), so the ends
    // agree with each other and only the radius of 7 is wrong. The message starts with the
    // operation, since one output may cover several.
    EXPECT_EQ(e.message(),
              "CAVITY_MILL: an arc of radius 7.0000 whose start and end lie 10.0000 and 10.0000 from its centre");
  }
  // A postprocessor without a handler of an event the path needs says which.
  const std::string bare = files.write("bare.def", "block Safe_Start_MM G21 G90 G17\nblock Rapid_Move G00\n");
  try {
    // The first operation still has its wrong arc here. The expected code is the handler error,
    // which shows that the tool change is met before the arc. The name "bare" in the message is
    // the file name without its ending.
    host::cam::write_postprocess(files.operations(), files.write("bare.tcl", "\n"), bare, file, SETUP_PART_UNITS_METRIC);
    ADD_FAILURE() << "the path was put out";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), ZAD_kHandlerError);
    EXPECT_NE(e.message().find("the postprocessor \"bare\" has no handler for LOAD/TOOL (event Tool_Change"),
              std::string::npos)
        << e.message();
  }
  EXPECT_EQ(files.read(file), "previous\n");
}

TEST_F(OutputManager, DocumentationWritesTheHtmlOfTheTemplate) {
  const std::string file = (files.dir() / "shop.html").string();
  host::cam::write_documentation(files.operations(), files.doc_tcl(), files.doc_def(), file, SETUP_PART_UNITS_POST);
  EXPECT_EQ(files.read(file), OutputFixture::kGoldenHtml);
}

TEST_F(OutputManager, AFailedOutputKeepsThePreviousFileAndLeavesNoTemporaryFile) {
  const std::string file = files.write("prog.ptp", "previous program\n");
  // The procedure puts out a line before it fails, so there is already output to throw away when
  // the error comes.
  const std::string failing = files.write("failing.tcl",
                                          "proc ZAD_Start_of_Path {} { ZAD_output_line partial; error boom }\n");
  struct Case {
    const char* what;
    std::function<void()> run;
    int code;
  };
  // Four different points of failure are held to one promise. The abort and the full disk are
  // armed inside their own callables, so each affects only its own run. The last case names
  // another path, and the earlier file must survive that as well.
  const std::vector<Case> cases = {
      {"handler error",
       [&] { host::cam::write_postprocess(files.operations(), failing, files.post_def(), file, 1); },
       ZAD_kHandlerError},
      {"abort request",
       [&] {
         host::abort_after_polls(1);
         host::cam::write_postprocess(files.operations(), files.post_tcl(), files.post_def(), file, 1);
       },
       ZAD_kAborted},
      {"full disk",
       [&] {
         host::fail_next_write(file);
         host::cam::write_cl_output(files.operations(), file, 1);
       },
       host::kFileError},
      {"missing directory",
       [&] { host::cam::write_cl_output(files.operations(), (files.dir() / "no/dir/prog.cls").string(), 1); },
       host::kFileError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_code_of(c.run), c.code) << c.what;
    EXPECT_EQ(files.read(file), "previous program\n") << c.what;
    EXPECT_EQ(files.temporaries(), 0) << c.what;
    // The indicator must be switched off on the error path too, or the host would go on looking
    // busy.
    EXPECT_FALSE(host::working_indicator()) << c.what;
  }
}

TEST_F(OutputManager, JournalledClOutputAndPostprocessWriteThroughTheSetupInterface) {
  auto* setup = dynamic_cast<ZQS::JAM::SetupOperations*>(
      ZQS::JAM::ClassInitializer::GetJournalledInterface("CAM.CAMSetup"));
  // The cast yields null when the object does not offer this interface. ASSERT ends the test
  // there, before the pointer is used.
  ASSERT_NE(setup, nullptr);
  const std::vector<tag_t> tags = files.tags();
  const std::string cls = (files.dir() / "j.cls").string();
  setup->OutputClsf(sample.setup().tag(), static_cast<int>(tags.size()), tags.data(), "CLSF_STANDARD", cls.c_str(),
                    SETUP_PART_UNITS_METRIC);
  // The result must equal that of the direct call, so the journalled way adds nothing to the file
  // and loses nothing.
  EXPECT_EQ(files.read(cls), OutputFixture::kGoldenClsf);
  // The result is not kept: loading the list is what makes the name MILL_3_AXIS known to the
  // Postprocess call below.
  ZAD_ask_template_list(files.template_file().c_str());
  const std::string ptp = (files.dir() / "j.ptp").string();
  setup->Postprocess(sample.setup().tag(), static_cast<int>(tags.size()), tags.data(), "MILL_3_AXIS", ptp.c_str(),
                     SETUP_PART_UNITS_METRIC, SETUP_OUTPUT_WARNING_POST, SETUP_REVIEW_TOOL_POST);
  EXPECT_EQ(files.read(ptp), OutputFixture::kGoldenProgram);
  // An unknown postprocessor name is reported with the setup's own error code, not with the output
  // manager's.
  EXPECT_EQ(error_code_of([&] {
              setup->Postprocess(sample.setup().tag(), 0, nullptr, "UNKNOWN", ptp.c_str(), 1, 2, 2);
            }),
            CAM_kSetupError);
}

TEST_F(OutputManager, ReviewToolOnStartsTheConfiguredProgramWithTheFileAsItsArgument) {
  // The script writes its first argument, without a line break, to a file named after that
  // argument. This makes visible exactly what the program received.
  const std::string tool = files.write("review.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$1.reviewed\"\n");
  // A newly written file has no execute permission, so it is set here; otherwise the script could
  // not be started.
  fs::permissions(tool, fs::perms::owner_all);
  host::ScopedEnv configured("ZQII_CAM_POST_REVIEW_TOOL", tool);
  auto* setup = dynamic_cast<ZQS::JAM::SetupOperations*>(
      ZQS::JAM::ClassInitializer::GetJournalledInterface("CAM.CAMSetup"));
  ZAD_ask_template_list(files.template_file().c_str());
  const std::vector<tag_t> tags = files.tags();
  // A file name with blanks, quotes and "$(...)" reaches the program as one argument.
  const std::string program = (files.dir() / "p $(touch x) 'q'.ptp").string();
  // The same output runs three times and differs only in the last argument, so a program started
  // for the wrong setting would show as an extra run.
  for (const int review : {SETUP_REVIEW_TOOL_POST, SETUP_REVIEW_TOOL_OFF, SETUP_REVIEW_TOOL_ON})
    setup->Postprocess(sample.setup().tag(), static_cast<int>(tags.size()), tags.data(), "MILL_3_AXIS",
                       program.c_str(), SETUP_PART_UNITS_METRIC, SETUP_OUTPUT_WARNING_POST, review);
  ASSERT_EQ(host::cam::review_runs().size(), 1u) << "only with the review tool on";
  EXPECT_EQ(host::cam::review_runs()[0].program, tool);
  EXPECT_EQ(host::cam::review_runs()[0].file, program);
  EXPECT_EQ(host::cam::review_runs()[0].status, 0);
  // The recorded argument equals the full file name, so the blanks did not split it and the quotes
  // were not removed.
  EXPECT_EQ(files.read(program + ".reviewed"), program);
  // If a shell had expanded the name, "touch x" would have left a file x in the working directory.
  EXPECT_FALSE(fs::exists("x"));
}

TEST_F(OutputManager, AProgramIsStartedOnlyByItsAbsolutePath) {
  // A bare name is refused even where a search through PATH would find the program, so the
  // environment cannot decide what is started.
  EXPECT_EQ(error_code_of([] { host::ChildProcess child({"true"}, {}); }), host::kProcessError);
  // The path is absolute but leads nowhere. The failure has to surface from the constructor, not
  // later as an exit status.
  EXPECT_EQ(error_code_of([] { host::ChildProcess child({"/no/such/program"}, {}); }), host::kProcessError);
  host::ChildProcess exits({"/bin/sh", "-c", "exit 3"}, {});
  EXPECT_EQ(exits.wait(), 3);
  // The system hands out a child's exit status only once, so the object has to remember it for a
  // second wait.
  EXPECT_EQ(exits.wait(), 3);
}

}  // namespace
