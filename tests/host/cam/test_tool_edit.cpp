// The core tool services of the tool dialog's items: validation codes and
// their texts, the turning message, the subtype change and its undo, the
// tracking-point display flag, the tool's own display, and the tool-material
// library object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/tool_material.hpp"
#include "host/cam/tool_shape.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/display.hpp"
#include "host_test.hpp"
#include "sample_libraries.hpp"

namespace host_tool_edit_test {

using ZQS::PARAM;

class ToolEdit : public host::testing::HostTest {};

// Each row sets up a fresh tool, and the code from validation is fed to um025e, so code and text
// are checked as a pair.
TEST_F(ToolEdit, ValidationGivesTheFirstFaultAndItsText) {
  struct Case {
    const char* what;
    int type;
    double diameter;
    double lower_radius;
    double flute_length;
    double length;
    double insert_length;
    int code;
    const char* text;
  };
  // The rows sit at the limits: with diameter 10 a radius of 5 is exactly half and passes, while
  // 5.5 fails; flutes of 80 exceed a length of 75. The type 3 row has zero diameter and length yet
  // is valid, so the diameter rule does not hold for every tool type.
  const Case cases[] = {
      {"valid mill", 1, 10, 5, 50, 75, 0, 0, ""},
      {"zero diameter", 1, 0, 0, 50, 75, 0, CUTTER_kBadDiameter, "Tool diameter must be greater than zero."},
      {"radius beyond half", 2, 10, 5.5, 50, 75, 0, CUTTER_kBadLowerRadius, "Lower radius must not exceed half the tool diameter."},
      {"flutes beyond length", 7, 10, 0, 80, 75, 0, CUTTER_kBadFluteLength, "Flute length must not exceed the tool length."},
      {"valid turning tool", 3, 0, 0, 0, 0, 4, 0, ""},
      {"negative insert", 4, 10, 0, 0, 0, -1, CUTTER_kBadInsertLength, "Insert length must not be negative."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARAM tool{"T", CAM_CLASS_CUTTER};
    tool.tool_type = c.type;
    tool.set_length(PARAM_ATT_TOOL_DIAMETER, c.diameter);
    tool.set_length(PARAM_ATT_TOOL_LOWER_RADIUS, c.lower_radius);
    tool.set_length(PARAM_ATT_TOOL_FLUTE_LENGTH, c.flute_length);
    tool.set_length(1001, c.length);
    tool.set_length(1102, c.insert_length);
    EXPECT_EQ(CUTTER_validate(&tool), c.code);
    EXPECT_EQ(um025e(c.code), c.text);
  }
  // An unknown code gives an empty text, the same as code 0.
  EXPECT_EQ(um025e(999), "");
  CUTTER_turn_error_message(CUTTER_kBadInsertLength);
  // Exactly one message also shows that the validations above only returned codes and posted
  // nothing to the user.
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].kind, host::MessageKind::Error);
  EXPECT_EQ(ui.messages()[0].title, "Turning Tool");
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Insert length must not be negative."});
}

TEST_F(ToolEdit, SubtypeChangeIsUndoneWithItsMark) {
  PARAM tool{"T", CAM_CLASS_CUTTER};
  tool.tool_type = 1;
  tool.tool_subtype = 1;
  // The mark has to be set before the change, since undo returns the tool to its state at the
  // mark: subtype 4 goes back to 1.
  const UNDO_mark_t mark = UNDO_set_mark("edit");
  CUTTER_set_subtype(&tool, 4);
  EXPECT_EQ(CUTTER_ask_subtype(&tool), 4);
  UNDO_undo_to_mark(mark);
  EXPECT_EQ(CUTTER_ask_subtype(&tool), 1);
  CUTTER_set_subtype(nullptr, 3);  // nothing
}

TEST_F(ToolEdit, TrackingPointFlagAndTheToolsOwnDisplay) {
  PARAM tool{"T", CAM_CLASS_CUTTER};
  // The flag is on for a tool that never had it set.
  EXPECT_EQ(CUTTER_ask_tracking_point_display(&tool), 1);
  CUTTER_set_tracking_point_display(&tool, 0);
  EXPECT_EQ(CUTTER_ask_tracking_point_display(&tool), 0);
  // Neither creating the tool nor changing the flag shows it; only CUTTER_display does, under the
  // tool's own tag.
  EXPECT_FALSE(host::geom::is_object_shown(tool.GetTag()));
  CUTTER_display(&tool, 0);
  EXPECT_TRUE(host::geom::is_object_shown(tool.GetTag()));
}

class ToolMaterialLibrary : public host::testing::HostTest {
 protected:
  ToolMaterialLibrary() {
    // The session is made current before the libraries are opened on it. The destructor clears it
    // again before the session member is destroyed, so no later test finds a dangling current
    // session.
    ZID_arssion_set_current(&session);
    host::testing::open_sample_libraries(&session);
  }
  ~ToolMaterialLibrary() override { ZID_arssion_set_current(nullptr); }
  LIB_interpreter_s* interpreter() { return CAM_ask_library_interpreter(&session, CAM_library::tool_material); }
  ZID_arssion session;
};

TEST_F(ToolMaterialLibrary, ARetrievedRecordIsOneMaterialObjectNamedByItsCode) {
  ZQS::CAMMAT_cutter_lib* library = ZQS::CAMMAT_cutter_libFactory::no_retrieve();
  ASSERT_NE(library, nullptr);
  // The factory hands out one shared library, so its record of retrieved materials and its counter
  // carry over between callers.
  EXPECT_EQ(library, ZQS::CAMMAT_cutter_libFactory::no_retrieve());
  const ZQS::Tag carbide = library->retrieve(interpreter(), "TMC0_00021");
  ASSERT_NE(carbide, 0u);
  // The tag leads back to the object, whose name is the material code from the record and not the
  // library reference that was asked for.
  const PARAM* material = CSO_ask_object_of_tag(carbide);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->name(), "CARBIDE");
  EXPECT_EQ(material->class_id(), CAM_CLASS_TOOL_MATERIAL);
  EXPECT_EQ(library->retrieve(interpreter(), "TMC0_00021"), carbide) << "the same object again";
  EXPECT_NE(library->retrieve(interpreter(), "TMC0_00001"), carbide);
  // The three failures, an unknown record, no interpreter and an empty reference, all answer with
  // tag 0 and do not throw.
  EXPECT_EQ(library->retrieve(interpreter(), "TMC9_99999"), 0u) << "no such record";
  EXPECT_EQ(library->retrieve(nullptr, "TMC0_00021"), 0u) << "no interpreter";
  EXPECT_EQ(library->retrieve(interpreter(), ""), 0u) << "no reference";
  // Every call counts, whatever its outcome: two for the first carbide record, one for the other
  // record and three that failed make 6.
  EXPECT_EQ(library->retrievals(), 6);
}

}  // namespace host_tool_edit_test
