// A library database file (tool, holder or tracking-point database) read for
// its index (class of each reference, columns of each class, highest
// reference numbers) and for the data lines of each indexed reference.
#include "fuzz_common.hpp"
#include "host/cam/library_db.hpp"
#include "host/error.hpp"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  const auto file = session.write_file("tool_database.dat", camui::fuzz::as_text(data, size));
  try {
    const host::cam::ToolDatabaseIndex& index = host::cam::library_database_index(file.parent_path(), "tool_database");
    // A few references are enough: each one reads the whole file again.
    int asked = 0;
    for (const auto& [libref, class_name] : index.class_of) {
      if (++asked > 4) break;
      const std::vector<std::string> lines = host::cam::library_data_lines(file.parent_path(), "tool_database", libref);
      // The index found the reference in a data line, so its lines hold it.
      if (lines.empty()) std::abort();
    }
  } catch (const host::Error&) {
  }
  return 0;
}
