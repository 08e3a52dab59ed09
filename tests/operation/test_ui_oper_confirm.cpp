// The confirmations of the tool-path commands (overwriting paths, accepting
// generated paths) and the message function of the parameter checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/legacy/text.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/custdef.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "operation/ui_oper_confirm.hpp"
#include "operation/ui_oper_messages.hpp"
#include "platform/counted_text.hpp"
#include "platform/guards.hpp"
#include "platform/ring.hpp"

namespace oper_confirm_test {
namespace {

using Lines = std::vector<std::string>;

// The nodes follow the order of the vector and hold bare pointers, so the objects must outlive the
// ring, which the fixture's owned vector sees to. An object passed twice gets two nodes. In calls
// such as ring_of({edited}).get() the temporary RingPtr lives until the end of the full
// expression, long enough for the call under test.
platform::RingPtr ring_of(const std::vector<PARAM*>& objects) {
  platform::RingPtr ring(RING_create_private(__FILE__, __LINE__));
  for (PARAM* object : objects) RING_append(ring.get(), RING_KIND_OBJECT, object);
  return ring;
}

// Casts app_data to PARAM without looking at the node's kind, so it must be given a ring whose
// nodes hold objects, and the ring must not be null. An object with two nodes is named twice,
// which the cut-pattern test relies on.
std::vector<std::string> names_in(const RING_header_s* ring) {
  std::vector<std::string> out;
  for (const RING_node_s* n = ring->first; n; n = n->next) out.push_back(static_cast<PARAM*>(n->app_data)->name());
  return out;
}

// Stands for at most one flag per operation; kPlain means a path exists but no flag is set. Tests
// that need a combination write the flags to the path state themselves.
enum State { kPlain, kLocked, kEdited, kImported };

// Keeps the test objects alive until the test ends, so a test may hold plain pointers to them and
// still inspect an object after its node has left the ring.
class ConfirmTest : public host::testing::HostTest {
 protected:
  // The returned pointer stays good while more objects are added: when the vector grows it moves
  // the unique_ptrs, not the objects they own.
  PARAM* operation(const std::string& name, State state) {
    auto object = std::make_unique<ZQS::PARAM>(name, static_cast<std::uint16_t>(CAM_CLASS_MILL_OPER));
    OPR_path_s& path = OPR_edit_path_state(object.get());
    path.has_path = true;
    path.locked = state == kLocked;
    path.edited = state == kEdited;
    path.imported = state == kImported;
    owned.push_back(std::move(object));
    return owned.back().get();
  }
  // A group gets no path state. It serves to make a ring non-empty without giving the command
  // anything to ask about.
  PARAM* group(const std::string& name) {
    owned.push_back(std::make_unique<ZQS::PARAM>(name, static_cast<std::uint16_t>(CAM_CLASS_NCTASK)));
    return owned.back().get();
  }
  std::vector<std::unique_ptr<ZQS::PARAM>> owned;
};

// Tells apart three silent outcomes: a null ring answers 0, an empty one -3 (the value Cancel also
// gives), and a ring with content but no question -5, meaning go ahead.
TEST_F(ConfirmTest, NullEmptyAndNothingToAsk) {
  EXPECT_EQ(UI_OPER_confirm_edit_toolpath(nullptr, UI_OPER_CONFIRM_TOOLPATH_GENERATE), 0);
  EXPECT_EQ(UI_OPER_confirm_edit_toolpath(ring_of({}).get(), UI_OPER_CONFIRM_TOOLPATH_GENERATE), -3);
  // Edited paths are asked about for types 2 and 4 only; groups never.
  PARAM* edited = operation("EDITED", kEdited);
  for (int type : {0, 1, 3})
    EXPECT_EQ(UI_OPER_confirm_edit_toolpath(ring_of({edited, group("G")}).get(),
                                            static_cast<UI_OPER_confirm_toolpath_type_t>(type)),
              -5)
        << type;
  EXPECT_TRUE(ui.messages().empty());
}

// Overwriting answers -5 and leaves the ring alone, Cancel answers -3 and leaves it alone too,
// while "Generate remaining" answers -2 and removes the operations that were asked about. The
// wording depends on how many operations the ring holds, not on how many are asked about:
// {kEdited, kPlain} lists OP1 alone but still speaks of "these operations".
TEST_F(ConfirmTest, QuestionsByRingAndType) {
  struct Case {
    const char* what;
    std::vector<State> states;  // one operation per state, named OP1...
    int type;
    Lines lines;
    std::vector<std::string> buttons;
    const char* answer;
    int result;
    std::vector<std::string> left;  // the caller's ring afterwards
  } cases[] = {
      {"one imported", {kImported}, 2, {"The tool path for this operation is imported."},
       {"Overwrite Path", "Cancel"}, "Overwrite Path", -5, {"OP1"}},
      {"one edited", {kEdited}, 4, {"The tool path for this operation is edited."}, {"Overwrite Path", "Cancel"},
       "Cancel", -3, {"OP1"}},
      {"one locked, type 0", {kLocked}, 0, {"The tool path for this operation is locked."},
       {"Overwrite Path", "Cancel"}, "Overwrite Path", -5, {"OP1"}},
      {"several locked, type 1", {kLocked, kPlain, kLocked}, 1,
       {"The tool paths in these operations are locked.\n", "OP1", "OP3\n"}, {"Overwrite all", "Cancel"},
       "Overwrite all", -5, {"OP1", "OP2", "OP3"}},
      {"several edited, remaining", {kEdited, kPlain, kImported}, 2,
       {"The tool paths in these operations are imported, edited or locked.\n", "OP1", "OP3\n"},
       {"Generate remaining", "Overwrite all", "Cancel"}, "Generate remaining", -2, {"OP2"}},
      {"several edited, cancel", {kEdited, kPlain}, 4,
       {"The tool paths in these operations are imported, edited or locked.\n", "OP1\n"},
       {"Generate remaining", "Overwrite all", "Cancel"}, "Cancel", -3, {"OP1", "OP2"}},
  };
  // Without this setting a locked path leads to a refusal instead of a question, so the cases with
  // kLocked would get another text and no overwrite button.
  host::set_customer_default("allow_overwrite_locked_path", 1);
  for (const Case& c : cases) {
    std::vector<PARAM*> objects;
    for (std::size_t i = 0; i < c.states.size(); ++i)
      objects.push_back(operation("OP" + std::to_string(i + 1), c.states[i]));
    platform::RingPtr ring = ring_of(objects);
    // The answer has to be queued before the call, since the dialog is asked and answered inside
    // it.
    ui.answer(c.answer);
    EXPECT_EQ(UI_OPER_confirm_edit_toolpath(ring.get(), static_cast<UI_OPER_confirm_toolpath_type_t>(c.type)),
              c.result)
        << c.what;
    ASSERT_FALSE(ui.messages().empty()) << c.what;
    const host::MessageRecord& m = ui.messages().back();
    EXPECT_EQ(m.title, "Tool Path Overwrite") << c.what;
    EXPECT_EQ(m.kind, host::MessageKind::Information) << c.what;
    EXPECT_EQ(m.lines, c.lines) << c.what;
    EXPECT_EQ(m.buttons, c.buttons) << c.what;
    // With "Generate remaining" on {kEdited, kPlain, kImported}, OP1 and OP3 leave the caller's
    // own ring and OP2 stays. The caller must therefore expect its ring to change when it gets -2.
    EXPECT_EQ(names_in(ring.get()), c.left) << c.what;
  }
}

// One locked operation is enough to refuse the whole ring: in the second case the edited operation
// is neither offered nor removed. The text again follows the ring, "the operation" for one and
// "some of the operations" for two.
TEST_F(ConfirmTest, LockedPathsMustBeUnlockedUnlessTheSiteAllowsOverwriting) {
  struct Case {
    std::vector<State> states;
    std::string text;
  } cases[] = {
      {{kLocked}, "The tool path for the operation is locked.\n\nUnlock the tool path before attempting to overwrite."},
      {{kLocked, kEdited},
       "The tool paths for some of the operations are locked.\n\nUnlock the tool paths before attempting to "
       "overwrite."},
  };
  for (const Case& c : cases) {
    std::vector<PARAM*> objects;
    for (std::size_t i = 0; i < c.states.size(); ++i) objects.push_back(operation("L" + std::to_string(i), c.states[i]));
    platform::RingPtr ring = ring_of(objects);
    EXPECT_EQ(UI_OPER_confirm_edit_toolpath(ring.get(), UI_OPER_CONFIRM_TOOLPATH_GENERATE), -3);
    ASSERT_FALSE(ui.messages().empty());
    // The refusal is a single line with its own line breaks and names no operations, unlike the
    // questions, which give one line per name.
    EXPECT_EQ(ui.messages().back().lines, Lines{c.text});
    EXPECT_EQ(ring->count, static_cast<int>(objects.size()));
  }
}

// Two dialogs follow each other in one call. "Generate remaining" takes the eleven edited
// operations out, then the cut-pattern check runs on what is left and converts CONTOUR. The result
// stays -2 from the first answer; the OK to the second does not replace it.
TEST_F(ConfirmTest, ManyNamesUseTheScrolledListAndTypeFourChecksCutPatterns) {
  std::vector<PARAM*> objects;
  for (int i = 0; i < 11; ++i) objects.push_back(operation("E" + std::to_string(i), kEdited));
  // A surface-contour operation with an unsupported pattern among them.
  PARAM* contour = operation("CONTOUR", kPlain);
  // The pattern check needs these three settings together: this class, the area drive method and
  // an unsupported pattern. The helper creates objects of class CAM_CLASS_MILL_OPER, which the
  // check passes over.
  contour->set_class_id(CAM_CLASS_SCOPR);
  contour->set_int(PARAM_ATT_DRIVE_METHOD_KIND, CAM_DRIVE_METHOD_AREA);
  contour->set_int(PARAM_ATT_AREA_CUT_PATTERN, 25);
  objects.push_back(contour);
  platform::RingPtr ring = ring_of(objects);
  // Answers are used up in the order they are queued, the first by the overwrite question and the
  // second by the pattern check.
  ui.answer("Generate remaining").answer("OK");
  EXPECT_EQ(UI_OPER_confirm_edit_toolpath(ring.get(), UI_OPER_CONFIRM_TOOLPATH_GENERATE), -2);
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].visible_rows, 10);
  // One heading line and eleven names make 12 lines. CONTOUR is plain and so is not among them.
  EXPECT_EQ(ui.messages()[0].lines.size(), 12u);
  EXPECT_EQ(ui.messages()[1].title, "Operation Parameter Error");
  EXPECT_EQ(names_in(ring.get()), std::vector<std::string>{"CONTOUR"});
  EXPECT_EQ(contour->ask_int(PARAM_ATT_AREA_CUT_PATTERN), CAM_CUT_PATTERN_FOLLOW_PERIPHERY);
}

// When several flags are set the text names one kind, by the order imported, edited, locked, with
// the later one winning: all three set gives "locked". Types 1 and 3 look at the lock alone, so
// imported and edited together ask nothing under type 1. Under type 2 a path that is not
// tilt_ready is reported as edited even though its edited flag is off.
TEST_F(ConfirmTest, KindsPerTypeTheLastThatHoldsWins) {
  struct Case {
    const char* what;
    bool imported, edited, locked, tilt_ready;
    int type;
    const char* text;  // nullptr: nothing to ask
  } cases[] = {
      {"imported and edited", true, true, false, true, 4, "The tool path for this operation is edited."},
      {"imported and locked", true, false, true, true, 2, "The tool path for this operation is locked."},
      {"all three", true, true, true, true, 4, "The tool path for this operation is locked."},
      {"imported alone", true, false, false, true, 4, "The tool path for this operation is imported."},
      {"tilt cannot start: edited", false, false, false, false, 2, "The tool path for this operation is edited."},
      {"tilt readiness is for the tilt only", false, false, false, false, 4, nullptr},
      {"divide: imported ignored", true, true, false, true, 1, nullptr},
      {"split: the lock counts", true, false, true, true, 3, "The tool path for this operation is locked."},
  };
  // Needed for the locked cases: a refusal would say "for the operation" where the question says
  // "for this operation".
  host::set_customer_default("allow_overwrite_locked_path", 1);
  for (const Case& c : cases) {
    PARAM* object = operation(c.what, kPlain);
    // Overwrites the flags the helper set, because State cannot express two at once. tilt_ready is
    // set in each case as well, so that type 2 is not decided by a default.
    OPR_path_s& path = OPR_edit_path_state(object);
    path.imported = c.imported;
    path.edited = c.edited;
    path.locked = c.locked;
    path.tilt_ready = c.tilt_ready;
    // Messages pile up over the cases, so the number before the call is kept to prove that a case
    // without text added none.
    const std::size_t shown = ui.messages().size();
    if (c.text) ui.answer("Cancel");
    const int result =
        UI_OPER_confirm_edit_toolpath(ring_of({object}).get(), static_cast<UI_OPER_confirm_toolpath_type_t>(c.type));
    // Cancel is the queued answer because its -3 differs from the -5 of a ring with nothing to
    // ask; overwriting would give -5 both ways.
    EXPECT_EQ(result, c.text ? -3 : -5) << c.what;
    ASSERT_EQ(ui.messages().size(), shown + (c.text ? 1 : 0)) << c.what;
    if (c.text) { EXPECT_EQ(ui.messages().back().lines, Lines{c.text}) << c.what; }
  }
}

// A ring of groups alone is not treated like an empty one: it answers -5, so the command goes on,
// where the empty ring answers -3.
TEST_F(ConfirmTest, RingsWithoutOperationsHaveNothingToConfirm) {
  EXPECT_EQ(UI_OPER_confirm_edit_toolpath(ring_of({group("A"), group("B")}).get(), UI_OPER_CONFIRM_TOOLPATH_GENERATE),
            -5);
  EXPECT_TRUE(ui.messages().empty());
}

// Pins the limit of the plain box. Ten names give 11 lines and no scrolling (visible_rows 0);
// eleven give 12 lines in a window of 10 rows.
TEST_F(ConfirmTest, TenOperationsInABoxElevenScroll) {
  host::set_customer_default("allow_overwrite_locked_path", 1);
  for (int listed : {10, 11}) {
    std::vector<PARAM*> objects;
    for (int i = 0; i < listed; ++i) objects.push_back(operation("N" + std::to_string(i), kLocked));
    ui.answer("Overwrite all");
    EXPECT_EQ(UI_OPER_confirm_edit_toolpath(ring_of(objects).get(), UI_OPER_CONFIRM_TOOLPATH_3), -5);
    const host::MessageRecord& m = ui.messages().back();
    EXPECT_EQ(m.lines.size(), static_cast<std::size_t>(listed + 1));
    // The last name carries a closing line break, so for ten operations the last line is "N9\n".
    EXPECT_EQ(m.lines.back(), "N" + std::to_string(listed - 1) + "\n");
    EXPECT_EQ(m.visible_rows, listed == 11 ? 10 : 0) << listed;
    EXPECT_EQ(m.kind, host::MessageKind::Information);
  }
}

// The single button reads OK but yields -3, the same value as Cancel, so a caller that tests for
// -3 stops here without a special case for the refusal.
TEST_F(ConfirmTest, LockedRefusalHasOnlyOkAnsweringCancel) {
  PARAM* locked = operation("LOCKED", kLocked);
  ui.answer("OK");
  EXPECT_EQ(UI_OPER_confirm_edit_toolpath(ring_of({locked}).get(), UI_OPER_CONFIRM_TOOLPATH_1), -3);
  EXPECT_EQ(ui.messages().back().buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(ui.messages().back().answer, -3);
  EXPECT_EQ(ui.messages().back().title, "Tool Path Overwrite");
}

// A plain operation raises no overwrite question, so the one queued answer goes to the pattern
// check. Its Cancel becomes the result of the whole call and the pattern stays at 25.
TEST_F(ConfirmTest, CancelOfTheCutPatternCheckStopsTheGeneration) {
  PARAM* contour = operation("CONTOUR", kPlain);
  contour->set_class_id(CAM_CLASS_SCOPR);
  contour->set_int(PARAM_ATT_DRIVE_METHOD_KIND, CAM_DRIVE_METHOD_AREA);
  contour->set_int(PARAM_ATT_AREA_CUT_PATTERN, 25);
  ui.answer("Cancel");
  EXPECT_EQ(UI_OPER_confirm_edit_toolpath(ring_of({contour}).get(), UI_OPER_CONFIRM_TOOLPATH_GENERATE), -3);
  EXPECT_EQ(contour->ask_int(PARAM_ATT_AREA_CUT_PATTERN), 25);
  // Other types leave the patterns alone.
  EXPECT_EQ(UI_OPER_confirm_edit_toolpath(ring_of({contour}).get(), UI_OPER_CONFIRM_TOOLPATH_1), -5);
  // The two calls together showed one message, which proves that type 1 skipped the check although
  // the unsupported pattern was still there.
  EXPECT_EQ(ui.messages().size(), 1u);
}

// The cut-pattern check after the question looks at what the answer leaves in
// the ring: an asked operation taken out by "Generate remaining" (every node
// of it, also when the ring holds it twice) is neither listed nor changed;
// "Overwrite all" keeps and checks it too.
TEST_F(ConfirmTest, TheCutPatternCheckSeesWhatTheAnswerLeaves) {
  struct Case {
    const char* answer;
    int result;
    std::vector<std::string> left;
    Lines listed;  // the operations of the cut-pattern message
    bool edited_changed;
  } cases[] = {
      {"Generate remaining", -2, {"PLAIN", "CONTOUR", "OTHER"}, {"CONTOUR"}, false},
      {"Overwrite all", -5, {"EDITED", "PLAIN", "CONTOUR", "EDITED", "OTHER"},
       {"EDITED", "CONTOUR", "EDITED"}, true},
  };
  for (const Case& c : cases) {
    // Repeats the three settings that make an operation subject to the pattern check, so that
    // EDITED and CONTOUR differ in their path state alone.
    const auto contour = [this](const std::string& name, State state) {
      PARAM* object = operation(name, state);
      object->set_class_id(CAM_CLASS_SCOPR);
      object->set_int(PARAM_ATT_DRIVE_METHOD_KIND, CAM_DRIVE_METHOD_AREA);
      object->set_int(PARAM_ATT_AREA_CUT_PATTERN, 25);
      return object;
    };
    PARAM* edited = contour("EDITED", kEdited);
    PARAM* plain = contour("CONTOUR", kPlain);
    // Five nodes for four objects, as edited is put in twice and not side by side. Removing just
    // the first node found would leave EDITED in the ring and in the second message.
    platform::RingPtr ring = ring_of({edited, operation("PLAIN", kPlain), plain, edited, operation("OTHER", kPlain)});
    const std::size_t shown = ui.messages().size();
    ui.answer(c.answer).answer("OK");
    EXPECT_EQ(UI_OPER_confirm_edit_toolpath(ring.get(), UI_OPER_CONFIRM_TOOLPATH_GENERATE), c.result) << c.answer;
    EXPECT_EQ(names_in(ring.get()), c.left) << c.answer;
    // Compares the ring's count with the number of names reached by walking it, so a removal that
    // unlinks nodes without correcting the count fails here.
    EXPECT_EQ(RING_count(ring.get()), static_cast<int>(c.left.size())) << c.answer;
    ASSERT_EQ(ui.messages().size(), shown + 2) << c.answer;
    const host::MessageRecord& check = ui.messages().back();
    EXPECT_EQ(check.title, "Operation Parameter Error") << c.answer;
    ASSERT_EQ(check.lines.size(), c.listed.size() + 1) << c.answer;
    for (std::size_t i = 0; i < c.listed.size(); ++i) {
      const std::string& line = check.lines[i + 1];
      // The last listed name has the closing sentence attached after a line break, so the line is
      // cut at the first one. On lines without a break find returns npos and substr keeps the
      // whole line.
      EXPECT_EQ(line.substr(0, line.find('\n')), c.listed[i]) << c.answer;
    }
    EXPECT_EQ(plain->ask_int(PARAM_ATT_AREA_CUT_PATTERN), CAM_CUT_PATTERN_FOLLOW_PERIPHERY) << c.answer;
    // After "Generate remaining" the object still exists in the fixture, so its pattern can be
    // read to show it was left at 25.
    EXPECT_EQ(edited->ask_int(PARAM_ATT_AREA_CUT_PATTERN), c.edited_changed ? CAM_CUT_PATTERN_FOLLOW_PERIPHERY : 25)
        << c.answer;
  }
}

// A long ring with many asked operations, at its ends and between groups
// and operations never given a path state: each object is classified by its
// own path state, the list names the asked ones in ring order, and
// "Generate remaining" takes out exactly their nodes, keeping the order of
// the rest.
TEST_F(ConfirmTest, LongRingsAreClassifiedObjectByObject) {
  // The loop yields 8 groups, 4 operations without a path state and 16 asked ones out of 59, so 43
  // nodes remain. R0, R1 and R57, R58 are asked, which makes the removal take neighbouring nodes
  // at both ends of the ring.
  std::vector<PARAM*> objects;
  Lines asked;
  std::vector<std::string> left;
  for (int i = 0; i < 59; ++i) {
    const std::string name = "R" + std::to_string(i);
    PARAM* object = nullptr;
    // The order of the tests matters where rules overlap: 38 fits both this one and the next and
    // becomes a group.
    if (i % 7 == 3) {
      object = group(name);
    } else if (i % 11 == 5) {
      // Built by hand because the helper operation() calls OPR_edit_path_state, which is just what
      // this object must not have gone through.
      owned.push_back(std::make_unique<ZQS::PARAM>(name, static_cast<std::uint16_t>(CAM_CLASS_MILL_OPER)));
      object = owned.back().get();  // never given a path state
    } else {
      // Edited is tested before imported, so 58, which fits both, is edited. The imported ones are
      // R6, R19 and R32.
      const State state = i == 0 || i == 58 || i % 4 == 1 ? kEdited : i % 13 == 6 ? kImported : kPlain;
      object = operation(name, state);
      if (state != kPlain) asked.push_back(name);
    }
    if (std::find(asked.begin(), asked.end(), name) == asked.end()) left.push_back(name);
    objects.push_back(object);
  }
  // Guards the formulas above: if someone changes them so that few operations are asked about, the
  // test fails instead of quietly losing its point.
  ASSERT_GT(asked.size(), 12u);
  platform::RingPtr ring = ring_of(objects);
  ui.answer("Generate remaining");
  EXPECT_EQ(UI_OPER_confirm_edit_toolpath(ring.get(), UI_OPER_CONFIRM_TOOLPATH_GENERATE), -2);
  ASSERT_EQ(ui.messages().size(), 1u);
  const Lines& lines = ui.messages().front().lines;
  ASSERT_EQ(lines.size(), asked.size() + 1);
  // Done after left has been filled by searching asked for plain names; the added line break
  // matches the one the dialog puts after its last name.
  asked.back() += "\n";
  EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), asked);
  EXPECT_EQ(names_in(ring.get()), left);
  EXPECT_EQ(RING_count(ring.get()), static_cast<int>(left.size()));
}

// ---- the warning listing entries of an iterator ------------------------------------

struct Entries {
  // asked counts the calls of next_entry, including the last one that returns null, so a full walk
  // over n texts leaves n + 1.
  std::vector<std::string> texts;
  int asked = 0;
};

// The cursor is no real address: it carries the index of the next text, so it must start as null,
// meaning 0. With the one text "A" the first call returns it and sets the cursor to 1, and the
// second finds 1 >= 1 and returns null. The returned pointer belongs to texts, which must not
// change while it is in use.
const char* next_entry(void* client, void** cursor) {
  auto* entries = static_cast<Entries*>(client);
  auto position = reinterpret_cast<std::uintptr_t>(*cursor);
  ++entries->asked;
  if (position >= entries->texts.size()) return nullptr;
  *cursor = reinterpret_cast<void*>(position + 1);
  return entries->texts[position].c_str();
}

// The maximum limits what is displayed, not what is fetched: with 12 entries and a maximum of 4
// the iterator is still run to its end. Scrolling follows the number fetched, since these four
// lines get 10 visible rows while nine of nine get none. Without entries or with a maximum of 0 no
// dialog appears and the answer is still -2.
TEST_F(ConfirmTest, ShowFromListKeepsWhatFitsAndScrollsFromTen) {
  const char* head[] = {"Operations without a tool:", "Assign a tool first."};
  struct Case {
    int entries;
    int maximum;
    std::size_t shown_entries;  // 0 and no dialog when nothing is shown
    int visible_rows;
  } cases[] = {
      {3, 5, 3, 0},
      {9, 9, 9, 0},
      {10, 10, 10, 10},
      {12, 4, 4, 10},  // all twelve asked for; four fit
      {0, 5, 0, 0},
      {3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Entries entries;
    for (int i = 0; i < c.entries; ++i) entries.texts.push_back("OPERATION_" + std::to_string(i));
    const std::size_t before = ui.messages().size();
    if (c.shown_entries) ui.answer("OK");
    EXPECT_EQ(UI_OPMAN_show_from_list("No Tool", nullptr, 2, head, c.maximum, &entries, next_entry), -2);
    ASSERT_EQ(ui.messages().size(), before + (c.shown_entries ? 1 : 0)) << c.entries << "/" << c.maximum;
    // Leaves before the call count is checked, so the test says nothing about how often the
    // iterator is run when nothing is shown.
    if (!c.shown_entries) continue;
    EXPECT_EQ(entries.asked, c.entries + 1);
    const host::MessageRecord& m = ui.messages().back();
    EXPECT_EQ(m.title, "No Tool");
    EXPECT_EQ(m.kind, host::MessageKind::Warning);
    // An empty line separates the caller's heading from the entries.
    Lines expected{head[0], head[1], ""};
    for (std::size_t i = 0; i < c.shown_entries; ++i) expected.push_back(entries.texts[i]);
    EXPECT_EQ(m.lines, expected) << c.entries << "/" << c.maximum;
    EXPECT_EQ(m.visible_rows, c.visible_rows) << c.entries << "/" << c.maximum;
  }
  // The caller's buttons and their answers.
  Entries one{{"A"}};
  // Picks the first and the third button and renames the first; the third keeps its label "Cancel"
  // and its answer -3. The call below also shows that a null heading is accepted with a count of
  // 0.
  MT_BUTTONS_t buttons = MT_buttons({0, 2});
  buttons.button[0].label = "Continue";
  ui.answer("Cancel");
  EXPECT_EQ(UI_OPMAN_show_from_list("No Tool", &buttons, 0, nullptr, 1, &one, next_entry), -3);
  EXPECT_EQ(ui.messages().back().buttons, (Lines{"Continue", "Cancel"}));
}

// ---- accepting generated paths ------------------------------------------------------

class AcceptPathsTest : public host::testing::HostTest {
 protected:
  // The ring holds pointers into texts, so every string is added before the first pointer is
  // taken; appending inside the first loop could leave pointers to strings moved by a later
  // push_back. The ring comes from the pool, so the caller does not free it.
  RING_header_s* names(int count) {
    RING_header_s* ring = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
    for (int i = 0; i < count; ++i) {
      texts.push_back("OP" + std::to_string(i));
    }
    // Picks the strings of this call from the end of texts. With 1 string from an earlier call and
    // count 11, the size is 12 and i = 0 gives index 1, this call's "OP0".
    for (int i = 0; i < count; ++i) RING_append(ring, 0, texts[texts.size() - static_cast<std::size_t>(count - i)].data());
    return ring;
  }
  platform::PoolGuard pool{"accept test"};
  std::vector<std::string> texts = std::vector<std::string>(0);
};

// A null flag gives -3 even though there are names, and shows no dialog. With nothing to list the
// paths count as accepted: the flag becomes true and the answer is -2. The flag is set back to
// false in between so that the second call has to set it itself.
TEST_F(AcceptPathsTest, NullFlagAndEmptyLists) {
  EXPECT_EQ(UI_OPMAN_confirm_generated_paths(nullptr, names(2)), -3);
  bool accept = false;
  EXPECT_EQ(UI_OPMAN_confirm_generated_paths(&accept, nullptr), -2);
  EXPECT_TRUE(accept);
  accept = false;
  EXPECT_EQ(UI_OPMAN_confirm_generated_paths(&accept, names(0)), -2);
  EXPECT_TRUE(accept);
  EXPECT_TRUE(ui.messages().empty());
}

// This list starts to scroll later than the overwrite question: eleven names still fit a plain
// box, twelve get 10 visible rows.
TEST_F(AcceptPathsTest, TheAnswerSetsTheFlag) {
  struct Case {
    int count;
    const char* answer;
    int result;
    bool accept;
    int visible_rows;
  } cases[] = {
      {1, "Accept Paths", -2, true, 0},
      {11, "Reject Paths", -3, false, 0},
      {12, "Accept Paths", -2, true, 10},
  };
  // The three cases add 1 + 11 + 12 = 24 strings, so with this room texts never reallocates and
  // the pointers in earlier rings stay valid.
  texts.reserve(64);
  for (const Case& c : cases) {
    // Starts with the opposite of the expected value, so a call that leaves the flag untouched
    // fails.
    bool accept = !c.accept;
    ui.answer(c.answer);
    EXPECT_EQ(UI_OPMAN_confirm_generated_paths(&accept, names(c.count)), c.result) << c.count;
    EXPECT_EQ(accept, c.accept) << c.count;
    const host::MessageRecord& m = ui.messages().back();
    EXPECT_EQ(m.title, "Generate Tool Path");
    EXPECT_EQ(m.lines.front(), "Paths for the following operations have been generated:\n");
    EXPECT_EQ(m.lines.size(), static_cast<std::size_t>(c.count + 1));
    EXPECT_EQ(m.lines.back(), "OP" + std::to_string(c.count - 1));
    EXPECT_EQ(m.buttons, (std::vector<std::string>{"Accept Paths", "Reject Paths"}));
    EXPECT_EQ(m.answer, c.result) << "the buttons are the first and the third";
    EXPECT_EQ(m.visible_rows, c.visible_rows) << c.count;
  }
}

// ---- the message function of parameter checks -----------------------------------------

TEST_F(ConfirmTest, MessagesBySeverity) {
  const char* first = "The stepover is too large.";
  const char* second = "The depth is zero.";
  C_MSG_PTR texts[] = {platform::counted(first), platform::counted(second)};
  // The array has no count and is ended by a null pointer, so an array with just that end mark
  // means no messages.
  C_MSG_PTR* messages[] = {&texts[0], &texts[1], nullptr};
  C_MSG_PTR* none[] = {nullptr};
  struct Case {
    int severity;
    C_MSG_PTR** array;
    const char* answer;  // nullptr: nothing shown
    int result;
    const char* title;
    host::MessageKind kind;
    Lines lines;
  } cases[] = {
      {1, messages, nullptr, -2, "", host::MessageKind::Error, {}},
      {0, none, nullptr, -2, "", host::MessageKind::Error, {}},
      {-1, nullptr, nullptr, -2, "", host::MessageKind::Error, {}},
      {5, messages, nullptr, -2, "", host::MessageKind::Error, {}},
      {7, messages, nullptr, -2, "", host::MessageKind::Error, {}},
      {0, messages, "OK", -2, "Operation Parameter Error", host::MessageKind::Error, {first, second}},
      {-1, messages, "No", -4, "Operation Parameter Warning", host::MessageKind::Warning,
       {first, second, " ", "Do you want to stop the process?"}},
      {-1111, messages, "OK", -2, "Operation Parameter Information", host::MessageKind::Information,
       {first, second}},
      {-1112, messages, "Yes", 1, "Operation Parameter Input", host::MessageKind::Warning,
       {std::string(first) + "\n" + second + "\n"}},
      {-1112, messages, "No", 0, "Operation Parameter Input", host::MessageKind::Warning,
       {std::string(first) + "\n" + second + "\n"}},
  };
  for (const Case& c : cases) {
    const std::size_t shown = ui.messages().size();
    if (c.answer) ui.answer(c.answer);
    EXPECT_EQ(UI_OPER_disp_message(c.severity, c.array), c.result) << c.severity;
    ASSERT_EQ(ui.messages().size(), shown + (c.answer ? 1 : 0)) << c.severity;
    if (!c.answer) continue;
    const host::MessageRecord& m = ui.messages().back();
    EXPECT_EQ(m.title, c.title);
    EXPECT_EQ(m.kind, c.kind) << c.severity;
    EXPECT_EQ(m.lines, c.lines) << c.severity;
  }
  // The last case has severity -1112, so the suppress key is checked on that message.
  EXPECT_EQ(ui.messages().back().suppress_key, "CAM_FLUTE_LENGTH_CHECK");
  // The first five cases show nothing, so index 0 is the message of severity 0 and index 1 that of
  // severity -1.
  EXPECT_EQ(ui.messages()[1].buttons, (std::vector<std::string>{"Yes", "No"}));
}

}  // namespace
}  // namespace oper_confirm_test
