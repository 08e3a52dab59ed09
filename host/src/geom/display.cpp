#include "host/geom/display.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "host/context.hpp"
#include "host/error.hpp"

namespace host::geom {
namespace {

struct DisplayState {
  std::vector<DisplayRecord> log;
  std::set<tag_t> highlighted;
  std::set<tag_t> objects_shown;
  std::set<tag_t> paths_shown;
  std::map<tag_t, std::pair<int, int>> displayable;  // tag -> type, subtype
  std::optional<View> view;
};

DisplayState& state() { return context().slot<DisplayState>(); }

void record(DisplayRecord::Kind kind, tag_t tag = NULL_TAG, Vec3 point = {}, Vec3 vector = {}) {
  state().log.push_back({kind, tag, point, vector});
}

}  // namespace

const std::vector<DisplayRecord>& display_log() { return state().log; }
void clear_display_log() { state().log.clear(); }
bool is_highlighted(tag_t tag) { return state().highlighted.count(tag) != 0; }
bool is_object_shown(tag_t tag) { return state().objects_shown.count(tag) != 0; }
bool is_tool_path_shown(tag_t operation) { return state().paths_shown.count(operation) != 0; }

int display_count(DisplayRecord::Kind kind) {
  const auto& log = state().log;
  return static_cast<int>(std::count_if(log.begin(), log.end(), [kind](const auto& r) { return r.kind == kind; }));
}

void set_displayable(tag_t tag, int type, int subtype) {
  if (tag != NULL_TAG) state().displayable[tag] = {type, subtype};
}
void set_active_view(const View& view) { state().view = view; }
void clear_active_view() { state().view.reset(); }
const View* active_view() { return state().view ? &*state().view : nullptr; }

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

bool DISP_ask_displayable(tag_t tag, int* type, int* subtype) {
  int t = 0, st = 0;
  if (const host::geom::Entity* e = host::geom::find(tag); e && e->state == ENTITY_STATE_EXISTING) {
    t = e->type;
    st = e->subtype;
  } else {
    const auto& displayable = host::geom::state().displayable;
    auto it = displayable.find(tag);
    if (it == displayable.end()) return false;
    std::tie(t, st) = it->second;
  }
  if (type) *type = t;
  if (subtype) *subtype = st;
  return true;
}

void DSS_REFRSH_refresh_display() { host::geom::record(DisplayRecord::Kind::Refresh); }

void DISP_show_object(tag_t tag) {
  host::geom::state().objects_shown.insert(tag);
  host::geom::record(DisplayRecord::Kind::ShowObject, tag);
}

void DISP_remove_object(tag_t tag) {
  host::geom::state().objects_shown.erase(tag);
  host::geom::record(DisplayRecord::Kind::RemoveObject, tag);
}

void DISP_show_tool_path(tag_t operation) {
  host::geom::state().paths_shown.insert(operation);
  host::geom::record(DisplayRecord::Kind::ShowToolPath, operation);
}

void DISP_remove_tool_path(tag_t operation) {
  host::geom::state().paths_shown.erase(operation);
  host::geom::record(DisplayRecord::Kind::RemoveToolPath, operation);
}

void DISP_replay_motion(tag_t operation, const double end[3]) {
  host::geom::record(DisplayRecord::Kind::Motion, operation, Vec3::from(end));
}

void DISP_highlight(tag_t tag) {
  host::geom::state().highlighted.insert(tag);
  host::geom::record(DisplayRecord::Kind::Highlight, tag);
}

void DISP_unhighlight(tag_t tag) {
  host::geom::state().highlighted.erase(tag);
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
