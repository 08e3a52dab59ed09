/*
 * Lets the user pick one record of a material library and returns its reference as a C string.
 * Both entry points hand a constant description of their library to one shared path, which queries
 * the records, shows them in a selection dialog and copies the first column of the chosen row.
 * Errors end in a message box at the callback boundary, so callers get null for a failure as well
 * as for a cancelled choice.
 */
#include "framework/ui_cammat.hpp"

#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "host/cam/library.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"

namespace {

constexpr const char* kAllRecords = "[1] == [1]";
constexpr const char* kSelectMessage = "Please select the record  you want to use";
constexpr int kOneSelection = 1;

// What differs between the two pickers.
struct MaterialLibrary {
  const char* help_context;
  CAM_library library;
  const char* error_title;
};

constexpr MaterialLibrary kToolMaterial{"UI_CAM_LIB_TOOLMAT_RESULT", CAM_library::tool_material,
                                        "Error retrieving Tool Material"};
constexpr MaterialLibrary kPartMaterial{"UI_CAM_LIB_PARTMAT_RESULT", CAM_library::part_material,
                                        "Error retrieving Part Material"};

char* new_string(const std::string& text) {
  // The size counts the terminator, so "ABC" takes 4 bytes and the copy below brings the closing
  // zero along.
  auto* copy = static_cast<char*>(CMEM_private_alloc_persistent(text.size() + 1, __FILE__, __LINE__));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// The chosen record's library reference, or nothing. The help context is
// popped on every way out, an exception's included.
std::string choose_record(const MaterialLibrary& material) {
  platform::HelpContextGuard help(material.help_context);
  LIB_interpreter_s* interpreter = CAM_ask_library_interpreter(ZID_arssion_ask_current(), material.library);
  // Raised instead of returning an empty string, which get_libref would treat as no choice and
  // pass over without a message.
  if (!interpreter)
    ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__,
                std::string("the CAM session has no ") + CAM_library_name(material.library) + " library");
  LIB_database_s* database = interpreter->ask_database();
  LIB_query_ptr query = ZQS::QRY_transFactory::transient_query(kAllRecords);
  std::unique_ptr<LIB_result_s> result = interpreter->run_query(database, query.get());
  std::vector<int> chosen;
  const int answer = UI_LIB_search_res_dialog(*result, kSelectMessage, kOneSelection, &chosen);
  // An OK with nothing selected counts as no choice; the test also keeps chosen.front() valid
  // below.
  if (answer != MT_ANSWER_OK || chosen.empty()) return {};
  const auto& row = result->rows.at(static_cast<std::size_t>(chosen.front()));
  // The first column is taken as the reference. A row without columns, or with an empty first one,
  // ends as null in get_libref.
  return row.empty() ? std::string() : row.front();
}

char* get_libref(const MaterialLibrary& material) {
  return platform::callback_boundary(__FILE__, __LINE__, [&] {
    const std::string reference = choose_record(material);
    return reference.empty() ? nullptr : new_string(reference);
  }, [&](const host::Error& error) {
    std::vector<std::string> lines{LIB_decode_error(error.code(), error.message())};
    // The raw message is added only when it says something the decoded text does not.
    if (!error.message().empty() && error.message() != lines.front()) lines.push_back(error.message());
    mtErrorDialog(material.error_title, lines);
    return nullptr;
  });
}

}  // namespace

char* UI_CAMMAT_get_cutter_libref() { return get_libref(kToolMaterial); }
char* UI_CAMMAT_get_part_libref() { return get_libref(kPartMaterial); }
