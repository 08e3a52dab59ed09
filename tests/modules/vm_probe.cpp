// The simulation library as tests need it: its machine is the current
// setup's, its defaults a directory of the session, and its export raises
// the error the test asks for (with the text ERROR_decode gives), noting the
// abort lock level it ran under.
#include <stdexcept>

#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/vm_export.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/toolkit/abort.hpp"
#include "vm_probe.hpp"

namespace {
VmProbe probe;
}  // namespace

extern "C" {

VmProbe* camvm_probe() { return &probe; }

void CamVm_InitDefaults(ZQS::Cam::VmExportData* data) {
  probe.data_tag = data->GetTag();
  data->SetOutputDirectory((host::temp_directory() / "vm_probe").string());
  data->SetFileName("probe.xml");
}

ZQS::Cam::KinematicComponent* CamVm_GetMachineRootComponent() {
  const SETUP* setup = SETUP_ask_current_setup();
  return setup && setup->kinematics() ? setup->kinematics()->root() : nullptr;
}

void CamVm_Export(ZQS::Cam::VmExportData*) {
  ++probe.exports;
  probe.lock_level = ABORT_ask_lock_level();
  if (probe.raise_code == VmProbe::kStandardException) throw std::runtime_error("the probe failed");
  if (probe.raise_code != 0) ERROR_raise(probe.raise_code, __FILE__, __LINE__, ERROR_decode(probe.raise_code));
}

}  // extern "C"
