/*
 * Drives UI_CSTD__debug with scripted answers and checks on its own the scanner that turns a text
 * into tag numbers, including the error both raise for a number that is too long.
 */
#include <gtest/gtest.h>

#include "framework/ui_cstd_generic.hpp"
#include "host/error.hpp"
#include "host_test.hpp"

namespace {

class ItemDebugTest : public host::testing::HostTest {};

TEST_F(ItemDebugTest, ShownAgainUntilBack) {
  // The four queued answers serve one showing each, and only the last ends the loop. Values are
  // set after the first snapshot is taken, so dialog 0 still shows the default "oper" and dialog 1
  // the changed one.
  ui.set("Item Tag Number", "12, 345").set("oper", "Cavity Milling").press("Display Dialog").cancel().ok().back();
  EXPECT_EQ(UI_CSTD__debug(), MT_ANSWER_BACK);
  ASSERT_EQ(ui.dialogs().size(), 4u);
  const auto& first = ui.dialogs()[0];
  EXPECT_EQ(first.title, "Item Debug");
  EXPECT_EQ(first.cue, "Key in item tag number");
  EXPECT_EQ(first.shown("oper")->value, "Surface Contering");
  EXPECT_EQ(ui.dialogs()[1].shown("Item Tag Number")->value, "12, 345");  // the text stays
  EXPECT_EQ(ui.dialogs()[1].shown("oper")->value, "Cavity Milling");
}

TEST_F(ItemDebugTest, EmptyTagTextAnswersCancelAtOnce) {
  ui.press("Display Dialog");
  EXPECT_EQ(UI_CSTD__debug(), MT_ANSWER_CANCEL);
  EXPECT_EQ(ui.dialogs().size(), 1u);
}

TEST_F(ItemDebugTest, OverlongTagNumberRaisesTheLimitError) {
  // The 7 is acceptable; the six digits of 123456 raise the error.
  ui.set("Item Tag Number", "7 123456").press("Display Dialog");
  try {
    UI_CSTD__debug();
    FAIL() << "no error";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), 950004);
    EXPECT_EQ(e.message(), "Maxiumu tag number greater than limit 5");
  }
}

TEST_F(ItemDebugTest, EveryRunOfDigitsIsOneTagNumber) {
  struct Case {
    const char* text;
    std::vector<unsigned> tags;
  } cases[] = {{"12 345", {12, 345}}, {"a1b22c", {1, 22}}, {"99999", {99999}}, {"--", {}}, {"007,8", {7, 8}}};
  for (const Case& c : cases) EXPECT_EQ(UI_CSTD_parse_tag_numbers(c.text), c.tags) << c.text;
  // 99999 still passes above, while 100000 throws even though a good number precedes it.
  EXPECT_THROW(UI_CSTD_parse_tag_numbers("1 100000"), host::Error);
}

}  // namespace
