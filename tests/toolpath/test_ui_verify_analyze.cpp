// The Analyze dialog of verification: a slab workpiece (a milling model and
// its facet model) over a part body with a floor, a pocket and a rise above
// the slab; picks on the facet model and typed points with Compute.
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "host/cam/facets.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/geom/curve.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/geom/update.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/selection_menus.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "toolpath/ui_verify_analyze.hpp"

namespace {

using host::geom::Frame;
using host::geom::Surface;
using host::geom::Vec3;

// A facet model of horizontal squares over 0..100 x 0..100, each two
// triangles, at the given heights with the given normal sides (+1 up).
struct SlabMesh {
  // One entry per square; heights and sides run in parallel, so square i lies at heights[i] and
  // faces the way sides[i] says. The counts passed to the mesh call are derived from these sizes.
  std::vector<double> heights;
  std::vector<int> sides;
};
// Four vertices belong to each square, numbered around it counter-clockwise seen from above:
// (0,0), (100,0), (100,100), (0,100). Index 6 is corner 2 of square 1, so it gives (100, 100,
// heights[1]). An index past the last vertex returns 1 and leaves the point unwritten.
int slab_vertex(int index, double point[3], void* client) {
  const auto* mesh = static_cast<const SlabMesh*>(client);
  if (index >= int(mesh->heights.size()) * 4) return 1;
  const int corner = index % 4;
  point[0] = corner == 1 || corner == 2 ? 100.0 : 0.0;
  point[1] = corner >= 2 ? 100.0 : 0.0;
  point[2] = mesh->heights[std::size_t(index / 4)];
  return 0;
}
// There is one normal per square, not per vertex, so the index here is the square's own number.
// The side goes straight into Z, which gives a unit vector only while sides holds +1 or -1.
int slab_normal(int index, double normal[3], void* client) {
  const auto* mesh = static_cast<const SlabMesh*>(client);
  if (index >= int(mesh->sides.size())) return 1;
  normal[0] = normal[1] = 0;
  normal[2] = mesh->sides[std::size_t(index)];
  return 0;
}
// Facets 2n and 2n+1 are the two halves of square n, split along the diagonal from corner 0 to
// corner 2. For the slab's facet 3 the square is 1, the base is 4 and the side is -1, so the
// vertices are 4, 7, 6 and all three normals are 1.
int slab_facet(int index, int vertices[3], int normals[3], void* client) {
  const auto* mesh = static_cast<const SlabMesh*>(client);
  if (index >= int(mesh->heights.size()) * 2) return 1;
  const int square = index / 2, base = square * 4;
  // The down table reverses the winding of the up table, so the vertex order agrees with the
  // normal that slab_normal gives for the same square.
  const int up[2][3] = {{0, 1, 2}, {0, 2, 3}}, down[2][3] = {{0, 2, 1}, {0, 3, 2}};
  const int (*order)[3] = mesh->sides[std::size_t(square)] > 0 ? up : down;
  for (int k = 0; k < 3; ++k) vertices[k] = base + order[index % 2][k], normals[k] = square;
  return 0;
}

// State shared between a test and the two callbacks, which get it through their client pointer. A
// test changes a field before running the dialog to alter what the callbacks answer; contexts
// counts how often the context was asked for.
struct AnalyzeWorld {
  MKTK_model_s* simulation = nullptr;
  tag_t facets = NULL_TAG;
  tag_t part = NULL_TAG;
  bool give_part = true;
  bool give_simulation = true;
  int contexts = 0;
};

bool analyze_test_filter(tag_t object, void* client) {
  return object == static_cast<AnalyzeWorld*>(client)->facets;
}

// Answers with an identity transform, the milling model and the one part body. The model is handed
// over only for the facet model currently in world->facets, so a pick on another object gets a
// context without a simulation handle.
void analyze_test_context(tag_t object, void* client, UI_VERIFY_analyze_context_s* context) {
  auto* world = static_cast<AnalyzeWorld*>(client);
  ++world->contexts;
  // In a 4 x 4 matrix stored flat, the diagonal sits at 0, 5, 10 and 15, the multiples of 5.
  for (int k = 0; k < 16; ++k) context->transform[k] = k % 5 == 0 ? 1.0 : 0.0;
  if (object == world->facets && world->give_simulation) context->dynamic_simulation = world->simulation;
  if (world->give_part) {
    // Allocated anew with malloc on each call and not released by the test code, so it must not be
    // replaced by the address of world->part or by memory from new.
    context->part_geometry = static_cast<tag_t*>(std::malloc(sizeof(tag_t)));
    context->part_geometry[0] = world->part;
    context->part_geometry_count = 1;
  }
}

// The plane starts at (x0, 0, z) and its first range is a length, not an end position:
// flat_face(40, 70, 6, ...) starts at x 40 and runs 30 along X. Y covers 0 to 100 for each face.
tag_t flat_face(double x0, double x1, double z, const std::string& name) {
  return host::geom::create_face(Surface::plane({x0, 0, z}, Frame{}, 0, x1 - x0, 0, 100), name);
}

class AnalyzeDialogTest : public host::testing::HostTest {
 protected:
  AnalyzeDialogTest() {
    const double lower[3] = {0, 0, 0}, upper[3] = {100, 100, 10};
    world.simulation = MKTK_CreateModel(nullptr, lower, upper, 100, 0.1);
    // The top faces up at 10 and the underside faces down at 0, matching the box of the milling
    // model above. Both lists must be filled before MakeFacets, which takes the mesh counts from
    // them.
    slab.heights = {10, 0};
    slab.sides = {1, -1};
    world.facets = MakeFacets("_IPW-1", slab);
    // The part: a floor at 8 (x 0..40), a pocket 2 deeper (40..70), a rise
    // to 12 above the slab (70..100), its bottom at 0.
    world.part = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "PART");
    host::geom::Entity* body = host::geom::find(world.part);
    body->members = {flat_face(0, 40, 8, "FLOOR"), flat_face(40, 70, 6, "POCKET"), flat_face(70, 100, 12, "RISE"),
                     flat_face(0, 100, 0, "BOTTOM")};
    callbacks.filter = analyze_test_filter;
    // The callbacks hold the address of world, not a copy, so a test may still change its fields
    // after the constructor has run.
    callbacks.filter_data = &world;
    callbacks.context = analyze_test_context;
    callbacks.context_data = &world;
  }
  ~AnalyzeDialogTest() override { MKTK_DeleteModel(world.simulation); }

  // Each height yields two facets and four vertices, and each side one normal, the same limits at
  // which the three mesh callbacks return 1.
  tag_t MakeFacets(const char* name, SlabMesh& mesh) {
    const tag_t model = FACET_create_model(PART_ask_work_part(), name);
    FACET_topol_add_facets_from_mesh_def(model, int(mesh.heights.size()) * 2, int(mesh.heights.size()) * 4,
                                         int(mesh.sides.size()), slab_vertex, slab_normal, slab_facet, &mesh);
    return model;
  }

  // Runs the dialog with the steps queued; what it showed when it closed.
  std::vector<host::EntrySnapshot> Run() {
    // The user's steps must already be queued in ui, since the call returns only after the dialog
    // has closed. The record read next is the last one, so a test can run several dialogs in turn.
    UI_VERIFY_analyze__create_dialog(&callbacks);
    return ui.dialogs().back().at_close;
  }
  std::vector<host::EntrySnapshot> PickAt(double x, double y) {
    // The pick is at z 10, on the slab's top, and names the fixture's own facet model; a test with
    // another model queues its own pick.
    ui.pick("_IPW-1", x, y, 10).cancel();
    return Run();
  }

  AnalyzeWorld world;
  SlabMesh slab;
  UI_VERIFY_analyze_cb_t callbacks;
};

std::string label(const std::vector<host::EntrySnapshot>& shown, int index) {
  return shown[std::size_t(index)].label;
}

TEST_F(AnalyzeDialogTest, OpensWithItsEntriesTitleHelpAndTheToolbar) {
  ui.cancel();
  const std::vector<host::EntrySnapshot> shown = Run();
  const host::DialogRecord& record = ui.dialogs().back();
  EXPECT_EQ(record.title, "Analyze");
  EXPECT_EQ(record.cue, "Select a screen position to analyze");
  EXPECT_EQ(record.help_context, "UI_CAM_ISV_ANALYZE");
  EXPECT_EQ(record.layout_mode, 4);
  ASSERT_EQ(record.at_show.size(), 25u);
  const std::vector<std::string> labels = {"Position/Surface Normal", "XC", "YC", "ZC", "I", "J", "K", "Compute"};
  // Positions of the labels above in the dialog's entry list. They are not consecutive: entries 1
  // and 8 are passed over. The other tests use the same positions, such as 9 for Compute and 20 to
  // 22 for the measurements.
  const int at[] = {0, 2, 3, 4, 5, 6, 7, 9};
  for (std::size_t k = 0; k < labels.size(); ++k) EXPECT_EQ(record.at_show[std::size_t(at[k])].label, labels[k]);
  EXPECT_FALSE(record.at_show[9].sensitive);
  EXPECT_EQ(record.at_show[11].label, "Feature");
  for (int k = 12; k <= 17; ++k) EXPECT_EQ(record.at_show[std::size_t(k)].label, " ");
  EXPECT_EQ(record.at_show[19].label, "Measurement");
  EXPECT_EQ(record.at_show[20].label, "Thickness: n.a.");
  EXPECT_EQ(record.at_show[21].label, "Air distance: n.a.");
  EXPECT_EQ(record.at_show[22].label, "Excess material: n.a.");
  // The toolbar went with the dialog.
  EXPECT_TRUE(host::point_toolbars_up().empty());
  EXPECT_EQ(shown.size(), 25u);
}

TEST_F(AnalyzeDialogTest, PickOnTheSlabMeasuresThicknessAndExcessOrGougeAgainstThePart) {
  struct Case {
    double x;
    const char* excess;
  } cases[] = {
      {20, "Excess material: 2.0000 mm"},   // the floor 2 below the slab's top
      {55, "Excess material: 4.0000 mm"},   // the pocket 2 deeper
      {85, "Gouge material: 2.0000 mm"},    // the part rises 2 above the slab
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const std::vector<host::EntrySnapshot> shown = PickAt(c.x, 50);
    EXPECT_EQ(label(shown, 20), "Thickness: 10.0000 mm");
    EXPECT_EQ(label(shown, 21), "Air distance: n.a.");  // even hits, the nearest first
    EXPECT_EQ(label(shown, 22), c.excess);
    EXPECT_EQ(label(shown, 12), "Area: uncut");
    // The position and the facet's normal in work coordinates.
    EXPECT_EQ(shown[2].value.substr(0, 2), std::to_string(int(c.x)));
    EXPECT_EQ(std::stod(shown[4].value), 10.0);
    EXPECT_EQ(std::stod(shown[7].value), 1.0);
    EXPECT_FALSE(shown[9].sensitive);
  }
  // Every pick's temporary point went with the update at the end.
  EXPECT_TRUE(host::geom::logged_for_deletion().empty());
}

TEST_F(AnalyzeDialogTest, AnOverhangAboveGivesTheAirDistance) {
  // From the top down: an overhang from 25 to 20, then the slab from 10 to 0. The pick at z 10
  // sees the overhang's underside at 20, so the air distance is 20 - 10 = 10, while the thickness
  // below stays 10.
  SlabMesh overhang{{25, 20, 10, 0}, {1, -1, 1, -1}};
  // The filter and the context compare against world.facets, so the new model has to replace the
  // slab there before it can be picked and measured.
  world.facets = MakeFacets("_IPW-2", overhang);
  ui.pick("_IPW-2", 20, 50, 10).cancel();
  const std::vector<host::EntrySnapshot> shown = Run();
  EXPECT_EQ(label(shown, 20), "Thickness: 10.0000 mm");
  EXPECT_EQ(label(shown, 21), "Air distance: 10.0000 mm");
}

TEST_F(AnalyzeDialogTest, ExcessWithinAThousandthOfTheThicknessShowsZero) {
  // The part's top at 0.0005 leaves 10 - 0.0005 = 9.9995 above it, only 0.0005 short of the
  // thickness of 10. An excess that close to the whole thickness is shown as zero.
  host::geom::find(world.part)->members = {flat_face(0, 100, 0.0005, "LOW_TOP"), flat_face(0, 100, -5, "LOW_BOTTOM")};
  const std::vector<host::EntrySnapshot> shown = PickAt(20, 50);
  EXPECT_EQ(label(shown, 22), "Excess material: 0.0000 mm");
}

TEST_F(AnalyzeDialogTest, InchPartEndsEveryLengthInInches) {
  // Only the unit text changes: the same geometry still reads 10.0000 and 2.0000, with no
  // conversion by 25.4.
  host::set_part_units(PART_UNITS_INCH);
  const std::vector<host::EntrySnapshot> shown = PickAt(20, 50);
  EXPECT_EQ(label(shown, 20), "Thickness: 10.0000 in");
  EXPECT_EQ(label(shown, 22), "Excess material: 2.0000 in");
}

TEST_F(AnalyzeDialogTest, WithoutAContextHandleThePickShowsTheMarkerButNoMeasure) {
  world.give_simulation = false;
  const std::vector<host::EntrySnapshot> shown = PickAt(20, 50);
  EXPECT_EQ(label(shown, 20), "Thickness: n.a.");
  EXPECT_EQ(label(shown, 12), " ");
  // The context was asked for once, so the pick itself was accepted; the measurement is missing
  // because the context carried no simulation handle.
  EXPECT_EQ(world.contexts, 1);
}

TEST_F(AnalyzeDialogTest, WithoutAFilterNothingCanBePicked) {
  callbacks.filter = nullptr;
  const std::vector<host::EntrySnapshot> shown = PickAt(20, 50);
  EXPECT_EQ(label(shown, 20), "Thickness: n.a.");
  EXPECT_EQ(world.contexts, 0);
}

// The pick takes faces and facet models only (the selection's record
// subtypes 72 and 84), whatever else the caller's filter would accept: a
// pick on a whole body or a curve asks no context and measures nothing.
TEST_F(AnalyzeDialogTest, OnlyFacesAndFacetModelsCanBePicked) {
  const tag_t face = flat_face(0, 100, 10, "WP_TOP");
  const tag_t body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "WORKPIECE");
  host::geom::find(body)->members = {face, flat_face(0, 100, 0, "WP_BOTTOM")};
  host::geom::create_edge(host::geom::Curve::line({0, 50, 10}, {100, 50, 10}), PX_CURVE_LINE, "RULE");
  // Accepts everything, so any refusal below comes from the dialog's own restriction and not from
  // this filter.
  callbacks.filter = [](tag_t, void*) { return true; };
  struct Case {
    const char* object;
    bool taken;
  } cases[] = {{"_IPW-1", true}, {"WP_TOP", true}, {"WORKPIECE", false}, {"RULE", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    // The count has to restart for each object, as the same world serves all four dialogs.
    world.contexts = 0;
    ui.pick(c.object, 20, 50, 10).cancel();
    Run();
    EXPECT_EQ(world.contexts, c.taken ? 1 : 0);
  }
}

TEST_F(AnalyzeDialogTest, ComputeNormalisesTheTypedNormalAndMeasuresAgain) {
  // The pick comes first because Compute without one measures nothing, as the next test shows. The
  // typed point then moves from the floor to x 55 over the pocket, so the excess becomes 10 - 6 =
  // 4, and the normal (0, 0, 2) is shown as (0, 0, 1).
  ui.pick("_IPW-1", 20, 50, 10)
      .set("XC", 55)
      .set("YC", 50)
      .set("ZC", 10)
      .set("I", 0)
      .set("J", 0)
      .set("K", 2)
      .press("Compute")
      .cancel();
  const std::vector<host::EntrySnapshot> shown = Run();
  EXPECT_EQ(std::stod(shown[5].value), 0.0);
  EXPECT_EQ(std::stod(shown[6].value), 0.0);
  EXPECT_EQ(std::stod(shown[7].value), 1.0);
  EXPECT_EQ(label(shown, 20), "Thickness: 10.0000 mm");
  EXPECT_EQ(label(shown, 22), "Excess material: 4.0000 mm");
  EXPECT_FALSE(shown[9].sensitive);
}

TEST_F(AnalyzeDialogTest, ComputeWithAZeroNormalOrNoPickMeasuresNothing) {
  ui.set("XC", 20).set("K", 1).set("K", 0).set("I", 0).cancel();
  std::vector<host::EntrySnapshot> shown = Run();
  EXPECT_FALSE(shown[9].sensitive);  // every typed normal part 0
  // A nonzero K makes the normal usable this time, but nothing was picked in this new dialog, so
  // Compute leaves the measurements at n.a.
  ui.set("XC", 20).set("K", 1).press("Compute").cancel();
  shown = Run();
  EXPECT_EQ(label(shown, 20), "Thickness: n.a.");
  EXPECT_EQ(label(shown, 21), "Air distance: n.a.");
}

TEST_F(AnalyzeDialogTest, TypedCoordinatesGoThroughTheNumberReader) {
  // Not a number, a value beyond the range of a double, and plain text: each must raise an
  // exception whose message names the field.
  for (const char* typed : {"nan", "1e400", "abc"}) {
    SCOPED_TRACE(typed);
    ui.set("XC", typed);
    try {
      Run();
      ADD_FAILURE() << "the typed coordinate was taken";
    } catch (const std::exception& refused) {
      EXPECT_NE(std::string(refused.what()).find("XC"), std::string::npos) << refused.what();
    }
  }
}

TEST_F(AnalyzeDialogTest, SolidWorkpieceFacePickMeasuresWithTheKernel) {
  // A turning workpiece body: faces at 10 and 0 over the whole square.
  const tag_t top = flat_face(0, 100, 10, "WP_TOP");
  const tag_t bottom = flat_face(0, 100, 0, "WP_BOTTOM");
  const tag_t body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "WORKPIECE");
  host::geom::find(body)->members = {top, bottom};
  // Takes the place of AnalyzeWorld as client data. The lambdas below capture nothing and reach
  // their state through this pointer, so the object must live until Run returns.
  struct Solid {
    tag_t body, face, part;
  } solid{body, top, world.part};
  callbacks.filter = [](tag_t object, void* client) { return object == static_cast<Solid*>(client)->face; };
  callbacks.filter_data = &solid;
  callbacks.context = [](tag_t, void* client, UI_VERIFY_analyze_context_s* context) {
    auto* s = static_cast<Solid*>(client);
    // A solid body is given instead of a simulation handle. The thickness is 10 - 0 between its
    // two faces and the excess 10 - 8 over the part's floor, but the feature line reads n.a. where
    // the milling model gave uncut.
    context->solid_body = s->body;
    context->part_geometry = static_cast<tag_t*>(std::malloc(sizeof(tag_t)));
    context->part_geometry[0] = s->part;
    context->part_geometry_count = 1;
    for (int k = 0; k < 16; ++k) context->transform[k] = k % 5 == 0 ? 1.0 : 0.0;
  };
  callbacks.context_data = &solid;
  ui.pick("WP_TOP", 20, 50, 10).cancel();
  const std::vector<host::EntrySnapshot> shown = Run();
  EXPECT_EQ(label(shown, 20), "Thickness: 10.0000 mm");
  EXPECT_EQ(label(shown, 22), "Excess material: 2.0000 mm");
  EXPECT_EQ(label(shown, 12), "Area: n.a.");
}

}  // namespace
