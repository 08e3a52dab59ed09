// Boundary and note geometry: the item lists the boundary-list dialog gets
// (as whole lists), and which geometry of a turning boundary object comes
// from its parent group.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/turn_bnd.hpp"
#include "host/geom/part.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_bnd_geom.hpp"

namespace bnd_geom_tests {

using param_item_test::run_items;
using param_item_test::running_dialog;
using param_item_test::running_item;

using ZQS::PARAM;
using ZQS::Tag;
using ZQS::TURN_bnd;

// Plain copy of one item id with its label, so that gtest can compare and print whole lists.
// Equality covers both fields: an expected entry with an empty label fails if the list puts a text
// there.
struct Entry {
  int id;
  std::string label;
  bool operator==(const Entry&) const = default;
};

// Reads the half-open range from..to, so the end index the list builders return can be passed
// straight in as the upper bound. Labels become std::string and compare by text, not by address.
std::vector<Entry> entries(const CAM_item_id_s* ids, int from, int to) {
  std::vector<Entry> out;
  for (int k = from; k < to; ++k) out.push_back({ids[k].id, ids[k].label});
  return out;
}

// Builds the expectation for lists without labels. Comparing against it also asserts that no entry
// carries a label, not just that the ids match.
std::vector<Entry> plain(std::initializer_list<int> ids) {
  std::vector<Entry> out;
  for (int id : ids) out.push_back({id, ""});
  return out;
}

// gtest finds this by argument-dependent lookup and uses it in failure messages. An unlabelled
// entry prints as 1000, a labelled one as 1010 "Main".
void PrintTo(const Entry& e, std::ostream* os) { *os << e.id << (e.label.empty() ? "" : " \"" + e.label + "\""); }

// Gives the list builders one milling and one turning object, since the lists depend on the
// object's class, and a zeroed buffer of the full capacity.
class BndItemLists : public host::testing::HostTest {
 protected:
  PARAM mill{"MILL_BND", CAM_CLASS_MILL_GEOM};
  TURN_bnd turning{"TURNING_BND"};
  CAM_item_id_s ids[UI_PARAM_kBndItemCapacity] = {};
};

// The flags decide which middle groups appear: the face flag brings 6, 7, 8 and the point flag 4,
// 3, while the note flag brings neither. The opening 0, 1000 and the ending 13, 14, 10 stay in
// each row. A part list adds 11 between 4 and 3, but only where that group is present, so the face
// row has no 11 although it is a part list.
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
    // The builder writes from index 0 and returns the index after its last entry. Type 3003 with
    // editing on would give a turning object the longer ending; the milling object keeps the short
    // one.
    const int end = UI_PARAM_bnd_level_items(&mill, c.flags, ids, 0, c.part_list, 3003, true);
    EXPECT_EQ(entries(ids, 0, end), c.expected) << "flags " << c.flags << " part " << c.part_list;
  }
}

TEST_F(BndItemLists, TurningBoundaryEditGetsTheMachiningDataPages) {
  const int start = 3;  // appended after what the caller holds
  const int end = UI_PARAM_bnd_level_items(&turning, UI_PARAM_kBndDefaultFilter, ids, start, true, 3003, true);
  const std::string sep = "Sep_for_custom_mem_data";
  // 29 entries, so from start 3 the returned end has to be 32. Compared with the plain ending, 14
  // is gone and two labelled pages follow 13, each beginning with 1010 and ending with 1011.
  // Separators inside the pages and after 10 carry the label text, while the outer ones have none.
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
    // Each call starts at 0 and overwrites the long list from above. The entries left behind it
    // stay in the buffer, which is why only the range up to n is compared.
    const int n = UI_PARAM_bnd_level_items(&turning, UI_PARAM_kBndDefaultFilter, ids, 0, false, type, edit);
    EXPECT_EQ(entries(ids, 0, n), plain({0, 1000, 6, 7, 8, 1000, 4, 3, 1000, 13, 14, 10})) << type;
  }
}

// A start of 30 plus the 29 entries of the turning edit list would end at 59, beyond the capacity.
// The builder has to cut the list and return the capacity itself as the end.
TEST_F(BndItemLists, ListsNeverRunPastTheirRoom) {
  // One element more than the builder may use. The marker id 4242 in that extra element changes if
  // the builder writes a single entry too far.
  CAM_item_id_s guarded[UI_PARAM_kBndItemCapacity + 1] = {};
  guarded[UI_PARAM_kBndItemCapacity].id = 4242;
  const int end = UI_PARAM_bnd_level_items(&turning, UI_PARAM_kBndDefaultFilter, guarded, 30, true, 3003, true);
  EXPECT_EQ(end, UI_PARAM_kBndItemCapacity);
  EXPECT_EQ(guarded[UI_PARAM_kBndItemCapacity].id, 4242);
}

// The member lists share a core and differ by object and type. A milling list ends in 1. The
// turning part list gets 39 and 59 after 13 and ends in 1000, 58 instead, and the turning blank
// list (3004) ends after 60 with neither.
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
    // This builder takes no start index: it fills from 0, so the returned value is both the count
    // and the end. Only ids are compared here; labels are not checked.
    const int n = UI_PARAM_bnd_member_items(c.object, ids, c.part_list, c.type);
    std::vector<int> got;
    for (int k = 0; k < n; ++k) got.push_back(ids[k].id);
    EXPECT_EQ(got, c.expected) << c.object->name() << " type " << c.type;
  }
}

// The inner call runs before entries reads the buffer, because arguments are evaluated before the
// function body. The second line then reuses the same buffer from index 0.
TEST_F(BndItemLists, NoteLists) {
  EXPECT_EQ(entries(ids, 0, UI_PARAM_note_level_items(ids)), plain({0, 1000, 10}));
  EXPECT_EQ(entries(ids, 0, UI_PARAM_note_member_items(ids)), plain({2, 9, 60, 1}));
}

// A turning boundary object under a group that holds the blank kind.
class TurnBlankInheritance : public host::testing::HostTest {
 protected:
  // Parent of the objects built in the tests. What an object does not hold itself is read from
  // here, so a test sets the group first and then gives the object its own values.
  PARAM group{"TURNING_GROUP", CAM_CLASS_NCGEOM};
};

// The blank counts as inherited only while the kind comes from the group and the object has no own
// value that matters for that kind. An own inner diameter therefore ends inheritance for kind 1
// but not for kind 0. Kinds 4 and 5 are not inherited even when the object holds nothing itself.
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
    // In the second row the group holds 5 and the object 0; in the other rows the object holds
    // nothing and reads the group's kind. Either way the effective kind is c.kind, which the
    // assertion below confirms before the result is judged.
    if (c.own_kind) object.set_int(TURN_BND_BLANK_KIND, c.kind);
    ASSERT_EQ(object.ask_int(TURN_BND_BLANK_KIND), c.kind);
    for (int index : c.own) {
      // The attributes have different value types, so the setter is chosen by the declared type.
      // The values themselves do not matter, only that the object now holds one of its own; tag 77
      // names no object made here.
      switch (object.ask_att_type(index)) {
        case ZQS::PARAM_ATT_TAG: object.set_tag(index, Tag{77}); break;
        case ZQS::PARAM_ATT_TAG_LIST: object.set_tag_list(index, {Tag{77}}); break;
        case ZQS::PARAM_ATT_INT: object.set_int(index, 9); break;
        default: object.set_real(index, 9.5); break;
      }
    }
    // c refers to an element of the array, so the pointer difference is the row index. The kind
    // alone would not identify a failing row, as several rows share one.
    EXPECT_EQ(UI_PARAM__turn_bnd_geom_is_inherited(&object, 3004), c.expected) << "kind " << c.kind << " case "
                                                                               << (&c - cases);
  }
}

// Covers kind 3 where the table above stops: the object now owns the blank body (3001) as well as
// the boundaries (3004), so the answer can no longer come from a body that is still inherited.
TEST_F(TurnBlankInheritance, BlankFromCurveFallsBackOnTheObjectsOwnRule) {
  group.set_int(TURN_BND_BLANK_KIND, 3);
  TURN_bnd object{"TURNING_BND", &group};
  object.set_tag_list(3004, {Tag{5}});
  object.set_tag_list(3001, {Tag{6}});
  // Both blank geometries are the object's own: the object's rule decides,
  // and it sees the kind still coming from the group but the boundaries not.
  EXPECT_FALSE(UI_PARAM__turn_bnd_geom_is_inherited(&object, 3004));
  // The object's own 3001 from above stays in place through this step. Only the boundaries go back
  // to the group, so the change from false to true is due to 3004 and not to the body.
  object.set_real(TURN_BND_OFFSET_RADIAL, 1.0);
  object.remove_own(3004);
  // The offsets are its own now; the object's rule still finds kind and
  // boundaries inherited.
  EXPECT_TRUE(UI_PARAM__turn_bnd_geom_is_inherited(&object, 3004));
}

// The part comes from two attributes, 3003 and 3000, and counts as inherited until the object owns
// both. Owning them does not affect types 3005 to 3007, which still report inherited.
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

// The boundary and note dialogs run on a boundary list of the dialog's
// object and write the list back.
class BndDialogs : public host::testing::HostTest {
 protected:
  // Declares the boundary attributes as tag lists with an empty default before a dialog uses them,
  // then builds the dialog from the class descriptor. The pool is a member with an initializer, so
  // it already exists when this body runs.
  BndDialogs() {
    for (int index : {3003, 3004, 3005, 3030})
      ZQS::PARAM_add_att_def({index, "boundaries_of_type", ZQS::PARAM_ATT_TAG_LIST, true,
                              [] { return ZQS::AttributeValue(std::vector<Tag>{}); }});
    dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
    dialog->param = &mill;
  }
  // The dialog was made by UI_CSTD_new_instance, so it is ended through slot 2 of its own
  // descriptor table and not with delete. Members are destroyed after this body, so mill is still
  // alive here. A test that points the dialog at a local object has to set it back to mill before
  // returning.
  ~BndDialogs() override { UI_CSTD_entry<2>(&dialog->head)(&dialog->head); }

  // A boundary list of the kind in the dialog's pool holding one boundary.
  RING_header_s* list_of_kind(int kind) {
    // Every call creates a new point and overwrites held, so held names the item of the latest
    // list only. Read it before asking for another list.
    RING_header_s* list = GM_create_list(pool, kind);
    held = host::geom::create_point({0, 0, 0});
    CAMGEOM_append_item(list, held);
    return list;
  }

  CMEM_pool_s* pool = CMEM_private_create_pool("boundary dialogs", 1024);
  PARAM mill{"MILL_BND", CAM_CLASS_MILL_GEOM};
  UI_PARAM_s* dialog = nullptr;
  tag_t held = NULL_TAG;
  // A writable array, because the dialog functions take the title as char* and not as const char*.
  char name[32] = "Boundaries";
};

// The dialog shows the selection the flags offer (the composed item lists
// are tested above) and the list is written back whatever the answer.
TEST_F(BndDialogs, BoundaryDialogsRunOnTheListAndWriteBackWhateverTheAnswer) {
  using BoundaryDialog = int (*)(UI_PARAM_s*, RING_header_s*, int, int, char*, int);
  // The select and edit dialogs share one signature, so a function pointer lets a single loop run
  // both. An empty choices list means that the dialog must not show the filter at all.
  struct Case {
    const char* what;
    BoundaryDialog run;
    int kind, type, flags;
    bool ok;
    std::vector<std::string> choices;  // of "Filter Type"; none in an edit run
    std::string cue;
  };
  const Case cases[] = {
      {"select part", UI_PARAM_select_bnd_dialog, GM_LIST_PART, 3003, 0, false,
       {"Face Boundary", "Curve Boundary", "Point Boundary"}, ""},
      {"select check, curves", UI_PARAM_select_bnd_dialog, GM_LIST_CHECK, 3005, UI_GM_FILTER_CURVE, true,
       {"Curve Boundary"}, ""},
      {"edit part", UI_PARAM_edit_bnd_dialog, GM_LIST_PART, 3003, 0, false, {}, "Edit Boundaries"},
      {"edit check", UI_PARAM_edit_bnd_dialog, GM_LIST_CHECK, 3005, 0, true, {}, "Edit Boundaries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows repeat the types 3003 and 3005. Without dropping the object's own list first, a
    // write-back from an earlier row could hide one that is missing in this row.
    mill.remove_own(c.type);
    RING_header_s* list = list_of_kind(c.kind);
    const std::size_t before = ui.dialogs().size();
    // The answer is queued before the call, because the dialog runs to its end inside c.run. The
    // index taken above then finds the record of the dialog this row opened.
    if (c.ok)
      ui.ok();
    else
      ui.cancel();
    EXPECT_EQ(c.run(dialog, list, c.type, 5, name, c.flags), c.ok ? MT_ANSWER_OK : MT_ANSWER_CANCEL);
    ASSERT_EQ(ui.dialogs().size(), before + 1);
    const auto& shown = ui.dialogs()[before];
    EXPECT_EQ(shown.title, "Boundaries");
    EXPECT_EQ(shown.cue, c.cue);
    const auto* filter = shown.shown("Filter Type");
    if (c.choices.empty()) {
      EXPECT_EQ(filter, nullptr);
    } else {
      ASSERT_NE(filter, nullptr);
      EXPECT_EQ(filter->choices, c.choices);
    }
    EXPECT_EQ(mill.ask_tag_list(c.type), std::vector<Tag>{Tag{held}}) << "written back";
    const std::size_t after = ui.dialogs().size();
    // No answer is queued for this call: a null list has to return -2 before a dialog opens, which
    // the unchanged dialog count confirms.
    EXPECT_EQ(c.run(dialog, nullptr, c.type, 5, name, c.flags), -2);
    EXPECT_EQ(ui.dialogs().size(), after) << "no dialog for a null list";
  }
}

// The same call with the same title and type is made for both objects, so the help context can
// differ only through the object the dialog holds.
TEST_F(BndDialogs, TurningBoundaryEditRunsInTurningMode) {
  TURN_bnd turning{"TURNING_BND"};
  struct Case {
    PARAM* object;
    std::string help;
  };
  // Without turning the help context is derived from the title.
  const Case cases[] = {{&turning, "UI_CAM_TURN_PART_BOUNDARY"}, {&mill, "UI_CAM_BOUNDARIES"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.help);
    dialog->param = c.object;
    const std::size_t before = ui.dialogs().size();
    ui.cancel();
    EXPECT_EQ(UI_PARAM_edit_bnd_dialog(dialog, list_of_kind(GM_LIST_PART), 3003, 5, name, 0), MT_ANSWER_CANCEL);
    EXPECT_EQ(ui.dialogs().at(before).help_context, c.help);
  }
  // turning is local and dies at the end of the test, while the dialog lives until the fixture's
  // destructor. Without this reset it would hold a dangling pointer when slot 2 runs.
  dialog->param = &mill;
}

// Boundaries picked in the boundary dialog carry the custom data that the
// dialog's held kinds read: both selections hold the offset kinds (13, 14),
// so the offset-side callbacks run; with those items reading off, no offset
// and no tolerances reach the boundary or its members, whatever machine
// data the caller handed (the turning selection's preset to mode 5 stays the
// dialog's default data). The object keeps a record for every boundary and
// member written back.
TEST_F(BndDialogs, SelectedBoundariesCarryTheirMachineDataIntoTheObject) {
  // The picks below find these entities by name: the milling row picks the face F1, the turning
  // row the line L1.
  host::geom::create_face(host::geom::Surface::plane({0, 0, 0}, {}, 0, 10, 0, 10), "F1");
  host::geom::create_line({0, 0, 0}, {10, 0, 0}, "L1");
  struct Case {
    const char* what;
    bool turning;
    int mode;
  };
  const Case cases[] = {{"milling", false, 0}, {"turning", true, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TURN_bnd turning{"TURNING_BND"};
    PARAM* object = c.turning ? static_cast<PARAM*>(&turning) : &mill;
    object->remove_own(3003);
    dialog->param = object;
    RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
    ui.pick(c.turning ? "L1" : "F1").ok();
    // The turning selection takes its list, type, colour and title from parallel arrays in the
    // geometry data, addressed by the slot number, here 0. The milling dialog gets the same values
    // as direct arguments. The arrays are locals and only need to outlive the call.
    if (c.turning) {
      RING_header_s* slots[1] = {list};
      int types[1] = {3003};
      int colours[1] = {5};
      const char* full_labels[1] = {name};
      UI_PARAM_ci_geometry_data_s data{};
      data.count = 1;
      data.lists = slots;
      data.types = types;
      data.colours = colours;
      data.full_labels = full_labels;
      EXPECT_EQ(UI_PARAM_tbnd_select(dialog, 0, 3003, &data), MT_ANSWER_OK);
    } else {
      EXPECT_EQ(UI_PARAM_select_bnd_dialog(dialog, list, 3003, 5, name, 0), MT_ANSWER_OK);
    }
    const std::vector<Tag> written = object->ask_tag_list(3003);
    ASSERT_EQ(written.size(), 1u);
    ASSERT_NE(GM_ask_boundary(written[0]), nullptr) << "a boundary object, not the picked entity";
    const std::vector<NCGEOM_bnd_machine_data_s>* kept = NCGEOM_ask_bnd_machine_data(object, 3003);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->size(), 1u);
    // Both rows expect 0. In the turning row the dialog's preset is 5, so a 5 here would mean that
    // the default data had leaked into the stored record.
    EXPECT_EQ(kept->front().data.mode, 0) << c.mode << " is the dialog's, not the boundary's";
    EXPECT_EQ(kept->front().data.offset_on, 0);
    EXPECT_EQ(kept->front().data.tolerances_on, 0);
    // The object's record and the boundary's own member ring hold this data separately, so both
    // are checked, the ring as a whole and then its first member.
    const RING_header_s* ring = GM_ask_boundary(written[0])->members;
    EXPECT_FALSE(GM_APP_ask_offset_on_list(ring, nullptr));
    EXPECT_FALSE(GM_APP_ask_tolerances_on_list(ring, nullptr, nullptr));
    ASSERT_GE(kept->front().members.size(), 1u);
    EXPECT_EQ(kept->front().members[0].offset_on, 0);
    EXPECT_FALSE(GM_APP_ask_offset_on_item(ring, ring->first, nullptr));
  }
  dialog->param = &mill;
}

// Each row is cancelled, so whether the object gets the list depends on the last argument alone
// and not on the answer. The select dialog offers Text as its only filter choice.
TEST_F(BndDialogs, NoteDialogsWriteBackOnlyWhenAsked) {
  using NoteDialog = int (*)(UI_PARAM_s*, RING_header_s*, int, int, char*, int, bool);
  struct Case {
    const char* what;
    NoteDialog run;
    bool write_back;
    bool select;
  };
  const Case cases[] = {
      {"select", UI_PARAM_select_note_geom_dialog, true, true},
      {"select, kept", UI_PARAM_select_note_geom_dialog, false, true},
      {"edit", UI_PARAM_edit_note_geom_dialog, true, false},
      {"edit, kept", UI_PARAM_edit_note_geom_dialog, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mill.remove_own(3030);
    const std::size_t before = ui.dialogs().size();
    ui.cancel();
    EXPECT_EQ(c.run(dialog, list_of_kind(GM_LIST_PART), 3030, 7, name, 0, c.write_back), MT_ANSWER_CANCEL);
    const auto* filter = ui.dialogs().at(before).shown("Filter Type");
    if (c.select) {
      ASSERT_NE(filter, nullptr);
      EXPECT_EQ(filter->choices, std::vector<std::string>{"Text"});
    } else {
      EXPECT_EQ(ui.dialogs().at(before).cue, "Edit Boundaries");
    }
    // The own value was removed at the top of the loop, so owning 3030 now can only come from this
    // call. Rows that do not write back must leave the object without it.
    EXPECT_EQ(mill.has_own(3030), c.write_back);
    const std::size_t after = ui.dialogs().size();
    EXPECT_EQ(c.run(dialog, nullptr, 3030, 7, name, 0, true), -2);
    EXPECT_EQ(ui.dialogs().size(), after);
  }
}

// Here the part entry 11 follows from the kind of the list passed in, not from a flag. Starting at
// 1, the nine face entries fill 1 to 9 and the call returns 10; starting at 0, the nine curve
// entries return 9 and overwrite the entry kept before.
TEST_F(BndDialogs, BoundaryItemsFromTheDialogsObjectAndTheListsKind) {
  CAM_item_id_s ids[UI_PARAM_kBndItemCapacity] = {};
  UI_CSTD_set_item_id(&ids[0], 77, "kept");
  EXPECT_EQ(UI_GM_select_bnd_gm_items(dialog, UI_GM_FILTER_FACE, ids, 1, GM_create_list(pool, GM_LIST_PART), 3003,
                                      true),
            10);
  EXPECT_EQ(ids[0].id, 77) << "entries before the start stay";
  EXPECT_EQ(entries(ids, 1, 10), plain({0, 1000, 6, 7, 8, 1000, 13, 14, 10}));
  EXPECT_EQ(UI_GM_select_bnd_gm_items(dialog, UI_GM_FILTER_CURVE, ids, 0, GM_create_list(pool, GM_LIST_PART), 3003,
                                      false),
            9);
  EXPECT_EQ(entries(ids, 0, 9), plain({0, 1000, 4, 11, 3, 1000, 13, 14, 10}));
}

// A derived dialog class whose boundary group end loads its lists with the
// turning operations.
void* turning_create(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (item->id->id == 4095) return UI_PARAM_tbnd_cre_and_load_bnd_end(dialog, item);
  return descriptor_entry<82>(UI_PARAM_ask_descriptor()->entries)(dialog, item);
}
UI_PARAM_descriptor_s g_turning_class;
// The slot is replaced only when begin_class_setup returns true. The descriptor is a global, so
// the returned table stays valid after the call.
DescriptorWord* turning_class() {
  if (begin_class_setup(g_turning_class, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, 9171))
    set_descriptor_entry<82>(g_turning_class.entries, turning_create);
  return g_turning_class.entries;
}

TEST_F(BndDialogs, TurningGroupEndLoadsListsWithTheTurningOperations) {
  TURN_bnd turning{"TURNING_BND"};
  const tag_t boundary = host::geom::create_point({0, 0, 0});
  turning.set_tag_list(3003, {Tag{boundary}});
  turning.set_int(TURN_BND_BLANK_KIND, -1);
  // Each start value fails its check below. If an assertion inside the step returns early, it
  // leaves only the lambda, and the untouched fields still make the test fail.
  struct Seen {
    bool loaded = false;
    int part_has = -1, blank_has_none = -1, blank_has_bar = -1;
    int refreshes = 0, blank_displays = 0, display_mode = 0;
    bool part_left_in_list = true;
  } seen;
  const std::size_t before = ui.dialogs().size();
  // Runs while the dialog is open, the only time its items and their loaded data can be reached.
  // Slot 0 is the part and slot 1 the blank, matching the items 4096 and 4097 between start and
  // end.
  ui.run("turning operations", [&] {
    UI_CSTD_custom_item_s* start = running_item(4094);
    ASSERT_NE(start, nullptr);
    auto* data = static_cast<UI_PARAM_ci_geometry_data_s*>(start->data);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->count, 2);
    seen.loaded = data->select == UI_PARAM_tbnd_select && data->edit == UI_PARAM_tbnd_edit &&
                  data->remove == UI_PARAM_tbnd_remove && data->display == UI_PARAM_tbnd_display &&
                  data->has_geometry == UI_PARAM_tbnd_has_geometry && data->lists[0] &&
                  RING_count(data->lists[0]) == 1 && data->lists[1] && data->lists[1]->list_type == GM_LIST_BLANK;
    UI_PARAM_s* d = running_dialog();
    seen.part_has = data->has_geometry(d, 0, 3003, data);
    seen.blank_has_none = data->has_geometry(d, 1, 3004, data);
    // Kind 0 turns the answer for the blank from 0 to 1 without touching its list, so the check
    // reads the object's current kind each time.
    turning.set_int(TURN_BND_BLANK_KIND, 0);
    seen.blank_has_bar = data->has_geometry(d, 1, 3004, data);
    data->display(d, 1, 3004, data);
    seen.blank_displays = turning.blank_displays();
    seen.display_mode = turning.last_blank_display_mode();
    data->select(d, 0, 3003, data);  // answered by the next step
    // Counted after the select call, so a refresh caused by the selection is not taken for the one
    // the remove must make.
    const int refreshes = turning.refreshes();
    data->remove(d, 0, 3003, data);
    seen.refreshes = turning.refreshes() - refreshes;
    seen.part_left_in_list = RING_count(data->lists[0]) != 0;
  });
  // The queue is used in order: cancel answers the selection dialog opened inside the step, and ok
  // then closes the outer dialog. Swapped, the outer dialog would be the one cancelled.
  ui.cancel().ok();
  run_items(&turning, {{4094, "start"}, {4096, "m"}, {4097, "m"}, {4095, "end"}}, turning_class());
  EXPECT_TRUE(seen.loaded);
  EXPECT_EQ(seen.part_has, 1);
  EXPECT_EQ(seen.blank_has_none, 0) << "blank kind -1: no blank";
  EXPECT_EQ(seen.blank_has_bar, 1);
  EXPECT_EQ(seen.blank_displays, 1) << "the object's own blank display";
  EXPECT_EQ(seen.display_mode, 2);
  EXPECT_EQ(seen.refreshes, 1) << "the object refreshes itself after a remove";
  EXPECT_FALSE(seen.part_left_in_list);
  EXPECT_FALSE(turning.has_own(3003));

  // The part boundary selection: open curves in turning mode.
  std::size_t select = before;
  while (select < ui.dialogs().size() && ui.dialogs()[select].title != "Part Boundary") ++select;
  ASSERT_LT(select, ui.dialogs().size()) << "the selection dialog opened";
  const auto* filter = ui.dialogs()[select].shown("Filter Type");
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->choices, (std::vector<std::string>{"Face Boundary", "Curve Boundary", "Point Boundary"}));
  EXPECT_EQ(filter->value, "Curve Boundary") << "the turning defaults select curves";
}

}  // namespace bnd_geom_tests
