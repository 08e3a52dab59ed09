#include "navigator/ui_ont_create_snapshot.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <utility>

#include "host/ask_ahead.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "platform/error.hpp"

namespace {

// Sorts tags ascending a byte at a time (least significant first, each pass
// stable), skipping the bytes all tags share. The tags of a tree walk come in
// long interleaved runs (a group's members were made a whole round of groups
// apart), on which a comparison sort's branches are mispredicted more the
// larger the tree: its cost per tag grew about fourfold from a thousand
// tags to ten thousand. Each pass here costs the same per tag at any size.
void sort_tags(std::vector<tag_t>& tags) {
  constexpr int kBytes = sizeof(tag_t);
  constexpr std::size_t kValues = 256;
  if (tags.size() < 2) return;
  std::array<std::array<std::size_t, kValues>, kBytes> counts{};
  for (tag_t tag : tags)
    for (int b = 0; b < kBytes; ++b) ++counts[b][(tag >> (8 * b)) & 0xff];
  std::vector<tag_t> sorted(tags.size());
  for (int b = 0; b < kBytes; ++b) {
    std::array<std::size_t, kValues>& at = counts[b];
    if (at[(tags.front() >> (8 * b)) & 0xff] == tags.size()) continue;
    std::size_t start = 0;
    for (std::size_t& count : at) start += std::exchange(count, start);
    for (tag_t tag : tags) sorted[at[(tag >> (8 * b)) & 0xff]++] = tag;
    tags.swap(sorted);
  }
}

// How far ahead of the object it reads the walk of a level asks for the
// objects to come: far enough for the fetches to overlap, near enough that
// what was fetched is still in the cache when it is read.
constexpr std::size_t kFetchAhead = 16;

// Fills the set with the tags of the root and every object below it
// (members of members ...), ascending. The tree is walked a level at a time
// (no recursion, so deep trees stay off the call stack). The members of a
// group may lie anywhere in the setup (operations are given to groups in
// turn, so consecutive members were made far apart), and once the setup
// outgrows the cache each object read waits for memory: the walk of a level
// asks early for the objects it reads next, so that their fetches overlap
// instead of following one another.
void take(PARAM* root, std::vector<tag_t>& tags) {
  tags.clear();
  if (!root) return;
  std::vector<PARAM*> level{root};
  std::vector<PARAM*> below;
  while (!level.empty()) {
    below.clear();
    for (std::size_t i = 0; i < level.size(); ++i) {
      if (i + kFetchAhead < level.size()) host::ask_line_ahead(level[i + kFetchAhead]);
      tags.push_back(level[i]->GetTag());
      const std::vector<PARAM*>& members = CAM_ask_members(level[i]);
      if (!members.empty()) below.insert(below.end(), members.begin(), members.end());
    }
    level.swap(below);
  }
  sort_tags(tags);
  tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
}

}  // namespace

void UI_ONT_creation_snapshot_s::take_before() {
  take(root, before);
  state = kBeforeTaken;
}

std::vector<tag_t> UI_ONT_creation_snapshot_s::new_objects(int class_id) {
  std::vector<tag_t> found;
  if (state == kNew) return found;
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    if (state != kAfterTaken) {
      take(root, after);
      state = kAfterTaken;
    }
    // Both sets ascending: one walk through each, side by side, finds the
    // tags the before set lacks (no search per tag).
    auto known = before.begin();
    for (tag_t tag : after) {
      while (known != before.end() && *known < tag) ++known;
      if (known != before.end() && *known == tag) continue;
      if (CAM_is_of_class(CSO_ask_object_of_tag(tag), class_id)) found.push_back(tag);
    }
  }, [](const host::Error& error) {
    ERROR_note(__FILE__, __LINE__, std::string("new objects of the creation: ") + error.what());
  });
  return found;  // ascending, as the after set
}
