/*
 * Builds an XML document through a table of plain functions: create a document with a KOVXML root,
 * add children, attributes, identifiers and text to its elements, write it to a file, free it.
 * ZQKOVXML_init has to run before the table is asked for, and in the same host context, because
 * the started flag lives in a slot of that context.
 */
#include "host/xml/kovxml.hpp"

#include <string>

#include "host/context.hpp"
#include "host/error.hpp"

struct ZQKOVXML_document_s {
  host::xml::Document document;
  // The last number given out; it is kept per document, so the identifiers of two documents can be
  // equal.
  int identifiers = 0;
};

namespace {

struct KovxmlState {
  bool started = false;
};
KovxmlState& kovxml_state() { return host::context().slot<KovxmlState>(); }

// The caller owns the result and gives it back through kovxml_free_document; root may be null when
// the element is not wanted.
ZQKOVXML_document_s* kovxml_create_document(ZQKOVXML_element_t* root) {
  auto* made = new ZQKOVXML_document_s;
  host::xml::Node element = made->document.create_element("KOVXML");
  made->document.set_root(element);
  if (root) *root = element;
  return made;
}

void kovxml_set_attribute(ZQKOVXML_element_t element, const char* name, const char* text) {
  element.set_attribute(name ? name : "", text ? text : "");
}

void kovxml_set_wide_attribute(ZQKOVXML_element_t element, const char* name, const std::string& text) {
  element.set_attribute(name ? name : "", text);
}

ZQKOVXML_element_t kovxml_add_child(ZQKOVXML_element_t parent, const char* tag) {
  return parent.append_element(tag ? tag : "");
}

std::string kovxml_set_identifier(ZQKOVXML_document_s* document, ZQKOVXML_element_t element, const char* name) {
  // Counts up before use, so the first identifier is "id1" and the second "id2".
  std::string id = "id" + std::to_string(++document->identifiers);
  element.set_attribute(name ? name : "id", id);
  return id;
}

void kovxml_set_text(ZQKOVXML_element_t element, const char* text) {
  // Old text nodes go first, so a second call replaces the text instead of adding to it; child
  // elements stay, and the new text follows them.
  for (host::xml::Node child : element.children())
    if (child.is_text()) child.detach();
  element.append_text(text ? text : "");
}

void kovxml_write(const ZQKOVXML_document_s* document, const char* file_name) {
  document->document.write(file_name ? file_name : "");
}

void kovxml_free_document(ZQKOVXML_document_s* document) { delete document; }

// Filled by position: the order here must be that of the fields of ZQKOVXML_vtbl_s.
constexpr ZQKOVXML_vtbl_s kTable = {kovxml_create_document, kovxml_set_attribute, kovxml_set_wide_attribute,
                                    kovxml_add_child,       kovxml_set_identifier, kovxml_set_text,
                                    kovxml_write,           kovxml_free_document};

}  // namespace

int ZQKOVXML_init() {
  kovxml_state().started = true;
  return 0;
}

const ZQKOVXML_vtbl_s* ZQKOVXML_ask_pvtbl() {
  if (!kovxml_state().started) ERROR_internal(__FILE__, __LINE__, "the KOVXML writer was not started");
  return &kTable;
}
