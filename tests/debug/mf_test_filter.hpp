// A filter for the end of a test's MF list: it notes the type of every
// event that reaches it in the vector the test points `mf_test::passed` at.
#pragma once

#include <vector>

#include "host/cam/mf_list.hpp"

namespace mf_test {

inline std::vector<int>* passed = nullptr;

inline int behind(CEVENT_s* event, RING_node_s* node) {
  if (passed) passed->push_back(event->type);
  return MF_output_event(event, node->next);
}

}  // namespace mf_test
