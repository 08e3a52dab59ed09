// The non-cutting moves editor's state: reading and writing every (case,
// move row) pair, the links between cases, the write checks and their
// messages, and the debug prints of the checking level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "events_output/ui_ncm_edit.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "sample_noncutting_moves.hpp"
#include "sample_setup.hpp"

namespace ui_ncm_edit_test {
namespace {

// Radians per degree. The dialog state holds angles in degrees while the handles hold radians, so
// expected stored values are multiplied by this (45.0 becomes about 0.7854) and raw stored values
// are divided by it.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Gives each case two masters to edit: owning, taken from the cavity mill, and linked, built on
// the floor finish with links already in place. Both are plain pointers that the fixture never
// frees. The usual path is read(), a change to the returned state, ui_ncm_write_data(), then a
// look at the handle or a second read().
class NcmEdit : public host::testing::HostTest {
 protected:
  NcmEdit() {
    owning = OPR_ask_ncm_master(session.objects().cavity_mill);
    linked = host::testing::give_linked_noncutting_moves(session.objects().floor_finish);
  }
  // Fills in what the caller of the editor supplies before a read. The operation is the cavity
  // mill whichever master is passed. The two feeds differ in value and unit so that a default feed
  // shown by the editor can be traced to the departure or the approach.
  UI_NCM_dialog_s state_of(HAND_s* master) const {
    UI_NCM_dialog_s s;
    s.operation = session.objects().cavity_mill;
    s.master = master;
    s.approach_feed = {150.0, 1};
    s.departure_feed = {300.0, 2};
    return s;
  }
  // The state of a pair as the editor reads it.
  UI_NCM_dialog_s read(HAND_s* master, int ncm_case, int move) const {
    // Each read starts from a new state, so a value seen afterwards cannot be left over from an
    // earlier read. The case and the move are put into the state as well as passed to the call.
    UI_NCM_dialog_s s = state_of(master);
    s.ncm_case = ncm_case;
    s.move = move;
    ui_ncm_read_data(ncm_case, move, &s);
    return s;
  }
  // Copies the log lines added after a remembered size. The caller takes ctx().log().size() just
  // before the action; from must not exceed the present size, or the range is invalid.
  std::vector<std::string> log_since(std::size_t from) {
    return {ctx().log().begin() + static_cast<long>(from), ctx().log().end()};
  }
  // Walks the clearance list from its first node, with position 0 as the first item. Neither a
  // missing list nor the end of the ring is checked, so the caller must pass a position that
  // exists.
  HAND_s* clearance_item(HAND_s* master, int position) const {
    RING_node_s* node = master->master_data.clearance->first;
    for (int k = 0; k < position; ++k) node = node->next;
    return CLGEOM_ask_list_item(node);
  }

  host::testing::SampleSession session;
  HAND_s* owning = nullptr;
  HAND_s* linked = nullptr;
};

// The fields a stored status keeps, compared with a tolerance for angles
// that went to radians and back.
void expect_same_engret(const UI_NCM_dialog_s::Engret& a, const UI_NCM_dialog_s::Engret& b, const std::string& what) {
  // Adds the case, row and status text to each failure reported below, since one failing field out
  // of several hundred runs would not say which run it came from.
  SCOPED_TRACE(what);
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.movement, b.movement);
  EXPECT_EQ(a.direction, b.direction);
  EXPECT_EQ(a.distance_mode, b.distance_mode);
  EXPECT_DOUBLE_EQ(a.distance, b.distance);
  EXPECT_DOUBLE_EQ(a.radius, b.radius);
  EXPECT_EQ(a.radius_type, b.radius_type);
  EXPECT_EQ(a.helical_climb, b.helical_climb);
  // Angles pass through a multiplication and a division by the degree factor, which need not give
  // back the same last bits, hence the 1e-9. Distances and radii have no such conversion and are
  // compared more tightly.
  EXPECT_NEAR(a.ramp_angle, b.ramp_angle, 1e-9);
  EXPECT_NEAR(a.azimuth, b.azimuth, 1e-9);
  EXPECT_NEAR(a.latitude, b.latitude, 1e-9);
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(a.vector[k], b.vector[k]);
  EXPECT_EQ(a.collision, b.collision);
  EXPECT_DOUBLE_EQ(a.interval, b.interval);
}

// Compares values only. The node is left out because a write may make the state point at another
// move, and the clearance item is compared by the caller, as it lies outside the Transfer group.
void expect_same_transfer(const UI_NCM_dialog_s::Transfer& a, const UI_NCM_dialog_s::Transfer& b,
                          const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.direction, b.direction);
  EXPECT_EQ(a.taxis, b.taxis);
  EXPECT_EQ(a.feed, b.feed);
  EXPECT_EQ(a.feed_unit, b.feed_unit);
  EXPECT_DOUBLE_EQ(a.feed_value, b.feed_value);
  EXPECT_DOUBLE_EQ(a.distance, b.distance);
  EXPECT_EQ(a.tool_control, b.tool_control);
  EXPECT_NEAR(a.max_taxis_diff, b.max_taxis_diff, 1e-9);
  EXPECT_EQ(a.collision, b.collision);
  EXPECT_DOUBLE_EQ(a.interval, b.interval);
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(a.vector[k], b.vector[k]);
    EXPECT_DOUBLE_EQ(a.taxis_vector[k], b.taxis_vector[k]);
  }
}

struct Pair {
  int ncm_case;
  int move;
};

// Every pair the editor reads, the single-handle case aside.
const std::vector<Pair>& listed_pairs() {
  // Built once, on the first call, and shared afterwards. Initial and Final contribute three rows
  // each and the other four cases four rows each, so 6 + 4 * 4 = 22 pairs.
  static const std::vector<Pair> pairs = [] {
    std::vector<Pair> p = {{UI_NCM_CASE_INITIAL, UI_NCM_MOVE_FROM},       {UI_NCM_CASE_INITIAL, UI_NCM_MOVE_APPROACH},
                           {UI_NCM_CASE_INITIAL, UI_NCM_MOVE_ENGAGE},     {UI_NCM_CASE_FINAL, UI_NCM_MOVE_GOHOME},
                           {UI_NCM_CASE_FINAL, UI_NCM_MOVE_DEPARTURE},    {UI_NCM_CASE_FINAL, UI_NCM_MOVE_RETRACT}};
    // These four cases have both ends of a transfer and both an engage and a retract, whereas
    // Initial lacks departure and retract, and Final lacks approach and engage.
    for (int c : {UI_NCM_CASE_CHECK, UI_NCM_CASE_LOCAL, UI_NCM_CASE_REPOSITION, UI_NCM_CASE_DEFAULT})
      for (int m : {UI_NCM_MOVE_DEPARTURE, UI_NCM_MOVE_APPROACH, UI_NCM_MOVE_ENGAGE, UI_NCM_MOVE_RETRACT})
        p.push_back({c, m});
    return p;
  }();
  return pairs;
}

// The code of the handle a link status leads to; 0 when that combination
// stores nothing.
int engret_link_target(const Pair& p, int status) {
  // Only engage and retract rows may be passed: whatever is not an engage is treated as a retract.
  const bool engage = p.move == UI_NCM_MOVE_ENGAGE;
  // Indexed by the dialog's case number, so the order must follow those numbers. The second slot
  // is Final, which has no engage, and holds 0.
  const int engages[] = {NCM_ENGAGE_INITIAL, 0, NCM_ENGAGE_CHECK, NCM_ENGAGE_LOCAL, NCM_ENGAGE_REPOSITION,
                         NCM_ENGAGE_DEFAULT};
  switch (status) {
    case UI_NCM_ENGRET_USE_INITIAL: return engage ? NCM_ENGAGE_INITIAL : 0;
    case UI_NCM_ENGRET_USE_FINAL: return engage ? 0 : NCM_RETRACT_FINAL;
    case UI_NCM_ENGRET_USE_CHECK: return engage ? NCM_ENGAGE_CHECK : NCM_RETRACT_CHECK;
    case UI_NCM_ENGRET_USE_LOCAL: return engage ? NCM_ENGAGE_LOCAL : NCM_RETRACT_LOCAL;
    case UI_NCM_ENGRET_USE_REPOSITION: return engage ? NCM_ENGAGE_REPOSITION : NCM_RETRACT_REPOSITION;
    case UI_NCM_ENGRET_USE_DEFAULT: return engage ? NCM_ENGAGE_DEFAULT : NCM_RETRACT_DEFAULT;
    default:
      // Reached for "use engage". An engage cannot use itself this way, so it gives 0. A retract
      // takes the engage of its own case, for example Check's retract leads to NCM_ENGAGE_CHECK,
      // except that Final, having no engage, takes Initial's.
      if (engage) return 0;
      return p.ncm_case == UI_NCM_CASE_FINAL ? NCM_ENGAGE_INITIAL : engages[p.ncm_case];
  }
}

// Turns a dialog case into the transfer code of the core by position in the table. The index is
// not checked: the single-handle case, number 6, lies past the six entries and must not be passed.
int case_code(int ncm_case) {
  const int codes[] = {NCM_TRNSFR_INITIAL, NCM_TRNSFR_FINAL,      NCM_TRNSFR_CHECK,
                       NCM_TRNSFR_LOCAL,   NCM_TRNSFR_REPOSITION, NCM_TRNSFR_DEFAULT};
  return codes[ncm_case];
}

// Every pair, every status index of its group: written and read again the
// state is the same (links show the status of the link); a link to the
// handle itself is refused with 3; each run is undone to its mark.
TEST_F(NcmEdit, EveryPairAndStatusRoundTrips) {
  for (const Pair& p : listed_pairs()) {
    const bool point = p.move == UI_NCM_MOVE_FROM || p.move == UI_NCM_MOVE_GOHOME;
    const bool engret = p.move == UI_NCM_MOVE_ENGAGE || p.move == UI_NCM_MOVE_RETRACT;
    // Points have statuses 0 to 4 here; the invalid status 5 is left out because it can be shown
    // but not stored. The other rows run through the whole status count.
    const int statuses = point ? 5 : UI_NCM_kStatusCount;
    for (int status = 0; status < statuses; ++status) {
      const std::string what = "case " + std::to_string(p.ncm_case) + " row " + std::to_string(p.move) +
                               " status " + std::to_string(status);
      // Set before the read, so that the undo below takes back whatever this run writes and the
      // next status starts from the same sample data.
      const UNDO_mark_t mark = UNDO_set_mark("round trip");
      UI_NCM_dialog_s s = read(owning, p.ncm_case, p.move);
      // Kept apart from s, which is edited and may be changed by the write. This copy is the
      // reference for refused writes and for the state after undo.
      const UI_NCM_dialog_s before = s;
      if (point) {
        s.point.status = status;
        ASSERT_EQ(ui_ncm_write_data(p.ncm_case, p.move, &s), 0) << what;
        const UI_NCM_dialog_s back = read(owning, p.ncm_case, p.move);
        // The From point takes neither "Noparam Active" nor "Use From Point".
        const bool stored = p.move == UI_NCM_MOVE_GOHOME || status <= UI_NCM_POINT_INACTIVE;
        EXPECT_EQ(back.point.status, stored ? status : before.point.status) << what;
        // A Gohome point that uses From shows From's tool axis.
        const HAND_s* shown = status == UI_NCM_POINT_USE_FROM ? owning->master_data.from : owning->master_data.gohome;
        // Overrides the choice above for the From row: status 4 is not stored there, and the row
        // goes on showing its own handle.
        if (p.move == UI_NCM_MOVE_FROM) shown = owning->master_data.from;
        // Where the point keeps its own data, the flag sent must come back. Otherwise it is worked
        // out from the handle shown: 1 if that handle holds a tool axis vector, else 0.
        EXPECT_EQ(back.point.taxis_active, stored && status != UI_NCM_POINT_USE_FROM
                                               ? s.point.taxis_active
                                               : (shown->point.taxis_kind == NCM_POINT_TAXIS_VECTOR ? 1 : 0))
            << what;
      } else if (engret) {
        s.engret.status = status;
        // Item 2 is neither the first item nor the inherited one, which are the editor's own picks
        // when no item is chosen, so reading it back proves that the caller's choice was stored.
        if (status == UI_NCM_ENGRET_CLEARANCE) s.clgeom = clearance_item(owning, 2);
        const int target = status >= UI_NCM_ENGRET_USE_INITIAL ? engret_link_target(p, status) : 0;
        // A target equal to the row's own handle code is a link to itself. A target of 0 means
        // that the combination stores nothing and is no error, so the write must still return 0.
        const bool self = target != 0 && target == s.engret.handle->code;
        ASSERT_EQ(ui_ncm_write_data(p.ncm_case, p.move, &s), self ? 3 : 0) << what;
        const UI_NCM_dialog_s back = read(owning, p.ncm_case, p.move);
        if (status < UI_NCM_ENGRET_USE_INITIAL) {
          UI_NCM_dialog_s::Engret expected = s.engret;
          // A variable radius replaces the collision setting and interval that were sent; 1.25 is
          // the interval for a part in millimetres. With status 0 the sent values are kept, hence
          // the exception.
          if (expected.radius_type == ENGRET_RADIUS_VARIABLE && status != 0) {
            expected.collision = NCMOVE_GOUGE_TRUNCATE;
            expected.interval = 1.25;
          }
          expect_same_engret(back.engret, expected, what);
          if (status == UI_NCM_ENGRET_CLEARANCE) { EXPECT_EQ(back.clgeom, s.clgeom) << what; }
        } else if (target == 0 || self) {
          expect_same_engret(back.engret, before.engret, what + " (nothing stored)");
        } else {
          EXPECT_EQ(back.engret.status, status) << what;
          // s.engret.handle is still the row's own handle. Following its link must end at the
          // expected target, which the status index alone would not prove.
          EXPECT_EQ(HAND_ask_data_master(s.engret.handle)->code, target) << what;
        }
      } else {
        s.transfer.status = status;
        if (status == UI_NCM_TRANSFER_CLEARANCE) s.clgeom = clearance_item(owning, 3);
        // Link statuses of a transfer start at 4 and follow the order of the cases, so status 7
        // gives 7 - 4 = 3, the Local code, and status 9 gives 5, the Default code.
        const int link = status >= UI_NCM_TRANSFER_USE_INITIAL ? case_code(status == 9 ? 5 : status - 4) : 0;
        // Departure and approach of a case belong to one transfer handle, so the same status is a
        // self link for both rows.
        const bool self = link != 0 && link == case_code(p.ncm_case);
        ASSERT_EQ(ui_ncm_write_data(p.ncm_case, p.move, &s), self ? 3 : 0) << what;
        const UI_NCM_dialog_s back = read(owning, p.ncm_case, p.move);
        if (status < UI_NCM_TRANSFER_USE_INITIAL) {
          expect_same_transfer(back.transfer, s.transfer, what);
          if (status == UI_NCM_TRANSFER_CLEARANCE) { EXPECT_EQ(back.clgeom, s.clgeom) << what; }
        } else if (self) {
          expect_same_transfer(back.transfer, before.transfer, what + " (refused)");
        } else {
          EXPECT_EQ(back.transfer.status, status) << what;
          // Transfer handles carry a base number plus the case's code, unlike engages and
          // retracts, whose codes are compared directly above.
          EXPECT_EQ(HAND_ask_data_master(NCM_ask_trnsfr(owning, case_code(p.ncm_case)))->code,
                    NCM_kTransferCode + link)
              << what;
        }
      }
      // The undo must come before the mark is deleted, as the mark is what it returns to. A
      // failure here ends the whole run, because later statuses would start from changed data.
      ASSERT_EQ(UNDO_ZQ_undo_to_mark(mark, nullptr), 1);
      UNDO_ZQ_delete_to_mark(mark, nullptr);
      // Undone, the pair reads as before.
      const UI_NCM_dialog_s again = read(owning, p.ncm_case, p.move);
      if (engret) expect_same_engret(again.engret, before.engret, what + " undone");
      if (!engret && !point) expect_same_transfer(again.transfer, before.transfer, what + " undone");
      if (point) { EXPECT_EQ(again.point.status, before.point.status) << what << " undone"; }
    }
  }
}

TEST_F(NcmEdit, CodesAreReadAndWrittenBothWays) {
  // Direction "Tool Axis" reads from 10 and 15 and writes by row.
  for (int code : {NCM_DIRECTION_PREVIOUS_TAXIS, NCM_DIRECTION_NEXT_TAXIS}) {
    for (int move : {UI_NCM_MOVE_DEPARTURE, UI_NCM_MOVE_APPROACH}) {
      HAND_s* transfer = NCM_ask_trnsfr(owning, NCM_TRNSFR_LOCAL);
      RING_node_s* node = move == UI_NCM_MOVE_DEPARTURE ? NCM_ask_departure(transfer) : NCM_ask_approach(transfer);
      // Set straight on the stored move, since the dialog has only index 0 for both codes and
      // could not produce the one foreign to this row.
      NCM_ask_move_data(node)->direction = code;
      UI_NCM_dialog_s s = read(owning, UI_NCM_CASE_LOCAL, move);
      EXPECT_EQ(s.transfer.direction, 0);
      ASSERT_EQ(ui_ncm_write_data(UI_NCM_CASE_LOCAL, move, &s), 0);
      // The row decides the code, not what was stored before: an approach holding the
      // previous-axis code is changed to the next-axis code by a read and a write with no edit in
      // between.
      EXPECT_EQ(NCM_ask_move_data(node)->direction,
                move == UI_NCM_MOVE_DEPARTURE ? NCM_DIRECTION_PREVIOUS_TAXIS : NCM_DIRECTION_NEXT_TAXIS);
    }
  }
  // Transfer move codes: index and core code, each way.
  struct Code {
    // Names one setting twice, as a member of the dialog state and as a member of the stored move,
    // so that a single loop can check the four settings in both directions.
    const char* what;
    int UI_NCM_dialog_s::Transfer::*index;
    int NCM_move_data_s::*field;
    std::vector<std::pair<int, int>> pairs;  // index, code
  };
  const Code codes[] = {
      {"direction", &UI_NCM_dialog_s::Transfer::direction, &NCM_move_data_s::direction,
       {{1, NCM_DIRECTION_NORMAL}, {2, NCM_DIRECTION_VECTOR}}},
      {"tool axis", &UI_NCM_dialog_s::Transfer::taxis, &NCM_move_data_s::taxis_kind,
       {{0, NCM_TAXIS_SAME}, {1, NCM_TAXIS_VECTOR}, {2, 0}}},
      {"feed", &UI_NCM_dialog_s::Transfer::feed, &NCM_move_data_s::feed_kind,
       {{0, NCM_FEED_DEFAULT}, {1, NCM_FEED_SPECIFIED}}},
      {"collision", &UI_NCM_dialog_s::Transfer::collision, &NCM_move_data_s::collision,
       {{0, 0}, {10, 10}, {20, 20}, {30, 30}, {40, 40}}},
  };
  for (const Code& c : codes)
    for (const auto& [index, code] : c.pairs) {
      // Nothing is undone between the entries, so each one starts from what the last one stored
      // and changes a single field.
      UI_NCM_dialog_s s = read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_APPROACH);
      s.transfer.*c.index = index;
      ASSERT_EQ(ui_ncm_write_data(UI_NCM_CASE_LOCAL, UI_NCM_MOVE_APPROACH, &s), 0);
      // s.transfer.*c.index binds as s.transfer.*(c.index). The Local transfer owns its moves, so
      // the node in the state is the stored move itself and can be looked at directly after the
      // write.
      EXPECT_EQ(NCM_ask_move_data(s.transfer.node)->*c.field, code) << c.what << " " << index;
      EXPECT_EQ(read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_APPROACH).transfer.*c.index, index)
          << c.what << " " << index;
    }
  // Feed units: index 0 per minute, 1 per revolution, 2 none, read back with a specified feed.
  for (const auto& [index, unit] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 0}}) {
    UI_NCM_dialog_s s = read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_APPROACH);
    // The feed must be "specified" here. With a default feed the read shows the caller's value and
    // unit, and the stored unit would not be seen.
    s.transfer.feed = 1;
    s.transfer.feed_value = 77.0;
    s.transfer.feed_unit = index;
    ASSERT_EQ(ui_ncm_write_data(UI_NCM_CASE_LOCAL, UI_NCM_MOVE_APPROACH, &s), 0);
    EXPECT_EQ(NCM_ask_move_data(s.transfer.node)->feed_unit, unit);
    const UI_NCM_dialog_s back = read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_APPROACH);
    EXPECT_EQ(back.transfer.feed_unit, index);
    EXPECT_DOUBLE_EQ(back.transfer.feed_value, 77.0);
  }
  // A default feed shows the caller's, its unit taken as the index as it stands.
  const UI_NCM_dialog_s departure = read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_DEPARTURE);
  EXPECT_EQ(departure.transfer.feed, 0);
  EXPECT_DOUBLE_EQ(departure.transfer.feed_value, 300.0);
  // The caller's unit skips the table used for stored units: a stored 2 would read as index 1, but
  // the caller's 2 stays 2.
  EXPECT_EQ(departure.transfer.feed_unit, 2);

  // Engage movements and directions, each way.
  struct Movement {
    int index;
    int code;
    int helix;
  };
  // Indices 5 and 6 share code 30 and differ only in the helix direction, 0 or 10, so a read needs
  // both fields to choose between them.
  const Movement movements[] = {{0, 10, 0}, {1, 21, 0}, {2, 23, 0}, {3, 24, 0}, {4, 25, 0}, {5, 30, 0}, {6, 30, 10}};
  HAND_s* engage = NCM_ask_engret(owning, NCM_ENGAGE_LOCAL);
  for (const Movement& m : movements) {
    UI_NCM_dialog_s s = read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_ENGAGE);
    s.engret.movement = m.index;
    // Lies within the range allowed for helical moves, above 0 and up to 90 degrees; otherwise
    // indices 5 and 6 could be refused with 4.
    s.engret.ramp_angle = 45.0;
    s.engret.radius_type = ENGRET_RADIUS_GIVEN;
    ASSERT_EQ(ui_ncm_write_data(UI_NCM_CASE_LOCAL, UI_NCM_MOVE_ENGAGE, &s), 0);
    EXPECT_EQ(engage->engret.movement, m.code) << m.index;
    if (m.code == ENGRET_MOVE_HELICAL) {
      EXPECT_EQ(engage->engret.helix_dir, m.helix) << m.index;
      EXPECT_NEAR(engage->engret.ramp_angle, 45.0 * kDegree, 1e-12);
    }
    EXPECT_EQ(read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_ENGAGE).engret.movement, m.index);
  }
  // Index 2 is written as 23, so reading is not one to one here: a move stored with 22 and written
  // back from the dialog would become 23.
  engage->engret.movement = ENGRET_MOVE_ARC_NORMAL;  // 22 reads as index 2 too
  EXPECT_EQ(read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_ENGAGE).engret.movement, 2);
  const int directions[] = {ENGRET_DIRECTION_AUTOMATIC, ENGRET_DIRECTION_TAXIS, ENGRET_DIRECTION_VECTOR,
                            ENGRET_DIRECTION_RELATIVE};
  for (int index = 0; index < 4; ++index) {
    UI_NCM_dialog_s s = read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_ENGAGE);
    s.engret.movement = 0;
    s.engret.direction = index;
    ASSERT_EQ(ui_ncm_write_data(UI_NCM_CASE_LOCAL, UI_NCM_MOVE_ENGAGE, &s), 0);
    EXPECT_EQ(engage->engret.direction, directions[index]);
    EXPECT_EQ(read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_ENGAGE).engret.direction, index);
  }
  // "Automatic" distance is stored as -1 and reads as mode 0 with 0.
  UI_NCM_dialog_s s = read(owning, UI_NCM_CASE_DEFAULT, UI_NCM_MOVE_ENGAGE);
  // The sample must start with a given distance, or the switch to mode 0 below would change
  // nothing and prove nothing.
  ASSERT_EQ(s.engret.distance_mode, 1);
  s.engret.distance_mode = 0;
  ASSERT_EQ(ui_ncm_write_data(UI_NCM_CASE_DEFAULT, UI_NCM_MOVE_ENGAGE, &s), 0);
  EXPECT_DOUBLE_EQ(NCM_ask_engret(owning, NCM_ENGAGE_DEFAULT)->engret.distance, -1.0);
  const UI_NCM_dialog_s automatic = read(owning, UI_NCM_CASE_DEFAULT, UI_NCM_MOVE_ENGAGE);
  EXPECT_EQ(automatic.engret.distance_mode, 0);
  // The stored -1 is only a marker and must not reach the dialog as a distance.
  EXPECT_DOUBLE_EQ(automatic.engret.distance, 0.0);
}

TEST_F(NcmEdit, HelicalClimbAndConventionalAreReadFromTheDirection) {
  // Relies on the sample: Initial's engage and Reposition's engage are both helical, with opposite
  // helix directions. The climb flag and the movement index must agree, 5 with 1 and 6 with 0.
  const UI_NCM_dialog_s climb = read(owning, UI_NCM_CASE_INITIAL, UI_NCM_MOVE_ENGAGE);
  EXPECT_EQ(climb.engret.movement, 5);
  EXPECT_EQ(climb.engret.helical_climb, 1);
  EXPECT_NEAR(climb.engret.ramp_angle, 3.0, 1e-9);
  const UI_NCM_dialog_s conventional = read(owning, UI_NCM_CASE_REPOSITION, UI_NCM_MOVE_ENGAGE);
  EXPECT_EQ(conventional.engret.movement, 6);
  EXPECT_EQ(conventional.engret.helical_climb, 0);
}

TEST_F(NcmEdit, LinkedHandlesShowWhatTheyUse) {
  // The Check retract uses its engage: latitude and vector turned, azimuth kept.
  const UI_NCM_dialog_s retract = read(linked, UI_NCM_CASE_CHECK, UI_NCM_MOVE_RETRACT);
  EXPECT_EQ(retract.engret.status, UI_NCM_ENGRET_USE_ENGAGE);
  // The engage holds 0.3 radians, about 17.19 degrees, so its retract shows about -17.19.
  EXPECT_NEAR(retract.engret.latitude, -0.3 / kDegree, 1e-9);
  EXPECT_NEAR(retract.engret.azimuth, 0.2 / kDegree, 1e-9);
  EXPECT_DOUBLE_EQ(retract.engret.vector[0], -0.6);
  // The turned component may be a negative zero, which this comparison treats as equal to 0.0.
  EXPECT_DOUBLE_EQ(retract.engret.vector[1], 0.0);
  EXPECT_DOUBLE_EQ(retract.engret.vector[2], -0.8);
  // Read after the retract, this shows that the turn is applied to the dialog state alone and that
  // the engage's stored data keeps its sign.
  const UI_NCM_dialog_s engage = read(linked, UI_NCM_CASE_CHECK, UI_NCM_MOVE_ENGAGE);
  EXPECT_NEAR(engage.engret.latitude, 0.3 / kDegree, 1e-9);
  EXPECT_DOUBLE_EQ(engage.engret.vector[0], 0.6);

  // The Check transfer uses Default: status "Use Default" with Default's departure (to the plane).
  const UI_NCM_dialog_s departure = read(linked, UI_NCM_CASE_CHECK, UI_NCM_MOVE_DEPARTURE);
  EXPECT_EQ(departure.transfer.status, UI_NCM_TRANSFER_USE_DEFAULT);
  EXPECT_EQ(departure.clgeom, clearance_item(linked, 1));
  // The state of a linked transfer points into Default's own moves. A write straight through this
  // node would change Default, so the link has to be replaced by own data first.
  EXPECT_EQ(departure.transfer.node, NCM_ask_departure(NCM_ask_trnsfr(linked, NCM_TRNSFR_DEFAULT)));

  // Every link status of a transfer and of an engage/retract by its index.
  struct Link {
    int status;
    int transfer_index;
    int engage_index;
    int retract_index;
  };
  const Link links[] = {{HAND_STATUS_DEFAULT, 9, 8, 8},    {HAND_STATUS_INITIAL, 4, 3, 4},
                        {HAND_STATUS_FINAL, 5, 0, 0},      {HAND_STATUS_CHECK, 6, 5, 5},
                        {HAND_STATUS_LOCAL, 7, 6, 6},      {HAND_STATUS_REPOSITION, 8, 7, 7},
                        {HAND_STATUS_ENGAGE, 2, 9, 9},     {260, 2, 0, 0}};
  // The target stays Default whatever the status says, so the index read must come from the status
  // of the link and not from the handle it leads to.
  HAND_s* target_transfer = NCM_ask_trnsfr(owning, NCM_TRNSFR_DEFAULT);
  for (const Link& l : links) {
    host::ncm::link(NCM_ask_trnsfr(owning, NCM_TRNSFR_LOCAL), target_transfer, l.status);
    host::ncm::link(NCM_ask_engret(owning, NCM_ENGAGE_LOCAL), NCM_ask_engret(owning, NCM_ENGAGE_DEFAULT), l.status);
    host::ncm::link(NCM_ask_engret(owning, NCM_RETRACT_LOCAL), NCM_ask_engret(owning, NCM_RETRACT_DEFAULT),
                    l.status);
    // A transfer status outside the links keeps the index of the node's own kind (Default's departure: clearance).
    EXPECT_EQ(read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_DEPARTURE).transfer.status, l.transfer_index) << l.status;
    EXPECT_EQ(read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_ENGAGE).engret.status, l.engage_index) << l.status;
    EXPECT_EQ(read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_RETRACT).engret.status, l.retract_index) << l.status;
  }

  // Points: Gohome using From reads 4; From inactive reads 2.
  EXPECT_EQ(read(linked, UI_NCM_CASE_FINAL, UI_NCM_MOVE_GOHOME).point.status, UI_NCM_POINT_USE_FROM);
  const UI_NCM_dialog_s from = read(linked, UI_NCM_CASE_INITIAL, UI_NCM_MOVE_FROM);
  EXPECT_EQ(from.point.status, UI_NCM_POINT_INACTIVE);
  EXPECT_EQ(from.point.has_coordinates, 1);
  EXPECT_DOUBLE_EQ(from.point.coordinates[2], 100.0);
  // Gohome kinds: no parameter active 3, inactive 0; a status other than 100 and 200 is invalid (5).
  HAND_s* gohome = owning->master_data.gohome;
  // Changed on the handle itself. The kind is read together with the active flag: the same kind
  // gives 3 while active and 0 once the flag is cleared below.
  gohome->point.kind = NCM_POINT_NO_PARAM;
  EXPECT_EQ(read(owning, UI_NCM_CASE_FINAL, UI_NCM_MOVE_GOHOME).point.status, UI_NCM_POINT_NOPARAM_ACTIVE);
  gohome->point.active = 0;
  EXPECT_EQ(read(owning, UI_NCM_CASE_FINAL, UI_NCM_MOVE_GOHOME).point.status, UI_NCM_POINT_NONE);
  ctx().setCheckingLevel(1);
  const std::size_t log = ctx().log().size();
  host::ncm::link(gohome, owning->master_data.from, 150);
  EXPECT_EQ(read(owning, UI_NCM_CASE_FINAL, UI_NCM_MOVE_GOHOME).point.status, UI_NCM_POINT_INVALID);
  // Two lines are expected because the handle's own status, 150, and the status of the handle its
  // data comes from, 100, are reported separately.
  EXPECT_EQ(log_since(log), (std::vector<std::string>{"\n UI NCM EDIT from/gohome - status is 150 \n",
                                                      "\n UI NCM EDIT from/gohome - data status is  100 \n"}));
}

TEST_F(NcmEdit, CodesOutsideTheTablesReadAsTheFirstEntry) {
  HAND_s* engage = NCM_ask_engret(owning, NCM_ENGAGE_LOCAL);
  // Placed straight into the stored data, because the dialog's indices lead only to known codes.
  engage->engret.movement = 99;
  engage->engret.direction = 77;
  engage->engret.radius_type = 7;
  HAND_s* transfer = NCM_ask_trnsfr(owning, NCM_TRNSFR_LOCAL);
  NCM_move_data_s& move = *NCM_ask_move_data(NCM_ask_departure(transfer));
  move.kind = 55;
  move.direction = 77;
  move.taxis_kind = 77;
  // Needed so that the odd unit is looked at; with a default feed the caller's unit would be shown
  // instead.
  move.feed_kind = NCM_FEED_SPECIFIED;
  move.feed_unit = 9;
  ctx().setCheckingLevel(1);
  const std::size_t log = ctx().log().size();
  const UI_NCM_dialog_s e = read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_ENGAGE);
  EXPECT_EQ(e.engret.movement, 0);
  EXPECT_EQ(e.engret.direction, 0);
  EXPECT_EQ(e.engret.radius_type, 0);
  const UI_NCM_dialog_s t = read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_DEPARTURE);
  EXPECT_EQ(t.transfer.status, 0);
  EXPECT_EQ(t.transfer.direction, 0);
  // The fallback is not 0 for each setting: an unknown tool axis and an unknown feed unit both
  // read as index 2, the entry whose stored code is 0.
  EXPECT_EQ(t.transfer.taxis, 2);
  EXPECT_EQ(t.transfer.feed_unit, 2);
  // Only the two directions are reported. The odd movement, radius type, move kind, tool axis and
  // feed unit fall back without a line, and the engage comes first because it was read first.
  EXPECT_EQ(log_since(log), (std::vector<std::string>{"\n UI NCM EDIT direction invalid 77 \n",
                                                      "\n UI NCM EDIT transfer direction invalid 77 \n"}));
}

TEST_F(NcmEdit, MovesWithoutHandleOrNodeReadAsCleared) {
  UI_NCM_dialog_s s = state_of(owning);
  // Must be set before the read, as the cleared state takes its status from the axis mode.
  s.axis_mode = 1;
  s.ncm_case = UI_NCM_CASE_CHECK;
  s.move = UI_NCM_MOVE_APPROACH;
  // The Check transfer without moves.
  HAND_s* check = NCM_ask_trnsfr(owning, NCM_TRNSFR_CHECK);
  RING_header_s* moves = check->transfer.moves;
  // Detached only for the one read and put back straight after it, so that the ring is not lost to
  // the handle.
  check->transfer.moves = nullptr;
  // Values that differ from the cleared ones, so that the zeros checked below show that the read
  // overwrote them.
  s.transfer.distance = 9.0;
  s.transfer.collision = 30;
  ui_ncm_read_data(UI_NCM_CASE_CHECK, UI_NCM_MOVE_APPROACH, &s);
  check->transfer.moves = moves;
  EXPECT_EQ(s.transfer.node, nullptr);
  EXPECT_EQ(s.transfer.status, UI_NCM_TRANSFER_AUTO_CLEARANCE) << "axis mode 1 offers the automatic clearance plane";
  EXPECT_DOUBLE_EQ(s.transfer.distance, 0.0);
  EXPECT_EQ(s.transfer.collision, 0);
  EXPECT_EQ(s.transfer.tool_control, 0);
  EXPECT_DOUBLE_EQ(s.transfer.max_taxis_diff, 180.0);
  // The moves are back on the handle by now, so it is the cleared state in s that keeps the write
  // from storing anything, and this counts as success.
  EXPECT_EQ(ui_ncm_write_data(UI_NCM_CASE_CHECK, UI_NCM_MOVE_APPROACH, &s), 0) << "nothing written without a node";
  s.axis_mode = 2;
  ui_ncm_reset_transfer(&s);
  EXPECT_EQ(s.transfer.status, UI_NCM_TRANSFER_NONE);
  EXPECT_DOUBLE_EQ(s.transfer.vector[2], 1.0);

  s = read(owning, UI_NCM_CASE_FINAL, UI_NCM_MOVE_GOHOME);
  // Without a handle to begin with, the null check after the reset would prove nothing.
  ASSERT_NE(s.point.handle, nullptr);
  ui_ncm_reset_point(&s);
  EXPECT_EQ(s.point.handle, nullptr);
  EXPECT_EQ(s.point.status, 0);
  EXPECT_EQ(s.point.has_coordinates, 0);
  EXPECT_EQ(s.point.has_vector, 0);
}

// ---- write checks --------------------------------------------------------------

TEST_F(NcmEdit, LatitudeIsCheckedOnlyRelativeToTheCut) {
  struct Case {
    int direction;
    double latitude;
    int result;
  };
  // Index 3 is the direction relative to the cut. Its limits are inclusive, so -90 and 90 pass
  // while 90.5 is refused; with indices 2 and 0 even 120 degrees is stored.
  const Case cases[] = {{3, -91.0, 1}, {3, 90.5, 1}, {3, -90.0, 0}, {3, 90.0, 0}, {2, -91.0, 0}, {0, 120.0, 0}};
  HAND_s* engage = NCM_ask_engret(owning, NCM_ENGAGE_CHECK);
  for (const Case& c : cases) {
    // Taken anew in each round, because accepted writes stay in the handle and become the starting
    // point of the next round.
    const ENGRET_data_s was = engage->engret;
    UI_NCM_dialog_s s = read(owning, UI_NCM_CASE_CHECK, UI_NCM_MOVE_ENGAGE);
    s.engret.direction = c.direction;
    s.engret.latitude = c.latitude;
    s.engret.status = UI_NCM_ENGRET_MANUAL;
    EXPECT_EQ(ui_ncm_write_data(UI_NCM_CASE_CHECK, UI_NCM_MOVE_ENGAGE, &s), c.result) << c.latitude;
    if (c.result != 0)
      EXPECT_TRUE(engage->engret == was) << "refused: nothing stored";
    else
      EXPECT_NEAR(engage->engret.angles.latitude, c.latitude * kDegree, 1e-12);
  }
}

TEST_F(NcmEdit, ClearanceWithoutClearanceGeometryIsRefusedBeforeAnyWrite) {
  PARAM* operation = session.objects().drilling;
  // A new master has no clearance list, so the first round runs with none at all and the second
  // with a list to which no item was added. Both must give 2.
  HAND_s* master = host::ncm::create_master(operation);
  for (bool list : {false, true}) {
    if (list) host::ncm::create_clearance_list(master);
    // The Check transfer uses Default: a refused write leaves the link too.
    host::ncm::link(NCM_ask_trnsfr(master, NCM_TRNSFR_CHECK), NCM_ask_trnsfr(master, NCM_TRNSFR_DEFAULT),
                    HAND_STATUS_DEFAULT);
    UI_NCM_dialog_s s = read(master, UI_NCM_CASE_CHECK, UI_NCM_MOVE_APPROACH);
    s.transfer.status = UI_NCM_TRANSFER_CLEARANCE;
    EXPECT_EQ(ui_ncm_write_data(UI_NCM_CASE_CHECK, UI_NCM_MOVE_APPROACH, &s), 2);
    // The geometry check has to come before the link is replaced by own data, or a refused write
    // would leave the transfer cut off from Default.
    EXPECT_EQ(NCM_ask_trnsfr(master, NCM_TRNSFR_CHECK)->status, HAND_STATUS_DEFAULT);
    // The node read for a linked transfer is Default's, so this is where a value written too early
    // would show up.
    EXPECT_EQ(NCM_ask_move_data(NCM_ask_approach(NCM_ask_trnsfr(master, NCM_TRNSFR_DEFAULT)))->kind, NCM_MOVE_NONE);
    s = read(master, UI_NCM_CASE_CHECK, UI_NCM_MOVE_ENGAGE);
    s.engret.status = UI_NCM_ENGRET_CLEARANCE;
    EXPECT_EQ(ui_ncm_write_data(UI_NCM_CASE_CHECK, UI_NCM_MOVE_ENGAGE, &s), 2);
    EXPECT_EQ(NCM_ask_engret(master, NCM_ENGAGE_CHECK)->engret.kind, ENGRET_KIND_NONE);
  }
  // With a list, the inherited plane is taken, else the first item.
  UI_NCM_dialog_s s = read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_ENGAGE);
  s.engret.status = UI_NCM_ENGRET_CLEARANCE;
  ASSERT_EQ(ui_ncm_write_data(UI_NCM_CASE_LOCAL, UI_NCM_MOVE_ENGAGE, &s), 0);
  // No item was chosen in the state, so the editor picks one: item 1 is the inherited plane. Once
  // its flag is cleared below, the choice falls to item 0.
  EXPECT_EQ(NCM_ask_engret(owning, NCM_ENGAGE_LOCAL)->engret.clgeom, clearance_item(owning, 1));
  clearance_item(owning, 1)->clgeom.inherited = 0;
  s = read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_APPROACH);
  s.transfer.status = UI_NCM_TRANSFER_CLEARANCE;
  ASSERT_EQ(ui_ncm_write_data(UI_NCM_CASE_LOCAL, UI_NCM_MOVE_APPROACH, &s), 0);
  EXPECT_EQ(NCM_ask_move_data(s.transfer.node)->clgeom, clearance_item(owning, 0));
}

TEST_F(NcmEdit, ARingOfLinksIsRefusedAndTheHandleKeepsItsData) {
  UI_NCM_dialog_s s = read(owning, UI_NCM_CASE_CHECK, UI_NCM_MOVE_ENGAGE);
  s.engret.status = UI_NCM_ENGRET_USE_DEFAULT;
  ASSERT_EQ(ui_ncm_write_data(UI_NCM_CASE_CHECK, UI_NCM_MOVE_ENGAGE, &s), 0);
  HAND_s* default_engage = NCM_ask_engret(owning, NCM_ENGAGE_DEFAULT);
  // A copy by value, so it can show that the refused link did not disturb the data the handle
  // owns.
  const ENGRET_data_s was = default_engage->engret;
  s = read(owning, UI_NCM_CASE_DEFAULT, UI_NCM_MOVE_ENGAGE);
  s.engret.status = UI_NCM_ENGRET_USE_CHECK;
  // Check already uses Default, so this link would close a ring of two. It gets the same code, 3,
  // as a link to the handle itself.
  EXPECT_EQ(ui_ncm_write_data(UI_NCM_CASE_DEFAULT, UI_NCM_MOVE_ENGAGE, &s), 3);
  EXPECT_EQ(default_engage->status, HAND_STATUS_OWN);
  EXPECT_TRUE(default_engage->engret == was);
  // Transfers: Local uses Check, then Check using Local closes a ring.
  s = read(owning, UI_NCM_CASE_LOCAL, UI_NCM_MOVE_DEPARTURE);
  s.transfer.status = UI_NCM_TRANSFER_USE_CHECK;
  ASSERT_EQ(ui_ncm_write_data(UI_NCM_CASE_LOCAL, UI_NCM_MOVE_DEPARTURE, &s), 0);
  s = read(owning, UI_NCM_CASE_CHECK, UI_NCM_MOVE_DEPARTURE);
  s.transfer.status = UI_NCM_TRANSFER_USE_LOCAL;
  EXPECT_EQ(ui_ncm_write_data(UI_NCM_CASE_CHECK, UI_NCM_MOVE_DEPARTURE, &s), 3);
  EXPECT_EQ(NCM_ask_trnsfr(owning, NCM_TRNSFR_CHECK)->status, HAND_STATUS_OWN);
  // Gohome uses From, From then using Gohome would close a ring: refused by the core.
  EXPECT_EQ(HAND_set_inherit(owning->master_data.gohome, owning->master_data.from), 1);
  EXPECT_EQ(HAND_set_inherit(owning->master_data.from, owning->master_data.gohome), 0);
  EXPECT_EQ(owning->master_data.from->status, HAND_STATUS_OWN);
}

TEST_F(NcmEdit, HelicalRampAngleMustLieAboveZeroUpToNinety) {
  struct Case {
    int status;
    double ramp;
    int result;
  };
  // Zero itself is refused and 90 is accepted. Both own-data statuses are tried, because Clearance
  // stores the ramp angle just as Manual does.
  const Case cases[] = {{UI_NCM_ENGRET_MANUAL, 0.0, 4},    {UI_NCM_ENGRET_MANUAL, 90.5, 4},
                        {UI_NCM_ENGRET_MANUAL, -5.0, 4},   {UI_NCM_ENGRET_MANUAL, 90.0, 0},
                        {UI_NCM_ENGRET_CLEARANCE, 0.0, 4}, {UI_NCM_ENGRET_CLEARANCE, 90.0, 0}};
  // Initial's engage is helical in the sample, which the check depends on, so the movement need
  // not be set here.
  HAND_s* engage = NCM_ask_engret(owning, NCM_ENGAGE_INITIAL);
  for (const Case& c : cases) {
    const ENGRET_data_s was = engage->engret;
    UI_NCM_dialog_s s = read(owning, UI_NCM_CASE_INITIAL, UI_NCM_MOVE_ENGAGE);
    s.engret.status = c.status;
    s.engret.ramp_angle = c.ramp;
    EXPECT_EQ(ui_ncm_write_data(UI_NCM_CASE_INITIAL, UI_NCM_MOVE_ENGAGE, &s), c.result) << c.ramp;
    if (c.result != 0)
      EXPECT_TRUE(engage->engret == was);
    else
      EXPECT_NEAR(engage->engret.ramp_angle, c.ramp * kDegree, 1e-12);
  }
}

TEST_F(NcmEdit, AVariableRadiusIsTruncatedAtAnIntervalOfThePartsUnits) {
  HAND_s* engage = NCM_ask_engret(owning, NCM_ENGAGE_DEFAULT);
  // The interval is a plain number in the part's units, so it follows the units in force at the
  // time of the write.
  for (const auto& [units, interval] : std::vector<std::pair<int, double>>{{PART_UNITS_INCH, 0.05}, {PART_UNITS_MM, 1.25}}) {
    host::set_part_units(units);
    for (int status : {UI_NCM_ENGRET_CLEARANCE, UI_NCM_ENGRET_MANUAL}) {
      UI_NCM_dialog_s s = read(owning, UI_NCM_CASE_DEFAULT, UI_NCM_MOVE_ENGAGE);
      s.engret.status = status;
      s.engret.radius_type = ENGRET_RADIUS_VARIABLE;
      // Neither this setting nor the interval of 7.0 matches what must be stored, so the checks
      // below fail if the override is skipped.
      s.engret.collision = NCMOVE_GOUGE_DETOUR;
      s.engret.interval = 7.0;
      ASSERT_EQ(ui_ncm_write_data(UI_NCM_CASE_DEFAULT, UI_NCM_MOVE_ENGAGE, &s), 0);
      EXPECT_EQ(engage->engret.collision, NCMOVE_GOUGE_TRUNCATE);
      EXPECT_DOUBLE_EQ(engage->engret.interval, interval) << units;
    }
  }
}

TEST_F(NcmEdit, AManualDepartureOnALinkedTransferMakesItsOwnDataFirst) {
  HAND_s* check = NCM_ask_trnsfr(linked, NCM_TRNSFR_CHECK);
  HAND_s* default_transfer = NCM_ask_trnsfr(linked, NCM_TRNSFR_DEFAULT);
  const int default_moves = default_transfer->transfer.moves->count;
  // Copied by value before the write; a pointer would follow a wrong change in Default and the
  // comparison would still pass.
  const NCM_move_data_s default_departure = *NCM_ask_move_data(NCM_ask_departure(default_transfer));
  const UNDO_mark_t mark = UNDO_set_mark("manual departure");
  UI_NCM_dialog_s s = read(linked, UI_NCM_CASE_CHECK, UI_NCM_MOVE_DEPARTURE);
  s.transfer.status = UI_NCM_TRANSFER_MANUAL;
  s.transfer.distance = 12.5;
  ASSERT_EQ(ui_ncm_write_data(UI_NCM_CASE_CHECK, UI_NCM_MOVE_DEPARTURE, &s), 0);
  EXPECT_EQ(check->status, HAND_STATUS_OWN);
  EXPECT_EQ(check->transfer.moves->count, default_moves) << "a copy of Default's moves";
  // The write also moves the state's node from Default's departure to the new copy, so that later
  // use of the same state works on Check's own data.
  EXPECT_EQ(s.transfer.node, NCM_ask_departure(check));
  const NCM_move_data_s& own = *NCM_ask_move_data(NCM_ask_departure(check));
  EXPECT_EQ(own.kind, NCM_MOVE_MANUAL);
  EXPECT_DOUBLE_EQ(own.distance, 12.5);
  // Default must stay as it was, since other handles may use its data too.
  EXPECT_TRUE(*NCM_ask_move_data(NCM_ask_departure(default_transfer)) == default_departure);
  EXPECT_EQ(default_transfer->transfer.moves->count, default_moves);
  // The caller's mark brings the link back.
  ASSERT_EQ(UNDO_ZQ_undo_to_mark(mark, nullptr), 1);
  // Making own data and storing the new values are undone together by the one mark set before the
  // write.
  EXPECT_EQ(check->status, HAND_STATUS_DEFAULT);
  EXPECT_EQ(read(linked, UI_NCM_CASE_CHECK, UI_NCM_MOVE_DEPARTURE).transfer.status, UI_NCM_TRANSFER_USE_DEFAULT);
}

TEST_F(NcmEdit, CombinationsThatStoreNothingPrintOnlyAtCheckingLevelOne) {
  struct Case {
    int ncm_case;
    int move;
    int status;
    std::string debug;
  };
  // Each entry is accepted with 0 and leaves the handles as they are; the debug line is the one
  // sign that nothing was stored.
  const Case cases[] = {
      {UI_NCM_CASE_CHECK, UI_NCM_MOVE_RETRACT, UI_NCM_ENGRET_USE_INITIAL, "\n UI NCM EDIT - initial retract indicated"},
      {UI_NCM_CASE_CHECK, UI_NCM_MOVE_ENGAGE, UI_NCM_ENGRET_USE_FINAL, "\n UI NCM EDIT - final engage indicated"},
      {UI_NCM_CASE_CHECK, UI_NCM_MOVE_ENGAGE, UI_NCM_ENGRET_USE_ENGAGE,
       "\n UI NCM EDIT - link to engage found for engage"},
      {UI_NCM_CASE_NONE, UI_NCM_MOVE_RETRACT, UI_NCM_ENGRET_USE_ENGAGE,
       "\n UI NCM EDIT - link to engage found for case 6"},
      {UI_NCM_CASE_DEFAULT, UI_NCM_MOVE_INFO, 0, "\n UI NCM EDIT write data - move invalid 7 \n"},
      {UI_NCM_CASE_DEFAULT, UI_NCM_MOVE_CLEARANCE, 0, "\n UI NCM EDIT write data - move invalid 1 \n"},
      {UI_NCM_CASE_DEFAULT, UI_NCM_MOVE_TRAVERSE, 0, "\n UI NCM EDIT write data - move invalid 4 \n"},
      {UI_NCM_CASE_INITIAL, UI_NCM_MOVE_FROM, UI_NCM_POINT_USE_FROM, "\n UI NCM EDIT - From point status invalid 4 \n"},
      {UI_NCM_CASE_FINAL, UI_NCM_MOVE_GOHOME, UI_NCM_POINT_INVALID, "\n UI NCM EDIT - Gohome point status invalid 5 \n"},
  };
  for (int level : {0, 1}) {
    ctx().setCheckingLevel(level);
    for (const Case& c : cases) {
      UI_NCM_dialog_s s = state_of(owning);
      s.ncm_case = c.ncm_case;
      s.move = c.move;
      const bool single = c.ncm_case == UI_NCM_CASE_NONE;
      // In the single-handle case the state has to bring its handle along, as there is no case
      // from which the read could find one.
      if (single) s.engret.handle = NCM_ask_engret(owning, NCM_RETRACT_CHECK);
      ui_ncm_read_data(single ? UI_NCM_CASE_NONE : c.ncm_case, c.move, &s);
      // The status goes into both groups, and the row decides which of them the write looks at.
      s.engret.status = c.status;
      s.point.status = c.status;
      const HAND_s* handle = s.engret.handle;
      const int status_before = handle ? handle->status : 0;
      // Taken after the read, so that lines printed by reading are not counted with those of the
      // write.
      const std::size_t log = ctx().log().size();
      EXPECT_EQ(ui_ncm_write_data(c.ncm_case, c.move, &s), 0) << c.debug;
      // Compares the whole list, so level 1 must print exactly one line and level 0 none.
      EXPECT_EQ(log_since(log), level ? std::vector<std::string>{c.debug} : std::vector<std::string>{}) << c.debug;
      if (handle) { EXPECT_EQ(handle->status, status_before) << c.debug; }
    }
  }
  EXPECT_EQ(owning->master_data.from->status, HAND_STATUS_OWN);
  EXPECT_EQ(owning->master_data.gohome->status, HAND_STATUS_OWN);
}

TEST_F(NcmEdit, ReadingPrintsForPairsItDoesNotList) {
  ctx().setCheckingLevel(1);
  const std::size_t log = ctx().log().size();
  UI_NCM_dialog_s s = state_of(owning);
  // Initial has no retract row, so this pair is reported as a warning with its numbers, case 0 and
  // button 6.
  ui_ncm_read_data(UI_NCM_CASE_INITIAL, UI_NCM_MOVE_RETRACT, &s);
  ui_ncm_read_data(UI_NCM_CASE_NONE, UI_NCM_MOVE_APPROACH, &s);
  // The engage row does belong to the single-handle case, but the state brings no handle, which
  // gives a message of its own.
  ui_ncm_read_data(UI_NCM_CASE_NONE, UI_NCM_MOVE_ENGAGE, &s);
  EXPECT_EQ(log_since(log),
            (std::vector<std::string>{"\n UI NCM EDIT warning -- reading data for case 0 button 6 \n",
                                      "\n UI NCM EDIT warning -- reading data dialog NONE button 5 \n",
                                      "\n UI NCM EDIT engret pointer null in ask data "}));
}

TEST_F(NcmEdit, WriteErrorsShowTheirMessage) {
  struct Case {
    int code;
    std::vector<std::string> lines;
  };
  // Codes 1 to 4 are the results the write checks return. Code 9 stands for a number without a
  // text of its own and must get the general message.
  const Case cases[] = {
      {1, {"The allowed range of Latitude Angle is from -90 to 90 degrees."}},
      {2, {"Clearance Geometry is required when Clearance is chosen."}},
      {3, {"Error in setting inheritance.", "This is usually caused by recursive links."}},
      {4,
       {"The allowed range of the helical max ramp angle",
        "must be greater than zero and less than or equal to 90 degrees."}},
      {9, {"Unknown error encountered."}},
  };
  for (const Case& c : cases) {
    ui_ncm_show_write_error(c.code);
    // Ends the run if no message was shown, because back() on an empty list is undefined.
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().title, "Error while storing data");
    EXPECT_EQ(ui.messages().back().lines, c.lines);
  }
  const std::size_t shown = ui.messages().size();
  // Code 0 is success and must show nothing, so a caller can pass the result of a write on without
  // testing it first.
  ui_ncm_show_write_error(0);
  EXPECT_EQ(ui.messages().size(), shown);
}

}  // namespace
}  // namespace ui_ncm_edit_test
