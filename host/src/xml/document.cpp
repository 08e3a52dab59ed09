// The document model: nodes live in their document's arena, so a handle
// stays valid for the document's life whatever is done to the tree. Writing
// builds a libxml2 tree from it and lets libxml2 serialise (and escape) it.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "host/error.hpp"
#include "host/file.hpp"
#include "host/xml/xml.hpp"

namespace host::xml {

struct NodeData {
  DocumentData* document = nullptr;
  bool element = true;
  std::string name;  // elements
  std::string text;  // text nodes
  std::vector<std::pair<std::string, std::string>> attributes;
  NodeData* parent = nullptr;
  std::vector<NodeData*> children;
};

struct DocumentData {
  std::vector<std::unique_ptr<NodeData>> arena;
  NodeData* root = nullptr;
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
    const std::size_t at = i;
    if (!is_xml_char(next_code_point(text, i)))
      xml_error(std::string(what) + " holds a byte sequence that is not an XML character (at byte " +
                std::to_string(at) + ")");
  }
}

void check_name(std::string_view name, const char* what) {
  const std::string copy(name);
  if (copy.empty() || copy.size() != std::char_traits<char>::length(copy.c_str()) ||
      xmlValidateName(reinterpret_cast<const xmlChar*>(copy.c_str()), 0) != 0)
    xml_error(std::string("\"") + copy.c_str() + "\" is not a valid XML " + what + " name");
}

const xmlChar* to_xml(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

NodeData& element_of(NodeData* node, const char* operation) {
  if (!node) xml_error(std::string(operation) + " on a null node");
  if (!node->element) xml_error(std::string(operation) + " on a text node");
  return *node;
}

void collect_text(const NodeData& node, std::string& out) {
  if (!node.element) {
    out += node.text;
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

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

xmlNodePtr build(xmlDocPtr doc, const NodeData& node) {
  if (!node.element) return xmlNewDocText(doc, to_xml(node.text));
  xmlNodePtr made = xmlNewDocNode(doc, nullptr, to_xml(node.name), nullptr);
  if (!made) return nullptr;
  // xmlNewProp and xmlNewDocText keep their text as it is: libxml2 escapes
  // it when the document is written.
  for (const auto& [name, value] : node.attributes)
    if (!xmlNewProp(made, to_xml(name), to_xml(value))) {
      xmlFreeNode(made);
      return nullptr;
    }
  for (const NodeData* child : node.children) {
    xmlNodePtr built = build(doc, *child);
    if (!built || !xmlAddChild(made, built)) {
      if (built) xmlFreeNode(built);
      xmlFreeNode(made);
      return nullptr;
    }
  }
  return made;
}

}  // namespace

bool Node::is_element() const { return data_ && data_->element; }
bool Node::is_text() const { return data_ && !data_->element; }
std::string Node::name() const { return data_ && data_->element ? data_->name : std::string(); }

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
      if (child->element && (name.empty() || child->name == name)) out.push_back(Node(child));
  return out;
}

Node Node::first_child_element(std::string_view name) const {
  if (data_)
    for (NodeData* child : data_->children)
      if (child->element && child->name == name) return Node(child);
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
  auto node = std::make_unique<NodeData>();
  node->document = parent.document;
  node->name = name;
  node->parent = &parent;
  parent.document->arena.push_back(std::move(node));
  parent.children.push_back(parent.document->arena.back().get());
  return Node(parent.children.back());
}

Node Node::append_text(std::string_view text) {
  NodeData& parent = element_of(data_, "Appending a text");
  check_text(text, "A text");
  auto node = std::make_unique<NodeData>();
  node->document = parent.document;
  node->element = false;
  node->text = text;
  node->parent = &parent;
  parent.document->arena.push_back(std::move(node));
  parent.children.push_back(parent.document->arena.back().get());
  return Node(parent.children.back());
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
  auto node = std::make_unique<NodeData>();
  node->document = data_.get();
  node->name = name;
  data_->arena.push_back(std::move(node));
  return Node(data_->arena.back().get());
}

Node Document::create_text(std::string_view text) {
  check_text(text, "A text");
  if (!data_) data_ = std::make_unique<DocumentData>();
  auto node = std::make_unique<NodeData>();
  node->document = data_.get();
  node->element = false;
  node->text = text;
  data_->arena.push_back(std::move(node));
  return Node(data_->arena.back().get());
}

Node Document::root() const { return Node(data_ ? data_->root : nullptr); }

void Document::set_root(Node element) {
  NodeData& node = element_of(element.data_, "Setting the root");
  if (!data_ || node.document != data_.get()) xml_error("Setting a node of another document as the root");
  unlink(node);
  data_->root = &node;
}

std::string Document::to_string() const {
  xmlInitParser();
  std::unique_ptr<xmlDoc, XmlDocFree> doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  if (!doc) xml_error("Cannot make a document to write");
  if (data_ && data_->root) {
    xmlNodePtr root = build(doc.get(), *data_->root);
    if (!root) xml_error("Cannot build the document to write");
    xmlDocSetRootElement(doc.get(), root);
  }
  xmlChar* memory = nullptr;
  int size = 0;
  // Unformatted: libxml2 adds no whitespace of its own inside the root.
  xmlDocDumpMemoryEnc(doc.get(), &memory, &size, "UTF-8");
  if (!memory) xml_error("Cannot write the document");
  std::string out(reinterpret_cast<const char*>(memory), static_cast<std::size_t>(size));
  xmlFree(memory);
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
