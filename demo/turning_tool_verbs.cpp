// Verbs of turning tools: the sample's turning (spindle, method, the tool
// OD_80_L and its operation) added on request, and what a turning tool holds
// of its insert and turn holder. The tool's dialog edits them, opened from
// the navigator (double-click OD_80_L).
#include <charconv>
#include <cmath>
#include <iomanip>
#include <ios>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "demo_data_libraries.hpp"
#include "host/custdef.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/trackpoint.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "operation/ui_oper.hpp"
#include "operation/ui_topr_tracking.hpp"
#include "platform/text.hpp"
#include "sample_setup.hpp"
#include "tools/ui_topr_feeds.hpp"

namespace demo {
namespace {

// Console verbs that look up a tool or operation by name in the current setup, check the tool's
// type, and then print attributes, store a few, or open a dialog. The operation verbs go through
// turning_operation, which has already refused on the console when it returns null, so a caller
// just returns. The tracking-point dialog is a function table based on the operation dialog's,
// with six entries replaced; the replacements handle one item themselves and pass other items back
// to the base entries. The table at the end ties verb names and operand counts to the handlers,
// which index their operands on the strength of those counts.
constexpr double kDegreesPerRadian = 57.29577951308235;

// Both refusals come before anything is created, so a refused call leaves the setup as it was. A
// missing setup and a missing PROGRAM give the same message.
void turning_sample(Console& console, const std::vector<std::string>&) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* program = setup ? setup->find("PROGRAM") : nullptr;
  if (!program) {
    console.refuse("the setup has no PROGRAM to add the turning to");
    return;
  }
  // The setup pointer needs no check of its own here, because program can be non-null only when
  // there is a setup. The tool's name stands for the whole sample: the other three objects are not
  // looked up, so a second call is refused by finding OD_80_L.
  if (setup->find("OD_80_L")) {
    console.refuse("the sample's turning is there already");
    return;
  }
  host::testing::SampleObjects objects;
  // The program is the one existing object handed over; the names printed below come from the
  // returned SampleTurning, not from this struct.
  objects.program = program;
  const host::testing::SampleTurning turning = host::testing::add_sample_turning(*setup, objects);
  // Runs after the objects are in the setup, so that the refresh can take them in.
  UI_ZID_arssion_refresh_all_ont();
  console.out() << "added " << turning.mcs_spindle->name() << ", " << turning.lathe_rough->name() << ", "
                << turning.od_tool->name() << " and " << turning.rough_turn_od->name() << "\n";
}

// Angles in degrees, rounded to a thousandth so that a stored value reads
// as typed.
double degrees(const PARAM* tool, int attribute) {
  // Works on thousandths of a degree: a stored 1.3962634 rad gives about 79.9999999 degrees, times
  // 1000 is 79999.9999, which rounds to 80000 and comes back as 80. Without the rounding the
  // conversion's small error could show up in the output.
  return std::round(tool->ask_real(attribute) * kDegreesPerRadian * 1000.0) / 1000.0;
}

// Takes turning, grooving and threading tools. Form tools are refused here, although
// turning_operation accepts them for the operation verbs.
void tool_insert(Console& console, const std::vector<std::string>& args) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* tool = setup ? setup->find(args[0]) : nullptr;
  // The type is asked only of an object that is a tool; otherwise 0 is used, so that an unknown
  // name and an object of another kind end in the same refusal below.
  const int type = CUTTER_is_tool(tool) ? CUTTER_ask_type(tool) : 0;
  if (type != CUTTER_TYPE_TURN && type != CUTTER_TYPE_GROOVE && type != CUTTER_TYPE_THREAD) {
    console.refuse("the setup has no turning, grooving or threading tool named '" + platform::excerpt(args[0]) + "'");
    return;
  }
  std::ostream& out = console.out();
  // The order of the manipulators matters: the nose angle is written before fixed takes effect, so
  // 80 degrees prints as 80, while a cut edge of 0.5 prints as 0.5000.
  out << tool->name() << ": insert shape " << tool->ask_int(CUTTER_ATT_INSERT_SHAPE) << ", subtype "
      << CUTTER_ask_subtype(tool) << ", nose angle " << degrees(tool, 1113) << ", position " << tool->ask_int(1045)
      << std::fixed << std::setprecision(4) << ", cut edge " << tool->ask_real(1114) << "\n";
  out.unsetf(std::ios::fixed);
  out << "  turn holder " << (tool->ask_logical(1070) ? "used" : "not used") << ", style " << tool->ask_int(1071)
      << ", hand " << tool->ask_int(1072) << ", holder angle " << degrees(tool, 1074) << ", orient angle "
      << degrees(tool, 1025) << "\n";
}

// The demo's turning operation dialog: a class derived from the operation
// dialog, as a turning library derives one, with the tracking-point
// selection item alone.
constexpr int kTrackingSelectionItem = 9204;
// Identifies the derived class when its table is set up. It is a different number from the item id
// 9204, which is compared with the items inside the dialog.
constexpr int kTurningDialogClass = 9205;

// A null item, or one without an id, counts as not being the selection item, so the handlers below
// pass it on to the operation class instead of reading through a null pointer.
bool is_selection_item(const UI_CSTD_custom_item_s* item) {
  return item && item->id && item->id->id == kTrackingSelectionItem;
}
// The handlers fall back on the base dialog's entries, not on the table from turning_dialog_class.
// Looking the entry up in the derived table would find the calling handler again and recurse
// without end.
const DescriptorWord* operation_class() { return UI_OPER_ask_descriptor()->entries; }
// The list and its item are static because the caller gets a pointer to them after this function
// has returned. They are shared by all calls and filled with the same values each time, so a
// caller must not free them. The count of 1 has to match the size of the items array.
CAM_items_list_s* turning_items(UI_CSTD_s*, int) {
  static CAM_item_id_s items[1] = {};
  static CAM_items_list_s list{};
  UI_CSTD_set_item_id(&items[0], kTrackingSelectionItem, "Tracking Points");
  list = {items, 1};
  return &list;
}
// The slot number used for the fallback, 82, must be the one this handler is installed under in
// turning_dialog_class. A different number would call a base function of another purpose through
// the wrong signature. The same pairing holds for the four handlers that follow.
void* turning_create(UI_CSTD_s* head, UI_CSTD_custom_item_s* item) {
  if (is_selection_item(item)) return UI_TOPR__cre_tracking_point_selection(head, item);
  return descriptor_entry<82>(operation_class())(head, item);
}
// Slot 83; the result of whichever side handled the item goes back to the dialog unchanged.
int turning_load(UI_CSTD_s* head, UI_CSTD_custom_item_s* item) {
  if (is_selection_item(item)) return UI_TOPR__mto_tracking_point_selection(head, item);
  return descriptor_entry<83>(operation_class())(head, item);
}
int turning_store(UI_CSTD_s* head, UI_CSTD_custom_item_s* item) {
  if (is_selection_item(item)) return UI_TOPR__mfr_tracking_point_selection(head, item);
  return descriptor_entry<84>(operation_class())(head, item);
}
// Slot 85; the entries array and the index are passed through untouched to either side, so the
// base entry works at the same position it would have had without this override.
int turning_build(UI_CSTD_s* head, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  if (is_selection_item(item)) return UI_TOPR__bld_tracking_point_selection(head, entries, item, index);
  return descriptor_entry<85>(operation_class())(head, entries, item, index);
}
// Slot 86; the answer is passed along as well, so the base entry can react to it for items other
// than the selection item.
int turning_activate(UI_CSTD_s* head, UI_CSTD_custom_item_s* item, int answer) {
  if (is_selection_item(item)) return UI_TOPR__act_tracking_point_selection(head, item, answer);
  return descriptor_entry<86>(operation_class())(head, item, answer);
}

// The table is static and outlives the dialogs made from it. The overrides are written only when
// begin_class_setup returns true; the same entries are returned in either case, so callers can ask
// for the class as often as they like.
DescriptorWord* turning_dialog_class() {
  static UI_OPER_descriptor_s table;
  // Comes first because the next line hands over the operation dialog's entries as the basis of
  // this class, and they have to be set up by then.
  UI_OPER_init_class();
  if (begin_class_setup(table, UI_OPER_ask_descriptor()->entries, UI_OPER_kEntries, kTurningDialogClass)) {
    // Slot 113 is replaced outright, with no fallback to the base list, which is why the dialog
    // has the selection item alone. The other five replacements still defer to the operation
    // class.
    set_descriptor_entry<113>(table.entries, turning_items);
    set_descriptor_entry<82>(table.entries, turning_create);
    set_descriptor_entry<83>(table.entries, turning_load);
    set_descriptor_entry<84>(table.entries, turning_store);
    set_descriptor_entry<85>(table.entries, turning_build);
    set_descriptor_entry<86>(table.entries, turning_activate);
  }
  return table.entries;
}

// The type of the operation's tool decides, not the kind of the operation. An unknown name, an
// operation without a tool and a tool of another type share one refusal. A non-null result
// therefore means the operation has a turning, grooving, threading or form tool.
PARAM* turning_operation(Console& console, const std::string& name) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* operation = setup ? setup->find(name) : nullptr;
  const PARAM* tool = operation ? OPR_ask_tool(operation) : nullptr;
  const int type = CUTTER_is_tool(tool) ? CUTTER_ask_type(tool) : 0;
  if (type != CUTTER_TYPE_TURN && type != CUTTER_TYPE_GROOVE && type != CUTTER_TYPE_THREAD &&
      type != CUTTER_TYPE_FORM) {
    console.refuse("the setup has no operation named '" + platform::excerpt(name) + "' with a turning tool");
    return nullptr;
  }
  return operation;
}

void turn_tracking(Console& console, const std::vector<std::string>& args) {
  PARAM* operation = turning_operation(console, args[0]);
  if (!operation) return;
  CMEM_pool_s* pool = CMEM_private_create_pool("turning operation dialog", 1024);
  auto* dialog = UI_CSTD_new_instance<UI_OPER_s>(pool, turning_dialog_class(), __FILE__, __LINE__);
  // The parameter part and the operation part of the dialog hold separate pointers to the edited
  // object. Both are set before the dialog is run below, and both must name the same operation.
  dialog->param.param = operation;
  dialog->operation = operation;
  UI_CSTD_s* head = &dialog->param.head;
  // Entry 118 runs the dialog and gives its answer, which is kept in a local because the line
  // printed at the end needs it after entry 2 has been called.
  const int answer = UI_CSTD_entry<118>(head)(head, "Edit Operation", "Specify the operation", nullptr);
  // The last use of the dialog: what follows reads only the operation and the saved answer, and
  // code added after this call should do the same.
  UI_CSTD_entry<2>(head)(head);
  console.out() << operation->name() << ": the dialog answered " << answer << "\n";
}

void oper_trackpoints(Console& console, const std::vector<std::string>& args) {
  PARAM* operation = turning_operation(console, args[0]);
  if (!operation) return;
  // Used without a null check below, because turning_operation lets an operation through only when
  // its tool has one of the accepted types.
  PARAM* tool = OPR_ask_tool(operation);
  std::ostream& out = console.out();
  // The operation stores tags, not pointers. Each is resolved while printing, and one that no
  // longer leads to a point shows as (deleted), so the count printed includes such entries.
  const std::vector<ZQS::Tag> used = operation->ask_tag_list(TRACKPOINT_USED_ATT);
  out << operation->name() << " uses " << used.size() << " tracking point(s) of " << tool->name() << ":";
  for (ZQS::Tag tag : used) {
    const ZQS::TURN_TRACKPOINT* p = ZQS::TURN_TRACKPOINT_ask(tag);
    out << " " << (p ? p->name() : std::string("(deleted)"));
  }
  // The current point belongs to the tool and is read separately from the operation's list, so it
  // need not be among the points printed above.
  const ZQS::TURN_TRACKPOINT* current = ZQS::TURN_TRACKPOINT_ask(CUTTER_ask_current_tracking_point(tool));
  out << "\n  P number " << operation->ask_int(1117) << ", tool's current point "
      << (current ? current->name() : std::string("none")) << "\n";
}

// A whole number typed as a verb's operand.
bool turning_whole_number(const std::string& text, int* value) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, *value);
  // The whole text has to be consumed: "3" gives 3, "3x" stops at the x and fails, and "+3" fails
  // because from_chars takes no plus sign. A minus sign is accepted, so callers check the range
  // themselves. A number too large for an int fails through the error code.
  return error == std::errc() && at == end && !text.empty();
}

// The operation's feeds and speeds (kind 5), or with a kind (0 roughing,
// 1 finishing, 2, 3, 4, 6) and sub-kind the classic dialog of that kind over
// the operation's loaded options; OK stores them.
void turn_feeds(Console& console, const std::vector<std::string>& args) {
  PARAM* operation = turning_operation(console, args[0]);
  if (!operation) return;
  if (args.size() == 1) {
    UI_PARAM_TOPR_feed_dialog(operation);
    return;
  }
  int kind = 0;
  // Stays at -1 when no sub-kind was typed, and is passed on to the dialog like that.
  int sub_kind = -1;
  // The kind must parse before its range is tested, and the third operand is read only if it is
  // there. Kind 7 is refused; a sub-kind may be any int.
  if (!turning_whole_number(args[1], &kind) || kind < 0 || kind > 6 ||
      (args.size() > 2 && !turning_whole_number(args[2], &sub_kind))) {
    console.refuse("the kind is 0 to 6 and the sub-kind a whole number");
    return;
  }
  // This setting outlives the call, so its earlier value is kept and put back at the end. A return
  // added between here and the last line would leave the old-style dialogs switched on.
  const bool old_style = CAM_ask_ui_comp_run_old_style_dialogs();
  CAM_set_ui_comp_run_old_style_dialogs(true);
  PARAM_turn_feedrate_opts_s opts;
  PARAM_turn_load_feedrate_opts(operation, &opts);
  const int answer = UI_TOPR__feed_rates_subdialog(operation, &opts, kind, sub_kind);
  // An answer of -2 is the one that makes the unload store the edited options; with any other
  // answer the flag is false. The unload is called in both cases, to pair with the load above.
  PARAM_turn_unload_feedrate_opts(&opts, answer == -2);
  CAM_set_ui_comp_run_old_style_dialogs(old_style);
}

// Reads the options into a local struct and prints from there; no dialog is opened and nothing is
// written back to the operation.
void oper_feeds(Console& console, const std::vector<std::string>& args) {
  PARAM* operation = turning_operation(console, args[0]);
  if (!operation) return;
  PARAM_turn_feedrate_opts_s turn;
  host::cam::read_turn_feedrate_opts(operation, &turn);
  const PARAM_feedrate_opts_s& opts = turn.feeds;
  // Indexed with the two low bits of the output mode, so that the index stays within these four
  // names whatever the field holds; a mode of 3 prints none.
  static const char* const kModes[] = {"RPM", "SFM", "SMM", "none"};
  std::ostream& out = console.out();
  out << operation->name() << ": spindle output " << kModes[opts.output_mode & 3] << ", surface speed "
      << opts.surface_speed << ", spindle speed " << opts.spindle_speed << "\n ";
  for (int feed = 0; feed < PARAM_kFeedCount; ++feed)
    if (PARAM_feed_is_active(opts.active, feed)) out << " " << PARAM_ask_feed_label(feed) << " " << opts.feeds[feed];
  out << "\n";
  // Turning's own feeds that have a value, and the limits that are on.
  bool any = false;
  // A value of exactly 0 counts as not set and is skipped. The flag any records whether the line
  // has been started, so that its heading is written once, by the first thing there is to print.
  for (int feed = PARAM_kFirstTurnFeed; feed < PARAM_kTurnFeedCount; ++feed) {
    if (turn.values[feed] == 0.0) continue;
    out << (any ? " " : "  turning:") << " " << PARAM_ask_label_of_feed_index(feed) << " " << turn.values[feed];
    any = true;
  }
  // The comma operator sets any within the same if. With no turning feed before it, a limit of 2
  // prints as "  turning: Max. Length 2"; after a feed it continues the line as ", Max. Length 2".
  if (turn.max_length_switch) out << (any ? "," : "  turning:") << " Max. Length " << turn.max_length, any = true;
  if (turn.min_length_switch) out << (any ? "," : "  turning:") << " Min. Length " << turn.min_length, any = true;
  if (turn.apply_last_pass) out << (any ? "," : "  turning:") << " last pass applied to all", any = true;
  if (any) out << "\n";
}

// The sample machining-data libraries and the operation's part material
// STEEL, its tool's material CARBIDE and its cut method ROUGH, which have a
// record there, so that Reset from Table finds it.
void turning_feeds_library(Console& console, const std::vector<std::string>& args) {
  PARAM* operation = turning_operation(console, args[0]);
  if (!operation) return;
  PARAM* tool = OPR_ask_tool(operation);
  if (!tool) {
    console.refuse("the operation has no tool");
    return;
  }
  sample_data_library_copies();
  // The tool material is written on the tool, the other two values on the operation. The tool is
  // an object of its own, so the change is not confined to the named operation. No dialog is
  // involved, so there is no Cancel to take the values back.
  tool->set_string(PARAM_ATT_TOOL_MATERIAL, "CARBIDE");
  host::cam::set_part_material(operation, "STEEL");
  operation->set_string(PARAM_ATT_CUT_METHOD, "ROUGH");
  console.out() << "machining data: part material STEEL, tool material CARBIDE, cut method ROUGH (the sample "
                   "machining-data library's record THSO_00041)\n";
}

// The two numbers before each handler are the least and the most operands. Handlers that read
// args[0] unchecked rely on a minimum of 1, and turn_feeds, with 1 to 3, tells its forms apart by
// the count.
const VerbArea kTurningTools("Turning tools",
                             {
                                 {"turning-sample", "",
                                  "add the sample's turning: MCS_SPINDLE, LATHE_ROUGH, the tool OD_80_L (a diamond 80 "
                                  "insert in an A-style turn holder) and ROUGH_TURN_OD",
                                  0, 0, turning_sample},
                                 {"tool-insert", "TOOL",
                                  "print a turning tool's insert (shape, subtype, nose angle, position, cut edge) "
                                  "and turn holder (use, style, hand, holder and orient angles)",
                                  1, 1, tool_insert},
                                 {"turn-tracking", "OPERATION",
                                  "open the turning operation's dialog with its tracking-point selection: the tool's "
                                  "points in a check-box list (check ROW makes it the main point, or the secondary one "
                                  "of a grooving tool), offsets, registers, angle/radius for P9, Display Tracking Point",
                                  1, 1, turn_tracking},
                                 {"oper-trackpoints", "OPERATION",
                                  "print the tracking points a turning operation uses, its P number and its tool's "
                                  "current point",
                                  1, 1, oper_trackpoints},
                                 {"turn-feeds", "OPERATION [KIND [SUB-KIND]]",
                                  "open a turning operation's feeds and speeds (the classic dialog; OK stores); "
                                  "with a kind (0 roughing, 1 finishing, 2, 3, 4, 6 parameter set) that kind's "
                                  "dialog with its turning groups (Rough, Finish/Profile, More)",
                                  1, 3, turn_feeds},
                                 {"turning-feeds-library", "OPERATION",
                                  "use the sample machining-data libraries and give the operation the part "
                                  "material, tool material and cut method of one of their records (for Reset "
                                  "from Table, which reads it through the library interpreter)",
                                  1, 1, turning_feeds_library},
                                 {"oper-feeds", "OPERATION",
                                  "print a turning operation's spindle output mode, speeds, feeds and turning feeds",
                                  1, 1, oper_feeds},
                             },
                             "  a turning tool's dialog edits its insert and holder: double-click <tool row>\n"
                             "  the classic feeds dialog: output mode, surface, maximum, preset and engage spindle\n"
                             "    speed, direction or Automatic direction, range and text, the feed rows the\n"
                             "    operation uses, Set Cut/Non-Cut Units, Reset from Table; a kind's groups hold the\n"
                             "    turning feeds 11-42, Max./Min. Length, Apply to entire last pass\n");

}  // namespace
}  // namespace demo
