// Boundary and note geometry: the item lists the boundary-list dialog gets
// (as whole lists), and which geometry of a turning boundary object comes
// from its parent group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/turn_bnd.hpp"
#include "host_test.hpp"
#include "param_items/ui_param_bnd_geom.hpp"

namespace bnd_geom_tests {

using ZQS::PARAM;
using ZQS::Tag;
using ZQS::TURN_bnd;

struct Entry {
  int id;
  std::string label;
  bool operator==(const Entry&) const = default;
};

std::vector<Entry> entries(const CAM_item_id_s* ids, int from, int to) {
  std::vector<Entry> out;
  for (int k = from; k < to; ++k) out.push_back({ids[k].id, ids[k].label});
  return out;
}

std::vector<Entry> plain(std::initializer_list<int> ids) {
  std::vector<Entry> out;
  for (int id : ids) out.push_back({id, ""});
  return out;
}

void PrintTo(const Entry& e, std::ostream* os) { *os << e.id << (e.label.empty() ? "" : " \"" + e.label + "\""); }

class BndItemLists : public host::testing::HostTest {
 protected:
  PARAM mill{"MILL_BND", CAM_CLASS_MILL_GEOM};
  TURN_bnd turning{"TURNING_BND"};
  CAM_item_id_s ids[UI_PARAM_kBndItemCapacity] = {};
};

TEST_F(BndItemLists, BoundaryLevelListsByFlagsAndListKind) {
  struct Case {
    int flags;
    bool part_list;
    std::vector<Entry> expected;
  };
  const Case cases[] = {
      {UI_PARAM_kBndDefaultFilter, false, plain({0, 1000, 6, 7, 8, 1000, 4, 3, 1000, 13, 14, 10})},
      {UI_PARAM_kBndDefaultFilter, true, plain({0, 1000, 6, 7, 8, 1000, 4, 11, 3, 1000, 13, 14, 10})},
      {UI_GM_FILTER_FACE, true, plain({0, 1000, 6, 7, 8, 1000, 13, 14, 10})},
      {UI_GM_FILTER_POINT, false, plain({0, 1000, 4, 3, 1000, 13, 14, 10})},
      {UI_GM_FILTER_NOTE, true, plain({0, 1000, 13, 14, 10})},
  };
  for (const Case& c : cases) {
    const int end = UI_PARAM_bnd_level_items(&mill, c.flags, ids, 0, c.part_list, 3003, true);
    EXPECT_EQ(entries(ids, 0, end), c.expected) << "flags " << c.flags << " part " << c.part_list;
  }
}

TEST_F(BndItemLists, TurningBoundaryEditGetsTheMachiningDataPages) {
  const int start = 3;  // appended after what the caller holds
  const int end = UI_PARAM_bnd_level_items(&turning, UI_PARAM_kBndDefaultFilter, ids, start, true, 3003, true);
  const std::string sep = "Sep_for_custom_mem_data";
  const std::vector<Entry> expected = {
      {0, ""},    {1000, ""}, {6, ""},   {7, ""},      {8, ""},          {1000, ""},    {4, ""},
      {11, ""},   {3, ""},    {1000, ""}, {13, ""},    {1010, "Main"},   {30, ""},      {1000, sep},
      {52, ""},   {1000, sep}, {53, ""},  {1011, ""},  {1010, "Fine Finish Offset"}, {35, ""}, {1000, sep},
      {54, ""},   {1000, sep}, {55, ""},  {1011, ""},  {10, ""},         {56, ""},      {1000, sep},
      {57, ""}};
  EXPECT_EQ(entries(ids, start, end), expected);
  EXPECT_EQ(ids[0].id, 0) << "entries before the start stay as they were";

  // Selecting, or editing the blank boundary, keeps the plain ending.
  for (auto [type, edit] : {std::pair{3003, false}, std::pair{3004, true}}) {
    const int n = UI_PARAM_bnd_level_items(&turning, UI_PARAM_kBndDefaultFilter, ids, 0, false, type, edit);
    EXPECT_EQ(entries(ids, 0, n), plain({0, 1000, 6, 7, 8, 1000, 4, 3, 1000, 13, 14, 10})) << type;
  }
}

TEST_F(BndItemLists, ListsNeverRunPastTheirRoom) {
  CAM_item_id_s guarded[UI_PARAM_kBndItemCapacity + 1] = {};
  guarded[UI_PARAM_kBndItemCapacity].id = 4242;
  const int end = UI_PARAM_bnd_level_items(&turning, UI_PARAM_kBndDefaultFilter, guarded, 30, true, 3003, true);
  EXPECT_EQ(end, UI_PARAM_kBndItemCapacity);
  EXPECT_EQ(guarded[UI_PARAM_kBndItemCapacity].id, 4242);
}

TEST_F(BndItemLists, MemberLevelListsByObjectAndType) {
  struct Case {
    const PARAM* object;
    bool part_list;
    int type;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {&mill, false, 3005, {4, 3, 1000, 13, 1000, 2, 16, 60, 1}},
      {&mill, true, 3003, {4, 11, 3, 1000, 13, 1000, 2, 16, 60, 1}},
      {&turning, true, 3003, {4, 11, 3, 1000, 13, 39, 59, 1000, 2, 16, 60, 1000, 58}},
      {&turning, false, 3004, {4, 3, 1000, 13, 1000, 2, 16, 60}},
  };
  for (const Case& c : cases) {
    const int n = UI_PARAM_bnd_member_items(c.object, ids, c.part_list, c.type);
    std::vector<int> got;
    for (int k = 0; k < n; ++k) got.push_back(ids[k].id);
    EXPECT_EQ(got, c.expected) << c.object->name() << " type " << c.type;
  }
}

TEST_F(BndItemLists, NoteLists) {
  EXPECT_EQ(entries(ids, 0, UI_PARAM_note_level_items(ids)), plain({0, 1000, 10}));
  EXPECT_EQ(entries(ids, 0, UI_PARAM_note_member_items(ids)), plain({2, 9, 60, 1}));
}

// A turning boundary object under a group that holds the blank kind.
class TurnBlankInheritance : public host::testing::HostTest {
 protected:
  PARAM group{"TURNING_GROUP", CAM_CLASS_NCGEOM};
};

TEST_F(TurnBlankInheritance, BlankBoundaryByKindAndOwnValues) {
  struct Case {
    int kind;
    bool own_kind;            // the object holds the kind itself
    std::vector<int> own;     // attributes the object holds values of its own
    bool expected;
  };
  const Case cases[] = {
      {0, false, {}, true},
      {0, true, {}, false},
      {0, false, {TURN_BND_MOUNT_POINT}, false},
      {0, false, {TURN_BND_INNER_DIAMETER}, true},  // not part of a bar
      {1, false, {}, true},
      {1, false, {TURN_BND_INNER_DIAMETER}, false},
      {2, false, {}, true},
      {2, false, {TURN_BND_EDGES}, false},
      {2, false, {TURN_BND_SIZE_KIND}, false},
      {6, false, {}, true},
      {6, false, {TURN_BND_REFERENCE_POINT}, false},
      {6, false, {TURN_BND_LENGTH}, true},
      {3, false, {}, true},
      {3, false, {TURN_BND_OFFSET_FACE, 3004}, false},
      {3, false, {3004}, true},  // the blank body still comes from the group
      {4, false, {}, false},
      {5, false, {}, false},
  };
  for (const Case& c : cases) {
    // An own kind must differ from the group's, or writing it changes nothing.
    group.set_int(TURN_BND_BLANK_KIND, c.own_kind ? 5 : c.kind);
    TURN_bnd object{"TURNING_BND", &group};
    if (c.own_kind) object.set_int(TURN_BND_BLANK_KIND, c.kind);
    ASSERT_EQ(object.ask_int(TURN_BND_BLANK_KIND), c.kind);
    for (int index : c.own) {
      switch (object.ask_att_type(index)) {
        case ZQS::PARAM_ATT_TAG: object.set_tag(index, Tag{77}); break;
        case ZQS::PARAM_ATT_TAG_LIST: object.set_tag_list(index, {Tag{77}}); break;
        case ZQS::PARAM_ATT_INT: object.set_int(index, 9); break;
        default: object.set_real(index, 9.5); break;
      }
    }
    EXPECT_EQ(UI_PARAM__turn_bnd_geom_is_inherited(&object, 3004), c.expected) << "kind " << c.kind << " case "
                                                                               << (&c - cases);
  }
}

TEST_F(TurnBlankInheritance, BlankFromCurveFallsBackOnTheObjectsOwnRule) {
  group.set_int(TURN_BND_BLANK_KIND, 3);
  TURN_bnd object{"TURNING_BND", &group};
  object.set_tag_list(3004, {Tag{5}});
  object.set_tag_list(3001, {Tag{6}});
  // Both blank geometries are the object's own: the object's rule decides,
  // and it sees the kind still coming from the group but the boundaries not.
  EXPECT_FALSE(UI_PARAM__turn_bnd_geom_is_inherited(&object, 3004));
  object.set_real(TURN_BND_OFFSET_RADIAL, 1.0);
  object.remove_own(3004);
  // The offsets are its own now; the object's rule still finds kind and
  // boundaries inherited.
  EXPECT_TRUE(UI_PARAM__turn_bnd_geom_is_inherited(&object, 3004));
}

TEST_F(TurnBlankInheritance, PartBoundaryAndOtherTypes) {
  TURN_bnd object{"TURNING_BND", &group};
  EXPECT_TRUE(UI_PARAM__turn_bnd_geom_is_inherited(&object, 3003));
  object.set_tag_list(3003, {Tag{5}});
  EXPECT_TRUE(UI_PARAM__turn_bnd_geom_is_inherited(&object, 3003)) << "the part body still comes from the group";
  object.set_tag_list(3000, {Tag{6}});
  EXPECT_FALSE(UI_PARAM__turn_bnd_geom_is_inherited(&object, 3003));
  for (int type : {3005, 3006, 3007}) EXPECT_TRUE(UI_PARAM__turn_bnd_geom_is_inherited(&object, type)) << type;

  TURN_bnd orphan{"NO_GROUP"};  // nothing to inherit from
  EXPECT_FALSE(UI_PARAM__turn_bnd_geom_is_inherited(&orphan, 3003));
}

}  // namespace bnd_geom_tests
