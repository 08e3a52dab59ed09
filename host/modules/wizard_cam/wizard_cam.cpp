// The wizard library's CAM module: the two entry points the CAM interface
// looks up. Asking the wizard goes through the support module, whose symbol
// is bound when this module opens: without the support module opened first
// (and globally) this module does not open.
#include "host/cam/wizard.hpp"

extern "C" {

int WIZSUP_accept_request(const char* data, const char* configuration, const char* template_spec);

void WIZCAM_init_module() { host::cam::note_wizard_init(); }

int WIZCAM_ask_wizard(const char* data, const char* configuration, const char* template_spec) {
  return WIZSUP_accept_request(data, configuration, template_spec);
}

}  // extern "C"
