// Memory pools (CMEM_pool_s): named pools whose allocations record the source
// file and line. Deleting a pool frees everything in it (running the
// destructors of typed allocations). Pools still alive when their context ends
// appear in the context's leak report.
#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <utility>

struct CMEM_pool_s;

CMEM_pool_s* CMEM_private_create_pool(const char* name, std::size_t block_size);
// Zero-filled block of `size` bytes, aligned for any type.
void* CMEM_private_alloc_in_pool(CMEM_pool_s* pool, std::size_t size, const char* file, int line);
// Frees one allocation of the pool (a null pointer is ignored).
void CMEM_private_free_in_pool(CMEM_pool_s* pool, void* ptr);
void CMEM_private_delete_pool(CMEM_pool_s* pool);
const char* CMEM_ask_pool_name(const CMEM_pool_s* pool);

// A single zero-filled block outside any named pool; it lives until
// CMEM_private_delete_object frees it (blocks left at the end of the context
// appear in its leak report).
void* CMEM_private_alloc_persistent(std::size_t size, const char* file, int line);
// Frees one block wherever it was allocated: in any pool of the context or as
// a single block (a null pointer is ignored). A block that nothing holds, one
// freed already among them, is refused with a severe error.
void CMEM_private_delete_object(void* ptr);

#define CMEM_ALLOC(pool, size) CMEM_private_alloc_in_pool((pool), (size), __FILE__, __LINE__)

// Checks every block of every pool of the context (single blocks included)
// for writes past its end. Answers 0 when all are sound; a damaged block
// raises SM_kCorruptCode naming its pool and where it was allocated.
constexpr int SM_kCorruptCode = 640001;
int SM_validate_all();

// Frees memory handed to a caller (a single block of
// CMEM_private_alloc_persistent); the same as CMEM_private_delete_object.
void SM_free(void* ptr);

namespace host {

using PoolDestructor = void (*)(void* block, std::size_t count);

// Allocation with a destructor run when it is freed or its pool deleted.
void* pool_alloc_typed(CMEM_pool_s* pool, std::size_t size, std::size_t count, PoolDestructor destroy,
                       const char* file, int line);
std::size_t pool_live_allocations(const CMEM_pool_s* pool);
bool pool_owns(const CMEM_pool_s* pool, const void* ptr);
// Single blocks of CMEM_private_alloc_persistent still allocated.
std::size_t persistent_live_allocations();

// Test hook: the next allocation of this context, in a pool or as a single
// block, fails and answers null, as the memory manager does when it runs out.
void pool_fail_next_allocation();

template <class T, class... Args>
T* pool_new(CMEM_pool_s* pool, const char* file, int line, Args&&... args) {
  void* block = pool_alloc_typed(pool, sizeof(T), 1, [](void* p, std::size_t) { static_cast<T*>(p)->~T(); },
                                 file, line);
  if (!block) return nullptr;
  return ::new (block) T(std::forward<Args>(args)...);
}

template <class T>
T* pool_new_array(CMEM_pool_s* pool, std::size_t count, const char* file, int line) {
  void* block = pool_alloc_typed(
      pool, sizeof(T) * (count ? count : 1), count,
      [](void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) static_cast<T*>(p)[i].~T();
      },
      file, line);
  if (!block) return nullptr;
  T* items = static_cast<T*>(block);
  for (std::size_t i = 0; i < count; ++i) ::new (items + i) T();
  return items;
}

}  // namespace host

#define HOST_POOL_NEW(T, pool, ...) host::pool_new<T>((pool), __FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__)
#define HOST_POOL_NEW_ARRAY(T, pool, n) host::pool_new_array<T>((pool), (n), __FILE__, __LINE__)
