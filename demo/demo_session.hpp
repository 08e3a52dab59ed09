// The demo host's start-up of the CAM interface: it installs its CAM UI
// session and fills the class-to-creator table, as the host does at
// start-up; and a short demonstration that creates the dialog object of a
// parameter object the way the edit command does.
#pragma once

#include <iosfwd>
#include <memory>

struct UI_SETUP_s;
struct UI_ZID_arssion_s;

namespace demo {

// The CAM UI session installed for a scope over the setup's interface
// record, with the host's creator table filled; the library is left
// without a session afterwards.
class CamUiSession {
 public:
  explicit CamUiSession(UI_SETUP_s& record);
  ~CamUiSession();
  CamUiSession(const CamUiSession&) = delete;
  CamUiSession& operator=(const CamUiSession&) = delete;
  // Classes in the creator table.
  static int creator_classes();

 private:
  std::unique_ptr<UI_ZID_arssion_s> session_;
};

// Installs a session over an empty setup record and creates the dialog
// objects of an operation and a tool; prints what it installed and created.
void run_session_demonstration(std::ostream& out);

}  // namespace demo
