// UI_PARAM's item entries 82-86: a table of 228 rows by id - 4000. An id is
// served here once its item exists (or, for "Cycle", by this class itself);
// every other id, and every role a row does not fill, goes to UI_CSTD.
#include "framework/ui_param_dispatch.hpp"

#include <array>
#include <initializer_list>

#include "framework/ui_param.hpp"

namespace {

using Owner = UI_PARAM_item_owner_t;

// Both ends are inclusive, as in() tests them, so a single id is written with the same number
// twice. The lists below are namespace constants, which keeps the arrays behind the
// initializer_lists alive for the whole run; a list kept from a function's local would dangle.
struct Range {
  int first, last;
};
using Ranges = std::initializer_list<Range>;

// These three ids stand in neither kParamItemIds nor kWedmItemIds; make_rows gives each its owner
// by a line of its own.
constexpr int kTolerances = 4057;
constexpr int kResequence = 4132;
constexpr int kCycle = 4128;

// The embedded start-of-path and end-of-path events, created with the tag
// attribute of the edited object that holds their event set.
struct AttributeCreate {
  int id;
  int attribute;
};
constexpr AttributeCreate kAttributeCreates[] = {{4118, 121}, {4119, 122}};
constexpr int kRows = UI_PARAM_kLastDispatchedItem - UI_PARAM_kFirstItem + 1;

// An id belongs in one owner list at most. make_rows tests this list before kWedmItemIds, so an id
// in both would end up with the wire-EDM items.
const Ranges kParamItemIds = {
    {4000, 4023}, {4037, 4037}, {4039, 4043}, {4058, 4060}, {4071, 4072}, {4077, 4082}, {4085, 4089},
    {4094, 4095}, {4111, 4112}, {4114, 4114}, {4116, 4119}, {4121, 4122}, {4124, 4125}, {4129, 4131},
    {4133, 4139}, {4143, 4143}, {4147, 4194}, {4196, 4197}, {4199, 4200}, {4202, 4203}, {4227, 4227}};
const Ranges kWedmItemIds = {{4024, 4027}, {4032, 4032}, {4034, 4036}, {4038, 4038}, {4044, 4045},
                             {4047, 4056}, {4061, 4070}, {4073, 4075}, {4113, 4113}, {4115, 4115},
                             {4120, 4120}, {4123, 4123}, {4140, 4142}, {4144, 4146}};
// A fixed answer counts only while the id is served; until its item is registered the load still
// goes to UI_CSTD. This list and kStoreOne are close but not equal: 4138 and 4157 are here only,
// 4071 and 4140 there only.
const Ranges kLoadOne = {{4000, 4002}, {4022, 4023}, {4025, 4027}, {4034, 4034}, {4044, 4045}, {4058, 4060},
                         {4070, 4070}, {4078, 4078}, {4112, 4112}, {4114, 4115}, {4123, 4123}, {4129, 4130},
                         {4138, 4139}, {4150, 4152}, {4157, 4158}, {4197, 4197}, {4203, 4203}};
const Ranges kStoreOne = {{4000, 4002}, {4022, 4023}, {4025, 4027}, {4034, 4034}, {4044, 4045}, {4058, 4060},
                          {4070, 4071}, {4078, 4078}, {4112, 4112}, {4114, 4115}, {4123, 4123}, {4129, 4130},
                          {4139, 4140}, {4150, 4152}, {4158, 4158}, {4197, 4197}, {4203, 4203}};
const Ranges kStoreDone = {{4172, 4172}};
const Ranges kActivateDone = {
    {4004, 4007}, {4009, 4015}, {4020, 4020}, {4024, 4024}, {4035, 4043}, {4047, 4054}, {4056, 4057},
    {4061, 4062}, {4072, 4075}, {4077, 4077}, {4079, 4082}, {4085, 4085}, {4088, 4088}, {4094, 4094},
    {4111, 4111}, {4113, 4113}, {4116, 4117}, {4120, 4122}, {4124, 4124}, {4131, 4137}, {4141, 4143},
    {4145, 4149}, {4153, 4154}, {4156, 4156}, {4162, 4166}, {4171, 4177}, {4180, 4194}, {4196, 4197},
    {4199, 4199}, {4202, 4202}, {4227, 4227}};
const Ranges kActivateOne = {{4086, 4087}, {4150, 4152}, {4155, 4155}, {4159, 4161}, {4167, 4170}};
// Zero is a real answer here, which is why a role without a fixed answer is marked by
// UI_PARAM_kNoFixedAnswer and not by 0.
const Ranges kActivateZero = {{4178, 4179}};

bool in(const Ranges& ranges, int id) {
  for (const Range& r : ranges)
    if (r.first <= id && id <= r.last) return true;
  return false;
}

// Later assignments win over earlier ones within a row. The three activate lists share no id, so
// their order does not matter as long as that stays true.
std::array<UI_PARAM_dispatch_row_s, kRows> make_rows() {
  std::array<UI_PARAM_dispatch_row_s, kRows> rows{};
  for (int id = UI_PARAM_kFirstItem; id <= UI_PARAM_kLastDispatchedItem; ++id) {
    UI_PARAM_dispatch_row_s& row = rows[id - UI_PARAM_kFirstItem];
    if (in(kParamItemIds, id)) row.owner = Owner::ParamItems;
    if (in(kWedmItemIds, id)) row.owner = Owner::WireEdm;
    if (id == kTolerances) row.owner = Owner::Tolerances;
    if (id == kResequence) row.owner = Owner::Resequence;
    // Replaces the whole row in field order: load 1, store 1, activate 0. The list tests that
    // follow leave it alone because 4128 is in none of them.
    if (id == kCycle) row = {Owner::Cycle, 1, 1, 0};
    if (in(kLoadOne, id)) row.load = 1;
    if (in(kStoreOne, id)) row.store = 1;
    if (in(kStoreDone, id)) row.store = MT_ANSWER_OK;
    if (in(kActivateDone, id)) row.activate = MT_ANSWER_OK;
    if (in(kActivateOne, id)) row.activate = 1;
    if (in(kActivateZero, id)) row.activate = 0;
  }
  // 4118 is row 118 and gets attribute 121, 4119 is row 119 and gets 122. The other rows keep 0,
  // which means a plain create.
  for (const AttributeCreate& c : kAttributeCreates) rows[c.id - UI_PARAM_kFirstItem].create_attribute = c.attribute;
  return rows;
}

const std::array<UI_PARAM_dispatch_row_s, kRows>& rows() {
  // Built on the first call and then shared; the language makes this initialization happen once
  // even with several threads.
  static const auto table = make_rows();
  return table;
}

// "Cycle" is served by this class itself: no data and no toolkit entry.
void* cycle_create(UI_CSTD_s*, UI_CSTD_custom_item_s*) { return nullptr; }
// Handing back the index unchanged tells the caller that no entry was used, so the next item is
// built at the same place.
int cycle_build(UI_CSTD_s*, MT_item_s*, UI_CSTD_custom_item_s*, int index) { return index; }

// The registered items are looked up on each call and nothing is cached, so an item registered
// after the dispatch was installed is served from then on.
UI_PARAM_resolved_s resolve(int id) {
  UI_PARAM_dispatch_row_s row = UI_PARAM_dispatch_row(id);
  switch (row.owner) {
    case Owner::ParamItems:
      return UI_PARAM_resolve_row(row, UI_PARAM_find_registered_item(Owner::ParamItems, id), nullptr);
    case Owner::WireEdm:
      return UI_PARAM_resolve_row(row, UI_PARAM_find_registered_item(Owner::WireEdm, id), nullptr);
    // With both items registered, 4057 keeps its own create, store and build and takes only the
    // load of 4037. Without 4057 the id is unserved, whether 4037 exists or not.
    case Owner::Tolerances:
      // Wire-EDM item whose load is shared with the parameter item "Tolerances" (4037).
      return UI_PARAM_resolve_row(row, UI_PARAM_find_registered_item(Owner::WireEdm, id),
                                  UI_PARAM_find_registered_item(Owner::ParamItems, 4037));
    case Owner::Resequence: {
      // Created like the operation dialog's avoidance item, built by the parameter items.
      UI_PARAM_item_ops_s resequence;
      // Either half may be missing. The local operations are passed on all the same, so this id
      // counts as served and an empty role falls through to UI_CSTD.
      if (const UI_PARAM_item_ops_s* own = UI_PARAM_find_registered_item(Owner::Resequence, id))
        resequence.create = own->create;
      if (const UI_PARAM_item_ops_s* item = UI_PARAM_find_registered_item(Owner::ParamItems, id))
        resequence.build = item->build;
      return UI_PARAM_resolve_row(row, &resequence, nullptr);
    }
    case Owner::Cycle: {
      UI_PARAM_item_ops_s own;
      own.create = cycle_create;
      own.build = cycle_build;
      return UI_PARAM_resolve_row(row, &own, nullptr);
    }
    case Owner::None:
      break;
  }
  return {};
}

UI_PARAM_resolved_s resolve_custom(UI_CSTD_custom_item_s* item) {
  // An item without an id resolves as unserved, so its calls go to UI_CSTD.
  return item && item->id ? resolve(item->id->id) : UI_PARAM_resolved_s{};
}

const DescriptorWord* parent() { return UI_CSTD_ask_descriptor()->entries; }

void* create_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return UI_PARAM_create_resolved(resolve_custom(item), dialog, item);
}

int load_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_PARAM_resolved_s r = resolve_custom(item);
  // The order is the row's answer, then the item's operation, then UI_CSTD. Loading a registered
  // 4000 thus returns 1 and its own load is never called.
  if (r.served && r.row.load != UI_PARAM_kNoFixedAnswer) return r.row.load;
  if (r.served && r.ops.load) return r.ops.load(dialog, item);
  return descriptor_entry<83>(parent())(dialog, item);
}

int store_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_PARAM_resolved_s r = resolve_custom(item);
  if (r.served && r.row.store != UI_PARAM_kNoFixedAnswer) return r.row.store;
  if (r.served && r.ops.store) return r.ops.store(dialog, item);
  return descriptor_entry<84>(parent())(dialog, item);
}

int build_item(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_PARAM_resolved_s r = resolve_custom(item);
  // Rows hold no fixed answer for building, so only the item or UI_CSTD can serve it.
  if (r.served && r.ops.build) return r.ops.build(dialog, entries, item, index);
  return descriptor_entry<85>(parent())(dialog, entries, item, index);
}

int activate_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer) {
  UI_PARAM_resolved_s r = resolve_custom(item);
  if (r.served && r.row.activate != UI_PARAM_kNoFixedAnswer) return r.row.activate;
  if (r.served && r.ops.activate) return r.ops.activate(dialog, item, answer);
  return descriptor_entry<86>(parent())(dialog, item, answer);
}

}  // namespace

UI_PARAM_dispatch_row_s UI_PARAM_dispatch_row(int item_id) {
  // The bounds test must come before the index: 3999 would give -1. An outside id gets a default
  // row, whose owner None leads to UI_CSTD.
  if (item_id < UI_PARAM_kFirstItem || item_id > UI_PARAM_kLastDispatchedItem) return {};
  return rows()[item_id - UI_PARAM_kFirstItem];
}

UI_PARAM_resolved_s UI_PARAM_resolve_row(const UI_PARAM_dispatch_row_s& row, const UI_PARAM_item_ops_s* items,
                                         const UI_PARAM_item_ops_s* second) {
  UI_PARAM_resolved_s r;
  r.row = row;
  if (row.owner == UI_PARAM_item_owner_t::None || !items) return r;
  r.served = true;
  r.ops = *items;
  // The load is replaced even when the second item has none; the load then goes to UI_CSTD, not
  // back to the first item.
  if (second) r.ops.load = second->load;
  return r;
}

UI_PARAM_resolved_s UI_PARAM_resolve_item(int item_id) { return resolve(item_id); }

void* UI_PARAM_create_resolved(const UI_PARAM_resolved_s& r, UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  // A row with an attribute whose item has no create_at falls through to the plain create, and
  // then to UI_CSTD.
  if (r.served && r.row.create_attribute != 0 && r.ops.create_at)
    return r.ops.create_at(dialog, item, r.row.create_attribute);
  if (r.served && r.ops.create) return r.ops.create(dialog, item);
  return descriptor_entry<82>(parent())(dialog, item);
}

void UI_PARAM_install_item_dispatch(DescriptorWord* table) {
  // These five entries are replaced in the given table and the rest of it is left as it was.
  set_descriptor_entry<82>(table, create_item);
  set_descriptor_entry<83>(table, load_item);
  set_descriptor_entry<84>(table, store_item);
  set_descriptor_entry<85>(table, build_item);
  set_descriptor_entry<86>(table, activate_item);
}
