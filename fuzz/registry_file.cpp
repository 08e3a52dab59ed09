// The user's registry file: read on first use of the hive. What the hive
// writes back after a store must read again as the same hive.
#include "fuzz_common.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "host/registry.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The hive of a fresh context over the registry directory.
std::string dump_of(const std::filesystem::path& directory, bool store) {
  camui::fuzz::Session session;
  host::env_set_overlay(host::kRegistryDirVariable, directory.string());
  if (store) {
    REG_store_int("HKEY_CURRENT_USER\\Software\\###\\@@@\\Fuzz\\", "Count", 7);
    std::string text;
    REG_ask_string("HKEY_CURRENT_USER\\Software\\###\\@@@\\General\\ONT\\Order_View_Columns\\", "Column Headers", "",
                   &text);
  }
  return host::registry_dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto directory = host::make_private_directory("fuzz_registry");
  {
    std::ofstream out(directory / host::kRegistryFileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string first = dump_of(directory, true);
  // A damaged file is left as it is and the session kept its store in
  // memory; an accepted one was written back with the store and reads again.
  const std::string second = dump_of(directory, false);
  if (second.find("\n[") != std::string::npos && second != first) std::abort();
  std::error_code ec;
  std::filesystem::remove_all(directory, ec);
  return 0;
}
