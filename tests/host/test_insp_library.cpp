// The CMM inspection library's operations and services: type names, look-ups
// by name, undoable labels and tolerance names, the rotary tables and the
// previous rotate-table alignment, the groups and templates of new objects,
// sensors, and the machine-for-simulation queries.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/cam/insp_util.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/part.hpp"
#include "host_test.hpp"
#include "sample_insp.hpp"
#include "sample_setup.hpp"

namespace insp_library_test {

using namespace ZQS::Cam;

// Each test gets its own fixture object, and so a session and inspection objects that no other
// test has changed. The declaration order matters, since setup refers into sample and the objects
// are built in setup.
class InspLibraryTest : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  host::testing::InspectionObjects o = host::testing::build_inspection_setup(setup);
};

TEST_F(InspLibraryTest, EachClassAnswersItsTypeNameIntoTheBuffer) {
  struct Row {
    const PARAM* object;
    const char* type;
  };
  // The program group, the milling operation and null are not inspection operations and answer an
  // empty name.
  const Row rows[] = {{o.circle, "Inspection Feature"}, {o.position, "Inspection Tolerance"},
                      {o.path, "Inspection Path"},      {o.align, "INSP Align"},
                      {o.extract, "INSP Const"},        {o.output, "Inspection Output"},
                      {o.command, "INSP Misc"},         {o.sensor, "Inspection Sensor"},
                      {o.features, ""},                 {sample.objects().cavity_mill, ""},
                      {nullptr, ""}};
  for (const Row& row : rows) {
    char name[InspTypeNameSize];
    // Filled with a visible letter so that an answer without its end mark, or a buffer left
    // untouched for the empty names, does not pass as correct.
    std::memset(name, 'x', sizeof name);
    INSP_ask_type_name(row.object, name);
    EXPECT_STREQ(name, row.type) << (row.object ? row.object->name() : "null");
  }
  EXPECT_EQ(o.path->entity_subtype, InspPathSubtype);
  EXPECT_EQ(o.command->entity_subtype, InspMiscSubtype);
  EXPECT_TRUE(OPR_is_operation(o.sensor));
}

// The host's entity type query answers CAM objects as well as part
// entities: type 100 with the object's subtype.
TEST_F(InspLibraryTest, EntityTypeOfCamObjectsIsTheirsAndPartEntitiesKeepTheirs) {
  const tag_t point = host::geom::create_point({1, 2, 3});
  struct Row {
    const char* what;
    tag_t tag;
    int answer, type, subtype;
  };
  // Inspection objects answer InspEntityType, with a subtype of their own for paths and commands
  // and 0 for a feature; other CAM objects answer ENTITY_CAM_OBJECT. A null tag answers 1 and
  // still sets both outputs to 0.
  const Row rows[] = {
      {"measurement path", o.path->GetTag(), 0, InspEntityType, InspPathSubtype},
      {"CMM command", o.command->GetTag(), 0, InspEntityType, InspMiscSubtype},
      {"feature", o.circle->GetTag(), 0, InspEntityType, 0},
      {"machining operation", sample.objects().cavity_mill->GetTag(), 0, ENTITY_CAM_OBJECT, 0},
      {"program group", o.features->GetTag(), 0, ENTITY_CAM_OBJECT, 0},
      {"part point", point, 0, ENTITY_POINT, 0},
      {"no tag", NULL_TAG, 1, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Neither output is expected to be -1 in any row, so a value that was not written is noticed.
    int type = -1, subtype = -1;
    EXPECT_EQ(RM_ask_entity_type_and_subtype(row.tag, &type, &subtype), row.answer);
    EXPECT_EQ(type, row.type);
    EXPECT_EQ(subtype, row.subtype);
    // The shorter query must agree with the full one, down to type 0 for a null tag.
    EXPECT_EQ(RM_ask_entity_type(row.tag), row.type);
  }
}

// A pasted inspection object is a copy of the original's inspection data,
// its own from then on; its temporary display, collision check and datum
// label stay with the original.
TEST_F(InspLibraryTest, PastedCopiesTakeTheInspectionDataOfTheirOriginals) {
  // The originals are changed before any paste, both in what a copy must take, such as the
  // geometry and the tip diameter, and in what it must not, such as the display label and the
  // collision check.
  o.circle->geometry = {41, 42};
  o.circle->second_tags = {43};
  o.circle->data.SetLogical(3, true);
  o.circle->SetDisplayLabel(7);
  o.plane->deletable = false;
  o.position->feature_name = "CIRCLE_1";
  o.position->own_tag = o.circle->GetTag();
  o.path->SetCollisionChecked(true);
  o.sensor->tip_diameter = 2.5;
  // Pastes one object after itself in the program view and returns the copy; at(0) throws if the
  // paste gave nothing, instead of handing back a bad pointer.
  const auto paste = [&](PARAM* original) {
    return setup.paste(CAM_VIEW_PROGRAM, {original}, original, CAM_PLACE_AFTER).at(0);
  };
  // The lambdas below capture nothing, which is what lets them convert to this plain function
  // pointer.
  struct Row {
    PARAM* original;
    void (*check)(PARAM& copy, const PARAM& original);
  };
  // Each check casts to the concrete class of its row and compares with the original or with the
  // values the sample objects were built with. Fields that must not be copied are checked for
  // their empty state: label 0, no datum label, not collision checked.
  const Row rows[] = {
      {o.circle,
       [](PARAM& c, const PARAM& original) {
         const auto& copy = dynamic_cast<const InspFeatOp&>(c);
         const auto& from = dynamic_cast<const InspFeatOp&>(original);
         EXPECT_EQ(copy.AskKind(), 1);
         EXPECT_EQ(copy.nominal.point, from.nominal.point);
         EXPECT_EQ(copy.nominal.sizes, std::vector<double>{12});
         EXPECT_EQ(copy.geometry, from.geometry);
         EXPECT_EQ(copy.second_tags, from.second_tags);
         EXPECT_TRUE(dynamic_cast<InspFeatOp&>(c).AskData()->AskLogical(3));
         EXPECT_EQ(copy.AskDisplayLabel(), 0u) << "the display stays with the original";
       }},
      {o.plane,
       [](PARAM& c, const PARAM& original) {
         const auto& copy = dynamic_cast<const InspFeatOp&>(c);
         EXPECT_EQ(copy.nominal.corners, dynamic_cast<const InspFeatOp&>(original).nominal.corners);
         EXPECT_FALSE(copy.CanBeDeleted());
         // The label must stay unique to the original, because GetFeatOpFromDatum looks a feature
         // up by it.
         EXPECT_EQ(copy.datum_label, "") << "datum A names the original alone";
       }},
      {o.pattern,
       [](PARAM& c, const PARAM&) {
         EXPECT_EQ(dynamic_cast<const InspFeatOp&>(c).members, (std::vector<std::string>{"CIRCLE_1", "POINT_1"}));
       }},
      {o.position,
       [](PARAM& c, const PARAM& original) {
         const auto& copy = dynamic_cast<const InspTolOp&>(c);
         EXPECT_EQ(copy.AskToleranceType(), 1);
         EXPECT_EQ(copy.feature_names, (std::array<std::string, 2>{"CIRCLE_1", "PLANE_1"}));
         EXPECT_EQ(copy.datums, (std::array<std::string, 3>{"A", "", ""}));
         EXPECT_EQ(copy.AskFeatureName(), "CIRCLE_1");
         // The tolerance tag is carried over as it is, so copy and original answer the same one.
         EXPECT_EQ(copy.AskToleranceTag(), dynamic_cast<const InspTolOp&>(original).AskToleranceTag());
       }},
      {o.output,
       [](PARAM& c, const PARAM&) {
         EXPECT_EQ(dynamic_cast<const InspOutputOp&>(c).AskToleranceName(), "POSITION_1");
       }},
      {o.table_a,
       [](PARAM& c, const PARAM&) {
         const auto& copy = dynamic_cast<const InspAlignOp&>(c);
         EXPECT_EQ(copy.AskKind(), 9);
         EXPECT_EQ(copy.rotary_table, "RT");
         EXPECT_EQ(copy.angle, 90.0);
       }},
      {o.align,
       [](PARAM& c, const PARAM&) {
         const auto& copy = dynamic_cast<const InspAlignOp&>(c);
         double origin[3], matrix[9];
         ASSERT_TRUE(copy.AskCsys(origin, matrix));
         EXPECT_EQ(origin[0], 5.0);
         EXPECT_EQ(copy.features, (std::vector<std::string>{"PLANE_1", "CIRCLE_1"}));
       }},
      {o.extract,
       [](PARAM& c, const PARAM&) {
         auto& copy = dynamic_cast<InspConstructOp&>(c);
         EXPECT_EQ(copy.AskKind(), 14);
         EXPECT_EQ(copy.AskData()->feature_name, "CIRCLE_1");
         EXPECT_EQ(copy.AskData()->feature_names, std::vector<std::string>{"PLANE_1"});
       }},
      {o.path,
       [](PARAM& c, const PARAM&) {
         const auto& copy = dynamic_cast<const InspPathOp&>(c);
         EXPECT_EQ(copy.features, std::vector<std::string>{"CIRCLE_1"});
         EXPECT_EQ(RM_ask_entity_subtype(&copy), InspPathSubtype);
         EXPECT_FALSE(copy.IsCollisionChecked()) << "a new path is not checked yet";
       }},
      {o.command,
       [](PARAM& c, const PARAM&) { EXPECT_EQ(dynamic_cast<const InspMiscOp&>(c).command_kind, 3); }},
      {o.sensor,
       [](PARAM& c, const PARAM&) { EXPECT_EQ(dynamic_cast<const InspSensorOp&>(c).tip_diameter, 2.5); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.original->name());
    PARAM* copy = paste(row.original);
    ASSERT_NE(copy, row.original);
    // Must hold before the check runs, since its reference casts throw on an object of another
    // class.
    ASSERT_EQ(copy->class_id(), row.original->class_id());
    // An ASSERT that fails inside a check leaves only that check; the loop goes on with the next
    // row.
    row.check(*copy, *row.original);
  }

  // The copy's data is its own: changing it leaves the original as it was.
  auto* tolerance = dynamic_cast<InspTolOp*>(paste(o.position));
  ASSERT_NE(tolerance, nullptr);
  tolerance->datums[0] = "B";
  tolerance->feature_names[1] = "POINT_1";
  tolerance->SetToleranceType(2);
  EXPECT_EQ(o.position->datums[0], "A");
  EXPECT_EQ(o.position->feature_names[1], "PLANE_1");
  EXPECT_EQ(o.position->AskToleranceType(), 1);
  auto* pattern = dynamic_cast<InspFeatOp*>(paste(o.pattern));
  ASSERT_NE(pattern, nullptr);
  // Adding a third member to the copy must leave the original with its two.
  pattern->members.push_back("PLANE_1");
  EXPECT_EQ(o.pattern->members.size(), 2u);
}

TEST_F(InspLibraryTest, LookUpsByNameFindOnlyTheirKind) {
  const CmmFeatUtil util(&setup);
  EXPECT_EQ(util.Cmm_GetFeatOpFromName("CIRCLE_1"), o.circle);
  EXPECT_EQ(util.Cmm_GetFeatOpFromName("POSITION_1"), nullptr);  // a tolerance, not a feature
  EXPECT_EQ(util.Cmm_GetFeatOpFromName("circle_1"), nullptr);    // names compare exactly
  EXPECT_EQ(util.Cmm_GetTolOpFromName("POSITION_1"), o.position);
  EXPECT_EQ(util.Cmm_GetTolOpFromName("CIRCLE_1"), nullptr);
  // The plane is found through its datum label here, not through its name.
  EXPECT_EQ(util.GetFeatOpFromDatum("A"), o.plane);
  EXPECT_EQ(util.GetFeatOpFromDatum("B"), nullptr);

  InspOutputOp* output = nullptr;
  EXPECT_TRUE(util.Cmm_OutputOpExists("POSITION_1", &output));
  EXPECT_EQ(output, o.output);
  EXPECT_FALSE(util.Cmm_OutputOpExists("OUTPUT_1", &output));  // found by its tolerance's name only
  EXPECT_EQ(output, nullptr);

  // Filled beforehand so that the failed look-up below proves it clears both names and does not
  // just leave them alone.
  std::string first = "stale", second = "stale";
  EXPECT_TRUE(util.Cmm_GetFeatOpNameFromTolName("POSITION_1", &first, &second));
  EXPECT_EQ(first, "CIRCLE_1");
  EXPECT_EQ(second, "PLANE_1");
  EXPECT_FALSE(util.Cmm_GetFeatOpNameFromTolName("NONE", &first, &second));
  EXPECT_EQ(first, "");
  EXPECT_EQ(second, "");
  // A null setup is accepted, and look-ups on it find nothing.
  EXPECT_EQ(CmmFeatUtil(nullptr).Cmm_GetFeatOpFromName("CIRCLE_1"), nullptr);
}

// Where two features share a datum label, or two outputs a tolerance, the
// one made first answers, however many objects the index holds.
TEST_F(InspLibraryTest, LookUpsByNameAnswerTheFirstOfAName) {
  for (int i = 0; i < 200; ++i) {
    auto* feature = static_cast<InspFeatOp*>(setup.create_operation(
        InspFeatOpClassId, ("EXTRA_" + std::to_string(i)).c_str(), o.features, o.method, nullptr, nullptr));
    // Odd numbers share the label A with the sample's plane, and even ones get their own:
    // EXTRA_100 has D100, while D101 is never given out.
    feature->datum_label = i % 2 ? "A" : "D" + std::to_string(i);
    auto* output = static_cast<InspOutputOp*>(setup.create_operation(
        InspOutputOpClassId, ("EXTRA_OUTPUT_" + std::to_string(i)).c_str(), o.tolerances, nullptr, nullptr, nullptr));
    // All 200 outputs name the tolerance that the sample's output already names, so only the order
    // of making can tell them apart.
    output->SetToleranceName("POSITION_1");
  }
  // Made after the loop so that its look-ups cover the new objects.
  const CmmFeatUtil util(&setup);
  int named = 0;
  for (int i = 0; i < 200; ++i) {
    const std::string name = "EXTRA_" + std::to_string(i);
    const InspFeatOp* feature = util.Cmm_GetFeatOpFromName(name);
    // Adds 1 for a match; the null test comes first because a look-up that fails has no name to
    // read.
    named += feature && feature->name() == name;
  }
  EXPECT_EQ(named, 200);
  EXPECT_EQ(util.GetFeatOpFromDatum("A"), o.plane);
  EXPECT_EQ(util.GetFeatOpFromDatum("D100"), util.Cmm_GetFeatOpFromName("EXTRA_100"));
  EXPECT_EQ(util.GetFeatOpFromDatum("D101"), nullptr);
  InspOutputOp* output = nullptr;
  EXPECT_TRUE(util.Cmm_OutputOpExists("POSITION_1", &output));
  EXPECT_EQ(output, o.output);
}

// A tolerance's features are those found by the names its look-up by name
// answers, whether asked the first time or again (kept), for each of many
// tolerances asked in any order: where two tolerances share a name, both
// answer the first one's features; a name that finds no feature answers null.
TEST_F(InspLibraryTest, ATolerancesFeaturesAreThoseOfItsNameAskedOnceOrAgain) {
  constexpr int kCount = 300;
  std::vector<InspTolOp*> made;
  for (int i = 0; i < kCount; ++i) {
    const std::string n = std::to_string(i);
    // Feature names are all different, unlike the tolerance names, and the feature is made in the
    // same round as its tolerance, so the names F0 up to the current number exist by the time they
    // are used.
    setup.create_operation(InspFeatOpClassId, ("F" + n).c_str(), o.features, o.method, nullptr, nullptr);
    // Every tenth tolerance repeats the name of the one before it.
    const std::string name = i % 10 == 9 ? "T" + std::to_string(i - 1) : "T" + n;
    auto* tolerance = static_cast<InspTolOp*>(
        setup.create_operation(InspTolOpClassId, name.c_str(), o.tolerances, nullptr, nullptr, nullptr));
    // The second feature is the previous one; every seventh names none that exists.
    tolerance->feature_names = {"F" + n, i % 7 == 3 ? "MISSING" : "F" + std::to_string(i > 0 ? i - 1 : 0)};
    made.push_back(tolerance);
  }
  // The sample's own tolerance joins the list, so one made before all the others is asked as well.
  made.push_back(o.position);
  const CmmFeatUtil util(&setup);
  // Builds the expected answer the long way, with one look-up for the two names and one for each
  // feature. The result of the first can be ignored: when it fails, both names are empty and find
  // no feature, which gives a pair of nulls.
  auto by_names = [&](const InspTolOp* tolerance) {
    std::string first, second;
    util.Cmm_GetFeatOpNameFromTolName(tolerance->name(), &first, &second);
    return CmmFeatUtil::TolFeatures{util.Cmm_GetFeatOpFromName(first), util.Cmm_GetFeatOpFromName(second)};
  };
  for (int pass = 0; pass < 2; ++pass) {
    // Forwards the first time, backwards again.
    for (std::size_t k = 0; k < made.size(); ++k) {
      // In the second pass index k counts from the end, so the repeated questions come in the
      // opposite order to the first ones.
      const InspTolOp* tolerance = made[pass == 0 ? k : made.size() - 1 - k];
      SCOPED_TRACE(tolerance->name() + " pass " + std::to_string(pass));
      EXPECT_EQ(util.Cmm_GetFeatOpsOfTol(tolerance), by_names(tolerance));
    }
  }
  // Spot checks of what the names find.
  EXPECT_EQ(util.Cmm_GetFeatOpsOfTol(o.position), (CmmFeatUtil::TolFeatures{o.circle, o.plane}));
  // Its own names are F9 and F8, but the name T8 belongs first to the tolerance made before it,
  // whose features are F8 and F7.
  const CmmFeatUtil::TolFeatures repeated = util.Cmm_GetFeatOpsOfTol(made[9]);  // named T8
  EXPECT_EQ(repeated.first, util.Cmm_GetFeatOpFromName("F8"));
  EXPECT_EQ(repeated.second, util.Cmm_GetFeatOpFromName("F7"));
  // 3 % 7 is 3, so this tolerance has F3 as its first feature and a second name that finds
  // nothing; one missing feature must not hide the other.
  EXPECT_EQ(util.Cmm_GetFeatOpsOfTol(made[3]).second, nullptr);  // MISSING
  EXPECT_NE(util.Cmm_GetFeatOpsOfTol(made[3]).first, nullptr);
  EXPECT_EQ(util.Cmm_GetFeatOpsOfTol(nullptr), CmmFeatUtil::TolFeatures{});
  // A tolerance the index was not made with has no name it finds.
  auto* later = static_cast<InspTolOp*>(
      setup.create_operation(InspTolOpClassId, "LATER", o.tolerances, nullptr, nullptr, nullptr));
  // Both features exist and are in the index, so the empty answer can only come from the tolerance
  // being made after util.
  later->feature_names = {"F1", "F2"};
  EXPECT_EQ(util.Cmm_GetFeatOpsOfTol(later), CmmFeatUtil::TolFeatures{});
}

// The index keeps the names it was made with side by side; a look-up finds
// the whole name only: not a name that begins or ends another, nor two
// neighbouring names read as one, whatever their lengths.
TEST_F(InspLibraryTest, LookUpsByNameMatchWholeNamesOfAnyLength) {
  // Chosen to overlap: X begins XX and XXX, one long name begins the other, and Y stands next to
  // YX.
  const std::vector<std::string> names = {"X", "XX", "XXX", "FEATURE_WITH_A_NAME_LONGER_THAN_A_STRING_HOLDS_INLINE",
                                          "FEATURE_WITH_A_NAME_LONGER_THAN_A_STRING_HOLDS", "Y", "YX"};
  std::vector<InspFeatOp*> made;
  for (const std::string& name : names)
    made.push_back(static_cast<InspFeatOp*>(
        setup.create_operation(InspFeatOpClassId, name.c_str(), o.features, o.method, nullptr, nullptr)));
  const CmmFeatUtil util(&setup);
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(util.Cmm_GetFeatOpFromName(names[i]), made[i]) << names[i];
  // Near misses: names one letter too long or too short, and neighbours run together, such as YYX
  // from Y and YX.
  for (const char* other : {"XXXX", "FEATURE_WITH_A_NAME_LONGER_THAN_A_STRING_HOLDS_INLINEX",
                            "FEATURE_WITH_A_NAME_LONGER_THAN_A_STRING_HOLD", "YXX", "XY", "YY", "YYX"})
    EXPECT_EQ(util.Cmm_GetFeatOpFromName(other), nullptr) << other;
  // An empty name must find nothing, although it could be said to begin every name.
  EXPECT_EQ(util.Cmm_GetFeatOpFromName(""), nullptr);
  EXPECT_EQ(util.Cmm_GetTolOpFromName("XX"), nullptr);  // a feature, not a tolerance
}

TEST_F(InspLibraryTest, LabelsAndToleranceNamesAreUndone) {
  const UNDO_mark_t mark = UNDO_set_mark("labels");
  o.circle->SetDisplayLabel(7);
  o.output->SetToleranceName("POSITION_2");
  EXPECT_EQ(o.circle->AskDisplayLabel(), 7u);
  EXPECT_EQ(o.output->AskToleranceName(), "POSITION_2");
  // A new CmmFeatUtil is made after the change and finds the output by its new tolerance name; the
  // output pointer may be null when only the answer matters.
  EXPECT_TRUE(CmmFeatUtil(&setup).Cmm_OutputOpExists("POSITION_2", nullptr));
  UNDO_undo_to_mark(mark);
  EXPECT_EQ(o.circle->AskDisplayLabel(), 0u);
  // Undo brings back the name the output had before the mark, not an empty one.
  EXPECT_EQ(o.output->AskToleranceName(), "POSITION_1");
}

TEST_F(InspLibraryTest, RotaryTablesTurnTheirAxesAndFindThePreviousTableAlignment) {
  // The sample's table RT has two axes, B as primary and C as secondary; a table that is not there
  // answers empty names.
  EXPECT_EQ(InspMachUtil::GetRotaryTablePrimaryName(&setup, "RT"), "B");
  EXPECT_EQ(InspMachUtil::GetRotaryTableSecondaryName(&setup, "RT"), "C");
  EXPECT_EQ(InspMachUtil::GetRotaryTablePrimaryName(&setup, "OTHER"), "");
  EXPECT_TRUE(InspMachUtil::RotateRotaryTable(&setup, "B", 90));
  EXPECT_DOUBLE_EQ(InspMachUtil::AskAxisAngle(&setup, "B"), 90);
  // An unknown axis is refused and reads as angle 0, so a reading of 0 alone does not tell whether
  // the axis exists.
  EXPECT_FALSE(InspMachUtil::RotateRotaryTable(&setup, "Q", 45));
  EXPECT_DOUBLE_EQ(InspMachUtil::AskAxisAngle(&setup, "Q"), 0);

  // Either axis of the table leads to the same earlier alignment.
  EXPECT_EQ(InspAlignOp::GetPrevAlignRtOp(o.table_b, "B"), o.table_a);
  EXPECT_EQ(InspAlignOp::GetPrevAlignRtOp(o.table_b, "C"), o.table_a);
  EXPECT_EQ(InspAlignOp::GetPrevAlignRtOp(o.table_a, "B"), nullptr);  // the first on the table
  EXPECT_EQ(InspAlignOp::GetPrevAlignRtOp(o.table_b, "Q"), nullptr);
  // Program order decides, not the order the objects were made in.
  setup.move(o.table_b, CAM_VIEW_PROGRAM, o.alignments, 0);
  // The move puts table_b first in its group, so the two alignments swap roles: it now has none
  // before it, and table_a finds it.
  EXPECT_EQ(InspAlignOp::GetPrevAlignRtOp(o.table_b, "B"), nullptr);
  EXPECT_EQ(InspAlignOp::GetPrevAlignRtOp(o.table_a, "B"), o.table_b);

  // Asked before and after, so the answer is shown to depend on CreateKimCopy.
  EXPECT_FALSE(InspMachUtil::isKimCopy(&setup));
  InspMachUtil::CreateKimCopy(&setup);
  EXPECT_TRUE(InspMachUtil::isKimCopy(&setup));

  double origin[3], matrix[9];
  ASSERT_TRUE(o.align->AskCsys(origin, matrix));
  EXPECT_DOUBLE_EQ(origin[0], 5);
  // Element 4 is the middle of the nine, on the diagonal of the 3 x 3 matrix.
  EXPECT_DOUBLE_EQ(matrix[4], 1);
  // An alignment that turns a table has no coordinate system to give, and says so by its answer;
  // the arrays are not looked at again.
  EXPECT_FALSE(o.table_a->AskCsys(origin, matrix));
}

TEST_F(InspLibraryTest, GroupTagsTemplatesProbeAndMethod) {
  // The five slots are, in order, the setup, the program group, the method, the probe and the
  // geometry group.
  tag_t tags[5];
  ASSERT_TRUE(InspGetGroupTags(&setup, "TOLERANCES", tags));
  EXPECT_EQ(tags[0], setup.tag());
  EXPECT_EQ(tags[1], o.tolerances->GetTag());
  EXPECT_EQ(tags[2], setup.null_group(CAM_VIEW_METHOD)->GetTag());
  EXPECT_EQ(tags[3], o.probe->GetTag());
  EXPECT_EQ(tags[4], setup.null_group(CAM_VIEW_GEOMETRY)->GetTag());
  // An unknown group name is not a failure: the program root takes the place of the group and the
  // answer stays true.
  ASSERT_TRUE(InspGetGroupTags(&setup, "NO_SUCH_GROUP", tags));
  EXPECT_EQ(tags[1], setup.program_root()->GetTag());
  ASSERT_TRUE(InspGetGroupTags(&setup, "INSP_METHOD", tags));  // a method is no program group
  EXPECT_EQ(tags[1], setup.program_root()->GetTag());
  // Without a setup the call does fail, and it clears the first tag left over from the call
  // before.
  EXPECT_FALSE(InspGetGroupTags(nullptr, "FEATURES", tags));
  EXPECT_EQ(tags[0], 0u);

  // Done only now because the checks above need the probe. With no current probe the probe tag is
  // 0, but the group tags fall back to the machine view's null group, so slot 3 still holds a real
  // tag.
  host::cam::set_current_probe(&setup, nullptr);
  EXPECT_EQ(InspGetProbeTag(&setup), 0u);
  ASSERT_TRUE(InspGetGroupTags(&setup, "FEATURES", tags));
  EXPECT_EQ(tags[3], setup.null_group(CAM_VIEW_MACHINE)->GetTag());

  EXPECT_STREQ(InspGetTemplateTypeName(), "cmm_insp");
  EXPECT_STREQ(InspAskFeatTemplateName(1), "INSP_CIRCLE");
  EXPECT_STREQ(InspAskFeatTemplateName(10), "INSP_LINE");
  // A kind without a template of its own gets the general feature name.
  EXPECT_STREQ(InspAskFeatTemplateName(4), "INSP_FEATURE");
  EXPECT_EQ(InspGetMethodTag(o.circle), o.method->GetTag());
  EXPECT_EQ(InspGetMethodTag(o.position), 0u);  // not a feature
  EXPECT_EQ(InspGetMethodTag(nullptr), 0u);
}

TEST_F(InspLibraryTest, SensorsUpdateOnPathsOnlyAndFeatureDataAnswersByIndex) {
  EXPECT_TRUE(InspUpdateSensor(o.path->GetTag()));
  // Counts the successful update; the two calls below are refused for a tag that is no path and
  // for no tag.
  EXPECT_EQ(o.path->sensor_updates, 1);
  EXPECT_FALSE(InspUpdateSensor(o.circle->GetTag()));
  EXPECT_FALSE(InspUpdateSensor(0));

  InspFeatOpData* data = o.circle->AskData();
  EXPECT_FALSE(data->AskLogical(1723));
  data->SetLogical(1723, true);
  // Set twice but cleared once further down: the flag is on or off and does not count, so a single
  // clearing must be enough.
  data->SetLogical(1723, true);
  EXPECT_TRUE(data->AskLogical(1723));
  // Setting one index leaves another, never set, at false.
  EXPECT_FALSE(data->AskLogical(12070));
  data->SetLogical(1723, false);
  EXPECT_FALSE(data->AskLogical(1723));
}

TEST_F(InspLibraryTest, TheMachinePartCountsOnlyForASimulationMachine) {
  KinematicModel* machine = SETUP_ask_initial_kinematics(&setup);
  ASSERT_NE(machine, nullptr);
  // The part is loaded before the machine is marked for simulation, so the first check sees this
  // flag alone and must still answer false.
  machine->set_machine_part_loaded(true);
  EXPECT_FALSE(NCMCT_is_machine_part_loaded(&setup));  // not a simulation machine yet
  machine->set_for_simulation(true);
  EXPECT_TRUE(NCMCT_is_machine_part_loaded(&setup));
  // Takes the loaded flag away while the simulation flag stays, which covers the other half of the
  // condition.
  machine->set_machine_part_loaded(false);
  EXPECT_FALSE(NCMCT_is_machine_part_loaded(&setup));
  EXPECT_FALSE(NCMCT_is_machine_part_loaded(nullptr));
}

}  // namespace insp_library_test
