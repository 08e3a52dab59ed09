#include "host/cam/work_area.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>

#include "host/cam/cl_grammar.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/last_error.hpp"
#include "host/file.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/menu_state.hpp"
#include "large_pages.hpp"
#include "legacy/counted_text.hpp"

namespace {

constexpr std::int32_t HEAD_SLOT = 0;
constexpr std::int32_t TAIL_SLOT = 1;
constexpr double DEFAULT_INCREMENT = 10.0;

// Memory handed out in order from large blocks and given back all at once,
// when the work area goes: the loaded file and the texts inserted since. A
// text replaced or deleted stays in its block until then.
class Arena {
 public:
  void* take(std::size_t size) {
    size = (size + kAlign - 1) / kAlign * kAlign;
    if (size > left_) {
      const std::size_t block = std::max(size, kBlock);
      blocks_.push_back(std::unique_ptr<char[]>(new char[block]));
      at_ = blocks_.back().get();
      left_ = block;
    }
    void* p = at_;
    at_ += size;
    left_ -= size;
    return p;
  }
  // A block of exactly `size` bytes for the caller to fill.
  char* adopt(std::size_t size) {
    blocks_.push_back(std::unique_ptr<char[]>(new char[size ? size : 1]));
    host::advise_large_pages(blocks_.back().get(), size);
    return blocks_.back().get();
  }
  std::string_view store(std::string_view text) {
    if (text.empty()) return {};
    char* p = static_cast<char*>(take(text.size()));
    // A plain loop: short texts copy faster so than through a string
    // instruction the compiler would put in for an inline copy.
    for (std::size_t i = 0; i < text.size(); ++i) p[i] = text[i];
    return {p, text.size()};
  }

 private:
  static constexpr std::size_t kAlign = alignof(std::max_align_t);
  static constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* at_ = nullptr;
  std::size_t left_ = 0;
};

enum class State : std::uint8_t { free, live, deleted };

struct Block;

// Kept small (32 bytes): a loaded file has one per line.
struct Record {
  const char* chars = nullptr;  // the text, in the work area's arena
  double number = 0.0;
  Block* block = nullptr;  // the block that holds it while live
  std::int32_t generation = 1;
  std::uint16_t length = 0;  // at most ED_TEXT_CHARS
  State state = State::free;

  std::string_view text() const { return {chars, length}; }
  void set_text(std::string_view t) {
    chars = t.data();
    length = static_cast<std::uint16_t>(t.size());
  }
};
static_assert(ED_TEXT_CHARS <= UINT16_MAX);

// The file's order: blocks of at most kBlockMax entries (line number, slot),
// each sorted, under a balanced map keyed by each block's first number.
// Finding a number, the place of a record, inserting and deleting one cost
// O(log n + kBlockMax); loading appends to the last block.
struct Entry {
  double number;
  std::int32_t slot;
};
using BlockMap = std::map<double, std::unique_ptr<Block>>;
struct Block {
  std::vector<Entry> items;
  BlockMap::iterator self;
};
constexpr std::size_t kBlockMax = 256;
constexpr std::size_t kBlockFill = 224;  // a loaded block leaves room for insertions

// A place in the order; no block: before the first or after the last entry.
struct Place {
  Block* block = nullptr;
  std::size_t index = 0;
  explicit operator bool() const { return block != nullptr; }
};

bool number_below(const Entry& e, double n) { return e.number < n; }
bool number_above(double n, const Entry& e) { return n < e.number; }

// The most records a work area holds (0: as many as its slots allow); tests
// lower it to reach a full work area.
std::size_t work_area_capacity_limit();

struct WorkArea {
  int kind = 0;
  std::string name;
  std::vector<Record> records;  // slots 0 and 1: head and tail
  std::vector<std::int32_t> free_slots;
  std::vector<std::int32_t> deleted;  // the range ed35 removed last
  std::unique_ptr<Arena> arena = std::make_unique<Arena>();
  BlockMap blocks;
  std::size_t count = 0;
  ED_handle current{HEAD_SLOT, 1};
  bool inserting = false;

  WorkArea() {
    records.resize(2);
    records[HEAD_SLOT].state = State::live;
    records[TAIL_SLOT].state = State::live;
  }
  ED_handle head() const { return {HEAD_SLOT, records[HEAD_SLOT].generation}; }
  ED_handle tail() const { return {TAIL_SLOT, records[TAIL_SLOT].generation}; }
  ED_handle handle(std::int32_t slot) const { return {slot, records[static_cast<std::size_t>(slot)].generation}; }
  Record& record(std::int32_t slot) { return records[static_cast<std::size_t>(slot)]; }
  const Record& record(std::int32_t slot) const { return records[static_cast<std::size_t>(slot)]; }

  const Record* find(const ED_handle& h, bool deleted_too = false) const {
    if (h.slot < 0 || static_cast<std::size_t>(h.slot) >= records.size()) return nullptr;
    const Record& r = record(h.slot);
    if (r.generation != h.generation) return nullptr;
    if (r.state == State::live || (deleted_too && r.state == State::deleted)) return &r;
    return nullptr;
  }
  bool is_sentinel(const ED_handle& h) const { return h.slot == HEAD_SLOT || h.slot == TAIL_SLOT; }

  // Places.
  std::int32_t slot_at(const Place& p) const { return p.block->items[p.index].slot; }
  Place first_place() const { return blocks.empty() ? Place{} : Place{blocks.begin()->second.get(), 0}; }
  Place last_place() const {
    if (blocks.empty()) return {};
    Block* b = std::prev(blocks.end())->second.get();
    return {b, b->items.size() - 1};
  }
  Place next_place(const Place& p) const {
    if (p.index + 1 < p.block->items.size()) return {p.block, p.index + 1};
    const auto it = std::next(p.block->self);
    return it == blocks.end() ? Place{} : Place{it->second.get(), 0};
  }
  Place prev_place(const Place& p) const {
    if (p.index > 0) return {p.block, p.index - 1};
    if (p.block->self == blocks.begin()) return {};
    Block* b = std::prev(p.block->self)->second.get();
    return {b, b->items.size() - 1};
  }
  Place place_of(std::int32_t slot) const {
    const Record& r = record(slot);
    const auto& items = r.block->items;
    const auto it = std::lower_bound(items.begin(), items.end(), r.number, number_below);
    return {r.block, static_cast<std::size_t>(it - items.begin())};
  }
  // The first entry at or above `n` (above `n` when `strictly`).
  Place seek(double n, bool strictly) const {
    auto it = blocks.upper_bound(n);
    if (it == blocks.begin()) return first_place();
    Block* b = std::prev(it)->second.get();
    const auto& items = b->items;
    const auto at = strictly ? std::upper_bound(items.begin(), items.end(), n, number_above)
                             : std::lower_bound(items.begin(), items.end(), n, number_below);
    if (at != items.end()) return {b, static_cast<std::size_t>(at - items.begin())};
    return it == blocks.end() ? Place{} : Place{it->second.get(), 0};
  }

  // Keeps a block's key its first number; an empty block goes.
  void rekey(Block* b) {
    if (b->items.empty()) {
      blocks.erase(b->self);
      return;
    }
    if (b->self->first == b->items.front().number) return;
    auto node = blocks.extract(b->self);
    node.key() = b->items.front().number;
    b->self = blocks.insert(std::move(node)).position;
  }
  Block* new_block(double key) {
    auto block = std::make_unique<Block>();
    block->items.reserve(kBlockMax + 1);
    Block* b = block.get();
    b->self = blocks.emplace_hint(blocks.upper_bound(key), key, std::move(block));
    return b;
  }
  void split(Block* b) {
    const std::size_t half = b->items.size() / 2;
    Block* nb = new_block(b->items[half].number);
    nb->items.assign(b->items.begin() + static_cast<std::ptrdiff_t>(half), b->items.end());
    b->items.resize(half);
    for (const Entry& e : nb->items) record(e.slot).block = nb;
  }
  // Puts an entry after a place (none: at the front).
  void place_after(const Place& after, const Entry& e) {
    Block* b = after ? after.block : (blocks.empty() ? new_block(e.number) : blocks.begin()->second.get());
    const std::size_t index = after ? after.index + 1 : 0;
    b->items.insert(b->items.begin() + static_cast<std::ptrdiff_t>(index), e);
    record(e.slot).block = b;
    ++count;
    if (index == 0) rekey(b);
    if (b->items.size() > kBlockMax) split(b);
  }
  // Loading: an entry after the last one, in the last block (`last`, the
  // load's own note of it, is updated when a new block begins).
  void append(const Entry& e, Block*& last) {
    if (!last || last->items.size() >= kBlockFill) last = new_block(e.number);
    last->items.push_back(e);
    record(e.slot).block = last;
    ++count;
  }
  // Takes the entries from `first` through `last` out of the order; `gone`
  // is told each slot.
  template <class F>
  void erase(Place first, const Place& last, F gone) {
    for (;;) {
      Block* b = first.block;
      const bool ends_here = b == last.block;
      const std::size_t to = ends_here ? last.index : b->items.size() - 1;
      const auto after = std::next(b->self);
      for (std::size_t i = first.index; i <= to; ++i) {
        record(b->items[i].slot).block = nullptr;
        gone(b->items[i].slot);
      }
      b->items.erase(b->items.begin() + static_cast<std::ptrdiff_t>(first.index),
                     b->items.begin() + static_cast<std::ptrdiff_t>(to) + 1);
      count -= to - first.index + 1;
      if (first.index == 0) rekey(b);
      if (ends_here || after == blocks.end()) return;
      first = {after->second.get(), 0};
    }
  }
  // Every entry in file order.
  template <class F>
  void each(F f) const {
    for (const auto& [key, block] : blocks)
      for (const Entry& e : block->items) f(e);
  }

  ED_handle next_of(std::int32_t slot) const {
    if (slot == TAIL_SLOT) return tail();
    const Place p = slot == HEAD_SLOT ? first_place() : next_place(place_of(slot));
    return p ? handle(slot_at(p)) : tail();
  }
  ED_handle previous_of(std::int32_t slot) const {
    if (slot == HEAD_SLOT) return head();
    const Place p = slot == TAIL_SLOT ? last_place() : prev_place(place_of(slot));
    return p ? handle(slot_at(p)) : head();
  }
  double number_of(std::int32_t slot) const {
    return slot == HEAD_SLOT || slot == TAIL_SLOT ? 0.0 : record(slot).number;
  }
  ED_handle last() const {
    const Place p = last_place();
    return p ? handle(slot_at(p)) : head();
  }

  bool full() const { return full(work_area_capacity_limit()); }
  // The same with the limit read before (a load asks once, not per line).
  bool full(std::size_t limit) const {
    if (limit > 0 && count >= limit) return true;
    return free_slots.empty() && records.size() >= static_cast<std::size_t>(INT32_MAX);
  }

  std::int32_t take_slot() {
    if (!free_slots.empty()) {
      const std::int32_t slot = free_slots.back();
      free_slots.pop_back();
      return slot;
    }
    records.emplace_back();
    return static_cast<std::int32_t>(records.size() - 1);
  }
  void release(std::int32_t slot) {
    Record& r = record(slot);
    r.state = State::free;
    r.set_text({});
    r.block = nullptr;
    r.generation = r.generation == INT32_MAX ? 1 : r.generation + 1;
    free_slots.push_back(slot);
  }
  void forget_deleted() {
    for (const std::int32_t slot : deleted) release(slot);
    deleted.clear();
  }

  // The number a record inserted after `after` gets, or NaN when none fits
  // without moving the records after it.
  double fit_number(std::int32_t after, double wanted, double increment) const {
    const bool at_start = after == HEAD_SLOT;
    const ED_handle next = next_of(after);
    const bool at_end = next.slot == TAIL_SLOT;
    const double low = at_start ? -std::numeric_limits<double>::infinity() : number_of(after);
    const double high = at_end ? std::numeric_limits<double>::infinity() : number_of(next.slot);
    if (wanted != 0.0 && wanted > low && wanted < high && std::isfinite(wanted)) return wanted;
    const double step = increment > 0.0 && std::isfinite(increment) ? increment : DEFAULT_INCREMENT;
    if (at_start && at_end) return step;
    if (at_start) {
      const double below = high - step;
      return below > 0.0 ? std::max(below, high / 2) : high / 2;
    }
    if (low + step < high && std::isfinite(low + step)) return low + step;
    const double mid = low + (high - low) / 2;
    if (mid > low && mid < high) return mid;
    return std::numeric_limits<double>::quiet_NaN();
  }

  // Inserts after the record in `after`; false when no number can be had.
  bool insert(std::int32_t after, std::string_view text, double wanted, double increment, ED_handle* made) {
    if (full()) return false;
    double number = fit_number(after, wanted, increment);
    if (std::isnan(number)) {
      // The gap is used up: move the records after it up by the increment
      // as far as the order needs.
      const double step = increment > 0.0 && std::isfinite(increment) ? increment : DEFAULT_INCREMENT;
      number = number_of(after) + step;
      if (!std::isfinite(number) || number <= number_of(after)) return false;
      double floor = number;
      std::vector<Place> moved;
      for (Place p = next_place(place_of(after)); p && p.block->items[p.index].number <= floor; p = next_place(p)) {
        moved.push_back(p);
        floor += step;
      }
      // From the last one back, so that no two keys are ever equal.
      double value = floor;
      for (auto it = moved.rbegin(); it != moved.rend(); ++it, value -= step) {
        Entry& e = it->block->items[it->index];
        e.number = value;
        record(e.slot).number = value;
        if (it->index == 0) rekey(it->block);
      }
    }
    const std::int32_t slot = take_slot();
    Record& r = record(slot);
    r.set_text(arena->store(text));
    r.number = number;
    r.state = State::live;
    place_after(after == HEAD_SLOT ? Place{} : place_of(after), Entry{number, slot});
    *made = handle(slot);
    return true;
  }
};

struct WorkAreas {
  std::map<int, std::unique_ptr<WorkArea>> units;
  std::string load_message;
  std::string save_message;
  std::size_t capacity = 0;
};

WorkAreas& areas() { return host::context().slot<WorkAreas>(); }

std::size_t work_area_capacity_limit() { return areas().capacity; }

WorkArea* area(const int* unit) {
  if (!unit) return nullptr;
  auto& units = areas().units;
  auto it = units.find(*unit);
  return it == units.end() ? nullptr : it->second.get();
}

bool text_ok(std::string_view text) {
  return text.size() <= static_cast<std::size_t>(ED_TEXT_CHARS) && host::cl::is_text(text);
}

std::string trim_right(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return std::string(text.substr(0, end));
}

void put_name(const std::string& name, char* field) {
  std::memset(field, ' ', ED_NAME_CHARS);
  std::memcpy(field, name.data(), std::min<std::size_t>(name.size(), ED_NAME_CHARS));
}

bool insertion_flag() { return (host::legacy_menu_state()[LEGACY_MODE_BITS_WORD] >> LEGACY_INSERTION_BIT) & 1; }

// Where an insertion goes: the current record with the insertion flag set
// (when it is still a record of the file), else the last record.
std::int32_t insertion_point(const WorkArea& wa, const ED_descriptor& d) {
  if (insertion_flag() && d.current.slot != TAIL_SLOT && wa.find(d.current)) return d.current.slot;
  return wa.last().slot;
}

std::string_view strip(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}


int decimals_of(const WorkArea& wa) {
  for (Place p = wa.first_place(); p; p = wa.next_place(p)) {
    const std::string_view text = wa.record(wa.slot_at(p)).text();
    const host::cl::Settings s = host::cl::settings_of(text);
    if (s.decimals >= 0) return s.decimals;
    if (!text.starts_with("$$")) break;
  }
  return -1;
}

void clear(ED_handle* h) { *h = ED_handle{}; }

}  // namespace

namespace host {

std::vector<WorkRecord> work_area_records(int unit) {
  std::vector<WorkRecord> out;
  const WorkArea* wa = area(&unit);
  if (!wa) return out;
  out.reserve(wa->count);
  wa->each([&](const Entry& e) {
    out.push_back({wa->handle(e.slot), e.number, std::string(wa->record(e.slot).text())});
  });
  return out;
}

void work_area_visit(int unit, const std::function<bool(const WorkRecordView&)>& visit) {
  const WorkArea* wa = area(&unit);
  if (!wa) return;
  for (const auto& [key, block] : wa->blocks)
    for (const Entry& e : block->items)
      if (!visit({wa->handle(e.slot), e.number, wa->record(e.slot).text()})) return;
}

int work_area_kind(int unit) {
  const WorkArea* wa = area(&unit);
  return wa ? wa->kind : 0;
}

std::string work_area_name(int unit) {
  const WorkArea* wa = area(&unit);
  return wa ? wa->name : std::string();
}

std::size_t work_area_size(int unit) {
  const WorkArea* wa = area(&unit);
  return wa ? wa->count : 0;
}

void work_area_close(int unit) { areas().units.erase(unit); }

bool work_area_insert_after(int unit, const ED_handle& after, const std::string& text, ED_handle* made,
                            double wanted) {
  WorkArea* wa = area(&unit);
  if (!wa || !made || after.slot == TAIL_SLOT || !wa->find(after) || !text_ok(text)) return false;
  return wa->insert(after.slot, text, wanted, DEFAULT_INCREMENT, made);
}

std::string work_area_load_message() { return areas().load_message; }

}  // namespace host

void ed01(const int* unit, const char* name, const int* kind, int* status) {
  if (!status) return;
  if (!unit || *unit <= 0 || !name || !kind) {
    *status = ED_BAD_UNIT;
    return;
  }
  if (*kind < ED_KIND_CLSF || *kind > ED_KIND_TEXT2) {
    *status = ED_BAD_KIND;
    return;
  }
  auto wa = std::make_unique<WorkArea>();
  wa->kind = *kind;
  wa->name = trim_right(std::string_view(name, ED_NAME_CHARS));
  areas().units[*unit] = std::move(wa);
  *status = ED_OK;
}

void ed02(const int* unit, ED_descriptor* descriptor, int* kind) {
  if (!kind) return;
  *kind = 0;
  const WorkArea* wa = area(unit);
  if (!wa || !descriptor) return;
  descriptor->head = wa->head();
  descriptor->tail = wa->tail();
  descriptor->current = wa->find(wa->current) ? wa->current : wa->head();
  put_name(wa->name, descriptor->name);
  *kind = wa->kind;
}

void ed03(const int* unit, const ED_descriptor* descriptor, int* status) {
  if (!status) return;
  WorkArea* wa = area(unit);
  if (!wa) {
    *status = ED_BAD_UNIT;
    return;
  }
  if (!descriptor || !(descriptor->head == wa->head()) || !(descriptor->tail == wa->tail())) {
    *status = ED_BAD_HANDLE;
    return;
  }
  wa->current = wa->find(descriptor->current) ? descriptor->current : wa->head();
  wa->name = trim_right(std::string_view(descriptor->name, ED_NAME_CHARS));
  *status = wa->full() ? ED_FILE_FULL : ED_SAVED;
}

void ed06(const int* unit, ED_descriptor* descriptor, double* position) {
  const WorkArea* wa = area(unit);
  if (!wa || !descriptor) return;
  descriptor->current = wa->head();
  if (position) position[0] = 0.0;
}

void ed07(const int* unit, ED_descriptor* descriptor, double* position) {
  const WorkArea* wa = area(unit);
  if (!wa || !descriptor) return;
  descriptor->current = wa->last();
  if (position) position[0] = wa->number_of(descriptor->current.slot);
}

void ed08(const int* unit, const ED_descriptor* descriptor, ED_handle* record, double* number, int* status) {
  if (!status || !record || !number) return;
  const WorkArea* wa = area(unit);
  if (!wa || !descriptor || !wa->find(descriptor->current)) {
    *status = wa ? ED_BAD_HANDLE : ED_BAD_UNIT;
    clear(record);
    *number = 0.0;
    return;
  }
  *record = descriptor->current;
  *number = wa->number_of(record->slot);
  *status = ED_OK;
}

void ed09(const int* unit, ED_descriptor* descriptor, const ED_handle* record, double* position, int* status) {
  if (!status) return;
  const WorkArea* wa = area(unit);
  if (!wa || !descriptor || !record) {
    *status = ED_BAD_UNIT;
    return;
  }
  if (!wa->find(*record) || record->slot == TAIL_SLOT) {
    *status = ED_BAD_HANDLE;
    return;
  }
  descriptor->current = *record;
  if (position) position[0] = wa->number_of(record->slot);
  *status = ED_OK;
}

void ed11(const int* unit, ED_descriptor* descriptor, int* status) {
  if (!status) return;
  WorkArea* wa = area(unit);
  if (!wa || !descriptor) {
    *status = ED_BAD_UNIT;
    return;
  }
  if (wa->inserting) {
    *status = ED_NO_INSERTION;
    return;
  }
  wa->inserting = true;
  *status = ED_OK;
}

void ed12(const int* unit, ED_descriptor* descriptor, int* status) {
  if (!status) return;
  WorkArea* wa = area(unit);
  if (!wa || !descriptor) {
    *status = ED_BAD_UNIT;
    return;
  }
  *status = wa->inserting ? ED_OK : ED_NO_INSERTION;
  wa->inserting = false;
}

void ed15(const int* unit, const ED_handle* record, ED_handle* next, ED_handle* previous, double* number, int* status) {
  if (!status || !next || !previous || !number) return;
  const WorkArea* wa = area(unit);
  const Record* r = wa && record ? wa->find(*record, true) : nullptr;
  if (!r) {
    if (wa) {
      *next = wa->tail();
      *previous = wa->head();
    } else {
      clear(next);
      clear(previous);
    }
    *number = 0.0;
    *status = ED_NONE;
    return;
  }
  if (r->state == State::deleted) {
    // Its neighbours as the file stands now: around its line number.
    const Place after = wa->seek(r->number, true);
    const Place at = wa->seek(r->number, false);
    const Place before = at ? wa->prev_place(at) : wa->last_place();
    *next = after ? wa->handle(wa->slot_at(after)) : wa->tail();
    *previous = before ? wa->handle(wa->slot_at(before)) : wa->head();
    *number = r->number;
  } else {
    *next = wa->next_of(record->slot);
    *previous = wa->previous_of(record->slot);
    *number = wa->number_of(record->slot);
  }
  *status = next->slot == TAIL_SLOT ? ED_NONE : ED_OK;
}

void ed17(const int* unit, const ED_handle* record, char* text, const int* size, int* length, double* number,
          int* status) {
  if (!status || !length || !number || !size || *size < 0 || (!text && *size > 0)) return;
  const WorkArea* wa = area(unit);
  const Record* r = wa && record && !wa->is_sentinel(*record) ? wa->find(*record) : nullptr;
  if (!r) {
    *length = 0;
    *number = 0.0;
    *status = ED_NONE;
    return;
  }
  const int n = std::min(*size, static_cast<int>(r->length));
  if (n > 0) std::memcpy(text, r->chars, static_cast<std::size_t>(n));  // an empty record may hold no storage
  if (n < *size) text[n] = '\0';
  *length = n;
  *number = r->number;
  *status = ED_OK;
}

void ed18(const int* unit, ED_descriptor* descriptor, double* position, char* text, const int* size, int* length,
          double* number, int* status) {
  if (!status) return;
  const WorkArea* wa = area(unit);
  if (!wa || !descriptor) {
    *status = ED_BAD_UNIT;
    return;
  }
  const ED_handle from = wa->find(descriptor->current) ? descriptor->current : wa->head();
  const ED_handle next = wa->next_of(from.slot);
  if (next.slot == TAIL_SLOT) {
    if (length) *length = 0;
    *status = ED_NONE;
    return;
  }
  ed17(unit, &next, text, size, length, number, status);
  if (*status != ED_OK) return;
  descriptor->current = next;
  if (position) position[0] = *number;
  *status = ED_READ;
}

namespace {

void insert_text(const int* unit, ED_descriptor* descriptor, double* position, std::string text, double wanted,
                 int* status) {
  WorkArea* wa = area(unit);
  if (!wa || !descriptor) {
    *status = ED_BAD_UNIT;
    return;
  }
  if (!wa->inserting) {
    *status = ED_NO_INSERTION;
    return;
  }
  if (!text_ok(text)) {
    *status = ED_BAD_TEXT;
    return;
  }
  const double increment = position ? position[1] : DEFAULT_INCREMENT;
  ED_handle made;
  if (!wa->insert(insertion_point(*wa, *descriptor), std::move(text), wanted, increment, &made)) {
    *status = ED_FULL;
    return;
  }
  descriptor->current = made;
  if (position) position[0] = wa->number_of(made.slot);
  *status = ED_OK;
}

}  // namespace

void ed28(const int* unit, ED_descriptor* descriptor, double* position, const char* text, const int* length,
          const double* number, int* status) {
  if (!status) return;
  if (!length || *length < 0 || *length > ED_TEXT_CHARS || (!text && *length > 0)) {
    *status = ED_BAD_TEXT;
    return;
  }
  insert_text(unit, descriptor, position, std::string(text ? text : "", static_cast<std::size_t>(*length)),
              number ? *number : 0.0, status);
}

void ed29(const int* unit, ED_descriptor* descriptor, double* position, const int* kind, const double* values,
          int* status) {
  if (!status) return;
  const WorkArea* wa = area(unit);
  if (!wa) {
    *status = ED_BAD_UNIT;
    return;
  }
  if (!kind || !values) {
    *status = ED_BAD_VALUES;
    return;
  }
  const int decimals = decimals_of(*wa);
  const std::string text = host::cl::format_motion(*kind, values, decimals < 0 ? 4 : decimals);
  if (text.empty()) {
    *status = ED_BAD_VALUES;
    return;
  }
  insert_text(unit, descriptor, position, text, 0.0, status);
}

void ed35(const int* unit, ED_descriptor* descriptor, const ED_handle* first, const ED_handle* last, int* status) {
  if (!status) return;
  WorkArea* wa = area(unit);
  if (!wa || !descriptor) {
    *status = ED_BAD_UNIT;
    return;
  }
  if (!first || !last || wa->is_sentinel(*first) || wa->is_sentinel(*last) || !wa->find(*first) || !wa->find(*last)) {
    *status = ED_BAD_HANDLE;
    return;
  }
  const Record& a = wa->records[static_cast<std::size_t>(first->slot)];
  const Record& b = wa->records[static_cast<std::size_t>(last->slot)];
  if (b.number < a.number) {
    *status = ED_BAD_RANGE;
    return;
  }
  wa->forget_deleted();
  const ED_handle before = wa->previous_of(first->slot);
  const bool current_goes = wa->find(descriptor->current) && !wa->is_sentinel(descriptor->current) &&
                            wa->records[static_cast<std::size_t>(descriptor->current.slot)].number >= a.number &&
                            wa->records[static_cast<std::size_t>(descriptor->current.slot)].number <= b.number;
  wa->erase(wa->place_of(first->slot), wa->place_of(last->slot), [wa](std::int32_t slot) {
    Record& r = wa->record(slot);
    r.state = State::deleted;
    r.set_text({});
    wa->deleted.push_back(slot);
  });
  if (current_goes) descriptor->current = before;
  *status = ED_OK;
}

void ed33(const int* unit, ED_descriptor* descriptor, double* position, const double* start, const double* increment,
          int* status) {
  if (!status) return;
  WorkArea* wa = area(unit);
  if (!wa || !descriptor) {
    *status = ED_BAD_UNIT;
    return;
  }
  if (!start || !increment || !(*increment > 0.0) || !std::isfinite(*start) || !std::isfinite(*increment) ||
      !std::isfinite(*start + *increment * static_cast<double>(wa->count))) {
    *status = ED_BAD_RANGE;
    return;
  }
  wa->forget_deleted();
  // Every number changes and the order stays: the blocks are keyed again.
  std::vector<std::unique_ptr<Block>> kept;
  kept.reserve(wa->blocks.size());
  for (auto& [key, block] : wa->blocks) kept.push_back(std::move(block));
  wa->blocks.clear();
  double value = *start;
  for (auto& block : kept) {
    for (Entry& e : block->items) {
      e.number = value;
      wa->record(e.slot).number = value;
      value += *increment;
    }
    Block* b = block.get();
    b->self = wa->blocks.emplace_hint(wa->blocks.end(), b->items.front().number, std::move(block));
  }
  if (position) position[0] = wa->number_of(wa->find(descriptor->current) ? descriptor->current.slot : HEAD_SLOT);
  *status = ED_OK;
}

void ed31(const int* unit, const double* number, ED_handle* record, double* exact, int* status) {
  if (!status || !record || !exact) return;
  const WorkArea* wa = area(unit);
  if (!wa || !number) {
    clear(record);
    *exact = 0.0;
    *status = ED_BAD_UNIT;
    return;
  }
  const Place at = std::isnan(*number) ? Place{} : wa->seek(*number, false);
  if (!at) {
    *record = wa->tail();
    *exact = 0.0;
    *status = ED_NONE;
    return;
  }
  *record = wa->handle(wa->slot_at(at));
  *exact = at.block->items[at.index].number;
  *status = ED_OK;
}

void edecpl(const int* unit, const ED_handle* /*record*/, int* places, int* found) {
  if (!places || !found) return;
  *found = 0;
  const WorkArea* wa = area(unit);
  if (!wa) return;
  const int decimals = decimals_of(*wa);
  if (decimals < 0) return;
  *places = decimals;
  *found = 1;
}

void ed41(const int* flag, const char* text, const int* length, const double* number, const int* indentation,
          int* status) {
  if (!status) return;
  *status = 0;
  if (!length || *length < 0 || (!text && *length > 0)) return;
  char column[32] = "          ";
  if (number && *number != 0.0) {
    if (*number == std::floor(*number) && std::fabs(*number) < 1e9)
      std::snprintf(column, sizeof column, "%10.0f", *number);
    else
      std::snprintf(column, sizeof column, "%10.3f", *number);
  }
  std::string line = column;
  line += flag && *flag == 1 ? " * " : "   ";
  const int indent = indentation ? std::clamp(*indentation, 0, 200) : 0;
  line.append(static_cast<std::size_t>(indent), ' ');
  line.append(text ? text : "", static_cast<std::size_t>(std::min(*length, ED_TEXT_CHARS)));
  const int n = static_cast<int>(line.size());
  int stop = 0;
  g512(line.c_str(), &n, &stop);
  *status = stop == 1 ? 1 : 0;
}

void ed42(const char* text, const int* length, const int* /*channel*/, const int* expand_macros, int* record_class,
          char* macro, const int* size, int* macro_length) {
  if (!record_class) return;
  *record_class = ED_CLASS_OTHER;
  if (macro_length) *macro_length = 0;
  if (!text || !length || *length < 0) return;
  const std::string_view line(text, static_cast<std::size_t>(std::min(*length, ED_TEXT_CHARS)));
  using host::cl::Word;
  static constexpr struct {
    Word word;
    int record_class;
  } classes[] = {{Word::tool_path, ED_CLASS_PATH_START}, {Word::subpath, ED_CLASS_SUBPATH_START},
                 {Word::end_of_path, ED_CLASS_PATH_END}, {Word::macro, ED_CLASS_INLINE_MACRO},
                 {Word::go_to, ED_CLASS_MOTION},         {Word::go_delta, ED_CLASS_MOTION},
                 {Word::msys, ED_CLASS_MOTION},          {Word::fedrat, ED_CLASS_MOTION},
                 {Word::rapid, ED_CLASS_MOTION}};
  const Word word = host::cl::word_of(line);
  for (const auto& c : classes) {
    if (c.word == word) {
      *record_class = c.record_class;
      return;
    }
  }
  if (word != Word::call) return;
  if (!expand_macros || *expand_macros == 0) return;
  const std::string_view name = strip(host::cl::after_word(line, word));
  // A macro name is a file name: one that cannot be a name is undefined.
  FSPEC spec{};
  int check = FM_EMPTY;
  if (!name.empty() && name.size() <= FSPEC_MAX_LENGTH) {
    spec.length = static_cast<std::int32_t>(name.size());
    std::memcpy(spec.text, name.data(), name.size());
    fm1810(&spec, &check);
  }
  if (check != FM_OK) {
    *record_class = ED_CLASS_UNDEFINED_MACRO;
    return;
  }
  *record_class = ED_CLASS_SYSTEM_MACRO;
  if (!macro || !size || *size <= 0 || !macro_length) return;
  const int n = std::min(*size, static_cast<int>(name.size()));
  std::memcpy(macro, name.data(), static_cast<std::size_t>(n));
  if (n < *size) macro[n] = '\0';
  *macro_length = n;
}

// Loading and writing files.

namespace {

// A line number of one to seven digits before its TAB, the usual number
// field, read from the eight bytes at `from` at once: answers its length
// with the number, or 0 for any other field and where eight bytes are not
// left (the field is read a byte at a time then). A byte at a time, each
// digit waits for the one before.
int plain_line_number(const char* from, const char* end, std::uint64_t* number) {
  if constexpr (std::endian::native == std::endian::little) {
    if (end - from < 8) return 0;
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kTops = 0x8080808080808080u;
    std::uint64_t x;
    std::memcpy(&x, from, 8);
    const std::uint64_t low = x & ~kTops;
    const std::uint64_t digit = (low + kOnes * (0x80 - '0')) & ~(low + kOnes * (0x80 - '9' - 1)) & ~x & kTops;
    const std::uint64_t stop = ~digit & kTops;
    if (stop == 0) return 0;  // eight digits or more
    const int length = std::countr_zero(stop) / 8;
    if (length == 0 || from[length] != '\t') return 0;
    // The digits' values, the first the highest, moved up so that zeros
    // lead them; then pairs, fours and all eight put together.
    std::uint64_t v = ((x - kOnes * '0') & (~std::uint64_t{0} >> (64 - 8 * length))) << (64 - 8 * length);
    v = (v & 0x0F0F0F0F0F0F0F0Fu) * 2561 >> 8;
    v = (v & 0x00FF00FF00FF00FFu) * 6553601 >> 16;
    v = (v & 0x0000FFFF0000FFFFu) * 42949672960001 >> 32;
    *number = v;
    return length;
  }
  return 0;
}

struct Loaded {
  std::unique_ptr<WorkArea> area;
  int status = ED_OK;
  std::string message;
};

Loaded load_file(const std::string& path, int kind) {
  Loaded out;
  // Only a regular file is read: a directory, a device (/dev/zero) or a pipe
  // is refused before it is opened, so that opening cannot wait on a pipe.
  std::error_code type_error;
  if (std::filesystem::exists(path, type_error) && !std::filesystem::is_regular_file(path, type_error)) {
    out.status = FM_NOT_DONE;
    out.message = "The file is not a regular file: " + path;
    return out;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.status = FM_NOT_DONE;
    out.message = "The file cannot be opened: " + path;
    return out;
  }
  auto wa = std::make_unique<WorkArea>();
  wa->kind = kind;
  wa->name = path;
  std::error_code size_error;
  const auto bytes = std::filesystem::file_size(path, size_error);
  // Beyond what a work area can hold (every record at its longest), the file
  // is refused before anything is read.
  constexpr std::uintmax_t kMostBytes = std::uintmax_t{INT32_MAX} * 16;
  if (size_error || bytes > kMostBytes) {
    out.status = FM_NOT_DONE;
    out.message = "The file cannot be read: " + path;
    return out;
  }
  wa->records.reserve(std::min<std::uintmax_t>(bytes / 16 + 2, std::uintmax_t{1} << 26));
  host::advise_large_pages(wa->records.data(), wa->records.capacity() * sizeof(Record));
  std::size_t line_no = 0;
  const std::size_t limit = work_area_capacity_limit();
  Block* last_block = nullptr;  // a fresh area has none
  double previous = -std::numeric_limits<double>::infinity();
  bool have_previous = false;
  auto fail = [&](int status, const std::string& what) {
    out.status = status;
    out.message = "Line " + std::to_string(line_no) + ": " + what;
    return std::move(out);
  };
  const bool motions = kind == ED_KIND_CLSF;
  // A number field before the first TAB: the characters a number holds,
  // read up to the first other one from `from` (not beyond `end`). Answers
  // the field's length; plain digits (at most 15) are added up on the way.
  // A field with any other character after it is no number field (the TAB
  // belongs to the text).
  auto number_field = [](const char* from, const char* end, std::int64_t* digits) -> std::size_t {
    const char* p = from;
    std::uint64_t n = 0;  // wraps past 15 digits, where it is not used
    if (const int length = plain_line_number(from, end, &n); length > 0) {
      *digits = static_cast<std::int64_t>(n);
      return static_cast<std::size_t>(length);
    }
    // The digits first, a test each (the usual field is nothing else).
    for (; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p) n = n * 10 + static_cast<unsigned char>(*p - '0');
    bool digits_only = true;
    for (; p < end; ++p) {
      const char c = *p;
      if ((c < '0' || c > '9') && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') break;
      digits_only = false;
    }
    const auto length = static_cast<std::size_t>(p - from);
    *digits = digits_only && length <= 15 ? static_cast<std::int64_t>(n) : -1;
    return length;
  };
  // Keeps a line's record, its text checked (shape as cl::check_record).
  auto keep = [&](std::string_view text, double number, bool numbered, int shape) -> int {
    if (text.size() > static_cast<std::size_t>(ED_TEXT_CHARS)) return ED_LOAD_LINE_TOO_LONG;
    if (shape == host::cl::kNotText) return ED_LOAD_NOT_TEXT;
    if (!numbered) number = have_previous ? previous + DEFAULT_INCREMENT : DEFAULT_INCREMENT;
    if (have_previous && !(number > previous)) return ED_LOAD_NUMBER_ORDER;
    if (!std::isfinite(number)) return ED_LOAD_BAD_NUMBER;
    if (shape < 0) return ED_LOAD_MISSING_VALUES;
    if (wa->full(limit)) return ED_FULL;
    const std::int32_t slot = wa->take_slot();
    Record& r = wa->records[static_cast<std::size_t>(slot)];
    r.set_text(text);
    r.number = number;
    r.state = State::live;
    wa->append(Entry{number, slot}, last_block);
    previous = number;
    have_previous = true;
    return ED_OK;
  };
  // A whole line (its '\n' cut off), each check on its own.
  auto take_line = [&](std::string_view raw) -> int {
    ++line_no;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string_view text = raw;
    double number = 0.0;
    std::int64_t digits = 0;
    const std::size_t tab = number_field(raw.data(), raw.data() + raw.size(), &digits);
    const bool numbered = tab > 0 && tab < raw.size() && raw[tab] == '\t';
    if (numbered) {
      if (digits >= 0)
        number = static_cast<double>(digits);
      else if (!host::cl::read_number(raw.substr(0, tab), &number))
        return ED_LOAD_BAD_NUMBER;
      text = raw.substr(tab + 1);
    }
    return keep(text, number, numbered, host::cl::check_record(text, motions));
  };
  // The line at `from` read in one pass over its bytes when it is whole
  // before `end` and well formed text: its number field and its record
  // through the grammar's scan. Answers where the next line begins, or null
  // when the line is to be taken on its own (take_line), which finds what
  // is wrong with it or that it is not whole yet.
  int status = ED_OK;
  auto take_fast = [&](const char* from, const char* end) -> const char* {
    std::int64_t digits = 0;
    const std::size_t tab = number_field(from, end, &digits);
    const bool numbered = tab > 0 && from + tab < end && from[tab] == '\t';
    double number = 0.0;
    if (numbered) {
      if (digits < 0 && !host::cl::read_number(std::string_view(from, tab), &number)) return nullptr;
      if (digits >= 0) number = static_cast<double>(digits);
    }
    host::cl::Scanned record;
    if (!host::cl::scan_record(numbered ? from + tab + 1 : from, end, motions, &record)) return nullptr;
    ++line_no;
    status = keep(record.text, number, numbered, record.kind);
    return record.next;
  };
  static const std::map<int, std::string> messages = {
      {ED_LOAD_LINE_TOO_LONG, "the line is longer than 2048 characters"},
      {ED_LOAD_NOT_TEXT, "the line holds bytes that are not text"},
      {ED_LOAD_NUMBER_ORDER, "the line number does not rise"},
      {ED_LOAD_MISSING_VALUES, "the motion record lacks values or holds one that is not a number"},
      {ED_LOAD_BAD_NUMBER, "the line number is not a number"},
      {ED_FULL, "the work area is full"}};
  // The whole file goes into one block of the work area: the record texts
  // are the lines themselves, not copies. It is read a piece at a time and
  // each piece's lines taken while the piece is fresh in the cache.
  const std::size_t size = static_cast<std::size_t>(bytes);
  char* data = wa->arena->adopt(size);
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  std::size_t got = 0;
  std::size_t start = 0;
  for (;;) {
    while (start < got) {
      if (const char* next = take_fast(data + start, data + got)) {
        if (status != ED_OK) return fail(status, messages.at(status));
        start = static_cast<std::size_t>(next - data);
        continue;
      }
      const void* found = std::memchr(data + start, '\n', got - start);
      if (!found) break;
      const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(found) - data);
      status = take_line(std::string_view(data + start, end - start));
      if (status != ED_OK) return fail(status, messages.at(status));
      start = end + 1;
    }
    if (got == size || !in) break;
    in.read(data + got, static_cast<std::streamsize>(std::min(kPiece, size - got)));
    got += static_cast<std::size_t>(in.gcount());
  }
  if (start < got) {
    // A last line without its end: too long when its text alone is, else cut.
    ++line_no;
    std::string_view rest(data + start, got - start);
    const std::size_t tab = rest.find('\t');
    if (tab != std::string_view::npos && tab < 32) rest.remove_prefix(tab + 1);
    if (rest.size() > static_cast<std::size_t>(ED_TEXT_CHARS))
      return fail(ED_LOAD_LINE_TOO_LONG, messages.at(ED_LOAD_LINE_TOO_LONG));
    return fail(ED_LOAD_CUT_LINE, "the last line is cut off before its end of line");
  }
  out.area = std::move(wa);
  return out;
}

}  // namespace

void ed2000(const int* unit, const FSPEC* spec, const int* kind, int* status) {
  if (!status) return;
  areas().load_message.clear();
  if (!unit || *unit <= 0) {
    *status = ED_BAD_UNIT;
    return;
  }
  std::string path;
  if (!host::legacy_fspec_text(spec, &path)) {
    *status = FM_TOO_LONG;
    return;
  }
  int check = FM_OK;
  fm1810(spec, &check);
  if (check != FM_OK) {
    *status = check;
    return;
  }
  path = trim_right(path);
  int k = kind ? *kind : 0;
  if (k == 0) {
    const bool cls = path.size() >= 4 &&
                     (path.compare(path.size() - 4, 4, ".cls") == 0 || path.compare(path.size() - 4, 4, ".CLS") == 0);
    k = cls ? ED_KIND_CLSF : ED_KIND_TEXT;
  }
  if (k < ED_KIND_CLSF || k > ED_KIND_TEXT2) {
    *status = ED_BAD_KIND;
    return;
  }
  Loaded loaded = load_file(path, k);
  if (!loaded.area) {
    areas().load_message = loaded.message;
    *status = loaded.status;
    return;
  }
  areas().units[*unit] = std::move(loaded.area);
  *status = ED_OK;
}

namespace host {

// Writes the records of a work area to a file; the status of files.hpp.
// The text is streamed through the host's file writer: an exclusive
// temporary file beside the target, renamed over it once whole, never
// through a link; a failure part way leaves the old file as it was. The
// records are not gathered into one text first (a large CLSF would need
// its whole size in fresh memory).
int write_work_area(int unit, const std::string& path) {
  areas().save_message.clear();
  const WorkArea* wa = area(&unit);
  if (!wa) return ED_BAD_UNIT;
  try {
    // A file replaced keeps its permissions; a new one gets the normal mode.
    StreamingFileWrite out(path);
    std::string line;
    char number[64];
    for (const auto& [key, held] : wa->blocks) {
      for (const Entry& e : held->items) {
        // Whole line numbers (the usual ones) are written as integers, which
        // is quicker and gives the same text.
        const bool whole = e.number == std::trunc(e.number) && std::fabs(e.number) < 1e15;
        const auto [end, failed] =
            whole ? std::to_chars(number, number + sizeof number, static_cast<std::int64_t>(e.number))
                  : std::to_chars(number, number + sizeof number, e.number);
        if (failed != std::errc()) return FM_NOT_DONE;
        line.assign(number, end);
        line += '\t';
        line += wa->record(e.slot).text();
        line += '\n';
        out.write(line);
      }
    }
    out.commit();
  } catch (const Error& failure) {
    areas().save_message = failure.message();
    ERROR_note_status_reason(FM_NOT_DONE, failure.message());
    return FM_NOT_DONE;
  }
  return ED_OK;
}

std::string work_area_save_message() { return areas().save_message; }

}  // namespace host

void ed2010(const int* unit, const FSPEC* spec, const int* type, const int* mode, int* status) {
  if (!status) return;
  if (!mode || *mode != 17) {
    *status = ED_BAD_MODE;
    return;
  }
  if (!area(unit)) {
    *status = ED_BAD_UNIT;
    return;
  }
  if (!spec || !type) {
    *status = FM_EMPTY;
    return;
  }
  FSPEC target = *spec;
  int check = FM_OK;
  fm1820(&target, type, &check);
  if (check == FM_OK) fm1830(&target, type, &check);
  if (check != FM_OK) {
    *status = check;
    return;
  }
  std::string path;
  host::legacy_fspec_text(&target, &path);
  *status = host::write_work_area(*unit, path);
}

void ed48(char* text, int* length, const int* size, const char* old_text, const int* old_length,
          const char* new_text, const int* new_length, int* count, int* status) {
  if (!status) return;
  if (count) *count = 0;
  if (!text || !length || !size || !old_length || !new_length || !count || *length < 0 || *size < 0 ||
      *length > *size || *old_length < 0 || *new_length < 0 || *old_length > ED_TEXT_CHARS ||
      *new_length > ED_TEXT_CHARS || (*old_length > 0 && !old_text) || (*new_length > 0 && !new_text)) {
    *status = ED_BAD_TEXT;
    return;
  }
  *status = ED_OK;
  if (*old_length == 0) return;
  const std::string_view line(text, static_cast<std::size_t>(*length));
  const std::string_view from(old_text, static_cast<std::size_t>(*old_length));
  const std::string_view to(new_text ? new_text : "", static_cast<std::size_t>(*new_length));
  std::string result;
  int replaced = 0;
  std::size_t at = 0;
  for (std::size_t hit = line.find(from); hit != std::string_view::npos; hit = line.find(from, at)) {
    result.append(line.substr(at, hit - at)).append(to);
    at = hit + from.size();
    ++replaced;
    // Bounded by the room: a text that cannot fit is refused before it grows further.
    if (result.size() > static_cast<std::size_t>(std::min(*size, ED_TEXT_CHARS))) break;
  }
  if (replaced == 0) return;
  result.append(line.substr(std::min(at, line.size())));
  if (result.size() > static_cast<std::size_t>(std::min(*size, ED_TEXT_CHARS))) {
    *status = ED_BAD_TEXT;
    return;
  }
  std::memcpy(text, result.data(), result.size());
  *length = static_cast<int>(result.size());
  *count = replaced;
}

namespace host {
void set_work_area_capacity(std::size_t records) { areas().capacity = records; }
}  // namespace host

void ed31(const int* unit, const double* number, const int* direction, ED_handle* record, double* exact,
          int* status) {
  if (!direction || *direction != -1) {
    ed31(unit, number, record, exact, status);
    return;
  }
  if (!status || !record || !exact) return;
  const WorkArea* wa = area(unit);
  if (!wa || !number) {
    clear(record);
    *exact = 0.0;
    *status = ED_BAD_UNIT;
    return;
  }
  Place at;
  if (!std::isnan(*number)) {
    const Place above = wa->seek(*number, true);
    at = above ? wa->prev_place(above) : wa->last_place();
  }
  if (!at) {
    *record = wa->head();
    *exact = 0.0;
    *status = ED_NONE;
    return;
  }
  *record = wa->handle(wa->slot_at(at));
  *exact = at.block->items[at.index].number;
  *status = ED_OK;
}

void ed19(const int* unit, const double* line, const int* direction, double* result) {
  if (!result) return;
  *result = 0.0;
  const WorkArea* wa = area(unit);
  if (!wa || !line || !direction || wa->blocks.empty()) return;
  Place at;
  if (!std::isnan(*line)) {
    const Place above = wa->seek(*line, true);
    at = above ? wa->prev_place(above) : wa->last_place();
  }
  if (!at) at = wa->first_place();
  for (int i = 0; i < ED_WINDOW_LINES; ++i) {
    const Place step = *direction < 0 ? wa->prev_place(at) : wa->next_place(at);
    if (!step) break;
    at = step;
  }
  *result = at.block->items[at.index].number;
}

void ed13(const int* unit, int* status) {
  if (!status) return;
  if (!area(unit)) {
    *status = ED_BAD_UNIT;
    return;
  }
  host::work_area_close(*unit);
  *status = ED_OK;
}

void ed2020(const FSPEC* spec, const int* kind, int* status) {
  if (!status) return;
  std::string path;
  if (!host::legacy_fspec_text(spec, &path)) {
    *status = FM_TOO_LONG;
    return;
  }
  if (!kind || *kind < ED_KIND_CLSF || *kind > ED_KIND_TEXT2) {
    *status = ED_BAD_KIND;
    return;
  }
  const int no_type = 0;
  int check = FM_OK;
  fm1800(spec, &no_type, &check);
  if (check == FM_MISSING) check = FM_NOT_DONE;
  if (check != FM_OK) {
    *status = check;
    return;
  }
  fm1500(spec, &no_type, &check);
  if (check != FM_MISSING) {
    *status = FM_NOT_DONE;  // a file of that name exists: it is retrieved, not created
    return;
  }
  path = std::string(strip(path));
  char field[ED_NAME_CHARS];
  if (path.size() > sizeof field) {
    *status = FM_TOO_LONG;
    return;
  }
  put_name(path, field);
  const int unit = 1;
  ed01(&unit, field, kind, status);
}

void ed2040(int* found) {
  if (!found) return;
  const int unit = 1;
  const WorkArea* wa = area(&unit);
  *found = wa && wa->kind == ED_KIND_CLSF ? 1 : 0;
}

void ed220(const char* text, const int* length, int* command_class) {
  if (!command_class) return;
  *command_class = ED_COMMAND_OTHER;
  if (!text || !length || *length < 0) return;
  const std::string_view line(text, static_cast<std::size_t>(std::min(*length, ED_TEXT_CHARS)));
  using host::cl::Word;
  static constexpr struct {
    Word word;
    int command_class;
  } classes[] = {{Word::tool_path, ED_COMMAND_PATH_START}, {Word::subpath, ED_COMMAND_SUBPATH},
                 {Word::end_of_path, ED_COMMAND_PATH_END}, {Word::macro, ED_COMMAND_MACRO},
                 {Word::go_to, ED_COMMAND_GOTO},           {Word::go_delta, ED_COMMAND_MOVE},
                 {Word::msys, ED_COMMAND_MSYS}};
  const Word word = host::cl::word_of(line);
  for (const auto& c : classes) {
    if (c.word == word) {
      *command_class = c.command_class;
      return;
    }
  }
}

void ed46(const char* text, const int* length, const char* search, const int* search_length, int* found) {
  if (!found) return;
  *found = 0;
  if (!text || !length || !search || !search_length || *length < 0 || *search_length <= 0) return;
  const std::string_view line(text, static_cast<std::size_t>(std::min(*length, ED_TEXT_CHARS)));
  const std::string_view wanted(search, static_cast<std::size_t>(*search_length));
  *found = line.find(wanted) != std::string_view::npos ? 1 : 0;
}
