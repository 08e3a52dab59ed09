// Drawing into the views of the graphics window (host/geom/display.hpp):
// what the graphics driver draws, kept per context, and the views on the screen.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/recent_records.hpp"

using host::geom::Vec3;

namespace host::geom {
namespace {

// Colour, font, width and subject are modal: they stay in force until changed, and keep() stamps
// them on a drawing at the moment it is stored.
struct ViewDrawingState {
  std::vector<int> views{1};
  RecentRecords<ViewDrawing> drawings;  // the newest, while recording
  // Includes drawings made while recording is off, so it can exceed the number of records kept.
  long long count = 0;
  bool recording = true;
  int color = 0;
  int font = 1;
  int width = 1;
  DrawingSubject subject;
};

ViewDrawingState& view_state() { return context().slot<ViewDrawingState>(); }

// Counts a drawing; answers whether it is kept as well. Unrecorded
// drawings are only counted: a replay of millions of motions builds no
// record (nor copies subject names) for drawings nobody keeps.
bool count_drawing() {
  // Each OGP_ call asks this once, before it builds a record, and returns at once on false.
  ViewDrawingState& s = view_state();
  ++s.count;
  return s.recording;
}

// Keeps a counted drawing with the attributes and subject in force.
void keep(ViewDrawing drawing) {
  // Overwrites the attribute and subject fields of the drawing passed in, so the OGP_ functions
  // fill in just the geometry, view and text.
  ViewDrawingState& s = view_state();
  drawing.color = s.color;
  drawing.font = s.font;
  drawing.width = s.width;
  drawing.path = s.subject.path;
  drawing.tool_name = s.subject.tool_name;
  drawing.tool = s.subject.tool;
  s.drawings.push_back(std::move(drawing));
}

constexpr double kFullCircle = 6.283185307179586;

}  // namespace

bool ViewDrawing::isCircle() const {
  // The comparison is exact, so the arc must start at 0 and end at this very constant. An arc from
  // 1.0 to 1.0 plus a full turn is drawn as a whole circle but answers false.
  return kind == Kind::Arc && start_angle == 0.0 && end_angle == kFullCircle;
}
const std::vector<ViewDrawing>& view_drawings() { return view_state().drawings.kept(); }
long long view_drawing_count() { return view_state().count; }
// Resets records and count together; the attributes, subject, screen views and recording switch
// stay as they are.
void clear_view_drawings() {
  view_state().drawings.clear();
  view_state().count = 0;
}
void set_view_drawing_recording(bool on) { view_state().recording = on; }

// The former subject is moved into saved_ before the body installs the new one, and the destructor
// puts it back. Nested scopes must therefore end in the reverse order of their creation.
DrawingSubjectScope::DrawingSubjectScope(DrawingSubject subject) : saved_(std::move(view_state().subject)) {
  view_state().subject = std::move(subject);
}
DrawingSubjectScope::~DrawingSubjectScope() { view_state().subject = std::move(saved_); }
// Leaves saved_ alone, so the destructor still restores the subject from before the scope.
void DrawingSubjectScope::change(DrawingSubject subject) { view_state().subject = std::move(subject); }
const DrawingSubject& drawing_subject() { return view_state().subject; }
void set_screen_views(std::vector<int> views) { view_state().views = std::move(views); }
const std::vector<int>& screen_views() { return view_state().views; }

bool is_screen_view(int view) {
  const std::vector<int>& shown = view_state().views;
  // Zero and negative numbers are refused even if the list contains them.
  return view > 0 && std::find(shown.begin(), shown.end(), view) != shown.end();
}

}  // namespace host::geom

// Options -1 and -3 give the same list; another value raises an error.
int DSS_VIEW_ask_list_of_any_vsn(int option, int** views) {
  if (option != -1 && option != -3)
    ERROR_raise(host::kSevereErrorCode, __FILE__, __LINE__,
                "DSS_VIEW_ask_list_of_any_vsn: unknown view option " + std::to_string(option));
  const std::vector<int>& shown = host::geom::view_state().views;
  *views = nullptr;
  if (shown.empty()) return 0;
  // The caller gets its own copy, so a later set_screen_views does not alter it. With no views
  // nothing is allocated and the pointer stays null.
  auto* out = static_cast<int*>(CMEM_private_alloc_persistent(shown.size() * sizeof(int), __FILE__, __LINE__));
  std::copy(shown.begin(), shown.end(), out);
  *views = out;
  return static_cast<int>(shown.size());
}

void OGP_line(int view, const double start[3], const double end[3]) {
  if (!host::geom::count_drawing()) return;
  host::geom::ViewDrawing d;
  d.kind = host::geom::ViewDrawing::Kind::Line;
  d.view = view;
  d.start = Vec3::from(start);
  d.end = Vec3::from(end);
  host::geom::keep(std::move(d));
}

void OGP_arc(int view, const double centre[3], double radius, double start_angle, double end_angle,
             const double matrix[9]) {
  if (!host::geom::count_drawing()) return;
  host::geom::ViewDrawing d;
  d.kind = host::geom::ViewDrawing::Kind::Arc;
  d.view = view;
  d.start = Vec3::from(centre);
  d.radius = radius;
  d.start_angle = start_angle;
  d.end_angle = end_angle;
  // The nine values are three rows in the order x, y, z.
  d.frame = {Vec3::from(matrix), Vec3::from(matrix + 3), Vec3::from(matrix + 6)};
  host::geom::keep(std::move(d));
}

void OGP_text(int view, const double point[3], const char* text) {
  if (!host::geom::count_drawing()) return;
  host::geom::ViewDrawing d;
  d.kind = host::geom::ViewDrawing::Kind::Text;
  d.view = view;
  d.start = Vec3::from(point);
  // A null text is recorded as an empty string.
  d.text = text ? text : "";
  host::geom::keep(std::move(d));
}

void DSS_PRIM_set_color(int color) { host::geom::view_state().color = color; }
void DSS_PRIM_set_line_font(int font) { host::geom::view_state().font = font; }
void DSS_PRIM_set_line_width(int width) { host::geom::view_state().width = width; }
