// The sample inspection setup as the inspection benchmarks use it, quiet,
// with many position tolerances added on demand.
#pragma once

#include <string>
#include <vector>

#include "host/cam/insp_operations.hpp"
#include "host/cam/insp_util.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_insp.hpp"
#include "sample_setup.hpp"

namespace insp_bench {

struct InspSession {
  InspSession() : host(quiet(ui)) {}
  static host::ScriptedDriver& quiet(host::ScriptedDriver& driver) {
    driver.setRecording(false);
    return driver;
  }
  host::ScriptedDriver ui;
  host::ScopedHost host;
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  host::testing::InspectionObjects o = host::testing::build_inspection_setup(setup);
};

// `count` position tolerances, each between a circle on an edge and a plane
// on a face, with an output operation each when `with_outputs`.
inline std::vector<ZQS::Cam::InspTolOp*> tolerances(InspSession& s, int count, bool with_outputs = false) {
  using ZQS::Cam::InspFeatOp;
  using ZQS::Cam::InspTolOp;
  std::vector<InspTolOp*> made;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    auto* circle = static_cast<InspFeatOp*>(s.setup.create_operation(
        ZQS::Cam::InspFeatOpClassId, ("C" + n).c_str(), s.o.features, s.o.method, nullptr, nullptr));
    circle->kind = 1;
    circle->geometry = {host::geom::create_arc({0, 0, 0}, 5, 0, 1)};
    auto* plane = static_cast<InspFeatOp*>(s.setup.create_operation(
        ZQS::Cam::InspFeatOpClassId, ("P" + n).c_str(), s.o.features, s.o.method, nullptr, nullptr));
    plane->kind = 9;
    plane->geometry = {host::geom::create_line({0, 0, 0}, {1, 0, 0})};
    auto* tolerance = static_cast<InspTolOp*>(s.setup.create_operation(
        ZQS::Cam::InspTolOpClassId, ("T" + n).c_str(), s.o.tolerances, nullptr, nullptr, nullptr));
    tolerance->type = 1;
    tolerance->feature_names = {"C" + n, "P" + n};
    if (with_outputs) {
      auto* output = static_cast<ZQS::Cam::InspOutputOp*>(s.setup.create_operation(
          ZQS::Cam::InspOutputOpClassId, ("O" + n).c_str(), s.o.tolerances, nullptr, nullptr, nullptr));
      output->SetToleranceName(tolerance->name().c_str());
    }
    made.push_back(tolerance);
  }
  return made;
}

}  // namespace insp_bench
