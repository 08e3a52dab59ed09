/*
 * Implements a doubly linked list of kind and data pairs, and small keyed data lists that hang on
 * its nodes. Nodes come from the ring's home when it has one, else from its pool, else from the
 * heap; free_node gives them back by the same test, so home and pool must not change while the
 * ring holds nodes. Insertions and removals keep count in step, and edits rises with each change
 * of order or membership. The data pointers are only stored and returned, never freed here.
 */
#include "host/ring.hpp"

#include <tuple>

#include "host/error.hpp"
#include "host/pool.hpp"

namespace {

template <class T>
T* make(CMEM_pool_s* pool, const char* file, int line) {
  return pool ? host::pool_new<T>(pool, file, line) : new T();
}

// A node of the ring, from its owner's home when it has one.
RING_node_s* make_node(RING_header_s* ring) {
  return ring->home ? ring->home->take() : make<RING_node_s>(ring->pool, __FILE__, __LINE__);
}

void free_node(RING_header_s* ring, RING_node_s* node) {
  if (ring->home)
    ring->home->give(node);
  else if (ring->pool)
    CMEM_private_free_in_pool(ring->pool, node);
  else
    delete node;
}

}  // namespace

RING_header_s* RING_create_private(const char* file, int line) { return make<RING_header_s>(nullptr, file, line); }

RING_header_s* RING_create_in_pool_private(CMEM_pool_s* pool, const char* file, int line) {
  if (!pool) ERROR_raise(host::kSevereErrorCode, file, line, "RING_create_in_pool_private: no memory pool");
  auto* ring = make<RING_header_s>(pool, file, line);
  // Makes later nodes come from the same pool, and tells RING_delete to free the header there.
  ring->pool = pool;
  return ring;
}

RING_node_s* RING_append(RING_header_s* ring, int app_kind, void* app_data) {
  RING_node_s* node = make_node(ring);
  node->app_kind = app_kind;
  node->app_data = app_data;
  node->previous = ring->last;
  if (ring->last)
    ring->last->next = node;
  else
    ring->first = node;
  ring->last = node;
  ++ring->count;
  ++ring->edits;
  return node;
}

namespace {
// Where a neighbour is missing, first or last is changed in its place, so the ends need no
// separate case. The node keeps its old links until link_before overwrites them.
void unlink(RING_header_s* ring, RING_node_s* node) {
  (node->previous ? node->previous->next : ring->first) = node->next;
  (node->next ? node->next->previous : ring->last) = node->previous;
}
// A null before puts the node at the end. The node's own links are set first, because
// before->previous must be read before the last line overwrites it.
void link_before(RING_header_s* ring, RING_node_s* node, RING_node_s* before) {
  node->next = before;
  node->previous = before ? before->previous : ring->last;
  (node->previous ? node->previous->next : ring->first) = node;
  (before ? before->previous : ring->last) = node;
}
}  // namespace

RING_node_s* RING_insert_before(RING_header_s* ring, RING_node_s* before, int app_kind, void* app_data) {
  RING_node_s* node = make_node(ring);
  node->app_kind = app_kind;
  node->app_data = app_data;
  link_before(ring, node, before);
  ++ring->count;
  ++ring->edits;
  return node;
}

void RING_move_before(RING_header_s* ring, RING_node_s* node, RING_node_s* before) {
  if (!ring || !node || node == before) return;
  unlink(ring, node);
  link_before(ring, node, before);
  ++ring->edits;
}

void RING_rotate_to_first(RING_header_s* ring, RING_node_s* node) {
  if (!ring || !node || node == ring->first) return;
  // Closes the ring into a circle and cuts it in front of node: A B C D rotated to C becomes C D A
  // B. before cannot be null, as node is in the ring and is not its first.
  RING_node_s* before = node->previous;
  ring->last->next = ring->first;
  ring->first->previous = ring->last;
  before->next = nullptr;
  node->previous = nullptr;
  ring->first = node;
  ring->last = before;
  ++ring->edits;
}

void RING_disconnect_node(RING_header_s* ring, RING_node_s* node) {
  if (!ring || !node) return;
  (node->previous ? node->previous->next : ring->first) = node->next;
  (node->next ? node->next->previous : ring->last) = node->previous;
  --ring->count;
  ++ring->edits;
  free_node(ring, node);
}

void RING_delete(RING_header_s* ring) {
  if (!ring) return;
  while (ring->first) RING_disconnect_node(ring, ring->first);
  // The header goes last, because free_node reads home and pool from it for each node.
  if (ring->pool)
    CMEM_private_free_in_pool(ring->pool, ring);
  else
    delete ring;
}

int RING_count(const RING_header_s* ring) { return ring ? ring->count : 0; }

void* APP_DATA__ask_app_data(const APP_DATA_s* app, int key) {
  if (!app || !app->entries.first_data) return nullptr;
  const APP_DATA_s::Entries& e = app->entries;
  if (e.first_key == key) return e.first_data;
  if (e.more)
    for (const auto& [k, data] : *e.more)
      if (k == key) return data;
  return nullptr;
}

// Null data removes the key. The first record lives in Entries itself, and the vector is made only
// when a second key arrives. While any record exists the first place is filled;
// APP_DATA__ask_app_data relies on this when it takes a null first_data for an empty list.
void APP_DATA__set_app_data(APP_DATA_s* app, int key, void* data) {
  if (!app) return;
  APP_DATA_s::Entries& e = app->entries;
  std::vector<APP_DATA_s::Entry>* more = e.more.get();
  if (e.first_data && e.first_key == key) {
    if (data) {
      e.first_data = data;
      return;
    }
    // The first goes: the next record, if any, takes its place.
    if (more && !more->empty()) {
      std::tie(e.first_key, e.first_data) = more->front();
      more->erase(more->begin());
    } else {
      e.first_data = nullptr;
    }
    return;
  }
  if (more)
    for (auto it = more->begin(); it != more->end(); ++it) {
      if (it->first != key) continue;
      if (data)
        it->second = data;
      else
        more->erase(it);
      return;
    }
  if (!data) return;
  if (!e.first_data) {
    e.first_key = key;
    e.first_data = data;
    return;
  }
  if (!more) more = (e.more = std::make_unique<std::vector<APP_DATA_s::Entry>>()).get();
  more->emplace_back(key, data);
}

void RING_put_node_app_data(RING_node_s* node, int kind, void* data) {
  if (node) APP_DATA__set_app_data(&node->app_list, kind, data);
}

void* RING_ask_node_app_data(const RING_node_s* node, int kind) {
  return node ? APP_DATA__ask_app_data(&node->app_list, kind) : nullptr;
}
