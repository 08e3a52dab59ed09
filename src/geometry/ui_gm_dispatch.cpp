// Entries 82 to 86 of the boundary-list dialog class: each item kind's own
// function, a fixed answer where the kind does nothing for that entry, and
// the base class for the generic ids, ids outside the kinds and the kinds
// without items (43, 44, 51).
#include <array>

#include "geometry/ui_gm_4axis.hpp"
#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_cycle.hpp"
#include "geometry/ui_gm_list_items.hpp"
#include "geometry/ui_gm_member_items.hpp"
#include "geometry/ui_gm_preview_items.hpp"
#include "geometry/ui_gm_turn_items.hpp"
#include "geometry/ui_gm_wedm_points.hpp"

namespace {

// Routes five operations on a dialog item (create, load, store, build, activate) to whatever
// serves the item's kind. An entry function reads the kind from the item's id and asks route_of
// whether the kind's own function, a fixed answer or the base class is due. For an own function it
// takes the slot from the table in kinds(); an empty slot or an id outside the kinds ends at the
// base class's descriptor entry. Routing and table are separate sources, so a change to a kind in
// one has to be checked against the other. The table stays constant once built.
constexpr int kCreate = 82, kLoad = 83, kStore = 84, kBuild = 85, kActivate = 86;

// Both ends belong to the range, so a single kind is written with the same number twice, as {5,
// 5}.
struct Range {
  int first, last;
};
using Ranges = std::initializer_list<Range>;

// Tests the ranges in turn, so they need no order, and an empty list gives false. With {{0, 2},
// {5, 5}}, kind 2 matches the first range, kind 5 the second, and kind 3 neither.
bool in(Ranges ranges, int kind) {
  for (const Range& r : ranges)
    if (kind >= r.first && kind <= r.last) return true;
  return false;
}

constexpr Range kNoItems[] = {{43, 44}, {51, 51}};

bool has_no_items(int kind) {
  for (const Range& r : kNoItems)
    if (kind >= r.first && kind <= r.last) return true;
  return false;
}

// The routing of one kind for one entry, as the class serves it.
UI_GM_route_s route_of(int entry, int kind) {
  using R = UI_GM_route_t;
  // Tested before the entry is looked at, so 43, 44 and 51 go to the base class for all five
  // entries. Without this line they would fall to the Own or Answer defaults below.
  if (has_no_items(kind)) return {R::Base, 0};
  switch (entry) {
    case kCreate:
    // Create and build have no fixed answers, which is why UI_GM__cre_item and UI_GM__bld_item
    // test for Own alone.
    case kBuild: return {R::Own, 0};
    case kLoad:
      // The fixed answer wins over the table: kinds 6 to 8 are given the list items' load function
      // in kinds(), yet a load through UI_GM__mto_item returns -2 without calling it.
      if (in({{6, 8}}, kind)) return {R::Answer, -2};
      if (in({{0, 2}, {5, 5}, {9, 10}, {12, 12}, {15, 16}, {21, 23}, {26, 29}, {39, 40}, {57, 61}}, kind))
        return {R::Answer, 1};
      return {R::Own, 0};
    case kStore:
      // Differs from the load case in two places: kinds 6 to 8 are stored by their own function
      // instead of answering, and so is kind 26, which answers 1 to a load.
      if (in({{0, 2}, {5, 5}, {9, 10}, {12, 12}, {15, 16}, {21, 23}, {27, 29}, {39, 40}, {57, 61}}, kind))
        return {R::Answer, 1};
      return {R::Own, 0};
    case kActivate:
      // The three outcomes are split by kind: 2 runs its own function, 5 answers -2, and 13, found
      // in neither list, answers 0. A new kind that has an activate function must be added here,
      // or its table slot is not reached.
      if (in({{0, 0}, {2, 2}, {4, 4}, {16, 16}, {22, 23}, {27, 28}, {45, 50}}, kind)) return {R::Own, 0};
      if (in({{1, 1}, {3, 3}, {5, 12}, {15, 15}, {29, 29}, {60, 61}}, kind)) return {R::Answer, -2};
      return {R::Answer, 0};
    default: return {R::Base, 0};
  }
}

// The kinds' own functions built so far; a null slot is served by the base class.
struct KindFunctions {
  // The rows of the table are filled by position in this order. Load and store have the same
  // signature, so swapping these two members would still compile while exchanging the functions of
  // every row that has both.
  void* (*create)(UI_CSTD_s*, UI_CSTD_custom_item_s*) = nullptr;
  int (*load)(UI_CSTD_s*, UI_CSTD_custom_item_s*) = nullptr;
  int (*store)(UI_CSTD_s*, UI_CSTD_custom_item_s*) = nullptr;
  int (*build)(UI_CSTD_s*, MT_item_s*, UI_CSTD_custom_item_s*, int) = nullptr;
  int (*activate)(UI_CSTD_s*, UI_CSTD_custom_item_s*, int) = nullptr;
};

const std::array<KindFunctions, UI_GM_kItemKinds>& kinds() {
  // The function-local static is built by the lambda on the first call, and later calls return the
  // same table. Callers may keep references into it.
  static const std::array<KindFunctions, UI_GM_kItemKinds> table = [] {
    // The empty braces leave all slots null, so a kind not assigned below is served by the base
    // class wherever its route is Own.
    std::array<KindFunctions, UI_GM_kItemKinds> t{};
    t[UI_GM_FILTER] = {UI_GM__cre_filter, nullptr, nullptr, UI_GM__bld_filter, UI_GM__act_filter};
    // The list-level kinds.
    const KindFunctions list_item{UI_GM__cre_list_item, UI_GM__mto_list_item, UI_GM__mfr_list_item,
                                  UI_GM__bld_list_item, nullptr};
    // The shared row has no activate function, and none is needed for these kinds: route_of
    // answers -2 to activate for 3, 5 to 12, 29 and 60.
    for (int kind : {3, 5, 6, 7, 8, 9, 10, 11, 12, 29, 60}) t[static_cast<std::size_t>(kind)] = list_item;
    t[UI_GM_PLANE] = list_item;
    // Has to follow the copy of the shared row, which would otherwise set this slot back to null.
    t[UI_GM_PLANE].activate = UI_GM__act_plane;
    // Walking the list and the members; leaving the list-level view.
    t[UI_GM_CURRENT_GEOMETRY] = {UI_GM__cre_cycle, nullptr, nullptr, UI_GM__bld_cycle, nullptr};
    t[UI_GM_CURRENT_MEMBER] = {UI_GM__cre_cycle_bnd_member, nullptr, nullptr, UI_GM__bld_cycle_bnd_member, nullptr};
    t[UI_GM_EDIT_ACTION] = {UI_GM__cre_edit_item, nullptr, nullptr, UI_GM__bld_edit_item, UI_GM__act_edit_action};
    t[UI_GM_EDIT_INFO] = {UI_GM__cre_edit_item, nullptr, nullptr, UI_GM__bld_edit_item, UI_GM__act_edit_info};
    t[UI_GM_WEDM_EDIT_INFO] = {UI_GM__cre_edit_item, nullptr, nullptr, UI_GM__bld_edit_item,
                               UI_GM__act_wedm_edit_info};
    // Allowances: the boundary kind and the member kind of a pair share their functions.
    const KindFunctions offset{UI_GM__cre_custom_offset, UI_GM__mto_custom_offset, UI_GM__mfr_custom_offset,
                               UI_GM__bld_custom_offset, nullptr};
    const KindFunctions stock{UI_GM__cre_custom_stock, UI_GM__mto_custom_stock, UI_GM__mfr_custom_stock,
                              UI_GM__bld_custom_stock, nullptr};
    const KindFunctions tolerances{UI_GM__cre_custom_tolerances, UI_GM__mto_custom_tolerances,
                                   UI_GM__mfr_custom_tolerances, UI_GM__bld_custom_tolerances, nullptr};
    const KindFunctions ignore_ff{UI_GM__cre_custom_ignore_finefinish_offset,
                                  UI_GM__mto_custom_ignore_finefinish_offset,
                                  UI_GM__mfr_custom_ignore_finefinish_offset,
                                  UI_GM__bld_custom_ignore_finefinish_offset, nullptr};
    // Both kinds receive the same function pointers, so these functions have to find out from the
    // item which of the two they are serving if it matters to them.
    t[UI_GM_BOUNDARY_OFFSET] = t[UI_GM_MEMBER_OFFSET] = offset;
    t[UI_GM_BOUNDARY_STOCK] = t[UI_GM_MEMBER_STOCK] = stock;
    t[UI_GM_BOUNDARY_TOLERANCES] = t[UI_GM_MEMBER_TOLERANCES] = tolerances;
    t[UI_GM_BOUNDARY_IGNORE_FINE_FINISH] = t[UI_GM_MEMBER_IGNORE_FINE_FINISH] = ignore_ff;
    t[UI_GM_FINE_FINISH_OFFSET] = {UI_GM__cre_custom_finefinish_offset, UI_GM__mto_custom_finefinish_offset,
                                   UI_GM__mfr_custom_finefinish_offset, UI_GM__bld_custom_finefinish_offset, nullptr};
    t[UI_GM_FINE_FINISH_STOCK] = {UI_GM__cre_custom_finefinish_stock, UI_GM__mto_custom_finefinish_stock,
                                  UI_GM__mfr_custom_finefinish_stock, UI_GM__bld_custom_finefinish_stock, nullptr};
    t[UI_GM_RESET_MEMBER_OFFSET] = {UI_GM__cre_custom_reset_member_offset, nullptr, nullptr,
                                    UI_GM__bld_custom_reset_member_offset, nullptr};
    t[UI_GM_RESET_MEMBER_STOCK] = {UI_GM__cre_custom_reset_member_stock, nullptr, nullptr,
                                   UI_GM__bld_custom_reset_member_stock, nullptr};
    // Corners: Corner 1 and Corner 2 of each family, stock and offset side alike.
    const KindFunctions corner_1{UI_GM__cre_custom_corner_1, UI_GM__mto_custom_corner_1, UI_GM__mfr_custom_corner_1,
                                 UI_GM__bld_custom_corner_1, nullptr};
    const KindFunctions corner_2{UI_GM__cre_custom_corner_2, UI_GM__mto_custom_corner_2, UI_GM__mfr_custom_corner_2,
                                 UI_GM__bld_custom_corner_2, nullptr};
    const KindFunctions ff_corner_1{UI_GM__cre_custom_finefinish_corner_1, UI_GM__mto_custom_finefinish_corner_1,
                                    UI_GM__mfr_custom_finefinish_corner_1, UI_GM__bld_custom_finefinish_corner_1,
                                    nullptr};
    const KindFunctions ff_corner_2{UI_GM__cre_custom_finefinish_corner_2, UI_GM__mto_custom_finefinish_corner_2,
                                    UI_GM__mfr_custom_finefinish_corner_2, UI_GM__bld_custom_finefinish_corner_2,
                                    nullptr};
    // The stock-side and offset-side corners share one row, so a change to a corner function
    // affects both sides.
    t[UI_GM_CORNER_1] = t[UI_GM_OFFSET_CORNER_1] = corner_1;
    t[UI_GM_CORNER_2] = t[UI_GM_OFFSET_CORNER_2] = corner_2;
    t[UI_GM_FINE_FINISH_CORNER_1] = t[UI_GM_OFFSET_FINE_FINISH_CORNER_1] = ff_corner_1;
    t[UI_GM_FINE_FINISH_CORNER_2] = t[UI_GM_OFFSET_FINE_FINISH_CORNER_2] = ff_corner_2;
    // Feed rate, tool and wire position, the turning records, ignoring a member.
    const KindFunctions feed{UI_GM__cre_custom_cut_feedrate, UI_GM__mto_custom_cut_feedrate,
                             UI_GM__mfr_custom_cut_feedrate, UI_GM__bld_custom_cut_feedrate, nullptr};
    t[UI_GM_BOUNDARY_FEED] = t[UI_GM_MEMBER_FEED] = feed;
    t[UI_GM_TOOL_POSITION] = {UI_GM__cre_custom_tool_position, nullptr, nullptr, UI_GM__bld_custom_tool_position,
                              nullptr};
    // Stores but does not load: the null load slot means that a load routed to Own would go on to
    // the base class.
    t[UI_GM_WIRE_POSITION] = {UI_GM__cre_custom_wire_position, nullptr, UI_GM__mfr_custom_wire_position,
                              UI_GM__bld_custom_wire_position, nullptr};
    t[UI_GM_TURN_MEMBER_OFFSET] = {UI_GM__cre_custom_turn_offset, UI_GM__mto_custom_turn_offset,
                                   UI_GM__mfr_custom_turn_offset, UI_GM__bld_custom_turn_offset, nullptr};
    t[UI_GM_TURN_MEMBER_STOCK] = {UI_GM__cre_custom_turn_stock, UI_GM__mto_custom_turn_stock,
                                  UI_GM__mfr_custom_turn_stock, UI_GM__bld_custom_turn_stock, nullptr};
    const KindFunctions ignore_member{UI_GM__cre_custom_ignore_member, UI_GM__mto_custom_ignore_member,
                                      UI_GM__mfr_custom_ignore_member, UI_GM__bld_custom_ignore_member, nullptr};
    t[UI_GM_IGNORE_MEMBER_STOCK] = t[UI_GM_IGNORE_MEMBER_OFFSET] = ignore_member;
    t[UI_GM_START_COMMANDS] = {UI_GM__cre_custom_start, nullptr, nullptr, UI_GM__bld_custom_start,
                               UI_GM__act_custom_start};
    t[UI_GM_END_COMMANDS] = {UI_GM__cre_custom_end, nullptr, nullptr, UI_GM__bld_custom_end, UI_GM__act_custom_end};
    const KindFunctions preview{UI_GM__cre_custom_preview, nullptr, nullptr, UI_GM__bld_custom_preview, nullptr};
    t[UI_GM_MEMBER_PREVIEW] = t[UI_GM_BOUNDARY_PREVIEW] = preview;
    t[UI_GM_IGNORE_MEMBERS] = {UI_GM__cre_custom_ignore_members, nullptr, nullptr, UI_GM__bld_custom_ignore_members,
                               nullptr};
    // The wire-EDM points: From, Thread Hole, Lead In, Lead Out, Retract, Go Home.
    const KindFunctions wedm_point{UI_GM__cre_wedm_avoid_points, UI_GM__mto_wedm_avoid_points,
                                   UI_GM__mfr_wedm_avoid_points, UI_GM__bld_wedm_avoid_points,
                                   UI_GM__act_wedm_avoid_points};
    // Relies on the wire-EDM kinds being numbered without gaps from From to Go Home. A kind
    // inserted between them would be given the point functions too.
    for (int kind = UI_GM_WEDM_FROM; kind <= UI_GM_WEDM_GO_HOME; ++kind) t[static_cast<std::size_t>(kind)] = wedm_point;
    t[UI_GM_FOUR_AXIS_FILTER] = {UI_GM__cre_4axis_filter, nullptr, nullptr, UI_GM__bld_4axis_filter,
                                 UI_GM__act_4axis_filter};
    t[UI_GM_WEDM_CONTROL_POINTS] = {UI_GM__cre_wedm_control_points, nullptr, nullptr,
                                    UI_GM__bld_wedm_control_points, nullptr};
    return t;
  }();
  return table;
}

// Looks the base class's entry table up anew on each call, so nothing here depends on when that
// descriptor was set up relative to this code.
const DescriptorWord* base() { return UI_CSTD_ask_descriptor()->entries; }

// The kind of a custom item's id; -1 outside 0 to 61 (one unsigned bound test).
int kind_of(const UI_CSTD_custom_item_s* item) {
  // A missing item or id gives -1, which as an unsigned number is larger than the number of kinds
  // and so fails the same test as an id that is too high.
  const int id = item && item->id ? item->id->id : -1;
  return static_cast<unsigned>(id) < static_cast<unsigned>(UI_GM_kItemKinds) ? id : -1;
}

}  // namespace

UI_GM_route_s UI_GM_ask_route(int entry, int id) {
  // The bound is checked here because route_of itself does not reject unknown ids: for kActivate,
  // 200 would come back as a fixed answer of 0.
  if (static_cast<unsigned>(id) >= static_cast<unsigned>(UI_GM_kItemKinds)) return {UI_GM_route_t::Base, 0};
  return route_of(entry, id);
}

bool UI_GM_kind_is_built(int entry, int id) {
  if (static_cast<unsigned>(id) >= static_cast<unsigned>(UI_GM_kItemKinds)) return false;
  // Looks at the table alone, not at the routing. A filled slot therefore does not mean that the
  // function is called: kind 6 has a load slot but its load is answered with -2. The reverse holds
  // too, as UI_GM_ask_route can say Own for a slot that is empty.
  const KindFunctions& f = kinds()[static_cast<std::size_t>(id)];
  switch (entry) {
    case kCreate: return f.create != nullptr;
    case kLoad: return f.load != nullptr;
    case kStore: return f.store != nullptr;
    case kBuild: return f.build != nullptr;
    case kActivate: return f.activate != nullptr;
    default: return false;
  }
}

void* UI_GM__cre_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const int kind = kind_of(item);
  // The lookup and the null test are one step: if the slot is empty, control falls through to the
  // base class below.
  if (kind >= 0 && route_of(kCreate, kind).route == UI_GM_route_t::Own)
    if (auto fn = kinds()[static_cast<std::size_t>(kind)].create) return fn(dialog, item);
  // The template argument is a literal and has to agree with kCreate; the other entry functions
  // pair their own numbers in the same way.
  return descriptor_entry<82>(base())(dialog, item);
}

namespace {
// Load and store: the kind's own function, its fixed answer, or the base class.
using ValueFn = int (*)(UI_CSTD_s*, UI_CSTD_custom_item_s*);
// Serves both load and store. The pointer to member picks the slot, and entry picks the routing,
// so the caller must pass a matching pair, such as kLoad with &KindFunctions::load.
int value_entry(int entry, ValueFn KindFunctions::*own, ValueFn base_fn, UI_CSTD_s* dialog,
                UI_CSTD_custom_item_s* item) {
  const int kind = kind_of(item);
  if (kind >= 0) {
    const UI_GM_route_s r = route_of(entry, kind);
    // Comes before the table lookup, so that a fixed answer holds even for a kind whose slot is
    // filled.
    if (r.route == UI_GM_route_t::Answer) return r.answer;
    if (r.route == UI_GM_route_t::Own)
      if (ValueFn fn = kinds()[static_cast<std::size_t>(kind)].*own) return fn(dialog, item);
  }
  // Reached in three cases: an id outside the kinds, a Base route, and an Own route with an empty
  // slot.
  return base_fn(dialog, item);
}
}  // namespace

int UI_GM__mto_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  // The base function is fetched before the routing is decided, so the base descriptor must be
  // available even when the kind serves itself.
  return value_entry(kLoad, &KindFunctions::load, descriptor_entry<83>(base()), dialog, item);
}

int UI_GM__mfr_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return value_entry(kStore, &KindFunctions::store, descriptor_entry<84>(base()), dialog, item);
}

int UI_GM__bld_item(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  const int kind = kind_of(item);
  // Index is the position of the item's first free entry; the value returned by the kind's
  // function or the base class is passed back unchanged.
  if (kind >= 0 && route_of(kBuild, kind).route == UI_GM_route_t::Own)
    if (auto fn = kinds()[static_cast<std::size_t>(kind)].build) return fn(dialog, entries, item, index);
  return descriptor_entry<85>(base())(dialog, entries, item, index);
}

int UI_GM__act_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer) {
  const int kind = kind_of(item);
  if (kind >= 0) {
    // Follows the same order as value_entry but is written out because activate takes a third
    // argument. That argument, answer, is only handed on; r.answer is the fixed result from the
    // routing and has nothing to do with it.
    const UI_GM_route_s r = route_of(kActivate, kind);
    if (r.route == UI_GM_route_t::Answer) return r.answer;
    if (r.route == UI_GM_route_t::Own)
      if (auto fn = kinds()[static_cast<std::size_t>(kind)].activate) return fn(dialog, item, answer);
  }
  return descriptor_entry<86>(base())(dialog, item, answer);
}
