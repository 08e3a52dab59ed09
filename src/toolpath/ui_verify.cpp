// The UI_VERIFY class: its table, the record's creation and destruction,
// and the operations that give it objects (set, add, the navigator's
// selection, program order).
#include "toolpath/ui_verify.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/ui_cstd.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/open_set.hpp"
#include "host/ring.hpp"
#include "host/toolkit/selection_record.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_setup_toolpath.hpp"
#include "toolpath/ui_verify_internal.hpp"

namespace {

UI_VERIFY_descriptor_s g_descriptor;

template <class Fn>
void set_entry(int entry, Fn fn) {
  g_descriptor.entries[entry].operation = reinterpret_cast<void (*)()>(fn);
}

// Replaces the base destroy: the conversion data go first, then the record.
void destroy(UI_VERIFY_s* v) {
  if (!v) return;
  if (v->convert_data) CMEM_private_free_in_pool(v->pool, v->convert_data);
  v->convert_data = nullptr;
  if (v->selection) CMEM_private_free_in_pool(v->pool, v->selection);
  v->selection = nullptr;
  if (auto base = reinterpret_cast<void (*)(UI_VERIFY_s*)>(OBJECT_ask_descriptor()->entries[2].operation)) base(v);
  CMEM_private_free_in_pool(v->pool, v);
}

void tolerances_of(ZQS::PARAM* operation, double* intol, double* outtol) {
  const ZQS::Pair tol = operation->ask_pair(PARAM_ATT_TOLERANCES);
  *intol = tol[0];
  *outtol = tol[1];
}

// The ring of the objects, made anew (the old one deleted).
void new_objects(UI_VERIFY_s* v) {
  if (v->objects) RING_delete(v->objects);
  v->objects = RING_create_in_pool_private(v->pool, __FILE__, __LINE__);
  v->current_node = nullptr;
  v->current_oper = nullptr;
}

}  // namespace

void UI_VERIFY__set_object(UI_VERIFY_s* v, ZQS::PARAM* object) {
  if (!v) return;
  new_objects(v);
  v->from_navigator = 0;
  if (!object) return;
  v->current_node = RING_append(v->objects, RING_KIND_OBJECT, object);
  v->current_oper = object;
  tolerances_of(object, &v->intol_min, &v->outtol_min);
}

void UI_VERIFY__add_object(UI_VERIFY_s* v, ZQS::PARAM* object) {
  if (!v) return;
  if (!v->objects) return UI_VERIFY__set_object(v, object);
  if (object) RING_append(v->objects, RING_KIND_OBJECT, object);
}

bool UI_VERIFY__is_turning_kind(int kind) { return kind >= 510 && kind <= 560 && kind % 10 == 0; }

bool UI_VERIFY__can_visualise(ZQS::PARAM* operation) {
  if (!operation || !OPR_is_operation(operation)) return false;
  const CAM_tool_path* path = OPR_ask_tool_path(operation);
  bool shown = false;
  if (path && path->first()) {
    // A motion after the first event.
    for (const PATH_event_s* e = CAM_tool_path::next(path->first()); e && !shown; e = CAM_tool_path::next(e))
      shown = e->kind == PATH_EVENT_MOTION;
  }
  shown = shown && (OPR_ask_tool(operation) || OPR_is_wire_edm(operation)) && !OPR_ask_excluded(operation);
  // The queries may have opened a turning operation: it is closed again.
  if (TOPR_is_open_for_display(operation)) TOPR_close_for_display(operation);
  return shown;
}

RING_header_s* UI_VERIFY__collect_navigator(UI_VERIFY_s* v) {
  v->has_special_oper = 0;
  v->mixed_turning = 0;
  RING_header_s* kept = RING_create_in_pool_private(v->pool, __FILE__, __LINE__);
  RING_header_s* selected = UI_ONT_ask_selected_nodes(v->navigator);
  RING_header_s* operations = UI_SETUP_collect_items(nullptr, selected);
  int previous_turning = -1;
  for (RING_node_s* node = operations ? operations->first : nullptr; node; node = node->next) {
    auto* object = static_cast<ZQS::PARAM*>(node->app_data);
    if (!OPR_is_operation(object) || !UI_VERIFY__can_visualise(object)) continue;
    RING_append(kept, RING_KIND_OBJECT, object);
    if (OPR_ask_special_kind(object)) v->has_special_oper = 1;
    const int turning = TOPR_is_turning(object) ? 1 : 0;
    if (previous_turning >= 0 && previous_turning != turning) v->mixed_turning = 1;
    previous_turning = turning;
  }
  RING_delete(operations);
  UI_ONT_free_selected_nodes_ring(selected);
  return kept;
}

void UI_VERIFY__set_navigator(UI_VERIFY_s* v, UI_ONT_s* navigator) {
  if (!v) return;
  v->navigator = navigator;
  if (v->objects) RING_delete(v->objects);
  v->current_node = nullptr;
  v->current_oper = nullptr;
  v->from_navigator = 1;
  v->objects = UI_VERIFY__collect_navigator(v);
  if (v->objects->count == 0) return;
  UI_VERIFY__program_order(v);
  v->current_node = v->objects->first;
  v->current_oper = v->objects->first ? static_cast<ZQS::PARAM*>(v->objects->first->app_data) : nullptr;
  v->oper_loaded = v->current_oper ? 1 : 0;
}

namespace {

// The listed operations not yet placed: a pair per node of the old list,
// its object and its place there, in one flat table homed by the object's
// address (an operation listed twice has two pairs, placed twice). The walk
// over the program looks up every member, thousands of them, and reads one
// short run of the table each, where a hash map reads a bucket and a node
// allocated per operation elsewhere.
struct PendingNode {
  const ZQS::PARAM* object = nullptr;
  std::uint32_t place = 0;  // in the old list, from 1: {null, 0} marks a free slot
  bool operator==(const PendingNode&) const = default;
};
struct PendingHome {
  std::size_t operator()(const PendingNode& node) const { return host::AddressHome{}(node.object); }
};
struct Pending {
  host::OpenSet<PendingNode, PendingHome> nodes;
  std::vector<RING_node_s*> list;     // the old list's nodes, in its order
  std::size_t left = 0;               // nodes not yet placed
  std::vector<std::uint32_t> places;  // the places found for one member
};

void order_members(UI_VERIFY_s* v, SETUP* setup, ZQS::PARAM* group, Pending& pending, RING_header_s* old_list,
                   RING_header_s* new_list) {
  for (ZQS::PARAM* member : setup->members(group)) {
    if (pending.left == 0) return;
    pending.places.clear();
    pending.nodes.find_in_run(host::AddressHome{}(member), [&](const PendingNode& node) {
      if (node.object == member) pending.places.push_back(node.place);
      return false;
    });
    // Its nodes in the old list's order.
    std::sort(pending.places.begin(), pending.places.end());
    for (const std::uint32_t place : pending.places) {
      RING_node_s* node = pending.list[place - 1];
      RING_append(new_list, node->app_kind, node->app_data);
      RING_disconnect_node(old_list, node);
      double intol = 0, outtol = 0;
      tolerances_of(member, &intol, &outtol);
      if (intol < v->intol_min) v->intol_min = intol;
      if (outtol < v->outtol_min) v->outtol_min = outtol;
      pending.nodes.erase({member, place});
      --pending.left;
    }
    if (!setup->members(member).empty()) order_members(v, setup, member, pending, old_list, new_list);
  }
}

}  // namespace

void UI_VERIFY__order_objects(UI_VERIFY_s* v, ZQS::PARAM* group, RING_header_s* old_list, RING_header_s* new_list) {
  SETUP* setup = group ? CAM_ask_setup_of_object(group) : nullptr;
  if (!v || !setup || !old_list || !new_list) return;
  // The old list is indexed once, so that the walk costs one look-up per member.
  Pending pending;
  for (RING_node_s* node = old_list->first; node; node = node->next) {
    pending.list.push_back(node);
    pending.nodes.insert({static_cast<const ZQS::PARAM*>(node->app_data), static_cast<std::uint32_t>(pending.list.size())});
  }
  pending.left = pending.list.size();
  order_members(v, setup, group, pending, old_list, new_list);
}

void UI_VERIFY__program_order(UI_VERIFY_s* v) {
  SETUP* setup = SETUP_ask_current_setup();
  ZQS::PARAM* root = setup ? setup->program_root() : nullptr;
  v->intol_min = 1e38;
  v->outtol_min = 1e38;
  RING_header_s* ordered = RING_create_in_pool_private(v->pool, __FILE__, __LINE__);
  if (root) UI_VERIFY__order_objects(v, root, v->objects, ordered);
  // What the program root does not hold goes with the old list.
  RING_delete(v->objects);
  v->objects = ordered;
  v->current_node = nullptr;
  v->current_oper = nullptr;
}

UI_VERIFY_descriptor_s* UI_VERIFY_ask_descriptor() {
  OBJECT_init_class();
  if (begin_class_setup(g_descriptor, OBJECT_ask_descriptor()->entries, OBJECT_kEntries, UI_VERIFY_kClassNumber)) {
    set_entry(UI_VERIFY_ENTRY_LIST, UI_CSTD__list);
    set_entry(UI_VERIFY_ENTRY_DESTROY, destroy);
    set_entry(UI_VERIFY_ENTRY_RUN, UI_VERIFY__run);
    set_entry(UI_VERIFY_ENTRY_SET_NAVIGATOR, UI_VERIFY__set_navigator);
    set_entry(UI_VERIFY_ENTRY_SET_OBJECT, UI_VERIFY__set_object);
    set_entry(UI_VERIFY_ENTRY_ADD_OBJECT, UI_VERIFY__add_object);
    set_entry(UI_VERIFY_ENTRY_ORDER_OBJECTS, UI_VERIFY__order_objects);
    set_entry(UI_VERIFY_ENTRY_LOAD_OPERATION, UI_VERIFY__load_operation);
    set_entry(UI_VERIFY_ENTRY_UNLOAD_OPERATION, UI_VERIFY__unload_operation);
    set_entry(UI_VERIFY_ENTRY_RELEASE_DISPLAYS, UI_VERIFY__release_displays);
    set_entry(UI_VERIFY_ENTRY_END, UI_VERIFY__end);
  }
  return &g_descriptor;
}

UI_VERIFY_s* UI_VERIFY_create(CMEM_pool_s* pool) {
  if (!pool) return nullptr;
  UI_VERIFY_s* v = HOST_POOL_NEW(UI_VERIFY_s, pool, UI_VERIFY_s{});
  if (!v) return nullptr;  // the pool is out of memory
  UI_VERIFY_convert_data_s* convert = HOST_POOL_NEW(UI_VERIFY_convert_data_s, pool);
  ZQUI_selection_s* selection = convert ? HOST_POOL_NEW(ZQUI_selection_s, pool) : nullptr;
  if (!selection) {
    if (convert) CMEM_private_free_in_pool(pool, convert);
    CMEM_private_free_in_pool(pool, v);
    return nullptr;
  }
  v->selection = selection;
  v->descriptor = UI_VERIFY_ask_descriptor()->entries;
  v->pool = pool;
  v->convert_data = convert;
  v->previous_page = -1;
  v->intol_min = v->outtol_min = 1e38;
  return v;
}

void UI_VERIFY__fill_convert_data(UI_VERIFY_s* v) {
  auto* convert = static_cast<UI_VERIFY_convert_data_s*>(v->convert_data);
  if (!convert || !v->current_oper) return;
  convert->decimals = CCD_ask_ged_dsp_dec();
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (!OPR_ask_msys(v->current_oper, convert->origin, convert->msys)) {
    std::copy(identity, identity + 9, convert->msys);
    std::fill(convert->origin, convert->origin + 3, 0.0);
  }
  convert->intol = 0.001;
  convert->outtol = 0.002;
  convert->tool = OPR_ask_tool(v->current_oper);
  // Operations of type 265 cut from the plunge centre when the option is on:
  // the tool is offset by what its radius exceeds the widest cut, unless
  // that cut already reaches the centre within the tolerances.
  v->tool_offset = 0.0;
  if (OPR_ask_type(v->current_oper) == 265 && convert->tool && UI_VERIFY__plunge_centre()) {
    const double radius = convert->tool->ask_real(PARAM_ATT_TOOL_DIAMETER) / 2.0;
    const double width = PMOP_ask_actual_max_cut_width(v->current_oper);
    if (width < radius - (v->intol_min + v->outtol_min) / 2.0) v->tool_offset = radius - width;
  }
  convert->tool_offset = v->tool_offset;
  v->tool_data_ready = 1;
}
