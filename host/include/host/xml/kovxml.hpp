// The exchange-format writer of the host (KOVXML): a table of operations
// over the XML document model (host/xml/xml.hpp). A document is made with
// its root element "KOVXML"; elements are added below it, given attributes,
// identifiers ("id1", "id2", ... in the order they are asked, per document)
// and text, and the document is written to a file through a temporary file
// and a rename (host::write_file_atomically: an existing file is only ever
// replaced by a complete one, and a link, directory, FIFO or device at the
// name is refused).
#pragma once

#include <string>

#include "host/xml/xml.hpp"

struct ZQKOVXML_document_s;  // kept inside the host library
using ZQKOVXML_element_t = host::xml::Node;

struct ZQKOVXML_vtbl_s {
  // A new document; *root receives its root element.
  ZQKOVXML_document_s* (*create_document)(ZQKOVXML_element_t* root);
  // Sets a text attribute (a C text in UTF-8).
  void (*set_attribute)(ZQKOVXML_element_t element, const char* name, const char* text);
  // Sets an attribute from the host's string type.
  void (*set_wide_attribute)(ZQKOVXML_element_t element, const char* name, const std::string& text);
  // Appends a child element of that tag; answers it.
  ZQKOVXML_element_t (*add_child)(ZQKOVXML_element_t parent, const char* tag);
  // Gives the element an identifier in the attribute `name` (a new one per
  // call) and answers it.
  std::string (*set_identifier)(ZQKOVXML_document_s* document, ZQKOVXML_element_t element, const char* name);
  // Sets the text content of an element (replacing any it had).
  void (*set_text)(ZQKOVXML_element_t element, const char* text);
  // Writes the document; raises host::Error (host::kFileError) when it
  // cannot be written, the former file kept whole.
  void (*write)(const ZQKOVXML_document_s* document, const char* file_name);
  // Frees the document and its elements.
  void (*free_document)(ZQKOVXML_document_s* document);
};

// Starts the writer library (answers 0; starting again is harmless).
int ZQKOVXML_init();
// The table of operations (ZQKOVXML_init first: an internal error otherwise).
const ZQKOVXML_vtbl_s* ZQKOVXML_ask_pvtbl();
