// The event-set builder of the CAM builder library: the object behind the
// builder dialog "ZQS::CamUI::UdeSet" in which the user edits one set of
// post commands. It holds its events apart from the set until it is
// committed (the interface "Builder", host/cam/setup_journal.hpp); a setup
// makes one through "CAM.CAMSetup" (CreateUdeSetBuilder).
#pragma once

#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"

constexpr int CAM_CLASS_UDE_SET_BUILDER = 119;

namespace ZQS::CamBuilder {

class UdeSet : public CamBuilder {
 public:
  // Loads the events of the set into the builder; its commit then writes
  // that set. A tag that names no set loads nothing.
  void SyncBuiderToPath(unsigned set);
  // Offers the active postprocessor's events of the machining mode (those
  // meant for every mode too) for a set of the kind.
  static void ReinitAvailableSet(UdeSet* builder, int mode, int kind);
  int CountEvents() const { return static_cast<int>(events.size()); }
  // The set the builder writes (0 until loaded or committed).
  unsigned AskSet() const { return set; }

  // The events in the builder, by name, and those it offers; the dialog
  // adds and removes events here.
  std::vector<std::string> events;
  std::vector<std::string> available;
  int kind = 3;
  unsigned set = 0;
};

// The objects-event-set builder: start (event end 0) or end (1) events for
// operations and the machining features they machine, edited through the
// event-set builder it holds (its events); committed through "Builder", it
// gives every listed operation and feature those events (recorded in the
// undo log, host::cam::object_event_sets). "CAM.CAMSetup" makes it
// (CreateObjectsUdeSet); "CAM.ObjectsUdeSet" prepares it and "CAM.UdeSet"
// prepares its event set.
class ObjectsUdeSet : public CamBuilder {
 public:
  ~ObjectsUdeSet() override;
  // The event-set builder it holds (made with it, gone with it).
  UdeSet* GetUdeSet() const;
  std::vector<unsigned> operations;
  std::vector<unsigned> features;
  int event_end = 0;
  unsigned ude_set = 0;  // tag of the event-set builder
  bool prepared = false;
};

}  // namespace ZQS::CamBuilder

constexpr int CAM_CLASS_OBJECTS_UDE_SET_BUILDER = 381;

namespace ZQS::JAM {
// "CAM.ObjectsUdeSet": 1 prepares the builder (by tag) for editing. A tag
// that names no such builder raises host::Error (MFM_kNoBuilder).
class ObjectsUdeSetInterface : public Interface {
 public:
  virtual void Prepare(unsigned builder);
};
// "CAM.UdeSet": 1 prepares an event-set builder (offers the events of the
// set's kind).
class UdeSetInterface : public Interface {
 public:
  virtual void Prepare(CamBuilder::UdeSet* set);
};
}  // namespace ZQS::JAM

namespace host::cam {
// The event sets committed for objects, oldest first (an undo past a
// commit takes its set away).
struct ObjectEventSet {
  std::vector<unsigned> operations;
  std::vector<unsigned> features;
  int event_end = 0;
  std::vector<std::string> events;
};
const std::vector<ObjectEventSet>& object_event_sets();
// Host side: the commit of an objects-event-set builder (Builder.Commit).
void commit_objects_ude_set(const ZQS::CamBuilder::ObjectsUdeSet& builder);
}  // namespace host::cam
