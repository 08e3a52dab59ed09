// GoogleTest fixture: a fresh host context per test with a scripted driver.
// At the end of each test no pool may be left alive, no help context pushed
// and no queued step of the driver left unused: a step that no dialog took
// means the test did not run the way its script says. The host's modules
// open from the build's module directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/loader.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "host/units.hpp"
#include "host_modules.hpp"

namespace host::testing {

// The context is installed by the constructor, so members of derived
// fixtures may already use the host; the leak check runs after they are gone.
class HostTest : public ::testing::Test {
 protected:
  HostTest() : host_(std::make_unique<host::ScopedHost>(ui)) { host::set_module_directory(module_dir()); }
  ~HostTest() override {
    // The session ends: the undo log goes (its records release what they
    // hold), then nothing may be left alive.
    UNDO_ZQ_delete_all_marks();
    for (const auto& line : (*host_)->leakReport()) ADD_FAILURE() << line;
    host_.reset();
    if (ui.pending() > 0) {
      std::string steps;
      for (const auto& step : ui.pendingSteps()) steps += "\n  " + step;
      ADD_FAILURE() << ui.pending() << " script step(s) left unused:" << steps;
    }
  }
  host::HostContext& ctx() { return **host_; }

  host::ScriptedDriver ui;

 private:
  std::unique_ptr<host::ScopedHost> host_;
};

// The same with an inch work part: lengths in inches, the session's unit
// system and the legacy unit word following it.
class InchPartTest : public HostTest {
 protected:
  InchPartTest() { host::set_part_units(PART_UNITS_INCH); }
};

}  // namespace host::testing
