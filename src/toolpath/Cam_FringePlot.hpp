// The thickness fringe plot: the in-process workpiece of a material-removal
// simulation faceted, every vertex given its signed distance to the part,
// and the facets coloured in seven bands (gouge, on size, five steps of
// stock) with a legend. Made only through FringePlot_Factory::Create and
// deleted through the interface's virtual destructor.
#pragma once

#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "host/cam/facet_tree.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/geom/part.hpp"
#include "host/om/object_model.hpp"

namespace ZQS::Cam {

// What a plot is made from, in this order.
struct ANALYZE_IPW_input_data_s {
  MKTK_model_s* simulation = nullptr;  // holds the workpiece (and possibly the part)
  std::uint32_t facet_model = 0;       // a facet model to colour; 0: the plot makes it
  int part_facet_body_count = 0;
  tag_t* part_facet_bodies = nullptr;  // read only when the count is not 0; handed over
  int part_body_count = 0;
  tag_t* part_bodies = nullptr;  // read only when the count is not 0
  int distance_mode = 0;         // 0 the simulation's part, 1 part facets, 2 the kernel's range
  double first_tolerance = 0.0;  // below zero, still on size
  double second_tolerance = 0.0;  // above zero, still on size
  const char* name = nullptr;     // null or empty: "Test Feature"
  int part_solid_handling = 0;    // 1: facet the part bodies and add them to the simulation
};

class IFringePlot {
 public:
  // Builds the coloured facet model (transform: 16 values, row-major, or
  // null); whether a facet model exists afterwards.
  virtual bool Compute(ZQS::PARAM* operation, const double* transform) = 0;
  // Shows the facet model with its colour bands.
  virtual void Display() = 0;
  // Runs the IPW analysis dialog on the plot.
  virtual void EditOptions() = 0;
  // Sets the legend control (1: smooth bands) and shows the bands again.
  virtual void SetLegendControl(int control) = 0;
  virtual int GetLegendControl() = 0;
  // The signed distance to the part at a point of a facet; 1e30 when none.
  virtual double GetThicknessAtPoint(int facet, double x, double y, double z) = 0;
  virtual tag_t GetFacetModel() = 0;
  virtual double GetMinimum() = 0;
  virtual double GetMaximum() = 0;
  virtual const char* GetName() = 0;
  virtual double GetContourTolerance() = 0;
  virtual int GetReservedInteger() = 0;
  virtual double GetReservedReal() = 0;
  virtual const double* GetTransform() = 0;  // 16 values
  virtual bool HasTransform() = 0;
  virtual ~IFringePlot() = default;
};

namespace FringePlot_Factory {
// A new plot made from the input; null for a null input. The part facet
// bodies the input gives are handed over: they are deleted with the plot.
IFringePlot* Create(const ANALYZE_IPW_input_data_s* input);
}  // namespace FringePlot_Factory

// The IPW analysis dialog's data object: the plot it drives and the work part.
class FringePlotOptionsData final : public ZQS::OM::Object {
 public:
  FringePlotOptionsData(IFringePlot* plot, tag_t part) : plot_(plot), part_(part) {}
  IFringePlot* plot() const { return plot_; }
  tag_t part() const { return part_; }

 private:
  IFringePlot* plot_;
  tag_t part_;
};

inline constexpr int FringePlot_kColours = 7;
inline constexpr int FringePlot_kSubSteps = 10;
inline constexpr double FringePlot_kNoThickness = 1e30;
inline constexpr const char* FringePlot_kDefaultName = "Test Feature";
inline constexpr const char* FringePlot_kAnalysisDialog = "ZQS::CamUI::IpwAnalysis";

// Colour bands: boundaries (one more than the bands) and one RGB (0 to 1)
// per band.
struct FringePlot_scale_s {
  std::vector<double> boundaries;
  std::vector<std::array<double, 3>> colours;
};
// The boundaries of `colours` bands between minimum and maximum with the
// two tolerances: the gouge band (from the minimum, or from -maximum when
// the minimum is not below -first), the on-size band, then equal steps of
// stock up to the maximum (no step with fewer than 4 colours).
std::vector<double> FringePlot_boundaries(double minimum, double maximum, double first_tolerance,
                                          double second_tolerance, int colours);
// Each band cut into `sub_steps` sub-bands; the colours: half a band of the
// first colour, blends from each colour to the next, half a band of the last.
FringePlot_scale_s FringePlot_smooth(const FringePlot_scale_s& bands, int sub_steps);
// The scalar at P inside the facet K, L, M with vertex scalars k, l, m,
// carried from K through P to the opposite edge; false when that cannot be
// had (the ray parallel to the edge or missing it, an edge shorter than
// 1e-10).
bool FringePlot_interpolate(const double K[3], const double L[3], const double M[3], double k, double l, double m,
                            const double P[3], double* value);
// The sign of the thickness at P in the facet: +1 when all three scalars
// are non-negative, -1 when all are negative, else the sign of the
// interpolated scalar (+1 when there is none).
int FringePlot_facet_sign(const double K[3], const double L[3], const double M[3], double k, double l, double m,
                          const double P[3]);

// The plot itself.
class FringePlot final : public IFringePlot {
 public:
  explicit FringePlot(const ANALYZE_IPW_input_data_s& input);
  ~FringePlot() override;
  FringePlot(const FringePlot&) = delete;
  FringePlot& operator=(const FringePlot&) = delete;

  bool Compute(ZQS::PARAM* operation, const double* transform) override;
  void Display() override;
  void EditOptions() override;
  void SetLegendControl(int control) override;
  int GetLegendControl() override { return m_legendControl; }
  double GetThicknessAtPoint(int facet, double x, double y, double z) override;
  tag_t GetFacetModel() override { return m_facetModel; }
  double GetMinimum() override { return m_minimum; }
  double GetMaximum() override { return m_maximum; }
  const char* GetName() override { return m_name.c_str(); }
  double GetContourTolerance() override;
  int GetReservedInteger() override { return m_reservedInteger; }
  double GetReservedReal() override { return m_reservedReal; }
  const double* GetTransform() override { return m_transform.data(); }
  bool HasTransform() override { return m_hasTransform; }

  // The bands shown last (empty before Display), the palette colours of the
  // seven bands, and what the plot owns.
  const FringePlot_scale_s& shown_scale() const { return m_legendData; }
  const std::vector<int>& colours() const { return m_colours; }
  bool made_facet_model() const { return m_madeFacetModel; }
  bool made_part_facet_bodies() const { return m_madePartFacetBodies; }
  const MKTK_ZQFacetsWithScalar_t& mesh() const { return m_mesh; }
  int legend() const { return m_legend; }
  int colour_mapping() const { return m_colourMapping; }
  int progress_step() const { return m_progress; }
  const std::vector<tag_t>& part_facet_bodies() const { return m_partFacetBodies; }
  std::size_t tree_count() const { return m_trees.size(); }

 private:
  void build_facet_model();
  void build_scale();
  void write_colour_map();
  void free_scale();
  void make_part_facet_bodies();
  void facet_simulation_part();
  void build_trees();
  // The simulation's part for distance mode 0, when it has none: the
  // operation's part, the faceted solids, or the part facet bodies.
  void add_part_for_own_distances(ZQS::PARAM* operation, tag_t geometry);
  // One new component of the part facet bodies (or of the operation's part
  // geometry) as the simulation's part; false when it got no facets.
  bool add_part_facet_bodies(tag_t geometry);
  // The part bodies faceted by the simulation kernel as its part.
  bool add_faceted_solids();

  int m_legendControl = 0;
  MKTK_model_s* m_simulation = nullptr;
  tag_t m_facetModel = NULL_TAG;
  std::vector<tag_t> m_partFacetBodies;
  std::vector<tag_t> m_partBodies;
  int m_distanceMode = 0;
  MKTK_MeshingParams_t m_meshingParams;
  MKTK_ZQFacetsWithScalar_t m_mesh;
  std::vector<int> m_colours;
  FringePlot_scale_s m_legendData;
  WJ_SF_LEGEND_attr_s m_legendAttributes;
  int m_savedDisplayMode = 0;
  int m_savedRenderingStyle = 0;
  tag_t m_rootPart = NULL_TAG;
  int m_legend = 0;  // the legend shown; 0 when none is the plot's
  int m_colourMapping = 0;
  // The root part's scale factors: kernel units to part units and back.
  double m_kernelToPart = 1.0;
  double m_partToKernel = 1.0;
  int m_progress = 0;  // the progress step of Compute while it runs
  // Closest-point trees over the part facet bodies (distance mode 1), one
  // per body in creation order.
  std::vector<std::unique_ptr<ZQS::ModlFacet::ObbtBuilder>> m_trees;
  double m_firstTolerance = 0.0;
  double m_secondTolerance = 0.0;
  double m_minimum = 1e19;
  double m_maximum = -1e19;
  std::string m_name;
  int m_reservedInteger = 0;
  double m_reservedReal = 0.0;
  std::array<double, 16> m_transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  bool m_hasTransform = false;
  int m_geometryType = 4;
  int m_partSolidHandling = 0;
  // What this plot made, so that its destruction deletes its own objects
  // only (each plot keeps its own: several may be alive at once).
  bool m_madeFacetModel = false;
  bool m_madePartFacetBodies = false;
};

}  // namespace ZQS::Cam
