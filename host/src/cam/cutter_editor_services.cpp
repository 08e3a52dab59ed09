// The core's services of the legacy tool editor: tool defaults by type and
// subtype, the library reference rule's values, and temporary tools.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "adapters.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/context.hpp"
#include "host/om/object_model.hpp"

namespace {

constexpr double kDegree = 0.017453292519943295;
// The tool-data range is inclusive at both ends. The library reference, 1067, lies outside it, so
// loops over the range never reach it.
constexpr int kFirstToolData = 1000;
constexpr int kLastToolData = 1046;
constexpr int kMaterialText = 1018;
constexpr int kLibraryReference = 1067;

struct LibraryTool {
  std::string libref;
  std::map<int, ZQS::AttributeValue> values;  // every tool-data value the library tool gave
};

// One instance lives in each host context and is keyed by object tag, so a tool's library and
// temporary status is held here and not on the tool itself.
struct CutterEditorServicesState {
  std::map<std::uint32_t, LibraryTool> library_tools;
  std::set<std::uint32_t> temporary;
  std::vector<host::cam::TemporaryToolShown> shown;
  // Counts each CUTTER_remove_libref call with a non-null tool, whether or not the tool was
  // registered as a library tool.
  int libref_removals = 0;
};

CutterEditorServicesState& cutter_editor_services_state() {
  return host::context().slot<CutterEditorServicesState>();
}

struct Default {
  int attribute;
  double value;  // an integer attribute takes it rounded
};

struct SubtypeDefaults {
  int type;
  int subtype;  // 0: every subtype of the type
  std::vector<Default> values;
};

// This host's defaults (lengths in the part's units, angles in radians).
const std::vector<SubtypeDefaults>& defaults_table() {
  // Rows are applied from top to bottom. Type 5 with subtype 2 gets the seven values of row {5, 0}
  // and then 1037 = 0.2 from its own row. Types 3 and 4 have no subtype 0 row, so an unlisted
  // subtype of theirs gets no values at all. A value repeated in a later matching row would win.
  static const std::vector<SubtypeDefaults> table = {
      {1, 0, {{1000, 10.0}, {1005, 0.0}, {1001, 75.0}, {1002, 50.0}, {1017, 2}}},
      {2, 0, {{1000, 10.0}, {1005, 0.0}, {1001, 50.0}, {1016, 118.0 * kDegree}, {1002, 35.0}, {1017, 2}}},
      {3, 1, {{1026, 1.6}, {1021, 20.0}, {1027, 0.0}, {1046, 20.0 * kDegree}, {1020, 100.0}, {1025, 0.0}}},
      {3, 2, {{1026, 4.0}, {1021, 5.0}, {1020, 60.0}, {1025, 0.0}}},
      {3, 3,
       {{1026, 0.8}, {1021, 12.0}, {1027, 90.0 * kDegree}, {1046, 10.0 * kDegree}, {1020, 150.0}, {1028, 10.0},
        {1025, 0.0}}},
      {4, 1,
       {{1022, 4.0}, {1030, 0.2}, {1031, 0.2}, {1032, 5.0}, {1019, 0.0}, {1029, 0.0}, {1020, 100.0}, {1021, 20.0}}},
      {4, 2,
       {{1023, 2.0}, {1022, 6.0}, {1032, 4.0}, {1019, 23.0 * kDegree}, {1046, 23.0 * kDegree}, {1029, 0.0},
        {1020, 100.0}, {1021, 20.0}}},
      {5, 0,
       {{1032, 2.0}, {1021, 20.0}, {1019, 0.0}, {1046, 0.0}, {1020, 100.0}, {1022, 5.0}, {1033, 2.5}}},
      {5, 1, {{1024, 60.0 * kDegree}}},
      {5, 2, {{1037, 0.2}}},
      {5, 3, {{1023, 1.0}}},
      {7, 0,
       {{1000, 20.0}, {1011, 15.0}, {1013, 0.0}, {1014, 0.0}, {1001, 50.0}, {1002, 10.0}, {1015, 5.0},
        {1012, 10.0}, {1017, 4}}},
      {8, 0, {{1000, 30.0}, {1013, 1.0}, {1014, 1.0}, {1001, 60.0}, {1002, 5.0}, {1012, 10.0}, {1017, 6}}},
  };
  return table;
}

// The attribute's declared type picks the setter, so the table can hold every value as a double.
// An integer attribute given 2 arrives as the int 2.
void write_default(ZQS::PARAM* tool, const Default& value) {
  if (tool->ask_att_type(value.attribute) == ZQS::PARAM_ATT_INT)
    tool->set_int(value.attribute, static_cast<int>(std::lround(value.value)));
  else
    tool->set_real(value.attribute, value.value);
}

std::string value_text(const ZQS::AttributeValue& value) {
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const double* d = std::get_if<double>(&value)) return host::real_text(*d);
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  return "?";
}

}  // namespace

// Resets a tool to the defaults of a type and subtype. Its own tool data is dropped first, so
// values that only the former type used do not linger. The material text and all attributes
// outside 1000 to 1046, the library reference among them, survive the reset.
void CUTTER_init_cutter(ZQS::PARAM* tool, int type, int subtype) {
  if (!tool) return;
  for (int index : tool->own_indexes())
    if (index >= kFirstToolData && index <= kLastToolData && index != kMaterialText) tool->remove_own(index);
  tool->tool_type = type;
  CUTTER_set_subtype(tool, subtype);
  for (const SubtypeDefaults& row : defaults_table()) {
    if (row.type != type || (row.subtype != 0 && row.subtype != subtype)) continue;
    for (const Default& value : row.values) write_default(tool, value);
  }
}

void CUTTER_init_default(ZQS::PARAM* tool, int type) { CUTTER_init_cutter(tool, type, 1); }

bool CUTTER_is_library_tool(const ZQS::PARAM* tool) {
  return tool && cutter_editor_services_state().library_tools.count(tool->GetTag()) != 0;
}

// Tells whether giving the attribute this value would make the tool differ from its library entry.
// Only the argument that matches the stored value's kind is looked at; the others are ignored. A
// tool that is not registered has no reference to lose and answers false.
bool CUTTER_shall_loose_libref(const ZQS::PARAM* tool, int attribute, int int_value, double real_value,
                               const char* text) {
  if (!tool) return false;
  const auto& tools = cutter_editor_services_state().library_tools;
  const auto at = tools.find(tool->GetTag());
  if (at == tools.end()) return false;
  const auto value = at->second.values.find(attribute);
  // The library gave no value for this attribute, so any edit of it counts as a departure.
  if (value == at->second.values.end()) return true;
  if (const int* i = std::get_if<int>(&value->second)) return *i != int_value;
  // The tolerance absorbs rounding noise: against a stored 10.0, an edit to 10.00000000001 keeps
  // the reference, while 10.001 loses it.
  if (const double* d = std::get_if<double>(&value->second)) return std::fabs(*d - real_value) > 1e-10;
  if (const std::string* s = std::get_if<std::string>(&value->second)) return *s != (text ? text : "");
  return true;
}

void CUTTER_remove_libref(ZQS::PARAM* tool) {
  if (!tool) return;
  CutterEditorServicesState& state = cutter_editor_services_state();
  // Both records of the library link go: the entry in the state, which CUTTER_is_library_tool
  // asks, and the attribute on the tool.
  state.library_tools.erase(tool->GetTag());
  ++state.libref_removals;
  if (tool->has_own(kLibraryReference)) tool->remove_own(kLibraryReference);
  CUTTER_set_external_library_mark(tool, false);
}

namespace {
// Both ways of making a temporary tool pass through here, because is_temporary_tool knows a tool
// only by the tag inserted at this point.
ZQS::PARAM* new_temporary_tool() {
  ZQS::PARAM* tool = PARAM_create(CAM_CLASS_CUTTER);
  if (tool) cutter_editor_services_state().temporary.insert(tool->GetTag());
  return tool;
}
}  // namespace

ZQS::PARAM* ZQS::CUTTERFactory::object(std::uint32_t part) { return part == 0 ? nullptr : new_temporary_tool(); }

// Copies the type fields and the source's own values into a new temporary tool. The copy has its
// own tag and is not entered in library_tools, so it does not count as a library tool even when
// the source does.
ZQS::PARAM* CUTTER_copy_temporary(const ZQS::PARAM* tool) {
  if (!tool) return nullptr;
  ZQS::PARAM* copy = new_temporary_tool();
  if (!copy) return nullptr;
  copy->tool_type = tool->tool_type;
  copy->tool_subtype = tool->tool_subtype;
  copy->subtype = tool->subtype;
  for (int index : tool->own_indexes()) copy->copy_own_value(*tool, index);
  return copy;
}

namespace host::cam {

// Records the values the tool has at the moment of the call as the library's values, so they must
// be set on it beforehand. A second call for the same tool replaces the earlier record.
void take_library_values(ZQS::PARAM* tool, const std::string& libref) {
  if (!tool) return;
  LibraryTool library{libref, {}};
  for (int index = kFirstToolData; index <= kLastToolData; ++index) {
    if (!ZQS::PARAM_find_att_def(index) || !tool->defines(index)) continue;
    switch (tool->ask_att_type(index)) {
      case ZQS::PARAM_ATT_INT: library.values[index] = tool->ask_int(index); break;
      case ZQS::PARAM_ATT_REAL:
      case ZQS::PARAM_ATT_LENGTH: library.values[index] = tool->ask_real(index); break;
      case ZQS::PARAM_ATT_STRING: library.values[index] = tool->ask_string(index); break;
      // Attributes of other types are not recorded, so CUTTER_shall_loose_libref later treats an
      // edit of one as a departure.
      default: break;
    }
  }
  tool->set_string(kLibraryReference, libref);
  cutter_editor_services_state().library_tools[tool->GetTag()] = std::move(library);
}

int libref_removals() { return cutter_editor_services_state().libref_removals; }

const std::vector<TemporaryToolShown>& temporary_tools_shown() { return cutter_editor_services_state().shown; }

bool is_temporary_tool(const ZQS::PARAM* tool) {
  return tool && cutter_editor_services_state().temporary.count(tool->GetTag()) != 0;
}

// Keeps a snapshot with the values as text, so later changes to the tool do not alter what was
// noted. A null or non-temporary tool is ignored.
void note_temporary_tool_shown(const ZQS::PARAM* tool) {
  if (!is_temporary_tool(tool)) return;
  TemporaryToolShown shown;
  shown.type = tool->tool_type;
  shown.subtype = tool->tool_subtype;
  for (int index : tool->own_indexes()) shown.values[index] = value_text(tool->own_value(index));
  cutter_editor_services_state().shown.push_back(std::move(shown));
}

}  // namespace host::cam
