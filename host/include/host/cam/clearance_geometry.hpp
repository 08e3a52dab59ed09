// Clearance geometry of a parameter object: the list of entries that say
// what its clearance is made of. A plane entry (kind 20) refers to a plane
// object of the part; entries of other kinds refer to other geometry.
#pragma once

#include <memory>
#include <vector>

#include "host/cam/param_fwd.hpp"
#include "host/geom/part.hpp"

namespace ZQS::Cam {

// The kind number of a plane entry.
inline constexpr int CLRGEOM_KIND_PLANE = 20;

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

// The object's clearance-geometry list (empty when it holds none).
ZQS::Cam::ClrgeomList CAM_ask_clrgeom_list(const ZQS::PARAM* object);
// Replaces the object's list; an empty list removes it.
void CAM_set_clrgeom_list(const ZQS::PARAM* object, ZQS::Cam::ClrgeomList list);
