// The selected ranges of a path selection by the place of their last event
// in the path, each with its first event's place and its two end events
// beside it, so that a pick compares with a range's ends without reading the
// range's record (which lies wherever the object model put it). Kept as a short
// array of blocks, each a sorted array of at most kBlock entries, with the
// greatest key of every block in an array of its own: a look-up searches
// that array (a few KB, read by every pick) and then one block, so a pick
// reads a few cache lines of memory laid out in order rather than a tree
// node per level allocated among the ranges' own records. A block keeps its
// keys in an array beside its entries: the search reads 8 bytes a key (a
// block's keys in a few lines) instead of probing 40-byte entries spread
// over forty lines, and reads one entry at the end. An insertion moves at
// most one block's entries, and memory is taken a block at a time.
#pragma once

#include <cstddef>
#include <vector>

struct PATH_event_s;
namespace ZQS {
class PTHDSP;
}

class UI_PATH_SEL_lookup_s {
 public:
  struct Entry {
    // The places of the range's last and first events in the path (0 for
    // its first event, one more for each next one): a path's t-values grow
    // along it, so its ranges lie in the same order by either, and a place
    // comes from an event's address without a trip to memory.
    double last_key = 0.0;
    double first_key = 0.0;
    ZQS::PTHDSP* range = nullptr;
    PATH_event_s* first = nullptr;  // the range's first and last events
    PATH_event_s* last = nullptr;
  };
  // A place in the lookup; any insertion or erasure invalidates it.
  struct Place {
    std::size_t block = 0;
    std::size_t at = 0;
  };

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Empties the lookup and gives its memory back.
  void clear();

  bool is_end(Place place) const { return place.block >= blocks_.size(); }
  bool is_first(Place place) const { return place.block == 0 && place.at == 0; }
  // The place of the greatest key; the lookup must not be empty.
  Place last() const { return {blocks_.size() - 1, blocks_.back().keys.size() - 1}; }
  // The place before `place`, which must not be the first.
  Place previous(Place place) const;
  // The first entry whose key is not below t (an end place when none is).
  Place lower_bound(double t) const;
  // An entry; its key (last_key) changes only through rekey.
  Entry& operator[](Place place) { return blocks_[place.block].entries[place.at]; }
  const Entry& operator[](Place place) const { return blocks_[place.block].entries[place.at]; }
  // The entry keyed exactly t; null when there is none.
  const Entry* find(double t) const;

  // Adds an entry under its key, which no entry holds yet.
  void insert(const Entry& entry);
  // The same where the caller found the place already: `place` is
  // lower_bound(entry.last_key), an end place when the key is past every
  // key. A pick that looked its key up inserts without a second search.
  void insert(Place place, const Entry& entry);
  // The end place: the lower bound of a key past every key.
  Place end() const { return {blocks_.size(), 0}; }
  void erase(Place place);
  // Gives the entry at `place` the key t, which must leave it between its
  // neighbours (a range grown or shrunk at its end).
  void rekey(Place place, double t);

 private:
  static constexpr std::size_t kBlock = 64;
  struct Block {
    std::vector<double> keys;  // entries[k].last_key, searched without the entries
    std::vector<Entry> entries;
  };
  std::vector<Block> blocks_;       // none empty
  std::vector<double> block_last_;  // the greatest key of each block
  std::size_t size_ = 0;
};
