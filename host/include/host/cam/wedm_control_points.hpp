// Control points of a wire-EDM boundary: the tab points and in-path event
// points the CAM core keeps with each object of an operation's wire-EDM
// boundary data (host/cam/wedm_bnd_data.hpp). The builder dialog
// "ZQS::CamUI::WedmCustomBoundaryData" edits them on the object's
// control-point data, an object of the object model.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/cam/param_fwd.hpp"
#include "host/om/object_model.hpp"

inline constexpr int CAM_CLASS_WEDM_CUSTOM_BND_DATA = 386;

namespace ZQS::CamBuilder {

// One tab: a single point (method 1) or a start and an end point, where the
// wire threads (option 0 at the tab point, 2 at lead in, otherwise the thread
// point) and the glue width. Each change is logged for undo first.
class TabPointDataBuilder {
 public:
  void LogForUndo() { ++logged_; }
  int Logged() const { return logged_; }
  void SetStartPoint(std::uint32_t point) { start_ = point; }
  void SetEndPoint(std::uint32_t point) { end_ = point; }
  void SetTabThreadPoint(std::uint32_t point) { thread_ = point; }
  std::uint32_t StartPoint() const { return start_; }
  std::uint32_t EndPoint() const { return end_; }
  std::uint32_t TabThreadPoint() const { return thread_; }
  int tab_method = 1;
  double glue_tab_width = 0.0;
  int thread_option = 0;

 private:
  std::uint32_t start_ = 0, end_ = 0, thread_ = 0;
  int logged_ = 0;
};

class TabPointDataBuilderFactory {
 public:
  // A tab of the operation's boundary data; null without an operation.
  static std::shared_ptr<TabPointDataBuilder> Create(PARAM* operation);
};

// One in-path event: a point, its event set and three values the core keeps.
class InPathEventDataBuilder {
 public:
  void LogForUndo() { ++logged_; }
  int Logged() const { return logged_; }
  void SetPoint(std::uint32_t point) { point_ = point; }
  void SetUdeSet(std::uint32_t set) { set_ = set; }
  std::uint32_t Point() const { return point_; }
  std::uint32_t UdeSet() const { return set_; }
  int value = 0;
  int option = 0;
  double distance = 0.0;

 private:
  std::uint32_t point_ = 0, set_ = 0;
  int logged_ = 0;
};

class InPathEventDataBuilderFactory {
 public:
  static std::shared_ptr<InPathEventDataBuilder> Create(PARAM* operation);
};

}  // namespace ZQS::CamBuilder

namespace ZQS::Cam {

// The control-point data of one object of the boundary data (its lists
// live with the host's state of the object, not in object memory).
class WedmCustomBndData : public ZQS::OM::MethodicObject {
 public:
  std::uint32_t Entry() const { return entry_; }
  void SetEntry(std::uint32_t entry) { entry_ = entry; }
  std::vector<std::shared_ptr<ZQS::CamBuilder::TabPointDataBuilder>>& TabList();
  std::vector<std::shared_ptr<ZQS::CamBuilder::InPathEventDataBuilder>>& EventList();
  // After the builder dialog's OK: the object's boundary takes the edited
  // data; for the first boundary the operation takes it too. Each counted.
  void UpdateBoundaryData() { ++boundary_updates_; }
  void UpdateOperationData() { ++operation_updates_; }
  int BoundaryUpdates() const { return boundary_updates_; }
  int OperationUpdates() const { return operation_updates_; }

 private:
  std::uint32_t entry_ = 0;
  int boundary_updates_ = 0;
  int operation_updates_ = 0;
};

}  // namespace ZQS::Cam

// The control-point data of an object of the boundary data, made on first
// request; null for a tag that names no object.
ZQS::Cam::WedmCustomBndData* WEDM_ask_control_points(std::uint32_t entry);
