// The journalled calls of the create dialogs: an operation through
// "CAM.OperationCollection" and feature geometry through
// "CAM.NCGroupCollection", each written to the journal, refusals passed on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/cam/collections.hpp"
#include "host/cam/features.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host_test.hpp"
#include "operation/ui_oper_setup_journal.hpp"
#include "sample_setup.hpp"
#include "sample_templates.hpp"

namespace create_journal_test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Drives the journalled create calls against a sample setup and checks three things after each
// call: the tag handed back, the objects in the setup and the lines in the journal. The fixture
// makes its session the current one for the length of a test. Tests pass tags, not pointers, and
// turn a result back into an object with CSO_ask_object_of_tag. Calls that succeed must add their
// object, while refused calls must throw host::Error and leave everything as it was.
class CreateJournalTest : public host::testing::HostTest {
 protected:
  // Members are built before this body runs, so the session passed on here is complete and the
  // sample already exists.
  CreateJournalTest() {
    host::testing::use_sample_templates();
    ZID_arssion_set_current(&session);
  }
  // This body runs before the members are destroyed, so the current session is reset while the
  // session object still exists.
  ~CreateJournalTest() override { ZID_arssion_set_current(nullptr); }
  tag_t tag(const PARAM* object) { return object->GetTag(); }

  ZID_arssion session;
  host::testing::SampleSession sample;
  // Both references point into sample, so they must stay declared after it.
  SETUP& setup = sample.setup();
  const host::testing::SampleObjects& o = sample.objects();
};

TEST_F(CreateJournalTest, AnOperationIsMadeUnderItsFourParentsThroughTheJournal) {
  struct Row {
    bool name_is_default;
    const char* name;
    const char* made;
  };
  // With the flag false the given name is used; with it true the name argument is passed over and
  // "ignored" gives FACE_MILLING. That default is still free, because the first row made MY_FACE.
  const Row rows[] = {{false, "MY_FACE", "MY_FACE"}, {true, "ignored", "FACE_MILLING"}};
  for (const Row& row : rows) {
    const std::size_t lines = host::journal().size();
    tag_t made = NULL_TAG;
    UI_ONT__create_operation(setup.tag(), tag(o.program), tag(o.mill_rough), tag(o.mill_d12), tag(o.workpiece),
                             "general", "FACE_MILLING", row.name_is_default, row.name, &made);
    PARAM* op = CSO_ask_object_of_tag(made);
    ASSERT_NE(op, nullptr) << row.name;
    EXPECT_EQ(op->name(), row.made);
    EXPECT_EQ(PARAM_ask_class_id(op), CAM_CLASS_PMOP_FC);
    EXPECT_EQ(setup.parent(op, CAM_VIEW_PROGRAM), o.program);
    EXPECT_EQ(setup.parent(op, CAM_VIEW_METHOD), o.mill_rough);
    EXPECT_EQ(setup.parent(op, CAM_VIEW_MACHINE), o.mill_d12);
    EXPECT_EQ(setup.parent(op, CAM_VIEW_GEOMETRY), o.workpiece);
    // The count is checked before back() is read, so the last line is known to belong to this
    // call.
    ASSERT_EQ(host::journal().size(), lines + 1);
    EXPECT_THAT(host::journal().back(), HasSubstr("CAM.OperationCollection.CreateOperation("));
  }
}

TEST_F(CreateJournalTest, FeatureGeometryIsMadeFromTheGivenFeaturesThroughTheGroupCollection) {
  const tag_t features[] = {MFM_create_feature("POCKET", "POCKET_1"), MFM_create_feature("POCKET", "POCKET_2")};
  tag_t made = NULL_TAG;
  UI_ONT__create_feature_geometry_group(setup.tag(), tag(o.workpiece), 2, features, "general", "POCKET_GEOMETRY",
                                        false, "POCKETS", &made);
  PARAM* geometry = CSO_ask_object_of_tag(made);
  ASSERT_NE(geometry, nullptr);
  EXPECT_EQ(geometry->name(), "POCKETS");
  EXPECT_EQ(PARAM_ask_class_id(geometry), CAM_CLASS_FBM_GEOM);
  EXPECT_EQ(setup.parent(geometry, CAM_VIEW_GEOMETRY), o.workpiece);
  // ElementsAre also fixes the order: the group keeps the features as they were given.
  EXPECT_THAT(FBM_geom_ask_features(geometry), ElementsAre(features[0], features[1]));
  EXPECT_THAT(host::journal().back(), HasSubstr("CAM.NCGroupCollection.CreateFeatureGeometryGroup("));
}

TEST_F(CreateJournalTest, TheCoresRefusalsReachTheCallerAndMakeNothing) {
  const tag_t feature = MFM_create_feature("POCKET", "POCKET_1");
  const tag_t no_feature = 987654;
  struct Row {
    const char* what;
    std::function<void(tag_t*)> call;
    int code;
  };
  const Row rows[] = {
      {"name taken",
       [&](tag_t* made) {
         UI_ONT__create_operation(setup.tag(), tag(o.program), tag(o.mill_rough), tag(o.mill_d12), tag(o.workpiece),
                                  "general", "FACE_MILLING", false, "cavity_mill", made);
       },
       CAM_kNameExists},
      {"unknown subtype",
       [&](tag_t* made) {
         UI_ONT__create_operation(setup.tag(), tag(o.program), tag(o.mill_rough), tag(o.mill_d12), tag(o.workpiece),
                                  "general", "NO_SUCH", false, "X", made);
       },
       CAM_kCreateError},
      {"not a feature",
       [&](tag_t* made) {
         // One real feature beside a tag that is none: a single bad entry must refuse the whole
         // group.
         const tag_t features[] = {feature, no_feature};
         UI_ONT__create_feature_geometry_group(setup.tag(), tag(o.workpiece), 2, features, "general",
                                               "POCKET_GEOMETRY", false, "POCKETS", made);
       },
       CAM_kCreateError},
  };
  for (const Row& row : rows) {
    const std::size_t objects = setup.object_count();
    const std::size_t lines = host::journal().size();
    tag_t made = NULL_TAG;
    try {
      row.call(&made);
      // Reached only when the call returns without throwing, which is itself a failure.
      ADD_FAILURE() << row.what << ": made";
    } catch (const host::Error& error) {
      EXPECT_EQ(error.code(), row.code) << row.what;
    }
    // The result tag keeps the NULL_TAG set before the call.
    EXPECT_EQ(made, NULL_TAG) << row.what;
    EXPECT_EQ(setup.object_count(), objects) << row.what;
    EXPECT_EQ(host::journal().size(), lines) << row.what;
  }
}

}  // namespace create_journal_test
