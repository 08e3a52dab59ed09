// Milling geometry: the types items 4059 and 4060 offer by what the object
// defines, and the body geometry dialog's set-up and write-back: kinds and
// option bits, tolerance and topology defaults, the blank's kinds.
#include <gtest/gtest.h>

#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/geom/math.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/geom/xform.hpp"
#include "host/geom/plane.hpp"
#include "host/ring.hpp"
#include "param_items/ui_param_geom_select.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_mill_geom.hpp"

namespace mill_geom_tests {

using ZQS::PARAM;
using ZQS::Tag;

// The geometry and blank attributes these objects keep, where the catalogue
// does not hold them yet.
void define_attributes() {
  using ZQS::AttributeValue;
  // Each default is a function that makes a fresh value, so no vector is shared between
  // attributes. The values here matter to the tests below: 268 defaults to 6.0 and 381 to 0.0, and
  // 382 defaults to an empty list rather than to six zeros.
  static const ZQS::PARAM_att_def_s kRows[] = {
      {268, "topology_angle_tolerance", ZQS::PARAM_ATT_REAL, true, [] { return AttributeValue(6.0); }},
      {269, "topology_distance_tolerance", ZQS::PARAM_ATT_REAL, true, [] { return AttributeValue(0.0); }},
      {381, "blank_part_offset", ZQS::PARAM_ATT_REAL, true, [] { return AttributeValue(0.0); }},
      {382, "blank_block_offsets", ZQS::PARAM_ATT_REAL_LIST, true, [] { return AttributeValue(std::vector<double>{}); }},
  };
  for (const auto& row : kRows) ZQS::PARAM_add_att_def(row);
  // The geometry types share one name and one empty default; only the index tells them apart. 3007
  // is left out because the tests keep the floor through NCGEOM_write_floor and NCGEOM_read_floor,
  // not as a tag list.
  for (int index : {856, 857, 3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3010, 3017})
    ZQS::PARAM_add_att_def({index, "geometry_of_type", ZQS::PARAM_ATT_TAG_LIST, true,
                            [] { return AttributeValue(std::vector<Tag>{}); }});
}

// Base of all the tests here. It brings in the attribute definitions and one set of blank
// preferences, which the tests that call the set-up function directly pass in by hand.
class MillGeom : public host::testing::HostTest {
 protected:
  // This has to happen in the base constructor: the PARAM member of MillGeomDialogs is built after
  // it, and the test bodies run later still, so both find the attributes defined.
  MillGeom() { define_attributes(); }
  // Six different block offsets and a part offset of 7.5, so that an expected value shows whether
  // it came from the preferences and from which slot.
  const UI_PARAM_auto_block_prefs_s prefs{{1, 2, 3, 4, 5, 6}, 7.5};
};

// Returns the type numbers in the order in which they are offered, so a comparison with an
// expected vector checks the order as well as the selection. The result is empty when the item
// offers nothing.
std::vector<int> types_of(const PARAM& object, int item) {
  UI_PARAM_mill_geom_type_s types[UI_PARAM_kMaxGeomTypes];
  const int n = UI_PARAM_mill_geom_types(&object, item, types);
  std::vector<int> out;
  for (int k = 0; k < n; ++k) out.push_back(types[k].type);
  return out;
}

// Removes attributes from a class and checks that both items drop just the matching types and keep
// the order of the rest.
TEST_F(MillGeom, TypesOfferedAreThoseTheObjectDefines) {
  struct Case {
    std::int16_t class_id;
    std::vector<int> undefined;
    std::vector<int> geometry;  // 4059
    std::vector<int> boundary;  // 4060
  };
  const std::vector<int> no_body = {3000, 3001, 3002, 3006, 3008, 3010, 856, 857};
  // The first class has nothing undefined and shows the full lists of 8 and 5 types. For the
  // second, taking 3001, 3010, 856 and 857 out of the eight leaves 3000, 3002, 3008, 3006, and
  // taking out 3004 leaves four boundary types. 3006 is offered by both items, so undefining it,
  // as in the third case, shortens both lists.
  const Case cases[] = {
      {CAM_CLASS_PMOP_PM, {}, {3000, 3001, 3002, 3008, 3006, 3010, 856, 857}, {3003, 3004, 3005, 3006, 3007}},
      {CAM_CLASS_MILL_AREA, {3001, 3010, 856, 857, 3004}, {3000, 3002, 3008, 3006}, {3003, 3005, 3006, 3007}},
      {CAM_CLASS_MILL_TEXT, {3000, 3001, 3002, 3006, 3008, 3010, 856, 857, 3003, 3004, 3005}, {}, {3007}},
  };
  for (const Case& c : cases) {
    // The attribute is undefined for the class, not for one object. That is why the cases use
    // different classes, and why the object made after the loop, of the class left alone, still
    // offers everything.
    for (int index : c.undefined) PARAM_class_set_undefined(c.class_id, index);
    PARAM object{"OBJECT", static_cast<std::uint16_t>(c.class_id)};
    EXPECT_EQ(types_of(object, 4059), c.geometry) << c.class_id;
    EXPECT_EQ(types_of(object, 4060), c.boundary) << c.class_id;
  }
  PARAM object{"OBJECT", CAM_CLASS_PMOP_PM};
  EXPECT_TRUE(types_of(object, 4058).empty()) << "other items offer nothing here";

  UI_PARAM_mill_geom_type_s types[UI_PARAM_kMaxGeomTypes];
  // With all five boundary types defined, slot 1 is the blank boundary 3004 and slot 4 the floor
  // 3007. The floor comes last and is the one checked to have no colour of its own.
  ASSERT_EQ(UI_PARAM_mill_geom_types(&object, 4060, types), 5);
  EXPECT_STREQ(types[1].full_label, "Blank Boundary");
  EXPECT_EQ(types[1].colour, UI_PARAM_COLOUR_BLANK);
  EXPECT_STREQ(types[4].full_label, "##09Floor");
  EXPECT_EQ(types[4].colour, UI_PARAM_COLOUR_NONE);
}

// Checks what the set-up yields when the object can supply nothing, then what it yields when the
// values are split between an object and its group.
TEST_F(MillGeom, KindsOptionBitsAndDefaults) {
  struct Case {
    int type, kind, bits;
  };
  // 0x800 is common to the three body types; 3000 adds 0x8000 to it and 3001 adds 0x10000. Type
  // 3020 gets kind 0 just as 3000 does but no bits, so the kind alone does not identify the type.
  const Case cases[] = {{3000, 0, 0x8800}, {3001, 3, 0x10800}, {3002, 2, 0x800}, {3020, 0, 0}};
  // With these four attributes undefined for the class, the tolerances, topology values and blank
  // kind expected below must come from the set-up's own fallbacks and not from the object.
  PARAM_class_set_undefined(CAM_CLASS_MILL_AREA, 268);
  PARAM_class_set_undefined(CAM_CLASS_MILL_AREA, 269);
  PARAM_class_set_undefined(CAM_CLASS_MILL_AREA, 109);
  PARAM_class_set_undefined(CAM_CLASS_MILL_AREA, 380);
  PARAM bare{"BARE", CAM_CLASS_MILL_AREA};
  for (const Case& c : cases) {
    const auto setup = UI_PARAM_geom_edit_setup(&bare, c.type, prefs);
    EXPECT_EQ(setup.kind, c.kind) << c.type;
    EXPECT_EQ(setup.option_bits, c.bits) << c.type;
    EXPECT_DOUBLE_EQ(setup.tolerances[0], 0.001);
    EXPECT_DOUBLE_EQ(setup.tolerances[1], 0.001);
    EXPECT_DOUBLE_EQ(setup.topology[0], 0.0);
    EXPECT_DOUBLE_EQ(setup.topology[1], 6.0);
    EXPECT_EQ(setup.blank_kind, 1);
    // The preferences passed in carry 7.5, yet the part offset stays 0.0 for all four types, 3001
    // included, as long as 380 is undefined.
    EXPECT_DOUBLE_EQ(setup.part_offset, 0.0);
  }

  PARAM group{"GROUP", CAM_CLASS_MILL_GEOM};
  group.set_pair(109, {0.02, 0.05});
  group.set_real(269, 0.25);
  // The object gets the group as its parent, so 109 and 269 reach it by inheritance while 268 is
  // set on the object itself.
  PARAM object{"OBJECT", CAM_CLASS_PMOP_PM, &group};
  object.set_real(268, 12.0);
  const auto setup = UI_PARAM_geom_edit_setup(&object, 3000, prefs);
  EXPECT_DOUBLE_EQ(setup.tolerances[0], 0.02) << "inherited values count";
  EXPECT_DOUBLE_EQ(setup.tolerances[1], 0.05);
  // The topology pair runs against the order of the indices: element 0 is the distance from 269,
  // here the group's 0.25, and element 1 is the angle from 268, here the object's own 12.0.
  EXPECT_DOUBLE_EQ(setup.topology[0], 0.25);
  EXPECT_DOUBLE_EQ(setup.topology[1], 12.0);
}

// Takes one object through three set-ups: automatic kind without offsets, then with offsets of its
// own, then the same object asked about another type.
TEST_F(MillGeom, BlankOffsetsFromTheObjectElseThePreferences) {
  PARAM object{"OBJECT", CAM_CLASS_PMOP_PM};
  object.set_int(380, 3);
  auto setup = UI_PARAM_geom_edit_setup(&object, 3001, prefs);
  EXPECT_EQ(setup.blank_kind, 3);
  EXPECT_EQ(std::vector<double>(setup.block_offsets, setup.block_offsets + 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  // The definition of 381 above defaults to 0.0, so getting 7.5 means that a default does not
  // count as a value of the object: the preferences win until something is set.
  EXPECT_DOUBLE_EQ(setup.part_offset, 7.5);

  object.set_real_list(382, {10, 20, 30, 40, 50, 60});
  object.set_real(381, 0.5);
  object.set_int(380, 4);
  setup = UI_PARAM_geom_edit_setup(&object, 3001, prefs);
  EXPECT_EQ(setup.blank_kind, 4);
  // The kind is now 4, but the block offsets are still read from 382, whose last entry is 60. The
  // set-up fills both sorts of offset whatever the kind is.
  EXPECT_DOUBLE_EQ(setup.block_offsets[5], 60.0);
  EXPECT_DOUBLE_EQ(setup.part_offset, 0.5);

  // The object still holds kind 4 and part offset 0.5 at this point, so the 1 and 0.0 expected for
  // 3000 show that the type decides whether they are read.
  setup = UI_PARAM_geom_edit_setup(&object, 3000, prefs);
  EXPECT_EQ(setup.blank_kind, 1) << "only the blank reads its kind";
  EXPECT_DOUBLE_EQ(setup.part_offset, 0.0);
}

// Plays the dialog by changing a set-up the way a user would and handing it to the write-back,
// whose result tells the caller whether the geometry list is to be stored as well.
TEST_F(MillGeom, BlankKindsWrittenBack) {
  struct Case {
    int answered_kind;
    int kind_after;
    bool list_written;
    bool block_offsets_written;
    bool part_offset_written;
  };
  // Kind 3 stores the block offsets in 382, kind 4 the part offset in 381, and either makes the
  // result false because the blank is then derived and needs no list. Kind 1 stores no offsets and
  // asks for the list. An answered 0 is stored as 1.
  const Case cases[] = {{3, 3, false, true, false}, {4, 4, false, false, true}, {1, 1, true, false, false},
                        {0, 1, true, false, false}};
  for (const Case& c : cases) {
    // A new object for each case, so that has_own reports only what this one write-back stored.
    PARAM object{"OBJECT", CAM_CLASS_PMOP_PM};
    UI_PARAM_geom_edit_setup_s answered = UI_PARAM_geom_edit_setup(&object, 3001, prefs);
    answered.blank_kind = c.answered_kind;
    // Both sorts of offset are changed in each case. An attribute that is still missing afterwards
    // was therefore left out because of the kind, not because there was nothing to store.
    answered.part_offset = 2.5;
    answered.block_offsets[0] = 9.0;
    answered.topology[0] = 0.125;
    EXPECT_EQ(UI_PARAM_geom_edit_write_back(&object, 3001, answered), c.list_written) << c.answered_kind;
    EXPECT_EQ(object.ask_int(380), c.kind_after);
    EXPECT_EQ(object.has_own(382), c.block_offsets_written);
    EXPECT_EQ(object.has_own(381), c.part_offset_written);
    if (c.block_offsets_written) { EXPECT_DOUBLE_EQ(object.ask_real_list(382).at(0), 9.0); }
    if (c.part_offset_written) { EXPECT_DOUBLE_EQ(object.ask_real(381), 2.5); }
    // The topology distance is stored whatever the kind, even when the list is not.
    EXPECT_DOUBLE_EQ(object.ask_real(269), 0.125);
  }

  // Part geometry leaves the blank alone; undefined topology is not written.
  PARAM_class_set_undefined(CAM_CLASS_MILL_AREA, 269);
  PARAM part{"PART", CAM_CLASS_MILL_AREA};
  UI_PARAM_geom_edit_setup_s answered = UI_PARAM_geom_edit_setup(&part, 3000, prefs);
  // Kind 3 would give false and write 380 for a blank. For type 3000 it is ignored: the result is
  // true and 380 stays untouched.
  answered.blank_kind = 3;
  answered.topology[1] = 30.0;
  EXPECT_TRUE(UI_PARAM_geom_edit_write_back(&part, 3000, answered));
  EXPECT_FALSE(part.has_own(380));
  // The two topology values are handled separately: 268 is defined for this class and takes the
  // 30.0, although its partner 269 is undefined and must be passed over.
  EXPECT_DOUBLE_EQ(part.ask_real(268), 30.0);
  EXPECT_EQ(part.ask_state(269), ZQS::PARAM_STATE_NOT_DEFINED);
}

// Fills the kind, both sorts of offset and the blank list at once, so that anything removed beyond
// what the kind calls for shows up.
TEST_F(MillGeom, RemovingAnAutomaticBlankClearsItsKindAndOffsetsOnly) {
  struct Case {
    int kind;
    bool removed;
    bool block_offsets_kept;
    bool part_offset_kept;
  };
  // Removal clears only the offsets that go with the kind: 382 for kind 3, 381 for kind 4. Kind 1
  // is not derived, so nothing is cleared and the result is false.
  const Case cases[] = {{3, true, false, true}, {4, true, true, false}, {1, false, true, true}};
  for (const Case& c : cases) {
    PARAM object{"OBJECT", CAM_CLASS_PMOP_PM};
    object.set_int(380, c.kind);
    object.set_real_list(382, {1, 1, 1, 1, 1, 1});
    object.set_real(381, 1.0);
    object.set_tag_list(3001, {Tag{42}});
    EXPECT_EQ(UI_PARAM_blank_is_derived(&object), c.removed) << c.kind;
    EXPECT_EQ(UI_PARAM_remove_derived_blank(&object), c.removed) << c.kind;
    EXPECT_EQ(object.has_own(380), !c.removed);
    EXPECT_EQ(object.has_own(382), c.block_offsets_kept);
    EXPECT_EQ(object.has_own(381), c.part_offset_kept);
    EXPECT_EQ(object.ask_tag_list(3001), std::vector<Tag>{Tag{42}}) << "the blank list stays";
  }

  // A kind that comes from the group is not the object's to clear.
  PARAM group{"GROUP", CAM_CLASS_MILL_GEOM};
  group.set_int(380, 3);
  PARAM object{"OBJECT", CAM_CLASS_PMOP_PM, &group};
  // The question looks at inherited values, while the removal acts only on the object's own. The
  // two can therefore disagree, and a caller must not take a true here to mean that the removal
  // will succeed.
  EXPECT_TRUE(UI_PARAM_blank_is_derived(&object));
  EXPECT_FALSE(UI_PARAM_remove_derived_blank(&object));
  EXPECT_EQ(group.ask_int(380), 3);
}

// The milling dialogs on a running parameter dialog of one object, and lists
// made the way the items keep them.
class MillGeomDialogs : public MillGeom {
 protected:
  // The dialog keeps a plain pointer to its object. A test that points it at a local PARAM has to
  // set it back to the fixture's object before the test ends, because the destructor still calls
  // into the dialog after the test's locals are gone.
  MillGeomDialogs() {
    dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
    dialog->param = &object;
  }
  // The dialog's entry is run while the lists still exist, since the dialog code has been given
  // pointers to them; only then are they deleted.
  ~MillGeomDialogs() override {
    UI_CSTD_entry<2>(&dialog->head)(&dialog->head);
    for (RING_header_s* list : lists) RING_delete(list);
  }
  // The fixture owns the lists made here and deletes them at the end, so a test must not delete
  // one itself. An empty vector gives an empty list, which is not the same as the null list the
  // dialogs refuse.
  RING_header_s* list_of(std::vector<tag_t> tags) {
    RING_header_s* list = RING_create_private(__FILE__, __LINE__);
    for (tag_t tag : tags) CAMGEOM_append_item(list, tag);
    lists.push_back(list);
    return list;
  }
  std::vector<std::string> labels(std::size_t index = 0) const {
    std::vector<std::string> out;
    for (const auto& e : ui.dialogs().at(index).at_show)
      if (e.kind == MT_KIND_LABEL) out.push_back(e.label);
    return out;
  }
  // Counts only what the object holds itself; inherited geometry and the default both come out as
  // an empty vector.
  std::vector<Tag> own(int type) const { return object.has_own(type) ? object.ask_tag_list(type) : std::vector<Tag>{}; }

  CMEM_pool_s* pool = CMEM_private_create_pool("mill geometry dialogs", 1024);
  PARAM object{"OBJECT", CAM_CLASS_PMOP_PM};
  UI_PARAM_s* dialog = nullptr;
  std::vector<RING_header_s*> lists;
};

// Cancelled dialogs leave the list as it was; the list still becomes the
// object's geometry of the type.
TEST_F(MillGeomDialogs, GeometryWithoutApplicationDataByTypeWrittenBackWhateverTheAnswer) {
  struct Case {
    int type;
    const char* title;
  };
  const Case cases[] = {{3001, "Blank Geometry"}, {3002, "Check Geometry"}, {3008, "Cut Area"},
                        {3017, "Wall Geometry"},  {3000, "Part Geometry"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The point is new in each round and goes only into the list, not into the object. Finding its
    // tag on the object afterwards proves that the call wrote it there.
    const tag_t held = host::geom::create_point({1, 0, 0});
    const std::size_t shown = ui.dialogs().size();
    // The answer is scripted before the call, because the dialog runs and returns inside it.
    ui.cancel();
    EXPECT_EQ(UI_PARAM_edit_camgeom_wo_app(dialog, list_of({held}), c.type), MT_ANSWER_CANCEL);
    ASSERT_EQ(ui.dialogs().size(), shown + 1);
    EXPECT_EQ(ui.dialogs()[shown].title, c.title);
    EXPECT_EQ(own(c.type), std::vector<Tag>{Tag{held}});
  }
  const std::size_t shown = ui.dialogs().size();
  // A null list is refused with -2 before any dialog is opened, which is why no answer is scripted
  // here.
  EXPECT_EQ(UI_PARAM_edit_camgeom_wo_app(dialog, nullptr, 3008), -2);
  EXPECT_EQ(ui.dialogs().size(), shown) << "no dialog for a null list";
}

// The wall dialog gets the item's part and cut-area lists (or none) for its Pre-Select.
TEST_F(MillGeomDialogs, WallIsHandedTheItemsPartAndCutAreaLists) {
  object.set_real(269, 0.5);
  for (const std::vector<int>& types : {std::vector<int>{3000, 3008, 3017}, std::vector<int>{3017}}) {
    SCOPED_TRACE(types.size());
    const tag_t wall = host::geom::create_point({0, 1, 0});
    std::vector<int> kept = types;  // the item data points into it
    std::vector<RING_header_s*> slots;
    int wall_index = -1;
    for (int type : kept) {
      // The index is taken before the list is appended, so it equals the wall's slot: 2 in the
      // round with 3000, 3008 and 3017, and 0 in the round with the wall alone.
      if (type == 3017) wall_index = static_cast<int>(slots.size());
      slots.push_back(type == 3017 ? list_of({wall}) : list_of({}));
    }
    // Types and lists are parallel arrays with count entries. The pointers lead into vectors of
    // this round, so those must outlive the call below.
    UI_PARAM_ci_geometry_data_s data{};
    data.count = static_cast<int>(kept.size());
    data.types = kept.data();
    data.lists = slots.data();
    const std::size_t before = ui.dialogs().size();
    ui.cancel();
    EXPECT_EQ(UI_PARAM_pbct_edit_wall(dialog, wall_index, &data), MT_ANSWER_CANCEL);
    ASSERT_EQ(ui.dialogs().size(), before + 1);
    EXPECT_EQ(ui.dialogs()[before].title, "Wall Geometry");
    // The button is there in both rounds, so it does not depend on the item having part or
    // cut-area lists.
    EXPECT_NE(ui.dialogs()[before].shown("Pre-Select"), nullptr);
    EXPECT_EQ(own(3017), std::vector<Tag>{Tag{wall}}) << "written back after a cancel";
    EXPECT_DOUBLE_EQ(object.ask_real(269), 0.5) << "topology not written back";
  }
  UI_PARAM_ci_geometry_data_s empty{};
  RING_header_s* none[1] = {nullptr};
  int wall_type[1] = {3017};
  empty.count = 1;
  empty.types = wall_type;
  empty.lists = none;
  const std::size_t before = ui.dialogs().size();
  // The slot exists and has the right type but holds no list, and the result is the same -2
  // without a dialog as for a null list above.
  EXPECT_EQ(UI_PARAM_pbct_edit_wall(dialog, 0, &empty), -2);
  EXPECT_EQ(ui.dialogs().size(), before);
}

TEST_F(MillGeomDialogs, FloorSelectionKeepsThePlaneOnOkAndDeletesItOtherwise) {
  const double origin[3] = {10, 20, 30};
  // The rows are the axes: X is (1,0,0), Y is (0,0,1), and their cross product gives the Z row
  // (0,-1,0). The plane offered by the dialog must take that row as its normal.
  const double axes[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};  // Z along -Y
  WCS_set_origin_and_orientation(origin, axes);
  // Differs from the WCS plane in both origin and normal, so the checks on point and normal can
  // tell a newly made plane from this one.
  const tag_t old_floor = host::geom::create_plane({0, 0, 0}, {0, 0, 1});

  struct Case {
    bool ok;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.ok ? "ok" : "cancel");
    // Written again in each round, since neither answer leaves the old floor on the object.
    NCGEOM_write_floor(&object, old_floor);
    tag_t shown = NULL_TAG;
    host::geom::Vec3 point{}, normal{};
    const std::size_t before = ui.builders().size();
    // Runs while the dialog is open. The point and normal are copied out here because the plane
    // may be deleted by the time the call returns. A failed ASSERT leaves only this function, so
    // the test checks the tag again afterwards.
    ui.builder(c.ok, [&](ZQS::OM::Object* data) {
      shown = static_cast<ZQS::UICOMP::InitData*>(data)->GetObject();
      const host::geom::Entity* e = host::geom::find(shown);
      ASSERT_NE(e, nullptr);
      point = e->point;
      normal = e->vector;
    });
    const std::uint32_t answer = UI_PARAM_select_floor(dialog);
    ASSERT_EQ(ui.builders().size(), before + 1);
    EXPECT_EQ(ui.builders()[before].class_name, "UICOMP_plane_dialog");
    EXPECT_EQ(ui.builders()[before].mode, 3);
    EXPECT_DOUBLE_EQ(point.x, 10);
    EXPECT_DOUBLE_EQ(point.z, 30);
    EXPECT_DOUBLE_EQ(normal.y, -1) << "normal along the WCS Z axis";
    ASSERT_NE(shown, NULL_TAG);
    // OK returns the new plane's tag and stores it. Any other end returns 0, and the previous
    // floor is not put back, unlike in floor editing, where a cancel keeps what was there.
    if (c.ok) {
      EXPECT_EQ(answer, shown);
      EXPECT_EQ(NCGEOM_read_floor(&object), shown);
      EXPECT_TRUE(host::geom::exists(shown));
    } else {
      EXPECT_EQ(answer, 0u);
      EXPECT_EQ(NCGEOM_read_floor(&object), 0u) << "the object is left without floor";
      EXPECT_FALSE(host::geom::exists(shown)) << "the plane made for it is deleted";
    }
  }
}

TEST_F(MillGeomDialogs, FloorEditingRunsThePlaneDialogOnTheFloorItHolds) {
  UI_PARAM_edit_floor(dialog);
  EXPECT_TRUE(ui.builders().empty()) << "nothing to edit without a floor";

  const tag_t floor = host::geom::create_plane({0, 0, 5}, {0, 0, 1});
  PARAM group{"GROUP", CAM_CLASS_MILL_GEOM};
  NCGEOM_write_floor(&group, floor);
  // The child has no floor of its own, so the dialog can find one only through the group.
  PARAM child{"CHILD", CAM_CLASS_PMOP_PM, &group};
  dialog->param = &child;
  tag_t edited = NULL_TAG;
  ui.builder(false, [&](ZQS::OM::Object* data) { edited = static_cast<ZQS::UICOMP::InitData*>(data)->GetObject(); });
  UI_PARAM_edit_floor(dialog);
  // Put back right after the call, because the child is a local of this test and the dialog
  // outlives it.
  dialog->param = &object;
  // One builder in all: the first call, without a floor, added none.
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "UICOMP_plane_dialog");
  EXPECT_EQ(edited, floor) << "the inherited floor is the one edited";
  EXPECT_EQ(NCGEOM_read_floor(&child), floor);
}

// A floor kept as a transform is edited as the plane it stands for: OK
// makes that plane the floor and deletes the transform, Cancel leaves the
// transform and deletes the plane. Every edit starts with a display refresh.
TEST_F(MillGeomDialogs, FloorEditingConvertsATransformFloor) {
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "ok" : "cancel");
    // X (1,0,0) cross Y (0,0,1) is (0,-1,0), which is the normal expected of the plane; its point
    // is the transform's origin, hence the 2 for y.
    const double origin[3] = {1, 2, 3}, x_axis[3] = {1, 0, 0}, y_axis[3] = {0, 0, 1};  // z along -Y
    tag_t xform = NULL_TAG;
    ASSERT_EQ(XFORM_create_doubles(NULL_TAG, origin, x_axis, y_axis, 1.0, &xform), 0);
    NCGEOM_write_floor(&object, xform);
    const int refreshes = host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh);
    tag_t shown = NULL_TAG;
    host::geom::Vec3 point{}, normal{};
    ui.builder(ok, [&](ZQS::OM::Object* data) {
      shown = static_cast<ZQS::UICOMP::InitData*>(data)->GetObject();
      const host::geom::Entity* e = host::geom::find(shown);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->type, ENTITY_DATUM_PLANE);
      point = e->point;
      normal = e->vector;
    });
    UI_PARAM_edit_floor(dialog);
    EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh), refreshes + 1);
    ASSERT_NE(shown, NULL_TAG);
    EXPECT_NE(shown, xform);
    EXPECT_DOUBLE_EQ(point.y, 2);
    EXPECT_DOUBLE_EQ(normal.y, -1);
    // Exactly one of the two entities survives, and it is the one the object refers to, so no
    // answer leaves the object with a deleted floor or a stray entity behind.
    EXPECT_EQ(NCGEOM_read_floor(&object), ok ? shown : xform);
    EXPECT_EQ(host::geom::exists(shown), ok);
    EXPECT_EQ(host::geom::exists(xform), !ok);
  }
}

// Runs the item's creation callback directly, without laying out a dialog. The data is loaded from
// whatever object dialog->param points to at that moment, so set that first. An id other than 4059
// is taken as the boundary item, and the result is null when the object offers no types.
UI_PARAM_ci_geometry_data_s* create_item(UI_PARAM_s* dialog, int item_id) {
  CAM_item_id_s id{};
  UI_CSTD_set_item_id(&id, item_id, "");
  UI_CSTD_custom_item_s item{&id, -1, -1, nullptr, 0, 0};
  void* data = item_id == 4059 ? UI_PARAM__cre_pbct_geometry(&dialog->head, &item)
                               : UI_PARAM__cre_pbct_boundary(&dialog->head, &item);
  return static_cast<UI_PARAM_ci_geometry_data_s*>(data);
}

// Checks the data behind a row: one slot per offered type, with labels, colours, callbacks and
// lists at matching indices.
TEST_F(MillGeomDialogs, ItemsLoadOneListPerTypeOrHaveNoData) {
  object.set_tag_list(3000, {Tag{11}, Tag{12}});
  object.set_tag_list(3005, {Tag{13}});
  UI_PARAM_ci_geometry_data_s* geometry = create_item(dialog, 4059);
  ASSERT_NE(geometry, nullptr);
  ASSERT_EQ(geometry->count, 8);
  EXPECT_EQ(geometry->current, 0);
  EXPECT_EQ(geometry->select, UI_PARAM_pbct_select);
  EXPECT_EQ(geometry->has_geometry, UI_PARAM_pbct_has_geometry);
  EXPECT_STREQ(geometry->full_labels[1], "Blank Geometry");
  EXPECT_EQ(geometry->colours[1], UI_PARAM_geometry_type_colour(3001));
  ASSERT_NE(geometry->lists[0], nullptr);
  EXPECT_EQ(RING_count(geometry->lists[0]), 2) << "the part read from the object";
  // A type without geometry still gets a list, only an empty one.
  EXPECT_EQ(RING_count(geometry->lists[1]), 0);

  UI_PARAM_ci_geometry_data_s* boundary = create_item(dialog, 4060);
  ASSERT_NE(boundary, nullptr);
  ASSERT_EQ(boundary->count, 5);
  struct Slot {
    int type, list_kind, count;
  };
  // Each boundary list carries the kind that matches its type, including the lists that were
  // loaded empty. The floor at index 4 is checked apart from these.
  const Slot slots[] = {{3003, GM_LIST_PART, 0}, {3004, GM_LIST_BLANK, 0}, {3005, GM_LIST_CHECK, 1}, {3006, GM_LIST_TRIM, 0}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(boundary->types[k], slots[k].type);
    ASSERT_NE(boundary->lists[k], nullptr);
    EXPECT_EQ(boundary->lists[k]->list_type, slots[k].list_kind) << slots[k].type;
    EXPECT_EQ(RING_count(boundary->lists[k]), slots[k].count) << slots[k].type;
  }
  EXPECT_EQ(boundary->types[4], 3007);
  EXPECT_EQ(boundary->lists[4], nullptr) << "the floor keeps no list";

  // Text geometry defines only the floor of these types.
  for (int index : {3000, 3001, 3002, 3006, 3008, 3010, 856, 857, 3003, 3004, 3005})
    PARAM_class_set_undefined(CAM_CLASS_MILL_TEXT, index);
  PARAM text{"TEXT", CAM_CLASS_MILL_TEXT};
  dialog->param = &text;
  EXPECT_EQ(create_item(dialog, 4059), nullptr) << "no row without types";
  UI_PARAM_ci_geometry_data_s* floor_only = create_item(dialog, 4060);
  dialog->param = &object;
  ASSERT_NE(floor_only, nullptr);
  ASSERT_EQ(floor_only->count, 1);
  EXPECT_EQ(floor_only->types[0], 3007);
}

TEST_F(MillGeomDialogs, GeometryDumpedAfterLoadingAndEveryRemoveWhenAsked) {
  object.set_tag_list(3000, {Tag{11}, Tag{12}});
  struct Case {
    bool on;
    std::size_t lines_per_dump;
  };
  for (const Case c : {Case{false, 0}, Case{true, 1}}) {
    host::context().setDebugFlag("cam_dump", c.on);
    const std::size_t before = host::context().log().size();
    UI_PARAM_ci_geometry_data_s* geometry = create_item(dialog, 4059);
    ASSERT_NE(geometry, nullptr);
    // Copied rather than kept as iterators, because the remove below may add to the log and
    // invalidate them.
    const std::vector<std::string> loaded(host::context().log().begin() + static_cast<long>(before),
                                          host::context().log().end());
    UI_PARAM_pbct_remove(dialog, 1, 3001, geometry);
    // What the log gained in all, less the lines from loading, leaves the lines written by the
    // remove. The object has no blank, so removing it changes nothing and both dumps should have
    // equal length.
    const std::size_t removed = host::context().log().size() - before - loaded.size();
    if (!c.on) {
      EXPECT_TRUE(loaded.empty());
      EXPECT_EQ(removed, 0u);
      continue;
    }
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.front(), "geometry of OBJECT");
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "  type 3000: 2 own"), loaded.end());
    EXPECT_EQ(removed, loaded.size()) << "the same dump after the remove";
  }
  // The flag belongs to the host context and not to this test, so it is switched off again.
  host::context().setDebugFlag("cam_dump", false);
}

TEST_F(MillGeomDialogs, RemoveByType) {
  const tag_t floor = host::geom::create_plane({0, 0, 0}, {0, 0, 1});
  object.set_tag_list(3000, {Tag{11}});
  object.set_tag_list(3001, {Tag{21}});
  object.set_tag_list(3003, {Tag{31}});
  NCGEOM_write_floor(&object, floor);
  // Created after the object is filled, since the lists are loaded at creation.
  UI_PARAM_ci_geometry_data_s* geometry = create_item(dialog, 4059);
  UI_PARAM_ci_geometry_data_s* boundary = create_item(dialog, 4060);
  ASSERT_NE(geometry, nullptr);
  ASSERT_NE(boundary, nullptr);

  // Reselecting an automatic block clears its kind and offsets only.
  object.set_int(380, 3);
  object.set_real_list(382, {1, 2, 3, 4, 5, 6});
  // Kept so that the checks can tell that the same list is still in the slot and was not exchanged
  // for a new one.
  RING_header_s* blank_list = geometry->lists[1];
  EXPECT_EQ(UI_PARAM_pbct_has_geometry(dialog, 1, 3001, geometry), 1);
  EXPECT_EQ(UI_PARAM_pbct_remove(dialog, 1, 3001, geometry), -2);
  EXPECT_FALSE(object.has_own(380));
  EXPECT_FALSE(object.has_own(382));
  EXPECT_EQ(geometry->lists[1], blank_list);
  EXPECT_EQ(RING_count(blank_list), 1);
  EXPECT_EQ(own(3001), std::vector<Tag>{Tag{21}});

  // The part list's carried object goes with the list.
  ZQS::OM::Object* carried = ZQS::UICOMP::InitDataFactory::Create(NULL_TAG);
  // The tag is remembered because the pointer is no use once the object is released; looking the
  // tag up is how its end is noticed.
  const std::uint32_t carried_tag = carried->GetTag();
  ASSERT_EQ(OM_ask_object_of_tag(carried_tag), carried);
  RING_header_s* part_list = geometry->lists[0];
  APP_DATA__set_app_data(&part_list->app_list, RING_KIND_OBJECT, carried);

  struct Case {
    UI_PARAM_ci_geometry_data_s* data;
    int index, type;
  };
  // The blank is removed a second time. The first remove cleared only its automatic kind, so now
  // the same call reaches the list holding 21 and deletes it.
  for (const Case& c : {Case{geometry, 0, 3000}, Case{geometry, 1, 3001}, Case{boundary, 0, 3003}}) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(UI_PARAM_pbct_has_geometry(dialog, c.index, c.type, c.data), 1);
    EXPECT_EQ(UI_PARAM_pbct_remove(dialog, c.index, c.type, c.data), -2);
    ASSERT_NE(c.data->lists[c.index], nullptr) << "a new empty list";
    EXPECT_EQ(RING_count(c.data->lists[c.index]), 0);
    EXPECT_FALSE(object.has_own(c.type));
    EXPECT_EQ(UI_PARAM_pbct_has_geometry(dialog, c.index, c.type, c.data), 0);
  }
  EXPECT_EQ(boundary->lists[0]->list_type, GM_LIST_PART);
  EXPECT_EQ(APP_DATA__ask_app_data(&part_list->app_list, RING_KIND_OBJECT), nullptr);
  EXPECT_EQ(OM_ask_object_of_tag(carried_tag), nullptr) << "released with its list";

  // The floor's slot has no list, so this answer has to come from the object itself.
  EXPECT_EQ(UI_PARAM_pbct_has_geometry(dialog, 4, 3007, boundary), 1);
  UI_PARAM_pbct_remove(dialog, 4, 3007, boundary);
  EXPECT_EQ(NCGEOM_read_floor(&object), 0u);
  EXPECT_EQ(UI_PARAM_pbct_has_geometry(dialog, 4, 3007, boundary), 0);

  // Inherited geometry is not the object's to delete.
  PARAM group{"GROUP", CAM_CLASS_MILL_GEOM};
  group.set_tag_list(3002, {Tag{41}});
  PARAM child{"CHILD", CAM_CLASS_PMOP_PM, &group};
  dialog->param = &child;
  UI_PARAM_ci_geometry_data_s* inherited = create_item(dialog, 4059);
  ASSERT_NE(inherited, nullptr);
  // Slot 2 is the check geometry 3002. Its list is filled from the group on loading; the remove
  // then empties the dialog's list but leaves the group's attribute alone.
  EXPECT_EQ(RING_count(inherited->lists[2]), 1);
  UI_PARAM_pbct_remove(dialog, 2, 3002, inherited);
  dialog->param = &object;
  EXPECT_EQ(group.ask_tag_list(3002), std::vector<Tag>{Tag{41}});
  EXPECT_EQ(RING_count(inherited->lists[2]), 0);
}

TEST_F(MillGeomDialogs, BodyGeometryEditedWithOptionsAndWrittenBack) {
  const double prefs_offsets[6] = {1, 2, 3, 4, 5, 6};
  // The item takes its blank preferences from these settings instead of from the fixture's prefs,
  // so they are set here and zeroed at the end of the test.
  CP_set_visualize_auto_block(prefs_offsets, 0.5);
  const tag_t body = host::geom::create_point({0, 0, 0}, "BODY");
  object.set_tag_list(3001, {Tag{body}});
  UI_PARAM_ci_geometry_data_s* geometry = create_item(dialog, 4059);
  ASSERT_NE(geometry, nullptr);
  RING_header_s* part = geometry->lists[0];
  // Only the dialog's list gets the body; the object has no part geometry until the select below
  // writes it back.
  CAMGEOM_append_item(part, body);

  ui.cancel();
  EXPECT_EQ(UI_PARAM_pbct_select(dialog, 0, 3000, geometry), MT_ANSWER_CANCEL);
  EXPECT_EQ(ui.dialogs().back().title, "Part Geometry");
  EXPECT_EQ(own(3000), std::vector<Tag>{Tag{body}}) << "written back after a cancel";

  // The blank made an automatic block: kind and offsets written, no list.
  object.remove_own(3001);
  object.set_int(380, 4);  // an offset from the part so far: block offsets from the preferences
  // ZM+ is the fifth of the six block offsets, so the preferences 1 to 6 are stored with 9 in
  // place of 5.
  ui.set("kind:9#1", "Auto Block").set("ZM+", 9.0).ok();
  EXPECT_EQ(UI_PARAM_pbct_edit(dialog, 1, 3001, geometry), MT_ANSWER_OK);
  EXPECT_EQ(object.ask_int(380), 3);
  EXPECT_EQ(object.ask_real_list(382), (std::vector<double>{1, 2, 3, 4, 9, 6})) << "preferences offered first";
  EXPECT_FALSE(object.has_own(3001));
  EXPECT_EQ(UI_PARAM_pbct_has_geometry(dialog, 1, 3001, geometry), 1);

  const std::size_t before = host::geometry_shown().size();
  UI_PARAM_pbct_display(dialog, 1, 3001, geometry);
  UI_PARAM_pbct_display(dialog, 0, 3000, geometry);
  UI_PARAM_pbct_display(dialog, 2, 3002, geometry);  // empty: nothing shown
  // Three calls leave two records. The automatic blank is drawn as a block in the preference
  // colour, the part by recolouring its list in the type's own colour.
  ASSERT_EQ(host::geometry_shown().size(), before + 2);
  EXPECT_EQ(host::geometry_shown()[before].call, "NCGEOM_display_auto_block");
  EXPECT_EQ(host::geometry_shown()[before].colour, CP_ask_visualize_auto_block_color());
  EXPECT_EQ(host::geometry_shown()[before + 1].call, "CAMGEOM_change_list_color");
  EXPECT_EQ(host::geometry_shown()[before + 1].colour, geometry->colours[0]);
  EXPECT_EQ(host::geometry_shown()[before + 1].mode, 2);
  const double zero[6] = {0, 0, 0, 0, 0, 0};
  CP_set_visualize_auto_block(zero, 0.0);
}

TEST_F(MillGeomDialogs, RowsBuiltOnlyForItemsWithTypes) {
  for (int index : {3000, 3001, 3002, 3006, 3008, 3010, 856, 857, 3003, 3004, 3005})
    PARAM_class_set_undefined(CAM_CLASS_MILL_TEXT, index);
  PARAM text{"TEXT", CAM_CLASS_MILL_TEXT};
  struct Case {
    std::vector<int> items;
    std::size_t rows;
    std::size_t icon_rows;
  };
  // The text class is left with the floor alone, so 4059 never adds a row: the two items together
  // give one row, just as 4060 does by itself.
  const Case cases[] = {{{4059}, 0, 0}, {{4059, 4060}, 1, 0}, {{4060}, 1, 0}};
  PARAM full{"FULL", CAM_CLASS_PMOP_PM};
  // Each run adds one dialog, so this index moves on by one per case and then points at the run
  // with the full object.
  std::size_t dialog_index = ui.dialogs().size();
  for (const Case& c : cases) {
    param_item_test::ItemList items;
    for (int id : c.items) items.push_back({id, ""});
    ui.ok();
    param_item_test::run_items(&text, items);
    std::size_t rows = 0, icons = 0;
    std::vector<std::string> shown_labels;
    for (const auto& e : ui.dialogs().at(dialog_index).at_show) {
      rows += e.kind == MT_KIND_BUTTON_BOX;
      icons += e.kind == MT_KIND_ICON_RADIO;
      if (e.kind == MT_KIND_LABEL) shown_labels.push_back(e.label);
    }
    EXPECT_EQ(rows, c.rows) << c.items.size();
    EXPECT_EQ(icons, c.icon_rows) << "a single type shows no icons";
    if (c.rows) { EXPECT_EQ(shown_labels, std::vector<std::string>{"Floor"}) << "the floor's short label alone"; }
    ++dialog_index;
  }
  ui.ok();
  param_item_test::run_items(&full, {{4059, ""}, {4060, ""}});
  std::size_t icon_rows = 0;
  for (const auto& e : ui.dialogs().at(dialog_index).at_show) icon_rows += e.kind == MT_KIND_ICON_RADIO;
  EXPECT_EQ(icon_rows, 2u) << "both rows with their types";
}

}  // namespace mill_geom_tests
