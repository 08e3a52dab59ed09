// The user-defined tracking points of milling tools and the tool dialog's
// button that opens them (item 8055).
#include "tools/ui_tool_trackpoints.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/events.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/hole_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/trackpoint.hpp"
#include "host/geom/update.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/easy_tree_list.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"

namespace {

using ZQS::MILL_TRACKPOINT;
using ZQS::PARAM;

// Lets the user add, modify and delete the tracking points of a milling tool in a dialog, and
// supplies the tool dialog's button that opens it. UI_TOOL_edit_mill_trackpoints fills one shared
// context, binds the dialog's fields to it and loops until the dialog is closed. The toolkit
// callbacks find that context through tp_g_trackpoints: they read the typed values into the
// record, store the record in a point object or load another point into it, then refresh the
// fields. They do nothing to the points while the context has no record.
constexpr double kTpZero = 1e-10;
constexpr int kTpEntryCount = 14;
constexpr int kTpNameColumnWidth = 100;
constexpr const char* kTpTitle = "User Defined Tracking Points";
constexpr const char* kTpMessageTitle = "Trackpoint Definition";

// The toolkit indexes of the dialog's entries.
enum TpEntry : int {
  kTpDefinedLabel = 0,
  kTpTree = 1,
  kTpName = 2,
  kTpDiameter = 3,
  kTpDistance = 4,
  // Each toggle stands directly before its value field, because tp_toggle_changed reaches the
  // field as index + 1: 5 leads to 6, 7 to 8 and 9 to 10.
  kTpZToggle = 5,
  kTpZValue = 6,
  kTpAdjustToggle = 7,
  kTpAdjustValue = 8,
  kTpCutcomToggle = 9,
  kTpCutcomValue = 10,
  kTpButtons = 11,
  kTpOkHook = 12,
  kTpShowHook = 13,
};
// The values are the positions of the options set on the button box in tp_build_entries;
// tp_button_pressed compares the pressed option with them.
enum TpButton : int { kTpAdd = 0, kTpModify = 1, kTpDelete = 2 };

// The dialog context: one for the library (one dialog at a time).
struct TpTrackpointContext {
  // Kept equal to points.size(); adding and deleting must change both.
  int count = 0;
  PARAM* tool = nullptr;
  // Allocated in the pool below. The dialog items point at its fields, so it is overwritten in
  // place and not replaced while the dialog is up.
  UI_TRACKPOINT_rec_s* rec = nullptr;
  CMEM_pool_s* pool = nullptr;
  std::vector<unsigned> points;  // the points, in list order
  // Null until a callback delivers it; the display helpers then return without doing anything.
  MT_dialog_s* dialog = nullptr;
  ZQS::EASYTL_app* app = nullptr;
  int tree_index = kTpTree;
  // The text item is bound to this string, while the record keeps a fixed character array, so each
  // change of the name has to be copied to the other side.
  std::string name_text;  // the name field's text
};
TpTrackpointContext tp_g_trackpoints;

std::string tp_cut_name(const std::string& name) { return name.substr(0, UI_TOOL_kTrackpointNameLength); }

void tp_set_rec_name(UI_TRACKPOINT_rec_s& rec, const std::string& name) {
  const std::string cut = tp_cut_name(name);
  // Clearing the whole array first ends the text and leaves no tail of a longer earlier name.
  std::memset(rec.name, 0, sizeof rec.name);
  std::memcpy(rec.name, cut.data(), cut.size());
}

// All numbers 0, the name "TRACKING_POINT_%d" with the count + 1.
void tp_clear_rec(TpTrackpointContext& c) {
  UI_TRACKPOINT_rec_s& r = *c.rec;
  r = UI_TRACKPOINT_rec_s{};
  tp_set_rec_name(r, platform::format("TRACKING_POINT_%d", c.count + 1));
  c.name_text = r.name;
}

void tp_load_point(TpTrackpointContext& c, unsigned tag) {
  const MILL_TRACKPOINT* p = ZQS::MILL_TRACKPOINT_ask(tag);
  if (!p) {
    // A tag that no longer leads to a tracking point shows a fresh record instead of stale values.
    tp_clear_rec(c);
    return;
  }
  UI_TRACKPOINT_rec_s& r = *c.rec;
  r.z_offset_on = p->ask_z_offset_flag() ? 1 : 0;
  r.adjust_on = p->ask_adjust_flag() ? 1 : 0;
  r.cutcom_on = p->ask_cutcom_flag() ? 1 : 0;
  r.adjust_register = p->ask_adjust_register();
  r.cutcom_register = p->ask_cutcom_register();
  r.diameter = p->ask_diameter();
  r.distance = p->ask_distance();
  r.z_offset = p->ask_z_offset();
  // Ties the record to this point: Modify and Delete act on the tag held here, not on the selected
  // tree row.
  r.point = tag;
  tp_set_rec_name(r, p->name());
  c.name_text = r.name;
}

// The typed values into the record (the name cut to 32 characters).
void tp_read_values(TpTrackpointContext& c) {
  if (c.dialog) MT_update_dialog_data(c.dialog);
  tp_set_rec_name(*c.rec, c.name_text);
  // The cut name goes back to the field, so the user sees the name that will be stored.
  c.name_text = c.rec->name;
}

void tp_show_values(TpTrackpointContext& c) {
  if (!c.dialog) return;
  mtUpdateItemValues(c.dialog);
}

void tp_set_sensitivities(TpTrackpointContext& c) {
  if (!c.dialog) return;
  mtChangeItemSensitivity(c.dialog, kTpZValue, c.rec->z_offset_on != 0);
  mtChangeItemSensitivity(c.dialog, kTpAdjustValue, c.rec->adjust_on != 0);
  mtChangeItemSensitivity(c.dialog, kTpCutcomValue, c.rec->cutcom_on != 0);
  // Both need an existing point, so an empty list leaves only Add available.
  MT_set_option_sensitivity(c.dialog, kTpButtons, kTpModify, c.count > 0);
  MT_set_option_sensitivity(c.dialog, kTpButtons, kTpDelete, c.count > 0);
}

// Leaves out the point being modified, which would otherwise clash with its own name; tp_add_point
// passes 0 to compare against the whole list.
std::vector<std::string> tp_names_except(const TpTrackpointContext& c, unsigned except) {
  std::vector<std::string> names;
  for (unsigned tag : c.points)
    if (tag != except)
      if (const MILL_TRACKPOINT* p = ZQS::MILL_TRACKPOINT_ask(tag)) names.push_back(p->name());
  return names;
}

// The record's name made unique against the other points; the status area
// says so when it changed.
void tp_make_name_unique(TpTrackpointContext& c, unsigned except) {
  bool changed = false;
  const std::string name = UI_TOOL_unique_trackpoint_name(c.rec->name, tp_names_except(c, except), &changed);
  if (!changed) return;
  tp_set_rec_name(*c.rec, name);
  c.name_text = c.rec->name;
  mtStatusAreaImmediate("Duplicate name.  Unique name generated.");
}

// The record into a point; a value the point holds already is not written
// again. Answers whether anything changed.
bool tp_store_rec(const UI_TRACKPOINT_rec_s& r, MILL_TRACKPOINT& p) {
  bool changed = false;
  // Compares exactly, without a tolerance, so even the smallest edit is stored and counts as a
  // change.
  auto differs = [](double a, double b) { return a != b; };
  if (differs(p.ask_diameter(), r.diameter)) p.set_diameter(r.diameter), changed = true;
  if (differs(p.ask_distance(), r.distance)) p.set_distance(r.distance), changed = true;
  if (differs(p.ask_z_offset(), r.z_offset)) p.set_z_offset(r.z_offset), changed = true;
  if (p.ask_z_offset_flag() != (r.z_offset_on != 0)) p.set_z_offset_flag(r.z_offset_on != 0), changed = true;
  if (p.ask_adjust_register() != r.adjust_register) p.set_adjust_register(r.adjust_register), changed = true;
  if (p.ask_adjust_flag() != (r.adjust_on != 0)) p.set_adjust_flag(r.adjust_on != 0), changed = true;
  if (p.ask_cutcom_register() != r.cutcom_register) p.set_cutcom_register(r.cutcom_register), changed = true;
  if (p.ask_cutcom_flag() != (r.cutcom_on != 0)) p.set_cutcom_flag(r.cutcom_on != 0), changed = true;
  if (p.name() != r.name) p.set_name(r.name), changed = true;
  return changed;
}

// Each operation that uses the point is told that its list 1061 changed.
void tp_notify_referrers(unsigned point) {
  const int key = RM_TRACKPOINT_REFERRERS;
  const int count = rm503(&point, &key);
  const int selector = 1;
  // The relation index starts at 1 and runs up to and including the count.
  for (int k = 1; k <= count; ++k) {
    const unsigned referrer = rm407(&point, &key, &k, &selector);
    auto* object = dynamic_cast<PARAM*>(OM_ask_object_of_tag(referrer));
    if (CAM_is_operation(object)) object->notify_change(2, TRACKPOINT_USED_ATT);
  }
}

void tp_add_point(TpTrackpointContext& c) {
  if (!c.tool) return;
  if (c.count > 0) tp_make_name_unique(c, 0);
  MILL_TRACKPOINT* p = ZQS::MILL_TRACKPOINTFactory::object(c.tool);
  // The new point receives its values before its tag is appended to the tool's list.
  tp_store_rec(*c.rec, *p);
  const ZQS::Tag tag = p->GetTag();
  c.tool->append_tags(TRACKPOINT_LIST_ATT, 1, &tag);
  // Listed before its row is selected, since tp_row_selected ignores a key that is not in this
  // list.
  c.points.push_back(tag);
  ++c.count;
  // The record now stands for the new point, so an OK right after Add finds it unchanged and does
  // not create a second one.
  c.rec->point = tag;
  if (c.app) {
    c.app->AddRow(tag, p->name().c_str());
    c.app->SelectRow(tag);
  }
}

void tp_modify_point(TpTrackpointContext& c) {
  // Looked up by the record's tag; without a point behind it there is nothing to modify.
  MILL_TRACKPOINT* p = ZQS::MILL_TRACKPOINT_ask(c.rec->point);
  if (!p) return;
  if (c.count > 0) tp_make_name_unique(c, c.rec->point);
  // A point stored unchanged changes nothing, so its users are not told.
  if (!tp_store_rec(*c.rec, *p)) return;
  tp_notify_referrers(c.rec->point);
  if (c.app) c.app->SetCellText(c.rec->point, 0, p->name().c_str());
}

void tp_delete_point(TpTrackpointContext& c) {
  const unsigned shown = c.rec->point;
  const auto it = std::find(c.points.begin(), c.points.end(), shown);
  if (shown == 0 || it == c.points.end()) return;
  // The point to show next is the following one, else the preceding one, else 0 for none. With
  // points 11, 12, 13, deleting 12 shows 13 and deleting 13 shows 12. It is picked before the
  // erase, which invalidates the iterator.
  unsigned next = 0;
  if (it + 1 != c.points.end())
    next = *(it + 1);
  else if (it != c.points.begin())
    next = *(it - 1);
  c.points.erase(it);
  UPDATE_log_entity_to_delete(shown);
  UPDATE_do_update();
  if (c.app) c.app->DeleteRow(shown);
  // Lowered before tp_clear_rec, which numbers the default name from it: deleting the last
  // remaining point offers TRACKING_POINT_1, not TRACKING_POINT_2.
  --c.count;
  if (next != 0)
    tp_load_point(c, next);
  else
    tp_clear_rec(c);
  if (c.app) c.app->SelectRow(next);
}

int tp_button_pressed(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  TpTrackpointContext& c = tp_g_trackpoints;
  if (!cb || !call || !c.rec) return 0;
  c.dialog = cb->dialog;
  // Must come before the switch, so that Add and Modify store what is typed at that moment; Delete
  // then replaces these values with those of the next point.
  tp_read_values(c);
  switch (call->int_value) {
    case kTpAdd: tp_add_point(c); break;
    case kTpModify: tp_modify_point(c); break;
    case kTpDelete: tp_delete_point(c); break;
    default: break;
  }
  // The action may have changed the record, through a generated unique name or a newly loaded
  // point, so fields and sensitivities are refreshed after it.
  tp_show_values(c);
  tp_set_sensitivities(c);
  return 1;
}

int tp_toggle_changed(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  TpTrackpointContext& c = tp_g_trackpoints;
  if (!cb || !call || !c.rec) return 0;
  // The flag is stored at once as 0 or 1, but reaches the point only through Add, Modify or OK.
  const int on = call->int_value != 0 ? 1 : 0;
  switch (cb->index) {
    case kTpZToggle: c.rec->z_offset_on = on; break;
    case kTpAdjustToggle: c.rec->adjust_on = on; break;
    case kTpCutcomToggle: c.rec->cutcom_on = on; break;
    default: return 1;
  }
  if (cb->dialog) mtChangeItemSensitivity(cb->dialog, cb->index + 1, on != 0);
  return 1;
}

void tp_row_selected(void*, std::uint32_t key) {
  TpTrackpointContext& c = tp_g_trackpoints;
  // Keys that are not listed points, such as the 0 selected after the last deletion, leave the
  // record alone.
  if (!c.rec || std::find(c.points.begin(), c.points.end(), key) == c.points.end()) return;
  tp_load_point(c, key);
  tp_show_values(c);
  tp_set_sensitivities(c);
}

// The tree is filled each time the dialog comes up.
int tp_dialog_shown(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  TpTrackpointContext& c = tp_g_trackpoints;
  if (!cb || !c.rec) return 0;
  c.dialog = cb->dialog;
  // The loop in UI_TOOL_edit_mill_trackpoints can bring the dialog up again, so the list of the
  // previous showing is removed first.
  if (c.app) c.app->Delete();
  c.app = ZQS::EASYTL_appFactory::Create("TRACKING POINT");
  c.app->AddColumn("TRACKING POINT", kTpNameColumnWidth);
  c.app->SetSelectionCallback(tp_row_selected, nullptr);
  for (unsigned tag : c.points)
    if (const MILL_TRACKPOINT* p = ZQS::MILL_TRACKPOINT_ask(tag)) c.app->AddRow(tag, p->name().c_str());
  // Selects the last point, the same one that is loaded when editing starts.
  if (!c.points.empty()) c.app->SelectRow(c.points.back());
  tp_set_sensitivities(c);
  return 1;
}

int tp_dialog_ok(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  TpTrackpointContext& c = tp_g_trackpoints;
  if (!c.rec) return 1;
  if (cb) c.dialog = cb->dialog;
  tp_read_values(c);
  // With points present, OK works like Modify on the shown one. With none, it adds a point only if
  // a diameter or distance was entered, so accepting an untouched dialog creates nothing.
  if (c.count > 0) {
    tp_modify_point(c);
  } else if (std::fabs(c.rec->diameter) > kTpZero || std::fabs(c.rec->distance) > kTpZero) {
    tp_add_point(c);
  }
  return 1;
}

// Binds the items to the addresses of the record and the name text, so both must stay in place
// until the dialog returns.
void tp_build_entries(TpTrackpointContext& c, MT_item_s* items) {
  UI_TRACKPOINT_rec_s& r = *c.rec;
  struct Row {
    int kind;
    const char* label;
  };
  // The rows stand in the order of TpEntry, because the position in the array is the entry's
  // toolkit index.
  const Row rows[kTpEntryCount] = {
      {MT_KIND_LABEL, "Defined Trackpoints"}, {MT_KIND_TREE, ""},          {MT_KIND_STRING, "Name"},
      {MT_KIND_REAL, "Diameter"},             {MT_KIND_REAL, "Distance"},  {MT_KIND_TOGGLE, "Z Offset"},
      {MT_KIND_REAL, ""},                     {MT_KIND_TOGGLE, "##10Adjust"}, {MT_KIND_INTEGER, ""},
      {MT_KIND_TOGGLE, "Cutcom"},             {MT_KIND_INTEGER, ""},       {MT_KIND_BUTTON_BOX, ""},
      {MT_KIND_OK_HOOK, ""},                  {MT_KIND_SHOW_HOOK, ""},
  };
  for (int k = 0; k < kTpEntryCount; ++k) MT_initialize_item(&items[k], rows[k].kind, rows[k].label);
  items[kTpName].text_value = &c.name_text;
  items[kTpDiameter].real_value = &r.diameter;
  items[kTpDistance].real_value = &r.distance;
  items[kTpZToggle].int_value = &r.z_offset_on;
  items[kTpZValue].real_value = &r.z_offset;
  items[kTpAdjustToggle].int_value = &r.adjust_on;
  items[kTpAdjustValue].int_value = &r.adjust_register;
  items[kTpCutcomToggle].int_value = &r.cutcom_on;
  items[kTpCutcomValue].int_value = &r.cutcom_register;
  // Set on the items themselves, as tp_set_sensitivities needs a dialog and none is up yet.
  items[kTpZValue].sensitive = r.z_offset_on != 0;
  items[kTpAdjustValue].sensitive = r.adjust_on != 0;
  items[kTpCutcomValue].sensitive = r.cutcom_on != 0;
  for (int toggle : {kTpZToggle, kTpAdjustToggle, kTpCutcomToggle})
    MT_add_callback(&items[toggle], MT_REASON_VALUE_CHANGED, tp_toggle_changed, nullptr);
  items[kTpButtons].options = {"Add", "Modify", "Delete"};
  MT_add_callback(&items[kTpButtons], MT_REASON_ACTIVATED, tp_button_pressed, nullptr);
  items[kTpOkHook].dialog_fn = tp_dialog_ok;
  items[kTpShowHook].dialog_fn = tp_dialog_shown;
}

// The context goes with the dialog, on every way out.
struct TpContextReset {
  ~TpContextReset() {
    TpTrackpointContext& c = tp_g_trackpoints;
    if (c.app) c.app->Delete();
    // The record lies in this pool, so the context is reset right after and keeps no pointer to
    // it.
    if (c.pool) CMEM_private_delete_pool(c.pool);
    c = TpTrackpointContext{};
  }
};

}  // namespace

// Returns a free name as it is; for a taken one it counts up a number after the last underscore
// until the result is free. "TP_7" becomes "TP_8" if that is free, and "TP" becomes "TP_0".
std::string UI_TOOL_unique_trackpoint_name(const std::string& name, const std::vector<std::string>& taken,
                                           bool* changed) {
  if (changed) *changed = false;
  auto used = [&taken](const std::string& candidate) {
    return std::find(taken.begin(), taken.end(), candidate) != taken.end();
  };
  if (!used(name)) return name;
  std::string stem = name;
  long long start = 0;
  // Only a tail of digits counts as a number: "TP_A" keeps its whole text as the stem and tries
  // "TP_A_0". An empty tail passes as digits, so "TP_" continues with "TP_0".
  if (const std::size_t cut = name.rfind('_'); cut != std::string::npos) {
    const std::string tail = name.substr(cut + 1);
    const bool digits = std::all_of(tail.begin(), tail.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    int number = 0;
    // A number too large for an int is not split off; the whole name becomes the stem and counting
    // starts at 0.
    const bool fits = tail.empty() ||
                      std::from_chars(tail.data(), tail.data() + tail.size(), number).ec == std::errc{};
    if (digits && fits) {
      start = tail.empty() ? 0 : number;
      stem = name.substr(0, cut);
    }
  }
  // Each taken name rules out one number at most: the search ends within
  // their count + 1 tries.
  for (long long n = start;; ++n) {
    const std::string suffix = "_" + std::to_string(n);
    // The stem is shortened, not the suffix, so the number that makes the name unique survives the
    // length limit: with 32 characters, "_10" leaves 29 for the stem.
    const std::size_t room = suffix.size() < static_cast<std::size_t>(UI_TOOL_kTrackpointNameLength)
                                 ? UI_TOOL_kTrackpointNameLength - suffix.size()
                                 : 0;
    const std::string candidate = stem.substr(0, room) + suffix;
    if (!used(candidate)) {
      if (changed) *changed = true;
      return candidate;
    }
  }
}

int UI_TOOL_edit_mill_trackpoints(PARAM* tool) {
  if (!CUTTER_is_tool(tool)) {
    mtErrorDialog(kTpMessageTitle, {"Invalid object type for Trackpoints."});
    return 0;
  }
  // Declared before the context is filled, so the early return for a missing record also deletes
  // the pool.
  const TpContextReset reset;
  TpTrackpointContext& c = tp_g_trackpoints;
  c = TpTrackpointContext{};
  c.pool = CMEM_private_create_pool("Tracking Points", 1024);
  c.rec = host::pool_new<UI_TRACKPOINT_rec_s>(c.pool, __FILE__, __LINE__);
  if (!c.rec) return 0;
  c.tool = tool;
  // Tags that do not lead to a tracking point are left out, so the count covers only points that
  // can be shown.
  for (ZQS::Tag tag : tool->ask_tag_list(TRACKPOINT_LIST_ATT))
    if (ZQS::MILL_TRACKPOINT_ask(tag)) c.points.push_back(tag);
  c.count = static_cast<int>(c.points.size());
  if (c.points.empty())
    tp_clear_rec(c);
  else
    tp_load_point(c, c.points.back());
  const platform::HelpContextGuard help("UI_CAM_TRACK_POINT");
  // Other answers bring the dialog up again with items rebuilt from the record, which keeps the
  // values. Add, Modify and Delete have acted on the tool by then; Back and Cancel just end the
  // loop.
  for (;;) {
    MT_item_s items[kTpEntryCount];
    tp_build_entries(c, items);
    const int answer = mtDialogExtended("Specify Trackpoint Parameters", kTpTitle, kTpEntryCount, items, nullptr);
    if (answer == MT_ANSWER_OK || answer == MT_ANSWER_BACK || answer == MT_ANSWER_CANCEL) break;
  }
  return 0;
}

void* UI_CUTTER__cre_trackpoint(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(int, dialog);
}

// Takes one entry and returns the next free index; without an entry array the index comes back
// unchanged.
int UI_CUTTER__bld_trackpoint(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  if (!entries) return index;
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, "Tracking Points");
  return index + 1;
}

int UI_CUTTER__act_trackpoint(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int) {
  // An object that is not a tool is refused with a message by the called function, so no check is
  // needed here.
  UI_TOOL_edit_mill_trackpoints(UI_PARAM_item_object(dialog));
  return 0;
}

// The initialisers are matched by position, so the create, build and action functions must keep
// their places.
constexpr UI_PARAM_item_ops_s UI_CUTTER_trackpoint_ops = {UI_CUTTER__cre_trackpoint, nullptr, UI_PARAM__do_nothing,
                                                          UI_PARAM__do_nothing,      UI_CUTTER__bld_trackpoint,
                                                          UI_CUTTER__act_trackpoint};
