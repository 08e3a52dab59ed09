// The boundary-list dialog's tables: item lists of the runs, defaults,
// filter options, the edit cue, the routing of the item kinds and the
// sensitivity rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "geometry/ui_gm_class.hpp"
#include "host/cam/boundary.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host_test.hpp"

namespace gm_list_tests {

// Equality compares the id and the label, so an expected entry with an empty label also demands
// that the builder left the label empty.
struct Entry {
  int id;
  std::string label;
  bool operator==(const Entry&) const = default;
};
// GoogleTest finds this through argument-dependent lookup because it shares the namespace of
// Entry. A failed list comparison then prints entries such as 5 or 1010 "Main" instead of raw
// bytes.
void PrintTo(const Entry& e, std::ostream* os) { *os << e.id << (e.label.empty() ? "" : " \"" + e.label + "\""); }

// Each item is zeroed before its id and label are set. The returned vector owns the items, so a
// test must keep it alive while a builder reads its data pointer.
std::vector<CAM_item_id_s> list_of(std::initializer_list<Entry> entries) {
  std::vector<CAM_item_id_s> out;
  for (const Entry& e : entries) {
    CAM_item_id_s item{};
    UI_CSTD_set_item_id(&item, e.id, e.label.c_str());
    out.push_back(item);
  }
  return out;
}

// Labels are copied into strings, so the result can be compared without regard to the built
// array's lifetime. With a count of 0 the pointer is not read, and a null array gives an empty
// list.
std::vector<Entry> entries(const CAM_item_id_s* items, int count) {
  std::vector<Entry> out;
  for (int k = 0; k < count; ++k) out.push_back({items[k].id, std::string(CAM_item_label(items[k]))});
  return out;
}

class GmLists : public host::testing::HostTest {
 protected:
  // The tests do not free the arrays that the builders hand back. They pass this pool to each
  // builder and delete it once, after the test body.
  ~GmLists() override { CMEM_private_delete_pool(pool); }
  using Builder = int (*)(CMEM_pool_s*, const CAM_item_id_s*, int, int, CAM_item_id_s**);
  // The builder returns the count and hands the array back through the last argument, so both are
  // needed to read the result. The input vector is local and lives until the entries have been
  // copied out.
  std::vector<Entry> select(std::initializer_list<Entry> in, int flags) {
    std::vector<CAM_item_id_s> items = list_of(in);
    CAM_item_id_s* out = nullptr;
    const int n = UI_GM_build_select_items(pool, items.data(), static_cast<int>(items.size()), flags, &out);
    return entries(out, n);
  }
  // The initialiser runs before the constructor body of a derived fixture, which lets GmRules
  // create its context and list in this pool.
  CMEM_pool_s* pool = CMEM_private_create_pool("gm lists", 1024);
};

std::vector<Entry> plain(std::initializer_list<int> ids) {
  std::vector<Entry> out;
  for (int id : ids) out.push_back({id, ""});
  return out;
}

// Kinds 13 and 14 are custom data among main kinds, so the result splits into two pages. The main
// kind 10 stands after them in the input but still lands on the first page, since each page
// gathers its own kinds in input order.
TEST_F(GmLists, TypicalSelectListsAsTheParameterDialogsPassThem) {
  // Flags 14 on a part list: no custom-data pages, Create Next Boundary appended.
  const auto boundary = select({{0, ""}, {1000, ""}, {6, ""}, {7, ""}, {8, ""}, {1000, ""}, {4, ""}, {11, ""},
                                {3, ""}, {1000, ""}, {13, ""}, {14, ""}, {10, ""}},
                               14);
  // Thirteen entries go in and twenty-one come out: one appended kind 5, four page markers (1010
  // and 1011 twice), the two custom-data labels and the separator between them. Kind 5 follows the
  // last main entry, ahead of the end of page 1.
  const std::vector<Entry> expected = {{1010, "Main"},
                                       {0, ""},
                                       {1000, ""},
                                       {6, ""},
                                       {7, ""},
                                       {8, ""},
                                       {1000, ""},
                                       {4, ""},
                                       {11, ""},
                                       {3, ""},
                                       {1000, ""},
                                       {10, ""},
                                       {5, ""},
                                       {1011, "End of Page 1"},
                                       {1010, "Custom Data"},
                                       {1001, "Custom Boundary Data"},
                                       {13, ""},
                                       {1000, "Sep_for_custom_mem_data"},
                                       {1001, "Custom Member Data"},
                                       {14, ""},
                                       {1011, "End of Page 2"}};
  EXPECT_EQ(boundary, expected);
  // A drafting-note list: no pages, no Create Next Boundary.
  EXPECT_EQ(select({{0, ""}, {1000, ""}, {10, ""}}, UI_GM_FILTER_NOTE), plain({0, 1000, 10}));
}

// Kind 5 is appended when the flags contain 0x4 or 0x8 and the caller has not listed it. Flags 14
// and 0x8 therefore add it, while 0x10 and 0x3 do not. Page markers need both main and custom
// kinds; a list of custom data alone gets its labels without pages.
TEST_F(GmLists, CreateNextBoundaryAndPagesByFlagsAndKinds) {
  struct Case {
    const char* what;
    std::initializer_list<Entry> in;
    int flags;
    std::vector<Entry> out;
  };
  const Case cases[] = {
      {"curves", {{0, ""}, {10, ""}}, 14, plain({0, 10, 5})},
      {"points", {{0, ""}, {10, ""}}, 0x8, plain({0, 10, 5})},
      {"notes", {{0, ""}, {10, ""}}, 0x10, plain({0, 10})},
      {"faces and bodies", {{0, ""}, {10, ""}}, 0x3, plain({0, 10})},
      {"given already", {{0, ""}, {5, ""}, {10, ""}}, 0x4, plain({0, 5, 10})},
      {"custom data only: no pages",
       {{14, ""}, {20, ""}},
       0x10,
       {{1000, "Sep_for_custom_mem_data"}, {1001, "Custom Member Data"}, {14, ""}, {20, ""}}},
      {"boundary data only",
       {{13, ""}, {19, ""}},
       0x10,
       {{1001, "Custom Boundary Data"}, {13, ""}, {19, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(select(c.in, c.flags), c.out);
  }
}

// The caller's separator moves to the custom page and the builder still puts its own before the
// member label, hence two entries of 1000 in a row. Kind 20 precedes 13 in the input, so the
// member label comes before the boundary label, the reverse of the typical list.
TEST_F(GmLists, MainAndCustomPagesKeepTheCallersLabelsAndOrder) {
  // Kind 26 and the generic ids count as main; a caller's own separator label
  // goes to the custom page.
  const auto out = select({{0, ""}, {26, ""}, {1001, "Given"}, {1000, "Sep_for_custom_mem_data"}, {20, ""}, {13, ""}},
                          0x10);
  const std::vector<Entry> expected = {
      {1010, "Main"}, {0, ""}, {26, ""}, {1001, "Given"}, {1011, "End of Page 1"}, {1010, "Custom Data"},
      {1000, "Sep_for_custom_mem_data"}, {1000, "Sep_for_custom_mem_data"}, {1001, "Custom Member Data"},
      {20, ""}, {1001, "Custom Boundary Data"}, {13, ""}, {1011, "End of Page 2"}};
  EXPECT_EQ(out, expected);
}

TEST_F(GmLists, EditMemberAndAppendLists) {
  // One mixed list feeds the member and append builders, so each must pick its share: 20 and 33
  // are member kinds, 13 is boundary data, 0, 4 and 10 are main kinds, and the page markers and
  // two separators test what travels with them.
  const auto select_list = list_of({{0, ""}, {1000, "x"}, {4, ""}, {1000, "Sep_for_custom_mem_data"}, {20, ""},
                                    {13, ""}, {1010, "Page"}, {33, ""}, {1011, "End"}, {10, ""}});
  const int n = static_cast<int>(select_list.size());
  CAM_item_id_s* out = nullptr;
  // Edit: ids only, a boundary-data label before the first boundary-data kind.
  const auto edit_in = list_of({{2, "Remove"}, {9, ""}, {1001, "Shown?"}, {13, ""}, {60, ""}, {1, ""}});
  // The edit builder drops the caller's labels, so "Remove" and "Shown?" come back empty. The
  // boundary label is inserted once, before 13, and the later kind 60 does not get a second one.
  int count = UI_GM_build_edit_items(pool, edit_in.data(), 6, &out);
  EXPECT_EQ(entries(out, count),
            (std::vector<Entry>{{2, ""}, {9, ""}, {1001, ""}, {1001, "Custom Boundary Data"}, {13, ""}, {60, ""},
                                {1, ""}}));
  // The member list starts with its label and ends with an appended 15. The separator named "x"
  // goes with the main kinds, while the one named Sep_for_custom_mem_data stays, so the label of a
  // 1000 entry decides where it belongs.
  count = UI_GM_build_member_items(pool, select_list.data(), n, false, &out);
  EXPECT_EQ(entries(out, count), (std::vector<Entry>{{1001, "Custom Member Data"},
                                                     {1000, "Sep_for_custom_mem_data"},
                                                     {20, ""},
                                                     {1010, "Page"},
                                                     {33, ""},
                                                     {1011, "End"},
                                                     {15, ""}}));
  // With the turning argument true the member label is left out, which makes the separator the
  // first entry.
  count = UI_GM_build_member_items(pool, select_list.data(), n, true, &out);
  EXPECT_EQ(entries(out, count).front(), (Entry{1000, "Sep_for_custom_mem_data"})) << "no label in a turning run";
  // The append list is the complement: main kinds, the separator "x" with its label, and boundary
  // data remain, while member kinds, their separator and the page markers go. Nothing is added to
  // it.
  count = UI_GM_build_append_items(pool, select_list.data(), n, &out);
  EXPECT_EQ(entries(out, count), (std::vector<Entry>{{0, ""}, {1000, "x"}, {4, ""}, {13, ""}, {10, ""}}));
}

TEST_F(GmLists, DefaultDataByFlagsAndListType) {
  acom().wcs_origin[0] = 5;
  // Elements 0, 4 and 8 are the diagonal of a 3 by 3 matrix stored in one run, so the coordinate
  // system is unrotated and only its origin is shifted.
  acom().wcs_matrix[0] = acom().wcs_matrix[4] = acom().wcs_matrix[8] = 1;
  struct Case {
    int flags, type, mode, holes, islands;
  };
  // The rows fit one order of choice: bit 0 gives mode 0, otherwise bit 4 gives mode 4, then bits
  // 1, 2 and 3 in turn, and no bit gives -1. So 0x1E yields 4 although bit 1 is set too. List
  // types 1 and 3 ignore islands; the other types tried ignore holes.
  const Case cases[] = {
      {0x1F, 1, 0, 0, 1},  {0x1E, 2, 4, 1, 0}, {0x0E, 3, 1, 0, 1}, {0x0C, 4, 2, 1, 0},
      {0x08, 0, 3, 1, 0},  {0x00, 1, -1, 0, 1}, {0x12, 5, 4, 1, 0}, {0x06, 6, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    UI_GM_default_data_s d;
    // The record is filled with a nonzero pattern first, so a field that the initialiser forgets
    // cannot pass the checks against 0 by luck.
    std::memset(&d, 0x5A, sizeof d);
    UI_GM_init_default_data(c.flags, c.type, &d);
    EXPECT_EQ(d.filter_mode, c.mode);
    EXPECT_EQ(d.ignore_holes, c.holes);
    EXPECT_EQ(d.ignore_islands, c.islands);
    EXPECT_EQ(d.ignore_chamfers, 0);
    EXPECT_EQ(d.material_side, 0);
    EXPECT_EQ(d.plane_automatic, 1);
    EXPECT_EQ(d.boundary_type, 0);
    EXPECT_EQ(d.axis_type, 0);
    // The plane must come from the common block set above: origin 5 and a middle diagonal element
    // of 1.
    EXPECT_EQ(d.plane_origin[0], 5);
    EXPECT_EQ(d.plane_orientation[4], 1);
  }
}

// An option is the position of a mode among the set bits. With flags 0x16, modes 1, 2 and 4 become
// options 0, 1 and 2, and option 3 gives -1. Running through the 32 flag sets includes 0, where
// option 0 is already past the end.
TEST_F(GmLists, OptionsAndModesConvertBothWaysForEveryFlagSet) {
  for (int flags = 0; flags < 32; ++flags) {
    // The counter advances only for a mode whose bit is set, so after the loop it equals the
    // number of offered options and serves as the first invalid index.
    int option = 0;
    for (int mode = 0; mode < 5; ++mode) {
      if (!(flags & (1 << mode))) continue;
      EXPECT_EQ(UI_GM_option_of_mode(flags, mode), option) << flags << " " << mode;
      EXPECT_EQ(UI_GM_mode_of_option(flags, option), mode) << flags << " " << option;
      ++option;
    }
    EXPECT_EQ(UI_GM_mode_of_option(flags, option), -1) << "past the offered options: " << flags;
  }
}

TEST_F(GmLists, EditCueIsBoundedAndNeverUsesATranslationAsFormat) {
  // The array has room for 132 characters and the terminating null. "Edit " and the 135-character
  // name need 140, so the cue must be cut to 132.
  char cue[133];
  UI_GM_edit_cue(nullptr, cue, sizeof cue);
  EXPECT_STREQ(cue, "Edit Geometry");
  UI_GM_edit_cue("", cue, sizeof cue);
  EXPECT_STREQ(cue, "Edit Geometry");
  const std::string long_name(135, 'N');
  UI_GM_edit_cue(long_name.c_str(), cue, sizeof cue);
  EXPECT_EQ(std::strlen(cue), 132u);
  EXPECT_EQ(std::string(cue, 5), "Edit ");
  // The translation carries more conversions than there are arguments, and a %n that would write
  // through a missing pointer if printf saw it. The name must replace the first %s as plain text,
  // so even a name of "%x" arrives unchanged.
  host::set_translation("Edit %s", "Bearbeiten %s %s %n");
  UI_GM_edit_cue("%x", cue, sizeof cue);
  // Searching backwards from position 0 is a starts-with test; what follows the inserted name is
  // left open.
  EXPECT_EQ(std::string(cue).rfind("Bearbeiten %x", 0), 0u) << cue;
}

// Of the 300 characters, 135 are kept. The second, shorter name shows that the terminator is
// written anew and no tail of the first remains.
TEST_F(GmLists, LongNamesAreCutAtTheContextsField) {
  UI_GM_s* gm = UI_GM_create(pool);
  const std::string name(300, 'A');
  UI_GM_set_name(gm, name.c_str());
  EXPECT_EQ(std::strlen(gm->name), 135u);
  UI_GM_set_name(gm, "FLOOR");
  EXPECT_STREQ(gm->name, "FLOOR");
  UI_GM_delete(nullptr, gm);
}

// ---- routing ------------------------------------------------------------------------------------

TEST_F(GmLists, RoutingOfTheSixtyTwoKinds) {
  using R = UI_GM_route_t;
  // Both ends of a range are included, so {6, 8} gives 6, 7 and 8, and a single kind is written as
  // {5, 5}.
  auto ids = [](std::initializer_list<std::pair<int, int>> ranges) {
    std::vector<int> out;
    for (auto [a, b] : ranges)
      for (int k = a; k <= b; ++k) out.push_back(k);
    return out;
  };
  // A row says what one entry does with each kind: handle it itself, or answer at once with 1, -2
  // or 0. Kinds 43, 44 and 51 stand in none of the lists and must therefore go to the base class.
  struct Row {
    int entry;
    std::vector<int> own, one, minus_two, zero;
  };
  // A kind may change its route from entry to entry. Kind 6, for example, is handled by 82, 84 and
  // 85 themselves but answered with -2 by 83 and 86. A new kind needs a place in each of the five
  // rows.
  const Row rows[] = {
      {82, ids({{0, 42}, {45, 50}, {52, 61}}), {}, {}, {}},
      {83, ids({{3, 4}, {11, 11}, {13, 14}, {17, 20}, {24, 25}, {30, 38}, {41, 42}, {45, 50}, {52, 56}}),
       ids({{0, 2}, {5, 5}, {9, 10}, {12, 12}, {15, 16}, {21, 23}, {26, 29}, {39, 40}, {57, 61}}), ids({{6, 8}}),
       {}},
      {84, ids({{3, 4}, {6, 8}, {11, 11}, {13, 14}, {17, 20}, {24, 26}, {30, 38}, {41, 42}, {45, 50}, {52, 56}}),
       ids({{0, 2}, {5, 5}, {9, 10}, {12, 12}, {15, 16}, {21, 23}, {27, 29}, {39, 40}, {57, 61}}), {}, {}},
      {85, ids({{0, 42}, {45, 50}, {52, 61}}), {}, {}, {}},
      {86, ids({{0, 0}, {2, 2}, {4, 4}, {16, 16}, {22, 23}, {27, 28}, {45, 50}}), {},
       ids({{1, 1}, {3, 3}, {5, 12}, {15, 15}, {29, 29}, {60, 61}}),
       ids({{13, 14}, {17, 21}, {24, 26}, {30, 42}, {52, 59}})},
  };
  for (const Row& row : rows) {
    for (int kind = 0; kind < 62; ++kind) {
      SCOPED_TRACE("entry " + std::to_string(row.entry) + " kind " + std::to_string(kind));
      const UI_GM_route_s r = UI_GM_ask_route(row.entry, kind);
      auto has = [&](const std::vector<int>& v) { return std::find(v.begin(), v.end(), kind) != v.end(); };
      if (has(row.own)) {
        EXPECT_EQ(r.route, R::Own);
      } else if (has(row.one) || has(row.minus_two) || has(row.zero)) {
        // The fatal assertion stops the test here when the route is wrong, because the answer is
        // only meaningful for the Answer route.
        ASSERT_EQ(r.route, R::Answer);
        EXPECT_EQ(r.answer, has(row.one) ? 1 : has(row.minus_two) ? -2 : 0);
      } else {
        EXPECT_EQ(r.route, R::Base) << "43, 44 and 51 have no items of their own";
        EXPECT_TRUE(kind == 43 || kind == 44 || kind == 51);
      }
    }
    // Ids on both sides of the range 0 to 61 and the generic ids from 1000 up must reach the base
    // class for each entry.
    for (int id : {-1, -939, 62, 1000, 1001, 1010, 1011, 4058})
      EXPECT_EQ(UI_GM_ask_route(row.entry, id).route, R::Base) << id;
  }
  // The filter's create, build and activate are its own.
  for (int entry : {82, 85, 86}) EXPECT_TRUE(UI_GM_kind_is_built(entry, 0)) << entry;
}

// ---- sensitivity rules -----------------------------------------------------------------------

class GmRules : public GmLists {
 protected:
  // The context and its list both come from the base fixture's pool, which already exists at this
  // point. Tests start with no current item.
  GmRules() {
    gm = UI_GM_create(pool);
    gm->list = GM_create_list(pool, GM_LIST_PART);
  }
  // The defaulted argument stands for a dialog that holds the filter item. Tests that need the
  // state of a value toggle build the input record themselves.
  UI_GM_rule_s rule(int kind, int count, bool holds_filter = true) {
    UI_GM_rule_input_s in;
    in.gm = gm;
    in.item_count = count;
    in.holds_filter = holds_filter;
    return UI_GM_sensitivity_rule(in, kind);
  }
  UI_GM_s* gm = nullptr;
};

TEST_F(GmRules, ASelectRunOfFacesOnly) {
  gm->filter_flags = UI_GM_FILTER_FACE;
  gm->filter_mode = UI_GM_MODE_FACE;
  EXPECT_FALSE(rule(UI_GM_PLANE, 1).sensitive[0]);
  EXPECT_FALSE(rule(UI_GM_BOUNDARY_TYPE, 1).sensitive[0]);
  EXPECT_FALSE(rule(UI_GM_CREATE_NEXT, 1).sensitive[0]);
  EXPECT_TRUE(rule(UI_GM_MATERIAL_SIDE, 1).sensitive[0]);
  for (int kind : {6, 7, 8}) EXPECT_TRUE(rule(kind, 1).sensitive[0]) << kind;
  // The flags still allow faces only, yet the answers for 6, 7 and 8 and for the plane turn
  // around. These rules follow the current mode, not the set of offered modes.
  gm->filter_mode = UI_GM_MODE_CURVE;
  for (int kind : {6, 7, 8}) EXPECT_FALSE(rule(kind, 1).sensitive[0]) << kind;
  EXPECT_TRUE(rule(UI_GM_PLANE, 1).sensitive[0]);
}

TEST_F(GmRules, CreateNextBoundaryNeedsMembersUnderConstruction) {
  gm->construction = BND_create(BND_plane_s{});
  const tag_t p1 = host::geom::create_point({0, 0, 0});
  const tag_t p2 = host::geom::create_point({1, 0, 0});
  struct Case {
    int mode, members;
    bool holds_filter, on;
  };
  // Mode 2 needs one member and mode 3 needs two, while mode 1 stays off even with two. Without
  // the filter item in the dialog the button stays off, whatever has been collected.
  const Case cases[] = {{2, 0, true, false}, {2, 1, true, true},  {3, 1, true, false},
                        {3, 2, true, true},  {2, 1, false, false}, {1, 2, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.members));
    // The boundary is shared by the cases, so members are removed from the end or added until the
    // count fits. The fifth row drops from two members to one this way.
    while (BND_ask_count_members(gm->construction) > c.members)
      BND_remove_member(gm->construction, gm->construction->members->last);
    if (c.members >= 1 && BND_ask_count_members(gm->construction) == 0) BND_add_point_item(gm->construction, p1);
    if (c.members >= 2 && BND_ask_count_members(gm->construction) == 1) BND_add_point_item(gm->construction, p2);
    gm->filter_mode = c.mode;
    EXPECT_EQ(rule(UI_GM_CREATE_NEXT, 1, c.holds_filter).sensitive[0], c.on);
  }
  BND_delete(gm->construction);
  // The context must not keep a pointer to the boundary just deleted.
  gm->construction = nullptr;
}

TEST_F(GmRules, TurningEditRunOnAnEmptyListOffersAppendOnly) {
  gm->edit_mode = 1;
  // With no current item in a turning list there is nothing to remove, so the first button is off
  // and the second on. Adding a body and making it current swaps the two.
  gm->turning->turning_list = 1;
  UI_GM_rule_s r = rule(UI_GM_EDIT_ACTION, 2);
  EXPECT_FALSE(r.sensitive[0]) << "Remove";
  EXPECT_TRUE(r.sensitive[1]) << "Append";
  gm->current = GM_add_body_to_list(gm->list, nullptr, host::geom::create_entity(ENTITY_SOLID, SOLID_BODY));
  r = rule(UI_GM_EDIT_ACTION, 2);
  EXPECT_TRUE(r.sensitive[0]);
  EXPECT_FALSE(r.sensitive[1]);
}

TEST_F(GmRules, AnEditRunOnADraftingNote) {
  gm->edit_mode = 1;
  gm->filter_mode = UI_GM_MODE_CURVE;
  gm->current = GM_add_note_to_list(gm->list, nullptr, host::geom::create_note({0, 0, 0}, "N"));
  EXPECT_FALSE(rule(UI_GM_PLANE, 1).sensitive[0]);
  EXPECT_FALSE(rule(UI_GM_BOUNDARY_TYPE, 1).sensitive[0]);
  EXPECT_TRUE(rule(UI_GM_INFORMATION, 1).sensitive[0]);
  EXPECT_TRUE(rule(UI_GM_RESELECT_ALL, 1).sensitive[0]);
  EXPECT_FALSE(rule(UI_GM_CURRENT_GEOMETRY, 1).sensitive[0]) << "one item only";
  // The axis type offers only the current one.
  UI_GM_rule_s axis = rule(UI_GM_AXIS_TYPE, 1);
  ASSERT_TRUE(axis.known);
  EXPECT_TRUE(axis.sensitive[0]);
  EXPECT_FALSE(axis.sensitive[1]);
  // The rule leaves exactly one of the two axis choices sensitive, the one that matches this flag:
  // index 0 when it is 0, index 1 when it is 1.
  gm->four_axis = 1;
  axis = rule(UI_GM_AXIS_TYPE, 1);
  EXPECT_FALSE(axis.sensitive[0]);
  EXPECT_TRUE(axis.sensitive[1]);
  gm->current = nullptr;
  EXPECT_FALSE(rule(UI_GM_AXIS_TYPE, 1).known) << "no current item: nothing changes";
}

TEST_F(GmRules, BoundaryValueItemsFollowTheirToggle) {
  gm->edit_mode = 0;
  UI_GM_rule_input_s in;
  in.gm = gm;
  in.item_count = 3;
  // The toggle itself, index 0, stays usable in both states. The value field follows it and
  // receives the focus when switched on: index 2 for the offset, 1 for the feed. A focus of -1
  // names no field.
  for (bool on : {false, true}) {
    in.value_on = on;
    const UI_GM_rule_s offset = UI_GM_sensitivity_rule(in, UI_GM_BOUNDARY_OFFSET);
    EXPECT_TRUE(offset.sensitive[0]);
    EXPECT_EQ(offset.sensitive[2], on);
    EXPECT_EQ(offset.focus, on ? 2 : -1);
    const UI_GM_rule_s feed = UI_GM_sensitivity_rule(in, UI_GM_BOUNDARY_FEED);
    EXPECT_EQ(feed.sensitive[1], on);
    EXPECT_EQ(feed.focus, on ? 1 : -1);
  }
  gm->edit_mode = 1;  // no items: the edit condition fails
  in.value_on = true;
  EXPECT_FALSE(UI_GM_sensitivity_rule(in, UI_GM_BOUNDARY_OFFSET).sensitive[0]);
}

TEST_F(GmRules, OrderOfTheRulesAndKindsWithoutARule) {
  // Kinds are compared in sequence, so moving one in the table fails here as well as dropping one.
  const std::vector<int> order(std::begin(UI_GM_kSensitivityOrder), std::end(UI_GM_kSensitivityOrder));
  const std::vector<int> expected = {0,  6,  7,  8,  3,  11, 4,  5,  2,  60, 1,  9,  10, 12, 13, 14, 17, 18, 19,
                                     20, 21, 40, 39, 58, 41, 59, 31, 33, 34, 36, 37, 38, 42, 32, 30, 52, 53, 35,
                                     54, 55, 56, 22, 23, 16, 27, 15, 28, 26, 29, 24, 46, 47, 48, 49, 51};
  EXPECT_EQ(order, expected);
  // Kind 12 stands in the order yet has no rule, so being listed does not by itself mean that a
  // sensitivity is set.
  for (int kind : {12, 25, 43, 44, 45, 50, 57, 61}) EXPECT_FALSE(rule(kind, 1).known) << kind;
}

TEST_F(GmRules, RemoveLastAndNeighbourMembers) {
  EXPECT_FALSE(rule(UI_GM_REMOVE_LAST, 1).sensitive[0]);
  gm->current = GM_add_body_to_list(gm->list, nullptr, host::geom::create_entity(ENTITY_SOLID, SOLID_BODY));
  // An item counts as new in this run only once the current item has moved past the first one.
  // With both pointers on the same body the button stays off.
  gm->first_new = gm->current;
  EXPECT_FALSE(rule(UI_GM_REMOVE_LAST, 1).sensitive[0]) << "nothing new in this run";
  gm->current = GM_add_body_to_list(gm->list, gm->current, host::geom::create_entity(ENTITY_SOLID, SOLID_BODY));
  EXPECT_TRUE(rule(UI_GM_REMOVE_LAST, 1).sensitive[0]);

  BND_boundary_s* b = BND_create(BND_plane_s{});
  const tag_t p[3] = {host::geom::create_point({0, 0, 0}), host::geom::create_point({1, 0, 0}),
                      host::geom::create_point({1, 1, 0})};
  for (tag_t t : p) BND_add_point_item(b, t);
  // The ring's own next pointers end in null, so wrapping from the last member to the first is the
  // work of the two functions, decided by the boundary type.
  RING_node_s* first = b->members->first;
  RING_node_s* last = b->members->last;
  EXPECT_EQ(UI_GM_previous_member(b, first), last) << "closed: wraps";
  EXPECT_EQ(UI_GM_next_member(b, last), first);
  b->type = 1;
  EXPECT_EQ(UI_GM_previous_member(b, first), nullptr) << "open: ends";
  EXPECT_EQ(UI_GM_next_member(b, last), nullptr);
  EXPECT_EQ(UI_GM_next_member(b, first), first->next);
  BND_delete(b);
}

}  // namespace gm_list_tests
