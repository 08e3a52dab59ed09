// The in-process-workpiece model of the CAM processor library as its debug
// dialog sees it: simulation data, a grid from which a facet body is made,
// the body's tag and a flag beside it, and the processor's debug options.
// Calls are recorded; a body made from the grid is a solid body of the part
// until it is unloaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/geom/part.hpp"

namespace ZQS {
class OPR;
}

struct IPW_MODEL_s;

struct IPW_MODEL__debug_opts_s {
  int (*dialog)(IPW_MODEL_s* model, ZQS::OPR* opr);
  int build_sim_model;  // 0 "Off", 1 "2D", 2 "3D"
  int input_ipw;
  int output_ipw;
  int applying_each_path;
  int stop_on_gouge_found;
  int processor_members[2];
  int stop_before_gouge_check;
  int create_perm;
  int display_gouges_found;
  int mf_output_motions;
};

struct IPW_MODEL_sim_s {
  int motions = 0;
};
struct IPW_MODEL_grid_s {
  int columns = 0;
  int rows = 0;
};

struct IPW_MODEL_s {
  IPW_MODEL_sim_s* simulation;
  IPW_MODEL_grid_s* grid;
  unsigned facet_body;
  unsigned char facet_body_loaded;
};

// The options (once per context).
IPW_MODEL__debug_opts_s* IPW_MODEL__create_debug_opts();
void IPW_MODEL_display_simulation(IPW_MODEL_s* model, bool show);
// Makes a facet body from the grid: a new solid body whose tag the model keeps (flag 1).
void IPW_MODEL_create_grid_facets(IPW_MODEL_s* model, int option);
void IPW_MODEL_display(IPW_MODEL_s* model, bool show);
// Deletes the model's facet body and clears its tag and flag.
void IPW_MODEL_unload_facet_model(IPW_MODEL_s* model);

namespace host::cam {
// A model with simulation data and a grid (each optional) and a facet body of its own.
class SampleIpwModel {
 public:
  SampleIpwModel(bool simulation, bool grid);
  IPW_MODEL_s* get() { return &model_; }

 private:
  IPW_MODEL_sim_s simulation_;
  IPW_MODEL_grid_s grid_{40, 30};
  IPW_MODEL_s model_{};
};
// Calls of the IPW_MODEL_ routines in this context, as "IPW_MODEL_display body=<tag>".
const std::vector<std::string>& ipw_model_calls();
// The next IPW_MODEL_ call raises host::Error with the code (0: none).
void ipw_model_raise_next(int code);
}  // namespace host::cam
