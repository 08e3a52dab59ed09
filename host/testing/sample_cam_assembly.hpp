// The sample part machined twice in one setup (the multiple-parts status
// 2), added on request: the user's root part becomes an assembly whose root
// occurrence holds two instances of the sample block, SAMPLE_BLOCK_1 and
// SAMPLE_BLOCK_2 (in this order), and the setup's status becomes 2. The
// sample's features must be added first (add_sample_features): DRILLING
// machines the four holes, so each instance has four feature-operation
// objects.
#pragma once

#include <array>

#include "host/geom/part.hpp"
#include "sample_features.hpp"

namespace host::testing {

struct SampleCamAssembly {
  tag_t root = NULL_TAG;
  std::array<tag_t, 2> instances{};
};
SampleCamAssembly add_sample_cam_assembly(const SampleFeatures& features);

// A setup of many feature operations for benchmarks: `operations` drilling
// operations under PROGRAM and MCS_MILL, each machining `features_each`
// new hole features, in a setup that machines `instances` instances.
struct SizedCamAssembly {
  SampleCamAssembly assembly;
  int entries = 0;  // operations x features_each x instances (the sample's DRILLING adds its own)
};
SizedCamAssembly build_sized_cam_assembly(SETUP& setup, const SampleObjects& objects, int operations,
                                          int features_each, int instances);

}  // namespace host::testing
