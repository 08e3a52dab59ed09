// CL source files replayed into the graphics window and written as its
// picture: the input is the file. Every tool the replay draws has a size
// above 0 (a path without a tool, or with a tool definition that is no
// size, draws none of its own), and the picture written of it is a
// well-formed document whatever the paths' names hold.
#include "fuzz_common.hpp"
#include "host/cam/work_area.hpp"
#include "host/geom/display.hpp"
#include "host/geom/display_picture.hpp"
#include "host/legacy/files.hpp"
#include "host/xml/xml.hpp"
#include "legacy/ui_clsf_display.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  const std::filesystem::path file = session.write_file("replay.cls", camui::fuzz::as_text(data, size));
  FSPEC spec{};
  FSPEC_set(&spec, file.string());
  const int unit = 1, kind = ED_KIND_CLSF;
  int status = 0;
  ed2000(&unit, &spec, &kind, &status);
  if (status != ED_OK) return 0;
  int result = 0;
  replay_clsf(&result);
  for (const host::geom::ViewDrawing& d : host::geom::view_drawings())
    if (d.tool && !(std::isfinite(d.radius) && d.radius > 0.0)) std::abort();
  const std::filesystem::path picture = file.parent_path() / "replay.svg";
  std::string error;
  if (!host::geom::write_display_picture(picture.string(), &error)) std::abort();
  host::xml::Document read;
  if (!host::xml::read_document(picture, read).ok()) std::abort();
  return 0;
}
