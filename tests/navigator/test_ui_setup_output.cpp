/*
 * Calls the output callback and the 2D workpiece callback directly with records filled by hand.
 * The output tests queue the user's button first, because the box is answered inside the callback,
 * then check the recorded box and the answer written back into the record. The workpiece test puts
 * a probe dialog class into the table of user interface objects; the probe notes each call and
 * passes it on to the real display, so both the calls and the temporary chains can be checked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/cam/ipw_2d.hpp"
#include "host/cam/setup.hpp"
#include "host/toolkit/items.hpp"
#include "navigator/ui_setup_output.hpp"
#include "navigator_fixture.hpp"
#include "operation/ui_oper.hpp"
#include "platform/ring.hpp"

namespace {

using navigator_testing::NavigatorTest;
using navigator_testing::ring_of;

class OutputCallbackTest : public NavigatorTest {
 protected:
  // Message lines as the core hands them over.
  std::vector<char*> raw(std::vector<std::string>& lines) {
    // The pointers lead into the strings' own buffers, so the vector passed in must outlive the
    // record and must not be changed meanwhile.
    std::vector<char*> out;
    for (std::string& line : lines) out.push_back(line.data());
    return out;
  }
};

// Runs each kind on both sides of the limit: 11 lines give the plain box, recorded as 0 visible
// rows, and 12 give the list with 10.
TEST_F(OutputCallbackTest, ConfirmationKindsUseTheListDialogFromTwelveLines) {
  struct Case {
    int kind;
    int lines;
    const char* title;
    int rows;
  };
  const Case cases[] = {
      {UI_SETUP_OUTPUT_PATH_OUT_OF_DATE, 11, " Path Out of Date ", 0},
      {UI_SETUP_OUTPUT_PATH_OUT_OF_DATE, 12, " Path Out of Date ", 10},
      {UI_SETUP_OUTPUT_GOUGES, 11, " Gouges Detected ", 0},
      {UI_SETUP_OUTPUT_GOUGES, 12, " Gouges Detected ", 10},
      {UI_SETUP_OUTPUT_PASTE_INSTANCE, 11, "Paste Instance Warning", 0},
      {UI_SETUP_OUTPUT_PASTE_INSTANCE, 12, "Paste Instance Warning", 10},
  };
  for (const Case& c : cases) {
    std::vector<std::string> text;
    // The %s would be altered or swallowed if a line were ever used as a format; the comparison
    // below expects it back unchanged.
    for (int i = 0; i < c.lines; ++i) text.push_back("line %s " + std::to_string(i));
    std::vector<char*> lines = raw(text);
    UI_SETUP_output_record_s record;
    record.kind = c.kind;
    // The paste warning has its own line, count and answer fields in the record; the other two
    // kinds share the general ones.
    if (c.kind == UI_SETUP_OUTPUT_PASTE_INSTANCE) {
      record.instance_lines = lines.data();
      record.instance_line_count = c.lines;
    } else {
      record.lines = lines.data();
      record.line_count = c.lines;
    }
    ui.answer("Cancel");
    UI_SETUP_zad_output_cb(0, &record, nullptr);
    const auto& box = ui.messages().back();
    EXPECT_EQ(box.title, c.title);
    EXPECT_EQ(box.lines, text) << "lines are data";
    EXPECT_EQ(box.visible_rows, c.rows) << c.kind << " " << c.lines;
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"OK", "Cancel"}));
    // Cancel comes back as -3 here, in the answer field that belongs to the kind. The multiple
    // selection question below uses 0 for the same button.
    EXPECT_EQ(c.kind == UI_SETUP_OUTPUT_PASTE_INSTANCE ? record.instance_answer : record.answer, -3);
  }
}

// OK means 1 for a mixed choice and 2 when whole programs are selected, so the caller can tell the
// two agreements apart; Cancel is 0 in both.
TEST_F(OutputCallbackTest, MultipleSelectionAnswers) {
  struct Case {
    bool whole_program;
    const char* button;
    int answer;
    const char* first_line;
  };
  const Case cases[] = {
      {false, "Cancel", 0, "Only single Program groups or operations can be output"},
      {false, "OK", 1, "Only single Program groups or operations can be output"},
      {true, "OK", 2, "All operations in a Program group have been selected"},
      {true, "Cancel", 0, "All operations in a Program group have been selected"},
  };
  for (const Case& c : cases) {
    UI_SETUP_output_record_s record;
    record.kind = UI_SETUP_OUTPUT_MULTIPLE_SELECTION;
    record.whole_program = c.whole_program;
    // No button gives -99, so a callback that leaves the field alone fails the comparison, even
    // where 0 is expected.
    record.selection_answer = -99;
    ui.answer(c.button);
    UI_SETUP_zad_output_cb(0, &record, nullptr);
    EXPECT_EQ(record.selection_answer, c.answer) << c.whole_program << c.button;
    EXPECT_EQ(ui.messages().back().title, "Mutiple selection warning");
    EXPECT_EQ(ui.messages().back().lines[0], c.first_line);
  }
}

TEST_F(OutputCallbackTest, ErrorKindsAndUnknownKinds) {
  UI_SETUP_output_record_s error;
  error.kind = UI_SETUP_OUTPUT_ERROR;
  error.code = 1085001;
  // The %s in the file name checks that the name is inserted as data into the line built below.
  error.file = "post_%s.cpp";
  error.line = 42;
  UI_SETUP_zad_output_cb(0, &error, nullptr);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Output");
  // The size is asserted first because the lines are then read by index.
  ASSERT_EQ(ui.messages()[0].lines.size(), 3u);
  EXPECT_EQ(ui.messages()[0].lines[0], "Received an error 1085001 ");
  EXPECT_EQ(ui.messages()[0].lines[1], "File name: post_%s.cpp, line number: 42");

  // A long message is cut, not refused: of 300 characters the box shows the first 127.
  const std::string long_text(300, 'T');
  UI_SETUP_output_record_s message;
  message.kind = UI_SETUP_OUTPUT_MESSAGE;
  message.text = long_text.c_str();
  UI_SETUP_zad_output_cb(0, &message, nullptr);
  EXPECT_EQ(ui.messages().back().lines[0], long_text.substr(0, 127));

  UI_SETUP_output_record_s nothing;
  nothing.kind = UI_SETUP_OUTPUT_NOTHING_SELECTED;
  UI_SETUP_zad_output_cb(0, &nothing, nullptr);
  EXPECT_EQ(ui.messages().back().lines[0], "Nothing selected to postprocess");

  // These values lie outside the kinds the callback handles. They must add no box, so the count
  // stays at the three shown above.
  for (int kind : {-1, 8, 100}) {
    UI_SETUP_output_record_s other;
    other.kind = kind;
    UI_SETUP_zad_output_cb(0, &other, nullptr);
  }
  EXPECT_EQ(ui.messages().size(), 3u) << "other kinds show nothing";
}

// An operation dialog that records what entry 127 was given, then shows the
// workpiece as the class does.
struct WorkpieceCall {
  PARAM* operation;
  bool several;
};
// Global because the table entry is a plain function without room for a pointer to the test; a
// test clears it before each callback it counts.
std::vector<WorkpieceCall> g_calls;
DescriptorTable<UI_OPER_kEntries> g_probe;

// Notes the call before passing it on with the same arguments, so the real display still runs and
// its chains can be counted.
void probe_show(UI_CSTD_s* dialog, bool a, bool b, bool c, bool several) {
  g_calls.push_back({UI_PARAM_of(dialog)->param, several});
  UI_OPER_show_2d_workpiece(dialog, a, b, c, several);
}

UI_PARAM_s* create_probe(CMEM_pool_s* pool, PARAM* object) {
  // One table serves all probe dialogs and is set up behind this flag. The operation class's
  // entries go in first and entry 127 is replaced afterwards; the other way round the replacement
  // would be overwritten.
  if (!g_probe.initialised) {
    begin_class_setup(g_probe, UI_OPER_ask_descriptor()->entries, UI_OPER_kEntries, 9999);
    set_descriptor_entry<127, UI_OPER_class_entries>(g_probe.entries, probe_show);
  }
  // The dialog comes from the caller's pool, so nothing here frees it.
  auto* dialog = UI_CSTD_new_instance<UI_OPER_s>(pool, g_probe.entries, __FILE__, __LINE__);
  dialog->param.param = object;
  // Creators return the parameter part of a dialog, here a member of the larger operation dialog.
  return &dialog->param;
}

TEST_F(OutputCallbackTest, TwoDWorkpiecesOfAThreeOperationProgram) {
  UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
  // Two rows are cleared and filled: the first leads old operations to the probe, the second ends
  // the table so that a lookup stops there.
  std::memset(table, 0, sizeof(UI_CAM_ui_objects_s) * 2);
  table[0].class_id = CAM_CLASS_OLDOPR;
  table[0].creator = create_probe;
  table[1].class_id = UI_CAM_kEndRow;

  PARAM* program = setup().create_group(CAM_CLASS_NCTASK, "TURN_PROGRAM", SETUP_ask_root(&setup(), 0));
  std::vector<PARAM*> ops;
  // Three operations with two chains each, which is where the six temporary chains expected below
  // come from.
  for (const char* name : {"TURN_1", "TURN_2", "TURN_3"}) {
    ops.push_back(setup().create_operation(CAM_CLASS_OLDOPR, name, program, objects().mill_rough,
                                           objects().workpiece, objects().mill_d12));
    CAM_ipw_s ipw;
    ipw.chains = {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 5, 0}}};
    OPR_set_in_process_workpiece(ops.back(), ipw);
  }
  // A chosen colour, so that the check on the first chain shows that the setting was read.
  host::set_uncut_geometry_color(42);

  g_calls.clear();
  UI_SETUP_workpiece_record_s one{ring_of({program}).release(), true, false};
  // The record holds a bare pointer; the owner takes it at once, so the ring is freed on every way
  // out of the test.
  platform::RingPtr one_owner(one.objects);
  UI_SETUP_show_2D_workpiece_cb(0, &one, nullptr);
  // The program is replaced by its operations, in the order in which they were created.
  ASSERT_EQ(g_calls.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(g_calls[i].operation, ops[i]);
    // The flag follows the ring as it was given, not the operations found: one program makes three
    // calls, and each still says false. The ring of two operations below says true.
    EXPECT_FALSE(g_calls[i].several) << "one object in the ring";
  }
  EXPECT_EQ(host::temporary_chains().size(), 6u);
  EXPECT_EQ(host::temporary_chains()[0].color, 42);
  ASSERT_EQ(host::workpiece_queries().size(), 3u);
  EXPECT_TRUE(host::workpiece_queries()[0].first);
  EXPECT_FALSE(host::workpiece_queries()[0].second);
  EXPECT_FALSE(host::workpiece_queries()[0].third);

  g_calls.clear();
  UI_SETUP_workpiece_record_s two{ring_of({ops[0], ops[1]}).release(), false, true};
  platform::RingPtr two_owner(two.objects);
  UI_SETUP_show_2D_workpiece_cb(0, &two, nullptr);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_TRUE(g_calls[0].several);

  // A solid workpiece, or no temporary display, shows nothing.
  CAM_ipw_s solid;
  solid.kind = CAM_IPW_SOLID;
  solid.chains = {{{0, 0, 0}, {1, 1, 1}}};
  OPR_set_in_process_workpiece(ops[0], solid);
  // Counted after the displays above, so that the two attempts that follow must add nothing to it.
  const std::size_t chains = host::temporary_chains().size();
  UI_SETUP_workpiece_record_s solo{ring_of({ops[0]}).release(), false, false};
  platform::RingPtr solo_owner(solo.objects);
  UI_SETUP_show_2D_workpiece_cb(0, &solo, nullptr);
  host::set_temporary_display_possible(false);
  // The operation gets a path workpiece again, so the missing temporary display is the only thing
  // left that can stop it.
  OPR_set_in_process_workpiece(ops[0], CAM_ipw_s{CAM_IPW_2D_PATH, {{{0, 0, 0}, {1, 0, 0}}}});
  UI_SETUP_show_2D_workpiece_cb(0, &solo, nullptr);
  EXPECT_EQ(host::temporary_chains().size(), chains);
  // Ends the table at its first row again, so that later lookups no longer reach the probe.
  table[0].class_id = UI_CAM_kEndRow;
}

}  // namespace
