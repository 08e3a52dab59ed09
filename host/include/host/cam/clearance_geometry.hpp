// Clearance geometry of a parameter object: the list of entries that say
// what its clearance is made of. A plane entry (kind 20) refers to a plane
// object of the part; entries of other kinds refer to other geometry. The
// kinds (point, plane, sphere, cylinder) and the values of one piece are
// those the non-cutting moves keep in their clearance list too.
#pragma once

#include <memory>
#include <vector>

#include "host/cam/param_fwd.hpp"
#include "host/geom/part.hpp"

namespace ZQS::Cam {

// The kinds of clearance geometry: a point, a plane, a sphere, a cylinder.
inline constexpr int CLRGEOM_KIND_NONE = 0;
inline constexpr int CLRGEOM_KIND_POINT = 10;
inline constexpr int CLRGEOM_KIND_PLANE = 20;
inline constexpr int CLRGEOM_KIND_SPHERE = 30;
inline constexpr int CLRGEOM_KIND_CYLINDER = 40;

class Clrgeom {
 public:
  explicit Clrgeom(int kind) : kind_(kind) {}
  virtual ~Clrgeom() = default;
  int kind() const { return kind_; }

 private:
  int kind_;
};

class ClrgeomPlane : public Clrgeom {
 public:
  explicit ClrgeomPlane(tag_t plane) : Clrgeom(CLRGEOM_KIND_PLANE), plane_(plane) {}
  tag_t plane() const { return plane_; }

 private:
  tag_t plane_;
};

using ClrgeomList = std::vector<std::shared_ptr<Clrgeom>>;

}  // namespace ZQS::Cam

// The values of one piece of clearance geometry as the core keeps them for
// non-cutting moves (host/cam/noncutting_moves.hpp): the point (a point's
// position, a plane's origin, a sphere's or cylinder's centre), the normal
// or axis, the radius, the entity it was taken from (NULL_TAG when given by
// values), its kind, and for planes whether it is inherited.
struct CLGEOM_data_s {
  double point[3] = {0.0, 0.0, 0.0};
  double normal[3] = {0.0, 0.0, 1.0};
  double radius = 0.0;
  tag_t entity = NULL_TAG;
  int kind = ZQS::Cam::CLRGEOM_KIND_NONE;
  unsigned char inherited = 0;
};

// The object's clearance-geometry list (empty when it holds none).
ZQS::Cam::ClrgeomList CAM_ask_clrgeom_list(const ZQS::PARAM* object);
// Replaces the object's list; an empty list removes it.
void CAM_set_clrgeom_list(const ZQS::PARAM* object, ZQS::Cam::ClrgeomList list);
