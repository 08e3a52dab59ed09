// Rings (RING_header_s): doubly linked lists whose nodes carry application
// data tagged with a kind. A ring made in a pool lives in that pool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct CMEM_pool_s;

// Application data under keys: a node or a ring header may carry several
// records at once, one per key (a boundary member's own data under 19, a
// machining segment's under 74, a marked chain vertex under 14, ...). The
// records belong to whoever attached them.
// Most carriers hold one record (a chain vertex its segment's, a member its
// own): the first is kept in place, the others in a list made only when a
// second comes, so a node with data allocates nothing more and a look-up
// reads the node alone.
struct APP_DATA_s {
  using Entry = std::pair<int, void*>;
  struct Entries {
    int first_key = 0;
    void* first_data = nullptr;  // null: no record at all (`more` is then empty)
    std::unique_ptr<std::vector<Entry>> more;

    Entries() = default;
    Entries(const Entries& other)
        : first_key(other.first_key),
          first_data(other.first_data),
          more(other.more ? std::make_unique<std::vector<Entry>>(*other.more) : nullptr) {}
    Entries(Entries&&) noexcept = default;
    Entries& operator=(const Entries& other) {
      if (this != &other) *this = Entries(other);
      return *this;
    }
    Entries& operator=(Entries&&) noexcept = default;
    ~Entries() = default;

    std::size_t size() const { return first_data ? 1 + (more ? more->size() : 0) : 0; }
    // Room for `count` records in all, made at once.
    void reserve(std::size_t count) {
      if (count <= 1) return;
      if (!more) more = std::make_unique<std::vector<Entry>>();
      more->reserve(count - 1);
    }
  };
  Entries entries;
};

struct RING_node_s {
  RING_node_s* previous = nullptr;
  RING_node_s* next = nullptr;
  int app_kind = 0;         // kind of the application data (host convention)
  // Flags the ring's owner keeps on the node itself (a path list's filtered
  // out and selected marks): a walk that reads or sets them touches only the
  // node, not a record beside it.
  unsigned marks = 0;
  void* app_data = nullptr;
  APP_DATA_s app_list;      // records under keys
};

// Where a ring's nodes come from when its owner keeps them itself, beside
// the data it hangs on them (a classic boundary's members in blocks of the
// boundary): the ring takes each node it makes from the home and gives each
// it frees back, instead of allocating it in its pool.
class RING_node_home_s {
 public:
  virtual RING_node_s* take() = 0;
  virtual void give(RING_node_s* node) = 0;

 protected:
  ~RING_node_home_s() = default;
};

struct RING_header_s {
  RING_node_s* first = nullptr;
  RING_node_s* last = nullptr;
  int count = 0;
  CMEM_pool_s* pool = nullptr;  // null: nodes use the general allocator
  int list_type = 1;
  void* record = nullptr;  // the header record (a boundary's or chain's own data); not owned
  APP_DATA_s app_list;     // records under keys
  // Counts the changes of the ring's nodes or their order made by the ring
  // calls: an owner that keeps the nodes in an array of its own knows from it
  // whether the array still holds.
  std::uint64_t edits = 0;
  RING_node_home_s* home = nullptr;  // null: nodes from the pool or the general allocator
};

// A ring allocated with the general allocator; free it with RING_delete.
RING_header_s* RING_create_private(const char* file, int line);
// A ring in a pool; deleting the pool frees it.
RING_header_s* RING_create_in_pool_private(CMEM_pool_s* pool, const char* file, int line);
RING_node_s* RING_append(RING_header_s* ring, int app_kind, void* app_data);
void RING_disconnect_node(RING_header_s* ring, RING_node_s* node);
// A new node placed before `before` (null: at the end, as RING_append).
RING_node_s* RING_insert_before(RING_header_s* ring, RING_node_s* before, int app_kind, void* app_data);
// Moves a node of the ring before `before` (null: to the end); nothing when
// the node is `before` itself.
void RING_move_before(RING_header_s* ring, RING_node_s* node, RING_node_s* before);
// Turns the ring so that `node`, one of its nodes, comes first: the nodes
// before it go to the end in their order. Relinks only the two ends, so it
// costs the same whatever the ring's length.
void RING_rotate_to_first(RING_header_s* ring, RING_node_s* node);
// Frees the nodes and the header (not the application data).
void RING_delete(RING_header_s* ring);
int RING_count(const RING_header_s* ring);

// The record under `key`; null when there is none (or no data at all).
void* APP_DATA__ask_app_data(const APP_DATA_s* app, int key);
// Attaches `data` under `key`, replacing what was there; null data removes the key.
void APP_DATA__set_app_data(APP_DATA_s* app, int key, void* data);

// A node's record of an application-data kind (the CAM core's drive data of a
// geometry item under 57, ...): attached, replacing what was there (null
// removes it), and asked (null when the node has none of that kind).
void RING_put_node_app_data(RING_node_s* node, int kind, void* data);
void* RING_ask_node_app_data(const RING_node_s* node, int kind);

// Visits the nodes of a ring in order, having asked `ask` about each node
// `distance` nodes before the visit reaches it: a walk whose nodes' data lie
// elsewhere in memory (the part's entities, the items' boundaries) then has
// the reads of several nodes on their way at once instead of each waiting
// for its own. A null ring visits nothing.
template <class Ask, class Visit>
void RING_walk_asking_ahead(const RING_header_s* ring, std::size_t distance, Ask ask, Visit visit) {
  const RING_node_s* ahead = ring ? ring->first : nullptr;
  for (std::size_t k = 0; k < distance && ahead; ++k, ahead = ahead->next) ask(ahead);
  for (RING_node_s* node = ring ? ring->first : nullptr; node; node = node->next) {
    if (ahead) {
      ask(ahead);
      ahead = ahead->next;
    }
    visit(node);
  }
}

// Ring data kind of an object-model object (parameter objects among them).
constexpr int RING_KIND_OBJECT = 114;
