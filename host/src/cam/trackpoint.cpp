/*
 * Owns the session's tool tracking points in one map keyed by tag. The factories create a point
 * for a tool and return a raw pointer while the map keeps ownership, and the ask functions turn a
 * tag back into a typed point. Setters write their values into the point's PARAM attributes. When
 * a logged point is deleted, a handler first detaches it from its tool and then destroys it, which
 * ends the life of those raw pointers. A separate query searches the current setup for objects
 * that use a given point.
 */
#include "host/cam/trackpoint.hpp"

#include <algorithm>
#include <map>
#include <memory>

#include "host/cam/cutter.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/geom/update.hpp"

namespace {

constexpr int kZOffset = 1034;
constexpr int kXOffset = 1035;
constexpr int kYOffset = 1036;
constexpr int kAdjust = 1040;
constexpr int kCutcom = 1041;

// The points of the session, by tag; an update deletes those logged.
struct TrackpointStore {
  TrackpointStore();
  std::map<std::uint32_t, std::unique_ptr<ZQS::PARAM>> points;
};

TrackpointStore& trackpoint_state() { return host::context().slot<TrackpointStore>(); }

// Each point class has its own tool member, so the class is found by cast; null or another PARAM
// gives nullptr.
ZQS::PARAM* owner_tool(ZQS::PARAM* point) {
  if (auto* mill = dynamic_cast<ZQS::MILL_TRACKPOINT*>(point)) return mill->tool;
  if (auto* turn = dynamic_cast<ZQS::TURN_TRACKPOINT*>(point)) return turn->tool;
  return nullptr;
}

// A deleted point leaves its tool's list and stops being its current point.
void delete_logged_point(tag_t tag) {
  auto& points = trackpoint_state().points;
  auto it = points.find(tag);
  if (it == points.end()) return;
  if (ZQS::PARAM* tool = owner_tool(it->second.get())) {
    std::vector<ZQS::Tag> tags = tool->ask_tag_list(TRACKPOINT_LIST_ATT);
    // Written back only if the tag was really in the list, so a tool that never listed the point
    // gets no write.
    if (std::erase(tags, tag) > 0) tool->set_tag_list(TRACKPOINT_LIST_ATT, std::move(tags));
    if (CUTTER_ask_current_tracking_point(tool) == tag) CUTTER_set_current_tracking_point(tool, 0);
  }
  // Must come last: it destroys the point, which the tool lookup above still reads.
  points.erase(it);
}

// Registering with the store's construction puts the handler in place before the first point can
// be added.
TrackpointStore::TrackpointStore() { host::geom::add_delete_handler(delete_logged_point); }

template <class T>
T* make_point(ZQS::PARAM* tool) {
  auto point = std::make_unique<T>();
  point->tool = tool;
  // Taken before the move, since point is empty afterwards.
  T* made = point.get();
  trackpoint_state().points.emplace(made->GetTag(), std::move(point));
  return made;
}

template <class T>
T* find_point(std::uint32_t tag) {
  auto& points = trackpoint_state().points;
  auto it = points.find(tag);
  // A tag that belongs to the other point class gives nullptr, just like an unknown tag.
  return it == points.end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

// Keeps an attribute as the point's own value only while its flag is on. With the flag off, an own
// value is removed, and has_own guards against removing one that isn't there.
void own_or_none(ZQS::PARAM& point, int index, bool on, auto set) {
  if (on)
    set();
  else if (point.has_own(index))
    point.remove_own(index);
}

}  // namespace

namespace ZQS {

MILL_TRACKPOINT::MILL_TRACKPOINT() : PARAM("", CAM_CLASS_PARAM) {}

// The X offset attribute holds the radius: a diameter of 10 is stored as 5 and doubled again on
// reading.
double MILL_TRACKPOINT::ask_diameter() const { return 2.0 * ask_length(kXOffset); }
void MILL_TRACKPOINT::set_diameter(double diameter) { set_length(kXOffset, diameter / 2.0); }
double MILL_TRACKPOINT::ask_distance() const { return ask_length(kYOffset); }
void MILL_TRACKPOINT::set_distance(double distance) { set_length(kYOffset, distance); }

// The fields remember value and flag separately, and the attribute exists only while the flag is
// on. With the flag off, set_z_offset(2.5) changes just z_offset_; set_z_offset_flag(true) then
// writes 2.5 to the attribute, and switching off removes it while z_offset_ stays 2.5. Each setter
// must end with this call or the attributes go stale.
void MILL_TRACKPOINT::mirror_flags() {
  own_or_none(*this, kZOffset, z_flag_, [this] { set_length(kZOffset, z_offset_); });
  own_or_none(*this, kAdjust, adjust_flag_, [this] { set_int(kAdjust, adjust_); });
  own_or_none(*this, kCutcom, cutcom_flag_, [this] { set_int(kCutcom, cutcom_); });
}

void MILL_TRACKPOINT::set_z_offset(double value) {
  z_offset_ = value;
  mirror_flags();
}
void MILL_TRACKPOINT::set_z_offset_flag(bool on) {
  z_flag_ = on;
  mirror_flags();
}
void MILL_TRACKPOINT::set_adjust_register(int value) {
  adjust_ = value;
  mirror_flags();
}
void MILL_TRACKPOINT::set_adjust_flag(bool on) {
  adjust_flag_ = on;
  mirror_flags();
}
void MILL_TRACKPOINT::set_cutcom_register(int value) {
  cutcom_ = value;
  mirror_flags();
}
void MILL_TRACKPOINT::set_cutcom_flag(bool on) {
  cutcom_flag_ = on;
  mirror_flags();
}

TURN_TRACKPOINT::TURN_TRACKPOINT() : PARAM("", CAM_CLASS_PARAM) {}

void TURN_TRACKPOINT::ask_offsets(double offsets[2]) const {
  offsets[0] = ask_length(kXOffset);
  offsets[1] = ask_length(kYOffset);
}
void TURN_TRACKPOINT::set_offsets(const double offsets[2]) {
  set_length(kXOffset, offsets[0]);
  set_length(kYOffset, offsets[1]);
}
// Turning points have no flags, so the register becomes an own attribute at once.
void TURN_TRACKPOINT::set_adjust_register(int value) { set_int(kAdjust, value); }
void TURN_TRACKPOINT::set_cutcom_register(int value) { set_int(kCutcom, value); }

MILL_TRACKPOINT* MILL_TRACKPOINTFactory::object(PARAM* tool) { return make_point<MILL_TRACKPOINT>(tool); }
TURN_TRACKPOINT* TURN_TRACKPOINTFactory::object(PARAM* tool) { return make_point<TURN_TRACKPOINT>(tool); }

MILL_TRACKPOINT* MILL_TRACKPOINT_ask(std::uint32_t tag) { return find_point<MILL_TRACKPOINT>(tag); }
TURN_TRACKPOINT* TURN_TRACKPOINT_ask(std::uint32_t tag) { return find_point<TURN_TRACKPOINT>(tag); }

}  // namespace ZQS

std::vector<std::uint32_t> TRACKPOINT_ask_referrers(std::uint32_t point) {
  std::vector<std::uint32_t> out;
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup || point == 0) return out;
  for (const ZQS::PARAM* object : setup->objects()) {
    // Only lists set on the object itself count; one that merely inherits its list is not
    // reported.
    if (!object->has_own(TRACKPOINT_USED_ATT)) continue;
    const std::vector<ZQS::Tag> used = object->ask_tag_list(TRACKPOINT_USED_ATT);
    if (std::find(used.begin(), used.end(), point) != used.end()) out.push_back(object->GetTag());
  }
  return out;
}
