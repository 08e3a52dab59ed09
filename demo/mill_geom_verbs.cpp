// Verbs of the milling geometry dialog: `geometry-data OBJECT TYPE` prints
// the objects of an object's geometry of a type (3000 part, 3001 blank, 3002
// check, 3008 cut area, 3017 walls ...) with the custom data each item
// carried when the list was written back; `geometry-type KIND TYPE` sets the
// geometry type the CAM core prefers for a kind (what the dialog offers
// first when it starts on an empty list).
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/drive_method.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/custdef.hpp"
#include "host/geom/part.hpp"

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
    out << (data ? custom_data_line(*data) : std::string("no custom data")) << "\n";
  }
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
                                 {"geometry-type", "KIND TYPE",
                                  "the geometry type the CAM core prefers for a kind (part, blank, check, cut-area, "
                                  "wall, aux-floor): what the milling geometry dialog offers first",
                                  2, 2, geometry_type},
                             });

}  // namespace
}  // namespace demo
