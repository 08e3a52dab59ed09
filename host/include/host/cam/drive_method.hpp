// The curve/point drive method of a milling operation (ZQS::DPMCV): an
// ordered list of CAM geometry items (curves, edges, points) that the tool
// is driven along, kept in the drive method's pool, and the CAM core's drive
// data of each item (CUTAPP_data_s, application data 57 of the item's node).
#pragma once

#include <cstdint>

struct CMEM_pool_s;
struct RING_header_s;
struct HAND_s;

// The drive data of one item.
inline constexpr int CUTAPP_APP_KIND = 57;
struct CUTAPP_data_s {
  unsigned char custom_feed_on = 0;
  double feed = 0.0;
  int feed_unit = 0;  // 0 none, 1 per minute, 2 per revolution
  unsigned char local_lift = 0;  // lift locally at the item's end
  unsigned char flag = 0;        // a further flag byte the core keeps
  int direction = 0;             // 0 driven from the curve's start, 1 from its end
  // The custom data of a milling geometry item (CAMGEOM_init_item_cutapp),
  // by role: flags and their values.
  unsigned char tolerances_on = 0, offset_on = 0, stock_on = 0, scallop_on = 0, gouge_on = 0, loops_on = 0;
  unsigned char tanto = 0;  // tool position "Tanto"
  double intol = 0.0, outtol = 0.0, scallop = 0.0, part_offset = 0.0;
  double kind_stock = 0.0, initial_stock = 0.0, clearance = 0.0;
  int gouge_action = 0;  // 1 Warning, 2 Skip, 3 Retract
  double draft = 0.0;    // radians
  int material_side = 0, hole_status = 0;
  int row = 0, surface = 0;  // drive surfaces: their place in the grid
  int corners[4] = {0, 1, 2, 3};
  int geometry_class = 0;  // 10 part, 20 check, 30 drive, 0 other
  int init_flag = 0;       // kept for the record
  // The item's local, reposition and check engage/retract pairs: whether
  // each is on, and its engage and retract handles (in the list's pool, made
  // by whoever turns a pair on; CAMGEOM_init_item_cutapp keeps them).
  unsigned char engret_on[3] = {0, 0, 0};
  HAND_s* engret[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
};
// New drive data (all zero) in the pool; null for a null pool.
CUTAPP_data_s* CUTAPP_create_data_pool(CMEM_pool_s* pool);

namespace ZQS {
// The drive method: its pool, its curve list and its mode (1 allows a list
// of a single point). Its cancel handling restores the list it held when
// the last selection started (DPMCV_begin_selection): items added since are
// taken away again.
class DPMCV {
 public:
  explicit DPMCV(CMEM_pool_s* pool, int mode = 0);
  DPMCV(const DPMCV&) = delete;
  DPMCV& operator=(const DPMCV&) = delete;

  CMEM_pool_s* pool() const { return pool_; }
  RING_header_s* list() const { return list_; }
  int mode() const { return mode_; }
  void setList(RING_header_s* list, int mode) {
    list_ = list;
    mode_ = mode;
  }
  // The count of items a cancel goes back to; how often cancel handling ran.
  int& mark() { return mark_; }
  int cancels() const { return cancels_; }
  void countCancel() { ++cancels_; }

 private:
  CMEM_pool_s* pool_;
  RING_header_s* list_;
  int mode_;
  int mark_ = 0;
  int cancels_ = 0;
};
}  // namespace ZQS

RING_header_s* DPMCV_ask_curve_list(const ZQS::DPMCV* method);
// Gives the drive method another list (the caller keeps the old one) and its mode.
void DPMCV_set_curve_list(ZQS::DPMCV* method, RING_header_s* list, int mode);
int DPMCV_ask_mode(const ZQS::DPMCV* method);
CMEM_pool_s* DPM_ask_pool(const ZQS::DPMCV* method);
// A selection on the drive method's list begins: its cancel handling goes back to the list as it is now.
void DPMCV_begin_selection(ZQS::DPMCV* method);
// The cancel handling after a cancelled selection: the items appended since
// the selection began are deleted (nothing when none were).
void DPMCV_cancel_selection(ZQS::DPMCV* method);
