// The geometry dialogs the geometry items open: they show what they were
// handed, and the list and data blocks change only on OK. (The
// boundary-list dialog is tested with its area, tests/geometry.)
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/cam/cam_geometry.hpp"
#include "host/geom/part.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"
#include "param_items/ui_param_geom_select.hpp"

namespace geom_dialog_tests {

// The fixture owns the list that the dialogs edit. The destructor deletes whatever list points to
// at that time, so a test that puts a new ring there must delete the old one first.
class GeomDialogTest : public host::testing::HostTest {
 protected:
  GeomDialogTest() : list(RING_create_private(__FILE__, __LINE__)) {}
  ~GeomDialogTest() override { RING_delete(list); }

  // Walks the ring from first along next, so an empty list gives an empty vector. A node of
  // another kind is a non-fatal failure, and the walk goes on.
  std::vector<tag_t> tags() const {
    std::vector<tag_t> out;
    for (RING_node_s* n = list->first; n; n = n->next) {
      EXPECT_EQ(n->app_kind, CAMGEOM_ITEM_KIND);
      out.push_back(CAMGEOM_ask_item_tag(n));
    }
    return out;
  }
  // Reads the entries recorded when the dialog was shown, so it can be called after the dialog has
  // closed. A dialog index that was not reached makes at() throw.
  std::vector<std::string> labels(std::size_t dialog = 0) const {
    std::vector<std::string> out;
    for (const auto& e : ui.dialogs().at(dialog).at_show)
      if (e.kind == MT_KIND_LABEL) out.push_back(e.label);
    return out;
  }

  RING_header_s* list;
};

struct AnswerCase {
  const char* name;
  bool ok;
};

TEST_F(GeomDialogTest, OnlyOkChangesTheListAndTheDataBlock) {
  for (const AnswerCase& c : {AnswerCase{"ok", true}, AnswerCase{"cancel", false}}) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh ring holding one point, because the OK case leaves the list
    // empty.
    RING_delete(list);
    list = RING_create_private(__FILE__, __LINE__);
    const tag_t kept = host::geom::create_point({0, 0, 0});
    CAMGEOM_append_item(list, kept);
    UI_GEOM_cavity_data_s data{};
    data.blank_kind = 1;
    UI_GEOM_ctp_s topology{0.1, 2.0};
    // The presses and values are queued before the call, which consumes them while its dialog is
    // up. Both cases make the same edits and differ in the closing answer alone.
    ui.press("Remove All").set("Part Offset", 0.5).set("Blank Kind", "3").set("+Z", 4.0).set("Angle Tolerance", 5.0);
    if (c.ok)
      ui.ok();
    else
      ui.cancel();
    const int answer = UI_GEOM_edit_with_cust_options(
        list, UI_GEOM_KIND_BLANK, &data, &topology, 1, nullptr,
        UI_GEOM_OPTION_OFFSET | UI_GEOM_OPTION_AUTO_BLOCK | UI_GEOM_OPTION_TOPOLOGY);
    EXPECT_EQ(answer, c.ok ? MT_ANSWER_OK : MT_ANSWER_CANCEL);
    EXPECT_EQ(ui.dialogs().back().title, "Blank Geometry");
    EXPECT_EQ(tags(), c.ok ? std::vector<tag_t>{} : std::vector<tag_t>{kept});
    EXPECT_DOUBLE_EQ(data.part_offset, c.ok ? 0.5 : 0.0);
    EXPECT_EQ(data.blank_kind, c.ok ? 3 : 1);
    // The "+Z" field lands at index 4 of block_offsets.
    EXPECT_DOUBLE_EQ(data.block_offsets[4], c.ok ? 4.0 : 0.0);
    EXPECT_DOUBLE_EQ(topology.angle, c.ok ? 5.0 : 2.0);
  }
}

TEST_F(GeomDialogTest, OptionBitsChooseTheFieldsShown) {
  UI_GEOM_cavity_data_s data{};
  UI_GEOM_ctp_s topology{};
  ui.ok();
  UI_GEOM_edit_with_cust_options(list, UI_GEOM_KIND_PART, &data, &topology, 0, nullptr, UI_GEOM_OPTION_TOPOLOGY);
  const auto& shown = ui.dialogs().at(0);
  EXPECT_NE(shown.shown("Distance Tolerance"), nullptr);
  // shown() gives null for a label the dialog did not show, so null here means the offset bit was
  // not set.
  EXPECT_EQ(shown.shown("Part Offset"), nullptr);
  EXPECT_EQ(shown.shown("+X"), nullptr);
}

TEST_F(GeomDialogTest, TheWallDialogShowsThePartAndCutAreaListsItWasGiven) {
  RING_header_s* part = RING_create_private(__FILE__, __LINE__);
  CAMGEOM_append_item(part, 7);
  ui.ok();
  UI_GEOM_edit_wall_geom(list, part, nullptr, 2, nullptr, nullptr, nullptr, nullptr);
  RING_delete(part);
  // A list that was not passed reads "none", while the edited list, present but empty, reads "0".
  EXPECT_EQ(labels(), (std::vector<std::string>{"Mode: 2", "Part objects: 1", "Cut area objects: none",
                                                "Objects: 0"}));
}

}  // namespace geom_dialog_tests
