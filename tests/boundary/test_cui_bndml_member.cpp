// Edit Member through the scripted driver: no member to edit, stepping
// (extensions skipped, open point boundaries), the item layout by kind and
// code, the member values check, storing, chaining and the way in from Edit
// Boundary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "boundary/cui_bndml_bnd.hpp"
#include "boundary/cui_bndml_member.hpp"
#include "host/cam/events.hpp"
#include "host/cam/session.hpp"
#include "host/cam/templates.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "sample_boundary.hpp"
#include "sample_setup.hpp"
#include "sample_templates.hpp"

namespace cui_bndml_member_test {
namespace {

using host::testing::PartGeometryPtr;

using host::testing::boundary_member_at;

// Sets up a boundary together with the context the dialog works on. The context holds plain
// pointers into the part geometry, so a test that resets the geometry has to start with a fresh
// context too, before it calls make() again.
class EditMember : public host::testing::HostTest {
 protected:
  // A boundary of `count` lines along x (each 10 long, at y = 0), with an
  // extension member first when asked.
  RING_header_s* make(int count, int type, bool from_points, bool extension, int kind = GEOM_TYPE_PART) {
    // Type 0 is closed and 1 open. The type is just a header value here: the lines lie end to end
    // on the x axis and do not close, which does not matter for stepping.
    BND_classic_header_s header;
    header.boundary_type = type;
    header.from_points = from_points ? 1 : 0;
    header.geometry_type = kind;
    RING_header_s* b = BND_classic_create(header);
    BND_classic_set_app_data(b, APP_BND{});
    // With an extension the ring holds count + 1 members and the first line has index 1. The
    // extension has neither an entity nor member data.
    if (extension) {
      BND_classic_member_s e;
      e.extended = 1;
      BND_classic_add_member(b, e);
    }
    for (int i = 0; i < count; ++i) {
      const tag_t line = host::geom::create_line({10.0 * i, 0, 0}, {10.0 * (i + 1), 0, 0});
      // Every line starts with tool position 1. The tests set it to On, which is stored as 0, so a
      // change can be told from the starting value.
      APP_BND_MEMBER data;
      data.tool_position = 1;
      BND_classic_add_member(b, {0.0, 1.0, static_cast<int>(line), 1}, &data);
    }
    // The insertion has to come before the context is filled, because the context's node is read
    // from the geometry. Taking the first node is right as long as the geometry was empty before.
    BNDInsertBoundaryToPartGeom(geometry.get(), nullptr, b);
    ctx.part_geometry = geometry.get();
    ctx.boundary = b;
    ctx.node = geometry->first;
    ctx.kind = kind;
    return b;
  }
  PartGeometryPtr geometry{BND_classic_create_part_geometry()};
  CUI_BNDML_edit_context_s ctx;
};

TEST_F(EditMember, NothingToEditAnswersCancelAtOnce) {
  BND_classic_header_s header;
  RING_header_s* b = BND_classic_create(header);
  BND_classic_member_s e;
  e.extended = 1;
  // The extension is the boundary's sole member and cannot be edited, so the call must answer
  // Cancel without showing a dialog.
  BND_classic_add_member(b, e);
  BNDInsertBoundaryToPartGeom(geometry.get(), nullptr, b);
  ctx.part_geometry = geometry.get();
  ctx.boundary = b;
  EXPECT_EQ(cui_bndml_edit_member_dialog(&ctx), -3);
  EXPECT_TRUE(ui.dialogs().empty());
}

// Which member each dialog shows: its tool position is set to the step's
// number on OK, Next and Previous, so the members record the walk.
TEST_F(EditMember, SteppingSkipsExtensionsAndWrapsOpenPointBoundaries) {
  // The indexes count the extension as 0. In the closed case four lines sit at 1 to 4 and four
  // Next steps come back to 1. In the open point case index 3 is passed over: Next goes from 2 to
  // 0 and Previous from 0 to 2.
  struct Case {
    int type;
    bool from_points, extension;
    std::vector<const char*> steps;
    std::vector<int> visited;  // member indexes, in order
  } cases[] = {
      // closed: round the ring, the extension skipped
      {0, false, true, {"Next", "Next", "Next", "Next"}, {1, 2, 3, 4, 1}},
      // open, made from points: Next from the next-to-last goes to the first
      {1, true, false, {"Next", "Next", "Next"}, {0, 1, 2, 0}},
      // and Previous from the first goes to the next-to-last
      {1, true, false, {"Previous", "Previous"}, {0, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.from_points ? " points" : "") + (c.extension ? " extension" : ""));
    geometry.reset(BND_classic_create_part_geometry());
    ctx = CUI_BNDML_edit_context_s{};
    RING_header_s* b = make(4, c.type, c.from_points, c.extension);
    // Dialog records pile up over the cases, so each case counts from here.
    const std::size_t first_dialog = ui.dialogs().size();
    for (const char* step : c.steps) ui.press(step);
    ui.cancel();
    EXPECT_EQ(cui_bndml_edit_member_dialog(&ctx), -3);
    // One dialog for the start and one for each step: the length of the visited list is the number
    // of steps plus one.
    ASSERT_EQ(ui.dialogs().size() - first_dialog, c.visited.size());
    // The member shown last is the current one.
    EXPECT_EQ(ctx.member, boundary_member_at(b, c.visited.back()));
  }
}

TEST_F(EditMember, LayoutByKindAndCode) {
  // The custom column tells whether the member data toggle is offered, which Check and Trim
  // boundaries lack. The method column is for Selection Method, which code 260 leaves out until
  // the group is open.
  struct Case {
    int kind, code;
    bool custom, method;
  } cases[] = {
      {GEOM_TYPE_PART, 110, true, true},    {GEOM_TYPE_CHECK, 110, false, false},
      {GEOM_TYPE_TRIM, 320, false, false},  {GEOM_TYPE_PART, 260, true, false},
      {GEOM_TYPE_ISLAND, 210, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.code));
    geometry.reset(BND_classic_create_part_geometry());
    ctx = CUI_BNDML_edit_context_s{};
    make(2, 0, false, false, c.kind);
    ctx.code = c.code;
    ui.cancel();
    cui_bndml_edit_member_dialog(&ctx);
    const host::DialogRecord& d = ui.dialogs().back();
    EXPECT_EQ(d.title, "Edit Member");
    EXPECT_EQ(d.cue, "Select member near its mid-point");
    EXPECT_EQ(d.shown("Custom Member Data") != nullptr, c.custom);
    EXPECT_EQ(d.shown("Selection Method") != nullptr, c.method);
    const host::EntrySnapshot* tool = d.shown("Tool Position");
    ASSERT_NE(tool, nullptr);
    // Code 210 offers a third tool position; the other codes tested have two.
    EXPECT_EQ(tool->choices.size(), c.code == 210 ? 3u : 2u);
    EXPECT_EQ(tool->sensitive, c.code != 260 && c.kind != GEOM_TYPE_CHECK && c.kind != GEOM_TYPE_TRIM);
  }
  // Code 260 with the group shown has the Selection Method.
  geometry.reset(BND_classic_create_part_geometry());
  ctx = CUI_BNDML_edit_context_s{};
  make(2, 0, false, false);
  ctx.code = 260;
  // Pressing the toggle shows the dialog again, so the last record is the one with the group open.
  ui.press("Custom Member Data").cancel();
  cui_bndml_edit_member_dialog(&ctx);
  EXPECT_NE(ui.dialogs().back().shown("Selection Method"), nullptr);
  EXPECT_EQ(ui.dialogs().back().shown("Cut Feed Rate")->label, "Cut Feed Rate");
  // The stock, feed and post-command rows in order; the unit menu in the
  // part's (metric) units.
  const auto& d = ui.dialogs().back();
  const host::EntrySnapshot* feed = d.shown("Cut Feed Rate");
  ASSERT_NE(feed, nullptr);
  // Reads an item by its distance from the Cut Feed Rate toggle. The pointer difference gives the
  // toggle's index in the shown list, so an offset of -2 is the item two above it, and at() throws
  // if the sum falls outside the list.
  const auto at = [&](long offset) -> const host::EntrySnapshot& {
    return d.at_show.at(static_cast<std::size_t>((feed - d.at_show.data()) + offset));
  };
  EXPECT_EQ(at(-2).label, "Stock");
  EXPECT_EQ(at(1).choices, (std::vector<std::string>{"None", "Mmpm", "Mmpr"}));
  EXPECT_EQ(at(3).label, "Post Commands At Start");
  EXPECT_EQ(at(4).choices, (std::vector<std::string>{"Retrieve", "Edit"}));
  EXPECT_EQ(at(5).label, "Post Commands At End");
  EXPECT_EQ(at(6).choices, (std::vector<std::string>{"Retrieve", "Edit"}));
}

TEST_F(EditMember, ValuesCheckAndStore) {
  // Each case changes one value. An empty message means the value is accepted, and then the stored
  // data is checked instead. The fields named by position agree with the layout above: the stock
  // value is one item before the feed toggle and the feed value two after it, which is the
  // distance from @8 to @11.
  struct Case {
    const char* toggle;
    const char* field;
    const char* value;
    const char* message;  // "" accepted
  } cases[] = {
      {"Tolerances", "Intol", "abc", "Non-numeric data has been entered for intol"},
      {"Tolerances", "Intol", "-0.1", "Intol must be non-negative"},
      {"Tolerances", "Outtol", "x", "Non-numeric data has been entered for outtol"},
      {"Tolerances", "Outtol", "-1", "Outtol must be non-negative"},
      {"Cut Feed Rate", "@11", "0", "Cut feed rate must be positive"},
      {"Cut Feed Rate", "@11", "fast", "Non-numeric data has been entered for feed rate"},
      {"Stock", "@8", "?", "Non-numeric data has been entered for stock"},
      {"Stock", "@8", "-0.5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value);
    geometry.reset(BND_classic_create_part_geometry());
    ctx = CUI_BNDML_edit_context_s{};
    RING_header_s* b = make(2, 0, false, false);
    const std::size_t before = ui.messages().size();
    ui.press("Custom Member Data").set(c.toggle, "1").set(c.field, c.value).ok();
    // A refused OK keeps the dialog open and needs a Cancel to end the run; an accepted one has
    // already ended it.
    if (*c.message) ui.cancel();
    cui_bndml_edit_member_dialog(&ctx);
    if (*c.message) {
      // Exactly one more message: one bad value must not be reported twice.
      ASSERT_EQ(ui.messages().size(), before + 1);
      EXPECT_EQ(ui.messages().back().title, "Invalid Parameters");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.message});
      // The flag was switched on in the items, so a zero here shows that a refused value keeps the
      // toggles too from reaching the member.
      EXPECT_EQ(BND_classic_member_app_data(b->first)->use_tolerances, 0) << "nothing stored";
    } else {
      EXPECT_EQ(ui.messages().size(), before);
      EXPECT_EQ(BND_classic_member_app_data(b->first)->stock, -0.5) << "a member stock may be negative";
      EXPECT_EQ(BND_classic_member_app_data(b->first)->use_stock, 1);
    }
  }
  // Both tolerances zero.
  geometry.reset(BND_classic_create_part_geometry());
  ctx = CUI_BNDML_edit_context_s{};
  make(2, 0, false, false);
  // Kept out of the table because it needs two fields at zero at once.
  ui.press("Custom Member Data").set("Tolerances", "1").set("Intol", "0").set("Outtol", "0").ok().cancel();
  cui_bndml_edit_member_dialog(&ctx);
  EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Both intol and outtol cannot be zero"});
}

TEST_F(EditMember, EndOfInputCancelsOnce) {
  make(3, 0, false, false);
  // With no scripted answer left the dialog must give up with Cancel. A single record shows that
  // it is not shown again and again for want of input.
  ui.endOfInput();
  EXPECT_EQ(cui_bndml_edit_member_dialog(&ctx), -3);
  EXPECT_EQ(ui.dialogs().size(), 1u);
}

TEST_F(EditMember, UnchangedOkWritesNothing) {
  RING_header_s* b = make(3, 0, false, false);
  std::vector<APP_BND_MEMBER> before;
  // Copies are taken before the dialog runs, since it edits the member data in place.
  for (RING_node_s* n = b->first; n; n = n->next) before.push_back(*BND_classic_member_app_data(n));
  ui.ok();
  EXPECT_EQ(cui_bndml_edit_member_dialog(&ctx), -2);
  int i = 0;
  for (RING_node_s* n = b->first; n; n = n->next, ++i)
    EXPECT_EQ(std::memcmp(&before[i], BND_classic_member_app_data(n), sizeof(APP_BND_MEMBER)), 0);
}

// With the group shown (a member's values in use), values with more digits
// than a field shows come back untouched from every member the steps leave.
TEST_F(EditMember, UnchangedStepsWithTheGroupShownKeepEveryDigit) {
  RING_header_s* b = make(3, 0, false, false);
  for (RING_node_s* n = b->first; n; n = n->next) {
    APP_BND_MEMBER* d = BND_classic_member_app_data(n);
    // A member value in use makes the dialog open with the group shown, so the fields are filled
    // and read on every step.
    d->use_tolerances = d->use_stock = d->use_cut_feed = 1;
    // These fractions have no exact decimal form. The field shows 1/3 as 0.3333333333, and reading
    // that text back would give another number, which the exact comparisons below would catch.
    d->intol = 1.0 / 3.0;
    d->outtol = 2.0 / 3.0;
    d->stock = 1.0 / 7.0;
    d->cut_feed.value = 100.0 / 3.0;
  }
  std::vector<APP_BND_MEMBER> before;
  for (RING_node_s* n = b->first; n; n = n->next) before.push_back(*BND_classic_member_app_data(n));
  // Three steps on a closed ring of three go from 0 to 1 to 2 and back to 0, so each member is
  // left once by a step before OK ends the run.
  ui.press("Next").press("Next").press("Next").ok();
  EXPECT_EQ(cui_bndml_edit_member_dialog(&ctx), -2);
  EXPECT_NE(ui.dialogs().front().shown("Tolerances"), nullptr) << "the group shown";
  EXPECT_EQ(ui.dialogs().front().shown("Intol")->value, "0.3333333333");
  int i = 0;
  for (RING_node_s* n = b->first; n; n = n->next, ++i) {
    SCOPED_TRACE(i);
    const APP_BND_MEMBER* d = BND_classic_member_app_data(n);
    EXPECT_EQ(d->intol, before[i].intol);
    EXPECT_EQ(d->outtol, before[i].outtol);
    EXPECT_EQ(d->stock, before[i].stock);
    EXPECT_EQ(d->cut_feed.value, before[i].cut_feed.value);
  }
}

TEST_F(EditMember, ChainingWithTheGroupHiddenKeepsEachMembersData) {
  RING_header_s* b = make(4, 1, false, false);
  // Members 1 to 3 have their own tolerances in use.
  for (int i = 1; i < 4; ++i) {
    APP_BND_MEMBER* d = BND_classic_member_app_data(boundary_member_at(b, i));
    d->intol = 0.1 * i;
    d->outtol = 0.2;
    d->use_tolerances = 0;
  }
  // The first point picks member 1 as the chain start and the second picks member 3 as its end.
  // The tool position set after that applies to the three members 1 to 3 and not to member 0.
  ui.set("Selection Method", "Chaining").point(15, 0, 0).point(35, 0, 0).set("Tool Position", "On").ok();
  EXPECT_EQ(cui_bndml_edit_member_dialog(&ctx), -2);
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    const APP_BND_MEMBER* d = BND_classic_member_app_data(boundary_member_at(b, i));
    // Position 0 is On; the members were made with 1.
    EXPECT_EQ(d->tool_position, 0) << "the chain took the tool position";
    EXPECT_NEAR(d->intol, 0.1 * i, 1e-12) << "flag 2 kept the member's tolerances";
    EXPECT_EQ(d->use_tolerances, 0);
  }
  EXPECT_EQ(BND_classic_member_app_data(b->first)->tool_position, 1) << "outside the chain";
  EXPECT_EQ(ctx.member_data.use_tolerances, 0) << "the context's own flags are back";
  // The dialog stays on the chain's end, so a later step would go on from there.
  EXPECT_EQ(ctx.member, boundary_member_at(b, 3)) << "the chain end is the current member";
  const std::vector<std::string>& prompts = UI_prompt_log();
  EXPECT_NE(std::find(prompts.begin(), prompts.end(), "Chain End - Select member near its mid-point"), prompts.end());
}

TEST_F(EditMember, FirstMemberReRootsAClosedBoundary) {
  RING_header_s* b = make(4, 0, false, false);
  RING_node_s* third = boundary_member_at(b, 2);
  ui.press("Next").press("Next").press("First Member").ok();
  EXPECT_EQ(cui_bndml_edit_member_dialog(&ctx), -2);
  // The same node must now be first: the ring is started at another member, not rebuilt from
  // copies, so pointers to its nodes stay good.
  EXPECT_EQ(b->first, third);
  EXPECT_EQ(b->count, 4);
}

// Start Point opens Modify Boundary Start Point on the current member,
// measured from its first end after stepping. Cancelled, what the user set
// before stays in the items and is stored on OK; after its OK the member is
// loaded again from what it holds.
TEST_F(EditMember, StartPointThenCancelOrOk) {
  RING_header_s* b = make(3, 1, false, false);
  ui.press("Next").set("Tool Position", "On").press("Start Point");
  // Queues the answer for the inner dialog. The OK after it goes to Edit Member, which comes up
  // again once the inner one is closed.
  ui.expect("Modify Boundary Start Point").cancel();
  ui.ok();
  EXPECT_EQ(cui_bndml_edit_member_dialog(&ctx), -2);
  // Record 0 is the first member, 1 the second after Next, 2 the start point dialog and 3 Edit
  // Member shown again.
  const host::DialogRecord& modify = ui.dialogs()[2];
  EXPECT_EQ(modify.title, "Modify Boundary Start Point");
  EXPECT_EQ(modify.cue, "Trim open boundary by percentage value ranged (0-100)");
  EXPECT_EQ(ui.dialogs()[3].shown("Tool Position")->value, "On");
  EXPECT_EQ(b->count, 3);
  // The On set before Start Point was pressed reaches the second member through the final OK,
  // although the dialog in between was cancelled.
  EXPECT_EQ(BND_classic_member_app_data(boundary_member_at(b, 1))->tool_position, 0);

  // The second call starts at the first member again, so one Next leads to the second.
  ui.press("Next").set("Tool Position", "On").press("Start Point");
  ui.expect("Modify Boundary Start Point").set("@2", "25").ok();
  ui.ok();
  EXPECT_EQ(cui_bndml_edit_member_dialog(&ctx), -2);
  ASSERT_EQ(b->count, 2) << "the open boundary now starts inside the second member";
  // The second line runs from x = 10 to 20, so 25 percent puts the start at x = 12.5, parameter
  // 0.25. The first member falls away and three members become two.
  EXPECT_NEAR(BND_classic_member(b->first)->start_parameter, 0.25, 1e-12);
  EXPECT_EQ(ui.dialogs().back().shown("Tool Position")->value, "On") << "as the member holds it";
}

TEST_F(EditMember, EditBoundaryOpensItUnderItsHelpContext) {
  PartGeometryPtr sample = host::testing::make_sample_part_geometry();
  APP_BND_DEFAULT defaults{0.03, 0.01, 250.0, 1, 2.5};
  int outcome = 0;
  // Edit opens the member dialog, the first OK closes it, and the second closes Edit Boundary,
  // which has come up again. That gives three records with Edit Member in the middle.
  ui.press("Edit").ok().ok();
  EXPECT_EQ(cui_bndml_edit_geometry(sample.get(), 110, 0, &outcome, &defaults), 1);
  EXPECT_EQ(outcome, 3);
  ASSERT_EQ(ui.dialogs().size(), 3u);
  EXPECT_EQ(ui.dialogs()[1].title, "Edit Member");
  EXPECT_EQ(ui.dialogs()[1].help_context, "UI_CAM_EDITMEMBER");
  EXPECT_NE(ui.dialogs()[1].shown("Tolerances"), nullptr) << "the block's members use their stock: group shown";
  EXPECT_TRUE(host::help_stack().empty());
}

// A post-command set that Retrieve replaces stays with the member until the
// new tag is stored; a set retrieved and never stored goes when the dialog ends.
class EditMemberPostSets : public EditMember {
 protected:
  // Sets up what Retrieve reads: the templates come first, then the session is made current, and
  // the FLOOR_WALL template in it gets a start event set with Coolant On. The session members are
  // already built when this body runs.
  EditMemberPostSets() {
    host::testing::use_sample_templates();
    ZID_arssion_set_current(&session);
    ZQS::Cam::OptionSet& options = *ZID_arssion_ask_option_set(&session);
    ZQS::PARAM* source = OPT_ask_template_object(options.AskTemplateObject("general", "FLOOR_WALL", CAM_CLASS_OPR));
    source->subtype = 1200;
    source->set_tag(PARAM_ATT_START_EVENTS_MC, UDE_set_create({"Coolant On"}));
  }
  // The destructor body runs before the members are destroyed, so the current session is cleared
  // while the object it points to still exists.
  ~EditMemberPostSets() override { ZID_arssion_set_current(nullptr); }
  ZID_arssion session;
  host::testing::SampleSession sample;
};

TEST_F(EditMemberPostSets, ReplacedSetDeletedOnlyWhenTheNewOneIsStored) {
  struct Case {
    bool ok;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ok ? "OK" : "Cancel");
    geometry.reset(BND_classic_create_part_geometry());
    ctx = CUI_BNDML_edit_context_s{};
    RING_header_s* b = make(2, 0, false, false);
    ctx.code = 110;
    const unsigned old_set = UDE_set_create({"Stop"}, 3);
    APP_BND_MEMBER* d = BND_classic_member_app_data(b->first);
    d->start_post_set = old_set;
    d->use_start_post = 1;
    // Counted after the old set exists. OK adds the retrieved set and deletes the old one, Cancel
    // deletes the retrieved one, so the number must be the same either way.
    const int sets_before = host::cam::event_set_count();
    // This OK closes the Retrieve dialog. The OK or Cancel queued next is for Edit Member and
    // decides whether the new tag is stored.
    ui.press("Retrieve").set("Type", "general").set("Sub-Type", "FLOOR_WALL").ok();
    if (c.ok)
      ui.ok();
    else
      ui.cancel();
    cui_bndml_edit_member_dialog(&ctx);
    // Read again from the member, because the outcome is which tag it holds now. Deleting the old
    // set before the new tag is stored would leave a cancelled member naming a set that is gone.
    const unsigned now = BND_classic_member_app_data(b->first)->start_post_set;
    if (c.ok) {
      ASSERT_NE(now, old_set);
      ASSERT_NE(UDE_set_ask(now), nullptr);
      EXPECT_EQ(UDE_set_ask(now)->events(), std::vector<std::string>{"Coolant On"});
      EXPECT_EQ(UDE_set_ask(old_set), nullptr) << "replaced once the new tag was stored";
      EXPECT_EQ(host::cam::event_set_count(), sets_before);
    } else {
      EXPECT_EQ(now, old_set);
      EXPECT_NE(UDE_set_ask(old_set), nullptr) << "the member still names its set";
      EXPECT_EQ(host::cam::event_set_count(), sets_before) << "the retrieved set, never stored, is gone";
    }
  }
}

}  // namespace
}  // namespace cui_bndml_member_test
