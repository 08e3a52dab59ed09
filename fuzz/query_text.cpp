// Query texts typed in the Query Builder or kept by a library: parsed by the
// library's query language (the short form and the full one).
#include "fuzz_common.hpp"
#include "host/cam/library.hpp"
#include "host/cam/library_db.hpp"
#include "host/error.hpp"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  const std::string text(camui::fuzz::as_text(data, size));
  try {
    ZQS::QRY_transFactory::transient_query(text.c_str());
  } catch (const host::Error&) {
  }
  try {
    ZQS::QRY_transFactory::transient_query(text.c_str(), nullptr)->parse(size % 2 == 0);
  } catch (const host::Error&) {
  }
  return 0;
}
