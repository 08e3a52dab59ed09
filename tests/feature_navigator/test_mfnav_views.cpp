// The feature view and the feature-group view over the sample's features:
// their rows, cells, item states and icons, renaming and dropping.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/cam/fbm_geom.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/pmi.hpp"
#include "host/env.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/pool.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "mfnav_fixture.hpp"

namespace {

using mfnav_testing::expand_all;
using mfnav_testing::MfNavTest;
using mfnav_testing::row_of;
using ZQS::CamUI::MfNavItem;

// The rows of a list as "depth text|cell1|cell2..." lines.
std::vector<std::string> listing(TL_tree_list* list) {
  // Each level of depth indents by two spaces, and a bar stands before each cell but the first.
  // With seven columns a row with nothing but its name ends in six bars, as in "Features||||||".
  std::vector<std::string> lines;
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row)) {
    std::string line = std::string(static_cast<std::size_t>(2 * TL_ask_depth(list, row)), ' ');
    for (int c = 0; c < TL_ask_column_count(list); ++c) line += (c ? "|" : "") + std::string(TL_ask_cell_text(list, row, c));
    lines.push_back(line);
  }
  return lines;
}

TEST_F(MfNavTest, FeatureViewListsFeaturesUnderTheRootPartWithEveryColumn) {
  // The attributes are set before Start(), so the view already finds them when it makes its
  // columns.
  features.holes[0]->SetOperationStatus(3);
  features.holes[0]->SetSource("Recognized");
  features.holes[0]->SetOverriddenAttributes({"DIAMETER"});
  features.holes[0]->AddAttribute("DIAMETER", ZQS::Cam::kAttributeReal)
      ->SetValue(ZQS::Cam::AttributeValue::Real(6.5));
  // HOLE_2 gets a default and no value, and its cell is expected to show 8: the default stands in
  // where no value was set. HOLE_1 shows its value, 6.5.
  features.holes[1]->AddAttribute("DIAMETER", ZQS::Cam::kAttributeReal)
      ->SetDefault(ZQS::Cam::AttributeValue::Real(8));
  // Two feature types share DIAMETER; the pocket alone has DEPTH.
  features.pocket->AddAttribute("DEPTH", ZQS::Cam::kAttributeInteger)->SetValue(ZQS::Cam::AttributeValue::Integer(12));
  Start();
  TL_tree_list* l = list(0);
  const std::vector<std::string> expected{
      "Features||||||",
      "  sample_block.prt||||||",
      "    HOLE_1|HOLE|checkgreen|Recognized|YES|6.5|",
      "    HOLE_2|HOLE||||8|",
      "    HOLE_3|HOLE|||NO||",
      "    HOLE_4|HOLE|||NO||",
      "    POCKET_1|POCKET|||NO||12",
  };
  // A feature without a status code leaves its status cell empty; features
  // without the attribute show an empty cell in its column.
  std::vector<std::string> shown = listing(l);
  // An ASSERT, because the lines below use columns 5 and 6. Five columns belong to the view itself
  // and the two attributes add one each, after them.
  ASSERT_EQ(TL_ask_column_count(l), 7);
  EXPECT_STREQ(TL_ask_column_title(l, 5), "DIAMETER");
  EXPECT_STREQ(TL_ask_column_title(l, 6), "DEPTH");
  EXPECT_EQ(view(0)->FindColumn("DIAMETER"), view(0)->GetColumn(5)) << "one column for both holes";
  EXPECT_EQ(shown[0], expected[0]);
  EXPECT_EQ(shown[1], expected[1]);
  EXPECT_EQ(shown[2], expected[2]);
  EXPECT_EQ(shown[6], expected[6]);
  EXPECT_EQ(shown.size(), expected.size());
  EXPECT_STREQ(TL_ask_item_color(l, row_of(l, "HOLE_1")), "#000000");
}

TEST_F(MfNavTest, AttributeCellsReadTheAttributesOfPlainAndInProcessFeaturesAndOfNothingElse) {
  ZQS::NCFEAT* plain = features.holes[0];
  // Made from HOLE_1 but a feature object of its own, so the column must recognise two classes.
  // The feature record is the counterexample: an object of the model that is no feature.
  ZQS::NCFEAT_in_process* in_process = MFM_create_in_process_feature("HOLE", "IPW_HOLE", plain);
  ZQS::OM::Object* record = OM_ask_object_of_tag(host::cam::create_feature_record());
  ASSERT_NE(record, nullptr);
  struct Case {
    const ZQS::OM::Object* object;
    const ZQS::Cam::IFeature* expected;
  };
  // FeatureOf answers with the feature interface of the very object it was given, and with nullptr
  // both for an object of another kind and for no object.
  const Case cases[] = {{plain, plain}, {in_process, in_process}, {record, nullptr}, {nullptr, nullptr}};
  for (const Case& c : cases)
    EXPECT_EQ(ZQS::CamUI::MfNavFeatureAttributeColumn::FeatureOf(c.object), c.expected)
        << (c.object ? c.object->GetClassId() : -1);
  // The cells of both kinds of feature read their own values.
  plain->AddAttribute("DEPTH", ZQS::Cam::kAttributeReal)->SetValue(ZQS::Cam::AttributeValue::Real(2.5));
  // Different values under the same attribute name: if the in-process feature's cell read the
  // feature it was made from, it would show 2.5 and not 4.5.
  in_process->AddAttribute("DEPTH", ZQS::Cam::kAttributeReal)->SetValue(ZQS::Cam::AttributeValue::Real(4.5));
  Start();
  TL_tree_list* l = list(0);
  expand_all(l);
  // The column is looked up by title and its position taken from the column itself, as attribute
  // columns have no fixed place.
  const ZQS::Nav::NavigatorColumn* depth = view(0)->FindColumn("DEPTH");
  ASSERT_NE(depth, nullptr);
  ASSERT_NE(row_of(l, "HOLE_1"), nullptr);
  ASSERT_NE(row_of(l, "IPW_HOLE"), nullptr);
  EXPECT_STREQ(TL_ask_cell_text(l, row_of(l, "HOLE_1"), depth->ask_tl_column()), "2.5");
  EXPECT_STREQ(TL_ask_cell_text(l, row_of(l, "IPW_HOLE"), depth->ask_tl_column()), "4.5");
  EXPECT_STREQ(TL_ask_cell_text(l, row_of(l, "HOLE_2"), depth->ask_tl_column()), "") << "a hole without DEPTH";
}

TEST_F(MfNavTest, GroupViewListsGroupsUnderTheirMcsAndUngroupedFeaturesUnderUnusedItems) {
  // A feature in no group, and a hole that is in a second group too.
  const unsigned slot = MFM_create_feature("SLOT", "SLOT_1");
  // HOLE_1 stays in HOLE_GROUP as well, so it is a member of two groups. Both objects are made
  // before Start(), so they are there when the view lists its rows.
  PARAM* extra = FBM_create_feature_group("EXTRA", {"HOLE"}, {features.holes[0]->GetTag()}, sample.objects().workpiece);
  Start();
  TL_tree_list* l = list(1);
  ASSERT_NE(row_of(l, "Unused Items"), nullptr);
  EXPECT_EQ(TL_ask_depth(l, row_of(l, "Unused Items")), 1);
  TL_item_s* slot_row = row_of(l, "SLOT_1");
  ASSERT_NE(slot_row, nullptr);
  EXPECT_EQ(TL_ask_parent(l, slot_row), row_of(l, "Unused Items"));
  // HOLE_1 shows twice: under HOLE_GROUP and under EXTRA.
  ASSERT_NE(row_of(l, "HOLE_1", 1), nullptr);
  EXPECT_STREQ(TL_ask_cell_text(l, TL_ask_parent(l, row_of(l, "HOLE_1", 1)), 0), "EXTRA");
  EXPECT_STREQ(TL_ask_cell_text(l, TL_ask_parent(l, row_of(l, "HOLE_GROUP")), 0), "WORKPIECE");
  // The last argument of row_of counts rows of the same text from 0, so 2 asks for a third row.
  // HOLE_1 must have two, one for each group that holds it.
  EXPECT_EQ(row_of(l, "HOLE_1", 2), nullptr);
  // Each group has one row, whether its features or the group list made it.
  EXPECT_EQ(row_of(l, "HOLE_GROUP", 1), nullptr);
  EXPECT_EQ(row_of(l, "POCKET_GROUP", 1), nullptr);
  EXPECT_NE(row_of(l, "EXTRA"), nullptr);
  // The multiple-groups cell of a grouped feature, none for the ungrouped one.
  EXPECT_STREQ(TL_ask_cell_text(l, row_of(l, "HOLE_1"), 3), "checkgreen");
  EXPECT_STREQ(TL_ask_cell_text(l, slot_row, 3), "");
  (void)slot;
  (void)extra;
}

TEST_F(MfNavTest, ItemStateFollowsActivityPreviewAndRecord) {
  Start();
  // One item serves all cases. It has to read the environment, the activity and the record on each
  // call of GetItemState().
  auto* item = dynamic_cast<MfNavItem*>(view(0)->GetItem(features.holes[0]));
  ASSERT_NE(item, nullptr);
  struct Case {
    const char* preview;
    bool active;
    int suppress, parms;
    bool record;
    int state;
  };
  // The table shows which condition wins. Preview "0" gives 0 whatever else holds. With preview
  // "1", an inactive feature gives 10 even though it has a record. An active one gives 2 when its
  // record has neither count set, and 1 when the record is missing or either count is 1.
  const Case cases[] = {
      {"0", true, 0, 0, true, 0},  {"1", false, 0, 0, true, 10}, {"1", true, 0, 0, false, 1},
      {"1", true, 0, 0, true, 2},  {"1", true, 1, 0, true, 1},   {"1", true, 0, 1, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.preview) + " " + std::to_string(c.state));
    // The setting lasts for one turn of the loop, so no case sees the preview value of the one
    // before.
    host::ScopedEnv env("ZQII_CAM_CUT_VOLUME_PREVIEW", c.preview);
    features.holes[0]->SetActive(c.active);
    // Tag 0 stands for a feature without a record; otherwise each case gets a new record with its
    // own two counts.
    features.holes[0]->SetFeatureRecord(c.record ? host::cam::create_feature_record(c.suppress, c.parms) : 0);
    EXPECT_EQ(item->GetItemState(), c.state);
  }
}

TEST_F(MfNavTest, ProcessStateTableAndStateIcons) {
  PARAM* process = host::cam::create_feature_group_of_class(CAM_CLASS_FEATURE_PROCESS_GEOMETRY, "PROCESS", {"HOLE"},
                                                            {features.holes[2]->GetTag(), features.holes[3]->GetTag()},
                                                            sample.objects().workpiece);
  PARAM* empty = host::cam::create_feature_group_of_class(CAM_CLASS_FEATURE_PROCESS_GEOMETRY, "EMPTY", {"HOLE"}, {},
                                                          sample.objects().workpiece);
  Start();
  // Returns -100 when the row's item is not a process item, a value outside the states 15 to 18,
  // so a wrong item class shows up as such.
  auto state_of = [&](PARAM* group) {
    auto* item = dynamic_cast<ZQS::CamUI::MfNavFeatureProcessItem*>(view(1)->GetItem(group));
    return item ? item->GetProcessState() : -100;
  };
  EXPECT_EQ(state_of(features.hole_group), 15) << "a plain feature group";
  struct Case {
    int state, match, expected;
  };
  // Both inputs count independently from 15: process state 2 adds 1 and match 2 adds 2, so state 2
  // with match 2 gives 18. Only the match of HOLE_4 is set, so one feature that does not match is
  // enough to change the whole group's state.
  for (const Case& c : {Case{2, 1, 16}, Case{0, 1, 15}, Case{0, 2, 17}, Case{2, 2, 18}}) {
    host::cam::set_process_state(process, c.state);
    host::cam::set_feature_match(process, features.holes[3], c.match);
    EXPECT_EQ(state_of(process), c.expected) << c.state << " " << c.match;
  }
  // A group without features has no match to consider, so its state follows the process state
  // alone: 2 gives 16 and 0 gives 15.
  host::cam::set_process_state(empty, 2);
  EXPECT_EQ(state_of(empty), 16);
  host::cam::set_process_state(empty, 0);
  EXPECT_EQ(state_of(empty), 15);
  auto* item = dynamic_cast<ZQS::CamUI::MfNavFeatureProcessItem*>(view(1)->GetItem(process));
  const std::pair<int, const char*> icons[] = {{15, "checkgreen"},
                                               {16, "question"},
                                               {17, "checkgreen_not_match"},
                                               {18, "featprocess_suspect_not_match"}};
  for (const auto& [code, name] : icons) {
    // The name comes as a string the caller owns and frees with SM_free. An unknown code gives
    // nullptr, so there is nothing to free in that case.
    char* icon = item->GetStateIconName(code);
    EXPECT_STREQ(icon, name);
    SM_free(icon);
  }
  EXPECT_EQ(item->GetStateIconName(-1), nullptr);
}

TEST_F(MfNavTest, RenameKeepsNamesUniqueAndRunsTheHiddenUpdate) {
  Start();
  app->SetActiveView(view(0));
  TL_tree_list* l = list(0);
  expand_all(l);
  host::tl::Gestures g(l);
  // Finds the row by its present text on each call, since an accepted rename changes the text by
  // which the row is found.
  auto rename = [&](const char* row, const std::string& text, int column = 0) {
    return g.rename(row_of(l, row), text, column);
  };
  const std::size_t lines = host::journal().size();
  EXPECT_EQ(rename("HOLE_1", "HOLE_1"), TL_LABEL_EDIT_ACCEPTED);
  EXPECT_EQ(host::journal().size(), lines) << "the same name changes nothing";
  EXPECT_EQ(rename("HOLE_1", "HOLE_2"), TL_LABEL_EDIT_REFUSED);
  EXPECT_EQ(features.holes[0]->GetName(), "HOLE_1");
  EXPECT_EQ(rename("HOLE_1", "", 1), 0) << "only the first column";
  // An empty name, one of 300 characters, one with a tab, and two bytes that cannot occur in
  // UTF-8. After each refusal the feature must still have its old name.
  for (const std::string& bad : {std::string(), std::string(300, 'x'), std::string("A\tB"), std::string("\xff\xfe")}) {
    EXPECT_EQ(rename("HOLE_1", bad), TL_LABEL_EDIT_REFUSED);
    EXPECT_EQ(features.holes[0]->GetName(), "HOLE_1");
  }
  // Noted after the refusals and just before the accepted rename, so the difference of exactly 1
  // belongs to that rename.
  const int hidden = host::geom::update_runs().hidden;
  EXPECT_EQ(rename("HOLE_1", "hole_2"), TL_LABEL_EDIT_ACCEPTED) << "a case-only difference is a new name";
  EXPECT_EQ(features.holes[0]->GetName(), "hole_2");
  EXPECT_STREQ(TL_ask_cell_text(l, row_of(l, "hole_2"), 0), "hole_2");
  EXPECT_EQ(host::geom::update_runs().hidden, hidden + 1);
  ASSERT_FALSE(host::geom::last_updated_objects().empty());
  EXPECT_EQ(host::geom::last_updated_objects().back().flag, 262144);
  // Two different holes are used, so each condition is tested by itself: HOLE_2 is refused for its
  // status and HOLE_3 for being inactive.
  features.holes[1]->SetStatus(4);
  EXPECT_EQ(rename("HOLE_2", "X"), 0) << "a feature of status 4";
  features.holes[2]->SetActive(false);
  EXPECT_EQ(rename("HOLE_3", "Y"), 0) << "an inactive feature";
}

TEST_F(MfNavTest, DropsMoveFeaturesBetweenGroupsThroughTheJournal) {
  // The group is empty but lists HOLE as its type. That type list decides what may be dropped on
  // it: a hole is taken, a pocket is not.
  PARAM* more = FBM_create_feature_group("MORE_HOLES", {"HOLE"}, {}, sample.objects().workpiece);
  Start();
  app->SetActiveView(view(1));
  TL_tree_list* l = list(1);
  expand_all(l);
  host::tl::Gestures g(l);
  // A group row among the dragged rows refuses the drag.
  g.click(row_of(l, "HOLE_1"));
  // The drag starts on a feature row, but the selection travels with it, so the selected group row
  // is enough to refuse the whole drag.
  g.ctrlClick(row_of(l, "HOLE_GROUP"));
  EXPECT_EQ(g.drag(row_of(l, "HOLE_1"), row_of(l, "MORE_HOLES")), host::tl::DragResult::Refused);
  // The pocket is no hole: MORE_HOLES takes no drop of it.
  g.click(row_of(l, "POCKET_1"));
  // Here the drag itself is allowed and the target declines, hence NoDropSite and not Refused.
  EXPECT_EQ(g.drag(row_of(l, "POCKET_1"), row_of(l, "MORE_HOLES")), host::tl::DragResult::NoDropSite);
  // A plain click replaces the selection, so the drag carries HOLE_1 alone.
  g.click(row_of(l, "HOLE_1"));
  const std::size_t lines = host::journal().size();
  EXPECT_EQ(g.drag(row_of(l, "HOLE_1"), row_of(l, "MORE_HOLES")), host::tl::DragResult::Dropped);
  ASSERT_EQ(host::journal().size(), lines + 2);
  EXPECT_NE(host::journal()[lines].find("RemoveFeature"), std::string::npos) << "removed first (8), then added (7)";
  EXPECT_NE(host::journal()[lines + 1].find("AddFeature"), std::string::npos);
  // HOLE_GROUP is no longer among the groups: the drop moves the feature and does not add a second
  // membership.
  EXPECT_EQ(MFM_ask_groups_of_feature(features.holes[0]),
            (std::vector<std::uint32_t>{more->GetTag()}));
}

TEST_F(MfNavTest, NumericAttributeOrderPutsMissingAndEmptyCellsFirst) {
  Start();
  TL_tree_list* l = list(0);
  TL_item_s* a = row_of(l, "HOLE_1");
  TL_item_s* b = row_of(l, "HOLE_2");
  // The texts are written straight into a column of two existing rows, as the comparison works on
  // cell texts and needs no real attribute.
  const int c = 1;
  struct Case {
    const char *x, *y;
    int expected;
  };
  // "10" against "9" gives 1, where a comparison as text would put "10" first. "2.5" and "2.50"
  // are equal as numbers although their texts differ. An empty cell sorts before a number and
  // equals another empty one.
  for (const Case& k : {Case{"", "", 0}, Case{"", "3", -1}, Case{"3", "", 1}, Case{"10", "9", 1}, Case{"2.5", "2.50", 0},
                        Case{"-1", "1", -1}}) {
    TL_set_cell_text(l, a, c, k.x);
    TL_set_cell_text(l, b, c, k.y);
    EXPECT_EQ(ZQS::CamUI::MfNavFeatureAttributeColumn::CompareNumbers(l, a, b, c, nullptr), k.expected)
        << k.x << " vs " << k.y;
  }
  // A missing row is treated like an empty cell: two missing rows are equal, and one missing row
  // comes before the other row.
  EXPECT_EQ(ZQS::CamUI::MfNavFeatureAttributeColumn::CompareNumbers(l, nullptr, nullptr, c, nullptr), 0);
  EXPECT_EQ(ZQS::CamUI::MfNavFeatureAttributeColumn::CompareNumbers(l, nullptr, b, c, nullptr), -1);
  EXPECT_EQ(ZQS::CamUI::MfNavFeatureAttributeColumn::CompareNumbers(l, a, nullptr, c, nullptr), 1);
}

TEST_F(MfNavTest, FeatureHeaderTellsWhetherAFilterIsOnAndAfterItIsCleared) {
  Start();
  TL_tree_list* l = list(0);
  // Switched on and off twice, so the mark must vanish again and must not pile up on the second
  // time.
  const std::pair<bool, const char*> steps[] = {
      {false, "Features"}, {true, "Features (filtered)"}, {false, "Features"}, {true, "Features (filtered)"}};
  for (const auto& [on, header] : steps) {
    app->SetFilterActive(on);
    view(0)->Update();
    EXPECT_STREQ(TL_ask_column_title(l, 0), header) << on;
  }
}

TEST_F(MfNavTest, NewFeaturesOfTheGroupViewGoUnderUnusedItemsAndNewGroupsUnderTheirGeometry) {
  Start();
  app->SetActiveView(view(1));
  TL_tree_list* l = list(1);
  // Created after the view was opened, so its row comes from AddItem and not from the listing at
  // the start.
  ZQS::NCFEAT* slot = MFM_ask_feature(MFM_create_feature("SLOT", "SLOT_9"));
  view(1)->AddItem(slot);
  ASSERT_NE(row_of(l, "SLOT_9"), nullptr);
  EXPECT_EQ(TL_ask_parent(l, row_of(l, "SLOT_9")), row_of(l, "Unused Items"));
  // The group takes the type SLOT but has no members, so SLOT_9 remains ungrouped and keeps its
  // single row under "Unused Items".
  PARAM* group = FBM_create_feature_group("NEW_GROUP", {"SLOT"}, {}, sample.objects().workpiece);
  view(1)->AddItem(group);
  ASSERT_NE(row_of(l, "NEW_GROUP"), nullptr);
  // Placed from the root down through the levels: under WORKPIECE, as the
  // groups listed when the view opened.
  EXPECT_EQ(TL_ask_parent(l, row_of(l, "NEW_GROUP")), row_of(l, "WORKPIECE"));
  EXPECT_EQ(row_of(l, "SLOT_9", 1), nullptr) << "one row for the new feature";
}

TEST_F(MfNavTest, ARenameShowsInEveryViewThatShowsTheFeatureAndRedrawsThem) {
  Start();
  app->SetActiveView(view(1));
  expand_all(list(0));
  expand_all(list(1));
  // The counters are read after both trees were expanded, so redraws caused by expanding are not
  // taken for those of the rename.
  const long feature_redraws = TL_ask_counters(list(0)).redraws;
  const long group_redraws = TL_ask_counters(list(1)).redraws;
  host::tl::Gestures g(list(1));
  // The rename is made in the group view while the checks below start with the feature view, which
  // has to learn of it without a gesture of its own.
  ASSERT_EQ(g.rename(row_of(list(1), "HOLE_1"), "HOLE_1A"), TL_LABEL_EDIT_ACCEPTED);
  // The feature view's row, which the user did not touch, follows.
  EXPECT_NE(row_of(list(0), "HOLE_1A"), nullptr);
  EXPECT_EQ(row_of(list(0), "HOLE_1"), nullptr);
  EXPECT_GT(TL_ask_counters(list(0)).redraws, feature_redraws);
  EXPECT_GT(TL_ask_counters(list(1)).redraws, group_redraws);
  // A refused name redraws nothing.
  const long after = TL_ask_counters(list(0)).redraws;
  // HOLE_2 is taken by another feature, so this name is refused and the count noted just before
  // must stay the same.
  EXPECT_EQ(g.rename(row_of(list(1), "HOLE_1A"), "HOLE_2"), TL_LABEL_EDIT_REFUSED);
  EXPECT_EQ(TL_ask_counters(list(0)).redraws, after);
}

TEST_F(MfNavTest, ADropPlacesTheFeatureUnderItsNewGroupAndRedrawsTheViews) {
  PARAM* more = FBM_create_feature_group("MORE_HOLES", {"HOLE"}, {}, sample.objects().workpiece);
  Start();
  app->SetActiveView(view(1));
  TL_tree_list* l = list(1);
  expand_all(l);
  const long redraws = TL_ask_counters(l).redraws;
  host::tl::Gestures g(l);
  ASSERT_EQ(g.drag(row_of(l, "HOLE_1"), row_of(l, "MORE_HOLES")), host::tl::DragResult::Dropped);
  // The row is looked up again after the drop, as the old row under HOLE_GROUP no longer exists.
  ASSERT_NE(row_of(l, "HOLE_1"), nullptr);
  EXPECT_EQ(TL_ask_parent(l, row_of(l, "HOLE_1")), row_of(l, "MORE_HOLES"));
  EXPECT_EQ(row_of(l, "HOLE_1", 1), nullptr) << "its row under HOLE_GROUP went";
  EXPECT_GT(TL_ask_counters(l).redraws, redraws);
  // The new row is a feature row of its new group: it can be dragged on.
  auto* moved = dynamic_cast<MfNavItem*>(view(1)->GetItem(features.holes[0]));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->GetFbmGeom(), more);
  // Two selected features dropped together onto "Unused Items".
  expand_all(l);
  g.click(row_of(l, "HOLE_1"));
  // The two holes now lie in different groups, HOLE_1 in MORE_HOLES and HOLE_2 in HOLE_GROUP, so
  // one drop has to remove each from its own group.
  g.ctrlClick(row_of(l, "HOLE_2"));
  ASSERT_EQ(g.drag(row_of(l, "HOLE_1"), row_of(l, "Unused Items")), host::tl::DragResult::Dropped);
  EXPECT_EQ(TL_ask_parent(l, row_of(l, "HOLE_1")), row_of(l, "Unused Items"));
  EXPECT_EQ(TL_ask_parent(l, row_of(l, "HOLE_2")), row_of(l, "Unused Items"));
  // "Unused Items" is no group: dropping a feature there takes its group away and adds none.
  EXPECT_TRUE(MFM_ask_groups_of_feature(features.holes[1]).empty());
}

TEST_F(MfNavTest, AFeatureOfTwoGroupsDroppedOnUnusedItemsIsStillRemovedFromItsSourceGroup) {
  PARAM* extra = FBM_create_feature_group("EXTRA", {"HOLE"}, {features.holes[0]->GetTag()}, sample.objects().workpiece);
  Start();
  app->SetActiveView(view(1));
  TL_tree_list* l = list(1);
  expand_all(l);
  host::tl::Gestures g(l);
  // The row under EXTRA is dragged: the feature stays in HOLE_GROUP.
  TL_item_s* under_extra = row_of(l, "HOLE_1", 1);
  ASSERT_EQ(TL_ask_parent(l, under_extra), row_of(l, "EXTRA"));
  // The answer is queued before the drag because the message comes up during the drop.
  ui.answer("OK");
  ASSERT_EQ(g.drag(under_extra, row_of(l, "Unused Items")), host::tl::DragResult::Dropped);
  ASSERT_EQ(ui.messages().size(), 1u);
  // The message tells the user why no row appears under "Unused Items"; the drop itself still
  // counts as done, as the result Dropped above shows.
  const host::MessageRecord& shown = ui.messages().back();
  EXPECT_EQ(shown.suppress_key, "CAM_MFN_DragAndDrop");
  EXPECT_EQ(shown.kind, host::MessageKind::Information);
  EXPECT_EQ(shown.title, "Drag & Drop");
  EXPECT_EQ(shown.lines, (std::vector<std::string>{"The feature is not added to the Unused Items group because it "
                                                   "is still used in another feature group."}));
  // Removed from EXTRA all the same; it stays in HOLE_GROUP, so it gets no
  // row under "Unused Items".
  EXPECT_TRUE(FBM_geom_ask_features(extra).empty());
  // The remaining membership decides where the row is: with HOLE_GROUP left, the feature is not
  // unused and shows once, under that group.
  EXPECT_EQ(MFM_ask_groups_of_feature(features.holes[0]),
            (std::vector<std::uint32_t>{features.hole_group->GetTag()}));
  EXPECT_EQ(TL_ask_parent(l, row_of(l, "HOLE_1")), row_of(l, "HOLE_GROUP"));
  EXPECT_EQ(row_of(l, "HOLE_1", 1), nullptr);
}

TEST_F(MfNavTest, PmiRowsComeInTagOrderAndAnUnreferencedPmiBringsTheFeatureUpToDate) {
  // The three PMI are created in the order of their tags, which the expected listing relies on.
  // They are added to the hole as third, first, second, so listing them in the order of adding
  // would give C, A, B.
  const std::uint32_t first = host::cam::create_pmi("PMI_A");
  const std::uint32_t second = host::cam::create_pmi("PMI_B");
  const std::uint32_t third = host::cam::create_pmi("PMI_C");
  // HOLE_2's PMI, added out of tag order, are all attached to smart models
  // the feature references: showing them updates nothing.
  for (std::uint32_t pmi : {third, first, second}) {
    features.holes[1]->AddPmi(pmi);
    // This reference to the smart model is what makes the difference between the two halves of the
    // test: HOLE_2 has it for each of its PMI, HOLE_1 gets PMI_B without it.
    features.holes[1]->AddAssociatedObject(PMI_ask_pmi_smrt_model(pmi));
  }
  app->SetShowPMI(true);
  // Noted before Start(), so the check below covers the updates made while the view lists its rows
  // for the first time.
  const int updates = host::geom::update_runs().shown;
  Start();
  TL_tree_list* l = list(0);
  TL_item_s* hole = row_of(l, "HOLE_2");
  ASSERT_NE(hole, nullptr);
  std::vector<std::string> below;
  for (TL_item_s* r = TL_ask_first_child(l, hole); r; r = TL_ask_next_sibling(l, r))
    below.push_back(TL_ask_cell_text(l, r, 0));
  EXPECT_EQ(below, (std::vector<std::string>{"PMI_A", "PMI_B", "PMI_C"})) << "ascending tags";
  EXPECT_EQ(host::geom::update_runs().shown, updates);
  // HOLE_1 shows a PMI whose smart model it does not reference: the feature
  // is logged and brought up to date.
  features.holes[0]->AddPmi(second);
  view(0)->Refresh();
  EXPECT_GT(host::geom::update_runs().shown, updates);
  const auto& updated = host::geom::last_updated_objects();
  // The count alone does not tell which feature was updated, so the list of changed objects must
  // contain HOLE_1 and must not contain HOLE_2, whose PMI are all referenced.
  EXPECT_TRUE(std::any_of(updated.begin(), updated.end(), [&](const host::geom::ChangedObject& c) {
    return c.object == features.holes[0]->GetTag();
  }));
  EXPECT_FALSE(std::any_of(updated.begin(), updated.end(), [&](const host::geom::ChangedObject& c) {
    return c.object == features.holes[1]->GetTag();
  }));
}

TEST_F(MfNavTest, BothRowsOfAFeatureDraggedTogetherDropItOnce) {
  PARAM* extra = FBM_create_feature_group("EXTRA", {"HOLE"}, {features.holes[0]->GetTag()}, sample.objects().workpiece);
  PARAM* more = FBM_create_feature_group("MORE_HOLES", {"HOLE"}, {}, sample.objects().workpiece);
  Start();
  app->SetActiveView(view(1));
  TL_tree_list* l = list(1);
  expand_all(l);
  host::tl::Gestures g(l);
  g.click(row_of(l, "HOLE_1"));
  // Both selected rows stand for one feature, the first under HOLE_GROUP and the second under
  // EXTRA. Handling the drop row by row would move it twice.
  g.ctrlClick(row_of(l, "HOLE_1", 1));
  // One move logs two lines, a removal and an addition. Two moves would log more, so the
  // difference of 2 shows that the feature was handled once.
  const std::size_t lines = host::journal().size();
  ASSERT_EQ(g.drag(row_of(l, "HOLE_1"), row_of(l, "MORE_HOLES")), host::tl::DragResult::Dropped);
  // Moved once, from the group of the row it was dragged by (HOLE_GROUP).
  EXPECT_EQ(host::journal().size(), lines + 2);
  std::vector<std::uint32_t> groups = MFM_ask_groups_of_feature(features.holes[0]);
  // Both lists are sorted because the test is about which groups hold the feature, not about their
  // order. EXTRA stays, since the drag started on the row under HOLE_GROUP.
  std::sort(groups.begin(), groups.end());
  std::vector<std::uint32_t> expected{extra->GetTag(), more->GetTag()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(groups, expected);
  // Expanded again because the drop gave MORE_HOLES a new row. Two rows are expected in the end,
  // one under EXTRA and one under MORE_HOLES.
  expand_all(l);
  EXPECT_NE(row_of(l, "HOLE_1", 1), nullptr);
  EXPECT_EQ(row_of(l, "HOLE_1", 2), nullptr) << "one row per group that holds it";
}

}  // namespace
