// Polyhedral solids for the topology core: boxes of six planar faces whose
// loops share twelve line edges, each face's surface normal pointing out.
#pragma once

#include <array>
#include <string>
#include <vector>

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
// A solid body whose members are the faces.
tag_t make_sample_body(const std::vector<tag_t>& faces, const std::string& name);
// An open pocket sunk into the box's top: the floor and four walls of a box
// from `low` to `high` (its x and y) and the top's height, whose own top is
// left out; its rim becomes the box top's hole loop. Answers the pocket's
// five faces.
std::vector<tag_t> add_sample_pocket(const SampleBox& box, const host::geom::Vec3& low, const host::geom::Vec3& high,
                                     const std::string& prefix);

}  // namespace host::testing
