// The thickness fringe plot: its colour bands, the scalar carried across a
// facet and the sign rule, the plot's life (defaults, what it deletes, two
// plots at once) and its computation over a removal model with a part.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "host/cam/face_boundary.hpp"
#include "host/cam/facet_tree.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/mf_debug_core.hpp"
#include "host/cam/sim_part.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/occurrence.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/abort.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "navigator/navigator_fixture.hpp"
#include "platform/guards.hpp"
#include "sample_topology.hpp"
#include "toolpath/Cam_FringePlot.hpp"

namespace {

using ZQS::Cam::ANALYZE_IPW_input_data_s;
using ZQS::Cam::FringePlot;
using ZQS::Cam::IFringePlot;
namespace Factory = ZQS::Cam::FringePlot_Factory;

TEST(FringePlotBands, BoundariesOfTheSevenBands) {
  struct Case {
    double minimum, maximum, first, second;
    std::vector<double> expected;
  } cases[] = {
      {-0.2, 1.0, 0.01, 0.01, {-0.2, -0.01, 0.01, 0.208, 0.406, 0.604, 0.802, 1.0}},
      // No gouge below the tolerance: the lowest boundary mirrors the maximum.
      {0.5, 1.0, 0.01, 0.01, {-1.0, -0.01, 0.01, 0.208, 0.406, 0.604, 0.802, 1.0}},
      {-0.01, 1.0, 0.01, 0.01, {-1.0, -0.01, 0.01, 0.208, 0.406, 0.604, 0.802, 1.0}},
      {-3.0, 2.0, 0.5, 0.25, {-3.0, -0.5, 0.25, 0.6, 0.95, 1.3, 1.65, 2.0}},
  };
  for (const Case& c : cases) {
    const std::vector<double> b = ZQS::Cam::FringePlot_boundaries(c.minimum, c.maximum, c.first, c.second, 7);
    ASSERT_EQ(b.size(), c.expected.size());
    for (std::size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(b[i], c.expected[i], 1e-12) << c.minimum << " " << i;
  }
  // Fewer than 4 colours: the stock bands take no step.
  EXPECT_EQ(ZQS::Cam::FringePlot_boundaries(-0.2, 1.0, 0.01, 0.01, 3), (std::vector<double>{-0.2, -0.01, 0.01, 0.01}));
}

TEST(FringePlotBands, SmoothBandsCutEachBandInTenAndBlendTheColours) {
  ZQS::Cam::FringePlot_scale_s bands;
  bands.boundaries = ZQS::Cam::FringePlot_boundaries(-0.2, 1.0, 0.01, 0.01, 7);
  for (int j = 0; j < 7; ++j) bands.colours.push_back({j / 10.0, 1.0 - j / 10.0, 0.5});
  const ZQS::Cam::FringePlot_scale_s smooth = ZQS::Cam::FringePlot_smooth(bands, 10);
  ASSERT_EQ(smooth.boundaries.size(), 71u);
  ASSERT_EQ(smooth.colours.size(), 70u);
  for (std::size_t j = 0; j < 7; ++j)
    for (std::size_t k = 0; k < 10; ++k)
      EXPECT_NEAR(smooth.boundaries[10 * j + k],
                  bands.boundaries[j] + double(k) * (bands.boundaries[j + 1] - bands.boundaries[j]) / 10, 1e-12);
  EXPECT_DOUBLE_EQ(smooth.boundaries[70], 1.0);
  // 5 of the first colour, 60 blended (10 per pair of neighbours), 5 of the last.
  for (std::size_t s = 0; s < 5; ++s) EXPECT_EQ(smooth.colours[s], bands.colours[0]);
  for (std::size_t j = 0; j < 6; ++j)
    for (std::size_t s = 0; s < 10; ++s)
      for (std::size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(smooth.colours[5 + 10 * j + s][c],
                    bands.colours[j][c] + double(s) * (bands.colours[j + 1][c] - bands.colours[j][c]) / 10, 1e-12);
  for (std::size_t s = 65; s < 70; ++s) EXPECT_EQ(smooth.colours[s], bands.colours[6]);
}

TEST(FringePlotFacet, ScalarCarriedFromAVertexThroughThePointToTheOppositeEdge) {
  const double K[3] = {0, 0, 0}, L[3] = {2, 0, 0}, M[3] = {0, 2, 0};
  struct Case {
    const char* what;
    double l, m;
    std::array<double, 3> point;
    bool found;
    double value;
  } cases[] = {
      {"the field x + y", 2, 2, {0.5, 0.5, 0}, true, 1.0},
      {"the field x + 2y", 2, 4, {0.5, 0.5, 0}, true, 1.5},
      {"a point on K takes k", 2, 4, {0, 0, 0}, true, 0.0},
      {"the ray parallel to the edge", 2, 4, {-0.5, 0.5, 0}, false, 0},
      {"the ray leaving the edge behind", 2, 4, {-1, -1, 0}, false, 0},
  };
  for (const Case& c : cases) {
    double value = -99;
    EXPECT_EQ(ZQS::Cam::FringePlot_interpolate(K, L, M, 0, c.l, c.m, c.point.data(), &value), c.found) << c.what;
    if (c.found) { EXPECT_NEAR(value, c.value, 1e-12) << c.what; }
  }
  // The ray meets the edge at L itself (no way along it): K's scalar.
  double at_l = -99;
  const double toward_l[3] = {1, 0, 0};
  EXPECT_TRUE(ZQS::Cam::FringePlot_interpolate(K, L, M, 0.25, 2, 4, toward_l, &at_l));
  EXPECT_DOUBLE_EQ(at_l, 0.25);
  // An edge shorter than 1e-10 gives no value.
  const double inside[3] = {0.5, 0.5, 0};
  EXPECT_FALSE(ZQS::Cam::FringePlot_interpolate(K, L, L, 0, 2, 4, inside, nullptr));
}

TEST(FringePlotFacet, SignOfTheThicknessFromTheFacetsScalars) {
  const double K[3] = {0, 0, 0}, L[3] = {2, 0, 0}, M[3] = {0, 2, 0};
  const double near_k[3] = {0.2, 0.2, 0}, near_edge[3] = {0.9, 0.9, 0}, parallel[3] = {-0.5, 0.5, 0};
  struct Case {
    const char* what;
    double k, l, m;
    const double* point;
    int sign;
  } cases[] = {
      {"all zero", 0, 0, 0, near_k, 1},
      {"all non-negative", 0, 1, 2, near_k, 1},
      {"all negative", -1, -0.5, -2, near_k, -1},
      {"mixed, negative at the point", -1, 1, 1, near_k, -1},
      {"mixed, positive at the point", -1, 1, 1, near_edge, 1},
      {"mixed without a value", -1, 1, 1, parallel, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ZQS::Cam::FringePlot_facet_sign(K, L, M, c.k, c.l, c.m, c.point), c.sign) << c.what;
}

// The slot of a virtual operation as the Itanium ABI encodes a pointer to
// it: 1 + the byte offset of its entry in the table.
template <class F>
std::uintptr_t fringe_slot(F pointer) {
  std::uintptr_t raw = 0;
  std::memcpy(&raw, &pointer, sizeof raw);
  return (raw - 1) / sizeof(void*);
}

TEST(FringePlotInterface, SixteenSlotsInOrder) {
  const std::uintptr_t slots[] = {
      fringe_slot(&IFringePlot::Compute),          fringe_slot(&IFringePlot::Display),
      fringe_slot(&IFringePlot::EditOptions),      fringe_slot(&IFringePlot::SetLegendControl),
      fringe_slot(&IFringePlot::GetLegendControl), fringe_slot(&IFringePlot::GetThicknessAtPoint),
      fringe_slot(&IFringePlot::GetFacetModel),    fringe_slot(&IFringePlot::GetMinimum),
      fringe_slot(&IFringePlot::GetMaximum),       fringe_slot(&IFringePlot::GetName),
      fringe_slot(&IFringePlot::GetContourTolerance), fringe_slot(&IFringePlot::GetReservedInteger),
      fringe_slot(&IFringePlot::GetReservedReal),  fringe_slot(&IFringePlot::GetTransform),
      fringe_slot(&IFringePlot::HasTransform),
  };
  for (std::size_t i = 0; i < std::size(slots); ++i) EXPECT_EQ(slots[i], i) << i;
  EXPECT_TRUE(std::has_virtual_destructor_v<IFringePlot>);
}

// A removal model over the box 0..10 x 0..10 x 0..5 (1 mm columns) with a
// part whose top is flat at z 3; a groove cut 0.5 into the part along y 5.
class FringePlotTest : public host::testing::HostTest {
 protected:
  FringePlotTest() {
    const double lower[3] = {0, 0, 0}, upper[3] = {10, 10, 5};
    simulation = MKTK_CreateModel(nullptr, lower, upper, 10, 1.0);
    const std::vector<float> top = {0, 0, 3, 10, 0, 3, 10, 10, 3, 0, 0, 3, 10, 10, 3, 0, 10, 3};
    MKTK_AddPart(simulation, top);
    MKTK_tool_s tool;
    tool.radius = 0.5;
    MKTK_SetTool(simulation, &tool);
    const double from[3] = {2, 5, 2.5}, to[3] = {8, 5, 2.5};
    MKTK_MoveLine(simulation, from, to);
    part_body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "PART");
    input.simulation = simulation;
    input.part_body_count = 1;
    input.part_bodies = &part_body;
    input.first_tolerance = 0.01;
    input.second_tolerance = 0.01;
    input.name = "CAVITY_MILL";
  }
  ~FringePlotTest() override { MKTK_DeleteModel(simulation); }

  std::unique_ptr<IFringePlot> Make() { return std::unique_ptr<IFringePlot>(Factory::Create(&input)); }

  MKTK_model_s* simulation = nullptr;
  tag_t part_body = NULL_TAG;
  ANALYZE_IPW_input_data_s input;
};

TEST_F(FringePlotTest, ConstructionDefaults) {
  EXPECT_EQ(Factory::Create(nullptr), nullptr);
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    input.name = name;
    EXPECT_STREQ(Make()->GetName(), "Test Feature");
  }
  input.name = "CAVITY_MILL";
  std::unique_ptr<IFringePlot> plot = Make();
  EXPECT_STREQ(plot->GetName(), "CAVITY_MILL");
  EXPECT_EQ(plot->GetReservedInteger(), 0);
  EXPECT_EQ(plot->GetReservedReal(), 0.0);
  EXPECT_FALSE(plot->HasTransform());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(plot->GetTransform()[i], i % 5 == 0 ? 1.0 : 0.0) << i;
  EXPECT_EQ(plot->GetMinimum(), 1e19);
  EXPECT_EQ(plot->GetMaximum(), -1e19);
  EXPECT_EQ(plot->GetFacetModel(), NULL_TAG);
  EXPECT_EQ(plot->GetLegendControl(), 1);
  EXPECT_DOUBLE_EQ(plot->GetContourTolerance(), 0.01);
  // The seven band colours are the displayed part's closest to the named ones.
  const int named[7] = {223, 243, 233, 253, 218, 273, 263};
  auto* concrete = dynamic_cast<FringePlot*>(plot.get());
  ASSERT_NE(concrete, nullptr);
  ASSERT_EQ(concrete->colours().size(), 7u);
  for (std::size_t i = 0; i < 7; ++i)
    EXPECT_EQ(concrete->colours()[i], COLOR_ask_closest_color_in_displayed_part(named[i]));
  // Red, green, cyan, blue, magenta, yellow and orange of the palette: seven
  // different colours (none falls to the palette's end).
  EXPECT_EQ(concrete->colours(), (std::vector<int>{181, 31, 36, 6, 186, 211, 199}));
  // The customer defaults: any non-zero legend control is 1.
  host::set_customer_default("vis_color_legend_control", 5);
  host::set_customer_default_real("vis_cont_curve_tolerance", 0.25);
  EXPECT_EQ(Make()->GetLegendControl(), 1);
  EXPECT_DOUBLE_EQ(Make()->GetContourTolerance(), 0.25);
  host::set_customer_default("vis_color_legend_control", 0);
  EXPECT_EQ(Make()->GetLegendControl(), 0);
}

TEST_F(FringePlotTest, ComputeWithoutPartGeometryWarnsAndBuildsNothing) {
  input.part_body_count = 0;
  std::unique_ptr<IFringePlot> plot = Make();
  EXPECT_FALSE(plot->Compute(nullptr, nullptr));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Show Thickness");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"No part geometry has been specified.",
                                                                "At least a part geometry must be specified\nto show IPW thickness."}));
  EXPECT_EQ(plot->GetFacetModel(), NULL_TAG);
  EXPECT_EQ(host::cam::live_scalar_meshes(), 0);
}

TEST_F(FringePlotTest, ComputeColoursTheWorkpieceByItsDistanceToThePart) {
  const int models_before = int(host::cam::facet_models().size());
  ABORT_set_lock_level(3);
  std::unique_ptr<IFringePlot> plot = Make();
  const double shift[16] = {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ASSERT_TRUE(plot->Compute(nullptr, shift));
  EXPECT_EQ(ABORT_ask_lock_level(), 3);
  EXPECT_TRUE(plot->HasTransform());
  EXPECT_EQ(plot->GetTransform()[3], 5.0);
  const tag_t model = plot->GetFacetModel();
  ASSERT_NE(model, NULL_TAG);
  EXPECT_EQ(int(host::cam::facet_models().size()), models_before + 1);
  auto* concrete = dynamic_cast<FringePlot*>(plot.get());
  EXPECT_EQ(FACET_ask_facet_count(model), concrete->mesh().facet_count);
  EXPECT_EQ(host::cam::facet_model_smooth_edge_angle(model), 0.1);
  // Uncut top at 5 over the part's 3; the groove's floor 0.5 into it; the
  // blank's bottom on the end of the part's material (not a gouge).
  EXPECT_NEAR(plot->GetMaximum(), 2.0, 1e-6);
  EXPECT_NEAR(plot->GetMinimum(), -0.5, 1e-6);
  EXPECT_NEAR(plot->GetThicknessAtPoint(0, 1.5, 1.5, 0), 0.0, 1e-6);
  // Thickness at points: stock above the part, the groove's gouge, none
  // outside the simulation's reach.
  EXPECT_NEAR(plot->GetThicknessAtPoint(0, 1.5, 1.5, 5), 2.0, 1e-6);
  EXPECT_NEAR(plot->GetThicknessAtPoint(0, 5.5, 5.2, 2.5), -0.5, 1e-6);
  EXPECT_EQ(plot->GetThicknessAtPoint(0, 20, 20, 0), 1e30);
  // Display builds the bands over what was computed: smooth with legend
  // control 1, the seven bands with 0.
  plot->Display();
  EXPECT_EQ(concrete->shown_scale().boundaries.size(), 71u);
  EXPECT_EQ(concrete->shown_scale().colours.size(), 70u);
  plot->SetLegendControl(0);
  EXPECT_EQ(plot->GetLegendControl(), 0);
  EXPECT_EQ(concrete->shown_scale().boundaries,
            ZQS::Cam::FringePlot_boundaries(plot->GetMinimum(), plot->GetMaximum(), 0.01, 0.01, 7));
  EXPECT_EQ(concrete->shown_scale().colours.size(), 7u);
  plot.reset();
  EXPECT_FALSE(host::geom::exists(model));
  EXPECT_EQ(host::cam::live_scalar_meshes(), 0);
}

TEST_F(FringePlotTest, ColourMapScalarsInKernelUnitsAndTheViewRestored) {
  // Kernel units are ten part units here: the colour map holds each
  // vertex's distance times 10.
  host::cam::set_part_kernel_scale(10.0);
  if (PART_ask_work_part() == NULL_TAG) host::geom::set_work_part("sample_block.prt");
  VIEW_set_work_rendering_style(4);
  VIEW_set_work_display_mode(1);
  const std::size_t progress_before = host::cam::progress_log().size();
  std::unique_ptr<IFringePlot> plot = Make();
  auto* concrete = dynamic_cast<FringePlot*>(plot.get());
  ASSERT_TRUE(plot->Compute(nullptr, nullptr));
  // The progress step of 100 units, with the simulation's sub-step, is gone.
  const std::vector<std::string> progress(host::cam::progress_log().begin() + std::ptrdiff_t(progress_before),
                                          host::cam::progress_log().end());
  ASSERT_GE(progress.size(), 4u);
  EXPECT_EQ(progress.front(), "create Calculate thickness by color 100");
  EXPECT_EQ(progress[1], "create Calculate thickness by color 10");
  EXPECT_EQ(progress.back().rfind("delete ", 0), 0u);
  EXPECT_EQ(host::cam::live_progress_steps(), 0);
  EXPECT_EQ(concrete->progress_step(), 0);
  const tag_t model = plot->GetFacetModel();
  const std::vector<double>* scalars = host::cam::facet_color_map_scalars(model);
  ASSERT_NE(scalars, nullptr);
  const MKTK_ZQFacetsWithScalar_t& mesh = concrete->mesh();
  ASSERT_EQ(int(scalars->size()), mesh.vertex_count);
  for (int v = 0; v < mesh.vertex_count; ++v)
    EXPECT_NEAR((*scalars)[std::size_t(v)], 10.0 * mesh.scalars[mesh.scalar_index[v]], 1e-5) << v;
  // Display: rendering style 2, display mode 3, surface analysis on, the
  // part's scalar colouring (2, 28, mask 192) and one mapping with the lower
  // boundary of each band.
  plot->SetLegendControl(0);
  EXPECT_EQ(VIEW_ask_work_rendering_style(), 2);
  EXPECT_EQ(VIEW_ask_work_display_mode(), 3);
  bool analysis = false;
  EXPECT_EQ(ES_read_srfanl(model, &analysis), 0);
  EXPECT_TRUE(analysis);
  int what = 0;
  const CGP_part_attr_s* part = host::cam::last_part_attributes(&what);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(what, 192);
  EXPECT_EQ(part->scalar_values[0], 2);
  EXPECT_EQ(part->scalar_values[1], 28);
  EXPECT_EQ(part->bands, 7);
  EXPECT_EQ(part->boundaries, concrete->shown_scale().boundaries);
  ASSERT_EQ(host::cam::scalar_color_mappings().size(), 1u);
  const int mapping = concrete->colour_mapping();
  const CGP_scalar_color_attr_s* bands = host::cam::scalar_color_mapping(mapping);
  ASSERT_NE(bands, nullptr);
  EXPECT_EQ(bands->ranges, std::vector<double>(part->boundaries.begin(), part->boundaries.end() - 1));
  EXPECT_EQ(bands->colours, concrete->shown_scale().colours);
  // A rebuild replaces the mapping; deleting the plot deletes it and puts
  // the view back.
  plot->SetLegendControl(1);
  EXPECT_EQ(host::cam::scalar_color_mappings().size(), 1u);
  EXPECT_EQ(host::cam::scalar_color_mapping(mapping), nullptr);
  EXPECT_EQ(host::cam::scalar_color_mapping(concrete->colour_mapping())->ranges.size(), 70u);
  plot.reset();
  EXPECT_TRUE(host::cam::scalar_color_mappings().empty());
  EXPECT_EQ(VIEW_ask_work_rendering_style(), 4);
  EXPECT_EQ(VIEW_ask_work_display_mode(), 1);
}

// A facet body of the part's top (the square 0-10 at z 3), in kernel units.
tag_t fringe_test_top_body(double part_to_kernel) {
  struct Square {
    double scale;
  };
  static const double corners[4][3] = {{0, 0, 3}, {10, 0, 3}, {10, 10, 3}, {0, 10, 3}};
  const tag_t body = FACET_create_model(PART_ask_work_part(), "part_body");
  Square square{part_to_kernel};
  FACET_topol_add_facets_from_mesh_def(
      body, 2, 4, 1,
      [](int i, double p[3], void* c) {
        if (i < 0 || i > 3) return 1;
        for (int k = 0; k < 3; ++k) p[k] = corners[i][k] * static_cast<Square*>(c)->scale;
        return 0;
      },
      [](int i, double n[3], void*) {
        if (i != 0) return 1;
        n[0] = n[1] = 0, n[2] = 1;
        return 0;
      },
      [](int i, int v[3], int n[3], void*) {
        if (i < 0 || i > 1) return 1;
        const int f[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (int k = 0; k < 3; ++k) v[k] = f[i][k], n[k] = 0;
        return 0;
      },
      &square);
  return body;
}

TEST_F(FringePlotTest, TreeDistancesToThePartFacetsHaveNoSignInEitherUnits) {
  for (const double scale : {1.0, 10.0}) {
    SCOPED_TRACE(scale);
    host::cam::set_part_kernel_scale(scale);
    tag_t body = fringe_test_top_body(scale);
    input.distance_mode = 1;
    input.part_facet_body_count = 1;
    input.part_facet_bodies = &body;
    std::unique_ptr<IFringePlot> plot = Make();
    auto* concrete = dynamic_cast<FringePlot*>(plot.get());
    ASSERT_TRUE(plot->Compute(nullptr, nullptr));
    EXPECT_EQ(concrete->tree_count(), 1u);
    // Every vertex's scalar is its distance to the square, in part units,
    // never negative: the blank's bottom (z 0) lies 3 from it, the uncut
    // top 2, the groove's floor 0.5.
    const MKTK_ZQFacetsWithScalar_t& mesh = concrete->mesh();
    ASSERT_GT(mesh.vertex_count, 0);
    for (int v = 0; v < mesh.vertex_count; ++v) {
      const double x = mesh.vertices[3 * v], y = mesh.vertices[3 * v + 1], z = mesh.vertices[3 * v + 2];
      const double dx = std::max({0.0, -x, x - 10}), dy = std::max({0.0, -y, y - 10}), dz = z - 3;
      EXPECT_NEAR(mesh.scalars[mesh.scalar_index[v]], std::sqrt(dx * dx + dy * dy + dz * dz), 1e-4) << v;
    }
    EXPECT_NEAR(plot->GetMinimum(), 0.5, 1e-5);
    EXPECT_NEAR(plot->GetMaximum(), 3.0, 1e-5);
    // The colour map holds them in kernel units.
    const std::vector<double>* scalars = host::cam::facet_color_map_scalars(plot->GetFacetModel());
    ASSERT_NE(scalars, nullptr);
    EXPECT_NEAR(*std::max_element(scalars->begin(), scalars->end()), 3.0 * scale, 1e-4);
    plot.reset();
    EXPECT_FALSE(host::geom::exists(body)) << "the handed-over body is deleted with the plot";
  }
  host::cam::set_part_kernel_scale(1.0);
}

// The part bodies the plot facets itself are faceted at the CAM faceting
// tolerance of the part's units: 0.0381 in a metric part, 0.0015 in an inch part.
TEST_F(FringePlotTest, PartBodiesAreFacetedAtTheToleranceOfThePartsUnits) {
  input.distance_mode = 1;
  for (const auto& [units, tolerance] : {std::pair{PART_UNITS_MM, 0.0381}, std::pair{PART_UNITS_INCH, 0.0015}}) {
    SCOPED_TRACE(tolerance);
    host::set_part_units(units);
    const std::size_t before = host::cam::facet_preparation_tolerances().size();
    std::unique_ptr<IFringePlot> plot = Make();
    plot->Compute(nullptr, nullptr);
    ASSERT_EQ(host::cam::facet_preparation_tolerances().size(), before + 1) << "one preparation, of the one body";
    EXPECT_EQ(host::cam::facet_preparation_tolerances().back(), tolerance);
  }
  host::set_part_units(PART_UNITS_MM);
}

// A facet model of a grid of n x n cells (2 triangles each, wound to face
// up) over the vertices (i, j, height(i, j)) moved by `offset`; `grid`
// receives the vertices (3 doubles each, row by row).
template <class Height>
tag_t fringe_test_grid_model(int n, const std::array<double, 3>& offset, Height height, std::vector<double>& grid) {
  grid.clear();
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) grid.insert(grid.end(), {offset[0] + i, offset[1] + j, offset[2] + height(i, j)});
  const tag_t model = FACET_create_model(PART_ask_work_part(), "grid");
  struct Grid {
    const std::vector<double>* points;
    int n;
  } client{&grid, n};
  FACET_topol_add_facets_from_mesh_def(
      model, 2 * n * n, (n + 1) * (n + 1), 1,
      [](int i, double p[3], void* c) {
        const auto* g = static_cast<Grid*>(c);
        if (i < 0 || std::size_t(3 * i + 2) >= g->points->size()) return 1;
        for (int k = 0; k < 3; ++k) p[k] = (*g->points)[std::size_t(3 * i + k)];
        return 0;
      },
      [](int i, double nn[3], void*) {
        if (i != 0) return 1;
        nn[0] = nn[1] = 0, nn[2] = 1;
        return 0;
      },
      [](int f, int v[3], int nn[3], void* c) {
        const int m = static_cast<Grid*>(c)->n;
        if (f < 0 || f >= 2 * m * m) return 1;
        const int cell = f / 2, i = cell % m, j = cell / m, a = j * (m + 1) + i;
        const int tri[2][3] = {{a, a + 1, a + m + 2}, {a, a + m + 2, a + m + 1}};
        for (int k = 0; k < 3; ++k) v[k] = tri[f % 2][k], nn[k] = 0;
        return 0;
      },
      &client);
  return model;
}

TEST_F(FringePlotTest, TreeClosestPointsMatchAWalkOverEveryTriangle) {
  // A wavy surface of 2 x 40 x 40 triangles against a walk over all of them.
  const int n = 40;
  std::vector<double> grid;
  const tag_t model = fringe_test_grid_model(
      n, {0, 0, 0}, [](int i, int j) { return std::sin(i * 0.3) * std::cos(j * 0.2); }, grid);
  ZQS::ModlFacet::ObbtBuilder tree(model);
  double closest[3], direction[3];
  const double origin[3] = {0, 0, 0};
  EXPECT_EQ(tree.ClosestPoint(origin, closest, direction), -1.0) << "no answer before the tree is built";
  tree.BuildTree(13, 50);
  ASSERT_EQ(tree.triangle_count(), 2 * n * n);
  ZQS::ModlFacet::ObbtBuilder brute(model);
  brute.BuildTree(1, 1);  // one leaf: every triangle is tried
  ZQS::ModlFacet::ObbtBuilder small_leaves(model);
  small_leaves.BuildTree(13, 3);
  for (int q = 0; q < 200; ++q) {
    const double p[3] = {-5 + 50 * std::fmod(q * 0.618, 1.0), -5 + 50 * std::fmod(q * 0.414, 1.0),
                         -3 + 6 * std::fmod(q * 0.732, 1.0)};
    double a[3], b[3], da[3], db[3];
    const double fast = tree.ClosestPoint(p, a, da);
    const double slow = brute.ClosestPoint(p, b, db);
    ASSERT_GE(fast, 0);
    EXPECT_NEAR(fast, slow, 1e-9) << q;
    EXPECT_NEAR(small_leaves.ClosestPoint(p, b, db), slow, 1e-9) << q;
    EXPECT_NEAR(std::sqrt((a[0] - p[0]) * (a[0] - p[0]) + (a[1] - p[1]) * (a[1] - p[1]) + (a[2] - p[2]) * (a[2] - p[2])),
                std::sqrt(fast), 1e-9);
  }
  // A point on the surface is its own closest point; the direction is then
  // the unit normal of a triangle there (all wound to face up), near the
  // surface's own normal.
  for (const auto& [i, j] : {std::pair{0, 0}, std::pair{17, 23}, std::pair{n, n}, std::pair{n, 3}}) {
    const double* p = &grid[3 * std::size_t(j * (n + 1) + i)];
    double a[3], da[3];
    ASSERT_EQ(tree.ClosestPoint(p, a, da), 0.0) << i << ' ' << j;
    EXPECT_EQ(a[0], p[0]);
    EXPECT_EQ(a[1], p[1]);
    EXPECT_EQ(a[2], p[2]);
    EXPECT_NEAR(da[0] * da[0] + da[1] * da[1] + da[2] * da[2], 1.0, 1e-12);
    const double nx = -0.3 * std::cos(i * 0.3) * std::cos(j * 0.2), ny = 0.2 * std::sin(i * 0.3) * std::sin(j * 0.2);
    const double nl = std::sqrt(nx * nx + ny * ny + 1);
    EXPECT_NEAR(da[0], nx / nl, 0.12) << i << ' ' << j;
    EXPECT_NEAR(da[1], ny / nl, 0.12) << i << ' ' << j;
    EXPECT_NEAR(da[2], 1 / nl, 0.12) << i << ' ' << j;
  }
  ZQS::ModlFacet::ObbtBuilder none(NULL_TAG);
  none.BuildTree(13, 50);
  EXPECT_EQ(none.ClosestPoint(origin, closest, direction), -1.0);
}

TEST_F(FringePlotTest, TreeTriangleBoxesHoldTheirTrianglesFarFromTheOriginAndOnFlatModels) {
  // Models whose coordinates single precision rounds coarsely, or whose
  // leaves have no height: a triangle box that failed to hold its triangle
  // would pass over it, and a vertex or a point within a triangle would be
  // measured to a neighbour instead (a distance above 0).
  struct Case {
    const char* name;
    std::array<double, 3> offset;
    double (*height)(int, int);
  };
  const Case cases[] = {
      {"flat", {0, 0, 7.25}, [](int, int) { return 0.0; }},
      {"far wavy", {1e6 + 0.1, -3e6 + 0.3, 2e5 + 0.7},
       [](int i, int j) { return std::sin(i * 0.3) * std::cos(j * 0.2); }},
      {"far tilted", {-7e7 + 0.05, 5e6 + 0.45, 1e5 + 0.37}, [](int i, int j) { return 0.37 * i - 0.11 * j; }},
  };
  const int n = 24;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> grid;
    const tag_t model = fringe_test_grid_model(n, c.offset, c.height, grid);
    ZQS::ModlFacet::ObbtBuilder tree(model), small_leaves(model), one_leaf(model);
    tree.BuildTree(13, 50);
    small_leaves.BuildTree(13, 3);
    one_leaf.BuildTree(1, 1);
    for (const ZQS::ModlFacet::ObbtBuilder* t : {&tree, &small_leaves, &one_leaf}) {
      double a[3], da[3];
      for (std::size_t v = 0; v < grid.size(); v += 3) {
        ASSERT_EQ(t->ClosestPoint(&grid[v], a, da), 0.0) << "vertex " << v / 3;
        EXPECT_EQ(a[0], grid[v]);
        EXPECT_EQ(a[1], grid[v + 1]);
        EXPECT_EQ(a[2], grid[v + 2]);
      }
      // The centre of each cell's first triangle lies within that triangle alone.
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const std::size_t p0 = 3 * std::size_t(j * (n + 1) + i), p1 = p0 + 3, p2 = p0 + 3 * std::size_t(n + 2);
          const double centre[3] = {(grid[p0] + grid[p1] + grid[p2]) / 3, (grid[p0 + 1] + grid[p1 + 1] + grid[p2 + 1]) / 3,
                                    (grid[p0 + 2] + grid[p1 + 2] + grid[p2 + 2]) / 3};
          const double d2 = t->ClosestPoint(centre, a, da);
          ASSERT_GE(d2, 0.0);
          EXPECT_LT(std::sqrt(d2), 1e-6) << i << ' ' << j;
        }
    }
    // Points off the surface: the trees agree with one leaf of every triangle.
    for (int q = 0; q < 100; ++q) {
      const double p[3] = {c.offset[0] - 3 + (n + 6) * std::fmod(q * 0.618, 1.0),
                           c.offset[1] - 3 + (n + 6) * std::fmod(q * 0.414, 1.0),
                           c.offset[2] - 4 + 8 * std::fmod(q * 0.732, 1.0)};
      double a[3], da[3];
      const double slow = one_leaf.ClosestPoint(p, a, da);
      ASSERT_GT(slow, 0.0) << q;
      EXPECT_NEAR(tree.ClosestPoint(p, a, da), slow, 1e-9 * slow) << q;
      EXPECT_NEAR(small_leaves.ClosestPoint(p, a, da), slow, 1e-9 * slow) << q;
    }
  }
}

TEST_F(FringePlotTest, TheSimulationsHooksStepTheProgressAndAnAbortFreesTheMesh) {
  struct Counts {
    int begun = 0, advanced = 0, ended = 0, polls = 0, abort_at = 0;
  };
  static Counts counts;
  counts = Counts{};
  MKTK_progress_hooks_s hooks;
  hooks.data = &counts;
  hooks.begin = [](void* data, int units) {
    ++static_cast<Counts*>(data)->begun;
    return units;
  };
  hooks.advance = [](void* data, int, int) { ++static_cast<Counts*>(data)->advanced; };
  hooks.end = [](void* data, int) { ++static_cast<Counts*>(data)->ended; };
  hooks.abort = [](void* data) {
    auto* c = static_cast<Counts*>(data);
    return ++c->polls == c->abort_at;
  };
  MKTK_InitProgressCB(simulation, &hooks);
  MKTK_MeshingParams_t params;
  MKTK_ZQFacetsWithScalar_t mesh;
  // Whole: one sub-step of 10 units, advanced 9 times, ended.
  EXPECT_GT(MKTK_GetZQIPWFacWithScalar(simulation, &params, nullptr, nullptr, &mesh), 0);
  EXPECT_EQ(counts.begun, 1);
  EXPECT_EQ(counts.advanced, 9);
  EXPECT_EQ(counts.ended, 1);
  MKTK_FreeZQFacets(&mesh);
  // Aborted at the third poll: the sub-step ended, the mesh freed, the abort error.
  counts = Counts{};
  counts.abort_at = 3;
  try {
    MKTK_GetZQIPWFacWithScalar(simulation, &params, nullptr, nullptr, &mesh);
    ADD_FAILURE() << "the abort was not raised";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), UI_kUserAbort);
  }
  EXPECT_EQ(counts.ended, 1);
  EXPECT_EQ(mesh.vertices, nullptr);
  EXPECT_EQ(host::cam::live_scalar_meshes(), 0);
  // Hooks taken off are not called.
  MKTK_InitProgressCB(simulation, nullptr);
  counts = Counts{};
  MKTK_GetZQIPWFacWithScalar(simulation, &params, nullptr, nullptr, &mesh);
  MKTK_FreeZQFacets(&mesh);
  EXPECT_EQ(counts.begun, 0);
}

TEST_F(FringePlotTest, WithoutASimulationOnlyAGivenFacetModelCounts) {
  input.simulation = nullptr;
  EXPECT_FALSE(Make()->Compute(nullptr, nullptr));
  const tag_t given = FACET_create_model(PART_ask_work_part(), "GIVEN");
  input.facet_model = given;
  std::unique_ptr<IFringePlot> plot = Make();
  EXPECT_TRUE(plot->Compute(nullptr, nullptr));
  EXPECT_EQ(plot->GetFacetModel(), given);
  plot.reset();
  EXPECT_TRUE(host::geom::exists(given));  // not the plot's to delete
}

TEST_F(FringePlotTest, ErrorsDuringComputeRestoreTheLockLevelAndIndicator) {
  ABORT_set_lock_level(2);
  {
    // An error of the material-removal library: what exists is kept.
    std::unique_ptr<IFringePlot> plot = Make();
    host::cam::fail_next_facet_export(3295001);
    EXPECT_FALSE(plot->Compute(nullptr, nullptr));
    EXPECT_EQ(plot->GetFacetModel(), NULL_TAG);
    EXPECT_EQ(ABORT_ask_lock_level(), 2);
  }
  {
    std::unique_ptr<IFringePlot> plot = Make();
    host::cam::fail_next_facet_export(1234567);
    try {
      plot->Compute(nullptr, nullptr);
      ADD_FAILURE() << "the error was not raised";
    } catch (const host::Error& error) {
      EXPECT_EQ(error.code(), 1234567);
    }
    EXPECT_EQ(ABORT_ask_lock_level(), 2);
    EXPECT_EQ(plot->GetFacetModel(), NULL_TAG);
  }
  {
    // The user's abort ends Compute through the host's abort error.
    std::unique_ptr<IFringePlot> plot = Make();
    ABORT_request_abort();
    try {
      plot->Compute(nullptr, nullptr);
      ADD_FAILURE() << "the abort was not raised";
    } catch (const host::Error& error) {
      EXPECT_EQ(error.code(), UI_kUserAbort);
    }
    EXPECT_EQ(ABORT_ask_lock_level(), 2);
    EXPECT_EQ(plot->GetFacetModel(), NULL_TAG);
  }
  EXPECT_EQ(host::cam::live_scalar_meshes(), 0);
  EXPECT_EQ(host::cam::live_progress_steps(), 0) << "every way out deletes the progress step";
}

TEST_F(FringePlotTest, TwoPlotsAliveEachDeleteOnlyTheirOwn) {
  // The first plot makes its facet model; the second, made while the first
  // is alive, is given one of the caller's.
  std::unique_ptr<IFringePlot> first = Make();
  const tag_t callers = FACET_create_model(PART_ask_work_part(), "CALLERS");
  input.facet_model = callers;
  std::unique_ptr<IFringePlot> second = Make();
  ASSERT_TRUE(first->Compute(nullptr, nullptr));
  ASSERT_TRUE(second->Compute(nullptr, nullptr));
  const tag_t made = first->GetFacetModel();
  EXPECT_NE(made, callers);
  EXPECT_EQ(second->GetFacetModel(), callers);
  first.reset();
  EXPECT_FALSE(host::geom::exists(made));
  EXPECT_TRUE(host::geom::exists(callers));
  second.reset();
  EXPECT_TRUE(host::geom::exists(callers));
  // And the other way round: the plot given a model dies first.
  input.facet_model = callers;
  std::unique_ptr<IFringePlot> given = Make();
  input.facet_model = 0;
  std::unique_ptr<IFringePlot> own = Make();
  ASSERT_TRUE(own->Compute(nullptr, nullptr));
  const tag_t own_model = own->GetFacetModel();
  given.reset();
  EXPECT_TRUE(host::geom::exists(callers));
  EXPECT_TRUE(host::geom::exists(own_model));
  own.reset();
  EXPECT_FALSE(host::geom::exists(own_model));
}

TEST_F(FringePlotTest, HandedOverPartFacetBodiesAreDeletedOnce) {
  const tag_t body = FACET_create_model(PART_ask_work_part(), "part_body");
  tag_t bodies[2] = {body, body};
  input.part_facet_body_count = 2;
  input.part_facet_bodies = bodies;
  std::unique_ptr<IFringePlot> plot = Make();
  EXPECT_FALSE(dynamic_cast<FringePlot*>(plot.get())->made_part_facet_bodies());
  plot.reset();
  EXPECT_FALSE(host::geom::exists(body));
}

TEST_F(FringePlotTest, EditOptionsRunsTheAnalysisDialogOnlyWithAFacetModel) {
  std::unique_ptr<IFringePlot> plot = Make();
  plot->EditOptions();
  EXPECT_TRUE(ui.builders().empty());
  ASSERT_TRUE(plot->Compute(nullptr, nullptr));
  plot->Display();
  const int legend = dynamic_cast<FringePlot*>(plot.get())->legend();
  ASSERT_NE(legend, 0);
  // OK: the legend stays the plot's and goes with it.
  ui.builder(true);
  plot->EditOptions();
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::IpwAnalysis");
  EXPECT_EQ(dynamic_cast<FringePlot*>(plot.get())->legend(), legend);
  plot.reset();
  EXPECT_TRUE(host::cam::shown_legends().empty());
  // Cancel: the legend is left shown, not the plot's to delete.
  plot = Make();
  ASSERT_TRUE(plot->Compute(nullptr, nullptr));
  plot->Display();
  const int kept = dynamic_cast<FringePlot*>(plot.get())->legend();
  ui.builder(false);
  plot->EditOptions();
  EXPECT_EQ(dynamic_cast<FringePlot*>(plot.get())->legend(), 0);
  plot.reset();
  EXPECT_EQ(host::cam::shown_legends(), std::vector<int>{kept});
}

TEST_F(FringePlotTest, LegendShowsTheSevenBandsAndIsReplacedOnARebuild) {
  std::unique_ptr<IFringePlot> plot = Make();
  ASSERT_TRUE(plot->Compute(nullptr, nullptr));
  plot->Display();
  const std::vector<int> first = host::cam::shown_legends();
  ASSERT_EQ(first.size(), 1u);
  const WJ_SF_LEGEND_attr_s* shown = host::cam::legend_attributes(first[0]);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->style[0], 57);
  EXPECT_EQ(shown->style[1], 15);
  EXPECT_EQ(std::vector<int>(shown->layout, shown->layout + 4), (std::vector<int>{3, 60, 3, 30}));
  EXPECT_TRUE(shown->smooth);
  // The legend lists the unsmoothed boundaries: 8 for 7 bands.
  EXPECT_EQ(shown->boundaries,
            ZQS::Cam::FringePlot_boundaries(plot->GetMinimum(), plot->GetMaximum(), 0.01, 0.01, 7));
  plot->SetLegendControl(0);
  const std::vector<int> second = host::cam::shown_legends();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(second[0], first[0]);
  EXPECT_FALSE(host::cam::legend_attributes(second[0])->smooth);
  plot.reset();
  EXPECT_TRUE(host::cam::shown_legends().empty());
}


// A block part 0..10 x 0..10 x -2..3 (its top at the part's 3): six planar
// faces, members of one body.
tag_t fringe_test_block() {
  const host::testing::SampleBox box = host::testing::make_sample_box({0, 0, -2}, {10, 10, 3}, "BLOCK");
  return host::testing::make_sample_body({box.faces.begin(), box.faces.end()}, "BLOCK");
}

// The signed distance of a point to that block (negative inside).
double fringe_block_distance(double x, double y, double z) {
  const double q[3] = {std::fabs(x - 5) - 5, std::fabs(y - 5) - 5, std::fabs(z - 0.5) - 2.5};
  double outside = 0;
  for (const double c : q) outside += std::max(c, 0.0) * std::max(c, 0.0);
  return std::sqrt(outside) + std::min(std::max({q[0], q[1], q[2]}), 0.0);
}

// The fixture's workpiece (groove and all) without a part.
MKTK_model_s* fringe_test_bare_simulation() {
  const double lower[3] = {0, 0, 0}, upper[3] = {10, 10, 5};
  MKTK_model_s* model = MKTK_CreateModel(nullptr, lower, upper, 10, 1.0);
  MKTK_tool_s tool;
  tool.radius = 0.5;
  MKTK_SetTool(model, &tool);
  const double from[3] = {2, 5, 2.5}, to[3] = {8, 5, 2.5};
  MKTK_MoveLine(model, from, to);
  return model;
}

TEST_F(FringePlotTest, KernelDistancesAreNegativeInsideTheFirstBodyInEitherUnits) {
  const tag_t block = fringe_test_block();
  const tag_t occurrence = host::geom::create_occurrence(block);
  for (const double scale : {1.0, 10.0})
    for (const tag_t body : {block, occurrence}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << (body == occurrence ? " occurrence" : " body"));
      host::cam::set_part_kernel_scale(scale);
      tag_t bodies[2] = {body, part_body};  // the first body measures
      input.distance_mode = 2;
      input.part_body_count = 2;
      input.part_bodies = bodies;
      std::unique_ptr<IFringePlot> plot = Make();
      auto* concrete = dynamic_cast<FringePlot*>(plot.get());
      ASSERT_TRUE(plot->Compute(nullptr, nullptr));
      EXPECT_EQ(concrete->tree_count(), 0u);
      EXPECT_TRUE(concrete->part_facet_bodies().empty());
      // Every vertex: the block's signed distance in part units. The uncut
      // top stands 2 above it, the groove's floor 0.5 inside, the blank's
      // bottom 2 inside (the block's bottom is nearer than its top).
      const MKTK_ZQFacetsWithScalar_t& mesh = concrete->mesh();
      ASSERT_GT(mesh.vertex_count, 0);
      for (int v = 0; v < mesh.vertex_count; ++v) {
        const double x = mesh.vertices[3 * v], y = mesh.vertices[3 * v + 1], z = mesh.vertices[3 * v + 2];
        ASSERT_NEAR(mesh.scalars[mesh.scalar_index[v]], fringe_block_distance(x, y, z), 1e-4) << x << " " << y << " " << z;
      }
      EXPECT_NEAR(plot->GetMinimum(), -2.0, 1e-5);
      EXPECT_NEAR(plot->GetMaximum(), 2.0, 1e-5);
      const std::vector<double>* scalars = host::cam::facet_color_map_scalars(plot->GetFacetModel());
      ASSERT_NE(scalars, nullptr);
      EXPECT_NEAR(*std::min_element(scalars->begin(), scalars->end()), -2.0 * scale, 1e-4);
      plot.reset();
      EXPECT_TRUE(host::geom::exists(block)) << "part bodies stay the caller's";
    }
  host::cam::set_part_kernel_scale(1.0);
  // A first body the kernel refuses (a point): every scalar is 0.
  tag_t point = host::geom::create_point({1, 1, 1});
  input.distance_mode = 2;
  input.part_body_count = 1;
  input.part_bodies = &point;
  std::unique_ptr<IFringePlot> plot = Make();
  ASSERT_TRUE(plot->Compute(nullptr, nullptr));
  EXPECT_EQ(plot->GetMinimum(), 0.0);
  EXPECT_EQ(plot->GetMaximum(), 0.0);
}

TEST_F(FringePlotTest, ASimulationWithoutAPartIsGivenOneMadeOfTheBodies) {
  const tag_t block = fringe_test_block();
  struct Case {
    const char* what;
    int part_solid_handling;
    bool facet_body;       // a part facet body given
    bool block_body;       // the block given as part body
    int geometry_type;     // of the component's geometry
    int facets;            // added by MKTK_AddZQFacets
    bool reversed;
    std::size_t made_bodies;  // part facet bodies the plot made
  };
  const Case cases[] = {
      {"faceted solids", 1, false, true, 0, 12, false, 0},
      {"given facet body", 0, true, false, 4, 2, true, 0},
      {"bodies faceted first", 0, false, true, 4, 12, true, 1},
  };
  for (const double scale : {1.0, 10.0})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " at scale " << scale);
      host::cam::set_part_kernel_scale(scale);
      MKTK_model_s* bare = fringe_test_bare_simulation();
      tag_t facet_body = c.facet_body ? fringe_test_top_body(scale) : NULL_TAG;
      tag_t body = block;
      input = ANALYZE_IPW_input_data_s{};
      input.simulation = bare;
      input.part_facet_body_count = c.facet_body ? 1 : 0;
      input.part_facet_bodies = c.facet_body ? &facet_body : nullptr;
      input.part_body_count = c.block_body ? 1 : 0;
      input.part_bodies = c.block_body ? &body : nullptr;
      input.first_tolerance = 0.01;
      input.second_tolerance = 0.01;
      input.part_solid_handling = c.part_solid_handling;
      std::unique_ptr<IFringePlot> plot = Make();
      auto* concrete = dynamic_cast<FringePlot*>(plot.get());
      ASSERT_TRUE(plot->Compute(nullptr, nullptr));
      EXPECT_EQ(concrete->part_facet_bodies().size(), c.made_bodies + (c.facet_body ? 1u : 0u));
      const std::vector<const MKTK_component_s*> components = host::cam::simulation_part_components(bare);
      ASSERT_EQ(components.size(), 1u);
      ASSERT_EQ(components[0]->geometries.size(), 1u);
      const MKTK_geometry_s& geometry = *components[0]->geometries[0];
      EXPECT_EQ(geometry.type, c.geometry_type);
      ASSERT_EQ(geometry.additions.size(), 1u);
      EXPECT_EQ(geometry.additions[0].facets, c.facets);
      EXPECT_EQ(geometry.additions[0].reversed, c.reversed);
      EXPECT_EQ(geometry.additions[0].option, 200);
      // The part's top joined at 3 in part units: the simulation's own
      // distances, stock 2 on the uncut top, the groove 0.5 deep.
      double height = 0;
      ASSERT_TRUE(MKTK_AskPartHeight(bare, 3, 3, &height));
      EXPECT_NEAR(height, 3.0, 1e-5);
      EXPECT_NEAR(plot->GetMaximum(), 2.0, 1e-5);
      EXPECT_NEAR(plot->GetThicknessAtPoint(0, 5.5, 5.2, 2.5), -0.5, 1e-5);
      plot.reset();
      MKTK_DeleteModel(bare);
    }
  host::cam::set_part_kernel_scale(1.0);
}

TEST_F(FringePlotTest, APartBodyWithoutFacesAddsNothing) {
  // The fixture's body has no faces (the part has none).
  for (const int handling : {0, 1}) {
    SCOPED_TRACE(handling);
    MKTK_model_s* bare = fringe_test_bare_simulation();
    input.simulation = bare;
    input.part_solid_handling = handling;
    std::unique_ptr<IFringePlot> plot = Make();
    ASSERT_TRUE(plot->Compute(nullptr, nullptr));
    EXPECT_FALSE(MKTK_HasPart(bare));
    EXPECT_TRUE(host::cam::simulation_part_components(bare).empty());
    EXPECT_TRUE(dynamic_cast<FringePlot*>(plot.get())->part_facet_bodies().empty());
    EXPECT_EQ(plot->GetMinimum(), 0.0) << "no distance anywhere";
    EXPECT_EQ(plot->GetMaximum(), 0.0);
    plot.reset();
    MKTK_DeleteModel(bare);
  }
}

TEST_F(FringePlotTest, TreeDistancesJoinThePartFacetBodiesToTheSimulationWithMergeType2) {
  for (const int merge : {0, 2}) {
    SCOPED_TRACE(merge);
    host::set_customer_default("fringeplot_merge_type", merge);
    EXPECT_EQ(FRINGEPLOT_MERGE_ENGINE_ask_merge_type(), merge);
    MKTK_model_s* bare = fringe_test_bare_simulation();
    tag_t body = fringe_test_top_body(1.0);
    input.simulation = bare;
    input.distance_mode = 1;
    input.part_facet_body_count = 1;
    input.part_facet_bodies = &body;
    std::unique_ptr<IFringePlot> plot = Make();
    ASSERT_TRUE(plot->Compute(nullptr, nullptr));
    EXPECT_EQ(MKTK_HasPart(bare), merge == 2);
    EXPECT_EQ(host::cam::simulation_part_components(bare).size(), merge == 2 ? 1u : 0u);
    // The scalars are the trees' either way: unsigned.
    EXPECT_NEAR(plot->GetMinimum(), 0.5, 1e-5);
    EXPECT_NEAR(plot->GetMaximum(), 3.0, 1e-5);
    plot.reset();
    MKTK_DeleteModel(bare);
  }
  host::set_customer_default("fringeplot_merge_type", 0);
}

// The plot over the sample's operations: the part geometry comes from the
// operation.
class FringePlotOperationTest : public navigator_testing::NavigatorTest {
 protected:
  FringePlotOperationTest() {
    const double lower[3] = {0, 0, 0}, upper[3] = {10, 10, 5};
    simulation = MKTK_CreateModel(nullptr, lower, upper, 10, 1.0);
    input.simulation = simulation;
    input.first_tolerance = 0.01;
    input.second_tolerance = 0.01;
  }
  ~FringePlotOperationTest() override { MKTK_DeleteModel(simulation); }
  static void write_part(ZQS::PARAM* object, tag_t tag) {
    platform::PoolGuard lists("lists");
    RING_header_s* list = CAMGEOM_create_list_in_pool(lists.get(), lists.get());
    CAMGEOM_append_item(list, tag);
    NCGEOM_write_camgeom_list_of_type(object, list, 3000);
  }
  MKTK_model_s* simulation = nullptr;
  ANALYZE_IPW_input_data_s input;
};

TEST_F(FringePlotOperationTest, ASimulationWithoutAPartIsGivenTheOperationsPart) {
  write_part(objects().cavity_mill, sample.part().body);
  ASSERT_FALSE(MKTK_HasPart(simulation));
  std::unique_ptr<IFringePlot> plot(Factory::Create(&input));
  plot->Compute(objects().cavity_mill, nullptr);
  EXPECT_TRUE(MKTK_HasPart(simulation));
  EXPECT_TRUE(ui.messages().empty());
}

// The block with its pocket (the sample's part) as blank and part: a
// workpiece cell's thickness is its distance to the part's surface: 0 on the
// block's top and on its bottom, the pocket's depth (10) over the uncut
// pocket, minus the depth of a plunge 5 into the top.
TEST_F(FringePlotOperationTest, ThicknessOfTheBlockWithItsPocket) {
  MKTK_DeleteModel(simulation);
  const double lower[3] = {0, 0, 0}, upper[3] = {100, 80, 30};
  simulation = MKTK_CreateModel(nullptr, lower, upper, 100, 1.0);
  input.simulation = simulation;
  MKTK_tool_s tool;
  tool.radius = 3;
  MKTK_SetTool(simulation, &tool);
  const double from[3] = {20, 60, 40}, to[3] = {20, 60, 25};
  MKTK_MoveLine(simulation, from, to);
  write_part(objects().cavity_mill, sample.part().body);
  std::unique_ptr<IFringePlot> plot(Factory::Create(&input));
  ASSERT_TRUE(plot->Compute(objects().cavity_mill, nullptr));
  EXPECT_NEAR(plot->GetMaximum(), 10.0, 1e-4);
  EXPECT_NEAR(plot->GetMinimum(), -5.0, 1e-4);
  struct Point {
    double x, y, z, thickness;
  } points[] = {{50, 40, 30, 10.0}, {50, 40, 0, 0.0}, {5, 5, 30, 0.0}, {90, 40, 0, 0.0}, {20, 60, 25, -5.0}};
  for (const Point& p : points)
    EXPECT_NEAR(plot->GetThicknessAtPoint(0, p.x, p.y, p.z), p.thickness, 1e-4) << p.x << " " << p.y << " " << p.z;
}

TEST_F(FringePlotOperationTest, FacetPartGeometryTakesTheSignFromTheFacet) {
  // A part of facets: the simulation measures its distance without a sign
  // of its own, so the facet at the point gives it.
  MKTK_AddPart(simulation, {0, 0, 3, 10, 0, 3, 10, 10, 3, 0, 0, 3, 10, 10, 3, 0, 10, 3});
  // A groove 1 into the part, so that facets lie under it.
  MKTK_tool_s tool;
  tool.radius = 0.5;
  MKTK_SetTool(simulation, &tool);
  const double from[3] = {2, 5, 2}, to[3] = {8, 5, 2};
  MKTK_MoveLine(simulation, from, to);
  write_part(objects().cavity_mill, FACET_create_model(PART_ask_work_part(), "PART_FACETS"));
  std::unique_ptr<IFringePlot> plot(Factory::Create(&input));
  ASSERT_TRUE(plot->Compute(objects().cavity_mill, nullptr));
  const MKTK_ZQFacetsWithScalar_t& mesh = dynamic_cast<FringePlot*>(plot.get())->mesh();
  int above = -1, below = -1;
  for (int f = 0; f < mesh.facet_count; ++f) {
    int positive = 0, negative = 0;
    for (int c = 0; c < 3; ++c) (mesh.scalars[mesh.facet_vertices[3 * f + c]] >= 0 ? positive : negative)++;
    if (positive == 3 && above < 0) above = f;
    if (negative == 3 && below < 0) below = f;
  }
  ASSERT_GE(above, 0);
  ASSERT_GE(below, 0);
  // 1 below the part's top: the facet above the part makes it stock.
  EXPECT_NEAR(plot->GetThicknessAtPoint(above, 4.5, 4.5, 2), 1.0, 1e-6);
  // 2 above it: the facet under the part makes it a gouge.
  EXPECT_NEAR(plot->GetThicknessAtPoint(below, 4.5, 4.5, 5), -2.0, 1e-6);
  // A facet index outside the mesh answers 1e30.
  EXPECT_EQ(plot->GetThicknessAtPoint(mesh.facet_count, 4.5, 4.5, 5), 1e30);
  EXPECT_EQ(plot->GetThicknessAtPoint(-1, 4.5, 4.5, 5), 1e30);
}

TEST_F(FringePlotOperationTest, TreeDistancesWithoutBodiesMeasureTheSimulationsOwnPart) {
  input.distance_mode = 1;
  // Neither bodies nor part geometry: the warning, nothing built.
  {
    std::unique_ptr<IFringePlot> plot(Factory::Create(&input));
    EXPECT_FALSE(plot->Compute(objects().cavity_mill, nullptr));
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].lines[0], "No part geometry has been specified.");
  }
  write_part(objects().cavity_mill, sample.part().body);
  // The simulation has no part yet: no facet body, no tree, every scalar 0.
  {
    std::unique_ptr<IFringePlot> plot(Factory::Create(&input));
    auto* concrete = dynamic_cast<FringePlot*>(plot.get());
    ASSERT_TRUE(plot->Compute(objects().cavity_mill, nullptr));
    EXPECT_TRUE(concrete->part_facet_bodies().empty());
    EXPECT_EQ(concrete->tree_count(), 0u);
    EXPECT_EQ(plot->GetMinimum(), 0.0);
    EXPECT_EQ(plot->GetMaximum(), 0.0);
  }
  // Its own part (a square at 3) becomes the one part facet body, in kernel
  // units, measured by a tree and deleted with the plot.
  host::cam::set_part_kernel_scale(10.0);
  MKTK_AddPart(simulation, {0, 0, 3, 10, 0, 3, 10, 10, 3, 0, 0, 3, 10, 10, 3, 0, 10, 3});
  std::unique_ptr<IFringePlot> plot(Factory::Create(&input));
  auto* concrete = dynamic_cast<FringePlot*>(plot.get());
  ASSERT_TRUE(plot->Compute(objects().cavity_mill, nullptr));
  ASSERT_EQ(concrete->part_facet_bodies().size(), 1u);
  const tag_t made = concrete->part_facet_bodies()[0];
  EXPECT_TRUE(concrete->made_part_facet_bodies());
  EXPECT_EQ(FACET_ask_facet_count(made), 2);
  EXPECT_EQ(host::cam::facet_model_smooth_edge_angle(made), 0.1);
  EXPECT_NEAR(*std::max_element(host::cam::facet_model_vertices(made)->begin(),
                                host::cam::facet_model_vertices(made)->end()),
              100.0, 1e-9);
  EXPECT_EQ(concrete->tree_count(), 1u);
  // The uncut box 0..5: its top 2 above the square, its bottom 3 below.
  EXPECT_NEAR(plot->GetMinimum(), 2.0, 1e-5);
  EXPECT_NEAR(plot->GetMaximum(), 3.0, 1e-5);
  plot.reset();
  EXPECT_FALSE(host::geom::exists(made));
  host::cam::set_part_kernel_scale(1.0);
}

}  // namespace
