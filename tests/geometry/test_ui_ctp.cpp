// The "Topology" dialog over polyhedral boxes and loose squares: what it
// shows of each shell (face and edge classes, material-side arrows and
// marks, the message line), stepping, unifying, reversing, rebuilding, and
// removing shells, which reach the list only with OK.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry/ui_ctp.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/topology.hpp"
#include "host/geom/curve.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "platform/guards.hpp"
#include "sample_topology.hpp"

namespace ctp_dialog_tests {

using host::geom::is_highlighted;
using host::geom::TempDisplay;
using host::geom::Vec3;
using host::testing::make_sample_box;
using host::testing::SampleBox;

// Plays scripted input into the Topology dialog and checks the dialog, the display and the
// geometry list. The fixture fills a list with the faces of sample boxes; a test then queues
// presses, field changes, callbacks and a closing answer on ui, and inspect() opens the dialog and
// works through them in order. Callbacks therefore see the dialog while it is up, and the checks
// after inspect() see what remains once it has closed. The constants are positions in the dialog's
// entry list, counted from 0 with labels and separators included.
constexpr int kFaces = 10, kEdges = 11, kUnify = 6, kReverse = 7, kRemove = 14;

class TopologyDialog : public host::testing::HostTest {
 protected:
  // Side 0 leaves the items as they were created; another value is set as the material side of
  // each face. The nodes come back in the order of the box's faces, so a test can turn a single
  // face afterwards.
  std::vector<RING_node_s*> add(const SampleBox& box, int side = 0) {
    std::vector<RING_node_s*> nodes;
    for (tag_t face : box.faces) {
      nodes.push_back(CAMGEOM_create_item(list, face));
      if (side) CAMGEOM_init_item(nodes.back(), 0, 0, side);
    }
    return nodes;
  }
  // A cube of edge 10 starting at x. Boxes placed at 0, 20 and 40 have gaps of 10, far above the
  // tolerance, so each becomes its own shell.
  SampleBox box(double x, const char* name) { return make_sample_box({x, 0, 0}, {x + 10, 10, 10}, name); }
  // Distance and angle go in as starting tolerances and come back through the same members, where
  // the tests read the values reported.
  int inspect() { return UI_CTP_inspect_topology(list, up, &distance, &angle); }

  static host::DialogSession& dialog() {
    host::DialogSession* d = host::find_open_dialog("Topology");
    // Thrown because a reference cannot stand for a missing dialog, and the callers use the result
    // unchecked.
    if (!d) throw std::runtime_error("Topology is not up");
    return *d;
  }
  // The entries of an option menu that can be chosen now.
  static std::vector<int> offered(int index) {
    // The result holds option positions, so {3, 8} for the edge menu means that Interior and
    // Convex can be chosen.
    std::vector<int> out;
    for (int k = 0; k < static_cast<int>(dialog().item(index).options.size()); ++k)
      if (dialog().optionSensitive(index, k)) out.push_back(k);
    return out;
  }
  static int count_of(TempDisplay::Kind kind) {
    const auto& shown = host::geom::temp_displays();
    return static_cast<int>(std::count_if(shown.begin(), shown.end(), [kind](const TempDisplay& t) { return t.kind == kind; }));
  }
  static int arrows() { return count_of(TempDisplay::Kind::ConeHeads); }
  static int highlighted(const std::array<tag_t, 6>& faces) {
    return static_cast<int>(std::count_if(faces.begin(), faces.end(), is_highlighted));
  }
  int shells() {
    int n = 0;
    // Walks the anchors stored with the list, so it also counts the shells after the dialog has
    // closed.
    for (CTP_shell_s* s = CTP_ask_first_anchor(list); s; s = CTP_ask_next_anchor(s)) ++n;
    return n;
  }
  std::vector<int> sides() {
    std::vector<int> out;
    // The sides come out in ring order, the order in which the faces were added.
    for (const RING_node_s* n = list->first; n; n = n->next) out.push_back(CAMGEOM_ask_item(n)->material_side);
    return out;
  }

  // Must stay declared before the list: members are initialised in declaration order, and the list
  // is created in this pool.
  platform::PoolGuard pool{"topology dialog"};
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  ZQS::Math::Vector3 up{0, 0, 1};
  // Both start above the lowest accepted values, 1e-6 and 0.1, so a test that leaves them alone
  // gets them back unchanged.
  double distance = 0.01, angle = 2.0;
};

TEST_F(TopologyDialog, OpensOnTheFirstShellWithItsEntriesAndClassesShown) {
  const SampleBox a = box(0, "A"), b = box(20, "B");
  add(a);
  add(b);
  // Distance and angle both start below their lowest accepted values, to show that they are
  // raised.
  distance = 0.0;
  angle = 0.05;
  ui.run("the first shell", [&] {
    EXPECT_EQ(host::status_area(), "Inspect or editing shell 1 of 2 ");
    EXPECT_EQ(highlighted(a.faces), 6);
    EXPECT_EQ(highlighted(b.faces), 0);
    // A closed box: consistent, its twelve edges convex.
    EXPECT_EQ(offered(kFaces), (std::vector<int>{1}));
    EXPECT_EQ(dialog().widget(kFaces).int_value, 1);
    // Each of the twelve edges joins two faces, which makes it Interior, and has its material
    // inside the corner, which makes it Convex.
    EXPECT_EQ(offered(kEdges), (std::vector<int>{3, 8}));
    EXPECT_EQ(dialog().widget(kEdges).int_value, 3) << "the lowest entry after Undefined with edges";
    // Unify All is for shells whose faces disagree or are undefined, Reverse All for consistent
    // ones, so the two are never sensitive together in these tests.
    EXPECT_FALSE(dialog().widget(kUnify).sensitive);
    EXPECT_TRUE(dialog().widget(kReverse).sensitive);
    EXPECT_TRUE(dialog().widget(kRemove).sensitive);
    // The arrow of the first face (the bottom): its normal, down.
    ASSERT_EQ(arrows(), 1);
    EXPECT_EQ(host::geom::temp_displays().back().points[0].z, 0.0);
    EXPECT_EQ(host::geom::temp_displays().back().directions[0].z, -1.0);
  });
  ui.cancel();
  EXPECT_EQ(inspect(), UI_CTP_ANSWER_CANCEL);
  EXPECT_EQ(distance, 1e-6) << "raised at once, reported even on Cancel";
  EXPECT_EQ(angle, 0.1);

  // The record keeps the entries as they were when the dialog was shown, so they can be checked
  // after it has closed.
  const host::DialogRecord& shown = ui.dialogs().back();
  EXPECT_EQ(shown.title, "Topology");
  EXPECT_EQ(shown.cue, "Inspect or edit topology");
  const std::vector<std::string> labels = {"Tolerances", "Distance", "Angle", "Rebuild Topology", "", "Material Side",
                                           "Unify All", "Reverse All", "", "Inspect or edit Shell", "Faces", "Edges",
                                           "Display Material Side", "Refresh Before Display", "Remove Shell",
                                           "Previous", "Next"};
  const std::vector<int> kinds = {MT_KIND_LABEL,  MT_KIND_REAL,      MT_KIND_REAL,   MT_KIND_BUTTON, MT_KIND_SEPARATOR,
                                  MT_KIND_LABEL,  MT_KIND_BUTTON,    MT_KIND_BUTTON, MT_KIND_SEPARATOR,
                                  MT_KIND_LABEL,  MT_KIND_OPTION_MENU, MT_KIND_OPTION_MENU, MT_KIND_TOGGLE,
                                  MT_KIND_TOGGLE, MT_KIND_BUTTON,    MT_KIND_BUTTON, MT_KIND_BUTTON};
  // The dialog may have further entries after these; the positions of the listed ones are what the
  // constants above depend on.
  ASSERT_GE(shown.at_show.size(), labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(shown.at_show[i].label, labels[i]) << "entry " << i;
    EXPECT_EQ(shown.at_show[i].kind, kinds[i]) << "entry " << i;
  }
  EXPECT_EQ(shown.at_show[1].value, "1e-06");
  EXPECT_EQ(shown.at_show[2].value, "0.1");
  EXPECT_EQ(shown.at_show[12].value, "on");
  EXPECT_EQ(shown.at_show[13].value, "on");
  EXPECT_EQ(shown.at_show[kFaces].choices, (std::vector<std::string>{"Undefined", "Same", "Opposite"}));
  EXPECT_EQ(shown.at_show[kEdges].choices,
            (std::vector<std::string>{"Undefined", "Nonmanifold", "Exterior", "Interior", "Inconsistent", "Complex",
                                      "Tangent", "Concave", "Convex"}));
  EXPECT_EQ(shown.at_show[15].pixmap, "smallleftarrow");
  EXPECT_EQ(shown.at_show[16].pixmap, "smallrightarrow");
  EXPECT_EQ(shells(), 2) << "Cancel keeps the topology built";
  EXPECT_EQ(highlighted(a.faces), 0) << "the attention display cleared at the end";
  EXPECT_EQ(arrows(), 0);
}

// Side 2 on all six faces is as consistent as side 1, so they appear under Same and not under
// Opposite. The changed side shows in the edges, which count as concave (7) instead of convex (8).
TEST_F(TopologyDialog, AllFacesOfClassTwoShowUnderSameAndReverseStaysAfterCancel) {
  const SampleBox a = box(0, "A");
  add(a, 2);
  ui.run("material outside", [&] {
    EXPECT_EQ(offered(kFaces), (std::vector<int>{1}));
    EXPECT_EQ(dialog().widget(kFaces).int_value, 1);
    EXPECT_TRUE(dialog().widget(kReverse).sensitive);
    EXPECT_FALSE(dialog().widget(kUnify).sensitive);
    EXPECT_EQ(offered(kEdges), (std::vector<int>{3, 7})) << "concave";
  });
  // Choosing a class shows its faces with one arrow each, six here, whereas opening the dialog
  // draws an arrow for the first face alone.
  ui.set("Faces", "Same");
  ui.run("the six faces with their arrows, pointing in", [&] {
    EXPECT_EQ(highlighted(a.faces), 6);
    ASSERT_EQ(arrows(), 6);
    // The bottom's normal points down (z = -1); with the material on the other side the arrow is
    // turned to +1.
    EXPECT_EQ(host::geom::temp_displays().front().directions[0].z, 1.0) << "the bottom's arrow turned up";
  });
  ui.press("Reverse All");
  ui.run("class 1 now", [&] { EXPECT_EQ(offered(kEdges), (std::vector<int>{3, 8})); });
  ui.cancel();
  EXPECT_EQ(inspect(), UI_CTP_ANSWER_CANCEL);
  // Reverse All writes to the list's items at once, unlike a removal, which waits for OK.
  EXPECT_EQ(sides(), std::vector<int>(6, 1)) << "a material side changed stays after Cancel";
}

TEST_F(TopologyDialog, RemovedShellsLeaveOnlyWithOk) {
  struct Case {
    const char* close;
    int answer;
    int items_left;
    int shells_left;
  };
  // Two boxes give 12 items. OK drops the six faces of the marked one and leaves one shell; Cancel
  // and Back leave all 12 items and both shells.
  for (const Case c : {Case{"cancel", UI_CTP_ANSWER_CANCEL, 12, 2}, Case{"back", UI_CTP_ANSWER_BACK, 12, 2},
                       Case{"ok", UI_CTP_ANSWER_OK, 6, 1}}) {
    SCOPED_TRACE(c.close);
    // The three cases share the fixture's list, so the faces left by the previous pass must go
    // first.
    CAMGEOM_delete_list(list);
    const SampleBox a = box(0, "A"), b = box(20, "B");
    add(a);
    add(b);
    ui.press("Remove Shell");
    ui.run("one shell left", [&] {
      EXPECT_EQ(host::status_area(), "Inspect or editing shell 1 of 1 ");
      EXPECT_EQ(highlighted(b.faces), 6);
      // The last unmarked shell cannot be removed, so OK cannot empty the list this way.
      EXPECT_FALSE(dialog().widget(kRemove).sensitive);
    });
    ui.press("Next").press("Previous");
    ui.run("stepping does nothing", [&] {
      EXPECT_EQ(host::status_area(), "Inspect or editing shell 1 of 1 ");
      EXPECT_EQ(highlighted(b.faces), 6);
    });
    ui.script(c.close);
    EXPECT_EQ(inspect(), c.answer);
    EXPECT_EQ(RING_count(list), c.items_left);
    EXPECT_EQ(shells(), c.shells_left);
    EXPECT_EQ(CAMGEOM_is_eid_in_list(list, a.faces[0], nullptr), c.answer != UI_CTP_ANSWER_OK);
  }
}

TEST_F(TopologyDialog, NoRemovalFromABlankListOrBesideItemsTheTopologyCannotStandFor) {
  struct Case {
    const char* what;
    int list_type;
    int item_kind;
  };
  for (const Case c : {Case{"blank list", GM_LIST_BLANK, 0}, Case{"item of kind 4", 1, 4},
                       Case{"item of kind 99", 1, 99}}) {
    SCOPED_TRACE(c.what);
    CAMGEOM_delete_list(list);
    // The type is stored in the list header, which all cases share, so it is saved here and put
    // back at the end of the pass.
    const int previous_type = list->list_type;
    list->list_type = c.list_type;
    add(box(0, "A"));
    add(box(20, "B"));
    // A single item of another kind is enough to block removal for the whole list. Kind 0 in the
    // table means that the items stay as they are.
    if (c.item_kind) CAMGEOM_ask_item(list->last)->kind = c.item_kind;
    ui.run("Remove Shell greyed", [] { EXPECT_FALSE(dialog().widget(kRemove).sensitive); });
    ui.cancel();
    EXPECT_EQ(inspect(), UI_CTP_ANSWER_CANCEL);
    list->list_type = previous_type;
  }
}

TEST_F(TopologyDialog, StepsWrapAndSkipMarkedShells) {
  const SampleBox a = box(0, "A"), b = box(20, "B"), c = box(40, "C");
  add(a);
  add(b);
  add(c);
  // From shell 1 of 3, Previous wraps to shell 3.
  ui.press("Previous");
  ui.run("wrapped back", [&] {
    EXPECT_EQ(host::status_area(), "Inspect or editing shell 3 of 3 ");
    EXPECT_EQ(highlighted(c.faces), 6);
    EXPECT_EQ(highlighted(a.faces), 0) << "the shell shown before cleared";
  });
  ui.press("Next");
  ui.run("wrapped on", [&] { EXPECT_EQ(host::status_area(), "Inspect or editing shell 1 of 3 "); });
  ui.press("Next").press("Remove Shell");  // B marked
  // A marked shell no longer counts: after B is marked, C moves from index 3 to index 2 and the
  // total falls to 2.
  ui.run("C takes B's index", [&] {
    EXPECT_EQ(host::status_area(), "Inspect or editing shell 2 of 2 ");
    EXPECT_EQ(highlighted(c.faces), 6);
  });
  ui.press("Next");
  ui.run("B is skipped", [&] {
    EXPECT_EQ(host::status_area(), "Inspect or editing shell 1 of 2 ");
    EXPECT_EQ(highlighted(a.faces), 6);
  });
  ui.ok();
  EXPECT_EQ(inspect(), UI_CTP_ANSWER_OK);
  EXPECT_FALSE(CAMGEOM_is_eid_in_list(list, b.faces[0], nullptr));
  // Three boxes of six faces make 18 items; removing B leaves 12.
  EXPECT_EQ(RING_count(list), 12);
}

TEST_F(TopologyDialog, ShellsFoundByIndexAmongTheUnmarkedOnes) {
  // Seven faces bounded by their surfaces' outlines: a shell each.
  std::vector<tag_t> faces;
  for (int i = 0; i < 7; ++i) {
    // Each square is 10 wide and starts 20 after the one before, so no two of them touch.
    faces.push_back(host::geom::create_face(host::geom::Surface::plane({20.0 * i, 0, 0}, {}, 0, 10, 0, 10)));
    CAMGEOM_create_item(list, faces.back());
  }
  struct Step {
    const char* press;
    const char* status;
    int face;  // the face shown, from 0
  };
  // Removing faces 1 and 2 leaves 0, 3, 4, 5 and 6, so index 2 shows face 3. Removing face 6 at
  // index 5 leaves four shells, and the index drops to 4, which is face 5.
  const Step steps[] = {
      {"Next", "Inspect or editing shell 2 of 7 ", 1},
      {"Remove Shell", "Inspect or editing shell 2 of 6 ", 2},
      {"Remove Shell", "Inspect or editing shell 2 of 5 ", 3},
      {"Previous", "Inspect or editing shell 1 of 5 ", 0},
      {"Previous", "Inspect or editing shell 5 of 5 ", 6},
      {"Remove Shell", "Inspect or editing shell 4 of 4 ", 5},  // the last removed: the index follows the count
      {"Next", "Inspect or editing shell 1 of 4 ", 0},
      {"Next", "Inspect or editing shell 2 of 4 ", 3},
      {"Next", "Inspect or editing shell 3 of 4 ", 4},
      {"Next", "Inspect or editing shell 4 of 4 ", 5},
      {"Previous", "Inspect or editing shell 3 of 4 ", 4},
  };
  for (const Step& step : steps) {
    ui.press(step.press);
    // The callback runs later, inside inspect(), when the loop variable is gone. The step is
    // therefore captured by value, while the faces can be captured by reference because they
    // outlive the call.
    ui.run(step.status, [&faces, step] {
      EXPECT_EQ(host::status_area(), step.status);
      // Checks all seven faces, so a highlight left over from an earlier shell fails as well.
      for (std::size_t f = 0; f < faces.size(); ++f)
        EXPECT_EQ(is_highlighted(faces[f]), static_cast<int>(f) == step.face) << step.status << " face " << f;
    });
  }
  ui.ok();
  EXPECT_EQ(inspect(), UI_CTP_ANSWER_OK);
  std::vector<bool> kept;
  for (tag_t face : faces) kept.push_back(CAMGEOM_is_eid_in_list(list, face, nullptr));
  // Faces 1, 2 and 6 were marked in the steps above; the other four keep their items.
  EXPECT_EQ(kept, (std::vector<bool>{true, false, false, true, true, true, false}));
  EXPECT_EQ(shells(), 4);
}

TEST_F(TopologyDialog, InteriorShowsEveryEdgeOfTwoFacesAndUnifyMakesTheShellConsistent) {
  const SampleBox a = box(0, "A");
  std::vector<RING_node_s*> nodes = add(a);
  // Gives one face of the closed box the opposite side, so its four edges disagree with their
  // neighbours while the other eight stay convex.
  CAMGEOM_init_item(nodes[1], 0, 0, 2);  // the top turned
  ui.run("inconsistent", [&] {
    EXPECT_TRUE(dialog().widget(kUnify).sensitive);
    EXPECT_FALSE(dialog().widget(kReverse).sensitive);
    EXPECT_EQ(offered(kFaces), (std::vector<int>{1, 2}));
    EXPECT_EQ(offered(kEdges), (std::vector<int>{3, 4, 8}));
    EXPECT_EQ(arrows(), 0) << "no arrow for an inconsistent shell";
  });
  // Choosing an edge class draws it at once, so the marks are switched off first to leave the
  // highlighting alone.
  ui.set("Display Material Side", "off").set("Edges", "Interior");
  ui.run("inconsistent and convex edges together", [&] {
    // Interior takes in every edge between two faces whatever its finer class, so all twelve light
    // up.
    for (tag_t edge : a.edges) EXPECT_TRUE(is_highlighted(edge));
    EXPECT_EQ(count_of(TempDisplay::Kind::Polyline), 0) << "modelling edges are highlighted, not drawn";
  });
  ui.set("Edges", "Inconsistent");
  ui.run("the top's four edges alone", [&] {
    const std::vector<std::uint32_t> top = CAMGEOM_ask_edges(a.faces[1]);
    int shown = 0;
    for (tag_t edge : a.edges) shown += is_highlighted(edge);
    // A count of four together with the four edges of the top shows that no other edge is
    // highlighted.
    EXPECT_EQ(shown, 4);
    for (std::uint32_t edge : top) EXPECT_TRUE(is_highlighted(edge));
  });
  ui.set("Faces", "Opposite");
  // The faces are split by side into groups of five and one; Opposite stands for the smaller
  // group.
  ui.run("the smaller class: the top", [&] {
    EXPECT_EQ(highlighted(a.faces), 1);
    EXPECT_TRUE(is_highlighted(a.faces[1]));
  });
  ui.press("Unify All");
  ui.run("consistent", [&] {
    EXPECT_FALSE(dialog().widget(kUnify).sensitive);
    EXPECT_TRUE(dialog().widget(kReverse).sensitive);
  });
  ui.ok();
  EXPECT_EQ(inspect(), UI_CTP_ANSWER_OK);
  // All six end on side 1: the single turned face was brought in line with the other five, not the
  // other way round.
  EXPECT_EQ(sides(), std::vector<int>(6, 1));
}

// Each face's edges are read with that face: every edge of a box shows once
// from each of its two faces, with a mark drawn for each.
TEST_F(TopologyDialog, EachFaceShowsItsOwnEdgesWithTheirMarks) {
  const SampleBox a = box(0, "A");
  add(a, 1);
  ui.set("Edges", "Interior");
  ui.run("every edge from both its faces", [&] {
    for (tag_t edge : a.edges) EXPECT_TRUE(is_highlighted(edge));
    // Twelve edges, two faces for each and two strokes for each mark give 48 lines.
    EXPECT_EQ(count_of(TempDisplay::Kind::Line), 2 * 2 * static_cast<int>(a.edges.size()))
        << "two strokes for each face of each edge";
  });
  // Edges is set again to redraw with the marks off. Refresh Before Display is still on, so the 48
  // strokes are cleared first and the count falls to 0.
  ui.set("Display Material Side", "off").set("Edges", "Interior");
  ui.run("the same edges without marks", [&] {
    for (tag_t edge : a.edges) EXPECT_TRUE(is_highlighted(edge));
    EXPECT_EQ(count_of(TempDisplay::Kind::Line), 0);
  });
  ui.cancel();
  EXPECT_EQ(inspect(), UI_CTP_ANSWER_CANCEL);
}

TEST_F(TopologyDialog, AFailedUnifyIsClearedAndTheSheetStaysUndefined) {
  const SampleBox a = box(0, "A");
  // A single open face has no neighbour to compare with, so its side depends on the up vector,
  // which here lies in the plane of the face and gives no answer.
  CAMGEOM_create_item(list, a.faces[4]);  // the left side alone: its class cannot be told
  up = {0, 0, 1};                          // across its normal: the core cannot decide
  ui.press("Unify All");
  ui.run("still undefined, failure cleared", [&] {
    // The failure flag is stored with the list, so the dialog has to clear it after the attempt.
    EXPECT_FALSE(CTP_ask_mside_unify_failure(list));
    EXPECT_EQ(offered(kFaces), (std::vector<int>{0}));
    EXPECT_EQ(dialog().widget(kFaces).int_value, 0);
    EXPECT_TRUE(dialog().widget(kUnify).sensitive);
    EXPECT_FALSE(dialog().widget(kRemove).sensitive) << "a single shell";
  });
  ui.cancel();
  EXPECT_EQ(inspect(), UI_CTP_ANSWER_CANCEL);
}

TEST_F(TopologyDialog, ADuplicateShellSaysSo) {
  const SampleBox a = box(0, "A");
  add(a);
  // Adding the same faces a second time builds a second shell over the same geometry, which the
  // message line marks as a duplicate.
  add(a);
  ui.run("first", [] { EXPECT_EQ(host::status_area(), "Inspect or editing shell 1 of 2 "); });
  ui.press("Next");
  ui.run("repeated", [] { EXPECT_EQ(host::status_area(), "Inspect or editing shell 2 of 2 (duplicate)"); });
  ui.cancel();
  EXPECT_EQ(inspect(), UI_CTP_ANSWER_CANCEL);
}

TEST_F(TopologyDialog, NoShellNoDialog) {
  CAMGEOM_append_item(list, host::geom::create_point({1, 2, 3}));
  CAMGEOM_append_item(list, host::geom::create_plane({0, 0, 0}, {0, 0, 1}));
  // The tolerance is raised even though no dialog opens, so the caller gets a usable value with
  // this answer too.
  distance = 0.0;
  EXPECT_EQ(inspect(), UI_CTP_ANSWER_NO_TOPOLOGY);
  EXPECT_EQ(distance, 1e-6);
  EXPECT_TRUE(ui.dialogs().empty());
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Topology");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"No topology for planes or points"}));
  // A null list gives the same answer as a list without faces. It comes last so that the message
  // count above covers the first call alone.
  EXPECT_EQ(UI_CTP_inspect_topology(nullptr, up, &distance, &angle), UI_CTP_ANSWER_NO_TOPOLOGY);
}

TEST_F(TopologyDialog, AnUnchangedOkChangesNothing) {
  add(box(0, "A"));
  // The second box has side 2, so the comparison of sides would also notice an OK that makes the
  // shells alike.
  add(box(20, "B"), 2);
  const std::vector<int> before = sides();
  ui.ok();
  EXPECT_EQ(inspect(), UI_CTP_ANSWER_OK);
  EXPECT_EQ(distance, 0.01);
  EXPECT_EQ(angle, 2.0);
  EXPECT_EQ(sides(), before);
  EXPECT_EQ(RING_count(list), 12);
  EXPECT_EQ(shells(), 2);
}

TEST_F(TopologyDialog, EndOfInputCancelsOnce) {
  add(box(0, "A"));
  add(box(20, "B"));
  // The script ends without a closing answer. The dialog must take this as Cancel and not open
  // again, hence the check for exactly one dialog.
  ui.press("Remove Shell").endOfInput();
  EXPECT_EQ(inspect(), UI_CTP_ANSWER_CANCEL);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  EXPECT_EQ(RING_count(list), 12) << "the mark never reached the list";
}

// Two squares 0.0002 apart, bounded by loose lines (no modelling edges).
class LooseSquares : public TopologyDialog {
 protected:
  // Creates the face, gives it four separate lines as its boundary and adds it to the list. An
  // extra loop, when given, becomes a second boundary inside the first, as for a hole.
  tag_t square(double x0, const char* name, const std::vector<tag_t>& extra_loop = {}) {
    using host::geom::Surface;
    const tag_t face = host::geom::create_face(Surface::plane({x0, 0, 0}, {}, 0, 10, 0, 10), name);
    std::vector<tag_t> loop;
    const Vec3 c[4] = {{x0, 0, 0}, {x0 + 10, 0, 0}, {x0 + 10, 10, 0}, {x0, 10, 0}};
    // The remainder joins the last corner back to the first, so the loop closes counter-clockwise.
    for (int k = 0; k < 4; ++k) loop.push_back(host::geom::create_line(c[k], c[(k + 1) % 4]));
    std::vector<std::vector<tag_t>> loops{loop};
    if (!extra_loop.empty()) loops.push_back(extra_loop);
    host::geom::set_face_loops(face, loops);
    CAMGEOM_create_item(list, face);
    return face;
  }
};

TEST_F(LooseSquares, RebuildTakesTheTypedDistanceAndOkReportsItRaised) {
  square(0, "LEFT");
  // The left square ends at x = 10, so the gap is 0.0002: within the starting distance of 0.01,
  // but wider than the lowest one, 1e-6.
  square(10.0002, "RIGHT");
  ui.run("joined within 0.01", [] { EXPECT_EQ(host::status_area(), "Inspect or editing shell 1 of 1 "); });
  // The typed zeros are raised to 1e-6 and 0.1 for the rebuild, which splits the joined shell in
  // two.
  ui.set("Distance", 0.0).set("Angle", 0.0).press("Rebuild Topology");
  ui.run("apart within 1e-6", [] {
    EXPECT_EQ(host::status_area(), "Inspect or editing shell 1 of 2 ");
    EXPECT_EQ(dialog().widget(1).real_value, 0.0) << "the field keeps what was typed";
  });
  // A rebuild makes new shells, and the mark set on the old one goes with it. That is why OK still
  // leaves both squares in the list.
  ui.press("Remove Shell").press("Rebuild Topology");
  ui.run("the mark discarded", [] { EXPECT_EQ(host::status_area(), "Inspect or editing shell 1 of 2 "); });
  ui.ok();
  EXPECT_EQ(inspect(), UI_CTP_ANSWER_OK);
  EXPECT_EQ(distance, 1e-6);
  EXPECT_EQ(angle, 0.1);
  EXPECT_EQ(RING_count(list), 2);
  EXPECT_EQ(shells(), 2);
}

TEST_F(LooseSquares, SegmentsOfLooseCurvesAreDrawnWithTheirSideMarks) {
  // A full turn of radius 2 about (5, 5), well inside the 10 by 10 square, so it touches none of
  // the four lines.
  const tag_t hole = host::geom::create_arc({5, 5, 0}, 2, 0, 6.283185307179586);
  square(0, "SHEET", {hole});
  CAMGEOM_init_item(list->first, 0, 0, 1);
  ui.set("Edges", "Exterior");
  ui.run("four lines and the circle drawn, each with its mark", [] {
    std::vector<std::size_t> polylines;
    for (const TempDisplay& t : host::geom::temp_displays())
      if (t.kind == TempDisplay::Kind::Polyline) polylines.push_back(t.points.size());
    // Sorted so that the check does not depend on the order in which the segments are drawn.
    std::sort(polylines.begin(), polylines.end());
    EXPECT_EQ(polylines, (std::vector<std::size_t>{2, 2, 2, 2, 41})) << "one span per line, 40 steps for the circle";
    EXPECT_EQ(count_of(TempDisplay::Kind::Line), 10) << "two strokes per segment";
    // The front line, (0,0,0) to (10,0,0), followed by its face: an
    // arrowhead at its middle, back 0.5 along it, spread 0.15 either side.
    std::optional<TempDisplay> stroke;
    // Picks strokes that start at (5, 0), the middle of the front line. Either stroke of the
    // arrowhead may be kept, so the sideways offset is compared without its sign.
    for (const TempDisplay& t : host::geom::temp_displays())
      if (t.kind == TempDisplay::Kind::Line && t.points[0].x == 5.0 && t.points[0].y == 0.0) stroke = t;
    ASSERT_TRUE(stroke.has_value());
    EXPECT_DOUBLE_EQ(stroke->points[1].x, 4.5);
    EXPECT_DOUBLE_EQ(std::fabs(stroke->points[1].y), 0.15);
  });
  // With refreshing off the five earlier polylines stay and five more join them, making 10. The
  // marks are off, so the line count stays at the 10 strokes drawn before.
  ui.set("Display Material Side", "off").set("Refresh Before Display", "off").set("Edges", "Exterior");
  ui.run("drawn again beside the first, without marks", [] {
    EXPECT_EQ(count_of(TempDisplay::Kind::Polyline), 10);
    EXPECT_EQ(count_of(TempDisplay::Kind::Line), 10);
  });
  ui.cancel();
  EXPECT_EQ(inspect(), UI_CTP_ANSWER_CANCEL);
}

TEST_F(LooseSquares, ASideMarkFollowsTheLoopWhicheverWayItsCurveRuns) {
  // The front line drawn against the loop, from (10, 0) back to (0, 0).
  const tag_t face = host::geom::create_face(host::geom::Surface::plane({0, 0, 0}, {}, 0, 10, 0, 10), "SHEET");
  // This line alone runs against the loop; the other three follow it.
  host::geom::set_face_loops(face, {{host::geom::create_line({10, 0, 0}, {0, 0, 0}),
                                     host::geom::create_line({10, 0, 0}, {10, 10, 0}),
                                     host::geom::create_line({10, 10, 0}, {0, 10, 0}),
                                     host::geom::create_line({0, 10, 0}, {0, 0, 0})}});
  CAMGEOM_create_item(list, face);
  ui.set("Edges", "Exterior");
  ui.run("the front line's arrowhead points along the loop, +x", [] {
    int strokes = 0;
    for (const TempDisplay& t : host::geom::temp_displays())
      if (t.kind == TempDisplay::Kind::Line && t.points[0].x == 5.0 && t.points[0].y == 0.0) {
        // The strokes trail back from the tip at x = 5 to 4.5, so the arrow points to +x. Had the
        // mark followed the line's own direction, they would end at 5.5.
        EXPECT_DOUBLE_EQ(t.points[1].x, 4.5);
        ++strokes;
      }
    EXPECT_EQ(strokes, 2);
  });
  ui.cancel();
  EXPECT_EQ(inspect(), UI_CTP_ANSWER_CANCEL);
}

}  // namespace ctp_dialog_tests
