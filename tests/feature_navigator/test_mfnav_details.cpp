// The details panel of the feature navigator: the rows of the attributes the
// selected features share, their cells, editing them in place as overrides
// (checks by type, the undo mark, the re-framed coordinate system, one
// feature's failure), hiding undefined rows and the panel's menu.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "feature_navigator/ui_mfnav_internal.hpp"
#include "host/cam/pmi.hpp"
#include "host/cam/undo.hpp"
#include "host/custdef.hpp"
#include "host/geom/xform.hpp"
#include "host/journal.hpp"
#include "host/pool.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "mfnav_fixture.hpp"

namespace {

using mfnav_testing::MfNavTest;
using ZQS::CamUI::MfNavDetailsPanel;
using ZQS::Cam::AttributeValue;

// Selecting features in the navigator fills the panel, and the tests read its rows back as text or
// type into its cells. The fixture owns the panel, while the application is merely told of it,
// which sets the order of the teardown.
class DetailsTest : public MfNavTest {
 protected:
  DetailsTest() {
    host::testing::add_sample_feature_attributes(features);
    Start();
    panel = UI_MFNAV_make_details_panel(nullptr);
    app->SetDetailsPanel(panel);
  }
  // The application must let go of the panel before it is deleted, or it would keep a pointer to a
  // dead object. The application may already be gone, hence the check.
  ~DetailsTest() override {
    if (app) app->SetDetailsPanel(nullptr);
    OM_delete_object(panel);
  }
  // Selects the features' rows in the feature view, as a user's click does.
  void choose(std::initializer_list<ZQS::NCFEAT*> chosen) {
    app->SetActiveView(view(0));
    expand(list(0));
    // The old selection is dropped first, so the panel shows exactly the given features. Their
    // order here becomes the order in which the rows refer to them.
    app->DeselectAll();
    std::vector<std::uint32_t> tags;
    for (ZQS::NCFEAT* f : chosen) tags.push_back(f->GetTag());
    app->SelectObjects(tags);
    // Passes the new selection on to the panel; the tests read the rows right after this.
    app->OnSelectionChanged();
  }
  static void expand(TL_tree_list* l) { mfnav_testing::expand_all(l); }
  TL_tree_list* details() { return panel->FindView("Feature Details")->GetTreeList(); }
  // The rows as "name | value | overridden | original".
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    TL_tree_list* l = details();
    for (TL_item_s* row = TL_ask_first_item(l); row; row = TL_ask_next_item(l, row)) {
      // An icon cell answers its icon's name, so the third part is "check" for an overridden
      // attribute and empty otherwise, which leaves two spaces between the bars.
      std::string line = TL_ask_cell_text(l, row, 0);
      for (int c = 1; c < 4; ++c) line += std::string(" | ") + TL_ask_cell_text(l, row, c);
      out.push_back(line);
    }
    return out;
  }
  // Null when the panel has no such row, which tests use to show that an attribute is hidden or
  // not shared.
  TL_item_s* row(const std::string& name) { return mfnav_testing::row_of(details(), name); }
  // Types the text into the Value cell of the row; answers the toolkit's result.
  int edit(const std::string& name, const std::string& text) {
    // -1 means the edit never began, because the row is missing or its cell refuses editing. It is
    // kept apart from a text that was typed and then refused.
    TL_item_s* r = row(name);
    if (!r || !TL_begin_label_edit(details(), r, 1)) return -1;
    return TL_end_label_edit(details(), text.c_str());
  }
  // Null means the attribute has no override. The attribute itself must exist on the feature, as
  // the result of the search is not checked.
  static const AttributeValue* override_of(ZQS::NCFEAT* f, const char* name) {
    return f->FindAttribute(name)->GetOverride();
  }
  // Compared before and after an edit to show whether anything was written to the journal.
  static int journal_lines() { return static_cast<int>(host::journal().size()); }

  MfNavDetailsPanel* panel = nullptr;
};

TEST_F(DetailsTest, ThePanelHasItsNamesThreeViewsAndFeatureDetailsActive) {
  EXPECT_STREQ(panel->ShortName(), "MFN_DP");
  EXPECT_STREQ(panel->LongName(), "Machining Feature Navigator - Details Panel");
  EXPECT_STREQ(panel->Identifier(), "MFNDP");
  ASSERT_EQ(panel->GetNumberOfViews(), 3);
  EXPECT_STREQ(panel->GetView(0)->GetName(), "Feature Details");
  EXPECT_STREQ(panel->GetView(1)->GetName(), "PMI Details");
  EXPECT_STREQ(panel->GetView(2)->GetName(), "Param Details");
  EXPECT_EQ(panel->GetActiveView(), panel->GetView(0));
  // Hiding is on from the start, so tests that need an undefined row must switch it off first.
  EXPECT_TRUE(panel->GetHideUndefinedAttributes());
  ZQS::Nav::NavigatorView* v = panel->GetView(0);
  ASSERT_EQ(v->GetNumberOfCols(), 4);
  const char* titles[] = {"Attribute", "Value", "Overridden", "Original Value"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(v->GetColumn(i)->ask_title(), titles[i]);
  EXPECT_TRUE(v->GetColumn(2)->IsIconColumn());
  EXPECT_FALSE(v->GetColumn(1)->IsIconColumn());
}

TEST_F(DetailsTest, OneFeatureShowsItsAttributesInOrderWithoutTheUndefinedOne) {
  choose({features.holes[1]});
  // NOTE has no value and is therefore missing. Reals print with ten decimals as long as no
  // preference is set.
  EXPECT_THAT(rows(), ::testing::ElementsAre(
                          "DIAMETER | 10.0000000000 |  | 10.0000000000", "DEPTH | 20.0000000000 |  | 20.0000000000",
                          "COUNT | 1 |  | 1", "THREADED | FALSE |  | FALSE", "TOOL_NAME | drill |  | drill",
                          "X_POSITION | 10.0000000000 |  | 10.0000000000", "Y_POSITION | 0.0000000000 |  | 0.0000000000",
                          "Z_POSITION | 0.0000000000 |  | 0.0000000000",
                          "X_ORIENTATION_D | 0.0000000000 |  | 0.0000000000",
                          "Y_ORIENTATION_D | 0.0000000000 |  | 0.0000000000",
                          "Z_ORIENTATION_D | -1.0000000000 |  | -1.0000000000"));
  EXPECT_EQ(panel->GetFeatureType(), "HOLE");
}

TEST_F(DetailsTest, SeveralFeaturesShareOnlyEqualValuesAndOtherTypesShareNothing) {
  choose({features.holes[0], features.holes[1]});
  EXPECT_EQ(row("X_POSITION"), nullptr) << "the holes lie apart";
  EXPECT_NE(row("DIAMETER"), nullptr);
  struct Case {
    double delta;
    bool row;
  };
  // The limit lies at 1e-10: diameters 10 and 10 + 2e-10 count as different and lose the row,
  // while 10 + 5e-11 counts as equal and keeps it.
  for (const Case c : {Case{2e-10, false}, Case{5e-11, true}}) {
    features.holes[1]->FindAttribute("DIAMETER")->SetValue(AttributeValue::Real(10.0 + c.delta));
    choose({features.holes[0], features.holes[1]});
    EXPECT_EQ(row("DIAMETER") != nullptr, c.row) << c.delta;
  }
  // Points within 1e-10 match; undefined matches undefined (hiding off).
  features.holes[0]->AddAttribute("CENTER", ZQS::Cam::kAttributePoint)->SetValue(AttributeValue::Point({1, 2, 3}));
  features.holes[1]->AddAttribute("CENTER", ZQS::Cam::kAttributePoint)->SetValue(AttributeValue::Point({1, 2, 3 + 5e-11}));
  // NOTE is undefined in both holes and would be hidden even though it is shared, so hiding has to
  // be off to see the match.
  panel->SetHideUndefinedAttributes(false);
  choose({features.holes[0], features.holes[1]});
  EXPECT_NE(row("CENTER"), nullptr);
  EXPECT_NE(row("NOTE"), nullptr) << "neither hole has a note";
  EXPECT_STREQ(TL_ask_cell_text(details(), row("CENTER"), 1), "") << "points print as nothing";
  // A hole and the pocket: no rows, the list emptied.
  choose({features.holes[0], features.pocket});
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(panel->GetAttrData(nullptr), 0);
}

TEST_F(DetailsTest, SharedAttributesAreFoundByNameWhereFeaturesHoldThemInOtherPlaces) {
  // Builds a hole with real attributes in exactly the given order, since their places are what
  // this test varies.
  const auto hole = [](const char* name, std::vector<std::pair<std::string, double>> attributes) {
    ZQS::NCFEAT* f = MFM_ask_feature(MFM_create_feature("HOLE", name));
    for (const auto& [attribute, value] : attributes)
      f->AddAttribute(attribute, ZQS::Cam::kAttributeReal)->SetValue(AttributeValue::Real(value));
    return f;
  };
  ZQS::NCFEAT* first = hole("H_A", {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}});
  ZQS::NCFEAT* reversed = hole("H_B", {{"E", 5}, {"D", 4}, {"C", 3}, {"B", 2}, {"A", 1}});
  // Without C, and E of another value at a place past the end of its list.
  ZQS::NCFEAT* fewer = hole("H_C", {{"B", 2}, {"A", 1}, {"D", 4}, {"E", 6}});
  // B in its place, of another value.
  ZQS::NCFEAT* other_value = hole("H_D", {{"A", 1}, {"B", 7}, {"C", 3}, {"D", 4}, {"E", 5}});
  struct Case {
    std::vector<ZQS::OM::Object*> chosen;
    std::vector<std::string> names;
  };
  // Names come out in the order of the first feature. With fewer added, C goes because it is
  // missing there and E because 5 is not 6. With other_value, B goes because 2 is not 7. All four
  // together leave A and D.
  const Case cases[] = {
      {{first, reversed}, {"A", "B", "C", "D", "E"}},
      {{first, reversed, fewer}, {"A", "B", "D"}},
      {{first, other_value}, {"A", "C", "D", "E"}},
      {{first, reversed, other_value, fewer}, {"A", "D"}},
  };
  ZQS::Nav::NavigatorView* v = panel->FindView("Feature Details");
  for (const Case& c : cases) {
    // The view is filled directly, without a selection. It is cleared first because AddItems adds
    // to the rows already there.
    v->Clear();
    v->AddItems(c.chosen);
    std::vector<std::string> names;
    for (TL_item_s* r = TL_ask_first_item(details()); r; r = TL_ask_next_item(details(), r))
      names.push_back(TL_ask_cell_text(details(), r, 0));
    EXPECT_EQ(names, c.names) << c.chosen.size() << " features";
  }
}

TEST_F(DetailsTest, HideUndefinedValuesTogglesTheRowsAndItsLabel) {
  choose({features.holes[0]});
  EXPECT_EQ(row("NOTE"), nullptr);
  ZQS::Nav::NavigatorCommand* command = panel->FindCommand(12203);
  ASSERT_NE(command, nullptr);
  EXPECT_STREQ(command->GetCommandName(), "Hide Undefined Values");
  EXPECT_TRUE(command->IsChecked(panel->GetActiveView(), -1));
  // The first run switches hiding off and the second switches it on again; both rebuild the rows
  // at once.
  EXPECT_TRUE(command->Execute(panel->GetActiveView(), -1));
  EXPECT_FALSE(panel->GetHideUndefinedAttributes());
  // The label names what the next run would do: with the undefined rows showing, it offers to hide
  // them. The command's name stays the same throughout.
  EXPECT_STREQ(command->GetDisplayText(), "Hide Undefined Attributes");
  EXPECT_NE(row("NOTE"), nullptr);
  EXPECT_TRUE(command->Execute(panel->GetActiveView(), -1));
  EXPECT_STREQ(command->GetDisplayText(), "Show Undefined Attributes");
  EXPECT_EQ(row("NOTE"), nullptr);
  // An override alone keeps a row.
  features.holes[0]->FindAttribute("NOTE")->SetOverride(AttributeValue::Text("deburr"));
  // The override was set on the attribute itself, past the panel, so the rows have to be rebuilt
  // to show it.
  panel->Refresh();
  ASSERT_NE(row("NOTE"), nullptr);
  EXPECT_STREQ(TL_ask_cell_text(details(), row("NOTE"), 2), "check");
}

TEST_F(DetailsTest, CellTextsFollowTypeAndDecimalPlaces) {
  struct Case {
    AttributeValue value;
    int places;  // -1: no preference
    const char* text;
  };
  // Plain formatting of -1e-12 to three places would give -0.000, and the sign must not show on a
  // zero. -2e-10 to eleven places still has digits to show, so it keeps its sign. Vectors and
  // unset values print as nothing.
  const Case cases[] = {
      {AttributeValue::Integer(-42), -1, "-42"},
      {AttributeValue::Real(2.5), -1, "2.5000000000"},
      {AttributeValue::Real(2.5), 3, "2.500"},
      {AttributeValue::Real(-1e-12), 3, "0.000"},
      {AttributeValue::Real(-2e-10), 11, "-0.00000000020"},
      {AttributeValue::Text("x y"), -1, "x y"},
      {AttributeValue::Logical(true), -1, "TRUE"},
      {AttributeValue::Logical(false), -1, "FALSE"},
      {AttributeValue::Vector({0, 0, 1}), -1, ""},
      {AttributeValue::Unset(ZQS::Cam::kAttributeReal), -1, ""},
  };
  for (const Case& c : cases) {
    CP_set_dialog_decimal_places(c.places);
    EXPECT_EQ(ZQS::CamUI::MfNav_value_text(&c.value), c.text) << c.text;
  }
  // The preference is global, so it is put back to none for whatever runs next.
  CP_set_dialog_decimal_places(-1);
  // The current value is looked for in the override, then the own value, then the default. An
  // override of 3 over an own 3 does not count as overridden, while 4 does. With both taken away,
  // the default 9 is answered.
  ZQS::Cam::IAttribute a("A", ZQS::Cam::kAttributeInteger);
  a.SetValue(AttributeValue::Integer(3));
  EXPECT_FALSE(ZQS::CamUI::MfNav_is_overridden(&a));
  a.SetOverride(AttributeValue::Integer(3));
  EXPECT_FALSE(ZQS::CamUI::MfNav_is_overridden(&a)) << "an override equal to the own value";
  a.SetOverride(AttributeValue::Integer(4));
  EXPECT_TRUE(ZQS::CamUI::MfNav_is_overridden(&a));
  EXPECT_EQ(std::get<int>(ZQS::CamUI::MfNav_current_value(&a)->value), 4);
  a.SetOverride(std::nullopt);
  a.SetValue(std::nullopt);
  a.SetDefault(AttributeValue::Integer(9));
  EXPECT_EQ(std::get<int>(ZQS::CamUI::MfNav_current_value(&a)->value), 9) << "the default comes last";
}

TEST_F(DetailsTest, OnlyTheValueCellOfAnActiveFeatureThatIsNotDeletedIsEdited) {
  choose({features.holes[0]});
  TL_item_s* r = row("COUNT");
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(TL_begin_label_edit(details(), r, 0)) << "the name";
  EXPECT_FALSE(TL_begin_label_edit(details(), r, 3)) << "the original value";
  EXPECT_TRUE(TL_begin_label_edit(details(), r, 1));
  // Ends the edit that was just begun, so the next attempts are judged by the feature's state and
  // not by an open editor.
  TL_cancel_label_edit(details());
  // The feature changes while its row stays, so editability must be looked up when the edit begins
  // and not when the row is made.
  features.holes[0]->SetActive(false);
  EXPECT_FALSE(TL_begin_label_edit(details(), r, 1)) << "inactive";
  features.holes[0]->SetActive(true);
  features.holes[0]->SetStatus(4);
  EXPECT_FALSE(TL_begin_label_edit(details(), r, 1)) << "deleted";
}

TEST_F(DetailsTest, BadTextsAreRefusedWithoutMessageAndChangeNothing) {
  choose({features.holes[0], features.holes[1]});
  struct Case {
    const char* row;
    const char* text;
  };
  // 2147483648 is one more than an int holds, and 1e400 is beyond a double. C's number parsing
  // takes nan, inf and 0x1p3, so these need refusing on purpose. Signed counts are refused as
  // well. Blanks are not an empty text, which would remove the override, and a trailing blank
  // spoils TRUE.
  const Case cases[] = {{"COUNT", "12a"},        {"COUNT", "-3"},          {"COUNT", "99999999999"},
                        {"COUNT", "2147483648"}, {"COUNT", "   "},         {"COUNT", "+4"},
                        {"DIAMETER", "nan"},     {"DIAMETER", "inf"},      {"DIAMETER", "1e400"},
                        {"DIAMETER", "0x1p3"},   {"DIAMETER", "1.5mm"},    {"DIAMETER", "  "},
                        {"THREADED", "yes"},     {"THREADED", "TRUE "}};
  const int marks = UNDO_ask_mark_count();
  const int lines = journal_lines();
  for (const Case& c : cases) {
    EXPECT_EQ(edit(c.row, c.text), TL_LABEL_EDIT_REFUSED) << c.row << " \"" << c.text << "\"";
    EXPECT_EQ(override_of(features.holes[0], c.row), nullptr) << c.text;
  }
  // The text is checked before the mark is set and before anything is written, so a refusal leaves
  // no trace in the undo list or the journal.
  EXPECT_EQ(UNDO_ask_mark_count(), marks);
  EXPECT_EQ(journal_lines(), lines);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(DetailsTest, AnEditSetsTheOverrideOfEverySelectedFeatureUnderOneMarkAndUndoTakesItBack) {
  choose({features.holes[0], features.holes[1]});
  // Every row refers to each selected feature, in the selection's order.
  for (const char* name : {"COUNT", "DIAMETER"}) {
    auto* item = dynamic_cast<ZQS::CamUI::MfNavDetailsItem*>(TL_ask_item_data(details(), row(name)));
    ASSERT_NE(item, nullptr) << name;
    ASSERT_EQ(item->GetFeatureCount(), 2) << name;
    EXPECT_EQ(item->GetFeature(0), features.holes[0]) << name;
    EXPECT_EQ(item->GetFeature(1), features.holes[1]) << name;
  }
  // The largest int is still accepted, one below the smallest number refused for its size.
  EXPECT_EQ(edit("COUNT", "2147483647"), TL_LABEL_EDIT_ACCEPTED);
  for (int i : {0, 1}) {
    ASSERT_NE(override_of(features.holes[i], "COUNT"), nullptr);
    EXPECT_EQ(std::get<int>(override_of(features.holes[i], "COUNT")->value), 2147483647);
  }
  EXPECT_EQ(override_of(features.holes[2], "COUNT"), nullptr) << "not selected";
  EXPECT_NE(UNDO_ZQ_find_mark("Edit COUNT"), UNDO_kNoMark);
  // The selection must survive the edit, or the next edit in this test would find no row.
  EXPECT_EQ(app->GetSelectedTags(), (std::vector<std::uint32_t>{features.holes[0]->GetTag(), features.holes[1]->GetTag()}))
      << "the same features selected again";
  // The last cell still shows the own value 1, because an edit writes the override and leaves the
  // value alone.
  EXPECT_THAT(rows(), ::testing::Contains("COUNT | 2147483647 | check | 1"));
  // An empty text removes the override of both.
  EXPECT_EQ(edit("COUNT", ""), TL_LABEL_EDIT_ACCEPTED);
  EXPECT_EQ(override_of(features.holes[0], "COUNT"), nullptr);
  EXPECT_EQ(override_of(features.holes[1], "COUNT"), nullptr);
  // Undo to the first mark: the overrides are back as they were before it.
  EXPECT_EQ(edit("DIAMETER", "12.5"), TL_LABEL_EDIT_ACCEPTED);
  ASSERT_NE(override_of(features.holes[1], "DIAMETER"), nullptr);
  // Without a mark, the name finds it. DIAMETER had no override before the edit, so undoing must
  // bring back none, not an override of 10.
  EXPECT_EQ(UNDO_ZQ_undo_to_mark(UNDO_kNoMark, "Edit DIAMETER"), 1);
  EXPECT_EQ(override_of(features.holes[0], "DIAMETER"), nullptr);
  EXPECT_EQ(override_of(features.holes[1], "DIAMETER"), nullptr);
}

// The rows of one selection share its list of features; each row still
// answers every feature in order, a place without a feature and a place
// beyond the list as none, and keeps its features after the list it was
// made from is gone.
TEST_F(DetailsTest, RowsOfOneSelectionShareItsFeaturesAndKeepThemAfterTheirSourceGoes) {
  choose({features.holes[0], features.holes[1]});
  auto* view = panel->FindView("Feature Details");
  auto* attribute = dynamic_cast<ZQS::Cam::AttributeOverride*>(features.holes[0]->FindAttribute("COUNT"));
  ASSERT_NE(attribute, nullptr);
  // Held by pointer so that the list can be destroyed before the rows are asked. The empty place
  // in the middle must keep its index and not move the last feature up.
  auto source = std::make_unique<std::vector<ZQS::OM::Object*>>(
      std::vector<ZQS::OM::Object*>{features.holes[1], nullptr, features.holes[0]});
  const ZQS::CamUI::MfNavDetailsItem::FeatureTags shared = ZQS::CamUI::MfNavDetailsItem::TagsOf(*source);
  // One row is made straight from the list and two from the shared tags; both ways must answer
  // alike.
  ZQS::CamUI::MfNavDetailsItem* rows_made[] = {
      ZQS::CamUI::MfNavDetailsItemFactory::Create(view, *source, attribute),
      ZQS::CamUI::MfNavDetailsItemFactory::Create(view, shared, attribute),
      ZQS::CamUI::MfNavDetailsItemFactory::Create(view, shared, attribute)};
  source.reset();
  struct Case {
    int index;
    ZQS::NCFEAT* feature;
  };
  // The list has places 0 to 2, so -1 and 3 lie just outside it and must answer none.
  const Case cases[] = {{0, features.holes[1]}, {1, nullptr}, {2, features.holes[0]}, {-1, nullptr}, {3, nullptr}};
  for (ZQS::CamUI::MfNavDetailsItem* item : rows_made) {
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetFeatureCount(), 3);
    for (const Case& c : cases) EXPECT_EQ(item->GetFeature(c.index), c.feature) << c.index;
  }
  // These rows were never put into the panel's list, so the test deletes them itself.
  for (ZQS::CamUI::MfNavDetailsItem* item : rows_made) OM_delete_object(item);
  // The panel's own rows are untouched by the rows made beside them.
  auto* own = dynamic_cast<ZQS::CamUI::MfNavDetailsItem*>(TL_ask_item_data(details(), row("COUNT")));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetFeatureCount(), 2);
  EXPECT_EQ(own->GetFeature(1), features.holes[1]);
}

TEST_F(DetailsTest, TheOriginalValueRemovesTheOverrideAndTheSameTextChangesNothing) {
  choose({features.holes[0]});
  struct Case {
    const char* row;
    const char* text;
    bool overridden;
  };
  // The cases run in order on one hole, each starting from what the last one left. Text compares
  // by case, so Drill differs from drill, while true is read as TRUE. 10.00000000005 is 5e-11 from
  // 10 and counts as the own value; 10.0000001 is 1e-7 away and becomes an override. COUNT ends at
  // 7 for the check below.
  const Case cases[] = {
      {"THREADED", "true", true},     {"THREADED", "false", false},      {"TOOL_NAME", "Drill", true},
      {"TOOL_NAME", "drill", false},  {"DIAMETER", "10.00000000005", false}, {"DIAMETER", "10.0000001", true},
      {"COUNT", "1", false},          {"COUNT", "7", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit(c.row, c.text), TL_LABEL_EDIT_ACCEPTED) << c.row << " " << c.text;
    EXPECT_EQ(override_of(features.holes[0], c.row) != nullptr, c.overridden) << c.row << " " << c.text;
  }
  // The edits to Drill and back went through the override, so the own value never changed.
  EXPECT_EQ(std::get<std::string>(features.holes[0]->FindAttribute("TOOL_NAME")->GetValue()->value), "drill");
  // Typing what the cell shows sets no mark and writes nothing.
  const int marks = UNDO_ask_mark_count();
  const int lines = journal_lines();
  // Accepted, not refused: the toolkit gets the same answer as for a real edit.
  EXPECT_EQ(edit("COUNT", "7"), TL_LABEL_EDIT_ACCEPTED);
  EXPECT_EQ(UNDO_ask_mark_count(), marks);
  EXPECT_EQ(journal_lines(), lines);
}

TEST_F(DetailsTest, APositionEditReframesTheFeatureAndABadFrameIsReportedAtOnce) {
  choose({features.holes[1]});
  // The hole sits at 10, 0, 0 with orientation 0, 0, -1. The edit moves the frame's origin to 50,
  // and the negated orientation gives a z of +1.
  EXPECT_EQ(edit("X_POSITION", "50"), TL_LABEL_EDIT_ACCEPTED);
  double point[3], z[3];
  XFORM_ask_point(features.holes[1]->GetCsys(), point);
  XFORM_ask_z_direction(features.holes[1]->GetCsys(), z);
  EXPECT_DOUBLE_EQ(point[0], 50.0);
  EXPECT_DOUBLE_EQ(point[1], 0.0);
  EXPECT_DOUBLE_EQ(z[2], 1.0) << "z along the negated orientation";
  // Turning the orientation to +1 must turn the frame's z to -1, so the frame follows orientation
  // edits as well as positions.
  EXPECT_EQ(edit("Z_ORIENTATION_D", "1"), TL_LABEL_EDIT_ACCEPTED);
  XFORM_ask_z_direction(features.holes[1]->GetCsys(), z);
  EXPECT_DOUBLE_EQ(z[2], -1.0);
  // No message so far, so the single one counted below comes from the bad frame.
  EXPECT_TRUE(ui.messages().empty());
  // An orientation of no length: the present frame fails its check, the user
  // is told, and the edit goes on.
  features.holes[1]->FindAttribute("Z_ORIENTATION_D")->SetOverride(AttributeValue::Real(0.0));
  // The override was set past the panel, so the frame was not rebuilt with it; the refresh makes
  // the rows show the state the next edit starts from.
  panel->Refresh();
  EXPECT_EQ(edit("X_POSITION", "60"), TL_LABEL_EDIT_ACCEPTED);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Error");
  // The frame's trouble is reported but does not take the edit back.
  EXPECT_DOUBLE_EQ(std::get<double>(override_of(features.holes[1], "X_POSITION")->value), 60.0);
}

TEST_F(DetailsTest, OneFeaturesFailureDoesNotStopTheOthers) {
  choose({features.holes[0], features.holes[1]});
  // The first of the two selected holes refuses the write, so the second one's override shows that
  // the loop went on after the failure.
  host::cam::refuse_attribute_writes(
      dynamic_cast<ZQS::Cam::AttributeOverride*>(features.holes[0]->FindAttribute("DEPTH")), 580014);
  // Still accepted, because a single feature's failure does not fail the edit as a whole.
  EXPECT_EQ(edit("DEPTH", "25"), TL_LABEL_EDIT_ACCEPTED);
  EXPECT_EQ(override_of(features.holes[0], "DEPTH"), nullptr);
  ASSERT_NE(override_of(features.holes[1], "DEPTH"), nullptr);
  EXPECT_DOUBLE_EQ(std::get<double>(override_of(features.holes[1], "DEPTH")->value), 25.0);
  EXPECT_THAT(host::journal(), ::testing::Contains(::testing::HasSubstr("CAM.CAMAttribute.SetRealOverride(")));
}

TEST_F(DetailsTest, PropertiesIsNotAvailableWhilePmiDetailsIsActive) {
  choose({features.holes[0]});
  // Walks to the end marker. An id that is not in the menu answers all bits set, so a missing
  // Properties entry fails the check for a clear bit instead of passing it.
  const auto flags_of = [](TL_menu_entry_s* menu, int id) {
    for (TL_menu_entry_s* e = menu; e->type != TL_MENU_END; ++e)
      if (e->id == id) return e->flags;
    return 0xffffffffu;
  };
  TL_menu_entry_s* menu = panel->GetContextMenu(details(), nullptr, nullptr);
  std::vector<int> ids;
  for (TL_menu_entry_s* e = menu; e->type != TL_MENU_END; ++e) ids.push_back(e->id);
  EXPECT_EQ(ids, (std::vector<int>{12201, 12202, 0, 12203, 0, 19610}));
  // Bit 0x40 is clear while Properties can be used and set while it cannot.
  EXPECT_EQ(flags_of(menu, 19610) & 0x40u, 0u);
  panel->SetActiveView(panel->FindView("PMI Details"));
  // The menu is asked for again after the switch, as its flags are worked out from the view that
  // is active at that time.
  menu = panel->GetContextMenu(details(), nullptr, nullptr);
  EXPECT_EQ(flags_of(menu, 19610) & 0x40u, 0x40u);
}

}  // namespace
