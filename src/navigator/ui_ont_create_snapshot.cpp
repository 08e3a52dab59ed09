#include "navigator/ui_ont_create_snapshot.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "platform/error.hpp"

namespace {

// Fills the set with the tags of the root and every object below it
// (members of members ...), ascending; an explicit stack keeps deep trees
// off the call stack.
void take(PARAM* root, std::vector<tag_t>& tags) {
  tags.clear();
  if (!root) return;
  std::vector<PARAM*> stack{root};
  while (!stack.empty()) {
    PARAM* next = stack.back();
    stack.pop_back();
    tags.push_back(next->GetTag());
    const std::vector<PARAM*>& members = CAM_ask_members(next);
    stack.insert(stack.end(), members.begin(), members.end());
  }
  std::sort(tags.begin(), tags.end());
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
