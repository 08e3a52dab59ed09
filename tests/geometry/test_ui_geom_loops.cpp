// Hole loops of the sample's faces in the "Loops in Face Custom Status"
// dialog (PAD with two round holes, TOP with the pocket's rim), and the
// face displays by loops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/ui_geom_loops.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "platform/guards.hpp"
#include "sample_setup.hpp"

namespace loops_tests {

using host::geom::find_by_name;
using host::geom::is_highlighted;

// Calls the loops dialog and the face displays directly on the hole loops of a sample face,
// without the milling geometry dialog around them. Steps queued with run look at the highlighting
// and the status line while the dialog is open; what was stored is read from the loops afterwards.
class LoopsInFace : public host::testing::HostTest {
 protected:
  LoopsInFace() : part(host::testing::make_sample_part()) {}

  // Adds a new item for the face to the list at each call and returns that item's loops, so
  // changes made by the dialog can be read through the same pointer.
  RING_header_s* holes_of(const char* face) {
    RING_node_s* item = CAMGEOM_create_item(list, find_by_name(face));
    return CAMGEOM_ask_solid_hole(item);
  }
  // Reads holes->first without a check, so the ring must not be null.
  static std::vector<int> statuses(const RING_header_s* holes) {
    std::vector<int> out;
    for (const RING_node_s* n = holes->first; n; n = n->next) out.push_back(CAMGEOM_ask_hole_loop(n)->status);
    return out;
  }

  host::testing::SamplePart part;
  // Declared before list, whose initialiser takes the pool from it.
  platform::PoolGuard pool{"loops"};
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
};

// With a single loop there is no next one to show, so Next stores the toggle and then closes the
// dialog with an answer of its own, which the caller can tell from OK and Cancel.
TEST_F(LoopsInFace, OneHoleNextEndsWith3AfterStoringTheToggle) {
  RING_header_s* holes = holes_of("TOP");
  ASSERT_EQ(RING_count(holes), 1);
  ui.run("the rim highlighted", [this] {
    for (tag_t edge : part.pocket_edges) EXPECT_TRUE(is_highlighted(edge));
    EXPECT_EQ(host::prompt_area(), "Edit Custom Status of Loop in Face");
    EXPECT_EQ(host::status_area(), "Edit Loop 1 of 1 in Face ");
  });
  ui.set("Ignore Loop in Face", "on").press("Next");
  EXPECT_EQ(UI_GEOM_loops_in_face_dialog(holes, false), UI_GEOM_LOOPS_NEXT);
  EXPECT_EQ(statuses(holes), (std::vector<int>{1}));
  EXPECT_FALSE(is_highlighted(part.pocket_edges[0])) << "the loop unhighlighted at the end";
  EXPECT_TRUE(is_highlighted(part.top)) << "not editing: the face item highlighted";
  const auto& shown = ui.dialogs().back();
  EXPECT_EQ(shown.title, "Loops in Face Custom Status");
  EXPECT_EQ(shown.cue, "Edit Custom Status of Loop in Face");
  EXPECT_EQ(shown.shown("Next")->pixmap, "smallrightarrow");
}

// Next stores 1 for loop 1 and 0 for loop 2, then wraps to loop 1. Previous wraps back to loop 2,
// where the toggle is switched on but Cancel drops it. What remains is 1 and 0: Cancel undoes no
// earlier move.
TEST_F(LoopsInFace, StepsWrapAndCancelKeepsWhatTheMovesStored) {
  RING_header_s* holes = holes_of("PAD");
  ui.set("Ignore Loop in Face", "on").press("Next");  // stored into loop 1
  ui.run("second", [] { EXPECT_EQ(host::status_area(), "Edit Loop 2 of 2 in Face "); });
  ui.press("Next");
  ui.run("wrapped", [this] {
    EXPECT_EQ(host::status_area(), "Edit Loop 1 of 2 in Face ");
    EXPECT_TRUE(is_highlighted(part.pad_hole_edges[0]));
    EXPECT_FALSE(is_highlighted(part.pad_hole_edges[1]));
  });
  ui.press("Previous").set("Ignore Loop in Face", "on").cancel();  // loop 2, not stored
  EXPECT_EQ(UI_GEOM_loops_in_face_dialog(holes, true), MT_ANSWER_CANCEL);
  EXPECT_EQ(statuses(holes), (std::vector<int>{1, 0}));
  // Editing: the face shown by its outline and its kept hole.
  EXPECT_TRUE(is_highlighted(part.pad_edges[0]));
  EXPECT_TRUE(is_highlighted(part.pad_hole_edges[1]));
  EXPECT_FALSE(is_highlighted(part.pad_hole_edges[0]));
}

// The outer edge brings a message and leaves the dialog open. The hole edge then makes loop 2
// current without storing anything for loop 1, so OK ends with 0 and 1.
TEST_F(LoopsInFace, PickingAnOuterEdgeIsRefusedAndAHoleEdgeMakesItsLoopCurrent) {
  RING_header_s* holes = holes_of("PAD");
  ui.pick("PAD_EDGE_2");
  ui.pick("PAD_HOLE_EDGE_2");
  ui.run("the second loop", [this] {
    EXPECT_EQ(host::status_area(), "Edit Loop 2 of 2 in Face ");
    EXPECT_TRUE(is_highlighted(part.pad_hole_edges[1]));
    EXPECT_FALSE(is_highlighted(part.pad_hole_edges[0]));
    // The refused edge must not stay highlighted.
    EXPECT_FALSE(is_highlighted(part.pad_edges[1]));
  });
  ui.set("Ignore Loop in Face", "on").ok();
  EXPECT_EQ(UI_GEOM_loops_in_face_dialog(holes, false), MT_ANSWER_OK);
  EXPECT_EQ(statuses(holes), (std::vector<int>{0, 1}));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Loops in Face Custom Status");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"Not a valid", "loop in face"}));
}

TEST_F(LoopsInFace, DisplaysShowKeptLoopsAndDrawIgnoredOnes) {
  RING_header_s* holes = holes_of("PAD");
  // Both loops are set to ignored, so the display has no hole to show and the drawing below has
  // two.
  for (RING_node_s* n = holes->first; n; n = n->next) CAMGEOM_ask_hole_loop(n)->status = 1;
  UI_GEOM_loops_display(holes, true);
  for (tag_t edge : part.pad_edges) EXPECT_TRUE(is_highlighted(edge));
  for (tag_t edge : part.pad_hole_edges) EXPECT_FALSE(is_highlighted(edge)) << "all loops ignored: outer edges only";
  const std::size_t before = host::geometry_shown().size();
  UI_GEOM_loops_draw_ignored(holes, 181);
  // One entry for each of the two ignored loops, in the colour passed in.
  ASSERT_EQ(host::geometry_shown().size(), before + 2);
  EXPECT_EQ(host::geometry_shown().back().call, "CAMGEOM_display_entity");
  EXPECT_EQ(host::geometry_shown().back().colour, 181);
  UI_GEOM_loops_display(holes, false);
  for (tag_t edge : part.pad_edges) EXPECT_FALSE(is_highlighted(edge));

  // A face without holes: its item alone, and the dialog has nothing to show.
  RING_header_s* none = holes_of("POCKET_FLOOR");
  UI_GEOM_loops_display(none, true);
  EXPECT_TRUE(is_highlighted(part.pocket_floor));
  // Without loops, or with a null ring, the answer is Cancel at once; the last check confirms that
  // no dialog was opened.
  EXPECT_EQ(UI_GEOM_loops_in_face_dialog(none, false), MT_ANSWER_CANCEL);
  EXPECT_EQ(UI_GEOM_loops_in_face_dialog(nullptr, false), MT_ANSWER_CANCEL);
  EXPECT_TRUE(ui.dialogs().empty());
}

}  // namespace loops_tests
