#include "legacy/ui_p2p_engret.hpp"

#include <string>

#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/pickers.hpp"
#include "legacy/ui_legacy_ask.hpp"
#include "legacy/ui_legacy_entry.hpp"
#include "legacy/ui_legacy_help.hpp"
#include "legacy/ui_legacy_text.hpp"
#include "platform/counted_text.hpp"

namespace {

using namespace legacy_menu;
constexpr int kSetToNone = 4;  // the overview's alternate action
constexpr int kEngageItem = 5;
constexpr int kRetractItem = 6;

constexpr int kEngage = 1;

// A method, its word in the overview and its position in the method menu
// (0: none of the five, so no default). The milling engage menus store into
// the same fields, so their methods are shown by their own words; any other
// value (5, which they never offer, included) is "Unknown".
struct MethodWord {
  int method;
  const char* label;
  int position;
};
constexpr MethodWord kMethodWords[] = {
    {0, "##595None", 1},        {1, "Vector", 2},         {2, "Vector/Plane", 3}, {3, "Angle,Angle,Plane", 0},
    {4, "Angle,Angle,Dist", 0}, {6, "Tool Axis/Dist", 4}, {7, "##234Point", 5},   {8, "Automatic", 0},
};

const MethodWord* p2p_method_word(int method) {
  for (const MethodWord& w : kMethodWords)
    if (w.method == method) return &w;
  return nullptr;
}

std::string method_label(int method) {
  const MethodWord* w = p2p_method_word(method);
  return nat110(w ? w->label : "Unknown");
}

int method_position(int method) {
  const MethodWord* w = p2p_method_word(method);
  return w ? w->position : 0;
}

// The overview's items: "Engage  -" and "Retract -" with their methods.
struct Overview {
  std::string engage;
  std::string retract;
  void rebuild_engage() { engage = nat110("Engage  -") + " " + method_label(millgp().engage.method); }
  void rebuild_retract() { retract = nat110("Retract -") + " " + method_label(millgp().retract.method); }
  C_LIST list() const {
    C_LIST out = platform::list_of(engage + "*" + retract + "*");
    out.count = 2;
    return out;
  }
};

void ask_method(int which, millgp_move_s& move, int* answer) {
  p2p_ask_engage_retract_method(&which, &move.method, move.vector, &move.distance, move.point, move.normal, answer);
}

// The texts of one group's method menu.
struct GroupTexts {
  const char* title;        // 22 characters
  const char* point_label;  // 13 characters
  const char* point_item;
  const char* marker;  // four characters
};
constexpr GroupTexts kEngageTexts = {"Specify Engage Method ", "Engage Point ", "From a Point", " Eng"};
constexpr GroupTexts kRetractTexts = {"Specify Retract Method", "Retract Point", "To a Point", " Ret"};

// What a step of the method menu leads to.
enum class Step { Menu, Done, Cancel };

// "Vector/Plane": the vector and then the plane; Back from the plane asks the
// vector again.
Step vector_and_plane(const char* title, int* method, double vector[3], double point[3], double plane[3]) {
  static const C_MSG_PTR kPlaneTitle = platform::counted("Specify Plane");
  const int zero = 0;
  for (;;) {
    int given = 0;
    b600(title, &zero, &zero, &zero, vector, &given);
    if (given == kCancel) return Step::Cancel;
    // The constructor accepts with OK (the vector as it was) or with a vector given.
    if (given != kOk && given != LEGACY_PICK_GIVEN) return Step::Menu;
    int planed = 0;
    legacy_ask_plane(&kPlaneTitle, point, plane, &planed);
    if (planed == kOk) {
      *method = 2;
      return Step::Done;
    }
    if (planed == kCancel) return Step::Cancel;
  }
}

// "Tool Axis/Distance": a distance of 0 is asked again without a word.
Step tool_axis_distance(int* method, double* distance) {
  static const C_MSG_PTR kTitle = platform::counted("Tool Axis/Distance");
  static const C_LIST kLabels = platform::list_of("Distance*");
  const int flags = 0;
  double local = 0.0;
  double* value = distance ? distance : &local;
  for (;;) {
    int entered = 0;
    {
      UI_LEGACY_help_context help("CAM_GSSM_Tlxd");
      gt118(&kTitle, &kLabels, &flags, &entered, value);
    }
    if (entered == kBack) return Step::Menu;
    if (entered == kCancel) return Step::Cancel;
    if (entered == kSetToNone || *value == 0.0) continue;
    *method = 6;
    return Step::Done;
  }
}

// The point item: a point given is marked with the group's marker.
Step point_item(const GroupTexts& texts, int* method, double point[3]) {
  const int mode = 0, flags = 0;
  double local[3] = {0, 0, 0};
  double* at = point ? point : local;
  for (;;) {
    int given = 0;
    b401(texts.point_label, &mode, &flags, &given, at);
    if (given == kBack) return Step::Menu;
    if (given == kCancel) return Step::Cancel;
    if (given == kOk || given == kSetToNone) continue;
    const int color = -1, kind = 1, all_views = -1, length = 4;
    const double height = 0.1;
    gt502(&color, at, &kind, &all_views);
    gt523(&color, at, texts.marker, &length, &height);
    *method = 7;
    return Step::Done;
  }
}

}  // namespace

void p2p_ask_engage_retract_method(const int* which, int* method, double vector[3], double* distance, double point[3],
                                   double plane[3], int* answer) {
  UI_LEGACY_help_context help("CAM_GSSM_Enre  ");
  set_answer(answer, kOk);
  const GroupTexts& texts = which && *which == kEngage ? kEngageTexts : kRetractTexts;
  int local_method = 0;
  if (!method) method = &local_method;
  const C_MSG_PTR title = platform::counted(texts.title);
  const C_LIST choices =
      platform::list_of(std::string("None*Vector*Vector/Plane*Tool Axis/Distance*") + texts.point_item + "*");
  // A method the five choices do not hold opens the menu without a default.
  const int default_entry = method_position(*method);
  const int flags = 0;
  for (;;) {
    int chosen = 0;
    gt101(&title, &choices, &default_entry, &flags, &chosen);
    if (chosen == kBack || chosen == kCancel) return set_answer(answer, chosen);
    if (chosen == kOk || chosen == kSetToNone) continue;
    Step step = Step::Done;
    switch (chosen - kSetToNone) {
      case 2: {
        // The vector is written only when the move is accepted.
        int constructor_method = 0, moved = 0;
        UI_CAM_ask_move_vector_and_distance(&title, &constructor_method, vector, &moved);
        step = moved == kOk ? Step::Done : moved == kCancel ? Step::Cancel : Step::Menu;
        if (step == Step::Done) *method = 1;
        break;
      }
      case 3: step = vector_and_plane(texts.title, method, vector, point, plane); break;
      case 4: step = tool_axis_distance(method, distance); break;
      case 5: step = point_item(texts, method, point); break;
      default: *method = 0; break;  // "None", and an answer outside the menu
    }
    if (step == Step::Cancel) return set_answer(answer, kCancel);
    if (step == Step::Done) return;
  }
}

void pti060(int* answer) {
  static const C_MSG_PTR kTitle = platform::counted("Specify Engage/Retract**Set to None");
  UI_LEGACY_help_context help("CAM_GSSM_Engret");
  set_answer(answer, kOk);
  Overview overview;
  overview.rebuild_engage();
  overview.rebuild_retract();
  const int default_entry = 0, flags = 2;
  for (;;) {
    const C_LIST list = overview.list();
    int chosen = 0;
    gt151(&kTitle, &list, &default_entry, &flags, &chosen);
    if (chosen == kBack || chosen == kCancel || chosen == kOk) return set_answer(answer, chosen);
    if (chosen == kEngageItem || chosen == kRetractItem) {
      const bool engage = chosen == kEngageItem;
      int result = 0;
      ask_method(engage ? 1 : 2, engage ? millgp().engage : millgp().retract, &result);
      if (result == kCancel) return set_answer(answer, kCancel);
      if (result != kOk) continue;  // the overview as it was
      if (engage) overview.rebuild_engage();
      overview.rebuild_retract();
      continue;
    }
    // "Set to None", and any answer outside the menu.
    millgp().engage.method = 0;
    millgp().retract.method = 0;
    overview.rebuild_engage();
    overview.rebuild_retract();
  }
}
