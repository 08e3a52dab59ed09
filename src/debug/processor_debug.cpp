// The processors' debug dialogs of the local-copy family (flow pass,
// tri-tangent net, uncut region, uncut trace, G-buffer toolkit), the
// flat-levels dialog, and the G-buffer routines several dialogs share.
#include "debug/processor_debug.hpp"

#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

#include "host/cam/gbuff.hpp"
#include "host/cam/mf_debug_core.hpp"
#include "host/cam/processor_debug.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/gestures.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "debug/processor_debug_internal.hpp"

namespace {

using namespace ZQS::Cam;

// ---- member tables --------------------------------------------------------------------

constexpr DBG_item_row_s kFlowPassItems[] = {
    {0, DBG_GROUP, "Stop to Display FlowPass Dialog", 1, 0},
    {1, DBG_TOGGLE, "Before Each Region", 2, 0},
    {2, DBG_TOGGLE, "After Create Bottom Curve", 3, 0},
    {3, DBG_TOGGLE, "After Split into Patches", 4, 0},
    {4, DBG_TOGGLE, "After Create Planes for Each Patch", 5, 0},
    {5, DBG_TOGGLE, "After Create Cross Cut Pass Planes", 6, 0},
    {6, DBG_TOGGLE, "After Create Cross Cuts", 7, 0},
    {7, DBG_TOGGLE, "After Create Rough Passes", 8, 0},
    {8, DBG_TOGGLE, "After Smooth Rough Passes", 9, 0},
    {9, DBG_TOGGLE, "After Refine Passes", 10, 0},
    {10, DBG_GROUP_END, "", 0, 0},
    {11, DBG_GROUP, "Display Options", 11, 0},
    {12, DBG_TOGGLE, "Display Region", 12, 0},
    {13, DBG_TOGGLE, "Display Cross Section Planes", 13, 0},
    {14, DBG_TOGGLE, "Display Cross Cut Pass Planes", 14, 0},
    {15, DBG_TOGGLE, "Display Region Bottom Curve", 15, 0},
    {16, DBG_GROUP_END, "", 0, 0},
    {17, DBG_GROUP, "Setting/Options/Actions", 16, 0},
    {18, DBG_TOGGLE, "Refresh Before Display", 17, 0},
    {19, DBG_GROUP_END, "", 0, 0},
    {20, DBG_END, "", 0, 0},
};

// The columns are position, kind, label, value slot and button layout, as DBG_build_items reads
// them. Positions must equal the row index, because the dialog's answer is used to index the
// table. Slots count the values from 1, group rows included, and 0 marks a row without a value:
// "After Project Line" is row 2 but slot 3, the third value of the record.
constexpr DBG_item_row_s kTTNetItems[] = {
    {0, DBG_GROUP, "Stop to Display TTNet Dialog", 1, 0},
    {1, DBG_TOGGLE, "After Cross Section", 2, 0},
    {2, DBG_TOGGLE, "After Project Line", 3, 0},
    {3, DBG_TOGGLE, "In ExactFitTip", 4, 0},
    {4, DBG_GROUP_END, "", 0, 0},
    {5, DBG_GROUP, "Display Options", 5, 0},
    {6, DBG_TOGGLE, "Display Tool Ends", 6, 0},
    {7, DBG_TOGGLE, "Display Contacts", 7, 0},
    {8, DBG_TOGGLE, "Display Section Plane", 8, 0},
    {9, DBG_TOGGLE, "Display Projected Line", 9, 0},
    {10, DBG_TOGGLE, "Display Exact Fit", 10, 0},
    {11, DBG_GROUP_END, "", 0, 0},
    {12, DBG_GROUP, "Setting/Options/Actions", 11, 0},
    {13, DBG_TOGGLE, "Refresh Before Display", 12, 0},
    {14, DBG_GROUP_END, "", 0, 0},
    {15, DBG_END, "", 0, 0},
};

// Toggles, groups and the integer row "Stop Region Index" draw on the same run of ints, so its
// slot 12 simply continues the numbering. A row inserted with a value shifts the slots after it
// and the refresh slot given in MemberTables.
constexpr DBG_item_row_s kUncutRegionItems[] = {
    {0, DBG_GROUP, "Stop to Display Uncut Region Dialog", 1, 0},
    {1, DBG_TOGGLE, "After Determine Curve Speed", 2, 0},
    {2, DBG_TOGGLE, "After Determine Moving Direction", 3, 0},
    {3, DBG_TOGGLE, "After Curve Speed and Moving Dir", 4, 0},
    {4, DBG_TOGGLE, "After Determine Steepness", 5, 0},
    {5, DBG_TOGGLE, "After Group Patches", 6, 0},
    {6, DBG_TOGGLE, "After Convert to Cleanup Tool Ends", 7, 0},
    {7, DBG_TOGGLE, "After Smooth Cleanup Tool Ends", 8, 0},
    {8, DBG_TOGGLE, "After Adjust Rail Pairs", 9, 0},
    {9, DBG_TOGGLE, "At Crisscross Marking", 10, 0},
    {10, DBG_TOGGLE, "After Found Min Distance Points", 11, 0},
    {11, DBG_INTEGER, "Stop Region Index", 12, 0},
    {12, DBG_GROUP_END, "", 0, 0},
    {13, DBG_GROUP, "Display Options", 13, 0},
    {14, DBG_TOGGLE, "Display Region", 14, 0},
    {15, DBG_TOGGLE, "Display Tool Center Curve", 15, 0},
    {16, DBG_TOGGLE, "Display Region Bottom Curve", 16, 0},
    {17, DBG_TOGGLE, "Display Crisscross Marks", 17, 0},
    {18, DBG_GROUP_END, "", 0, 0},
    {19, DBG_GROUP, "Setting/Options/Actions", 18, 0},
    {20, DBG_TOGGLE, "Refresh Before Display", 19, 0},
    {21, DBG_GROUP_END, "", 0, 0},
    {22, DBG_END, "", 0, 0},
};

// Slots 16 to 22 belong to the DBG_REAL rows and are kept in the reals; 1 to 15 and 23 to 24 are
// ints. The numbering still runs on through both kinds, so the slots added in MemberTables must
// change type at the same places.
constexpr DBG_item_row_s kUncutTraceItems[] = {
    {0, DBG_GROUP, "Stop to Display UncutTrace Dialog", 1, 0},
    {1, DBG_TOGGLE, "After Mark Concave Areas", 2, 0},
    {2, DBG_TOGGLE, "After Find Double-Contact", 3, 0},
    {3, DBG_TOGGLE, "After Link Each Trace", 4, 0},
    {4, DBG_TOGGLE, "After Link All Traces", 5, 0},
    {5, DBG_TOGGLE, "At Connect A Tritangency", 6, 0},
    {6, DBG_TOGGLE, "After Connect All Tritangencies", 7, 0},
    {7, DBG_INTEGER, "Tritangency Index", 8, 0},
    {8, DBG_GROUP_END, "", 0, 0},
    {9, DBG_GROUP, "Display Options", 9, 0},
    {10, DBG_TOGGLE, "Display Extension", 10, 0},
    {11, DBG_TOGGLE, "Display Trace Refinement", 11, 0},
    {12, DBG_TOGGLE, "Display Tri-Tangency Cells", 12, 0},
    {13, DBG_TOGGLE, "Display Gap Cells", 13, 0},
    {14, DBG_GROUP_END, "", 0, 0},
    {15, DBG_GROUP, "Tritangency Connection Parameters", 14, 0},
    {16, DBG_TOGGLE, "Skip Connections With Limit Parms", 15, 0},
    {17, DBG_REAL, "Max Steepness Angle", 16, 0},
    {18, DBG_REAL, "Max Turning Angle", 17, 0},
    {19, DBG_REAL, "Min Width Ratio (%Narrow/Wide)", 18, 0},
    {20, DBG_REAL, "Steepness Weight", 19, 0},
    {21, DBG_REAL, "Turning Weight", 20, 0},
    {22, DBG_REAL, "Width Weight", 21, 0},
    {23, DBG_REAL, "Effective Distance (%TD)", 22, 0},
    {24, DBG_GROUP_END, "", 0, 0},
    {25, DBG_GROUP, "Setting/Options/Actions", 23, 0},
    {26, DBG_TOGGLE, "Refresh Before Display", 24, 0},
    {27, DBG_GROUP_END, "", 0, 0},
    {28, DBG_END, "", 0, 0},
};

// The button positions 42 to 44 are repeated as plain numbers in toolkit_sensitivity and
// toolkit_action, so inserting a row above them means changing those too. The buttons have no
// value and therefore slot 0; the 1 at the end of row 44 asks for centring.
constexpr DBG_item_row_s kToolkitItems[] = {
    {0, DBG_GROUP, "Multitangency Position Options", 1, 0},
    {1, DBG_TOGGLE, "Keep TPC Contacts", 2, 0},
    {2, DBG_TOGGLE, "Stop At Potential Multitangency Position", 3, 0},
    {3, DBG_TOGGLE, "Stop At Each Refinement Step", 4, 0},
    {4, DBG_TOGGLE, "Display Potential Tri-Tangency Cell", 5, 0},
    {5, DBG_TOGGLE, "Display Branches' Tangents", 6, 0},
    {6, DBG_TOGGLE, "Display Tri-Tangencies", 7, 0},
    {7, DBG_TOGGLE, "Display Contacts at Tri-Tangencies", 8, 0},
    {8, DBG_INTEGER, "Stop Position Index", 9, 0},
    {9, DBG_GROUP_END, "", 0, 0},
    {10, DBG_GROUP, "Cross-Section Curves Options", 10, 0},
    {11, DBG_TOGGLE, "Stop Before Rough Cross-Section", 11, 0},
    {12, DBG_TOGGLE, "Stop After Rough Cross-Section", 12, 0},
    {13, DBG_TOGGLE, "Stop At Each Refinement Step", 13, 0},
    {14, DBG_TOGGLE, "Stop After Cross-Section Refinement", 14, 0},
    {15, DBG_TOGGLE, "Display Start and End Points", 15, 0},
    {16, DBG_TOGGLE, "Display Normal", 16, 0},
    {17, DBG_TOGGLE, "Display All Intersection Points", 17, 0},
    {18, DBG_TOGGLE, "Display Closed Cross-Sections", 18, 0},
    {19, DBG_TOGGLE, "Display Rough Cross-Sections", 19, 0},
    {20, DBG_TOGGLE, "Display Refined Cross-Sections", 20, 0},
    {21, DBG_INTEGER, "Stop CS Curve Index", 21, 0},
    {22, DBG_GROUP_END, "", 0, 0},
    {23, DBG_GROUP, "Refine Between Two Points Options", 22, 0},
    {24, DBG_TOGGLE, "Bypass Hermite Spline Degouge", 23, 0},
    {25, DBG_TOGGLE, "Stop At Each Refinement Step", 24, 0},
    {26, DBG_TOGGLE, "Stop After Hermite Spline Refinement", 25, 0},
    {27, DBG_TOGGLE, "Display Start and End Tangents", 26, 0},
    {28, DBG_TOGGLE, "Display Hermite Spline Points", 27, 0},
    {29, DBG_INTEGER, "Stop Hermite Curve Index", 28, 0},
    {30, DBG_GROUP_END, "", 0, 0},
    {31, DBG_GROUP, "MinDist Points Options", 29, 0},
    {32, DBG_TOGGLE, "Stop After MinDist Point", 30, 0},
    {33, DBG_TOGGLE, "Stop After MinDist Point Analysis", 31, 0},
    {34, DBG_TOGGLE, "Display MinDist Points", 32, 0},
    {35, DBG_TOGGLE, "Display MinDist Points Analysis", 33, 0},
    {36, DBG_GROUP_END, "", 0, 0},
    {37, DBG_GROUP, "Setting/Options/Actions", 34, 0},
    {38, DBG_TOGGLE, "Create Permanent Curves", 35, 0},
    {39, DBG_TOGGLE, "Display Curve/Position Index", 36, 0},
    {40, DBG_TOGGLE, "Refresh Before Display", 37, 0},
    {41, DBG_GROUP_END, "", 0, 0},
    {42, DBG_BUTTON, "Set View to GBUFF", 0, 0},
    {43, DBG_BUTTON, "Do Cross-Cut", 0, 0},
    {44, DBG_BUTTON, "Debug Gbuff", 0, 1},
    {45, DBG_END, "", 0, 0},
};

// Some labels occur twice, such as "Level (0 == All)" in slots 22 and 27, so only the slot tells
// such rows apart. The slots run on without a break from the record's first value array into its
// second.
constexpr DBG_item_row_s kAnalyticItems[] = {
    {0, DBG_GROUP, "Analytic Camfacet Options", 1, 0},
    {1, DBG_TOGGLE, "Display Base Parameters", 2, 0},
    {2, DBG_TOGGLE, "Display UV-boundary", 3, 0},
    {3, DBG_TOGGLE, "Display Face Boundary", 4, 0},
    {4, DBG_TOGGLE, "Display Offset Face Boundary", 5, 0},
    {5, DBG_TOGGLE, "Display Tessellated Boundary", 6, 0},
    {6, DBG_INTEGER, "Active Face Tag", 7, 0},
    {7, DBG_BUTTON, "Select Active Face", 0, 1},
    {8, DBG_BUTTON, "Display Active Face", 0, 0},
    {9, DBG_INTEGER, "Active Edge Tag", 8, 0},
    {10, DBG_GROUP_END, "", 0, 0},
    {11, DBG_GROUP, "Gbuff Analytic Options", 9, 0},
    {12, DBG_TOGGLE, "Display Cell", 10, 0},
    {13, DBG_TOGGLE, "Display Column", 11, 0},
    {14, DBG_TOGGLE, "Display Row", 12, 0},
    {15, DBG_TOGGLE, "Display Spikes when Building Traces", 13, 0},
    {16, DBG_INTEGER, "Column (-1 == All)", 14, 0},
    {17, DBG_INTEGER, "Row (-1 == All)", 15, 0},
    {18, DBG_BUTTON, "Display Trace/Cell", 0, 0},
    {19, DBG_GROUP_END, "", 0, 0},
    {20, DBG_GROUP, "Refine Between Two Prismatics", 16, 0},
    {21, DBG_TOGGLE, "Display Before Refinement", 17, 0},
    {22, DBG_TOGGLE, "Display After Refinement", 18, 0},
    {23, DBG_TOGGLE, "Display At Refinement", 19, 0},
    {24, DBG_INTEGER, "First Prismatic Entity Tag", 20, 0},
    {25, DBG_INTEGER, "Second Prismatic Entity Tag", 21, 0},
    {26, DBG_INTEGER, "Level (0 == All)", 22, 0},
    {27, DBG_INTEGER, "Loop (-1 == All)", 23, 0},
    {28, DBG_GROUP_END, "", 0, 0},
    {29, DBG_GROUP, "Ctr Display Options", 24, 0},
    {30, DBG_TOGGLE, "Display Level Trace", 25, 0},
    {31, DBG_TOGGLE, "Stop After Display", 26, 0},
    {32, DBG_INTEGER, "Level (0 == All)", 27, 0},
    {33, DBG_INTEGER, "Loop (-1 == All)", 28, 0},
    {34, DBG_GROUP_END, "", 0, 0},
    {35, DBG_GROUP, "Setting/Options/Actions", 29, 0},
    {36, DBG_TOGGLE, "Create Permanent Curves", 30, 0},
    {37, DBG_TOGGLE, "Display Curve Index", 31, 0},
    {38, DBG_TOGGLE, "Display Position Index", 32, 0},
    {39, DBG_TOGGLE, "Display Contacts", 33, 0},
    {40, DBG_TOGGLE, "Refresh Before Display", 34, 0},
    {41, DBG_GROUP_END, "", 0, 0},
    {42, DBG_BUTTON, "Set View to GBUFF", 0, 0},
    {43, DBG_BUTTON, "Do Cross-Cut", 0, 0},
    {44, DBG_BUTTON, "Debug Gbuff", 0, 1},
    {45, DBG_END, "", 0, 0},
};

// Slots of `count` ints (or reals) from `offset` on.
void add_slots(std::vector<DBG_slot_s>& slots, std::size_t offset, std::size_t count, bool real) {
  const std::size_t width = real ? sizeof(double) : sizeof(int);
  // Appends, so the order of the calls for one member fixes its slot numbers. With 4-byte ints, an
  // array of three at offset 8 gives the offsets 8, 12 and 16.
  for (std::size_t k = 0; k < count; ++k) slots.push_back({offset + k * width, real});
}
// The length comes from the record's own declaration, so a longer array there yields more slots
// here and the item table has to follow. The macros name the slots field directly and work only
// inside the MemberTables constructor.
#define DBG_INT_SLOTS(m, Record, member) \
  add_slots(slots[m], offsetof(Record, member), std::extent_v<decltype(Record::member)>, false)
#define DBG_REAL_SLOTS(m, Record, member) \
  add_slots(slots[m], offsetof(Record, member), std::extent_v<decltype(Record::member)>, true)

// The entries in members point into the vectors in slots, so those vectors must not grow once the
// entries are made, and a copy of this object would still point into the original.
struct MemberTables {
  std::array<std::vector<DBG_slot_s>, DBG_MEMBER_COUNT> slots;
  std::array<DBG_member_s, DBG_MEMBER_COUNT> members;
  MemberTables() {
    DBG_INT_SLOTS(DBG_FLOW_PASS, FlowPassDebugger, values);
    DBG_INT_SLOTS(DBG_TTNET, TTNetDebugger, values);
    DBG_INT_SLOTS(DBG_UNCUT_REGION, UncutRegionDebugger, values);
    // The order of these three calls mirrors the table: switches first, then the real parameters,
    // then the settings.
    DBG_INT_SLOTS(DBG_UNCUT_TRACE, UncutTraceDebugger, switches);
    DBG_REAL_SLOTS(DBG_UNCUT_TRACE, UncutTraceDebugger, parameters);
    DBG_INT_SLOTS(DBG_UNCUT_TRACE, UncutTraceDebugger, settings);
    DBG_INT_SLOTS(DBG_GBUFF_TOOLKIT, GbuffToolkitDebug, values);
    DBG_INT_SLOTS(DBG_ANALYTIC, AnalyticProcDebug, values_a);
    DBG_INT_SLOTS(DBG_ANALYTIC, AnalyticProcDebug, values_b);
    // Takes the address and size of the slot vector as they are now, so it may run only after that
    // member's slots are complete.
    auto member = [this](DBG_member_t m, const char* title, const DBG_item_row_s* items, int count, int refresh,
                         std::size_t entry) {
      members[m] = {title, items, count, slots[m].data(), static_cast<int>(slots[m].size()), refresh, entry};
    };
    // The first number is the count of rows, the end row included, and the second the slot of
    // "Refresh Before Display": the last position is 20, hence 21 rows, and the toggle has slot
    // 17. Both must be kept in step with the table by hand.
    member(DBG_FLOW_PASS, "FlowPass Debug", kFlowPassItems, 21, 17, offsetof(FlowPassDebugger, dialog));
    member(DBG_TTNET, "TTNet Debug", kTTNetItems, 16, 12, offsetof(TTNetDebugger, dialog));
    member(DBG_UNCUT_REGION, "Uncut Region Debug", kUncutRegionItems, 23, 19, offsetof(UncutRegionDebugger, dialog));
    member(DBG_UNCUT_TRACE, "UncutTrace Debug", kUncutTraceItems, 29, 24, offsetof(UncutTraceDebugger, dialog));
    member(DBG_GBUFF_TOOLKIT, "GbuffToolkit Debug", kToolkitItems, 46, 37, offsetof(GbuffToolkitDebug, dialog));
    member(DBG_ANALYTIC, "AnalyticProc Debug", kAnalyticItems, 46, 34, offsetof(AnalyticProcDebug, dialog));
  }
};

#undef DBG_INT_SLOTS
#undef DBG_REAL_SLOTS

// Built on the first call and kept until the program or library ends, so references and pointers
// into it stay valid between dialogs.
const MemberTables& member_tables() {
  static const MemberTables tables;
  return tables;
}

// The first-call flags, one per dialog, set when the library is loaded.
struct ProcessorDebugDialogs {
  // Each member needs its own true; an entry left out would start as false, and flow_cut_record
  // would then skip creation for it.
  bool first_call[DBG_MEMBER_COUNT] = {true, true, true, true, true, true};
};
ProcessorDebugDialogs& processor_debug_dialogs() { return host::context().slot<ProcessorDebugDialogs>(); }

// Has the toolkit bring the dialog's data up to date when a group is opened or closed; the 0 goes
// back to the toolkit.
int group_open_close(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  MT_update_dialog_data(cb->dialog);
  return 0;
}

// Setup hook for the dialogs in which no item depends on the state of the record.
int end_item_does_nothing(DLG_cb_data_s*, void*, MT_call_data_s*) { return 0; }

// The flow-cut family: create until a record comes back (the entry is
// written then), afterwards get it.
template <typename Record>
Record* flow_cut_record(DBG_member_t member, Record* (*create)(), Record** (*get)(), int (*entry)()) {
  // Held by reference, so clearing it below changes the stored flag.
  bool& first = processor_debug_dialogs().first_call[member];
  if (first) {
    Record* record = create();
    // A failed creation leaves the flag set, and the next call tries to create again.
    if (record) {
      first = false;
      // Gives the record the function that opened it, so that whoever holds the record can bring
      // up this dialog.
      record->dialog = entry;
    }
    return record;
  }
  // Either level of the pointer may be null; the result is then null, which DBG_local_copy_run
  // answers with Back.
  Record** pointer = get();
  return pointer ? *pointer : nullptr;
}

// Runs as the setup hook, with the local copy as its client. The buffer is looked up in the live
// record because the copy carries only the slot values; without one, the view and cross-cut
// buttons are greyed out while button 44 stays as it is.
int toolkit_sensitivity(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  const DBG_local_copy_s* copy = static_cast<const DBG_local_copy_s*>(client);
  const bool has_buffer = static_cast<const GbuffToolkitDebug*>(copy->record)->gbuff != nullptr;
  mtChangeItemSensitivity(cb->dialog, 42, has_buffer);
  mtChangeItemSensitivity(cb->dialog, 43, has_buffer);
  return 0;
}

// Carries the caller's G-buffer through the untyped client pointer of the action.
struct ToolkitCall {
  void* gbuff;
};

// The answer is the row position of the pressed button. The edited values in the local copy are
// not used here, and the record does not have them yet, so an action works with the settings as
// they were when the dialog opened.
void toolkit_action(int answer, DBG_local_copy_s&, void* client) {
  const ToolkitCall* call = static_cast<const ToolkitCall*>(client);
  GBUFF_s* buffer = static_cast<GBUFF_s*>(call->gbuff);
  switch (answer) {
    case 42: DBG_gbuff_set_view(buffer); break;
    case 43: DBG_gbuff_cross_cut(buffer, GbuffToolkitDebug::GetDebugger(), "Select two points within the current cell"); break;
    case 44: UI_GBUFF_debug(buffer); break;
    default: break;
  }
}

// Frees the selection context on every way out.
struct GitContextScope {
  GIT_context_s* context = GIT_init_context();
  GitContextScope() = default;
  ~GitContextScope() { GIT_free_context(context); }
  // Two owners would free the same context twice, so copying is ruled out.
  GitContextScope(const GitContextScope&) = delete;
  GitContextScope& operator=(const GitContextScope&) = delete;
};

// A template because the two debugger classes offer the same calls, DispPoint and
// CreateCrossCutTrace, and the code relies on nothing else they might share.
template <typename Debugger>
void cross_cut(const GBUFF_s* buffer, Debugger* debugger, const char* cue) {
  if (!buffer || !debugger || !buffer->input) return;
  double points[2][3];
  for (double* point : points) {
    double model[3];
    // Giving up either pick ends the whole cut without a trace; a first point that was already
    // marked stays displayed.
    if (!DBG_gbuff_select_point(buffer, cue, "Points Selection", model)) return;
    // The pick comes back in model coordinates, while the marker and the trace are given points in
    // the buffer's frame.
    DBG_gbuff_to_frame(buffer, model, point);
    debugger->DispPoint(point, COLOR_ask_closest_color_in_displayed_part(95));
  }
  debugger->CreateCrossCutTrace(points[0], points[1]);
}

}  // namespace

// The member is used as an index without a check, so it must be below DBG_MEMBER_COUNT.
const DBG_member_s& DBG_ask_member(DBG_member_t member) { return member_tables().members[member]; }

// Slots 1 to 6 index the pointer array in UI_FLAT_LEVELS_debug and must keep its order. There is
// no end row, so this dialog has no setup hook.
const DBG_item_row_s DBG_kFlatLevelsItems[11] = {
    {0, DBG_LABEL, "Find Flat Levels", 0, 0},
    {1, DBG_TOGGLE, "Stop and Mark Each Face", 1, 0},
    {2, DBG_TOGGLE, "Mark Flat Face", 2, 0},
    {3, DBG_SEPARATOR, "", 0, 0},
    {4, DBG_LABEL, "Flat regions", 0, 0},
    {5, DBG_TOGGLE, "Display Region Start", 3, 0},
    {6, DBG_TOGGLE, "Display Region End", 4, 0},
    {7, DBG_SEPARATOR, "", 0, 0},
    {8, DBG_LABEL, "Localise", 0, 0},
    {9, DBG_TOGGLE, "Display Localise Start", 5, 0},
    {10, DBG_TOGGLE, "Display Localise End", 6, 0},
};

// ---- the common run ----------------------------------------------------------------------

bool DBG_is_final_answer(int answer) {
  // Other answers, such as the position of a button, keep the dialog loops running.
  return answer == MT_ANSWER_OK || answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL;
}

void DBG_copy_in(DBG_local_copy_s* copy) {
  const DBG_member_s& m = *copy->member;
  const char* base = static_cast<const char*>(copy->record);
  // Slot k + 1 takes entry k, as the tables count from 1; index 0 of both arrays stays free for
  // rows without a value. The copy's arrays therefore need room for one more than slot_count.
  for (int k = 0; k < m.slot_count; ++k) {
    // A slot number is used in only one of the two arrays, so real and int values never compete
    // for the same number.
    if (m.slots[k].real)
      std::memcpy(&copy->reals[k + 1], base + m.slots[k].offset, sizeof(double));
    else
      std::memcpy(&copy->ints[k + 1], base + m.slots[k].offset, sizeof(int));
  }
}

// The mirror of DBG_copy_in. It writes each slot whether or not the user changed it, so a change
// made to such a field elsewhere while the dialog was up is overwritten.
void DBG_copy_out(const DBG_local_copy_s* copy) {
  const DBG_member_s& m = *copy->member;
  char* base = static_cast<char*>(copy->record);
  for (int k = 0; k < m.slot_count; ++k) {
    if (m.slots[k].real)
      std::memcpy(base + m.slots[k].offset, &copy->reals[k + 1], sizeof(double));
    else
      std::memcpy(base + m.slots[k].offset, &copy->ints[k + 1], sizeof(int));
  }
}

// The items keep pointers into ints and reals, so both arrays must live until the dialog has
// ended. Values the user enters land there directly.
void DBG_build_items(const DBG_item_row_s* rows, int count, int* ints, double* reals, MT_callback_fn end_fn,
                     void* end_client, std::vector<MT_item_s>* items) {
  // Sized once, before any address is taken, so the item pointers used in the loop stay valid.
  items->assign(static_cast<std::size_t>(count), MT_item_s{});
  for (int i = 0; i < count; ++i) {
    const DBG_item_row_s& row = rows[i];
    MT_item_s* item = &(*items)[i];
    switch (row.kind) {
      case DBG_GROUP:
        MT_initialize_item(item, MT_KIND_COLLAPSIBLE_BEGIN, row.label);
        // A group has a value of its own, which is why group rows take up a slot in the tables.
        item->int_value = &ints[row.slot];
        MT_add_callback(item, MT_REASON_VALUE_CHANGED, group_open_close, nullptr);
        break;
      case DBG_GROUP_END: MT_initialize_item(item, MT_KIND_COLLAPSIBLE_END, ""); break;
      case DBG_TOGGLE:
        MT_initialize_item(item, MT_KIND_TOGGLE, row.label);
        item->int_value = &ints[row.slot];
        break;
      case DBG_INTEGER:
        MT_initialize_item(item, MT_KIND_INTEGER, row.label);
        item->int_value = &ints[row.slot];
        break;
      case DBG_REAL:
        MT_initialize_item(item, MT_KIND_REAL, row.label);
        item->real_value = &reals[row.slot];
        break;
      case DBG_OPTION:
        MT_initialize_item(item, MT_KIND_OPTION_MENU, row.label);
        item->int_value = &ints[row.slot];
        break;
      case DBG_LABEL: MT_initialize_item(item, MT_KIND_LABEL, row.label); break;
      case DBG_SEPARATOR: MT_initialize_item(item, MT_KIND_SEPARATOR, ""); break;
      case DBG_BUTTON:
        MT_initialize_item(item, MT_KIND_BUTTON, row.label);
        // Only rows with a layout value get the centring attribute.
        if (row.layout) mtVaAddExtendedAttributes(item, {{MT_ATTR_CENTER, {}}});
        break;
      case DBG_END:
        MT_initialize_item(item, MT_KIND_SETUP_HOOK, "");
        // The end row shows nothing to the user; it carries the function the toolkit calls for the
        // dialog as a whole, along with its client.
        item->dialog_fn = end_fn;
        item->dialog_client = end_client;
        break;
    }
  }
}

// Lets the dialog edit a local copy and writes it to the record once, after a final answer. The
// record must outlive the call, and the item table, slots and refresh slot come from the member's
// entry.
int DBG_local_copy_run(DBG_member_t member, void* record, MT_callback_fn end_fn, DBG_action_fn action,
                       void* action_client) {
  // Covers a debugger that could not be created or found: no dialog appears and the caller sees
  // Back.
  if (!record) return MT_ANSWER_BACK;
  const DBG_member_s& m = DBG_ask_member(member);
  DBG_local_copy_s copy;
  copy.record = record;
  copy.member = &m;
  DBG_copy_in(&copy);
  int answer = MT_ANSWER_BACK;
  while (true) {
    std::vector<MT_item_s> items;
    // The items are made anew each round, but they point at the same copy, so edits made before a
    // button press are still there when the dialog returns.
    DBG_build_items(m.items, m.item_count, copy.ints, copy.reals, end_fn, &copy, &items);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    answer = mtDialogExtended("Select Debugging Options", m.title, m.item_count, items.data(), &attrs);
    if (DBG_is_final_answer(answer)) break;
    // A button without callback ended the dialog: its action runs, nothing
    // is written back, the dialog comes again.
    if (answer >= 0 && answer < m.item_count && m.items[answer].kind == DBG_BUTTON && action)
      action(answer, copy, action_client);
  }
  // Tests the value just chosen in the dialog, before it reaches the record, so switching the
  // toggle on refreshes the display straight away.
  if (copy.ints[m.refresh_slot]) DSS_refresh_display();
  // Back and Cancel end the loop as OK does, so the edits are written in all three cases.
  DBG_copy_out(&copy);
  return answer;
}

// ---- the members ---------------------------------------------------------------------

int UI_FLOWPASS_debug_dialog() {
  // Passes its own address as the entry to be stored in a newly created record. The three dialogs
  // after it follow the same pattern with their own factory pair.
  FlowPassDebugger* record = flow_cut_record<FlowPassDebugger>(DBG_FLOW_PASS, &FcutFactory::CreateFlowPassDebugger,
                                                               &FcutFactory::GetFlowPassDebugger,
                                                               UI_FLOWPASS_debug_dialog);
  // The table has no button rows, so there is no action to supply.
  return DBG_local_copy_run(DBG_FLOW_PASS, record, end_item_does_nothing, nullptr, nullptr);
}

int UI_TTNET_debug_dialog() {
  TTNetDebugger* record = flow_cut_record<TTNetDebugger>(DBG_TTNET, &FcutFactory::CreateTTNetDebugger,
                                                         &FcutFactory::GetTTNetDebugger, UI_TTNET_debug_dialog);
  return DBG_local_copy_run(DBG_TTNET, record, end_item_does_nothing, nullptr, nullptr);
}

int UI_UNCUTREG_debug_dialog() {
  UncutRegionDebugger* record = flow_cut_record<UncutRegionDebugger>(
      DBG_UNCUT_REGION, &FcutFactory::CreateUncutRegionDebugger, &FcutFactory::GetUncutRegionDebugger,
      UI_UNCUTREG_debug_dialog);
  return DBG_local_copy_run(DBG_UNCUT_REGION, record, end_item_does_nothing, nullptr, nullptr);
}

int UI_UNCUTTRACE_debug_dialog() {
  // The one record here with real values; its angles, ratio, weights and distance pass through the
  // reals of the local copy.
  UncutTraceDebugger* record = flow_cut_record<UncutTraceDebugger>(
      DBG_UNCUT_TRACE, &FcutFactory::CreateUncutTraceDebugger, &FcutFactory::GetUncutTraceDebugger,
      UI_UNCUTTRACE_debug_dialog);
  return DBG_local_copy_run(DBG_UNCUT_TRACE, record, end_item_does_nothing, nullptr, nullptr);
}

int UI_GBUFFTOOLKIT_debug_dialog(void* gbuff) {
  GbuffToolkitDebug* record = GbuffToolkitDebug::GetDebugger();
  bool& first = processor_debug_dialogs().first_call[DBG_GBUFF_TOOLKIT];
  // The flag is cleared only when there is a record to write to, so a null debugger leaves the
  // entry to be stored by a later call.
  if (first && record) {
    first = false;
    record->dialog = UI_GBUFFTOOLKIT_debug_dialog;
  }
  // Lives on the stack, which is enough because the dialog loop and its actions finish before this
  // function returns.
  ToolkitCall call{gbuff};
  return DBG_local_copy_run(DBG_GBUFF_TOOLKIT, record, toolkit_sensitivity, toolkit_action, &call);
}

int UI_FLAT_LEVELS_debug() {
  // An existing record is used as it stands, so reopening the dialog shows the last choices and
  // not the starting values.
  FLAT_LEVELS_debug_options_s* options = FLAT_LEVELS__ask_debug_ptr();
  if (!options) {
    options = FLAT_LEVELS__create_debug_options();
    if (!options) return MT_ANSWER_BACK;  // no record: nothing written through it
    // Starting values for a new record: flat faces are marked without stopping, the region end and
    // both localise displays are on, and the region start is off.
    options->stop_and_mark_each_face = 0;
    options->mark_flat_face = 1;
    options->display_region_start = 0;
    options->display_region_end = 1;
    options->display_localise_start = 1;
    options->display_localise_end = 1;
    options->dialog = UI_FLAT_LEVELS_debug;
  }
  // Value k of the table is the k-th switch of the record.
  int* values[7] = {nullptr,
                    &options->stop_and_mark_each_face,
                    &options->mark_flat_face,
                    &options->display_region_start,
                    &options->display_region_end,
                    &options->display_localise_start,
                    &options->display_localise_end};
  int answer = MT_ANSWER_BACK;
  do {
    std::vector<MT_item_s> items;
    // Only there to give DBG_build_items valid addresses for slots 0 to 6; the loop below points
    // the value items at the record instead.
    int unused_ints[7] = {};
    double unused_reals[1] = {};
    DBG_build_items(DBG_kFlatLevelsItems, 11, unused_ints, unused_reals, nullptr, nullptr, &items);
    // The toggles act on the record itself, unlike the local-copy dialogs, so a change counts at
    // once and Cancel does not undo it. Labels and separators have slot 0 and are skipped.
    for (const DBG_item_row_s& row : DBG_kFlatLevelsItems)
      if (row.slot > 0) items[row.pos].int_value = values[row.slot];
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    answer = mtDialogExtended("Select Debugging Options", "Flat Levels Debugging", 11, items.data(), &attrs);
  } while (!DBG_is_final_answer(answer));
  return answer;
}

// ---- shared G-buffer routines ------------------------------------------------------------

void DBG_gbuff_set_view(const GBUFF_s* buffer) {
  if (!buffer) return;
  const tag_t view = DSS_VIEW_ask_work_view();
  if (view == NULL_TAG) return;
  // Identity, used as it is when the buffer has no frame, so the view is then aligned with the
  // model axes.
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (buffer->has_frame && buffer->frame) {
    // The frame's axes become the rows of the matrix, x first.
    std::memcpy(matrix, buffer->frame->x_axis, sizeof(double) * 3);
    std::memcpy(matrix + 3, buffer->frame->y_axis, sizeof(double) * 3);
    std::memcpy(matrix + 6, buffer->frame->z_axis, sizeof(double) * 3);
  }
  base_Display_OrientView(DSS_VIEW_ask_active_vseq_of_tag(view), matrix);
}

void DBG_gbuff_to_frame(const GBUFF_s* buffer, const double model[3], double local[3]) {
  if (!buffer || !buffer->has_frame || !buffer->frame) {
    // A move and not a plain copy, so the caller may pass the same array for input and output.
    std::memmove(local, model, sizeof(double) * 3);
    return;
  }
  const GBUFF_frame_s& f = *buffer->frame;
  // The difference is taken before anything is written, so overlapping arrays work on this path
  // too.
  const double d[3] = {model[0] - f.origin[0], model[1] - f.origin[1], model[2] - f.origin[2]};
  const double* axes[3] = {f.x_axis, f.y_axis, f.z_axis};
  // Projects the offset from the origin onto each axis. With origin (10,0,0), x axis (0,1,0), y
  // axis (-1,0,0) and z axis (0,0,1), the model point (10,5,0) has the offset (0,5,0) and becomes
  // (5,0,0).
  for (int k = 0; k < 3; ++k) local[k] = d[0] * axes[k][0] + d[1] * axes[k][1] + d[2] * axes[k][2];
}

// Undoes DBG_gbuff_to_frame as long as the frame's axes are unit vectors at right angles to each
// other, because it sums along the axes without inverting a matrix.
void DBG_gbuff_to_model(const GBUFF_s* buffer, const double local[3], double model[3]) {
  if (!buffer || !buffer->has_frame || !buffer->frame) {
    std::memmove(model, local, sizeof(double) * 3);
    return;
  }
  const GBUFF_frame_s& f = *buffer->frame;
  // Copied first because model may be the same array as local, and each result component needs all
  // three inputs.
  const double l[3] = {local[0], local[1], local[2]};
  // With the frame of the example above, local (5,0,0) gives the origin plus 5 times the x axis,
  // (10,5,0), the starting point again.
  for (int k = 0; k < 3; ++k) model[k] = f.origin[k] + l[0] * f.x_axis[k] + l[1] * f.y_axis[k] + l[2] * f.z_axis[k];
}

bool DBG_gbuff_select_point(const GBUFF_s* buffer, const char* cue, const char* title, double model[3]) {
  // Declared first so that the context is released on both the failed and the successful return.
  GitContextScope scope;
  GIT_set_gesture_mask(scope.context, 1);
  SEL_set_options_mask(scope.context, 0x8000000);
  // The buffer's first input object is put on the selection list before the user picks; with no
  // buffer, input or objects the list is left as it came.
  if (buffer && buffer->input && !buffer->input->objects.empty()) {
    const GBUFF_input_object_s& first = buffer->input->objects.front();
    SEL_selected_object_s seed;
    SEL_initialize_selected_object(&seed, first.tag, first.type, first.subtype);
    SEL_add_to_list(GIT_ask_selection_list(scope.context), seed);
  }
  SEL_view_data_s view;
  double screen[3] = {0, 0, 0};
  // Only the answer 5 counts as a picked point. With any other, model stays unwritten, so callers
  // must test the result before using it.
  if (SEL_select_single(cue, title, 0, nullptr, scope.context, &view, screen) != 5) return false;
  // Needs the view data from the selection along with the screen position to work out the model
  // point.
  map505(&view, screen, model);
  return true;
}

// The two overloads give other source files access to the template, which is local to this one;
// the type of the debugger selects between them.
void DBG_gbuff_cross_cut(const GBUFF_s* buffer, GbuffToolkitDebug* debugger, const char* cue) {
  cross_cut(buffer, debugger, cue);
}

void DBG_gbuff_cross_cut(const GBUFF_s* buffer, AnalyticProcDebug* debugger, const char* cue) {
  cross_cut(buffer, debugger, cue);
}
