// The navigator's filters at run time: the hidden-features and MCS filters,
// the registry and part filters with their records in the data record, each
// filter's toggle command, and loading and updating the saved filters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "feature_navigator/ui_mfnav_filter.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "host/cam/feature_filter_config.hpp"
#include "host/cam/undo.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/registry.hpp"
#include "host/strings.hpp"
#include "host/uicomp.hpp"
#include "mfnav_fixture.hpp"

namespace mfnav_saved_filters_test {

using mfnav_testing::MfNavTest;
using ZQS::CamUI::MfNavRegistryFilter;
using ::testing::ElementsAre;

// Six settings of name, enabled flag and an empty third member, all switched off. The order
// matters to the tests: the pocket setting is the last, index 5, and one test switches it on by
// that index while another checks the count of six. A registry filter built from them drops the
// pocket and keeps a hole, since no setting names HOLE.
std::vector<UI_MFM_filter_setting_t> pocket_hidden() {
  return {{"Operation Status", false, {}}, {"Overridden", false, {}}, {"Direction", false, {}},
          {"Geometry", false, {}},         {"Number of Axes", false, {}}, {"pocket", false, {}}};
}

// Keeps the order and any duplicates of the records, so comparing the result with ElementsAre also
// checks the order of the filters and that none is listed twice.
std::vector<std::string> names_of(const std::vector<UI_MFM_registry_filter_t>& records) {
  std::vector<std::string> names;
  for (const auto& r : records) names.push_back(r.name);
  return names;
}

class SavedFiltersTest : public MfNavTest {
 protected:
  // Runs after the base fixture's constructor and before the test body, so the overlay of the
  // registry directory variable is already gone when a test stores registry values or calls
  // Start().
  SavedFiltersTest() { host::env_unset_overlay(host::kRegistryDirVariable); }
  UI_MFM_data_t* data() { return app->GetDialogData(); }
  // Compares by text and adds 1 for each match, so two filters of the same name count as 2. The
  // list is asked for on each call, which lets a test count again after RemoveFilter.
  int commands_named(const std::string& name) {
    int n = 0;
    for (auto* command : app->GetCommands()) n += name == command->GetCommandName();
    return n;
  }
};

TEST_F(SavedFiltersTest, HiddenFeaturesDropsBlankedFeaturesOnly) {
  Start();
  auto* hidden = app->FindFilter("Hidden Features");
  ASSERT_NE(hidden, nullptr);
  // The hole is blanked after the filter was fetched, so the filter has to read the blanked state
  // when it is asked, not when it was made.
  const tag_t blanked = features.holes[1]->GetTag();
  DSS_ATTR_blank_objects(1, &blanked);
  EXPECT_FALSE(hidden->DoFilterObject(features.holes[1]));
  EXPECT_TRUE(hidden->DoFilterObject(features.holes[0]));
  EXPECT_TRUE(hidden->DoFilterObject(sample.objects().workpiece)) << "not a feature: kept";
}

TEST_F(SavedFiltersTest, AnMcsFilterKeepsTheFeaturesAlongItsDirection) {
  Start();
  auto* mill = app->FindFilter("MCS_MILL");  // tool axis +Z
  ASSERT_NE(mill, nullptr);
  // The directions are compared with the tool axis (0, 0, 1). A deviation of 1e-11 gives a squared
  // distance of 1e-22 and passes, one of 1e-9 gives 1e-18 and fails, so the tolerance lies between
  // the two. In the third case (1, 0, 0) is far off but the second direction fits: one fitting
  // direction is enough. A feature without directions is dropped.
  struct Case {
    std::vector<std::array<double, 3>> directions;
    bool kept;
  } cases[] = {
      {{{0, 0, 1 + 1e-11}}, true},   // squared distance 1e-22
      {{{0, 0, 1 + 1e-9}}, false},   // 1e-18
      {{{1, 0, 0}, {0, 1e-11, 1}}, true},
      {{}, false},
  };
  // The same pocket serves all cases; SetDirections replaces what the case before left, or the
  // last, empty case would still find a fitting direction.
  for (const Case& c : cases) {
    features.pocket->SetDirections(c.directions);
    EXPECT_EQ(mill->DoFilterObject(features.pocket), c.kept) << c.directions.size();
  }
  EXPECT_TRUE(mill->DoFilterObject(sample.objects().workpiece)) << "not a feature: kept";
  PARAM* bare = sample.setup().create_group(CAM_CLASS_MILL_ORIENT, "MCS_BARE");  // no direction given
  // Made by the factory and not added to the navigator, so the test deletes it itself. The pocket
  // still has the empty directions of the last case, which MCS_MILL rejected: an MCS without a
  // direction keeps even a feature that has none.
  auto* open = ZQS::CamUI::MfNavMCSFilterFactory::Create(bare, app);
  EXPECT_TRUE(open->DoFilterObject(features.pocket)) << "an MCS without direction keeps every feature";
  OM_delete_object(open);
}

TEST_F(SavedFiltersTest, ADisconnectedMcsFilterStopsObservingAndDeletesTheLibrarysFilter) {
  Start();
  PARAM* mcs = sample.objects().mcs_mill;
  auto* filter = dynamic_cast<ZQS::CamUI::MfNavMCSFilter*>(app->FindFilter("MCS_MILL"));
  ASSERT_NE(filter, nullptr);
  ZQS::MFM_filter_mcs* library = filter->GetMcsFilter();
  ASSERT_NE(library, nullptr);
  // The tag is noted while the library's filter still exists. After disconnect() the pointer must
  // not be used, and looking the tag up is how the test learns that the object is gone.
  const std::uint32_t library_tag = library->GetTag();
  // Asks the root for the observed tags anew on each call, so the same check serves before and
  // after disconnect().
  auto watched = [&] {
    const std::vector<std::uint32_t> tags = root->ObservedObjects(app);
    return std::find(tags.begin(), tags.end(), mcs->GetTag()) != tags.end();
  };
  ASSERT_TRUE(watched());
  // The filter leaves the navigator first and is disconnected next. Its own object outlives both
  // steps, which is why GetMcsFilter() can still be asked below and the test deletes it at the
  // end.
  app->RemoveFilter(filter);
  filter->disconnect();
  EXPECT_FALSE(watched()) << "the navigator no longer watches the MCS";
  EXPECT_EQ(OM_ask_object_of_tag(library_tag), nullptr) << "the library's filter was deleted";
  EXPECT_EQ(filter->GetMcsFilter(), nullptr);
  OM_delete_object(filter);
}

TEST_F(SavedFiltersTest, EachFilterGetsAToggleAndRemovingOneOfTwoOfANameRemovesBoth) {
  Start();
  MfNavRegistryFilter* first = app->AddRegistryFilter("Pockets", pocket_hidden());
  MfNavRegistryFilter* second = app->AddPartFilter("Pockets", pocket_hidden());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The command id is derived from the name alone: the hash of "Pockets" plus 195870. The registry
  // filter and the part filter of that name therefore get two commands with one and the same id.
  const int id = static_cast<int>(UI_MFNAV_filter_command_id("Pockets"));
  EXPECT_EQ(static_cast<std::uint32_t>(id), host::string_hash("Pockets") + 195870u);
  std::vector<int> ids;
  for (auto* command : app->GetCommands())
    if (std::string("Pockets") == command->GetCommandName()) ids.push_back(command->GetId());
  EXPECT_THAT(ids, ElementsAre(id, id));
  EXPECT_THAT(names_of(data()->registry_filters), ElementsAre("Pockets"));
  EXPECT_THAT(names_of(data()->part_filters), ElementsAre("Pockets"));

  // Commands are removed by name but records by kind: both toggles go, the registry record goes,
  // and the part filter's record of the same name stays.
  app->RemoveFilter(first);
  EXPECT_EQ(commands_named("Pockets"), 0) << "every command of the name goes";
  EXPECT_TRUE(data()->registry_filters.empty());
  EXPECT_THAT(names_of(data()->part_filters), ElementsAre("Pockets"));
  // RemoveFilter takes the filter out of the navigator without deleting it, so the test has to
  // delete the object.
  OM_delete_object(first);
}

TEST_F(SavedFiltersTest, ARegistryFilterTestsFeaturesOfItsTypesOnly) {
  Start();
  MfNavRegistryFilter* filter = app->AddRegistryFilter("No Pockets", pocket_hidden());
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->GetType(), UI_MFM_FILTER_SAVED_REGISTRY);
  // Three outcomes of one filter: a feature whose type has a disabled setting is dropped, a
  // feature whose type has no setting is kept, and an object that is no feature is kept without a
  // look at the settings' types.
  EXPECT_FALSE(filter->DoFilterObject(features.pocket)) << "\"pocket\" names the type POCKET";
  EXPECT_TRUE(filter->DoFilterObject(features.holes[0])) << "no setting for HOLE: kept";
  EXPECT_TRUE(filter->DoFilterObject(sample.objects().workpiece));
  EXPECT_EQ(filter->GetRegistryFilter()->filter_settings.size(), 6u);
  EXPECT_NE(filter->GetRegistryFilter(), data()->GetRegistryFilter(0)) << "the navigator holds its own copy";
}

// The registry data is a text of the host's string class (kind 16): the
// filter keeps it through that kind's access, logged for undo, while the
// object model refuses the plain text access to it.
TEST_F(SavedFiltersTest, TheRegistryDataIsATextOfItsOwnKindKeptAndUndone) {
  Start();
  MfNavRegistryFilter* filter = app->AddRegistryFilter("No Pockets", pocket_hidden());
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->GetRegistryData(), "");
  filter->SetRegistryData("pocket=0");
  EXPECT_EQ(filter->GetRegistryData(), "pocket=0");
  // The mark stands between the two writes, so undoing to it takes back the second text and leaves
  // "pocket=0". Set before the first write, it would undo that one too.
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_INVISIBLE, "registry data");
  // The text holds a two-byte UTF-8 character, so the round trip covers more than ASCII.
  filter->SetRegistryData("Bohrung \xc3\xa4=1");
  EXPECT_EQ(filter->GetRegistryData(), "Bohrung \xc3\xa4=1");
  UNDO_ZQ_undo_to_mark(mark, nullptr);
  EXPECT_EQ(filter->GetRegistryData(), "pocket=0") << "set after the mark: undone";
  UNDO_ZQ_delete_to_mark(mark, nullptr);
  // True for a host::Error and false when the access goes through. An exception of another type is
  // not caught here and fails the test.
  const auto refused = [](const auto& access) {
    try {
      access();
    } catch (const host::Error&) {
      return true;
    }
    return false;
  };
  EXPECT_TRUE(refused([&] { filter->GetString(MfNavRegistryFilter::m_filterRegistryAttId); }));
  EXPECT_TRUE(refused([&] { filter->SetString(MfNavRegistryFilter::m_filterRegistryAttId, "x"); }));
  EXPECT_EQ(filter->GetRegistryData(), "pocket=0") << "a refused write changes nothing";
}

TEST_F(SavedFiltersTest, AFilterMadeFromANameAloneKeepsEverythingAndIsNoSavedFilter) {
  Start();
  // The checking level is raised first because the test counts the assertion lines in the log
  // further down.
  ctx().setCheckingLevel(1);
  MfNavRegistryFilter* bare = ZQS::CamUI::MfNavRegistryFilterFactory::Create("Bare");
  EXPECT_EQ(bare->GetRegistryFilter(), nullptr);
  EXPECT_EQ(bare->GetType(), UI_MFM_FILTER_SAVED_NONE);
  EXPECT_TRUE(bare->DoFilterObject(features.pocket));
  // A filter without settings still gets its toggle command, but no record in either list of the
  // data record, as it is neither a registry nor a part filter.
  app->AddFilter(bare);
  EXPECT_TRUE(data()->registry_filters.empty());
  EXPECT_TRUE(data()->part_filters.empty());
  EXPECT_EQ(commands_named("Bare"), 1);
  int asserted = 0;
  // Adds 1 for each log line with this text. Exactly one is expected over creating, asking and
  // adding the filter.
  for (const auto& line : ctx().log()) asserted += line.find("Assertion failed: false") != std::string::npos;
  EXPECT_EQ(asserted, 1);
  app->RemoveFilter(bare);
  OM_delete_object(bare);
}

TEST(DataRecord, RemovingTheCurrentFilterMovesTheIndexOnlyAboveZero) {
  // With D current at index 3, removing D gives 2, which is then C. With A current at index 0,
  // removing A leaves 0, which is then B, so the index does not fall to -1. Removing a name that
  // is not there changes neither the list nor the index.
  struct Case {
    int current;
    const char* removed;
    int after;
    std::vector<std::string> left;
  } cases[] = {
      {0, "A", 0, {"B", "C", "D", "E"}},
      {3, "D", 2, {"A", "B", "C", "E"}},
      {3, "B", 3, {"A", "C", "D", "E"}},  // before the current one: unchanged
      {1, "Z", 1, {"A", "B", "C", "D", "E"}},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, with the same five names in both lists, so that the registry
    // and the part removal are held to the same table.
    UI_MFM_data_t record;
    for (const char* name : {"A", "B", "C", "D", "E"}) record.registry_filters.push_back({name, {}, UI_MFM_FILTER_SAVED_REGISTRY});
    record.part_filters = record.registry_filters;
    record.current_registry_filter = c.current;
    record.current_part_filter = c.current;
    record.RemoveRegistryFilter(c.removed);
    record.RemovePartFilter(c.removed);
    EXPECT_EQ(record.current_registry_filter, c.after) << c.removed;
    EXPECT_EQ(record.current_part_filter, c.after) << c.removed;
    EXPECT_EQ(names_of(record.registry_filters), c.left);
    EXPECT_EQ(names_of(record.part_filters), c.left);
  }
  // A new record starts with no filter chosen: both indexes are -1, not 0, which would mean the
  // first filter. What UI_MFM_make_data returns is handed back through UI_MFM_release_data.
  UI_MFM_data_t* made = UI_MFM_make_data();
  EXPECT_EQ(made->pool, nullptr);
  EXPECT_EQ(made->current_registry_filter, -1);
  EXPECT_EQ(made->current_part_filter, -1);
  EXPECT_EQ(made->current_saved_type, UI_MFM_FILTER_SAVED_NONE);
  EXPECT_FALSE(made->saved_filter_applied);
  UI_MFM_release_data(made);
}

TEST_F(SavedFiltersTest, IndexedLookUpsAnswerNoneOutsideAndAssertWhenChecking) {
  // Without checking, the look-ups would have no assertions to compare; the nullptr answers are
  // tested alongside them.
  ctx().setCheckingLevel(1);
  UI_MFM_data_t record;
  record.registry_filters.push_back({"A", {}, UI_MFM_FILTER_SAVED_REGISTRY});
  // The answer is the address of the record in the vector, not a copy.
  EXPECT_EQ(record.GetRegistryFilter(0), &record.registry_filters[0]);
  EXPECT_EQ(record.GetRegistryFilter(1), nullptr);
  EXPECT_EQ(record.GetRegistryFilter(-1), nullptr);
  EXPECT_EQ(record.GetPartFilter(0), nullptr);
  std::vector<std::string> asserted;
  for (const auto& line : ctx().log())
    if (line.find("Assertion failed") != std::string::npos) asserted.push_back(line.substr(0, line.find(" (")));
  // One line for each failed look-up in the order of the calls: registry index 1, registry index
  // -1, part index 0 of an empty list. The valid look-up of index 0 logs none.
  EXPECT_THAT(asserted, ElementsAre("Assertion failed: nIndex >= 0 && nIndex < this->registry_filters.size()",
                                    "Assertion failed: nIndex >= 0 && nIndex < this->registry_filters.size()",
                                    "Assertion failed: nIndex >= 0 && nIndex < this->part_filters.size()"));
}

TEST_F(SavedFiltersTest, AfterUpdatingThePartFiltersOfTheRecordAreEmptyAndTheRuntimeFiltersHoldTheStoredOnes) {
  Start();
  MfNavRegistryFilter* part = app->AddPartFilter("Part Pockets", pocket_hidden());
  ASSERT_NE(part, nullptr);
  // Saving first puts the filter into the part's configuration; without it there would be no
  // stored filter to change below.
  ASSERT_EQ(UI_MFM_save_part_filters(data()), 0);
  // The stored filter changes in the part: its pocket setting is now on.
  ZQS::MFM_config* config = MFM_ask_mfn_configuration();
  ASSERT_EQ(config->AskPartFilters().size(), 1u);
  // Index 5 is the pocket setting of pocket_hidden(). Only the stored filter changes here; the
  // runtime filter follows with UpdateRuntimeFilters().
  config->AskPartFilters()[0]->AskTypeSettings()[5]->SetYes(true);
  app->UpdateRuntimeFilters();
  EXPECT_TRUE(data()->part_filters.empty());
  ASSERT_NE(part->GetRegistryFilter(), nullptr);
  EXPECT_TRUE(part->GetRegistryFilter()->filter_settings[5].enabled);
  EXPECT_EQ(part->GetType(), UI_MFM_FILTER_SAVED_PART);
  // The same pocket was excluded by the settings the filter was made with, so keeping it shows
  // that the updated settings are in use.
  EXPECT_TRUE(part->DoFilterObject(features.pocket));
}

TEST_F(SavedFiltersTest, InitializeLoadsTheRegistryAndPartFilters) {
  ZQS::MFM_config* config = MFM_ask_mfn_configuration();
  ASSERT_NE(config, nullptr);
  // Both stores are filled before Start(), which loads the saved filters. The text before the bar
  // in the stored string becomes the filter's name, "Mine".
  REG_store_int(UI_MFM_kFiltersKey, "num_filters", 1);
  REG_store_binary_string(UI_MFM_kFiltersKey, "filter_0", "Mine|POCKET$No");
  ZQS::MFM_filter_setting* stored = ZQS::MFM_filter_settingFactory::object(&sample.setup());
  stored->SetName("In Part");
  config->AddPartFilter(stored);
  Start();
  EXPECT_NE(dynamic_cast<MfNavRegistryFilter*>(app->FindFilter("Mine")), nullptr);
  EXPECT_NE(dynamic_cast<ZQS::CamUI::MfNavPartFilter*>(app->FindFilter("In Part")), nullptr);
  EXPECT_THAT(names_of(data()->registry_filters), ElementsAre("Mine"));
  EXPECT_THAT(names_of(data()->part_filters), ElementsAre("In Part"));
  // Loading filters makes none of them the current one.
  EXPECT_EQ(data()->current_registry_filter, -1);
  EXPECT_EQ(commands_named("Mine"), 1);
}

}  // namespace mfnav_saved_filters_test
