/*
 * Answers from constant tables what a tool dialog item is called, which tool attribute it edits,
 * whether the tool dispatch serves it, for which tool types it is built, and which picture shows
 * the tool. Labels and attributes go through one binary search, so those tables must stay
 * ascending by id, while the picture tables are scanned in order and fall back to a default name.
 * The functions that take a tool look only at its type, subtype and insert shape. Nothing is
 * changed or remembered, so the calls need no order.
 */
#include "tools/ui_cutter_vocabulary.hpp"

#include <algorithm>
#include <iterator>

#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"

namespace {

// One row of a label table. The labels are string literals, so a pointer handed out from here
// stays valid for the whole run and is not freed by the caller.
struct IdLabel {
  int id;
  const char* label;
};

// Labels by id, ascending.
constexpr IdLabel kLabels[] = {
    {8001, "Parameter Type"},
    {8002, "Bitmap"},
    {8003, "(D) Diameter"},
    {8004, "(R1) Lower Radius"},
    {8005, "(L) Length"},
    {8006, "(B) Taper Angle"},
    {8007, "(A) Tip Angle"},
    {8008, "(FL) Flute Length"},
    {8009, "(X1) X Center R1"},
    {8010, "(Y1) Y Center R1"},
    {8011, "(R2) Upper Radius"},
    {8012, "(X2) X Center R2"},
    {8013, "(Y2) Y Center R2"},
    {8014, "(CR) Corner Radius"},
    {8015, "(PA) Point Angle"},
    {8016, "(ND) Neck Diameter"},
    {8017, "(R1) Lower Radius"},
    {8018, "(R2) Upper Radius"},
    {8019, "(Y) Y Center"},
    {8020, "(R) Barrel Radius"},
    {8021, "Number of Flutes"},
    {8022, "Direction"},
    {8023, "Tool Holder"},
    {8028, "X Offset"},
    {8029, "Y/Z Offset"},
    {8030, "Z Offset"},
    {8031, "Cutcom Register"},
    {8032, "Adjust Register"},
    {8033, "Tool Number"},
    {8034, "Catalog Number"},
    {8035, "Display"},
    {8036, "Tool Material"},
    {8037, "(TD) Tip Diameter"},
    {8038, "(TL) Tip Length"},
    {8039, "(IA) Included Angle"},
    {8040, "(BA) Bell Angle"},
    {8041, "(BD) Bell Diameter"},
    {8042, "Designation"},
    {8043, "pilot"},
    {8046, "(TDD) Taper Diameter Distance"},
    {8047, "(P) Pitch"},
    {8048, "Form Type"},
    {8049, "Thread Form Method"},
    {8050, "(CD) Cutting Diameter"},
    {8051, "(IL) Insert Length"},
    {8052, "Step Parameters"},
    {8053, "(SD) Shoulder Distance"},
    {8054, "Coolant Through"},
    {8055, "Tracking Points"},
    {8056, "Insert Shape"},
    {8057, "(OA) Orient Angle"},
    {8058, "Nose Angle"},
    {8059, "(R) Nose Radius"},
    {8060, "(D) Diameter"},
    {8061, "(HA) Holder Control Angle"},
    {8062, "(HW) Holder Control Width"},
    {8063, "Max Depth"},
    {8064, "Max Tool Reach"},
    {8065, "Min Boring Dia"},
    {8066, "Min Facing Dia"},
    {8067, "Max Facing Dia"},
    {8068, "Thickness"},
    {8069, "Size"},
    {8070, "Thickness"},
    {8071, "##09Relief Angle"},
    {8072, "Insert Position"},
    {8073, "(TO) Tip Offset"},
    {8074, "(IW) Insert Width"},
    {8075, "Insert Width"},
    {8076, "(R) Radius"},
    {8077, "(LR) Left Radius"},
    {8078, "(RR) Right Radius"},
    {8079, "(SA) Side Angle"},
    {8080, "(TA) Tip Angle"},
    {8081, "(NW) Nose Width"},
    {8082, "(LA) Left Angle"},
    {8083, "(RA) Right Angle"},
    {8084, "Insert Length"},
    {8085, "Form Tool Edges"},
    {8086, "Tracking"},
    {8087, "Tracking Groove"},
    {8088, "Tracking Form"},
    {8089, "Manual Tool Change"},
    {8090, "Holder Number"},
    {8091, "Text"},
    {8092, "Tool Holder Params"},
    {8093, "Tool Holder Bitmap"},
    {8094, "Tap Holder Type"},
    {8095, "(HA) Turn Holder Angle"},
    {8096, "Use Turn Holder"},
    {8097, "Turn Holder Bitmap"},
    {8098, "Turn Holder Shank Type"},
    {8099, "Turn Holder Hand"},
    {8100, "Turn Holder Style"},
    {8101, "(L) Turn Holder Length"},
    {8102, "(W) Turn Holder Width"},
    {8103, "(SW) Turn Holder Shank Width"},
    {8104, "(SL) Turn Holder Shank Line"},
    {8105, "(IE) Turn Holder Insert Extension"},
    {8106, "X Mount"},
    {8107, "Y Mount"},
    {8108, "Z Mount"},
    {8109, "Holder Library Reference"},
    {8110, "Holder Description"},
    {8111, "Retrieve Holder from Library"},
    {8112, "Export Holder to Library"},
    {8113, "Cutter Library Reference"},
    {8114, "Description"},
    {8115, "Export Tool to Library"},
    {8116, "UD Tool Params"},
    {8117, "Mounting Junction"},
    {8118, "Probe Trackpoint"},
    {8119, "Solid Trackpoint"},
    {8120, "Export Tool Part File"},
    {8121, "Lock"},
    {8122, "Update from Library"},
    {8123, "MCS Spindle Group"},
    {8124, "Form Name"},
    {8125, "(C) Chamfer Length"},
    {8126, "Define Shank"},
    {8127, "Tool Shank Bitmap"},
    {8128, "(SD) Shank Diameter"},
    {8129, "(SL) Shank Length"},
    {8130, "(STL) Shank Taper Length"},
    {8131, "Ramp Angle"},
    {8132, "Helical Diameter"},
    {8133, "Min Ramp Length"},
    {8134, "Max Cut Width"},
};

// Dialog labels that differ from the list labels.
constexpr IdLabel kDialogLabels[] = {
    {8035, "Display Tool"},      {8038, "(TL) Tip length"},       {8071, "##08Relief Angle"},
    {8085, "Initial Edge"},      {8098, "Shank Type"},            {8099, "Hand"},
    {8100, "Style"},             {8109, "Library Reference"},     {8110, "Description"},
    {8111, "Retrieve from Library"}, {8113, "Library Reference"},
};
// The one label that depends on the tool and so cannot stand in a table keyed by the id alone.
constexpr int kDiameterItem = 8003;
constexpr int kBallMillSubtype = 4;
constexpr const char* kBallDiameter = "(D) Ball Diameter";

// Two items may share an attribute: 8004 and 8014 both edit 1005, 8029 and 8030 both edit 1034.
// The table therefore leads from an item to its attribute, but not back to a single item.
struct IdAttribute {
  int id;
  int attribute;
};

// Tool attribute of each item that edits one, ascending by id.
constexpr IdAttribute kAttributes[] = {
    {8003, 1000}, {8004, 1005}, {8005, 1001}, {8006, 1003}, {8007, 1004}, {8008, 1002}, {8009, 1006}, {8010, 1007},
    {8011, 1008}, {8012, 1009}, {8013, 1010}, {8014, 1005}, {8015, 1016}, {8016, 1012}, {8017, 1013}, {8018, 1014},
    {8019, 1015}, {8020, 1011}, {8021, 1017}, {8022, 1042}, {8028, 1035}, {8029, 1034}, {8030, 1034}, {8031, 1041},
    {8032, 1040}, {8033, 1038}, {8034, 1043}, {8037, 1176}, {8038, 1177}, {8039, 1024}, {8040, 1179}, {8041, 1178},
    {8042, 1180}, {8046, 1184}, {8047, 1185}, {8048, 1187}, {8049, 1186}, {8050, 1189}, {8051, 1102}, {8053, 1195},
    {8054, 1183}, {8056, 1110}, {8057, 1025}, {8058, 1113}, {8059, 1037}, {8060, 1111}, {8061, 1112}, {8062, 1021},
    {8068, 1106}, {8072, 1045}, {8073, 1033}, {8074, 1022}, {8075, 1022}, {8076, 1130}, {8077, 1030}, {8078, 1031},
    {8079, 1131}, {8080, 1004}, {8081, 1023}, {8082, 1100}, {8083, 1101}, {8084, 1102}, {8089, 1155}, {8090, 1156},
    {8091, 1158}, {8094, 1051}, {8095, 1074}, {8096, 1070}, {8098, 1073}, {8099, 1072}, {8100, 1071}, {8101, 1075},
    {8102, 1076}, {8103, 1077}, {8104, 1079}, {8105, 1083}, {8106, 1080}, {8107, 1081}, {8108, 1082}, {8109, 1063},
    {8110, 1064}, {8113, 1067}, {8114, 1068}, {8121, 1084}, {8124, 1126},
};

// Finds the row of an id by binary search and answers null when there is none. The rows must be
// ascending by id; a row added out of order could make ids that are present go unfound.
template <class Row, std::size_t N>
const Row* find_row(const Row (&rows)[N], int id) {
  const Row* at = std::lower_bound(std::begin(rows), std::end(rows), id, [](const Row& r, int v) { return r.id < v; });
  // The search stops at the first id not below the wanted one, so the id has to be compared: 8024
  // in the label table stops at the row of 8028 and gives null. The end test comes first because
  // an id above the last row, 8135 for instance, leaves no row to read.
  return at != std::end(rows) && at->id == id ? at : nullptr;
}

// Ids inside the dispatched range that UI_PARAM serves.
constexpr int kParamServed[] = {8024, 8025, 8026, 8027, 8044, 8045};
// The turn holder items are recognised by the two ends of this range, so an id added between them
// falls under the same rule. 8100 lies inside and has a narrower rule of its own.
constexpr int kFirstTurnHolderItem = 8096;
constexpr int kLastTurnHolderItem = 8105;
constexpr int kTurnHolderStyleItem = 8100;

// A picture name with its key, which is a subtype, an insert shape or a tool type depending on the
// table.
struct NumberName {
  int number;
  const char* name;
};

// Compares row by row, so these tables need no order; type 10 stands before type 9 in one of them.
// A number without a row gives `other`, which lets the callers name a default picture for each
// tool type.
template <std::size_t N>
const char* name_of(const NumberName (&rows)[N], int number, const char* other) {
  for (const NumberName& row : rows)
    if (row.number == number) return row.name;
  return other;
}

constexpr NumberName kMillBySubtype[] = {{2, "n7parammillingtool"},  {3, "n10parammillingtool"},
                                         {4, "ballmillingtool"},     {5, "chamfermillingtool"},
                                         {6, "sphericalmillingtool"}};
constexpr NumberName kDrillBySubtype[] = {
    {1, "center3_drill_schema"}, {2, "counter_sink2_schema"}, {4, "spot2_drill_schema"},
    {5, "boring_tool"},          {6, "machine_reamer2_schema"}, {7, "counter_bor2_schema"},
    {8, "tapping2_schema"},      {10, "thread2_mill_schema"},  {12, "step2_drill_schema"}};
// Shape 2 has no row here and so gets the default picture for turning tools, turn_c_d80.
constexpr NumberName kTurnByShape[] = {
    {0, "turn_a_p85"},    {1, "turn_b_p82"},  {3, "turn_c_d100"},  {4, "turn_d_d55"},   {5, "turn_e_d75"},
    {6, "turn_h_h120"},   {7, "turn_k_p55"},  {8, "turn_l_r90"},   {9, "turn_m_d86"},   {10, "turn_o_o135"},
    {11, "turn_p_p108"},  {12, "turn_r_round"}, {13, "turn_s_s90"}, {14, "turn_t_t60"}, {15, "turn_v_d35"},
    {16, "turn_w_t80"},   {17, "turn_x_user"}};
constexpr NumberName kGrooveByShape[] = {{1, "groove_fnr_tool"}, {2, "groove_rtj_tool"}, {3, "groove_ud_tool"}};
constexpr NumberName kThreadByShape[] = {{1, "thread_trap_tool"}};
// Asked only for types that have no case of their own in UI_CUTTER_bitmap_name. Types 8 and 10
// share one picture, and type 11 uses that of a mill of subtype 2.
constexpr NumberName kOtherByType[] = {{7, "barrelcutter_dims"},  {8, "tcutter_diagram"},
                                       {10, "tcutter_diagram"},   {9, "form_tool_sketch"},
                                       {11, "n7parammillingtool"}, {15, "mill_user_defined_schema"}};

}  // namespace

const char* UI_CUTTER_ask_tool_label(int item_id) {
  const IdLabel* row = find_row(kLabels, item_id);
  return row ? row->label : nullptr;
}

// Goes from the special to the general: the ball mill's diameter, then the dialog's own labels,
// then the list label. Item 8005 has no row in the dialog table and so ends as "(L) Length".
const char* UI_CUTTER_ask_dialog_label(const ZQS::PARAM* tool, int item_id) {
  // The null test stands before the type and subtype calls, so without a tool item 8003 simply
  // reads "(D) Diameter".
  if (item_id == kDiameterItem && tool && CUTTER_ask_type(tool) == CUTTER_TYPE_MILL &&
      CUTTER_ask_subtype(tool) == kBallMillSubtype)
    return kBallDiameter;
  // A row here wins over the list row of the same id: 8098 reads "Shank Type" in the dialog and
  // "Turn Holder Shank Type" in the list.
  if (const IdLabel* row = find_row(kDialogLabels, item_id)) return row->label;
  return UI_CUTTER_ask_tool_label(item_id);
}

// Items that edit no attribute, such as 8035 and 8036, give -1, which a caller has to tell apart
// from a real attribute number.
int UI_CUTTER_ask_item_attribute(int item_id) {
  const IdAttribute* row = find_row(kAttributes, item_id);
  return row ? row->attribute : UI_CUTTER_kNoAttribute;
}

// Having a label does not mean being dispatched: 8117 to 8134 have labels but lie past the last
// dispatched id and answer false. Inside the range only the ids of kParamServed are refused.
bool UI_CUTTER_dispatches_item(int item_id) {
  if (item_id < UI_CUTTER_kFirstItem || item_id > UI_CUTTER_kLastDispatchedItem) return false;
  return std::find(std::begin(kParamServed), std::end(kParamServed), item_id) == std::end(kParamServed);
}

bool UI_CUTTER_builds_item_for_type(int item_id, int tool_type) {
  if (item_id < kFirstTurnHolderItem || item_id > kLastTurnHolderItem) return true;
  // Has to come before the rule for the whole range, because 8100 lies inside it: a groove tool
  // gets 8099 but not 8100, and the rule below would give it both.
  if (item_id == kTurnHolderStyleItem) return tool_type == CUTTER_TYPE_TURN;
  return tool_type == CUTTER_TYPE_TURN || tool_type == CUTTER_TYPE_GROOVE;
}

// The type decides which of the other two numbers counts: the subtype for mills and drills, the
// insert shape for turning, groove and thread tools, neither for the rest. Each case has a
// default, so a name comes back for unknown numbers too; a drill of subtype 3 gets
// drillingtool_diagram.
const char* UI_CUTTER_bitmap_name(int tool_type, int subtype, int insert_shape) {
  switch (tool_type) {
    case CUTTER_TYPE_MILL: return name_of(kMillBySubtype, subtype, "n5parammillingtool");
    case CUTTER_TYPE_DRILL: return name_of(kDrillBySubtype, subtype, "drillingtool_diagram");
    case CUTTER_TYPE_TURN: return name_of(kTurnByShape, insert_shape, "turn_c_d80");
    case CUTTER_TYPE_GROOVE: return name_of(kGrooveByShape, insert_shape, "groove_std_tool");
    case CUTTER_TYPE_THREAD: return name_of(kThreadByShape, insert_shape, "thread_std_tool");
    default: return name_of(kOtherByType, tool_type, "n5parammillingtool");
  }
}

const char* UI_CUTTER_ask_dialog_bitmap(const ZQS::PARAM* tool) {
  const int type = CUTTER_ask_type(tool);
  const bool by_shape = type == CUTTER_TYPE_TURN || type == CUTTER_TYPE_GROOVE || type == CUTTER_TYPE_THREAD;
  // The shape is read only for the three types whose picture depends on it. For the others 0 is
  // passed, which UI_CUTTER_bitmap_name does not look at. A turning tool with shape 4 ends at
  // turn_d_d55.
  const int shape = by_shape && tool ? tool->ask_int(CUTTER_ATT_INSERT_SHAPE) : 0;
  return UI_CUTTER_bitmap_name(type, CUTTER_ask_subtype(tool), shape);
}
