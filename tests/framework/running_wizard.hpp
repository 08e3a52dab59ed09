// Test helper: a manufacturing wizard running for the length of a scope, as
// the host reports it: the CAM UI session holds the wizard and the wizard
// preference is on. The previous session is put back at the end.
#pragma once

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/session.hpp"
#include "host/cam/wizard.hpp"

class RunningWizard {
 public:
  explicit RunningWizard(ZQS::UI_WIZD& wizard) : previous_(UI_CAM_ask_session()) {
    session_.wizard = &wizard;
    UI_ZID_art_session(&session_);
    CP_set_run_wizard(1);
  }
  ~RunningWizard() {
    CP_set_run_wizard(0);
    UI_ZID_art_session(previous_);
  }
  RunningWizard(const RunningWizard&) = delete;
  RunningWizard& operator=(const RunningWizard&) = delete;

 private:
  UI_ZID_arssion_s session_{};
  UI_ZID_arssion_s* previous_;
};
