// The work area's record readers for the insertion routines: coordinates of
// positioning records, the record before another, the numbers of a record
// one by one, the tool in effect at a record, and the end of an insertion.
// They read through the work area's public routines only.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/cam/cl_grammar.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/work_area.hpp"
#include "host/error.hpp"

namespace {

std::string_view work_area_reads_text(const char* text, const int* length) {
  if (!text || !length || *length <= 0) return {};
  return {text, static_cast<std::size_t>(std::min(*length, ED_TEXT_CHARS))};
}

// The first three values of a motion record of one of the kinds.
void work_area_reads_point(const char* text, const int* length, std::initializer_list<int> kinds, double point[3],
                           int* status) {
  if (!status) return;
  *status = ED_BAD_VALUES;
  host::cl::Motion motion;
  if (!point || host::cl::read_motion(work_area_reads_text(text, length), &motion) < 0) return;
  if (std::find(kinds.begin(), kinds.end(), motion.kind) == kinds.end() || motion.count < 3) return;
  std::copy(motion.values, motion.values + 3, point);
  *status = ED_OK;
}

// The shape values of a tool in the order ed262 gives them.
constexpr int kWorkAreaToolAttributes[ED_TOOL_VALUES] = {
    CUTTER_ATT_DIAMETER, 1005 /* lower radius */, 1001 /* length */,    1003 /* taper angle */,
    1004 /* tip angle */, 1002 /* flute length */, 1006 /* x centre r1 */, 1007 /* y centre r1 */,
    1008 /* upper radius */, 1009 /* x centre r2 */, 1010 /* y centre r2 */, 1011 /* barrel radius */};

}  // namespace

void ed221(const char* text, const int* length, double point[3], int* status) {
  work_area_reads_point(text, length, {1, 2}, point, status);
}

void ed232(const char* text, const int* length, double point[3], int* status) {
  work_area_reads_point(text, length, {3}, point, status);
}

void ed231(const char* text, const int* length, int* sub_kind) {
  if (!sub_kind) return;
  const std::string_view line = work_area_reads_text(text, length);
  *sub_kind = host::cl::word_of(line) == host::cl::Word::go_delta ? 2 : 3;
}

void ed234(const int* unit, ED_handle* record, char* text, const int* size, int* length, int* command_class,
           double* number, int* status) {
  if (!status) return;
  *status = ED_NONE;
  if (!record || !length || !command_class || !number) return;
  ED_handle next{}, previous{};
  double own = 0.0;
  int step = 0;
  ed15(unit, record, &next, &previous, &own, &step);
  if (previous == *record) return;  // the head, or a handle that names nothing
  int read = 0;
  ed17(unit, &previous, text, size, length, number, &read);
  if (read != ED_OK) return;
  *record = previous;
  ed220(text, length, command_class);
  *status = ED_OK;
}

void ed252(const char* text, const int* length, int* cursor, double* value, int* status) {
  if (!status) return;
  *status = ED_NONE;
  if (!cursor || !value) return;
  std::string_view line = work_area_reads_text(text, length);
  const std::size_t mark = line.find('!');
  if (mark != std::string_view::npos) line = line.substr(0, mark);
  std::size_t at = static_cast<std::size_t>(std::max(*cursor, 0));
  if (at == 0) {
    const std::size_t slash = line.find('/');
    if (slash == std::string_view::npos) return;
    at = slash + 1;
  }
  if (at >= line.size()) return;
  const std::size_t comma = line.find(',', at);
  const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
  double read = 0.0;
  if (!host::cl::read_number(line.substr(at, end - at), &read)) {
    *status = ED_BAD_VALUES;
    return;
  }
  *value = read;
  *cursor = static_cast<int>(comma == std::string_view::npos ? line.size() : comma + 1);
  *status = ED_OK;
}

void ed262(const int* unit, const ED_handle* record, int* tool_type, double tool_data[ED_TOOL_VALUES], int* status) {
  if (!status) return;
  *status = ED_NONE;
  if (!tool_type || !tool_data || !record) return;
  *tool_type = 0;
  std::fill(tool_data, tool_data + ED_TOOL_VALUES, 0.0);
  // The nearest tool-path start at or before the record.
  std::string text(ED_TEXT_CHARS, '\0');
  const int size = ED_TEXT_CHARS;
  int length = 0, read = 0, command_class = 0;
  double number = 0.0;
  ED_handle at = *record;
  ed17(unit, &at, text.data(), &size, &length, &number, &read);
  if (read == ED_OK) ed220(text.data(), &length, &command_class);
  // A tool definition of the path (CUTTER/) nearest before the record is the
  // tool in effect there, whatever tool of the set-up the path names.
  bool defined = false;
  double diameter = 0.0, lower_radius = 0.0;
  for (;;) {
    const std::string_view line(text.data(), static_cast<std::size_t>(std::max(length, 0)));
    if (read == ED_OK && !defined) defined = host::cl::read_cutter(line, &diameter, &lower_radius);
    if (read == ED_OK && command_class == ED_COMMAND_PATH_START) break;
    ed234(unit, &at, text.data(), &size, &length, &command_class, &number, &read);
    if (read != ED_OK) return;
  }
  if (defined) {
    *tool_type = 1;
    tool_data[0] = diameter;
    tool_data[1] = lower_radius;
    *status = ED_OK;
    return;
  }
  const std::string tool_name(host::cl::path_tool(std::string_view(text.data(), static_cast<std::size_t>(length))));
  SETUP* setup = SETUP_ask_current_setup();
  if (tool_name.empty() || !setup) return;
  const ZQS::PARAM* tool = nullptr;
  for (const ZQS::PARAM* candidate : setup->tools()) {
    if (candidate->name() == tool_name) {
      tool = candidate;
      break;
    }
  }
  if (!tool) return;
  *tool_type = CUTTER_ask_type(tool);
  for (int i = 0; i < ED_TOOL_VALUES; ++i) {
    const int attribute = kWorkAreaToolAttributes[i];
    if (!tool->defines(attribute)) continue;
    try {
      tool_data[i] = tool->ask_real(attribute);
    } catch (const host::Error&) {
      tool_data[i] = 0.0;  // a value of another type: the tool has no such length
    }
  }
  *status = ED_OK;
}

void m320(const int* unit, ED_descriptor* descriptor, int* status) {
  if (!status) return;
  int ended = 0, saved = 0;
  ed12(unit, descriptor, &ended);
  ed03(unit, descriptor, &saved);
  *status = saved == ED_FILE_FULL ? 2 : 0;
}
