/*
 * Lets the user choose the drilling cycle of an operation and edit its parameters through two
 * dialog items. The list item offers the session postprocessor's cycles and swaps the object's
 * cycle definition as soon as another is chosen; its button ends the event loop, and activation
 * then runs a sub-dialog holding the parameter item. That item copies the parameters into records,
 * binds entries to them and writes them back on store. Both items reach the cycle through the tag
 * held by the edited object. Because the cycle can be swapped while parameter entries exist, store
 * and activate first check that the entries still belong to it.
 */
#include "param_items/ui_param_cycle.hpp"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/cycles.hpp"
#include "host/cam/param.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "framework/ui_param_typed_params.hpp"
#include "platform/error.hpp"

namespace {

using ZQS::PARAM;

constexpr const char* kSourceFile = "ui_param_cycle.cpp";
constexpr const char* kPoolName = "UI_PARAM-UI_PARAM__cycle_sub_dialog";
constexpr std::size_t kCycleTextSize = 132;  // cycle names and labels of the list, with the end
constexpr int kAnswerOk = -2;

// The object's cycle entity, brought up to date with the knowledge language
// first; null when attribute 5208 holds none.
ZQS::PATH_ud_entity* ask_cycle_entity(PARAM* object) {
  // The definition test precedes ask_tag, and a 0 tag ends the search before the knowledge
  // language is consulted.
  if (!object || !object->defines(PARAM_ATT_CYCLE) || object->ask_tag(PARAM_ATT_CYCLE) == 0) return nullptr;
  PARAM_udc_update_param_from_vx(object);
  // The tag is asked again and not kept from the test above, so a change made by the update is
  // seen.
  return PATH_ud_entity_ask(object->ask_tag(PARAM_ATT_CYCLE));
}

ZQS::PATH_udc* ask_cycle(PARAM* object) {
  ZQS::PATH_ud_entity* entity = ask_cycle_entity(object);
  return entity ? entity->definition() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Cycle (4157)

struct UI_PARAM_ci_cycle_data_s {
  bool has_cycle = false;
  bool built = false;  // the working copy below exists
  std::string name;    // the cycle the entries were built from
  std::vector<UI_PARAM_typed_param_s> records;  // re-made on every build
};

namespace {

UI_PARAM_ci_cycle_data_s* cycle_of(UI_CSTD_custom_item_s* item) {
  return static_cast<UI_PARAM_ci_cycle_data_s*>(item ? item->data : nullptr);
}

// The cycle the entries were built from, when it is still the object's.
ZQS::PATH_udc* built_cycle(UI_CSTD_s* dialog, const UI_PARAM_ci_cycle_data_s& data) {
  if (!data.built) return nullptr;
  ZQS::PATH_udc* cycle = ask_cycle(UI_PARAM_item_object(dialog));
  // The cycle is recognised by name and not by a kept pointer, because choose_cycle destroys the
  // replaced definition and a pointer to it would dangle.
  return cycle && cycle->name() == data.name ? cycle : nullptr;
}

}  // namespace

void* UI_PARAM__cre_cycle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = HOST_POOL_NEW(UI_PARAM_ci_cycle_data_s, dialog->pool);
  // Decided once, at creation. An item created without a cycle keeps building just its separator,
  // even if the object gains a cycle later.
  data->has_cycle = ask_cycle(UI_PARAM_item_object(dialog)) != nullptr;
  return data;
}

int UI_PARAM__bld_cycle(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_PARAM_ci_cycle_data_s* data = cycle_of(item);
  if (!data) return index;
  ZQS::PATH_udc* cycle = data->has_cycle ? ask_cycle(UI_PARAM_item_object(dialog)) : nullptr;
  // Reset before the early return, so that after a build without a cycle built_cycle answers null
  // and neither store nor activate touches old records.
  data->records.clear();
  data->built = false;
  if (!cycle) {
    MT_initialize_item(&entries[index], MT_KIND_SEPARATOR, "");
    return index + 1;
  }
  // Entries bind into the records: all are made before any is bound (and
  // every rebuild starts with no Select pressed).
  for (int k = 0; k < cycle->param_count(); ++k) data->records.push_back(UI_PARAM_typed_param_record(*cycle, k));
  data->name = cycle->name();
  data->built = true;
  // The separator sets the cycle off from the items above it; at index 0 there is nothing above.
  if (index != 0) {
    MT_initialize_item(&entries[index], MT_KIND_SEPARATOR, "");
    ++index;
  }
  std::string label = ZAD_POST__ask_cycle_data(ZAD_POST_ask_session_post(), cycle->name());
  // A cycle for which the postprocessor gives no label is shown under its own name.
  if (label.empty()) label = cycle->name();
  index = UI_CSTD_add_center_label(dialog, entries, UI_PARAM_typed_cut(label).c_str(), index);
  // Taken by reference because the entries bind to the record itself; a copy would end with the
  // loop pass. r.param leads back to the cycle's parameter.
  for (UI_PARAM_typed_param_s& r : data->records)
    index = UI_PARAM_build_typed_param(entries, item->id->id, *cycle->param(r.param), r, index);
  return index;
}

// A cycle replaced since the build (by "Cycle List" in the same dialog) is
// left alone: the entries hold the old cycle's values.
int UI_PARAM__mfr_cycle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_PARAM_ci_cycle_data_s* data = cycle_of(item);
  if (!data || !data->has_cycle) return 1;
  ZQS::PATH_udc* cycle = built_cycle(dialog, *data);
  if (!cycle) return 1;
  for (const UI_PARAM_typed_param_s& r : data->records) UI_PARAM_store_typed_param(*cycle, r);
  return 1;
}

int UI_PARAM__act_cycle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  UI_PARAM_ci_cycle_data_s* data = cycle_of(item);
  if (!data) return 1;
  if (ZQS::PATH_udc* cycle = built_cycle(dialog, *data)) UI_PARAM_pick_typed_param(*cycle, data->records);
  return 1;
}

// ---------------------------------------------------------------------------
// Cycle List (4129)

struct UI_PARAM_ci_cycle_list_data_s {
  CMEM_pool_s* pool = nullptr;
  ZQS::ZAD_POST* post = nullptr;
  std::vector<std::string> names;
  std::vector<std::string> labels;
  int current = 0;
  int count = 0;
  PARAM* object = nullptr;
  int button_index = -1;
};

namespace {

UI_PARAM_ci_cycle_list_data_s* list_of(UI_CSTD_custom_item_s* item) {
  return static_cast<UI_PARAM_ci_cycle_list_data_s*>(item ? item->data : nullptr);
}

// Makes the chosen cycle the object's at once. The new definition is made
// first, so that a cycle the postprocessor cannot make changes nothing.
void choose_cycle(UI_PARAM_ci_cycle_list_data_s& data, int chosen) {
  // Choosing the present cycle again must do nothing, since a new definition would replace the
  // parameters already entered. The range test protects the lookup in names: with 3 cycles, 0 to 2
  // pass.
  if (chosen == data.current || chosen < 0 || chosen >= data.count || !data.object) return;
  PARAM* object = data.object;
  ZQS::PATH_ud_entity* entity = ask_cycle_entity(object);
  auto definition =
      ZQS::PATH_udcFactory::cycle_from_def_file(entity, data.post, data.names[static_cast<std::size_t>(chosen)]);
  if (!definition) return;
  // Keeps the detached definition alive through the removed and added notices, so listeners are
  // not told about an object already destroyed. It is released before the tag is written.
  std::unique_ptr<ZQS::PATH_udc> old;
  if (entity) {
    old = entity->detach_definition();
    object->notify_change(PARAM_kNoticeCycleRemoved, PARAM_ATT_CYCLE);
  } else {
    // An object without a cycle gets a new entity; nothing was removed, so no removal is
    // announced.
    entity = ZQS::PATH_ud_entityFactory::object(0, 1, false);
  }
  data.current = chosen;
  entity->set_definition(std::move(definition));
  object->notify_change(PARAM_kNoticeCycleAdded, PARAM_ATT_CYCLE);
  old.reset();
  object->set_tag(PARAM_ATT_CYCLE, entity->GetTag());
  object->notify_change(ZQS::PARAM_kNoticeAttributeChanged, PARAM_ATT_CYCLE);
}

int cycle_chosen(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_PARAM_ci_cycle_list_data_s*>(client);
  // The call's int is the menu position, which is also the index into names.
  if (data && call) choose_cycle(*data, call->int_value);
  return 1;
}

// "Edit Cycle" ends the event loop with its index: the dialog stores its
// values and activates the item.
int edit_cycle_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_ci_cycle_list_data_s*>(client);
  if (data && cb && cb->dialog) mtEndEventLoop(cb->dialog, data->button_index);
  return 1;
}

}  // namespace

void* UI_PARAM__cre_cycle_list(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  PARAM* object = UI_PARAM_item_object(dialog);
  // Without data the build adds no entries and activation answers 0, so an inherited cycle cannot
  // be changed from here.
  if (object && object->defines(PARAM_ATT_CYCLE) && object->ask_inheritance_source(PARAM_ATT_CYCLE)) return nullptr;
  auto* data = HOST_POOL_NEW(UI_PARAM_ci_cycle_list_data_s, dialog->pool);
  data->pool = dialog->pool;
  data->object = object;
  data->post = ZAD_POST_ask_session_post();
  std::vector<std::string> names;
  data->count = ZAD_POST__ask_cycle_names(data->post, &names);
  for (const std::string& name : names) {
    data->names.push_back(UI_PARAM_typed_cut(name, kCycleTextSize));
    data->labels.push_back(UI_PARAM_typed_cut(ZAD_POST__ask_cycle_data(data->post, name), kCycleTextSize));
  }
  // The count is taken from the list itself and replaces the number answered above, because
  // choose_cycle uses it as the bound for indexing names.
  data->count = static_cast<int>(data->names.size());
  if (const ZQS::PATH_udc* cycle = ask_cycle(object)) {
    auto it = std::find(data->names.begin(), data->names.end(), cycle->name());
    // The menu starts on the object's cycle: with names A, B, C and cycle C the position is 2.
    data->current = it == data->names.end() ? 0 : static_cast<int>(it - data->names.begin());
  }
  return data;
}

int UI_PARAM__bld_cycle_list(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_PARAM_ci_cycle_list_data_s* data = list_of(item);
  if (!data || index < 0) return index;
  MT_item_s& menu = entries[index];
  MT_initialize_item(&menu, MT_KIND_OPTION_MENU, "Cycle");
  menu.options = data->labels;
  menu.int_value = &data->current;
  menu.sensitive = data->count > 0;
  MT_add_callback(&menu, MT_REASON_VALUE_CHANGED, cycle_chosen, data);
  MT_item_s& button = entries[index + 1];
  MT_initialize_item(&button, MT_KIND_BUTTON, "Edit Cycle");
  MT_add_callback(&button, MT_REASON_ACTIVATED, edit_cycle_pressed, data);
  // edit_cycle_pressed ends the loop with this index, so a rebuild at another position has to
  // refresh it.
  data->button_index = index + 1;
  return index + 2;
}

int UI_PARAM__act_cycle_list(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  UI_PARAM_ci_cycle_list_data_s* data = list_of(item);
  if (!data) return 0;
  PARAM* object = UI_PARAM_item_object(dialog);
  int answer = kAnswerOk;
  const bool shown = platform::callback_boundary(kSourceFile, __LINE__, [&] {
    UI_PARAM_PoolDialog sub(UI_PARAM_of(dialog), kPoolName);
    CAM_item_id_s items[1];
    UI_CSTD_set_item_id(&items[0], UI_PARAM_kCycleItem, nullptr);
    // The toolkit's answer is translated so that it can be compared with kAnswerOk and handed on
    // to the caller.
    answer = UI_CAM_answer_of_toolkit(sub.run(items, 1, "Cycle Parameters", "Edit Cycle Parameters"));
    return true;
  }, platform::report_and_answer(false));
  if (!shown || answer != kAnswerOk) return answer;
  // The knowledge language is brought up to date only after OK; Cancel and Back return before
  // this.
  PARAM_udc_update_vx(object);
  return kAnswerOk;
}
