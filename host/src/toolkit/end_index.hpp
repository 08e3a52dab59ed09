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
  explicit EndIndex(double tolerance) { reset(tolerance); }
  // Empty, for ends within a new tolerance; the room taken by the ends and
  // cells so far is kept for the ends added next (an index kept for many
  // look-ups of large picks does not ask the system for it again each time).
  void reset(double tolerance) {
    cell_ = 2 * (tolerance > 0 ? tolerance : 1e-9);
    tolerance_ = tolerance;
    ends_.clear();
    placed_at_.clear();
    slots_.clear();
    cell_keys_.clear();
    cell_start_.clear();
    held_.assign(1, 0);
    grouped_ = true;
  }
  // Room for this many ends, when known, so that adding them moves none.
  void reserve(std::size_t ends) { ends_.reserve(ends); }
  void add(const EndIndexPoint& p, int curve) {
    ends_.push_back({p, curve, 0});
    grouped_ = false;
  }
  // Curves with an end near p, in ascending order.
  std::vector<int> near(const EndIndexPoint& p) const {
    std::vector<int> found;
    near(p, found);
    return found;
  }
  // The same into `found` (its room kept: a walk that looks up at every
  // step makes no list per step).
  void near(const EndIndexPoint& p, std::vector<int>& found) const {
    found.clear();
    for_each_near(p, [&found](int curve) { found.push_back(curve); });
    ascending(found);
  }
  // Curves with an end near the end added `added`-th (counted from 0 in the
  // order added), in ascending order: near() of that end's point.
  std::vector<int> near_end(std::size_t added) const {
    std::vector<int> found;
    near_end(added, found);
    return found;
  }
  void near_end(std::size_t added, std::vector<int>& found) const {
    found.clear();
    for_each_near_end(added, [&found](int curve) { found.push_back(curve); });
    ascending(found);
  }
  // Each curve with an end near p, once per such end, in no order: for a
  // look-up that keeps only some of them (a walk takes the first unused
  // one), without a list made, sorted and freed per look-up.
  template <class Visit>
  void for_each_near(const EndIndexPoint& p, Visit visit) const {
    if (!grouped_) group();
    visit_cells(p, nullptr, visit);
  }
  // The point of the end added `added`-th.
  const EndIndexPoint& end_point(std::size_t added) const {
    if (!grouped_) group();
    return ends_[placed_at_[added]].point;
  }
  // for_each_near() of the end added `added`-th. The end knows its own
  // cell, so only the neighbouring cells are looked up in the table: a walk
  // along a chain, whose every step starts at an end, reads no slot of the
  // table for the cell it stands in.
  template <class Visit>
  void for_each_near_end(std::size_t added, Visit visit) const {
    if (!grouped_) group();
    const End& end = ends_[placed_at_[added]];
    visit_cells(end.point, &end.cell, visit);
  }

 private:
  using Key = std::uint64_t;
  static void ascending(std::vector<int>& found) {
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
  }
  // Visits the ends within the tolerance of p in its cell and the
  // neighbouring ones: along each axis the point's cell and the neighbour on
  // its nearer side; both neighbours when the point lies at the middle of
  // its cell (within a margin for rounding). `own`, when known, is the
  // number of the point's own cell, not looked up again.
  template <class Visit>
  void visit_cells(const EndIndexPoint& p, const std::uint32_t* own, Visit& visit) const {
    int low[3], high[3];
    std::int64_t cell[3];  // the point's cell along each axis, worked out once for all its neighbours
    const double at[3] = {p.x / cell_, p.y / cell_, p.z / cell_};
    for (int a = 0; a < 3; ++a) {
      const double whole = std::floor(at[a]);
      cell[a] = static_cast<std::int64_t>(whole);
      const double within = at[a] - whole;
      low[a] = within < 0.5 + kMargin ? -1 : 0;
      high[a] = within > 0.5 - kMargin ? 1 : 0;
    }
    for (int dx = low[0]; dx <= high[0]; ++dx)
      for (int dy = low[1]; dy <= high[1]; ++dy)
        for (int dz = low[2]; dz <= high[2]; ++dz) {
          std::uint32_t number = 0;
          if (own && dx == 0 && dy == 0 && dz == 0) {
            number = *own;
          } else {
            const Key k = key_of(cell[0] + dx, cell[1] + dy, cell[2] + dz);
            if (!may_hold(k)) continue;
            const std::uint32_t* found = find(k);
            if (!found) continue;
            number = *found - 1;
          }
          for (std::uint32_t i = cell_start_[number]; i < cell_start_[number + 1]; ++i)
            if (host::geom::distance2(p, ends_[i].point) <= tolerance_ * tolerance_) visit(ends_[i].curve);
        }
  }
  static constexpr double kMargin = 1e-6;  // of a cell's width
  // An end, and once grouped the number of its cell (the cells numbered in
  // the order of their runs, which cell_start_ gives). Its key is worked out
  // again from the point when the ends are grouped, so that a walk reads 32
  // bytes an end, not 40.
  struct End {
    EndIndexPoint point;
    int curve;
    std::uint32_t cell;
  };
  // A cell's slot holds its number + 1 (0: a free slot), its key is
  // cell_keys_[cell], and its ends are ends_[cell_start_[cell]] up to
  // ends_[cell_start_[cell + 1]]: four bytes a slot, so that the table a
  // grouping clears and a walk reads is small. Once a cell is in the table
  // its slot is not written again: the runs are placed, and the held bits
  // set, from arrays in the order the cells were first added, not through
  // the table, whose slots lie anywhere in it.
  Key key(const EndIndexPoint& p) const {
    auto c = [&](double v) { return static_cast<std::int64_t>(std::floor(v / cell_)); };
    return key_of(c(p.x), c(p.y), c(p.z));
  }
  static Key key_of(std::int64_t x, std::int64_t y, std::int64_t z) {
    auto c = [](std::int64_t v) { return static_cast<std::uint64_t>(v) & 0x1FFFFF; };
    return (c(x) << 42) | (c(y) << 21) | c(z);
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
    return static_cast<std::size_t>(block << 3 | within) & (slots_.size() - 1);
  }
  // The cell's slot: its own, or the free one where it would go.
  std::size_t slot(Key k) const {
    std::size_t at = home(k);
    while (slots_[at] != 0 && cell_keys_[slots_[at] - 1] != k) at = (at + 1) & (slots_.size() - 1);
    return at;
  }
  // The cells that hold ends, one bit each at a place mixed from the key (a
  // bit may stand for more than one cell): most cells a look-up reads hold
  // none (the neighbours beside a point, the layer a flat pick does not
  // reach), and this small array, not a slot anywhere in the table, tells so.
  std::size_t held_bit(Key k) const {
    k = (k ^ (k >> 33)) * 0xFF51AFD7ED558CCDull;
    k = (k ^ (k >> 33)) * 0xC4CEB9FE1A85EC53ull;
    return static_cast<std::size_t>(k ^ (k >> 33)) & (64 * held_.size() - 1);
  }
  bool may_hold(Key k) const {
    const std::size_t bit = held_bit(k);
    return (held_[bit / 64] >> (bit % 64) & 1) != 0;
  }
  // The cell's slot (its number + 1), null for a cell that holds no end.
  const std::uint32_t* find(Key k) const {
    if (slots_.empty()) return nullptr;
    const std::uint32_t& held = slots_[slot(k)];
    return held != 0 ? &held : nullptr;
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
    slots_.assign(size, 0);
    // Each end's cell by its number in the order first added, and each
    // cell's count of ends: the placing then reads these in the ends' order
    // and not the table again at each end's slot.
    std::vector<std::uint32_t>& cell_of = work_.cell_of;
    std::vector<std::uint32_t>& count = work_.count;
    std::vector<Key>& keys = cell_keys_;  // by cell number
    keys.clear();
    cell_of.resize(ends_.size());
    count.clear();
    // An end in the cell of the end before it (where one curve of a chain
    // added in order meets the next) takes that cell without a look-up in
    // the table, whose slots lie anywhere in it.
    Key previous = 0;
    std::uint32_t previous_cell = 0;
    for (std::size_t i = 0; i < ends_.size(); ++i) {
      const Key k = key(ends_[i].point);
      if (i > 0 && k == previous) {
        cell_of[i] = previous_cell;
        ++count[previous_cell];
        continue;
      }
      if (2 * (keys.size() + 1) > slots_.size()) grow();
      std::uint32_t& held = slots_[slot(k)];
      if (held == 0) {
        keys.push_back(k);
        held = static_cast<std::uint32_t>(keys.size());
        count.push_back(0);
      }
      const std::uint32_t cell = held - 1;
      cell_of[i] = cell;
      ++count[cell];
      previous = k;
      previous_cell = cell;
    }
    cell_start_.resize(keys.size() + 1);
    cell_start_[0] = 0;
    for (std::size_t c = 0; c < keys.size(); ++c) {
      cell_start_[c + 1] = cell_start_[c] + count[c];
      count[c] = cell_start_[c];  // the place of the cell's next end while placing
    }
    // 32 bits or more per cell: a cell that holds none seldom shares a bit
    // with one that does, and a look-up's neighbouring cells, most of them
    // empty, seldom send it to the table.
    std::size_t words = 1;
    while (64 * words < 32 * keys.size()) words *= 2;
    held_.assign(words, 0);
    for (const Key k : keys) {
      const std::size_t bit = held_bit(k);
      held_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    std::vector<End>& placed = work_.placed;
    placed.resize(ends_.size());
    // ends_ holds the ends placed by the last grouping, then those added
    // since: an end's new place follows from its place in ends_.
    std::vector<std::uint32_t>& now_at = cell_of;  // each end's new place, by its place in ends_
    for (std::size_t i = 0; i < ends_.size(); ++i) {
      const std::uint32_t cell = cell_of[i];
      const std::uint32_t at = count[cell]++;
      placed[at] = ends_[i];
      placed[at].cell = cell;
      now_at[i] = at;
    }
    const std::size_t placed_before = placed_at_.size();
    for (std::size_t a = 0; a < placed_before; ++a) placed_at_[a] = now_at[placed_at_[a]];
    placed_at_.resize(ends_.size());
    for (std::size_t a = placed_before; a < ends_.size(); ++a) placed_at_[a] = now_at[a];
    ends_.swap(placed);
    grouped_ = true;
  }
  // Twice the room; the cells counted so far take their new slots (in the
  // order they were first added).
  void grow() const {
    slots_.assign(2 * slots_.size(), 0);
    for (std::size_t c = 0; c < cell_keys_.size(); ++c) slots_[slot(cell_keys_[c])] = static_cast<std::uint32_t>(c + 1);
  }
  // The arrays a grouping works in, kept with their room for the next one.
  struct Grouping {
    std::vector<End> placed;
    std::vector<std::uint32_t> cell_of, count;
  };
  double cell_ = 0.0;
  double tolerance_ = 0.0;
  // Grouped on the first look-up after an addition (a look-up only reads).
  mutable std::vector<End> ends_;
  mutable std::vector<std::uint32_t> slots_;
  mutable std::vector<Key> cell_keys_;  // by cell number
  mutable std::vector<std::uint32_t> cell_start_;  // by cell number, and one past the last
  mutable std::vector<std::uint32_t> placed_at_;  // each end's place in ends_, in the order added
  mutable std::vector<std::uint64_t> held_ = std::vector<std::uint64_t>(1, 0);
  mutable bool grouped_ = true;
  mutable Grouping work_;
};

}  // namespace host::toolkit_detail
