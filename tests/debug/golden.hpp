// Golden listings: the expected lines of a listing, one per line, kept in
// tests/debug/data. A mismatch shows the listing as it came out.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

// A test program keeps its golden files where GOLDEN_DATA_DIR says; the
// debug listings' in tests/debug/data.
#ifndef GOLDEN_DATA_DIR
#define GOLDEN_DATA_DIR DEBUG_TEST_DATA_DIR
#endif

namespace debug_test {

inline std::vector<std::string> read_golden(const std::string& name) {
  std::ifstream in(std::string(GOLDEN_DATA_DIR) + "/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

inline void expect_golden(const std::string& name, const std::vector<std::string>& actual) {
  std::vector<std::string> expected = read_golden(name);
  ASSERT_FALSE(expected.empty()) << "no golden listing " << name;
  EXPECT_EQ(joined(expected), joined(actual)) << "listing differs from " << name;
}

}  // namespace debug_test
