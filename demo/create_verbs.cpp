// Verbs of the create dialogs: the main menubar's Create buttons, which
// open Create Operation, Create Program, Create Tool, Create Geometry and
// Create Method beside the navigator (the last selected row gives the
// dialog its first location).
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/strings.hpp"
#include "host/toolkit/menubar.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

// Pairs an operand of `create` with the menubar button it presses. A new kind needs a row in the
// table and also its word in the refusal text and in the operand text given to kCreate, since both
// are written out by hand.
struct CreateButton {
  const char* kind;
  int button;
};
constexpr CreateButton kCreateButtons[] = {
    {"operation", 19440}, {"program", 19442}, {"tool", 19443}, {"geometry", 19444}, {"method", 19445},
};

// Reads operands[0] unchecked: the verb is registered with exactly one operand, and Console::step
// refuses other counts before it calls this.
void create(Console& console, const std::vector<std::string>& operands) {
  const std::string& kind = operands[0];
  // The match is exact and case-sensitive. Console::step lowers only the verb, so `CREATE tool`
  // finds button 19443 while `create Tool` is refused.
  auto it = std::find_if(std::begin(kCreateButtons), std::end(kCreateButtons),
                         [&](const CreateButton& b) { return kind == b.kind; });
  // Must come before it->button is read, as the end iterator points at no row.
  if (it == std::end(kCreateButtons)) {
    console.refuse("'create' takes operation, program, tool, geometry or method, not '" + platform::excerpt(kind) + "'");
    return;
  }
  MB_activate_button(MB_ask_main_menubar(), it->button);
}

// Constructing this object registers the verb during static initialization; nothing reads it
// afterwards. The notes end in a newline because print_verb_reference adds none before the next
// area's title.
const VerbArea kCreate(
    "Create dialogs",
    {
        {"create", "operation|program|tool|geometry|method",
         "open the create dialog (its button on the main menubar) beside the navigator", 1, 1, create},
    },
    "  in a create dialog: set Type <template>, set @4 <subtype>, set Program|Tool|Geometry|Method <group>,\n"
    "    set @13 <name>; ok, apply (make it and show the dialog again) or cancel; the new object's dialog\n"
    "    opens next; navigator gestures (click <row>) move the dialog's location while it is up\n"
    "  the dialogs open over the sample template parts (host/testing/templates); the name is @13 in Create\n"
    "    Operation, @10 in the group dialogs, @14 in Create Tool; a selection the subtype cannot take leaves the\n"
    "    location (\"Invalid parent for current subtype selected. Parent not changed.\"); cancel in the new\n"
    "    object's dialog takes the creation back; apply shows the dialog again with the next default name;\n"
    "    each creation is one undo step named after the dialog\n"
    "  Create Tool's Retrieve Tool from Library (press @4) searches the sample tool library (class, criteria,\n"
    "    set Tools <row> in the result, whose rows show \"Pocket Id\" and \"Carrier Id\"; choosing a row previews\n"
    "    the tool) and mounts the tools: a selected pocket takes the first tool that fits, the others go to the\n"
    "    generic list with a \"Tool Mounting\" warning each\n");

}  // namespace
}  // namespace demo
