// The sample template set that tests and the demo host share
// (host/testing/templates): template parts for metric and for inch work
// parts, read by the CAM session's option set (host/cam/templates.hpp).
//
//   general      (active) FACE_MILLING, FLOOR_WALL, PLANAR_PROFILE (its icon
//                names no bitmap); PROGRAM, OPTIMIZED_PROGRAM; tools MILL,
//                DRILLING_TOOL, CARRIER, POCKET; MCS, WORKPIECE; feature
//                geometry FBM_GEOM (generic), POCKET_GEOMETRY, MANUAL_HOLE,
//                SLOT_GEOMETRY (made from features); MILL_ROUGH, MILL_FINISH
//   hole_making  DRILLING; PART_HOLES (needs the work part's geometry)
//   mill_contour CAVITY_MILL, ZLEVEL_PROFILE
// The inch set holds one part, general, with one template of each class.
//
// The inspection application has a metric set of its own
// (templates/insp): one part, cmm_insp, with the inspection objects' templates (features
// by kind INSP_CIRCLE ... INSP_LINE, INSP_TOL, INSP_PATH, INSP_CONST,
// INSP_ALIGN, INSP_MISC, INSP_SENSOR, each naming its builder dialog) and
// the groups PROGRAM and INSP_METHOD.
#pragma once

#include <string>

namespace host::testing {

// The directory of the sample set's metric ("metric") or inch ("english") parts.
std::string sample_template_dir(const std::string& units);
// Points both template directory variables of the installed context at the
// sample set (before the option set is first asked for), and gives the
// toolkit the bitmaps the sample's icons name (all but "no_such_bitmap").
void use_sample_templates();
// The same, with the inspection application's set for metric work parts.
void use_sample_inspection_templates();

}  // namespace host::testing
