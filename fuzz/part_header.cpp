// Part files' headers, read without loading the part.
#include "fuzz_common.hpp"
#include "host/part_file.hpp"

#include <cstdlib>

// Stores the input as a part file, opens it through PFEDIT and aborts if the header's units are
// none of the three accepted values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  const auto path = session.write_file("part.prt", camui::fuzz::as_text(data, size));
  PFEDIT_part_s* part = nullptr;
  // A refused file is an ordinary outcome, so the run ends with nothing to close.
  if (PFEDIT_open_part(path.c_str(), &part) != 0) return 0;
  PFEDIT_header_s header;
  PFEDIT_ask_header_info(part, &header);
  if (header.units != PART_UNITS_UNKNOWN && header.units != PART_UNITS_MM && header.units != PART_UNITS_INCH)
    std::abort();
  PFEDIT_close_part(part);
  return 0;
}
