#include "legacy/ui_legacy_entry.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "events_output/ui_ncm_edit.hpp"
#include "framework/ui_cam_load_registration.hpp"
#include "framework/ui_cam_picker.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/boundaries.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/lists.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/pickers.hpp"
#include "legacy/ui_legacy_help.hpp"
#include "legacy/ui_legacy_text.hpp"
#include "platform/counted_text.hpp"

namespace {

using namespace legacy_menu;

constexpr int kAgain = kAlternate;  // show the entry again; 4 + k chooses entry k

constexpr double kUnitiseTolerance = 1e-10;

// The text of a cue record up to its terminating NUL (empty when unreadable).
std::string cue_text(const C_MSG_PTR* cue) {
  std::string text;
  if (!cue || !platform::read_counted(cue, text)) return {};
  return text.substr(0, text.find('\0'));
}

// A direction of unit length (a vector too short to unitise stays as it is),
// and the length it had.
double unitise(const double in[3], double out[3]) {
  double length = 0.0;
  VEC3_unitize(in, kUnitiseTolerance, &length, out);
  return length;
}

// --- Stock values.

constexpr int kStockLabelWidth = 11;
constexpr int kStockValues = 4;  // floor stock, side stock, min clearance, finish pass

struct StockLayout {
  int count;
  std::array<int, kStockValues> fields;  // value indexes, in the order shown
};

StockLayout stock_layout(int layout) {
  switch (layout) {
    case 1: return {1, {0}};
    case 2: return {1, {1}};
    case 3: return {2, {0, 2}};
    default: return {4, {0, 1, 2, 3}};
  }
}

// --- Vector definitions.

constexpr int kDefinitionWidth = 22;
constexpr int kDefinitions = 5;
constexpr int kNormalToFaceType = 110;

using DefineFn = void (*)(double[3], double[3], int*);
constexpr DefineFn kDefine[kDefinitions] = {b603, b604, UI_VEC_define_tangent, UI_VEC_define_ijk,
                                            UI_VEC_define_spherical};

// The extra slots of a mode: each slot's entry in its source list (1 the
// first, 0 none), the count shown, the default when the method is 0, and the
// method each slot stores.
struct DefinitionMode {
  int slot6_source;  // entry of "Normal to Part Surface*Tool Axis*"
  int slot7_source;  // entry of "None*Normal to Face*"
  int count;
  int default_for_none;
  int method6;
  int method7;
};

DefinitionMode definition_mode(int mode) {
  switch (mode) {
    case 1: return {1, 1, 7, 7, 6, 0};
    case 2: return {2, 2, 7, 0, 6, 7};  // slot 7 only under its condition
    case 3: return {2, 1, 7, 7, 6, 0};
    case 4: return {0, 0, 6, 6, 0, 0};  // slot 6 is "None" (below)
    default: return {0, 0, 5, 0, 0, 0};
  }
}

// "Normal to Face" is offered for a face-milling operation whose boundary
// comes from a face, or, outside planning and editing, when it was the
// method already.
bool normal_to_face_offered(int incoming_method) {
  if (globap().operation_type != kNormalToFaceType) return false;
  const int edit_mode = globat().edit_mode;
  if (edit_mode == 1 || edit_mode == 2) {
    int flag = 0;
    tag_t face = NULL_TAG;
    bnd002(&flag, &face);
    return flag == 1 && face != NULL_TAG;
  }
  return incoming_method == 7;
}

C_LIST definition_list(int mode, int incoming_method) {
  static const C_MSG_PTR kNames = platform::counted(
      "Line End Point*Two Points*Tangent to Curve*I,J,K "
      "Components*Spherical Coords*");
  static const C_MSG_PTR kSlot6 = platform::counted("Normal to Part Surface*Tool Axis             *");
  static const C_MSG_PTR kSlot7 = platform::counted("None                  *Normal to Face        *");
  const DefinitionMode m = definition_mode(mode);
  C_LIST list;
  const int width = kDefinitionWidth;
  for (int slot = 1; slot <= kDefinitions; ++slot) m052(&list, &slot, &width, &kNames, &slot);
  const int six = 6, seven = 7, none = 1;
  if (mode == 4) {
    m052(&list, &six, &width, &kSlot7, &none);
  } else if (m.slot6_source) {
    m052(&list, &six, &width, &kSlot6, &m.slot6_source);
    m052(&list, &seven, &width, &kSlot7, &m.slot7_source);
  }
  list.count = m.count;
  if (mode == 2 && !normal_to_face_offered(incoming_method)) list.count = 6;
  return list;
}

}  // namespace

void UI_CAM_ask_move_vector_and_distance(const C_MSG_PTR* cue, int* method, double vector[3], int* answer) {
  static const C_MSG_PTR kTitle = platform::counted("Enter Move Distance");
  static const C_LIST kLabels = platform::list_of("Distance*   ");
  const std::string text = cue_text(cue);
  double direction[3] = {0, 0, 0};
  double distance = vector ? unitise(vector, direction) : 0.0;
  for (;;) {
    // The constructor writes the direction only when it made one.
    const int given = UI_CAM_get_dumb_vector(text.c_str(), direction, method);
    if (given == kBack || given == kCancel) return set_answer(answer, given);
    // A direction given at any length is a direction: the distance alone
    // makes the length of the move.
    unitise(direction, direction);
    int entered = kAgain;
    const int flags = 0;
    while (entered == kAgain) gt118(&kTitle, &kLabels, &flags, &entered, &distance);
    if (entered == kBack) continue;  // the distance keeps what was shown
    if (entered == kCancel) return set_answer(answer, kCancel);
    if (vector)
      for (int i = 0; i < 3; ++i) vector[i] = direction[i] * distance;
    return set_answer(answer, kOk);
  }
}

void um1070(const C_MSG_PTR* title, const int* layout, double* floor_stock, double* side_stock, double* min_clearance,
            double* finish_pass, int* answer) {
  static const C_MSG_PTR kSource = platform::counted("Floor Stock*Side Stock *Min Clear  *Finish Pass*");
  UI_LEGACY_help_context help("CAM_Flstock");
  set_answer(answer, kOk);
  const StockLayout shown = stock_layout(layout ? *layout : 0);
  double* const values[kStockValues] = {floor_stock, side_stock, min_clearance, finish_pass};
  C_LIST labels;
  double fields[kStockValues] = {};
  const int width = kStockLabelWidth;
  for (int i = 0; i < shown.count; ++i) {
    const int slot = i + 1, source = shown.fields[i] + 1;
    m052(&labels, &slot, &width, &kSource, &source);
    const double* value = values[shown.fields[i]];
    fields[i] = value ? *value : 0.0;
  }
  labels.count = shown.count;
  const int flags = 0;
  int entered = kAgain;
  while (entered == kAgain) gt118(title, &labels, &flags, &entered, fields);
  if (entered == kBack || entered == kCancel) return set_answer(answer, entered);
  for (int i = 0; i < shown.count; ++i)
    if (double* value = values[shown.fields[i]]) *value = fields[i];
}

void um1080(const C_MSG_PTR* title, const int* mode, int* method, double vector[3], int* answer) {
  set_answer(answer, kOk);
  const int which = mode ? *mode : 0;
  const int incoming = method ? *method : 0;
  const DefinitionMode m = definition_mode(which);
  const C_LIST list = definition_list(which, incoming);
  const int default_entry = incoming == 0 ? m.default_for_none : incoming;
  const int flags = 0;
  double base[3] = {0, 0, 0};
  int slot = 0;
  while (slot == 0) {
    int chosen = 0;
    gt101(title, &list, &default_entry, &flags, &chosen);
    if (chosen == kBack || chosen == kCancel) return set_answer(answer, chosen);
    const int k = chosen - kAgain;
    if (k < 1 || k > list.count) continue;  // 3, 4: the menu again
    if (k > kDefinitions) {
      slot = k;  // resolved by the caller
      continue;
    }
    double defined[3] = {0, 0, 0};
    if (vector) std::copy(vector, vector + 3, defined);
    int status = kBack;
    kDefine[k - 1](defined, base, &status);
    if (status == kCancel) return set_answer(answer, kCancel);
    if (status != kOk) continue;  // the choice menu again, nothing changed
    if (vector) std::copy(defined, defined + 3, vector);
    slot = k;
  }
  const int stored = slot <= kDefinitions ? slot : slot == 6 ? m.method6 : m.method7;
  if (method) *method = stored;
  if (stored >= 1 && stored <= kDefinitions && vector) b601(base, vector);
}

namespace {

// The non-cutting moves editor asks a point's tool axis with this menu.
const UI_CAM_load_registration ncm_vector_menu_registration{[] { UI_NCM_register_vector_menu(um1080); },
                                                            [] { UI_NCM_register_vector_menu(nullptr); }};

}  // namespace
