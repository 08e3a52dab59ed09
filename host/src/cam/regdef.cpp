/*
 * Records the ids of regions handed to a debug observer and shows its text in an information
 * dialog. The observer is one bare pointer per host context, null until set, and setting another
 * replaces it without deleting it.
 */
#include "host/cam/regdef.hpp"

#include "host/context.hpp"
#include "host/toolkit/message.hpp"

namespace ZQS::Cam {
namespace {
struct ObserverState {
  RegDefPlanarDebug* observer = nullptr;
};
ObserverState& regdef_state() { return host::context().slot<ObserverState>(); }
}  // namespace

void RegDefPlanarDebug::DispRegionID(const IRegDef* region) {
  if (region) shown_.push_back(region->GetId());
}

void RegDefPlanarDebug::ShowDialog(const char* text) { mtInformationDialog(kRegDefStopTitle, {text ? text : ""}); }

RegDefPlanarDebug* RegDefPlanarToolkit::GetRegDefPlanarDebugObserver() { return regdef_state().observer; }
void RegDefPlanarToolkit::SetRegDefPlanarDebugObserver(RegDefPlanarDebug* observer) { regdef_state().observer = observer; }

}  // namespace ZQS::Cam
