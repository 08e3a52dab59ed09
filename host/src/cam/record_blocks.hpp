// Records of one type made in blocks of their own, 64 to a block, a record
// given back kept for the next one made. Records made one after the other
// (a boundary's members, the boundaries of a list, their data) lie side by
// side in the order they were made, not between whatever else was allocated
// with them, so a walk over them reads neighbouring memory; and large
// records kept apart from small ones do not spread the small ones out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "../asan_marks.hpp"
#include "../large_pages.hpp"
#include "host/context.hpp"

namespace host::cam {

// The blocks go with the store; records still made then are not destroyed
// (a store holds records that need no destructor, or outlives them all).
// A store of which there are many, each often holding a few records (the
// members of each boundary of a part), starts with a smaller block: each
// block then holds twice the one before, up to 64.
// A store may take its blocks from a source shared with others of its kind
// (host::LargePageAreas) instead of the heap, and give them back to it; the
// store holds the source, which goes with the last store holding it.
template <class Record, std::size_t kFirstBlock = 64>
class RecordBlocks {
  static_assert(kFirstBlock > 0 && kFirstBlock <= 64);

 public:
  RecordBlocks() = default;
  explicit RecordBlocks(std::shared_ptr<host::LargePageAreas> source) : source_(std::move(source)) {}
  RecordBlocks(const RecordBlocks&) = delete;
  RecordBlocks& operator=(const RecordBlocks&) = delete;
  ~RecordBlocks() {
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      mark_live(blocks_[b], per_block(b) * kSize);
      if (source_)
        source_->give(blocks_[b], per_block(b) * kSize);
      else
        ::operator delete(blocks_[b], std::align_val_t{kAlign});
    }
  }

  // A record made in the first free place.
  template <class... Args>
  Record* make(Args&&... args) {
    return ::new (take()) Record(std::forward<Args>(args)...);
  }
  // The record destroyed and its place kept for the next one.
  void release(Record* record) {
    if (!record) return;
    record->~Record();
    give(record);
  }

  // The records made and not given back.
  std::size_t live() const { return live_; }

  // The place of one record, for a class's own operator new and delete.
  void* take() {
    // Put in order when all are free again and enough were given back since
    // the last time to pay for it (a record made and freed alone, over and
    // over, beside many free blocks, does not walk them every time). Done
    // when the next record is made, not when the last is given back: a
    // store emptied on its way out (a list deleted with its pool) would
    // otherwise write every place of its blocks just before freeing them.
    if (live_ == 0 && given_ > 0 && 2 * given_ >= places_) restore_order();
    if (!free_) grow();
    Free* place = free_;
    mark_live(place + 1, kSize - sizeof(Free));
    free_ = place->next;
    ++live_;
    return place;
  }
  void give(void* place) {
    if (!place) return;
    push_free(place);
    --live_;
    ++given_;
  }

 private:
  struct Free {
    Free* next;
  };
  static constexpr std::size_t kPerBlock = 64;
  static constexpr std::size_t kAlign = std::max(alignof(Record), alignof(Free));
  static constexpr std::size_t kSize = (std::max(sizeof(Record), sizeof(Free)) + kAlign - 1) / kAlign * kAlign;

  // A free place reads as freed memory to the address sanitizer (all but its
  // link to the next free one) until it is taken again.
  static void mark_dead(void* at, std::size_t size) { host::asan_mark_dead(at, size); }
  static void mark_live(void* at, std::size_t size) { host::asan_mark_live(at, size); }
  void push_free(void* place) {
    free_ = ::new (place) Free{free_};
    mark_dead(free_ + 1, kSize - sizeof(Free));
  }
  // Every place free again: the next records are made in address order, as
  // in new blocks. Places given back in another order than they were taken
  // would otherwise be taken in that order, and the records of the next
  // list would lie scattered over all the blocks.
  void restore_order() {
    given_ = 0;
    free_ = nullptr;
    for (std::size_t b = blocks_.size(); b-- > 0;)
      for (std::size_t i = per_block(b); i-- > 0;) push_free(blocks_[b] + i * kSize);
  }
  // The places of the store's block number `b`.
  static std::size_t per_block(std::size_t b) {
    std::size_t n = kFirstBlock;
    for (; b > 0 && n < kPerBlock; --b) n *= 2;
    return std::min(n, kPerBlock);
  }
  void grow() {
    const std::size_t places = per_block(blocks_.size());
    static_assert(kAlign <= host::LargePageAreas::kAlign);
    auto* block = source_ ? source_->take(places * kSize)
                          : static_cast<std::byte*>(::operator new(places * kSize, std::align_val_t{kAlign}));
    blocks_.push_back(block);
    places_ += places;
    for (std::size_t i = places; i-- > 0;) push_free(block + i * kSize);  // the block's first place taken first
  }

  std::shared_ptr<host::LargePageAreas> source_;  // null: the heap
  std::vector<std::byte*> blocks_;
  Free* free_ = nullptr;
  std::size_t places_ = 0;  // places in all the blocks
  std::size_t live_ = 0;   // places taken and not given back
  std::size_t given_ = 0;  // places given back since they were last put in order
};

// Records of a context in blocks of their own whose owners may outlive the
// context's slots: the context lets go of the store when it ends (through
// ContextRecordsSlot); records still alive then (the core's own, deleted by
// another part of the context's teardown) still give their places back, and
// the last of them deletes the store. A record keeps its store in its
// member `store` (a pointer to this type).
template <class Record, std::size_t kFirstBlock = 64>
class ContextRecordBlocks {
 public:
  template <class... Args>
  Record* make(Args&&... args) {
    Record* record = blocks_.make(std::forward<Args>(args)...);
    record->store = this;
    ++live_;
    return record;
  }
  static void release(Record* record) {
    ContextRecordBlocks* store = record->store;
    store->blocks_.release(record);
    if (--store->live_ == 0 && store->orphaned_) delete store;
  }
  void let_go() {
    if (live_ == 0)
      delete this;
    else
      orphaned_ = true;
  }

 private:
  RecordBlocks<Record, kFirstBlock> blocks_;
  std::size_t live_ = 0;
  bool orphaned_ = false;
};

// The context's source of blocks for the stores of many small owners (the
// members of each classic boundary of a part): the cells of a large part
// geometry lie in large pages, so a walk over all its members (a drawing, a
// pick, a copy) misses few address translations, and a boundary made after
// another was deleted takes the blocks it gave back. Each store holds the
// source too, as boundaries may outlive their context.
struct ContextBlockAreas {
  std::shared_ptr<host::LargePageAreas> areas = std::make_shared<host::LargePageAreas>();
};
inline std::shared_ptr<host::LargePageAreas> context_block_areas() {
  return host::context().slot<ContextBlockAreas>().areas;
}

// The context's slot for such a store.
template <class Store>
struct ContextRecordsSlot {
  Store* store = new Store;
  ContextRecordsSlot() = default;
  ContextRecordsSlot(const ContextRecordsSlot&) = delete;
  ContextRecordsSlot& operator=(const ContextRecordsSlot&) = delete;
  ~ContextRecordsSlot() { store->let_go(); }
};

}  // namespace host::cam
