// The turning boundary object: the geometry group of turning operations that
// describes the blank (bar, tube, polygonal bar, blank boundaries drawn from
// curves, or the machine's workspace) and the turning part boundaries.
#pragma once

#include <string>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"

// The class of turning boundary objects as the legacy modules name it.
constexpr int TURN_bndClassId = CAM_CLASS_TURN_BND;

// Blank attributes of the turning boundary object.
constexpr int TURN_BND_BLANK_KIND = 3400;        // int: 0 bar, 1 tube, 2 polygon, 3 from curve, 6 workspace; -1 none
constexpr int TURN_BND_OFFSET_EQUIDISTANT = 3403;  // real: offsets of a blank from curve
constexpr int TURN_BND_OFFSET_FACE = 3404;
constexpr int TURN_BND_OFFSET_RADIAL = 3405;
constexpr int TURN_BND_LENGTH = 3411;          // real: bar, tube and polygon length
constexpr int TURN_BND_DIAMETER = 3412;        // real: bar diameter, tube outer diameter, polygon size
constexpr int TURN_BND_INNER_DIAMETER = 3413;  // real: tube inner diameter
constexpr int TURN_BND_EDGES = 3414;           // int: edges of a polygon
constexpr int TURN_BND_SIZE_KIND = 3415;       // int: 0 outer diameter, 1 inner diameter, 2 side length
constexpr int TURN_BND_MOUNT_POINT = 3420;     // tag: mounting point, or the workspace's target point
constexpr int TURN_BND_POINT_LOCATION = 3421;  // int: 1 at the headstock, -1 away from it (or flipped)
constexpr int TURN_BND_REFERENCE_POINT = 3422;  // tag: workspace reference point
constexpr int TURN_BND_AUTO_POSITIONING = 3423;  // logical: workspace positioned automatically

namespace ZQS {

class TURN_bnd : public PARAM {
 public:
  TURN_bnd(std::string name, PARAM* parent = nullptr);

  // Entry "refresh": brings the object's derived data up to date (the two
  // arguments select what; the parameter items pass zeros). Counted.
  void refresh(int what, int how);
  int refreshes() const { return refreshes_; }

  // Entry 428: shows the blank in the display mode given (2: temporary).
  // The host records the mode and the blank kind shown.
  void display_blank(int mode);
  int blank_displays() const { return blank_displays_; }
  int last_blank_display_mode() const { return last_display_mode_; }

  // Entry 433: whether the blank as a whole comes from the parent group:
  // neither the blank kind nor the blank boundaries are the object's own.
  bool is_blank_inherited() const;

  // Entry 434: whether the machine positions the workspace blank itself.
  bool is_automatic_positioning_allowed() const { return automatic_positioning_allowed_; }
  void set_automatic_positioning_allowed(bool allowed) { automatic_positioning_allowed_ = allowed; }

 private:
  int refreshes_ = 0;
  int blank_displays_ = 0;
  int last_display_mode_ = 0;
  bool automatic_positioning_allowed_ = true;
};

}  // namespace ZQS

// Adds the attributes of turning boundary objects (the blank, 3400-3423, and
// the geometry types they keep) to the catalogue; done when the first
// turning boundary object is made, so that other objects do not list them.
void TURN_BND_define_attributes();

// The turning boundary object behind a parameter object; null for any other object.
ZQS::TURN_bnd* TURN_BND_of(ZQS::PARAM* object);

// Shows a point of the turning set-up (a mounting, target or reference
// point) with a label beside it. The host keeps what it showed last.
void TOPR__display_point(ZQS::Tag point, const char* label);
struct TOPR_shown_point_s {
  ZQS::Tag point = 0;
  std::string label;
  int count = 0;
};
const TOPR_shown_point_s& TOPR_last_displayed_point();

// Queries of the turning processor on curves of the part: the entity type
// (3 line, 5 arc, anything else as the part has it; a solid edge as the
// line or arc it runs along; 0 for no entity), a
// line's end points and an arc's point half way along it (absolute).
// Each coordinate query answers false, writing nothing, for another object.
int TURN_ask_entity_type(ZQS::Tag entity);
bool TURN_ask_coordinates_of_line(ZQS::Tag line, double start[3], double end[3]);
bool TURN_ask_coordinates_of_arc(ZQS::Tag arc, double point[3]);
