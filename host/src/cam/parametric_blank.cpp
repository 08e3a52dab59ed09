// The CAM builder library's parametric blank (see host/cam/parametric_blank.hpp).
#include "host/cam/parametric_blank.hpp"

#include "host/context.hpp"

namespace {

// `live` follows construction and destruction, while `undo_logs` counts setter calls that changed
// a value.
struct ParametricBlankState {
  int live = 0;
  int undo_logs = 0;
};
ParametricBlankState& parametric_blank_state() { return host::context().slot<ParametricBlankState>(); }

// Counts the objects made and gone (every one is made by the factory).
class CountedParametricBlank final : public ZQS::CamBuilder::ParametricBlank {
 public:
  CountedParametricBlank() { ++parametric_blank_state().live; }
  ~CountedParametricBlank() override { --parametric_blank_state().live; }
};

// The constant exists for its initialiser, which registers the class while the program's static
// objects are set up. The creator builds the object in memory it is handed, so the size function
// must name the same counted class; the base's size could be too small.
const bool kParametricBlankRegistered = [] {
  OM_register_host_class(
      OM_CLASS_CAM_PARAMETRIC_BLANK, "ZQS::CamBuilder::ParametricBlank", "ZQS::OM::MethodicObject",
      [](void* memory) -> ZQS::OM::Object* { return ::new (memory) CountedParametricBlank(); },
      [] { return sizeof(CountedParametricBlank); });
  return true;
}();

}  // namespace

// Setting the value already held returns early and adds nothing to the undo count.
void ZQS::CamBuilder::ParametricBlank::set_type(int type) {
  if (type == type_) return;
  ++parametric_blank_state().undo_logs;
  type_ = type;
}

void ZQS::CamBuilder::ParametricBlank::set_first_value(double value) {
  // The comparison is exact, so even a tiny difference counts as a change.
  if (value == values_.values[0]) return;
  ++parametric_blank_state().undo_logs;
  values_.values[0] = value;
}

ZQS::CamBuilder::ParametricBlank* ZQS::CamBuilder::ParametricBlankFactory::Create(ZQS::PARAM* operation,
                                                                               CMEM_pool_s*) {
  // The cast relies on the class id being registered with a creator that makes this type.
  auto* blank = static_cast<ParametricBlank*>(
      OM::ObjectFactory::CreateObject(OM_CLASS_CAM_PARAMETRIC_BLANK, OM::kObjectMemory));
  blank->operation_ = operation;
  return blank;
}

int host::cam::live_parametric_blanks() { return parametric_blank_state().live; }
int host::cam::parametric_blank_undo_logs() { return parametric_blank_state().undo_logs; }
