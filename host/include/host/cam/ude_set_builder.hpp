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

}  // namespace ZQS::CamBuilder
