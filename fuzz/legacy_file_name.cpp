// File names of the legacy layer, as an older module hands them over in a
// counted record (its length word included, as it comes): checked,
// normalised, given and stripped of a type's extension, shown, split and
// made the current CL source file name. Every name a routine answers (with
// FM_OK) is a record that can be read; a refused one is left as it was.
// Input: the type (one byte), the length word (four bytes), then the text.
#include "fuzz_common.hpp"
#include "host/legacy/files.hpp"

#include <cstdlib>
#include <algorithm>
#include <cstring>

namespace {

void check(int status, const FSPEC& spec) {
  if (status == FM_OK && (spec.length < 0 || spec.length > FSPEC_MAX_LENGTH)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const int type = data[0] % 64;
  FSPEC given{};
  std::memcpy(&given.length, data + 1, sizeof given.length);
  std::memcpy(given.text, data + 5, std::min(size - 5, sizeof given.text));
  camui::fuzz::Session session;
  int valid = 99;
  fm1810(&given, &valid);
  FSPEC spec = given;
  int status = 99;
  fm1820(&spec, &type, &status);
  check(status, spec);
  if (status != FM_OK && std::memcmp(&spec, &given, sizeof spec) != 0) std::abort();
  // A name normalised is still a valid one.
  if (status == FM_OK) {
    int again = 99;
    fm1810(&spec, &again);
    if (again != FM_OK) std::abort();
  }
  fm1830(&spec, &type, &status);
  check(status, spec);
  fm1831(&spec, &type, &status);
  check(status, spec);
  FSPEC shown{}, directory{}, name{};
  fm1850(&given, &type, &shown, &status);
  check(status, shown);
  fm1861(&given, &type, &directory, &name, &status);
  check(status, directory);
  check(status, name);
  m158(&given);
  FSPEC current{};
  m157(&current);
  check(FM_OK, current);
  return 0;
}
