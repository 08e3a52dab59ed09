// The Collision Check dialogs of an engage/retract and of a departure or
// approach, and the Tool Control dialog of a departure or approach.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "events_output/ui_ncm_edit.hpp"
#include "events_output/ui_ncm_edit_internal.hpp"
#include "framework/ui_cam_answers.hpp"
#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "platform/guards.hpp"

namespace {

using ui_ncm::debugging;

// Positions in the item vectors built below. The sensitivity calls address toolkit items by the
// same numbers, so the building order and these constants must agree. The tool control dialog uses
// slots 0 to 2 for its own entries, and slot 3 of either dialog goes to the show hook that run
// adds.
constexpr int kCollisionEntry = 0;
constexpr int kIntervalEntry = 1;
constexpr int kValueEntry = 2;
constexpr int kToolControlEntry = 0;
constexpr int kDifferenceLabel = 1;
constexpr int kDifferenceEntry = 2;

// Interval menu: none, the tool radius, a value.
constexpr int kIntervalNone = 0;
// Stored as -1.0, so the sign of the stored interval carries the menu choice.
constexpr int kIntervalToolRadius = 1;
constexpr int kIntervalManual = 2;

// The collision flags of the engage/retract menu by index; 40 (index 4) has
// no entry of its own and is kept as it is.
constexpr std::array<int, 5> kEngretFlags = {NCMOVE_GOUGE_OFF, NCMOVE_GOUGE_WARNING, NCMOVE_GOUGE_TRUNCATE,
                                             NCMOVE_GOUGE_DETOUR, NCMOVE_GOUGE_AVOID};

// What the collision dialogs show and edit.
struct Collision {
  // For an engage/retract this indexes kEngretFlags; a value above 0 means checking in some form,
  // which is what the sensitivity rules test.
  int collision = 0;  // menu index (engage/retract) or 0 off, 1 on
  int interval = kIntervalNone;
  double value = 0.0;
};

// Splits one stored number into a menu choice and a value: 0 is None, a positive number is Manual
// with that number, a negative one is Tool Radius. So 2.5 gives Manual with 2.5, and -1.0 gives
// Tool Radius with the value field at 0.0.
void read_interval(double interval, Collision& c) {
  c.interval = interval == 0.0 ? kIntervalNone : interval > 0.0 ? kIntervalManual : kIntervalToolRadius;
  c.value = interval > 0.0 ? interval : 0.0;
}

// Reverse of read_interval. Tool Radius is written as -1.0 whatever negative number was read, and
// a number left in the value field is dropped unless Manual is chosen.
double stored_interval(const Collision& c) {
  return c.interval == kIntervalNone ? 0.0 : c.interval == kIntervalToolRadius ? -1.0 : c.value;
}

// Sensitivity of the interval entries; "None" is a choice only while
// collision checking is off.
void follow_collision(MT_dialog_s* dialog, const Collision& c) {
  MT_set_option_sensitivity(dialog, kIntervalEntry, kIntervalNone, c.collision == 0);
  mtChangeItemSensitivity(dialog, kIntervalEntry, c.collision > 0);
  // The value needs checking on and Manual together. Switching to Off greys it but leaves
  // c.interval at Manual, so switching checking on again opens the same value.
  mtChangeItemSensitivity(dialog, kValueEntry, c.collision != 0 && c.interval == kIntervalManual);
}

// Applies the rules to the values loaded beforehand, because no change callback has run yet when
// the dialog appears.
int collision_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  if (cb && cb->dialog && client) follow_collision(cb->dialog, *static_cast<Collision*>(client));
  return 0;
}

// A change of "Collision" or "Interval": checking on needs an interval, the
// tool radius unless another was chosen.
int collision_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* c = static_cast<Collision*>(client);
  if (!cb || !cb->dialog || !c) return 0;
  // The entries are pulled into *c first, then corrected, then pushed back at the end. Pulling
  // later would overwrite the correction, and without the push the menu would go on showing None.
  // Turning checking on with None selected thus ends as on with Tool Radius.
  MT_update_dialog_data(cb->dialog);
  if (c->collision != 0 && c->interval == kIntervalNone) c->interval = kIntervalToolRadius;
  follow_collision(cb->dialog, *c);
  mtUpdateItemValues(cb->dialog);
  return 0;
}

// Runs a three-entry dialog with its show hook under a help context;
// answers as the library numbers answers.
int run(const char* help, const char* title, const char* cue, std::vector<MT_item_s>& items, MT_callback_fn shown,
        void* client) {
  platform::HelpContextGuard context(help);
  // Growing to four elements may reallocate, so it comes before data() is taken. The value
  // pointers inside the items refer to the caller's struct, not into the vector, and stay valid.
  items.resize(4);
  MT_initialize_item(&items[3], MT_KIND_SHOW_HOOK, "");
  items[3].dialog_fn = shown;
  items[3].dialog_client = client;
  return UI_CAM_answer_of_toolkit(
      mtDialogExtended(cue, title, static_cast<int>(items.size()), items.data(), nullptr));
}

// The dialogs edit a local copy that is stored back after this test, so Cancel and Back leave the
// caller's state as it was.
bool accepted(int answer) { return answer != UI_CAM_kAnswerCancel && answer != UI_CAM_kAnswerBack; }

// The three entries of a collision dialog: the collision choice given, the
// interval menu and its value.
std::vector<MT_item_s> collision_items(int collision_kind, std::vector<std::string> collision_choices,
                                       const char* none_label, Collision& c) {
  // The items keep raw pointers into c, both for their values and as callback client, so c must
  // outlive the dialog. The editors below hold it as a local until run has returned.
  std::vector<MT_item_s> items(3);
  MT_initialize_item(&items[kCollisionEntry], collision_kind, "Collision");
  items[kCollisionEntry].options = std::move(collision_choices);
  items[kCollisionEntry].int_value = &c.collision;
  MT_initialize_item(&items[kIntervalEntry], MT_KIND_OPTION_MENU, "Interval");
  items[kIntervalEntry].options = {none_label, "Tool Radius", "Manual"};
  items[kIntervalEntry].int_value = &c.interval;
  MT_initialize_item(&items[kValueEntry], MT_KIND_REAL, "");
  items[kValueEntry].real_value = &c.value;
  // The value entry gets no callback, since typing a number changes no sensitivity.
  for (int entry : {kCollisionEntry, kIntervalEntry})
    MT_add_callback(&items[static_cast<std::size_t>(entry)], MT_REASON_VALUE_CHANGED, collision_changed, &c);
  return items;
}

// ---- tool control --------------------------------------------------------------

struct ToolControl {
  int on = 0;
  double difference = 0.0;
};

void follow_tool_control(MT_dialog_s* dialog, const ToolControl& t) {
  mtChangeItemSensitivity(dialog, kDifferenceLabel, t.on != 0);
  mtChangeItemSensitivity(dialog, kDifferenceEntry, t.on != 0);
}

int tool_control_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  if (cb && cb->dialog && client) follow_tool_control(cb->dialog, *static_cast<ToolControl*>(client));
  return 0;
}

// Unlike collision_changed this corrects no value, so nothing has to be pushed back to the dialog.
int tool_control_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* t = static_cast<ToolControl*>(client);
  if (!cb || !cb->dialog || !t) return 0;
  MT_update_dialog_data(cb->dialog);
  follow_tool_control(cb->dialog, *t);
  return 0;
}

}  // namespace

int ui_ncm_edit_collision(UI_NCM_dialog_s* state) {
  if (!state || !state->engret.handle) {
    if (debugging()) ERROR_lprintf("\n UI NCM EDIT collision, engret pointer is invalid");
    return 0;
  }
  UI_NCM_dialog_s::Engret& e = state->engret;
  Collision c;
  c.collision = 0;
  bool known = false;
  // Finds the menu index of the stored flag; NCMOVE_GOUGE_TRUNCATE gives 2, the third option. A
  // flag missing from the table leaves index 0, and accepting the dialog then stores Off.
  for (std::size_t k = 0; k < kEngretFlags.size(); ++k)
    if (kEngretFlags[k] == e.collision) {
      c.collision = static_cast<int>(k);
      known = true;
    }
  if (!known && debugging()) ERROR_lprintf("\n UI NCM EDIT collision, collision invalid %i\n\n", e.collision);
  read_interval(e.interval, c);
  // The labels must follow the order of kEngretFlags, since the chosen index is turned back into a
  // flag through that table.
  std::vector<MT_item_s> items =
      collision_items(MT_KIND_OPTION_MENU, {"##165Off", "Warn", "Truncate", "Automatic"}, "##803None", c);
  const int answer =
      run("CAM_NONCUTTING_COLLISION", "Collision Check", "Edit Collision Check", items, collision_shown, &c);
  if (accepted(answer)) {
    // An index outside the table becomes 0, Off, before it is used as a subscript.
    const std::size_t index = c.collision >= 0 && c.collision < static_cast<int>(kEngretFlags.size())
                                  ? static_cast<std::size_t>(c.collision)
                                  : 0;
    e.collision = kEngretFlags[index];
    e.interval = stored_interval(c);
    ui_ncm_write_data(state->ncm_case, state->move, state);
  }
  return answer;
}

int ui_ncm_edit_transfer_collision(UI_NCM_dialog_s* state) {
  if (!state || !state->transfer.node) {
    if (debugging()) ERROR_lprintf("\n UI NCM EDIT collision, xfer pointer is invalid");
    return 0;
  }
  UI_NCM_dialog_s::Transfer& t = state->transfer;
  Collision c;
  switch (t.collision) {
    case NCMOVE_GOUGE_OFF: c.collision = 0; break;
    // The radio has two choices, so three different checking flags are shown as On.
    case NCMOVE_GOUGE_WARNING:
    case NCMOVE_GOUGE_TRUNCATE:
    case NCMOVE_GOUGE_DETOUR: c.collision = 1; break;
    default:
      if (debugging()) ERROR_lprintf("\n UI NCM EDIT collision, collision invalid %i\n\n", t.collision);
      c.collision = 0;
      break;
  }
  read_interval(t.interval, c);
  std::vector<MT_item_s> items = collision_items(MT_KIND_RADIO, {"##166Off", "##142On"}, "##804None", c);
  const int answer =
      run("CAM_NONCUTTING_COLLISION", "Collision Check", "Edit Collision Check", items, collision_shown, &c);
  if (accepted(answer)) {
    // On is written as the warning flag, whichever of the three flags was read.
    t.collision = c.collision != 0 ? NCMOVE_GOUGE_WARNING : NCMOVE_GOUGE_OFF;
    t.interval = stored_interval(c);
    ui_ncm_write_data(state->ncm_case, state->move, state);
  }
  return answer;
}

int ui_ncm_edit_tool_control(UI_NCM_dialog_s* state) {
  if (!state || !state->transfer.node) {
    if (debugging()) ERROR_lprintf("\n UI NCM EDIT collision, xfer pointer is invalid");
    return 0;
  }
  UI_NCM_dialog_s::Transfer& t = state->transfer;
  // A nonzero flag becomes 1 so that it matches one of the radio's two options.
  ToolControl tc{t.tool_control ? 1 : 0, t.max_taxis_diff};
  std::vector<MT_item_s> items(3);
  MT_initialize_item(&items[kToolControlEntry], MT_KIND_RADIO, "Tool Control");
  items[kToolControlEntry].options = {"##167Off", "##143On"};
  items[kToolControlEntry].int_value = &tc.on;
  MT_add_callback(&items[kToolControlEntry], MT_REASON_VALUE_CHANGED, tool_control_changed, &tc);
  MT_initialize_item(&items[kDifferenceLabel], MT_KIND_LABEL, "Max Tool Axis Difference");
  MT_initialize_item(&items[kDifferenceEntry], MT_KIND_REAL, "");
  items[kDifferenceEntry].real_value = &tc.difference;
  const int answer =
      run("CAM_NONCUTTING_TOOLCONTROL", "Tool Control", "Edit Tool Control", items, tool_control_shown, &tc);
  if (accepted(answer)) {
    t.tool_control = tc.on;
    // With control off the marker constant replaces the number typed, so a difference does not
    // survive switching off.
    t.max_taxis_diff = tc.on ? tc.difference : ui_ncm::kNoToolControl;
    ui_ncm_write_data(state->ncm_case, state->move, state);
  }
  return answer;
}
