// Saved filters in the registry (their text, writing, reading back, bad
// values) and in the part's navigator configuration (part filters and the
// holders of registry filters' geometry criteria), and the Find Features
// state applied to a recognition builder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "feature_navigator/ui_mfnav_filter.hpp"
#include "host/cam/feature_filter_config.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host/pool.hpp"
#include "host/registry.hpp"
#include "host/toolkit/selection.hpp"
#include "mfnav_fixture.hpp"
#include "text_files.hpp"
#include "tiff_writer.hpp"

namespace mfnav_filter_storage_test {

using ::testing::ElementsAre;
using ZQS::CamUI::MfNavRegistryFilter;

// Leaves the value, the display text, the object tag and the direction at their defaults; callers
// fill in what the kind needs. The operator is an index, and -1 is used here for criteria that
// have none, such as directions and faces.
UI_MFM_filter_criterion_t criterion(const char* name, int kind, int op) {
  UI_MFM_filter_criterion_t c;
  c.name = name;
  c.value_kind = kind;
  c.operator_index = op;
  return c;
}

// The worked example: F, Operation Status == Generated, the other common
// settings off, type T on without criteria.
UI_MFM_registry_filter_t example() {
  UI_MFM_filter_criterion_t generated = criterion("Operation Status", UI_MFM_VALUE_TEXT, 0);
  generated.string_value = "Generated";
  generated.display_text = "Operation Status == Generated";
  // The order of the six settings matters, because tests replace them by index: 2 is Direction, 3
  // is Geometry and 5 is the type T.
  return {"F",
          {{"Operation Status", true, {generated}},
           {"Overridden", false, {}},
           {"Direction", false, {}},
           {"Geometry", false, {}},
           {"Number of Axes", false, {}},
           {"T", true, {}}},
          UI_MFM_FILTER_SAVED_REGISTRY};
}

// Shared base of the registry and part tests. Its pool is what parse() hands to the reader, and no
// test frees a parsed record itself, so pointers from parse() are for use within the one test.
class StorageTest : public mfnav_testing::MfNavTest {
 protected:
  StorageTest() {
    // Drops an overlay of the registry directory that may be in force, so that each test starts
    // from the same place. The test of failing stores sets and removes its own.
    host::env_unset_overlay(host::kRegistryDirVariable);
    pool = CMEM_private_create_pool("storage", 128);
  }
  ~StorageTest() override { CMEM_private_delete_pool(pool); }
  // Without a problems list the same text is parsed and the same pieces are skipped; the caller
  // just gets no account of them.
  UI_MFM_registry_filter_t* parse(const std::string& text, std::vector<std::string>* problems = nullptr) {
    return UI_MFM_registry_filter_from_text(pool, text, problems);
  }
  // Matches by substring and gives back whole lines, so a line holding the text twice still counts
  // once.
  std::vector<std::string> log_lines_with(const std::string& text) {
    std::vector<std::string> lines;
    for (const auto& line : ctx().log())
      if (line.find(text) != std::string::npos) lines.push_back(line);
    return lines;
  }
  CMEM_pool_s* pool = nullptr;
};

TEST_F(StorageTest, TheWorkedExampleIsWrittenByteForByte) {
  // The 0 is the index of the current filter, read back below as cur_filter_index.
  UI_MFM_write_registry_filters({example()}, 0);
  std::string text;
  ASSERT_EQ(REG_ask_binary_string(UI_MFM_kFiltersKey, "filter_0", "", &text), 0);
  // Three separators nest here: "|" parts the name and the settings, "$" parts a setting's name,
  // flag and criteria, and "*" parts a criterion's fields. In "Operation Status*4*0*Generated*..."
  // 4 is the code of a text value, 0 the operator index, then come the value and the display text.
  // Settings without criteria end at their flag.
  EXPECT_EQ(text,
            "F|Operation Status$Yes$Operation Status*4*0*Generated*Operation Status == Generated"
            "|Overridden$No|Direction$No|Geometry$No|Number of Axes$No|T$Yes");
  // The default of -1 differs from both expected numbers, so a value that was not stored cannot
  // pass for one that was.
  int count = 0, current = 0;
  EXPECT_EQ(REG_ask_int(UI_MFM_kFiltersKey, "Num_filters", -1, &count), 0) << "the reader's spelling finds it";
  EXPECT_EQ(count, 1);
  EXPECT_EQ(REG_ask_int(UI_MFM_kFiltersKey, "cur_filter_index", -1, &current), 0);
  EXPECT_EQ(current, 0);
}

TEST_F(StorageTest, EveryKindOfCriterionComesBackAsWrittenAndGeometryCriteriaStayInThePart) {
  UI_MFM_registry_filter_t filter = example();
  // "|" and "$" are separators of the stored text, so this name survives the round trip only if
  // the writer escapes them and the reader undoes it.
  filter.name = "Mine | yours $5";
  UI_MFM_filter_criterion_t direction = criterion("Direction", UI_MFM_VALUE_DIRECTION, -1);
  direction.direction[0] = 0.6;
  direction.direction[1] = 0.8;
  direction.display_text = "Direction == (0.600 0.800 0.000)";
  filter.filter_settings[2] = {"Direction", true, {direction}};
  UI_MFM_filter_criterion_t face = criterion("Geometry", UI_MFM_VALUE_TEXT, -1);
  // The tag only marks a picked face; the criterion is expected to be gone after reading, while
  // its setting stays enabled.
  face.object_tag = 77;
  face.display_text = "face";
  filter.filter_settings[3] = {"Geometry", true, {face}};
  UI_MFM_filter_criterion_t pattern = criterion("NAME", UI_MFM_VALUE_TEXT, 0);
  pattern.string_value = "POCKET*";
  pattern.display_text = "NAME == POCKET*";
  UI_MFM_filter_criterion_t depth = criterion("DEPTH", UI_MFM_VALUE_REAL, 3);
  // As a double this sum is 0.30000000000000004, not 0.3. A writer that rounded to fewer digits
  // would fail the exact comparison below, and the display text, which says 0.3, is stored apart
  // from the value.
  depth.real_value = 0.1 + 0.2;
  depth.display_text = "DEPTH >= 0.3";
  UI_MFM_filter_criterion_t count = criterion("COUNT", UI_MFM_VALUE_INTEGER, 5);
  count.integer_value = -7;
  count.display_text = "COUNT != -7";
  UI_MFM_filter_criterion_t thru = criterion("THRU", UI_MFM_VALUE_LOGICAL, 0);
  thru.logical_value = true;
  thru.display_text = "THRU == True";
  // In the text the type is called T\$, so the name holds the escape character itself followed by
  // a separator. Both have to be escaped, or the reader would take the pair for an escaped "$" and
  // lose the backslash.
  filter.filter_settings[5] = {"T\\$", true, {pattern, depth, count, thru}};
  ASSERT_TRUE(UI_MFM_registry_filter_to_text(filter, "filter_0"));
  std::string text;
  ASSERT_EQ(REG_ask_binary_string(UI_MFM_kFiltersKey, "filter_0", "", &text), 0);
  // The registry holds POCKET\**: the backslash and first star are the escaped wildcard of the
  // pattern, and the second star ends the value field.
  EXPECT_NE(text.find("POCKET\\**"), std::string::npos) << text;

  std::vector<std::string> problems;
  const UI_MFM_registry_filter_t* back = parse(text, &problems);
  ASSERT_NE(back, nullptr);
  // The message is evaluated only when the expectation fails, which is when the list has an
  // element, so front() is not called on an empty vector.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(back->name, "Mine | yours $5");
  EXPECT_EQ(back->saved_type, UI_MFM_FILTER_SAVED_REGISTRY);
  ASSERT_EQ(back->filter_settings.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(back->filter_settings[i].name, filter.filter_settings[i].name);
    EXPECT_EQ(back->filter_settings[i].enabled, filter.filter_settings[i].enabled);
  }
  EXPECT_TRUE(back->filter_settings[3].criteria.empty()) << "geometry criteria are not in the registry";
  const auto& d = back->filter_settings[2].criteria;
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].value_kind, UI_MFM_VALUE_DIRECTION);
  EXPECT_EQ(d[0].direction[0], 0.6);
  EXPECT_EQ(d[0].direction[1], 0.8);
  EXPECT_EQ(d[0].direction[2], 0.0);
  EXPECT_EQ(d[0].display_text, "Direction == (0.600 0.800 0.000)");
  // The written criterion carried no object, so a tag here can only come from the reader, which
  // made a direction from the three components. The check is an ASSERT because the tag is passed
  // on to DIRR_ask_vector next.
  ASSERT_NE(d[0].object_tag, 0u) << "a new direction object";
  double v[3];
  DIRR_ask_vector(d[0].object_tag, v);
  EXPECT_EQ(v[0], 0.6);
  EXPECT_EQ(v[1], 0.8);
  const auto& c = back->filter_settings[5].criteria;
  ASSERT_EQ(c.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const UI_MFM_filter_criterion_t& w = filter.filter_settings[5].criteria[i];
    EXPECT_EQ(c[i].name, w.name);
    EXPECT_EQ(c[i].value_kind, w.value_kind);
    EXPECT_EQ(c[i].operator_index, w.operator_index);
    EXPECT_EQ(c[i].display_text, w.display_text);
  }
  EXPECT_EQ(c[0].string_value, "POCKET*");
  EXPECT_EQ(c[1].real_value, 0.1 + 0.2) << "reals read back exactly";
  EXPECT_EQ(c[2].integer_value, -7);
  EXPECT_TRUE(c[3].logical_value);
}

TEST_F(StorageTest, ParsingSkipsWhatItCannotReadAndKeepsTheRest) {
  // An empty text gives no record at all, whereas a text without any "|" is taken whole as the
  // name of a filter without settings.
  EXPECT_EQ(parse(""), nullptr);
  const UI_MFM_registry_filter_t* bare = parse("Just a name");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->name, "Just a name");
  EXPECT_TRUE(bare->filter_settings.empty());

  std::vector<std::string> problems;
  // Setting C carries nine items parted by "$": "plain", then N, M, K, L, I, J and Q, each damaged
  // or cut short at another field, and an empty one after the last "$". The damage must stay
  // within its item, which D after it confirms.
  const UI_MFM_registry_filter_t* f = parse(
      "F|no dollar|A$Yes|B$yes|C$Yes$plain$N*9*0*v*disp$M*$K*2$L*2*0*12$I*2*x*5*d$J*2*0*five*d$Q*7*1*v*d$|D$No",
      &problems);
  ASSERT_NE(f, nullptr);
  std::vector<std::string> names;
  // Packs name and flag into one word, so that the order, the skipping and the flags are checked
  // in a single comparison: "B$yes" becomes "B-".
  for (const auto& s : f->filter_settings) names.push_back(s.name + (s.enabled ? "+" : "-"));
  EXPECT_THAT(names, ElementsAre("A+", "B-", "C+", "D-")) << "no $: skipped; only exactly Yes is on";
  const auto& c = f->filter_settings[2].criteria;
  ASSERT_EQ(c.size(), 7u) << "\"plain\" (no *) and the empty item are skipped";
  // The value column is compared with integer_value, so it is 0 wherever no integer was read. The
  // rows follow the order of the items in the text.
  struct Want {
    const char* name;
    int kind, op, value;
    const char* display;
  } want[] = {
      {"N", UI_MFM_VALUE_DIRECTION, 0, 0, "disp"},  // code 9: the direction kind, value passed over
      {"M", UI_MFM_VALUE_TEXT, -1, 0, ""},          // only a name
      {"K", UI_MFM_VALUE_TEXT, -1, 0, ""},          // the code is not ended by "*"
      {"L", UI_MFM_VALUE_INTEGER, 0, 0, "12"},      // no "*" ends the value: it is the display text
      {"I", UI_MFM_VALUE_INTEGER, -1, 5, "d"},      // an operator that is no number
      {"J", UI_MFM_VALUE_INTEGER, 0, 0, "d"},       // a value that is no number
      {"Q", UI_MFM_VALUE_DIRECTION, 1, 0, "d"},
  };
  for (std::size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(c[i].name, want[i].name);
    EXPECT_EQ(c[i].value_kind, want[i].kind) << want[i].name;
    EXPECT_EQ(c[i].operator_index, want[i].op) << want[i].name;
    EXPECT_EQ(c[i].display_text, want[i].display) << want[i].name;
    EXPECT_EQ(c[i].integer_value, want[i].value) << want[i].name;
  }
  // Problems come in the order of the text. Several oddities pass without a line: the lower-case
  // "yes" of B, the short items M, K and L, and the empty item at the end of C.
  EXPECT_THAT(problems, ElementsAre("a setting without \"$\" (\"no dollar\") was skipped",
                                    "a criterion of \"C\" without \"*\" was skipped",
                                    "criterion \"N\": a value of an unknown kind was passed over",
                                    "criterion \"I\": the operator \"x\" is no number",
                                    "criterion \"J\": the value \"five\" is no number",
                                    "criterion \"Q\": a value of an unknown kind was passed over"));
}

TEST_F(StorageTest, TypeCodesMapToValueKindsAndDirectionsMakeNewObjects) {
  // Codes 1 to 4 have kinds of their own; 0 and everything else tried here, even a negative code
  // or one that is no number, falls to the direction kind.
  struct Case {
    const char* code;
    int kind;
  } cases[] = {{"0", UI_MFM_VALUE_DIRECTION}, {"1", UI_MFM_VALUE_LOGICAL}, {"2", UI_MFM_VALUE_INTEGER},
               {"3", UI_MFM_VALUE_REAL},      {"4", UI_MFM_VALUE_TEXT},    {"5", UI_MFM_VALUE_DIRECTION},
               {"-1", UI_MFM_VALUE_DIRECTION}, {"x", UI_MFM_VALUE_DIRECTION}};
  for (const Case& c : cases) {
    // For code 2 the text is "F|S$Yes$A*2*0*1*d". Only the kind is compared, since the one value
    // "1" would not do for a direction, which takes three components.
    const UI_MFM_registry_filter_t* f = parse(std::string("F|S$Yes$A*") + c.code + "*0*1*d");
    ASSERT_EQ(f->filter_settings[0].criteria.size(), 1u);
    EXPECT_EQ(f->filter_settings[0].criteria[0].value_kind, c.kind) << c.code;
  }
  // After the name come code 0 for a direction, operator -1, the components 0, 0 and 1, and the
  // display text "up".
  const UI_MFM_registry_filter_t* first = parse("F|Direction$Yes$Direction*0*-1*0*0*1*up");
  const UI_MFM_registry_filter_t* second = parse("F|Direction$Yes$Direction*0*-1*0*0*1*up");
  const auto& a = first->filter_settings[0].criteria[0];
  const auto& b = second->filter_settings[0].criteria[0];
  EXPECT_NE(a.object_tag, 0u);
  EXPECT_NE(a.object_tag, b.object_tag) << "each reading makes its own direction object";
  EXPECT_EQ(a.direction[2], 1.0);
  EXPECT_EQ(a.display_text, "up");
  // After the operator only "0*0" is left, too little for three components. No object is made, and
  // the whole remainder, not just its last piece, ends up as the display text.
  const UI_MFM_registry_filter_t* cut = parse("F|Direction$Yes$Direction*0*-1*0*0");
  const auto& k = cut->filter_settings[0].criteria[0];
  EXPECT_EQ(k.object_tag, 0u) << "a component missing: no direction";
  EXPECT_EQ(k.display_text, "0*0");
}

TEST_F(StorageTest, AStoreThatFailsIsLoggedOncePerFilterAndTheWritingGoesOn) {
  host::testing::ScratchDir scratch;
  // The path that should be the registry's directory is taken by a plain file, so storing fails on
  // every platform without any need to change permissions.
  const std::filesystem::path dir = scratch.path() / "registry";
  host::env_set_overlay(host::kRegistryDirVariable, dir.string());
  host::testing::write_text_file(dir, "in the way");  // no registry file can be written there
  UI_MFM_registry_filter_t second = example();
  second.name = "G";
  UI_MFM_write_registry_filters({example(), second}, 1);
  // One line for each of the two filters: the failure of the first does not stop the second, and
  // the count and the current index add no line with this text.
  EXPECT_EQ(log_lines_with(UI_MFM_kWriteFailed).size(), 2u);
  // Undone by hand, because the destructor of StorageTest only deletes the pool.
  host::env_unset_overlay(host::kRegistryDirVariable);
}

TEST_F(StorageTest, LoadingReadsOnlyTheValuesTheKeyHoldsWhateverTheCount) {
  Start();
  // The stored count is an upper bound on the index, not a promise. With 2, filter_0 and filter_1
  // are read; with two billion, filter_7 is found as well despite the gap before it, and the
  // loader must not step through every index up to the count.
  struct Case {
    int count;
    std::vector<std::string> loaded;
  } cases[] = {{-5, {}}, {0, {}}, {2, {"A", "C"}}, {2000000000, {"A", "C", "D"}}};
  for (const Case& c : cases) {
    REG_store_int(UI_MFM_kFiltersKey, "num_filters", c.count);
    REG_store_binary_string(UI_MFM_kFiltersKey, "filter_0", "A|X$No");
    // Neither the empty text under this name nor the Z under "filter_01", which is not how index 1
    // is written, may add a filter. Index 1 gives C, stored last, whose unreadable setting is
    // skipped without losing the filter.
    REG_store_binary_string(UI_MFM_kFiltersKey, "FILTER_1", "");
    REG_store_binary_string(UI_MFM_kFiltersKey, "filter_01", "Z|X$No");
    REG_store_binary_string(UI_MFM_kFiltersKey, "filter_1", "C|X$No|broken");
    REG_store_int(UI_MFM_kFiltersKey, "filter_2", 4);  // not a text: skipped
    REG_store_binary_string(UI_MFM_kFiltersKey, "filter_7", "D|X$No");
    // Start() may already have put filters in the navigator, so the loaded ones are recognised by
    // their place after this count.
    const int before = app->GetNumberOfFilters();
    UI_MFM_load_registry_filters(app);
    std::vector<std::string> added;
    for (int i = before; i < app->GetNumberOfFilters(); ++i) added.emplace_back(app->GetFilter(i)->GetName());
    EXPECT_EQ(added, c.loaded) << c.count;
    // Takes the loaded filters out again so that the next count starts from the same list. The
    // names were copied into strings above, so they stay valid while their filters are deleted.
    for (const std::string& name : added) {
      auto* filter = app->FindFilter(name.c_str());
      app->RemoveFilter(filter);
      OM_delete_object(filter);
    }
  }
  EXPECT_FALSE(log_lines_with("filter_1 in the registry: a setting without \"$\" (\"broken\") was skipped").empty());
}

TEST_F(StorageTest, UpdatingGivesTheNavigatorsFiltersOfStoredNamesTheStoredRecords) {
  Start();
  // Starts with the six settings of the example, so the single POCKET setting checked below can
  // only have come from the registry.
  MfNavRegistryFilter* mine = app->AddRegistryFilter("Mine", example().filter_settings);
  REG_store_int(UI_MFM_kFiltersKey, "num_filters", 2);
  REG_store_binary_string(UI_MFM_kFiltersKey, "filter_0", "Mine|POCKET$No");
  REG_store_binary_string(UI_MFM_kFiltersKey, "filter_1", "Unknown|POCKET$No");
  const int before = app->GetNumberOfFilters();
  app->UpdateRuntimeFilters();
  EXPECT_EQ(app->GetNumberOfFilters(), before) << "no filter is made";
  // The pointer taken before the update is still used: the filter object stays and its record is
  // exchanged. The record is therefore asked for anew instead of being kept across the update.
  ASSERT_EQ(mine->GetRegistryFilter()->filter_settings.size(), 1u);
  EXPECT_EQ(mine->GetRegistryFilter()->filter_settings[0].name, "POCKET");
  // The stored record switches POCKET off, so the new record also governs the filtering and is not
  // merely displayed.
  EXPECT_FALSE(mine->DoFilterObject(features.pocket));
}

TEST_F(StorageTest, TheUncheckedTypesOfFindFeaturesLeaveTheBuilder) {
  struct Case {
    const char* unchecked;  // null: no value
    std::vector<std::string> kept;
  } cases[] = {
      {nullptr, {"HOLE", "POCKET", "SLOT", ""}},
      {"", {"HOLE", "POCKET", "SLOT", ""}},
      {"POCKET;", {"HOLE", "SLOT"}},  // the trailing ";" adds an empty name
      {"slot;HOLE", {"POCKET", "SLOT", ""}},
  };
  // The case without a value has to come first, since a value stored by one case stays in the
  // registry for the next.
  for (const Case& c : cases) {
    if (c.unchecked) REG_store_string(UI_MFM_kFindFeaturesKey, "UncheckedParametricTypes", c.unchecked);
    ZQS::FeatureRecognitionBuilder builder({"HOLE", "POCKET", "SLOT", ""});
    // The journal is measured after the builder is made, so that only the update counts. It adds
    // one entry even when no type is removed.
    const std::size_t lines = host::journal().size();
    UI_MFM_update_builder_from_registry(&builder);
    // Names are compared with their case: "slot;HOLE" removes HOLE but leaves SLOT. It has no
    // trailing ";", so the empty type stays too.
    EXPECT_EQ(builder.ParametricTypes(), c.kept) << (c.unchecked ? c.unchecked : "none");
    EXPECT_EQ(host::journal().size(), lines + 1) << "the list is set through the journal";
  }
  UI_MFM_update_builder_from_registry(nullptr);
  EXPECT_FALSE(log_lines_with("no feature-recognition builder was given").empty()) << "reported, not raised";
}

// ---------------------------------------------------------------------------
// The part.

class PartStorageTest : public StorageTest {
 protected:
  ZQS::MFM_config* config() { return MFM_ask_mfn_configuration(); }
  // Example filter under another name, with its Geometry setting switched on and holding one
  // picked face. Only the criterion's tag says which face it is; the display text is the same for
  // every face.
  UI_MFM_registry_filter_t with_face(const char* name, tag_t face) {
    UI_MFM_registry_filter_t f = example();
    f.name = name;
    UI_MFM_filter_criterion_t c = criterion("Geometry", UI_MFM_VALUE_TEXT, -1);
    c.object_tag = face;
    c.display_text = "face";
    f.filter_settings[3] = {"Geometry", true, {c}};
    return f;
  }
  // Lists the holders in order by the filter each belongs to. That name is kept as the string
  // value of the first criterion in the holder's first type setting; a holder without type
  // settings is shown as "(reserved)", and the tests expect it in first place throughout.
  std::vector<std::string> holder_names() {
    std::vector<std::string> names;
    for (const ZQS::MFM_filter_setting* h : config()->AskGeometryHolders()) {
      const auto& types = h->AskTypeSettings();
      names.push_back(types.empty() ? "(reserved)" : types[0]->AskCriteria()[0]->AskStringValue());
    }
    return names;
  }
};

TEST_F(PartStorageTest, SavingTwiceKeepsOneCopyAndAFaceSurvivesSavingAndLoadingThePart) {
  Start();
  const tag_t face = sample.part().pocket_floor;
  UI_MFM_data_t* data = app->GetDialogData();
  data->part_filters = {with_face("Floor", face)};
  ASSERT_EQ(UI_MFM_save_part_filters(data), 0);
  // The second save must replace the filter of the same name instead of adding another.
  ASSERT_EQ(UI_MFM_save_part_filters(data), 0);
  ASSERT_EQ(config()->AskPartFilters().size(), 1u);
  host::testing::ScratchDir scratch;
  const std::string file = (scratch.path() / "block.prt").string();
  ASSERT_EQ(MFM_save_configuration_with_part(file.c_str()), 0);
  // Empties the configuration in memory, so that whatever is found afterwards was read from the
  // file.
  config()->SetPartFilters(0, nullptr);
  ASSERT_EQ(MFM_load_configuration_of_part(file.c_str()), 0);
  // Loading takes two steps: the file fills the configuration, and this call makes navigator
  // filters from it. Done the other way round, there would be nothing to make them from.
  ASSERT_EQ(UI_MFM_load_part_filters(data, app), 0);
  auto* loaded = dynamic_cast<ZQS::CamUI::MfNavPartFilter*>(app->FindFilter("Floor"));
  ASSERT_NE(loaded, nullptr);
  const UI_MFM_registry_filter_t* record = loaded->GetRegistryFilter();
  ASSERT_EQ(record->filter_settings[3].criteria.size(), 1u);
  EXPECT_EQ(record->filter_settings[3].criteria[0].object_tag, face);
  EXPECT_EQ(record->filter_settings[0].criteria[0].display_text, "Operation Status == Generated");
  // The example is marked as saved in the registry, so this mark was set on the way through the
  // part.
  EXPECT_EQ(record->saved_type, UI_MFM_FILTER_SAVED_PART);
  // The dialog's list still held "Floor" from before the save; loading replaces the list and does
  // not append to it.
  ASSERT_EQ(data->part_filters.size(), 1u);
  EXPECT_EQ(data->part_filters[0].name, "Floor");
}

TEST_F(PartStorageTest, GeometryCriteriaGoToHoldersAndComeBackToTheRegistryFilters) {
  const tag_t floor = sample.part().pocket_floor, top = sample.part().top;
  UI_MFM_save_geometry_criteria(nullptr, {with_face("Mine", floor), example()});
  EXPECT_THAT(holder_names(), ElementsAre("(reserved)", "Mine")) << "a filter without geometry criteria adds none";
  // Same name, other face: the holder must now carry the top face in place of the pocket floor, as
  // the tag check below confirms.
  UI_MFM_save_geometry_criteria(nullptr, {with_face("Mine", top)});
  EXPECT_THAT(holder_names(), ElementsAre("(reserved)", "Mine")) << "the holder of the name is reused";
  const auto& held = config()->AskGeometryHolders()[1]->AskTypeSettings()[0];
  EXPECT_EQ(held->AskName(), "Geometry");
  EXPECT_TRUE(held->AskYes());
  EXPECT_EQ(held->AskCriteria()[0]->AskObjectTag(), top);
  // The criterion was made with operator -1, but a holder keeps it with 0.
  EXPECT_EQ(held->AskCriteria()[0]->AskOperator(), 0);

  // Written before Start(), which is when the registry filters are loaded. The registry text
  // leaves geometry criteria out, so the face found below can only come from the holder, saved
  // under "Mine" while this filter is "MINE".
  UI_MFM_write_registry_filters({with_face("MINE", top)}, 0);
  Start();
  auto* mine = dynamic_cast<MfNavRegistryFilter*>(app->FindFilter("MINE"));
  ASSERT_NE(mine, nullptr);
  const auto& criteria = mine->GetRegistryFilter()->filter_settings[3].criteria;
  ASSERT_EQ(criteria.size(), 1u) << "taken from the holder, the name compared ignoring case";
  EXPECT_EQ(criteria[0].object_tag, top);
  EXPECT_EQ(criteria[0].display_text, "face");
  // The dialog keeps its own list of records, and that one has to receive the criterion as well as
  // the filter object.
  EXPECT_EQ(app->GetDialogData()->registry_filters[0].filter_settings[3].criteria.size(), 1u);
}

TEST_F(PartStorageTest, HoldersOfRenamedOrEmptiedFiltersGoSoThatNoLaterFilterInheritsThem) {
  const tag_t floor = sample.part().pocket_floor;
  UI_MFM_save_geometry_criteria(nullptr, {with_face("New Filter 1", floor), with_face("Keep", floor)});
  EXPECT_THAT(holder_names(), ElementsAre("(reserved)", "New Filter 1", "Keep"));
  // Each save describes the whole set: "New Filter 1" and "Keep" are missing from this list and
  // lose their holders, and the example gets none because it has no geometry criteria.
  UI_MFM_save_geometry_criteria(nullptr, {with_face("Renamed", floor), example()});
  EXPECT_THAT(holder_names(), ElementsAre("(reserved)", "Renamed"));
  UI_MFM_save_geometry_criteria(nullptr, {});
  EXPECT_THAT(holder_names(), ElementsAre("(reserved)"));

  // A later filter of the old name gets no geometry criteria on loading.
  UI_MFM_registry_filter_t later = example();
  later.name = "New Filter 1";
  UI_MFM_write_registry_filters({later}, 0);
  Start();
  auto* filter = dynamic_cast<MfNavRegistryFilter*>(app->FindFilter("New Filter 1"));
  ASSERT_NE(filter, nullptr);
  EXPECT_TRUE(filter->GetRegistryFilter()->filter_settings[3].criteria.empty());
}

TEST_F(PartStorageTest, ADamagedPartFileIsRefusedWithItsLineAndChangesNothing) {
  // A holder that exists beforehand serves as the witness that a refused file leaves the
  // configuration as it was.
  UI_MFM_save_geometry_criteria(nullptr, {with_face("Mine", sample.part().top)});
  host::testing::ScratchDir scratch;
  // Lines count from 1, with 0 for a file that has none, and fields are parted by tabs. Each text
  // is valid up to the line named in its reason: a Yes flag of 2 in the fourth line, for instance,
  // follows a proper header, list and filter.
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"", "line 0: the file is empty"},
      {"something else\n", "line 1: the file does not start with \"mfn_configuration 1\""},
      {"mfn_configuration 1\nfilter\tX\n", "line 2: a filter before any list"},
      {"mfn_configuration 1\nlist\tpart\ntype\tX\t1\n", "line 3: a setting outside a filter"},
      {"mfn_configuration 1\nlist\tpart\nfilter\tX\ntype\tX\t2\n", "line 4: the Yes flag is 0 or 1"},
      {"mfn_configuration 1\nlist\tpart\nfilter\tX\ntype\tX\t1\ncriterion\tA\t2\n",
       "line 5: a criterion has 12 fields, numbers where numbers belong"},
      {"mfn_configuration 1\nlist\tpart\nfilter\tA\\q\n", "line 3: a backslash escapes nothing known"},
      {"mfn_configuration 1\nwhat\n", "line 2: unknown line \"what\""},
  };
  for (const Case& c : cases) {
    const std::string file = (scratch.path() / "bad.prt").string();
    host::testing::write_text_file(file, c.text);
    EXPECT_EQ(MFM_load_configuration_of_part(file.c_str()), MFM_kBadConfigurationFile);
    // The message carries the path as well as the reason, and it is asked for by the code alone,
    // after the failing call.
    EXPECT_EQ(ERROR_ask_fail_message(MFM_kBadConfigurationFile),
              "The part's filters in " + file + " cannot be read: " + c.reason);
    // Some of these files hold a good list and filter before the bad line, and even those must not
    // reach the configuration.
    EXPECT_THAT(holder_names(), ElementsAre("(reserved)", "Mine")) << c.text;
  }
}

}  // namespace mfnav_filter_storage_test
