// The name-record work file "MDFIL   " of the library-entry menus: opened
// new for a scope and released on every way out, read back as a whole.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/legacy/work_files.hpp"

class UI_UM_name_file {
 public:
  using Record = std::array<std::int32_t, host::kNameRecordWords>;

  UI_UM_name_file() {
    const int length = host::kNameRecordWords, options = 0;
    int status = 0;
    wf101("MDFIL   ", &length, &options, &channel_, &status);
  }
  ~UI_UM_name_file() {
    int status = 0;
    wf131(&channel_, &status);
  }
  UI_UM_name_file(const UI_UM_name_file&) = delete;
  UI_UM_name_file& operator=(const UI_UM_name_file&) = delete;

  const int* channel() const { return &channel_; }
  // Every record from the first.
  std::vector<Record> records() const {
    int count = 0, status = 0;
    const int item = 2;
    wf212(&channel_, &item, &count, &status);
    wf243(&channel_, &status);
    std::vector<Record> out(static_cast<std::size_t>(count > 0 ? count : 0));
    const int size = host::kNameRecordWords;
    for (Record& r : out) {
      int got = 0;
      WF_read_record(&channel_, r.data(), &size, &got, &status);
    }
    return out;
  }

 private:
  int channel_ = 0;
};
