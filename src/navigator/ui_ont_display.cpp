// What the navigator shows outside its window: the tool path of a selected
// operation, the panels, the HTML export of a view; the warning before a
// synchronized program is posted or simulated; the tool displays that are
// destroyed with the navigator.
#include <exception>
#include <string>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/nav/output.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_dependency.hpp"
#include "navigator/ui_ont_details.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "platform/error.hpp"
#include "platform/translate.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"
#include "tools/CamUI_ToolDisplay.hpp"

using ZQS::UI_ONT_app;

namespace {

// Errors of the path display that are handled where they arise.
constexpr int kHandledDisplayErrors[] = {66, 950001};

// Reuses the display stored on the object if it is of the wanted class. With none, or one of
// another class, a new one is made and stored in its place; if the factory returns null, the
// stored one stays.
template <class Display, class Factory>
Display* path_display_of(PARAM* object) {
  auto* display = dynamic_cast<Display*>(OPR_ask_path_display(object));
  if (display) return display;
  display = Factory::Create(object);
  if (display) OPR_set_path_display(object, display);
  return display;
}

}  // namespace

void UI_ONT_populate_secondary_windows(UI_ONT_app* app, PARAM* object) {
  if (!app || !app->AskPopulateSecondaryWindows()) return;
  // Each panel that is open follows the object; no object clears it.
  if (ZQS::UI_ONT_dependency_panel* panel = app->AskDependencyWindow()) panel->PopulateTree(object);
  // Details are cleared by an explicit call, whereas the dependency panel above is handed the null
  // object itself.
  if (ZQS::UI_ONT_inheritance_panel* details = app->AskInheritanceWindow()) {
    if (object)
      details->PopulateTree(object);
    else
      details->Clear();
  }
}

void UI_ONT_display_selected_item(UI_ONT_s* ont, PARAM* object) {
  // Nothing is displayed while a dialog is open.
  if (MT_is_dialog_open() || !object) return;
  platform::callback_boundary(UI_ONT_kSourceFile, __LINE__, [&] {
    ZQS::CamUI::OntToolPathDisplay* display = nullptr;
    if (UI_ONT__is_operation(object)) {
      // This setting governs operations only; the other branch displays its path regardless of it.
      if (!CP_ask_ont_display_selected_item()) return;
      display = path_display_of<ZQS::CamUI::OntToolPathDisplay, ZQS::CamUI::OntToolPathDisplayFactory>(object);
    } else if (UI_ONT__is_ncoptim(object)) {
      display = path_display_of<ZQS::CamUI::NcoptimToolPathDisplay, ZQS::CamUI::NcoptimToolPathDisplayFactory>(object);
    }
    // Reached with null for an object of neither kind, or when no display could be made.
    if (!display) return;
    display->DoDisplay();
    // Recorded only after DoDisplay has returned, so a display that throws isn't noted as shown.
    if (UI_SETUP_s* record = UI_ONT__setup_record(ont)) record->take_path_displayed(object);
  }, [&](host::Error error) {
    // The listed codes end quietly here; any other error is thrown on to the caller.
    for (int handled : kHandledDisplayErrors)
      if (error.code() == handled) return;
    throw error;
  });
}

void UI_ONT_export_to_browser(UI_ONT_s* ont) {
  UI_ONT_app* app = ont ? ont->app : nullptr;
  TL_tree_list* list = app ? app->AskTreeList(ont->view) : nullptr;
  if (!list) return;
  // Only the title changes: the clipboard view takes the program order view's suffix, while the
  // exported list is still that of the view in use.
  const int view = ont->view == UI_ONT_CLIPBOARD_VIEW ? UI_ONT_PROGRAM_ORDER_VIEW : ont->view;
  std::string title = std::string(app->LongName()) + UI_ONT__view_suffix(view);
  // A zero tag means there is no work part, and the title then goes without a part name.
  if (const tag_t part = PART_ask_work_part()) title += " - " + PART_ask_display_name(part, PART_DISPLAY_FILE_NAME);
  NAV_output_html(list, title.c_str());
}

// Returns true only after warning about a synchronized program. A kind of 1 selects the
// postprocessing texts, and any other value those for simulation.
bool UI_ONT_is_synchronized_object_selected(UI_ONT_s* ont, int kind) {
  const std::string title = platform::translate(kind == 1 ? "Postprocess" : "Simulate");
  RING_header_s* ring = UI_ONT_ask_selected_nodes(ont);
  // Releases the ring on every way out, including the early returns and exceptions, so the returns
  // below need no cleanup of their own.
  struct Free {
    RING_header_s* ring;
    ~Free() { UI_ONT_free_selected_nodes_ring(ring); }
  } free_ring{ring};
  if (!ring || !ring->first) {
    mtErrorDialog(title, {platform::translate("There are no operations selected\nin the Operation Navigator.")});
    return false;
  }
  // Only the first selected node decides; further ones aren't looked at.
  PARAM* object = static_cast<PARAM*>(ring->first->app_data);
  if (!NCGRP_is_group(object)) {
    // An operation is judged by the group that holds it in the program view. Without a real parent
    // group the answer is a silent false.
    object = CAM_ask_parent_in_view(object, CAM_VIEW_PROGRAM);
    if (!object || CAM_is_null_group(object)) return false;
  } else if (!NCTASK_is_program(object)) {
    return false;
  }
  SETUP* setup = CAM_ask_setup_of_object(object);
  PARAM* root = setup ? setup->program_root() : nullptr;
  // Climbs until a synchronized program or the root is reached. For an operation in an ordinary
  // program P2 inside a synchronized P1, the walk starts at P2, moves to P1 and stops. Groups that
  // aren't programs are passed over on the way.
  while (!NCTASK_is_synchronized(object) && object != root) {
    PARAM* above = CAM_ask_parent_in_view(object, CAM_VIEW_PROGRAM);
    while (above && !NCTASK_is_program(above)) above = CAM_ask_parent_in_view(above, CAM_VIEW_PROGRAM);
    if (!above) return false;
    object = above;
  }
  // Asked again because the loop also ends at the root, which may not be synchronized.
  if (!NCTASK_is_synchronized(object)) return false;
  const char* first = kind == 1 ? "You are trying to post process a synchronized tool path."
                                : "You are trying to simulate a synchronized tool path.";
  mtWarningDialog(title,
                  {platform::translate(first), platform::translate("You will be forwarded to the synchronization manager.")});
  return true;
}

void UI_ONT_register_tool_display_object(ZQS::CamUI::ToolDisplay* display) {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  // Without a navigator and its app there is no list to register with, and the display is left
  // alone.
  if (!display || !ont || !ont->app) return;
  ont->app->RegisterToolDisplayObject(display);
}

void UI_ONT_cleanup_registered_tool_display_object(void) {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  // Works through the app's own list first. The tools of the current setup follow even when there
  // is no navigator.
  if (ont && ont->app) ont->app->CleanUpRegisteredToolDisplayObjectList();
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup) return;
  // Tools with no display, or one of another class, fail the cast and are skipped.
  for (PARAM* tool : setup->tools())
    if (auto* display = dynamic_cast<ZQS::CamUI::ToolDisplay*>(CUTTER_ask_tool_display(tool)))
      display->CleanUpRegisteredObject();
}
