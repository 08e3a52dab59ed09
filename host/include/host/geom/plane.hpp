// Planes as the interface components make them: default plane options, the
// journalled "PlaneCollection" that creates a plane from them, the data
// object with which the plane dialog is opened, and the plane's origin and
// orientation.
#pragma once

#include <vector>

#include "host/geom/part.hpp"
#include "host/journal.hpp"
#include "host/om/object_model.hpp"

constexpr int UI_PLANE_METHOD_INFERRED = 0;

struct UI_PLANE_options_s {
  tag_t object = NULL_TAG;  // an object of the part the plane is made in (none: the work part)
  int method = UI_PLANE_METHOD_INFERRED;
  double origin[3] = {0.0, 0.0, 0.0};
  double normal[3] = {0.0, 0.0, 1.0};
  const char* title = nullptr;  // the plane builder's title; none: its own
};

void UI_PLANE_init_options(UI_PLANE_options_s* options);

namespace ZQS::JAM {

// The interface "PlaneCollection".
class PlaneCollection : public Interface {
 public:
  // Creates a temporary plane from the options in the part of their object.
  virtual tag_t CreatePlane(const UI_PLANE_options_s& options);
};

// The interface "IPlane": queries of a plane of the part.
class IPlane : public Interface {
 public:
  // The objects that generate the plane (none for a plane made without them).
  virtual std::vector<tag_t> AskGeneratingObjects(tag_t plane);
};

}  // namespace ZQS::JAM

// Host side: the objects that generate a plane.
void PLANE_set_generating_objects(tag_t plane, std::vector<tag_t> objects);

// Origin and orientation (rows x, y, z; z the plane's normal) of a plane.
void PLANE_ask_origin_and_matrix(tag_t plane, double origin[3], double matrix[9]);

constexpr int OM_CLASS_UICOMP_INIT_DATA = 140;

namespace ZQS::UICOMP {

// The data object of the interface components that edit one object.
class InitData : public OM::MethodicObject {
 public:
  tag_t GetObject() const { return object_; }
  void SetObject(tag_t object) { object_ = object; }

 private:
  tag_t object_ = NULL_TAG;
};

class InitDataFactory {
 public:
  static InitData* Create(tag_t object);
};

}  // namespace ZQS::UICOMP

// The CAM plane dialog ("ZQS::CamUI::CamPlaneDialog", opened through
// UIFW_edit_command on an InitData) asks the plane's origin and then its
// normal in the graphics window (OK keeps the plane's own, or the work
// coordinate system's origin and Z axis for a new plane; Back and Cancel end
// the dialog so), then the user answers the dialog. It makes a new temporary
// plane through "PlaneCollection" and puts it in the data, whether the data
// held a plane or not (the plane given is left as it was, so that a dialog
// ended without OK changes no plane in use). "UICOMP_plane_dialog" edits the
// plane it is given and asks nothing of its own.
inline constexpr const char* CAM_PLANE_DIALOG_CLASS = "ZQS::CamUI::CamPlaneDialog";
