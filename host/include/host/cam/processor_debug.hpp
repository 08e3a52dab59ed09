// The CAM processors' debuggers: records the processor library owns, in
// which each processor keeps its developer debug settings and the entry of
// the dialog that edits them (the dialog stores it; the processor calls it
// at its stop points). Records are made on request and live until the host
// context ends; a test may make a maker refuse (give no record) to see what
// a caller does then.
//
// Every record starts with members the processor keeps for itself, then the
// dialog entry, then the values in a fixed order and width (32-bit ints,
// 64-bit reals where a record says so).
#pragma once

#include <string>
#include <vector>

#include "host/geom/part.hpp"

namespace ZQS::Cam {

// The four debuggers of the flow-cut processor.
struct FlowPassDebugger {
  int processor_state[2];
  int (*dialog)();
  int values[17];
};
struct TTNetDebugger {
  int processor_state[2];
  int (*dialog)();
  int values[12];
};
struct UncutRegionDebugger {
  int processor_state[2];
  int (*dialog)();
  int values[19];
};
struct UncutTraceDebugger {
  int processor_state[2];
  int (*dialog)();
  int switches[15];     // values 1 to 15
  double parameters[7];  // values 16 to 22
  int settings[2];      // values 23 and 24
};

// Creates the debugger on first request (later requests answer the same
// record); Get answers the address of the record pointer (the pointer is
// null while none was created).
class FcutFactory {
 public:
  static FlowPassDebugger* CreateFlowPassDebugger();
  static FlowPassDebugger** GetFlowPassDebugger();
  static TTNetDebugger* CreateTTNetDebugger();
  static TTNetDebugger** GetTTNetDebugger();
  static UncutRegionDebugger* CreateUncutRegionDebugger();
  static UncutRegionDebugger** GetUncutRegionDebugger();
  static UncutTraceDebugger* CreateUncutTraceDebugger();
  static UncutTraceDebugger** GetUncutTraceDebugger();
};

// A point a debugger showed, and a cross-cut trace it made.
struct DebugPointShown {
  double point[3];
  int colour;
};
struct DebugCrossCut {
  double first[3];
  double second[3];
};

// The G-buffer toolkit's debugger: 37 int values, then the G-buffer the
// processor works on.
class GbuffToolkitDebug {
 public:
  int processor_state[2];
  int (*dialog)(void* gbuff);
  int values[37];
  void* gbuff;

  // The debugger of the toolkit; null while the toolkit has none (a test
  // makes it available).
  static GbuffToolkitDebug* GetDebugger();
  // Draws a marker at the point (buffer frame) in the colour; recorded.
  void DispPoint(const double point[3], int colour);
  // Makes the cross-cut trace between two points of the buffer; recorded.
  void CreateCrossCutTrace(const double first[3], const double second[3]);
};

// The analytic processor's debugger: values 1 to 28, one member of its own,
// values 29 to 34, then its G-buffer and facet model.
class AnalyticProcDebug {
 public:
  int processor_state[2];
  int (*dialog)(void* gbuff, void* camfacets);
  int values_a[28];  // values 1 to 28
  int own_member;    // the processor's; no dialog touches it
  int values_b[6];   // values 29 to 34
  void* gbuff;
  void* camfacets;

  static AnalyticProcDebug* GetDebugger();
  void SetGbuff(void* buffer);
  void SetCamfacets(void* model);
  // Draws an analytic face of the facet model (recorded by tag).
  void DisplayAnalyticEntity(tag_t entity);
  // Draws the traces of the debugger's G-buffer (recorded).
  void DispGbuffTraces();
  void DispPoint(const double point[3], int colour);
  void CreateCrossCutTrace(const double first[3], const double second[3]);
};

}  // namespace ZQS::Cam

// The flat-level finder's options: six switches, then the dialog entry.
struct FLAT_LEVELS_debug_options_s {
  int stop_and_mark_each_face;
  int mark_flat_face;
  int display_region_start;
  int display_region_end;
  int display_localise_start;
  int display_localise_end;
  int (*dialog)();
};
// The options; null while none were created.
FLAT_LEVELS_debug_options_s* FLAT_LEVELS__ask_debug_ptr();
// Creates the options (all zero, no entry); null when the maker refuses.
FLAT_LEVELS_debug_options_s* FLAT_LEVELS__create_debug_options();

namespace host::cam {

// Which maker a test switches.
enum class DebuggerKind { FlowPass, TTNet, UncutRegion, UncutTrace, GbuffToolkit, Analytic, FlatLevels };
// Whether the maker gives a record (true at start). A refusing maker answers
// null and makes nothing; the toolkit and analytic debuggers come into being
// the first time they are asked while available.
void set_debugger_available(DebuggerKind kind, bool available);
// Takes a made debugger away again (the processor library dropped it).
void drop_debugger(DebuggerKind kind);

// The processor reaches a stop point: the dialog entry stored in the record
// is called (with the toolkit's or analytic debugger's own G-buffer and
// facet model as arguments). Answers the dialog's answer, or 0 when there is
// no record or no entry stored.
int debugger_stop(DebuggerKind kind);

// What the debuggers showed and made in this context, oldest first.
const std::vector<ZQS::Cam::DebugPointShown>& debugger_points();
const std::vector<ZQS::Cam::DebugCrossCut>& debugger_cross_cuts();
// Calls of the analytic debugger's displays: "entity <tag>", "traces".
const std::vector<std::string>& analytic_displays();

}  // namespace host::cam
