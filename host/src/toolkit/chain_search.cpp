#include "host/toolkit/chain_search.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "end_index.hpp"
#include "geom/vector_ops.hpp"
#include "host/context.hpp"
#include "host/geom/math.hpp"

namespace {

using host::geom::Vec3;

// What a step reads of a candidate curve, in one record: its ends, the unit
// tangents there (heading along the curve) and its parameter range.
struct ChainCurve {
  Vec3 start, end;
  Vec3 start_tangent, end_tangent;
  double t0 = 0.0, t1 = 0.0;
};

struct ChainList {
  double tolerance = -1.0;
  bool built = false;
  std::vector<tag_t> tags;  // index -> tag
  std::vector<ChainCurve> curves;
  host::toolkit_detail::EndIndex index{0.0};
  // The curves walked (by index, so that a step costs no look-up by tag).
  std::vector<char> visited;
  std::vector<int> near;  // a step's candidates
  int last = -1;  // the index of the curve returned last
  std::size_t last_far_end = 0;  // the end it was left at, by its place among the index's ends
};

// Empty again, as a list just loaded, with the room of its arrays kept.
void chain_list_clear(ChainList& list) {
  list.tolerance = -1.0;
  list.built = false;
  list.tags.clear();
  list.curves.clear();
  list.index.reset(0.0);
  list.visited.clear();
  list.near.clear();
  list.last = -1;
  list.last_far_end = 0;
}

struct ChainSearchState {
  std::map<const GIT_context_s*, ChainList> lists;
  // The arrays of the list freed last, emptied, for the next list loaded: a
  // chain picked again and again (each pick loads, builds and frees a list)
  // does not ask the system for the room of every curve of the part anew.
  ChainList spare;
  std::vector<int> options;
};

ChainSearchState& chain_search_state() { return host::context().slot<ChainSearchState>(); }

bool chain_search_curve(const host::geom::Entity& e) {
  return e.type == ENTITY_LINE || e.type == ENTITY_ARC || (e.type == ENTITY_SOLID && e.subtype == SOLID_EDGE);
}

void chain_search_build(ChainList& list, double tolerance) {
  list.tolerance = tolerance;
  list.built = true;
  list.last = -1;
  list.tags.clear();
  list.curves.clear();
  list.index.reset(tolerance);
  const std::vector<tag_t> kinds[] = {host::geom::entities_of_type(ENTITY_LINE),
                                      host::geom::entities_of_type(ENTITY_ARC),
                                      host::geom::entities_of_type(ENTITY_SOLID, SOLID_EDGE)};
  std::size_t count = 0;
  for (const std::vector<tag_t>& tags : kinds) count += tags.size();
  list.tags.reserve(count);
  list.curves.reserve(count);
  list.index.reserve(2 * count);
  // The curves' records are read in tag order, each asked from memory a few
  // curves before it is evaluated.
  constexpr std::size_t kCurvesAhead = 8;
  const host::geom::PartReader part;
  for (const std::vector<tag_t>& tags : kinds)
    for (std::size_t i = 0; i < tags.size(); ++i) {
      if (i + kCurvesAhead < tags.size()) part.ask_ahead(tags[i + kCurvesAhead]);
      const host::geom::Entity* e = part.find(tags[i]).entity;
      if (!e || !chain_search_curve(*e)) continue;
      const int k = static_cast<int>(list.tags.size());
      const host::geom::CurvePoint start = e->curve.evaluate(e->curve.t0);
      const host::geom::CurvePoint end = e->curve.evaluate(e->curve.t1);
      list.tags.push_back(tags[i]);
      list.curves.push_back({start.point, end.point, host::geom::unitise(start.tangent, 1e-12),
                             host::geom::unitise(end.tangent, 1e-12), e->curve.t0, e->curve.t1});
      list.index.add(start.point, k);
      list.index.add(end.point, k);
    }
  list.visited.assign(list.tags.size(), 0);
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
  ChainSearchState& s = chain_search_state();
  const auto [list, loaded] = s.lists.try_emplace(context);
  if (loaded) std::swap(list->second, s.spare);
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
  if (!list.built || list.tolerance != reach) chain_search_build(list, reach);
  if (*state == 2) {
    std::fill(list.visited.begin(), list.visited.end(), 0);
    list.last = -1;
  }
  // The current curve is walked: the one returned last is marked already,
  // another (the start) is looked for once.
  if (list.last < 0 || list.tags[static_cast<std::size_t>(list.last)] != current) {
    const auto at = std::find(list.tags.begin(), list.tags.end(), current);
    if (at != list.tags.end()) list.visited[static_cast<std::size_t>(at - list.tags.begin())] = 1;
  }
  const Vec3 at = Vec3::from(position);
  const Vec3 heading = chain_search_to_absolute(Vec3::from(direction));
  int best = -1;
  bool best_touching = false, best_from_start = true;
  double best_turn = -2.0;
  // A walk goes on from the far end of the curve returned last: that end is
  // known to the index by its place, and its own cell is not looked up.
  const bool from_last_end = list.last >= 0 && list.tags[static_cast<std::size_t>(list.last)] == current &&
                             [&] {
                               const ChainCurve& last = list.curves[list.last_far_end / 2];
                               const Vec3& end = list.last_far_end % 2 == 0 ? last.start : last.end;
                               return end.x == at.x && end.y == at.y && end.z == at.z;
                             }();
  if (from_last_end) list.index.near_end(list.last_far_end, list.near);
  else list.index.near(at, list.near);
  for (const int k : list.near) {
    const std::size_t u = static_cast<std::size_t>(k);
    if (list.visited[u]) continue;
    if (!host::geom::find(list.tags[u])) continue;  // gone since the index was built
    const ChainCurve& curve = list.curves[u];
    const double to_start = host::geom::distance2(curve.start, at);
    const double to_end = host::geom::distance2(curve.end, at);
    const bool from_start = to_start <= to_end;
    const bool touching = (from_start ? to_start : to_end) <= tolerance * tolerance;
    const Vec3 into = from_start ? curve.start_tangent : -curve.end_tangent;
    const double turn = host::geom::dot(into, heading);
    // Touching ends come before gaps; then the straightest; then the lowest tag.
    const bool better = best < 0 || (touching && !best_touching) ||
                        (touching == best_touching &&
                         (turn > best_turn + 1e-9 ||
                          (turn > best_turn - 1e-9 && list.tags[u] < list.tags[static_cast<std::size_t>(best)])));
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
  const tag_t next = list.tags[b];
  const ChainCurve& chosen = list.curves[b];
  const Vec3 far_end = best_from_start ? chosen.end : chosen.start;
  const Vec3 out = best_from_start ? chosen.end_tangent : -chosen.start_tangent;
  const Vec3 work = chain_search_to_work(out);
  position[0] = far_end.x;
  position[1] = far_end.y;
  position[2] = far_end.z;
  direction[0] = work.x;
  direction[1] = work.y;
  direction[2] = work.z;
  if (numbers) {
    numbers[0] = chosen.t0;
    numbers[1] = chosen.t1;
  }
  list.visited[static_cast<std::size_t>(best)] = 1;
  list.last = best;
  list.last_far_end = 2 * b + (best_from_start ? 1 : 0);  // a curve's start was added 2k-th, its end 2k+1-th
  *state = best_touching ? 1 : 4;
  return next;
}

void SEL_free_list_quietly(GIT_context_s* context) {
  ChainSearchState& s = chain_search_state();
  const auto list = s.lists.find(context);
  if (list == s.lists.end()) return;
  chain_list_clear(list->second);
  std::swap(list->second, s.spare);
  s.lists.erase(list);
}

namespace host {
int chain_search_lists_held() { return static_cast<int>(chain_search_state().lists.size()); }
const std::vector<int>& chain_search_options() { return chain_search_state().options; }
}  // namespace host
