#include "tools/ui_holder_lib.hpp"

#include <optional>
#include <string>
#include <vector>

#include "framework/ui_cam_util.hpp"
#include "host/cam/holder.hpp"
#include "host/cam/holder_library.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"
#include "tools/ui_cutter_value_items.hpp"
#include "tools/ui_tool_lib_convert.hpp"

namespace {

using ZQS::PARAM;

constexpr const char* kExportTitle = "Export to Library";
constexpr int kReplace = MT_ANSWER_OK;
constexpr int kCreate = MT_ANSWER_CANCEL;  // the second button
constexpr int kMillingHolder = 1;          // a holder made of sections

int export_holder(PARAM& tool) {
  if (tool.ask_tag_list(HOLDER_SECTIONS_ATT).empty()) return UI_HOLDER_kCancelled;  // no holder to export
  std::string libref = tool.ask_string(PARAM_ATT_HOLDER_REFERENCE);
  if (libref.empty()) {
    libref = HOLDER_get_new_libref();
  } else if (!UI_CAM_is_valid_name(CAM_CLASS_CUTTER, libref.c_str(), CAM_NAME_FIRST_LETTER_OR_DIGIT)) {
    return UI_HOLDER_kCancelled;
  }
  const int stat = HOLDER_check_libref_stat(libref.c_str());
  if (stat == 1) {
    if (HOLDER_is_in_library(&tool, libref.c_str())) return UI_HOLDER_kUnchanged;
    const int answer = MT_message_dialog(
        host::MessageKind::Information, kExportTitle,
        {host::translate_fill("A holder with library reference - %s\nalready exists in the library.", {libref}), "",
         host::translate("Do you want to replace it or create a new holder?")},
        {"Replace", "Create", "Cancel"});
    if (answer == kCreate)
      libref = HOLDER_get_new_libref();
    else if (answer != kReplace)
      return UI_HOLDER_kCancelled;
  } else if (stat == 2) {
    // Only the library of the work part's units is written: the holder
    // goes there under a new reference.
    const bool inch = PART_ask_units() == PART_UNITS_INCH;
    const int answer = MT_message_dialog(
        host::MessageKind::Information, kExportTitle,
        {host::translate_fill(inch ? "A holder with library referece - %s\nalready exists in the millimeter library."
                                   : "A holder with library referece - %s\nalready exists in the inch library.",
                              {libref}),
         "", host::translate("You are only allowed to export to the library which matches the work part units."), "",
         host::translate(inch ? "Do you want to rename and create a new holder in the inch library?"
                              : "Do you want to rename and create a new holder in the millimeter library?")},
        {"Yes", "No"});
    if (answer != MT_ANSWER_OK) return UI_HOLDER_kCancelled;
    libref = HOLDER_get_new_libref();
  }
  if (HOLDER_export_holder(&tool, libref.c_str()) == HOLDER_kNotSpecified) return UI_HOLDER_kCancelled;
  tool.set_string(PARAM_ATT_HOLDER_REFERENCE, libref);
  return UI_HOLDER_kExported;
}

// A holder of the library as the tool takes it.
struct LibraryHolder {
  std::string libref;
  std::string description;
  double offset = 0.0;
  std::vector<tool_lib::HolderSection> sections;
};

// The section holders of the library of the work part's units, read
// through the session's holder interpreter.
std::vector<LibraryHolder> library_holders() {
  const int units = PART_ask_units() == PART_UNITS_INCH ? 1 : 0;
  const tool_lib::HolderRecords records = tool_lib::SessionLibrarySource().holders();
  std::vector<LibraryHolder> holders;
  for (const tool_lib::HolderHeader& header : records.headers) {
    if (header.units != units || header.type != kMillingHolder) continue;
    LibraryHolder holder{header.libref, header.description == " " ? std::string() : header.description,
                         header.max_offset, {}};
    for (const tool_lib::HolderSection& section : records.sections)
      if (section.units == units && section.libref == header.libref) holder.sections.push_back(section);
    holders.push_back(std::move(holder));
  }
  return holders;
}

}  // namespace

int ui_lib_part_unit_filter() {
  const int units = PART_ask_units();
  return units == PART_UNITS_INCH ? 1 : units == PART_UNITS_MM ? 0 : -1;
}

std::vector<std::string> ui_holder_select_from_library(ZQS::DBC* library) {
  if (!library) return {};
  enum class Step { klass, search, result };
  Step step = Step::klass;
  UI_LIB_class_sel_data_s class_data;
  class_data.dbc = library;
  UI_LIB_search_crit_data_s search;
  search.dbc = library;
  search.unit_filter = ui_lib_part_unit_filter();
  while (true) {
    switch (step) {
      case Step::klass: {
        int answer = 0;
        {
          host::HelpContextGuard help("UI_CAM_LIB_HOLDER_CLASS");
          answer = UI_LIB_class_sel_dialog(&class_data);
        }
        if (answer != MT_ANSWER_OK || !class_data.selected) return {};
        step = Step::search;
        break;
      }
      case Step::search: {
        search.selected = class_data.selected;
        int answer = 0;
        {
          host::HelpContextGuard help("UI_CAM_LIB_HOLDER_SEARCH");
          answer = UI_LIB_search_crit_dialog(&search);
        }
        if (answer == MT_ANSWER_CANCEL) return {};
        step = answer == MT_ANSWER_OK ? Step::result : Step::klass;
        break;
      }
      case Step::result: {
        std::vector<int> rows;
        int answer = 0;
        {
          host::HelpContextGuard help("UI_CAM_LIB_HOLDER_RESULT");
          answer = UI_LIB_search_res_dialog(search.result, "Select holder to retrieve", 1, &rows);
        }
        if (answer == MT_ANSWER_CANCEL) return {};
        if (answer != MT_ANSWER_OK) {
          step = Step::search;
          break;
        }
        std::vector<std::string> chosen;
        for (int row : rows)
          if (row >= 0 && static_cast<std::size_t>(row) < search.librefs.size())
            chosen.push_back(search.librefs[static_cast<std::size_t>(row)]);
        return chosen;
      }
    }
  }
}

namespace {

// The tool's sections give way to the holder's; its offset and reference follow.
void give_holder(PARAM& tool, const LibraryHolder& holder) {
  for (ZQS::Tag tag : tool.ask_tag_list(HOLDER_SECTIONS_ATT)) UPDATE_log_entity_to_delete(tag);
  UPDATE_do_update();
  std::vector<ZQS::Tag> tags;
  for (const tool_lib::HolderSection& s : holder.sections) {
    ZQS::HOLDER_section* section = ZQS::HOLDERFactory::object(&tool);
    section->diameter = s.diameter;
    section->length = s.height;
    section->taper_angle = s.taper * UI_CUTTER_kRadiansPerDegree;
    section->corner_radius = s.corner_radius;
    tags.push_back(section->GetTag());
  }
  tool.set_tag_list(HOLDER_SECTIONS_ATT, std::move(tags));
  tool.set_length(HOLDER_OFFSET_ATT, holder.offset);
  tool.set_string(PARAM_ATT_HOLDER_REFERENCE, holder.libref);
}

}  // namespace

bool UI_HOLDER_retrieve_holder(ZQS::PARAM* tool) {
  bool result = true;
  if (!tool) return result;
  try {
    const std::vector<std::string> chosen = ui_holder_select_from_library(HOLDER_ask_lib_dbc());
    if (chosen.empty()) return result;
    // The first reference chosen, among the section holders of the part's units.
    for (const LibraryHolder& holder : library_holders()) {
      if (holder.libref != chosen.front()) continue;
      give_holder(*tool, holder);
      break;
    }
  } catch (const host::Error& error) {
    mtErrorDialog("Retrieve Holder", {error.message()});
  } catch (const tool_lib::ToolLibFileError& error) {
    mtErrorDialog("Retrieve Holder", {error.what()});
  }
  return result;
}

int UI_HOLDER_export_holder(ZQS::PARAM* tool) {
  if (!tool) return UI_HOLDER_kCancelled;
  try {
    return export_holder(*tool);
  } catch (const host::Error& error) {
    mtErrorDialog(kExportTitle, {error.message()});
    return UI_HOLDER_kCancelled;
  }
}
