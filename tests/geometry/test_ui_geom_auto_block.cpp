// The automatic block blank: its face table, the box built around the
// part's geometry, moving faces, and dragging a face handle with the side
// entries of a dialog in step.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/ui_geom_auto_block.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/geom/display_objects.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/gestures.hpp"
#include "host_test.hpp"
#include "platform/guards.hpp"
#include "platform/vector.hpp"

namespace auto_block_tests {

using host::geom::Vec3;

// The corners by their extremes: +1 the maximum, -1 the minimum of X, Y, Z.
constexpr int kCorner[8][3] = {{1, 1, 1},  {1, 1, -1},  {1, -1, 1},  {1, -1, -1},
                               {-1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {-1, -1, -1}};

// Checks the face table against the geometry of a box with corners at +-1, so a wrong index,
// swapped corner or flipped sign fails here before the tests that build on the table.
TEST(AutoBlockTable, EachFaceHoldsItsCornersAndEdgesAndPointsOutwards) {
  const char* kSideNames[6] = {"XM+", "XM-", "YM+", "YM-", "ZM+", "ZM-"};
  const int kBlockSideNumber[6] = {2, 3, 1, 0, 4, 5};  // the face each side entry moves
  for (int face = 0; face < 6; ++face) {
    const UI_GEOM_block_face_s& f = UI_GEOM_kBlockFaces[face];
    // A corner lies on the face when its extreme along the face's axis has the face's sign; for
    // axis 0 and sign 1 those are corners 0 to 3.
    auto on_face = [&](int corner) { return kCorner[corner][f.axis] == f.sign; };
    SCOPED_TRACE("face " + std::to_string(face) + " " + kSideNames[f.side]);
    for (int c : f.corners) EXPECT_TRUE(on_face(c));
    for (int e : f.edges) EXPECT_TRUE(on_face(UI_GEOM_kBlockEdges[e][0]) && on_face(UI_GEOM_kBlockEdges[e][1]));
    // A perpendicular edge has one end on the face and the other on the opposite face, so it has
    // to stretch when the face moves.
    for (int e : f.perpendicular)
      EXPECT_NE(on_face(UI_GEOM_kBlockEdges[e][0]), on_face(UI_GEOM_kBlockEdges[e][1]));
    // The normal of K, M, O on the box of corners +-1 is the outward axis.
    auto corner = [](int c) { return Vec3{double(kCorner[c][0]), double(kCorner[c][1]), double(kCorner[c][2])}; };
    const Vec3 k = corner(f.corners[0]), m = corner(f.corners[1]), o = corner(f.corners[2]);
    // The order of M and O decides the direction: K (1,1,1), M (1,-1,1), O (1,1,-1) give (4,0,0),
    // and swapping M and O gives (-4,0,0). The length is not 1, so only signs are compared below.
    const Vec3 n = platform::cross(m - k, o - k);
    const double axis[3] = {n.x, n.y, n.z};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(axis[i] > 0 ? 1 : axis[i] < 0 ? -1 : 0, i == f.axis ? f.sign : 0);
    // The centre K + ((M - K) + (O - K)) / 2 is the face's middle.
    const Vec3 centre = k + ((m - k) + (o - k)) * 0.5;
    const double middle[3] = {centre.x, centre.y, centre.z};
    // This holds only if M and O are both neighbours of K, because then the two differences add up
    // to the face's diagonal.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(middle[i], i == f.axis ? f.sign : 0);
    EXPECT_EQ(f.entry_slot, 48 + f.side);
    EXPECT_EQ(UI_GEOM_face_of_side(f.side), face);
    EXPECT_EQ(kBlockSideNumber[f.side], face);
  }
}

// Holds a part, an operation that refers to it, and the block under test. Tests set side offsets
// or replace the part's points first and then call build(), which is why the constructor does not
// build.
class AutoBlock : public host::testing::HostTest {
 protected:
  AutoBlock() {
    // The part: two points spanning x 0..10, y 0..20, z 0..5.
    workpiece.set_tag_list(3000, {host::geom::create_point({0, 0, 0}), host::geom::create_point({10, 20, 5})});
  }
  // Runs while the pool and the block still exist, since members are destroyed after this body.
  // The delete must also accept a block whose display is already gone, as one test deletes it
  // itself.
  ~AutoBlock() override {
    UI_GEOM_auto_block_delete_display(&geom);
    if (geom.selection_context) GIT_free_context(geom.selection_context);
  }

  // Links geom to the block before building, because the delete, gesture and side entry calls
  // reach the block through geom. The ASSERT needs a void function, and on failure it leaves
  // build() but not the calling test.
  void build() {
    geom.pool = pool.get();
    geom.blank_source = &oper;
    geom.auto_block = &block;
    ASSERT_TRUE(UI_GEOM_auto_block_build(&oper, pool.get(), &block));
  }
  // An edge's two ends as shown now (through its display transformation).
  std::array<Vec3, 2> edge_ends(int edge) const {
    // The matrix is stored by rows with the translation in m[3], m[7] and m[11]. The record keeps
    // the points as built, so a moved edge shows up only after the matrix is applied.
    double m[16];
    EXPECT_TRUE(DISP_OBJ_ask_transformation(block.edges[edge], m));
    const UI_GEOM_block_edge_s* record = block.edge_records[edge];
    std::array<Vec3, 2> ends;
    for (int k = 0; k < 2; ++k) {
      // The six numbers are x, y, z of the first end, then of the second.
      const double* p = record->points + 3 * k;
      ends[k] = {m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + m[3], m[4] * p[0] + m[5] * p[1] + m[6] * p[2] + m[7],
                 m[8] * p[0] + m[9] * p[1] + m[10] * p[2] + m[11]};
    }
    return ends;
  }
  Vec3 handle_position(int face) const {
    double m[16];
    EXPECT_TRUE(DISP_OBJ_ask_transformation(block.face_handles[face], m));
    // Adds the translation alone, which is enough for a handle that is shifted but neither turned
    // nor scaled.
    return Vec3::from(block.handle_records[face]->centre) + Vec3{m[3], m[7], m[11]};
  }
  // The box as drawn: every corner where its edges put it (each corner is an end of three edges).
  static void expect_near(const Vec3& a, const Vec3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
  }
  // Checks 24 edge ends, so edges that meet in a corner must still agree on it after a move. End k
  // of a record has to be the corner the edge table lists at k.
  void expect_box(const double low[3], const double high[3]) const {
    for (int e = 0; e < 12; ++e) {
      const auto ends = edge_ends(e);
      for (int k = 0; k < 2; ++k) {
        const int c = UI_GEOM_kBlockEdges[e][k];
        const Vec3 want{kCorner[c][0] > 0 ? high[0] : low[0], kCorner[c][1] > 0 ? high[1] : low[1],
                        kCorner[c][2] > 0 ? high[2] : low[2]};
        expect_near(ends[k], want, "edge " + std::to_string(e) + " end " + std::to_string(k));
      }
    }
  }

  // The order of these members matters: oper takes the address of workpiece, and the pool,
  // declared first, is destroyed after the others.
  platform::PoolGuard pool{"auto block"};
  ZQS::PARAM workpiece{"WORKPIECE", CAM_CLASS_MILL_GEOM};
  ZQS::PARAM oper{"CAVITY_MILL", CAM_CLASS_PMOP_CV, &workpiece};
  UI_GEOM_auto_block_s block;
  UI_GEOM_s geom;
};

TEST_F(AutoBlock, WithoutOffsetsTheBoxIsThePartsBoundingBox) {
  build();
  const double low[3] = {0, 0, 0}, high[3] = {10, 20, 5};
  expect_box(low, high);
  // Six face handles and twelve edges.
  EXPECT_EQ(host::geom::display_objects().size(), 18u);
  for (int face = 0; face < 6; ++face) {
    const host::geom::DisplayObject* handle = host::geom::display_object(block.face_handles[face]);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->type, 2);
    EXPECT_EQ(handle->shape, 7);
    // The display object points at the block's own record rather than at a copy.
    EXPECT_EQ(handle->record, block.handle_records[face]);
    EXPECT_EQ(block.handle_records[face]->size, 0.25);
    const UI_GEOM_block_face_s& f = UI_GEOM_kBlockFaces[face];
    const double* n = block.handle_records[face]->normal;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(n[i], i == f.axis ? f.sign : 0) << "face " << face;
  }
  for (int edge : block.edges) EXPECT_EQ(host::geom::display_object(edge)->type, 4);
  // -1 stands for no face, because 0 is a valid face index.
  EXPECT_EQ(block.dragged_face, -1);
  EXPECT_EQ(block.last_dragged_face, -1);

  UI_GEOM_auto_block_delete_display(&geom);
  EXPECT_TRUE(host::geom::display_objects().empty());
  EXPECT_EQ(block.handle_records[0], nullptr);
  EXPECT_EQ(block.owner, 0);
}

TEST_F(AutoBlock, SideOffsetsEnlargeTheBoxAndAFaceMoveStretchesOnlyItsOwnSide) {
  block.sides[UI_GEOM_XM_PLUS] = 2;
  block.sides[UI_GEOM_YM_MINUS] = 1;
  block.sides[UI_GEOM_ZM_MINUS] = 3;
  build();
  double low[3] = {0, -1, -3}, high[3] = {12, 20, 5};
  expect_box(low, high);
  // The handle follows its own side's offset, 10 + 2 = 12. Its y 10 and z 2.5 remain the middles
  // of the part's extents 0..20 and 0..5, unshifted by the offsets on YM- and ZM-.
  expect_near(handle_position(2), {12, 10, 2.5}, "the XM+ handle at its face's centre");
  // Each face moved by 4 from there: its own side of the box follows, the rest stays.
  for (int face = 0; face < 6; ++face) {
    SCOPED_TRACE("face " + std::to_string(face));
    // The distance is relative and counts outwards, so 4 raises a maximum and lowers a minimum.
    // The moves add up over the loop, ending at low (-4,-5,-7) and high (16,24,9).
    UI_GEOM_auto_block_move_face(&block, face, 4);
    const UI_GEOM_block_face_s& f = UI_GEOM_kBlockFaces[face];
    (f.sign > 0 ? high : low)[f.axis] += 4.0 * f.sign;
    expect_box(low, high);
  }
  // Inward again.
  UI_GEOM_auto_block_move_face(&block, 3, -4);
  // Face 3 is XM-, whose outward direction is -x, so a move of -4 brings low x from -4 back to 0.
  low[0] += 4;
  expect_box(low, high);
  EXPECT_EQ(block.sides[UI_GEOM_XM_PLUS], 2) << "a face move leaves the side offsets";
}

TEST_F(AutoBlock, APartWithoutExtentUsesTheMachineAxesAsNormals) {
  // With a single point all corners coincide and a cross product of the face's sides would be
  // zero, so the normals have to come from the axes.
  workpiece.set_tag_list(3000, {host::geom::create_point({3, 4, 5})});
  build();
  for (int face = 0; face < 6; ++face) {
    const UI_GEOM_block_face_s& f = UI_GEOM_kBlockFaces[face];
    for (int i = 0; i < 3; ++i) EXPECT_EQ(block.handle_records[face]->normal[i], i == f.axis ? f.sign : 0);
  }
  const double at[3] = {3, 4, 5};
  expect_box(at, at);
  UI_GEOM_auto_block_move_face(&block, 2, 1);
  for (int e : UI_GEOM_kBlockFaces[2].edges)
    for (const Vec3& p : edge_ends(e)) EXPECT_NEAR(p.x, 4, 1e-9) << "the face's edges follow it";
  // Both ends of such an edge are the same point, and one transformation sends them to the same
  // place, so it cannot span x 3 to 4. That is why expect_box is not used after this move.
  for (int e : UI_GEOM_kBlockFaces[2].perpendicular)
    for (const Vec3& p : edge_ends(e)) EXPECT_NEAR(p.x, 3, 1e-9) << "degenerate edges are left as they are";
}

// A dialog of the six side entries, wired to the block as the geometry dialog wires them.
struct SideDialog {
  UI_GEOM_s* geom;
  // The dialog items point into this array, so it must outlive the dialog; the test reads the
  // results from it afterwards.
  double values[6] = {};
};
int side_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<SideDialog*>(client);
  // The item index doubles as the side number, which works because side_dialog creates the items
  // in side order.
  UI_GEOM_auto_block_side_changed(d->geom, cb->index, mtAskItemReal(cb->dialog, cb->index));
  return 0;
}
int side_dialog(SideDialog* d) {
  const char* labels[6] = {"XM+", "XM-", "YM+", "YM-", "ZM+", "ZM-"};
  MT_item_s items[6];
  for (int i = 0; i < 6; ++i) {
    MT_initialize_item(&items[i], MT_KIND_REAL, labels[i]);
    items[i].real_value = &d->values[i];
    MT_add_callback(&items[i], MT_REASON_VALUE_CHANGED, side_changed, d);
  }
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  return mtDialogExtended("Blank", "Blank", 6, items, &attrs);
}

TEST_F(AutoBlock, DraggingXmPlusShowsTheOffsetAndStoresItOnRelease) {
  build();
  UI_GEOM_auto_block_register_gestures(&geom);
  // Side i is shown in dialog item i, matching the order of the labels in side_dialog.
  for (int i = 0; i < 6; ++i) geom.side_entries[i] = i;
  SideDialog dialog{&geom};
  // The handle reaches 0.25 out of its face (x 10) in the top view: the cursor at x 10.25 grabs it.
  const double reach = 0.25;
  // These steps need the open dialog, so they run once side_dialog below has opened it, not at
  // this point.
  ui.run("drag XM+ out by 5", [&] {
    geom.dialog = host::find_open_dialog("Blank");
    ASSERT_TRUE(host::gesture_drag_begin(block.face_handles[2], {10 + reach, 10, 0}));
    EXPECT_EQ(block.dragged_face, 2);
    ASSERT_TRUE(host::gesture_drag_step({12 + reach, 10, 0}));
    // The offset is measured from where the handle was grabbed: 15.25 - 10.25 = 5, not the sum of
    // the steps 2 and 5.
    ASSERT_TRUE(host::gesture_drag_step({15 + reach, 10, 0}));
    EXPECT_EQ(geom.dialog->widget(0).real_value, 5.0) << "shown while dragging";
    EXPECT_EQ(block.sides[UI_GEOM_XM_PLUS], 0.0) << "stored only on release";
    ASSERT_TRUE(host::gesture_drag_end());
    EXPECT_EQ(block.sides[UI_GEOM_XM_PLUS], 5.0);
    EXPECT_EQ(block.last_dragged_face, 2);
    EXPECT_EQ(block.dragged_face, -1);
    const double low[3] = {0, 0, 0}, high[3] = {15, 20, 5};
    expect_box(low, high);

    // Inward beyond the start: it stops at offset 0.
    ASSERT_TRUE(host::gesture_drag_begin(block.face_handles[2], {15 + reach, 10, 0}));
    // From 15.25 to 3 is -12.25, which would take the offset from 5 to -7.25; it is held at 0 and
    // the face stops at x 10.
    ASSERT_TRUE(host::gesture_drag_step({3, 10, 0}));
    ASSERT_TRUE(host::gesture_drag_end());
    EXPECT_EQ(block.sides[UI_GEOM_XM_PLUS], 0.0);
    EXPECT_EQ(geom.dialog->widget(0).real_value, 0.0);
    const double back[3] = {10, 20, 5};
    expect_box(low, back);

    // An edge is not dragged: the filter keeps it still.
    EXPECT_FALSE(host::gesture_drag_begin(block.edges[0], {0, 0, 0}));
  });
  // Typing a side moves only its face; a negative value becomes 0.
  ui.set("ZM-", "2").set("YM+", "-3").ok();
  side_dialog(&dialog);
  // The drags ended at offset 0, so x is back at 10; ZM- 2 lowers z to -2, and the -3 typed for
  // YM+ leaves y at 20.
  const double low[3] = {0, 0, -2}, high[3] = {10, 20, 5};
  expect_box(low, high);
  EXPECT_EQ(block.sides[UI_GEOM_ZM_MINUS], 2.0);
  EXPECT_EQ(dialog.values[UI_GEOM_YM_PLUS], 0.0) << "written back into the entry";
}

TEST_F(AutoBlock, WhileADragWritesAnEntryTheEntryDoesNotMoveTheBlock) {
  build();
  // Set by hand to stand in for a drag in progress. Without this guard, the value a drag writes
  // into an entry could come back through the change callback and move the face a second time.
  block.busy = 1;
  UI_GEOM_auto_block_side_changed(&geom, UI_GEOM_XM_MINUS, 7);
  const double low[3] = {0, 0, 0}, high[3] = {10, 20, 5};
  expect_box(low, high);
  EXPECT_EQ(block.sides[UI_GEOM_XM_MINUS], 0.0);
  block.busy = 0;
  // The same call with the flag cleared takes effect: 7 outwards on XM- puts low x at -7, which
  // shows that the flag alone held it back.
  UI_GEOM_auto_block_side_changed(&geom, UI_GEOM_XM_MINUS, 7);
  const double moved[3] = {-7, 0, 0};
  expect_box(moved, high);
}

}  // namespace auto_block_tests
