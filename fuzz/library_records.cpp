// Library record files (the material and other libraries' records): read
// line by line as Tcl lists when the library database opens, then queried.
#include "fuzz_common.hpp"
#include "host/cam/library.hpp"
#include "host/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  const auto path = session.write_file("records.txt", camui::fuzz::as_text(data, size));
  LIB_interpreter_s library;
  library.set_record_file(path.string());
  try {
    LIB_database_s* database = library.ask_database();
    const LIB_query_ptr query = ZQS::QRY_transFactory::transient_query("[1] == [1]");
    library.run_query(database, query.get());
  } catch (const host::Error&) {
  }
  return 0;
}
