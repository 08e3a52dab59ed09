// The simulation library without its export entry point: it must count as
// not loaded, so neither of its entry points may ever run.
#include "host/cam/vm_export.hpp"
#include "host/error.hpp"

extern "C" {

void CamVm_InitDefaults(ZQS::Cam::VmExportData*) {
  ERROR_internal(__FILE__, __LINE__, "an incomplete simulation library was used");
}

ZQS::Cam::KinematicComponent* CamVm_GetMachineRootComponent() {
  ERROR_internal(__FILE__, __LINE__, "an incomplete simulation library was used");
}

}  // extern "C"
