#include "navigator/ui_ont_item.hpp"

#include <cstring>
#include <string>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/pool.hpp"
#include "host/toolkit/transient.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_ont_schema.hpp"

namespace ZQS {

namespace {

// The drag check of a multi-row drag, shared by all items: the verdict of the
// pass (0 allowed, 1 refused) and the rows asked so far. A new item clears it.
int drag_check_verdict = 0;
int drag_check_calls = 0;

struct StateIcon {
  int state;
  const char* name;
};
constexpr StateIcon kStateIcons[] = {
    {UI_ONT_STATE_COMPLETE, "checkgreen"},      {UI_ONT_STATE_REPOST, "exclamationyellow"},
    {UI_ONT_STATE_REGENERATE, "none"},          {UI_ONT_STATE_INCOMPLETE, "cam_incomplete_status"},
    {UI_ONT_STATE_APPROVED, "greencheck_user"}, {UI_ONT_STATE_WAITING, "clock"},
    {UI_ONT_STATE_GENERATING, "hourglass"},
};

// Whether the object is the root of the program, machine tool, geometry or
// method view of the current setup.
bool is_view_root(const PARAM* object) {
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup || !object) return false;
  for (int view : {CAM_VIEW_PROGRAM, CAM_VIEW_MACHINE, CAM_VIEW_GEOMETRY, CAM_VIEW_METHOD})
    if (setup->root(view) == object) return true;
  return false;
}

char* persistent_copy(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(CMEM_private_alloc_persistent(size, __FILE__, __LINE__));
  std::memcpy(copy, text, size);
  return copy;
}

}  // namespace

UI_ONT_item* UI_ONT_itemFactory::create(const char* name) {
  auto* item = static_cast<UI_ONT_item*>(OM::ObjectFactory::CreateObject(UI_ONT_item::ThisClassId, OM::kObjectMemory));
  item->init_create(name);
  return item;
}

void UI_ONT_item::init_create(const char* name) {
  Log();
  SetString(nameAttId, name ? name : "");
  ZQ_TRCOL_add(this);
  drag_check_verdict = 0;
  drag_check_calls = 0;
}

void UI_ONT_item::cascade_destroy() {
  implement_destroy();
  ZQTL_node::cascade_destroy();
}

void UI_ONT_item::implement_destroy() {
  UI_ONT_app* app = AskApplication();
  if (app && app->AskLastSelectedItem() == this) app->SetLastSelectedItem(nullptr);
  ZQ_TRCOL_remove(this);
}

void UI_ONT_item::Log() {
  if (!IsLogged()) OM__log(this);
}

void UI_ONT_item::SetParamObj(PARAM* object) {
  Log();
  SetReferencedObject(param_objAttId, object);
}
PARAM* UI_ONT_item::AskParamObj() { return static_cast<PARAM*>(GetReferencedObject(param_objAttId)); }
void UI_ONT_item::SetApplication(UI_ONT_app* app) {
  Log();
  SetReferencedObject(applicationAttId, app);
}
UI_ONT_app* UI_ONT_item::AskApplication() { return static_cast<UI_ONT_app*>(GetReferencedObject(applicationAttId)); }
void UI_ONT_item::SetTLItem(TL_item_s* row) {
  Log();
  SetPointer(tl_itemAttId, row);
}
TL_item_s* UI_ONT_item::AskTLItem() { return static_cast<TL_item_s*>(GetPointer(tl_itemAttId)); }
bool UI_ONT_item::IsTemporarySuppressDisplay() { return GetLogical(m_temporarySuppressDisplayAttId); }
void UI_ONT_item::SetTemporarySuppressDisplay(bool suppress) {
  Log();
  SetLogical(m_temporarySuppressDisplayAttId, suppress);
}
const char* UI_ONT_item::AskName() { return GetString(nameAttId); }

bool UI_ONT_item::ItemHasChildren() { return !CAM_ask_members(AskParamObj()).empty(); }

// The row shows the object's status as its state image and, except for the
// view roots, the icon of its class; the application indexes the row.
void UI_ONT_item::OnInsertIntoTree(TL_tree_list* list, TL_item_s* row) {
  PARAM* object = AskParamObj();
  SetTLItem(row);
  int state = UI_ONT_STATE_NONE;
  if (!is_view_root(object)) {
    state = UI_ONT__ask_status_state(object);
    const char* icon = object ? UI_ZID_arssion_ask_default_icon(object) : "";
    TL_set_item_icons(list, row, icon, icon);
  }
  TL_set_state_image(list, row, state);
  TL_set_cell_text(list, row, 0, AskName());
  if (UI_ONT_app* app = AskApplication()) app->RememberRow(list, object, row);
}

// The row owns its item.
void UI_ONT_item::OnRemoveFromTree(TL_tree_list* list, TL_item_s* row) {
  if (UI_ONT_app* app = AskApplication()) app->ForgetRow(list, row);
  OM_delete_object(this);
}

void UI_ONT_item::OnExpand(TL_tree_list* list, TL_item_s* row) {
  UI_ONT_app* app = AskApplication();
  PARAM* object = AskParamObj();
  if (!app || !object) return;
  for (PARAM* member : CAM_ask_members(object)) UI_ONT__insert_item(app->Ask_UI_ONT(), list, member, row, TL_ITEM_LAST);
}

void UI_ONT_item::ExpandStateChanged(bool expanded) {
  PARAM* object = AskParamObj();
  if (NCGRP_is_group(object)) NCGRP_set_expanded(object, expanded);
}

int UI_ONT_item::GetIcon(TL_tree_list* /*list*/, const char* name) {
  UI_ONT_app* app = AskApplication();
  return app ? ZQTL_ask_icon(app->AskTreeManager(), name) : 0;
}

char* UI_ONT_item::GetStateIconName(int state) {
  for (const StateIcon& icon : kStateIcons)
    if (icon.state == state) return persistent_copy(icon.name);
  return persistent_copy("");
}

}  // namespace ZQS
