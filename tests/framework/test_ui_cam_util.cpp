// Listing lines of boundary and curve data, the debug prompt and the
// validation of new object names.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "framework/ui_cam_util.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/strings.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"

namespace {

using host::MessageKind;
using host::testing::HostTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A name is in use per class, so one registered for class 100 stays free for class 101.
constexpr int kOperationClass = 100;

// The inherited ui takes the answers to dialogs before a call and holds the dialogs and messages
// shown for checking afterwards.
class CamUtilTest : public HostTest {};

// ---- listing lines ---------------------------------------------------------------

struct ListCase {
  const char* what;
  // A lambda without captures converts to this plain pointer, so each row carries its own call and
  // arguments and calls with different signatures share one table.
  void (*list)();
  // The whole expected listing, one element for each line in order.
  std::vector<std::string> lines;
};

// Each selector is tried with a value outside its range too, which gives Unknown. For feed unit 3
// the word replaces the number as well as the unit. Feed rates show four decimals and are
// right-aligned, so 12.34567 becomes 12.3457 and ends in the same column as 250.0000.
const ListCase kListCases[] = {
    {"left", [] { UI_CAM_list_material_side(1); }, {"Material Side = Left"}},
    {"right", [] { UI_CAM_list_material_side(2); }, {"Material Side = Right"}},
    {"side 0", [] { UI_CAM_list_material_side(0); }, {"Material Side = Unknown"}},
    {"on", [] { UI_CAM_list_tool_location(0); }, {"Tool Location = On"}},
    {"tanto", [] { UI_CAM_list_tool_location(1); }, {"Tool Location = Tanto"}},
    {"contact", [] { UI_CAM_list_tool_location(2); }, {"Tool Location = Contact"}},
    {"location 3", [] { UI_CAM_list_tool_location(3); }, {"Tool Location = Unknown"}},
    {"tolerances", [] { UI_CAM_list_tolerances(0.03, 0.125); }, {"Intol = 0.030000", "Outtol = 0.125000"}},
    {"side stock", [] { UI_CAM_list_side_stock(1.5); }, {"Side Stock = 1.500000"}},
    {"blank", [] { UI_CAM_list_blank_distance(-2.0); }, {"Blank Distance = -2.000000"}},
    {"eid", [] { UI_CAM_list_eid(42); }, {"Eid = 42"}},
    {"feed none", [] { UI_CAM_list_feed_rate(250.0, 0); },
     {"Cut Feed Rate                             250.0000 None"}},
    {"feed ipm", [] { UI_CAM_list_feed_rate(12.34567, 1); },
     {"Cut Feed Rate                              12.3457 ipm"}},
    {"feed ipr", [] { UI_CAM_list_feed_rate(0.004, 2); },
     {"Cut Feed Rate                               0.0040 ipr"}},
    {"feed unit 3", [] { UI_CAM_list_feed_rate(250.0, 3); }, {"Cut Feed Rate               Unknown"}},
};

TEST_F(CamUtilTest, ListingLinesAreWrittenLineByLine) {
  for (const auto& c : kListCases) {
    // The calls append to one shared listing and the matcher compares all of it, so lines of the
    // previous row would fail this one.
    host::clear_listing();
    c.list();
    EXPECT_THAT(host::listing_lines(), ElementsAreArray(c.lines)) << c.what;
  }
}

// Label and unit are looked up as two separate strings, and the blanks are part of each key: the
// label is found with its trailing padding, the unit with its leading blank. A translated label
// therefore brings its own padding to keep the number in its column.
TEST_F(CamUtilTest, FeedRateLabelAndUnitAreTranslated) {
  host::set_translation("Cut Feed Rate               ", "Vorschub                    ");
  host::set_translation(" ipm", " Zoll/min");
  UI_CAM_list_feed_rate(10.0, 1);
  EXPECT_THAT(host::listing_lines(), ElementsAre("Vorschub                                   10.0000 Zoll/min"));
}

// For edges of a solid the expected second line depends on curve_class; for conics it depends on
// subtype.
struct EntityCase {
  int type, subtype, curve_class;
  std::vector<std::string> lines;
};

// Unknown values are treated differently by kind: a conic of subtype 7 gets no subtype line, an
// edge of curve class 4242 gets "Unknown", a solid that is a face lists nothing at all, and a
// point is an unknown type.
TEST_F(CamUtilTest, EntityTypesAreListedWithTheirSubtypes) {
  const EntityCase cases[] = {
      {ENTITY_LINE, 0, 0, {"Entity Type = Line"}},
      {ENTITY_ARC, 0, 0, {"Entity Type = Arc"}},
      {ENTITY_CONIC, CONIC_ELLIPSE, 0, {"Entity Type = Connic", "Entity Subtype = Ellipse"}},
      {ENTITY_CONIC, CONIC_PARABOLA, 0, {"Entity Type = Connic", "Entity Subtype = Parabola"}},
      {ENTITY_CONIC, CONIC_HYPERBOLA, 0, {"Entity Type = Connic", "Entity Subtype = Hyperbola"}},
      {ENTITY_CONIC, 7, 0, {"Entity Type = Connic"}},
      {ENTITY_SPLINE, 0, 0, {"Entity Type = Spline"}},
      {ENTITY_SOLID, SOLID_EDGE, PX_CURVE_LINE,
       {"Entity Type = Edge of a Solid Body", "Entity Subtype = PX_CLASS_line - Line"}},
      {ENTITY_SOLID, SOLID_EDGE, PX_CURVE_CIRCLE,
       {"Entity Type = Edge of a Solid Body", "Entity Subtype = PX_CLASS_circle - Circle/Arc"}},
      {ENTITY_SOLID, SOLID_EDGE, PX_CURVE_TOLERANT,
       {"Entity Type = Edge of a Solid Body", "Entity Subtype = PX_CLASS_tcurve - Tolerant Curve"}},
      {ENTITY_SOLID, SOLID_EDGE, PX_CURVE_FOREIGN,
       {"Entity Type = Edge of a Solid Body", "Entity Subtype = Foreign Curve"}},
      {ENTITY_SOLID, SOLID_EDGE, PX_CURVE_CONSTANT_PARAMETER,
       {"Entity Type = Edge of a Solid Body", "Entity Subtype = Constant Parameter Curve"}},
      {ENTITY_SOLID, SOLID_EDGE, PX_CURVE_TRIM,
       {"Entity Type = Edge of a Solid Body", "Entity Subtype = Trim Curve"}},
      {ENTITY_SOLID, SOLID_EDGE, 4242, {"Entity Type = Edge of a Solid Body", "Entity Subtype = Unknown"}},
      {ENTITY_SOLID, SOLID_FACE, 0, {}},
      {ENTITY_POINT, 0, 0, {"Entity Type = Unknown"}},
  };
  for (const auto& c : cases) {
    host::clear_listing();
    tag_t tag = host::geom::create_entity(c.type, c.subtype);
    // create_entity takes no curve class, so it is set on the entity itself before the listing
    // reads it.
    host::geom::find(tag)->curve_class = c.curve_class;
    UI_CAM_list_entity_type(tag);
    EXPECT_THAT(host::listing_lines(), ElementsAreArray(c.lines)) << c.type << "/" << c.subtype << "/" << c.curve_class;
  }
}

// A null tag leaves the listing empty, unlike an entity of an unhandled type, which still gets an
// "Unknown" line.
TEST_F(CamUtilTest, NullTagListsNothing) {
  UI_CAM_list_entity_type(NULL_TAG);
  EXPECT_TRUE(host::listing_lines().empty());
}

// ---- debug prompt ----------------------------------------------------------------

TEST_F(CamUtilTest, DebugPromptContinuesOnYes) {
  // The answer is queued before the call because the prompt returns only once it has been
  // answered.
  ui.expect("Check Boundaries").ok();
  EXPECT_TRUE(UI_CAM_debug_continue_dialog("Check Boundaries"));
  const auto& d = ui.dialogs().at(0);
  EXPECT_EQ(d.cue, "Do you want to continue ?");
  // Fatal on purpose, since the next line dereferences the result.
  ASSERT_NE(d.shown("Continue ?"), nullptr);
  // Nothing was set in the dialog, so this is the value it opens with, and a bare OK means
  // continue.
  EXPECT_EQ(d.shown("Continue ?")->value, "Yes");
  // The help context is built from the title: "Check Boundaries" is upper-cased, its blank becomes
  // an underscore and UI_CAM_ goes in front.
  EXPECT_EQ(d.help_context, "UI_CAM_CHECK_BOUNDARIES");
}

// A null title gives the dialog the title "UI_CAM Debug". Back and Cancel stop whatever the option
// says, while Apply counts as OK. That the final Apply returns true also shows that the earlier No
// is not carried over to a new prompt.
TEST_F(CamUtilTest, DebugPromptStopsOnNoBackOrCancel) {
  ui.expect("UI_CAM Debug").set("Continue ?", "No").ok();
  EXPECT_FALSE(UI_CAM_debug_continue_dialog(nullptr));
  ui.back();
  EXPECT_FALSE(UI_CAM_debug_continue_dialog(nullptr));
  ui.cancel();
  EXPECT_FALSE(UI_CAM_debug_continue_dialog(nullptr));
  ui.apply();
  EXPECT_TRUE(UI_CAM_debug_continue_dialog(nullptr));
}

// ---- names -----------------------------------------------------------------------------

struct NameCase {
  // Not owned: the rows for long names point into the strings declared ahead of the table, which
  // have to outlive it.
  const char* name;
  CAM_name_first_char_t rule;
  std::vector<std::string> warning;  // empty: accepted
};

TEST_F(CamUtilTest, NamesAreCheckedWithTheCoreRules) {
  // The limit is inclusive, so 30 characters pass and 31 are refused.
  const std::string thirty(30, 'A');
  const std::string thirty_one(31, 'A');
  // An underscore is legal inside a name, as in CAVITY_MILL, but not as its first character, as in
  // _X. A leading digit depends on the rule: 1ST.OP-2 passes with letter or digit, 1ST fails with
  // letter.
  const NameCase cases[] = {
      {"CAVITY_MILL", CAM_NAME_FIRST_LETTER, {}},
      {thirty.c_str(), CAM_NAME_FIRST_LETTER_OR_DIGIT, {}},
      {"1ST.OP-2", CAM_NAME_FIRST_LETTER_OR_DIGIT, {}},
      {thirty_one.c_str(), CAM_NAME_FIRST_LETTER_OR_DIGIT, {"The name must be no more", "than 30 characters."}},
      {"", CAM_NAME_FIRST_LETTER_OR_DIGIT, {"No name specified."}},
      {"none", CAM_NAME_FIRST_LETTER_OR_DIGIT, {"The specified name is reserved."}},
      {"A B",
       CAM_NAME_FIRST_LETTER_OR_DIGIT,
       {"The specified name contains illegal characters.", "The name must only consists of letters, digits,",
        "periods, underscores and dashes."}},
      {"1ST", CAM_NAME_FIRST_LETTER, {"The name must begin with a letter."}},
      {"_X", CAM_NAME_FIRST_LETTER_OR_DIGIT, {"The name must begin with", "a letter or a number."}},
  };
  for (const auto& c : cases) {
    // Messages pile up over the loop, so each row is judged by the growth of the count and not by
    // its total.
    std::size_t before = ui.messages().size();
    bool ok = UI_CAM_is_valid_name(kOperationClass, c.name, c.rule);
    EXPECT_EQ(ok, c.warning.empty()) << c.name;
    if (c.warning.empty()) {
      EXPECT_EQ(ui.messages().size(), before) << c.name;
      continue;
    }
    // Stops the test when no message came, as back() on an empty list is undefined.
    ASSERT_EQ(ui.messages().size(), before + 1) << c.name;
    const auto& m = ui.messages().back();
    EXPECT_EQ(m.kind, MessageKind::Warning);
    EXPECT_EQ(m.title, "Invalid Name");
    EXPECT_THAT(m.lines, ElementsAreArray(c.warning)) << c.name;
  }
}

TEST_F(CamUtilTest, NameInUseForTheClassIsRefused) {
  // Registered in capitals and tried in lower case below: the comparison ignores case.
  host::cam::add_used_name(kOperationClass, "ROUGH");
  EXPECT_FALSE(UI_CAM_is_valid_name(kOperationClass, "rough", CAM_NAME_FIRST_LETTER_OR_DIGIT));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Invalid Name");
  EXPECT_THAT(ui.messages()[0].lines, ElementsAre("The name you entered has", "already been used."));
  EXPECT_TRUE(UI_CAM_is_valid_name(kOperationClass + 1, "ROUGH", CAM_NAME_FIRST_LETTER_OR_DIGIT));
}

TEST_F(CamUtilTest, LengthWarningIsTranslatedBeforeTheNumberIsPutIn) {
  // The key is the text with %d still in it. Putting in the number first would look up "than 30
  // characters." and find no translation.
  host::set_translation("The name must be no more\nthan %d characters.", "Höchstens %d Zeichen.");
  UI_CAM_name_error_dialog(CAM_NAME_TOO_LONG, CAM_NAME_FIRST_LETTER);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_THAT(ui.messages()[0].lines, ElementsAre("Höchstens 30 Zeichen."));
}

// A translation is data: one that asks for strings where the number goes is
// shown as written instead of being read as a format.
TEST_F(CamUtilTest, ATranslationWithOtherConversionsIsNotReadAsAFormat) {
  host::set_translation("The name must be no more\nthan %d characters.", "%s%s%s%n max %d");
  UI_CAM_name_error_dialog(CAM_NAME_TOO_LONG, CAM_NAME_FIRST_LETTER);
  ASSERT_EQ(ui.messages().size(), 1u);
  // The 30 appears once, for the three %s together; the closing %d yields nothing and %n stays as
  // plain text.
  EXPECT_THAT(ui.messages()[0].lines, ElementsAre("30%n max "));
}

TEST_F(CamUtilTest, UnknownCheckResultIsAnInternalError) {
  // Caught by hand instead of with EXPECT_THROW so that code and message can both be checked.
  try {
    UI_CAM_name_error_dialog(static_cast<CAM_name_result_t>(9), CAM_NAME_FIRST_LETTER);
    FAIL() << "no error raised";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), host::kInternalErrorCode);
    EXPECT_EQ(e.message(), "Not a member of CAM_name_result_t.\n");
  }
  // The error is raised before any dialog is put up.
  EXPECT_TRUE(ui.messages().empty());
}

}  // namespace
