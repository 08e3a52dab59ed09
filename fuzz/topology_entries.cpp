// What a user types into "Topology": the input is the console's steps (set
// Distance, set Angle, set Faces, set Edges, press Rebuild Topology, Unify
// All, Reverse All, Remove Shell, Previous, Next, ok, cancel ...) over two
// boxes, a repeated box and a square of loose lines 0.0002 from a box. When
// the steps run out the dialog is cancelled. Whatever is typed, the
// tolerances handed back are never below the smallest (nor not a number),
// a face leaves the list only with OK, and the shells left hold only items
// of the list.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_common.hpp"
#include "geometry/ui_ctp.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/topology.hpp"
#include "host/geom/curve.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "platform/guards.hpp"
#include "sample_topology.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session{std::string(camui::fuzz::as_text(data, size))};
  platform::PoolGuard pool("fuzz topology");
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  const host::testing::SampleBox a = host::testing::make_sample_box({0, 0, 0}, {10, 10, 10}, "A");
  const host::testing::SampleBox b = host::testing::make_sample_box({20, 0, 0}, {30, 10, 10}, "B");
  for (const host::testing::SampleBox* box : {&a, &b, &a})
    for (tag_t face : box->faces) CAMGEOM_create_item(list, face);
  CAMGEOM_init_item(list->first, 0, 0, 2);
  const tag_t sheet = host::geom::create_face(host::geom::Surface::plane({10.0002, 0, 0}, {}, 0, 5, 0, 10));
  const host::geom::Vec3 c[4] = {{10.0002, 0, 0}, {15, 0, 0}, {15, 10, 0}, {10.0002, 10, 0}};
  std::vector<tag_t> loop;
  for (int k = 0; k < 4; ++k) loop.push_back(host::geom::create_line(c[k], c[(k + 1) % 4]));
  host::geom::set_face_loops(sheet, {loop});
  CAMGEOM_create_item(list, sheet);
  const int items = RING_count(list);

  double distance = 0.01, angle = 2.0;
  const int answer = UI_CTP_inspect_topology(list, ZQS::Math::Vector3{0, 0, 1}, &distance, &angle);
  if (!(distance >= UI_CTP_kMinDistance) || !(angle >= UI_CTP_kMinAngle)) std::abort();
  if (answer != UI_CTP_ANSWER_OK && RING_count(list) != items) std::abort();
  for (const CTP_shell_s* shell = CTP_ask_first_anchor(list); shell; shell = CTP_ask_next_anchor(shell))
    for (const RING_node_s* face : CTP_ask_shell_faces(shell)) {
      bool held = false;
      for (const RING_node_s* n = list->first; n && !held; n = n->next) held = n == face;
      if (!held) std::abort();
    }
  CAMGEOM_delete_list(list);
  return 0;
}
