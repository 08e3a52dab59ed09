/*
 * Edits attributes of parameter objects in toolkit dialogs and shows how values pass down a tree.
 * One route copies chosen fields into local buffers, runs a plain dialog over them and writes back
 * on OK. The other runs library items through a dialog object whose class depends on the object.
 * The demonstration uses the first route on a group and two operations, printing each value with
 * its origin before and after.
 */
#include "demo_param.hpp"

#include <deque>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cstd.hpp"
#include "framework/ui_param.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "operation/ui_oper.hpp"

namespace demo {
namespace {

constexpr int kIntol = 1313;  // inheritable length
constexpr int kParamPasses = 6115;  // inheritable integer
constexpr std::uint16_t kGroupClass = 20;
constexpr std::uint16_t kOperationClass = 100;

// An own value is marked local only below a parent, so the group's values carry no mark. ROUGH_2
// starts with intol 0.2 marked local, while its passes are inherited. Without a source object the
// origin reads Default.
std::string state_of(const ZQS::PARAM& p, int attribute) {
  if (p.has_own(attribute)) return p.parent() ? " local" : "";
  ZQS::PARAM* source = p.ask_inheritance_source(attribute);
  return std::string(" inherited from ") + (source ? source->name() : "Default");
}

std::string describe(const ZQS::PARAM& p) {
  std::ostringstream os;
  os << p.name() << " intol " << p.ask_real(kIntol) << state_of(p, kIntol) << ", passes " << p.ask_int(kParamPasses)
     << state_of(p, kParamPasses);
  return os.str();
}

constexpr ParamField kDemonstrationFields[] = {
    {"Intol", kIntol, false},
    {"Number of Passes", kParamPasses, true},
};

}  // namespace

int edit_param_fields(ZQS::PARAM& object, const std::string& title, std::span<const ParamField> fields) {
  // The buffers get their full size at once and must not grow, because the items keep the
  // addresses of their elements. Field k uses place k in one of the two value buffers.
  std::vector<double> reals(fields.size());
  std::vector<int> integers(fields.size());
  std::vector<MT_item_s> items(fields.size());
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const ParamField& field = fields[k];
    if (field.integer) {
      integers[k] = object.ask_int(field.attribute);
      UI_CAM_STATUS_add_integer(&items[k], &integers[k], field.label, &object, field.attribute, -1);
    } else {
      reals[k] = object.ask_real(field.attribute);
      UI_CAM_STATUS_add_real(&items[k], &reals[k], field.label, &object, field.attribute, -1);
    }
  }
  const int answer =
      mtDialogExtended("Specify the parameters", title.c_str(), static_cast<int>(items.size()), items.data(), nullptr);
  // Any other answer leaves before the write-back, so the edited buffers are simply dropped.
  if (answer != MT_ANSWER_OK) return answer;
  // The values go back into the object where it holds its own (or cannot
  // inherit); an inherited value stays inherited.
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const ParamField& field = fields[k];
    if (!object.has_own(field.attribute) && object.can_inherit(field.attribute)) continue;
    if (field.integer)
      object.set_int(field.attribute, integers[k]);
    else
      object.set_real(field.attribute, reals[k]);
  }
  return answer;
}

int run_item_dialog(ZQS::PARAM* object, std::span<const std::pair<int, const char*>> items, const char* pool_name,
                    const char* title, const char* cue) {
  std::vector<CAM_item_id_s> ids(items.size());
  for (std::size_t k = 0; k < items.size(); ++k) UI_CSTD_set_item_id(&ids[k], items[k].first, items[k].second);
  CMEM_pool_s* pool = CMEM_private_create_pool(pool_name, 1024);
  // An operation's items show in the operation dialog class, which keeps the
  // dialog open when an item refuses a value; other objects' in a parameter dialog.
  UI_PARAM_s* dialog = nullptr;
  if (OPR_is_operation(object)) {
    auto* oper = UI_CSTD_new_instance<UI_OPER_s>(pool, UI_OPER_ask_descriptor()->entries, __FILE__, __LINE__);
    // The operation class holds the object twice, and both pointers must be set before the dialog
    // runs.
    oper->param.param = oper->operation = object;
    dialog = &oper->param;
  } else {
    dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
    dialog->param = object;
  }
  // The destructor runs after entry 50 has given its answer, and also when an exception leaves the
  // function.
  struct Deleted {
    UI_PARAM_s* dialog;
    ~Deleted() { UI_CSTD_entry<2>(&dialog->head)(&dialog->head); }
  } deleted{dialog};
  return UI_CSTD_entry<50>(&dialog->head)(&dialog->head, ids.data(), static_cast<int>(ids.size()), nullptr, title, cue,
                                          nullptr);
}

int run_param_demonstration(std::ostream& out) {
  UI_CAM_STATUS_register_ui_component();
  // The group is declared first so that it is destroyed last, after the two operations that refer
  // to it.
  ZQS::PARAM group("MILL_ROUGH", kGroupClass);
  ZQS::PARAM inheriting("ROUGH_1", kOperationClass, &group);
  ZQS::PARAM holding("ROUGH_2", kOperationClass, &group);
  group.set_real(kIntol, 0.03);
  group.set_int(kParamPasses, 3);
  // ROUGH_2 gets its own intol and no longer follows the group: changing the group to 0.05 shows
  // 0.05 in ROUGH_1 and still 0.2 in ROUGH_2.
  holding.set_real(kIntol, 0.2);
  std::vector<ZQS::PARAM*> tree = {&group, &inheriting, &holding};
  auto print = [&](const char* when) {
    out << "tree " << when << ":";
    for (std::size_t i = 0; i < tree.size(); ++i) out << (i ? " | " : " ") << describe(*tree[i]);
    out << "\n";
  };
  print("before");
  // The group comes first, so the operations' dialogs open with the values just given to it.
  for (ZQS::PARAM* object : tree) {
    int answer = edit_param_fields(*object, "Edit " + object->name(), kDemonstrationFields);
    out << "--> " << object->name() << (answer == MT_ANSWER_OK ? " changed" : " left as it was") << "\n";
  }
  print("after");
  return 0;
}

}  // namespace demo
