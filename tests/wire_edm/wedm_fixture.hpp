// For the wire-EDM item tests: the sample session with its wire-EDM
// operation WEDM_TRIM, a dialog run over items of the operation, and an
// item called directly through the operations the parameter dialog's
// dispatch resolves for its id.
#pragma once

#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "framework/ui_param_dispatch.hpp"
#include "host/cam/param.hpp"
#include "host/cam/param_writes.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "operation/ui_oper.hpp"
#include "param_items/param_item_runner.hpp"
#include "sample_setup.hpp"

namespace wedm_test {

using param_item_test::inputs;
using param_item_test::ItemList;
using param_item_test::run_items;
using ZQS::PARAM;

class WedmTest : public host::testing::HostTest {
 protected:
  WedmTest() { host::geom::set_tolerances(0.001, host::geom::kDefaultNumberTolerance); }
  int run(const ItemList& items) { return run_items(op, items); }
  // The items in the operation's own dialog class, as the operation's dialog
  // shows them: a value an item refuses keeps that dialog open.
  int run_in_operation_dialog(const ItemList& items) {
    CMEM_pool_s* pool = CMEM_private_create_pool("wedm operation dialog", 1024);
    auto* dialog = UI_CSTD_new_instance<UI_OPER_s>(pool, UI_OPER_ask_descriptor()->entries, __FILE__, __LINE__);
    dialog->param.param = dialog->operation = op;
    return param_item_test::run_items_in(&dialog->param, items);
  }
  const host::DialogRecord& last() { return ui.dialogs().back(); }
  // The lines of the messages shown from `from` on, each message's title checked.
  std::vector<std::string> lines_since(std::size_t from, const char* title) {
    std::vector<std::string> lines;
    for (std::size_t k = from; k < ui.messages().size(); ++k) {
      EXPECT_EQ(ui.messages()[k].title, title);
      for (const auto& line : ui.messages()[k].lines) lines.push_back(line);
    }
    return lines;
  }

  host::testing::SampleSession session;
  host::testing::SampleWireEdm wedm = host::testing::add_sample_wire_edm(session.setup(), session.objects());
  PARAM* op = wedm.wedm_trim;
};

// One item over an object, called through its resolved operations.
struct WedmDirect {
  WedmDirect(PARAM* object, int id) {
    pool = CMEM_private_create_pool("wedm direct item", 1024);
    dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
    dialog->param = object;
    UI_CSTD_set_item_id(&entry, id, "");
    resolved = UI_PARAM_resolve_item(id);
    item.id = &entry;
    item.data = resolved.ops.create ? resolved.ops.create(&dialog->head, &item) : nullptr;
  }
  ~WedmDirect() { UI_CSTD_entry<2>(&dialog->head)(&dialog->head); }
  WedmDirect(const WedmDirect&) = delete;
  WedmDirect& operator=(const WedmDirect&) = delete;

  CMEM_pool_s* pool;
  UI_PARAM_s* dialog;
  CAM_item_id_s entry{};
  UI_CSTD_custom_item_s item{nullptr, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, nullptr, 0, 0};
  UI_PARAM_resolved_s resolved;
};

}  // namespace wedm_test
