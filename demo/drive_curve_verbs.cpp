// Verbs of the curve/point drive geometry: `drive-curves select` opens the
// "Curve/Point Selection" dialog on the session's curve/point drive method,
// `drive-curves edit` its "Edit Curves/Points" dialog, and `drive-curves
// list` prints the drive list: each item's object, kind, direction, Local
// Lift at End and custom feed. The dialogs' arrows stay drawn for `picture`.
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "geometry/ui_curve.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/drive_method.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

// The drive method lives as long as the session's host context.
struct DriveMethod {
  // Members are built in declaration order, so the pool has to stay above the method that is
  // constructed over it.
  CMEM_pool_s* pool = CMEM_private_create_pool("demo drive curves", 1024);
  std::unique_ptr<ZQS::DPMCV> method = std::make_unique<ZQS::DPMCV>(pool);
  DriveMethod() = default;
  DriveMethod(const DriveMethod&) = delete;
  DriveMethod& operator=(const DriveMethod&) = delete;
  ~DriveMethod() {
    // Member destructors run after this body, so the method is destroyed by hand here while its
    // pool still exists; deleting the pool first would leave the method's destructor working over
    // freed memory.
    method.reset();
    CMEM_private_delete_pool(pool);
  }
};

// The context's slot owns the method, so select, edit and list all reach the same drive list
// through this call, and callers must not delete the pointer.
ZQS::DPMCV* drive_method() { return host::context().slot<DriveMethod>().method.get(); }

const char* answer_text(int answer) {
  switch (answer) {
    case UI_CURVE_ANSWER_OK: return "OK";
    case UI_CURVE_ANSWER_BACK: return "Back";
    case UI_CURVE_ANSWER_CANCEL: return "Cancel";
    case UI_CURVE_ANSWER_RESELECTED: return "Reselect All";
    default: return "the list ran empty";
  }
}

void print_drive_list(std::ostream& out) {
  const RING_header_s* list = DPMCV_ask_curve_list(drive_method());
  out << "drive list: " << RING_count(list) << (RING_count(list) == 1 ? " item\n" : " items\n");
  int index = 0;
  // A null list gives no iterations, leaving just the count line.
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next) {
    const host::geom::Entity* e = host::geom::find(CAMGEOM_ask_item_tag(n));
    const CAMGEOM_item_s* item = CAMGEOM_ask_item(n);
    // The cast holds because the data is asked for under CUTAPP_APP_KIND. The result may be null,
    // and each use below tests it first.
    const auto* data = static_cast<const CUTAPP_data_s*>(RING_ask_node_app_data(n, CUTAPP_APP_KIND));
    // A node without an item is printed as a curve.
    const bool point = item && item->kind == UI_CURVE_ITEM_POINT;
    out << "  " << ++index << ": " << (e && !e->name.empty() ? e->name : "(unnamed)") << (point ? " point" : " curve");
    // A curve without cut data counts as running from its start; a direction of 1 is what turns it
    // round.
    if (!point) out << (data && data->direction == 1 ? ", from its end" : ", from its start");
    if (data && data->local_lift) out << ", Local Lift at End";
    if (data && data->custom_feed_on) {
      char feed[64];
      // A feed of 12.5 with unit 1 prints as ", feed 12.5000 unit 1".
      std::snprintf(feed, sizeof feed, ", feed %.4f unit %d", data->feed, data->feed_unit);
      out << feed;
    }
    out << "\n";
  }
}

// The first operand is read unchecked, which relies on the operand counts 1, 1 in the verb's table
// entry.
void drive_curves(Console& console, const std::vector<std::string>& operands) {
  const std::string& what = operands[0];
  if (what == "select") {
    // The list is printed whatever the dialog answered, so a cancelled selection also shows what
    // the drive list holds.
    const int answer = UI_CURVE_select_curve(drive_method());
    console.out() << "curve/point selection: " << answer_text(answer) << "\n";
    return print_drive_list(console.out());
  }
  if (what == "edit") {
    const int answer = UI_CURVE_edit_curve(drive_method());
    console.out() << "edit curves/points: " << answer_text(answer) << "\n";
    return print_drive_list(console.out());
  }
  if (what == "list") return print_drive_list(console.out());
  console.refuse("'drive-curves' takes select, edit or list, not '" + platform::excerpt(what) + "'");
}

const VerbArea kDriveCurves(
    "Curve/point drive geometry",
    {
        {"drive-curves", "select | edit | list",
         "add curves, chains and points to the drive list, edit its items, or print it", 1, 1, drive_curves},
    },
    "  the selection takes pick <curve> [x y z] (the nearer end sets the direction), set \"Curve Name\" <name>,\n"
    "  set \"Geometry Type\" \"Curve/Edge Chaining\" then pick <first curve> [pick <last curve>] ok per chain\n"
    "  and ok to stop, or \"Point\" then point x y z per point; back takes the last item away;\n"
    "  the edit dialog takes press Next, Previous, \"Change Direction\", Remove, \"Reselect All\"\n");

}  // namespace
}  // namespace demo
