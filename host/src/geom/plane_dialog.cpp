// The CAM plane dialog's own questions (see host/geom/plane.hpp).
#include "geom/vector_ops.hpp"
#include "host/geom/math.hpp"
#include "host/geom/plane.hpp"
#include "host/toolkit/pick.hpp"
#include "host/toolkit/selection.hpp"
#include "host/uifw.hpp"

namespace {

using host::geom::Vec3;

// Callers deal with the accepted responses first, so whatever is not a step back counts as a
// cancel.
int answer_of(int response) { return response == host::UI_RESP_BACK ? UIFW_ANSWER_BACK : UIFW_ANSWER_CANCEL; }

// Asks for an origin and then a normal, and puts the tag of a new temporary plane in the InitData.
// The defaults come from the plane already named there, or from the work coordinate system if none
// is found. Leaving either question returns before anything is created.
int cam_plane_dialog(ZQS::OM::Object* object) {
  auto* data = dynamic_cast<ZQS::UICOMP::InitData*>(object);
  if (!data) return 0;
  const host::geom::Entity* plane = host::geom::find(data->GetObject());
  const host::geom::Wcs& wcs = host::geom::work_wcs();
  Vec3 origin = plane ? plane->point : wcs.origin;
  Vec3 normal = plane ? plane->vector : wcs.axes.z;
  double given[3] = {0, 0, 0};
  int response = POINT_subfunction("Specify plane origin", given);
  if (response == host::UI_RESP_LOCATION)
    origin = Vec3::from(given);
  else if (response != host::UI_RESP_OK)
    return answer_of(response);
  response = VEC_subfunction("Specify plane normal", given);
  // A normal of length 0 keeps the one there was.
  if (response == host::UI_RESP_LOCATION && host::geom::length(Vec3::from(given)) > 0.0)
    normal = host::geom::unitise(Vec3::from(given), 1e-12);
  else if (response != host::UI_RESP_OK && response != host::UI_RESP_LOCATION)
    return answer_of(response);
  UI_PLANE_options_s options;
  UI_PLANE_init_options(&options);
  origin.to(options.origin);
  normal.to(options.normal);
  ZQS::JAM::PlaneCollection planes;
  data->SetObject(planes.CreatePlane(options));
  return 0;
}

const bool kPlaneDialogRegistered = [] {
  host::set_builder_dialog_work(CAM_PLANE_DIALOG_CLASS, cam_plane_dialog);
  return true;
}();

}  // namespace
