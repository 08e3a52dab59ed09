#include "navigator/ui_ont_insert.hpp"

#include "host/cam/object_ids.hpp"
#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"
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
  for (const auto& g : kGroups)
    if (g.id == id) {
      known = true;
      UI_ONT__create_group_dialog(ont, g.class_id, object);
    }
  HOST_ASSERT_TEXT(known, "insert request with an unknown id");
  UI_APP_event_loop();
  return 0;
}
