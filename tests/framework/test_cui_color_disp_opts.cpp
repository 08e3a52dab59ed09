/*
 * Shows the colour dialog for several legacy operation codes and checks its rows: the labels come
 * from the global operation type, the rows from the mask.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_param_disp_opts.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/toolkit/items.hpp"
#include "host_test.hpp"

namespace colour_dialog_test {
namespace {

class ColourDialogTest : public host::testing::HostTest {};

TEST_F(ColourDialogTest, RowsArePickersNamedByTheLegacyOperationThenSetAll) {
  struct Case {
    int code;
    std::vector<std::string> names;
  };
  // Three bits are set, 8 + 32 + 256 = 296, and each gives one colour row.
  const int mask = (1 << 3) | (1 << 5) | (1 << 8);
  const std::vector<Case> cases = {
      {100, {"First Cut", "Cut", "Side Cut"}},
      {210, {"First Pass", "Cut", "Cross Feed"}},
      {211, {"First Pass", "Cut", "Cross Feed"}},
      {700, {"First Cut", "Cutting", "Finish Cut"}},
  };
  for (const Case& c : cases) {
    globap().operation_type = c.code;
    int colours[CUI_kColourArraySize] = {};
    // The answer is queued before the call that shows the dialog.
    ui.ok();
    EXPECT_EQ(cui_color_disp_opts(colours, &mask), 3);
    const auto& d = ui.dialogs().back();
    // Three colour rows, the separator and the "Set All To:" picker make five items.
    ASSERT_EQ(d.at_show.size(), 5u) << c.code;
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(d.at_show[i].label, c.names[i]) << c.code;
      EXPECT_EQ(d.at_show[i].kind, MT_KIND_COLOR_BUTTON) << c.code;
    }
    EXPECT_EQ(d.at_show[3].kind, MT_KIND_SEPARATOR);
    EXPECT_EQ(d.at_show[4].label, "Set All To:");
    EXPECT_EQ(d.at_show[4].kind, MT_KIND_COLOR_BUTTON);
    EXPECT_EQ(d.at_show[4].value, "1");
  }
}

}  // namespace
}  // namespace colour_dialog_test
