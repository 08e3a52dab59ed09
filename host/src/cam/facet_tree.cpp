#include "host/cam/facet_tree.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "host/ask_ahead.hpp"
#include "host/cam/facets.hpp"
#include "large_pages.hpp"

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
  // The most triangles a leaf holds, whatever leaf size is asked for.
  static constexpr int kMostLeafTriangles = 16;
  // A box in single precision, rounded outwards: it holds the box of
  // doubles it was made from, so a distance measured to it is never larger
  // than to that box and passes nothing over that could be nearer. Half the
  // bytes of doubles: a query reads half as much memory to test a box.
  struct Box {
    float lower[3], upper[3];
  };
  // A subtree as its parent sees it: its box, and either the inner node
  // that splits it (count 0) or the run of triangles of a leaf.
  struct Child {
    Box box;
    int first_or_node = 0;  // a leaf's first triangle, else the inner node
    int count = 0;          // triangles of a leaf; 0 for an inner node
  };
  // An inner node holds both its children's boxes in one cache line: a
  // query deciding where to go reads the node it stands at, never the
  // records of children it passes over. Inner nodes lie in depth-first
  // order, so a left child that is split again is the node after its parent.
  struct alignas(64) InnerNode {
    Child child[2];
  };
  // While building: a triangle's centre and where it came from, side by side
  // so that splitting reads one array in order.
  struct Item {
    TreeVec centre;
    int triangle = 0;
  };
  // While building: nodes in depth-first order, a node's left child the
  // node after it.
  struct BuildNode {
    int first_or_right = 0;  // a leaf's first item, else the right child
    int count = 0;           // items of a leaf; 0 for an inner node
  };

  std::vector<double> model_points;  // the model's vertices as read (3 doubles each)
  std::vector<int> model_corners;    // the model's triangles as read (3 vertex numbers each)
  // The triangles in leaf order (a leaf's run first..first+count): their
  // boxes, and their corners by number in `points`, numbered in leaf order
  // so that a leaf's corners lie together and a shared corner is read once.
  // In memory offered large pages: a query reads a few lines anywhere in
  // them, each otherwise an address translation missed beyond the cache.
  template <class T>
  using TreeArray = std::vector<T, host::LargePageAllocator<T>>;
  TreeArray<Box> boxes;
  TreeArray<std::array<int, 3>> corners;
  TreeArray<TreeVec> points;
  TreeArray<InnerNode> nodes;
  Child root;
  std::vector<Item> items;             // while building
  std::vector<BuildNode> build_nodes;  // while building
  bool built = false;
  int depth_limit_ = 0;  // the depth asked of BuildTree

  std::size_t triangle_count() const { return model_corners.size() / 3; }
  TreeVec model_point(int vertex) const {
    const std::size_t v = 3 * std::size_t(vertex);
    return {model_points[v], model_points[v + 1], model_points[v + 2]};
  }
  TreeVec centre(std::size_t t) const {
    const TreeVec a = model_point(model_corners[3 * t]);
    const TreeVec b = model_point(model_corners[3 * t + 1]);
    const TreeVec c = model_point(model_corners[3 * t + 2]);
    return {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
  }

  // Splits the items first..first+count into build nodes.
  int build(int first, int count, int depth, int leaf_size) {
    const int index = int(build_nodes.size());
    build_nodes.push_back(BuildNode{first, count});
    // Split until a box holds at most leaf_size triangles; `depth` levels
    // are the tree's start, not its limit, so that a query stays O(log F)
    // however many facets the part has. A depth of 1 keeps one leaf.
    if (count <= leaf_size || (depth <= 1 && depth_limit_ == 1)) return index;
    // Split at the median centre along the longest side of the centres' box.
    TreeVec lower = items[std::size_t(first)].centre, upper = lower;
    for (int i = first + 1; i < first + count; ++i)
      for (std::size_t c = 0; c < 3; ++c) {
        lower[c] = std::min(lower[c], items[std::size_t(i)].centre[c]);
        upper[c] = std::max(upper[c], items[std::size_t(i)].centre[c]);
      }
    std::size_t axis = 0;
    for (std::size_t c = 1; c < 3; ++c)
      if (upper[c] - lower[c] > upper[axis] - lower[axis]) axis = c;
    const int half = count / 2;
    std::nth_element(items.begin() + first, items.begin() + first + half, items.begin() + first + count,
                     [axis](const Item& a, const Item& b) { return a.centre[axis] < b.centre[axis]; });
    build(first, half, depth - 1, leaf_size);
    const int right = build(first + half, count - half, depth - 1, leaf_size);
    build_nodes[std::size_t(index)].first_or_right = right;
    build_nodes[std::size_t(index)].count = 0;
    return index;
  }

  static float below(double x) {
    if (x >= double(std::numeric_limits<float>::max())) return std::numeric_limits<float>::max();
    if (x <= double(std::numeric_limits<float>::lowest())) return -std::numeric_limits<float>::infinity();
    const float f = float(x);
    return double(f) > x ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
  }
  static float above(double x) { return -below(-x); }

  static void widen(Box& box, const Box& other) {
    for (std::size_t c = 0; c < 3; ++c) {
      box.lower[c] = std::min(box.lower[c], other.lower[c]);
      box.upper[c] = std::max(box.upper[c], other.upper[c]);
    }
  }

  // The triangles in leaf order, their corners numbered by first use, and
  // each triangle's box of doubles rounded outwards to single precision.
  void place_triangles() {
    const std::size_t count = items.size();
    corners.resize(count);
    boxes.resize(count);
    points.clear();
    points.reserve(model_points.size() / 3);  // each vertex at most once: one allocation
    std::vector<int> number(model_points.size() / 3, -1);
    for (std::size_t i = 0; i < count; ++i) {
      TreeVec corner[3];
      for (std::size_t k = 0; k < 3; ++k) {
        const int vertex = model_corners[3 * std::size_t(items[i].triangle) + k];
        int& at = number[std::size_t(vertex)];
        if (at < 0) {
          at = int(points.size());
          points.push_back(model_point(vertex));
        }
        corners[i][k] = at;
        corner[k] = points[std::size_t(at)];
      }
      for (std::size_t c = 0; c < 3; ++c) {
        boxes[i].lower[c] = below(std::min({corner[0][c], corner[1][c], corner[2][c]}));
        boxes[i].upper[c] = above(std::max({corner[0][c], corner[1][c], corner[2][c]}));
      }
    }
  }

  // The inner nodes from the build nodes, each child's box from the boxes
  // below it: children come after their parent, so one pass from the last
  // build node up reads each box once.
  void place_nodes() {
    const std::size_t count = build_nodes.size();
    std::vector<int> inner(count, -1);  // build node -> inner node
    int inners = 0;
    for (std::size_t n = 0; n < count; ++n)
      if (build_nodes[n].count == 0) inner[n] = inners++;
    nodes.assign(std::size_t(inners), InnerNode{});
    std::vector<Child> seen(count);  // each build node as its parent sees it
    for (std::size_t n = count; n-- > 0;) {
      const BuildNode& node = build_nodes[n];
      Child& child = seen[n];
      if (node.count > 0) {
        child.first_or_node = node.first_or_right;
        child.count = node.count;
        child.box = boxes[std::size_t(node.first_or_right)];
        for (int tri = node.first_or_right + 1; tri < node.first_or_right + node.count; ++tri)
          widen(child.box, boxes[std::size_t(tri)]);
        continue;
      }
      InnerNode& split = nodes[std::size_t(inner[n])];
      split.child[0] = seen[n + 1];
      split.child[1] = seen[std::size_t(node.first_or_right)];
      child.first_or_node = inner[n];
      child.count = 0;
      child.box = split.child[0].box;
      widen(child.box, split.child[1].box);
    }
    root = seen.front();
  }

  // The squared distance from p to the box (0 inside it).
  static double box_distance2(const Box& box, const TreeVec& p) {
    double d = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const double lower = box.lower[c], upper = box.upper[c];
      const double out = p[c] < lower ? lower - p[c] : (p[c] > upper ? p[c] - upper : 0.0);
      d += out * out;
    }
    return d;
  }

};

ObbtBuilder::ObbtBuilder(tag_t facet_model) : tree_(std::make_unique<Tree>()) {
  const std::vector<double>* vertices = host::cam::facet_model_vertices(facet_model);
  const std::vector<int>* facets = host::cam::facet_model_facets(facet_model);
  if (!vertices || !facets) return;
  // Read once: the tree answers for the model as it was when asked.
  tree_->model_points = *vertices;
  tree_->model_corners = *facets;
}

ObbtBuilder::~ObbtBuilder() = default;

int ObbtBuilder::triangle_count() const { return int(tree_->triangle_count()); }

void ObbtBuilder::BuildTree(int depth, int leaf_size) {
  // A query opens few leaves but reads every triangle box of each: leaves of
  // a few triangles (a run of boxes within a few cache lines, asked for at
  // once when the leaf's parent is read) keep what a query reads near the
  // point asked, however large the leaves asked for; a split fewer saves a
  // node to wait for on every way down.
  constexpr int kLeafRun = Tree::kMostLeafTriangles;
  Tree& t = *tree_;
  t.build_nodes.clear();
  t.nodes.clear();
  t.boxes.clear();
  t.corners.clear();
  t.points.clear();
  t.built = false;
  const std::size_t count = t.triangle_count();
  if (count == 0) return;
  t.items.resize(count);
  for (std::size_t i = 0; i < count; ++i) t.items[i] = Tree::Item{t.centre(i), int(i)};
  t.depth_limit_ = std::max(depth, 1);
  t.build(0, int(count), t.depth_limit_, std::min(std::max(leaf_size, 1), kLeafRun));
  // The triangles stored in leaf order: a leaf's triangles lie side by side
  // in memory, so a query reads each leaf it opens in one run instead of a
  // cache miss per triangle (a part of 10^5 facets is far beyond the cache).
  t.place_triangles();
  t.place_nodes();
  t.items = {};
  t.build_nodes = {};
  t.built = true;
}

double ObbtBuilder::ClosestPoint(const double point[3], double closest[3], double direction[3]) const {
  const Tree& t = *tree_;
  if (!t.built) return -1.0;
  const TreeVec p{point[0], point[1], point[2]};
  double best = std::numeric_limits<double>::max();
  TreeVec best_point{};
  int best_triangle = -1;
  // Nearer child first; a subtree no nearer than the best found is passed
  // over. Each waiting subtree keeps the distance to its box, measured when
  // its parent was read. Median splits keep the depth within log2 of the
  // triangles plus one, and the stack holds at most two subtrees a level.
  struct Waiting {
    const Tree::Child* child;
    double distance;
  };
  Waiting stack[2 * 66];
  int top = 0;
  stack[top++] = {&t.root, Tree::box_distance2(t.root.box, p)};
  while (top > 0) {
    const Waiting at = stack[--top];
    if (at.distance >= best) continue;
    const Tree::Child& child = *at.child;
    if (child.count > 0) {
      // The leaf's triangles near enough by their boxes first, the corners
      // of each asked for at once: their points lie anywhere in the array,
      // and asked for one triangle after another each is a wait of its own.
      // A triangle is then measured only while its box is still nearer than
      // the best found: the same triangles, in the same order, as a walk
      // one triangle at a time measures. A leaf of more triangles (a tree
      // of one level) goes in runs of that many.
      const int end = child.first_or_node + child.count;
      for (int run = child.first_or_node; run < end; run += Tree::kMostLeafTriangles) {
        struct Near {
          int triangle;
          double distance;
        };
        std::array<Near, Tree::kMostLeafTriangles> near;
        int nears = 0;
        for (int tri = run; tri < std::min(end, run + Tree::kMostLeafTriangles); ++tri) {
          const double box = Tree::box_distance2(t.boxes[std::size_t(tri)], p);
          if (box >= best) continue;
          near[std::size_t(nears++)] = {tri, box};
          for (const int corner : t.corners[std::size_t(tri)]) host::ask_line_ahead(&t.points[std::size_t(corner)]);
        }
        for (int k = 0; k < nears; ++k) {
          if (near[std::size_t(k)].distance >= best) continue;
          const int tri = near[std::size_t(k)].triangle;
          const std::array<int, 3>& corner = t.corners[std::size_t(tri)];
          const TreeVec q = tree_closest_on_triangle(p, t.points[std::size_t(corner[0])],
                                                     t.points[std::size_t(corner[1])], t.points[std::size_t(corner[2])]);
          const TreeVec d = tree_sub(q, p);
          const double d2 = tree_dot(d, d);
          if (d2 < best) best = d2, best_point = q, best_triangle = tri;
        }
      }
      continue;
    }
    const Tree::InnerNode& node = t.nodes[std::size_t(child.first_or_node)];
    const double dl = Tree::box_distance2(node.child[0].box, p);
    const double dr = Tree::box_distance2(node.child[1].box, p);
    // Memory asked ahead for every child that will be opened (an inner
    // node's line; a leaf's triangle boxes and corner numbers), so that the
    // lines of a subtree waiting on the stack arrive while the nearer one is
    // searched instead of each being a wait of its own beyond the cache.
    for (std::size_t k = 0; k < 2; ++k) {
      const Tree::Child& next = node.child[k];
      if ((k == 0 ? dl : dr) >= best) continue;
      const auto first = std::size_t(next.first_or_node);
      if (next.count == 0) {
        host::ask_line_ahead(&t.nodes[first]);
        continue;
      }
      host::ask_lines_ahead(&t.boxes[first], std::size_t(next.count) * sizeof(Tree::Box));
      host::ask_lines_ahead(&t.corners[first], std::size_t(next.count) * sizeof(t.corners[0]));
    }
    if (dl < dr) {
      stack[top++] = {&node.child[1], dr};
      stack[top++] = {&node.child[0], dl};
    } else {
      stack[top++] = {&node.child[0], dl};
      stack[top++] = {&node.child[1], dr};
    }
  }
  if (best_triangle < 0) return -1.0;
  for (std::size_t c = 0; c < 3; ++c) closest[c] = best_point[c];
  const double length = std::sqrt(best);
  if (length > 0) {
    for (std::size_t c = 0; c < 3; ++c) direction[c] = (best_point[c] - p[c]) / length;
  } else {
    const std::array<int, 3>& corner = t.corners[std::size_t(best_triangle)];
    const TreeVec& a = t.points[std::size_t(corner[0])];
    const TreeVec u = tree_sub(t.points[std::size_t(corner[1])], a);
    const TreeVec v = tree_sub(t.points[std::size_t(corner[2])], a);
    TreeVec n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double nl = std::sqrt(tree_dot(n, n));
    for (std::size_t c = 0; c < 3; ++c) direction[c] = nl > 0 ? n[c] / nl : (c == 2 ? 1.0 : 0.0);
  }
  return best;
}

}  // namespace ZQS::ModlFacet
