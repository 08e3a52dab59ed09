/*
 * Keeps one shared selection in step between the graphics window and the registered clients.
 * Selection changes from clients pass through PSCM_report_selected and PSCM_report_deselected,
 * which check the client, update the list, record a report, change the highlight and only then
 * tell the other clients. The remaining entry points look up types, pick the client or translate
 * errors before reaching those two. The state lives in a slot of the host context, and a client
 * must be registered before it can report.
 */
#include "host/toolkit/selection_sync.hpp"

#include <list>
#include <map>
#include <string>
#include <unordered_map>

#include "host/call_record.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"

namespace {

// A client is told in one of two ways: through client_notify, which gets a reason and may have a
// filter in front of it, or through notify, which gets its own id and a flag. When client_notify
// is set, tell_others never falls back to notify.
struct Client {
  std::string name;
  PSCM_notify_fn_t notify = nullptr;
  void* data = nullptr;
  int kind = 0;
  PSCM_filter_fn_t filter = nullptr;
  PSCM_client_notify_fn_t client_notify = nullptr;
};

struct SyncState {
  std::map<int, Client> clients;
  // Ids only grow, so a removed client's id is not handed out again and cannot reach a newer
  // client by mistake.
  int next_id = host::kGraphicsWindowClient + 1;
  // List 1 in order of selection, with each object's place in it: a
  // selection of many objects asks for each whether it is on the list.
  std::list<tag_t> selected;
  // Holds iterators into selected, which std::list keeps valid while other elements come and go. A
  // tag must enter and leave both containers together, or an iterator here would dangle.
  std::unordered_map<tag_t, std::list<tag_t>::iterator> place;
  int active = 0;
  std::vector<host::SelectionReport> reports;
  std::vector<tag_t> deleted;
  // The graphics window is registered from the start without callbacks, so it can report changes
  // but tell_others has nothing to call for it.
  SyncState() { clients[host::kGraphicsWindowClient] = Client{"graphics window", nullptr, nullptr}; }
};

SyncState& selection_sync_state() { return host::context().slot<SyncState>(); }

// Tells every client but the reporter. A client may register or remove
// clients while it is told: those removed meanwhile are not told any more.
void tell_others(int reporter, tag_t tag, bool selected) {
  // The ids are copied before any callback runs, because a callback may change the map. A client
  // registered during the round is therefore not told of this change.
  std::vector<int> ids;
  for (const auto& [id, c] : selection_sync_state().clients)
    if (id != reporter) ids.push_back(id);
  for (int id : ids) {
    auto& clients = selection_sync_state().clients;
    auto it = clients.find(id);
    if (it == clients.end()) continue;
    // Working on a copy keeps the callbacks and data pointer usable even if a callback erases this
    // client's map entry.
    Client c = it->second;
    if (c.client_notify) {
      // A filter may put another tag in use; if it leaves it alone, the client gets the original.
      // Filters are asked for deselections too.
      tag_t use = tag;
      if (c.filter && c.filter(tag, &use, c.data) != PSCM_FILTER_ACCEPT) continue;
      c.client_notify(selected ? PSCM_REASON_SELECTED : PSCM_REASON_DESELECTED, use, c.data);
      continue;
    }
    if (c.notify) c.notify(id, tag, selected, c.data);
  }
}

}  // namespace

int PSCM_register_client(const char* name, PSCM_notify_fn_t notify, void* data) {
  SyncState& s = selection_sync_state();
  const int id = s.next_id++;
  s.clients[id] = Client{name ? name : "", notify, data};
  return id;
}

int PSCM_client_register(int kind, int final_flag, PSCM_filter_fn_t filter, PSCM_client_notify_fn_t notify,
                         void* data, int* client) {
  (void)final_flag;
  SyncState& s = selection_sync_state();
  const int id = s.next_id++;
  Client c;
  c.name = "client";
  c.data = data;
  c.kind = kind;
  c.filter = filter;
  c.client_notify = notify;
  s.clients[id] = c;
  if (client) *client = id;
  host::note_call("PSCM_client_register " + std::to_string(kind));
  return 0;
}

int PSCM_client_deregister(int client) {
  // PSCM_unregister_client ignores the graphics window and unknown ids silently, so the error has
  // to be found here.
  if (client == host::kGraphicsWindowClient || !selection_sync_state().clients.count(client)) return PSCM_ERROR_NO_CLIENT;
  PSCM_unregister_client(client);
  return 0;
}

// Objects that are not displayable are skipped and the result of each report is dropped, so 0
// means only that the client was known at the start. With three tags of which one is not
// displayable, two are reported and the result is still 0.
int PSCM_tags_selected(int client, const std::vector<tag_t>& tags) {
  if (!selection_sync_state().clients.count(client)) return PSCM_ERROR_NO_CLIENT;
  for (tag_t tag : tags) {
    int type = 0, subtype = 0;
    if (DISP_ask_displayable(tag, &type, &subtype)) PSCM_report_selected(client, tag, type, subtype);
  }
  return 0;
}

int PSCM_notify_user_event(int client) { return PSCM_user_event(client); }

void PSCM_unregister_client(int client) {
  if (client == host::kGraphicsWindowClient) return;
  SyncState& s = selection_sync_state();
  s.clients.erase(client);
  if (s.active == client) s.active = 0;
}

bool PSCM_is_on_list(int list, tag_t tag) {
  if (list != PSCM_LIST_SELECTED) return false;
  return selection_sync_state().place.count(tag) != 0;
}

int PSCM_report_selected(int client, tag_t tag, int type, int subtype) {
  SyncState& s = selection_sync_state();
  if (!s.clients.count(client)) return PSCM_ERROR_NO_CLIENT;
  if (!DISP_ask_displayable(tag, nullptr, nullptr)) return PSCM_ERROR_NOT_DISPLAYABLE;
  // A repeated selection succeeds without a second report, highlight or notification. This also
  // stops an echo: a client that reports the same tag back from its callback ends here.
  if (PSCM_is_on_list(PSCM_LIST_SELECTED, tag)) return 0;
  s.place.emplace(tag, s.selected.insert(s.selected.end(), tag));
  s.reports.push_back({client, tag, true, type, subtype});
  DISP_highlight(tag);
  // Clients are told last, so a callback that asks PSCM_is_on_list already sees the new state.
  tell_others(client, tag, true);
  return 0;
}

int PSCM_report_deselected(int client, tag_t tag) {
  SyncState& s = selection_sync_state();
  if (!s.clients.count(client)) return PSCM_ERROR_NO_CLIENT;
  auto it = s.place.find(tag);
  if (it == s.place.end()) return 0;
  // The list element goes first, because its iterator is stored in the map entry erased next.
  s.selected.erase(it->second);
  s.place.erase(it);
  s.reports.push_back({client, tag, false, 0, 0});
  DISP_unhighlight(tag);
  tell_others(client, tag, false);
  return 0;
}

int PSCM_user_event(int client) {
  SyncState& s = selection_sync_state();
  if (!s.clients.count(client)) return PSCM_ERROR_NO_CLIENT;
  s.active = client;
  return 0;
}

// Each deletion is recorded, selected or not. A selected object also leaves the list and loses its
// highlight, but no deselection report is made and no client is told.
void PSCM_object_deleted(tag_t tag) {
  SyncState& s = selection_sync_state();
  s.deleted.push_back(tag);
  auto it = s.place.find(tag);
  if (it == s.place.end()) return;
  s.selected.erase(it->second);
  s.place.erase(it);
  DISP_unhighlight(tag);
}

namespace host {

int graphics_window_select(tag_t tag, bool selected) {
  // The graphics window becomes the active client even when the selection below is refused.
  PSCM_user_event(kGraphicsWindowClient);
  if (!selected) return PSCM_report_deselected(kGraphicsWindowClient, tag);
  int type = 0, subtype = 0;
  if (!DISP_ask_displayable(tag, &type, &subtype)) return PSCM_ERROR_NOT_DISPLAYABLE;
  return PSCM_report_selected(kGraphicsWindowClient, tag, type, subtype);
}

std::vector<tag_t> selection_list(int list) {
  // Any other list number gives an empty result. The result is a copy, so later selection changes
  // do not affect it.
  if (list != PSCM_LIST_SELECTED) return {};
  const auto& selected = selection_sync_state().selected;
  return std::vector<tag_t>(selected.begin(), selected.end());
}

int active_selection_client() { return selection_sync_state().active; }
bool selection_client_registered(int client) { return selection_sync_state().clients.count(client) != 0; }
int selection_client_kind(int client) {
  auto it = selection_sync_state().clients.find(client);
  // An unknown client gives -1, while 0 is also the kind of clients added through
  // PSCM_register_client.
  return it == selection_sync_state().clients.end() ? -1 : it->second.kind;
}
const std::vector<SelectionReport>& selection_reports() { return selection_sync_state().reports; }
const std::vector<tag_t>& deleted_reports() { return selection_sync_state().deleted; }

}  // namespace host

void SEL_initialize_selected_object(SEL_selected_object_s* record, tag_t tag, int type, int subtype) {
  if (record) *record = SEL_selected_object_s{tag, type, subtype};
}

// Reports under the graphics window's id without making it the active client. The type and subtype
// come from the record as given; only displayability is checked again.
int PSCM_object_selected(const SEL_selected_object_s* record) {
  if (!record) return PSCM_ERROR_NOT_DISPLAYABLE;
  return PSCM_report_selected(host::kGraphicsWindowClient, record->tag, record->type, record->subtype);
}

int PSCM_object_deselected(const SEL_selected_object_s* record) {
  if (!record) return PSCM_ERROR_NOT_DISPLAYABLE;
  return PSCM_report_deselected(host::kGraphicsWindowClient, record->tag);
}
