// Custom data of milling geometry items: the working defaults loaded from
// the caller's block, the values shown while appending or editing, their
// checks with the message table, and storing them into an item's custom-data
// record.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "geometry/ui_geom_internal.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/drive_method.hpp"
#include "host/cam/noncutting_moves.hpp"
#include "host/error.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "platform/text.hpp"

namespace {

// Lines of the check messages, by code - 1275000 (0 to 4 are empty). Line
// 15 is the grid's; a bad part offset has its own text (see read_values).
const char* const kGeomCheckLines[] = {
    "", "", "", "", "",
    "Invalid name entered",
    "Non-numeric data has been entered for intol",
    "Non-numeric data has been entered for outtol",
    "Non-numeric data has been entered for scallop",
    "Non-numeric data has been entered for stock",
    "Non-numeric data has been entered for draft",
    "Non-numeric data has been entered for feed rate",
    "Non-numeric data has been entered for clearance",
    "Non-numeric data has been entered for retract",
    "Initial stock must exceed final stock",
    "Incomplete surface grid",
    "Drive object must be a surface.",
    "No loops in face found",
    "No loops in face are ignored",
};
// The check of a part offset reports under the grid's code; its message is its own.
constexpr const char* kOffsetInvalid = "Offset value invalid";
constexpr int kOffsetCode = 15;

// Read back only for code 15, which two checks share; other codes find their text in the table.
std::string g_failed_text;  // the message of the last failed check

bool fail(int line, const char* text) {
  UC_set_error_code(UI_GEOM_kErrorBase + line, __FILE__);
  g_failed_text = text;
  return false;
}

// A typed number: the whole text, finite.
bool parse_number(const std::string& text, double* value) {
  // Empty text and text over 64 characters are refused before any parsing.
  if (text.empty() || text.size() > 64) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  // Everything after the number except blanks and tabs must be gone: "1.5 " gives 1.5 while "1.5x"
  // is refused. The finite test also refuses "inf" and an overflow such as "1e999". The target is
  // untouched on failure.
  if (!end || *end != '\0' || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// A dialog shows only some of the slots. The helpers below all ask this first, so reading, showing
// or greying a slot that is not there does nothing.
bool present(const UI_GEOM_s* g, int slot) { return g->present[slot] && g->index[slot] >= 0; }

// A slot that is not in the dialog counts as success and leaves the target as it was. On bad text
// the target also stays, and line selects both the error code and the message.
bool read_number(host::DialogSession* d, const UI_GEOM_s* g, int slot, double* target, int line, const char* text) {
  if (!present(g, slot)) return true;
  double v = 0;
  if (!parse_number(mtAskItemText(d, g->index[slot]), &v)) {
    if (line == kOffsetCode) {
      UC_set_error_code(UI_GEOM_kErrorBase + line, __FILE__);
      g_failed_text = kOffsetInvalid;
      return false;
    }
    return fail(line, kGeomCheckLines[line]);
  }
  (void)text;
  *target = v;
  return true;
}

// Returns the old value when the slot is not shown, so callers can assign the result without a
// test.
int read_int(host::DialogSession* d, const UI_GEOM_s* g, int slot, int old) {
  return present(g, slot) ? mtAskItemInt(d, g->index[slot]) : old;
}

void sensitive(host::DialogSession* d, const UI_GEOM_s* g, int slot, bool on) {
  if (present(g, slot)) mtChangeItemSensitivity(d, g->index[slot], on);
}

void show_text(host::DialogSession* d, const UI_GEOM_s* g, int slot, double value) {
  if (!present(g, slot)) return;
  mtSetItemText(d, g->index[slot], platform::real_text(value).c_str());
}

void show_int(host::DialogSession* d, const UI_GEOM_s* g, int slot, int value) {
  if (present(g, slot)) mtSetItemInt(d, g->index[slot], value);
}

bool is_curve_type(int type) { return type == 3 || type == 5 || type == 8 || type == 9; }

// Picks the one stock that applies to the item's kind, which goes into the record's single
// kind_stock field. Kinds without a stock give 0.
double kind_stock(const UI_GEOM_s* g) {
  const UI_GEOM_values_s& v = g->values;
  if (UI_GEOM_is_part_kind(g->kind) || g->kind == UI_GEOM_KIND_BLANK) return v.final_stock;
  if (g->kind == UI_GEOM_KIND_DRIVE || g->kind == UI_GEOM_KIND_DRIVE_AREA) return v.drive_stock;
  if (UI_GEOM_is_check_kind(g->kind)) return v.check_stock;
  return 0.0;
}

// Part kinds give 10, check kinds 20 and both drive kinds 30. The rest give 0, and trim also
// reports an error note.
int geometry_class(int kind) {
  if (UI_GEOM_is_part_kind(kind)) return 10;
  if (kind == UI_GEOM_KIND_DRIVE || kind == UI_GEOM_KIND_DRIVE_AREA) return 30;
  if (UI_GEOM_is_check_kind(kind)) return 20;
  if (kind == UI_GEOM_KIND_TRIM) ERROR_note(__FILE__, __LINE__, "Unknown geometry classification");
  return 0;
}

// Which filter methods can be chosen: by the selection option; a method
// the kind has no text for is not shown.
void show_filter_entries(host::DialogSession* d, const UI_GEOM_s* g) {
  if (!present(g, UI_GEOM_SLOT_FILTER)) return;
  const int index = g->index[UI_GEOM_SLOT_FILTER];
  const std::vector<std::string> texts = MT_ask_option_menu_options(d, index);
  // The entry position is what counts: option 1 allows entry 0 alone, option 2 allows entry 2
  // alone, and other options allow all but entry 0, with entry 1 also barred for a drive.
  for (int entry = 0; entry < static_cast<int>(texts.size()); ++entry) {
    bool on = true;
    if (g->option == 1)
      on = entry == 0;
    else if (g->option == 2)
      on = entry == 2;
    else
      on = entry != 0 && !(entry == 1 && g->kind == UI_GEOM_KIND_DRIVE);
    // An empty text marks an entry the kind does not offer; it is hidden and made insensitive even
    // if the option would allow it.
    const bool shown = !texts[static_cast<std::size_t>(entry)].empty();
    MT_set_option_visibility(d, index, entry, shown);
    MT_set_option_sensitivity(d, index, entry, on && shown);
  }
}

}  // namespace

// The code less the base is the table index. Index 14 gives the initial stock line, while 19 is
// past the end and gives an empty string, as does a code below the base.
const char* UI_GEOM_check_message(int code) {
  const int line = code - UI_GEOM_kErrorBase;
  if (line < 0 || line >= static_cast<int>(std::size(kGeomCheckLines))) return "";
  return kGeomCheckLines[line];
}

void UI_GEOM_show_check_failure() {
  const int code = UC_ask_error_code();
  // Code 15 alone prefers the stored text, because the table cannot tell the part offset's failure
  // from the grid's.
  const std::string line = !g_failed_text.empty() && code == UI_GEOM_kErrorBase + kOffsetCode
                               ? g_failed_text
                               : std::string(UI_GEOM_check_message(code));
  mtWarningDialog("Invalid Parameters", {line});
}

// Turns a handle into the position of its option menu entry. The status decides first; only an own
// handle goes on to its master method, giving 0 to 2. An initial handle is 3 for engage and 4 for
// retract. These numbers must agree with the choices set in ui_geom_load_defaults.
int UI_GEOM_engret_choice(const HAND_s* handle, bool engage) {
  switch (ENGRET_ask_status(handle)) {
    case HAND_STATUS_OWN:
      switch (ENGRET_ask_master_method(handle)) {
        case ENGRET_KIND_CLGEOM: return 1;
        case ENGRET_KIND_MANUAL: return 2;
        case ENGRET_KIND_NONE: return 0;
        default: ERROR_note(__FILE__, __LINE__, "Invalid Engage/Retract method"); return 0;
      }
    case HAND_STATUS_INITIAL: return engage ? 3 : 4;
    case HAND_STATUS_CHECK: return 5;
    case HAND_STATUS_LOCAL: return 6;
    case HAND_STATUS_REPOSITION: return 7;
    default: ERROR_note(__FILE__, __LINE__, "Invalid Engage/Retract status"); return 9;
  }
}

// Without an owner there are no handles at all. Otherwise each group gets one pair for the shown
// values and one for the defaults, where engage sits at 2k and retract at 2k + 1: group 1 uses
// slots 2 and 3. The default pairs must exist before ui_geom_load_defaults links them.
void UI_GEOM_create_engret_handles(UI_GEOM_s* g) {
  if (!g->owner) return;
  for (int k = 0; k < UI_GEOM_kEngretGroups; ++k) {
    UI_GEOM_engret_group_s& group = g->groups[k];
    group.engage = ENGRET_create_in_pool(g->pool, UI_GEOM_kEngageCodes[k], g);
    group.retract = ENGRET_create_in_pool(g->pool, UI_GEOM_kRetractCodes[k], g);
    g->defaults->engret[2 * k] = ENGRET_create_in_pool(g->pool, UI_GEOM_kEngageCodes[k], g);
    g->defaults->engret[2 * k + 1] = ENGRET_create_in_pool(g->pool, UI_GEOM_kRetractCodes[k], g);
  }
}

void UI_GEOM_delete_engret_handles(UI_GEOM_s* g) {
  if (!g->owner) return;
  for (int k = 0; k < UI_GEOM_kEngretGroups; ++k) {
    UI_GEOM_engret_group_s& group = g->groups[k];
    // Each pointer is set to null as its handle is handed over, so g and its defaults keep no
    // pointer to a deleted handle.
    ENGRET_delete_in_pool(std::exchange(group.engage, nullptr));
    ENGRET_delete_in_pool(std::exchange(group.retract, nullptr));
    ENGRET_delete_in_pool(std::exchange(g->defaults->engret[2 * k], nullptr));
    ENGRET_delete_in_pool(std::exchange(g->defaults->engret[2 * k + 1], nullptr));
  }
}

// The mode decides how the untyped block is read: modes 1 and 2 take it as cavity data, other
// modes as the sc data. The cast is unchecked, so the caller must pass the structure that fits the
// mode.
void ui_geom_load_defaults(UI_GEOM_s* g, const void* block) {
  UI_GEOM_defaults_s& w = *g->defaults;
  w.tool_position = g->kind == UI_GEOM_KIND_DRIVE ? 0 : 1;
  w.loops_choice = 0;
  w.part_offset = 0.0;
  // With no block, only the three fields above are set and the other defaults keep what they held.
  if (!block) return;
  if (g->mode == 1 || g->mode == 2) {
    const auto& b = *static_cast<const UI_GEOM_cavity_data_s*>(block);
    w.intol = b.intol;
    w.outtol = b.outtol;
    // Cavity data has separate stocks for blank and for the other kinds, but both end up in
    // final_stock.
    w.final_stock = g->kind == UI_GEOM_KIND_BLANK ? b.blank_stock : b.stock;
    w.draft = b.draft;
    w.block_offset = b.block_offset;
    w.blank_option = b.blank_option;
    std::copy(b.block_sides, b.block_sides + 6, w.block_sides);
    w.blank_source = b.blank_source;
    return;
  }
  const auto& b = *static_cast<const UI_GEOM_sc_data_s*>(block);
  // The block has one kind_stock, and the item's kind says which working stock receives it. The
  // stocks of the other kinds are left alone.
  if (UI_GEOM_is_part_kind(g->kind)) {
    w.initial_stock = b.initial_stock;
    w.final_stock = b.kind_stock;
  } else if (g->kind == UI_GEOM_KIND_DRIVE) {
    w.drive_stock = b.kind_stock;
  } else if (UI_GEOM_is_check_kind(g->kind)) {
    w.check_stock = b.kind_stock;
  }
  w.scallop = b.scallop;
  w.intol = b.intol;
  w.outtol = b.outtol;
  // The block counts actions from 1 and the dialog from 0. A 2 here becomes 1, and
  // ui_geom_store_item_data adds the 1 back when it writes the record.
  w.gouge_action = b.gouge_action - 1;
  w.clearance = b.clearance;
  w.check_body_on = 1;
  w.check_body_action = 2;
  w.feed = b.feed;
  w.feed_unit = b.feed_unit;
  if (!g->owner) return;
  // Use Local, Use Reposition, Use Check: linked to the owner's handles of those cases.
  constexpr int kChoices[UI_GEOM_kEngretGroups] = {6, 7, 5};
  // Needs the default handles made by UI_GEOM_create_engret_handles. Group 0 gets choice 6, group
  // 1 gets 7 and group 2 gets 5, the same for engage and retract.
  for (int k = 0; k < UI_GEOM_kEngretGroups; ++k) {
    w.engret_choices[2 * k] = w.engret_choices[2 * k + 1] = kChoices[k];
    ENGRET_set_bastard(w.engret[2 * k], NCM_ask_engret(g->owner, UI_GEOM_kEngageCodes[k]));
    ENGRET_set_bastard(w.engret[2 * k + 1], NCM_ask_engret(g->owner, UI_GEOM_kRetractCodes[k]));
  }
}

// Turns off the custom toggles and copies the working defaults into the shown values. The block
// fields, tool position and draft are not touched here; ui_geom_init_append_values sets those.
void ui_geom_reset_values(UI_GEOM_s* g) {
  const UI_GEOM_defaults_s& w = *g->defaults;
  UI_GEOM_values_s& v = g->values;
  v.tool_position_on = v.tolerances_on = v.scallops_on = v.offset_on = v.stock_on = 0;
  v.feed_on = v.gouge_on = v.loops_on = 0;
  v.intol = w.intol;
  v.outtol = w.outtol;
  v.scallop = w.scallop;
  v.part_offset = w.part_offset;
  v.initial_stock = w.initial_stock;
  v.final_stock = w.final_stock;
  v.check_stock = w.check_stock;
  v.drive_stock = w.drive_stock;
  v.clearance = w.clearance;
  v.feed = w.feed;
  v.feed_unit = w.feed_unit;
  v.gouge_action = w.gouge_action;
  v.loops_choice = w.loops_choice;
  // Starting corners and range for a drive; ui_geom_load_item_values replaces them with the item's
  // own where it has them.
  const int corners[4] = {0, 1, 2, 3};
  const double range[4] = {0, 0, 1, 1};
  std::copy(corners, corners + 4, g->drive_corners);
  std::copy(range, range + 4, g->drive_range);
  for (UI_GEOM_engret_group_s& group : g->groups) group.on = 0;
  // The groups are switched off in any case, but the handles copied below exist only when there is
  // an owner.
  if (!g->owner) return;
  for (int k = 0; k < UI_GEOM_kEngretGroups; ++k) {
    UI_GEOM_engret_group_s& group = g->groups[k];
    group.engage_choice = w.engret_choices[2 * k];
    group.retract_choice = w.engret_choices[2 * k + 1];
    ENGRET_set_duplicate(group.engage, w.engret[2 * k]);
    ENGRET_set_duplicate(group.retract, w.engret[2 * k + 1]);
  }
}

// State for a new item: the reset runs first, then the fields it leaves out are filled from the
// same defaults. Loading an existing item starts here as well.
void ui_geom_init_append_values(UI_GEOM_s* g) {
  ui_geom_reset_values(g);
  const UI_GEOM_defaults_s& w = *g->defaults;
  const bool drive = g->kind == UI_GEOM_KIND_DRIVE;
  // The first two grid numbers are stored in the record as row and surface. A drive begins at row
  // 1, surface 1, and other kinds at 0, 0.
  g->grid[0] = drive ? 1 : 0;
  g->grid[1] = drive ? 1 : 0;
  g->grid[2] = g->grid[3] = 0;
  g->current_tag = 0;
  g->name[0] = '\0';
  g->has_faces = 1;
  // The shown draft is converted with kDegrees here and when an item is loaded, and goes back
  // through kRadians when it is stored.
  g->draft = w.draft * UI_GEOM_kDegrees;
  g->values.tool_position = w.tool_position;
  g->blank_source = w.blank_source;
  g->values.blank_option = w.blank_option;
  // Options 3 and 4 are the block cases that open the side and offset fields, so only they replace
  // the selection option; other values leave it as it was.
  if (w.blank_option == 3 || w.blank_option == 4) g->option = w.blank_option;
  g->values.block_offset = w.block_offset;
  std::copy(w.block_sides, w.block_sides + 6, g->values.block_sides);
  UI_SC_init_sc_data(&g->collectors);
}

void ui_geom_load_item_values(UI_GEOM_s* g) {
  RING_node_s* item = g->current;
  if (!item) return;
  // Starting from the append values means that whatever the item does not customise shows the
  // working default.
  ui_geom_init_append_values(g);
  // Set again after the initialisation, which has also cleared the tag that the next line
  // restores.
  g->current = item;
  g->current_tag = CAMGEOM_ask_item_tag(item);
  const host::geom::Entity* entity = host::geom::find(g->current_tag);
  const std::string name = entity ? entity->name : std::string();
  // The name is cut to kNameLength characters and ended within the buffer; an entity that is not
  // found gives an empty name.
  std::snprintf(g->name, sizeof g->name, "%.*s", UI_GEOM_kNameLength, name.c_str());
  // Item type 2 is a face, the only type whose hole list is loaded; for other types the list is
  // emptied so that no loops of an earlier face remain.
  const bool face = UI_GEOM_item_type(item) == 2;
  g->has_faces = face ? 1 : 0;
  if (face)
    UI_GEOM_holes_from_item(g, item);
  else
    UI_GEOM_holes_empty(g);
  if (const CAMGEOM_item_s* record = CAMGEOM_ask_item(item)) g->material_side = record->material_side;
  // The destructor takes the snapshot on each way out, including the early return for an item
  // without a record. It must be declared before that return, because ui_geom_store_item_data
  // compares with the snapshot to see whether anything changed.
  struct RememberLoaded {
    UI_GEOM_s* g;
    ~RememberLoaded() {
      g->loaded_item = g->current;
      g->loaded = g->values;
      g->loaded_draft = g->draft;
      g->loaded_side = g->material_side;
    }
  } remember{g};
  const CUTAPP_data_s* c = CAMGEOM_ask_item_cutapp(item);
  // An item without custom data keeps the defaults just set, and these become the snapshot.
  if (!c) return;
  UI_GEOM_values_s& v = g->values;
  // Loops count only on a face, and the choice comes from the item's own hole status, or 0 while
  // the toggle is off.
  v.loops_on = face && c->loops_on;
  const CAMGEOM_item_s* record = CAMGEOM_ask_item(item);
  v.loops_choice = v.loops_on && record ? record->hole_status : 0;
  if (c->tanto) v.tool_position = 1;
  v.tolerances_on = c->tolerances_on;
  // A value is taken from the record only when its toggle is on. If the record holds 0.05 with the
  // toggle off and the default is 0.03, the dialog shows 0.03. Scallop, offset, stock, feed and
  // gouge follow the same rule.
  if (v.tolerances_on) {
    v.intol = c->intol;
    v.outtol = c->outtol;
  }
  v.scallops_on = c->scallop_on;
  if (v.scallops_on) v.scallop = c->scallop;
  v.offset_on = c->offset_on;
  if (v.offset_on) v.part_offset = c->part_offset;
  v.stock_on = c->stock_on;
  if (v.stock_on) {
    // Mirrors kind_stock: the record's single stock goes back to the field of the item's kind, and
    // the initial stock is read for part and blank kinds only.
    if (UI_GEOM_is_part_kind(g->kind) || g->kind == UI_GEOM_KIND_BLANK) {
      v.initial_stock = c->initial_stock;
      v.final_stock = c->kind_stock;
    } else if (g->kind == UI_GEOM_KIND_DRIVE) {
      v.drive_stock = c->kind_stock;
    } else {
      v.check_stock = c->kind_stock;
    }
    v.clearance = c->clearance;
  }
  v.feed_on = c->custom_feed_on;
  if (v.feed_on) {
    v.feed = c->feed;
    v.feed_unit = c->feed_unit;
  }
  v.gouge_on = c->gouge_on;
  // Back to counting from 0, as in the working defaults.
  if (v.gouge_on) v.gouge_action = c->gouge_action - 1;
  g->draft = c->draft * UI_GEOM_kDegrees;
  for (int k = 0; k < UI_GEOM_kEngretGroups; ++k) {
    // A group the item does not customise keeps the choices and handles that the reset copied from
    // the defaults.
    if (!c->engret_on[k]) continue;
    UI_GEOM_engret_group_s& group = g->groups[k];
    group.on = 1;
    group.engage_choice = UI_GEOM_engret_choice(c->engret[2 * k], true);
    group.retract_choice = UI_GEOM_engret_choice(c->engret[2 * k + 1], false);
    // The contents are duplicated into the dialog's own handle, so both handles must exist; the
    // choice above is set either way.
    if (group.engage && c->engret[2 * k]) ENGRET_set_duplicate(group.engage, c->engret[2 * k]);
    if (group.retract && c->engret[2 * k + 1]) ENGRET_set_duplicate(group.retract, c->engret[2 * k + 1]);
  }
  if (g->kind == UI_GEOM_KIND_DRIVE) {
    g->grid[0] = c->row;
    g->grid[1] = c->surface;
    std::copy(c->corners, c->corners + 4, g->drive_corners);
    // The range is attached to the ring node rather than held in the record. When it is absent,
    // the starting range 0, 0, 1, 1 stays.
    if (const auto* range = static_cast<const double*>(RING_ask_node_app_data(item, CAMGEOM_DRIVE_RANGE_KIND)))
      std::copy(range, range + 4, g->drive_range);
  }
}

// Returns 1 when all is stored, or 0 at the first failed check with the error code set for
// UI_GEOM_show_check_failure. Work is done on copies, so a failure leaves the values, draft and
// editing mode in g as they were.
int ui_geom_read_values(host::DialogSession* d, UI_GEOM_s* g) {
  UI_GEOM_values_s v = g->values;  // stored only when every check passes
  double draft = g->draft;
  if (present(g, UI_GEOM_SLOT_TOOL_POSITION)) v.tool_position = read_int(d, g, UI_GEOM_SLOT_TOOL_POSITION, 0);
  if (!read_number(d, g, UI_GEOM_SLOT_DRAFT, &draft, 10, "Draft value invalid")) return 0;
  // While the custom fields are hidden, their values and toggles stay as they were.
  if (g->custom_shown) {
    if (present(g, UI_GEOM_SLOT_TP_TOGGLE)) {
      v.tool_position_on = read_int(d, g, UI_GEOM_SLOT_TP_TOGGLE, 0);
      v.tool_position = read_int(d, g, UI_GEOM_SLOT_TP_CHOICE, v.tool_position);
    }
    v.tolerances_on = read_int(d, g, UI_GEOM_SLOT_TOL_TOGGLE, v.tolerances_on);
    if (!read_number(d, g, UI_GEOM_SLOT_INTOL, &v.intol, 6, "Intol value invalid")) return 0;
    if (!read_number(d, g, UI_GEOM_SLOT_OUTTOL, &v.outtol, 7, "Outtol value invalid")) return 0;
    v.scallops_on = read_int(d, g, UI_GEOM_SLOT_SCALLOP_TOGGLE, v.scallops_on);
    if (!read_number(d, g, UI_GEOM_SLOT_SCALLOP, &v.scallop, 8, "Scallop value invalid")) return 0;
    if (UI_GEOM_is_part_kind(g->kind)) {
      v.offset_on = read_int(d, g, UI_GEOM_SLOT_OFFSET_TOGGLE, v.offset_on);
      if (!read_number(d, g, UI_GEOM_SLOT_OFFSET, &v.part_offset, kOffsetCode, kOffsetInvalid)) return 0;
    }
    v.stock_on = read_int(d, g, UI_GEOM_SLOT_STOCK_TOGGLE, v.stock_on);
    if (!read_number(d, g, UI_GEOM_SLOT_INITIAL_STOCK, &v.initial_stock, 9, "Initial Stock value invalid")) return 0;
    if (!read_number(d, g, UI_GEOM_SLOT_FINAL_STOCK, &v.final_stock, 9, "Final Stock value invalid")) return 0;
    // Compared only when both fields are shown, and with the length tolerance as slack. With a
    // tolerance of 0.001 and a final stock of 1.0, an initial stock of 1.0 passes because it is
    // above 0.999, while 0.998 fails.
    if (present(g, UI_GEOM_SLOT_INITIAL_STOCK) && present(g, UI_GEOM_SLOT_FINAL_STOCK) &&
        !(v.initial_stock > v.final_stock - EQ_ask_length_tolerance()))
      return fail(14, kGeomCheckLines[14]);
    if (!read_number(d, g, UI_GEOM_SLOT_DRIVE_STOCK, &v.drive_stock, 9, "Drive Stock value invalid")) return 0;
    if (!read_number(d, g, UI_GEOM_SLOT_CHECK_STOCK, &v.check_stock, 9, "Check Stock value invalid")) return 0;
    if (!read_number(d, g, UI_GEOM_SLOT_CLEARANCE, &v.clearance, 9, "Safe Clearance value invalid")) return 0;
    v.feed_on = read_int(d, g, UI_GEOM_SLOT_FEED_TOGGLE, v.feed_on);
    if (!read_number(d, g, UI_GEOM_SLOT_FEED, &v.feed, 11, "Feed value invalid")) return 0;
    v.feed_unit = read_int(d, g, UI_GEOM_SLOT_FEED_UNIT, v.feed_unit);
    v.gouge_on = read_int(d, g, UI_GEOM_SLOT_GOUGE_TOGGLE, v.gouge_on);
    v.gouge_action = read_int(d, g, UI_GEOM_SLOT_GOUGE, v.gouge_action);
    v.loops_on = read_int(d, g, UI_GEOM_SLOT_LOOPS_TOGGLE, v.loops_on);
    // Switching loops off drops the choice to 0, the same value that loading gives an item without
    // loops.
    v.loops_choice = v.loops_on ? read_int(d, g, UI_GEOM_SLOT_LOOPS, v.loops_choice) : 0;
  }
  // The block offset field shows whether this is a dialog with block options. These items are read
  // as reals directly, so the text checks above do not apply, and a side that is not shown keeps
  // its value.
  if (present(g, UI_GEOM_SLOT_BLOCK_OFFSET)) {
    v.blank_option = read_int(d, g, UI_GEOM_SLOT_OPTION, v.blank_option);
    v.block_offset = mtAskItemReal(d, g->index[UI_GEOM_SLOT_BLOCK_OFFSET]);
    for (int s = 0; s < 6; ++s)
      if (present(g, UI_GEOM_SLOT_BLOCK_SIDE + s))
        v.block_sides[s] = mtAskItemReal(d, g->index[UI_GEOM_SLOT_BLOCK_SIDE + s]);
  }
  // Only from here on does g change; a check added later belongs above this line.
  g->values = v;
  g->draft = draft;
  // Only a menu value of 1 means editing; anything else is stored as 0.
  g->editing = read_int(d, g, UI_GEOM_SLOT_ACTION_MODE, g->editing) == 1 ? 1 : 0;
  return 1;
}

// Writes g into the dialog and changes nothing in g. The fields behind a custom toggle are
// sensitive only while that toggle is on, so this must run again after a change of toggle, option,
// filter or current item for the greying to follow.
void ui_geom_show_values(host::DialogSession* d, UI_GEOM_s* g) {
  const UI_GEOM_values_s& v = g->values;
  const bool cavity = g->mode == 1 || g->mode == 2;
  show_int(d, g, UI_GEOM_SLOT_TOOL_POSITION, v.tool_position);
  show_text(d, g, UI_GEOM_SLOT_DRAFT, g->draft);
  show_int(d, g, UI_GEOM_SLOT_TP_TOGGLE, v.tool_position_on);
  show_int(d, g, UI_GEOM_SLOT_TP_CHOICE, v.tool_position);
  sensitive(d, g, UI_GEOM_SLOT_TP_CHOICE, v.tool_position_on);
  show_int(d, g, UI_GEOM_SLOT_TOL_TOGGLE, v.tolerances_on);
  show_text(d, g, UI_GEOM_SLOT_INTOL, v.intol);
  show_text(d, g, UI_GEOM_SLOT_OUTTOL, v.outtol);
  sensitive(d, g, UI_GEOM_SLOT_INTOL, v.tolerances_on);
  sensitive(d, g, UI_GEOM_SLOT_OUTTOL, v.tolerances_on);
  show_int(d, g, UI_GEOM_SLOT_SCALLOP_TOGGLE, v.scallops_on);
  show_text(d, g, UI_GEOM_SLOT_SCALLOP, v.scallop);
  sensitive(d, g, UI_GEOM_SLOT_SCALLOP, v.scallops_on);
  show_int(d, g, UI_GEOM_SLOT_OFFSET_TOGGLE, v.offset_on);
  show_text(d, g, UI_GEOM_SLOT_OFFSET, v.part_offset);
  sensitive(d, g, UI_GEOM_SLOT_OFFSET, v.offset_on);
  show_int(d, g, UI_GEOM_SLOT_STOCK_TOGGLE, v.stock_on);
  show_text(d, g, UI_GEOM_SLOT_INITIAL_STOCK, v.initial_stock);
  show_text(d, g, UI_GEOM_SLOT_FINAL_STOCK, v.final_stock);
  show_text(d, g, UI_GEOM_SLOT_CHECK_STOCK, v.check_stock);
  show_text(d, g, UI_GEOM_SLOT_DRIVE_STOCK, v.drive_stock);
  show_text(d, g, UI_GEOM_SLOT_CLEARANCE, v.clearance);
  // In the cavity modes only the final stock can be edited; the other stock fields stay grey even
  // with the toggle on.
  for (int slot : {UI_GEOM_SLOT_INITIAL_STOCK, UI_GEOM_SLOT_FINAL_STOCK, UI_GEOM_SLOT_CHECK_STOCK,
                   UI_GEOM_SLOT_DRIVE_STOCK, UI_GEOM_SLOT_CLEARANCE})
    sensitive(d, g, slot, v.stock_on && (!cavity || slot == UI_GEOM_SLOT_FINAL_STOCK));
  show_int(d, g, UI_GEOM_SLOT_FEED_TOGGLE, v.feed_on);
  show_text(d, g, UI_GEOM_SLOT_FEED, v.feed);
  show_int(d, g, UI_GEOM_SLOT_FEED_UNIT, v.feed_unit);
  sensitive(d, g, UI_GEOM_SLOT_FEED, v.feed_on);
  sensitive(d, g, UI_GEOM_SLOT_FEED_UNIT, v.feed_on);
  show_int(d, g, UI_GEOM_SLOT_GOUGE_TOGGLE, v.gouge_on);
  show_int(d, g, UI_GEOM_SLOT_GOUGE, v.gouge_action);
  sensitive(d, g, UI_GEOM_SLOT_GOUGE, v.gouge_on);
  // When editing, the current item must itself be a face. When appending there is no item yet, so
  // filter methods 3 and 4 decide instead.
  const bool face_ok = g->editing ? g->current && UI_GEOM_item_type(g->current) == 2
                                  : (g->filter_method == 3 || g->filter_method == 4);
  show_int(d, g, UI_GEOM_SLOT_LOOPS_TOGGLE, v.loops_on);
  show_int(d, g, UI_GEOM_SLOT_LOOPS, v.loops_choice);
  sensitive(d, g, UI_GEOM_SLOT_LOOPS_TOGGLE, face_ok);
  sensitive(d, g, UI_GEOM_SLOT_LOOPS, face_ok && v.loops_on);
  // The same split for draft: a current entity of one of the curve types when editing, filter
  // method 5 when appending.
  const bool draft_ok = g->editing ? g->current && is_curve_type(UI_GEOM_entity_type(g->current))
                                   : g->filter_method == 5;
  sensitive(d, g, UI_GEOM_SLOT_DRAFT, draft_ok);
  const bool has_items = g->count > 0;
  const bool drive = g->kind == UI_GEOM_KIND_DRIVE;
  show_int(d, g, UI_GEOM_SLOT_ACTION_MODE, g->editing);
  // Switching mode needs at least one item, and a drive that is being edited cannot switch back
  // here.
  sensitive(d, g, UI_GEOM_SLOT_ACTION_MODE, has_items && !(drive && g->editing));
  show_int(d, g, UI_GEOM_SLOT_OPTION, g->option);
  show_int(d, g, UI_GEOM_SLOT_FILTER, g->filter_method);
  sensitive(d, g, UI_GEOM_SLOT_FILTER, true);
  show_filter_entries(d, g);
  // Option 4 opens the single offset, option 3 the six sides; under any other option both are
  // grey.
  sensitive(d, g, UI_GEOM_SLOT_BLOCK_OFFSET, g->option == 4);
  for (int s = 0; s < 6; ++s) sensitive(d, g, UI_GEOM_SLOT_BLOCK_SIDE + s, g->option == 3);
  sensitive(d, g, UI_GEOM_SLOT_CHECK_BODY, g->option == 1);
  sensitive(d, g, UI_GEOM_SLOT_CHECK_BODY_ACTION, g->option == 1 && g->check_body_on);
  const bool body = g->current && UI_GEOM_item_type(g->current) == 4;
  // The block options switch off filtering, selecting, removing and stepping together. This comes
  // after the filter was made sensitive above, so the order decides the result.
  if (g->option == 3 || g->option == 4) {
    for (int slot : {UI_GEOM_SLOT_FILTER, UI_GEOM_SLOT_SELECT_ALL, UI_GEOM_SLOT_PRESELECT, UI_GEOM_SLOT_REMOVE,
                     UI_GEOM_SLOT_EXPAND, UI_GEOM_SLOT_RESELECT, UI_GEOM_SLOT_PREVIOUS, UI_GEOM_SLOT_NEXT})
      sensitive(d, g, slot, false);
  } else {
    sensitive(d, g, UI_GEOM_SLOT_SELECT_ALL, !g->editing && !drive && g->option != 1);
    sensitive(d, g, UI_GEOM_SLOT_PRESELECT, !g->editing);
    sensitive(d, g, UI_GEOM_SLOT_REMOVE, g->editing && !drive);
    // Expanding applies to an item of type 4 that is being edited, and not for a drive.
    sensitive(d, g, UI_GEOM_SLOT_EXPAND, g->editing && body && !drive);
    sensitive(d, g, UI_GEOM_SLOT_RESELECT, has_items);
    sensitive(d, g, UI_GEOM_SLOT_PREVIOUS, g->editing);
    sensitive(d, g, UI_GEOM_SLOT_NEXT, g->editing);
  }
  // A new row can start only from row 1 and only past its first surface: a grid of 1, 3 allows it,
  // while 1, 1 and 2, 3 do not.
  sensitive(d, g, UI_GEOM_SLOT_NEXT_ROW, !g->editing && g->grid[0] == 1 && g->grid[1] > 1);
  const int side = g->material_side;
  // Only sides 1 and 2 can be swapped, so for any other side the button is grey.
  sensitive(d, g, UI_GEOM_SLOT_FLIP, g->editing && (side == 1 || side == 2));
  sensitive(d, g, UI_GEOM_SLOT_TOPOLOGY, g->editing && g->current && UI_GEOM_entity_type(g->current) != 139);
  if (present(g, UI_GEOM_SLOT_NAME)) mtSetItemText(d, g->index[UI_GEOM_SLOT_NAME], g->name);
}

// Builds the whole record from g and hands it to the current item, then adds what the record
// structure does not take from the values: drive corners and range, and the engage and retract
// handles. Does nothing without a current item.
void ui_geom_store_item_data(UI_GEOM_s* g, int flag) {
  RING_node_s* item = g->current;
  if (!item) return;
  const UI_GEOM_values_s& v = g->values;
  if (g->loaded_item == item && g->loaded == v && g->loaded_draft == g->draft && g->loaded_side == g->material_side)
    return;  // nothing changed since the item was loaded
  CUTAPP_data_s data;
  data.tolerances_on = static_cast<unsigned char>(v.tolerances_on);
  data.intol = v.intol;
  data.outtol = v.outtol;
  data.offset_on = static_cast<unsigned char>(v.offset_on);
  data.part_offset = v.part_offset;
  data.stock_on = static_cast<unsigned char>(v.stock_on);
  data.kind_stock = g->kind == UI_GEOM_KIND_TRIM ? 0.0 : kind_stock(g);
  data.initial_stock = v.initial_stock;
  data.clearance = v.clearance;
  data.scallop_on = static_cast<unsigned char>(v.scallops_on);
  data.scallop = v.scallop;
  data.tanto = static_cast<unsigned char>(v.tool_position == 1);
  data.material_side = g->material_side;
  data.custom_feed_on = static_cast<unsigned char>(v.feed_on);
  data.feed = v.feed;
  data.feed_unit = v.feed_unit;
  data.gouge_on = static_cast<unsigned char>(v.gouge_on);
  // Undoes the shift made on loading, since the record counts actions from 1.
  data.gouge_action = v.gouge_action + 1;
  // Items flagged as faces are stored with no draft; for others the shown draft is converted back.
  data.draft = g->has_faces ? 0.0 : g->draft * UI_GEOM_kRadians;
  data.loops_on = static_cast<unsigned char>(v.loops_on);
  // The hole status is carried over from the item itself, not from the choice in the values, and
  // loading reads it from the same place.
  const CAMGEOM_item_s* record = CAMGEOM_ask_item(item);
  data.hole_status = record ? record->hole_status : 0;
  data.row = g->grid[0];
  data.surface = g->grid[1];
  data.geometry_class = geometry_class(g->kind);
  const CUTAPP_data_s* before = CAMGEOM_ask_item_cutapp(item);
  // Worked out before the store, while the old record can still be compared. For part kinds, a
  // missing record or a change above 1e-10 in intol, outtol or stock calls for a new list time
  // stamp: intol from 0.03 to 0.05 does, a change of scallop alone does not.
  const bool renew = UI_GEOM_is_part_kind(g->kind) &&
                     (!before || std::abs(before->intol - v.intol) > 1e-10 || std::abs(before->outtol - v.outtol) > 1e-10 ||
                      std::abs(before->kind_stock - v.final_stock) > 1e-10);
  CUTAPP_data_s* stored = CAMGEOM_init_item_cutapp(g->list, item, flag, g->current_tag, data);
  if (!stored) ERROR_raise(UI_GEOM_kErrorBase + 2, __FILE__, __LINE__,
                           "Cannot write application data of the CAMGEOM_item object");
  // The corners go straight into the stored record, but the range is set on the item through the
  // list, which is where ui_geom_load_item_values looks for it.
  if (g->kind == UI_GEOM_KIND_DRIVE) {
    std::copy(g->drive_corners, g->drive_corners + 4, stored->corners);
    CAMGEOM_set_item_drive_range(g->list, item, g->drive_range);
  }
  if (renew) CAMGEOM_new_list_time_stamp(g->list);
  for (int k = 0; k < UI_GEOM_kEngretGroups; ++k) {
    const UI_GEOM_engret_group_s& group = g->groups[k];
    // The toggle is written for each group, but a group that is off goes no further, so handles
    // already in the record stay as they are.
    stored->engret_on[k] = static_cast<unsigned char>(group.on);
    if (!group.on) continue;
    const HAND_s* from[2] = {group.engage, group.retract};
    const int codes[2] = {UI_GEOM_kEngageCodes[k], UI_GEOM_kRetractCodes[k]};
    for (int e = 0; e < 2; ++e) {
      // A reference into the record, so a handle created below is kept there at once. It is
      // created only if the record has none, from the list's pool rather than the dialog's, and
      // later stores reuse it.
      HAND_s*& kept = stored->engret[2 * k + e];
      if (!from[e]) continue;
      if (!kept) kept = ENGRET_create_in_pool(g->list->pool, codes[e], stored);
      ENGRET_set_duplicate(kept, from[e]);
    }
  }
}

// Only mode 2 writes back, though mode 1 reads the same kind of block. Just the blank option,
// block offset and six sides return to the caller; tolerances, stocks and draft do not.
void ui_geom_write_back(UI_GEOM_s* g, void* block) {
  if (g->mode != 2 || !block) return;
  auto& b = *static_cast<UI_GEOM_cavity_data_s*>(block);
  b.blank_option = g->values.blank_option;
  b.block_offset = g->values.block_offset;
  std::copy(g->values.block_sides, g->values.block_sides + 6, b.block_sides);
}
