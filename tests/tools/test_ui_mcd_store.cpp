// The machining-data library store: the six libraries read into memory,
// the grouping and sorting, new references, the duplicate and validity
// rules, the guarded deletes with their messages, and storing all six back
// all or nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/cam/library_db.hpp"
#include "host/cam/machining_data_io.hpp"
#include "host/cam/session.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/pool.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "sample_libraries.hpp"
#include "sandbox.hpp"
#include "tools/ui_mcd_store.hpp"

namespace mcd_store_test {

using ::testing::ElementsAre;

namespace fs = std::filesystem;

// Reads in binary mode so that line ends stay as they are on disk and two reads can be compared
// byte for byte. A file that cannot be opened gives an empty string, not a failure.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives a test its own sandbox folder with the sample libraries and a current session. The store
// is a process-wide object reached through ui_mcd_store(), so a test that wants a fresh one must
// delete the old one first; the destructor removes whatever is left for the next test.
class McdStoreTest : public host::testing::HostTest {
 protected:
  McdStoreTest() {
    ZID_arssion_set_current(&session);
    host::testing::use_sample_data_libraries(dir());
  }
  // The order matters: the store goes while the session is still current, and the session is unset
  // before the member it points to is destroyed, so no pointer to a dead object stays current.
  ~McdStoreTest() override {
    ui_mcd_delete_store();
    ZID_arssion_set_current(nullptr);
  }

  fs::path dir() const { return sandbox.root() / "mcd"; }
  fs::path file(const char* name) const { return dir() / name; }

  // Replaces a library by a file of the given text.
  void library_text(CAM_data_library library, const char* name, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the text is complete on
    // disk before the next line names the file as the library.
    std::ofstream(file(name), std::ios::binary) << text;
    host::cam::set_data_library_file(library, file(name));
  }

  // Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function
  // that returns bool. The result of the load goes back to the caller, as some tests expect it to
  // be false.
  bool create_and_load() {
    EXPECT_EQ(ui_mcd_create_store(), 1);
    return ui_mcd_load_all();
  }

  // Holds between a create and the matching delete; a reference taken from here must not be used
  // after ui_mcd_delete_store().
  UI_MCD_store_s& store() { return *ui_mcd_store(); }

  // The libraries read their files again.
  void reopen() {
    // The names must match the files that the sample libraries lie in, since file() only joins a
    // path and does not check that it exists.
    const std::pair<CAM_data_library, const char*> files[] = {
        {CAM_data_library::machining_data, "mcd_machining_data.dat"},
        {CAM_data_library::cut_method, "mcd_cut_methods.dat"},
        {CAM_data_library::tool_material, "mcd_tool_materials.dat"},
        {CAM_data_library::part_material, "mcd_part_materials.dat"},
        {CAM_data_library::machine, "mcd_machines.dat"},
        {CAM_data_library::tool_machining_data, "mcd_tool_machining_data.dat"}};
    for (const auto& [library, name] : files) host::cam::set_data_library_file(library, file(name));
  }

  // Renders each group as "cut/part/tool count" in the order of the groups vector, so one
  // comparison with ElementsAre checks the keys, the number of records and the order of the groups
  // together.
  std::vector<std::string> group_keys() {
    std::vector<std::string> keys;
    for (const UI_MCD_group_s* group : store().groups)
      keys.push_back(group->cut_method + "/" + group->part_material + "/" + group->tool_material + " " +
                     std::to_string(group->records.size()));
    return keys;
  }

  host::testing::Sandbox sandbox;
  ZID_arssion session;
};

// Keeps MAT0_00001 as the single part material, so that a request to delete it meets the rule
// about the last record.
constexpr const char* kOnePartMaterial =
    "#CLASS PART_MATERIAL\nFORMAT libref matcode matname partmat hardness\n"
    "DATA | MAT0_00001 | AL | ALUMINUM | Aluminium | 95\n#END_DATA\n";

// Checks one load of the unchanged samples from end to end; the other tests take the references,
// group order and texts found here as their starting point.
TEST_F(McdStoreTest, LoadingReadsSortsGroupsAndFormatsTheSixLibraries) {
  ASSERT_TRUE(create_and_load());
  UI_MCD_store_s& s = store();
  // One pool, named as the editor's.
  EXPECT_STREQ(CMEM_ask_pool_name(s.pool), "Edit Machining Data lib");
  std::vector<std::string> refs;
  for (const auto* method : s.cut_methods) refs.push_back(method->libref + ":" + method->mode);
  // The methods come out sorted by reference although OPD0_00003 is the first row of the file,
  // which is why the current method checked next is not the first of the vector.
  EXPECT_THAT(refs, ElementsAre("OPD0_00001:MILL", "OPD0_00002:LATHE", "OPD0_00003:MILL", "OPD0_00004:LATHE2"));
  // The first record read is the current one (the library's first row).
  EXPECT_EQ(s.current_cut_method->libref, "OPD0_00003");
  EXPECT_EQ(s.current_tool_material->libref, "TMC0_00001");
  EXPECT_EQ(s.current_part_material->name, "ALUMINUM");
  EXPECT_EQ(s.part_materials[1]->description, "Medium carbon steel");
  EXPECT_EQ(s.part_materials[1]->hardness, "200");
  // Groups in library order, by (cut method, part material, tool material).
  EXPECT_THAT(group_keys(), ElementsAre("OPD0_00001/MAT0_00001/TMC0_00001 1", "OPD0_00001/MAT0_00001/TMC0_00002 1",
                                        "OPD0_00003/MAT0_00002/TMC0_00002 1", "OPD0_00001/MAT0_00002/TMC0_00002 1"));
  const UI_MCD_record_s& first = *s.groups[0]->records[0];
  EXPECT_EQ(first.libref, "THSO_00001");
  // Reals are held as text with six decimals. The two units are the same size: 0.5 inch times 25.4
  // is 12.7 mm, and a feed of 0.1016 mm is 0.004 inch.
  EXPECT_EQ(first.reals[UI_MCD_DIAM_IN], "0.500000");
  EXPECT_EQ(first.reals[UI_MCD_DIAM_MM], "12.700000");
  EXPECT_EQ(first.reals[UI_MCD_FEED_MM], "0.101600");
  // Percentages are padded on the left to six characters, so "100" gets three blanks and "50" gets
  // four. The same padding is seen again in the stored file.
  EXPECT_EQ(first.percents[0], "   100");
  EXPECT_EQ(first.percents[1], "    50");
  EXPECT_EQ(first.row, -1);
  // Machines sorted, with the optional column.
  ASSERT_EQ(s.machines.size(), 2u);
  EXPECT_EQ(s.machines[0]->libref, "LATHE_2AX");
  EXPECT_EQ(s.machines[1]->part_file_path, "machines/mill_3ax.prt");
  EXPECT_TRUE(s.libraries.has_part_file_path);
  // Tool machining data: copied as read, diameter and length left at their defaults.
  ASSERT_EQ(s.tool_mach_data.size(), 1u);
  EXPECT_EQ(s.tool_mach_data[0]->libref, "TLIB_MILL_001");
  // The text is "0.1" and not "0.100000": unlike the machining data, these values are not brought
  // to six decimals. The default in the next check does have them.
  EXPECT_EQ(s.tool_mach_data[0]->reals[UI_MCD_DEPTH_IN], "0.1");
  EXPECT_EQ(s.tool_mach_data[0]->reals[UI_MCD_DIAM_IN], "0.000000");
  EXPECT_TRUE(s.problems.empty());
  // A millimetre part: input units 1.
  EXPECT_EQ(s.input_units, 1);
}

// A new reference is the highest number found behind the exact prefix, plus one, padded to five
// digits. Gaps are not filled and a number is used up as soon as it is handed out.
TEST_F(McdStoreTest, NewReferencesCountFromTheHighestInUse) {
  struct Row {
    const char* part_materials;  // references of the part-material library
    const char* next;            // the next part-material reference
  };
  // Traced: 7 gives 8 even without leading zeros; "MAT07" lacks the underscore, so it does not
  // count and numbering starts at 1; of 2 and 19 the higher gives 20, while the 500 belongs to
  // another prefix.
  const Row rows[] = {
      {"MAT0_7", "MAT0_00008"},
      {"MAT07", "MAT0_00001"},
      {"MAT0_00002 MAT0_00019 OTHER_00500", "MAT0_00020"},
      {"MAT0_99999999999", "MAT0_999999999"},  // bounded: cannot overflow
  };
  for (const Row& row : rows) {
    std::string text = "#CLASS P\nFORMAT libref matcode matname partmat hardness\n";
    std::istringstream refs(row.part_materials);
    // Splits the references at blanks and writes one DATA line for each, so a row of the table can
    // describe a library with several records.
    for (std::string ref; refs >> ref;) text += "DATA | " + ref + " | c | n | d | 1\n";
    library_text(CAM_data_library::part_material, "parts.dat", text + "#END_DATA\n");
    // Each row needs a store of its own, because the counters start from what was loaded and a
    // second store cannot be created while one exists.
    ASSERT_EQ(ui_mcd_create_store(), 1);
    ui_mcd_load_all();
    EXPECT_EQ(ui_mcd_new_libref(UI_MCD_PART_MATERIAL), row.next) << row.part_materials;
    ui_mcd_delete_store();
  }
  // The part material library is still the file of the last row here, so the checks below keep to
  // the other three kinds, whose samples are unchanged.
  ASSERT_TRUE(create_and_load());
  EXPECT_EQ(ui_mcd_new_libref(UI_MCD_MACH_DATA), "THSO_00042");
  // No record was made with THSO_00042, yet the second call answers 43. Two new records prepared
  // side by side therefore cannot get the same reference.
  EXPECT_EQ(ui_mcd_new_libref(UI_MCD_MACH_DATA), "THSO_00043");
  EXPECT_EQ(ui_mcd_new_libref(UI_MCD_CUT_METHOD), "OPD0_00005");
  EXPECT_EQ(ui_mcd_new_libref(UI_MCD_TOOL_MATERIAL), "TMC0_00003");
  EXPECT_EQ(ui_mcd_next_table_row(0), 1);
  EXPECT_EQ(ui_mcd_next_table_row(0), 2);
}

// The flag of ui_mcd_new_record decides whether a reference is taken from the counter; with false
// the reference stays empty. The values are filled in both cases.
TEST_F(McdStoreTest, NewRecordsTakeZerosAndTheLibraryPercentages) {
  ASSERT_TRUE(create_and_load());
  const UI_MCD_record_s* record = ui_mcd_new_record(true);
  EXPECT_EQ(record->libref, "THSO_00042");
  for (const std::string& real : record->reals) EXPECT_EQ(real, "0.000000");
  EXPECT_THAT(record->percents, ElementsAre("   100", "    50", "    80", "   100", "   200", "   250", "   150"));
  EXPECT_TRUE(ui_mcd_new_record(false)->libref.empty());
  // Without the variables (a library that has none): "0".
  ui_mcd_delete_store();
  // This library has the key columns but none of the value columns. It sets approach_percent to
  // 12.5, yet the new record below holds a plain, unpadded "0" in all seven places.
  library_text(CAM_data_library::machining_data, "plain.dat",
               "#SET approach_percent 12.5\n#CLASS M\nFORMAT libref optype ptmtl tlmtl\n#END_DATA\n");
  create_and_load();
  const UI_MCD_record_s* plain = ui_mcd_new_record(false);
  EXPECT_THAT(plain->percents, ElementsAre("0", "0", "0", "0", "0", "0", "0"));
}

// The check answers true for a unique record. A duplicate needs an equal diameter and an equal
// length, where either unit is enough for each of the two, and the reference must differ.
TEST_F(McdStoreTest, TheDuplicateRule) {
  ASSERT_TRUE(create_and_load());
  // Diameter inch, diameter mm, length inch, length mm of the other record
  // (THSO_00001 in its group) and of the checked one.
  struct Row {
    const char* what;
    const char* libref;
    std::array<const char*, 4> values;
    bool unique;
  };
  // The other record holds 0.5, 12.7, 2 and 50.8. In the second row 0.5 matches in inches and 50.8
  // in millimetres, so it is a duplicate. The differences 5e-11 and 9e-11 still count as equal;
  // 2e-10 does not.
  const Row rows[] = {
      {"all sizes zero is never a duplicate", "NEW", {"0", "0", "0", "0"}, true},
      {"equal inch diameter, other metric diameter, equal metric length", "NEW", {"0.5", "99", "7", "50.8"}, false},
      {"equal metric diameter and inch length", "NEW", {"9", "12.7", "2", "1"}, false},
      {"equal diameter, other lengths", "NEW", {"0.5", "12.7", "3", "76"}, true},
      {"within 1e-10", "NEW", {"0.50000000005", "1", "2.00000000009", "1"}, false},
      {"beyond 1e-10", "NEW", {"0.5000000002", "1", "2", "1"}, true},
      {"the same reference is not its own duplicate", "THSO_00001", {"0.5", "12.7", "2", "50.8"}, true},
  };
  for (const Row& row : rows) {
    UI_MCD_record_s record;
    record.libref = row.libref;
    record.reals.fill("0.000000");
    // Relies on the first four reals being the diameter and length pairs in the order of the
    // table; the rest stay zero and have no part in the rule.
    for (int k = 0; k < 4; ++k) record.reals[static_cast<std::size_t>(k)] = row.values[static_cast<std::size_t>(k)];
    EXPECT_EQ(ui_mcd_check_duplicate(record, "OPD0_00001", "MAT0_00001", "TMC0_00001"), row.unique) << row.what;
  }
  // Another group's record never counts; asking creates the (empty) group.
  const std::size_t groups = store().groups.size();
  UI_MCD_record_s record;
  record.reals.fill("0.000000");
  record.reals[UI_MCD_DIAM_IN] = "0.5";
  record.reals[UI_MCD_LENGTH_IN] = "2";
  // The same 0.5 and 2 would be a duplicate in the group of THSO_00001; with another cut method
  // they are compared with nothing.
  EXPECT_TRUE(ui_mcd_check_duplicate(record, "OPD0_00004", "MAT0_00001", "TMC0_00001"));
  EXPECT_EQ(store().groups.size(), groups + 1);
  EXPECT_TRUE(store().groups.back()->records.empty());
}

// The index that an import checks duplicates with answers as the rule does,
// for the rows of the rule's table and for records added to it, whatever
// their values (near the tolerance, near the bucket edges, large, negative).
TEST_F(McdStoreTest, TheDuplicateIndexAnswersAsTheRule) {
  ASSERT_TRUE(create_and_load());
  const char* keys[] = {"OPD0_00001", "MAT0_00001", "TMC0_00001"};
  const auto record_of = [](const std::string& libref, std::array<std::string, 4> values) {
    UI_MCD_record_s record;
    record.libref = libref;
    record.reals.fill("0.000000");
    for (std::size_t k = 0; k < 4; ++k) record.reals[k] = values[k];
    return record;
  };
  const std::vector<std::array<std::string, 4>> values = {
      {"0", "0", "0", "0"},         {"0.5", "99", "7", "50.8"},         {"9", "12.7", "2", "1"},
      {"0.5", "12.7", "3", "76"},   {"0.50000000005", "1", "2.00000000009", "1"},
      {"0.5000000002", "1", "2", "1"}, {"0.0000009999999999", "0", "0.000001", "0"},
      {"0.000001", "0", "0.0000009999999999", "0"}, {"-0.000001", "0", "-0", "0"},
      {"1000000000000", "0", "1e12", "0"}, {"999999.9999999999", "1", "1000000", "1"},
      {"1e15", "0", "1e15", "0"},   {"123.456789", "3135.802440", "0.5", "12.7"}};
  UI_MCD_duplicate_index index;
  std::vector<UI_MCD_record_s> added;
  // Room for all 169 pairs is taken at the start, so push_back does not move the records and a
  // reference to an added one stays valid while the index and the probe group use it.
  added.reserve(values.size() * values.size());
  int n = 0;
  for (const auto& a : values) {
    for (const auto& b : values) {
      // Diameters of one row with lengths of another: every pairing.
      const UI_MCD_record_s record = record_of("IDX_" + std::to_string(++n), {a[0], a[1], b[2], b[3]});
      const bool rule = ui_mcd_check_duplicate(record, keys[0], keys[1], keys[2]);
      bool among_added = false;
      for (const UI_MCD_record_s& other : added) {
        UI_MCD_record_s probe = record;
        // The rule over the added records: as if they were the group's.
        std::vector<UI_MCD_record_s*>& group = ui_mcd_find_group("IDX", "IDX", "IDX");
        group.assign(1, const_cast<UI_MCD_record_s*>(&other));
        among_added = among_added || !ui_mcd_check_duplicate(probe, "IDX", "IDX", "IDX");
        // The group must be emptied again: its pointer leads into the local vector, not into the
        // store, and would dangle once the test ends.
        group.clear();
      }
      EXPECT_EQ(index.unique(record, keys[0], keys[1], keys[2]), rule && !among_added)
          << record.reals[0] << " " << record.reals[1] << " " << record.reals[2] << " " << record.reals[3];
      // Records found to be duplicates are left out of both the vector and the index, so the two
      // hold the same records at each comparison.
      if (rule && !among_added) {
        added.push_back(record);
        index.add(added.back(), keys[0], keys[1], keys[2]);
      }
    }
  }
  // Guards the test itself: at least two pairs were accepted and at least one was refused, so both
  // answers of the index have been compared.
  EXPECT_GT(added.size(), 1u);
  EXPECT_LT(added.size(), values.size() * values.size());
}

// Follows one new record through its life: its reference counts as free until the record is in a
// group, is taken while it is there, and is free again after the delete.
TEST_F(McdStoreTest, ValidityCopyAndUniqueReferences) {
  ASSERT_TRUE(create_and_load());
  UI_MCD_record_s* record = ui_mcd_new_record(true);
  EXPECT_TRUE(ui_mcd_values_valid(*record));
  record->reals[UI_MCD_STEPOVER_MM] = "-0.00000000001";  // within the tolerance
  EXPECT_TRUE(ui_mcd_values_valid(*record));
  record->reals[UI_MCD_STEPOVER_MM] = "-0.001";
  EXPECT_FALSE(ui_mcd_values_valid(*record));
  // Put back to zero so that the negative speed set next is the one value that could make the
  // record invalid.
  record->reals[UI_MCD_STEPOVER_MM] = "0";
  record->reals[UI_MCD_SPEED_IN] = "-5";  // the ninth real is not checked
  EXPECT_TRUE(ui_mcd_values_valid(*record));

  UI_MCD_record_s copy;
  copy.libref = "KEPT";
  // Takes over the reals and percentages but leaves the reference of the target, so a copied
  // record keeps its own identity.
  ui_mcd_copy_values(copy, *store().groups[0]->records[0]);
  EXPECT_EQ(copy.libref, "KEPT");
  EXPECT_EQ(copy.reals, store().groups[0]->records[0]->reals);
  EXPECT_EQ(copy.percents, store().groups[0]->records[0]->percents);

  // References of every group, of the materials and cut methods.
  EXPECT_FALSE(ui_mcd_libref_unique("THSO_00041", UI_MCD_MACH_DATA));
  EXPECT_TRUE(ui_mcd_libref_unique("THSO_00042", UI_MCD_MACH_DATA));
  EXPECT_FALSE(ui_mcd_libref_unique("OPD0_00002", UI_MCD_CUT_METHOD));
  EXPECT_FALSE(ui_mcd_libref_unique("TMC0_00002", UI_MCD_TOOL_MATERIAL));
  EXPECT_TRUE(ui_mcd_libref_unique("TMC0_00002 ", UI_MCD_TOOL_MATERIAL));  // compared exactly
  EXPECT_FALSE(ui_mcd_libref_unique("MAT0_00002", UI_MCD_PART_MATERIAL));
  ui_mcd_add_to_group(record, "OPD0_00003", "MAT0_00001", "TMC0_00001");
  EXPECT_FALSE(ui_mcd_libref_unique(record->libref, UI_MCD_MACH_DATA));
  EXPECT_TRUE(ui_mcd_delete_record(ui_mcd_find_group("OPD0_00003", "MAT0_00001", "TMC0_00001"), "THSO_00042"));
  EXPECT_TRUE(ui_mcd_libref_unique("THSO_00042", UI_MCD_MACH_DATA));
  // The delete works on a plain vector of records, be it a group or the tool machining data, and
  // answers false when the reference is not in it.
  EXPECT_FALSE(ui_mcd_delete_record(store().tool_mach_data, "NOT_THERE"));
  EXPECT_TRUE(ui_mcd_delete_record(store().tool_mach_data, "TLIB_MILL_001"));
  EXPECT_TRUE(store().tool_mach_data.empty());
}

// The refusal comes before the question about dependent records: there is one message, and no
// answer has to be queued for it.
TEST_F(McdStoreTest, TheLastRecordOfAKindCannotBeDeleted) {
  library_text(CAM_data_library::part_material, "one.dat", kOnePartMaterial);
  ASSERT_TRUE(create_and_load());
  EXPECT_EQ(ui_mcd_delete_part_material("MAT0_00001", true), -1);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Delete Part Material");
  EXPECT_THAT(ui.messages()[0].lines, ElementsAre("You may not delete all of the Part Materials.",
                                                  "At least one is required to calculate machining data."));
  EXPECT_EQ(store().part_materials.size(), 1u);
  // All four groups stay, also those of MAT0_00002, which this library does not list. Loading does
  // not drop records whose material is unknown.
  EXPECT_EQ(group_keys().size(), 4u);
}

TEST_F(McdStoreTest, DeletingAToolMaterialAsksAndTakesItsGroups) {
  ASSERT_TRUE(create_and_load());
  // The callback lambda captures nothing, so what it sees is passed out through static variables.
  static void* selected = nullptr;
  static int selected_kind = 0;
  store().select_first = [](int kind, void* record) {
    selected = record;
    selected_kind = kind;
  };
  // No: nothing changes, the answer comes back.
  ui.answer("NO");
  // The message counts records, not groups: three groups use TMC0_00002 and each holds one record,
  // which makes 3. The answer NO comes back as -4 and the queued answer is used up.
  EXPECT_EQ(ui_mcd_delete_tool_material("TMC0_00002", true), -4);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Delete Record");
  EXPECT_THAT(ui.messages()[0].lines,
              ElementsAre("Deleting record TMC0_00002 will result in 3", "records being deleted from the Machining",
                          "Data library.", "Do you want to continue?"));
  // "##12NO" shows without its prefix.
  EXPECT_THAT(ui.messages()[0].buttons, ElementsAre("YES", "NO"));
  EXPECT_EQ(store().tool_materials.size(), 2u);
  EXPECT_EQ(group_keys().size(), 4u);
  // YES: exactly the groups of TMC0_00002 go, whatever their other keys.
  ui.answer("YES");
  EXPECT_EQ(ui_mcd_delete_tool_material("TMC0_00002", true), 0);
  EXPECT_THAT(group_keys(), ElementsAre("OPD0_00001/MAT0_00001/TMC0_00001 1"));
  ASSERT_EQ(store().tool_materials.size(), 1u);
  // The current material must not point at a deleted record, so it moves to the first one left. As
  // the second argument was true, the callback gets the same record.
  EXPECT_EQ(store().current_tool_material, store().tool_materials[0]);
  EXPECT_EQ(selected, store().tool_materials[0]);
  EXPECT_EQ(selected_kind, UI_MCD_TOOL_MATERIAL);
  // Cleared so that the last check can tell whether the delete with false called the callback
  // again.
  selected = nullptr;
  EXPECT_TRUE(ui_mcd_libref_unique("THSO_00041", UI_MCD_MACH_DATA));
  EXPECT_FALSE(ui_mcd_libref_unique("THSO_00001", UI_MCD_MACH_DATA));
  // A cut method no record uses goes without a question.
  const std::size_t messages = ui.messages().size();
  // Four methods become three. No group has OPD0_00004 as its cut method, so there are no
  // dependent records to ask about.
  EXPECT_EQ(ui_mcd_delete_cut_method("OPD0_00004", false), 0);
  EXPECT_EQ(ui.messages().size(), messages);
  EXPECT_EQ(store().cut_methods.size(), 3u);
  EXPECT_EQ(selected, nullptr);  // no selection asked for
}

// The filter takes out the mode LATHE as a whole word: LATHE2 stays in the list. Texts are built
// as reference, mode and name and end after 149 characters.
TEST_F(McdStoreTest, OptionTextsLeaveOutLatheAndAreCut) {
  const std::string long_name(200, 'N');
  library_text(CAM_data_library::cut_method, "cuts.dat",
               "#CLASS C\nFORMAT libref name mode description\nDATA | OPD0_00001 | TURN | LATHE | Turning\n"
               "DATA | OPD0_00002 | GROOVE | LATHE2 | Grooving\nDATA | OPD0_00003 | " +
                   long_name + " | MILL | Long\n#END_DATA\n");
  ASSERT_TRUE(create_and_load());
  const std::vector<std::string> options = ui_mcd_cut_method_options();
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0], "OPD0_00002 - LATHE2 - GROOVE");
  // The lead "OPD0_00003 - MILL - " takes 20 characters, so 129 of the 200 letters of the name are
  // left.
  EXPECT_EQ(options[1].size(), 149u);
  EXPECT_EQ(options[1].substr(0, 20), "OPD0_00003 - MILL - ");
  // option_index is the place in the option list, not in the vector. The omitted method has -1, so
  // the second method is option 0 and the third is option 1.
  EXPECT_EQ(store().cut_methods[0]->option_index, -1);
  EXPECT_EQ(store().cut_methods[1]->option_index, 0);
  EXPECT_EQ(store().cut_methods[2]->option_index, 1);
  EXPECT_EQ(ui_mcd_tool_material_option(*store().tool_materials[0]), "TMC0_00001 - HSS - High speed steel");
  EXPECT_EQ(ui_mcd_part_material_option(*store().part_materials[0]),
            "MAT0_00001 - AL6061 - ALUMINUM - Aluminium alloy 6061");
}

// Stores twice from one store, with a delete in between, then loads the files again. This shows
// that each store writes the state in memory and not just additions to the file.
TEST_F(McdStoreTest, StoringRewritesEveryLibraryWholeEachTime) {
  ASSERT_TRUE(create_and_load());
  UI_MCD_record_s* added = ui_mcd_new_record(true);
  // The inch diameter is left alone: the stored line shows 0.000000 beside 3.000000, so storing
  // writes both values as they stand and converts nothing.
  added->reals[UI_MCD_DIAM_MM] = "3.000000";
  ui_mcd_add_to_group(added, "OPD0_00004", "MAT0_00002", "TMC0_00001");
  ui_mcd_store_all(false);  // Apply
  const std::string applied = read_text(file("mcd_machining_data.dat"));
  EXPECT_NE(applied.find("DATA | THSO_00042 | OPD0_00004 | MAT0_00002 | TMC0_00001 | 0.000000 | 3.000000"),
            std::string::npos);
  EXPECT_NE(applied.find("#SET approach_percent 100"), std::string::npos);
  EXPECT_NE(applied.find("|    100 |     50 |"), std::string::npos);
  // The result sets are kept: a second store (OK) writes the change of the delete.
  ui.answer("YES");
  // The added record uses TMC0_00001, so it survives this delete, while the three loaded records
  // of TMC0_00002 go from the next stored file.
  ASSERT_EQ(ui_mcd_delete_tool_material("TMC0_00002", false), 0);
  ui_mcd_store_all(true);
  // Passing true gives up the result sets after writing; with false they are kept, which the
  // second store above depended on.
  EXPECT_FALSE(store().libraries.result[0]);
  const std::string stored = read_text(file("mcd_machining_data.dat"));
  EXPECT_EQ(stored.find("THSO_00002"), std::string::npos);
  EXPECT_NE(stored.find("THSO_00042"), std::string::npos);
  EXPECT_EQ(read_text(file("mcd_tool_materials.dat")),
            "#CLASS TOOL_MATERIAL\nFORMAT matno matnam matdesc\nDATA | TMC0_00001 | HSS | High speed steel\n"
            "#END_DATA\n");
  // Cut methods are written in their sorted order; the machines keep their optional column.
  EXPECT_LT(read_text(file("mcd_cut_methods.dat")).find("OPD0_00001"),
            read_text(file("mcd_cut_methods.dat")).find("OPD0_00003"));
  // The blank before the line end is an empty last cell: the optional column is written even for a
  // machine that has no value in it.
  EXPECT_NE(read_text(file("mcd_machines.dat")).find("| 0.8 | \n"), std::string::npos);
  // Read back by a new run: the same store.
  ui_mcd_delete_store();
  reopen();
  ASSERT_TRUE(create_and_load());
  EXPECT_THAT(group_keys(), ElementsAre("OPD0_00001/MAT0_00001/TMC0_00001 1", "OPD0_00004/MAT0_00002/TMC0_00001 1"));
  EXPECT_EQ(store().groups[1]->records[0]->reals[UI_MCD_DIAM_MM], "3.000000");
  EXPECT_EQ(store().groups[1]->records[0]->percents[6], "   150");
}

// Compares two files after each failure, since a store that fails halfway could leave one library
// new and the other old.
TEST_F(McdStoreTest, StoringIsAllOrNothing) {
  ASSERT_TRUE(create_and_load());
  const std::string machining = read_text(file("mcd_machining_data.dat"));
  const std::string parts = read_text(file("mcd_part_materials.dat"));
  // A value the library cannot hold: nothing is written.
  store().part_materials[0]->description = "Alu | cast";
  // A try block is used instead of EXPECT_THROW because the code of the error matters: a bad value
  // and a failed write are told apart by it. The bar is the separator between the columns.
  try {
    ui_mcd_store_all(false);
    ADD_FAILURE() << "a bar in a value was stored";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), LIB_kUpdateBadValue);
  }
  EXPECT_EQ(read_text(file("mcd_machining_data.dat")), machining);
  EXPECT_EQ(read_text(file("mcd_part_materials.dat")), parts);
  // A write that fails: every file as it was.
  store().part_materials[0]->description = "Cast aluminium";
  host::fail_next_write(file("mcd_machining_data.dat"));
  try {
    ui_mcd_store_all(false);
    ADD_FAILURE() << "a failed write was not raised";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), LIB_kUpdateWriteFailed);
  }
  EXPECT_EQ(read_text(file("mcd_part_materials.dat")), parts);
  EXPECT_EQ(read_text(file("mcd_machining_data.dat")), machining);
  // The failure was set for one write, so this attempt goes through. It also shows that the store
  // in memory is still usable and keeps its change after two errors.
  ui_mcd_store_all(false);
  EXPECT_NE(read_text(file("mcd_part_materials.dat")).find("Cast aluminium"), std::string::npos);
}

// A library that cannot be used makes the load answer false and leaves a text in problems. A later
// store must leave such a file byte for byte as it is, or the user's data would be lost.
TEST_F(McdStoreTest, UnusableLibrariesAreReportedAndNeverWritten) {
  struct Row {
    const char* what;
    CAM_data_library library;
    const char* text;
    const char* problem;
  };
  // Each row spoils one library in one way. The problem is a part of the expected text, so a row
  // can check just the end of a message, such as the line number 3 of the DATA line.
  const Row rows[] = {
      {"machining data without optype", CAM_data_library::machining_data,
       "#CLASS M\nFORMAT libref ptmtl tlmtl\nDATA | THSO_00001 | MAT0_00001 | TMC0_00001\n#END_DATA\n",
       "The machining data library has no column \"optype\"."},
      {"no part material", CAM_data_library::part_material,
       "#CLASS P\nFORMAT libref matcode matname partmat hardness\n#END_DATA\n",
       "The part material library has no record."},
      {"a line that is no record", CAM_data_library::tool_material,
       "#CLASS T\nFORMAT matno matnam matdesc\nDATA | TMC0_00001 | A | B\nhello\n#END_DATA\n",
       "The tool material library cannot be read: The library record file is not valid: "},
      {"more values than columns", CAM_data_library::cut_method,
       "#CLASS C\nFORMAT libref name\nDATA | a | b | c\n#END_DATA\n",
       "line 3: more values than the 2 columns"},
      {"no class", CAM_data_library::cut_method, "# nothing\n", "The cut method library has no class of records."},
  };
  for (const Row& row : rows) {
    library_text(row.library, "bad.dat", row.text);
    ASSERT_EQ(ui_mcd_create_store(), 1);
    EXPECT_FALSE(ui_mcd_load_all()) << row.what;
    ASSERT_FALSE(store().problems.empty()) << row.what;
    EXPECT_NE(store().problems.front().find(row.problem), std::string::npos) << store().problems.front();
    ui_mcd_store_all(true);
    EXPECT_EQ(read_text(file("bad.dat")), row.text) << row.what;
    ui_mcd_delete_store();
    // Puts the samples back, so that the next row has a single bad library and the first problem
    // is the one it expects.
    host::testing::use_sample_data_libraries(dir());
  }
  // Without a session nothing is read.
  ZID_arssion_set_current(nullptr);
  ASSERT_EQ(ui_mcd_create_store(), 1);
  // The loads answer false but list no problem: a missing session is not treated as a damaged
  // library.
  EXPECT_FALSE(ui_mcd_load_cut_methods());
  EXPECT_FALSE(ui_mcd_load_mach_data());
  EXPECT_TRUE(store().problems.empty());
}

TEST_F(McdStoreTest, CellsAreReadBoundedAndTheUnitsComeFromThePart) {
  const std::string long_text(300, 'x');
  library_text(CAM_data_library::tool_material, "long.dat",
               "#CLASS T\nFORMAT matno matnam matdesc\nDATA | TMC0_00001 | A | " + long_text + "\n#END_DATA\n");
  // The units are set before the store is created, so that it can take them over. Inch gives 0 in
  // both fields, against 1 for the millimetre part of the sample.
  host::set_part_units(PART_UNITS_INCH);
  ASSERT_TRUE(create_and_load());
  // A cell of 300 characters is cut to 255 without the load being refused.
  EXPECT_EQ(store().tool_materials[0]->description, std::string(255, 'x'));
  EXPECT_EQ(store().input_units, 0);
  EXPECT_EQ(store().filter_units, 0);
  // A second store cannot be made while one runs.
  EXPECT_EQ(ui_mcd_create_store(), 0);
}

}  // namespace mcd_store_test
