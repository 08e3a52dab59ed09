/*
 * Lists a stretch of a motion ring as text by sending its motions through a chain of filters that
 * includes the listing writer. The entry routine saves the current filter list, sets the path
 * statuses, builds a milling or a turning chain, outputs the motions into it, ends the path, and
 * deletes the chain before restoring the saved list. The writer copies its text through one buffer
 * shared by the whole file, so two listings cannot run at the same time.
 */
#include "toolpath/ui_path_subop_list.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include "host/cam/machine_control.hpp"
#include "host/cam/mf_chain.hpp"
#include "host/cam/mf_list.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/listing.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"

namespace {

constexpr int kMillKind = 220;
constexpr int kMillKind2 = 460;
// Equal to kMillKind but used apart from it: the NURBS fit gets 220 for an operation of kind 460
// too.
constexpr int kNurbsFitKind = 220;

char g_subop_list_line[kSubopListLineBuffer];

struct ChainDeleter {
  void operator()(RING_header_s* list) const { MF_delete_mf_list(list); }
};
using ChainPtr = std::unique_ptr<RING_header_s, ChainDeleter>;

PARAM* current_operation() { return dynamic_cast<PARAM*>(OM_ask_object_of_tag(edblkp().object)); }

void add_writer(RING_header_s* chain) {
  const MF_chain_settings_s& s = MF_ask_chain_settings();
  MF_add_write_to_ld_or_clsf(chain, 1, UI_PATH_subop_list_writer, 1, 1, 1, mdcmt().motion, s.operation_type,
                             s.clfile_type);
  MF_add_debug(chain);
}

void build_mill_chain(RING_header_s* chain, bool single) {
  const MF_chain_settings_s& s = MF_ask_chain_settings();
  PARAM* operation = current_operation();
  const bool nurbs = s.nurbs_allowed;
  // With nurbs_allowed set, combining arcs, fitting arcs, slowdown and circle feed compensation
  // are all passed false, even when arc_fit_allowed is set, and the NURBS fit is added after the
  // transform instead.
  MF_add_combine_arcs(chain, !nurbs);
  MF_add_fit_motions_to_line(chain, true);
  MF_add_fit_motions_to_arc(chain, s.arc_fit_allowed && !nurbs, s.arc_types, s.length_tolerance, s.min_radius,
                            s.max_radius);
  // A listing whose two ends are the same node has no corner between motions, so the fillet and
  // slowdown filters, which take corner angles, are left out.
  if (!single) {
    MF_add_fillet(chain, true, s.min_radius, s.min_radius, s.max_corner_angle, s.min_corner_angle, 1, 0, 1);
    MF_add_slowdown(chain, !nurbs, s.max_corner_angle, s.min_corner_angle, s.max_feed_adjust, s.slowdown_length,
                    s.tool_radius, s.previous_tool_radius, s.fillet_radius, s.steps_per_slowdown, s.slowdown_method, 0,
                    1);
  }
  MF_add_circle_feed_compensation(chain, s.circle_feed_comp_allowed && !nurbs, s.tool_radius, 2.0, 0.05);
  MF_add_convert_arc_to_lines(chain, true, s.arc_types, s.min_radius);
  MF_add_lower_limit_plane(chain, s.lower_limit_allowed, s.lower_limit_action, s.lower_limit_point,
                           s.lower_limit_normal);
  OPR_output_transform_s transform;
  OPR_ask_output_transform(operation, &transform);
  MF_add_transform_path(chain, transform.kind, transform.matrix, transform.vector, transform.value);
  if (nurbs) {
    double tolerances[2];
    OPR_ask_nurbs_tolerances(operation, tolerances);
    MF_add_fit_motions_to_nurbs(chain, s.arc_types, s.length_tolerance, kNurbsFitKind, tolerances);
  }
  add_writer(chain);
}

}  // namespace

void UI_PATH_subop_list_writer(int code, const char* text) {
  switch (code) {
    case 0:
      mtStatusAreaImmediate(kSubopListStatus);
      BASE_LISTWIN_open_device();
      LISTUI_buffer_text();
      break;
    case 1: {
      if (!text || !*text) break;
      // The line buffer holds 143 characters: a longer line is written in pieces.
      const std::size_t length = std::strlen(text);
      // A text of 300 characters goes out as pieces of 143, 143 and 14, each leaving room for the
      // terminator in the buffer.
      for (std::size_t at = 0; at < length; at += kSubopListLineMax) {
        const std::size_t piece = std::min<std::size_t>(length - at, kSubopListLineMax);
        std::memcpy(g_subop_list_line, text + at, piece);
        g_subop_list_line[piece] = '\0';
        const int count = static_cast<int>(piece);
        int stop = 0;
        g512(g_subop_list_line, &count, &stop);
        // A stop drops the rest of this text only; the next call starts with stop at 0 again.
        if (stop) break;
      }
      break;
    }
    case 2:
      LISTUI_flush_text();
      BASE_LISTWIN_close_device();
      mtClearStatusArea();
      break;
    default:
      break;
  }
}

void UI_PATH_subop_list(RING_header_s* motions, RING_node_s* from, RING_node_s* to) {
  if (!motions || !from || !to || !from->app_data || !to->app_data) return;
  // A ring without a record sets both statuses to 0, so that values from an earlier listing do not
  // carry over.
  const auto* statuses = static_cast<const SUBOP_motion_ring_s*>(motions->record);
  MCE_set_startup_status(statuses ? statuses->startup_status : 0);
  MCE_set_endofpath_status(statuses ? statuses->endofpath_status : 0);
  // Read before the turning branch makes its own chain current, so that the caller's list is the
  // one restored at the end.
  RING_header_s* const previous = MF_ask_mf_list();
  ChainPtr chain(MF_create_mf_list());
  if (!chain) return;
  const int kind = globap().operation_type;
  if (kind == kMillKind || kind == kMillKind2) {
    build_mill_chain(chain.get(), from == to);
    MF_output_mill_initialization(nullptr, nullptr, nullptr, chain.get());
  } else {
    MF_set_mf_list(chain.get());
    add_writer(chain.get());
    const double values[4] = {globap().rapid_feed, globap().engage_feed, globap().default_feed_rate,
                              static_cast<double>(lathcs().plane)};
    MF_output_lathe_initialization(nullptr, nullptr, nullptr, values, chain.get());
  }
  SUBOP_OutputBufferedMotions(motions, static_cast<MOTION_s*>(from->app_data), static_cast<MOTION_s*>(to->app_data),
                              chain.get(), 0);
  // Must come before the chain is deleted, since filters may still hold motions that have not
  // reached the writer.
  MF_end_path_dump_buffers(chain.get());
  chain.reset();
  // The turning chain was the current list: the one before it is current again.
  MF_set_mf_list(previous);
}
