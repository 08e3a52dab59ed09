// Work files of the legacy layer in the CL source file text format: loaded
// into a work area (as a CL source file, or as text), read record by record,
// listed as CL source file paths, written back and loaded again: what the
// work area writes it must read; and written onto a planted link, which it
// must refuse without writing through it.
// The input's first byte chooses the kind; the rest is the file.
#include "fuzz_common.hpp"
#include "host/cam/cl_grammar.hpp"
#include "host/cam/clsf.hpp"
#include "host/cam/work_area.hpp"
#include "host/file.hpp"
#include "host/legacy/files.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

int load(const std::filesystem::path& path, int kind) {
  FSPEC spec{};
  FSPEC_set(&spec, path.string());
  const int unit = 1;
  int status = 99;
  ed2000(&unit, &spec, &kind, &status);
  return status;
}

// Every record read through the CL grammar: a loaded record is text (and no
// malformed motion in a CL source file); the load's one-pass check, the value
// check and the reading of a motion agree with each other, and a motion
// written again reads back as the same kind with as many values.
void read_through_grammar(std::string_view text, bool clsf) {
  const int kind = host::cl::motion_kind(text);
  if (host::cl::check_record(text, false) != 0 || (clsf && kind < 0)) std::abort();
  if (host::cl::check_record(text, true) != kind) std::abort();
  host::cl::Motion motion;
  if (host::cl::read_motion(text, &motion) != kind) std::abort();
  if (kind > 0) {
    const std::string again = host::cl::format_motion(kind, motion.values, 9);
    host::cl::Motion reread;
    if (host::cl::read_motion(again, &reread) != kind || reread.count != motion.count) std::abort();
  }
  const host::cl::PathStart start = host::cl::path_start(text);
  if (start.tool.size() > text.size() || host::cl::path_tool(text).size() > start.tool.size()) std::abort();
  double values[7];
  if (host::cl::loose_numbers(text, values, 7) > 7) std::abort();
  double diameter = 0.0, lower_radius = 0.0;
  if (host::cl::read_cutter(text, &diameter, &lower_radius) && (!(diameter > 0.0) || lower_radius > diameter / 2))
    std::abort();
  const host::cl::Settings settings = host::cl::settings_of(text);
  if (settings.decimals > 9 || settings.cl_type > 2) std::abort();
  double feed = 0.0;
  host::cl::read_number(host::cl::feed_of(text).value, &feed);
}

// Reads every record from the head; answers how many there were.
int read_all(bool clsf) {
  const int unit = 1;
  ED_descriptor descriptor{};
  int kind = 0;
  ed02(&unit, &descriptor, &kind);
  double position = 0;
  ed06(&unit, &descriptor, &position);
  char text[ED_TEXT_CHARS + 1];
  const int room = static_cast<int>(sizeof text);
  int count = 0;
  for (;;) {
    int length = 0, status = 0;
    double number = 0;
    ed18(&unit, &descriptor, &position, text, &room, &length, &number, &status);
    if (status != ED_READ) break;
    if (length < 0 || length > ED_TEXT_CHARS) std::abort();
    read_through_grammar(std::string_view(text, static_cast<std::size_t>(length)), clsf);
    ++count;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int kind = ED_KIND_CLSF + data[0] % 3;
  camui::fuzz::Session session;
  const auto path = session.write_file("input.cls", camui::fuzz::as_text(data + 1, size - 1));
  if (load(path, kind) != ED_OK) return 0;
  const int records = read_all(kind == ED_KIND_CLSF);
  if (kind == ED_KIND_CLSF) {
    CMEM_pool_s* pool = CMEM_private_create_pool("fuzz clsf", 4096);
    CLSF_t* clsf = CLSF_create_object(pool);
    RING_header_s* paths = CLSF_ask_path_list(clsf);
    for (RING_node_s* n = SLIST_get_next_in_list(paths, nullptr); n; n = SLIST_get_next_in_list(paths, n))
      SLIST_path(n);
    CLSF_delete_object(clsf);
    CMEM_private_delete_pool(pool);
  }
  FSPEC copy{};
  FSPEC_set(&copy, (host::temp_directory() / "copy").string());
  const int unit = 1, type = 49, mode = 17;
  int written = 99;
  ed2010(&unit, &copy, &type, &mode, &written);
  if (written != ED_OK) return 0;
  const int again = load(host::temp_directory() / "copy.cls", kind);
  if (again != ED_OK) {
    std::fprintf(stderr, "the work area cannot load what it wrote: %d %s\n", again,
                 host::work_area_load_message().c_str());
    std::abort();
  }
  if (read_all(kind == ED_KIND_CLSF) != records) std::abort();
  // A symbolic link at the name written is never written through: the
  // write is refused and the file it points at stays as it was.
  const auto victim = session.write_file("victim", "kept\n");
  const auto linked = host::temp_directory() / "linked.cls";
  std::filesystem::create_symlink(victim, linked);
  FSPEC link{};
  FSPEC_set(&link, (host::temp_directory() / "linked").string());
  ed2010(&unit, &link, &type, &mode, &written);
  host::FileReadProblem problem;
  const auto kept = host::read_whole_file(victim, &problem);
  if (written == ED_OK || !kept || *kept != "kept\n" || !std::filesystem::is_symlink(linked)) {
    std::fprintf(stderr, "a write went through a link: %d %s\n", written, host::work_area_save_message().c_str());
    std::abort();
  }
  return 0;
}
