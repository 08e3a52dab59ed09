#include "host/geom/part.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <unordered_map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/ask_ahead.hpp"
#include "host/context.hpp"
#include "host/geom/curve.hpp"
#include "host/geom/occurrence.hpp"
#include "host/om/object_model.hpp"
#include "host/error.hpp"
#include "host/units.hpp"
#include "large_pages.hpp"

namespace host::geom {

static_assert(sizeof(Entity) <= 512, "an entity record keeps to eight cache lines");

const std::string& Entity::text() const {
  static const std::string none;
  return rare_.get() ? rare_.get()->text : none;
}

void Entity::set_text(std::string text) {
  if (text.empty() && !rare_.get()) return;
  rare_.edit().text = std::move(text);
}

unsigned short Entity::display_field(int index) const {
  if (!rare_.get() || index < 0 || index >= kEntityDisplayFields) return 0;
  return rare_.get()->display_data[index];
}

void Entity::set_display_field(int index, unsigned short value) {
  if (index < 0 || index >= kEntityDisplayFields) return;
  if (value == 0 && !rare_.get()) return;
  rare_.edit().display_data[index] = value;
}

namespace {

// The tags of one kind in tag order, in one flat array: a listing or a
// cycle reads them in one sweep of memory, not node by node. A deleted tag
// is marked and skipped until the dead outnumber the living; then the array
// is packed (so deleting is amortised constant time, like adding, since new
// tags come last).
class KindIndex {
 public:
  void insert(tag_t tag) {
    if (slots_.empty() || slots_.back().tag < tag) {
      slots_.push_back({tag, true});
      return;
    }
    const auto at = position(tag);
    if (at != slots_.end() && at->tag == tag) {
      if (!at->live) --dead_;
      at->live = true;
      return;
    }
    slots_.insert(at, {tag, true});
  }
  void erase(tag_t tag) {
    const auto at = position(tag);
    if (at == slots_.end() || at->tag != tag || !at->live) return;
    at->live = false;
    if (2 * ++dead_ > slots_.size()) pack();
  }
  std::vector<tag_t> tags() const {
    std::vector<tag_t> live;
    live.reserve(slots_.size() - dead_);
    for (const Slot& s : slots_)
      if (s.live) live.push_back(s.tag);
    return live;
  }
  // The first living tag after `after`, or NULL_TAG.
  tag_t next_after(tag_t after) const {
    auto at = std::upper_bound(slots_.begin(), slots_.end(), after, [](tag_t t, const Slot& s) { return t < s.tag; });
    while (at != slots_.end() && !at->live) ++at;
    return at == slots_.end() ? NULL_TAG : at->tag;
  }

 private:
  struct Slot {
    tag_t tag;
    bool live;
  };
  std::deque<Slot>::iterator position(tag_t tag) {
    return std::lower_bound(slots_.begin(), slots_.end(), tag, [](const Slot& s, tag_t t) { return s.tag < t; });
  }
  void pack() {
    std::erase_if(slots_, [](const Slot& s) { return !s.live; });
    dead_ = 0;
  }
  // In fixed blocks that stay where they are as the kind grows: a growing
  // array would leave its old copies as holes among the part's small
  // records, which the next entities' records then fill far from the rest.
  std::deque<Slot> slots_;
  std::size_t dead_ = 0;
};

}  // namespace

// The part's entities in fixed blocks of slots that never move (a pointer to
// an entity stays good while it lives), found by tag through one flat array
// indexed by tag. Entities made one after another sit side by side, so a walk
// over them reads memory in order; and the part makes no allocation of its
// own per entity, so the small records others make beside each entity (ring
// nodes, member records) are not spread apart by the part's. A deleted
// entity's slot is emptied and taken by a later one.
class EntityStore {
 public:
  EntityStore() = default;
  EntityStore(const EntityStore&) = delete;
  EntityStore& operator=(const EntityStore&) = delete;
  ~EntityStore() {
    for (Entity* block : blocks_) std::destroy_n(block, kBlock);
  }
  Entity* find(tag_t tag) {
    if (tag >= slot_of_.size() || slot_of_[tag].slot == 0) return nullptr;
    return &at(slot_of_[tag].slot - 1);
  }
  // The entity with its type and subtype, from one slot of the array by tag.
  FoundEntity find_with_kind(tag_t tag) {
    if (tag >= slot_of_.size() || slot_of_[tag].slot == 0) return {};
    const Place& place = slot_of_[tag];
    return {&at(place.slot - 1), place.type, place.subtype};
  }
  // The entity's type and subtype from the array by tag, without reading
  // the entity itself; false when the tag names none.
  bool kind(tag_t tag, int* type, int* subtype) const {
    if (tag >= slot_of_.size() || slot_of_[tag].slot == 0) return false;
    *type = slot_of_[tag].type;
    *subtype = slot_of_[tag].subtype;
    return true;
  }
  Entity& add(Entity&& e) {
    std::uint32_t slot = 0;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      if (used_ % kBlock == 0) blocks_.push_back(new_block());
      slot = static_cast<std::uint32_t>(used_++);
    }
    if (e.tag >= slot_of_.size()) slot_of_.resize(std::max<std::size_t>(e.tag + 1, 2 * slot_of_.size()));
    slot_of_[e.tag] = {slot + 1, e.type, e.subtype};
    ++live_;
    return at(slot) = std::move(e);
  }
  void erase(tag_t tag) {
    if (tag >= slot_of_.size() || slot_of_[tag].slot == 0) return;
    const std::uint32_t slot = slot_of_[tag].slot - 1;
    slot_of_[tag] = {};
    at(slot) = Entity{};  // its strings and lists go now, not when the slot is taken again
    free_.push_back(slot);
    --live_;
  }
  std::size_t size() const { return live_; }
  // The first entity after the tag `after` in tag order that `match` takes;
  // NULL_TAG when there is none.
  template <class Match>
  tag_t first_after(tag_t after, Match match) {
    for (std::size_t tag = std::size_t{after} + 1; tag < slot_of_.size(); ++tag)
      if (slot_of_[tag].slot != 0 && match(at(slot_of_[tag].slot - 1))) return static_cast<tag_t>(tag);
    return NULL_TAG;
  }

 private:
  static constexpr std::size_t kBlock = 64;
  static constexpr std::size_t kBlockBytes = kBlock * sizeof(Entity);
  // A block of kBlock entities made in place (destroyed by ~EntityStore).
  // Past the first 2 MB of entities the blocks lie in areas the system may
  // back with large pages: a walk over a large part (its points, its faces)
  // then misses few address translations on the way, where small pages left
  // it one miss per eight entities.
  Entity* new_block() {
    auto* block = reinterpret_cast<Entity*>(memory_.next());
    std::uninitialized_value_construct_n(block, kBlock);
    return block;
  }
  Entity& at(std::uint32_t slot) { return blocks_[slot / kBlock][slot % kBlock]; }
  // By tag: the entity's slot + 1 (0 for no entity), and its type and
  // subtype (which it keeps from its making), so that asking an entity's
  // kind reads this array in tag order and not the entity's record.
  struct Place {
    std::uint32_t slot = 0;
    int type = 0;
    int subtype = 0;
  };
  host::LargePageBlocks<kBlockBytes, alignof(Entity)> memory_;  // the blocks' memory
  std::vector<Entity*> blocks_;
  std::vector<Place> slot_of_;
  std::vector<std::uint32_t> free_;     // emptied slots
  std::size_t used_ = 0;                // slots ever handed out
  std::size_t live_ = 0;
};

namespace {

// The faces whose loops hold each edge, in the order they were given: by
// the edge's tag in one flat array, the first two in place (an edge of a
// solid bounds two faces) and any further ones in a list of their own, so
// that asking an edge's faces reads one slot and allocates nothing.
class EdgeFaceIndex {
 public:
  template <class Visit>
  void for_each(tag_t edge, Visit visit) const {
    if (edge >= first_two_.size()) return;
    for (const tag_t face : first_two_[edge])
      if (face != NULL_TAG) visit(face);
    if (const auto more = more_.find(edge); more != more_.end())
      for (const tag_t face : more->second) visit(face);
  }
  // Once per face: a face given again keeps its place.
  void add(tag_t edge, tag_t face) {
    bool held = false;
    for_each(edge, [&](tag_t f) { held = held || f == face; });
    if (held) return;
    if (edge >= first_two_.size()) first_two_.resize(std::max<std::size_t>(edge + 1, 2 * first_two_.size()));
    for (tag_t& slot : first_two_[edge])
      if (slot == NULL_TAG) {
        slot = face;
        return;
      }
    more_[edge].push_back(face);
  }
  // The others keep their order: the first further face moves into place.
  void remove(tag_t edge, tag_t face) {
    if (edge >= first_two_.size()) return;
    const auto more = more_.find(edge);
    if (more != more_.end()) {
      if (std::erase(more->second, face) != 0) {
        if (more->second.empty()) more_.erase(more);
        return;
      }
    }
    std::array<tag_t, 2>& two = first_two_[edge];
    if (two[0] == face) {
      two[0] = two[1];
    } else if (two[1] != face) {
      return;
    }
    two[1] = NULL_TAG;
    if (more == more_.end()) return;
    two[1] = more->second.front();
    more->second.erase(more->second.begin());
    if (more->second.empty()) more_.erase(more);
  }

 private:
  std::vector<std::array<tag_t, 2>> first_two_;
  std::unordered_map<tag_t, std::vector<tag_t>> more_;  // the third face of an edge on
};

struct PartState {
  EntityStore entities;
  // The same entities by type and by type and subtype, each in tag order: a
  // listing or a cycle of one kind costs what it finds, not the whole part.
  // An entity keeps the type and subtype it was made with.
  std::unordered_map<int, KindIndex> by_type;
  std::map<std::pair<int, int>, KindIndex> by_type_subtype;
  int updates = 0;
  tag_t work_part = NULL_TAG;
  std::string work_part_file;
  int work_part_units = PART_UNITS_MM;  // the one record of the units (host/units.hpp)
  std::map<int, int> creation_colors;
  // Topology indexes: the faces whose loops hold an edge, and the body of a
  // face or edge, both in flat arrays by tag (edges and faces made one after
  // another sit side by side, so a walk round a body reads them in order).
  EdgeFaceIndex edge_faces;
  std::vector<tag_t> body_of;  // by tag; NULL_TAG for none
};

PartState& part_state() { return context().slot<PartState>(); }

tag_t add(Entity e) {
  auto& s = part_state();
  e.tag = host::new_tag();
  auto colour = s.creation_colors.find(e.type);
  if (colour != s.creation_colors.end()) e.color = colour->second;
  tag_t tag = e.tag;
  s.by_type[e.type].insert(tag);
  s.by_type_subtype[{e.type, e.subtype}].insert(tag);
  s.entities.add(std::move(e));
  return tag;
}

Entity& require(tag_t tag, const char* what) {
  Entity* e = find(tag);
  if (!e) ERROR_raise(kSevereErrorCode, __FILE__, __LINE__, std::string(what) + ": no entity with tag " + std::to_string(tag));
  return *e;
}

}  // namespace

// Every creator starts from an entity of a type, a subtype and a name.
namespace {
Entity entity(int type, int subtype, const std::string& name) {
  Entity e;
  e.type = type;
  e.subtype = subtype;
  e.name = name;
  return e;
}
}  // namespace

tag_t create_entity(int type, int subtype, const std::string& name) { return add(entity(type, subtype, name)); }

tag_t create_feature_record(int detail, const std::string& name) {
  Entity e = entity(ENTITY_SOLID, SOLID_BODY, name);
  e.detail = detail > 0 ? detail : 1;
  return add(std::move(e));
}

tag_t create_group(const std::vector<tag_t>& members, const std::string& name) {
  Entity e = entity(ENTITY_GROUP, 0, name);
  e.members = members;
  return add(std::move(e));
}

void add_group_member(tag_t group, tag_t member) {
  Entity& e = require(group, "add_group_member");
  if (e.type != ENTITY_GROUP)
    ERROR_raise(kSevereErrorCode, __FILE__, __LINE__,
                "add_group_member: tag " + std::to_string(group) + " is not a group");
  e.members.push_back(member);
}

tag_t create_point(const Vec3& p, const std::string& name) {
  Entity e = entity(ENTITY_POINT, 0, name);
  e.point = p;
  return add(std::move(e));
}

tag_t create_line(const Vec3& a, const Vec3& b, const std::string& name) {
  Entity e = entity(ENTITY_LINE, 0, name);
  e.curve = Curve::line(a, b);
  return add(std::move(e));
}

tag_t create_arc(const Vec3& centre, double radius, double t0, double t1, const std::string& name) {
  Entity e = entity(ENTITY_ARC, 0, name);
  e.curve = Curve::arc(centre, {1, 0, 0}, {0, 1, 0}, radius, t0, t1);
  return add(std::move(e));
}

// Directions and datum planes: a point and a vector.
tag_t create_direction(const Vec3& origin, const Vec3& vector, const std::string& name) {
  Entity e = entity(ENTITY_DIRECTION, 0, name);
  e.point = origin;
  e.vector = vector;
  return add(std::move(e));
}

tag_t create_plane(const Vec3& origin, const Vec3& normal, const std::string& name) {
  Entity e = entity(ENTITY_DATUM_PLANE, 0, name);
  e.point = origin;
  e.vector = normal;
  return add(std::move(e));
}

tag_t create_edge(const Curve& curve, int curve_class, const std::string& name) {
  Entity e = entity(ENTITY_SOLID, SOLID_EDGE, name);
  e.curve = curve;
  e.curve_class = curve_class;
  return add(std::move(e));
}

tag_t create_face(const Surface& surface, const std::string& name) {
  Entity e = entity(ENTITY_SOLID, SOLID_FACE, name);
  e.surface = surface;
  return add(std::move(e));
}

void set_face_loops(tag_t face, std::vector<std::vector<tag_t>> loops) {
  Entity* e = find(face);
  if (!e || e->type != ENTITY_SOLID || e->subtype != SOLID_FACE)
    throw std::invalid_argument("set_face_loops: tag " + std::to_string(face) + " names no face");
  EdgeFaceIndex& index = part_state().edge_faces;
  for (const auto& loop : e->loops)
    for (tag_t edge : loop) index.remove(edge, face);
  e->loops = std::move(loops);
  for (const auto& loop : e->loops)
    for (tag_t edge : loop) index.add(edge, face);
}

void set_body(tag_t body, const std::vector<tag_t>& faces_and_edges) {
  auto& bodies = part_state().body_of;
  for (tag_t tag : faces_and_edges) {
    if (!exists(tag)) continue;
    if (tag >= bodies.size()) {
      if (body == NULL_TAG) continue;
      bodies.resize(std::max<std::size_t>(tag + 1, 2 * bodies.size()), NULL_TAG);
    }
    bodies[tag] = body;
  }
}

tag_t create_note(const Vec3& at, const std::string& text, const std::string& name, int subtype) {
  Entity e = entity(ENTITY_DRAFTING, subtype, name);
  e.point = at;
  e.set_text(text);
  return add(std::move(e));
}

Entity* find(tag_t tag) { return part_state().entities.find(tag); }

namespace {
// The record's kind and the start of its curve.
void ask_first_lines(const Entity* entity) {
  const auto* record = reinterpret_cast<const char*>(entity);
  host::ask_line_ahead(record);
  host::ask_line_ahead(record + 64);  // the record is aligned to 128: the pair's second line
}
}  // namespace

void ask_curve_ahead(tag_t tag) {
  if (const Entity* entity = find(tag)) ask_first_lines(entity);
}

bool find_kind(tag_t tag, int* type, int* subtype) { return part_state().entities.kind(tag, type, subtype); }

PartReader::PartReader() : store_(&part_state().entities) {}

FoundEntity PartReader::find(tag_t tag) const { return store_->find_with_kind(tag); }

void PartReader::ask_ahead(tag_t tag) const {
  const FoundEntity found = find(tag);
  if (!found.entity) return;
  switch (found.type) {
    case ENTITY_POINT:
    case ENTITY_DIRECTION:
    case ENTITY_DATUM_PLANE:
    case ENTITY_DRAFTING:
      host::ask_line_ahead(&found.entity->point);  // one line: the walk reads no other
      return;
    case ENTITY_SOLID:
      if (found.subtype == SOLID_FACE) {
        // Its kind (first line) and its surface, the lines a walk that
        // evaluates it reads; not the curve's line between them.
        host::ask_line_ahead(found.entity);
        host::ask_lines_ahead(&found.entity->surface, sizeof(Surface));
        return;
      }
      ask_first_lines(found.entity);
      return;
    default:
      ask_first_lines(found.entity);
  }
}

const Curve* find_curve(tag_t tag) {
  const Entity* e = find(tag);
  if (!e) return nullptr;
  return has_curve(e->type, e->subtype) ? &e->curve : nullptr;
}

tag_t find_by_name(const std::string& name) { return next_by_name(name, NULL_TAG); }

tag_t next_by_name(const std::string& name, tag_t after) {
  if (name.empty()) return NULL_TAG;
  return part_state().entities.first_after(after, [&name](const Entity& e) { return e.name == name; });
}

bool exists(tag_t tag) { return find(tag) != nullptr; }
void delete_entity(tag_t tag) {
  PartState& s = part_state();
  const Entity* e = s.entities.find(tag);
  if (!e) return;
  s.by_type[e->type].erase(tag);
  s.by_type_subtype[{e->type, e->subtype}].erase(tag);
  s.entities.erase(tag);
}
std::size_t entity_count() { return part_state().entities.size(); }
std::vector<tag_t> entities_of_type(int type, int subtype) {
  const auto& index = part_state().by_type_subtype;
  const auto kind = index.find({type, subtype});
  if (kind == index.end()) return {};
  return kind->second.tags();
}
std::vector<tag_t> entities_of_type(int type) {
  const auto& index = part_state().by_type;
  const auto kind = index.find(type);
  if (kind == index.end()) return {};
  return kind->second.tags();
}
namespace {
// The first entity of the type after the tag `after` (0: the first), in tag order.
tag_t next_of_type(int type, tag_t after) {
  const auto& index = part_state().by_type;
  const auto kind = index.find(type);
  if (kind == index.end()) return NULL_TAG;
  return kind->second.next_after(after);
}
}  // namespace
int update_count() { return part_state().updates; }

tag_t set_work_part(const std::string& file_name) {
  PartState& s = part_state();
  s.work_part = file_name.empty() ? NULL_TAG : host::new_tag();
  s.work_part_file = file_name;
  return s.work_part;
}

}  // namespace host::geom

tag_t PART_ask_work_part() { return host::geom::part_state().work_part; }

int PART_ask_units() { return host::geom::part_state().work_part_units; }

void host::set_part_units(int units) {
  if (units != PART_UNITS_MM && units != PART_UNITS_INCH) {
    ERROR_note(__FILE__, __LINE__,
               "The work part's units are inch (" + std::to_string(PART_UNITS_INCH) + ") or metric (" +
                   std::to_string(PART_UNITS_MM) + "), not " + std::to_string(units) + "; they stay as they were");
    return;
  }
  host::geom::part_state().work_part_units = units;
}

std::string PART_ask_display_name(tag_t part, int kind) {
  const auto& s = host::geom::part_state();
  if (part == NULL_TAG) return "";
  // Besides the work part, a loaded component part of its assembly.
  const std::string file = part == s.work_part ? s.work_part_file : host::geom::loaded_component_part_file(part);
  if (kind != PART_DISPLAY_FILE_NAME) return file;
  const std::size_t slash = file.find_last_of("/\\");
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

using host::geom::Entity;

namespace {

// The types of the CAM core's objects (host::geom::set_object_types).
constinit host::geom::ObjectTypes object_types;

// The subtype of a machining object (type 105); 0 for any other tag.
int machining_subtype(tag_t tag) { return object_types.machining_subtype ? object_types.machining_subtype(tag) : 0; }

tag_t next_machining_object(tag_t after) {
  for (tag_t tag = OM_ask_next_object_tag(after); tag; tag = OM_ask_next_object_tag(tag))
    if (machining_subtype(tag)) return tag;
  return NULL_TAG;
}

}  // namespace

int RM_ask_entity_type_and_subtype(tag_t tag, int* type, int* subtype) {
  *type = 0;
  *subtype = 0;
  if (const int machining = machining_subtype(tag)) {
    *type = ENTITY_MACHINING_OBJECT;
    *subtype = machining;
    return 0;
  }
  if (host::geom::part_state().entities.kind(tag, type, subtype)) return 0;
  return object_types.object_type && object_types.object_type(tag, type, subtype) ? 0 : 1;
}

void host::geom::set_object_types(const ObjectTypes& types) { object_types = types; }

int RM_ask_entity_type(tag_t tag) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  return type;
}

int RM_ask_display_data(tag_t tag, RM_display_data_s* data) {
  if (!data) return 1;
  const Entity* e = host::geom::find(tag);
  for (int i = 0; i < host::geom::kEntityDisplayFields; ++i) data->fields[i] = e ? e->display_field(i) : 0;
  return e ? 0 : 1;
}

int RM_ask_entity_state(tag_t tag) {
  const Entity* e = host::geom::find(tag);
  return e ? e->state : 0;
}

bool SMART_is_smart_object(tag_t tag) {
  const Entity* e = host::geom::find(tag);
  return e && e->smart;
}

int SO_ask_visibility_option(tag_t tag) {
  const Entity* e = host::geom::find(tag);
  return e ? e->visibility_option : 0;
}

namespace {

// String user attributes by object, each object's in the order first set.
struct UserAttributes {
  std::map<tag_t, std::vector<std::pair<std::string, std::string>>> strings;
};

const std::pair<std::string, std::string>* user_attribute(tag_t object, int kind, int index) {
  if (kind != ES_ATTRIBUTE_STRING || index < 0) return nullptr;
  const auto& all = host::context().slot<UserAttributes>().strings;
  auto it = all.find(object);
  if (it == all.end() || index >= static_cast<int>(it->second.size())) return nullptr;
  return &it->second[static_cast<std::size_t>(index)];
}

}  // namespace

int ES_find_attribute_count(tag_t object, int kind) {
  if (kind != ES_ATTRIBUTE_STRING) return 0;
  const auto& all = host::context().slot<UserAttributes>().strings;
  auto it = all.find(object);
  return it == all.end() ? 0 : static_cast<int>(it->second.size());
}

bool ES_read_attribute_title(tag_t object, int kind, int index, std::string* title) {
  const auto* attribute = user_attribute(object, kind, index);
  if (!attribute || !title) return false;
  *title = attribute->first;
  return true;
}

bool ES_read_attribute_value(tag_t object, int kind, int index, std::string* value) {
  const auto* attribute = user_attribute(object, kind, index);
  if (!attribute || !value) return false;
  *value = attribute->second;
  return true;
}

void ES_set_string_attribute(tag_t object, const std::string& title, const std::string& value) {
  auto& attributes = host::context().slot<UserAttributes>().strings[object];
  for (auto& [t, v] : attributes)
    if (t == title) {
      v = value;
      return;
    }
  attributes.emplace_back(title, value);
}

int ES_ask_entity_color(tag_t entity) {
  const host::geom::Entity* e = host::geom::find(entity);
  return e ? e->color : 0;
}

void ES_ask_coordinates_of_point(tag_t point, double xyz[3]) {
  host::geom::require(point, "ES_ask_coordinates_of_point").point.to(xyz);
}

void ES_ask_line_coords(tag_t line, double start[3], double end[3]) {
  const Entity& e = host::geom::require(line, "ES_ask_line_coords");
  e.curve.evaluate(e.curve.t0).point.to(start);
  e.curve.evaluate(e.curve.t1).point.to(end);
}

void EDGE_ask_vertices(tag_t edge, double start[3], double end[3]) { ES_ask_line_coords(edge, start, end); }

int PX_curve_ask_type(tag_t edge) {
  const Entity* e = host::geom::find(edge);
  return e ? e->curve_class : 0;
}

const char* PX_curve_class_token(int curve_class) {
  struct Token {
    int curve_class;
    const char* token;
  };
  static constexpr Token kTokens[] = {
      {PX_CURVE_LINE, "PX_CLASS_line"},          {PX_CURVE_CIRCLE, "PX_CLASS_circle"},
      {PX_CURVE_ELLIPSE, "PX_CLASS_ellipse"},    {PX_CURVE_INTERSECTION, "PX_CLASS_icurve"},
      {PX_CURVE_BCURVE, "PX_CLASS_bcurve"},      {PX_CURVE_TOLERANT, "PX_CLASS_tcurve"},
  };
  for (const auto& t : kTokens)
    if (t.curve_class == curve_class) return t.token;
  return "";
}

void OBJ_delete(tag_t tag) { host::geom::delete_entity(tag); }
void UPDATE_run() { ++host::geom::part_state().updates; }

int PART_ask_creation_color(int type) {
  auto& colours = host::geom::part_state().creation_colors;
  auto it = colours.find(type);
  return it == colours.end() ? 0 : it->second;
}
void PART_set_creation_color(int type, int color) { host::geom::part_state().creation_colors[type] = color; }
int OBJ_ask_color(tag_t object) {
  const host::geom::Entity* e = host::geom::find(object);
  return e ? e->color : 0;
}

tag_t RM_start_type_cycle_in_part(tag_t part, int type) {
  if (part == NULL_TAG || part != PART_ask_work_part()) return NULL_TAG;
  if (type == ENTITY_MACHINING_OBJECT) return next_machining_object(NULL_TAG);
  return host::geom::next_of_type(type, NULL_TAG);
}

bool PX_is_face_planar(tag_t face) { return PX_face_ask_type(face) == PX_FACE_PLANAR; }

namespace {
const Entity* kernel_face(tag_t face) {
  const Entity* e = host::geom::find(face);
  return e && e->type == ENTITY_SOLID && e->subtype == SOLID_FACE ? e : nullptr;
}
}  // namespace

std::vector<tag_t> KJ_BODY_ask_faces(tag_t body) {
  const Entity* e = host::geom::find(body);
  if (!e || e->type != ENTITY_SOLID || e->subtype != SOLID_BODY) return {};
  if (e->members.empty()) return host::geom::entities_of_type(ENTITY_SOLID, SOLID_FACE);
  std::vector<tag_t> faces;
  for (const tag_t member : e->members)
    if (kernel_face(member)) faces.push_back(member);
  return faces;
}

int KJ_BODY_pick_topols(tag_t body, const double origin[3], const double direction[3],
                        std::vector<KJ_pick_hit_s>* hits) {
  using host::geom::Vec3;
  hits->clear();
  const Vec3 d = Vec3::from(direction);
  const double len = host::geom::length(d);
  if (len <= 1e-10) return 0;
  const Vec3 unit = d * (1.0 / len), p = Vec3::from(origin);
  struct Found {
    double s;
    KJ_pick_hit_s hit;
  };
  std::vector<Found> found;
  for (const tag_t face : KJ_BODY_ask_faces(body)) {
    host::geom::SurfaceHit on[8];
    const int n = host::geom::intersect_line(kernel_face(face)->surface, p, unit, on, 8);
    for (int i = 0; i < n; ++i) {
      if (on[i].s < 0) continue;
      Found f{on[i].s, {}};
      f.hit.face = face;
      on[i].point.to(f.hit.point);
      found.push_back(f);
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.s < b.s; });
  for (const Found& f : found) hits->push_back(f.hit);
  return static_cast<int>(hits->size());
}

int HV_enpben(tag_t face, double box[4]) {
  const Entity* e = kernel_face(face);
  if (!e) return 1;
  box[0] = e->surface.u0, box[1] = e->surface.u1, box[2] = e->surface.v0, box[3] = e->surface.v1;
  return 0;
}

int SRF_PROPS_ask_normal(tag_t face, double u, double v, double normal[3]) {
  const Entity* e = kernel_face(face);
  if (!e) return 1;
  const host::geom::SurfacePoint at = e->surface.evaluate(u, v);
  const host::geom::Vec3 n = host::geom::cross(at.du, at.dv);
  const double len = host::geom::length(n);
  if (len <= 1e-12) return 1;
  (n * (1.0 / len)).to(normal);
  return 0;
}

int PX_face_ask_type(tag_t face) {
  const Entity* e = host::geom::find(face);
  if (!e || e->type != ENTITY_SOLID || e->subtype != SOLID_FACE) return 0;
  switch (e->surface.kind) {
    case host::geom::Surface::Kind::Plane: return PX_FACE_PLANAR;
    case host::geom::Surface::Kind::Cylinder: return PX_FACE_CYLINDRICAL;
    case host::geom::Surface::Kind::Bump: return PX_FACE_BSURFACE;
    case host::geom::Surface::Kind::Sphere: return PX_FACE_SPHERICAL;
  }
  return 0;
}

tag_t RM_cycle_by_type(tag_t part, int type, tag_t object) {
  if (part == NULL_TAG || part != PART_ask_work_part()) return NULL_TAG;
  if (type == ENTITY_MACHINING_OBJECT) return next_machining_object(object);
  return host::geom::next_of_type(type, object);
}

tag_t ES_cycle_entities_by_subtype(tag_t part, int type, int subtype, tag_t previous) {
  tag_t next = previous == NULL_TAG ? RM_start_type_cycle_in_part(part, type) : RM_cycle_by_type(part, type, previous);
  for (; next != NULL_TAG; next = RM_cycle_by_type(part, type, next)) {
    const Entity* e = host::geom::find(next);
    const int found = type == ENTITY_MACHINING_OBJECT ? machining_subtype(next) : e ? e->subtype : -1;
    if (found == subtype) return next;
  }
  return NULL_TAG;
}

std::string OBJ_ask_name(tag_t object) {
  const host::geom::Entity* e = host::geom::find(object);
  return e ? e->name : std::string();
}

bool SUP_ask_suppress_frec(tag_t feature) {
  const host::geom::Entity* e = host::geom::find(feature);
  return e && e->type == ENTITY_SOLID && e->subtype == SOLID_BODY && e->detail > 0 && e->suppressed;
}

void SUP_set_suppress_frec(tag_t feature, bool suppressed) {
  host::geom::Entity* e = host::geom::find(feature);
  if (e && e->type == ENTITY_SOLID && e->subtype == SOLID_BODY && e->detail > 0) e->suppressed = suppressed;
}

std::vector<tag_t> MODL_ask_edge_faces(tag_t edge) {
  std::vector<tag_t> faces;
  host::geom::part_state().edge_faces.for_each(edge, [&faces](tag_t face) {
    if (host::geom::exists(face)) faces.push_back(face);
  });
  return faces;
}

std::vector<tag_t> MODL_ask_adjacent_faces(tag_t face) {
  std::vector<tag_t> adjacent;
  const host::geom::Entity* e = host::geom::find(face);
  if (!e || e->type != ENTITY_SOLID || e->subtype != SOLID_FACE) return adjacent;
  for (const auto& loop : e->loops)
    for (tag_t edge : loop)
      for (tag_t other : MODL_ask_edge_faces(edge))
        if (other != face && std::find(adjacent.begin(), adjacent.end(), other) == adjacent.end())
          adjacent.push_back(other);
  return adjacent;
}

tag_t MODL_ask_body_of(tag_t face_or_edge) {
  const auto& bodies = host::geom::part_state().body_of;
  const tag_t body = face_or_edge < bodies.size() ? bodies[face_or_edge] : NULL_TAG;
  return host::geom::exists(body) ? body : NULL_TAG;
}
