// What a creation added below a tree of the setup: the tags of the root and
// everything below it before and after the creation. The create dialogs'
// commit takes it over the geometry root to find the feature geometry that
// a new geometry group brought with it. Each set is the tree's tags,
// ascending, in one block (no allocation per object), so taking it costs a
// walk of the tree and a sort of its tags.
#pragma once

#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/geom/part.hpp"  // tag_t

struct UI_ONT_creation_snapshot_s {
  enum State : int { kNew = 0, kBeforeTaken = 1, kAfterTaken = 2 };

  explicit UI_ONT_creation_snapshot_s(PARAM* tree_root) : root(tree_root) {}

  // Takes the "before" set (again, when asked again before the after set).
  void take_before();
  // The tags of the after set that the before set lacks whose objects are of
  // the class (or derive from it), ascending. The after set is taken the
  // first time this is asked. Without a before set nothing counts as new
  // (every object would). An error while the objects are examined is
  // converted to the host's severe error with this file and line, noted in
  // the host's log, and ends the examination: the objects found so far are
  // answered.
  std::vector<tag_t> new_objects(int class_id);

  PARAM* root = nullptr;
  int state = kNew;
  std::vector<tag_t> before;  // ascending
  std::vector<tag_t> after;   // ascending
};
