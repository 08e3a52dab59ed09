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
// The changes reported so far in this context, oldest first.
const std::vector<SelectionReport>& selection_reports();
// The deletions reported so far in this context, oldest first.
const std::vector<tag_t>& deleted_reports();

}  // namespace host
