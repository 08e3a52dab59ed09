// What the inspection commands share: rings of the navigator's selection
// and the operations a command works on.
#pragma once

#include <vector>

#include "host/cam/object_ids.hpp"

struct RING_header_s;
struct UI_ONT_s;

namespace ui_inspont {

// Frees a selection ring of the navigator on every way out.
class SelectedRing {
 public:
  explicit SelectedRing(RING_header_s* ring) : ring_(ring) {}
  ~SelectedRing();
  SelectedRing(const SelectedRing&) = delete;
  SelectedRing& operator=(const SelectedRing&) = delete;
  RING_header_s* get() const { return ring_; }

 private:
  RING_header_s* ring_;
};

std::vector<PARAM*> objects_of(const RING_header_s* ring);

// The selected operations of the handle's view, or, when none is selected,
// every operation below each selected program group.
std::vector<PARAM*> selected_operations(UI_ONT_s* ont);

}  // namespace ui_inspont
