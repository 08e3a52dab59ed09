// The platform's properties dialog: what it starts with, what OK applies,
// what it refuses, and that the rename can be undone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/undo.hpp"
#include "host/properties_dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace properties_dialog_test {

using ZQS::Karvel::PropertiesDialogData;

// Drives the properties dialog's data object against two operations of a sample session, both
// through the dialog command and by calling Commit directly. The data object is built from object
// tags, edited with SetName and SetDescription, and writes to the object when it is applied. A
// refused name is reported in a message box, which the scripted user interface has to answer.
class PropertiesDialogTest : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  PARAM* op = sample.objects().cavity_mill;
  PARAM* other = sample.objects().drilling;
};

TEST_F(PropertiesDialogTest, OneObjectIsShownAndOkAppliesItsNameAndDescriptionUndoably) {
  PropertiesDialogData data({op->GetTag()});
  EXPECT_EQ(data.GetName(), "CAVITY_MILL");
  EXPECT_EQ(data.GetDescription(), "Cavity Mill");
  const UNDO_mark_t mark = UNDO_set_mark("before");
  // The callback plays the user while UIFW_create_command runs, so it must be registered before
  // that call. It edits the caller's own data object, which the address check confirms.
  ui.builder(true, [&](ZQS::OM::Object* d) {
    auto* shown = dynamic_cast<PropertiesDialogData*>(d);
    ASSERT_EQ(shown, &data);
    shown->SetName("ROUGH_1");
    shown->SetDescription("First roughing");
  });
  EXPECT_EQ(UIFW_create_command(KARVEL_kPropertiesClass, &data, nullptr), UIFW_ANSWER_OK);
  EXPECT_EQ(op->name(), "ROUGH_1");
  EXPECT_EQ(op->description, "First roughing");
  UNDO_undo_to_mark(mark);
  EXPECT_EQ(op->name(), "CAVITY_MILL");
}

TEST_F(PropertiesDialogTest, RefusedNamesChangeNothingAndTheOwnNameInAnotherCaseIsAccepted) {
  struct Case {
    const char* name;
    std::string error;  // "" accepted
    std::string after;
  };
  // The rows share one operation and run in order. The accepted row comes last because it really
  // renames the operation, after which the rows expecting CAVITY_MILL would fail. The drilling row
  // shows that a clash with another object ignores case.
  const Case cases[] = {
      {"", "The name \"\" is not valid.", "CAVITY_MILL"},
      {"two words", "The name \"two words\" is not valid.", "CAVITY_MILL"},
      {"drilling", "The name drilling already exists.", "CAVITY_MILL"},
      {"Cavity_Mill", "", "Cavity_Mill"},  // its own name in another case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PropertiesDialogData data({op->GetTag()});
    data.SetName(c.name);
    data.SetDescription("changed");
    const std::size_t messages = ui.messages().size();
    // The answer is queued before Commit because the message box opens inside it. An accepted name
    // opens none, so nothing is queued for it.
    if (!c.error.empty()) ui.answer("OK");
    EXPECT_EQ(data.Commit(), c.error.empty() ? 0 : 1);
    EXPECT_EQ(op->name(), c.after);
    // Name and description are applied together or not at all: a refused name also holds back a
    // valid description.
    EXPECT_EQ(op->description, c.error.empty() ? "changed" : "Cavity Mill");
    if (c.error.empty()) {
      EXPECT_EQ(ui.messages().size(), messages);
    } else {
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().title, "Properties");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.error});
    }
  }
}

TEST_F(PropertiesDialogTest, SeveralOrUnknownObjectsHaveNothingToApply) {
  // Two objects, a tag that names no object, and no tags at all.
  const std::vector<std::vector<std::uint32_t>> tag_sets = {{op->GetTag(), other->GetTag()}, {0}, {}};
  for (const auto& tags : tag_sets) {
    PropertiesDialogData data(tags);
    EXPECT_EQ(data.GetName(), "");
    data.SetName("RENAMED");
    // Commit answers 0 here although nothing was renamed, so 0 means that nothing was refused, not
    // that something changed.
    EXPECT_EQ(data.Commit(), 0);
    EXPECT_EQ(op->name(), "CAVITY_MILL");
    EXPECT_EQ(other->name(), "DRILLING");
  }
}

}  // namespace properties_dialog_test
