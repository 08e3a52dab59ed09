// The navigator's two panels as the demo host opens them beside the
// navigator's window: the dependency panel and the details panel, which
// follow the navigator's selection. The panels verbs print them.
#pragma once

struct TL_tree_list;
namespace ZQS {
class UI_ONT_app;
}

namespace demo {

class NavigatorPanels {
 public:
  explicit NavigatorPanels(ZQS::UI_ONT_app* app);
  ~NavigatorPanels();
  NavigatorPanels(const NavigatorPanels&) = delete;
  NavigatorPanels& operator=(const NavigatorPanels&) = delete;

  // The panels of the session's navigator; null while none is open.
  static NavigatorPanels* current();
  TL_tree_list* dependencies() const { return dependency_list_; }
  TL_tree_list* details() const { return details_list_; }

 private:
  struct Panels;
  ZQS::UI_ONT_app* app_;
  Panels* panels_;
  TL_tree_list* dependency_list_ = nullptr;
  TL_tree_list* details_list_ = nullptr;
};

}  // namespace demo
