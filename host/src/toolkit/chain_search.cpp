#include "host/toolkit/chain_search.hpp"

#include <map>
#include <memory>
#include <set>

#include "end_index.hpp"
#include "host/context.hpp"
#include "host/geom/math.hpp"

namespace {

using host::geom::Vec3;

struct ChainList {
  double tolerance = -1.0;
  std::vector<tag_t> curves;   // index -> tag
  std::vector<Vec3> starts, ends;
  std::unique_ptr<host::toolkit_detail::EndIndex> index;
  std::set<tag_t> visited;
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
  list.starts.clear();
  list.ends.clear();
  list.index = std::make_unique<host::toolkit_detail::EndIndex>(tolerance);
  auto take = [&list](const std::vector<tag_t>& tags) {
    for (tag_t t : tags) {
      const host::geom::Entity* e = host::geom::find(t);
      if (!e || !chain_search_curve(*e)) continue;
      const int k = static_cast<int>(list.curves.size());
      list.curves.push_back(t);
      list.starts.push_back(e->curve.evaluate(e->curve.t0).point);
      list.ends.push_back(e->curve.evaluate(e->curve.t1).point);
      list.index->add(list.starts.back(), k);
      list.index->add(list.ends.back(), k);
    }
  };
  take(host::geom::entities_of_type(ENTITY_LINE));
  take(host::geom::entities_of_type(ENTITY_ARC));
  take(host::geom::entities_of_type(ENTITY_SOLID, SOLID_EDGE));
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
  if (*state == 2) list.visited.clear();
  list.visited.insert(current);
  const Vec3 at = Vec3::from(position);
  const Vec3 heading = chain_search_to_absolute(Vec3::from(direction));
  int best = -1;
  bool best_touching = false, best_from_start = true;
  double best_turn = -2.0;
  for (int k : list.index->near(at)) {
    const tag_t tag = list.curves[static_cast<std::size_t>(k)];
    if (list.visited.count(tag) != 0) continue;
    const host::geom::Entity* e = host::geom::find(tag);
    if (!e) continue;
    const double to_start = host::geom::distance2(list.starts[static_cast<std::size_t>(k)], at);
    const double to_end = host::geom::distance2(list.ends[static_cast<std::size_t>(k)], at);
    const bool from_start = to_start <= to_end;
    const bool touching = (from_start ? to_start : to_end) <= tolerance * tolerance;
    const double t = from_start ? e->curve.t0 : e->curve.t1;
    Vec3 into = host::geom::unitise(e->curve.evaluate(t).tangent, 1e-12);
    if (!from_start) into = -into;
    const double turn = host::geom::dot(into, heading);
    // Touching ends come before gaps; then the straightest; then the lowest tag.
    const bool better = best < 0 || (touching && !best_touching) ||
                        (touching == best_touching &&
                         (turn > best_turn + 1e-9 ||
                          (turn > best_turn - 1e-9 && tag < list.curves[static_cast<std::size_t>(best)])));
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
  const tag_t next = list.curves[static_cast<std::size_t>(best)];
  const host::geom::Entity* e = host::geom::find(next);
  if (!e) {
    *state = 0;
    return NULL_TAG;
  }
  const double far_t = best_from_start ? e->curve.t1 : e->curve.t0;
  const host::geom::CurvePoint far = e->curve.evaluate(far_t);
  Vec3 out = host::geom::unitise(far.tangent, 1e-12);
  if (!best_from_start) out = -out;
  const Vec3 work = chain_search_to_work(out);
  position[0] = far.point.x;
  position[1] = far.point.y;
  position[2] = far.point.z;
  direction[0] = work.x;
  direction[1] = work.y;
  direction[2] = work.z;
  if (numbers) {
    numbers[0] = e->curve.t0;
    numbers[1] = e->curve.t1;
  }
  list.visited.insert(next);
  *state = best_touching ? 1 : 4;
  return next;
}

void SEL_free_list_quietly(GIT_context_s* context) { chain_search_state().lists.erase(context); }

namespace host {
int chain_search_lists_held() { return static_cast<int>(chain_search_state().lists.size()); }
const std::vector<int>& chain_search_options() { return chain_search_state().options; }
}  // namespace host
