// Verbs of feature-based hole making on the sample's DRILLING operation:
// `holemap features` tells how many hole features it has (the sample setup
// gives it one per hole face of TOP; a setup without them gets them), `holemap edit` opens its Hole Geometry item
// in a dialog of its own, and `holemap show` prints what each feature's
// top, axis and depth are mapped to.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "framework/ui_cstd.hpp"
#include "framework/ui_param.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/selection.hpp"

namespace demo {
namespace {

using ZQS::FBM_geom_data;
using ZQS::PARAM;

constexpr int kHoleGeometryItem = 4158;
constexpr int kHoleCount = 4;
constexpr const char* kKindNames[] = {"top", "axis", "depth"};

PARAM* drilling(Console& console) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* op = setup ? setup->find("DRILLING") : nullptr;
  if (!op) console.refuse("the current setup has no DRILLING operation");
  return op;
}

// The sample gives DRILLING its hole features; a setup without them gets
// them here (the same host routine makes them).
void features(Console& console, PARAM* op) {
  const FBM_geom_data* data = FBM_ask_geom_data(op);
  if (!data) {
    std::vector<tag_t> faces;
    for (int k = 1; k <= kHoleCount; ++k) {
      const tag_t face = host::geom::find_by_name("HOLE_" + std::to_string(k));
      if (face == NULL_TAG) {
        console.refuse("the work part has no hole HOLE_" + std::to_string(k));
        return;
      }
      faces.push_back(face);
    }
    data = FBM_create_hole_features(op, faces);
  }
  console.out() << "DRILLING feature geometry: " << data->ask_feature_count(op) << " hole features\n";
}

// What a feature is mapped to: a point's coordinates, a direction's vector.
std::string mapped_text(tag_t mapped, int kind) {
  if (mapped == NULL_TAG) return "none";
  double xyz[3];
  if (kind == FBM_geom_data::kAxis)
    DIRR_ask_direction(mapped, xyz);
  else
    ES_ask_coordinates_of_point(mapped, xyz);
  char text[96];
  std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", xyz[0], xyz[1], xyz[2]);
  return text;
}

void show(Console& console, PARAM* op) {
  const FBM_geom_data* data = FBM_ask_geom_data(op);
  if (!data) {
    console.out() << "DRILLING feature geometry: none\n";
    return;
  }
  int number = 0;
  for (unsigned int feature : data->ask_features(op)) {
    console.out() << "  feature " << ++number << ":";
    for (int kind = 0; kind < 3; ++kind)
      console.out() << " " << kKindNames[kind] << " " << mapped_text(data->ask_mapped_object(op, feature, kind), kind);
    console.out() << "\n";
  }
}

void edit(PARAM* op) {
  CAM_item_id_s item;
  UI_CSTD_set_item_id(&item, kHoleGeometryItem, "Hole Geometry");
  CMEM_pool_s* pool = CMEM_private_create_pool("hole making", 1024);
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
  dialog->param = op;
  struct Deleted {
    UI_PARAM_s* dialog;
    ~Deleted() { UI_CSTD_entry<2>(&dialog->head)(&dialog->head); }
  } deleted{dialog};
  UI_CSTD_entry<50>(&dialog->head)(&dialog->head, &item, 1, nullptr, "Hole Geometry - DRILLING", "Specify holes",
                                   nullptr);
}

void holemap(Console& console, const std::vector<std::string>& operands) {
  const std::string& what = operands[0];
  if (what != "features" && what != "edit" && what != "show") {
    console.refuse("'holemap' takes features, edit or show, not '" + host::excerpt(what) + "'");
    return;
  }
  PARAM* op = drilling(console);
  if (!op) return;
  if (what == "features") features(console, op);
  if (what == "edit") edit(op);
  if (what == "show") show(console, op);
}

const VerbArea kHoleMaking("Hole making",
                           {
                               {"holemap", "features | edit | show",
                                "count DRILLING's hole features (made over the holes of TOP when it has none), edit its Hole Geometry, or "
                                "print what each feature's top, axis and depth are mapped to",
                                1, 1, holemap},
                           },
                           "  in the Hole Top, Hole Axis and Hole Depth dialogs 'pick HOLE_n' picks on the "
                           "highlighted feature\n");

}  // namespace
}  // namespace demo
