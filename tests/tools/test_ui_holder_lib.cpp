// The holder library from the tool dialog: a tool's holder exported (new,
// unchanged, replaced, created anew, cancelled, from the other units'
// library, a refused name), a holder retrieved into a tool, and the export
// button's status texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/cutter.hpp"
#include "host/cam/holder.hpp"
#include "host/cam/holder_library_records.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param.hpp"
#include "host/pool.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"
#include "host_test.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_table.hpp"
#include "tools/ui_holder_lib.hpp"

namespace holder_lib_test {

using ZQS::PARAM;

constexpr double kDegree = 0.01745329251994328;

class HolderLibTest : public host::testing::HostTest {
 protected:
  HolderLibTest() {
    tool_.tool_type = CUTTER_TYPE_MILL;
    std::vector<ZQS::Tag> tags;
    for (double diameter : {32.0, 40.0}) {
      ZQS::HOLDER_section* section = ZQS::HOLDERFactory::object(&tool_);
      section->diameter = diameter;
      section->length = 50.0;
      section->taper_angle = 5 * kDegree;
      tags.push_back(section->GetTag());
    }
    tool_.set_tag_list(HOLDER_SECTIONS_ATT, tags);
    tool_.set_length(HOLDER_OFFSET_ATT, 4.0);
  }
  // The record the tool's holder makes under that reference.
  static HLIB_record_s tools_record(const std::string& libref) {
    return {libref, "", 4.0, {{32.0, 50.0, 5.0, 0.0}, {40.0, 50.0, 5.0, 0.0}}};
  }
  static HLIB_record_s other_record(const std::string& libref) { return {libref, "shrink fit", 2.0, {{20, 30, 0, 1}}}; }

  PARAM tool_{"T1", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
};

TEST_F(HolderLibTest, ExportAnswersAndWhatTheLibraryHoldsAfterwards) {
  enum class Stored { None, Same, Other, OtherUnitsOnly };
  struct Case {
    const char* name;
    const char* reference;
    Stored stored;
    const char* button;  // the answer to "Export to Library"; null: no question
    int result;
    const char* reference_after;
    int records_after;  // in this units' library
  };
  const Case kCases[] = {
      {"no reference", "", Stored::None, nullptr, UI_HOLDER_kExported, "HLD1", 1},
      {"a new reference", "HOLDER_A", Stored::None, nullptr, UI_HOLDER_kExported, "HOLDER_A", 1},
      {"unchanged", "HOLDER_A", Stored::Same, nullptr, UI_HOLDER_kUnchanged, "HOLDER_A", 1},
      {"replaced", "HOLDER_A", Stored::Other, "Replace", UI_HOLDER_kExported, "HOLDER_A", 1},
      {"created anew", "HOLDER_A", Stored::Other, "Create", UI_HOLDER_kExported, "HLD1", 2},
      {"cancelled", "HOLDER_A", Stored::Other, "Cancel", UI_HOLDER_kCancelled, "HOLDER_A", 1},
      {"other units, yes", "HOLDER_A", Stored::OtherUnitsOnly, "Yes", UI_HOLDER_kExported, "HOLDER_A", 1},
      {"other units, no", "HOLDER_A", Stored::OtherUnitsOnly, "No", UI_HOLDER_kCancelled, "HOLDER_A", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    host::cam::holder_library_records(false).clear();
    host::cam::holder_library_records(true).clear();
    if (c.stored == Stored::Same) HLIB_write_record(tools_record(c.reference), false);
    if (c.stored == Stored::Other) HLIB_write_record(other_record(c.reference), false);
    if (c.stored == Stored::OtherUnitsOnly) HLIB_write_record(other_record(c.reference), true);
    tool_.set_string(PARAM_ATT_HOLDER_REFERENCE, c.reference);
    const std::size_t messages = ui.messages().size();
    if (c.button) ui.answer(c.button);

    EXPECT_EQ(UI_HOLDER_export_holder(&tool_), c.result);
    EXPECT_EQ(ui.messages().size(), messages + (c.button ? 1 : 0));
    if (c.button) EXPECT_EQ(ui.messages().back().title, "Export to Library");
    EXPECT_EQ(tool_.ask_string(PARAM_ATT_HOLDER_REFERENCE), c.reference_after);
    EXPECT_EQ(host::cam::holder_library_records(false).size(), static_cast<std::size_t>(c.records_after));
    const HLIB_record_s* written = HLIB_find_record(c.reference_after, false);
    if (c.result == UI_HOLDER_kExported) {
      ASSERT_NE(written, nullptr);
      EXPECT_DOUBLE_EQ(written->offset, 4.0);
      const std::vector<HLIB_section_s> expected = tools_record("").sections;
      ASSERT_EQ(written->sections.size(), expected.size());
      for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_DOUBLE_EQ(written->sections[k].diameter, expected[k].diameter);
        EXPECT_NEAR(written->sections[k].taper_angle, expected[k].taper_angle, 1e-12);
      }
    }
    // A record that was neither replaced nor exported keeps its values.
    if (c.stored == Stored::Other && std::string(c.button) != "Replace")
      EXPECT_DOUBLE_EQ(HLIB_find_record("HOLDER_A", false)->offset, 2.0);
  }
}

TEST_F(HolderLibTest, ExportRefusesAReferenceThatIsNoValidName) {
  tool_.set_string(PARAM_ATT_HOLDER_REFERENCE, "bad name!");
  EXPECT_EQ(UI_HOLDER_export_holder(&tool_), UI_HOLDER_kCancelled);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages().back().title, "Invalid Name");
  EXPECT_TRUE(host::cam::holder_library_records(false).empty());
}

TEST_F(HolderLibTest, RetrieveGivesTheToolTheChosenHolderAndCancelKeepsIt) {
  HLIB_write_record(other_record("HOLDER_A"), false);
  HLIB_write_record({"HOLDER_B", "", 6.5, {{25, 35, 10, 0.5}, {50, 20, 0, 0}}}, false);
  const std::vector<ZQS::Tag> before = tool_.ask_tag_list(HOLDER_SECTIONS_ATT);

  ui.expect("Search Result").cancel();
  EXPECT_EQ(UI_HOLDER_retrieve_holder(&tool_), UI_HOLDER_kCancelled);
  EXPECT_EQ(tool_.ask_tag_list(HOLDER_SECTIONS_ATT), before);

  ui.expect("Search Result").set("Holders", "HOLDER_B").ok();
  EXPECT_EQ(UI_HOLDER_retrieve_holder(&tool_), 0);
  const host::DialogRecord& shown = ui.dialogs().back();
  EXPECT_EQ(shown.cue, "Select holder to retrieve");
  EXPECT_EQ(shown.at_show[0].choices, (std::vector<std::string>{"HOLDER_A  shrink fit", "HOLDER_B"}));
  ASSERT_FALSE(shown.help_stack.empty());
  EXPECT_EQ(shown.help_stack.back(), "UI_CAM_LIB_HOLDER_RESULT");

  EXPECT_EQ(tool_.ask_string(PARAM_ATT_HOLDER_REFERENCE), "HOLDER_B");
  EXPECT_DOUBLE_EQ(tool_.ask_length(HOLDER_OFFSET_ATT), 6.5);
  const std::vector<ZQS::Tag> tags = tool_.ask_tag_list(HOLDER_SECTIONS_ATT);
  ASSERT_EQ(tags.size(), 2u);
  const ZQS::HOLDER_section* first = ZQS::HOLDER_ask_section(tags[0]);
  EXPECT_DOUBLE_EQ(first->diameter, 25.0);
  EXPECT_NEAR(first->taper_angle, 10 * kDegree, 1e-12);
  EXPECT_DOUBLE_EQ(first->corner_radius, 0.5);
  for (ZQS::Tag old : before) EXPECT_EQ(ZQS::HOLDER_ask_section(old), nullptr);
}

TEST_F(HolderLibTest, ExportButtonWritesTheOutcomeToTheStatusLine) {
  ZID_arssion_set_holder_lib_exists(true);
  tool_.set_string(PARAM_ATT_HOLDER_REFERENCE, "HOLDER_A");
  UI_CSTD_s* dialog = &UI_CUTTER_create_dialog(CMEM_private_create_pool("HolderLibTest", 1024), &tool_)->head;
  const UI_PARAM_item_ops_s* ops = UI_CUTTER_find_tool_item(8112);
  ASSERT_NE(ops, nullptr);
  ui.answer("Cancel");
  const std::vector<std::string> kTexts = {"Holder exported to library.", "Holder unchanged.  Library not modified.",
                                           "Export cancelled.  Library not modified."};
  std::vector<std::string> shown;
  ops->activate(dialog, nullptr, 0);  // new: exported
  shown.push_back(host::status_area());
  ops->activate(dialog, nullptr, 0);  // the same again: unchanged
  shown.push_back(host::status_area());
  tool_.set_length(HOLDER_OFFSET_ATT, 9.0);
  ops->activate(dialog, nullptr, 0);  // changed: the question is cancelled
  shown.push_back(host::status_area());
  UI_CSTD_entry<2>(dialog)(dialog);
  EXPECT_EQ(shown, kTexts);
  ZID_arssion_set_holder_lib_exists(false);
}

}  // namespace holder_lib_test
