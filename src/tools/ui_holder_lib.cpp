#include "tools/ui_holder_lib.hpp"

#include <optional>
#include <string>
#include <vector>

#include "framework/ui_cam_util.hpp"
#include "host/cam/holder.hpp"
#include "host/cam/holder_library.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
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

const char* unit_name(int units) { return units == PART_UNITS_INCH ? "inch" : "millimeter"; }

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
    const int answer = MT_message_dialog(host::MessageKind::Warning, kExportTitle,
                                         {"Holder " + libref + " already exists in the library.",
                                          "Replace it, or create a new holder record?"},
                                         {"Replace", "Create", "Cancel"});
    if (answer == kCreate)
      libref = HOLDER_get_new_libref();
    else if (answer != kReplace)
      return UI_HOLDER_kCancelled;
  } else if (stat == 2) {
    const int units = PART_ask_units();
    const int other = units == PART_UNITS_INCH ? PART_UNITS_MM : PART_UNITS_INCH;
    const int answer = MT_message_dialog(host::MessageKind::Warning, kExportTitle,
                                         {"Holder " + libref + " exists in the " + unit_name(other) + " library.",
                                          std::string("Create it in the ") + unit_name(units) + " library?"},
                                         {"Yes", "No"});
    if (answer != MT_ANSWER_OK) return UI_HOLDER_kCancelled;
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

// The holder the user chooses among those of the library; none when none
// is chosen.
std::optional<LibraryHolder> choose_holder() {
  std::vector<LibraryHolder> holders = library_holders();
  host::HelpContextGuard help("UI_CAM_LIB_HOLDER_RESULT");
  int chosen = holders.empty() ? -1 : 0;
  MT_item_s list;
  MT_initialize_item(&list, MT_KIND_LIST, "Holders");
  for (const LibraryHolder& holder : holders)
    list.options.push_back(holder.description.empty() ? holder.libref : holder.libref + "  " + holder.description);
  list.int_value = &chosen;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  if (mtDialogExtended("Select holder to retrieve", "Search Result", 1, &list, &attrs) != MT_ANSWER_OK) return {};
  if (chosen < 0 || chosen >= static_cast<int>(holders.size())) return {};
  return std::move(holders[static_cast<std::size_t>(chosen)]);
}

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

int UI_HOLDER_retrieve_holder(ZQS::PARAM* tool) {
  if (!tool) return UI_HOLDER_kCancelled;
  try {
    const std::optional<LibraryHolder> chosen = choose_holder();
    if (!chosen) return UI_HOLDER_kCancelled;
    give_holder(*tool, *chosen);
    return 0;
  } catch (const host::Error& error) {
    mtErrorDialog("Retrieve Holder", {error.message()});
  } catch (const tool_lib::ToolLibFileError& error) {
    mtErrorDialog("Retrieve Holder", {error.what()});
  }
  return UI_HOLDER_kCancelled;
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
