/*
 * Prepares and shows the motion of an operation while its moves are edited. InitCreate makes the
 * base path, the displays and the start position; the three shown paths stay null until a Build
 * method first needs them, and are cleared and refilled after that. They form a chain: the new
 * path starts where the initial one ends, and the update path where the new one ends.
 * BuildUpdatePath therefore belongs after BuildPathsForAppend or BuildPathsForInsert. The Display
 * methods draw what was last built.
 */
#include "toolpath/CamUI_SubopProc.hpp"

#include "host/cam/operation.hpp"
#include "host/cam/subop_editor.hpp"
#include "host/custdef.hpp"
#include "host/pool.hpp"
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
    // The last three of the nine values are the Z axis: the unrotated matrix 1 0 0, 0 1 0, 0 0 1
    // gives (0, 0, 1), the same as the default.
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
  // Handed over as an INCPos pointer, since the attribute keeps a void pointer that GetFromPos and
  // implement_destroy cast back to that type.
  return position;
}

}  // namespace

void SubopProc::SetOpr(PARAM* operation) { ZQS::OM::SetReferencedObject(this, m_oprAttId, operation); }

void SubopProc::InitCreate(PARAM* operation) {
  SetOpr(operation);
  // One log call ahead of the first SetPointer serves all the pointer attributes set below.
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
    // An emptied attribute is skipped, so a repeated call deletes nothing twice.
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

ZQS::PARAM* SubopProc::GetOpr() const { return dynamic_cast<ZQS::PARAM*>(GetReferencedObject(m_oprAttId)); }
Cam::IMotionPath* SubopProc::GetInitialPath() const {
  return static_cast<Cam::IMotionPath*>(GetPointer(m_initialPathAttId));
}
Cam::IMotionPath* SubopProc::GetNewPath() const { return static_cast<Cam::IMotionPath*>(GetPointer(m_newPathAttId)); }
Cam::IMotionPath* SubopProc::GetUpdatePath() const {
  return static_cast<Cam::IMotionPath*>(GetPointer(m_updatePathAttId));
}
Cam::INCPos* SubopProc::GetFromPos() const { return static_cast<Cam::INCPos*>(GetPointer(m_fromPosAttId)); }

// A path once made is cleared and reused, so its pointer stays the same from one build to the
// next. Without a base path to make it from, the answer is null.
Cam::IMotionPath* SubopProc::ResetPath(const ZQS::OM::AttributeId& id, const Cam::IMotionPath* start_from) {
  auto* path = static_cast<Cam::IMotionPath*>(GetPointer(id));
  if (path) {
    path->Clear();
  } else if (auto* base = static_cast<Cam::IMotionPath*>(GetPointer(m_basePathAttId))) {
    path = base->MakePath();
    OM__log(this);
    SetPointer(id, path);
  }
  double point[3];
  double axis[3];
  // The start motion needs both an end point and an end axis; if either is lacking, the path stays
  // without one.
  if (path && start_from && start_from->AskEndPoint(point) && start_from->AskEndAxis(axis))
    path->AddMotion(kStartMotionKind, point, axis, 0, 0);
  return path;
}

Cam::IMotionPath* SubopProc::ResetInitialPath() { return ResetPath(m_initialPathAttId, nullptr); }
Cam::IMotionPath* SubopProc::ResetNewPath() { return ResetPath(m_newPathAttId, GetInitialPath()); }
Cam::IMotionPath* SubopProc::ResetUpdatePath() { return ResetPath(m_updatePathAttId, GetNewPath()); }

void SubopProc::BuildPathsForAppend() {
  // The initial path is filled before the new path is reset, because the reset reads the initial
  // path's end.
  if (Cam::IMotionPath* initial = ResetInitialPath()) initial->CopyPath(OPR_ask_tool_path(GetOpr()));
  ResetNewPath();
}

void SubopProc::BuildPathsForInsert(PATH_event_s* event) {
  const CAM_tool_path* path = OPR_ask_tool_path(GetOpr());
  // The tool path is tested first because its first event is read here; without one the initial
  // path stays cleared.
  if (Cam::IMotionPath* initial = ResetInitialPath(); initial && path) initial->CopyRange(path, path->first(), event);
  ResetNewPath();
}

void SubopProc::BuildUpdatePath(Cam::Subop* subop) {
  // The reset comes before the null test, so a null sub-operation still clears the moves of an
  // earlier build.
  Cam::IMotionPath* update = ResetUpdatePath();
  if (!subop || !update) return;
  Cam::ISubop** subops = nullptr;
  const int count = OPR_ask_subops(GetOpr(), &subops);
  bool after = false;
  for (int i = 0; i < count; ++i) {
    Cam::ISubop* entry = subops[i];
    if (!entry) continue;
    // In a list A, B, C, D with B's sub-operation given, B only sets the flag, and C and D are
    // appended if they are manual moves. Without a match nothing is appended.
    if (after) {
      if (auto* manual = dynamic_cast<Cam::ManualMove*>(entry)) manual->AppendToPath(update, GetFromPos());
    } else if (entry->AskSubop() == subop) {
      after = true;
    }
  }
  SM_free(subops);
}

void SubopProc::DisplayPath(const ZQS::OM::AttributeId& path_id, const ZQS::OM::AttributeId& display_id) const {
  auto* path = static_cast<Cam::IMotionPath*>(GetPointer(path_id));
  if (!path) return;
  auto* display = static_cast<Cam::IMotionOutput*>(GetPointer(display_id));
  if (!display) {
    path->Display();
    return;
  }
  // The same display object serves every call, so it is reset before it takes the path again.
  display->Reset();
  path->Output(display);
}

void SubopProc::DisplayInitialPath() { DisplayPath(m_initialPathAttId, m_initialPathDisplayAttId); }
void SubopProc::DisplayNewPath() { DisplayPath(m_newPathAttId, m_newPathDisplayAttId); }
void SubopProc::DisplayUpdatePath() { DisplayPath(m_updatePathAttId, m_updatePathDisplayAttId); }

void SubopProc::cascade_destroy() {
  // The held objects are reached through this object's attributes, so they are released before the
  // base class destroys it.
  implement_destroy();
  ZQS::OM::MethodicObject::cascade_destroy();
}

SubopProc* SubopProcFactory::Create(PARAM* operation) {
  SubopProc* processor = CreateSchemaObject<SubopProc>(SubopProcClassId);
  processor->InitCreate(operation);
  return processor;
}

}  // namespace ZQS::CamUI
