// The CAM core's session and setup as the interface library meets them: the
// current setup, the session's undo marks, the wizard flag, and the setup's
// interface record that the host hands over through the CAM UI session.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/cam/param_fwd.hpp"
#include "host/journal.hpp"

struct SETUP;          // a setup of the CAM core
struct UI_ONT_s;       // operation navigator handle (interface library)
struct CMEM_pool_s;
struct RING_header_s;
namespace ZQS::CamUI { class MfNavApp; }  // feature navigator (interface library)

// Objects whose displays the navigator has shown, in the order they were taken.
class UI_SETUP_display_list_s {
 public:
  int count() const { return static_cast<int>(objects_.size()); }
  ZQS::PARAM* at(int index) const;  // null outside 0 to count - 1
  bool contains(const ZQS::PARAM* object) const;
  void add(ZQS::PARAM* object);     // an object already listed is not listed twice
  bool remove(const ZQS::PARAM* object);
  void clear() {
    objects_.clear();
    listed_.clear();
  }

 private:
  std::vector<ZQS::PARAM*> objects_;
  // The same objects, for asking whether one is listed without reading the
  // list (a selection of thousands is taken one object at a time).
  std::unordered_set<const ZQS::PARAM*> listed_;
};

// The setup's interface record, owned by the host. The navigator calls the
// operations of its table by position with the record itself.
struct UI_SETUP_s {
  SETUP* setup = nullptr;
  UI_ONT_s* ont = nullptr;
  ZQS::CamUI::MfNavApp* mfn = nullptr;
  CMEM_pool_s* pool = nullptr;              // the record's memory pool (the host's; may be null)
  UI_SETUP_display_list_s displayed;        // objects displayed on selection
  UI_SETUP_display_list_s path_displayed;   // objects whose tool-path display was shown
  std::vector<ZQS::PARAM*> shown_selection; // the objects of the last selection handed over
  int user_exit_status = 0;                 // the new-operation user exit's status, kept for the CAM core

  void take_displayed(ZQS::PARAM* object);           // position 122
  bool is_displayed(const ZQS::PARAM* object) const;  // position 123: in either list
  void take_selection(const RING_header_s* ring);    // position 124: copies the ring's objects
  // Position 125: deletes the object of the tag from the setup (with
  // everything below it, host/cam/setup.hpp: SETUP::remove, recorded in the
  // undo log); it and what lay below it leave both display lists and the
  // shown selection. Raises host::Error (UI_SETUP_kDeleteError), changing
  // nothing, for a tag that names no object of the setup (one deleted
  // already among them) and for a system object.
  void delete_object(unsigned int tag);
  void take_path_displayed(ZQS::PARAM* object);      // position 126
  // The object leaves both display lists (the navigator, when an object is
  // deselected).
  void remove_display(const ZQS::PARAM* object);
  // Host side: the tags deleted through position 125, oldest first.
  const std::vector<unsigned int>& deleted() const { return deleted_; }

 private:
  std::vector<unsigned int> deleted_;
};
constexpr int UI_SETUP_kDeleteError = 1100050;

SETUP* SETUP_ask_current_setup();
void SETUP_set_current_setup(SETUP* setup);  // host side: null when no setup is current
// The setup of a part (SETUP::tag): the current setup's for the work part,
// the one a component part was saved with for a component part; 0 for none.
std::uint32_t SETUP_ask_setup_in_part(std::uint32_t part);
namespace host::cam {
// Host side: the component part holds a setup (its tag; 0: none).
void set_setup_in_part(std::uint32_t part, std::uint32_t setup);
}  // namespace host::cam
// The setup's coordinate-system object: the object whose tag 60 holds the
// setup's reference coordinate system (the root of the geometry view);
// null for a null setup.
ZQS::PARAM* SETUP_ask_csys_object(const SETUP* setup);

// Marks of the CAM session (visible marks of the host's undo log,
// host/cam/undo.hpp, in its one id space): set answers a new mark id; undo
// restores the model as it was when the mark was set and forgets the marks
// after it (the mark itself stays); an id that names no mark is ignored.
int ZID_arssion_set_mark(const char* name);
void ZID_arssion_undo_mark(int mark);
// Names of the marks still set, oldest first (host side, for the record).
const char* ZID_arssion_ask_mark_name(int mark);

// Whether the manufacturing wizard runs (a CAM preference).
int CP_ask_run_wizard();
void CP_set_run_wizard(int on);

namespace ZQS::Cam {
// Holds the object the CAM session treats as current (the object the last
// command worked on); null for none.
class CurrentObjectHolder {
 public:
  ZQS::PARAM* GetCurrentObject() const { return object_; }
  void SetCurrentObject(ZQS::PARAM* object) { object_ = object; }

 private:
  ZQS::PARAM* object_ = nullptr;
};
}  // namespace ZQS::Cam

// The CAM core's session object; the interface library reaches it, never owns it.
class ZID_arssion {
 public:
  // Its Tcl interpreters (host/cam/session_interpreters.hpp) end with it.
  virtual ~ZID_arssion();
  ZQS::Cam::CurrentObjectHolder* GetCurrentObjectHolder() { return &current_object_; }
  // Loads the template of object types that the setup was made from.
  virtual void LoadTypeTemplate(SETUP* setup) { loaded_templates_.push_back(setup); }
  // Host side: the setups whose templates were loaded, oldest first.
  const std::vector<SETUP*>& loaded_templates() const { return loaded_templates_; }
  // The CAM configuration file the session runs with ("" when none was given).
  const std::string& AskConfigurationFileName() const { return configuration_; }
  // The selection of the feature navigator (its navigator's selection
  // manager), kept for the host's selection services; null for none.
  void* AskFeatureNavigatorSelection() const { return feature_selection_; }
  void SetFeatureNavigatorSelection(void* selection) { feature_selection_ = selection; }
  // Host side: the session's configuration file (what "CAM.CAMSession"
  // changes).
  void SetConfigurationFileName(std::string path) { configuration_ = std::move(path); }
  // The template switch of feature-process creation: on while processes
  // are made from process templates (the settings object the session
  // hands out; off at the start).
  class FeatureProcessSettings {
   public:
    bool GetUseTemplates() const { return use_templates_; }
    void SetUseTemplates(bool on) { use_templates_ = on; }

   private:
    bool use_templates_ = false;
  };
  FeatureProcessSettings* GetFeatureProcessSettings() { return &feature_process_; }

 private:
  FeatureProcessSettings feature_process_;
  std::vector<SETUP*> loaded_templates_;
  std::string configuration_;
  void* feature_selection_ = nullptr;
  ZQS::Cam::CurrentObjectHolder current_object_;
};

// The current CAM session; null while there is none.
ZID_arssion* ZID_arssion_ask_current();
void ZID_arssion_set_current(ZID_arssion* session);  // host side

// A request to the CAM session that it refuses (no session, a configuration
// file that is not there).
constexpr int CAM_kSessionError = 1100055;

namespace ZQS::JAM {

// The interface "CAM.CAMSession": operations on the current CAM session.
class CAMSession : public Interface {
 public:
  // 1: switches the current session to the configuration file `path`.
  // Raises host::Error (CAM_kSessionError), changing nothing, without a
  // current session or when `path` names no existing file.
  virtual void ChangeConfiguration(const char* path);
};

}  // namespace ZQS::JAM
