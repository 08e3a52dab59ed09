// The thickness fringe plot of the in-process workpiece: its input record
// and its operations, as Show Thickness by Colour drives them.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "host/geom/part.hpp"

// What the plot is made from, in this order.
struct ANALYZE_IPW_input_data_s {
  void* workpiece_data = nullptr;  // the IPW model's workpiece
  unsigned int workpiece_tag = 0;
  int reserved_1 = 0;
  void* reserved_2 = nullptr;
  int part_found = 0;  // whether part geometry was found
  const tag_t* part_geometry = nullptr;
  int reserved_3 = 0;
  double tolerances[2] = {0, 0};  // the meshing tolerances
  char* operation_name = nullptr;
  int reserved_4 = 0;
};

class IFringePlot {
 public:
  virtual ~IFringePlot() = default;
  // Computes the plot for the operation (transform: 4 x 4, or null);
  // whether a facet model resulted.
  virtual bool Compute(ZQS::PARAM* operation, const double* transform) = 0;
  // Shows the plot's options dialog.
  virtual void ShowOptions() = 0;
};

namespace FringePlot_Factory {
// A new plot keeping a copy of the input; null when none can be had. The
// plot itself is not built in this library yet: Create answers null, which
// callers take as a plot that could not be made.
IFringePlot* Create(const ANALYZE_IPW_input_data_s* input);
}  // namespace FringePlot_Factory
