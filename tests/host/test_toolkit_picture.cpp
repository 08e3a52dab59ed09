/*
 * Runs dialogs with a scripted user and checks pictures, collapsible groups, focus and
 * attachments. A test builds its entries and callbacks, queues the user's actions on ui, and then
 * calls show, which plays them. Checks inside callbacks therefore run during show. Afterwards
 * ui.dialogs() holds a record of each dialog shown, with its entries as they were at opening and
 * at closing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dialog_builder.hpp"
#include "host/toolkit/picture.hpp"
#include "host_test.hpp"

namespace {

using host::testing::DialogBuilder;

class ToolkitExtrasTest : public host::testing::HostTest {};

TEST_F(ToolkitExtrasTest, PictureComponentIsFoundOnlyByItsGuid) {
  const MT_picture_component_s* picture = MT_ask_picture_component(MT_PICTURE_COMPONENT_GUID);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->kind, MT_KIND_COMPONENT);
  EXPECT_EQ(MT_ask_picture_component("{00000000-0000-0000-0000-000000000000}"), nullptr);
  EXPECT_EQ(MT_ask_picture_component(nullptr), nullptr);
}

TEST_F(ToolkitExtrasTest, PictureValueIsSetAndClearedOnlyOnPictureEntries) {
  DialogBuilder d;
  int label = d.add(MT_KIND_LABEL, "Text");
  int pic = d.add(MT_KIND_NONE);
  // The entry is added without a kind; this call makes it the picture that MT_set_picture_value
  // will accept.
  MT_initialize_picture_item(&d[pic], MT_ask_picture_component(MT_PICTURE_COMPONENT_GUID), 250, 200);
  int set = d.add(MT_KIND_BUTTON, "Set");
  int clear = d.add(MT_KIND_BUTTON, "Clear");
  // Six pixels because the picture set below is 3 wide and 2 high; the count has to match that
  // product.
  const std::vector<std::uint32_t> pixels(6, 0x123456);
  bool refused_on_label = true;
  d.on(set, MT_REASON_ACTIVATED, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    refused_on_label = !MT_set_picture_value(cb->dialog, label, 3, 2, pixels.data());
    // A width of 0 is refused even on a picture entry. The valid call follows, and its size
    // appears as the entry's value "3x2".
    EXPECT_FALSE(MT_set_picture_value(cb->dialog, pic, 0, 2, pixels.data()));
    EXPECT_TRUE(MT_set_picture_value(cb->dialog, pic, 3, 2, pixels.data()));
    EXPECT_EQ(cb->dialog->widget(pic).extras().picture_pixels, pixels);
    return 1;
  });
  d.on(clear, MT_REASON_ACTIVATED, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    MT_clear_picture_value(cb->dialog, pic);
    return 1;
  });
  ui.press("Set").ok();
  d.show("Pictures");
  EXPECT_TRUE(refused_on_label);
  EXPECT_EQ(ui.dialogs()[0].at_show[pic].value, "");
  EXPECT_EQ(ui.dialogs()[0].at_close[pic].value, "3x2");
  // The same builder is shown a second time, so its result is the second dialog recorded, index 1.
  ui.press("Set").press("Clear").ok();
  d.show("Pictures");
  EXPECT_EQ(ui.dialogs()[1].at_close[pic].value, "");
}

TEST_F(ToolkitExtrasTest, CollapsibleGroupIsOpenedAndClosedByTheUser) {
  int expanded = 1;
  DialogBuilder d;
  int group = d.integer(MT_KIND_COLLAPSIBLE_BEGIN, "Stepover", &expanded);
  d.add(MT_KIND_COLLAPSIBLE_END);
  std::vector<int> seen;
  d.on(group, MT_REASON_VALUE_CHANGED, [&](DLG_cb_data_s*, MT_call_data_s* call) {
    seen.push_back(call->int_value);
    return 1;
  });
  // Each action reaches the callback as 0 or 1; "off" is taken as collapsed, giving 0, 1, 0. The
  // last state is also stored in expanded, which has to outlive the dialog.
  ui.set("Stepover", "collapsed").set("Stepover", "expanded").set("Stepover", "off").ok();
  d.show("Groups");
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(ui.dialogs()[0].shown("Stepover")->value, "expanded");
  EXPECT_EQ(ui.dialogs()[0].closed("Stepover")->value, "collapsed");
  EXPECT_EQ(expanded, 0);
}

TEST_F(ToolkitExtrasTest, FocusAndAttachmentsFollowTheCalls) {
  DialogBuilder d;
  int first = d.add(MT_KIND_INTEGER, "First");
  int second = d.add(MT_KIND_INTEGER, "Second");
  mtVaAddExtendedAttributes(&d[second], {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, first}}});
  int third = d.add(MT_KIND_INTEGER, "Third");
  mtVaAddExtendedAttributes(&d[third], {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_TOP, second}}});
  int move = d.add(MT_KIND_BUTTON, "Move");
  d.hook(MT_KIND_SHOW_HOOK, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    mtSetItemFocus(cb->dialog, second);
    return 1;
  });
  d.on(move, MT_REASON_ACTIVATED, [&](DLG_cb_data_s* cb, MT_call_data_s*) {
    // Replaces the attachment below second made while building, so the entry has one upper
    // neighbour at a time.
    mtAttachItemBelow(cb->dialog, third, first);
    mtSetItemFocus(cb->dialog, third);
    // An entry number outside the dialog throws, and the attachment made just before must survive
    // it, as attached_below at closing shows.
    EXPECT_THROW(mtAttachItemBelow(cb->dialog, third, 99), host::UsageError);
    return 1;
  });
  ui.press("Move").ok();
  d.show("Layout");
  const auto& r = ui.dialogs()[0];
  EXPECT_EQ(r.at_show[second].attached_below, -1);  // a left attachment is no "below"
  EXPECT_EQ(r.at_show[third].attached_below, second);
  EXPECT_EQ(r.at_close[third].attached_below, first);
  EXPECT_EQ(r.focus_at_show, second);
  EXPECT_EQ(r.focus_at_close, third);
}

}  // namespace
