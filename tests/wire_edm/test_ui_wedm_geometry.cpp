// Wire-EDM geometry: the custom boundary data kept in step with the
// boundaries, the Geometry item (button states, Select with and without
// geometry, Display, releasing the feature), the selection's item lists and
// the store by axis type, Edit Member Data (walking, checks, chains, picks)
// and the class checks of the edit dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "geometry/ui_gm.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/classic_boundary.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/cam/param_writes.hpp"
#include "host/cam/undo.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/cam/wire_edm_slug.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "wedm_fixture.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"
#include "wire_edm/ui_we_edit_geometry.hpp"
#include "wire_edm/ui_we_select_geometry.hpp"
#include "wire_edm/ui_wedm_bnd_sync.hpp"

namespace wedm_geometry_tests {

using wedm_test::WedmTest;
using ZQS::CamBuilder::WedmCustomBoundaryDataBuilder;
using ZQS::CamBuilder::WedmCustomBoundaryDataBuilderFactory;
using host::EntrySnapshot;

// A boundary of `count` lines along x (10 long each, at y = 0), completed.
BND_boundary_s* line_boundary(int count, int y = 0) {
  // Line i runs from x = 10i to 10(i + 1): a count of 3 gives 0 to 10, 10 to 20 and 20 to 30, each
  // line starting where the one before ended.
  BND_boundary_s* b = BND_create(BND_plane_s{});
  for (int i = 0; i < count; ++i) {
    const tag_t line = host::geom::create_line({10.0 * i, 1.0 * y, 0}, {10.0 * (i + 1), 1.0 * y, 0});
    BND_add_item(b, line, nullptr, nullptr, nullptr, nullptr);
  }
  // A boundary that is not completed is treated differently when geometry is stored, as the store
  // test by axis type shows.
  BND_complete_adding_items(b, 1, 1, nullptr);
  return b;
}

// Holds the pool for the lists that the tests build and the helpers that read the two sides of the
// sync: the item tag and ring of a boundary in the list, and the builder tags in the operation's
// custom data. A custom entry belongs to a boundary through its item tag or, when that is 0,
// through its ring.
class WedmGeometry : public WedmTest {
 protected:
  // Lists made from the pool must not be used once the fixture ends; this body runs before the
  // base class is torn down.
  ~WedmGeometry() override { CMEM_private_delete_pool(pool); }
  // A boundary list of `count` boundaries (one line each).
  RING_header_s* boundary_list(int count) {
    RING_header_s* list = GM_create_list(pool, GM_LIST_TYPE_6);
    // Boundary i lies at y = i, so the boundaries of a list never coincide.
    for (int i = 0; i < count; ++i) GM_add_bnd_to_list(list, list->last, line_boundary(1, i));
    return list;
  }
  std::uint32_t item_tag(RING_header_s* list, int position) {
    // Positions count from 1 and must lie within the list, because the walk does not test for its
    // end.
    RING_node_s* n = list->first;
    for (int k = 1; k < position; ++k) n = n->next;
    return WE_bnd_item_tag(n, 2);
  }
  const RING_header_s* item_ring(RING_header_s* list, int position) {
    RING_node_s* n = list->first;
    for (int k = 1; k < position; ++k) n = n->next;
    return GM_ask_item(n)->sub_ring;
  }
  // The result is null while the operation has no list, so callers have to test it, as entries()
  // does.
  ZQS::JAM::ObjectList* custom_list() { return ZQS::Cam::AskBndCustomData(op)->AskList(); }
  // The builder tags the operation's list holds now.
  std::vector<std::uint32_t> entries() {
    // A missing list reads as an empty one. The tags are returned as a copy, which a later sync
    // does not change.
    ZQS::JAM::ObjectList* list = custom_list();
    return list ? list->entries : std::vector<std::uint32_t>{};
  }
  // Gives the operation geometry of its own: `count` lower boundaries.
  void give_geometry(int count) {
    // The feature is only a carrier: its lower ring is filled, WE_modify_geometry puts the
    // geometry on the operation, and the feature is deleted again. The tests that count live
    // features rely on that last step.
    WEOP_feature_s* f = WEOP_create_feature();
    // The ring is made in the feature's own pool and not in the fixture's.
    f->lower = RING_create_in_pool_private(f->geometry_pool, __FILE__, __LINE__);
    RING_header_s* list = boundary_list(count);
    for (RING_node_s* n = list->first; n; n = n->next) BND_add_to_list(f->lower, GM_ask_item_boundary(n));
    WE_modify_geometry(op, f);
    WEOP_delete_feature(f);
  }
  const EntrySnapshot* buttons() {
    // The button box is recognised by its first choice, as its position is not fixed here. The
    // pointer leads into the record of the last dialog, so it is to be used before another dialog
    // is run.
    for (const auto& e : last().at_show)
      if (!e.choices.empty() && e.choices[0] == "Edit") return &e;
    return nullptr;
  }

  CMEM_pool_s* pool = CMEM_private_create_pool("wedm geometry test", 1024);
};

// ---- synchronisation ------------------------------------------------------------------------------

TEST_F(WedmGeometry, SyncOrdersReusesMakesAndDropsEntries) {
  // The start list names boundaries by position, and the sync has to end with one entry per
  // boundary in boundary order. Starting from 3, 1, 2 the same three builders must come back as 1,
  // 2, 3, whereas 1, 3 keeps both and gets a new one between them.
  struct Case {
    const char* name;
    std::vector<int> start;  // entries by the boundary they were made for (1-3), 9 for a stray one
    int made;                // entries the sync makes
    std::vector<int> notes;  // notifications of the first entry
  };
  const Case cases[] = {
      {"3, 1, 2 end as 1, 2, 3", {3, 1, 2}, 0, {ZQS::CamBuilder::kWedmNotifyFound}},
      {"five for three lose the last two", {1, 2, 3, 9, 9}, 0, {ZQS::CamBuilder::kWedmNotifyFound}},
      {"none: three made, the first told twice",
       {},
       3,
       {ZQS::CamBuilder::kWedmNotifyNewFirst, ZQS::CamBuilder::kWedmNotifyNewSecond}},
      {"the second missing", {1, 3}, 1, {ZQS::CamBuilder::kWedmNotifyFound}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RING_header_s* list = boundary_list(3);
    // Drops the list of the case before. The case with an empty start thus begins with no list at
    // all, and the sync has to provide one.
    ZQS::Cam::AskBndCustomData(op)->SetList(nullptr);
    // Indexed by boundary from 1 to 3, with element 0 unused; a value of 0 means that no entry
    // existed for that boundary.
    std::vector<std::uint32_t> made_for(4, 0);
    if (!c.start.empty()) {
      ZQS::JAM::ObjectList* ol = ZQS::UICOMPJA_listFactory::object(0);
      ZQS::Cam::AskBndCustomData(op)->SetList(ol);
      for (int b : c.start) {
        // A stray entry gets an item tag that no boundary in the list has and no ring, so neither
        // way of matching finds it.
        const std::uint32_t tag = WedmCustomBoundaryDataBuilderFactory::Create(
            op, b == 9 ? 424242u : item_tag(list, b), b == 9 ? nullptr : item_ring(list, b));
        ol->entries.push_back(tag);
        if (b != 9) made_for[static_cast<std::size_t>(b)] = tag;
      }
    }
    UI_PARAM_wedm_sync_custom_bnd_list(list, op);
    const std::vector<std::uint32_t> now = entries();
    ASSERT_EQ(now.size(), 3u);
    for (int b = 1; b <= 3; ++b) {
      EXPECT_EQ(WedmCustomBoundaryDataBuilder(now[static_cast<std::size_t>(b - 1)]).AskBndItem(), item_tag(list, b));
      // An entry that existed must be the same builder as before, not a new one made for the same
      // boundary.
      if (made_for[static_cast<std::size_t>(b)]) {
        EXPECT_EQ(now[static_cast<std::size_t>(b - 1)], made_for[static_cast<std::size_t>(b)]);
      }
    }
    // Counts the boundaries that had no entry at the start. For the start 1, 3 only boundary 2 is
    // without one, which gives 1.
    int made = 0;
    for (int b = 1; b <= 3; ++b) made += made_for[static_cast<std::size_t>(b)] == 0 ? 1 : 0;
    EXPECT_EQ(made, c.made);
    // The first entry is notified once when it was found and twice when it was made.
    EXPECT_EQ(WEDM_ask_bnd_object(now[0])->notifications, c.notes);
  }
}

TEST_F(WedmGeometry, SyncMatchesATagZeroBoundaryByItsRingOnly) {
  RING_header_s* list = boundary_list(2);
  GM_ask_item(list->first->next)->object = 0;  // the second boundary's item tag is 0
  ZQS::JAM::ObjectList* ol = ZQS::UICOMPJA_listFactory::object(0);
  ZQS::Cam::AskBndCustomData(op)->SetList(ol);
  // This ring belongs to no boundary of the list and stands for one that has since been replaced.
  RING_header_s* replaced = RING_create_in_pool_private(pool, __FILE__, __LINE__);
  // The stale entry also has item tag 0 and comes first in the list, so a match on the tag alone
  // would take it instead of the right one.
  const std::uint32_t stale = WedmCustomBoundaryDataBuilderFactory::Create(op, 0, replaced);
  const std::uint32_t own = WedmCustomBoundaryDataBuilderFactory::Create(op, 0, item_ring(list, 2));
  const std::uint32_t first = WedmCustomBoundaryDataBuilderFactory::Create(op, item_tag(list, 1), item_ring(list, 1));
  // The sync must put the last entry first, keep the one with the matching ring and cut the stale
  // one, as there are two boundaries for three entries.
  ol->entries = {stale, own, first};
  UI_PARAM_wedm_sync_custom_bnd_list(list, op);
  EXPECT_EQ(entries(), (std::vector<std::uint32_t>{first, own})) << "the entry of the replaced ring is not reused";
}

TEST_F(WedmGeometry, UndoRestoresTheListAfterASync) {
  RING_header_s* list = boundary_list(3);
  ZQS::JAM::ObjectList* ol = ZQS::UICOMPJA_listFactory::object(0);
  ZQS::Cam::AskBndCustomData(op)->SetList(ol);
  // The order 3, 1, 2 makes the sync move entries, and the extra one for item 777 makes it drop
  // one, so the undo has to take back both kinds of change. Without rings the entries match by
  // item tag.
  for (int b : {3, 1, 2}) ol->entries.push_back(WedmCustomBoundaryDataBuilderFactory::Create(op, item_tag(list, b), nullptr));
  ol->entries.push_back(WedmCustomBoundaryDataBuilderFactory::Create(op, 777, nullptr));
  const std::vector<std::uint32_t> before = ol->entries;
  // The mark is set after the list is filled, so undoing returns to this state and not to an empty
  // list.
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(1, "sync");
  UI_PARAM_wedm_sync_custom_bnd_list(list, op);
  // If the sync had changed nothing, the comparison after the undo would prove nothing.
  ASSERT_NE(ol->entries, before);
  UNDO_ZQ_undo_to_mark(mark, nullptr);
  EXPECT_EQ(ol->entries, before);
}

// The sync against the literal scan it stands for (every boundary's first
// match searched from position 0, moved or made at its place with the
// list's own operations, which change nothing for a position out of the
// list): many rings and lists, with boundaries met twice, boundaries found
// by their ring (item tag 0), stray entries and lists too long or too short.
TEST_F(WedmGeometry, SyncEndsAsTheLiteralScanOfTheListWouldForAnyRingAndList) {
  struct Entry {
    std::uint32_t tag, item;
    const RING_header_s* ring;
  };
  // A fixed seed makes every run produce the same rounds, so the round number in a failure is
  // enough to find it again.
  unsigned seed = 12345;
  auto next = [&seed](unsigned below) {
    // Unsigned arithmetic wraps by definition, which the generator depends on. The result is taken
    // from the upper bits because the low bits of such a generator repeat after few steps.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int n = 1 + static_cast<int>(next(6));
    RING_header_s* list = boundary_list(n);
    // Items drawn from a few tags (so boundaries repeat); now and then 0 (found by ring).
    std::vector<std::uint32_t> keys;
    std::vector<const RING_header_s*> rings;
    int b = 1;
    for (RING_node_s* node = list->first; node; node = node->next, ++b) {
      const unsigned pick = next(5);
      // Picks 0 to 3 give tags 9001 to 9004 and pick 4 gives 0. With up to six boundaries on four
      // tags, repeats are frequent.
      GM_ask_item(node)->object = pick == 4 ? 0u : 9001u + pick;
      keys.push_back(WE_bnd_item_tag(node, 2));
      rings.push_back(item_ring(list, b));
    }
    std::vector<Entry> start;
    // Starts with 0 to 7 entries for 1 to 6 boundaries, so the list can be too short, too long or
    // empty.
    for (int e = static_cast<int>(next(8)); e > 0; --e) {
      const unsigned pick = next(6);
      // Entries draw from the same four tags as the boundaries, so that many match; pick 4 gives
      // an entry known by its ring and pick 5 one that matches nothing.
      const std::uint32_t item = pick < 4 ? 9001u + pick : pick == 4 ? 0u : 424242u;
      // The ring may be that of a boundary with a tag of its own. Such an entry is not found
      // either, since rings are compared only for boundaries with tag 0.
      const RING_header_s* ring = item == 0 ? rings[next(static_cast<unsigned>(n))] : nullptr;
      start.push_back({WedmCustomBoundaryDataBuilderFactory::Create(op, item, ring), item, ring});
    }
    ZQS::JAM::ObjectList* ol = ZQS::UICOMPJA_listFactory::object(0);
    ZQS::Cam::AskBndCustomData(op)->SetList(ol);
    for (const Entry& e : start) ol->entries.push_back(e.tag);

    // The literal scan, with 0 standing for an entry made new.
    std::vector<Entry> want = start;
    // Goes through the boundaries in order and brings each one's entry to its place. A boundary
    // met twice takes its entry along: for tags 9001, 9001 and the list 9001, 9002, the first step
    // changes nothing and the second moves the entry from place 1 to 2, so the list ends as 9002,
    // 9001.
    for (int i = 1; i <= n; ++i) {
      const std::uint32_t k = keys[static_cast<std::size_t>(i - 1)];
      const RING_header_s* ring = rings[static_cast<std::size_t>(i - 1)];
      // Holds the place of the first match counted from 1, so 0 is free to mean that none was
      // found.
      int f = 0;
      for (std::size_t q = 0; q < want.size() && f == 0; ++q)
        if (k != 0 ? want[q].item == k : want[q].ring == ring) f = static_cast<int>(q) + 1;
      // Taken afresh for each boundary, because insertions make the list grow on the way.
      const int size = static_cast<int>(want.size());
      // An entry is moved only when its target place exists. The removal shortens the list by one,
      // and the bound ensures that the insertion after it still falls within the list or at its
      // end.
      if (f != 0 && f != i && i - 1 < size) {
        const Entry moved = want[static_cast<std::size_t>(f - 1)];
        want.erase(want.begin() + (f - 1));
        want.insert(want.begin() + (i - 1), moved);
      } else if (f == 0 && i - 1 <= size) {
        // A new entry may also go right behind the last one, but not further. For tags 9001, 9001,
        // 9002 and an empty list, one entry is made, the second boundary finds it and adds
        // nothing, and the third would need place 3 in a list of one, so nothing is made for it.
        want.insert(want.begin() + (i - 1), Entry{0, k, ring});
      }
    }
    // Entries left beyond the number of boundaries are cut from the end, whether they match
    // something or not.
    if (static_cast<int>(want.size()) > n) want.resize(static_cast<std::size_t>(n));

    UI_PARAM_wedm_sync_custom_bnd_list(list, op);
    const std::vector<std::uint32_t> got = entries();
    // Compared with the scan's size and not with n, because repeated boundaries can leave the list
    // shorter than the ring.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t q = 0; q < got.size(); ++q) {
      if (want[q].tag != 0) {
        EXPECT_EQ(got[q], want[q].tag) << "position " << q;
      } else {
        // The tag of a new entry cannot be known beforehand, so it is checked to be none of the
        // starting tags and to carry the item of its boundary.
        EXPECT_FALSE(std::any_of(start.begin(), start.end(), [&](const Entry& e) { return e.tag == got[q]; }))
            << "position " << q << " holds an entry made new";
        EXPECT_EQ(WedmCustomBoundaryDataBuilder(got[q]).AskBndItem(), want[q].item);
      }
    }
  }
}

// ---- the Geometry item ------------------------------------------------------------------------------

TEST_F(WedmGeometry, ButtonStatesFollowTheGeometryAndWhereItComesFrom) {
  // Insensitive buttons are given by position: 0 is the first, 1 the second and 2 the third.
  // Inherited geometry can be displayed but neither edited nor selected, and the label stays
  // Select as the operation has none of its own.
  struct Case {
    const char* name;
    int geometry;  // 0 none, 1 own, 2 inherited
    std::vector<std::string> labels;
    std::vector<int> insensitive;
  };
  const Case cases[] = {
      {"none", 0, {"Edit", "Select", "Display"}, {0, 2}},
      {"own", 1, {"Edit", "Reselect", "Display"}, {}},
      {"inherited", 2, {"Edit", "Select", "Display"}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without own geometry. The inherited case has to be the last, since it
    // leaves a value on the parent that a later case without geometry would inherit.
    op->remove_own(WEOP_ATT_GEOMETRY);
    if (c.geometry) give_geometry(2);
    if (c.geometry == 2) {
      // Inheritance is set up by copying the operation's own value to its parent and then removing
      // it here.
      op->parent()->copy_own_value(*op, WEOP_ATT_GEOMETRY);
      op->remove_own(WEOP_ATT_GEOMETRY);
      // Makes sure that the geometry is still reached through the parent; otherwise the case would
      // be the same as having none.
      ASSERT_NE(op->ask_tag(WEOP_ATT_GEOMETRY), 0u);
    }
    ui.ok();
    EXPECT_EQ(run({{4032, ""}}), MT_ANSWER_OK);
    const EntrySnapshot* box = buttons();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->choices, c.labels);
    EXPECT_EQ(box->insensitive_choices, c.insensitive);
    EXPECT_NE(last().shown("Wire EDM Geometry"), nullptr);
    EXPECT_EQ(host::cam::wedm_live_features(), 0) << "the dialog's feature goes with it";
  }
}

TEST_F(WedmGeometry, ReselectAsksFirstAndDecliningChangesNothing) {
  give_geometry(1);
  // Geometry written anew gets another tag, so an equal tag afterwards means that nothing was
  // stored.
  const std::uint32_t geometry = op->ask_tag(WEOP_ATT_GEOMETRY);
  const std::size_t messages = ui.messages().size();
  // The queue follows the course of events: the button, the answer to the warning it raises, and
  // the OK that closes the dialog still open behind it.
  ui.press("Reselect").answer("Cancel").ok();
  EXPECT_EQ(run({{4032, ""}}), MT_ANSWER_OK);
  ASSERT_EQ(ui.messages().size(), messages + 1);
  EXPECT_EQ(ui.messages().back().title, "Geometry Selection Warning");
  EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"You are about to delete existing geometry!"});
  EXPECT_EQ(ui.dialogs().size(), 1u) << "no selection dialog";
  EXPECT_EQ(op->ask_tag(WEOP_ATT_GEOMETRY), geometry);
}

TEST_F(WedmGeometry, DisplayNeitherClosesNorMarks) {
  give_geometry(2);
  const std::size_t shown = host::cam::wedm_displays().size();
  ui.press("Display").press("Display").ok();
  EXPECT_EQ(run({{4032, ""}}), MT_ANSWER_OK);
  // Both presses and the OK were taken by one dialog, so Display did not close it.
  EXPECT_EQ(ui.dialogs().size(), 1u);
  // The count is asserted first because the next line reads the last display.
  ASSERT_EQ(host::cam::wedm_displays().size(), shown + 2);
  EXPECT_EQ(host::cam::wedm_displays().back().lower.size(), 2u);
  EXPECT_EQ(host::cam::wedm_live_features(), 0);
}

TEST_F(WedmGeometry, SelectingTheBlockOutlineStoresItAsTheOperationsGeometry) {
  // This OK ends the selection dialog named by expect; the OK queued next ends the dialog it was
  // opened from.
  ui.press("Select").expect("WEDM Geometry").pick("TOP").ok();
  ui.ok();
  EXPECT_EQ(run({{4032, ""}}), MT_ANSWER_OK);
  const WE_geometry_record_s* record = WE_ask_geometry_record(op);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(op->has_own(WEOP_ATT_GEOMETRY));
  EXPECT_EQ(record->axis_type, 2);
  // One boundary per loop of the face (holes kept), the outline first.
  std::size_t loops = 0;
  // The expected count comes from the part itself, by building the boundaries of the same face.
  // They serve for counting only and are deleted at once.
  for (BND_boundary_s* b : BND_create_face_boundaries(host::geom::find_by_name("TOP"), 0, 1, 1, 1)) {
    ++loops;
    BND_delete(b);
  }
  EXPECT_EQ(record->lower.size(), loops);
  EXPECT_TRUE(record->upper.empty());
  const BND_boundary_s* outline = GM_ask_boundary(record->lower[0]);
  ASSERT_NE(outline, nullptr);
  // The outline of the block's top face is a rectangle, hence four members.
  EXPECT_EQ(BND_ask_count_members(outline), 4);
  ASSERT_NE(WE_BND_ask_app_data(outline), nullptr) << "the boundary got its wire-EDM data";
  EXPECT_EQ(host::cam::wedm_live_features(), 0);
}

TEST_F(WedmGeometry, CancelledSelectionRestoresTheAxisTypeAndKeepsTheGeometry) {
  give_geometry(1);
  // The value 3 differs from the 2 that selecting this face stores in the test above, so an axis
  // type left behind by the cancelled selection would show.
  WEOP__set_axis_type(op, 3);
  const std::uint32_t geometry = op->ask_tag(WEOP_ATT_GEOMETRY);
  for (const char* leave : {"cancel", "back"}) {
    SCOPED_TRACE(leave);
    ui.press("Reselect").answer("OK").expect("WEDM Geometry").pick("TOP");
    // Leaves the selection by Cancel or Back; the OK after it closes the outer dialog. The
    // geometry is unchanged after the first pass, so the second compares with the same tag.
    if (std::string(leave) == "cancel") ui.cancel(); else ui.back();
    ui.ok();
    EXPECT_EQ(run({{4032, ""}}), MT_ANSWER_OK);
    EXPECT_EQ(WEOP__ask_axis_type(op), 3);
    EXPECT_EQ(op->ask_tag(WEOP_ATT_GEOMETRY), geometry);
    EXPECT_EQ(host::cam::wedm_live_features(), 0);
  }
}

TEST_F(WedmGeometry, SelectionItemListsByCutType) {
  struct Case {
    int cut_type;
    std::vector<int> kinds;
  };
  const Case cases[] = {{0, {29, 1000, 0, 28, 24, 19, 10}},
                        {1, {29, 1000, 0, 28, 24, 19, 10}},
                        {2, {0, 24, 19, 10}},
                        {3, {29, 1000, 0, 28, 3, 1000, 24, 19, 10}}};
  for (const Case& c : cases) {
    // The longest list, that of cut type 3, has nine kinds, so the array must hold at least nine.
    int kinds[9] = {};
    const int n = UI_WEDM_select_geometry_kinds(c.cut_type, kinds);
    EXPECT_EQ(std::vector<int>(kinds, kinds + n), c.kinds) << c.cut_type;
  }
}

// ---- the store -----------------------------------------------------------------------------------------

class WedmStore : public WedmGeometry {
 protected:
  // The feature is created by its member initialiser before this body runs, so it can be handed to
  // the operation here, where the store looks for it.
  WedmStore() { ZQS::Cam::AskWedmFeatureGeom(op)->SetFeature(feature); }
  ~WedmStore() override {
    // The operation lets go of the feature before it is deleted, so no pointer to a deleted
    // feature stays behind.
    ZQS::Cam::AskWedmFeatureGeom(op)->SetFeature(nullptr);
    WEOP_delete_feature(feature);
  }
  WEOP_feature_s* feature = WEOP_create_feature();
};

TEST_F(WedmStore, ByAxisType) {
  struct Case {
    int axis_type;
    int lower, upper;
    bool list, fbnd_list;
  };
  // For types 2 and 3 the list holds two completed boundaries and one open one. Type 2 stores all
  // three as lower. Type 3 stores each completed one as lower and upper and leaves the open one
  // out, giving 2 and 2. Type 4 gets a single face boundary pair, giving 1 and 1.
  const Case cases[] = {{2, 3, 0, true, false}, {3, 2, 2, true, false}, {4, 1, 1, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis_type);
    WEOP__set_axis_type(op, c.axis_type);
    RING_header_s* list = GM_create_list(pool, GM_LIST_TYPE_6);
    if (c.axis_type == 4) {
      FBND_face_bnd_s* fbnd = FBND_create(nullptr, nullptr);
      fbnd->lower = line_boundary(2, 0);
      fbnd->upper = line_boundary(2, 5);
      // Both pointers are taken while the pair still exists, because it is deleted before they are
      // compared with the stored boundaries.
      BND_boundary_s* lower = fbnd->lower;
      BND_boundary_s* upper = fbnd->upper;
      GM_add_fbnd_to_list(list, nullptr, fbnd);
      FBND_delete(fbnd);
      EXPECT_EQ(UI_WEDM_store_geometry_list(list, op), MT_ANSWER_OK);
      EXPECT_EQ(WE_ring_boundary_at(feature->lower, 1), lower) << "the pair's first boundary is the lower";
      EXPECT_EQ(WE_ring_boundary_at(feature->upper, 1), upper);
    } else {
      GM_add_bnd_to_list(list, list->last, line_boundary(2, 0));
      GM_add_bnd_to_list(list, list->last, line_boundary(2, 1));
      // Not completed: the wire-frame processing refuses it.
      BND_boundary_s* open = BND_create(BND_plane_s{});
      GM_add_bnd_to_list(list, list->last, open);
      EXPECT_EQ(UI_WEDM_store_geometry_list(list, op), MT_ANSWER_OK);
      if (c.axis_type == 3) {
        // The open boundary was third in the list, and the lower ring has no third place for it.
        EXPECT_EQ(WE_ring_boundary_at(feature->lower, 3), nullptr);
      }
    }
    EXPECT_EQ(RING_count(feature->lower), c.lower);
    EXPECT_EQ(RING_count(feature->upper), c.upper);
    EXPECT_EQ(feature->list == list, c.list) << "a boundary left out of both rings stays listed";
    EXPECT_EQ(feature->fbnd_list == list, c.fbnd_list);
  }
}

TEST_F(WedmStore, EmptyListStoresEmptyRingsAndAFeatureWithoutPoolIsAnInternalError) {
  RING_header_s* list = GM_create_list(pool, GM_LIST_TYPE_6);
  EXPECT_EQ(UI_WEDM_store_geometry_list(list, op), MT_ANSWER_OK);
  ASSERT_NE(feature->lower, nullptr);
  EXPECT_EQ(RING_count(feature->lower), 0);
  EXPECT_EQ(RING_count(feature->upper), 0);
  // The first store worked with this same feature, so the missing pool is the only thing that
  // makes the second one fail.
  WEOP_delete_feature_geometry_pool(feature);
  // The error is caught by hand because its text is checked as well as its type.
  try {
    UI_WEDM_store_geometry_list(list, op);
    ADD_FAILURE() << "no error";
  } catch (const host::Error& e) {
    EXPECT_NE(e.message().find("geometryMemoryPool not valid"), std::string::npos) << e.message();
  }
}

// ---- Edit Member Data -------------------------------------------------------------------------------

class WedmMembers : public WedmGeometry {
 protected:
  // Five members; member k (1-5) holds intol k / 10 so the dialog shows which is current.
  void make(int extended_last = 0) {
    // Member k covers x from 10(k - 1) to 10k, so its middle is at 10k - 5; the tests pick members
    // by such points, 15 for member 2 and 35 for member 4.
    boundary = BND_create(BND_plane_s{});
    for (int i = 0; i < 5; ++i) {
      const tag_t line = host::geom::create_line({10.0 * i, 0, 0}, {10.0 * (i + 1), 0, 0});
      RING_node_s* m = BND_add_item(boundary, line, nullptr, nullptr, nullptr, nullptr);
      WE_MEMBER_app_data_s* d = WE_init_member_app_data(pool, m, op, 2);
      // The outer tolerance is the same for all members, so only this value tells them apart.
      d->intol = (i + 1) / 10.0;
      d->outtol = 0.01;
    }
    // Extended members are appended behind the five lines, at x = 50, and get no member data here.
    for (int i = 0; i < extended_last; ++i) {
      const double a[3] = {50.0, 1.0 * i, 0}, b[3] = {50.0, 1.0 * i + 1, 0};
      BND_add_extended_item(boundary, a, b);
    }
    context.pool = pool;
    context.operation = op;
    context.boundary = boundary;
  }
  const WE_MEMBER_app_data_s* data(int k) {
    // Members count from 1, and k must not exceed their number, as the walk has no test for the
    // end.
    RING_node_s* n = boundary->members->first;
    for (int i = 1; i < k; ++i) n = n->next;
    return WE_MEMBER_ask_app(n);
  }
  std::vector<std::string> shown_intols(std::size_t from) {
    std::vector<std::string> out;
    // Each step shows the dialog again and leaves a record of its own, so the list gives the
    // members in the order in which they became current. Records before the given index belong to
    // earlier runs.
    for (std::size_t k = from; k < ui.dialogs().size(); ++k) out.push_back(ui.dialogs()[k].shown("Intol")->value);
    return out;
  }
  ~WedmMembers() override { BND_delete(boundary); }
  BND_boundary_s* boundary = nullptr;
  UI_WEDM_edit_member_context_s context;
};

TEST_F(WedmMembers, NextAndPreviousWrapAndSkipExtendedMembers) {
  struct Case {
    int extended;
    std::vector<const char*> steps;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {0, {"Next", "Next", "Next", "Next", "Next"}, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.1"}},
      {0, {"Previous"}, {"0.1", "0.5"}},
      // Past member 5 lie extended members: Next skips them round to member 1;
      // Previous from member 1 starts the search at the last (extended)
      // member, which goes forward round to member 1 again.
      {2, {"Next", "Next", "Next", "Next", "Next"}, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.1"}},
      {2, {"Previous"}, {"0.1", "0.1"}},
  };
  for (const Case& c : cases) {
    make(c.extended);
    const std::size_t from = ui.dialogs().size();
    // Each press takes one showing and the Cancel takes the last, so five steps give six values.
    for (const char* step : c.steps) ui.press(step);
    ui.cancel();
    UI_WEDM_edit_member_dialog(&context);
    EXPECT_EQ(shown_intols(from), c.shown);
    EXPECT_EQ(ui.dialogs().back().title, "Edit Member Data");
    EXPECT_EQ(ui.dialogs().back().cue, "Select Member");
    BND_delete(boundary);
    // The pointer is cleared because the destructor would otherwise delete the same boundary
    // again.
    boundary = nullptr;
  }
}

TEST_F(WedmMembers, AllExtendedOpensNoDialog) {
  boundary = BND_create(BND_plane_s{});
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
  BND_add_extended_item(boundary, a, b);
  context.pool = pool;
  context.operation = op;
  context.boundary = boundary;
  // No answer is queued: with no ordinary member to start from, the dialog must return without
  // asking for one.
  UI_WEDM_edit_member_dialog(&context);
  EXPECT_TRUE(ui.dialogs().empty());
}

TEST_F(WedmMembers, TheEntriesAreCheckedWhateverTheToggles) {
  struct Case {
    const char* toggle;
    const char* field;
    const char* value;
    const char* line;
  };
  const Case cases[] = {
      {"Tolerances", "Intol", "x", "Non-numeric data has been entered for intol"},
      {"Tolerances", "Intol", "-1", "Intol must be non-negative"},
      {"Tolerances", "Outtol", "y", "Non-numeric data has been entered for outtol"},
      {"Tolerances", "Outtol", "-0.5", "Outtol must be non-negative"},
      {"Stock", "@5", "z", "Non-numeric data has been entered for stock"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    make();
    const std::size_t before = ui.messages().size();
    // The value typed while the toggle was on is checked after it went off.
    ui.set(c.toggle, "on").set(c.field, c.value).set(c.toggle, "off").ok().cancel();
    // The OK is refused with one message and the Cancel behind it ends the run.
    UI_WEDM_edit_member_dialog(&context);
    ASSERT_EQ(ui.messages().size(), before + 1);
    EXPECT_EQ(ui.messages().back().title, "Invalid Parameters");
    EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.line});
    // Member 1 is current at the start, so a refused value would have ended up in its data.
    EXPECT_DOUBLE_EQ(data(1)->intol, 0.1) << "nothing stored";
    BND_delete(boundary);
    boundary = nullptr;
  }
  make();
  // Zero passes the check for negative values on both fields, so it is the check of the two
  // together that refuses them.
  ui.set("Tolerances", "on").set("Intol", "0").set("Outtol", "0").set("Tolerances", "off").ok().cancel();
  UI_WEDM_edit_member_dialog(&context);
  EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Both intol and outtol cannot be zero"});
}

// Stepping through every member and OK without typing keeps each member's
// data as it was, a value with more digits than the field shows among them.
TEST_F(WedmMembers, UnchangedStepsAndOkChangeNothing) {
  make();
  RING_node_s* first = boundary->members->first;
  WE_MEMBER_app_data_s* d = WE_MEMBER_ask_app(first);
  d->tolerances_on = 1;
  // One third and two thirds have no finite decimal form. Had the dialog read its fields back, the
  // stored values would be cut to the digits shown, which the exact comparisons below would catch.
  d->intol = 1.0 / 3.0;
  d->stock_on = 1;
  d->stock = 2.0 / 3.0;
  // Copies of the data are kept, not pointers, as the dialog works on the originals.
  std::vector<WE_MEMBER_app_data_s> before;
  for (int k = 1; k <= 5; ++k) before.push_back(*data(k));
  const std::size_t writes = PARAM_ask_writes().size();
  // Five steps lead through all members and back to member 1, so the OK falls on the member with
  // the long values.
  for (int k = 0; k < 5; ++k) ui.press("Next");
  ui.ok();
  UI_WEDM_edit_member_dialog(&context);
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    const WE_MEMBER_app_data_s& b = before[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(data(k)->tolerances_on, b.tolerances_on);
    EXPECT_EQ(data(k)->intol, b.intol);
    EXPECT_EQ(data(k)->outtol, b.outtol);
    EXPECT_EQ(data(k)->stock_on, b.stock_on);
    EXPECT_EQ(data(k)->stock, b.stock);
  }
  EXPECT_EQ(PARAM_ask_writes().size(), writes) << "nothing written to the operation";
}

TEST_F(WedmMembers, OkStoresTolerancesAndStockOfTheCurrentMember) {
  make();
  // Next makes member 2 current first, so the values typed after it belong to member 2 and member
  // 1 must keep its own.
  ui.press("Next").set("Tolerances", "on").set("Intol", "0.02").set("Outtol", "0.03").set("Stock", "on");
  ui.set("@5", "0.25").ok();
  UI_WEDM_edit_member_dialog(&context);
  const WE_MEMBER_app_data_s* d = data(2);
  EXPECT_EQ(d->tolerances_on, 1);
  EXPECT_DOUBLE_EQ(d->intol, 0.02);
  EXPECT_DOUBLE_EQ(d->outtol, 0.03);
  EXPECT_EQ(d->stock_on, 1);
  EXPECT_DOUBLE_EQ(d->stock, 0.25);
  EXPECT_DOUBLE_EQ(data(1)->intol, 0.1);
}

TEST_F(WedmMembers, AChainFromTwoToFiveTakesTwosDataAndFiveBecomesCurrent) {
  make();
  // Chain: pick member 2 (x 15), then member 5 (x 45); Next stores and moves on from member 5.
  ui.set("Selection Method", "Chain").point(15, 0, 0).point(45, 0, 0).press("Next").cancel();
  UI_WEDM_edit_member_dialog(&context);
  // Members 3, 4 and 5 held 0.3, 0.4 and 0.5 before, so 0.2 in each shows that the data of the
  // first picked member was copied along the chain.
  for (int k = 2; k <= 5; ++k) EXPECT_DOUBLE_EQ(data(k)->intol, 0.2) << k;
  EXPECT_DOUBLE_EQ(data(1)->intol, 0.1);
  EXPECT_EQ(ui.dialogs().back().shown("Intol")->value, "0.1") << "Next from member 5 wraps to member 1";
}

TEST_F(WedmMembers, APickInStateZeroStoresTheEntriesUnchecked) {
  make();
  // The point lies on member 4, which spans x 30 to 40. Two zero tolerances are refused on OK, yet
  // the pick stores them in member 1 before it moves on.
  ui.set("Tolerances", "on").set("Intol", "0").set("Outtol", "0").point(35, 0, 0).cancel();
  UI_WEDM_edit_member_dialog(&context);
  EXPECT_DOUBLE_EQ(data(1)->intol, 0.0);
  EXPECT_DOUBLE_EQ(data(1)->outtol, 0.0);
  EXPECT_EQ(ui.dialogs().back().shown("Intol")->value, "0.4") << "the picked member is current";
}

TEST_F(WedmMembers, EditPostCommandsReturnsToTheSameMember) {
  make();
  // This Cancel closes the machine control dialog; the next one closes the member dialog that
  // comes back after it.
  ui.press("Next").press("Edit Post Commands").expect("Machine Control/Member").cancel();
  ui.cancel();
  UI_WEDM_edit_member_dialog(&context);
  // The four are member 1, member 2 after Next, the machine control dialog, and member 2 again.
  ASSERT_EQ(ui.dialogs().size(), 4u);
  EXPECT_EQ(ui.dialogs()[2].title, "Machine Control/Member");
  EXPECT_EQ(ui.dialogs()[3].title, "Edit Member Data");
  EXPECT_EQ(ui.dialogs()[3].shown("Intol")->value, "0.2");
}

TEST_F(WedmGeometry, EditDialogsRefuseOtherClassesAndResetUnsetTolerances) {
  PARAM* other = wedm.wedm_method;
  // A method is not an operation, and the class is refused with an error even though no list node
  // is given.
  EXPECT_THROW(UI_WEDM_edit_boundary_dialog(other, nullptr), host::Error);
  RING_header_s* list = boundary_list(1);
  BND_boundary_s* b = GM_ask_item_boundary(list->first);
  WE_BND_init_app_data(op, b);
  // The tolerances are switched off but 0.5 is left in the field. Opening the dialog must replace
  // such a leftover by 0.01 in both tolerances, even when it is then cancelled.
  WE_BND_ask_app_data(b)->tolerances_on = 0;
  WE_BND_ask_app_data(b)->intol = 0.5;
  ui.cancel();
  EXPECT_EQ(UI_WEDM_edit_boundary_dialog(op, list->first), 0);
  EXPECT_DOUBLE_EQ(WE_BND_ask_app_data(b)->intol, 0.01);
  EXPECT_DOUBLE_EQ(WE_BND_ask_app_data(b)->outtol, 0.01);
  EXPECT_EQ(ui.dialogs().back().title, "Edit Member Data");
  EXPECT_EQ(ui.dialogs().back().help_context, "UI_WE_CAM_EDIT_MEMB");
}

}  // namespace wedm_geometry_tests

namespace wedm_geometry_tests {

TEST_F(WedmGeometry, AnAcceptedEditSyncsTheCustomDataAndWritesTheGeometry) {
  give_geometry(2);
  const std::uint32_t before = op->ask_tag(WEOP_ATT_GEOMETRY);
  // The first OK accepts the edit and the second closes the dialog with the Geometry item.
  ui.press("Edit").expect("Edit Geometry").ok();
  ui.ok();
  EXPECT_EQ(run({{4032, ""}}), MT_ANSWER_OK);
  EXPECT_NE(op->ask_tag(WEOP_ATT_GEOMETRY), before) << "written anew";
  const WE_geometry_record_s* record = WE_ask_geometry_record(op);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->lower.size(), 2u);
  const std::vector<std::uint32_t> now = entries();
  ASSERT_EQ(now.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    // After the geometry is written, each custom entry points to the stored boundary at the same
    // position, so the two lists must agree in order.
    EXPECT_EQ(WEDM_ask_bnd_object(now[k])->boundary, record->lower[k]);
    EXPECT_EQ(WEDM_ask_bnd_object(now[k])->ring, nullptr) << "the ring it was made for is forgotten";
  }
  EXPECT_EQ(host::cam::wedm_live_features(), 0);
}

TEST_F(WedmGeometry, ACancelledEditLeavesTheGeometryAndReleasesTheFeature) {
  give_geometry(1);
  const std::uint32_t before = op->ask_tag(WEOP_ATT_GEOMETRY);
  ui.press("Edit").expect("Edit Geometry").cancel();
  ui.ok();
  EXPECT_EQ(run({{4032, ""}}), MT_ANSWER_OK);
  // The same tag as before means that the cancelled edit wrote no geometry.
  EXPECT_EQ(op->ask_tag(WEOP_ATT_GEOMETRY), before);
  EXPECT_EQ(host::cam::wedm_live_features(), 0);
}

TEST_F(WedmGeometry, StepoverOfAPassFromTheTableElseTheDistance) {
  op->set_real(WEOP_ATT_STEPOVER_DISTANCE, 0.3);
  EXPECT_DOUBLE_EQ(WE_ask_step_over(op, 1), 0.3) << "no table: the constant distance";
  const double sizes[] = {1.0, 0.5};
  // The table gives 1.0 for two passes and 0.5 for one, so passes 1 and 2 step by 1.0 and pass 3
  // by 0.5. Pass 0 and pass 4 lie outside it and get 0; the constant distance of 0.3 no longer
  // counts once there is a table.
  const int counts[] = {2, 1};
  WEOP__set_real_array(op, WEOP_ATT_STEPOVER_SIZES, sizes, 2);
  WEOP__set_int_array(op, WEOP_ATT_STEPOVER_PASSES, counts, 2);
  const std::pair<int, double> rows[] = {{0, 0.0}, {1, 1.0}, {2, 1.0}, {3, 0.5}, {4, 0.0}};
  for (const auto& [pass, step] : rows) EXPECT_DOUBLE_EQ(WE_ask_step_over(op, pass), step) << pass;
}

}  // namespace wedm_geometry_tests
