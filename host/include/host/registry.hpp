// The user's registry hive: keys named by a path of segments separated by
// '\' ("HKEY_CURRENT_USER\Software\...\General\ONT\..."), each holding named
// values that are strings, raw (binary) strings or integers. Key paths and
// value names compare ignoring letter case; the spelling of the first store
// is kept. The segments "###" and "@@@" stand for the host's product and
// release and are replaced by them.
//
// The hive lives in memory in the host context. Only when the environment
// variable CAMHOST_REGISTRY_DIR is set is it read from the file "registry.txt"
// in that directory on first use, and written back there, whole and sorted,
// after every store (through a temporary file and a rename, so that the file
// is never half written). A file that cannot be read or is damaged is left as
// it is: the host notes it in its log and the hive starts empty and is kept
// in memory only for the rest of the context.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Answers of the REG_ functions; 0 is success.
constexpr int REG_ERR_BAD_KEY = 1555001;     // no key path, a hive other than the user's, control characters
constexpr int REG_ERR_NO_KEY = 1555007;      // the key does not exist
constexpr int REG_ERR_NO_VALUE = 1555008;    // the key exists, the value does not
constexpr int REG_ERR_WRONG_TYPE = 1555009;  // the value exists with another type
constexpr int REG_ERR_WRITE = 1555010;       // the registry file could not be written; nothing changed

// Asks answer the stored value, or `fallback` with the error code when there
// is none of the asked type (the out pointer may be null).
int REG_ask_string(const std::string& key, const std::string& name, const std::string& fallback, std::string* value);
int REG_ask_binary_string(const std::string& key, const std::string& name, const std::string& fallback,
                          std::string* value);
int REG_ask_int(const std::string& key, const std::string& name, int fallback, int* value);

// The names of the key's values (as first stored), ordered ignoring case;
// answers 0, or the error code with the list emptied.
int REG_ask_value_names(const std::string& key, std::vector<std::string>* names);

// Stores create the key when needed and replace a value of any type.
int REG_store_string(const std::string& key, const std::string& name, const std::string& value);
int REG_store_binary_string(const std::string& key, const std::string& name, const std::string& value);
int REG_store_int(const std::string& key, const std::string& name, int value);

namespace host {

// The words that take the place of "###" and "@@@" in key paths.
inline constexpr const char* kRegistryProduct = "CamHost";
inline constexpr const char* kRegistryRelease = "1";
inline constexpr const char* kRegistryFileName = "registry.txt";
inline constexpr const char* kRegistryDirVariable = "CAMHOST_REGISTRY_DIR";

// The whole hive as text, in the form the file is written: a header line,
// then each key ("[HKEY_CURRENT_USER\...]") followed by its values
// ("\"name\"=string:\"text\"", "=int:12", "=binary:<hex>"), keys and names
// sorted ignoring case.
std::string registry_dump();

// The file the hive is kept in; none when CAMHOST_REGISTRY_DIR is not set.
std::optional<std::filesystem::path> registry_file();

// False after the file could not be read: the hive is then kept in memory only.
bool registry_file_writable();

}  // namespace host
