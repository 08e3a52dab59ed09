// Manufacturing output for tests and benchmarks: a template directory with
// two postprocessors (MILL_3_AXIS, metric, builder 8.0.0 with an inch
// handler beside it; MILL_INCH, inch, builder 7.5.0) and an HTML
// documentation template ("Shop Doc (HTML)!"), written into the context's
// own temporary directory; and small paths with post commands for the
// sample's CAVITY_MILL and FLOOR_FINISH, with the files the writers make of
// them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/cam/param_fwd.hpp"
#include "host/geom/part.hpp"

namespace host::testing {

class SampleSession;

class OutputFixture {
 public:
  explicit OutputFixture(SampleSession& sample);

  const std::filesystem::path& dir() const { return dir_; }
  std::string template_file() const { return (dir_ / "templates.dat").string(); }
  std::string post_tcl() const { return (dir_ / "mill_3_axis.tcl").string(); }
  std::string post_def() const { return (dir_ / "mill_3_axis.def").string(); }
  std::string doc_tcl() const { return (dir_ / "shop_doc.tcl").string(); }
  std::string doc_def() const { return (dir_ / "shop_doc.def").string(); }
  // Writes a file of the template directory; answers its path.
  std::string write(const std::string& name, const std::string& text) const;
  std::string read(const std::string& path) const;
  // Files of the directory whose names mark a writer's temporary file.
  int temporaries() const;

  // CAVITY_MILL and FLOOR_FINISH, and their tags.
  const std::vector<ZQS::PARAM*>& operations() const { return operations_; }
  std::vector<tag_t> tags() const;

  // The files the writers make of the two operations (metric output).
  static const char* const kGoldenClsf;
  static const char* const kGoldenProgram;
  static const char* const kGoldenHtml;

  // The postprocessor's handler and definition texts (the benchmark and
  // fuzz targets use them too).
  static const std::string kPostHandler;
  static const char* const kPostDefinition;

 private:
  std::filesystem::path dir_;
  std::vector<ZQS::PARAM*> operations_;
};

}  // namespace host::testing
