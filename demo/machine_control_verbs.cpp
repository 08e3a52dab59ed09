// Verbs of the operation dialog's machine control: what the Machine Control
// dialog stored in an operation (motion output and its NURBS options, the
// switches of the events, the contact-data output type) and the operation's
// reference tool and drive point. The dialogs themselves open from the
// operation's dialog: its Machine Control button, its Reference Tool row.
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/machine_control.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

constexpr const char* kMotionNames[] = {"Linear Only", "Circular - Perp to TA", "Circular - Perp/par TA", "Nurbs"};
constexpr int kDrivePoint = 1066;

void machine_control(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* object = setup ? setup->find(operands[0]) : nullptr;
  if (!object || !OPR_is_operation(object)) {
    console.refuse("the setup has no operation named '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  std::ostream& out = console.out();
  const int motion = object->ask_int(PARAM_ATT_MOTION_OUTPUT) + 1;
  const bool named = motion >= 0 && motion < static_cast<int>(std::size(kMotionNames));
  out << object->name() << ": motion output " << (named ? kMotionNames[motion] : "?") << " (" << motion - 1 << ")";
  if (motion == 3)
    out << ", join segments " << (object->ask_int(PARAM_ATT_NURBS_JOIN_SEGMENTS) ? "on" : "off") << ", tolerance "
        << object->ask_length(PARAM_ATT_NURBS_TOLERANCE) << ", angle tolerance "
        << object->ask_real(PARAM_ATT_NURBS_ANGLE_TOLERANCE);
  out << ", startup " << MCE_ask_startup_status() << ", end of path " << MCE_ask_endofpath_status()
      << ", output type " << SCOPR_ask_output_type(object);
  PARAM* reference = OPR_ask_reference_tool(object);
  out << ", reference tool " << (reference ? reference->name() : std::string("none"));
  const std::vector<ZQS::Tag> drive = object->has_own(kDrivePoint) ? object->ask_tag_list(kDrivePoint)
                                                                     : std::vector<ZQS::Tag>{};
  out << ", drive point " << (drive.empty() ? std::string("none") : std::to_string(drive.front())) << "\n";
}

const VerbArea kMachineControl(
    "Machine control",
    {
        {"machine-control", "OPERATION",
         "print what Machine Control and the reference-tool rows stored in the operation: motion output (with its "
         "NURBS options when Nurbs), the start-up and end-of-path switches, the contact-data output type, the "
         "reference tool and the drive point",
         1, 1, machine_control},
    },
    "  Machine Control opens from an operation dialog's Machine Control button; the Reference Tool row\n"
    "    of its dialog edits, selects and displays the reference tool\n");

}  // namespace
}  // namespace demo
