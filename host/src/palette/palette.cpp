/*
 * Keeps registries of entry classes and dynamic palette modules, builds palette documents, and
 * carries out the drop of an entry. A module has to be registered before PAL_create_dynamic_window
 * can find it by name; its content_builder then fills the document that the new window owns. A
 * drop goes the other way, from the window's entry nodes to the class named in the entry's
 * ObjectData and on to that class's drop_handler. Classes, modules and windows share one Palettes
 * slot of the host context.
 */
#include "host/palette/palette.hpp"

#include <map>
#include <utility>

#include "host/context.hpp"

namespace {

constexpr const char* kPalette = "Palette";
constexpr const char* kEntry = "PaletteEntry";
constexpr const char* kObjectData = "ObjectData";

// Windows are held through unique_ptr so that the raw pointers handed out stay valid while the
// vector grows.
struct Palettes {
  std::map<std::string, PAL_entry_class_data_s> classes;
  std::map<std::string, PAL_dynamic_module_data_s> modules;
  std::vector<std::unique_ptr<PAL__window_info_s>> windows;
};
Palettes& palettes() { return host::context().slot<Palettes>(); }

// A null value leaves the attribute out, while an empty string is still written.
void set_if(PAL_node_t node, const char* name, const char* value) {
  if (value) node.set_attribute(name, value);
}

}  // namespace

void PAL_init_entry_class_data(PAL_entry_class_data_s* data) {
  if (data) *data = {};
}

int PAL_register_entry_class(const PAL_entry_class_data_s* data) {
  if (!data || data->name.empty() || !data->drop_handler) return PAL_ERROR_BAD_DATA;
  // emplace leaves an existing entry alone: a second class of the same name gets PAL_ERROR_EXISTS
  // and the first one stays in force.
  return palettes().classes.emplace(data->name, *data).second ? 0 : PAL_ERROR_EXISTS;
}

void PAL_init_dynamic_module_data(PAL_dynamic_module_data_s* data) {
  if (data) *data = {};
}

int PAL_register_dynamic_palette_module(const PAL_dynamic_module_data_s* data, int /*interaction_type*/) {
  if (!data || data->name.empty() || !data->content_builder) return PAL_ERROR_BAD_DATA;
  return palettes().modules.emplace(data->name, *data).second ? 0 : PAL_ERROR_EXISTS;
}

PAL_node_t PAL_create_empty_palette(host::xml::Document* document, const char* title, const char* spec,
                                    const char* applications) {
  if (!document) return {};
  PAL_node_t root = document->create_element(kPalette);
  set_if(root, "title", title);
  set_if(root, "spec", spec);
  set_if(root, "applications", applications);
  document->set_root(root);
  return root;
}

void PAL_set_palette_image(PAL_node_t palette, const char* image) {
  if (palette && image) palette.set_attribute("image", image);
}

PAL_node_t PAL_create_entry_node(host::xml::Document* document, const char* id, const char* label, const char* image,
                                 const char* image_type) {
  if (!document) return {};
  PAL_node_t entry = document->create_element(kEntry);
  set_if(entry, "id", id);
  set_if(entry, "label", label);
  set_if(entry, "image", image);
  set_if(entry, "imageType", image_type);
  return entry;
}

// With a null text this only tests whether the child exists. On false, text is left untouched.
bool PAL_ask_node_text(PAL_node_t node, const char* name, std::string* text) {
  if (!node || !name) return false;
  PAL_node_t child = node.first_child_element(name);
  if (!child) return false;
  if (text) *text = child.text();
  return true;
}

PAL__window_info_s* PAL_create_dynamic_window(const char* module, const char* spec) {
  if (!module) return nullptr;
  auto it = palettes().modules.find(module);
  if (it == palettes().modules.end()) return nullptr;
  auto window = std::make_unique<PAL__window_info_s>();
  window->module = module;
  window->spec = spec ? spec : "";
  // The window is stored only after its content is built, so a builder that returns nonzero leaves
  // no window behind. The builder gets spec as passed, possibly null, although window->spec is
  // then empty.
  if (it->second.content_builder(&window->document, spec) != 0) return nullptr;
  palettes().windows.push_back(std::move(window));
  return palettes().windows.back().get();
}

namespace host::palette {

bool module_available(const std::string& module) {
  auto it = palettes().modules.find(module);
  // A module without an availability callback counts as available.
  return it != palettes().modules.end() && (!it->second.availability || it->second.availability());
}

bool entry_class_registered(const std::string& name) { return palettes().classes.contains(name); }

std::vector<PAL__window_info_s*> windows() {
  std::vector<PAL__window_info_s*> all;
  for (const auto& w : palettes().windows) all.push_back(w.get());
  return all;
}

std::vector<PAL_node_t> entries(const PAL__window_info_s* window) {
  if (!window || !window->document.root()) return {};
  return window->document.root().child_elements(kEntry);
}

// The first entry whose id or label equals the text is the one dropped, and an entry with neither
// attribute is passed over.
int drop(PAL__window_info_s* window, const std::string& entry) {
  for (PAL_node_t node : entries(window)) {
    if (node.attribute("id") != entry && node.attribute("label") != entry) continue;
    PAL_node_t data = node.first_child_element(kObjectData);
    const auto class_name = data ? data.attribute("class") : std::nullopt;
    // A missing ObjectData, a missing class attribute and an unregistered class all end at
    // classes.end() and give the same error. The handler needs no null test, since registration
    // refuses a class without one.
    auto it = class_name ? palettes().classes.find(*class_name) : palettes().classes.end();
    if (it == palettes().classes.end()) return PAL_ERROR_NO_CLASS;
    return it->second.drop_handler(data);
  }
  return PAL_ERROR_NO_ENTRY;
}

}  // namespace host::palette
