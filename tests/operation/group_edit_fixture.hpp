// Operation dialogs with the Group Editing item: the sample's groups get a
// dialog class of their own (one centred label) in the session's
// class-to-creator table, so that editing a group or a new group opens a
// dialog the script answers. The table is the library's: the fixture puts
// back what it found.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/object_ids.hpp"
#include "host/pool.hpp"
#include "oper_dialog_fixture.hpp"
#include "operation/ui_oper_group_edit.hpp"

namespace group_edit_testing {

inline CAM_items_list_s* group_items(UI_CSTD_s*, int) {
  static CAM_item_id_s items[1];
  static CAM_items_list_s list{items, 1};
  UI_CSTD_set_item_id(&items[0], UI_CSTD_ITEM_CENTER_LABEL, "Group Parameters");
  return &list;
}

inline DescriptorWord* group_class() {
  static UI_PARAM_descriptor_s table;
  UI_PARAM_init_class();
  if (begin_class_setup(table, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, 9146))
    set_descriptor_entry<113>(table.entries, group_items);
  return table.entries;
}

inline UI_PARAM_s* create_group_dialog(CMEM_pool_s* pool, PARAM* object) {
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, group_class(), __FILE__, __LINE__);
  if (dialog) dialog->param = object;
  return dialog;
}

// Operations open in the operation dialog class itself.
inline UI_PARAM_s* create_operation_dialog(CMEM_pool_s* pool, PARAM* object) {
  auto* dialog = UI_CSTD_new_instance<UI_OPER_s>(pool, UI_OPER_ask_descriptor()->entries, __FILE__, __LINE__);
  if (!dialog) return nullptr;
  dialog->param.param = dialog->operation = object;
  return &dialog->param;
}

class GroupEditTest : public oper_testing::OperDialogTest {
 protected:
  GroupEditTest() {
    UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
    saved_.assign(table, table + UI_CAM_kCreatorRows);
    std::memset(table, 0, sizeof(UI_CAM_ui_objects_s) * UI_CAM_kCreatorRows);
    int row = 0;
    const int classes[] = {CAM_CLASS_NCMTHD,
                           CAM_CLASS_NCGEOM,
                           CAM_CLASS_MILL_ORIENT,
                           CAM_CLASS_CUTTER,
                           CAM_CLASS_NCTASK,
                           PARAM_ask_class_id(o.mill_rough),
                           PARAM_ask_class_id(o.workpiece),
                           PARAM_ask_class_id(o.mill_d12),
                           PARAM_ask_class_id(o.program)};
    for (int class_id : classes) {
      table[row].class_id = class_id;
      table[row].creator = create_group_dialog;
      ++row;
    }
    table[row].class_id = PARAM_ask_class_id(o.cavity_mill);
    table[row].creator = create_operation_dialog;
    table[++row].class_id = UI_CAM_kEndRow;
  }
  ~GroupEditTest() override { std::copy(saved_.begin(), saved_.end(), UI_ZID_arssion_ask_index_att()); }

  // Item data as the item keeps it for an operation's groups, the view
  // chosen; UI_OPER__free_group_edit frees its names.
  static void fill(UI_OPER_ci_group_edit_data_s& data, PARAM* operation, int view) {
    data = UI_OPER_ci_group_edit_data_s{};
    data.offer_tool = 1;
    data.view = view;
    data.current_names = static_cast<char(*)[UI_OPER_kGroupNameSize]>(
        CMEM_private_alloc_persistent(sizeof(char[4][UI_OPER_kGroupNameSize]), __FILE__, __LINE__));
    SETUP* setup = CAM_ask_setup_of_object(operation);
    const int views[] = {CAM_VIEW_METHOD, CAM_VIEW_GEOMETRY, CAM_VIEW_MACHINE};
    for (int v = 0; v < 3; ++v) {
      data.current[v] = data.groups[v] = setup->parent(operation, views[v]);
      std::strncpy(data.current_names[v], data.current[v]->name().c_str(), UI_OPER_kGroupNameSize - 1);
    }
    data.current[UI_OPER_GROUP_VIEW_PROGRAM] = setup->parent(operation, CAM_VIEW_PROGRAM);
  }

  // The first entry of a kind the dialog showed (at its close with `closed`).
  static const host::EntrySnapshot* entry_of_kind(const host::DialogRecord& record, int kind, bool closed = false) {
    const auto& entries = closed ? record.at_close : record.at_show;
    for (const auto& entry : entries)
      if (entry.kind == kind) return &entry;
    return nullptr;
  }

 private:
  std::vector<UI_CAM_ui_objects_s> saved_;
};

}  // namespace group_edit_testing
