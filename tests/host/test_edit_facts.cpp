// What the CAM core tells and does around an object's dialog: edit mode,
// the dialog's title and help context, the core's own attributes of a tag
// (removed after an accepted edit, the user's attributes kept), and the
// parameter conversion facts.
#include <gtest/gtest.h>

#include <string>

#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace edit_facts_test {

// The test framework builds a new fixture for each test, so edit mode, attributes and flags set on
// the sample objects start afresh with a new session.
class EditFactsTest : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  // Refers into the session, so it must stay declared after it.
  const host::testing::SampleObjects& o = sample.objects();
};

TEST_F(EditFactsTest, EditModeIsEnteredOnceAndLeftOnce) {
  EXPECT_FALSE(PARAM_ask_edit_mode(o.cavity_mill));
  // Asking about a null object answers false, while entering edit mode with one throws.
  EXPECT_FALSE(PARAM_ask_edit_mode(nullptr));
  PARAM_enter_edit_mode(o.cavity_mill);
  EXPECT_TRUE(PARAM_ask_edit_mode(o.cavity_mill));
  EXPECT_THROW(PARAM_enter_edit_mode(o.cavity_mill), host::Error);
  // The refused second entry was not counted, so a single leave is enough to end edit mode.
  EXPECT_EQ(o.cavity_mill->edit_mode_entries(), 1);
  PARAM_leave_edit_mode(o.cavity_mill);
  EXPECT_FALSE(PARAM_ask_edit_mode(o.cavity_mill));
  EXPECT_THROW(PARAM_leave_edit_mode(o.cavity_mill), host::Error);
  EXPECT_THROW(PARAM_enter_edit_mode(nullptr), host::Error);
}

TEST_F(EditFactsTest, EditModeIsNoModelChangeForUndo) {
  // The mark is set before edit mode is entered, so the undo covers the entry and yet must leave
  // the object in edit mode.
  const int mark = UNDO_set_mark("Edit CAVITY_MILL");
  PARAM_enter_edit_mode(o.cavity_mill);
  UNDO_undo_to_mark(mark);
  EXPECT_TRUE(PARAM_ask_edit_mode(o.cavity_mill));
  PARAM_leave_edit_mode(o.cavity_mill);
}

TEST_F(EditFactsTest, TheDialogTitleAndHelpContextAreTheObjects) {
  EXPECT_EQ(PARAM_ask_dialog_title(o.cavity_mill), "");
  o.cavity_mill->dialog_title = "Cavity Mill";
  o.cavity_mill->help_context = "CAM_CAVITY_MILL";
  EXPECT_EQ(PARAM_ask_dialog_title(o.cavity_mill), "Cavity Mill");
  EXPECT_EQ(PARAM_ask_help_context(o.cavity_mill), "CAM_CAVITY_MILL");
  EXPECT_EQ(PARAM_ask_help_context(nullptr), "");
}

TEST_F(EditFactsTest, RemovingTheCoresAttributesKeepsTheUsersAndIsUndone) {
  const tag_t tag = o.cavity_mill->GetTag();
  CAM_set_attr(tag, "TOOL_NAME", "MILL_D12");
  CAM_set_attr(tag, "PATH_STATUS", "COMPLETE");
  // Setting a title again replaces its value, so the count below is 2 and not 3.
  CAM_set_attr(tag, "TOOL_NAME", "MILL_D8");
  // The user's attribute sits on the same tag but is not included in the core's count.
  ES_set_string_attribute(tag, "RELEASE", "R2");
  EXPECT_EQ(CAM_ask_attr_count(tag), 2);
  std::string value;
  EXPECT_TRUE(CAM_ask_attr(tag, "TOOL_NAME", &value));
  EXPECT_EQ(value, "MILL_D8");
  // Set after the attributes were made, so undoing brings them back instead of removing their
  // creation too.
  const int mark = UNDO_set_mark("Edit CAVITY_MILL");
  CAM_remove_all_attr(tag);
  EXPECT_EQ(CAM_ask_attr_count(tag), 0);
  EXPECT_FALSE(CAM_ask_attr(tag, "TOOL_NAME", &value));
  EXPECT_EQ(ES_find_attribute_count(tag, ES_ATTRIBUTE_STRING), 1) << "the user's attribute stays";
  CAM_remove_all_attr(tag);  // nothing left: nothing recorded
  UNDO_undo_to_mark(mark);
  EXPECT_EQ(CAM_ask_attr_count(tag), 2);
  EXPECT_TRUE(CAM_ask_attr(tag, "PATH_STATUS", &value));
  EXPECT_EQ(value, "COMPLETE");
}

TEST_F(EditFactsTest, ConversionFacts) {
  EXPECT_FALSE(OPR_ask_parameters_converted(o.cavity_mill));
  OPR_set_parameters_converted(o.cavity_mill, true);
  EXPECT_TRUE(OPR_ask_parameters_converted(o.cavity_mill));
  // The fact is kept for each operation: marking one leaves the other unmarked.
  EXPECT_FALSE(OPR_ask_parameters_converted(o.floor_finish));
  PARAM* contour = sample.setup().create_operation(CAM_CLASS_SCOPR, "CONTOUR_AREA", nullptr, nullptr, nullptr,
                                                     nullptr);
  contour->set_int(PARAM_ATT_DRIVE_METHOD_KIND, CAM_DRIVE_METHOD_AREA);
  contour->set_int(PARAM_ATT_AREA_CUT_PATTERN, 25);
  EXPECT_EQ(contour->ask_int(PARAM_ATT_AREA_CUT_PATTERN), 25);
  // An integer parameter that was not set on this operation reads as 0, whatever the contour
  // operation holds.
  EXPECT_EQ(o.cavity_mill->ask_int(PARAM_ATT_DRIVE_METHOD_KIND), 0);
  // This setting takes no object, so it is not tied to one operation, and it starts off.
  EXPECT_FALSE(CAM_ask_curve_offset_cutting());
  CAM_set_curve_offset_cutting(true);
  EXPECT_TRUE(CAM_ask_curve_offset_cutting());
}

}  // namespace edit_facts_test
