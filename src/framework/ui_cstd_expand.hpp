// Areas that the user expands or collapses: the More/Less area (items 1012
// and 1013) and the collapsible groups (1017, 1018, 1019). Their state is
// remembered per edited object and toolkit index for the whole session, so a
// dialog opened again on the same object comes up as the user left it.
#pragma once

#include "framework/ui_cstd.hpp"

// One remembered state. The lists are headed by an empty node.
struct UI_CSTD_expand_state_s {
  void* key;  // the object the dialog edits
  int index;  // toolkit index of the area's More button or of the group item
  bool expanded;
  UI_CSTD_expand_state_s* next;
};

struct UI_CSTD_more_less_data_s {
  int more_index;
  int less_index;
  int first_index;  // first and last toolkit index of the area
  int last_index;
  UI_CSTD_s* dialog;
  UI_CSTD_expand_state_s* state;
};

struct UI_CSTD_cg_data_s {
  UI_CSTD_s* dialog;
  int index;
  UI_CSTD_expand_state_s* state;
  int shown_expanded;  // bound to the group entry
};

enum UI_CSTD_expand_list_t { UI_CSTD_EXPAND_AREAS, UI_CSTD_EXPAND_GROUPS };

// Key object of the remembered expansion states: the edited object of the dialog.
void* UI_CSTD_expand_state_key(UI_CSTD_s* dialog);

// The state of (key, index) in a list; appended with `initial` when not found.
UI_CSTD_expand_state_s* UI_CSTD_find_expand_state(UI_CSTD_expand_list_t list, void* key, int index, bool initial);

// Toolkit kinds that take part in the vertical chain of attachments.
bool UI_CSTD_is_layout_type(int kind);

UI_CSTD_more_less_data_s* UI_CSTD_create_more_less_data(UI_CSTD_s* dialog);
int UI_CSTD_build_more_less_start(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_more_less_data_s* data, int index);
// Closes the area that the nearest More/Less start before `item` opened.
int UI_CSTD_build_more_less_end(UI_CSTD_s* dialog, const UI_CSTD_custom_item_s* item, int index);

UI_CSTD_cg_data_s* UI_CSTD_create_group_data(UI_CSTD_s* dialog);
int UI_CSTD_build_group_start(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_cg_data_s* data, const char* title,
                              bool first_expanded, int index);
