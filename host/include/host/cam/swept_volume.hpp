// Swept volumes of operations: the space that an operation's tool occupies
// while it follows the tool path. A volume belongs to its operation (one at
// most) and is brought up to date by the part update after it was logged.
//
// The volume is kept as the motions' tool cylinders (tip to tip plus the
// tool's diameter up the axis, tool radius about it) and their bounding box;
// that is what the display and later checks of the stand-in need.
#pragma once

#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"

namespace ZQS::Cam {

class ToolPathVolume {
 public:
  // Makes the operation's volume from its path (an unloaded path is loaded
  // first) and answers it; the operation's existing volume is answered as it
  // is. Raises host::Error CAM_kSweptVolumeError for an object that is not
  // an operation, an operation without a path or without a tool.
  static ToolPathVolume* Create(PARAM* operation);

  tag_t tag() const { return tag_; }
  PARAM* operation() const { return operation_; }
  // The bounding box of the swept space (meaningful when cylinders() is not 0).
  const host::geom::Vec3& low() const { return low_; }
  const host::geom::Vec3& high() const { return high_; }
  // The number of tool positions swept (one per motion).
  std::size_t cylinders() const { return cylinders_; }
  // How many times the volume was computed (1 after Create).
  int revision() const { return revision_; }
  // Computes the volume again from the operation's current path.
  void Update();

  explicit ToolPathVolume(PARAM* operation);

 private:
  PARAM* operation_;
  tag_t tag_ = NULL_TAG;
  host::geom::Vec3 low_, high_;
  std::size_t cylinders_ = 0;
  int revision_ = 0;
};

// The CAM core's factory of cut-volume previews: one per context, made on
// the first GetInstance and kept until DeleteInstance.
class VolumeFactory {
 public:
  static VolumeFactory* GetInstance();
  // Whether the factory exists now (asking makes nothing).
  static bool HasInstance();
  // Deletes the factory; nothing when there is none.
  static void DeleteInstance();
  // How many factories the context made so far (host side, for the record).
  static int CreatedCount();
};

}  // namespace ZQS::Cam

inline constexpr int CAM_kSweptVolumeError = 1100045;

// The operation's volume; null when it has none (OPR::GetToolPathVolume).
ZQS::Cam::ToolPathVolume* OPR_GetToolPathVolume(const PARAM* operation);
// A volume logged for update by its tag (UPDATE_log_entity_to_update,
// host/geom/update.hpp) is computed again by the next part update.
