// Items of boundary lists (bodies, notes, boundaries, a boundary per loop of
// a planar face), and the dialog's selection record: picks through its
// filter, class selection, curves ordered into chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/script.hpp"
#include "host/toolkit/selection_record.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace gm_item_tests {

using host::geom::find_by_name;

class GmItems : public host::testing::HostTest {
 protected:
  GmItems() : part(host::testing::make_sample_part()) {}
  ~GmItems() override { CMEM_private_delete_pool(pool); }
  std::vector<std::string> names(const RING_header_s* of) const {
    std::vector<std::string> out;
    for (const RING_node_s* n = of->first; n; n = n->next) {
      const GM_item_s* item = GM_ask_item(n);
      const host::geom::Entity* e = host::geom::find(item->entity);
      out.push_back(std::to_string(item->type) + ":" + (e ? e->name : ""));
    }
    return out;
  }
  host::testing::SamplePart part;
  CMEM_pool_s* pool = CMEM_private_create_pool("gm items", 1024);
  RING_header_s* list = GM_create_list(pool, GM_LIST_CHECK);
};

TEST_F(GmItems, ItemsGoAfterTheItemGivenAndKeepTheirRecords) {
  RING_node_s* body = GM_add_body_to_list(list, nullptr, part.body);
  RING_node_s* note = GM_add_note_to_list(list, nullptr, part.notes[0]);
  EXPECT_EQ(GM_add_body_to_list(list, body, NULL_TAG), nullptr) << "a zero tag adds nothing";
  GM_add_note_to_list(list, body, part.notes[1]);
  EXPECT_EQ(names(list), (std::vector<std::string>{"3:NOTE_1", "1:BLOCK", "3:NOTE_2"}));
  EXPECT_EQ(list->first, note);
  EXPECT_EQ(GM_ask_count_of_type_in_list(list, GM_ITEM_NOTE), 2);
  GM_delete_item(list, note);
  EXPECT_EQ(GM_ask_count_of_type_in_list(list, GM_ITEM_NOTE), 1);
  EXPECT_EQ(CAMGEOM_ask_item_tag(list->first), part.body);
  for (int type : {-1, 7}) EXPECT_EQ(GM_create_list(pool, type), nullptr) << type;
  for (int type : {0, 1, 5, 6}) EXPECT_NE(GM_create_list(pool, type), nullptr) << type;
}

// Many items added, some taken out and more added between the others: each
// item left keeps its own record in list order, a record taken out still
// reads what it held until the list goes, and a boundary item added to a
// ring that is not a boundary list keeps its record as well.
TEST_F(GmItems, ItemsTakenOutAndAddedBetweenOthersKeepEveryRecord) {
  std::vector<RING_node_s*> nodes;
  for (int i = 0; i < 200; ++i)
    nodes.push_back(GM_add_body_to_list(list, list->last, static_cast<std::uint32_t>(5000 + i)));
  std::vector<const GM_item_s*> taken;
  for (std::size_t i = 0; i < nodes.size(); i += 3) {
    taken.push_back(GM_ask_item(nodes[i]));
    GM_delete_item(list, nodes[i]);
  }
  for (std::size_t i = 1; i < nodes.size(); i += 3)
    GM_add_note_to_list(list, nodes[i], static_cast<std::uint32_t>(9000 + i));
  std::vector<std::uint32_t> expected;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (i % 3 == 0) continue;
    expected.push_back(static_cast<std::uint32_t>(5000 + i));
    if (i % 3 == 1) expected.push_back(static_cast<std::uint32_t>(9000 + i));
  }
  std::vector<std::uint32_t> read;
  for (const RING_node_s* n = list->first; n; n = n->next) {
    const GM_item_s* item = GM_ask_item(n);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->type, item->entity >= 9000 ? GM_ITEM_NOTE : GM_ITEM_BODY);
    read.push_back(item->entity);
  }
  EXPECT_EQ(read, expected);
  for (std::size_t k = 0; k < taken.size(); ++k) {
    EXPECT_EQ(taken[k]->entity, static_cast<std::uint32_t>(5000 + 3 * k));
    EXPECT_EQ(taken[k]->type, GM_ITEM_BODY);
  }
  RING_header_s* plain = RING_create_in_pool_private(pool, __FILE__, __LINE__);
  RING_node_s* other = GM_add_body_to_list(plain, nullptr, part.body);
  ASSERT_NE(GM_ask_item(other), nullptr);
  EXPECT_EQ(GM_ask_item(other)->entity, part.body);
  EXPECT_EQ(GM_ask_item(other)->type, GM_ITEM_BODY);
}

TEST_F(GmItems, APlanarFaceGivesABoundaryPerLoop) {
  int added = 0;
  RING_node_s* last = GM_add_face_bnd_to_list(
      list, nullptr, part.pad, 0, 1, 0, 2, [](BND_boundary_s*, void* n) { return ++*static_cast<int*>(n); }, &added);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last, list->last);
  EXPECT_EQ(added, 3);
  std::vector<int> loops, members;
  for (RING_node_s* n = list->first; n; n = n->next) {
    const GM_item_s* item = GM_ask_item(n);
    EXPECT_EQ(item->type, GM_ITEM_BOUNDARY);
    EXPECT_EQ(item->entity, part.pad);
    EXPECT_NE(item->object, 0u) << "a boundary object of the core";
    EXPECT_EQ(BND_ask_entity(item->sub_ring), part.pad);
    const BND_boundary_s* b = GM_ask_item_boundary(n);
    loops.push_back(b->face_loop_type);
    members.push_back(BND_ask_count_members(b));
    EXPECT_EQ(b->material_side, 2);
    EXPECT_EQ(b->ignore_islands, 1);
  }
  EXPECT_EQ(loops, (std::vector<int>{BND_LOOP_PERIPHERAL, BND_LOOP_HOLE, BND_LOOP_HOLE}));
  EXPECT_EQ(members, (std::vector<int>{4, 1, 1}));
  // Holes ignored: the outline alone; a face without loops of its own: its outline.
  RING_header_s* other = GM_create_list(pool, GM_LIST_PART);
  GM_add_face_bnd_to_list(other, nullptr, part.pad, 1, 0, 0, 1, nullptr, nullptr);
  GM_add_face_bnd_to_list(other, nullptr, part.pocket_floor, 0, 0, 0, 1, nullptr, nullptr);
  EXPECT_EQ(RING_count(other), 2);
  EXPECT_EQ(BND_ask_count_members(GM_ask_item_boundary(other->first)), 4) << "the floor's outline, first";
  EXPECT_EQ(GM_add_face_bnd_to_list(other, nullptr, part.holes[0], 0, 0, 0, 1, nullptr, nullptr), nullptr)
      << "not planar";
  EXPECT_EQ(RING_count(other), 2);
}

TEST_F(GmItems, CurvesSortIntoChainsByTheirEnds) {
  const auto& r = part.rim_edges;
  const auto& s = part.step_edges;
  auto chains = SC_sort_wireframes({r[2], s[0], r[0], find_by_name("PAD_HOLE_EDGE_1"), s[1], r[1], part.top}, 0.01);
  ASSERT_EQ(chains.size(), 3u) << "the face is no curve";
  EXPECT_EQ(chains[0], (std::vector<tag_t>{r[0], r[1], r[2]}));
  EXPECT_EQ(chains[1], (std::vector<tag_t>{s[0], s[1]}));
  EXPECT_EQ(chains[2], (std::vector<tag_t>{find_by_name("PAD_HOLE_EDGE_1")}));
  // A closed chain starts at its first object given.
  const auto& p = part.pocket_edges;
  chains = SC_sort_wireframes({p[2], p[0], p[3], p[1]}, 0.01);
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0], (std::vector<tag_t>{p[2], p[3], p[0], p[1]}));
  // Ends further apart than the tolerance do not join.
  const tag_t a = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  const tag_t b = host::geom::create_line({1.5, 0, 0}, {2, 0, 0});
  EXPECT_EQ(SC_sort_wireframes({a, b}, 0.1).size(), 2u);
  EXPECT_EQ(SC_sort_wireframes({a, b}, 0.6).size(), 1u);
}

// Where a chain branches, it goes on through the branch given first; the
// other branch starts a chain of its own.
TEST_F(GmItems, AChainGoesOnThroughTheBranchGivenFirst) {
  const tag_t stem = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  const tag_t straight = host::geom::create_line({1, 0, 0}, {2, 0, 0});
  const tag_t up = host::geom::create_line({1, 1, 0}, {1, 0, 0});
  struct Case {
    std::vector<tag_t> given;
    std::vector<std::vector<tag_t>> chains;
  };
  const Case cases[] = {
      {{stem, straight, up}, {{stem, straight}, {up}}},
      {{stem, up, straight}, {{stem, up}, {straight}}},
      {{up, straight, stem}, {{up, straight}, {stem}}},
      {{straight, stem, up}, {{stem, straight}, {up}}},
  };
  for (const Case& c : cases) EXPECT_EQ(SC_sort_wireframes(c.given, 0.01), c.chains) << c.given[0] << " first";
}

// A curve of a pick with its ends.
struct Side {
  tag_t tag;
  host::geom::Vec3 start, end;
};

// The chains of the curves as a plain scan of them in the order given makes
// them: at each end the first unused curve given that meets it.
std::vector<std::vector<tag_t>> scan_chains(const std::vector<Side>& given, double tolerance) {
  std::vector<bool> used(given.size(), false);
  const auto meets = [&](const host::geom::Vec3& p, const host::geom::Vec3& q) {
    return host::geom::distance2(p, q) <= tolerance * tolerance;
  };
  const auto walk = [&](host::geom::Vec3 from) {
    std::vector<tag_t> run;
    for (;;) {
      std::size_t k = 0;
      while (k < given.size() && (used[k] || !(meets(given[k].start, from) || meets(given[k].end, from)))) ++k;
      if (k == given.size()) return run;
      used[k] = true;
      run.push_back(given[k].tag);
      from = host::geom::distance2(given[k].start, from) <= host::geom::distance2(given[k].end, from) ? given[k].end
                                                                                                     : given[k].start;
    }
  };
  std::vector<std::vector<tag_t>> chains;
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    const std::vector<tag_t> forward = walk(given[i].end);
    std::vector<tag_t> chain = walk(given[i].start);
    std::reverse(chain.begin(), chain.end());
    chain.push_back(given[i].tag);
    chain.insert(chain.end(), forward.begin(), forward.end());
    chains.push_back(std::move(chain));
  }
  return chains;
}

// The sides of a grid round the origin, each running either way at random.
std::vector<Side> grid_sides(std::mt19937& random) {
  std::vector<Side> sides;
  for (int i = -6; i <= 6; ++i)
    for (int j = -6; j <= 6; ++j) {
      const host::geom::Vec3 at{double(i), double(j), 0};
      for (const host::geom::Vec3 to : {host::geom::Vec3{i + 1.0, double(j), 0}, host::geom::Vec3{double(i), j + 1.0, 0}}) {
        if (to.x > 6 || to.y > 6) continue;
        const bool reversed = random() % 2 == 1;
        const host::geom::Vec3 a = reversed ? to : at, b = reversed ? at : to;
        sides.push_back({host::geom::create_line(a, b), a, b});
      }
    }
  return sides;
}

// A pick of many curves, given in an order unlike their places in space and
// branching at every corner (a grid round the origin, sides running either
// way), chains exactly as a plain scan of the curves in the order given:
// at each end the first unused curve given that meets it.
TEST_F(GmItems, ALargePickChainsAsAScanInTheOrderGiven) {
  std::mt19937 random(11);
  std::vector<Side> sides = grid_sides(random);
  const double tolerance = 0.01;
  for (int order = 0; order < 3; ++order) {
    std::shuffle(sides.begin(), sides.end(), random);
    std::vector<tag_t> given;
    for (const Side& s : sides) given.push_back(s.tag);
    const std::vector<std::vector<tag_t>> chains = SC_sort_wireframes(given, tolerance);
    EXPECT_EQ(chains, scan_chains(sides, tolerance)) << "order " << order;
    std::size_t placed = 0;
    for (const auto& chain : chains) placed += chain.size();
    EXPECT_EQ(placed, sides.size()) << "order " << order;
  }
  // A small pick sorted after the large ones is sorted on its own.
  const std::vector<Side> few(sides.begin(), sides.begin() + 3);
  EXPECT_EQ(SC_sort_wireframes({few[0].tag, few[1].tag, few[2].tag}, tolerance), scan_chains(few, tolerance));
}

// Among the curves of a large pick in no order of their tags, what is no
// curve (a point, a face, a deleted curve, no entity at all) is left out
// wherever it stands, and a curve given twice counts at each place: the
// chains are those of a scan of the curves alone, in the order given.
TEST_F(GmItems, ALargePickLeavesOutWhatIsNoCurveWhereverItStands) {
  std::mt19937 random(5);
  std::vector<Side> sides = grid_sides(random);
  std::shuffle(sides.begin(), sides.end(), random);
  sides.insert(sides.begin() + 40, sides[7]);
  const tag_t deleted = host::geom::create_line({0, 0, 0}, {0, 0, 1});
  host::geom::delete_entity(deleted);
  const tag_t others[] = {host::geom::create_point({1, 1, 0}), part.top, deleted, tag_t{999999}};
  std::vector<tag_t> given;
  for (std::size_t k = 0; k < sides.size(); ++k) {
    if (k % 50 == 0) given.push_back(others[k / 50 % std::size(others)]);
    given.push_back(sides[k].tag);
  }
  given.push_back(others[0]);
  const double tolerance = 0.01;
  EXPECT_EQ(SC_sort_wireframes(given, tolerance), scan_chains(sides, tolerance));
}

TEST_F(GmItems, PicksGoThroughTheRecordsFilter) {
  ZQUI_selection_s selection;
  struct Seen {
    int calls = 0;
    std::vector<tag_t> picked;
  } seen;
  SEL_set_defaults(&selection, 12, 0, nullptr,
                   [](ZQUI_selection_s* s, void* data) {
                     auto* record = static_cast<Seen*>(data);
                     ++record->calls;
                     SEL_ask_selected_objects(s, &record->picked);
                     return 0;
                   },
                   &seen);
  const int bodies[] = {SEL_CODE_BODY};
  SEL_enable_rm_subtypes(&selection, 1, bodies);
  EXPECT_THROW(SEL_pick_into_record(&selection, "PAD", nullptr), host::UsageError) << "faces are not enabled";
  EXPECT_EQ(seen.calls, 0);
  SEL_enable_all_faces(&selection);
  SEL_pick_into_record(&selection, "PAD,BLOCK,0", nullptr);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.picked, (std::vector<tag_t>{part.pad, part.body, NULL_TAG}));
  EXPECT_EQ(selection.objects.size(), 2u) << "the zero tag joins no list";
  EXPECT_TRUE(host::geom::is_highlighted(part.pad));
  SEL_free_list(&selection, 1);
  EXPECT_FALSE(host::geom::is_highlighted(part.pad));
  EXPECT_TRUE(selection.objects.empty());
}

// A list freed while it holds objects keeps room for as many again (the
// next pick refills it without reallocating); one freed holding far fewer
// than its room, or none, gives its memory back.
TEST_F(GmItems, AFreedListKeepsRoomForWhatItHeldAndNoMore) {
  ZQUI_selection_s selection;
  auto fill = [&](int count) {
    for (int i = 1; i <= count; ++i) {
      SEL_selected_object_s o;
      SEL_initialize_selected_object(&o, static_cast<tag_t>(i), ENTITY_SOLID, SOLID_FACE);
      ASSERT_TRUE(SEL_add_to_list(&selection, o)) << i;
    }
  };
  fill(100);
  SEL_free_list(&selection, 0);
  EXPECT_TRUE(selection.objects.empty());
  EXPECT_FALSE(SEL_is_on_list(&selection, 1));
  EXPECT_GE(selection.objects.capacity(), 100u);
  fill(100);
  EXPECT_EQ(SEL_find_head_of_list(&selection), 1u);

  SEL_remove_from_list(&selection, 50);
  for (int i = 51; i <= 100; ++i) SEL_remove_from_list(&selection, static_cast<tag_t>(i));
  for (int i = 11; i < 50; ++i) SEL_remove_from_list(&selection, static_cast<tag_t>(i));
  ASSERT_EQ(selection.objects.size(), 10u);
  SEL_free_list(&selection, 0);
  EXPECT_EQ(selection.objects.capacity(), 0u) << "ten held in room for a hundred";

  fill(3);
  SEL_remove_from_list(&selection, std::vector<tag_t>{1, 2, 3});
  SEL_free_list(&selection, 0);
  EXPECT_EQ(selection.objects.capacity(), 0u) << "freed empty";
}

TEST_F(GmItems, ClassSelectionTogglesTheSelectedObjects) {
  ZQUI_selection_s selection;
  SEL_enable_all_faces(&selection);
  SEL_selected_object_s top;
  SEL_initialize_selected_object(&top, part.top, ENTITY_SOLID, SOLID_FACE);
  SEL_add_to_list(&selection, top);
  ui.pick("TOP").pick("PAD").pick("NOTE_1").ok();
  EXPECT_EQ(SEL_select_class(&selection, nullptr, 3), 3);
  ASSERT_EQ(selection.objects.size(), 1u);
  EXPECT_EQ(selection.objects[0].tag, part.pad) << "TOP deselected, the note refused by the filter";
  ui.pick("PAD").cancel();
  EXPECT_EQ(SEL_select_class(&selection, nullptr, 3), 2);
  EXPECT_TRUE(selection.objects.empty()) << "the list keeps what the user left";
}

}  // namespace gm_item_tests
