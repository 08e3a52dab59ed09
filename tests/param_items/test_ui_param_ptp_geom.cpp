// Geometry of point-to-point operations: selecting and editing the hole list
// through the geometry menu (the core's pool and current list as found
// after), the existence test, removing, and the surface and hole displays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CamUI_DrillSurfaceDataObject.hpp"
#include "host/cam/geometry_display.hpp"
#include "host/cam/hole_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/ptp.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/legacy_fixture.hpp"
#include "host/pool.hpp"
#include "host/uifw.hpp"
#include "param_items/ui_param_ptp_geom.hpp"

namespace {

using ZQS::PARAM;

// Attribute that holds the tag of the operation's hole geometry; the tests read and set it through
// op.
constexpr int kHoles = PTP_HOLE_GEOMETRY_ATT;
// Attributes that each hold the tag of one surface; a plane serves as that surface in these tests.
constexpr int kPartSurface = 856, kBottomSurface = 857;

// Ties one operation to a work part with seven points on the x axis. The number k used throughout
// stands for the point named "Pk", the entry points[k - 1] and x = 10k, so P4 is points[3] at x =
// 40. The operation starts without hole geometry, so a test that needs one calls give_geometry
// first.
class PtpGeom : public legacy_test::LegacyTest {
 protected:
  PtpGeom() : op("DRILLING", CAM_CLASS_OLDOPR) {
    part = host::geom::set_work_part("block.prt");
    for (int i = 1; i <= 7; ++i)
      points.push_back(host::geom::create_point({10.0 * i, 0, 0}, "P" + std::to_string(i)));
  }

  // A hole geometry of the operation holding the points given (their x).
  tag_t give_geometry(const std::vector<int>& numbers) {
    // With an empty list of numbers this still sets the attribute, to a geometry that holds no
    // holes.
    const tag_t geometry = NCGEOM_create_geom_tag_of_type(NCGEOM_TYPE_HOLES);
    for (int k : numbers) add_hole(geometry, k);
    op.set_tag(kHoles, geometry);
    return geometry;
  }
  void add_hole(tag_t geometry, int k) {
    // at() throws for a number outside 1 to 7, so a mistyped point stops the test instead of
    // reading past the vector.
    const tag_t hole = points.at(static_cast<std::size_t>(k - 1));
    int data[PTP_HOLE_INTS] = {1, PTP_KIND_POINT, 0, 0};
    // Only the first real is given, 10k, which equals the point's x; the rest of the array is
    // zero-filled.
    double reals[PTP_HOLE_REALS] = {10.0 * k};
    et1104(&geometry, &hole, data, reals);
  }
  // Puts point k into the current point list, as an earlier command left it.
  void list_point(int k) {
    const tag_t hole = points.at(static_cast<std::size_t>(k - 1));
    int data[PTP_HOLE_INTS] = {1, PTP_KIND_POINT, 0, 0};
    double reals[PTP_HOLE_REALS] = {10.0 * k};
    ptpappendnode(&hole, data, reals);
  }
  // The point numbers a geometry holds, in order (-1 for another object).
  std::vector<int> holes_of(tag_t geometry) const {
    std::vector<int> out;
    const auto* holes = host::cam::hole_geometry(geometry);
    // A tag without hole geometry gives an empty vector, the same result as a geometry with no
    // holes. Tests that must tell the two apart check the attribute or the tag as well.
    if (!holes) return out;
    for (const auto& h : *holes) {
      // A hole that is none of the seven points keeps its place as -1, so comparing with the
      // expected numbers fails on a foreign hole too.
      int number = -1;
      for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i] == h.hole) number = static_cast<int>(i) + 1;
      out.push_back(number);
    }
    return out;
  }
  // Reads the current point list node by node as point numbers, in list order. Unlike holes_of it
  // leaves out a tag that is none of the seven points, so such a node would not show in the
  // result.
  std::vector<int> listed() const {
    std::vector<int> out;
    const PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
    for (const PTP_node_s* n = PTPFirstNode(ring); n; n = PTPNextNode(ring, n)) {
      tag_t tag = NULL_TAG;
      PTPGetHoleData(n, &tag, nullptr, nullptr);
      for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i] == tag) out.push_back(static_cast<int>(i) + 1);
    }
    return out;
  }

  tag_t part = NULL_TAG;
  std::vector<tag_t> points;
  PARAM op;
};

TEST_F(PtpGeom, SelectWithoutPicksCreatesNoGeometryAndLeavesPoolAndListAsFound) {
  // Remembered before the call, so that the comparison at the end proves the very same list is
  // current again, not merely another empty one.
  RING_header_s* list = PTP_ask_current_geom_ring();
  // User input is queued before the function under test is called, because that call runs its
  // menus to the end before it returns.
  ui.back();
  UI_PARAM_ptpop_geom_select(&op);
  EXPECT_EQ(op.ask_tag(kHoles), NULL_TAG);
  EXPECT_FALSE(op.has_own(kHoles));
  EXPECT_EQ(PTP_ask_ptp_pool(), nullptr);
  EXPECT_EQ(PTP_ask_current_geom_ring(), list);
  EXPECT_EQ(edblkp().part, part);
}

TEST_F(PtpGeom, SelectCreatesTheGeometryThenAppendsAfterWhatItHolds) {
  ui.entry("Select").pick("P2").pick("P5").entry("End of Selection").entry("Planning Complete");
  UI_PARAM_ptpop_geom_select(&op);
  const tag_t geometry = op.ask_tag(kHoles);
  ASSERT_NE(geometry, NULL_TAG);
  EXPECT_EQ(host::cam::hole_geometry_part(geometry), part);
  EXPECT_EQ(holes_of(geometry), (std::vector<int>{2, 5}));

  // A second selection starts from an empty list and keeps the geometry.
  list_point(7);
  // Point 7 is in the list when this selection starts, yet the geometry ends as 2, 5, 1: the
  // leftover is not written, and the new pick goes after the held holes rather than being sorted
  // in.
  ui.entry("Select").pick("P1").entry("End of Selection").entry("Planning Complete");
  UI_PARAM_ptpop_geom_select(&op);
  EXPECT_EQ(op.ask_tag(kHoles), geometry);
  EXPECT_EQ(holes_of(geometry), (std::vector<int>{2, 5, 1}));
}

TEST_F(PtpGeom, SelectKeepsThePoolTheCoreHad) {
  // The test owns this pool. It is taken out of the core again before it is deleted, so the core
  // is not left with a dangling pointer.
  CMEM_pool_s* own = CMEM_private_create_pool("core pool", 256);
  PTP_set_ptp_pool(own);
  ui.entry("Select").pick("P3").entry("End of Selection").entry("Planning Complete");
  UI_PARAM_ptpop_geom_select(&op);
  EXPECT_EQ(PTP_ask_ptp_pool(), own);
  EXPECT_EQ(holes_of(op.ask_tag(kHoles)), (std::vector<int>{3}));
  PTP_set_ptp_pool(nullptr);
  CMEM_private_delete_pool(own);
}

TEST_F(PtpGeom, EditLoadsTheFiveHolesIntoAnEmptyListAndWritesTheEditedListBack) {
  const tag_t geometry = give_geometry({1, 2, 3, 4, 5});
  RING_header_s* list = PTP_ask_current_geom_ring();
  std::vector<int> seen;
  // The list has to be read while the menu is open, since after the call the list found before is
  // current again.
  ui.run("read the list", [&] { seen = listed(); });
  ui.entry("Append").pick("P6").entry("End of Selection").entry("Planning Complete");
  UI_PARAM_ptpop_geom_edit(&op);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(holes_of(geometry), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(op.ask_tag(kHoles), geometry);
  ASSERT_FALSE(op.notices().empty());
  // The attribute keeps the same tag although the geometry's holes changed, so the change is
  // checked through the last notice.
  EXPECT_EQ(op.notices().back(), (ZQS::PARAM_notice_s{ZQS::PARAM_kNoticeAttributeChanged, kHoles}));
  EXPECT_EQ(PTP_ask_ptp_pool(), nullptr);
  EXPECT_EQ(PTP_ask_current_geom_ring(), list);
}

// A list left current by an earlier command is edited as it is; the
// geometry then holds that list, however many holes it held before.
TEST_F(PtpGeom, EditWithAListAlreadyCurrentLeavesExactlyTheEditedList) {
  const struct {
    const char* name;
    std::vector<int> before;
    std::vector<int> list;
  } cases[] = {
      {"fewer listed than held", {1, 2, 3, 4, 5}, {6, 7}},
      {"more listed than held", {1, 2}, {3, 4, 5, 6, 7}},
      {"as many, other holes", {1, 2, 3}, {5, 6, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the list left by the previous case, which would otherwise still be current and be
    // edited along with this one's points.
    host::cam::ptp_clear();
    const tag_t geometry = give_geometry(c.before);
    for (int k : c.list) list_point(k);
    ui.entry("Planning Complete");
    UI_PARAM_ptpop_geom_edit(&op);
    // In the first case five held holes become 6, 7, so the surplus ones go; in the second, two
    // become five.
    EXPECT_EQ(holes_of(geometry), c.list);
    // The edited list also stays current afterwards, unlike a list that the edit loaded itself.
    EXPECT_EQ(listed(), c.list);
  }
}

// The pick reaches the current list, but with no geometry in the attribute there is nothing to
// write it to, and edit makes none, whereas select does.
TEST_F(PtpGeom, EditWithoutGeometryCreatesNone) {
  ui.entry("Select").pick("P1").entry("End of Selection").entry("Planning Complete");
  UI_PARAM_ptpop_geom_edit(&op);
  EXPECT_EQ(op.ask_tag(kHoles), NULL_TAG);
  EXPECT_EQ(listed(), (std::vector<int>{1}));
}

// For holes a set attribute is not enough: a geometry with a hole count of 0 counts as absent. For
// the two surfaces a set tag suffices.
TEST_F(PtpGeom, GeometryExistsByAttribute) {
  const tag_t plane = host::geom::create_plane({0, 0, 0}, {0, 0, 1}, "TOP");
  const struct {
    const char* name;
    int index;
    std::vector<int> holes;  // the hole geometry's holes (3010 only)
    bool set;
    int expected;
  } cases[] = {
      {"no hole geometry", kHoles, {}, false, 0},
      {"hole count 0", kHoles, {}, true, 0},
      {"holes", kHoles, {4}, true, 1},
      {"no part surface", kPartSurface, {}, false, 0},
      {"part surface", kPartSurface, {}, true, 1},
      {"bottom surface", kBottomSurface, {}, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, so no attribute set by an earlier row can affect the answer.
    PARAM object("DRILL", CAM_CLASS_OLDOPR);
    if (c.set && c.index == kHoles) {
      const tag_t geometry = NCGEOM_create_geom_tag_of_type(NCGEOM_TYPE_HOLES);
      for (int k : c.holes) add_hole(geometry, k);
      object.set_tag(kHoles, geometry);
    } else if (c.set) {
      object.set_tag(c.index, plane);
    }
    EXPECT_EQ(UI_PARAM_ptpop_geom_exists(&object, c.index), c.expected);
  }
}

TEST_F(PtpGeom, DeleteRemovesSurfacesAndTheHoleGeometry) {
  const tag_t plane = host::geom::create_plane({0, 0, 0}, {0, 0, 1}, "TOP");
  op.set_tag(kPartSurface, plane);
  UI_PARAM_ptpop_delete_item(&op, kPartSurface);
  UI_PARAM_ptpop_delete_item(&op, kBottomSurface);  // not held: nothing happens
  EXPECT_FALSE(op.has_own(kPartSurface));
  EXPECT_EQ(op.ask_tag(kPartSurface), NULL_TAG);

  const tag_t geometry = give_geometry({1, 2});
  UI_PARAM_ptpop_delete_geom(&op);
  EXPECT_EQ(op.ask_tag(kHoles), NULL_TAG);
  // The geometry itself is gone, not just the operation's reference to it.
  EXPECT_EQ(host::cam::hole_geometry(geometry), nullptr);
  EXPECT_EQ(UI_PARAM_ptpop_geom_exists(&op, kHoles), 0);
}

TEST_F(PtpGeom, SurfaceDisplayByMode) {
  const struct {
    int mode;
    bool shown_as_object;
    bool shown_as_geometry;
  } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, false, true}, {4, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // A new plane for each mode, so being shown in mode 1 cannot carry over to a later row.
    const tag_t surface = host::geom::create_plane({0, 0, 0}, {0, 0, 1});
    const std::size_t before = host::cam_geometry_displays().size();
    UI_PARAM_ptpop_surface_display(surface, c.mode);
    EXPECT_EQ(host::geom::is_object_shown(surface), c.shown_as_object);
    const auto& shown = host::cam_geometry_displays();
    // The display records pile up over the cases, so the growth is checked, not the total. It must
    // hold before back() is read.
    ASSERT_EQ(shown.size(), before + (c.shown_as_geometry ? 1 : 0));
    if (c.shown_as_geometry) {
      EXPECT_EQ(shown.back().geometry, surface);
      EXPECT_DOUBLE_EQ(shown.back().relative_size, 0.3);
    }
  }
  const std::size_t before = host::geom::display_log().size();
  for (int mode : {1, 2, 3}) UI_PARAM_ptpop_surface_display(NULL_TAG, mode);
  EXPECT_EQ(host::geom::display_log().size(), before);
  // The two records come from modes 2 and 3 of the table; the calls with a null tag added none.
  EXPECT_EQ(host::cam_geometry_displays().size(), 2u);
}

TEST_F(PtpGeom, HoleDisplayErasesThenMarksEachHole) {
  const tag_t geometry = give_geometry({2, 4, 6});
  UI_PARAM_ptpop_geom_display(NULL_TAG);
  EXPECT_TRUE(host::geom::display_log().empty());
  UI_PARAM_ptpop_geom_display(geometry);
  std::vector<double> marked;
  bool erased_first = false;
  for (const auto& r : host::geom::display_log()) {
    // Each erase sets the flag anew, so an erase after the first marker turns it false, and with
    // no erase at all it stays false.
    if (r.kind == host::geom::DisplayRecord::Kind::EraseTemporary) erased_first = marked.empty();
    if (r.kind == host::geom::DisplayRecord::Kind::Marker) marked.push_back(r.point.x);
  }
  EXPECT_TRUE(erased_first);
  EXPECT_EQ(marked, (std::vector<double>{20, 40, 60}));
}

// Select and edit share one signature and are held to the same result: one builder started and one
// display refresh for each call.
TEST_F(PtpGeom, SurfaceSelectRunsTheDrillSurfaceBuilderOnTheObject) {
  for (const auto& pick : {&UI_PARAM_ptpop_surface_select, &UI_PARAM_ptpop_surface_edit}) {
    PARAM* given = nullptr;
    int index = 0;
    // The data object is read inside the callback, while the builder runs. If the callback never
    // ran, given would stay null and index 0, and the checks below would fail.
    ui.builder(false, [&](ZQS::OM::Object* data) {
      auto* d = static_cast<ZQS::CamUI::DrillSurfaceDataObject*>(data);
      given = d->GetParamObject();
      index = d->GetParamIndex();
    });
    const std::size_t before = ui.builders().size();
    const int refreshes = host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh);
    pick(&op, nullptr, kBottomSurface, 3012);
    ASSERT_EQ(ui.builders().size(), before + 1);
    EXPECT_EQ(ui.builders().back().class_name, "ZQS::CamUI::DrillSurface");
    EXPECT_EQ(ui.builders().back().mode, UIFW_MODE_BUILDER_COMMAND);
    EXPECT_TRUE(ui.builders().back().create);
    EXPECT_EQ(given, &op);
    EXPECT_EQ(index, kBottomSurface);
    EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh), refreshes + 1);
  }
}

}  // namespace
