// The help context stack: the context on top is what a dialog shows as its help.
#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "adapters.hpp"
#include "dialog_builder.hpp"
#include "host/toolkit/help.hpp"
#include "toolkit/help_guard.hpp"
#include "host_test.hpp"

namespace {

using host::testing::DialogBuilder;
using host::testing::HostTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class HelpTest : public HostTest {};

TEST_F(HelpTest, StackAnswersItsTop) {
  // An empty stack answers an empty context, which is also what a dialog shown without one
  // records.
  EXPECT_EQ(host::help_current_context(), "");
  HELP_push_context("UI_CAM_SETUP");
  HELP_push_context("UI_CAM_CAVITY_MILL");
  EXPECT_EQ(host::help_current_context(), "UI_CAM_CAVITY_MILL");
  // Listed from the bottom up, so the context pushed last is at the end.
  EXPECT_THAT(host::help_stack(), ElementsAre("UI_CAM_SETUP", "UI_CAM_CAVITY_MILL"));
  HELP_pop_context();
  EXPECT_EQ(host::help_current_context(), "UI_CAM_SETUP");
  HELP_pop_context();
  EXPECT_THAT(host::help_stack(), IsEmpty());
}

TEST_F(HelpTest, PopOnAnEmptyStackIsNotedNotFatal) {
  HELP_pop_context();
  EXPECT_THAT(host::help_stack(), IsEmpty());
  // The extra pop leaves one line in the log and the stack as it was; nothing is thrown.
  ASSERT_EQ(ctx().log().size(), 1u);
  EXPECT_THAT(ctx().log()[0], HasSubstr("empty"));
}

TEST_F(HelpTest, ContextStillPushedAppearsInTheLeakReport) {
  // Left on the stack on purpose: the report names the context until the pop below removes it.
  HELP_push_context("UI_FORGOTTEN");
  auto report = ctx().leakReport();
  ASSERT_EQ(report.size(), 1u);
  EXPECT_THAT(report[0], HasSubstr("UI_FORGOTTEN"));
  HELP_pop_context();
  EXPECT_THAT(ctx().leakReport(), IsEmpty());
}

TEST_F(HelpTest, DialogShowsTheContextOnTopWhenItComesUp) {
  DialogBuilder first;
  first.add(MT_KIND_LABEL, "Nothing to set");
  DialogBuilder second;
  second.add(MT_KIND_LABEL, "Nothing either");
  // Queues the answers for both dialogs before either is shown.
  ui.ok().ok();
  {
    // The guard pushes the context and takes it off again at the closing brace, so the second
    // dialog comes up with none.
    host::HelpContextGuard guard("UI_CAM_DRILLING");
    first.show("Drilling");
  }
  second.show("No help");
  ASSERT_EQ(ui.dialogs().size(), 2u);
  EXPECT_EQ(ui.dialogs()[0].help_context, "UI_CAM_DRILLING");
  EXPECT_EQ(ui.dialogs()[1].help_context, "");
}

}  // namespace
