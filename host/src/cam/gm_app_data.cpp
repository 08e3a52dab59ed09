// The core's custom data of boundaries and members: host/cam/gm_app_data.hpp.
// Each ring header or node that carries data holds one record; every datum
// in it is present or not. A member of a boundary made by BND_create keeps
// its record in its cell and gives it back when the cell goes; any other
// node or header keeps it under GM_APP_DATA_KEY, and the record belongs to
// the context (a node freed later leaves it unreferenced).
#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#include "host/cam/gm_app_data.hpp"
#include "host/context.hpp"
#include "host/open_set.hpp"
#include "host/ring.hpp"
#include "member_cells.hpp"
#include "record_blocks.hpp"

namespace {

struct Feed {
  double rate = 0.0;
  int unit = 0;
};
struct Post {
  int on = 0;
  std::uint32_t set = 0;
};
struct Tolerances {
  double intol = 0.0, outtol = 0.0;
};

struct Store;
struct LargeHold;

// The corner and fine-finish records of a member, which few members carry:
// in a record of their own, made when the first of them is set, so that the
// record a walk over the members reads of each stays three lines instead
// of seven (a preview reads every datum of each member twice, on the source
// and on its copy).
struct Rare {
  std::optional<GM_APP_main_corner_data_s> stock_corner_data, offset_corner_data;
  std::optional<GM_APP_ffnsh_ofs_s> fine_finish_stock_data, fine_finish_offset_data;
  std::optional<GM_APP_fine_finish_corner_data_s> fine_finish_stock_corner_data, fine_finish_offset_corner_data;
};

struct Data {
  // First: what a walk over the members reads of each (whether it is left
  // out of the run, its stock and offset records), on the record's first line.
  std::optional<int> ignore_member_per_oper, ignore_member_per_geom_group;
  // Member records (the stock and offset records are large: held apart, in
  // the store's blocks of them; null when absent).
  LargeHold* stock_data = nullptr;
  LargeHold* offset_data = nullptr;
  std::optional<double> stock, offset;
  std::optional<Feed> feed;
  std::optional<Post> start_post, end_post;
  std::optional<unsigned char> ignore_fine_finish_offset;
  // Whether the stock and offset records are on, kept with the member: a
  // walk that asks only that reads no line of the 3 KB records.
  bool stock_data_on = false, offset_data_on = false;
  std::optional<int> tool_position;
  Rare* rare = nullptr;  // null while none of its records was set
  Store* owner = nullptr;  // the store it was made in (and its stock and offset records)
  std::optional<Tolerances> tolerances;
};

// A member's stock or offset record, shared by the members it was copied
// to: a copy of one member's record to another (a preview's copy of a
// boundary) takes the record itself instead of writing 3.3 KB more per
// member; a shared record set again is copied then, so each member still
// reads only what was set on it.
struct alignas(64) LargeRecord {
  explicit LargeRecord(const GM_APP_ofs_s& r) : record(r) {}
  GM_APP_ofs_s record;
};
static_assert(std::is_standard_layout_v<LargeRecord>);

// The members' hold on such a record: the record and how many members hold
// it, in a small record of its own (the store's blocks of them). A copy of
// a boundary that shares its members' records, and the copy's deletion that
// gives them back, count their users side by side, 16 bytes a member,
// instead of on a line of each 3 KB record (a page apart from the next).
struct LargeHold {
  GM_APP_ofs_s* record = nullptr;
  unsigned users = 1;
};
// The holds are found by their record's address.
struct HoldHome {
  std::size_t operator()(const LargeHold* hold) const { return host::AddressHome{}(hold->record); }
};

// The records in blocks of their own (record_blocks.hpp): a member's record
// (170 bytes), its rare records and its stock and offset records (3.3 KB
// each) made between those a walk over the members reads would put 3.7 KB
// from one member's record to the next.
struct Store {
  host::cam::RecordBlocks<LargeRecord> large;
  host::cam::RecordBlocks<LargeHold> holds;
  // The holds of the live records of `large`, by the records' addresses: a
  // record handed to a set is known as one of the core's own without
  // reading anything in front of it.
  host::OpenSet<const LargeHold*, HoldHome> held;
  host::cam::RecordBlocks<Data> records;
  host::cam::RecordBlocks<Rare> rare;
  // The hold on the record made last from a caller's record (null once that
  // record is gone): members set one after another from one working record
  // (a chain added through a callback) share it instead of each holding a
  // 3.3 KB copy of the same bytes.
  LargeHold* last_copy = nullptr;
  // The records held by members of boundaries (in their cells), which may
  // outlive the context: the store then goes with the last of them.
  std::size_t member_records = 0;
  bool orphaned = false;
};
static_assert(std::is_trivially_destructible_v<Data> && std::is_trivially_destructible_v<Rare>,
              "the store does not destroy the records it holds");

// The context's store: it goes with the context, or, while members of
// boundaries that outlive the context still hold records of it, with the
// last of them.
struct StoreSlot {
  Store* kept = new Store;
  StoreSlot() = default;
  StoreSlot(const StoreSlot&) = delete;
  StoreSlot& operator=(const StoreSlot&) = delete;
  ~StoreSlot() {
    if (kept->member_records == 0)
      delete kept;
    else
      kept->orphaned = true;
  }
};

Store& store() { return *host::context().slot<StoreSlot>().kept; }

// The hold on a record of the store; null for any other record.
LargeHold* hold_of(const Store& s, const GM_APP_ofs_s* record) {
  LargeHold* found = nullptr;
  s.held.find_in_run(host::AddressHome{}(record), [&](const LargeHold* hold) {
    if (hold->record != record) return false;
    found = const_cast<LargeHold*>(hold);
    return true;
  });
  return found;
}

// The member's hold on its stock or offset record let go; the record goes
// with its last member.
void drop_large(Store& s, LargeHold*& held) {
  if (!held) return;
  LargeHold* hold = std::exchange(held, nullptr);
  if (--hold->users > 0) return;
  if (s.last_copy == hold) s.last_copy = nullptr;
  s.held.erase(hold);
  s.large.release(reinterpret_cast<LargeRecord*>(hold->record));
  s.holds.release(hold);
}

// The member's stock or offset record set to `data`: the record itself when
// it is one the core holds, else a copy (written in place while the member
// alone holds its record; the last copy made when it holds the same bytes).
void set_large(Store& s, LargeHold*& held, const GM_APP_ofs_s& data) {
  if (held && held->record == &data) return;
  if (LargeHold* hold = hold_of(s, &data)) {
    drop_large(s, held);
    held = hold;
    ++hold->users;
    return;
  }
  if (held && held->users == 1) {
    *held->record = data;
    return;
  }
  // The same bytes as the record made last: shared, as a copy of it would
  // be. Compared byte for byte, so a member reads exactly what was set on it.
  if (LargeHold* last = s.last_copy; last && std::memcmp(last->record, &data, sizeof data) == 0) {
    if (last == held) return;
    drop_large(s, held);
    held = last;
    ++last->users;
    return;
  }
  drop_large(s, held);
  LargeHold* hold = s.holds.make();
  hold->record = &s.large.make(data)->record;
  s.held.insert(hold);
  held = hold;
  s.last_copy = hold;
}

const Data* find(const APP_DATA_s* app) {
  return app ? static_cast<const Data*>(APP_DATA__ask_app_data(app, GM_APP_DATA_KEY)) : nullptr;
}
// A new record, empty, in the context's store.
Data* new_record() {
  Store& s = store();
  Data* d = s.records.make();
  d->owner = &s;
  return d;
}
Data* find_or_make(APP_DATA_s* app) {
  if (!app) return nullptr;
  if (auto* d = static_cast<Data*>(APP_DATA__ask_app_data(app, GM_APP_DATA_KEY))) return d;
  Data* d = new_record();
  APP_DATA__set_app_data(app, GM_APP_DATA_KEY, d);
  return d;
}
const Data* of(const RING_header_s* ring) { return ring ? find(&ring->app_list) : nullptr; }
const Data* of(const RING_node_s* node) {
  if (!node) return nullptr;
  if (void* const* place = host::cam::member_machine_data_place(node)) return static_cast<const Data*>(*place);
  return find(&node->app_list);
}
Data* make(RING_header_s* ring) { return ring ? find_or_make(&ring->app_list) : nullptr; }
Data* make(RING_node_s* node) {
  if (!node) return nullptr;
  void** place = host::cam::member_machine_data_place(node);
  if (!place) return find_or_make(&node->app_list);
  if (!*place) {
    Data* d = new_record();
    ++d->owner->member_records;
    *place = d;
  }
  return static_cast<Data*>(*place);
}
Data* existing(RING_header_s* ring) { return const_cast<Data*>(of(ring)); }
Data* existing(RING_node_s* node) { return const_cast<Data*>(of(node)); }

// The member's corner and fine-finish records, made on the first set.
Rare& rare_of(Data& d) {
  if (!d.rare) d.rare = d.owner->rare.make();
  return *d.rare;
}

template <typename T>
bool ask(const std::optional<T>& field, T* out) {
  if (!field) return false;
  if (out) *out = *field;
  return true;
}

// Field-wise equality of the records (their padding is not compared).
bool same(const GM_APP_variable_ofs_s& a, const GM_APP_variable_ofs_s& b) {
  if (a.position_mode != b.position_mode || a.count != b.count) return false;
  for (int i = 0; i < GM_APP_kVariableEntries; ++i) {
    const GM_APP_variable_entry_s &x = a.entries[i], &y = b.entries[i];
    if (x.position != y.position || x.distance != y.distance || x.feed_rate != y.feed_rate ||
        x.feed_unit != y.feed_unit)
      return false;
  }
  return true;
}
bool same(const GM_APP_ofs_s& a, const GM_APP_ofs_s& b) {
  return a.on == b.on && a.method == b.method && a.mode == b.mode && a.value == b.value &&
         a.diameter == b.diameter && a.direction == b.direction && a.first_distance == b.first_distance &&
         a.second_distance == b.second_distance && a.conical_start == b.conical_start &&
         a.conical_end == b.conical_end && same(a.variable, b.variable);
}
bool same(const GM_APP_ffnsh_ofs_s& a, const GM_APP_ffnsh_ofs_s& b) {
  return a.on == b.on && a.value == b.value && a.diameter == b.diameter;
}
bool same(const GM_APP_main_corner_data_s& a, const GM_APP_main_corner_data_s& b) {
  return a.type == b.type && a.control_on == b.control_on && a.control_type == b.control_type &&
         a.value == b.value && a.angle == b.angle && a.angle_on == b.angle_on &&
         a.at_next_segment == b.at_next_segment && a.feed_on == b.feed_on && a.feed_rate == b.feed_rate &&
         a.feed_unit == b.feed_unit;
}
bool same(const GM_APP_fine_finish_corner_data_s& a, const GM_APP_fine_finish_corner_data_s& b) {
  return a.type == b.type && a.angle == b.angle && a.at_next_segment == b.at_next_segment &&
         a.cleanup_on == b.cleanup_on && a.automatic == b.automatic && a.distance == b.distance;
}

// Whether a record differs from what its initialiser gives.
template <typename T>
bool differs(const T& value, void (*init)(T*)) {
  T initial;
  init(&initial);
  return !same(value, initial);
}

bool any(const Rare* r) {
  return r && (r->stock_corner_data || r->offset_corner_data || r->fine_finish_stock_data ||
               r->fine_finish_offset_data || r->fine_finish_stock_corner_data || r->fine_finish_offset_corner_data);
}

bool any(const Data* d) {
  return d && (d->stock || d->offset || d->feed || d->tolerances || d->tool_position || d->start_post ||
               d->end_post || d->ignore_fine_finish_offset || d->stock_data || d->offset_data || any(d->rare) ||
               d->ignore_member_per_oper || d->ignore_member_per_geom_group);
}

void fold(const Data* d, GM_APP_machine_data_s* m) {
  if (!d || !m) return;
  m->stock_on = d->stock ? 1 : m->stock_on;
  if (d->stock) m->stock = *d->stock;
  m->offset_on = d->offset ? 1 : m->offset_on;
  if (d->offset) m->offset = *d->offset;
  if (d->feed) m->cut_feed_on = 1, m->cut_feed_rate = d->feed->rate, m->cut_feed_unit = d->feed->unit;
  if (d->tolerances) m->tolerances_on = 1, m->intol = d->tolerances->intol, m->outtol = d->tolerances->outtol;
  if (d->tool_position) m->tool_position = *d->tool_position;
  if (d->start_post) m->start_on = d->start_post->on, m->start_set = d->start_post->set;
  if (d->end_post) m->end_on = d->end_post->on, m->end_set = d->end_post->set;
  if (d->ignore_fine_finish_offset) m->ignore_fine_finish_offset = *d->ignore_fine_finish_offset;
  if (d->stock_data) m->stock_data = *d->stock_data->record;
  if (d->offset_data) m->offset_data = *d->offset_data->record;
  if (const Rare* r = d->rare) {
    if (r->stock_corner_data) m->stock_corner = *r->stock_corner_data;
    if (r->offset_corner_data) m->offset_corner = *r->offset_corner_data;
    if (r->fine_finish_stock_data) m->fine_finish_stock = *r->fine_finish_stock_data;
    if (r->fine_finish_offset_data) m->fine_finish_offset = *r->fine_finish_offset_data;
    if (r->fine_finish_stock_corner_data) m->fine_finish_stock_corner = *r->fine_finish_stock_corner_data;
    if (r->fine_finish_offset_corner_data) m->fine_finish_offset_corner = *r->fine_finish_offset_corner_data;
  }
  if (d->ignore_member_per_oper) m->ignore_member_per_oper = *d->ignore_member_per_oper;
  if (d->ignore_member_per_geom_group) m->ignore_member_per_geom_group = *d->ignore_member_per_geom_group;
}

}  // namespace

// ---- initialisers ---------------------------------------------------------------------------------

void GM_APP_init_ofs_data(GM_APP_ofs_s* data) {
  if (data) *data = {};
}
void GM_APP_init_main_corner_data(GM_APP_main_corner_data_s* corner) {
  if (corner) *corner = {};
}
void GM_APP_init_fine_finish_ofs_data(GM_APP_ffnsh_ofs_s* data) {
  if (data) *data = {};
}
// A fine-finish corner starts General, automatic.
void GM_APP_init_fine_finish_corner_data(GM_APP_fine_finish_corner_data_s* corner) {
  if (!corner) return;
  *corner = {};
  corner->type = 1;
  corner->automatic = 1;
}
void GM_APP_init_ignore_fine_finish_offset_data(unsigned char* flag) {
  if (flag) *flag = 0;
}
void GM_APP_init_ignore_member_data(int* ignore) {
  if (ignore) *ignore = 0;
}

void GM_APP_init_machine_data(GM_APP_machine_data_s* data, const ZQS::PARAM*, bool defaults) {
  if (!data) return;
  *data = {};
  GM_APP_init_ofs_data(&data->stock_data);
  GM_APP_init_ofs_data(&data->offset_data);
  GM_APP_init_main_corner_data(&data->stock_corner);
  GM_APP_init_main_corner_data(&data->offset_corner);
  GM_APP_init_fine_finish_ofs_data(&data->fine_finish_stock);
  GM_APP_init_fine_finish_ofs_data(&data->fine_finish_offset);
  GM_APP_init_fine_finish_corner_data(&data->fine_finish_stock_corner);
  GM_APP_init_fine_finish_corner_data(&data->fine_finish_offset_corner);
  if (defaults) data->intol = data->outtol = GM_APP_kDefaultTolerance;
}

void GM_APP_init_prev_machine_corner_data(GM_APP_prev_machine_corner_data_s* corner) {
  if (!corner) return;
  *corner = {};
  GM_APP_init_main_corner_data(&corner->stock_corner);
  GM_APP_init_main_corner_data(&corner->offset_corner);
  GM_APP_init_fine_finish_corner_data(&corner->fine_finish_stock_corner);
  GM_APP_init_fine_finish_corner_data(&corner->fine_finish_offset_corner);
}

void GM_APP_init_prev_machine_corner_data(GM_APP_prev_machine_corner_data_s* corner, const ZQS::PARAM*) {
  GM_APP_init_prev_machine_corner_data(corner);
}

void GM_APP_machine_ask_variable_stock(const GM_APP_machine_data_s* data, GM_APP_variable_ofs_s* table) {
  if (data && table) *table = data->stock_data.variable;
}
void GM_APP_machine_set_variable_stock(GM_APP_machine_data_s* data, const GM_APP_variable_ofs_s* table) {
  if (data && table) data->stock_data.variable = *table;
}
void GM_APP_machine_ask_variable_offset(const GM_APP_machine_data_s* data, GM_APP_variable_ofs_s* table) {
  if (data && table) *table = data->offset_data.variable;
}
void GM_APP_machine_set_variable_offset(GM_APP_machine_data_s* data, const GM_APP_variable_ofs_s* table) {
  if (data && table) data->offset_data.variable = *table;
}

// ---- predicates ---------------------------------------------------------------------------------------

bool GM_APP_has_stock_machine_data(const GM_APP_machine_data_s* d) {
  return d && differs(d->stock_data, GM_APP_init_ofs_data);
}
bool GM_APP_has_offset_machine_data(const GM_APP_machine_data_s* d) {
  return d && differs(d->offset_data, GM_APP_init_ofs_data);
}
bool GM_APP_has_stock_corner_machine_data(const GM_APP_machine_data_s* d) {
  return d && differs(d->stock_corner, GM_APP_init_main_corner_data);
}
bool GM_APP_has_offset_corner_machine_data(const GM_APP_machine_data_s* d) {
  return d && differs(d->offset_corner, GM_APP_init_main_corner_data);
}
bool GM_APP_has_fine_finish_stock_machine_data(const GM_APP_machine_data_s* d) {
  return d && differs(d->fine_finish_stock, GM_APP_init_fine_finish_ofs_data);
}
bool GM_APP_has_fine_finish_offset_machine_data(const GM_APP_machine_data_s* d) {
  return d && differs(d->fine_finish_offset, GM_APP_init_fine_finish_ofs_data);
}
bool GM_APP_has_fine_finish_stock_corner_machine_data(const GM_APP_machine_data_s* d) {
  return d && differs(d->fine_finish_stock_corner, GM_APP_init_fine_finish_corner_data);
}
bool GM_APP_has_fine_finish_offset_corner_machine_data(const GM_APP_machine_data_s* d) {
  return d && differs(d->fine_finish_offset_corner, GM_APP_init_fine_finish_corner_data);
}
bool GM_APP_has_ignore_fine_finish_offset_machine_data(const GM_APP_machine_data_s* d) {
  return d && d->ignore_fine_finish_offset != 0;
}
bool GM_APP_has_ignore_member_at_operation_level_machine_data(const GM_APP_machine_data_s* d) {
  return d && d->ignore_member_per_oper != 0;
}
bool GM_APP_has_ignore_member_at_group_level_machine_data(const GM_APP_machine_data_s* d) {
  return d && d->ignore_member_per_geom_group != 0;
}
bool GM_APP_has_stock_prev_corner_machine_data(const GM_APP_prev_machine_corner_data_s* c) {
  return c && differs(c->stock_corner, GM_APP_init_main_corner_data);
}
bool GM_APP_has_offset_prev_corner_machine_data(const GM_APP_prev_machine_corner_data_s* c) {
  return c && differs(c->offset_corner, GM_APP_init_main_corner_data);
}
bool GM_APP_has_fine_finish_stock_prev_corner_machine_data(const GM_APP_prev_machine_corner_data_s* c) {
  return c && differs(c->fine_finish_stock_corner, GM_APP_init_fine_finish_corner_data);
}
bool GM_APP_has_fine_finish_offset_prev_corner_machine_data(const GM_APP_prev_machine_corner_data_s* c) {
  return c && differs(c->fine_finish_offset_corner, GM_APP_init_fine_finish_corner_data);
}

// ---- boundary data -------------------------------------------------------------------------------------

void GM_APP_set_stock_to_list(RING_header_s* b, double v) {
  if (Data* d = make(b)) d->stock = v;
}
bool GM_APP_ask_stock_on_list(const RING_header_s* b, double* v) {
  const Data* d = of(b);
  return d && ask(d->stock, v);
}
void GM_APP_delete_stock_on_list(RING_header_s* b) {
  if (Data* d = existing(b)) d->stock.reset();
}
void GM_APP_set_offset_to_list(RING_header_s* b, double v) {
  if (Data* d = make(b)) d->offset = v;
}
bool GM_APP_ask_offset_on_list(const RING_header_s* b, double* v) {
  const Data* d = of(b);
  return d && ask(d->offset, v);
}
void GM_APP_delete_offset_on_list(RING_header_s* b) {
  if (Data* d = existing(b)) d->offset.reset();
}
void GM_APP_set_cut_feedrate_to_list(RING_header_s* b, double rate, int unit) {
  if (Data* d = make(b)) d->feed = Feed{rate, unit};
}
bool GM_APP_ask_cut_feedrate_on_list(const RING_header_s* b, double* rate, int* unit) {
  const Data* d = of(b);
  if (!d || !d->feed) return false;
  if (rate) *rate = d->feed->rate;
  if (unit) *unit = d->feed->unit;
  return true;
}
void GM_APP_delete_cut_feedrate_on_list(RING_header_s* b) {
  if (Data* d = existing(b)) d->feed.reset();
}
void GM_APP_set_tolerances_to_list(RING_header_s* b, double intol, double outtol) {
  if (Data* d = make(b)) d->tolerances = Tolerances{intol, outtol};
}
bool GM_APP_ask_tolerances_on_list(const RING_header_s* b, double* intol, double* outtol) {
  const Data* d = of(b);
  if (!d || !d->tolerances) return false;
  if (intol) *intol = d->tolerances->intol;
  if (outtol) *outtol = d->tolerances->outtol;
  return true;
}
void GM_APP_delete_tolerances_on_list(RING_header_s* b) {
  if (Data* d = existing(b)) d->tolerances.reset();
}
void GM_APP_set_ignore_fine_finish_offset_to_list(RING_header_s* b, unsigned char flag) {
  if (Data* d = make(b)) d->ignore_fine_finish_offset = flag;
}
bool GM_APP_ask_ignore_fine_finish_offset_on_list(const RING_header_s* b, unsigned char* flag) {
  const Data* d = of(b);
  return d && ask(d->ignore_fine_finish_offset, flag);
}
void GM_APP_delete_ignore_fine_finish_offset_on_list(RING_header_s* b) {
  if (Data* d = existing(b)) d->ignore_fine_finish_offset.reset();
}
void GM_APP_set_tool_position_to_list(RING_header_s* b, int position) {
  if (Data* d = make(b)) d->tool_position = position;
}
bool GM_APP_ask_tool_position_on_list(const RING_header_s* b, int* position) {
  const Data* d = of(b);
  return d && ask(d->tool_position, position);
}

// ---- plain member values ---------------------------------------------------------------------------------
// The ring header names the member's boundary; the datum lives on the node.

void GM_APP_set_stock_to_item(RING_header_s*, RING_node_s* m, double v) {
  if (Data* d = make(m)) d->stock = v;
}
bool GM_APP_ask_stock_on_item(const RING_header_s*, const RING_node_s* m, double* v) {
  const Data* d = of(m);
  return d && ask(d->stock, v);
}
void GM_APP_delete_stock_on_item(RING_header_s*, RING_node_s* m) {
  if (Data* d = existing(m)) d->stock.reset();
}
void GM_APP_set_offset_to_item(RING_header_s*, RING_node_s* m, double v) {
  if (Data* d = make(m)) d->offset = v;
}
bool GM_APP_ask_offset_on_item(const RING_header_s*, const RING_node_s* m, double* v) {
  const Data* d = of(m);
  return d && ask(d->offset, v);
}
void GM_APP_delete_offset_on_item(RING_header_s*, RING_node_s* m) {
  if (Data* d = existing(m)) d->offset.reset();
}
void GM_APP_set_cut_feedrate_to_item(RING_header_s*, RING_node_s* m, double rate, int unit) {
  if (Data* d = make(m)) d->feed = Feed{rate, unit};
}
bool GM_APP_ask_cut_feedrate_on_item(const RING_header_s*, const RING_node_s* m, double* rate, int* unit) {
  const Data* d = of(m);
  if (!d || !d->feed) return false;
  if (rate) *rate = d->feed->rate;
  if (unit) *unit = d->feed->unit;
  return true;
}
void GM_APP_delete_cut_feedrate_on_item(RING_header_s*, RING_node_s* m) {
  if (Data* d = existing(m)) d->feed.reset();
}
void GM_APP_set_start_post_to_item(RING_header_s*, RING_node_s* m, int on, std::uint32_t set) {
  if (Data* d = make(m)) d->start_post = Post{on, set};
}
bool GM_APP_ask_start_post_on_item(const RING_header_s*, const RING_node_s* m, int* on, std::uint32_t* set) {
  const Data* d = of(m);
  if (!d || !d->start_post) return false;
  if (on) *on = d->start_post->on;
  if (set) *set = d->start_post->set;
  return true;
}
void GM_APP_delete_start_post_on_item(RING_header_s*, RING_node_s* m) {
  if (Data* d = existing(m)) d->start_post.reset();
}
void GM_APP_set_end_post_to_item(RING_header_s*, RING_node_s* m, int on, std::uint32_t set) {
  if (Data* d = make(m)) d->end_post = Post{on, set};
}
bool GM_APP_ask_end_post_on_item(const RING_header_s*, const RING_node_s* m, int* on, std::uint32_t* set) {
  const Data* d = of(m);
  if (!d || !d->end_post) return false;
  if (on) *on = d->end_post->on;
  if (set) *set = d->end_post->set;
  return true;
}
void GM_APP_delete_end_post_on_item(RING_header_s*, RING_node_s* m) {
  if (Data* d = existing(m)) d->end_post.reset();
}
void GM_APP_set_tool_position_to_item(RING_header_s*, RING_node_s* m, int position) {
  if (Data* d = make(m)) d->tool_position = position;
}
bool GM_APP_ask_tool_position_on_item(const RING_header_s*, const RING_node_s* m, int* position) {
  const Data* d = of(m);
  return d && ask(d->tool_position, position);
}
void GM_APP_set_tolerances_to_item(RING_header_s*, RING_node_s* m, double intol, double outtol) {
  if (Data* d = make(m)) d->tolerances = Tolerances{intol, outtol};
}
bool GM_APP_ask_tolerances_on_item(const RING_header_s*, const RING_node_s* m, double* intol, double* outtol) {
  const Data* d = of(m);
  if (!d || !d->tolerances) return false;
  if (intol) *intol = d->tolerances->intol;
  if (outtol) *outtol = d->tolerances->outtol;
  return true;
}

// ---- member records ---------------------------------------------------------------------------------------

#define GM_APP_OPTIONAL_RECORD(name, type)                                                  \
  void GM_APP_set_##name##_to_item(RING_header_s*, RING_node_s* m, const type* data) {      \
    if (Data* d = data ? make(m) : nullptr) d->name = *data;                                \
  }                                                                                         \
  bool GM_APP_ask_##name##_on_item(const RING_node_s* m, type* data) {                      \
    const Data* d = of(m);                                                                  \
    return d && ask(d->name, data);                                                         \
  }                                                                                         \
  void GM_APP_delete_##name##_on_item(RING_node_s* m) {                                     \
    if (Data* d = existing(m)) d->name.reset();                                             \
  }
GM_APP_OPTIONAL_RECORD(ignore_fine_finish_offset, unsigned char)
GM_APP_OPTIONAL_RECORD(ignore_member_per_oper, int)
GM_APP_OPTIONAL_RECORD(ignore_member_per_geom_group, int)
#undef GM_APP_OPTIONAL_RECORD

// The corner and fine-finish records, kept in the member's rare record.
#define GM_APP_RARE_RECORD(name, type)                                                      \
  void GM_APP_set_##name##_to_item(RING_header_s*, RING_node_s* m, const type* data) {      \
    if (Data* d = data ? make(m) : nullptr) rare_of(*d).name = *data;                       \
  }                                                                                         \
  bool GM_APP_ask_##name##_on_item(const RING_node_s* m, type* data) {                      \
    const Data* d = of(m);                                                                  \
    return d && d->rare && ask(d->rare->name, data);                                        \
  }                                                                                         \
  void GM_APP_delete_##name##_on_item(RING_node_s* m) {                                     \
    if (Data* d = existing(m); d && d->rare) d->rare->name.reset();                         \
  }
GM_APP_RARE_RECORD(stock_corner_data, GM_APP_main_corner_data_s)
GM_APP_RARE_RECORD(offset_corner_data, GM_APP_main_corner_data_s)
GM_APP_RARE_RECORD(fine_finish_stock_data, GM_APP_ffnsh_ofs_s)
GM_APP_RARE_RECORD(fine_finish_offset_data, GM_APP_ffnsh_ofs_s)
GM_APP_RARE_RECORD(fine_finish_stock_corner_data, GM_APP_fine_finish_corner_data_s)
GM_APP_RARE_RECORD(fine_finish_offset_corner_data, GM_APP_fine_finish_corner_data_s)
#undef GM_APP_RARE_RECORD

#define GM_APP_LARGE_RECORD(name)                                                            \
  void GM_APP_set_##name##_to_item(RING_header_s*, RING_node_s* m, const GM_APP_ofs_s* data) { \
    Data* d = data ? make(m) : nullptr;                                                      \
    if (!d) return;                                                                          \
    d->name##_on = data->on != 0;                                                            \
    set_large(*d->owner, d->name, *data);                                                    \
  }                                                                                          \
  const GM_APP_ofs_s* GM_APP_##name##_of_item(const RING_node_s* m) {                        \
    const Data* d = of(m);                                                                   \
    return d && d->name ? d->name->record : nullptr;                                         \
  }                                                                                          \
  bool GM_APP_##name##_is_on(const RING_node_s* m) {                                         \
    const Data* d = of(m);                                                                   \
    return d && d->name##_on;                                                                \
  }                                                                                          \
  bool GM_APP_ask_##name##_on_item(const RING_node_s* m, GM_APP_ofs_s* data) {               \
    const GM_APP_ofs_s* record = GM_APP_##name##_of_item(m);                                 \
    if (!record) return false;                                                               \
    if (data) *data = *record;                                                               \
    return true;                                                                             \
  }                                                                                          \
  void GM_APP_delete_##name##_on_item(RING_node_s* m) {                                      \
    Data* d = existing(m);                                                                   \
    if (!d) return;                                                                          \
    d->name##_on = false;                                                                    \
    drop_large(*d->owner, d->name);                                                          \
  }
GM_APP_LARGE_RECORD(stock_data)
GM_APP_LARGE_RECORD(offset_data)
#undef GM_APP_LARGE_RECORD

void GM_APP_fold_list_data(const RING_header_s* boundary, GM_APP_machine_data_s* data) { fold(of(boundary), data); }
void GM_APP_fold_item_data(const RING_node_s* member, GM_APP_machine_data_s* data) { fold(of(member), data); }
bool GM_APP_has_any_data(const RING_header_s* boundary) { return any(of(boundary)); }
bool GM_APP_has_any_item_data(const RING_node_s* member) { return any(of(member)); }

std::size_t host::cam::gm_app_member_records_held() { return store().large.live(); }

void host::cam::release_member_machine_data(void* data) {
  auto* d = static_cast<Data*>(data);
  Store* s = d->owner;
  drop_large(*s, d->stock_data);
  drop_large(*s, d->offset_data);
  if (d->rare) s->rare.release(d->rare);
  s->records.release(d);
  if (--s->member_records == 0 && s->orphaned) delete s;
}
