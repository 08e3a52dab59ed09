// The sample part's machining features, added on request so that the
// sample stays as the tests that list it know it: the four hole features
// that DRILLING machines (HOLE_1 to HOLE_4, type "HOLE") and a pocket feature
// (POCKET_1, type "POCKET"), all pointing along +Z; two feature groups,
// HOLE_GROUP (taking "HOLE", with the four holes) and POCKET_GROUP (taking
// "POCKET", with the pocket), feature geometry groups below WORKPIECE; and a second MCS, MCS_SIDE (tool axis +X),
// beside MCS_MILL (tool axis +Z). The block becomes the work part
// ("sample_block.prt") when none is loaded.
#pragma once

#include <array>
#include <string>

#include "host/cam/fbm_geom.hpp"
#include "host/cam/features.hpp"
#include "sample_setup.hpp"

namespace host::testing {

struct SampleFeatures {
  std::array<ZQS::NCFEAT*, 4> holes{};
  ZQS::NCFEAT* pocket = nullptr;
  PARAM* hole_group = nullptr;
  PARAM* pocket_group = nullptr;
  PARAM* mcs_side = nullptr;
};
SampleFeatures add_sample_features(SETUP& setup, const SampleObjects& objects);

// The work part as an assembly, on request: its root occurrence with the
// components bracket.prt (it holds POCKET_1), fixture_asm.prt (an assembly
// of clamp.prt, suppressed, and pin.prt, hidden) and cover.prt (not loaded).
struct SampleAssembly {
  tag_t root = NULL_TAG, bracket = NULL_TAG, fixture = NULL_TAG, clamp = NULL_TAG, pin = NULL_TAG, cover = NULL_TAG;
};
SampleAssembly add_sample_assembly(const SampleFeatures& features);

// The features' attributes, on request (the details panel's sample): each
// hole has DIAMETER 10.0, DEPTH 20.0, COUNT 1, THREADED false, TOOL_NAME
// "drill" (own values), NOTE (a text with no value), its place X_POSITION
// 10 * (n - 1), Y_POSITION and Z_POSITION 0 and the orientation
// X/Y/Z_ORIENTATION_D 0, 0, -1 (own values), and a coordinate system (a
// transform) at that place with z along +Z; the pocket has DEPTH 5.0 and
// COUNT 1.
void add_sample_feature_attributes(const SampleFeatures& features);

}  // namespace host::testing
