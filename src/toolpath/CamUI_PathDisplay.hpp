// A display of chosen events of a tool path for the sub-operation editors
// of other libraries: the events are shown permanently as a list of
// path-display index ranges (m_pathIndex is the first). The display sets up
// the link of the path's events to their display data at most once, and
// removes only a link it set up itself.
#pragma once

#include "host/om/object_model.hpp"
#include "toolpath/CamUI_ISubopDisplay.hpp"

namespace ZQS {
class PATH_entity;
class PTHDSP;
}  // namespace ZQS
namespace ZQS::CamBuilder {
class ISubopRootContainer;
}  // namespace ZQS::CamBuilder

namespace ZQS::CamUI {

extern int PathDisplayClassId;

class PathDisplay : public ZQS::OM::MethodicObject, public ISubopDisplay {
 public:
  // Display modes: all events, the current display objects; the mode a
  // display starts in shows nothing.
  static constexpr int kModeAllEvents = 0;
  static constexpr int kModeCurrentObjects = 1;
  static constexpr int kModeInitial = 2;
  // Spike tolerances used when none are given.
  static constexpr double kDefaultSpikeTolerance = 0.001;

  static ZQS::OM::AttributeId m_spikeTolAttId, m_pathIndexAttId, m_pathOwnerAttId, m_toolPathAttId,
      m_currentSubopsAttId, m_numSegsAttId, m_modeAttId, m_markSpikesAttId, m_markExtendableAttId, m_highlightAttId,
      m_createdInitLinkAttId;

  void SetDisplayMode(int mode) override;  // logged for undo
  int GetDisplayMode() override;
  // Deletes every range with a redraw and empties the list.
  void EmptyDisplay() override;

  // Destroying the display empties it without a redraw and removes the
  // link it set up.
  void cascade_destroy() override;

 private:
  friend struct PathDisplayFactory;
  void InitCreate(CamBuilder::ISubopRootContainer* owner, ZQS::PATH_entity* path, int segments, bool mark_spikes,
                  bool mark_extendable, const double* spike_tolerances, bool highlight);
  void implement_destroy();
  void EmptyDisplayWithUpdate(bool update);
  void DeleteLink();
  void SetHeadIndex(ZQS::PTHDSP* index);
  void SetPathOwner(CamBuilder::ISubopRootContainer* owner);
  void SetPath(ZQS::PATH_entity* path);
};

struct PathDisplayFactory {
  // A display of the path for its owner: segments per displayed event, the
  // spike and extendable marks of the link, the two spike tolerances (null
  // for 0.001 and 0.001) and whether ranges are shown highlighted.
  static PathDisplay* Create(CamBuilder::ISubopRootContainer* owner, ZQS::PATH_entity* path, int segments,
                             bool mark_spikes, bool mark_extendable, const double* spike_tolerances, bool highlight);
};

}  // namespace ZQS::CamUI
