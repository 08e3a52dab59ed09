// A query with a sort sequence run over a library database's records: the
// input's first line is the query text, the second the sort sequence, the
// third the class it runs over; each further line is a record
// "CLASS|LIBRF|Dia|Flutes|Corner" (fields past the end are absent). The
// classes are TOOL (LIBRF, Dia), MILL (Flutes) below it and END_MILL
// (Corner) below that. A query either answers hits of the class and its
// descendants, each one of the records, or raises host::Error.
#include "fuzz_common.hpp"
#include "host/cam/library_db.hpp"
#include "host/error.hpp"

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kFields[] = {"LIBRF", "Dia", "Flutes", "Corner"};

ZQS::DBC_record_s record_of(const std::string& line) {
  ZQS::DBC_record_s record;
  std::istringstream in(line);
  std::getline(in, record.class_name, '|');
  std::string value;
  for (const char* field : kFields) {
    if (!std::getline(in, value, '|')) break;
    record.values[field] = value;
  }
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  std::istringstream in{std::string(camui::fuzz::as_text(data, size))};
  std::string query;
  std::string sort;
  std::string class_text;
  std::getline(in, query);
  std::getline(in, sort);
  std::getline(in, class_text);
  std::vector<ZQS::DBC_record_s> records;
  for (std::string line; std::getline(in, line) && records.size() < 64;) records.push_back(record_of(line));
  ZQS::DBC dbc({{"TOOL", "", "", {"LIBRF", "Dia"}, {"Dia"}},
                {"MILL", "TOOL", "", {"Flutes"}, {"Flutes"}},
                {"END_MILL", "MILL", "", {"Corner"}, {}}});
  dbc.set_records(records);
  const auto resolve = [](const std::string& call, const std::string& name) -> std::optional<std::string> {
    if (call == "VX" && name == "units") return "1";
    if (call == "OBJ") return name;
    return std::nullopt;
  };
  try {
    const std::vector<ZQS::DBC_record_s> hits = dbc.run_query(dbc.find_class(class_text.c_str()), query, sort, resolve);
    if (hits.size() > records.size()) std::abort();
  } catch (const host::Error&) {
  }
  return 0;
}
