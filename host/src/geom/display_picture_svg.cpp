// The picture of the graphics window as SVG: the drawing seen from above
// (model y up, so y values are negated), the highlighted objects' names
// above it and the legends in a column on its right, all on the page.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "display_picture.hpp"
#include "host/geom/display.hpp"
#include "host/xml/xml.hpp"

namespace host::geom::picture {

std::string Colour::hex() const {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", r, g, b);
  return text;
}

Colour palette_colour(int index) {
  int rgb[3] = {0, 0, 0};
  if (index == 0 || !COLOR_ask_rgb(index, rgb)) return {};
  return {static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]), static_cast<std::uint8_t>(rgb[2])};
}

Colour readable(Colour c) {
  // Lightness as the eye weighs red, green and blue; above this a line or a
  // text is hard to see on white.
  constexpr double kLightest = 150.0;
  const double lightness = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
  if (lightness <= kLightest) return c;
  const double f = kLightest / lightness;
  return {static_cast<std::uint8_t>(c.r * f), static_cast<std::uint8_t>(c.g * f), static_cast<std::uint8_t>(c.b * f)};
}

namespace {

// A character's width as a share of the font size (for the page's extent).
constexpr double kCharWidth = 0.6;
// The colour of texts of the picture's own (names, legends).
const char* const kInk = "#202020";

// Points farther from the origin than any machine reaches do not size the
// page (their distances would overflow its extent).
constexpr double kFarthest = 1e12;

struct PageBox {
  double min_x = std::numeric_limits<double>::max(), min_y = min_x;
  double max_x = std::numeric_limits<double>::lowest(), max_y = max_x;
  void add(double x, double y) {
    if (!(std::fabs(x) <= kFarthest) || !(std::fabs(y) <= kFarthest)) return;
    min_x = std::min(min_x, x), max_x = std::max(max_x, x);
    min_y = std::min(min_y, y), max_y = std::max(max_y, y);
  }
  bool empty() const { return min_x > max_x; }
};

bool finite(const Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

double text_width(const std::string& text, double font) { return kCharWidth * font * double(text.size()); }

// Control characters have no place in an SVG text: they are left out.
std::string svg_escaped(std::string text) {
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  return host::xml::escape_markup(text);
}

const char* layer_name(Layer layer) {
  static const char* const kNames[kLayers] = {"layer-workpiece", "layer-fringe",    "layer-geometry", "layer-tools",
                                              "layer-highlight", "layer-paths", "layer-marks"};
  return kNames[static_cast<int>(layer)];
}

void write_data(std::ostream& svg, const Shape& s) {
  if (!s.name.empty()) svg << " data-name=\"" << svg_escaped(s.name) << '"';
  if (!s.meaning.empty()) svg << " data-meaning=\"" << svg_escaped(s.meaning) << '"';
}

void write_shape(std::ostream& svg, const Shape& s, double stroke, double font) {
  const std::string colour = s.colour.hex();
  const std::string role = svg_escaped(s.role);
  switch (s.kind) {
    case Shape::Kind::Line: {
      if (s.points.size() < 2) return;
      svg << "<polyline class=\"" << role << "\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\""
          << s.width * stroke << '"';
      if (s.dashed) svg << " stroke-dasharray=\"" << 4 * stroke << ' ' << 2 * stroke << '"';
      if (s.role == "halo") svg << " stroke-opacity=\"0.45\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
      svg << " points=\"";
      for (const Vec3& p : s.points)
        if (finite(p)) svg << p.x << ',' << -p.y << ' ';
      svg << '"';
      write_data(svg, s);
      svg << "/>\n";
      return;
    }
    case Shape::Kind::Area: {
      const Vec3& a = s.points[0];
      const Vec3& b = s.points[1];
      if (!finite(a) || !finite(b)) return;
      svg << "<rect class=\"" << role << "\" x=\"" << std::min(a.x, b.x) << "\" y=\"" << -std::max(a.y, b.y)
          << "\" width=\"" << std::fabs(b.x - a.x) << "\" height=\"" << std::fabs(b.y - a.y) << "\" fill=\"" << colour
          << '"';
      write_data(svg, s);
      svg << "/>\n";
      return;
    }
    case Shape::Kind::Circle:
      if (!finite(s.points[0])) return;
      svg << "<circle class=\"" << role << "\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\""
          << s.width * stroke << '"';
      if (s.dashed) svg << " stroke-dasharray=\"" << 4 * stroke << ' ' << 2 * stroke << '"';
      svg << " cx=\"" << s.points[0].x << "\" cy=\"" << -s.points[0].y << "\" r=\"" << std::fabs(s.radius) << '"';
      write_data(svg, s);
      svg << "/>\n";
      return;
    case Shape::Kind::Dot:
      if (!finite(s.points[0])) return;
      svg << "<circle class=\"" << role << "\" fill=\"" << colour << "\" cx=\"" << s.points[0].x << "\" cy=\""
          << -s.points[0].y << "\" r=\"" << 2 * s.width * stroke << '"';
      write_data(svg, s);
      svg << "/>\n";
      return;
    case Shape::Kind::Text:
      if (!finite(s.points[0])) return;
      svg << "<text class=\"" << role << "\" x=\"" << s.points[0].x << "\" y=\"" << -s.points[0].y
          << "\" font-size=\"" << font << "\" fill=\"" << colour << "\">" << svg_escaped(s.text) << "</text>\n";
      return;
  }
}

// Where the legends stand: a column right of the drawing, each legend its
// title, then its rows or its colour bar with the labels beside it.
struct LegendPlace {
  double x = 0.0, top = 0.0;  // model coordinates of the column's top left
  double bar = 0.0;           // a scale's bar height
};

void write_text(std::ostream& svg, const char* role, double x, double y, double font, const std::string& text) {
  svg << "<text class=\"" << role << "\" x=\"" << x << "\" y=\"" << -y << "\" font-size=\"" << font << "\" fill=\""
      << kInk << "\">" << svg_escaped(text) << "</text>\n";
}

void write_swatch(std::ostream& svg, const LegendEntry& e, double x, double y, double font, double stroke) {
  // (x, y): the swatch's lower left; it is 1.5 fonts wide and 0.8 high.
  const std::string colour = e.colour.hex();
  const std::string meaning = e.meaning.empty() ? "" : " data-meaning=\"" + svg_escaped(e.meaning) + '"';
  switch (e.swatch) {
    case LegendEntry::Swatch::Line:
    case LegendEntry::Swatch::Dashed:
      svg << "<polyline class=\"legend-swatch\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\""
          << 2 * stroke << '"';
      if (e.swatch == LegendEntry::Swatch::Dashed)
        svg << " stroke-dasharray=\"" << 4 * stroke << ' ' << 2 * stroke << '"';
      svg << " points=\"" << x << ',' << -(y + 0.4 * font) << ' ' << x + 1.5 * font << ',' << -(y + 0.4 * font)
          << "\"" << meaning << "/>\n";
      return;
    case LegendEntry::Swatch::Circle:
      svg << "<circle class=\"legend-swatch\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"" << stroke
          << "\" cx=\"" << x + 0.75 * font << "\" cy=\"" << -(y + 0.4 * font) << "\" r=\"" << 0.4 * font << '"'
          << meaning << "/>\n";
      return;
    case LegendEntry::Swatch::Area:
      svg << "<rect class=\"legend-swatch\" x=\"" << x << "\" y=\"" << -(y + 0.8 * font) << "\" width=\""
          << 1.5 * font << "\" height=\"" << 0.8 * font << "\" fill=\"" << colour << '"' << meaning << "/>\n";
      return;
  }
}

// Writes one legend from the top of its place; answers the height it took.
double write_legend(std::ostream& svg, const Legend& legend, const LegendPlace& at, double font, double stroke) {
  svg << "<g class=\"legend\" data-title=\"" << svg_escaped(legend.title) << "\">\n";
  double y = at.top - font;
  write_text(svg, "legend-title", at.x, y, font, legend.title);
  y -= 0.9 * font;
  if (legend.scale && !legend.entries.empty()) {
    const double bottom = y - at.bar;
    const double band = at.bar / double(legend.entries.size());
    for (std::size_t b = 0; b < legend.entries.size(); ++b) {
      const LegendEntry& e = legend.entries[b];
      svg << "<rect class=\"legend-swatch\" x=\"" << at.x << "\" y=\"" << -(bottom + double(b + 1) * band)
          << "\" width=\"" << 1.5 * font << "\" height=\"" << band << "\" fill=\"" << e.colour.hex()
          << "\" data-meaning=\"" << svg_escaped(e.meaning) << "\"/>\n";
    }
    const std::size_t labels = legend.scale_labels.size();
    for (std::size_t i = 0; i < labels; ++i) {
      const double level = labels > 1 ? bottom + at.bar * double(i) / double(labels - 1) : bottom;
      write_text(svg, "legend-label", at.x + 2 * font, level - 0.35 * font, font, legend.scale_labels[i]);
    }
    y = bottom - 0.7 * font;
  } else {
    for (const LegendEntry& e : legend.entries) {
      y -= 1.3 * font;
      svg << "<g class=\"legend-entry\">\n";
      write_swatch(svg, e, at.x, y, font, stroke);
      write_text(svg, "legend-label", at.x + 2 * font, y, font, e.label);
      svg << "</g>\n";
    }
    y -= 0.5 * font;
  }
  svg << "</g>\n";
  return at.top - y;
}

}  // namespace

std::string render_svg(const Picture& picture) {
  // The drawing's extent: every point, circles with their radius.
  PageBox drawing;
  for (const Shape& s : picture.shapes)
    for (const Vec3& p : s.points) {
      const double r = s.kind == Shape::Kind::Circle ? std::fabs(s.radius) : 0.0;
      drawing.add(p.x - r, p.y - r);
      drawing.add(p.x + r, p.y + r);
    }
  if (drawing.empty()) drawing = {0, 0, 100, 100};
  const double margin = 5.0 + 0.05 * std::max(drawing.max_x - drawing.min_x, drawing.max_y - drawing.min_y);
  drawing.min_x -= margin, drawing.min_y -= margin, drawing.max_x += margin, drawing.max_y += margin;
  const double stroke = std::max(drawing.max_x - drawing.min_x, drawing.max_y - drawing.min_y) / 400.0;
  const double font = 8 * stroke;

  // The page: the drawing with its texts, the names above, the legends right.
  PageBox page = drawing;
  for (const Shape& s : picture.shapes)
    if (s.kind == Shape::Kind::Text && finite(s.points[0])) {
      page.add(s.points[0].x + text_width(s.text, font), s.points[0].y + font);
      page.add(s.points[0].x, s.points[0].y - 0.3 * font);
    }
  const double names_x = page.min_x + 2 * stroke;
  const double names_top = page.max_y + 1.3 * font * double(picture.highlighted.size());
  for (const std::string& name : picture.highlighted)
    page.add(names_x + text_width("highlighted: " + name, font), names_top);

  LegendPlace place{page.max_x + font, drawing.max_y, 0.0};
  place.bar = std::max(0.6 * (drawing.max_y - drawing.min_y), 10 * 1.3 * font);
  double legends_height = 0.0, legends_width = 0.0;
  for (const Legend& legend : picture.legends) {
    legends_width = std::max(legends_width, text_width(legend.title, font));
    for (const std::string& label : legend.scale_labels)
      legends_width = std::max(legends_width, 2 * font + text_width(label, font));
    for (const LegendEntry& e : legend.entries)
      legends_width = std::max(legends_width, 2 * font + text_width(e.label, font));
    // As write_legend takes it: the title, then the bar or the rows.
    legends_height += 1.9 * font + (legend.scale ? place.bar + 0.7 * font
                                                 : 1.3 * font * double(legend.entries.size()) + 0.5 * font);
  }
  if (!picture.legends.empty()) {
    page.add(place.x + legends_width + font, place.top + 0.3 * font);
    page.add(place.x, place.top - legends_height - font);
  }

  std::ostringstream svg;
  svg.precision(6);
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << page.min_x << ' ' << -page.max_y << ' '
      << (page.max_x - page.min_x) << ' ' << (page.max_y - page.min_y) << "\" font-family=\"sans-serif\">\n";
  svg << "<rect class=\"page\" x=\"" << page.min_x << "\" y=\"" << -page.max_y << "\" width=\""
      << (page.max_x - page.min_x) << "\" height=\"" << (page.max_y - page.min_y) << "\" fill=\"#ffffff\"/>\n";
  // The shapes come sorted by layer: one group each.
  for (std::size_t i = 0; i < picture.shapes.size();) {
    const Layer layer = picture.shapes[i].layer;
    svg << "<g class=\"" << layer_name(layer) << "\">\n";
    for (; i < picture.shapes.size() && picture.shapes[i].layer == layer; ++i)
      write_shape(svg, picture.shapes[i], stroke, font);
    svg << "</g>\n";
  }
  for (const Legend& legend : picture.legends) place.top -= write_legend(svg, legend, place, font, stroke);
  double y = names_top;
  for (const std::string& name : picture.highlighted) {
    y -= 1.3 * font;
    write_text(svg, "highlight-name", names_x, y + 0.3 * font, font, "highlighted: " + name);
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace host::geom::picture
