// The SVG picture of the graphics window (write_display_picture).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "host/cam/face_boundary.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/gouge_check.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/toolpath.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/display.hpp"
#include "host/geom/display_outline.hpp"
#include "host/geom/part.hpp"
#include "host/om/object_model.hpp"
#include "host/uicomp.hpp"
#include "host/xml/xml.hpp"

namespace host::geom {
// The tool paths shown and the objects highlighted now (display.cpp).
std::vector<tag_t> paths_shown();
std::vector<tag_t> highlighted_tags();
}  // namespace host::geom

namespace host::geom {
namespace {

// One shape in model coordinates (x, y seen from above).
struct Shape {
  enum class Kind { Polyline, Dashed, Outline, Circle, Marker, Text, Cell, Picked, Fringe, Legend };
  Kind kind = Kind::Polyline;
  std::vector<Vec3> points;
  double radius = 0.0;
  int color = 0;
  std::string text;
  std::string fill = {};  // a fringe facet's or legend band's colour (#rrggbb)
};

std::string fringe_fill(const std::array<double, 3>& rgb) {
  char fill[8];
  std::snprintf(fill, sizeof fill, "#%02x%02x%02x", int(std::lround(255 * std::clamp(rgb[0], 0.0, 1.0))),
                int(std::lround(255 * std::clamp(rgb[1], 0.0, 1.0))), int(std::lround(255 * std::clamp(rgb[2], 0.0, 1.0))));
  return fill;
}

// The facet models coloured by scalars (the newest scalar colour mapping's
// bands; scalars in kernel units taken back to part units), each facet seen
// from above in the band of its vertices' mean scalar, and the legend shown
// beside them: a swatch per band of the mapping and the legend's boundaries.
void add_fringes(std::vector<Shape>& shapes) {
  const std::vector<int> mappings = host::cam::scalar_color_mappings();
  const CGP_scalar_color_attr_s* bands = mappings.empty() ? nullptr : host::cam::scalar_color_mapping(mappings.back());
  if (!bands || bands->ranges.empty()) return;
  double to_part = 1.0;
  PART_ask_ps_scale_factors(PART_ask_work_part(), &to_part, nullptr);
  double lowest = std::numeric_limits<double>::max();
  double right = std::numeric_limits<double>::lowest(), highest = right;
  // The models' facets binned into cells seen from above: each cell takes
  // the band of the highest facet centred in it (the mean of its vertices'
  // scalars), so the picture stays small whatever the facet count.
  struct FringeFacet {
    double x, y, z, mean;
  };
  std::vector<FringeFacet> tops;
  double left = std::numeric_limits<double>::max();
  for (const tag_t model : host::cam::facet_models()) {
    const std::vector<double>* scalars = host::cam::facet_color_map_scalars(model);
    const std::vector<double>* vertices = host::cam::facet_model_vertices(model);
    const std::vector<int>* facets = host::cam::facet_model_facets(model);
    if (!scalars || !vertices || !facets || scalars->size() * 3 != vertices->size()) continue;
    for (std::size_t f = 0; f + 2 < facets->size(); f += 3) {
      FringeFacet t{0, 0, 0, 0};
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
  if (tops.empty() || right <= left || highest <= lowest) return;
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
      shapes.push_back(Shape{Shape::Kind::Fringe, {{x0, y0, 0}, {x0 + cell_x, y0 + cell_y, 0}}, 0.0, 0, {},
                             fringe_fill(bands->colours[band])});
    }
  if (highest < lowest) return;  // no coloured facet
  // The legend: a column of swatches right of the plot, the lowest band at the bottom.
  const double height = std::max(highest - lowest, 1.0);
  const double step = height / double(bands->ranges.size());
  const double x = right + 0.1 * height;
  for (std::size_t b = 0; b < bands->ranges.size(); ++b) {
    const double y = lowest + double(b) * step;
    shapes.push_back(Shape{Shape::Kind::Legend, {{x, y, 0}, {x + 0.08 * height, y + step, 0}}, 0.0, 0, {},
                           fringe_fill(bands->colours[b])});
  }
  for (const int legend : host::cam::shown_legends()) {
    const WJ_SF_LEGEND_attr_s* attributes = host::cam::legend_attributes(legend);
    if (!attributes || attributes->boundaries.size() < 2) continue;
    const double label_step = height / double(attributes->boundaries.size() - 1);
    for (std::size_t i = 0; i < attributes->boundaries.size(); ++i) {
      char text[32];
      std::snprintf(text, sizeof text, "%.4g", attributes->boundaries[i]);
      shapes.push_back(Shape{Shape::Kind::Text, {{x + 0.1 * height, lowest + double(i) * label_step, 0}}, 0.0, 1, text});
    }
  }
}

// A path seen from above: each run of feed motions one polyline, each
// rapid its own dashed segment.
void add_path(const CAM_tool_path& path, std::vector<Shape>& shapes) {
  Shape cut{Shape::Kind::Polyline, {}, 0.0, 6, {}};
  bool have_last = false;
  Vec3 last;
  for (const PATH_event_s* e = path.first(); e; e = CAM_tool_path::next(e)) {
    if (e->kind != PATH_EVENT_MOTION) continue;
    if (e->motion_type == PATH_MOTION_RAPID) {
      if (cut.points.size() > 1) shapes.push_back(cut);
      cut.points.clear();
      if (have_last) shapes.push_back(Shape{Shape::Kind::Dashed, {last, e->end}, 0.0, 181, {}});
    } else {
      if (cut.points.empty() && have_last) cut.points.push_back(last);
      cut.points.push_back(e->end);
    }
    last = e->end;
    have_last = true;
  }
  if (cut.points.size() > 1) shapes.push_back(cut);
}

double length_of(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

void add_temporary(const TempDisplay& t, std::vector<Shape>& shapes) {
  switch (t.kind) {
    case TempDisplay::Kind::Line:
    case TempDisplay::Kind::Polyline:
      if (t.points.size() > 1) shapes.push_back(Shape{Shape::Kind::Polyline, t.points, 0.0, t.color, {}});
      break;
    case TempDisplay::Kind::Arc:
      if (!t.points.empty()) shapes.push_back(Shape{Shape::Kind::Circle, {t.points[0]}, t.radius, t.color, {}});
      break;
    case TempDisplay::Kind::Text:
      if (!t.points.empty()) shapes.push_back(Shape{Shape::Kind::Text, {t.points[0]}, 0.0, t.color, t.text});
      break;
    case TempDisplay::Kind::ConeHeads:
      // Each arrow seen from above: its shaft and a head of two strokes.
      for (std::size_t i = 0; i < t.points.size() && i < t.directions.size(); ++i) {
        const Vec3 flat{t.directions[i].x, t.directions[i].y, 0.0};
        const double reach = std::hypot(flat.x, flat.y);
        if (reach <= 0.0) {
          shapes.push_back(Shape{Shape::Kind::Marker, {t.points[i]}, 0.0, t.color, {}});
          continue;
        }
        const double length = t.sizes[1] > 0.0 ? t.sizes[1] * reach / length_of(t.directions[i]) : reach;
        const Vec3 along = flat * (1.0 / reach);
        const Vec3 across{-along.y, along.x, 0.0};
        const Vec3 tip = t.points[i] + along * length;
        const Vec3 back = tip - along * (0.25 * length);
        shapes.push_back(Shape{Shape::Kind::Polyline, {t.points[i], tip}, 0.0, t.color, {}});
        shapes.push_back(Shape{Shape::Kind::Polyline,
                               {back + across * (0.12 * length), tip, back - across * (0.12 * length)},
                               0.0,
                               t.color,
                               {}});
      }
      break;
    default:
      for (const Vec3& p : t.points) shapes.push_back(Shape{Shape::Kind::Marker, {p}, 0.0, t.color, {}});
      break;
  }
}

// The workpiece shown, beneath everything else: cells from the blank's
// grey (untouched) to dark blue (cut deepest); the depth is in `radius`'s
// place and the cell's corners are its two points.
constexpr int kWorkpieceCells = 120;

std::vector<Shape> collect_shapes() {
  std::vector<Shape> shapes;
  add_fringes(shapes);
  for (const host::cam::WorkpieceCell& c : host::cam::shown_workpiece_cells(kWorkpieceCells))
    shapes.push_back(Shape{Shape::Kind::Cell, {{c.x0, c.y0, 0}, {c.x1, c.y1, 0}}, c.depth, 0, {}});
  for (tag_t tag : paths_shown()) {
    auto* operation = dynamic_cast<ZQS::PARAM*>(OM_ask_object_of_tag(tag));
    if (const CAM_tool_path* path = operation ? OPR_ask_tool_path(operation) : nullptr) add_path(*path, shapes);
  }
  // Highlighted ranges of shown tool paths (picked events) over their paths.
  for (std::vector<Vec3>& points : host::cam::highlighted_path_ranges())
    shapes.push_back(Shape{Shape::Kind::Picked, std::move(points), 0.0, 211, {}});
  for (const DisplayRecord& r : display_log())
    if (r.kind == DisplayRecord::Kind::Motion) shapes.push_back(Shape{Shape::Kind::Marker, {r.point}, 0.0, 36, {}});
  for (const DisplayOutline& o : outlines_shown()) {
    // Blanked objects are not drawn.
    if (o.points.size() < 2 || DSS_ATTR_is_blanked(o.object)) continue;
    Shape outline{Shape::Kind::Outline, o.points, 0.0, o.colour, {}};
    // A closed outline whose points stop short of the first is closed here.
    if (o.closed && distance2(o.points.back(), o.points.front()) > 0.0) outline.points.push_back(o.points.front());
    shapes.push_back(std::move(outline));
  }
  for (const TempDisplay& t : temp_displays()) add_temporary(t, shapes);
  // Motions the core drew in a colour of their own (gouges; the index is zero-based).
  for (const host::cam::DisplayedMotion& m : host::cam::displayed_motions())
    shapes.push_back(Shape{Shape::Kind::Polyline, {Vec3::from(m.start), Vec3::from(m.end)}, 0.0, m.colour + 1, "motion"});
  for (const ViewDrawing& d : view_drawings()) {
    if (d.kind == ViewDrawing::Kind::Line)
      shapes.push_back(Shape{Shape::Kind::Polyline, {d.start, d.end}, 0.0, 0, {}});
    else if (d.kind == ViewDrawing::Kind::Arc)
      shapes.push_back(Shape{Shape::Kind::Circle, {d.start}, d.radius, 0, {}});
    else
      shapes.push_back(Shape{Shape::Kind::Text, {d.start}, 0.0, 0, d.text});
  }
  return shapes;
}

std::string colour_of(int color) {
  int rgb[3] = {0, 0, 0};
  if (color == 0 || !COLOR_ask_rgb(color, rgb)) return "#000000";
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  return text;
}

// Control characters have no place in an SVG text: they are left out.
std::string escaped(std::string text) {
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  return host::xml::escape_markup(text);
}

bool finite(const Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

std::string render(const std::vector<Shape>& shapes, const std::vector<std::string>& highlighted) {
  double min_x = std::numeric_limits<double>::max(), min_y = min_x;
  double max_x = std::numeric_limits<double>::lowest(), max_y = max_x;
  for (const Shape& s : shapes)
    for (const Vec3& p : s.points) {
      if (!finite(p)) continue;
      const double r = s.kind == Shape::Kind::Cell ? 0.0 : s.radius;
      min_x = std::min(min_x, p.x - r);
      max_x = std::max(max_x, p.x + r);
      min_y = std::min(min_y, p.y - r);
      max_y = std::max(max_y, p.y + r);
    }
  if (min_x > max_x) min_x = min_y = 0, max_x = max_y = 100;
  const double margin = 5.0 + 0.05 * std::max(max_x - min_x, max_y - min_y);
  min_x -= margin, min_y -= margin, max_x += margin, max_y += margin;
  const double stroke = std::max(max_x - min_x, max_y - min_y) / 400.0;
  std::ostringstream svg;
  svg.precision(6);
  // Model y grows upwards; the picture's downwards: the y values are negated.
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << min_x << ' ' << -max_y << ' ' << (max_x - min_x)
      << ' ' << (max_y - min_y) << "\">\n";
  svg << "<rect x=\"" << min_x << "\" y=\"" << -max_y << "\" width=\"" << (max_x - min_x) << "\" height=\""
      << (max_y - min_y) << "\" fill=\"#ffffff\"/>\n";
  for (const Shape& s : shapes) {
    const std::string colour = colour_of(s.color);
    switch (s.kind) {
      case Shape::Kind::Polyline:
      case Shape::Kind::Dashed:
      case Shape::Kind::Outline: {
        // A polyline may name its own role (the core's motions drawn in a colour: "motion").
        const char* role = s.kind == Shape::Kind::Dashed    ? "rapid"
                           : s.kind == Shape::Kind::Outline ? "outline"
                           : !s.text.empty()                ? s.text.c_str()
                                                            : "path";
        svg << "<polyline class=\"" << role << "\" fill=\"none\" stroke=\""
            << colour << "\" stroke-width=\"" << stroke << '"';
        if (s.kind == Shape::Kind::Dashed) svg << " stroke-dasharray=\"" << 4 * stroke << ' ' << 2 * stroke << '"';
        svg << " points=\"";
        for (const Vec3& p : s.points)
          if (finite(p)) svg << p.x << ',' << -p.y << ' ';
        svg << "\"/>\n";
        break;
      }
      case Shape::Kind::Picked: {
        svg << "<polyline class=\"picked\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"" << 3 * stroke
            << "\" points=\"";
        for (const Vec3& p : s.points)
          if (finite(p)) svg << p.x << ',' << -p.y << ' ';
        svg << "\"/>\n";
        break;
      }
      case Shape::Kind::Circle:
        if (finite(s.points[0]))
          svg << "<circle fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"" << stroke << "\" cx=\""
              << s.points[0].x << "\" cy=\"" << -s.points[0].y << "\" r=\"" << std::fabs(s.radius) << "\"/>\n";
        break;
      case Shape::Kind::Marker:
        if (finite(s.points[0]))
          svg << "<circle class=\"marker\" fill=\"" << colour << "\" cx=\"" << s.points[0].x << "\" cy=\""
              << -s.points[0].y << "\" r=\"" << 2 * stroke << "\"/>\n";
        break;
      case Shape::Kind::Cell: {
        const Vec3& a = s.points[0];
        const Vec3& b = s.points[1];
        if (!finite(a) || !finite(b)) break;
        const double d = std::clamp(s.radius, 0.0, 1.0);
        char fill[8];
        std::snprintf(fill, sizeof fill, "#%02x%02x%02x", int(208 - 200 * d), int(208 - 176 * d), int(208 - 48 * d));
        svg << "<rect class=\"ipw\" x=\"" << std::min(a.x, b.x) << "\" y=\"" << -std::max(a.y, b.y) << "\" width=\""
            << std::fabs(b.x - a.x) << "\" height=\"" << std::fabs(b.y - a.y) << "\" fill=\"" << fill << "\"/>\n";
        break;
      }
      case Shape::Kind::Fringe:
      case Shape::Kind::Legend: {
        const Vec3& a = s.points[0];
        const Vec3& b = s.points[1];
        if (finite(a) && finite(b))
          svg << "<rect class=\"" << (s.kind == Shape::Kind::Fringe ? "fringe" : "legend") << "\" x=\"" << a.x << "\" y=\"" << -b.y << "\" width=\"" << (b.x - a.x)
              << "\" height=\"" << (b.y - a.y) << "\" fill=\"" << s.fill << "\"/>\n";
        break;
      }
      case Shape::Kind::Text:
        if (finite(s.points[0]))
          svg << "<text x=\"" << s.points[0].x << "\" y=\"" << -s.points[0].y << "\" font-size=\"" << 8 * stroke
              << "\" fill=\"" << colour << "\">" << escaped(s.text) << "</text>\n";
        break;
    }
  }
  double y = -max_y + 10 * stroke;
  for (const std::string& name : highlighted) {
    svg << "<text class=\"highlight\" x=\"" << min_x + 2 * stroke << "\" y=\"" << y << "\" font-size=\"" << 8 * stroke
        << "\" fill=\"#ffff00\" stroke=\"#000000\" stroke-width=\"" << stroke / 4 << "\">highlighted: "
        << escaped(name) << "</text>\n";
    y += 10 * stroke;
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace

bool write_display_picture(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  auto fail = [error](std::string reason) {
    if (error) *error = std::move(reason);
    return false;
  };
  if (path.empty()) return fail("the picture needs a file name");
  std::error_code ec;
  const fs::file_status there = fs::symlink_status(path, ec);
  if (!ec && fs::exists(there) && !fs::is_regular_file(there))
    return fail("\"" + path + "\" is not a regular file (a link, a directory, a pipe or a device) and is not replaced");
  std::vector<std::string> highlighted;
  for (tag_t tag : highlighted_tags()) {
    // CAM objects and named objects of the part by their names.
    auto* object = dynamic_cast<ZQS::PARAM*>(OM_ask_object_of_tag(tag));
    const Entity* entity = object ? nullptr : find(tag);
    highlighted.push_back(object                              ? object->name()
                          : entity && !entity->name.empty() ? entity->name
                                                            : "object " + std::to_string(tag));
  }
  try {
    host::write_file_atomically(path, render(collect_shapes(), highlighted));
  } catch (const host::Error& e) {
    return fail(e.message());
  }
  return true;
}

}  // namespace host::geom
