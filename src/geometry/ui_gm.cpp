// The boundary-list dialog class: context, class table, the sensitivity
// rules that keep every item in step with the list and the selection mode,
// member neighbours, the wire-EDM points display and the redisplay callbacks.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "geometry/ui_gm_4axis.hpp"
#include "geometry/ui_gm_app_data.hpp"
#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_member_items.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/toolkit/easy_tree_list.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "platform/guards.hpp"

namespace {

// Builds the class table and the per-dialog context of the boundary-list dialog and decides which
// of its items the user may operate. A value change reaches UI_GM_sensitivity_cb, which walks a
// fixed order of kinds; for each kind present, the context and the toolkit values go into a rule
// input, UI_GM_sensitivity_rule answers, and the answer is applied to the toolkit items. The
// context also drives the temporary graphics: the wire-EDM point markers, and one redisplay
// callback at a time. The class table, the synchronisation hook and the marker label are shared by
// all contexts, while the remaining state lives in UI_GM_s.
UI_CSTD_descriptor_s g_descriptor;
UI_GM_wedm_sync_fn g_wedm_sync = nullptr;
int g_points_label = 0;  // the wire-EDM points display, one for the whole library

const DescriptorWord* parent() { return UI_CSTD_ask_descriptor()->entries; }

// Goes through the parent's table on purpose: the dialog's own entry 1 is this function, so a call
// through that table would recurse without end.
int list_object(UI_CSTD_s* dialog) { return descriptor_entry<1>(parent())(dialog); }

// Entry 81: the base trailer, and the sensitivity rule on every value change.
int trailer(UI_CSTD_s* dialog, MT_item_s* entries, int index) {
  // The base writes its own trailer entries first and answers the next free index. The hook goes
  // there, and the index after it is returned so that a further trailer can continue.
  const int next = descriptor_entry<81>(parent())(dialog, entries, index);
  UI_GM_s* gm = UI_GM_of(dialog);
  // The same callback serves the setup reason and the value-changed hook below, so the items are
  // in step when the dialog comes up as well as after each change.
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_SETUP, UI_GM_sensitivity_cb, gm);
  MT_initialize_item(&entries[next], MT_KIND_VALUE_CHANGED_HOOK, "");
  entries[next].dialog_fn = UI_GM_sensitivity_cb;
  entries[next].dialog_client = gm;
  return next + 1;
}

bool has_items(const UI_GM_s* gm) { return gm->list && RING_count(gm->list) > 0; }
// An empty list gives null before gm->current is looked at, so the rules don't use a node while
// the list holds nothing.
const GM_item_s* current_item(const UI_GM_s* gm) { return has_items(gm) ? GM_ask_item(gm->current) : nullptr; }
int current_type(const UI_GM_s* gm) {
  const GM_item_s* item = current_item(gm);
  return item ? item->type : 0;
}
bool current_is_boundary(const UI_GM_s* gm) { return current_type(gm) == GM_ITEM_BOUNDARY; }
int current_members(const UI_GM_s* gm) {
  const GM_item_s* item = current_item(gm);
  return item && item->sub_ring ? RING_count(item->sub_ring) : 0;
}
bool mode_in(int mode, std::initializer_list<int> modes) {
  return std::find(modes.begin(), modes.end(), mode) != modes.end();
}
// Outside edit mode the settings apply to what is still to be picked, so no item is needed. In
// edit mode there must be a non-empty list and a current node to receive them.
bool edit_condition(const UI_GM_s* gm) { return !gm->edit_mode || (has_items(gm) && gm->current); }

// Stops at UI_GM_kMaxRuleItems, the size limit of the rule's array, so a larger item count cannot
// write past it.
void all(UI_GM_rule_s& rule, int count, bool on) {
  for (int k = 0; k < count && k < UI_GM_kMaxRuleItems; ++k) rule.sensitive[k] = on;
}

// First iff the edit condition; the rest iff the value is on as well; the
// focus on `focus_at` when that one is sensitive.
void value_rule(UI_GM_rule_s& rule, const UI_GM_rule_input_s& in, int focus_at) {
  // The order matters: all() gives every item the stricter condition, then the first is set back
  // to the edit condition alone, or the user could not turn a value on again. With three items,
  // editing possible and the value off, the result is on, off, off and no focus.
  const bool edit = edit_condition(in.gm);
  all(rule, in.item_count, edit && in.value_on);
  rule.sensitive[0] = edit;
  if (focus_at < in.item_count && rule.sensitive[focus_at]) rule.focus = focus_at;
}

// Member rule without kind 15: in modes 2 and 3 the first is sensitive and
// the rest follow the value (focus on the second when on); else all off.
void member_value_rule(UI_GM_rule_s& rule, const UI_GM_rule_input_s& in) {
  if (!mode_in(in.gm->filter_mode, {UI_GM_MODE_CURVE, UI_GM_MODE_POINT})) return all(rule, in.item_count, false);
  all(rule, in.item_count, in.value_on);
  rule.sensitive[0] = true;
  if (in.value_on && in.item_count > 1) rule.focus = 1;
}

// Turns a bit number into its rank among the set bits. With flags 0x16 (bits 1, 2 and 4) and bit 4
// the answer is 2, because bits 1 and 2 lie below it.
int count_set_bits_below(int flags, int bit) {
  int n = 0;
  for (int b = 0; b < bit; ++b) n += (flags >> b) & 1;
  return n;
}

}  // namespace

// ---- class ----------------------------------------------------------------------------------

void UI_GM_init_class() {
  // The base class has to be set up first, since parent() reads its table. When begin_class_setup
  // answers false the overrides below are skipped, which lets UI_GM_create and
  // UI_GM_ask_descriptor both call this without keeping track.
  UI_CSTD_init_class();
  if (!begin_class_setup(g_descriptor, parent(), UI_CSTD_kEntries, UI_GM_kClassNumber)) return;
  DescriptorWord* t = g_descriptor.entries;
  set_descriptor_entry<1>(t, list_object);
  set_descriptor_entry<81>(t, trailer);
  set_descriptor_entry<82>(t, UI_GM__cre_item);
  set_descriptor_entry<83>(t, UI_GM__mto_item);
  set_descriptor_entry<84>(t, UI_GM__mfr_item);
  set_descriptor_entry<85>(t, UI_GM__bld_item);
  set_descriptor_entry<86>(t, UI_GM__act_item);
}

UI_CSTD_descriptor_s* UI_GM_ask_descriptor() {
  UI_GM_init_class();
  return &g_descriptor;
}

// There is one slot for the whole library: a later registration replaces the earlier one, and null
// switches the synchronisation off again.
void UI_GM_register_wedm_sync(UI_GM_wedm_sync_fn sync) { g_wedm_sync = sync; }

void UI_GM_wedm_sync_list(RING_header_s* list, ZQS::PARAM* owner) {
  if (g_wedm_sync) g_wedm_sync(list, owner);
}

// ---- context --------------------------------------------------------------------------------

UI_GM_s* UI_GM_create(CMEM_pool_s* pool) {
  // The class table must be filled before the instance is made, because the new context is handed
  // g_descriptor.entries. The parts below are allocated from the same pool as the context and so
  // share its lifetime.
  UI_GM_init_class();
  UI_GM_s* gm = UI_CSTD_new_instance<UI_GM_s>(pool, g_descriptor.entries, __FILE__, __LINE__);
  if (!gm) return nullptr;
  gm->selection = HOST_POOL_NEW(ZQUI_selection_s, pool);
  gm->working_data = HOST_POOL_NEW(GM_APP_machine_data_s, pool);
  gm->default_data_custom = HOST_POOL_NEW(GM_APP_machine_data_s, pool);
  GM_APP_init_machine_data(gm->working_data, nullptr, true);
  GM_APP_init_machine_data(gm->default_data_custom, nullptr, true);
  gm->working_corner = HOST_POOL_NEW(GM_APP_prev_machine_corner_data_s, pool);
  gm->default_corner = HOST_POOL_NEW(GM_APP_prev_machine_corner_data_s, pool);
  GM_APP_init_prev_machine_corner_data(gm->working_corner, nullptr);
  GM_APP_init_prev_machine_corner_data(gm->default_corner, nullptr);
  gm->loaded_data = HOST_POOL_NEW(GM_APP_machine_data_s, pool);
  gm->loaded_corner = HOST_POOL_NEW(GM_APP_prev_machine_corner_data_s, pool);
  gm->member_bnd_data = HOST_POOL_NEW(UI_GM_member_bnd_data_s, pool);
  gm->member_bnd_data->offset = HOST_POOL_NEW(GM_APP_ofs_s, pool);
  gm->turning = HOST_POOL_NEW(UI_GM_turning_mode_t, pool);
  gm->direction = NULL_TAG;
  gm->selected_row = -1;
  gm->position_mode = 0;
  gm->row_count = 0;
  gm->loaded_member = nullptr;
  gm->base.items = nullptr;
  gm->base.item_count = 0;
  // Holds which redisplay callback is registered: 0 none, 1 the list's, 2 the member's.
  // UI_GM_unregister_redisplay relies on this value to name the right function.
  gm->refresh_registered = 0;
  gm->default_data = nullptr;
  gm->list_emptied = nullptr;
  gm->section = nullptr;
  gm->filter_mode = UI_GM_MODE_NONE;
  UI_SC_init_sc_data(&gm->sc_data);
  return gm;
}

// Releases what the pool does not own, namely the selection list, the variable list and the
// section, before the pool itself goes, since the context is read up to that point. The points
// display belongs to no context and is removed even when gm is null.
void UI_GM_delete(CMEM_pool_s* pool, UI_GM_s* gm) {
  if (gm) {
    SEL_free_list(gm->selection, 1);
    // The variable list goes with its dialog; one left by a dialog that did not end goes here.
    if (auto* variable_list = static_cast<ZQS::EASYTL_app*>(gm->variable_list)) variable_list->Delete();
    gm->variable_list = nullptr;
    // Both references to the section are cleared before it is deleted, so neither the context nor
    // its section data is left pointing at a dead object. The association is removed and the
    // section hidden while the object still exists.
    if (SC_section_s* section = gm->section) {
      gm->section = nullptr;
      gm->sc_data.section = nullptr;
      ZQS::SI::ICSManager::RemoveAssociationWithObject(section);
      UI_SC_section_hide(section, 0);
      UPDATE_delete_objects_immediately(section);
    }
  }
  UI_GM_delete_points_display();
  if (pool) CMEM_private_delete_pool(pool);
}

// ---- sensitivity ------------------------------------------------------------------------------

const int UI_GM_kSensitivityOrder[55] = {0,  6,  7,  8,  3,  11, 4,  5,  2,  60, 1,  9,  10, 12,
                                         13, 14, 17, 18, 19, 20, 21, 40, 39, 58, 41, 59, 31, 33,
                                         34, 36, 37, 38, 42, 32, 30, 52, 53, 35, 54, 55, 56, 22,
                                         23, 16, 27, 15, 28, 26, 29, 24, 46, 47, 48, 49, 51};

// Works from its input and touches no dialog item. A rule returned with known unset means "leave
// the items as they are", which differs from a known rule with everything off. The entries of
// sensitive count from the first item of the kind, or are option numbers for the two kinds applied
// by option.
UI_GM_rule_s UI_GM_sensitivity_rule(const UI_GM_rule_input_s& in, int kind) {
  UI_GM_rule_s rule;
  const UI_GM_s* gm = in.gm;
  if (!gm) return rule;
  const int n = in.item_count;
  const int mode = gm->filter_mode;
  rule.known = true;
  switch (kind) {
    // Needs at least two items, because with one there is nothing to step to.
    case UI_GM_CURRENT_GEOMETRY: all(rule, n, gm->list && RING_count(gm->list) > 1); break;
    case UI_GM_EDIT_ACTION:
      rule.sensitive[0] = current_item(gm) != nullptr;
      // In a turning boundary list the second button is offered only while the list is empty, so
      // it closes once an item exists. Elsewhere it stays available.
      if (n > 1 && gm->turning && gm->turning->turning_list) rule.sensitive[1] = !has_items(gm);
      else if (n > 1) rule.sensitive[1] = true;
      break;
    case UI_GM_MATERIAL_SIDE:
      all(rule, n, mode_in(mode, {1, 2, 3, 5, 6, 7}) && (!gm->edit_mode || has_items(gm)));
      break;
    case UI_GM_PLANE:
      // In edit mode the current item decides and the filter mode is ignored; otherwise only the
      // curve and point modes offer a plane.
      all(rule, n, gm->edit_mode ? current_is_boundary(gm) : mode_in(mode, {2, 3}));
      break;
    case UI_GM_CREATE_NEXT: {
      // The next boundary can be started only when the present one holds enough: one member for
      // curves, but two for points, so a single picked point keeps the button off. A four-axis run
      // is tested first and is content with one member or one face item.
      bool on = false;
      const int members = gm->construction ? BND_ask_count_members(gm->construction) : 0;
      if (gm->four_axis && in.holds_four_axis)
        on = (gm->construction && members >= 1) || FBND_ask_count_items(gm->face_construction) >= 1;
      else if (in.holds_filter)
        on = (mode == UI_GM_MODE_CURVE && members >= 1) || (mode == UI_GM_MODE_POINT && members > 1);
      all(rule, n, on);
      break;
    }
    case UI_GM_IGNORE_HOLES:
    case UI_GM_IGNORE_ISLANDS:
    case UI_GM_IGNORE_CHAMFERS: all(rule, n, mode == UI_GM_MODE_FACE); break;
    case UI_GM_INFORMATION: all(rule, n, has_items(gm)); break;
    case UI_GM_REMOVE_LAST:
      // Any of three things makes removal possible: a member in the boundary being built, an item
      // in the face construction, or a current item other than first_new. With nothing under
      // construction and the current node equal to first_new, the button is off.
      all(rule, n,
          (in.holds_filter && gm->construction && BND_ask_count_members(gm->construction) > 0) ||
              FBND_ask_count_items(gm->face_construction) > 0 || (current_item(gm) && gm->current != gm->first_new));
      break;
    case UI_GM_BOUNDARY_TYPE: {
      const int type = current_type(gm);
      // The mode must fit even in edit mode; there the current item must in addition be a boundary
      // or a four-axis pair.
      all(rule, n,
          mode_in(mode, {2, 3, 5, 6}) &&
              (!gm->edit_mode || type == GM_ITEM_BOUNDARY || type == GM_ITEM_FOUR_AXIS_PAIR));
      break;
    }
    case UI_GM_BOUNDARY_OFFSET:
    case UI_GM_BOUNDARY_STOCK: {
      // The first item is the toggle and the last is the field; those between stay off. With three
      // items, editing possible and the value on, the result is on, off, on with the focus on
      // index 2; with the value off, only index 0 is on.
      const bool edit = edit_condition(gm);
      all(rule, n, false);
      rule.sensitive[0] = edit;
      if (n > 1) rule.sensitive[n - 1] = in.value_on && edit;
      if (n > 1 && rule.sensitive[n - 1]) rule.focus = n - 1;
      break;
    }
    case UI_GM_MEMBER_OFFSET:
    case UI_GM_MEMBER_STOCK:
      // Has the toggle-and-field form of the boundary kinds but does not ask for the edit
      // condition. Outside the member dialog, modes other than curve and point leave everything
      // off.
      all(rule, n, false);
      if (in.holds_member) {
        // In the member dialog the toggle stays offered; the field follows it.
        rule.sensitive[0] = true;
        if (n > 1) rule.sensitive[n - 1] = in.value_on;
        if (in.value_on && n > 1) rule.focus = n - 1;
      } else if (mode_in(mode, {2, 3})) {
        rule.sensitive[0] = true;
        if (n > 1) rule.sensitive[n - 1] = in.value_on;
        if (in.value_on && n > 1) rule.focus = n - 1;
      }
      break;
    // Stepping between members needs two of them, while the information and preview kinds below
    // are content with one.
    case UI_GM_CURRENT_MEMBER: all(rule, n, current_is_boundary(gm) && current_members(gm) > 1); break;
    case UI_GM_EDIT_INFO:
    case UI_GM_BOUNDARY_PREVIEW: all(rule, n, current_is_boundary(gm) && current_members(gm) >= 1); break;
    case UI_GM_BOUNDARY_FEED: value_rule(rule, in, 1); break;
    case UI_GM_MEMBER_FEED:
      if (in.holds_member) return UI_GM_rule_s{};  // the member rule of the feed items
      member_value_rule(rule, in);
      break;
    case UI_GM_TOOL_POSITION:
      all(rule, n, false);
      if (in.holds_member) {
        // The member dialog opens the last item of the kind, the other dialogs the first, and the
        // rest stay off in both.
        if (n > 0) rule.sensitive[n - 1] = true;
      } else {
        rule.sensitive[0] = mode_in(mode, {2, 3});
      }
      break;
    case UI_GM_START_COMMANDS:
    case UI_GM_END_COMMANDS:
      if (in.holds_member) return UI_GM_rule_s{};  // the member rule of the command items
      all(rule, n, false);
      if (mode_in(mode, {2, 3})) {
        rule.sensitive[0] = in.value_on;  // the kind's post-command set is given
        // Stays available without a command set, unlike the first item, so that a set can still be
        // given.
        if (n > 1) rule.sensitive[n - 1] = true;
      }
      break;
    case UI_GM_BOUNDARY_TOLERANCES: value_rule(rule, in, UI_GM_kMaxRuleItems); break;  // no focus
    case UI_GM_WIRE_POSITION:
      all(rule, n, false);
      if (in.holds_member) {
        if (n > 0) rule.sensitive[n - 1] = true;
      } else {
        rule.sensitive[0] = mode_in(mode, {1, 2, 3, 5, 6});
      }
      break;
    case UI_GM_WEDM_EDIT_INFO: {
      const int type = current_type(gm);
      all(rule, n, (type == GM_ITEM_BOUNDARY || type == GM_ITEM_FOUR_AXIS_PAIR) && current_members(gm) >= 1);
      break;
    }
    case UI_GM_AXIS_TYPE:
      // By option: 2-Axis, 4-Axis; only with a current item.
      if (!current_item(gm)) return UI_GM_rule_s{};
      // Just the option matching the current item's axis type is on: with four_axis 0 the options
      // are on, off. The list's item thus fixes the type, and without a current item the options
      // keep their last state.
      rule.sensitive[0] = !gm->four_axis;
      rule.sensitive[1] = gm->four_axis != 0;
      break;
    case UI_GM_RESET_MEMBER_OFFSET: {
      const bool edit = edit_condition(gm);
      all(rule, n, edit);
      // Only the second item depends on the choice as well. With three items, editing possible and
      // choice 0, the result is on, off, on.
      if (n > 1) rule.sensitive[1] = in.choice == 1 && edit;
      break;
    }
    case UI_GM_RESET_MEMBER_STOCK: all(rule, n, edit_condition(gm)); break;
    case UI_GM_BOUNDARY_IGNORE_FINE_FINISH:
    case UI_GM_IGNORE_MEMBERS: all(rule, n, !gm->edit_mode || (has_items(gm) && gm->current)); break;
    case UI_GM_RESELECT_ALL: all(rule, n, current_item(gm) != nullptr); break;
    default: return UI_GM_rule_s{};  // no rule here (the filter's rule works on its item data)
  }
  return rule;
}

namespace {

// The filter's rule: each of its buttons by its own index.
void filter_sensitivity(MT_dialog_s* dialog, UI_GM_s* gm, UI_CSTD_custom_item_s* item) {
  const auto* data = static_cast<const UI_GM_filter_data_s*>(item->data);
  if (!data) return;
  // A negative index means that the button is not there, so it is skipped; the same test guards
  // the other two buttons.
  if (data->point_menu_index >= 0)
    mtChangeItemSensitivity(dialog, data->point_menu_index, gm->filter_mode == UI_GM_MODE_POINT);
  if (data->chaining_index >= 0)
    mtChangeItemSensitivity(dialog, data->chaining_index, gm->filter_mode == UI_GM_MODE_CURVE);
  // On in face mode, and in every mode when the run may select drafting notes.
  if (data->class_index >= 0)
    mtChangeItemSensitivity(dialog, data->class_index,
                            gm->filter_mode == UI_GM_MODE_FACE || (gm->filter_flags & UI_GM_FILTER_NOTE));
}

// The on/off choice of a custom-data kind as its value query reads it.
bool custom_value_on(MT_dialog_s* dialog, UI_GM_s* gm, int kind) {
  // Stays 0 for kinds without an on/off choice, so their rules see the value as off.
  int on = 0;
  switch (kind) {
    case UI_GM_BOUNDARY_OFFSET: case UI_GM_MEMBER_OFFSET: UI_GM_ask_offset_value(dialog, gm, kind, &on, nullptr); break;
    case UI_GM_BOUNDARY_STOCK: case UI_GM_MEMBER_STOCK: UI_GM_ask_stock_value(dialog, gm, kind, &on, nullptr); break;
    case UI_GM_BOUNDARY_TOLERANCES:
      UI_GM_ask_tolerances_value(dialog, gm, kind, &on, nullptr, nullptr);
      break;
    case UI_GM_BOUNDARY_FEED: case UI_GM_MEMBER_FEED:
      UI_GM_ask_cut_feedrate_value(dialog, gm, kind, &on, nullptr, nullptr);
      break;
    case UI_GM_START_COMMANDS: case UI_GM_END_COMMANDS: {
      // Given: the kind holds a post-command set.
      std::uint32_t set = 0;
      if (kind == UI_GM_START_COMMANDS) UI_GM_ask_start_value(dialog, gm, kind, nullptr, &set);
      else UI_GM_ask_end_value(dialog, gm, kind, nullptr, &set);
      on = set != 0 ? 1 : 0;
      break;
    }
    default: break;
  }
  // Only a positive answer counts as on; a negative one from a value query is treated as off.
  return on > 0;
}

}  // namespace

// Tries the special cases first: the two filters, then the kinds with a member rule, each of which
// ends the call. What remains goes through UI_GM_sensitivity_rule, whose answer is then carried to
// the toolkit by index.
void UI_GM_update_item_sensitivity(MT_dialog_s* dialog, UI_GM_s* gm, int kind) {
  if (!dialog || !gm) return;
  UI_CSTD_custom_item_s* item = UI_CSTD_entry<49>(&gm->base)(&gm->base, kind);
  // A kind that this dialog does not hold, or that has no toolkit index, is passed over. This is
  // what lets UI_GM_update_all_sensitivities run the full order on any dialog.
  if (!item || item->first_index == UI_CSTD_kNoIndex) return;
  if (kind == UI_GM_FILTER) return filter_sensitivity(dialog, gm, item);
  if (kind == UI_GM_FOUR_AXIS_FILTER) return UI_GM_4axis_sensitivity(dialog, item);
  // The corner and fine-finish kinds apply rules of their own.
  if (UI_GM_update_member_item_sensitivity(dialog, gm, kind)) return;
  UI_GM_rule_input_s in;
  in.gm = gm;
  // Both ends belong to the kind: first index 12 and last index 14 make three items.
  in.item_count = item->last_index - item->first_index + 1;
  in.value_on = custom_value_on(dialog, gm, kind);
  // The choice is read from the third toolkit item of the kind; other kinds don't use it and get
  // 0.
  in.choice = kind == UI_GM_RESET_MEMBER_OFFSET ? mtAskItemInt(dialog, item->first_index + 2) : 0;
  in.holds_filter = UI_GM_holds(gm, UI_GM_FILTER);
  in.holds_member = UI_GM_holds(gm, UI_GM_CURRENT_MEMBER);
  in.holds_four_axis = UI_GM_holds(gm, UI_GM_FOUR_AXIS_FILTER);
  // Remove and Append are the two buttons of one row: the rule decides each.
  const bool by_option = kind == UI_GM_AXIS_TYPE || kind == UI_GM_EDIT_ACTION;
  // Options sit inside one toolkit item, so the index span does not count them. The count is set
  // to 2 so that the rule also decides the second option.
  if (by_option) in.item_count = 2;
  const UI_GM_rule_s rule = UI_GM_sensitivity_rule(in, kind);
  if (!rule.known) return;
  if (by_option) {
    for (int option = 0; option < 2; ++option)
      MT_set_option_sensitivity(dialog, item->first_index, option, rule.sensitive[option]);
    return;
  }
  for (int k = 0; k < in.item_count && k < UI_GM_kMaxRuleItems; ++k)
    mtChangeItemSensitivity(dialog, item->first_index + k, rule.sensitive[k]);
  // The focus is set after the sensitivities, when its target is already operable. It counts from
  // the first item: focus 2 with first index 12 goes to item 14.
  if (rule.focus >= 0) mtSetItemFocus(dialog, item->first_index + rule.focus);
}

void UI_GM_update_all_sensitivities(MT_dialog_s* dialog, UI_GM_s* gm) {
  // Kinds are handled one by one, so where several rules ask for the focus, the one latest in the
  // order makes the last request.
  for (int kind : UI_GM_kSensitivityOrder) UI_GM_update_item_sensitivity(dialog, gm, kind);
}

// Answers 1 even when the callback data or the client is null and nothing was updated.
int UI_GM_sensitivity_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  if (cb && client) UI_GM_update_all_sensitivities(cb->dialog, static_cast<UI_GM_s*>(client));
  return 1;
}

// ---- members ------------------------------------------------------------------------------------

RING_node_s* UI_GM_previous_member(const BND_boundary_s* boundary, RING_node_s* member) {
  if (!boundary || !member) return nullptr;
  if (member->previous) return member->previous;
  return boundary->type == 1 ? nullptr : boundary->members->last;
}

// Mirror of UI_GM_previous_member: after the last of members A, B, C comes A, or null for type 1.
RING_node_s* UI_GM_next_member(const BND_boundary_s* boundary, RING_node_s* member) {
  if (!boundary || !member) return nullptr;
  if (member->next) return member->next;
  return boundary->type == 1 ? nullptr : boundary->members->first;
}

bool UI_GM_is_wire_edm(const UI_GM_s* gm) { return gm && WEDM_is_wire_edm_operation(gm->owner); }

// ---- wire-EDM points --------------------------------------------------------------------------

void UI_GM_show_wedm_points(UI_GM_s* gm) {
  if (!gm || !gm->current || !gm->list) return;
  // Counts from 1, so the third list item has position 3 and its wire-EDM object is fetched at
  // index 2. The two sequences are matched by order alone.
  int position = 0;
  for (RING_node_s* n = gm->list->first; n; n = n->next) {
    ++position;
    if (n == gm->current) break;
  }
  ZQS::Cam::IBndCustomData* data = ZQS::Cam::AskBndCustomData(gm->owner);
  if (!data) return;
  const int count = data->ObjectCount();
  if (count != RING_count(gm->list) && g_wedm_sync) g_wedm_sync(gm->list, gm->owner);
  if (count < position) return;
  const WEDM_bnd_object_s* object = WEDM_ask_bnd_object(data->Object(position - 1));
  if (!object) return;
  platform::PoolGuard pool("Points Display Pool");
  auto* points = HOST_POOL_NEW_ARRAY(WEDM_bnd_point_s, pool.get(), WEDM_kBndPoints);
  if (!points) return;
  // The drawing below reads a copy held in a local pool, which the guard releases on every way
  // out.
  std::copy(object->points, object->points + WEDM_kBndPoints, points);
  static const char* const kTexts[WEDM_kBndPoints] = {"Thread Point", "Retract Point", "Leadin Point",
                                                      "LeadOut Point"};
  // Only one label is remembered, so the earlier group must be deleted before the label is
  // replaced, or nothing could remove those markers later.
  UI_GM_delete_points_display();
  g_points_label = DSS_TEMP_new_group_label();
  DSS_TEMP_protect_label(g_points_label);
  DSS_TEMP_open_group_label(g_points_label);
  DSS_TEMP_enable_show_through();
  DSS_TEMP_attrib_s attrib;
  attrib.view = DSS_TEMP_VIEW_ALL;
  attrib.color = -1;
  for (int k = 0; k < WEDM_kBndPoints; ++k) {
    // Points without a tag or not marked as shown are left out, but k still advances, so each text
    // stays with its own point.
    if (points[k].point == NULL_TAG || !points[k].shown) continue;
    double at[3];
    ES_ask_coordinates_of_point(points[k].point, at);
    DSS_TEMP_display_markers(0, 1, at, attrib);
    DSS_TEMP_display_text(attrib, at, kTexts[k], 0.125);
  }
  DSS_TEMP_disable_show_through();
  DSS_TEMP_end_label();
}

void UI_GM_delete_points_display() {
  // Label 0 means that nothing is displayed, which makes repeated calls harmless. It is set back
  // to 0 below so that the same group isn't deleted twice.
  if (g_points_label == 0) return;
  DSS_TEMP_delete_by_group_label(DSS_TEMP_get_view_spec_from_opt(DSS_TEMP_ask_current_view_option()),
                                 g_points_label);
  g_points_label = 0;
}

int UI_GM_points_display_label() { return g_points_label; }

// ---- redisplay ------------------------------------------------------------------------------------

namespace {

void list_redisplay(void* client) { UI_GM_redisplay_list(static_cast<UI_GM_s*>(client)); }

void member_redisplay(void* client) {
  auto* gm = static_cast<UI_GM_s*>(client);
  // Draws the list as the list callback does, but then highlights the geometry of the current
  // member in place of displaying the current item. A member without an entity gets no highlight.
  GM_display_list(gm->list, gm->list_colour, 2);
  if (gm->current_member)
    if (tag_t entity = BND_ITEM_ask_entity(gm->current_member)) DSS_HILT_highlight_object(entity);
}

}  // namespace

void UI_GM_redisplay_list(UI_GM_s* gm) {
  if (!gm || !gm->list) return;
  GM_display_list(gm->list, gm->list_colour, 2);
  // The current item is part of the list just drawn, so it has to be displayed afterwards for its
  // own display to come last.
  if (gm->current) GM_display_item(gm->current, 0, 2);
}

// One registration is held at a time: while either callback is registered, a request for this or
// the other kind is ignored. To change kind, call UI_GM_unregister_redisplay first.
void UI_GM_register_list_redisplay(UI_GM_s* gm) {
  if (!gm || gm->refresh_registered) return;
  DSS_REFRSH_register_callback(list_redisplay, gm);
  gm->refresh_registered = 1;
}

void UI_GM_register_member_redisplay(UI_GM_s* gm) {
  if (!gm || gm->refresh_registered) return;
  DSS_REFRSH_register_callback(member_redisplay, gm);
  gm->refresh_registered = 2;
}

void UI_GM_unregister_redisplay(UI_GM_s* gm) {
  if (!gm || !gm->refresh_registered) return;
  // The function and the client must be the pair that was registered, and the stored value 1 or 2
  // selects it. The callback holds gm as its client, so this has to run before the context is
  // released.
  DSS_REFRSH_unregister_callback(gm->refresh_registered == 2 ? member_redisplay : list_redisplay, gm);
  gm->refresh_registered = 0;
}

// Kept out of the way of the option helpers below.
int UI_GM_option_of_mode(int flags, int mode) {
  // The range is tested before the shift, because a negative shift count is undefined. A mode that
  // is not offered gives 0, the same answer as the first option: flags 0x16 give 2 for mode 4 and
  // 0 for mode 3.
  if (mode < 0 || mode > 7 || !(flags & (1 << mode))) return 0;
  return count_set_bits_below(flags, mode);
}

// Inverse of UI_GM_option_of_mode for the modes offered: flags 0x16 and option 2 pass bits 1 and 2
// and give mode 4. Option 3 finds no fourth set bit and gives UI_GM_MODE_NONE.
int UI_GM_mode_of_option(int flags, int option) {
  int seen = 0;
  for (int bit = 0; bit < 8; ++bit)
    if (flags & (1 << bit)) {
      if (seen == option) return bit;
      ++seen;
    }
  return UI_GM_MODE_NONE;
}
