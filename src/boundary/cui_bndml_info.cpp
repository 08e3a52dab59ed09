// The "Information" listing of Edit Boundary: the current boundary with its
// custom data and every member.
#include <cstdio>
#include <string>
#include <vector>

#include "boundary/cui_bndml_bnd.hpp"
#include "debug/bndml_info.hpp"
#include "host/cam/events.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
#include "host/strings.hpp"
#include "host/toolkit/listing.hpp"
#include "host/units.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace {

// Lines are formatted into a buffer of this size (cut there).
constexpr std::size_t kBndmlInfoLine = 256;

// One heading choice: `kind` is compared with the header's geometry type, and `text` and
// `underline` are then printed as two consecutive lines.
struct BndmlHeading {
  int kind;
  const char* text;
  const char* underline;
};
// A geometry type with no row here gets no heading; the rest of the section is still listed.
constexpr BndmlHeading kBndmlHeadings[] = {
    {GEOM_TYPE_PART, "Part Boundary", "*************"},
    {GEOM_TYPE_ISLAND, "Island Boundary", "***************"},
    {GEOM_TYPE_BLANK, "Blank Boundary", "**************"},
    {GEOM_TYPE_TRIM, "Trim Boundary", "**************"},
    {GEOM_TYPE_CHECK, "Check Boundary", "**************"},
};

constexpr BNDML_object_type_labels_s kBndmlObjectLabels = {"##60Point", "##09Spline", "##02Edge of Solid Body"};

// The format reaches snprintf as a run-time argument, so keep each conversion matched to its
// argument's type by hand. At most 255 characters survive, as the buffer also holds the
// terminating null.
template <class... Args>
void bndml_output_formatted(const char* format, Args... args) {
  char line[kBndmlInfoLine];
  std::snprintf(line, sizeof line, format, args...);
  base_ListWin_OutputLine(line);
}

std::string bndml_tr(const char* text) { return platform::translate(text); }

// "Feed Rate" padded to 28 characters, the value and the unit word; no
// line for a unit the listing does not know.
void output_feed_line(const BND_feed_s& feed) {
  const std::string label = bndml_tr("Feed Rate                   ");
  // Any part unit other than millimetres falls to the inch words.
  const bool metric = PART_ask_units() == PART_UNITS_MM;
  const char* word = nullptr;
  switch (feed.unit) {
    // Unit 0 has no unit word, so it prints and returns here. Together with the default branch
    // this keeps a null `word` from reaching the translation below.
    case 0: bndml_output_formatted("%s%22.3f", label.c_str(), feed.value); return;
    case 1: word = metric ? " Mmpm" : " ipm"; break;
    case 2: word = metric ? " Mmpr" : " ipr"; break;
    default: return;
  }
  bndml_output_formatted("%s%22.3f%s", label.c_str(), feed.value, bndml_tr(word).c_str());
}

// The temporary curves made for edges of solid bodies: logged for deletion
// as they are made, and the part updated once when the listing ends, on
// every way out.
class TemporaryCurvesLogged {
 public:
  TemporaryCurvesLogged() = default;
  // Without a logged curve no update is run, so listing a boundary that needed no temporary curves
  // leaves the part alone.
  ~TemporaryCurvesLogged() {
    if (any_) UPDATE_do_update();
  }
  // Not copyable: a copy would carry the flag along and run the update a second time.
  TemporaryCurvesLogged(const TemporaryCurvesLogged&) = delete;
  TemporaryCurvesLogged& operator=(const TemporaryCurvesLogged&) = delete;
  // Logging does not end the curve's use: list_member still evaluates it afterwards, because the
  // update waits for the destructor.
  void log(tag_t curve) {
    UPDATE_log_entity_to_delete(curve);
    any_ = true;
  }

 private:
  bool any_ = false;
};

// Lists what belongs to the boundary as a whole, ahead of its members. Custom values appear only
// where their use flag is 1, so a stored but switched-off value stays out of the listing.
void list_boundary_section(RING_header_s* boundary, const BND_classic_header_s& header, int code) {
  for (const BndmlHeading& h : kBndmlHeadings) {
    if (h.kind != header.geometry_type) continue;
    base_ListWin_OutputLine(h.text);
    base_ListWin_OutputLine(h.underline);
  }
  base_ListWin_OutputSep(0);
  base_ListWin_OutputInteger("Number of Members", BNDGetNumberOfMembers(boundary));
  // Types other than 0 and 1 print no line, whereas an unlisted plane type below is shown as
  // "Unknown".
  if (header.boundary_type == 0) base_ListWin_OutputString("Boundary Type", "Closed");
  if (header.boundary_type == 1) base_ListWin_OutputString("Boundary Type", "##17Open");
  const char* plane = header.plane_type == 0 ? "User-Defined" : header.plane_type == 1 ? "Automatic" : "Unknown";
  base_ListWin_OutputString("Plane Type", plane);
  BNDML_output_point("Plane Origin", header.plane_origin);
  base_ListWin_OutputMatrix("Plane Matrix", header.plane_matrix);
  base_ListWin_OutputSep(0);
  if (cui_bndml_is_face_code(code)) {
    const bool open = header.boundary_type == 1;
    // The stored side counts from 1. For example, material_side 2 gives side 1, listed as
    // "Outside" on a closed boundary and as the right side on an open one; a stored 0 gives -1 and
    // prints nothing.
    const int side = header.material_side - 1;
    const char* label = cui_bndml_material_side_label(header.geometry_type);
    if (side == 0) base_ListWin_OutputString(label, open ? "##02LEFT" : "Inside");
    if (side == 1) base_ListWin_OutputString(label, open ? "##02RIGHT" : "Outside");
  }
  base_ListWin_OutputString("Associated Face", BNDIsFromFace(boundary) ? "Yes" : "##30No");
  if (const APP_BND* data = BND_classic_app_data(boundary)) {
    if (data->use_tolerances == 1) {
      base_ListWin_OutputReal("Approximation Intol", data->intol);
      base_ListWin_OutputReal("Approximation Outtol", data->outtol);
    }
    if (data->use_stock == 1) base_ListWin_OutputReal("##45Stock", data->stock);
    if (cui_bndml_is_face_code(code) && header.geometry_type == GEOM_TYPE_PART && data->use_blank_distance == 1)
      base_ListWin_OutputReal("Boundary Blank Distance", data->blank_distance);
    if (data->use_cut_feed == 1) output_feed_line(data->cut_feed);
  }
  base_ListWin_OutputSep(0);
}

// For an extended member the two parameters are listed as distances, and only one of them is
// shown. With start 0.0 and end 5.0 the end distance 5.0 is listed; a nonzero start wins even if
// the end is nonzero too, and two zeros list an end distance of 0.
void list_extension(const BND_classic_member_s& member) {
  base_ListWin_OutputLine("Extended Member");
  base_ListWin_OutputLine("===============");
  base_ListWin_OutputSep(0);
  if (member.start_parameter != 0.0)
    base_ListWin_OutputReal("Extended Member Start Distance", member.start_parameter);
  else
    base_ListWin_OutputReal("Extended Member End Distance", member.end_parameter);
  base_ListWin_OutputSep(0);
}

// Lists one ordinary member under the number the caller gives it. Parts that do not apply are left
// out one by one: end points need an entity, the tool location depends on the boundary's `kind`,
// and the custom values need member data.
void list_member(const RING_node_s* node, const BND_classic_member_s& member, int number, int kind,
                 TemporaryCurvesLogged& temporaries) {
  const bool trimmed = BNDMemberIsTrimmed(node);
  const std::string label = bndml_tr("Member # ");
  bndml_output_formatted("%s%d%s", label.c_str(), number, trimmed ? " (trimmed)" : "");
  // The translated string is a temporary that lives until the end of this statement, so its
  // c_str() is valid during the call but must not be kept in a variable.
  base_ListWin_OutputLine(trimmed ? bndml_tr("===================").c_str() : "==========");
  base_ListWin_OutputSep(0);
  const auto entity = static_cast<tag_t>(member.eid);
  if (MACH__checking_level() > 0) bndml_output_formatted("Eid (CAM debug output): %u", entity);
  BNDML_output_object_type(entity, kBndmlObjectLabels);
  const std::string start_label = bndml_tr("Parameters:          start =");
  const std::string end_label = bndml_tr("      end =");
  bndml_output_formatted("%s%15.9f%s%15.9f", start_label.c_str(), member.start_parameter, end_label.c_str(),
                         member.end_parameter);
  if (entity != NULL_TAG) {
    tag_t temporary = NULL_TAG;
    tag_t curve = entity;
    // An edge of a solid body is evaluated through a temporary curve instead of the edge itself.
    // It is logged at once, before anything else can leave the function, so that the update at the
    // end removes it.
    if (BNDMemberIsSolidBcurveEdge(node, &temporary) == 1 && temporary != NULL_TAG) {
      temporaries.log(temporary);
      curve = temporary;
    }
    double start[3], end[3];
    // The two arrays are uninitialized until this succeeds, so the points are printed only inside
    // the branch.
    if (BNDML_evaluate_ends(curve, member.start_parameter, member.end_parameter, start, end)) {
      BNDML_output_point("Start Point", start);
      BNDML_output_point("##07End Point", end);
    }
  }
  // Check and Trim boundaries list no tool location; for the other kinds a value outside 0 to 2
  // prints no line.
  if (kind != GEOM_TYPE_CHECK && kind != GEOM_TYPE_TRIM) {
    base_ListWin_OutputSep(0);
    const char* location = member.tool_location == 0   ? "       On"
                           : member.tool_location == 1 ? "       Tanto"
                           : member.tool_location == 2 ? "     Contact"
                                                       : nullptr;
    if (location) base_ListWin_OutputString("Tool Location:", location);
  }
  const APP_BND_MEMBER* data = BND_classic_member_app_data(node);
  if (data) {
    if (data->use_tolerances == 1) {
      base_ListWin_OutputReal("Approximation Intol", data->intol);
      base_ListWin_OutputReal("Approximation Outtol", data->outtol);
    }
    if (data->use_stock == 1) base_ListWin_OutputReal("##45Stock", data->stock);
    if (data->use_cut_feed == 1) output_feed_line(data->cut_feed);
  }
  base_ListWin_OutputSep(0);
  if (data && data->use_start_post == 1 && data->start_post_set != 0 && UDE_set_ask(data->start_post_set)) {
    base_ListWin_OutputLine("Member Start Post Command");
    base_ListWin_OutputLine("-------------------------");
  }
  if (data && data->use_end_post == 1 && data->end_post_set != 0 && UDE_set_ask(data->end_post_set)) {
    base_ListWin_OutputLine("Member End Post Command");
    base_ListWin_OutputLine("-----------------------");
  }
}

}  // namespace

// Writes the whole listing: the boundary section first, then the members in ring order. A boundary
// without a classic header lists nothing, and the listing device is not even opened.
void cui_bndml_list_boundary(RING_header_s* boundary, int code) {
  const BND_classic_header_s* header = BND_classic_header(boundary);
  if (!header) return;
  platform::ListingDevice device;
  // Declared after the device, so it is destroyed first: the update that deletes the temporary
  // curves runs while the listing device still exists.
  TemporaryCurvesLogged temporaries;
  list_boundary_section(boundary, *header, code);
  int number = 1;
  const RING_node_s* node = boundary->first;
  // The count bounds the walk, so it ends even if the last node links back to the first; the null
  // test covers a chain shorter than the count.
  for (int i = 0; i < boundary->count && node; ++i, node = node->next) {
    const BND_classic_member_s* member = BND_classic_member(node);
    if (!member) continue;
    // Extended members take no number. An ordinary, an extended and another ordinary member are
    // listed as Member # 1, an extension block and Member # 2.
    if (member->extended != 0) {
      list_extension(*member);
      continue;
    }
    list_member(node, *member, number++, header->geometry_type, temporaries);
  }
}
