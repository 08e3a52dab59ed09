// The small items of the tool dialog: texts and library references,
// toggles, the thickness menu, the groove tip angle and the values that
// refresh the display. Each is run in the tool dialog through the scripted
// toolkit: what it shows, what reaches the tool, and that an unchanged OK
// writes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/param_writes.hpp"
#include "host/pool.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_text_items.hpp"

namespace cutter_text_items_test {
namespace {

using ZQS::PARAM;

constexpr double kDegree = 0.017453292519943285;

// A tool dialog over one tool, run on an item list.
class Dialog {
 public:
  explicit Dialog(PARAM* tool)
      : head_(&UI_CUTTER_create_dialog(CMEM_private_create_pool("text items test", 1024), tool)->head) {}
  ~Dialog() { UI_CSTD_entry<2>(head_)(head_); }
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;
  int run(const std::vector<int>& ids) {
    list_.assign(ids.size(), CAM_item_id_s{});
    for (std::size_t k = 0; k < ids.size(); ++k) UI_CSTD_set_item_id(&list_[k], ids[k], "list label");
    return UI_CSTD_entry<50>(head_)(head_, list_.data(), static_cast<int>(list_.size()), nullptr, "Tool",
                                    "Specify tool values", nullptr);
  }

 private:
  UI_CSTD_s* head_;
  std::vector<CAM_item_id_s> list_;
};

template <class Base>
class ItemsTestBase : public Base {
 protected:
  PARAM* tool(int type) {
    tools_.push_back(std::make_unique<PARAM>("T", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)));
    tools_.back()->tool_type = type;
    return tools_.back().get();
  }
  const host::DialogRecord& last() { return this->ui.dialogs().back(); }
  std::vector<std::unique_ptr<PARAM>> tools_;
};
using TextItemsTest = ItemsTestBase<host::testing::HostTest>;
using InchTextItemsTest = ItemsTestBase<host::testing::InchPartTest>;

// ---- texts ---------------------------------------------------------------------------------------

TEST_F(TextItemsTest, ClearingATextRemovesItsAttributeAndATypedOneIsStored) {
  PARAM* t = tool(CUTTER_TYPE_MILL);
  t->set_string(1043, "CAT-1");
  t->set_string(1068, "old");
  Dialog dialog(t);
  ui.set("Catalog Number", "").set("Description", "Roughing end mill").ok();
  ASSERT_EQ(dialog.run({8034, 8114}), MT_ANSWER_OK);
  EXPECT_EQ(last().shown("Catalog Number")->value, "CAT-1");
  EXPECT_FALSE(t->has_own(1043)) << "removed, not stored empty";
  EXPECT_EQ(t->ask_string(1068), "Roughing end mill");
}

// Texts the field shows empty: an empty text the tool holds, and one whose
// first character ends it. An unchanged OK leaves both as the tool holds them.
TEST_F(TextItemsTest, TextsShownEmptyStayAsTheToolHoldsThem) {
  PARAM* t = tool(CUTTER_TYPE_MILL);
  t->set_string(1043, "");
  const std::string ended(std::string(1, '\0') + "hidden");
  t->set_string(1068, ended);
  Dialog dialog(t);
  PARAM_clear_writes();
  ui.ok();
  ASSERT_EQ(dialog.run({8034, 8114}), MT_ANSWER_OK);
  EXPECT_EQ(last().shown("Catalog Number")->value, "");
  EXPECT_EQ(last().shown("Description")->value, "");
  for (const PARAM_write_s& w : PARAM_ask_writes()) ADD_FAILURE() << "attribute " << w.index << " written";
  EXPECT_TRUE(t->has_own(1043));
  EXPECT_EQ(t->ask_string(1068), ended);
}

// The dialog labels of the holder's texts, the library references as type-3
// fields, and a stored text longer than the buffer read up to it and left
// as it is by an unchanged OK.
TEST_F(TextItemsTest, LabelsKindsAndLongStoredTexts) {
  PARAM* t = tool(CUTTER_TYPE_MILL);
  const std::string long_text(300, 'x');
  t->set_string(1064, long_text);
  t->set_string(1063, "HLD-7");
  t->set_string(1067, std::string(500, 'r'));
  Dialog dialog(t);
  PARAM_clear_writes();
  ui.ok();
  ASSERT_EQ(dialog.run({8110, 8109, 8113, 8091, 8042}), MT_ANSWER_OK);
  const host::DialogRecord& d = last();
  ASSERT_NE(d.shown("Description"), nullptr);
  EXPECT_EQ(d.shown("Description")->value, std::string(UI_CUTTER_kStringSize - 1, 'x'));
  EXPECT_EQ(d.shown("Library Reference")->value, "HLD-7");
  EXPECT_EQ(d.shown("Library Reference")->kind, MT_KIND_STRING);
  EXPECT_EQ(d.shown("Library Reference", 2)->value, std::string(UI_CUTTER_kTextSize - 1, 'r'));
  EXPECT_EQ(d.shown("Text")->kind, MT_KIND_TEXT);
  EXPECT_NE(d.shown("Designation"), nullptr);
  for (const PARAM_write_s& w : PARAM_ask_writes()) ADD_FAILURE() << "attribute " << w.index << " written";
  EXPECT_EQ(t->ask_string(1064), long_text);

  // A typed text longer than the buffer is kept up to it.
  ui.set("Description", std::string(400, 'y')).ok();
  ASSERT_EQ(dialog.run({8110}), MT_ANSWER_OK);
  EXPECT_EQ(t->ask_string(1064), std::string(UI_CUTTER_kStringSize - 1, 'y'));
}

// ---- toggles -------------------------------------------------------------------------------------

TEST_F(TextItemsTest, AnUnsetToggleShowsOffAndASwitchedOneStoresWhatItShows) {
  PARAM* t = tool(CUTTER_TYPE_DRILL);
  ASSERT_FALSE(t->has_attribute(1183));
  Dialog dialog(t);
  PARAM_clear_writes();
  ui.ok();
  ASSERT_EQ(dialog.run({8054, 8089}), MT_ANSWER_OK);
  EXPECT_EQ(last().shown("Coolant Through")->value, "off");
  EXPECT_TRUE(PARAM_ask_writes().empty()) << "an unchanged OK writes nothing";
  EXPECT_FALSE(t->has_attribute(1183));

  // Switched on and off again: an explicit false.
  ui.set("Coolant Through", "on").set("Coolant Through", "off").set("Manual Tool Change", "on").ok();
  ASSERT_EQ(dialog.run({8054, 8089}), MT_ANSWER_OK);
  EXPECT_TRUE(t->has_own(1183));
  EXPECT_FALSE(t->ask_logical(1183));
  EXPECT_TRUE(t->ask_logical(1155));

  ui.ok();
  ASSERT_EQ(dialog.run({8089}), MT_ANSWER_OK);
  EXPECT_EQ(last().shown("Manual Tool Change")->value, "on");
}

// ---- option menus --------------------------------------------------------------------------------

TEST_F(TextItemsTest, TapHolderAndThreadFormMethodMenus) {
  PARAM* t = tool(CUTTER_TYPE_DRILL);
  t->set_int(1051, 7);  // none of the menu's: Rigid shown, the stored type kept
  Dialog dialog(t);
  PARAM_clear_writes();
  ui.ok();
  ASSERT_EQ(dialog.run({8094, 8049}), MT_ANSWER_OK);
  const host::DialogRecord& d = last();
  EXPECT_EQ(d.shown("Holder Type")->choices, (std::vector<std::string>{"Rigid", "Floating"}));
  EXPECT_EQ(d.shown("Holder Type")->value, "Rigid");
  EXPECT_EQ(d.shown("Thread Form Method")->choices, (std::vector<std::string>{"Cutting", "Roll"}));
  EXPECT_TRUE(PARAM_ask_writes().empty());
  EXPECT_EQ(t->ask_int(1051), 7);

  ui.set("Holder Type", "Floating").set("Thread Form Method", "Roll").ok();
  ASSERT_EQ(dialog.run({8094, 8049}), MT_ANSWER_OK);
  EXPECT_EQ(t->ask_int(1051), 1);
  EXPECT_EQ(t->ask_int(1186), 1);
}

// ---- thickness by code ---------------------------------------------------------------------------

TEST_F(TextItemsTest, ThicknessCodesTakeTheirMillimetresAndTheTypedOneIsEditable) {
  PARAM* t = tool(CUTTER_TYPE_TURN);
  Dialog dialog(t);
  const auto field_of = [this] {
    const host::DialogRecord& d = last();
    for (std::size_t k = 0; k + 1 < d.at_close.size(); ++k)
      if (d.at_close[k].choices.size() == 14) return d.at_close[k + 1];
    throw std::runtime_error("no thickness field");
  };
  ui.set("@1", "T2").ok();
  ASSERT_EQ(dialog.run({8070}), MT_ANSWER_OK);
  EXPECT_FALSE(last().at_show[2].sensitive) << "code 01 shows its thickness read-only";
  EXPECT_EQ(field_of().value, "2.78");
  EXPECT_FALSE(field_of().sensitive);
  EXPECT_EQ(t->ask_int(1115), 3);
  EXPECT_DOUBLE_EQ(t->ask_length(1106), 2.78);

  // "??" keeps the thickness and lets the user type one; a code afterwards
  // makes the field read-only again.
  ui.set("@1", "??").set("@2", "3.3").ok();
  ASSERT_EQ(dialog.run({8070}), MT_ANSWER_OK);
  EXPECT_EQ(t->ask_int(1115), 13);
  EXPECT_DOUBLE_EQ(t->ask_length(1106), 3.3);
  ui.set("@1", "??").set("@1", "04").ok();
  ASSERT_EQ(dialog.run({8070}), MT_ANSWER_OK);
  EXPECT_TRUE(last().at_show[2].sensitive) << "built for code 13";
  EXPECT_FALSE(field_of().sensitive);
  EXPECT_DOUBLE_EQ(t->ask_length(1106), 4.76);

  // A stored code past the menu shows "??" with the stored thickness; an
  // unchanged OK writes nothing.
  t->set_int(1115, 99);
  PARAM_clear_writes();
  ui.ok();
  ASSERT_EQ(dialog.run({8070}), MT_ANSWER_OK);
  EXPECT_EQ(last().at_show[1].value, "??");
  EXPECT_TRUE(PARAM_ask_writes().empty());
}

TEST_F(InchTextItemsTest, ThicknessCodesTakeTheirInchesInAnInchPart) {
  PARAM* t = tool(CUTTER_TYPE_TURN);
  Dialog dialog(t);
  ui.set("@1", "T2").ok();
  ASSERT_EQ(dialog.run({8070}), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(t->ask_length(1106), 0.109375);
  EXPECT_EQ(last().at_close[2].value, "0.109375");
  EXPECT_DOUBLE_EQ(UI_CUTTER_thickness_of_code(12, true), 0.5);
  EXPECT_DOUBLE_EQ(UI_CUTTER_thickness_of_code(0, false), 1.59);
  EXPECT_LT(UI_CUTTER_thickness_of_code(13, false), 0.0);
  EXPECT_LT(UI_CUTTER_thickness_of_code(14, true), 0.0);
}

// ---- groove tip angle, tip offset, insert length ---------------------------------------------------

TEST_F(TextItemsTest, GrooveTipAngleOnlyForShapesZeroAndThreeAndMirrored) {
  for (int shape : {0, 1, 2, 3}) {
    SCOPED_TRACE(shape);
    PARAM* t = tool(CUTTER_TYPE_GROOVE);
    t->set_int(1110, shape);
    t->set_real(1004, 10 * kDegree);
    Dialog dialog(t);
    ui.ok();
    ASSERT_EQ(dialog.run({8080, 8084}), MT_ANSWER_OK);
    const bool shown = last().shown("(TA) Tip Angle") != nullptr;
    EXPECT_EQ(shown, shape == 0 || shape == 3);
    EXPECT_NE(last().shown("Insert Length"), nullptr);
  }
  // A mirrored tool shows 10 degrees as -10 and stores it back as 10.
  PARAM* t = tool(CUTTER_TYPE_GROOVE);
  t->set_real(1004, 10 * kDegree);
  CUTTER_set_workspace_state(t, CUTTER_WORKSPACE_MATCH, true);
  Dialog dialog(t);
  PARAM_clear_writes();
  ui.ok();
  ASSERT_EQ(dialog.run({8080}), MT_ANSWER_OK);
  EXPECT_EQ(last().shown("(TA) Tip Angle")->value, "-10");
  EXPECT_DOUBLE_EQ(t->ask_real(1004), 10 * kDegree);
  EXPECT_TRUE(PARAM_ask_writes().empty());
  ui.set("(TA) Tip Angle", "-12").ok();
  ASSERT_EQ(dialog.run({8080}), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(t->ask_real(1004), 12 * kDegree);
}

TEST_F(TextItemsTest, TipOffsetAndInsertLengthAreLengthsThatRefreshTheDisplay) {
  PARAM* t = tool(CUTTER_TYPE_THREAD);
  Dialog dialog(t);
  ui.set("(TO) Tip Offset", "0.4").set("Insert Length", "16").ok();
  ASSERT_EQ(dialog.run({8073, 8084}), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(t->ask_length(1033), 0.4);
  EXPECT_DOUBLE_EQ(t->ask_length(1102), 16.0);
}

}  // namespace
}  // namespace cutter_text_items_test
