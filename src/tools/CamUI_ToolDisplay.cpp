#include "tools/CamUI_ToolDisplay.hpp"

#include <algorithm>
#include <unordered_map>

#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"

namespace ZQS::CamUI {

namespace {

// The display objects of the session, owned until deleted. The session's end
// frees those still alive without telling anybody: the host is going away.
struct DisplayObjects {
  std::unordered_map<ZQS::OM::Object*, std::unique_ptr<ZQS::OM::Object>> alive;
};

DisplayObjects& display_objects() { return host::context().slot<DisplayObjects>(); }

}  // namespace

ZQS::OM::Object* AdoptDisplayObject(std::unique_ptr<ZQS::OM::Object> display) {
  ZQS::OM::Object* object = display.get();
  if (!object) return nullptr;
  OM_adopt_object(object, -1);
  display_objects().alive.emplace(object, std::move(display));
  return object;
}

void DeleteDisplayObject(ZQS::OM::Object* display) {
  if (!display) return;
  auto& alive = display_objects().alive;
  auto it = alive.find(display);
  if (it == alive.end()) return;
  OM_forget_object(display);
  std::unique_ptr<ZQS::OM::Object> owned = std::move(it->second);
  alive.erase(it);
}

int DisplayObjectCount() { return static_cast<int>(display_objects().alive.size()); }

void ToolDisplay::SetCutter(ZQS::PARAM* cutter) { cutter_tag_ = cutter ? cutter->GetTag() : 0; }

ZQS::PARAM* ToolDisplay::GetCutter() const {
  return static_cast<ZQS::PARAM*>(cutter_tag_ ? OM_ask_object_of_tag(cutter_tag_) : nullptr);
}

void ToolDisplay::Display(int mode) {
  mode_ = mode;
  visible_ = mode != 0 && cutter_tag_ != 0;
  if (!cutter_tag_) return;
  if (visible_)
    DISP_show_object(cutter_tag_);
  else
    DISP_remove_object(cutter_tag_);
}

void ToolDisplay::UnDisplay() { Display(0); }

void ToolDisplay::ParkForCleanUp(ToolDisplay* display) {
  if (display && display != this && std::find(parked_.begin(), parked_.end(), display) == parked_.end())
    parked_.push_back(display);
}

void ToolDisplay::CleanUpRegisteredObject() {
  std::vector<ToolDisplay*> parked;
  parked.swap(parked_);
  for (ToolDisplay* display : parked) DeleteDisplayObject(display);
}

ToolDisplay* ToolDisplayFactory::Create(ZQS::PARAM* cutter, int mode) {
  auto* display = static_cast<ToolDisplay*>(AdoptDisplayObject(std::make_unique<ToolDisplay>()));
  display->SetCutter(cutter);
  if (mode != 0) display->Display(mode);
  return display;
}

}  // namespace ZQS::CamUI
