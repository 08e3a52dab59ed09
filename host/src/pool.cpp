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

// The pool's books (named, not file-local: the pool type holds them).
namespace host::pool_books {

// What the pool keeps of a block, in front of the block itself: one
// allocation per block, and the pool's order of blocks is a list through
// these headers (no list or map nodes of their own).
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

}  // namespace host::pool_books

struct CMEM_pool_s {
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
};

namespace {

// Every block is followed by a guard of known bytes: a write past the end
// of the block changes it, and SM_validate_all finds it.
constexpr std::size_t kGuardBytes = 16;
constexpr unsigned char kGuardByte = 0xA5;

bool guard_intact(const void* block, std::size_t size) {
  const auto* guard = static_cast<const unsigned char*>(block) + size;
  for (std::size_t i = 0; i < kGuardBytes; ++i)
    if (guard[i] != kGuardByte) return false;
  return true;
}

// Takes a block out of the pool's books and frees it; false when the pool
// holds no such block. The block leaves the books before its destructor runs.
bool release_block(CMEM_pool_s* pool, void* block) {
  if (!pool->blocks.erase(block)) return false;
  using host::pool_books::BlockHeader;
  BlockHeader* h = BlockHeader::of(block);
  (h->previous ? h->previous->next : pool->first) = h->next;
  (h->next ? h->next->previous : pool->last) = h->previous;
  --pool->live;
  if (h->destroy) h->destroy(block, h->count);
  ::operator delete(h, std::align_val_t{alignof(BlockHeader)});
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
  auto* pool = new CMEM_pool_s;
  pool->name = name ? name : "";
  pool->block_size = block_size;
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
    state.persistent = new CMEM_pool_s;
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
  std::size_t bytes = size ? size : 1;
  using pool_books::BlockHeader;
  void* place = ::operator new(sizeof(BlockHeader) + bytes + kGuardBytes, std::align_val_t{alignof(BlockHeader)});
  auto* h = ::new (place) BlockHeader{pool->last, nullptr, bytes, count, destroy, file, line};
  void* block = h->block();
  std::memset(block, 0, bytes);
  std::memset(static_cast<unsigned char*>(block) + bytes, kGuardByte, kGuardBytes);
  (pool->last ? pool->last->next : pool->first) = h;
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
    for (const host::pool_books::BlockHeader* h = pool->first; h; h = h->next)
      if (!guard_intact(h + 1, h->size))
        throw host::Error(SM_kCorruptCode,
                          "pool \"" + pool->name + "\": the block allocated at " + (h->file ? h->file : "?") + ":" +
                              std::to_string(h->line) + " was written past its end",
                          __FILE__, __LINE__);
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
    for (const host::pool_books::BlockHeader* h = pool->first; h; h = h->next) {
      if (shown++ == 5) {
        line += " ...";
        break;
      }
      line += std::string(shown == 1 ? ": " : ", ") + (h->file ? h->file : "?") + ":" + std::to_string(h->line);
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
