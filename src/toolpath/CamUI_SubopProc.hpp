// The processor of a sub-operation tree root: it owns the three motion
// paths shown while moves are edited (the moves before the change, the moves
// being made and the moves that follow), the buffered path they are made
// from, their three coloured displays and the position new motion starts
// from. Made with its root and deleted with it.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "host/om/object_model.hpp"
#include "toolpath/CamUI_ISubopProc.hpp"

namespace ZQS::CamUI {

extern int SubopProcClassId;

class SubopProc : public ZQS::OM::MethodicObject, public ISubopProc {
 public:
  static ZQS::OM::AttributeId m_oprAttId, m_basePathAttId, m_initialPathAttId, m_newPathAttId, m_updatePathAttId,
      m_initialPathDisplayAttId, m_newPathDisplayAttId, m_updatePathDisplayAttId, m_fromPosAttId;

  // Destroying the processor deletes what it holds first.
  void cascade_destroy() override;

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
};

struct SubopProcFactory {
  // The processor of the operation's tool path (null for none).
  static SubopProc* Create(ZQS::PARAM* operation);
};

}  // namespace ZQS::CamUI
