// GoogleTest fixture: a fresh host context per test with a scripted driver.
// At the end of each test no pool may be left alive and no help context pushed.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"

namespace host::testing {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { host_ = std::make_unique<host::ScopedHost>(ui); }
  void TearDown() override {
    auto leaks = (*host_)->leakReport();
    for (const auto& line : leaks) ADD_FAILURE() << line;
    host_.reset();
  }
  host::HostContext& ctx() { return **host_; }

  host::ScriptedDriver ui;

 private:
  std::unique_ptr<host::ScopedHost> host_;
};

}  // namespace host::testing
