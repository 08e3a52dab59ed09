// The facet library's closest-point structure over one facet model: a
// bounding-volume tree of its triangles (split at the median of their
// centres along the centres' longest extent) answering the point of the model closest to a query point,
// in the model's units (kernel units for part facet bodies).
#pragma once

#include <memory>
#include <vector>

#include "host/geom/part.hpp"

namespace ZQS::ModlFacet {

class ObbtBuilder {
 public:
  // Reads the facet model's triangles (none for a tag that names no model).
  explicit ObbtBuilder(tag_t facet_model);
  ~ObbtBuilder();
  ObbtBuilder(const ObbtBuilder&) = delete;
  ObbtBuilder& operator=(const ObbtBuilder&) = delete;
  // Builds the tree: boxes are split until each holds at most `leaf_size`
  // triangles, and at most a few whatever `leaf_size` says (`depth` levels
  // at least; a depth of 1 keeps one leaf of every triangle). Values below
  // 1 count as 1.
  void BuildTree(int depth, int leaf_size);
  // The closest point of the model to `point` and the unit direction from
  // the point to it (the triangle's normal when the point lies on it);
  // answers the squared distance, or -1 (nothing written) before BuildTree
  // or for a model without triangles.
  double ClosestPoint(const double point[3], double closest[3], double direction[3]) const;
  int triangle_count() const;

 private:
  struct Tree;
  std::unique_ptr<Tree> tree_;
};

}  // namespace ZQS::ModlFacet
