// Rings whose nodes are made in blocks of the ring itself, each node with
// its record side by side: a list of many items makes no pool allocation
// per item, and a walk over the items reads them one after the other.
#pragma once

#include "host/ring.hpp"
#include "record_blocks.hpp"

namespace host::cam {

// A node and its record in one piece.
template <class Record>
struct RingRecordCell : RING_node_s {
  Record cell_record;
};

// The cells of a ring whose callers may still read the record of a node
// taken out of it: a cell given back keeps its record (only the node's data
// entries go) and is not taken again; the records go with the home.
template <class Record>
class KeptRecordCells final : public RING_node_home_s {
 public:
  RING_node_s* take() override { return cells_.make(); }
  void give(RING_node_s* node) override { node->~RING_node_s(); }
  // The record of a node taken from this home.
  static Record* record_of(RING_node_s* node) { return &static_cast<RingRecordCell<Record>*>(node)->cell_record; }

 private:
  RecordBlocks<RingRecordCell<Record>, 8> cells_;
};

// A ring and the home of its nodes in one block (of a pool): the nodes
// still in the ring go back to the home before the home goes.
template <class Home>
struct RingWithCells : RING_header_s {
  Home cells;
  RingWithCells() { home = &cells; }
  RingWithCells(const RingWithCells&) = delete;
  RingWithCells& operator=(const RingWithCells&) = delete;
  ~RingWithCells() {
    while (first) RING_disconnect_node(this, first);
  }
};

}  // namespace host::cam
