#include "toolpath/CamUI_SubopProc.hpp"

#include "host/cam/operation.hpp"
#include "host/cam/subop_editor.hpp"
#include "host/custdef.hpp"
#include "toolpath/CamUI_SubopFactory.hpp"

namespace ZQS::CamUI {

namespace {

// What the start position is made with besides its point and axis.
constexpr int kPositionValue = 1024;
constexpr int kMaterialSide = 0;
constexpr int kGeometryValue = 1;

// A display of motion events in the colour of a preference.
Cam::IMotionOutput* MakeDisplay(const char* colour_preference) {
  return Cam::MotionOutputFactory::MakeMotionEventDisplay(PMAN_ask_int(colour_preference), 1, 0);
}

// The position new motion starts from: the operation's MCS origin and its
// Z axis, or the origin and +Z when no MCS governs the operation.
Cam::INCPos* MakeFromPosition(PARAM* operation) {
  double point[3] = {0.0, 0.0, 0.0};
  double axis[3] = {0.0, 0.0, 1.0};
  double matrix[9];
  if (OPR_ask_msys(operation, point, matrix)) {
    axis[0] = matrix[6];
    axis[1] = matrix[7];
    axis[2] = matrix[8];
  }
  const Cam::NCPosData data(point, axis, nullptr, nullptr, kPositionValue, kMaterialSide, false);
  auto* position = new Cam::NCPos();
  position->InitProcessor(data);
  Cam::NCGeomData geometry;
  geometry.InitOprCommon(operation, nullptr, false);
  geometry.InitNCGeom(operation);
  position->SetGeometry(new Cam::NCGeom(geometry, kGeometryValue));
  return position;
}

}  // namespace

void SubopProc::SetOpr(PARAM* operation) { ZQS::OM::SetReferencedObject(this, m_oprAttId, operation); }

void SubopProc::InitCreate(PARAM* operation) {
  SetOpr(operation);
  OM__log(this);
  SetPointer(m_basePathAttId, Cam::MotionPathFactory::MakeBufferedPath(nullptr));
  SetPointer(m_initialPathAttId, nullptr);
  SetPointer(m_newPathAttId, nullptr);
  SetPointer(m_updatePathAttId, nullptr);
  SetPointer(m_initialPathDisplayAttId, MakeDisplay("CAM_prv_moves_col"));
  SetPointer(m_newPathDisplayAttId, MakeDisplay("CAM_curr_moves_col"));
  SetPointer(m_updatePathDisplayAttId, MakeDisplay("CAM_folw_moves_col"));
  SetPointer(m_fromPosAttId, MakeFromPosition(operation));
}

void SubopProc::implement_destroy() {
  // Each attribute holds the object it owns through its interface.
  const auto release = [this](const ZQS::OM::AttributeId& id, auto deleter) {
    void* held = GetPointer(id);
    if (!held) return;
    deleter(held);
    OM__log(this);
    SetPointer(id, nullptr);
  };
  const auto path = [](void* p) { delete static_cast<Cam::IMotionPath*>(p); };
  const auto display = [](void* p) { delete static_cast<Cam::IMotionOutput*>(p); };
  release(m_basePathAttId, path);
  release(m_initialPathAttId, path);
  release(m_newPathAttId, path);
  release(m_updatePathAttId, path);
  release(m_initialPathDisplayAttId, display);
  release(m_newPathDisplayAttId, display);
  release(m_updatePathDisplayAttId, display);
  release(m_fromPosAttId, [](void* p) { delete static_cast<Cam::INCPos*>(p); });
}

void SubopProc::cascade_destroy() {
  implement_destroy();
  ZQS::OM::MethodicObject::cascade_destroy();
}

SubopProc* SubopProcFactory::Create(PARAM* operation) {
  SubopProc* processor = CreateSchemaObject<SubopProc>(SubopProcClassId);
  processor->InitCreate(operation);
  return processor;
}

}  // namespace ZQS::CamUI
