// The CAM core's cut-level class: the levels a milling operation cuts in
// depth. An object holds ranges from the top level down to the deepest range
// bottom; each range is split into cut levels by its depth per cut (its own
// local depth, else the object's global depth). Ranges come from the cavity
// (Auto Generate, one range down to each critical depth), from the user
// (User Defined), or form one single range from the top level to the bottom
// (Single, kept in a ring of its own).
//
// It is a descriptor class: callers reach every operation through the
// object's table (CLV_ask_descriptor; derived classes copy it), by entry
// number. The inline helpers below call the entries through the object's own
// table, so a derived class's overrides are honoured.
#pragma once

#include <cstddef>

#include "host/object.hpp"

struct CMEM_pool_s;
struct RING_header_s;
struct RING_node_s;

constexpr int CLV_kClassNumber = 111;
constexpr std::size_t CLV_kEntries = 115;
using CLV_descriptor_s = DescriptorTable<CLV_kEntries>;

enum CLV_range_type_t : int { CLV_RANGE_AUTO = 0, CLV_RANGE_USER = 1, CLV_RANGE_SINGLE = 2 };
enum CLV_levels_type_t : int { CLV_LEVELS_CONSTANT = 0, CLV_LEVELS_BOTTOM_ONLY = 1, CLV_LEVELS_OPTIMIZED = 2 };
// Kinds of the levels handed to a level callback.
enum CLV_level_kind_t : int { CLV_LEVEL_BOTTOM = 0, CLV_LEVEL_CUT = 1, CLV_LEVEL_TOP_OFF = 2 };
// Range definition kind of a range given by a point.
constexpr int CLV_DEFINED_BY_POINT = 4;
constexpr int CLV_kMaxCriticalDepths = 16;
// The most levels the core counts in one range, and in all ranges together:
// a range that a depth per cut would split finer is counted (and cut) with
// this many levels, and the last level numbers stop there.
constexpr int CLV_kMaxLevels = 1000000;
// Ring data kind of a range node.
constexpr int CLV_RANGE_KIND = 3180;

// One range, the record of a ring node.
struct CLV_range_s {
  int definition = CLV_DEFINED_BY_POINT;
  double point[3] = {0, 0, 0};  // the range bottom
  double local_depth = 0.0;     // 0: the global depth per cut (always 0 for the top level)
  unsigned int tag = 0;         // the object the point comes from; 0 none
  // Kept by the core (renumbered when a range changes): the range number
  // (0 the top level), its number of levels and the number of its last
  // level, with what they were computed from.
  int number = 0;
  int levels = 0;
  int last_level = 0;
  double numbered_height = 0.0, numbered_above = 0.0, numbered_depth = 0.0;
};

// What the levels belong to: an object whose entry 55 answers its ring of
// geometry items (CAMGEOM list nodes); the ring may be null.
struct CLV_geometry_holder_s {
  DescriptorWord* descriptor;
  RING_header_s* geometry;
};
using CLV_geometry_holder_descriptor_s = DescriptorTable<56>;
CLV_geometry_holder_descriptor_s* CLV_geometry_holder_ask_descriptor();
inline RING_header_s* CLV_geometry_holder_ask_geometry(CLV_geometry_holder_s* holder) {
  using Fn = RING_header_s* (*)(CLV_geometry_holder_s*);
  return reinterpret_cast<Fn>(holder->descriptor[55].operation)(holder);
}

struct CLV_s {
  DescriptorWord* descriptor;
  CMEM_pool_s* pool;
  double global_depth;
  RING_header_s* ranges;  // range types 0 and 1
  RING_header_s* single;  // range type 2: the top level, then the range bottom
  int levels_type;
  int range_type;
  int top_off;  // top off critical depths
  double region_top, region_bottom;
  double top_offset, bottom_offset;
  double axis[3];    // the tool axis (unit)
  double origin[3];  // the point the default ranges stand on (the region's centre)
  CLV_geometry_holder_s* geometry;
  int critical_count;
  double critical[CLV_kMaxCriticalDepths];  // heights of the critical depths (floors)
  int user_defined;  // ranges were defined by the user since the last regeneration
};

void CLV_init_class();
CLV_descriptor_s* CLV_ask_descriptor();

// The level callback of entry 86.
using CLV_level_fn = void (*)(void* object, const double point[3], int kind, bool line, void* data);

// Entry signatures (each takes the object first).
namespace clv_entry {
using list = void (*)(CLV_s*);                                                             // 1
using destroy = void (*)(CLV_s*);                                                          // 2
using copy = void (*)(const CLV_s* source, CLV_s* target);                                 // 24
using init = void (*)(CLV_s*, CMEM_pool_s*);                                               // 48
using ask_bool = bool (*)(const CLV_s*);                                                   // 49, 50
using ask_two = void (*)(const CLV_s*, double*, double*);                                  // 55, 56
using ask_vector = void (*)(const CLV_s*, double[3]);                                      // 67
using ask_directions = void (*)(const CLV_s*, double[3], double[3]);                       // 69
using count = int (*)(const CLV_s*);                                                       // 70
using range_number = int (*)(const CLV_s*, RING_node_s*, int* levels, int* last_level);    // 72
using node_point = void (*)(const CLV_s*, RING_node_s*, double[3]);                        // 76
using ask_local = double (*)(const CLV_s*, RING_node_s*);                                  // 77, 98, 101
using set_local = void (*)(CLV_s*, RING_node_s*, double);                                  // 78
using insert = RING_node_s* (*)(CLV_s*, const double[3], int, double, unsigned, bool, bool*);  // 80
using act = void (*)(CLV_s*);                                                              // 83, 89
using move = RING_node_s* (*)(CLV_s*, RING_node_s*, const double[3], int, double, unsigned, bool*);  // 84
using walk = void (*)(CLV_s*, RING_node_s* from, RING_node_s* to, CLV_level_fn, bool line, void* data);  // 86
using remove = void (*)(CLV_s*, RING_node_s*);                                             // 87
using node = RING_node_s* (*)(const CLV_s*);                                               // 91, 92
using step = RING_node_s* (*)(const CLV_s*, RING_node_s*);                                 // 95, 96
using height = double (*)(const CLV_s*, const double[3]);                                  // 100
using accept = bool (*)(const CLV_s*, unsigned tag, double point[3]);                      // 103
using set_int = void (*)(CLV_s*, int);                                                     // 107, 108
using set_real = void (*)(CLV_s*, double);                                                 // 109
}  // namespace clv_entry

template <class Fn>
Fn CLV_entry(const void* object, int entry) {
  return reinterpret_cast<Fn>(static_cast<const CLV_s*>(object)->descriptor[entry].operation);
}

// Calls through the object's table.
inline void CLV_list(CLV_s* o) { CLV_entry<clv_entry::list>(o, 1)(o); }
inline void CLV_destroy(CLV_s* o) { CLV_entry<clv_entry::destroy>(o, 2)(o); }
inline void CLV_copy(const CLV_s* source, CLV_s* target) { CLV_entry<clv_entry::copy>(source, 24)(source, target); }
inline bool CLV_is_displayable(const CLV_s* o) { return CLV_entry<clv_entry::ask_bool>(o, 49)(o); }
inline bool CLV_would_remove_user_ranges(const CLV_s* o) { return CLV_entry<clv_entry::ask_bool>(o, 50)(o); }
inline void CLV_ask_region(const CLV_s* o, double* top, double* bottom) {
  CLV_entry<clv_entry::ask_two>(o, 55)(o, top, bottom);
}
inline void CLV_ask_region_offsets(const CLV_s* o, double* top, double* bottom) {
  CLV_entry<clv_entry::ask_two>(o, 56)(o, top, bottom);
}
inline void CLV_ask_tool_axis(const CLV_s* o, double axis[3]) { CLV_entry<clv_entry::ask_vector>(o, 67)(o, axis); }
inline void CLV_ask_display_directions(const CLV_s* o, double u[3], double v[3]) {
  CLV_entry<clv_entry::ask_directions>(o, 69)(o, u, v);
}
inline int CLV_ask_node_count(const CLV_s* o) { return CLV_entry<clv_entry::count>(o, 70)(o); }
inline int CLV_ask_range_number(const CLV_s* o, RING_node_s* n, int* levels, int* last_level) {
  return CLV_entry<clv_entry::range_number>(o, 72)(o, n, levels, last_level);
}
inline void CLV_ask_range_point(const CLV_s* o, RING_node_s* n, double p[3]) {
  CLV_entry<clv_entry::node_point>(o, 76)(o, n, p);
}
inline double CLV_ask_local_depth(const CLV_s* o, RING_node_s* n) { return CLV_entry<clv_entry::ask_local>(o, 77)(o, n); }
inline void CLV_set_local_depth(CLV_s* o, RING_node_s* n, double d) { CLV_entry<clv_entry::set_local>(o, 78)(o, n, d); }
inline RING_node_s* CLV_insert_range(CLV_s* o, const double p[3], int kind, double local, unsigned tag, bool flag,
                                     bool* changed) {
  return CLV_entry<clv_entry::insert>(o, 80)(o, p, kind, local, tag, flag, changed);
}
inline void CLV_rebuild_defaults(CLV_s* o) { CLV_entry<clv_entry::act>(o, 83)(o); }
inline RING_node_s* CLV_move_range(CLV_s* o, RING_node_s* n, const double p[3], int kind, double local, unsigned tag,
                                   bool* changed) {
  return CLV_entry<clv_entry::move>(o, 84)(o, n, p, kind, local, tag, changed);
}
inline void CLV_walk_levels(CLV_s* o, RING_node_s* from, RING_node_s* to, CLV_level_fn fn, bool line, void* data) {
  CLV_entry<clv_entry::walk>(o, 86)(o, from, to, fn, line, data);
}
inline void CLV_delete_range(CLV_s* o, RING_node_s* n) { CLV_entry<clv_entry::remove>(o, 87)(o, n); }
inline void CLV_remove_all(CLV_s* o) { CLV_entry<clv_entry::act>(o, 89)(o); }
inline RING_node_s* CLV_ask_top_node(const CLV_s* o) { return CLV_entry<clv_entry::node>(o, 91)(o); }
inline RING_node_s* CLV_ask_last_node(const CLV_s* o) { return CLV_entry<clv_entry::node>(o, 92)(o); }
inline RING_node_s* CLV_ask_previous(const CLV_s* o, RING_node_s* n) { return CLV_entry<clv_entry::step>(o, 95)(o, n); }
inline RING_node_s* CLV_ask_next(const CLV_s* o, RING_node_s* n) { return CLV_entry<clv_entry::step>(o, 96)(o, n); }
inline double CLV_ask_initial_depth(const CLV_s* o, RING_node_s* n) { return CLV_entry<clv_entry::ask_local>(o, 98)(o, n); }
inline double CLV_ask_point_height(const CLV_s* o, const double p[3]) { return CLV_entry<clv_entry::height>(o, 100)(o, p); }
inline double CLV_ask_range_height(const CLV_s* o, RING_node_s* n) { return CLV_entry<clv_entry::ask_local>(o, 101)(o, n); }
inline bool CLV_accept_pick(const CLV_s* o, unsigned tag, double point[3]) {
  return CLV_entry<clv_entry::accept>(o, 103)(o, tag, point);
}
inline void CLV_set_range_type(CLV_s* o, int type) { CLV_entry<clv_entry::set_int>(o, 107)(o, type); }
inline void CLV_set_top_off(CLV_s* o, int on) { CLV_entry<clv_entry::set_int>(o, 108)(o, on); }
inline void CLV_set_global_depth(CLV_s* o, double depth) { CLV_entry<clv_entry::set_real>(o, 109)(o, depth); }

// The record of a range node; null for a node of another kind.
CLV_range_s* CLV_range_of(RING_node_s* node);

// Host side: a cut-level object of this class in the pool (entry 48), with
// its region (top and bottom heights along the axis, their offsets), the
// tool axis, the point the default ranges stand on, the critical depths
// (heights, any order; at most CLV_kMaxCriticalDepths are kept) and the
// global depth per cut; its ranges are generated for the range type.
struct CLV_setup_s {
  double region_top = 0.0, region_bottom = 0.0;
  double top_offset = 0.0, bottom_offset = 0.0;
  double axis[3] = {0, 0, 1};
  double origin[3] = {0, 0, 0};
  double global_depth = 1.0;
  int range_type = CLV_RANGE_AUTO;
  int levels_type = CLV_LEVELS_CONSTANT;
  int critical_count = 0;
  const double* critical = nullptr;
  CLV_geometry_holder_s* geometry = nullptr;
};
CLV_s* CLV_create(CMEM_pool_s* pool, const CLV_setup_s& setup);
// A geometry holder in the pool over the ring (may be null).
CLV_geometry_holder_s* CLV_create_geometry_holder(CMEM_pool_s* pool, RING_header_s* geometry);
