// The event list editor over event sets: the events offered by mode, the
// tag and count it answers, Cancel restoring the set, its undo mark, the
// objects that refer to an edited set, and the retrieval of a set from a
// template or another operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "events_output/ui_ude.hpp"
#include "host/cam/events.hpp"
#include "host/cam/param_writes.hpp"
#include "host/cam/hole_geometry.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/templates.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/script.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "sample_templates.hpp"

namespace ui_ude_test {
namespace {

using Names = std::vector<std::string>;

// The two lists of the event list dialog (they have no labels).
constexpr std::size_t kAvailable = 1;

class EventEditor : public host::testing::HostTest {
 protected:
  static Names events_of(unsigned tag) {
    const ZQS::UDE_set* set = UDE_set_ask(tag);
    return set ? set->events() : Names{};
  }
};

TEST_F(EventEditor, EventsAreOfferedByMachiningMode) {
  host::cam::set_active_post({{"Any", {}},
                              {"MillOnly", {2}},
                              {"Everywhere", {0}},
                              {"Drill", {3, 3}},
                              {"MillOnly", {2}},
                              {"Turn", {4, 7}}});
  struct Case {
    int mode;
    Names offered;
  };
  // The end-of-path set (kind 2) adds the core's two end markers.
  const Names end_markers = {"Return Marker", "GoHome Marker"};
  const Case cases[] = {
      {2, {"Any", "MillOnly", "Everywhere"}},
      {5, {"Any", "MillOnly", "Everywhere"}},
      {3, {"Any", "Everywhere", "Drill"}},
      {7, {"Any", "Everywhere", "Turn"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    unsigned set = 0;
    ui.cancel();
    EXPECT_EQ(UI_edit_udes(c.mode, 2, &set), 0);
    EXPECT_EQ(set, 0u) << "a set left empty is no set";
    ASSERT_FALSE(ui.dialogs().empty());
    const host::DialogRecord& shown = ui.dialogs().back();
    Names offered = c.offered;
    offered.insert(offered.end(), end_markers.begin(), end_markers.end());
    EXPECT_EQ(shown.at_show[kAvailable].choices, offered);
    EXPECT_EQ(shown.title, "User Defined Events");
    EXPECT_EQ(shown.cue, "New");
  }
}

TEST_F(EventEditor, AddDeleteAndCancelOnAnExistingSet) {
  host::cam::set_active_post({{"Coolant On", {}}, {"Stop", {}}});
  unsigned set = UDE_set_create({"Coolant On"});
  const unsigned original = set;
  // Added (its parameter dialog accepted) and accepted: the count and the same tag.
  ui.set("@1", "Stop").press("Add").expect("Stop").ok().ok();
  EXPECT_EQ(UI_edit_oper_start_udes(2, 1, &set, nullptr), 2);
  EXPECT_EQ(set, original);
  EXPECT_EQ(events_of(set), (Names{"Coolant On", "Stop"}));
  // Deleted, then cancelled: nothing changed.
  ui.set("@3", "Stop").press("Delete").set("@3", "Coolant On").press("Delete").cancel();
  EXPECT_EQ(UI_edit_udes(2, 2, &set), 2);
  EXPECT_EQ(events_of(set), (Names{"Coolant On", "Stop"}));
  // Emptied and accepted: tag 0, the set itself stays.
  ui.set("@3", "0,1").press("Delete").ok();
  EXPECT_EQ(UI_edit_udes(2, 2, &set), 0);
  EXPECT_EQ(set, 0u);
  EXPECT_TRUE(events_of(original).empty());
  EXPECT_NE(UDE_set_ask(original), nullptr);
}

TEST_F(EventEditor, WithoutPostprocessorNoDialogAndANewEmptySet) {
  unsigned set = 0;
  EXPECT_EQ(UI_edit_udes(2, 1, &set), 0);
  EXPECT_TRUE(ui.dialogs().empty());
  ASSERT_NE(set, 0u);
  ASSERT_NE(UDE_set_ask(set), nullptr);
  EXPECT_EQ(UDE_set_ask(set)->count(), 0);
}

TEST_F(EventEditor, RetrieveCancelledChangesNothing) {
  unsigned set = 77;
  int on = 5;
  ui.cancel();
  EXPECT_FALSE(UI_retrieve_udes(nullptr, 2, 1, &set, &on));
  EXPECT_EQ(set, 77u);
  EXPECT_EQ(on, 5);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  EXPECT_EQ(ui.dialogs()[0].title, "Post Command Reinitialization");
}

TEST_F(EventEditor, ANewSetLeftEmptyIsTakenBackAndNoMarkStays) {
  host::cam::set_active_post({{"Stop", {}}});
  struct Case {
    const char* name;
    bool ok;
  };
  for (const Case& c : {Case{"cancelled", false}, Case{"accepted empty", true}}) {
    SCOPED_TRACE(c.name);
    const int sets = host::cam::event_set_count();
    const int marks = UNDO_ask_mark_count();
    unsigned set = 0;
    if (c.ok)
      ui.ok();
    else
      ui.cancel();
    EXPECT_EQ(UI_edit_udes(2, 1, &set), 0);
    EXPECT_EQ(set, 0u);
    EXPECT_EQ(host::cam::event_set_count(), sets) << "the set made for the edit is gone";
    EXPECT_EQ(UNDO_ask_mark_count(), marks);
  }
  // A new set that gets an event stays, and the edit leaves no mark behind.
  const int marks = UNDO_ask_mark_count();
  unsigned set = 0;
  ui.set("@1", "Stop").press("Add").ok().ok();
  EXPECT_EQ(UI_edit_udes(2, 1, &set), 1);
  EXPECT_EQ(events_of(set), Names{"Stop"});
  EXPECT_EQ(UNDO_ask_mark_count(), marks);
}

TEST_F(EventEditor, TheEditDoesNotUndoWhatCameBeforeIt) {
  host::cam::set_active_post({{"Stop", {}}});
  const UNDO_mark_t outer = UNDO_ZQ_set_mark(UNDO_VISIBLE, "outer");
  unsigned set = UDE_set_create({"Stop"});
  ui.set("@3", "Stop").press("Delete").ok();
  EXPECT_EQ(UI_edit_udes(2, 1, &set), 0);
  EXPECT_EQ(set, 0u);
  EXPECT_EQ(host::cam::event_set_count(), 1) << "an existing set stays, emptied";
  // The outer mark still takes the set made after it back.
  EXPECT_EQ(UNDO_ZQ_undo_to_mark(outer, nullptr), 1);
  EXPECT_EQ(host::cam::event_set_count(), 0);
}

// An error while the editor runs: everything the editing did is taken back
// (a set it made is gone), its mark is gone, the caller's tag is as it was,
// and the error passes on as the host's error.
TEST_F(EventEditor, AnErrorInTheEditorTakesItsWorkBackAndPassesOn) {
  host::cam::set_active_post({{"Stop", {}}});
  const int sets = host::cam::event_set_count();
  const int marks = UNDO_ask_mark_count();
  unsigned set = 0;
  host::Action failure;
  failure.verb = host::Action::Verb::Run;
  failure.selector = "a failing core";
  failure.run = [] { throw std::runtime_error("the core failed"); };
  ui.set("@1", "Stop").press("Add").ok().then(failure);
  EXPECT_THROW(UI_edit_udes(2, 1, &set), host::Error);
  EXPECT_EQ(set, 0u);
  EXPECT_EQ(host::cam::event_set_count(), sets);
  EXPECT_EQ(UNDO_ask_mark_count(), marks);
}

// Objects of the sample setup that refer to event sets.
class EventReferences : public EventEditor {
 protected:
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();

  static std::vector<ZQS::PARAM_notice_s> changed_states(const PARAM* object) {
    std::vector<ZQS::PARAM_notice_s> out;
    for (const ZQS::PARAM_notice_s& notice : object->notices())
      if (notice.code == 3) out.push_back(notice);
    return out;
  }
};

TEST_F(EventReferences, AcceptedEditMarksTheAttributesThatHoldTheSet) {
  host::cam::set_active_post({{"Stop", {}}});
  unsigned set = OPR_ask_start_of_path(o.cavity_mill);
  ASSERT_NE(set, 0u);
  // FLOOR_FINISH holds the same set as its end events; DRILLING refers to it
  // outside its attributes (a record with attribute index 0).
  o.floor_finish->set_tag(PARAM_ATT_END_EVENTS_MC, set);
  host::cam::add_event_set_reference(o.drilling, set);

  ui.set("@1", "Stop").press("Add").ok().cancel();
  UI_edit_udes(2, 1, &set);
  EXPECT_TRUE(changed_states(o.cavity_mill).empty()) << "a cancelled edit changed nothing";

  ui.set("@1", "Stop").press("Add").ok().ok();
  UI_edit_oper_start_udes(2, 1, &set, o.cavity_mill);
  EXPECT_EQ(changed_states(o.cavity_mill), (std::vector<ZQS::PARAM_notice_s>{{3, PARAM_ATT_START_EVENTS_MC}}));
  EXPECT_EQ(changed_states(o.floor_finish), (std::vector<ZQS::PARAM_notice_s>{{3, PARAM_ATT_END_EVENTS_MC}}));
  EXPECT_TRUE(changed_states(o.drilling).empty()) << "a reference without attribute index is left alone";
  EXPECT_TRUE(changed_states(o.workpiece).empty());
}

// A pasted copy holds the original's set in the same attribute (its values
// are copied, not written one by one): it refers to the set too and is told
// with the original.
TEST_F(EventReferences, APastedCopyRefersToTheSetAndIsToldToo) {
  host::cam::set_active_post({{"Stop", {}}});
  unsigned set = OPR_ask_start_of_path(o.cavity_mill);
  ASSERT_NE(set, 0u);
  PARAM* copy = sample.setup().paste(CAM_VIEW_PROGRAM, {o.cavity_mill}, o.cavity_mill, CAM_PLACE_AFTER).at(0);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(OPR_ask_start_of_path(copy), set);
  ui.set("@1", "Stop").press("Add").ok().ok();
  UI_edit_oper_start_udes(2, 1, &set, o.cavity_mill);
  const std::vector<ZQS::PARAM_notice_s> told{{3, PARAM_ATT_START_EVENTS_MC}};
  EXPECT_EQ(changed_states(o.cavity_mill), told);
  EXPECT_EQ(changed_states(copy), told);
}

// An unchanged OK tells nobody and writes nothing: opened and accepted, or
// with the only event cut and pasted back where it was. An edited
// parameter is a change.
TEST_F(EventReferences, AnUnchangedOkTellsNobody) {
  host::cam::set_active_post({{"Dwell", {}, "Dwell", {host::testing::ude_param("Seconds", 'd')}}});
  unsigned set = OPR_ask_start_of_path(o.cavity_mill);
  ASSERT_NE(set, 0u);
  o.floor_finish->set_tag(PARAM_ATT_END_EVENTS_MC, set);
  const std::vector<std::string> events = UDE_set_ask(set)->events();
  ASSERT_EQ(events.size(), 1u);
  PARAM_clear_writes();
  ui.ok();
  UI_edit_oper_start_udes(2, 1, &set, o.cavity_mill);
  ui.set("@3", "0").press("Cut").press("Paste").ok();
  UI_edit_oper_start_udes(2, 1, &set, o.cavity_mill);
  EXPECT_EQ(UDE_set_ask(set)->events(), events);
  EXPECT_EQ(PARAM_ask_write_count(), 0u);
  EXPECT_TRUE(changed_states(o.cavity_mill).empty());
  EXPECT_TRUE(changed_states(o.floor_finish).empty());

  auto dwell = ZQS::PATH_udeFactory::from_def_file(UDE_set_ask(set), nullptr, "Dwell");
  UDE_set_ask(set)->append(dwell);
  ui.set("@3", "1").press("Edit").set("Seconds", "2").ok().ok();
  UI_edit_oper_start_udes(2, 1, &set, o.cavity_mill);
  EXPECT_DOUBLE_EQ(dwell->param(0)->real_value, 2.0);
  EXPECT_EQ(changed_states(o.floor_finish), (std::vector<ZQS::PARAM_notice_s>{{3, PARAM_ATT_END_EVENTS_MC}}));
}

// The record manager's view of the references that the editor walks.
TEST_F(EventReferences, RecordsListReferrersAndTheAttributeIndexes) {
  const unsigned set = OPR_ask_start_of_path(o.cavity_mill);
  host::cam::add_event_set_reference(o.drilling, set);
  int codes[2] = {};
  RM__record_type_codes(RM_EVENT_SET_REFERENCES, codes);
  ASSERT_NE(codes[0], codes[1]);
  ASSERT_EQ(rm503(&set, &codes[1]), 2);
  const int first = 1, second = 2, third = 3, field = 2, one = 1;
  EXPECT_EQ(rm424(&set, &codes[1], &first), o.cavity_mill->GetTag());
  EXPECT_EQ(rm424(&set, &codes[1], &second), o.drilling->GetTag());
  EXPECT_EQ(rm424(&set, &codes[1], &third), 0u);
  const unsigned mill = o.cavity_mill->GetTag();
  const int references = rm503(&mill, &codes[0]);
  int attribute = -1;
  for (int j = 1; j <= references; ++j)
    if (rm424(&mill, &codes[0], &j) == set) rm422(&mill, &codes[0], &j, &field, &one, &attribute);
  EXPECT_EQ(attribute, PARAM_ATT_START_EVENTS_MC);
  int unknown[2] = {7, 7};
  RM__record_type_codes(999, unknown);
  EXPECT_EQ(unknown[0], 0);
}

// A walk over a set's referrers reads the setup as far as the record asked
// for. A setup closed during the walk, and another made current in the very
// place it held, is not read on: the later records are those of no object
// of the closed setup (whose objects are gone).
TEST_F(EventReferences, AWalkOfReferrersReadsNoObjectOfASetupClosedDuringIt) {
  const unsigned set = OPR_ask_start_of_path(o.cavity_mill);
  ASSERT_NE(set, 0u);
  int codes[2] = {};
  RM__record_type_codes(RM_EVENT_SET_REFERENCES, codes);
  const int first = 1, second = 2;
  alignas(SETUP) unsigned char place[sizeof(SETUP)];
  SETUP* closed = ::new (place) SETUP;
  host::testing::SizedSetupShape shape;
  shape.operations = 3;
  shape.per_program = 3;
  const host::testing::SizedSetup sized = host::testing::build_sized_setup(*closed, shape);
  for (PARAM* op : sized.operations) op->set_tag(PARAM_ATT_START_EVENTS_MC, set);
  SETUP_set_current_setup(closed);
  const unsigned first_referrer = rm424(&set, &codes[1], &first);
  EXPECT_EQ(first_referrer, sized.operations.front()->GetTag());

  closed->~SETUP();
  SETUP* reopened = ::new (place) SETUP;
  SETUP_set_current_setup(reopened);
  EXPECT_EQ(rm424(&set, &codes[1], &second), 0u) << "the closed setup's second referrer was read";
  SETUP_set_current_setup(&sample.setup());
  reopened->~SETUP();
}

// The list of operations in the source dialog (it has no label).
constexpr std::size_t kOperationList = 7;

class Retrieve : public EventReferences {
 protected:
  Retrieve() {
    host::testing::use_sample_templates();
    ZID_arssion_set_current(&session);
  }
  ~Retrieve() override { ZID_arssion_set_current(nullptr); }
  PARAM* template_object(const char* tmpl, const char* subtype) {
    ZQS::Cam::OptionSet* options = ZID_arssion_ask_option_set(&session);
    return OPT_ask_template_object(options->AskTemplateObject(tmpl, subtype, CAM_CLASS_OPR));
  }
  ZID_arssion session;
};

TEST_F(Retrieve, FromATemplateCopiesItsSetAndLoadTool) {
  PARAM* source = template_object("general", "FLOOR_WALL");
  ASSERT_NE(source, nullptr);
  // Milling subtypes (mode 1) are offered to a milling caller.
  source->subtype = 1200;
  template_object("general", "FACE_MILLING")->subtype = 1100;
  const ZQS::Tag from = UDE_set_create({"Coolant On", "Stop"});
  source->set_tag(PARAM_ATT_START_EVENTS_MC, from);
  source->set_logical(PARAM_ATT_OUTPUT_LOAD_TOOL, true);
  unsigned set = 0;
  int on = 0;
  ui.set("Type", "general").set("Sub-Type", "FLOOR_WALL").ok();
  EXPECT_TRUE(UI_retrieve_udes(o.floor_finish, 1, 1, &set, &on));
  ASSERT_FALSE(ui.dialogs().empty());
  const host::DialogRecord& first = ui.dialogs().front();
  EXPECT_EQ(first.shown("From")->value, "Template") << "templates come first";
  EXPECT_EQ(first.shown("Type")->choices, (Names{"general", "hole_making", "mill_contour"}));
  ASSERT_GT(first.at_show.size(), kOperationList);
  EXPECT_EQ(first.at_show[kOperationList].kind, MT_KIND_LIST);
  EXPECT_FALSE(first.at_show[kOperationList].sensitive) << "the operations wait for their choice";
  // Choosing the type showed the dialog again with that type's subtypes.
  EXPECT_EQ(ui.dialogs().back().shown("Sub-Type")->choices,
            (Names{"FACE_MILLING", "FLOOR_WALL", "PLANAR_PROFILE"}));
  EXPECT_NE(set, 0u);
  EXPECT_NE(set, from);
  EXPECT_EQ(events_of(set), (Names{"Coolant On", "Stop"}));
  EXPECT_EQ(on, 1);
  EXPECT_TRUE(o.floor_finish->ask_logical(PARAM_ATT_OUTPUT_LOAD_TOOL));

  // A template without a set of the kind: tag 0, found 0, still a success.
  ui.set("Type", "general").set("Sub-Type", "FACE_MILLING").ok();
  EXPECT_TRUE(UI_retrieve_udes(o.floor_finish, 1, 2, &set, &on));
  EXPECT_EQ(set, 0u);
  EXPECT_EQ(on, 0);
}

TEST_F(Retrieve, FromAnOperationListsTheOthersOnly) {
  const ZQS::Tag source = OPR_ask_start_of_path(o.cavity_mill);
  unsigned set = 0;
  int on = 0;
  ui.set("From", "Operation").set("@7", "CAVITY_MILL").ok();
  EXPECT_TRUE(UI_retrieve_udes(o.floor_finish, 1, 1, &set, &on));
  ASSERT_GT(ui.dialogs().back().at_show.size(), kOperationList);
  const host::EntrySnapshot* list = &ui.dialogs().back().at_show[kOperationList];
  EXPECT_TRUE(ui.dialogs().back().at_close[kOperationList].sensitive) << "choosing Operation ungreys the list";
  EXPECT_EQ(std::count(list->choices.begin(), list->choices.end(), "FLOOR_FINISH"), 0);
  EXPECT_EQ(std::count(list->choices.begin(), list->choices.end(), "CAVITY_MILL"), 1);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(events_of(set), events_of(source));
  // A receiver that is no operation gets no load-tool flag.
  o.cavity_mill->set_logical(PARAM_ATT_OUTPUT_LOAD_TOOL, true);
  ASSERT_TRUE(o.workpiece->defines(PARAM_ATT_OUTPUT_LOAD_TOOL)) << "it could take the flag";
  PARAM_clear_writes();
  ui.set("From", "Operation").set("@7", "CAVITY_MILL").ok();
  EXPECT_TRUE(UI_retrieve_udes(o.workpiece, 1, 1, &set, &on));
  EXPECT_EQ(on, 1);
  EXPECT_EQ(PARAM_ask_write_count(), 0u);
  // OK with no row chosen copies nothing.
  set = 55;
  ui.set("From", "Operation").ok();
  EXPECT_FALSE(UI_retrieve_udes(o.floor_finish, 1, 1, &set, &on));
  EXPECT_EQ(set, 55u);
}

}  // namespace
}  // namespace ui_ude_test
