// "Corner Control" of a wire-EDM operation: how convex corners are cut (arcs,
// extended tangents or an English D loop) and which corners get fillets.
// The OK callback checks the values and writes them all when they pass.
#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "platform/guards.hpp"
#include "wire_edm/ui_wedm_dialogs.hpp"
#include "wire_edm/ui_wedm_shown.hpp"

namespace {

using ZQS::PARAM;

// The values are positions in the entry array and are also used to read entries back. The loops
// over the loop fields and over the fillet fields rely on each group being contiguous, so a new
// entry must not split them, and the count must stay last.
enum CornerEntry : int {
  kCoOption,
  kCoSeparator,
  kCoLoopRadius,
  kCoMinLoop,
  kCoMaxLoop,
  kCoFillets,
  kCoFilletRadius,
  kCoMinCorner,
  kCoMaxCorner,
  kCoBack,
  kCoAccept,
  kCoEntryCount
};

// Position of "English D Loop" in the option list built by UI_WEDM_corner_dialog. It is compared
// with the option, not with the stored mode, which is 3 for this choice.
constexpr int kEnglishDLoop = 2;
constexpr int kCornerModes = 3;  // the operation stores option + 1
constexpr int kTangentWire = 1;  // the wire position that offers the corner options

// The legacy modules' unit word: 1 metric, 2 inch.
bool co_metric_part() { return acom().units == 1; }

}  // namespace

// The working copy.
struct UI_WEDM_corner_data_s {
  double loop_radius = 0.0;
  double min_loop = 0.0;
  double max_loop = 0.0;
  // Given in part units, which is why its default and its smallest accepted value depend on
  // whether the part is metric.
  double fillet_radius = 0.0;
  double min_corner = 0.0;
  double max_corner = 0.0;
  int fillets = 0;
  int option = 0;
};

namespace {

struct CornerDialog {
  // The dialog entries point into these values and the callbacks receive the whole struct, so it
  // has to outlive the toolkit call.
  UI_WEDM_corner_data_s values;
  PARAM* operation = nullptr;
  bool tangent = false;  // wire position 1
};

// Copies what the entries show now into the working copy, with the fillet toggle reduced to 0 or
// 1. The operation is not touched.
void co_read_entries(MT_dialog_s* dialog, UI_WEDM_corner_data_s& v) {
  v.option = mtAskItemInt(dialog, kCoOption);
  v.loop_radius = mtAskItemReal(dialog, kCoLoopRadius);
  v.min_loop = mtAskItemReal(dialog, kCoMinLoop);
  v.max_loop = mtAskItemReal(dialog, kCoMaxLoop);
  v.fillets = mtAskItemInt(dialog, kCoFillets) != 0 ? 1 : 0;
  v.fillet_radius = mtAskItemReal(dialog, kCoFilletRadius);
  v.min_corner = mtAskItemReal(dialog, kCoMinCorner);
  v.max_corner = mtAskItemReal(dialog, kCoMaxCorner);
}

bool co_option_sensitive(const CornerDialog& d) { return d.tangent; }
bool co_loop_sensitive(const CornerDialog& d) { return d.tangent && d.values.option == kEnglishDLoop; }

// The loop fields need both the tangent wire position and the D loop option, while the fillet
// fields depend on the fillet toggle alone.
void co_set_sensitivity(MT_dialog_s* dialog, const CornerDialog& d) {
  mtChangeItemSensitivity(dialog, kCoOption, co_option_sensitive(d));
  for (int index = kCoLoopRadius; index <= kCoMaxLoop; ++index)
    mtChangeItemSensitivity(dialog, index, co_loop_sensitive(d));
  for (int index = kCoFilletRadius; index <= kCoMaxCorner; ++index)
    mtChangeItemSensitivity(dialog, index, d.values.fillets != 0);
}

int co_option_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<CornerDialog*>(client);
  if (!cb || !cb->dialog || !call || !d) return 0;
  d->values.option = call->int_value;
  // The wire position is not tested again, because the option entry is sensitive only in the
  // tangent position.
  for (int index = kCoLoopRadius; index <= kCoMaxLoop; ++index)
    mtChangeItemSensitivity(cb->dialog, index, d->values.option == kEnglishDLoop);
  return 0;
}

int co_fillets_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<CornerDialog*>(client);
  if (!cb || !cb->dialog || !d) return 0;
  // Reads the entries first, because the sensitivity below is worked out from the working copy and
  // would otherwise follow the old state of the toggle.
  co_read_entries(cb->dialog, d->values);
  co_set_sensitivity(cb->dialog, *d);
  return 0;
}

// Leaves without a store: edits live only in the working copy and are dropped with it.
int co_back(DLG_cb_data_s*, void*, MT_call_data_s*) { return 1; }

void co_error(const char* line) { mtErrorDialog("Input Error", {line}); }

// Every failed check shows its own dialog; the last fillet check refuses at once.
bool co_check(const UI_WEDM_corner_data_s& v) {
  bool ok = true;
  auto fail = [&ok](const char* line) {
    ok = false;
    co_error(line);
  };
  // The loop values matter only for the D loop, so with another option a radius of 0 does not
  // block OK.
  if (v.option == kEnglishDLoop) {
    // The negated comparisons also refuse a value that is not a number.
    if (!(v.loop_radius > 0.0)) fail("Corner Loop Radius must be > 0.0");
    if (!(v.min_loop > 0.0)) fail("Corner Loop Minimum Angle must be > 0.0");
    if (!(v.max_loop < 180.0)) fail("Corner Loop Maximum Angle must be < 180.0");
    // Equal angles are refused: 30 to 30 fails, while 30 to 31 passes.
    if (!(v.max_loop > v.min_loop)) fail("Maxinum Angle must be greater than Mininum Angle");
  }
  if (v.fillets != 0) {
    if (co_metric_part()) {
      if (!(v.fillet_radius >= 0.001)) fail("Fillet Radius must be = or > 0.001");
    } else if (!(v.fillet_radius >= 0.0001)) {
      fail("Fillet Radius must be = or > 0.0001");
    }
    // The lower end is included and the upper end is not: 0 passes and 180 fails.
    if (!(v.min_corner >= 0.0 && v.min_corner < 180.0))
      fail("Minimum Angle must lie in the range [0,180)");
    if (!(v.max_corner > v.min_corner)) {
      co_error("Maximum Angle must be greater than Minimum Angle");
      return false;
    }
  }
  return ok;
}

// The convex corner option the operation's mode shows: a mode outside the
// three shows "Add Arcs".
wedm_shown::Shown<int> co_shown_option(const PARAM* op) {
  // Modes 1 to 3 become options 0 to 2, so a stored mode of 2 shows "Extend Tangent".
  return wedm_shown::menu_choice(WEOP__ask_corner_control_mode(op), kCornerModes, 1);
}

// Every value; a mode outside the three stays unless the user chose an option.
void co_store(PARAM* op, const UI_WEDM_corner_data_s& v) {
  // For example, a stored mode of 7 shows option 0. Leaving it there keeps the 7, while choosing
  // option 1 stores mode 2.
  if (co_shown_option(op).writes(v.option)) WEOP__set_corner_control_mode(op, v.option + 1);
  // The remaining values are written without comparison, whichever option is chosen. This includes
  // the default corner angles from co_load, so after one OK the next opening finds a nonzero
  // maximum angle and loads the stored values.
  WEOP__set_loop_radius(op, v.loop_radius);
  WEOP__set_minloop_angle(op, v.min_loop);
  WEOP__set_maxloop_angle(op, v.max_loop);
  WEOP__set_do_filleting(op, v.fillets);
  WEOP__set_fillet_radius(op, v.fillet_radius);
  WEOP__set_min_corner_angle(op, v.min_corner);
  WEOP__set_max_corner_angle(op, v.max_corner);
}

int co_accept(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<CornerDialog*>(client);
  if (!cb || !cb->dialog || !d) return 1;
  // Reads the entries again, since typed numbers have no callback of their own and the working
  // copy may be behind the screen.
  co_read_entries(cb->dialog, d->values);
  // A 0 reports the input as refused. Nothing has been written at this point, so the operation
  // keeps its old values as a whole.
  if (!co_check(d->values)) return 0;
  co_store(d->operation, d->values);
  return 1;
}

UI_WEDM_corner_data_s co_load(const PARAM* op) {
  UI_WEDM_corner_data_s v;
  // A maximum angle of 0 marks corner values that were never set. With fillets on, co_check cannot
  // let 0 through, because the maximum must exceed a minimum that is itself at least 0.
  if (WEOP__ask_max_corner_angle(op) != 0.0) {
    v.min_corner = WEOP__ask_min_corner_angle(op);
    v.max_corner = WEOP__ask_max_corner_angle(op);
    v.fillet_radius = WEOP__ask_fillet_radius(op);
    v.fillets = WEOP__ask_do_filleting(op);
  } else {  // never set
    v.min_corner = 5.0;
    v.max_corner = 150.0;
    v.fillets = 0;
    // Nearly the same size in both units: 0.02 inch is 0.508 mm.
    v.fillet_radius = co_metric_part() ? 0.5 : 0.02;
  }
  v.option = co_shown_option(op).shown;
  v.loop_radius = WEOP__ask_loop_radius(op);
  v.max_loop = WEOP__ask_maxloop_angle(op);
  v.min_loop = WEOP__ask_minloop_angle(op);
  return v;
}

}  // namespace

int UI_WEDM_corner_dialog(PARAM* operation) {
  // Any other object gets the cancel answer before a dialog is built or a value is read.
  if (!WEOP_is_wire_edm(operation)) return UI_CAM_kAnswerCancel;
  CornerDialog d;
  d.operation = operation;
  d.values = co_load(operation);
  d.tangent = WEOP__ask_wire_pos(operation) == kTangentWire;
  // A named local, so that the help context lasts until the function returns and covers the whole
  // time the dialog is open.
  platform::HelpContextGuard help("UI_WE_CAM_CORN");

  UI_WEDM_corner_data_s& v = d.values;
  std::vector<MT_item_s> items(kCoEntryCount);
  MT_initialize_item(&items[kCoOption], MT_KIND_ICON_RADIO, "Convex Corner Control");
  items[kCoOption].options = {"Add Arcs", "Extend Tangent", "English D Loop"};
  // Matched to the option names by position, so both lists must be kept in the same order.
  items[kCoOption].option_bitmaps = {"wedm_arc_corner", "wedm_extend", "wedm_loop"};
  items[kCoOption].int_value = &v.option;
  MT_add_callback(&items[kCoOption], MT_REASON_VALUE_CHANGED, co_option_changed, &d);
  MT_initialize_item(&items[kCoSeparator], MT_KIND_SEPARATOR, "");
  // Each row names its own entry position, so the order of the rows does not matter. The angle
  // labels occur twice, once for the loop and once for the fillets; only the index tells them
  // apart.
  const struct {
    int index;
    const char* label;
    double* value;
  } reals[] = {{kCoLoopRadius, "Loop Radius", &v.loop_radius},    {kCoMinLoop, "Minimum Angle", &v.min_loop},
               {kCoMaxLoop, "Maximum Angle", &v.max_loop},        {kCoFilletRadius, "Fillet Radius", &v.fillet_radius},
               {kCoMinCorner, "Minimum Angle", &v.min_corner},    {kCoMaxCorner, "Maximum Angle", &v.max_corner}};
  for (const auto& r : reals) {
    MT_initialize_item(&items[static_cast<std::size_t>(r.index)], MT_KIND_REAL, r.label);
    items[static_cast<std::size_t>(r.index)].real_value = r.value;
  }
  MT_initialize_item(&items[kCoFillets], MT_KIND_TOGGLE, "Fillets");
  items[kCoFillets].int_value = &v.fillets;
  MT_add_callback(&items[kCoFillets], MT_REASON_VALUE_CHANGED, co_fillets_changed, &d);
  MT_initialize_item(&items[kCoBack], MT_KIND_BACK_HOOK, "");
  items[kCoBack].dialog_fn = co_back;
  MT_initialize_item(&items[kCoAccept], MT_KIND_OK_HOOK, "");
  items[kCoAccept].dialog_fn = co_accept;
  items[kCoAccept].dialog_client = &d;
  // Sets the starting state on the entries themselves, since no toolkit dialog exists yet. The
  // conditions are those of co_set_sensitivity and must be changed together with it.
  items[kCoOption].sensitive = co_option_sensitive(d);
  for (int index = kCoLoopRadius; index <= kCoMaxLoop; ++index)
    items[static_cast<std::size_t>(index)].sensitive = co_loop_sensitive(d);
  for (int index = kCoFilletRadius; index <= kCoMaxCorner; ++index)
    items[static_cast<std::size_t>(index)].sensitive = v.fillets != 0;

  return UI_CAM_answer_of_toolkit(
      mtDialogExtended("Select corner control option", "Corner Control", kCoEntryCount, items.data(), nullptr));
}
