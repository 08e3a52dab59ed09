/*
 * Divides tool paths by length, splits them where the holder would reach the part, tilts their
 * tool axis and scales their cut feeds. A builder is made by the create hook, takes its settings
 * through the setters, and goes back by tag to the apply hook, which runs the routine for its
 * kind. The PATH_ functions read a path and return new ones or an answer; the apply_ functions put
 * results on operations and mark them for reposting. Divisions and splits share give_pieces, which
 * makes a new operation for each piece after the first.
 */
#include "host/cam/path_modify.hpp"

#include <cmath>
#include <numbers>

#include "geom/vector_ops.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/generate.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/abort.hpp"

using ZQS::CamBuilder::ToolPathBuilder;
using host::cam::PathBuilderKind;
using host::geom::Vec3;

namespace {

// The lambda runs while static objects are initialised, so the class is registered before the
// create hook asks the factory for one. The bool only gives that call a place to run.
const bool kPathModifyRegistered = [] {
  OM_register_host_class(CAM_CLASS_TOOL_PATH_BUILDER, "ZQS::CamBuilder::ToolPathBuilder",
                         "ZQS::CamBuilder::CamBuilder", ZQS::OM::create_in_place<ToolPathBuilder>,
                         ZQS::OM::size_of_class<ToolPathBuilder>);
  return true;
}();

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double distance(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return std::sqrt(dot(d, d));
}
bool is_motion(const PATH_event_s* e) { return e->kind == PATH_EVENT_MOTION; }

// The tool change, feed and tool axis in force before an event.
struct PathState {
  const PATH_event_s* tool_change = nullptr;
  const PATH_event_s* feed = nullptr;
  const PATH_event_s* axis = nullptr;
  void follow(const PATH_event_s* e) {
    if (e->kind == PATH_EVENT_TOOL_CHANGE) tool_change = e;
    if (e->kind == PATH_EVENT_FEED) feed = e;
    if (e->kind == PATH_EVENT_TOOL_AXIS) axis = e;
  }
  std::unique_ptr<CAM_tool_path> start_piece() const {
    auto piece = std::make_unique<CAM_tool_path>();
    // Repeats the events in force, so that the piece does not depend on the pieces before it. A
    // kind not met yet is null and is left out.
    for (const PATH_event_s* e : {tool_change, feed, axis})
      if (e) piece->append(*e);
    return piece;
  }
};

ToolPathBuilder* path_builder_of(tag_t tag) { return dynamic_cast<ToolPathBuilder*>(OM_ask_object_of_tag(tag)); }

// Makes `count` divided operations after the operation in the program
// order, each a duplicate of it without divided operations of its own.
std::vector<PARAM*> new_pieces(PARAM* operation, std::size_t count) {
  std::vector<PARAM*> pieces;
  SETUP* setup = operation->setup();
  if (!setup) ERROR_raise(CAM_kDivideError, __FILE__, __LINE__, "\"" + operation->name() + "\" is not in a setup");
  PARAM* after = operation;
  for (std::size_t i = 0; i < count; ++i) {
    // Each copy goes after the one before it, not after the operation, so program order matches
    // piece order: operation, piece 1, piece 2.
    PARAM* piece = setup->paste(CAM_VIEW_PROGRAM, {operation}, after, CAM_PLACE_AFTER).front();
    piece->set_tag_list(PARAM_ATT_DIVIDED_OPERATIONS, {});
    piece->set_tag(PARAM_ATT_DIVIDE_PARENT, 0);
    pieces.push_back(piece);
    after = piece;
  }
  return pieces;
}

// Gives the operation the first piece and new divided operations the
// others; all need to be posted again.
void give_pieces(PARAM* operation, std::vector<std::unique_ptr<CAM_tool_path>> pieces) {
  if (pieces.size() < 2) return;
  // The earlier divided operations are kept at the head of the list, so dividing an operation
  // again adds to its list instead of replacing it.
  std::vector<PARAM*> divided = OPR_ask_divided_operations(operation);
  const std::vector<PARAM*> made = new_pieces(operation, pieces.size() - 1);
  // Three pieces need two copies: pieces[0] stays here, pieces[1] goes to made[0] and pieces[2] to
  // made[1]. A caller's pointer to the old path must not be used after this.
  OPR_set_tool_path(operation, std::move(pieces[0]));
  CAM_set_status(operation, CAM_STATUS_REPOST);
  for (std::size_t i = 0; i < made.size(); ++i) {
    OPR_set_tool_path(made[i], std::move(pieces[i + 1]));
    CAM_set_status(made[i], CAM_STATUS_REPOST);
  }
  divided.insert(divided.end(), made.begin(), made.end());
  OPR_set_divided(operation, divided);
}

int apply_divide(const ToolPathBuilder& builder, const std::vector<PARAM*>& operations) {
  int status = CAM_DIVIDE_NO_PATH;
  for (PARAM* operation : operations) {
    if (ABORT_ask_abort()) return CAM_DIVIDE_ABORTED;
    const CAM_tool_path* path = OPR_ask_tool_path(operation);
    if (!path || path->empty()) continue;
    status = CAM_DIVIDE_DONE;
    // A piece count is turned into a length: a path of 100 in 4 pieces gives 25. PATH_divide cuts
    // only at the ends of motions, so pieces can run past that length and there may be fewer than
    // asked for. A total length of 0 gives 0, which PATH_divide takes as no cutting.
    const double length = builder.GetDivideMethod() == ToolPathBuilder::DIVIDE_BY_LENGTH
                              ? builder.GetPieceLength()
                              : PATH_length(*path) / builder.GetPieceCount();
    give_pieces(operation, PATH_divide(*path, length));
  }
  return status;
}

// The first reason an operation cannot be split by holder collision; 0 when it can.
int split_refusal(PARAM* operation, TOOL_mill_shape_s** shape) {
  if (!OPR_is_operation(operation)) return CAM_SPLIT_NO_OPERATION;
  if (!OPR_ask_tool_path(operation)) return CAM_SPLIT_NO_PATH;
  if (CUTTER_create_mill_tool_shape(OPR_ask_tool(operation), shape) != 0) return CAM_SPLIT_NO_CUTTER;
  if (!(*shape)->has_holder) return CAM_SPLIT_NO_HOLDER;
  return CAM_SPLIT_DONE;
}

int apply_split(const std::vector<PARAM*>& operations) {
  if (operations.empty()) return CAM_SPLIT_NO_OPERATION;
  for (PARAM* operation : operations) {
    if (ABORT_ask_abort()) return CAM_SPLIT_ABORTED;
    TOOL_mill_shape_s* shape = nullptr;
    const int refusal = split_refusal(operation, &shape);
    // Takes the shape before the refusal is looked at, so the early return below frees it too.
    // When no shape was made the pointer is null and the deleter does not run.
    std::unique_ptr<TOOL_mill_shape_s, void (*)(TOOL_mill_shape_s*)> owned(shape, TOOL_delete);
    if (refusal != CAM_SPLIT_DONE) return refusal;
    const CAM_tool_path& path = *OPR_ask_tool_path(operation);
    const PATH_event_s* at = PATH_find_holder_collision(path, *shape, CAM_generate_snapshot(operation).part_top);
    if (at) give_pieces(operation, PATH_split_before(path, at));
  }
  return CAM_SPLIT_DONE;
}

int apply_tilt(const ToolPathBuilder& builder, const std::vector<PARAM*>& operations) {
  int status = CAM_TILT_NO_PATH;
  for (PARAM* operation : operations) {
    if (ABORT_ask_abort()) return CAM_TILT_ABORTED;
    const CAM_tool_path* path = OPR_ask_tool_path(operation);
    TOOL_mill_shape_s* shape = nullptr;
    if (!path || CUTTER_create_mill_tool_shape(OPR_ask_tool(operation), &shape) != 0) continue;
    const double radius = shape->lower_radius;
    TOOL_delete(shape);
    OPR_set_tool_path(operation, PATH_tilt(*path, radius, builder.GetTiltAngle(), builder.GetTiltDirection()));
    CAM_set_status(operation, CAM_STATUS_REPOST);
    status = CAM_TILT_DONE;
  }
  return status;
}

struct OptimiserState {
  bool available = true;
};

}  // namespace

namespace ZQS::CamBuilder {

bool ToolPathBuilder::SetPieceCount(int count) {
  if (count < 2 || count > kMaxPieces) return false;
  pieces_ = count;
  return true;
}

bool ToolPathBuilder::SetPieceLength(double length) {
  // The comparison is negated so that NaN, for which > is false, is refused as well; isfinite then
  // refuses infinity.
  if (!(length > 0.0) || !std::isfinite(length)) return false;
  piece_length_ = length;
  return true;
}

bool ToolPathBuilder::SetTiltAngle(double degrees) {
  if (!(degrees > 0.0) || degrees > kMaxTiltAngle) return false;
  tilt_angle_ = degrees;
  return true;
}

void ToolPathBuilder::Init(host::cam::PathBuilderKind kind, const std::vector<PARAM*>& operations) {
  kind_ = kind;
  operations_.clear();
  for (const PARAM* operation : operations) operations_.push_back(operation->GetTag());
}

}  // namespace ZQS::CamBuilder

host::cam::PathBuilderHooks host::cam::standard_path_builders() {
  PathBuilderHooks hooks;
  hooks.create = [](PathBuilderKind kind, const std::vector<PARAM*>& operations) -> tag_t {
    auto* builder = static_cast<ToolPathBuilder*>(
        ZQS::OM::ObjectFactory::CreateObject(CAM_CLASS_TOOL_PATH_BUILDER, ZQS::OM::kObjectMemory));
    builder->Init(kind, operations);
    return builder->GetTag();
  };
  hooks.apply = [](PathBuilderKind kind, const std::vector<PARAM*>& operations, tag_t tag) -> int {
    const ToolPathBuilder* builder = path_builder_of(tag);
    // Refuses an object of another class and a builder made for another kind. The switch
    // dereferences the builder, so this relies on ERROR_raise not returning.
    if (!builder || builder->GetKind() != kind)
      ERROR_raise(CAM_kDivideError, __FILE__, __LINE__, "the tag " + std::to_string(tag) + " names no builder of this kind");
    switch (kind) {
      case PathBuilderKind::Divide: return apply_divide(*builder, operations);
      case PathBuilderKind::Split: return apply_split(operations);
      case PathBuilderKind::Tilt: return apply_tilt(*builder, operations);
    }
    return 1;
  };
  return hooks;
}

double PATH_length(const CAM_tool_path& path) {
  double length = 0.0;
  const PATH_event_s* previous = nullptr;
  for (const PATH_event_s* e = path.first(); e; e = CAM_tool_path::next(e)) {
    if (!is_motion(e)) continue;
    if (previous) length += distance(previous->end, e->end);
    previous = e;
  }
  return length;
}

// Closes a piece at the end of the motion that brings it to piece_length; a motion is never cut in
// two. With steps of 10 and a piece length of 25 the run goes 10, 20, 30, so the cut comes after
// 30. A length of 0 or less gives one piece.
std::vector<std::unique_ptr<CAM_tool_path>> PATH_divide(const CAM_tool_path& path, double piece_length) {
  std::vector<std::unique_ptr<CAM_tool_path>> pieces;
  pieces.push_back(std::make_unique<CAM_tool_path>());
  PathState state;
  const PATH_event_s* previous = nullptr;
  double run = 0.0;
  bool full = false;  // the current piece reached its length
  for (const PATH_event_s* e = path.first(); e; e = CAM_tool_path::next(e)) {
    if (is_motion(e) && full) {
      pieces.push_back(state.start_piece());
      run = 0.0;
      full = false;
    }
    pieces.back()->append(*e);
    state.follow(e);
    if (!is_motion(e)) continue;
    // `previous` is not cleared at a cut, so the move from one piece to the next counts towards
    // the new piece, and the measure agrees with PATH_length.
    if (previous) run += distance(previous->end, e->end);
    previous = e;
    full = piece_length > 0.0 && run >= piece_length;
  }
  return pieces;
}

// Looks only at the end of each motion that is not a rapid. With part_top 50 and flutes of 30, an
// end at z 20 lies 30 deep and passes, while one at z 15 lies 35 deep and is returned.
const PATH_event_s* PATH_find_holder_collision(const CAM_tool_path& path, const TOOL_mill_shape_s& shape,
                                               double part_top) {
  for (const PATH_event_s* e = path.first(); e; e = CAM_tool_path::next(e))
    if (is_motion(e) && e->motion_type != PATH_MOTION_RAPID && part_top - e->end.z > shape.flute_length) return e;
  return nullptr;
}

// `at` is compared by address, so it must be an event of this same path. If it is not met, the
// result is one piece holding the whole path.
std::vector<std::unique_ptr<CAM_tool_path>> PATH_split_before(const CAM_tool_path& path, const PATH_event_s* at) {
  std::vector<std::unique_ptr<CAM_tool_path>> pieces;
  pieces.push_back(std::make_unique<CAM_tool_path>());
  PathState state;
  for (const PATH_event_s* e = path.first(); e; e = CAM_tool_path::next(e)) {
    if (e == at) pieces.push_back(state.start_piece());
    pieces.back()->append(*e);
    state.follow(e);
  }
  return pieces;
}

// Turns the tool about the point one radius up its axis from the end, so that point stays where it
// was. With radius 5, an end at the origin and a vertical axis, the point is (0, 0, 5); tilting 30
// degrees in direction 0 gives the axis (0.5, 0, 0.866) and the end (-2.5, 0, 0.67).
std::unique_ptr<CAM_tool_path> PATH_tilt(const CAM_tool_path& path, double radius, double angle,
                                         double direction) {
  const double a = radians(angle);
  const double d = radians(direction);
  const Vec3 axis{std::sin(a) * std::cos(d), std::sin(a) * std::sin(d), std::cos(a)};
  auto tilted = std::make_unique<CAM_tool_path>();
  PATH_event_s lead;
  lead.kind = PATH_EVENT_TOOL_AXIS;
  lead.axis = axis;
  bool led = false;
  for (const PATH_event_s* e = path.first(); e; e = CAM_tool_path::next(e)) {
    if (e->kind == PATH_EVENT_TOOL_AXIS) continue;  // the new axis stands for the old ones
    PATH_event_s copy = *e;
    if (is_motion(e)) {
      if (!led) tilted->append(lead);
      led = true;
      const Vec3 centre = e->end + e->axis * radius;
      copy.end = centre - axis * radius;
      copy.axis = axis;
    }
    tilted->append(copy);
  }
  return tilted;
}

// One axis off vertical is enough for a tilted answer. An axis pointing straight down counts as
// tilted too, and a path without motions or axis events counts as fixed.
int PATH_ask_axis_kind(const CAM_tool_path& path) {
  constexpr double kTolerance = 1e-9;
  for (const PATH_event_s* e = path.first(); e; e = CAM_tool_path::next(e)) {
    if (e->kind != PATH_EVENT_MOTION && e->kind != PATH_EVENT_TOOL_AXIS) continue;
    if (std::fabs(e->axis.x) > kTolerance || std::fabs(e->axis.y) > kTolerance || e->axis.z < 1.0 - kTolerance)
      return PATH_AXIS_TILTED;
  }
  return PATH_AXIS_FIXED;
}

bool PMOP_is_planar_milling(const PARAM* operation) {
  return CAM_is_of_class(operation, CAM_CLASS_MILL_OPER) && !PMOP_is_zlevel_milling(operation);
}
bool PMOP_is_zlevel_milling(const PARAM* operation) {
  return CAM_is_of_class(operation, CAM_CLASS_PMOP_CV) || CAM_is_of_class(operation, CAM_CLASS_PMOP_ZL);
}
bool SCOPR_is_surface_contour(const PARAM* operation) { return CAM_is_of_class(operation, CAM_CLASS_SCOPR); }

void host::cam::set_feed_optimiser_available(bool available) {
  host::context().slot<OptimiserState>().available = available;
}

// Coming back from this means that the kernel is available and the operation has a path with at
// least one cut feed above 0. FRO_optimize_feed_rates depends on that before it dereferences the
// path.
void FRO_pre_check(const PARAM* operation) {
  if (!host::context().slot<OptimiserState>().available)
    ERROR_raise(FRO_kKernelUnavailable, __FILE__, __LINE__, "The machining kernel of the feed rate optimizer could not be started.");
  const CAM_tool_path* path = OPR_ask_tool_path(operation);
  if (!path) ERROR_raise(FRO_kNoToolPath, __FILE__, __LINE__, "The operation has no tool path to optimize.");
  for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e))
    if (e->kind == PATH_EVENT_FEED && e->number == PARAM_kCutFeed && e->value > 0.0) return;
  ERROR_raise(FRO_kNoCutFeed, __FILE__, __LINE__, "The tool path of the operation has no cut feed rate.");
}

int FRO_optimize_feed_rates(PARAM* operation, double increase_percent) {
  FRO_pre_check(operation);
  const double stepover = operation->ask_real(PARAM_ATT_STEPOVER_PERCENT);
  // The part of the stepover left free decides how much of the increase is given: a 40 percent
  // stepover and a 50 percent increase give 1 + 0.6 * 0.5 = 1.3, so a feed of 1000 becomes 1300. A
  // stepover of 100 leaves the feeds as they are.
  const double factor = 1.0 + (100.0 - stepover) / 100.0 * increase_percent / 100.0;
  auto optimised = std::make_unique<CAM_tool_path>(*OPR_ask_tool_path(operation));
  int changed = 0;
  for (PATH_event_s* e = optimised->first(); e; e = CAM_tool_path::next(e)) {
    if (e->kind != PATH_EVENT_FEED || e->number != PARAM_kCutFeed) continue;
    e->value *= factor;
    ++changed;
  }
  OPR_set_tool_path(operation, std::move(optimised));
  operation->set_int(PARAM_ATT_FEED_OPTIMIZED, 1);
  CAM_set_status(operation, CAM_STATUS_REPOST);
  return changed;
}
