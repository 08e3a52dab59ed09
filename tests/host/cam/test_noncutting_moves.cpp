// The core's non-cutting moves: the tree under an operation's master, the
// links between handles (a ring refused), a transfer taking its own data,
// the setters under the undo log, and the clearance list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/noncutting_moves.hpp"
#include "host/geom/part.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/display.hpp"
#include "host/geom/evaluate.hpp"
#include "host/geom/math.hpp"
#include "host_test.hpp"

namespace noncutting_moves_tests {

using ZQS::PARAM;

// Exercises the tree of handles that hangs under one operation's master: the from and gohome
// points, engages, retracts, transfers and an optional clearance list. A handle either owns its
// data or has a status that links it to another handle, and readers such as NCM_ask_departure
// follow that link. The tests link, copy and edit handles, then undo to a mark and look at the
// same handles again. The fixture makes a fresh operation and master for each test, so links made
// in one do not reach the next.
class NoncuttingMoves : public host::testing::HostTest {
 protected:
  // Members are initialised before this body runs, so create_master receives a finished operation
  // although it is declared further down.
  NoncuttingMoves() { master = host::ncm::create_master(&operation); }
  HAND_s* engret(int code) { return NCM_ask_engret(master, code); }
  HAND_s* transfer(int trnsfr_case) { return NCM_ask_trnsfr(master, trnsfr_case); }

  PARAM operation{"CAVITY", CAM_CLASS_MILL_OPER};
  HAND_s* master = nullptr;
};

TEST_F(NoncuttingMoves, AMasterHoldsPointsEngagesRetractsAndTransfers) {
  EXPECT_EQ(OPR_ask_ncm_master(&operation), master);
  EXPECT_EQ(host::ncm::create_master(&operation), master) << "an operation keeps its master";
  PARAM other{"OTHER", CAM_CLASS_MILL_OPER};
  EXPECT_EQ(OPR_ask_ncm_master(&other), nullptr);
  EXPECT_EQ(master->code, NCM_kMasterCode);
  EXPECT_EQ(master->master_data.from->code, NCM_kFromCode);
  EXPECT_EQ(master->master_data.gohome->code, NCM_kGohomeCode);
  EXPECT_EQ(master->master_data.clearance, nullptr);
  // The engages are 2110 to 2150 and the retracts 2210 to 2250, in steps of ten. A code outside
  // these, such as 2160, gives null.
  for (int code : {2110, 2120, 2130, 2140, 2150, 2210, 2220, 2230, 2240, 2250}) {
    ASSERT_NE(engret(code), nullptr) << code;
    EXPECT_EQ(engret(code)->code, code);
    EXPECT_EQ(ENGRET_ask_status(engret(code)), HAND_STATUS_OWN);
  }
  EXPECT_EQ(NCM_ask_engret(master, 2160), nullptr);
  for (int c : {10, 20, 30, 40, 50, 60}) {
    HAND_s* t = transfer(c);
    ASSERT_NE(t, nullptr) << c;
    // A new transfer's ring holds departure, end traverse and approach in that order. Later tests
    // count from these three.
    ASSERT_EQ(t->transfer.moves->count, 3);
    EXPECT_EQ(NCM_ask_departure(t), t->transfer.moves->first);
    EXPECT_EQ(NCM_ask_approach(t), t->transfer.moves->last);
    EXPECT_EQ(NCM_ask_move_data(t->transfer.moves->first->next)->move_type, NCM_kEndTraverseMoveType);
  }
  EXPECT_EQ(transfer(70), nullptr);
  // Traverses go before the end traverse.
  NCM_move_data_s traverse;
  traverse.kind = NCM_MOVE_MANUAL;
  // The new node lands directly before the end traverse. With no other traverse present, that is
  // also directly after the departure.
  RING_node_s* added = host::ncm::add_traverse(transfer(10), traverse);
  EXPECT_EQ(added, NCM_ask_departure(transfer(10))->next);
  EXPECT_EQ(NCM_ask_move_data(added->next)->move_type, NCM_kEndTraverseMoveType);
  // 19 handles: the master, from, gohome, ten engages and retracts, and six transfers. 18 moves:
  // three for each of the six transfers. The last 1 is the traverse added above.
  EXPECT_EQ(host::ncm::tree_size(&operation), 19 + 18 + 1);
}

TEST_F(NoncuttingMoves, LinksTakeTheStatusOfTheirTargetAndARingIsRefused) {
  struct Link {
    int handle;
    int from;
    int status;
  };
  // Rows run in order and each link stays for the rows after it, so moving a row can change which
  // ones close a ring. A status of 0 marks a row that must be refused. The target decides the
  // status: 2140 gets INITIAL from 2120 and 2240 gets it from 2220, while the retracts 2230 and
  // 2210 get ENGAGE because they point at engages.
  const Link engret_links[] = {{2130, 2110, HAND_STATUS_DEFAULT},    {2140, 2120, HAND_STATUS_INITIAL},
                               {2240, 2220, HAND_STATUS_INITIAL},    {2110, 2130, 0},
                               {2150, 2140, HAND_STATUS_LOCAL},      {2220, 2250, HAND_STATUS_REPOSITION},
                               {2230, 2130, HAND_STATUS_ENGAGE},     {2210, 2110, HAND_STATUS_ENGAGE}};
  // 2110 -> 2130 closes the ring 2130 -> 2110.
  for (const Link& l : engret_links) {
    const int result = ENGRET_set_inherit(engret(l.handle), engret(l.from));
    EXPECT_EQ(result, l.status ? 1 : 0) << l.handle << " from " << l.from;
    if (l.status) { EXPECT_EQ(ENGRET_ask_status(engret(l.handle)), l.status) << l.handle; }
  }
  // The refused link to 2130 must leave 2110 owning its data.
  EXPECT_EQ(ENGRET_ask_status(engret(2110)), HAND_STATUS_OWN);
  EXPECT_EQ(ENGRET_set_inherit(engret(2120), engret(2220)), 0) << "an engage takes no retract's moves";
  EXPECT_EQ(ENGRET_set_inherit(engret(2120), engret(2120)), 0) << "nor its own";
  // Chains are followed to the end.
  EXPECT_EQ(HAND_ask_data_master(engret(2150)), engret(2120));
  // The direct target 2150 is not linked to 2120 itself, so looking one step ahead would miss this
  // ring; the whole chain has to be walked.
  EXPECT_EQ(ENGRET_set_inherit(engret(2120), engret(2150)), 0) << "2150 -> 2140 -> 2120: a ring";

  // As above, the status names the target: 10 gives DEFAULT, 20 INITIAL, 30 FINAL, 40 CHECK and 50
  // LOCAL. Together the five rows form one long chain without a ring.
  const Link transfer_links[] = {{40, 10, HAND_STATUS_DEFAULT}, {50, 20, HAND_STATUS_INITIAL},
                                 {60, 30, HAND_STATUS_FINAL},   {20, 40, HAND_STATUS_CHECK},
                                 {30, 50, HAND_STATUS_LOCAL}};
  for (const Link& l : transfer_links) {
    EXPECT_EQ(NCM_set_trnsfr_inherit(transfer(l.handle), transfer(l.from)), l.status ? 1 : 0) << l.handle;
    if (l.status) { EXPECT_EQ(transfer(l.handle)->status, l.status); }
  }
  EXPECT_EQ(HAND_ask_data_master(transfer(60)), transfer(10)) << "60 -> 30 -> 50 -> 20 -> 40 -> 10";
  EXPECT_EQ(NCM_set_trnsfr_inherit(transfer(10), transfer(60)), 0) << "a ring";
  EXPECT_EQ(transfer(10)->status, HAND_STATUS_OWN);
  // Node addresses are compared, not contents. Transfer 50 reaches 10 through 20 and 40 and
  // returns the very node of 10, so a change made to that node through 50 changes 10 too.
  EXPECT_EQ(NCM_ask_departure(transfer(50)), NCM_ask_departure(transfer(10))) << "the moves of the data master";

  EXPECT_EQ(HAND_set_inherit(master->master_data.gohome, master->master_data.from), 1);
  EXPECT_EQ(master->master_data.gohome->status, HAND_STATUS_USE_FROM);
  // With gohome already linked to from, the reverse link would close a ring of two.
  EXPECT_EQ(HAND_set_inherit(master->master_data.from, master->master_data.gohome), 0);
  PARAM other{"OTHER", CAM_CLASS_MILL_OPER};
  HAND_s* other_master = host::ncm::create_master(&other);
  // 2130 to 2110 was accepted within one tree above, so the foreign master is what makes the
  // difference here.
  EXPECT_EQ(ENGRET_set_inherit(engret(2130), NCM_ask_engret(other_master, 2110)), 0) << "no link between trees";
}

TEST_F(NoncuttingMoves, ATransferTakesACopyOfWhatItUsed) {
  NCM_move_data_s traverse;
  traverse.kind = NCM_MOVE_AUTO_CLEARANCE;
  host::ncm::add_traverse(transfer(10), traverse);
  // Transfer 10 now has four moves. Transfer 40 keeps its own ring of three while it is linked,
  // but that ring is not what readers see.
  ASSERT_EQ(NCM_set_trnsfr_inherit(transfer(40), transfer(10)), 1);
  // The mark comes after the link, so the undo must bring back the linked state and not the
  // earlier state of owning data.
  const UNDO_mark_t mark = UNDO_set_mark("own data");
  ASSERT_EQ(NCM_set_trnsfr_master(transfer(40)), 1);
  EXPECT_EQ(transfer(40)->status, HAND_STATUS_OWN);
  ASSERT_EQ(transfer(40)->transfer.moves->count, 4);
  EXPECT_NE(NCM_ask_departure(transfer(40)), NCM_ask_departure(transfer(10)));
  EXPECT_EQ(NCM_ask_move_data(NCM_ask_departure(transfer(40))->next)->kind, NCM_MOVE_AUTO_CLEARANCE);
  // The ring header is remembered because a second call also answers 1; the unchanged address
  // shows that it made no further copy.
  RING_header_s* own = transfer(40)->transfer.moves;
  EXPECT_EQ(NCM_set_trnsfr_master(transfer(40)), 1);
  EXPECT_EQ(transfer(40)->transfer.moves, own) << "a transfer with its own data keeps it";
  UNDO_undo_to_mark(mark);
  EXPECT_EQ(transfer(40)->status, HAND_STATUS_DEFAULT);
  EXPECT_EQ(NCM_ask_departure(transfer(40)), NCM_ask_departure(transfer(10)));
  // This reads the ring on the handle directly, past the link. It finds 40's own three moves,
  // while NCM_ask_departure above still answers with the node of 10.
  EXPECT_EQ(transfer(40)->transfer.moves->count, 3) << "its former own moves back";
}

// Runs each setter between a mark and an undo. A table entry pairs the call with a test of its
// effect, which must be true after the call and false after the undo, so the values passed have to
// differ from what the handle held before. The lambdas capture locals by reference and must run
// inside this function.
TEST_F(NoncuttingMoves, EverySetterIsUndoneByTheCallersMark) {
  // A new master has no clearance list, so one is made before the item that the clearance setters
  // refer to.
  host::ncm::create_clearance_list(master);
  CLGEOM_data_s plane;
  plane.kind = ZQS::Cam::CLRGEOM_KIND_PLANE;
  HAND_s* clearance = host::ncm::add_clearance(master, &plane);
  const double vector[3] = {1.0, 0.0, 0.0};
  // The latitude is the second member, which is why the entry below expects 0.2.
  const ENGRET_angles_s angles{0.1, 0.2};
  RING_node_s* departure = NCM_ask_departure(transfer(10));
  struct Setter {
    const char* name;
    std::function<int()> set;
    std::function<bool()> changed;
  };
  const std::vector<Setter> setters = {
      {"NCM_set_point_data", [&] { return NCM_set_point_data(master->master_data.from, 20, 1, 20, vector); },
       [&] { return master->master_data.from->point.kind == 20 && master->master_data.from->point.taxis_vector[0] == 1.0; }},
      {"HAND_set_inherit", [&] { return HAND_set_inherit(master->master_data.gohome, master->master_data.from); },
       [&] { return master->master_data.gohome->status == HAND_STATUS_USE_FROM; }},
      {"ENGRET_set_clgeom",
       [&] { return ENGRET_set_clgeom(engret(2110), clearance, 21, 2.0, 1, 0.5, 40, &angles, vector, 20, -1.0); },
       [&] {
         const ENGRET_data_s& d = engret(2110)->engret;
         return d.kind == 10 && d.clgeom == clearance && d.movement == 21 && d.radius == 2.0 && d.radius_type == 1 &&
                d.min_radius == 0.5 && d.direction == 40 && d.angles.latitude == 0.2 && d.vector[0] == 1.0 &&
                d.collision == 20 && d.interval == -1.0;
       }},
      {"ENGRET_set_manual",
       [&] { return ENGRET_set_manual(engret(2110), 24, 3.0, 2, 1.0, 7.0, 30, &angles, vector, 10, 0.5); },
       [&] {
         const ENGRET_data_s& d = engret(2110)->engret;
         return d.kind == 20 && d.movement == 24 && d.radius == 3.0 && d.radius_type == 2 && d.min_radius == 1.0 &&
                d.distance == 7.0 && d.direction == 30 && d.collision == 10 && d.interval == 0.5;
       }},
      {"ENGRET_set_clgeom_helical",
       [&] { return ENGRET_set_clgeom_helical(engret(2110), clearance, 4.0, 10, 0.3, 30, 1.0); },
       [&] {
         // The helical setters take no movement argument; they store 30 themselves. The kind still
         // tells the two apart: 10 with a clearance item, 20 with a manual distance.
         const ENGRET_data_s& d = engret(2110)->engret;
         return d.kind == 10 && d.movement == 30 && d.radius == 4.0 && d.helix_dir == 10 && d.ramp_angle == 0.3 &&
                d.collision == 30 && d.interval == 1.0;
       }},
      {"ENGRET_set_manual_helical", [&] { return ENGRET_set_manual_helical(engret(2110), 5.0, 1, 6.0, 0, 0.4, 0, 0.0); },
       [&] {
         // The arguments run distance, radius type, radius: 5.0, 1, 6.0. Swapping the two lengths
         // would compile without complaint and fail here.
         const ENGRET_data_s& d = engret(2110)->engret;
         return d.kind == 20 && d.movement == 30 && d.distance == 5.0 && d.radius_type == 1 && d.radius == 6.0 &&
                d.ramp_angle == 0.4;
       }},
      {"ENGRET_set_none", [&] { return ENGRET_set_none(engret(2220)); }, [&] { return engret(2220)->engret.kind == 0; }},
      {"ENGRET_set_inherit", [&] { return ENGRET_set_inherit(engret(2230), engret(2130)); },
       [&] { return ENGRET_ask_status(engret(2230)) == HAND_STATUS_ENGAGE; }},
      {"NCM_set_trnsfr_move_autoclr",
       [&] { return NCM_set_trnsfr_move_autoclr(departure, 20, vector, 9.0, 20, vector, 20, 100.0, 2, 10, -1.0, 0.1); },
       [&] {
         // The kind records which setter wrote the move: 40 for automatic clearance, 10 for a
         // clearance item, 20 for a manual distance and 0 for none.
         const NCM_move_data_s& d = *NCM_ask_move_data(departure);
         return d.kind == 40 && d.direction == 20 && d.distance == 9.0 && d.taxis_kind == 20 && d.feed_kind == 20 &&
                d.feed == 100.0 && d.feed_unit == 2 && d.collision == 10 && d.step == -1.0 && d.max_taxis_diff == 0.1;
       }},
      {"NCM_set_trnsfr_move_clgeom",
       [&] {
         return NCM_set_trnsfr_move_clgeom(departure, clearance, 1, 30, vector, 10, vector, 10, 0.0, 1, 0, 0.0, 0.0);
       },
       [&] {
         const NCM_move_data_s& d = *NCM_ask_move_data(departure);
         return d.kind == 10 && d.clgeom == clearance && d.end_movement == 1 && d.direction == 30;
       }},
      {"NCM_set_trnsfr_move_manual",
       [&] { return NCM_set_trnsfr_move_manual(departure, 0, 10, vector, 4.0, 10, vector, 10, 0.0, 1, 0, 0.0, 0.0); },
       [&] { return NCM_ask_move_data(departure)->kind == 20 && NCM_ask_move_data(departure)->distance == 4.0; }},
      {"NCM_set_trnsfr_move_none", [&] { return NCM_set_trnsfr_move_none(NCM_ask_approach(transfer(10))); },
       [&] { return NCM_ask_move_data(NCM_ask_approach(transfer(10)))->kind == 0; }},
      {"NCM_set_trnsfr_inherit", [&] { return NCM_set_trnsfr_inherit(transfer(50), transfer(60)); },
       [&] { return transfer(50)->status == HAND_STATUS_REPOSITION; }},
  };
  // Give the handles something the none setters change.
  engret(2220)->engret.kind = ENGRET_KIND_MANUAL;
  // Had the kind been 0 from the start, changed() would stay true after the undo and the loop
  // would report a failure. The value is written before any mark is set, so the undo comes back to
  // it.
  NCM_ask_move_data(NCM_ask_approach(transfer(10)))->kind = NCM_MOVE_MANUAL;
  // Several entries change the same handle, engage 2110 or the departure of transfer 10, so each
  // must be undone before the next one runs. The mark outlives the undo and is deleted separately.
  for (const Setter& s : setters) {
    const UNDO_mark_t mark = UNDO_set_mark(s.name);
    EXPECT_EQ(s.set(), 1) << s.name;
    EXPECT_TRUE(s.changed()) << s.name;
    UNDO_undo_to_mark(mark);
    EXPECT_FALSE(s.changed()) << s.name << " undone";
    UNDO_delete_mark(mark);
  }
  // Setters refuse handles of another kind.
  EXPECT_EQ(ENGRET_set_none(transfer(10)), 0);
  EXPECT_EQ(NCM_set_point_data(engret(2110), 20, 1, 0, nullptr), 0);
  EXPECT_EQ(NCM_set_trnsfr_master(engret(2110)), 0);
  EXPECT_EQ(NCM_set_trnsfr_move_none(nullptr), 0);
}

TEST_F(NoncuttingMoves, TheClearanceListFindsItsInheritedPlaneAndIsDrawn) {
  EXPECT_EQ(CLGEOM_ask_inherited_item(nullptr, nullptr), nullptr);
  host::ncm::create_clearance_list(master);
  CLGEOM_data_s d;
  d.kind = ZQS::Cam::CLRGEOM_KIND_POINT;
  host::ncm::add_clearance(master, &d);
  d.kind = ZQS::Cam::CLRGEOM_KIND_PLANE;
  HAND_s* plain = host::ncm::add_clearance(master, &d);
  // The same d is reused for each call, and add_clearance keeps the values as they were at that
  // moment. If the handles shared d, the plain plane at index 1 would now count as inherited and
  // be found first.
  d.inherited = 1;
  HAND_s* inherited = host::ncm::add_clearance(master, &d);
  HAND_s* empty = host::ncm::add_clearance(master, nullptr);
  // The index starts at 7 so that a write is noticed. It counts from 0 here: point, plain plane,
  // inherited plane gives 2.
  int index = 7;
  EXPECT_EQ(CLGEOM_ask_inherited_item(master->master_data.clearance, &index), inherited);
  EXPECT_EQ(index, 2);
  EXPECT_NE(plain, inherited);
  EXPECT_EQ(CLGEOM_ask_data(empty), nullptr);
  EXPECT_EQ(master->master_data.clearance->count, 4);
  // Cleared first so that the count covers just what CLGEOM_display_list draws.
  host::geom::clear_display_log();
  CLGEOM_display_list(master->master_data.clearance);
  // A marker and two planes; nothing for the handle without data.
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Temporary), 3);
  const host::geom::TempDisplayList shown = host::geom::temp_displays();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].kind, host::geom::TempDisplay::Kind::Markers);
  EXPECT_EQ(shown[1].kind, host::geom::TempDisplay::Kind::Plane);
}

// Traverses inserted and removed in place (the given node moves one place
// on; departure, end traverse and approach stay), a transfer's moves
// copied from another, and every change undone to the mark.
TEST_F(NoncuttingMoves, TraversesAreInsertedRemovedAndCopiedUnderTheUndoLog) {
  // Everything below works on this one transfer and on copies of it, under a single mark, so the
  // undo at the end has to reverse insertions, a removal, field changes and a copy into another
  // transfer.
  HAND_s* t = transfer(NCM_TRNSFR_LOCAL);
  RING_node_s* departure = NCM_ask_departure(t);
  RING_node_s* end = departure->next;
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_INVISIBLE, "traverses");
  EXPECT_EQ(NCM_insert_traverse(t, departure), nullptr) << "nothing goes before the departure";
  RING_node_s* first = NCM_insert_traverse(t, end);
  ASSERT_NE(first, nullptr);
  // Both insertions name the same node, and each new one goes directly before it, so they end up
  // in the order they were made: departure, first, second, end.
  RING_node_s* second = NCM_insert_traverse(t, end);
  EXPECT_EQ(t->transfer.moves->count, 5);
  EXPECT_EQ(departure->next, first);
  EXPECT_EQ(first->next, second);
  EXPECT_EQ(second->next, end);
  EXPECT_EQ(NCM_ask_move_data(first)->kind, NCM_MOVE_NONE);
  EXPECT_EQ(NCM_remove_traverse(t, end), 0) << "the end traverse stays";
  EXPECT_EQ(NCM_remove_traverse(t, departure), 0);
  EXPECT_EQ(NCM_remove_traverse(t, first), 1);
  EXPECT_EQ(departure->next, second);
  EXPECT_EQ(t->transfer.moves->count, 4);
  // The end traverse's own setter refuses other moves.
  const double z[3] = {0, 0, 1};
  EXPECT_EQ(NCM_set_end_traverse_move(second, 1, 10, z, 10, 0.0, 1, 0, 0.0, 0.0), 0);
  EXPECT_EQ(NCM_set_end_traverse_move(end, 1, 20, z, 20, 300.0, 2, 40, -1.0, 0.5), 1);
  EXPECT_EQ(NCM_ask_move_data(end)->end_movement, 1);
  EXPECT_EQ(NCM_ask_move_data(end)->collision, NCMOVE_GOUGE_AVOID);
  // The value 77 is a marker: finding it in the other transfer below shows that the copy carries
  // the set along with the move.
  EXPECT_EQ(NCM_set_move_ude_set(second, 77u), 1);
  // A linked transfer refuses; an own one takes a copy of the other's moves.
  host::ncm::link(transfer(NCM_TRNSFR_CHECK), t, HAND_STATUS_LOCAL);
  // While the link is in place, NCM_ask_approach returns a node of t. Accepting the insertion
  // would change the moves of t through a transfer that merely borrows them.
  EXPECT_EQ(NCM_insert_traverse(transfer(NCM_TRNSFR_CHECK), NCM_ask_approach(transfer(NCM_TRNSFR_CHECK))), nullptr);
  host::ncm::link(transfer(NCM_TRNSFR_CHECK), nullptr, HAND_STATUS_OWN);
  // The source comes first and the transfer that is changed second, the reverse of
  // NCM_set_trnsfr_inherit. The old moves are replaced, not added to: the target goes from 3 to 4
  // moves, not to 7.
  EXPECT_EQ(NCM_set_trnsfr_copy(t, transfer(NCM_TRNSFR_REPOSITION)), 1);
  EXPECT_EQ(transfer(NCM_TRNSFR_REPOSITION)->transfer.moves->count, 4);
  EXPECT_EQ(NCM_ask_move_data(NCM_ask_departure(transfer(NCM_TRNSFR_REPOSITION))->next)->ude_set, 77u);
  // One undo restores both transfers. The node pointers taken at the start are used again
  // afterwards, so the undo has to relink the same nodes in both directions instead of building
  // new ones.
  EXPECT_EQ(UNDO_ZQ_undo_to_mark(mark, nullptr), 1);
  EXPECT_EQ(t->transfer.moves->count, 3);
  EXPECT_EQ(departure->next, end);
  EXPECT_EQ(end->previous, departure);
  EXPECT_EQ(NCM_ask_move_data(end)->end_movement, 0);
  EXPECT_EQ(transfer(NCM_TRNSFR_REPOSITION)->transfer.moves->count, 3);
}

// The clearance list edited item by item: created, set from values or
// from entities, found, used, deleted and all of it undone.
// A spherical face of the part gives a clearance sphere its centre and
// radius; the face is a sphere to the kernel and its points lie on it.
TEST_F(NoncuttingMoves, ASphericalFaceGivesAClearanceSphere) {
  const host::geom::Vec3 centre{5, 6, 7};
  const tag_t ball = host::geom::create_face(host::geom::Surface::sphere(centre, host::geom::Frame{}, 3.0), "BALL");
  EXPECT_EQ(PX_face_ask_type(ball), PX_FACE_SPHERICAL);
  EXPECT_FALSE(PX_is_face_planar(ball));
  const host::geom::Surface& s = host::geom::find(ball)->surface;
  for (const auto& [u, v] : {std::pair{0.0, 0.0}, std::pair{1.0, 0.5}, std::pair{4.0, -1.2}}) {
    const host::geom::SurfacePoint at = s.evaluate(u, v);
    // distance2 is the squared distance, so a radius of 3 gives 9.
    EXPECT_NEAR(host::geom::distance2(at.point, centre), 9.0, 1e-9);
    // The normal (du x dv) points away from the centre.
    EXPECT_GT(host::geom::dot(host::geom::cross(at.du, at.dv), at.point - centre), 0.0);
    double point[3], uv[2], box[4];
    at.point.to(point);
    // The parameters found for the point must be those it was evaluated from, which ties the
    // evaluator and its inverse to one parametrisation.
    ASSERT_EQ(EVAL_ask_face_parameters(ball, point, uv, box), 0);
    EXPECT_NEAR(uv[0], u, 1e-9);
    EXPECT_NEAR(uv[1], v, 1e-9);
  }

  HAND_s* sphere = CLGEOM_ask_list_item(CLGEOM_create_item(host::ncm::create_clearance_list(master)));
  // The item keeps the face's tag and also stores the centre and radius read from it.
  ASSERT_EQ(CLGEOM_set_sphere_entity(sphere, ball), 1);
  const CLGEOM_data_s* d = CLGEOM_ask_data(sphere);
  EXPECT_EQ(d->kind, ZQS::Cam::CLRGEOM_KIND_SPHERE);
  EXPECT_EQ(d->entity, ball);
  EXPECT_DOUBLE_EQ(d->radius, 3.0);
  EXPECT_NEAR(host::geom::distance2(host::geom::Vec3::from(d->point), centre), 0.0, 1e-18);
  EXPECT_EQ(CLGEOM_set_cylndr_entity(sphere, ball), 0) << "a sphere is no cylinder";
  EXPECT_EQ(CLGEOM_ask_data(sphere)->entity, ball) << "a refused entity changes nothing";
}

TEST_F(NoncuttingMoves, ClearanceItemsAreCreatedSetFoundAndDeleted) {
  RING_header_s* list = host::ncm::create_clearance_list(master);
  // The mark is set after the list is made, so the undo empties the list but leaves the header in
  // place for the last two expectations.
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_INVISIBLE, "clearance");
  RING_node_s* a = CLGEOM_create_item(list);
  RING_node_s* b = CLGEOM_create_item(list);
  ASSERT_NE(a, nullptr);
  HAND_s* ha = CLGEOM_ask_list_item(a);
  HAND_s* hb = CLGEOM_ask_list_item(b);
  EXPECT_EQ(CLGEOM_ask_data(ha), nullptr) << "no data until set";
  const double p[3] = {1, 2, 3};
  const double n[3] = {0, 1, 0};
  EXPECT_EQ(CLGEOM_set_cylndr_data(ha, p, 4.0, n), 1);
  EXPECT_EQ(CLGEOM_ask_data(ha)->kind, ZQS::Cam::CLRGEOM_KIND_CYLINDER);
  EXPECT_DOUBLE_EQ(CLGEOM_ask_data(ha)->radius, 4.0);
  EXPECT_EQ(CLGEOM_set_sphere_data(hb, p, 2.0), 1);
  const tag_t plane = host::geom::create_plane({0, 0, 9}, {0, 0, 1}, "CLEAR_PLANE");
  // hb already holds sphere data at point (1, 2, 3). Setting an entity replaces the kind and the
  // point, so the third coordinate goes from 3 to the plane's 9.
  EXPECT_EQ(CLGEOM_set_plane_entity(hb, plane), 1);
  EXPECT_EQ(CLGEOM_ask_data(hb)->kind, ZQS::Cam::CLRGEOM_KIND_PLANE);
  EXPECT_DOUBLE_EQ(CLGEOM_ask_data(hb)->point[2], 9.0);
  EXPECT_EQ(CLGEOM_ask_data(hb)->entity, plane);
  EXPECT_EQ(CLGEOM_set_cylndr_entity(hb, plane), 0) << "a plane is no cylindrical face";
  EXPECT_EQ(CLGEOM_set_sphere_entity(hb, plane), 0);
  int index = 0;
  // This index counts from 1, with 0 for a handle that is not in the list, while
  // CLGEOM_ask_inherited_item counts from 0. The second item therefore gives 2 here and would be 1
  // there.
  EXPECT_EQ(CLGEOM_is_clgeom_in_list(list, hb, &index), b);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(CLGEOM_is_clgeom_in_list(list, master, &index), nullptr);
  EXPECT_EQ(index, 0);
  // Used by an engage: shared; no longer once the engage holds no move.
  EXPECT_FALSE(HAND_is_shared(ha));
  // The engage's reference makes the item shared, and ENGRET_set_none drops it again. The item is
  // deleted further down once no engage in this test refers to it.
  EXPECT_EQ(ENGRET_set_clgeom(engret(2110), ha, ENGRET_MOVE_LINEAR, 0, 0, 0, 10, nullptr, nullptr, 0, 0), 1);
  EXPECT_TRUE(HAND_is_shared(ha));
  EXPECT_EQ(ENGRET_set_none(engret(2110)), 1);
  EXPECT_FALSE(HAND_is_shared(ha));
  CAMGEOM_delete_item(list, a);
  EXPECT_EQ(list->count, 1);
  EXPECT_EQ(list->first, b);
  // The undo runs back over the deletion as well as both creations, so the list ends with 0 items
  // and not with the 2 it held before the deletion.
  EXPECT_EQ(UNDO_ZQ_undo_to_mark(mark, nullptr), 1);
  EXPECT_EQ(list->count, 0);
  EXPECT_EQ(list->first, nullptr);
}

}  // namespace noncutting_moves_tests
