// Tool displays: a tool shown in the graphics window. This is the least the
// operation navigator relies on (the reference to the tool, taking the tool
// off the screen, the clean-up of parked objects); the full tool display
// with its modes, outline and animation replaces it.
//
// Display objects are objects of the object model with a tag (so that
// attributes can refer to them); they belong to the session until deleted
// with DeleteDisplayObject.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/cam/param_fwd.hpp"
#include "host/om/object_model.hpp"

namespace ZQS::CamUI {

class ToolDisplay : public ZQS::OM::MethodicObject {
 public:
  ToolDisplay() = default;
  ToolDisplay(const ToolDisplay&) = delete;
  ToolDisplay& operator=(const ToolDisplay&) = delete;

  // The tool shown; null clears the reference.
  void SetCutter(ZQS::PARAM* cutter);
  ZQS::PARAM* GetCutter() const;
  // Shows the tool (display mode `mode`, 1 to 6) or, with mode 0, takes it away.
  void Display(int mode);
  // Mode none and displayed again: the tool leaves the screen and is not visible.
  virtual void UnDisplay();
  int GetDisplayMode() const { return mode_; }
  bool IsVisible() const { return visible_; }
  // Destroys the tool displays parked for later destruction and empties the
  // list; safe when nothing is parked.
  void CleanUpRegisteredObject();
  // Parks a tool display that can only be destroyed later (it is still in use).
  void ParkForCleanUp(ToolDisplay* display);
  int ParkedCount() const { return static_cast<int>(parked_.size()); }

 private:
  std::uint32_t cutter_tag_ = 0;  // the tool, held by its tag
  int mode_ = 0;
  bool visible_ = false;
  std::vector<ToolDisplay*> parked_;
};

class ToolDisplayFactory {
 public:
  // A display of the tool, shown in the mode (0: not shown).
  static ToolDisplay* Create(ZQS::PARAM* cutter, int mode);
};

// Deletes a display object made by one of the display factories; null is ignored.
void DeleteDisplayObject(ZQS::OM::Object* display);
// The display objects alive in the session (for the record).
int DisplayObjectCount();

// Takes a display object made with new into the session: it gets a tag and
// lives until DeleteDisplayObject (or the end of the session).
ZQS::OM::Object* AdoptDisplayObject(std::unique_ptr<ZQS::OM::Object> display);

}  // namespace ZQS::CamUI
