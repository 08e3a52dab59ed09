#include <gtest/gtest.h>

#include "framework/ui_cam_util.hpp"
#include "host/journal.hpp"
#include "host/uicomp.hpp"
#include "host_test.hpp"

namespace {

class WaveLink : public host::testing::HostTest {
 protected:
  WaveLink() {
    first = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "LINKED_BODY(1)");
    second = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "LINKED_BODY(2)");
    first_body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY);
    FREC_set_body(first, first_body);
    links.AddLinkedObject(first);
    links.AddLinkedObject(NULL_TAG);  // a link not made yet
    links.AddLinkedObject(second);    // a feature without a body
    component.link_selection_manager = &links;
  }
  tag_t first, second, first_body;
  LinkSelectionManager links;
  UICOMP component;
};

TEST_F(WaveLink, NamingRenamesEveryLinkedObjectThroughTheJournalAndHidesItsBody) {
  UI_ZID_art_wave_link_name(&component, "PART_BLANK");
  EXPECT_EQ(host::geom::find(first)->name, "PART_BLANK");
  EXPECT_EQ(host::geom::find(second)->name, "PART_BLANK");
  EXPECT_TRUE(DSS_ATTR_is_blanked(first_body));
  EXPECT_EQ(host::journal(),
            (std::vector<std::string>{"IQYObject.SetName(" + std::to_string(first) + ", \"PART_BLANK\")",
                                      "IQYObject.SetName(" + std::to_string(second) + ", \"PART_BLANK\")"}));
}

TEST_F(WaveLink, VisibilityShowsOrHidesTheBodies) {
  UI_ZID_art_wave_link_visibility(&component, false);
  EXPECT_TRUE(DSS_ATTR_is_blanked(first_body));
  UI_ZID_art_wave_link_visibility(&component, true);
  EXPECT_FALSE(DSS_ATTR_is_blanked(first_body));
  EXPECT_TRUE(host::journal().empty());
}

TEST_F(WaveLink, NoComponentOrNoManagerDoesNothing) {
  UI_ZID_art_wave_link_name(nullptr, "X");
  UICOMP bare;
  UI_ZID_art_wave_link_name(&bare, "X");
  UI_ZID_art_wave_link_visibility(&bare, false);
  UI_ZID_art_wave_link_name(&component, nullptr);
  EXPECT_EQ(host::geom::find(first)->name, "LINKED_BODY(1)");
  EXPECT_FALSE(DSS_ATTR_is_blanked(first_body));
  EXPECT_TRUE(host::journal().empty());
}

}  // namespace
