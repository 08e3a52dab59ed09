// The milling geometry dialog's item data beyond the values it shows: the
// engage/retract pairs an item carries (classified, kept through an edit),
// ignored hole loops chosen face by face ("Some" and the loops-in-face
// dialog), an object that cannot be appended, and the display refresh
// while editing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/ui_geom.hpp"
#include "geometry/ui_geom_internal.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/drive_method.hpp"
#include "host/cam/noncutting_moves.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "sample_topology.hpp"

namespace milling_geom_item_tests {

using host::geom::find_by_name;

// Gives the status of each hole loop in ring order, 1 for ignored and 0 for kept. A null ring
// gives an empty vector, the same as a ring without loops.
std::vector<int> loop_statuses(const RING_header_s* holes) {
  std::vector<int> out;
  for (const RING_node_s* n = holes ? holes->first : nullptr; n; n = n->next)
    out.push_back(CAMGEOM_ask_hole_loop(n)->status);
  return out;
}

// ---- engage/retract pairs ---------------------------------------------------------------------

struct EngretCase {
  // Decides the choice together with engage; the method is what tells the choices apart at status
  // 100.
  int status;
  int method;
  // Picks the kind of handle created, 2140 for an engage and 2240 for a retract, and is also
  // passed to the classifier.
  bool engage;
  int choice;
  const char* note;  // "" none
};

class EngretClassification : public host::testing::HostTest {};

TEST_F(EngretClassification, HandlesClassifyByStatusAndMethod) {
  host::PoolGuard pool("engret classification");
  // Status 100 is split by method: 0, 10 and 20 give choices 0, 1 and 2, and the unknown 30 falls
  // back to 0 with a note. Status 220 is split by direction, 3 for an engage and 4 for a retract.
  // A status outside the known ones gives 9 and a note.
  const EngretCase cases[] = {
      {100, 0, true, 0, ""},
      {100, 10, true, 1, ""},
      {100, 20, false, 2, ""},
      {100, 30, true, 0, "Invalid Engage/Retract method"},
      {220, 0, true, 3, ""},
      {220, 0, false, 4, ""},
      {230, 0, true, 5, ""},
      {240, 0, false, 6, ""},
      {250, 0, true, 7, ""},
      {210, 0, true, 9, "Invalid Engage/Retract status"},
      {300, 0, false, 9, "Invalid Engage/Retract status"},
  };
  for (const EngretCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + "/" + std::to_string(c.method));
    HAND_s* handle = ENGRET_create_in_pool(pool.get(), c.engage ? 2140 : 2240, nullptr);
    ASSERT_NE(handle, nullptr);
    // Status and method are overwritten after creation, so the classifier sees the row's values
    // and not those a new handle starts with.
    handle->status = c.status;
    handle->engret.kind = c.method;
    const std::size_t logged = host::context().log().size();
    EXPECT_EQ(UI_GEOM_engret_choice(handle, c.engage), c.choice);
    if (*c.note) {
      // Exactly one new entry is required first, so that back() below is certain to be the note
      // from this call and not an older one.
      ASSERT_EQ(host::context().log().size(), logged + 1);
      EXPECT_NE(host::context().log().back().find(c.note), std::string::npos);
    } else {
      EXPECT_EQ(host::context().log().size(), logged);
    }
    // Deleted in each pass, although the pool would go at the end anyway, because the count after
    // the loop must come back to 0.
    ENGRET_delete_in_pool(handle);
  }
  EXPECT_EQ(host::ncm::pooled_handles(), 0);
}

// Gives tests a list in its own pool and helpers to fill it and read it back, but creates no
// geometry. A test has to make its sample box or part before calling item, which looks entities up
// by name. MillGeomLoops builds on this fixture for the hole loop tests.
class MillGeomItemData : public host::testing::HostTest {
 protected:
  MillGeomItemData()
      : pool(CMEM_private_create_pool("milling geometry item data", 0)),
        list(CAMGEOM_create_list_in_pool(pool, pool)) {}
  ~MillGeomItemData() override { CMEM_private_delete_pool(pool); }

  // An item set up as the dialog sets one up, with custom data.
  RING_node_s* item(const char* name, const CUTAPP_data_s& data = {}) {
    const tag_t tag = find_by_name(name);
    RING_node_s* node = CAMGEOM_create_item(list, tag);
    // The hole status goes into the item itself here and, as part of data, into the custom data
    // record by the next call. The loops tests read it back from the item.
    CAMGEOM_init_item(list, node, tag, 0.01, data.hole_status, 0);
    CAMGEOM_init_item_cutapp(list, node, 1, tag, data);
    return node;
  }
  // Counts from 0 in list order. A position past the end hands a null node on, so tests that are
  // unsure of an item assert the result before using it.
  CUTAPP_data_s* record(int position) const {
    RING_node_s* n = list->first;
    for (int k = 0; k < position && n; ++k) n = n->next;
    return CAMGEOM_ask_item_cutapp(n);
  }
  // Each line of a message box becomes its own entry with the title in front, so one box with two
  // lines gives two strings.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages())
      for (const auto& line : m.lines) out.push_back(m.title + ": " + line);
    return out;
  }

  // Has to be declared before list, which is created from it in the initialiser list.
  CMEM_pool_s* pool;
  RING_header_s* list;
  UI_GEOM_sc_data_s sc{1, 0.5, 100, 1, 0.2, 0.3, 0.01, 0.02, 0.05};
};

// An item's pairs go into the dialog and back unchanged while its other
// values are edited; a new item gets none; the dialog's handles go at the end.
TEST_F(MillGeomItemData, EngretPairsSurviveAnEditAndNewItemsGetNone) {
  [[maybe_unused]] const host::testing::SampleBox box = host::testing::make_sample_box({0, 0, 0}, {10, 10, 10}, "BX");
  ZQS::PARAM operation{"CAVITY", CAM_CLASS_MILL_OPER};
  HAND_s* master = host::ncm::create_master(&operation);
  // The retract handle of the operation's master, used below as the target of a link.
  HAND_s* owner_retract = NCM_ask_engret(master, 2240);
  RING_node_s* top = item("BX_TOP");
  CUTAPP_data_s* kept = CAMGEOM_ask_item_cutapp(top);
  kept->engret_on[0] = 1;  // the local pair, with its handles
  // Run a second time on the same item with blank values. The record must be refilled in place,
  // since kept is read again right afterwards and at the end of the test.
  CAMGEOM_init_item_cutapp(list, top, 1, find_by_name("BX_TOP"), CUTAPP_data_s{});
  EXPECT_EQ(kept->engret_on[0], 1) << "setting the values keeps the pairs";
  // Slot 0 takes the engage and slot 1 the retract of the first pair. The method and the distance
  // 7 are values a fresh handle is not expected to be mistaken for, and they are looked for again
  // after the edit.
  kept->engret[0] = ENGRET_create_in_pool(pool, 2140, kept);
  kept->engret[0]->engret.kind = ENGRET_KIND_MANUAL;
  kept->engret[0]->engret.distance = 7;
  kept->engret[1] = ENGRET_create_in_pool(pool, 2240, kept);
  ASSERT_EQ(ENGRET_set_bastard(kept->engret[1], owner_retract), 1);
  EXPECT_EQ(kept->engret[1]->status, 240) << "linked to the owner's local retract";
  EXPECT_EQ(ENGRET_set_bastard(kept->engret[0], owner_retract), 0) << "an engage takes no retract";
  // Two handles are the baseline; the master's own are not in this count. The dialog adds twelve,
  // which makes 14 while it is open, and the count must be back at 2 when it has closed.
  EXPECT_EQ(host::ncm::pooled_handles(), 2);

  ui.run("the dialog's twelve handles", [] { EXPECT_EQ(host::ncm::pooled_handles(), 14); });
  // The first two values edit BX_TOP. Switching to Append then leaves the edit, so BX_TOP must be
  // stored at that point and BX_FRONT must start a record of its own.
  ui.set("Stock", "on").set("Final Stock", "0.25").set("Action Mode", "Append").set("Filter Methods", "Faces").pick("BX_FRONT").ok();
  UI_GEOM_ctp_s topology{0.01, 5};
  ZQS::Math::Vector3 vector{0, 0, 1};
  // The master is passed as the owner, which is what makes the dialog create its handles.
  EXPECT_EQ(UI_GEOM_edit_part(list, &sc, &topology, &vector, master, 100, 0), UI_GEOM_ANSWER_OK);
  // Shown as a label and not a button, the custom data is already open, so the script above can
  // set Stock without pressing Custom Data first.
  EXPECT_EQ(ui.dialogs().at(0).shown("Custom Data")->kind, MT_KIND_LABEL) << "a pair on counts as custom data";

  ASSERT_NE(record(0), nullptr);
  EXPECT_DOUBLE_EQ(record(0)->kind_stock, 0.25);
  EXPECT_EQ(record(0)->engret_on[0], 1);
  EXPECT_EQ(record(0)->engret_on[1], 0);
  ASSERT_EQ(record(0)->engret[0], kept->engret[0]) << "the record's handles stay its own";
  EXPECT_EQ(record(0)->engret[0]->status, 100);
  EXPECT_EQ(record(0)->engret[0]->engret.kind, ENGRET_KIND_MANUAL);
  EXPECT_DOUBLE_EQ(record(0)->engret[0]->engret.distance, 7);
  EXPECT_EQ(record(0)->engret[1]->status, 240);
  EXPECT_EQ(record(0)->engret[1]->link, owner_retract);

  ASSERT_NE(record(1), nullptr) << "BX_FRONT appended";
  // BX_TOP was edited just before with its first pair on, so these zeros and the null handles show
  // that nothing carried over from it to the new item.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(record(1)->engret_on[k], 0);
  for (HAND_s* h : record(1)->engret) EXPECT_EQ(h, nullptr);
  EXPECT_EQ(host::ncm::pooled_handles(), 2) << "the dialog's twelve handles are deleted";
}

// Covers both ways to get no handles: the check dialog is given a null owner, and the cut area
// dialog is given a real one but makes none. The counts are taken by queued steps while the
// dialogs are open, because after closing they would be 0 in either case.
TEST_F(MillGeomItemData, WithoutAnOwnerTheDialogMakesNoHandles) {
  [[maybe_unused]] const host::testing::SampleBox box = host::testing::make_sample_box({0, 0, 0}, {10, 10, 10}, "BX");
  item("BX_TOP");
  ui.run("none made", [] { EXPECT_EQ(host::ncm::pooled_handles(), 0); });
  ui.ok();
  UI_GEOM_ctp_s topology{0.01, 5};
  EXPECT_EQ(UI_GEOM_edit_check(list, &sc, &topology, nullptr, nullptr), UI_GEOM_ANSWER_OK);
  ZQS::PARAM operation{"CAVITY", CAM_CLASS_MILL_OPER};
  HAND_s* master = host::ncm::create_master(&operation);
  ui.run("a cut area ignores the owner", [] { EXPECT_EQ(host::ncm::pooled_handles(), 0); });
  ui.ok();
  EXPECT_EQ(UI_GEOM_edit_cutArea(list, &sc, &topology, nullptr, master), UI_GEOM_ANSWER_OK);
  // Confirms that both dialogs were opened.
  ASSERT_EQ(ui.dialogs().size(), 2u);
}

// ---- ignored hole loops -----------------------------------------------------------------------

template <int Id>
void loops_hook(UI_GEOM_s*, void* client) {
  // client is the fixture's ran vector, passed as the last argument of the cavity call. The hook's
  // number is a template argument because its parameters do not tell which hook is running.
  static_cast<std::vector<int>*>(client)->push_back(Id);
}

// Adds the sample part to the list fixture and makes the list keep hole loops before an item is
// created. PAD has two holes and POCKET_FLOOR has none. A test queues its steps, calls
// cavity_call, and then compares the dialogs shown, the hooks run and the loop statuses stored.
class MillGeomLoops : public MillGeomItemData {
 protected:
  MillGeomLoops() : part(host::testing::make_sample_part()) { CAMGEOM_set_list_keeps_holes(list, true); }
  // Mask: Ignore Loops and the Custom Data button; hooks 6, 12, 10, 11, 3, 4, 5, 8 recorded.
  int cavity_call() {
    // Both structures start zeroed for each call. The place of a hook in the argument list decides
    // when it runs, so the numbers must stay in this order to match the sequences the tests
    // expect.
    UI_GEOM_cavity_data_s cavity{};
    UI_GEOM_ctp_s topology{};
    return UI_GEOM_edit_cavity(list, UI_GEOM_KIND_PART, &cavity, &topology, nullptr, 0x80 | 0x1000, loops_hook<6>,
                               loops_hook<12>, loops_hook<10>, loops_hook<11>, loops_hook<3>, loops_hook<4>,
                               loops_hook<5>, loops_hook<8>, &ran);
  }
  // Custom data with Ignore Loops on and hole status 2, which stands for Some; None is 0 and All
  // is 1.
  CUTAPP_data_s some_loops() const {
    CUTAPP_data_s data;
    data.loops_on = 1;
    data.hole_status = 2;
    return data;
  }
  // The main dialog is listed again each time it comes back, for example after the loops dialog
  // has closed, so a title can occur more than once.
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& d : ui.dialogs()) out.push_back(d.title);
    return out;
  }

  host::testing::SamplePart part;
  // Gathers the hook numbers in the order they ran. It is not cleared between calls.
  std::vector<int> ran;
};

// Editing a face whose loops are ignored "Some": choosing "Some" again opens
// the loops-in-face dialog between hooks 10 and 11; OK stores the loops.
TEST_F(MillGeomLoops, SomeWhileEditingOpensTheLoopsDialog) {
  RING_node_s* pad = item("PAD", some_loops());
  // Some is already the item's status; it is choosing it again that opens the loops dialog.
  ui.set("kind:8#1", "Some");
  ui.set("Ignore Loop in Face", "on").press("Next").ok();  // loop 1 ignored, loop 2 kept
  // A second OK is needed because the main dialog returns once the loops dialog has been accepted.
  ui.ok();
  EXPECT_EQ(cavity_call(), UI_GEOM_ANSWER_OK);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Part Geometry", "Loops in Face Custom Status", "Part Geometry"}));
  EXPECT_EQ(ran, (std::vector<int>{6, 10, 11, 8}));
  EXPECT_EQ(loop_statuses(CAMGEOM_ask_solid_hole(pad)), (std::vector<int>{1, 0}));
  EXPECT_EQ(CAMGEOM_ask_item(pad)->hole_status, 2);
}

// One Back closes both dialogs: the main one is not shown again, so two are recorded and not
// three. The toggle was switched on before Back, so the unchanged statuses show that it was
// dropped.
TEST_F(MillGeomLoops, BackInTheLoopsDialogEndsTheDialogAsBack) {
  RING_node_s* pad = item("PAD", some_loops());
  ui.set("kind:8#1", "Some").set("Ignore Loop in Face", "on").back();
  EXPECT_EQ(cavity_call(), UI_GEOM_ANSWER_BACK);
  EXPECT_EQ(ui.dialogs().size(), 2u);
  EXPECT_EQ(loop_statuses(CAMGEOM_ask_solid_hole(pad)), (std::vector<int>{0, 0})) << "nothing stored";
}

// Appending with "Some": a face with holes opens the dialog at once and its
// loops are stored with the new item; a face without holes gets the message
// and its hole status falls back to 0.
TEST_F(MillGeomLoops, SomeWhileAppendingAsksForEachFaceWithHoles) {
  // The list is empty, so the dialog starts by appending. Pressing Custom Data shows it again with
  // the further fields, which is why its title stands twice before the loops dialog in the list
  // below.
  ui.press("Custom Data").set("Filter Methods", "Faces").set("Ignore Loops", "on").set("kind:8#1", "Some");
  ui.pick("PAD");
  ui.press("Next").set("Ignore Loop in Face", "on").ok();  // loop 2 ignored
  // Some is still in force for this second pick, but the face has no loops to choose from.
  ui.pick("POCKET_FLOOR").ok();
  EXPECT_EQ(cavity_call(), UI_GEOM_ANSWER_OK);
  ASSERT_EQ(RING_count(list), 2);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Part Geometry", "Part Geometry", "Loops in Face Custom Status",
                                                "Part Geometry"}));
  EXPECT_EQ(loop_statuses(CAMGEOM_ask_solid_hole(list->first)), (std::vector<int>{0, 1}));
  EXPECT_EQ(CAMGEOM_ask_item(list->first)->hole_status, 2);
  EXPECT_EQ(record(0)->loops_on, 1);
  EXPECT_EQ(CAMGEOM_ask_item(list->last)->hole_status, 0) << "no loops: nothing is ignored";
  EXPECT_EQ(messages(), (std::vector<std::string>{"Invalid Parameters: No loops in face found",
                                                  "Invalid Parameters: No loops in face are ignored"}));
  // Hook 3 ran for both picks, while 10 and 11 ran once, around the single loops dialog. Hook 6,
  // seen when editing, does not run here.
  EXPECT_EQ(ran, (std::vector<int>{3, 10, 11, 3, 8}));
}

// The item starts with status 1, so the final 0 can be neither the old value nor the Some that was
// chosen, which would be 2.
TEST_F(MillGeomLoops, SomeOnAFaceWithoutLoopsFallsBackToNone) {
  CUTAPP_data_s all = some_loops();
  all.hole_status = 1;
  RING_node_s* floor = item("POCKET_FLOOR", all);
  ui.set("kind:8#1", "Some").ok();
  EXPECT_EQ(cavity_call(), UI_GEOM_ANSWER_OK);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Invalid Parameters: No loops in face found",
                                                  "Invalid Parameters: No loops in face are ignored"}));
  EXPECT_EQ(ui.dialogs().size(), 1u) << "no loops dialog";
  EXPECT_EQ(CAMGEOM_ask_item(floor)->hole_status, 0);
}

// None and All go into every loop of the face at once.
TEST_F(MillGeomLoops, AllAndNoneMarkEveryLoop) {
  // The loops start as kept, so All has to change both. The second call edits the same item and
  // must turn both back, and it needs its own queued steps.
  RING_node_s* pad = item("PAD", some_loops());
  ui.set("kind:8#1", "All").ok();
  EXPECT_EQ(cavity_call(), UI_GEOM_ANSWER_OK);
  EXPECT_EQ(loop_statuses(CAMGEOM_ask_solid_hole(pad)), (std::vector<int>{1, 1}));
  EXPECT_EQ(CAMGEOM_ask_item(pad)->hole_status, 1);
  ui.set("kind:8#1", "None").ok();
  EXPECT_EQ(cavity_call(), UI_GEOM_ANSWER_OK);
  EXPECT_EQ(loop_statuses(CAMGEOM_ask_solid_hole(pad)), (std::vector<int>{0, 0}));
}

// The milling libraries' road: a list made to keep hole lists (the core's
// list flag), the part geometry dialog of option 10 (feed, Ignore Loops,
// Topology), "Some" on a face with holes; the loops chosen go back to the
// operation with the list and come again when the list is read.
class MillGeomLoopsThroughTheCore : public host::testing::HostTest {
 protected:
  // Sets the flag through the list's custom initialisation, where the MillGeomLoops fixture sets
  // it directly.
  RING_header_s* core_list() {
    RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
    CAMGEOM_init_list_custom(list, true, CAMGEOM_LIST_KEEPS_HOLES);
    return list;
  }
  host::testing::SampleSession session;
  host::PoolGuard pool{"core lists"};
};

TEST_F(MillGeomLoopsThroughTheCore, SomeInThePartGeometryOfOption10IsKeptWithTheOperation) {
  ZQS::PARAM* operation = session.objects().floor_finish;
  RING_header_s* list = core_list();
  ASSERT_TRUE(CAMGEOM_ask_list_keeps_holes(list));
  // The operation may already hold geometry of this type, so the later counts are compared with
  // this number plus the one new item.
  const int before = NCGEOM_read_camgeom_list(operation, list, 3000);
  // The first option menu is the feed unit's, the second the loops choice.
  ui.press("Custom Data").set("Filter Methods", "Faces").set("Ignore Loops", "on").set("kind:8#2", "Some");
  ui.pick("PAD");
  // Next passes loop 1 without a change and the toggle then applies to loop 2, so the statuses
  // expected after reading back are 0 and 1.
  ui.expect("Loops in Face Custom Status").press("Next").set("Ignore Loop in Face", "on").ok();
  ui.ok();
  UI_GEOM_sc_data_s sc;
  UI_GEOM_ctp_s topology{0.01, 5};
  ZQS::Math::Vector3 vector{0, 0, 1};
  ASSERT_EQ(UI_GEOM_edit_part(list, &sc, &topology, &vector, nullptr, 10, 0), UI_GEOM_ANSWER_OK);
  ASSERT_EQ(NCGEOM_write_camgeom_list_of_type(operation, list, 3000), before + 1);

  const tag_t pad = find_by_name("PAD");
  // The operation records an ignored loop by an edge, here that of the second hole; the kept loop
  // is not recorded.
  EXPECT_EQ(NCGEOM_ask_item_ignored_loops(operation, 3000, pad),
            std::vector<std::uint32_t>{find_by_name("PAD_HOLE_EDGE_2")});
  // A fresh list is read, so the statuses checked below come from the operation and not from the
  // list the dialog worked on.
  RING_header_s* again = core_list();
  ASSERT_EQ(NCGEOM_read_camgeom_list(operation, again, 3000), before + 1);
  ASSERT_EQ(CAMGEOM_ask_item_tag(again->last), pad);
  EXPECT_EQ(loop_statuses(CAMGEOM_ask_solid_hole(again->last)), (std::vector<int>{0, 1}));
  EXPECT_EQ(CAMGEOM_ask_item(again->last)->hole_status, 2);
  ASSERT_NE(CAMGEOM_ask_item_cutapp(again->last), nullptr);
  EXPECT_EQ(CAMGEOM_ask_item_cutapp(again->last)->loops_on, 1);

  // A list that keeps no hole lists reads the items without their loops.
  RING_header_s* plain = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  CAMGEOM_init_list_custom(plain, true, 0);
  ASSERT_EQ(NCGEOM_read_camgeom_list(operation, plain, 3000), before + 1);
  EXPECT_FALSE(CAMGEOM_ask_list_keeps_holes(plain));
  EXPECT_EQ(RING_ask_node_app_data(plain->last, CAMGEOM_HOLE_LOOP_KIND), nullptr);
}

// ---- an object that cannot be appended ----------------------------------------------------------

TEST_F(MillGeomItemData, AnObjectThatCannotBeSetUpIsNotAppended) {
  [[maybe_unused]] const host::testing::SampleBox box = host::testing::make_sample_box({0, 0, 0}, {10, 10, 10}, "BX");
  const tag_t gone = host::geom::create_line({0, 0, 0}, {1, 0, 0}, "GONE");
  // Leaves a tag that no longer names an entity, which makes setting up the item fail.
  host::geom::delete_entity(gone);
  UI_GEOM_defaults_s defaults;
  UI_GEOM_s geom;
  geom.list = list;
  geom.pool = pool;
  geom.defaults = &defaults;
  ui_geom_append_object(&geom, gone);
  // The item is created before it is set up, so a failure has to take it out again and leave count
  // and current as they were.
  EXPECT_EQ(RING_count(list), 0) << "the new item goes again";
  EXPECT_EQ(geom.count, 0);
  EXPECT_EQ(geom.current, nullptr);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Appending Objects: Failed to initialize the object.",
                                                  "Appending Objects: The object will not be appended."}));
  const std::string note = "->Object (eid = " + std::to_string(gone) + ") can not be initialized.";
  int notes = 0;
  // The whole log is searched and the matches counted, so a note written twice would fail as well
  // as a missing one.
  for (const std::string& line : host::context().log()) notes += line.find(note) != std::string::npos ? 1 : 0;
  EXPECT_EQ(notes, 1);
  // The same geom is used again to show that a failed append leaves it fit for the next object.
  ui_geom_append_object(&geom, box.faces[0]);
  ASSERT_EQ(RING_count(list), 1);
  EXPECT_EQ(CAMGEOM_ask_item(list->first)->kind, ENTITY_SOLID) << "a face is set up with its kind";
  EXPECT_NE(record(0), nullptr);
  EXPECT_EQ(geom.count, 1);
}

// ---- display refresh while editing ------------------------------------------------------------

TEST_F(MillGeomItemData, EditingRedrawsTheListAfterEachRefresh) {
  [[maybe_unused]] const host::testing::SampleBox box = host::testing::make_sample_box({0, 0, 0}, {10, 10, 10}, "BX");
  item("BX_TOP");
  item("BX_FRONT");
  // The callback count is taken before the dialog opens, so the checks hold whatever was
  // registered already.
  const int before = DISP_ask_refresh_callback_count();
  ui.run("registered while shown", [before] {
    EXPECT_EQ(DISP_ask_refresh_callback_count(), before + 1);
    const std::size_t shown = host::geometry_shown().size();
    DSS_REFRSH_refresh_display();
    // The refresh runs the dialog's callback at once. At least two new entries are needed before
    // the references below are taken by index.
    ASSERT_GE(host::geometry_shown().size(), shown + 2);
    const host::GeometryShown& list_drawn = host::geometry_shown()[shown];
    EXPECT_EQ(list_drawn.call, "CAMGEOM_change_list_color");
    EXPECT_EQ(list_drawn.objects, 2);
    EXPECT_EQ(list_drawn.mode, 2);
    // The current item is drawn after the whole list; the other way round, the list's colour would
    // cover the item's.
    const host::GeometryShown& item_drawn = host::geometry_shown()[shown + 1];
    EXPECT_EQ(item_drawn.call, "CAMGEOM_change_item_color");
    EXPECT_EQ(item_drawn.colour, 0);
    EXPECT_EQ(item_drawn.mode, 2);
  });
  // Leaving the edit has to unregister the callback at once, not just when the dialog closes.
  ui.set("Action Mode", "Append");
  ui.run("none while appending", [before] { EXPECT_EQ(DISP_ask_refresh_callback_count(), before); });
  ui.ok();
  EXPECT_EQ(UI_GEOM_edit_part(list, &sc, nullptr, nullptr, nullptr, 10, 0), UI_GEOM_ANSWER_OK);
  EXPECT_EQ(DISP_ask_refresh_callback_count(), before);
}

}  // namespace milling_geom_item_tests
