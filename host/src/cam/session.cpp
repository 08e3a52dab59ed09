/*
 * Keeps the CAM state of a host context (current setup, current session, setups recorded for
 * component parts, wizard flag) behind plain functions that share one context slot. The UI setup
 * methods keep ordered display lists beside it and drop objects from them once the setup itself
 * has removed those objects. The journal call at the end works on the current session, so one must
 * have been set before it.
 */
#include "host/cam/session.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "host/cam/session_interpreters.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/part.hpp"
#include "host/om/object_model.hpp"
#include "host/context.hpp"
#include "host/ring.hpp"

namespace {

// Owns neither object it points to; the destructor of a setup puts current_setup back to null if
// it was the current one.
struct CamSession {
  SETUP* current_setup = nullptr;
  std::map<std::uint32_t, std::uint32_t> part_setups;  // component part -> its setup
  ZID_arssion* current_session = nullptr;
  int run_wizard = 0;
};

CamSession& session() { return host::context().slot<CamSession>(); }

// The initializer does the work: it registers a factory that builds a new CAMSession on each call.
const bool kSessionRegistered =
    host::register_builtin_journal_interface("CAM.CAMSession", [] { return std::make_unique<ZQS::JAM::CAMSession>(); });

}  // namespace

// The interpreters are filed under the session's address, so they must go before another session
// can be built there.
ZID_arssion::~ZID_arssion() { host::cam::close_session_interpreters(this); }

SETUP* SETUP_ask_current_setup() { return session().current_setup; }
ZID_arssion* ZID_arssion_ask_current() { return session().current_session; }
void ZID_arssion_set_current(ZID_arssion* current) { session().current_session = current; }
void SETUP_set_current_setup(SETUP* setup) { session().current_setup = setup; }

// The work part is answered from the current setup, even if the map has an entry for it. For other
// parts 0 means that no setup is recorded.
std::uint32_t SETUP_ask_setup_in_part(std::uint32_t part) {
  if (part == 0) return 0;
  if (part == PART_ask_work_part()) return SETUP_ask_tag(session().current_setup);
  const auto& setups = session().part_setups;
  auto it = setups.find(part);
  return it == setups.end() ? 0 : it->second;
}

// A setup of 0 erases the entry, so the map holds no zeros: setting 7 and then 0 leaves the part
// unrecorded.
void host::cam::set_setup_in_part(std::uint32_t part, std::uint32_t setup) {
  if (setup)
    session().part_setups[part] = setup;
  else
    session().part_setups.erase(part);
}

// The session's marks are the marks of the host's undo log: undoing to one
// restores the model as it was when it was set.
int ZID_arssion_set_mark(const char* name) { return UNDO_ZQ_set_mark(UNDO_VISIBLE, name); }
void ZID_arssion_undo_mark(int mark) { UNDO_undo_to_mark(mark); }
const char* ZID_arssion_ask_mark_name(int mark) { return UNDO_ask_mark_name(mark); }

int CP_ask_run_wizard() { return session().run_wizard; }
void CP_set_run_wizard(int on) { session().run_wizard = on; }

ZQS::PARAM* UI_SETUP_display_list_s::at(int index) const {
  // The sign is tested before the cast, which would turn -1 into a huge position.
  return index >= 0 && index < count() ? objects_[static_cast<std::size_t>(index)] : nullptr;
}

bool UI_SETUP_display_list_s::contains(const ZQS::PARAM* object) const { return listed_.contains(object); }

void UI_SETUP_display_list_s::add(ZQS::PARAM* object) {
  // The insert reports false for an object already listed, so adding it again keeps its first
  // place, and objects_ and listed_ stay in step.
  if (object && listed_.insert(object).second) objects_.push_back(object);
}

bool UI_SETUP_display_list_s::remove(const ZQS::PARAM* object) {
  if (listed_.erase(object) == 0) return false;
  std::erase(objects_, object);
  return true;
}

void UI_SETUP_s::take_displayed(ZQS::PARAM* object) { displayed.add(object); }
bool UI_SETUP_s::is_displayed(const ZQS::PARAM* object) const {
  return displayed.contains(object) || path_displayed.contains(object);
}

void UI_SETUP_s::take_selection(const RING_header_s* ring) {
  // The old selection is replaced, not extended, so a null or empty ring clears it.
  shown_selection.clear();
  for (const RING_node_s* node = ring ? ring->first : nullptr; node; node = node->next)
    shown_selection.push_back(static_cast<ZQS::PARAM*>(node->app_data));
}

void UI_SETUP_s::remove_display(const ZQS::PARAM* object) {
  displayed.remove(object);
  path_displayed.remove(object);
}

void UI_SETUP_s::delete_object(unsigned int tag) {
  // A tag that names no PARAM gives null here, which holds() refuses, so object is not null past
  // that check.
  auto* object = dynamic_cast<ZQS::PARAM*>(OM_ask_object_of_tag(tag));
  if (!setup || !setup->holds(object))
    ERROR_raise(UI_SETUP_kDeleteError, __FILE__, __LINE__,
                "there is no object with tag " + std::to_string(tag) + " to delete in the setup");
  if (setup->is_system(object))
    ERROR_raise(UI_SETUP_kDeleteError, __FILE__, __LINE__,
                "\"" + object->name() + "\" is a system object and cannot be deleted");
  // What goes with the object: everything below it in its own view.
  std::vector<const ZQS::PARAM*> gone{object};
  // The list grows while it is walked: a program A holding group B, which holds operation C, goes
  // from {A} to {A, B} to {A, B, C}.
  for (std::size_t i = 0; i < gone.size(); ++i)
    for (const ZQS::PARAM* member : setup->members(gone[i])) gone.push_back(member);
  // Comes before the display changes, so that a refusal by the setup leaves the lists as they
  // were.
  setup->remove(object);
  for (const ZQS::PARAM* p : gone) {
    remove_display(p);
    std::erase(shown_selection, p);
  }
  deleted_.push_back(tag);
}

void UI_SETUP_s::take_path_displayed(ZQS::PARAM* object) { path_displayed.add(object); }

void ZQS::JAM::CAMSession::ChangeConfiguration(const char* path) {
  ZID_arssion* current = ZID_arssion_ask_current();
  if (!current) ERROR_raise(CAM_kSessionError, __FILE__, __LINE__, "there is no CAM session to configure");
  if (!CFI_is_file(path))
    ERROR_raise(CAM_kSessionError, __FILE__, __LINE__,
                std::string("the configuration file \"") + (path ? path : "") + "\" does not exist");
  // Recorded only after the change, so a refused call adds no line to the journal.
  current->SetConfigurationFileName(path);
  Record(std::string("CAM.CAMSession.ChangeConfiguration(\"") + path + "\")");
}

ZQS::PARAM* SETUP_ask_csys_object(const SETUP* setup) { return setup ? setup->geometry_root() : nullptr; }
