// The CAM core's in-process workpiece for verification: the material-removal
// model (MKTK_*), and the IPW display objects that show it with its tool.
//
// A milling workpiece is a dexel grid over the blank box in the model's
// frame: square columns of side h = max(minimum box size, longest blank side
// / resolution) (Extra Fine, resolution and box -1: the finest grid the cap
// allows), never more than MKTK_kMaxColumns columns; each column holds its
// material as one interval along the frame's Z (3-axis work). A tool (flat,
// ball or bull-nose) swept along a line, or along an arc cut into chords
// within h/4, lowers the top of every column its envelope covers and of no
// other; the move reports its depth of cut and whether the holder (a
// cylinder above the flute length) met material. The part joins as facets
// sampled into a part height per column; gouges lie below it, excess above.
//
// A turning workpiece is a radius profile along the spindle axis with the
// same cell rule; its material becomes a chain in the spindle plane
// (TURN_dbi_copy_rmu_to_chain) that the turning core revolves into a part
// (TOPR_create_part_from_ipw_chain, host/cam/turning_ipw.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/geom/part.hpp"

struct CMEM_pool_s;
struct RING_header_s;
struct CSYS_s;

// ---- the removal model ------------------------------------------------------------

struct MKTK_model_s;

inline constexpr std::size_t MKTK_kMaxColumns = std::size_t{1} << 22;
// Each corner of the box of an empty model.
inline constexpr double MKTK_kEmptyBox = 1e29;
// The resolution and minimum box of Extra Fine.
inline constexpr int MKTK_kExtraFine = -1;

enum MKTK_tool_shape_t : int { MKTK_TOOL_FLAT = 0, MKTK_TOOL_BALL = 1, MKTK_TOOL_BULL = 2 };
struct MKTK_tool_s {
  int shape = MKTK_TOOL_FLAT;
  double radius = 0.0;
  double corner_radius = 0.0;  // ball: the radius; flat: 0
  double flute_length = 0.0;   // the holder starts here above the tip
  bool has_holder = false;
  double holder_radius = 0.0;
};

// A model of the box (lower, upper: corners in the frame) in the frame
// (origin, then the X, Y and Z axes, 12 values; null: the absolute frame).
// Null for a box of no size (or not finite) and for a resolution below 1
// that is not Extra Fine.
MKTK_model_s* MKTK_CreateModel(const double frame[12], const double lower[3], const double upper[3], int resolution,
                               double min_box);
void MKTK_DeleteModel(MKTK_model_s* model);  // nothing for null
// The grid: columns along X and Y and their side.
void MKTK_AskGrid(const MKTK_model_s* model, int* nx, int* ny, double* side);
// The box the model was made over (frame coordinates), and the corner of
// cell (i, j) with the least x and y (i = nx or j = ny: the box's far side),
// absolute x and y.
void MKTK_AskBlankBox(const MKTK_model_s* model, double lower[3], double upper[3]);
void MKTK_AskCellCorner(const MKTK_model_s* model, int i, int j, double* x, double* y);
// The model's material of column (i, j) along Z; false when it holds none.
bool MKTK_AskColumn(const MKTK_model_s* model, int i, int j, double* bottom, double* top);
// The box of the material left (frame coordinates); each value +/-1e29 (lower +, upper -)
// when nothing is left.
void MKTK_AskBox(const MKTK_model_s* model, double lower[3], double upper[3]);

// The cutting tool (null: none; moves then remove nothing).
void MKTK_SetTool(MKTK_model_s* model, const MKTK_tool_s* tool);
// The removal tool of a milling tool's shape (CUTTER_create_mill_tool_shape):
// flat, ball or bull-nose by its lower radius; the holder (when asked for)
// above the flute length (four diameters without one), the tool's holder
// radius or 0.75 diameters. A drill (tool type 2) cuts as a flat tool of its
// diameter (its holder above four diameters, 0.75 diameters wide). False
// (nothing written) for any other tool without a milling shape.
bool MKTK_tool_of_cutter(const ZQS::PARAM* tool, bool with_holder, MKTK_tool_s* out);
// What one move did: the largest depth it removed from a column, whether
// the holder met material, and how many columns its envelope covered.
struct MKTK_move_s {
  double depth = 0.0;
  bool holder_hit = false;
  std::size_t columns = 0;
};
// The tool tip from one point to another (absolute coordinates).
MKTK_move_s MKTK_MoveLine(MKTK_model_s* model, const double from[3], const double to[3]);
// Along the arc about the centre and axis, counter-clockwise about the axis
// for direction 3, clockwise for 2, cut into chords within h/4.
MKTK_move_s MKTK_MoveArc(MKTK_model_s* model, const double from[3], const double to[3], const double centre[3],
                         const double axis[3], int direction);

// The part, as triangles (9 floats each, absolute), sampled into a part
// height per column (the highest part point above the column's centre).
void MKTK_AddPart(MKTK_model_s* model, const std::vector<float>& triangles);
bool MKTK_HasPart(const MKTK_model_s* model);
// The part height of a column; false when no part lies under it.
bool MKTK_AskPartHeight(const MKTK_model_s* model, int i, int j, double* height);
void MKTK_SetFacetGridStep(MKTK_model_s* model, int x, int y, int z);

// Facet exports: arrays allocated in the pool (freed with it).
struct MKTK_facet_mesh_s {
  float* vertices = nullptr;  // 3 per vertex
  float* normals = nullptr;   // 3 per normal
  int* facet_vertices = nullptr;
  int* facet_normals = nullptr;
  int vertex_count = 0;
  int normal_count = 0;
  int facet_count = 0;
};
// The workpiece (its top faces, walls and bottom), its gouges (column tops
// below the part) and its excess (column tops above the part); `value` is
// the core's export option (kept for the record). Answers the facet count.
int MKTK_GetZQIPWFac(MKTK_model_s* model, int value, CMEM_pool_s* pool, MKTK_facet_mesh_s* mesh);
int MKTK_GetZQGougeFac(MKTK_model_s* model, int value, CMEM_pool_s* pool, MKTK_facet_mesh_s* mesh);
int MKTK_GetZQExcessFac(MKTK_model_s* model, int value, CMEM_pool_s* pool, MKTK_facet_mesh_s* mesh);
// The display facets (the shaded top of every column holding material),
// handed one at a time without building a mesh: three vertices and the
// facet normal. Answers the number walked.
using MKTK_facet_walk_fn = void (*)(const float vertices[9], const float normal[3], void* client);
int MKTK_WalkDisplayFacets(const MKTK_model_s* model, MKTK_facet_walk_fn walk, void* client);

// What the tool left at a point of the workpiece.
enum MKTK_surface_kind_t : int {
  MKTK_SURFACE_PLANE = 1,
  MKTK_SURFACE_CYLINDER = 2,
  MKTK_SURFACE_TORUS = 3,
  MKTK_SURFACE_TORUS_SWEEP = 4,
  MKTK_SURFACE_ELLIPSE = 5,
  MKTK_SURFACE_SPHERE = 6,
  MKTK_SURFACE_TRUNCATED_CONE = 7,
  MKTK_SURFACE_CONE = 8,
  MKTK_SURFACE_UNCUT = 9,
};
struct MKTK_SurfaceInfo_t {
  int kind = MKTK_SURFACE_UNCUT;
  float axis[3] = {0, 0, 0};
  float centre[3] = {0, 0, 0};
  float radius1 = 0, radius2 = 0, a = 0, b = 0;
};
// The workpiece point that belongs to a point and an outward normal (the
// column's top for an upward normal, else its nearest wall), and the
// surface there; false (nothing written) outside the grid or where no
// material is.
bool MKTK_GetPointInfo(const MKTK_model_s* model, const double point[3], const double normal[3], double out[3],
                       MKTK_SurfaceInfo_t* info);
// The model as bytes (grid, frame, then the columns), as a save writes it.
std::vector<std::uint8_t> MKTK_SaveModel(const MKTK_model_s* model);
// A model made again from such bytes; null (nothing made) for bytes that are
// not a whole model (wrong mark or size, a grid of no or too many columns,
// values that are not finite).
MKTK_model_s* MKTK_LoadModel(const std::uint8_t* bytes, std::size_t size);

namespace host::cam {
// Host side: the bytes the model's columns hold. A column holds memory of
// its own only once a move has cut it or a column beside it (they are kept
// in blocks); a fresh model's columns, all holding the blank, hold none.
std::size_t ipw_column_bytes(const MKTK_model_s* model);
}  // namespace host::cam

// The absolute box of the operation's geometry of a type (3001 blank, 3000
// part), own or from its geometry groups; false when it has none.
bool IPW_MODEL_geometry_box(const ZQS::PARAM* operation, int type, double lower[3], double upper[3]);

// The facets of the geometry of a CAM geometry list, as the core prepares a
// part for the simulation: triangles (9 floats each, absolute) of every face
// of the list's faces and bodies (a body: its faces, KJ_BODY_ask_faces), each face
// cut into a grid over its parameter box and without the parts of it that
// its inner loops cut away. The direction, the two switches, the flag and
// the tolerance are the core's options (the tolerance kept for the record).
std::vector<float> IPW_MODEL_prepare_facets(const RING_header_s* list, const double direction[3], bool first,
                                            bool second, bool flag, double tolerance);
namespace host::cam {
// The tolerances the facet preparations of this context were given, oldest first.
const std::vector<double>& facet_preparation_tolerances();
}  // namespace host::cam

// ---- IPW display objects -----------------------------------------------------------

// What the display factory is created with.
struct IPW_creation_data_s {
  int reserved = 0;
  int resolution = 0;
  int min_box = 0;
  double chordal_tolerance = 0.0;
  double tilt_tolerance = 0.0;
  bool show_holder = false;
  bool blank_defined = false;
  int kind = 0;
  double* blank_record = nullptr;
  double blank_data[12] = {};
  int one = 1;
};

// The display of a workpiece and its tool. Every operation is recorded (in
// `calls()`, as text) so that a caller's order can be read back.
class IPWDSP_display {
 public:
  virtual ~IPWDSP_display();
  IPWDSP_display(const IPWDSP_display&) = delete;
  IPWDSP_display& operator=(const IPWDSP_display&) = delete;

  virtual bool is_turning() const = 0;
  int ask_colour() const { return colour_; }
  void set_colour(int colour);
  void set_translucency(int translucency);
  void set_switch_one(bool on);
  void set_switch_two(bool on);
  void set_mode(int mode);
  void set_transform(const double transform[16]);
  void ask_transform(double transform[16]) const;
  // The tool (with the show-holder flag); removing it leaves none.
  void set_tool(const ZQS::PARAM* tool, const char* name, int option, bool show_holder);
  void remove_tool(const char* name);
  void set_tool_orientation(const char* name, const double matrix[9]);
  const ZQS::PARAM* tool() const { return tool_; }
  const double* tool_orientation() const { return orientation_; }
  // The end point of the next motion, then the motion; `non_cutting`: a
  // motion of a type that must not remove material (PATH_is_non_cutting_motion_type);
  // `first`: the first move after a replay start.
  void set_end_point(const double point[3]);
  void move_line(const double from[3], const double from_axis[3], const double to[3], const double to_axis[3],
                 bool non_cutting, bool first);
  void move_arc(int direction, const double from[3], const double from_axis[3], const double to[3],
                const double to_axis[3], const double centre[3], const double axis[3], bool non_cutting);
  // The depth of cut of the last motion, and whether its holder met material.
  double ask_cut_depth() const { return last_depth_; }
  bool ask_holder_hit() const { return last_holder_hit_; }
  // The motions that collided with the workpiece (the holder met material,
  // or a motion that must not cut removed some), each as the points it ran
  // through, oldest first; the first kMostCollisions are kept.
  static constexpr std::size_t kMostCollisions = 1000;
  const std::vector<std::vector<host::geom::Vec3>>& collisions() const { return collisions_; }

  // Its life in a verification: one simulation is active at a time (the
  // caller's rule; recorded), hidden or shown, regenerated, switched to an
  // operation. Coarse display mode draws the workpiece coarsely while an
  // animation runs; switching it off leaves kRefineSteps refinement steps,
  // taken one per refine_step (the answer: the next state, 0 once the
  // display is fine again).
  static constexpr int kRefineSteps = 3;
  void activate(bool on);
  bool active() const { return active_; }
  void set_hidden(bool hidden);
  bool hidden() const { return hidden_; }
  void regenerate();
  void set_coarse(bool on);
  bool coarse() const { return coarse_; }
  int refine_step(int state);
  int refine_steps_left() const { return refine_left_; }
  void switch_operation(const ZQS::PARAM* operation);
  const ZQS::PARAM* operation() const { return operation_; }

  // The record keeps the first kMostRecordedCalls calls (a long run's moves
  // beyond them are only counted, so that its memory stays the model's).
  static constexpr std::size_t kMostRecordedCalls = 20000;
  const std::vector<std::string>& calls() const { return calls_; }
  long long calls_not_recorded() const { return calls_not_recorded_; }
  int translucency() const { return translucency_; }
  bool switch_one() const { return switch_one_; }
  int mode() const { return mode_; }

 protected:
  IPWDSP_display() = default;
  void record(std::string call) {
    if (calls_.size() < kMostRecordedCalls)
      calls_.push_back(std::move(call));
    else
      ++calls_not_recorded_;
  }
  // The removal model takes the tool's shape (null: no tool).
  virtual void tool_changed(const ZQS::PARAM* tool, bool show_holder) = 0;
  virtual void remove(const double from[3], const double to[3]) = 0;
  virtual void remove_arc(const double from[3], const double to[3], const double centre[3], const double axis[3],
                          int direction) = 0;
  double last_depth_ = 0.0;
  bool last_holder_hit_ = false;
  double transform_[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

 private:
  void note_collision(bool non_cutting, std::vector<host::geom::Vec3> points);
  std::vector<std::vector<host::geom::Vec3>> collisions_;
  std::vector<std::string> calls_;
  long long calls_not_recorded_ = 0;
  int colour_ = 0;
  int translucency_ = 0;
  int mode_ = 0;
  bool switch_one_ = false, switch_two_ = false;
  const ZQS::PARAM* tool_ = nullptr;
  double orientation_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double end_point_[3] = {0, 0, 0};
  bool active_ = false, hidden_ = false, coarse_ = false;
  int refine_left_ = 0;
  const ZQS::PARAM* operation_ = nullptr;
};

// Milling: the dynamic simulation (the removal model above).
class IPWDSP_mill final : public IPWDSP_display {
 public:
  explicit IPWDSP_mill(MKTK_model_s* model) : model_(model) {}
  ~IPWDSP_mill() override;
  bool is_turning() const override { return false; }
  MKTK_model_s* ask_simulation() const { return model_; }
  // Gives the model up (the display no longer deletes it).
  MKTK_model_s* release() { return std::exchange(model_, nullptr); }

 private:
  void tool_changed(const ZQS::PARAM* tool, bool show_holder) override;
  void remove(const double from[3], const double to[3]) override;
  void remove_arc(const double from[3], const double to[3], const double centre[3], const double axis[3],
                  int direction) override;
  MKTK_model_s* model_;
};

// Turning: the radius profile along the spindle axis (the display's
// transform's first column), cut by the tool's nose.
class IPWDSP_turn final : public IPWDSP_display {
 public:
  IPWDSP_turn(double axial_start, double axial_end, double radius, double cell, int source);
  bool is_turning() const override { return true; }
  // The core's handle of the workpiece material (for TURN_dbi_copy_rmu_to_chain).
  int ask_workpiece_source() const { return source_; }
  double cell() const { return cell_; }
  double axial_start() const { return axial_start_; }
  const std::vector<double>& radii() const { return radii_; }
  // The tool's nose radius the profile is cut with (0: a point).
  double nose_radius() const { return nose_; }

 private:
  void tool_changed(const ZQS::PARAM* tool, bool show_holder) override;
  void remove(const double from[3], const double to[3]) override;
  void remove_arc(const double from[3], const double to[3], const double centre[3], const double axis[3],
                  int direction) override;
  // A point in (axial, radial) spindle coordinates.
  void to_spindle(const double point[3], double* axial, double* radial) const;
  double axial_start_;
  double cell_;
  int source_;
  double nose_ = 0.0;
  std::vector<double> radii_;
};

// The handle the factory answers: its first operation gives the display.
class IpwDspHandle {
 public:
  explicit IpwDspHandle(IPWDSP_display* display, const ZQS::PARAM* operation = nullptr)
      : display_(display), operation_(operation) {}
  virtual ~IpwDspHandle();
  IpwDspHandle(const IpwDspHandle&) = delete;
  IpwDspHandle& operator=(const IpwDspHandle&) = delete;
  virtual IPWDSP_display* display() const { return display_; }
  // The operation the factory made the display for (null when not made by it).
  const ZQS::PARAM* operation() const { return operation_; }

 private:
  IPWDSP_display* display_;
  const ZQS::PARAM* operation_;
};

namespace IpwDspMillTurn {
// Machining modes of the factory: the display the operation asks for, or
// a milling display whatever the operation.
inline constexpr int kByOperation = 0;
inline constexpr int kMilling = 1;
// A display of the operation's workpiece in machining mode `mode`: for the
// creation data's kind 1, a milling display of the workpiece saved for the
// operation in its IPW object (null when none was saved); otherwise a
// turning display for a turning operation (TOPR_is_turning) unless the mode
// is kMilling, else a milling
// one over the box of the operation's blank geometry (3001; the part, 3000,
// when it has none; either from its geometry groups, NCGEOM_read_geometry_of_groups) in its machine coordinate system. Null when the box has
// no size. Handles live until deleted or until the host context ends.
IpwDspHandle* IpwDspMillTurnFactory(ZQS::PARAM* operation, int mode, const IPW_creation_data_s* data);
void IpwDspMillTurnDelete(IpwDspHandle* handle);
}  // namespace IpwDspMillTurn

// The turning workpiece's material as a chain (points: axial, radial in
// the chain's system): the profile's outline from the axis at the start,
// along the radii and back to the axis. False (nothing added) for a source
// the core does not know or a profile without material.
bool TURN_dbi_copy_rmu_to_chain(int source, RING_header_s* chain);

// The core's IPW model of an operation's path applied to its blank: the
// workpiece data (a removal model; null without a blank of any size).
struct OPR_ipw_model_s {
  MKTK_model_s* workpiece = nullptr;
};
// Applies the operation's path to its blank (the same box and tool as a
// display of it): null when the operation has no path in memory; the
// workpiece tag (0: the core keeps no workpiece object here) and whether
// the model was made for this call (always: this core keeps none).
OPR_ipw_model_s* OPR_apply_tp(ZQS::PARAM* operation, tag_t* workpiece, bool* made);
void OPR_destroy_ipw_model(OPR_ipw_model_s* model);  // nothing for null
// The operation's geometry of a kind (3000 part ...): its first tag, own or
// inherited; false, and 0, when it has none.
bool SIM_KIM_find_geometry_of_operation(const ZQS::PARAM* operation, int kind, tag_t* geometry);

// ---- blanks and spindles of operations ----------------------------------------------

// The object that provides the operation's blank: the operation itself when
// it holds blank geometry (3001) or a blank kind (380) of its own, else the
// nearest group above it in the geometry view that holds either; null when
// none does.
ZQS::PARAM* OPR_get_blank_provider(const ZQS::PARAM* operation);
// The spindle the operation machines on (0 the main spindle; host side:
// host::cam::set_operation_spindle).
int OPR_get_spindle(const ZQS::PARAM* operation);
// The workpiece's 4 x 4 transform (row-major) as the caller has it now;
// answers 0.
using OPR_ipw_transform_cb = int (*)(void* data, double transform[16]);
// The transformation that carries the workpiece from the previous
// operation's spindle to the next one's: the spindles' frames (host side:
// host::cam::set_spindle_frame; identity when not set), the callback's
// current transform, and the result multiplied in front of it. False (the
// out transform untouched) for a null operation or callback.
bool OPR_get_IPW_transformation(const ZQS::PARAM* previous, const ZQS::PARAM* next, OPR_ipw_transform_cb callback,
                                void* data, double out[16]);
// The turning core's automatic positioning of the workpiece for the
// operation: the sign (+1 or -1) of the spindle axis the part faces; false
// when it cannot decide (host side: host::cam::set_automatic_positioning).
bool TURN_evaluate_automatic_positioning(const ZQS::PARAM* operation, int* sign);

// The axis of the operation's axis-based blanks: the Z axis of its governing
// machine coordinate system; `axis` keeps what it holds (the caller's start)
// when the operation has none.
namespace BoundingGeometry {
void GetBlankAxis(const ZQS::PARAM* operation, double axis[3]);
}

namespace host::cam {
// Host side: the operation's spindle, a spindle's frame (row-major 4 x 4
// from the main spindle's), and what automatic positioning answers for an
// operation (decided: the sign; not decided: false).
void set_operation_spindle(const ZQS::PARAM* operation, int spindle);
void set_spindle_frame(int spindle, const double frame[16]);
void set_automatic_positioning(const ZQS::PARAM* operation, bool decided, int sign);
}  // namespace host::cam

namespace host::cam {
// Host side: the next factory call answers a handle without a display
// object (once).
void ipw_factory_without_display_once();
// Creation data of every factory call, oldest first.
const std::vector<IPW_creation_data_s>& ipw_factory_calls();
int live_ipw_displays();
// IPW models OPR_apply_tp made and not destroyed.
int live_applied_ipw_models();
// Host side: the next facet export (MKTK_GetZQ*Fac) raises host::Error
// with the code (0: none).
void fail_next_facet_export(int code);
// Host side: the next OPR_apply_tp raises host::Error with the code (0: none).
void fail_next_apply_tp(int code);
// The milling workpiece shown last (its display's first switch on; without
// one, the 2D engine's workpiece, host/cam/nchsc.hpp), as the
// graphics window's picture draws it: at most `most` x `most` cells seen
// from above (absolute x, y), each with the depth removed at its deepest
// column as a fraction of the blank's height (1: cut through).
struct WorkpieceCell {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double depth = 0;
};
std::vector<WorkpieceCell> shown_workpiece_cells(int most);
// The same workpiece with what the picture tells of it: the blank's height
// (part units), the operation its display works for or was made for (null
// when none, or for the 2D engine's workpiece) and the motions that collided
// with it.
struct ShownWorkpiece {
  std::vector<WorkpieceCell> cells;
  double height = 0.0;
  const ZQS::PARAM* operation = nullptr;
  std::vector<std::vector<host::geom::Vec3>> collisions;
};
ShownWorkpiece shown_workpiece(int most);
// The same workpiece as text, one line per row of cells from the back (the
// greatest y) to the front, each cell one character: '#' uncut, '1' to '9'
// the tenths of the height removed at its deepest, '.' cut through; a first
// line names the size. "no workpiece shown" when none is shown.
std::string workpiece_heights_picture(int most);
}  // namespace host::cam

// ---- the workpiece's facets with a distance per vertex ------------------------------

// How the workpiece is meshed for a distance colouring (the core's options,
// kept for the record) and how the part's facets merge with it.
struct MKTK_MeshingParams_t {
  int first = 0;
  int second = 1;
  bool flag = false;
  int merge_type = 0;
};
// The distance of a point (part units) to the part: the distance, the
// closest point and the direction to it; false when it has none.
using MKTK_distance_fn = bool (*)(void* data, const double point[3], double* distance, double closest[3],
                                  double direction[3]);
// The workpiece's facets with one scalar per vertex (scalar_index[i] names
// vertex i's scalar), the smallest and largest scalar; arrays owned by the
// record until MKTK_FreeZQFacets.
struct MKTK_ZQFacetsWithScalar_t {
  float* vertices = nullptr;  // 3 per vertex
  float* normals = nullptr;   // 3 per normal
  float* scalars = nullptr;
  int* facet_vertices = nullptr;  // 3 per facet
  int* facet_normals = nullptr;   // 3 per facet
  int* scalar_index = nullptr;    // one per vertex
  int vertex_count = 0;
  int normal_count = 0;
  int scalar_count = 0;
  int facet_count = 0;
  float min_scalar = 0.0f;
  float max_scalar = 0.0f;
  tag_t facet_model = NULL_TAG;
};
// The workpiece's facets (as MKTK_GetZQIPWFac) with each vertex's signed
// distance to the part: from the callback when one is given (0 where it has
// none), else the model's own (MKTK_GetDistanceToPart; 0 where no part lies
// under the vertex). Whatever the record held is freed first. Answers the
// facet count. A failing export (host::cam::fail_next_facet_export) raises
// before anything is written.
int MKTK_GetZQIPWFacWithScalar(MKTK_model_s* model, const MKTK_MeshingParams_t* params, MKTK_distance_fn distance,
                               void* data, MKTK_ZQFacetsWithScalar_t* mesh);
// Frees the record's arrays and empties it (nothing for null).
void MKTK_FreeZQFacets(MKTK_ZQFacetsWithScalar_t* mesh);
// Progress and abort hooks of the model's long computations (the scalar
// mesh): `begin` makes a sub-step of `units` units and answers its id,
// `advance` moves it on, `end` deletes it; `abort` answers true to stop,
// after which the computation frees what it made and raises UI_kUserAbort
// (host/toolkit/abort.hpp). Null hooks (or null members) are not called.
struct MKTK_progress_hooks_s {
  void* data = nullptr;
  int (*begin)(void* data, int units) = nullptr;
  void (*advance)(void* data, int sub_step, int units) = nullptr;
  void (*end)(void* data, int sub_step) = nullptr;
  bool (*abort)(void* data) = nullptr;
};
void MKTK_InitProgressCB(MKTK_model_s* model, const MKTK_progress_hooks_s* hooks);
// The signed distance of an absolute point to the part joined to the model,
// along the frame's Z within the point's column: the part's material there
// reaches from the model's bottom up to the part's height (the part is what
// lies under its surface); the distance is to the nearer end of it,
// positive outside, negative inside, so that the workpiece's bottom, on the
// part's, is at 0. A point on the side between columns (a corner of the
// workpiece's facets) takes the nearest of theirs. False (nothing written)
// outside the grid, where no part lies under the point, or when the model
// has no part.
bool MKTK_GetDistanceToPart(const MKTK_model_s* model, const double point[3], double* distance);
// How the material-removal library classifies part geometry: 1 for a facet
// model (its distances carry no sign of their own), 0 for any other
// geometry, -1 for a tag that names nothing.
int MKTK_ask_geom_type(tag_t geometry);
// How the material-removal engine merges the part's facets with the
// workpiece for a fringe plot (the customer default
// "fringeplot_merge_type", 0 unless set).
int FRINGEPLOT_MERGE_ENGINE_ask_merge_type();
namespace host::cam {
// Scalar meshes filled and not freed yet.
int live_scalar_meshes();
}  // namespace host::cam
