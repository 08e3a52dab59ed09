// The wire-EDM boundary data the CAM core keeps with a wire-EDM operation:
// one object per boundary of the operation's geometry list, in list order,
// each with its four points (thread, retract, lead-in, lead-out: a point
// tag and whether it is shown). The objects are read through the interface
// IBndCustomData of the operation: its object list ("ObjectList") counted
// without a journal and read by position through the journalled interface.
#pragma once

#include <cstdint>
#include <vector>

#include "host/cam/param_fwd.hpp"

inline constexpr int WEDM_kBndPoints = 4;  // thread, retract, lead-in, lead-out

struct WEDM_bnd_point_s {
  std::uint32_t point = 0;
  bool shown = false;
};

// One object of the list.
struct WEDM_bnd_object_s {
  std::uint32_t tag = 0;
  std::uint32_t boundary = 0;  // the boundary object it belongs to (0: none yet)
  int axis_type = 2;           // 2 two-axis, 4 four-axis
  WEDM_bnd_point_s points[WEDM_kBndPoints];
};

namespace ZQS::Cam {

class IBndCustomData {
 public:
  // The unjournalled "ObjectList": how many objects it holds.
  int ObjectCount() const { return static_cast<int>(objects_.size()); }
  // The journalled "ObjectList": the object at a position; 0 outside the list.
  std::uint32_t Object(int index) const;
  // The tags of the objects, in order (the core and the synchronisation change it).
  std::vector<std::uint32_t>& Objects() { return objects_; }

 private:
  std::vector<std::uint32_t> objects_;
};

// The boundary data of a wire-EDM operation; null for other objects.
IBndCustomData* AskBndCustomData(const PARAM* object);

}  // namespace ZQS::Cam

// Whether the object is a wire-EDM operation whose boundaries carry this data
// (external and internal trim, no core, open profile, and the operation base).
bool WEDM_is_wire_edm_operation(const ZQS::PARAM* object);
// The axis type of the operation's boundaries (int attribute 4390 when it
// defines it, else 2).
int WEOP_ask_axis_type(const ZQS::PARAM* object);
inline constexpr int WEOP_ATT_AXIS_TYPE = 4390;
// Objects of the data: a new one for a boundary and axis type, the object
// of a tag (null when it names none), and deleting one.
std::uint32_t WEDM_create_bnd_object(std::uint32_t boundary, int axis_type);
WEDM_bnd_object_s* WEDM_ask_bnd_object(std::uint32_t tag);
void WEDM_delete_bnd_object(std::uint32_t tag);
