// The wire-EDM boundary data the CAM core keeps with a wire-EDM operation:
// one object per boundary of the operation's geometry list, in list order,
// each with its four points (thread, retract, lead-in, lead-out: a point
// tag and whether it is shown). The objects are read through the interface
// IBndCustomData of the operation: its object list ("ObjectList") counted
// without a journal and read by position through the journalled interface.
#pragma once

#include <cstdint>
#include <vector>

#include "host/cam/param_fwd.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/journal.hpp"

struct RING_header_s;

inline constexpr int WEDM_kBndPoints = 4;  // thread, retract, lead-in, lead-out

struct WEDM_bnd_point_s {
  std::uint32_t point = 0;
  bool shown = false;
};

// One object of the list: the custom-boundary-data builder the CAM builder
// library makes per boundary. It knows its boundary item tag (`boundary`)
// and the boundary ring it was made for.
struct WEDM_bnd_object_s {
  std::uint32_t tag = 0;
  std::uint32_t boundary = 0;  // the boundary item tag (0: none)
  int axis_type = 2;           // 2 two-axis, 4 four-axis
  WEDM_bnd_point_s points[WEDM_kBndPoints];
  const RING_header_s* ring = nullptr;  // the boundary ring it was made for (null: cleared)
  std::vector<int> notifications;       // the builder notifications it got, in order
};

namespace ZQS::JAM {
// The list object a wire-EDM operation keeps its custom boundary data in:
// builder tags, one per boundary, in boundary order. Read and changed
// through the "ObjectList" interface below; every change is recorded in the
// undo log (undoing restores the list).
class ObjectList {
 public:
  std::uint32_t tag = 0;
  std::vector<std::uint32_t> entries;
};
// The interface "ObjectList" (ZQS::JAM::ClassInitializer, host/journal.hpp),
// its operations in its order; positions count from 0. A position outside
// the list changes nothing (tag 0).
class ObjectListInterface : public Interface {
 public:
  virtual int AskCount(const ObjectList* list);
  virtual std::uint32_t AskTagAt(const ObjectList* list, int position);
  virtual void RemoveAt(ObjectList* list, int position);
  // Brings the entry at `from` to `to` (moved: the entries between shift).
  virtual void Reorder(ObjectList* list, int to, int from);
  virtual void InsertAt(ObjectList* list, std::uint32_t tag, int position);
};
}  // namespace ZQS::JAM

namespace ZQS {
// A new, empty list object in a part (the part's tag is kept for the record).
struct UICOMPJA_listFactory {
  static JAM::ObjectList* object(std::uint32_t part);
};
}  // namespace ZQS

namespace ZQS::Cam {

class IBndCustomData {
 public:
  // The list object; null when the operation has none yet.
  JAM::ObjectList* AskList() const { return list_; }
  void SetList(JAM::ObjectList* list) { list_ = list; }
  // How many objects the list holds (0 without a list).
  int ObjectCount() const { return list_ ? static_cast<int>(list_->entries.size()) : 0; }
  // The object at a position; 0 outside the list.
  std::uint32_t Object(int index) const;

 private:
  JAM::ObjectList* list_ = nullptr;
};

// The boundary data of a wire-EDM operation; null for other objects.
IBndCustomData* AskBndCustomData(const PARAM* object);

}  // namespace ZQS::Cam

namespace ZQS::CamBuilder {
// The builder notifications (recorded on the object): one for a first entry
// found by the synchronisation, two in this order for a new first entry.
inline constexpr int kWedmNotifyFound = 1;
inline constexpr int kWedmNotifyNewFirst = 2;
inline constexpr int kWedmNotifyNewSecond = 3;
class WedmCustomBoundaryDataBuilder {
 public:
  explicit WedmCustomBoundaryDataBuilder(std::uint32_t tag) : tag_(tag) {}
  // Sets the boundary item tag (recorded in the undo log).
  void SetBndItem(std::uint32_t item);
  std::uint32_t AskBndItem() const;
  const RING_header_s* AskRing() const;
  // Forgets the boundary ring it was made for (recorded in the undo log).
  void ClearRing();
  void Notify(int notification);
  // Logs the object for undo unless it was logged in this undo step already.
  void LogForUndo();

 private:
  std::uint32_t tag_;
};
struct WedmCustomBoundaryDataBuilderFactory {
  // A new builder for the operation's boundary (item tag, boundary ring); answers its tag.
  static std::uint32_t Create(const PARAM* operation, std::uint32_t item, const RING_header_s* ring);
};
}  // namespace ZQS::CamBuilder

// Whether the object is a wire-EDM operation whose boundaries carry this data
// (external and internal trim, no core, open profile, and the operation base).
bool WEDM_is_wire_edm_operation(const ZQS::PARAM* object);
// The axis type of the operation's boundaries: WEOP__ask_axis_type (host/cam/wire_edm.hpp).
// Objects of the data: a new one for a boundary and axis type, the object
// of a tag (null when it names none), and deleting one.
std::uint32_t WEDM_create_bnd_object(std::uint32_t boundary, int axis_type);
WEDM_bnd_object_s* WEDM_ask_bnd_object(std::uint32_t tag);
void WEDM_delete_bnd_object(std::uint32_t tag);

// ---- wire-EDM data of one boundary ----------------------------------------------------------------
// A boundary of a wire-EDM operation's list carries its own wire-EDM record
// (application data 53 of its members ring): tolerances, stock and the
// boundary's points. The operation holds the points being edited now.
struct BND_boundary_s;
struct GM_APP_machine_data_s;

inline constexpr int WE_BND_APP_DATA_KEY = 53;
struct WE_BND_points_s {
  WEDM_bnd_point_s points[WEDM_kBndPoints];
};
struct WE_BND_app_data_s {
  int tolerances_on = 0;
  double intol = 0.0, outtol = 0.0;
  int stock_on = 0;
  double stock = 0.0;
  bool has_points = false;
  WE_BND_points_s points;
};

// The boundary's record (null: none yet).
WE_BND_app_data_s* WE_BND_ask_app_data(const BND_boundary_s* boundary);
// A new record with the operation's defaults (tolerances on at the core's
// default tolerance, no stock, no points); nothing when it has one.
void WE_BND_init_app_data(const ZQS::PARAM* operation, BND_boundary_s* boundary);
// The record made (or made again) from the boundary's custom data: its
// tolerances and stock where the boundary has them, else the defaults.
void WE_BND_init_app_data_from_gm(const ZQS::PARAM* operation, BND_boundary_s* boundary);
// The operation's points onto the boundary's record; the machine data then
// names them (its wire-EDM point data).
void WE_BND_set_points_data(BND_boundary_s* boundary, const ZQS::PARAM* operation, GM_APP_machine_data_s* data);
// The boundary's points into the machine data's wire-EDM point data; false
// (and none) when the boundary holds none.
bool WE_BND_ask_points_data(const BND_boundary_s* boundary, GM_APP_machine_data_s* data);
void WE_BND_ask_tolerances(const BND_boundary_s* boundary, int* on, double* intol, double* outtol);
void WE_BND_ask_stock(const BND_boundary_s* boundary, int* on, double* stock);
// The points the operation is editing: copied in, reset, asked (null for
// an object that is no wire-EDM operation).
void WE__put_points_to_param(ZQS::PARAM* operation, const WE_BND_points_s* points);
void WE__init_points_in_param(ZQS::PARAM* operation);
const WE_BND_points_s* WE__ask_points_in_param(const ZQS::PARAM* operation);
// The material side of a wire-EDM operation's cut (1 left, 2 right; 0 and
// values above 2 are what older operations hold: read as right), and its
// tool axis mapping: a vector of the operation's frame in absolute
// coordinates (the wire-EDM operations here cut along the absolute axes).
int WEOP__ask_material_side(const ZQS::PARAM* operation);
void WEOP__set_material_side(ZQS::PARAM* operation, int side);
void WEOP__map_tool_axis(const ZQS::PARAM* operation, const double in[3], double out[3]);
// The wire's position on the boundary of a wire-EDM operation: 0 on it, 1
// tangent to it ("Tanto"); 0 for any other object. Setting refuses (false,
// nothing kept) another object or a value other than 0 and 1.
int WEOP__ask_wire_pos(const ZQS::PARAM* operation);
bool WEOP__set_wire_pos(ZQS::PARAM* operation, int position);
// The operation's number of tabs and of in-path event points (0 for an
// object that is no wire-EDM operation). Their per-tab and per-event values
// are the operation's list attributes: tabs 954 start points, 955 end
// points, 963 thread points (tags), 956 glue widths (reals), 967 thread
// options and 968 tab methods (ints); events 979 points and 981 event sets
// (tags), 980 and 983 (ints), 984 (reals). A list may be shorter than the
// count: readers stop at its end.
int WEOP__ask_num_tabs(const ZQS::PARAM* operation);
int WEOP__ask_num_ude_points(const ZQS::PARAM* operation);
// The number of tabs is int attribute 957 of the operation (undone like
// every attribute); a count below 0 (or another object) is refused.
inline constexpr int WEOP_ATT_NUM_TABS = 957;
void WEOP__set_num_tabs(ZQS::PARAM* operation, int count);
namespace host::cam {
// Host side: the counts the core reports for the operation (the number of
// tabs is written to the operation's attribute).
void set_wedm_counts(ZQS::PARAM* operation, int tabs, int event_points);
}  // namespace host::cam
