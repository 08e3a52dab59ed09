// The CAM core's feed rates and speeds as the host stands in for them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "adapters.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/feeds_turn_builder.hpp"
#include "host/cam/library.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/session.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
#include "host/tcl/zad_tcl.hpp"
#include "sample_libraries.hpp"
#include "sandbox.hpp"
#include "host/cam/navigator_selection.hpp"
#include "host/cam/object_ids.hpp"
#include "host/om/object_model.hpp"
#include "host/strings.hpp"
#include "host/units.hpp"
#include "host_test.hpp"

namespace {

using ::testing::ElementsAre;

// Builds a method group, a tool and an operation and checks how feed values travel between them:
// inherited from the group, computed from tool data and library rows, loaded into an options
// struct, edited, and stored back. A load has to come before the edit and the store, because the
// store compares with what the object already has. Turning feeds follow the same path with their
// own indexes and a builder. The last tests load a library record into interpreter variables.
std::shared_ptr<ZQS::CPARAM_feed_value> feed(const ZQS::PARAM& p, int index) {
  return std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(p.ask_subobject(PARAM_ask_feed_attribute(index)));
}

// The smallest setup in which a library search can succeed: the operation reaches its tool by tag,
// its part material by an object, and holds the cut method itself. Tests change one of these at a
// time.
class FeedsCoreTest : public host::testing::HostTest {
 protected:
  FeedsCoreTest() {
    // Diameter 8 and 4 flutes enter the expected speeds and feeds below, so changing them changes
    // those numbers.
    tool.set_real(PARAM_ATT_TOOL_DIAMETER, 8.0);
    tool.set_int(PARAM_ATT_FLUTES, 4);
    tool.set_string(PARAM_ATT_TOOL_MATERIAL, "HSS");
    // The link is a tag, not a pointer; OPR_ask_tool resolves it back to this object.
    operation.set_tag(PARAM_ATT_TOOL, tool.GetTag());
    host::cam::set_part_material(&operation, "ALU");
    operation.set_string(PARAM_ATT_CUT_METHOD, "Finish");
  }
  ZQS::PARAM group{"MILL_METHOD", CAM_CLASS_NCGRP};
  ZQS::PARAM tool{"EM8", CAM_CLASS_CUTTER};
  // Takes the address of the group as its parent, so the group is declared first and destroyed
  // last. Values the operation does not hold itself are inherited from there.
  ZQS::PARAM operation{"FLOOR_1", CAM_CLASS_MILL_OPER, &group};
};

// Whether an object is an operation follows its class chain: classes of the
// core (remembered per class) and classes a library registers on top of them
// (asked of the registry, since they may go away) alike.
TEST_F(FeedsCoreTest, AnObjectIsAnOperationWhenItsClassChainReachesAnOperationClass) {
  // Registrants are given back through Destroy and not through delete, hence the custom deleter.
  struct RegistrantFree {
    void operator()(ZQS::OM::ClassRegistrant* registrant) const { ZQS::OM::ClassRegistrant::Destroy(registrant); }
  };
  using Registration = std::unique_ptr<ZQS::OM::ClassRegistrant, RegistrantFree>;
  // The base class is passed by name. The returned owner ends the registration when it goes out of
  // scope, so it has to be kept while the class id is in use.
  const auto register_class = [](const char* name, const char* base) {
    return Registration(new ZQS::OM::ClassRegistrant(name, 0, nullptr, nullptr, 0, ZQS::OM::kRegistrantVersion, 0,
                                                     nullptr, base, "FeedsTest", 0, nullptr, 0, nullptr, nullptr,
                                                     nullptr, nullptr));
  };
  struct Case {
    const char* what;
    int class_id;
    bool operation;
  };
  // Two library classes that differ in their base: one hangs below a milling operation, the other
  // below a group, so the base alone decides the expected answers.
  Registration library_operation = register_class("FeedsTest::LibraryOperation", "ZQS::MILL_OPER");
  Registration library_group = register_class("FeedsTest::LibraryGroup", "ZQS::NCGRP");
  const Case cases[] = {
      {"milling operation", CAM_CLASS_MILL_OPER, true},
      {"old-style operation", CAM_CLASS_OLDOPR, true},
      {"turning operation (below TTDOPR)", CAM_CLASS_TTD_TURN, true},
      {"machine-equipment operation", CAM_CLASS_MEOP, true},
      {"the abstract operation class itself", CAM_CLASS_OPR, false},
      {"group", CAM_CLASS_NCGRP, false},
      {"tool", CAM_CLASS_CUTTER, false},
      {"method", CAM_CLASS_NCMTHD, false},
      {"library class on a milling operation", library_operation->ClassId(), true},
      {"library class on a group", library_group->ClassId(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The object is built with a 16-bit class id, hence the cast from the table's int.
    ZQS::PARAM object{"OBJECT", static_cast<std::uint16_t>(c.class_id)};
    EXPECT_EQ(CAM_is_operation(&object), c.operation);
    // Asked again: a remembered answer is the same answer.
    EXPECT_EQ(CAM_is_operation(&object), c.operation);
  }
  // Null is answered with false and is not an error.
  EXPECT_FALSE(CAM_is_operation(nullptr));
}

TEST_F(FeedsCoreTest, FeedIndexesLabelsAndGroups) {
  std::vector<int> cut, non_cut;
  // Runs one step past both ends, from -1 to the count, so the lists also show that out-of-range
  // indexes are neither cut nor non-cut.
  for (int i = -1; i <= PARAM_kFeedCount; ++i) {
    if (PARAM_feed_is_cut(i)) cut.push_back(i);
    if (PARAM_feed_is_non_cut(i)) non_cut.push_back(i);
  }
  // Together the two lists hold each index from 0 to 10 exactly once, seven cut and four non-cut:
  // no feed is both or neither.
  EXPECT_THAT(cut, ElementsAre(1, 2, 3, 4, 5, 8, 10));
  EXPECT_THAT(non_cut, ElementsAre(0, 6, 7, 9));
  EXPECT_STREQ(PARAM_ask_feed_label(PARAM_kCutFeed), "Cut");
  EXPECT_STREQ(PARAM_ask_feed_label(11), "");
  EXPECT_EQ(PARAM_ask_feed_attribute(-1), -1);
  EXPECT_EQ(PARAM_ask_feed_attribute(PARAM_kFeedCount), -1);
  // A class of its own with fewer active feeds: four of the eleven indexes.
  ZQS::PARAM gmc{"GMC", CAM_CLASS_GMCOP};
  std::vector<int> active;
  for (int i = 0; i < PARAM_kFeedCount; ++i)
    if (PARAM_feed_is_active(PARAM_ask_active_feeds(&gmc), i)) active.push_back(i);
  EXPECT_THAT(active, ElementsAre(0, 2, 5, 7));
  EXPECT_FALSE(PARAM_feed_is_active(PARAM_ask_active_feeds(&operation), 11));
}

// One feed-value object per feed index, in attributes 9 to 19: the cut feed
// in 17, the side-cut feed in 9, each attribute once.
TEST_F(FeedsCoreTest, EveryFeedIndexHasItsOwnFeedValueAttribute) {
  EXPECT_EQ(PARAM_ask_feed_attribute(PARAM_kCutFeed), 17);
  EXPECT_STREQ(PARAM_ask_feed_label(PARAM_ask_feed_of_attribute(9)), "Side Cut");
  std::vector<int> attributes;
  for (int i = 0; i < PARAM_kFeedCount; ++i) {
    const int attribute = PARAM_ask_feed_attribute(i);
    // Mapping to the attribute and back must return the same index, so the two lookups cannot
    // drift apart.
    EXPECT_EQ(PARAM_ask_feed_of_attribute(attribute), i);
    EXPECT_EQ(operation.ask_att_type(attribute), ZQS::PARAM_ATT_SUBOBJECT) << i;
    // The operation was given no feeds, yet a feed value object is found for each index. Fatal,
    // because the cast gives null for a missing object or one of another type.
    ASSERT_NE(feed(operation, i), nullptr) << i;
    attributes.push_back(attribute);
  }
  // The attributes do not follow the order of the indexes, so they are sorted first. Eleven
  // different numbers from 9 to 19 then prove that no two feeds share one.
  std::sort(attributes.begin(), attributes.end());
  EXPECT_THAT(attributes, ElementsAre(9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19));
  EXPECT_EQ(PARAM_ask_feed_of_attribute(20), -1);
  // A colour and a rate live side by side in the one object.
  operation.set_subobject(17, std::make_shared<ZQS::CPARAM_feed_value>(300.0, 1, 42));
  EXPECT_DOUBLE_EQ(feed(operation, PARAM_kCutFeed)->value(), 300.0);
  EXPECT_EQ(feed(operation, PARAM_kCutFeed)->colour(), 42);
}

// The library is searched by the name of the material object in attribute
// 4000: renaming the object, or picking another, changes what matches.
TEST_F(FeedsCoreTest, LibrarySearchReadsTheNameOfThePartMaterialObject) {
  // The two rows differ in part material and result but not in tool material or cut method, so the
  // speed found tells which material was searched for.
  host::cam::add_feeds_library_row({"ALU", "HSS", "Finish", 300.0, 0.05, 100, 100});
  host::cam::add_feeds_library_row({"STEEL", "HSS", "Finish", 100.0, 0.02, 100, 100});
  EXPECT_EQ(CAM_ask_part_material_name(&operation), "ALU");
  PARAM_feedrate_opts_s opts;
  PARAM_ask_feedrate_opts(&operation, &opts);
  ASSERT_EQ(CAM_FEEDS_retrieve(&operation, &opts), CAM_FEEDS_RETRIEVED);
  EXPECT_DOUBLE_EQ(opts.surface_speed, 300.0);
  host::cam::set_part_material(&operation, "STEEL");
  ASSERT_EQ(CAM_FEEDS_retrieve(&operation, &opts), CAM_FEEDS_RETRIEVED);
  EXPECT_DOUBLE_EQ(opts.surface_speed, 100.0);
  // Follows the tag to the material object and renames that object. The operation is not touched,
  // yet its next search uses the new name, for which there is no row.
  auto* material = dynamic_cast<ZQS::PARAM*>(OM_ask_object_of_tag(operation.ask_tag(PARAM_ATT_PART_MATERIAL)));
  ASSERT_NE(material, nullptr);
  material->set_name("BRASS");
  EXPECT_EQ(CAM_FEEDS_retrieve(&operation, &opts), CAM_FEEDS_NO_MATCH);
  // An empty material name gets a status of its own, apart from a search that found nothing.
  host::cam::set_part_material(&operation, "");
  EXPECT_EQ(CAM_FEEDS_retrieve(&operation, &opts), CAM_FEEDS_NO_PART_MATERIAL);
}

TEST_F(FeedsCoreTest, SpindleSpeedAndCutFeedFormulas) {
  struct Case {
    int part_units;
    double s, d, expected;
  };
  // In a metric part the speed is 1000*s/(pi*d): 100 and 10 give about 3183. In an inch part it is
  // 12*s/(pi*d): 100 and 0.5 give about 764. A diameter of 0 gives 0 instead of a division by
  // zero.
  for (const Case& c : {Case{PART_UNITS_MM, 100.0, 10.0, 100000.0 / (std::numbers::pi * 10.0)},
                        Case{PART_UNITS_INCH, 100.0, 0.5, 1200.0 / (std::numbers::pi * 0.5)},
                        Case{PART_UNITS_MM, 100.0, 0.0, 0.0}}) {
    // The formula reads the part units from the host and not from an argument, so they are set
    // before each call.
    host::set_part_units(c.part_units);
    EXPECT_DOUBLE_EQ(CAM_ask_spindle_speed(c.s, c.d), c.expected);
  }
  // Per minute the feed is tooth feed * flutes * spindle speed, 0.05*4*2000 = 400. Per revolution
  // the spindle speed drops out, 0.05*4 = 0.2.
  EXPECT_DOUBLE_EQ(CAM_ask_cut_feed_rate(0.05, 4, 2000.0, PARAM_FEED_UNIT_PER_MINUTE), 400.0);
  EXPECT_DOUBLE_EQ(CAM_ask_cut_feed_rate(0.05, 4, 2000.0, PARAM_FEED_UNIT_PER_REV), 0.2);
  EXPECT_DOUBLE_EQ(CAM_ask_cut_feed_rate(0.05, 0, 2000.0, PARAM_FEED_UNIT_PER_MINUTE), 0.0);
}

TEST_F(FeedsCoreTest, WriteBackKeepsUnchangedValuesInherited) {
  // Set on the group, not on the operation: the load below has to find 80 and 900 by inheritance.
  group.set_real(PARAM_ATT_SURFACE_SPEED, 80.0);
  group.set_subobject(PARAM_ask_feed_attribute(7), std::make_shared<ZQS::CPARAM_feed_value>(900.0, 1));
  PARAM_feedrate_opts_s opts;
  PARAM_ask_feedrate_opts(&operation, &opts);
  EXPECT_EQ(opts.param, &operation);
  EXPECT_DOUBLE_EQ(opts.surface_speed, 80.0);
  EXPECT_DOUBLE_EQ(opts.feeds[7], 900.0);
  opts.feeds[PARAM_kCutFeed] = 444.0;
  opts.units[PARAM_kCutFeed] = PARAM_FEED_UNIT_PER_REV;
  // The text field is a fixed array, so the copy is bounded by its size.
  host::copy_bounded(opts.range_text, sizeof opts.range_text, "LOW");
  PARAM_set_feedrate_opts(&opts);
  // The write-back skips values equal to those the object already sees. Copies of 80 and 900 on
  // the operation would cut it off from later changes to the group.
  EXPECT_FALSE(operation.has_own(PARAM_ATT_SURFACE_SPEED));
  EXPECT_FALSE(operation.has_own(PARAM_ask_feed_attribute(7)));
  EXPECT_TRUE(operation.has_own(PARAM_ask_feed_attribute(PARAM_kCutFeed)));
  EXPECT_DOUBLE_EQ(feed(operation, PARAM_kCutFeed)->value(), 444.0);
  EXPECT_EQ(feed(operation, PARAM_kCutFeed)->unit(), PARAM_FEED_UNIT_PER_REV);
  EXPECT_EQ(operation.ask_string(PARAM_ATT_RANGE_TEXT), "LOW");
  // The group's feed is not touched by the object's copy.
  EXPECT_DOUBLE_EQ(feed(group, PARAM_kCutFeed)->value(), 250.0);
}

TEST_F(FeedsCoreTest, LibraryRetrievalAndSetMachiningData) {
  PARAM_feedrate_opts_s opts;
  PARAM_ask_feedrate_opts(&operation, &opts);
  // Runs before any row is added: an empty library is reported apart from a library without a
  // match, by both calls.
  EXPECT_EQ(CAM_FEEDS_retrieve(&operation, &opts), CAM_FEEDS_NO_LIBRARY);
  EXPECT_EQ(OPR_set_machining_data(&operation), CAM_FEEDS_NO_LIBRARY);
  host::cam::add_feeds_library_row({"ALU", "HSS", "Finish", 200.0, 0.02, 40, 60});
  EXPECT_EQ(CAM_FEEDS_retrieve(&operation, &opts), CAM_FEEDS_RETRIEVED);
  // 200*1000/(pi*8) is about 7958. The cut feed is 0.02*4*7958, about 637; the row's 40 and 60 are
  // percentages of it for feeds 2 and 3, about 255 and 382.
  const double n = 200.0 * 1000.0 / (std::numbers::pi * 8.0);
  EXPECT_DOUBLE_EQ(opts.spindle_speed, n);
  EXPECT_DOUBLE_EQ(opts.feeds[PARAM_kCutFeed], 0.02 * 4 * n);
  EXPECT_DOUBLE_EQ(opts.feeds[2], 0.02 * 4 * n * 0.4);
  EXPECT_DOUBLE_EQ(opts.feeds[3], 0.02 * 4 * n * 0.6);
  EXPECT_FALSE(operation.has_own(PARAM_ATT_SURFACE_SPEED));  // retrieval alone writes nothing
  // Does the retrieval and stores the result on the operation, returning 0 on success; on failure
  // it passes on the status of the retrieval.
  EXPECT_EQ(OPR_set_machining_data(&operation), 0);
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_SURFACE_SPEED), 200.0);
  EXPECT_EQ(operation.ask_int(PARAM_ATT_SPINDLE_SWITCH), 1);
  // There is no row for "Rough", so the search fails although material and tool still match.
  operation.set_string(PARAM_ATT_CUT_METHOD, "Rough");
  EXPECT_EQ(OPR_set_machining_data(&operation), CAM_FEEDS_NO_MATCH);
  CAM_report_machining_data_error(CAM_FEEDS_NO_MATCH);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Set Machining Data");
}

TEST_F(FeedsCoreTest, ToolValuesComeFromTheObjectOrItsTool) {
  // The operation has no diameter of its own, so the value is looked up on its tool. Asked about
  // the tool itself, the same attribute counts as its own.
  EXPECT_EQ(PARAM_ask_tool_value_state(&operation, PARAM_ATT_TOOL_DIAMETER), PARAM_TOOL_VALUE_OF_TOOL);
  EXPECT_EQ(PARAM_ask_tool_value_state(&tool, PARAM_ATT_TOOL_DIAMETER), PARAM_TOOL_VALUE_OWN);
  operation.set_real(PARAM_ATT_TOOL_DIAMETER, 6.0);
  EXPECT_EQ(PARAM_ask_tool_value_state(&operation, PARAM_ATT_TOOL_DIAMETER), PARAM_TOOL_VALUE_OWN);
  // Undefined for the class outranks the object's own value: the 6.0 set above is still there, but
  // the state no longer reports it.
  PARAM_class_set_undefined(CAM_CLASS_MILL_OPER, PARAM_ATT_TOOL_DIAMETER);
  EXPECT_EQ(PARAM_ask_tool_value_state(&operation, PARAM_ATT_TOOL_DIAMETER), PARAM_TOOL_VALUE_UNDEFINED);
  EXPECT_EQ(OPR_ask_tool(&operation), &tool);
  EXPECT_TRUE(CAM_is_operation(&operation));
  EXPECT_FALSE(CAM_is_operation(&group));
  EXPECT_FALSE(CAM_is_operation(&tool));
  ZQS::PARAM meop{"ME", CAM_CLASS_MEOP};
  // Null until a represented operation is set. The last check below shows that a milling operation
  // gives null as well, since the question is meant for equipment operations.
  EXPECT_EQ(MEOP_ask_operation(&meop), nullptr);
  meop.set_tag(PARAM_ATT_REPRESENTED_OPERATION, operation.GetTag());
  EXPECT_EQ(MEOP_ask_operation(&meop), &operation);
  EXPECT_EQ(MEOP_ask_operation(&operation), nullptr);
}

TEST_F(FeedsCoreTest, OperationTypesHaveTheNamesTheHostGaveThem) {
  EXPECT_EQ(OPR_ask_type_name(260), "Operation Type 260");
  OPR_set_type_name(260, "Cavity Mill");
  EXPECT_EQ(OPR_ask_type_name(260), "Cavity Mill");
  // Naming type 260 leaves its neighbour with the default, which is made from the number.
  EXPECT_EQ(OPR_ask_type_name(261), "Operation Type 261");
}

TEST_F(FeedsCoreTest, OldStyleOperationDataIsThereOnlyWhileLoaded) {
  ZQS::PARAM old{"OLD", CAM_CLASS_OLDOPR};
  // Storing the data does not load it: the next check still gets null, and the data shows after
  // OLDOPR_load.
  host::cam::set_oldopr_data(&old, OLDOPR_data_s{0});
  EXPECT_EQ(OLDOPR_ask_data(&old), nullptr);
  OLDOPR_load(&old);
  ASSERT_NE(OLDOPR_ask_data(&old), nullptr);
  EXPECT_EQ(OLDOPR_ask_data(&old)->cut_moves, 0);
  OLDOPR_unload(&old);
  EXPECT_FALSE(OLDOPR_is_loaded(&old));
  OLDOPR_load(&operation);  // not an old-style operation
  EXPECT_FALSE(OLDOPR_is_loaded(&operation));
  // Counts loads and does not fall at the unload, so a caller that loads twice would show up here.
  EXPECT_EQ(host::cam::oldopr_load_count(&old), 1);
  host::cam::set_navigator_selection({&old, &operation});
  EXPECT_THAT(host::cam::navigator_selection(), ElementsAre(&old, &operation));
}

// ---- turning feeds -----------------------------------------------------------------------

TEST_F(FeedsCoreTest, TurningFeedIndexesTheirLabelsTypesAndAttributes) {
  struct Case {
    int feed;
    bool of_turn;
    const char* label;
    int type;
    int attribute;
  };
  // Indexes 0 to 10 are the general feeds: they have a label and a type but no turning attribute,
  // hence -1. From 11 on the attribute in these rows is 4100 plus the index, so 13 gives 4113. The
  // rows -1 and 43 lie just outside the range.
  const Case cases[] = {
      {-1, false, "", -1, -1},
      {0, false, "Rapid", PARAM_FEEDRATE_NON_CUT, -1},
      {5, false, "Cut", PARAM_FEEDRATE_CUT, -1},
      {10, false, "Departure", PARAM_FEEDRATE_CUT, -1},
      {11, true, "Plunge", PARAM_FEEDRATE_CUT, 4111},
      {13, true, "Start Length", PARAM_FEEDRATE_LENGTH, 4113},
      {15, true, "End Length", PARAM_FEEDRATE_LENGTH, 4115},
      {19, true, "Rough Retract", PARAM_FEEDRATE_NON_CUT, 4119},
      {36, true, "Ramp In Length", PARAM_FEEDRATE_LENGTH, 4136},
      {38, true, "Ramp Out Length", PARAM_FEEDRATE_LENGTH, 4138},
      {42, true, "Teach Retract", PARAM_FEEDRATE_NON_CUT, 4142},
      {43, false, "", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feed);
    EXPECT_EQ(PARAM_is_feed_index_of_turn(c.feed), c.of_turn);
    EXPECT_STREQ(PARAM_ask_label_of_feed_index(c.feed), c.label);
    EXPECT_EQ(PARAM_ask_feedrate_type_of_feed_index(c.feed), c.type);
    EXPECT_EQ(PARAM_ask_turn_feed_attribute(c.feed), c.attribute);
  }
  // Every index 0 to 42 has a label of its own.
  std::vector<std::string> labels;
  for (int feed = 0; feed < PARAM_kTurnFeedCount; ++feed) labels.emplace_back(PARAM_ask_label_of_feed_index(feed));
  // Sorting puts equal labels side by side, where adjacent_find sees them. Empty labels are
  // counted separately, because a single one would not be a duplicate.
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(std::adjacent_find(labels.begin(), labels.end()), labels.end());
  EXPECT_EQ(std::count(labels.begin(), labels.end(), std::string()), 0);
}

TEST_F(FeedsCoreTest, TurningOptionsLoadAndStoreOnlyWhatChanged) {
  PARAM_turn_feedrate_opts_s opts;
  PARAM_turn_load_feedrate_opts(&operation, &opts);
  EXPECT_TRUE(opts.loaded);
  EXPECT_EQ(opts.attributes[12], 4112);
  EXPECT_EQ(opts.attributes[5], 0) << "a general feed's slot of the turning options stays unused";
  opts.values[12] = 0.4;
  opts.units[12] = PARAM_FEED_UNIT_PER_REV;
  opts.values[3] = 9.0;  // the turning options' own slot of a general feed: never stored
  opts.max_length_switch = 1;
  opts.max_length = 2.5;
  opts.engage_speed = 300.0;
  opts.feeds.preset_rpm = 500.0;
  // Called with true, it stores the edited values on the operation; it also ends the loaded state,
  // so another edit would need a new load.
  PARAM_turn_unload_feedrate_opts(&opts, true);
  EXPECT_FALSE(opts.loaded);
  // Read into a fresh struct, so the values checked come from the operation and not from the
  // struct edited above.
  PARAM_turn_feedrate_opts_s back;
  host::cam::read_turn_feedrate_opts(&operation, &back);
  EXPECT_DOUBLE_EQ(back.values[12], 0.4);
  EXPECT_EQ(back.units[12], PARAM_FEED_UNIT_PER_REV);
  EXPECT_DOUBLE_EQ(back.values[3], 0.0);
  // The general feed 3 lives in its own attribute of the operation and must not have taken the 9.0
  // either.
  EXPECT_NE(feed(operation, 3)->value(), 9.0);
  EXPECT_EQ(operation.ask_int(PARAM_ATT_MAX_LENGTH_STATUS), 1);
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_MAX_LENGTH), 2.5);
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_ENGAGE_SPEED), 300.0);
  EXPECT_DOUBLE_EQ(operation.ask_real(PARAM_ATT_PRESET_RPM), 500.0);
  // Values the object has already are not written again: inherited ones stay inherited.
  EXPECT_FALSE(operation.has_own(PARAM_ATT_MIN_LENGTH));
  EXPECT_FALSE(operation.has_own(PARAM_ask_turn_feed_attribute(20)));
}

TEST_F(FeedsCoreTest, FeedsTurnBuilderCommitsOnceAndGoesAtTheUpdate) {
  // A copy, while the later counts are a reference. With a reference here both would show the same
  // numbers and the differences would be 0.
  const host::cam::FeedsTurnBuilderCounts before = host::cam::feeds_turn_builder_counts();
  // Null in, null out. This call is not counted: created rises by just 1 over the whole test.
  EXPECT_EQ(ZQS::CamBuilder::FeedsTurnBuilderFactory::Create(nullptr), nullptr);
  auto* builder = ZQS::CamBuilder::FeedsTurnBuilderFactory::Create(&operation);
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(builder->GetParamObject(), &operation);
  // Edits the builder's own options; the operation gets the value at the commit.
  builder->Options().values[30] = 1.5;
  EXPECT_EQ(builder->Commit(), 0);
  EXPECT_EQ(builder->Commit(), 1) << "a second commit does nothing";
  PARAM_turn_feedrate_opts_s back;
  host::cam::read_turn_feedrate_opts(&operation, &back);
  EXPECT_DOUBLE_EQ(back.values[30], 1.5);
  // Kept before the deletion, because the builder pointer must not be used after the update. The
  // tag can still be looked up then and gives null.
  const std::uint32_t tag = builder->GetTag();
  UPDATE_log_entity_to_delete(tag);
  EXPECT_NE(OM_ask_object_of_tag(tag), nullptr) << "logged, not yet deleted";
  UPDATE_do_update();
  EXPECT_EQ(OM_ask_object_of_tag(tag), nullptr);
  const host::cam::FeedsTurnBuilderCounts& after = host::cam::feeds_turn_builder_counts();
  EXPECT_EQ(after.created, before.created + 1);
  EXPECT_EQ(after.committed, before.committed + 1);
  EXPECT_EQ(after.deleted, before.deleted + 1);
}

// Replaces the keys of the base fixture with ones found in the sample libraries, so that a record
// matches unless a test changes a key.
class MachiningDataRecordTest : public FeedsCoreTest {
 protected:
  MachiningDataRecordTest() {
    // The libraries are set up under the sandbox, which exists by now: members are built before
    // the constructor body runs.
    host::testing::use_sample_data_libraries(sandbox.root() / "mcd");
    tool.set_string(PARAM_ATT_TOOL_MATERIAL, "CARBIDE");
    host::cam::set_part_material(&operation, "STEEL");
    operation.set_string(PARAM_ATT_CUT_METHOD, "ROUGH");
  }
  host::testing::Sandbox sandbox;
  ZID_arssion session;
  ZAD_TCL tcl;
};

TEST_F(MachiningDataRecordTest, TheRecordOfTheThreeKeysBecomesTheInterpretersVariables) {
  // Has to be set before the load, since the test is about what the load removes.
  tcl.set_variable("profile_percent", "7");  // a value of an earlier record goes
  CAM_MACH_DATA_load_record(&session, &tcl, &operation);
  // THSO_00041 in millimetres (the work part is metric).
  EXPECT_EQ(tcl.ask_variable("surface_speed"), "152.4");
  EXPECT_EQ(tcl.ask_variable("feed_per_tooth"), "0.1524");
  EXPECT_EQ(tcl.ask_variable("engage_percent"), "50");
  EXPECT_EQ(tcl.ask_variable("first_cut_percent"), "80");
  EXPECT_EQ(tcl.ask_variable("retract_percent"), "200");
  // The record has no such value. Leaving the 7 in place would mix two records in one interpreter.
  EXPECT_FALSE(tcl.has_variable("profile_percent"));
  EXPECT_FALSE(tcl.has_variable("accelerate_percent"));
}

TEST_F(MachiningDataRecordTest, NoMatchingRecordOrNoLibraryRaises) {
  struct Case {
    const char* part_material;
    const char* tool_material;
    const char* cut_method;
    int code;
  };
  const Case cases[] = {
      {"BRASS", "CARBIDE", "ROUGH", CAM_MACH_DATA_kNoMatch},  // no such part material in its library
      {"STEEL", "CERAMIC", "ROUGH", CAM_MACH_DATA_kNoMatch},
      {"STEEL", "CARBIDE", "FACE", CAM_MACH_DATA_kNoMatch},  // a cut method without a record
      {"", "", "", CAM_MACH_DATA_kNoMatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.part_material << "/" << c.tool_material << "/" << c.cut_method);
    // Each row sets all three keys, so none depends on what the row before it left.
    host::cam::set_part_material(&operation, c.part_material);
    tool.set_string(PARAM_ATT_TOOL_MATERIAL, c.tool_material);
    operation.set_string(PARAM_ATT_CUT_METHOD, c.cut_method);
    try {
      CAM_MACH_DATA_load_record(&session, &tcl, &operation);
      // Not fatal, so one row that fails to raise does not hide the results of the rows after it.
      ADD_FAILURE() << "no error";
    } catch (const host::Error& error) {
      EXPECT_EQ(error.code(), c.code);
    }
  }
  // An empty path takes the library away, so this comes last. The keys are still the empty ones of
  // the last row, yet the error is the missing database and not a missing match: the library is
  // looked for first.
  host::cam::set_data_library_file(CAM_data_library::machining_data, {});
  try {
    CAM_MACH_DATA_load_record(&session, &tcl, &operation);
    ADD_FAILURE() << "no error";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), LIB_kNoDatabase);
  }
}

}  // namespace
