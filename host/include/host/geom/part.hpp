// The work part's entities: points, lines, arcs, directions, planes, and the
// edges and faces of solid bodies, each under a tag (unsigned, 0 = none) and
// an optional name. The store belongs to the installed context.
#pragma once

#include <string>
#include <vector>

#include "host/rare_box.hpp"

#include "host/geom/curve.hpp"

using tag_t = unsigned int;
inline constexpr tag_t NULL_TAG = 0;

// Entity types and subtypes of the part (host numbers).
enum EntityType : int {
  ENTITY_POINT = 2,
  ENTITY_LINE = 3,
  ENTITY_ARC = 5,
  ENTITY_GROUP = 15,          // a named collection of other objects (groups too)
  ENTITY_DRAFTING = 25,       // drafting annotations: notes and labels (DraftingSubtype)
  ENTITY_CONIC = 6,
  ENTITY_SPLINE = 9,
  ENTITY_PLANE = 46,
  ENTITY_COMPONENT = 63,      // a part occurrence (a component of an assembly)          // a plane made from other objects (not a datum plane)
  ENTITY_SOLID = 70,          // bodies, faces and edges of solids
  ENTITY_SOLID_BODY_SEL = 73, // selection type that offers solid topology
  ENTITY_CAM_OBJECT = 100,    // CAM objects (operations, groups, ...): subtype by kind
  // Machining objects of the part: machine coordinate systems of the setup
  // (subtype 30) and the features library's feature groups (subtype 160).
  ENTITY_MACHINING_OBJECT = 105,
  ENTITY_DATUM_PLANE = 197,
  ENTITY_DIRECTION = 217,
};
enum SolidSubtype : int { SOLID_BODY = 0, SOLID_FACE = 2, SOLID_EDGE = 3 };
enum DraftingSubtype : int { DRAFTING_NOTE = 1, DRAFTING_LABEL = 2 };
enum ConicSubtype : int { CONIC_ELLIPSE = 2, CONIC_PARABOLA = 3, CONIC_HYPERBOLA = 4 };
enum EntityState : int { ENTITY_STATE_TEMPORARY = 1, ENTITY_STATE_EXISTING = 3 };

// Kernel curve classes of edges.
enum PxCurveClass : int {
  PX_CURVE_LINE = 3001,
  PX_CURVE_CIRCLE = 3002,
  PX_CURVE_ELLIPSE = 3003,
  PX_CURVE_INTERSECTION = 3004,
  PX_CURVE_BCURVE = 3005,
  PX_CURVE_TOLERANT = 3006,
  PX_CURVE_FOREIGN = 3007,
  PX_CURVE_CONSTANT_PARAMETER = 3008,
  PX_CURVE_TRIM = 3009,
};

namespace host::geom {

// What few entities carry: a drafting note's text and the display record a
// caller marks. Made only for the entities that have either, so that the
// record every walk reads stays small.
inline constexpr int kEntityDisplayFields = 8;  // RM_ask_display_data's fields
struct EntityRare {
  std::string text;
  unsigned short display_data[kEntityDisplayFields] = {};
};

// The fields are laid out for walks over many entities, in 512 bytes (eight
// cache lines, eight records to a 4K page; aligned to 128 bytes so that the
// first two lines, which a curve walk reads, are one pair the memory system
// fetches together): what every look-up reads (tag, type, subtype, state) shares the
// first line with the start of the curve, so a line's ends and range end
// within the first two lines and an arc within the first three; a face's
// surface and loops fill the next three lines; points, names and group
// members the last two; a note's text and the display record are out of line.
struct alignas(128) Entity {
  tag_t tag = NULL_TAG;
  int type = 0;
  int subtype = 0;
  int state = ENTITY_STATE_EXISTING;
  int curve_class = 0;       // edges: the kernel curve class
  int visibility_option = 1; // 0: not shown on its own (a point the point constructor made for its caller)
  Curve curve;               // lines, arcs, edges
  int color = 0;             // the part's creation colour for the type when it was made
  int update_option = 0;     // how a smart object is updated
  // Solids of subtype 0: 0 a body; above 0 a feature record of the solid
  // (from 40 on a feature that can be suppressed), and whether it is.
  int detail = 0;
  bool suppressed = false;
  bool smart = false;        // a smart (parametric) object
  Surface surface;           // faces
  // Faces: their loops of edges (or curves), each in order round the loop,
  // the outer loop first; none: the face is bounded by its surface's outline.
  std::vector<std::vector<tag_t>> loops;
  Vec3 point;                // points; directions: origin; planes: origin; notes: where they stand
  Vec3 vector;               // directions: vector; planes: normal
  std::string name;
  std::vector<tag_t> members;  // groups: the member objects in the order added

  // Drafting notes and labels: their text; empty for any other entity.
  const std::string& text() const;
  void set_text(std::string text);
  // RM_ask_display_data's record, field by field (0 until set).
  unsigned short display_field(int index) const;
  void set_display_field(int index, unsigned short value);

 private:
  host::RareBox<EntityRare> rare_;  // none while the entity has neither
};

tag_t create_point(const Vec3& p, const std::string& name = {});
tag_t create_line(const Vec3& a, const Vec3& b, const std::string& name = {});
tag_t create_arc(const Vec3& centre, double radius, double t0, double t1, const std::string& name = {});
tag_t create_direction(const Vec3& origin, const Vec3& vector, const std::string& name = {});
tag_t create_plane(const Vec3& origin, const Vec3& normal, const std::string& name = {});
tag_t create_edge(const Curve& curve, int curve_class, const std::string& name = {});
tag_t create_face(const Surface& surface, const std::string& name = {});
// Gives a face its loops (the outer one first); throws for a tag that is no face.
void set_face_loops(tag_t face, std::vector<std::vector<tag_t>> loops);
// A drafting note (or label) with its text, standing at `at`.
tag_t create_note(const Vec3& at, const std::string& text, const std::string& name = {},
                  int subtype = DRAFTING_NOTE);
// A group of objects (any tags, other groups among them; a group may hold a
// group that holds it). add_group_member appends one more; it throws for a
// tag that is not a group.
tag_t create_group(const std::vector<tag_t>& members, const std::string& name = {});
void add_group_member(tag_t group, tag_t member);
// Any other entity (conics, splines) by type and subtype.
tag_t create_entity(int type, int subtype, const std::string& name = {});
// A feature record of a solid: type 70, subtype 0, the detail given (1 for
// 0 or less).
tag_t create_feature_record(int detail, const std::string& name = {});

// Null when the tag names nothing (deleted or never made).
Entity* find(tag_t tag);
// Asks memory for the entity's first two lines (its kind and the start of
// its curve, what a curve walk reads) without waiting for them, for a walk
// over curves in no order of the part's to ask some curves ahead; nothing
// for a tag that names no entity.
void ask_curve_ahead(tag_t tag);
// The type and subtype of the entity the tag names, read from the part's
// array by tag and not from the entity's record (a walk over many items that
// asks only their kind reads no record); false, and nothing written, when the
// tag names no entity.
bool find_kind(tag_t tag, int* type, int* subtype);

// An entity found by tag with its type and subtype, which come from the
// part's array by tag: a walk that goes by the kind reads only the lines of
// the record it uses (a point's point, not also its first line). A null
// entity (and zero kind) when the tag names nothing.
struct FoundEntity {
  Entity* entity = nullptr;
  int type = 0;
  int subtype = 0;
};

class EntityStore;

// The part's entities for a walk over many tags: the part is found once,
// when the reader is made, instead of through the context at each look-up
// (which costs several times the look-up itself). Use it while the context
// it was made in is installed; entities made or deleted meanwhile are seen.
class PartReader {
 public:
  PartReader();
  FoundEntity find(tag_t tag) const;
  // Asks memory for the lines of the entity a walk that measures it reads
  // (a point's point; a curve's first two lines; a face's first line and its
  // surface) without waiting for them,
  // so that a walk in no order of the part's can ask some items ahead;
  // nothing for a tag that names no entity.
  void ask_ahead(tag_t tag) const;

 private:
  EntityStore* store_;
};

// Whether an entity of the type and subtype has a curve: a line, an arc or
// a solid's edge.
inline bool has_curve(int type, int subtype) {
  return type == ENTITY_LINE || type == ENTITY_ARC || (type == ENTITY_SOLID && subtype == SOLID_EDGE);
}
// The curve of a line, an arc or a solid's edge, read in place (a walk over
// many curves reads only the lines of each record it evaluates, no copy);
// null when the tag names no such entity.
const Curve* find_curve(tag_t tag);
tag_t find_by_name(const std::string& name);
// The next entity of that name after the tag `after` (0: the first), in tag
// order; NULL_TAG when there is none (or for an empty name).
tag_t next_by_name(const std::string& name, tag_t after);
bool exists(tag_t tag);
void delete_entity(tag_t tag);
std::size_t entity_count();
// The tags of the entities of a type and subtype, in the order they were made.
std::vector<tag_t> entities_of_type(int type, int subtype);
// Every entity of the type, whatever its subtype, in tag order.
std::vector<tag_t> entities_of_type(int type);
// Number of updates (UPDATE) run so far.
int update_count();

// Host side: the part the user works on is loaded from the file (a new part
// tag, answered); an empty name leaves no work part.
tag_t set_work_part(const std::string& file_name);

// Host side: the body the faces and edges belong to (a body entity, or 0 to
// take them out of their body); tags that name nothing are passed over.
void set_body(tag_t body, const std::vector<tag_t>& faces_and_edges);

// Host side: the types of the objects beside the part's entities, which the
// CAM core registers when the host loads (the part stands below it):
// `machining_subtype` answers the subtype of a machining object (type 105; 0
// for any other tag), `object_type` the type and subtype of another CAM
// object (false for a tag that names none). Without them the part knows its
// own entities only.
struct ObjectTypes {
  int (*machining_subtype)(tag_t tag) = nullptr;
  bool (*object_type)(tag_t tag, int* type, int* subtype) = nullptr;
};
void set_object_types(const ObjectTypes& types);

}  // namespace host::geom

// Whether a feature record (a solid of subtype 0 with a detail) is
// suppressed; false for a tag that names none. Host side: suppresses or
// restores one (nothing for other tags).
bool SUP_ask_suppress_frec(tag_t feature);
void SUP_set_suppress_frec(tag_t feature, bool suppressed);

// Display names of a part file (PART_ask_display_name kinds).
enum PartDisplayName : int {
  PART_DISPLAY_FULL = 1,       // the file name as given
  PART_DISPLAY_FILE_NAME = 2,  // the file name without its directory
};
// The work part; NULL_TAG when none is loaded.
tag_t PART_ask_work_part();
// The display name of a part of that kind: the work part or a loaded
// component part of its assembly; "" for any other tag.
std::string PART_ask_display_name(tag_t part, int kind);

// The entity type and subtype of a tag: those of a part entity, or for a
// CAM object ENTITY_CAM_OBJECT and the object's entity subtype (inspection
// paths 1900, CMM commands 2100, an event set's kind, 0 for most). Answers 0; 1, with type and
// subtype 0, for a tag that names neither.
int RM_ask_entity_type_and_subtype(tag_t tag, int* type, int* subtype);
// The entity type of a tag (0 when it names no entity nor CAM object).
int RM_ask_entity_type(tag_t tag);
int RM_ask_entity_state(tag_t tag);
// The display record the part keeps with an entity: eight 16-bit fields.
// The fifth (fields[4]) is 1 for an entity drawn on the work layer wherever
// its part is shown. Answers 0 and the record; 1 and zeros for a tag that
// names no part entity.
struct RM_display_data_s {
  unsigned short fields[host::geom::kEntityDisplayFields];
};
int RM_ask_display_data(tag_t tag, RM_display_data_s* data);
bool SMART_is_smart_object(tag_t tag);
// The visibility option of an object: 0 when it is not shown on its own (a
// point the point constructor made for its caller), else 1; 0 for a tag that
// names nothing.
int SO_ask_visibility_option(tag_t tag);
// User attributes of an object (any tag: part entities and CAM objects
// alike): titled values of a kind, kept in the order they were first set.
enum ES_attribute_kind_t : int { ES_ATTRIBUTE_STRING = 4 };
// The number of the object's user attributes of the kind (0 for other kinds).
int ES_find_attribute_count(tag_t object, int kind);
// The title and value of the object's user attribute of the kind at
// `index` (from 0); false, and nothing written, outside the count.
bool ES_read_attribute_title(tag_t object, int kind, int index, std::string* title);
bool ES_read_attribute_value(tag_t object, int kind, int index, std::string* value);
// Host side: gives the object a string attribute, or a new value to the one with that title.
void ES_set_string_attribute(tag_t object, const std::string& title, const std::string& value);
void ES_ask_coordinates_of_point(tag_t point, double xyz[3]);
// The colour the entity is shown in (its creation colour); 0 for a tag that names none.
int ES_ask_entity_color(tag_t entity);
void ES_ask_line_coords(tag_t line, double start[3], double end[3]);
// The two vertices of an edge, in the order of its curve.
void EDGE_ask_vertices(tag_t edge, double start[3], double end[3]);
int PX_curve_ask_type(tag_t edge);
const char* PX_curve_class_token(int curve_class);
void OBJ_delete(tag_t tag);
// Creation colours of the work part by entity type (ENTITY_LINE, ENTITY_ARC,
// ENTITY_SOLID...): objects made later take the colour of their type. 0 until set.
int PART_ask_creation_color(int type);
void PART_set_creation_color(int type, int color);
// The colour of a part object; 0 for none.
int OBJ_ask_color(tag_t object);
void UPDATE_run();

// The first object of the entity type in the part (objects are cycled in
// the order they were made); NULL_TAG when it has none, or for a part that
// is not the work part (its objects are not in memory). Type 105 cycles the
// machining objects: the MCS groups of the current setup and the feature
// groups, in tag order.
tag_t RM_start_type_cycle_in_part(tag_t part, int type);

// Kernel surface types of faces.
enum PxFaceType : int {
  PX_FACE_PLANAR = 4001,
  PX_FACE_CYLINDRICAL = 4002,
  PX_FACE_BSURFACE = 4003,
  PX_FACE_SPHERICAL = 4004
};
// The kernel type of a face; 0 for a tag that names no face.
int PX_face_ask_type(tag_t face);
// Whether the tag names a planar face.
bool PX_is_face_planar(tag_t face);

// The modelling kernel's view of faces and bodies (unit scale: kernel units
// are part units here). A body's faces are its members when it has any, else
// every face of the part (the sample part is one body).
std::vector<tag_t> KJ_BODY_ask_faces(tag_t body);
// Where the ray origin + s direction (s >= 0, direction made unit) meets the
// body's faces, nearest first: the face and the point. Nothing for a tag that
// names no body or a zero direction. Answers the number of hits.
struct KJ_pick_hit_s {
  tag_t face = NULL_TAG;
  double point[3] = {0, 0, 0};
};
int KJ_BODY_pick_topols(tag_t body, const double origin[3], const double direction[3],
                        std::vector<KJ_pick_hit_s>* hits);
// A face's parameter box: u_min, u_max, v_min, v_max. 0; 1 for no face.
int HV_enpben(tag_t face, double box[4]);
// The unit normal of a face's surface at (u, v). 0; 1 for no face or a
// degenerate point.
int SRF_PROPS_ask_normal(tag_t face, double u, double v, double normal[3]);

// The next object of the entity type after `object` in the cycle that
// RM_start_type_cycle_in_part starts (any subtype); NULL_TAG at the end.
tag_t RM_cycle_by_type(tag_t part, int type, tag_t object);
// The object's name; empty when it has none or the tag names no object.
std::string OBJ_ask_name(tag_t object);
// The next object of the type and subtype after `previous` (0 starts) in
// that cycle; NULL_TAG at the end. Type 105: subtype 30 the MCS groups, 160
// the feature groups.
tag_t ES_cycle_entities_by_subtype(tag_t part, int type, int subtype, tag_t previous);

// The work part's dialog preferences: the decimal places dialogs show reals
// with; -1 when the part gives none.
int JAX_PART_USER_INTERFACE_PREFS_get_dialog_box_decimal_places();
namespace host::geom {
void set_dialog_box_decimal_places(int places);  // host side; -1: none given
}  // namespace host::geom

// Solid topology. The faces of an edge are the faces whose loops hold it
// (set_face_loops); two faces are adjacent when they share an edge. The part
// indexes edges as loops are set, so each query costs the size of its answer.
// The faces of an edge, in the order their loops were set; none for a tag
// that is no edge of a face.
std::vector<tag_t> MODL_ask_edge_faces(tag_t edge);
// The faces adjacent to a face, each once, in the order met along its loops
// (the face itself is not among them).
std::vector<tag_t> MODL_ask_adjacent_faces(tag_t face);
// The body of a face or edge; NULL_TAG when it has none.
tag_t MODL_ask_body_of(tag_t face_or_edge);
