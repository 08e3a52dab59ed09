/*
 * Fills a set-up with a small fixed inspection program and hands back pointers to the groups and
 * operations made. The groups come first, because each operation takes its parent group as an
 * argument. Operations cite one another by name string, not by pointer, so renaming an object here
 * means changing each string that cites it.
 */
#include "sample_insp.hpp"

namespace host::testing {

namespace {

// The cast is unchecked, so T must be the class that class_id creates; a mismatched pair still
// compiles. A null method creates the operation without one.
template <class T>
T* make(SETUP& setup, std::int16_t class_id, const char* name, PARAM* program, PARAM* method = nullptr) {
  return static_cast<T*>(setup.create_operation(class_id, name, program, method, nullptr, nullptr));
}

}  // namespace

InspectionObjects build_inspection_setup(SETUP& setup) {
  using namespace ZQS::Cam;
  InspectionObjects o;
  o.features = setup.create_group(CAM_CLASS_NCTASK, "FEATURES");
  o.tolerances = setup.create_group(CAM_CLASS_NCTASK, "TOLERANCES");
  o.alignments = setup.create_group(CAM_CLASS_NCTASK, "PART_ALIGNMENT");
  o.constructed = setup.create_group(CAM_CLASS_NCTASK, "CONSTRUCTED_FEATURES");
  o.header = setup.create_group(CAM_CLASS_NCTASK, "PROGRAM_HEADER");
  o.sensors = setup.create_group(CAM_CLASS_NCTASK, "SENSORS");
  o.paths = setup.create_group(CAM_CLASS_NCTASK, "INSPECTION_PATHS");
  o.method = setup.create_group(CAM_CLASS_NCMTHD, "INSP_METHOD");
  o.probe = setup.create_group(CAM_CLASS_CUTTER, "PROBE_1");
  host::cam::set_current_probe(&setup, o.probe);

  o.circle = make<InspFeatOp>(setup, InspFeatOpClassId, "CIRCLE_1", o.features, o.method);
  o.circle->kind = 1;
  o.circle->nominal.point = {10, 20, 0};
  o.circle->nominal.sizes = {12};
  o.plane = make<InspFeatOp>(setup, InspFeatOpClassId, "PLANE_1", o.features, o.method);
  o.plane->kind = 9;
  o.plane->datum_label = "A";
  // The corners run in order round a rectangle 100 by 80 at z = 0.
  o.plane->nominal.corners = {{{0, 0, 0}, {100, 0, 0}, {100, 80, 0}, {0, 80, 0}}};
  o.cylinder = make<InspFeatOp>(setup, InspFeatOpClassId, "CYLINDER_1", o.features, o.method);
  o.cylinder->kind = 7;
  o.cylinder->nominal.sizes = {3, 15};
  o.point = make<InspFeatOp>(setup, InspFeatOpClassId, "POINT_1", o.features, o.method);
  o.point->kind = 2;
  o.point->nominal.point = {50, 40, 40};
  o.pattern = make<InspFeatOp>(setup, InspFeatOpClassId, "PATTERN_1", o.features, o.method);
  o.pattern->kind = 5;
  o.pattern->members = {"CIRCLE_1", "POINT_1"};

  o.position = make<InspTolOp>(setup, InspTolOpClassId, "POSITION_1", o.tolerances);
  o.position->type = 1;
  o.position->feature_names = {"CIRCLE_1", "PLANE_1"};
  // "A" is the datum label given to PLANE_1 above, not an operation name, so the two must change
  // together.
  o.position->datums = {"A", "", ""};
  o.output = make<InspOutputOp>(setup, InspOutputOpClassId, "OUTPUT_1", o.tolerances);
  o.output->SetToleranceName("POSITION_1");

  // The table is added before TABLE_1 and TABLE_2, which both cite it by the name "RT" and differ
  // in their angle.
  host::cam::add_rotary_table(&setup, "RT", "B", "C");
  o.align = make<InspAlignOp>(setup, InspAlignOpClassId, "ALIGN_1", o.alignments);
  o.align->has_csys = true;
  o.align->origin = {5, 5, 0};
  o.align->features = {"PLANE_1", "CIRCLE_1"};
  o.table_a = make<InspAlignOp>(setup, InspAlignOpClassId, "TABLE_1", o.alignments);
  o.table_a->kind = 9;
  o.table_a->rotary_table = "RT";
  o.table_a->angle = 90;
  o.table_b = make<InspAlignOp>(setup, InspAlignOpClassId, "TABLE_2", o.alignments);
  o.table_b->kind = 9;
  o.table_b->rotary_table = "RT";
  o.table_b->angle = 180;

  o.extract = make<InspConstructOp>(setup, InspConstructOpClassId, "EXTRACT_1", o.constructed);
  // The values fill the struct by position: the kind, the feature worked on, then the list of
  // further features.
  o.extract->data = {14, "CIRCLE_1", {"PLANE_1"}};
  o.command = make<InspMiscOp>(setup, InspMiscOpClassId, "CMM_1", o.header);
  o.command->command_kind = 3;
  o.sensor = make<InspSensorOp>(setup, InspSensorOpClassId, "SENSOR_1", o.sensors, nullptr);
  o.path = make<InspPathOp>(setup, InspPathOpClassId, "PATH_1", o.paths, o.method);
  o.path->features = {"CIRCLE_1"};
  return o;
}

}  // namespace host::testing
