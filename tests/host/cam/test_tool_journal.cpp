// The host's services around retrieving tools and holders: "CAM.Tool"
// giving a tool a holder of the holder database, "CAM.CAMSetup" retrieving
// a tool into the machine, the custom dialog part and the part library's
// unload, the core's assembly library, and the class selection's option.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/cam/custom_dialog_part.hpp"
#include "host/cam/holder.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/tool_export.hpp"
#include "host/cam/tool_journal.hpp"
#include "host/cam/tool_library.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/journal.hpp"
#include "host/parts.hpp"
#include "host/toolkit/items.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "sample_tool_library.hpp"

namespace tool_journal_test {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Pi divided by 180. The holder file gives a section's taper in degrees while the section keeps
// radians, so a taper of 10 is expected as about 0.1745.
constexpr double kRadiansPerDegree = 0.017453292519943295;

// The error code a call raises; 0 when it raises none.
template <class Call>
int raised(const Call& call) {
  try {
    // Only host::Error becomes a code. An exception of another type passes through and fails the
    // test, so a wrong kind of failure cannot pass for 0.
    call();
  } catch (const host::Error& error) {
    return error.code();
  }
  return 0;
}

// Points the metric and inch tool directories at two folders of its own and gives the setup one
// tool that already carries a holder, so that a test can tell a replaced holder from an untouched
// one.
class ToolJournalTest : public host::testing::HostTest {
 protected:
  ToolJournalTest()
      : root(host::make_private_directory("tool_journal")),
        metric("ZQII_CAM_LIBRARY_TOOL_METRIC_DIR", (root / "metric").string()),
        inch("ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR", (root / "inch").string()) {
    fs::create_directories(root / "metric");
    fs::create_directories(root / "inch");
    // The metric database joins two classes by LIBRF: the HOLDER row gives the offset and the
    // number of sections, the MILLING_DRILLING rows the sections themselves. COLLET's rows stand
    // with SEQ 2 before SEQ 1 to prove the sorting, LATHE_H has T 2 where the others have 1, and
    // BROKEN has a word for its diameter.
    host::write_file_atomically(root / "metric" / "holder_database.dat",
                                "#CLASS HOLDER\n"
                                "FORMAT LIBRF KIND T ST SECTIONS MAXOFF MINDIA MAXDIA DESCR\n"
                                "DATA | COLLET | 1 | 1 | 0 | 2 | 6.50000 | 25.00000 | 50.00000 | Collet\n"
                                "DATA | LATHE_H | 1 | 2 | 0 | 0 | 0.00000 | 0.00000 | 0.00000 | Turning\n"
                                "DATA | BROKEN | 1 | 1 | 0 | 1 | 1.00000 | 1.00000 | 1.00000 | Broken\n"
                                "#END_DATA\n"
                                "#CLASS MILLING_DRILLING\n"
                                "FORMAT LIBRF KIND SEQ DIA HGT TAPER CORNER\n"
                                "DATA | COLLET | 2 | 2 | 50.00000 | 20.00000 | 0.00000 | 0.00000\n"
                                "DATA | COLLET | 2 | 1 | 25.00000 | 35.00000 | 10.00000 | 0.50000\n"
                                "DATA | BROKEN | 2 | 1 | ten | 20.00000 | 0.00000 | 0.00000\n"
                                "#END_DATA\n");
    // INCH_H stands in the inch database alone. The tests expect it not to be found, which shows
    // that the lookup reads the metric directory for the sample setup.
    host::write_file_atomically(root / "inch" / "holder_database.dat",
                                "#CLASS HOLDER\nFORMAT LIBRF KIND T\nDATA | INCH_H | 1 | 1\n#END_DATA\n");
    tool = setup.create_group(CAM_CLASS_CUTTER, "T1", setup.machine_root());
    ZQS::HOLDER_section* old = ZQS::HOLDERFactory::object(tool);
    // The diameter of 99, the offset of 1 and the reference OLD all differ from COLLET's, so a
    // value left over from this holder shows up after a retrieval.
    old->diameter = 99.0;
    tool->set_tag_list(HOLDER_SECTIONS_ATT, {old->GetTag()});
    tool->set_length(HOLDER_OFFSET_ATT, 1.0);
    tool->set_string(PARAM_ATT_HOLDER_REFERENCE, "OLD");
  }
  ~ToolJournalTest() override { fs::remove_all(root); }

  ZQS::JAM::Tool& tool_interface() {
    auto* found = dynamic_cast<ZQS::JAM::Tool*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("CAM.Tool"));
    EXPECT_NE(found, nullptr);
    return *found;
  }

  // Must be declared before metric and inch, since members are initialised in the order of
  // declaration and both build their value from this path.
  fs::path root;
  host::ScopedEnv metric;
  host::ScopedEnv inch;
  host::testing::SampleSession sample;
  // Bound to sample, so sample has to stay above it. The constructor's body then makes the tool in
  // this setup.
  SETUP& setup = sample.setup();
  PARAM* tool = nullptr;
};

TEST_F(ToolJournalTest, RetrieveHolderGivesTheToolTheSectionsInOrderItsOffsetAndReference) {
  // The list is copied first because the retrieval replaces it; the old tag is needed afterwards
  // to show that its section no longer resolves.
  const std::vector<ZQS::Tag> before = tool->ask_tag_list(HOLDER_SECTIONS_ATT);
  bool retrieved = false;
  tool_interface().RetrieveHolder(tool->GetTag(), "COLLET", &retrieved);
  EXPECT_TRUE(retrieved);
  EXPECT_EQ(tool->ask_string(PARAM_ATT_HOLDER_REFERENCE), "COLLET");
  EXPECT_DOUBLE_EQ(tool->ask_length(HOLDER_OFFSET_ATT), 6.5);
  const std::vector<ZQS::Tag> tags = tool->ask_tag_list(HOLDER_SECTIONS_ATT);
  ASSERT_EQ(tags.size(), 2u);
  // Section 1 first, whatever the file's order.
  const ZQS::HOLDER_section* first = ZQS::HOLDER_ask_section(tags[0]);
  EXPECT_DOUBLE_EQ(first->diameter, 25.0);
  EXPECT_DOUBLE_EQ(first->length, 35.0);
  EXPECT_NEAR(first->taper_angle, 10 * kRadiansPerDegree, 1e-12);
  EXPECT_DOUBLE_EQ(first->corner_radius, 0.5);
  EXPECT_DOUBLE_EQ(ZQS::HOLDER_ask_section(tags[1])->diameter, 50.0);
  EXPECT_EQ(ZQS::HOLDER_ask_section(before[0]), nullptr);  // the old section is deleted
  EXPECT_THAT(host::journal().back(),
              HasSubstr("CAM.Tool.RetrieveHolder(" + std::to_string(tool->GetTag()) + ", \"COLLET\")"));
}

TEST_F(ToolJournalTest, RetrieveHolderRefusesOrDeclinesWithoutChangingTheTool) {
  struct Row {
    const char* what;
    const char* libref;
    int code;            // raised; 0 for none
    bool retrieved;      // the flag when nothing is raised
    const char* decoded;  // ERROR_decode of the code; null to skip
  };
  const Row rows[] = {
      {"a turning holder", "LATHE_H", 0, false, nullptr},
      {"a reference only the inch library has", "INCH_H", HOLDER_kNotInLibrary, true,
       "The holder library has no holder of that library reference."},
      {"an unknown reference", "NOPE", HOLDER_kNotInLibrary, true, nullptr},
      {"no reference", "", HOLDER_kNotInLibrary, true, nullptr},
      {"a section that is no number", "BROKEN", HOLDER_kBadRecord, true,
       "A record of the holder in the holder library cannot be read."},
  };
  const std::vector<ZQS::Tag> before = tool->ask_tag_list(HOLDER_SECTIONS_ATT);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::size_t lines = host::journal().size();
    // Preset to true: the turning holder must turn it to false, while a call that raises leaves it
    // as it was, which is why the raising rows expect true.
    bool retrieved = true;
    EXPECT_EQ(raised([&] { tool_interface().RetrieveHolder(tool->GetTag(), row.libref, &retrieved); }), row.code);
    EXPECT_EQ(retrieved, row.retrieved);
    if (row.decoded) {
      EXPECT_EQ(ERROR_decode(row.code), row.decoded);
    }
    EXPECT_EQ(tool->ask_tag_list(HOLDER_SECTIONS_ATT), before);
    EXPECT_EQ(tool->ask_string(PARAM_ATT_HOLDER_REFERENCE), "OLD");
    EXPECT_DOUBLE_EQ(tool->ask_length(HOLDER_OFFSET_ATT), 1.0);
    // A declined call still returns and is journalled, a raising one is not: LATHE_H adds one
    // line, NOPE none.
    EXPECT_EQ(host::journal().size(), lines + (row.code == 0 ? 1 : 0));
  }
  bool retrieved = true;
  // Tag 0 names no tool, so the call fails with the setup's error although COLLET is in the
  // library.
  EXPECT_EQ(raised([&] { tool_interface().RetrieveHolder(0, "COLLET", &retrieved); }), CAM_kSetupError);
}

TEST_F(ToolJournalTest, RetrieveToolFillsAFreePocketThenTheGenericListAndRefusesUnknownReferences) {
  host::testing::use_sample_tool_library();
  PARAM* machine = setup.machine_root();
  PARAM* carrier = setup.create_group(CAM_CLASS_NCMCT_TURRET, "CARRIER_1", machine);
  PARAM* pocket = setup.create_group(CAM_CLASS_NCMCT_POCKET, "POCKET_1", carrier);
  auto* operations =
      dynamic_cast<ZQS::JAM::SetupOperations*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("CAM.CAMSetup"));
  ASSERT_NE(operations, nullptr);
  const tag_t setup_tag = SETUP_ask_tag(&setup);
  struct Row {
    const char* libref;
    PARAM* group;
    bool in_pocket;
  };
  // The order matters: the first tool takes the one pocket, so the second finds none free and goes
  // under the machine root.
  const Row rows[] = {{"TLIB_MILL_001", pocket, true}, {"TLIB_MILL_002", machine, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.libref);
    tag_t group = 0;
    // Starts from the opposite of the expected flag, so that a call which does not write it fails
    // the test.
    bool in_pocket = !row.in_pocket;
    operations->RetrieveTool(setup_tag, row.libref, &group, &in_pocket);
    EXPECT_EQ(group, row.group->GetTag());
    EXPECT_EQ(in_pocket, row.in_pocket);
    // A retrieved tool is expected as the last member of its group, carrying the library reference
    // that was asked for.
    EXPECT_EQ(CUTTER_ask_library_reference(setup.members(row.group).back()), row.libref);
    EXPECT_THAT(host::journal().back(), HasSubstr("CAM.CAMSetup.RetrieveTool(" + std::to_string(setup_tag) + ", \"" +
                                                  row.libref + "\")"));
  }
  // Taken after the two good retrievals. Neither an unknown reference nor a setup tag of 0 may
  // leave a half-made tool behind.
  const std::size_t objects = setup.object_count();
  tag_t group = 0;
  bool in_pocket = false;
  EXPECT_EQ(raised([&] { operations->RetrieveTool(setup_tag, "no_such_tool", &group, &in_pocket); }),
            CAM_kSetupError);
  EXPECT_EQ(raised([&] { operations->RetrieveTool(0, "TLIB_MILL_001", &group, &in_pocket); }), CAM_kSetupError);
  EXPECT_EQ(setup.object_count(), objects);
}

TEST_F(ToolJournalTest, TheCustomDialogPartIsLoadedOnceAndUnloadedByItsLoader) {
  bool loaded_here = true;
  EXPECT_EQ(CAM_load_custom_dialog_part(&loaded_here), NULL_TAG);  // the session names none
  EXPECT_FALSE(loaded_here);

  const fs::path file = root / "custom_dialogs.prt";
  host::write_file_atomically(file, "custom dialogs\n");
  host::cam::set_custom_dialog_part_file(file.string());
  const int before = host::parts::loaded_beside_work_part();
  const tag_t part = CAM_load_custom_dialog_part(&loaded_here);
  ASSERT_NE(part, NULL_TAG);
  EXPECT_TRUE(loaded_here);
  EXPECT_EQ(host::parts::loaded_beside_work_part(), before + 1);
  // Loaded already: the same part, not loaded by this call.
  EXPECT_EQ(CAM_load_custom_dialog_part(&loaded_here), part);
  EXPECT_FALSE(loaded_here);

  PART_load_status_s status;
  // Mode 3 is refused and the part stays loaded, so the valid call below still has something to
  // unload.
  EXPECT_EQ(PART_unload(part, false, 3, &status), PART_ERROR_BAD_UNLOAD_MODE);
  EXPECT_EQ(host::parts::loaded_beside_work_part(), before + 1);
  EXPECT_EQ(PART_unload(part, false, 1, nullptr), 0);
  EXPECT_EQ(host::parts::loaded_beside_work_part(), before);
  EXPECT_EQ(PART_unload(part, false, 1, &status), PART_ERROR_NOT_LOADED);
  // One status gathers the failures of both failing calls in their order, as PART_unload adds to
  // it and does not clear it. The second has no file name because the part was already gone.
  ASSERT_EQ(status.failures.size(), 2u);
  EXPECT_EQ(status.failures[0].file, file.string());
  EXPECT_EQ(status.failures[0].code, PART_ERROR_BAD_UNLOAD_MODE);
  EXPECT_EQ(status.failures[1].file, "");
  EXPECT_EQ(status.failures[1].code, PART_ERROR_NOT_LOADED);

  host::cam::set_custom_dialog_part_file((root / "missing.prt").string());
  EXPECT_EQ(CAM_load_custom_dialog_part(&loaded_here), NULL_TAG);
  EXPECT_FALSE(loaded_here);
}

TEST_F(ToolJournalTest, TheAssemblyLibraryIsClearedOnlyByItsOwnDatabase) {
  ZQS::DBC tools({{"TOOL", "", "", {"LIBRF"}, {"LIBRF"}}});
  // Has the same contents as tools on purpose: the library is recognised by which database object
  // it is, not by what that holds.
  ZQS::DBC other({{"TOOL", "", "", {"LIBRF"}, {"LIBRF"}}});
  EXPECT_EQ(host::cam::assembly_library_dbc(), nullptr);
  CUTTER_assm_lib_set_dbc(&tools);
  EXPECT_EQ(host::cam::assembly_library_dbc(), &tools);
  CUTTER_clear_vars(&other);
  EXPECT_EQ(host::cam::assembly_library_dbc(), &tools);
  CUTTER_clear_vars(&tools);
  EXPECT_EQ(host::cam::assembly_library_dbc(), nullptr);
}

TEST_F(ToolJournalTest, TheClassSelectionKeepsItsOptionAndRefusesOthers) {
  ZQS::DBC library({{"DEVICE", "", "", {"LIBRF"}, {"LIBRF"}}, {"PROBES", "DEVICE", "", {}, {}}});
  UI_LIB_class_sel_data_s data;
  data.dbc = &library;
  data.option = 1;
  // The answer is scripted before the dialog opens. The path names the class through its parent,
  // as PROBES is declared under DEVICE.
  ui.expect("Class Selection").set("Class", "DEVICE/PROBES").ok();
  EXPECT_EQ(UI_LIB_class_sel_dialog(&data), MT_ANSWER_OK);
  ASSERT_NE(data.selected, nullptr);
  data.option = 2;
  // The database is still set; option 2 alone makes the call raise, and it does so before a dialog
  // is shown or the option is noted.
  EXPECT_EQ(raised([&] { UI_LIB_class_sel_dialog(&data); }), LIB_kNoDatabase);
  EXPECT_EQ(ui.dialogs().size(), 1u);  // the refused option showed nothing
  EXPECT_THAT(host::cam::class_selection_options(), ElementsAre(1));
}

}  // namespace tool_journal_test
