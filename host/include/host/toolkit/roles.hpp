// Roles of the user interface: the role file the user loaded last, and the
// applications' own data in role files. A role file is an XML document
//   <Role><ApplicationData><Application name="..."> ... </Application> ...
// </ApplicationData></Role>
// into which each application writes its section when a role is saved (the
// save-role callbacks) and which each application reads again when one is
// loaded (the load-role callbacks).
#pragma once

#include <filesystem>

#include "host/callback.hpp"
#include "host/xml/xml.hpp"

// Path of the last role file, or null when the user loaded none.
const char* LAYUI_ask_last_role_filename();
void LAYUI_set_last_role_filename(const char* path);  // host side; null forgets it

namespace ZQS::UITools {

// The applications' section of a role document (its ApplicationData
// element), handed to the role callbacks as their call data.
class AmxApplicationData {
 public:
  AmxApplicationData(host::xml::Document& document, host::xml::Node section);
  // The Application element of that name in the section, made when there is
  // none yet; null for a null or empty name.
  host::xml::Node CreateApplicationNode(const char* application_name);
  // The document the section belongs to, in which applications make their
  // elements.
  host::xml::Document* AskXmlContext() const { return document_; }

 private:
  host::xml::Document* document_;
  host::xml::Node section_;
};

}  // namespace ZQS::UITools

// Registers a function that the host calls when a role is saved (or loaded),
// with the role's AmxApplicationData as call data. Answers the registration's
// handle (CALLBACK_remove_function removes it); null for a null function.
CALLBACK_handle_t AMX_add_save_role_callback(CALLBACK_function_t function, void* client_data);
CALLBACK_handle_t AMX_add_load_role_callback(CALLBACK_function_t function, void* client_data);

namespace host::roles {

// The callback lists behind the two registrations.
inline constexpr const char* kSaveRoleList = "save role";
inline constexpr const char* kLoadRoleList = "load role";

// Host side: saves the user's role to `path`: a new role document whose
// ApplicationData section the save callbacks fill, written through a
// temporary file and a rename (host::Error kFileError when it cannot be).
void save_role(const std::filesystem::path& path);
// Host side: loads the role of `path`. The file is read with the XML
// service's guards; a file that cannot be read is refused (the result says
// why) and nothing changes. Otherwise it becomes the last role file and the
// load callbacks run with its ApplicationData section.
host::xml::ReadStatus load_role(const std::filesystem::path& path);

}  // namespace host::roles
