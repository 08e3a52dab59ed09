// The tool dialog's item dispatch: every tool item id's list label, dialog
// label, attribute and the item functions that serve it; the ids that go to
// UI_PARAM; the turning-holder items built by tool type; and the ids that
// only carry a label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/param_writes.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_export.hpp"
#include "tools/ui_cutter_form_edges.hpp"
#include "tools/ui_cutter_holder.hpp"
#include "tools/ui_cutter_holder_angle.hpp"
#include "tools/ui_cutter_insert.hpp"
#include "tools/ui_cutter_table.hpp"
#include "tools/ui_cutter_text_items.hpp"
#include "tools/ui_cutter_tracking.hpp"
#include "tools/ui_cutter_udt.hpp"
#include "tools/ui_cutter_value_items.hpp"
#include "tools/ui_cutter_vocabulary.hpp"
#include "tools/ui_tool_trackpoints.hpp"

namespace cutter_items_test {
namespace {

using ZQS::PARAM;

// One expected row of the dispatch table. An attribute of -1 marks an id with no single attribute
// number behind it, and the two labels are kept apart because the item list and the dialog can
// word the same id differently.
struct IdRow {
  int id;
  const char* list_label;
  const char* dialog_label;
  int attribute;
  const UI_PARAM_item_ops_s* family;  // null: UI_PARAM serves the id
};

// Two item rows of one family hold the same item functions.
bool same_functions(const UI_PARAM_item_ops_s* a, const UI_PARAM_item_ops_s* b) {
  // If either side is null the answer is plain pointer equality, so null matches null and nothing
  // else. A lookup that finds no row therefore fails against a named family instead of being
  // dereferenced on the next line.
  if (!a || !b) return a == b;
  // The match is on the six function pointers, not on the address of the row, so a separate row
  // object that holds the same functions still counts as the same family. Two families that shared
  // all six functions would also compare equal here.
  return a->create == b->create && a->create_at == b->create_at && a->load == b->load && a->store == b->store &&
         a->build == b->build && a->activate == b->activate;
}

// Keeps the tools and dialogs a test makes alive until the test ends, and runs the item dialog the
// way a caller would: collect ids, ask for their labels, then call the dialog through the head's
// class table. Tests script the user's reply on ui before they call run, because run returns only
// once the dialog has been answered.
class CutterItemsTest : public host::testing::HostTest {
 protected:
  // Makes a cutter PARAM with the given type and subtype. The fixture owns it through a
  // unique_ptr, so the returned raw pointer stays valid when later calls grow the vector, and the
  // newest tool can be reached as tools_.back().
  PARAM* tool(int type, int subtype = 0) {
    tools_.push_back(std::make_unique<PARAM>("T", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)));
    // Type and subtype are set before the PARAM reaches a dialog, since labels, pictures and the
    // choice of items to build are all worked out from them.
    tools_.back()->tool_type = type;
    tools_.back()->tool_subtype = subtype;
    return tools_.back().get();
  }
  // Opens a dialog on the tool with a pool of its own and returns the head, which is what the
  // table entries take as their first argument. The head is remembered so that the destructor can
  // close it; a test must not do that itself.
  UI_CSTD_s* dialog(PARAM* t) {
    heads_.push_back(&UI_CUTTER_create_dialog(CMEM_private_create_pool("CutterItemsTest", 1024), t)->head);
    return heads_.back();
  }
  // Entry 2 is called on each head in the destructor body, which runs before the members are
  // destroyed. The PARAMs in tools_ therefore still exist while the dialogs that were opened on
  // them are being closed.
  ~CutterItemsTest() override {
    for (UI_CSTD_s* head : heads_) UI_CSTD_entry<2>(head)(head);
  }
  // Runs the item dialog over the ids (their list labels the dialog's).
  int run(UI_CSTD_s* head, const std::vector<int>& ids) {
    // The list gets its full size before any element's address is taken, so the pointers passed
    // below stay good and data() is one contiguous array. It replaces the list of the previous
    // run, so a test has to read list_ before it runs again.
    list_.assign(ids.size(), CAM_item_id_s{});
    for (std::size_t k = 0; k < ids.size(); ++k) {
      // Zeroed for each id, so an id whose label call writes nothing gets an empty label instead
      // of the text of the id before it.
      char label[UI_CSTD_kLabelSize] = {};
      // The label is asked through the head's class table and not by function name, so an id that
      // the cutter dialog passes on to UI_PARAM gets its label here as well.
      UI_CSTD_entry<62>(head)(head, ids[k], label);
      UI_CSTD_set_item_id(&list_[k], ids[k], label);
    }
    // The result is the dialog's answer. Tests compare it with MT_ANSWER_OK before they trust the
    // recorded dialog or the values in the tool.
    return UI_CSTD_entry<50>(head)(head, list_.data(), static_cast<int>(list_.size()), nullptr, "Tool",
                                   "Specify tool values", nullptr);
  }

  // Held by pointer so that growing the vector does not move a PARAM that a dialog already refers
  // to.
  std::vector<std::unique_ptr<PARAM>> tools_;
  std::vector<UI_CSTD_s*> heads_;
  // A member and not a local of run, so that a test can look at the labels in the item list after
  // the dialog has closed.
  std::vector<CAM_item_id_s> list_;
};

// Walks the expected table against one plain mill and checks five lookups per id: list label,
// dialog label, attribute, whether the cutter dialog dispatches the id, and which functions serve
// it. A new tool item needs a row here and a higher count at the end.
TEST_F(CutterItemsTest, EveryToolItemIdHasItsLabelsAttributeAndFamily) {
  // The columns are id, list label, dialog label, attribute and family. Labels are compared
  // exactly, including case: 8038 is "(TL) Tip Length" in the list but "(TL) Tip length" in the
  // dialog. Several ids may carry one attribute, as 8004 and 8014 do with 1005, and they then edit
  // the same value.
  const IdRow rows[] = {
      {8001, "Parameter Type", "Parameter Type", -1, &UI_CUTTER_parameter_type_ops},  // ui_cutter_ci_mill_param
      {8002, "Bitmap", "Bitmap", -1, &UI_CUTTER_tool_bitmap_ops},  // ui_cutter_ci_pixmap
      {8003, "(D) Diameter", "(D) Diameter", 1000, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8004, "(R1) Lower Radius", "(R1) Lower Radius", 1005, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8005, "(L) Length", "(L) Length", 1001, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8006, "(B) Taper Angle", "(B) Taper Angle", 1003, &UI_CUTTER_angle_item_ops},  // ui_cutter_ci_angle
      {8007, "(A) Tip Angle", "(A) Tip Angle", 1004, &UI_CUTTER_angle_item_ops},  // ui_cutter_ci_angle
      {8008, "(FL) Flute Length", "(FL) Flute Length", 1002, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8009, "(X1) X Center R1", "(X1) X Center R1", 1006, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8010, "(Y1) Y Center R1", "(Y1) Y Center R1", 1007, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8011, "(R2) Upper Radius", "(R2) Upper Radius", 1008, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8012, "(X2) X Center R2", "(X2) X Center R2", 1009, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8013, "(Y2) Y Center R2", "(Y2) Y Center R2", 1010, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8014, "(CR) Corner Radius", "(CR) Corner Radius", 1005, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8015, "(PA) Point Angle", "(PA) Point Angle", 1016, &UI_CUTTER_angle_item_ops},  // ui_cutter_ci_angle
      {8016, "(ND) Neck Diameter", "(ND) Neck Diameter", 1012, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8017, "(R1) Lower Radius", "(R1) Lower Radius", 1013, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8018, "(R2) Upper Radius", "(R2) Upper Radius", 1014, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8019, "(Y) Y Center", "(Y) Y Center", 1015, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8020, "(R) Barrel Radius", "(R) Barrel Radius", 1011, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8021, "Number of Flutes", "Number of Flutes", 1017, &UI_CUTTER_integer_item_ops},  // ui_cutter_ci_int
      {8022, "Direction", "Direction", 1042, &UI_CUTTER_option_item_ops},  // ui_cutter_ci_dir
      {8023, "Tool Holder", "Tool Holder", -1, &UI_CUTTER_holder_button_ops},  // ui_cutter_ci_holder
      {8028, "X Offset", "X Offset", 1035, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8029, "Y/Z Offset", "Y/Z Offset", 1034, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8030, "Z Offset", "Z Offset", 1034, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8031, "Cutcom Register", "Cutcom Register", 1041, &UI_CUTTER_integer_item_ops},  // ui_cutter_ci_int
      {8032, "Adjust Register", "Adjust Register", 1040, &UI_CUTTER_integer_item_ops},  // ui_cutter_ci_int
      {8033, "Tool Number", "Tool Number", 1038, &UI_CUTTER_integer_item_ops},  // ui_cutter_ci_int
      {8034, "Catalog Number", "Catalog Number", 1043, &UI_CUTTER_string_item_ops},  // ui_cutter_ci_string
      {8035, "Display", "Display Tool", -1, &UI_CUTTER_display_tool_ops},  // ui_cutter_ci_display
      {8036, "Tool Material", "Tool Material", -1, &UI_CUTTER_material_ops},  // ui_cutter_ci_material
      {8037, "(TD) Tip Diameter", "(TD) Tip Diameter", 1176, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8038, "(TL) Tip Length", "(TL) Tip length", 1177, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8039, "(IA) Included Angle", "(IA) Included Angle", 1024, &UI_CUTTER_angle_item_ops},  // ui_cutter_ci_angle
      {8040, "(BA) Bell Angle", "(BA) Bell Angle", 1179, &UI_CUTTER_angle_item_ops},  // ui_cutter_ci_angle
      {8041, "(BD) Bell Diameter", "(BD) Bell Diameter", 1178, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8042, "Designation", "Designation", 1180, &UI_CUTTER_string_item_ops},  // ui_cutter_ci_string
      {8043, "pilot", "pilot", -1, &UI_CUTTER_pilot_ops},  // ui_cutter_ci_pilot
      {8046, "(TDD) Taper Diameter Distance", "(TDD) Taper Diameter Distance", 1184, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8047, "(P) Pitch", "(P) Pitch", 1185, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8048, "Form Type", "Form Type", 1187, &UI_CUTTER_option_item_ops},  // ui_cutter_ci_form_type
      {8049, "Thread Form Method", "Thread Form Method", 1186, &UI_CUTTER_option_item_ops},  // ui_cutter_ci_thread_form_method
      {8050, "(CD) Cutting Diameter", "(CD) Cutting Diameter", 1189, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8051, "(IL) Insert Length", "(IL) Insert Length", 1102, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8052, "Step Parameters", "Step Parameters", -1, &UI_CUTTER_step_parameters_ops},  // ui_cutter_ci_step_params
      {8053, "(SD) Shoulder Distance", "(SD) Shoulder Distance", 1195, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8054, "Coolant Through", "Coolant Through", 1183, &UI_CUTTER_toggle_item_ops},  // ui_cutter_ci_toggle
      {8055, "Tracking Points", "Tracking Points", -1, &UI_CUTTER_trackpoint_ops},  // ui_cutter_ci_trackpoint
      {8056, "Insert Shape", "Insert Shape", 1110, &UI_CUTTER_insert_shape_ops},  // ui_cutter_ci_inserttype
      {8057, "(OA) Orient Angle", "(OA) Orient Angle", 1025, &UI_CUTTER_orient_angle_ops},  // ui_cutter_ci_turn_orient_angle
      {8058, "Nose Angle", "Nose Angle", 1113, &UI_CUTTER_nose_angle_ops},  // ui_cutter_ci_nose_angle
      {8059, "(R) Nose Radius", "(R) Nose Radius", 1037, &UI_CUTTER_insert_value_ops},  // ui_cutter_ci_nose_radius
      {8060, "(D) Diameter", "(D) Diameter", 1111, &UI_CUTTER_insert_value_ops},  // ui_cutter_ci_holder_params
      {8061, "(HA) Holder Control Angle", "(HA) Holder Control Angle", 1112, &UI_CUTTER_insert_value_ops},  // ui_cutter_ci_holder_params
      {8062, "(HW) Holder Control Width", "(HW) Holder Control Width", 1021, &UI_CUTTER_insert_value_ops},  // ui_cutter_ci_holder_params
      {8063, "Max Depth", "Max Depth", -1, &UI_CUTTER_limit_ops},  // ui_cutter_ci_max_depth
      {8064, "Max Tool Reach", "Max Tool Reach", -1, &UI_CUTTER_limit_ops},  // ui_cutter_ci_max_toolreach
      {8065, "Min Boring Dia", "Min Boring Dia", -1, &UI_CUTTER_limit_ops},  // ui_cutter_ci_min_boring_dia
      {8066, "Min Facing Dia", "Min Facing Dia", -1, &UI_CUTTER_limit_ops},  // ui_cutter_ci_min_facing_dia
      {8067, "Max Facing Dia", "Max Facing Dia", -1, &UI_CUTTER_limit_ops},  // ui_cutter_ci_max_facing_dia
      {8068, "Thickness", "Thickness", 1106, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_thickness
      {8069, "Size", "Size", -1, &UI_CUTTER_insert_size_ops},  // ui_cutter_ci_size
      {8070, "Thickness", "Thickness", -1, &UI_CUTTER_thickness_code_ops},  // ui_cutter_ci_thickness_opt
      {8071, "##09Relief Angle", "##08Relief Angle", -1, &UI_CUTTER_relief_angle_ops},  // ui_cutter_ci_relief_angle
      {8072, "Insert Position", "Insert Position", 1045, &UI_CUTTER_insert_position_ops},  // ui_cutter_ci_insert_position
      {8073, "(TO) Tip Offset", "(TO) Tip Offset", 1033, &UI_CUTTER_refreshing_length_ops},  // ui_cutter_ci_tip_offset
      {8074, "(IW) Insert Width", "(IW) Insert Width", 1022, &UI_CUTTER_insert_value_ops},  // ui_cutter_ci_insert_width_groove
      {8075, "Insert Width", "Insert Width", 1022, &UI_CUTTER_insert_value_ops},  // ui_cutter_ci_insert_width_thread
      {8076, "(R) Radius", "(R) Radius", 1130, &UI_CUTTER_insert_value_ops},  // ui_cutter_ci_radius
      {8077, "(LR) Left Radius", "(LR) Left Radius", 1030, &UI_CUTTER_insert_value_ops},  // ui_cutter_ci_left_radius
      {8078, "(RR) Right Radius", "(RR) Right Radius", 1031, &UI_CUTTER_insert_value_ops},  // ui_cutter_ci_right_radius
      {8079, "(SA) Side Angle", "(SA) Side Angle", 1131, &UI_CUTTER_insert_value_ops},  // ui_cutter_ci_side_angle
      {8080, "(TA) Tip Angle", "(TA) Tip Angle", 1004, &UI_CUTTER_groove_tip_angle_ops},  // ui_cutter_ci_tip_angle_groove
      {8081, "(NW) Nose Width", "(NW) Nose Width", 1023, &UI_CUTTER_insert_value_ops},  // ui_cutter_ci_nose_width
      {8082, "(LA) Left Angle", "(LA) Left Angle", 1100, &UI_CUTTER_insert_value_ops},  // ui_cutter_ci_left_angle
      {8083, "(RA) Right Angle", "(RA) Right Angle", 1101, &UI_CUTTER_insert_value_ops},  // ui_cutter_ci_right_angle
      {8084, "Insert Length", "Insert Length", 1102, &UI_CUTTER_refreshing_length_ops},  // ui_cutter_ci_turn_insert_length
      {8085, "Form Tool Edges", "Initial Edge", -1, &UI_CUTTER_form_edges_ops},  // ui_cutter_ci_form_edges
      {8086, "Tracking", "Tracking", -1, &UI_CUTTER_tracking_ops},  // ui_cutter_ci_tracking
      {8087, "Tracking Groove", "Tracking Groove", -1, &UI_CUTTER_tracking_ops},  // ui_cutter_ci_tracking
      {8088, "Tracking Form", "Tracking Form", -1, &UI_CUTTER_tracking_ops},  // ui_cutter_ci_tracking
      {8089, "Manual Tool Change", "Manual Tool Change", 1155, &UI_CUTTER_toggle_item_ops},  // ui_cutter_ci_toggle
      {8090, "Holder Number", "Holder Number", 1156, &UI_CUTTER_integer_item_ops},  // ui_cutter_ci_int
      {8091, "Text", "Text", 1158, &UI_CUTTER_string_item_ops},  // ui_cutter_ci_string
      {8092, "Tool Holder Params", "Tool Holder Params", -1, &UI_CUTTER_holder_sections_ops},  // ui_cutter_ci_holder_section
      {8093, "Tool Holder Bitmap", "Tool Holder Bitmap", -1, &UI_CUTTER_holder_bitmap_ops},  // ui_cutter_ci_pixmap
      {8094, "Tap Holder Type", "Tap Holder Type", 1051, &UI_CUTTER_tap_holder_ops},  // ui_cutter_ci_tap_holder
      {8095, "(HA) Turn Holder Angle", "(HA) Turn Holder Angle", 1074, &UI_CUTTER_holder_angle_ops},  // ui_cutter_ci_turn_holder_angle
      {8096, "Use Turn Holder", "Use Turn Holder", 1070, &UI_CUTTER_use_turn_holder_ops},  // ui_cutter_ci_turn_holder_use
      {8097, "Turn Holder Bitmap", "Turn Holder Bitmap", -1, &UI_CUTTER_holder_picture_ops},  // ui_cutter_ci_turn_holder_pixmap
      {8098, "Turn Holder Shank Type", "Shank Type", 1073, &UI_CUTTER_shank_type_ops},  // ui_cutter_ci_turn_holder_shank_type
      {8099, "Turn Holder Hand", "Hand", 1072, &UI_CUTTER_holder_hand_ops},  // ui_cutter_ci_turn_holder_hand
      {8100, "Turn Holder Style", "Style", 1071, &UI_CUTTER_holder_style_ops},  // ui_cutter_ci_turn_holder_style
      {8101, "(L) Turn Holder Length", "(L) Turn Holder Length", 1075, &UI_CUTTER_holder_dimension_ops},  // ui_cutter_ci_turn_holder_length
      {8102, "(W) Turn Holder Width", "(W) Turn Holder Width", 1076, &UI_CUTTER_holder_dimension_ops},  // ui_cutter_ci_turn_holder_width
      {8103, "(SW) Turn Holder Shank Width", "(SW) Turn Holder Shank Width", 1077, &UI_CUTTER_holder_dimension_ops},  // ui_cutter_ci_turn_holder_shank_width
      {8104, "(SL) Turn Holder Shank Line", "(SL) Turn Holder Shank Line", 1079, &UI_CUTTER_holder_dimension_ops},  // ui_cutter_ci_turn_holder_shank_line
      {8105, "(IE) Turn Holder Insert Extension", "(IE) Turn Holder Insert Extension", 1083, &UI_CUTTER_holder_dimension_ops},  // ui_cutter_ci_turn_holder_insert_extension
      {8106, "X Mount", "X Mount", 1080, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8107, "Y Mount", "Y Mount", 1081, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8108, "Z Mount", "Z Mount", 1082, &UI_CUTTER_length_item_ops},  // ui_cutter_ci_length
      {8109, "Holder Library Reference", "Library Reference", 1063, &UI_CUTTER_library_text_ops},  // ui_cutter_ci_text
      {8110, "Holder Description", "Description", 1064, &UI_CUTTER_string_item_ops},  // ui_cutter_ci_string
      {8111, "Retrieve Holder from Library", "Retrieve from Library", -1, &UI_CUTTER_holder_retrieve_ops},  // ui_cutter_ci_holder_retrieve
      {8112, "Export Holder to Library", "Export Holder to Library", -1, &UI_CUTTER_holder_export_ops},  // ui_cutter_ci_holder_export
      {8113, "Cutter Library Reference", "Library Reference", 1067, &UI_CUTTER_library_text_ops},  // ui_cutter_ci_text
      {8114, "Description", "Description", 1068, &UI_CUTTER_string_item_ops},  // ui_cutter_ci_string
      {8115, "Export Tool to Library", "Export Tool to Library", -1, &UI_CUTTER_export_tool_ops},  // ui_cutter_ci_cutter_export
      {8116, "UD Tool Params", "UD Tool Params", -1, &UI_CUTTER_udt_section_ops},  // ui_cutter_ci_udtseg_section
  };
  // Subtype 1 matters for 8003: a mill of subtype 4 would read "(D) Ball Diameter" in the dialog,
  // and the row for that id would not match.
  UI_CSTD_s* head = dialog(tool(CUTTER_TYPE_MILL, 1));
  int listed = 0;
  for (const IdRow& row : rows) {
    // Adds the id to any failure message in the loop; without it a mismatch would not tell which
    // row it came from.
    SCOPED_TRACE(row.id);
    char label[UI_CSTD_kLabelSize] = {};
    EXPECT_EQ(UI_CUTTER__ask_item_label(head, row.id, label), 1);
    EXPECT_STREQ(label, row.list_label);
    // The dialog label is looked up from the tool, not from the head, because it can depend on
    // type and subtype. tools_.back() is the mill made above, the one tool of this test.
    EXPECT_STREQ(UI_CUTTER_ask_dialog_label(tools_.back().get(), row.id), row.dialog_label);
    EXPECT_EQ(UI_CUTTER_ask_item_attribute(row.id), row.attribute);
    EXPECT_TRUE(UI_CUTTER_dispatches_item(row.id));
    EXPECT_TRUE(same_functions(UI_CUTTER_find_tool_item(row.id), row.family));
    ++listed;
  }
  // Guards the table itself, since a row that was dropped would otherwise go unnoticed. The range
  // 8001 to 8116 has 116 ids; without 8024 to 8027, 8044 and 8045 that leaves 110.
  EXPECT_EQ(listed, 110) << "8001-8116 without the six ids UI_PARAM serves";
}

// The gaps and every id outside the tool range reach UI_PARAM for all six
// roles; the label-only ids keep their labels but no function serves them.
TEST_F(CutterItemsTest, GapsAndForeignIdsReachUiParamAndLabelOnlyIdsKeepTheirLabels) {
  UI_CSTD_s* head = dialog(tool(CUTTER_TYPE_MILL, 1));
  // UI_PARAM's own table, used as the reference: the cutter dialog's answer for a foreign id is
  // compared with what this table gives directly, so no label text has to be written down here.
  const DescriptorWord* param = UI_PARAM_ask_descriptor()->entries;
  // The first six ids are the gaps inside the tool range. 8000 and 8135 lie just outside the ids
  // that have labels, which run from 8001 to 8134, and so catch a range check that is off by one.
  // 4118 and 1000 are far away from it.
  for (int id : {8024, 8025, 8026, 8027, 8044, 8045, 8000, 8135, 4118, 1000}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(UI_CUTTER_dispatches_item(id));
    // Both buffers start with the same mark. If neither call writes a label they still compare
    // equal, and if just one of them writes, the difference shows up in the string comparison.
    char mine[UI_CSTD_kLabelSize] = "?", theirs[UI_CSTD_kLabelSize] = "?";
    EXPECT_EQ(UI_CUTTER__ask_item_label(head, id, mine), descriptor_entry<62>(param)(head, id, theirs));
    EXPECT_STREQ(mine, theirs);
  }
  // The 18 ids from 8117 to 8134. The label lookup answers 1 for them just as for a served id, so
  // a successful label is no sign that an item can be created; UI_CUTTER_dispatches_item is the
  // call that tells the two apart.
  const std::pair<int, const char*> label_only[] = {
      {8117, "Mounting Junction"},     {8118, "Probe Trackpoint"},     {8119, "Solid Trackpoint"},
      {8120, "Export Tool Part File"}, {8121, "Lock"},                 {8122, "Update from Library"},
      {8123, "MCS Spindle Group"},     {8124, "Form Name"},            {8125, "(C) Chamfer Length"},
      {8126, "Define Shank"},          {8127, "Tool Shank Bitmap"},    {8128, "(SD) Shank Diameter"},
      {8129, "(SL) Shank Length"},     {8130, "(STL) Shank Taper Length"}, {8131, "Ramp Angle"},
      {8132, "Helical Diameter"},      {8133, "Min Ramp Length"},      {8134, "Max Cut Width"}};
  std::vector<int> ids;
  for (const auto& [id, text] : label_only) {
    SCOPED_TRACE(id);
    char label[UI_CSTD_kLabelSize] = {};
    EXPECT_EQ(UI_CUTTER__ask_item_label(head, id, label), 1);
    EXPECT_STREQ(label, text);
    EXPECT_FALSE(UI_CUTTER_dispatches_item(id));
    ids.push_back(id);
  }
  // A dialog of them alone shows nothing of them and leaves the tool as it was.
  ids.push_back(8033);
  // The 8033 added above is the control: its "Tool Number" entry must appear, which proves the
  // dialog was really shown and that the other labels are missing for their own reason. The write
  // log is cleared here so that it holds nothing from setting up the tool, and it must still be
  // empty after OK.
  PARAM_clear_writes();
  ui.ok();
  EXPECT_EQ(run(head, ids), MT_ANSWER_OK);
  // Refers to the record of the run just made, so it has to be read before another dialog is run.
  const host::DialogRecord& shown = ui.dialogs().back();
  EXPECT_NE(shown.shown("Tool Number"), nullptr);
  for (const auto& [id, text] : label_only) EXPECT_EQ(shown.shown(text), nullptr) << id;
  EXPECT_TRUE(PARAM_ask_writes().empty());
  // Created and built on their own, they hold no data and take no toolkit entry.
  std::vector<MT_item_s> entries(4);
  // The same ids are now taken through the class table one at a time, without a dialog run. Entry
  // 82 creates the item's data and entry 85 builds its toolkit entries.
  for (const auto& [id, text] : label_only) {
    CAM_item_id_s list_entry{};
    UI_CSTD_set_item_id(&list_entry, id, text);
    UI_CSTD_custom_item_s it{&list_entry, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, nullptr, 0, 0};
    it.data = UI_CSTD_entry<82>(head)(head, &it);
    EXPECT_EQ(it.data, nullptr) << id << ": no data";
    // Build takes the next free index and returns the one after what it added. Starting at 2 and
    // getting 2 back means that no entry was taken; an item that added one entry would give 3.
    EXPECT_EQ(UI_CSTD_entry<85>(head)(head, entries.data(), &it, 2), 2) << id << ": no entry";
  }
}

// 8096-8105 build only for turning and grooving tools, Style only for
// turning tools; left out, an item's toolkit indexes are -1.
TEST_F(CutterItemsTest, TurningHolderItemsBuildByToolType) {
  const std::vector<int> ids = {8096, 8097, 8098, 8099, 8100, 8101, 8102, 8103, 8104, 8105};
  struct Case {
    int type;
    std::vector<int> built;
  };
  // Grooving has nine of the ten ids, all but 8100, while turning has the full list. Mill, drill
  // and thread tools have none, so the whole group is absent for them.
  const Case cases[] = {
      {CUTTER_TYPE_MILL, {}},
      {CUTTER_TYPE_DRILL, {}},
      {CUTTER_TYPE_THREAD, {}},
      {CUTTER_TYPE_GROOVE, {8096, 8097, 8098, 8099, 8101, 8102, 8103, 8104, 8105}},
      {CUTTER_TYPE_TURN, ids},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    PARAM* t = tool(c.type);
    // 1070 is the attribute behind 8096, the use-holder toggle. It is switched on for every case,
    // so the tool type is what decides whether an item is built.
    t->set_logical(1070, true);
    UI_CSTD_s* head = dialog(t);
    std::vector<int> built;
    std::vector<CAM_item_id_s> list(ids.size());
    std::vector<MT_item_s> entries(8);
    for (std::size_t k = 0; k < ids.size(); ++k) {
      UI_CSTD_set_item_id(&list[k], ids[k], "");
      UI_CSTD_custom_item_s it{&list[k], UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, nullptr, 0, 0};
      // The order counts: create supplies the data pointer that the following calls find in the
      // item, and build comes last because it returns the index that tells whether anything was
      // added.
      it.data = UI_CUTTER__cre_item(head, &it);
      UI_CUTTER__mto_item(head, &it);
      // Building starts at 3 in an array of 8. A result above 3 means the item took entries; a
      // result of 3 means it was left out, and then its first and last index must both be -1, so
      // that no later step takes another item's entry for its own.
      const int next = UI_CUTTER__bld_item(head, entries.data(), &it, 3);
      if (next > 3) {
        built.push_back(ids[k]);
      } else {
        EXPECT_EQ(next, 3) << ids[k];
        EXPECT_EQ(it.first_index, -1) << ids[k];
        EXPECT_EQ(it.last_index, -1) << ids[k];
      }
    }
    // Run together, the dialog shows exactly the built ones.
    ui.ok();
    ASSERT_EQ(run(head, ids), MT_ANSWER_OK);
    // "(L) Length" is also the label of 8005, but that id is not in this list, so the text can
    // only come from a turning-holder item. It must appear for grooving and turning tools and be
    // absent for the other three types.
    EXPECT_EQ(ui.dialogs().back().shown("(L) Length") != nullptr, !c.built.empty());
    // Compares order as well as content: the ids are collected in the order of the list, so the
    // expected vectors have to be in ascending order too.
    EXPECT_EQ(built, c.built);
    // The type check can also be asked directly; for Style it must give the same answer as the
    // build did, true for turning tools and false for the other four types.
    EXPECT_EQ(UI_CUTTER_builds_item_for_type(8100, c.type), c.type == CUTTER_TYPE_TURN);
  }
}

// The special wording needs both the mill type and subtype 4. It belongs to the dialog, so the
// item list keeps the general label for the same id.
TEST_F(CutterItemsTest, ABallMillsDiameterReadsBallDiameterInTheDialogOnly) {
  PARAM* ball = tool(CUTTER_TYPE_MILL, 4);
  UI_CSTD_s* head = dialog(ball);
  ui.ok();
  ASSERT_EQ(run(head, {8003}), MT_ANSWER_OK);
  // The std::string makes this a comparison of the text; two bare character pointers would be
  // compared by address.
  EXPECT_EQ(list_[0].label, std::string("(D) Diameter")) << "the item list's label";
  EXPECT_NE(ui.dialogs().back().shown("(D) Ball Diameter"), nullptr);
  // Each of these changes one half of the condition: first a mill with another subtype, then
  // subtype 4 on a drill. Both must fall back to the general label.
  EXPECT_STREQ(UI_CUTTER_ask_dialog_label(tool(CUTTER_TYPE_MILL, 2), 8003), "(D) Diameter");
  EXPECT_STREQ(UI_CUTTER_ask_dialog_label(tool(CUTTER_TYPE_DRILL, 4), 8003), "(D) Diameter");
}

// Ids that share an attribute edit the same value: what one stores, the
// other shows.
TEST_F(CutterItemsTest, IdsSharingAnAttributeEditTheSameValue) {
  struct Case {
    int type;
    int first, second, attribute;
    const char* first_label;
    const char* second_label;
  };
  // Both ids of a pair have to be shown for the chosen tool type. For the first row, 1.25 typed
  // under "(R1) Lower Radius" is stored in attribute 1005, and the second run then shows "1.25"
  // under "(CR) Corner Radius".
  const Case cases[] = {
      {CUTTER_TYPE_MILL, 8004, 8014, 1005, "(R1) Lower Radius", "(CR) Corner Radius"},
      {CUTTER_TYPE_MILL, 8029, 8030, 1034, "Y/Z Offset", "Z Offset"},
      {CUTTER_TYPE_GROOVE, 8051, 8084, 1102, "(IL) Insert Length", "Insert Length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(UI_CUTTER_ask_item_attribute(c.first), c.attribute);
    EXPECT_EQ(UI_CUTTER_ask_item_attribute(c.second), c.attribute);
    PARAM* t = tool(c.type);
    UI_CSTD_s* head = dialog(t);
    // The typed value and the OK are queued before the run, and the entry is found by its dialog
    // label, so the label must match the wording for this tool.
    ui.set(c.first_label, "1.25").ok();
    ASSERT_EQ(run(head, {c.first}), MT_ANSWER_OK);
    EXPECT_DOUBLE_EQ(t->ask_length(c.attribute), 1.25);
    ui.ok();
    // The second run is on the same head and tool with nothing typed, so the value it shows can
    // only have come from what the first run stored.
    ASSERT_EQ(run(head, {c.second}), MT_ANSWER_OK);
    EXPECT_EQ(ui.dialogs().back().shown(c.second_label)->value, "1.25");
  }
  // For these pairs just the attribute mapping is checked, with no dialog. 8007 and 8080 are
  // served by different item functions and still meet at attribute 1004, so a change to how one
  // stores its value affects the other.
  for (const auto& [a, b, attribute] : {std::tuple{8074, 8075, 1022}, std::tuple{8007, 8080, 1004}}) {
    EXPECT_EQ(UI_CUTTER_ask_item_attribute(a), attribute);
    EXPECT_EQ(UI_CUTTER_ask_item_attribute(b), attribute);
  }
}

TEST_F(CutterItemsTest, TheToolAndHolderPictures) {
  struct Case {
    int type, subtype, shape;
    const char* name;
  };
  // For a turning tool the insert shape picks the drawing: 2 and 18 share one, 12 has its own, and
  // -1 gives the same drawing as 2. The spherical mill is found by its subtype, 6.
  const Case cases[] = {
      {CUTTER_TYPE_TURN, 0, 2, "turn_c_d80"},  {CUTTER_TYPE_TURN, 0, 18, "turn_c_d80"},
      {CUTTER_TYPE_TURN, 0, -1, "turn_c_d80"}, {CUTTER_TYPE_TURN, 0, 12, "turn_r_round"},
      {CUTTER_TYPE_GROOVE, 0, 2, "groove_rtj_tool"}, {CUTTER_TYPE_THREAD, 0, 1, "thread_trap_tool"},
      {CUTTER_TYPE_USER_MILL, 0, 0, "mill_user_defined_schema"}, {CUTTER_TYPE_MILL, 6, 0, "sphericalmillingtool"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PARAM* t = tool(c.type, c.subtype);
    t->set_int(CUTTER_ATT_INSERT_SHAPE, c.shape);
    EXPECT_STREQ(UI_CUTTER_ask_dialog_bitmap(t), c.name);
  }
  // In the dialog: the tool's drawing for 8002, the fixed holder drawing for 8093.
  PARAM* t = tool(CUTTER_TYPE_TURN);
  t->set_int(CUTTER_ATT_INSERT_SHAPE, 2);
  UI_CSTD_s* head = dialog(t);
  ui.ok();
  ASSERT_EQ(run(head, {8002, 8093}), MT_ANSWER_OK);
  const host::DialogRecord& d = ui.dialogs().back();
  std::vector<std::string> pictures;
  // Entries without a picture are skipped and the rest keep their order in the dialog, so the
  // tool's drawing must come before the holder's. The holder picture is the milling one even
  // though this tool is a turning tool.
  for (const host::EntrySnapshot& entry : d.at_show)
    if (!entry.pixmap.empty()) pictures.push_back(entry.pixmap);
  EXPECT_EQ(pictures, (std::vector<std::string>{"turn_c_d80", "millingholder.bmp"}));
}

// The named entries are the ones the class table holds.
TEST_F(CutterItemsTest, TheClassTableHoldsTheSixOverrides) {
  const DescriptorWord* t = UI_CUTTER_ask_descriptor()->entries;
  EXPECT_EQ(descriptor_entry<62>(t), &UI_CUTTER__ask_item_label);
  EXPECT_EQ(descriptor_entry<82>(t), &UI_CUTTER__cre_item);
  EXPECT_EQ(descriptor_entry<83>(t), &UI_CUTTER__mto_item);
  EXPECT_EQ(descriptor_entry<84>(t), &UI_CUTTER__mfr_item);
  EXPECT_EQ(descriptor_entry<85>(t), &UI_CUTTER__bld_item);
  EXPECT_EQ(descriptor_entry<86>(t), &UI_CUTTER__act_item);
  // 8094 and 8035 answer 0 from activate; 8033 goes to UI_PARAM's.
  UI_CSTD_s* head = dialog(tool(CUTTER_TYPE_DRILL, 8));
  CAM_item_id_s id{};
  // The item has an id and no data, since create was never called for it. Activate has to answer 0
  // for these two ids without needing any.
  UI_CSTD_custom_item_s it{};
  it.id = &id;
  for (int activated : {8094, 8035}) {
    // The item points at this id, so changing it here is enough to use the same item for both
    // rounds.
    id.id = activated;
    EXPECT_EQ(UI_CUTTER__act_item(head, &it, 0), 0) << activated;
  }
}

}  // namespace
}  // namespace cutter_items_test
