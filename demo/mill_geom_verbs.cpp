// Verbs of the milling geometry dialog: `geometry-data OBJECT TYPE` prints
// the objects of an object's geometry of a type (3000 part, 3001 blank, 3002
// check, 3008 cut area, 3017 walls ...) with the custom data each item
// carried when the list was written back (and the loops of a face that were
// ignored); `geometry-type KIND TYPE` sets the geometry type the CAM core
// prefers for a kind (what the dialog offers first when it starts on an
// empty list); `mill-geometry OPERATION part|check` opens the dialog as the
// milling libraries do for an operation's part or check geometry: on a list
// that keeps the hole lists of its faces, so that "Ignore Loops" offers
// "Some", written back on OK.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "geometry/ui_geom.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/drive_method.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/custdef.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

std::string number_of(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The item's custom data, the flags that are on with their values.
std::string custom_data_line(const CUTAPP_data_s& d) {
  std::string line = "class " + std::to_string(d.geometry_class) + ", side " + std::to_string(d.material_side);
  if (d.tolerances_on) line += ", tolerances " + number_of(d.intol) + "/" + number_of(d.outtol);
  if (d.scallop_on) line += ", scallop " + number_of(d.scallop);
  if (d.offset_on) line += ", part offset " + number_of(d.part_offset);
  if (d.stock_on)
    line += ", stock " + number_of(d.kind_stock) + " (initial " + number_of(d.initial_stock) + ", clearance " +
            number_of(d.clearance) + ")";
  if (d.custom_feed_on) line += ", feed " + number_of(d.feed) + " unit " + std::to_string(d.feed_unit);
  if (d.gouge_on) line += ", when gouging " + std::to_string(d.gouge_action);
  if (d.loops_on) line += ", ignore loops " + std::to_string(d.hole_status);
  line += d.tanto ? ", tanto" : ", on";
  if (d.draft != 0.0) line += ", draft " + number_of(d.draft) + " rad";
  return line;
}

void geometry_data(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* object = setup ? setup->find(operands[0]) : nullptr;
  if (!object) {
    console.refuse("the current setup has no object named " + operands[0]);
    return;
  }
  int type = 0;
  try {
    type = std::stoi(operands[1]);
  } catch (const std::exception&) {
    console.refuse("a geometry type is a number such as 3000");
    return;
  }
  if (!object->defines(type) || object->ask_att_type(type) != ZQS::PARAM_ATT_TAG_LIST) {
    console.refuse(operands[0] + " has no geometry of type " + operands[1]);
    return;
  }
  const std::vector<ZQS::Tag> tags = object->has_own(type) ? object->ask_tag_list(type) : std::vector<ZQS::Tag>{};
  std::ostream& out = console.out();
  out << operands[0] << " geometry " << type << ": " << tags.size() << " objects\n";
  for (ZQS::Tag tag : tags) {
    const host::geom::Entity* e = host::geom::find(tag);
    out << "  " << (e && !e->name.empty() ? e->name : std::to_string(tag)) << ": ";
    const CUTAPP_data_s* data = NCGEOM_ask_item_custom_data(object, type, tag);
    out << (data ? custom_data_line(*data) : std::string("no custom data"));
    const std::vector<std::uint32_t> ignored = NCGEOM_ask_item_ignored_loops(object, type, tag);
    for (std::size_t k = 0; k < ignored.size(); ++k) {
      const host::geom::Entity* edge = host::geom::find(ignored[k]);
      out << (k == 0 ? ", ignored loops " : " ") << (edge && !edge->name.empty() ? edge->name : std::to_string(ignored[k]));
    }
    out << "\n";
  }
}

// The part (option 10: feed, Ignore Loops, Topology) or check geometry of an
// operation in the milling geometry dialog, over a list read with its custom
// data that keeps its faces' hole lists; written back on OK only.
void mill_geometry(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* object = setup ? setup->find(operands[0]) : nullptr;
  if (!object || !OPR_is_operation(object)) {
    console.refuse("the current setup has no operation named " + platform::excerpt(operands[0]));
    return;
  }
  const bool part = operands[1] == "part";
  if (!part && operands[1] != "check") {
    console.refuse("mill-geometry takes part or check");
    return;
  }
  const int type = part ? 3000 : 3002;
  if (!object->defines(type) || object->ask_att_type(type) != ZQS::PARAM_ATT_TAG_LIST) {
    console.refuse(operands[0] + " has no geometry of type " + std::to_string(type));
    return;
  }
  platform::PoolGuard pool{"mill geometry"};
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  CAMGEOM_init_list_custom(list, true, CAMGEOM_LIST_KEEPS_HOLES);
  NCGEOM_read_camgeom_list(object, list, type);
  UI_GEOM_sc_data_s defaults;
  defaults.intol = defaults.outtol = 0.03;
  UI_GEOM_ctp_s topology{0.0, 6.0};
  ZQS::Math::Vector3 vector{0.0, 0.0, 1.0};
  constexpr ui_geom_option kFeedLoopsTopology = 10;
  const int answer = part ? UI_GEOM_edit_part(list, &defaults, &topology, &vector, nullptr, kFeedLoopsTopology, 0)
                          : UI_GEOM_edit_check(list, &defaults, &topology, &vector, nullptr);
  if (answer == UI_GEOM_ANSWER_OK) NCGEOM_write_camgeom_list_of_type(object, list, type);
  console.out() << operands[1] << " geometry of " << object->name() << ", answer " << answer << "\n";
}

// The customer default of each kind's preferred geometry type.
void geometry_type(Console& console, const std::vector<std::string>& operands) {
  static const std::vector<std::pair<std::string, std::string>> kKinds = {
      {"part", "part_geom_type"},         {"blank", "blank_geom_type"}, {"check", "check_geom_type"},
      {"cut-area", "cut_area_geom_type"}, {"wall", "wall_geom_type"},   {"aux-floor", "aux_floor_geom_type"}};
  const auto kind = std::find_if(kKinds.begin(), kKinds.end(), [&](const auto& k) { return k.first == operands[0]; });
  if (kind == kKinds.end()) {
    console.refuse("a kind is part, blank, check, cut-area, wall or aux-floor");
    return;
  }
  int type = 0;
  try {
    std::size_t used = 0;
    type = std::stoi(operands[1], &used);
    if (used != operands[1].size() || type < 0 || type > 99) throw std::invalid_argument(operands[1]);
  } catch (const std::exception&) {
    console.refuse("a geometry type is a number from 0 to 99");
    return;
  }
  host::set_customer_default(kind->second, type);
  console.out() << operands[0] << " geometry type " << type << "\n";
}

const VerbArea kMillGeometry("Milling geometry",
                             {
                                 {"geometry-data", "OBJECT TYPE",
                                  "print an object's geometry of a type (3000 part, 3001 blank, 3002 check ...) "
                                  "with each item's custom data",
                                  2, 2, geometry_data},
                                 {"mill-geometry", "OPERATION part|check",
                                  "open the operation's part geometry (the dialog of option 10: feed, Ignore Loops, "
                                  "Topology) or check geometry in the milling geometry dialog, as the milling "
                                  "libraries do: on a list that keeps its faces' hole lists, so that Ignore Loops "
                                  "offers Some and the loops-in-face dialog; written back on OK (geometry-data "
                                  "OPERATION 3000 prints the items with their ignored loops)",
                                  2, 2, mill_geometry},
                                 {"geometry-type", "KIND TYPE",
                                  "the geometry type the CAM core prefers for a kind (part, blank, check, cut-area, "
                                  "wall, aux-floor): what the milling geometry dialog offers first",
                                  2, 2, geometry_type},
                             });

}  // namespace
}  // namespace demo
