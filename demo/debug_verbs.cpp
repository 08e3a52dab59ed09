// Verbs of the developers' debug tools: a boundary listed into the listing
// window (its lines appear as the listing: lines after the step), and the
// consistency checks run at checking level 1 with their traces shown.
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console.hpp"
#include "debug/bndml_info.hpp"
#include "debug/cmem_reset_ptrs.hpp"
#include "host/context.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"
#include "sample_boundary.hpp"

namespace demo {
namespace {

// What `list boundary` lists, by the word the user gives.
struct WhatWord {
  // Compared exactly, so `Header` is not accepted.
  const char* word;
  int what;
};
// "full" has the value 0, the same one `list` starts from when the word is left out.
constexpr WhatWord kWhatWords[] = {{"header", BNDML_WHAT_HEADER},
                                   {"data", BNDML_WHAT_HEADER_APP_DATA},
                                   {"both", BNDML_WHAT_HEADER_AND_APP_DATA},
                                   {"full", 0}};

// Checks the operands from left to right and builds the boundary only once all of them are
// accepted, so a refused step lists nothing.
void list(Console& console, const std::vector<std::string>& operands) {
  if (operands[0] != "boundary") {
    console.refuse("'list' lists a boundary: list boundary NAME [header|data|both|full], not '" +
                   platform::excerpt(operands[0]) + "'");
    return;
  }
  // The table asks for one operand, not two, so that a bare `list boundary` gets here and is
  // answered with the sample's name instead of the general operand message.
  if (operands.size() < 2) {
    console.refuse(std::string("'list boundary' needs a boundary name (the sample's is ") +
                   host::testing::kSampleBoundaryName + ")");
    return;
  }
  if (operands[1] != host::testing::kSampleBoundaryName) {
    console.refuse("there is no boundary named \"" + platform::excerpt(operands[1]) + "\" (the sample's is " +
                   host::testing::kSampleBoundaryName + ")");
    return;
  }
  // Stays 0 without a third word: `list boundary POCKET_BND` lists the same as with `full` added.
  int what = 0;
  if (operands.size() > 2) {
    const WhatWord* found = nullptr;
    // Iterates by reference because found keeps the address of the table row after the loop; a
    // copy would be gone by then.
    for (const WhatWord& w : kWhatWords)
      if (operands[2] == w.word) found = &w;
    if (!found) {
      console.refuse("'list boundary' lists header, data, both or full, not '" + platform::excerpt(operands[2]) + "'");
      return;
    }
    what = found->what;
  }
  // Made anew for each listing and held by this local, so the raw pointer passed to BNDML_info
  // stays valid throughout the call.
  auto boundary = host::testing::make_sample_classic_boundary();
  BNDML_info(boundary.get(), what);
  console.out() << "boundary " << operands[1] << " listed\n";
}

// Sets the checking level and a debug flag for its lifetime.
class CheckingScope {
 public:
  // The old level and flag are read in the initializers, before the body overwrites them; read
  // later, they would be 1 and true, and the destructor would restore nothing.
  CheckingScope() : level_(host::context().checkingLevel()), traced_(host::context().debugFlag("cam_group")) {
    host::context().setCheckingLevel(1);
    host::context().setDebugFlag("cam_group", true);
  }
  // Runs when an exception leaves the block too, so a check that throws does not leave the session
  // at level 1.
  ~CheckingScope() {
    host::context().setCheckingLevel(level_);
    host::context().setDebugFlag("cam_group", traced_);
  }
  // A copy would restore the saved state a second time, possibly over a later change.
  CheckingScope(const CheckingScope&) = delete;
  CheckingScope& operator=(const CheckingScope&) = delete;

 private:
  int level_;
  bool traced_;
};

void check(Console& console, const std::vector<std::string>&) {
  // Pushes out buffered console text first, so that it comes before what the checks write
  // elsewhere.
  console.out().flush();
  {
    // The inner block ends this scope before the closing message, so the former level and flag are
    // back by then.
    CheckingScope scope;
    CMEM_validate_all("check", __LINE__, "debug_verbs.cpp");
  }
  console.out() << "checks done at checking level 1 (memory, object world, work part, static pointers)\n";
}

// `list` allows three operands at most: a fourth word is refused by Console::step with the operand
// text given here.
const VerbArea kDebug("Debug tools",
                      {
                          {"list", "boundary NAME [header|data|both|full]",
                           "list a boundary into the listing window (the sample's is POCKET_BND)", 1, 3, list},
                          {"check", "",
                           "run the memory, object and database consistency checks at checking level 1 and show "
                           "their traces",
                           0, 0, check},
                      });

}  // namespace
}  // namespace demo
