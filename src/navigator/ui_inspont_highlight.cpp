// Pointing out inspection objects in the graphics window: features drawn as
// temporary shapes from their nominal values or their model geometry
// highlighted or recoloured, the features a tolerance, alignment or
// construction refers to, an alignment's coordinate system and rotary table,
// and an extracted feature's helper curve.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ask_ahead.hpp"
#include "host/cam/insp_operations.hpp"
#include "host/cam/insp_util.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/custdef.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/units.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator/ui_inspont_highlight.hpp"
#include "platform/vector.hpp"

namespace ZQS::CamUI {

namespace {
InspHighlightLookups* innermost_lookups = nullptr;
}  // namespace

InspHighlightLookups::InspHighlightLookups(const SETUP* setup)
    : setup_(setup), util_(std::make_unique<ZQS::Cam::CmmFeatUtil>(setup)), outer_(innermost_lookups) {
  innermost_lookups = this;
}

InspHighlightLookups::~InspHighlightLookups() { innermost_lookups = outer_; }

const ZQS::Cam::CmmFeatUtil* InspHighlightLookups::current(const SETUP* setup) {
  for (const InspHighlightLookups* scope = innermost_lookups; scope; scope = scope->outer_)
    if (scope->setup_ == setup) return scope->util_.get();
  return nullptr;
}

InspLookUp::InspLookUp(const SETUP* setup) {
  if (!InspHighlightLookups::current(setup)) scope_.emplace(setup);
  util_ = InspHighlightLookups::current(setup);
}

namespace {

using ZQS::Cam::InspAlignOp;
using ZQS::Cam::InspConstructOp;
using ZQS::Cam::InspFeatOp;
using ZQS::Cam::InspTolOp;

constexpr double kNegativeTolerance = -1e-10;
constexpr double kDirectionTolerance = 1e-20;
constexpr int kMaxPatternDepth = 10;
constexpr double kBendCosine = 0.98;
constexpr double kFarCoordinate = 1e19;

// Sizes that depend on the work part's units: millimetre and inch values.
struct UnitSizes {
  double pipe_radius;
  double cone_length;
  double cone_start_radius;
  double cone_end_factor;  // times 50 x tan(angle / 2)
};
constexpr UnitSizes kMillimetreSizes{0.5, 50.0, 0.1, 1.0};
constexpr UnitSizes kInchSizes{0.01968503937007874, 1.968503937007874, 0.003937007874015748,
                               0.03937007874015748};

const UnitSizes& unit_sizes() {
  return PART_ask_work_part() != NULL_TAG && PART_ask_units() == PART_UNITS_INCH ? kInchSizes : kMillimetreSizes;
}

double squared_length(const double v[3]) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; }

DSS_TEMP_attrib_s work_view_attrib(int color) { return {DSS_TEMP_VIEW_WORK, color, 1, 0}; }

int secondary_color() { return PMAN_ask_int("ZQ_SecondarySelectionColor"); }

double size_value(const InspFeatOp* feature, std::size_t index) {
  const std::vector<double>& sizes = feature->nominal.sizes;
  return index < sizes.size() ? sizes[index] : 0.0;
}

SETUP* setup_of(const PARAM* object) {
  SETUP* setup = CAM_ask_setup_of_object(object);
  return setup ? setup : SETUP_ask_current_setup();
}

// Counts nesting of the feature highlighting, one counter per variant, so a
// pattern that contains itself stops descending.
struct DepthGuard {
  explicit DepthGuard(int& counter) : counter_(counter) { ++counter_; }
  ~DepthGuard() { --counter_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  bool may_descend() const { return counter_ < kMaxPatternDepth; }

 private:
  int& counter_;
};
int plain_depth = 0;
int color_depth = 0;

// A temporary-display label open for drawing and protected meanwhile;
// closing leaves it unprotected and ended.
class OpenLabel {
 public:
  OpenLabel() : label_(DSS_TEMP_new_label()) { DSS_TEMP_protect_label(label_); }
  ~OpenLabel() {
    DSS_TEMP_unprotect_label(label_);
    DSS_TEMP_end_label();
  }
  OpenLabel(const OpenLabel&) = delete;
  OpenLabel& operator=(const OpenLabel&) = delete;
  int label() const { return label_; }

 private:
  int label_;
};

// Takes away the object's temporary display and forgets its label.
void delete_display(ZQS::Cam::InspOperation* object) {
  const unsigned int label = object->AskDisplayLabel();
  if (label == 0) return;
  DSS_TEMP_delete_by_label({DSS_TEMP_ask_current_view_option()}, static_cast<int>(label), true);
  object->SetDisplayLabel(0);
}

using FeatureShape = void (*)(const InspFeatOp*, int);

// The shape a feature is drawn as, or null when its model geometry is pointed out instead.
FeatureShape temporary_shape(const InspFeatOp* feature, bool has_geometry, int first_type) {
  const bool on_points = !has_geometry || first_type == 2;
  switch (feature->AskKind()) {
    case 2: return &InspOntItem::DisplayFeaturePoint;
    case 1: return on_points ? &InspOntItem::DisplayFeatureCircle : nullptr;
    case 3: return on_points ? &InspOntItem::DisplayFeatureSphere : nullptr;
    case 7: return on_points ? &InspOntItem::DisplayFeatureCylinder : nullptr;
    case 8: return on_points ? &InspOntItem::DisplayFeatureCone : nullptr;
    case 9: return on_points || first_type == 46 ? &InspOntItem::DisplayFeaturePlane : nullptr;
    case 10: return has_geometry ? nullptr : &InspOntItem::DisplayFeatureLine;
    default: return nullptr;
  }
}

// One feature of either variant; `color` < 0 marks the plain variant.
void highlight_feature(InspFeatOp* feature, bool on, int color) {
  const bool plain = color < 0;
  // Read in place: drawing and highlighting never change the feature's lists.
  const std::vector<tag_t>& geometry = feature->geometry;
  const std::vector<tag_t>& second = feature->second_tags;
  int first_type = geometry.empty() ? -1 : RM_ask_entity_type(geometry.front());
  if (first_type == 0) first_type = -1;

  if (const FeatureShape shape = temporary_shape(feature, !geometry.empty(), first_type)) {
    delete_display(feature);
    if (!on) return;
    const OpenLabel open;
    feature->SetDisplayLabel(static_cast<unsigned int>(open.label()));
    const bool plane_without_normal =
        plain && feature->AskKind() == 9 && squared_length(feature->nominal.direction.data()) <= kDirectionTolerance;
    if (!plane_without_normal) shape(feature, plain ? 0 : color);
    return;
  }
  const int g = static_cast<int>(geometry.size());
  const int h = static_cast<int>(second.size());
  if (plain) {
    DSS_HILT_highlight_list(g, geometry.data(), on, 2);
    DSS_HILT_highlight_list(h, second.data(), on, 2);
  } else {
    DSS_OCL_set_override_color(g, geometry.data(), on ? color : 0);
    DSS_OCL_set_override_color(h, second.data(), on ? color : 0);
  }
}

void highlight_features(InspFeatOp* const* features, int count, bool on, int color, int& depth) {
  if (!features || count <= 0) return;
  const DepthGuard guard(depth);
  for (int i = 0; i < count; ++i) {
    InspFeatOp* feature = features[i];
    if (!feature) continue;
    if (feature->AskKind() != 5) {
      highlight_feature(feature, on, color);
      continue;
    }
    if (!guard.may_descend()) continue;
    const InspLookUp util(setup_of(feature));
    for (const std::string& name : feature->members) {
      InspFeatOp* member = util->Cmm_GetFeatOpFromName(name);
      if (member) highlight_features(&member, 1, on, color, depth);
    }
  }
}

// The features of the names that the look-up finds.
std::vector<InspFeatOp*> find_features(const ZQS::Cam::CmmFeatUtil& util, const std::vector<std::string>& names) {
  std::vector<InspFeatOp*> found;
  for (const std::string& name : names)
    if (InspFeatOp* feature = util.Cmm_GetFeatOpFromName(name)) found.push_back(feature);
  return found;
}

// Asks the memory for the lines of the feature that pointing it out reads
// (its kind, its geometry and second tag lists), before they are needed.
void ask_ahead(const InspFeatOp* feature) {
  if (!feature) return;
  host::ask_line_ahead(&feature->kind);
  host::ask_line_ahead(&feature->second_tags);
}

// Then, once those lines are at hand, for its geometry list, a block of its
// own elsewhere.
void ask_geometry_ahead(const InspFeatOp* feature) {
  if (feature && !feature->geometry.empty()) host::ask_line_ahead(feature->geometry.data());
}

void highlight_one(InspFeatOp* feature, bool on) { InspOntItem::HighlightInspectionFeatures(&feature, 1, on); }

void highlight_secondary(InspFeatOp* const* features, std::size_t count, bool on) {
  InspOntItem::HighlightInspectionFeatures(features, static_cast<int>(count), on, true, 0);
}

void highlight_secondary(const std::vector<InspFeatOp*>& features, bool on) {
  highlight_secondary(features.data(), features.size(), on);
}

void draw_segment(const host::geom::Vec3& start, const host::geom::Vec3& end, double radius, int color) {
  const double step[3] = {end.x - start.x, end.y - start.y, end.z - start.z};
  double length = 0.0;
  double unit[3];
  if (VEC3_unitize(step, 0.0, &length, unit) != 0 || length <= 0.0) return;
  double point[3];
  start.to(point);
  InspOntItem::DisplayLineByParams(point, unit, length, radius, color);
}

}  // namespace

// ---------------------------------------------------------------------------
// Shapes from parameters

void InspOntItem::DisplayPlaneByParams(const double corners[4][3], int color) {
  DSS_TEMP_clip_plane_s plane;
  for (int i = 0; i < 4; ++i) plane.outline.push_back({corners[i][0], corners[i][1], corners[i][2]});
  plane.outline.push_back(plane.outline.front());
  plane.filled = true;
  plane.transparency = 50;
  plane.outline_style = 1;
  DSS_TEMP_display_clip_planes(work_view_attrib(color), &plane, 1);
}

void InspOntItem::DisplayCircleByParams(const double center[3], const double normal[3], double radius, int color) {
  if (radius < kNegativeTolerance || squared_length(normal) <= kDirectionTolerance) return;
  using host::geom::Vec3;
  const Vec3 z = platform::unitise(Vec3::from(normal), 0.0);
  // The axis along which the normal is smallest; X before Y before Z on ties.
  int smallest = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(normal[i]) < std::fabs(normal[smallest])) smallest = i;
  double axis[3] = {0, 0, 0};
  axis[smallest] = 1.0;
  const Vec3 y = platform::unitise(platform::cross(z, Vec3::from(axis)), 0.0);
  const Vec3 x = platform::cross(y, z);
  double matrix[9];
  x.to(matrix);
  y.to(matrix + 3);
  z.to(matrix + 6);
  DSS_TEMP_display_arc({DSS_TEMP_ask_current_view_option()}, color, center, matrix, radius, 0.0,
                       2.0 * std::numbers::pi);
}

void InspOntItem::DisplaySphereByParams(const double center[3], double radius, int color) {
  static constexpr double kNormals[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const auto& normal : kNormals) DisplayCircleByParams(center, normal, radius, color);
}

namespace {
void display_pipe(const double point[3], const double direction[3], double start_radius, double end_radius,
                  double length, int color) {
  if (squared_length(direction) <= kDirectionTolerance) return;
  DSS_TEMP_display_linear_pipe({DSS_TEMP_ask_current_view_option()}, 3, color, point, direction, length,
                               start_radius, end_radius);
}
}  // namespace

void InspOntItem::DisplayCylinderByParams(const double point[3], const double axis[3], double radius, double length,
                                          int color) {
  if (radius < kNegativeTolerance || length < kNegativeTolerance) return;
  display_pipe(point, axis, radius, radius, length, color);
}

void InspOntItem::DisplayLineByParams(const double point[3], const double direction[3], double length, double radius,
                                      int color) {
  if (length < kNegativeTolerance) return;
  display_pipe(point, direction, radius, radius, length, color);
}

void InspOntItem::DisplayConeByParams(const double point[3], const double axis[3], double start_radius,
                                      double end_radius, double length, int color) {
  if (start_radius < kNegativeTolerance || end_radius < kNegativeTolerance || length < kNegativeTolerance) return;
  display_pipe(point, axis, start_radius, end_radius, length, color);
}

void InspOntItem::DisplayPointByParams(const double point[3], const double direction[3], int color) {
  const DSS_TEMP_attrib_s attrib = work_view_attrib(color);
  if (squared_length(direction) > kDirectionTolerance)
    DSS_TEMP_display_coneheads(attrib, 0.6, 1.0, 0.05, 3, 1, point, direction);
  DSS_TEMP_display_markers(4, 1, point, attrib);
}

// ---------------------------------------------------------------------------
// Shapes of features

void InspOntItem::DisplayFeaturePlane(const InspFeatOp* feature, int color) {
  double corners[4][3];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) corners[i][j] = feature->nominal.corners[i][j];
  DisplayPlaneByParams(corners, color);
}

void InspOntItem::DisplayFeatureCircle(const InspFeatOp* feature, int color) {
  DisplayCircleByParams(feature->nominal.point.data(), feature->nominal.direction.data(), size_value(feature, 0) / 2,
                        color);
}

void InspOntItem::DisplayFeatureCylinder(const InspFeatOp* feature, int color) {
  DisplayCylinderByParams(feature->nominal.point.data(), feature->nominal.direction.data(), size_value(feature, 0),
                          size_value(feature, 1), color);
}

void InspOntItem::DisplayFeaturePoint(const InspFeatOp* feature, int color) {
  DisplayPointByParams(feature->nominal.point.data(), feature->nominal.direction.data(), color);
}

void InspOntItem::DisplayFeatureLine(const InspFeatOp* feature, int color) {
  DisplayLineByParams(feature->nominal.point.data(), feature->nominal.direction.data(), feature->nominal.length,
                      unit_sizes().pipe_radius, color);
}

void InspOntItem::DisplayFeatureSphere(const InspFeatOp* feature, int color) {
  DisplaySphereByParams(feature->nominal.point.data(), size_value(feature, 0), color);
}

void InspOntItem::DisplayFeatureCone(const InspFeatOp* feature, int color) {
  const UnitSizes& sizes = unit_sizes();
  const double half_angle = feature->nominal.angle / 2 * std::numbers::pi / 180.0;
  const double end_radius = 50.0 * std::tan(half_angle) * sizes.cone_end_factor;
  DisplayConeByParams(feature->nominal.point.data(), feature->nominal.direction.data(), sizes.cone_start_radius,
                      end_radius, sizes.cone_length, color);
}

// ---------------------------------------------------------------------------
// Highlighting

void InspOntItem::HighlightInspectionFeatures(InspFeatOp* const* features, int count, bool on) {
  highlight_features(features, count, on, -1, plain_depth);
}

void InspOntItem::HighlightInspectionFeatures(InspFeatOp* const* features, int count, bool on, bool secondary,
                                              int color) {
  const int chosen = secondary ? secondary_color() : color;
  // The plain variant is marked by a negative colour inside; keep a valid one.
  highlight_features(features, count, on, chosen < 0 ? 0 : chosen, color_depth);
}

void InspOntItem::HighlightInspectionTolerances(InspTolOp* tolerance, bool on) {
  if (!tolerance) return;
  // Its type, read after the look-ups below, and its feature names, read by
  // them the first time the scope's index is asked for this tolerance, come
  // from memory meanwhile.
  host::ask_line_ahead(&tolerance->type);
  host::ask_line_ahead(&tolerance->feature_names[1]);
  const InspLookUp util(setup_of(tolerance));
  // Found by name once per scope: pointing the tolerance out again (its
  // deselection) finds them kept.
  const ZQS::Cam::CmmFeatUtil::TolFeatures features = util->Cmm_GetFeatOpsOfTol(tolerance);
  InspFeatOp* first = features.first;

  const int kind = tolerance->AskToleranceType();
  if (kind >= 0 && kind <= 2) {
    InspFeatOp* second = features.second;
    // Both features lie far apart in a large setup: the second's lines come
    // from memory while the first is pointed out.
    ask_ahead(first);
    ask_ahead(second);
    ask_geometry_ahead(first);
    ask_geometry_ahead(second);
    highlight_one(first, on);
    highlight_secondary(&second, second ? 1 : 0, on);
  } else if (kind == 7) {
    highlight_one(util->Cmm_GetFeatOpFromName(tolerance->AskFeatureName()), on);
  } else if ((kind >= 3 && kind <= 6) || (kind >= 8 && kind <= 11)) {
    highlight_one(first, on);
  } else {
    highlight_one(first, on);
    std::vector<InspFeatOp*> datums;
    for (const std::string& datum : tolerance->datums)
      if (InspFeatOp* feature = util->GetFeatOpFromDatum(datum)) datums.push_back(feature);
    highlight_secondary(datums, on);
  }
  const tag_t own = tolerance->AskToleranceTag();
  if (own != NULL_TAG) DSS_HILT_highlight_list(1, &own, on, 2);
}

void InspOntItem::HighlightInspectionAlignment(InspAlignOp* alignment, bool on, bool turn_table) {
  if (!alignment) return;
  delete_display(alignment);
  double origin[3];
  double matrix[9];
  if (on && alignment->AskCsys(origin, matrix)) {
    const OpenLabel open;
    alignment->SetDisplayLabel(static_cast<unsigned int>(open.label()));
    static const char* const kAxisLabels[3] = {"X-PCS", "Y-PCS", "Z-PCS"};
    DSS_TEMP_display_coordinate_system(origin, matrix, 1.0, kAxisLabels);
  }
  SETUP* setup = setup_of(alignment);
  highlight_secondary(find_features(*InspLookUp(setup), alignment->features), on);

  if (alignment->AskKind() != 9 || alignment->rotary_table.empty() || !turn_table) return;
  using ZQS::Cam::InspMachUtil;
  std::string axis = InspMachUtil::GetRotaryTablePrimaryName(setup, alignment->rotary_table);
  if (axis.empty()) axis = InspMachUtil::GetRotaryTableSecondaryName(setup, alignment->rotary_table);
  if (const InspAlignOp* previous = InspAlignOp::GetPrevAlignRtOp(alignment, axis))
    InspMachUtil::RotateRotaryTable(setup, axis, on ? previous->angle : 0.0);
  InspMachUtil::RotateRotaryTable(setup, axis, on ? alignment->angle : 0.0);
  DISP_OBJ_make_display_current();
}

void InspOntItem::HighlightInspectionOperation(PARAM* object, bool on) {
  char type[ZQS::Cam::InspTypeNameSize];
  ZQS::Cam::INSP_ask_type_name(object, type);
  // Read in place: a type name is longer than a string holds without an
  // allocation, and this runs for each of many selected rows.
  const std::string_view kind = type;
  if (kind == "Inspection Feature") {
    if (auto* feature = dynamic_cast<InspFeatOp*>(object)) highlight_one(feature, on);
  } else if (kind == "Inspection Tolerance") {
    HighlightInspectionTolerances(dynamic_cast<InspTolOp*>(object), on);
  } else if (kind == "INSP Align") {
    HighlightInspectionAlignment(dynamic_cast<InspAlignOp*>(object), on, true);
  } else if (kind == "INSP Const") {
    auto* construction = dynamic_cast<InspConstructOp*>(object);
    if (!construction) return;
    const InspLookUp util(setup_of(construction));
    const ZQS::Cam::InspConstructOpData data = *construction->AskData();
    if (InspFeatOp* built = util->Cmm_GetFeatOpFromName(data.feature_name)) highlight_one(built, on);
    highlight_secondary(find_features(*util, data.feature_names), on);
    if (data.kind == 14)
      ShowHelperCurvePointsFromEvents(construction, on, unit_sizes().pipe_radius, DISPLAY_ask_attention_color());
  }
}

// Draws the helper polylines of an extracted feature as pipes, one per
// straight segment: a point extends the segment while its step keeps within
// the bend cosine of the segment's direction. At a bend the segment so far is
// drawn and a new one starts at its last point with the bending step as its
// own first step; the segment still being extended when the polyline ends is
// drawn too. Steps reaching a coordinate of 1e19 or more are skipped, and
// repeated points do not bend the segment.
void InspOntItem::ShowHelperCurvePointsFromEvents(InspConstructOp* construction, bool on, double radius, int color) {
  if (!on || !construction) return;
  const CAM_tool_path* path = OPR_ask_tool_path(construction);
  if (!path) return;
  using host::geom::Vec3;
  bool in_polyline = false;
  bool has_point = false;
  bool has_direction = false;
  Vec3 start, end, previous, direction;  // the segment from start to end; the last point seen
  for (const PATH_event_s* event = path->first(); event; event = CAM_tool_path::next(event)) {
    if (event->kind != PATH_EVENT_HELPER) continue;
    if (event->number == ZQS::Cam::InspHelperStart) {
      in_polyline = true;
      has_point = has_direction = false;
    } else if (event->number == ZQS::Cam::InspHelperEnd) {
      if (in_polyline && has_point) draw_segment(start, end, radius, color);
      in_polyline = has_point = has_direction = false;
    } else if (event->number == ZQS::Cam::InspHelperPoint && in_polyline) {
      const Vec3 point = event->end;
      if (!has_point) {
        start = end = previous = point;
        has_point = true;
        has_direction = false;
        continue;
      }
      const Vec3 from = previous;
      const Vec3 delta = point - from;
      previous = point;
      if (std::fabs(delta.x) >= kFarCoordinate || std::fabs(delta.y) >= kFarCoordinate ||
          std::fabs(delta.z) >= kFarCoordinate)
        continue;
      double raw[3];
      delta.to(raw);
      double length = 0.0;
      double unit[3];
      if (VEC3_unitize(raw, 1e-10, &length, unit) != 0) continue;
      const Vec3 step = Vec3::from(unit);
      if (!has_direction) {
        direction = step;
        has_direction = true;
      }
      if (platform::dot(direction, step) <= kBendCosine) {
        draw_segment(start, end, radius, color);
        start = from;
        direction = step;
      }
      end = point;
    }
  }
}

void InspOntItem::OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) {
  TL_cell_t copy = cell ? *cell : TL_cell_t{};
  UI_ONT_item::OnSelected(list, &copy, selected);
  if (PARAM* object = AskParamObj()) HighlightInspectionOperation(object, selected);
}

}  // namespace ZQS::CamUI
