/*
 * Lets the user pick one record of the cut-method library and answers the first field of that
 * record. The machine mode derived from the object is handed to the library's interpreter as a
 * variable, a query whose condition holds for every record is run, and the result goes to a search
 * dialog that takes one selection. Cancelling, an empty selection or an empty row answer nothing,
 * and so does an error, after its message.
 */
#include "framework/ui_cutmthd.hpp"

#include <exception>
#include <vector>

#include "host/cam/library.hpp"
#include "host/cam/object_ids.hpp"
#include "host/error.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "platform/error.hpp"

namespace {

constexpr const char* kAllRecords = "[1] == [1]";
constexpr const char* kMachineModeVariable = "machine_mode";
constexpr const char* kSelectMessage = "Please select the record  you want to use";
constexpr const char* kErrorTitle = "Error retrieving Cut Method";
constexpr int kOneSelection = 1;

struct ModeName {
  int machining_mode;
  const char* machine_mode;
};

// Modes 2 and 5 share one name; a mode not listed here, such as 4, ends as "ALL".
constexpr ModeName kModes[] = {{1, "MILL"}, {2, "LATHE"}, {3, "DRILL"}, {5, "LATHE"}};
constexpr const char* kAllModes = "ALL";

bool is_method_group(const ZQS::PARAM* object) {
  return object && OM_is_subclass(PARAM_ask_class_id(object), CAM_CLASS_NCMTHD);
}

}  // namespace

const char* UI_CUTMTHD_machine_mode(const ZQS::PARAM* object) {
  if (!is_method_group(object)) return kAllModes;
  int mode = NCMTHD_ask_machining_mode(object);
  for (const auto& m : kModes)
    if (m.machining_mode == mode) return m.machine_mode;
  return kAllModes;
}

std::optional<std::string> UI_CUTMTHD_lib(ZQS::PARAM* object) {
  return platform::callback_boundary(__FILE__, __LINE__, [&]() -> std::optional<std::string> {
    LIB_interpreter_s* interpreter = CAM_ask_cut_method_interpreter();
    LIB_database_s* database = interpreter->ask_database();
    LIB_query_ptr query = ZQS::QRY_transFactory::transient_query(kAllRecords);
    interpreter->set_variable(kMachineModeVariable, UI_CUTMTHD_machine_mode(object));
    std::unique_ptr<LIB_result_s> result = interpreter->run_query(database, query.get());
    std::vector<int> chosen;
    int answer = UI_LIB_search_res_dialog(*result, kSelectMessage, kOneSelection, &chosen);
    // An OK without a selection counts as no choice; chosen.front() below relies on this test.
    if (answer != MT_ANSWER_OK || chosen.empty()) return std::nullopt;
    // at() throws on a row number outside the result instead of reading past its end.
    const auto& row = result->rows.at(static_cast<std::size_t>(chosen.front()));
    if (row.empty()) return std::nullopt;
    return row.front();
  }, [&](host::Error error) {
    mtErrorDialog(kErrorTitle, {LIB_decode_error(error.code(), error.message())});
    return std::nullopt;
  });
}
