// A navigator over the sample setup whose objects open a probe dialog: a
// classic item dialog that the scripted toolkit answers, during which the
// test's edit changes the model (or raises), as a user's changes would.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/undo.hpp"
#include "host/ring.hpp"
#include "navigator/ui_setup_edit.hpp"
#include "navigator_fixture.hpp"

namespace edit_testing {

// What the probe dialog saw and does.
struct ProbeState {
  std::function<void(PARAM*)> edit;  // runs while the dialog is built
  std::vector<std::string> edited;   // names of the objects whose dialog ran
  std::vector<bool> in_edit_mode;    // whether each was in edit mode meanwhile
  std::vector<bool> undo_locked;     // whether the undo button was locked meanwhile
};
inline ProbeState* g_probe = nullptr;

inline std::vector<CAM_item_id_s>& probe_items() {
  static std::vector<CAM_item_id_s> items = [] {
    std::vector<CAM_item_id_s> list(1);
    UI_CSTD_set_item_id(&list[0], UI_CSTD_ITEM_CENTER_LABEL, "Probe Label");
    return list;
  }();
  return items;
}

inline CAM_items_list_s* probe_lists(UI_CSTD_s*, int) {
  static CAM_items_list_s record;
  record = {probe_items().data(), static_cast<int>(probe_items().size())};
  return &record;
}

inline int probe_trailer(UI_CSTD_s* dialog, MT_item_s* entries, int index) {
  PARAM* object = UI_PARAM_of(dialog)->param;
  g_probe->edited.push_back(object->name());
  g_probe->in_edit_mode.push_back(PARAM_ask_edit_mode(object));
  g_probe->undo_locked.push_back(UNDO_ask_undo_button_locked());
  if (g_probe->edit) g_probe->edit(object);
  return descriptor_entry<81>(UI_PARAM_ask_descriptor()->entries)(dialog, entries, index);
}

inline UI_PARAM_descriptor_s g_probe_class;
inline DescriptorWord* probe_class() {
  if (begin_class_setup(g_probe_class, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, 9152)) {
    set_descriptor_entry<113>(g_probe_class.entries, probe_lists);
    set_descriptor_entry<81>(g_probe_class.entries, probe_trailer);
  }
  return g_probe_class.entries;
}

inline UI_PARAM_s* create_probe(CMEM_pool_s* pool, PARAM* object) {
  UI_PARAM_s* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, probe_class(), __FILE__, __LINE__);
  dialog->param = object;
  return dialog;
}

using navigator_testing::ring_of;

class EditTest : public navigator_testing::NavigatorTest {
 protected:
  // The classes whose objects get the probe dialog.
  explicit EditTest(std::vector<int> classes = {CAM_CLASS_MILL_OPER, CAM_CLASS_OLDOPR, CAM_CLASS_PMOP_FB, CAM_CLASS_MILL_ORIENT,
                                                CAM_CLASS_TURN_ORIENT, CAM_CLASS_SCOPR, CAM_CLASS_NCTASK,
                                                CAM_CLASS_MILL_GEOM, CAM_CLASS_NCMTHD}) {
    g_probe = &probe;
    UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
    std::memcpy(saved_, table, sizeof(saved_));
    std::memset(table, 0, sizeof(saved_));
    int row = 0;
    for (int class_id : classes) table[row++] = UI_CAM_ui_objects_s{class_id, "probe", create_probe};
    table[row].class_id = UI_CAM_kEndRow;
    ont->client_data = &sample.record();
  }
  ~EditTest() override {
    std::memcpy(UI_ZID_arssion_ask_index_att(), saved_, sizeof(saved_));
    g_probe = nullptr;
  }
  void select(std::initializer_list<PARAM*> objects) { UI_ONT_select_nodes(ont, ring_of(objects).get(), false); }
  std::vector<PARAM*> selected() {
    std::vector<PARAM*> out;
    RING_header_s* ring = UI_ONT_ask_selected_nodes(ont);
    for (RING_node_s* node = ring ? ring->first : nullptr; node; node = node->next)
      out.push_back(static_cast<PARAM*>(node->app_data));
    UI_ONT_free_selected_nodes_ring(ring);
    return out;
  }

  ProbeState probe;

 private:
  UI_CAM_ui_objects_s saved_[UI_CAM_kCreatorRows];
};

}  // namespace edit_testing
