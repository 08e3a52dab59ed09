// What the core does to existing tool paths: divides them into pieces (by a
// number of pieces or a piece length along the path), splits them where the
// tool holder would reach into the part, tilts the tool axis of ball-mill
// paths, and optimises their feed rates. The divide, split and tilt builders
// fill host::cam::path_builder_hooks() (host/cam/path_builders.hpp); the
// feed-rate optimiser is what the dialog "ZQS::CamUI::FeedsOptimize" runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/path_builders.hpp"
#include "host/cam/tool_shape.hpp"
#include "host/cam/toolpath.hpp"

// Host class id of the tool-path builder.
constexpr int CAM_CLASS_TOOL_PATH_BUILDER = 128;

namespace ZQS::CamBuilder {

// The builder the divide, split and tilt operations make for the
// operations; its dialog edits the settings of its kind. Setters refuse
// (false) values outside their range and change nothing then.
class ToolPathBuilder : public CamBuilder {
 public:
  enum DivideMethod : int { DIVIDE_BY_COUNT = 0, DIVIDE_BY_LENGTH = 1 };
  static constexpr int kMaxPieces = 1000;
  static constexpr double kMaxTiltAngle = 60.0;  // degrees

  host::cam::PathBuilderKind GetKind() const { return kind_; }
  const std::vector<tag_t>& GetOperations() const { return operations_; }

  DivideMethod GetDivideMethod() const { return method_; }
  void SetDivideMethod(DivideMethod method) { method_ = method; }
  int GetPieceCount() const { return pieces_; }
  bool SetPieceCount(int count);        // 2 to kMaxPieces
  double GetPieceLength() const { return piece_length_; }
  bool SetPieceLength(double length);   // positive

  double GetTiltAngle() const { return tilt_angle_; }
  bool SetTiltAngle(double degrees);    // above 0, at most kMaxTiltAngle
  // The direction the axis leans to, degrees from the X axis in the XY plane.
  double GetTiltDirection() const { return tilt_direction_; }
  void SetTiltDirection(double degrees) { tilt_direction_ = degrees; }

  void Init(host::cam::PathBuilderKind kind, const std::vector<PARAM*>& operations);

 private:
  host::cam::PathBuilderKind kind_ = host::cam::PathBuilderKind::Divide;
  std::vector<tag_t> operations_;
  DivideMethod method_ = DIVIDE_BY_COUNT;
  int pieces_ = 2;
  double piece_length_ = 100.0;
  double tilt_angle_ = 10.0;
  double tilt_direction_ = 0.0;
};

}  // namespace ZQS::CamBuilder

// Statuses the applying operations answer. Each stops before the next
// operation once the user asked to abort (host/toolkit/abort.hpp), keeping
// what it did before.
enum CAM_divide_status_t : int { CAM_DIVIDE_DONE = 0, CAM_DIVIDE_NO_PATH = 1, CAM_DIVIDE_ABORTED = 2 };
enum CAM_split_status_t : int {
  CAM_SPLIT_DONE = 0,  // divided at the first holder collision, or none was found
  CAM_SPLIT_NO_OPERATION = 1,
  CAM_SPLIT_NO_PATH = 2,
  CAM_SPLIT_NO_CUTTER = 3,
  CAM_SPLIT_NO_HOLDER = 4,
  CAM_SPLIT_ABORTED = 5,
};
enum CAM_tilt_status_t : int { CAM_TILT_DONE = 0, CAM_TILT_NO_PATH = 1, CAM_TILT_ABORTED = 2 };

// The builders of the three kinds (the standard hooks).
namespace host::cam {
PathBuilderHooks standard_path_builders();
}

// ---- the path work itself (pure: the paths given are not changed) ---------------

// The length of the path's motions, from the first motion's end point on.
double PATH_length(const CAM_tool_path& path);
// Cuts the path into pieces of at most `piece_length` along the path
// (motions are not cut: a piece ends at the first motion end that reaches
// its length). Each piece after the first starts with the tool change, feed
// and tool axis in force where it begins. A path without motions, or a
// length that is not positive, gives one piece.
std::vector<std::unique_ptr<CAM_tool_path>> PATH_divide(const CAM_tool_path& path, double piece_length);
// The first cutting motion (not rapid) whose end lies deeper below the
// part's top than the flutes reach: there the holder would enter the
// material. Null when there is none.
const PATH_event_s* PATH_find_holder_collision(const CAM_tool_path& path, const TOOL_mill_shape_s& shape,
                                               double part_top);
// Splits the path before the event (which must belong to it): the events
// before it, and the state in force with the events from it on.
std::vector<std::unique_ptr<CAM_tool_path>> PATH_split_before(const CAM_tool_path& path, const PATH_event_s* at);
// The path of a ball of the radius with its axis leaning by `angle` degrees
// towards `direction` (degrees in the XY plane): the ball's centre keeps its
// place, so the tool touches the part where it did; a tool-axis event with
// the new axis leads the motions.
std::unique_ptr<CAM_tool_path> PATH_tilt(const CAM_tool_path& path, double radius, double angle,
                                         double direction);

// Axis kinds of a path: fixed along the operation's Z, or tilted.
constexpr int PATH_AXIS_FIXED = 0;
constexpr int PATH_AXIS_TILTED = 5;
int PATH_ask_axis_kind(const CAM_tool_path& path);

// ---- facts of operations the tilt reads ----------------------------------------

// An operation's motion output type; 2 and 3 are NURBS and spline motions.
constexpr int PARAM_ATT_MOTION_OUTPUT_TYPE = 55;
// The subtype of a surface-contour operation that keeps a fixed tool axis.
constexpr int SCOPR_SUBTYPE_FIXED_AXIS = 210;
bool PMOP_is_planar_milling(const PARAM* operation);  // face, floor-and-wall and plain milling operations
bool PMOP_is_zlevel_milling(const PARAM* operation);  // cavity and z-level milling operations
bool SCOPR_is_surface_contour(const PARAM* operation);

// ---- feed-rate optimisation ----------------------------------------------------

// Codes the optimiser raises: its machining kernel could not start (the
// 3295000 range), and what it tells about an operation (the 3970000 range).
constexpr int FRO_kKernelUnavailable = 3295001;
constexpr int FRO_kNoToolPath = 3970001;
constexpr int FRO_kNoCutFeed = 3970002;
// Checks that the optimiser can work on the operation: its kernel is up, the
// operation has a path in memory and a cut feed; raises host::Error with
// one of the codes above otherwise.
void FRO_pre_check(const PARAM* operation);
// Raises the path's cut feeds where the tool takes less than a full width
// (by the operation's stepover: a cut at stepover s% runs at
// feed * (1 + (100 - s) / 100 * increase / 100)), marks the operation's
// feeds optimised and its path as needing to be posted again. Checks first
// (FRO_pre_check); recorded in the undo log. Answers the cut-feed events changed.
int FRO_optimize_feed_rates(PARAM* operation, double increase_percent);
namespace host::cam {
// Host side: whether the optimiser's kernel starts (on by default).
void set_feed_optimiser_available(bool available);
}  // namespace host::cam
