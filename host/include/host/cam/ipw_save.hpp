// Keeping an operation's in-process workpiece: the IPW grid the CAM core
// stores with an operation's tool path (the exported workpiece as bytes),
// changed only inside the operation's change bracket; the component part
// the workpiece is faceted into, loaded or created beside the work part and
// saved as a part file (all or nothing); the operation's top-level machine
// coordinate system; the simulation model written as bytes; and the
// preference that saves the IPW facet model in a separate part.
#pragma once

#include <string>
#include <vector>

#include "host/cam/ipw_model.hpp"
#include "host/geom/part.hpp"

namespace ZQS {
class PARAM;
}

// The operation's change bracket: the core's begin-change and end-change.
// Brackets nest; an end without a begin raises OPR_kChangeBracketError.
void OPR_begin_change(ZQS::PARAM* operation);
void OPR_end_change(ZQS::PARAM* operation);
constexpr int OPR_kChangeBracketError = 1100041;
constexpr int OPR_kIpwGridError = 1100042;

namespace ZQS {
// The IPW grid of an operation's path. Changing it outside the operation's
// change bracket raises OPR_kChangeBracketError and changes nothing.
class PATH_ipw_grid {
 public:
  explicit PATH_ipw_grid(PARAM* operation) : operation_(operation) {}
  // Copies `size` bytes (a new buffer replaces the old one); a null buffer
  // or a size below 1 is refused with OPR_kIpwGridError.
  void set_buffer(const unsigned char* buffer, int size);
  const std::vector<unsigned char>& buffer() const { return bytes_; }
  // Facets the grid's workpiece into the part, in the coordinate system
  // given by origin and matrix (rows of the axes); `whole` keeps the
  // workpiece's walls and bottom. Answers the facet model (named
  // "IPW_GRID"); NULL_TAG when the bytes hold no workpiece or give no facets.
  tag_t facet_into_part(tag_t part, bool whole, const double origin[3], const double matrix[9]) const;

 private:
  PARAM* operation_;
  std::vector<unsigned char> bytes_;
};

namespace PATH_ipw_gridFactory {
// The operation's grid, made when its path has none (one per operation).
PATH_ipw_grid* object(PARAM* operation);
}  // namespace PATH_ipw_gridFactory
}  // namespace ZQS

// The grid of the operation's path; null when it has none.
ZQS::PATH_ipw_grid* PATH_ask_ipw_grid(const ZQS::PARAM* operation);
// The path's IPW state (OPR_ipw_state_t, host/cam/path.hpp) and its save
// flag (whether the path still has to be written with the part); both are
// changed only inside the change bracket (else OPR_kChangeBracketError).
void PATH_set_ipw_state(ZQS::PARAM* operation, int state);
void PATH_set_save_flag(ZQS::PARAM* operation, bool flag);
bool PATH_ask_save_flag(const ZQS::PARAM* operation);  // true until cleared

// The top-level machine coordinate system above the operation in the
// geometry view (the topmost MCS group): origin and matrix (rows of the
// axes). The absolute frame when there is none.
void OPR_getTopLevelMcs(const ZQS::PARAM* operation, double origin[3], double matrix[9]);

// The component part of the operation's IPW: loaded when its file exists
// (through PART_load), else created (its file written with the work part's
// units and no objects, then loaded). The file is "<work part>_<operation>_ipw.prt"
// (characters other than letters, digits, '-' and '_' of the operation's
// name become '_') in the work part's directory, or the host's temporary
// directory when the work part has none (host::cam::set_ipw_component_directory
// chooses another). NULL_TAG when it can be neither loaded nor created.
tag_t OPR_ask_ipw_facet_body_part_file(ZQS::PARAM* operation);
// Registers the facet body as the operation's IPW facet body and saves the
// component part's file with it: written whole into an exclusive temporary
// file and renamed over the old one (a link, FIFO, device or directory in
// its place is refused); on any failure the old file stays and
// host::Error kFileError is raised. A part not made by
// OPR_ask_ipw_facet_body_part_file, or a body that is no facet model, is
// refused with OPR_kIpwGridError.
void OPR_save_ipw_facet_body_part_file(ZQS::PARAM* operation, tag_t part, tag_t body);
// The operation's registered IPW facet body; NULL_TAG when none.
tag_t OPR_ask_ipw_facet_body(const ZQS::PARAM* operation);

// The preference that saves the IPW facet model in a separate part file
// (CP_ask_save_ipw_facet_model, host/cam/visualize.hpp, reads it).
void CP_set_save_ipw_facet_model(bool on);

namespace host::cam {
// Host side: what the core recorded. Change brackets opened and closed,
// the grid's byte count per operation (-1 without a grid).
int change_brackets_begun();
int change_brackets_ended();
int ipw_grid_size(const ZQS::PARAM* operation);
// The component parts: whether they can be loaded or created (true by
// default), the directory they go in ("" for the default), the file of
// the operation's component ("" before one was asked), and saves made.
void set_ipw_component_possible(bool possible);
void set_ipw_component_directory(const std::string& directory);
std::string ipw_component_file(const ZQS::PARAM* operation);
int ipw_component_saves();
}  // namespace host::cam
