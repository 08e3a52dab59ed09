// The CAM builder library's parametric blank: a data object that names its
// operation and describes a blank by type (1 offset from the part, 2 block,
// 4 to 6 the axis-based blanks), with a block part (six offsets +X, -X, +Y,
// -Y, +Z, -Z and a frame: origin, X, Y and Z axes) and a value part (three
// values and an axis). Its dialog "ZQS::CamUI::ParametricBlank" is run by the
// interface framework (UIFW_edit_command); a scripted driver edits the
// object before it answers.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "host/om/object_model.hpp"

struct CMEM_pool_s;

inline constexpr const char* CAM_PARAMETRIC_BLANK_DIALOG = "ZQS::CamUI::ParametricBlank";
constexpr int OM_CLASS_CAM_PARAMETRIC_BLANK = 380;

namespace ZQS::CamBuilder {

class ParametricBlank : public OM::MethodicObject {
 public:
  struct BlockPart {
    double offsets[6] = {0, 0, 0, 0, 0, 0};
    double frame[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  };
  struct ValuePart {
    double values[3] = {0, 0, 0};
    double axis[3] = {0, 0, 1};
  };

  ZQS::PARAM* operation() const { return operation_; }
  int type() const { return type_; }
  // The type and the first value are logged for undo when they change.
  void set_type(int type);
  BlockPart& block() { return block_; }
  const BlockPart& block() const { return block_; }
  ValuePart& values() { return values_; }
  const ValuePart& values() const { return values_; }
  void set_first_value(double value);

 private:
  friend class ParametricBlankFactory;
  ZQS::PARAM* operation_ = nullptr;
  int type_ = 2;
  BlockPart block_;
  ValuePart values_;
};

class ParametricBlankFactory {
 public:
  // A new parametric blank of the operation (the pool is the caller's, kept
  // for the record); delete it with OM_delete_object.
  static ParametricBlank* Create(ZQS::PARAM* operation, CMEM_pool_s* pool);
};

}  // namespace ZQS::CamBuilder

namespace host::cam {
// Parametric blanks alive, and the changes logged for undo on them.
int live_parametric_blanks();
int parametric_blank_undo_logs();
}  // namespace host::cam
