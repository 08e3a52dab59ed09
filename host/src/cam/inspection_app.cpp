/*
 * Keeps one flag in the host context that says whether the inspection application is active;
 * without a context the answer is no.
 */
#include "host/cam/inspection_app.hpp"

#include "host/context.hpp"

namespace {

struct InspectionState {
  bool active = false;
};

InspectionState& state() { return host::context().slot<InspectionState>(); }

}  // namespace

namespace ZQS::Cam {

bool InspectionApplication::IsInspectionApplication() { return host::has_context() && state().active; }

void InspectionApplication::SetInspectionApplication(bool active) { state().active = active; }

}  // namespace ZQS::Cam
