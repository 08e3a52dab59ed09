// The IPW save of the Tool Path Visualization dialog: at the end of an
// operation's path the workpiece is kept with the path as an IPW grid and,
// when asked, faceted into the operation's IPW component part, which is
// saved and unloaded; and the one question that turns the matching
// preference on.
#include <exception>
#include <string>

#include "host/cam/ipw_model.hpp"
#include "host/cam/ipw_save.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/param.hpp"
#include "host/cam/visualize.hpp"
#include "host/error.hpp"
#include "host/parts.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "platform/error.hpp"
#include "platform/translate.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_models.hpp"
#include "toolpath/ui_verify_utils.hpp"

namespace {

// Set the first time the preference question is shown; never reset while
// the library is loaded.
bool g_save_component_asked = false;

// The bytes of the workpiece to keep with the path: 2D the engine's
// export, 3D (Save) the milling display's simulation. 0 and null when there
// is nothing to keep.
int save_ipw_buffer(UI_VERIFY_s* v, bool in_3d, unsigned char** buffer) {
  *buffer = nullptr;
  if (!in_3d) return NCHSC_exportIPW(buffer);
  IPWDSP_display* display = UI_VERIFY__current_display(v);
  if (!display || display->is_turning()) return 0;
  return MKTK_SaveSimModel(static_cast<IPWDSP_mill*>(display)->ask_simulation(), buffer);
}

// The buffer stored with the operation's path, inside its change bracket;
// the buffer is given back on every way out.
void save_ipw_grid(ZQS::PARAM* operation, unsigned char* buffer, int size) {
  OPR_begin_change(operation);
  try {
    ZQS::PATH_ipw_grid* grid = PATH_ask_ipw_grid(operation);
    if (!grid) grid = ZQS::PATH_ipw_gridFactory::object(operation);
    grid->set_buffer(buffer, size);
    PATH_set_ipw_state(operation, 2);
    MKTK_FreeExportBuffer(buffer);
    buffer = nullptr;
    PATH_set_save_flag(operation, false);
  } catch (...) {
    if (buffer) MKTK_FreeExportBuffer(buffer);
    OPR_end_change(operation);
    throw;
  }
  OPR_end_change(operation);
}

// The workpiece faceted into the operation's IPW component part, which is
// saved and unloaded.
void save_ipw_component(UI_VERIFY_s* v, ZQS::PARAM* operation, bool in_3d) {
  const tag_t part = OPR_ask_ipw_facet_body_part_file(operation);
  if (part == NULL_TAG) {
    mtStatusAreaImmediate(platform::translate("Failed to load or create component for ipw, work part used."));
    return;
  }
  double origin[3], matrix[9];
  OPR_getTopLevelMcs(operation, origin, matrix);
  try {
    tag_t body = NULL_TAG;
    if (!in_3d) {
      if (const ZQS::PATH_ipw_grid* grid = PATH_ask_ipw_grid(operation))
        body = grid->facet_into_part(part, true, origin, matrix);
    } else {
      body = UI_VERIFY_create_ipw_object(operation, UI_VERIFY__current_display(v), part, UI_VERIFY_IPW_WHOLE,
                                         nullptr, origin, matrix, false, 0.0);
    }
    OPR_save_ipw_facet_body_part_file(operation, part, body);
  } catch (...) {
    // The part loaded for the save does not stay loaded behind an error.
    PART_unload(part);
    throw;
  }
  const std::string directory = PART_get_part_directory(part);
  PART_unload(part);
  std::string text = platform::translate("Part sucessfully saved in %s");
  if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, directory);
  mtStatusAreaImmediate(text);
}

}  // namespace

void UI_VERIFY__save_ipw(UI_VERIFY_s* v, ZQS::PARAM* operation, bool in_3d) {
  if (!v || !operation) return;
  // 1-2: the grid (not for a 3D component-only save).
  if (!in_3d || v->ipw_save == 1) {
    unsigned char* buffer = nullptr;
    const int size = save_ipw_buffer(v, in_3d, &buffer);
    if (size <= 0 || !buffer) {
      if (buffer) MKTK_FreeExportBuffer(buffer);
      return;
    }
    save_ipw_grid(operation, buffer, size);
  }
  // 3: the component.
  const bool component = in_3d ? v->ipw_save == 2 : v->save_ipw_component == 1 || v->ipw_save == 2;
  if (!component) return;
  // A failure is reported; the grid stored above stays.
  platform::callback_boundary(UI_VERIFY_kSourceFile, __LINE__, [&] { save_ipw_component(v, operation, in_3d); },
                              platform::report);
}

int UI_VERIFY__save_component_cb(DLG_cb_data_s*, UI_VERIFY_s* v, int value) {
  if (!v) return 0;
  v->save_ipw_component = value;
  if (value != 1 || CP_ask_save_ipw_facet_model() || g_save_component_asked) return 0;
  g_save_component_asked = true;
  MT_BUTTONS_t buttons;
  buttons.button[0] = {true, platform::translate("&Yes"), 1};
  buttons.button[1] = {true, platform::translate("&No"), -1};
  const int answer = MT_message_box(MT_MESSAGE_INFORMATION, platform::translate("Save IPW as Component"),
                                    {platform::translate("The preference to save the IPW in\na separate part file is not yet set."),
                                     platform::translate("Do you want to turn it on?")},
                                    buttons);
  if (answer == 1) CP_set_save_ipw_facet_model(true);
  return 0;
}

bool UI_VERIFY__save_component_question_asked() { return g_save_component_asked; }
