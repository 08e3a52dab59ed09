// A sample inspection setup: program groups of the inspection application
// with features of every drawn kind, a position tolerance with its output
// operation, alignments on a rotary table, an extracted feature, a
// measurement path, a CMM command, a sensor and a probe.
#pragma once

#include "host/cam/insp_util.hpp"
#include "host/cam/setup.hpp"

namespace host::testing {

struct InspectionObjects {
  // Program groups named after the groups the inspection library answers.
  PARAM* features = nullptr;     // "FEATURES"
  PARAM* tolerances = nullptr;   // "TOLERANCES"
  PARAM* paths = nullptr;        // "INSPECTION_PATHS"
  PARAM* alignments = nullptr;   // "PART_ALIGNMENT"
  PARAM* constructed = nullptr;  // "CONSTRUCTED_FEATURES"
  PARAM* header = nullptr;       // "PROGRAM_HEADER"
  PARAM* sensors = nullptr;      // "SENSORS"
  PARAM* method = nullptr;       // "INSP_METHOD"
  PARAM* probe = nullptr;        // "PROBE_1", the current probe
  ZQS::Cam::InspFeatOp* circle = nullptr;    // CIRCLE_1: on points, d 12 at (10, 20, 0)
  ZQS::Cam::InspFeatOp* plane = nullptr;     // PLANE_1: datum "A", no geometry
  ZQS::Cam::InspFeatOp* cylinder = nullptr;  // CYLINDER_1
  ZQS::Cam::InspFeatOp* point = nullptr;     // POINT_1
  ZQS::Cam::InspFeatOp* pattern = nullptr;   // PATTERN_1: CIRCLE_1 and POINT_1
  ZQS::Cam::InspTolOp* position = nullptr;   // POSITION_1: CIRCLE_1 to PLANE_1, datum A
  ZQS::Cam::InspOutputOp* output = nullptr;  // OUTPUT_1 of POSITION_1
  ZQS::Cam::InspAlignOp* align = nullptr;    // ALIGN_1 with a coordinate system
  ZQS::Cam::InspAlignOp* table_a = nullptr;  // TABLE_1: rotary table "RT" at 90
  ZQS::Cam::InspAlignOp* table_b = nullptr;  // TABLE_2: "RT" at 180
  ZQS::Cam::InspConstructOp* extract = nullptr;  // EXTRACT_1: kind 14 of CIRCLE_1
  ZQS::Cam::InspPathOp* path = nullptr;      // PATH_1 over CIRCLE_1
  ZQS::Cam::InspMiscOp* command = nullptr;   // CMM_1 of kind 3
  ZQS::Cam::InspSensorOp* sensor = nullptr;  // SENSOR_1
};

// Builds the objects into the setup; the rotary table "RT" turns about
// axis "B" (primary) and "C" (secondary).
InspectionObjects build_inspection_setup(SETUP& setup);

}  // namespace host::testing
