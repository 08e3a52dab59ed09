// Rings (RING_header_s): doubly linked lists whose nodes carry application
// data tagged with a kind. A ring made in a pool lives in that pool.
#pragma once

#include <cstddef>
#include <memory>

struct CMEM_pool_s;

struct RING_node_s {
  RING_node_s* previous = nullptr;
  RING_node_s* next = nullptr;
  int app_kind = 0;         // kind of the application data (host convention)
  void* app_data = nullptr;
};

struct RING_header_s {
  RING_node_s* first = nullptr;
  RING_node_s* last = nullptr;
  int count = 0;
  CMEM_pool_s* pool = nullptr;  // null: nodes use the general allocator
  int list_type = 1;
};

// A ring allocated with the general allocator; free it with RING_delete.
RING_header_s* RING_create_private(const char* file, int line);
// A ring in a pool; deleting the pool frees it.
RING_header_s* RING_create_in_pool_private(CMEM_pool_s* pool, const char* file, int line);
RING_node_s* RING_append(RING_header_s* ring, int app_kind, void* app_data);
void RING_disconnect_node(RING_header_s* ring, RING_node_s* node);
// Frees the nodes and the header (not the application data).
void RING_delete(RING_header_s* ring);
int RING_count(const RING_header_s* ring);

// Ring data kind of an object-model object (parameter objects among them).
constexpr int RING_KIND_OBJECT = 114;

namespace host {

// A ring of the general allocator, deleted when it goes out of scope.
struct RingDeleter {
  void operator()(RING_header_s* ring) const { RING_delete(ring); }
};
using RingPtr = std::unique_ptr<RING_header_s, RingDeleter>;

}  // namespace host
