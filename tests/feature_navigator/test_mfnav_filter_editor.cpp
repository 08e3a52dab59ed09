// The "Filter" editor of the saved feature filters: what it shows when it
// opens, the fields of each type, criteria made from typed values (and those
// refused), the names of new filters and their renaming, applying and
// deleting saved filters, and what closing writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "feature_navigator/ui_mfnav_filter.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "host/cam/feature_filter_config.hpp"
#include "host/env.hpp"
#include "host/geom/display.hpp"
#include "host/registry.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "host/toolkit/treelist.hpp"
#include "mfnav_fixture.hpp"

namespace mfnav_filter_editor_test {

using mfnav_testing::MfNavTest;
using ZQS::CamUI::MfNavRegistryFilter;
using ::testing::ElementsAre;

// Compared for equality with whole message lines, so the tests that count refusals find none if
// the editor's wording differs by one character.
constexpr const char* kValueRefused = "The value does not match the attribute's type.";

// Drives the editor from a queue: ui.script(), inspect(), ui.run(), ui.cancel() and the like are
// laid down first, in playing order, and the editor call then plays them while its dialog waits.
// Expectations about widgets therefore sit inside inspect() steps, and those about stored filters,
// messages and the registry come after the call. What an inspect() lambda captures by reference
// must live until the editor has returned.
class FilterEditorTest : public MfNavTest {
 protected:
  // The attributes decide what later tests can expect. DEPTH is the one name that both HOLE and
  // POCKET carry, so selecting the two types together leaves DEPTH alone in the attribute menu.
  // HOLE has one attribute of each other kind, and two reals, so that the integer, logical and
  // text rules can be tried on a single type.
  FilterEditorTest() {
    host::env_unset_overlay(host::kRegistryDirVariable);
    for (ZQS::NCFEAT* hole : features.holes) {
      hole->AddAttribute("DIAMETER", ZQS::Cam::kAttributeReal);
      hole->AddAttribute("DEPTH", ZQS::Cam::kAttributeReal);
      hole->AddAttribute("COUNT", ZQS::Cam::kAttributeInteger);
      hole->AddAttribute("THRU", ZQS::Cam::kAttributeLogical);
      hole->AddAttribute("TAG", ZQS::Cam::kAttributeText);
    }
    features.pocket->AddAttribute("DEPTH", ZQS::Cam::kAttributeReal);
    features.pocket->AddAttribute("FLOOR", ZQS::Cam::kAttributeText);
    Start();
  }
  UI_MFM_data_t* data() { return app->GetDialogData(); }
  // The dialog that waits.
  static host::DialogSession& dialog() {
    // Looked up again on every call, since the editor can put up a second dialog in one run, as
    // after OK. The exception thrown when none is open is a standard one, which ends the editor
    // with false, so it also shows as a failed run_editor().
    host::DialogSession* d = host::find_open_dialog("Filter");
    if (!d) throw std::runtime_error("the Filter dialog is not up");
    return *d;
  }
  // Host code run while the dialog waits.
  void inspect(std::function<void()> fn) { ui.run("inspect", std::move(fn)); }
  static bool shown(int item) { return dialog().widget(item).visible; }
  static bool sensitive(int item) { return dialog().widget(item).sensitive; }
  // The items 11 to 17 shown now.
  static std::vector<int> fields_shown() {
    std::vector<int> out;
    for (int i = 11; i <= 17; ++i)
      if (shown(i)) out.push_back(i);
    return out;
  }
  // The rows of a tree entry of the dialog, in order.
  static std::vector<std::string> rows(int item) {
    std::vector<std::string> out;
    TL_tree_list* list = MT_ask_tree_control(&dialog(), item);
    // Gives the first column in display order, which can differ from storage order: criteria
    // stored as DIAMETER, DEPTH are listed as DEPTH, DIAMETER.
    for (TL_item_s* r = TL_ask_first_item(list); r; r = TL_ask_next_item(list, r)) out.push_back(TL_ask_cell_text(list, r, 0));
    return out;
  }
  static std::vector<std::string> selected_rows(int item) {
    std::vector<std::string> out;
    TL_tree_list* list = MT_ask_tree_control(&dialog(), item);
    for (TL_item_s* r = TL_ask_first_selected_item(list); r; r = TL_ask_next_selected_item(list, r))
      out.push_back(TL_ask_cell_text(list, r, 0));
    return out;
  }
  // The settings of a saved registry filter's record in the data record.
  const UI_MFM_filter_setting_t* setting(const UI_MFM_registry_filter_t& filter, const std::string& name) {
    // The pointer goes into the filter's own vector, so it holds only while that vector is
    // unchanged. An unknown name gives null; the callers ask for HOLE or POCKET, which
    // settings_with() supplies.
    for (const auto& s : filter.filter_settings)
      if (s.name == name) return &s;
    return nullptr;
  }
  static std::vector<std::string> texts(const std::vector<UI_MFM_filter_criterion_t>& criteria) {
    std::vector<std::string> out;
    for (const auto& c : criteria) out.push_back(c.display_text);
    return out;
  }
  // Settings over the sample's types with the criteria given for HOLE.
  std::vector<UI_MFM_filter_setting_t> settings_with(std::vector<UI_MFM_filter_criterion_t> hole) {
    // The order matters, because tests also reach entries by position: 3 is Geometry, 5 is HOLE
    // and 6 is POCKET. Both feature types start enabled, so a scripted "check" on one of them
    // turns it off.
    std::vector<UI_MFM_filter_setting_t> s = {{"Operation Status", false, {}}, {"Overridden", false, {}},
                                              {"Direction", false, {}},        {"Geometry", false, {}},
                                              {"Number of Axes", false, {}},   {"HOLE", true, std::move(hole)},
                                              {"POCKET", true, {}}};
    return s;
  }
  // Only the display text follows the argument. The numeric value is not parsed from it and no
  // typed text is stored, so a test that depends on the value must set real_value itself.
  static UI_MFM_filter_criterion_t criterion(const std::string& text) {
    UI_MFM_filter_criterion_t c;
    c.name = "DEPTH";
    c.value_kind = UI_MFM_VALUE_REAL;
    c.operator_index = 0;
    c.display_text = text;
    return c;
  }
  // Tests whether the entry exists, not what it holds: a registry written with zero filters still
  // counts as written, while a close that writes nothing leaves the entry absent.
  bool registry_written() {
    int count = 0;
    return REG_ask_int(UI_MFM_kFiltersKey, "num_filters", -1, &count) == 0;
  }
  // Counts matches instead of stopping at the first, so a rename that left a duplicate toggle
  // behind would give 2 and fail the check for 1.
  int commands_named(const std::string& name) {
    int n = 0;
    for (auto* command : app->GetCommands()) n += name == command->GetCommandName();
    return n;
  }
  // Plays the queued steps. The help stack is compared here so that each test using this helper
  // also checks that the editor removes the help context it pushes; a mismatch is reported but the
  // editor's result is still returned.
  bool run_editor() {
    const std::vector<std::string> help = host::help_stack();
    const bool result = UI_MFNAV_filter();
    EXPECT_EQ(host::help_stack(), help) << "the help stack is as found";
    return result;
  }
};

// ---------------------------------------------------------------------------
// Opening.

TEST_F(FilterEditorTest, OpensOnTheCurrentRegistryRowWithDefaultSettingsAndItemOneHidden) {
  app->AddRegistryFilter("First", settings_with({criterion("DEPTH == 1")}));
  app->AddRegistryFilter("Second", settings_with({}));
  // Index 1 is "Second", the row expected to be selected. This index only places the selection in
  // the saved list: the filter does not become the current one until it is applied, so item 1
  // stays hidden and the criteria list starts from default settings, not from either saved filter.
  data()->current_registry_filter = 1;
  std::vector<std::string> help_inside;
  inspect([&] {
    help_inside = host::help_stack();
    EXPECT_EQ(rows(20), (std::vector<std::string>{"First", "Second"}));
    EXPECT_THAT(selected_rows(20), ElementsAre("Second"));
    EXPECT_TRUE(sensitive(21) && sensitive(22)) << "a row is selected";
    EXPECT_FALSE(sensitive(26) || sensitive(27)) << "no part filter";
    EXPECT_FALSE(shown(1)) << "no current filter yet";
    EXPECT_FALSE(sensitive(4));
    EXPECT_THAT(selected_rows(3), ElementsAre("HOLE")) << "the first feature type";
    EXPECT_TRUE(rows(10).empty()) << "the default settings have no criteria";
    EXPECT_EQ(dialog().width(), 480);
    EXPECT_EQ(dialog().title(), "Filter");
  });
  ui.cancel();
  EXPECT_TRUE(run_editor());
  EXPECT_THAT(help_inside, ElementsAre("UI_CAM_FBM_MANAGER_FILTER"));
  EXPECT_FALSE(registry_written()) << "nothing changed: nothing written";
  ASSERT_EQ(data()->registry_filters.size(), 2u);
  EXPECT_THAT(texts(data()->registry_filters[0].filter_settings[5].criteria), ElementsAre("DEPTH == 1"));
  EXPECT_EQ(data()->current_registry_filter, 1);
}

// ---------------------------------------------------------------------------
// Fields per selected type.

TEST_F(FilterEditorTest, FieldsShownPerSelectedType) {
  // An empty attributes, words or operators list means "not checked", not "the menu is empty": the
  // HOLE and POCKET case leaves operators blank although item 12 is shown. The shown list, by
  // contrast, is compared in every case.
  struct Case {
    std::vector<std::string> clicks;  // the first clicked, the others ctrl-clicked
    std::vector<int> shown;
    std::vector<std::string> attributes;  // item 11's options where it is shown
    std::vector<std::string> words;       // item 14's options where it is shown
    std::vector<std::string> operators;
  } cases[] = {
      {{"Common Attributes"}, {}, {}, {}, {}},
      {{"Operation Status"}, {11, 12, 14, 16}, {"Operation Status"}, {"None", "Generated", "Incomplete", "Not Generated"},
       {"Equal To", "Not Equal To"}},
      {{"Overridden"}, {11, 12, 14, 15}, {"Overridden"}, {"Yes", "No"}, {"Equal To", "Not Equal To"}},
      {{"Number of Axes"}, {11, 12, 14, 15}, {"Number of Axes"}, {"Not Available", "1", "2"}, {"Equal To", "Not Equal To"}},
      {{"Direction"}, {16, 17}, {}, {}, {}},
      {{"Geometry"}, {16}, {}, {}, {}},
      {{"HOLE"}, {11, 12, 13, 15}, {"COUNT", "DEPTH", "DIAMETER", "TAG", "THRU"}, {},
       {"Equal To", "Greater Than", "Less Than", "Greater Than or Equal To", "Less Than or Equal To", "Not Equal To"}},
      {{"HOLE", "POCKET"}, {11, 12, 13, 15}, {"DEPTH"}, {}, {}},
  };
  // All cases play in one dialog session. A plain click replaces the selection left by the case
  // before, and the ctrl-clicks extend it, so each case starts from its own first click.
  for (const Case& c : cases) {
    ui.script("tree \"Active Filters\"\nclick \"" + c.clicks[0] + "\"");
    for (std::size_t i = 1; i < c.clicks.size(); ++i) ui.script("ctrl-click \"" + c.clicks[i] + "\"");
    inspect([&c] {
      EXPECT_EQ(fields_shown(), c.shown) << c.clicks[0];
      if (!c.attributes.empty()) { EXPECT_EQ(MT_ask_option_menu_options(&dialog(), 11), c.attributes) << c.clicks[0]; }
      if (!c.words.empty()) { EXPECT_EQ(MT_ask_option_menu_options(&dialog(), 14), c.words) << c.clicks[0]; }
      if (!c.operators.empty()) { EXPECT_EQ(MT_ask_option_menu_options(&dialog(), 12), c.operators) << c.clicks[0]; }
    });
  }
  // "Operation Status" deselects the feature types selected with it.
  ui.script("ctrl-click \"Operation Status\"");
  // Builds on the last case of the table, which leaves HOLE and POCKET selected. A case added
  // after it would change the selection that this ctrl-click acts on.
  inspect([] { EXPECT_THAT(selected_rows(3), ElementsAre("Operation Status")); });
  // A text attribute offers "Equal To" alone.
  ui.script("click HOLE\nset @11 TAG");
  inspect([] { EXPECT_THAT(MT_ask_option_menu_options(&dialog(), 12), ElementsAre("Equal To")); });
  ui.cancel();
  EXPECT_TRUE(run_editor());
}

// ---------------------------------------------------------------------------
// Criteria.

TEST_F(FilterEditorTest, TwoTypesListTheCriteriaBothShareAndAddingAddsToBoth) {
  app->AddRegistryFilter("Both", settings_with({}));
  data()->current_registry_filter = 0;
  // Three presses of And. The first gives HOLE alone DIAMETER > 2.5; the second, with both types
  // selected, gives each DEPTH == 10; the third has an empty value and adds nothing. No operator
  // is set for DEPTH, so its "==" also shows that the "Greater Than" chosen for DIAMETER does not
  // carry over.
  ui.script(
      "page Saved\npress Apply\n"
      "tree \"Active Filters\"\nclick HOLE\nset @11 DIAMETER\nset @12 \"Greater Than\"\nset @13 2.5\npress And\n"
      "ctrl-click POCKET\nset @11 DEPTH\nset @13 10\npress And\n"
      "set @13 \"\"\npress And");
  inspect([] {
    EXPECT_THAT(rows(10), ElementsAre("DEPTH == 10")) << "HOLE's DIAMETER criterion is not POCKET's";
    EXPECT_TRUE(sensitive(9));
    EXPECT_FALSE(sensitive(8));
    EXPECT_TRUE(sensitive(4)) << "modified with a current filter";
  });
  ui.script("click HOLE");
  inspect([] { EXPECT_THAT(rows(10), ElementsAre("DEPTH == 10", "DIAMETER > 2.5")); });
  ui.script("press \"Apply Changes\"");
  inspect([] { EXPECT_FALSE(sensitive(4)) << "applied"; });
  ui.cancel();
  EXPECT_TRUE(run_editor());
  const UI_MFM_registry_filter_t& saved = data()->registry_filters.at(0);
  // Stored criteria keep the order in which they were added, unlike the sorted list in the dialog,
  // so DIAMETER is at index 0 here.
  EXPECT_THAT(texts(setting(saved, "HOLE")->criteria), ElementsAre("DIAMETER > 2.5", "DEPTH == 10"));
  EXPECT_THAT(texts(setting(saved, "POCKET")->criteria), ElementsAre("DEPTH == 10"));
  const UI_MFM_filter_criterion_t& diameter = setting(saved, "HOLE")->criteria[0];
  EXPECT_EQ(diameter.value_kind, UI_MFM_VALUE_REAL);
  EXPECT_EQ(diameter.operator_index, UI_MFM_OPERATOR_GREATER);
  EXPECT_DOUBLE_EQ(diameter.real_value, 2.5);
  auto* runtime = dynamic_cast<MfNavRegistryFilter*>(app->FindFilter("Both"));
  ASSERT_NE(runtime, nullptr);
  // Position 5 is HOLE. The runtime filter has its own route to the settings, so it is checked
  // apart from the data record: both criteria must have reached it.
  EXPECT_EQ(runtime->GetRegistryFilter()->filter_settings.at(5).criteria.size(), 2u) << "the runtime filter follows";
  EXPECT_TRUE(registry_written());
}

TEST_F(FilterEditorTest, ValuesReadAsTheAttributesKind) {
  // Integers take plain digits: "007" reads as 7, a sign or a letter is refused, and so is
  // "1234567890", although it would fit a 32-bit int. Reals must be finite decimal numbers with no
  // blanks around them; "NAN", "INF" and "0X10" are refused although the C library's number
  // parsing accepts them, and "1E400" is beyond the range of a double. Logicals are exactly TRUE
  // or FALSE, and text takes special characters as they are.
  struct Case {
    const char* text;
    int kind;
    bool read;
  } cases[] = {
      {"12", UI_MFM_VALUE_INTEGER, true},        {"007", UI_MFM_VALUE_INTEGER, true},
      {"-3", UI_MFM_VALUE_INTEGER, false},       {"1234567890", UI_MFM_VALUE_INTEGER, false},
      {"12A", UI_MFM_VALUE_INTEGER, false},      {"", UI_MFM_VALUE_INTEGER, false},
      {"2.5", UI_MFM_VALUE_REAL, true},          {"-1E3", UI_MFM_VALUE_REAL, true},
      {"NAN", UI_MFM_VALUE_REAL, false},         {"INF", UI_MFM_VALUE_REAL, false},
      {"1E400", UI_MFM_VALUE_REAL, false},       {"0X10", UI_MFM_VALUE_REAL, false},
      {"2.5 ", UI_MFM_VALUE_REAL, false},        {" 2.5", UI_MFM_VALUE_REAL, false},
      {"TRUE", UI_MFM_VALUE_LOGICAL, true},      {"FALSE", UI_MFM_VALUE_LOGICAL, true},
      {"YES", UI_MFM_VALUE_LOGICAL, false},      {"ANY TEXT|$*", UI_MFM_VALUE_TEXT, true},
  };
  for (const Case& c : cases) {
    UI_MFM_filter_criterion_t k;
    EXPECT_EQ(UI_MFM_filter_read_value(c.text, c.kind, &k), c.read) << c.text << " as " << c.kind;
    // After a refusal nothing is expected of the criterion's contents, so the value checks are
    // skipped.
    if (!c.read) continue;
    EXPECT_EQ(k.string_value, c.text);
    if (c.kind == UI_MFM_VALUE_INTEGER) { EXPECT_EQ(k.integer_value, std::stoi(c.text)); }
    if (c.kind == UI_MFM_VALUE_REAL) { EXPECT_DOUBLE_EQ(k.real_value, std::stod(c.text)); }
    if (c.kind == UI_MFM_VALUE_LOGICAL) { EXPECT_EQ(k.logical_value, std::string(c.text) == "TRUE"); }
  }
}

// Goes through the dialog, where typed letters end up in upper case: "true" becomes THRU == TRUE
// and "rough|$*" becomes ROUGH|$*. Five of the nine values are refused, and each must give one
// message and no row.
TEST_F(FilterEditorTest, TypedValuesMakeCriteriaOfTheirKindAndAMismatchIsRefusedWithAMessage) {
  struct Case {
    const char* attribute;
    const char* typed;
    const char* row;  // empty: refused
  } cases[] = {
      {"COUNT", "12", "COUNT == 12"},   {"COUNT", "-3", ""},          {"COUNT", "many", ""},
      {"DEPTH", "1e400", ""},           {"DEPTH", "nan", ""},         {"DIAMETER", "2.5", "DIAMETER == 2.5"},
      {"THRU", "true", "THRU == TRUE"}, {"THRU", "maybe", ""},        {"TAG", "rough|$*", "TAG == ROUGH|$*"},
  };
  ui.script("tree \"Active Filters\"\nclick HOLE");
  std::vector<std::string> expected;
  int refused = 0;
  for (const Case& c : cases) {
    ui.script(std::string("set @11 ") + c.attribute + "\nset @13 \"" + c.typed + "\"\npress And");
    if (*c.row) {
      expected.push_back(c.row);
    } else {
      ++refused;
    }
  }
  // The criteria list is shown sorted, while the expected rows were collected in typing order.
  std::sort(expected.begin(), expected.end());
  inspect([&] { EXPECT_EQ(rows(10), expected); });
  ui.cancel();
  EXPECT_TRUE(run_editor());
  int messages = 0;
  // The comparison turns the count into 0 or 1, so a message counts once however many of its lines
  // match.
  for (const auto& m : ui.messages()) messages += std::count(m.lines.begin(), m.lines.end(), kValueRefused) > 0;
  EXPECT_EQ(messages, refused);
}

// ---------------------------------------------------------------------------
// Names of new filters and renaming.

TEST_F(FilterEditorTest, NewFilterNumbering) {
  // The new number is one above the highest number found after a leading "New Filter ", so gaps
  // are not filled: 1 and 3 give 4. Trailing characters are ignored, so "2x" counts as 2, and -5
  // does not raise the result, which gives 3. A number too large for an int does not count at all,
  // which gives 1.
  struct Case {
    std::vector<std::string> names;
    std::string expected;
  } cases[] = {
      {{"New Filter 1", "New Filter 3"}, "New Filter 4"},
      {{}, "New Filter 1"},
      {{"Mine", "Other"}, "New Filter 1"},
      {{"My New Filter 7"}, "New Filter 1"},  // a later occurrence reads 0
      {{"New Filter 2x", "New Filter -5"}, "New Filter 3"},
      {{"New Filter 99999999999"}, "New Filter 1"},
  };
  for (const Case& c : cases) {
    std::vector<UI_MFM_registry_filter_t> records;
    for (const auto& n : c.names) records.push_back({n, {}, UI_MFM_FILTER_SAVED_REGISTRY});
    // Collected in a second loop because push_back may move the records; pointers taken while the
    // vector was still growing could dangle.
    std::vector<const UI_MFM_registry_filter_t*> pointers;
    for (const auto& r : records) pointers.push_back(&r);
    EXPECT_EQ(UI_MFM_filter_new_name(pointers), c.expected);
  }
}

TEST_F(FilterEditorTest, SaveNamesANewFilterAndItsRenameCreatesIt) {
  // Holds the name that the renames below try to take. It is a part filter, so the test shows that
  // a registry filter's name must also differ from those saved in the part.
  app->AddPartFilter("In Part", settings_with({}));
  ui.script("press Save");
  inspect([] {
    EXPECT_EQ(dialog().activePage(), 19) << "the Saved group";
    EXPECT_THAT(rows(20), ElementsAre("New Filter 1"));
    EXPECT_TRUE(shown(1));
    EXPECT_EQ(dialog().widget(1).label, "Current Filter: New Filter 1");
  });
  ui.script("tree Saved\nrename \"New Filter 1\" \"In Part\"");  // a name that exists: a generated one
  // The row had only a pending name until this rename. The taken name is not used, but the rename
  // still creates the record, under the generated name.
  inspect([&] {
    EXPECT_THAT(rows(20), ElementsAre("New Filter 1"));
    ASSERT_EQ(data()->registry_filters.size(), 1u);
    EXPECT_EQ(data()->registry_filters[0].name, "New Filter 1");
  });
  // Looks like the rename before it but takes another path: the filter now exists, so a taken name
  // leaves it with the name it has.
  ui.script("rename \"New Filter 1\" \"In Part\"");  // renaming to a part filter's name
  inspect([&] { EXPECT_THAT(rows(20), ElementsAre("New Filter 1")); });
  ui.script("rename \"New Filter 1\" \"Deep|$*\"");
  // A successful rename must reach four places: the stored record, the toggle command under the
  // new name, the removal of the old command, and the label of the current filter.
  inspect([&] {
    EXPECT_EQ(data()->registry_filters[0].name, "Deep|$*");
    EXPECT_EQ(commands_named("Deep|$*"), 1) << "the toggle follows";
    EXPECT_EQ(commands_named("New Filter 1"), 0);
    EXPECT_EQ(dialog().widget(1).label, "Current Filter: Deep|$*");
  });
  ui.script("rename \"Deep|$*\" \"\"");  // an empty name is accepted
  ui.cancel();
  EXPECT_TRUE(run_editor());
  ASSERT_EQ(data()->registry_filters.size(), 1u);
  EXPECT_EQ(data()->registry_filters[0].name, "");
  EXPECT_NE(app->FindFilter(""), nullptr);
  EXPECT_TRUE(registry_written());
  EXPECT_TRUE(ui.messages().empty()) << "refused names show no message";
}

TEST_F(FilterEditorTest, APendingNameTypedFreshIsTheFilterAndSaveInPartMakesAPartFilter) {
  // The rename comes before any record exists, so the filter is created directly as "Pockets";
  // exactly one part filter is expected afterwards, with none left under the generated name.
  ui.script("press \"Save in Part\"\ntree \"Saved in Part\"\nrename \"New Filter 1\" Pockets");
  inspect([&] {
    EXPECT_EQ(dialog().widget(1).label, "Current Filter: Pockets (part)");
    EXPECT_TRUE(sensitive(26) && sensitive(27));
  });
  ui.back();
  EXPECT_TRUE(run_editor());
  ASSERT_EQ(data()->part_filters.size(), 1u);
  EXPECT_EQ(data()->part_filters[0].name, "Pockets");
  EXPECT_EQ(MFM_ask_mfn_configuration()->AskPartFilters().size(), 1u) << "the part is written";
  // Part and registry are written independently: a change to the part filters alone must not touch
  // the registry.
  EXPECT_FALSE(registry_written()) << "the registry did not change";
  EXPECT_EQ(data()->current_saved_type, UI_MFM_FILTER_SAVED_PART);
}

TEST_F(FilterEditorTest, SavingWritesTheRegistryOnCloseEvenWithNothingElseChanged) {
  // The name is never confirmed by a rename, so closing has to create the record itself before it
  // writes.
  ui.script("press Save");
  ui.cancel();
  EXPECT_TRUE(run_editor());
  EXPECT_TRUE(registry_written());
  ASSERT_EQ(data()->registry_filters.size(), 1u) << "the unnamed filter is made under the name it was shown with";
  EXPECT_EQ(data()->registry_filters[0].name, "New Filter 1");
}

// ---------------------------------------------------------------------------
// Saved filters: apply and delete.

TEST_F(FilterEditorTest, ApplyingASavedFilterMakesItCurrentAndDeletingClampsTheRow) {
  app->AddRegistryFilter("A", settings_with({criterion("DEPTH == 1")}));
  app->AddRegistryFilter("B", settings_with({criterion("DEPTH == 2")}));
  ui.script("tree Saved\nclick B\npress Apply");
  inspect([&] {
    EXPECT_EQ(dialog().activePage(), 0);
    EXPECT_EQ(dialog().widget(1).label, "Current Filter: B");
    EXPECT_THAT(rows(10), ElementsAre("DEPTH == 2"));
    EXPECT_FALSE(sensitive(4)) << "not modified";
    EXPECT_EQ(data()->current_registry_filter, 1);
  });
  // Another button labelled Delete belongs to the criteria, hence the "#2". Row 1 is deleted from
  // a list of two, so the selection moves back to row 0, "A". The second press then deletes "A"
  // without a new click, which works only because that row is selected.
  ui.script("press Delete#2");  // the Saved group's Delete
  inspect([&] {
    EXPECT_THAT(rows(20), ElementsAre("A"));
    EXPECT_THAT(selected_rows(20), ElementsAre("A")) << "the row is clamped";
    EXPECT_FALSE(shown(1)) << "the current filter was deleted";
    EXPECT_EQ(app->FindFilter("B"), nullptr);
    EXPECT_EQ(commands_named("B"), 0);
  });
  ui.script("press Delete#2");
  inspect([&] {
    EXPECT_TRUE(rows(20).empty());
    EXPECT_FALSE(sensitive(21) || sensitive(22)) << "none left";
  });
  ui.cancel();
  EXPECT_TRUE(run_editor());
  EXPECT_TRUE(data()->registry_filters.empty());
  // Starts at -1 so that the 0 expected below must come from the registry: deleting the last
  // filter writes an empty list instead of leaving the entry out.
  int count = -1;
  ASSERT_EQ(REG_ask_int(UI_MFM_kFiltersKey, "num_filters", -1, &count), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(FilterEditorTest, UnappliedChangesAskAndNoReturnsToTheDialog) {
  app->AddRegistryFilter("A", settings_with({}));
  // POCKET is enabled in the saved filter, so "check" turns it off. That makes the working
  // settings differ from the current filter, which is what brings up the question on closing.
  ui.script("tree Saved\nclick A\npress Apply\ntree \"Active Filters\"\ncheck POCKET");
  // "No" keeps the same edits in the dialog, so the second cancel asks again; this is why two
  // messages are expected.
  ui.cancel().answer("No");
  inspect([] { EXPECT_TRUE(sensitive(4)) << "the dialog is back, still modified"; });
  ui.cancel().answer("Yes");
  EXPECT_TRUE(run_editor());
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].title, "Save Filter");
  EXPECT_THAT(ui.messages()[0].lines,
              ElementsAre("Changes to the current filter will not be saved.", " ", "Do you want to continue?"));
  // "##189No" shows without its prefix.
  EXPECT_THAT(ui.messages()[0].buttons, ElementsAre("Yes", "No"));
  EXPECT_TRUE(setting(data()->registry_filters[0], "POCKET")->enabled) << "the unapplied check is not stored";
}

TEST_F(FilterEditorTest, CheckingFollowsEverySelectedNodeAndAStandardExceptionEndsTheEditor) {
  app->AddRegistryFilter("A", settings_with({}));
  // HOLE and POCKET are both selected when HOLE's box is clicked, so the click applies to both.
  // Clicking the box must not reduce the selection to HOLE first.
  ui.script("tree Saved\nclick A\npress Apply\ntree \"Active Filters\"\nclick HOLE\nctrl-click POCKET\ncheck HOLE");
  inspect([] {
    TL_tree_list* list = MT_ask_tree_control(&dialog(), 3);
    EXPECT_EQ(TL_ask_state_image(list, mfnav_testing::row_of(list, "POCKET")), 1) << "unchecked with HOLE";
    EXPECT_TRUE(sensitive(4));
  });
  // Stores the unchecked types before the exception is raised. They must still be off afterwards,
  // so changes already applied survive the editor ending early.
  ui.script("press \"Apply Changes\"");
  ui.run("raise", [] { throw std::runtime_error("out of memory"); });
  const std::vector<std::string> help = host::help_stack();
  EXPECT_FALSE(UI_MFNAV_filter());
  EXPECT_EQ(host::help_stack(), help);
  EXPECT_FALSE(setting(data()->registry_filters[0], "HOLE")->enabled);
  EXPECT_FALSE(setting(data()->registry_filters[0], "POCKET")->enabled);
  bool reported = false;
  // The exception does not reach the caller; besides the false result, a log line naming the
  // editor is the trace it leaves.
  for (const auto& line : ctx().log()) reported |= line.find("ui_mfnav_filter") != std::string::npos;
  EXPECT_TRUE(reported);
}

// ---------------------------------------------------------------------------
// Directions and geometry shown, OK, and the end of the input.

TEST_F(FilterEditorTest, APickedDirectionIsAddedAndShownWhileItsRowIsSelected) {
  ui.script("tree \"Active Filters\"\nclick Direction\npress \"Vector Method\"\nvector 1 0 0\npress Or");
  inspect([] { EXPECT_THAT(rows(10), ElementsAre("Direction == (1.000 0.000 0.000)")); });
  ui.script("tree \"Filter Criteria\"\nclick \"Direction == (1.000 0.000 0.000)\"");
  // The display count is taken while the dialog is up and compared after the run. One display is
  // expected while the criterion's row is selected and none once the click on HOLE changes the
  // selected type.
  std::size_t shown_while_selected = 0;
  inspect([&] { shown_while_selected = host::geom::temp_displays().size(); });
  ui.script("tree \"Active Filters\"\nclick HOLE");
  std::size_t shown_after = 0;
  inspect([&] { shown_after = host::geom::temp_displays().size(); });
  ui.cancel();
  EXPECT_TRUE(run_editor());
  EXPECT_EQ(shown_while_selected, 1u);
  EXPECT_EQ(shown_after, 0u) << "the temporary display goes with the selection";
}

TEST_F(FilterEditorTest, ASavedGeometryCriterionHighlightsItsFaceWhileSelected) {
  UI_MFM_filter_criterion_t face;
  face.name = "Geometry";
  // Geometry criteria carry no comparison, in line with item 12 being hidden for that type; the
  // object tag identifies the face.
  face.operator_index = -1;
  face.object_tag = sample.part().top;
  face.display_text = "face";
  std::vector<UI_MFM_filter_setting_t> s = settings_with({});
  s[3].criteria = {face};
  app->AddRegistryFilter("Faces", s);
  ui.script("tree Saved\nclick Faces\npress Apply\ntree \"Active Filters\"\nclick Geometry\n"
            "tree \"Filter Criteria\"\nclick face");
  bool lit = false;
  inspect([&] {
    lit = host::geom::is_highlighted(sample.part().top);
    EXPECT_TRUE(sensitive(8));
    EXPECT_EQ(fields_shown(), (std::vector<int>{16}));
  });
  // Without a "#2" this is the criteria Delete. It removes the row from the working settings only,
  // so closing asks a question, and "Yes" drops the deletion: the saved filter still has its one
  // criterion.
  ui.script("press Delete");
  inspect([&] { EXPECT_TRUE(rows(10).empty()); });
  ui.cancel().answer("Yes");
  EXPECT_TRUE(run_editor());
  EXPECT_TRUE(lit);
  EXPECT_FALSE(host::geom::is_highlighted(sample.part().top));
  EXPECT_EQ(data()->registry_filters[0].filter_settings[3].criteria.size(), 1u) << "the deletion was not applied";
}

TEST_F(FilterEditorTest, OkShowsTheDialogAgainAndChangesNothing) {
  app->AddRegistryFilter("Kept", settings_with({criterion("DEPTH == 1")}));
  // A copy, not a reference, so that the comparison after the run is against the state before it.
  const std::vector<UI_MFM_registry_filter_t> before = data()->registry_filters;
  // OK makes the editor put the dialog up a second time, which is why two dialogs are recorded and
  // a cancel has to follow.
  ui.ok();
  ui.cancel();
  EXPECT_TRUE(run_editor());
  EXPECT_EQ(ui.dialogs().size(), 2u) << "OK does not close the editor";
  EXPECT_FALSE(registry_written());
  ASSERT_EQ(data()->registry_filters.size(), 1u);
  EXPECT_EQ(texts(data()->registry_filters[0].filter_settings[5].criteria), texts(before[0].filter_settings[5].criteria));
  EXPECT_TRUE(MFM_ask_mfn_configuration()->AskPartFilters().empty()) << "the part is not written";
}

TEST_F(FilterEditorTest, TheEndOfTheInputCancelsOnceAndAnswersTheQuestionWithItsFirstButton) {
  app->AddRegistryFilter("A", settings_with({}));
  ui.script("tree Saved\nclick A\npress Apply\ntree \"Active Filters\"\ncheck POCKET");
  // With a change not applied, the cancel raises the question, and its first button, "Yes", lets
  // the editor close. Were "No" taken, the dialog would come back with no input left; one dialog
  // and one message show that it does not.
  ui.endOfInput();
  EXPECT_TRUE(run_editor());
  EXPECT_EQ(ui.dialogs().size(), 1u);
  EXPECT_EQ(ui.messages().size(), 1u);
}

TEST_F(FilterEditorTest, ApplyChangesCopiesTheFieldsOverTheSelectedRowsCriterion) {
  // The value is set without any typed text, so the value field has to be filled from the number
  // itself: 1 appears as "1.000000".
  UI_MFM_filter_criterion_t one = criterion("DEPTH == 1");
  one.real_value = 1;
  app->AddRegistryFilter("A", settings_with({one}));
  ui.script("tree Saved\nclick A\npress Apply\ntree \"Filter Criteria\"\nclick \"DEPTH == 1\"");
  inspect([] {
    EXPECT_EQ(mtAskItemText(&dialog(), 13), "1.000000") << "a real without text is shown with %f";
    EXPECT_EQ(MT_ask_option_menu_options(&dialog(), 11)[static_cast<std::size_t>(mtAskItemInt(&dialog(), 11))], "DEPTH");
  });
  // The update is all or nothing: "abc" cannot be read as a real, so the new operator is not
  // stored either and the row stays DEPTH == 1.
  ui.script("set @12 \"Less Than\"\nset @13 abc\npress \"Apply Changes\"");
  inspect([] { EXPECT_THAT(rows(10), ElementsAre("DEPTH == 1")) << "a value that does not read changes nothing"; });
  // Only the value is typed again. The operator field kept "Less Than" through the refusal, so the
  // row becomes DEPTH < 4. The same press also stores the result in the current filter, so the
  // cancel below needs no answer.
  ui.script("set @13 4\npress \"Apply Changes\"");
  inspect([] { EXPECT_THAT(rows(10), ElementsAre("DEPTH < 4")); });
  ui.cancel();
  EXPECT_TRUE(run_editor());
  const auto& criteria = setting(data()->registry_filters[0], "HOLE")->criteria;
  ASSERT_EQ(criteria.size(), 1u);
  EXPECT_EQ(criteria[0].display_text, "DEPTH < 4");
  EXPECT_EQ(criteria[0].operator_index, UI_MFM_OPERATOR_LESS);
  EXPECT_DOUBLE_EQ(criteria[0].real_value, 4.0);
  EXPECT_TRUE(registry_written());
  int refusals = 0;
  for (const auto& m : ui.messages()) refusals += std::count(m.lines.begin(), m.lines.end(), kValueRefused) > 0;
  EXPECT_EQ(refusals, 1);
}

TEST_F(FilterEditorTest, PickedFacesAndBodiesBecomeGeometryCriteria) {
  // One press of Or turns the whole selection into criteria, one per object. The face is picked
  // first, but the sorted list shows "body" before "face".
  ui.script("tree \"Active Filters\"\nclick Geometry\npick TOP\npick BLOCK\npress Or");
  inspect([] {
    EXPECT_THAT(rows(10), ElementsAre("body", "face"));
    EXPECT_EQ(fields_shown(), (std::vector<int>{16}));
    EXPECT_TRUE(SEL_ask_selected(&dialog(), 30).empty()) << "the selection is emptied";
  });
  // Relies on the selection having been emptied by the first press; otherwise the same two objects
  // would be there to add again.
  ui.script("press Or");  // nothing picked: nothing added
  inspect([] { EXPECT_EQ(rows(10).size(), 2u); });
  ui.script("click HOLE");
  inspect([] { EXPECT_FALSE(shown(30)) << "the selection goes with Geometry"; });
  ui.cancel();
  EXPECT_TRUE(run_editor());
  EXPECT_EQ(host::prompt_area(), "Select bodies or faces as geometry filter criteria");
}

}  // namespace mfnav_filter_editor_test
