#include "host/geom/display.hpp"

#include <cstdio>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <map>
#include <memory>
#include <stdexcept>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/tag_set.hpp"
#include "host/geom/temp_path_display.hpp"
#include "host/recent_records.hpp"

namespace host::geom {
namespace {

// Records of every kind (the enum's last is OverrideColor).
constexpr std::size_t kRecordKinds = static_cast<std::size_t>(DisplayRecord::Kind::OverrideColor) + 1;

struct DisplayState {
  // The newest records, and how many of each kind were made since the log
  // was cleared: a replay of millions of motions keeps the log's memory flat.
  RecentRecords<DisplayRecord> log;
  std::array<std::size_t, kRecordKinds> counts{};
  // Hashed in one array: a highlight of each of many objects costs the same
  // however many are lit; whoever reads them all gets them in tag order.
  TagSet highlighted;
  std::set<tag_t> objects_shown;
  std::set<tag_t> paths_shown;
  std::map<tag_t, std::pair<int, int>> displayable;  // tag -> type, subtype
  std::optional<View> view;
  std::vector<std::pair<DISP_refresh_cb_t, void*>> refresh_callbacks;
};

DisplayState& display_state() { return context().slot<DisplayState>(); }

std::vector<tag_t> highlights_in_tag_order() {
  std::vector<tag_t> tags;
  tags.reserve(display_state().highlighted.size());
  display_state().highlighted.for_each([&tags](tag_t tag) { tags.push_back(tag); });
  std::sort(tags.begin(), tags.end());
  return tags;
}

void record(DisplayRecord::Kind kind, tag_t tag = NULL_TAG, Vec3 point = {}, Vec3 vector = {}, int label = 0) {
  DisplayState& s = display_state();
  s.log.push_back({kind, tag, point, vector, label});
  ++s.counts[static_cast<std::size_t>(kind)];
}

}  // namespace

const std::vector<DisplayRecord>& display_log() { return display_state().log.kept(); }
std::size_t display_log_records() { return display_state().log.added(); }
void clear_display_log() {
  display_state().log.clear();
  display_state().counts.fill(0);
}
bool is_highlighted(tag_t tag) { return display_state().highlighted.contains(tag); }
bool is_object_shown(tag_t tag) { return display_state().objects_shown.count(tag) != 0; }
bool is_tool_path_shown(tag_t operation) { return display_state().paths_shown.count(operation) != 0; }

int display_count(DisplayRecord::Kind kind) {
  return static_cast<int>(display_state().counts[static_cast<std::size_t>(kind)]);
}

void set_displayable(tag_t tag, int type, int subtype) {
  if (tag != NULL_TAG) display_state().displayable[tag] = {type, subtype};
}
void set_active_view(const View& view) { display_state().view = view; }
void clear_active_view() { display_state().view.reset(); }
const View* active_view() { return display_state().view ? &*display_state().view : nullptr; }

}  // namespace host::geom

using host::geom::DisplayRecord;
using host::geom::Vec3;

bool COLOR_ask_rgb(int color, int rgb[3]) {
  if (color < COLOR_kFirst || color > COLOR_kLast) return false;
  const int n = color - COLOR_kFirst;
  rgb[0] = n / 36 * 51;
  rgb[1] = n / 6 % 6 * 51;
  rgb[2] = n % 6 * 51;
  return true;
}

bool COLOR_ask_hex_color_code(int color, char code[7]) {
  int rgb[3];
  if (!code || !COLOR_ask_rgb(color, rgb)) return false;
  std::snprintf(code, 7, "%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
  return true;
}

bool DISP_ask_displayable(tag_t tag, int* type, int* subtype) {
  int t = 0, st = 0;
  if (const host::geom::Entity* e = host::geom::find(tag); e && e->state == ENTITY_STATE_EXISTING) {
    t = e->type;
    st = e->subtype;
  } else {
    const auto& displayable = host::geom::display_state().displayable;
    auto it = displayable.find(tag);
    if (it == displayable.end()) return false;
    std::tie(t, st) = it->second;
  }
  if (type) *type = t;
  if (subtype) *subtype = st;
  return true;
}

void DSS_REFRSH_refresh_display() {
  host::geom::record(DisplayRecord::Kind::Refresh);
  // A callback may remove itself (or others) while it runs: call a copy.
  const auto callbacks = host::geom::display_state().refresh_callbacks;
  for (const auto& [callback, client] : callbacks) callback(client);
}

void DISP_add_refresh_callback(DISP_refresh_cb_t callback, void* client_data) {
  auto& list = host::geom::display_state().refresh_callbacks;
  if (!callback || std::find(list.begin(), list.end(), std::make_pair(callback, client_data)) != list.end()) return;
  list.emplace_back(callback, client_data);
}

void DISP_remove_refresh_callback(DISP_refresh_cb_t callback, void* client_data) {
  std::erase(host::geom::display_state().refresh_callbacks, std::make_pair(callback, client_data));
}

int DISP_ask_refresh_callback_count() { return static_cast<int>(host::geom::display_state().refresh_callbacks.size()); }

void DISP_show_object(tag_t tag) {
  host::geom::display_state().objects_shown.insert(tag);
  host::geom::record(DisplayRecord::Kind::ShowObject, tag);
}

void DISP_remove_object(tag_t tag) {
  host::geom::display_state().objects_shown.erase(tag);
  host::geom::record(DisplayRecord::Kind::RemoveObject, tag);
}

void DISP_show_tool_path(tag_t operation) {
  host::geom::display_state().paths_shown.insert(operation);
  host::geom::record(DisplayRecord::Kind::ShowToolPath, operation);
}

void DISP_remove_tool_path(tag_t operation) {
  host::geom::display_state().paths_shown.erase(operation);
  host::geom::record(DisplayRecord::Kind::RemoveToolPath, operation);
}

void DISP_replay_motion(tag_t operation, const double end[3]) {
  host::geom::record(DisplayRecord::Kind::Motion, operation, Vec3::from(end));
}

void DISP_highlight(tag_t tag) {
  host::geom::display_state().highlighted.insert(tag);
  host::geom::record(DisplayRecord::Kind::Highlight, tag);
}

void DISP_unhighlight(tag_t tag) {
  host::geom::display_state().highlighted.erase(tag);
  host::geom::record(DisplayRecord::Kind::Unhighlight, tag);
}

void DISP_temp_marker(const double point[3]) {
  host::geom::record(DisplayRecord::Kind::Marker, NULL_TAG, Vec3::from(point));
}

void DISP_temp_vector(const double origin[3], const double vector[3]) {
  host::geom::record(DisplayRecord::Kind::Vector, NULL_TAG, Vec3::from(origin), Vec3::from(vector));
}

void DSS_ATTR_begin_series_of_changes(int) { host::geom::record(DisplayRecord::Kind::BeginBatch); }
void DSS_ATTR_end_series_of_changes() { host::geom::record(DisplayRecord::Kind::EndBatch); }

bool VIEW_ask_view_direction(double direction[3]) {
  const host::geom::View* v = host::geom::active_view();
  if (!v) return false;
  v->orientation.z.to(direction);
  return true;
}

double DISP_ask_model_length(double screen_size) {
  const host::geom::View* v = host::geom::active_view();
  return screen_size * (v ? v->scale : 1.0);
}

double ds3052(double screen_size) { return DISP_ask_model_length(screen_size); }

void map501(int map_kind, const double absolute[3], double mapped[3]) {
  const host::geom::View* v = host::geom::active_view();
  Vec3 p = Vec3::from(absolute);
  if (map_kind == 0 && v) p = v->orientation.toLocal(p);
  p.to(mapped);
}

void PART_convert_point_context(int from, int to, const double in[3], double out[3]) {
  // One part shown in one window: the absolute (1), part (3) and display (4)
  // contexts coincide.
  auto known = [](int c) { return c == 1 || c == 3 || c == 4; };
  if (!known(from) || !known(to)) ERROR_raise(host::kSevereErrorCode, __FILE__, __LINE__, "unknown point context");
  for (int i = 0; i < 3; ++i) out[i] = in[i];
}

// ---------------------------------------------------------------------------
// Temporary display, highlight lists and override colours.

namespace host::geom {
namespace {

constexpr int kYellow = 211;  // palette index of (255, 255, 0)

// What the screen keeps of one temporary display. A shape that is its
// attributes and points with nothing else to them (a path drawn motion by
// motion, a cut level's outline, a row of markers) keeps up to two points
// here and more in the screen's one array of points (TempState::points,
// `first_point` on); any other shape keeps its whole record beside, points
// included. About a hundred bytes and no allocation for the first kind
// against several hundred bytes and two allocations for a whole record.
// A short text (a mark beside each member of a boundary) is compact too:
// its point, character size and characters in the place of the points.
struct StoredShape {
  static constexpr std::size_t kInlinePoints = 2;
  static constexpr std::size_t kInlineChars = 15;
  struct InlineText {
    Vec3 at;
    double scale = 0.0;
    std::array<char, kInlineChars> chars{};
    std::uint8_t length = 0;
  };
  std::uint64_t id = 0;
  int label = 0;
  int view = 0;
  int color = 0;
  int font = 0;
  int width = 0;
  int style = 0;
  TempDisplay::Kind kind = TempDisplay::Kind::Markers;
  bool show_through = false;
  bool overlay = false;
  // Points of a compact shape: up to kInlinePoints in `inline_points`, more
  // in the screen's array (none when `whole` is set); a compact text's one
  // point in `text`.
  std::uint32_t count = 0;
  std::uint32_t first_point = 0;
  union {
    std::array<Vec3, kInlinePoints> inline_points;
    InlineText text;  // begun by draw_short_text
  };
  std::unique_ptr<TempDisplay> whole;

  StoredShape() : inline_points{} {}

  bool compact_text() const { return !whole && kind == TempDisplay::Kind::Text; }
  bool spilled() const { return !whole && count > kInlinePoints; }
  std::size_t point_count() const { return whole ? whole->points.size() : count; }
  // The points of a compact shape, `points` being the screen's array.
  std::span<Vec3> compact_points(std::vector<Vec3>& points) {
    if (compact_text()) return {&text.at, count};
    return spilled() ? std::span<Vec3>(points.data() + first_point, count)
                     : std::span<Vec3>(inline_points.data(), count);
  }
  std::span<const Vec3> compact_points(const std::vector<Vec3>& points) const {
    if (compact_text()) return {&text.at, count};
    return spilled() ? std::span<const Vec3>(points.data() + first_point, count)
                     : std::span<const Vec3>(inline_points.data(), count);
  }
  // Takes away the points `drop` answers true for; answers how many went.
  // Points kept in the screen's array stay there (the shape holds fewer).
  template <typename Drop>
  std::size_t erase_points(std::vector<Vec3>& points, Drop drop) {
    if (whole) return std::erase_if(whole->points, drop);
    const std::span<Vec3> own = compact_points(points);
    const auto kept = std::remove_if(own.begin(), own.end(), drop);
    const auto erased = static_cast<std::size_t>(own.end() - kept);
    const bool was_spilled = spilled();
    count -= static_cast<std::uint32_t>(erased);
    // Few enough to keep here: back from the screen's array.
    if (was_spilled && count <= kInlinePoints) std::copy(own.begin(), own.begin() + count, inline_points.begin());
    return erased;
  }
};

bool same(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Whether a shape is its attributes and points, every other field at its
// default, so that the compact record holds all of it.
bool carries_only_points(const TempDisplay& shape) {
  static const TempDisplay plain;
  const auto& t = shape.tool;
  // A text keeps its own compact form (draw_short_text) or its whole record.
  return shape.kind != TempDisplay::Kind::Text && shape.directions.empty() &&
         same(shape.frame.x, plain.frame.x) && same(shape.frame.y, plain.frame.y) &&
         same(shape.frame.z, plain.frame.z) && shape.radius == 0.0 && shape.end_radius == 0.0 &&
         shape.length == 0.0 && shape.start_angle == 0.0 && shape.end_angle == 0.0 && shape.scale == 0.0 &&
         shape.sizes == plain.sizes && shape.plane_filled == plain.plane_filled &&
         shape.plane_transparency == plain.plane_transparency && shape.plane_outline == plain.plane_outline &&
         shape.axis_labels == plain.axis_labels && shape.text.empty() && t.name.empty() &&
         same(t.tip, plain.tool.tip) && same(t.axis, plain.tool.axis) && t.radius == 0.0 && t.holder_radius == 0.0;
}

// Gives a compact shape its `count` points (point(i) the i-th): up to two
// in the shape, more at the end of the screen's array of points.
template <typename Point>
void keep_points(StoredShape& shape, std::vector<Vec3>& points, std::size_t count, Point point) {
  shape.count = static_cast<std::uint32_t>(count);
  if (count <= StoredShape::kInlinePoints) {
    for (std::size_t i = 0; i < count; ++i) shape.inline_points[i] = point(i);
    return;
  }
  shape.first_point = static_cast<std::uint32_t>(points.size());
  for (std::size_t i = 0; i < count; ++i) points.push_back(point(i));
}

StoredShape store(TempDisplay shape, std::vector<Vec3>& points) {
  StoredShape stored;
  stored.id = shape.id;
  stored.label = shape.label;
  stored.view = shape.view;
  stored.color = shape.color;
  stored.font = shape.font;
  stored.width = shape.width;
  stored.style = shape.style;
  stored.kind = shape.kind;
  stored.show_through = shape.show_through;
  stored.overlay = shape.overlay;
  if (carries_only_points(shape)) {
    keep_points(stored, points, shape.points.size(), [&shape](std::size_t i) { return shape.points[i]; });
  } else {
    stored.whole = std::make_unique<TempDisplay>(std::move(shape));
  }
  return stored;
}

TempDisplay whole_record(const StoredShape& stored, const std::vector<Vec3>& points) {
  TempDisplay shape;
  if (stored.whole) shape = *stored.whole;
  shape.id = stored.id;
  shape.label = stored.label;
  shape.view = stored.view;
  shape.color = stored.color;
  shape.font = stored.font;
  shape.width = stored.width;
  shape.style = stored.style;
  shape.kind = stored.kind;
  shape.show_through = stored.show_through;
  shape.overlay = stored.overlay;
  if (!stored.whole) {
    const std::span<const Vec3> own = stored.compact_points(points);
    shape.points.assign(own.begin(), own.end());
  }
  if (stored.compact_text()) {
    shape.text.assign(stored.text.chars.data(), stored.text.length);
    shape.scale = stored.text.scale;
  }
  return shape;
}

// A number kept per tag, 0 for none: the highlight context of each lit
// object, the override colour of each recoloured one. The tags this session
// hands out are dense and small, so those below a bound keep their number
// in an array by tag, read in place without a search (a list of thousands
// of faces and edges lit or recoloured one after another reads it in
// order, with no node made per tag); any other tag keeps it in a map.
class NumbersByTag {
 public:
  void set(tag_t tag, int context) {
    if (tag >= kInPlace) {
      far_[tag] = context;
      return;
    }
    if (tag >= near_.size()) near_.resize(std::clamp<std::size_t>(2 * near_.size(), tag + 1, kInPlace), 0);
    near_[tag] = context;
  }
  void erase(tag_t tag) {
    if (tag < near_.size())
      near_[tag] = 0;
    else
      far_.erase(tag);
  }
  int get(tag_t tag) const {
    if (tag < near_.size()) return near_[tag];
    const auto it = far_.find(tag);
    return it == far_.end() ? 0 : it->second;
  }

 private:
  static constexpr tag_t kInPlace = tag_t{1} << 20;  // at most 4 MB in place
  std::vector<int> near_;
  std::map<tag_t, int> far_;
};

// The shapes on the screen in drawing order, in blocks of kPerBlock that
// never move: a screen drawn with tens of thousands of marks grows without
// copying what it already holds. The blocks stay when shapes go, for the
// next drawing: a screen cleared, given a mark or two and cleared again
// before it is redrawn in full takes no fresh memory for each redraw. Only
// when erasure after erasure finds the screen using less than a quarter of
// its blocks are the unused ones given back. A shape taken away is
// destroyed while its erasure reads it, not in a second walk.
class ShapeRows {
 public:
  ShapeRows() = default;
  ShapeRows(const ShapeRows&) = delete;
  ShapeRows& operator=(const ShapeRows&) = delete;
  ~ShapeRows() {
    for (std::size_t i = 0; i < size_; ++i) std::destroy_at(&(*this)[i]);
  }

  std::size_t size() const { return size_; }
  StoredShape& operator[](std::size_t i) { return blocks_[i / kPerBlock]->at(i % kPerBlock); }
  const StoredShape& operator[](std::size_t i) const { return blocks_[i / kPerBlock]->at(i % kPerBlock); }

  void push_back(StoredShape shape) {
    if (size_ / kPerBlock == blocks_.size()) blocks_.push_back(std::unique_ptr<Block>(new Block));
    ::new (static_cast<void*>(&(*this)[size_])) StoredShape(std::move(shape));
    ++size_;
  }

  template <typename Visit>
  void for_each(Visit visit) {
    for (std::size_t i = 0; i < size_; ++i) visit((*this)[i]);
  }
  template <typename Visit>
  void for_each(Visit visit) const {
    for (std::size_t i = 0; i < size_; ++i) visit((*this)[i]);
  }

  // The index of the shape numbered `id` (the screen holds them in order of
  // number), or size() when none is.
  std::size_t find(std::uint64_t id) const {
    std::size_t low = 0, high = size_;
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if ((*this)[middle].id < id)
        low = middle + 1;
      else
        high = middle;
    }
    return low < size_ && (*this)[low].id == id ? low : size_;
  }

  // Takes away the shapes `drop` answers true for, the others keeping their
  // order; answers how many went. The places before `i` from `kept` on hold
  // no shape while it runs.
  template <typename Drop>
  std::size_t erase_if(Drop drop) {
    const std::size_t before = size_;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < before; ++i) {
      StoredShape& shape = (*this)[i];
      if (!drop(std::as_const(shape))) {
        if (kept != i) move_down(i, kept);
        ++kept;
        continue;
      }
      std::destroy_at(&shape);
    }
    size_ = kept;
    settle_blocks(before);
    return before - kept;
  }

  void erase_at(std::size_t index) {
    const std::size_t before = size_;
    std::destroy_at(&(*this)[index]);
    for (std::size_t i = index + 1; i < before; ++i) move_down(i, i - 1);
    size_ = before - 1;
    settle_blocks(before);
  }

 private:
  static constexpr std::size_t kPerBlock = 512;
  struct Block {
    alignas(StoredShape) std::byte bytes[kPerBlock * sizeof(StoredShape)];
    StoredShape& at(std::size_t i) { return *std::launder(reinterpret_cast<StoredShape*>(bytes) + i); }
    const StoredShape& at(std::size_t i) const {
      return *std::launder(reinterpret_cast<const StoredShape*>(bytes) + i);
    }
  };

  // The shape at `from` moved to the empty place `to`, leaving `from` empty.
  void move_down(std::size_t from, std::size_t to) {
    StoredShape& shape = (*this)[from];
    ::new (static_cast<void*>(&(*this)[to])) StoredShape(std::move(shape));
    std::destroy_at(&shape);
  }
  // After an erasure from `held` shapes: the blocks beyond those used go
  // once kIdleErasures erasures in a row found a quarter or less in use.
  void settle_blocks(std::size_t held) {
    const std::size_t used = (held + kPerBlock - 1) / kPerBlock;
    if (4 * used > blocks_.size()) {
      idle_erasures_ = 0;
      return;
    }
    if (++idle_erasures_ < kIdleErasures) return;
    idle_erasures_ = 0;
    blocks_.resize(used);
  }
  static constexpr int kIdleErasures = 8;

  std::vector<std::unique_ptr<Block>> blocks_;
  std::size_t size_ = 0;
  int idle_erasures_ = 0;
};

struct TempState {
  ShapeRows shown;
  // The points of the compact shapes with more than two, each shape's side
  // by side in drawing order; what erased shapes held is given back when it
  // outgrows what the shapes on the screen hold (settle_points).
  std::vector<Vec3> points;
  std::uint64_t next_id = 1;
  int next_label = 1;
  int open_label = 0;
  std::set<int> labels;  // labels taken and not deleted
  std::set<int> protected_labels;
  NumbersByTag override_colors;
  NumbersByTag highlight_contexts;
  int attention_color = kYellow;
  int view_option = DSS_TEMP_VIEW_WORK;
  int show_through = 0;  // enables not yet disabled
  bool overlay = false;
};

TempState& temp() { return context().slot<TempState>(); }

// After shapes left the screen: when the array of points holds more than
// twice what the remaining shapes use, their points move down over what
// the others held (the shapes' points lie in drawing order, as the shapes
// do), so that a screen redrawn again and again neither grows nor takes
// fresh memory for each redraw.
void settle_points(TempState& t) {
  constexpr std::size_t kSmallest = 4096;
  if (t.points.size() <= kSmallest) return;
  std::size_t used = 0;
  t.shown.for_each([&used](const StoredShape& shape) { used += shape.spilled() ? shape.count : 0; });
  if (t.points.size() <= 2 * used) return;
  std::size_t next = 0;
  t.shown.for_each([&t, &next](StoredShape& shape) {
    if (!shape.spilled()) return;
    const Vec3* from = t.points.data() + shape.first_point;
    std::copy(from, from + shape.count, t.points.data() + next);
    shape.first_point = static_cast<std::uint32_t>(next);
    next += shape.count;
  });
  t.points.resize(next);
}

[[noreturn]] void usage_error(const std::string& text) {
  ERROR_raise(host::kSevereErrorCode, __FILE__, __LINE__, text);
}

void check_view_option(int option) {
  if (option != DSS_TEMP_VIEW_ALL && option != DSS_TEMP_VIEW_WORK && !is_screen_view(option))
    usage_error("temporary display: unknown view option " + std::to_string(option));
}

void check_count(int count, const void* data) {
  if (count < 0 || (count > 0 && !data)) usage_error("temporary display: bad count or missing points");
}

// A shape of a kind (its whole record or the compact one) with the
// attributes it is drawn with.
template <class Shape>
Shape attributed(TempDisplay::Kind kind, const DSS_TEMP_attrib_s& attrib) {
  check_view_option(attrib.view);
  Shape shape;
  shape.kind = kind;
  shape.view = attrib.view;
  shape.color = attrib.color;
  shape.font = attrib.font;
  shape.width = attrib.width;
  shape.overlay = temp().overlay;
  return shape;
}

// Draws a shape: it joins the open label and the screen.
void draw(TempDisplay shape) {
  shape.label = temp().open_label;
  shape.show_through = temp().show_through > 0;
  shape.id = temp().next_id++;
  const Vec3 at = shape.points.empty() ? Vec3{} : shape.points.front();
  const int label = shape.label;
  TempState& t = temp();
  t.shown.push_back(store(std::move(shape), t.points));
  record(DisplayRecord::Kind::Temporary, NULL_TAG, at, {}, label);
}

// The same for a shape that is its attributes and points (a motion's
// segment, markers, a polyline), without making its whole record first.
void draw_points(TempDisplay::Kind kind, const DSS_TEMP_attrib_s& attrib, int style, int count,
                 const double* xyz) {
  TempState& t = temp();
  StoredShape shape = attributed<StoredShape>(kind, attrib);
  shape.style = style;
  shape.label = t.open_label;
  shape.show_through = t.show_through > 0;
  shape.id = t.next_id++;
  keep_points(shape, t.points, static_cast<std::size_t>(count),
              [xyz](std::size_t i) { return Vec3::from(xyz + 3 * i); });
  const Vec3 at = count > 0 ? Vec3::from(xyz) : Vec3{};
  const int label = shape.label;
  t.shown.push_back(std::move(shape));
  record(DisplayRecord::Kind::Temporary, NULL_TAG, at, {}, label);
}

// The same for a text short enough for the compact record; false (nothing
// drawn) for a longer one.
bool draw_short_text(const DSS_TEMP_attrib_s& attrib, const double point[3], std::string_view chars, double size) {
  if (chars.size() > StoredShape::kInlineChars) return false;
  TempState& t = temp();
  StoredShape shape = attributed<StoredShape>(TempDisplay::Kind::Text, attrib);
  shape.label = t.open_label;
  shape.show_through = t.show_through > 0;
  shape.id = t.next_id++;
  shape.count = 1;
  StoredShape::InlineText* text = ::new (static_cast<void*>(&shape.text)) StoredShape::InlineText{};
  text->at = Vec3::from(point);
  text->scale = size;
  std::copy(chars.begin(), chars.end(), text->chars.begin());
  text->length = static_cast<std::uint8_t>(chars.size());
  const int label = shape.label;
  t.shown.push_back(std::move(shape));
  record(DisplayRecord::Kind::Temporary, NULL_TAG, Vec3::from(point), {}, label);
  return true;
}

TempDisplay shape_with(TempDisplay::Kind kind, const DSS_TEMP_attrib_s& attrib) {
  return attributed<TempDisplay>(kind, attrib);
}

std::vector<Vec3> points_of(int count, const double* xyz) {
  std::vector<Vec3> points;
  points.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) points.push_back(Vec3::from(xyz + 3 * i));
  return points;
}

Frame frame_of(const double matrix[9]) {
  return {Vec3::from(matrix), Vec3::from(matrix + 3), Vec3::from(matrix + 6)};
}

}  // namespace

TempDisplayList temp_displays() { return {}; }

std::size_t TempDisplayList::size() const { return temp().shown.size(); }

TempDisplay TempDisplayList::iterator::operator*() const { return whole_record(temp().shown[index_], temp().points); }

TempDisplay TempDisplayList::at(std::size_t index) const {
  if (index >= size()) throw std::out_of_range("temporary display " + std::to_string(index) + " is not on the screen");
  return (*this)[index];
}

std::vector<TempDisplay> temp_displays_of_label(int label) {
  std::vector<TempDisplay> of;
  temp().shown.for_each([&of, label](const StoredShape& shape) {
    if (shape.label == label) of.push_back(whole_record(shape, temp().points));
  });
  return of;
}

int open_temp_label() { return temp().open_label; }

std::uint64_t next_temp_display_id() { return temp().next_id; }

bool erase_temp_display(std::uint64_t id) {
  // The screen keeps its displays in drawing order, so in order of number.
  ShapeRows& shown = temp().shown;
  const std::size_t at = shown.find(id);
  if (id == 0 || at == shown.size()) return false;
  shown.erase_at(at);
  settle_points(temp());
  return true;
}
bool is_temp_label_protected(int label) { return temp().protected_labels.count(label) != 0; }

int override_color(tag_t tag) {
  return temp().override_colors.get(tag);
}

int highlight_context(tag_t tag) {
  return temp().highlight_contexts.get(tag);
}

void set_attention_color(int color) { temp().attention_color = color; }

void set_temp_view_option(int option) {
  check_view_option(option);
  temp().view_option = option;
}

}  // namespace host::geom

using host::geom::StoredShape;
using host::geom::TempDisplay;

int DSS_TEMP_ask_current_view_option() { return host::geom::temp().view_option; }

DSS_TEMP_view_spec_s DSS_TEMP_get_view_spec_from_opt(int option) {
  host::geom::check_view_option(option);
  return {option};
}

int DSS_TEMP_new_label() {
  auto& t = host::geom::temp();
  if (t.open_label != 0)
    host::geom::usage_error("temporary display: label " + std::to_string(t.open_label) + " is still open");
  while (t.labels.count(t.next_label)) ++t.next_label;  // predefined labels are taken
  t.open_label = t.next_label++;
  t.labels.insert(t.open_label);
  return t.open_label;
}

void DSS_TEMP_end_label() {
  auto& t = host::geom::temp();
  if (t.open_label == 0) host::geom::usage_error("temporary display: no label is open");
  t.open_label = 0;
}

void DSS_TEMP_protect_label(int label) {
  auto& t = host::geom::temp();
  if (t.labels.count(label) == 0) host::geom::usage_error("temporary display: unknown label " + std::to_string(label));
  t.protected_labels.insert(label);
}

void DSS_TEMP_unprotect_label(int label) {
  auto& t = host::geom::temp();
  if (t.labels.count(label) == 0) host::geom::usage_error("temporary display: unknown label " + std::to_string(label));
  t.protected_labels.erase(label);
}

void DSS_TEMP_delete_by_label(const DSS_TEMP_view_spec_s& view, int label, bool redraw) {
  host::geom::check_view_option(view.option);
  auto& t = host::geom::temp();
  if (label == 0 || t.labels.count(label) == 0) return;
  // The open label stays open: shapes drawn next still belong to it.
  t.shown.erase_if([label](const StoredShape& shape) { return shape.label == label; });
  host::geom::settle_points(t);
  t.protected_labels.erase(label);
  if (label != t.open_label) t.labels.erase(label);
  host::geom::record(DisplayRecord::Kind::DeleteLabel, NULL_TAG, {}, {}, label);
  if (redraw) DSS_REFRSH_refresh_display();
}

void DSS_TEMP_erase_temp_display() {
  auto& t = host::geom::temp();
  t.shown.erase_if([&t](const StoredShape& shape) { return t.protected_labels.count(shape.label) == 0; });
  host::geom::settle_points(t);
  host::geom::record(DisplayRecord::Kind::EraseTemporary);
}

int DSS_TEMP_erase_markers_at(int kind, const double point[3]) {
  if (!point) return 0;
  const Vec3 at = Vec3::from(point);
  const double tolerance = EQ_ask_length_tolerance();
  int erased = 0;
  auto& t = host::geom::temp();
  t.shown.for_each([&](StoredShape& shape) {
    if (shape.kind != TempDisplay::Kind::Markers || shape.style != kind) return;
    erased += static_cast<int>(
        shape.erase_points(t.points, [&](const Vec3& p) { return distance2(p, at) <= tolerance * tolerance; }));
  });
  t.shown.erase_if([](const StoredShape& s) { return s.kind == TempDisplay::Kind::Markers && s.point_count() == 0; });
  host::geom::settle_points(t);
  return erased;
}

int DSS_TEMP_erase_arrows_at(int kind, const double point[3], const double vector[3]) {
  if (!point || !vector) return 0;
  const Vec3 at = Vec3::from(point);
  const Vec3 along = host::geom::unitise(Vec3::from(vector), host::geom::kDefaultNumberTolerance);
  const double tolerance = EQ_ask_length_tolerance();
  int erased = 0;
  auto& shown = host::geom::temp().shown;
  shown.for_each([&](StoredShape& stored) {
    // Arrows have directions, so they keep their whole record.
    if (stored.kind != TempDisplay::Kind::ConeHeads || stored.style != kind || !stored.whole) return;
    TempDisplay& shape = *stored.whole;
    for (std::size_t i = 0; i < shape.points.size() && i < shape.directions.size();) {
      const Vec3 d = host::geom::unitise(shape.directions[i], host::geom::kDefaultNumberTolerance);
      if (distance2(shape.points[i], at) <= tolerance * tolerance && distance2(d, along) <= 1e-12) {
        shape.points.erase(shape.points.begin() + static_cast<std::ptrdiff_t>(i));
        shape.directions.erase(shape.directions.begin() + static_cast<std::ptrdiff_t>(i));
        ++erased;
      } else {
        ++i;
      }
    }
  });
  shown.erase_if([](const StoredShape& s) { return s.kind == TempDisplay::Kind::ConeHeads && s.point_count() == 0; });
  host::geom::settle_points(host::geom::temp());
  return erased;
}

void DSS_TEMP_display_arc(const DSS_TEMP_view_spec_s& view, int color, const double center[3], const double matrix[9],
                          double radius, double start_angle, double end_angle) {
  TempDisplay shape = host::geom::shape_with(TempDisplay::Kind::Arc, {view.option, color, 1, 0});
  shape.points = {Vec3::from(center)};
  shape.frame = host::geom::frame_of(matrix);
  shape.radius = radius;
  shape.start_angle = start_angle;
  shape.end_angle = end_angle;
  host::geom::draw(std::move(shape));
}

void DSS_TEMP_display_linear_pipe(const DSS_TEMP_view_spec_s& view, int mode, int color, const double start[3],
                                  const double direction[3], double length, double start_radius, double end_radius) {
  TempDisplay shape = host::geom::shape_with(TempDisplay::Kind::Pipe, {view.option, color, 1, 0});
  shape.style = mode;
  shape.points = {Vec3::from(start)};
  shape.directions = {host::geom::unitise(Vec3::from(direction), host::geom::kDefaultNumberTolerance)};
  shape.length = length;
  shape.radius = start_radius;
  shape.end_radius = end_radius;
  host::geom::draw(std::move(shape));
}

void DSS_TEMP_display_coneheads(const DSS_TEMP_attrib_s& attrib, double head, double length, double shaft, int kind,
                                int count, const double* points, const double* directions) {
  host::geom::check_count(count, points);
  host::geom::check_count(count, directions);
  TempDisplay shape = host::geom::shape_with(TempDisplay::Kind::ConeHeads, attrib);
  shape.style = kind;
  shape.sizes = {head, length, shaft};
  shape.points = host::geom::points_of(count, points);
  shape.directions = host::geom::points_of(count, directions);
  host::geom::draw(std::move(shape));
}

void gt510(const int* mode, const int* color, const int* /*style*/, const int* /*kind*/, const double point[3],
           const double direction[3], const double sizes[3]) {
  if (!mode || !color || !point || !direction || !sizes) return;
  DSS_TEMP_attrib_s attrib;
  attrib.color = *color;
  DSS_TEMP_display_coneheads(attrib, sizes[0], sizes[1], sizes[2], *mode, 1, point, direction);
}

void DSS_TEMP_display_markers(int kind, int count, const double* points, const DSS_TEMP_attrib_s& attrib) {
  host::geom::check_count(count, points);
  host::geom::draw_points(TempDisplay::Kind::Markers, attrib, kind, count, points);
}

void DSS_TEMP_display_line(const DSS_TEMP_attrib_s& attrib, const double start[3], const double end[3]) {
  const double points[6] = {start[0], start[1], start[2], end[0], end[1], end[2]};
  host::geom::draw_points(TempDisplay::Kind::Line, attrib, 0, 2, points);
}

void DSS_TEMP_display_text(const DSS_TEMP_attrib_s& attrib, const double point[3], const std::string& text,
                           double size) {
  if (host::geom::draw_short_text(attrib, point, text, size)) return;
  TempDisplay shape = host::geom::shape_with(TempDisplay::Kind::Text, attrib);
  shape.points = {Vec3::from(point)};
  shape.text = text;
  shape.scale = size;
  host::geom::draw(std::move(shape));
}

void DSS_TEMP_display_clip_planes(const DSS_TEMP_attrib_s& attrib, const DSS_TEMP_clip_plane_s* planes, int count) {
  host::geom::check_count(count, planes);
  for (int i = 0; i < count; ++i) {
    TempDisplay shape = host::geom::shape_with(TempDisplay::Kind::ClipPlanes, attrib);
    for (const auto& corner : planes[i].outline) shape.points.push_back(Vec3::from(corner.data()));
    shape.plane_filled = planes[i].filled;
    shape.plane_transparency = planes[i].transparency;
    shape.plane_outline = planes[i].outline_style;
    host::geom::draw(std::move(shape));
  }
}

void DSS_TEMP_display_coordinate_system(const double origin[3], const double matrix[9], double scale,
                                        const char* const axis_labels[3]) {
  TempDisplay shape = host::geom::shape_with(TempDisplay::Kind::CoordinateSystem, {});
  shape.points = {Vec3::from(origin)};
  shape.frame = host::geom::frame_of(matrix);
  shape.scale = scale;
  for (int i = 0; i < 3; ++i) shape.axis_labels[static_cast<std::size_t>(i)] = axis_labels && axis_labels[i] ? axis_labels[i] : "";
  host::geom::draw(std::move(shape));
}

void DSS_HILT_highlight_list(int count, const tag_t* tags, bool on, int context) {
  host::geom::check_count(count, tags);
  auto& contexts = host::geom::temp().highlight_contexts;
  for (int i = 0; i < count; ++i) {
    if (tags[i] == NULL_TAG) continue;
    if (on) {
      contexts.set(tags[i], context);
      DISP_highlight(tags[i]);
    } else {
      contexts.erase(tags[i]);
      DISP_unhighlight(tags[i]);
    }
  }
}

int DSS_OCL_set_override_color(int count, const tag_t* tags, int color) {
  host::geom::check_count(count, tags);
  int rgb[3];
  if (color != 0 && !COLOR_ask_rgb(color, rgb)) return 1;
  auto& colors = host::geom::temp().override_colors;
  for (int i = 0; i < count; ++i) {
    if (tags[i] == NULL_TAG) continue;
    if (color == 0)
      colors.erase(tags[i]);
    else
      colors.set(tags[i], color);
    host::geom::record(DisplayRecord::Kind::OverrideColor, tags[i], {}, {}, color);
  }
  return 0;
}

int DISPLAY_ask_attention_color() { return host::geom::temp().attention_color; }

void DISP_OBJ_make_display_current() { host::geom::record(DisplayRecord::Kind::MakeCurrent); }

namespace host::geom {
namespace {
struct FlushState {
  int flushes = 0;
};
FlushState& flush_state() { return context().slot<FlushState>(); }
}  // namespace
int graphics_flushes() { return flush_state().flushes; }
}  // namespace host::geom

void cg009() { ++host::geom::flush_state().flushes; }

namespace {
struct ViewUnitState {
  double unit_length = 1.0;
};
}  // namespace

int DSS_VIEW_ask_work_vseq() { return 1; }
double DSS_ask_length_in_view(int /*vseq*/, double length) {
  return length * host::context().slot<ViewUnitState>().unit_length;
}
namespace host::geom {
void set_view_unit_length(double length) { host::context().slot<ViewUnitState>().unit_length = length; }
}  // namespace host::geom

DSS_TEMP_view_spec_s DSS_TEMP_get_view_spec_from_arg(int /*view*/, int option) {
  host::geom::check_view_option(option);
  return {option};
}

void DSS_TEMP_display_plane(const DSS_TEMP_view_spec_s& view, const double point[3], const double matrix[9],
                            double size) {
  DSS_TEMP_attrib_s attrib;
  attrib.view = view.option;
  TempDisplay shape = host::geom::shape_with(TempDisplay::Kind::Plane, attrib);
  shape.points = {Vec3::from(point)};
  shape.frame = host::geom::frame_of(matrix);
  shape.scale = size;
  host::geom::draw(std::move(shape));
}

void DSS_TEMP_display_simple_conehead(const DSS_TEMP_view_spec_s& view, const double point[3],
                                      const double direction[3]) {
  DSS_TEMP_attrib_s attrib;
  attrib.view = view.option;
  TempDisplay shape = host::geom::shape_with(TempDisplay::Kind::ConeHeads, attrib);
  shape.points = {Vec3::from(point)};
  shape.directions = {Vec3::from(direction)};
  host::geom::draw(std::move(shape));
}

void DSS_TEMP_enable_show_through() { ++host::geom::temp().show_through; }

void DSS_TEMP_disable_show_through() {
  int& on = host::geom::temp().show_through;
  if (on == 0) host::geom::usage_error("temporary display: show-through disabled without being enabled");
  --on;
}

bool DSS_TEMP_is_show_through() { return host::geom::temp().show_through > 0; }

void DSS_REGEN_regen_object(tag_t object) { DISP_show_object(object); }

void DSS_HILT_highlight_object(tag_t object) { DISP_highlight(object); }
void DSS_HILT_unhighlight_object(tag_t object) { DISP_unhighlight(object); }

void DSS_ATTN_clear_all() {
  // Every highlight taken off, as DISP_unhighlight does one by one, in tag
  // order (without a search per tag).
  for (tag_t tag : host::geom::highlights_in_tag_order()) host::geom::record(DisplayRecord::Kind::Unhighlight, tag);
  host::geom::display_state().highlighted.clear();
  DSS_TEMP_erase_temp_display();
}
void DSS_TEMP_set_predefined_label(int label) {
  auto& t = host::geom::temp();
  if (label < 1) host::geom::usage_error("temporary display: bad label " + std::to_string(label));
  if (t.open_label != 0)
    host::geom::usage_error("temporary display: label " + std::to_string(t.open_label) + " is still open");
  t.open_label = label;
  t.labels.insert(label);
}

void DSS_TEMP_set_overlay(bool on) { host::geom::temp().overlay = on; }
bool DSS_TEMP_ask_overlay() { return host::geom::temp().overlay; }

void DSS_TEMP_display_polyline(const DSS_TEMP_attrib_s& attrib, int count, const double* points) {
  host::geom::check_count(count, points);
  host::geom::draw_points(TempDisplay::Kind::Polyline, attrib, 0, count, points);
}

void host::geom::display_tool_outline(const DSS_TEMP_attrib_s& attrib, int count, const double* points,
                                      const TempDisplay::ToolSeen& tool) {
  check_count(count, points);
  TempDisplay shape = shape_with(TempDisplay::Kind::Polyline, attrib);
  shape.points = points_of(count, points);
  shape.tool = tool;
  draw(std::move(shape));
}

namespace host::geom {
namespace {
struct SoTempState {
  std::vector<tag_t> shown;
};
SoTempState& so_temp() { return context().slot<SoTempState>(); }
}  // namespace
std::vector<tag_t> so_temp_displayed() { return so_temp().shown; }
}  // namespace host::geom

void SO_temp_display(tag_t object, int, int, int) {
  if (object == NULL_TAG) return;
  auto& shown = host::geom::so_temp().shown;
  if (std::find(shown.begin(), shown.end(), object) == shown.end()) shown.push_back(object);
  host::geom::record(host::geom::DisplayRecord::Kind::Temporary, object);
}

void SO_temp_display_delete(tag_t object, int, bool regenerate) {
  auto& shown = host::geom::so_temp().shown;
  std::erase(shown, object);
  host::geom::record(host::geom::DisplayRecord::Kind::DeleteLabel, object);
  if (regenerate) host::geom::record(host::geom::DisplayRecord::Kind::Refresh);
}

// ---------------------------------------------------------------------------
// Temporary display of tool paths.


namespace host::geom {
namespace {
struct TempSeries {
  bool begun = false;
  bool fail_next = false;
};
TempSeries& series() { return context().slot<TempSeries>(); }
constexpr int kHelixStepsPerTurn = 16;
}  // namespace

void fail_next_temp_begin() { series().fail_next = true; }

}  // namespace host::geom

bool DSS_TEMP_begin() {
  auto& s = host::geom::series();
  if (s.fail_next || s.begun) {
    s.fail_next = false;
    return false;
  }
  s.begun = true;
  return true;
}

void DSS_TEMP_end() { host::geom::series().begun = false; }
bool DSS_TEMP_is_begun() { return host::geom::series().begun; }

void DSS_TEMP_display_arc_attrib(const DSS_TEMP_attrib_s& attrib, const double center[3], const double matrix[9],
                                 double radius, double start_angle, double end_angle) {
  TempDisplay shape = host::geom::shape_with(TempDisplay::Kind::Arc, attrib);
  shape.points = {Vec3::from(center)};
  shape.frame = host::geom::frame_of(matrix);
  shape.radius = radius;
  shape.start_angle = start_angle;
  shape.end_angle = end_angle;
  host::geom::draw(std::move(shape));
}

void MF_display_helix(const DSS_TEMP_attrib_s& attrib, const double start[3], const double end[3],
                      const double centre[3], const double axis[3], bool clockwise) {
  using host::geom::unitise;
  const Vec3 s = Vec3::from(start), e = Vec3::from(end), c = Vec3::from(centre);
  Vec3 z = unitise(Vec3::from(axis), 1e-12);
  if (clockwise) z = -z;
  const Vec3 a = (s - c) - z * dot(s - c, z);
  const Vec3 b = (e - c) - z * dot(e - c, z);
  const double radius = length(a);
  const Vec3 x = unitise(a, 1e-12);
  const Vec3 y = cross(z, x);
  double sweep = std::atan2(dot(b, y), dot(b, x));
  if (sweep <= 1e-9) sweep += 2.0 * std::numbers::pi;
  const double rise = dot(e - s, z);
  const double turns = sweep / (2.0 * std::numbers::pi);
  const int steps = std::max(1, static_cast<int>(std::ceil(turns * host::geom::kHelixStepsPerTurn)));
  std::vector<double> points;
  points.reserve(static_cast<std::size_t>(steps + 1) * 3);
  auto push = [&points](const Vec3& p) {
    points.push_back(p.x);
    points.push_back(p.y);
    points.push_back(p.z);
  };
  push(s);
  const Vec3 base = s - a;  // the axis point at the start's height
  for (int i = 1; i < steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double angle = sweep * t;
    push(base + x * (radius * std::cos(angle)) + y * (radius * std::sin(angle)) + z * (rise * t));
  }
  push(e);
  DSS_TEMP_display_polyline(attrib, steps + 1, points.data());
}

void DSS_REFRSH_register_callback(DISP_refresh_cb_t callback, void* client_data) {
  DISP_add_refresh_callback(callback, client_data);
}

void DSS_REFRSH_unregister_callback(DISP_refresh_cb_t callback, void* client_data) {
  DISP_remove_refresh_callback(callback, client_data);
}

int DSS_TEMP_new_group_label() {
  const int label = DSS_TEMP_new_label();
  DSS_TEMP_end_label();
  return label;
}

void DSS_TEMP_open_group_label(int label) { DSS_TEMP_set_predefined_label(label); }

void DSS_TEMP_delete_by_group_label(const DSS_TEMP_view_spec_s& view, int label) {
  DSS_TEMP_delete_by_label(view, label, false);
}

tag_t DISPLAY_ask_tag_of_active_vseq(int vseq) { return vseq == DSS_VIEW_ask_work_vseq() ? DSS_VIEW_ask_work_view() : NULL_TAG; }

void DSS_VIEW_ask_3x3(tag_t view, double matrix[9]) {
  host::geom::Frame frame;
  const host::geom::View* active = host::geom::active_view();
  if (active && view == DSS_VIEW_ask_work_view()) frame = active->orientation;
  frame.x.to(matrix);
  frame.y.to(matrix + 3);
  frame.z.to(matrix + 6);
}

void UIPOS_in_view(int vseq, const double absolute[3], double in_view[3]) {
  double matrix[9];
  DSS_VIEW_ask_3x3(DISPLAY_ask_tag_of_active_vseq(vseq), matrix);
  for (int i = 0; i < 3; ++i)
    in_view[i] = matrix[3 * i] * absolute[0] + matrix[3 * i + 1] * absolute[1] + matrix[3 * i + 2] * absolute[2];
}

namespace {
struct DisplaySettings {
  bool triad = true;
  int auto_refresh_suppression = 0;
  bool piece_part = true;
};
DisplaySettings& settings() { return host::context().slot<DisplaySettings>(); }
}  // namespace

bool DISPLAY_ask_view_triad_visibility() { return settings().triad; }
void DISPLAY_set_view_triad_visibility(bool visible) { settings().triad = visible; }
int DISP_ask_auto_refresh_suppression() { return settings().auto_refresh_suppression; }
void DISP_set_auto_refresh_suppression(int level) { settings().auto_refresh_suppression = level < 0 ? 0 : level; }
bool PART_ask_piece_part_enforcement() { return settings().piece_part; }
void PART_set_piece_part_enforcement(bool on) { settings().piece_part = on; }

namespace host::geom {
std::vector<tag_t> paths_shown() { return {display_state().paths_shown.begin(), display_state().paths_shown.end()}; }
std::vector<tag_t> highlighted_tags() { return highlights_in_tag_order(); }
}  // namespace host::geom

int DISPLAY_ask_hidden_color() { return DISPLAY_kHiddenColour; }

namespace ZQS::Display::Temp {
void DisplayTemporaryStandardText(const double point[3], const char* text, int color) {
  DSS_TEMP_attrib_s attrib;
  attrib.color = color;
  DSS_TEMP_display_text(attrib, point, text ? text : "", ds3052(0.125));
}
}  // namespace ZQS::Display::Temp
