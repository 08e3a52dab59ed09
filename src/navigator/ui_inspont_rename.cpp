// In-place renaming of the inspection navigator's rows. Unlike the
// operation navigator, objects waiting for or in generation may be renamed;
// a locked inspection path may not.
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "framework/ui_cam_util.hpp"
#include "host/cam/insp_operations.hpp"
#include "host/cam/names.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/journal.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/treelist.hpp"
#include "navigator/CamUI_InspOnt.hpp"
#include "navigator/ui_ont.hpp"
#include "platform/translate.hpp"

namespace {

// The type is tested first, so the lock is asked only of inspection paths; an object of any other
// type counts as unlocked.
bool is_locked_path(const PARAM* object) {
  char type[ZQS::Cam::InspTypeNameSize] = {};
  ZQS::Cam::INSP_ask_type_name(object, type);
  return std::strcmp(type, "Inspection Path") == 0 && OPR_is_path_locked(object);
}

void warn_locked() {
  mtWarningDialog(platform::translate("Rename"),
                  {platform::translate("Locked Tool Path"), platform::translate("Could not be renamed")});
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char above 0x7f can hold.
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k]))) return false;
  return true;
}

}  // namespace

namespace ZQS::CamUI {

// Returns this item when the edit may start and null when it may not. Only column 0 can be
// renamed, and system objects and locked paths are refused.
void* InspOntItem::OnBeginLabelEdit(TL_tree_list* list, TL_cell_t* cell) {
  // The shown text is stored before the checks below, so it is replaced even when the edit is then
  // refused.
  if (list && cell && cell->item) {
    const char* shown = TL_ask_cell_text(list, cell->item, cell->column);
    SetOrginalStringTolName(shown ? shown : "");
  }
  if (!cell || cell->column != 0) return nullptr;
  PARAM* object = AskParamObj();
  if (!object || CAM_is_system_object(object)) {
    mtClearStatusArea();
    return nullptr;
  }
  if (is_locked_path(object)) {
    warn_locked();
    return nullptr;
  }
  mtPromptArea(platform::translate("Enter new object name"));
  return this;
}

int InspOntItem::OnEndLabelEdit(TL_tree_list* /*list*/, TL_cell_t* /*cell*/, const char* text) {
  PARAM* object = AskParamObj();
  if (!object) return TL_LABEL_EDIT_REFUSED;
  // A null text is treated as an empty name.
  const std::string name = text ? text : "";
  // A change of case alone counts as no change: "probe" typed over "PROBE" ends the edit as done
  // without reaching SetName.
  if (equal_ignoring_case(name, object->name())) {
    mtPromptArea("");
    return TL_LABEL_EDIT_DONE;
  }
  if (!UI_CAM_is_valid_name(PARAM_ask_class_id(object), name.c_str(), CAM_NAME_FIRST_LETTER_OR_DIGIT))
    return TL_LABEL_EDIT_REFUSED;
  // The lock is asked again here because it may have been set since the edit began.
  if (is_locked_path(object)) {
    warn_locked();
    return TL_LABEL_EDIT_REFUSED;
  }
  auto* iqy = dynamic_cast<JAM::IQYObject*>(JAM::ClassInitializer::GetJournalledInterface("IQYObject"));
  if (!iqy) return TL_LABEL_EDIT_REFUSED;
  iqy->SetName(object->GetTag(), name);
  UI_ONT_s* ont = AskApplication() ? AskApplication()->Ask_UI_ONT() : nullptr;
  // The same object can have rows in several trees, so all of them are refreshed, not just the one
  // edited.
  UI_ONT_refresh_all_trees(ont);
  mtPromptArea("");
  return TL_LABEL_EDIT_DONE;
}

}  // namespace ZQS::CamUI
