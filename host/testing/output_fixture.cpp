/*
 * Sets up what output tests work on: a directory of postprocessor and documentation templates, and
 * two sample operations with small tool paths. The constructor writes the template files and gives
 * the operations their paths; afterwards tests use the file helpers and the operations' tags. The
 * golden texts are what those paths yield, so handlers, definitions, path events and golden texts
 * depend on each other: a changed coordinate, decimal count or handler line has to be followed
 * through to each golden text it reaches.
 */
#include "output_fixture.hpp"

#include <memory>

#include "host/cam/events.hpp"
#include "host/cam/param.hpp"
#include "host/cam/toolpath.hpp"
#include "host/file.hpp"
#include "sample_setup.hpp"
#include "text_files.hpp"

namespace host::testing {

namespace {

// Each entry gives a template's name, its handler file and its definition file. The file names
// must be the ones the constructor writes into the same directory.
constexpr const char* kTemplates =
    "# Postprocessors and documentation templates of the tests\n"
    "MILL_3_AXIS | mill_3_axis.tcl | mill_3_axis.def\n"
    "MILL_INCH | mill_inch.tcl | mill_inch.def\n"
    "Shop Doc (HTML)! | shop_doc.tcl | shop_doc.def\n";

// The feed mode in force, which both mills' handlers end with: the start
// block sets G94 (per minute); feeds per revolution need G95 first.
constexpr const char* kFeedModeProc =
    "set feed_mode_out G94\n"
    "proc feed_mode {} {\n"
    "  global mom_feed_mode feed_mode_out\n"
    "  if {$mom_feed_mode eq \"PER_REV\"} { set g G95 } else { set g G94 }\n"
    "  if {$g eq $feed_mode_out} { return \"\" }\n"
    "  set feed_mode_out $g\n"
    "  return \"$g \"\n"
    "}\n";

// The inch mill's own procedures (kFeedModeProc follows them).
constexpr const char* kInchHandler =
    "# An inch three-axis mill: a program of numbered blocks.\n"
    "set sys_output_file_suffix nc\n"
    "set kin_output_unit IN\n"
    "set sys_post_builder_version 7.5.0\n"
    "set block_number 0\n"
    "proc block {text} { global block_number; incr block_number 10; ZAD_output_line \"N$block_number $text\" }\n"
    "proc ZAD_Start_of_Program {} { ZAD_output_line \"%\" }\n"
    "proc ZAD_Safe_Start_IN {} { block [ZAD_format_block Safe_Start_IN] }\n"
    "proc ZAD_Safe_Start_MM {} { block [ZAD_format_block Safe_Start_MM] }\n"
    "proc ZAD_Start_of_Path {} { global mom_operation_name; block \"(OP $mom_operation_name)\" }\n"
    "proc ZAD_Tool_Change {} { global mom_tool_number; block \"T$mom_tool_number M06\" }\n"
    "proc ZAD_Spindle_On {} {\n"
    "  global mom_spindle_direction\n"
    "  if {$mom_spindle_direction eq \"CLW\"} { set m M03 } else { set m M04 }\n"
    "  block \"[ZAD_format_block Spindle_Words] $m\"\n"
    "}\n"
    "proc ZAD_Spindle_Off {} { block M05 }\n"
    "proc ZAD_Coolant_On {} {\n"
    "  global mom_coolant_mode\n"
    "  if {$mom_coolant_mode eq \"MIST\"} { block M07 } else { block M08 }\n"
    "}\n"
    "proc ZAD_Coolant_Off {} { block M09 }\n"
    "proc ZAD_Feed_Change {} { block \"[feed_mode][ZAD_format_block Feed_Change]\" }\n"
    "proc ZAD_Rapid_Move {} { block [ZAD_format_block Rapid_Move] }\n"
    "proc ZAD_Linear_Move {} { block [ZAD_format_block Linear_Move] }\n"
    "proc ZAD_Circular_Move {} {\n"
    "  global mom_arc_direction\n"
    "  if {$mom_arc_direction eq \"CLW\"} { set g G02 } else { set g G03 }\n"
    "  block \"$g [ZAD_format_block Arc_Words]\"\n"
    "}\n"
    "proc ZAD_Cycle_Drill {} { block \"[feed_mode][ZAD_format_block Cycle_Drill]\" }\n"
    "proc ZAD_Cycle_Deep {} { block \"[feed_mode][ZAD_format_block Cycle_Deep]\" }\n"
    "proc ZAD_Cycle_Off {} { block G80 }\n"
    "proc ZAD_End_of_Program {} { block M30; ZAD_output_line \"%\" }\n";

// Lengths and feeds carry four decimals here, against three in the metric definition. There are no
// blocks for coolant off, spindle off or cycle off, since the inch handler has its own procedures
// for them, which keeps those lines numbered too.
constexpr const char* kInchDefinition =
    "format X mom_pos_x 4\n"
    "format Y mom_pos_y 4\n"
    "format Z mom_pos_z 4\n"
    "format I mom_arc_i 4\n"
    "format J mom_arc_j 4\n"
    "format R mom_cycle_rapid_to 4\n"
    "format Q mom_cycle_peck 4\n"
    "format F mom_feed_rate 4\n"
    "format S mom_spindle_speed 0\n"
    "block Safe_Start_IN G20 G90 G17 G40 G49 G80 G94\n"
    "block Safe_Start_MM G21 G90 G17 G40 G49 G80 G94\n"
    "block Rapid_Move G00 X Y Z\n"
    "block Linear_Move G01 X Y Z\n"
    "block Feed_Change F\n"
    "block Arc_Words X Y Z I J\n"
    "block Spindle_Words S\n"
    "block Cycle_Drill G98 G81 X Y Z R F\n"
    "block Cycle_Deep G98 G83 X Y Z R Q F\n";

// The start procedure opens the table, the operation procedure adds one row and the end procedure
// closes it. Fixed HTML stands in Tcl braces, which keep it literal; lines with variables need
// quotes so that Tcl substitutes them. The operation count falls back to 0, because reading an
// unset variable is an error in Tcl.
constexpr const char* kDocHandler =
    "set sys_output_file_suffix html\n"
    "proc ZAD_Start_Part_Documentation {} {\n"
    "  global mom_operation_count\n"
    "  if {![info exists mom_operation_count]} { set mom_operation_count 0 }\n"
    "  ZAD_output_line {<html><head><title>Shop Documentation</title></head><body>}\n"
    "  ZAD_output_line \"<h1>Operations: $mom_operation_count</h1>\"\n"
    "  ZAD_output_line {<table><tr><th>#</th><th>Operation</th><th>Tool</th><th>Events</th></tr>}\n"
    "}\n"
    "proc ZAD_Operation_Documentation {} {\n"
    "  global mom_operation_index mom_operation_name mom_tool_name mom_path_events\n"
    "  ZAD_output_line \"<tr><td>$mom_operation_index</td><td>[ZAD_html_escape $mom_operation_name]</td>"
    "<td>[ZAD_html_escape $mom_tool_name]</td><td>$mom_path_events</td></tr>\"\n"
    "}\n"
    "proc ZAD_End_Part_Documentation {} { ZAD_output_line {</table></body></html>} }\n";

// The name in braces is the handler's ZAD_Operation_Documentation without its prefix; it yields
// one table row for each operation.
constexpr const char* kDocDefinition =
    "# The documentation cycles over the objects selected in the view.\n"
    "[ZAD_cycle_objects SELECTED_VIEW\n"
    "   {Operation_Documentation}]\n";

// A small path: tool change, feed, a rapid approach, two cuts and an arc.
std::unique_ptr<CAM_tool_path> small_path(int tool_number, const char* tool, double depth) {
  // Six events are appended in all, which is the 6 in the Events column of kGoldenHtml; an event
  // added here changes that text as well as the other two.
  auto path = std::make_unique<CAM_tool_path>();
  PATH_event_s change;
  change.kind = PATH_EVENT_TOOL_CHANGE;
  change.number = tool_number;
  change.set_text(tool);
  path->append(change);
  // The rapid goes in before the feed, so the golden program has its G00 line ahead of F250.000.
  PATH_event_s rapid;
  rapid.motion_type = PATH_MOTION_RAPID;
  rapid.end = {0, 0, 50};
  path->append(rapid);
  PATH_event_s feed;
  feed.kind = PATH_EVENT_FEED;
  feed.number = 1;
  feed.value = 250;
  path->append(feed);
  // One event serves for both cuts, with only its end changed in between; the second cut ends at
  // 40,0, which is where the arc starts.
  PATH_event_s cut;
  cut.motion_type = PATH_MOTION_CUT;
  cut.end = {10, 0, depth};
  path->append(cut);
  cut.end = {40, 0, depth};
  path->append(cut);
  // A quarter circle from 40,0 to 50,10 about 40,10. The offsets from start to centre are 40 - 40
  // = 0 and 10 - 0 = 10, hence I0.000 J10.000 in the golden program, and the counter-clockwise
  // direction gives G03.
  PATH_event_s arc;
  arc.motion_kind = PATH_MOTION_ARC_CCW;
  arc.motion_type = PATH_MOTION_CUT;
  arc.end = {50, 10, depth};
  arc.centre = {40, 10, depth};
  arc.radius = 10;
  path->append(arc);
  return path;
}

}  // namespace

// The feed_mode procedure is joined on at the end; Tcl looks a procedure up when it is called, so
// the handlers above may use it. It starts from G94 and returns a word only on a change: the
// per-minute feed prints as plain F250.000, while a first PER_REV feed would get "G95 " in front.
// Moves such as Rapid_Move and Linear_Move have no procedure here; their lines in the golden
// program have the form of the blocks of the same name in kPostDefinition.
const std::string OutputFixture::kPostHandler = std::string(
    "# A metric three-axis mill.\n"
    "set sys_output_file_suffix ptp\n"
    "set kin_output_unit MM\n"
    "set sys_post_builder_version 8.0.0\n"
    "proc ZAD_Start_of_Program {} { ZAD_output_line \"%\"; ZAD_output_line \"O0001 (SAMPLE)\" }\n"
    "proc ZAD_Start_of_Path {} {\n"
    "  global mom_operation_name mom_tool_name\n"
    "  ZAD_output_line \"(OPERATION $mom_operation_name TOOL $mom_tool_name)\"\n"
    "}\n"
    "proc ZAD_User_Event {} { global mom_event_name; ZAD_output_line \"(EVENT $mom_event_name)\" }\n"
    "proc ZAD_Tool_Change {} { global mom_tool_number; ZAD_output_line \"T$mom_tool_number M06\" }\n"
    "proc ZAD_Spindle_On {} {\n"
    "  global mom_spindle_direction\n"
    "  if {$mom_spindle_direction eq \"CLW\"} { set m M03 } else { set m M04 }\n"
    "  ZAD_output_line \"[ZAD_format_block Spindle_Words] $m\"\n"
    "}\n"
    "proc ZAD_Coolant_On {} {\n"
    "  global mom_coolant_mode\n"
    "  if {$mom_coolant_mode eq \"MIST\"} { ZAD_output_line \"M07\" } else { ZAD_output_line \"M08\" }\n"
    "}\n"
    "proc ZAD_Circular_Move {} {\n"
    "  global mom_arc_direction\n"
    "  if {$mom_arc_direction eq \"CLW\"} { set g G02 } else { set g G03 }\n"
    "  ZAD_output_line \"$g [ZAD_format_block Arc_Words]\"\n"
    "}\n"
    "proc ZAD_Feed_Change {} { ZAD_output_line \"[feed_mode][ZAD_format_block Feed_Change]\" }\n"
    "proc ZAD_Cycle_Drill {} { ZAD_output_line \"[feed_mode][ZAD_format_block Cycle_Drill]\" }\n"
    "proc ZAD_Cycle_Deep {} { ZAD_output_line \"[feed_mode][ZAD_format_block Cycle_Deep]\" }\n"
    "proc ZAD_End_of_Program {} { ZAD_output_line \"M30\"; ZAD_output_line \"%\" }\n") + kFeedModeProc;

// A word with a format line becomes its address and the variable's value, and other words stand as
// written: with Z at 50, "G00 X Y Z" ends in Z50.000, and S with no decimals gives S3000. The
// names after "format" are the variables read, so they must match those the host sets.
const char* const OutputFixture::kPostDefinition =
    "# Events the postprocessor offers\n"
    "event Coolant_On Coolant On\n"
    "  category 1 2\n"
    "  param o Coolant = FLOOD|MIST\n"
    "end\n"
    "# Word formats: the address and the decimal places of its number.\n"
    "format X mom_pos_x 3\n"
    "format Y mom_pos_y 3\n"
    "format Z mom_pos_z 3\n"
    "# Arc centres as offsets from the arc's start, as controls read I and J.\n"
    "format I mom_arc_i 3\n"
    "format J mom_arc_j 3\n"
    "format R mom_cycle_rapid_to 3\n"
    "format Q mom_cycle_peck 3\n"
    "format F mom_feed_rate 3\n"
    "format S mom_spindle_speed 0\n"
    "# The safe start of every program: units, absolute mode, XY plane, no\n"
    "# cutter compensation, no tool length offset, no canned cycle, feed per minute.\n"
    "block Safe_Start_MM G21 G90 G17 G40 G49 G80 G94\n"
    "block Safe_Start_IN G20 G90 G17 G40 G49 G80 G94\n"
    "block Rapid_Move G00 X Y Z\n"
    "block Linear_Move G01 X Y Z\n"
    "block Feed_Change F\n"
    "block Arc_Words X Y Z I J\n"
    "block Spindle_Words S\n"
    "block Cycle_Drill G98 G81 X Y Z R F\n"
    "block Cycle_Deep G98 G83 X Y Z R Q F\n"
    "block Cycle_Off G80\n"
    "block Coolant_Off M09\n"
    "block Spindle_Off M05\n";

// Lengths have four decimals, as the DECIMALS,4 of the first line says. The arc takes two lines:
// CIRCLE with the centre 40,10 and the radius 10, then a GOTO to its end at 50,10. The two
// operations differ in depth, spindle speed and the coolant lines, which only CAVITY_MILL has.
const char* const OutputFixture::kGoldenClsf = R"($$CLSF/DECIMALS,4,CLTYPE,0
UNITS/MM
TOOL PATH/CAVITY_MILL,TOOL,MILL_D12
SPINDL/3000.0000,RPM,CLW
COOLNT/FLOOD
LOAD/TOOL,1
RAPID
GOTO/0.0000,0.0000,50.0000
FEDRAT/MMPM,250.0000
GOTO/10.0000,0.0000,-5.0000
GOTO/40.0000,0.0000,-5.0000
CIRCLE/40.0000,10.0000,-5.0000,0.0000,0.0000,1.0000,10.0000
GOTO/50.0000,10.0000,-5.0000
COOLNT/OFF
END-OF-PATH
TOOL PATH/FLOOR_FINISH,TOOL,MILL_D12
SPINDL/3500.0000,RPM,CLW
LOAD/TOOL,1
RAPID
GOTO/0.0000,0.0000,50.0000
FEDRAT/MMPM,250.0000
GOTO/10.0000,0.0000,-10.0000
GOTO/40.0000,0.0000,-10.0000
CIRCLE/40.0000,10.0000,-10.0000,0.0000,0.0000,1.0000,10.0000
GOTO/50.0000,10.0000,-10.0000
END-OF-PATH
)";
// The second operation has no T1 M06 and no F250.000, although its path holds both events: tool
// and feed are the same as in the first. The spindle is stopped and started again for each
// operation, and here S follows the tool change, while in kGoldenClsf SPINDL comes before
// LOAD/TOOL.
const char* const OutputFixture::kGoldenProgram = R"(%
O0001 (SAMPLE)
G21 G90 G17 G40 G49 G80 G94
(OPERATION CAVITY_MILL TOOL MILL_D12)
T1 M06
S3000 M03
M08
G00 X0.000 Y0.000 Z50.000
F250.000
G01 X10.000 Y0.000 Z-5.000
G01 X40.000 Y0.000 Z-5.000
G03 X50.000 Y10.000 Z-5.000 I0.000 J10.000
M09
M05
(OPERATION FLOOR_FINISH TOOL MILL_D12)
S3500 M03
G00 X0.000 Y0.000 Z50.000
G01 X10.000 Y0.000 Z-10.000
G01 X40.000 Y0.000 Z-10.000
G03 X50.000 Y10.000 Z-10.000 I0.000 J10.000
M05
M30
%
)";
// The rows are numbered from 1, in the order of the operations.
const char* const OutputFixture::kGoldenHtml = R"(<html><head><title>Shop Documentation</title></head><body>
<h1>Operations: 2</h1>
<table><tr><th>#</th><th>Operation</th><th>Tool</th><th>Events</th></tr>
<tr><td>1</td><td>CAVITY_MILL</td><td>MILL_D12</td><td>6</td></tr>
<tr><td>2</td><td>FLOOR_FINISH</td><td>MILL_D12</td><td>6</td></tr>
</table></body></html>
)";

// The sample session must already hold its objects, because their paths are replaced here. An
// existing directory is no error, and the template files in it are written anew.
OutputFixture::OutputFixture(SampleSession& sample) : dir_(host::temp_directory() / "output_templates") {
  std::filesystem::create_directories(dir_);
  write("templates.dat", kTemplates);
  write("mill_3_axis.tcl", kPostHandler);
  write("mill_3_axis.def", kPostDefinition);
  // The same text as the metric handler under a second name; no line of templates.dat refers to
  // it.
  write("mill_3_axis__IN.tcl", kPostHandler);
  // The inch handler calls feed_mode but does not define it, so the procedure is added here;
  // kPostHandler already contains it. Its blocks are numbered in tens, from N10, while the "%"
  // lines bypass the counter.
  write("mill_inch.tcl", std::string(kInchHandler) + kFeedModeProc);
  write("mill_inch.def", kInchDefinition);
  write("shop_doc.tcl", kDocHandler);
  write("shop_doc.def", kDocDefinition);
  const SampleObjects& o = sample.objects();
  // Both paths use tool 1 and differ only in depth, -5 and -10, which is why the golden program
  // changes the tool just once.
  OPR_set_tool_path(o.cavity_mill, small_path(1, "MILL_D12", -5));
  OPR_set_tool_path(o.floor_finish, small_path(1, "MILL_D12", -10));
  // Hands the operation its own start and end events back, with 1 as the last argument. Only
  // CAVITY_MILL is treated so, the operation with coolant lines in the golden texts.
  OPR_set_start_of_path(o.cavity_mill, OPR_ask_start_of_path(o.cavity_mill), 1);
  OPR_set_end_of_path(o.cavity_mill, OPR_ask_end_of_path(o.cavity_mill), 1);
  operations_ = {o.cavity_mill, o.floor_finish};
}

// Returns the full path, the form read() expects, since read() does not add the directory.
std::string OutputFixture::write(const std::string& name, const std::string& text) const {
  write_text_file(dir_ / name, text);
  return (dir_ / name).string();
}

std::string OutputFixture::read(const std::string& path) const { return read_text_file(path); }

// Counts entries at any depth whose name begins with a dot: ".a.tmp" counts, "a.tmp" does not. If
// the directory cannot be opened the loop has nothing to visit and the result is 0; the error code
// covers only that opening, not the later steps.
int OutputFixture::temporaries() const {
  int count = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.empty() && name.front() == '.') ++count;
  }
  return count;
}

// Keeps the order of operations_: CAVITY_MILL first, then FLOOR_FINISH, as in the golden texts.
std::vector<tag_t> OutputFixture::tags() const {
  std::vector<tag_t> out;
  for (ZQS::PARAM* operation : operations_) out.push_back(operation->GetTag());
  return out;
}

}  // namespace host::testing
