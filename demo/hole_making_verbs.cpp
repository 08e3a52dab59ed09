// Verbs of feature-based hole making on the sample's DRILLING operation:
// `holemap features` tells how many hole features it has (the sample setup
// gives it one per hole face of TOP; a setup without them gets them),
// `holemap edit` opens its Hole Geometry item in a dialog of its own,
// `holemap show` prints what each feature's top, axis and depth are mapped
// to, `holemap cycles FILE` reads the postprocessor's cycles, `holemap
// cycle` opens the Cycle List and prints the cycle chosen, and `holemap
// reseq` opens Feature Resequence and prints the features' order.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console.hpp"
#include "demo_param.hpp"
#include "framework/ui_cstd.hpp"
#include "framework/ui_param.hpp"
#include "host/cam/cycles.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/geom/part.hpp"
#include "host/file.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/selection.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

using ZQS::FBM_geom_data;
using ZQS::PARAM;

constexpr int kHoleGeometryItem = 4158;
constexpr int kHoleCount = 4;
constexpr const char* kKindNames[] = {"top", "axis", "depth"};

PARAM* hole_making_drilling(Console& console) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* op = setup ? setup->find("DRILLING") : nullptr;
  if (!op) console.refuse("the current setup has no DRILLING operation");
  return op;
}

// The sample gives DRILLING its hole features; a setup without them gets
// them here (the same host routine makes them).
void show_hole_features(Console& console, PARAM* op) {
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

void show_making_data(Console& console, PARAM* op) {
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

// Runs items over DRILLING in a parameter dialog of their own.
void run_items(PARAM* op, std::vector<std::pair<int, const char*>> ids, const char* title, const char* cue) {
  demo::run_item_dialog(op, ids, "hole making", title, cue);
}

void edit(PARAM* op) { run_items(op, {{kHoleGeometryItem, "Hole Geometry"}}, "Hole Geometry - DRILLING", "Specify holes"); }

// The postprocessor's cycles from a definition file, found as the CAM files are.
void load_cycles(Console& console, const std::string& name) {
  std::string path;
  if (CAM_find_file(name.c_str(), false, &path) != 0) {
    console.refuse("no cycle definition file \"" + platform::excerpt(name) + "\"");
    return;
  }
  const std::string problem = host::cam::load_cycle_definition_file(path);
  if (!problem.empty()) {
    console.refuse(problem);
    return;
  }
  std::vector<std::string> names;
  const int count = ZAD_POST__ask_cycle_names(ZAD_POST_ask_session_post(), &names);
  console.out() << "cycles:";
  for (const std::string& cycle : names) console.out() << " " << cycle;
  console.out() << " (" << count << ")\n";
}

std::string param_text(const ZQS::PATH_ude_param_s& p) {
  char text[64] = "";
  switch (p.type) {
    case 'b':
    case 'i': std::snprintf(text, sizeof text, "%d", p.int_value); break;
    case 'd': std::snprintf(text, sizeof text, "%.4f", p.real_value); break;
    case 'o':
    case 's': return p.text;
    default: return p.object ? "tag " + std::to_string(p.object) : "none";
  }
  return text;
}

void show_cycle(Console& console, const PARAM* op) {
  const ZQS::PATH_ud_entity* entity = PATH_ud_entity_ask(op->ask_tag(PARAM_ATT_CYCLE));
  const ZQS::PATH_udc* cycle = entity ? entity->definition() : nullptr;
  if (!cycle) {
    console.out() << "DRILLING cycle: none\n";
    return;
  }
  console.out() << "DRILLING cycle: " << cycle->name() << "\n";
  for (int k = 0; k < cycle->param_count(); ++k) {
    const ZQS::PATH_ude_param_s& p = *cycle->param(k);
    console.out() << "  " << p.label << " = " << param_text(p) << (p.optional && !p.status ? " (off)" : "") << "\n";
  }
}

// A feature by the name of its first member (the hole face).
std::string feature_name(const FBM_geom_data& data, const PARAM* op, unsigned int feature) {
  if (feature == 0) return "none";
  const std::vector<tag_t> members = data.ask_members(op, feature);
  const host::geom::Entity* face = members.empty() ? nullptr : host::geom::find(members.front());
  return face ? face->name : "?";
}

void show_order(Console& console, const PARAM* op) {
  const FBM_geom_data* data = FBM_ask_geom_data(op);
  if (!data) {
    console.out() << "DRILLING feature geometry: none\n";
    return;
  }
  console.out() << "DRILLING feature order:";
  for (unsigned int feature : data->ask_features(op)) console.out() << " " << feature_name(*data, op, feature);
  console.out() << "; start " << feature_name(*data, op, op->ask_tag(5231)) << ", end "
                << feature_name(*data, op, op->ask_tag(5232)) << "\n";
}

void holemap(Console& console, const std::vector<std::string>& operands) {
  const std::string& what = operands[0];
  static const std::vector<std::string> kWhats = {"features", "edit", "show", "cycles", "cycle", "reseq"};
  if (std::find(kWhats.begin(), kWhats.end(), what) == kWhats.end()) {
    console.refuse("'holemap' takes features, edit, show, cycles FILE, cycle or reseq, not '" + platform::excerpt(what) +
                   "'");
    return;
  }
  if ((what == "cycles") != (operands.size() == 2)) {
    console.refuse(what == "cycles" ? "'holemap cycles' takes the name of a cycle definition file"
                                    : "'holemap " + what + "' takes nothing more");
    return;
  }
  PARAM* op = hole_making_drilling(console);
  if (!op) return;
  if (what == "features") show_hole_features(console, op);
  if (what == "edit") edit(op);
  if (what == "show") show_making_data(console, op);
  if (what == "cycles") load_cycles(console, operands[1]);
  if (what == "cycle") {
    run_items(op, {{4129, "Cycle List"}}, "Cycle - DRILLING", "Choose the cycle");
    show_cycle(console, op);
  }
  if (what == "reseq") {
    run_items(op, {{4125, "Feature Resequence"}}, "Resequence - DRILLING", "Order the features");
    show_order(console, op);
  }
}

const VerbArea kHoleMaking("Hole making",
                           {
                               {"holemap", "features | edit | show | cycles FILE | cycle | reseq",
                                "DRILLING's feature-based hole making: count its hole features (one per hole of TOP, "
                                "made when it has none), edit its Hole Geometry item in a dialog of its own, print what "
                                "each feature's top, axis and depth are mapped to, read the postprocessor's cycles from "
                                "a definition file (found through ZQII_CAM_RESOURCE_DIR), choose and edit its cycle in "
                                "the Cycle List (the cycle chosen printed), or put its features in a new order in "
                                "Feature Resequence (the new order printed)",
                                1, 2, holemap},
                           },
                           "  in the Hole Top, Hole Axis and Hole Depth dialogs 'pick HOLE_n' picks on the "
                           "highlighted feature; Optimization Geometry's Select takes 'pick HOLE_n' and 'ok'\n");

}  // namespace
}  // namespace demo
