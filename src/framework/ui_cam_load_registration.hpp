// A registration that an area makes with a lower one when the library loads,
// taken back when it unloads, so that no registry keeps a function or table of
// a library that is gone. Held in a constant at namespace scope:
//   const UI_CAM_load_registration registration{
//       [] { UI_OPER_register_visualization(&kVisualization); },
//       [] { UI_OPER_register_visualization(nullptr); }};
#pragma once

class UI_CAM_load_registration {
 public:
  UI_CAM_load_registration(void (*make)(), void (*take_back)()) : take_back_(take_back) { make(); }
  ~UI_CAM_load_registration() { take_back_(); }
  UI_CAM_load_registration(const UI_CAM_load_registration&) = delete;
  UI_CAM_load_registration& operator=(const UI_CAM_load_registration&) = delete;

 private:
  void (*take_back_)();
};
