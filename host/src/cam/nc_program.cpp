/*
 * Turns the records of a tool path into events of a postprocessor and passes each event's output
 * to a sink. Lengths arrive in the units from_ and are converted to to_ only when they are put
 * into the post's variables, so the position and all checks stay in the input units. Spindle,
 * coolant and feed requests are only remembered; the next move puts them out if they are not in
 * force. A program starts with start_program, each path runs from start_path to end_path, and
 * end_program closes it.
 */
#include "host/cam/nc_program.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "adapters.hpp"
#include "geom/vector_ops.hpp"
#include "host/cam/output_manager.hpp"
#include "host/cam/output_units.hpp"
#include "host/error.hpp"

namespace host::cam {

namespace {

using host::geom::Vec3;

// An arc's radius may differ from the distances of its start and end from
// its centre by this much (in millimetres): four decimals of a CL file give
// less than a thousandth.
constexpr double kArcToleranceMm = 0.01;

// Used for the texts of refusals, not for program output: 12.5 reads "12.5000".
std::string nc_length_text(double value) { return host::format("%.4f", value); }

[[noreturn]] void refuse_record(const std::string& why) { ERROR_raise(ZAD_kRecordRefused, __FILE__, __LINE__, why); }

// The variables the events read and the events, each looked up once: an
// event runs for every motion of a path.
enum Variable : std::size_t {
  kOutputUnit, kOperationName, kToolName, kEventName, kHelperText, kToolAxisI, kToolAxisJ, kToolAxisK,
  kToolNumber, kSpindleSpeed, kSpindleDirection, kCoolantMode, kFeedRate, kFeedMode, kFeedUnit, kPosX, kPosY,
  kPosZ, kArcCenterX, kArcCenterY, kArcCenterZ, kArcI, kArcJ, kArcK, kArcRadius, kArcDirection, kCycleRapidTo,
  kCycleDepth, kCyclePeck, kVariableCount
};
// Indexed by Variable, so both lists must keep the same order. A variable added to one needs its
// name at the same place in the other; a name left out would shift those after it and leave a null
// at the end.
constexpr const char* kVariableNames[kVariableCount] = {
    "mom_output_unit", "mom_operation_name", "mom_tool_name", "mom_event_name", "mom_helper_text",
    "mom_tool_axis_i", "mom_tool_axis_j", "mom_tool_axis_k", "mom_tool_number", "mom_spindle_speed",
    "mom_spindle_direction", "mom_coolant_mode", "mom_feed_rate", "mom_feed_mode", "mom_feed_unit", "mom_pos_x",
    "mom_pos_y", "mom_pos_z", "mom_arc_center_x", "mom_arc_center_y", "mom_arc_center_z", "mom_arc_i", "mom_arc_j",
    "mom_arc_k", "mom_arc_radius", "mom_arc_direction", "mom_cycle_rapid_to", "mom_cycle_depth", "mom_cycle_peck"};

enum Event : std::size_t {
  kStartOfProgram, kSafeStartMm, kSafeStartIn, kStartOfPath, kUserEvent, kHelper, kToolAxis, kToolChange,
  kSpindleOn, kSpindleOff, kCoolantOn, kCoolantOff, kFeedChange, kRapidMove, kLinearMove, kCircularMove,
  kCycleDrill, kCycleDeep, kCycleOff, kEndOfPath, kEndOfProgram, kEventCount
};
// Indexed by Event in the same way; the order of the two lists must match.
constexpr const char* kEventNames[kEventCount] = {
    "Start_of_Program", "Safe_Start_MM", "Safe_Start_IN", "Start_of_Path", "User_Event", "Helper", "Tool_Axis",
    "Tool_Change", "Spindle_On", "Spindle_Off", "Coolant_On", "Coolant_Off", "Feed_Change", "Rapid_Move",
    "Linear_Move", "Circular_Move", "Cycle_Drill", "Cycle_Deep", "Cycle_Off", "End_of_Path", "End_of_Program"};

}  // namespace

struct NcProgram::Lookups {
  std::array<ZAD_TCL::Name, kVariableCount> variables;
  std::array<ZQS::ZAD_OBJECT::Event, kEventCount> events;
};

NcProgram::NcProgram(ZQS::ZAD_OBJECT& post, std::string name, int from, int to, Sink sink)
    : post_(post), name_(std::move(name)), from_(from), to_(to), sink_(std::move(sink)),
      lookups_(std::make_unique<Lookups>()) {
  // Every event's output goes to the sink, the post keeps none: without a
  // sink the program would be lost.
  if (!sink_)
    ERROR_internal(__FILE__, __LINE__,
                   "the NC program of the postprocessor \"" + name_ + "\" has no output sink: its blocks would be lost");
  // Resolving the names here lets the later calls go by index, without a search by text for every
  // motion.
  for (std::size_t i = 0; i < kVariableCount; ++i) lookups_->variables[i] = post_.interpreter().name(kVariableNames[i]);
  for (std::size_t i = 0; i < kEventCount; ++i) lookups_->events[i] = post_.event(kEventNames[i]);
  // Set once, before the first event, so that even Start_of_Program can read the output unit.
  set_text(kOutputUnit, CL_unit_text(to_));
}

// Defaulted here, where Lookups is a complete type, as the unique_ptr needs in order to delete it.
NcProgram::~NcProgram() = default;

double NcProgram::arc_tolerance() const {
  // Converted to the input units, because arc() compares it with distances in those units: for
  // inches 0.01 mm becomes about 0.0004.
  return CL_convert(CL_QUANTITY_RADIUS, kArcToleranceMm, CL_UNITS_MM, from_);
}

void NcProgram::run(std::size_t event) {
  post_.run_event(lookups_->events[event]);
  sink_(post_.event_output());
  // Each event's output goes to the sink: the post keeps none of it.
  post_.discard_output();
}

// Raises an error when the post has neither a procedure nor a block for the event. Callers use it
// before run() where a missing handler would drop something the machine needs; events such as
// Start_of_Path or Helper run without it.
void NcProgram::require(std::size_t event, const char* record) const {
  const ZQS::ZAD_OBJECT::Event entry = lookups_->events[event];
  if (post_.handles(entry)) return;
  const std::string& name = entry->name();
  ERROR_raise(ZAD_kHandlerError, __FILE__, __LINE__,
              "the postprocessor \"" + name_ + "\" has no handler for " + record + " (event " + name +
                  ": neither a procedure ZAD_" + name + " nor a block " + name + " in its definition file)");
}

void NcProgram::set_text(std::size_t variable, std::string_view value) {
  post_.interpreter().set_variable(lookups_->variables[variable], value);
}

void NcProgram::set_number(std::size_t variable, double value) {
  post_.interpreter().set_number(lookups_->variables[variable], value);
}

void NcProgram::set_length(std::size_t variable, double value, int quantity) {
  // The quantity tells the conversion what kind of value it has, since a feed per minute and a
  // position need not convert alike.
  set_number(variable, CL_convert(static_cast<CL_quantity_t>(quantity), value, from_, to_));
}

void NcProgram::set_position(const Vec3& p) {
  set_length(kPosX, p.x, CL_QUANTITY_POSITION);
  set_length(kPosY, p.y, CL_QUANTITY_POSITION);
  set_length(kPosZ, p.z, CL_QUANTITY_POSITION);
}

void NcProgram::start_program() {
  run(kStartOfProgram);
  // The block is chosen by the output units, not by those of the input: a path in millimetres put
  // out in inches starts with Safe_Start_IN.
  const Event start = to_ == CL_UNITS_INCH ? kSafeStartIn : kSafeStartMm;
  if (!post_.handles(lookups_->events[start]))
    ERROR_raise(ZAD_kHandlerError, __FILE__, __LINE__,
                "the postprocessor \"" + name_ + "\" states no start block: its definition file needs a block " +
                    kEventNames[start] + " (units, absolute mode, plane, cancel of cutter compensation, tool length "
                    "offset and canned cycles)");
  run(start);
}

void NcProgram::start_path(const std::string& operation, const std::string& tool) {
  set_text(kOperationName, operation);
  set_text(kToolName, tool);
  run(kStartOfPath);
}

void NcProgram::user_event(const std::string& name) {
  set_text(kEventName, name);
  run(kUserEvent);
}

void NcProgram::helper(const std::string& text) {
  set_text(kHelperText, text);
  run(kHelper);
}

void NcProgram::tool_axis(const Vec3& axis) {
  // Components of a direction, so they are set without unit conversion.
  set_number(kToolAxisI, axis.x);
  set_number(kToolAxisJ, axis.y);
  set_number(kToolAxisK, axis.z);
  run(kToolAxis);
}

void NcProgram::tool_change(int number, const std::string& name) {
  // Only the number decides: loading the tool already in the spindle puts out nothing, even under
  // another name.
  if (number == tool_in_spindle_) return;
  require(kToolChange, "LOAD/TOOL");
  post_.interpreter().set_integer(lookups_->variables[kToolNumber], number);
  set_text(kToolName, name);
  run(kToolChange);
  // Noted only after the event has run, so a change that raised an error is not taken as done.
  tool_in_spindle_ = number;
  // The change stops the spindle and the coolant: they start again before
  // the next move.
  spindle_on_ = false;
  coolant_on_ = false;
}

void NcProgram::spindle(double rpm, bool clockwise) {
  // Written as a negation so that a speed that is not a number also counts as off.
  if (!(rpm > 0.0)) {
    spindle_off();
    return;
  }
  spindle_asked_ = Spindle{rpm, clockwise};
  // Makes before_move put the spindle out again at the next move, even when speed and direction
  // are unchanged.
  spindle_on_ = false;
}

void NcProgram::spindle_off() {
  spindle_asked_.reset();
  if (!spindle_on_) return;
  require(kSpindleOff, "SPINDL/OFF");
  run(kSpindleOff);
  spindle_on_ = false;
}

void NcProgram::coolant(const std::string& mode) {
  if (mode == "OFF") {
    coolant_asked_.clear();
    if (!coolant_on_) return;
    require(kCoolantOff, "COOLNT/OFF");
    run(kCoolantOff);
    coolant_on_ = false;
    return;
  }
  coolant_asked_ = mode;
  // As with the spindle, the mode goes out with the next move, not now.
  coolant_on_ = false;
}

void NcProgram::feed(double value, bool per_revolution) {
  // A feed of 0 or less is ignored and the one asked for earlier stays.
  if (!(value > 0.0)) return;
  feed_asked_ = Feed{value, per_revolution};
}

// What a move needs in force first: the spindle and the coolant asked for.
void NcProgram::before_move() {
  // Each part runs once per request: after a spindle request of 8000 the first move puts out
  // Spindle_On and later moves do not, until a new request or a tool change clears the flag.
  if (spindle_asked_ && !spindle_on_) {
    require(kSpindleOn, "SPINDL");
    set_number(kSpindleSpeed, spindle_asked_->rpm);
    set_text(kSpindleDirection, spindle_asked_->clockwise ? "CLW" : "CCLW");
    run(kSpindleOn);
    spindle_on_ = true;
  }
  if (!coolant_asked_.empty() && !coolant_on_) {
    require(kCoolantOn, "COOLNT");
    set_text(kCoolantMode, coolant_asked_);
    run(kCoolantOn);
    coolant_on_ = true;
  }
}

void NcProgram::put_feed(double value, bool per_revolution) {
  const Feed wanted{value, per_revolution};
  // A feed equal in value and mode to the last one put out is not repeated: two moves at 250 per
  // minute give one Feed_Change. The same number per revolution is a different feed and goes out.
  if (feed_out_ && *feed_out_ == wanted) return;
  require(kFeedChange, "FEDRAT");
  set_length(kFeedRate, value, per_revolution ? CL_QUANTITY_FEED_PER_REV : CL_QUANTITY_FEED_PER_MINUTE);
  set_text(kFeedMode, per_revolution ? "PER_REV" : "PER_MIN");
  set_text(kFeedUnit, CL_feed_word(to_, per_revolution));
  run(kFeedChange);
  feed_out_ = wanted;
}

void NcProgram::rapid(const Vec3& end) {
  // Checked before before_move(), so a post that cannot do the move is refused before any spindle
  // or coolant block goes out for it.
  require(kRapidMove, "RAPID/GOTO");
  before_move();
  set_position(end);
  run(kRapidMove);
  position_ = end;
}

void NcProgram::linear(const Vec3& end) {
  require(kLinearMove, "GOTO");
  // Only the feed asked for counts here; a feed put out by a drill cycle does not stand in for it.
  if (!feed_asked_) refuse_record("a feed move to " + nc_length_text(end.x) + "," + nc_length_text(end.y) + "," +
                                  nc_length_text(end.z) + " with no feed rate in force");
  before_move();
  // The feed goes out as an event of its own ahead of the move, so it is in force when the move
  // runs.
  put_feed(feed_asked_->value, feed_asked_->per_revolution);
  set_position(end);
  run(kLinearMove);
  // Kept unconverted: arc() takes it as its start point and compares it with a centre in input
  // units.
  position_ = end;
}

void NcProgram::arc(const Vec3& end, const Vec3& centre, const Vec3& axis, double radius) {
  require(kCircularMove, "CIRCLE");
  if (!position_) refuse_record("an arc with no start point: no move comes before it");
  const double axis_length = host::geom::length(axis);
  // Dividing by the length lets the axis have any length above 0: (0, 0, -2) gives 1 and passes,
  // while (0, 1, 1) gives about 0.707 and is refused.
  if (!(axis_length > 0.0) || std::fabs(std::fabs(axis.z) / axis_length - 1.0) > 1e-6)
    refuse_record("an arc outside the XY plane: only arcs about the tool axis Z are output");
  const Vec3 start = *position_;
  // Distances in the plane of the arc: a helix climbs along Z.
  const auto planar = [&centre](const Vec3& p) { return std::hypot(p.x - centre.x, p.y - centre.y); };
  const double from_start = planar(start), from_end = planar(end);
  // Both ends must lie on the circle within the tolerance. From (10, 0) to (0, 10) about (0, 0)
  // both distances are 10, so a radius of 10 passes and one of 10.5 is refused.
  if (!(radius > 0.0) || std::fabs(from_start - radius) > arc_tolerance() ||
      std::fabs(from_end - radius) > arc_tolerance())
    refuse_record("an arc of radius " + nc_length_text(radius) + " whose start and end lie " +
                  nc_length_text(from_start) + " and " + nc_length_text(from_end) + " from its centre");
  if (!feed_asked_) refuse_record("an arc with no feed rate in force");
  before_move();
  put_feed(feed_asked_->value, feed_asked_->per_revolution);
  set_position(end);
  set_length(kArcCenterX, centre.x, CL_QUANTITY_ARC_CENTRE);
  set_length(kArcCenterY, centre.y, CL_QUANTITY_ARC_CENTRE);
  set_length(kArcCenterZ, centre.z, CL_QUANTITY_ARC_CENTRE);
  set_length(kArcI, centre.x - start.x, CL_QUANTITY_ARC_OFFSET);
  set_length(kArcJ, centre.y - start.y, CL_QUANTITY_ARC_OFFSET);
  // The offset lies in the XY plane, so K is 0 even when the arc climbs.
  set_length(kArcK, 0.0, CL_QUANTITY_ARC_OFFSET);
  set_length(kArcRadius, radius, CL_QUANTITY_RADIUS);
  // Counter-clockwise about the axis: seen from +Z that is G03 when the axis points up.
  set_text(kArcDirection, axis.z > 0 ? "CCLW" : "CLW");
  run(kCircularMove);
  position_ = end;
}

void NcProgram::cycle(const NcDrillCycle& cycle) {
  // Checks and stores the cycle without output; each cycle_point that follows runs it. The checks
  // come before the assignment, so a refused cycle leaves the earlier one as it was.
  if (!(cycle.depth > 0.0)) refuse_record("a drill cycle of depth " + nc_length_text(cycle.depth) + ": it must be above 0");
  if (!(cycle.feed > 0.0)) refuse_record("a drill cycle with no feed rate");
  if (cycle.deep && !(cycle.peck > 0.0)) refuse_record("a deep drill cycle with no peck (STEP)");
  cycle_ = cycle;
}

void NcProgram::cycle_point(const Vec3& point) {
  // Needs a cycle set by cycle() and not yet ended by cycle_off(), as it reads cycle_ directly.
  const Event event = cycle_->deep ? kCycleDeep : kCycleDrill;
  require(event, cycle_->deep ? "CYCLE/DEEP" : "CYCLE/DRILL");
  // Asked for before the cycle starts, so that no cycle goes out that cycle_off() could not cancel
  // later.
  require(kCycleOff, "CYCLE/OFF");
  before_move();
  // Clearance counts up and depth down from the point: at Z 0 with clearance 3 and depth 12 the
  // rapid plane is 3 and the position put out is -12. Coming from Z 50, position_ ends at 50; with
  // no earlier move it ends at 3.
  const double rapid_plane = point.z + cycle_->clearance;
  set_position({point.x, point.y, point.z - cycle_->depth});
  set_length(kCycleRapidTo, rapid_plane, CL_QUANTITY_POSITION);
  set_length(kCycleDepth, cycle_->depth, CL_QUANTITY_CYCLE_DEPTH);
  set_length(kCyclePeck, cycle_->peck, CL_QUANTITY_CYCLE_PECK);
  // The cycle carries its own feed and sets the variables directly, with no Feed_Change event.
  // Recording it in feed_out_ below makes a later linear move at another feed put its own out
  // again.
  set_length(kFeedRate, cycle_->feed, cycle_->per_revolution ? CL_QUANTITY_FEED_PER_REV : CL_QUANTITY_FEED_PER_MINUTE);
  set_text(kFeedMode, cycle_->per_revolution ? "PER_REV" : "PER_MIN");
  set_text(kFeedUnit, CL_feed_word(to_, cycle_->per_revolution));
  run(event);
  // The cycle's F stays in force; the tool goes back to where it started
  // the cycle (G98), or to the rapid plane when that is higher.
  feed_out_ = Feed{cycle_->feed, cycle_->per_revolution};
  const double back = position_ ? std::max(position_->z, rapid_plane) : rapid_plane;
  position_ = Vec3{point.x, point.y, back};
}

void NcProgram::cycle_off() {
  // Does nothing without a cycle, so end_path() can call it for every path.
  if (!cycle_) return;
  cycle_.reset();
  require(kCycleOff, "CYCLE/OFF");
  run(kCycleOff);
}

void NcProgram::end_path() {
  // The cycle is cancelled first, then coolant and spindle stop, all before End_of_Path. The
  // spindle and coolant requests are dropped too, so the next path must ask again; the feed, the
  // tool and the position carry over.
  cycle_off();
  coolant("OFF");
  spindle_off();
  run(kEndOfPath);
}

void NcProgram::end_program() { run(kEndOfProgram); }

}  // namespace host::cam
