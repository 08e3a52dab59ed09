// GoogleTest fixture: a fresh host context per test with a scripted driver.
// At the end of each test no pool may be left alive and no help context pushed.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace host::testing {

// The context is installed by the constructor, so members of derived
// fixtures may already use the host; the leak check runs after they are gone.
class HostTest : public ::testing::Test {
 protected:
  HostTest() : host_(std::make_unique<host::ScopedHost>(ui)) {}
  ~HostTest() override {
    for (const auto& line : (*host_)->leakReport()) ADD_FAILURE() << line;
    host_.reset();
  }
  host::HostContext& ctx() { return **host_; }

  host::ScriptedDriver ui;

 private:
  std::unique_ptr<host::ScopedHost> host_;
};

}  // namespace host::testing
