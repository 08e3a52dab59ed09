// The work part: its tag and the display names of its file; user attributes of objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host_test.hpp"

namespace {

using WorkPartTest = host::testing::HostTest;

TEST_F(WorkPartTest, TheWorkPartHasATagAndDisplayNamesOfItsFile) {
  EXPECT_EQ(PART_ask_work_part(), NULL_TAG);
  EXPECT_EQ(PART_ask_display_name(NULL_TAG, PART_DISPLAY_FILE_NAME), "");
  const tag_t part = host::geom::set_work_part("/parts/block/pocket_block.prt");
  ASSERT_NE(part, NULL_TAG);
  EXPECT_EQ(PART_ask_work_part(), part);
  EXPECT_EQ(PART_ask_display_name(part, PART_DISPLAY_FILE_NAME), "pocket_block.prt");
  EXPECT_EQ(PART_ask_display_name(part, PART_DISPLAY_FULL), "/parts/block/pocket_block.prt");
  EXPECT_EQ(PART_ask_display_name(part + 1, PART_DISPLAY_FILE_NAME), "") << "not the work part";
  host::geom::set_work_part("");
  EXPECT_EQ(PART_ask_work_part(), NULL_TAG);
  EXPECT_EQ(PART_ask_display_name(part, PART_DISPLAY_FILE_NAME), "");
}

TEST_F(WorkPartTest, StringUserAttributesAreReadByKindAndPlace) {
  const tag_t object = host::new_tag();
  EXPECT_EQ(ES_find_attribute_count(object, ES_ATTRIBUTE_STRING), 0);
  ES_set_string_attribute(object, "GENERATED ON", "2024-05-02 10:15");
  ES_set_string_attribute(object, "OWNER", "PLANNING");
  ES_set_string_attribute(object, "GENERATED ON", "2024-05-03 08:00");
  EXPECT_EQ(ES_find_attribute_count(object, ES_ATTRIBUTE_STRING), 2) << "a title is set once and given new values";
  EXPECT_EQ(ES_find_attribute_count(object, 1), 0) << "no attributes of other kinds";
  std::string title, value;
  ASSERT_TRUE(ES_read_attribute_title(object, ES_ATTRIBUTE_STRING, 0, &title));
  ASSERT_TRUE(ES_read_attribute_value(object, ES_ATTRIBUTE_STRING, 0, &value));
  EXPECT_EQ(title, "GENERATED ON");
  EXPECT_EQ(value, "2024-05-03 08:00");
  ASSERT_TRUE(ES_read_attribute_title(object, ES_ATTRIBUTE_STRING, 1, &title));
  EXPECT_EQ(title, "OWNER");
  title = "unchanged";
  EXPECT_FALSE(ES_read_attribute_title(object, ES_ATTRIBUTE_STRING, 2, &title));
  EXPECT_FALSE(ES_read_attribute_value(object, ES_ATTRIBUTE_STRING, -1, &value));
  EXPECT_FALSE(ES_read_attribute_title(object, 1, 0, &title));
  EXPECT_EQ(title, "unchanged");
  EXPECT_EQ(ES_find_attribute_count(host::new_tag(), ES_ATTRIBUTE_STRING), 0) << "attributes belong to their object";
}

// Entities listed and cycled by type and subtype: in tag order, deleted ones
// gone, kinds kept apart, whatever was made in between.
TEST_F(WorkPartTest, EntitiesOfATypeAreListedAndCycledInTagOrderWithoutTheDeleted) {
  using host::geom::entities_of_type;
  const tag_t part = host::geom::set_work_part("/parts/kinds.prt");
  const tag_t line1 = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  const tag_t point = host::geom::create_point({0, 0, 0});
  const tag_t face = host::geom::create_entity(ENTITY_SOLID, SOLID_FACE);
  const tag_t line2 = host::geom::create_line({0, 0, 0}, {0, 1, 0});
  const tag_t edge = host::geom::create_entity(ENTITY_SOLID, SOLID_EDGE);
  const tag_t line3 = host::geom::create_line({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(entities_of_type(ENTITY_LINE), (std::vector<tag_t>{line1, line2, line3}));
  EXPECT_EQ(entities_of_type(ENTITY_POINT), (std::vector<tag_t>{point}));
  EXPECT_EQ(entities_of_type(ENTITY_SOLID), (std::vector<tag_t>{face, edge}));
  EXPECT_EQ(entities_of_type(ENTITY_SOLID, SOLID_EDGE), (std::vector<tag_t>{edge}));
  EXPECT_TRUE(entities_of_type(ENTITY_SOLID, SOLID_BODY).empty());

  host::geom::delete_entity(line2);
  host::geom::delete_entity(line2);  // a second delete changes nothing
  host::geom::delete_entity(face);
  EXPECT_EQ(entities_of_type(ENTITY_LINE), (std::vector<tag_t>{line1, line3}));
  EXPECT_TRUE(entities_of_type(ENTITY_SOLID, SOLID_FACE).empty());
  EXPECT_EQ(entities_of_type(ENTITY_SOLID), (std::vector<tag_t>{edge}));

  EXPECT_EQ(RM_start_type_cycle_in_part(part, ENTITY_LINE), line1);
  EXPECT_EQ(RM_cycle_by_type(part, ENTITY_LINE, line1), line3) << "the deleted line is passed over";
  EXPECT_EQ(RM_cycle_by_type(part, ENTITY_LINE, point), line3) << "the cycle goes on from any tag";
  EXPECT_EQ(RM_cycle_by_type(part, ENTITY_LINE, line3), NULL_TAG);
  EXPECT_EQ(ES_cycle_entities_by_subtype(part, ENTITY_SOLID, SOLID_EDGE, NULL_TAG), edge);
  EXPECT_EQ(RM_start_type_cycle_in_part(part, ENTITY_ARC), NULL_TAG);
  host::geom::set_work_part("");
}

// Many entities of a kind deleted in runs (more than half of them, so the
// index packs itself on the way) and new ones made after: the listing, the
// cycle from any tag and the kinds stay exact.
TEST_F(WorkPartTest, AKindKeepsItsOrderThroughManyDeletesAndLaterAdds) {
  using host::geom::entities_of_type;
  const tag_t part = host::geom::set_work_part("/parts/many.prt");
  std::vector<tag_t> lines, kept;
  for (int i = 0; i < 60; ++i) lines.push_back(host::geom::create_line({0, 0, 0}, {1.0 + i, 0, 0}));
  const tag_t point = host::geom::create_point({0, 0, 0});
  // Kept: the first two of every ten and the last line; the rest go, in runs
  // of eight (the last run of seven, deleted from the end backwards).
  for (int i = 0; i < 60; ++i)
    if (i % 10 < 2 || i == 59) kept.push_back(lines[i]);
  for (int i = 58; i >= 52; --i) host::geom::delete_entity(lines[i]);
  for (int i = 0; i < 50; ++i)
    if (i % 10 >= 2) host::geom::delete_entity(lines[i]);
  const tag_t later = host::geom::create_line({0, 0, 0}, {0, 2, 0});
  kept.push_back(later);
  EXPECT_EQ(entities_of_type(ENTITY_LINE), kept);
  EXPECT_EQ(entities_of_type(ENTITY_POINT), (std::vector<tag_t>{point}));

  std::vector<tag_t> cycled;
  for (tag_t t = RM_start_type_cycle_in_part(part, ENTITY_LINE); t != NULL_TAG; t = RM_cycle_by_type(part, ENTITY_LINE, t))
    cycled.push_back(t);
  EXPECT_EQ(cycled, kept);
  EXPECT_EQ(RM_cycle_by_type(part, ENTITY_LINE, lines[2]), lines[10]) << "from a deleted tag to the next living one";
  EXPECT_EQ(RM_cycle_by_type(part, ENTITY_LINE, lines[51]), lines[59]);

  for (tag_t t : kept) host::geom::delete_entity(t);
  EXPECT_TRUE(entities_of_type(ENTITY_LINE).empty());
  EXPECT_EQ(RM_start_type_cycle_in_part(part, ENTITY_LINE), NULL_TAG);
  const tag_t again = host::geom::create_line({0, 0, 0}, {0, 0, 3});
  EXPECT_EQ(entities_of_type(ENTITY_LINE), (std::vector<tag_t>{again}));
  host::geom::set_work_part("");
}

// Entities found by tag and by name while many are deleted and others made
// after them (more than fill a block of the store, the newer ones taking the
// places the deleted left): the living keep their place and their fields,
// the deleted are gone, the new start with nothing of those before them,
// and a walk by name goes in tag order, not in the order they are stored.
TEST_F(WorkPartTest, EntitiesAreFoundByTagAndNameThroughDeletesAndReusedPlaces) {
  using host::geom::Entity;
  using host::geom::find;
  constexpr int kCount = 150;
  const std::size_t before = host::geom::entity_count();
  std::vector<tag_t> lines;
  for (int i = 0; i < kCount; ++i)
    lines.push_back(host::geom::create_line({0, 0, 0}, {1.0 + i, 0, 0}, i % 2 ? "ODD" : "L" + std::to_string(i)));
  const tag_t face = host::geom::create_face(host::geom::Surface::plane({0, 0, 0}, {}, 0, 1, 0, 1), "FACE");
  host::geom::set_face_loops(face, {{lines[0], lines[2]}});
  const tag_t note = host::geom::create_note({0, 0, 0}, "a note's text", "NOTE");
  ASSERT_EQ(host::geom::entity_count(), before + kCount + 2);

  // The living, by address and by what they hold, before the deletes.
  std::vector<std::pair<tag_t, const Entity*>> living;
  for (int i = 0; i < kCount; i += 3) living.emplace_back(lines[i], find(lines[i]));
  for (int i = 0; i < kCount; ++i)
    if (i % 3 != 0) host::geom::delete_entity(lines[i]);
  host::geom::delete_entity(face);
  host::geom::delete_entity(note);
  EXPECT_EQ(host::geom::entity_count(), before + living.size());
  EXPECT_EQ(find(lines[1]), nullptr);
  EXPECT_FALSE(host::geom::exists(face));
  EXPECT_EQ(host::geom::find_by_name("NOTE"), NULL_TAG);

  // New entities take the freed places; none inherits anything.
  std::vector<tag_t> made;
  for (int i = 0; i < kCount; ++i)
    made.push_back(host::geom::create_face(host::geom::Surface::plane({0, 0, 0}, {}, 0, 2, 0, 2), i % 7 ? "" : "ODD"));
  const tag_t group = host::geom::create_group({lines[0]}, "ODD");
  const tag_t point = host::geom::create_point({1, 2, 3});
  for (tag_t tag : made) {
    const Entity* e = find(tag);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tag, tag);
    EXPECT_EQ(e->type, ENTITY_SOLID);
    EXPECT_TRUE(e->loops.empty()) << "tag " << tag;
    EXPECT_EQ(e->surface.u1, 2.0);
  }
  EXPECT_EQ(find(group)->members, (std::vector<tag_t>{lines[0]}));
  EXPECT_TRUE(find(point)->text().empty());
  EXPECT_EQ(find(point)->point.z, 3.0);
  EXPECT_EQ(host::geom::entity_count(), before + living.size() + kCount + 2);

  for (const auto& [tag, entity] : living) {
    EXPECT_EQ(find(tag), entity) << "a living entity stays where it was";
    EXPECT_EQ(entity->tag, tag);
    EXPECT_EQ(entity->type, ENTITY_LINE);
  }
  EXPECT_EQ(find(lines[3])->curve.end.x, 4.0);
  EXPECT_EQ(host::geom::find_by_name("L3"), NULL_TAG) << "an odd-numbered name was given to no line";
  EXPECT_EQ(host::geom::find_by_name("L6"), lines[6]);
  EXPECT_EQ(host::geom::find_by_name("L8"), NULL_TAG) << "deleted";

  // The lines named ODD that live (every third of the odd ones), then the
  // faces of that name made in the places of lines deleted before them, then
  // the group made last.
  std::vector<tag_t> odd;
  for (tag_t t = host::geom::find_by_name("ODD"); t != NULL_TAG; t = host::geom::next_by_name("ODD", t)) odd.push_back(t);
  std::vector<tag_t> expected;
  for (int i = 3; i < kCount; i += 6) expected.push_back(lines[i]);
  for (int i = 0; i < kCount; i += 7) expected.push_back(made[i]);
  expected.push_back(group);
  EXPECT_EQ(odd, expected);
  EXPECT_EQ(host::geom::next_by_name("ODD", group), NULL_TAG);
  EXPECT_EQ(host::geom::find_by_name(""), NULL_TAG);
  EXPECT_EQ(find(NULL_TAG), nullptr);
  EXPECT_EQ(find(host::new_tag() + 1000), nullptr) << "a tag beyond every entity";
}

// A part of many entities (more than the first 2 MB of them, which sit in
// small blocks, and more than one 2 MB area after them): each holds what it
// was made with in a place of its own, aligned as its type asks, and stays
// there as the part grows; the places of deleted ones are taken again.
TEST_F(WorkPartTest, ManyEntitiesEachKeepAPlaceOfTheirOwnAsThePartGrows) {
  using host::geom::Entity;
  constexpr int kCount = 10000;  // 512-byte entities: about 5 MB
  std::vector<tag_t> points;
  std::vector<const Entity*> places;
  for (int i = 0; i < kCount; ++i) {
    points.push_back(host::geom::create_point({double(i), 0.5 * i, -1.0 * i}));
    places.push_back(host::geom::find(points.back()));
  }
  std::vector<std::uintptr_t> addresses;
  for (int i = 0; i < kCount; ++i) {
    const Entity* e = host::geom::find(points[i]);
    ASSERT_EQ(e, places[i]) << "entity " << i << " stays where it was made";
    ASSERT_EQ(e->tag, points[i]);
    ASSERT_EQ(e->point.x, double(i));
    ASSERT_EQ(e->point.z, -1.0 * i);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(e) % alignof(Entity), 0u) << "entity " << i;
    addresses.push_back(reinterpret_cast<std::uintptr_t>(e));
  }
  std::sort(addresses.begin(), addresses.end());
  for (std::size_t k = 1; k < addresses.size(); ++k)
    ASSERT_GE(addresses[k] - addresses[k - 1], sizeof(Entity)) << "no two entities share memory";
  // Every other one of the later half goes and as many lines come (into
  // the places freed); the points left and the lines each keep their own.
  const std::size_t before = host::geom::entity_count();
  for (int i = kCount / 2; i < kCount; i += 2) host::geom::delete_entity(points[i]);
  std::vector<tag_t> lines;
  for (int i = kCount / 2; i < kCount; i += 2) lines.push_back(host::geom::create_line({0, 0, 0}, {1.0 + i, 0, 0}));
  EXPECT_EQ(host::geom::entity_count(), before);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Entity* e = host::geom::find(lines[k]);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, ENTITY_LINE);
    EXPECT_EQ(e->curve.end.x, 1.0 + double(kCount / 2 + 2 * int(k)));
  }
  for (int i = kCount / 2 + 1; i < kCount; i += 2) {
    ASSERT_EQ(host::geom::find(points[i]), places[i]);
    EXPECT_EQ(places[i]->point.y, 0.5 * i);
  }
}

// The faces of an edge in the order their loops were given, however many:
// a face given its loops again comes last, one whose loops leave the edge
// goes and the later ones move up; a deleted face is not answered.
// The body of a face or edge follows set_body, 0 taking it out.
TEST_F(WorkPartTest, AnEdgeAnswersItsFacesInOrderAndAFaceOrEdgeItsBody) {
  using host::geom::Curve;
  using host::geom::Surface;
  const tag_t edge = host::geom::create_edge(Curve::line({0, 0, 0}, {1, 0, 0}), PX_CURVE_LINE);
  const tag_t other = host::geom::create_edge(Curve::line({1, 0, 0}, {1, 1, 0}), PX_CURVE_LINE);
  std::vector<tag_t> faces;
  for (int i = 0; i < 5; ++i) {
    faces.push_back(host::geom::create_face(Surface::plane({0, 0, double(i)}, {}, 0, 1, 0, 1)));
    host::geom::set_face_loops(faces.back(), {{edge, other}});
  }
  const tag_t alone = host::geom::create_edge(Curve::line({0, 0, 0}, {0, 1, 0}), PX_CURVE_LINE);
  EXPECT_EQ(MODL_ask_edge_faces(edge), faces);
  EXPECT_TRUE(MODL_ask_edge_faces(alone).empty());
  EXPECT_TRUE(MODL_ask_edge_faces(host::new_tag() + 1000).empty()) << "a tag beyond every entity";

  struct Step {
    std::size_t face;
    std::vector<std::vector<tag_t>> loops;
    std::vector<std::size_t> edge_faces;  // by place in `faces`
    std::vector<std::size_t> other_faces;
  };
  const Step steps[] = {
      {3, {{edge, other}}, {0, 1, 2, 4, 3}, {0, 1, 2, 4, 3}},  // given again: now last
      {0, {{other}}, {1, 2, 4, 3}, {1, 2, 4, 3, 0}},          // the first of five goes
      {2, {{other}}, {1, 4, 3}, {1, 4, 3, 0, 2}},             // one of the first two goes, a further one moves up
      {4, {{}}, {1, 3}, {1, 3, 0, 2}},                        // from both edges
      {1, {{alone}}, {3}, {3, 0, 2}},
      {0, {{edge, alone}}, {3, 0}, {3, 2}},
  };
  for (const Step& step : steps) {
    host::geom::set_face_loops(faces[step.face], step.loops);
    std::vector<tag_t> edge_faces, other_faces;
    for (std::size_t f : step.edge_faces) edge_faces.push_back(faces[f]);
    for (std::size_t f : step.other_faces) other_faces.push_back(faces[f]);
    EXPECT_EQ(MODL_ask_edge_faces(edge), edge_faces) << "face " << step.face;
    EXPECT_EQ(MODL_ask_edge_faces(other), other_faces) << "face " << step.face;
  }
  EXPECT_EQ(MODL_ask_edge_faces(alone), (std::vector<tag_t>{faces[1], faces[0]}));
  host::geom::delete_entity(faces[3]);
  EXPECT_EQ(MODL_ask_edge_faces(edge), std::vector<tag_t>{faces[0]});

  const tag_t body = host::geom::create_feature_record(0, "BODY");
  EXPECT_EQ(MODL_ask_body_of(edge), NULL_TAG);
  host::geom::set_body(body, {edge, faces[0], host::new_tag() + 1000});
  EXPECT_EQ(MODL_ask_body_of(edge), body);
  EXPECT_EQ(MODL_ask_body_of(faces[0]), body);
  EXPECT_EQ(MODL_ask_body_of(other), NULL_TAG);
  host::geom::set_body(NULL_TAG, {edge});
  EXPECT_EQ(MODL_ask_body_of(edge), NULL_TAG);
  EXPECT_EQ(MODL_ask_body_of(faces[0]), body);
  host::geom::delete_entity(body);
  EXPECT_EQ(MODL_ask_body_of(faces[0]), NULL_TAG) << "a deleted body is no body";
}

// An entity's type and subtype are those it was made with, for every kind;
// a deleted one's tag answers none (1, zeros), and the entity made in its
// place answers its own. A reader made before them all finds the same
// entities with the same kinds.
TEST_F(WorkPartTest, EntitiesAnswerTheTypeAndSubtypeTheyWereMadeWith) {
  using host::geom::Curve;
  const host::geom::PartReader reader;
  using host::geom::Surface;
  struct Made {
    tag_t tag;
    int type, subtype;
  };
  const Made made[] = {
      {host::geom::create_point({1, 2, 3}), ENTITY_POINT, 0},
      {host::geom::create_line({0, 0, 0}, {1, 0, 0}), ENTITY_LINE, 0},
      {host::geom::create_face(Surface::plane({0, 0, 0}, {}, 0, 1, 0, 1)), ENTITY_SOLID, SOLID_FACE},
      {host::geom::create_edge(Curve::line({0, 0, 0}, {0, 1, 0}), PX_CURVE_LINE), ENTITY_SOLID, SOLID_EDGE},
      {host::geom::create_note({0, 0, 0}, "text", "", DRAFTING_LABEL), ENTITY_DRAFTING, DRAFTING_LABEL},
      {host::geom::create_entity(ENTITY_CONIC, CONIC_HYPERBOLA), ENTITY_CONIC, CONIC_HYPERBOLA},
  };
  for (const Made& m : made) {
    int type = -1, subtype = -1;
    EXPECT_EQ(RM_ask_entity_type_and_subtype(m.tag, &type, &subtype), 0);
    EXPECT_EQ(type, m.type) << "tag " << m.tag;
    EXPECT_EQ(subtype, m.subtype) << "tag " << m.tag;
    // The part's own answer, from its array by tag, is the same.
    type = subtype = -1;
    EXPECT_TRUE(host::geom::find_kind(m.tag, &type, &subtype));
    EXPECT_EQ(type, m.type) << "tag " << m.tag;
    EXPECT_EQ(subtype, m.subtype) << "tag " << m.tag;
    reader.ask_ahead(m.tag);
    const host::geom::FoundEntity found = reader.find(m.tag);
    EXPECT_EQ(found.entity, host::geom::find(m.tag)) << "tag " << m.tag;
    EXPECT_EQ(found.type, m.type) << "tag " << m.tag;
    EXPECT_EQ(found.subtype, m.subtype) << "tag " << m.tag;
  }
  EXPECT_EQ(reader.find(made[0].tag).entity->point.z, 3.0);
  host::geom::delete_entity(made[2].tag);
  for (const tag_t gone : {made[2].tag, NULL_TAG, made[5].tag + 1000}) {
    reader.ask_ahead(gone);
    const host::geom::FoundEntity found = reader.find(gone);
    EXPECT_EQ(found.entity, nullptr) << "tag " << gone;
    EXPECT_EQ(found.type, 0) << "tag " << gone;
    EXPECT_EQ(found.subtype, 0) << "tag " << gone;
  }
  int type = -1, subtype = -1;
  EXPECT_FALSE(host::geom::find_kind(made[2].tag, &type, &subtype));
  EXPECT_FALSE(host::geom::find_kind(NULL_TAG, &type, &subtype));
  EXPECT_EQ(type, -1) << "nothing written for a tag that names no entity";
  EXPECT_EQ(subtype, -1);
  EXPECT_EQ(RM_ask_entity_type_and_subtype(made[2].tag, &type, &subtype), 1);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(subtype, 0);
  const tag_t again = host::geom::create_feature_record(45);  // in the freed place
  EXPECT_EQ(RM_ask_entity_type_and_subtype(again, &type, &subtype), 0);
  EXPECT_EQ(type, ENTITY_SOLID);
  EXPECT_EQ(subtype, SOLID_BODY);
  type = subtype = -1;
  EXPECT_TRUE(host::geom::find_kind(again, &type, &subtype));
  EXPECT_EQ(type, ENTITY_SOLID);
  EXPECT_EQ(subtype, SOLID_BODY);
  const host::geom::FoundEntity found = reader.find(again);
  EXPECT_EQ(found.entity, host::geom::find(again));
  EXPECT_EQ(found.type, ENTITY_SOLID);
  EXPECT_EQ(found.subtype, SOLID_BODY);
  EXPECT_EQ(RM_ask_entity_type(made[4].tag), ENTITY_DRAFTING);
}

// A note's text and the display record are kept beside the entity, made only
// for the entities that have them: a copy of an entity holds its own, a
// moved one takes them along, and an entity made in the place of a deleted
// one that had them starts with none.
TEST_F(WorkPartTest, ANotesTextAndTheDisplayRecordGoWithTheirEntityOnly) {
  using host::geom::Entity;
  using host::geom::find;
  const tag_t note = host::geom::create_note({1, 2, 0}, "FIRST\nSECOND", "NOTE");
  const tag_t line = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  ASSERT_NE(find(note), nullptr);
  EXPECT_EQ(find(note)->text(), "FIRST\nSECOND");
  EXPECT_TRUE(find(line)->text().empty());

  find(note)->set_display_field(4, 1);
  find(note)->set_display_field(7, 9);
  RM_display_data_s data{};
  ASSERT_EQ(RM_ask_display_data(note, &data), 0);
  const unsigned short marked[8] = {0, 0, 0, 0, 1, 0, 0, 9};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(data.fields[i], marked[i]) << "field " << i;
  ASSERT_EQ(RM_ask_display_data(line, &data), 0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(data.fields[i], 0) << "field " << i;
  EXPECT_EQ(find(note)->display_field(8), 0) << "past the record";
  EXPECT_EQ(find(note)->display_field(-1), 0);

  // A copy is a record of its own: changing it leaves the entity as it was.
  Entity copy = *find(note);
  copy.set_text("CHANGED");
  copy.set_display_field(4, 2);
  EXPECT_EQ(find(note)->text(), "FIRST\nSECOND");
  EXPECT_EQ(find(note)->display_field(4), 1);
  Entity assigned;
  assigned = *find(note);
  EXPECT_EQ(assigned.text(), "FIRST\nSECOND");
  EXPECT_EQ(assigned.display_field(7), 9);
  EXPECT_EQ(assigned.name, "NOTE");
  EXPECT_EQ(assigned.point.y, 2.0);
  const Entity moved = std::move(copy);
  EXPECT_EQ(moved.text(), "CHANGED");
  EXPECT_EQ(moved.display_field(4), 2);

  // The deleted note's place is taken by the next entity, which has neither.
  host::geom::delete_entity(note);
  EXPECT_EQ(RM_ask_display_data(note, &data), 1);
  const tag_t point = host::geom::create_point({0, 0, 0});
  EXPECT_TRUE(find(point)->text().empty());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(find(point)->display_field(i), 0) << "field " << i;
}

}  // namespace
