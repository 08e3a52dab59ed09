// Polyhedral solids for the topology core: boxes of six planar faces whose
// loops share twelve line edges, each face's surface normal pointing out.
#pragma once

#include <array>
#include <string>

#include "host/geom/part.hpp"

namespace host::testing {

struct SampleBox {
  // Bottom (-Z), top (+Z), front (-Y), back (+Y), left (-X), right (+X).
  std::array<tag_t, 6> faces{};
  std::array<tag_t, 12> edges{};
};
// A box from corner `low` to corner `high`, its faces named PREFIX_BOTTOM,
// PREFIX_TOP, PREFIX_FRONT, PREFIX_BACK, PREFIX_LEFT, PREFIX_RIGHT.
SampleBox make_sample_box(const host::geom::Vec3& low, const host::geom::Vec3& high, const std::string& prefix);

}  // namespace host::testing
