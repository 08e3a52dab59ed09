// Teach Features: the teaching builder made through the setup, its dialog
// inside the navigator's busy state, the builder destroyed afterwards, and
// a failure shown under "Teach Features".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/feature_teaching.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/journal.hpp"
#include "host/toolkit/menubar.hpp"
#include "mfnav_fixture.hpp"

namespace {

using mfnav_testing::MfNavTest;

// Starts the navigator for each test and looks up the Teach Features command by its id. A test
// queues teach() as the user's part of the dialog; it runs while the command executes and leaves
// its findings in seen and builder_tag, which the test reads afterwards.
class MfNavTeachTest : public MfNavTest {
 protected:
  void SetUp() override {
    Start();
    command = app->FindCommand(19579);
  }
  // What the dialog saw of the navigator while it ran.
  struct BusyState {
    // The flags start as false, so a dialog that never ran cannot pass for one that saw the busy
    // state.
    bool da1_open = false;
    bool client_dropped = false;
    bool special = false;
  };
  // The user names the kind and picks its faces, and reads the busy state.
  std::function<void(ZQS::OM::Object*)> teach(const std::string& name, std::vector<tag_t> faces) {
    // Name and faces are captured by value because the function runs later, inside the dialog,
    // when the arguments of teach() are gone. A failed ASSERT_NE leaves just this function, not
    // the test.
    return [this, name, faces](ZQS::OM::Object* data) {
      auto* builder = dynamic_cast<ZQS::CamBuilder::FeatureTeaching*>(data);
      ASSERT_NE(builder, nullptr) << "the dialog works on the teaching builder";
      // The tag is kept and not the pointer: the builder is destroyed after the dialog, and
      // looking the tag up then has to give nullptr.
      builder_tag = builder->GetTag();
      seen = {app->IsDA1Open(), app->GetSelectionClient() == ZQS::Nav::kNoSelectionClient,
              smUIinState(SM_UI_STATE_SPECIAL)};
      builder->name = name;
      builder->faces = faces;
    };
  }
  // The counterpart of the three flags in seen. It is used after OK, Cancel and a failure alike,
  // as the busy state must end on each of these ways out.
  void ExpectIdleAfterwards() {
    EXPECT_FALSE(app->IsDA1Open());
    EXPECT_NE(app->GetSelectionClient(), ZQS::Nav::kNoSelectionClient) << "the selection client is back";
    EXPECT_FALSE(smUIinState(SM_UI_STATE_SPECIAL));
  }
  ZQS::Nav::NavigatorCommand* command = nullptr;
  tag_t builder_tag = 0;
  BusyState seen;
};

TEST_F(MfNavTeachTest, OkTeachesTheKindInsideTheBusyStateAndDestroysTheBuilder) {
  ASSERT_NE(command, nullptr) << "the feature view offers Teach Features";
  EXPECT_EQ(command->GetCommandName(), std::string("Teach Features"));
  // Noted before the command runs, so that the comparison below sees the lines of this command
  // alone.
  const std::size_t journal = host::journal().size();
  // True answers the dialog with OK, false with Cancel; the function fills the builder in either
  // case.
  ui.builder(true, teach("SLOT_T", {101, 102}));
  EXPECT_TRUE(command->DoExecute(app->GetView(0), -1));

  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::FeatureTeaching");
  EXPECT_TRUE(ui.builders()[0].create) << "run by the framework's create command";
  EXPECT_TRUE(seen.da1_open);
  EXPECT_TRUE(seen.client_dropped);
  EXPECT_TRUE(seen.special);
  ExpectIdleAfterwards();

  const std::uint32_t setup = SETUP_ask_tag(SETUP_ask_current_setup());
  ASSERT_EQ(host::cam::taught_features().size(), 1u);
  EXPECT_EQ(host::cam::taught_features()[0].name, "SLOT_T");
  EXPECT_EQ(host::cam::taught_features()[0].faces, (std::vector<tag_t>{101, 102}));
  EXPECT_EQ(host::cam::taught_features()[0].setup, setup);
  EXPECT_EQ(OM_ask_object_of_tag(builder_tag), nullptr) << "the builder is destroyed";
  const std::vector<std::string> lines(host::journal().begin() + static_cast<long>(journal), host::journal().end());
  // Exactly two lines in this order: the builder is created for the current setup's tag and
  // destroyed last, by its own tag.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "CAM.CAMSetup.CreateFeatureTeachingBuilder(" + std::to_string(setup) + ", 0)",
                       "Builder.Destroy(" + std::to_string(builder_tag) + ")",
                   }));
}

TEST_F(MfNavTeachTest, CancelTeachesNothingAndStillDestroysTheBuilder) {
  // The user fills in a name and a face before cancelling, so an empty list of taught features
  // shows that the entries were discarded.
  ui.builder(false, teach("SLOT_T", {101}));
  EXPECT_TRUE(command->DoExecute(app->GetView(0), -1));
  EXPECT_TRUE(host::cam::taught_features().empty());
  EXPECT_EQ(OM_ask_object_of_tag(builder_tag), nullptr);
  ExpectIdleAfterwards();
  EXPECT_TRUE(command->IsAvailable(app->GetView(0), -1)) << "always offered";
}

TEST_F(MfNavTeachTest, WithoutASetupTheFailureIsShownUnderTeachFeaturesAndTheBusyStateEnds) {
  SETUP* setup = SETUP_ask_current_setup();
  SETUP_set_current_setup(nullptr);
  const std::size_t log_lines = ctx().log().size();
  EXPECT_TRUE(command->DoExecute(app->GetView(0), -1));
  // The setup is put back before the checks, so a failing ASSERT cannot leave the session without
  // one.
  SETUP_set_current_setup(setup);
  EXPECT_TRUE(ui.builders().empty()) << "no dialog without a builder";
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Teach Features");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"There is no setup to teach features in."}));
  ASSERT_EQ(ctx().log().size(), log_lines + 1) << "logged and acknowledged";
  EXPECT_NE(ctx().log().back().find("There is no setup to teach features in."), std::string::npos);
  ExpectIdleAfterwards();
}

TEST_F(MfNavTeachTest, ANavigatorViewOfAnotherNavigatorDoesNothing) {
  // A null view returns false and opens nothing, whereas the failure without a setup returns true,
  // because there the command did run and reported it.
  EXPECT_FALSE(command->DoExecute(nullptr, -1));
  EXPECT_TRUE(ui.builders().empty());
  EXPECT_FALSE(app->IsDA1Open());
}

}  // namespace
