// Names typed into the "Curve Name" field of the curve/point drive
// selection, each line of the input one name, over the sample part with its
// named lines and edges (POCKET_EDGE_1 to 4, RIM_EDGE_1 to 3, STEP_EDGE_1
// and 2, ...). When the names run out the selection is cancelled. Whatever
// the names, the field never holds more than 248 characters, and every item
// the drive list keeps names a curve or edge of the part.
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_common.hpp"
#include "geometry/ui_curve.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/drive_method.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "platform/guards.hpp"
#include "sample_setup.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  host::testing::make_sample_part();
  std::string_view rest = camui::fuzz::as_text(data, size);
  for (int names = 0; !rest.empty() && names < 8; ++names) {
    const std::size_t end = rest.find('\n');
    const std::string name(rest.substr(0, end));
    session.ui.set("Curve Name", name);
    session.ui.run("the field holds at most 248 characters", [] {
      const host::DialogSession* dialog = host::find_open_dialog("Curve/Point Selection");
      if (!dialog || dialog->widget(6).text.size() > UI_CURVE_kMaxNameLength) std::abort();
    });
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  session.ui.ok();
  platform::PoolGuard pool("fuzz drive curves");
  {
    ZQS::DPMCV method(pool.get());
    UI_CURVE_select_curve(&method);
    for (const RING_node_s* n = DPMCV_ask_curve_list(&method)->first; n; n = n->next) {
      const host::geom::Entity* e = host::geom::find(CAMGEOM_ask_item_tag(n));
      const bool curve = e && (e->type == ENTITY_LINE || e->type == ENTITY_ARC ||
                               (e->type == ENTITY_SOLID && e->subtype == SOLID_EDGE));
      if (!curve) std::abort();
    }
  }
  return 0;
}
