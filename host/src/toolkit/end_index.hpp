// The host toolkit's index of curve ends: the ends of curves in cells twice
// the chaining tolerance wide, so that an end within the tolerance of another
// lies in its cell or, along each axis, the neighbour on the side it is
// nearer to (a look-up reads eight cells, not twenty-seven).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/geom/math.hpp"

namespace host::toolkit_detail {

using EndIndexPoint = host::geom::Vec3;

// Ends of curves in cells: an end within the tolerance of another lies in a
// cell next to its own. The ends are added first and then looked up: the
// first look-up groups them by cell in one array (a count and a placement,
// no sort), and the cells are found in one flat table of runs (open
// addressing, no node per cell), so that a look-up reads a few slots of the
// table and a cell's ends in one run.
class EndIndex {
 public:
  explicit EndIndex(double tolerance) : cell_(2 * (tolerance > 0 ? tolerance : 1e-9)), tolerance_(tolerance) {}
  // Room for this many ends, when known, so that adding them moves none.
  void reserve(std::size_t ends) { ends_.reserve(ends); }
  void add(const EndIndexPoint& p, int curve) {
    ends_.push_back({key(p, 0, 0, 0), p, curve});
    grouped_ = false;
  }
  // Curves with an end near p, in ascending order.
  std::vector<int> near(const EndIndexPoint& p) const {
    std::vector<int> found;
    for_each_near(p, [&found](int curve) { found.push_back(curve); });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
  }
  // Each curve with an end near p, once per such end, in no order: for a
  // look-up that keeps only some of them (a walk takes the first unused
  // one), without a list made, sorted and freed per look-up.
  template <class Visit>
  void for_each_near(const EndIndexPoint& p, Visit visit) const {
    if (!grouped_) group();
    // Along each axis the point's cell and the neighbour on its nearer side;
    // both neighbours when the point lies at the middle of its cell (within
    // a margin for rounding).
    int low[3], high[3];
    const double at[3] = {p.x / cell_, p.y / cell_, p.z / cell_};
    for (int a = 0; a < 3; ++a) {
      const double within = at[a] - std::floor(at[a]);
      low[a] = within < 0.5 + kMargin ? -1 : 0;
      high[a] = within > 0.5 - kMargin ? 1 : 0;
    }
    for (int dx = low[0]; dx <= high[0]; ++dx)
      for (int dy = low[1]; dy <= high[1]; ++dy)
        for (int dz = low[2]; dz <= high[2]; ++dz) {
          const Run* run = find(key(p, dx, dy, dz));
          if (!run) continue;
          for (std::uint32_t i = run->first; i < run->end; ++i)
            if (host::geom::distance2(p, ends_[i].point) <= tolerance_ * tolerance_) visit(ends_[i].curve);
        }
  }

 private:
  using Key = std::uint64_t;
  static constexpr double kMargin = 1e-6;  // of a cell's width
  struct End {
    Key key;
    EndIndexPoint point;
    int curve;
  };
  // A cell's ends: ends_[first] up to ends_[end]. `held` is the cell's key
  // + 1 (keys take 63 bits), 0 in a free slot.
  struct Run {
    Key held = 0;
    std::uint32_t first = 0, end = 0;
  };
  Key key(const EndIndexPoint& p, int dx, int dy, int dz) const {
    auto c = [&](double v, int d) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(v / cell_)) + d) & 0x1FFFFF; };
    return (c(p.x, dx) << 42) | (c(p.y, dy) << 21) | c(p.z, dz);
  }
  // The eight cells of a block two cells wide along each axis have
  // neighbouring homes, so that the cells of one look-up share a few cache
  // lines of the table.
  // The block's number is mixed so that every bit of it reaches the low
  // bits the mask keeps: a multiplication alone leaves them to the key's
  // low bits only, and ends along one axis (whose cell number sits in the
  // key's high bits) then all share a few homes, one run of the table.
  std::size_t home(Key k) const {
    constexpr Key kLowBits = (Key{1} << 42) | (Key{1} << 21) | 1;
    Key block = k & ~kLowBits;
    block = (block ^ (block >> 33)) * 0xFF51AFD7ED558CCDull;
    block = (block ^ (block >> 33)) * 0xC4CEB9FE1A85EC53ull;
    block ^= block >> 33;
    const Key within = (k >> 40 & 4) | (k >> 20 & 2) | (k & 1);
    return static_cast<std::size_t>(block << 3 | within) & (runs_.size() - 1);
  }
  // The cell's slot: its own, or the free one where it would go.
  std::size_t slot(Key k) const {
    std::size_t at = home(k);
    while (runs_[at].held != 0 && runs_[at].held != k + 1) at = (at + 1) & (runs_.size() - 1);
    return at;
  }
  const Run* find(Key k) const {
    if (runs_.empty()) return nullptr;
    const Run& run = runs_[slot(k)];
    return run.held != 0 ? &run : nullptr;
  }
  // Places the ends cell by cell: each cell's run of ends_, the table at
  // most half full. The runs follow the order in which their cells were
  // first added, so that ends added near one another (a chain's curves, one
  // after the next) are read from neighbouring runs.
  void group() const {
    // Ends mostly share their cell with another (a chain's curves meet):
    // room for half as many cells as ends first, doubled when they fill it.
    std::size_t size = 16;
    while (size < ends_.size()) size *= 2;
    runs_.assign(size, Run{});
    std::vector<std::uint32_t> first_added;  // the cells' slots
    for (const End& e : ends_) {
      if (2 * (first_added.size() + 1) > runs_.size()) grow(first_added);
      const std::size_t at = slot(e.key);
      Run& run = runs_[at];
      if (run.held == 0) first_added.push_back(static_cast<std::uint32_t>(at));
      run.held = e.key + 1;
      ++run.end;  // the count while counting
    }
    std::uint32_t next = 0;
    for (const std::uint32_t at : first_added) {
      Run& run = runs_[at];
      run.first = next;
      next += run.end;
      run.end = run.first;  // the place of the cell's next end while placing
    }
    std::vector<End> placed(ends_.size());
    for (const End& e : ends_) placed[runs_[slot(e.key)].end++] = e;
    ends_.swap(placed);
    grouped_ = true;
  }
  // Twice the room; the cells counted so far move to their new slots (in
  // the order they were first added).
  void grow(std::vector<std::uint32_t>& first_added) const {
    std::vector<Run> old(2 * runs_.size());
    old.swap(runs_);
    for (std::uint32_t& at : first_added) {
      const Run& run = old[at];
      at = static_cast<std::uint32_t>(slot(run.held - 1));
      runs_[at] = run;
    }
  }
  double cell_;
  double tolerance_;
  // Grouped on the first look-up after an addition (a look-up only reads).
  mutable std::vector<End> ends_;
  mutable std::vector<Run> runs_;
  mutable bool grouped_ = true;
};

}  // namespace host::toolkit_detail
