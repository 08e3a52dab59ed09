// The thickness fringe plot as the demo host's IPW analysis dialog shows it:
// "Show Thickness by Color" (on the 3D Dynamic, 2D Dynamic or Static page,
// or the IPW display item's command) computes the plot and opens the dialog
// ("ZQS::CamUI::IpwAnalysis"). The dialog prints the band boundaries, the
// legend and the workpiece seen from above with one character per band,
// then takes `thickness X Y` (the signed thickness on the workpiece's top
// at X, Y), `picture FILE.svg` (the fringe colours and the legend), `ok` or
// `cancel` (the legend stays).
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/facets.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/display_picture.hpp"
#include "host/strings.hpp"
#include "host/toolkit/console_driver.hpp"
#include "host/toolkit/script.hpp"
#include "host/uifw.hpp"
#include "toolpath/Cam_FringePlot.hpp"

namespace demo {
namespace {

constexpr int kFringeCells = 16;
// One character per band: gouge, on size, five steps of stock.
constexpr char kFringeBandChars[] = "G=12345";

// The band of a value among the legend's boundaries (0 below the second).
int fringe_band(const std::vector<double>& boundaries, double value) {
  int band = 0;
  while (band + 2 < int(boundaries.size()) && value >= boundaries[std::size_t(band + 1)]) ++band;
  return band;
}

// The facet of the model on top at (x, y): the highest hit of the vertical
// line there; -1 when the line misses the model.
int fringe_top_facet(tag_t model, double x, double y, double* z) {
  const double origin[3] = {x, y, 0}, down[3] = {0, 0, -1};
  std::vector<FACET_ray_hit_s> hits;
  FACET_intersect_with_ray(model, origin, down, true, &hits);
  int best = -1;
  for (const FACET_ray_hit_s& hit : hits)
    if (best < 0 || hit.point[2] > *z) best = hit.facet, *z = hit.point[2];
  return best;
}

// The band boundaries, the legend and the fringe picture.
void fringe_print(std::ostream& out, ZQS::Cam::IFringePlot* plot) {
  const std::vector<int> legends = host::cam::shown_legends();
  const WJ_SF_LEGEND_attr_s* legend = legends.empty() ? nullptr : host::cam::legend_attributes(legends.back());
  char text[160];
  std::snprintf(text, sizeof text, "thickness of %s: minimum %.4f, maximum %.4f\n", plot->GetName(),
                plot->GetMinimum(), plot->GetMaximum());
  out << text;
  if (!legend) {
    out << "no legend shown\n";
    return;
  }
  out << "bands:";
  for (const double b : legend->boundaries) {
    std::snprintf(text, sizeof text, " %.4f", b);
    out << text;
  }
  out << "\nlegend: " << legend->boundaries.size() - 1 << " bands (G gouge, = on size, 1-5 stock), "
      << (legend->smooth ? "smooth" : "banded") << "\n";
  const tag_t model = plot->GetFacetModel();
  const std::vector<double>* vertices = host::cam::facet_model_vertices(model);
  const std::vector<double>* scalars = host::cam::facet_color_map_scalars(model);
  const std::vector<int>* facets = host::cam::facet_model_facets(model);
  if (!vertices || vertices->empty() || !scalars || !facets) return;
  double lower[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  double upper[2] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
  for (std::size_t v = 0; v + 2 < vertices->size(); v += 3)
    for (int c = 0; c < 2; ++c) {
      lower[c] = std::min(lower[c], (*vertices)[v + std::size_t(c)]);
      upper[c] = std::max(upper[c], (*vertices)[v + std::size_t(c)]);
    }
  out << "fringe: " << kFringeCells << " x " << kFringeCells << " cells seen from above (the back row first)\n";
  for (int row = kFringeCells - 1; row >= 0; --row) {
    std::string line;
    for (int column = 0; column < kFringeCells; ++column) {
      const double x = lower[0] + (column + 0.5) * (upper[0] - lower[0]) / kFringeCells;
      const double y = lower[1] + (row + 0.5) * (upper[1] - lower[1]) / kFringeCells;
      double z = 0;
      const int facet = fringe_top_facet(model, x, y, &z);
      if (facet < 0 || std::size_t(3 * facet + 2) >= facets->size()) {
        line += ' ';
        continue;
      }
      double mean = 0;
      for (int c = 0; c < 3; ++c) mean += (*scalars)[std::size_t((*facets)[std::size_t(3 * facet + c)])] / 3;
      line += kFringeBandChars[fringe_band(legend->boundaries, mean)];
    }
    out << "  |" << line << "|\n";
  }
}

// The dialog's own steps until the user answers it.
int fringe_analysis_dialog(ZQS::OM::Object* data) {
  auto* options = dynamic_cast<ZQS::Cam::FringePlotOptionsData*>(data);
  auto* driver = dynamic_cast<host::ConsoleDriver*>(&host::context().driver());
  if (!options || !options->plot() || !driver) return 0;
  ZQS::Cam::IFringePlot* plot = options->plot();
  std::ostream& out = std::cout;
  out << "=== IPW analysis: " << plot->GetName() << " ===  (thickness X Y | picture FILE.svg | ok | cancel)\n";
  fringe_print(out, plot);
  std::string line;
  while (true) {
    if (!driver->readLine(line)) {
      out << "(end of input: the IPW analysis is cancelled)\n";
      return UIFW_ANSWER_CANCEL;
    }
    std::vector<std::string> words;
    std::string error;
    if (!host::split_words(line, words, &error) || words.empty()) {
      out << "!! " << (error.empty() ? "answer the IPW analysis" : error) << "\n";
      continue;
    }
    if (words[0] == "ok" && words.size() == 1) return UIFW_ANSWER_OK;
    if (words[0] == "cancel" && words.size() == 1) return UIFW_ANSWER_CANCEL;
    if (words[0] == "picture" && words.size() == 2) {
      if (!host::geom::write_display_picture(words[1], &error))
        out << "!! the picture was not written: " << error << "\n";
      else
        out << "picture: " << words[1] << " written\n";
      continue;
    }
    double x = 0, y = 0;
    if (words[0] == "thickness" && words.size() == 3 && TEXT_atof(words[1], &x) &&
        TEXT_atof(words[2], &y) && std::isfinite(x) && std::isfinite(y)) {
      double z = 0;
      const int facet = fringe_top_facet(plot->GetFacetModel(), x, y, &z);
      const double value = facet < 0 ? ZQS::Cam::FringePlot_kNoThickness : plot->GetThicknessAtPoint(facet, x, y, z);
      char text[128];
      if (value >= ZQS::Cam::FringePlot_kNoThickness)
        std::snprintf(text, sizeof text, "thickness at %.4f, %.4f: none (off the workpiece or the part)\n", x, y);
      else
        std::snprintf(text, sizeof text, "thickness at %.4f, %.4f (z %.4f): %.4f\n", x, y, z, value);
      out << text;
      continue;
    }
    out << "!! answer the IPW analysis with thickness X Y | picture FILE.svg | ok | cancel\n";
  }
}

void fringe_watch(Console&, bool start) {
  if (start) host::set_builder_dialog_work(ZQS::Cam::FringePlot_kAnalysisDialog, fringe_analysis_dialog);
}

const VerbArea kFringe("Thickness fringe plot", {},
                       "  \"Show Thickness by Color\" (3D Dynamic, 2D Dynamic, Static page) opens the IPW analysis:\n"
                       "  it prints the band boundaries, the legend and the workpiece one character per band\n"
                       "  (G gouge, = on size, 1-5 stock), then takes thickness X Y (the signed thickness on the\n"
                       "  workpiece's top at X, Y), picture FILE.svg (the fringe cells and the legend), ok, cancel\n",
                       fringe_watch);

}  // namespace
}  // namespace demo
