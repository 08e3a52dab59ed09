/*
 * Writes the contents of machining boundaries as text lines to the listing window. Classic
 * boundaries go through BNDML_info, which opens the listing device itself and picks the header,
 * the application data or the full listing with its members. Boundaries of the newer interface are
 * listed by two separate calls, header and members, which expect an open device and let the caller
 * add lines through callbacks. Both paths share the conversion to work coordinates, the evaluation
 * of curve ends and the small tables that turn codes into text.
 */
#include "debug/bndml_info.hpp"

#include <cstdio>
#include <string>

#include "framework/ui_cam_util.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/classic_boundary.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/evaluate.hpp"
#include "host/geom/math.hpp"
#include "host/geom/update.hpp"
#include "host/strings.hpp"
#include "host/toolkit/listing.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace {

// Buffers the lines are formatted in: longer lines are cut there.
constexpr std::size_t kClassicLine = 256;
// One byte goes to the terminating null, so a newer line shows at most 132 characters and a
// classic one 255.
constexpr std::size_t kNewerLine = 133;

// One row of a lookup table: a code and the text listed for it.
struct Choice {
  int value;
  const char* text;
};

// Returns the text of the first row with this value. Callers choose what a miss gives: most pass
// "Unknown", while null lets the caller leave the line out.
template <std::size_t N>
const char* text_of(const Choice (&table)[N], int value, const char* otherwise) {
  for (const Choice& c : table)
    if (c.value == value) return c.text;
  return otherwise;
}

constexpr const char* kUnknown = "Unknown";
constexpr Choice kGeometryTypes[] = {{1, "Part"}, {2, "Island"}, {3, "Blank"}};
constexpr Choice kBoundaryTypes[] = {{0, "Closed"}, {1, "Open"}};
constexpr Choice kPlaneTypes[] = {{0, "User-Defined"}, {1, "Automatic"}};

// A line formatted into a buffer of N bytes (cut there) and written.
template <std::size_t N, class... Args>
void output_formatted(const char* format, Args... args) {
  char line[N];
  std::snprintf(line, sizeof line, format, args...);
  base_ListWin_OutputLine(line);
}

std::string tr(const char* text) { return platform::translate(text); }

}  // namespace

// A point of absolute coordinates written in work coordinates and absolute.
void BNDML_output_point(const char* label, const double absolute[3]) {
  double matrix[9], origin[3];
  WCS_ask_matrix(matrix);
  WCS_ask_origin(origin);
  // The offset from the work origin is multiplied by the rows of the matrix, each row being one
  // work axis. With origin (10, 0, 0) and first row (0, 1, 0), the absolute point (10, 5, 0) has
  // offset (0, 5, 0) and a work X of 5.
  double d[3] = {absolute[0] - origin[0], absolute[1] - origin[1], absolute[2] - origin[2]};
  double work[3];
  for (int row = 0; row < 3; ++row)
    work[row] = matrix[3 * row] * d[0] + matrix[3 * row + 1] * d[1] + matrix[3 * row + 2] * d[2];
  base_ListWin_OutputPoint(label, work, absolute);
}

namespace {

// The buffer size is a template argument and must be known at compile time, so the run-time size
// only selects between the two instances. Numbers are padded to 15 characters with nine decimals,
// which keeps start and end aligned from member to member.
void output_parameters_line(std::size_t buffer, double start, double end) {
  // The window ends the line itself: the text carries no line break.
  std::string a = tr("Parameters:          start ="), b = tr("      end =");
  if (buffer == kClassicLine)
    output_formatted<kClassicLine>("%s%15.9f%s%15.9f", a.c_str(), start, b.c_str(), end);
  else
    output_formatted<kNewerLine>("%s%15.9f%s%15.9f", a.c_str(), start, b.c_str(), end);
}

}  // namespace

// A curve whose entity was deleted, or that is no curve, is not evaluated.
bool BNDML_evaluate_ends(tag_t curve, double start_parameter, double end_parameter, double start[3],
                         double end[3]) {
  // Both ends must evaluate for a true result. On false, start may already have been written, so
  // the points are to be used only after true.
  EVAL_curve_s data;
  if (e7009(curve, &data) != 0) return false;
  return e7000(&data, start_parameter, start) == 0 && e7000(&data, end_parameter, end) == 0;
}

namespace {

// Deletes a temporary curve of the host on every way out.
class TemporaryCurve {
 public:
  TemporaryCurve() = default;
  // Logging only marks the curve; the update that follows carries out the deletion. When no curve
  // was made the tag is still NULL_TAG and no update is run.
  ~TemporaryCurve() {
    if (tag_ == NULL_TAG) return;
    UPDATE_log_entity_to_delete(tag_);
    UPDATE_do_update();
  }
  // Not copyable, because two owners would log the same curve for deletion twice.
  TemporaryCurve(const TemporaryCurve&) = delete;
  TemporaryCurve& operator=(const TemporaryCurve&) = delete;
  // Lets the host write the tag of the new curve. Use it for one curve per object: a second tag
  // would replace the first, which would then not be deleted.
  tag_t* out() { return &tag_; }
  tag_t get() const { return tag_; }

 private:
  tag_t tag_ = NULL_TAG;
};

using platform::ListingDevice;

// --- classic boundaries -----------------------------------------------------

void BNDML_info_header(RING_header_s* boundary) {
  // The cast relies on the ring being a classic boundary, which BNDML_info tests before it calls
  // any of these listings.
  const auto* header = static_cast<const BND_classic_header_s*>(boundary->record);
  int v1 = -1, v2 = 0, v3 = 1, v4 = 0;
  BNDDisplayBoundary(boundary, 0, &v1, &v2, &v3, &v4, 1);
  UI_CAM_list_eid(header->eid);
  base_ListWin_OutputString("Geometry Type", text_of(kGeometryTypes, header->geometry_type, kUnknown));
  base_ListWin_OutputSep(0);
  base_ListWin_OutputInteger("Number of Members", BNDGetNumberOfMembers(boundary));
  base_ListWin_OutputString("Boundary Type", text_of(kBoundaryTypes, header->boundary_type, kUnknown));
  base_ListWin_OutputString("Plane Type", text_of(kPlaneTypes, header->plane_type, kUnknown));
  BNDML_output_point("Plane Origin", header->plane_origin);
  base_ListWin_OutputMatrix("Plane Matrix", header->plane_matrix);
  base_ListWin_OutputSep(0);
  UI_CAM_list_material_side(header->material_side);
  base_ListWin_OutputSep(1);
}

// Application data is optional, and a line says so when there is none. Each value has its own use
// flag and is listed only if that flag is exactly 1, so a value that is stored but not in use does
// not appear.
void BNDML_info_app_data(const RING_header_s* boundary) {
  const auto* data = static_cast<const APP_BND*>(APP_DATA__ask_app_data(&boundary->app_list, APP_DATA_KEY_BOUNDARY));
  if (!data) {
    base_ListWin_OutputLine("    No APP_BND application data");
    return;
  }
  if (data->use_tolerances == 1) UI_CAM_list_tolerances(data->intol, data->outtol);
  if (data->use_stock == 1) UI_CAM_list_side_stock(data->stock);
  if (data->use_blank_distance == 1) UI_CAM_list_blank_distance(data->blank_distance);
  if (data->use_cut_feed == 1) UI_CAM_list_feed_rate(data->cut_feed.value, data->cut_feed.unit);
  base_ListWin_OutputSep(0);
}

// A node of another kind, or one without a record, adds no lines here; in the full listing its
// number and its application data still appear.
void BNDML_info_member(const RING_node_s* member) {
  if (member->app_kind != BND_CLASSIC_MEMBER_APP_KIND || !member->app_data) return;
  const auto* record = static_cast<const BND_classic_member_s*>(member->app_data);
  UI_CAM_list_tool_location(record->tool_location);
  UI_CAM_list_eid(record->eid);
  auto entity = static_cast<tag_t>(record->eid);
  UI_CAM_list_entity_type(entity);
  output_parameters_line(kClassicLine, record->start_parameter, record->end_parameter);
  if (entity != NULL_TAG) {
    // An edge the host keeps as a B-curve is evaluated on a temporary curve.
    TemporaryCurve temporary;
    // Either the temporary curve or the entity itself is evaluated. The temporary one may still be
    // NULL_TAG, hence the test below. It is declared in this block so that it outlives the
    // evaluation and is deleted before the closing separator.
    tag_t curve = BNDMemberIsSolidBcurveEdge(member, temporary.out()) != 0 ? temporary.get() : entity;
    double start[3], end[3];
    if (curve != NULL_TAG && BNDML_evaluate_ends(curve, record->start_parameter, record->end_parameter, start, end)) {
      BNDML_output_point("Start Point", start);
      BNDML_output_point("End Point", end);
    }
  }
  base_ListWin_OutputSep(0);
}

// Member counterpart of BNDML_info_app_data, with the same rule for the use flags. It has no blank
// distance, and it lists the eid held in the application data, apart from the one in the member
// record.
void BNDML_info_member_app_data(const RING_node_s* member) {
  const auto* data =
      static_cast<const APP_BND_MEMBER*>(APP_DATA__ask_app_data(&member->app_list, APP_DATA_KEY_BOUNDARY));
  if (!data) {
    base_ListWin_OutputLine("    No APP_BND_MEMBER application data");
    return;
  }
  base_ListWin_OutputLine("Member Application Data");
  UI_CAM_list_eid(data->eid);
  if (data->use_tolerances == 1) UI_CAM_list_tolerances(data->intol, data->outtol);
  if (data->use_stock == 1) UI_CAM_list_side_stock(data->stock);
  if (data->use_cut_feed == 1) UI_CAM_list_feed_rate(data->cut_feed.value, data->cut_feed.unit);
  base_ListWin_OutputSep(0);
}

void BNDML_info_full(RING_header_s* boundary) {
  BNDML_info_header(boundary);
  BNDML_info_app_data(boundary);
  std::string label = tr("Member # ");
  const RING_node_s* node = boundary->first;
  // Numbering starts at 1, so a count of 3 lists members 1 to 3. The count ends the walk even if
  // the last node links back to the first, and the null test ends it if the chain is shorter than
  // the count.
  for (int i = 1; i <= boundary->count && node; ++i, node = node->next) {
    output_formatted<kClassicLine>("%s%i", label.c_str(), i);
    base_ListWin_OutputLine("==========");
    base_ListWin_OutputSep(0);
    BNDML_info_member(node);
    BNDML_info_member_app_data(node);
  }
  base_ListWin_OutputSep(2);
}

// --- boundaries of the newer interface ----------------------------------------

constexpr Choice kConicSubtypes[] = {{CONIC_ELLIPSE, "Ellipse"}, {CONIC_PARABOLA, "Parabola"},
                                     {CONIC_HYPERBOLA, "Hyperbola"}};
// Keyed by the curve class that PX_curve_ask_type gives for an edge of a solid; a class that is
// not in the table is listed as "Unknown".
constexpr Choice kEdgeCurveClasses[] = {{PX_CURVE_LINE, "Line"},
                                        {PX_CURVE_CIRCLE, "Circle/Arc"},
                                        {PX_CURVE_ELLIPSE, "Ellipse"},
                                        {PX_CURVE_INTERSECTION, "Intersection Curve"},
                                        {PX_CURVE_BCURVE, "B-curve Spline"},
                                        {PX_CURVE_TOLERANT, "Tolerant Curve"},
                                        {PX_CURVE_FOREIGN, "Foreign Curve"},
                                        {PX_CURVE_CONSTANT_PARAMETER, "Constant Parameter Curve"},
                                        {PX_CURVE_TRIM, "Trim Curve"}};
constexpr BNDML_object_type_labels_s kNewerObjectLabels = {"##10Point", "##04Spline", "##01Edge of Solid Body"};

bool cam_dump_on() { return RDEBUG_ask_flag("cam_dump"); }

void output_yes_no(const char* label, int flag) { base_ListWin_OutputString(label, flag != 0 ? "Yes" : "##11No"); }

}  // namespace

void BNDML_info(RING_header_s* boundary, int what) {
  // Null, or a ring that is no classic boundary: nothing to list.
  if (!BND_is_classic_boundary(boundary)) return;
  // Created after the test above, so a rejected boundary does not open the listing. Its destructor
  // closes the device on every way out of the switch.
  ListingDevice device;
  switch (what) {
    case BNDML_WHAT_HEADER: BNDML_info_header(boundary); break;
    case BNDML_WHAT_HEADER_APP_DATA: BNDML_info_app_data(boundary); break;
    case BNDML_WHAT_HEADER_AND_APP_DATA:
      BNDML_info_header(boundary);
      BNDML_info_app_data(boundary);
      break;
    default: BNDML_info_full(boundary); break;
  }
}

// Lists nothing when the ring has no boundary of the newer interface. A boundary made from a face
// gets its loop type; any other is described by whether it came from points or curves.
void BNDML_info_boundary_header(RING_header_s* boundary, BNDML_header_extra_f extra, void* client_data) {
  const BND_boundary_s* header = BND_ask_boundary_of_ring(boundary);
  if (!header) return;
  if (BND_is_from_face(boundary)) {
    base_ListWin_OutputString("Geometry Type", "Face Boundary");
    base_ListWin_OutputString("Associated Face", "Yes");
    switch (header->face_loop_type) {
      case BND_LOOP_PERIPHERAL:
        base_ListWin_OutputString("Loop Type", "Peripheral");
        // The three ignore settings are listed for a peripheral loop only; island and hole loops
        // show just their type.
        output_yes_no("Ignore Holes", header->ignore_holes);
        output_yes_no("Ignore Islands", header->ignore_islands);
        output_yes_no("Ignore Chamfers", header->ignore_chamfers);
        break;
      case BND_LOOP_ISLAND: base_ListWin_OutputString("Loop Type", "Island"); break;
      case BND_LOOP_HOLE: base_ListWin_OutputString("Loop Type", "Hole"); break;
      default: break;
    }
  } else {
    base_ListWin_OutputString("Geometry Type",
                              BND_is_created_from_points(boundary) ? "Point Boundary" : "Curve Boundary");
  }
  // An open boundary has a side to the left or right, a closed one an inside and outside.
  bool open = BND_ask_type(boundary) != 0;
  // The same side code reads differently by boundary type: side 1 is "LEFT" on an open boundary
  // and "Inside" on a closed one. Codes other than 1 and 2 give no line.
  if (header->material_side == 1) base_ListWin_OutputString("Material Side", open ? "##01LEFT" : "Inside");
  if (header->material_side == 2) base_ListWin_OutputString("Material Side", open ? "##01RIGHT" : "Outside");
  base_ListWin_OutputSep(0);
  int type = BND_ask_type(boundary);
  if (type == 0) base_ListWin_OutputString("Boundary Type", "Closed");
  if (type == 1) base_ListWin_OutputString("Boundary Type", "##07Open");
  base_ListWin_OutputString("Plane Type", text_of(kPlaneTypes, BND_ask_plane_type(boundary), kUnknown));
  double origin[3], matrix[9];
  BND_ask_plane(boundary, origin, matrix);
  BNDML_output_point("Plane Origin", origin);
  base_ListWin_OutputMatrix("Plane Matrix", matrix);
  base_ListWin_OutputSep(0);
  // The callback may be null. It runs before the member count, so the caller's lines stand between
  // the plane and that count.
  if (extra) extra(boundary, client_data);
  base_ListWin_OutputInteger("Number of Members", BND_ask_count_members(boundary));
}

void BNDML_info_members(RING_header_s* boundary, BNDML_member_extra_f extra, void* client_data) {
  if (!BND_ask_boundary_of_ring(boundary)) return;
  // Read once, so the start and end lines of the debug section stay paired even if the flag
  // changes during the listing.
  bool dump = cam_dump_on();
  if (dump) {
    base_ListWin_OutputSep(0);
    base_ListWin_OutputSep(-1);
    base_ListWin_OutputLine("Start section of CAM debug output");
    base_ListWin_OutputSep(0);
  }
  std::string label = tr("Member # ");
  // Counts listed members, whereas i counts every node visited. With a count of 4 and the second
  // node extended, nodes 1, 3 and 4 are listed as members 1, 2 and 3.
  int number = 1;
  int count = BND_ask_count_members(boundary);
  RING_node_s* node = boundary->first;
  for (int i = 0; i < count && node; ++i, node = node->next) {
    if (BND_ITEM_is_extended(node)) continue;
    tag_t entity = BND_ITEM_ask_entity(node);
    if (dump) output_formatted<kNewerLine>("Member Eid (CAM debug output): %u", entity);
    double start_parameter = BND_ITEM_ask_start_parameter(node);
    double end_parameter = BND_ITEM_ask_end_parameter(node);
    base_ListWin_OutputSep(0);
    output_formatted<kNewerLine>("%s%i", label.c_str(), number);
    base_ListWin_OutputLine("==========");
    base_ListWin_OutputSep(0);
    // Depends on the checking level and not on the dump flag, so with both active the eid appears
    // before and after the member heading.
    if (MACH__checking_level() >= 1) output_formatted<kNewerLine>("Eid (CAM debug output): %u", entity);
    BNDML_output_object_type(entity, kNewerObjectLabels);
    // The boundary owns a curve made from an edge: nothing is deleted here.
    tag_t from_edge = BND__create_curve_from_edge(boundary, entity);
    // An entity from which no curve was made is evaluated directly.
    tag_t curve = from_edge != NULL_TAG ? from_edge : entity;
    output_parameters_line(kNewerLine, start_parameter, end_parameter);
    double start[3], end[3];
    if (BNDML_evaluate_ends(curve, start_parameter, end_parameter, start, end)) {
      BNDML_output_point("Start Point", start);
      BNDML_output_point("##03End Point", end);
    }
    ++number;
    // Runs once for each listed member, after its points; extended members are skipped above and
    // do not reach it.
    if (extra) extra(boundary, node, client_data);
  }
  if (dump) {
    base_ListWin_OutputLine("End section of CAM debug output");
    base_ListWin_OutputSep(-1);
  }
}

// Solids are dealt with first: an edge is listed with its curve class, while any other part of a
// solid gives no lines at all.
void BNDML_output_object_type(tag_t entity, const BNDML_object_type_labels_s& labels) {
  if (entity == NULL_TAG) return;
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(entity, &type, &subtype);
  if (type == ENTITY_SOLID) {
    if (subtype != SOLID_EDGE) return;
    base_ListWin_OutputString("Object Type", labels.solid_edge);
    base_ListWin_OutputString("Object Subtype", text_of(kEdgeCurveClasses, PX_curve_ask_type(entity), kUnknown));
    return;
  }
  // Built on each call because the point and spline labels come from the caller.
  const Choice object_types[] = {{ENTITY_POINT, labels.point},
                                 {ENTITY_LINE, "Line"},
                                 {ENTITY_ARC, "Arc"},
                                 {ENTITY_CONIC, "Connic"},
                                 {ENTITY_SPLINE, labels.spline}};
  const char* text = kUnknown;
  for (const Choice& c : object_types)
    if (c.value == type) text = c.text;
  base_ListWin_OutputString("Object Type", text);
  if (type != ENTITY_CONIC) return;
  // A conic subtype outside the table leaves out the subtype line, where an edge in the same case
  // shows "Unknown".
  if (const char* conic = text_of(kConicSubtypes, subtype, nullptr)) base_ListWin_OutputString("Object Subtype", conic);
}
