// The names of the objects a setup holds, kept by the setup as they come
// and go (made, removed, renamed, and each of these undone), so that
// whether a name is taken and which default name is free next are answered
// without reading the name of every object: at thousands of objects such a
// walk, several times per new object, left the cache at every object.
// The index is made the first time a name is looked for (a setup that is
// only built and walked never pays for it) and kept from then on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/cam/object_ids.hpp"
#include "host/open_set.hpp"

struct SETUP;

namespace host::cam {

class NameIndex {
 public:
  // The setup's index, made first when it was not yet.
  static const NameIndex& of(const SETUP& setup);

  // An object now held, under its name as it is now.
  void add(const PARAM* object);
  // An object no longer held under `name`, the name it was added under.
  // The names that go free lower the next default names looked for.
  void remove(const PARAM* object, std::string_view name);
  // The look-ups, on an index made (of()).
  // Whether an object held has the name (letter case ignored).
  bool contains(std::string_view name) const;
  // The first of `base`, base_1, base_2 ... that no object held has (letter
  // case ignored), each cut to CAM_NAME_MAX_LENGTH with its suffix kept
  // whole. Looked for from where the last look for that base ended, unless
  // a name of it went free since: the n-th new object of one kind costs a
  // look-up or two, not n.
  std::string first_free(std::string_view base) const;

  // The n-th of the names first_free looks at (the base for 0).
  static std::string nth_name(std::string_view base, std::size_t n);

 private:
  struct Entry {
    std::uint64_t hash = 0;
    const PARAM* object = nullptr;  // {0, null} marks a free slot
    bool operator==(const Entry&) const = default;
  };
  struct EntryHome {
    std::size_t operator()(const Entry& entry) const { return static_cast<std::size_t>(entry.hash); }
  };
  static std::uint64_t hash_of(std::string_view name);
  // Lowers what first_free knows of the bases `name` is a default name of.
  void free_name(std::string_view name);

  // Nothing is kept until the index is made.
  mutable bool made_ = false;
  mutable OpenSet<Entry, EntryHome> entries_;
  // By base (upper case, cut to CAM_NAME_MAX_LENGTH): the number below which
  // every default name of the base is taken.
  mutable std::unordered_map<std::string, std::size_t> taken_below_;
};

}  // namespace host::cam
