// The milling geometry dialog: its entry points, the set-up, one pass (the
// item array rebuilt from the option mask and the state), the answers that
// end a pass without ending the dialog, and the tear-down.
#include "geometry/ui_geom.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui_cam_items.hpp"
#include "geometry/ui_ctp.hpp"
#include "geometry/ui_geom_auto_block.hpp"
#include "geometry/ui_geom_internal.hpp"
#include "geometry/ui_geom_loops.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/gestures.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "host/units.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"

namespace {

// Runs a modal dialog over a geometry list the caller owns. Each entry point packs its arguments
// into a GeomCall, guarded filters the errors, and geom_edit_dialog makes the pool that holds the
// record g for the length of the call. The record is the state shared by all steps: set_up fills
// it, the callbacks and handle_answer change it, and run_passes builds a fresh set of entries from
// it for each pass. Within a pass, compute_presence must come before build_pass, because it clears
// the entry numbers that build_pass assigns and that callbacks and answers are compared with.
// tear_down must run before the pool goes.
constexpr int kUserAbort = 956004;
// These masks are sums of the bits compute_presence tests. 14480 is 0x3890, that is 0x2000,
// 0x1000, 0x800, 0x80 and 0x10, which gives Topology, Ignore Loops and Cut Feed Rate rows; 14490
// adds 0x8 and 0x2, the stock and tolerance rows.
constexpr int kPartOption10Mask = 14480;
constexpr int kPartOption100Mask = 14490;
constexpr int kPartOtherMask = 100;
// 1114 is 0x400 + 0x40 + 0x10 + 0x8 + 0x2: Select Next Row, When Gouging, Cut Feed Rate, Stock and
// Tolerances.
constexpr int kDriveMask = 1114;
constexpr int kCheckMask = 18634;
// Custom-data bits: they make the "Custom Data" button.
constexpr int kCustomBits = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x40 | 0x80 | 0x1000 | 0x2000 | 0x4000 | 0x8000;
// Bits whose rows stand above the custom data and show without it: Flip Material Side, Tool
// Position and Select Next Row. Complemented in compute_presence, they decide whether the Custom
// Data label appears.
constexpr int kOutsideCustom = 0x100 | 0x200 | 0x400;

int g_debug_status = 0;

// One row of texts per geometry kind. select and edit serve as cue and prompt for the append and
// edit modes, title heads the dialog, and colour is a function so that the colour is asked when
// the dialog is set up.
struct GeomKindText {
  const char* select;
  const char* edit;
  const char* title;
  const char* help;  // null: none pushed
  int (*colour)();
};
int no_colour() { return 0; }
// The kind number is the index into this table, so the rows must stay in the order of the
// UI_GEOM_KIND values. The trim row uses no_colour and not a null pointer because set_up calls
// colour without a test.
const GeomKindText kGeomKinds[UI_GEOM_KIND_COUNT] = {
    {"Select Part Geometry", "Edit Part Geometry", "Part Geometry", "UI_CAM_PART_GEOM", CP_ask_part_geom_color},
    {"Select Drive Geometry", "Edit Drive Geometry", "Drive Geometry", "UI_CAM_DRIVE_GEOM", CP_ask_drive_geom_color},
    {"Select Check Geometry", "Edit Check Geometry", "Check Geometry", "UI_CAM_CHECK_GEOM", CP_ask_check_geom_color},
    {"Select Blank Geometry", "Edit Blank Geometry", "Blank Geometry", "UI_CAM_BLANK_GEOM", CP_ask_blank_geom_color},
    {"Select Trim Geometry", "Edit Trim Geometry", "", nullptr, no_colour},
    {"Select Cut Area Geometry", "Edit Cut Area Geometry", "Cut Area", "UI_CAM_CUT_AREA_GEOM",
     CP_ask_cutArea_geom_color},
    {"Select Drive Area Geometry", "Edit Drive Area Geometry", "Drive Area", nullptr, CP_ask_drive_geom_color},
    {"Select Wall Geometry", "Edit Wall Geometry", "Wall Geometry", "UI_CAM_WALL_GEOM_SELECT", CP_ask_wall_geom_color},
    {"Select Part Geometry", "Edit Part Geometry", "Part Geometry", "UI_CAM_PART_GEOM", CP_ask_part_geom_color},
    {"Select Check Geometry", "Edit Check Geometry", "Check Geometry", "UI_CAM_CHECK_GEOM", CP_ask_check_geom_color},
    {"Select Auxiliary Floor Geometry", "Edit Auxiliary Floor Geometry", "Auxiliary Floor Geometry",
     "UI_CAM_AUX_FLOOR_GEOM", CP_ask_aux_floor_geom_color},
    {"Select Floor Geometry", "Edit Floor Geometry", "##03Floor Geometry", "UI_CAM_FLOOR_GEOM",
     CP_ask_cutArea_geom_color},
};

// A kind outside the table falls back to the trim row, so callers may use the result without a
// range check; the price is an empty title and no help.
const GeomKindText& kind_text(int kind) {
  return kGeomKinds[kind >= 0 && kind < UI_GEOM_KIND_COUNT ? kind : UI_GEOM_KIND_TRIM];
}

// An id of 0 ends the list in set_up; client is handed back to fn unchanged on each run.
struct HookEntry {
  int id;
  UI_GEOM_hook_fn fn;
  void* client;
};

// What one call hands the common routine.
struct GeomCall {
  RING_header_s* list = nullptr;
  int kind = 0;
  // Selects variants of the dialog: 0 and 3 give part kinds the Check Body rows, 1 and 2 reduce
  // the part and blank stock rows to Final Stock, and 2 also offers the two block options for
  // blanks and can write values back.
  int mode = 0;
  const void* block = nullptr;
  void* write_block = nullptr;  // mode 2: where the block values go back
  UI_GEOM_ctp_s* topology = nullptr;
  ZQS::Math::Vector3* vector = nullptr;
  HAND_s* owner = nullptr;
  // Borrowed from the caller, possibly from its stack frame, which works because the dialog is
  // over before the entry point returns.
  RING_header_s* const* wall_lists = nullptr;
  int mask = 0;
  std::vector<HookEntry> hooks;
};

// True when at least one of the bits is set, not when all of them are; the tests with several bits
// rely on this.
bool has(int mask, int bits) { return (mask & bits) != 0; }

// ---- one pass ------------------------------------------------------------------------------

void compute_presence(UI_GEOM_s* g) {
  // Decides from mask, kind, mode and custom_shown which slots the coming pass offers. Slots start
  // as present, so one that is not mentioned below, such as the name or the action mode, stays on.
  // Resetting index matters as much: an entry number left from the previous pass could otherwise
  // match a different entry of this one.
  int* p = g->present;
  const int m = g->mask;
  const int k = g->kind;
  for (int s = 0; s < UI_GEOM_kSlots; ++s) {
    p[s] = 1;
    g->index[s] = UI_GEOM_kAbsent;
  }
  const bool custom = g->custom_shown != 0;
  const bool part = UI_GEOM_is_part_kind(k);
  const bool stock = has(m, 0x8);
  p[10] = p[11] = custom && has(m, 0x1);
  p[12] = p[13] = p[14] = custom && has(m, 0x2);
  p[15] = p[16] = custom && has(m, 0x4);
  p[17] = custom && stock;
  p[18] = custom && has(m, 0x8000);
  p[19] = custom && has(m, 0x8000) && part;
  p[20] = p[21] = custom && stock && (part || k == UI_GEOM_KIND_BLANK);
  p[22] = custom && stock && UI_GEOM_is_check_kind(k);
  p[23] = custom && stock && k == UI_GEOM_KIND_DRIVE;
  p[24] = custom && stock;
  p[25] = p[26] = p[27] = custom && has(m, 0x10);
  p[28] = p[29] = custom && has(m, 0x40);
  p[30] = p[31] = custom && has(m, 0x80);
  for (int s = 32; s <= 40; ++s) p[s] = 0;  // engage/retract rows: never offered
  p[2] = has(m, 0x800);
  p[3] = has(m, 0x100);
  p[4] = has(m, 0x200);
  p[5] = has(m, 0x20);
  p[6] = has(m, 0x400);
  // Any bit beyond the three outside ones brings up the label, even one without a custom row of
  // its own, such as 0x800.
  p[8] = custom && has(m, ~kOutsideCustom);
  // The label and the button exclude each other: once the custom rows are open there is nothing
  // left to press. The separator in slot 41 goes with either of them.
  if (p[8]) {
    p[9] = 0;
    p[41] = 1;
  } else {
    p[9] = p[41] = has(m, kCustomBits);
  }
  p[56] = p[57] = part && (g->mode == 0 || g->mode == 3);
  // The block group stands or falls together; build_pass looks at slot 47 alone for the offset,
  // the six sides, the separator and the second selection entry.
  for (int s = 47; s <= 53; ++s) p[s] = has(m, 0x10000);
  p[54] = has(m, 0x10000);
  p[69] = k == UI_GEOM_KIND_WALL && g->wall_lists != nullptr;
  p[60] = k != UI_GEOM_KIND_PART_BODIES && k != UI_GEOM_KIND_CHECK_BODIES;
  p[68] = 0;
}

// The position in this list is the number kept in g->option, so 3 means Auto Block and 4 Offset
// from Part throughout the dialog. New options must go at the end, or those comparisons hit the
// wrong entry.
std::vector<std::string> selection_options(const UI_GEOM_s* g) {
  switch (g->kind) {
    case UI_GEOM_KIND_PART:
      if (g->mode == 3) return {"Geometry", "Features"};
      return {"Geometry", "Features", "Facets"};
    case UI_GEOM_KIND_BLANK:
      if (g->mode == 2) return {"Geometry", "Features", "Facets", "Auto Block", "Offset from Part"};
      return {"Geometry", "Features", "Facets"};
    case UI_GEOM_KIND_PART_BODIES:
    case UI_GEOM_KIND_CHECK_BODIES: return {"Geometry"};
    default: return {"Geometry", "Features"};
  }
}

// The empty names hold places: a method keeps the same number for each kind, and "More.." stays at
// 6, the value filter_cb tests. Removing an empty name would shift the ones after it.
std::vector<std::string> filter_methods(int kind) {
  switch (kind) {
    case 0: case 1: case 2: case 3: case 4:
      return {"Surface Regions", "Bodies", "Facet Bodies", "Faces", "Faces & Curves", "Curves", "More.."};
    case 5: return {"Surface Regions", "Sheet Bodies", "Facet Bodies", "Faces", "", "", "More.."};
    case 8: case 9: return {"", "Bodies", "", "", "", "", "More.."};
    default: return {"Surface Regions", "Sheet Bodies", "", "Faces", "", "", "More.."};
  }
}

// The entries of one pass and the values they show when it comes up.
struct GeomPass {
  // The entries point into the arrays below, which are indexed by slot and not by entry number. A
  // pass must therefore stay where it is, neither copied nor moved, from build_pass until the
  // dialog has returned.
  std::vector<MT_item_s> items;
  int ints[UI_GEOM_kSlots] = {};
  std::string texts[UI_GEOM_kSlots];
  double reals[UI_GEOM_kSlots] = {};
};

// Ends the pass with the entry's own number as the answer; handle_answer finds out which button it
// was by comparing that number with g->index.
int end_pass_cb(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}

int custom_data_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* g = static_cast<UI_GEOM_s*>(client);
  // The typed values must reach the record before the pass ends, since the next pass is built from
  // the record and the present entries are dropped. A failed check is reported, but the pass ends
  // all the same.
  if (!ui_geom_read_values(cb->dialog, g)) UI_GEOM_show_check_failure();
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}

// A toggle row: the toggle's value makes its other entries sensitive.
int toggle_row_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* g = static_cast<UI_GEOM_s*>(client);
  // Reading comes before showing. In the other order the record's old values would overwrite the
  // toggle just changed and whatever was typed in the other entries.
  ui_geom_read_values(cb->dialog, g);
  ui_geom_show_values(cb->dialog, g);
  return 1;
}

// One callback serves several rows, told apart by entry number; rows left out of this pass hold
// UI_GEOM_kAbsent. The value goes into the record at once, without waiting for the whole dialog to
// be read.
int choice_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* g = static_cast<UI_GEOM_s*>(client);
  const int slot = cb->index;
  if (slot == g->index[UI_GEOM_SLOT_TOOL_POSITION]) g->values.tool_position = call->int_value;
  if (slot == g->index[UI_GEOM_SLOT_GOUGE]) g->values.gouge_action = call->int_value;
  if (slot == g->index[UI_GEOM_SLOT_CHECK_BODY_ACTION]) g->check_body_action = call->int_value;
  if (slot == g->index[UI_GEOM_SLOT_CHECK_BODY]) {
    g->check_body_on = call->int_value;
    // The action menu beside the toggle follows its value, so the entries are shown again.
    ui_geom_show_values(cb->dialog, g);
  }
  return 1;
}

// "Ignore Loops" toggle: turned off while editing, every loop of the face
// takes the choice (None keeps them, All ignores them; Some leaves each as
// it is); the selection follows.
int loops_toggle_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* g = static_cast<UI_GEOM_s*>(client);
  g->values.loops_on = call->int_value ? 1 : 0;
  // holes is null when the list does not keep holes, and then there are no loops to change. Choice
  // 2 is "Some", which has no single value that could go into each loop.
  if (g->editing && g->holes && !g->values.loops_on && g->values.loops_choice != 2)
    UI_GEOM_holes_set_all(g, g->values.loops_choice);
  ui_geom_show_values(cb->dialog, g);
  ui_geom_setup_selection(g);
  return 1;
}

// "Ignore Loops" choice: "Some" on a face with loops ends the pass (the
// loops-in-face dialog opens), on a face without loops falls back to None;
// None and All go into every loop of the face.
int loops_choice_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* g = static_cast<UI_GEOM_s*>(client);
  constexpr int kSome = 2;
  const int chosen = call->int_value;
  // Compared before the record is overwritten on the next line; afterwards the two would be equal
  // in every case.
  const bool unchanged = chosen == g->values.loops_choice;
  g->values.loops_choice = chosen;
  // Choosing the same entry again does little, with one exception: "Some" while editing goes on,
  // so that the loops dialog can be opened a second time for the same face.
  if (unchanged && !(chosen == kSome && g->editing)) {
    if (!g->editing) ui_geom_setup_selection(g);
    return 1;
  }
  if (g->holes && g->current && UI_GEOM_item_type(g->current) == 2) {
    if (UI_GEOM_holes_have_loops(g)) {
      if (chosen == kSome) {
        // This branch returns early and so skips the set-up at the end of the function; the
        // selection has to follow the choice here, before the pass ends.
        ui_geom_setup_selection(g);
        mtEndEventLoop(cb->dialog, cb->index);
        return 1;
      }
      UI_GEOM_holes_set_all(g, chosen);
    } else if (chosen == kSome) {
      // Record and entry are both set back to 0: with the record alone the menu would still show
      // "Some", with the entry alone the next pass would bring it back.
      g->values.loops_choice = 0;
      UI_GEOM_no_loops_message();
      mtSetItemInt(cb->dialog, cb->index, 0);
    }
  }
  ui_geom_setup_selection(g);
  return 1;
}

int filter_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* g = static_cast<UI_GEOM_s*>(client);
  constexpr int kMore = 6;
  // "More.." is an action and not a method, so it is not stored. filter_method keeps the last real
  // choice, and the next pass shows that one again.
  if (call->int_value == kMore) {
    mtEndEventLoop(cb->dialog, cb->index);
    return 1;
  }
  if (call->int_value == g->filter_method) return 1;
  // While appending, the typed values are taken into the record first, because the entries are
  // shown again from it below. If they fail the check, the append values are started afresh.
  if (!g->editing && !ui_geom_read_values(cb->dialog, g)) {
    UI_GEOM_show_check_failure();
    ui_geom_init_append_values(g);
  }
  g->filter_method = call->int_value;
  ui_geom_setup_selection(g);
  if (!g->editing) ui_geom_show_values(cb->dialog, g);
  return 1;
}

// Draws or removes the automatic block on a change of option. From 0 to 3 it is built, from 3 to 4
// its display goes, and between 0 and 1 nothing happens. It needs the old option, so g->option
// must already hold the new one.
void block_follows_option(UI_GEOM_s* g, int old) {
  if (g->option == 3) UI_GEOM_show_auto_block(g);
  if (old == 3 && g->option != 3) UI_GEOM_auto_block_delete_display(g);
}

int option_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* g = static_cast<UI_GEOM_s*>(client);
  const int old = g->option;
  const int chosen = call->int_value;
  if (chosen == old) return 1;
  // In edit mode the list stays as it is: the option, the prompt and the block change, and the
  // warning about mixed types does not apply.
  if (g->editing) {
    g->option = chosen;
    UI_GEOM_prompt_and_status(g);
    block_follows_option(g, old);
    ui_geom_show_values(cb->dialog, g);
    return 1;
  }
  if (g->count > 0) {
    const int answer = MT_message_dialog(
        host::MessageKind::Warning, "Selection Options",
        {"Features, geometry, and facet types cannot be mixed.", "Selected objects will be removed!"},
        {"OK", "Cancel"});
    if (answer != MT_ANSWER_OK) {
      // The radio already shows the new choice, while g->option still holds the old one; putting
      // the entry back makes them agree again.
      mtSetItemInt(cb->dialog, cb->index, old);
      return 1;
    }
    if (!ui_geom_read_values(cb->dialog, g)) {
      UI_GEOM_show_check_failure();
      ui_geom_init_append_values(g);
    }
    // The order counts: the picks and the highlighting refer to items of the list, so they are
    // undone while those items still exist, and the list is emptied last.
    SEL_free_list(&g->selection, 1);
    g->selection.deselected.clear();
    CAMGEOM_highlight_list(g->list, false);
    DSS_REFRSH_refresh_display();
    ui_geom_clear_list(g);
  } else if (!ui_geom_read_values(cb->dialog, g)) {
    UI_GEOM_show_check_failure();
    ui_geom_init_append_values(g);
  }
  // The option has to be in place before the calls below, which work from the record: the filter
  // first, then the selection, the shown values and the prompt.
  g->option = chosen;
  ui_geom_default_filter(g);
  ui_geom_setup_selection(g);
  ui_geom_show_values(cb->dialog, g);
  UI_GEOM_prompt_and_status(g);
  block_follows_option(g, old);
  return 1;
}

int shown_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* g = static_cast<UI_GEOM_s*>(client);
  // The record knows the dialog from the moment it comes up; run_passes sets the pointer back to
  // null as soon as the dialog returns.
  g->dialog = cb->dialog;
  ui_geom_show_values(cb->dialog, g);
  return 1;
}

// A block side or the offset: kept at once; the block's face follows a side.
int block_value_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* g = static_cast<UI_GEOM_s*>(client);
  const double value = mtAskItemReal(cb->dialog, cb->index);
  if (cb->index == g->index[UI_GEOM_SLOT_BLOCK_OFFSET]) {
    g->values.block_offset = value;
    return 1;
  }
  for (int side = 0; side < 6; ++side) {
    if (cb->index != g->index[UI_GEOM_SLOT_BLOCK_SIDE + side]) continue;
    // An existing automatic block gets the value as typed, negative or not, and deals with it
    // itself. Without one, a negative entry is set to zero here.
    if (g->auto_block) {
      UI_GEOM_auto_block_side_changed(g, side, value);
    } else if (value < 0) {
      mtSetItemReal(cb->dialog, cb->index, 0.0);
    }
    // The record holds no negative side: 12.5 is kept as 12.5, while -3 becomes 0.
    g->values.block_sides[side] = std::max(value, 0.0);
  }
  return 1;
}

// Gives a slot its entry number, which is the number of entries added before it. With mask 0, for
// instance, the name and its separator are entries 0 and 1, and Action Mode, slot 42, becomes
// entry 2. Slot and entry numbers must not be mixed up: callbacks and answers carry entry numbers.
void add_item(GeomPass& pass, UI_GEOM_s* g, int slot, int kind, const char* label) {
  g->index[slot] = static_cast<int>(pass.items.size());
  pass.items.emplace_back();
  MT_initialize_item(&pass.items.back(), kind, label);
}

MT_item_s& last(GeomPass& pass) { return pass.items.back(); }

void add_text(GeomPass& pass, UI_GEOM_s* g, int slot, const char* label, double value) {
  add_item(pass, g, slot, MT_KIND_TEXT, label);
  pass.texts[slot] = platform::real_text(value);
  last(pass).text_value = &pass.texts[slot];
}

// Each toggle starts with toggle_row_cb. A row that needs another callback has to clear the list
// first, as Ignore Loops and Check Body do, or both would run.
void add_toggle(GeomPass& pass, UI_GEOM_s* g, int slot, const char* label, int value) {
  add_item(pass, g, slot, MT_KIND_TOGGLE, label);
  pass.ints[slot] = value;
  last(pass).int_value = &pass.ints[slot];
  MT_add_callback(&last(pass), MT_REASON_VALUE_CHANGED, toggle_row_cb, g);
}

void add_menu(GeomPass& pass, UI_GEOM_s* g, int slot, const char* label, std::vector<std::string> options,
              int value, MT_callback_fn fn) {
  add_item(pass, g, slot, MT_KIND_OPTION_MENU, label);
  last(pass).options = std::move(options);
  pass.ints[slot] = value;
  last(pass).int_value = &pass.ints[slot];
  // With a null fn the menu reports no change when it happens, as for the custom tool position and
  // the feed unit.
  if (fn) MT_add_callback(&last(pass), MT_REASON_VALUE_CHANGED, fn, g);
}

void add_button(GeomPass& pass, UI_GEOM_s* g, int slot, const char* label, MT_callback_fn fn) {
  add_item(pass, g, slot, MT_KIND_BUTTON, label);
  MT_add_callback(&last(pass), MT_REASON_ACTIVATED, fn, g);
}

// Adds the entries in screen order, which also fixes their numbers; the order is not always that
// of the slots, as 18 comes before 17 and 55 before 54. A toggle's slot decides for its whole row.
// Values are copied out of the record, so a later change of the record reaches the screen through
// ui_geom_show_values or the next pass.
void build_pass(GeomPass& pass, UI_GEOM_s* g) {
  const int* p = g->present;
  const UI_GEOM_values_s& v = g->values;
  const int k = g->kind;
  pass.items.reserve(UI_GEOM_kSlots);
  add_item(pass, g, 0, MT_KIND_TEXT, "Name");
  pass.texts[0] = g->name;
  last(pass).text_value = &pass.texts[0];
  add_item(pass, g, 1, MT_KIND_SEPARATOR, "");
  if (p[2]) add_button(pass, g, 2, "Topology", end_pass_cb);
  if (p[3]) add_button(pass, g, 3, "Flip Material Side", UI_GEOM_flip_cb);
  if (p[4]) add_menu(pass, g, 4, "Tool Position", {"##136On", "Tanto"}, v.tool_position, choice_cb);
  if (p[5]) add_text(pass, g, 5, "Draft Angle", g->draft);
  if (p[6]) add_button(pass, g, 6, "Select Next Row", UI_GEOM_next_row_cb);
  if (p[2] || p[3] || p[4] || p[5] || p[6]) add_item(pass, g, 7, MT_KIND_SEPARATOR, "");
  if (p[8]) add_item(pass, g, 8, MT_KIND_LABEL, "Custom Data");
  if (p[9]) add_button(pass, g, 9, "Custom Data", custom_data_cb);
  if (p[10]) {
    add_toggle(pass, g, 10, "Tool Position", v.tool_position_on);
    add_menu(pass, g, 11, "", {"##136On", "Tanto"}, v.tool_position, nullptr);
  }
  if (p[12]) {
    add_toggle(pass, g, 12, "Tolerances", v.tolerances_on);
    add_text(pass, g, 13, "Intol", v.intol);
    add_text(pass, g, 14, "Outtol", v.outtol);
  }
  if (p[15]) {
    add_toggle(pass, g, 15, "Scallops", v.scallops_on);
    add_text(pass, g, 16, "Maximum Height", v.scallop);
  }
  // Slot 18 is marked present for any kind with bit 0x8000, so the kind is tested again here; the
  // offset row belongs to part kinds.
  if (p[18] && UI_GEOM_is_part_kind(k)) {
    add_toggle(pass, g, 18, "Offset", v.offset_on);
    add_text(pass, g, 19, "Part Offset", v.part_offset);
  }
  if (p[17]) {
    add_toggle(pass, g, 17, "##50Stock", v.stock_on);
    if (UI_GEOM_is_part_kind(k) || k == UI_GEOM_KIND_BLANK) {
      // In modes 1 and 2 slots 20 and 24 get no entry although present may say 1. Whether such a
      // row exists must be read from index, not from present.
      if (g->mode == 1 || g->mode == 2) {
        add_text(pass, g, 21, "Final Stock", v.final_stock);
      } else {
        add_text(pass, g, 20, "Initial Stock", v.initial_stock);
        add_text(pass, g, 21, "Final Stock", v.final_stock);
        add_text(pass, g, 24, "Added Safe Clearance", v.clearance);
      }
    } else if (k == UI_GEOM_KIND_DRIVE) {
      add_text(pass, g, 23, "Drive Stock", v.drive_stock);
      add_text(pass, g, 24, "Added Safe Clearance", v.clearance);
    } else {
      add_text(pass, g, 22, "Check Stock", v.check_stock);
      add_text(pass, g, 24, "Added Safe Clearance", v.clearance);
    }
  }
  if (p[25]) {
    add_toggle(pass, g, 25, "Cut Feed Rate", v.feed_on);
    add_text(pass, g, 26, "", v.feed);
    // The unit system changes the labels and nothing else: feed_unit counts the same way in both
    // lists, 0 for none, 1 per minute, 2 per revolution.
    const bool inch = UNIT_ask_system() == UNIT_SYSTEM_INCH;
    add_menu(pass, g, 27, "",
             inch ? std::vector<std::string>{"##763None", "Ipm", "Ipr"}
                  : std::vector<std::string>{"##764None", "Mmpm", "Mmpr"},
             v.feed_unit, nullptr);
  }
  if (p[28]) {
    add_toggle(pass, g, 28, "When Gouging", v.gouge_on);
    add_menu(pass, g, 29, "", {"Warning", "Skip", "Retract"}, v.gouge_action, choice_cb);
  }
  if (p[30]) {
    add_toggle(pass, g, 30, "Ignore Loops", v.loops_on);
    // Takes away the general toggle callback, since loops_toggle_cb stores and shows the value
    // itself and also updates the loops and the selection.
    last(pass).callbacks.clear();
    MT_add_callback(&last(pass), MT_REASON_VALUE_CHANGED, loops_toggle_cb, g);
    add_menu(pass, g, 31, "", {"##766None", "All", "Some"}, v.loops_choice, loops_choice_cb);
  }
  if (p[41]) add_item(pass, g, 41, MT_KIND_SEPARATOR, "");
  add_menu(pass, g, 42, "Action Mode", {"Append", "Edit"}, g->editing, UI_GEOM_action_mode_cb);
  add_item(pass, g, 43, MT_KIND_SEPARATOR, "");
  add_item(pass, g, 44, MT_KIND_LABEL, "Selection Options");
  add_item(pass, g, 45, MT_KIND_RADIO, "");
  last(pass).options = selection_options(g);
  pass.ints[45] = g->option;
  last(pass).int_value = &pass.ints[45];
  MT_add_callback(&last(pass), MT_REASON_VALUE_CHANGED, option_cb, g);
  add_menu(pass, g, 46, "Filter Methods", filter_methods(k), g->filter_method, filter_cb);
  if (p[47]) {
    add_item(pass, g, 47, MT_KIND_REAL, "Offset");
    pass.reals[47] = v.block_offset;
    last(pass).real_value = &pass.reals[47];
    MT_add_callback(&last(pass), MT_REASON_VALUE_CHANGED, block_value_cb, g);
    static const char* const kSides[6] = {"XM+", "XM-", "YM+", "YM-", "ZM+", "ZM-"};
    for (int s = 0; s < 6; ++s) {
      add_item(pass, g, 48 + s, MT_KIND_REAL, kSides[s]);
      pass.reals[48 + s] = v.block_sides[s];
      last(pass).real_value = &pass.reals[48 + s];
      MT_add_callback(&last(pass), MT_REASON_VALUE_CHANGED, block_value_cb, g);
      // Keeps the entry numbers of the six sides in the order XM+ to ZM-, the same order as
      // block_sides.
      g->side_entries[s] = g->index[48 + s];
    }
    add_item(pass, g, 55, MT_KIND_SEPARATOR, "");
    add_item(pass, g, 54, MT_KIND_SELECTION, "");
    // Bound to the same selection record as slot 67 below, so picks made through either entry land
    // in one place.
    SEL_bind_selection_item(&last(pass), &g->selection);
  }
  if (p[56]) {
    add_toggle(pass, g, 56, "Check Body", g->check_body_on);
    last(pass).callbacks.clear();
    MT_add_callback(&last(pass), MT_REASON_VALUE_CHANGED, choice_cb, g);
    add_menu(pass, g, 57, "", {"Warning", "Skip", "Retract"}, g->check_body_action, choice_cb);
  }
  add_button(pass, g, 58, "Select All", UI_GEOM_select_all_cb);
  if (p[69]) add_button(pass, g, 69, "Pre-Select", UI_GEOM_preselect_cb);
  add_button(pass, g, 59, "Remove", UI_GEOM_remove_cb);
  if (p[60]) add_button(pass, g, 60, "Expand Item", UI_GEOM_expand_cb);
  add_button(pass, g, 61, "Reselect All", UI_GEOM_reselect_cb);
  add_item(pass, g, 62, MT_KIND_SEPARATOR, "");
  add_button(pass, g, 63, "##23Previous", UI_GEOM_previous_cb);
  last(pass).pixmap = UI_CAM_kLeftArrow;
  add_button(pass, g, 64, "##27Next", UI_GEOM_next_cb);
  last(pass).pixmap = UI_CAM_kRightArrow;
  add_item(pass, g, 65, MT_KIND_OK_HOOK, "");
  last(pass).dialog_fn = UI_GEOM_accept_cb;
  last(pass).dialog_client = g;
  add_item(pass, g, 66, MT_KIND_BACK_HOOK, "");
  last(pass).dialog_fn = UI_GEOM_back_cb;
  last(pass).dialog_client = g;
  add_item(pass, g, 67, MT_KIND_SELECTION, "");
  SEL_bind_selection_item(&last(pass), &g->selection);
  // Not a slot: when the dialog comes up its entries take their values and sensitivity.
  pass.items.emplace_back();
  MT_initialize_item(&pass.items.back(), MT_KIND_SHOW_HOOK, "");
  pass.items.back().dialog_fn = shown_cb;
  pass.items.back().dialog_client = g;
}

// ---- answers that end a pass ---------------------------------------------------------------

// Back while appending: the picks of this append go again.
void back_while_appending(UI_GEOM_s* g) {
  if (!g->selection.objects.empty()) SEL_free_list(&g->selection, 0);
  // The drive list is emptied as a whole, including items that were there before this append; the
  // other kinds lose the new items alone.
  if (g->kind == UI_GEOM_KIND_DRIVE) {
    ui_geom_clear_list(g);
    g->current = nullptr;
    return;
  }
  if (g->kind == UI_GEOM_KIND_TRIM) return;
  // New items stand at the end of the list, so deleting from the tail removes this append and
  // nothing else: with five items and count_at_append 3, the last two go. The current pointer is
  // dropped before its item is deleted, or it would point at freed data.
  while (g->list && RING_count(g->list) > g->count_at_append && g->list->last) {
    CAMGEOM_highlight_item(g->list->last, false);
    if (g->current == g->list->last) g->current = nullptr;
    CAMGEOM_delete_item(g->list, g->list->last);
  }
  g->count = RING_count(g->list);
  UI_GEOM_prompt_and_status(g);
}

void topology_pressed(UI_GEOM_s* g) {
  // The material side being edited lives in the record; it is put into the item first so that the
  // topology dialog works with it, and read back from the item afterwards.
  if (CAMGEOM_item_s* item = CAMGEOM_ask_item(g->current)) item->material_side = g->material_side;
  const int before = RING_count(g->list);
  double distance = g->topology ? g->topology->distance : 0.0;
  double angle = g->topology ? g->topology->angle : 0.0;
  const double old_distance = distance, old_angle = angle;
  // Without a vector from the caller the Z axis stands in, and distance and angle start from 0
  // when there is no topology record.
  const ZQS::Math::Vector3 vector = g->vector ? *g->vector : ZQS::Math::Vector3{0, 0, 1};
  const int answer = UI_CTP_inspect_topology(g->list, vector, &distance, &angle);
  // A change counts from beyond the tolerance on. Smaller differences neither give the list a new
  // time stamp nor go back to the caller.
  if (answer == UI_CTP_ANSWER_OK &&
      (std::abs(distance - old_distance) > EQ_ask_length_tolerance() ||
       std::abs(angle - old_angle) > EQ_ask_number_tolerance())) {
    CAMGEOM_new_list_time_stamp(g->list);
    if (g->topology) {
      g->topology->distance = distance;
      g->topology->angle = angle;
    }
  }
  CAMGEOM_change_list_color(g->list, 2, g->colour);
  // An unchanged count means the current item is still in the list, and it is only refreshed.
  // Otherwise its pointer may be stale, so the function goes on to start again from the first
  // item.
  if (RING_count(g->list) == before) {
    if (g->current) {
      if (const CAMGEOM_item_s* item = CAMGEOM_ask_item(g->current)) g->material_side = item->material_side;
      ui_geom_highlight_current(g, true);
      UI_GEOM_run_hook(g, 12);
      UI_GEOM_prompt_and_status(g);
    }
    return;
  }
  // Both counts are set to the new length, so a later Back while appending does not take any of
  // the remaining items for new ones.
  g->count = g->count_at_append = RING_count(g->list);
  ui_geom_make_current(g, g->list ? g->list->first : nullptr);
}

// Returns the dialog to the state of a fresh append. The editing flag is cleared before the calls
// that choose values, filter and selection, because they work from the record; the custom rows
// close again with the next pass.
void reselect_all(UI_GEOM_s* g) {
  ui_geom_clear_list(g);
  g->current = nullptr;
  g->editing = 0;
  ui_geom_init_append_values(g);
  ui_geom_default_filter(g);
  ui_geom_setup_selection(g);
  g->custom_shown = 0;
  UI_GEOM_prompt_and_status(g);
}

// The answers the pass loop handles; true when the dialog ends.
bool handle_answer(UI_GEOM_s* g, host::DialogSession* shown_dialog, int answer, int* result) {
  (void)shown_dialog;
  const bool ending = answer == MT_ANSWER_OK || answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL;
  // Runs before the answer is passed on below, so the caller gets Back with the list already
  // returned to its length before the append.
  if (answer == MT_ANSWER_BACK && !g->editing) back_while_appending(g);
  if (answer == g->index[UI_GEOM_SLOT_CUSTOM_BUTTON]) {
    g->custom_shown = 1;
    // While appending, the custom rows open with reset values; while editing, they show those of
    // the current item.
    if (!g->editing) ui_geom_reset_values(g);
    return false;
  }
  if (answer == g->index[UI_GEOM_SLOT_RESELECT]) {
    reselect_all(g);
    return false;
  }
  if (answer == g->index[UI_GEOM_SLOT_TOPOLOGY]) {
    topology_pressed(g);
    return false;
  }
  if (ending) {
    // Only the current item's highlight is taken off here; in append mode tear_down unhighlights
    // the whole list.
    if (g->editing) ui_geom_highlight_current(g, false);
    *result = answer;
    return true;
  }
  if (!g->editing && g->kind == UI_GEOM_KIND_DRIVE && answer == g->index[UI_GEOM_SLOT_PICKS]) UI_GEOM_drive_mismatch(g);
  // The loops dialog has two ways in: choosing "Some" in the menu, or picking a face while "Some"
  // is already set.
  const bool from_loops = answer == g->index[UI_GEOM_SLOT_LOOPS] || answer == g->index[UI_GEOM_SLOT_PICKS];
  if (from_loops && g->values.loops_choice == 2 && g->has_faces && UI_GEOM_holes_have_loops(g)) {
    // The highlight is off and hook 10 has run before the loops dialog opens; hook 11 and the
    // highlight follow once it is answered. Back leaves before that second half, so hook 11 does
    // not run then.
    ui_geom_highlight_current(g, false);
    UI_GEOM_run_hook(g, 10);
    const int loops = UI_GEOM_loops_in_face_dialog(g->holes, g->editing != 0);
    if (loops == MT_ANSWER_BACK) {
      *result = UI_GEOM_ANSWER_BACK;  // Back there closes this dialog as Back
      return true;
    }
    // While appending, the loops just chosen have to be stored into the item; this comes before
    // hook 11, which can then see them.
    if (!g->editing) ui_geom_store_current(g);
    ui_geom_highlight_current(g, true);
    UI_GEOM_run_hook(g, 11);
  }
  if (answer == g->index[UI_GEOM_SLOT_FILTER]) {
    // "More..": the host's filter editor, with the record's filter-editing word cleared meanwhile.
    const int kept = g->selection.mode;
    g->selection.mode = 0;
    // The mode is restored right after the editor returns, ahead of the test for Back, so both
    // ways out leave the record as it was.
    const int edited = SEL_edit_filters(&g->selection);
    g->selection.mode = kept;
    if (edited == MT_ANSWER_BACK) {
      *result = UI_GEOM_ANSWER_BACK;  // Back there closes this dialog as Back
      return true;
    }
  }
  return false;
}

// ---- set-up and tear-down ------------------------------------------------------------------

void set_up(UI_GEOM_s* g, const GeomCall& call) {
  // The steps build on each other: the defaults are loaded before the append values are started,
  // the colour and the list are in place before items are coloured, and the current item is set
  // before option, filter and selection are chosen.
  g->kind = call.kind;
  g->mode = call.mode;
  g->mask = call.mask;
  g->wall_lists = call.wall_lists;
  g->topology = call.topology;
  g->vector = call.vector;
  g->refresh_registered = 0;
  // Kinds 0, 2, 8 and 9, the part and check kinds, keep the owner; for the others it is null even
  // if the caller passed one.
  const bool handles = call.kind == 0 || call.kind == 2 || call.kind == 8 || call.kind == 9;
  g->owner = handles ? call.owner : nullptr;
  UI_GEOM_create_engret_handles(g);
  ui_geom_load_defaults(g, call.block);
  // Id 0 ends the list, and an id beyond the hook table is passed over, so neither can write
  // outside the arrays.
  for (const HookEntry& h : call.hooks) {
    if (h.id == 0) break;
    if (h.id > 0 && h.id < UI_GEOM_kHooks) {
      g->hooks[h.id] = h.fn;
      g->clients[h.id] = h.client;
    }
  }
  ui_geom_init_append_values(g);
  g->colour = kind_text(call.kind).colour();
  ui_geom_load_list(g, call.list);
  // Comes from the pool and is not released singly. It stays null for a list that keeps no holes,
  // which is what the callbacks test before touching loops.
  if (CAMGEOM_ask_list_keeps_holes(g->list)) g->holes = RING_create_in_pool_private(g->pool, __FILE__, __LINE__);
  // A list with items opens in edit mode, an empty one in append mode, except for options 3 and 4,
  // which are set by values and not by picks and so start in edit mode too.
  g->editing = (g->count > 0 || g->option == 3 || g->option == 4) ? 1 : 0;
  DSS_REFRSH_refresh_display();
  if (g->editing)
    CAMGEOM_change_list_color(g->list, 2, g->colour);
  else
    CAMGEOM_highlight_list(g->list, true);
  ui_geom_rebuild_selection_list(g, g->list);
  ui_geom_make_current(g, g->list->first);
  ui_geom_default_option(g);
  ui_geom_default_filter(g);
  ui_geom_setup_selection(g);
}

void tear_down(UI_GEOM_s* g, const GeomCall& call) {
  // The menu counts from 0 and the list from 1: Warning goes out as 1, Skip as 2, Retract as 3.
  // present comes from the last pass that was built.
  if (g->present[UI_GEOM_SLOT_CHECK_BODY])
    CAMGEOM_set_list_body_gck(g->list, g->check_body_on, g->check_body_action + 1);
  // Has to happen while the record still exists, as the values come out of it and the pool is
  // freed when geom_edit_dialog returns.
  if (g->mode == 2 && call.write_block) ui_geom_write_back(g, call.write_block);
  if (g->option == 3) UI_GEOM_auto_block_delete_display(g);
  UI_GEOM_remove_refresh(g);
  // The block's gestures (or the offset's context) end with the dialog: a
  // context left active would call back into a dialog that is gone.
  if (g->selection_context) {
    GIT_free_context(g->selection_context);
    g->selection_context = nullptr;
  }
  SEL_terminate_selection(&g->selection);
  SEL_free_list(&g->selection, 0);
  UI_GEOM_holes_empty(g);
  g->holes = nullptr;  // its memory goes with the pool
  // Undoes what the current mode put on the display: recoloured items while editing, highlighting
  // while appending. The last mode counts, not the one the dialog opened in.
  if (g->editing) {
    CAMGEOM_change_list_color(g->list, 3, g->colour);
  } else {
    CAMGEOM_highlight_list(g->list, false);
  }
  DSS_REFRSH_refresh_display();
  if (!g->editing) DSS_ATTN_clear_all();
  UI_GEOM_delete_engret_handles(g);
}

// Shows the dialog again and again until handle_answer reports the end. Entries cannot change
// while a dialog is up, so whatever alters the set of rows ends the pass and lets the next one
// build them anew from the record.
int run_passes(UI_GEOM_s* g) {
  int result = MT_ANSWER_CANCEL;
  for (;;) {
    compute_presence(g);
    GeomPass pass;
    build_pass(pass, g);
    // The refresh is registered in edit mode alone but removed after each pass, since the mode may
    // have changed while the dialog was up.
    if (g->editing) UI_GEOM_register_refresh(g);
    UI_GEOM_prompt_and_status(g);
    const GeomKindText& text = kind_text(g->kind);
    const char* cue = g->option == 3   ? "Specify parameters or drag block sides"
                      : g->option == 4 ? "Specify parameter"
                      : g->editing     ? text.edit
                                       : text.select;
    // Optional because some kinds have no help text. The guard lives to the end of the pass, so
    // the context still holds while handle_answer opens further dialogs.
    std::optional<platform::HelpContextGuard> help;
    if (text.help) help.emplace(text.help);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    attrs.flags = MT_DLG_FLAG_STANDARD | MT_DLG_FLAG_GEOMETRY_FEEDBACK;
    const int answer =
        mtDialogExtended(cue, text.title, static_cast<int>(pass.items.size()), pass.items.data(), &attrs);
    // The dialog is gone at this point; the answers handled below must not reach it through the
    // record.
    g->dialog = nullptr;
    UI_GEOM_remove_refresh(g);
    if (handle_answer(g, nullptr, answer, &result)) return result;
  }
}

int geom_edit_dialog(const GeomCall& call) {
  // Owns the record, its defaults and whatever is made in the pool later. Nothing allocated there
  // may be handed to the caller, because it ends with this function.
  platform::PoolGuard guard("UI_GEOM object pool", 0);
  CMEM_pool_s* pool = guard.get();
  auto* g = HOST_POOL_NEW(UI_GEOM_s, pool);
  g->pool = pool;
  g->defaults = HOST_POOL_NEW(UI_GEOM_defaults_s, pool);
  try {
    set_up(g, call);
  } catch (...) {
    // The record may be half filled here, so the full tear_down is not run; the handles are
    // removed by themselves because they are not left to the pool.
    UI_GEOM_delete_engret_handles(g);  // the pool goes with the guard
    throw;
  }
  int answer = MT_ANSWER_BACK;
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    answer = run_passes(g);
  }, [&](const host::Error& error) {
    ERROR_report(error);
    if (g->editing) ui_geom_highlight_current(g, false);
    UI_GEOM_remove_refresh(g);
    tear_down(g, call);
    // Raised last, after the display and the list have been put right, since nothing after it
    // would be run. The original code is passed on so that guarded can still recognise a user
    // abort.
    ERROR_raise(error.code(), __FILE__, __LINE__, "UI_GEOM dialog failed");
  });
  tear_down(g, call);
  return answer;
}

// Every entry point: a user abort answers -2 after "User Abort"; other errors go on.
int guarded(const GeomCall& call) {
  return platform::callback_boundary(__FILE__, __LINE__, [&] {
    return geom_edit_dialog(call);
  }, [&](const host::Error& error) {
    if (error.code() != kUserAbort) throw error;
    mtErrorDialog("User Abort", {"User Abort"});
    return MT_ANSWER_OK;
  });
}

}  // namespace

// Option 100 differs from option 10 by the Stock and Tolerances rows. Any other option gets 100,
// which is 0x40 + 0x20 + 0x4: When Gouging, Draft Angle and Scallops.
int UI_GEOM_part_mask(ui_geom_option option) {
  return option == 10 ? kPartOption10Mask : option == 100 ? kPartOption100Mask : kPartOtherMask;
}

int UI_GEOM_edit_part(RING_header_s* list, UI_GEOM_sc_data_s* data, UI_GEOM_ctp_s* topology,
                      ZQS::Math::Vector3* vector, HAND_s* owner, ui_geom_option option, UI_GEOM_oper_s mode) {
  GeomCall call;
  call.list = list;
  call.kind = UI_GEOM_KIND_PART;
  call.mode = mode;
  call.block = data;
  call.topology = topology;
  call.vector = vector;
  call.owner = owner;
  call.mask = UI_GEOM_part_mask(option);
  return guarded(call);
}

int UI_GEOM_edit_drive(RING_header_s* list, double, UI_GEOM_sc_data_s* data, UI_GEOM_ctp_s* topology,
                       ZQS::Math::Vector3* vector) {
  // Without a list there is nothing to edit; the answer is OK and no dialog appears. The unnamed
  // number in the signature is not used.
  if (!list) return MT_ANSWER_OK;
  GeomCall call;
  call.list = list;
  call.kind = UI_GEOM_KIND_DRIVE;
  call.mode = 0;
  call.block = data;
  call.topology = topology;
  call.vector = vector;
  call.mask = kDriveMask;
  // The drive value's record (hook 14) is never asked for: no item is current when it would run.
  call.hooks = {{13, UI_GEOM_drive_surface_check, nullptr}, {0, nullptr, nullptr}};
  return guarded(call);
}

namespace {
// Common path of the check, cut area, floor and auxiliary floor entries: mode 0, no hooks and no
// write-back. They differ in kind and mask; those with mask 0 have no custom data rows, though
// data still goes to set_up for the defaults.
int sc_call(RING_header_s* list, int kind, int mask, UI_GEOM_sc_data_s* data, UI_GEOM_ctp_s* topology,
            ZQS::Math::Vector3* vector, HAND_s* owner) {
  GeomCall call;
  call.list = list;
  call.kind = kind;
  call.mode = 0;
  call.block = data;
  call.topology = topology;
  call.vector = vector;
  call.owner = owner;
  call.mask = mask;
  return guarded(call);
}
}  // namespace

int UI_GEOM_edit_check(RING_header_s* list, UI_GEOM_sc_data_s* data, UI_GEOM_ctp_s* topology,
                       ZQS::Math::Vector3* vector, HAND_s* owner) {
  return sc_call(list, UI_GEOM_KIND_CHECK, kCheckMask, data, topology, vector, owner);
}

int UI_GEOM_edit_cutArea(RING_header_s* list, UI_GEOM_sc_data_s* data, UI_GEOM_ctp_s* topology,
                         ZQS::Math::Vector3* vector, HAND_s* owner) {
  return sc_call(list, UI_GEOM_KIND_CUT_AREA, 0, data, topology, vector, owner);
}

int UI_GEOM_edit_floor(RING_header_s* list, UI_GEOM_sc_data_s* data, UI_GEOM_ctp_s* topology,
                       ZQS::Math::Vector3* vector, HAND_s* owner) {
  return sc_call(list, UI_GEOM_KIND_FLOOR, 0, data, topology, vector, owner);
}

int UI_GEOM_edit_aux_floor(RING_header_s* list, UI_GEOM_sc_data_s* data, UI_GEOM_ctp_s* topology,
                           ZQS::Math::Vector3* vector, HAND_s* owner) {
  return sc_call(list, UI_GEOM_KIND_AUX_FLOOR, 0, data, topology, vector, owner);
}

int UI_GEOM_edit_cavity(RING_header_s* list, ui_geom_type kind, UI_GEOM_cavity_data_s* data,
                        UI_GEOM_ctp_s* topology, ZQS::Math::Vector3* vector, int mask, UI_GEOM_hook_fn item_current,
                        UI_GEOM_hook_fn flipped, UI_GEOM_hook_fn before_loops, UI_GEOM_hook_fn after_loops,
                        UI_GEOM_hook_fn appended, UI_GEOM_hook_fn to_edit, UI_GEOM_hook_fn to_append,
                        UI_GEOM_hook_fn accepted, void* client) {
  GeomCall call;
  call.list = list;
  call.kind = kind;
  // Mode 1 leaves Final Stock as the one stock value of part and blank kinds.
  call.mode = 1;
  call.block = data;
  call.topology = topology;
  call.vector = vector;
  call.mask = mask;
  // The numbers are the ids UI_GEOM_run_hook is called with, for example 10 and 11 around the
  // loops dialog. All share one client, and a null function is simply skipped when its turn comes.
  call.hooks = {{6, item_current, client}, {12, flipped, client},  {10, before_loops, client},
                {11, after_loops, client},  {3, appended, client},  {4, to_edit, client},
                {5, to_append, client},     {8, accepted, client},  {0, nullptr, nullptr}};
  return guarded(call);
}

int UI_GEOM_edit_wall_geom(RING_header_s* list, RING_header_s* part, RING_header_s* cut_area, UI_GEOM_oper_s mode,
                           void* data, UI_GEOM_ctp_s* topology, ZQS::Math::Vector3* vector, HAND_s* owner) {
  // Lives on this stack frame while the dialog borrows it. The array itself is never null, so
  // Pre-Select is offered even when one of the two lists is missing.
  RING_header_s* const walls[2] = {part, cut_area};
  GeomCall call;
  call.list = list;
  call.kind = UI_GEOM_KIND_WALL;
  call.mode = mode;
  call.block = data;
  // In mode 2 data is both source and target: the defaults are read from it at the start and the
  // block values go back into it at the end.
  if (mode == 2) call.write_block = data;
  call.topology = topology;
  call.vector = vector;
  call.owner = owner;
  call.wall_lists = walls;
  call.mask = 0;
  return guarded(call);
}

int UI_GEOM_edit_without_app_data(RING_header_s* list, ui_geom_type kind) {
  // Supplies local values where a caller would pass its own: tolerances of 0.001, no topology
  // distance or angle, and the Z axis. Edits to the list last; changes to these values end with
  // the call.
  UI_GEOM_cavity_data_s block{};
  block.intol = block.outtol = 0.001;
  UI_GEOM_ctp_s topology{0.0, 0.0};
  ZQS::Math::Vector3 vector{0, 0, 1};
  GeomCall call;
  call.list = list;
  call.kind = kind;
  call.mode = 2;
  call.block = &block;
  call.write_block = &block;  // written back into this call's own block: it goes with it
  call.topology = &topology;
  call.vector = &vector;
  call.mask = 0;
  return guarded(call);
}

int UI_GEOM_edit_with_cust_options(RING_header_s* list, ui_geom_type kind, UI_GEOM_cavity_data_s* data,
                                   UI_GEOM_ctp_s* topology, UI_GEOM_oper_s mode, ZQS::Math::Vector3* vector,
                                   int mask) {
  GeomCall call;
  call.list = list;
  call.kind = kind;
  call.mode = mode;
  call.block = data;
  // In the other modes data is read for the defaults but not written, so the changes a caller sees
  // are those in the list and the topology record.
  if (mode == 2) call.write_block = data;
  call.topology = topology;
  call.vector = vector;
  call.mask = mask;
  return guarded(call);
}

// The automatic block shown while the selection option is 3.
void UI_GEOM_show_auto_block(UI_GEOM_s* g) {
  // Without source geometry there is nothing to enclose, and the call does nothing. The block
  // record is made once and used again after a change of option. The sides are copied in before
  // the build, which works from them, and the gestures are registered only if it succeeds.
  if (!g->blank_source) return;
  if (!g->auto_block) g->auto_block = HOST_POOL_NEW(UI_GEOM_auto_block_s, g->pool);
  std::copy(g->values.block_sides, g->values.block_sides + 6, g->auto_block->sides);
  if (UI_GEOM_auto_block_build(g->blank_source, g->pool, g->auto_block)) UI_GEOM_auto_block_register_gestures(g);
}

int UI_GEOM_option_count(const UI_GEOM_s* g) { return static_cast<int>(selection_options(g).size()); }

void UI_GEOM_set_debug_status(int status) { g_debug_status = status; }
int UI_GEOM_get_debug_status() { return 0; }

bool UI_GEOM_is_part_kind(int kind) { return kind == UI_GEOM_KIND_PART || kind == UI_GEOM_KIND_PART_BODIES; }
bool UI_GEOM_is_check_kind(int kind) { return kind == UI_GEOM_KIND_CHECK || kind == UI_GEOM_KIND_CHECK_BODIES; }

// A hook runs only with a current item, so a hook function may rely on geom->current not being
// null. Bad ids and empty places are ignored without an error.
void UI_GEOM_run_hook(UI_GEOM_s* geom, int id) {
  if (!geom || id < 0 || id >= UI_GEOM_kHooks || !geom->hooks[id] || !geom->current) return;
  geom->hooks[id](geom, geom->clients[id]);
}

// Writes the prompt for the mode and a status line with the counts, both taken from the record; it
// has to be called again after each change of mode, option or list. In the drive texts grid[1] is
// the surface and grid[0] the row.
void UI_GEOM_prompt_and_status(UI_GEOM_s* g) {
  const GeomKindText& text = kind_text(g->kind);
  mtPromptArea("");
  if (g->editing)
    mtPromptArea(text.edit);
  else
    mtPromptArea(g->option == 3   ? "Specify parameters or drag block sides"
                 : g->option == 4 ? "Specify parameter"
                                  : text.select);
  char line[128];
  const bool drive = g->kind == UI_GEOM_KIND_DRIVE;
  if (g->editing && drive)
    std::snprintf(line, sizeof line, "Edit Surface #%d/Row #%d", g->grid[1], g->grid[0]);
  else if (g->editing)
    std::snprintf(line, sizeof line, "Editing object %d of %d", g->position, g->count);
  else if (drive)
    std::snprintf(line, sizeof line, "Select Surface #%d/Row #%d", g->grid[1], g->grid[0]);
  else if (g->selection.state == 2 && !g->appended_bit)
    std::snprintf(line, sizeof line, "%d objects deselected, %d objects in the list",
                  static_cast<int>(g->selection.deselected.size()), g->count);
  else {
    // The first number is the whole list, the second the part added since this append began: with
    // 7 items and count_at_append 5 it reads 7 selected, 2 appended.
    std::snprintf(line, sizeof line, "%d objects selected, %d objects appended", g->count,
                  g->count - g->count_at_append);
    // The mark lasts for one message: it makes this line win over the one about deselected
    // objects, which may appear again on the next call.
    g->appended_bit = false;
  }
  mtStatusAreaImmediate(line);
}
