// The picture of the graphics window (write_display_picture): what the
// display's records show, gathered as a picture (display_picture.hpp) with
// the legends that give its colours their meanings, and written as SVG
// (display_picture_svg.cpp).
#include "host/geom/display_picture.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "display_picture.hpp"
#include "geom/vector_ops.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/gouge_check.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/display.hpp"
#include "host/geom/display_outline.hpp"
#include "host/geom/part.hpp"
#include "host/om/object_model.hpp"
#include "host/uicomp.hpp"
#include "host/units.hpp"

namespace host::geom {
// The tool paths shown and the objects highlighted now (display.cpp).
std::vector<tag_t> paths_shown();
std::vector<tag_t> highlighted_tags();
}  // namespace host::geom

namespace host::geom::picture {
namespace {

// ---- colours that mean one thing ----------------------------------------------------

// Colours closer than this (distance in red, green and blue, 0 to 255) read
// as the same colour at a glance.
constexpr double kSameColour = 64.0;

double colour_distance(Colour a, Colour b) {
  const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

constexpr Colour kPathColours[] = {{0, 0, 255},  {0, 128, 0},  {192, 80, 0}, {128, 0, 160},
                                   {0, 112, 112}, {160, 0, 80}, {80, 80, 0},  {0, 0, 128}};
constexpr Colour kNeutralColours[] = {{0, 0, 0}, {64, 64, 64}, {106, 61, 0}, {0, 80, 80}, {80, 0, 112}};
// Tools stay lighter than the paths they stand on.
constexpr Colour kToolColours[] = {{96, 96, 96}, {0, 0, 0}, {106, 61, 0}, {0, 80, 80}, {80, 0, 112}};

// The colours the legends give a meaning, claimed in order of importance
// (the checks' marks first): a meaning keeps the colour it asks for unless a
// meaning before it reads the same; it then takes the first free colour of
// its alternatives. Shapes without a meaning keep their colour unless it
// reads as one of the legends'.
class ColourMeanings {
 public:
  Colour claim(const std::string& meaning, Colour wanted, const Colour* alternatives, std::size_t count) {
    for (const auto& [colour, claimed] : claims_)
      if (claimed == meaning) return colour;
    const Colour chosen = free_colour(wanted, alternatives, count, meaning);
    claims_.emplace_back(chosen, meaning);
    return chosen;
  }
  // Every colour of a scale claimed as one meaning as it is (the scale's own
  // colours come first).
  void claim_exactly(const std::string& meaning, Colour colour) { claims_.emplace_back(colour, meaning); }
  Colour avoid(Colour wanted) const { return free_colour(wanted, kNeutralColours, std::size(kNeutralColours), {}); }

 private:
  bool taken(Colour c, const std::string& meaning) const {
    return std::any_of(claims_.begin(), claims_.end(), [&](const auto& claim) {
      return claim.second != meaning && colour_distance(claim.first, c) < kSameColour;
    });
  }
  Colour free_colour(Colour wanted, const Colour* alternatives, std::size_t count, const std::string& meaning) const {
    if (!taken(wanted, meaning)) return wanted;
    for (std::size_t i = 0; i < count; ++i)
      if (!taken(alternatives[i], meaning)) return alternatives[i];
    return wanted;
  }
  std::vector<std::pair<Colour, std::string>> claims_;
};

Colour fraction_colour(const std::array<double, 3>& rgb) {
  auto channel = [](double v) { return static_cast<std::uint8_t>(std::lround(255 * std::clamp(v, 0.0, 1.0))); };
  return {channel(rgb[0]), channel(rgb[1]), channel(rgb[2])};
}

std::string unit_name() { return PART_ask_units() == PART_UNITS_INCH ? "in" : "mm"; }

std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// ---- what is drawn --------------------------------------------------------------------

Shape line(Layer layer, std::string role, std::vector<Vec3> points, Colour colour) {
  Shape s;
  s.kind = Shape::Kind::Line;
  s.layer = layer;
  s.role = std::move(role);
  s.points = std::move(points);
  s.colour = colour;
  return s;
}

// The points of an arc about `centre` in the plane of `x` and `y` (unit and
// perpendicular), from angle a0 to a1, at most pi/32 apart.
std::vector<Vec3> arc_points(const Vec3& centre, const Vec3& x, const Vec3& y, double radius, double a0, double a1) {
  const double sweep = a1 - a0;
  const int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 32))), 1, 256);
  std::vector<Vec3> points;
  points.reserve(std::size_t(steps) + 1);
  for (int k = 0; k <= steps; ++k) {
    const double a = a0 + sweep * k / steps;
    points.push_back(centre + x * (radius * std::cos(a)) + y * (radius * std::sin(a)));
  }
  return points;
}

bool seen_flat(const Vec3& normal) {
  const double n = length(normal);
  return n > 0.0 && std::fabs(normal.z) / n > 1.0 - 1e-9;
}

constexpr double kFullTurn = 2 * std::numbers::pi;

// A circle or arc of the display seen from above: a circle when it lies flat
// and goes all the way round, else the points of its projection.
void add_arc(std::vector<Shape>& shapes, Shape base, const Vec3& centre, const Frame& frame, double radius, double a0,
             double a1) {
  if (!std::isfinite(radius) || radius <= 0.0) return;
  if (seen_flat(frame.z) && std::fabs(a1 - a0) >= kFullTurn - 1e-9) {
    base.kind = Shape::Kind::Circle;
    base.points = {centre};
    base.radius = radius;
  } else {
    base.kind = Shape::Kind::Line;
    base.points = arc_points(centre, frame.x, frame.y, radius, a0, a1);
  }
  shapes.push_back(std::move(base));
}

// A frame whose z is the direction (made unit).
Frame frame_along(const Vec3& direction) {
  double z[3] = {direction.x, direction.y, direction.z}, m[9];
  MTX3_init_z(z, m);
  return {Vec3::from(m), Vec3::from(m + 3), Vec3::from(m + 6)};
}

// Tools are outlined thinner than paths: the paths they stand on show through.
constexpr double kToolWidth = 0.75;

// A tool seen from above: a circle of its radius at its tip (an ellipse when
// its axis leans), and its holder's circle dashed when the holder is shown.
void add_tool(std::vector<Shape>& shapes, const TempDisplay::ToolSeen& tool, Colour colour) {
  const Frame across = frame_along(tool.axis);
  const struct {
    const char* role;
    double radius;
  } outlines[] = {{"tool", tool.radius}, {"holder", tool.holder_radius}};
  for (const auto& o : outlines) {
    Shape s;
    s.layer = Layer::Tools;
    s.role = o.role;
    s.meaning = "tool";
    s.name = tool.name;
    s.colour = colour;
    s.width = kToolWidth;
    s.dashed = o.role == std::string("holder");
    add_arc(shapes, std::move(s), tool.tip, across, o.radius, 0.0, kFullTurn);
  }
}

// A temporary display other than a tool, seen from above.
void add_temporary(std::vector<Shape>& shapes, const TempDisplay& t, Colour colour) {
  Shape base;
  base.layer = Layer::Geometry;
  base.role = "temporary";
  base.colour = colour;
  switch (t.kind) {
    case TempDisplay::Kind::Line:
    case TempDisplay::Kind::Polyline:
      if (t.points.size() > 1) shapes.push_back(line(Layer::Geometry, "temporary", t.points, colour));
      return;
    case TempDisplay::Kind::ClipPlanes:
      if (t.points.size() > 2) {
        std::vector<Vec3> closed = t.points;
        closed.push_back(t.points.front());
        shapes.push_back(line(Layer::Geometry, "temporary", std::move(closed), colour));
      }
      return;
    case TempDisplay::Kind::Arc:
      if (!t.points.empty()) add_arc(shapes, base, t.points[0], t.frame, t.radius, t.start_angle, t.end_angle);
      return;
    case TempDisplay::Kind::Pipe: {
      // Its two end circles and the sides between them.
      if (t.points.empty() || t.directions.empty() || length(t.directions[0]) <= 0.0) return;
      const Vec3 axis = t.directions[0] * (1.0 / length(t.directions[0]));
      const Frame across = frame_along(axis);
      const Vec3 end = t.points[0] + axis * t.length;
      add_arc(shapes, base, t.points[0], across, t.radius, 0.0, kFullTurn);
      add_arc(shapes, base, end, across, t.end_radius > 0.0 ? t.end_radius : t.radius, 0.0, kFullTurn);
      const Vec3 flat{axis.x, axis.y, 0.0};
      if (length(flat) > 1e-9) {
        const Vec3 side = Vec3{-flat.y, flat.x, 0.0} * (1.0 / length(flat));
        const double r1 = t.end_radius > 0.0 ? t.end_radius : t.radius;
        shapes.push_back(line(Layer::Geometry, "temporary", {t.points[0] + side * t.radius, end + side * r1}, colour));
        shapes.push_back(line(Layer::Geometry, "temporary", {t.points[0] - side * t.radius, end - side * r1}, colour));
      }
      return;
    }
    case TempDisplay::Kind::Text:
      if (!t.points.empty()) {
        base.kind = Shape::Kind::Text;
        base.role = "label";
        base.points = {t.points[0]};
        base.text = t.text;
        shapes.push_back(std::move(base));
      }
      return;
    case TempDisplay::Kind::ConeHeads:
      // Each arrow seen from above: its shaft and a head of two strokes.
      for (std::size_t i = 0; i < t.points.size() && i < t.directions.size(); ++i) {
        const Vec3 flat{t.directions[i].x, t.directions[i].y, 0.0};
        const double reach = std::hypot(flat.x, flat.y);
        if (reach <= 0.0) {
          Shape dot = base;
          dot.kind = Shape::Kind::Dot;
          dot.role = "marker";
          dot.points = {t.points[i]};
          shapes.push_back(std::move(dot));
          continue;
        }
        const double full = length(t.directions[i]);
        const double length_seen = t.sizes[1] > 0.0 ? t.sizes[1] * reach / full : reach;
        const Vec3 along = flat * (1.0 / reach);
        const Vec3 across{-along.y, along.x, 0.0};
        const Vec3 tip = t.points[i] + along * length_seen;
        const Vec3 back = tip - along * (0.25 * length_seen);
        shapes.push_back(line(Layer::Geometry, "temporary", {t.points[i], tip}, colour));
        shapes.push_back(line(Layer::Geometry, "temporary",
                              {back + across * (0.12 * length_seen), tip, back - across * (0.12 * length_seen)},
                              colour));
      }
      return;
    default:
      for (const Vec3& p : t.points) {
        Shape dot = base;
        dot.kind = Shape::Kind::Dot;
        dot.role = "marker";
        dot.points = {p};
        shapes.push_back(std::move(dot));
      }
      return;
  }
}

// An operation's path seen from above: each run of feed motions one line,
// each rapid its own dashed segment, all in the path's colour.
void add_path(std::vector<Shape>& shapes, const CAM_tool_path& path, const std::string& name, Colour colour) {
  Shape cut = line(Layer::Paths, "path", {}, colour);
  cut.meaning = "path:" + name;
  cut.name = name;
  Shape rapid = cut;
  rapid.role = "rapid";
  rapid.dashed = true;
  bool have_last = false;
  Vec3 last;
  for (const PATH_event_s* e = path.first(); e; e = CAM_tool_path::next(e)) {
    if (e->kind != PATH_EVENT_MOTION) continue;
    if (e->motion_type == PATH_MOTION_RAPID) {
      if (cut.points.size() > 1) shapes.push_back(cut);
      cut.points.clear();
      if (have_last) {
        rapid.points = {last, e->end};
        shapes.push_back(rapid);
      }
    } else {
      if (cut.points.empty() && have_last) cut.points.push_back(last);
      cut.points.push_back(e->end);
    }
    last = e->end;
    have_last = true;
  }
  if (cut.points.size() > 1) shapes.push_back(cut);
}

// ---- the fringe plot and the workpiece -----------------------------------------------

// The facet models coloured by scalars (the newest scalar colour mapping's
// bands; scalars in kernel units taken back to part units), seen from above
// in cells, each in the band of the highest facet centred in it (the mean of
// its vertices' scalars), so that the picture stays small whatever the facet
// count; and the legend: the bands as a scale with the legend's boundaries.
void add_fringes(Picture& picture, ColourMeanings& meanings) {
  const std::vector<int> mappings = host::cam::scalar_color_mappings();
  const CGP_scalar_color_attr_s* bands = mappings.empty() ? nullptr : host::cam::scalar_color_mapping(mappings.back());
  if (!bands || bands->ranges.empty() || bands->colours.size() < bands->ranges.size()) return;
  double to_part = 1.0;
  PART_ask_ps_scale_factors(PART_ask_work_part(), &to_part, nullptr);
  struct FringeFacet {
    double x, y, z, mean;
  };
  std::vector<FringeFacet> tops;
  double left = std::numeric_limits<double>::max(), lowest = left;
  double right = std::numeric_limits<double>::lowest(), highest = right;
  for (const tag_t model : host::cam::facet_models()) {
    const std::vector<double>* scalars = host::cam::facet_color_map_scalars(model);
    const std::vector<double>* vertices = host::cam::facet_model_vertices(model);
    const std::vector<int>* facets = host::cam::facet_model_facets(model);
    if (!scalars || !vertices || !facets || scalars->size() * 3 != vertices->size()) continue;
    for (std::size_t f = 0; f + 2 < facets->size(); f += 3) {
      FringeFacet t{0, 0, 0, 0};
      bool inside = true;
      for (std::size_t c = 0; c < 3; ++c) {
        const int index = (*facets)[f + c];
        if (index < 0 || std::size_t(index) >= scalars->size()) inside = false;
      }
      if (!inside) continue;
      for (std::size_t c = 0; c < 3; ++c) {
        const std::size_t v = std::size_t((*facets)[f + c]);
        t.x += (*vertices)[3 * v] / 3;
        t.y += (*vertices)[3 * v + 1] / 3;
        t.z += (*vertices)[3 * v + 2] / 3;
        t.mean += (*scalars)[v] * to_part / 3;
        left = std::min(left, (*vertices)[3 * v]);
        right = std::max(right, (*vertices)[3 * v]);
        lowest = std::min(lowest, (*vertices)[3 * v + 1]);
        highest = std::max(highest, (*vertices)[3 * v + 1]);
      }
      tops.push_back(t);
    }
  }
  if (tops.empty() || !(right > left) || !(highest > lowest)) return;
  Legend legend;
  legend.title = "Thickness (" + unit_name() + ")";
  legend.scale = true;
  for (std::size_t b = 0; b < bands->ranges.size(); ++b) {
    const Colour colour = fraction_colour(bands->colours[b]);
    meanings.claim_exactly("thickness", colour);
    legend.entries.push_back({"thickness", colour, {}, LegendEntry::Swatch::Area});
  }
  for (const int shown : host::cam::shown_legends()) {
    const WJ_SF_LEGEND_attr_s* attributes = host::cam::legend_attributes(shown);
    if (!attributes || attributes->boundaries.size() < 2) continue;
    legend.scale_labels.clear();
    for (const double boundary : attributes->boundaries) legend.scale_labels.push_back(number_text(boundary));
  }
  constexpr int kCells = 64;
  const double cell_x = (right - left) / kCells, cell_y = (highest - lowest) / kCells;
  std::vector<const FringeFacet*> cells(std::size_t(kCells) * kCells, nullptr);
  for (const FringeFacet& t : tops) {
    const int i = std::clamp(int((t.x - left) / cell_x), 0, kCells - 1);
    const int j = std::clamp(int((t.y - lowest) / cell_y), 0, kCells - 1);
    const FringeFacet*& cell = cells[std::size_t(j) * kCells + std::size_t(i)];
    if (!cell || t.z > cell->z) cell = &t;
  }
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      const FringeFacet* cell = cells[std::size_t(j) * kCells + std::size_t(i)];
      if (!cell) continue;
      std::size_t band = 0;
      while (band + 1 < bands->ranges.size() && cell->mean >= bands->ranges[band + 1]) ++band;
      const double x0 = left + i * cell_x, y0 = lowest + j * cell_y;
      Shape s;
      s.kind = Shape::Kind::Area;
      s.layer = Layer::Fringe;
      s.role = "fringe";
      s.meaning = "thickness";
      s.points = {{x0, y0, 0}, {x0 + cell_x, y0 + cell_y, 0}};
      s.colour = legend.entries[band].colour;
      picture.shapes.push_back(std::move(s));
    }
  picture.legends.push_back(std::move(legend));
}

// The shown workpiece's cells by the depth cut at their deepest: uncut,
// each tenth of the blank's height, cut through (as the heights listing
// counts them), from the blank's grey to dark blue.
constexpr int kDepthClasses = 11;
int depth_class(double depth) {
  if (depth <= 1e-9) return 0;
  if (depth >= 1.0 - 1e-9) return kDepthClasses - 1;
  return std::clamp(static_cast<int>(std::ceil(depth * 10.0 - 1e-9)), 1, kDepthClasses - 2);
}
Colour depth_colour(int depth_class) {
  const double t = depth_class / double(kDepthClasses - 1);
  return {static_cast<std::uint8_t>(std::lround(208 - 200 * t)), static_cast<std::uint8_t>(std::lround(208 - 176 * t)),
          static_cast<std::uint8_t>(std::lround(208 - 48 * t))};
}
std::string depth_label(int depth_class, double height) {
  if (depth_class == 0) return "0 (uncut)";
  if (depth_class == kDepthClasses - 1) return number_text(height) + " (cut through)";
  return number_text(height * (depth_class - 1) / 10) + " - " + number_text(height * depth_class / 10);
}

constexpr int kWorkpieceCells = 120;

void add_workpiece(Picture& picture, ColourMeanings& meanings, const host::cam::ShownWorkpiece& shown) {
  if (shown.cells.empty()) return;
  std::array<bool, kDepthClasses> present{};
  for (const host::cam::WorkpieceCell& c : shown.cells) {
    const int k = depth_class(c.depth);
    present[std::size_t(k)] = true;
    Shape s;
    s.kind = Shape::Kind::Area;
    s.layer = Layer::Workpiece;
    s.role = "ipw";
    s.meaning = "depth";
    s.points = {{c.x0, c.y0, 0}, {c.x1, c.y1, 0}};
    s.colour = depth_colour(k);
    picture.shapes.push_back(std::move(s));
  }
  Legend legend;
  legend.title = "Depth (" + unit_name() + ")";
  for (int k = 0; k < kDepthClasses; ++k) {
    if (!present[std::size_t(k)]) continue;
    meanings.claim_exactly("depth", depth_colour(k));
    legend.entries.push_back({"depth", depth_colour(k), depth_label(k, shown.height), LegendEntry::Swatch::Area});
  }
  picture.legends.push_back(std::move(legend));
}

// ---- the highlighted objects --------------------------------------------------------

// What an object of the part is, for one without a name of the user's.
std::string kind_of(const Entity* e) {
  if (!e) return "object";
  switch (e->type) {
    case ENTITY_POINT: return "point";
    case ENTITY_LINE: return "line";
    case ENTITY_ARC: return "arc";
    case ENTITY_GROUP: return "group";
    case ENTITY_SOLID: return e->subtype == SOLID_EDGE ? "edge" : e->subtype == SOLID_FACE ? "face" : "body";
    default: return "object";
  }
}

// The user's name of an object: a CAM object's name, a part object's name; a
// name the system gave itself (beginning with '_', such as the workpiece's
// facet model) is not shown: the in-process workpiece goes by its geometry
// group, as the part navigator names it; other objects without a name of the
// user's by what they are ("edge").
std::string user_name(tag_t tag, const host::cam::ShownWorkpiece& workpiece) {
  if (const auto* object = dynamic_cast<ZQS::PARAM*>(OM_ask_object_of_tag(tag))) return object->name();
  const Entity* entity = find(tag);
  if (entity && !entity->name.empty() && entity->name.front() != '_') return entity->name;
  if (entity && entity->type == ENTITY_FACET_MODEL) {
    const ZQS::PARAM* group =
        workpiece.operation ? CAM_ask_parent_in_view(workpiece.operation, CAM_VIEW_GEOMETRY) : nullptr;
    return group ? group->name() + " (In-Process Workpiece)" : std::string("In-Process Workpiece");
  }
  return "unnamed " + kind_of(entity);
}

// The names of the highlighted objects, each once: unnamed objects of one
// kind counted ("unnamed edge (12)").
std::vector<std::string> counted(const std::vector<std::string>& names) {
  std::vector<std::string> once;
  std::map<std::string, int> count;
  for (const std::string& name : names)
    if (count[name]++ == 0) once.push_back(name);
  for (std::string& name : once)
    if (count[name] > 1) name += " (" + std::to_string(count[name]) + ")";
  return once;
}

// The lines an object of the part shows from above: a curve's points, a
// face's outline (the edges of its parameter box), a body's faces, a group's
// members, a facet model's extent. Groups may hold each other: each object
// is drawn once.
void entity_lines(tag_t tag, std::set<tag_t>& done, std::vector<std::vector<Vec3>>& lines, std::vector<Vec3>& dots) {
  if (!done.insert(tag).second) return;
  const Entity* e = find(tag);
  if (!e) return;
  auto curve_points = [&](const Curve& c) {
    if (c.kind == Curve::Kind::Line) return std::vector<Vec3>{c.start, c.end};
    return arc_points(c.centre, c.axis_x, c.axis_y, c.radius, c.t0, c.t1);
  };
  switch (e->type) {
    case ENTITY_POINT: dots.push_back(e->point); return;
    case ENTITY_LINE:
    case ENTITY_ARC: lines.push_back(curve_points(e->curve)); return;
    case ENTITY_GROUP:
      for (const tag_t member : e->members) entity_lines(member, done, lines, dots);
      return;
    case ENTITY_FACET_MODEL: {
      const std::vector<double>* vertices = host::cam::facet_model_vertices(tag);
      if (!vertices || vertices->size() < 3) return;
      double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = std::numeric_limits<double>::lowest(), y1 = x1;
      for (std::size_t v = 0; v + 2 < vertices->size(); v += 3) {
        x0 = std::min(x0, (*vertices)[v]), x1 = std::max(x1, (*vertices)[v]);
        y0 = std::min(y0, (*vertices)[v + 1]), y1 = std::max(y1, (*vertices)[v + 1]);
      }
      lines.push_back({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}});
      return;
    }
    case ENTITY_SOLID:
      if (e->subtype == SOLID_EDGE) {
        lines.push_back(curve_points(e->curve));
      } else if (e->subtype == SOLID_FACE) {
        const Surface& s = e->surface;
        constexpr int kSteps = 32;
        std::vector<Vec3> outline;
        auto edge = [&](double u0, double v0, double u1, double v1) {
          for (int k = 0; k < kSteps; ++k) {
            const double f = double(k) / kSteps;
            outline.push_back(s.evaluate(u0 + (u1 - u0) * f, v0 + (v1 - v0) * f).point);
          }
        };
        edge(s.u0, s.v0, s.u1, s.v0);
        edge(s.u1, s.v0, s.u1, s.v1);
        edge(s.u1, s.v1, s.u0, s.v1);
        edge(s.u0, s.v1, s.u0, s.v0);
        outline.push_back(outline.front());
        lines.push_back(std::move(outline));
      } else if (e->subtype == SOLID_BODY) {
        for (const tag_t face : KJ_BODY_ask_faces(tag)) entity_lines(face, done, lines, dots);
      }
      return;
    default: return;
  }
}

// The highlighted objects drawn over what they are: a wide translucent band
// of the display's attention colour beneath a dark line.
void add_highlighted(Picture& picture, const ColourMeanings& meanings, const host::cam::ShownWorkpiece& workpiece) {
  const Colour halo = meanings.avoid(palette_colour(DISPLAY_ask_attention_color()));
  std::set<tag_t> done;
  std::vector<std::string> names;
  for (const tag_t tag : highlighted_tags()) {
    names.push_back(user_name(tag, workpiece));
    std::vector<std::vector<Vec3>> lines;
    std::vector<Vec3> dots;
    for (const DisplayOutline& o : outlines_shown())
      if (o.object == tag && o.points.size() > 1) {
        lines.push_back(o.points);
        if (o.closed) lines.back().push_back(o.points.front());
      }
    entity_lines(tag, done, lines, dots);
    for (auto& points : lines) {
      if (points.size() < 2) continue;
      Shape band = line(Layer::Highlight, "halo", points, halo);
      band.width = 6.0;
      picture.shapes.push_back(std::move(band));
      Shape edge = line(Layer::Highlight, "highlight", std::move(points), meanings.avoid({32, 32, 32}));
      edge.width = 1.5;
      picture.shapes.push_back(std::move(edge));
    }
    for (const Vec3& p : dots) {
      Shape dot = line(Layer::Highlight, "highlight", {p}, meanings.avoid({32, 32, 32}));
      dot.kind = Shape::Kind::Dot;
      picture.shapes.push_back(std::move(dot));
    }
  }
  picture.highlighted = counted(names);
}

// ---- the picture --------------------------------------------------------------------

// What the graphics driver drew into the first view on the screen (the
// other views show the same from their own directions).
std::vector<const ViewDrawing*> drawn_in_first_view() {
  std::vector<const ViewDrawing*> drawn;
  const std::vector<int>& views = screen_views();
  for (const ViewDrawing& d : view_drawings())
    if (views.empty() || d.view == views.front()) drawn.push_back(&d);
  return drawn;
}

// The picture as it is gathered: the shapes and legends so far, the marks
// (drawn last), and the colours the legends have given meanings.
struct Gathering {
  Picture picture;
  ColourMeanings meanings;
  std::vector<Shape> marks;
  Legend paths{"Tool paths", {}, false, {}};
  Legend selected{"Selection", {}, false, {}};
  Legend checks{"Checks", {}, false, {}};
  std::vector<const ViewDrawing*> drawings = drawn_in_first_view();
};

// A mark of a check (or a selection) drawn thick above everything, its
// colour the first claim of its meaning, one legend entry per meaning.
void add_mark(Gathering& g, const char* role, const char* label, std::vector<Vec3> points, int colour,
              Legend& legend) {
  if (points.size() < 2) return;
  const Colour chosen =
      g.meanings.claim(role, readable(palette_colour(colour)), kNeutralColours, std::size(kNeutralColours));
  Shape s = line(Layer::Marks, role, std::move(points), chosen);
  s.meaning = role;
  s.width = 3.0;
  g.marks.push_back(std::move(s));
  const auto listed = [&](const LegendEntry& e) { return e.meaning == role; };
  if (std::none_of(legend.entries.begin(), legend.entries.end(), listed))
    legend.entries.push_back({role, chosen, label, LegendEntry::Swatch::Line});
}

// The marks claim their colours first: motions the core drew in the gouge
// colour (a zero-based index), motions that collided with the shown
// workpiece, and the selected motions of shown paths.
void add_marks(Gathering& g, const host::cam::ShownWorkpiece& workpiece) {
  for (const host::cam::DisplayedMotion& m : host::cam::displayed_motions())
    add_mark(g, "gouge", "Gouge", {Vec3::from(m.start), Vec3::from(m.end)}, m.colour + 1, g.checks);
  for (const std::vector<Vec3>& points : workpiece.collisions)
    add_mark(g, "collision", "Collision", points, CP_ask_visualize_collision_color(), g.checks);
  for (std::vector<Vec3>& points : host::cam::highlighted_path_ranges())
    add_mark(g, "picked", "Selected motions", std::move(points), 211, g.selected);
}

// The operations' paths shown and the paths the CL display drew (each with
// its tool's name), coloured apart; rapids dashed in their path's colour.
void add_paths(Gathering& g) {
  for (const tag_t tag : paths_shown()) {
    auto* operation = dynamic_cast<ZQS::PARAM*>(OM_ask_object_of_tag(tag));
    const CAM_tool_path* path = operation ? OPR_ask_tool_path(operation) : nullptr;
    if (!path) continue;
    const std::string name = operation->name();
    const Colour colour = g.meanings.claim("path:" + name, palette_colour(6), kPathColours, std::size(kPathColours));
    const std::size_t before = g.picture.shapes.size();
    add_path(g.picture.shapes, *path, name, colour);
    if (g.picture.shapes.size() > before)
      g.paths.entries.push_back({"path:" + name, colour, name, LegendEntry::Swatch::Line});
  }
  std::set<std::string> listed;
  for (const ViewDrawing* drawn : g.drawings) {
    const ViewDrawing& d = *drawn;
    if (d.path.empty() || d.tool || d.kind == ViewDrawing::Kind::Text) continue;
    const std::string meaning = "path:" + d.path;
    const Colour colour = g.meanings.claim(meaning, readable(palette_colour(d.color == 0 ? 6 : d.color)),
                                           kPathColours, std::size(kPathColours));
    if (listed.insert(d.path).second)
      g.paths.entries.push_back({meaning, colour,
                                 d.path + (d.tool_name.empty() ? " (no tool)" : " (" + d.tool_name + ")"),
                                 LegendEntry::Swatch::Line});
    Shape s = line(Layer::Paths, "path", {d.start, d.end}, colour);
    s.meaning = meaning;
    s.name = d.path;
    if (d.kind == ViewDrawing::Kind::Line)
      g.picture.shapes.push_back(std::move(s));
    else
      add_arc(g.picture.shapes, std::move(s), d.start, d.frame, d.radius, d.start_angle, d.end_angle);
  }
  const auto rapid = std::find_if(g.picture.shapes.begin(), g.picture.shapes.end(),
                                  [](const Shape& s) { return s.role == "rapid"; });
  if (rapid != g.picture.shapes.end())
    g.paths.entries.push_back({rapid->meaning, rapid->colour, "Rapid (dashed)", LegendEntry::Swatch::Dashed});
  // A path's motion along the tool axis seen from above is a point: a dot.
  for (Shape& s : g.picture.shapes) {
    if (s.kind != Shape::Kind::Line || s.layer != Layer::Paths) continue;
    const bool plunge = std::all_of(s.points.begin(), s.points.end(), [&](const Vec3& p) {
      return std::hypot(p.x - s.points[0].x, p.y - s.points[0].y) < 1e-9;
    });
    if (plunge) s.kind = Shape::Kind::Dot;
  }
}

// The tools: the tool displays' outlines seen from above and the CL
// display's tool circles, in one colour; the legend names them (a tool known
// by its data alone by its diameter).
void add_tools(Gathering& g) {
  auto tool_colour = [&](int index) {
    return g.meanings.claim("tool", readable(palette_colour(index)), kToolColours, std::size(kToolColours));
  };
  auto tool_label = [](const std::string& name, double radius) {
    return name.empty() ? "diameter " + number_text(2 * radius) : name;
  };
  std::set<std::string> names;
  bool holder = false;
  for (const TempDisplay& t : temp_displays()) {
    if (t.tool.radius <= 0.0) continue;
    add_tool(g.picture.shapes, t.tool, tool_colour(t.color));
    names.insert(tool_label(t.tool.name, t.tool.radius));
    holder = holder || t.tool.holder_radius > 0.0;
  }
  for (const ViewDrawing* drawn : g.drawings) {
    const ViewDrawing& d = *drawn;
    if (!d.tool || d.kind != ViewDrawing::Kind::Arc) continue;
    Shape s;
    s.layer = Layer::Tools;
    s.role = "tool";
    s.meaning = "tool";
    s.name = d.tool_name;
    s.width = kToolWidth;
    s.colour = tool_colour(d.color);
    add_arc(g.picture.shapes, std::move(s), d.start, d.frame, d.radius, d.start_angle, d.end_angle);
    names.insert(tool_label(d.tool_name, d.radius));
  }
  if (names.empty()) return;
  std::string label = names.size() == 1 ? "Tool" : "Tools";
  for (const std::string& name : names) label += (&name == &*names.begin() ? " " : ", ") + name;
  g.paths.entries.push_back({"tool", tool_colour(0), label, LegendEntry::Swatch::Circle});
  if (holder) g.paths.entries.push_back({"tool", tool_colour(0), "Holder (dashed)", LegendEntry::Swatch::Dashed});
}

// What carries no meaning of a legend, in its own colour unless that reads
// as a legend's: the replayed motions' ends, outlines (boundaries),
// temporary displays and the driver's other drawings.
void add_geometry(Gathering& g) {
  auto own = [&](int index) { return g.meanings.avoid(readable(palette_colour(index))); };
  std::vector<Shape>& shapes = g.picture.shapes;
  for (const DisplayRecord& r : display_log())
    if (r.kind == DisplayRecord::Kind::Motion) {
      Shape dot = line(Layer::Geometry, "marker", {r.point}, own(36));
      dot.kind = Shape::Kind::Dot;
      shapes.push_back(std::move(dot));
    }
  for (const DisplayOutline& o : outlines_shown()) {
    // Blanked objects are not drawn.
    if (o.points.size() < 2 || DSS_ATTR_is_blanked(o.object)) continue;
    Shape outline = line(Layer::Geometry, "outline", o.points, own(o.colour));
    // A closed outline whose points stop short of the first is closed here.
    if (o.closed && distance2(o.points.back(), o.points.front()) > 0.0) outline.points.push_back(o.points.front());
    shapes.push_back(std::move(outline));
  }
  for (const TempDisplay& t : temp_displays())
    if (t.tool.radius <= 0.0) add_temporary(shapes, t, own(t.color));
  for (const ViewDrawing* drawn : g.drawings) {
    const ViewDrawing& d = *drawn;
    if ((!d.path.empty() || d.tool) && d.kind != ViewDrawing::Kind::Text) continue;
    Shape s = line(Layer::Geometry, "drawing", {d.start, d.end}, own(d.color));
    if (d.kind == ViewDrawing::Kind::Line) {
      shapes.push_back(std::move(s));
    } else if (d.kind == ViewDrawing::Kind::Arc) {
      add_arc(shapes, std::move(s), d.start, d.frame, d.radius, d.start_angle, d.end_angle);
    } else {
      s.kind = Shape::Kind::Text;
      s.role = "label";
      s.points = {d.start};
      s.text = d.text;
      shapes.push_back(std::move(s));
    }
  }
}

}  // namespace

Picture collect_picture() {
  Gathering g;
  const host::cam::ShownWorkpiece workpiece = host::cam::shown_workpiece(kWorkpieceCells);
  // Meanings claim their colours in this order: the checks', the fringe
  // plot's and the workpiece's scales, the paths', the tools'.
  add_marks(g, workpiece);
  add_fringes(g.picture, g.meanings);
  add_workpiece(g.picture, g.meanings, workpiece);
  add_paths(g);
  add_tools(g);
  add_geometry(g);
  add_highlighted(g.picture, g.meanings, workpiece);
  g.picture.shapes.insert(g.picture.shapes.end(), std::make_move_iterator(g.marks.begin()),
                          std::make_move_iterator(g.marks.end()));
  // A legend of tools alone (a replay's tool over a workpiece) is titled so.
  const bool paths_listed = std::any_of(g.paths.entries.begin(), g.paths.entries.end(),
                                        [](const LegendEntry& e) { return e.meaning.starts_with("path:"); });
  if (!paths_listed) g.paths.title = "Tools";
  for (Legend* legend : {&g.paths, &g.selected, &g.checks})
    if (!legend->entries.empty()) g.picture.legends.push_back(std::move(*legend));
  // Drawn bottom layer first; within a layer in the order gathered.
  std::stable_sort(g.picture.shapes.begin(), g.picture.shapes.end(),
                   [](const Shape& a, const Shape& b) { return a.layer < b.layer; });
  return std::move(g.picture);
}

}  // namespace host::geom::picture

namespace host::geom {

bool write_display_picture(const std::string& path, std::string* error) {
  auto fail = [error](std::string reason) {
    if (error) *error = std::move(reason);
    return false;
  };
  if (path.empty()) return fail("the picture needs a file name");
  try {
    // A picture written over another keeps that file's permissions; the
    // writer refuses a link, a directory, a pipe or a device by what it is.
    host::write_file_atomically(path, picture::render_svg(picture::collect_picture()));
  } catch (const host::Error& e) {
    return fail(e.message());
  }
  return true;
}

}  // namespace host::geom
