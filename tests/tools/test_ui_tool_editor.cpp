/*
 * Tests drive the tool editor dialog through a scripted user. A test fills a tool with attributes,
 * queues the user's steps on `ui`, and then calls edit(), which plays the steps and returns the
 * editor's answer. What the dialog showed, both on opening and on closing, is then read from the
 * recorded dialogs, and what was stored is read from the tool itself. The steps must be queued
 * before edit() runs. One tool and one growing list of dialog records serve a whole test, so loops
 * over cases note the list's size first to find their own record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/cam/cutter.hpp"
#include "host/cam/feeds_speeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/tool_checks.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host_test.hpp"
#include "tools/ui_tool_editor.hpp"

namespace {

// Radians in one degree. The tool holds angles in radians while the dialog shows degrees, so a
// stored 60.0 * kEdDeg appears as "60".
constexpr double kEdDeg = 0.01745329251994328;

// Googletest builds a new fixture for each test, so tool and material start fresh there, but the
// cases inside one test's loop share them.
class ToolEditorTest : public host::testing::HostTest {
 protected:
  // Runs the editor on the tool with the caller flags; answers its answer.
  int edit(int flag_a = 0, int flag_b = 1) {
    // The flags are passed as the addresses of this method's own parameters, so nothing written to
    // them reaches the test. With flag_b 0 the title reads "Specify ..." and the fields start
    // blank or at defaults; with 1 it reads "Edit ... for" the tool's name and the fields load
    // from the tool.
    int answer = 0;
    UI_TOOL_editor_run(&tool, &material, &flag_a, &flag_b, &answer);
    return answer;
  }
  void make(int type, int subtype) { CUTTER_init_cutter(&tool, type, subtype); }
  // This is the first dialog of the test, not the latest: after a second edit() it still returns
  // the first record. Call it only after edit() has run, since front() on an empty list is
  // undefined. Tests that need a later dialog use dialogs().back() or an index.
  const host::DialogRecord& shown() const { return ui.dialogs().front(); }
  std::string value(const char* label, int occurrence = 1) const {
    const host::EntrySnapshot* entry = shown().shown(label, occurrence);
    return entry ? entry->value : "<none>";
  }
  // The toolkit index of an entry as the dialog showed it.
  int index_of(const char* label, int occurrence = 1) const {
    // A toggle's value field comes directly after the toggle, so callers add 1 to this index and
    // address the field as "@n". A missing label gives -1, which would turn into entry 0 after
    // that addition.
    const host::EntrySnapshot* entry = shown().shown(label, occurrence);
    return entry ? entry->index : -1;
  }
  // Copies the tool's own attributes so that a later comparison notices values added, removed or
  // changed. The subtype is a separate member and is not covered, so tests that care about it
  // compare tool_subtype as well.
  std::map<int, ZQS::AttributeValue> own_values() const {
    std::map<int, ZQS::AttributeValue> values;
    for (int index : tool.own_indexes()) values[index] = tool.own_value(index);
    return values;
  }

  ZQS::PARAM tool{"T1", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
  std::string material = "HSS";
};

// ---- the frame: titles, cue, help, common values -----------------------------

TEST_F(ToolEditorTest, NewToolStartsEmptyWithClwLeftAndFirstSubtype) {
  // The tool is given subtype 2, a catalog number and direction 2 (CCLW), so that the blank field,
  // "CLW" and "Standard" seen below can only come from the start-up reset and not from the tool.
  make(3, 2);
  tool.set_string(1043, "CAT-1");
  tool.set_int(1042, 2);
  ui.cancel();
  EXPECT_EQ(edit(0, 0), UI_TOOL_kEditorCancel);
  EXPECT_EQ(shown().title, "Specify Turning tool data");
  EXPECT_EQ(shown().cue, "Turning Tool");
  EXPECT_EQ(value("Catalog Number"), "");
  EXPECT_EQ(value("Direction"), "CLW");
  EXPECT_EQ(value("Orientation"), "Left");
  // Entry 2 is the subtype choice here; elsewhere the same entry is scripted as "kind:8#1", the
  // first entry of kind 8.
  EXPECT_EQ(shown().at_show[2].value, "Standard");
  EXPECT_EQ(shown().help_stack, std::vector<std::string>{"UI_CAM_TURN"});
  EXPECT_TRUE(host::help_stack().empty());
  // Cancel puts back the tool the start-up reset to the first subtype.
  EXPECT_EQ(tool.tool_subtype, 2);
  EXPECT_EQ(tool.ask_string(1043), "CAT-1");
}

// A stored text that begins with a blank loads as empty, and one of 25 letters loads as its first
// 20. OK then writes the shown text back, so the tool ends up with the shortened value.
TEST_F(ToolEditorTest, CatalogNumberLoadsAndStoresAtMostTwentyCharacters) {
  struct Case {
    const char* stored;
    const char* shown;
  } cases[] = {{" LEADING", ""}, {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"}, {"SHORT", "SHORT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    make(1, 1);
    tool.set_string(1043, c.stored);
    // Records pile up over the cases, so the size before edit() is the index of this case's
    // dialog.
    const std::size_t before = ui.dialogs().size();
    ui.ok();
    EXPECT_EQ(edit(), UI_TOOL_kEditorOk);
    const host::DialogRecord& record = ui.dialogs()[before];
    EXPECT_EQ(record.shown("Catalog Number")->value, c.shown);
    // A removed attribute and one that holds an empty text both count as blank here.
    EXPECT_EQ(tool.has_own(1043) ? tool.ask_string(1043) : std::string(), c.shown);
  }
}

// The name of 70 letters is cut to 60. With the 27 characters in front of it the title has 87,
// well within the limit of 132.
TEST_F(ToolEditorTest, EditingTitleCutsTheNameToSixtyBytes) {
  make(1, 1);
  tool.set_name(std::string(70, 'N'));
  ui.cancel();
  edit(0, 1);
  EXPECT_EQ(shown().title, "Edit Milling tool data for " + std::string(60, 'N'));
  EXPECT_LE(shown().title.size(), 132u);
}

// Types 6 and 13 have neither help nor picture. They take the milling cue but the "Turret Face No"
// label, so the cue and the number label do not follow the same grouping of types.
TEST_F(ToolEditorTest, KindsShowTheirHelpPictureAndNumberLabel) {
  struct Case {
    int type;
    int subtype;
    const char* help;  // "" none
    const char* picture;
    const char* cue;
    const char* number;
  } cases[] = {
      {1, 3, "UI_CAM_MILL", "ui_tool_mill_10param.ubm", "Milling Tool", "Tool Number"},
      {2, 1, "UI_CAM_DRILL", "ui_tool_drill.ubm", "Drilling Tool", "Tool/Face no"},
      {3, 3, "UI_CAM_TURN", "ui_tool_turn_boringbar.ubm", "Turning Tool", "Turret Face No"},
      {4, 2, "UI_CAM_GROOVE", "ui_tool_groove_ringtype.ubm", "Grooving Tool", "Turret Face No"},
      {5, 2, "UI_CAM_THREAD", "ui_tool_thread_buttress.ubm", "Threading Tool", "Turret Face No"},
      {7, 1, "UI_CAM_BARREL", "ui_tool_barrel.ubm", "Barrel Cutter", "Tool Number"},
      {8, 1, "UI_CAM_TCUTTER", "ui_tool_tcutter.ubm", "T-Cutter", "Tool Number"},
      {6, 1, "", "", "Milling Tool", "Turret Face No"},
      {13, 1, "", "", "Milling Tool", "Turret Face No"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    make(c.type, c.subtype);
    const std::size_t before = ui.dialogs().size();
    ui.cancel();
    EXPECT_EQ(edit(), UI_TOOL_kEditorCancel);
    const host::DialogRecord& record = ui.dialogs()[before];
    EXPECT_EQ(record.cue, c.cue);
    // The record keeps the help stack as it was for the dialog, while host::help_stack() below is
    // the live one, which must be empty again once the editor returns.
    EXPECT_EQ(record.help_stack.empty() ? std::string() : record.help_stack.back(), c.help);
    // When a kind has a picture it is the first entry of the dialog; otherwise another kind of
    // entry stands there and the picture counts as "".
    const bool has_picture = record.at_show.front().kind == MT_KIND_PIXMAP;
    EXPECT_EQ(has_picture ? record.at_show.front().pixmap : std::string(), c.picture);
    EXPECT_NE(record.shown(c.number), nullptr);
    EXPECT_EQ(record.shown("CUTCOM Reg") == nullptr, c.type == 2);
    EXPECT_EQ(record.shown("Orientation") != nullptr, c.type >= 3 && c.type <= 5);
    // No TOOL_MATERIAL definition is registered in this test. The material tests further down
    // register one and can then press this button.
    EXPECT_EQ(record.shown("Tool Material"), nullptr);
    EXPECT_TRUE(host::help_stack().empty());
  }
}

TEST_F(ToolEditorTest, UnknownSubtypeRaisesItsKindsError) {
  struct Case {
    int type;
    int subtype;
    const char* text;
  } cases[] = {{3, 4, "Wrong subtype for turn tool"},
               {4, 3, "Wrong subtype for groove tool"},
               {5, 0, "Wrong subtype for thread tool"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Type and subtype are written directly instead of through make(), which puts a pair into the
    // tool that the editor has no page for.
    tool.tool_type = c.type;
    tool.tool_subtype = c.subtype;
    try {
      edit();
      ADD_FAILURE() << "no error";
    } catch (const host::Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.text), std::string::npos) << error.what();
    }
    // The error leaves the editor by exception, and the help stack must be unwound on that path
    // too.
    EXPECT_TRUE(host::help_stack().empty());
  }
}

// ---- loading and storing per kind ---------------------------------------------

TEST_F(ToolEditorTest, TurningButtonShowsTwiceTheWidthAndHalfTheNoseDiameter) {
  // The button subtype converts both ways. Width 5 is shown as 10 and nose diameter 4 as radius 2;
  // on OK, 10 / 2 gives 5 and 2 * 2 gives 4, so an untouched tool keeps its numbers.
  make(3, 2);
  tool.set_real(1021, 5.0);
  tool.set_real(1026, 4.0);
  tool.set_real(1044, 1.0);
  ui.ok();
  EXPECT_EQ(edit(), UI_TOOL_kEditorOk);
  EXPECT_EQ(value("(W) Holder Width"), "10");
  EXPECT_EQ(value("(R) Nose Radius"), "2");
  EXPECT_FALSE(shown().shown("(LA) Lead Angle")->sensitive);
  EXPECT_DOUBLE_EQ(tool.ask_real(1021), 5.0);
  EXPECT_DOUBLE_EQ(tool.ask_real(1026), 4.0);
}

// The same field serves a different attribute for each threading subtype. Only the included angle
// is converted: typing 7 stores 7 * kEdDeg, about 0.122, whereas the nose radius and nose width
// store 7 as typed.
TEST_F(ToolEditorTest, ThreadingFifthFieldUsesTheSubtypesAttributeBothWays) {
  struct Case {
    int subtype;
    int attribute;
    const char* label;
    double stored;  // as the tool holds it
    const char* shown;
    double typed_back;  // the tool's value after typing 7 into the field
  } cases[] = {{1, 1024, "(IA) Included Angle", 60.0 * kEdDeg, "60", 7.0 * kEdDeg},
               {2, 1037, "(R) Nose Radius", 0.4, "0.4", 7.0},
               {3, 1023, "(NW) Nose Width", 1.5, "1.5", 7.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    make(5, c.subtype);
    tool.set_real(c.attribute, c.stored);
    const std::size_t before = ui.dialogs().size();
    ui.set(c.label, "7").ok();
    EXPECT_EQ(edit(), UI_TOOL_kEditorOk);
    EXPECT_EQ(ui.dialogs()[before].shown(c.label)->value, c.shown);
    EXPECT_NEAR(tool.ask_real(c.attribute), c.typed_back, 1e-12);
    EXPECT_EQ(tool.tool_subtype, c.subtype);
  }
}

// Changing the subtype inside the open dialog gives the first five fields new labels and new
// values. Holder length lies outside those five, so its 77 must survive the switch and be stored
// again on OK.
TEST_F(ToolEditorTest, GroovingRingTypeRelabelsAndReloadsTheFirstFiveFields) {
  make(4, 1);
  tool.set_real(1020, 77.0);
  ui.set("kind:8#1", "Ring Type Joint").ok();
  EXPECT_EQ(edit(), UI_TOOL_kEditorOk);
  const host::DialogRecord& record = shown();
  const char* ring[] = {"(NW) Nose Width", "(IW) Insert Width", "(DP) Max Depth", "(LA) Lead Angle",
                        "(HA) Heel Angle"};
  const char* values[] = {"2", "6", "4", "23", "23"};
  for (int i = 0; i < 5; ++i) {
    // closed() looks the label up in the state at closing, where the new labels are in place. The
    // check for null must stop the test, because the next line dereferences the entry.
    ASSERT_NE(record.closed(ring[i]), nullptr) << ring[i];
    EXPECT_EQ(record.closed(ring[i])->value, values[i]) << ring[i];
  }
  // The other three keep what they showed.
  EXPECT_EQ(record.closed("(L) Holder Length")->value, "77");
  EXPECT_EQ(tool.tool_subtype, 2);
  EXPECT_DOUBLE_EQ(tool.ask_real(1023), 2.0);
  EXPECT_DOUBLE_EQ(tool.ask_real(1020), 77.0);
}

TEST_F(ToolEditorTest, CancelAfterSubtypeSwitchRestoresTheTool) {
  // The unary plus turns each lambda into a plain function pointer. Two lambdas have two different
  // types, and the braced list needs a single one.
  for (auto user : {+[](host::ScriptedDriver& u) { u.cancel(); }, +[](host::ScriptedDriver& u) { u.back(); }}) {
    make(3, 1);
    tool.set_real(1020, 123.0);
    tool.set_int(1040, 4);
    const auto before = own_values();
    ui.set("kind:8#1", "Boring Bar");
    user(ui);
    const int answer = edit();
    EXPECT_TRUE(answer == UI_TOOL_kEditorCancel || answer == UI_TOOL_kEditorBack);
    EXPECT_EQ(tool.tool_subtype, 1);
    EXPECT_EQ(own_values(), before);
  }
}

// Subtypes 2 and 3 are the 7-parameter and 10-parameter forms. Going down to 7 sets the three
// upper fields to 0, disables them and removes 1008 from the tool on OK; going back to 10 lets the
// upper radius be typed again.
TEST_F(ToolEditorTest, MillingSevenParameterZeroesUpperFieldsAndTenParameterReloads) {
  make(1, 3);
  tool.set_real(1008, 2.0);
  tool.set_real(1009, 3.0);
  tool.set_real(1010, 4.0);
  ui.set("kind:8#1", "7-parameter").ok();
  EXPECT_EQ(edit(), UI_TOOL_kEditorOk);
  for (const char* label : {"(R2) Upper Radius", "(X2) X Center R2", "(Y2) Y Center R2"}) {
    EXPECT_EQ(shown().closed(label)->value, "0") << label;
    EXPECT_FALSE(shown().closed(label)->sensitive) << label;
  }
  EXPECT_EQ(tool.tool_subtype, 2);
  EXPECT_FALSE(tool.has_own(1008));

  ui.set("kind:8#1", "10-parameter").set("(R2) Upper Radius", "1.5").ok();
  edit();
  EXPECT_EQ(tool.tool_subtype, 3);
  EXPECT_DOUBLE_EQ(tool.ask_real(1008), 1.5);
  // A third run, cancelled at once, shows that the stored subtype 3 is what the dialog opens with.
  // It has to be read through back(), because shown() still returns the first run.
  ui.cancel();
  edit();
  EXPECT_EQ(ui.dialogs().back().at_show[2].value, "10-parameter");
}

TEST_F(ToolEditorTest, BarrelAndTCutterKeepTheirSubtype) {
  for (int type : {7, 8}) {
    make(type, 1);
    // Subtype 5 is put in by hand to show that these two kinds neither reject nor rewrite the
    // number, unlike the turning, grooving and threading pages, which raise an error for an
    // unknown one.
    tool.tool_subtype = 5;
    ui.ok();
    EXPECT_EQ(edit(), UI_TOOL_kEditorOk);
    EXPECT_EQ(tool.tool_subtype, 5);
  }
}

TEST_F(ToolEditorTest, OffsetsAndRegistersFollowTheirToggles) {
  make(2, 1);
  tool.set_real(1035, 3.0);  // X offset, switched off below
  // First look at the layout, then edit by index.
  ui.cancel();
  edit();
  // Drilling labels this toggle "Y/Zoff" and milling labels it "Zoff"; both belong to attribute
  // 1034.
  const int yz_value = index_of("Y/Zoff") + 1;
  const int adjust_value = index_of("ADJUST Reg") + 1;
  const int number_value = index_of("Tool/Face no") + 1;
  ui.set("Xoff", "off")
      .set("Y/Zoff", "on")
      .set("@" + std::to_string(yz_value), "2.5")
      .set("ADJUST Reg", "on")
      .set("@" + std::to_string(adjust_value), "0")
      .set("Tool/Face no", "on")
      .set("@" + std::to_string(number_value), "0")
      .ok();
  EXPECT_EQ(edit(), UI_TOOL_kEditorOk);
  EXPECT_FALSE(tool.has_own(1035));
  EXPECT_DOUBLE_EQ(tool.ask_real(1034), 2.5);
  EXPECT_FALSE(tool.has_own(1040));  // a register on with 0 is removed
  ASSERT_TRUE(tool.has_own(1038));   // a tool number on with 0 is stored
  EXPECT_EQ(tool.ask_int(1038), 0);
}

// A register is stored only when its toggle is on and its value is not 0:
// a tool with registers of its own loses one switched on with 0 as surely
// as one switched off; a tool number switched on with 0 is stored.
TEST_F(ToolEditorTest, ARegisterOnWithZeroIsRemovedFromAToolThatHasOne) {
  struct Row {
    const char* what;
    const char* toggle;  // "on" or "off"
    const char* value;
    int stored;  // -1: removed
  };
  const Row rows[] = {
      {"on with 0", "on", "0", -1},
      {"off with a value", "off", "5", -1},
      {"on with a value", "on", "5", 5},
  };
  for (const char* label : {"ADJUST Reg", "CUTCOM Reg"}) {
    // 1040 is the ADJUST register and 1041 the CUTCOM register. Both are set for every row, so the
    // one not under test shows whether an edit spills over.
    const int attribute = std::string(label) == "ADJUST Reg" ? 1040 : 1041;
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(label) + ", " + row.what);
      make(1, 3);
      tool.set_int(1040, 7);
      tool.set_int(1041, 9);
      tool.set_int(1038, 4);
      ui.cancel();
      edit();
      ASSERT_EQ(value(label), "on") << "a register of its own loads switched on";
      const int field = index_of(label) + 1;
      const int number = index_of("Tool Number") + 1;
      // The value first: a field whose toggle is off takes no typing.
      ui.set("@" + std::to_string(field), row.value)
          .set(label, row.toggle)
          .set("@" + std::to_string(number), "0")
          .ok();
      EXPECT_EQ(edit(), UI_TOOL_kEditorOk);
      if (row.stored < 0) {
        EXPECT_FALSE(tool.has_own(attribute));
      } else {
        ASSERT_TRUE(tool.has_own(attribute));
        EXPECT_EQ(tool.ask_int(attribute), row.stored);
      }
      // The other register keeps its value; the number on with 0 is stored.
      const int other = attribute == 1040 ? 1041 : 1040;
      ASSERT_TRUE(tool.has_own(other));
      EXPECT_EQ(tool.ask_int(other), other == 1040 ? 7 : 9);
      ASSERT_TRUE(tool.has_own(1038));
      EXPECT_EQ(tool.ask_int(1038), 0);
    }
  }
}

// The first run only finds the position of the toggle and shows that its field starts disabled.
// The second switches it on, and at closing the field must be enabled and hold the focus.
TEST_F(ToolEditorTest, TogglesMakeTheirFieldSensitiveAndFocused) {
  make(1, 1);
  ui.cancel();
  edit();
  const int zoff = index_of("Zoff");
  EXPECT_FALSE(shown().at_show[static_cast<std::size_t>(zoff + 1)].sensitive);
  ui.set("Zoff", "on").cancel();
  edit();
  const host::DialogRecord& record = ui.dialogs().back();
  EXPECT_TRUE(record.at_close[static_cast<std::size_t>(zoff + 1)].sensitive);
  EXPECT_EQ(record.focus_at_close, zoff + 1);
}

// ---- checks --------------------------------------------------------------------

TEST_F(ToolEditorTest, BarrelAndTCutterRulesInOrder) {
  struct Case {
    const char* what;
    int type;
    double s[8];  // D R R1 R2 L FL Y SD
    int flutes;
    int code;
  } cases[] = {
      {"negative D", 7, {-1, 6, 0, 0, 20, 4, 2, 1}, 2, 1},
      {"negative SD", 7, {10, 6, 0, 0, 20, 4, 2, -1}, 2, 99},
      {"SD at D", 8, {10, 0, 0, 0, 20, 4, 0, 10}, 2, 96},
      {"negative R1", 7, {10, 6, -1, 0, 20, 4, 2, 1}, 2, 87},
      {"negative R2", 7, {10, 6, 0, -1, 20, 4, 2, 1}, 2, 88},
      {"negative L", 7, {10, 6, 0, 0, -1, -2, 2, 1}, 2, 3},
      {"negative FL", 7, {10, 6, 0, 0, 20, -1, 2, 1}, 2, 6},
      {"FL above L", 7, {10, 6, 0, 0, 3, 4, 2, 1}, 2, 7},
      {"negative flutes", 7, {10, 6, 0, 0, 20, 4, 2, 1}, -1, 8},
      {"R not positive", 7, {10, 0, 0, 0, 20, 4, 2, 1}, 2, 86},
      {"FL above 2R", 7, {10, 6, 0, 0, 20, 13, 2, 1}, 2, 98},
      {"FL at 2R with radii", 7, {20, 5, 1, 1, 20, 10, 5, 1}, 2, 97},
      {"R1 above R", 7, {20, 5, 6, 0, 20, 8, 5, 1}, 2, 89},
      {"R2 above R", 7, {20, 5, 0, 6, 20, 8, 5, 1}, 2, 90},
      {"a negative", 7, {20, 5, 1, 0, 20, 8, 9, 1}, 2, 91},
      {"b negative", 7, {20, 5, 0, 1, 20, 8, -5, 1}, 2, 92},
      {"T-cutter R1+R2 above FL", 8, {30, 0, 3, 3, 60, 5, 0, 10}, 2, 100},
      {"T-cutter R2 meets shank", 8, {30, 0, 1, 10, 60, 20, 0, 10}, 2, 101},
      {"T-cutter R1 at half D", 8, {30, 0, 15, 1, 60, 20, 0, 1}, 2, 102},
      {"T-cutter sound", 8, {30, 0, 1, 1, 60, 5, 0, 10}, 6, 0},
      {"other type", 1, {-1, 0, 0, 0, 0, 0, 0, 0}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh array is filled for each case because the check may write to it: it can lower the
    // shank diameter in s[7]. Slots 8 to 12 stay 0.
    double s[13] = {};
    std::copy(c.s, c.s + 8, s);
    EXPECT_EQ(UI_TOOL_editor_check_barrel_tcutter(c.type, s, c.flutes), c.code);
  }
}

TEST_F(ToolEditorTest, SoundBarrelGetsItsShankDiameterLimited) {
  // The typed shank of 9.9 is above the limit for this barrel. Half the diameter less the radius
  // is 5 - 6 = -1, the root of 32 is about 5.657, and twice their sum is about 9.314, which
  // replaces 9.9 in s[7].
  double s[13] = {10, 6, 0, 0, 20, 4, 2, 9.9};
  EXPECT_EQ(UI_TOOL_editor_check_barrel_tcutter(CUTTER_TYPE_BARREL, s, 2), 0);
  EXPECT_NEAR(s[7], 2 * std::fabs((5 - 6) + std::sqrt(36.0 - 4.0)), 1e-12);
  EXPECT_NEAR(s[7], 9.31, 0.01);
}

// The limit is applied to the values being stored, not to the entry on screen. The field still
// reads 9.9 at closing while attribute 1012 receives about 9.314.
TEST_F(ToolEditorTest, BarrelStoresTheLimitedShankWhileTheFieldKeepsTheTyped) {
  make(7, 1);
  ui.set("(D) Diameter", "10")
      .set("(SD) Shank Diameter", "9.9")
      .set("(R) Barrel Radius", "6")
      .set("(R1) Lower Radius", "0")
      .set("(R2) Upper Radius", "0")
      .set("(FL) Flute Length", "4")
      .set("(Y) Y Center", "2")
      .set("(L) Length", "20")
      .ok();
  EXPECT_EQ(edit(), UI_TOOL_kEditorOk);
  EXPECT_NEAR(tool.ask_real(1012), 2 * std::fabs(-1 + std::sqrt(32.0)), 1e-9);
  EXPECT_EQ(shown().closed("(SD) Shank Diameter")->value, "9.9");
}

TEST_F(ToolEditorTest, CheckMessagesKeepTheDialogOpen) {
  struct Case {
    int type;
    int subtype;
    const char* field;
    const char* typed;
    const char* title;
    const char* text;
  } cases[] = {
      {1, 1, "(D) Diameter", "-1", "Message", "Diameter must not be negative."},
      {1, 1, "(FL)Flute Length", "500", "Message", "Flute length must not be greater than the length."},
      {8, 1, "(R1) Lower Radius", "5", "Message", "Lower and upper radius together must not be greater than the flute length."},
      {1, 1, "Catalog Number", "A*B", "Message", "Catalog number may hold printable characters only, and no '*'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    make(c.type, c.subtype);
    const auto before = own_values();
    const std::size_t messages = ui.messages().size();
    // The OK is refused with a message and the dialog stays open, so the script needs the Cancel
    // after it to end the run. The answer is therefore Cancel and the tool's values are unchanged.
    ui.set(c.field, c.typed).ok().cancel();
    EXPECT_EQ(edit(), UI_TOOL_kEditorCancel);
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().title, c.title);
    EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.text});
    EXPECT_EQ(own_values(), before);
  }
}

TEST_F(ToolEditorTest, NegativeNumberNamesToolOrFace) {
  struct Case {
    int type;
    int subtype;
    const char* toggle;
    const char* text;
  } cases[] = {{1, 1, "Tool Number", "Tool number cannot be negative and greater than 2147483647"},
               {3, 1, "Turret Face No", "Face number cannot be negative and greater than 2147483647"},
               {6, 1, "Turret Face No", "Face number cannot be negative and greater than 2147483647"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle);
    make(c.type, c.subtype);
    tool.set_real(1044, 1.0);
    const std::size_t before = ui.dialogs().size();
    ui.cancel();
    edit();
    // The value field is addressed by position, so a cancelled run comes first to learn the
    // toggle's index for this kind.
    const int field = ui.dialogs()[before].shown(c.toggle)->index + 1;
    ui.set(c.toggle, "on").set("@" + std::to_string(field), "-5").ok().cancel();
    EXPECT_EQ(edit(), UI_TOOL_kEditorCancel);
    EXPECT_EQ(ui.messages().back().title, "Error");
    EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.text});
    EXPECT_FALSE(tool.has_own(1038));
  }
}

TEST_F(ToolEditorTest, FivePameterMillingReadsUnusedSlotsAsUnset) {
  make(1, 1);
  UI_TOOL_editor_record_s probe;
  // Starts as true so that the test fails if the scripted step never runs.
  bool read_error = true;
  // The step runs inside edit() while the dialog is open, because the read needs live entries. All
  // slots are filled with 5.0 beforehand, so finding UI_TOOL_kUnset in slots 8 to 12 proves that
  // the read wrote them.
  ui.run("read back", [&] {
      probe.tool = &tool;
      probe.type = 1;
      probe.mill_kind = 0;
      std::fill(probe.s, probe.s + 13, 5.0);
      read_error = UI_TOOL_editor_mill_read(host::open_dialogs().back(), &probe);
    }).cancel();
  edit();
  EXPECT_FALSE(read_error);
  for (int slot = 8; slot < 13; ++slot) EXPECT_EQ(probe.s[slot], UI_TOOL_kUnset) << slot;
}

// Zoff is switched on but its value stays 0. The temporary tool then carries no entry for 1034,
// and after OK the tool answers UI_TOOL_kUnset for it. A register switched on with 0 is handled
// differently: it is removed.
TEST_F(ToolEditorTest, OffsetOnWithZeroIsUnsetOnOkAndLeftOutOfTheDisplay) {
  host::geom::set_work_part("editor.prt");
  make(1, 1);
  ui.set("Zoff", "on").press("Display Tool").ok();
  EXPECT_EQ(edit(), UI_TOOL_kEditorOk);
  ASSERT_EQ(host::cam::temporary_tools_shown().size(), 1u);
  EXPECT_EQ(host::cam::temporary_tools_shown()[0].values.count(1034), 0u);
  EXPECT_EQ(host::cam::temporary_tools_shown()[0].type, 1);
  EXPECT_DOUBLE_EQ(tool.ask_real(1034), UI_TOOL_kUnset);
}

// ---- reading back common fields, unchanged OK, end of input, typed numbers --------

TEST_F(ToolEditorTest, KindWithoutPageReadsTheCommonFieldsBack) {
  make(6, 1);
  ui.cancel();
  edit();
  const int number = index_of("Turret Face No") + 1;
  const int cutcom = index_of("CUTCOM Reg") + 1;
  ui.set("Turret Face No", "on")
      .set("@" + std::to_string(number), "12")
      .set("CUTCOM Reg", "on")
      .set("@" + std::to_string(cutcom), "7")
      .set("Direction", "CCLW")
      .set("Catalog Number", "K-77")
      .ok();
  EXPECT_EQ(edit(), UI_TOOL_kEditorOk);
  EXPECT_EQ(tool.ask_int(1038), 12);
  EXPECT_EQ(tool.ask_int(1041), 7);
  EXPECT_EQ(tool.ask_int(1042), 2);
  EXPECT_EQ(tool.ask_string(1043), "K-77");
}

// An OK without edits must not add defaults as own values, drop existing ones or drift through
// unit conversion, so the complete set is compared before and after.
TEST_F(ToolEditorTest, UnchangedOkWritesNothing) {
  for (int type : {1, 2, 3, 4, 5, 6, 7, 8}) {
    SCOPED_TRACE(type);
    make(type, 1);
    tool.set_real(1044, 2.0);
    tool.set_int(1042, 1);
    tool.set_int(1040, 3);
    tool.set_string(1043, "C1");
    if (type == 7) {  // a barrel the check passes unchanged
      // The shank of 9 lies below the limit of about 9.31 that these sizes give, so the check does
      // not lower it and the values can come back equal.
      for (auto [a, v] : std::initializer_list<std::pair<int, double>>{
               {1000, 10}, {1011, 6}, {1013, 0}, {1014, 0}, {1001, 20}, {1002, 4}, {1015, 2}, {1012, 9}})
        tool.set_real(a, v);
    }
    const auto before = own_values();
    const int subtype = tool.tool_subtype;
    ui.ok();
    EXPECT_EQ(edit(), UI_TOOL_kEditorOk);
    EXPECT_EQ(own_values(), before);
    EXPECT_EQ(tool.tool_subtype, subtype);
  }
}

// A script that runs out without pressing a button counts as one Cancel. The count of one dialog
// shows that the editor does not open again to wait for more input.
TEST_F(ToolEditorTest, EndOfInputCancelsOnce) {
  make(1, 1);
  const auto before = own_values();
  ui.endOfInput();
  EXPECT_EQ(edit(), UI_TOOL_kEditorCancel);
  EXPECT_EQ(ui.dialogs().size(), 1u);
  EXPECT_EQ(own_values(), before);
}

TEST_F(ToolEditorTest, TypedNumbersOutOfRangeAreRefused) {
  make(1, 1);
  ui.cancel();
  edit();
  const int number = index_of("Tool Number") + 1;
  for (const char* typed : {"99999999999", "1e400", "nan"}) {
    SCOPED_TRACE(typed);
    // Replacing the driver drops steps left over from a run that ended in an exception, so they
    // cannot play into the next one.
    ui = host::ScriptedDriver();
    ui.set("@" + std::to_string(number), typed);
    EXPECT_THROW(edit(), std::exception);
  }
  ui = host::ScriptedDriver();
  // Large values alone are no reason to refuse: 1e300 fits a double, and the flute length of 1e299
  // stays below the length, so the order check passes.
  ui.set("(D) Diameter", "1e300").set("(L) Length", "1e300").set("(FL)Flute Length", "1e299").ok();
  EXPECT_EQ(edit(), UI_TOOL_kEditorOk);
  EXPECT_DOUBLE_EQ(tool.ask_real(1000), 1e300);
}

// ---- library rule ----------------------------------------------------------------

TEST_F(ToolEditorTest, LibraryToolAsksOnlyWhenItsValuesChanged) {
  struct Case {
    const char* what;
    int type;
    int subtype;
    std::function<void(host::ScriptedDriver&)> user;
    bool asked;
    bool keeps_library;
  } cases[] = {
      {"unchanged", 1, 2, [](auto& u) { u.ok(); }, false, true},
      {"diameter, No", 1, 2, [](auto& u) { u.set("(D) Diameter", "12").ok().answer("&No"); }, true, true},
      {"diameter, Yes", 1, 2, [](auto& u) { u.set("(D) Diameter", "12").ok().answer("&Yes"); }, true, false},
      {"catalog, Yes", 2, 1, [](auto& u) { u.set("Catalog Number", "NEW").ok().answer("&Yes"); }, true, false},
      {"turning lead angle", 3, 1, [](auto& u) { u.set("(LA) Lead Angle", "12").ok(); }, false, true},
      {"seven to five", 1, 2, [](auto& u) { u.set("kind:8#1", "5-parameter").ok(); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make(c.type, c.subtype);
    tool.set_real(1044, 1.0);
    // Gives the "seven to five" case an own value to lose: 1006 must be gone after the switch
    // although the tool stays a library tool.
    tool.set_real(1006, 1.0);
    host::cam::take_library_values(&tool, "LIB-1");
    const auto before = own_values();
    const std::size_t messages = ui.messages().size();
    c.user(ui);
    EXPECT_EQ(edit(), UI_TOOL_kEditorOk);
    EXPECT_EQ(ui.messages().size(), messages + (c.asked ? 1 : 0));
    if (c.asked) {
      EXPECT_EQ(ui.messages().back().title, "Edit Tool");
    }
    EXPECT_EQ(CUTTER_is_library_tool(&tool), c.keeps_library);
    if (c.asked && c.keeps_library) {
      EXPECT_EQ(own_values(), before);
    }
    if (std::string(c.what) == "seven to five") {
      EXPECT_FALSE(tool.has_own(1006));
    }
    if (std::string(c.what) == "diameter, Yes") {
      EXPECT_DOUBLE_EQ(tool.ask_real(1000), 12.0);
    }
    // The next case uses the same tool, so its library reference is removed here.
    CUTTER_remove_libref(&tool);
  }
}

// ---- material -------------------------------------------------------------------

class ToolEditorMaterialTest : public ToolEditorTest {
 protected:
  // Sets up the material library. The materials are filed under "TM" whatever table is named, so a
  // test that passes another name gets a query without matches. The extra record under "OTHER"
  // shows that the query filters by table.
  void define(const std::string& table, std::vector<std::string> materials) {
    host::cam::set_feeds_speeds_definition("TOOL_MATERIAL", host::cam::FeedsSpeedsDefinition{"fs.lib", "fs.def", table});
    std::vector<ZQS::DBC_record_s> records;
    for (const std::string& m : materials) records.push_back({"MATERIALS", {{"FEEDS_SPEEDS_TABLE", "TM"}, {"TOOL_MATERIAL", m}}});
    records.push_back({"MATERIALS", {{"FEEDS_SPEEDS_TABLE", "OTHER"}, {"TOOL_MATERIAL", "NOT-MINE"}}});
    host::cam::register_library_database("fs.lib", "fs.def",
                                         {{"MATERIALS", "", "", {"FEEDS_SPEEDS_TABLE", "TOOL_MATERIAL"}, {}}},
                                         std::move(records));
  }
};

// The list opens with index 1 selected because material is "HSS", and the 140-letter name is cut
// to 132. The first OK closes the list and the Cancel closes the editor. The chosen material is
// kept even though the editor itself was cancelled.
TEST_F(ToolEditorMaterialTest, ListPreselectsCutsAndCopiesTheChoiceBack) {
  define("TM", {"CARBIDE", "HSS", std::string(140, 'M')});
  make(1, 1);
  ui.press("Tool Material").set("kind:13#1", "CARBIDE").ok().cancel();
  EXPECT_EQ(edit(), UI_TOOL_kEditorCancel);
  ASSERT_EQ(ui.dialogs().size(), 3u);
  const host::DialogRecord& list = ui.dialogs()[1];
  EXPECT_EQ(list.title, "Select Tool Material");
  EXPECT_EQ(list.cue, "Tool Material");
  ASSERT_EQ(list.at_show.size(), 1u);
  EXPECT_EQ(list.at_show[0].choices, (std::vector<std::string>{"CARBIDE", "HSS", std::string(132, 'M')}));
  EXPECT_EQ(list.at_show[0].list_selection, std::vector<int>{1});
  EXPECT_EQ(material, "CARBIDE");
  EXPECT_EQ(host::cam::feeds_speeds_log().query_texts.back(), "[FEEDS_SPEEDS_TABLE] == \"TM\"");
  // The three counters must be back at 0, which shows that the database, query and result opened
  // for the list were all closed.
  EXPECT_EQ(host::cam::feeds_speeds_log().databases_open, 0);
  EXPECT_EQ(host::cam::feeds_speeds_log().results_open, 0);
  EXPECT_EQ(host::cam::feeds_speeds_log().queries_open, 0);
}

// An unknown table runs its query, finds nothing and stays silent. A name with brackets or a quote
// would alter the query text, which has the form [FEEDS_SPEEDS_TABLE] == "TM", so it brings one
// message and no query at all.
TEST_F(ToolEditorMaterialTest, EmptyQueryAndBadTableNameChangeNothing) {
  struct Case {
    const char* table;
    std::size_t messages;
  } cases[] = {{"NONE-SUCH", 0}, {"TM] || [TOOL_MATERIAL", 1}, {"A\"B", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    define(c.table, {"CARBIDE"});
    make(1, 1);
    const std::size_t messages = ui.messages().size();
    const std::size_t queries = host::cam::feeds_speeds_log().query_texts.size();
    ui.press("Tool Material").cancel();
    EXPECT_EQ(edit(), UI_TOOL_kEditorCancel);
    EXPECT_EQ(material, "HSS");
    EXPECT_EQ(ui.messages().size(), messages + c.messages);
    EXPECT_EQ(host::cam::feeds_speeds_log().query_texts.size(), queries + (c.messages ? 0u : 1u));
  }
}

}  // namespace

namespace {

// Display Tool: a tool with a solid part is shown through a tool-dialog
// object (kept until the run ends), one without through a temporary tool.
TEST_F(ToolEditorTest, DisplayToolShowsTheSolidOrATemporaryTool) {
  host::geom::set_work_part("editor.prt");
  for (bool solid : {false, true}) {
    SCOPED_TRACE(solid);
    make(1, 1);
    if (solid) tool.set_tag(2103, 77);
    // The refresh count is taken per case, so the log is emptied before each run. The temporary
    // tools are not cleared and are compared with their earlier number instead.
    host::geom::clear_display_log();
    const std::size_t shown_before = host::cam::temporary_tools_shown().size();
    // Two presses without a solid give two temporary tools and exactly two refreshes; with a solid
    // they give no temporary tool and at least two refreshes.
    ui.set("(D) Diameter", "14").press("Display Tool").press("Display Tool").cancel();
    EXPECT_EQ(edit(), UI_TOOL_kEditorCancel);
    // Each press refreshes the display first (the solid display refreshes again itself).
    const int refreshes = host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh);
    if (solid) {
      EXPECT_GE(refreshes, 2);
    } else {
      EXPECT_EQ(refreshes, 2);
    }
    const auto& shown = host::cam::temporary_tools_shown();
    ASSERT_EQ(shown.size(), shown_before + (solid ? 0u : 2u));
    if (!solid) {
      // The display takes its diameter from the open dialog, as the text "14", before anything has
      // been stored in the tool.
      EXPECT_EQ(shown.back().values.at(1000), "14");
    }
    EXPECT_DOUBLE_EQ(tool.ask_real(1000), 10.0);  // Cancel: the edited tool keeps its value
  }
}

}  // namespace
