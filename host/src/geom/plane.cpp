/*
 * Creates and queries datum planes, and registers the journal interfaces and the init-data class
 * during static initialisation. Creating a plane through the collection or asking for its
 * generating objects also records a journal line. The generators sit in a context map apart from
 * the plane entity, so a query finds only what PLANE_set_generating_objects stored earlier.
 */
#include "host/geom/plane.hpp"

#include <map>
#include <new>
#include <string>
#include <utility>

#include "geom/vector_ops.hpp"
#include "host/context.hpp"
#include "host/error.hpp"

namespace {

constexpr int kNoPlaneError = 1540001;

struct PlaneState {
  std::map<tag_t, std::vector<tag_t>> generators;
};

PlaneState& plane_state() { return host::context().slot<PlaneState>(); }

const bool kPlaneRegistered = [] {
  host::register_builtin_journal_interface("PlaneCollection",
                                           [] { return std::make_unique<ZQS::JAM::PlaneCollection>(); });
  host::register_builtin_journal_interface("IPlane", [] { return std::make_unique<ZQS::JAM::IPlane>(); });
  // The first lambda builds the object in memory the caller supplies, and the second reports how
  // many bytes that takes.
  OM_register_host_class(
      OM_CLASS_UICOMP_INIT_DATA, "ZQS::UICOMP::InitData", "ZQS::OM::MethodicObject",
      [](void* memory) -> ZQS::OM::Object* { return ::new (memory) ZQS::UICOMP::InitData(); },
      [] { return sizeof(ZQS::UICOMP::InitData); });
  return true;
}();

}  // namespace

void UI_PLANE_init_options(UI_PLANE_options_s* options) {
  if (options) *options = UI_PLANE_options_s{};
}

tag_t ZQS::JAM::PlaneCollection::CreatePlane(const UI_PLANE_options_s& options) {
  using host::geom::Vec3;
  const tag_t plane = host::geom::create_plane(Vec3::from(options.origin), Vec3::from(options.normal));
  host::geom::find(plane)->state = ENTITY_STATE_TEMPORARY;
  // Method 2 with title Top records PlaneCollection.CreatePlane(method=2, title=Top), and a null
  // title drops that part.
  std::string call = "PlaneCollection.CreatePlane(method=" + std::to_string(options.method);
  if (options.title) call += ", title=" + std::string(options.title);
  Record(call + ")");
  return plane;
}

std::vector<tag_t> ZQS::JAM::IPlane::AskGeneratingObjects(tag_t plane) {
  Record("IPlane.AskGeneratingObjects(" + std::to_string(plane) + ")");
  auto it = plane_state().generators.find(plane);
  return it == plane_state().generators.end() ? std::vector<tag_t>{} : it->second;
}

void PLANE_set_generating_objects(tag_t plane, std::vector<tag_t> objects) {
  // Replaces any earlier list for this plane rather than adding to it.
  plane_state().generators[plane] = std::move(objects);
}

void PLANE_ask_origin_and_matrix(tag_t plane, double origin[3], double matrix[9]) {
  const host::geom::Entity* e = host::geom::find(plane);
  // ERROR_raise has to leave the function here, because the code after it dereferences e.
  if (!e || e->type != ENTITY_DATUM_PLANE)
    ERROR_raise(kNoPlaneError, __FILE__, __LINE__, "tag " + std::to_string(plane) + " is not a plane");
  e->point.to(origin);
  const host::geom::Frame frame = host::geom::frame_from_z(host::geom::unitise(e->vector, 1e-12));
  // The matrix is filled axis by axis: x in elements 0 to 2, y in 3 to 5 and z in 6 to 8.
  frame.x.to(matrix);
  frame.y.to(matrix + 3);
  frame.z.to(matrix + 6);
}

ZQS::UICOMP::InitData* ZQS::UICOMP::InitDataFactory::Create(tag_t object) {
  auto* data = static_cast<InitData*>(OM::ObjectFactory::CreateObject(OM_CLASS_UICOMP_INIT_DATA, OM::kObjectMemory));
  data->SetObject(object);
  return data;
}
