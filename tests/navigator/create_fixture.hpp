// A navigator over the sample setup with the sample template set, whose new
// objects open the probe dialog of the edit fixture.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "edit_fixture.hpp"
#include "host/callback.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/templates.hpp"
#include "host/cam/undo.hpp"
#include "host/journal.hpp"
#include "navigator/ui_ont_create_dialog.hpp"
#include "sample_templates.hpp"

namespace create_testing {

// Creates objects from the sample templates while their edit dialogs are the probe's. The class
// list goes to EditTest, which fills the class table with probe rows; the constructor then makes
// cam_session current and releases leftover creation states. The destructor releases the states
// again before withdrawing the session, which must happen here because cam_session dies with the
// fixture.
class CreateTest : public edit_testing::EditTest {
 protected:
  CreateTest()
      : EditTest({CAM_CLASS_PMOP_FC, CAM_CLASS_PMOP_FB, CAM_CLASS_MILL_OPER, CAM_CLASS_NCTASK, CAM_CLASS_NCMTHD,
                  CAM_CLASS_CUTTER, CAM_CLASS_MILL_GEOM, CAM_CLASS_MILL_ORIENT, CAM_CLASS_FBM_GEOM}) {
    host::testing::use_sample_templates();
    ZID_arssion_set_current(&cam_session);
    UI_ONT__release_creation_states();
  }
  ~CreateTest() override {
    UI_ONT__release_creation_states();
    ZID_arssion_set_current(nullptr);
  }

  // The field must hold UI_ONT_kCreateNameSize characters. A longer text is cut, and strncpy
  // leaves it unterminated, hence the terminator set by hand.
  static void set(char* field, const std::string& text) {
    std::strncpy(field, text.c_str(), UI_ONT_kCreateNameSize - 1);
    field[UI_ONT_kCreateNameSize - 1] = '\0';
  }
  // The marks' names, oldest first.
  static std::vector<std::string> marks() {
    std::vector<std::string> out;
    for (const auto& mark : host::undo_marks()) out.push_back(mark.name);
    return out;
  }
  static std::size_t creation_data_registrations() {
    return CALLBACK_ask_function_count(CALLBACK_ask_reason_number(CALLBACK_OPERATION_CREATION_DATA));
  }
  // The journal lines written since `from`.
  static std::vector<std::string> journal_since(std::size_t from) {
    const auto& lines = host::journal();
    // A `from` past the journal's end is clamped to it and gives an empty list instead of an
    // invalid iterator.
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end()};
  }
  static bool has_line_starting(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const auto& line : lines)
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }

  ZID_arssion cam_session;
};

}  // namespace create_testing
