// The object-model classes of the inspection navigator (schema module
// ZQS::CamUI::InspOnt): the application and its row item, derived from the
// operation navigator's classes.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "navigator/ui_ont_schema.hpp"

namespace ZQS::Cam {
class InspFeatOp;
class InspTolOp;
class InspAlignOp;
class InspConstructOp;
}  // namespace ZQS::Cam

namespace ZQS::CamUI {

class InspOnt : public ZQS::UI_ONT_app {
 public:
  static int ThisClassId;
};

class InspOntItem : public ZQS::UI_ONT_item {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId m_stringOrginalTolNameAttId;

  // Pointing out inspection objects in the graphics window (ui_inspont_highlight.cpp).
  // "on" true shows or highlights, false clears. Shapes from parameters are
  // drawn as temporary display without a label of their own; degenerate
  // input (radius or length below -1e-10, direction of squared length not
  // above 1e-20) draws nothing.
  static void DisplayPlaneByParams(const double corners[4][3], int color);
  static void DisplayCircleByParams(const double center[3], const double normal[3], double radius, int color);
  static void DisplaySphereByParams(const double center[3], double radius, int color);
  static void DisplayCylinderByParams(const double point[3], const double axis[3], double radius, double length,
                                      int color);
  static void DisplayLineByParams(const double point[3], const double direction[3], double length, double radius,
                                  int color);
  static void DisplayConeByParams(const double point[3], const double axis[3], double start_radius,
                                  double end_radius, double length, int color);
  static void DisplayPointByParams(const double point[3], const double direction[3], int color);

  // A feature's shape from its nominal values.
  static void DisplayFeaturePlane(const ZQS::Cam::InspFeatOp* feature, int color);
  static void DisplayFeatureCircle(const ZQS::Cam::InspFeatOp* feature, int color);
  static void DisplayFeatureCylinder(const ZQS::Cam::InspFeatOp* feature, int color);
  static void DisplayFeaturePoint(const ZQS::Cam::InspFeatOp* feature, int color);
  static void DisplayFeatureLine(const ZQS::Cam::InspFeatOp* feature, int color);
  static void DisplayFeatureSphere(const ZQS::Cam::InspFeatOp* feature, int color);
  static void DisplayFeatureCone(const ZQS::Cam::InspFeatOp* feature, int color);

  static void HighlightInspectionFeatures(ZQS::Cam::InspFeatOp* const* features, int count, bool on);
  // With `secondary` the secondary selection colour is used instead of `color`.
  static void HighlightInspectionFeatures(ZQS::Cam::InspFeatOp* const* features, int count, bool on,
                                          bool secondary, int color);
  static void HighlightInspectionTolerances(ZQS::Cam::InspTolOp* tolerance, bool on);
  static void HighlightInspectionAlignment(ZQS::Cam::InspAlignOp* alignment, bool on, bool turn_table);
  // The navigator's entry point on selection, deselection and deletion.
  static void HighlightInspectionOperation(PARAM* object, bool on);
  static void ShowHelperCurvePointsFromEvents(ZQS::Cam::InspConstructOp* construction, bool on, double radius,
                                              int color);
};

}  // namespace ZQS::CamUI
