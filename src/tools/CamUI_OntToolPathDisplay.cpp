/*
 * Draws the tool path of an operation and takes it down again. Each drawing first deletes the
 * previous display, then expands the path, indexes its events and either draws them one by one
 * under a temporary label or hands the index to the permanent range display. The expanded path,
 * the index and the label are kept as attributes of the object, and deletion relies on them to
 * find what to remove. The variant for a program takes its path from that program and always uses
 * the range display.
 */
#include "tools/CamUI_OntToolPathDisplay.hpp"

#include <cmath>
#include <exception>
#include <utility>

#include "framework/ui_param_disp_opts.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/cam/ncoptim.hpp"
#include "host/cam/param.hpp"
#include "host/error.hpp"
#include "host/geom/part_modified.hpp"
#include "host/geom/temp_path_display.hpp"
#include "host/geom/update.hpp"
#include "platform/error.hpp"

namespace ZQS::CamUI {

using ZQS::OM::AttributeId;

int OntToolPathDisplay::ThisClassId = 0;
AttributeId OntToolPathDisplay::m_oprObjectAttId, OntToolPathDisplay::m_pathIndexAttId,
    OntToolPathDisplay::m_expandedPathAttId, OntToolPathDisplay::m_tempDisplayLabelAttId;
int NcoptimToolPathDisplay::ThisClassId = 0;
AttributeId NcoptimToolPathDisplay::m_ncprgObjectAttId;

namespace {

constexpr const char* kSourceFile = "CamUI_OntToolPathDisplay";
constexpr const char* kNcoptimSourceFile = "CamUI_NcoptimToolPathDisplay";
// Errors of indexing or showing a range that leave the display empty.
constexpr int kEmptyDisplayErrors[] = {PTHDSP_kNothingToIndex, PTHDSP_kDisplayUnavailable};
constexpr double kFeedTolerance = 1e-10;
constexpr double kNcoptimTvalueTolerance = 1e-10;
// Motion types drawn dashed when they move at feed 0, and those always drawn dashed.
constexpr int kDashedAtZeroFeed[] = {1, 4, 6, 8, 9, 10};
constexpr int kAlwaysDashed[] = {12, 13};
constexpr int kShapeStraight = 0;

template <std::size_t N>
bool is_one_of(int value, const int (&values)[N]) {
  for (int v : values)
    if (v == value) return true;
  return false;
}

// The colour table's element at `index`; an index outside the table (a
// motion type 0 before a previous motion, or one beyond the table's slots)
// draws in the default colour rather than reading outside the table.
int colour_at(const int* colours, int index) {
  if (index < 0 || index >= CAM_kMotionColourSlots) return OntToolPathDisplay::kDefaultMotionColour;
  return colours[index];
}

// Operations of these two classes are drawn by DisplayPath under a temporary label; the others go
// through the permanent range display.
bool draws_event_by_event(const PARAM* operation) {
  return CAM_is_of_class(operation, CAM_CLASS_TOPR) || CAM_is_of_class(operation, CAM_CLASS_WEOP);
}

// Errors 66 and 950001 are swallowed; any other goes on from this source file and line.
void rethrow_unless_empty(const host::Error& e, const char* source_file, int line) {
  for (int code : kEmptyDisplayErrors)
    if (e.code() == code) return;
  // The code, message and severity are kept, but the error now carries the source file and line
  // passed in.
  throw host::Error(e.code(), e.message(), source_file, line, e.severe());
}

// A straight segment between two points in the current temporary view.
void draw_segment(const DSS_TEMP_attrib_s& attrib, const double from[3], const double to[3]) {
  const double points[6] = {from[0], from[1], from[2], to[0], to[1], to[2]};
  DSS_TEMP_display_polyline(attrib, 2, points);
}

void add(double point[3], const double delta[3]) {
  for (int i = 0; i < 3; ++i) point[i] += delta[i];
}

}  // namespace

// ---- attributes ----------------------------------------------------------------

void OntToolPathDisplay::LogForUndo() {
  // Called by the setters before they change an attribute, so that the logged state is the old
  // one; an object already logged is not logged again.
  if (!IsLogged()) OM__log(this);
}

PARAM* OntToolPathDisplay::GetOprObject() const { return static_cast<PARAM*>(GetReferencedObject(m_oprObjectAttId)); }
void OntToolPathDisplay::SetOprObject(PARAM* operation) {
  LogForUndo();
  SetReferencedObject(m_oprObjectAttId, operation);
}
PTHDSP* OntToolPathDisplay::GetPathIndex() const { return static_cast<PTHDSP*>(GetReferencedObject(m_pathIndexAttId)); }
void OntToolPathDisplay::SetPathIndex(PTHDSP* index) {
  LogForUndo();
  SetReferencedObject(m_pathIndexAttId, index);
}
PATH_entity* OntToolPathDisplay::GetExpandedPath() const {
  return static_cast<PATH_entity*>(GetReferencedObject(m_expandedPathAttId));
}
void OntToolPathDisplay::SetExpandedPath(PATH_entity* path) {
  LogForUndo();
  SetReferencedObject(m_expandedPathAttId, path);
}
// Label 0 means that there is no temporary display.
int OntToolPathDisplay::GetTempDisplayLabel() const { return GetInt(m_tempDisplayLabelAttId); }
void OntToolPathDisplay::SetTempDisplayLabel(int label) {
  LogForUndo();
  SetInt(m_tempDisplayLabelAttId, label);
}

PARAM* NcoptimToolPathDisplay::GetNcprgObject() const {
  return static_cast<PARAM*>(GetReferencedObject(m_ncprgObjectAttId));
}

// The two drawing routes leave different traces: the range display leaves only an index, while
// event by event drawing leaves an index and a label.
bool OntToolPathDisplay::IsShown() const { return GetPathIndex() != nullptr || GetTempDisplayLabel() != 0; }

// ---- creation and destruction -----------------------------------------------------

void OntToolPathDisplay::InitCreate(PARAM* operation) {
  // The reference is set directly, without the undo logging that SetOprObject does. A null
  // operation leaves it unset, and DoDisplay then draws nothing.
  if (operation) SetReferencedObject(m_oprObjectAttId, operation);
}

void NcoptimToolPathDisplay::InitCreate(PARAM* program) {
  if (!program) return;
  SetReferencedObject(m_ncprgObjectAttId, program);
  SetReferencedObject(m_oprObjectAttId, NCOPTIM_ask_operation(program));
}

void OntToolPathDisplay::implement_destroy() { DeleteDisplay(); }

void OntToolPathDisplay::cascade_destroy() {
  // The display goes first because DeleteDisplay still reads the label, index and path attributes
  // of this object.
  implement_destroy();
  TaggedObject::cascade_destroy();
}

OntToolPathDisplay* OntToolPathDisplayFactory::Create(PARAM* operation) {
  auto* display = static_cast<OntToolPathDisplay*>(
      ZQS::OM::ObjectFactory::CreateObject(OntToolPathDisplay::ThisClassId, ZQS::OM::kObjectMemory));
  display->InitCreate(operation);
  return display;
}

NcoptimToolPathDisplay* NcoptimToolPathDisplayFactory::Create(PARAM* program) {
  auto* display = static_cast<NcoptimToolPathDisplay*>(
      ZQS::OM::ObjectFactory::CreateObject(NcoptimToolPathDisplay::ThisClassId, ZQS::OM::kObjectMemory));
  display->InitCreate(program);
  return display;
}

// ---- display -------------------------------------------------------------------------

void OntToolPathDisplay::DoDisplay() {
  if (!GetOprObject()) return;
  {
    // The display is no change worth saving: a part that was neither
    // modified nor transiently modified is flagged while the path is drawn
    // and unflagged afterwards, whether the drawing succeeds or not.
    struct TransientFlag {
      // The part is remembered from the start, so the same one is unflagged at the end even if the
      // work part changes during drawing.
      tag_t part;
      bool was_set;
      ~TransientFlag() {
        if (!was_set && PART_ask_transient_mod(part)) PART_clear_transient_mod(part);
      }
    } flag{PART_ask_work_part(), PART_ask_transient_mod(PART_ask_work_part())};
    if (!PART_ask_modified(flag.part) && !flag.was_set) PART_set_transient_mod(flag.part);
    InsertAllEvents();
  }
  // Reached only after the block above has closed, so the flag is already restored here. It also
  // runs when the operation has no path, but not when drawing throws.
  DisplayMcs();
}

void OntToolPathDisplay::InsertAllEvents() {
  // The old display must go before SetExpandedPath below, which overwrites the only reference kept
  // here to the previous expanded path.
  DeleteDisplay();
  PARAM* operation = GetOprObject();
  PATH_entity* path = OPR_expand_path(operation, 0, 0);
  if (!path) return;
  // Stored before indexing, so that a later DeleteDisplay can still remove the path if indexing or
  // drawing fails.
  SetExpandedPath(path);
  IndexAndShow(path, 0.0, draws_event_by_event(operation), operation, kSourceFile);
}

void NcoptimToolPathDisplay::DoDisplay() {
  PARAM* program = GetNcprgObject();
  if (!program) return;
  DeleteDisplay();
  PARAM* operation = NCOPTIM_ask_operation(program);
  // The program's operation is asked for again on each display, since it may differ from the one
  // stored at creation. Comparing first avoids logging the object for undo when nothing changed.
  if (operation != GetOprObject()) SetOprObject(operation);
  PATH_entity* path = OPR_expand_given_path(operation, NCOPTIM_ask_path(program));
  if (!path) return;
  SetExpandedPath(path);
  // The operation may be null here; the colours then come from the program's own options.
  IndexAndShow(path, kNcoptimTvalueTolerance, false, operation ? operation : program, kNcoptimSourceFile);
}

void OntToolPathDisplay::IndexAndShow(PATH_entity* path, double tolerance, bool event_by_event, PARAM* colour_source,
                                      const char* source_file) {
  PATH_event* first = PATH_ENTITY_ask_first_event(path);
  PATH_event* last = PATH_ENTITY_ask_last_event(path);
  // A path with only one known end is shown as that single event; with neither end nothing is
  // indexed.
  if (!first) first = last;
  if (!last) last = first;
  if (!first) return;
  // The range must run in rising t-value. With tolerance 1e-10, ends at 5.0 and 2.0 are swapped,
  // while a first event only 1e-11 above the last keeps its place.
  if (PATH_EVENT__ask_tvalue(path, first) - PATH_EVENT__ask_tvalue(path, last) > tolerance) std::swap(first, last);
  platform::callback_boundary(source_file, __LINE__, [&] {
    // The index has to be stored before drawing, because DisplayPath fetches it through
    // GetPathIndex and DeleteDisplay needs it to clean up.
    SetPathIndex(PTHDSP_create_index(first, last, path, 0, GetOprObject()));
    if (event_by_event) {
      DisplayPath();
    } else {
      // The motion colour table is shared, so it is loaded from this source's options just before
      // the range is drawn.
      UI_PARAM_load_color_opts(colour_source, CAM_ask_motion_colour_table());
      PTHDSP_display_range_perm(GetPathIndex(), 0);
    }
  }, [&](const host::Error& error) { rethrow_unless_empty(error, source_file, __LINE__); });
}

void OntToolPathDisplay::DisplayPath() {
  PTHDSP* index = GetPathIndex();
  PATH_event* first = PTHDSP_ask_first_event(index);
  // This return comes before the guard object exists, so a temporary display that did not begin is
  // not ended either.
  if (!first || !DSS_TEMP_begin()) return;
  // The label and the temporary display are ended on every way out, a
  // motion that cannot be drawn included.
  struct Series {
    // Stays false until a label has been opened, so an error before that ends the temporary
    // display without ending a label. The label is ended before the display that holds it.
    bool label_open = false;
    ~Series() {
      if (label_open) DSS_TEMP_end_label();
      DSS_TEMP_end();
    }
  } series;
  // Keeping the label in the object is what lets DeleteDisplay remove these drawings later,
  // including those of a walk that broke off halfway.
  SetTempDisplayLabel(DSS_TEMP_new_label());
  series.label_open = true;
  // The path and the colour table are read once for the whole walk: each
  // event of a long path would otherwise look the index up among the
  // display's attributes and the table in the context.
  int* colours = CAM_ask_motion_colour_table();
  UI_PARAM_load_color_opts(GetOprObject(), colours);
  const PATH_entity* path = PTHDSP_ask_path(index);
  PATH_event* last = PTHDSP_ask_last_event(index);
  // The loop stops short of the last event, which is drawn by the next line. With a single event
  // the loop does nothing and that event is drawn once; if the chain ends early, the last event is
  // still drawn.
  for (PATH_event* e = first; e && e != last; e = PATH_ENTITY_ask_next_event(path, e)) DisplayEvent(path, colours, e);
  DisplayEvent(path, colours, last);
}

// Picks the line font and colour for one event and draws it from the previous motion to this one.
// The event may be null, and then nothing is drawn.
void OntToolPathDisplay::DisplayEvent(const PATH_entity* path, const int* colours, PATH_event* e) {
  if (!e) return;
  const bool motion = PATH_ENTITY_is_motion(path, e);
  const int type = PATH_ENTITY_ask_motion_type(path, e);
  int font = kSolidFont;
  double feed = 0.0;
  if (motion && is_one_of(type, kAlwaysDashed)) font = kDashedFont;
  // The dash applies only when a feed value can be read. A motion of type 4 at feed 0 is dashed,
  // at feed 250 it is solid, and without a readable feed it stays solid.
  if (motion && is_one_of(type, kDashedAtZeroFeed) && PATH_ENTITY_ask_feed_value(path, e, &feed) &&
      std::abs(feed) <= kFeedTolerance)
    font = kDashedFont;
  // An event whose motion belongs to another event draws nothing itself, so the motion is not
  // drawn twice.
  if (PATH_ENTITY_ask_motion_event(path, e) != e) return;

  DSS_TEMP_attrib_s attrib;
  attrib.view = DSS_TEMP_get_view_spec_from_opt(DSS_TEMP_VIEW_ALL).option;
  attrib.font = font;
  const bool own_position = PATH_ENTITY_ask_event_kind(path, e) == PATH_EVENT_POSITION;
  PATH_event* p = PATH_ENTITY_ask_previous_motion(path, e);
  // The first motion has no predecessor to start from, so it is drawn as a straight segment from
  // the initial tool position, or not at all when the path has none.
  if (!p) {
    double start[3], end[3];
    if (!PTHDSP__initial_tool_position(path, start)) return;
    PATH_ENTITY_ask_end_point(path, e, end);
    attrib.color = colour_at(colours, type);
    draw_segment(attrib, start, end);
    return;
  }
  // The slot here is the type less 1: type 3 reads slot 2, and type 0 gives -1, for which
  // colour_at returns the default colour.
  attrib.color = colour_at(colours, type - 1);
  double delta[3];
  // This event's delta is added to both ends, the previous motion's included, so a segment is
  // shifted as a whole and keeps its length and direction.
  PATH_EVENT__ask_delta(path, e, delta);
  // The position a straight segment ends at: the event's own for kind 406,
  // else its tool position (regular or contact), moved by the delta.
  auto position_of = [&](const PATH_event* event, bool own, double out[3]) {
    if (own)
      PATH_ENTITY_ask_end_point(path, event, out);
    else
      PATH_ENTITY_ask_tool_position(path, event, out);
    add(out, delta);
  };
  const int shape = PATH_ENTITY_ask_motion_shape(path, e);
  double a[3], b[3];
  // Straight motions, and events that are not motions, skip the switch and end in the segment at
  // the bottom.
  if (motion && shape != kShapeStraight) {
    switch (shape) {
      case PATH_MOTION_ARC_CW:
      case PATH_MOTION_ARC_CCW: {
        PTHDSP_arc_space_s arc;
        const int made = PTHDSP_path_event_is_regular(path, e) ? PTHDSP__create_arc_space(path, p, e, &arc)
                                                               : PTHDSP__create_contact_arc_space(path, p, e, &arc);
        if (made == 1) {
          DSS_TEMP_display_arc_attrib(attrib, arc.centre, arc.matrix, arc.radius, arc.start_angle, arc.end_angle);
          return;
        }
        // When no arc can be made, its chord between the two tool positions is drawn instead, so
        // the path shows no gap.
        position_of(e, false, a);
        position_of(p, false, b);
        draw_segment(attrib, a, b);
        return;
      }
      case PATH_MOTION_HELICAL_CW:
      case PATH_MOTION_HELICAL_CCW: {
        double start[3], end[3], centre[3], axis[3], radius = 0.0;
        // The helix runs between the end points of the two events as they are; the delta is not
        // added.
        PATH_ENTITY_ask_end_point(path, p, start);
        PATH_ENTITY_ask_end_point(path, e, end);
        if (!PATH_ask_arc_data(&path->events(), e, centre, axis, &radius)) return;
        // The arc data already turn the axis round for clockwise motions.
        MF_display_helix(attrib, start, end, centre, axis, false);
        return;
      }
      case PATH_MOTION_NURBS:
        // The error ends the whole walk, so later events are not drawn. The guard in DisplayPath
        // still closes the label and the temporary display on the way out.
        ERROR_raise(kNurbsBoxingError, kSourceFile, __LINE__, "boxing not implemented for NURBS");
      default:
        return;
    }
  }
  position_of(e, own_position, a);
  // Each end is judged by its own event kind, so a segment may join an event's own position to a
  // tool position.
  position_of(p, PATH_ENTITY_ask_event_kind(path, p) == PATH_EVENT_POSITION, b);
  draw_segment(attrib, a, b);
}

// Each attribute is cleared once its object is gone, so a second call finds nothing to do. The
// index is deleted before the path, since it was created over that path's events.
void OntToolPathDisplay::DeleteDisplay() {
  if (const int label = GetTempDisplayLabel()) {
    DSS_TEMP_delete_by_label(DSS_TEMP_get_view_spec_from_opt(DSS_TEMP_VIEW_ALL), label, true);
    SetTempDisplayLabel(0);
  }
  if (PTHDSP* index = GetPathIndex()) {
    PTHDSP_delete_index(index, 1);
    SetPathIndex(nullptr);
  }
  if (PATH_entity* path = GetExpandedPath()) {
    // Only a path of exactly this class is deleted; for another class just the reference is
    // dropped. The hidden update runs in both cases, but not when there was no path.
    if (path->GetClassId() == CAM_CLASS_PATH_ENTITY) OPR_delete_path_and_link(path);
    SetExpandedPath(nullptr);
    UPDATE_do_update_hidden();
  }
}

void OntToolPathDisplay::DisplayMcs() {
  PARAM* operation = GetOprObject();
  // The attribute is checked before it is read, and an operation without a coordinate system, or
  // with a null tag, shows none.
  if (!operation || !operation->defines(PARAM_ATT_MCS)) return;
  const tag_t mcs = operation->ask_tag(PARAM_ATT_MCS);
  if (mcs == NULL_TAG) return;
  // The update comes before the display, so that the system is drawn in its current state.
  MCS_update(mcs);
  if (MCS_ask_display_active()) MCS_default_display();
}

}  // namespace ZQS::CamUI
