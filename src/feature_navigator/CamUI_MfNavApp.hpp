// What the operation navigator's commands ask of the machining-feature
// navigator, which the session holds (UI_CAM_ask_MFN): bringing it up to date
// after objects were deleted or generated, and clearing its details panel
// before objects go. The feature navigator implements these operations.
#pragma once

namespace ZQS::CamUI {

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

 private:
  MfNavDetailsPanel* m_detailsPanel = nullptr;
};

}  // namespace ZQS::CamUI
