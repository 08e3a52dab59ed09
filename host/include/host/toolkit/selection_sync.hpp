// The toolkit's selection-synchronisation service: the graphics window and
// the navigators keep one selection of displayable objects. Each of them is a
// client with an id; a client reports what the user selected or deselected in
// it, the service keeps the selection on its list 1 (highlighted in the
// graphics window) and tells every other client, so that each one can show
// the same selection. The graphics window is a client of its own, registered
// by the host.
#pragma once

#include <string>
#include <vector>

#include "host/geom/part.hpp"

constexpr int PSCM_LIST_SELECTED = 1;  // the objects selected, as the graphics window shows them

// Answers of the PSCM_ functions; 0 is success.
constexpr int PSCM_ERROR_NO_CLIENT = 1;        // no client with that id
constexpr int PSCM_ERROR_NOT_DISPLAYABLE = 2;  // the tag names nothing the display can draw (DISP_ask_displayable)

// Told of a change another client reported: the object and whether it is now selected.
using PSCM_notify_fn_t = void (*)(int client, tag_t tag, bool selected, void* data);

// Registers a client (the notification may be null) and answers its id (2, 3, ...).
int PSCM_register_client(const char* name, PSCM_notify_fn_t notify, void* data);
void PSCM_unregister_client(int client);
bool PSCM_is_on_list(int list, tag_t tag);
// Reports a selection made in the client. An object already selected (or, for a
// deselection, not selected) changes nothing and nobody is told.
int PSCM_report_selected(int client, tag_t tag, int type, int subtype);
int PSCM_report_deselected(int client, tag_t tag);
// The user acted in the client (clicked, pressed a key): it becomes the active client.
int PSCM_user_event(int client);
// An object was deleted: it leaves list 1 (its highlight goes) without a
// client being told, and the service forgets it. Any tag may be reported;
// one never selected only joins the record of deletions.
void PSCM_object_deleted(tag_t tag);

// Clients with a filter: a navigator takes part in the selection as a client
// of kind 3. Its filter is asked of every object another client selects or
// deselects (1 takes it, with the object to use stored in the out-argument;
// 2 refuses it) and only what it takes reaches its notification, with the
// reason 1 (selected) or 2 (deselected).
constexpr int PSCM_CLIENT_NAVIGATOR = 3;
constexpr int PSCM_REASON_SELECTED = 1;
constexpr int PSCM_REASON_DESELECTED = 2;
constexpr int PSCM_FILTER_ACCEPT = 1;
constexpr int PSCM_FILTER_REJECT = 2;
using PSCM_filter_fn_t = int (*)(tag_t tag, tag_t* use, void* data);
using PSCM_client_notify_fn_t = void (*)(int reason, tag_t object, void* data);
// Registers the client; its id goes to `client`. Answers 0.
int PSCM_client_register(int kind, int final_flag, PSCM_filter_fn_t filter, PSCM_client_notify_fn_t notify,
                         void* data, int* client);
// Drops the client; PSCM_ERROR_NO_CLIENT for an id that names none.
int PSCM_client_deregister(int client);
// The client selected these objects: each is reported selected (those the
// display cannot draw are passed over). Answers 0, or PSCM_ERROR_NO_CLIENT.
int PSCM_tags_selected(int client, const std::vector<tag_t>& tags);
// The user acted in the client (as PSCM_user_event).
int PSCM_notify_user_event(int client);

// A selected-object record of the graphics window's selection.
struct SEL_selected_object_s {
  tag_t tag = NULL_TAG;
  int type = 0;
  int subtype = 0;
};
void SEL_initialize_selected_object(SEL_selected_object_s* record, tag_t tag, int type, int subtype);
// The graphics window selected (deselected) the record's object: reported
// as the graphics window's client (see PSCM_report_selected).
int PSCM_object_selected(const SEL_selected_object_s* record);
int PSCM_object_deselected(const SEL_selected_object_s* record);

namespace host {

constexpr int kGraphicsWindowClient = 1;

// The user selects or deselects an object in the graphics window.
int graphics_window_select(tag_t tag, bool selected);

// What the service holds: the objects of a list in the order they were
// selected, and the client the user acted in last (0 for none).
std::vector<tag_t> selection_list(int list);
int active_selection_client();

struct SelectionReport {
  int client = 0;
  tag_t tag = NULL_TAG;
  bool selected = false;
  int type = 0;
  int subtype = 0;
};
// Whether a client of that id is registered, and its kind (0 for one
// registered without a kind, -1 for none).
bool selection_client_registered(int client);
int selection_client_kind(int client);

// The changes reported so far in this context, oldest first.
const std::vector<SelectionReport>& selection_reports();
// The deletions reported so far in this context, oldest first.
const std::vector<tag_t>& deleted_reports();

}  // namespace host
