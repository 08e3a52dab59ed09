// The inspection navigator's views: the switch between them, the menubar
// toggles of the inspection application that show which one is up, and the
// undo step that brings the previous view and its toggle back.
#include <cstdio>
#include <string>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/undo.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/treelist.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "platform/translate.hpp"

namespace {

// The views that have a toggle, with the toggle's button name and the title
// suffix.
struct ViewToggle {
  int view;
  const char* button;
  const char* suffix;
};
constexpr ViewToggle kToggles[] = {
    {UI_ONT_PROGRAM_ORDER_VIEW, "ZQ_INSPECTION_ION_PROGRAM", " - Program Order"},
    {UI_ONT_MACHINING_METHOD_VIEW, "ZQ_INSPECTION_ION_METHOD", " - Inspection Method"},
    {UI_ONT_MACHINE_TOOL_VIEW, "ZQ_INSPECTION_ION_TOOL", " - Machine"},
};
constexpr std::size_t kTitleMax = 255;

int button_by_name(const char* name) {
  int button = 0;
  return MB_ask_button_by_name(MB_ask_main_menubar(), name, &button) == 0 ? button : 0;
}

const ViewToggle* toggle_of_view(int view) {
  for (const ViewToggle& t : kToggles)
    if (t.view == view) return &t;
  return nullptr;
}

std::string title_of(ZQS::UI_ONT_app* app, int view) {
  std::string title = app->LongName();
  if (const ViewToggle* t = toggle_of_view(view)) title += platform::translate(t->suffix);
  if (title.size() > kTitleMax) title.resize(kTitleMax);
  return title;
}

// The undo record: the toggle button of the view shown before the switch
// (0 when that view had none).
struct ViewSwitchRecord {
  int button;
};

void release_view_switch(void* data) { CMEM_private_delete_object(data); }

// Turns every inspection view toggle off and the recorded one on; the
// navigator shows the recorded toggle's view again.
void UI_INSPONT__undo_view_switch(void* data) {
  const int button = static_cast<ViewSwitchRecord*>(data)->button;
  int view = -1;
  for (const ViewToggle& t : kToggles) {
    const int b = button_by_name(t.button);
    if (!b) continue;
    MB_set_toggle_state(b, false);
    if (b == button) view = t.view;
  }
  if (button) MB_set_toggle_state(button, true);
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (!ont || view < 0) return;
  ont->view = view;
  if (ZQS::UI_ONT_app* app = ont->app) {
    ZQTL_show_tree_list(app->AskTreeManager(), app->AskTreeList(view));
    ZQTL_set_title(app->AskTreeManager(), title_of(app, view).c_str());
  }
  UI_ZID_arssion_set_current_view(UI_CAM_ask_session(), view);
}

}  // namespace

namespace ZQS::CamUI {

void InspOnt::SetVisibleTree(int view) {
  if (view < 0 || view >= UI_ONT_kViews) return;
  if (UNDO_is_backing()) return;
  auto* record =
      static_cast<ViewSwitchRecord*>(CMEM_private_alloc_persistent(sizeof(ViewSwitchRecord), __FILE__, __LINE__));
  const ViewToggle* before = toggle_of_view(AskVisibleTree());
  record->button = before ? button_by_name(before->button) : 0;
  UNDO_ZQ_register_undo_handler(UI_INSPONT__undo_view_switch, record, release_view_switch);

  if (!IsLogged()) OM__log(this);
  SetInt(visible_treeAttId, view);
  ZQTL_show_tree_list(AskTreeManager(), AskTreeList(view));
  // Views without a toggle leave the toggles as they are.
  if (toggle_of_view(view))
    for (const ViewToggle& t : kToggles)
      if (const int button = button_by_name(t.button)) MB_set_toggle_state(button, t.view == view);
  ZQTL_set_title(AskTreeManager(), title_of(this, view).c_str());
  TL_tree_list* list = AskTreeList(view);
  if (TL_item_s* first = TL_ask_first_item(list)) TL_expand_item(list, first, TL_EXPAND);
}

}  // namespace ZQS::CamUI
