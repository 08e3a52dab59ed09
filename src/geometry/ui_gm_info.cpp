// The information listing of the boundary-list dialog: one list item in the
// listing window (a boundary with its members through the boundary listing,
// other items by their kind), and the listers that add the custom data the
// core holds on the boundary and on each member.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "debug/bndml_info.hpp"
#include "geometry/ui_gm_app_data.hpp"
#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_list_items.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/annotation_info.hpp"
#include "host/geom/math.hpp"
#include "host/geom/occurrence.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/listing.hpp"
#include "host/units.hpp"

namespace {

// Size of the text buffer, terminator included.
constexpr int kLineSize = 133;
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// A text of a table by its value; `otherwise` outside it.
const char* name_of(std::initializer_list<const char*> names, int value, const char* otherwise = "Unknown") {
  // The negative test comes first, because the cast to an unsigned size would turn -1 into a huge
  // index.
  if (value < 0 || static_cast<std::size_t>(value) >= names.size()) return otherwise;
  return names.begin()[value];
}

// Feed units as the part measures them: a metric part's feeds are in
// millimetres per minute or per revolution.
const char* feed_unit(int unit, const char* none) {
  // Unit 1 reads IPM in an inch part and MMPM in a metric one. Any other value than 1 or 2 gives
  // the caller's own text, as each listing has its own wording for none.
  const bool inch = PART_ask_units() == PART_UNITS_INCH;
  switch (unit) {
    case 1: return inch ? "IPM" : "MMPM";
    case 2: return inch ? "IPR" : "MMPR";
    default: return none;
  }
}

void sep() { base_ListWin_OutputSep(0); }
// Puts the text in the value place behind a blank label.
void line(const char* text) { base_ListWin_OutputString(" ", text); }

// Indexed by the corner type, so the order is fixed. Entry 6, Angular Line, is the type
// list_fine_finish_corner tests for.
const char* const kCornerTypes[] = {"Undefined",           "##57General",       "Legacy",       "Constant Radius/Chamfer",
                                    "Keep Tangent Point",  "Shorten Arc/Chamfer", "Angular Line", "Tangential Line"};
const char* corner_type(int type) {
  return type >= 0 && type < 8 ? kCornerTypes[type] : "Unknown";
}

// The labels of one side's stock or offset record.
struct RecordLabels {
  // Lets list_record serve stock and offset alike. The method and mode tables are indexed by the
  // stored value from 0, and the single labels belong to one mode each.
  const char* method;
  std::initializer_list<const char*> methods;
  const char* mode;
  std::initializer_list<const char*> modes;
  const char* axial;
  const char* radial;
  const char* value;
  const char* vector;
  const char* conical_start;
  const char* conical_end;
};

const RecordLabels kStockLabels{"Member Stock Method: ",
                                {"Unknown", "##55General", "Legacy"},
                                "Member Stock Mode: ",
                                {"Unknown", "##123Constant", "Axial and Radial", "Vector and Distance", "Conical",
                                 "##16Variable"},
                                "Member Stock Axial",
                                "Member Stock Radial",
                                "Member Stock ",
                                "Member Stock Vector Tag",
                                "Member Stock Conical Start",
                                "Member Stock Conical End"};
// Offsets have one method more than stock: entry 3, Tolerance, which UI_GM_member_info_cb tests
// before it lists an offset corner.
const RecordLabels kOffsetLabels{"Member Offset Method: ",
                                 {"Unknown", "##56General", "Legacy", "Tolerance"},
                                 "Member Offset Mode: ",
                                 {"Unknown", "##124Constant", "Axial and Radial", "Vector and Distance", "Conical",
                                  "##17Variable"},
                                 "Member Offset Axial",
                                 "Member Offset Radial",
                                 "Member Offset ",
                                 "Member Offset Vector Tag",
                                 "Member Offset Conical Start",
                                 "Member Offset Conical End"};

// Lists the method and mode and then only the values that the mode uses. The member length matters
// for mode 5 alone, where positions are stored as fractions of it.
void list_record(const RecordLabels& labels, const GM_APP_ofs_s& record, double member_length) {
  sep();
  base_ListWin_OutputString(labels.method, name_of(labels.methods, record.method));
  base_ListWin_OutputString(labels.mode, name_of(labels.modes, record.mode));
  switch (record.mode) {
    case 2:  // the first distance is the axial one, as the turning items edit it
      base_ListWin_OutputReal(labels.axial, record.first_distance);
      base_ListWin_OutputReal(labels.radial, record.second_distance);
      break;
    case 3:
      base_ListWin_OutputReal(labels.value, record.value);
      // The direction is a tag and is listed by its number.
      base_ListWin_OutputInteger(labels.vector, static_cast<int>(record.direction));
      break;
    case 4:
      base_ListWin_OutputReal(labels.conical_start, record.conical_start);
      base_ListWin_OutputReal(labels.conical_end, record.conical_end);
      break;
    case 5: {
      const GM_APP_variable_ofs_s& table = record.variable;
      // Positions are stored as fractions. An entry of 0.25 is listed as 25 in percentage mode,
      // and as 10 in length mode on a member 40 long.
      const bool percentage = table.position_mode == 1;
      base_ListWin_OutputString("Position Mode: ", percentage ? "Percentage" : "Length");
      // Keeps the loop inside the fixed table even when the stored count is negative or too large.
      const int count = std::clamp(table.count, 0, GM_APP_kVariableEntries);
      for (int i = 0; i < count; ++i) {
        const GM_APP_variable_entry_s& e = table.entries[i];
        base_ListWin_OutputInteger("Item", i + 1);
        base_ListWin_OutputReal("##69Position", e.position * (percentage ? 100.0 : member_length));
        base_ListWin_OutputReal("Distance", e.distance);
        // A feed rate that is zero within the number tolerance counts as not set, and its unit is
        // left out with it.
        if (std::fabs(e.feed_rate) > EQ_ask_number_tolerance()) {
          base_ListWin_OutputReal("Feed Rate", e.feed_rate);
          base_ListWin_OutputString("Feed Rate Unit: ", name_of({"##768None", "per minute", "per revolution"},
                                                                 e.feed_unit, "##768None"));
        }
      }
      break;
    }
    // Covers constant stock as well as unknown modes, which are listed with their plain value.
    default: base_ListWin_OutputReal(labels.value, record.value); break;
  }
}

void list_corner(const GM_APP_main_corner_data_s& corner) {
  sep();
  base_ListWin_OutputString("Corner 2 Type: ", corner_type(corner.type));
  // Without a control only the corner type is listed.
  if (!corner.control_on) return;
  sep();
  static const char* const kControls[] = {"Undefined",  "Add Arc",    "Extend Tangent",    "Add Loop",
                                          "Break Corner", "Always Extend Tangent", "Break Edge", "Round Edge",
                                          "Break Edge (Part)", "Round Edge (Part)", "Roll Around Corner", "Clear"};
  const int control = corner.control_type;
  base_ListWin_OutputString("Corner 2 Control Type: ", control >= 0 && control < 12 ? kControls[control] : "Unknown");
  // One stored value serves two meanings: a radius for the round controls 7 and 9, a distance for
  // the break controls 6 and 8. The other controls do not list it.
  if (control == 7 || control == 9) base_ListWin_OutputReal("  Radius ", corner.value);
  if (control == 6 || control == 8) base_ListWin_OutputReal("  Distance ", corner.value);
  // Only control 8 has a custom angle. It is stored in radians, so 0.7854 is listed as about 45.
  if (control == 8 && corner.angle_on) {
    base_ListWin_OutputReal("  Custom Angle ", corner.angle * kDegreesPerRadian);
    line(corner.at_next_segment ? "  At next segment" : "  At current segment");
  }
  if (corner.feed_on) {
    base_ListWin_OutputReal("  Feed rate", corner.feed_rate);
    base_ListWin_OutputString("  Feed Rate Unit: ", feed_unit(corner.feed_unit, "##769None"));
  }
}

void list_fine_finish_corner(const GM_APP_fine_finish_corner_data_s& corner) {
  base_ListWin_OutputString("  Fine Finish Corner 2 Type: ", corner_type(corner.type));
  // Angle, segment and cleanup belong to an angular line; the other types end with their name.
  if (corner.type != 6) return;
  base_ListWin_OutputReal("  Angle ", corner.angle * kDegreesPerRadian);
  line(corner.at_next_segment ? "  At next segment" : "  At current segment");
  if (!corner.cleanup_on) return;
  if (corner.automatic) {
    line("  Automatic");
    line("  Cleanup Distance");
  } else {
    line("  Manual");
    line("  Adjust Distance");
  }
}

}  // namespace

// ---- listers of the custom data --------------------------------------------------------------------

int UI_GM_bnd_info_cb(RING_header_s* boundary, void*) {
  // The variables are shared by the queries below. Each query tells by its result whether it has
  // filled them, so a value is read only after a successful one.
  double value = 0.0;
  int unit = 0;
  unsigned char flag = 0;
  if (GM_APP_ask_stock_on_list(boundary, &value)) base_ListWin_OutputReal("Boundary Stock", value);
  // Two conditions: the data must be present and the flag in it set.
  if (GM_APP_ask_ignore_fine_finish_offset_on_list(boundary, &flag) && flag)
    base_ListWin_OutputString("Ignore Fine Finish Offset: On", nullptr);
  if (GM_APP_ask_cut_feedrate_on_list(boundary, &value, &unit)) {
    base_ListWin_OutputReal("Boundary Cut Feed Rate", value);
    base_ListWin_OutputString("Boundary Cut Feed Rate Unit: ", feed_unit(unit, "##767None"));
  }
  if (GM_APP_ask_offset_on_list(boundary, &value)) base_ListWin_OutputReal("Boundary Offset", value);
  // The entity number is listed only when the checking level is above zero, and only if the
  // boundary has one.
  if (MACH__checking_level() > 0)
    if (const std::uint32_t entity = GM_ask_boundary_tag(BND_ask_boundary_of_ring(boundary)))
      base_ListWin_OutputInteger("CAM Boundary Entity", static_cast<int>(entity));
  return 1;
}

int UI_GM_member_info_cb(RING_header_s* boundary, RING_node_s* member, void*) {
  // The result is 1 on this early way out too, the same as after a full listing.
  if (!boundary || !member) return 1;
  int position = 0, unit = 0, on = 0;
  double value = 0.0;
  std::uint32_t set = 0;
  if (GM_APP_ask_tool_position_on_item(boundary, member, &position)) {
    sep();
    base_ListWin_OutputString("Tool Position: ", position == 1 ? "Tanto" : "##137On");
  }
  if (GM_APP_ask_stock_on_item(boundary, member, &value)) {
    sep();
    base_ListWin_OutputReal("Member Stock", value);
  }
  if (GM_APP_ask_offset_on_item(boundary, member, &value)) {
    sep();
    base_ListWin_OutputReal("Member Offset", value);
  }
  int per_oper = 0, per_group = 0;
  // The stored setting is looked at only when the query succeeds. A member can be ignored by the
  // operation, by the geometry group or by both, and each gives its own line.
  const bool ignored_oper = GM_APP_ask_ignore_member_per_oper_on_item(member, &per_oper) && per_oper;
  const bool ignored_group = GM_APP_ask_ignore_member_per_geom_group_on_item(member, &per_group) && per_group;
  if (ignored_oper) sep(), base_ListWin_OutputString("Ignore Member: On", nullptr);
  if (ignored_group) sep(), base_ListWin_OutputString("Ignore Member: On", nullptr);
  // An ignored member takes no part in the cut, so its stock, corner, feed and finish data are
  // skipped. The data listed above and the entity number below are still shown.
  if (!ignored_oper && !ignored_group) {
    const double length = BND_ask_member_length(boundary, member);
    // Both records are read before anything is listed, because the offset record is needed again
    // for the offset corner.
    GM_APP_ofs_s stock, offset;
    const bool has_stock = GM_APP_ask_stock_data_on_item(member, &stock);
    const bool has_offset = GM_APP_ask_offset_data_on_item(member, &offset);
    if (has_stock && stock.on) list_record(kStockLabels, stock, length);
    if (has_offset && offset.on) list_record(kOffsetLabels, offset, length);

    GM_APP_main_corner_data_s corner;
    // Stock corner data goes first; the offset corner is asked for only when there is none.
    if (GM_APP_ask_stock_corner_data_on_item(member, &corner)) {
      list_corner(corner);
    } else if (has_offset && GM_APP_ask_offset_corner_data_on_item(member, &corner)) {
      // An offset corner is listed under a Tolerance offset only.
      if (offset.on && offset.method == 3) list_corner(corner);
    }

    if (GM_APP_ask_cut_feedrate_on_item(boundary, member, &value, &unit)) {
      sep();
      base_ListWin_OutputReal("Member Cut Feed Rate", value);
      base_ListWin_OutputString("Member Cut Feed Rate Unit: ", feed_unit(unit, "##770None"));
    }
    // A post command is listed only when it is switched on and also has a command set.
    if (GM_APP_ask_start_post_on_item(boundary, member, &on, &set) && on && set) {
      sep();
      base_ListWin_OutputString("Member Start Post Command", nullptr);
    }
    if (GM_APP_ask_end_post_on_item(boundary, member, &on, &set) && on && set) {
      sep();
      base_ListWin_OutputString("Member End Post Command", nullptr);
    }
    GM_APP_ffnsh_ofs_s fine;
    const bool fine_stock = GM_APP_ask_fine_finish_stock_data_on_item(member, &fine) && fine.on;
    if (fine_stock) sep(), base_ListWin_OutputReal("Fine Finish Stock ", fine.value);
    GM_APP_ffnsh_ofs_s fine_offset;
    if (GM_APP_ask_fine_finish_offset_data_on_item(member, &fine_offset) && fine_offset.on)
      sep(), base_ListWin_OutputReal("Fine Finish Offset ", fine_offset.value);

    GM_APP_fine_finish_corner_data_s fine_corner;
    GM_APP_ffnsh_ofs_s fine_record;
    // Corner and record must come from the same side. If there is no stock corner, both are read
    // again from the offset, so an offset corner is never judged by the stock record's switch.
    bool corner_present = GM_APP_ask_fine_finish_stock_corner_data_on_item(member, &fine_corner);
    bool record_present = GM_APP_ask_fine_finish_stock_data_on_item(member, &fine_record);
    if (!corner_present) {
      corner_present = GM_APP_ask_fine_finish_offset_corner_data_on_item(member, &fine_corner);
      record_present = GM_APP_ask_fine_finish_offset_data_on_item(member, &fine_record);
    }
    // The corner is listed only while its stock or offset is switched on.
    if (corner_present && record_present && fine_record.on) list_fine_finish_corner(fine_corner);

    unsigned char flag = 0;
    if (GM_APP_ask_ignore_fine_finish_offset_on_item(member, &flag) && flag)
      base_ListWin_OutputString("Ignore Fine Finish Offset: On", nullptr);
  }
  if (MACH__checking_level() > 0)
    if (const tag_t entity = BND_ITEM_ask_entity(member)) {
      sep();
      base_ListWin_OutputInteger("CAM Member Entity", static_cast<int>(entity));
    }
  return 1;
}

// ---- listing a list item ---------------------------------------------------------------------------

namespace {

// Compares addresses without reading the item, so a node that is no longer in the list can be
// passed in and is simply not found.
bool in_list(const RING_header_s* list, const RING_node_s* item) {
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next)
    if (n == item) return true;
  return false;
}

// The list must not be null; UI_GM_list_info ensures this, as in_list finds an item only in an
// existing list.
void cam_dump(const RING_header_s* list, const GM_item_s& item) {
  base_ListWin_OutputSep(-1);
  base_ListWin_OutputLine("Start section of CAM debug output");
  base_ListWin_OutputSep(0);
  int total = 0;
  // Counts every node. Four-axis pairs are in this total but in none of the three counts below, so
  // those need not add up to it.
  for (const RING_node_s* n = list->first; n; n = n->next) ++total;
  base_ListWin_OutputInteger("Total items in list", total);
  base_ListWin_OutputInteger("  Count of bodies", GM_ask_count_of_type_in_list(list, GM_ITEM_BODY));
  base_ListWin_OutputInteger("  Count of bnds", GM_ask_count_of_type_in_list(list, GM_ITEM_BOUNDARY));
  base_ListWin_OutputInteger("  Count of drafting objects", GM_ask_count_of_type_in_list(list, GM_ITEM_NOTE));
  base_ListWin_OutputSep(0);
  // A fixed format with a number: bounded by the listing's line size.
  char text[kLineSize];
  std::snprintf(text, sizeof text, "Eid of current item: %u\n", item.entity);
  base_ListWin_OutputLine(text);
  base_ListWin_OutputLine("End section of CAM debug output");
  base_ListWin_OutputSep(-1);
  base_ListWin_OutputSep(0);
}

// Notes and labels are named by their subtype and other drafting objects by the general word. Of
// the solids only a body has a name here.
const char* geometry_type(tag_t entity) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(entity, &type, &subtype);
  if (type == ENTITY_DRAFTING)
    return subtype == DRAFTING_NOTE ? "Drafting Note" : subtype == DRAFTING_LABEL ? "Drafting Label" : "Drafting";
  if (type == ENTITY_SOLID && subtype == SOLID_BODY) return "Body";
  return "Unknown";
}

}  // namespace

// Lists one item. With `open` the function opens and closes the listing device itself; without it
// the caller must have the device open, for instance to list several items in one go.
void UI_GM_list_info(RING_header_s* list, RING_node_s* item, bool open) {
  if (open) BASE_LISTWIN_open_device();
  // The item is read only after it has been found in the list; for any other pointer nothing is
  // listed.
  const GM_item_s* record = in_list(list, item) ? GM_ask_item(item) : nullptr;
  if (record) {
    if (RDEBUG_ask_flag("cam_dump")) cam_dump(list, *record);
    // The two listers at the top of the file are passed in here: one adds to the boundary header,
    // the other is for the members. A boundary item without a ring goes on to the branches below.
    if (record->type == GM_ITEM_BOUNDARY && record->sub_ring) {
      BNDML_info_boundary_header(record->sub_ring, UI_GM_bnd_info_cb, nullptr);
      BNDML_info_members(record->sub_ring, UI_GM_member_info_cb, nullptr);
    } else if (record->type == GM_ITEM_FOUR_AXIS_PAIR) {
      base_ListWin_OutputString("Geometry Type", "4-Axis Face Boundary");
    } else if (record->entity != NULL_TAG) {
      base_ListWin_OutputString("Geometry Type", geometry_type(record->entity));
      if (RM_ask_entity_type(record->entity) == ENTITY_DRAFTING) {
        // An occurrence's annotation object is its prototype's.
        const tag_t prototype = OCC_is_occurrence_p(record->entity) ? OCC_ask_prototype_of_occ_p(record->entity) : 0;
        ANNOT_INFO_data_s* data = ANNOT_INFO_allocate_data();
        // The prototype is used for an occurrence, the entity itself otherwise. The data block is
        // allocated here and must be freed after the listing.
        ANNOT_INFO_fill_from_annotation(data, prototype ? prototype : record->entity);
        ANNOT_INFO_process_to_listing_window(data);
        ANNOT_INFO_free_data(data);
      }
    }
  }
  if (open) BASE_LISTWIN_close_device();
}
