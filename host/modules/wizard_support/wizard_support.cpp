// The wizard library's support module: it checks a wizard request and
// records the accepted one with the host. The CAM module calls it, so it is
// opened first, with its symbols offered to the modules opened after it.
#include "host/cam/wizard.hpp"

extern "C" {

int WIZSUP_accept_request(const char* data, const char* configuration, const char* template_spec) {
  if (!data || !*data) return WIZCAM_NO_DATA;
  host::cam::note_wizard_run({data, configuration ? configuration : "", template_spec ? template_spec : ""});
  return host::cam::wizard_answer();
}

}  // extern "C"
