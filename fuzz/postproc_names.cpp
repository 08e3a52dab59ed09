// Names typed into the file boxes of CL output: completed by the file search
// (pp02), given the ".acl" rule, taken by the NC output box, and appended to
// the converter's argument list. A name is never cut or split: it is stored
// whole or refused, and it is one argument whatever it holds.
// Input: one byte choosing the extension rule's extension, then the name.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_common.hpp"
#include "host/cam/clsf.hpp"
#include "host/legacy/files.hpp"
#include "host/process.hpp"
#include "legacy/ui_clsf_postproc.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const char* const kExtensions[] = {".acl", ".bcl", ".cls"};
  const char* extension = kExtensions[data[0] % 3];
  const std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
  camui::fuzz::Session session;

  FSPEC spec{};
  if (name.size() <= static_cast<std::size_t>(FSPEC_MAX_LENGTH)) {
    spec.length = static_cast<std::int32_t>(name.size());
    std::memcpy(spec.text, name.data(), name.size());
    const FSPEC given = spec;
    const bool fits = postproc_ensure_extension(&spec, extension);
    if (spec.length < 0 || spec.length > FSPEC_MAX_LENGTH) std::abort();
    if (!fits && std::memcmp(&spec, &given, sizeof spec) != 0) std::abort();
    if (fits && (spec.length < given.length || std::memcmp(spec.text, given.text, given.length) != 0)) std::abort();
    int status = 0;
    pp02(&spec, &status);
    if (status != 0 && status != -1 && status != -5) std::abort();
    if (spec.length < 0 || spec.length > FSPEC_MAX_LENGTH) std::abort();
  }

  // The NC output box takes what was typed (a name that does not fit the
  // record is refused by the box; Cancel follows every refusal).
  session.ui.file(name).cancel().cancel();
  postproc_ask_nc_output(nullptr);
  const FSPEC& stored = postproc_state()->nc_output;
  if (stored.length < 0 || stored.length > FSPEC_MAX_LENGTH) std::abort();

  int status = 0;
  fm2310(&status);
  const std::string argument = "-oa=" + name;
  const int kind = 2, length = static_cast<int>(argument.size());
  fm2320(&kind, argument.data(), &length, &status);
  if (host::legacy_arguments().size() != 1 || host::legacy_arguments()[0] != argument) std::abort();
  return 0;
}
