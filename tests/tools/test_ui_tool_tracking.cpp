/*
 * Checks the helpers behind a turning tool's tracking point: the maps between figure cells and P
 * numbers, the offsets that follow a moved point, and the questions asked about a mismatched
 * workspace or a library tool. Button answers are queued with ui.answer before the call that opens
 * the message box, and the box is read afterwards from ui.messages(), which keeps growing within a
 * test. The fixture gives each test a WCS at (1, 2, 3) with identity axes and one turning tool.
 * Loops that change either one set them back at the start of each round.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/custdef.hpp"
#include "host/geom/math.hpp"
#include "host_test.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_tool_tracking.hpp"

namespace {

constexpr double kIdentityRows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// A half turn about Z: X and Y are reversed and Z is kept.
constexpr double kHalfTurnRows[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};

class ToolTrackingTest : public host::testing::HostTest {
 protected:
  ToolTrackingTest() {
    const double origin[3] = {1, 2, 3};
    WCS_set_origin_and_orientation(origin, kIdentityRows);
    tool.tool_type = CUTTER_TYPE_TURN;
  }
  ZQS::PARAM tool{"OD_TOOL", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
};

// ---- the numbering maps -------------------------------------------------------

TEST(ToolTrackingMaps, FigureAndPNumbersMapBothWaysAndOutsideGoesToTheCentre) {
  // The index is the figure cell, counted by rows from 0 at the upper left to 8 at the lower
  // right, so cell 4 is the centre.
  const int p_of_figure[9] = {2, 6, 1, 7, 9, 5, 3, 8, 4};
  const char* const bitmaps[9] = {"tpul", "tpum", "tpur", "tpml", "tpmm", "tpmr", "tpll", "tplm", "tplr"};
  for (int figure = 0; figure < 9; ++figure) {
    EXPECT_EQ(UI_TOOL__TP_map_UIF2PNumber(figure), p_of_figure[figure]) << figure;
    // The two maps count differently: UIF2PNumber returns P numbers from 1, while PNumber2UIF
    // takes them from 0. Cell 0 gives P2, and 2 - 1 = 1 leads back to cell 0.
    EXPECT_EQ(UI_TOOL__TP_map_PNumber2UIF(p_of_figure[figure] - 1), figure) << figure;
    EXPECT_EQ(std::string(UI_TOOL_kTrackingPointBitmaps[figure]), bitmaps[figure]);
  }
  EXPECT_EQ(UI_TOOL__TP_map_UIF2PNumber(4), 9);
  EXPECT_EQ(UI_TOOL__TP_map_PNumber2UIF(8), 4);
  // The last value is the smallest int, written as a difference because 2147483648 does not fit an
  // int literal.
  for (int outside : {-1, 9, 100, -2147483647 - 1}) {
    EXPECT_EQ(UI_TOOL__TP_map_UIF2PNumber(outside), 9) << outside;
    EXPECT_EQ(UI_TOOL__TP_map_PNumber2UIF(outside), 4) << outside;
  }
}

// Each row is checked in both directions. Here tool_p counts from 1. A half turn sends cell n to 8
// - n: P1 sits in cell 2 at the upper right and shows in cell 6, P6 goes from cell 1 to 7, and P9
// stays in cell 4.
struct WorkspaceMapCase {
  const char* what;
  const double* workspace;
  int tool_p;
  int figure;  // in WCS terms
};

TEST_F(ToolTrackingTest, ToolPNumbersPassThroughTheWorkspace) {
  const WorkspaceMapCase cases[] = {
      {"same frame: P1 upper right", kIdentityRows, 1, 2},
      {"same frame: P3 lower left", kIdentityRows, 3, 6},
      {"half turn: P1 shows lower left", kHalfTurnRows, 1, 6},
      {"half turn: P6 shows lower middle", kHalfTurnRows, 6, 7},
      {"half turn: P9 stays centre", kHalfTurnRows, 9, 4},
  };
  for (const WorkspaceMapCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UI_TOOL__TP_map_tool_PNumber2UIF(c.workspace, c.tool_p), c.figure);
    EXPECT_EQ(UI_TOOL__TP_map_UIF2tool_PNumber(c.workspace, c.figure), c.tool_p);
  }
  // Since these P numbers count from 1, 0 is already outside the range, unlike in PNumber2UIF.
  for (int outside : {0, 10, -1}) EXPECT_EQ(UI_TOOL__TP_map_tool_PNumber2UIF(kHalfTurnRows, outside), 4);
  EXPECT_EQ(UI_TOOL__TP_map_UIF2tool_PNumber(kHalfTurnRows, -1), 9);
  EXPECT_EQ(UI_TOOL__TP_map_UIF2tool_PNumber(kHalfTurnRows, 9), 9);
}

// ---- offsets following a moved tracking point ----------------------------------

struct OffsetCase {
  const char* what;
  double radius;
  int current;
  int next;
  double x, y;
  const char* button;  // null: nothing asked
  int current_after;
  double x_after, y_after;
};

TEST_F(ToolTrackingTest, OffsetsFollowTheTrackingPointOnlyWhenConfirmed) {
  // On Yes, X grows by the radius for each column moved to the right and Y by the radius for each
  // row moved up. From cell 0 to 8 with radius 0.8 that is two of each: 10 + 1.6 = 11.6 and 5 -
  // 1.6 = 3.4. A current cell outside the figure counts as the centre. On No the index still moves
  // and the offsets stay; with a zero radius not even the index moves.
  const OffsetCase cases[] = {
      {"upper left to lower right, Yes", 0.8, 0, 8, 10, 5, "&Yes", 8, 11.6, 3.4},
      {"upper left to lower right, No", 0.8, 0, 8, 10, 5, "&No", 8, 10, 5},
      {"lower middle to centre, Yes", 0.4, 7, 4, -2, 1, "&Yes", 4, -2, 1.4},
      {"outside the figure to upper right", 0.5, -1, 2, 1, 1, "&Yes", 2, 1.5, 1.5},
      {"zero radius changes nothing", 0.0, 0, 8, 10, 5, nullptr, 0, 10, 5},
      {"radius within tolerance", 1e-12, 0, 8, 10, 5, nullptr, 0, 10, 5},
      {"same cell changes nothing", 0.8, 3, 3, 10, 5, nullptr, 3, 10, 5},
      {"zero offsets keep the index only", 0.8, 0, 8, 0, 0, nullptr, 8, 0, 0},
  };
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t shown = ui.messages().size();
    if (c.button) ui.answer(c.button);
    int current = c.current;
    double x = c.x, y = c.y;
    EXPECT_EQ(UI_TOOL_adjust_tracking_offsets(c.radius, c.next, &current, &x, &y), 0);
    EXPECT_EQ(current, c.current_after);
    EXPECT_NEAR(x, c.x_after, 1e-12);
    EXPECT_NEAR(y, c.y_after, 1e-12);
    // A case without a button must add no box. This is an ASSERT because back() below needs a
    // message to exist.
    ASSERT_EQ(ui.messages().size(), shown + (c.button ? 1 : 0));
    if (c.button) {
      const host::MessageRecord& box = ui.messages().back();
      EXPECT_EQ(box.title, "Tracking Point");
      EXPECT_EQ(box.kind, host::MessageKind::Warning);
      EXPECT_EQ(box.lines, (std::vector<std::string>{"Do you want to adjust X and Y offsets?"}));
      EXPECT_EQ(box.buttons, (std::vector<std::string>{"&Yes", "&No"}));
    }
  }
}

// ---- the workspace question and check ------------------------------------------

TEST_F(ToolTrackingTest, OnlyAMismatchIsAsked) {
  // The 7 stands for any value outside the known states; it must be treated like a match and raise
  // no question.
  for (int check : {static_cast<int>(CUTTER_WORKSPACE_MATCH), static_cast<int>(CUTTER_WORKSPACE_NOT_APPLICABLE), 7})
    EXPECT_EQ(UI_TOOL_ask_workspace_mismatch(check), UI_TOOL_kWorkspaceNotAsked) << check;
  EXPECT_TRUE(ui.messages().empty());
  const struct {
    const char* button;
    int answer;
  } buttons[] = {{"Adjust WCS", UI_TOOL_kAdjustWcs}, {"Override", UI_TOOL_kOverride},
                 {"Cancel", UI_TOOL_kCancelToolEdit}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.button);
    ui.answer(b.button);
    EXPECT_EQ(UI_TOOL_ask_workspace_mismatch(CUTTER_WORKSPACE_MISMATCH), b.answer);
    const host::MessageRecord& box = ui.messages().back();
    EXPECT_EQ(box.title, "Tool editing");
    EXPECT_EQ(box.kind, host::MessageKind::Warning);
    // The text is one entry with line breaks inside it, not three entries.
    EXPECT_EQ(box.lines, (std::vector<std::string>{"Tool orientation and WCS do not match.\nParameters cannot be "
                                                   "mapped to WCS.\nSelect Override to edit tool with current WCS."}));
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"Adjust WCS", "Override", "Cancel"}));
  }
}

TEST_F(ToolTrackingTest, AMatchingWorkspaceLeavesTheAnswerAlone) {
  CUTTER_set_workspace_state(&tool, CUTTER_WORKSPACE_MATCH, true);
  // An arbitrary value that shows the answer is not written when no question is asked. The
  // mirrored flag is written even then.
  int answer = 1234;
  bool mirrored = false;
  EXPECT_FALSE(UI_TOOL_check_tool_workspace(&tool, &answer, &mirrored));
  EXPECT_EQ(answer, 1234);
  EXPECT_TRUE(mirrored);
  EXPECT_TRUE(ui.messages().empty());
}

struct MismatchCase {
  const char* button;
  int answer;
  // Adjust WCS turns the WCS to the tool, Override gives the tool the WCS axes, and Cancel leaves
  // the two apart.
  const double* wcs_after;   // WCS orientation after the question
  const double* tool_after;  // the tool's workspace after the question
};

TEST_F(ToolTrackingTest, EachMismatchAnswerMovesTheWcsOrTheToolOrNeither) {
  const MismatchCase cases[] = {
      {"Adjust WCS", UI_TOOL_kAdjustWcs, kHalfTurnRows, kHalfTurnRows},
      {"Override", UI_TOOL_kOverride, kIdentityRows, kIdentityRows},
      {"Cancel", UI_TOOL_kCancelToolEdit, kIdentityRows, kHalfTurnRows},
  };
  for (const MismatchCase& c : cases) {
    SCOPED_TRACE(c.button);
    const double origin[3] = {1, 2, 3};
    // The previous answer may have turned the WCS or changed the tool, so the mismatch is built
    // anew for each button.
    WCS_set_origin_and_orientation(origin, kIdentityRows);
    CUTTER_set_tool_workspace(&tool, kHalfTurnRows);
    CUTTER_set_workspace_state(&tool, CUTTER_WORKSPACE_MISMATCH, false);
    // The show counter is not reset between rounds, so only its growth is compared.
    const int shows = host::geom::wcs_show_count();
    ui.answer(c.button);
    int answer = MT_ANSWER_OK;
    bool mirrored = true;
    EXPECT_FALSE(UI_TOOL_check_tool_workspace(&tool, &answer, &mirrored));
    EXPECT_EQ(answer, c.answer);
    EXPECT_FALSE(mirrored);
    double wcs[9], wcs_origin[3], workspace[9];
    WCS_ask_matrix(wcs);
    WCS_ask_origin(wcs_origin);
    CUTTER_ask_tool_workspace(&tool, workspace);
    for (int k = 0; k < 9; ++k) {
      EXPECT_EQ(wcs[k], c.wcs_after[k]) << k;
      EXPECT_EQ(workspace[k], c.tool_after[k]) << k;
    }
    // The WCS keeps its origin; only Adjust WCS shows it again.
    EXPECT_EQ(wcs_origin[0], 1.0);
    EXPECT_EQ(wcs_origin[1], 2.0);
    EXPECT_EQ(wcs_origin[2], 3.0);
    EXPECT_EQ(host::geom::wcs_show_count(), shows + (c.answer == UI_TOOL_kAdjustWcs ? 1 : 0));
    // The workspace is compared afresh with the WCS as it now stands: after Adjust WCS or Override
    // the two agree, after Cancel they still differ.
    EXPECT_EQ(CUTTER_check_tool_workspace(&tool, wcs, &mirrored),
              c.answer == UI_TOOL_kCancelToolEdit ? CUTTER_WORKSPACE_MISMATCH : CUTTER_WORKSPACE_MATCH);
  }
}

// ---- the library-tool question ----------------------------------------------------

struct LibraryQuestionCase {
  const char* what;
  bool allowed;
  const char* button;
  bool kept;
  host::MessageKind kind;
  const char* line;
};

TEST_F(ToolTrackingTest, LibraryToolQuestionKeepsTheChangeOnlyOnYes) {
  const char* const question =
      "You have modified a tool which was retrieved from an external library.\nDo you want to keep your "
      "modification?\nIf you choose Yes, the library reference will be lost.";
  const char* const refusal = "You can not edit this tool because\nit was retrieved from an external library.";
  const LibraryQuestionCase cases[] = {
      {"allowed, Yes", true, "&Yes", true, host::MessageKind::Warning, question},
      {"allowed, No", true, "&No", false, host::MessageKind::Warning, question},
      {"not allowed", false, nullptr, false, host::MessageKind::Information, refusal},
  };
  for (const LibraryQuestionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The customer default decides which box appears: 1 asks with Yes and No, 0 only informs and
    // the change is not kept.
    host::set_customer_default("cam_edit_library_tool", c.allowed ? 1 : 0);
    if (c.button) ui.answer(c.button);
    EXPECT_EQ(UI_TOOL_ask_edit_library_tool(), c.kept);
    const host::MessageRecord& box = ui.messages().back();
    EXPECT_EQ(box.title, "Edit Tool");
    EXPECT_EQ(box.kind, c.kind);
    EXPECT_EQ(box.lines, (std::vector<std::string>{c.line}));
  }
}

}  // namespace
