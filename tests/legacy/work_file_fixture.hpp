// Shared fixture of the CLSF tests: a host context with a scripted driver and
// a work file (unit 1) made from lines numbered 10, 20, ...
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/cam/work_area.hpp"
#include "host/toolkit/help.hpp"
#include "host_test.hpp"

namespace clsf_test {

class WorkFileTest : public host::testing::HostTest {
 protected:
  void TearDown() override { EXPECT_TRUE(host::help_stack().empty()) << "a help context was left pushed"; }

  void make(const std::vector<std::string>& lines, int kind = ED_KIND_CLSF, const std::string& name = "part.cls") {
    char field[ED_NAME_CHARS];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, name.data(), std::min(name.size(), sizeof field));
    int status = 99;
    ed01(&unit, field, &kind, &status);
    ASSERT_EQ(status, ED_OK);
    int opened = 0;
    ed02(&unit, &descriptor, &opened);
    ASSERT_EQ(opened, kind);
    ed11(&unit, &descriptor, &status);
    double number = 10.0;
    for (const auto& line : lines) {
      const int length = static_cast<int>(line.size());
      ed28(&unit, &descriptor, position, line.data(), &length, &number, &status);
      ASSERT_EQ(status, ED_OK) << line;
      number += 10.0;
    }
    ed12(&unit, &descriptor, &status);
    ed03(&unit, &descriptor, &status);
  }
  // The work file's lines with their numbers, in file order.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& r : host::work_area_records(unit)) out.push_back(r.text);
    return out;
  }
  // The work file's lines with their numbers, in file order.
  std::vector<std::pair<double, std::string>> numbered() const {
    std::vector<std::pair<double, std::string>> out;
    for (const auto& r : host::work_area_records(unit)) out.emplace_back(r.number, r.text);
    return out;
  }
  bool numbersRise() const {
    const auto records = host::work_area_records(unit);
    for (std::size_t i = 1; i < records.size(); ++i)
      if (!(records[i - 1].number < records[i].number)) return false;
    return true;
  }
  ED_handle recordAt(double number) const {
    ED_handle h;
    double exact = 0.0;
    int status = 0;
    ed31(&unit, &number, &h, &exact, &status);
    return h;
  }

  int unit = 1;
  ED_descriptor descriptor{};
  double position[2] = {0.0, 10.0};
};

}  // namespace clsf_test
