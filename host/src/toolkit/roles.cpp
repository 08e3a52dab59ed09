/*
 * Saves and loads role files as XML and lets registered callbacks store or read their own data in
 * them. Both directions hand the callbacks an AmxApplicationData that wraps the document's
 * section, where each application gets a node by name. The last role file name is kept per
 * context.
 */
#include "host/toolkit/roles.hpp"

#include <optional>
#include <string>

#include "host/context.hpp"

namespace {

constexpr const char* kRoleElement = "Role";
constexpr const char* kSectionElement = "ApplicationData";
constexpr const char* kApplicationElement = "Application";
constexpr const char* kNameAttribute = "name";

struct RoleState {
  // Empty means no role yet, which is different from a role with an empty path.
  std::optional<std::string> last_role;
};

RoleState& roles_state() { return host::context().slot<RoleState>(); }

// The reason number of a role list, made in this context on first use.
int role_reason(const char* list) {
  const int reason = CALLBACK_ask_reason_number(list);
  return reason > 0 ? reason : host::define_callback_list(list);
}

CALLBACK_handle_t add_role_callback(const char* list, CALLBACK_function_t function, void* client_data) {
  // Checked first, so a null function does not create the callback list either.
  if (!function) return nullptr;
  return CALLBACK_add_function(role_reason(list), function, client_data);
}

}  // namespace

// The pointer is valid only until the file name is next set or reset.
const char* LAYUI_ask_last_role_filename() { return roles_state().last_role ? roles_state().last_role->c_str() : nullptr; }

void LAYUI_set_last_role_filename(const char* path) {
  if (path)
    roles_state().last_role = path;
  else
    roles_state().last_role.reset();
}

namespace ZQS::UITools {

AmxApplicationData::AmxApplicationData(host::xml::Document& document, host::xml::Node section)
    : document_(&document), section_(section) {}

// Finds or creates: a second call with the same name returns the first node, so callbacks can
// share it. A missing name or section gives an empty node.
host::xml::Node AmxApplicationData::CreateApplicationNode(const char* application_name) {
  if (!application_name || !*application_name || !section_) return {};
  for (host::xml::Node existing : section_.child_elements(kApplicationElement))
    if (existing.attribute(kNameAttribute) == application_name) return existing;
  host::xml::Node application = section_.append(document_->create_element(kApplicationElement));
  application.set_attribute(kNameAttribute, application_name);
  return application;
}

}  // namespace ZQS::UITools

CALLBACK_handle_t AMX_add_save_role_callback(CALLBACK_function_t function, void* client_data) {
  return add_role_callback(host::roles::kSaveRoleList, function, client_data);
}

CALLBACK_handle_t AMX_add_load_role_callback(CALLBACK_function_t function, void* client_data) {
  return add_role_callback(host::roles::kLoadRoleList, function, client_data);
}

namespace host::roles {

void save_role(const std::filesystem::path& path) {
  xml::Document document;
  xml::Node role = document.create_element(kRoleElement);
  document.set_root(role);
  xml::Node section = role.append(document.create_element(kSectionElement));
  ZQS::UITools::AmxApplicationData data(document, section);
  // The callbacks fill the section before the document is written. The data object is a local, so
  // they must not keep its address.
  CALLBACK_call_list(role_reason(kSaveRoleList), &data);
  document.write(path);
}

xml::ReadStatus load_role(const std::filesystem::path& path) {
  xml::Document document;
  xml::ReadStatus status = xml::read_document(path, document);
  // An incomplete read leaves the last role name alone and calls no callback.
  if (status.result != xml::ReadResult::kComplete) return status;
  xml::Node section = document.root().first_child_element(kSectionElement);
  // Added in memory only, so that callbacks have a section to work with; the file is not
  // rewritten.
  if (!section) section = document.root().append(document.create_element(kSectionElement));
  // Set before the callbacks run, so they can already ask for the file being loaded.
  LAYUI_set_last_role_filename(path.c_str());
  ZQS::UITools::AmxApplicationData data(document, section);
  CALLBACK_call_list(role_reason(kLoadRoleList), &data);
  return status;
}

}  // namespace host::roles
