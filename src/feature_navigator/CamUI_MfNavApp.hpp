// What the operation navigator's commands ask of the machining-feature
// navigator, which the session holds (UI_CAM_ask_MFN): bringing it up to date
// after objects were deleted or generated, and clearing its details panel
// before objects go. The feature navigator implements these operations.
#pragma once

#include <vector>

namespace ZQS::CamUI {

// One view of the feature navigator.
class MfNavView {
 public:
  virtual ~MfNavView() = default;
  // Rebuilds what the view shows from the model.
  virtual void Refresh() = 0;
};

class MfNavDetailsPanel {
 public:
  virtual ~MfNavDetailsPanel() = default;
  // Nothing when the panel has no tree; else stops the tree redrawing and
  // empties the panel.
  virtual void Clear() = 0;
};

class MfNavApp {
 public:
  virtual ~MfNavApp() = default;
  // The navigator's update, then the state images of its items.
  virtual void Update() = 0;
  MfNavDetailsPanel* GetDetailsPanel() const { return m_detailsPanel; }
  void SetDetailsPanel(MfNavDetailsPanel* panel) { m_detailsPanel = panel; }
  // The navigator's views in their list order (the feature navigator owns them).
  void AddView(MfNavView* view) { m_views.push_back(view); }
  // The view at a position of the list; a position past its end raises
  // std::out_of_range.
  MfNavView* GetView(std::size_t position) const { return m_views.at(position); }

 private:
  MfNavDetailsPanel* m_detailsPanel = nullptr;
  std::vector<MfNavView*> m_views;
};

}  // namespace ZQS::CamUI
