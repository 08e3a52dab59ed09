/*
 * Checks the text that the debug code writes to the listing: the filters on a list, their
 * parameters, a debug tool's settings, type sizes and the help page. Tests put filters on a fresh
 * list, run a lister and compare host::listing_lines(), which gathers lines until
 * host::clear_listing() empties it, so a second listing in one test needs that call first. Leading
 * blanks and trailing newlines count in the comparison. The last test takes the other route, where
 * a line is held in a buffer until another listing starts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "debug/mf_debug.hpp"
#include "host/cam/mf_debug_core.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/mf_records.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"
#include "platform/mf_list.hpp"

namespace {

// Hands the event to the next node and returns its result. Nodes made by keyed() need a function,
// but these tests only list them and send no events through.
int listing_pass_on(CEVENT_s* event, RING_node_s* node) { return MF_output_event(event, node->next); }

// A null name is the case that the listing answers with "Unknown Filter".
class NamelessFilter : public ZQS::Cam::IMachFilterFtor {
 public:
  const char* name() const override { return nullptr; }
};
// Added under key 0, so the listing falls back on the text returned here.
class NamedFilter : public ZQS::Cam::IMachFilterFtor {
 public:
  const char* name() const override { return "MF__custom_named"; }
};

// The text of %p differs between C libraries, so the expected pointer is formatted with the same
// conversion and not written as a literal.
std::string listing_pointer_text(const void* p) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

// The returned pointer belongs to text, so the filter has to outlive the listing that reads its
// name. At 400 characters the name is longer than a listing line can hold.
class LongNamedFilter : public ZQS::Cam::IMachFilterFtor {
 public:
  const char* name() const override { return text.c_str(); }
  std::string text = std::string(400, 'n');
};

// Each test starts with a new list and with settings filled by MF_debug_load_settings. Values that
// a test doesn't set, such as the colours named in kParams, come from that call.
class DebugListingTest : public host::testing::HostTest {
 protected:
  DebugListingTest() { MF_debug_load_settings(list.get(), &settings, true); }
  // Appends a node and attaches a record under key, from which the listing finds the filter's
  // name: 22 gives MF__pause, 29 gives MF__fillet. Without a record the address of data is
  // attached, which is enough where only the name matters. A lister that reads parameters needs
  // the real struct, since a single int is too small for it.
  RING_node_s* keyed(int key, void* record = nullptr) {
    RING_node_s* node = MF__add_filter(list.get(), listing_pass_on);
    MF__add_data_structure(list.get(), node, record ? record : &data, key);
    return node;
  }
  platform::MfListPtr list = platform::make_mf_list();
  MF_debug_settings_t settings{};
  int data = 0;
};

TEST_F(DebugListingTest, MfListNamesPaddingAndParameters) {
  // This node carries keys 29 and 102. Its name follows the order of the key table, not the order
  // of adding, so it lists as MF__mill_feedrates although 29 was attached first.
  RING_node_s* both = keyed(29);
  MF__add_data_structure(list.get(), both, &data, 102);  // key 102 comes first in the table
  for (int k = 0; k < 7; ++k) keyed(22);
  NamelessFilter nameless;
  NamedFilter named;
  MF__add_class_filter(list.get(), &named, 0);
  const double offset[3] = {0, 0, 1.5};
  ZQS::Cam::MFMotionOffsetFtor motion_offset(offset);
  MF__add_class_filter(list.get(), &motion_offset, MF_kMotionOffsetKey);
  MF__add_class_filter(list.get(), &nameless, 0);
  // Both are cleared before MF_debug_add_tool, so the tool has no event listing and no visual
  // option. Its parameters then come down to the one consistency line expected below.
  settings.list_events = 0;
  settings.visual_option = 0;
  MF_debug_add_tool(list.get(), 1, &settings);
  MF_fillet_parameters_t fillet{2.5, 0.75, 0.01, 1};
  keyed(29, &fillet);
  settings.list_parameters = 0;
  MF_debug_list_mf_list(&settings);
  std::vector<std::string> want = {"MF list: " + listing_pointer_text(list.get()), "MF memory pool: " + listing_pointer_text(list->pool) + "\n",
                                   "   MF#  MF\n",                "     1  MF__mill_feedrates\n"};
  // Numbers are right-aligned in six columns and followed by two blanks, so names stay in line
  // from 10 on. Entries 2 to 8 are the seven pause filters.
  for (int i = 2; i <= 8; ++i) want.push_back("     " + std::to_string(i) + "  MF__pause\n");
  want.push_back("     9  MF__custom_named\n");
  want.push_back("    10  MF__motion_offset\n");
  want.push_back("    11  Unknown Filter\n");
  want.push_back("    12  MF__debug_tool\n");
  want.push_back("    13  MF__fillet\n");
  EXPECT_EQ(host::listing_lines(), want);
  // The listing has to be closed on both sides, in the debug code's own flag and in the host's
  // device.
  EXPECT_FALSE(MF_debug_listing_is_open());
  EXPECT_FALSE(host::listing_device_open());
  // With parameters: the tool's lines, the offset's dump and the fillet's parameters.
  host::clear_listing();
  settings.list_parameters = 1;
  MF_debug_list_mf_list(&settings);
  const std::vector<std::string>& lines = host::listing_lines();
  // The last eight lines are entries 11 to 13: one line for the nameless filter, two for the tool
  // and five for the fillet.
  std::vector<std::string> tail(lines.end() - 8, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"    11  Unknown Filter\n", "    12  MF__debug_tool\n",
                                            "            Consistency check for MOTION events\n",
                                            "    13  MF__fillet\n", "            Fillet radius: 2.500000",
                                            "            Fillet angle: 0.750000", "            Fillet tolerance: 0.010000",
                                            "            Fillet kind: 1"}));
  // The offset belongs to entry 10, ahead of the tail compared above, so it is searched for on its
  // own and its position isn't checked.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "            Motion offset: ( 0.000000, 0.000000, 1.500000 )"),
            lines.end());
}

// Each of the core's filters lists the parameters of the record it carries
// under its key, one line a parameter after the listing's twelve blanks.
TEST_F(DebugListingTest, TheCoresFiltersListTheirParameters) {
  // Values differ within each record, so two swapped fields would change the text. Doubles print
  // with six decimals and integers plain: {0.004, 3, 120} lists as 0.004000, 3 and 120.
  MF_arc_fit_params_t arc_fit{0.02, 0.5, 400};
  MF_line_fit_params_t line_fit{0.03, 25};
  MF_nurbs_fit_params_t nurbs_fit{0.004, 3, 120};
  MF_slowdown_params_t slowdown{5, 60, 4, 2};
  MF_cfc_params_t cfc{1.5, 20, 110};
  MF_convert_arc_params_t convert_arc{0.05, 15};
  MF_llp_params_t llp{{0, 0, -20}, {0, 0, 1}, 2};
  MF_wall_cutcom_params_t wall_cutcom{1, 12, 0.25};
  MF_buffer_events_params_t buffer_events{64, 7};
  MF_pre_post_params_t pre_post{1, 0};
  MF_path_events_params_t path_events{4321, 9};
  const std::string p = "            ";
  // key has to be the one that lister looks up on the node; with another key it finds no record
  // and writes nothing.
  struct Case {
    int key;
    void* record;
    void (*lister)(RING_node_s*);
    std::vector<std::string> lines;
  } cases[] = {
      {35, &arc_fit, MF__debug_mf_arc_fit_data,
       {p + "Arc fit tolerance: 0.020000", p + "Minimum arc radius: 0.500000", p + "Maximum arc radius: 400.000000"}},
      {34, &line_fit, MF__debug_mf_line_fit_data, {p + "Line fit tolerance: 0.030000", p + "Maximum line length: 25.000000"}},
      {111, &nurbs_fit, MF__debug_mf_nurbs_fit_data,
       {p + "NURBS fit tolerance: 0.004000", p + "NURBS degree: 3", p + "Maximum points per NURBS: 120"}},
      {30, &slowdown, MF__debug_mf_slowdown_data,
       {p + "Slowdown length: 5.000000", p + "Slowdown percent: 60.000000", p + "Slowdown steps: 4",
        p + "Slowdown kind: 2"}},
      {28, &cfc, MF__debug_mf_cfc_data,
       {p + "Minimum compensated radius: 1.500000", p + "Minimum feed percent: 20.000000",
        p + "Maximum feed percent: 110.000000"}},
      {32, &convert_arc, MF__debug_mf_convert_arc_data,
       {p + "Arc conversion tolerance: 0.050000", p + "Maximum angle per line: 15.000000"}},
      {31, &llp, MF__debug_mf_llp_data,
       {p + "Plane point: ( 0.000000, 0.000000, -20.000000 )", p + "Plane normal: ( 0.000000, 0.000000, 1.000000 )",
        p + "Plane action: 2"}},
      {49, &wall_cutcom, MF__debug_mf_wall_cutcom_data,
       {p + "Cutcom side: 1", p + "Cutcom register: 12", p + "Cutcom offset: 0.250000"}},
      {63, &buffer_events, MF__debug_mf_buffer_events_data, {p + "Buffer capacity: 64", p + "Events buffered: 7"}},
      {64, &pre_post, MF__debug_mf_pre_post_data, {p + "Pre path: 1", p + "Post path: 0"}},
      {94, &path_events, MF__debug_mf_path_events_data, {p + "Operation tag: 4321", p + "Events written: 9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    RING_node_s* node = keyed(c.key, c.record);
    host::clear_listing();
    c.lister(node);
    EXPECT_EQ(host::listing_lines(), c.lines);
    // A node without the filter's record lists nothing.
    host::clear_listing();
    // This node does carry a record, the address of data under key 22, so an empty listing shows
    // that the lister goes by the key and not by the mere presence of a record.
    c.lister(keyed(22));
    EXPECT_TRUE(host::listing_lines().empty());
  }
}

TEST_F(DebugListingTest, ALongFilterNameIsCutToTheLineBuffer) {
  LongNamedFilter long_named;
  MF__add_class_filter(list.get(), &long_named, 0);
  MF_debug_list_mf_list(&settings);
  // Three heading lines come before the single entry. The ASSERT ends the test before index 3 is
  // read from a shorter listing.
  ASSERT_EQ(host::listing_lines().size(), 4u);
  // A line holds 255 characters. The number and its blanks take 8, which leaves 247 of the 400
  // n's, and the newline that normally ends an entry is cut off too.
  EXPECT_EQ(host::listing_lines()[3], "     1  " + std::string(255 - 8, 'n'));
}

// One set of tool settings and the exact lines it has to list. ToolParameters copies the integers
// into settings, with range going to output_range and brk to break_after.
struct ToolParamCase {
  const char* what;
  int option, list, range, output, brk, display_only, event_colour;
  std::vector<std::string> lines;
};

// Has to stay above kParams: both are initialised at start-up in order of definition, and the
// table's strings are built from this one.
const std::string kToolParamPrefix = "            ";

// Blocks of lines come and go with the settings. A nonzero list adds the format and selection
// lines, closed by a " " line; range adds the first and last event, brk the break line, and event
// colour 11 the event number line of option 10. Option 8 labels two colours, so it has no third
// colour line. Option 0 drops the whole visual block, including the display-only line.
const ToolParamCase kParams[] = {
    {"option 1, no listing", 1, 0, 0, 0, 0, 1, 0,
     {kToolParamPrefix + "Visual Option: Endpoint, Midpoint, Center\n", kToolParamPrefix + "    View: 3", kToolParamPrefix + "    Point Symbol: *",
      kToolParamPrefix + "    End Point: White", kToolParamPrefix + "    Midpoint: Red", kToolParamPrefix + "    Center: Blue", kToolParamPrefix + "    Debug display only\n",
      kToolParamPrefix + "Consistency check for MOTION events\n"}},
    {"option 10 with event colour, listing with a range", 10, 1, 1, 4, 3, 0, 11,
     {kToolParamPrefix + "Visual Option: Inconsistent Motions\n", kToolParamPrefix + "    View: 3", kToolParamPrefix + "    Point Symbol: *",
      kToolParamPrefix + "    Point Color : Yellow", kToolParamPrefix + "    Line Segment: White", kToolParamPrefix + "    CCW Arc: Red", kToolParamPrefix + "    CW Arc: Blue",
      kToolParamPrefix + "    Event Number: Orange", kToolParamPrefix + "    Both processor and debug display\n", kToolParamPrefix + "Listing format: partial",
      kToolParamPrefix + "List only motion events having errors.", kToolParamPrefix + "Break after detecting an error.",
      kToolParamPrefix + "Number Of Initial Event To Be Output: 2", kToolParamPrefix + "Number Of Final Event To Be Output: 8", " ",
      kToolParamPrefix + "Consistency check for MOTION events\n"}},
    {"option 8: two colours", 8, 1, 0, 2, 0, 1, 0,
     {kToolParamPrefix + "Visual Option: On-wall Flag\n", kToolParamPrefix + "    View: 3", kToolParamPrefix + "    Point Symbol: *", kToolParamPrefix + "    Point Color : Yellow",
      kToolParamPrefix + "    False: White", kToolParamPrefix + "    True: Red", kToolParamPrefix + "    Debug display only\n", kToolParamPrefix + "Listing format: partial",
      kToolParamPrefix + "List only contact_motion events.", " ", kToolParamPrefix + "Consistency check for MOTION events\n"}},
    {"option 0: only the consistency line", 0, 0, 0, 0, 0, 1, 0, {kToolParamPrefix + "Consistency check for MOTION events\n"}},
};

TEST_F(DebugListingTest, ToolParameters) {
  for (const ToolParamCase& c : kParams) {
    SCOPED_TRACE(c.what);
    // Every setting that varies is assigned on each pass, because settings is shared by the cases
    // and would carry old values over. view_index is zero-based, so 2 lists as "View: 3".
    settings.visual_option = c.option;
    settings.view_index = 2;
    settings.point_symbol = 1;
    settings.list_events = c.list;
    settings.output_range = c.range;
    settings.first_event = 2;
    settings.last_event = 8;
    settings.output = c.output;
    settings.break_after = c.brk;
    settings.debug_display_only = c.display_only;
    settings.event_number_colour = c.event_colour;
    // Each case adds a tool, and only the new node is passed to the lister, so tools from earlier
    // cases stay on the list without showing up.
    RING_node_s* node = MF_debug_add_tool(list.get(), 1, &settings);
    host::clear_listing();
    MF_debug_list_tool_parameters(node);
    EXPECT_EQ(host::listing_lines(), c.lines);
  }
}

TEST_F(DebugListingTest, TypeSizesAndHelp) {
  MF_debug_list_type_sizes();
  const std::vector<std::string>& sizes = host::listing_lines();
  // The count includes the heading, so 67 sizes follow it. The ASSERT guards the fixed indices
  // used below.
  ASSERT_EQ(sizes.size(), 68u);
  EXPECT_EQ(sizes[0], "Sizes in bytes of various data types used by MF's\n");
  // Sizes of the basic types are literals, so the test holds only on platforms with a 4-byte int
  // and an 8-byte double. The struct sizes further down use sizeof and follow changes in layout.
  const std::vector<std::string> first = {"    char: 1", "    int: 4",    "    unsigned: 4", "    logical: 1",
                                          "    double: 8", "    tag_t: 4", "    int: 4",      "    double: 8"};
  EXPECT_EQ(std::vector<std::string>(sizes.begin() + 1, sizes.begin() + 9), first);
  EXPECT_EQ(sizes[9], "    RING_t: " + std::to_string(sizeof(RING_header_s)));
  EXPECT_EQ(sizes[11], "    MDCMT: " + std::to_string(sizeof(MDCMT)) + "\n");
  EXPECT_EQ(sizes[15], "    MOTION_t: " + std::to_string(sizeof(MOTION_s)));
  EXPECT_EQ(sizes[67], "    MODS_message: " + std::to_string(sizeof(MODS_message)));
  // sizes refers to the host's own lines, so it is of no use once they are cleared and refilled
  // with the help text.
  host::clear_listing();
  MF_debug_list_help();
  const std::vector<std::string>& help = host::listing_lines();
  ASSERT_EQ(help.size(), 37u);
  EXPECT_EQ(help[0], "MF DEBUG MENU HELP FILE\n");
  EXPECT_EQ(help[7], "VIEW: view in with the selected visual option is to be displayed.\n");
  EXPECT_EQ(help[20], "    Note: this option is disregarded if the inequality, ");
  EXPECT_EQ(help[36], "HELP: lists this file.\n");
  EXPECT_FALSE(MF_debug_listing_is_open());
}

TEST_F(DebugListingTest, ABufferedListingIsShownBeforeAListing) {
  MF_debug_open_listing(true);
  // The open flag is set separately here, since the test opens the listing itself and not through
  // one of the listers.
  MF_debug_set_listing_open(true);
  base_ListWin_OutputLine("buffered line");
  EXPECT_TRUE(host::listing_lines().empty());
  MF_debug_list_help();
  // The held line comes out ahead of the help text: 1 + 37 lines make 38.
  ASSERT_EQ(host::listing_lines().size(), 38u);
  EXPECT_EQ(host::listing_lines()[0], "buffered line");
  // The test never closes the listing it opened; the help listing leaves the device closed for
  // both.
  EXPECT_FALSE(host::listing_device_open());
}

}  // namespace
