/*
 * Keeps a log of IPW model calls for each host context and carries out the changes they make to
 * the facet body. The model functions pass through ipw_call before they touch the model, so a code
 * armed with ipw_model_raise_next makes the next such call raise and leaves the model as it was.
 * The debug options live in the same context state as the log and the armed code.
 */
#include "host/cam/ipw_sim_model.hpp"

#include "host/context.hpp"
#include "host/error.hpp"

namespace {
struct IpwSimModelState {
  std::unique_ptr<IPW_MODEL__debug_opts_s> options;
  std::vector<std::string> calls;
  int raise_code = 0;
};
IpwSimModelState& ipw_sim_model_state() { return host::context().slot<IpwSimModelState>(); }

void ipw_call(const std::string& call) {
  IpwSimModelState& s = ipw_sim_model_state();
  if (s.raise_code != 0) {
    // The code is cleared before the raise, which leaves the function, so one armed code fails one
    // call. That call is not added to the log.
    const int code = s.raise_code;
    s.raise_code = 0;
    ERROR_raise(code, __FILE__, __LINE__, "IPW model processing failed");
  }
  s.calls.push_back(call);
}
}  // namespace

IPW_MODEL__debug_opts_s* IPW_MODEL__create_debug_opts() {
  IpwSimModelState& s = ipw_sim_model_state();
  // Built on the first request and owned by the state, so later calls return the same object and
  // callers must not delete it.
  if (!s.options) s.options = std::make_unique<IPW_MODEL__debug_opts_s>();
  return s.options.get();
}

void IPW_MODEL_display_simulation(IPW_MODEL_s* model, bool show) {
  ipw_call("IPW_MODEL_display_simulation motions=" + std::to_string(model->simulation ? model->simulation->motions : 0) +
           (show ? " shown" : ""));
}

void IPW_MODEL_create_grid_facets(IPW_MODEL_s* model, int option) {
  ipw_call("IPW_MODEL_create_grid_facets option=" + std::to_string(option));
  model->facet_body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "IPW_3D");
  model->facet_body_loaded = 1;
}

void IPW_MODEL_display(IPW_MODEL_s* model, bool show) {
  ipw_call("IPW_MODEL_display body=" + std::to_string(model->facet_body) + (show ? " shown" : ""));
}

void IPW_MODEL_unload_facet_model(IPW_MODEL_s* model) {
  ipw_call("IPW_MODEL_unload_facet_model body=" + std::to_string(model->facet_body));
  // The existence test covers a body already deleted elsewhere. With the tag then reset, a second
  // unload only adds to the log.
  if (model->facet_body != NULL_TAG && host::geom::exists(model->facet_body)) host::geom::delete_entity(model->facet_body);
  model->facet_body = NULL_TAG;
  model->facet_body_loaded = 0;
}

namespace host::cam {
SampleIpwModel::SampleIpwModel(bool simulation, bool grid) {
  simulation_.motions = 120;
  model_.simulation = simulation ? &simulation_ : nullptr;
  model_.grid = grid ? &grid_ : nullptr;
  model_.facet_body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "IPW_MODEL_BODY");
  model_.facet_body_loaded = 1;
}
const std::vector<std::string>& ipw_model_calls() { return ipw_sim_model_state().calls; }
void ipw_model_raise_next(int code) { ipw_sim_model_state().raise_code = code; }
}  // namespace host::cam
