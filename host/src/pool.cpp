#include "host/pool.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "context_state.hpp"
#include "host/context.hpp"
#include "host/error.hpp"

struct CMEM_pool_s {
  struct Allocation {
    void* block;
    std::size_t size;
    std::size_t count;
    host::PoolDestructor destroy;
    const char* file;
    int line;
  };
  using Order = std::list<Allocation>;
  std::string name;
  std::size_t block_size;
  // The live blocks in order of creation, and an index from block to its
  // place: allocating, freeing and looking a block up cost the same whatever
  // the pool holds, and deleting a pool is linear in its blocks.
  Order order;
  std::unordered_map<void*, Order::iterator> index;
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

void free_allocation(const CMEM_pool_s::Allocation& a) {
  if (a.destroy) a.destroy(a.block, a.count);
  ::operator delete(a.block, std::align_val_t{alignof(std::max_align_t)});
}

// Takes a block out of the pool's books and frees it; false when the pool
// holds no such block. The block leaves the books before its destructor runs.
bool release_block(CMEM_pool_s* pool, void* block) {
  auto it = pool->index.find(block);
  if (it == pool->index.end()) return false;
  const CMEM_pool_s::Allocation allocation = *it->second;
  pool->order.erase(it->second);
  pool->index.erase(it);
  free_allocation(allocation);
  return true;
}

void destroy_pool(CMEM_pool_s* pool) {
  // Blocks go in order of creation, and each leaves the books before its
  // destructor runs: a destructor may free other blocks of the same pool (a
  // ring, a child record), which then leave the order, or make new ones,
  // which join its end. Freeing a block that has already gone is ignored,
  // since the whole pool is on its way out.
  pool->deleting = true;
  while (!pool->order.empty()) release_block(pool, pool->order.front().block);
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
  auto* pool = new CMEM_pool_s{name ? name : "", block_size, {}, {}, false};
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
  if (!state.persistent) state.persistent = new CMEM_pool_s{kPersistentName, 0, {}, {}, false};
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
  void* block = ::operator new(bytes + kGuardBytes, std::align_val_t{alignof(std::max_align_t)});
  std::memset(block, 0, bytes);
  std::memset(static_cast<unsigned char*>(block) + bytes, kGuardByte, kGuardBytes);
  pool->order.push_back(CMEM_pool_s::Allocation{block, bytes, count, destroy, file, line});
  pool->index.emplace(block, std::prev(pool->order.end()));
  return block;
}

}  // namespace host

int SM_validate_all() {
  host::ContextState& state = host::context().state();
  std::vector<const CMEM_pool_s*> pools(state.pools.begin(), state.pools.end());
  if (state.persistent) pools.push_back(state.persistent);
  for (const CMEM_pool_s* pool : pools)
    for (const CMEM_pool_s::Allocation& a : pool->order)
      if (!guard_intact(a.block, a.size))
        throw host::Error(SM_kCorruptCode,
                          "pool \"" + pool->name + "\": the block allocated at " + (a.file ? a.file : "?") + ":" +
                              std::to_string(a.line) + " was written past its end",
                          __FILE__, __LINE__);
  return 0;
}

namespace host {

std::size_t pool_live_allocations(const CMEM_pool_s* pool) { return pool ? pool->order.size() : 0; }

bool pool_owns(const CMEM_pool_s* pool, const void* ptr) {
  return pool && pool->index.count(const_cast<void*>(ptr)) != 0;
}

std::size_t persistent_live_allocations() { return pool_live_allocations(context().state().persistent); }

void pool_fail_next_allocation() { context().state().fail_next_allocation = true; }

std::vector<std::string> pool_leak_lines(const ContextState& state) {
  std::vector<std::string> lines;
  std::vector<const CMEM_pool_s*> reported(state.pools.begin(), state.pools.end());
  if (state.persistent && !state.persistent->order.empty()) reported.push_back(state.persistent);
  for (const CMEM_pool_s* pool : reported) {
    std::string line = pool == state.persistent
                           ? "persistent memory: " + std::to_string(pool->order.size()) + " block(s) not freed"
                           : "pool \"" + pool->name + "\" not deleted, " + std::to_string(pool->order.size()) +
                                 " allocation(s)";
    int shown = 0;
    for (const CMEM_pool_s::Allocation& a : pool->order) {
      if (shown++ == 5) {
        line += " ...";
        break;
      }
      line += std::string(shown == 1 ? ": " : ", ") + (a.file ? a.file : "?") + ":" + std::to_string(a.line);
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
