// The host's palette framework: dockable palettes of entries that a user
// drags into the graphics window. A palette is an XML document (host/xml)
// whose root element "Palette" holds "PaletteEntry" elements; an entry's
// "ObjectData" child names its entry class (attribute "class"), whose drop
// handler gets the object data when the entry is dropped. A dynamic palette
// module builds a palette's document for a spec when its window
// opens; its availability test says whether it is offered now.
// Registrations and windows belong to the host context.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/xml/xml.hpp"

using PAL_node_t = host::xml::Node;

// Errors of the framework.
constexpr int PAL_ERROR_BAD_DATA = 1960001;   // a registration without name or function
constexpr int PAL_ERROR_EXISTS = 1960002;     // a name registered already
constexpr int PAL_ERROR_NO_ENTRY = 1960003;   // the palette has no such entry
constexpr int PAL_ERROR_NO_CLASS = 1960004;   // the entry names no registered entry class

// ---- entry classes -------------------------------------------------------------

// A drop handler answers 0 when it took the entry, anything else when it refused it.
using PAL_drop_handler_t = int (*)(PAL_node_t object_data);
struct PAL_entry_class_data_s {
  std::string name;
  std::string description;
  std::string image;
  PAL_drop_handler_t drop_handler = nullptr;
};
void PAL_init_entry_class_data(PAL_entry_class_data_s* data);
int PAL_register_entry_class(const PAL_entry_class_data_s* data);

// ---- dynamic modules -------------------------------------------------------------

using PAL_availability_fn_t = bool (*)();
// Builds the palette of that class spec into the (empty) document; 0 when built.
using PAL_content_builder_fn_t = int (*)(host::xml::Document* document, const char* spec);
struct PAL_dynamic_module_data_s {
  std::string name;
  std::string presentation;
  std::string image;
  PAL_availability_fn_t availability = nullptr;
  PAL_content_builder_fn_t content_builder = nullptr;
};
void PAL_init_dynamic_module_data(PAL_dynamic_module_data_s* data);
// Registers a module with its interaction type (1: entries are dragged).
int PAL_register_dynamic_palette_module(const PAL_dynamic_module_data_s* data, int interaction_type);

// ---- palette documents ------------------------------------------------------------

// Makes the document's root "Palette" with the attributes title, spec and
// applications; answers it.
PAL_node_t PAL_create_empty_palette(host::xml::Document* document, const char* title, const char* spec,
                                    const char* applications);
void PAL_set_palette_image(PAL_node_t palette, const char* image);
// A new "PaletteEntry" element of the document (in no tree yet) with the
// attributes id, label, image and imageType (null ones left out).
PAL_node_t PAL_create_entry_node(host::xml::Document* document, const char* id, const char* label, const char* image,
                                 const char* image_type);
// The text of the first child element `name` of the node; false when it has none.
bool PAL_ask_node_text(PAL_node_t node, const char* name, std::string* text);

// ---- windows ----------------------------------------------------------------------

struct PAL__window_info_s {
  std::string module;
  std::string spec;
  host::xml::Document document;
};
// Opens the window of a dynamic module for a class spec: the module's
// content builder fills its document. Null for an unknown module or when
// the builder fails. The window belongs to the context.
PAL__window_info_s* PAL_create_dynamic_window(const char* module, const char* spec);

namespace host::palette {

// Whether a registered module is offered now (its availability test).
bool module_available(const std::string& module);
bool entry_class_registered(const std::string& name);
// The windows opened, oldest first.
std::vector<PAL__window_info_s*> windows();
// The entries of a window's palette.
std::vector<PAL_node_t> entries(const PAL__window_info_s* window);
// The user drops the entry (by id or label) of the window: its entry
// class's drop handler runs with its object data. Answers the handler's
// answer, or PAL_ERROR_NO_ENTRY / PAL_ERROR_NO_CLASS when nothing ran.
int drop(PAL__window_info_s* window, const std::string& entry);

}  // namespace host::palette
