// The debug dialogs of the CAM processors. Each dialog edits the settings a
// processor keeps in its debugger record and, on its first call that finds
// a record, stores its own entry there, so the processor shows it again at
// its stop points. Answers -2 (OK), -3 (Back or Cancel) or -4 (Cancel); -3
// at once when there is no record.
//
// The local-copy dialogs (flow pass, tri-tangent net, uncut region, uncut
// trace, G-buffer toolkit, analytic processor) copy the record's values into
// a local copy, bind their items to it, run the buttons' actions without
// writing anything back, and copy every value back when the dialog ends,
// whatever the answer (after a refresh when "Refresh Before Display" is
// set). A group's open/close stores the dialog's current values into the
// copy, so its open state (and whatever was typed) survives a Cancel.
#pragma once

#include <cstddef>

struct GBUFF_s;
struct IPW_MODEL_s;
namespace ZQS {
class CAMFACETS;
class OPR;
namespace Cam {
class GbuffToolkitDebug;
class AnalyticProcDebug;
}  // namespace Cam
}  // namespace ZQS

int UI_FLOWPASS_debug_dialog();
int UI_TTNET_debug_dialog();
int UI_UNCUTREG_debug_dialog();
int UI_UNCUTTRACE_debug_dialog();
int UI_GBUFFTOOLKIT_debug_dialog(void* gbuff);
int UI_FLAT_LEVELS_debug();
int UI_GBUFF_debug(GBUFF_s* gbuff);
int UI_CAMFACETS_debug(ZQS::CAMFACETS* model);
int UI_IPW_MODEL_debug(IPW_MODEL_s* model, ZQS::OPR* opr);

namespace ZQS::CamUI {
class AnalyticProcDebug {
 public:
  static int DebugDialog(void* gbuff, void* camfacets);
};
}  // namespace ZQS::CamUI

// ---- the tables the dialogs are built from ------------------------------------------

enum DBG_item_kind_t : int {
  DBG_GROUP,
  DBG_GROUP_END,
  DBG_TOGGLE,
  DBG_INTEGER,
  DBG_REAL,
  DBG_LABEL,
  DBG_SEPARATOR,
  DBG_OPTION,
  DBG_BUTTON,
  DBG_END,
};

// One item: position, kind, label, value slot (1-based; 0 none) and the
// toolkit's layout flag of a button.
struct DBG_item_row_s {
  int pos;
  DBG_item_kind_t kind;
  const char* label;
  int slot;
  int layout;
};

// Where a value lives in its debugger record, and its width.
struct DBG_slot_s {
  std::size_t offset;
  bool real;
};

struct DBG_member_s {
  const char* title;
  const DBG_item_row_s* items;
  int item_count;
  const DBG_slot_s* slots;  // slots[k] is value k + 1
  int slot_count;
  int refresh_slot;         // "Refresh Before Display"
  std::size_t entry_offset;  // the dialog-entry slot
};

enum DBG_member_t : int {
  DBG_FLOW_PASS,
  DBG_TTNET,
  DBG_UNCUT_REGION,
  DBG_UNCUT_TRACE,
  DBG_GBUFF_TOOLKIT,
  DBG_ANALYTIC,
  DBG_MEMBER_COUNT,
};
const DBG_member_s& DBG_ask_member(DBG_member_t member);

// The flat-levels dialog's 11 items (no end item).
extern const DBG_item_row_s DBG_kFlatLevelsItems[11];

// The G-buffer's summary in the listing window (header, the dump of the
// options' cell when it lies in the grid, the in-region options).
struct GBUFF_debug_options_s;
void DBG_gbuff_summary(GBUFF_s* buffer, const GBUFF_debug_options_s* options);

// ---- shared G-buffer routines ---------------------------------------------------------

// Orients the work view along the buffer's frame (identity without one);
// nothing without a buffer or a work view.
void DBG_gbuff_set_view(const GBUFF_s* buffer);
// A model point into the buffer's frame and back (unchanged without a frame).
void DBG_gbuff_to_frame(const GBUFF_s* buffer, const double model[3], double local[3]);
void DBG_gbuff_to_model(const GBUFF_s* buffer, const double local[3], double model[3]);
// A screen position chosen with a selection seeded with the buffer's first
// input object; answers true (with the model point) only for an indicated
// position.
bool DBG_gbuff_select_point(const GBUFF_s* buffer, const char* cue, const char* title, double model[3]);
// The cross-cut between two points picked on the buffer (cue as given,
// title "Points Selection"), each shown by the debugger's DispPoint, then
// made by its CreateCrossCutTrace. Nothing without a buffer, a debugger or
// the buffer's input record; a selection ended without a position ends it.
void DBG_gbuff_cross_cut(const GBUFF_s* buffer, ZQS::Cam::GbuffToolkitDebug* debugger, const char* cue);
void DBG_gbuff_cross_cut(const GBUFF_s* buffer, ZQS::Cam::AnalyticProcDebug* debugger, const char* cue);
