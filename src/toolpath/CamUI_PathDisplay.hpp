// A display of chosen events of a tool path for the sub-operation editors
// of other libraries: the events are shown permanently as a list of
// path-display index ranges (m_pathIndex is the first). The display sets up
// the link of the path's events to their display data at most once, and
// removes only a link it set up itself.
#pragma once

#include <map>

#include "host/om/object_model.hpp"
#include "toolpath/CamUI_ISubopDisplay.hpp"

struct PATH_event_s;
struct CARR_ptrarray_t_tag;

namespace ZQS {
class PATH_entity;
class PTHDSP;
}  // namespace ZQS
namespace ZQS::CamBuilder {
class ISubopRootContainer;
}  // namespace ZQS::CamBuilder
namespace ZQS::Cam {
class SubopList;
}  // namespace ZQS::Cam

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
  // Remembers, for each element of the list, the sub-operation it presents
  // when it is both a core sub-operation and a tree item; null empties.
  void SetCurrentDisplayObjects(Cam::SubopList* subops) override;
  // Empties the display, then shows what the mode asks: 0 every event, 1
  // the current display objects, any other nothing.
  void DoDisplay() override;
  // Takes the owner's current path, then shows what the mode asks.
  void ResetDisplay() override;

  // Adding and removing events. Each answers false without what it needs;
  // the ranges stay disjoint, ordered by t-value, and a new event joins a
  // range it lies next to.
  virtual bool InsertAllEvents();
  virtual bool InsertEvents(PATH_event_s* a, PATH_event_s* b);
  virtual bool InsertSingleEvent(PATH_event_s* event);
  virtual bool RemoveEvents(PATH_event_s* a, PATH_event_s* b);
  virtual bool RemoveSingleEvent(PATH_event_s* event);
  virtual void SetHighlight(bool highlight);
  virtual bool IsMemberOf(ZQS::PTHDSP* range);
  virtual bool IsEventInList(PATH_event_s* event) const;
  // Empties the display and, for another path, drops the old path's link.
  virtual void ResetPath(ZQS::PATH_entity* path);
  // The events of the array in order, until one fails; true when all went.
  virtual bool InsertEventArray(CARR_ptrarray_t_tag* events);
  virtual bool RemoveEventArray(CARR_ptrarray_t_tag* events);

  bool IsHighlight() const { return GetLogical(m_highlightAttId); }
  int GetMode() const { return GetInt(m_modeAttId); }
  void SetMode(int mode) { SetDisplayMode(mode); }
  ZQS::PTHDSP* GetHeadIndex() const;
  ZQS::PATH_entity* GetPath() const;
  CamBuilder::ISubopRootContainer* GetPathOwner() const;
  // The ranges shown now, in order (for the record).
  int RangeCount() const;

  // Destroying the display empties it without a redraw and removes the
  // link it set up.
  void cascade_destroy() override;

 private:
  friend struct PathDisplayFactory;
  void InitCreate(CamBuilder::ISubopRootContainer* owner, ZQS::PATH_entity* path, int segments, bool mark_spikes,
                  bool mark_extendable, const double* spike_tolerances, bool highlight);
  void implement_destroy();
  void EmptyDisplayWithUpdate(bool update);
  void InitLink();
  void DeleteLink();
  void DisplayCurrentObjects();
  bool InternalInsertSingleEvent(PATH_event_s* event);
  bool InternalRemoveSingleEvent(PATH_event_s* event);
  ZQS::PTHDSP* GetLastIndex(ZQS::PTHDSP* range) const;
  // Mode 0 moves the given end of the range, mode 1 also grows its box.
  bool UpdateIndex(ZQS::PTHDSP* range, PATH_event_s* start, PATH_event_s* end, int mode);
  // A new range before (mode 0) or after (mode 1) the range; the first
  // range of a new list without one.
  bool InsertIndex(ZQS::PTHDSP* range, PATH_event_s* start, PATH_event_s* end, int mode);
  void RemoveIndex(ZQS::PTHDSP* range);
  void ShowAllRanges();
  double TValue(const PATH_event_s* event) const;
  // The neighbour of an event in the path, over the display marks.
  PATH_event_s* Neighbour(const PATH_event_s* event, int step) const;
  // The ranges by the t-value of their first event: a range is found in
  // O(log r). Rebuilt from the list when the list was changed elsewhere
  // (undo).
  std::map<double, ZQS::PTHDSP*>& RangesByTValue();
  std::map<double, ZQS::PTHDSP*> ranges_by_tvalue_;
  ZQS::PTHDSP* ranges_head_ = nullptr;
  int ranges_count_ = 0;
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
