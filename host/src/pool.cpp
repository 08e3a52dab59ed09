#include "host/pool.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "context_state.hpp"
#include "host/context.hpp"
#include "host/error.hpp"

struct CMEM_pool_s {
  struct Allocation {
    std::size_t size;
    std::size_t count;
    host::PoolDestructor destroy;
    const char* file;
    int line;
    std::uint64_t serial;  // order of creation
  };
  std::string name;
  std::size_t block_size;
  std::map<void*, Allocation> allocations;
  std::uint64_t next_serial = 0;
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

void free_allocation(void* block, const CMEM_pool_s::Allocation& a) {
  if (a.destroy) a.destroy(block, a.count);
  ::operator delete(block, std::align_val_t{alignof(std::max_align_t)});
}

void destroy_pool(CMEM_pool_s* pool) {
  // Blocks go in order of creation, and each leaves the table before its
  // destructor runs: a destructor may free other blocks of the same pool (a
  // ring, a child record). Freeing a block that has already gone is then
  // ignored, since the whole pool is on its way out.
  pool->deleting = true;
  while (!pool->allocations.empty()) {
    std::vector<std::pair<std::uint64_t, void*>> order;
    order.reserve(pool->allocations.size());
    for (const auto& [block, a] : pool->allocations) order.emplace_back(a.serial, block);
    std::sort(order.begin(), order.end());
    for (const auto& entry : order) {
      auto it = pool->allocations.find(entry.second);
      if (it == pool->allocations.end()) continue;
      auto allocation = it->second;
      pool->allocations.erase(it);
      free_allocation(entry.second, allocation);
    }
  }
  delete pool;
}

CMEM_pool_s* checked(CMEM_pool_s* pool, const char* what) {
  if (!pool) throw host::Error(host::kSevereErrorCode, std::string(what) + ": no memory pool", __FILE__, __LINE__, true);
  return pool;
}

constexpr const char* kPersistentName = "persistent memory";

// Frees a block that the pool holds; false when it holds none such.
bool free_if_owned(CMEM_pool_s* pool, void* ptr) {
  if (!pool) return false;
  auto it = pool->allocations.find(ptr);
  if (it == pool->allocations.end()) return false;
  auto allocation = it->second;
  pool->allocations.erase(it);
  free_allocation(ptr, allocation);
  return true;
}

}  // namespace

CMEM_pool_s* CMEM_private_create_pool(const char* name, std::size_t block_size) {
  auto* pool = new CMEM_pool_s{name ? name : "", block_size, {}, 0, false};
  host::context().state().pools.insert(pool);
  return pool;
}

void* CMEM_private_alloc_in_pool(CMEM_pool_s* pool, std::size_t size, const char* file, int line) {
  return host::pool_alloc_typed(pool, size, 0, nullptr, file, line);
}

void CMEM_private_free_in_pool(CMEM_pool_s* pool, void* ptr) {
  if (!ptr) return;
  checked(pool, "CMEM_private_free_in_pool");
  auto it = pool->allocations.find(ptr);
  if (it == pool->allocations.end() && pool->deleting) return;  // freed earlier in this deletion
  if (it == pool->allocations.end())
    throw host::Error(host::kSevereErrorCode, "block does not belong to pool \"" + pool->name + "\"", __FILE__,
                      __LINE__, true);
  auto allocation = it->second;
  pool->allocations.erase(it);
  free_allocation(ptr, allocation);
}

void* CMEM_private_alloc_persistent(std::size_t size, const char* file, int line) {
  host::ContextState& state = host::context().state();
  if (!state.persistent) state.persistent = new CMEM_pool_s{kPersistentName, 0, {}, 0, false};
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
  pool->allocations.emplace(block, CMEM_pool_s::Allocation{bytes, count, destroy, file, line, pool->next_serial++});
  return block;
}

}  // namespace host

int SM_validate_all() {
  host::ContextState& state = host::context().state();
  std::vector<const CMEM_pool_s*> pools(state.pools.begin(), state.pools.end());
  if (state.persistent) pools.push_back(state.persistent);
  for (const CMEM_pool_s* pool : pools)
    for (const auto& [block, a] : pool->allocations)
      if (!guard_intact(block, a.size))
        throw host::Error(SM_kCorruptCode,
                          "pool \"" + pool->name + "\": the block allocated at " + (a.file ? a.file : "?") + ":" +
                              std::to_string(a.line) + " was written past its end",
                          __FILE__, __LINE__);
  return 0;
}

namespace host {

std::size_t pool_live_allocations(const CMEM_pool_s* pool) { return pool ? pool->allocations.size() : 0; }

bool pool_owns(const CMEM_pool_s* pool, const void* ptr) {
  return pool && pool->allocations.count(const_cast<void*>(ptr)) != 0;
}

std::size_t persistent_live_allocations() { return pool_live_allocations(context().state().persistent); }

void pool_fail_next_allocation() { context().state().fail_next_allocation = true; }

std::vector<std::string> pool_leak_lines(const ContextState& state) {
  std::vector<std::string> lines;
  std::vector<const CMEM_pool_s*> reported(state.pools.begin(), state.pools.end());
  if (state.persistent && !state.persistent->allocations.empty()) reported.push_back(state.persistent);
  for (const CMEM_pool_s* pool : reported) {
    std::string line = pool == state.persistent
                           ? "persistent memory: " + std::to_string(pool->allocations.size()) + " block(s) not freed"
                           : "pool \"" + pool->name + "\" not deleted, " + std::to_string(pool->allocations.size()) +
                                 " allocation(s)";
    int shown = 0;
    for (const auto& [block, a] : pool->allocations) {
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
