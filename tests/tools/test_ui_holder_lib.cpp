// The holder library from the tool dialog: a tool's holder exported (new,
// unchanged, replaced, created anew, cancelled, from the other units'
// library, a refused name), a holder retrieved into a tool, and the export
// button's status texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/cam/cutter.hpp"
#include "host/cam/holder.hpp"
#include "host/cam/holder_library.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/tool_library.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/journal.hpp"
#include "host/pool.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_table.hpp"
#include "tools/ui_holder_lib.hpp"
#include "tools/ui_tool_lib_convert.hpp"

namespace holder_lib_test {

namespace fs = std::filesystem;
using ZQS::PARAM;

// Radians in one degree. The library files hold tapers in degrees and the tool's sections hold
// them in radians, so a test multiplies by this wherever it sets or expects a section's
// taper_angle.
constexpr double kDegree = 0.01745329251994328;

// A holder as the tests write it into and read it from the holder database.
struct Section {
  // The order is that of the columns write_holders writes, and the tests rely on it in their
  // braces: {20, 30, 0, 1} is diameter 20, length 30, no taper and corner radius 1.
  double diameter, length, taper_degrees, corner_radius;
};
// The offset goes into the MAXOFF column and comes back as max_offset. The sections are written in
// vector order, numbered from 1.
struct Holder {
  std::string libref;
  std::string description;
  double offset = 0.0;
  std::vector<Section> sections;
};

// Gives the whole file as one string for comparisons of before and after. A file that cannot be
// opened gives an empty string and no error, so equality alone does not prove that a file exists.
std::string text_of(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The holder databases of both units in a private directory, read by the
// session's holder interpreter.
class HolderLibTest : public host::testing::HostTest {
 protected:
  // The steps build on each other: the environment names the two directories, the files are made
  // in them, and only then are the interpreters opened on the session that has been made current.
  HolderLibTest()
      : root(host::make_private_directory("holder_lib")),
        metric("ZQII_CAM_LIBRARY_TOOL_METRIC_DIR", (root / "metric").string()),
        inch("ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR", (root / "inch").string()) {
    for (const char* units : {"metric", "inch"}) {
      fs::create_directories(root / units);
      // Both libraries exist from the start, without holders, so a test has to write only the
      // units it is about.
      write_holders(units, {});
    }
    ZID_arssion_set_current(&session);
    host::cam::open_tool_library_interpreters(&session);
    tool_.tool_type = CUTTER_TYPE_MILL;
    std::vector<ZQS::Tag> tags;
    // The tool's own holder has two sections with diameters 32 and 40, each 50 long with a taper
    // of 5 degrees, and an offset of 4. The export test checks these numbers in the library.
    for (double diameter : {32.0, 40.0}) {
      ZQS::HOLDER_section* section = ZQS::HOLDERFactory::object(&tool_);
      section->diameter = diameter;
      section->length = 50.0;
      section->taper_angle = 5 * kDegree;
      tags.push_back(section->GetTag());
    }
    // The tag list is what gives the tool its sections and fixes their order. The round trip test
    // adds a third section by extending this list.
    tool_.set_tag_list(HOLDER_SECTIONS_ATT, tags);
    tool_.set_length(HOLDER_OFFSET_ATT, 4.0);
  }
  ~HolderLibTest() override {
    // The session stops being current while it still exists, because members are destroyed only
    // after this body. The directory goes with everything the test wrote.
    ZID_arssion_set_current(nullptr);
    fs::remove_all(root);
  }

  fs::path holder_file(const char* units) const { return root / units / "holder_database.dat"; }
  // The holder database of the units holding exactly these holders.
  void write_holders(const char* units, const std::vector<Holder>& holders) const {
    // Headers and sections are collected apart in one pass, since the file keeps them in two class
    // blocks, each closed by its own #END_DATA. Only the library reference ties a section to its
    // header.
    std::string headers;
    std::string sections;
    for (const Holder& h : holders) {
      // The fields must follow the FORMAT line of the HOLDER class below. The 1 after the
      // reference marks a header, where a section has 2, and the next 1 is the type of a milling
      // or drilling holder.
      headers += "DATA | " + h.libref + " | 1 | 1 | 0 | " + std::to_string(h.sections.size()) + " | " +
                 std::to_string(h.offset) + " | 0 | 0 | " + h.description + "\n";
      // Starts again for each holder; the increment comes before the use, so the first section
      // gets 1.
      int number = 0;
      for (const Section& s : h.sections)
        sections += "DATA | " + h.libref + " | 2 | " + std::to_string(++number) + " | " + std::to_string(s.diameter) +
                    " | " + std::to_string(s.length) + " | " + std::to_string(s.taper_degrees) + " | " +
                    std::to_string(s.corner_radius) + "\n";
    }
    const std::string header_class = "#CLASS HOLDER\nFORMAT LIBRF KIND T ST SECTIONS MAXOFF MINDIA MAXDIA DESCR\n";
    const std::string section_class = "#CLASS MILLING_DRILLING\nFORMAT LIBRF KIND SEQ DIA HGT TAPER CORNER\n";
    // Replaces the whole file, so holders written by an earlier call are gone and an empty vector
    // empties the library.
    host::write_file_atomically(holder_file(units),
                                header_class + headers + "#END_DATA\n" + section_class + sections + "#END_DATA\n");
  }
  // The section holders of the units' database, read back through the
  // session's holder interpreter.
  static std::vector<Holder> stored(int units) {
    // Reads the holders of both units together and keeps those asked for; the tests pass 0 for the
    // metric library. Tapers stay in degrees, as the file has them.
    const tool_lib::HolderRecords records = tool_lib::SessionLibrarySource().holders();
    std::vector<Holder> holders;
    for (const tool_lib::HolderHeader& h : records.headers) {
      if (h.units != units) continue;
      Holder holder{h.libref, h.description, h.max_offset, {}};
      // Units and reference must both match, because the same reference may stand in both
      // libraries and would otherwise collect the sections of both.
      for (const tool_lib::HolderSection& s : records.sections)
        if (s.units == units && s.libref == h.libref)
          holder.sections.push_back({s.diameter, s.height, s.taper, s.corner_radius});
      holders.push_back(holder);
    }
    return holders;
  }
  // Points into the caller's vector, so the result is good only as long as that vector is left
  // alone. Null when the reference is not there.
  static const Holder* find(const std::vector<Holder>& holders, const std::string& libref) {
    for (const Holder& h : holders)
      if (h.libref == libref) return &h;
    return nullptr;
  }
  // Queues the class, search and result dialogs choosing the row.
  void choose(const std::string& row, const char* class_label = "HOLDER/MILLING_DRILLING") {
    // Only queues the steps, so it has to be called before the retrieval that uses them. The row
    // must be given as it is listed: the reference, two blanks and the description, as in
    // "HOLDER_A  shrink fit", or the reference alone when there is no description.
    ui.expect("Class Selection").set("Class", class_label).ok();
    ui.expect("Search Criteria").ok();
    ui.expect("Search Result").set("Records", row).ok();
  }
  // Differs from the tool's own holder in offset (2 and not 4), sections and description, so a
  // look at the record tells which of the two the library holds.
  static Holder other_holder(const std::string& libref) { return {libref, "shrink fit", 2.0, {{20, 30, 0, 1}}}; }

  // Must stay declared before the two environment settings, which are initialised from it.
  fs::path root;
  host::ScopedEnv metric;
  host::ScopedEnv inch;
  ZID_arssion session;
  PARAM tool_{"T1", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
};

TEST_F(HolderLibTest, ExportAnswersAndWhatTheLibraryHoldsAfterwards) {
  // Same is made by exporting the tool's holder for real, Other by different records under the
  // same reference. OtherUnitsOnly puts the reference into the inch library alone, while the
  // export goes to the metric one.
  enum class Stored { None, Same, Other, OtherUnitsOnly };
  struct Case {
    const char* name;
    const char* reference;
    Stored stored;
    const char* shown;   // the title of the message that comes up; null: none
    const char* button;  // the answer to "Export to Library"; null: no question
    int result;
    const char* reference_after;
    int records_after;  // in this units' library
  };
  // A holder created anew does not keep its reference: it goes out as HLD1 and the tool takes that
  // over. This also holds for "other units, yes", where the metric library was empty and therefore
  // ends with one record and not two.
  const Case kCases[] = {
      // An empty reference goes to the export as it is: the name check refuses it.
      {"no reference", "", Stored::None, "Invalid Name", nullptr, UI_HOLDER_kCancelled, "", 0},
      {"a new reference", "HOLDER_A", Stored::None, nullptr, nullptr, UI_HOLDER_kExported, "HOLDER_A", 1},
      // A reference in the library is asked about even when its records are the same.
      {"same records, replaced", "HOLDER_A", Stored::Same, "Export to Library", "Replace", UI_HOLDER_kUnchanged,
       "HOLDER_A", 1},
      {"same records, created anew", "HOLDER_A", Stored::Same, "Export to Library", "Create", UI_HOLDER_kExported,
       "HLD1", 2},
      {"same records, cancelled", "HOLDER_A", Stored::Same, "Export to Library", "Cancel", UI_HOLDER_kCancelled,
       "HOLDER_A", 1},
      {"replaced", "HOLDER_A", Stored::Other, "Export to Library", "Replace", UI_HOLDER_kExported, "HOLDER_A", 1},
      {"created anew", "HOLDER_A", Stored::Other, "Export to Library", "Create", UI_HOLDER_kExported, "HLD1", 2},
      {"cancelled", "HOLDER_A", Stored::Other, "Export to Library", "Cancel", UI_HOLDER_kCancelled, "HOLDER_A", 1},
      {"other units, yes", "HOLDER_A", Stored::OtherUnitsOnly, "Export to Library", "Yes", UI_HOLDER_kExported, "HLD1",
       1},
      {"other units, no", "HOLDER_A", Stored::OtherUnitsOnly, "Export to Library", "No", UI_HOLDER_kCancelled,
       "HOLDER_A", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Both libraries are emptied for each case, so neither the record counts nor an HLD1 from an
    // earlier case carry over.
    write_holders("metric", {});
    write_holders("inch", {});
    if (c.stored == Stored::Same) {
      tool_.set_string(PARAM_ATT_HOLDER_REFERENCE, c.reference);
      // The library's own export, one level below the dialog function under test. It writes under
      // the tool's reference without asking, which is why the reference is set just before.
      ASSERT_EQ(HOLDER_export_holder(&tool_, HOLDER_ask_lib_dbc()), HOLDER_kExported);
    }
    if (c.stored == Stored::Other) write_holders("metric", {other_holder(c.reference)});
    if (c.stored == Stored::OtherUnitsOnly) write_holders("inch", {other_holder(c.reference)});
    // Taken after the library has been set up and before the export, so a difference can only come
    // from the export.
    const std::string metric_before = text_of(holder_file("metric"));
    const std::string inch_before = text_of(holder_file("inch"));
    // An earlier case may have left HLD1 in the tool, so each case sets its reference again.
    tool_.set_string(PARAM_ATT_HOLDER_REFERENCE, c.reference);
    const std::size_t messages = ui.messages().size();
    // The question comes up inside the export, so its answer has to be waiting beforehand.
    if (c.button) ui.answer(c.button);

    EXPECT_EQ(UI_HOLDER_export_holder(&tool_), c.result);
    // A queued answer that is still pending would mean that the question never came.
    EXPECT_EQ(ui.pending(), 0u);
    EXPECT_EQ(ui.messages().size(), messages + (c.shown ? 1 : 0));
    if (c.shown) { EXPECT_EQ(ui.messages().back().title, c.shown); }
    EXPECT_EQ(tool_.ask_string(PARAM_ATT_HOLDER_REFERENCE), c.reference_after);
    const std::vector<Holder> holders = stored(0);
    EXPECT_EQ(holders.size(), static_cast<std::size_t>(c.records_after));
    // Looked up under the reference the tool has afterwards. The record and the tool therefore
    // have to agree on the name, also when it was changed to HLD1.
    const Holder* written = find(holders, c.reference_after);
    if (c.result == UI_HOLDER_kExported) {
      ASSERT_NE(written, nullptr);
      EXPECT_DOUBLE_EQ(written->offset, 4.0);
      ASSERT_EQ(written->sections.size(), 2u);
      for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_DOUBLE_EQ(written->sections[k].diameter, k == 0 ? 32.0 : 40.0);
        EXPECT_DOUBLE_EQ(written->sections[k].length, 50.0);
        // The taper is turned from radians into degrees and written as text on its way, so it
        // comes back close to 5 and not necessarily equal.
        EXPECT_NEAR(written->sections[k].taper_degrees, 5.0, 1e-5);
      }
      // A replaced holder keeps its description.
      EXPECT_EQ(written->description, c.stored == Stored::Other && std::string(c.button) == "Replace"
                                          ? "shrink fit"
                                          : " ");
    } else {
      // Nothing exported: the library file is as it was.
      EXPECT_EQ(text_of(holder_file("metric")), metric_before);
    }
    // A record that was neither replaced nor exported keeps its values.
    if (c.stored == Stored::Other && std::string(c.button) != "Replace") {
      // HOLDER_A must still be in the library here, with the offset 2 of other_holder and not the
      // tool's 4. The button is compared only for Stored::Other, whose rows all name one, so no
      // null reaches std::string.
      EXPECT_DOUBLE_EQ(find(holders, "HOLDER_A")->offset, 2.0);
    }
    // The other units' library is never written.
    EXPECT_EQ(text_of(holder_file("inch")), inch_before);
  }
}

// The name the export refuses is told in the name check's words, and the
// tool keeps its reference.
TEST_F(HolderLibTest, ExportTellsWhyTheNameIsRefused) {
  // The last reference has 32 characters against a limit of 30. The expected vector has one
  // element for each line of the message, so where the text breaks is checked too.
  const std::pair<const char*, std::vector<std::string>> rows[] = {
      {"", {"No name specified."}},
      {"NONE", {"The specified name is reserved."}},
      {"_HOLDER", {"The name must begin with", "a letter or a number."}},
      {"HOLDER_WITH_A_REFERENCE_TOO_LONG", {"The name must be no more", "than 30 characters."}},
  };
  const std::string before = text_of(holder_file("metric"));
  for (const auto& [reference, text] : rows) {
    SCOPED_TRACE(reference);
    tool_.set_string(PARAM_ATT_HOLDER_REFERENCE, reference);
    EXPECT_EQ(UI_HOLDER_export_holder(&tool_), UI_HOLDER_kCancelled);
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().title, "Invalid Name");
    EXPECT_EQ(ui.messages().back().lines, text);
    EXPECT_EQ(tool_.ask_string(PARAM_ATT_HOLDER_REFERENCE), reference);
  }
  EXPECT_EQ(text_of(holder_file("metric")), before);
}

TEST_F(HolderLibTest, ExportRefusesAReferenceThatIsNoValidName) {
  const std::string before = text_of(holder_file("metric"));
  tool_.set_string(PARAM_ATT_HOLDER_REFERENCE, "bad name!");
  EXPECT_EQ(UI_HOLDER_export_holder(&tool_), UI_HOLDER_kCancelled);
  // Exactly one message: the name is refused and no question about the library follows.
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages().back().title, "Invalid Name");
  EXPECT_EQ(text_of(holder_file("metric")), before);
}

// A write that fails leaves the holder database as it was and says so.
TEST_F(HolderLibTest, FailedWriteLeavesTheFileUnchanged) {
  write_holders("metric", {other_holder("HOLDER_A")});
  const std::string before = text_of(holder_file("metric"));
  tool_.set_string(PARAM_ATT_HOLDER_REFERENCE, "HOLDER_A");
  ui.answer("Replace");
  // Has to come after write_holders, which writes the same file; set earlier, it would make the
  // preparation fail and not the export.
  host::fail_next_write(holder_file("metric"));
  EXPECT_EQ(UI_HOLDER_export_holder(&tool_), UI_HOLDER_kCancelled);
  EXPECT_EQ(text_of(holder_file("metric")), before);
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().title, "Export to Library");
  // The question and the report of the failure share the title "Export to Library", so only the
  // text shows that the last message is the report.
  EXPECT_NE(ui.messages().back().lines.front().find("No space left on device"), std::string::npos);
  EXPECT_EQ(tool_.ask_string(PARAM_ATT_HOLDER_REFERENCE), "HOLDER_A");
}

// A tool without sections has no holder to export: nothing is written.
TEST_F(HolderLibTest, ToolWithoutSectionsExportsNothing) {
  write_holders("metric", {other_holder("HOLDER_A")});
  const std::string before = text_of(holder_file("metric"));
  tool_.set_tag_list(HOLDER_SECTIONS_ATT, {});
  tool_.set_string(PARAM_ATT_HOLDER_REFERENCE, "HOLDER_A");
  EXPECT_EQ(UI_HOLDER_export_holder(&tool_), UI_HOLDER_kCancelled);
  try {
    // The same refusal one level down. The library function throws a host::Error with the code
    // HOLDER_kNoSections, while the dialog function above answers with UI_HOLDER_kCancelled.
    HOLDER_export_holder(&tool_, HOLDER_ask_lib_dbc());
    // Reached only if nothing was thrown.
    ADD_FAILURE() << "a tool without sections was exported";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), HOLDER_kNoSections);
  }
  EXPECT_EQ(text_of(holder_file("metric")), before);
}

TEST_F(HolderLibTest, RetrieveGivesTheToolTheChosenHolderAndCancelKeepsIt) {
  write_holders("metric", {other_holder("HOLDER_A"), {"HOLDER_B", "", 6.5, {{25, 35, 10, 0.5}, {50, 20, 0, 0}}}});
  write_holders("inch", {other_holder("INCH_ONLY")});
  // Kept for two checks: after the cancelled round the list must be the same, and after the
  // retrieval these old tags must lead to nothing.
  const std::vector<ZQS::Tag> before = tool_.ask_tag_list(HOLDER_SECTIONS_ATT);

  ui.expect("Class Selection").ok();
  ui.expect("Search Criteria").ok();
  ui.expect("Search Result").cancel();
  // True even though no holder was retrieved. The answer does not tell whether the tool changed,
  // so a caller that needs to know has to look at the tool.
  EXPECT_TRUE(UI_HOLDER_retrieve_holder(&tool_));
  EXPECT_EQ(tool_.ask_tag_list(HOLDER_SECTIONS_ATT), before);

  choose("HOLDER_B");
  EXPECT_TRUE(UI_HOLDER_retrieve_holder(&tool_));
  const host::DialogRecord& shown = ui.dialogs().back();
  EXPECT_EQ(shown.cue, "Select holder to retrieve");
  // The metric part's holders only.
  EXPECT_EQ(shown.at_show[0].choices, (std::vector<std::string>{"HOLDER_A  shrink fit", "HOLDER_B"}));
  ASSERT_FALSE(shown.help_stack.empty());
  EXPECT_EQ(shown.help_stack.back(), "UI_CAM_LIB_HOLDER_RESULT");

  EXPECT_EQ(tool_.ask_string(PARAM_ATT_HOLDER_REFERENCE), "HOLDER_B");
  EXPECT_DOUBLE_EQ(tool_.ask_length(HOLDER_OFFSET_ATT), 6.5);
  const std::vector<ZQS::Tag> tags = tool_.ask_tag_list(HOLDER_SECTIONS_ATT);
  ASSERT_EQ(tags.size(), 2u);
  const ZQS::HOLDER_section* first = ZQS::HOLDER_ask_section(tags[0]);
  EXPECT_DOUBLE_EQ(first->diameter, 25.0);
  // The file says 10 degrees and the section holds radians.
  EXPECT_NEAR(first->taper_angle, 10 * kDegree, 1e-12);
  EXPECT_DOUBLE_EQ(first->corner_radius, 0.5);
  // The sections the tool had before are gone and not just taken off the list. A tag kept from
  // before a retrieval must not be used without a check for null.
  for (ZQS::Tag old : before) EXPECT_EQ(ZQS::HOLDER_ask_section(old), nullptr);
}

// A holder database that cannot be read is reported and the tool keeps its holder.
TEST_F(HolderLibTest, UnreadableHolderIsReportedAndTheToolKeepsItsHolder) {
  write_holders("metric", {{"BAD", "", 1.0, {{10, 20, 0, 0}}}});
  std::string text = text_of(holder_file("metric"));
  // std::to_string wrote the diameter 10 as "10.000000", nine characters, which are replaced by a
  // word that is no number. The header is left intact, so the holder is still listed and can be
  // chosen; the trouble shows only when its sections are read.
  text.replace(text.find("10.000000"), 9, "ten");
  host::write_file_atomically(holder_file("metric"), text);
  const std::vector<ZQS::Tag> before = tool_.ask_tag_list(HOLDER_SECTIONS_ATT);
  choose("BAD");
  EXPECT_TRUE(UI_HOLDER_retrieve_holder(&tool_));
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().title, "Retrieve Holder");
  EXPECT_EQ(ui.messages().back().lines,
            std::vector<std::string>{"A record of the holder in the holder library cannot be read."});
  EXPECT_EQ(tool_.ask_tag_list(HOLDER_SECTIONS_ATT), before);
  EXPECT_DOUBLE_EQ(tool_.ask_length(HOLDER_OFFSET_ATT), 4.0);
}

// A holder exported and retrieved again into another tool gives that tool
// the same sections and offset.
TEST_F(HolderLibTest, ExportedHolderRoundTripsThroughTheFiles) {
  // Adds what the fixture's sections lack: a negative taper, a length that is not whole and a
  // corner radius.
  ZQS::HOLDER_section* third = ZQS::HOLDERFactory::object(&tool_);
  third->diameter = 63.0;
  third->length = 12.25;
  third->taper_angle = -7.5 * kDegree;
  third->corner_radius = 1.5;
  std::vector<ZQS::Tag> tags = tool_.ask_tag_list(HOLDER_SECTIONS_ATT);
  tags.push_back(third->GetTag());
  tool_.set_tag_list(HOLDER_SECTIONS_ATT, tags);
  tool_.set_string(PARAM_ATT_HOLDER_REFERENCE, "ROUND_TRIP");
  ASSERT_EQ(UI_HOLDER_export_holder(&tool_), UI_HOLDER_kExported);

  // Starts without sections or offset of its own, so whatever it has after the retrieval came from
  // the files.
  PARAM other{"T2", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
  // An exported new holder has only a blank as its description, so its row is the bare reference.
  choose("ROUND_TRIP");
  ASSERT_TRUE(UI_HOLDER_retrieve_holder(&other));
  EXPECT_DOUBLE_EQ(other.ask_length(HOLDER_OFFSET_ATT), 4.0);
  const std::vector<ZQS::Tag> got = other.ask_tag_list(HOLDER_SECTIONS_ATT);
  ASSERT_EQ(got.size(), tags.size());
  for (std::size_t k = 0; k < tags.size(); ++k) {
    SCOPED_TRACE(k);
    const ZQS::HOLDER_section* want = ZQS::HOLDER_ask_section(tags[k]);
    const ZQS::HOLDER_section* have = ZQS::HOLDER_ask_section(got[k]);
    ASSERT_NE(have, nullptr);
    EXPECT_NEAR(have->diameter, want->diameter, 1e-5);
    EXPECT_NEAR(have->length, want->length, 1e-5);
    // The tolerances allow for the trip through decimal text. The taper's is in radians: 1e-6 is
    // about 0.00006 degrees.
    EXPECT_NEAR(have->taper_angle, want->taper_angle, 1e-6);
    EXPECT_NEAR(have->corner_radius, want->corner_radius, 1e-5);
  }
  // Exported again and replaced, the same holder leaves the file alone.
  const std::string written = text_of(holder_file("metric"));
  // The retrieval gave the second tool the reference too, so its export meets the existing record
  // and asks. With Replace the records are found to be the same, although the values have been
  // through the file once.
  ui.answer("Replace");
  EXPECT_EQ(UI_HOLDER_export_holder(&other), UI_HOLDER_kUnchanged);
  EXPECT_EQ(text_of(holder_file("metric")), written);
}

// References and descriptions holding interpreter syntax reach the holder
// interpreter only as values: they are listed and retrieved as written.
TEST_F(HolderLibTest, ReferencesWithInterpreterSyntaxAreReadBackLiterally) {
  // Brackets and dollar signs are command and variable syntax to the interpreter. If a reference
  // were evaluated and not passed as a value, its row would not read as written and choosing it by
  // this text would fail.
  const std::vector<std::string> kReferences = {"[exit]", "$x", "HLD_[set y 1]"};
  std::vector<Holder> holders;
  for (const std::string& libref : kReferences) holders.push_back({libref, "$env(HOME) [exit]", 1.0, {{10, 20, 0, 0}}});
  write_holders("metric", holders);
  for (const std::string& libref : kReferences) {
    SCOPED_TRACE(libref);
    choose(libref + "  $env(HOME) [exit]");
    ASSERT_TRUE(UI_HOLDER_retrieve_holder(&tool_));
    EXPECT_EQ(tool_.ask_string(PARAM_ATT_HOLDER_REFERENCE), libref);
    ASSERT_EQ(tool_.ask_tag_list(HOLDER_SECTIONS_ATT).size(), 1u);
    // The diameter comes from the section record, so the sections too were found under the literal
    // reference.
    EXPECT_DOUBLE_EQ(ZQS::HOLDER_ask_section(tool_.ask_tag_list(HOLDER_SECTIONS_ATT)[0])->diameter, 10.0);
  }
  // The stored records are found by such a reference too.
  EXPECT_EQ(HOLDER_check_libref_stat(HOLDER_ask_lib_dbc(), &tool_, "[exit]"), 1);
  EXPECT_EQ(HOLDER_check_libref_stat(HOLDER_ask_lib_dbc(), &tool_, "$x"), 1);
}

TEST_F(HolderLibTest, ExportButtonWritesTheOutcomeToTheStatusLine) {
  ZID_arssion_set_holder_lib_exists(true);
  tool_.set_string(PARAM_ATT_HOLDER_REFERENCE, "HOLDER_A");
  // The dialog is made but never run; it only gives the button's activate something to work on.
  // Entry 2 destroys it at the end.
  UI_CSTD_s* dialog = &UI_CUTTER_create_dialog(CMEM_private_create_pool("HolderLibTest", 1024), &tool_)->head;
  const UI_PARAM_item_ops_s* ops = UI_CUTTER_find_tool_item(8112);
  ASSERT_NE(ops, nullptr);
  const std::vector<std::string> kTexts = {"Holder exported to library.", "Holder unchanged.  Library not modified.",
                                           "Export cancelled.  Library not modified."};
  std::vector<std::string> shown;
  // The three presses build on each other. The first finds an empty library and asks nothing, the
  // second meets the record the first one wrote, and the third is cancelled at the question. The
  // outcome is read from the status area, as the answer of activate is not looked at.
  ops->activate(dialog, nullptr, 0);  // new: exported
  shown.push_back(host::status_area());
  ui.answer("Replace");
  ops->activate(dialog, nullptr, 0);  // the same again, replaced: unchanged
  shown.push_back(host::status_area());
  tool_.set_length(HOLDER_OFFSET_ATT, 9.0);
  ui.answer("Cancel");
  ops->activate(dialog, nullptr, 0);  // changed: the question is cancelled
  shown.push_back(host::status_area());
  UI_CSTD_entry<2>(dialog)(dialog);
  EXPECT_EQ(shown, kTexts);
  ZID_arssion_set_holder_lib_exists(false);
}

// The holder dialogs as a state table: Cancel ends, Back steps one dialog
// back, each dialog under its help context; nothing retrieved answers true.
TEST_F(HolderLibTest, RetrieveDialogsStepBackAndCancelAsTheirAnswersSay) {
  write_holders("metric", {other_holder("HOLDER_A")});
  struct Row {
    const char* what;
    std::vector<std::pair<const char*, int>> steps;  // dialog title, answer
    bool retrieves;
  };
  // Back in the first dialog ends the retrieval just as Cancel does. Further on it leads to the
  // dialog before, so "result back" shows the search a second time and needs a fourth step to end.
  const Row rows[] = {
      {"class cancelled", {{"Class Selection", MT_ANSWER_CANCEL}}, false},
      {"class back", {{"Class Selection", MT_ANSWER_BACK}}, false},
      {"search cancelled", {{"Class Selection", MT_ANSWER_OK}, {"Search Criteria", MT_ANSWER_CANCEL}}, false},
      {"search back",
       {{"Class Selection", MT_ANSWER_OK}, {"Search Criteria", MT_ANSWER_BACK}, {"Class Selection", MT_ANSWER_CANCEL}},
       false},
      {"result back",
       {{"Class Selection", MT_ANSWER_OK},
        {"Search Criteria", MT_ANSWER_OK},
        {"Search Result", MT_ANSWER_BACK},
        {"Search Criteria", MT_ANSWER_CANCEL}},
       false},
      {"result cancelled",
       {{"Class Selection", MT_ANSWER_OK}, {"Search Criteria", MT_ANSWER_OK}, {"Search Result", MT_ANSWER_CANCEL}},
       false},
      {"all OK",
       {{"Class Selection", MT_ANSWER_OK}, {"Search Criteria", MT_ANSWER_OK}, {"Search Result", MT_ANSWER_OK}},
       true},
  };
  const std::map<std::string, std::string> context = {{"Class Selection", "UI_CAM_LIB_HOLDER_CLASS"},
                                                      {"Search Criteria", "UI_CAM_LIB_HOLDER_SEARCH"},
                                                      {"Search Result", "UI_CAM_LIB_HOLDER_RESULT"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Emptied for each row, so a reference left by an earlier row cannot look like a retrieval.
    tool_.set_string(PARAM_ATT_HOLDER_REFERENCE, "");
    const std::size_t first = ui.dialogs().size();
    for (const auto& [title, answer] : row.steps) {
      auto& step = ui.expect(title);
      // The record is chosen in each row that reaches the result dialog, also when the dialog is
      // then cancelled or left with Back. The check at the end thus shows that a choice counts
      // only with OK.
      if (std::string(title) == "Search Result") step.set("Records", "HOLDER_A  shrink fit");
      if (answer == MT_ANSWER_OK) step.ok();
      else if (answer == MT_ANSWER_BACK) step.back();
      else step.cancel();
    }
    EXPECT_TRUE(UI_HOLDER_retrieve_holder(&tool_));
    EXPECT_EQ(ui.pending(), 0u);
    // As many dialogs as steps: none was skipped and none came up beyond the table.
    ASSERT_EQ(ui.dialogs().size() - first, row.steps.size());
    for (std::size_t k = 0; k < row.steps.size(); ++k) {
      const host::DialogRecord& shown = ui.dialogs()[first + k];
      ASSERT_FALSE(shown.help_stack.empty());
      EXPECT_EQ(shown.help_stack.back(), context.at(shown.title));
    }
    EXPECT_EQ(tool_.ask_string(PARAM_ATT_HOLDER_REFERENCE), row.retrieves ? "HOLDER_A" : "");
  }
  // Each dialog's help context has been taken off again, whichever way the dialogs were left.
  EXPECT_TRUE(host::help_stack().empty());
}

// The retrieval goes through the journalled "CAM.Tool": its line is
// written, a turning holder is declined (false, the tool unchanged), and a
// holder gone from the library by the time it is retrieved is reported
// under "Retrieve Holder" with its code's text.
TEST_F(HolderLibTest, RetrieveGoesThroughTheToolInterfaceAndAnswersItsFlag) {
  write_holders("metric", {other_holder("HOLDER_A"), other_holder("HOLDER_GONE")});
  std::string text = text_of(holder_file("metric"));
  // Inserted before the first #END_DATA, which closes the block of headers, so the line becomes
  // one more holder. Its type is 2 where write_holders writes 1, which places it in the turning
  // class, and it has no sections.
  text.replace(text.find("#END_DATA"), 0, "DATA | LATHE_1 | 1 | 2 | 0 | 0 | 0 | 0 | 0 | Turning\n");
  host::write_file_atomically(holder_file("metric"), text);

  choose("HOLDER_A  shrink fit");
  EXPECT_TRUE(UI_HOLDER_retrieve_holder(&tool_));
  // The journal line carries the tool's tag and the reference in quotes, and it must be the last
  // one written.
  EXPECT_EQ(host::journal().back(), "CAM.Tool.RetrieveHolder(" + std::to_string(tool_.GetTag()) + ", \"HOLDER_A\")");
  EXPECT_EQ(tool_.ask_string(PARAM_ATT_HOLDER_REFERENCE), "HOLDER_A");

  const std::vector<ZQS::Tag> retrieved = tool_.ask_tag_list(HOLDER_SECTIONS_ATT);
  choose("LATHE_1  Turning", "HOLDER/TURNING");
  // The one case here that answers false: the holder was chosen but declined. A cancelled
  // retrieval and a reported failure answer true.
  EXPECT_FALSE(UI_HOLDER_retrieve_holder(&tool_));
  EXPECT_EQ(tool_.ask_tag_list(HOLDER_SECTIONS_ATT), retrieved);
  EXPECT_EQ(tool_.ask_string(PARAM_ATT_HOLDER_REFERENCE), "HOLDER_A");

  const std::size_t messages = ui.messages().size();
  // Spelled out without choose, because one step has to run while the result dialog is up. The
  // list was built before the holder went away, so its row can still be chosen and the retrieval
  // itself finds it missing.
  ui.expect("Class Selection").set("Class", "HOLDER/MILLING_DRILLING").ok();
  ui.expect("Search Criteria").ok();
  // The holder leaves the library while the result dialog is up.
  ui.expect("Search Result")
      .run("holder removed", [this] { write_holders("metric", {other_holder("HOLDER_A")}); })
      .set("Records", "HOLDER_GONE  shrink fit")
      .ok();
  EXPECT_TRUE(UI_HOLDER_retrieve_holder(&tool_));
  ASSERT_EQ(ui.messages().size(), messages + 1);
  EXPECT_EQ(ui.messages().back().kind, host::MessageKind::Error);
  EXPECT_EQ(ui.messages().back().title, "Retrieve Holder");
  EXPECT_EQ(ui.messages().back().lines,
            std::vector<std::string>{"The holder library has no holder of that library reference."});
  EXPECT_EQ(tool_.ask_tag_list(HOLDER_SECTIONS_ATT), retrieved);
  // The holder library's class dialogs take the option word 0.
  EXPECT_EQ(host::cam::class_selection_options(), std::vector<int>(3, 0));
}

// The holder search's unit filter by the part's units value (1 inch; 2 no
// restriction; anything else, this host's metric 0 among them, 0), beside
// the tool search's (inch 1, metric 0, other -1).
TEST_F(HolderLibTest, TheHolderAndToolUnitFiltersMapThePartUnits) {
  const std::pair<int, int> holder_rows[] = {{1, 1}, {2, -1}, {0, 0}, {-1, 0}, {7, 0}};
  for (const auto& [units, filter] : holder_rows) EXPECT_EQ(ui_holder_unit_filter(units), filter) << units;
  // The tool search's filter takes no argument and reads the units of the host's part, so they
  // have to be set first.
  host::set_part_units(PART_UNITS_INCH);
  EXPECT_EQ(ui_lib_part_unit_filter(), 1);
  host::set_part_units(PART_UNITS_MM);
  EXPECT_EQ(ui_lib_part_unit_filter(), 0);
}

// A new reference that the export gave the tool is taken back when the
// holder did not go out.
TEST_F(HolderLibTest, ANewReferenceIsTakenBackWhenTheExportFails) {
  write_holders("metric", {other_holder("HOLDER_A")});
  tool_.set_string(PARAM_ATT_HOLDER_REFERENCE, "HOLDER_A");
  ui.answer("Create");
  // Create gives the tool a new reference before the library is written. When the write then
  // fails, the tool must not be left with a reference that the library does not know.
  host::fail_next_write(holder_file("metric"));
  EXPECT_EQ(UI_HOLDER_export_holder(&tool_), UI_HOLDER_kCancelled);
  EXPECT_EQ(ui.messages().back().title, "Export to Library");
  EXPECT_EQ(tool_.ask_string(PARAM_ATT_HOLDER_REFERENCE), "HOLDER_A");
  // Without the failure the tool keeps the new reference it was exported under.
  ui.answer("Create");
  EXPECT_EQ(UI_HOLDER_export_holder(&tool_), UI_HOLDER_kExported);
  // HLD1, the first new reference, so the failed try before it used up none.
  EXPECT_EQ(tool_.ask_string(PARAM_ATT_HOLDER_REFERENCE), "HLD1");
}

// The search offers the holders of the work part's units only.
TEST_F(HolderLibTest, TheHolderSearchFollowsThePartUnits) {
  write_holders("metric", {other_holder("METRIC_1")});
  write_holders("inch", {other_holder("INCH_1"), other_holder("INCH_2")});
  struct Row {
    int units;
    std::vector<std::string> offered;
  };
  const Row rows[] = {{PART_UNITS_MM, {"METRIC_1  shrink fit"}},
                      {PART_UNITS_INCH, {"INCH_1  shrink fit", "INCH_2  shrink fit"}}};
  for (const Row& row : rows) {
    // The units are set before the retrieval, since the search takes them from the work part and
    // not from the tool.
    host::set_part_units(row.units);
    choose(row.offered[0]);
    EXPECT_TRUE(UI_HOLDER_retrieve_holder(&tool_));
    // Compared as a whole list, so a holder of the other units would be noticed as well as a
    // missing one.
    EXPECT_EQ(ui.dialogs().back().at_show[0].choices, row.offered) << row.units;
  }
}

// The export's questions word for word, for each units of the work part.
TEST_F(HolderLibTest, ExportQuestionsSayWhereTheReferenceIs) {
  struct Row {
    const char* what;
    int part_units;
    const char* stored_in;
    std::vector<std::string> lines;
    const char* button;
  };
  // The texts are compared letter by letter, with spelling and line breaks. The two questions
  // about the other units name both libraries, the one that has the reference and the one the new
  // holder would go to, so each direction has its own row.
  const Row rows[] = {
      {"in this library", PART_UNITS_MM, "metric",
       {"A holder with library reference - HOLDER_A\nalready exists in the library.", "",
        "Do you want to replace it or create a new holder?"},
       "Cancel"},
      {"inch part, millimetre library", PART_UNITS_INCH, "metric",
       {"A holder with library referece - HOLDER_A\nalready exists in the millimeter library.", "",
        "You are only allowed to export to the library which matches the work part units.", "",
        "Do you want to rename and create a new holder in the inch library?"},
       "No"},
      {"millimetre part, inch library", PART_UNITS_MM, "inch",
       {"A holder with library referece - HOLDER_A\nalready exists in the inch library.", "",
        "You are only allowed to export to the library which matches the work part units.", "",
        "Do you want to rename and create a new holder in the millimeter library?"},
       "No"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    host::set_part_units(row.part_units);
    // Both are emptied before the row's library is filled, as the rows do not all use the same
    // one.
    write_holders("metric", {});
    write_holders("inch", {});
    write_holders(row.stored_in, {other_holder("HOLDER_A")});
    const std::string metric_before = text_of(holder_file("metric"));
    const std::string inch_before = text_of(holder_file("inch"));
    tool_.set_string(PARAM_ATT_HOLDER_REFERENCE, "HOLDER_A");
    // Each question is declined with its own button, Cancel for the part's own library and No for
    // the other one. Both leave the files and the tool's reference as they were.
    ui.answer(row.button);
    EXPECT_EQ(UI_HOLDER_export_holder(&tool_), UI_HOLDER_kCancelled);
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().title, "Export to Library");
    EXPECT_EQ(ui.messages().back().lines, row.lines);
    EXPECT_EQ(text_of(holder_file("metric")), metric_before);
    EXPECT_EQ(text_of(holder_file("inch")), inch_before);
    EXPECT_EQ(tool_.ask_string(PARAM_ATT_HOLDER_REFERENCE), "HOLDER_A");
  }
}

}  // namespace holder_lib_test
