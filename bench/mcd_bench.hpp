// What the machining-data benchmarks share: a quiet scripted host with a CAM
// session made current for the run; the session stops being current when it
// goes.
#pragma once

#include "host/cam/session.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace mcd_bench {

class Host {
 public:
  Host() {
    ui_.setRecording(false);
    ZID_arssion_set_current(&session_);
  }
  ~Host() { ZID_arssion_set_current(nullptr); }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

 private:
  host::ScriptedDriver ui_;
  host::ScopedHost scope_{ui_};
  ZID_arssion session_;
};

}  // namespace mcd_bench
