// The check of cut patterns that this release no longer supports, run before
// an operation's dialog opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/ring.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "operation/ui_oper_convert.hpp"
#include "platform/ring.hpp"

namespace {

using Ring = platform::RingPtr;

// Stores bare pointers, so the caller's unique_ptr must live longer than the ring. A conversion
// made through the ring is then visible on the caller's own object.
Ring ring_of(const std::vector<ZQS::PARAM*>& objects) {
  Ring ring(RING_create_private(__FILE__, __LINE__));
  for (ZQS::PARAM* object : objects) RING_append(ring.get(), 114, object);
  return ring;
}

// Sets the drive method and the pattern whatever the class, so a case can differ from a listed one
// in a single property. The caller owns the object.
std::unique_ptr<ZQS::PARAM> operation(const std::string& name, int class_id, int drive_kind, int pattern) {
  auto object = std::make_unique<ZQS::PARAM>(name, static_cast<std::uint16_t>(class_id));
  object->set_int(PARAM_ATT_DRIVE_METHOD_KIND, drive_kind);
  object->set_int(PARAM_ATT_AREA_CUT_PATTERN, pattern);
  return object;
}

// Joined to the last name in the list rather than shown as a line of its own, so a message about
// one operation has two lines.
const std::string kTail = "\n\nThe Cut Pattern will be changed to Follow Periphery.";
const std::string kHead = "The following operation contains a Cut Pattern that is not supported.\n";

class ConvertOperationParamTest : public host::testing::HostTest {};

// The two cases answer differently, 0 for no ring and -3 for an empty one, so callers cannot treat
// them alike.
TEST_F(ConvertOperationParamTest, NullAndEmptyRingsAnswerWithoutAsking) {
  EXPECT_EQ(UI_OPER_default_convert_operation_param(nullptr), 0);
  EXPECT_EQ(UI_OPER_default_convert_operation_param(ring_of({}).get()), -3) << "an empty ring is the dialogs' Cancel";
  EXPECT_TRUE(ui.messages().empty());
}

// Patterns 24 to 26 are the unsupported ones, with 23 and 27 testing both edges. The last two
// cases keep pattern 25 but change the drive method or the class, and either is enough to escape
// the check. An operation that is not listed still gives the OK answer, without a dialog.
TEST_F(ConvertOperationParamTest, ListsOnlySurfaceContourAreaMillingWithAnUnsupportedPattern) {
  struct Case {
    const char* name;
    int class_id;
    int drive_kind;
    int pattern;
    bool listed;
  } cases[] = {
      {"AREA_24", CAM_CLASS_SCOPR, CAM_DRIVE_METHOD_AREA, 24, true},
      {"AREA_25", CAM_CLASS_SCOPR, CAM_DRIVE_METHOD_AREA, 25, true},
      {"AREA_26", CAM_CLASS_SCOPR, CAM_DRIVE_METHOD_AREA, 26, true},
      {"AREA_23", CAM_CLASS_SCOPR, CAM_DRIVE_METHOD_AREA, 23, false},
      {"AREA_27", CAM_CLASS_SCOPR, CAM_DRIVE_METHOD_AREA, 27, false},
      {"BOUNDARY_25", CAM_CLASS_SCOPR, 101, 25, false},
      {"PLANAR_25", CAM_CLASS_MILL_OPER, CAM_DRIVE_METHOD_AREA, 25, false},
  };
  for (const Case& c : cases) {
    auto object = operation(c.name, c.class_id, c.drive_kind, c.pattern);
    // The messages of earlier cases stay in the record, so the new one is recognised by the growth
    // of the count.
    const std::size_t shown = ui.messages().size();
    if (c.listed) ui.answer("OK");
    EXPECT_EQ(UI_OPER_default_convert_operation_param(ring_of({object.get()}).get()), MT_ANSWER_OK) << c.name;
    ASSERT_EQ(ui.messages().size(), shown + (c.listed ? 1 : 0)) << c.name;
    EXPECT_EQ(object->ask_int(PARAM_ATT_AREA_CUT_PATTERN), c.listed ? CAM_CUT_PATTERN_FOLLOW_PERIPHERY : c.pattern)
        << c.name;
    if (!c.listed) continue;
    const host::MessageRecord& message = ui.messages().back();
    EXPECT_EQ(message.kind, host::MessageKind::Warning);
    EXPECT_EQ(message.title, "Operation Parameter Error");
    EXPECT_EQ(message.lines, (std::vector<std::string>{kHead, c.name + kTail}));
    EXPECT_EQ(message.buttons, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_EQ(message.visible_rows, 0);
  }
}

// Pattern 24 on such an operation would otherwise be listed and changed; with the setting on it is
// kept and no dialog appears.
TEST_F(ConvertOperationParamTest, CurveOffsetCuttingNeedsNoConversion) {
  auto object = operation("AREA_24", CAM_CLASS_SCOPR, CAM_DRIVE_METHOD_AREA, 24);
  CAM_set_curve_offset_cutting(true);
  EXPECT_EQ(UI_OPER_default_convert_operation_param(ring_of({object.get()}).get()), MT_ANSWER_OK);
  // The setting is made through a free function and not on the object, so the test puts it back
  // itself.
  CAM_set_curve_offset_cutting(false);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(object->ask_int(PARAM_ATT_AREA_CUT_PATTERN), 24);
}

// PLAIN comes first in the ring but must not show up in the list or count towards the limit: ten
// converted operations make a ring of eleven and still get no scrolling.
TEST_F(ConvertOperationParamTest, ListsTheConvertedOnesAmongOthersAndScrollsBeyondTen) {
  for (int count : {10, 11}) {
    std::vector<std::unique_ptr<ZQS::PARAM>> owned;
    std::vector<ZQS::PARAM*> ring;
    std::vector<std::string> expected{kHead};
    owned.push_back(operation("PLAIN", CAM_CLASS_MILL_OPER, 0, 0));
    ring.push_back(owned.back().get());
    for (int i = 0; i < count; ++i) {
      // Runs through 24, 25, 26 and back to 24, so each unsupported pattern occurs several times
      // in one ring.
      owned.push_back(operation("AREA_" + std::to_string(i), CAM_CLASS_SCOPR, CAM_DRIVE_METHOD_AREA, 24 + i % 3));
      ring.push_back(owned.back().get());
      expected.push_back(owned.back()->name());
    }
    expected.back() += kTail;
    ui.answer("OK");
    EXPECT_EQ(UI_OPER_default_convert_operation_param(ring_of(ring).get()), MT_ANSWER_OK);
    const host::MessageRecord& message = ui.messages().back();
    EXPECT_EQ(message.lines, expected) << count;
    EXPECT_EQ(message.visible_rows, count > 10 ? 10 : 0) << count;
    // Starts at 1 to pass over PLAIN.
    for (std::size_t i = 1; i < owned.size(); ++i)
      EXPECT_EQ(owned[i]->ask_int(PARAM_ATT_AREA_CUT_PATTERN), CAM_CUT_PATTERN_FOLLOW_PERIPHERY);
  }
}

// The dialog comes before the change, so Cancel leaves nothing to undo. The -3 is the same answer
// an empty ring gives.
TEST_F(ConvertOperationParamTest, CancelKeepsThePatternsAndAnswersMinusThree) {
  auto object = operation("AREA_25", CAM_CLASS_SCOPR, CAM_DRIVE_METHOD_AREA, 25);
  ui.answer("Cancel");
  EXPECT_EQ(UI_OPER_default_convert_operation_param(ring_of({object.get()}).get()), -3);
  EXPECT_EQ(object->ask_int(PARAM_ATT_AREA_CUT_PATTERN), 25);
}

}  // namespace
