// The CAM core's session and setup as the interface library meets them: the
// current setup, the session's undo marks, the wizard flag, and the setup's
// interface record that the host hands over through the CAM UI session.
#pragma once

#include <vector>

struct SETUP;       // a setup of the CAM core
struct UI_ONT_s;    // operation navigator handle (interface library)
namespace ZQS::CamUI { class MfNavApp; }  // feature navigator (interface library)

// The setup's interface record, owned by the host.
struct UI_SETUP_s {
  SETUP* setup = nullptr;
  UI_ONT_s* ont = nullptr;
  ZQS::CamUI::MfNavApp* mfn = nullptr;
};

SETUP* SETUP_ask_current_setup();
void SETUP_set_current_setup(SETUP* setup);  // host side: null when no setup is current

// Marks of the CAM session: set answers a new mark id; undo forgets the marks after it.
int ZID_arssion_set_mark(const char* name);
void ZID_arssion_undo_mark(int mark);
// Names of the marks still set, oldest first (host side, for the record).
const char* ZID_arssion_ask_mark_name(int mark);

// Whether the manufacturing wizard runs (a CAM preference).
int CP_ask_run_wizard();
void CP_set_run_wizard(int on);

// The CAM core's session object; the interface library reaches it, never owns it.
class ZID_arssion {
 public:
  virtual ~ZID_arssion() = default;
  // Loads the template of object types that the setup was made from.
  virtual void LoadTypeTemplate(SETUP* setup) { loaded_templates_.push_back(setup); }
  // Host side: the setups whose templates were loaded, oldest first.
  const std::vector<SETUP*>& loaded_templates() const { return loaded_templates_; }

 private:
  std::vector<SETUP*> loaded_templates_;
};
