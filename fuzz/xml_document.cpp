// The XML service: any file read as a document and through the event parser
// (manufacturing templates, role files and the libraries' XML files go
// through these two).
#include "fuzz_common.hpp"
#include "host/xml/xml.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  const auto path = session.write_file("document.xml", camui::fuzz::as_text(data, size));
  host::xml::Document document;
  const host::xml::ReadStatus read = host::xml::read_document(path, document);
  int elements = 0;
  host::xml::Handler handler;
  handler.element_start = [&](const std::string&, const host::xml::Attributes&) { return ++elements < 1000; };
  handler.characters = [](std::string_view) {};
  const host::xml::ReadStatus parsed = host::xml::parse_file(path, handler);
  // Both ways see the same document: refused by one means refused by the other.
  if (read.ok() != parsed.ok()) std::abort();
  if (!parsed.ok() && elements != 0) std::abort();  // no events from a refused document
  // A document read back from what it writes is the same document.
  if (read.ok()) {
    const std::string text = document.to_string();
    const auto copy = session.write_file("copy.xml", text);
    host::xml::Document again;
    if (!host::xml::read_document(copy, again).ok() || again.to_string() != text) std::abort();
  }
  return 0;
}
