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
// tolerance of another lies in its cell or a neighbouring one. The ends are
// added first and then looked up: the first look-up groups them by cell in
// one array (a count and a placement, no sort), so that a cell's ends are
// read in one run and no cell allocates a list of its own.
class EndIndex {
 public:
  explicit EndIndex(double tolerance) : cell_(tolerance > 0 ? tolerance : 1e-9), tolerance_(tolerance) {}
  void add(const EndIndexPoint& p, int curve) {
    ends_.push_back({key(p, 0, 0, 0), p, curve});
    grouped_ = false;
  }
  // Curves with an end near p, in ascending order.
  std::vector<int> near(const EndIndexPoint& p) const {
    if (!grouped_) group();
    std::vector<int> found;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          auto it = runs_.find(key(p, dx, dy, dz));
          if (it == runs_.end()) continue;
          for (std::size_t i = it->second.first; i < it->second.second; ++i)
            if (host::geom::distance2(p, ends_[i].point) <= tolerance_ * tolerance_) found.push_back(ends_[i].curve);
        }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
  }

 private:
  using Key = std::uint64_t;
  struct End {
    Key key;
    EndIndexPoint point;
    int curve;
  };
  Key key(const EndIndexPoint& p, int dx, int dy, int dz) const {
    auto c = [&](double v, int d) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(v / cell_)) + d) & 0x1FFFFF; };
    return (c(p.x, dx) << 42) | (c(p.y, dy) << 21) | c(p.z, dz);
  }
  // Places the ends cell by cell: each cell's run [first, second) of ends_.
  void group() const {
    runs_.clear();
    runs_.reserve(ends_.size());
    for (const End& e : ends_) ++runs_[e.key].second;
    std::size_t next = 0;
    for (auto& [cell, run] : runs_) {
      run.first = next;
      next += run.second;
      run.second = run.first;  // the place of the cell's next end while placing
    }
    std::vector<End> placed(ends_.size());
    for (const End& e : ends_) placed[runs_[e.key].second++] = e;
    ends_.swap(placed);
    grouped_ = true;
  }
  double cell_;
  double tolerance_;
  // Grouped on the first look-up after an addition (a look-up only reads).
  mutable std::vector<End> ends_;
  mutable std::unordered_map<Key, std::pair<std::size_t, std::size_t>> runs_;
  mutable bool grouped_ = true;
};


}  // namespace host::toolkit_detail
