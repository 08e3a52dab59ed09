#include <gtest/gtest.h>

#include "host/cam/param.hpp"
#include "host/cam/param_writes.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path_modify.hpp"
#include "host/cam/teach_mode.hpp"
#include "host/cam/param_describe.hpp"
#include <algorithm>
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include <deque>
#include <functional>
#include <optional>
#include <iterator>
#include <memory>
#include <variant>
#include <vector>
#include <string>
#include <utility>

namespace {

using namespace ZQS;
constexpr int kIntol = 1313;
constexpr int kCutPattern = 6114;
constexpr int kToolDisplay = 8;
constexpr int kCutFeed = 17;
constexpr int kRemark = 6117;

class ParamTest : public host::testing::HostTest {
 protected:
  PARAM program{"PROGRAM", 10};
  PARAM group{"MILL_GEOM", 20, &program};
  PARAM oper{"CAVITY_MILL", 100, &group};
  PARAM own{"FACE_MILL", 100, &group};
};

TEST_F(ParamTest, GroupValueReachesInheritingOperationOnly) {
  own.set_real(kIntol, 0.5);
  group.set_real(kIntol, 0.01);
  EXPECT_DOUBLE_EQ(oper.ask_real(kIntol), 0.01);
  EXPECT_EQ(oper.ask_state(kIntol), PARAM_STATE_INHERITED);
  EXPECT_EQ(oper.ask_inheritance_source(kIntol), &group);
  EXPECT_DOUBLE_EQ(own.ask_real(kIntol), 0.5);
  EXPECT_EQ(own.ask_state(kIntol), PARAM_STATE_OWN);
  EXPECT_EQ(own.ask_inheritance_source(kIntol), nullptr);
}

TEST_F(ParamTest, DefaultWhenNoAncestorHoldsAValue) {
  EXPECT_DOUBLE_EQ(oper.ask_real(kIntol), 0.03);
  EXPECT_EQ(oper.ask_inheritance_source(kIntol), nullptr);
  EXPECT_FALSE(program.can_inherit(kIntol));  // a root has nothing to inherit from
  EXPECT_EQ(program.ask_state(kIntol), PARAM_STATE_OWN_DEFAULT);
}

// The one state query answers the numbers items test: 0 and 1 the object's
// own, 2 not defined by the object's class (or a class it derives from), 3
// inherited.
TEST_F(ParamTest, StateQueryAnswersOwnDefaultNotDefinedAndInherited) {
  PARAM_class_set_undefined(CAM_CLASS_MILL_OPER, kCutPattern);
  PARAM mill{"MILL", CAM_CLASS_MILL_OPER, &group};
  PARAM cavity{"CAVITY", CAM_CLASS_PMOP_CV, &group};  // derives from MILL_OPER
  PARAM turning{"TURN", CAM_CLASS_TOPR, &group};
  oper.set_real(kIntol, 0.2);
  group.set_int(kCutPattern, 4);
  struct Case {
    const PARAM* object;
    int index;
    PARAM_att_state_t state;
    bool has;
  };
  const Case cases[] = {
      {&oper, kIntol, PARAM_STATE_OWN, true},
      {&program, kIntol, PARAM_STATE_OWN_DEFAULT, false},
      {&oper, kToolDisplay, PARAM_STATE_OWN_DEFAULT, false},
      {&oper, kCutPattern, PARAM_STATE_INHERITED, true},
      {&turning, kCutPattern, PARAM_STATE_INHERITED, true},
      {&mill, kCutPattern, PARAM_STATE_NOT_DEFINED, false},
      {&cavity, kCutPattern, PARAM_STATE_NOT_DEFINED, false},
      {&cavity, kIntol, PARAM_STATE_INHERITED, false},
      {&oper, 9999, PARAM_STATE_NOT_DEFINED, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.object->ask_state(c.index), c.state) << c.object->name() << " " << c.index;
    EXPECT_EQ(c.object->has_attribute(c.index), c.has) << c.object->name() << " " << c.index;
    EXPECT_EQ(c.object->defines(c.index), c.state != PARAM_STATE_NOT_DEFINED) << c.object->name() << " " << c.index;
  }
  EXPECT_EQ(static_cast<int>(PARAM_STATE_OWN), 0);
  EXPECT_EQ(static_cast<int>(PARAM_STATE_OWN_DEFAULT), 1);
  EXPECT_EQ(static_cast<int>(PARAM_STATE_NOT_DEFINED), 2);
  EXPECT_EQ(static_cast<int>(PARAM_STATE_INHERITED), 3);
}

// Lengths are stored in the part's units and read the same either way, so a
// value read with ask_real and written with set_length (or the other way)
// keeps its number in an inch part as in a metric one.
TEST_F(ParamTest, AskRealAndAskLengthOfALengthGiveTheSameValueInEveryUnit) {
  constexpr int kVerticalClearance = 259, kRetractAngle = 428;
  for (int units : {PART_UNITS_MM, PART_UNITS_INCH}) {
    host::set_part_units(units);
    oper.set_length(kVerticalClearance, 1.25);
    EXPECT_DOUBLE_EQ(oper.ask_real(kVerticalClearance), 1.25) << units;
    oper.set_real(kVerticalClearance, oper.ask_length(kVerticalClearance));
    EXPECT_DOUBLE_EQ(oper.ask_length(kVerticalClearance), 1.25) << units;
  }
  // A wrong-kind read or write stays an error and changes nothing.
  EXPECT_THROW((void)oper.ask_length(kRetractAngle), host::Error);
  EXPECT_THROW(oper.set_length(kRetractAngle, 1.0), host::Error);
  EXPECT_FALSE(oper.has_own(kRetractAngle));
}

TEST_F(ParamTest, NonInheritableAttributeIgnoresParent) {
  group.set_int(kToolDisplay, 3);
  EXPECT_FALSE(oper.can_inherit(kToolDisplay));
  EXPECT_EQ(oper.ask_int(kToolDisplay), 0);
}

TEST_F(ParamTest, RemoveOwnMakesValueInheritedAgain) {
  group.set_int(kCutPattern, 4);
  oper.set_int(kCutPattern, 2);
  oper.remove_own(kCutPattern);
  EXPECT_FALSE(oper.has_own(kCutPattern));
  EXPECT_EQ(oper.ask_int(kCutPattern), 4);
}

TEST_F(ParamTest, WritingTheInheritedValueLeavesTheAttributeInherited) {
  constexpr int kFromPoint = 6103;
  group.set_real(kIntol, 0.01);
  group.set_int(kCutPattern, 4);
  group.set_point(kFromPoint, {1.0, 2.0, 3.0});
  UNDO_mark_t mark = UNDO_set_mark("Equal");
  oper.set_real(kIntol, 0.01);
  oper.set_int(kCutPattern, 4);
  oper.set_point(kFromPoint, {1.0, 2.0, 3.0});
  oper.set_real(kIntol, 0.01 + 1e-12);  // any difference is a change
  EXPECT_FALSE(oper.has_own(kCutPattern));
  EXPECT_FALSE(oper.has_own(kFromPoint));
  EXPECT_TRUE(oper.has_own(kIntol));
  group.set_int(kCutPattern, 6);
  EXPECT_EQ(oper.ask_int(kCutPattern), 6) << "it still follows its group";
  // Inherited from the catalogue default: the same rule.
  constexpr int kPasses = 6115;  // default 1, held by no group
  oper.set_int(kPasses, 1);
  EXPECT_FALSE(oper.has_own(kPasses));
  EXPECT_EQ(oper.ask_state(kPasses), PARAM_STATE_INHERITED);
  // A root inherits nothing: writing the default makes it its own value.
  program.set_int(kPasses, 1);
  EXPECT_TRUE(program.has_own(kPasses));
  // An own value equal to the group's stays the object's own.
  own.set_int(kCutPattern, 2);
  own.set_int(kCutPattern, 6);
  EXPECT_TRUE(own.has_own(kCutPattern));
  UNDO_undo_to_mark(mark);
  EXPECT_FALSE(oper.has_own(kIntol));
  EXPECT_FALSE(own.has_own(kCutPattern));
  UNDO_delete_mark(mark);
}

// The write log keeps every write asked for, in order: also one the core
// drops because it equals the inherited value, and making an attribute
// inherited again; a refused write (wrong type) is none.
TEST_F(ParamTest, TheWriteLogRecordsEveryWriteAskedFor) {
  group.set_int(kCutPattern, 4);
  oper.set_real(kIntol, 0.5);
  PARAM_clear_writes();
  oper.set_int(kCutPattern, 4);  // equal to the group's: dropped, still logged
  oper.set_real(kIntol, 0.25);
  oper.remove_own(kIntol);
  oper.remove_own(kIntol);  // nothing of its own left: no write
  EXPECT_THROW(oper.set_int(kIntol, 1), host::Error);
  const std::deque<PARAM_write_s>& writes = PARAM_ask_writes();
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].object, oper.GetTag());
  EXPECT_EQ(writes[0].index, kCutPattern);
  EXPECT_EQ(std::get<int>(writes[0].value), 4);
  EXPECT_EQ(writes[1].index, kIntol);
  EXPECT_EQ(std::get<double>(writes[1].value), 0.25);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(writes[2].value));
  EXPECT_FALSE(oper.has_own(kCutPattern));
  EXPECT_EQ(PARAM_ask_int_writes(&oper, kCutPattern), std::vector<int>{4});
  EXPECT_EQ(PARAM_ask_write_count(), 3u);
  PARAM_clear_writes();
  EXPECT_TRUE(PARAM_ask_writes().empty());
}

// A long session does not grow the log without end: it keeps the latest.
TEST_F(ParamTest, TheWriteLogKeepsTheLatestWritesOnly) {
  PARAM_clear_writes();
  const std::size_t total = PARAM_kMaxLoggedWrites + 10;
  for (std::size_t i = 0; i < total; ++i) oper.set_int(kCutPattern, static_cast<int>(i));
  EXPECT_EQ(PARAM_ask_writes().size(), PARAM_kMaxLoggedWrites);
  EXPECT_EQ(PARAM_ask_write_count(), total);
  EXPECT_EQ(std::get<int>(PARAM_ask_writes().back().value), static_cast<int>(total - 1));
}

TEST_F(ParamTest, WrongTypeOrUnknownIndexRaisesAndChangesNothing) {
  EXPECT_THROW(oper.set_int(kIntol, 1), host::Error);
  EXPECT_THROW(oper.set_string(9999, "x"), host::Error);
  EXPECT_THROW((void)oper.ask_string(kIntol), host::Error);
  EXPECT_FALSE(oper.has_own(kIntol));
}

TEST_F(ParamTest, SharedFeedIsCopiedBeforeWrite) {
  group.set_subobject(kCutFeed, std::make_shared<CPARAM_feed_value>(300.0, 1));
  EXPECT_EQ(oper.ask_subobject(kCutFeed), group.ask_subobject(kCutFeed));  // one object, shared
  auto feed = std::dynamic_pointer_cast<CPARAM_feed_value>(oper.ask_subobject(kCutFeed));
  ASSERT_TRUE(feed);
  auto copy = CPARAM_feed_valueFactory::dup(*feed);
  copy->set_value(400.0);
  oper.set_subobject(kCutFeed, copy);
  EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<CPARAM_feed_value>(group.ask_subobject(kCutFeed))->value(), 300.0);
  EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<CPARAM_feed_value>(oper.ask_subobject(kCutFeed))->value(), 400.0);
}

TEST_F(ParamTest, UndoToMarkRestoresOwnAndInheritedStates) {
  own.set_real(kIntol, 0.5);
  UNDO_mark_t mark = UNDO_set_mark("Edit");
  own.remove_own(kIntol);
  oper.set_real(kIntol, 0.2);
  oper.set_real(kIntol, 0.3);
  oper.set_string(kRemark, "rough");
  UNDO_undo_to_mark(mark);
  EXPECT_TRUE(own.has_own(kIntol));
  EXPECT_DOUBLE_EQ(own.ask_real(kIntol), 0.5);
  EXPECT_FALSE(oper.has_own(kIntol));
  EXPECT_FALSE(oper.has_own(kRemark));
  UNDO_delete_mark(mark);
  EXPECT_EQ(UNDO_ask_mark_count(), 0);
}

TEST_F(ParamTest, ChangesWithoutMarkAreNotRecorded) {
  oper.set_real(kIntol, 0.2);
  UNDO_mark_t mark = UNDO_set_mark("Later");
  UNDO_undo_to_mark(mark);
  EXPECT_DOUBLE_EQ(oper.ask_real(kIntol), 0.2);
  UNDO_delete_mark(mark);
}

TEST_F(ParamTest, UiUndoSwitchNests) {
  EXPECT_TRUE(UNDO_ZQ_ask_ui_undo_enabled());
  UNDO_ZQ_disable_ui_undo();
  UNDO_ZQ_disable_ui_undo();
  EXPECT_FALSE(UNDO_ZQ_ask_ui_undo_enabled());
  UNDO_ZQ_enable_ui_undo();
  EXPECT_FALSE(UNDO_ZQ_ask_ui_undo_enabled()) << "still off once more";
  UNDO_ZQ_enable_ui_undo();
  EXPECT_TRUE(UNDO_ZQ_ask_ui_undo_enabled());
}

TEST_F(ParamTest, KnowledgeNamesComeFromTheCatalogue) {
  EXPECT_STREQ(PARAM_ask_kbe_name_of_index(kIntol), "intol");
  EXPECT_EQ(PARAM_ask_kbe_name_of_index(9999), nullptr);
  oper.add_kbe_attribute("intol");
  EXPECT_TRUE(CAM_KBE_ask_attr_exists(&oper, "intol"));
  EXPECT_FALSE(CAM_KBE_ask_attr_exists(&group, "intol"));
}

TEST_F(ParamTest, PointsAndListsInheritAndUndoLikeOtherValues) {
  constexpr int kFromPoint = 6103, kCutLevels = 6105, kLevelTypes = 6106;
  group.set_point(kFromPoint, {1.0, 2.0, 3.0});
  EXPECT_EQ(oper.ask_point(kFromPoint), (ZQS::Point3{1.0, 2.0, 3.0}));
  UNDO_mark_t mark = UNDO_set_mark("Lists");
  oper.set_real_list(kCutLevels, {0.5, 1.0});
  oper.set_int_list(kLevelTypes, {2});
  EXPECT_EQ(oper.ask_real_list(kCutLevels), (std::vector<double>{0.5, 1.0}));
  EXPECT_THROW(oper.set_int_list(kCutLevels, {1}), host::Error);
  UNDO_undo_to_mark(mark);
  EXPECT_TRUE(oper.ask_real_list(kCutLevels).empty());
  EXPECT_TRUE(oper.ask_int_list(kLevelTypes).empty());
  UNDO_delete_mark(mark);
}

TEST_F(ParamTest, DescriptionsComponentsAndInheritableList) {
  PARAM_att_description_s d;
  ASSERT_EQ(PARAM_ask_att_description(&oper, 6115, &d), 0);
  EXPECT_EQ(d.type, CAM_ATT_SHORT);
  EXPECT_EQ(d.label, "Number of Passes");
  EXPECT_EQ(PARAM_ask_att_description(&oper, 9999, &d), 1);
  // Without a description row the type follows the storage: a length is 16,
  // a plain real 6; a row's own type holds.
  const struct {
    int index;
    int type;
    const char* label;
  } described[] = {
      {3018, CAM_ATT_REAL_KIND, "wall_stock"},
      {259, CAM_ATT_REAL_KIND, "vertical_clearance"},
      {267, CAM_ATT_REAL, "blank_overhang_percent"},
      {1313, CAM_ATT_REAL, "Intol"},
  };
  for (const auto& c : described) {
    ASSERT_EQ(PARAM_ask_att_description(&oper, c.index, &d), 0) << c.index;
    EXPECT_EQ(d.type, c.type) << c.index;
    EXPECT_EQ(d.label, c.label) << c.index;
  }
  // An object of a class the core does not know has one component of the
  // whole catalogue; an operation's are its class's own (below).
  auto components = PARAM_ask_components(&program);
  ASSERT_EQ(components.size(), 1u) << "without components of its own, one of the whole catalogue";
  EXPECT_EQ(components[0].indexes.size(), ZQS::PARAM_att_catalogue().size());
  PARAM cavity{"CAVITY", CAM_CLASS_PMOP_CV, &group};
  auto inheritable = PARAM_ask_inheritable_attributes(&cavity);
  EXPECT_TRUE(std::binary_search(inheritable.begin(), inheritable.end(), kIntol));
  EXPECT_FALSE(std::binary_search(inheritable.begin(), inheritable.end(), 8)) << "tool display is never inherited";
  EXPECT_TRUE(PARAM_ask_inheritable_attributes(&program).empty()) << "a group without parent inherits nothing";
}

// Each class of the core has its own attributes and those of the classes it
// derives from, as the core's classes declare theirs: a cavity-milling
// operation has the operations' and milling's values and none of wire EDM,
// turning or tools; a tool has the tools'. Both the components an object
// lists and the attributes it can inherit follow its class.
TEST_F(ParamTest, EachClassListsItsOwnAttributesAndThoseOfItsBases) {
  constexpr int kStepoverPercent = 4, kWireDiameter = 903, kTurnFeed = 4111, kToolDiameter = 1000, kMcs = 59;
  constexpr int kLayoutName = 3105, kHoleGeometry = 3010, kCutFeed17 = 17, kPartGeometry = 3000;
  const struct Row {
    const char* what;
    std::int16_t class_id;
    std::vector<int> has, lacks;
  } rows[] = {
      {"cavity milling", CAM_CLASS_PMOP_CV,
       {kIntol, kCutFeed17, kStepoverPercent, kPartGeometry, 6114, kLayoutName},
       {kWireDiameter, kTurnFeed, kToolDiameter, kMcs, kHoleGeometry}},
      {"wire-EDM external trim", CAM_CLASS_WEDM_EXT,
       {kIntol, kCutFeed17, kWireDiameter, kPartGeometry},
       {kStepoverPercent, kTurnFeed, kToolDiameter}},
      {"turning rough", CAM_CLASS_TROPR, {kCutFeed17, kTurnFeed, 50}, {kWireDiameter, kStepoverPercent}},
      {"classic operation (drilling, milling, turning)", CAM_CLASS_OLDOPR,
       {kHoleGeometry, kStepoverPercent, kTurnFeed}, {kWireDiameter}},
      {"tool", CAM_CLASS_CUTTER, {kToolDiameter, 1040, 1038, kLayoutName}, {kIntol, kCutFeed17, kWireDiameter}},
      {"milling method", CAM_CLASS_MILL_MTHD, {kIntol, kCutFeed17, kStepoverPercent}, {kPartGeometry, kWireDiameter}},
      {"machine coordinate system", CAM_CLASS_MILL_ORIENT, {kMcs, kIntol, kPartGeometry}, {kCutFeed17, kToolDiameter}},
      {"teach-mode item", CAM_CLASS_TTMOPR_ITEM, {kCutFeed17, kTurnFeed}, {kIntol, kWireDiameter}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PARAM object{row.what, static_cast<std::uint16_t>(row.class_id), &group};
    const std::vector<int> listed = PARAM_ask_components(&object).at(0).indexes;
    const std::vector<int> inheritable = PARAM_ask_inheritable_attributes(&object);
    for (int index : row.has) {
      EXPECT_TRUE(PARAM_class_has_attribute(row.class_id, index)) << index;
      EXPECT_NE(std::find(listed.begin(), listed.end(), index), listed.end()) << index;
    }
    for (int index : row.lacks) {
      EXPECT_FALSE(PARAM_class_has_attribute(row.class_id, index)) << index;
      EXPECT_EQ(std::find(listed.begin(), listed.end(), index), listed.end()) << index;
      EXPECT_FALSE(std::binary_search(inheritable.begin(), inheritable.end(), index)) << index;
    }
    for (int index : inheritable) {
      const ZQS::PARAM_att_def_s* def = ZQS::PARAM_find_att_def(index);
      ASSERT_NE(def, nullptr);
      EXPECT_TRUE(def->can_inherit) << index;
    }
  }
  // Every attribute of the catalogue belongs to some class of the core.
  const std::int16_t kEveryKind[] = {CAM_CLASS_PMOP_CV,  CAM_CLASS_WEDM_EXT,  CAM_CLASS_TROPR,     CAM_CLASS_OLDOPR,
                                     CAM_CLASS_HMOP,     CAM_CLASS_CUTTER,     CAM_CLASS_NCMCT_POCKET,
                                     CAM_CLASS_MILL_ORIENT, CAM_CLASS_WEDM_ORIENT, CAM_CLASS_NCOPTIM_TRAV,
                                     CAM_CLASS_NCTASK,   CAM_CLASS_FBM_GEOM};
  for (const ZQS::PARAM_att_def_s& def : ZQS::PARAM_att_catalogue())
    EXPECT_TRUE(std::any_of(std::begin(kEveryKind), std::end(kEveryKind),
                            [&](std::int16_t id) { return PARAM_class_has_attribute(id, def.index); }))
        << def.index << " " << def.name;
  // Attributes added at run time belong to every class.
  EXPECT_TRUE(PARAM_class_has_attribute(CAM_CLASS_CUTTER, 90002));
}

TEST_F(ParamTest, AttributesAddedAtRunTimeAreFoundInheritedAndListed) {
  constexpr int kAdded = 90001;
  std::string name = "added_length";
  ZQS::PARAM_add_att_def({kAdded, name.c_str(), ZQS::PARAM_ATT_LENGTH, true, [] { return ZQS::AttributeValue(2.5); }});
  name = "overwritten";  // the catalogue keeps its own copy
  const ZQS::PARAM_att_def_s* def = ZQS::PARAM_find_att_def(kAdded);
  ASSERT_NE(def, nullptr);
  EXPECT_STREQ(def->name, "added_length");
  // An index the catalogue knows is left as it is.
  ZQS::PARAM_add_att_def({kIntol, "other", ZQS::PARAM_ATT_INT, false, [] { return ZQS::AttributeValue(1); }});
  EXPECT_STRNE(ZQS::PARAM_find_att_def(kIntol)->name, "other");
  EXPECT_DOUBLE_EQ(oper.ask_real(kAdded), 2.5);
  program.set_real(kAdded, 4.0);
  EXPECT_DOUBLE_EQ(oper.ask_real(kAdded), 4.0) << "inherited from the group";
  auto inheritable = PARAM_ask_inheritable_attributes(&oper);
  EXPECT_TRUE(std::binary_search(inheritable.begin(), inheritable.end(), kAdded));
  PARAM_att_description_s description;
  ASSERT_EQ(PARAM_ask_att_description(&oper, kAdded, &description), 0);
  EXPECT_EQ(description.type, CAM_ATT_REAL_KIND) << "a length without a description row";
}

// Pairs, appended tags and change notices: the object's operations that
// parameter items use besides the plain values.
TEST_F(ParamTest, PairsInheritAndAWrongKindIsAnError) {
  constexpr int kTolerances = 109;
  group.set_pair(kTolerances, {0.01, 0.02});
  EXPECT_EQ(oper.ask_pair(kTolerances), (Pair{0.01, 0.02}));
  EXPECT_EQ(oper.ask_state(kTolerances), PARAM_STATE_INHERITED);
  oper.set_pair(kTolerances, {0.01, 0.05});
  EXPECT_EQ(oper.ask_pair(kTolerances), (Pair{0.01, 0.05}));
  EXPECT_EQ(group.ask_pair(kTolerances), (Pair{0.01, 0.02}));
  EXPECT_THROW((void)oper.ask_pair(kIntol), host::Error);
  EXPECT_THROW(oper.set_pair(kIntol, {1.0, 1.0}), host::Error);
  EXPECT_THROW((void)oper.ask_real(kTolerances), host::Error);
}

TEST_F(ParamTest, AppendedTagsFollowTheInheritedListAndUndo) {
  constexpr int kCheckGeometry = 6107;
  const Tag first[] = {11, 12};
  group.append_tags(kCheckGeometry, 2, first);
  UNDO_mark_t mark = UNDO_set_mark("Append");
  const Tag more[] = {13};
  oper.append_tags(kCheckGeometry, 1, more);
  oper.append_tags(kCheckGeometry, 0, more);
  EXPECT_EQ(oper.ask_tag_list(kCheckGeometry), (std::vector<Tag>{11, 12, 13}));
  EXPECT_EQ(group.ask_tag_list(kCheckGeometry), (std::vector<Tag>{11, 12}));
  UNDO_undo_to_mark(mark);
  EXPECT_FALSE(oper.has_own(kCheckGeometry));
  UNDO_delete_mark(mark);
  EXPECT_THROW(oper.append_tags(kIntol, 1, more), host::Error);
}

using Tags = std::vector<std::pair<int, Tag>>;

// One change of a table of changes, each followed by the same checks.
struct Step {
  const char* what;
  std::function<void()> change;
};

// The object's own tags as a walk of them gives them.
Tags walked(const PARAM& object) {
  Tags out;
  object.for_each_own_tag([&out](int index, Tag tag) { out.emplace_back(index, tag); });
  return out;
}

// The object's own values that are tags, read one by one.
Tags own_tag_values(const PARAM& object) {
  Tags out;
  for (int index : object.own_indexes()) {
    const AttributeValue value = object.own_value(index);
    if (const Tag* tag = std::get_if<Tag>(&value)) out.emplace_back(index, *tag);
  }
  return out;
}

// The tag values an object walk reads (for_each_own_tag) are kept apart from
// the other values: after every way of writing, removing or taking back a
// value they are exactly the object's own tag values, ascending by index.
TEST_F(ParamTest, TheOwnTagsWalkedAreTheOwnTagValuesAfterEveryChange) {
  constexpr int kStartEvents = 114, kEndEvents = 115, kStartOfPath = 121, kClearancePlane = 1200;
  oper.set_real(kIntol, 0.2);
  oper.set_tag(kEndEvents, 7);
  oper.set_string(kRemark, "rough");
  oper.set_tag(kStartEvents, 5);
  oper.set_tag(kClearancePlane, 9);
  EXPECT_EQ(walked(oper), (Tags{{kStartEvents, 5}, {kEndEvents, 7}, {kClearancePlane, 9}}));
  EXPECT_EQ(walked(oper), own_tag_values(oper));

  UNDO_mark_t mark = UNDO_set_mark("Tags");
  oper.set_tag(kEndEvents, 8);
  oper.remove_own(kStartEvents);
  oper.set_tag(kStartOfPath, 6);
  oper.copy_own_value(own, kClearancePlane);  // `own` holds none: inherited again
  oper.remove_own(kIntol);
  EXPECT_EQ(walked(oper), (Tags{{kEndEvents, 8}, {kStartOfPath, 6}}));
  EXPECT_EQ(walked(oper), own_tag_values(oper));

  own.set_tag(kStartEvents, 12);
  oper.copy_own_value(own, kStartEvents);
  EXPECT_EQ(walked(oper), (Tags{{kStartEvents, 12}, {kEndEvents, 8}, {kStartOfPath, 6}}));
  EXPECT_EQ(walked(oper), own_tag_values(oper));

  UNDO_undo_to_mark(mark);
  UNDO_delete_mark(mark);
  EXPECT_EQ(walked(oper), (Tags{{kStartEvents, 5}, {kEndEvents, 7}, {kClearancePlane, 9}}));
  EXPECT_EQ(walked(oper), own_tag_values(oper));
  EXPECT_TRUE(walked(own).empty()) << "a write taken back by the undo leaves no tag behind";
  EXPECT_TRUE(walked(group).empty());
}

// An object keeps its first few tags inside itself and all of them apart
// once it holds more: walked and asked, they stay its own tag values through
// the move, changes after it and an undo back across it.
TEST_F(ParamTest, OwnTagsStayTheOwnTagValuesPastTheFewKeptInTheObject) {
  constexpr int kIndexes[] = {1201, 114, 1200, 122, 115, 121};
  const auto check = [this](const char* what) {
    EXPECT_EQ(walked(oper), own_tag_values(oper)) << what;
    for (const auto& [index, tag] : own_tag_values(oper)) EXPECT_EQ(oper.ask_tag(index), tag) << what << " " << index;
  };
  UNDO_mark_t mark = UNDO_set_mark("Tags");
  for (std::size_t i = 0; i < std::size(kIndexes); ++i) {
    oper.set_tag(kIndexes[i], static_cast<Tag>(10 + i));
    check("set one by one");
  }
  EXPECT_EQ(walked(oper).size(), std::size(kIndexes));
  oper.set_tag(114, 42);
  oper.remove_own(1200);
  oper.restore_own_value(122, AttributeValue{2.5});
  check("changed, removed and given a real");
  EXPECT_EQ(oper.ask_tag(114), 42u);
  EXPECT_EQ(oper.ask_tag(1200), 0u) << "removed: the default";
  EXPECT_THROW((void)oper.ask_tag(122), host::Error) << "a real held there";
  UNDO_undo_to_mark(mark);
  UNDO_delete_mark(mark);
  EXPECT_TRUE(walked(oper).empty()) << "all taken back";
  EXPECT_EQ(oper.ask_tag(114), 0u);
}

// A tag is answered from the object's own tag values when it holds one, and
// otherwise as every value is: inherited, the default, or refused when the
// value there is of another type. Checked against the values the objects
// hold after each change, for the object itself and one that inherits.
TEST_F(ParamTest, AskTagAnswersTheOwnInheritedOrDefaultTagAfterEveryChange) {
  constexpr int kStartEvents = 114, kEndEvents = 115;
  // The nearest value held up the parents, else the catalogue default; null
  // when that value is no tag.
  const auto expected = [](const PARAM& object, int index) -> std::optional<Tag> {
    for (const PARAM* p = &object; p; p = p->parent()) {
      const AttributeValue value = p->own_value(index);
      if (!std::holds_alternative<std::monostate>(value)) {
        const Tag* tag = std::get_if<Tag>(&value);
        return tag ? std::optional<Tag>(*tag) : std::nullopt;
      }
      if (!p->can_inherit(index)) break;
    }
    const AttributeValue fallback = PARAM_find_att_def(index)->default_value();
    const Tag* tag = std::get_if<Tag>(&fallback);
    return tag ? std::optional<Tag>(*tag) : std::nullopt;
  };
  const Step steps[] = {
      {"nothing held", [] {}},
      {"the group holds a tag", [&] { group.set_tag(kStartEvents, 4); }},
      {"the operation holds its own", [&] { oper.set_tag(kStartEvents, 5); }},
      {"the operation holds tag 0", [&] { oper.set_tag(kEndEvents, 0); }},
      {"the group's tag changes", [&] { group.set_tag(kEndEvents, 9); }},
      {"the operation's own is removed", [&] { oper.remove_own(kStartEvents); }},
      {"the operation holds a real there", [&] { oper.restore_own_value(kStartEvents, AttributeValue{1.5}); }},
      {"the group holds a real there", [&] { group.restore_own_value(kEndEvents, AttributeValue{2.5}); }},
      {"the operation takes a tag back", [&] { oper.restore_own_value(kStartEvents, AttributeValue{Tag{7}}); }},
      {"the operation copies one held nowhere", [&] { oper.copy_own_value(own, kEndEvents); }},
  };
  for (const Step& step : steps) {
    step.change();
    for (const PARAM* object : {&oper, &own, &group}) {
      for (int index : {kStartEvents, kEndEvents}) {
        const std::optional<Tag> want = expected(*object, index);
        if (want) {
          EXPECT_EQ(object->ask_tag(index), *want) << step.what << ": " << object->name() << " " << index;
        } else {
          EXPECT_THROW((void)object->ask_tag(index), host::Error) << step.what << ": " << object->name() << " " << index;
        }
      }
    }
  }
  EXPECT_THROW((void)oper.ask_tag(9999), host::Error) << "an unknown index is refused";
}

// The effective value as the objects hold it: the nearest own value up the
// parents, else the catalogue default.
AttributeValue held_value(const PARAM& object, int index) {
  for (const PARAM* p = &object; p; p = p->parent()) {
    const AttributeValue value = p->own_value(index);
    if (!std::holds_alternative<std::monostate>(value)) return value;
    if (!p->can_inherit(index)) break;
  }
  return PARAM_find_att_def(index)->default_value();
}

// A typed question answers the value when it is of that type and is refused otherwise.
template <class T, class Ask>
void expect_answer(const AttributeValue& want, Ask ask, const std::string& where) {
  if (const T* value = std::get_if<T>(&want)) {
    EXPECT_EQ(ask(), *value) << where;
  } else {
    EXPECT_THROW((void)ask(), host::Error) << where;
  }
}

// Ints, reals and logicals are kept apart from the tags and the wide values,
// the first few inside the object: asked by each type they answer as the
// values the objects hold after every change (own, inherited or default, a
// value of another type refused), past the few kept inside, when an index
// changes type, and after an undo back to nothing.
TEST_F(ParamTest, NarrowValuesAnswerAsTheValuesHeldAfterEveryChange) {
  constexpr int kIndexes[] = {kIntol, kCutPattern, kRemark, 4, 62, 66, 114, 267, 340, 5550, 6118};
  const auto check = [&](const std::string& what) {
    for (const PARAM* object : {&oper, &own, &group}) {
      std::vector<int> held;
      for (int index : kIndexes) {
        const std::string where = what + ": " + object->name() + " " + std::to_string(index);
        const AttributeValue want = held_value(*object, index);
        expect_answer<int>(want, [&] { return object->ask_int(index); }, where);
        expect_answer<double>(want, [&] { return object->ask_real(index); }, where);
        expect_answer<bool>(want, [&] { return object->ask_logical(index); }, where);
        expect_answer<Tag>(want, [&] { return object->ask_tag(index); }, where);
        expect_answer<std::string>(want, [&] { return object->ask_string(index); }, where);
        const bool own_value = !std::holds_alternative<std::monostate>(object->own_value(index));
        EXPECT_EQ(object->has_own(index), own_value) << where;
        if (own_value) held.push_back(index);
      }
      std::sort(held.begin(), held.end());
      EXPECT_EQ(object->own_indexes(), held) << what << ": " << object->name();
    }
  };
  const Step steps[] = {
      {"nothing held", [] {}},
      {"the group holds a real", [&] { group.set_real(kIntol, 0.25); }},
      {"the operation holds an int", [&] { oper.set_int(kCutPattern, 3); }},
      {"the operation holds more than a few narrow values",
       [&] {
         oper.set_real(4, 60.0);
         oper.set_int(62, 2);
         oper.set_logical(5550, false);
         oper.set_int(66, 1);
         oper.set_real(267, 1.5);
         oper.set_logical(6118, true);
       }},
      {"the operation holds its own real", [&] { oper.set_real(kIntol, 0.5); }},
      {"the group holds a text", [&] { group.set_string(kRemark, "group"); }},
      {"an int becomes a tag and a logical a text",
       [&] {
         own.restore_own_value(62, AttributeValue{Tag{9}});
         own.restore_own_value(5550, AttributeValue{std::string("text")});
         oper.copy_own_value(own, 62);
         oper.copy_own_value(own, 5550);
       }},
      {"a tag becomes a real",
       [&] {
         own.restore_own_value(62, AttributeValue{1.25});
         oper.copy_own_value(own, 62);
       }},
      {"values are removed",
       [&] {
         oper.remove_own(267);
         oper.remove_own(kCutPattern);
         oper.remove_own(5550);
       }},
      {"the operation copies the group's text", [&] { oper.copy_own_value(group, kRemark); }},
  };
  UNDO_mark_t mark = UNDO_set_mark("Narrow values");
  for (const Step& step : steps) {
    step.change();
    check(step.what);
  }
  EXPECT_DOUBLE_EQ(oper.ask_real(kIntol), 0.5);
  EXPECT_EQ(oper.ask_int(66), 1);
  EXPECT_DOUBLE_EQ(oper.ask_real(62), 1.25);
  EXPECT_TRUE(oper.ask_logical(6118));
  UNDO_undo_to_mark(mark);
  UNDO_delete_mark(mark);
  check("taken back");
  EXPECT_TRUE(oper.own_indexes().empty()) << "all taken back";
  EXPECT_DOUBLE_EQ(oper.ask_real(kIntol), 0.03) << "the default again";
}

// A walk that tells many objects of a change asks memory ahead for the place
// of each one's next notice: it is where that notice is kept, while the
// notices fill up and once they are a ring (no place while keeping it takes
// new memory). The first of the own tag values is found the same way.
TEST_F(ParamTest, ThePlacesAWalkAsksForAreThoseItReads) {
  int known = 0;
  for (int i = 0; i < 200; ++i) {
    const auto* place = static_cast<const PARAM_notice_s*>(oper.next_notice_place());
    oper.notify_change(PARAM_kNoticeAttributeChanged, i);
    if (!place) continue;
    EXPECT_EQ(*place, (PARAM_notice_s{3, i})) << "notice " << i;
    ++known;
  }
  EXPECT_GE(known, 200 - static_cast<int>(PARAM::kKeptNotices)) << "every place once the notices are a ring";

  EXPECT_EQ(oper.own_tags_block(), nullptr);
  oper.set_real(kIntol, 0.2);
  EXPECT_EQ(oper.own_tags_block(), nullptr) << "no tag value, no block";
  oper.set_tag(115, 7);
  oper.set_tag(114, 5);
  ASSERT_NE(oper.own_tags_block(), nullptr);
  EXPECT_EQ(*static_cast<const Tag*>(oper.own_tags_block()), 5u) << "the tag of the lowest index";
}

TEST_F(ParamTest, ChangeNoticesAreKeptInOrderWithTheirCodes) {
  EXPECT_TRUE(oper.notices().empty());
  oper.notify_change(PARAM_kNoticeAttributeChanged, 9);
  oper.notify_change(1, kIntol);
  EXPECT_EQ(oper.notices(), (std::vector<PARAM_notice_s>{{3, 9}, {1, kIntol}}));
  EXPECT_TRUE(group.notices().empty());
  // Only the newest 64 are kept: an object told of every edit of a session
  // does not grow with the edits.
  for (int i = 0; i < 200; ++i) oper.notify_change(PARAM_kNoticeAttributeChanged, i);
  ASSERT_EQ(oper.notices().size(), 64u);
  EXPECT_EQ(oper.notices().front(), (PARAM_notice_s{3, 136}));
  EXPECT_EQ(oper.notices().back(), (PARAM_notice_s{3, 199}));
}

TEST_F(ParamTest, ClassTestsAndReferenceTool) {
  PARAM zlevel{"ZLEVEL", CAM_CLASS_PMOP_ZL, &group};
  PARAM cavity{"CAVITY", CAM_CLASS_PMOP_CV, &group};
  PARAM planar{"PLANAR", CAM_CLASS_PMOP_PM, &group};
  PARAM tool{"EM_10", CAM_CLASS_CUTTER, &group};
  struct Case {
    const PARAM* object;
    bool operation, zlevel;
  };
  for (const Case& c : {Case{&zlevel, true, true}, Case{&cavity, true, true}, Case{&planar, true, false},
                        Case{&tool, false, false}, Case{&group, false, false}, Case{nullptr, false, false}}) {
    const std::string name = c.object ? c.object->name() : "null";
    EXPECT_EQ(OPR_is_operation(c.object), c.operation) << name;
    EXPECT_EQ(PMOP_is_zlevel_milling(c.object), c.zlevel) << name;
  }
  EXPECT_EQ(OPR_ask_reference_tool(&cavity), nullptr);
  OPR_set_reference_tool(&cavity, &tool);
  EXPECT_EQ(OPR_ask_reference_tool(&cavity), &tool);
  OPR_set_reference_tool(&group, &tool);
  EXPECT_EQ(OPR_ask_reference_tool(&group), nullptr) << "only operations have one";
  OPR_set_reference_tool(&cavity, nullptr);
  EXPECT_EQ(OPR_ask_reference_tool(&cavity), nullptr);
}

class InchParamTest : public host::testing::InchPartTest {};

TEST_F(InchParamTest, TheInchPartFixtureGivesAnInchWorkPart) {
  EXPECT_EQ(PART_ask_units(), PART_UNITS_INCH);
  EXPECT_EQ(UNIT_ask_system(), UNIT_SYSTEM_INCH);
}

}  // namespace
