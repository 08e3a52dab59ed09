// Edit Boundary: one boundary of a part-geometry ring at a time. Edits are
// written to a boundary when the user leaves it (Previous, Next, a pick of
// another boundary, OK, Information).
#include "boundary/cui_bndml_bnd.hpp"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "boundary/cui_bndml_bnd_internal.hpp"
#include "boundary/cui_bndml_geom.hpp"
#include "boundary/cui_bndml_items.hpp"
#include "boundary/cui_bndml_member.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_items.hpp"
#include "framework/ui_cam_util.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"
#include "platform/typed_input.hpp"

namespace {

// Entries of the dialog by their place in the full layout; while the custom
// data are hidden, entries from kBndSep3 on sit 10 places lower.
enum BndItem : int {
  kBndType = 0,
  kBndPlane = 1,
  kBndSide = 2,
  kBndGeomType = 3,
  kBndSep1 = 4,
  kBndPropagateLabel = 5,
  kBndPropagateRow = 6,
  kBndSep2 = 7,
  kBndCustomData = 8,
  // The ten entries from here to kBndFeedUnit exist only while the custom data are shown, which is
  // where the shift of 10 comes from: kBndSep3 moves from 19 to 9. The callbacks and bnd_loop rely
  // on these numbers matching the order in which bnd_build_items adds the entries.
  kBndTolerances = 9,
  kBndIntol = 10,
  kBndOuttol = 11,
  kBndStockToggle = 12,
  kBndStock = 13,
  kBndBlankToggle = 14,
  kBndBlank = 15,
  kBndFeedToggle = 16,
  kBndFeed = 17,
  kBndFeedUnit = 18,
  kBndSep3 = 19,
  kBndPermanent = 20,
  kBndSep4 = 21,
  kBndEditRow = 22,
  kBndReselectAll = 23,
  kBndSep5 = 24,
  kBndPrevious = 25,
  kBndNext = 26,
  kBndSelection = 27,
  kBndOkProc = 28,
  kBndBackProc = 29,
  kBndItemCount = 30,
};

// Buttons of the row: Edit, Remove/Reselect, Append, Information.
enum BndRowButton : int { kBndRowEdit = 0, kBndRowRemove = 1, kBndRowAppend = 2, kBndRowInformation = 3 };

// Private answers that end the event loop so the routine does the work.
constexpr int kBndAnswerShowOther = 1000;

constexpr const char* kBndCue = "Cycle through boundaries or select one to edit";
constexpr const char* kBndHelp = "UI_CAM_EDIT_GEOM";
constexpr const char* kBndPropagatePool = "BNDUI-BNDUI_CreateUnifyPlanesList-";
// Applied to each component of origin and matrix on its own, not to a distance or an angle.
constexpr double kBndPlaneTolerance = 1e-8;
// Where bnd_pick starts its search for the nearest boundary; one at this distance or beyond is not
// picked.
constexpr double kBndFarthest = 1e7;
// Where toolkit errors are reported from.
constexpr const char* kBndSource = "cui_bndml_bnd";
constexpr int kBndSourceLine = 913;

struct BndEditRun;
// Declared ahead because the run's methods register it, while its body needs the complete struct.
void bnd_refresh(void* client);

// The run's state: the context, the values the dialog's entries are bound
// to, and what a callback left for the routine to do.
struct BndEditRun {
  // The working copy of the current boundary's values. Most edits gather here and reach the
  // boundary through bnd_write_edits.
  CUI_BNDML_edit_context_s ctx;
  // Set by bnd_shown when the dialog comes up and cleared when it closes, so functions that can
  // also run between two dialogs test it first.
  MT_dialog_s* dialog = nullptr;
  // Bound values.
  int type_index = 0;
  // Position in the Plane menu: 0 User-Defined, 1 Automatic. The boundary's plane type uses the
  // same numbers.
  int plane_index = 1;
  // Counts from 0, while the boundary's header stores the side from 1.
  int side_index = 0;
  int geom_index = 0;
  int use_tolerances = 0, use_stock = 0, use_blank = 0, use_feed = 0;
  std::string intol, outtol, stock, blank, feed;
  int feed_unit = 0;
  CUI_BNDML_boundary_rows_s custom_rows;  // while the custom data is shown
  // What ended the event loop.
  int row_button = -1;
  RING_node_s* show_node = nullptr;  // the boundary to show next
  bool refresh_registered = false;
  // Owns the ring in ctx.propagate; the two are created together and must be dropped together.
  CMEM_pool_s* propagate_pool = nullptr;
  // The entries hold addresses of this struct's fields and of the run itself, so the run must stay
  // in place while a dialog is up.
  std::vector<MT_item_s> items;

  // Turns a place in the full layout into the toolkit's index. With an offset of 10, kBndEditRow
  // goes from 22 to 12, while kBndPlane stays 1.
  int tk(int full) const { return full >= kBndSep3 ? full - ctx.item_offset : full; }
  // The inverse of tk. With an offset of 10 the limit is 19 - 10 = 9, so index 12 gives 22 and
  // index 8, the custom data entry, stays 8. With no offset both layouts agree.
  int full_of(int toolkit) const {
    return ctx.item_offset != 0 && toolkit >= kBndSep3 - ctx.item_offset ? toolkit + ctx.item_offset : toolkit;
  }
  // The flag lets bnd_loop call this on every turn without registering twice, after branches that
  // may or may not have unregistered.
  void register_refresh() {
    if (refresh_registered) return;
    DISP_add_refresh_callback(bnd_refresh, this);
    refresh_registered = true;
  }
  void unregister_refresh() {
    if (!refresh_registered) return;
    DISP_remove_refresh_callback(bnd_refresh, this);
    refresh_registered = false;
  }
};

// Reads the current boundary at the time of the call, so the callback need not be registered anew
// when another boundary is loaded.
void bnd_refresh(void* client) {
  auto* run = static_cast<BndEditRun*>(client);
  BNDDisplayPartGeometry(run->ctx.part_geometry, run->ctx.boundary, 0);
}

// Leaves the run on every way out: the refresh callback unregistered, the
// propagate list's pool deleted, the display refreshed, the help context
// popped.
class BndRunGuard {
 public:
  explicit BndRunGuard(BndEditRun& run) : run_(run) {}
  ~BndRunGuard() {
    // Comes before the display refresh below, which would otherwise call back into a run that is
    // being left.
    run_.unregister_refresh();
    if (run_.propagate_pool) CMEM_private_delete_pool(run_.propagate_pool);
    run_.propagate_pool = nullptr;
    // The ring was allocated in the pool just deleted.
    run_.ctx.propagate = nullptr;
    DSS_REFRSH_refresh_display();
  }
  BndRunGuard(const BndRunGuard&) = delete;
  BndRunGuard& operator=(const BndRunGuard&) = delete;

 private:
  BndEditRun& run_;
  platform::HelpContextGuard help_{kBndHelp};  // popped after the run is left
};

// Stops at the first boundary with a toggle set. One whose data cannot be read ends the search
// with a status message and the answer false; nodes without a boundary are passed over.
bool bnd_any_uses_custom_data(const RING_header_s* part_geometry) {
  for (RING_node_s* n = part_geometry->first; n; n = n->next) {
    const RING_header_s* b = BND_boundary_of_node(n);
    if (!b) continue;
    const APP_BND* d = BND_classic_app_data(b);
    if (!d) {
      mtStatusAreaImmediate(platform::translate("Cannot read application data of BND"));
      return false;
    }
    if (d->use_tolerances == 1 || d->use_stock == 1 || d->use_cut_feed == 1 || d->use_blank_distance == 1) return true;
  }
  return false;
}

// On a boundary the mark means it has been saved as permanent. The same key on a member means the
// reverse, that the member was left out of that save; see bnd_permanent_pressed.
bool bnd_saved(const RING_header_s* boundary) {
  return APP_DATA__ask_app_data(&boundary->app_list, BND_SAVED_MARK_KEY) != nullptr;
}

// The values a boundary shows, from the context.
void bnd_values_from_context(BndEditRun& run) {
  const CUI_BNDML_edit_context_s& c = run.ctx;
  run.type_index = c.boundary_type;
  run.plane_index = c.plane_type;
  run.side_index = c.material_side;
  run.geom_index = c.geometry_type_index;
  const APP_BND& d = c.boundary_data;
  run.use_tolerances = d.use_tolerances;
  run.use_stock = d.use_stock;
  run.use_blank = d.use_blank_distance;
  run.use_feed = d.use_cut_feed;
  // bnd_check_and_store converts the same numbers again to learn which texts the user left
  // untouched, so both places must use the same conversion.
  run.intol = platform::real_text(d.intol);
  run.outtol = platform::real_text(d.outtol);
  run.stock = platform::real_text(d.stock);
  run.blank = platform::real_text(d.blank_distance);
  run.feed = platform::real_text(d.cut_feed.value);
  // The unit is a position in a menu of three labels; a stored value outside 0 to 2 is brought to
  // the nearest end.
  run.feed_unit = std::clamp(d.cut_feed.unit, 0, 2);
}

}  // namespace

// --- shared with the listing and the tests -------------------------------------

const char* cui_bndml_edit_title(int kind, int code) {
  const bool face_code = cui_bndml_is_face_code(code);
  const bool face_kind = code == CUI_BNDML_kCodeFace || code == CUI_BNDML_kCodeFaceKind;
  switch (kind) {
    case GEOM_TYPE_PART: return face_code ? "Edit Boundary" : "Edit Part Boundary";
    case GEOM_TYPE_ISLAND: return face_kind ? "Edit Boundary" : "Edit Island Boundary";
    case GEOM_TYPE_BLANK: return face_kind ? "Edit Boundary" : "Edit Blank Boundary";
    default: return "Edit Boundary";
  }
}

// Gives only the button's text. What the button does is decided by bnd_removal_of, which looks at
// the code and the boundary's header, so a change to one should be checked against the other.
const char* cui_bndml_remove_label(int kind, int code) {
  const bool face_code = cui_bndml_is_face_code(code);
  const bool face_kind = code == CUI_BNDML_kCodeFace || code == CUI_BNDML_kCodeFaceKind;
  switch (kind) {
    case GEOM_TYPE_ISLAND: return "Remove";
    case GEOM_TYPE_PART: return face_code ? "Remove" : "Reselect";
    case GEOM_TYPE_BLANK:
    case GEOM_TYPE_TRIM:
    case GEOM_TYPE_CHECK: return face_kind ? "Remove" : "Reselect";
    default: return "Remove";
  }
}

int cui_bndml_next_permanent_number() {
  // The answer when no name in the part counts.
  int number = 1;
  const tag_t part = PART_ask_work_part();
  for (tag_t t = RM_start_type_cycle_in_part(part, CUI_BNDML_kPermanentType); t != NULL_TAG;
       t = RM_cycle_by_type(part, CUI_BNDML_kPermanentType, t)) {
    const std::string name = OBJ_ask_name(t);
    if (name.size() < 2 || name[0] != 'B') continue;
    // The remainder must be digits alone that fit an int: "B-3", "B12x" and
    // "B99999999999" do not count.
    const std::string digits = name.substr(1);
    if (!std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) continue;
    int value = 0;
    std::string problem;
    // The largest int is passed over because adding 1 to it would overflow.
    if (!platform::read_typed_int(digits, value, problem) || value <= 0 || value == INT32_MAX) continue;
    number = value + 1;
  }
  return number;
}

// Works on a copy that is stored only at the end, so any nonzero answer leaves the caller's data
// as they were. Values are read only for groups switched on; a group switched off keeps its stored
// numbers and changes just its toggle. The checks stop at the first failure, whose code
// cui_bndml_custom_data_message turns into text.
int cui_bndml_check_custom_data(const CUI_BNDML_custom_text_s& text, int kind, APP_BND* data) {
  APP_BND out = *data;
  std::string problem;
  out.use_tolerances = text.use_tolerances;
  out.use_stock = text.use_stock;
  out.use_cut_feed = text.use_feed;
  out.use_blank_distance = text.use_blank;
  // A value left as it was shown keeps the stored number exactly.
  auto read = [&](const std::string& typed, const std::string& shown, double stored, double& value) {
    if (typed == shown) {
      value = stored;
      return true;
    }
    return platform::read_typed_real(typed, value, problem);
  };
  if (text.use_tolerances) {
    if (!read(text.intol, text.shown_intol, data->intol, out.intol)) return 2;
    if (out.intol < 0) return 4;
    if (!read(text.outtol, text.shown_outtol, data->outtol, out.outtol)) return 3;
    if (out.outtol < 0) return 5;
    // Neither is negative at this point, so a zero sum means that both are zero; 0 with 0.01
    // passes.
    if (out.intol + out.outtol == 0) return 6;
  }
  if (text.use_stock) {
    if (!read(text.stock, text.shown_stock, data->stock, out.stock)) return 7;
    // Other kinds of boundary may have a negative stock.
    if (out.stock < 0 && (kind == GEOM_TYPE_CHECK || kind == GEOM_TYPE_TRIM)) return 11;
  }
  if (text.use_feed) {
    if (!read(text.feed, text.shown_feed, data->cut_feed.value, out.cut_feed.value)) return 8;
    if (out.cut_feed.value <= 0) return 9;
    out.cut_feed.unit = text.feed_unit;
  }
  if (text.use_blank) {
    // Text that is no number and a negative distance share one code, unlike the other fields.
    if (!read(text.blank, text.shown_blank, data->blank_distance, out.blank_distance) || out.blank_distance < 0)
      return 10;
  }
  *data = out;
  return 0;
}

const char* cui_bndml_custom_data_message(int code) {
  switch (code) {
    case 2: return "Non-numeric data has been entered for intol";
    case 3: return "Non-numeric data has been entered for outtol";
    case 4: return "Intol must be non-negative";
    case 5: return "Outtol must be non-negative";
    case 6: return "Both intol and outtol cannot be zero";
    case 7: return "Non-numeric data has been entered for stock";
    case 8: return "Non-numeric data has been entered for feed rate";
    case 9: return "Cut feed rate must be positive";
    case 10: return "Blank distance must be greater than or equal to zero";
    case 11: return "Stock must be greater than or equal to zero for Check or Trim boundary";
    default: return "";
  }
}

// The answer points into a static table, so callers may keep it and must not free it.
const char* const* cui_bndml_feed_unit_labels_of(int dialog, int part_unit) {
  // One row a dialog (in the order of CUI_BNDML_feed_units_dialog_e): the
  // labels of an inch part, then of any other.
  static const char* const kLabels[4][2][3] = {
      {{"##270None", "Ipm", "Ipr"}, {"##271None", "Mmpm", "Mmpr"}},
      {{"##272None", "Ipm", "Ipr"}, {"##273None", "Mmpm", "Mmpr"}},
      {{"##274None", "Ipm", "Ipr"}, {"##275None", "Mmpm", "Mmpr"}},
      {{"##276None", "Ipm", "Ipr"}, {"##277None", "Mmpm", "Mmpr"}},
  };
  // A dialog number outside the table gets the labels of the create dialog instead of reading past
  // the rows.
  const int row = dialog >= 0 && dialog < 4 ? dialog : CUI_BNDML_kFeedUnitsCreate;
  return kLabels[row][part_unit == 2 ? 0 : 1];
}

std::vector<std::string> cui_bndml_feed_unit_options(int dialog) {
  const char* const* labels = cui_bndml_feed_unit_labels_of(dialog, BNDCurrentPartUnit());
  return {labels[0], labels[1], labels[2]};
}

bool cui_bndml_ask_user_plane(int* plane_type, double plane_origin[3], double plane_matrix[9]) {
  int menu_state[LEGACY_MENU_STATE_WORDS] = {};
  int response = 0;
  double matrix[9], origin[3];
  mtPromptArea(platform::translate("Specify Boundary Plane"));
  UI_CAM_plane_contructor(nullptr, menu_state, &response, matrix, origin);
  // Any response but 3 leaves all three outputs untouched, so a caller can go on with the plane it
  // had. On success the type becomes 0, User-Defined.
  if (response != 3) return false;
  *plane_type = 0;
  std::copy(origin, origin + 3, plane_origin);
  std::copy(matrix, matrix + 9, plane_matrix);
  return true;
}

// A component that differs by exactly the tolerance still counts as unchanged.
bool cui_bndml_plane_unchanged(const double origin_a[3], const double matrix_a[9], const double origin_b[3],
                               const double matrix_b[9]) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(origin_a[i] - origin_b[i]) > kBndPlaneTolerance) return false;
  for (int i = 0; i < 9; ++i)
    if (std::fabs(matrix_a[i] - matrix_b[i]) > kBndPlaneTolerance) return false;
  return true;
}

namespace {

// --- loading and cycling ---------------------------------------------------------

// Loads a node as the current boundary; false (nothing loaded) for a
// boundary without application data.
bool bnd_load(BndEditRun& run, RING_node_s* node) {
  RING_header_s* boundary = BND_boundary_of_node(node);
  const BND_classic_header_s* h = BND_classic_header(boundary);
  APP_BND data;
  // Everything that can fail is read before the context is touched, so after a failure the earlier
  // boundary is still the current one, complete with its values.
  if (!h || !cui_bndml_read_boundary_custom_data(boundary, &data)) {
    mtStatusAreaImmediate(platform::translate("Cannot read application data of BND"));
    return false;
  }
  CUI_BNDML_edit_context_s& c = run.ctx;
  c.node = node;
  c.boundary = boundary;
  c.member = boundary->first;
  // A chain selected in the previous boundary refers to that boundary's members and must not carry
  // over.
  c.chain_start = c.chain_end = nullptr;
  c.member_state = 0;
  c.color = cui_bndml_boundary_color(c.code, boundary);
  c.boundary_type = h->boundary_type;
  c.plane_type = h->plane_type;
  std::copy(h->plane_origin, h->plane_origin + 3, c.plane_origin);
  std::copy(h->plane_matrix, h->plane_matrix + 9, c.plane_matrix);
  c.kind = h->geometry_type;
  // The header's 1 and 2 become menu positions 0 and 1; a stored 0 also shows as position 0.
  c.material_side = std::clamp(h->material_side - 1, 0, 1);
  c.geometry_type_index = cui_bndml_type_index_of_kind(c.kind);
  c.boundary_data = data;
  return true;
}

// The next (or previous) valid boundary round the ring from the current
// node; the current node itself after a full turn. Null when none is valid.
// A step walks only as far as the next valid boundary (no count of the
// valid ones first: a full turn finds none as surely).
RING_node_s* bnd_step(const BndEditRun& run, bool forward) {
  const RING_header_s* ring = run.ctx.part_geometry;
  RING_node_s* start = run.ctx.node;
  RING_node_s* node = start;
  for (int i = 0; i <= ring->count; ++i) {
    node = cui_bndml_ring_step(ring, node, forward);
    if (BNDIsValid(BND_boundary_of_node(node))) return node;
  }
  return nullptr;
}

// The next valid boundary that loads, walking on past one that does not.
bool bnd_load_next(BndEditRun& run, bool forward) {
  const int count = run.ctx.part_geometry->count;
  // The limit ends the walk when no boundary loads; bnd_step alone would keep going round the
  // valid ones.
  for (int i = 0; i < count; ++i) {
    RING_node_s* node = bnd_step(run, forward);
    if (!node) return false;
    if (bnd_load(run, node)) return true;
    // bnd_load leaves the node alone when it fails, so without this step bnd_step would find the
    // same boundary again.
    run.ctx.node = node;  // walk on past it
  }
  return false;
}

// --- items ------------------------------------------------------------------------

bool bnd_face_code(const BndEditRun& run) { return cui_bndml_is_face_code(run.ctx.code); }

// Type 1 is Open, where a side is left or right of the line; a closed boundary has an inside and
// an outside. Only the labels differ: the position, and so the stored side, is kept when the type
// changes.
std::vector<std::string> bnd_side_choices(int type_index) {
  if (type_index == 1) return {"##09Left", "##09Right"};
  return {"Inside", "Outside"};
}

// The custom data the boundary's kind allows and the group's sensitivities
// (after a kind change, a toggle, and when the dialog comes up).
void bnd_custom_sensitivities(BndEditRun& run) {
  cui_bndml_sense_boundary_data(run.dialog, run.ctx.boundary_data_shown != 0, run.custom_rows, run.ctx.kind,
                                run.ctx.code, run);
}

void bnd_end_propagation(BndEditRun& run) {
  // Makes the call harmless when no propagation is on, so callbacks can begin with it without
  // asking.
  if (!run.ctx.propagating) return;
  // The listed boundaries get their own colour back first, since the nodes that name them go with
  // the pool below.
  for (RING_node_s* n = run.ctx.propagate ? run.ctx.propagate->first : nullptr; n; n = n->next) {
    const auto* b = static_cast<const RING_header_s*>(n->app_data);
    BNDDrawBoundary(b, cui_bndml_boundary_color(run.ctx.code, b));
  }
  if (run.propagate_pool) CMEM_private_delete_pool(run.propagate_pool);
  run.propagate_pool = nullptr;
  run.ctx.propagate = nullptr;
  run.ctx.propagating = 0;
  // Option 1 of the row is Complete. bnd_loop also calls this after the dialog has closed, when
  // there is no entry to change.
  if (run.dialog) MT_set_option_sensitivity(run.dialog, run.tk(kBndPropagateRow), 1, false);
  mtPromptArea(platform::translate(kBndCue));
}

// Reads the dialog's values into the context: the custom data (checked),
// then type, plane type, plane and material side. Answers 0 or the check's
// code; on failure the context is unchanged and the message is shown.
int bnd_check_and_store(BndEditRun& run) {
  // Brings typed text and menu choices into the bound fields. bnd_information comes here after the
  // dialog has closed; the fields are then used as they stand.
  if (run.dialog) MT_update_dialog_data(run.dialog);
  CUI_BNDML_edit_context_s& c = run.ctx;
  if (c.boundary_data_shown) {
    CUI_BNDML_custom_text_s text = cui_bndml_typed_custom_text(run);
    // The context still holds the numbers the entries were filled from, so converting them again
    // gives the text as shown. A field with equal text keeps its stored number, free of the
    // rounding that reading the text back could bring.
    text.shown_intol = platform::real_text(c.boundary_data.intol);
    text.shown_outtol = platform::real_text(c.boundary_data.outtol);
    text.shown_stock = platform::real_text(c.boundary_data.stock);
    text.shown_feed = platform::real_text(c.boundary_data.cut_feed.value);
    text.shown_blank = platform::real_text(c.boundary_data.blank_distance);
    if (const int code = cui_bndml_check_custom_data(text, c.kind, &c.boundary_data); code != 0) {
      mtErrorDialog(platform::translate("Invalid Parameters"), {platform::translate(cui_bndml_custom_data_message(code))});
      return code;
    }
  }
  c.boundary_type = run.type_index;
  c.plane_type = run.plane_index;
  // Separate buffers, because the context's plane is also an input of the call below.
  double origin[3], matrix[9];
  BNDFindBoundaryPlane(c.boundary, c.plane_type, c.plane_origin, c.plane_matrix, origin, matrix);
  std::copy(origin, origin + 3, c.plane_origin);
  std::copy(matrix, matrix + 9, c.plane_matrix);
  c.material_side = run.side_index;
  return 0;
}

// Writes a plane to a boundary unless it is the stored one within 1e-8.
void bnd_write_plane(BndEditRun& run, RING_header_s* boundary, int plane_type, const double origin[3],
                     const double matrix[9]) {
  BND_classic_header_s* h = BND_classic_header(boundary);
  if (!h) return;
  // A plane within the tolerance is not written, which keeps the stored numbers from drifting when
  // a boundary is merely visited. The type is still brought up to date, as switching between
  // User-Defined and Automatic may leave the plane where it is.
  if (cui_bndml_plane_unchanged(origin, matrix, h->plane_origin, h->plane_matrix)) {
    if (h->plane_type != plane_type) h->plane_type = plane_type;
    return;
  }
  if (boundary == run.ctx.boundary) BNDResetColorBndFromDataBase(boundary);
  BNDUpdateBoundaryPlane(boundary, plane_type, origin, matrix);
  BNDML_update_bnd_midpt_dirvec(boundary);
}

// Writes the context's edits to the current boundary; only what differs.
void bnd_write_edits(BndEditRun& run) {
  CUI_BNDML_edit_context_s& c = run.ctx;
  BND_classic_header_s* h = BND_classic_header(c.boundary);
  if (!h) return;
  if (h->boundary_type != c.boundary_type) h->boundary_type = c.boundary_type;
  bnd_write_plane(run, c.boundary, c.plane_type, c.plane_origin, c.plane_matrix);
  // Back from the menu's count to the header's: position 1 is stored as 2.
  if (h->material_side != c.material_side + 1) h->material_side = c.material_side + 1;
  if (h->geometry_type != c.kind) h->geometry_type = c.kind;
  // With the custom data hidden the user has had no entries to change them in.
  if (!c.boundary_data_shown) return;
  const APP_BND* stored = BND_classic_app_data(c.boundary);
  if (!stored) return;
  const APP_BND& d = c.boundary_data;
  // Toggle and numbers of a group are compared together and written together, so a change to one
  // of them writes the whole group and leaves the other groups alone.
  if (stored->use_tolerances != d.use_tolerances || stored->intol != d.intol || stored->outtol != d.outtol)
    BNDPutBoundaryAppTolerances(c.boundary, d.use_tolerances, d.intol, d.outtol);
  if (stored->use_stock != d.use_stock || stored->stock != d.stock)
    BNDPutBoundaryAppStock(c.boundary, d.use_stock, d.stock);
  if (stored->use_cut_feed != d.use_cut_feed || stored->cut_feed.value != d.cut_feed.value ||
      stored->cut_feed.unit != d.cut_feed.unit)
    BNDPutBoundaryAppCutFeed(c.boundary, d.use_cut_feed, d.cut_feed);
  if (stored->use_blank_distance != d.use_blank_distance || stored->blank_distance != d.blank_distance)
    BNDPutBoundaryAppBlankDist(c.boundary, d.use_blank_distance, d.blank_distance);
}

// Before the current boundary is left: values checked, stored and written.
bool bnd_leave_boundary(BndEditRun& run) {
  // The check has already shown its message. Callers must stay on this boundary when the answer is
  // false, or the refused input would be lost.
  if (bnd_check_and_store(run) != 0) return false;
  bnd_write_edits(run);
  return true;
}

// Plane propagation ends with every listed boundary given the current plane.
void bnd_complete_propagation(BndEditRun& run) {
  CUI_BNDML_edit_context_s& c = run.ctx;
  // The current and the listed boundaries are drawn with -1 at their old place before any plane
  // moves, and in their colours afterwards; once the planes are written, the old place is no
  // longer known.
  BNDDrawBoundary(c.boundary, -1);
  for (RING_node_s* n = c.propagate ? c.propagate->first : nullptr; n; n = n->next)
    BNDDrawBoundary(static_cast<const RING_header_s*>(n->app_data), -1);
  // Read from the entry itself, since the bound plane_index may lag behind the menu while the
  // dialog is up.
  if (run.dialog) c.plane_type = mtAskItemInt(run.dialog, kBndPlane);
  double origin[3], matrix[9];
  // Found once, from the current boundary, and then given to every listed one, so that all end on
  // the same plane even if Automatic would place them differently.
  BNDFindBoundaryPlane(c.boundary, c.plane_type, c.plane_origin, c.plane_matrix, origin, matrix);
  bnd_write_plane(run, c.boundary, c.plane_type, origin, matrix);
  BNDDrawBoundary(c.boundary, CP_ask_highlight_color());
  for (RING_node_s* n = c.propagate ? c.propagate->first : nullptr; n; n = n->next) {
    auto* b = static_cast<RING_header_s*>(n->app_data);
    // Type 0, User-Defined: the plane comes from another boundary and not from this one's own
    // geometry. The current boundary keeps the type chosen in the menu.
    bnd_write_plane(run, b, 0, origin, matrix);
    BNDDrawBoundary(b, cui_bndml_boundary_color(c.code, b));
  }
  bnd_end_propagation(run);
}

// --- callbacks --------------------------------------------------------------------

BndEditRun* bnd_run_of(void* client) { return static_cast<BndEditRun*>(client); }

int bnd_type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  BndEditRun& run = *bnd_run_of(client);
  bnd_end_propagation(run);
  const int type = mtAskItemInt(cb->dialog, kBndType);
  BND_classic_header_s* h = BND_classic_header(run.ctx.boundary);
  // Only going from Open (1) to Closed (0) needs the question, because a closed boundary drops its
  // extended and trimmed lines. A boundary without such lines changes type at once.
  if (h && h->boundary_type == 1 && type == 0 &&
      (BNDHasExtended(run.ctx.boundary) || BNDHasTrimmed(run.ctx.boundary))) {
    const int answer = MT_message_box(MT_MESSAGE_WARNING, platform::translate("Warning"),
                                      {platform::translate("All Previous Extended/Trimmed Lines Will Be Deleted")},
                                      MT_buttons({0, 2}));
    if (answer == UI_CAM_kAnswerCancel) {
      // The menu already shows Closed, so it has to be put back along with the bound value and the
      // context.
      mtSetItemInt(cb->dialog, kBndType, 1);
      run.type_index = run.ctx.boundary_type = 1;
    } else {
      BNDDelExtended(run.ctx.boundary);
      BNDDelTrimmed(run.ctx.boundary);
      // The type goes straight to the header here instead of waiting until the boundary is left,
      // as the redraw below works from the boundary.
      h->boundary_type = run.type_index = run.ctx.boundary_type = 0;
      BNDDrawBoundary(run.ctx.boundary, CP_ask_highlight_color());
    }
  } else {
    run.type_index = run.ctx.boundary_type = type;
    if (h) h->boundary_type = type;
  }
  // The side's labels follow the type: Inside and Outside for Closed, Left and Right for Open.
  const std::vector<std::string> choices = bnd_side_choices(run.type_index);
  const char* labels[] = {choices[0].c_str(), choices[1].c_str()};
  MT_change_option_menu_options(cb->dialog, kBndSide, 2, labels);
  return 0;
}

int bnd_plane_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  BndEditRun& run = *bnd_run_of(client);
  bnd_end_propagation(run);
  // User-Defined ends the event loop so that bnd_loop can ask for the plane with this dialog
  // closed. kBndPlane lies before the entries that shift, so its index needs no conversion.
  if (mtAskItemInt(cb->dialog, kBndPlane) == 0) mtEndEventLoop(cb->dialog, kBndPlane);
  return 0;
}

int bnd_geom_type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  BndEditRun& run = *bnd_run_of(client);
  if (run.ctx.code != CUI_BNDML_kCodeFace && run.ctx.code != CUI_BNDML_kCodeFaceKind) return 0;
  // Must come first: geom_index holds the old choice until the dialog's data are brought over. The
  // kind then goes into the context before the sensitivities are set, because they depend on it.
  MT_update_dialog_data(cb->dialog);
  run.ctx.geometry_type_index = run.geom_index;
  run.ctx.kind = cui_bndml_kind_of_type_index(run.geom_index);
  bnd_custom_sensitivities(run);
  mtChangeItemLabel(cb->dialog, kBndSide, cui_bndml_material_side_label(run.ctx.kind));
  return 0;
}

int bnd_toggle_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  BndEditRun& run = *bnd_run_of(client);
  bnd_end_propagation(run);
  MT_update_dialog_data(cb->dialog);
  bnd_custom_sensitivities(run);
  return 0;
}

int bnd_end_loop_with_index(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  // Passes the toolkit's own index; bnd_loop converts it with full_of, so the callback serves both
  // layouts.
  mtEndEventLoop(cb->dialog, cb->index);
  return 0;
}

int bnd_propagate_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  BndEditRun& run = *bnd_run_of(client);
  // Button 1 is Complete and button 0 is Select. Complete does nothing unless a selection has been
  // started.
  if (call && call->int_value == 1) {
    if (run.ctx.propagating) bnd_complete_propagation(run);
    return 0;
  }
  // Pressing Select again starts over: the earlier list gets its colours back and its pool is
  // deleted before a new pool is made.
  bnd_end_propagation(run);
  run.propagate_pool = CMEM_private_create_pool(kBndPropagatePool, 256);
  // Allocated in the pool, so deleting the pool frees the ring with all its nodes.
  run.ctx.propagate = RING_create_in_pool_private(run.propagate_pool, __FILE__, __LINE__);
  run.ctx.propagating = 1;
  MT_set_option_sensitivity(cb->dialog, cb->index, 1, true);
  mtPromptArea(platform::translate("Select boundaries for propagating planes"));
  return 0;
}

int bnd_permanent_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  BndEditRun& run = *bnd_run_of(client);
  RING_header_s* b = run.ctx.boundary;
  // A boundary is saved once; the mark set below also keeps the button insensitive when the dialog
  // is built again.
  if (!b || bnd_saved(b)) return 0;
  // Members left out of the save carry a mark: extensions are kept, as are
  // members with the tool off the position "On".
  for (RING_node_s* n = b->first; n; n = n->next) {
    const BND_classic_member_s* m = BND_classic_member(n);
    // Only the presence of the mark is asked, so the node's own address serves as a value that is
    // not null.
    if (m && !BNDMemberIsExtended(n) && m->tool_location == 0) APP_DATA__set_app_data(&n->app_list, BND_SAVED_MARK_KEY, n);
  }
  char name[32];
  std::snprintf(name, sizeof name, "B%d", cui_bndml_next_permanent_number());
  // The filter lets through members without the mark. It takes no captures, which is why the
  // choice is left on the members beforehand.
  BNDSaveAsPermanent(b, name, [](const RING_node_s* member) {
    return APP_DATA__ask_app_data(&member->app_list, BND_SAVED_MARK_KEY) == nullptr;
  }, 0);
  APP_DATA__set_app_data(&b->app_list, BND_SAVED_MARK_KEY, b);
  mtChangeItemSensitivity(cb->dialog, cb->index, false);
  return 0;
}

int bnd_row_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  BndEditRun& run = *bnd_run_of(client);
  bnd_end_propagation(run);
  // Ending the loop passes on only the entry's index, so the button within the row is kept here.
  // Without call data it is -1, which bnd_loop answers by doing nothing.
  run.row_button = call ? call->int_value : -1;
  mtEndEventLoop(cb->dialog, cb->index);
  return 0;
}

int bnd_step_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  BndEditRun& run = *bnd_run_of(client);
  // While planes are being propagated, Previous and Next finish that and stay on the boundary; a
  // second press moves on.
  if (run.ctx.propagating) {
    bnd_complete_propagation(run);
    return 0;
  }
  if (!bnd_leave_boundary(run)) return 0;
  // The index is converted first, since Next is 26 in the full layout and 16 in the short one;
  // anything but Next steps backward.
  run.show_node = bnd_step(run, run.full_of(cb->index) == kBndNext);
  mtEndEventLoop(cb->dialog, kBndAnswerShowOther);
  return 0;
}

void bnd_pick(MT_dialog_s* dialog, void* client, const double cursor[3]) {
  BndEditRun& run = *bnd_run_of(client);
  RING_node_s* best = nullptr;
  double best_distance = kBndFarthest;
  for (RING_node_s* n = run.ctx.part_geometry->first; n; n = n->next) {
    const RING_header_s* b = BND_boundary_of_node(n);
    if (!BNDIsValid(b)) continue;
    double d = 0.0;
    // The strict comparison keeps the first boundary in ring order when two are equally near.
    if (BNDFindClosestMember(b, cursor, &d) && d < best_distance) {
      best = n;
      best_distance = d;
    }
  }
  if (!best) return;
  RING_header_s* picked = BND_boundary_of_node(best);
  if (run.ctx.propagating) {
    // The current boundary supplies the plane, so it is not listed, and the loop below ignores one
    // that is listed already.
    if (picked == run.ctx.boundary) return;
    for (RING_node_s* n = run.ctx.propagate->first; n; n = n->next)
      if (n->app_data == picked) return;
    RING_append(run.ctx.propagate, BND_PART_GEOM_NODE_KIND, picked);
    BNDDrawBoundary(picked, CP_ask_highlight_color());
    return;
  }
  // Outside propagation a pick moves to the boundary. Picking the current one still checks and
  // writes its values, after which bnd_show_other finds nothing to do and the dialog comes up
  // again.
  if (!bnd_leave_boundary(run)) return;
  run.show_node = best;
  mtEndEventLoop(dialog, kBndAnswerShowOther);
}

int bnd_ok(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  BndEditRun& run = *bnd_run_of(client);
  if (run.ctx.propagating) {
    bnd_complete_propagation(run);
    return 1;
  }
  // The 0 keeps the dialog up when a value is refused, with the user's text still in the entries.
  return bnd_leave_boundary(run) ? 1 : 0;
}

int bnd_back(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  BndEditRun& run = *bnd_run_of(client);
  // Back leaves the dialog only when no boundary is listed for propagation; otherwise it takes
  // back the last one listed. With two listed, the first press drops the second, the next drops
  // the first and ends the propagation, and a third leaves.
  if (!run.ctx.propagating || !run.ctx.propagate || run.ctx.propagate->count == 0) {
    bnd_end_propagation(run);
    return 1;
  }
  RING_node_s* last = run.ctx.propagate->last;
  const auto* b = static_cast<const RING_header_s*>(last->app_data);
  BNDDrawBoundary(b, cui_bndml_boundary_color(run.ctx.code, b));
  RING_disconnect_node(run.ctx.propagate, last);
  if (run.ctx.propagate->count == 0) bnd_end_propagation(run);
  return 0;
}

// --- building the dialog ---------------------------------------------------------

int bnd_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*);

void bnd_build_items(BndEditRun& run) {
  const CUI_BNDML_edit_context_s& c = run.ctx;
  const bool face_code = bnd_face_code(run);
  const BND_classic_header_s* h = BND_classic_header(c.boundary);
  const bool from_points = h && h->from_points != 0;
  std::vector<MT_item_s>& items = run.items;
  // The entries are built again on every turn of bnd_loop, as labels, options and sensitivities
  // depend on the current boundary. The order of the add calls below has to follow BndItem.
  items.clear();
  // Stores its own copy, so options and callbacks must be set on an item before it is added; later
  // changes to the local item are lost.
  auto add = [&](MT_item_s item) { items.push_back(std::move(item)); };

  MT_item_s type = UI_CAM_item(MT_KIND_OPTION_MENU, "##119Type");
  type.options = {"Closed", "##16Open"};
  type.int_value = &run.type_index;
  type.sensitive = face_code && (!from_points || (c.kind == GEOM_TYPE_PART && c.code == CUI_BNDML_kCodeFace));
  MT_add_callback(&type, MT_REASON_VALUE_CHANGED, bnd_type_changed, &run);
  add(type);
  MT_item_s plane = UI_CAM_item(MT_KIND_OPTION_MENU, "Plane");
  plane.options = {"User-Defined", "Automatic"};
  plane.int_value = &run.plane_index;
  plane.sensitive = face_code;
  MT_add_callback(&plane, MT_REASON_VALUE_CHANGED, bnd_plane_changed, &run);
  add(plane);
  MT_item_s side = UI_CAM_item(MT_KIND_OPTION_MENU, cui_bndml_material_side_label(c.kind));
  side.options = bnd_side_choices(run.type_index);
  side.int_value = &run.side_index;
  side.sensitive = face_code || c.code == CUI_BNDML_kCodeSided;
  add(side);
  MT_item_s geom = UI_CAM_item(MT_KIND_OPTION_MENU, "Geometry Type");
  geom.options = {"Part", "##22Blank", "##01Check"};
  // The kind that this menu's position stands for comes from cui_bndml_kind_of_type_index, so the
  // order of the options matters; Trim is last and can be left out without moving the others.
  if (c.code != CUI_BNDML_kCodeFaceKind) geom.options.emplace_back("Trim");
  geom.int_value = &run.geom_index;
  geom.sensitive = c.code == CUI_BNDML_kCodeFaceKind;
  MT_add_callback(&geom, MT_REASON_VALUE_CHANGED, bnd_geom_type_changed, &run);
  add(geom);
  add(UI_CAM_item(MT_KIND_SEPARATOR, ""));
  MT_item_s propagate = UI_CAM_item(MT_KIND_LABEL, "Propagate Boundary Plane");
  propagate.sensitive = face_code;
  add(propagate);
  MT_item_s row = UI_CAM_item(MT_KIND_BUTTON_BOX, "");
  row.options = {"Select", "##02Complete"};
  row.sensitive = face_code;
  MT_add_callback(&row, MT_REASON_ACTIVATED, bnd_propagate_pressed, &run);
  add(row);
  add(UI_CAM_item(MT_KIND_SEPARATOR, ""));
  // Appends to the same list, so the custom data group lands right after the separator at 7. It is
  // given whether the data are shown, which decides how far the later entries shift.
  UI_CAM_item_builder group(items);
  run.custom_rows = cui_bndml_add_custom_boundary_group(group, run, c.boundary_data_shown != 0, "##44Stock",
                                                        CUI_BNDML_kFeedUnitsEdit, bnd_end_loop_with_index,
                                                        bnd_toggle_changed);
  add(UI_CAM_item(MT_KIND_SEPARATOR, ""));
  MT_item_s permanent = UI_CAM_item(MT_KIND_BUTTON, "Create Permanent Boundary");
  permanent.sensitive = !from_points && !(c.boundary && bnd_saved(c.boundary));
  MT_add_callback(&permanent, MT_REASON_ACTIVATED, bnd_permanent_pressed, &run);
  add(permanent);
  add(UI_CAM_item(MT_KIND_SEPARATOR, ""));
  MT_item_s edit = UI_CAM_item(MT_KIND_BUTTON_BOX, "");
  edit.options = {"Edit", cui_bndml_remove_label(c.kind, c.code), "Append", "Information"};
  MT_add_callback(&edit, MT_REASON_ACTIVATED, bnd_row_pressed, &run);
  add(edit);
  MT_item_s reselect_all = UI_CAM_item(MT_KIND_BUTTON, platform::translate("Reselect All").c_str());
  MT_add_callback(&reselect_all, MT_REASON_ACTIVATED, bnd_end_loop_with_index, &run);
  add(reselect_all);
  add(UI_CAM_item(MT_KIND_SEPARATOR, ""));
  UI_CAM_item_builder arrows(items);
  arrows.arrow("##06Previous", UI_CAM_kLeftArrow, bnd_step_pressed, &run);
  arrows.arrow("##06Next", UI_CAM_kRightArrow, bnd_step_pressed, &run);
  MT_item_s selection = UI_CAM_item(MT_KIND_SELECTION, "");
  selection.pick_fn = bnd_pick;
  selection.pick_client = &run;
  // Made last of the entries: sets what depends on the others.
  MT_add_callback(&selection, MT_REASON_CREATED, bnd_shown, &run);
  add(selection);
  arrows.hook(MT_KIND_OK_HOOK, bnd_ok, &run);
  arrows.hook(MT_KIND_BACK_HOOK, bnd_back, &run);
}

// Sensitivities that depend on the dialog's values: set when it comes up.
int bnd_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  BndEditRun& run = *bnd_run_of(client);
  // From here until the dialog closes, functions that test run.dialog can reach its entries.
  run.dialog = cb->dialog;
  const bool face_code = bnd_face_code(run);
  MT_set_option_sensitivity(cb->dialog, kBndPropagateRow, 1, run.ctx.propagating != 0);
  // Goes through tk because the row sits at 22 or at 12 depending on the layout; the propagate row
  // above lies before the shift and is used directly.
  MT_set_option_sensitivity(cb->dialog, run.tk(kBndEditRow), kBndRowAppend, face_code);
  bnd_custom_sensitivities(run);
  return 0;
}

// --- removal ------------------------------------------------------------------------

enum class BndRemoval { kRemove, kMark, kReselect };

// Under a face code, and for an island, a boundary that still refers to a face may only be marked,
// while one without a face is deleted. Face association 1 allows deletion too, but only under a
// face code. Everything else is reselected. The boundary must have a classic header, as it is read
// without a test.
BndRemoval bnd_removal_of(const CUI_BNDML_edit_context_s& c, const RING_header_s* boundary) {
  const BND_classic_header_s* h = BND_classic_header(boundary);
  if (cui_bndml_is_face_code(c.code)) {
    if (h->face == NULL_TAG || h->face_association == 1) return BndRemoval::kRemove;
    return BndRemoval::kMark;
  }
  if (h->geometry_type == GEOM_TYPE_ISLAND) return h->face == NULL_TAG ? BndRemoval::kRemove : BndRemoval::kMark;
  return BndRemoval::kReselect;
}

// Removes or marks one boundary of the part geometry; answers whether it did.
bool bnd_remove_one(BndEditRun& run, RING_node_s* node) {
  RING_header_s* b = BND_boundary_of_node(node);
  switch (bnd_removal_of(run.ctx, b)) {
    case BndRemoval::kReselect: return false;
    case BndRemoval::kMark:
      // A marked boundary stays in the ring with its data; only the flag and the display change.
      BND_classic_header(b)->removed = 1;
      BNDDrawBoundary(b, -1);
      return true;
    case BndRemoval::kRemove:
      // Face link, colour and attached data are dealt with while the boundary still exists. The
      // node is then taken out of the ring before the boundary it refers to is deleted, so the
      // ring never holds a deleted one.
      if (BNDIsFromFace(b)) BNDRemoveFaceAssociativity(b);
      BNDResetColorBndFromDataBase(b);
      BND_remove_bnd_data(b);
      RING_disconnect_node(run.ctx.part_geometry, node);
      BND_classic_delete(b);
      return true;
  }
  return false;
}

// Needed whenever the current boundary may be deleted, so that the context keeps no pointers into
// it. A null boundary also tells bnd_loop to look for another.
void bnd_clear_current(BndEditRun& run) {
  run.ctx.node = nullptr;
  run.ctx.boundary = nullptr;
  run.ctx.member = nullptr;
}

// Append: Boundary Geometry adds boundaries after the current node with
// the current kind (mode Boundary for the drive codes, Face for 110/260).
int bnd_run_append(BndEditRun& run) {
  const CUI_BNDML_edit_context_s& c = run.ctx;
  const int mode = cui_bndml_is_drive_code(c.code) ? 1 : 2;
  return cui_bndml_create_geometry(c.part_geometry, c.code, c.kind, 0, mode, 0, 0, c.node, &c.defaults);
}

// Reselect: one boundary picked after the ring's last node replaces the
// current boundary in its node.
int bnd_run_reselect(BndEditRun& run) {
  CUI_BNDML_edit_context_s& c = run.ctx;
  RING_header_s* ring = c.part_geometry;
  RING_node_s* last = ring->last;
  const int answer = cui_bndml_create_geometry(ring, c.code, c.kind, 2, 1, 1, 7, last, &c.defaults);
  // Goes on only after OK (-2) and only if a node was really added; otherwise the current boundary
  // stays untouched.
  if (answer != -2 || ring->last == last || !c.node) return answer;
  RING_node_s* added = ring->last;
  RING_header_s* fresh = BND_boundary_of_node(added);
  // Detaches the new boundary from its temporary node, as it is about to move into the current
  // node.
  added->app_data = nullptr;
  RING_disconnect_node(ring, added);
  BNDRemoveSolidFaceAssociativity(ring);
  RING_header_s* old = BND_boundary_of_node(c.node);
  // Keeping the node preserves the boundary's place in the ring. The old boundary is deleted only
  // after the node has stopped referring to it.
  c.node->app_data = fresh;
  BND_classic_delete(old);
  // The context still points to the deleted boundary and its first member until this loads the new
  // one.
  bnd_load(run, c.node);
  return answer;
}

int bnd_run_edit_member(BndEditRun& run) {
  platform::HelpContextGuard help("UI_CAM_EDITMEMBER");
  return cui_bndml_edit_member_dialog(&run.ctx);
}

void bnd_append(BndEditRun& run) {
  if (!bnd_face_code(run)) return;
  // The callback is off while the other dialog changes the ring, so the geometry is drawn by hand
  // afterwards. bnd_loop registers the callback again on its next turn.
  run.unregister_refresh();
  bnd_run_append(run);
  BNDDisplayPartGeometry(run.ctx.part_geometry, run.ctx.boundary, 0);
}

void bnd_reselect(BndEditRun& run) {
  run.unregister_refresh();
  bnd_run_reselect(run);
  BNDDisplayPartGeometry(run.ctx.part_geometry, run.ctx.boundary, 0);
}

// Remove: the current boundary goes (or is marked); answers true when the
// run goes on as Append (no boundary left, codes 110, 260, 210, 211).
bool bnd_remove_current(BndEditRun& run) {
  RING_node_s* node = run.ctx.node;
  if (!node) return false;
  const BndRemoval removal = bnd_removal_of(run.ctx, run.ctx.boundary);
  if (removal == BndRemoval::kReselect) {
    bnd_reselect(run);
    return false;
  }
  // Asked before the removal, because afterwards the node may no longer be in the ring. When this
  // is the only valid boundary, the step comes back to the node itself, which the test below
  // rejects.
  RING_node_s* after = bnd_step(run, true);
  bnd_remove_one(run, node);
  bnd_clear_current(run);
  if (after && after != node && bnd_load(run, after)) {
    BNDDisplayPartGeometry(run.ctx.part_geometry, run.ctx.boundary, 0);
    return false;
  }
  // The neighbour was unusable, so the search starts afresh with no current node. If that fails
  // too, a face code goes on to Append; for other codes bnd_loop ends the run.
  if (bnd_load_next(run, true)) return false;
  if (!bnd_face_code(run)) return false;
  DSS_REFRSH_refresh_display();
  run.ctx.emptied = 1;
  return true;
}

// Reselect All: every valid boundary from the current one round the ring is
// removed or marked as Remove would; those Remove would reselect stay.
bool bnd_reselect_all(BndEditRun& run) {
  const int answer = MT_message_box(MT_MESSAGE_WARNING, platform::translate("Reselect All"),
                                    {platform::translate("All selected geometry will be removed.\nDo you want to continue?")},
                                    MT_buttons({0, 2}));
  // Any answer but -2 leaves the geometry as it is.
  if (answer != -2) return false;
  // The nodes are collected first because removal unlinks them from the ring being walked.
  std::vector<RING_node_s*> visit;
  RING_node_s* start = run.ctx.node ? run.ctx.node : run.ctx.part_geometry->first;
  // From the current node to the end, then from the first up to the current one: in a ring A B C D
  // with C current, the order is C D A B.
  for (RING_node_s* n = start; n; n = n->next) visit.push_back(n);
  for (RING_node_s* n = run.ctx.part_geometry->first; n && n != start; n = n->next) visit.push_back(n);
  for (RING_node_s* n : visit)
    if (BNDIsValid(BND_boundary_of_node(n))) {
      if (n == run.ctx.node) bnd_clear_current(run);
      bnd_remove_one(run, n);
    }
  // Face codes go on to Append even if some boundaries were only marked. Other codes stay in the
  // dialog, on the next boundary if the current one went.
  if (bnd_face_code(run)) {
    bnd_clear_current(run);
    DSS_REFRSH_refresh_display();
    run.ctx.emptied = 1;
    return true;
  }
  if (!run.ctx.boundary) bnd_load_next(run, true);
  return false;
}

// Information: the values checked, stored and written, then the listing.
void bnd_information(BndEditRun& run) {
  // Values that fail the check are not listed; the message has been shown and the dialog comes up
  // again.
  if (!run.ctx.boundary || !bnd_leave_boundary(run)) return;
  cui_bndml_list_boundary(run.ctx.boundary, run.ctx.code);
}

void bnd_show_other(BndEditRun& run, RING_node_s* node) {
  // A step round a ring with one valid boundary ends at the current node, and then there is
  // nothing to load or redraw.
  if (!node || node == run.ctx.node) return;
  RING_header_s* old = run.ctx.boundary;
  if (const BND_classic_header_s* h = BND_classic_header(old);
      h && h->from_points && h->geometry_type == GEOM_TYPE_PART && run.ctx.code == CUI_BNDML_kCodeFace) {
    // The type is set to Closed only for the colour reset and then put back, so the stored type
    // does not change.
    BND_classic_header_s* writable = BND_classic_header(old);
    const int type = writable->boundary_type;
    writable->boundary_type = 0;
    BNDResetColorBndFromDataBase(old);
    writable->boundary_type = type;
  }
  if (old) BNDDrawBoundary(old, cui_bndml_boundary_color(run.ctx.code, old));
  if (!bnd_load(run, node)) return;
  BNDDrawBoundary(run.ctx.boundary, CP_ask_highlight_color());
}

// The dialog loop; answers the outcome.
int bnd_loop(BndEditRun& run) {
  // Whether any boundary uses custom data is asked again only after what
  // may change the boundaries or their data: showing another boundary with
  // the custom data hidden writes back the values it read, so a turn round
  // the ring with Next does not read every boundary at each step.
  bool ask_custom_data = true;
  for (;;) {
    CUI_BNDML_edit_context_s& c = run.ctx;
    if (!c.boundary_data_shown && ask_custom_data && bnd_any_uses_custom_data(c.part_geometry)) {
      // Boundaries that use custom data must not be edited with those entries hidden. Nothing in
      // this loop hides them again, so from here on toolkit indexes equal the full layout and the
      // offset is 0.
      c.boundary_data_shown = 1;
      c.item_offset = 0;
    }
    bnd_values_from_context(run);
    bnd_build_items(run);
    // Registered anew each turn, since several branches below unregister it before they open
    // another dialog.
    run.register_refresh();
    mtClearStatusArea();
    // Cleared so that a choice from the previous turn is not acted on again.
    run.row_button = -1;
    run.show_node = nullptr;
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int toolkit_answer = mtDialogExtended(platform::translate(kBndCue).c_str(), cui_bndml_edit_title(c.kind, c.code),
                                                static_cast<int>(run.items.size()), run.items.data(), &attrs);
    // The dialog is closed now; the call to bnd_end_propagation below would otherwise try to
    // change an entry in it.
    run.dialog = nullptr;
    const int answer = UI_CAM_answer_of_toolkit(toolkit_answer);
    bnd_end_propagation(run);
    if (answer == UI_CAM_kAnswerBack) return CUI_BNDML_kOutcomeBack;
    if (answer == UI_CAM_kAnswerCancel) return CUI_BNDML_kOutcomeCancel;
    if (answer == -2) return CUI_BNDML_kOutcomeOk;
    bool append = false;
    // In the short layout the edit row answers 12 and becomes 22. The private answer 1000 and
    // negative answers are no entry indexes and pass unchanged.
    const int full = answer >= 0 && answer < kBndAnswerShowOther ? run.full_of(answer) : answer;
    ask_custom_data = full != kBndAnswerShowOther;
    if (full == kBndPlane) {
      if (bnd_face_code(run)) {
        run.unregister_refresh();
        // If no plane was given, the type returns to the one stored in the header, so the menu
        // does not go on showing User-Defined. On success the new plane waits in the context until
        // the boundary is left.
        if (!cui_bndml_ask_user_plane(&c.plane_type, c.plane_origin, c.plane_matrix))
          c.plane_type = BND_classic_header(c.boundary)->plane_type;
      }
    } else if (full == kBndCustomData) {
      c.boundary_data_shown = 1;
      c.item_offset = 0;
    } else if (full == kBndReselectAll) {
      append = bnd_reselect_all(run);
    } else if (full == kBndEditRow) {
      switch (run.row_button) {
        case kBndRowEdit:
          run.unregister_refresh();
          // Cancel in the member dialog ends the whole edit, with the outcome OK.
          if (bnd_run_edit_member(run) == UI_CAM_kAnswerCancel) return CUI_BNDML_kOutcomeOk;
          BNDDrawBoundary(c.boundary, CP_ask_highlight_color());
          break;
        case kBndRowRemove:
          // With nothing left to remove, the button leads straight to Append.
          if (c.emptied) {
            c.emptied = 0;
            append = true;
          } else {
            append = bnd_remove_current(run);
          }
          break;
        case kBndRowAppend: append = true; break;
        case kBndRowInformation: bnd_information(run); break;
        default: break;
      }
    } else if (full == kBndAnswerShowOther) {
      bnd_show_other(run, run.show_node);
    }
    if (append) {
      // Cleared before Append runs, so the flag does not outlive the turn that set it, whatever
      // the user does there.
      c.emptied = 0;
      bnd_append(run);
    }
    // Reached without a boundary after a removal, or after an Append that added none. If none can
    // be loaded, there is nothing to show and the edit ends as OK.
    if (!c.boundary && !bnd_load_next(run, true)) return CUI_BNDML_kOutcomeOk;
  }
}

}  // namespace

int cui_bndml_edit_geometry(RING_header_s* part_geometry, int code, int extra, int* outcome,
                            const APP_BND_DEFAULT* defaults) {
  int ignored = 0;
  // Binds to a local when the caller passes null, so the code below can set the outcome without
  // testing the pointer.
  int& result = outcome ? *outcome : ignored;
  result = CUI_BNDML_kOutcomeOk;
  if (!part_geometry || part_geometry->count == 0) {
    result = CUI_BNDML_kOutcomeCancel;
    mtStatusAreaImmediate(platform::translate("No boundaries in part geometry"));
    return 0;
  }
  BndEditRun run;
  CUI_BNDML_edit_context_s& c = run.ctx;
  c.part_geometry = part_geometry;
  c.code = code;
  c.extra = extra;
  if (defaults) c.defaults = *defaults;
  // Fills the context from the defaults before the first boundary is loaded; bnd_load then
  // replaces the boundary's part with its stored data.
  cui_bndml_copy_boundary_defaults(&c.boundary_data, &c.member_data, &c.defaults);
  c.plane_type = 1;
  bndwcs(c.plane_origin, c.plane_matrix);
  c.color = CP_ask_highlight_color();
  c.list_color = BNDML_GetBoundaryListColor(code);
  c.member_end = 1;
  // No node is current yet. This runs before the display is touched and before the guard exists,
  // so the early return has nothing to undo.
  if (!bnd_load_next(run, true)) {
    result = CUI_BNDML_kOutcomeCancel;
    mtStatusAreaImmediate(platform::translate("Invalid boundary node in part geometry"));
    return 0;
  }
  BNDDisplayPartGeometry(part_geometry, c.boundary, 0);
  // Created after the run and so destroyed before it, while the callback's client pointer is still
  // valid.
  BndRunGuard guard(run);
  // Toolkit errors go on as the host's severe error; the guard restores the
  // display, the help context and the propagate list on the way out.
  platform::callback_boundary(kBndSource, kBndSourceLine, [&] { result = bnd_loop(run); });
  mtClearStatusArea();
  // Says that the dialog was run; how it ended is in the outcome. The two early returns above
  // answer 0.
  return 1;
}
