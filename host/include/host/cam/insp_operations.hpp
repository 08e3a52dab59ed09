// Operations of the CMM inspection library as the interface library meets
// them: features, tolerances, alignments and constructed features. Each class
// names its own navigator icon through a virtual operation of its own.
#pragma once

#include <cstdint>

#include "host/cam/object_ids.hpp"

namespace ZQS::Cam {

// Class ids that the inspection library exports (after the CAM core's own).
constexpr std::int16_t InspFeatOpClassId = 114;
constexpr std::int16_t InspTolOpClassId = 115;
constexpr std::int16_t InspAlignOpClassId = 116;
constexpr std::int16_t InspConstructOpClassId = 117;

// An inspection feature; kinds 1 circle, 2 point, 3 sphere, 5 pattern,
// 7 cylinder, 8 cone, 9 plane, 10 line.
class InspFeatOp : public PARAM {
 public:
  int kind = 0;
  virtual const char* GetFeatureIconName() const;
};

// A tolerance on features; type 1 is a position tolerance.
class InspTolOp : public PARAM {
 public:
  int type = 0;
  virtual const char* AskToleranceIcon() const;
};

// A part alignment; kind 9 turns a rotary table.
class InspAlignOp : public PARAM {
 public:
  int kind = 0;
  virtual const char* GetAlignmentBitmap() const;
};

// A feature constructed from others; kind 14 is an extracted feature.
class InspConstructOp : public PARAM {
 public:
  int kind = 0;
  virtual const char* ConstructIconName() const;
};

}  // namespace ZQS::Cam
