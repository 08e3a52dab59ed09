// Post command reinitialization: the operations and template subtypes the
// source dialog offers, its subtypes and their reset, where a source keeps
// its set, the per-pass copy of wire-EDM operations and a template that is
// not found.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "events_output/ui_ude.hpp"
#include "events_output/ui_ude_reinit.hpp"
#include "events_output/we_ude_retrieve_post.hpp"
#include "host/cam/events.hpp"
#include "host/cam/session.hpp"
#include "host/cam/templates.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "sample_templates.hpp"
#include "sandbox.hpp"

namespace ui_ude_reinit_test {
namespace {

using Names = std::vector<std::string>;

// Fixture for the source dialog tests. The session is declared before the sample setup, and o
// refers into that setup, so the three members must keep this order.
class Reinit : public host::testing::HostTest {
 protected:
  // The members are built before this body runs, so the sample setup exists by the time the
  // templates are put in place and the session becomes current.
  Reinit() {
    host::testing::use_sample_templates();
    ZID_arssion_set_current(&session);
  }
  // The body of a destructor runs before the members are destroyed, so the current-session pointer
  // is cleared while the session still exists and does not dangle.
  ~Reinit() override { ZID_arssion_set_current(nullptr); }
  // Keeps the order of the operations, so the comparisons below check the order of the list as
  // well as its content.
  static Names names(const std::vector<ZQS::PARAM*>& operations) {
    Names out;
    for (const ZQS::PARAM* op : operations) out.push_back(op->name());
    return out;
  }
  // Gives an empty list both for a tag that names no set and for a set without events. A test that
  // must tell the two apart has to check the tag too.
  static Names events_of(unsigned tag) {
    const ZQS::UDE_set* set = UDE_set_ask(tag);
    return set ? set->events() : Names{};
  }
  ZQS::Cam::OptionSet& options() { return *ZID_arssion_ask_option_set(&session); }
  ZID_arssion session;
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
};

// The receiver, FLOOR_FINISH, is missing from the milling results because an operation is not
// offered as its own source. The expected lists are in setup order.
TEST_F(Reinit, OperationsOfferedByModeAndKind) {
  struct Case {
    int mode;
    int kind;
    Names offered;
  };
  const Case cases[] = {
      {1, 1, {"CAVITY_MILL", "DRILLING"}},  // milling admits drilling and the reverse
      {3, 2, {"CAVITY_MILL", "DRILLING"}},
      {4, 1, {}},                             // wire EDM only itself
      {5, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(names(UI_UDE_reinit_operations(o.floor_finish, c.mode, c.kind)), c.offered);
  }
  EXPECT_EQ(names(UI_UDE_reinit_operations(nullptr, 1, 1)), (Names{"CAVITY_MILL", "FLOOR_FINISH", "DRILLING"}))
      << "without a receiver nothing is left out";
  // In-path sets come only from operations that define the start events.
  PARAM_class_set_undefined(o.drilling->class_id(), PARAM_ATT_START_EVENTS);
  // With the start events undefined for its class, DRILLING drops out for kind 3 but stays for
  // kind 1, which shows that the attribute is asked for in-path sets and not for kind 1.
  EXPECT_EQ(names(UI_UDE_reinit_operations(o.floor_finish, 1, 3)), Names{"CAVITY_MILL"});
  EXPECT_EQ(names(UI_UDE_reinit_operations(o.floor_finish, 1, 1)), (Names{"CAVITY_MILL", "DRILLING"}));
}

// The arguments are the template's subtype number, the caller's mode and the set kind. Type 1400
// shows that the kind matters: it is refused for kind 3 and admitted for kind 1 in the same mode.
// Type 410 shows that the mode matters: it passes in mode 4 and fails in mode 1.
TEST_F(Reinit, SubtypesOfferedByTypeNumberModeAndKind) {
  struct Case {
    int type;
    int mode;
    int kind;
    bool passes;
  };
  const Case cases[] = {
      {1200, 1, 3, true},  {1400, 1, 3, false}, {1100, 3, 3, true}, {1300, 1, 3, true},
      {410, 4, 1, true},   {1200, 4, 1, false}, {410, 1, 1, false}, {310, 1, 2, true},
      {1400, 1, 1, true},  {0, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.mode) + " " + std::to_string(c.kind));
    EXPECT_EQ(UI_UDE_reinit_subtype_passes(c.type, c.mode, c.kind), c.passes);
  }
}

// The part holds one subtype more than the list takes, so SUB_31 must be missing while SUB_30 is
// the last choice.
TEST_F(Reinit, ThirtySubtypesOfThirtyOneAndTheTypeResetsTheSubtype) {
  host::testing::Sandbox box;
  {
    // The inner block closes the stream, which flushes the text to disk before the part is loaded.
    std::ofstream many(box.path("many.prt"));
    many << "CAM template part\nunits = metric\n";
    for (int k = 1; k <= 31; ++k) many << "[PMOP_CV SUB_" << k << "]\nsubtype = 1200\n";
  }
  ASSERT_EQ(options().LoadTemplatePart(box.root().string().c_str(), "many"), OPT_TEMPLATE_LOADED);
  const Names types = options().AskTemplateNames(CAM_CLASS_OPR);
  ASSERT_EQ(types.back(), box.path("many.prt")) << "a part from elsewhere is named by its path";
  // The script picks a subtype and then another type, so SUB_2 must not survive the second type
  // change.
  ui.set("Type", types.back()).set("Sub-Type", "SUB_2").set("Type", "general").cancel();
  UI_UDE_reinit_source_s source;
  EXPECT_FALSE(UI_UDE_reinit_dialog(o.floor_finish, 1, 3, "Post Command Reinitialization", "cue", &source));
  // One record for the first display and one for each of the two type changes. Choosing a subtype
  // adds none, so index 1 shows the new part and index 2 shows "general" again.
  ASSERT_EQ(ui.dialogs().size(), 3u);
  const host::EntrySnapshot* many = ui.dialogs()[1].shown("Sub-Type");
  ASSERT_EQ(many->choices.size(), 30u);
  EXPECT_EQ(many->choices.back(), "SUB_30");
  EXPECT_TRUE(many->insensitive_choices.empty()) << "1200 in a milling in-path caller";
  EXPECT_EQ(ui.dialogs()[2].shown("Sub-Type")->value, ui.dialogs()[2].shown("Sub-Type")->choices.front());
  // The sample templates have no subtype numbers: none is offered for in-path sets.
  EXPECT_EQ(ui.dialogs()[2].shown("Sub-Type")->insensitive_choices.size(),
            ui.dialogs()[2].shown("Sub-Type")->choices.size());
}

TEST_F(Reinit, InPathCopiesTheStartSetWithoutAttribute1600) {
  ZQS::PARAM* source = OPT_ask_template_object(options().AskTemplateObject("general", "FLOOR_WALL", CAM_CLASS_OPR));
  ASSERT_NE(source, nullptr);
  // The sample templates carry no subtype number and would be refused for kind 3. The number 1200
  // passes in mode 1.
  source->subtype = 1200;
  source->set_tag(PARAM_ATT_START_EVENTS_MC, UDE_set_create({"Coolant On"}));
  unsigned set = 0;
  int found = 0;
  ui.set("Type", "general").set("Sub-Type", "FLOOR_WALL").ok();
  // There is no receiver here, so the copy reaches the caller through the returned tag alone.
  EXPECT_TRUE(UI_retrieve_udes(nullptr, 1, 3, &set, &found));
  EXPECT_EQ(events_of(set), Names{"Coolant On"});
  EXPECT_EQ(UDE_set_ask(set)->kind(), 3) << "the copy is of the kind asked";
  EXPECT_EQ(found, 1);
}

// Cancel, Back and the end of the user's input (once) all report false and
// change nothing, for both routines.
TEST_F(Reinit, LeavingTheSourceDialogChangesNothing) {
  // The dialog record grows over the three rounds, so the counts are taken afresh at the start of
  // each round.
  for (const char* leave : {"cancel", "back", "end of input"}) {
    SCOPED_TRACE(leave);
    const std::size_t shown = ui.dialogs().size();
    const int sets = host::cam::event_set_count();
    // The values 42 and 7 are markers: a routine that cleared its outputs before the user left
    // would be caught, which zeros would not show.
    unsigned set = 42;
    int found = 7;
    // A complete choice is made before leaving, so the test shows that the choice itself is
    // dropped and not merely that nothing was chosen.
    ui.set("From", "Operation").set("@7", "CAVITY_MILL");
    if (std::string(leave) == "cancel") ui.cancel();
    if (std::string(leave) == "back") ui.back();
    if (std::string(leave) == "end of input") ui.endOfInput();
    EXPECT_FALSE(UI_retrieve_udes(o.floor_finish, 1, 1, &set, &found));
    EXPECT_EQ(set, 42u);
    EXPECT_EQ(found, 7);
    // The wire-EDM twin (mode 4: no milling operation is offered).
    if (std::string(leave) == "cancel") ui.cancel();
    // Nothing is queued here for the end of input, because the input that ended in the first call
    // has ended for this one too.
    if (std::string(leave) == "back") ui.back();
    EXPECT_EQ(we_ude_retrieve_post(o.floor_finish, 6, &set, &found, 1, 0, 1), 0);
    EXPECT_EQ(set, 42u);
    EXPECT_EQ(ui.dialogs().size(), shown + 2) << "each dialog shown once";
    // An unchanged count shows that no event set was created and then left behind.
    EXPECT_EQ(host::cam::event_set_count(), sets);
  }
}

TEST_F(Reinit, ATemplateNotFoundLeavesTheTagAndNoMark) {
  // The subtype "None" of a type without operation subtypes names no template.
  host::testing::Sandbox box;
  {
    std::ofstream bare(box.path("bare.prt"));
    // The part has a cutter entry and no operation entry, so its type can be chosen while its
    // subtype list has nothing but "None".
    bare << "CAM template part\nunits = metric\n[CUTTER MILL]\n";
  }
  ASSERT_EQ(options().LoadTemplatePart(box.root().string().c_str(), "bare"), OPT_TEMPLATE_LOADED);
  const int marks = UNDO_ask_mark_count();
  unsigned set = 42;
  int found = 7;
  const std::string bare = box.path("bare.prt");
  ui.set("Type", bare).ok();
  // The error is caught by hand because its text is checked. Without the explicit failure after
  // the call, a call that returned normally would pass.
  try {
    UI_retrieve_udes(o.floor_finish, 1, 1, &set, &found);
    ADD_FAILURE() << "no error";
  } catch (const host::Error& e) {
    EXPECT_NE(std::string(e.what()).find("Fail to find template operation type - " + bare + ", subtype- None"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(set, 42u);
  EXPECT_EQ(found, 7);
  // The error path must leave the undo marks as they were, or a later undo would stop at a mark of
  // an action that did not happen.
  EXPECT_EQ(UNDO_ask_mark_count(), marks);
}

TEST_F(Reinit, ALongOperationNameIsListedCutAndNamesNoOperation) {
  const std::string long_name(140, 'N');
  o.cavity_mill->set_name(long_name);
  unsigned set = 5;
  int found = 5;
  // The list shows the first 132 of the 140 characters. Looking up that shortened text matches no
  // operation, so the call throws and the tag keeps its 5.
  ui.set("From", "Operation").set("@7", long_name.substr(0, 132)).ok();
  EXPECT_THROW(UI_retrieve_udes(o.floor_finish, 1, 1, &set, &found), host::Error);
  EXPECT_EQ(set, 5u);
}

// Fixture for sets kept per pass. The base constructor runs first, so the sample operations exist
// when this one changes them, and records is filled before the constructor body although it is
// declared below it.
class PerPass : public Reinit {
 protected:
  PerPass() {
    // CAVITY_MILL becomes a wire-EDM operation with per-pass sets.
    o.mill_rough->machining_mode = 4;
    for (const Record& r : records) {
      const ZQS::Tag tag = UDE_set_create({r.event}, r.kind);
      host::cam::add_pass_event_set(o.cavity_mill, tag, r.selector, 0, r.pass);
    }
  }
  struct Record {
    const char* event;
    int kind;
    int selector;
    int pass;
  };
  // The last record is of kind 1 while the tests ask for kind 6, so pass 3 has a record that must
  // still not be found.
  const std::vector<Record> records = {
      {"Start 1", 6, 1, 1}, {"End 1", 6, 2, 1}, {"Start 2", 6, 1, 2}, {"Start 3 kind 1", 1, 1, 3}};
};

// A record has to match in selector, pass and kind. Selector 2 with pass 2 has no record at all,
// and selector 1 with pass 3 has one of the wrong kind, so both give nothing.
TEST_F(PerPass, TheRecordOfTheSelectorAndPassIsCopied) {
  struct Case {
    int selector;
    int pass;
    Names copied;
  };
  const Case cases[] = {{1, 1, {"Start 1"}}, {2, 1, {"End 1"}}, {1, 2, {"Start 2"}}, {2, 2, {}}, {1, 3, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.selector) + " " + std::to_string(c.pass));
    unsigned set = 77;
    int found = 77;
    ui.set("From", "Operation").set("@7", "CAVITY_MILL").ok();
    // The result 1 means that the user confirmed a source, not that a set was found. The caller
    // learns the latter from found and from the tag.
    EXPECT_EQ(we_ude_retrieve_post(o.floor_finish, 6, &set, &found, c.selector, 0, c.pass), 1);
    EXPECT_EQ(events_of(set), c.copied);
    EXPECT_EQ(found, c.copied.empty() ? 0 : 1);
    // An empty event list could also come from a stale tag, so the tag itself must have been
    // changed from 77 to 0.
    if (c.copied.empty()) {
      EXPECT_EQ(set, 0u);
    }
  }
  // Only wire-EDM operations are offered; Cancel reports 0.
  EXPECT_EQ(ui.dialogs().back().at_show[7].choices, Names{"CAVITY_MILL"});
  unsigned set = 3;
  int found = 3;
  ui.cancel();
  EXPECT_EQ(we_ude_retrieve_post(o.floor_finish, 6, &set, &found, 1, 0, 1), 0);
  EXPECT_EQ(set, 3u);
}

// The fixture's "Start 1" record matches this request, yet it is not used once the source defines
// the start events attribute. The call still reports 1, with both outputs at 0.
TEST_F(PerPass, ASourceKeepingItsSetIn1600FindsNone) {
  o.cavity_mill->set_tag(PARAM_ATT_START_EVENTS, UDE_set_create({"Elsewhere"}, 6));
  unsigned set = 0;
  int found = 0;
  ui.set("From", "Operation").set("@7", "CAVITY_MILL").ok();
  EXPECT_EQ(we_ude_retrieve_post(o.floor_finish, 6, &set, &found, 1, 0, 1), 1);
  EXPECT_EQ(set, 0u);
  EXPECT_EQ(found, 0);
}

}  // namespace
}  // namespace ui_ude_reinit_test
