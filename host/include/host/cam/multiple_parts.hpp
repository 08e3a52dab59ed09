// Several parts machined together in one setup (the CAM assembly): the
// status the CAM core gives the work part's setup.
#pragma once

class MultiplePartsUtils {
 public:
  // 0 a setup of one part; 1 a setup of an assembly whose components may
  // hold setups of their own; 2 a setup that machines several parts together.
  static int GetStatus();
  // Host side.
  static void SetStatus(int status);
};
