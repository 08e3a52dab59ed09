// Tree entries of item dialogs: each gets a tree list of its own in a window
// of the toolkit's tree manager while its dialog is up.
#include <algorithm>
#include <map>

#include "host/context.hpp"
#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/tree_app.hpp"
#include "host/toolkit/treelist.hpp"

namespace {

struct TreeControl {
  ZQS::ZQTL_tree_list_application* application = nullptr;
  TL_tree_list* list = nullptr;
};

struct TreeControls {
  std::map<std::pair<MT_dialog_s*, int>, TreeControl> controls;
};
TreeControls& controls() { return host::context().slot<TreeControls>(); }

bool is_up(MT_dialog_s* dialog) {
  const auto& open = host::open_dialogs();
  return std::find(open.begin(), open.end(), dialog) != open.end();
}

// The lists of dialogs that are no longer up go with their windows.
void drop_closed() {
  auto& all = controls().controls;
  for (auto it = all.begin(); it != all.end();) {
    if (is_up(it->first.first)) {
      ++it;
      continue;
    }
    OM_delete_object(it->second.application);
    it = all.erase(it);
  }
}

}  // namespace

namespace host {
void drop_tree_controls(MT_dialog_s* dialog) {
  auto& all = controls().controls;
  for (auto it = all.begin(); it != all.end();) {
    if (it->first.first != dialog) {
      ++it;
      continue;
    }
    OM_delete_object(it->second.application);
    it = all.erase(it);
  }
}
}  // namespace host

TL_tree_list* MT_ask_tree_control(MT_dialog_s* dialog, int index) {
  drop_closed();
  if (!is_up(dialog)) ERROR_raise(MT_ERROR_USAGE, __FILE__, __LINE__, "MT_ask_tree_control: the dialog is not up");
  if (index < 0 || index >= dialog->count() || dialog->item(index).type != MT_KIND_TREE) return nullptr;
  TreeControl& control = controls().controls[{dialog, index}];
  if (!control.list) {
    control.application = static_cast<ZQS::ZQTL_tree_list_application*>(
        ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_ZQTL_TREE_LIST_APPLICATION, ZQS::OM::kObjectMemory));
    ZQTL_tree_manager_s* manager = ZQTL_create_tree_manager(control.application);
    control.list = ZQTL_create_tree_list(manager);
    ZQTL_show_tree_list(manager, control.list);
  }
  return control.list;
}
