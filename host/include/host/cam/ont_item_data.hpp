// Texts of an object's settings as the operation navigator's columns show
// them. Every parameter object carries a second interface beside its main
// one whose operations answer, in this order: the tool holder, the tool, the
// part stock, the floor stock, the method, the cut feed and the machine
// coordinate system. The core's navigator item data answers the depth of
// cut, the stepover, the spindle speed and the shortest tool length. An
// empty text means there is no answer (the object has no such setting).
#pragma once

#include <string>

#include "host/cam/object_ids.hpp"

// Attributes the texts read besides those of host/cam/feeds.hpp and host/cam/param.hpp.
constexpr int PARAM_ATT_PART_STOCK = 265;
constexpr int PARAM_ATT_STEPOVER_PERCENT = 4;
constexpr int PARAM_ATT_CUT_FEED = 17;
constexpr int PARAM_ATT_FLOOR_STOCK = 264;
constexpr int PARAM_ATT_DEPTH_PER_CUT = 6113;
constexpr int PARAM_ATT_HOLDER_REFERENCE = 1063;  // tools: the holder's library reference

namespace ZQS::Cam {

// The parameter object's second interface.
class ParamTexts {
 public:
  explicit ParamTexts(const PARAM* object) : object_(object) {}
  std::string AskHolderText() const;      // 1: the tool's holder (an operation's tool's)
  std::string AskToolText() const;        // 2: an operation's tool
  std::string AskStockText() const;       // 3: part stock
  std::string AskFloorStockText() const;  // 4: floor stock
  std::string AskMethodText() const;      // 5: an operation's method
  std::string AskFeedText() const;        // 6: cut feed with its unit
  std::string AskMcsText() const;         // 7: the machine coordinate system above it in the geometry view

 private:
  const PARAM* object_;
};

// String types of the item data: 0 the value with its unit, 1 the value alone.
constexpr int ONT_ITEM_DATA_WITH_UNIT = 0;
constexpr int ONT_ITEM_DATA_VALUE = 1;

class OntItemData {
 public:
  explicit OntItemData(const PARAM* object) : object_(object) {}
  std::string GetDepthOfCutString(int type) const;
  std::string GetStepoverString(int type) const;
  std::string GetSpindleSpeedString(int type) const;
  std::string GetMinToolLengthString(int type) const;

 private:
  const PARAM* object_;
};

}  // namespace ZQS::Cam
