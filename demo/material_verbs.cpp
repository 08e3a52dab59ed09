// Verbs of the material libraries: a tool-material or part-material record
// picked from the CAM session's library (its Tcl interpreter reads the
// sample record files), the chosen record's library reference printed.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "framework/ui_cammat.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

struct Picker {
  const char* kind;
  char* (*pick)();
};
constexpr Picker kPickers[] = {{"tool", UI_CAMMAT_get_cutter_libref}, {"part", UI_CAMMAT_get_part_libref}};

void material(Console& console, const std::vector<std::string>& operands) {
  for (const Picker& picker : kPickers) {
    if (operands[0] != picker.kind) continue;
    std::unique_ptr<char, void (*)(void*)> reference(picker.pick(), SM_free);
    if (reference)
      console.out() << picker.kind << " material: " << reference.get() << "\n";
    else
      console.out() << "(no " << picker.kind << " material chosen)\n";
    return;
  }
  console.refuse("'material' takes tool or part, not '" + platform::excerpt(operands[0]) + "'");
}

const VerbArea kMaterials(
    "Materials",
    {
        {"material", "tool|part",
         "pick a record of the session's tool- or part-material library (Tcl interpreters over record files) and "
         "print its reference",
         1, 1, material},
    },
    "  the library's records come up in \"Search Result\": set Records <row or @n>, then ok (or cancel)\n");

}  // namespace
}  // namespace demo
