#include "tools/ui_holder_lib.hpp"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "framework/ui_cam_util.hpp"
#include "host/cam/holder.hpp"
#include "host/cam/holder_library_records.hpp"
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

namespace {

using ZQS::PARAM;

constexpr const char* kExportTitle = "Export to Library";
constexpr int kReplace = MT_ANSWER_OK;
constexpr int kCreate = MT_ANSWER_CANCEL;  // the second button

bool inch_part() { return PART_ask_units() == PART_UNITS_INCH; }

// The tool's holder as a library record under the reference.
HLIB_record_s record_of(const PARAM& tool, const std::string& libref) {
  HLIB_record_s record;
  record.libref = libref;
  record.offset = tool.ask_length(HOLDER_OFFSET_ATT);
  for (ZQS::Tag tag : tool.ask_tag_list(HOLDER_SECTIONS_ATT)) {
    const ZQS::HOLDER_section* section = ZQS::HOLDER_ask_section(tag);
    if (!section) continue;
    record.sections.push_back(
        {section->diameter, section->length, section->taper_angle * UI_CUTTER_kDegreesPerRadian, section->corner_radius});
  }
  return record;
}

bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a)); }

bool same_holder(const HLIB_record_s& a, const HLIB_record_s& b) {
  if (!near(a.offset, b.offset) || a.sections.size() != b.sections.size()) return false;
  for (std::size_t k = 0; k < a.sections.size(); ++k) {
    const HLIB_section_s& x = a.sections[k];
    const HLIB_section_s& y = b.sections[k];
    if (!near(x.diameter, y.diameter) || !near(x.length, y.length) || !near(x.taper_angle, y.taper_angle) ||
        !near(x.corner_radius, y.corner_radius))
      return false;
  }
  return true;
}

int export_holder(PARAM& tool) {
  const bool inch = inch_part();
  std::string libref = tool.ask_string(PARAM_ATT_HOLDER_REFERENCE);
  if (libref.empty()) {
    libref = HLIB_new_libref();
  } else if (!UI_CAM_is_valid_name(CAM_CLASS_CUTTER, libref.c_str(), CAM_NAME_FIRST_LETTER_OR_DIGIT)) {
    return UI_HOLDER_kCancelled;
  }
  HLIB_record_s record = record_of(tool, libref);
  if (const HLIB_record_s* stored = HLIB_find_record(libref, inch)) {
    if (same_holder(*stored, record)) return UI_HOLDER_kUnchanged;
    const int answer = MT_message_dialog(host::MessageKind::Warning, kExportTitle,
                                         {"Holder " + libref + " already exists in the library.",
                                          "Replace it, or create a new holder record?"},
                                         {"Replace", "Create", "Cancel"});
    if (answer == kCreate) {
      record.libref = HLIB_new_libref();
    } else if (answer == kReplace) {
      record.description = stored->description;
    } else {
      return UI_HOLDER_kCancelled;
    }
  } else if (HLIB_find_record(libref, !inch)) {
    const int answer = MT_message_dialog(host::MessageKind::Warning, kExportTitle,
                                         {"Holder " + libref + " exists in the library of the other units.",
                                          "Create it in this library?"},
                                         {"Yes", "No"});
    if (answer != MT_ANSWER_OK) return UI_HOLDER_kCancelled;
  }
  HLIB_write_record(record, inch);
  tool.set_string(PARAM_ATT_HOLDER_REFERENCE, record.libref);
  return UI_HOLDER_kExported;
}

// The holder the user chooses among the records of the library; null when
// none is chosen.
const HLIB_record_s* choose_holder(bool inch) {
  const std::vector<HLIB_record_s>& records = host::cam::holder_library_records(inch);
  host::HelpContextGuard help("UI_CAM_LIB_HOLDER_RESULT");
  int chosen = records.empty() ? -1 : 0;
  MT_item_s list;
  MT_initialize_item(&list, MT_KIND_LIST, "Holders");
  for (const HLIB_record_s& record : records)
    list.options.push_back(record.description.empty() ? record.libref : record.libref + "  " + record.description);
  list.int_value = &chosen;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  if (mtDialogExtended("Select holder to retrieve", "Search Result", 1, &list, &attrs) != MT_ANSWER_OK) return nullptr;
  return chosen >= 0 && chosen < static_cast<int>(records.size()) ? &records[static_cast<std::size_t>(chosen)]
                                                                  : nullptr;
}

// The tool's sections give way to the record's; its offset and reference follow.
void give_holder(PARAM& tool, const HLIB_record_s& record) {
  for (ZQS::Tag tag : tool.ask_tag_list(HOLDER_SECTIONS_ATT)) UPDATE_log_entity_to_delete(tag);
  UPDATE_do_update();
  std::vector<ZQS::Tag> tags;
  for (const HLIB_section_s& s : record.sections) {
    ZQS::HOLDER_section* section = ZQS::HOLDERFactory::object(&tool);
    section->diameter = s.diameter;
    section->length = s.length;
    section->taper_angle = s.taper_angle * UI_CUTTER_kRadiansPerDegree;
    section->corner_radius = s.corner_radius;
    tags.push_back(section->GetTag());
  }
  tool.set_tag_list(HOLDER_SECTIONS_ATT, std::move(tags));
  tool.set_length(HOLDER_OFFSET_ATT, record.offset);
  tool.set_string(PARAM_ATT_HOLDER_REFERENCE, record.libref);
}

}  // namespace

int UI_HOLDER_retrieve_holder(ZQS::PARAM* tool) {
  if (!tool) return UI_HOLDER_kCancelled;
  try {
    const HLIB_record_s* record = choose_holder(inch_part());
    if (!record) return UI_HOLDER_kCancelled;
    const HLIB_record_s chosen = *record;
    give_holder(*tool, chosen);
    return 0;
  } catch (const host::Error& error) {
    mtErrorDialog("Retrieve Holder", {error.message()});
    return UI_HOLDER_kCancelled;
  }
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
