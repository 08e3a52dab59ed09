// The boundary creation context: defaults by operation code and purpose,
// prompts, the maximum, making and inserting boundaries, custom data,
// colours, and members' post-command sets taken from another object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boundary/cui_bndml_create.hpp"
#include "host/cam/events.hpp"
#include "host/cam/session.hpp"
#include "host/cam/templates.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/ude_set_builder.hpp"
#include "host/custdef.hpp"
#include "host/journal.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "sample_boundary.hpp"
#include "sample_setup.hpp"
#include "sample_templates.hpp"

namespace cui_bndml_create_test {
namespace {

using host::testing::PartGeometryPtr;

// The contexts are set up over an empty ring or over the sample, because several defaults depend
// on what the geometry already holds. A context works on the ring it was given: inserting a
// boundary through it changes that geometry.
class CreateContext : public host::testing::HostTest {
 protected:
  // The usual case is mode 1 with no maximum and no flags, so a test names only what it varies.
  CUI_BNDML_create_context_s init(RING_header_s* ring, int code, int kind, int purpose, int mode = 1,
                                  int maximum = 0, int flags = 0) {
    CUI_BNDML_create_context_s c;
    cui_bndml_init_create_context(&c, ring, code, kind, purpose, mode, maximum, flags, nullptr, &defaults);
    return c;
  }
  APP_BND_DEFAULT defaults{0.03, 0.01, 250.0, 1, 2.5};
  PartGeometryPtr empty{BND_classic_create_part_geometry()};
  PartGeometryPtr sample = host::testing::make_sample_part_geometry();
};

// Kind 0 means that none was given. Purpose 0 lets the code choose, purpose 1 makes islands for
// each code tested, and purpose 2 keeps the kind as it came. Under 310 and 320 the choice also
// depends on the ring: 320 gives Part (1) while it is empty and Island (2) once it holds a valid
// boundary.
TEST_F(CreateContext, DefaultKindByCodeAndPurpose) {
  struct Case {
    int code;
    int purpose;
    int kind_empty;  // the kind chosen for an empty geometry
    int kind_later;  // and for one that holds a valid boundary
  } cases[] = {
      {110, 0, 0, 0}, {260, 0, 0, 0}, {210, 0, 0, 0}, {211, 0, 0, 0},  // the given kind (none) stays
      {310, 0, 3, 1}, {320, 0, 1, 2},                                  // Blank then Part; Part then Island
      {110, 1, 2, 2}, {310, 1, 2, 2}, {320, 1, 2, 2},                  // islands
      {110, 2, 0, 0}, {310, 2, 0, 0}, {320, 2, 0, 0},                  // reselection keeps it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " purpose " + std::to_string(c.purpose));
    EXPECT_EQ(init(empty.get(), c.code, 0, c.purpose).kind, c.kind_empty);
    EXPECT_EQ(init(sample.get(), c.code, 0, c.purpose).kind, c.kind_later);
  }
  // A given kind wins over the default.
  EXPECT_EQ(init(empty.get(), 310, GEOM_TYPE_CHECK, 0).kind, GEOM_TYPE_CHECK);
  // The type index is numbered apart from the kinds: Check has index 2, although kind 2 is an
  // island.
  EXPECT_EQ(init(empty.get(), 310, GEOM_TYPE_TRIM, 0).geometry_type_index, 3);
  EXPECT_EQ(init(empty.get(), 310, GEOM_TYPE_CHECK, 0).geometry_type_index, 2);
}

// Codes 110 and 260 set the face options for holes and islands themselves, here the opposite of
// the customer's values, while the other four codes take the customer's. Codes 210 and 211 are the
// ones that differ in the concave edge and the material side.
TEST_F(CreateContext, EdgePositionsMaterialSideAndFaceOptionsByCode) {
  host::cam::BoundaryDefaults customer;
  customer.face_holes = 1;
  customer.face_islands = 0;
  customer.plane_type = 0;
  customer.boundary_type = 1;
  // Must come before init, which reads these defaults into the context.
  host::cam::set_boundary_defaults(customer);
  struct Case {
    int code;
    int convex, concave, side, holes, islands;
  } cases[] = {
      {110, 1, 1, 0, 0, 1}, {260, 1, 1, 0, 0, 1}, {210, 1, 0, 1, 1, 0},
      {211, 1, 0, 1, 1, 0}, {310, 1, 1, 0, 1, 0}, {320, 1, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CUI_BNDML_create_context_s ctx = init(empty.get(), c.code, 0, 0);
    EXPECT_EQ(ctx.face_options.convex_edge, c.convex);
    EXPECT_EQ(ctx.face_options.concave_edge, c.concave);
    EXPECT_EQ(ctx.material_side, c.side);
    EXPECT_EQ(ctx.face_options.ignore_holes, c.holes);
    EXPECT_EQ(ctx.face_options.ignore_islands, c.islands);
    EXPECT_EQ(ctx.face_options.ignore_chamfers, 0);
    EXPECT_EQ(ctx.plane_type, 0) << "the customer default";
    EXPECT_EQ(ctx.boundary_type, 1);
    EXPECT_EQ(ctx.item_offset, 10);
    EXPECT_EQ(ctx.continue_flag, 1);
    EXPECT_EQ(cui_bndml_default_edge_positions(&ctx), c.code);
  }
}

// The default values are filled in so that they are ready when the user switches a group on, but
// no group counts as used until then.
TEST_F(CreateContext, DefaultsFillBothBlocksWithoutUseFlags) {
  CUI_BNDML_create_context_s c = init(empty.get(), 110, 0, 0);
  EXPECT_DOUBLE_EQ(c.boundary_data.intol, 0.03);
  EXPECT_DOUBLE_EQ(c.boundary_data.outtol, 0.01);
  EXPECT_DOUBLE_EQ(c.boundary_data.cut_feed.value, 250.0);
  EXPECT_EQ(c.boundary_data.cut_feed.unit, 1);
  EXPECT_DOUBLE_EQ(c.boundary_data.blank_distance, 2.5);
  // The defaults carry no stock, so it starts at zero.
  EXPECT_EQ(c.boundary_data.stock, 0.0);
  EXPECT_EQ(c.boundary_data.use_tolerances + c.boundary_data.use_stock + c.boundary_data.use_cut_feed +
                c.boundary_data.use_blank_distance,
            0);
  EXPECT_DOUBLE_EQ(c.member_data.intol, 0.03);
  EXPECT_DOUBLE_EQ(c.member_data.cut_feed.value, 250.0);
  EXPECT_EQ(c.member_data.start_post_set, 0u);
  EXPECT_EQ(c.member_data.end_post_set, 0u);
  EXPECT_EQ(c.member_data.tool_position, 1);
  EXPECT_DOUBLE_EQ(c.defaults.blank_distance, 2.5) << "the defaults are kept whole";
  // A null member block takes nothing.
  APP_BND only;
  // The member block may be left out; the boundary block must still be filled.
  cui_bndml_copy_boundary_defaults(&only, nullptr, &defaults);
  EXPECT_DOUBLE_EQ(only.outtol, 0.01);
}

// The prompt is put together from the kind's name, a number for islands under code 320 and the
// action for the mode. Mode 1 asks for a boundary and mode 2 for a face, while 0 and 3 add no
// action. Under code 210 a Part boundary is called Drive Boundary, and the unknown kind 9 is
// plainly Boundary.
TEST_F(CreateContext, PromptsByCodeKindAndMode) {
  // Only the island's name is translated, which shows that the name is looked up by itself and the
  // rest of the prompt is added to it.
  host::set_translation("Island Boundary", "Insel");
  struct Case {
    int code, kind, mode;
    const char* prompt;
  } cases[] = {
      {320, GEOM_TYPE_PART, 1, "Part Boundary - Select boundary"},
      {320, GEOM_TYPE_ISLAND, 1, "Insel #2 - Select boundary"},  // one valid island in the sample
      {320, GEOM_TYPE_ISLAND, 2, "Insel - Select face"},
      {210, GEOM_TYPE_PART, 2, "Drive Boundary - Select face"},
      {310, GEOM_TYPE_BLANK, 0, "Blank Boundary"},
      {310, GEOM_TYPE_TRIM, 3, "Trim Boundary"},
      {310, GEOM_TYPE_CHECK, 1, "Check Boundary - Select boundary"},
      {310, 9, 1, "Boundary - Select boundary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    CUI_BNDML_create_context_s ctx = init(sample.get(), c.code, c.kind, 0, c.mode);
    // The text goes to two places, the context and the host's prompt area, and both must agree.
    cui_bndml_show_create_prompt(&ctx);
    EXPECT_STREQ(ctx.prompt, c.prompt);
    EXPECT_EQ(host::prompt_area(), c.prompt);
  }
}

// The name alone fills the prompt, so the island's number and the action fall away. The cut must
// happen while the prompt is put together, as the buffer in the context has a fixed limit.
TEST_F(CreateContext, LongTranslationIsCutTo132Characters) {
  host::set_translation("Island Boundary", std::string(200, 'x'));
  CUI_BNDML_create_context_s ctx = init(sample.get(), 320, GEOM_TYPE_ISLAND, 0, 1);
  cui_bndml_show_create_prompt(&ctx);
  EXPECT_EQ(std::string(ctx.prompt), std::string(132, 'x'));
}

// A maximum of zero means no limit, and a negative one is stored as zero. With a maximum of 1 the
// empty ring allows one boundary, and after its insertion the answer turns to 0 and the continue
// flag is cleared.
TEST_F(CreateContext, MaximumStopsTheSelection) {
  CUI_BNDML_create_context_s none = init(sample.get(), 320, 0, 0, 1, 0);
  EXPECT_EQ(cui_bndml_more_boundaries_allowed(&none), 1) << "0: no limit";
  CUI_BNDML_create_context_s negative = init(sample.get(), 320, 0, 0, 1, -4);
  EXPECT_EQ(negative.maximum, 0);
  CUI_BNDML_create_context_s one = init(empty.get(), 320, 0, 0, 1, 1);
  EXPECT_EQ(cui_bndml_more_boundaries_allowed(&one), 1);
  // Making a ring and inserting it are separate steps; the new boundary is part of the geometry
  // only after the second.
  RING_header_s* ring = cui_bndml_create_boundary_ring(&one, NULL_TAG, GEOM_TYPE_PART, 0, 0);
  cui_bndml_insert_boundary_in_part_geom(ring, &one);
  EXPECT_EQ(cui_bndml_more_boundaries_allowed(&one), 0);
  EXPECT_EQ(one.continue_flag, 0);
}

TEST_F(CreateContext, OpenFlagAndFaceLoops) {
  CUI_BNDML_create_context_s open = init(empty.get(), 320, 0, 0, 1, 0, CUI_BNDML_kFlagOpen);
  EXPECT_EQ(open.boundary_type, 1) << "flag 2 opens whatever the customer default";
  RING_header_s* curves = cui_bndml_create_boundary_ring(&open, NULL_TAG, GEOM_TYPE_PART, 0, 0);
  EXPECT_EQ(BND_classic_header(curves)->boundary_type, 1);
  tag_t face = host::geom::create_entity(ENTITY_SOLID, 0, "A_FACE");
  // The same open context is used again, so only the face makes this boundary closed.
  RING_header_s* loop = cui_bndml_create_boundary_ring(&open, face, GEOM_TYPE_PART, 1, 0);
  EXPECT_EQ(BND_classic_header(loop)->boundary_type, 0) << "a face's loop is closed";
  EXPECT_TRUE(BNDIsFromFace(loop));
  ASSERT_NE(BND_classic_app_data(loop), nullptr);
  EXPECT_DOUBLE_EQ(BND_classic_app_data(loop)->intol, 0.03) << "application data from the defaults";
  // Inserted after the current node, which moves on to it.
  RING_node_s* first = cui_bndml_insert_boundary_in_part_geom(curves, &open);
  RING_node_s* second = cui_bndml_insert_boundary_in_part_geom(loop, &open);
  EXPECT_EQ(open.current_node, second);
  EXPECT_EQ(empty->first, first);
  EXPECT_EQ(first->next, second);
  EXPECT_EQ(BND_boundary_of_node(second), loop);
}

// Under 320 the colour follows the kind, with islands sharing the Blank colour and the unknown
// kind 7 getting 0. Codes 210 and 211 use the colour of their boundary list whatever the kind. The
// expected values are asked from the host, so the table does not depend on actual colour numbers.
TEST_F(CreateContext, ColoursByCodeAndKind) {
  CUI_BNDML_create_context_s c = init(empty.get(), 320, 0, 0);
  struct Case {
    int code, kind, color;
  } cases[] = {
      {320, GEOM_TYPE_PART, CP_ask_part_geom_color()},   {320, GEOM_TYPE_ISLAND, CP_ask_blank_geom_color()},
      {320, GEOM_TYPE_BLANK, CP_ask_blank_geom_color()}, {320, GEOM_TYPE_TRIM, CP_ask_trim_geom_color()},
      {320, GEOM_TYPE_CHECK, CP_ask_check_geom_color()}, {320, 7, 0},
      {210, GEOM_TYPE_ISLAND, BNDML_GetBoundaryListColor(210)},
      {211, GEOM_TYPE_CHECK, BNDML_GetBoundaryListColor(211)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.code) + " kind " + std::to_string(k.kind));
    // Only the code is changed in the context; the kind is passed to the ring's creation directly.
    c.code = k.code;
    RING_header_s* ring = cui_bndml_create_boundary_ring(&c, NULL_TAG, k.kind, 0, 0);
    EXPECT_EQ(cui_bndml_boundary_color(k.code, ring), k.color);
    EXPECT_EQ(c.color, k.color) << "the context takes the new ring's colour";
    // The ring was not inserted into any geometry, so the test has to delete it itself.
    BND_classic_delete(ring);
  }
  // If these two were equal, the Part and Island rows could not show a mix-up.
  EXPECT_NE(CP_ask_blank_geom_color(), CP_ask_part_geom_color()) << "the table tells the kinds apart";
  EXPECT_STREQ(cui_bndml_material_side_label(GEOM_TYPE_TRIM), "Side Trimmed");
  for (int kind : {1, 2, 3, 5, 0})
    EXPECT_STREQ(cui_bndml_material_side_label(kind), "Material Side");
}

// The first write happens with the group hidden and must leave the data alone, even though stock
// is already switched on in the context.
TEST_F(CreateContext, CustomDataWrittenOnlyWhenShownWithTheirUseFlags) {
  CUI_BNDML_create_context_s c = init(empty.get(), 110, 0, 0);
  RING_header_s* ring = cui_bndml_create_boundary_ring(&c, NULL_TAG, GEOM_TYPE_PART, 0, 0);
  c.boundary_data.stock = 0.7;
  c.boundary_data.use_stock = 1;
  c.boundary_data.blank_distance = 4.0;  // written though unused
  cui_bndml_put_boundary_custom_data(ring, &c);
  EXPECT_EQ(BND_classic_app_data(ring)->stock, 0.0) << "hidden custom data write nothing";
  // From here on the same call writes all values with their flags, including a blank distance
  // whose flag is off.
  c.boundary_data_shown = 1;
  cui_bndml_put_boundary_custom_data(ring, &c);
  const APP_BND* d = BND_classic_app_data(ring);
  EXPECT_DOUBLE_EQ(d->stock, 0.7);
  EXPECT_EQ(d->use_stock, 1);
  EXPECT_DOUBLE_EQ(d->blank_distance, 4.0);
  EXPECT_EQ(d->use_blank_distance, 0);
  cui_bndml_put_boundary_custom_data(nullptr, &c);  // nothing to write to
  BND_classic_delete(ring);
}

// Members' post-command sets taken from a template operation.
class RetrievePostCommands : public host::testing::HostTest {
 protected:
  RetrievePostCommands() {
    host::testing::use_sample_templates();
    ZID_arssion_set_current(&session);
  }
  // This body runs before the members are destroyed, so the current session is reset while the
  // object it points to still exists.
  ~RetrievePostCommands() override { ZID_arssion_set_current(nullptr); }
  // Puts the events on the template operation that the tests choose through Type "general" and
  // Sub-Type "FLOOR_WALL". An empty list still creates a set, so the source then has a set without
  // events and not a missing one.
  ZQS::PARAM* source_with(std::vector<std::string> events) {
    ZQS::Cam::OptionSet& options = *ZID_arssion_ask_option_set(&session);
    ZQS::PARAM* source =
        OPT_ask_template_object(options.AskTemplateObject("general", "FLOOR_WALL", CAM_CLASS_OPR));
    source->subtype = 1200;
    source->set_tag(PARAM_ATT_START_EVENTS_MC, UDE_set_create(std::move(events)));
    return source;
  }
  ZID_arssion session;
  host::testing::SampleSession sample;
};

// The member gets a set of its own under a new tag, and the use flag is switched on. The old set
// must be deleted at that point, since the member's tag was its link to it.
TEST_F(RetrievePostCommands, ASetWithEventsReplacesTheMembersSet) {
  source_with({"Coolant On"});
  unsigned old_set = UDE_set_create({"Stop"}, 3);
  unsigned set = old_set;
  int use = 0;
  ui.set("Type", "general").set("Sub-Type", "FLOOR_WALL").ok();
  cui_bndml_retrieve_post_command_set(110, &set, &use);
  ASSERT_NE(set, 0u);
  EXPECT_NE(set, old_set);
  EXPECT_EQ(UDE_set_ask(set)->events(), std::vector<std::string>{"Coolant On"});
  EXPECT_EQ(use, 1);
  EXPECT_EQ(UDE_set_ask(old_set), nullptr) << "the member's old set is deleted";
  EXPECT_TRUE(cui_bndml_post_set_has_events(set));
}

TEST_F(RetrievePostCommands, ASourceWithoutEventsLeavesNoSetAndNoFlag) {
  source_with({});
  unsigned set = 0;
  // Starts at 1 so that clearing the flag can be seen.
  int use = 1;
  ui.set("Type", "general").set("Sub-Type", "FLOOR_WALL").ok();
  cui_bndml_retrieve_post_command_set(110, &set, &use);
  EXPECT_EQ(set, 0u);
  EXPECT_EQ(use, 0);
}

TEST_F(RetrievePostCommands, CancelChangesNeitherSetNorFlag) {
  source_with({"Coolant On"});
  // The member's set and the source's set hold different events and the flag is off, so either
  // part of a retrieval would be noticed.
  unsigned old_set = UDE_set_create({"Stop"}, 3);
  unsigned set = old_set;
  int use = 0;
  ui.cancel();
  cui_bndml_retrieve_post_command_set(110, &set, &use);
  EXPECT_EQ(set, old_set);
  EXPECT_EQ(use, 0);
  EXPECT_NE(UDE_set_ask(old_set), nullptr);
  // Tag 0 and an existing set without events are treated alike.
  EXPECT_FALSE(cui_bndml_post_set_has_events(0));
  EXPECT_FALSE(cui_bndml_post_set_has_events(UDE_set_create({}, 3)));
}

// Members' post-command sets edited in the event-set builder.
class EditPostCommands : public host::testing::HostTest {
 protected:
  using Names = std::vector<std::string>;
  // A tag without a set gives an empty list, the same as a set without events, so tests that need
  // the difference check the tag as well.
  static Names events_of(unsigned tag) {
    const ZQS::UDE_set* s = UDE_set_ask(tag);
    return s ? s->events() : Names{};
  }
  // The builder dialog answered OK or Cancel after the events became `events`.
  void builder_leaves(bool ok, Names events) {
    // The list is captured by value, because the script runs it later, when the argument is gone.
    // The events are assigned for Cancel too, so that a cancelled edit has something to discard.
    ui.builder(ok, [events](ZQS::OM::Object* o) { dynamic_cast<ZQS::CamBuilder::UdeSet*>(o)->events = events; });
  }
  host::testing::SampleSession sample;
};

// The member starts without a set, so accepting the builder with events must create one, hand its
// tag back and switch the use flag on.
TEST_F(EditPostCommands, OkWithEventsSetsTheUseFlag) {
  unsigned set = 0;
  int use = 0;
  builder_leaves(true, {"Coolant On", "Stop"});
  cui_bndml_edit_post_command_set(nullptr, 110, &set, &use);
  ASSERT_NE(set, 0u);
  EXPECT_EQ(events_of(set), (Names{"Coolant On", "Stop"}));
  EXPECT_EQ(UDE_set_ask(set)->kind(), 3) << "an in-path set";
  EXPECT_EQ(use, 1);
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::UdeSet");
  for (const std::string& line : host::journal())
    EXPECT_EQ(line.find("UdeSet"), std::string::npos) << "journal recording is paused: " << line;
  // The pause must end with the edit, or later actions would be missing from the journal.
  EXPECT_FALSE(JAM_is_recording_paused());
}

// An existing set is edited in place and keeps its tag, unlike a retrieval, which replaces it. The
// first check runs inside the builder dialog, before the script adds its own event.
TEST_F(EditPostCommands, TheBuilderStartsWithTheMembersSetAndWritesIt) {
  unsigned set = UDE_set_create({"Coolant On"}, 3);
  const unsigned before = set;
  int use = 1;
  ui.builder(true, [](ZQS::OM::Object* o) {
    auto* b = dynamic_cast<ZQS::CamBuilder::UdeSet*>(o);
    EXPECT_EQ(b->events, Names{"Coolant On"}) << "loaded from the member's set";
    b->events.push_back("Stop");
  });
  cui_bndml_edit_post_command_set(nullptr, 110, &set, &use);
  EXPECT_EQ(set, before);
  EXPECT_EQ(events_of(set), (Names{"Coolant On", "Stop"}));
  EXPECT_EQ(use, 1);
}

// A member does not keep an empty set: the set is deleted, the tag goes back to 0 and the flag is
// cleared, so nothing refers to the deleted set.
TEST_F(EditPostCommands, EmptiedAndAcceptedDeletesTheSet) {
  unsigned set = UDE_set_create({"Coolant On"}, 3);
  const unsigned before = set;
  int use = 1;
  builder_leaves(true, {});
  cui_bndml_edit_post_command_set(nullptr, 110, &set, &use);
  EXPECT_EQ(set, 0u);
  EXPECT_EQ(use, 0);
  EXPECT_EQ(UDE_set_ask(before), nullptr);
}

// The flag is switched on for a newly made set, as in the first test, but a user who had switched
// an existing set off keeps it off while editing its events.
TEST_F(EditPostCommands, ASetWithEventsAndTheFlagOffStaysUnused) {
  unsigned set = UDE_set_create({"Coolant On"}, 3);
  int use = 0;
  builder_leaves(true, {"Coolant On", "Stop"});
  cui_bndml_edit_post_command_set(nullptr, 110, &set, &use);
  EXPECT_EQ(events_of(set), (Names{"Coolant On", "Stop"}));
  EXPECT_EQ(use, 0);
}

// Cancel leaves set and flag as they were, even when the user emptied the
// builder or added events to a member without a set.
TEST_F(EditPostCommands, CancelChangesNeitherSetNorFlag) {
  unsigned set = UDE_set_create({"Coolant On"}, 3);
  const unsigned before = set;
  int use = 1;
  builder_leaves(false, {});
  cui_bndml_edit_post_command_set(nullptr, 110, &set, &use);
  EXPECT_EQ(set, before);
  EXPECT_EQ(events_of(set), Names{"Coolant On"});
  EXPECT_EQ(use, 1);
  // The second half covers a member without a set: whatever the builder needed for the dialog, no
  // tag may reach the member after Cancel.
  unsigned none = 0;
  int off = 0;
  builder_leaves(false, {"Stop"});
  cui_bndml_edit_post_command_set(nullptr, 110, &none, &off);
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(off, 0);
}

// With the builders turned off there is no dialog to show, so the call must return with the
// member's set and flag as they were.
TEST_F(EditPostCommands, NoBuilderLeavesBoth) {
  host::cam::set_ude_builders(false);
  unsigned set = UDE_set_create({"Coolant On"}, 3);
  const unsigned before = set;
  int use = 0;
  cui_bndml_edit_post_command_set(nullptr, 110, &set, &use);
  EXPECT_EQ(set, before);
  EXPECT_EQ(use, 0);
  EXPECT_TRUE(ui.builders().empty());
}

}  // namespace
}  // namespace cui_bndml_create_test
