/*
 * Holds the processors' debug records, at most one of each kind per host context, and the points,
 * cross cuts and displays sent through them. A Create or GetDebugger call makes a record on first
 * use through make_once, and later calls return the same one. debugger_stop then runs the record's
 * dialog if one is set. Points and cross cuts are both stored and drawn at once, and they stay
 * listed after the record is dropped.
 */
#include "host/cam/processor_debug.hpp"

#include <memory>

#include "host/context.hpp"
#include "host/geom/display.hpp"

namespace {

using namespace ZQS::Cam;

// Sizes the `refused` array, which is indexed by DebuggerKind, so it must grow with that
// enumeration.
constexpr int kKinds = 7;

struct ProcessorDebugState {
  bool refused[kKinds] = {};
  std::unique_ptr<FlowPassDebugger> flow_pass;
  // Mirrors the owner above it. Callers are given the address of this pointer and read it later,
  // so the two must be changed together.
  FlowPassDebugger* flow_pass_ptr = nullptr;
  std::unique_ptr<TTNetDebugger> ttnet;
  TTNetDebugger* ttnet_ptr = nullptr;
  std::unique_ptr<UncutRegionDebugger> uncut_region;
  UncutRegionDebugger* uncut_region_ptr = nullptr;
  std::unique_ptr<UncutTraceDebugger> uncut_trace;
  UncutTraceDebugger* uncut_trace_ptr = nullptr;
  std::unique_ptr<GbuffToolkitDebug> toolkit;
  std::unique_ptr<AnalyticProcDebug> analytic;
  std::unique_ptr<FLAT_LEVELS_debug_options_s> flat_levels;
  std::vector<DebugPointShown> points;
  std::vector<DebugCrossCut> cross_cuts;
  std::vector<std::string> analytic_displays;
};
ProcessorDebugState& processor_debug_state() { return host::context().slot<ProcessorDebugState>(); }

bool maker_refused(host::cam::DebuggerKind kind) { return processor_debug_state().refused[static_cast<int>(kind)]; }

// Makes the record once (value-initialised: every value 0, no entry).
template <typename Record>
Record* make_once(std::unique_ptr<Record>& owner, Record*& pointer, host::cam::DebuggerKind kind) {
  // A refusal counts only while there is no record: one made earlier is still returned after its
  // kind has been made unavailable.
  if (!owner) {
    if (maker_refused(kind)) return nullptr;
    owner = std::make_unique<Record>();
    pointer = owner.get();
  }
  return owner.get();
}

void record_point(const double point[3], int colour) {
  // The coordinates are copied, so the caller's array may go away after the call.
  processor_debug_state().points.push_back({{point[0], point[1], point[2]}, colour});
  DSS_TEMP_attrib_s attrib;
  attrib.color = colour;
  DSS_TEMP_display_markers(2, 1, point, attrib);
}

void record_cross_cut(const double first[3], const double second[3]) {
  processor_debug_state().cross_cuts.push_back(
      {{first[0], first[1], first[2]}, {second[0], second[1], second[2]}});
  DSS_TEMP_attrib_s attrib;
  DSS_TEMP_display_line(attrib, first, second);
}

}  // namespace

namespace ZQS::Cam {

FlowPassDebugger* FcutFactory::CreateFlowPassDebugger() {
  ProcessorDebugState& s = processor_debug_state();
  return make_once(s.flow_pass, s.flow_pass_ptr, host::cam::DebuggerKind::FlowPass);
}
// Returns the address of the pointer and makes nothing: the caller reads null through it until
// CreateFlowPassDebugger has made the record, and null again after drop_debugger.
FlowPassDebugger** FcutFactory::GetFlowPassDebugger() { return &processor_debug_state().flow_pass_ptr; }
TTNetDebugger* FcutFactory::CreateTTNetDebugger() {
  ProcessorDebugState& s = processor_debug_state();
  return make_once(s.ttnet, s.ttnet_ptr, host::cam::DebuggerKind::TTNet);
}
TTNetDebugger** FcutFactory::GetTTNetDebugger() { return &processor_debug_state().ttnet_ptr; }
UncutRegionDebugger* FcutFactory::CreateUncutRegionDebugger() {
  ProcessorDebugState& s = processor_debug_state();
  return make_once(s.uncut_region, s.uncut_region_ptr, host::cam::DebuggerKind::UncutRegion);
}
UncutRegionDebugger** FcutFactory::GetUncutRegionDebugger() { return &processor_debug_state().uncut_region_ptr; }
UncutTraceDebugger* FcutFactory::CreateUncutTraceDebugger() {
  ProcessorDebugState& s = processor_debug_state();
  return make_once(s.uncut_trace, s.uncut_trace_ptr, host::cam::DebuggerKind::UncutTrace);
}
UncutTraceDebugger** FcutFactory::GetUncutTraceDebugger() { return &processor_debug_state().uncut_trace_ptr; }

GbuffToolkitDebug* GbuffToolkitDebug::GetDebugger() {
  ProcessorDebugState& s = processor_debug_state();
  // This kind hands out no pointer address, so the pointer that make_once fills is thrown away.
  GbuffToolkitDebug* unused = nullptr;
  return make_once(s.toolkit, unused, host::cam::DebuggerKind::GbuffToolkit);
}
void GbuffToolkitDebug::DispPoint(const double point[3], int colour) { record_point(point, colour); }
void GbuffToolkitDebug::CreateCrossCutTrace(const double first[3], const double second[3]) {
  record_cross_cut(first, second);
}

AnalyticProcDebug* AnalyticProcDebug::GetDebugger() {
  ProcessorDebugState& s = processor_debug_state();
  AnalyticProcDebug* unused = nullptr;
  return make_once(s.analytic, unused, host::cam::DebuggerKind::Analytic);
}
// Only the address is kept, for debugger_stop to pass to the dialog; nothing here frees the
// buffer.
void AnalyticProcDebug::SetGbuff(void* buffer) { gbuff = buffer; }
void AnalyticProcDebug::SetCamfacets(void* model) { camfacets = model; }
void AnalyticProcDebug::DisplayAnalyticEntity(tag_t entity) {
  processor_debug_state().analytic_displays.push_back("entity " + std::to_string(entity));
}
void AnalyticProcDebug::DispGbuffTraces() { processor_debug_state().analytic_displays.push_back("traces"); }
void AnalyticProcDebug::DispPoint(const double point[3], int colour) { record_point(point, colour); }
void AnalyticProcDebug::CreateCrossCutTrace(const double first[3], const double second[3]) {
  record_cross_cut(first, second);
}

}  // namespace ZQS::Cam

// Null until FLAT_LEVELS__create_debug_options has made the options; asking does not make them.
FLAT_LEVELS_debug_options_s* FLAT_LEVELS__ask_debug_ptr() { return processor_debug_state().flat_levels.get(); }

FLAT_LEVELS_debug_options_s* FLAT_LEVELS__create_debug_options() {
  ProcessorDebugState& s = processor_debug_state();
  FLAT_LEVELS_debug_options_s* unused = nullptr;
  return make_once(s.flat_levels, unused, host::cam::DebuggerKind::FlatLevels);
}

namespace host::cam {

void set_debugger_available(DebuggerKind kind, bool available) {
  processor_debug_state().refused[static_cast<int>(kind)] = !available;
}

// Owner and mirror pointer are cleared together, so a caller holding the pointer's address reads
// null and not a freed record. A pointer to the record itself is invalid afterwards.
void drop_debugger(DebuggerKind kind) {
  ProcessorDebugState& s = processor_debug_state();
  switch (kind) {
    case DebuggerKind::FlowPass: s.flow_pass.reset(); s.flow_pass_ptr = nullptr; break;
    case DebuggerKind::TTNet: s.ttnet.reset(); s.ttnet_ptr = nullptr; break;
    case DebuggerKind::UncutRegion: s.uncut_region.reset(); s.uncut_region_ptr = nullptr; break;
    case DebuggerKind::UncutTrace: s.uncut_trace.reset(); s.uncut_trace_ptr = nullptr; break;
    case DebuggerKind::GbuffToolkit: s.toolkit.reset(); break;
    case DebuggerKind::Analytic: s.analytic.reset(); break;
    case DebuggerKind::FlatLevels: s.flat_levels.reset(); break;
  }
}

// Answers 0 both when the kind has no record and when its record has no dialog, so a 0 does not
// tell whether a dialog ran.
int debugger_stop(DebuggerKind kind) {
  ProcessorDebugState& s = processor_debug_state();
  switch (kind) {
    case DebuggerKind::FlowPass: return s.flow_pass && s.flow_pass->dialog ? s.flow_pass->dialog() : 0;
    case DebuggerKind::TTNet: return s.ttnet && s.ttnet->dialog ? s.ttnet->dialog() : 0;
    case DebuggerKind::UncutRegion: return s.uncut_region && s.uncut_region->dialog ? s.uncut_region->dialog() : 0;
    case DebuggerKind::UncutTrace: return s.uncut_trace && s.uncut_trace->dialog ? s.uncut_trace->dialog() : 0;
    case DebuggerKind::GbuffToolkit: return s.toolkit && s.toolkit->dialog ? s.toolkit->dialog(s.toolkit->gbuff) : 0;
    case DebuggerKind::Analytic:
      return s.analytic && s.analytic->dialog ? s.analytic->dialog(s.analytic->gbuff, s.analytic->camfacets) : 0;
    case DebuggerKind::FlatLevels: return s.flat_levels && s.flat_levels->dialog ? s.flat_levels->dialog() : 0;
  }
  return 0;
}

// This and the two below return references into the context's state, so they show later additions
// and end with the context.
const std::vector<DebugPointShown>& debugger_points() { return processor_debug_state().points; }
const std::vector<DebugCrossCut>& debugger_cross_cuts() { return processor_debug_state().cross_cuts; }
const std::vector<std::string>& analytic_displays() { return processor_debug_state().analytic_displays; }

}  // namespace host::cam
