// Planar machining regions of the CAM processor library: a region tree
// whose nodes lead with a region object (ZQS::Cam::IRegDef), and the
// processor's planar-region debug observer, which shows region ids and stops
// at a chosen region with a dialog.
#pragma once

#include <string>
#include <vector>

#include "host/ring.hpp"

namespace ZQS::Cam {

class IRegDef {
 public:
  virtual ~IRegDef() = default;
  virtual int GetId() const = 0;
  virtual RING_header_s* GetOuterChain() const = 0;
  // The ring of islands: each node carries an inner chain.
  virtual RING_header_s* GetIslands() const = 0;
  virtual const double* GetProjectionData() const = 0;
};

// A small region of the host: it holds the chains it is given (owned by the caller).
class RegDef : public IRegDef {
 public:
  RegDef(int id, RING_header_s* outer, RING_header_s* islands, std::vector<double> projection)
      : id_(id), outer_(outer), islands_(islands), projection_(std::move(projection)) {}
  int GetId() const override { return id_; }
  RING_header_s* GetOuterChain() const override { return outer_; }
  RING_header_s* GetIslands() const override { return islands_; }
  const double* GetProjectionData() const override { return projection_.data(); }

 private:
  int id_;
  RING_header_s* outer_;
  RING_header_s* islands_;
  std::vector<double> projection_;
};

class RegDefPlanarDebug {
 public:
  bool show_region_ids = false;
  bool stop_at_region = false;
  int stop_region_id = 0;
  // Shows the region's id beside it in the graphics window.
  void DispRegionID(const IRegDef* region);
  // The stop dialog: an information box with the text; the processor goes
  // on when the user closes it.
  void ShowDialog(const char* text);
  // The ids shown so far.
  const std::vector<int>& shown_ids() const { return shown_; }

 private:
  std::vector<int> shown_;
};

class RegDefPlanarToolkit {
 public:
  // The observer of this session; null when the processor has none.
  static RegDefPlanarDebug* GetRegDefPlanarDebugObserver();
  // Host side: installs an observer (null removes it); not owned.
  static void SetRegDefPlanarDebugObserver(RegDefPlanarDebug* observer);
};

}  // namespace ZQS::Cam

// A region tree: its nodes lead with their region object (null for none).
struct tree_node_s {
  ZQS::Cam::IRegDef* region = nullptr;
  tree_node_s* parent = nullptr;
};
struct TREE_s {
  tree_node_s* root = nullptr;
};

// The title of the observer's stop dialog.
inline constexpr const char* kRegDefStopTitle = "Planar Region Debug";
