// The Edit command on a tool, through the tool dialog class as the session's
// creator table gives it: a modified tool that came from an external library
// keeps its change only when the user says so; otherwise the edit's undo
// takes the change back, library mark and all.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/undo.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_setup_edit.hpp"
#include "navigator_fixture.hpp"
#include "tools/ui_cutter.hpp"

namespace edit_tool_test {

constexpr int kDiameter = 1000;

class ToolEditTest : public navigator_testing::NavigatorTest {
 protected:
  ToolEditTest() {
    UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
    std::memcpy(saved_, table, sizeof(saved_));
    std::memset(table, 0, sizeof(saved_));
    table[0] = UI_CAM_ui_objects_s{CAM_CLASS_CUTTER, "mill_tool", UI_CUTTER_create_dialog};
    table[1].class_id = UI_CAM_kEndRow;
    ont->client_data = &sample.record();
  }
  ~ToolEditTest() override { std::memcpy(UI_ZID_arssion_ask_index_att(), saved_, sizeof(saved_)); }

 private:
  UI_CAM_ui_objects_s saved_[UI_CAM_kCreatorRows];
};

TEST_F(ToolEditTest, ALibraryToolKeepsItsChangeOnlyWhenTheUserSaysYes) {
  struct Case {
    const char* button;
    double diameter;  // afterwards
    bool library_mark;
  };
  const Case cases[] = {
      {"&Yes", 20.0, false},
      {"&No", 12.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    PARAM* tool = objects().mill_d12;
    ASSERT_EQ(tool->ask_length(kDiameter), 12.0);
    CUTTER_set_external_library_mark(tool, true);
    const int marks = UNDO_ask_mark_count();
    const std::size_t messages = ui.messages().size();
    ui.expect("Milling Tool-5 Parameters").set("(D) Diameter", "20").ok().answer(c.button);

    EXPECT_EQ(UI_SETUP_oper_edit(ont, navigator_testing::ring_of({tool}).get()), 1);
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().title, "Edit Tool");
    EXPECT_EQ(tool->ask_length(kDiameter), c.diameter);
    EXPECT_EQ(CUTTER_ask_external_library_mark(tool), c.library_mark);
    // A kept change is one undo step of its own; a refused one leaves none.
    EXPECT_EQ(UNDO_ask_mark_count(), marks + (c.library_mark ? 0 : 1));
    if (!c.library_mark) {
      EXPECT_EQ(host::undo_marks().back().name, "Edit MILL_D12");
      ASSERT_TRUE(UNDO_user_undo());
      EXPECT_EQ(tool->ask_length(kDiameter), 12.0);
      EXPECT_TRUE(CUTTER_ask_external_library_mark(tool));
    }
  }
}

}  // namespace edit_tool_test
