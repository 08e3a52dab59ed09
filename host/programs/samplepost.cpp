// samplepost: the sample postprocessor as a program (host/cam/sample_postprocessor.hpp),
// started with no arguments; ZQII_ENV_FILE names its environment file.
#include <cstdlib>
#include <iostream>
#include <string>

#include "host/cam/sample_postprocessor.hpp"
#include "host/context.hpp"
#include "host/toolkit/scripted_driver.hpp"

int main() {
  host::ScriptedDriver driver;
  host::ScopedHost scoped(driver);
  std::string error;
  const int code = sample_postprocessor_run(std::getenv("ZQII_ENV_FILE"), &error);
  if (code != 0) std::cerr << "samplepost: " << error << "\n";
  return code;
}
