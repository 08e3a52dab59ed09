// The host toolkit's index of curve ends: the ends of curves in cells of the
// chaining tolerance's size, so that an end within the tolerance of another
// lies in its cell or a neighbouring one (a look-up costs a few cells).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/geom/math.hpp"

namespace host::toolkit_detail {

using EndIndexPoint = host::geom::Vec3;

// Ends of curves in cells of the tolerance's size: an end within the
// tolerance of another lies in its cell or a neighbouring one.
class EndIndex {
 public:
  explicit EndIndex(double tolerance) : cell_(tolerance > 0 ? tolerance : 1e-9), tolerance_(tolerance) {}
  void add(const EndIndexPoint& p, int curve) { cells_[key(p, 0, 0, 0)].push_back({p, curve}); }
  // Curves with an end near p, in ascending order.
  std::vector<int> near(const EndIndexPoint& p) const {
    std::vector<int> found;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          auto it = cells_.find(key(p, dx, dy, dz));
          if (it == cells_.end()) continue;
          for (const auto& [q, curve] : it->second)
            if (host::geom::distance2(p, q) <= tolerance_ * tolerance_) found.push_back(curve);
        }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
  }

 private:
  using Key = std::uint64_t;
  Key key(const EndIndexPoint& p, int dx, int dy, int dz) const {
    auto c = [&](double v, int d) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(v / cell_)) + d) & 0x1FFFFF; };
    return (c(p.x, dx) << 42) | (c(p.y, dy) << 21) | c(p.z, dz);
  }
  double cell_;
  double tolerance_;
  std::unordered_map<Key, std::vector<std::pair<EndIndexPoint, int>>> cells_;
};


}  // namespace host::toolkit_detail
