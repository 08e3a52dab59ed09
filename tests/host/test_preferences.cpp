// Customer defaults and CAM preferences of the operation navigator, and the
// colour palette their colours index.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "host/context.hpp"
#include "host/custdef.hpp"
#include "host/geom/display.hpp"
#include "host_test.hpp"

namespace {

// Walks the CAM preferences through their ask and set functions, with tables of function pointers
// so that one loop puts several settings through the same steps. The settings are read from the
// current host context, so a test first sees the built-in values and a new context starts from
// them again. Colours are palette indices, and the tests turn them into red, green and blue
// through COLOR_ask_rgb before comparing them with a built-in colour.
class PreferencesTest : public host::testing::HostTest {};

TEST_F(PreferencesTest, SwitchesStartFromTheirBuiltInValuesAndKeepWhatIsSet) {
  const struct {
    const char* name;
    int (*ask)();
    void (*set)(int);
    int builtin;
  } switches[] = {
      {"display selected item", CP_ask_ont_display_selected_item, CP_set_ont_display_selected_item, 1},
      {"display turning 2D workpiece", CP_ask_ont_display_turning_2d_workpiece, CP_set_ont_display_turning_2d_workpiece,
       0},
      {"switch view to match create", CP_ask_auto_switch_view, CP_set_auto_switch_view, 1},
      {"condensed tool view", CP_ask_ont_condensed_tool_view, CP_set_ont_condensed_tool_view, 0},
  };
  for (const auto& s : switches) {
    EXPECT_EQ(s.ask(), s.builtin) << s.name;
    // The switches hold 0 or 1, so 1 - builtin is the other value: 1 gives 0 and 0 gives 1. The
    // stored value therefore differs from the built-in one and cannot pass by accident.
    s.set(1 - s.builtin);
    EXPECT_EQ(s.ask(), 1 - s.builtin) << s.name;
  }
  // The outer context still holds the flipped values here, so a switch kept in a process-wide
  // variable would fail the next loop.
  host::ScopedHost fresh(ui);
  for (const auto& s : switches) EXPECT_EQ(s.ask(), s.builtin) << "a fresh context: " << s.name;
}

TEST_F(PreferencesTest, CustomerDefaultsAreTheSitesToSet) {
  EXPECT_FALSE(CCD_ask_ont_display_operation_geometry());
  EXPECT_FALSE(CCD_ask_ont_select_in_all_views());
  // Both defaults were already asked above, so an answer cached at the first ask would make the
  // checks below fail.
  host::set_customer_default("ont_display_operation_geometry", 1);
  host::set_customer_default("ont_select_in_all_views", 1);
  EXPECT_TRUE(CCD_ask_ont_display_operation_geometry());
  EXPECT_TRUE(CCD_ask_ont_select_in_all_views());
}

std::array<int, 3> rgb_of(int color) {
  // COLOR_ask_rgb leaves the array alone for an index outside the palette, so a bad index comes
  // back as -1, -1, -1, which equals no expected colour.
  std::array<int, 3> rgb{-1, -1, -1};
  COLOR_ask_rgb(color, rgb.data());
  return rgb;
}

TEST_F(PreferencesTest, PaletteIsTheCubeOfRedGreenAndBlue) {
  // Each channel has six levels in steps of 51, with blue running fastest: index = 1 + 36 * red
  // level + 6 * green level + blue level. For 193 that is 1 + 36 * 5 + 6 * 2 + 0, which is 255,
  // 102, 0.
  const struct {
    int color;
    std::array<int, 3> rgb;
  } colors[] = {
      {1, {0, 0, 0}},     {6, {0, 0, 255}},     {7, {0, 51, 0}},        {37, {51, 0, 0}},
      {181, {255, 0, 0}}, {193, {255, 102, 0}}, {130, {153, 153, 153}}, {216, {255, 255, 255}},
  };
  for (const auto& c : colors) EXPECT_EQ(rgb_of(c.color), c.rgb) << c.color;
  // The palette runs from 1 to 216 (6 * 6 * 6), so 0 and 217 are the nearest indices outside it.
  for (int outside : {0, -1, 217}) {
    int rgb[3] = {7, 7, 7};
    EXPECT_FALSE(COLOR_ask_rgb(outside, rgb)) << outside;
    EXPECT_EQ(rgb[0], 7) << "nothing written for " << outside;
  }
}

TEST_F(PreferencesTest, RowColoursTakeOnlyPaletteColours) {
  const struct {
    const char* name;
    int (*ask)();
    int (*set)(int);
    std::array<int, 3> builtin;
  } colours[] = {
      {"toolchange", CP_ask_ont_toolchange_color, CP_set_ont_toolchange_color, {0, 0, 255}},
      {"highlight", CP_ask_ont_highlight_color, CP_set_ont_highlight_color, {255, 102, 0}},
      {"suppressed", CP_ask_ont_suppressed_color, CP_set_ont_suppressed_color, {153, 153, 153}},
      {"unused", CP_ask_ont_unused_color, CP_set_ont_unused_color, {153, 0, 153}},
  };
  for (const auto& c : colours) {
    const int builtin = c.ask();
    EXPECT_EQ(rgb_of(builtin), c.builtin) << c.name;
    for (int bad : {0, 217, -5}) {
      EXPECT_EQ(c.set(bad), CP_ERROR_BAD_COLOR) << c.name << " " << bad;
      EXPECT_EQ(c.ask(), builtin) << c.name << " keeps its colour";
    }
    // 181 is pure red, which is none of the four built-in colours, so the change shows in each
    // row.
    EXPECT_EQ(c.set(181), 0) << c.name;
    EXPECT_EQ(c.ask(), 181) << c.name;
  }
}

TEST_F(PreferencesTest, DebugDisplayIsADeveloperFlag) {
  EXPECT_FALSE(ZQUI_is_display_debug());
  ctx().setDebugFlag("display_debug", true);
  EXPECT_TRUE(ZQUI_is_display_debug());
}

}  // namespace
