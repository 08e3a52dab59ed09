// Shared fixture of the library-entry menus' tests: the sample setup (its
// operations CAVITY_MILL, FLOOR_FINISH, DRILLING), a work part holding tools
// and parameter/post sets, and readers of what the menus left behind.
#pragma once

#include <string>
#include <vector>

#include "host/geom/part.hpp"
#include "host/legacy/library_entries.hpp"
#include "host/legacy/legacy_fixture.hpp"
#include "host/legacy/work_files.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "sample_setup.hpp"

namespace libent_test {

using Lines = std::vector<std::string>;
using Tags = std::vector<tag_t>;

class LibraryEntryTest : public legacy_test::LegacyTest {
 protected:
  LibraryEntryTest() { host::geom::set_work_part("block.prt"); }

  // The groups of the "SELECT" file and its closing total.
  static std::vector<Tags> selectedGroups() {
    std::vector<Tags> out;
    for (const auto& g : host::work_file_groups("SELECT")) out.emplace_back(g.begin(), g.end());
    return out;
  }
  static int selectedTotal() {
    const auto records = host::work_file_records("SELECT");
    return records.empty() || records.back().empty() ? -1 : records.back()[0];
  }
  // Messages of the legacy message boxes, lines joined by '|'.
  Lines messages() const {
    Lines out;
    for (const auto& m : ui.messages()) {
      std::string all;
      for (const auto& line : m.lines) all += (all.empty() ? "" : "|") + line;
      out.push_back(all);
    }
    return out;
  }
  // The non-empty texts of the message line.
  static Lines lineMessages() {
    Lines out;
    for (const auto& t : host::status_area_log())
      if (!t.empty()) out.push_back(t);
    return out;
  }
  static Lines listing() { return host::listing_lines(); }
  // The items a menu showed (its entries, alternate action and default).
  static Lines items(const host::DialogRecord& d) {
    Lines out;
    for (const auto& e : d.at_show)
      if (e.kind == MT_KIND_BUTTON || e.kind == MT_KIND_LABEL) out.push_back(e.label);
    return out;
  }
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& d : ui.dialogs()) out.push_back(d.title);
    return out;
  }

  host::testing::SampleSession sample;
};

}  // namespace libent_test
