// The Holder button (8023) and the holder's section list (8092) through the
// scripted driver: the sub-dialog the button opens, the list of sections
// with Add, Modify and Delete, the checks of typed values and the offset.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <functional>
#include <string>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/holder.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/pool.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/treelist.hpp"
#include "host_test.hpp"
#include "tree_rows.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_holder.hpp"
#include "tools/ui_cutter_table.hpp"

namespace holder_items_test {

using ZQS::PARAM;
using ZQS::Tag;

using Rows = tools_test::TreeRows;

// Each test gets its own mill tool and at most one tool dialog, which the first press_holder()
// creates. Tests queue steps on the scripted driver first and then press the button, and the steps
// run while the Holder dialog is up.
class HolderItemsTest : public host::testing::HostTest {
 protected:
  HolderItemsTest() {
    // The sub-dialog is a second tool dialog made through the creator table.
    UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
    // The whole table is copied before it is cleared, because the destructor puts these bytes back
    // for tests outside this fixture.
    std::memcpy(saved_, table, sizeof(saved_));
    std::memset(table, 0, sizeof(saved_));
    table[0].class_id = CAM_CLASS_CUTTER;
    table[0].creator = UI_CUTTER_create_dialog;
    // The end row directly follows the single cutter row.
    table[1].class_id = UI_CAM_kEndRow;
    tool_.tool_type = CUTTER_TYPE_MILL;
    tool_.tool_subtype = 1;
  }
  ~HolderItemsTest() override {
    // A test that never pressed the button has no dialog to destroy. Destroying it here, in the
    // destructor body, means that tool_, whose address the dialog was given, still exists, since
    // members go only after the body.
    if (dialog_) UI_CSTD_entry<2>(dialog_)(dialog_);
    std::memcpy(UI_ZID_arssion_ask_index_att(), saved_, sizeof(saved_));
  }

  // Presses the tool dialog's Holder button; answers the button's answer.
  int press_holder() {
    // A later press in the same test reuses this dialog object, so state kept in it carries over
    // between presses.
    if (!dialog_) dialog_ = &UI_CUTTER_create_dialog(CMEM_private_create_pool("HolderItemsTest", 1024), &tool_)->head;
    const UI_PARAM_item_ops_s* ops = UI_CUTTER_find_tool_item(8023);
    // Answers 0 when item 8023 is not found or has no activate entry.
    return ops && ops->activate ? ops->activate(dialog_, nullptr, 0) : 0;
  }

  // Sections of diameter 10 + k and length 20 + k, k from 0.
  std::vector<Tag> make_sections(int count) {
    std::vector<Tag> tags;
    for (int k = 0; k < count; ++k) {
      ZQS::HOLDER_section* section = ZQS::HOLDERFactory::object(&tool_);
      section->diameter = 10.0 + k;
      section->length = 20.0 + k;
      tags.push_back(section->GetTag());
    }
    // Replaces the tool's section list, so calling this again starts over with new sections
    // instead of adding to the old ones.
    tool_.set_tag_list(HOLDER_SECTIONS_ATT, tags);
    return tags;
  }

  // A step that notes the rows of the section list while the dialog waits.
  void note_rows(Rows* rows, unsigned* selected = nullptr) {
    // The lambda keeps the bare pointers and runs only during press_holder(), so the caller's
    // variables must live until that call returns.
    ui.run("note the rows", [rows, selected] { tools_test::read_tree_rows(rows, selected); });
  }

  // Finds the first showing titled "Holder", so after a second press in one test it still returns
  // the record of the first.
  const host::DialogRecord& holder_dialog() const {
    for (const host::DialogRecord& d : ui.dialogs())
      if (d.title == "Holder") return d;
    throw std::runtime_error("the Holder dialog was not shown");
  }
  static const host::EntrySnapshot& buttons(const std::vector<host::EntrySnapshot>& entries) {
    for (const host::EntrySnapshot& e : entries)
      if (e.kind == MT_KIND_BUTTON_BOX) return e;
    throw std::runtime_error("no button row");
  }
  std::vector<std::string> only_message_lines() const {
    // EXPECT is used since ASSERT cannot return from a function with a result. With no message the
    // empty vector then avoids calling back() on an empty list.
    EXPECT_EQ(ui.messages().size(), 1u);
    return ui.messages().empty() ? std::vector<std::string>{} : ui.messages().back().lines;
  }

  PARAM tool_{"T1", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
  UI_CSTD_s* dialog_ = nullptr;
  UI_CAM_ui_objects_s saved_[UI_CAM_kCreatorRows];
};

TEST_F(HolderItemsTest, EmptyListOffersOnlyAddWhichChecksZeros) {
  // The placeholder row makes the later check for an empty list meaningful: it passes only if the
  // noting step ran and cleared it.
  Rows rows{{"not noted"}};
  ui.expect("Holder");
  note_rows(&rows);
  ui.press("Add").cancel();
  EXPECT_EQ(press_holder(), UI_CUTTER_kHolderCancel);

  const host::DialogRecord& d = holder_dialog();
  EXPECT_EQ(d.cue, "Specify Holder parameters");
  ASSERT_FALSE(d.help_stack.empty());
  EXPECT_EQ(d.help_stack.front(), "UI_CAM_TOOL_HOLDER");
  EXPECT_TRUE(rows.empty());
  // Choices count from 0 in the order Add, Modify, Delete, so 1 and 2 are the two that need a
  // section to work on.
  EXPECT_EQ(buttons(d.at_show).insensitive_choices, (std::vector<int>{1, 2}));
  EXPECT_EQ(buttons(d.at_close).insensitive_choices, (std::vector<int>{1, 2}));
  // Add handed the zero section to the check.
  EXPECT_EQ(only_message_lines(), (std::vector<std::string>{"Diameter", "Enter a value greater than zero."}));
  EXPECT_TRUE(tool_.ask_tag_list(HOLDER_SECTIONS_ATT).empty());

  ui.expect("Holder").back();
  EXPECT_EQ(press_holder(), UI_CUTTER_kHolderBack);
}

TEST_F(HolderItemsTest, AddAppendsSectionsAndDeletingTheSecondOfThreeRenumbersAndSelectsTheLast) {
  Rows added;
  Rows after_delete;
  unsigned selected = 0;
  ui.expect("Holder");
  // Gives the sections 10 x 21, 20 x 22 and 30 x 23, so every row can be told apart by either
  // value.
  for (int k = 1; k <= 3; ++k) ui.set("(D) Diameter", 10.0 * k).set("(L) Length", 20.0 + k).press("Add");
  note_rows(&added);
  ui.script("click 2");
  ui.press("Delete");
  note_rows(&after_delete, &selected);
  ui.ok();
  EXPECT_EQ(press_holder(), MT_ANSWER_OK);

  EXPECT_EQ(added, (Rows{{"1", "10.0000", "21.0000"}, {"2", "20.0000", "22.0000"}, {"3", "30.0000", "23.0000"}}));
  // The 30 x 23 section moves up from row 3 to row 2 and takes the new number.
  EXPECT_EQ(after_delete, (Rows{{"1", "10.0000", "21.0000"}, {"2", "30.0000", "23.0000"}}));
  EXPECT_EQ(selected, 2u);  // the last row
  const std::vector<Tag> tags = tool_.ask_tag_list(HOLDER_SECTIONS_ATT);
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_DOUBLE_EQ(ZQS::HOLDER_ask_section(tags[1])->diameter, 30.0);
  // The fields show the last section, now current.
  EXPECT_EQ(holder_dialog().closed("(D) Diameter")->value, "30");
  EXPECT_EQ(holder_dialog().closed("(L) Length")->value, "23");
  EXPECT_TRUE(buttons(holder_dialog().at_close).insensitive_choices.empty());
}

TEST_F(HolderItemsTest, EveryCheckCodeShowsItsFieldAndTextAndChangesNothing) {
  struct Case {
    double diameter, length, taper, radius;
    const char* field;
    const char* text;
  };
  // Each case breaks one rule. In the last, a side leaning in at 45 degrees over a length of 100
  // would move by 100, far beyond the radius of 5.
  const Case kCases[] = {
      {0, 20, 0, 0, "Diameter", "Enter a value greater than zero."},
      {10, 0, 0, 0, "Length", "Enter a value greater than zero."},
      {10, 20, 0, -1, "Corner Radius", "Enter a value greater than or equal to zero."},
      {10, 20, 95, 0, "Taper Angle", "Enter a value in the range -90 to 90 degrees."},
      {10, 100, -45, 0, "Taper Angle", "The taper angle is too small for the diameter and length."},
  };
  for (const char* button : {"Add", "Modify"}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(button) + " " + c.text + " " + c.field);
      // A fresh 10 x 20 section for each pass gives Modify something to work on and keeps the
      // passes independent.
      const std::vector<Tag> before = make_sections(1);
      ui.expect("Holder")
          .set("(D) Diameter", c.diameter)
          .set("(L) Length", c.length)
          .set("(B) Taper Angle", c.taper)
          .set("(R1) Corner Radius", c.radius)
          .press(button)
          .cancel();
      // Messages pile up over the ten passes, so only the growth by one is checked.
      const std::size_t messages = ui.messages().size();
      press_holder();
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().title, "Input Validation");
      EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{c.field, c.text}));
      // Equal tags show that Add appended nothing; the diameter below shows that the section
      // itself kept its value.
      EXPECT_EQ(tool_.ask_tag_list(HOLDER_SECTIONS_ATT), before);
      EXPECT_DOUBLE_EQ(ZQS::HOLDER_ask_section(before[0])->diameter, 10.0);
    }
  }
}

TEST_F(HolderItemsTest, ModifyRewritesTheCurrentSectionAndItsRow) {
  const std::vector<Tag> tags = make_sections(2);
  Rows rows;
  // No row is clicked first, so Modify acts on the section that is current when the dialog opens.
  ui.expect("Holder").set("(D) Diameter", 12.5).set("(B) Taper Angle", 5).press("Modify");
  note_rows(&rows);
  ui.cancel();
  press_holder();

  // The last section was current; its row is rewritten, the first stays.
  EXPECT_EQ(rows, (Rows{{"1", "10.0000", "20.0000"}, {"2", " 12.5000", " 21.0000"}}));
  const ZQS::HOLDER_section* section = ZQS::HOLDER_ask_section(tags[1]);
  EXPECT_DOUBLE_EQ(section->diameter, 12.5);
  // The field takes degrees and the section holds radians: 5 becomes about 0.0873.
  EXPECT_NEAR(section->taper_angle, 5 * 0.01745329251994328, 1e-12);
  EXPECT_DOUBLE_EQ(ZQS::HOLDER_ask_section(tags[0])->diameter, 10.0);
  EXPECT_FALSE(tool_.notices().empty());
  // The notice names the section list although its tags are unchanged; only the contents of one
  // section differ.
  EXPECT_EQ(tool_.notices().back(), (ZQS::PARAM_notice_s{ZQS::PARAM_kNoticeAttributeChanged, HOLDER_SECTIONS_ATT}));
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(HolderItemsTest, ModifyWithFourZerosDoesNothing) {
  const std::vector<Tag> tags = make_sections(1);
  // A zero diameter alone brings up a message, but all four fields at zero make Modify return
  // silently, with no notice sent.
  ui.expect("Holder")
      .set("(D) Diameter", 0.0)
      .set("(L) Length", 0.0)
      .set("(B) Taper Angle", 0.0)
      .set("(R1) Corner Radius", 0.0)
      .press("Modify")
      .ok();
  EXPECT_EQ(press_holder(), MT_ANSWER_OK);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(tool_.ask_tag_list(HOLDER_SECTIONS_ATT), tags);
  EXPECT_DOUBLE_EQ(ZQS::HOLDER_ask_section(tags[0])->diameter, 10.0);
  EXPECT_DOUBLE_EQ(ZQS::HOLDER_ask_section(tags[0])->length, 20.0);
  EXPECT_TRUE(tool_.notices().empty());
}

TEST_F(HolderItemsTest, OffsetBelowZeroRefusesOkAndTheFieldShowsZero) {
  tool_.set_length(HOLDER_OFFSET_ATT, 5.0);
  // The first OK is refused and leaves the dialog open, so the script needs Cancel to end it.
  ui.expect("Holder").set("(OS) Offset", -1.0).ok().cancel();
  EXPECT_EQ(press_holder(), UI_CUTTER_kHolderCancel);
  EXPECT_EQ(holder_dialog().refusals, 1);
  EXPECT_EQ(only_message_lines(), (std::vector<std::string>{"Offset", "Enter a value greater than or equal to zero."}));
  // The refused field falls back to 0, not to the stored offset of 5, which the tool keeps.
  EXPECT_EQ(holder_dialog().closed("(OS) Offset")->value, "0");
  EXPECT_DOUBLE_EQ(tool_.ask_length(HOLDER_OFFSET_ATT), 5.0);

  ui.expect("Holder").set("(OS) Offset", 7.5).ok();
  EXPECT_EQ(press_holder(), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(tool_.ask_length(HOLDER_OFFSET_ATT), 7.5);
}

TEST_F(HolderItemsTest, RowNumbersKeepEveryDigit) {
  // A thousand rows take the numbers from one digit to four, so a number cut short would show.
  make_sections(1000);
  Rows shown;
  Rows renumbered;
  ui.expect("Holder");
  note_rows(&shown);
  // Deleting the first row forces all the remaining 999 to be renumbered.
  ui.script("click 1");
  ui.press("Delete");
  note_rows(&renumbered);
  ui.cancel();
  press_holder();

  ASSERT_EQ(shown.size(), 1000u);
  EXPECT_EQ(shown.back()[0], "1000");
  ASSERT_EQ(renumbered.size(), 999u);
  // Index 99 is the hundredth row, the first with three digits.
  EXPECT_EQ(renumbered[99][0], "100");
  EXPECT_EQ(renumbered.back()[0], "999");
}

}  // namespace holder_items_test
