#include "host/cam/nc_program.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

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

std::string nc_number_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9f", value);
  return text;
}

std::string nc_length_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

[[noreturn]] void refuse_record(const std::string& why) { ERROR_raise(ZAD_kRecordRefused, __FILE__, __LINE__, why); }

}  // namespace

NcProgram::NcProgram(ZQS::ZAD_OBJECT& post, std::string name, int from, int to, Sink sink)
    : post_(post), name_(std::move(name)), from_(from), to_(to), sink_(std::move(sink)) {
  post_.set_variable("mom_output_unit", CL_unit_text(to_));
}

double NcProgram::arc_tolerance() const {
  return CL_convert(CL_QUANTITY_RADIUS, kArcToleranceMm, CL_UNITS_MM, from_);
}

void NcProgram::run(const std::string& event) {
  post_.run_event(event);
  if (sink_) sink_(post_.event_output());
}

void NcProgram::require(const std::string& event, const std::string& record) const {
  if (post_.has_handler(event) || post_.definitions().blocks.count(event)) return;
  ERROR_raise(ZAD_kHandlerError, __FILE__, __LINE__,
              "the postprocessor \"" + name_ + "\" has no handler for " + record + " (event " + event +
                  ": neither a procedure ZAD_" + event + " nor a block " + event + " in its definition file)");
}

void NcProgram::set_number(const std::string& variable, double value) {
  post_.set_variable(variable, nc_number_text(value));
}

void NcProgram::set_length(const std::string& variable, double value, int quantity) {
  set_number(variable, CL_convert(static_cast<CL_quantity_t>(quantity), value, from_, to_));
}

void NcProgram::set_position(const Vec3& p) {
  set_length("mom_pos_x", p.x, CL_QUANTITY_POSITION);
  set_length("mom_pos_y", p.y, CL_QUANTITY_POSITION);
  set_length("mom_pos_z", p.z, CL_QUANTITY_POSITION);
}

void NcProgram::start_program() {
  run("Start_of_Program");
  const std::string start = to_ == CL_UNITS_INCH ? "Safe_Start_IN" : "Safe_Start_MM";
  if (!post_.has_handler(start) && !post_.definitions().blocks.count(start))
    ERROR_raise(ZAD_kHandlerError, __FILE__, __LINE__,
                "the postprocessor \"" + name_ + "\" states no start block: its definition file needs a block " +
                    start + " (units, absolute mode, plane, cancel of cutter compensation, tool length offset and "
                    "canned cycles)");
  run(start);
}

void NcProgram::start_path(const std::string& operation, const std::string& tool) {
  post_.set_variable("mom_operation_name", operation);
  post_.set_variable("mom_tool_name", tool);
  run("Start_of_Path");
}

void NcProgram::user_event(const std::string& name) {
  post_.set_variable("mom_event_name", name);
  run("User_Event");
}

void NcProgram::helper(const std::string& text) {
  post_.set_variable("mom_helper_text", text);
  run("Helper");
}

void NcProgram::tool_axis(const Vec3& axis) {
  set_number("mom_tool_axis_i", axis.x);
  set_number("mom_tool_axis_j", axis.y);
  set_number("mom_tool_axis_k", axis.z);
  run("Tool_Axis");
}

void NcProgram::tool_change(int number, const std::string& name) {
  if (number == tool_in_spindle_) return;
  require("Tool_Change", "LOAD/TOOL");
  post_.set_variable("mom_tool_number", std::to_string(number));
  post_.set_variable("mom_tool_name", name);
  run("Tool_Change");
  tool_in_spindle_ = number;
  // The change stops the spindle and the coolant: they start again before
  // the next move.
  spindle_on_ = false;
  coolant_on_ = false;
}

void NcProgram::spindle(double rpm, bool clockwise) {
  if (!(rpm > 0.0)) {
    spindle_off();
    return;
  }
  spindle_asked_ = Spindle{rpm, clockwise};
  spindle_on_ = false;
}

void NcProgram::spindle_off() {
  spindle_asked_.reset();
  if (!spindle_on_) return;
  require("Spindle_Off", "SPINDL/OFF");
  run("Spindle_Off");
  spindle_on_ = false;
}

void NcProgram::coolant(const std::string& mode) {
  if (mode == "OFF") {
    coolant_asked_.clear();
    if (!coolant_on_) return;
    require("Coolant_Off", "COOLNT/OFF");
    run("Coolant_Off");
    coolant_on_ = false;
    return;
  }
  coolant_asked_ = mode;
  coolant_on_ = false;
}

void NcProgram::feed(double value, bool per_revolution) {
  if (!(value > 0.0)) return;
  feed_asked_ = Feed{value, per_revolution};
}

// What a move needs in force first: the spindle and the coolant asked for.
void NcProgram::before_move() {
  if (spindle_asked_ && !spindle_on_) {
    require("Spindle_On", "SPINDL");
    set_number("mom_spindle_speed", spindle_asked_->rpm);
    post_.set_variable("mom_spindle_direction", spindle_asked_->clockwise ? "CLW" : "CCLW");
    run("Spindle_On");
    spindle_on_ = true;
  }
  if (!coolant_asked_.empty() && !coolant_on_) {
    require("Coolant_On", "COOLNT");
    post_.set_variable("mom_coolant_mode", coolant_asked_);
    run("Coolant_On");
    coolant_on_ = true;
  }
}

void NcProgram::put_feed(double value, bool per_revolution) {
  const Feed wanted{value, per_revolution};
  if (feed_out_ && *feed_out_ == wanted) return;
  require("Feed_Change", "FEDRAT");
  set_length("mom_feed_rate", value, per_revolution ? CL_QUANTITY_FEED_PER_REV : CL_QUANTITY_FEED_PER_MINUTE);
  post_.set_variable("mom_feed_mode", per_revolution ? "PER_REV" : "PER_MIN");
  post_.set_variable("mom_feed_unit", CL_feed_word(to_, per_revolution));
  run("Feed_Change");
  feed_out_ = wanted;
}

void NcProgram::rapid(const Vec3& end) {
  require("Rapid_Move", "RAPID/GOTO");
  before_move();
  set_position(end);
  run("Rapid_Move");
  position_ = end;
}

void NcProgram::linear(const Vec3& end) {
  require("Linear_Move", "GOTO");
  if (!feed_asked_) refuse_record("a feed move to " + nc_length_text(end.x) + "," + nc_length_text(end.y) + "," +
                                  nc_length_text(end.z) + " with no feed rate in force");
  before_move();
  put_feed(feed_asked_->value, feed_asked_->per_revolution);
  set_position(end);
  run("Linear_Move");
  position_ = end;
}

void NcProgram::arc(const Vec3& end, const Vec3& centre, const Vec3& axis, double radius) {
  require("Circular_Move", "CIRCLE");
  if (!position_) refuse_record("an arc with no start point: no move comes before it");
  const double axis_length = host::geom::length(axis);
  if (!(axis_length > 0.0) || std::fabs(std::fabs(axis.z) / axis_length - 1.0) > 1e-6)
    refuse_record("an arc outside the XY plane: only arcs about the tool axis Z are output");
  const Vec3 start = *position_;
  // Distances in the plane of the arc: a helix climbs along Z.
  const auto planar = [&centre](const Vec3& p) { return std::hypot(p.x - centre.x, p.y - centre.y); };
  const double from_start = planar(start), from_end = planar(end);
  if (!(radius > 0.0) || std::fabs(from_start - radius) > arc_tolerance() ||
      std::fabs(from_end - radius) > arc_tolerance())
    refuse_record("an arc of radius " + nc_length_text(radius) + " whose start and end lie " +
                  nc_length_text(from_start) + " and " + nc_length_text(from_end) + " from its centre");
  if (!feed_asked_) refuse_record("an arc with no feed rate in force");
  before_move();
  put_feed(feed_asked_->value, feed_asked_->per_revolution);
  set_position(end);
  set_length("mom_arc_center_x", centre.x, CL_QUANTITY_ARC_CENTRE);
  set_length("mom_arc_center_y", centre.y, CL_QUANTITY_ARC_CENTRE);
  set_length("mom_arc_center_z", centre.z, CL_QUANTITY_ARC_CENTRE);
  set_length("mom_arc_i", centre.x - start.x, CL_QUANTITY_ARC_OFFSET);
  set_length("mom_arc_j", centre.y - start.y, CL_QUANTITY_ARC_OFFSET);
  set_length("mom_arc_k", 0.0, CL_QUANTITY_ARC_OFFSET);
  set_length("mom_arc_radius", radius, CL_QUANTITY_RADIUS);
  // Counter-clockwise about the axis: seen from +Z that is G03 when the axis points up.
  post_.set_variable("mom_arc_direction", axis.z > 0 ? "CCLW" : "CLW");
  run("Circular_Move");
  position_ = end;
}

void NcProgram::cycle(const NcDrillCycle& cycle) {
  if (!(cycle.depth > 0.0)) refuse_record("a drill cycle of depth " + nc_length_text(cycle.depth) + ": it must be above 0");
  if (!(cycle.feed > 0.0)) refuse_record("a drill cycle with no feed rate");
  if (cycle.deep && !(cycle.peck > 0.0)) refuse_record("a deep drill cycle with no peck (STEP)");
  cycle_ = cycle;
}

void NcProgram::cycle_point(const Vec3& point) {
  const std::string event = cycle_->deep ? "Cycle_Deep" : "Cycle_Drill";
  require(event, cycle_->deep ? "CYCLE/DEEP" : "CYCLE/DRILL");
  require("Cycle_Off", "CYCLE/OFF");
  before_move();
  const double rapid_plane = point.z + cycle_->clearance;
  set_position({point.x, point.y, point.z - cycle_->depth});
  set_length("mom_cycle_rapid_to", rapid_plane, CL_QUANTITY_POSITION);
  set_length("mom_cycle_depth", cycle_->depth, CL_QUANTITY_CYCLE_DEPTH);
  set_length("mom_cycle_peck", cycle_->peck, CL_QUANTITY_CYCLE_PECK);
  set_length("mom_feed_rate", cycle_->feed,
             cycle_->per_revolution ? CL_QUANTITY_FEED_PER_REV : CL_QUANTITY_FEED_PER_MINUTE);
  post_.set_variable("mom_feed_mode", cycle_->per_revolution ? "PER_REV" : "PER_MIN");
  post_.set_variable("mom_feed_unit", CL_feed_word(to_, cycle_->per_revolution));
  run(event);
  // The cycle's F stays in force; the tool goes back to where it started
  // the cycle (G98), or to the rapid plane when that is higher.
  feed_out_ = Feed{cycle_->feed, cycle_->per_revolution};
  const double back = position_ ? std::max(position_->z, rapid_plane) : rapid_plane;
  position_ = Vec3{point.x, point.y, back};
}

void NcProgram::cycle_off() {
  if (!cycle_) return;
  cycle_.reset();
  require("Cycle_Off", "CYCLE/OFF");
  run("Cycle_Off");
}

void NcProgram::end_path() {
  cycle_off();
  coolant("OFF");
  spindle_off();
  run("End_of_Path");
}

void NcProgram::end_program() { run("End_of_Program"); }

}  // namespace host::cam
