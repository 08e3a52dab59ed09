// The analytic processor's debugging dialog: a member of the local-copy
// family whose debugger also holds the current G-buffer and facet model
// (set, or cleared, on every call).
#include "debug/processor_debug.hpp"
#include "debug/processor_debug_internal.hpp"
#include "host/cam/gbuff.hpp"
#include "host/cam/processor_debug.hpp"
#include "host/context.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/selection.hpp"
#include "platform/guards.hpp"

namespace {

using ZQS::Cam::AnalyticProcDebug;

// The picked face goes into ints[7] of the copy, while its display reads values_a[6] of the
// debugger; the two are linked by DBG_copy_out.
constexpr int kActiveFaceSlot = 7;

struct AnalyticDialogState {
  bool first_call = true;
};
AnalyticDialogState& analytic_dialog_state() { return host::context().slot<AnalyticDialogState>(); }

// The item numbers are the answers handled in analytic_action. Actions 42, 43 and 18 need a
// G-buffer and 8 needs a facet model. The pointers are read from the debugger itself, through the
// record of the copy.
int analytic_sensitivity(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  const DBG_local_copy_s* copy = static_cast<const DBG_local_copy_s*>(client);
  const AnalyticProcDebug* debugger = static_cast<const AnalyticProcDebug*>(copy->record);
  const bool has_buffer = debugger->gbuff != nullptr;
  mtChangeItemSensitivity(cb->dialog, 42, has_buffer);
  mtChangeItemSensitivity(cb->dialog, 43, has_buffer);
  mtChangeItemSensitivity(cb->dialog, 18, has_buffer);
  mtChangeItemSensitivity(cb->dialog, 8, debugger->camfacets != nullptr);
  return 0;
}

struct AnalyticCall {
  void* gbuff;
};

// The debugger asked again; the copy is written back only into the record
// it was taken from (a debugger the processor dropped meanwhile gets nothing).
AnalyticProcDebug* write_back_to_current(const DBG_local_copy_s& copy) {
  AnalyticProcDebug* debugger = AnalyticProcDebug::GetDebugger();
  if (debugger && debugger == copy.record) DBG_copy_out(&copy);
  return debugger;
}

// Here client is the AnalyticCall, unlike in analytic_sensitivity, where it is the local copy.
// Answers 8 and 18 run methods of the debugger, so edits still held in the copy are written back
// first; a pick under 7 changes the copy alone.
void analytic_action(int answer, DBG_local_copy_s& copy, void* client) {
  GBUFF_s* buffer = static_cast<GBUFF_s*>(static_cast<AnalyticCall*>(client)->gbuff);
  switch (answer) {
    case 44: UI_GBUFF_debug(buffer); break;
    case 42: DBG_gbuff_set_view(buffer); break;
    case 43: DBG_gbuff_cross_cut(buffer, AnalyticProcDebug::GetDebugger(), "Select two points "); break;
    case 7: {
      tag_t face = NULL_TAG;
      if (DBG_select_face("Select a single face in the facet model", "Face Selection", &face))
        copy.ints[kActiveFaceSlot] = static_cast<int>(face);
      break;
    }
    case 8:
      if (AnalyticProcDebug* debugger = write_back_to_current(copy))
        debugger->DisplayAnalyticEntity(static_cast<tag_t>(debugger->values_a[kActiveFaceSlot - 1]));
      break;
    case 18:
      if (AnalyticProcDebug* debugger = write_back_to_current(copy)) debugger->DispGbuffTraces();
      break;
    default: break;
  }
}

}  // namespace

// Writes face only on success, so a cancelled or unsuitable pick leaves the caller's value alone.
// The mask admits whole solids by type, which is why the subtype has to be tested afterwards.
bool DBG_select_face(const char* cue, const char*, tag_t* face) {
  tag_t picked = NULL_TAG;
  double position[3] = {0, 0, 0};
  int answer = 0;
  {
    // Scoped to this block so that the mask is in force for the selection alone.
    platform::SelectionMaskGuard solids(SEL_mask_s{{ENTITY_SOLID}});
    answer = SEL_select_single(cue, &picked, position);
  }
  if ((answer != 4 && answer != 5) || picked == NULL_TAG) return false;
  // Only a face of a solid counts.
  const host::geom::Entity* entity = host::geom::find(picked);
  if (!entity || entity->type != ENTITY_SOLID || entity->subtype != SOLID_FACE) return false;
  *face = picked;
  return true;
}

int ZQS::CamUI::AnalyticProcDebug::DebugDialog(void* gbuff, void* camfacets) {
  ZQS::Cam::AnalyticProcDebug* debugger = ZQS::Cam::AnalyticProcDebug::GetDebugger();
  AnalyticDialogState& s = analytic_dialog_state();
  // Registers this function with the debugger once. The flag is cleared only when a debugger
  // exists, so a call made too early does not use up the registration.
  if (s.first_call && debugger) {
    s.first_call = false;
    debugger->dialog = &ZQS::CamUI::AnalyticProcDebug::DebugDialog;
  }
  if (!debugger) return MT_ANSWER_BACK;
  // Both are set before the dialog runs because the sensitivities depend on them. A null argument
  // replaces the pointer of an earlier call, and the matching actions are greyed out.
  debugger->SetCamfacets(camfacets);
  debugger->SetGbuff(gbuff);
  AnalyticCall call{gbuff};
  return DBG_local_copy_run(DBG_ANALYTIC, debugger, analytic_sensitivity, analytic_action, &call);
}
