// The document model: nodes live in their document's arena, so a handle
// stays valid for the document's life whatever is done to the tree. The
// arena makes them in blocks, so that a document's nodes lie together in
// memory and go back in a few frees instead of one per node. Writing
// walks the nodes and writes the markup itself, byte for byte as libxml2
// serialises a document saved as UTF-8 without formatting (no second tree is
// built and freed per write); libxml2 still checks names and reads files.
#include <libxml/parser.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "host/error.hpp"
#include "host/file.hpp"
#include "host/xml/xml.hpp"

namespace host::xml {

struct NodeData {
  DocumentData* document = nullptr;
  bool element = true;
  std::string value;  // an element's name, a text node's text
  std::vector<std::pair<std::string, std::string>> attributes;
  NodeData* parent = nullptr;
  std::vector<NodeData*> children;
};

struct DocumentData {
  // The nodes, in blocks that double from kFirstBlock nodes up to kLargestBlock:
  // a small document takes little, a large one few blocks. A node never moves.
  static constexpr std::size_t kFirstBlock = 16;
  static constexpr std::size_t kLargestBlock = 1024;
  std::vector<std::unique_ptr<NodeData[]>> blocks;
  std::size_t block_size = 0;  // the last block's nodes
  std::size_t used = 0;        // of which in use
  NodeData* root = nullptr;
  // About the length of the markup of every node and attribute made (escapes
  // and later removals not counted): what writing reserves, so that the text
  // of a large document is not copied over and over as it grows.
  std::size_t markup_bytes = 0;

  // A new node of this document, in no tree yet.
  NodeData& make_node(bool element, std::string_view value) {
    if (used == block_size) {
      const std::size_t size = block_size ? std::min(2 * block_size, kLargestBlock) : kFirstBlock;
      blocks.push_back(std::make_unique<NodeData[]>(size));
      block_size = size;
      used = 0;
    }
    NodeData& node = blocks.back()[used++];
    node.document = this;
    node.element = element;
    node.value = value;
    markup_bytes += element ? 2 * value.size() + 5 : value.size();  // "<name>" and "</name>", or the text
    return node;
  }
};

namespace {

[[noreturn]] void xml_error(const std::string& text) { ERROR_raise(kXmlError, __FILE__, __LINE__, text); }

// Decodes one UTF-8 sequence at `i`; answers the code point and advances,
// or answers -1 for a malformed, overlong or surrogate sequence.
std::int32_t next_code_point(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return text[i++];
  int length = 0;
  std::int32_t code = 0;
  std::int32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    return -1;
  }
  if (i + static_cast<std::size_t>(length) > text.size()) return -1;
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(i + static_cast<std::size_t>(k));
    if ((next & 0xC0) != 0x80) return -1;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  i += static_cast<std::size_t>(length);
  return code;
}

// XML 1.0 characters: tab, line feed, carriage return and the printable
// ranges. Anything else cannot be written so that a parser reads it back.
bool is_xml_char(std::int32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

void check_text(std::string_view text, const char* what) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x80) {  // printable ASCII, the most of every text: no decoding
      ++i;
      continue;
    }
    const std::size_t at = i;
    if (!is_xml_char(next_code_point(text, i)))
      xml_error(std::string(what) + " holds a byte sequence that is not an XML character (at byte " +
                std::to_string(at) + ")");
  }
}

// A name of ASCII letters, digits, '_', ':', '-' and '.' that starts with a
// letter, '_' or ':': the names libxml2's check takes at its first, ASCII
// glance (it answers "valid" for them without looking further).
bool is_plain_ascii_name(std::string_view name) {
  const auto starts = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; };
  const auto follows = [&](char c) { return starts(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; };
  return !name.empty() && starts(name.front()) && std::all_of(name.begin() + 1, name.end(), follows);
}

void check_name(std::string_view name, const char* what) {
  if (is_plain_ascii_name(name)) return;  // the names of nearly every document, without a copy
  const std::string copy(name);
  if (copy.empty() || copy.size() != std::char_traits<char>::length(copy.c_str()) ||
      xmlValidateName(reinterpret_cast<const xmlChar*>(copy.c_str()), 0) != 0)
    xml_error(std::string("\"") + copy.c_str() + "\" is not a valid XML " + what + " name");
}

NodeData& element_of(NodeData* node, const char* operation) {
  if (!node) xml_error(std::string(operation) + " on a null node");
  if (!node->element) xml_error(std::string(operation) + " on a text node");
  return *node;
}

void collect_text(const NodeData& node, std::string& out) {
  if (!node.element) {
    out += node.value;
    return;
  }
  for (const NodeData* child : node.children) collect_text(*child, out);
}

void unlink(NodeData& node) {
  if (node.parent) {
    auto& siblings = node.parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &node));
    node.parent = nullptr;
  }
  if (node.document && node.document->root == &node) node.document->root = nullptr;
}

// Appends a node just made as the last child of `parent`.
NodeData* adopt(NodeData& parent, NodeData& child) {
  child.parent = &parent;
  parent.children.push_back(&child);
  return &child;
}

// What a character stands as in the written markup: the escapes libxml2
// writes in a document saved as UTF-8. Text escapes '<', '>', '&' and the
// carriage return (which a reader would turn into a line feed); an attribute
// value also '"' and the tab and line feed (which a reader would turn into
// blanks). Bytes from 0x80 on are written as they are.
using EscapeTable = std::array<std::string_view, 128>;

constexpr EscapeTable make_escapes(bool attribute) {
  EscapeTable table{};
  table['<'] = "&lt;";
  table['>'] = "&gt;";
  table['&'] = "&amp;";
  table['\r'] = "&#13;";
  if (attribute) {
    table['"'] = "&quot;";
    table['\n'] = "&#10;";
    table['\t'] = "&#9;";
  }
  return table;
}

constexpr EscapeTable kTextEscapes = make_escapes(false);
constexpr EscapeTable kAttributeEscapes = make_escapes(true);

// Appends `text` escaped by `escapes`, its plain runs in one piece each.
void append_escaped(std::string& out, std::string_view text, const EscapeTable& escapes) {
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= escapes.size() || escapes[byte].empty()) continue;
    out.append(text.substr(plain, i - plain));
    out.append(escapes[byte]);
    plain = i + 1;
  }
  out.append(text.substr(plain));
}

// The start tag of an element with its attributes in their order; an element
// without children closes at once ("<name/>"), one with any child (an empty
// text too) gets an end tag after them.
void append_start_tag(std::string& out, const NodeData& element) {
  out += '<';
  out += element.value;
  for (const auto& [name, value] : element.attributes) {
    out += ' ';
    out += name;
    out += "=\"";
    append_escaped(out, value, kAttributeEscapes);
    out += '"';
  }
  out += element.children.empty() ? "/>" : ">";
}

// Writes the tree below `root` depth first without recursion, so that no
// depth of nesting can exhaust the stack.
void append_tree(std::string& out, const NodeData& root) {
  struct Open {
    const NodeData* element;
    std::size_t next;  // the child written next
  };
  std::vector<Open> open;
  const NodeData* node = &root;
  for (;;) {
    if (!node->element) {
      append_escaped(out, node->value, kTextEscapes);
    } else {
      append_start_tag(out, *node);
      if (!node->children.empty()) open.push_back({node, 0});
    }
    while (!open.empty() && open.back().next == open.back().element->children.size()) {
      out += "</";
      out += open.back().element->value;
      out += '>';
      open.pop_back();
    }
    if (open.empty()) return;
    node = open.back().element->children[open.back().next++];
  }
}

}  // namespace

bool Node::is_element() const { return data_ && data_->element; }
bool Node::is_text() const { return data_ && !data_->element; }
std::string Node::name() const { return data_ && data_->element ? data_->value : std::string(); }

std::string Node::text() const {
  std::string out;
  if (data_) collect_text(*data_, out);
  return out;
}

std::optional<std::string> Node::attribute(std::string_view name) const {
  if (!is_element()) return std::nullopt;
  for (const auto& [key, value] : data_->attributes)
    if (key == name) return value;
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> Node::attributes() const {
  return is_element() ? data_->attributes : std::vector<std::pair<std::string, std::string>>{};
}

void Node::set_attribute(std::string_view name, std::string_view value) {
  NodeData& element = element_of(data_, "Setting an attribute");
  check_name(name, "attribute");
  check_text(value, "An attribute value");
  element.document->markup_bytes += name.size() + value.size() + 4;  // ' name="value"'
  for (auto& [key, old] : element.attributes)
    if (key == name) {
      old = value;
      return;
    }
  element.attributes.emplace_back(name, value);
}

void Node::remove_attribute(std::string_view name) {
  NodeData& element = element_of(data_, "Removing an attribute");
  auto& list = element.attributes;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == name; }),
             list.end());
}

Node Node::parent() const { return Node(data_ ? data_->parent : nullptr); }

std::vector<Node> Node::children() const {
  std::vector<Node> out;
  if (data_)
    for (NodeData* child : data_->children) out.push_back(Node(child));
  return out;
}

std::vector<Node> Node::child_elements(std::string_view name) const {
  std::vector<Node> out;
  if (data_)
    for (NodeData* child : data_->children)
      if (child->element && (name.empty() || child->value == name)) out.push_back(Node(child));
  return out;
}

Node Node::first_child_element(std::string_view name) const {
  if (data_)
    for (NodeData* child : data_->children)
      if (child->element && child->value == name) return Node(child);
  return Node();
}

Node Node::append(Node child) {
  NodeData& parent = element_of(data_, "Appending a child");
  if (!child.data_) xml_error("Appending a null node");
  if (child.data_->document != parent.document) xml_error("Appending a node of another document");
  for (const NodeData* up = &parent; up; up = up->parent)
    if (up == child.data_) xml_error("Appending an element into itself or its own descendant");
  unlink(*child.data_);
  child.data_->parent = &parent;
  parent.children.push_back(child.data_);
  return child;
}

Node Node::append_element(std::string_view name) {
  NodeData& parent = element_of(data_, "Appending a child");
  check_name(name, "element");
  return Node(adopt(parent, parent.document->make_node(true, name)));
}

Node Node::append_text(std::string_view text) {
  NodeData& parent = element_of(data_, "Appending a text");
  check_text(text, "A text");
  return Node(adopt(parent, parent.document->make_node(false, text)));
}

void Node::detach() {
  if (data_) unlink(*data_);
}

Document::Document() : data_(std::make_unique<DocumentData>()) {}
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Node Document::create_element(std::string_view name) {
  check_name(name, "element");
  if (!data_) data_ = std::make_unique<DocumentData>();
  return Node(&data_->make_node(true, name));
}

Node Document::create_text(std::string_view text) {
  check_text(text, "A text");
  if (!data_) data_ = std::make_unique<DocumentData>();
  return Node(&data_->make_node(false, text));
}

Node Document::root() const { return Node(data_ ? data_->root : nullptr); }

void Document::set_root(Node element) {
  NodeData& node = element_of(element.data_, "Setting the root");
  if (!data_ || node.document != data_.get()) xml_error("Setting a node of another document as the root");
  unlink(node);
  data_->root = &node;
}

std::string Document::to_string() const {
  constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  std::string out;
  out.reserve(kDeclaration.size() + (data_ ? data_->markup_bytes + data_->markup_bytes / 16 : 0) + 1);
  out = kDeclaration;
  if (data_ && data_->root) {
    append_tree(out, *data_->root);
    out += '\n';
  }
  return out;
}

void Document::write(const std::filesystem::path& path) const {
  write_file_atomically(path, to_string());
}

}  // namespace host::xml

std::string host::xml::escape_markup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const std::int32_t code = next_code_point(text, i);
    if (!is_xml_char(code)) {
      // What a parser could not read back (a byte of no UTF-8 character, a
      // control character) stands as the replacement character; a malformed
      // sequence gives up one byte at a time.
      out += "\xEF\xBF\xBD";
      if (i == at) ++i;
      continue;
    }
    switch (code) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.append(text.substr(at, i - at));
    }
  }
  return out;
}
