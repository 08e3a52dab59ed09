// Tool displays: the milling and turning displays made by the factories,
// their setters' rules, showing, hiding and moving a tool, the corrected
// position, the parked companion objects and destruction.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/CamUI_CstdBuilderDataObject.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/occurrence.hpp"
#include "host/om/object_model.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "tools/CamUI_ToolDisplayFactory.hpp"
#include "tools/ui_cutter.hpp"

namespace tool_display_test {
namespace {

using ZQS::CamUI::MillToolDisplay;
using ZQS::CamUI::ToolDisplay;
using ZQS::CamUI::ToolDisplayFactory;
using ZQS::CamUI::TurnToolDisplay;
using ZQS::Math::Point3;
using ZQS::Math::Vector3;

// Tests pass a display through keep when the fixture is to delete it. A display that a test
// deletes itself must not be passed to keep, or it would be deleted twice.
class ToolDisplayTest : public host::testing::HostTest {
 protected:
  // This body runs before the members are destroyed, so the displays are deleted while the sample
  // session and its tools still exist.
  ~ToolDisplayTest() override {
    for (ToolDisplay* display : made_) OM_delete_object(display);
  }
  template <class D>
  D* keep(D* display) {
    made_.push_back(display);
    return display;
  }
  ToolDisplay* mill(int mode = ToolDisplay::kWireFrame1) {
    return keep(ToolDisplayFactory::Create(sample.objects().mill_d12, mode));
  }
  // Changes the one sample drill in place and returns that same object, so a display made from an
  // earlier call shares its tool with later ones. Check a display before asking for the next type.
  PARAM* tool_of_type(int type, int subtype = 0) {
    PARAM* tool = sample.objects().drill_d6;
    tool->tool_type = type;
    tool->tool_subtype = subtype;
    return tool;
  }
  // Reads the position in the display parameters, which already has the tool offset worked in,
  // unlike the point given to Display. The parameters are not checked for null, so the display
  // needs a tool.
  static Point3 drawn_at(const ToolDisplay* display) {
    const CUTTER_display_param_t* param = display->GetToolDspParam();
    return {param->position[0], param->position[1], param->position[2]};
  }

  host::testing::SampleSession sample;
  std::vector<ToolDisplay*> made_;
};

// The tolerance absorbs the rounding of turned offsets. A failure is reported at these lines and
// not at the caller, so looping callers name their case with SCOPED_TRACE.
void expect_point(const Point3& got, double x, double y, double z) {
  EXPECT_NEAR(got.x, x, 1e-9);
  EXPECT_NEAR(got.y, y, 1e-9);
  EXPECT_NEAR(got.z, z, 1e-9);
}

TEST_F(ToolDisplayTest, SettersKeepSpeedAndModeInTheirRanges) {
  ToolDisplay* display = mill();
  EXPECT_EQ(display->GetSpeed(), 10) << "a new display runs at full speed";
  // The stored speed is held between 1 and 10. 200 still fits an unsigned char, so the cast leaves
  // it alone and it is the setter that brings it down to 10.
  const std::pair<int, int> speeds[] = {{0, 1}, {200, 10}, {5, 5}, {10, 10}};
  for (auto [given, stored] : speeds) {
    display->SetSpeed(static_cast<unsigned char>(given));
    EXPECT_EQ(display->GetSpeed(), stored) << given;
  }
  display->SetDisplayMode(5);
  EXPECT_EQ(display->GetDisplayMode(), 5) << "a display with a tool object may show the solid";
  display->SetDisplayMode(9);
  EXPECT_EQ(display->GetDisplayMode(), 5) << "not a mode: nothing changes";

  TOOL_s record;
  record.reals[0] = 8;
  // The limit holds at creation as well as in the setter: the solid mode asked for here is stored
  // as 4, and asking for 5 afterwards leaves 4 in place.
  ToolDisplay* legacy = keep(ToolDisplayFactory::Create(&record, 1, ToolDisplay::kSolidAssembly));
  EXPECT_EQ(legacy->GetDisplayMode(), 4) << "a legacy record has no solid";
  legacy->SetDisplayMode(5);
  EXPECT_EQ(legacy->GetDisplayMode(), 4);

  // Set before the display is made, because the mode is read straight after creation with no
  // setter in between.
  host::cam::tool_display_facts(sample.objects().mill_d12).tool_part_is_work_part = true;
  EXPECT_EQ(mill(ToolDisplay::kSolidAssembly)->GetDisplayMode(), 5);

  // Indexed by the mode given: 1 becomes 4, modes 2 to 4 move down by one, and 0, 5 and 6 stay as
  // they are. No two modes share a result.
  const int table[] = {0, 4, 1, 2, 3, 5, 6};
  for (int mode = 0; mode < 7; ++mode) EXPECT_EQ(ToolDisplay::TranslateMode(mode), table[mode]) << mode;
}

TEST_F(ToolDisplayTest, NullToolOrRecordInitialisesNothing) {
  // The cast chooses between the overloads for PARAM and TOOL_s, which a bare nullptr could not
  // do. Speed 0 instead of the usual 10 shows that the initialisation was skipped.
  ToolDisplay* display = keep(ToolDisplayFactory::Create(static_cast<PARAM*>(nullptr), 1));
  EXPECT_EQ(display->GetUiTool(), nullptr);
  EXPECT_EQ(display->GetToolDspObj(), nullptr);
  EXPECT_EQ(display->GetSpeed(), 0);
  ToolDisplay* legacy = keep(ToolDisplayFactory::Create(static_cast<TOOL_s*>(nullptr), 5, 1));
  EXPECT_EQ(legacy->GetToolDspParam(), nullptr);
  display->Display();  // nothing to show: no tool object, no companion objects
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_FALSE(display->IsToolVisible());
  // Companion objects parked and not made again: nothing is shown either.
  ToolDisplay* parked = mill();
  parked->Cleanup();
  parked->Display();
  EXPECT_FALSE(parked->IsToolVisible());
}

TEST_F(ToolDisplayTest, AnInvalidToolIsNotShownAndTheMessageSaysWhy) {
  struct Case {
    int result;
    const char* message;
  };
  const Case cases[] = {
      {15, "Tool holder can not be used with this insert shape. Dynamic tool preview removed."},
      {1, "Tool parameters are invalid. Dynamic tool preview removed."},
  };
  // One display serves both cases and is made before the first validation result is set, so the
  // tool has to be validated at the time of Display and not once at creation.
  ToolDisplay* display = mill();
  for (const Case& c : cases) {
    host::cam::tool_display_facts(sample.objects().mill_d12).validation = c.result;
    // Comparing the count before and after shows that nothing was drawn at all. The visibility
    // flag alone would also be false for a tool that was drawn and then hidden.
    const long long drawn = display->GetToolDspObj()->displays;
    const Point3 at{1, 2, 3};
    display->Display(&at);
    ASSERT_FALSE(ui.messages().empty());
    ASSERT_FALSE(ui.messages().back().lines.empty());
    EXPECT_EQ(ui.messages().back().lines.front(), c.message);
    EXPECT_FALSE(display->IsToolVisible());
    EXPECT_EQ(display->GetToolDspObj()->displays, drawn);
  }
}

TEST_F(ToolDisplayTest, DisplayDrawsTheOutlineAndUnDisplayTakesItAway) {
  ToolDisplay* display = mill();
  ASSERT_NE(display->GetTool(), nullptr) << "the outline record of the tool";
  EXPECT_GT(display->GetTool()->outline_count, 2);
  const Point3 at{10, 20, 30};
  const Vector3 axis{0, 0, 1};
  display->Display(&at, &axis);
  EXPECT_TRUE(display->IsToolVisible());
  EXPECT_TRUE(display->GetToolDspObj()->shown);
  const auto& shapes = host::geom::temp_displays();
  ASSERT_FALSE(shapes.empty());
  // This reference is used only until the next drawing. Drawing again takes shapes out of the list
  // and adds others, so the later checks go back to shapes itself.
  const auto& outline = shapes.back();
  EXPECT_EQ(outline.kind, host::geom::TempDisplay::Kind::Polyline);
  ASSERT_FALSE(outline.points.empty());
  EXPECT_NEAR(outline.points.front().z, 30, 1e-9) << "the outline starts at the tip";
  // The tool stands at x = 10, so the largest distance of an outline point from 10 is the radius
  // drawn. It must equal half of length attribute 1000.
  double widest = 0;
  for (const auto& p : outline.points) widest = std::max(widest, std::abs(p.x - 10));
  EXPECT_NEAR(widest, sample.objects().mill_d12->ask_length(1000) / 2, 1e-9) << "drawn at the tool's radius";

  // Drawn again elsewhere, the tool moves there: its last drawing goes, as
  // on a real screen, whatever else the screen shows.
  const std::size_t on_screen = shapes.size();
  const double mark[3] = {0, 0, 0};
  DSS_TEMP_display_markers(4, 1, mark);
  const Point3 further{50, 20, 30};
  display->Display(&further, &axis);
  ASSERT_EQ(shapes.size(), on_screen + 1) << "one outline and the marker";
  // The old outline stood before the marker and was taken out, and the new one was added at the
  // end. The marker is therefore last but one and the outline last.
  EXPECT_EQ(shapes[shapes.size() - 2].kind, host::geom::TempDisplay::Kind::Markers);
  EXPECT_NEAR(shapes.back().points.front().x, 50, 1e-9);

  display->UnDisplay();
  EXPECT_FALSE(display->IsToolVisible());
  EXPECT_FALSE(display->GetToolDspObj()->shown);
  EXPECT_EQ(display->GetMoveCounter(), 0);
  ASSERT_EQ(shapes.size(), on_screen) << "the outline is taken away, the marker stays";
  // The count alone would not settle it: one outline went and one marker came, so the size is back
  // at on_screen. The kind of the last shape tells which of the two stayed.
  EXPECT_EQ(shapes.back().kind, host::geom::TempDisplay::Kind::Markers);
}

// When the model cannot be loaded the display still ends up visible. The user gets a short
// message, the error state holds the cause, and the tool's own object is shown in place of the
// solid.
TEST_F(ToolDisplayTest, AFailedSolidDisplayFallsBackToTheToolsOwnDisplay) {
  PARAM* tool = sample.objects().mill_d12;
  host::cam::tool_placement_facts(tool).has_solid_model = false;
  ToolDisplay* display = mill(ToolDisplay::kSolid);
  display->Display();
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().lines.front(), "Solid tool display failed.");
  EXPECT_EQ(host::cam::error_state_text(), "Could not load or create cutter part");
  EXPECT_TRUE(host::geom::is_object_shown(tool->GetTag())) << "the tool drew itself";
  EXPECT_TRUE(display->IsToolVisible());
}

// The second move tells the two starting points apart. From (10, 0, 0) to (0, 10, 0) x would run
// from 10 down to 0, while from the displayed origin it stays 0. GetPosition still gives the
// origin, since Move does not change the place of the display.
TEST_F(ToolDisplayTest, EveryMoveStartsFromThePlaceOfTheLastDisplay) {
  ToolDisplay* display = mill();
  display->SetSpeed(1);  // drawn at every step
  display->Display();
  const Point3 first{10, 0, 0};
  const Point3 second{0, 10, 0};
  display->Move(&first);
  // The log also holds the drawings of the first move, whose x is not 0, so the check starts at
  // the entries added after this point.
  const std::size_t before = host::cam::tool_drawings().size();
  display->Move(&second);
  const auto& drawings = host::cam::tool_drawings();
  ASSERT_GT(drawings.size(), before);
  for (std::size_t i = before; i < drawings.size(); ++i)
    EXPECT_NEAR(drawings[i].position.x, 0, 1e-9) << "on the line from the origin, not from (10, 0, 0)";
  expect_point(display->GetPosition(), 0, 0, 0);
}

// The offset is taken as lying along z, turned onto the tool axis and then subtracted. For axis x,
// (0, 0, 2) becomes (2, 0, 0) and 5 - 2 gives x = 3; for axis -z it becomes (0, 0, -2) and 5 + 2
// gives z = 7.
TEST_F(ToolDisplayTest, CorrectedPositionTurnsTheOffsetOntoTheToolAxis) {
  struct Case {
    const char* name;
    Vector3 axis;
    bool inspection;
    Point3 expected;
  };
  // Position (5, 5, 5), offset (0, 0, 2).
  const Case cases[] = {
      {"axis x: the offset turns onto x", {1, 0, 0}, false, {3, 5, 5}},
      {"axis z: subtracted", {0, 0, 1}, false, {5, 5, 3}},
      {"axis -z: added", {0, 0, -1}, false, {5, 5, 7}},
      {"inspection path: subtracted unturned", {1, 0, 0}, true, {5, 5, 3}},
  };
  PARAM* operation = sample.objects().cavity_mill;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolDisplay* display = mill();
    display->SetToolOffset({0, 0, 2});
    // The operation is shared by the cases, so its type is written in each round. Type 1900 makes
    // the path an inspection path, 260 does not.
    operation->set_int(PARAM_ATT_OPERATION_TYPE, c.inspection ? 1900 : 260);
    display->SetOperation(operation);
    const Point3 at{5, 5, 5};
    display->Display(&at, &c.axis);
    expect_point(drawn_at(display), c.expected.x, c.expected.y, c.expected.z);
  }
  // Turning displays always subtract.
  ToolDisplay* turning = keep(ToolDisplayFactory::Create(sample.objects().mill_d12, 1, ToolDisplay::kTurning));
  turning->SetToolOffset({0, 0, 2});
  const Point3 at{5, 5, 5};
  // The same axis put the milling display at (3, 5, 5). Here the offset stays on z, which gives
  // (5, 5, 3).
  const Vector3 x{1, 0, 0};
  turning->Display(&at, &x);
  expect_point(drawn_at(turning), 5, 5, 3);
}

// Without a machining mode, or with mode 0, the tool type decides: 3, 4, 5 and 9 give a turning
// display, 1 and 2 a milling one. Mode 1 forces turning even for type 2, and mode 2 forces milling
// even for type 9.
TEST_F(ToolDisplayTest, FactoryPicksTheClassByTypeModeOrMachiningMode) {
  struct Case {
    int tool_type;
    int machining_mode;  // -1: the two-argument form
    bool turning;
  };
  const Case cases[] = {
      {9, -1, true}, {3, -1, true}, {4, -1, true}, {5, -1, true}, {2, -1, false}, {1, -1, false},
      {2, 1, true},  {9, 2, false}, {9, 0, true},  {2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.tool_type) + " mode " + std::to_string(c.machining_mode));
    PARAM* tool = tool_of_type(c.tool_type);
    ToolDisplay* display = keep(c.machining_mode < 0 ? ToolDisplayFactory::Create(tool, 1)
                                                     : ToolDisplayFactory::Create(tool, 1, c.machining_mode));
    EXPECT_EQ(display->GetClassId(), c.turning ? TurnToolDisplay::ThisClassId : MillToolDisplay::ThisClassId);
  }
  // A drill shown as a turning tool gets a drill's point as its outline.
  ToolDisplay* drill = keep(ToolDisplayFactory::Create(tool_of_type(2), 1, ToolDisplay::kTurning));
  ASSERT_NE(drill->GetTool(), nullptr);
  EXPECT_EQ(drill->GetTool()->outline_count, 4);

  TOOL_s record;
  // For a TOOL_s record the second argument is the mode that picks the class and the third is the
  // display mode. The PARAM overload takes these two the other way round.
  const std::pair<int, bool> modes[] = {{5, true}, {2, true}, {1, false}, {3, false}};
  for (auto [mode, turning] : modes)
    EXPECT_EQ(keep(ToolDisplayFactory::Create(&record, mode, 1))->GetClassId(),
              turning ? TurnToolDisplay::ThisClassId : MillToolDisplay::ThisClassId)
        << mode;
}

TEST_F(ToolDisplayTest, LegacyRecordFillsTheUnsetValueExceptItsNamedSlots) {
  TOOL_s record;
  // Distinct values show where a slot was filled from: 102 in slot 4 comes from real 2 of the
  // record, not from its real 4, which is 104.
  for (int i = 0; i < 15; ++i) record.reals[i] = 100 + i;
  ToolDisplay* display = keep(ToolDisplayFactory::Create(&record, 1, 1));
  const TLDSP_s* wire = display->GetToolDspObj();
  ASSERT_NE(wire, nullptr);
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(wire->tool_ints[i], i < 2 ? 1 : -939) << "int " << i;
    const double real = i == 0 ? 100 : (i == 2 || i == 4) ? 102 : -939;
    EXPECT_EQ(wire->tool_reals[i], real) << "real " << i;
  }
  EXPECT_EQ(display->GetTool(), &record) << "a legacy display keeps its record";
}

TEST_F(ToolDisplayTest, TurningInsertSettingAndColour) {
  // The colour is set before the displays are made. Each of them must then carry it in three
  // places: the display, its display object and its parameters.
  host::cam::set_turning_insert_display_color(42);
  struct Case {
    int type, subtype;
    bool left;
    int setting;
  };
  const Case cases[] = {{4, 3, false, 1}, {4, 1, false, 3}, {4, 1, true, 1}, {9, 0, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " subtype " + std::to_string(c.subtype));
    PARAM* tool = tool_of_type(c.type, c.subtype);
    host::cam::tool_display_facts(tool).left_tracking_point = c.left;
    ToolDisplay* display = keep(ToolDisplayFactory::Create(tool, 1));
    EXPECT_EQ(display->GetToolDspParam()->insert_display, c.setting);
    EXPECT_EQ(display->GetColor(), 42);
    EXPECT_EQ(display->GetToolDspObj()->color, 42);
    EXPECT_EQ(display->GetToolDspParam()->color, 42);
  }
}

TEST_F(ToolDisplayTest, ProbeIsDrawnAboutTheCentreOfItsBall) {
  PARAM* probe = tool_of_type(11, 1);
  // The tag of the program merely stands for the tracking point here. The probe lists it under
  // 1060 and the host gives it the value 4, from which the offset -4 / 2 = -2 along z follows.
  const std::uint32_t point = sample.objects().program->GetTag();
  probe->set_tag_list(1060, {point});
  host::cam::set_probe_trackpoint(point, 4);
  ToolDisplay* display = keep(ToolDisplayFactory::Create(probe, 1));
  const Vector3 offset = display->GetToolOffset();
  EXPECT_EQ(offset.x, 0);
  EXPECT_EQ(offset.y, 0);
  EXPECT_EQ(offset.z, -2);
  // Another kind of tool keeps no offset.
  probe->tool_subtype = 0;
  EXPECT_EQ(keep(ToolDisplayFactory::Create(probe, 1))->GetToolOffset().z, 0);
}

TEST_F(ToolDisplayTest, SolidToolEntitiesAreTheOccurrenceAndItsEntities) {
  ToolDisplay* display = mill();
  EXPECT_FALSE(display->IsEntityOfTool(0));
  EXPECT_FALSE(display->IsEntityOfTool(77)) << "no solid shown";
  UI_CSTD_s* head = &display->GetUiTool()->base.head;
  UI_CUTTER_solid_request_s request{};
  // Ones at 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix, which makes the transformation
  // the identity.
  request.transformation[0] = request.transformation[5] = request.transformation[10] = request.transformation[15] = 1;
  ASSERT_EQ(UI_CUTTER_entry<122>(head)(head, &request), 1);
  const tag_t occurrence = display->GetUiTool()->solid->occurrence;
  ASSERT_NE(occurrence, NULL_TAG);
  // The host is told which entities the occurrence has. The display must accept 501 and 502 as
  // well as the occurrence itself, and still refuse tag 0 after a solid is shown.
  host::geom::set_part_occurrence_entities(occurrence, {501, 502});
  EXPECT_EQ(display->GetToolOccurance(), occurrence);
  EXPECT_TRUE(display->IsEntityOfTool(occurrence));
  EXPECT_TRUE(display->IsEntityOfTool(502));
  EXPECT_FALSE(display->IsEntityOfTool(503));
  EXPECT_FALSE(display->IsEntityOfTool(0));
}

TEST_F(ToolDisplayTest, ParkedListsAppendAtTheirLengthAndRefuseAGap) {
  ToolDisplay* display = mill();
  TLDSP_s* first = display->GetToolDspObj();
  display->Cleanup();
  EXPECT_EQ(display->GetToolDspObj(), nullptr);
  EXPECT_EQ(display->GetUiTool(), nullptr);
  display->Setup();
  EXPECT_NE(display->GetToolDspObj(), nullptr);
  // The address comparison means something because the parked object is still alive, so a new
  // object cannot have been given its address.
  EXPECT_NE(display->GetToolDspObj(), first);
  ASSERT_EQ(display->GetNumberOfRegisteredTldspObj(), 1);
  EXPECT_EQ(display->GetRegisteredTldspObj(0), first);
  EXPECT_EQ(display->GetNumberOfRegisteredUiCutterObj(), 1);
  try {
    // The list holds one object, so index 1 would append, while 3 would leave a gap. The refused
    // call must leave the length at 1.
    display->SetRegisteredTldspObj(3, first);
    ADD_FAILURE() << "an index past the length must be refused";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), ZQS::OM::kIndexOutOfRangeError);
  }
  EXPECT_THROW(display->GetRegisteredUiCutterObj(1), host::Error);
  EXPECT_EQ(display->GetNumberOfRegisteredTldspObj(), 1);
  display->CleanUpRegisteredObject();
  EXPECT_EQ(display->GetNumberOfRegisteredTldspObj(), 0);
  EXPECT_EQ(display->GetNumberOfRegisteredUiCutterObj(), 0);
}

// The displays here are not passed to keep, since the test deletes them itself. With the delete
// flag set but the tool cleared, the tool survives and no cleanup is counted; a display that still
// holds it causes one cleanup and leaves it alive.
TEST_F(ToolDisplayTest, DestructionDeletesOnlyAToolItStillHolds) {
  PARAM* tool = sample.objects().mill_d12;
  const std::uint32_t tag = tool->GetTag();
  ToolDisplay* display = ToolDisplayFactory::Create(tool, 1);
  display->SetDeleteCutter(true);
  display->SetCutter(nullptr);
  OM_delete_object(display);
  EXPECT_EQ(OM_ask_object_of_tag(tag), tool) << "a tool cleared from the display is never deleted";
  EXPECT_EQ(host::cam::tool_display_facts(tool).cleanups, 0) << "the detached display leaves the tool alone";

  ToolDisplay* holding = ToolDisplayFactory::Create(tool, 1);
  OM_delete_object(holding);
  EXPECT_EQ(OM_ask_object_of_tag(tag), tool);
  EXPECT_EQ(host::cam::tool_display_facts(tool).cleanups, 1) << "the tool cleans up after its display";
}

TEST_F(ToolDisplayTest, BuilderDataObjectsCarryMillingAndTurningDisplays) {
  auto* data = ZQS::CamUI::CstdBuilderDataObjectFactory::Create(nullptr);
  ToolDisplay* milling = mill();
  ToolDisplay* turning = keep(ToolDisplayFactory::Create(sample.objects().mill_d12, 1, ToolDisplay::kTurning));
  for (ToolDisplay* display : {milling, turning}) {
    data->SetToolDisplay(display);
    EXPECT_EQ(data->GetToolDisplay(), display);
  }
  data->GetToolDisplay()->Display();
  EXPECT_TRUE(turning->IsToolVisible());
  // Both displays are in the fixture's list and are deleted there later, so deleting the data
  // object must leave them alone.
  OM_delete_object(data);
}

// A display of the base class itself, as the object model would hold it.
struct PlainDisplay : ToolDisplay {
  using ToolDisplay::CreateToolDisplayObjects;
  using ToolDisplay::CreateToolShape;
  using ToolDisplay::GetCorrectedPosition;
};

TEST_F(ToolDisplayTest, AbstractOperationsOfTheBaseRaiseAndNameTheClass) {
  PlainDisplay plain;
  // The object lives on the stack, so it is registered by hand under the base class id. The error
  // text that is checked below names the class of the object.
  OM_adopt_object(&plain, ToolDisplay::ThisClassId);
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"CreateToolDisplayObjects", [&] { plain.CreateToolDisplayObjects(); }},
      {"CreateToolShape", [&] { plain.CreateToolShape(); }},
      {"GetCorrectedPosition", [&] { plain.GetCorrectedPosition(); }},
  };
  for (const auto& [name, call] : calls) {
    try {
      call();
      ADD_FAILURE() << name << " must raise";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), 580203);
      const std::string text = e.what();
      EXPECT_NE(text.find(std::string("Attempt to invoke abstract method ToolDisplay::") + name), std::string::npos)
          << text;
      EXPECT_NE(text.find("of class ZQS::CamUI::ToolDisplay"), std::string::npos) << text;
    }
  }
  // Taken out again before the end of the scope, or the object model would keep a pointer to a
  // dead stack object.
  OM_forget_object(&plain);
}

// The limit itself counts as null: (3, 4, 0) has length 5 and passes with 5.0 but not with 4.999.
// With tolerance 0 the zero vector still passes.
TEST(Vector3Test, IsNullWithinComparesTheLengthWithTheTolerance) {
  const std::tuple<Vector3, double, bool> cases[] = {
      {{0, 0, 0}, 0.0, true},   {{3, 4, 0}, 5.0, true},     {{3, 4, 0}, 4.999, false},
      {{1e-11, 0, 0}, 1e-10, true}, {{0, 0, -2}, 1.0, false},
  };
  for (const auto& [v, tolerance, expected] : cases)
    EXPECT_EQ(v.IsNullWithin(tolerance), expected) << v.x << " " << v.y << " " << v.z << " within " << tolerance;
}

}  // namespace
}  // namespace tool_display_test
