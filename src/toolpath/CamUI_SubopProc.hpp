// The processor of a sub-operation tree root: it owns the three motion
// paths shown while moves are edited (the moves before the change, the moves
// being made and the moves that follow), the buffered path they are made
// from, their three coloured displays and the position new motion starts
// from. Made with its root and deleted with it.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "host/om/object_model.hpp"
#include "toolpath/CamUI_ISubopProc.hpp"

namespace ZQS::Cam {
class IMotionPath;
class INCPos;
}  // namespace ZQS::Cam

namespace ZQS::CamUI {

extern int SubopProcClassId;

class SubopProc : public ZQS::OM::MethodicObject, public ISubopProc {
 public:
  static ZQS::OM::AttributeId m_oprAttId, m_basePathAttId, m_initialPathAttId, m_newPathAttId, m_updatePathAttId,
      m_initialPathDisplayAttId, m_newPathDisplayAttId, m_updatePathDisplayAttId, m_fromPosAttId;

  // Destroying the processor deletes what it holds first.
  void cascade_destroy() override;

  Cam::IMotionPath* GetInitialPath() const override;
  Cam::IMotionPath* GetNewPath() const override;
  Cam::IMotionPath* GetUpdatePath() const;
  Cam::INCPos* GetFromPos() const override;
  // The initial path holds the operation's whole path; the new path starts
  // where it ends.
  void BuildPathsForAppend() override;
  // The initial path holds the operation's path up to the event.
  void BuildPathsForInsert(PATH_event_s* event) override;
  // The update path starts where the new path ends and follows with the
  // manual moves after the sub-operation in the operation's list.
  void BuildUpdatePath(Cam::Subop* subop) override;
  // Each path through its display in its preference colour (or its own
  // display without one); nothing without the path.
  void DisplayInitialPath() override;
  void DisplayNewPath() override;
  void DisplayUpdatePath() override;

  // The kind of the motion a new or update path starts with.
  static constexpr int kStartMotionKind = 3;

 protected:
  void SetOpr(ZQS::PARAM* operation);

 private:
  friend struct SubopProcFactory;
  // Stores the operation, makes the base path, the three displays in the
  // preference colours and the start position: the operation's MCS origin
  // and Z axis, or the origin and (0, 0, 1) without one.
  void InitCreate(ZQS::PARAM* operation);
  // Deletes the paths, displays and start position, each attribute emptied
  // after the object is logged for undo.
  void implement_destroy();
  virtual Cam::IMotionPath* ResetInitialPath();
  virtual Cam::IMotionPath* ResetNewPath();
  virtual Cam::IMotionPath* ResetUpdatePath();
  // The path of the attribute, made from the base path when absent and
  // cleared otherwise; it starts where `start_from` ends when given.
  Cam::IMotionPath* ResetPath(const ZQS::OM::AttributeId& id, const Cam::IMotionPath* start_from);
  void DisplayPath(const ZQS::OM::AttributeId& path, const ZQS::OM::AttributeId& display) const;
  ZQS::PARAM* GetOpr() const;
};

struct SubopProcFactory {
  // The processor of the operation's tool path (null for none).
  static SubopProc* Create(ZQS::PARAM* operation);
};

}  // namespace ZQS::CamUI
