// The CAM core's gouge check: each motion's tool tip is tested against the
// part's material (the top face, less the pocket down to its floor and the
// through holes); a motion whose tip goes into the material gouges, and one
// that takes the tool's holder (above the flute length) below the part's top
// collides. The check inserts a gouge marker (event 420) after each such
// motion, records the operation's gouge status, counts, error code
// (parameter 5763) and checker kind, and shows the interface's warning
// dialog for each gouge through the hook the interface registers.
#pragma once

#include "host/cam/builder.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/tool_shape.hpp"
#include "host/cam/toolpath.hpp"
#include "host/uifw.hpp"

// Integer parameter of operations: the error code of the last gouge check (0 none).
inline constexpr int PARAM_ATT_GOUGE_CHECK_ERROR = 5763;
// The operation's gouge-check error code (parameter 5763); 0 when it has none.
int OPR_ask_gouge_error(const PARAM* operation);
// Error codes the check records.
inline constexpr int CAM_kGougeNoPath = 1250001;         // the operation has no tool path (status 600)
inline constexpr int CAM_kGougeMotionsSkipped = 1250002; // NURBS motions were not checked (status 500)
// Motions go into the material deeper than this before they count.
inline constexpr double CAM_kGougeTolerance = 1e-4;

// Checker kinds an operation records (0 2D, 1 3D, 2 RVK, 3 hybrid, 4 RVK on facets, 7 hybrid of its own kind).
int OPR_ask_gouge_checker_type(const PARAM* operation);
// The gouge-check engine's current kind (the one the next check records); 1 at first.
int GOUGE_CHECK_ENGINE_ask_checker_type();
void GOUGE_CHECK_ENGINE_set_checker_type(int kind);  // host side

// The record handed to the warning dialog for each gouge.
struct CAM_gouge_geometry_s {
  double start_axis[3] = {0, 0, 1};
  double end_axis[3] = {0, 0, 1};
  double arc_centre[3] = {0, 0, 0};
  double arc_axis[3] = {0, 0, 1};
  double arc_radius = 0.0;
};
struct CAM_gouge_warning_s {
  double start[3] = {0, 0, 0};
  double end[3] = {0, 0, 0};
  int motion_kind = 0;  // 0 line, 1 and 2 arcs, 3 point, 4 and 5 helices, 6 NURBS (dialog labels)
  int motion_type = 0;  // 0-15
  int pause = 1;        // written by the dialog: 0 shows no more warnings in this check
  int color = 185;      // zero-based colour index of the gouge's display
  PARAM* operation = nullptr;
  CAM_gouge_geometry_s geometry;
  int gouge_kind = 1;   // 1 the tool gouges, 2 the holder collides, 3 both
};
// The interface's warning dialog (answers -2 to go on; anything else stops
// the check after the current operation). Null: no warnings are shown.
using CAM_gouge_warning_fn = int (*)(void* warning);
void CAM_register_gouge_warning(CAM_gouge_warning_fn fn);
CAM_gouge_warning_fn CAM_ask_gouge_warning();

// Checks one operation as described above; the operation's old markers are
// removed first. Answers the warning dialog's last answer (-2 when none came up).
int OPR_gouge_check(PARAM* operation, int checker_kind);

namespace ZQS::CamBuilder {

// The builder behind the dialog "ZQS::CamUI::GougeCheck": the operations to
// check (groups stand for their operations, in program order) and the
// checker to use. The dialog commits it on OK.
class GougeCheckBuilder : public CamBuilder, public ZQS::UIFW::IBuilderCommit {
 public:
  const std::vector<PARAM*>& operations() const { return operations_; }
  int checker_kind = 1;
  // Checks the operations in order; a warning answered with anything but OK
  // stops after that operation. Answers the number of operations checked.
  int Commit() override;
  void Init(PARAM* const* objects, int count);

 private:
  std::vector<PARAM*> operations_;
};

struct GougeCheckBuilderFactory {
  // A new builder (delete it with OM_delete_object); null when the objects
  // hold no operation.
  static GougeCheckBuilder* Create(PARAM* const* objects, int count);
};

}  // namespace ZQS::CamBuilder

// ---- what the interface's debug buttons of the warning dialog make ---------------

// The core's debug option: the holder's segments go into gouge-check solids.
bool MF_ask_debug_use_holder_in_gouge_check();
void MF_set_debug_use_holder_in_gouge_check(bool on);  // host side

// ---- the gouge-check filter of a motion-filter list -------------------------------

// Integer parameters of operations the filter's report writes: gouging
// motions and holder collisions it found (0 none).
inline constexpr int PARAM_ATT_GOUGE_FILTER_GOUGES = 5764;
inline constexpr int PARAM_ATT_GOUGE_FILTER_COLLISIONS = 5765;
// The operation's gouge set-up switch (a byte of the core's operation):
// 1 while a gouge filter is being added for it. Changes are logged for undo.
inline constexpr int PARAM_ATT_GOUGE_SETUP = 5766;
int OPR_ask_gouge_setup(const PARAM* operation);
void OPR_set_gouge_setup(PARAM* operation, int value);
// The data key of the filter's node.
inline constexpr int MF_kGougeCheckKey = 420;

// Called for each gouging motion the filter finds (null: none).
using MF_gouge_found_fn = void (*)(PARAM* operation, const MOTION_s* motion, int gouge_kind, void* data);

// Appends the gouge-check filter for the operation to the list. Every motion
// record reaching it is tested against the part with the tool's envelope
// (flat, ball or bull-nose from the operation's milling tool; the holder too
// with `tool_and_holder`), sampled along the motion at least every
// CAM_kGougeCell; a motion whose envelope goes below the part's surface by
// more than CAM_kGougeTolerance gouges, and the filter puts a gouge marker
// (420) in front of the motion's event in `path` (null: the operation's own
// path), the event whose end the record reaches, looked for from the last
// one found. Every event is handed on. `pool`, `callback` data and `next`
// are the core's (kept for the record). Null for a null list or an object
// that is no operation.
RING_node_s* MF_add_gouge_check(RING_header_s* list, PARAM* operation, CMEM_pool_s* pool, MF_gouge_found_fn callback,
                                CAM_tool_path* path, bool tool_and_holder, bool next);
// The filter's report. Answers true when the check could not be made (no
// gouge filter in the list, or no part to check against). With an operation
// the results are written to it: parameters 5764 and 5765 (gouges and
// holder collisions found), 5763 (CAM_kGougeMotionsSkipped when NURBS
// motions went unchecked, else 0) and its gouge-check status and counts.
bool MF_get_gc_report(RING_header_s* list, PARAM* operation);
// Releases what the list's gouge filter holds (nothing without one).
void MF_cleanup_gouge_check(RING_header_s* list);
// Motions are sampled at least this often (model units) by the filter.
inline constexpr double CAM_kGougeCell = 0.5;

// The core's drawing of one motion record in a colour (0-based index); `flag`
// keeps it on the screen until the next refresh.
void MF_DisplayMotion(const MOTION_s* motion, int colour, bool flag);
namespace host::cam {
struct DisplayedMotion {
  double start[3];
  double end[3];
  int colour;
  bool flag;
};
// The motions drawn (oldest first) until the host clears them.
const std::vector<DisplayedMotion>& displayed_motions();
void clear_displayed_motions();
}  // namespace host::cam
