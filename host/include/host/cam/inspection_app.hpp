// Whether the inspection application is the active application of the CAM
// session: the setup commands then change the setup through the interface
// "CAM.InspectionSetup" in place of "CAM.CAMSetup" (host/cam/setup_journal.hpp).
#pragma once

namespace ZQS::Cam {

class InspectionApplication {
 public:
  static bool IsInspectionApplication();
  // Host side: the inspection application becomes active (true) or not.
  static void SetInspectionApplication(bool active);
};

}  // namespace ZQS::Cam
