/*
 * Answers the legacy calls for temporary graphics, highlighting and coordinate mapping by handing
 * them to the DISP and DSS_TEMP calls and the host's geometry. Objects highlighted through
 * highlight are also kept in a set in the context's slot, so that gt319 can release them without a
 * list from the caller. The same slot holds the machine frame, which set_legacy_machine_frame
 * stores and mappam, mappma and mapvma read, so it has to be set before they are used. Most
 * drawing calls share attrib_of to turn nullable colour and view arguments into one attribute
 * record.
 */
#include "host/legacy/displays.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "highlights.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"

namespace {

using host::geom::Vec3;

struct LegacyDisplay {
  std::set<tag_t> highlighted;  // by gt311 and the class selection
  host::geom::Wcs machine;
};

LegacyDisplay& legacy_display() { return host::context().slot<LegacyDisplay>(); }

// A null pointer and a negative colour both fall back to 0.
int color_of(const int* color) { return !color || *color < 0 ? 0 : *color; }

// Only -1 selects all views; a null pointer or another number means the work view.
int view_of(const int* view) { return view && *view == -1 ? DSS_TEMP_VIEW_ALL : DSS_TEMP_VIEW_WORK; }

// Sets view and colour only; gt503 adds font and width itself when it is given them.
DSS_TEMP_attrib_s attrib_of(const int* color, const int* view) {
  DSS_TEMP_attrib_s attrib;
  attrib.view = view_of(view);
  attrib.color = color_of(color);
  return attrib;
}

}  // namespace

namespace host::legacy {

void highlight(tag_t tag) {
  if (tag == NULL_TAG) return;
  DISP_highlight(tag);
  // A set keeps one entry however often an object is lit, so one unhighlight is enough to forget
  // it.
  legacy_display().highlighted.insert(tag);
}

void unhighlight(tag_t tag) {
  if (tag == NULL_TAG) return;
  DISP_unhighlight(tag);
  legacy_display().highlighted.erase(tag);
}

}  // namespace host::legacy

void gt310(const tag_t* tag) {
  if (tag) host::legacy::unhighlight(*tag);
}

void gt311(const tag_t* tag) {
  if (tag) host::legacy::highlight(*tag);
}

void gt319() {
  // Works on a copy, because unhighlight erases from the stored set and would invalidate the
  // iterator of a loop over it.
  const std::set<tag_t> highlighted = legacy_display().highlighted;
  for (tag_t tag : highlighted) host::legacy::unhighlight(tag);
}

void gt314(const tag_t* tag) {
  if (tag && *tag != NULL_TAG) DISP_remove_object(*tag);
}

void gt315(const int* count, const tag_t* tags) {
  if (!count || !tags) return;
  for (int i = 0; i < *count; ++i)
    if (tags[i] != NULL_TAG) DISP_show_object(tags[i]);
}

void gt315s(const tag_t* tag) {
  if (tag && *tag != NULL_TAG) DISP_show_object(*tag);
}

// Only the tag is used, so this acts just like gt315s.
void gt573e(const int*, const tag_t* tag, const int*, const int*, const int*) {
  if (tag && *tag != NULL_TAG) DISP_show_object(*tag);
}

void gt502(const int* color, const double point[3], const int* kind, const int* view) {
  if (!point) return;
  DSS_TEMP_display_markers(kind ? *kind : 1, 1, point, attrib_of(color, view));
}

void gt503(const int* color, const double segment[6], const int* font, const int* width, const int* view) {
  if (!segment) return;
  DSS_TEMP_attrib_s attrib = attrib_of(color, view);
  // A null font or width leaves the record's own starting value in place.
  if (font) attrib.font = *font;
  if (width) attrib.width = *width;
  DSS_TEMP_display_line(attrib, segment, segment + 3);
}

void gt523(const int* color, const double point[3], const char* text, const int* length, const double* size) {
  if (!point) return;
  // The text need not end in a NUL: the scan stops at the first NUL or after length characters.
  // With length 10 and the bytes A, B, NUL it counts 2; a null text or a length of 0 or less
  // counts 0.
  const std::size_t count = text && length && *length > 0 ? ::strnlen(text, static_cast<std::size_t>(*length)) : 0;
  DSS_TEMP_display_text(attrib_of(color, nullptr), point, std::string(text ? text : "", count), size ? *size : 0.0);
}

void gt546(const int* color, const double point[3], const double matrix[9]) {
  if (!point || !matrix) return;
  // A square about the point in the plane, of a size that reads well on the screen.
  const double half = DISP_ask_model_length(1.0);
  // The first three numbers of the matrix are the plane's x axis and the next three its y axis.
  // With unit axes and half at 5, the square is 10 on a side.
  const Vec3 centre = Vec3::from(point), x = Vec3::from(matrix) * half, y = Vec3::from(matrix + 3) * half;
  DSS_TEMP_clip_plane_s plane;
  // Five corners for four sides: the first is repeated at the end to close the outline.
  for (const Vec3& corner : {centre - x - y, centre + x - y, centre + x + y, centre - x + y, centre - x - y})
    plane.outline.push_back({corner.x, corner.y, corner.z});
  DSS_TEMP_display_clip_planes(attrib_of(color, nullptr), &plane, 1);
}

void b601(const double point[3], const double vector[3]) {
  if (!point || !vector) return;
  DISP_temp_vector(point, vector);
  // Its length is the vector's, drawn as one arrow from the point.
  const double length = std::sqrt(vector[0] * vector[0] + vector[1] * vector[1] + vector[2] * vector[2]);
  DSS_TEMP_display_coneheads(attrib_of(nullptr, nullptr), 0.2 * length, length, length, LEGACY_ARROW_KIND, 1, point,
                             vector);
}

// Erases by the kind that b601 draws with, so both must keep using the same constant.
void b609(const double point[3], const double vector[3]) { DSS_TEMP_erase_arrows_at(LEGACY_ARROW_KIND, point, vector); }

void gt331(const int*) { DSS_TEMP_erase_temp_display(); }

void gt554(const int* option) {
  DSS_TEMP_erase_temp_display();
  if (option && *option == 1) DSS_REFRSH_refresh_display();
}

void map02(const double absolute[3], double view[3]) { map501(0, absolute, view); }

// The origin is in absolute coordinates, so it comes off before the turn into the axes. With
// parallel axes and the origin at (10, 0, 0), the point (12, 3, 0) becomes (2, 3, 0).
void mappaw(const double absolute[3], double work[3]) {
  const host::geom::Wcs& wcs = host::geom::work_wcs();
  wcs.axes.toLocal(Vec3::from(absolute) - wcs.origin).to(work);
}

// A vector has a direction but no place, so the origin plays no part, unlike in mappaw.
void mapvaw(const double absolute[3], double work[3]) {
  host::geom::work_wcs().axes.toLocal(Vec3::from(absolute)).to(work);
}

void mappam(const double absolute[3], double machine[3]) {
  const host::geom::Wcs& frame = legacy_display().machine;
  frame.axes.toLocal(Vec3::from(absolute) - frame.origin).to(machine);
}

// Undoes mappam by taking its steps in reverse: turn first, then add the origin.
void mappma(const double machine[3], double absolute[3]) {
  const host::geom::Wcs& frame = legacy_display().machine;
  (frame.origin + frame.axes.toGlobal(Vec3::from(machine))).to(absolute);
}

void mapvma(const double machine[3], double absolute[3]) {
  legacy_display().machine.axes.toGlobal(Vec3::from(machine)).to(absolute);
}

namespace host {

void set_legacy_machine_frame(const geom::Wcs& frame) { legacy_display().machine = frame; }
const geom::Wcs& legacy_machine_frame() { return legacy_display().machine; }

}  // namespace host

// Cuts an endless line to the part inside the view rectangle. An early return leaves status 0 and
// the segment untouched.
void k0314(const double point[3], const double direction[3], double segment[6], int* status) {
  if (status) *status = 0;
  if (!point || !direction || !segment) return;
  const Vec3 p = Vec3::from(point), d = Vec3::from(direction);
  for (double v : {p.x, p.y, p.z, d.x, d.y, d.z})
    if (!std::isfinite(v)) return;
  // The line in view coordinates, clipped to the rectangle axis by axis.
  const host::geom::View* view = host::geom::active_view();
  const host::geom::Frame axes = view ? view->orientation : host::geom::Frame{};
  const double scale = view ? view->scale : 1.0;
  const Vec3 at = axes.toLocal(p), along = axes.toLocal(d);
  const double half[2] = {LEGACY_VIEW_HALF_WIDTH * scale, LEGACY_VIEW_HALF_HEIGHT * scale};
  const double from[2] = {at.x, at.y}, step[2] = {along.x, along.y};
  // A line seen end-on is a single point in the view and has no segment to give.
  if (step[0] == 0.0 && step[1] == 0.0) return;
  double low = -HUGE_VAL, high = HUGE_VAL;
  for (int i = 0; i < 2; ++i) {
    if (step[i] == 0.0) {
      // A line parallel to this pair of edges is either wholly outside them or not limited by them
      // at all.
      if (std::fabs(from[i]) > half[i]) return;
      continue;
    }
    // The parameters where the line meets the two edges. With half 10, from 0 and step 2 they are
    // -5 and 5; with step -2 they come out reversed, hence the swap. Turning into view axes keeps
    // parameters unchanged, so they also serve for the absolute p and d below.
    double a = (-half[i] - from[i]) / step[i], b = (half[i] - from[i]) / step[i];
    if (a > b) std::swap(a, b);
    low = std::max(low, a);
    high = std::min(high, b);
  }
  // Low reaches high when the line misses the rectangle or only touches a corner, and neither
  // leaves a length to draw.
  if (!(low < high)) return;
  (p + d * low).to(segment);
  (p + d * high).to(segment + 3);
  if (status) *status = 1;
}

// Transposes the matrix: the element at row 0, column 1 moves from index 1 to index 3.
void h110(const double matrix[9], double legacy[9]) {
  double rows[9];
  // The copy lets a caller pass the same array as input and output.
  std::copy(matrix, matrix + 9, rows);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) legacy[3 * c + r] = rows[3 * r + c];
}
