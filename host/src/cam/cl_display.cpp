/*
 * Turns the CLSF work area into drawn tool motion. md0100 works in two passes: it visits the text
 * records and converts them into blocks of numbered motion records, then walks the blocks and
 * draws lines, arcs, tool circles and cycle marks. The caller's CL_motion_s carries position,
 * feed, rapid and cycle from one record to the next, so record order decides what is drawn. When
 * recording, the blocks end up in a scratch, which is opened with fm01, filled by md0100, rewound
 * with fm05, read with ba802 for a block and ba812 for its records, and closed with fm02.
 */
#include "host/cam/cl_display.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/context.hpp"
#include "host/error.hpp"
#include "host/custdef.hpp"
#include "host/geom/display.hpp"
#include "host/cam/cl_grammar.hpp"
#include "host/cam/clsf.hpp"
#include "host/cam/work_area.hpp"
#include "host/toolkit/abort.hpp"

namespace {

constexpr int kClDisplayUnit = 1;
constexpr double kClDisplayPi = 3.14159265358979323846;

// Kept in a slot of the host context rather than in globals. scratch_files counts successful fm01
// calls and is not lowered by fm02; fail_code stays 0 unless a failure has been armed for the next
// md0100.
struct ClDisplayState {
  int scratch_files = 0;
  int color = 6;
  int fail_code = 0;
};
ClDisplayState& cl_display_state() { return host::context().slot<ClDisplayState>(); }

// Position plus one is the cycle type, and cl_cycle_shown_here tests ranges of these numbers, so
// reordering or inserting a word changes which cycles are drawn. The loop in cl_cycle_type repeats
// the length 13.
const char* const kClCycleWords[] = {"OFF",  "ON",   "DRILL", "DEEP", "BRKCHP", "TAP",  "BORE",
                                   "BORE1", "BORE2", "BORE3", "BORE4", "BORE5", "BORE6"};

// The cycle type of a CYCLE record: OFF 1, ON 2, DRILL 3 ... BORE6 13; a
// number as it stands.
int cl_cycle_type(std::string_view text) {
  // Without a slash, find gives npos and npos + 1 wraps to 0, so the whole text is searched.
  // "CYCLE/DRILL,5.0" leaves "DRILL,5.0", then the word "DRILL" at index 2, which gives 3.
  std::string_view rest = text.substr(text.find('/') + 1);
  const std::size_t comma = rest.find(',');
  const std::string_view word = rest.substr(0, comma);
  for (int i = 0; i < 13; ++i)
    if (word == kClCycleWords[i]) return i + 1;
  // A word that is neither in the table nor a number gives 0, which cl_cycle_shown_here rejects.
  return std::atoi(std::string(word).c_str());
}

// Builds a right-handed orthonormal frame whose third row is the normalised axis; the rows of the
// matrix are x, y and z. Axis (0,0,1) gives x = (0,-1,0) and y = (1,0,0), so angles measured in
// this frame do not start at world X.
void cl_frame_of(const double axis[3], double matrix[9]) {
  double z[3] = {axis[0], axis[1], axis[2]};
  double len = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
  // A zero axis falls back to +Z; dividing by its length would fill the matrix with NaN.
  if (len == 0.0) z[0] = 0.0, z[1] = 0.0, z[2] = 1.0, len = 1.0;
  for (double& c : z) c /= len;
  // The helper direction must not be parallel to z, or the cross product vanishes. X serves while
  // |z[0]| is below 0.9 and Y otherwise, which keeps lx above about 0.43.
  const double ref[3] = {std::fabs(z[0]) < 0.9 ? 1.0 : 0.0, std::fabs(z[0]) < 0.9 ? 0.0 : 1.0, 0.0};
  double x[3] = {ref[1] * z[2] - ref[2] * z[1], ref[2] * z[0] - ref[0] * z[2], ref[0] * z[1] - ref[1] * z[0]};
  const double lx = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  for (double& c : x) c /= lx;
  const double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
  for (int i = 0; i < 3; ++i) matrix[i] = x[i], matrix[3 + i] = y[i], matrix[6 + i] = z[i];
}

// Decides whether a point is drawn as a cycle mark instead of a plain move. Types 4 to 13 qualify
// at once; ON qualifies with tool types 4 to 13. DRILL, and ON with tool type 3, also need
// cycle[0] and one of cycle[1] or cycle[4] to be set. While rapid is set, nothing qualifies.
bool cl_cycle_shown_here(const CL_motion_s* m, int tool_type) {
  const int t = m->cycle_type;
  if (t < 2 || t > 13 || m->rapid) return false;
  if (t > 3) return true;
  if (t == 2 && tool_type >= 4 && tool_type <= 13) return true;
  if (t == 3 || (t == 2 && tool_type == 3))
    return m->cycle[0] != CL_UNSET && (m->cycle[1] != CL_UNSET || m->cycle[4] != CL_UNSET);
  return false;
}

// Turns one work-area record (its word read) into motion records of the block.
void cl_convert(host::cl::Word word, std::string_view text, const ED_handle& handle, CL_block_s* block,
                bool* circular, CL_record_s* circle) {
  using host::cl::Word;
  CL_record_s r;
  double v[10] = {};
  if (host::cl::is_path_start(word)) {
    r.type = 34;
    r.ints[0] = 1;
    r.text = std::string(host::cl::path_start(text).name);
    block->records.push_back(r);
    CL_record_s tool;
    tool.type = 29;
    int type = 0, status = 0;
    double data[ED_TOOL_VALUES] = {};
    ed262(&kClDisplayUnit, &handle, &type, data, &status);
    CL_tool_s defaults;
    m6131(&defaults);
    // The stored tool counts only with a positive diameter; otherwise the defaults of m6131 fill
    // in, except that an orphan gets diameter 0, which dd0510 skips.
    const bool known = status == ED_OK && data[0] > 0.0;
    // A path without a tool (an orphan) shows none: its tool has no size.
    tool.text = std::string(host::cl::path_tool(text));
    const bool orphan = tool.text.empty();
    tool.ints[0] = 1;
    tool.ints[1] = 0;
    tool.values[0] = 2.0;
    tool.values[1] = known ? data[0] : orphan ? 0.0 : defaults.diameter;
    tool.values[2] = known ? data[1] : orphan ? 0.0 : defaults.lower_radius;
    tool.values[3] = known ? data[2] : defaults.length;
    tool.values[4] = known ? data[3] : defaults.taper;
    block->header[0] = known && type > 0 ? type : 1;
    block->records.push_back(tool);
    return;
  }
  switch (word) {
    case Word::cutter: {
      // The path's own tool definition gives the tool from here on its size.
      double diameter = 0.0, lower_radius = 0.0;
      if (!host::cl::read_cutter(text, &diameter, &lower_radius)) return;
      CL_record_s tool;
      // Starts from the latest tool of this block so that its name, length and taper survive;
      // CUTTER replaces just the diameter and lower radius. Appending a new record instead of
      // editing the old one leaves the moves before it with their former size.
      const auto last_tool = std::find_if(block->records.rbegin(), block->records.rend(),
                                          [](const CL_record_s& earlier) { return earlier.type == 29; });
      if (last_tool != block->records.rend()) tool = *last_tool;
      tool.type = 29;
      tool.values[1] = diameter;
      tool.values[2] = lower_radius;
      block->records.push_back(tool);
      return;
    }
    case Word::end_of_path:
      r.type = 34;
      r.ints[0] = 2;
      break;
    case Word::fedrat:
      // loose_numbers skips words, so "FEDRAT/MMPM,250.0" gives 250. With no number v[0] stays 0,
      // which md0100 treats as rapid.
      host::cl::loose_numbers(text, v, 1);
      r.type = 5;
      r.values[0] = v[0];
      break;
    case Word::rapid:
      // word_of matches by prefix, so a longer text that merely begins with RAPID gets this far
      // and is dropped here.
      if (text != host::cl::spelling(Word::rapid)) return;
      r.type = 22;
      break;
    case Word::warning: r.type = 6; break;
    case Word::cycle_angle:
      host::cl::loose_numbers(text, v, 1);
      r.type = 31;
      r.values[0] = v[0];
      break;
    case Word::cycle:
      r.type = 30;
      r.ints[0] = cl_cycle_type(text);
      // Fields the record does not give must read as CL_UNSET, not 0, because cl_cycle_shown_here
      // and md0250 test for that value.
      for (double& c : r.values) c = CL_UNSET;
      host::cl::loose_numbers(text, r.values, 7);
      break;
    // A CIRCLE adds no record of its own. Its centre, axis and radius (values 0 to 6) wait in
    // circle until the next GOTO or GODLTA supplies the end point, and the two become one arc
    // record.
    case Word::circle:
      circle->values[9] = 0.0;
      if (host::cl::loose_numbers(text, circle->values, 7) == 7) *circular = true;
      return;
    case Word::go_to:
    case Word::go_delta: {
      // Returning before the circular flag is cleared keeps a pending circle for the next complete
      // move.
      if (host::cl::loose_numbers(text, v, 3) < 3) return;
      const bool delta = word == Word::go_delta;
      if (*circular) {
        r = *circle;
        r.type = 3;
        r.ints[0] = delta ? 1 : 0;
        r.values[7] = v[0], r.values[8] = v[1], r.values[9] = v[2];
        *circular = false;
      } else {
        r.type = 2;
        r.ints[0] = delta ? 1 : 0;
        r.values[0] = v[0], r.values[1] = v[1], r.values[2] = v[2];
      }
      break;
    }
    // Words without a case, such as MSYS/ or LOAD/TOOL, leave no trace in the block.
    default: return;
  }
  block->records.push_back(r);
}

}  // namespace

// Resets the scratch completely, so blocks from an earlier use are gone. On a wrong type or null
// scratch, status is -1 and the scratch stays as it was.
void fm01(CL_scratch_s* scratch, const int* type, int* status) {
  if (!scratch || !type || *type != CL_SCRATCH_FILE_TYPE) {
    if (status) *status = -1;
    return;
  }
  *scratch = CL_scratch_s{};
  scratch->type = *type;
  scratch->open = true;
  ++cl_display_state().scratch_files;
  if (status) *status = 0;
}

// Has to run before reading: ba802 and ba812 return 0 until reading is set. Calling it again
// starts over from the first block.
void fm05(CL_scratch_s* scratch) {
  if (!scratch || !scratch->open) return;
  scratch->reading = true;
  scratch->next_block = 0;
  scratch->next_record = 0;
}

void fm02(CL_scratch_s* scratch) {
  if (!scratch) return;
  scratch->blocks.clear();
  scratch->open = false;
  scratch->reading = false;
}

// Hands out the next block's kind, header and values but leaves its record list empty; the records
// come one at a time from ba812. Resetting next_record lets a caller move on without having read
// all records of the previous block.
int ba802(CL_scratch_s* scratch, CL_block_s* block) {
  if (!scratch || !scratch->open || !scratch->reading || scratch->next_block >= scratch->blocks.size()) return 0;
  const CL_block_s& b = scratch->blocks[scratch->next_block++];
  block->kind = b.kind;
  std::memcpy(block->header, b.header, sizeof block->header);
  std::memcpy(block->values, b.values, sizeof block->values);
  block->lathe_orientation = b.lathe_orientation;
  block->records.clear();
  scratch->next_record = 0;
  return 1;
}

int ba812(CL_scratch_s* scratch, CL_record_s* record) {
  if (!scratch || !scratch->open || !scratch->reading || scratch->next_block == 0) return 0;
  // next_block already points past the block ba802 delivered, hence the minus one; the check for 0
  // above keeps this from underflowing.
  const CL_block_s& b = scratch->blocks[scratch->next_block - 1];
  if (scratch->next_record >= b.records.size()) return 0;
  *record = b.records[scratch->next_record++];
  return 1;
}

void m6131(CL_tool_s* tool) {
  if (!tool) return;
  double diameter = 0.0;
  ccd_ftn_ask_tl_mlg_dia(&diameter);
  tool->diameter = diameter > 0.0 ? diameter : 10.0;
  tool->lower_radius = host::customer_default_real("tool_mill_lower_radius", 0.0);
  tool->length = host::customer_default_real("tool_mill_length", 75.0);
  tool->taper = host::customer_default_real("tool_mill_taper_angle", 0.0);
}

// The first point of a path just sets the position, since there is nothing to draw from.
void dd0410(int view, CL_motion_s* motion, const double to[3]) {
  if (motion->has_point) OGP_line(view, motion->point, to);
  std::memcpy(motion->point, to, sizeof motion->point);
  motion->has_point = true;
}

void dd0240(int view, CL_motion_s* motion, const double centre[3], const double axis[3], double radius,
            const double to[3]) {
  double matrix[9];
  cl_frame_of(axis, matrix);
  auto angle = [&](const double p[3]) {
    const double d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
    const double x = d[0] * matrix[0] + d[1] * matrix[1] + d[2] * matrix[2];
    const double y = d[0] * matrix[3] + d[1] * matrix[4] + d[2] * matrix[5];
    return std::atan2(y, x);
  };
  const double start = motion->has_point ? angle(motion->point) : 0.0;
  double end = angle(to);
  // atan2 answers within -pi to pi, so the end is lifted by a full turn when it is not beyond the
  // start. The arc therefore runs counterclockwise about the axis: from 90 to 0 degrees it becomes
  // 90 to 360, a sweep of 270. Equal angles give a full circle.
  if (end <= start) end += 2.0 * kClDisplayPi;
  OGP_arc(view, centre, radius, start, end, matrix);
  std::memcpy(motion->point, to, sizeof motion->point);
  motion->has_point = true;
}

// The tool drawn at a point: a circle of its radius about its axis; a tool
// without a size (a path without a tool) draws nothing.
void dd0510(int view, const CL_tool_s* tool, const double point[3]) {
  // Written as a negated comparison so that a NaN diameter is refused as well.
  if (!(tool->diameter > 0.0)) return;
  double matrix[9];
  cl_frame_of(tool->axis, matrix);
  host::geom::DrawingSubject subject = host::geom::drawing_subject();
  subject.tool = true;
  const host::geom::DrawingSubjectScope drawing_the_tool(std::move(subject));
  OGP_arc(view, point, tool->diameter / 2.0, 0.0, 2.0 * kClDisplayPi, matrix);
}

// Marks both ends of a move with a circle of the given radius, taking its plane from stored_axis,
// where dd0510 uses axis.
void dd0516(int view, const CL_tool_s* tool, const double from[3], const double to[3], double radius) {
  if (!(radius > 0.0)) return;
  double matrix[9];
  cl_frame_of(tool->stored_axis, matrix);
  host::geom::DrawingSubject subject = host::geom::drawing_subject();
  subject.tool = true;
  const host::geom::DrawingSubjectScope drawing_the_tool(std::move(subject));
  OGP_arc(view, from, radius, 0.0, 2.0 * kClDisplayPi, matrix);
  OGP_arc(view, to, radius, 0.0, 2.0 * kClDisplayPi, matrix);
}

void dd0513(int view, const CL_tool_s* tool, const double point[3]) { dd0510(view, tool, point); }

// Draws a line from the point down Z by cycle[0], and a label with the cycle number. A point at Z
// 20 with cycle[0] of 5 gets a line to Z 15; an unset depth counts as 0.
void md0250(int view, const CL_motion_s* motion, const double point[3]) {
  const double depth = motion->cycle[0] != CL_UNSET ? motion->cycle[0] : 0.0;
  const double bottom[3] = {point[0], point[1], point[2] - depth};
  OGP_line(view, point, bottom);
  OGP_text(view, point, ("CYCLE " + std::to_string(motion->cycle_type)).c_str());
}

void dd0530(CL_display_state_s* state) { ++state->counter; }

int md0100(int view, const ED_handle* first, const ED_handle* last, bool recording, CL_scratch_s* scratch,
           CL_tool_s* tool, CL_display_state_s* state, CL_motion_s* motion) {
  if (const int code = cl_display_state().fail_code; code != 0) {
    // Cleared before raising, so an armed failure hits one call and the next one runs normally.
    cl_display_state().fail_code = 0;
    ERROR_raise(code, __FILE__, __LINE__, "md0100: the CL display failed");
  }
  ED_descriptor d{};
  int kind = 0;
  ed02(&kClDisplayUnit, &d, &kind);
  if (kind != ED_KIND_CLSF) return 0;
  // Null handles or slot 0 select the whole work area. This also guards the dereferences of first
  // and last in the visitor below.
  const bool whole = !first || !last || first->slot == 0;
  std::vector<CL_block_s> blocks(1);
  bool circular = false, inside = whole;
  CL_record_s circle;
  host::work_area_visit(kClDisplayUnit, [&](const host::WorkRecordView& r) {
    if (!whole && r.handle == *first) inside = true;
    if (!inside) return true;
    const host::cl::Word word = host::cl::word_of(r.text);
    // A path start opens a new block only if the current one holds records, so a path that follows
    // END-OF-PATH uses the empty block already added there.
    if (!blocks.back().records.empty() && host::cl::is_path_start(word)) blocks.emplace_back();
    cl_convert(word, r.text, r.handle, &blocks.back(), &circular, &circle);
    if (word == host::cl::Word::end_of_path) {
      CL_record_s end;
      end.type = 1;
      blocks.back().records.push_back(end);
      blocks.emplace_back();
    }
    // Tested after converting, so the record at last is still included in the range.
    return whole || !(r.handle == *last);
  });
  if (blocks.back().records.empty()) blocks.pop_back();
  int drawn = 0;
  // What is drawn belongs to the path of its block (record 34) and that path's tool.
  host::geom::DrawingSubjectScope drawing_the_path(host::geom::drawing_subject());
  for (const CL_block_s& b : blocks) {
    std::memcpy(state->header, b.header, sizeof state->header);
    // Keeps the first move of a block from being joined by a line to the end of the previous path.
    motion->has_point = false;
    for (const CL_record_s& r : b.records) {
      int requested = 0;
      abtrq(&requested);
      // An abort leaves early with the count so far, and nothing is handed to the scratch.
      if (requested) return drawn;
      switch (r.type) {
        case 34:
          // Starting a path also empties the tool name, so the previous path's tool is not
          // credited until record 29 arrives.
          if (r.ints[0] == 1) drawing_the_path.change({r.text, {}, false});
          break;
        case 29:
          drawing_the_path.change({host::geom::drawing_subject().path, r.text, false});
          tool->kind = r.ints[0];
          tool->diameter = r.values[1];
          tool->lower_radius = r.values[2];
          tool->length = r.values[3];
          tool->taper = r.values[4];
          break;
        case 5:
          motion->feed = r.values[0];
          if (r.values[0] == 0.0) motion->rapid = true;
          break;
        case 22: motion->rapid = true; break;
        case 6: ++motion->warnings; break;
        case 30:
          motion->cycle_type = r.ints[0];
          for (int i = 0; i < 7; ++i) motion->cycle[i] = r.values[i];
          // A new cycle ends a rapid; otherwise cl_cycle_shown_here would reject its points.
          motion->rapid = false;
          break;
        case 31: motion->drill_angle = r.values[0]; break;
        case 2: {
          double to[3] = {r.values[0], r.values[1], r.values[2]};
          if (r.ints[0] == 1)
            for (int i = 0; i < 3; ++i) to[i] += motion->point[i];
          if (cl_cycle_shown_here(motion, state->header[0])) {
            md0250(view, motion, to);
            // The position moves to the cycle point even though no line leads to it, so the next
            // plain move or GODLTA starts from there.
            std::memcpy(motion->point, to, sizeof to);
            motion->has_point = true;
          } else {
            dd0410(view, motion, to);
            dd0510(view, tool, to);
          }
          ++drawn;
          break;
        }
        case 3: {
          double to[3] = {r.values[7], r.values[8], r.values[9]};
          if (r.ints[0] == 1)
            for (int i = 0; i < 3; ++i) to[i] += motion->point[i];
          dd0240(view, motion, r.values, r.values + 3, r.values[6], to);
          dd0513(view, tool, to);
          ++drawn;
          break;
        }
        default: break;
      }
    }
  }
  // Reached only after a complete run, and last because the move empties the local blocks. It
  // replaces what the scratch held but leaves its read position alone, so fm05 must follow before
  // reading.
  if (recording && scratch && scratch->open) scratch->blocks = std::move(blocks);
  return drawn;
}

int host::cl_scratch_files_created() { return cl_display_state().scratch_files; }
int CL_ask_clsf_display_color() { return cl_display_state().color; }
void host::set_clsf_display_color(int color) { cl_display_state().color = color; }
void host::fail_next_cl_display(int code) { cl_display_state().fail_code = code; }
