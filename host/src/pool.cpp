#include "host/pool.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "context_state.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/open_set.hpp"
#include "asan_marks.hpp"

// The pool's books (named, not file-local: the pool type holds them).
namespace host::pool_books {

// What the pool keeps of a block, in front of the block itself, and the
// pool's order of blocks is a list through these headers (no list or map
// nodes of their own). A free place keeps its link to the next free place
// of its size in `next`.
struct alignas(std::max_align_t) BlockHeader {
  BlockHeader* previous;
  BlockHeader* next;
  std::size_t size;
  std::size_t count;
  host::PoolDestructor destroy;
  const char* file;
  int line;
  void* block() { return this + 1; }
  static BlockHeader* of(void* block) { return static_cast<BlockHeader*>(block) - 1; }
};

// The blocks a pool holds, found by address without touching them (a
// pointer the pool does not hold is never read through).
using BlockSet = host::OpenSet<const void*, host::AddressHome>;

// Every block is followed by a guard of known bytes: a write past the end
// of the block changes it, and SM_validate_all finds it.
constexpr std::size_t kGuardBytes = 16;
constexpr unsigned char kGuardByte = 0xA5;

// A block's place: its header, the block, its guard, rounded up so that the
// next header is aligned for any type.
constexpr std::size_t kPlaceAlign = alignof(BlockHeader);
constexpr std::size_t place_bytes(std::size_t bytes) {
  return sizeof(BlockHeader) + (bytes + kGuardBytes + kPlaceAlign - 1) / kPlaceAlign * kPlaceAlign;
}

// Places of up to this size are carved from the pool's chunks and, once
// freed, kept for the next block of the same place size; a larger block is
// a chunk of its own, given back as soon as it is freed.
constexpr std::size_t kLargestCarved = 2048;
constexpr std::size_t kPlaceSizes = kLargestCarved / kPlaceAlign + 1;
// The pool's first chunk is half its block size, within these bounds (a pool
// of a few records, of which there may be many at once, stays small and
// they stay close); each further chunk is twice the one before, up to the
// largest (kept below the size the system allocator maps on its own, so a
// pool made and deleted over and over reuses warm memory, not new pages).
constexpr std::size_t kSmallestChunk = 512;
constexpr std::size_t kLargestChunk = std::size_t{64} << 10;
constexpr std::align_val_t kChunkAlign{kPlaceAlign};

// A header opened for the pool's own reading and writing: with the address
// sanitizer the headers read as unaddressable otherwise, so that a write
// running on past a block's guard into its neighbour is reported.
class Books {
 public:
  explicit Books(BlockHeader* h) : h_(h) { host::asan_mark_live(h_, sizeof(BlockHeader)); }
  ~Books() { host::asan_mark_dead(h_, sizeof(BlockHeader)); }
  Books(const Books&) = delete;
  Books& operator=(const Books&) = delete;
  BlockHeader* operator->() const { return h_; }

 private:
  BlockHeader* h_;
};

// The memory a pool carves its blocks from: blocks made one after another
// lie next to each other, so a walk over records made together reads
// neighbouring memory, not blocks scattered over the heap.
class Chunks {
 public:
  explicit Chunks(std::size_t block_size)
      : next_chunk_(std::clamp(block_size / 2, kSmallestChunk, kLargestChunk)) {}
  Chunks(const Chunks&) = delete;
  Chunks& operator=(const Chunks&) = delete;
  ~Chunks() {
    while (ChunkHead* chunk = newest_) {
      newest_ = chunk->older;
      host::asan_mark_live(chunk, chunk->bytes);
      ::operator delete(chunk, kChunkAlign);
    }
  }

  // The place for a block of `bytes`: a freed place of the same size, the
  // next place of the current chunk, or a chunk of its own.
  BlockHeader* take(std::size_t bytes) {
    const std::size_t place = place_bytes(bytes);
    if (place > kLargestCarved) return static_cast<BlockHeader*>(::operator new(place, kChunkAlign));
    const std::size_t kind = place / kPlaceAlign;
    if (BlockHeader* h = free_.empty() ? nullptr : free_[kind]) {
      Books books(h);
      free_[kind] = h->next;
      return h;
    }
    if (static_cast<std::size_t>(limit_ - cursor_) < place) grow(place);
    auto* h = reinterpret_cast<BlockHeader*>(cursor_);
    cursor_ += place;
    return h;
  }

  // Takes back the place of a block of `bytes` (its header no longer in the
  // pool's order). A pool on its way out keeps no freed places: its chunks
  // are about to go whole.
  void give(BlockHeader* h, std::size_t bytes, bool pool_deleting) {
    const std::size_t place = place_bytes(bytes);
    if (place > kLargestCarved) {
      host::asan_mark_live(h, place);
      ::operator delete(h, kChunkAlign);
      return;
    }
    host::asan_mark_dead(h->block(), place - sizeof(BlockHeader));
    if (pool_deleting) return;
    if (free_.empty()) free_.assign(kPlaceSizes, nullptr);
    const std::size_t kind = place / kPlaceAlign;
    {
      Books books(h);
      h->next = free_[kind];
    }
    free_[kind] = h;
  }

 private:
  // The start of each chunk: the chunks of a pool are a list through these
  // (no allocation of their own), and the places follow, aligned as blocks.
  struct alignas(kPlaceAlign) ChunkHead {
    ChunkHead* older;
    std::size_t bytes;
  };

  // A new chunk, with room for a place of `place` bytes at least.
  void grow(std::size_t place) {
    const std::size_t bytes = std::max(next_chunk_, sizeof(ChunkHead) + place);
    auto* chunk = ::new (::operator new(bytes, kChunkAlign)) ChunkHead{newest_, bytes};
    newest_ = chunk;
    host::asan_mark_dead(chunk + 1, bytes - sizeof(ChunkHead));
    cursor_ = reinterpret_cast<std::byte*>(chunk + 1);
    limit_ = reinterpret_cast<std::byte*>(chunk) + bytes;
    next_chunk_ = std::min(2 * next_chunk_, kLargestChunk);
  }

  ChunkHead* newest_ = nullptr;  // the chunk carved now, the list of the older ones behind it
  std::byte* cursor_ = nullptr;  // the next place not yet carved in the current chunk
  std::byte* limit_ = nullptr;
  std::size_t next_chunk_;
  std::vector<BlockHeader*> free_;  // freed places by size (empty until the first is freed)
};

}  // namespace host::pool_books

struct CMEM_pool_s {
  explicit CMEM_pool_s(std::size_t block) : block_size(block), chunks(block) {}
  std::string name;
  std::size_t block_size = 0;
  // The live blocks in order of creation (a list through their headers),
  // and the set of their addresses: allocating, freeing and looking a block
  // up cost the same whatever the pool holds, and deleting a pool is linear
  // in its blocks.
  host::pool_books::BlockHeader* first = nullptr;
  host::pool_books::BlockHeader* last = nullptr;
  std::size_t live = 0;
  host::pool_books::BlockSet blocks;
  bool deleting = false;
  host::pool_books::Chunks chunks;  // the memory of the blocks
};

namespace {

using host::pool_books::BlockHeader;
using host::pool_books::Books;

bool guard_intact(const void* block, std::size_t size) {
  using host::pool_books::kGuardByte;
  const auto* guard = static_cast<const unsigned char*>(block) + size;
  for (std::size_t i = 0; i < host::pool_books::kGuardBytes; ++i)
    if (guard[i] != kGuardByte) return false;
  return true;
}

// Takes a block out of the pool's books and frees it; false when the pool
// holds no such block. The block leaves the books before its destructor runs.
bool release_block(CMEM_pool_s* pool, void* block) {
  if (!pool->blocks.erase(block)) return false;
  BlockHeader* const h = BlockHeader::of(block);
  std::size_t size = 0;
  std::size_t count = 0;
  host::PoolDestructor destroy = nullptr;
  {
    Books books(h);
    size = h->size;
    count = h->count;
    destroy = h->destroy;
    if (h->previous) {
      Books previous(h->previous);
      h->previous->next = h->next;
    } else {
      pool->first = h->next;
    }
    if (h->next) {
      Books next(h->next);
      h->next->previous = h->previous;
    } else {
      pool->last = h->previous;
    }
  }
  --pool->live;
  if (destroy) destroy(block, count);
  pool->chunks.give(h, size, pool->deleting);
  return true;
}

void destroy_pool(CMEM_pool_s* pool) {
  // Blocks go in order of creation, and each leaves the books before its
  // destructor runs: a destructor may free other blocks of the same pool (a
  // ring, a child record), which then leave the order, or make new ones,
  // which join its end. Freeing a block that has already gone is ignored,
  // since the whole pool is on its way out.
  pool->deleting = true;
  while (pool->first) release_block(pool, pool->first->block());
  delete pool;
}

CMEM_pool_s* checked(CMEM_pool_s* pool, const char* what) {
  if (!pool) throw host::Error(host::kSevereErrorCode, std::string(what) + ": no memory pool", __FILE__, __LINE__, true);
  return pool;
}

constexpr const char* kPersistentName = "persistent memory";

// Frees a block that the pool holds; false when it holds none such.
bool free_if_owned(CMEM_pool_s* pool, void* ptr) { return pool && release_block(pool, ptr); }

}  // namespace

CMEM_pool_s* CMEM_private_create_pool(const char* name, std::size_t block_size) {
  auto* pool = new CMEM_pool_s(block_size);
  pool->name = name ? name : "";
  host::context().state().pools.insert(pool);
  return pool;
}

void* CMEM_private_alloc_in_pool(CMEM_pool_s* pool, std::size_t size, const char* file, int line) {
  return host::pool_alloc_typed(pool, size, 0, nullptr, file, line);
}

void CMEM_private_free_in_pool(CMEM_pool_s* pool, void* ptr) {
  if (!ptr) return;
  checked(pool, "CMEM_private_free_in_pool");
  if (release_block(pool, ptr) || pool->deleting) return;  // a miss while deleting: freed earlier in it
  throw host::Error(host::kSevereErrorCode, "block does not belong to pool \"" + pool->name + "\"", __FILE__, __LINE__,
                    true);
}

void* CMEM_private_alloc_persistent(std::size_t size, const char* file, int line) {
  host::ContextState& state = host::context().state();
  if (!state.persistent) {
    state.persistent = new CMEM_pool_s(0);
    state.persistent->name = kPersistentName;
  }
  return host::pool_alloc_typed(state.persistent, size, 0, nullptr, file, line);
}

void CMEM_private_delete_object(void* ptr) {
  if (!ptr) return;
  host::ContextState& state = host::context().state();
  if (free_if_owned(state.persistent, ptr)) return;
  bool deleting = false;
  for (CMEM_pool_s* pool : state.pools) {
    if (free_if_owned(pool, ptr)) return;
    deleting = deleting || pool->deleting;
  }
  if (deleting) return;  // freed earlier in a pool deletion under way
  throw host::Error(host::kSevereErrorCode, "CMEM_private_delete_object: the block belongs to no pool", __FILE__,
                    __LINE__, true);
}

void SM_free(void* ptr) { CMEM_private_delete_object(ptr); }

void CMEM_private_delete_pool(CMEM_pool_s* pool) {
  if (!pool) return;
  if (host::has_context()) host::context().state().pools.erase(pool);
  destroy_pool(pool);
}

const char* CMEM_ask_pool_name(const CMEM_pool_s* pool) { return pool ? pool->name.c_str() : ""; }

namespace host {

void* pool_alloc_typed(CMEM_pool_s* pool, std::size_t size, std::size_t count, PoolDestructor destroy,
                       const char* file, int line) {
  checked(pool, "CMEM_private_alloc_in_pool");
  if (has_context() && std::exchange(context().state().fail_next_allocation, false)) return nullptr;
  const std::size_t bytes = size ? size : 1;
  using pool_books::kGuardBytes;
  BlockHeader* const h = pool->chunks.take(bytes);
  {
    Books books(h);
    ::new (h) BlockHeader{pool->last, nullptr, bytes, count, destroy, file, line};
  }
  void* block = h->block();
  asan_mark_live(block, bytes + kGuardBytes);
  std::memset(block, 0, bytes);
  std::memset(static_cast<unsigned char*>(block) + bytes, pool_books::kGuardByte, kGuardBytes);
  if (pool->last) {
    Books last(pool->last);
    pool->last->next = h;
  } else {
    pool->first = h;
  }
  pool->last = h;
  ++pool->live;
  pool->blocks.insert(block);
  return block;
}

}  // namespace host

int SM_validate_all() {
  host::ContextState& state = host::context().state();
  std::vector<const CMEM_pool_s*> pools(state.pools.begin(), state.pools.end());
  if (state.persistent) pools.push_back(state.persistent);
  for (const CMEM_pool_s* pool : pools)
    for (BlockHeader* at = pool->first; at;) {
      Books h(at);
      if (!guard_intact(at->block(), h->size))
        throw host::Error(SM_kCorruptCode,
                          "pool \"" + pool->name + "\": the block allocated at " + (h->file ? h->file : "?") + ":" +
                              std::to_string(h->line) + " was written past its end",
                          __FILE__, __LINE__);
      at = h->next;
    }
  return 0;
}

namespace host {

std::size_t pool_live_allocations(const CMEM_pool_s* pool) { return pool ? pool->live : 0; }

bool pool_owns(const CMEM_pool_s* pool, const void* ptr) {
  return pool && pool->blocks.contains(ptr);
}

std::size_t persistent_live_allocations() { return pool_live_allocations(context().state().persistent); }

void pool_fail_next_allocation() { context().state().fail_next_allocation = true; }

std::vector<std::string> pool_leak_lines(const ContextState& state) {
  std::vector<std::string> lines;
  std::vector<const CMEM_pool_s*> reported(state.pools.begin(), state.pools.end());
  if (state.persistent && state.persistent->live != 0) reported.push_back(state.persistent);
  for (const CMEM_pool_s* pool : reported) {
    std::string line = pool == state.persistent
                           ? "persistent memory: " + std::to_string(pool->live) + " block(s) not freed"
                           : "pool \"" + pool->name + "\" not deleted, " + std::to_string(pool->live) +
                                 " allocation(s)";
    int shown = 0;
    for (BlockHeader* at = pool->first; at;) {
      if (shown++ == 5) {
        line += " ...";
        break;
      }
      Books h(at);
      line += std::string(shown == 1 ? ": " : ", ") + (h->file ? h->file : "?") + ":" + std::to_string(h->line);
      at = h->next;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

void pool_release_all(ContextState& state) {
  for (CMEM_pool_s* pool : state.pools) destroy_pool(pool);
  state.pools.clear();
  if (state.persistent) destroy_pool(std::exchange(state.persistent, nullptr));
}

}  // namespace host
