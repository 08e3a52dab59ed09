// The SVG picture of the display: what it draws of each record (paths,
// tools seen from above, the highlighted geometry, the checks' marks), the
// legends that give its colours their meanings, the names it shows, and
// how it is written (whole, never through a link, keeping a file's mode).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "adapters.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/gouge_check.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/tool_shape.hpp"
#include "host/cam/toolpath.hpp"
#include "host/file.hpp"
#include "host/geom/display.hpp"
#include "host/geom/display_picture.hpp"
#include "host/geom/display_outline.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/units.hpp"
#include "host/xml/xml.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace display_picture_test {
namespace {

using host::geom::Vec3;

// The picture as its elements in document order, each with the classes of
// the groups it stands in.
struct Drawn {
  host::xml::Node node;
  // The class attribute is held whole and compared for equality, so an element carrying two
  // classes at once would match a query for neither of them.
  std::string name;
  std::string cls;
  // True for everything below a group of class "legend" at any depth, but not for that group
  // itself, which takes the value of its own surroundings.
  bool in_legend = false;
  // A missing attribute reads as an empty string, so an absent one and an empty one look the same
  // to the tests.
  std::string attr(const char* key) const { return node.attribute(key).value_or(""); }
  // std::stod throws when the attribute is missing or does not start with a number, which fails
  // the test that asked for it.
  double number(const char* key) const { return std::stod(attr(key)); }
};

// Reads a written picture back through the XML reader and flattens it into one list, parents
// before their children. The queries are plain scans of that list. Because SVG paints later
// elements over earlier ones, an index in the list also tells what lies above what.
class PictureRead {
 public:
  explicit PictureRead(const std::filesystem::path& file) {
    // A constructor cannot use the ASSERT macros, so a file that does not parse is recorded as a
    // failure and leaves the list empty; the queries then find nothing.
    const host::xml::ReadStatus status = host::xml::read_document(file, document_);
    EXPECT_TRUE(status.ok()) << status.message;
    // The walk starts at the root's children, so the svg element itself is not in the list.
    if (status.ok()) collect(document_.root(), false);
  }
  // The flag selects one side only: the drawing by default, or the legends when true. Without this
  // split, a legend sample sharing a class with the drawn elements would be counted among them.
  std::vector<Drawn> of_class(const std::string& cls, bool legend = false) const {
    std::vector<Drawn> out;
    for (const Drawn& d : all_)
      if (d.cls == cls && d.in_legend == legend) out.push_back(d);
    return out;
  }
  // Unlike of_class, this takes texts from the legends and from the drawing alike, in document
  // order.
  std::vector<std::string> texts(const std::string& cls) const {
    std::vector<std::string> out;
    for (const Drawn& d : all_)
      if (d.name == "text" && d.cls == cls) out.push_back(d.node.text());
    return out;
  }
  // The titles come from the data-title attribute of the legend groups, not from the text drawn
  // for them, and keep the order of the groups.
  std::vector<std::string> legend_titles() const {
    std::vector<std::string> out;
    for (const Drawn& d : all_)
      if (d.name == "g" && d.cls == "legend") out.push_back(d.attr("data-title"));
    return out;
  }
  // The colour each legend swatch gives its meaning.
  std::map<std::string, std::string> legend_colours() const {
    // Keyed by meaning, so when several swatches share one meaning the last colour stays. A rect
    // gives its colour as fill, any other shape as stroke, since a path's sample may be a line.
    std::map<std::string, std::string> out;
    for (const Drawn& d : all_)
      if (d.in_legend && d.cls == "legend-swatch" && !d.attr("data-meaning").empty())
        out[d.attr("data-meaning")] = d.attr(d.name == "rect" ? "fill" : "stroke");
    return out;
  }
  // The position in document order of the first and last element of a class.
  std::pair<std::size_t, std::size_t> span(const std::string& cls) const {
    // The indexes count all elements, legends included, although only elements outside the legends
    // are matched. A class that does not occur gives {size, 0}, with first not below last.
    std::size_t first = all_.size(), last = 0;
    for (std::size_t i = 0; i < all_.size(); ++i)
      if (all_[i].cls == cls && !all_[i].in_legend) first = std::min(first, i), last = i;
    return {first, last};
  }

 private:
  void collect(const host::xml::Node& node, bool in_legend) {
    for (const host::xml::Node& child : node.child_elements()) {
      Drawn d{child, child.name(), child.attribute("class").value_or(""), in_legend};
      // The element is stored before its children are visited, which is what makes the list follow
      // document order.
      all_.push_back(d);
      // Once a legend group is entered the flag stays true all the way down, so groups nested
      // inside it need no class of their own.
      collect(child, in_legend || (d.name == "g" && d.cls == "legend"));
    }
  }
  // Declared before all_, so it is destroyed after the nodes that were taken from it.
  host::xml::Document document_;
  std::vector<Drawn> all_;
};

class DisplayPictureTest : public host::testing::HostTest {
 protected:
  // Writes the display as it stands at the moment of the call. A failure is recorded but the path
  // is still returned, so the test goes on. Using the same name again writes over the earlier
  // picture.
  std::filesystem::path write(const std::string& name) {
    const std::filesystem::path file = host::temp_directory() / name;
    std::string error;
    EXPECT_TRUE(host::geom::write_display_picture(file.string(), &error)) << error;
    return file;
  }
};

// Each pair is a motion's end point and type; the other fields keep their defaults. A motion
// begins where the one before it ended, so the first only sets the starting point: cuts to (0, 1)
// and (1, 1) make the single line "0,-1 1,-1 ".
std::unique_ptr<CAM_tool_path> path_through(const std::vector<std::pair<Vec3, int>>& motions) {
  auto path = std::make_unique<CAM_tool_path>();
  for (const auto& [end, type] : motions) {
    PATH_event_s motion;
    motion.motion_type = type;
    motion.end = end;
    path->append(motion);
  }
  return path;
}

// Looks at the raw text instead of using PictureRead, so the exact notation counts too, including
// the space after each point. The expected y values are negated because y grows downwards in SVG:
// 5 becomes -5, and 0 becomes "-0".
TEST_F(DisplayPictureTest, PictureShowsTheDrawnPathAndIsWrittenWhole) {
  host::testing::SampleSession sample;
  PARAM* cavity = sample.objects().cavity_mill;
  // The rapid in the third place breaks the cuts into two runs, so the first cut line has to stop
  // at "1,-1 " and may not run on to x = 3.
  OPR_set_tool_path(cavity, path_through({{{0, 1, 0}, PATH_MOTION_CUT},
                                          {{1, 1, 0}, PATH_MOTION_CUT},
                                          {{2, 1, 0}, PATH_MOTION_RAPID},
                                          {{3, 1, 0}, PATH_MOTION_CUT}}));
  DISP_show_tool_path(cavity->GetTag());
  const double a[3] = {0, 0, 0}, b[3] = {10, 5, 0};
  DSS_TEMP_display_line({}, a, b);
  DISP_highlight(cavity->GetTag());
  DISP_highlight(host::geom::create_line({0, 0, 0}, {1, 0, 0}, "RIM_LINE"));
  DISP_highlight(host::geom::create_line({0, 0, 0}, {0, 1, 0}));
  // A closed outline that stops short of its first point is closed in the picture.
  DISP_show_outline(cavity->GetTag(), 0, true, {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}});
  const std::filesystem::path dir = host::temp_directory();
  const std::string file = write("replay.svg").string();
  std::ifstream in(file);
  std::stringstream svg;
  svg << in.rdbuf();
  const std::string text = svg.str();
  // With a start position of 0, rfind can match only at the very beginning, so this asks whether
  // the text starts with the svg tag.
  EXPECT_EQ(text.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_NE(text.find("points=\"0,-1 1,-1 \""), std::string::npos) << "the cuts before the rapid";
  EXPECT_NE(text.find("class=\"rapid\" fill=\"none\" stroke=\"#0000ff\""), std::string::npos)
      << "a rapid in its path's colour, dashed";
  EXPECT_NE(text.find("points=\"0,-0 10,-5 \""), std::string::npos) << "the temporary line, y up";
  EXPECT_NE(text.find("class=\"outline\" fill=\"none\" stroke=\"#000000\""), std::string::npos);
  EXPECT_NE(text.find("points=\"20,-0 30,-0 30,-10 20,-0 \""), std::string::npos) << "the outline, closed";
  EXPECT_NE(text.find("highlighted: CAVITY_MILL"), std::string::npos);
  EXPECT_NE(text.find("highlighted: RIM_LINE"), std::string::npos) << "a named object of the part by its name";
  EXPECT_NE(text.find("highlighted: unnamed line"), std::string::npos) << "an unnamed one by what it is";
  EXPECT_NE(text.find("</svg>"), std::string::npos);

  // Never through a link, a directory or a device; nothing is left behind.
  const std::string link = (dir / "link.svg").string();
  // The link leads to an existing, writable picture, so a refusal must come from its being a link
  // and not from a missing target.
  std::filesystem::create_symlink(file, link);
  std::string error;
  for (const std::string& refused : {link, dir.string(), std::string("/dev/null"), std::string()}) {
    EXPECT_FALSE(host::geom::write_display_picture(refused, &error)) << refused;
    EXPECT_FALSE(error.empty());
  }
  // Shows that the refused write did not put a regular file in the link's place; read_symlink
  // would throw on one.
  EXPECT_EQ(std::filesystem::read_symlink(link), file);
  // A missing directory is not created for the caller: the write fails.
  EXPECT_FALSE(host::geom::write_display_picture((dir / "missing" / "x.svg").string(), &error));
  EXPECT_NE(error.find("x.svg"), std::string::npos) << "the reason names the file: " << error;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files += entry.path().extension() == ".svg";
  EXPECT_EQ(files, 2) << "the picture and the link, no temporary";
}

TEST_F(DisplayPictureTest, APictureWrittenOverAnotherKeepsItsPermissions) {
  namespace fs = std::filesystem;
  // The mode used here, 0640, differs from the 0644 expected of a new picture below, so a write
  // that ignored the old file's mode would show.
  const fs::path kept = host::temp_directory() / "kept.svg";
  // The unnamed stream closes at the end of the statement, so the old content is on disk before
  // the mode is changed.
  std::ofstream(kept) << "old";
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  write("kept.svg");
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A new picture is readable by everyone, as the other files the host writes.
  const fs::path made = write("new.svg");
  EXPECT_EQ(fs::status(made).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

// A milling tool drawn by a tool display, seen from above: a circle of half
// its diameter at its tip (an ellipse, drawn as a line, when its axis
// leans), its holder a second, dashed circle when the holder is shown.
TEST_F(DisplayPictureTest, AToolSeenFromAboveIsACircleOfItsRadius) {
  host::testing::SampleSession sample;
  PARAM* tool = sample.objects().mill_d12;
  // A holder of diameter 30 is what makes the expected holder radius 15 below.
  tool->set_length(PARAM_ATT_HOLDER_DIAMETER, 30.0);
  const double diameter = tool->ask_length(CUTTER_ATT_DIAMETER);
  ASSERT_GT(diameter, 0.0);
  // The outline shapes are made from this pool, which is declared outside the loop so that it
  // outlives each row's display.
  host::PoolGuard pool("tool outline");
  struct Row {
    const char* what;
    Vec3 axis;
    bool holder;
    // 0 does not mean that no tool is drawn: one element of class "tool" is expected in every row,
    // and this says whether it is a circle.
    int circles;  // tool circles expected
    int holders;
  } rows[] = {
      {"upright", {0, 0, 1}, false, 1, 0},
      {"upright with its holder", {0, 0, 1}, true, 1, 1},
      {"leaning", {1, 0, 1}, false, 0, 0},
  };
  for (const Row& r : rows) {
    // Removes the tool of the row before; otherwise the second row would find two tools in the
    // picture.
    DSS_TEMP_erase_temp_display();
    TLDSP_s* display = TLDSP_create(tool);
    display->data.outline = CUTTER_create_mill_tool_shape(tool, pool.get());
    ASSERT_NE(display->data.outline, nullptr);
    display->has_holder = r.holder;
    // Seen from above, z drops out and y is negated, so (20, 10, 5) gives cx = 20 and cy = -10.
    // The leaning axis (1, 0, 1) is 45 degrees off upright and is passed without being scaled to
    // unit length.
    const double at[3] = {20, 10, 5}, axis[3] = {r.axis.x, r.axis.y, r.axis.z};
    TLDSP_set_position(display, at);
    TLDSP_set_axis(display, axis);
    TLDSP_display(display);
    // The display object goes before the picture is written, so the picture must draw from what
    // was recorded when the tool was displayed.
    TLDSP_delete(display);
    const PictureRead picture(write("tool.svg"));
    const std::vector<Drawn> tools = picture.of_class("tool");
    ASSERT_EQ(tools.size(), 1u) << r.what;
    // Both sides are booleans: a circle where none is expected fails just as a missing one does.
    EXPECT_EQ(tools[0].name == "circle", r.circles == 1) << r.what;
    if (tools[0].name == "circle") {
      EXPECT_DOUBLE_EQ(tools[0].number("r"), diameter / 2) << r.what;
      EXPECT_DOUBLE_EQ(tools[0].number("cx"), 20.0) << r.what;
      EXPECT_DOUBLE_EQ(tools[0].number("cy"), -10.0) << r.what;
    }
    EXPECT_EQ(tools[0].attr("data-name"), "MILL_D12") << r.what;
    const std::vector<Drawn> holders = picture.of_class("holder");
    ASSERT_EQ(int(holders.size()), r.holders) << r.what;
    if (r.holders) {
      EXPECT_DOUBLE_EQ(holders[0].number("r"), 15.0) << r.what;
      EXPECT_FALSE(holders[0].attr("stroke-dasharray").empty()) << r.what;
    }
    EXPECT_TRUE(picture.of_class("temporary").empty()) << r.what << ": the outline itself is not drawn flat";
    std::vector<std::string> labels = picture.texts("legend-label");
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Tool MILL_D12"), labels.end()) << r.what;
    EXPECT_EQ(picture.legend_titles(), std::vector<std::string>{"Tools"}) << r.what << ": no path is drawn";
  }
}

// Two operations' paths: each its own colour and legend entry by name; a
// gouge mark in the gouge colour, which nothing else of the picture has, is
// drawn after (above) the paths; the picture's texts are dark.
TEST_F(DisplayPictureTest, PathsAreColouredApartAndTheChecksMarksLieAboveThem) {
  host::testing::SampleSession sample;
  PARAM* cavity = sample.objects().cavity_mill;
  PARAM* floor = sample.objects().floor_finish;
  OPR_set_tool_path(cavity, path_through({{{0, 0, 0}, PATH_MOTION_CUT},
                                          {{10, 0, 0}, PATH_MOTION_CUT},
                                          {{10, 10, 0}, PATH_MOTION_RAPID}}));
  // This path has no rapid, so the only rapid line in the picture belongs to the cavity mill.
  OPR_set_tool_path(floor, path_through({{{0, 20, 0}, PATH_MOTION_CUT}, {{10, 20, 0}, PATH_MOTION_CUT}}));
  DISP_show_tool_path(cavity->GetTag());
  DISP_show_tool_path(floor->GetTag());
  MOTION_s gouge;
  gouge.end[0] = 10;
  MF_DisplayMotion(&gouge, 180, true);  // the gouge colour, zero-based: red
  const PictureRead picture(write("paths.svg"));

  EXPECT_EQ(picture.legend_titles(), (std::vector<std::string>{"Tool paths", "Checks"}));
  const std::map<std::string, std::string> colours = picture.legend_colours();
  // These checks stop the test before the at() calls below, which would throw on a missing key.
  ASSERT_EQ(colours.count("path:CAVITY_MILL"), 1u);
  ASSERT_EQ(colours.count("path:FLOOR_FINISH"), 1u);
  ASSERT_EQ(colours.count("gouge"), 1u);
  EXPECT_NE(colours.at("path:CAVITY_MILL"), colours.at("path:FLOOR_FINISH")) << "coloured apart";
  EXPECT_EQ(colours.at("gouge"), "#ff0000");
  const std::vector<std::string> labels = picture.texts("legend-label");
  for (const char* name : {"CAVITY_MILL", "FLOOR_FINISH", "Gouge", "Rapid (dashed)"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), name), labels.end()) << name;
  // Drawn lines are tied to their swatch by data-meaning. A rapid carries the meaning of its path,
  // so it must have that path's colour and is told apart by its dashes.
  for (const char* role : {"path", "rapid"})
    for (const Drawn& d : picture.of_class(role))
      EXPECT_EQ(d.attr("stroke"), colours.at(d.attr("data-meaning"))) << role << " of " << d.attr("data-meaning");
  EXPECT_EQ(picture.of_class("rapid").at(0).attr("data-meaning"), "path:CAVITY_MILL");
  // The earliest gouge mark must come after the last path element, so no path is painted over a
  // mark.
  EXPECT_GT(picture.span("gouge").first, picture.span("path").second) << "the gouge is drawn above the paths";
  // The titles stand inside the legend groups, so the query needs the legend flag; the default
  // would find none and the loop would check nothing.
  for (const Drawn& d : picture.of_class("legend-title", true)) EXPECT_EQ(d.attr("fill"), "#202020");
}

// The highlighted geometry is drawn (a face by its outline) with its name
// above; names the system gave itself are not shown, unnamed objects of a
// kind are counted.
TEST_F(DisplayPictureTest, HighlightedGeometryIsDrawnUnderTheUsersNames) {
  host::geom::Frame flat;
  // The plane spans 0 to 40 by 0 to 30 at height 5; from above its far corner is therefore "40,-30
  // ".
  const tag_t face = host::geom::create_face(host::geom::Surface::plane({0, 0, 5}, flat, 0, 40, 0, 30), "FLOOR");
  DISP_highlight(face);
  // The edges have lengths 10, 11 and 12 but no names, so they are drawn one by one while sharing
  // a single label with the count 3.
  for (int i = 0; i < 3; ++i)
    DISP_highlight(host::geom::create_edge(host::geom::Curve::line({0, 0, 0}, {10.0 + i, 0, 0}), PX_CURVE_LINE));
  // A name of the system's own making, which the picture replaces by "In-Process Workpiece"
  // instead of showing it.
  const tag_t facets = FACET_create_model(PART_ask_work_part(), "_IPW-7");
  DISP_highlight(facets);
  const PictureRead picture(write("highlight.svg"));
  const std::vector<std::string> names = picture.texts("highlight-name");
  EXPECT_EQ(names, (std::vector<std::string>{"highlighted: FLOOR", "highlighted: unnamed edge (3)",
                                             "highlighted: In-Process Workpiece"}));
  const std::vector<Drawn> drawn = picture.of_class("highlight");
  ASSERT_GE(drawn.size(), 4u) << "the face and the three edges";
  // The face was highlighted first, so it is the first highlight in document order.
  EXPECT_NE(drawn[0].attr("points").find("0,-0 "), std::string::npos) << drawn[0].attr("points");
  EXPECT_NE(drawn[0].attr("points").find("40,-30 "), std::string::npos) << "the face's far corner";
  EXPECT_EQ(picture.of_class("halo").size(), drawn.size()) << "each over the display's attention colour";
}

// The fringe plot's legend names the quantity in the part's unit, shows
// each band's colour and the legend's boundaries; the cells take the bands'
// colours and a tool over them does not.
TEST_F(DisplayPictureTest, TheFringeLegendNamesThicknessInThePartsUnit) {
  host::testing::SampleSession sample;
  // The facet model, the units and the colour bands all refer to the work part, so one is set if
  // the session has none.
  if (PART_ask_work_part() == NULL_TAG) host::geom::set_work_part("sample_block.prt");
  host::set_part_units(PART_UNITS_INCH);
  const tag_t model = FACET_create_model(PART_ask_work_part(), "FRINGE");
  // A square of side 10, cut along the diagonal from vertex 0 to vertex 2 into two triangles. The
  // arrays are static so that the callbacks can reach them without a capture; a lambda with a
  // capture would not convert to a plain function pointer.
  static const double kVertices[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  static const int kFacets[2][3] = {{0, 1, 2}, {0, 2, 3}};
  // The counts 2, 4 and 1 are facets, vertices and normals. Each callback fills in item i and
  // returns 0, or returns 1 once i is past its end. All corners use normal 0, which points up.
  ASSERT_EQ(FACET_topol_add_facets_from_mesh_def(
                model, 2, 4, 1,
                [](int i, double p[3], void*) {
                  if (i >= 4) return 1;
                  std::copy(kVertices[i], kVertices[i] + 3, p);
                  return 0;
                },
                [](int i, double n[3], void*) {
                  if (i >= 1) return 1;
                  n[0] = n[1] = 0, n[2] = 1;
                  return 0;
                },
                [](int i, int v[3], int n[3], void*) {
                  if (i >= 2) return 1;
                  std::copy(kFacets[i], kFacets[i] + 3, v);
                  n[0] = n[1] = n[2] = 0;
                  return 0;
                },
                nullptr),
            0);
  int map = 0;
  ASSERT_EQ(FACET_create_color_map(model, &map), 0);
  // One value for each vertex, in vertex order. Against the boundaries below, -1 lies in the first
  // band, 0 in the second, and 2 and 3 in the third.
  const double scalars[4] = {-1, 0, 2, 3};
  ASSERT_EQ(FACET_set_color_map_scalars(model, 4, scalars), 0);
  CGP_scalar_color_attr_s bands;
  bands.ranges = {-1, -0.01, 0.01};
  bands.colours = {{1, 0, 0}, {0, 1, 0}, {1, 0, 1}};
  CGP_part_attr_s attributes;
  // This call and the legend's report success by a positive number, whereas the facet calls above
  // return 0.
  ASSERT_GT(DSS_PART_change_part_attr(PART_ask_work_part(), &attributes, 192, &bands), 0);
  WJ_SF_LEGEND_attr_s legend;
  // Three bands need four boundaries: the starts of the bands and the upper end of the last one.
  legend.boundaries = {-1, -0.01, 0.01, 3};
  ASSERT_GT(LEGEND_create_legend(&legend), 0);
  // A tool in the colour of the stock band (magenta) over the plot.
  host::PoolGuard pool("tool outline");
  TLDSP_s* display = TLDSP_create(sample.objects().mill_d12);
  display->data.outline = CUTTER_create_mill_tool_shape(sample.objects().mill_d12, pool.get());
  display->color = 186;
  TLDSP_display(display);
  TLDSP_delete(display);

  const PictureRead picture(write("fringe.svg"));
  // Searched rather than compared whole, because the tool over the plot can bring a legend of its
  // own.
  const std::vector<std::string> titles = picture.legend_titles();
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Thickness (in)"), titles.end());
  // Gathered by hand because the bands share the meaning "thickness", of which legend_colours
  // would keep only the last.
  std::set<std::string> band_fills;
  for (const Drawn& d : picture.of_class("legend-swatch", true))
    if (d.attr("data-meaning") == "thickness") band_fills.insert(d.attr("fill"));
  EXPECT_EQ(band_fills, (std::set<std::string>{"#ff0000", "#00ff00", "#ff00ff"}));
  for (const char* boundary : {"-1", "-0.01", "0.01", "3"}) {
    const std::vector<std::string> labels = picture.texts("legend-label");
    EXPECT_NE(std::find(labels.begin(), labels.end(), boundary), labels.end()) << boundary;
  }
  const std::vector<Drawn> cells = picture.of_class("fringe");
  ASSERT_FALSE(cells.empty());
  // A cell takes a band's colour exactly; a blend of two bands would match no entry of the set.
  for (const Drawn& cell : cells) EXPECT_EQ(band_fills.count(cell.attr("fill")), 1u);
  const std::vector<Drawn> tools = picture.of_class("tool");
  ASSERT_EQ(tools.size(), 1u);
  // The tool was given the magenta band's colour, so the picture has to choose another stroke for
  // it, or it would read as part of the plot.
  EXPECT_EQ(band_fills.count(tools[0].attr("stroke")), 0u) << "the tool is not drawn in a band's colour";
}

}  // namespace
}  // namespace display_picture_test
