#include "host/cam/topology.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <span>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/context.hpp"
#include "host/geom/curve.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/numbering.hpp"
#include "host/open_set.hpp"
#include "host/ring.hpp"

using host::geom::Vec3;

// Named (not anonymous): the shell record, declared opaque in the public
// header, holds these types.
namespace host_topology_detail {

constexpr double kTopologyMinTolerance = 1e-6;

// Where two edges meet: the same tag, or the same two ends on the tolerance
// grid (in either order).
using TopologyEdgeKey = std::tuple<long long, long long, long long, long long, long long, long long>;
// Hashed, so that building a topology and classing its edges stay linear in
// the number of edges.
struct TopologyEdgeKeyHash {
  std::size_t operator()(const TopologyEdgeKey& key) const {
    std::size_t h = 1469598103934665603ull;
    auto mix = [&h](long long v) { h = (h ^ std::hash<long long>{}(v)) * 1099511628211ull; };
    std::apply([&mix](auto... v) { (mix(v), ...); }, key);
    return h;
  }
};
struct TopologyEdgeUseHash {
  std::size_t operator()(const std::pair<TopologyEdgeKey, int>& key) const {
    return TopologyEdgeKeyHash{}(key.first) * 31u + std::hash<int>{}(key.second);
  }
};

// Edges, faces and tags numbered as they are met (one flat table each).
using TopologyNumbering = host::Numbering;

struct TopologyFaceEdge {
  tag_t edge = NULL_TAG;
  double t0 = 0.0, t1 = 0.0;
  bool flip = false;
  bool degenerate = false;
  Vec3 middle;
  int use = -1;  // the shell's number of the edge (its key), set when the shell is indexed
};

struct TopologyFace {
  RING_node_s* node = nullptr;
  // The node's item record (null for a node without one), found once: the
  // face's material side is read from it for every edge it shares.
  CAMGEOM_item_s* item = nullptr;
  Vec3 normal;   // of the surface, before the material side
  bool has_normal = false;
  Vec3 centre;
  // The face's loop edges: a run of the edges of the faces they are kept
  // with (a shell's `edges`; while building, all the list's).
  int first_edge = 0, edge_count = 0;
};

// The faces' edges side by side in face order, each edge's key at the same
// place in `keys`: only building and indexing read the keys, so classing
// reads edges packed close, and no face holds an allocation of its own.
struct TopologyEdges {
  std::vector<TopologyFaceEdge> edges;
  std::vector<TopologyEdgeKey> keys;

  std::span<const TopologyFaceEdge> of(const TopologyFace& face) const {
    return std::span(edges).subspan(static_cast<std::size_t>(face.first_edge), static_cast<std::size_t>(face.edge_count));
  }
  // Appends the face's run from `from` (the face's own numbers), and
  // renumbers the face to its place here.
  void take(TopologyFace& face, const TopologyEdges& from) {
    const auto first = static_cast<std::ptrdiff_t>(face.first_edge), end = first + face.edge_count;
    face.first_edge = static_cast<int>(edges.size());
    edges.insert(edges.end(), from.edges.begin() + first, from.edges.begin() + end);
    keys.insert(keys.end(), from.keys.begin() + first, from.keys.begin() + end);
  }
};

}  // namespace host_topology_detail
using namespace host_topology_detail;

struct CTP_shell_s {
  std::vector<RING_node_s*> nodes;
  std::vector<TopologyFace> faces;
  TopologyEdges edges;  // the faces' edges, in face order
  TopologyNumbering index_of;  // each face's place, numbered by its node (`nodes`)
  // The place found last: it and the place after it are tried before the
  // numbering, as callers ask about one face several times in a row (its
  // edges, their classes) and then the next, and a slot of the numbering is
  // a miss of its own on a shell beyond the cache.
  mutable std::size_t last_place = 0;
  // The faces using each edge of the shell, by the edge's number (`use`),
  // once each in face order: use_faces[use_start[u]] up to use_start[u + 1].
  // Classing an edge reads them directly; only indexing hashes the keys.
  std::vector<int> use_start;
  std::vector<int> use_faces;
  Vec3 centre;
  bool duplicate = false;
  CTP_shell_s* next = nullptr;
  CTP_shell_s* previous = nullptr;
  const RING_header_s* list = nullptr;
};

namespace {

struct TopologyOfList {
  std::list<CTP_shell_s> shells;  // stable anchors; `next` links the ones not removed
  // Where each shell stands in `shells`, so that removing one does not search.
  std::unordered_map<const CTP_shell_s*, std::list<CTP_shell_s>::iterator> where;
  CTP_shell_s* first = nullptr;
  bool unify_failure = false;
};

using TopologyStore = std::map<const RING_header_s*, TopologyOfList>;
TopologyStore& topology_state() { return host::context().slot<TopologyStore>(); }

TopologyOfList* topology_of(const RING_header_s* list) {
  auto it = topology_state().find(list);
  return it == topology_state().end() ? nullptr : &it->second;
}

std::size_t topology_node_hash(const RING_node_s* node) { return std::hash<const RING_node_s*>{}(node); }

// The face's place in the shell; -1 for a face of no shell or of another.
int topology_index_of(const CTP_shell_s& shell, const RING_node_s* face) {
  // A shell holds each node once: a place that holds the node is its place.
  for (const std::size_t near : {shell.last_place, shell.last_place + 1})
    if (near < shell.nodes.size() && shell.nodes[near] == face) {
      shell.last_place = near;
      return static_cast<int>(near);
    }
  const int place = shell.index_of.find(topology_node_hash(face),
                                        [&](int i) { return shell.nodes[static_cast<std::size_t>(i)] == face; });
  if (place >= 0) shell.last_place = static_cast<std::size_t>(place);
  return place;
}

// The face's material side: 2, else 1 (also for a face without an item record).
int topology_side_of(const TopologyFace& face) { return face.item && face.item->material_side == 2 ? 2 : 1; }

// The face's normal turned to its material side (`side`, as
// topology_side_of answers it for the face).
Vec3 topology_sided_normal(const TopologyFace& face, int side) { return side == 2 ? -face.normal : face.normal; }

long long topology_grid(double value, double tolerance) { return std::llround(value / tolerance); }

TopologyEdgeKey topology_edge_key(tag_t edge, const Vec3& a, const Vec3& b, double tolerance, bool same_tag_only) {
  if (same_tag_only) return {static_cast<long long>(edge), 0, 0, 0, 0, -1};
  std::tuple<long long, long long, long long> p{topology_grid(a.x, tolerance), topology_grid(a.y, tolerance),
                                                topology_grid(a.z, tolerance)};
  std::tuple<long long, long long, long long> q{topology_grid(b.x, tolerance), topology_grid(b.y, tolerance),
                                                topology_grid(b.z, tolerance)};
  if (q < p) std::swap(p, q);
  return std::tuple_cat(p, q);
}

// A face's surface normal at the middle of its box and its centre (the mean
// of its loop edges' ends, else the middle of its box), with its loop edges.
TopologyFace topology_describe_face(const host::geom::PartReader& part, RING_node_s* node,
                                   const host::geom::Entity& face, double tolerance, TopologyEdges& edges) {
  TopologyFace out;
  out.node = node;
  out.item = CAMGEOM_ask_item(node);
  out.first_edge = static_cast<int>(edges.edges.size());
  const host::geom::Surface& s = face.surface;
  const host::geom::SurfacePoint mid = s.evaluate((s.u0 + s.u1) / 2, (s.v0 + s.v1) / 2);
  const Vec3 n = host::geom::cross(mid.du, mid.dv);
  out.has_normal = host::geom::length(n) > 1e-12;
  out.normal = host::geom::unitise(n, 1e-12);
  Vec3 sum;
  int vertices = 0;
  for (const std::vector<tag_t>& loop : face.loops) {
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const host::geom::Entity* e = part.find(loop[i]).entity;
      if (!e) continue;
      const Vec3 a = e->curve.evaluate(e->curve.t0).point, b = e->curve.evaluate(e->curve.t1).point;
      TopologyFaceEdge fe;
      fe.edge = loop[i];
      fe.t0 = e->curve.t0;
      fe.t1 = e->curve.t1;
      fe.middle = e->curve.evaluate((fe.t0 + fe.t1) / 2).point;
      fe.degenerate = host::geom::distance2(a, b) <= tolerance * tolerance && !e->curve.periodic();
      // Run against the curve when the edge's start, not its end, meets the next edge of the loop.
      if (loop.size() > 1)
        if (const host::geom::Entity* nx = part.find(loop[(i + 1) % loop.size()]).entity) {
          const Vec3 c = nx->curve.evaluate(nx->curve.t0).point, d = nx->curve.evaluate(nx->curve.t1).point;
          const double from_end = std::min(host::geom::distance2(b, c), host::geom::distance2(b, d));
          const double from_start = std::min(host::geom::distance2(a, c), host::geom::distance2(a, d));
          fe.flip = from_start < from_end;
        }
      edges.keys.push_back(topology_edge_key(fe.edge, a, b, tolerance, e->curve.periodic()));
      edges.edges.push_back(fe);
      ++out.edge_count;
      sum = sum + a + b;  // each corner of a closed loop counts twice, whichever way its edges run
      vertices += 2;
    }
  }
  out.centre = vertices ? sum * (1.0 / vertices) : mid.point;
  return out;
}

bool topology_is_face(const host::geom::PartReader& part, tag_t tag, const host::geom::Entity** entity) {
  const host::geom::FoundEntity found = part.find(tag);
  if (!found.entity || found.type != ENTITY_SOLID || found.subtype != SOLID_FACE) return false;
  *entity = found.entity;
  return true;
}

// A node of the list whose item is a face, with the face's tag and record.
struct TopologyListFace {
  RING_node_s* node = nullptr;
  tag_t tag = NULL_TAG;
  const host::geom::Entity* entity = nullptr;
};

// The first node from `n` on whose item is a face; no node past the last.
TopologyListFace topology_next_face(const host::geom::PartReader& part, RING_node_s* n) {
  for (; n; n = n->next) {
    TopologyListFace face{n, CAMGEOM_ask_item_tag(n), nullptr};
    if (topology_is_face(part, face.tag, &face.entity)) return face;
  }
  return {};
}

// Every edge record of the face asked for at once, without waiting for them.
void topology_ask_edges_ahead(const host::geom::PartReader& part, const host::geom::Entity* face) {
  if (!face) return;
  for (const std::vector<tag_t>& loop : face->loops)
    for (const tag_t edge : loop) part.ask_ahead(edge);
}

struct TopologyUnion {
  std::vector<int> parent;
  int find(int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  }
  void join(int a, int b) { parent[find(a)] = find(b); }
};

// The shell's look-ups from its faces: the items in order, where each item
// stands, and which faces use each edge.
void topology_index_shell(CTP_shell_s& shell) {
  shell.nodes.clear();
  shell.index_of = TopologyNumbering();
  shell.index_of.reserve(shell.faces.size());
  // Number the edges by key, counting the faces that use each (once each).
  TopologyNumbering number_of;
  number_of.reserve(shell.edges.keys.size());
  std::vector<const TopologyEdgeKey*> key_of;  // by number
  key_of.reserve(shell.edges.keys.size());
  std::vector<int> users, last_user;
  for (std::size_t i = 0; i < shell.faces.size(); ++i) {
    const int index = static_cast<int>(i);
    shell.nodes.push_back(shell.faces[i].node);
    shell.index_of.number(topology_node_hash(shell.faces[i].node), index, [](int) { return false; });
    const TopologyFace& face = shell.faces[i];
    for (int k = face.first_edge; k < face.first_edge + face.edge_count; ++k) {
      TopologyFaceEdge& edge = shell.edges.edges[static_cast<std::size_t>(k)];
      const TopologyEdgeKey& key = shell.edges.keys[static_cast<std::size_t>(k)];
      const int fresh = static_cast<int>(users.size());
      edge.use = number_of.number(TopologyEdgeKeyHash{}(key), fresh,
                                  [&](int u) { return *key_of[static_cast<std::size_t>(u)] == key; });
      if (edge.use == fresh) {
        key_of.push_back(&key);
        users.push_back(0);
        last_user.push_back(-1);
      }
      if (last_user[static_cast<std::size_t>(edge.use)] != index) {
        last_user[static_cast<std::size_t>(edge.use)] = index;
        ++users[static_cast<std::size_t>(edge.use)];
      }
    }
  }
  shell.use_start.assign(users.size() + 1, 0);
  for (std::size_t u = 0; u < users.size(); ++u) shell.use_start[u + 1] = shell.use_start[u] + users[u];
  shell.use_faces.assign(static_cast<std::size_t>(shell.use_start.back()), 0);
  std::vector<int> next(shell.use_start.begin(), shell.use_start.end() - 1);
  std::fill(last_user.begin(), last_user.end(), -1);
  for (std::size_t i = 0; i < shell.faces.size(); ++i)
    for (const TopologyFaceEdge& edge : shell.edges.of(shell.faces[i])) {
      const auto u = static_cast<std::size_t>(edge.use);
      if (last_user[u] == static_cast<int>(i)) continue;
      last_user[u] = static_cast<int>(i);
      shell.use_faces[static_cast<std::size_t>(next[u]++)] = static_cast<int>(i);
    }
}

void topology_link_shells(TopologyOfList& topology) {
  topology.first = nullptr;
  topology.where.clear();
  CTP_shell_s* previous = nullptr;
  for (auto it = topology.shells.begin(); it != topology.shells.end(); ++it) {
    CTP_shell_s& shell = *it;
    topology.where[&shell] = it;
    shell.next = nullptr;
    shell.previous = previous;
    if (previous)
      previous->next = &shell;
    else
      topology.first = &shell;
    previous = &shell;
  }
}

int topology_face_class(const CTP_shell_s& shell, const TopologyFace& face, int side) {
  if (!face.has_normal) return 0;
  const double d = host::geom::dot(topology_sided_normal(face, side), face.centre - shell.centre);
  if (std::fabs(d) <= 1e-9) return 0;
  return d > 0 ? 1 : 2;
}
int topology_face_class(const CTP_shell_s& shell, const TopologyFace& face) {
  return face.has_normal ? topology_face_class(shell, face, topology_side_of(face)) : 0;
}

int topology_edge_use_class(const CTP_shell_s& shell, int face_index, const TopologyFaceEdge& edge, double angle) {
  if (edge.degenerate) return 0;
  if (edge.use < 0) return 3;
  const int first = shell.use_start[static_cast<std::size_t>(edge.use)];
  const int users = shell.use_start[static_cast<std::size_t>(edge.use) + 1] - first;
  if (users == 1) return 3;
  if (users > 2) return 1;
  const int one = shell.use_faces[static_cast<std::size_t>(first)];
  const int other = shell.use_faces[static_cast<std::size_t>(first) + 1];
  const TopologyFace& f = shell.faces[face_index];
  const TopologyFace& g = shell.faces[one == face_index ? other : one];
  // Each face's side read once: it lies behind the node's item record.
  const int sf = topology_side_of(f), sg = topology_side_of(g);
  const int cf = topology_face_class(shell, f, sf), cg = topology_face_class(shell, g, sg);
  if (cf == 0 || cg == 0) return 5;
  if (cf != cg) return 4;
  const Vec3 nf = topology_sided_normal(f, sf), ng = topology_sided_normal(g, sg);
  const double cosine = std::clamp(host::geom::dot(nf, ng), -1.0, 1.0);
  if (std::acos(cosine) < angle) return 6;
  return host::geom::dot(nf, g.centre - edge.middle) > 0 ? 7 : 8;
}

}  // namespace

int CTP_build(RING_header_s* list, double distance_tolerance) {
  if (!list) return 0;
  const double tolerance = std::max(distance_tolerance, kTopologyMinTolerance);
  TopologyOfList& topology = topology_state()[list];
  topology = TopologyOfList{};
  // The faces, each with how often its tag came before it: a face listed
  // again joins only faces listed as often, in a shell of repeats.
  std::vector<TopologyFace> faces;
  TopologyEdges edges;  // the faces' edges while the shells are found
  std::vector<int> repeat;
  faces.reserve(static_cast<std::size_t>(std::max(list->count, 0)));
  repeat.reserve(faces.capacity());
  // Room for faces of four edges, the most common: the edges are not copied
  // over and over while the array grows (it still grows for larger faces).
  edges.edges.reserve(4 * faces.capacity());
  edges.keys.reserve(4 * faces.capacity());
  TopologyNumbering seen;
  seen.reserve(faces.capacity());
  std::vector<tag_t> seen_tags;  // by number, with how often each came
  std::vector<int> seen_count;
  const host::geom::PartReader part;
  // The faces are found one ahead and the next one's edge records asked for
  // while this one is described: on a part beyond the cache they arrive
  // meanwhile, where asked for only when their face is reached each face
  // waited for its edges.
  TopologyListFace listed = topology_next_face(part, list->first);
  topology_ask_edges_ahead(part, listed.entity);
  for (TopologyListFace coming; listed.node; listed = coming) {
    coming = topology_next_face(part, listed.node->next);
    topology_ask_edges_ahead(part, coming.entity);
    const tag_t tag = listed.tag;
    faces.push_back(topology_describe_face(part, listed.node, *listed.entity, tolerance, edges));
    const int fresh = static_cast<int>(seen_tags.size());
    const int number = seen.number(tag, fresh, [&](int k) { return seen_tags[static_cast<std::size_t>(k)] == tag; });
    if (number == fresh) {
      seen_tags.push_back(tag);
      seen_count.push_back(0);
    }
    repeat.push_back(seen_count[static_cast<std::size_t>(number)]++);
  }
  TopologyUnion joined{std::vector<int>(faces.size())};
  for (std::size_t i = 0; i < faces.size(); ++i) joined.parent[i] = static_cast<int>(i);
  // The first face using each edge (by key and repeat) joins the later ones.
  struct FirstUse {
    const TopologyEdgeKey* key;
    int face;
  };
  TopologyNumbering first_user;
  first_user.reserve(edges.edges.size());
  std::vector<FirstUse> uses;  // by number
  uses.reserve(edges.edges.size());
  for (std::size_t i = 0; i < faces.size(); ++i)
    for (int k = faces[i].first_edge; k < faces[i].first_edge + faces[i].edge_count; ++k) {
      if (edges.edges[static_cast<std::size_t>(k)].degenerate) continue;
      const TopologyEdgeKey& key = edges.keys[static_cast<std::size_t>(k)];
      const int face = static_cast<int>(i);
      const int fresh = static_cast<int>(uses.size());
      const int use = first_user.number(TopologyEdgeUseHash{}({key, repeat[i]}), fresh, [&](int u) {
        const FirstUse& first = uses[static_cast<std::size_t>(u)];
        return repeat[static_cast<std::size_t>(first.face)] == repeat[i] && *first.key == key;
      });
      if (use == fresh)
        uses.push_back({&key, face});
      else
        joined.join(face, uses[static_cast<std::size_t>(use)].face);
    }
  // The shells in order of their first face, each sized before it is filled.
  std::vector<CTP_shell_s*> shell_of_root(faces.size(), nullptr);
  std::vector<int> root_of(faces.size());
  for (std::size_t i = 0; i < faces.size(); ++i) {
    root_of[i] = joined.find(static_cast<int>(i));
    CTP_shell_s*& shell = shell_of_root[static_cast<std::size_t>(root_of[i])];
    if (!shell) {
      shell = &topology.shells.emplace_back();
      shell->list = list;
      shell->duplicate = repeat[i] > 0;
    }
  }
  if (topology.shells.size() == 1) {
    // One shell of every face: its faces and edges are the ones found, as they stand.
    CTP_shell_s& shell = topology.shells.front();
    shell.faces = std::move(faces);
    shell.edges = std::move(edges);
  } else {
    std::vector<std::pair<std::size_t, std::size_t>> sizes(faces.size());  // faces, edges by root
    for (std::size_t i = 0; i < faces.size(); ++i) {
      auto& [face_count, edge_count] = sizes[static_cast<std::size_t>(root_of[i])];
      ++face_count;
      edge_count += static_cast<std::size_t>(faces[i].edge_count);
    }
    for (std::size_t root = 0; root < faces.size(); ++root)
      if (CTP_shell_s* shell = shell_of_root[root]) {
        shell->faces.reserve(sizes[root].first);
        shell->edges.edges.reserve(sizes[root].second);
        shell->edges.keys.reserve(sizes[root].second);
      }
    for (std::size_t i = 0; i < faces.size(); ++i) {
      CTP_shell_s* shell = shell_of_root[static_cast<std::size_t>(root_of[i])];
      shell->edges.take(faces[i], edges);
      shell->faces.push_back(faces[i]);
    }
  }
  for (CTP_shell_s& shell : topology.shells) {
    topology_index_shell(shell);
    Vec3 sum;
    for (const TopologyFace& f : shell.faces) sum = sum + f.centre;
    shell.centre = sum * (1.0 / static_cast<double>(shell.faces.size()));
  }
  topology_link_shells(topology);
  return static_cast<int>(topology.shells.size());
}

CTP_shell_s* CTP_ask_first_anchor(const RING_header_s* list) {
  const TopologyOfList* topology = topology_of(list);
  return topology ? topology->first : nullptr;
}

CTP_shell_s* CTP_ask_next_anchor(const CTP_shell_s* shell) { return shell ? shell->next : nullptr; }

const std::vector<RING_node_s*>& CTP_ask_shell_faces(const CTP_shell_s* shell) {
  static const std::vector<RING_node_s*> kNoTopologyFaces;
  return shell ? shell->nodes : kNoTopologyFaces;
}

int CTP_classify_face(const CTP_shell_s* shell, const RING_node_s* face) {
  if (!shell) return 0;
  const int index = topology_index_of(*shell, face);
  return index < 0 ? 0 : topology_face_class(*shell, shell->faces[static_cast<std::size_t>(index)]);
}

void CTP_count_fclass(const CTP_shell_s* shell, int counts[CTP_FACE_CLASSES]) {
  std::fill(counts, counts + CTP_FACE_CLASSES, 0);
  if (!shell) return;
  for (const TopologyFace& f : shell->faces) ++counts[topology_face_class(*shell, f)];
}

bool CTP_ask_edge_segment(const CTP_shell_s* shell, const RING_node_s* face, std::uint32_t edge, int index,
                          CTP_segment_s* segment) {
  if (!shell || !segment || index != 1) return false;
  const int place = topology_index_of(*shell, face);
  if (place < 0) return false;
  const TopologyFace& f = shell->faces[static_cast<std::size_t>(place)];
  for (const TopologyFaceEdge& fe : shell->edges.of(f))
    if (fe.edge == edge) {
      *segment = CTP_segment_s{fe.edge, fe.t0, fe.t1, topology_side_of(f), fe.flip};
      return true;
    }
  return false;
}

int CTP_classify_edge(const CTP_shell_s* shell, const RING_node_s* face, const CTP_segment_s& segment,
                      double angle_tolerance) {
  if (!shell) return 0;
  const int index = topology_index_of(*shell, face);
  if (index < 0) return 0;
  for (const TopologyFaceEdge& fe : shell->edges.of(shell->faces[static_cast<std::size_t>(index)]))
    if (fe.edge == segment.edge) return topology_edge_use_class(*shell, index, fe, angle_tolerance);
  return 0;
}

void CTP_count_eclass(const CTP_shell_s* shell, double angle_tolerance, int counts[CTP_EDGE_CLASSES]) {
  std::fill(counts, counts + CTP_EDGE_CLASSES, 0);
  if (!shell) return;
  for (std::size_t u = 0; u + 1 < shell->use_start.size(); ++u) {
    const int index = shell->use_faces[static_cast<std::size_t>(shell->use_start[u])];
    for (const TopologyFaceEdge& fe : shell->edges.of(shell->faces[static_cast<std::size_t>(index)]))
      if (fe.use == static_cast<int>(u)) {
        ++counts[topology_edge_use_class(*shell, index, fe, angle_tolerance)];
        break;
      }
  }
}

std::uint32_t CTP_ask_pxeid(const CTP_segment_s& segment) {
  const host::geom::Entity* e = host::geom::find(segment.edge);
  return e && e->type == ENTITY_SOLID && e->subtype == SOLID_EDGE ? segment.edge : 0;
}

bool CTP_ask_duplicate(const CTP_shell_s* shell) { return shell && shell->duplicate; }

int CTP_unify_shell_mside(CTP_shell_s* shell, const double vector[3]) {
  if (!shell) return 1;
  int counts[CTP_FACE_CLASSES];
  CTP_count_fclass(shell, counts);
  const int keep = counts[2] > counts[1] ? 2 : 1;
  const Vec3 along = vector ? Vec3::from(vector) : Vec3{};
  // Decide every side first, against the classes as they stand, then set them.
  std::vector<int> sides(shell->faces.size(), 0);
  bool failed = false;
  for (std::size_t i = 0; i < shell->faces.size(); ++i) {
    const TopologyFace& f = shell->faces[i];
    const int cls = topology_face_class(*shell, f);
    if (cls != 0) {
      sides[i] = cls == keep ? topology_side_of(f) : 3 - topology_side_of(f);
    } else if (f.has_normal && std::fabs(host::geom::dot(f.normal, along)) > 1e-9) {
      sides[i] = host::geom::dot(f.normal, along) > 0 ? 1 : 2;
    } else {
      failed = true;
    }
  }
  for (std::size_t i = 0; i < shell->faces.size(); ++i) {
    CAMGEOM_item_s* item = shell->faces[i].item;
    if (!sides[i]) continue;
    if (item)
      item->material_side = sides[i];
    else if (sides[i] != 1)
      failed = true;  // an item without a record keeps side 1
  }
  if (failed)
    if (TopologyOfList* topology = topology_of(shell->list)) topology->unify_failure = true;
  return failed ? 1 : 0;
}

int CTP_reverse_shell_mside(CTP_shell_s* shell) {
  if (!shell) return 1;
  int result = 0;
  for (const TopologyFace& f : shell->faces) {
    if (f.item)
      f.item->material_side = topology_side_of(f) == 2 ? 1 : 2;
    else
      result = 1;
  }
  return result;
}

bool CTP_ask_mside_unify_failure(const RING_header_s* list) {
  const TopologyOfList* topology = topology_of(list);
  return topology && topology->unify_failure;
}

void CTP_UnsetMsideUnifyFailure(const RING_header_s* list) {
  if (TopologyOfList* topology = topology_of(list)) topology->unify_failure = false;
}

void CTP_remove_shell(RING_header_s* list, CTP_shell_s* shell) {
  TopologyOfList* topology = topology_of(list);
  if (!topology || !shell) return;
  // A shell of another list, or one removed already, is not looked into.
  auto at = topology->where.find(shell);
  if (at == topology->where.end()) return;
  for (RING_node_s* node : shell->nodes) CAMGEOM_delete_item(list, node);
  (shell->previous ? shell->previous->next : topology->first) = shell->next;
  if (shell->next) shell->next->previous = shell->previous;
  topology->shells.erase(at->second);
  topology->where.erase(at);
}

void CTP_free(const RING_header_s* list) { topology_state().erase(list); }

int CAMGEOM_bind_exploded_list(RING_header_s* list) {
  TopologyOfList* topology = topology_of(list);
  if (!topology) return 0;
  host::OpenSet<const void*, host::AddressHome> in_list;
  for (const RING_node_s* n = list->first; n; n = n->next) in_list.insert(n);
  int bound = 0;
  for (CTP_shell_s& shell : topology->shells) {
    // The faces still listed keep their order and stay where they are.
    const bool changed = std::erase_if(shell.faces, [&](const TopologyFace& f) { return !in_list.contains(f.node); }) != 0;
    if (changed) {
      // The edges of the faces kept, packed again in face order.
      TopologyEdges kept;
      for (TopologyFace& f : shell.faces) kept.take(f, shell.edges);
      shell.edges = std::move(kept);
      topology_index_shell(shell);
    }
    bound += static_cast<int>(shell.faces.size());
  }
  topology->shells.remove_if([](const CTP_shell_s& s) { return s.faces.empty(); });
  topology_link_shells(*topology);
  return bound;
}
