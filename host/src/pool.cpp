#include "host/pool.hpp"

#include <cstdlib>
#include <cstring>
#include <map>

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
  };
  std::string name;
  std::size_t block_size;
  std::map<void*, Allocation> allocations;
};

namespace {

void free_allocation(void* block, const CMEM_pool_s::Allocation& a) {
  if (a.destroy) a.destroy(block, a.count);
  ::operator delete(block, std::align_val_t{alignof(std::max_align_t)});
}

void destroy_pool(CMEM_pool_s* pool) {
  // Free in reverse order of address-independent creation is not tracked; the
  // allocations of a pool do not refer to each other's destructors.
  for (auto& [block, a] : pool->allocations) free_allocation(block, a);
  delete pool;
}

CMEM_pool_s* checked(CMEM_pool_s* pool, const char* what) {
  if (!pool) throw host::Error(host::kSevereErrorCode, std::string(what) + ": no memory pool", __FILE__, __LINE__, true);
  return pool;
}

}  // namespace

CMEM_pool_s* CMEM_private_create_pool(const char* name, std::size_t block_size) {
  auto* pool = new CMEM_pool_s{name ? name : "", block_size, {}};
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
  if (it == pool->allocations.end())
    throw host::Error(host::kSevereErrorCode, "block does not belong to pool \"" + pool->name + "\"", __FILE__,
                      __LINE__, true);
  auto allocation = it->second;
  pool->allocations.erase(it);
  free_allocation(ptr, allocation);
}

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
  std::size_t bytes = size ? size : 1;
  void* block = ::operator new(bytes, std::align_val_t{alignof(std::max_align_t)});
  std::memset(block, 0, bytes);
  pool->allocations.emplace(block, CMEM_pool_s::Allocation{bytes, count, destroy, file, line});
  return block;
}

std::size_t pool_live_allocations(const CMEM_pool_s* pool) { return pool ? pool->allocations.size() : 0; }

bool pool_owns(const CMEM_pool_s* pool, const void* ptr) {
  return pool && pool->allocations.count(const_cast<void*>(ptr)) != 0;
}

std::vector<std::string> pool_leak_lines(const ContextState& state) {
  std::vector<std::string> lines;
  for (const CMEM_pool_s* pool : state.pools) {
    std::string line = "pool \"" + pool->name + "\" not deleted, " + std::to_string(pool->allocations.size()) +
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
}

}  // namespace host
