// The picture of the graphics window (write_display_picture) between the
// display's records and the SVG text: what is drawn, seen from above, in
// layers, each shape saying what it shows; the legends that give colours a
// meaning; and the names of the highlighted objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/geom/math.hpp"

namespace host::geom::picture {

// A colour of the picture.
struct Colour {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Colour&) const = default;
  std::string hex() const;  // "#rrggbb"
};
// The colour of a palette index; black for 0 or an index outside the palette.
Colour palette_colour(int index);
// Strokes and texts stay readable on the white page: a light colour is
// darkened, keeping its hue.
Colour readable(Colour c);

// Drawn bottom to top: the workpiece and the fringe plot beneath, then the
// geometry, the tools (outlines, which the paths they stand on must not
// hide), the highlighted objects, the tool paths and last the marks of the
// checks and the selected motions.
enum class Layer { Workpiece, Fringe, Geometry, Tools, Highlight, Paths, Marks };
inline constexpr int kLayers = 7;

struct Shape {
  enum class Kind {
    Line,    // an open polyline through the points
    Area,    // a filled rectangle from points[0] to points[1]
    Circle,  // about points[0], `radius`
    Dot,     // a filled marker at points[0]
    Text,    // `text` at points[0]
  };
  Kind kind = Kind::Line;
  Layer layer = Layer::Geometry;
  std::string role;     // what it shows, its class ("path", "tool", "gouge", ...; "halo": translucent)
  std::string meaning;  // the legend meaning its colour has ("" none)
  std::string name;     // the path or tool it belongs to ("" none)
  std::vector<Vec3> points;
  double radius = 0.0;
  Colour colour;       // the stroke of lines and circles, the fill of the others
  double width = 1.0;  // stroke width in the picture's standard strokes
  bool dashed = false;
  std::string text;
};

// One row of a legend: a swatch in the colour that means what the label says.
struct LegendEntry {
  enum class Swatch { Line, Dashed, Circle, Area };
  std::string meaning;  // "" when the colour itself means nothing (a dashed line's entry)
  Colour colour;
  std::string label;
  Swatch swatch = Swatch::Line;
};
// A legend: its title and its entries. A scale (bands) stacks its entries
// as a colour bar, the first at the bottom, with `scale_labels` at the band
// boundaries (one more than the bands); other legends list them as rows.
struct Legend {
  std::string title;
  std::vector<LegendEntry> entries;
  bool scale = false;
  std::vector<std::string> scale_labels;
};

struct Picture {
  std::vector<Shape> shapes;
  std::vector<Legend> legends;
  std::vector<std::string> highlighted;  // the names shown as "highlighted: NAME"
};

// What the display shows now, as a picture.
Picture collect_picture();
// The picture as an SVG document.
std::string render_svg(const Picture& picture);

}  // namespace host::geom::picture
