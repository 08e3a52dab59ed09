// The library's reading of the platform's environment.
#include <gtest/gtest.h>

#include <string>

#include "host/env.hpp"
#include "host_test.hpp"
#include "platform/env.hpp"

namespace {

using host::testing::HostTest;

// Puts one variable through three states and reads it back with env_get: a value comes back as it
// was set, set and empty gives an empty string, and unset gives nullopt.
class PlatformEnvTest : public HostTest {};

TEST_F(PlatformEnvTest, EnvironmentValuesAsThePlatformTranslatesThem) {
  {
    // The block ends this guard before the next one sets the same name.
    const host::ScopedEnv set("CAMUI_PLATFORM_VALUE", std::string("C:/tmp/values"));
    EXPECT_EQ(platform::env_get("CAMUI_PLATFORM_VALUE"), "C:/tmp/values");
  }
  {
    const host::ScopedEnv empty("CAMUI_PLATFORM_VALUE", std::string());
    EXPECT_EQ(platform::env_get("CAMUI_PLATFORM_VALUE"), "") << "set and empty is not unset";
  }
  const host::ScopedEnv unset("CAMUI_PLATFORM_VALUE", std::nullopt);
  EXPECT_EQ(platform::env_get("CAMUI_PLATFORM_VALUE"), std::nullopt);
  EXPECT_EQ(platform::env_get(""), std::nullopt) << "a name that cannot be";
}

}  // namespace
