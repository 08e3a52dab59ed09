#include "host/toolkit/chain_search.hpp"

#include <algorithm>
#include <map>
#include <memory>

#include "end_index.hpp"
#include "geom/vector_ops.hpp"
#include "host/context.hpp"
#include "host/geom/math.hpp"

namespace {

using host::geom::Vec3;

struct ChainList {
  double tolerance = -1.0;
  std::vector<tag_t> curves;   // index -> tag
  std::vector<Vec3> starts, ends;
  // Each curve's unit tangents at its start and end (heading along the curve).
  std::vector<Vec3> start_tangents, end_tangents;
  std::vector<std::pair<double, double>> ranges;  // each curve's parameter range
  std::unique_ptr<host::toolkit_detail::EndIndex> index;
  // The curves walked (by index, so that a step costs no look-up by tag).
  std::vector<char> visited;
  int last = -1;  // the index of the curve returned last
  std::size_t last_far_end = 0;  // the end it was left at, by its place among the index's ends
};

struct ChainSearchState {
  std::map<const GIT_context_s*, ChainList> lists;
  std::vector<int> options;
};

ChainSearchState& chain_search_state() { return host::context().slot<ChainSearchState>(); }

bool chain_search_curve(const host::geom::Entity& e) {
  return e.type == ENTITY_LINE || e.type == ENTITY_ARC || (e.type == ENTITY_SOLID && e.subtype == SOLID_EDGE);
}

void chain_search_build(ChainList& list, double tolerance) {
  list.tolerance = tolerance;
  list.curves.clear();
  list.last = -1;
  list.starts.clear();
  list.ends.clear();
  list.start_tangents.clear();
  list.end_tangents.clear();
  list.ranges.clear();
  list.index = std::make_unique<host::toolkit_detail::EndIndex>(tolerance);
  auto take = [&list](const std::vector<tag_t>& tags) {
    for (tag_t t : tags) {
      const host::geom::Entity* e = host::geom::find(t);
      if (!e || !chain_search_curve(*e)) continue;
      const int k = static_cast<int>(list.curves.size());
      list.curves.push_back(t);
      const host::geom::CurvePoint start = e->curve.evaluate(e->curve.t0);
      const host::geom::CurvePoint end = e->curve.evaluate(e->curve.t1);
      list.starts.push_back(start.point);
      list.ends.push_back(end.point);
      list.start_tangents.push_back(host::geom::unitise(start.tangent, 1e-12));
      list.end_tangents.push_back(host::geom::unitise(end.tangent, 1e-12));
      list.ranges.emplace_back(e->curve.t0, e->curve.t1);
      list.index->add(list.starts.back(), k);
      list.index->add(list.ends.back(), k);
    }
  };
  take(host::geom::entities_of_type(ENTITY_LINE));
  take(host::geom::entities_of_type(ENTITY_ARC));
  take(host::geom::entities_of_type(ENTITY_SOLID, SOLID_EDGE));
  list.visited.assign(list.curves.size(), 0);
}

Vec3 chain_search_to_work(const Vec3& v) {
  double m[9];
  WCS_ask_matrix(m);
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
          m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

Vec3 chain_search_to_absolute(const Vec3& v) {
  double m[9];
  WCS_ask_matrix(m);
  return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
          m[2] * v.x + m[5] * v.y + m[8] * v.z};
}

}  // namespace

void SEL_load_filter_from_common(GIT_context_s* context) {
  if (!context) return;
  chain_search_state().lists[context];
}

tag_t sel_ftn_next_in_chain(GIT_context_s* context, int option, double tolerance, double distance, tag_t current,
                            double position[3], double direction[3], int* state, double numbers[2]) {
  ChainSearchState& s = chain_search_state();
  s.options.push_back(option);
  auto found_list = s.lists.find(context);
  if (!context || !position || !direction || !state || found_list == s.lists.end()) {
    if (state) *state = 0;
    return NULL_TAG;
  }
  ChainList& list = found_list->second;
  if (!(tolerance >= 0.0)) tolerance = 0.0;
  const double reach = distance > tolerance ? distance : tolerance;
  if (!list.index || list.tolerance != reach) chain_search_build(list, reach);
  if (*state == 2) {
    std::fill(list.visited.begin(), list.visited.end(), 0);
    list.last = -1;
  }
  // The current curve is walked: the one returned last is marked already,
  // another (the start) is looked for once.
  if (list.last < 0 || list.curves[static_cast<std::size_t>(list.last)] != current) {
    const auto at = std::find(list.curves.begin(), list.curves.end(), current);
    if (at != list.curves.end()) list.visited[static_cast<std::size_t>(at - list.curves.begin())] = 1;
  }
  const Vec3 at = Vec3::from(position);
  const Vec3 heading = chain_search_to_absolute(Vec3::from(direction));
  int best = -1;
  bool best_touching = false, best_from_start = true;
  double best_turn = -2.0;
  // A walk goes on from the far end of the curve returned last: that end is
  // known to the index by its place, and its own cell is not looked up.
  const bool from_last_end = list.last >= 0 && list.curves[static_cast<std::size_t>(list.last)] == current &&
                             [&] {
                               const std::size_t k = list.last_far_end / 2;
                               const Vec3& end = list.last_far_end % 2 == 0 ? list.starts[k] : list.ends[k];
                               return end.x == at.x && end.y == at.y && end.z == at.z;
                             }();
  for (int k : from_last_end ? list.index->near_end(list.last_far_end) : list.index->near(at)) {
    const std::size_t u = static_cast<std::size_t>(k);
    if (list.visited[u]) continue;
    if (!host::geom::find(list.curves[u])) continue;  // gone since the index was built
    const double to_start = host::geom::distance2(list.starts[u], at);
    const double to_end = host::geom::distance2(list.ends[u], at);
    const bool from_start = to_start <= to_end;
    const bool touching = (from_start ? to_start : to_end) <= tolerance * tolerance;
    const Vec3 into = from_start ? list.start_tangents[u] : -list.end_tangents[u];
    const double turn = host::geom::dot(into, heading);
    // Touching ends come before gaps; then the straightest; then the lowest tag.
    const bool better = best < 0 || (touching && !best_touching) ||
                        (touching == best_touching &&
                         (turn > best_turn + 1e-9 ||
                          (turn > best_turn - 1e-9 && list.curves[u] < list.curves[static_cast<std::size_t>(best)])));
    if (!better) continue;
    best = k;
    best_touching = touching;
    best_from_start = from_start;
    best_turn = turn;
  }
  if (best < 0) {
    *state = 0;
    return NULL_TAG;
  }
  // The chosen curve was found in the part above: its far end and the
  // heading there come from the index's data.
  const std::size_t b = static_cast<std::size_t>(best);
  const tag_t next = list.curves[b];
  const Vec3 far_end = best_from_start ? list.ends[b] : list.starts[b];
  const Vec3 out = best_from_start ? list.end_tangents[b] : -list.start_tangents[b];
  const Vec3 work = chain_search_to_work(out);
  position[0] = far_end.x;
  position[1] = far_end.y;
  position[2] = far_end.z;
  direction[0] = work.x;
  direction[1] = work.y;
  direction[2] = work.z;
  if (numbers) {
    numbers[0] = list.ranges[b].first;
    numbers[1] = list.ranges[b].second;
  }
  list.visited[static_cast<std::size_t>(best)] = 1;
  list.last = best;
  list.last_far_end = 2 * b + (best_from_start ? 1 : 0);  // a curve's start was added 2k-th, its end 2k+1-th
  *state = best_touching ? 1 : 4;
  return next;
}

void SEL_free_list_quietly(GIT_context_s* context) { chain_search_state().lists.erase(context); }

namespace host {
int chain_search_lists_held() { return static_cast<int>(chain_search_state().lists.size()); }
const std::vector<int>& chain_search_options() { return chain_search_state().options; }
}  // namespace host
