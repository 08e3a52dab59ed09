// The tracking points of tools as the CAM core makes them: a milling tool's
// points (MILL_TRACKPOINT) and a turning tool's (TURN_TRACKPOINT). A factory
// makes a point for a tool; the caller appends its tag to the tool's tag list
// 1060. Each point is a parameter object: its name is the object's name, its
// offsets and registers are also its own attributes 1034/1035/1036 and
// 1040/1041 (what the readers of host/cam/cutter.hpp read). A point logged
// for deletion (UPDATE_log_entity_to_delete) goes at the next update and
// leaves its tool's list 1060 (and the tool's current tracking point).
#pragma once

#include <cstdint>
#include <vector>

#include "host/cam/param.hpp"

inline constexpr int TRACKPOINT_LIST_ATT = 1060;
// An operation's chosen tracking points.
inline constexpr int TRACKPOINT_USED_ATT = 1061;

// The key of the part's reference records that list, for a tracking point,
// the objects using it: the operations whose own list 1061 holds it, in the
// setup's order. rm503 (host/cam/hole_geometry.hpp) counts them; rm407
// (host/cam/events.hpp) with selector 1 gives the one at a 1-based position.
inline constexpr int RM_TRACKPOINT_REFERRERS = 4071;

namespace ZQS {

class MILL_TRACKPOINT : public PARAM {
 public:
  MILL_TRACKPOINT();
  // Diameter and distance along the tool axis; the Z offset and the two
  // registers each with the flag that says the point gives them (a point
  // giving one holds it as its own attribute, one not giving it does not).
  double ask_diameter() const;
  void set_diameter(double diameter);
  double ask_distance() const;
  void set_distance(double distance);
  double ask_z_offset() const { return z_offset_; }
  void set_z_offset(double value);
  bool ask_z_offset_flag() const { return z_flag_; }
  void set_z_offset_flag(bool on);
  int ask_adjust_register() const { return adjust_; }
  void set_adjust_register(int value);
  bool ask_adjust_flag() const { return adjust_flag_; }
  void set_adjust_flag(bool on);
  int ask_cutcom_register() const { return cutcom_; }
  void set_cutcom_register(int value);
  bool ask_cutcom_flag() const { return cutcom_flag_; }
  void set_cutcom_flag(bool on);

  PARAM* tool = nullptr;

 private:
  void mirror_flags();
  double z_offset_ = 0.0;
  bool z_flag_ = false;
  int adjust_ = 0;
  bool adjust_flag_ = false;
  int cutcom_ = 0;
  bool cutcom_flag_ = false;
};

class TURN_TRACKPOINT : public PARAM {
 public:
  TURN_TRACKPOINT();
  // The insert corner or radius the point belongs to (0-based).
  int ask_radius_id() const { return radius_id_; }
  void set_radius_id(int id) { radius_id_ = id; }
  // The P number 1..9 in the tool's own space.
  int ask_p_number() const { return p_number_; }
  void set_p_number(int p) { p_number_ = p; }
  double ask_angle() const { return angle_; }
  void set_angle(double angle) { angle_ = angle; }
  double ask_radius() const { return radius_; }
  void set_radius(double radius) { radius_ = radius; }
  // X and Y offsets in the tool's space (attributes 1035, 1036).
  void ask_offsets(double offsets[2]) const;
  void set_offsets(const double offsets[2]);
  int ask_adjust_register() const { return ask_int(1040); }
  void set_adjust_register(int value);
  int ask_cutcom_register() const { return ask_int(1041); }
  void set_cutcom_register(int value);

  PARAM* tool = nullptr;

 private:
  int radius_id_ = 0;
  int p_number_ = 3;
  double angle_ = 0.0;
  double radius_ = 0.0;
};

class MILL_TRACKPOINTFactory {
 public:
  // A new point of the tool named "" with every value 0 and no flag.
  static MILL_TRACKPOINT* object(PARAM* tool);
};

class TURN_TRACKPOINTFactory {
 public:
  // A new point of the tool: radius id 0, P number 3, every value 0.
  static TURN_TRACKPOINT* object(PARAM* tool);
};

// The live point of a tag; null for another object or a deleted point.
MILL_TRACKPOINT* MILL_TRACKPOINT_ask(std::uint32_t tag);
TURN_TRACKPOINT* TURN_TRACKPOINT_ask(std::uint32_t tag);

}  // namespace ZQS

// The referrers of a tracking point (key RM_TRACKPOINT_REFERRERS).
std::vector<std::uint32_t> TRACKPOINT_ask_referrers(std::uint32_t point);
