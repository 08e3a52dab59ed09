// The wire-EDM operation stand-in: its values as parameter attributes (so
// that they inherit and are undone like every attribute), the update
// request, and the wire-EDM feature with its geometry pool.
#include "host/cam/wire_edm.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/events.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "wire_edm_internal.hpp"

namespace {

// State per host context, mostly keyed by object tag. The maps for kinds, feed sets and feed
// indices hold values given through the host::cam setters; an object without an entry gets the
// fallback of the function that reads it.
struct WireEdmState {
  int feed_builders = 0;  // alive now
  std::map<std::uint32_t, int> update_requests;
  std::map<std::uint32_t, ZQS::Cam::IWedmFeatureGeom> feature_geom;
  std::set<WEOP_feature_s*> features;
  std::uint32_t next_feature = 1;
  std::map<std::uint32_t, int> kinds;
  std::map<std::uint32_t, int> feed_sets;
  std::map<std::uint32_t, std::vector<int>> feed_indices;
  // Only remembered for OPRGetOperationMemoryPool; this code neither creates nor frees it.
  CMEM_pool_s* operation_pool = nullptr;
  // Pass records of lists made without a pool (they live with the context).
  std::deque<WE_UDE_pass_s> loose_records;
};
WireEdmState& wire_edm_state() { return host::context().slot<WireEdmState>(); }


int wedm_clamped(int value, int low, int high) { return std::clamp(value, low, high); }

// Guards the array functions below: the object must be a wire-EDM operation, and the attribute
// must be defined and hold exactly the list type that is about to be read or written.
bool wedm_array_attribute(const ZQS::PARAM* operation, int attribute, ZQS::PARAM_att_type_t type) {
  return WEOP_is_wire_edm(operation) && operation->defines(attribute) && operation->ask_att_type(attribute) == type;
}
// 274 and 275 hold the 29 rows of the variable stepover table.
bool wedm_array_count_ok(int attribute, int count) {
  // Only the two stepover attributes have an upper limit; other arrays may have any count from 0
  // up.
  if (count < 0) return false;
  if (attribute == WEOP_ATT_STEPOVER_SIZES || attribute == WEOP_ATT_STEPOVER_PASSES)
    return count <= WEOP_kStepoverRows;
  return true;
}
// Returns the number held, not the number copied, so a caller can ask with null values for the
// size first. With 5 held and max 3 it copies 3 and returns 5. A max of 0 or less copies nothing.
template <class T>
int wedm_copy_out(const std::vector<T>& held, T* values, int max) {
  const int count = static_cast<int>(held.size());
  if (values)
    for (int k = 0; k < std::min(count, max); ++k) values[k] = held[static_cast<std::size_t>(k)];
  return count;
}

// The index is both the attribute id of the feed on the method and the position in the builder's
// value and unit arrays, so the range is checked in one place.
bool wedm_feed_index_ok(const ZQS::PARAM* method, int index) {
  return WEDM_is_method(method) && index >= WEDM_kFirstFeedIndex && index <= WEDM_kLastFeedIndex;
}

// Linear search for the first record with this pass and selector. The test against the last node
// ends the walk even if that node links on to the first; null ends it as well.
WE_UDE_pass_s* pass_record(const RING_header_s* list, int pass, int which) {
  for (RING_node_s* node = list ? list->first : nullptr; node; node = node->next) {
    auto* record = static_cast<WE_UDE_pass_s*>(node->app_data);
    if (record && record->pass == pass && record->which == which) return record;
    if (node == list->last) break;
  }
  return nullptr;
}
constexpr int kPassRecordKind = 815;
// The record takes its memory from the list's pool if there is one, so it ends with that pool.
// Otherwise it goes into the context's deque, which does not move earlier records that ring nodes
// point to.
WE_UDE_pass_s* new_pass_record(RING_header_s* list, int pass, int which) {
  WE_UDE_pass_s* record = list->pool ? HOST_POOL_NEW(WE_UDE_pass_s, list->pool)
                                     : &wire_edm_state().loose_records.emplace_back();
  if (!record) return nullptr;
  record->pass = pass;
  record->which = which;
  RING_append(list, kPassRecordKind, record);
  return record;
}
// Finds or creates the record, after checking the key: the selector must be 1 or 2 and the pass
// either -1 or at least 1. Pass 0 or selector 3 gives null and adds nothing to the list.
WE_UDE_pass_s* pass_record_for_write(RING_header_s* list, int pass, int which) {
  if (!list || (which != 1 && which != 2) || (pass < 1 && pass != -1)) return nullptr;
  WE_UDE_pass_s* record = pass_record(list, pass, which);
  return record ? record : new_pass_record(list, pass, which);
}

constexpr int kWedmPartBoundaries = 3003;

}  // namespace

bool WEOP_is_wire_edm(const ZQS::PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_WEOP); }

// The -1 for other objects stays apart from a cut type of 0.
int WEOP__ask_cut_type(const ZQS::PARAM* operation) {
  return WEOP_is_wire_edm(operation) ? operation->wire_cut_type : -1;
}

// Asks only whether the attribute is defined, not for the operation class, so any object that has
// the attribute answers. Null or an object without it gives 2, the lowest value the setter
// accepts.
int WEOP__ask_axis_type(const ZQS::PARAM* operation) {
  return operation && operation->defines(WEOP_ATT_AXIS_TYPE) ? operation->ask_int(WEOP_ATT_AXIS_TYPE) : 2;
}
bool WEOP__set_axis_type(ZQS::PARAM* operation, int axis_type) {
  if (!WEOP_is_wire_edm(operation) || axis_type < 2 || axis_type > 4) return false;
  operation->set_int(WEOP_ATT_AXIS_TYPE, axis_type);
  return true;
}

WEDM_FLAG_VALUE(cutoff_flag, WEOP_ATT_CUTOFF_FLAG)
WEDM_FLAG_VALUE(backburn_flag, WEOP_ATT_BACKBURN_FLAG)
WEDM_FLAG_VALUE(roughpass_flag, WEOP_ATT_ROUGHPASS_FLAG)
WEDM_FLAG_VALUE(overlap_flag, WEOP_ATT_OVERLAP_FLAG)
int WEOP__ask_cut_direction(const ZQS::PARAM* o) { return wedm_att::ask_int(o, WEOP_ATT_CUT_DIRECTION); }
// A direction outside 0 to 2 is dropped and the former one stays.
void WEOP__set_cut_direction(ZQS::PARAM* o, int direction) {
  if (direction >= 0 && direction <= 2) wedm_att::set_int(o, WEOP_ATT_CUT_DIRECTION, direction);
}

WEDM_LENGTH_VALUE(lower_plane, WEOP_ATT_LOWER_PLANE)
WEDM_LENGTH_VALUE(upper_plane, WEOP_ATT_UPPER_PLANE)
WEDM_LENGTH_VALUE(backburn_distance, WEOP_ATT_BACKBURN_DISTANCE)
WEDM_LENGTH_VALUE(cutoff_distance, WEOP_ATT_CUTOFF_DISTANCE)
WEDM_LENGTH_VALUE(cutoff_stock, WEOP_ATT_CUTOFF_STOCK)
WEDM_LENGTH_VALUE(nocore_stock, WEOP_ATT_NOCORE_STOCK)
WEDM_LENGTH_VALUE(overlap_distance, WEOP_ATT_OVERLAP_DISTANCE)

WEDM_INT_VALUE(finish_passes, WEOP_ATT_FINISH_PASSES)
WEDM_INT_VALUE(rough_passes, WEOP_ATT_ROUGH_PASSES)

// ---- values of the wire-EDM sub-dialogs -------------------------------------------------------

// The methods are kept as the core keeps them: a value outside 0-2 is held
// (the dialogs show it as a defined choice).
WEDM_INT_VALUE(leadin_type, WEOP_ATT_LEADIN_TYPE)
WEDM_LENGTH_VALUE(leadin_distance, WEOP_ATT_LEADIN_DISTANCE)
WEDM_LENGTH_VALUE(leadin_cutcom, WEOP_ATT_LEADIN_CUTCOM)
WEDM_ANGLE_VALUE(leadin_cutcom_angle, WEOP_ATT_LEADIN_CUTCOM_ANGLE)
WEDM_ANGLE_VALUE(leadin_angle, WEOP_ATT_LEADIN_ANGLE)
WEDM_LENGTH_VALUE(leadin_radius, WEOP_ATT_LEADIN_RADIUS)
WEDM_ANGLE_VALUE(leadin_cir_angle, WEOP_ATT_LEADIN_CIR_ANGLE)
WEDM_INT_VALUE(leadout_type, WEOP_ATT_LEADOUT_TYPE)
WEDM_LENGTH_VALUE(leadout_distance, WEOP_ATT_LEADOUT_DISTANCE)
WEDM_LENGTH_VALUE(leadout_cutcom, WEOP_ATT_LEADOUT_CUTCOM)
WEDM_ANGLE_VALUE(leadout_cutcom_angle, WEOP_ATT_LEADOUT_CUTCOM_ANGLE)
WEDM_ANGLE_VALUE(leadout_angle, WEOP_ATT_LEADOUT_ANGLE)
WEDM_LENGTH_VALUE(leadout_radius, WEOP_ATT_LEADOUT_RADIUS)
WEDM_ANGLE_VALUE(leadout_cir_angle, WEOP_ATT_LEADOUT_CIR_ANGLE)
WEDM_FLAG_VALUE(leadout_sameas_leadin, WEOP_ATT_LEADOUT_SAMEAS_LEADIN)
int WEOP__ask_non_tilt_leadin(const ZQS::PARAM* o) {
  return wedm_att::flag(wedm_att::ask_int(o, WEOP_ATT_NON_TILT_LEADIN));
}
void WEOP__set_non_tilt_leadin(ZQS::PARAM* o, bool on) { wedm_att::set_int(o, WEOP_ATT_NON_TILT_LEADIN, on ? 1 : 0); }

WEDM_INT_VALUE(corner_control_mode, WEOP_ATT_CORNER_CONTROL_MODE)
WEDM_LENGTH_VALUE(loop_radius, WEOP_ATT_LOOP_RADIUS)
WEDM_ANGLE_VALUE(minloop_angle, WEOP_ATT_MINLOOP_ANGLE)
WEDM_ANGLE_VALUE(maxloop_angle, WEOP_ATT_MAXLOOP_ANGLE)
WEDM_LENGTH_VALUE(fillet_radius, WEOP_ATT_FILLET_RADIUS)
WEDM_ANGLE_VALUE(min_corner_angle, WEOP_ATT_MIN_CORNER_ANGLE)
WEDM_ANGLE_VALUE(max_corner_angle, WEOP_ATT_MAX_CORNER_ANGLE)
WEDM_FLAG_VALUE(do_filleting, WEOP_ATT_DO_FILLETING)

WEDM_INT_VALUE(cutcom_on_pos, WEOP_ATT_CUTCOM_ON_POS)
WEDM_FLAG_VALUE(cutcom_off, WEOP_ATT_CUTCOM_OFF)
WEDM_INT_VALUE(cutcom_off_pos, WEOP_ATT_CUTCOM_OFF_POS)

WEDM_INT_VALUE(arc_support, WEOP_ATT_ARC_SUPPORT)
WEDM_FLAG_VALUE(approach_with_wire, WEOP_ATT_APPROACH_WITH_WIRE)
WEDM_FLAG_VALUE(depart_with_wire, WEOP_ATT_DEPART_WITH_WIRE)


std::uint32_t WEOP__ask_start_of_path(const ZQS::PARAM* o) {
  return WEOP_is_wire_edm(o) ? OPR_ask_start_of_path(o) : 0;
}
std::uint32_t WEOP__ask_end_of_path(const ZQS::PARAM* o) { return WEOP_is_wire_edm(o) ? OPR_ask_end_of_path(o) : 0; }
int WEOP__ask_post_start_status(const ZQS::PARAM* o) { return WEOP_is_wire_edm(o) ? OPR_ask_status_of_start(o) : 0; }
int WEOP__ask_post_end_status(const ZQS::PARAM* o) { return WEOP_is_wire_edm(o) ? OPR_ask_status_of_end(o) : 0; }

// A kind set through set_wedm_kind wins. Otherwise the cut type is used, limited to 0 to 3: a cut
// type of 5 gives 3, and a negative one gives 0.
int WEOP__ask_wedm_kind(const ZQS::PARAM* o) {
  if (!WEOP_is_wire_edm(o)) return -1;
  const auto& kinds = wire_edm_state().kinds;
  const auto found = kinds.find(o->GetTag());
  return found != kinds.end() ? found->second : wedm_clamped(WEOP__ask_cut_type(o), 0, 3);
}
// Adds in long long so that two large counts cannot overflow an int. 2 rough and 3 finish passes
// give 5; a sum above 2147483647 is cut to that value, and a negative sum gives 0.
int WEOP__ask_num_passes(const ZQS::PARAM* o) {
  if (!WEOP_is_wire_edm(o)) return 0;
  const long long total = static_cast<long long>(WEOP__ask_rough_passes(o)) + WEOP__ask_finish_passes(o);
  return static_cast<int>(std::clamp<long long>(total, 0, 0x7fffffff));
}

// A wrong object, attribute or list type gives 0, the same answer as an empty array. The result is
// the full length, which may exceed max.
int WEOP__ask_real_array(const ZQS::PARAM* o, int attribute, double* values, int max) {
  if (!wedm_array_attribute(o, attribute, ZQS::PARAM_ATT_REAL_LIST)) return 0;
  return wedm_copy_out(o->ask_real_list(attribute), values, max);
}
// Everything is checked before the write, so a refused call leaves the stored array as it was. The
// new array replaces the old one completely; a count of 0 empties it and may come with null
// values.
bool WEOP__set_real_array(ZQS::PARAM* o, int attribute, const double* values, int count) {
  if (!wedm_array_attribute(o, attribute, ZQS::PARAM_ATT_REAL_LIST) || !wedm_array_count_ok(attribute, count) ||
      (count > 0 && !values))
    return false;
  // Null plus 0 is a valid range in C++, so the empty case needs no branch of its own.
  o->set_real_list(attribute, std::vector<double>(values, values + count));
  return true;
}
int WEOP__ask_int_array(const ZQS::PARAM* o, int attribute, int* values, int max) {
  if (!wedm_array_attribute(o, attribute, ZQS::PARAM_ATT_INT_LIST)) return 0;
  return wedm_copy_out(o->ask_int_list(attribute), values, max);
}
// Same contract as WEOP__set_real_array. The limit on stepover rows applies to whichever of the
// two attributes holds an integer list.
bool WEOP__set_int_array(ZQS::PARAM* o, int attribute, const int* values, int count) {
  if (!wedm_array_attribute(o, attribute, ZQS::PARAM_ATT_INT_LIST) || !wedm_array_count_ok(attribute, count) ||
      (count > 0 && !values))
    return false;
  o->set_int_list(attribute, std::vector<int>(values, values + count));
  return true;
}
int WEOP__ask_tag_array(const ZQS::PARAM* o, int attribute, std::uint32_t* values, int max) {
  if (!wedm_array_attribute(o, attribute, ZQS::PARAM_ATT_TAG_LIST)) return 0;
  return wedm_copy_out(o->ask_tag_list(attribute), values, max);
}
// Same checks again for tag lists. The tags are stored as given; whether they name existing
// objects is not looked at.
bool WEOP__set_tag_array(ZQS::PARAM* o, int attribute, const std::uint32_t* values, int count) {
  if (!wedm_array_attribute(o, attribute, ZQS::PARAM_ATT_TAG_LIST) || !wedm_array_count_ok(attribute, count) ||
      (count > 0 && !values))
    return false;
  o->set_tag_list(attribute, std::vector<ZQS::Tag>(values, values + count));
  return true;
}

// ---- feeds of a wire-EDM method ------------------------------------------------------------------

bool WEDM_is_method(const ZQS::PARAM* object) { return CAM_is_of_class(object, CAM_CLASS_WEDM_MTHD); }

int WEOP__ask_feed_mode(const ZQS::PARAM* m) { return WEDM_is_method(m) ? m->ask_int(WEOP_ATT_FEED_MODE) : 0; }
void WEOP__set_feed_mode(ZQS::PARAM* m, int mode) {
  if (WEDM_is_method(m)) m->set_int(WEOP_ATT_FEED_MODE, mode);
}
int WEOP__ask_output_unit(const ZQS::PARAM* m) { return WEDM_is_method(m) ? m->ask_int(WEOP_ATT_OUTPUT_UNIT) : 0; }
void WEOP__set_output_unit(ZQS::PARAM* m, int unit) {
  if (WEDM_is_method(m)) m->set_int(WEOP_ATT_OUTPUT_UNIT, unit);
}

// 350 is the feed set of a method until set_wedm_feed_set gives it another. Null gives 0.
int PARAM_ask_feed_set(const ZQS::PARAM* method) {
  if (!method) return 0;
  const auto& sets = wire_edm_state().feed_sets;
  const auto found = sets.find(method->GetTag());
  return found != sets.end() ? found->second : 350;
}

// Without indices of its own, a method reports the whole range from first to last feed index. As
// with the arrays, the result is the full number even if max is smaller.
int PARAM_get_feed_indices(const ZQS::PARAM* method, int* indices, int max) {
  if (!WEDM_is_method(method)) return 0;
  const auto& reported = wire_edm_state().feed_indices;
  const auto found = reported.find(method->GetTag());
  std::vector<int> all;
  for (int index = WEDM_kFirstFeedIndex; index <= WEDM_kLastFeedIndex; ++index) all.push_back(index);
  return wedm_copy_out(found != reported.end() ? found->second : all, indices, max);
}

// Rows run from 0 to 10. Feed sets 0 and 350 have all eleven active, 338 only rows 0, 6, 7 and 9,
// and an unknown set has none. For example, row 5 is active in 350 but not in 338.
bool PARAM_is_feed_index_active(int feed_set, int row) {
  if (row < 0 || row > 10) return false;
  switch (feed_set) {
    case 0:
    case 350: return true;
    case 338: return row == 0 || row == 6 || row == 7 || row == 9;
    default: return false;
  }
}

// The result tells whether method and index are valid, not whether a feed is stored: a valid index
// without a feed object gives true with value 0.0 and unit 0. The outputs are written on failure
// too, as zeros, so callers need not preset them.
bool PARAM_ask_wedm_feed(const ZQS::PARAM* method, int feed_index, double* value, int* unit) {
  const bool ok = wedm_feed_index_ok(method, feed_index);
  const auto feed = ok ? std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(method->ask_subobject(feed_index)) : nullptr;
  if (value) *value = feed ? feed->value() : 0.0;
  if (unit) *unit = feed ? feed->unit() : 0;
  return ok;
}

// Changes a copy and then puts it in place of the current feed, so other holders of the current
// shared object do not see it change. If the index has no feed yet, a new one is made.
bool PARAM_map_wedm_feed(ZQS::PARAM* method, double value, int unit, int feed_index) {
  if (!wedm_feed_index_ok(method, feed_index)) return false;
  const auto current = std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(method->ask_subobject(feed_index));
  auto written = current ? ZQS::CPARAM_feed_valueFactory::dup(*current) : std::make_shared<ZQS::CPARAM_feed_value>();
  written->set_value(value);
  written->set_unit(unit);
  method->set_subobject(feed_index, written);
  return true;
}

// Copies mode, unit and all feeds out of the method, so the public fields can be edited freely
// until Commit. The arrays are indexed by the feed index itself, not from zero.
ZQS::CamBuilder::FeedsWedmBuilder::FeedsWedmBuilder(PARAM* method) : method_(method) {
  OM_adopt_object(this, OM_ask_class_id("ZQS::OM::TaggedObject"));
  ++wire_edm_state().feed_builders;
  feed_mode = WEOP__ask_feed_mode(method);
  output_unit = WEOP__ask_output_unit(method);
  for (int index = WEDM_kFirstFeedIndex; index <= WEDM_kLastFeedIndex; ++index)
    PARAM_ask_wedm_feed(method, index, &values[index], &units[index]);
}

// The counter lives in the context, so it may only be touched while a context exists; a builder
// can be destroyed after that has gone.
ZQS::CamBuilder::FeedsWedmBuilder::~FeedsWedmBuilder() {
  OM_forget_object(this);
  if (host::has_context()) --wire_edm_state().feed_builders;
}

// Compares each field with what the method holds now, not with what the builder first read, and
// writes only differences. A commit without changes thus writes no attribute and replaces no feed
// object. If the method was changed meanwhile, the builder's values win.
int ZQS::CamBuilder::FeedsWedmBuilder::Commit() {
  ++commits_;
  if (WEOP__ask_feed_mode(method_) != feed_mode) WEOP__set_feed_mode(method_, feed_mode);
  if (WEOP__ask_output_unit(method_) != output_unit) WEOP__set_output_unit(method_, output_unit);
  for (int index = WEDM_kFirstFeedIndex; index <= WEDM_kLastFeedIndex; ++index) {
    double value = 0.0;
    int unit = 0;
    PARAM_ask_wedm_feed(method_, index, &value, &unit);
    // Exact comparison of doubles works here because an unedited value was read from the method
    // through the same function.
    if (value != values[index] || unit != units[index]) PARAM_map_wedm_feed(method_, values[index], units[index], index);
  }
  return 0;
}

// Rejects null and other classes before the constructor runs, so a builder made here has a real
// method behind it.
ZQS::CamBuilder::FeedsWedmBuilder* ZQS::CamBuilder::FeedsWedmBuilderFactory::Create(PARAM* method) {
  return WEDM_is_method(method) ? new FeedsWedmBuilder(method) : nullptr;
}

// ---- pass lists ----------------------------------------------------------------------------------

RING_header_s* WE_UDE_create_pass_list(CMEM_pool_s* pool) {
  return RING_create_in_pool_private(pool, __FILE__, __LINE__);
}

// Builds a working list from the stored event sets. Two stored sets with the same pass and
// selector share one record, and the later one overwrites the earlier. Sets with another selector
// or a refused pass are skipped.
RING_header_s* WE_UDE_read_pass_list(CMEM_pool_s* pool, std::uint32_t data) {
  RING_header_s* list = WE_UDE_create_pass_list(pool);
  for (const host::cam::PassEventSet& held : host::cam::pass_event_sets(data)) {
    if (held.selector != 1 && held.selector != 2) continue;
    WE_UDE_pass_s* record = pass_record_for_write(list, held.pass, held.selector);
    if (!record) continue;
    record->set = held.set;
    record->flag = held.value;
  }
  return list;
}

// Reading does not create a record; a pass without one gives 0. The unnamed integer argument is
// not used in any of these four functions.
std::uint32_t WE_UDE_ask_pass_post_set(const RING_header_s* list, int, int pass, int which) {
  const WE_UDE_pass_s* record = pass_record(list, pass, which);
  return record ? record->set : 0;
}
int WE_UDE_ask_pass_post_set_flag(const RING_header_s* list, int, int pass, int which) {
  const WE_UDE_pass_s* record = pass_record(list, pass, which);
  return record ? record->flag : 0;
}
// Writing creates the record if it is missing, and a refused pass or selector is ignored.
void WE_UDE_add_pass_post_set(RING_header_s* list, int, int pass, int which, std::uint32_t set) {
  if (WE_UDE_pass_s* record = pass_record_for_write(list, pass, which)) record->set = set;
}
void WE_UDE_set_pass_post_set_flag(RING_header_s* list, int, int pass, int which, int flag) {
  // May create a record that has a flag but no set. Such a record answers reads from the list, but
  // WE_UDE_update_pass_list does not store it while its set is 0.
  if (WE_UDE_pass_s* record = pass_record_for_write(list, pass, which)) record->flag = wedm_att::flag(flag);
}

// Hands over the complete list in ring order, not just the changes. Records whose set is 0 are
// left out, which is how a set cleared in the working list disappears from the stored data. A null
// list hands over an empty vector.
void WE_UDE_update_pass_list(const RING_header_s* list, std::uint32_t data) {
  std::vector<host::cam::PassEventSet> records;
  for (RING_node_s* node = list ? list->first : nullptr; node; node = node->next) {
    if (const auto* record = static_cast<const WE_UDE_pass_s*>(node->app_data); record && record->set != 0)
      records.push_back({record->set, record->which, record->flag, record->pass});
    if (node == list->last) break;
  }
  host::cam::set_pass_event_sets(data, std::move(records));
}

void OPRSetOperationMemoryPool(CMEM_pool_s* pool) { wire_edm_state().operation_pool = pool; }
CMEM_pool_s* OPRGetOperationMemoryPool() { return wire_edm_state().operation_pool; }

// Only counts the request by tag; wedm_update_requests reads the number back.
void PARAM_request_update(ZQS::PARAM* object) {
  if (object) ++wire_edm_state().update_requests[object->GetTag()];
}

// Creates a feature with its own geometry pool and enters it in the set of live features. It stays
// there until WEOP_delete_feature, which has to be the way it ends, since a plain delete would
// leave its pointer in the set.
WEOP_feature_s* WEOP_create_feature() {
  auto feature = std::make_unique<WEOP_feature_s>();
  // The unique_ptr keeps ownership until the very end, so an exception while the feature is
  // registered does not leak the feature itself.
  feature->geometry_pool = CMEM_private_create_pool("WEOP feature geometry", 1024);
  feature->tag = wire_edm_state().next_feature++;
  wire_edm_state().features.insert(feature.get());
  return feature.release();
}

// Empties the feature but keeps the feature itself. The pointers into the pools are cleared before
// the pools go, and each deleted member is set to null, so a second call finds nothing left to
// free.
void WEOP_delete_feature_geometry_pool(WEOP_feature_s* feature) {
  if (!feature) return;
  // What the rings and lists named lived in the pools (or in the caller's).
  feature->list = feature->fbnd_list = feature->lower = feature->upper = nullptr;
  // The side edges come from the heap rather than from a pool, so they need their own delete.
  delete feature->side_edges;
  feature->side_edges = nullptr;
  if (feature->kept_pool) CMEM_private_delete_pool(feature->kept_pool);
  feature->kept_pool = nullptr;
  if (!feature->geometry_pool) return;
  CMEM_private_delete_pool(feature->geometry_pool);
  feature->geometry_pool = nullptr;
}

// The set is the test for a live feature: erase compares only the pointer, so a second call with a
// deleted feature returns before anything is read through it. The pools go first, since the
// feature holds the only pointers to them used here.
void WEOP_delete_feature(WEOP_feature_s* feature) {
  if (!feature || wire_edm_state().features.erase(feature) == 0) return;
  WEOP_delete_feature_geometry_pool(feature);
  delete feature;
}

// The first ask creates an empty entry, so a wire-EDM operation gets a non-null pointer that stays
// valid as others are added.
ZQS::Cam::IWedmFeatureGeom* ZQS::Cam::AskWedmFeatureGeom(const ZQS::PARAM* object) {
  if (!WEOP_is_wire_edm(object)) return nullptr;
  return &wire_edm_state().feature_geom[object->GetTag()];
}

// Fills the list from the operation's geometry record, or reads the stored part boundaries if
// there is no record, and returns the number of items added. With axis type 4, three lower and two
// upper tags, the first two become pairs and the third is appended as a single boundary. For other
// axis types the upper tags are not used.
int WE_new_read_geom_to_list(ZQS::PARAM* operation, RING_header_s* list) {
  if (!WEOP_is_wire_edm(operation) || !GM_is_boundary_list(list)) return 0;
  const WE_geometry_record_s* record = WE_ask_geometry_record(operation);
  if (!record) return NCGEOM_read_all_bnds_of_type(operation, list, kWedmPartBoundaries);
  int added = 0;
  for (std::size_t k = 0; k < record->lower.size(); ++k) {
    if (record->axis_type == 4 && k < record->upper.size()) {
      // A four-axis pair: the face boundary hands both boundaries to the item.
      FBND_face_bnd_s* fbnd = FBND_create(nullptr, nullptr);
      fbnd->lower = GM_ask_boundary(record->lower[k]);
      fbnd->upper = GM_ask_boundary(record->upper[k]);
      if (GM_add_fbnd_to_list(list, list->last, fbnd)) ++added;
      // The item has the boundaries now, so the pointers are cleared before the temporary face
      // boundary is deleted.
      fbnd->lower = fbnd->upper = nullptr;
      FBND_delete(fbnd);
    } else if (GM_append_tag_item(list, record->lower[k])) {
      ++added;
    }
  }
  return added;
}

int host::cam::wedm_update_requests(const ZQS::PARAM* object) {
  if (!object) return 0;
  const auto& requests = wire_edm_state().update_requests;
  const auto found = requests.find(object->GetTag());
  return found == requests.end() ? 0 : found->second;
}

// Counts features created and not yet deleted; freeing only a feature's geometry pools does not
// lower it.
int host::cam::wedm_live_features() { return static_cast<int>(wire_edm_state().features.size()); }

// Accepts 0 to 8, a wider range than the 0 to 3 that WEOP__ask_wedm_kind derives from the cut
// type. Kinds above 3 can therefore only come from here.
bool host::cam::set_wedm_kind(const ZQS::PARAM* operation, int kind) {
  if (!WEOP_is_wire_edm(operation) || kind < 0 || kind > 8) return false;
  wire_edm_state().kinds[operation->GetTag()] = kind;
  return true;
}

// Any number is kept. One that PARAM_is_feed_index_active does not know makes all rows inactive.
void host::cam::set_wedm_feed_set(const ZQS::PARAM* method, int feed_set) {
  if (method) wire_edm_state().feed_sets[method->GetTag()] = feed_set;
}

// Replaces the reported range as a whole, without a range check. An empty vector is kept as well
// and makes PARAM_get_feed_indices report 0 instead of the full range.
void host::cam::set_wedm_feed_indices(const ZQS::PARAM* method, std::vector<int> indices) {
  if (method) wire_edm_state().feed_indices[method->GetTag()] = std::move(indices);
}

int host::cam::wedm_live_feed_builders() { return wire_edm_state().feed_builders; }
