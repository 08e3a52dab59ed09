#include "demo_param.hpp"

#include <deque>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/ui_cam_status_item.hpp"
#include "host/cam/param.hpp"
#include "host/toolkit/dialog.hpp"

namespace demo {
namespace {

constexpr int kIntol = 1;   // inheritable length
constexpr int kPasses = 7;  // inheritable integer
constexpr std::uint16_t kGroupClass = 20;
constexpr std::uint16_t kOperationClass = 100;

std::string state_of(const ZQS::PARAM& p, int attribute) {
  if (p.has_own(attribute)) return p.parent() ? " local" : "";
  ZQS::PARAM* source = p.ask_inheritance_source(attribute);
  return std::string(" inherited from ") + (source ? source->name() : "Default");
}

std::string describe(const ZQS::PARAM& p) {
  std::ostringstream os;
  os << p.name() << " intol " << p.ask_real(kIntol) << state_of(p, kIntol) << ", passes " << p.ask_int(kPasses)
     << state_of(p, kPasses);
  return os.str();
}

// One edit of an object: its fields are status items where the object can
// inherit, plain fields where it cannot (the group at the top).
class Edit {
 public:
  explicit Edit(ZQS::PARAM& object) : object_(object) {
    intol_ = object.ask_real(kIntol);
    passes_ = object.ask_int(kPasses);
    UI_CAM_STATUS_add_real(&items_[0], &intol_, "Intol", &object, kIntol, -1);
    UI_CAM_STATUS_add_integer(&items_[1], &passes_, "Number of Passes", &object, kPasses, -1);
  }

  int run() {
    std::string title = "Edit " + object_.name();
    int answer = mtDialogExtended("Specify the parameters", title.c_str(), 2, items_, nullptr);
    if (answer == MT_ANSWER_OK) store();
    return answer;
  }

 private:
  // The values go back into the object where it holds its own (or cannot inherit).
  void store() {
    if (object_.has_own(kIntol) || !object_.can_inherit(kIntol)) object_.set_real(kIntol, intol_);
    if (object_.has_own(kPasses) || !object_.can_inherit(kPasses)) object_.set_int(kPasses, passes_);
  }

  ZQS::PARAM& object_;
  double intol_ = 0.0;
  int passes_ = 0;
  MT_item_s items_[2];
};

}  // namespace

int run_param_demonstration(std::ostream& out) {
  UI_CAM_STATUS_register_ui_component();
  ZQS::PARAM group("MILL_ROUGH", kGroupClass);
  ZQS::PARAM inheriting("ROUGH_1", kOperationClass, &group);
  ZQS::PARAM holding("ROUGH_2", kOperationClass, &group);
  group.set_real(kIntol, 0.03);
  group.set_int(kPasses, 3);
  holding.set_real(kIntol, 0.2);
  std::vector<ZQS::PARAM*> tree = {&group, &inheriting, &holding};
  auto print = [&](const char* when) {
    out << "tree " << when << ":";
    for (std::size_t i = 0; i < tree.size(); ++i) out << (i ? " | " : " ") << describe(*tree[i]);
    out << "\n";
  };
  print("before");
  for (ZQS::PARAM* object : tree) {
    Edit edit(*object);
    int answer = edit.run();
    out << "--> " << object->name() << (answer == MT_ANSWER_OK ? " changed" : " left as it was") << "\n";
  }
  print("after");
  return 0;
}

}  // namespace demo
