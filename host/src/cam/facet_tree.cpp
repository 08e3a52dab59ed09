#include "host/cam/facet_tree.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "host/cam/facets.hpp"

namespace ZQS::ModlFacet {

namespace {

using TreeVec = std::array<double, 3>;

TreeVec tree_sub(const TreeVec& a, const TreeVec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double tree_dot(const TreeVec& a, const TreeVec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
TreeVec tree_along(const TreeVec& a, const TreeVec& d, double t) { return {a[0] + t * d[0], a[1] + t * d[1], a[2] + t * d[2]}; }

// The point of triangle a, b, c closest to p (by the triangle's regions).
TreeVec tree_closest_on_triangle(const TreeVec& p, const TreeVec& a, const TreeVec& b, const TreeVec& c) {
  const TreeVec ab = tree_sub(b, a), ac = tree_sub(c, a), ap = tree_sub(p, a);
  const double d1 = tree_dot(ab, ap), d2 = tree_dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const TreeVec bp = tree_sub(p, b);
  const double d3 = tree_dot(ab, bp), d4 = tree_dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return tree_along(a, ab, d1 / (d1 - d3));
  const TreeVec cp = tree_sub(p, c);
  const double d5 = tree_dot(ab, cp), d6 = tree_dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return tree_along(a, ac, d2 / (d2 - d6));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return tree_along(b, tree_sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const double denominator = va + vb + vc;
  if (denominator == 0) return a;  // a triangle of no area: its first corner
  const double v = vb / denominator, w = vc / denominator;
  return {a[0] + ab[0] * v + ac[0] * w, a[1] + ab[1] * v + ac[1] * w, a[2] + ab[2] * v + ac[2] * w};
}

}  // namespace

struct ObbtBuilder::Tree {
  struct TreeNode {
    TreeVec lower{}, upper{};
    int first = 0, count = 0;  // triangles of a leaf
    int left = -1, right = -1;
  };

  std::vector<TreeVec> corners;  // 3 per triangle; once built, in leaf order (a leaf's run first..first+count)
  std::vector<double> boxes;     // 6 per triangle: its lower then upper corner
  std::vector<int> order;        // while building: triangle indices, leaves' runs
  std::vector<TreeNode> nodes;
  bool built = false;
  int depth_limit_ = 0;  // the depth asked of BuildTree

  TreeVec centre(int t) const {
    const TreeVec& a = corners[std::size_t(3 * t)];
    const TreeVec& b = corners[std::size_t(3 * t + 1)];
    const TreeVec& c = corners[std::size_t(3 * t + 2)];
    return {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
  }

  int build(int first, int count, int depth, int leaf_size) {
    TreeNode node;
    node.lower = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                  std::numeric_limits<double>::max()};
    node.upper = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                  std::numeric_limits<double>::lowest()};
    for (int i = first; i < first + count; ++i)
      for (int k = 0; k < 3; ++k) {
        const TreeVec& p = corners[std::size_t(3 * order[std::size_t(i)] + k)];
        for (int c = 0; c < 3; ++c) {
          node.lower[std::size_t(c)] = std::min(node.lower[std::size_t(c)], p[std::size_t(c)]);
          node.upper[std::size_t(c)] = std::max(node.upper[std::size_t(c)], p[std::size_t(c)]);
        }
      }
    node.first = first;
    node.count = count;
    const int index = int(nodes.size());
    nodes.push_back(node);
    // Split until a box holds at most leaf_size triangles; `depth` levels
    // are the tree's start, not its limit, so that a query stays O(log F)
    // however many facets the part has. A depth of 1 keeps one leaf.
    if (count <= leaf_size || (depth <= 1 && depth_limit_ == 1)) return index;
    // Split at the median centre along the longest side.
    int axis = 0;
    for (int c = 1; c < 3; ++c)
      if (node.upper[std::size_t(c)] - node.lower[std::size_t(c)] >
          node.upper[std::size_t(axis)] - node.lower[std::size_t(axis)])
        axis = c;
    const int half = count / 2;
    std::nth_element(order.begin() + first, order.begin() + first + half, order.begin() + first + count,
                     [&](int a, int b) { return centre(a)[std::size_t(axis)] < centre(b)[std::size_t(axis)]; });
    const int left = build(first, half, depth - 1, leaf_size);
    const int right = build(first + half, count - half, depth - 1, leaf_size);
    nodes[std::size_t(index)].left = left;
    nodes[std::size_t(index)].right = right;
    nodes[std::size_t(index)].count = 0;
    return index;
  }

  // The squared distance from p to the box lower..upper (0 inside it).
  static double box_distance2(const double* lower, const double* upper, const TreeVec& p) {
    double d = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const double out = p[c] < lower[c] ? lower[c] - p[c] : (p[c] > upper[c] ? p[c] - upper[c] : 0.0);
      d += out * out;
    }
    return d;
  }
  static double box_distance2(const TreeNode& node, const TreeVec& p) {
    return box_distance2(node.lower.data(), node.upper.data(), p);
  }
};

ObbtBuilder::ObbtBuilder(tag_t facet_model) : tree_(std::make_unique<Tree>()) {
  const std::vector<double>* vertices = host::cam::facet_model_vertices(facet_model);
  const std::vector<int>* facets = host::cam::facet_model_facets(facet_model);
  if (!vertices || !facets) return;
  const std::size_t count = facets->size() / 3;
  tree_->corners.reserve(3 * count);
  for (std::size_t f = 0; f < count; ++f)
    for (std::size_t k = 0; k < 3; ++k) {
      const std::size_t v = std::size_t((*facets)[3 * f + k]);
      tree_->corners.push_back({(*vertices)[3 * v], (*vertices)[3 * v + 1], (*vertices)[3 * v + 2]});
    }
}

ObbtBuilder::~ObbtBuilder() = default;

int ObbtBuilder::triangle_count() const { return int(tree_->corners.size() / 3); }

void ObbtBuilder::BuildTree(int depth, int leaf_size) {
  Tree& t = *tree_;
  t.nodes.clear();
  t.order.resize(t.corners.size() / 3);
  for (std::size_t i = 0; i < t.order.size(); ++i) t.order[i] = int(i);
  t.depth_limit_ = std::max(depth, 1);
  if (!t.order.empty()) t.build(0, int(t.order.size()), t.depth_limit_, std::max(leaf_size, 1));
  // The triangles stored in leaf order: a leaf's triangles lie side by side
  // in memory, so a query reads each leaf it opens in one run instead of a
  // cache miss per triangle (a part of 10^5 facets is far beyond the cache).
  std::vector<TreeVec> in_leaf_order(t.corners.size());
  for (std::size_t i = 0; i < t.order.size(); ++i)
    for (std::size_t k = 0; k < 3; ++k) in_leaf_order[3 * i + k] = t.corners[3 * std::size_t(t.order[i]) + k];
  t.corners.swap(in_leaf_order);
  // Each triangle's box: a triangle whose box is no nearer than the best
  // found is passed over without measuring it.
  t.boxes.resize(2 * t.corners.size());
  for (std::size_t tri = 0; tri < t.corners.size() / 3; ++tri)
    for (std::size_t c = 0; c < 3; ++c) {
      const double a = t.corners[3 * tri][c], b = t.corners[3 * tri + 1][c], d = t.corners[3 * tri + 2][c];
      t.boxes[6 * tri + c] = std::min({a, b, d});
      t.boxes[6 * tri + 3 + c] = std::max({a, b, d});
    }
  t.built = true;
}

double ObbtBuilder::ClosestPoint(const double point[3], double closest[3], double direction[3]) const {
  const Tree& t = *tree_;
  if (!t.built || t.nodes.empty()) return -1.0;
  const TreeVec p{point[0], point[1], point[2]};
  double best = std::numeric_limits<double>::max();
  TreeVec best_point{};
  int best_triangle = -1;
  // Nearer child first; a box no nearer than the best found is passed over.
  // Median splits keep the depth within log2 of the triangles plus one, and
  // the stack holds at most two nodes a level.
  int stack[2 * 66];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Tree::TreeNode& node = t.nodes[std::size_t(stack[--top])];
    if (Tree::box_distance2(node, p) >= best) continue;
    if (node.left < 0) {
      for (int tri = node.first; tri < node.first + node.count; ++tri) {
        if (Tree::box_distance2(&t.boxes[6 * std::size_t(tri)], &t.boxes[6 * std::size_t(tri) + 3], p) >= best)
          continue;
        const TreeVec q = tree_closest_on_triangle(p, t.corners[std::size_t(3 * tri)], t.corners[std::size_t(3 * tri + 1)],
                                                   t.corners[std::size_t(3 * tri + 2)]);
        const TreeVec d = tree_sub(q, p);
        const double d2 = tree_dot(d, d);
        if (d2 < best) best = d2, best_point = q, best_triangle = tri;
      }
      continue;
    }
    const double dl = Tree::box_distance2(t.nodes[std::size_t(node.left)], p);
    const double dr = Tree::box_distance2(t.nodes[std::size_t(node.right)], p);
    if (dl < dr) {
      stack[top++] = node.right;
      stack[top++] = node.left;
    } else {
      stack[top++] = node.left;
      stack[top++] = node.right;
    }
  }
  if (best_triangle < 0) return -1.0;
  for (std::size_t c = 0; c < 3; ++c) closest[c] = best_point[c];
  const double length = std::sqrt(best);
  if (length > 0) {
    for (std::size_t c = 0; c < 3; ++c) direction[c] = (best_point[c] - p[c]) / length;
  } else {
    const TreeVec& a = t.corners[std::size_t(3 * best_triangle)];
    const TreeVec u = tree_sub(t.corners[std::size_t(3 * best_triangle + 1)], a);
    const TreeVec v = tree_sub(t.corners[std::size_t(3 * best_triangle + 2)], a);
    TreeVec n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double nl = std::sqrt(tree_dot(n, n));
    for (std::size_t c = 0; c < 3; ++c) direction[c] = nl > 0 ? n[c] / nl : (c == 2 ? 1.0 : 0.0);
  }
  return best;
}

}  // namespace ZQS::ModlFacet
