/*
 * Checks the helpers for inter-part (WAVE) links: naming and hiding the objects linked through a
 * component's selection manager, and finding the links behind a plane. Both fixtures build a small
 * model of entities by tag and wire features, bodies and references to them; the tests call a
 * helper and then look at names, blanking and the journal. The journal matters because renaming
 * must be recorded, while visibility changes and plane queries must leave it empty.
 */
#include <gmock/gmock.h>

#include "framework/ui_cam_util.hpp"
#include "host/geom/plane.hpp"
#include "host/journal.hpp"
#include "host/uicomp.hpp"
#include "host_test.hpp"

namespace {

// Holds one component whose manager lists a complete link, a null tag and a feature without a
// body. The helpers have to step over the gaps and still reach the last entry.
class WaveLink : public host::testing::HostTest {
 protected:
  WaveLink() {
    first = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "LINKED_BODY(1)");
    second = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "LINKED_BODY(2)");
    first_body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY);
    // Only the first feature gets a body, so it is the one whose blanking the tests can follow.
    FREC_set_body(first, first_body);
    links.AddLinkedObject(first);
    links.AddLinkedObject(NULL_TAG);  // a link not made yet
    links.AddLinkedObject(second);    // a feature without a body
    // The component keeps a plain pointer to the manager. Both are members of the fixture, so the
    // manager lives as long as the component does.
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
  // Naming also hides the body as a side effect. The journal below holds just the two renames, in
  // link order, so the hiding itself is not recorded.
  EXPECT_TRUE(DSS_ATTR_is_blanked(first_body));
  EXPECT_EQ(host::journal(),
            (std::vector<std::string>{"IQYObject.SetName(" + std::to_string(first) + ", \"PART_BLANK\")",
                                      "IQYObject.SetName(" + std::to_string(second) + ", \"PART_BLANK\")"}));
}

TEST_F(WaveLink, VisibilityShowsOrHidesTheBodies) {
  UI_ZID_art_wave_link_visibility(&component, false);
  // Blanked is the opposite of visible: passing false blanks the body, and passing true clears the
  // mark again.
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
  // Here the component and manager are complete and only the name is missing. The call must
  // neither rename nor hide, so the body stays unblanked below.
  UI_ZID_art_wave_link_name(&component, nullptr);
  EXPECT_EQ(host::geom::find(first)->name, "LINKED_BODY(1)");
  EXPECT_FALSE(DSS_ATTR_is_blanked(first_body));
  EXPECT_TRUE(host::journal().empty());
}

// A plane of the work part made from four objects: one copied by an
// inter-part link with two users, one made by an ordinary feature, one by a
// link whose parameters report no link any more, and one made by no feature.
class PlaneLinks : public host::testing::HostTest {
 protected:
  // Wires four generators that differ in one respect each. The order given to the plane is the
  // order in which they are visited, and the loose point deliberately gets no feature.
  PlaneLinks() {
    using host::geom::create_entity;
    plane = create_entity(ENTITY_PLANE, 0, "PLANE(9)");
    linked_point = create_entity(ENTITY_POINT, 0, "POINT(1)");
    ordinary_point = create_entity(ENTITY_POINT, 0, "POINT(2)");
    broken_point = create_entity(ENTITY_POINT, 0, "POINT(3)");
    loose_point = create_entity(ENTITY_POINT, 0, "POINT(4)");
    link = create_entity(ENTITY_SOLID, SOLID_BODY, "LINKED_POINT(5)");
    ordinary = create_entity(ENTITY_SOLID, SOLID_BODY, "POINT(6)");
    broken = create_entity(ENTITY_SOLID, SOLID_BODY, "LINKED_POINT(7)");
    source = create_entity(ENTITY_POINT, 0, "source in the other part");
    first_user = create_entity(ENTITY_SOLID, SOLID_BODY, "EXTRUDE(8)");
    second_user = create_entity(ENTITY_SOLID, SOLID_BODY, "DATUM_AXIS(10)");

    PLANE_set_generating_objects(plane, {linked_point, ordinary_point, broken_point, loose_point});
    MOD_UI_set_feature_of_gen_obj(linked_point, link);
    MOD_UI_set_feature_of_gen_obj(ordinary_point, ordinary);
    MOD_UI_set_feature_of_gen_obj(broken_point, broken);
    FREC_set_inter_part_link(link, source);
    // The feature is registered as an inter-part link but with no linked object, which makes it
    // different from an ordinary feature that has no link at all.
    FREC_set_inter_part_link(broken, NULL_TAG);
    FREC_add_reference(link, first_user);
    FREC_add_reference(link, second_user);
    // The ordinary feature has a user too, so being referenced cannot be what selects a feature as
    // a link.
    FREC_add_reference(ordinary, first_user);
  }
  // Names of every entity, to see that nothing changed.
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    // The fixed order lets two snapshots be compared element by element.
    for (tag_t t : {plane, linked_point, ordinary_point, broken_point, loose_point, link, ordinary, broken, source,
                    first_user, second_user})
      all.push_back(host::geom::find(t)->name);
    return all;
  }
  tag_t plane, linked_point, ordinary_point, broken_point, loose_point, link, ordinary, broken, source, first_user,
      second_user;
};

TEST_F(PlaneLinks, OnlyInterPartLinksThatReportTheirLinkAreVisitedWithTheirUsers) {
  const auto links = UI_CAM_ask_wave_links_of_plane(plane);
  // One of four generators remains: the ordinary feature is no link, the broken one reports none,
  // and the loose point has no feature to ask.
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].generator, linked_point);
  EXPECT_EQ(links[0].feature, link);
  EXPECT_EQ(links[0].linked, source);
  EXPECT_THAT(links[0].referencing, ::testing::ElementsAre(first_user, second_user));
  EXPECT_TRUE(host::journal().empty()) << "read through the unjournalled interface";
}

TEST_F(PlaneLinks, CleaningChangesNothing) {
  const auto before = names();
  // The names alone would miss an entity that was added, so the total is compared as well.
  const std::size_t entities = host::geom::entity_count();
  UI_CAM_clean_wave_link_of_plane(plane);
  EXPECT_EQ(names(), before);
  EXPECT_EQ(host::geom::entity_count(), entities);
  // Starts as null so that the comparison below proves the call filled it in.
  tag_t still_linked = NULL_TAG;
  EXPECT_TRUE(FREC_ask_link_parameters(link, &still_linked));
  EXPECT_EQ(still_linked, source);
  EXPECT_EQ(FREC_ask_referencing_objects(link).size(), 2u);
  EXPECT_EQ(MOD_UI_ask_feature_of_gen_obj(linked_point), link);
  EXPECT_FALSE(DSS_ATTR_is_blanked(link));
  EXPECT_FALSE(DSS_ATTR_is_blanked(source));
  EXPECT_TRUE(host::journal().empty());
}

TEST_F(PlaneLinks, NoPlaneNoLinks) {
  // A datum plane with the same generators is not a plane of type 46.
  const tag_t datum = host::geom::create_plane({0, 0, 0}, {0, 0, 1});
  // Gives the datum a generator that would yield a link on the real plane. The empty result then
  // comes from the entity's type and not from a lack of generators.
  PLANE_set_generating_objects(datum, {linked_point});
  for (tag_t tag : {NULL_TAG, datum, linked_point, tag_t{999999}}) {
    EXPECT_TRUE(UI_CAM_ask_wave_links_of_plane(tag).empty()) << tag;
    UI_CAM_clean_wave_link_of_plane(tag);
  }
  EXPECT_TRUE(host::journal().empty());
}

}  // namespace
