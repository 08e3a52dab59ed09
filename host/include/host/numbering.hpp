// Numbers of distinct keys, kept in the host's open set: an entry holds a
// key's hash and its number + 1, and the caller compares its key with the
// key it numbered, so that numbering thousands of keys (edges, references)
// allocates one array (grown as it fills) and reads one short run of it per
// key, not a bucket and a node.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/open_set.hpp"

namespace host {

class Numbering {
 public:
  // The number of the key equal to this one (`same(number)`), or else
  // `fresh`, which the key then takes.
  template <class Same>
  int number(std::size_t hash, int fresh, Same same) {
    const int held = find(hash, same);
    if (held >= 0) return held;
    numbers_.insert({fold(hash), static_cast<std::uint32_t>(fresh) + 1});
    return fresh;
  }
  // The number of the key `same` takes; -1 when none was numbered.
  template <class Same>
  int find(std::size_t hash, Same same) const {
    const Entry probe{fold(hash), 0};
    int found = -1;
    numbers_.find_in_run(EntryHome{}(probe), [&](const Entry& entry) {
      if (entry.hash != probe.hash || !same(static_cast<int>(entry.number - 1))) return false;
      found = static_cast<int>(entry.number - 1);
      return true;
    });
    return found;
  }
  // Room for `count` keys at once: a walk that knows how many keys it may
  // number fills one table instead of copying it into larger ones as it grows.
  void reserve(std::size_t count) { numbers_.reserve(count); }
  // Forgets every key; the table keeps its room for the keys numbered next.
  void clear_keeping_room() { numbers_.clear_keeping_room(); }

 private:
  struct Entry {
    std::uint32_t hash = 0;
    std::uint32_t number = 0;  // the number + 1: {0, 0} marks a free slot
    bool operator==(const Entry&) const = default;
  };
  struct EntryHome {
    std::size_t operator()(const Entry& entry) const { return home_of_word(entry.hash); }
  };
  static std::uint32_t fold(std::size_t hash) { return static_cast<std::uint32_t>(hash ^ (hash >> 32)); }
  OpenSet<Entry, EntryHome> numbers_;
};

}  // namespace host
