/*
 * Turns an Insert choice into a create dialog in two stages linked by one file-level tag. The menu
 * stage stores the tag and hands on only the id; the request stage takes the tag back, resolves it
 * to an item and passes that item's object on. The id then selects the operation dialog or a group
 * dialog, and the event loop is entered last.
 */
#include "navigator/ui_ont_insert.hpp"

#include <cstdint>

#include "host/cam/object_ids.hpp"
#include "host/error.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/menubar.hpp"
#include "navigator/ui_ont_item.hpp"
#include "navigator/ui_ont_create_group.hpp"
#include "navigator/ui_ont_create_operation.hpp"

int UI_ONT__insert_object_in_view(UI_ONT_s* ont, int id, PARAM* object) {
  UI_ONT_callback_fn fn = nullptr;
  UI_ONT_app_types_cb_t index = UI_ONT_CB_SELECTION;
  void* data = nullptr;
  UI_ONT_register_callback(ont, &fn, &index, &data, 1);
  static constexpr struct {
    int id;
    int class_id;
  } kGroups[] = {{UI_ONT_INSERT_TOOL, CAM_CLASS_NCMCT},
                 {UI_ONT_INSERT_GEOMETRY, CAM_CLASS_NCGEOM},
                 {UI_ONT_INSERT_METHOD, CAM_CLASS_NCMTHD},
                 {UI_ONT_INSERT_PROGRAM, CAM_CLASS_NCTASK}};
  bool known = id == UI_ONT_INSERT_OPERATION;
  if (known) UI_ONT__create_operation_dialog(ont, object);
  // Id 702, for example, matches the second entry and opens the group dialog with
  // CAM_CLASS_NCGEOM.
  for (const auto& g : kGroups)
    if (g.id == id) {
      known = true;
      UI_ONT__create_group_dialog(ont, g.class_id, object);
    }
  HOST_ASSERT_TEXT(known, "insert request with an unknown id");
  UI_APP_event_loop();
  return 0;
}

namespace {
// The item whose Insert submenu was used, by tag: the row may go away before
// the request runs, and a tag then names nothing.
std::uint32_t pending_item_tag = 0;
}  // namespace

void UI_ONT__insert_object(ZQS::UI_ONT_item* item, int id) {
  pending_item_tag = item ? item->GetTag() : 0;
  zqUIenterGlobalFunction(UI_ONT__run_insert_request, id);
}

void UI_ONT__run_insert_request(int id) {
  const std::uint32_t tag = pending_item_tag;
  // Cleared before the dialog's event loop starts, so that an insert made inside that loop keeps
  // its own tag.
  pending_item_tag = 0;
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (!ont) {
    UI_APP_event_loop();
    return;
  }
  // Tag 0, or a tag whose object is not a navigator item, gives null, and the dialog then opens
  // without an object.
  auto* item = tag ? dynamic_cast<ZQS::UI_ONT_item*>(OM_ask_object_of_tag(tag)) : nullptr;
  UI_ONT__insert_object_in_view(ont, id, item ? item->AskParamObj() : nullptr);
}
