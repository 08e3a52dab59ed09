// The host's XML service: a small document model and an event-driven parser,
// both in UTF-8.
//
// Reading is guarded: a file is read only up to kMaxDocumentBytes; the parser
// never touches the network, never loads a DTD and never substitutes
// entities, and a document that carries a document type declaration
// (<!DOCTYPE ...>) is refused before anything in it is declared. The whole
// document is checked before the first event goes to the caller: a refused,
// malformed or oversized document gives an error result and no events.
//
// Writing goes through a temporary file beside the target and a rename, so
// an existing file is only ever replaced by a complete one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host::xml {

// The largest document the host reads: 16 MiB.
inline constexpr std::size_t kMaxDocumentBytes = std::size_t{16} << 20;

// A bad name, a text that is not UTF-8 XML characters, or a misuse of a
// node (appending across documents, into a text, into itself): raised as
// host::Error with this code and a message naming what was wrong.
inline constexpr int kXmlError = 1590001;

struct NodeData;  // kept inside the host library
class Document;

// A handle to a node of a document. Handles stay valid for the document's
// life, also for nodes taken out of the tree; a default handle is null.
class Node {
 public:
  Node() = default;
  explicit operator bool() const { return data_ != nullptr; }
  bool operator==(const Node& other) const { return data_ == other.data_; }

  bool is_element() const;
  bool is_text() const;
  // The element's name ("" for a text node).
  std::string name() const;
  // A text node's text; for an element, the text of all its descendants.
  std::string text() const;

  // The attribute's value; nullopt when the element has none of that name.
  std::optional<std::string> attribute(std::string_view name) const;
  // All attributes in the order they were set.
  std::vector<std::pair<std::string, std::string>> attributes() const;
  // Sets (or replaces in place) an attribute of an element.
  void set_attribute(std::string_view name, std::string_view value);
  void remove_attribute(std::string_view name);

  Node parent() const;
  std::vector<Node> children() const;
  // The child elements, all or those with the given name.
  std::vector<Node> child_elements(std::string_view name = {}) const;
  // The first child element of that name; null when none.
  Node first_child_element(std::string_view name) const;

  // Appends `child` (an element or text of the same document) as the last
  // child of this element, taking it out of where it was first. Answers it.
  Node append(Node child);
  // Makes a new element (or text) in this element's document and appends it
  // as the last child; answers it.
  Node append_element(std::string_view name);
  Node append_text(std::string_view text);
  // Takes this node out of its parent (it stays usable and can be appended
  // again).
  void detach();

 private:
  friend class Document;
  explicit Node(NodeData* data) : data_(data) {}
  NodeData* data_ = nullptr;
};

struct DocumentData;  // kept inside the host library

class Document {
 public:
  Document();
  ~Document();
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // New nodes of this document, in no tree yet.
  Node create_element(std::string_view name);
  Node create_text(std::string_view text);

  Node root() const;
  // Makes an element of this document the root (replacing any former root).
  void set_root(Node element);

  // The document as UTF-8 XML: the declaration line, then the root with no
  // whitespace but the text nodes' own, then a line feed. '<', '>', '&' and
  // carriage returns are escaped in text; in attribute values also '"', tabs
  // and line feeds. An element without children is written "<name/>".
  std::string to_string() const;
  // Writes to_string() to `path` through a temporary file and a rename; the
  // file is readable by everyone and writable by its owner (host::Error
  // kFileError when it cannot be written).
  void write(const std::filesystem::path& path) const;

 private:
  std::unique_ptr<DocumentData> data_;
};

// What reading a document came to.
enum class ReadResult {
  kComplete,    // read to its end
  kStopped,     // a handler asked to stop
  kUnreadable,  // no such file, or it cannot be opened or read
  kTooLarge,    // longer than kMaxDocumentBytes
  kHasDoctype,  // carries a document type declaration: refused
  kMalformed,   // not well-formed XML (undefined entities included)
};

struct ReadStatus {
  ReadResult result = ReadResult::kComplete;
  std::string message;  // what went wrong, for the log; "" when complete or stopped
  bool ok() const { return result == ReadResult::kComplete || result == ReadResult::kStopped; }
};

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Callbacks of the event parser. Each that is set is called as the parse
// goes; returning false from an element start stops the parse. Unset
// callbacks ignore their events. An exception thrown by a callback stops the
// parse and is raised again by parse_file once the parser is released.
struct Handler {
  std::function<bool(const std::string& name, const Attributes& attributes)> element_start;
  std::function<void(const std::string& name)> element_end;
  std::function<void(std::string_view text)> characters;
};

// Parses a file with the callbacks of `handler`.
ReadStatus parse_file(const std::filesystem::path& path, const Handler& handler);
// Parses a whole file into a document (same guards); `document` is replaced
// only when the result is kComplete.
ReadStatus read_document(const std::filesystem::path& path, Document& document);

// A text written into markup by hand (HTML pages, SVG pictures): '&', '<',
// '>', '"' and '\'' as character references; what is no XML character (a
// byte of no UTF-8 character, a control character but tab, line feed and
// carriage return) as the replacement character U+FFFD, so that the markup
// stays well formed; everything else as it is.
std::string escape_markup(std::string_view text);

}  // namespace host::xml
