// An NC program as a postprocessor writes it: the one driver of the output
// manager's postprocessor events, fed by the NC writer of the output manager
// (from tool paths) and by the sample postprocessor (from CL records). It
// keeps what a control needs in force and puts it out through the events:
//
//   Start_of_Program, then the start block Safe_Start_MM or Safe_Start_IN
//     (the output's units), which the definition file must state;
//   Start_of_Path, User_Event (mom_event_name), Tool_Axis, Helper as given;
//   Tool_Change (mom_tool_number, mom_tool_name) when the tool differs from
//     the one in the spindle;
//   Spindle_On (mom_spindle_speed, mom_spindle_direction CLW or CCLW) and
//     Coolant_On (mom_coolant_mode FLOOD, MIST or THRU) before the first
//     move after they were asked for (and again after a tool change);
//   Feed_Change (mom_feed_rate, mom_feed_mode PER_MIN or PER_REV,
//     mom_feed_unit MMPM, IPM, MMPR or IPR) before a feed move whose feed
//     differs from the last one put out: never before a rapid, never 0;
//   Rapid_Move, Linear_Move (mom_pos_x/y/z);
//   Circular_Move (mom_pos_x/y/z, mom_arc_center_x/y/z, mom_arc_i/j/k: the
//     centre less the start, mom_arc_radius, mom_arc_direction CLW or CCLW);
//   Cycle_Drill (G81-like) or Cycle_Deep (with a peck, mom_cycle_peck) at
//     each point of a drill cycle: mom_pos_x/y the point, mom_pos_z the
//     bottom (the point less the depth), mom_cycle_rapid_to the rapid plane
//     (the point plus the clearance), mom_feed_rate the cycle's feed;
//     Cycle_Off when the cycle ends;
//   Coolant_Off and Spindle_Off when they were on, then End_of_Path;
//   End_of_Program.
//
// Every length is given in the path's units and put out in the output's
// (host/cam/output_units.hpp); "mom_output_unit" says which ("MM" or "IN").
// An event that is needed and that the postprocessor handles neither by a
// procedure nor by a block of its definition file raises ZAD_kHandlerError
// naming the postprocessor, the record and the event. A record that cannot
// be put out as it is (an arc whose radius does not match its start and
// end, an arc outside the XY plane, a feed move without a feed) raises
// ZAD_kRecordRefused saying why.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/geom/math.hpp"

namespace ZQS {
class ZAD_OBJECT;
}

// A record of the path or CL file that cannot be put out as it is.
inline constexpr int ZAD_kRecordRefused = 1740020;

namespace host::cam {

// A drill cycle as CYCLE/DRILL or CYCLE/DEEP gives it (path units).
struct NcDrillCycle {
  bool deep = false;           // with pecks (Cycle_Deep)
  double depth = 0.0;          // below the point
  double feed = 0.0;
  bool per_revolution = false;
  double clearance = 0.0;      // the rapid plane above the point (RAPTO)
  double peck = 0.0;           // deep cycles: each peck's depth
};

class NcProgram {
 public:
  using Sink = std::function<void(const std::string& event_output)>;
  // `post` runs the events; `name` names it in messages; lengths are given
  // in `from` and put out in `to` (CL_units_t); `sink` receives what each
  // event put out, and is required: an empty one raises an internal error
  // (kInternalErrorCode) before any event runs.
  NcProgram(ZQS::ZAD_OBJECT& post, std::string name, int from, int to, Sink sink);
  ~NcProgram();
  NcProgram(const NcProgram&) = delete;
  NcProgram& operator=(const NcProgram&) = delete;

  void start_program();
  void start_path(const std::string& operation, const std::string& tool);
  void user_event(const std::string& name);
  void helper(const std::string& text);
  void tool_axis(const host::geom::Vec3& axis);
  void tool_change(int number, const std::string& name);
  void spindle(double rpm, bool clockwise);
  void spindle_off();
  void coolant(const std::string& mode);  // FLOOD, MIST, THRU; OFF stops it
  // The feed for the next feed moves; a feed of 0 or less changes nothing.
  void feed(double value, bool per_revolution);
  void rapid(const host::geom::Vec3& end);
  void linear(const host::geom::Vec3& end);
  void arc(const host::geom::Vec3& end, const host::geom::Vec3& centre, const host::geom::Vec3& axis, double radius);
  // A drill cycle: each following point (cycle_point) is drilled until cycle_off.
  void cycle(const NcDrillCycle& cycle);
  bool cycle_active() const { return cycle_.has_value(); }
  void cycle_point(const host::geom::Vec3& point);
  void cycle_off();
  void end_path();
  void end_program();

  // Where the tool is (path units); none before the first move.
  const std::optional<host::geom::Vec3>& position() const { return position_; }
  // The tolerance of an arc's radius against its start and end (path units).
  double arc_tolerance() const;

 private:
  // Events and variables by their place in the tables of nc_program.cpp.
  void run(std::size_t event);
  void require(std::size_t event, const char* record) const;
  void set_text(std::size_t variable, std::string_view value);
  void set_number(std::size_t variable, double value);
  void set_length(std::size_t variable, double value, int quantity);
  void set_position(const host::geom::Vec3& p);
  void before_move();
  void put_feed(double value, bool per_revolution);

  ZQS::ZAD_OBJECT& post_;
  std::string name_;
  int from_, to_;
  Sink sink_;
  struct Lookups;
  std::unique_ptr<Lookups> lookups_;
  std::optional<host::geom::Vec3> position_;
  int tool_in_spindle_ = -1;
  struct Spindle {
    double rpm = 0.0;
    bool clockwise = true;
  };
  std::optional<Spindle> spindle_asked_;  // what the path asked for
  bool spindle_on_ = false;
  std::string coolant_asked_;  // "" none
  bool coolant_on_ = false;
  struct Feed {
    double value = 0.0;
    bool per_revolution = false;
    bool operator==(const Feed&) const = default;
  };
  std::optional<Feed> feed_asked_;
  std::optional<Feed> feed_out_;  // the F in force on the control
  std::optional<NcDrillCycle> cycle_;
};

}  // namespace host::cam
