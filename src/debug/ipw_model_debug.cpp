// The IPW-model debugging dialog: the model processor's debug options, the
// simulation model's display, a 3D workpiece body made from the grid, a
// summary line and the processor's abort.
#include <vector>

#include "debug/processor_debug.hpp"
#include "debug/processor_debug_internal.hpp"
#include "host/cam/ipw_sim_model.hpp"
#include "host/cam/processor.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"

namespace {

// The abort button is the last item, index 18 of 19, and that index is also the dialog answer
// UI_IPW_MODEL_debug compares against. Adding an item means changing both constants along with the
// indexes in build_ipw_items.
constexpr int kIpwItems = 19;
constexpr int kIpwAbortItem = 18;

// One record lives in the host context's slot and outlasts each dialog. The callbacks and toggles
// hold pointers into it, so the model is replaced on each opening while the options record and the
// refresh flag carry over.
struct IpwDialogState {
  IPW_MODEL_s* model = nullptr;
  ZQS::OPR* operation = nullptr;  // kept for the processor; the dialog does not use it
  IPW_MODEL__debug_opts_s* options = nullptr;
  int refresh = 0;
  // Stays true until an options record has been obtained, so a failed creation is tried again at
  // the next opening.
  bool first_call = true;
};
IpwDialogState& ipw_dialog_state() { return host::context().slot<IpwDialogState>(); }

// Codes the simulation display may end with quietly: the processor's abort
// and a range of the model processor's own errors.
bool ipw_tolerated(int code) { return code == UI_kUserAbort || (code >= 3295000 && code <= 3299999); }

int display_sim_cb(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  IpwDialogState& s = *static_cast<IpwDialogState*>(client);
  if (!s.model || !s.model->simulation) return 0;
  // The error handler drops tolerated codes and throws the rest again: 3295000 and 3299999 end
  // quietly, 3300000 does not. The callback answers 0 after a tolerated error, so the dialog
  // carries on.
  platform::callback_boundary("ipw_model_internal", __LINE__, [&] {
    IPW_MODEL_display_simulation(s.model, true);
  }, [&](host::Error error) {
    if (!ipw_tolerated(error.code())) throw error;
  });
  return 0;
}

// Puts the model's own facet body back on every way out.
class FacetBodyKept {
 public:
  explicit FacetBodyKept(IPW_MODEL_s* model)
      : model_(model), tag_(model->facet_body), loaded_(model->facet_body_loaded) {
    // With both fields cleared, the facet_body that create_3d_cb reads after building the facets
    // is not the body the model held before.
    model->facet_body = 0;
    model->facet_body_loaded = 0;
  }
  // Only overwrites the two fields and releases nothing, so a temporary body must be unloaded
  // before the guard goes out of scope.
  ~FacetBodyKept() {
    model_->facet_body = tag_;
    model_->facet_body_loaded = loaded_;
  }
  FacetBodyKept(const FacetBodyKept&) = delete;
  FacetBodyKept& operator=(const FacetBodyKept&) = delete;

 private:
  IPW_MODEL_s* model_;
  unsigned tag_;
  unsigned char loaded_;
};

int create_3d_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  IpwDialogState& s = *static_cast<IpwDialogState*>(client);
  if (!s.model || !s.model->grid) return 0;
  // The toggles are bound to the options record, so the dialog's data is updated before
  // create_perm is read below.
  MT_update_dialog_data(cb->dialog);
  FacetBodyKept kept(s.model);
  IPW_MODEL_create_grid_facets(s.model, 0);
  IPW_MODEL_display(s.model, true);
  // A permanent body is regenerated and left in place, a temporary one is unloaded. Either step
  // must run while the guard lives, because afterwards the fields name the model's former body
  // again.
  if (s.options->create_perm)
    DSS_REGEN_regen_object(s.model->facet_body);
  else
    IPW_MODEL_unload_facet_model(s.model);
  return 0;
}

int ipw_summary_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  IpwDialogState& s = *static_cast<IpwDialogState*>(client);
  if (!s.model) return 0;
  MT_update_dialog_data(cb->dialog);
  platform::ListingDevice device;
  base_ListWin_OutputPrintf("%s", "IPW MODEL - Needs to write dump");
  base_ListWin_OutputSep(0);
  return 0;
}

// The item keeps the address, not a copy, so the integer must outlive the dialog.
void ipw_toggle(MT_item_s* item, const char* label, int* value) {
  MT_initialize_item(item, MT_KIND_TOGGLE, label);
  item->int_value = value;
}

void ipw_button(MT_item_s* item, const char* label, bool sensitive, MT_callback_fn activate, void* client) {
  MT_initialize_item(item, MT_KIND_BUTTON, label);
  item->sensitive = sensitive;
  // User Abort passes no callback; its press is handled through the dialog's answer instead.
  if (activate) MT_add_callback(item, MT_REASON_ACTIVATED, activate, client);
}

// Sensitivity is worked out from the model as it is now: without a model all four buttons are
// insensitive, and the simulation and 3D buttons also need their own data.
void build_ipw_items(IpwDialogState& s, MT_item_s* items) {
  IPW_MODEL__debug_opts_s* o = s.options;
  IPW_MODEL_s* m = s.model;
  MT_initialize_item(&items[0], MT_KIND_OPTION_MENU, "Build Sim Model");
  items[0].options = {"Off", "2D", "3D"};
  items[0].int_value = &o->build_sim_model;
  ipw_button(&items[1], "Display Sim Model", m && m->simulation, display_sim_cb, &s);
  MT_initialize_item(&items[2], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[3], MT_KIND_LABEL, "Stop & Display Debug Dialog");
  ipw_toggle(&items[4], "Input IPW", &o->input_ipw);
  ipw_toggle(&items[5], "Output IPW", &o->output_ipw);
  ipw_toggle(&items[6], "Applying Each Path", &o->applying_each_path);
  ipw_toggle(&items[7], "MF Output Motions", &o->mf_output_motions);
  MT_initialize_item(&items[8], MT_KIND_SEPARATOR, "");
  ipw_toggle(&items[9], "Stop before gouge check", &o->stop_before_gouge_check);
  ipw_toggle(&items[10], "Stop on gouge found", &o->stop_on_gouge_found);
  ipw_toggle(&items[11], "Display gouges found", &o->display_gouges_found);
  MT_initialize_item(&items[12], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[13], MT_KIND_SEPARATOR, "");
  ipw_toggle(&items[14], "Create Perm", &o->create_perm);
  ipw_button(&items[15], "Create 3D IPW", m && m->grid, create_3d_cb, &s);
  ipw_button(&items[16], "Print Summary To List Win", m != nullptr, ipw_summary_cb, &s);
  ipw_toggle(&items[17], "Refresh Before Display", &s.refresh);
  ipw_button(&items[kIpwAbortItem], "User Abort", m != nullptr, nullptr, nullptr);
  mtVaAddExtendedAttributes(&items[kIpwAbortItem], {{MT_ATTR_CENTER, {}}});
}

}  // namespace

int UI_IPW_MODEL_debug(IPW_MODEL_s* model, ZQS::OPR* opr) {
  IpwDialogState& s = ipw_dialog_state();
  if (s.first_call) {
    IPW_MODEL__debug_opts_s* options = IPW_MODEL__create_debug_opts();
    if (!options) return MT_ANSWER_BACK;  // no record: nothing written through it
    // The reset would wipe a pointer already stored in the state, so the new record waits in a
    // local until after it.
    s = IpwDialogState{};
    s.options = options;
    s.first_call = false;
  }
  s.model = model;
  s.operation = opr;
  // Code that holds the options record can open this dialog through the stored function pointer.
  s.options->dialog = UI_IPW_MODEL_debug;
  int answer = MT_ANSWER_BACK;
  while (true) {
    // Built anew each round, so the buttons follow changes a callback or the processor made to the
    // model.
    std::vector<MT_item_s> items(kIpwItems);
    build_ipw_items(s, items.data());
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    answer = mtDialogExtended("Select Debugging Options", "IPW MODEL Debugging", kIpwItems, items.data(), &attrs);
    if (DBG_is_final_answer(answer)) break;
    // If the abort call returns, the answer is not final and the dialog opens again.
    if (answer == kIpwAbortItem) CERR_processor_abort(UI_kUserAbort);
  }
  // Reached only after a final answer; an exception leaving the loop skips the refresh.
  if (s.refresh) DSS_refresh_display();
  return answer;
}
