/*
 * Keeps a machined workpiece as a grid of vertical columns in a local frame, each with a bottom
 * and a top height, and cuts it by lowering tops. Creation fixes the cell size and the blank, a
 * tool must be set before moves have an effect, and a line or arc becomes one or more straight
 * sweeps over the columns under the tool. A part can join as one height per column, which the
 * gouge, excess and distance queries compare with the workpiece. Exports turn the columns into
 * quads in absolute coordinates, with memory from the caller's pool or from the heap. Progress
 * hooks, the count of live scalar meshes and a pending export failure live in the host context,
 * outside the model.
 */
#include "host/cam/ipw_model.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include "adapters.hpp"
#include "geom/vector_ops.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/chain.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/param.hpp"
#include "host/cam/sim_part.hpp"
#include "host/cam/topol_range.hpp"
#include "host/cam/visualize.hpp"
#include "host/context.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/abort.hpp"

namespace {

// Marks a column that no part facet covers. Being the lowest float, it loses to a real height in
// std::max, so MKTK_AddPart needs no special case for the first facet.
constexpr float kNoPart = std::numeric_limits<float>::lowest();

// What lowered a column last: nothing, the tool's flat bottom, its rounded
// part (ball or corner), or its side.
enum Region : std::uint8_t { REGION_UNCUT = 0, REGION_FLAT = 1, REGION_ROUND = 2 };

// Serves for points and for directions, in absolute or frame coordinates; the type does not tell
// which, so watch the conversions. MKTK_GetPointInfo reads the three doubles by index from x, so
// they must stay adjacent and in this order.
struct Vec {
  double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec vec(const double v[3]) { return {v[0], v[1], v[2]}; }

}  // namespace

// Holds the grid, the part and the current tool. Heights and the box are in frame coordinates,
// where z is the column direction; callers' points and facets are absolute and are converted on
// the way in and out.
struct MKTK_model_s {
  // Origin first, then the x, y and z axes, three numbers each. The default is the absolute frame
  // itself.
  double frame[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  double lower[3] = {0, 0, 0};
  double upper[3] = {0, 0, 0};
  // Cells are squares of side h, except that the last column in x and the last row in y may be cut
  // short by the box.
  int nx = 0, ny = 0;
  double h = 0.0;
  // The columns in blocks of kBlockColumns, in the order of index(). A
  // block is made when a move first cuts one of its columns; every column
  // of a block not made holds the blank (bottom lower[2], top upper[2],
  // uncut). A fresh model so writes nothing per column, and a move's cost
  // in memory follows the columns it cuts, not the grid.
  static constexpr std::size_t kBlockShift = 12;
  // A power of two, so a shift and a mask split a column index: with 4096 columns to a block,
  // column 5000 is slot 904 of block 1.
  static constexpr std::size_t kBlockColumns = std::size_t{1} << kBlockShift;
  struct Block {
    float bottom[kBlockColumns];
    float top[kBlockColumns];
    std::uint8_t region[kBlockColumns];
  };
  // A null entry stands for a whole block of blank columns, so readers must go through bottom(),
  // top() and region(), and writers through block_to_write().
  std::vector<std::unique_ptr<Block>> blocks;
  std::size_t columns = 0;
  float blank_bottom = 0.0f, blank_top = 0.0f;
  // Laid out like the columns, one frame height per index(), with kNoPart where no facet lies over
  // the cell's centre.
  std::vector<float> part;  // empty until a part joins
  std::vector<float> part_triangles;  // the part's facets as given (9 floats each)
  std::vector<std::unique_ptr<MKTK_component_s>> components;  // handed over as its part
  bool has_tool = false;
  // Holds the values as MKTK_SetTool adjusted them, with a corner radius that fits the shape;
  // meaningful while has_tool is set.
  MKTK_tool_s tool;
  int grid_step[3] = {0, 0, 0};

  // Rows run along x, so neighbours in x are adjacent and a sweep along a row tends to stay in one
  // block.
  std::size_t index(int i, int j) const { return std::size_t(j) * std::size_t(nx) + std::size_t(i); }
  // Every column holding the blank, no block made.
  void start_columns(std::size_t n, float bottom, float top) {
    // The block count is rounded up: 4096 columns take one block and 4097 take two. Slots past the
    // last column exist in memory but no index reaches them.
    columns = n;
    blank_bottom = bottom;
    blank_top = top;
    blocks.clear();
    blocks.resize((n + kBlockColumns - 1) >> kBlockShift);
  }
  const Block* block(std::size_t k) const { return blocks[k >> kBlockShift].get(); }
  static std::size_t slot(std::size_t k) { return k & (kBlockColumns - 1); }
  float bottom(std::size_t k) const {
    const Block* b = block(k);
    return b ? b->bottom[slot(k)] : blank_bottom;
  }
  float top(std::size_t k) const {
    const Block* b = block(k);
    return b ? b->top[slot(k)] : blank_top;
  }
  std::uint8_t region(std::size_t k) const {
    const Block* b = block(k);
    return b ? b->region[slot(k)] : std::uint8_t{REGION_UNCUT};
  }
  // The block of column k to write, made holding the blank if it was not.
  Block& block_to_write(std::size_t k) {
    // A reference to the table's own entry, so the block made below is stored in place and later
    // reads find it.
    std::unique_ptr<Block>& b = blocks[k >> kBlockShift];
    if (!b) {
      b.reset(new Block);  // filled here, not zeroed first
      std::fill(std::begin(b->bottom), std::end(b->bottom), blank_bottom);
      std::fill(std::begin(b->top), std::end(b->top), blank_top);
      std::fill(std::begin(b->region), std::end(b->region), std::uint8_t{REGION_UNCUT});
    }
    return *b;
  }
  // An empty column has its top equal to its bottom. Sweeps rely on this test to leave cut-through
  // columns alone, so a column once emptied stays empty.
  bool filled(std::size_t k) const { return top(k) > bottom(k); }
  // Absolute point to frame coordinates and back.
  Vec to_frame(Vec p) const {
    // Dot products with the axes undo to_absolute() only while the axes are unit length and
    // perpendicular to each other; a frame that breaks this distorts distances.
    const Vec d = p - Vec{frame[0], frame[1], frame[2]};
    return {dot(d, {frame[3], frame[4], frame[5]}), dot(d, {frame[6], frame[7], frame[8]}),
            dot(d, {frame[9], frame[10], frame[11]})};
  }
  // Leaves the origin out, as a direction must not shift with the frame.
  Vec to_frame_vector(Vec v) const {
    return {dot(v, {frame[3], frame[4], frame[5]}), dot(v, {frame[6], frame[7], frame[8]}),
            dot(v, {frame[9], frame[10], frame[11]})};
  }
  Vec to_absolute(Vec p) const {
    return Vec{frame[0], frame[1], frame[2]} + Vec{frame[3], frame[4], frame[5]} * p.x +
           Vec{frame[6], frame[7], frame[8]} * p.y + Vec{frame[9], frame[10], frame[11]} * p.z;
  }
  Vec to_absolute_vector(Vec v) const {
    return Vec{frame[3], frame[4], frame[5]} * v.x + Vec{frame[6], frame[7], frame[8]} * v.y +
           Vec{frame[9], frame[10], frame[11]} * v.z;
  }
  // The centre is where a column is sampled: sweeps and part facets are evaluated there and the
  // result stands for the whole cell. It is taken at half a full side even for a last cell that
  // the box cuts short.
  double cx(int i) const { return lower[0] + (i + 0.5) * h; }
  // The cell's sides, the last ones cut at the box.
  double x0(int i) const { return lower[0] + i * h; }
  // With a box from 0 to 10 and h = 4 there are three cells, and the last spans 8 to 10, not 8 to
  // 12.
  double x1(int i) const { return std::min(upper[0], lower[0] + (i + 1) * h); }
  double y0(int j) const { return lower[1] + j * h; }
  double y1(int j) const { return std::min(upper[1], lower[1] + (j + 1) * h); }
  double cy(int j) const { return lower[1] + (j + 0.5) * h; }
};

namespace {

// The height of the tool's lower envelope above its tip at a horizontal
// distance from its axis; false beyond its radius.
bool profile_height(const MKTK_tool_s& tool, double d, double* height, Region* region) {
  // Past the radius the outputs stay as they were, so callers must test the result before using
  // them.
  if (d > tool.radius) return false;
  // The radius of the flat disc under the tool. It is zero for a ball, whose corner radius
  // MKTK_SetTool makes equal to the radius.
  const double flat = tool.radius - tool.corner_radius;
  if (tool.shape == MKTK_TOOL_FLAT || d <= flat) {
    *height = 0.0;
    *region = REGION_FLAT;
    return true;
  }
  // The rounded part is a quarter circle starting at the flat's edge. With radius 10 and corner
  // radius 2 the flat ends at 8; at d = 9, e is 1 and the height is 2 - sqrt(3), about 0.27, and
  // at d = 10 it is 2. The clamp to zero keeps rounding at the rim from giving a negative root.
  const double r = tool.corner_radius;
  const double e = d - flat;
  *height = r - std::sqrt(std::max(0.0, r * r - e * e));
  *region = REGION_ROUND;
  return true;
}

// Squared horizontal distance from q to the segment a-b and the parameter of the nearest point.
double distance2_to_segment(double qx, double qy, Vec a, Vec b, double* t) {
  // Heights are ignored. A plunge has no horizontal length, so the parameter stays 0 and the
  // distance is measured to a, without dividing by zero.
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double s = 0.0;
  if (len2 > 0.0) s = std::clamp(((qx - a.x) * dx + (qy - a.y) * dy) / len2, 0.0, 1.0);
  *t = s;
  const double px = a.x + s * dx - qx, py = a.y + s * dy - qy;
  return px * px + py * py;
}

// The x range of row y covered by the capsule of radius r round segment a-b
// (horizontal projection); false when the row misses it. The capsule is
// convex, so the range is one interval: the union of the end discs' and of
// the strip's sections.
bool capsule_row(Vec a, Vec b, double r, double y, double* x0, double* x1) {
  // Starts as an inverted range, so a row that no disc or edge touches is recognised at the end by
  // lo > hi.
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (const Vec& c : {a, b}) {
    const double dy = y - c.y;
    // The end disc's section: with r = 5 and the row 3 away from the centre, it reaches 4 to
    // either side.
    if (std::fabs(dy) <= r) {
      const double w = std::sqrt(r * r - dy * dy);
      lo = std::min(lo, c.x - w);
      hi = std::max(hi, c.x + w);
    }
  }
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = std::hypot(dx, dy);
  // A plunge has no strip, so its disc sections are the full answer.
  if (len > 0.0) {
    // Points a + t (b - a) + s n, t in [0, 1], s in [-r, r], with y fixed:
    // the section's ends lie on the edges of that parameter box.
    const double nx = -dy / len, ny = dx / len;
    const double rhs = y - a.y;
    // Widens the range by one candidate crossing if it lies on the strip. The small slack accepts
    // crossings at the strip's corners that rounding puts just outside.
    auto take = [&](double t, double s) {
      if (t < -1e-12 || t > 1 + 1e-12 || s < -r - 1e-12 || s > r + 1e-12) return;
      const double x = a.x + t * dx + s * nx;
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    };
    // Crossings with the strip's two short ends: t is fixed and s follows from y. A move parallel
    // to y has ends parallel to no row section worth solving for here, since ny is near zero and
    // would be divided by.
    for (const double t : {0.0, 1.0})
      if (std::fabs(ny) > 1e-15) take(t, (rhs - t * dy) / ny);
    // Crossings with the two long edges: s is fixed and t follows from y. For a move along x these
    // edges run parallel to the row, so the division by dy is skipped.
    for (const double s : {-r, r})
      if (std::fabs(dy) > 1e-15) take((rhs - s * ny) / dy, s);
  }
  if (lo > hi) return false;
  *x0 = lo;
  *x1 = hi;
  return true;
}

// The lowest point of the tool's envelope over (qx, qy) as its tip goes
// from a to b (frame coordinates): the tip height plus the profile height is
// convex along the move, so a golden-section search finds its minimum.
bool envelope_at(const MKTK_tool_s& tool, Vec a, Vec b, double qx, double qy, double* z, Region* region) {
  // The nearest horizontal approach settles early whether the column is touched at all, and its
  // parameter is reused below as a candidate for the minimum.
  double t = 0.0;
  const double d2 = distance2_to_segment(qx, qy, a, b, &t);
  if (d2 > tool.radius * tool.radius) return false;
  // Height of the tool surface over the column with the tip at parameter s. Out of reach counts as
  // infinite, so such positions lose to one that reaches the column; the region is passed on only
  // from positions within reach.
  auto f = [&](double s, Region* reg) {
    const double px = a.x + s * (b.x - a.x) - qx, py = a.y + s * (b.y - a.y) - qy;
    double hgt = 0.0;
    Region r = REGION_UNCUT;
    if (!profile_height(tool, std::sqrt(px * px + py * py), &hgt, &r)) return std::numeric_limits<double>::infinity();
    if (reg) *reg = r;
    return a.z + s * (b.z - a.z) + hgt;
  };
  // On a level move only the profile matters, and it does not fall with distance from the axis, so
  // the nearest approach is the lowest point and no search is needed.
  if (std::fabs(b.z - a.z) < 1e-12) {
    *z = f(t, region);
    return true;
  }
  // Search within the part of the move that reaches the column.
  double lo = 0.0, hi = 1.0;
  // The inverse golden ratio. Its square equals 1 - g, so after a step one of the two probes falls
  // where the next round needs it and a round costs a single evaluation.
  const double g = 0.6180339887498949;
  double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  double f1 = f(x1, nullptr), f2 = f(x2, nullptr);
  // A round keeps about 0.618 of the interval, so 1e-9 is reached after 44 rounds; the limit of 60
  // is a backstop.
  for (int k = 0; k < 60 && hi - lo > 1e-9; ++k) {
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - g * (hi - lo);
      f1 = f(x1, nullptr);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + g * (hi - lo);
      f2 = f(x2, nullptr);
    }
  }
  // The searched point is compared with the nearest approach and with both ends of the move, as
  // under the flat bottom the lowest point can lie at an end. Comparisons are strict, so on a tie
  // the region found first stays.
  double best = f(t, region);
  Region r2 = REGION_UNCUT;
  const double mid = f(0.5 * (lo + hi), &r2);
  if (mid < best) {
    best = mid;
    *region = r2;
  }
  for (const double s : {0.0, 1.0}) {
    Region r3 = REGION_UNCUT;
    const double v = f(s, &r3);
    if (v < best) {
      best = v;
      *region = r3;
    }
  }
  *z = best;
  // False when no candidate reached the column; the caller must then leave the column as it is.
  return std::isfinite(best);
}

// Gives the cell index along one axis, with -1 below the grid and n at or past its far side, so
// callers can clamp or reject. With lower 0, h 2 and n 5, 7.3 gives 3, -0.1 gives -1 and 10 gives
// 5. The range tests come before the cast, so a large value cannot overflow int.
int column_of(double v, double lower, double h, int n) {
  const double c = std::floor((v - lower) / h);
  if (c < 0) return -1;
  if (c >= n) return n;
  return int(c);
}

}  // namespace

// Makes a model filled with the blank, which the caller gives back through MKTK_DeleteModel. Null
// comes back for missing corners, non-finite ones, a side without positive length, or a resolution
// below 1 outside the extra fine mode. A null frame means absolute coordinates.
MKTK_model_s* MKTK_CreateModel(const double frame[12], const double lower[3], const double upper[3], int resolution,
                               double min_box) {
  if (!lower || !upper) return nullptr;
  double size[3];
  for (int k = 0; k < 3; ++k) {
    size[k] = upper[k] - lower[k];
    if (!std::isfinite(lower[k]) || !std::isfinite(upper[k]) || !(size[k] > 0.0)) return nullptr;
  }
  // Both arguments must carry the constant; with just one of them set, the ordinary rules for
  // resolution and smallest cell apply.
  const bool extra_fine = resolution == MKTK_kExtraFine && min_box == MKTK_kExtraFine;
  if (!extra_fine && resolution < 1) return nullptr;
  const double longest = std::max(size[0], size[1]);
  double h = 0.0;
  if (extra_fine) {
    // The side at which the box's area divides into the greatest number of columns allowed.
    h = std::sqrt(size[0] * size[1] / double(MKTK_kMaxColumns));
  } else {
    // The coarser of the two requests wins. A box of 100 by 60 with resolution 50 and min_box 1
    // gets h = 2 and so 50 by 30 cells; min_box 4 would give 25 by 15.
    h = std::max(std::isfinite(min_box) ? min_box : 0.0, longest / resolution);
  }
  if (!(h > 0.0)) h = longest;
  // The cap: never more columns than the grid may hold, whatever h asks.
  auto count = [&](double side) {
    // Counted in double, as a tiny side would overflow an integer product.
    return std::ceil(size[0] / side) * std::ceil(size[1] / side);
  };
  // The area formula ignores that both directions round up to whole cells, so it can still land
  // just over the cap; the loop then grows the side by a tenth of a percent until the count fits.
  if (count(h) > double(MKTK_kMaxColumns)) h = std::max(h, std::sqrt(size[0] * size[1] / double(MKTK_kMaxColumns)));
  while (count(h) > double(MKTK_kMaxColumns)) h *= 1.001;
  auto model = std::make_unique<MKTK_model_s>();
  if (frame) std::memcpy(model->frame, frame, sizeof model->frame);
  std::memcpy(model->lower, lower, sizeof model->lower);
  std::memcpy(model->upper, upper, sizeof model->upper);
  model->h = h;
  // The small allowance stops rounding from adding a sliver column: a quotient of 50.0000000001
  // gives 50 cells, not 51. At least one cell remains in any case.
  model->nx = std::max(1, int(std::ceil(size[0] / h - 1e-9)));
  model->ny = std::max(1, int(std::ceil(size[1] / h - 1e-9)));
  const std::size_t n = std::size_t(model->nx) * std::size_t(model->ny);
  // Heights are stored as floats, so the blank's limits in the columns can differ slightly from
  // the doubles in lower and upper.
  model->start_columns(n, float(lower[2]), float(upper[2]));
  return model.release();
}

namespace {
// The progress hooks given to models, until the model is deleted.
struct ProgressHooksState {
  // Keyed by the model's address, so an entry must not outlive its model.
  std::map<const MKTK_model_s*, MKTK_progress_hooks_s> hooks;
};
ProgressHooksState& ipw_hooks_state() { return host::context().slot<ProgressHooksState>(); }
}  // namespace

void MKTK_DeleteModel(MKTK_model_s* model) {
  // The hooks go with the model: a later model could be given the same address and would otherwise
  // inherit them.
  if (model) ipw_hooks_state().hooks.erase(model);
  delete model;
}

std::size_t host::cam::ipw_column_bytes(const MKTK_model_s* model) {
  if (!model) return 0;
  // Counts whole blocks, even a last one that the grid fills in part. With four-byte floats a
  // block takes 4096 * 9 = 36864 bytes; a model that has not been cut reports 0.
  const auto made = std::count_if(model->blocks.begin(), model->blocks.end(), [](const auto& b) { return b != nullptr; });
  return std::size_t(made) * sizeof(MKTK_model_s::Block);
}

// Each output may be null. A null model reads as an empty grid with side 0.
void MKTK_AskGrid(const MKTK_model_s* model, int* nx, int* ny, double* side) {
  if (nx) *nx = model ? model->nx : 0;
  if (ny) *ny = model ? model->ny : 0;
  if (side) *side = model ? model->h : 0.0;
}

// Gives the blank's box in frame coordinates as it was at creation; cutting does not change it.
// For what is left, use MKTK_AskBox. Both arrays are required.
void MKTK_AskBlankBox(const MKTK_model_s* model, double lower[3], double upper[3]) {
  for (int k = 0; k < 3; ++k) {
    lower[k] = model ? model->lower[k] : 0.0;
    upper[k] = model ? model->upper[k] : 0.0;
  }
}

// Corners are numbered one further than cells: i = nx gives the box's far side, where the last
// cell may have been cut short. A null model leaves the outputs untouched.
void MKTK_AskCellCorner(const MKTK_model_s* model, int i, int j, double* x, double* y) {
  if (!model) return;
  const double fx = std::min(model->upper[0], model->lower[0] + i * model->h);
  const double fy = std::min(model->upper[1], model->lower[1] + j * model->h);
  // The corner is taken at the blank's top before conversion, which matters in a tilted frame,
  // where absolute x and y depend on the height too.
  const Vec p = model->to_absolute({fx, fy, model->upper[2]});
  if (x) *x = p.x;
  if (y) *y = p.y;
}

// Heights are in frame coordinates. False, with the outputs untouched, means off the grid or cut
// through; the two cases are not told apart.
bool MKTK_AskColumn(const MKTK_model_s* model, int i, int j, double* bottom, double* top) {
  if (!model || i < 0 || j < 0 || i >= model->nx || j >= model->ny) return false;
  const std::size_t k = model->index(i, j);
  if (!model->filled(k)) return false;
  if (bottom) *bottom = model->bottom(k);
  if (top) *top = model->top(k);
  return true;
}

// Measures the remaining material in frame coordinates by scanning the whole grid, so its cost
// follows the grid and not the cuts. With no material, or no model, the inverted starting box
// comes back, and callers must be ready for it.
void MKTK_AskBox(const MKTK_model_s* model, double lower[3], double upper[3]) {
  for (int k = 0; k < 3; ++k) {
    lower[k] = MKTK_kEmptyBox;
    upper[k] = -MKTK_kEmptyBox;
  }
  if (!model) return;
  for (int j = 0; j < model->ny; ++j)
    for (int i = 0; i < model->nx; ++i) {
      const std::size_t k = model->index(i, j);
      if (!model->filled(k)) continue;
      lower[0] = std::min(lower[0], model->x0(i));
      upper[0] = std::max(upper[0], model->x1(i));
      lower[1] = std::min(lower[1], model->y0(j));
      upper[1] = std::max(upper[1], model->y1(j));
      lower[2] = std::min(lower[2], double(model->bottom(k)));
      upper[2] = std::max(upper[2], double(model->top(k)));
    }
}

// Sets the tool for the moves that follow. A null tool or one without a positive radius takes the
// tool away, and moves then return an empty result without cutting.
void MKTK_SetTool(MKTK_model_s* model, const MKTK_tool_s* tool) {
  if (!model) return;
  model->has_tool = tool && tool->radius > 0.0;
  if (model->has_tool) {
    model->tool = *tool;
    // The corner radius is brought into line with the shape here, so profile_height can work from
    // two radii: 7 on a radius of 5 becomes 5, a ball gets its full radius and a flat tool gets 0.
    model->tool.corner_radius = std::clamp(tool->corner_radius, 0.0, tool->radius);
    if (model->tool.shape == MKTK_TOOL_BALL) model->tool.corner_radius = model->tool.radius;
    if (model->tool.shape == MKTK_TOOL_FLAT) model->tool.corner_radius = 0.0;
  }
}

namespace {

// One straight sweep in frame coordinates.
MKTK_move_s sweep(MKTK_model_s* m, Vec a, Vec b) {
  MKTK_move_s result;
  if (!m->has_tool) return result;
  const MKTK_tool_s& tool = m->tool;
  // The search is as wide as the wider of tool and holder, so a holder wider than its tool is
  // checked against columns the tool does not touch.
  const double reach = tool.has_holder ? std::max(tool.radius, tool.holder_radius) : tool.radius;
  // A sweep wholly beside the grid gives an empty loop: beyond the far side j0 is ny and j1 is ny
  // - 1, and before the near side j0 is 0 and j1 is -1.
  const int j0 = std::max(0, column_of(std::min(a.y, b.y) - reach, m->lower[1], m->h, m->ny));
  const int j1 = std::min(m->ny - 1, column_of(std::max(a.y, b.y) + reach, m->lower[1], m->h, m->ny));
  // Taken from the lower end of the move, so on a sloping move the holder is judged at its deepest
  // height along the full length.
  const double holder_base = std::min(a.z, b.z) + tool.flute_length;
  for (int j = j0; j <= j1; ++j) {
    const double y = m->cy(j);
    double x0 = 0, x1 = 0;
    if (!capsule_row(a, b, reach, y, &x0, &x1)) continue;
    // Widened by half a cell so that rounding cannot drop a column at the edge of the capsule; the
    // extra ones are turned away by the distance tests below.
    const int i0 = std::max(0, column_of(x0 - 0.5 * m->h, m->lower[0], m->h, m->nx));
    const int i1 = std::min(m->nx - 1, column_of(x1 + 0.5 * m->h, m->lower[0], m->h, m->nx));
    for (int i = i0; i <= i1; ++i) {
      const double x = m->cx(i);
      const std::size_t k = m->index(i, j);
      // Done before this column is cut, so the holder is compared with the material as this sweep
      // found it.
      if (tool.has_holder && m->filled(k) && m->top(k) > holder_base + 1e-9) {
        double t = 0.0;
        const double d2 = distance2_to_segment(x, y, a, b, &t);
        if (d2 <= tool.holder_radius * tool.holder_radius) result.holder_hit = true;
      }
      double z = 0.0;
      Region region = REGION_UNCUT;
      // Rejects columns that are within reach of the holder but not of the tool, as well as those
      // the widened range let in.
      if (!envelope_at(tool, a, b, x, y, &z, &region)) continue;
      // Counts columns the tool passes over, including those where it removes nothing.
      ++result.columns;
      // Must come before block_to_write: a move through air or over empty columns then makes no
      // block.
      if (!m->filled(k) || z >= m->top(k)) continue;
      MKTK_model_s::Block& column = m->block_to_write(k);
      const std::size_t at = MKTK_model_s::slot(k);
      // The cut stops at the column's bottom, so the depth reported is material really removed and
      // not how far the tool went below it.
      const double new_top = std::max(z, double(column.bottom[at]));
      result.depth = std::max(result.depth, double(column.top[at]) - new_top);
      column.top[at] = float(new_top);
      // The two floats must be exactly equal for filled() to report the column as empty.
      if (new_top <= column.bottom[at]) column.top[at] = column.bottom[at];  // cut through
      // The latest cut that lowered the column decides how MKTK_GetPointInfo describes its
      // surface.
      column.region[at] = region;
    }
  }
  return result;
}

// Depth is the greatest of the two, while columns are added up, so one reached by two neighbouring
// chords of an arc counts twice.
void merge(MKTK_move_s& into, const MKTK_move_s& move) {
  into.depth = std::max(into.depth, move.depth);
  into.holder_hit = into.holder_hit || move.holder_hit;
  into.columns += move.columns;
}

}  // namespace

// Takes absolute positions of the tool tip.
MKTK_move_s MKTK_MoveLine(MKTK_model_s* model, const double from[3], const double to[3]) {
  if (!model) return {};
  return sweep(model, model->to_frame(vec(from)), model->to_frame(vec(to)));
}

// Replaces the arc, or a helix about the axis, by chords and sweeps them in order, so the result
// gathers what the single sweeps report. The radius is taken from the start point; the last chord
// ends at the given end point whatever its distance from the centre.
MKTK_move_s MKTK_MoveArc(MKTK_model_s* model, const double from[3], const double to[3], const double centre[3],
                         const double axis[3], int direction) {
  MKTK_move_s result;
  if (!model) return result;
  const Vec c = vec(centre);
  Vec n = vec(axis);
  const double nl = std::sqrt(dot(n, n));
  const Vec s = vec(from) - c, e = vec(to) - c;
  const double radius = std::sqrt(dot(s, s));
  // Without an axis direction, or with the start on the centre, no turning plane can be found, so
  // the move is made straight.
  if (nl < 1e-12 || radius < 1e-12) return MKTK_MoveLine(model, from, to);
  n = n * (1.0 / nl);
  // Turning the axis round makes a clockwise arc counter-clockwise about it, so the steps below
  // deal with one sense of rotation.
  if (direction == 2) n = n * -1.0;
  // The sweep angle counter-clockwise about n from start to end (a full
  // circle when they meet).
  const Vec u = s * (1.0 / radius);
  // With u towards the start, v points a quarter turn ahead, and the two span the plane of the
  // arc.
  const Vec v = cross(n, u);
  // Both arguments scale with the end's distance from the axis, so the angle does not depend on
  // it.
  double angle = std::atan2(dot(e, v), dot(e, u));
  // An end a quarter turn behind the start gives -90 degrees and becomes 270. An end that meets
  // the start gives 0 and becomes a full circle, so a zero-length arc cannot be asked for this
  // way.
  if (angle <= 1e-12) angle += 2.0 * M_PI;
  // Chords within h/4: the sagitta r (1 - cos(step/2)) stays below h/4.
  const double sag = std::min(model->h / 4.0, radius);
  double step = 2.0 * std::acos(std::clamp(1.0 - sag / radius, -1.0, 1.0));
  // On a huge radius the cosine can round to 1 and the step to 0, which would be divided by next.
  if (!(step > 1e-6)) step = 1e-6;
  // At least one chord, and at most 1048576, which bounds the work on very large arcs.
  const long long pieces = std::min<long long>(1 << 20, std::max<long long>(1, (long long)std::ceil(angle / step)));
  const double axial = dot(e - s, n);  // helical rise
  Vec previous = vec(from);
  for (long long k = 1; k <= pieces; ++k) {
    const double a = angle * double(k) / double(pieces);
    // The last chord ends on the given point itself, so rounding leaves no gap before the move
    // that follows.
    const Vec p = k == pieces ? vec(to)
                              : c + u * (radius * std::cos(a)) + v * (radius * std::sin(a)) +
                                    n * (axial * double(k) / double(pieces));
    merge(result, sweep(model, model->to_frame(previous), model->to_frame(p)));
    previous = p;
  }
  return result;
}

// Adds facets, nine floats in absolute coordinates per triangle, to the part. Calls accumulate:
// the facets are appended, and a column keeps the highest surface met so far.
void MKTK_AddPart(MKTK_model_s* model, const std::vector<float>& triangles) {
  if (!model) return;
  // Done even for an empty facet list, so MKTK_HasPart then answers true while no column has a
  // height.
  if (model->part.empty()) model->part.assign(model->columns, kNoPart);
  // Floats left over from an incomplete triangle are dropped: of 20, the first 18 are kept,
  // matching what the loop below reads.
  model->part_triangles.insert(model->part_triangles.end(), triangles.begin(),
                               triangles.begin() + std::ptrdiff_t(triangles.size() / 9 * 9));
  for (std::size_t t = 0; t + 9 <= triangles.size(); t += 9) {
    Vec p[3];
    for (int k = 0; k < 3; ++k)
      p[k] = model->to_frame({triangles[t + 3 * k], triangles[t + 3 * k + 1], triangles[t + 3 * k + 2]});
    // Twice the signed area seen along z. Its sign depends on the winding but cancels in l1 and
    // l2, so facets of either winding are taken.
    const double det = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (std::fabs(det) < 1e-14) continue;  // seen edge-on from above
    const double xmin = std::min({p[0].x, p[1].x, p[2].x}), xmax = std::max({p[0].x, p[1].x, p[2].x});
    const double ymin = std::min({p[0].y, p[1].y, p[2].y}), ymax = std::max({p[0].y, p[1].y, p[2].y});
    // Limits the work to cells under the triangle's bounding box; for one beside the grid the
    // range comes out empty.
    const int i0 = std::max(0, column_of(xmin, model->lower[0], model->h, model->nx));
    const int i1 = std::min(model->nx - 1, column_of(xmax, model->lower[0], model->h, model->nx));
    const int j0 = std::max(0, column_of(ymin, model->lower[1], model->h, model->ny));
    const int j1 = std::min(model->ny - 1, column_of(ymax, model->lower[1], model->h, model->ny));
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) {
        const double x = model->cx(i), y = model->cy(j);
        // The weights of the second and third corner at the cell's centre; the first has what is
        // left to 1. A triangle that misses the centres of the cells it crosses leaves no height.
        const double l1 = ((x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (y - p[0].y)) / det;
        const double l2 = ((p[1].x - p[0].x) * (y - p[0].y) - (x - p[0].x) * (p[1].y - p[0].y)) / det;
        // The slack lets a centre on the edge shared by two triangles count for both rather than
        // fall between them; the maximum makes the double visit harmless.
        if (l1 < -1e-9 || l2 < -1e-9 || l1 + l2 > 1 + 1e-9) continue;
        const double z = p[0].z + l1 * (p[1].z - p[0].z) + l2 * (p[2].z - p[0].z);
        float& part = model->part[model->index(i, j)];
        // Keeps the upper surface where several lie over one another, so undersides and inner
        // faces do not show.
        part = std::max(part, float(z));
      }
  }
}

void MKTK_AddPart(MKTK_model_s* model, MKTK_component_s* component) {
  // Takes ownership before the checks, so the component is deleted even when there is no model to
  // join.
  std::unique_ptr<MKTK_component_s> owned(component);
  if (!model || !owned) return;
  std::vector<float> triangles;
  for (const auto& geometry : owned->geometries)
    triangles.insert(triangles.end(), geometry->triangles.begin(), geometry->triangles.end());
  MKTK_AddPart(model, triangles);
  // Kept until the model is deleted, so that simulation_part_components can name what was handed
  // over.
  model->components.push_back(std::move(owned));
}

// The pointers are borrowed and hold until the model is deleted; callers must not free them.
std::vector<const MKTK_component_s*> host::cam::simulation_part_components(const MKTK_model_s* model) {
  std::vector<const MKTK_component_s*> out;
  if (model)
    for (const auto& component : model->components) out.push_back(component.get());
  return out;
}

// Gives the part's facets as they came in, in absolute coordinates, not the heights per column.
// Vertices are not shared between facets and a facet has one normal. The arrays come from the
// caller's pool, and the return value is the facet count.
int MKTK_GetZQPartFac(const MKTK_model_s* model, CMEM_pool_s* pool, MKTK_facet_mesh_s* mesh) {
  if (!mesh) return 0;
  *mesh = MKTK_facet_mesh_s{};
  if (!model || !pool || model->part_triangles.empty()) return 0;
  const std::vector<float>& t = model->part_triangles;
  const std::size_t count = t.size() / 9;
  auto* vertices = static_cast<float*>(CMEM_private_alloc_in_pool(pool, t.size() * sizeof(float), __FILE__, __LINE__));
  auto* normals = static_cast<float*>(CMEM_private_alloc_in_pool(pool, 3 * count * sizeof(float), __FILE__, __LINE__));
  auto* facets = static_cast<int*>(CMEM_private_alloc_in_pool(pool, 3 * count * sizeof(int), __FILE__, __LINE__));
  auto* facet_normals = static_cast<int*>(CMEM_private_alloc_in_pool(pool, 3 * count * sizeof(int), __FILE__, __LINE__));
  // The mesh was cleared above and is filled in at the end, so a failed allocation leaves it empty
  // rather than half set.
  if (!vertices || !normals || !facets || !facet_normals) return 0;
  std::copy(t.begin(), t.end(), vertices);
  for (std::size_t f = 0; f < count; ++f) {
    const Vec a{t[9 * f], t[9 * f + 1], t[9 * f + 2]}, b{t[9 * f + 3], t[9 * f + 4], t[9 * f + 5]},
        c{t[9 * f + 6], t[9 * f + 7], t[9 * f + 8]};
    Vec n = cross(b - a, c - a);
    const double length = std::sqrt(dot(n, n));
    // A triangle without area has no direction of its own and gets +Z, which avoids a division by
    // zero.
    n = length > 0 ? n * (1.0 / length) : Vec{0, 0, 1};
    normals[3 * f] = float(n.x), normals[3 * f + 1] = float(n.y), normals[3 * f + 2] = float(n.z);
    for (int k = 0; k < 3; ++k) {
      // Facet 2, for example, uses vertices 6, 7 and 8 and normal 2 at each corner.
      facets[3 * f + std::size_t(k)] = int(3 * f) + k;
      facet_normals[3 * f + std::size_t(k)] = int(f);
    }
  }
  mesh->vertices = vertices;
  mesh->normals = normals;
  mesh->facet_vertices = facets;
  mesh->facet_normals = facet_normals;
  mesh->vertex_count = int(3 * count);
  mesh->normal_count = int(count);
  mesh->facet_count = int(count);
  return mesh->facet_count;
}

bool MKTK_HasPart(const MKTK_model_s* model) { return model && !model->part.empty(); }

// Gives the part's height in frame coordinates. False covers a missing part, a cell off the grid
// and a cell whose centre no facet covers.
bool MKTK_AskPartHeight(const MKTK_model_s* model, int i, int j, double* height) {
  if (!MKTK_HasPart(model) || i < 0 || j < 0 || i >= model->nx || j >= model->ny) return false;
  const float part = model->part[model->index(i, j)];
  if (part == kNoPart) return false;
  if (height) *height = part;
  return true;
}

void MKTK_SetFacetGridStep(MKTK_model_s* model, int x, int y, int z) {
  if (!model) return;
  model->grid_step[0] = x;
  model->grid_step[1] = y;
  model->grid_step[2] = z;
}

namespace {

// The six axis normals every export shares: +X, -X, +Y, -Y, +Z, -Z.
constexpr float kNormals[18] = {1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1};
// Indices into kNormals, counted in triples; the two orders must stay the same.
enum NormalIndex { NX_PLUS = 0, NX_MINUS, NY_PLUS, NY_MINUS, NZ_PLUS, NZ_MINUS };

// A growing mesh: quads of four absolute corners, two facets each.
struct MeshBuilder {
  const MKTK_model_s* model;
  std::vector<float> vertices;
  std::vector<int> facets, facet_normals;
  // The corners must go round the outline in order, as the facets join corners 0, 1, 2 and 0, 2,
  // 3. The third quad starts at vertex 8 and gives 8, 9, 10 and 8, 10, 11.
  void quad(const Vec (&corner)[4], int normal) {
    const int base = int(vertices.size() / 3);
    for (const Vec& c : corner) {
      const Vec p = model->to_absolute(c);
      vertices.insert(vertices.end(), {float(p.x), float(p.y), float(p.z)});
    }
    facets.insert(facets.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    facet_normals.insert(facet_normals.end(), {normal, normal, normal, normal, normal, normal});
  }
  void top(int i, int j, double z, int normal = NZ_PLUS) {
    const double x0 = model->x0(i), y0 = model->y0(j), x1 = model->x1(i), y1 = model->y1(j);
    const Vec c[4] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
    quad(c, normal);
  }
  // Moves the gathered arrays into the pool and fills the mesh. Zero facets, a null pool or a
  // failed allocation leaves the mesh cleared and returns 0.
  int finish(CMEM_pool_s* pool, MKTK_facet_mesh_s* mesh) {
    *mesh = MKTK_facet_mesh_s{};
    const int count = int(facets.size() / 3);
    if (count == 0 || !pool) return 0;
    // Allocates and copies one array; false tells the caller that the pool gave no memory.
    auto copy = [&](const auto& from, auto** to) {
      using T = std::remove_reference_t<decltype(from[0])>;
      *to = static_cast<std::remove_const_t<T>*>(
          CMEM_private_alloc_in_pool(pool, from.size() * sizeof(T), __FILE__, __LINE__));
      if (*to) std::memcpy(*to, from.data(), from.size() * sizeof(T));
      return *to != nullptr;
    };
    std::vector<float> normals(std::begin(kNormals), std::end(kNormals));
    if (!copy(vertices, &mesh->vertices) || !copy(normals, &mesh->normals) || !copy(facets, &mesh->facet_vertices) ||
        !copy(facet_normals, &mesh->facet_normals)) {
      *mesh = MKTK_facet_mesh_s{};
      return 0;
    }
    mesh->vertex_count = int(vertices.size() / 3);
    mesh->normal_count = 6;
    mesh->facet_count = count;
    return count;
  }
};

// Gives the fallback for a cell that is off the grid or empty, so the edge of the blank is treated
// like a hole beside the column.
double top_or(const MKTK_model_s* m, int i, int j, double fallback) {
  if (i < 0 || j < 0 || i >= m->nx || j >= m->ny) return fallback;
  const std::size_t k = m->index(i, j);
  return m->filled(k) ? m->top(k) : fallback;
}

}  // namespace

namespace {
struct ExportFailure {
  int code = 0;
};
void raise_if_failing() {
  // The code is reset before the raise, so one request fails one export and later ones run as
  // usual.
  if (const int code = std::exchange(host::context().slot<ExportFailure>().code, 0); code != 0)
    ERROR_raise(code, __FILE__, __LINE__, "the facets could not be exported");
}
}  // namespace

// Makes the next workpiece, gouge or excess export raise the given code; 0 withdraws a request
// still waiting.
void host::cam::fail_next_facet_export(int code) { host::context().slot<ExportFailure>().code = code; }

int MKTK_GetZQIPWFac(MKTK_model_s* model, int, CMEM_pool_s* pool, MKTK_facet_mesh_s* mesh) {
  // Comes before the mesh is touched, so a raised failure leaves the caller's mesh as it was.
  raise_if_failing();
  if (!mesh) return 0;
  MeshBuilder b{model, {}, {}, {}};
  if (!model) return b.finish(pool, mesh);
  for (int j = 0; j < model->ny; ++j)
    for (int i = 0; i < model->nx; ++i) {
      const std::size_t k = model->index(i, j);
      if (!model->filled(k)) continue;
      const double top = model->top(k), bottom = model->bottom(k);
      b.top(i, j, top);
      b.top(i, j, bottom, NZ_MINUS);
      const double x0 = model->x0(i), y0 = model->y0(j), x1 = model->x1(i), y1 = model->y1(j);
      // Walls where the neighbour is lower (down to it) or empty (down to the bottom).
      struct Side {
        // Says where the neighbour lies, which normal the wall gets and the two ends of its base
        // line; the heights are filled in per wall.
        int di, dj, normal;
        Vec a, b;
      };
      const Side sides[4] = {{1, 0, NX_PLUS, {x1, y0, 0}, {x1, y1, 0}},
                             {-1, 0, NX_MINUS, {x0, y1, 0}, {x0, y0, 0}},
                             {0, 1, NY_PLUS, {x1, y1, 0}, {x0, y1, 0}},
                             {0, -1, NY_MINUS, {x0, y0, 0}, {x1, y0, 0}}};
      for (const Side& s : sides) {
        // For a column from 0 to 10, a neighbour with its top at 6 gives a wall from 6 to 10, and
        // an empty one gives a wall from 0 to 10. A neighbour at 12 gives none here, as the step
        // between them is drawn from the higher column.
        const double low = std::max(bottom, top_or(model, i + s.di, j + s.dj, bottom));
        if (low >= top) continue;
        const Vec c[4] = {{s.a.x, s.a.y, low}, {s.b.x, s.b.y, low}, {s.b.x, s.b.y, top}, {s.a.x, s.a.y, top}};
        b.quad(c, s.normal);
      }
    }
  return b.finish(pool, mesh);
}

namespace {

// The tops of the columns where the workpiece lies below (gouge) or above
// (excess) the part by more than the tolerance.
int part_patches(MKTK_model_s* model, CMEM_pool_s* pool, MKTK_facet_mesh_s* mesh, bool gouge) {
  raise_if_failing();
  if (!mesh) return 0;
  MeshBuilder b{model, {}, {}, {}};
  if (!MKTK_HasPart(model)) return b.finish(pool, mesh);
  constexpr double kTolerance = 1e-4;
  for (int j = 0; j < model->ny; ++j)
    for (int i = 0; i < model->nx; ++i) {
      const std::size_t k = model->index(i, j);
      const float part = model->part[k];
      if (part == kNoPart) continue;
      // A cut-through column is measured at its bottom, so a part standing higher there is
      // reported as gouged.
      const double top = model->filled(k) ? double(model->top(k)) : double(model->bottom(k));
      // With the part at 5, a top of 4.9998 is a gouge and 4.99995 is within tolerance. Excess
      // also asks for material, so an emptied column cannot be excess.
      if (gouge ? top < part - kTolerance : (model->filled(k) && top > part + kTolerance)) b.top(i, j, top);
    }
  return b.finish(pool, mesh);
}

}  // namespace

int MKTK_GetZQGougeFac(MKTK_model_s* model, int, CMEM_pool_s* pool, MKTK_facet_mesh_s* mesh) {
  return part_patches(model, pool, mesh, true);
}

int MKTK_GetZQExcessFac(MKTK_model_s* model, int, CMEM_pool_s* pool, MKTK_facet_mesh_s* mesh) {
  return part_patches(model, pool, mesh, false);
}

// Hands over the tops of the filled columns, two triangles each, in absolute coordinates. The
// count is returned even without a callback, so a caller can ask for the number first and size its
// storage.
int MKTK_WalkDisplayFacets(const MKTK_model_s* model, MKTK_facet_walk_fn walk, void* client) {
  if (!model) return 0;
  int count = 0;
  const Vec up = model->to_absolute_vector({0, 0, 1});
  const float normal[3] = {float(up.x), float(up.y), float(up.z)};
  for (int j = 0; j < model->ny; ++j)
    for (int i = 0; i < model->nx; ++i) {
      const std::size_t k = model->index(i, j);
      if (!model->filled(k)) continue;
      const double x0 = model->x0(i), y0 = model->y0(j), x1 = model->x1(i), y1 = model->y1(j), z = model->top(k);
      const Vec c[4] = {model->to_absolute({x0, y0, z}), model->to_absolute({x1, y0, z}),
                        model->to_absolute({x1, y1, z}), model->to_absolute({x0, y1, z})};
      for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
        // The array lives for one callback, so a callee that wants to keep the triangle must copy
        // it.
        float v[9];
        for (int n = 0; n < 3; ++n) {
          v[3 * n] = float(c[tri[n]].x);
          v[3 * n + 1] = float(c[tri[n]].y);
          v[3 * n + 2] = float(c[tri[n]].z);
        }
        if (walk) walk(v, normal, client);
        ++count;
      }
    }
  return count;
}

// Projects a point onto the workpiece's surface on the side the normal points to, and describes
// the surface there if info is given. On false neither output has been written.
bool MKTK_GetPointInfo(const MKTK_model_s* model, const double point[3], const double normal[3], double out[3],
                       MKTK_SurfaceInfo_t* info) {
  if (!model || !point || !normal || !out) return false;
  const Vec p = model->to_frame(vec(point));
  Vec n = model->to_frame_vector(vec(normal));
  const double nl = std::sqrt(dot(n, n));
  // Written as a negated comparison so that a NaN length is turned away too.
  if (!(nl > 1e-12)) return false;
  n = n * (1.0 / nl);
  const int i = column_of(p.x, model->lower[0], model->h, model->nx);
  const int j = column_of(p.y, model->lower[1], model->h, model->ny);
  if (i < 0 || j < 0 || i >= model->nx || j >= model->ny) return false;
  const std::size_t k = model->index(i, j);
  if (!model->filled(k)) return false;
  Vec q = p;
  bool on_top = true;
  // Half the unit length is 60 degrees from the axis: closer to up means the column's top, closer
  // to down its bottom, and what lies between is treated as a wall.
  if (n.z > 0.5) {
    q.z = model->top(k);
  } else if (n.z < -0.5) {
    q.z = model->bottom(k);
    on_top = false;
  } else {
    // A wall point keeps its place in x and y, and its height is brought within the column's
    // material.
    q.z = std::clamp(p.z, double(model->bottom(k)), double(model->top(k)));
    on_top = false;
  }
  const Vec abs = model->to_absolute(q);
  out[0] = abs.x;
  out[1] = abs.y;
  out[2] = abs.z;
  if (!info) return true;
  *info = MKTK_SurfaceInfo_t{};
  const Vec axis = model->to_absolute_vector({0, 0, 1});
  for (int c = 0; c < 3; ++c) info->axis[c] = float((&axis.x)[c]);
  const std::uint8_t region = model->region(k);
  // The frame's axis is already set here, so it is given for uncut surfaces as well.
  if (region == REGION_UNCUT || !model->has_tool) {
    info->kind = MKTK_SURFACE_UNCUT;
    return true;
  }
  // The surface is described with the tool set now, so ask before changing tools if the radii are
  // to match the last cut.
  const MKTK_tool_s& tool = model->tool;
  const Vec outward = model->to_absolute_vector(n);
  auto set_centre = [&](const Vec& c) {
    info->centre[0] = float(c.x);
    info->centre[1] = float(c.y);
    info->centre[2] = float(c.z);
  };
  if (!on_top) {
    // A wall the tool's side left: a cylinder about the tool axis.
    info->kind = MKTK_SURFACE_CYLINDER;
    info->radius1 = float(tool.radius);
    // The tool stood on the open side of the wall, so the centre lies one tool radius out along
    // the normal's horizontal part.
    set_centre(abs + Vec{outward.x, outward.y, 0} * tool.radius);
  } else if (region == REGION_FLAT) {
    info->kind = MKTK_SURFACE_PLANE;
    set_centre(abs);
  } else if (tool.shape == MKTK_TOOL_BALL) {
    info->kind = MKTK_SURFACE_SPHERE;
    info->radius1 = float(tool.radius);
    // A ball touches the surface with its centre one radius away along the outward normal.
    set_centre(abs + outward * tool.radius);
  } else {
    info->kind = MKTK_SURFACE_TORUS;
    // A tool of radius 10 with corner radius 2 gives 8 for the ring on which the corner's arc is
    // centred and 2 for the arc itself.
    info->radius1 = float(tool.radius - tool.corner_radius);
    info->radius2 = float(tool.corner_radius);
    set_centre(abs + outward * tool.corner_radius);
  }
  return true;
}

// Writes the header, then the bottoms, then the tops, as raw bytes in the machine's own byte order
// and type sizes. Part, tool, hooks and cut regions are not written, so a loaded model reports its
// surfaces as uncut. A null model gives no bytes.
std::vector<std::uint8_t> MKTK_SaveModel(const MKTK_model_s* model) {
  std::vector<std::uint8_t> bytes;
  if (!model) return bytes;
  const char magic[4] = {'D', 'X', 'L', '1'};
  // Blank blocks are written out in full, so the size follows the grid and not the amount cut.
  std::vector<float> bottom(model->columns), top(model->columns);
  for (std::size_t k = 0; k < model->columns; ++k) {
    bottom[k] = model->bottom(k);
    top[k] = model->top(k);
  }
  const std::size_t columns = model->columns * sizeof(float);
  // The order must match the reads in MKTK_LoadModel, as nothing in the bytes names the fields.
  const std::pair<const void*, std::size_t> parts[] = {
      {magic, sizeof magic},           {&model->nx, sizeof model->nx},       {&model->ny, sizeof model->ny},
      {&model->h, sizeof model->h},    {model->frame, sizeof model->frame},  {model->lower, sizeof model->lower},
      {model->upper, sizeof model->upper}, {bottom.data(), columns},          {top.data(), columns}};
  std::size_t size = 0;
  for (const auto& part : parts) size += part.second;
  bytes.resize(size);
  std::size_t at = 0;
  for (const auto& [data, length] : parts) {
    if (length) std::memcpy(bytes.data() + at, data, length);
    at += length;
  }
  return bytes;
}

// Rebuilds a model from the bytes of MKTK_SaveModel, to be freed with MKTK_DeleteModel. A wrong
// mark, grid size, length or a non-finite number gives null, and the half-built model is freed on
// the way out.
MKTK_model_s* MKTK_LoadModel(const std::uint8_t* bytes, std::size_t size) {
  // With four-byte ints and eight-byte doubles this is 4 + 8 + 152 = 164 bytes, so a saved grid of
  // 10 by 10 takes 164 + 800 = 964.
  const std::size_t head = 4 + 2 * sizeof(int) + sizeof(double) * (1 + 12 + 3 + 3);
  if (!bytes || size < head || std::memcmp(bytes, "DXL1", 4) != 0) return nullptr;
  auto model = std::make_unique<MKTK_model_s>();
  std::size_t at = 4;
  // Does no bounds check of its own; the size test above covers what is read through it.
  auto take = [&](void* out, std::size_t length) {
    std::memcpy(out, bytes + at, length);
    at += length;
  };
  take(&model->nx, sizeof model->nx);
  take(&model->ny, sizeof model->ny);
  take(&model->h, sizeof model->h);
  take(model->frame, sizeof model->frame);
  take(model->lower, sizeof model->lower);
  take(model->upper, sizeof model->upper);
  // The limit is divided by nx rather than multiplying nx by ny, so the test itself cannot
  // overflow.
  if (model->nx < 1 || model->ny < 1 || std::size_t(model->nx) > MKTK_kMaxColumns ||
      std::size_t(model->ny) > MKTK_kMaxColumns / std::size_t(model->nx))
    return nullptr;
  const std::size_t n = std::size_t(model->nx) * std::size_t(model->ny);
  // An exact match, checked before a height is read, keeps the loops below inside the buffer.
  if (size != head + 2 * n * sizeof(float)) return nullptr;
  bool finite = std::isfinite(model->h) && model->h > 0.0;
  for (double value : model->frame) finite = finite && std::isfinite(value);
  for (int k = 0; k < 3; ++k) finite = finite && std::isfinite(model->lower[k]) && std::isfinite(model->upper[k]);
  if (!finite) return nullptr;
  // Every block made: the columns of a saved model are its own.
  model->start_columns(n, float(model->lower[2]), float(model->upper[2]));
  const std::uint8_t* bottoms = bytes + at;
  const std::uint8_t* tops = bottoms + n * sizeof(float);
  for (std::size_t k = 0; k < n; ++k) {
    MKTK_model_s::Block& column = model->block_to_write(k);
    const std::size_t slot = MKTK_model_s::slot(k);
    // Copied bytewise, as the floats may start at an address not aligned for them.
    std::memcpy(&column.bottom[slot], bottoms + k * sizeof(float), sizeof(float));
    std::memcpy(&column.top[slot], tops + k * sizeof(float), sizeof(float));
    if (!std::isfinite(column.bottom[slot]) || !std::isfinite(column.top[slot])) return nullptr;
  }
  return model.release();
}

namespace {

// Splits the surface's range into n by n patches of two triangles and appends nine floats for
// each. Patches do not share vertices.
void facet_face(const host::geom::Entity& face, std::vector<float>& triangles) {
  using host::geom::Vec3;
  const host::geom::Surface& surface = face.surface;
  // Inner loops as polygons in the surface frame's x and y (planar faces).
  const std::vector<host::geom::FacePolygon> holes = host::geom::face_hole_polygons(face);
  // A plane without holes needs one patch. With holes it gets 32 by 32, as a hole is cut out by
  // dropping whole patches, so its edge follows the patch grid. Other surfaces get 16 by 16, or
  // 512 triangles.
  const int n = surface.kind == host::geom::Surface::Kind::Plane ? (holes.empty() ? 1 : 32) : 16;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double s0 = double(i) / n, s1 = double(i + 1) / n, t0 = double(j) / n, t1 = double(j + 1) / n;
      if (!holes.empty()) {
        // The patch's midpoint decides for the whole patch, and it is brought into the surface
        // frame because the hole polygons are given there.
        const Vec3 mid = surface.axes.toLocal(surface.evaluateRemapped(0.5 * (s0 + s1), 0.5 * (t0 + t1)).point -
                                              surface.origin);
        if (std::any_of(holes.begin(), holes.end(),
                        [&](const auto& hole) { return host::geom::inside_polygon(hole, mid.x, mid.y); }))
          continue;
      }
      const Vec3 c[4] = {surface.evaluateRemapped(s0, t0).point, surface.evaluateRemapped(s1, t0).point,
                         surface.evaluateRemapped(s1, t1).point, surface.evaluateRemapped(s0, t1).point};
      for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}})
        for (const int k : tri) triangles.insert(triangles.end(), {float(c[k].x), float(c[k].y), float(c[k].z)});
    }
}

}  // namespace

namespace {
struct FacetPreparationState {
  std::vector<double> tolerances;
};
FacetPreparationState& facet_preparation_state() { return host::context().slot<FacetPreparationState>(); }
}  // namespace

const std::vector<double>& host::cam::facet_preparation_tolerances() { return facet_preparation_state().tolerances; }

// Gathers the faces named in the list, directly or through their bodies, and returns their
// triangles as one float array in the layout MKTK_AddPart takes.
std::vector<float> IPW_MODEL_prepare_facets(const RING_header_s* list, const double*, bool, bool, bool,
                                            double tolerance) {
  // Recorded before the list is looked at, so calls with a null list appear as well.
  facet_preparation_state().tolerances.push_back(tolerance);
  std::vector<float> triangles;
  if (!list) return triangles;
  std::vector<tag_t> faces;
  for (const RING_node_s* node = list->first; node; node = node->next) {
    const tag_t tag = CAMGEOM_ask_item_tag(node);
    const host::geom::Entity* e = host::geom::find(tag);
    // Items that no longer resolve to an entity, or are not solids, are passed over without an
    // error.
    if (!e || e->type != ENTITY_SOLID) continue;
    if (e->subtype == SOLID_FACE) {
      faces.push_back(tag);
    } else if (e->subtype == SOLID_BODY) {
      const std::vector<tag_t> all = KJ_BODY_ask_faces(tag);
      faces.insert(faces.end(), all.begin(), all.end());
    }
  }
  // A face can be listed by itself and again through its body; sorting first lets unique drop the
  // repeat. The triangles therefore come in tag order, not in list order.
  std::sort(faces.begin(), faces.end());
  faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
  for (const tag_t face : faces) facet_face(*host::geom::find(face), triangles);
  return triangles;
}

// ---- the workpiece's facets with a distance per vertex ------------------------------

namespace {
// Counts scalar meshes that hold arrays: raised when an export fills one and lowered by
// MKTK_FreeZQFacets.
struct ScalarMeshState {
  int live = 0;
};
ScalarMeshState& ipw_scalars_state() { return host::context().slot<ScalarMeshState>(); }

template <class T>
T* copy_array(const T* from, std::size_t count) {
  // An empty array becomes null, and others come from new[] to match the delete[] in
  // MKTK_FreeZQFacets.
  if (count == 0) return nullptr;
  T* to = new T[count];
  std::copy(from, from + count, to);
  return to;
}
}  // namespace

// Gives -1 for a tag without an existing entity, 1 for a facet model and 0 for other geometry.
int MKTK_ask_geom_type(tag_t geometry) {
  const host::geom::Entity* entity = host::geom::find(geometry);
  if (!entity || !host::geom::exists(geometry)) return -1;
  return entity->type == ENTITY_FACET_MODEL ? 1 : 0;
}

int FRINGEPLOT_MERGE_ENGINE_ask_merge_type() { return host::customer_default_int("fringeplot_merge_type", 0); }

int host::cam::live_scalar_meshes() { return ipw_scalars_state().live; }

// Gives the signed distance along the column direction, not the shortest distance in space. False
// means no part, a point outside the box in x or y, or no part height in the columns looked at.
bool MKTK_GetDistanceToPart(const MKTK_model_s* model, const double point[3], double* distance) {
  if (!model || !point || !MKTK_HasPart(model) || model->h <= 0) return false;
  const Vec p = model->to_frame({point[0], point[1], point[2]});
  constexpr double kEdge = 1e-9;
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  if (p.x < model->lower[0] - kEdge || p.x > model->upper[0] + kEdge || p.y < model->lower[1] - kEdge ||
      p.y > model->upper[1] + kEdge)
    return false;
  // The columns the point lies in: one, or those it stands between when it
  // lies on their common side (a corner of the workpiece's facets); a point
  // on the box's far side belongs to the last column.
  const auto columns = [&](double along, double lower, int count) {
    // Position in cells. At 3.4 the pair is 3 and 3. At 3.0004 the point is on a side and the pair
    // is 3 and 2; at 2.9998 it is 2 and 3. Clamping keeps a point on the outer side within the
    // grid.
    const double cell = (along - lower) / model->h;
    const int at = std::clamp(static_cast<int>(std::floor(cell)), 0, count - 1);
    const double nearest = std::round(cell);
    constexpr double kOnSide = 1e-3;  // of a cell
    const int other = std::abs(cell - nearest) <= kOnSide ? static_cast<int>(nearest) - (nearest > cell ? 0 : 1) : at;
    return std::pair<int, int>{at, std::clamp(other, 0, count - 1)};
  };
  const auto [i0, i1] = columns(p.x, model->lower[0], model->nx);
  const auto [j0, j1] = columns(p.y, model->lower[1], model->ny);
  // The part's material over a column reaches from the workpiece's bottom
  // up to the part's height (the part is what lies under its surface); the
  // distance is to the nearer end of that material along the column,
  // positive outside it and negative inside. Between columns the point
  // takes the nearest.
  bool found = false;
  double best = 0.0;
  for (const int i : {i0, i1})
    for (const int j : {j0, j1}) {
      double height = 0;
      if (!MKTK_AskPartHeight(model, i, j, &height)) continue;
      // Where the part's height lies below the workpiece's bottom the material shrinks to a single
      // level, which keeps the floor from being above the height.
      const double floor = std::min(height, model->lower[2]);
      // With the material from 0 to 8, z = 10 gives 2, z = -1 gives 1, z = 7 gives -1 and z = 3
      // gives -3.
      double d = 0.0;
      if (p.z >= height)
        d = p.z - height;
      else if (p.z <= floor)
        d = floor - p.z;
      else
        d = -std::min(p.z - floor, height - p.z);
      // Compares sizes without the sign but keeps the sign of the winner. A pair with the same
      // column twice does no harm.
      if (!found || std::fabs(d) < std::fabs(best)) best = d;
      found = true;
    }
  if (found && distance) *distance = best;
  return found;
}

// Releases the arrays and clears the mesh, so it may be called again on the same one. The pointers
// must be null or come from the scalar export, so a new mesh has to be initialised first.
void MKTK_FreeZQFacets(MKTK_ZQFacetsWithScalar_t* mesh) {
  if (!mesh) return;
  // Noted before the deletes, so that freeing an empty mesh does not lower the live count.
  const bool held = mesh->vertices || mesh->normals || mesh->scalars || mesh->facet_vertices ||
                    mesh->facet_normals || mesh->scalar_index;
  delete[] mesh->vertices;
  delete[] mesh->normals;
  delete[] mesh->scalars;
  delete[] mesh->facet_vertices;
  delete[] mesh->facet_normals;
  delete[] mesh->scalar_index;
  *mesh = MKTK_ZQFacetsWithScalar_t{};
  if (held) --ipw_scalars_state().live;
}

// Exports the workpiece's facets with one distance per vertex, taken from the callback if there is
// one and otherwise from MKTK_GetDistanceToPart. The caller releases the mesh with
// MKTK_FreeZQFacets; old contents are released here, so the mesh must be initialised beforehand.
int MKTK_GetZQIPWFacWithScalar(MKTK_model_s* model, const MKTK_MeshingParams_t*, MKTK_distance_fn distance,
                               void* data, MKTK_ZQFacetsWithScalar_t* mesh) {
  if (!mesh) return 0;
  host::PoolGuard pool("MKTK scalar facets");
  MKTK_facet_mesh_s plain;
  // The plain export goes into a temporary pool, and the arrays are then copied to the heap so
  // that they do not depend on it.
  MKTK_GetZQIPWFac(model, 0, pool.get(), &plain);
  MKTK_FreeZQFacets(mesh);
  if (plain.vertex_count == 0 && plain.facet_count == 0) return 0;
  const auto vertices = std::size_t(plain.vertex_count);
  mesh->vertices = copy_array(plain.vertices, vertices * 3);
  mesh->normals = copy_array(plain.normals, std::size_t(plain.normal_count) * 3);
  mesh->facet_vertices = copy_array(plain.facet_vertices, std::size_t(plain.facet_count) * 3);
  mesh->facet_normals = copy_array(plain.facet_normals, std::size_t(plain.facet_count) * 3);
  mesh->scalars = vertices ? new float[vertices] : nullptr;
  mesh->scalar_index = vertices ? new int[vertices] : nullptr;
  mesh->vertex_count = plain.vertex_count;
  mesh->normal_count = plain.normal_count;
  mesh->scalar_count = plain.vertex_count;
  mesh->facet_count = plain.facet_count;
  // Counted as soon as the arrays exist, so that the release on an abort below balances it.
  ++ipw_scalars_state().live;
  const MKTK_progress_hooks_s* hooks = nullptr;
  if (const auto found = ipw_hooks_state().hooks.find(model); found != ipw_hooks_state().hooks.end())
    hooks = &found->second;
  const int sub_step = hooks && hooks->begin ? hooks->begin(hooks->data, 10) : 0;
  // Progress moves in tenths: 1000 vertices give steps of 100. The minimum of 1 keeps the modulo
  // valid for fewer than ten vertices.
  const std::size_t tenth = std::max<std::size_t>(1, vertices / 10);
  for (std::size_t v = 0; v < vertices; ++v) {
    if (hooks && v % tenth == 0) {
      // Asked before the first vertex and then once per step. The progress is closed and the mesh
      // freed before the raise, so an abort leaves no arrays behind and the live count correct.
      if (hooks->abort && hooks->abort(hooks->data)) {
        if (hooks->end) hooks->end(hooks->data, sub_step);
        MKTK_FreeZQFacets(mesh);
        ERROR_raise(UI_kUserAbort, __FILE__, __LINE__, "the scalar mesh was aborted");
      }
      // At most nine advances are reported. With 25 vertices the step is 2 and the advances come
      // at vertices 2 to 18, while the limit silences those at 20 and later.
      if (v > 0 && v / tenth < 10 && hooks->advance) hooks->advance(hooks->data, sub_step, 1);
    }
    const double p[3] = {plain.vertices[3 * v], plain.vertices[3 * v + 1], plain.vertices[3 * v + 2]};
    double d = 0, closest[3] = {0, 0, 0}, direction[3] = {0, 0, 0};
    const bool found = distance ? distance(data, p, &d, closest, direction) : MKTK_GetDistanceToPart(model, p, &d);
    // A vertex without a distance gets 0, which also enters the minimum and maximum below.
    mesh->scalars[v] = found ? static_cast<float>(d) : 0.0f;
    mesh->scalar_index[v] = static_cast<int>(v);
    // The first vertex sets both limits, so nothing left in the mesh from before can influence
    // them.
    if (v == 0 || mesh->scalars[v] < mesh->min_scalar) mesh->min_scalar = mesh->scalars[v];
    if (v == 0 || mesh->scalars[v] > mesh->max_scalar) mesh->max_scalar = mesh->scalars[v];
  }
  if (hooks && hooks->end) hooks->end(hooks->data, sub_step);
  return mesh->facet_count;
}

// Copies the hooks for this model, replacing earlier ones, and a null pointer removes them. What
// their data member points to is not copied and must stay valid while the hooks are in place.
void MKTK_InitProgressCB(MKTK_model_s* model, const MKTK_progress_hooks_s* hooks) {
  if (!model) return;
  if (hooks)
    ipw_hooks_state().hooks[model] = *hooks;
  else
    ipw_hooks_state().hooks.erase(model);
}
