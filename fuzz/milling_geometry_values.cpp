// What a user types into the milling geometry dialog: the input's first
// line goes into "Name", the next lines into the numeric fields of three
// passes (tolerances, maximum height, part offset, stocks, draft; initial
// and final stock and clearance; the block offset and sides), then OK; when the dialog stays open (a check
// failed) the end of input cancels it. Whatever is typed, a value stored into
// the item is a finite number, a failed check stores nothing, and the name
// shown is never longer than 31 characters.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_common.hpp"
#include "geometry/ui_geom.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/drive_method.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "platform/guards.hpp"
#include "sample_topology.hpp"

namespace {

void check_stored(const RING_header_s* list) {
  for (const RING_node_s* n = list->first; n; n = n->next) {
    const CUTAPP_data_s* d = CAMGEOM_ask_item_cutapp(n);
    if (!d) continue;
    for (double v : {d->intol, d->outtol, d->scallop, d->part_offset, d->kind_stock, d->initial_stock, d->clearance,
                     d->feed, d->draft})
      if (!std::isfinite(v)) std::abort();
  }
}

void check_names(const host::ScriptedDriver& ui) {
  for (const auto& shown : ui.dialogs())
    for (const auto& e : shown.at_show)
      if (e.label == "Name" && e.value.size() > 31) std::abort();
}

// Queues the steps: the name, each field given a line, OK.
void queue(host::ScriptedDriver& ui, const std::string& name, const std::vector<std::string>& values,
           const std::vector<const char*>& fields) {
  ui.press("Custom Data");
  for (const char* toggle : {"Tolerances", "Scallops", "Offset", "Stock"}) ui.set(toggle, "on");
  for (std::size_t k = 0; k < fields.size() && k < values.size(); ++k) ui.set(fields[k], values[k]);
  ui.set("Name", name).ok();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = camui::fuzz::as_text(data, size);
  const std::string name = camui::fuzz::take_line(input);
  std::vector<std::string> values;
  while (!input.empty() && values.size() < 16) values.push_back(camui::fuzz::take_line(input));

  camui::fuzz::Session session;
  platform::PoolGuard pool("fuzz milling geometry");
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  const host::testing::SampleBox box = host::testing::make_sample_box({0, 0, 0}, {10, 10, 10}, "BOX");
  const tag_t line = host::geom::create_line({0, 0, 0}, {5, 0, 0}, "A_LINE_WITH_A_NAME_LONGER_THAN_THIRTY_ONE");
  CAMGEOM_append_item(list, line);  // a curve: its draft angle is edited
  CAMGEOM_append_item(list, box.faces[1]);

  // The part's tolerances, maximum height, offset, final stock and draft (cavity layout).
  UI_GEOM_cavity_data_s block{};
  block.intol = block.outtol = 0.01;
  UI_GEOM_ctp_s topology{0.01, 5};
  ZQS::Math::Vector3 vector{0, 0, 1};
  queue(session.ui, name, values,
        {"Intol", "Outtol", "Maximum Height", "Part Offset", "Final Stock", "Draft Angle"});
  try {
    UI_GEOM_edit_with_cust_options(list, UI_GEOM_KIND_PART, &block, &topology, 1, &vector,
                                   0x8000 | 0x8 | 0x2 | 0x4 | 0x20);
  } catch (const host::Error&) {
    // A typed value the toolkit itself refuses ends the dialog with its error.
  }
  check_stored(list);
  check_names(session.ui);

  // The part's initial and final stock and clearance in the sc layout.
  host::ScriptedDriver& ui = session.ui;
  ui.press("Custom Data");
  for (std::size_t k = 0; k < 3 && k + 6 < values.size(); ++k) {
    static const char* const kStockFields[3] = {"Initial Stock", "Final Stock", "Added Safe Clearance"};
    ui.set("Stock", "on").set(kStockFields[k], values[k + 6]);
  }
  ui.ok();
  UI_GEOM_sc_data_s sc{1, 0.5, 100, 1, 0.2, 0.3, 0.01, 0.02, 0.05};
  try {
    UI_GEOM_edit_part(list, &sc, &topology, &vector, nullptr, 100, 0);
  } catch (const host::Error&) {
  }
  check_stored(list);

  // A blank's automatic block: its offset and six sides.
  ui.set("kind:9#1", "Auto Block");
  static const char* const kBlockFields[7] = {"Offset", "XM+", "XM-", "YM+", "YM-", "ZM+", "ZM-"};
  for (std::size_t k = 0; k < 7 && k + 9 < values.size(); ++k) ui.set(kBlockFields[k], values[k + 9]);
  ui.ok();
  UI_GEOM_cavity_data_s blank{};
  try {
    UI_GEOM_edit_with_cust_options(list, UI_GEOM_KIND_BLANK, &blank, &topology, 2, &vector, 0x10000);
  } catch (const host::Error&) {
  }
  for (double v : blank.block_sides)
    if (!std::isfinite(v) || v < 0) std::abort();
  if (!std::isfinite(blank.block_offset)) std::abort();
  CAMGEOM_delete_list(list);
  return 0;
}
