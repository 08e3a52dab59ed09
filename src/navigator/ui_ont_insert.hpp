// Opening the create dialogs from the navigator: the navigator's selection
// callback is cleared first (the dialog registers its own once it is up),
// then the dialog runs modelessly in the application's event loop.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "navigator/ui_ont.hpp"

// Insert ids: the dialog each opens.
enum UI_ONT_insert_id_e : int {
  UI_ONT_INSERT_OPERATION = 700,
  UI_ONT_INSERT_TOOL = 701,
  UI_ONT_INSERT_GEOMETRY = 702,
  UI_ONT_INSERT_METHOD = 703,
  UI_ONT_INSERT_PROGRAM = 704,
};

// Opens the create dialog of the id with the object (may be null) and runs
// the application's event loop; an unknown id is an assertion. Answers 0.
int UI_ONT__insert_object_in_view(UI_ONT_s* ont, int id, PARAM* object);

// The Insert submenu of a row: keeps the row's item as the pending item and
// leaves the request to run once the menu's callback has returned.
void UI_ONT__insert_object(ZQS::UI_ONT_item* item, int id);
// The request: with the session's navigator, the create dialog of the id
// opens for the pending item's object (none without a pending item); without
// one the application's event loop runs. The pending item is cleared either way.
void UI_ONT__run_insert_request(int id);
