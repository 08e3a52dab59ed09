/*
 * Gives null-tolerant access to a drive method's pool, mode and curve list, and brackets a
 * selection: beginning it marks the list's length, and cancelling it deletes what was added after
 * the mark.
 */
#include "host/cam/drive_method.hpp"

#include "host/cam/cam_geometry.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"

CUTAPP_data_s* CUTAPP_create_data_pool(CMEM_pool_s* pool) {
  return pool ? HOST_POOL_NEW(CUTAPP_data_s, pool) : nullptr;
}

namespace ZQS {
DPMCV::DPMCV(CMEM_pool_s* pool, int mode)
    : pool_(pool), list_(CAMGEOM_create_list_in_pool(pool, pool)), mode_(mode) {}
}  // namespace ZQS

RING_header_s* DPMCV_ask_curve_list(const ZQS::DPMCV* method) { return method ? method->list() : nullptr; }

void DPMCV_set_curve_list(ZQS::DPMCV* method, RING_header_s* list, int mode) {
  if (method) method->setList(list, mode);
}

int DPMCV_ask_mode(const ZQS::DPMCV* method) { return method ? method->mode() : 0; }

CMEM_pool_s* DPM_ask_pool(const ZQS::DPMCV* method) { return method ? method->pool() : nullptr; }

void DPMCV_begin_selection(ZQS::DPMCV* method) {
  if (method) method->mark() = RING_count(method->list());
}

void DPMCV_cancel_selection(ZQS::DPMCV* method) {
  if (!method) return;
  method->countCancel();
  // Items go from the tail, so those before the mark stay. With a mark of 3 and 5 items, two are
  // deleted.
  RING_header_s* list = method->list();
  while (list && list->count > method->mark() && list->last) CAMGEOM_delete_item(list, list->last);
}
