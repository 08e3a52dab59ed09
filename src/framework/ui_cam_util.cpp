#include "framework/ui_cam_util.hpp"

#include <cctype>
#include <vector>

#include "framework/CamUI_CstdDataObject.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/uifw.hpp"

namespace {

constexpr const char* kBuilderDataObjectClass = "ZQS::CamUI::CstdBuilderDataObject";

void log_unless_logged(ZQS::CamUI::CstdDataObject* data) {
  if (!data->IsLogged()) OM__log(data);
}

bool is_builder_data_object(const ZQS::CamUI::CstdDataObject* data) {
  const int builder_class = OM_ask_class_id(kBuilderDataObjectClass);
  return builder_class >= 0 && OM_is_object_of_class(data, builder_class);
}

}  // namespace

int UI_CAM_run_component_dialog(ZQS::CamUI::CstdDataObject* data) {
  if (!data) return UIFW_ANSWER_CANCEL;
  PARAM* param = data->GetParamObject();
  if (!param) return UIFW_ANSWER_CANCEL;
  const std::string own_class = data->GetUiClassName();
  const std::string class_name = own_class.empty() ? PARAM_ask_ui_class_name(param) : own_class;
  int answer = UIFW_ANSWER_CANCEL;
  do {
    log_unless_logged(data);
    data->SetRebuildDialog(false);
    UIFW_set_mode(UIFW_MODE_BUILDER_COMMAND);
    answer = data->IsUndoEnabled() ? UIFW_edit_with_undo_command(class_name.c_str(), data)
                                   : UIFW_edit_command(class_name.c_str(), data);
    if (data->IsUserExitPending()) {
      if (PARAM_ask_class_id(param) == CAM_CLASS_UDOP) UDOP_run_user_exit(param);
      log_unless_logged(data);
      data->SetUserExitPending(false);
    }
  } while (data->IsRebuildDialog());
  if (answer == UIFW_ANSWER_CANCEL && CSO_ask_data_loaded(param) && !is_builder_data_object(data))
    CSO_unload_data(param);
  return answer;
}

void UI_CAM_remove_mcs_display() {
  bool shown = false;
  if (MB_ask_toggle_state(MB_BUTTON_MCS_VISIBILITY, &shown) == 0 && !shown) MCS_remove_display();
}

std::string UI_CAM_convert_name(const std::string& name) {
  static const std::vector<std::string> kAbbreviations = {"Mcs", "Wedm", "Hsm", "Fbm", "Od", "Id",
                                                          "2d",  "3d",   "Cb",  "Cs",  "Zz", "Xyzc",
                                                          "Nc",  "Shcs", "Vc",  "Mw",  "Mct"};
  std::string out = name;
  bool word_start = true;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      c = static_cast<char>(word_start ? std::toupper(u) : std::tolower(u));
      word_start = false;
    } else if (c == '_') {
      c = ' ';
      word_start = true;
    } else if (std::isdigit(u)) {
      word_start = false;
    } else {
      word_start = true;
    }
  }
  for (const auto& abbreviation : kAbbreviations) {
    const auto at = out.find(abbreviation);
    if (at == std::string::npos) continue;
    for (std::size_t i = 0; i < abbreviation.size(); ++i)
      out[at + i] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[at + i])));
  }
  return out;
}
