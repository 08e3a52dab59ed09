// The event parser over libxml2's SAX2 interface.
//
// The file is read into memory once (bounded by kMaxDocumentBytes) and
// parsed twice: first with no events, only to see that it is well-formed and
// carries no document type declaration; then, only if it is, with the
// caller's callbacks. A caller therefore never acts on the first part of a
// document whose end turns out to be broken.
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "host/file.hpp"
#include "host/xml/xml.hpp"

namespace host::xml {
namespace {

// Parser options: no network, no DTD loading, no entity substitution (none
// of XML_PARSE_DTDLOAD, XML_PARSE_NOENT, XML_PARSE_XINCLUDE, XML_PARSE_HUGE),
// and libxml2's own error printing off (errors are collected below).
// Names are parsed by the older XML 1.0 rules, the rules the document model
// checks the names it writes by: a document read is one that can be written.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_OLD10;

// Reads a regular file of at most kMaxDocumentBytes through the host's one
// bounded reader (a FIFO or device is not read).
ReadStatus read_bounded(const std::filesystem::path& path, std::string& out) {
  FileReadProblem problem;
  std::optional<std::string> text = read_whole_file(path, &problem, kMaxDocumentBytes);
  if (!text)
    return {problem.kind == FileReadProblem::kTooLarge ? ReadResult::kTooLarge : ReadResult::kUnreadable,
            "\"" + path.string() + "\" " + problem.text};
  out = std::move(*text);
  return {};
}

// What one pass of the parser saw.
struct Pass {
  xmlParserCtxtPtr parser = nullptr;
  const Handler* handler = nullptr;  // null: the checking pass
  bool doctype = false;
  bool stopped = false;
  std::exception_ptr thrown;
  std::string first_error;
  std::string name_buffer;
};

Pass& pass_of(void* user) { return *static_cast<Pass*>(user); }

void stop(Pass& pass) {
  if (!pass.stopped) xmlStopParser(pass.parser);
  pass.stopped = true;
}

// Runs a handler callback; an exception stops the parse and is kept (it must
// not unwind through libxml2's C frames).
template <class Call>
void guarded(Pass& pass, Call call) {
  if (pass.stopped) return;
  try {
    call();
  } catch (...) {
    pass.thrown = std::current_exception();
    stop(pass);
  }
}

// Without entity substitution libxml2 hands an attribute's '&' (written as
// "&amp;" or "&#38;") on as "&#38;", and decodes every other reference. A raw
// '&' cannot stand in a well-formed value, so each "&#38;" is one '&'.
std::string attribute_value(const xmlChar* begin, const xmlChar* end) {
  const std::string_view raw(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
  constexpr std::string_view kAmpersand = "&#38;";
  std::string value;
  value.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    if (raw.compare(i, kAmpersand.size(), kAmpersand) == 0) {
      value += '&';
      i += kAmpersand.size();
    } else {
      value += raw[i++];
    }
  }
  return value;
}

std::string qualified(const xmlChar* prefix, const xmlChar* local) {
  std::string name;
  if (prefix) {
    name = reinterpret_cast<const char*>(prefix);
    name += ':';
  }
  name += reinterpret_cast<const char*>(local);
  return name;
}

void on_start(void* user, const xmlChar* local, const xmlChar* prefix, const xmlChar* /*uri*/, int namespace_count,
              const xmlChar** namespaces, int attribute_count, int /*defaulted*/, const xmlChar** attributes) {
  Pass& pass = pass_of(user);
  if (!pass.handler || !pass.handler->element_start) return;
  guarded(pass, [&] {
    Attributes list;
    // Namespace declarations come apart from the attributes: give them back
    // as the attributes they were written as.
    for (int i = 0; i < namespace_count; ++i) {
      const xmlChar* ns_prefix = namespaces[2 * i];
      const xmlChar* ns_uri = namespaces[2 * i + 1];
      list.emplace_back(ns_prefix ? "xmlns:" + std::string(reinterpret_cast<const char*>(ns_prefix)) : "xmlns",
                        ns_uri ? reinterpret_cast<const char*>(ns_uri) : "");
    }
    // Each attribute is five pointers: local name, prefix, URI, value, value end.
    for (int i = 0; i < attribute_count; ++i) {
      const xmlChar* const* a = attributes + 5 * i;
      list.emplace_back(qualified(a[1], a[0]), attribute_value(a[3], a[4]));
    }
    if (!pass.handler->element_start(qualified(prefix, local), list)) stop(pass);
  });
}

void on_end(void* user, const xmlChar* local, const xmlChar* prefix, const xmlChar* /*uri*/) {
  Pass& pass = pass_of(user);
  if (!pass.handler || !pass.handler->element_end) return;
  guarded(pass, [&] { pass.handler->element_end(qualified(prefix, local)); });
}

void on_characters(void* user, const xmlChar* text, int length) {
  Pass& pass = pass_of(user);
  if (!pass.handler || !pass.handler->characters) return;
  guarded(pass, [&] {
    pass.handler->characters(std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
  });
}

// A document type declaration: refused at once, before its internal subset
// (where entities would be declared) is read.
void on_doctype(void* user, const xmlChar* /*name*/, const xmlChar* /*external_id*/, const xmlChar* /*system_id*/) {
  Pass& pass = pass_of(user);
  pass.doctype = true;
  stop(pass);
}

void on_entity_declaration(void* user, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  Pass& pass = pass_of(user);
  pass.doctype = true;
  stop(pass);
}

// No entity is known but the five predefined ones, which libxml2 resolves
// before asking.
xmlEntityPtr on_get_entity(void*, const xmlChar*) { return nullptr; }

template <class ErrorPointer>
void on_error(void* user, ErrorPointer error) {
  Pass& pass = pass_of(user);
  if (!error || !pass.first_error.empty() || error->level < XML_ERR_ERROR) return;
  std::string text = error->message ? error->message : "malformed document";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  pass.first_error = "line " + std::to_string(error->line) + ": " + text;
}

// Frees the parser, and any document it built, on every path; its handler
// block is ours, not libxml2's.
class ParserGuard {
 public:
  ParserGuard(xmlParserCtxtPtr parser, xmlSAXHandlerPtr own) : parser_(parser), saved_(parser->sax) {
    parser_->sax = own;
  }
  ~ParserGuard() {
    parser_->sax = saved_;
    // With SAX switched off (after an error) libxml2 builds a document of
    // its own to hold what the internal subset declares; the context does
    // not free it.
    if (parser_->myDoc) xmlFreeDoc(parser_->myDoc);
    parser_->myDoc = nullptr;
    xmlFreeParserCtxt(parser_);
  }
  ParserGuard(const ParserGuard&) = delete;
  ParserGuard& operator=(const ParserGuard&) = delete;

 private:
  xmlParserCtxtPtr parser_;
  xmlSAXHandlerPtr saved_;
};

ReadStatus run_pass(const std::string& bytes, const std::filesystem::path& path, const Handler* handler) {
  if (bytes.empty()) return {ReadResult::kMalformed, "\"" + path.string() + "\" is empty"};
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = on_start;
  sax.endElementNs = on_end;
  sax.characters = on_characters;
  sax.ignorableWhitespace = on_characters;
  sax.cdataBlock = on_characters;
  sax.internalSubset = on_doctype;
  sax.externalSubset = on_doctype;
  sax.entityDecl = on_entity_declaration;
  sax.getEntity = on_get_entity;
  sax.getParameterEntity = on_get_entity;
  sax.serror = on_error;

  Pass pass;
  pass.handler = handler;
  xmlParserCtxtPtr parser = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
  if (!parser) return {ReadResult::kMalformed, "cannot parse \"" + path.string() + "\""};
  {
    ParserGuard guard(parser, &sax);
    parser->userData = &pass;
    pass.parser = parser;
    xmlCtxtUseOptions(parser, kParseOptions);
    xmlParseDocument(parser);
    if (pass.doctype) return {ReadResult::kHasDoctype, "\"" + path.string() + "\" carries a document type declaration"};
    if (pass.thrown) std::rethrow_exception(pass.thrown);
    if (!pass.stopped && !parser->wellFormed)
      return {ReadResult::kMalformed, "\"" + path.string() + "\" is not well-formed XML" +
                                          (pass.first_error.empty() ? "" : " (" + pass.first_error + ")")};
  }
  if (pass.stopped) return {ReadResult::kStopped, ""};
  return {};
}

}  // namespace

ReadStatus parse_file(const std::filesystem::path& path, const Handler& handler) {
  xmlInitParser();
  std::string bytes;
  ReadStatus status = read_bounded(path, bytes);
  if (!status.ok()) return status;
  static_assert(kMaxDocumentBytes < static_cast<std::size_t>(INT_MAX), "libxml2 takes the length as an int");
  status = run_pass(bytes, path, nullptr);
  if (!status.ok()) return status;
  return run_pass(bytes, path, &handler);
}

ReadStatus read_document(const std::filesystem::path& path, Document& document) {
  Document built;
  std::vector<Node> open;
  std::string pending_text;
  const auto flush_text = [&] {
    if (pending_text.empty() || open.empty()) return;
    open.back().append(built.create_text(pending_text));
    pending_text.clear();
  };
  Handler handler;
  handler.element_start = [&](const std::string& name, const Attributes& attributes) {
    flush_text();
    Node element = built.create_element(name);
    for (const auto& [key, value] : attributes) element.set_attribute(key, value);
    if (open.empty())
      built.set_root(element);
    else
      open.back().append(element);
    open.push_back(element);
    return true;
  };
  handler.element_end = [&](const std::string&) {
    flush_text();
    open.pop_back();
  };
  handler.characters = [&](std::string_view text) { pending_text += text; };
  ReadStatus status = parse_file(path, handler);
  if (status.result == ReadResult::kComplete) document = std::move(built);
  return status;
}

}  // namespace host::xml
