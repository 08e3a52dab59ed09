/*
 * Loads a holder from the holder library onto a tool, as the journal interface "CAM.Tool". The
 * interface and the texts of two holder error codes are registered by static initializers, before
 * any call can use them. RetrieveHolder reads the records of one library reference, turns their
 * fields into numbers and only then replaces the tool's holder sections, offset and reference. A
 * number that cannot be read therefore raises its error while the tool still has its earlier
 * holder.
 */
#include "host/cam/tool_journal.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/holder.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
#include "host/om/object_model.hpp"
#include "host/units.hpp"

namespace {

// Pi divided by 180: the records give tapers in degrees and the sections keep radians, so 45
// becomes about 0.7854.
constexpr double kRadiansPerDegreeOfHolder = 0.017453292519943295;
constexpr const char* kHolderDatabaseOfTools = "holder_database";

const bool tool_journal_registered = [] {
  host::register_builtin_journal_interface("CAM.Tool", [] { return std::make_unique<ZQS::JAM::Tool>(); });
  return true;
}();

const char* tool_journal_error_text(int code) {
  switch (code) {
    case HOLDER_kNotInLibrary: return "The holder library has no holder of that library reference.";
    case HOLDER_kBadRecord: return "A record of the holder in the holder library cannot be read.";
    default: return nullptr;
  }
}
// The range is two codes long from HOLDER_kNotInLibrary; a further code needs both a case in the
// switch and a longer range here.
const bool tool_journal_decoder_registered =
    ERROR_register_decoder_fn(HOLDER_kNotInLibrary, 2, tool_journal_error_text) == 0;

// A value of a holder record: a finite number, else the record is refused.
double holder_record_number(const std::string& text, const std::string& libref) {
  // The end pointer must reach the end of the text, so "12mm" is refused. Empty text needs its own
  // test because there the end pointer equals the end as well. The finite test refuses "inf",
  // "nan" and overflow such as "1e999".
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value))
    ERROR_raise(HOLDER_kBadRecord, __FILE__, __LINE__,
                "The holder \"" + libref + "\" has the value \"" + text + "\" where a number belongs");
  return value;
}

// The members stand in the order of record fields 3 to 7, which the brace initializer in
// RetrieveHolder relies on. The number only sorts the sections and is not stored on the tool.
struct HolderSectionRecord {
  double number, diameter, length, taper_degrees, corner_radius;
};

}  // namespace

void ZQS::JAM::Tool::RetrieveHolder(tag_t tool_tag, const char* libref, bool* retrieved) {
  auto* tool = dynamic_cast<ZQS::PARAM*>(OM_ask_object_of_tag(tool_tag));
  if (!tool) ERROR_raise(CAM_kSetupError, __FILE__, __LINE__, "No tool has the tag " + std::to_string(tool_tag));
  const std::string reference = libref ? libref : "";
  if (reference.empty()) ERROR_raise(HOLDER_kNotInLibrary, __FILE__, __LINE__, "No holder reference given");
  const std::filesystem::path directory = host::cam::tool_library_directory(PART_ask_units());
  if (directory.empty())
    ERROR_raise(LIB_kNoDirectory, __FILE__, __LINE__, "No tool library directory is set for the work part's units");
  // Everything is read and checked before the tool changes.
  const std::vector<std::string> lines =
      host::cam::library_data_lines(directory, kHolderDatabaseOfTools, reference);
  // Points into lines, which stays unchanged until the function ends. The first record of kind "1"
  // wins and later ones are ignored.
  const std::string* header = nullptr;
  std::vector<HolderSectionRecord> sections;
  for (const std::string& line : lines) {
    const std::string kind = host::cam::library_data_field(line, 2);
    if (kind == "1" && !header) {
      header = &line;
    } else if (kind == "2") {
      sections.push_back({holder_record_number(host::cam::library_data_field(line, 3), reference),
                          holder_record_number(host::cam::library_data_field(line, 4), reference),
                          holder_record_number(host::cam::library_data_field(line, 5), reference),
                          holder_record_number(host::cam::library_data_field(line, 6), reference),
                          holder_record_number(host::cam::library_data_field(line, 7), reference)});
    }
  }
  if (!header)
    ERROR_raise(HOLDER_kNotInLibrary, __FILE__, __LINE__,
                "The holder library has no holder \"" + reference + "\"");
  const bool section_holder = host::cam::library_data_field(*header, 3) == "1";
  // A holder of another type is no error: the tool stays as it is, the caller gets false and the
  // call is still recorded.
  if (!section_holder) {
    if (retrieved) *retrieved = false;
    Record("CAM.Tool.RetrieveHolder(" + std::to_string(tool_tag) + ", \"" + reference + "\")");
    return;
  }
  const double offset = holder_record_number(host::cam::library_data_field(*header, 6), reference);
  // Sections numbered 3, 1, 2 in the file go onto the tool as 1, 2, 3. The stable sort keeps file
  // order among equal numbers.
  std::stable_sort(sections.begin(), sections.end(),
                   [](const HolderSectionRecord& a, const HolderSectionRecord& b) { return a.number < b.number; });

  // The old sections are logged for deletion and the update is run before new ones are made, so
  // the list set below names new sections only. With no section records that list becomes empty.
  for (ZQS::Tag tag : tool->ask_tag_list(HOLDER_SECTIONS_ATT)) UPDATE_log_entity_to_delete(tag);
  UPDATE_do_update();
  std::vector<ZQS::Tag> tags;
  for (const HolderSectionRecord& s : sections) {
    ZQS::HOLDER_section* section = ZQS::HOLDERFactory::object(tool);
    section->diameter = s.diameter;
    section->length = s.length;
    section->taper_angle = s.taper_degrees * kRadiansPerDegreeOfHolder;
    section->corner_radius = s.corner_radius;
    tags.push_back(section->GetTag());
  }
  tool->set_tag_list(HOLDER_SECTIONS_ATT, std::move(tags));
  tool->set_length(HOLDER_OFFSET_ATT, offset);
  tool->set_string(PARAM_ATT_HOLDER_REFERENCE, reference);
  if (retrieved) *retrieved = true;
  Record("CAM.Tool.RetrieveHolder(" + std::to_string(tool_tag) + ", \"" + reference + "\")");
}
