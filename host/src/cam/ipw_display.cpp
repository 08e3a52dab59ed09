// The IPW display objects over the removal model, their factory, and the
// turning workpiece's material as a chain.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <array>
#include <map>
#include <memory>

#include "adapters.hpp"
#include "geom/vector_ops.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/chain.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/tool_shape.hpp"
#include "host/geom/math.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/visualize.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"

namespace {

// What the displays share. The handles are owned here and the factory hands out plain pointers to
// them. The counts of live displays and applied models rise and fall with creation and deletion.
struct IpwDisplayState {
  std::vector<std::unique_ptr<IpwDspHandle>> handles;
  std::vector<IPW_creation_data_s> calls;
  // Good for one call: the factory clears it when it uses it.
  bool without_display_once = false;
  int next_source = 1;
  // Plain pointers to displays that the handles own. The handle's destructor must take its entry
  // out, or TURN_dbi_copy_rmu_to_chain would read a deleted display.
  std::map<int, const IPWDSP_turn*> turning_sources;
  int live_displays = 0;
  int live_applied = 0;
  int fail_apply = 0;
  std::map<const ZQS::PARAM*, int> spindles;
  std::map<int, std::array<double, 16>> spindle_frames;
  // For each operation, whether the positioning is decided, and its sign.
  std::map<const ZQS::PARAM*, std::pair<bool, int>> positioning;
};
IpwDisplayState& ipw_display_state() { return host::context().slot<IpwDisplayState>(); }

std::string point_text(const double p[3]) {
  char text[96];
  // %g writes at most 13 characters for a double, as in -1.23457e-308, so three of them with two
  // commas fit well within the buffer.
  std::snprintf(text, sizeof text, "%g,%g,%g", p[0], p[1], p[2]);
  return text;
}

}  // namespace

// The absolute box of the operation's geometry of a type (3001 blank, 3000
// part); false when it has none.
bool IPW_MODEL_geometry_box(const ZQS::PARAM* operation, int type, double lower[3], double upper[3]) {
  // The list and its nodes live in this pool and go with it, so nothing from the list may be kept
  // after the return.
  host::PoolGuard pool("IPW display box");
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  if (!list || NCGEOM_read_geometry_of_groups(operation, list, type) <= 0) return false;
  bool any = false;
  // The box starts inside out, so the first corner sets both limits. When no item gives a box it
  // stays that way, which is why callers must look at the result before the limits.
  for (int k = 0; k < 3; ++k) {
    lower[k] = std::numeric_limits<double>::infinity();
    upper[k] = -lower[k];
  }
  for (const RING_node_s* node = list->first; node; node = node->next) {
    double centre[3], axes[9], half[3];
    if (CAMGEOM_calc_non_aligned_box(node, 0, centre, axes, half) != 0) continue;
    for (int corner = 0; corner < 8; ++corner)
      for (int k = 0; k < 3; ++k) {
        double v = centre[k];
        // Each bit of the corner number picks a side along one of the item's own axes: corner 5 is
        // binary 101 and takes plus, minus, plus. Taking the eight corners gives an absolute box
        // even for a turned item.
        for (int a = 0; a < 3; ++a) v += ((corner >> a) & 1 ? 1.0 : -1.0) * half[a] * axes[3 * a + k];
        lower[k] = std::min(lower[k], v);
        upper[k] = std::max(upper[k], v);
      }
    any = true;
  }
  return any;
}


// ---- the display ------------------------------------------------------------------

IPWDSP_display::~IPWDSP_display() = default;

// Like the setters after it, keeps the value and then records the call as a line of text, so the
// record shows the calls in order.
void IPWDSP_display::set_colour(int colour) {
  colour_ = colour;
  record("set_colour " + std::to_string(colour));
}
void IPWDSP_display::set_translucency(int translucency) {
  translucency_ = translucency;
  record("set_translucency " + std::to_string(translucency));
}
void IPWDSP_display::set_switch_one(bool on) {
  switch_one_ = on;
  record(std::string("set_switch_one ") + (on ? "true" : "false"));
}
void IPWDSP_display::set_switch_two(bool on) {
  switch_two_ = on;
  record(std::string("set_switch_two ") + (on ? "true" : "false"));
}
void IPWDSP_display::set_mode(int mode) {
  mode_ = mode;
  record("set_mode " + std::to_string(mode));
}
void IPWDSP_display::activate(bool on) {
  active_ = on;
  record(on ? "activate" : "deactivate");
}
void IPWDSP_display::set_hidden(bool hidden) {
  hidden_ = hidden;
  record(hidden ? "hide" : "show");
}
void IPWDSP_display::regenerate() { record("regenerate"); }
void IPWDSP_display::set_coarse(bool on) {
  // Refinement starts when the display goes from coarse to fine. Setting fine again while already
  // fine does not restart it, and going coarse drops the steps still to do.
  if (coarse_ && !on) refine_left_ = kRefineSteps;
  if (on) refine_left_ = 0;
  coarse_ = on;
  record(std::string("set_coarse ") + (on ? "true" : "false"));
}
// Returns the steps still left, so a caller can repeat it until it gives 0. The state is recorded
// and has no other effect.
int IPWDSP_display::refine_step(int state) {
  record("refine_step " + std::to_string(state));
  if (refine_left_ > 0) --refine_left_;
  return refine_left_;
}
void IPWDSP_display::switch_operation(const ZQS::PARAM* operation) {
  operation_ = operation;
  record("switch_operation " + (operation ? operation->name() : std::string()));
}
void IPWDSP_display::set_transform(const double transform[16]) {
  std::memcpy(transform_, transform, sizeof transform_);
  record("set_transform");
}
void IPWDSP_display::ask_transform(double transform[16]) const { std::memcpy(transform, transform_, sizeof transform_); }
// The derived display learns of the tool through tool_changed and sets up its cutter there. The
// name and the option are only recorded.
void IPWDSP_display::set_tool(const ZQS::PARAM* tool, const char* name, int option, bool show_holder) {
  tool_ = tool;
  tool_changed(tool, show_holder);
  record(std::string("set_tool '") + (name ? name : "") + "' " + std::to_string(option) + " " +
         (show_holder ? "holder" : "no-holder"));
}
void IPWDSP_display::remove_tool(const char* name) {
  tool_ = nullptr;
  tool_changed(nullptr, false);
  record(std::string("remove_tool '") + (name ? name : "") + "'");
}
void IPWDSP_display::set_tool_orientation(const char* name, const double matrix[9]) {
  std::memcpy(orientation_, matrix, sizeof orientation_);
  record(std::string("set_tool_orientation '") + (name ? name : "") + "'");
}
void IPWDSP_display::set_end_point(const double point[3]) {
  std::memcpy(end_point_, point, sizeof end_point_);
  record("set_end_point " + point_text(point));
}
void IPWDSP_display::move_line(const double from[3], const double*, const double to[3], const double*, bool non_cutting,
                               bool first) {
  record("move_line " + point_text(from) + " " + point_text(to) + (non_cutting ? " non-cutting" : " cutting") +
         (first ? " first" : ""));
  // Removal must come first: it sets the depth and the holder hit that note_collision judges the
  // move by.
  remove(from, to);
  note_collision(non_cutting, {host::geom::Vec3::from(from), host::geom::Vec3::from(to)});
}
void IPWDSP_display::move_arc(int direction, const double from[3], const double*, const double to[3], const double*,
                              const double centre[3], const double axis[3], bool non_cutting) {
  record("move_arc " + std::to_string(direction) + " " + point_text(from) + " " + point_text(to) + " " +
         point_text(centre) + (non_cutting ? " non-cutting" : " cutting"));
  remove_arc(from, to, centre, axis, direction);
  // A colliding arc is kept as the chords of its ends and its middle.
  using host::geom::Vec3;
  const Vec3 c = Vec3::from(centre), a = Vec3::from(from), b = Vec3::from(to);
  const Vec3 middle = (a + b) * 0.5 - c;
  const double reach = host::geom::length(middle), radius = host::geom::length(a - c);
  // The middle of the chord is pushed out from the centre to the arc's radius. About the origin,
  // from (1,0) to (0,1), the middle (0.5,0.5) becomes about (0.707,0.707). When the ends lie
  // opposite each other the middle is the centre and gives no direction, so it is used as it is.
  const Vec3 bulge = reach > 1e-12 ? c + middle * (radius / reach) : (a + b) * 0.5;
  note_collision(non_cutting, {a, bulge, b});
}
void IPWDSP_display::note_collision(bool non_cutting, std::vector<host::geom::Vec3> points) {
  // Any material a motion that must not cut removes is a collision.
  constexpr double kRemoved = 1e-10;
  // A holder hit counts in cutting moves too, while removed depth counts only in moves that must
  // not cut.
  if (!last_holder_hit_ && !(non_cutting && last_depth_ > kRemoved)) return;
  // Once the list is full, later collisions are dropped and the first ones stay.
  if (collisions_.size() < kMostCollisions) collisions_.push_back(std::move(points));
}

// ---- milling ----------------------------------------------------------------------

IPWDSP_mill::~IPWDSP_mill() { MKTK_DeleteModel(model_); }

void IPWDSP_mill::tool_changed(const ZQS::PARAM* tool, bool show_holder) {
  MKTK_tool_s cutter;
  // A tool that cannot be turned into a cutter is passed as null, which takes away the one set
  // before.
  MKTK_SetTool(model_, MKTK_tool_of_cutter(tool, show_holder, &cutter) ? &cutter : nullptr);
}

// Fills `out` only when it returns true. Lengths missing from the tool are made up from its
// diameter.
bool MKTK_tool_of_cutter(const ZQS::PARAM* tool, bool with_holder, MKTK_tool_s* out) {
  if (!tool || !out) return false;
  TOOL_mill_shape_s* shape = nullptr;
  if (CUTTER_create_mill_tool_shape(tool, &shape) != 0 || !shape) {
    // A drill has no milling shape: it cuts as a flat tool of its diameter.
    constexpr int kDrillType = 2;
    const double diameter = tool->ask_real(PARAM_ATT_TOOL_DIAMETER);
    // Written as a negation so that a diameter that is not a number is turned away as well.
    if (CUTTER_ask_type(tool) != kDrillType || !(diameter > 0.0)) return false;
    MKTK_tool_s drill;
    // A drill of diameter 10 gets radius 5, flute length 40 and, if the holder is wanted, a holder
    // radius of 7.5.
    drill.radius = diameter / 2.0;
    drill.flute_length = 4.0 * diameter;
    drill.has_holder = with_holder;
    drill.holder_radius = 0.75 * diameter;
    *out = drill;
    return true;
  }
  MKTK_tool_s cutter;
  cutter.radius = shape->diameter / 2.0;
  cutter.corner_radius = shape->lower_radius;
  // The ball is tested first, since its rounded end would also pass the test for a corner radius
  // and make it a bull-nosed tool.
  cutter.shape = TOOL_is_ball_mill(*shape) ? MKTK_TOOL_BALL
                 : shape->lower_radius > 1e-10 ? MKTK_TOOL_BULL
                                               : MKTK_TOOL_FLAT;
  // Without a flute length the holder starts four diameters up, as the tool's profile draws it.
  cutter.flute_length = shape->flute_length > 0.0 ? shape->flute_length : 4.0 * shape->diameter;
  cutter.has_holder = with_holder;
  // Without a usable holder diameter the holder is taken as one and a half times as wide as the
  // tool: diameter 10 gives radius 7.5.
  cutter.holder_radius = shape->has_holder && shape->holder_diameter > 0.0 ? shape->holder_diameter / 2.0
                                                                           : 0.75 * shape->diameter;
  // The shape was made for this call and is given back here, so whatever is read from it has to be
  // read above.
  TOOL_delete(shape);
  *out = cutter;
  return true;
}

// Keeps what the move did, because move_line asks for it right afterwards to find collisions.
void IPWDSP_mill::remove(const double from[3], const double to[3]) {
  const MKTK_move_s move = MKTK_MoveLine(model_, from, to);
  last_depth_ = move.depth;
  last_holder_hit_ = move.holder_hit;
}
void IPWDSP_mill::remove_arc(const double from[3], const double to[3], const double centre[3], const double axis[3],
                             int direction) {
  const MKTK_move_s move = MKTK_MoveArc(model_, from, to, centre, axis, direction);
  last_depth_ = move.depth;
  last_holder_hit_ = move.holder_hit;
}

// ---- turning ----------------------------------------------------------------------

IPWDSP_turn::IPWDSP_turn(double axial_start, double axial_end, double radius, double cell, int source)
    : axial_start_(axial_start), cell_(cell), source_(source) {
  // Rounds up so that the cells cover the whole length: 10 with cells of 3 gives 4. The small
  // allowance keeps a quotient just above a whole number from adding a cell. There is at least one
  // cell and at most MKTK_kMaxColumns.
  const auto cells = std::size_t(std::max(1.0, std::ceil((axial_end - axial_start) / cell - 1e-9)));
  radii_.assign(std::min(cells, MKTK_kMaxColumns), radius);
}

void IPWDSP_turn::tool_changed(const ZQS::PARAM* tool, bool) {
  // Reset first, so a tool without a nose radius cuts as a sharp point and does not inherit the
  // radius of the tool before it.
  nose_ = 0.0;
  if (tool && tool->has_attribute(CUTTER_ATT_NOSE_RADIUS)) nose_ = std::max(0.0, tool->ask_real(CUTTER_ATT_NOSE_RADIUS));
}

// The radius is a distance from the spindle axis and so is not negative. With the identity
// transform the point (2,3,4) has axial position 2 and radius 5.
void IPWDSP_turn::to_spindle(const double point[3], double* axial, double* radial) const {
  // The transform's columns are the spindle axes, its last column the origin.
  double local[3];
  for (int c = 0; c < 3; ++c) {
    local[c] = 0.0;
    // Takes off the origin and projects on column c, which is the inverse of a rigid transform
    // without having to form it.
    for (int r = 0; r < 3; ++r) local[c] += transform_[4 * r + c] * (point[r] - transform_[4 * r + 3]);
  }
  *axial = local[0];
  *radial = std::hypot(local[1], local[2]);
}

void IPWDSP_turn::remove(const double from[3], const double to[3]) {
  double a0, r0, a1, r1;
  to_spindle(from, &a0, &r0);
  to_spindle(to, &a1, &r1);
  // Cleared before the test for a tool, so a move without one does not leave the results of the
  // move before.
  last_depth_ = 0.0;
  last_holder_hit_ = false;
  if (!tool()) return;
  // The nose (a circle of the nose radius about the tool point) swept from
  // one point to the other lowers every cell it reaches to its lowest radius there.
  const double lo = std::min(a0, a1) - nose_, hi = std::max(a0, a1) + nose_;
  // Signed numbers, because a move may lie before the first cell. With start 0, cell 1 and nose
  // 0.4, a move from 2 to 3 reaches from 1.6 to 3.4 and touches cells 1 to 3. A move wholly
  // outside gives last below first, and the loop does not run.
  const long long first = std::max(0LL, (long long)std::floor((lo - axial_start_) / cell_));
  const long long last = std::min((long long)radii_.size() - 1, (long long)std::floor((hi - axial_start_) / cell_));
  for (long long c = first; c <= last; ++c) {
    const double a = axial_start_ + (c + 0.5) * cell_;
    double reach = std::numeric_limits<double>::infinity();
    // Lowest radius of the nose over the cell's centre along the move (sampled by its chord).
    const int samples = 16;
    for (int s = 0; s <= samples; ++s) {
      const double t = double(s) / samples;
      const double pa = a0 + t * (a1 - a0), pr = r0 + t * (r1 - r0);
      const double d = std::fabs(a - pa);
      // A nose reaches cells whose centre lies within its radius. A sharp point would hardly ever
      // meet a centre exactly, so it is given half a cell to each side.
      if (d > nose_ + 1e-12 && !(nose_ == 0.0 && d <= 0.5 * cell_)) continue;
      // The circle's centre sits one nose radius above the tool point. With nose 5, point radius
      // 20 and a cell 3 away, the edge is at 20 + 5 - 4 = 21; straight above the point it is at
      // 20.
      const double bottom = nose_ > 0.0 ? pr + nose_ - std::sqrt(std::max(0.0, nose_ * nose_ - d * d)) : pr;
      reach = std::min(reach, bottom);
    }
    // Material is only taken away, and not below the axis. A cell no sample reached still has an
    // infinite reach and stays as it was. The depth kept is the largest drop over the cells.
    if (reach < radii_[c]) {
      last_depth_ = std::max(last_depth_, radii_[c] - std::max(0.0, reach));
      radii_[c] = std::max(0.0, reach);
    }
  }
}

// Centre, axis and direction play no part: the removal follows the chord between the arc's ends.
void IPWDSP_turn::remove_arc(const double from[3], const double to[3], const double*, const double*, int) {
  remove(from, to);
}

// ---- handles and the factory ------------------------------------------------------

IpwDspHandle::~IpwDspHandle() {
  // A handle may have no display, as when the factory was told to make one without it. Such a
  // handle was not counted and must not lower the count.
  if (display_) {
    --ipw_display_state().live_displays;
    // The source number is read from the display, so the entry has to go before the display is
    // deleted.
    if (display_->is_turning())
      ipw_display_state().turning_sources.erase(static_cast<IPWDSP_turn*>(display_)->ask_workpiece_source());
  }
  delete display_;
}

// Gives a handle that the context goes on owning; it is returned through IpwDspMillTurnDelete and
// not deleted by the caller. Null means there is no operation, no saved workpiece where one was
// asked for, or no usable geometry.
IpwDspHandle* IpwDspMillTurn::IpwDspMillTurnFactory(ZQS::PARAM* operation, int mode, const IPW_creation_data_s* data) {
  IpwDisplayState& s = ipw_display_state();
  const IPW_creation_data_s given = data ? *data : IPW_creation_data_s{};
  // Noted before the checks, so calls that give null are listed too.
  s.calls.push_back(given);
  if (!operation) return nullptr;
  if (given.kind == 1) {
    // The workpiece saved for the operation in its IPW object.
    const ZQS::Cam::IpwObject* ipw = OPR_ask_ipw_object(operation);
    // A missing IPW object, nothing saved for this operation and data that does not load all end
    // in the same null.
    const std::vector<std::uint8_t>* saved = ipw ? ipw->saved_for(operation) : nullptr;
    MKTK_model_s* model = saved ? MKTK_LoadModel(saved->data(), saved->size()) : nullptr;
    if (!model) return nullptr;
    ++s.live_displays;
    s.handles.push_back(std::make_unique<IpwDspHandle>(new IPWDSP_mill(model), operation));
    return s.handles.back().get();
  }
  double lower[3], upper[3];
  // The blank's box is tried first; the part's box stands in for it when there is no blank.
  if (!IPW_MODEL_geometry_box(operation, 3001, lower, upper) && !IPW_MODEL_geometry_box(operation, 3000, lower, upper))
    return nullptr;
  // Comes after the search for geometry, so a call that fails there leaves the request standing
  // for the next one.
  if (std::exchange(s.without_display_once, false)) {
    s.handles.push_back(std::make_unique<IpwDspHandle>(nullptr));
    return s.handles.back().get();
  }
  IPWDSP_display* display = nullptr;
  // The milling mode gives a milling display even for a turning operation.
  if (mode != kMilling && TOPR_is_turning(operation)) {
    // The blank's extent along the spindle axis (the spindle system's X row,
    // through its origin) and its largest distance from that axis.
    double spindle[9], origin[3];
    TURN_ask_spindleCS_matrix(operation, spindle);
    TURN_ask_spindleCS_origin(operation, origin);
    double axial_lo = std::numeric_limits<double>::infinity(), axial_hi = -axial_lo, radius = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
      double d[3];
      for (int k = 0; k < 3; ++k) d[k] = ((corner >> k) & 1 ? upper[k] : lower[k]) - origin[k];
      // The corner's position along the spindle axis. What is left of its squared length is the
      // squared distance from the axis: for (3,4,0) and the X axis, a is 3 and r2 is 25 - 9 = 16,
      // so the radius is 4.
      const double a = d[0] * spindle[0] + d[1] * spindle[1] + d[2] * spindle[2];
      const double r2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - a * a;
      axial_lo = std::min(axial_lo, a);
      axial_hi = std::max(axial_hi, a);
      // Rounding can bring r2 slightly below 0 for a corner on the axis, and the square root would
      // then not be a number.
      radius = std::max(radius, std::sqrt(std::max(0.0, r2)));
    }
    const double length = axial_hi - axial_lo;
    if (!(length > 0.0) || !(radius > 0.0)) return nullptr;
    // The larger of the smallest box allowed and the length divided by the resolution, which is
    // 200 unless given. A length of 100 with smallest box 1 and no resolution gives max(1, 0.5) =
    // 1.
    const double cell = std::max(double(given.min_box > 0 ? given.min_box : 0),
                                 length / std::max(1, given.resolution > 0 ? given.resolution : 200));
    // The number stands for this workpiece in TURN_dbi_copy_rmu_to_chain. It goes up with each
    // turning display, so a number is not handed out again after a deletion.
    auto* turn = new IPWDSP_turn(axial_lo, axial_hi, radius, cell, s.next_source++);
    s.turning_sources[turn->ask_workpiece_source()] = turn;
    display = turn;
  } else {
    // An identity placement in three rows of four, the last number of each row being the shift.
    // The model therefore lies in absolute coordinates.
    const double frame[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    MKTK_model_s* model = MKTK_CreateModel(frame, lower, upper, given.resolution, given.min_box);
    if (!model) return nullptr;
    display = new IPWDSP_mill(model);
  }
  ++s.live_displays;
  s.handles.push_back(std::make_unique<IpwDspHandle>(display, operation));
  return s.handles.back().get();
}

// Compares addresses only, so a handle that is not in the list, null included, is passed over.
// Erasing the entry destroys the handle and its display.
void IpwDspMillTurn::IpwDspMillTurnDelete(IpwDspHandle* handle) {
  auto& handles = ipw_display_state().handles;
  const auto it = std::find_if(handles.begin(), handles.end(), [&](const auto& h) { return h.get() == handle; });
  if (it != handles.end()) handles.erase(it);
}

// Cuts the operation's tool path out of its blank and gives the model to the caller, who returns
// it through OPR_destroy_ipw_model. An operation without geometry still gets a model, with no
// workpiece in it. Null means that there is no operation or no path.
OPR_ipw_model_s* OPR_apply_tp(ZQS::PARAM* operation, tag_t* workpiece, bool* made) {
  if (workpiece) *workpiece = NULL_TAG;
  if (made) *made = false;
  // The code is cleared as it is read, so one call fails and the next runs as usual. This is
  // tested before the operation is looked at.
  if (const int code = std::exchange(ipw_display_state().fail_apply, 0); code != 0)
    ERROR_raise(code, __FILE__, __LINE__, "the tool path could not be applied");
  const CAM_tool_path* path = operation ? OPR_ask_tool_path(operation) : nullptr;
  if (!path) return nullptr;
  auto model = std::make_unique<OPR_ipw_model_s>();
  double lower[3], upper[3];
  if (IPW_MODEL_geometry_box(operation, 3001, lower, upper) || IPW_MODEL_geometry_box(operation, 3000, lower, upper)) {
    const double frame[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    model->workpiece = MKTK_CreateModel(frame, lower, upper, 200, 0.0);
  }
  if (model->workpiece) {
    // The tool as a display of the operation cuts with it, from the path's start above the blank.
    IPWDSP_mill cutter(model->workpiece);
    // The display is used just to turn the operation's tool into a cutter for the model. The moves
    // below go to the model directly, so they leave no records or collisions.
    cutter.set_tool(OPR_ask_tool(operation), "", 0, false);
    // The first move starts above the origin, 100 over the top of the box: with the top at 50 that
    // is (0,0,150).
    double last[3] = {0, 0, upper[2] + 100.0};
    for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e)) {
      // Other events do not move the tool, so the last position stays and the next motion starts
      // from it.
      if (e->kind != PATH_EVENT_MOTION) continue;
      double end[3], centre[3], axis[3], radius = 0.0;
      e->end.to(end);
      if (PATH_ask_arc_data(path, e, centre, axis, &radius))
        MKTK_MoveArc(model->workpiece, last, end, centre, axis, 3);
      else
        MKTK_MoveLine(model->workpiece, last, end);
      std::memcpy(last, end, sizeof last);
    }
    // Takes the model back from the display, whose destructor would otherwise delete the workpiece
    // that is about to be returned.
    cutter.release();
  }
  ++ipw_display_state().live_applied;
  if (made) *made = true;
  return model.release();
}

void OPR_destroy_ipw_model(OPR_ipw_model_s* model) {
  if (!model) return;
  --ipw_display_state().live_applied;
  MKTK_DeleteModel(model->workpiece);
  delete model;
}

// Gives the tag of the first item found, even when there are more. The tag is NULL_TAG when the
// answer is false.
bool SIM_KIM_find_geometry_of_operation(const ZQS::PARAM* operation, int kind, tag_t* geometry) {
  if (geometry) *geometry = NULL_TAG;
  if (!operation) return false;
  host::PoolGuard pool("geometry of operation");
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  if (!list || NCGEOM_read_geometry_of_groups(operation, list, kind) <= 0) return false;
  if (geometry) *geometry = CAMGEOM_ask_item_tag(list->first);
  return true;
}

// Writes the outline of the turned material in spindle coordinates, from the axis up, along the
// steps and back to the axis. With start 0, cells of 2 and radii 10 and 8 the points are (0,0),
// (0,10), (2,10), (2,8), (4,8), (4,0).
bool TURN_dbi_copy_rmu_to_chain(int source, RING_header_s* chain) {
  const auto& sources = ipw_display_state().turning_sources;
  const auto it = sources.find(source);
  if (it == sources.end() || !CHAIN_is_chain(chain)) return false;
  const IPWDSP_turn* turn = it->second;
  const std::vector<double>& radii = turn->radii();
  // When nothing is left above the axis there is no outline, and the chain is left untouched.
  if (std::none_of(radii.begin(), radii.end(), [](double r) { return r > 0.0; })) return false;
  const double start = turn->axial_start();
  const double point0[3] = {start, 0, 0};
  CHAIN_add_vertex(chain, point0);
  for (std::size_t c = 0; c < radii.size(); ++c) {
    // Worked out from the cell number and not added up step by step, so rounding does not build up
    // along the part.
    const double a = start + double(c) * turn->cell(), b = a + turn->cell();
    const double p[3] = {a, radii[c], 0}, q[3] = {b, radii[c], 0};
    CHAIN_add_vertex(chain, p);
    CHAIN_add_vertex(chain, q);
  }
  const double end[3] = {start + double(radii.size()) * turn->cell(), 0, 0};
  CHAIN_add_vertex(chain, end);
  return true;
}

namespace host::cam {
void ipw_factory_without_display_once() { ipw_display_state().without_display_once = true; }
const std::vector<IPW_creation_data_s>& ipw_factory_calls() { return ipw_display_state().calls; }
int live_ipw_displays() { return ipw_display_state().live_displays; }
int live_applied_ipw_models() { return ipw_display_state().live_applied; }
void fail_next_apply_tp(int code) { ipw_display_state().fail_apply = code; }

std::vector<WorkpieceCell> shown_workpiece_cells(int most) { return shown_workpiece(most).cells; }

// Gathers the visible workpiece into at most `most` by `most` cells, each with the deepest cut in
// it as a share of the blank's height. Without a model or with most below 1 there are no cells.
ShownWorkpiece shown_workpiece(int most) {
  ShownWorkpiece shown;
  std::vector<WorkpieceCell>& cells = shown.cells;
  const MKTK_model_s* model = nullptr;
  for (const auto& handle : ipw_display_state().handles) {
    const IPWDSP_display* display = handle->display();
    // Turning displays are ruled out before the cast below, which holds for milling displays only.
    // If several displays qualify, the last one in the list is taken.
    if (display && !display->is_turning() && display->switch_one() && !display->hidden()) {
      model = static_cast<const IPWDSP_mill*>(display)->ask_simulation();
      shown.operation = display->operation() ? display->operation() : handle->operation();
      shown.collisions = display->collisions();
    }
  }
  // Without a 3D workpiece shown, the 2D engine's (the Static page's) is drawn.
  if (!model) model = engine_2d_workpiece();
  if (!model || most < 1) return shown;
  int nx = 0, ny = 0;
  double h = 0;
  MKTK_AskGrid(model, &nx, &ny, &h);
  double blank_lower[3], blank_upper[3];
  MKTK_AskBlankBox(model, blank_lower, blank_upper);
  const double blank_top = blank_upper[2];
  const double height = blank_upper[2] - blank_lower[2];
  shown.height = height;
  const int bx = std::min(nx, most), by = std::min(ny, most);
  for (int cj = 0; cj < by; ++cj)
    for (int ci = 0; ci < bx; ++ci) {
      // Whole-number division shares out the columns without gaps or overlaps: 10 columns in 4
      // cells start at 0, 2, 5 and 7. As there are never more cells than columns, each cell gets
      // at least one.
      const int i0 = ci * nx / bx, i1 = (ci + 1) * nx / bx, j0 = cj * ny / by, j1 = (cj + 1) * ny / by;
      double deepest = 0.0;
      for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
          double b = 0, t = 0;
          // A column without material counts as cut through its full height. The deepest column
          // speaks for the cell, so a narrow cut still shows when many columns are drawn as one.
          const double d = MKTK_AskColumn(model, i, j, &b, &t) ? blank_top - t : height;
          deepest = std::max(deepest, d);
        }
      WorkpieceCell cell;
      double ox = 0, oy = 0;
      MKTK_AskCellCorner(model, i0, j0, &ox, &oy);
      cell.x0 = ox;
      cell.y0 = oy;
      MKTK_AskCellCorner(model, i1, j1, &ox, &oy);
      cell.x1 = ox;
      cell.y1 = oy;
      // A blank without height would divide by zero, so its cells are shown as uncut.
      cell.depth = height > 0 ? std::clamp(deepest / height, 0.0, 1.0) : 0.0;
      cells.push_back(cell);
    }
  return shown;
}
}  // namespace host::cam

// ---- blanks and spindles ------------------------------------------------------------

ZQS::PARAM* OPR_get_blank_provider(const ZQS::PARAM* operation) {
  if (!operation) return nullptr;
  // Asks whether the object defines the attribute before asking whether it has a value of its own.
  // Inherited values do not count, because the search is for the object that supplies the blank.
  auto holds = [](const ZQS::PARAM* p) {
    return (p->defines(3001) && p->has_own(3001)) || (p->defines(CAM_ATT_BLANK_KIND) && p->has_own(CAM_ATT_BLANK_KIND));
  };
  if (holds(operation)) return const_cast<ZQS::PARAM*>(operation);
  // Climbs from the nearest geometry group upwards, so a blank set close to the operation wins
  // over one further up.
  for (ZQS::PARAM* group = CAM_ask_parent_in_view(operation, CAM_VIEW_GEOMETRY); group;
       group = CAM_ask_parent_in_view(group, CAM_VIEW_GEOMETRY))
    if (holds(group)) return group;
  return nullptr;
}

// Gives 0 for an operation with no spindle set, and frame_of then looks up the frame of spindle 0.
int OPR_get_spindle(const ZQS::PARAM* operation) {
  const auto& spindles = ipw_display_state().spindles;
  const auto found = spindles.find(operation);
  return found == spindles.end() ? 0 : found->second;
}

namespace {
void frame_of(int spindle, double out[16]) {
  static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const auto& frames = ipw_display_state().spindle_frames;
  const auto found = frames.find(spindle);
  // A spindle without a frame has the identity, so it changes nothing in a transformation.
  std::memcpy(out, found == frames.end() ? kIdentity : found->second.data(), 16 * sizeof(double));
}
// The inverse of a rigid 4 x 4 transform (rotation and translation).
void rigid_inverse(const double m[16], double out[16]) {
  // Built in a local array and copied at the end, so `out` may be the same array as `m`.
  double r[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[4 * i + j] = m[4 * j + i];
  // The new shift is the old one turned by the transposed rotation and negated. Without a
  // rotation, a shift of (5,0,0) becomes (-5,0,0).
  for (int i = 0; i < 3; ++i) r[4 * i + 3] = -(r[4 * i] * m[3] + r[4 * i + 1] * m[7] + r[4 * i + 2] * m[11]);
  std::memcpy(out, r, sizeof r);
}
}  // namespace

// Carries the workpiece's placement from the previous operation's spindle to the next one's. If
// both have the same frame, the change is the identity apart from rounding and the callback's
// matrix comes through.
bool OPR_get_IPW_transformation(const ZQS::PARAM* previous, const ZQS::PARAM* next, OPR_ipw_transform_cb callback,
                                void* data, double out[16]) {
  if (!previous || !next || !callback || !out) return false;
  double from[16], to[16], inverse[16], change[16], current[16];
  frame_of(OPR_get_spindle(previous), from);
  frame_of(OPR_get_spindle(next), to);
  rigid_inverse(from, inverse);
  // Read from right to left: out of the previous spindle's frame first, then into the next one's.
  MTX4_multiply(to, inverse, change);
  // The array is not set beforehand, so the callback has to fill in all 16 numbers.
  callback(data, current);
  MTX4_multiply(change, current, out);
  return true;
}

// False when nothing was set for the operation or it was set as undecided. The sign is written
// only when the answer is true.
bool TURN_evaluate_automatic_positioning(const ZQS::PARAM* operation, int* sign) {
  const auto& table = ipw_display_state().positioning;
  const auto found = table.find(operation);
  if (!operation || found == table.end() || !found->second.first) return false;
  if (sign) *sign = found->second.second;
  return true;
}

void host::cam::set_operation_spindle(const ZQS::PARAM* operation, int spindle) {
  ipw_display_state().spindles[operation] = spindle;
}
// Copies the 16 numbers, so the caller's array need not outlive the call. A second call for the
// same spindle replaces the frame.
void host::cam::set_spindle_frame(int spindle, const double frame[16]) {
  std::array<double, 16> copy;
  std::memcpy(copy.data(), frame, sizeof(double) * 16);
  ipw_display_state().spindle_frames[spindle] = copy;
}
void host::cam::set_automatic_positioning(const ZQS::PARAM* operation, bool decided, int sign) {
  ipw_display_state().positioning[operation] = {decided, sign};
}

void BoundingGeometry::GetBlankAxis(const ZQS::PARAM* operation, double axis[3]) {
  const ZQS::PARAM* mcs = operation ? MCS_ask_governing_mcs(operation) : nullptr;
  // Without a governing MCS the axis is left as it was, so a caller should put a default there
  // first.
  if (!mcs || !axis) return;
  MCS_ask_csys(mcs).axes.z.to(axis);
}

std::string host::cam::workpiece_heights_picture(int most) {
  const std::vector<WorkpieceCell> cells = shown_workpiece_cells(most);
  if (cells.empty()) return "no workpiece shown\n";
  // The cells come row by row from the front; their count per row is where x starts again.
  std::size_t per_row = 1;
  while (per_row < cells.size() && cells[per_row].x0 > cells[per_row - 1].x0) ++per_row;
  // Each row has the same number of cells, so the division leaves no remainder.
  const std::size_t rows = cells.size() / per_row;
  std::string text = "heights: " + std::to_string(per_row) + " x " + std::to_string(rows) +
                     " cells (# uncut, 1-9 tenths of the height removed, . cut through)\n";
  // The rows are written from the back to the front, so the front of the workpiece is at the
  // bottom of the picture.
  for (std::size_t r = rows; r-- > 0;) {
    for (std::size_t c = 0; c < per_row; ++c) {
      const double d = cells[r * per_row + c].depth;
      char ch = '#';
      // The tenths are rounded up: 0.34 is drawn as 4, and 0.95 would be 10 but is held at 9, as
      // only a full cut gets the dot. The small allowance keeps 0.3 at 3 despite rounding and
      // leaves a trace of a cut as uncut.
      if (d >= 1.0 - 1e-9)
        ch = '.';
      else if (d > 1e-9)
        ch = static_cast<char>('0' + std::clamp(static_cast<int>(std::ceil(d * 10.0 - 1e-9)), 1, 9));
      text += ch;
    }
    text += '\n';
  }
  return text;
}
