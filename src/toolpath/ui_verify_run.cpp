// The run of Tool Path Visualization: its items, its start, the dialog loop
// under the undo mark "Tool Path Visualization" and every way out of it.
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_items.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/undo.hpp"
#include "host/cam/visualize.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection_record.hpp"
#include "navigator/ui_ont.hpp"
#include "platform/env.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "toolpath/ui_verify_checks.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_utils.hpp"
#include "toolpath/ui_verify_models.hpp"

namespace {

constexpr const char* kTitle = "Tool Path Visualization";
constexpr const char* kCue = "Specify options for visualization of tool path";
// Kept apart from kTitle although the text is the same: the title goes through platform::translate
// before it is shown, while the mark name is handed to the undo system as it stands.
constexpr const char* kMarkName = "Tool Path Visualization";
constexpr const char* kReplayHelp = "UI_CAM_VIS_REPLAY";

// ---- items ---------------------------------------------------------------------

const char* const kToolChoices[] = {"##149On", "##335Point", "Axis", "##86Solid", "##11Assembly"};
// The position of a label is the value stored in motion_display, so "All" is 0 and "Gouges" is 5.
// Reordering the labels changes the meaning of the stored number. The 3D list below has its own
// order, with "All" at 1, and its own field, motion_display_3d.
const char* const kDisplayChoices[] = {"All", "Current Level", "Next n Motions", "+/- n Motions", "Warnings", "Gouges"};
const char* const kDisplay3dChoices[] = {"##904None", "All", "Current Level", "Next n Motions", "+/- n Motions",
                                         "Collision"};
// "Extra Fine" must stay at position 3: resolution_changed tests for 3, and dialog_started hides
// entry 3 when that resolution is not offered.
const char* const kResolutionChoices[] = {"Coarse", "##44Medium", "Fine", "Extra Fine"};
const char* const kIpwChoices[] = {"##906None", "Save", "Save as Component"};
const char* const kFacetChoices[] = {"IPW", "Gouges", "Excess"};
const char* const kGenerateChoices[] = {"##905None", "Coarse", "##43Medium", "Fine"};
struct PlayerButton {
  const char* label;
  const char* picture;
};
// Entry k becomes the item at vcr_base + UI_VERIFY_VCR_REWIND + k, so the order here must follow
// the player's item numbers. The loop in UI_VERIFY__build_items runs over exactly seven entries
// and has to change with the table.
constexpr PlayerButton kPlayer[] = {
    {"Rewind to Previous Operation", "vcr_goto_start"}, {"Step Backward", "vcr_previous"},
    {"Reverse Play", "vcr_play_backwards"},            {"Play", "vcr_play"},
    {"##53Step", "vcr_next"},                          {"Forward to Next Operation", "vcr_goto_end"},
    {"Stop", "vcr_stop"},
};

// N is deduced from the array, so a label added to a table reaches its menu without a count to
// maintain. The braces select the vector's iterator-range constructor, which makes one string from
// each label.
template <std::size_t N>
std::vector<std::string> choices(const char* const (&labels)[N]) {
  return {labels, labels + N};
}

// Valid only for callbacks registered with the run's record as client data, as ItemBuilder::on and
// the direct registrations in UI_VERIFY__build_items do.
UI_VERIFY_s* record_of(void* client) { return static_cast<UI_VERIFY_s*>(client); }

// ---- callbacks ---------------------------------------------------------------------

int page_selected(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  UI_VERIFY_s* v = record_of(client);
  // Starting from the current page means that a page_index matching no page simply sets the
  // current page again.
  int page = v->page;
  // page_items holds ids while the call reports a dialog index, hence the mapping before the
  // comparison. The test for > 0 skips the fourth entry, which is 0 when the Static page is not
  // offered.
  for (int p = 0; p < 4; ++p)
    if (v->page_items[p] > 0 && UI_VERIFY__index(v, v->page_items[p]) == call->page_index) page = p;
  UI_VERIFY__set_page(v, page);
  return 0;
}

int page_scale_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  UI_VERIFY__listing_page_changed(record_of(client), call->int_value);
  return 0;
}

int speed_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  // The value is stored before the refresh because the scale item points at this same field;
  // refreshing first would show the old speed.
  record_of(client)->speed = call->int_value;
  mtUpdateItemValues(cb->dialog);
  return 0;
}

// Registered for both activation and value change of "Number of Motions", so one entry may arrive
// here twice with the same number.
int motions_entered(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  UI_VERIFY__motion_count_changed(record_of(client), call->int_value);
  return 0;
}

int display_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_VERIFY_s* v = record_of(client);
  // Both "Display" menus share this callback, and only the item's index tells them apart. An index
  // other than the Replay page's menu is taken as the 3D one.
  const int item = cb->index == UI_VERIFY__index(v, UI_VERIFY_ITEM_DISPLAY) ? UI_VERIFY_ITEM_DISPLAY : UI_VERIFY_ITEM_DISPLAY_3D;
  UI_VERIFY__display_changed(v, item, call->int_value);
  return 0;
}

int tool_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  UI_VERIFY__tool_display_changed(record_of(client), call->int_value);
  return 0;
}

// A pick in the listing: the tool goes to the event of the last line picked;
// with none picked, the listing has no current line.
int listing_selected(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_VERIFY_s* v = record_of(client);
  if (v->page != UI_VERIFY_REPLAY) return 0;
  MT_list_query_s* query = nullptr;
  mtQueryList(cb->dialog, cb->index, &query);
  // Rows in the query count from the top of the page shown, so the page's first line is added:
  // with listing_begin at 200 and rows 2 and 4 picked, the current line is 204. It is computed
  // before the query is freed.
  v->listing_line = query && !query->selected.empty() ? v->listing_begin + query->selected.back() : -1;
  mtFreeListQuery(query);
  // Called for an empty pick too, with listing_line at -1, so UI_VERIFY__select_line has to accept
  // "no current line".
  UI_VERIFY__select_line(v, true);
  return 0;
}

int pause_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  record_of(client)->pause_each_level = call->int_value;
  return 0;
}

// The Replay page's "2D Material Removal" shows or hides the IPW overlay.
int show_2d_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  UI_VERIFY_s* v = record_of(client);
  // The overlay is switched while show_2d_ipw still holds the previous state; the field takes the
  // new value only after the call returns.
  UI_VERIFY__show_ipw_overlay(v, call->int_value != 0);
  v->show_2d_ipw = call->int_value;
  return 0;
}

int resolution_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_VERIFY_s* v = record_of(client);
  v->ipw_resolution = call->int_value;
  const int ipw = UI_VERIFY__index(v, UI_VERIFY_ITEM_IPW);
  // Extra Fine cannot be combined with saving the IPW. Choosing it puts ipw_save back to 0,
  // updates the menu to match and greys it. Going back to Fine (2) makes the menu usable again but
  // leaves it at its first entry; the earlier choice is not remembered.
  if (v->ipw_resolution == 3) {
    v->ipw_save = 0;
    mtSetItemInt(cb->dialog, ipw, 0);
  }
  mtChangeItemSensitivity(cb->dialog, ipw, v->ipw_resolution < 3);
  return 0;
}

int facets_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  // One callback serves the 2D and the 3D radio buttons, and the page in front decides which field
  // is written. Any page other than 2D writes the 3D field.
  UI_VERIFY_s* v = record_of(client);
  (v->page == UI_VERIFY_2D ? v->facet_kind_2d : v->facet_kind_3d) = call->int_value;
  UI_VERIFY__update_sensitivity(v);
  mtUpdateItemValues(cb->dialog);
  return 0;
}

int generate_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_VERIFY_s* v = record_of(client);
  // Stored first, because both the value refresh and the sensitivity update below work on the
  // record and not on the call data.
  v->generate_ipw_2d = call->int_value;
  mtUpdateItemValues(cb->dialog);
  UI_VERIFY__update_sensitivity(v);
  return 0;
}

int save_component_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  return UI_VERIFY__save_component_cb(cb, record_of(client), call->int_value);
}

int static_facets_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_VERIFY_s* v = record_of(client);
  // The Static radio button is bound straight to static_state->facet_kind, so UI_VERIFY__run
  // creates that state before it builds the items.
  if (v->static_state) v->static_state->facet_kind = call->int_value;
  UI_VERIFY__update_sensitivity(v);
  mtUpdateItemValues(cb->dialog);
  return 0;
}

// The list item's rows: the listing page shown.
void listing_rows(MT_dialog_s* dialog, int, void* client) {
  UI_VERIFY_s* v = record_of(client);
  // v->dialog is set by UI_VERIFY__dialog_started and cleared after each showing, so it may not
  // yet name the dialog that asks for its rows. The dialog passed in stands in its place for the
  // fill, and the former value is put back.
  host::DialogSession* shown = v->dialog;
  v->dialog = dialog;
  UI_VERIFY__fill_listing(v, -1, UI_VERIFY__index(v, UI_VERIFY_ITEM_LISTING));
  v->dialog = shown;
}

// ---- building ------------------------------------------------------------------------

// Builds the item of one id into its place (ids from the Static page on
// move down without it): the dialog's items are placed by id, not appended,
// so this front maps the ids and the shared item maker fills each place.
class ItemBuilder {
 public:
  // The array must already have its full size for the layout chosen, since items are written by
  // index. The record must outlive the items, which keep pointers into it.
  ItemBuilder(UI_VERIFY_s* v, MT_item_s* items) : v_(v), items_(items) {}

  // Assigns a whole new item to the slot, so it has to come before on() or insensitive() for the
  // same id; anything set earlier would be lost. Ids of the Static page may be used only when that
  // page is offered, as they otherwise map to -1, in front of the array.
  MT_item_s& item(int id, int kind, const char* label = "") {
    MT_item_s& it = items_[UI_VERIFY__index(v_, id)];
    it = UI_CAM_item(kind, platform::translate(label).c_str());
    return it;
  }
  // The item keeps the address of the field and not its value, so later changes to the record can
  // be shown by refreshing the dialog.
  MT_item_s& bound(int id, int kind, const char* label, int* value) {
    MT_item_s& it = item(id, kind, label);
    it.int_value = value;
    return it;
  }
  template <std::size_t N>
  MT_item_s& menu(int id, int kind, const char* label, int* value, const char* const (&labels)[N]) {
    MT_item_s& it = bound(id, kind, label, value);
    it.options = choices(labels);
    return it;
  }
  MT_item_s& row(int id, std::vector<std::string> buttons) {
    MT_item_s& it = item(id, MT_KIND_BUTTON_BOX);
    it.options = std::move(buttons);
    return it;
  }
  // The record is always the client data, which is what record_of relies on.
  void on(int id, int reason, MT_callback_fn fn) { MT_add_callback(&at(id), reason, fn, v_); }
  // Greys the item in its description, before a dialog exists. For a dialog already showing,
  // UI_VERIFY__sensitive is the way.
  void insensitive(int id) { at(id).sensitive = false; }
  MT_item_s& at(int id) { return items_[UI_VERIFY__index(v_, id)]; }

 private:
  UI_VERIFY_s* v_;
  MT_item_s* items_;
};

// The toolkit's extended attributes are built in work buffers taken from
// the pool, one pair per group of items (common items and player, Replay,
// 3D, 2D, Static); the pairs go back to the pool on every way out of the run.
class WorkBuffers {
 public:
  // Each pair is one block of 308 records and one of 154. Five pairs, with the Static page, make
  // ten blocks; four pairs make eight.
  WorkBuffers(CMEM_pool_s* pool, int pairs) : pool_(pool) {
    for (int p = 0; p < pairs; ++p)
      for (std::size_t records : {std::size_t{308}, std::size_t{154}}) {
        void* block = CMEM_private_alloc_in_pool(pool, records * sizeof(MT_ext_attr_s), __FILE__, __LINE__);
        if (!block) ERROR_internal(UI_VERIFY_kSourceFile, __LINE__, "no memory for the work buffers");
        blocks_.push_back(block);
      }
  }
  ~WorkBuffers() { release(); }
  // A copy would hold the same block pointers and give them back to the pool a second time.
  WorkBuffers(const WorkBuffers&) = delete;
  WorkBuffers& operator=(const WorkBuffers&) = delete;
  // Clearing the list makes a second call harmless, which matters because RunHold releases the
  // buffers explicitly and the destructor then runs again.
  void release() {
    for (void* block : blocks_) CMEM_private_free_in_pool(pool_, block);
    blocks_.clear();
  }

 private:
  CMEM_pool_s* pool_;
  std::vector<void*> blocks_;
};

}  // namespace

// The player's base position doubles as the flag for the Static page, so vcr_base must be set
// before anything calls UI_VERIFY__index or builds items.
bool UI_VERIFY__static_offered(const UI_VERIFY_s* v) { return v->vcr_base == UI_VERIFY_kVcrBaseWithStatic; }

// Turns an item id into its place in the dialog. With the Static page they are equal. Without it,
// ids before the page are unchanged, the page's own ids give -1, and later ones move down: id 64,
// the end of the tabs, lands at 64 - UI_VERIFY_kStaticItems. Callers that may pass a Static id
// must test for -1. The player's items do not pass through here; they count from vcr_base.
int UI_VERIFY__index(const UI_VERIFY_s* v, int id) {
  if (UI_VERIFY__static_offered(v) || id < UI_VERIFY_ITEM_STATIC) return id;
  if (id < UI_VERIFY_ITEM_STATIC + UI_VERIFY_kStaticItems) return -1;  // an item of the Static page
  return id - UI_VERIFY_kStaticItems;
}

void UI_VERIFY__sensitive(UI_VERIFY_s* v, int id, bool sensitive) {
  const int index = UI_VERIFY__index(v, id);
  // Does nothing while no dialog is showing or when the item is not in this layout, so callers can
  // name a Static item without asking first.
  if (v->dialog && index >= 0) mtChangeItemSensitivity(v->dialog, index, sensitive);
}

void UI_VERIFY__prompt(const char* text) { mtPromptArea(platform::translate(text)); }

bool UI_VERIFY__extra_fine_offered(const UI_VERIFY_s* v) {
  // Only the presence of the variable counts; its value is not looked at. A run with a special
  // operation is refused the entry even when the variable is set.
  return platform::env_get("ZQII_CAM_IPW_ENABLE_RGE").has_value() && !v->has_special_oper;
}

// Fills every slot by id, and the bare numbers are the separators, labels and page ends between
// the named ids. The begin and end items must enclose their pages in index order, so a new item
// means renumbering what follows it. Fields reached through pointers, such as prefs and
// static_state, must be set beforehand.
void UI_VERIFY__build_items(UI_VERIFY_s* v, MT_item_s* items, int count) {
  ItemBuilder b(v, items);
  b.item(0, MT_KIND_LABEL);
  MT_item_s& listing = b.item(UI_VERIFY_ITEM_LISTING, MT_KIND_LIST);
  MT_add_list_procs(&listing, listing_rows, nullptr, v);
  MT_add_callback(&listing, MT_REASON_VALUE_CHANGED, listing_selected, v);
  MT_item_s& page_scale = b.bound(UI_VERIFY_ITEM_PAGE_SCALE, MT_KIND_SCALE, "", &v->listing_page);
  // The number of listing pages is not known until an operation is loaded, so the scale starts
  // with the single position 1; UI_VERIFY__dialog_started sets the real limits.
  page_scale.lower = page_scale.upper = 1;
  b.on(UI_VERIFY_ITEM_PAGE_SCALE, MT_REASON_VALUE_CHANGED, page_scale_changed);
  b.item(UI_VERIFY_ITEM_FEED, MT_KIND_LABEL, "Feed Rate (IPM) 0.000000");
  b.item(UI_VERIFY_ITEM_PAGES, MT_KIND_TAB_BEGIN);
  b.on(UI_VERIFY_ITEM_PAGES, MT_REASON_PAGE_SWITCH, page_selected);

  // Replay.
  b.item(UI_VERIFY_ITEM_REPLAY, MT_KIND_PAGE_BEGIN, "Replay");
  b.item(6, MT_KIND_LABEL, "Display Options");
  // Bound to the same field as "Tool Display" on the 3D page, so a choice on one page holds on the
  // other. The motion display, in contrast, has a field for each of the two pages.
  b.menu(UI_VERIFY_ITEM_TOOL, MT_KIND_OPTION_MENU, "##52Tool", &v->tool_display_mode, kToolChoices);
  b.on(UI_VERIFY_ITEM_TOOL, MT_REASON_VALUE_CHANGED, tool_changed);
  b.bound(UI_VERIFY_ITEM_SHOW_2D, MT_KIND_TOGGLE, "2D Material Removal", &v->show_2d_ipw);
  b.on(UI_VERIFY_ITEM_SHOW_2D, MT_REASON_VALUE_CHANGED, show_2d_changed);
  b.item(9, MT_KIND_SEPARATOR);
  b.item(10, MT_KIND_LABEL, "Motion Display");
  b.menu(UI_VERIFY_ITEM_DISPLAY, MT_KIND_OPTION_MENU, "Display", &v->motion_display, kDisplayChoices);
  b.on(UI_VERIFY_ITEM_DISPLAY, MT_REASON_VALUE_CHANGED, display_changed);
  b.bound(UI_VERIFY_ITEM_MOTIONS, MT_KIND_INTEGER, "Number of Motions", &v->motion_count);
  b.on(UI_VERIFY_ITEM_MOTIONS, MT_REASON_ACTIVATED, motions_entered);
  b.on(UI_VERIFY_ITEM_MOTIONS, MT_REASON_VALUE_CHANGED, motions_entered);
  b.bound(UI_VERIFY_ITEM_PAUSE, MT_KIND_TOGGLE, "Pause at Each Level", &v->pause_each_level);
  b.on(UI_VERIFY_ITEM_PAUSE, MT_REASON_VALUE_CHANGED, pause_changed);
  b.item(14, MT_KIND_SEPARATOR);
  b.item(UI_VERIFY_ITEM_CHECK_OPTIONS, MT_KIND_BUTTON, "Check Options");
  b.on(UI_VERIFY_ITEM_CHECK_OPTIONS, MT_REASON_ACTIVATED, UI_VERIFY__gouge_options_button_cb);
  b.item(16, MT_KIND_PAGE_END);

  // 3D Dynamic.
  b.item(UI_VERIFY_ITEM_3D, MT_KIND_PAGE_BEGIN, "3D Dynamic");
  b.menu(UI_VERIFY_ITEM_TOOL_3D, MT_KIND_OPTION_MENU, "Tool Display", &v->tool_display_mode, kToolChoices);
  b.on(UI_VERIFY_ITEM_TOOL_3D, MT_REASON_VALUE_CHANGED, tool_changed);
  b.menu(UI_VERIFY_ITEM_DISPLAY_3D, MT_KIND_OPTION_MENU, "Display", &v->motion_display_3d, kDisplay3dChoices);
  b.on(UI_VERIFY_ITEM_DISPLAY_3D, MT_REASON_VALUE_CHANGED, display_changed);
  b.menu(UI_VERIFY_ITEM_RESOLUTION, MT_KIND_OPTION_MENU, "IPW Resolution", &v->ipw_resolution, kResolutionChoices);
  b.on(UI_VERIFY_ITEM_RESOLUTION, MT_REASON_VALUE_CHANGED, resolution_changed);
  b.item(UI_VERIFY_ITEM_DISPLAY_OPTIONS, MT_KIND_BUTTON, "Display Options");
  b.item(22, MT_KIND_SEPARATOR);
  b.menu(UI_VERIFY_ITEM_IPW, MT_KIND_OPTION_MENU, "IPW", &v->ipw_save, kIpwChoices);
  b.menu(UI_VERIFY_ITEM_FACETS_3D, MT_KIND_RADIO, "Faceted Solid", &v->facet_kind_3d, kFacetChoices);
  b.on(UI_VERIFY_ITEM_FACETS_3D, MT_REASON_VALUE_CHANGED, facets_changed);
  b.row(UI_VERIFY_ITEM_FACET_ROW_3D, {"Create", "Delete", "Analyze"});
  b.row(UI_VERIFY_ITEM_THICKNESS_3D, {"Show Thickness by Color"});
  b.item(27, MT_KIND_SEPARATOR);
  // The 2D page binds its collision and holder toggles to these same two fields, yet each page has
  // its own callback for the collision toggle.
  b.bound(UI_VERIFY_ITEM_COLLISIONS_3D, MT_KIND_TOGGLE, "Check for IPW Collisions", &v->check_collision);
  b.on(UI_VERIFY_ITEM_COLLISIONS_3D, MT_REASON_VALUE_CHANGED, UI_VERIFY__check_collision_3d_cb);
  b.bound(UI_VERIFY_ITEM_HOLDER_3D, MT_KIND_TOGGLE, "Check Tool and Holder", &v->check_holder);
  b.row(UI_VERIFY_ITEM_COLLISION_ROW_3D, {"Options", "List"});
  b.on(UI_VERIFY_ITEM_COLLISION_ROW_3D, MT_REASON_ACTIVATED, UI_VERIFY__collision_buttons_cb);
  b.item(31, MT_KIND_SEPARATOR);
  b.item(UI_VERIFY_ITEM_RESET_3D, MT_KIND_BUTTON, "Reset");
  b.item(33, MT_KIND_SEPARATOR);
  b.bound(UI_VERIFY_ITEM_SUPPRESS_3D, MT_KIND_TOGGLE, "Suppress Animation", &v->suppress_3d);
  b.on(UI_VERIFY_ITEM_SUPPRESS_3D, MT_REASON_VALUE_CHANGED, UI_VERIFY__suppress_changed);
  b.item(35, MT_KIND_PAGE_END);

  // 2D Dynamic.
  b.item(UI_VERIFY_ITEM_2D, MT_KIND_PAGE_BEGIN, "2D Dynamic");
  b.row(UI_VERIFY_ITEM_WINDOW_ROW, {"Display", "Compare"});
  b.item(38, MT_KIND_SEPARATOR);
  b.menu(UI_VERIFY_ITEM_GENERATE_2D, MT_KIND_OPTION_MENU, "Generate IPW", &v->generate_ipw_2d, kGenerateChoices);
  b.on(UI_VERIFY_ITEM_GENERATE_2D, MT_REASON_VALUE_CHANGED, generate_changed);
  b.bound(UI_VERIFY_ITEM_SAVE_COMPONENT, MT_KIND_TOGGLE, "Save IPW as Component", &v->save_ipw_component);
  b.on(UI_VERIFY_ITEM_SAVE_COMPONENT, MT_REASON_VALUE_CHANGED, save_component_changed);
  b.item(41, MT_KIND_SEPARATOR);
  b.item(42, MT_KIND_LABEL, "Faceted Solid");
  b.menu(UI_VERIFY_ITEM_FACETS_2D, MT_KIND_RADIO, "", &v->facet_kind_2d, kFacetChoices);
  b.on(UI_VERIFY_ITEM_FACETS_2D, MT_REASON_VALUE_CHANGED, facets_changed);
  b.row(UI_VERIFY_ITEM_FACET_ROW_2D, {"Create", "Delete"});
  b.item(UI_VERIFY_ITEM_THICKNESS_2D, MT_KIND_BUTTON, "Show Thickness by Color");
  b.item(46, MT_KIND_SEPARATOR);
  b.bound(UI_VERIFY_ITEM_COLLISIONS_2D, MT_KIND_TOGGLE, "Check for IPW Collisions", &v->check_collision);
  b.on(UI_VERIFY_ITEM_COLLISIONS_2D, MT_REASON_VALUE_CHANGED, UI_VERIFY__check_collision_2d_cb);
  b.bound(UI_VERIFY_ITEM_HOLDER_2D, MT_KIND_TOGGLE, "Check Tool and Holder", &v->check_holder);
  b.row(UI_VERIFY_ITEM_COLLISION_ROW_2D, {"Options", "List"});
  b.on(UI_VERIFY_ITEM_COLLISION_ROW_2D, MT_REASON_ACTIVATED, UI_VERIFY__collision_buttons_cb);
  b.item(50, MT_KIND_SEPARATOR);
  b.item(UI_VERIFY_ITEM_RESET_2D, MT_KIND_BUTTON, "Reset");
  b.item(52, MT_KIND_SEPARATOR);
  b.bound(UI_VERIFY_ITEM_SUPPRESS_2D, MT_KIND_TOGGLE, "Suppress Animation", &v->suppress_2d);
  b.on(UI_VERIFY_ITEM_SUPPRESS_2D, MT_REASON_VALUE_CHANGED, UI_VERIFY__suppress_changed);
  b.item(54, MT_KIND_PAGE_END);

  // Static.
  if (UI_VERIFY__static_offered(v)) {
    b.item(UI_VERIFY_ITEM_STATIC, MT_KIND_PAGE_BEGIN, "##06Static");
    b.item(56, MT_KIND_LABEL, "Faceted Sheets");
    b.menu(UI_VERIFY_ITEM_STATIC_FACETS, MT_KIND_RADIO, "", &v->static_state->facet_kind, kFacetChoices);
    b.on(UI_VERIFY_ITEM_STATIC_FACETS, MT_REASON_VALUE_CHANGED, static_facets_changed);
    b.bound(UI_VERIFY_ITEM_STATIC_RESOLUTION, MT_KIND_INTEGER, "Static IPW Resolution", &v->static_resolution);
    // A real item takes its value through real_value and not int_value, so bound() does not fit
    // and the pointer is set on the item returned.
    b.item(UI_VERIFY_ITEM_GOUGE_AREAS, MT_KIND_REAL, "Gouge Areas").real_value = &v->gouge_tol;
    b.item(UI_VERIFY_ITEM_EXCESS, MT_KIND_REAL, "Excess Material").real_value = &v->excess_tol;
    b.row(UI_VERIFY_ITEM_STATIC_ROW, {"Create", "Delete"});
    b.item(UI_VERIFY_ITEM_STATIC_THICKNESS, MT_KIND_BUTTON, "Show Thickness by Color");
    b.item(63, MT_KIND_PAGE_END);
  }
  // Built in both layouts: its id lies after the Static page, so it moves down to close the gap
  // when that page is left out.
  b.item(64, MT_KIND_TAB_END);

  // The player.
  const int base = v->vcr_base;
  MT_initialize_item(&items[base], MT_KIND_LABEL, platform::translate("Animation Speed").c_str());
  MT_item_s& speed = items[base + UI_VERIFY_VCR_SPEED];
  MT_initialize_item(&speed, MT_KIND_SCALE, "");
  speed.int_value = &v->speed;
  speed.lower = v->prefs->speed_min;
  speed.upper = v->prefs->speed_max;
  MT_add_callback(&speed, MT_REASON_VALUE_CHANGED, speed_changed, v);
  for (int k = 0; k < 7; ++k) {
    MT_item_s& button = items[base + UI_VERIFY_VCR_REWIND + k];
    MT_initialize_item(&button, MT_KIND_BUTTON, platform::translate(kPlayer[k].label).c_str());
    button.pixmap = kPlayer[k].picture;
    MT_add_callback(&button, MT_REASON_ACTIVATED, UI_VERIFY__item_activated, v);
  }
  // The hook that runs UI_VERIFY__dialog_started when the dialog is shown; v->dialog gets its
  // value there.
  MT_item_s& start = items[base + 9];
  MT_initialize_item(&start, MT_KIND_SHOW_HOOK, "");
  start.dialog_fn = UI_VERIFY__dialog_started;
  start.dialog_client = v;
  MT_item_s& close = items[base + 10];
  MT_initialize_item(&close, MT_KIND_CLOSE_HOOK, "");
  close.dialog_fn = UI_VERIFY__dialog_closed_cb;
  close.dialog_client = v;
  // The selection of path events on the Replay page.
  SEL_bind_selection_item(&items[base + 11], static_cast<ZQUI_selection_s*>(v->selection));
  (void)count;

  // The page buttons and the initial sensitivity.
  for (int id : {UI_VERIFY_ITEM_FACET_ROW_3D, UI_VERIFY_ITEM_FACET_ROW_2D, UI_VERIFY_ITEM_THICKNESS_3D,
                 UI_VERIFY_ITEM_RESET_3D, UI_VERIFY_ITEM_DISPLAY_OPTIONS, UI_VERIFY_ITEM_WINDOW_ROW, UI_VERIFY_ITEM_THICKNESS_2D, UI_VERIFY_ITEM_RESET_2D,
                 UI_VERIFY_ITEM_STATIC_ROW, UI_VERIFY_ITEM_STATIC_THICKNESS})
    if (UI_VERIFY__index(v, id) >= 0) b.on(id, MT_REASON_ACTIVATED, UI_VERIFY__item_activated);
  // Greyed from the start, whatever the first page is. The index test leaves out the Static ids
  // when that page is not offered, as in the loop above.
  for (int id : {UI_VERIFY_ITEM_FACETS_2D, UI_VERIFY_ITEM_WINDOW_ROW, UI_VERIFY_ITEM_FACET_ROW_2D,
                 UI_VERIFY_ITEM_THICKNESS_2D, UI_VERIFY_ITEM_STATIC_THICKNESS, UI_VERIFY_ITEM_GOUGE_AREAS,
                 UI_VERIFY_ITEM_EXCESS})
    if (UI_VERIFY__index(v, id) >= 0) b.insensitive(id);
}

// ---- the dialog's start -------------------------------------------------------------

int UI_VERIFY__dialog_started(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_VERIFY_s* v = record_of(client);
  // Sets up once for each showing: dialog_loop clears the flag before it opens the dialog, and it
  // is set near the end of the work below.
  if (v->dialog_ready) return 0;
  v->dialog = cb->dialog;
  platform::callback_boundary(UI_VERIFY_kSourceFile, __LINE__, [&] {
    const int base = v->vcr_base;
    auto player = [&](bool sensitive) {
      for (int k = UI_VERIFY_VCR_SPEED; k <= UI_VERIFY_VCR_STOP; ++k)
        mtChangeItemSensitivity(v->dialog, base + k, sensitive);
    };
    // A load_state of 0 means that no operation could be loaded, so there is nothing to replay,
    // list or play. The tabs for material removal are greyed by the next test, which covers this
    // state too.
    if (v->load_state == 0) {
      UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_REPLAY, false);
      UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_LISTING, false);
      UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_PAGE_SCALE, false);
      player(false);
    }
    // Material removal needs both a loaded operation (1) and the library, so either one missing
    // greys the three pages. The Static id needs no test of its own, as UI_VERIFY__sensitive
    // ignores items not in the layout.
    if (v->load_state != 1 || !v->removal_available) {
      UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_2D, false);
      UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_3D, false);
      UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_STATIC, false);
    }
    // With -1 the load is run again now that v->dialog is set, and on the Replay page. It comes
    // before the scale limits because they are taken from listing_pages.
    if (v->load_state == -1) {
      UI_VERIFY__set_page(v, UI_VERIFY_REPLAY);
      UI_VERIFY__load_operation(v);
    }
    // The upper limit never drops below the lower one: 0 pages give the range 1 to 1, and 7 pages
    // give 1 to 7.
    MT_set_scale_limits(v->dialog, UI_VERIFY__index(v, UI_VERIFY_ITEM_PAGE_SCALE), 1,
                        v->listing_pages > 1 ? v->listing_pages : 1);
    UI_VERIFY__update_sensitivity(v);
    // Replay needs no switch of page. The other pages are brought to the front by dialog index,
    // hence the mapping of the page's item id.
    if (v->page != UI_VERIFY_REPLAY)
      MT_set_active_property_page(v->dialog, UI_VERIFY__index(v, v->page_items[v->page]));
    else if (v->load_state == 1)
      mtChangeItemSensitivity(v->dialog, base + UI_VERIFY_VCR_STOP, false);  // the player stands stopped
    UI_VERIFY__set_page(v, v->page);
    // Position 3 is "Extra Fine"; the other three resolutions stay visible.
    if (!UI_VERIFY__extra_fine_offered(v))
      MT_change_vis_within_item(v->dialog, UI_VERIFY__index(v, UI_VERIFY_ITEM_RESOLUTION), 3, false);
    // Set only after the steps above have succeeded. If one of them fails, the flag stays 0 and a
    // further call of the hook tries the set-up again.
    v->dialog_ready = 1;
    mtChangeDialogResizePolicy(v->dialog, false);
  }, [&](const host::Error& error) {
    // A second failure while the sensitivity is put right is dropped, so that the error which
    // started it still gets reported.
    try {
      UI_VERIFY__update_sensitivity(v);
    } catch (...) {
    }
    ERROR_report(error);
  });
  return 0;
}

// ---- the run ---------------------------------------------------------------------------

namespace {

// One error code serves for each failed undo call in the run; the text tells which step failed and
// on which mark.
[[noreturn]] void mark_failure(int line, const std::string& text) {
  ERROR_raise(UNDO_kNoSuchMark, UI_VERIFY_kSourceFile, line, text);
}

// What the run took from the host while the dialog loop runs, given back
// on every way out: the working indicator, the help context, the piece-part
// enforcement, the undo button, the interrupt lock level and the work
// buffers.
class RunHold {
 public:
  // Takes only the buffers; the rest follows in show_working and take. v->pool must therefore be
  // set before the run begins.
  RunHold(UI_VERIFY_s* v, int buffer_pairs) : v_(v), buffers_(v->pool, buffer_pairs) {}
  // Runs on success as well, after end_run has already been called. The flags and emptied
  // optionals leave nothing to do twice, and the enforcement comes back last.
  ~RunHold() {
    release();
    restore_piece_part();
  }
  RunHold(const RunHold&) = delete;
  RunHold& operator=(const RunHold&) = delete;

  // The working indicator, on from the dialog's start to the end of the
  // visualisation (whose ending switches it off as well).
  void show_working() { working_.emplace(); }
  void take() {
    help_.emplace(kReplayHelp);
    // The present setting is read before it is switched off, and the saved flag is raised only
    // afterwards, so restore_piece_part never acts on a value that was not read.
    piece_part_ = PART_ask_piece_part_enforcement();
    PART_set_piece_part_enforcement(false);
    piece_part_saved_ = true;
    // The answer tells whether the lock was taken here; end_run unlocks only in that case.
    undo_locked_ = lock_undo_button();
    abort_raised_.emplace();
  }
  // After the loop: the refine procedure and the interrupt lock level.
  void end_loop() {
    // The id is held by reference, so clearing it marks the procedure as removed and a second call
    // skips it.
    if (int& refine = UI_VERIFY__refine_workproc(); refine) {
      EVT_remove_workproc(refine);
      refine = 0;
    }
    abort_raised_.reset();
  }
  // The help context, the undo button, the refresh callback, the buffers,
  // then the end of the visualisation.
  void end_run() {
    end_loop();
    help_.reset();
    if (undo_locked_) unlock_undo_button();
    undo_locked_ = false;
    // The callback has v as its client, so it is taken off before the visualisation behind the
    // record is ended.
    if (v_->refresh_registered) DISP_remove_refresh_callback(UI_VERIFY__window_refresh_cb, v_);
    v_->refresh_registered = 0;
    buffers_.release();
    if (!ended_) {
      // Raised before the call, so that an error thrown by UI_VERIFY__end does not lead to a
      // second ending when release runs.
      ended_ = true;
      UI_VERIFY__end(v_);
    }
    working_.reset();
  }
  void restore_piece_part() {
    // Enforcement that was already off when the run began is left off. The flag then makes later
    // calls, including the destructor's, do nothing.
    if (piece_part_saved_ && piece_part_) PART_set_piece_part_enforcement(true);
    piece_part_saved_ = false;
  }
  // On the way out after an error: everything but the piece-part
  // enforcement, which comes back after the mark's changes are undone.
  void release() noexcept {
    platform::callback_boundary(UI_VERIFY_kSourceFile, __LINE__, [&] {
      end_run();
    }, platform::report);
  }

 private:
  UI_VERIFY_s* v_;
  std::optional<platform::WorkingIndicatorOn> working_;
  WorkBuffers buffers_;
  std::optional<platform::HelpContextGuard> help_;
  bool piece_part_ = false;
  bool piece_part_saved_ = false;
  bool undo_locked_ = false;
  std::optional<platform::AbortLockRaised> abort_raised_;
  bool ended_ = false;
};

// The two calls report success in opposite ways: the undo by a true value, the deletion by 0. When
// the undo fails, the error leaves here and the mark is not deleted.
void undo_and_delete(UNDO_mark_t mark) {
  if (!UNDO_ZQ_undo_to_mark(mark, nullptr))
    mark_failure(__LINE__, host::fill_message("Failed to undo to mark %d", {std::to_string(mark)}));
  if (UNDO_ZQ_delete_mark(mark, nullptr) != 0)
    mark_failure(__LINE__, host::fill_message("Failed to delete mark %d", {std::to_string(mark)}));
}

// Step 9: the first operation that loads becomes current.
void load_first(UI_VERIFY_s* v) {
  // Stays 0 when the list is empty or no operation loads. Otherwise it takes the first nonzero
  // answer, which UI_VERIFY__dialog_started later reads as 1 or -1.
  v->load_state = 0;
  for (RING_node_s* node = v->objects ? v->objects->first : nullptr; node; node = node->next) {
    UI_VERIFY__make_current(v, node);
    v->oper_opened = 0;
    // oper_opened records that the operation was opened here. One that was already open for
    // display is therefore not closed again when its load fails.
    if (v->from_navigator && TOPR_is_turning(v->current_oper) && !TOPR_is_open_for_display(v->current_oper)) {
      UI_VERIFY__open_turning(v->current_oper);
      v->oper_opened = 1;
    }
    const int answer = UI_VERIFY__load_operation(v);
    // The search ends with the operation still current and, if it was opened above, still open.
    if (answer != 0) {
      v->load_state = answer;
      return;
    }
    if (v->oper_opened) UI_VERIFY__close_turning(v->current_oper);
    v->oper_opened = 0;
    // The path of an operation that did not load is discarded before the next one is tried;
    // clearing the pointer keeps later code from using it.
    OPR_delete_path_and_link(v->path);
    v->path = nullptr;
  }
  // Reached only when nothing loaded. With no current operation, UI_VERIFY__run skips the
  // conversion data and leaves oper_loaded alone.
  UI_VERIFY__make_current(v, nullptr);
}

// Step 12: the dialog until OK or Cancel; true for OK.
bool dialog_loop(UI_VERIFY_s* v, std::vector<MT_item_s>& items) {
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  attrs.flags = MT_DLG_FLAG_STANDARD | MT_DLG_FLAG_GEOMETRY_FEEDBACK;
  for (;;) {
    // Each showing is a new dialog built from the same items, so the start hook has to do its
    // set-up again.
    v->dialog_ready = 0;
    // Taken anew for each showing, so the dialog returns on the page in use when a sub-dialog was
    // asked for.
    attrs.active_page = UI_VERIFY__index(v, v->page_items[v->page]);
    const int answer = mtDialogExtended(kCue, platform::translate(kTitle).c_str(), static_cast<int>(items.size()),
                                        items.data(), &attrs);
    // The handle is of no use once the call has returned. Without one, UI_VERIFY__sensitive does
    // nothing, which covers calls made while a sub-dialog is up.
    v->dialog = nullptr;
    if (answer == MT_ANSWER_OK) return true;
    if (answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL) return false;
    // The check options of the Replay page (15) and of the collision rows
    // (49, or 30 as the row's own index): their sub-dialog's OK shows the
    // dialog again, its Cancel ends the visualisation as a cancel. Any other
    // answer shows the dialog again.
    int sub = MT_ANSWER_OK;
    if (answer == UI_VERIFY_kCheckOptionsAnswer) {
      sub = UI_VERIFY__gouge_options_dialog(v);
      // New gouge options set the check up again for the operation shown.
      if (sub == MT_ANSWER_OK && v->page == UI_VERIFY_REPLAY && v->current_oper) UI_VERIFY__start_gouge_check(v);
    }
    else if (answer == UI_VERIFY_kCollisionOptionsAnswer || answer == UI_VERIFY_ITEM_COLLISION_ROW_3D)
      sub = UI_VERIFY__collision_options_dialog(v);
    // sub is in the toolkit's codes and is converted before the comparison. It is still OK when no
    // sub-dialog ran, and the loop goes round.
    if (UI_CAM_answer_of_toolkit(sub) == UI_CAM_kAnswerCancel) return false;
  }
}

}  // namespace

int UI_VERIFY__run(UI_VERIFY_s* v) {
  // The answer is 1 here and at the end, after OK and Cancel alike, so callers cannot tell the
  // outcome from it; errors other than the blank dialog's Cancel leave as exceptions.
  if (!v) return 1;
  const bool with_static = CP_ask_visualize_show_static();
  // Set before all else because the layout, the index mapping and the number of work buffers
  // depend on it.
  v->vcr_base = with_static ? UI_VERIFY_kVcrBaseWithStatic : UI_VERIFY_kVcrBaseWithoutStatic;
  // Declared before the items, so it is destroyed after them. From here on, leaving by any path
  // ends the visualisation.
  RunHold hold(v, with_static ? 5 : 4);

  // Preferences and start values.
  v->prefs = UI_VERIFY__read_preferences(v);
  UI_VERIFY__create_static_state(v);
  v->previous_page = -1;
  v->tool_display_mode = v->prefs->tool_display;
  v->show_2d_ipw = v->prefs->removal_2d_active;
  v->motion_display = 0;
  v->motion_count = 10;
  v->pause_each_level = 0;
  // Kept within 1 to 10: a preference of 0 gives 1, 14 gives 10, and 5 stays 5.
  v->speed = v->prefs->anim_speed < 1 ? 1 : v->prefs->anim_speed > 10 ? 10 : v->prefs->anim_speed;
  v->excess_tol = v->prefs->excess_tol;
  v->gouge_tol = v->prefs->gouge_tol;
  v->static_resolution = v->prefs->static_resolution;
  v->gouge_colour = v->prefs->gouge_colour;
  v->collision_colour = v->prefs->collision_colour;
  v->collision_tol = v->prefs->collision_tol;
  v->gouge_check = v->list_gouges = v->display_gouges = v->gouge_check_holder = v->gouge_displayed = 0;
  v->refresh_between_gouges = v->prefs->refresh;
  v->suppress_2d = 0;
  v->save_ipw_component = CP_ask_save_ipw_facet_model() ? 1 : 0;
  v->generate_ipw_2d = v->prefs->ipw_type;
  v->displayed_level = -1;
  v->removal_started = 0;
  v->menubar_normal = 1;
  v->restart_at_first = 1;
  v->restart_at_last = 0;
  v->tool_data_ready = 0;

  v->removal_available = UI_VERIFY__init_library() ? 1 : 0;
  v->dialog_ready = 0;
  v->page_items[0] = UI_VERIFY_ITEM_REPLAY;
  v->page_items[1] = UI_VERIFY_ITEM_3D;
  v->page_items[2] = UI_VERIFY_ITEM_2D;
  // 0 stands for "no such page", and page_selected passes over it.
  v->page_items[3] = with_static ? UI_VERIFY_ITEM_STATIC : 0;
  v->dynamic_2d_available = v->removal_available && NCHSC_IsDisplay_supported();
  v->refresh_registered = 0;

  // The full size is needed up front, as the builder writes to places and does not append. It must
  // agree with vcr_base, from which the player's places are counted.
  std::vector<MT_item_s> items(with_static ? UI_VERIFY_kItemsWithStatic : UI_VERIFY_kItemsWithoutStatic);
  UI_VERIFY__build_items(v, items.data(), static_cast<int>(items.size()));

  hold.show_working();
  // Set before an operation is loaded, so that a cancel or an error can take back changes made by
  // the loading as well as by the dialog. If setting it fails, there is nothing to undo, and the
  // error leaves with hold cleaning up.
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_INVISIBLE, kMarkName);
  if (mark == UNDO_kNoMark) mark_failure(__LINE__, "Failed to set mark");

  // True for OK. An error takes back what the mark holds and goes on; the
  // blank dialog's Cancel ends the visualisation as a cancel.
  const bool ok = platform::callback_boundary(UI_VERIFY_kSourceFile, __LINE__, [&] {
    v->load_state = 0;
    if (v->from_navigator) UI_VERIFY__register_navigator_cb(v, UI_VERIFY__navigator_selection);
    load_first(v);
    if (v->current_oper) {
      UI_VERIFY__fill_convert_data(v);
      v->oper_loaded = 1;
    }
    // The host's settings are changed only once loading is over, just before the dialog; an error
    // during loading finds none of them to give back.
    hold.take();
    if (UNDO_ZQ_set_mark_importance(mark) != 0)
      mark_failure(__LINE__, host::fill_message("Failed to set mark (%d) important", {std::to_string(mark)}));
    const bool answered_ok = dialog_loop(v, items);
    hold.end_run();
    return answered_ok;
  }, [&](const host::Error& error) {
    // The visualisation ends first and its callbacks come off, and only then are the changes
    // undone beneath it.
    hold.release();
    // The blank dialog's Cancel is reported and returns false, so the mark is undone in the common
    // cancel branch below. Any other error is undone here, because throwing it on skips that
    // branch.
    if (error.code() != UI_VERIFY_kBlankCancelled) {
      undo_and_delete(mark);
      hold.restore_piece_part();
      throw error;
    }
    ERROR_report(error);
    return false;
  });

  if (ok) {
    if (v->from_navigator && v->current_oper && v->navigator_changed)
      UI_ONT_select_single_node(v->navigator, v->current_oper);
    // After OK the mark is kept and only its importance goes back to what it was; the changes made
    // in the run stand.
    const int err_code = UNDO_ZQ_restore_mark_importance(mark);
    HOST_ASSERT(err_code == 0);
  } else {
    undo_and_delete(mark);
  }
  // Comes after the undo on the cancel path, as it does in the error handler, so the undo runs
  // with the enforcement still off.
  hold.restore_piece_part();
  DSS_REFRSH_refresh_display();
  if (ok && v->navigator) UI_ONT_refresh_all_trees(v->navigator);
  // Applies only to runs without a navigator, and after OK and Cancel alike. Closing before
  // opening leaves the turning operation open at the end.
  if (!v->navigator && v->current_oper && TOPR_is_turning(v->current_oper)) {
    UI_VERIFY__close_turning(v->current_oper);
    UI_VERIFY__open_turning(v->current_oper);
  }
  return 1;
}
