// Swept volumes of tool paths: the body an operation's tool sweeps along its
// path, kept as an entity of the part tied to the operation. Creating one
// computes its box from the path's motions and the tool's radius; a volume
// logged for update (UPDATE_log_entity_to_update) is brought up to date by
// the next update of the part. Creation is recorded in the undo log: undoing takes the volume away.
#pragma once

#include "host/cam/object_ids.hpp"
#include "host/geom/part.hpp"

// Entity type of a swept volume in the part.
constexpr int CAM_kToolPathVolumeType = 205;
// Creating the volume of an operation without a path in memory.
constexpr int CAM_kNoPathForVolume = 1085020;

struct CAM_tool_path_volume_s {
  PARAM* operation = nullptr;
  host::geom::Vec3 low;   // the box the tool sweeps
  host::geom::Vec3 high;
  int motions = 0;        // motions swept
  int computed = 0;       // how often the volume was computed
};

// The operation's swept volume; NULL_TAG when it has none.
tag_t OPR_ask_tool_path_volume(const PARAM* operation);
// Creates the operation's swept volume and answers its tag. Raises
// host::Error CAM_kNoPathForVolume, creating nothing, for an operation
// without a path in memory; an operation that has one answers it unchanged.
tag_t CAM_create_tool_path_volume(PARAM* operation);
// The volume of a tag; null when the tag names none.
const CAM_tool_path_volume_s* CAM_ask_tool_path_volume(tag_t volume);
