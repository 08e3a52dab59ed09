// The debug-option objects of the CAM core's filter classes: one object per
// class, reached through the class's static member m_debugOptsPtr (null
// until someone creates it; it then stays for the rest of the process).
// Developers' dialogs change their fields in place; the filters read them
// while they run.
#pragma once

#include <string>

namespace ZQS::Cam {

// The dialog a filter may reopen while it runs (the MF options dialog).
using MF_debug_dialog_fn = int (*)();

class MFG1SmootherFtor {
 public:
  struct DebugOpts {
    DebugOpts();
    double threshold_angle = 10.0;
    int points_to_smooth = 5;
    int show_kinks = 0;
    int show_section_ends = 0;
    int show_smoothed_polygon = 0;
    static DebugOpts* m_debugOptsPtr;
  };
};

class MFSplineFitFtor {
 public:
  struct DebugOpts {
    DebugOpts();
    MF_debug_dialog_fn dialog = nullptr;
    double override_point_tolerance = 0.0;
    double reserved = 0.0;  // the core's own; no dialog touches it
    int create_xml_report = 0;
    int show_xml_numbers = 0;
    int stop_at_each_section = 0;
    int show_pattern_corners = 0;
    int show_feature_corners = 0;
    int show_dual_contacts = 0;
    int show_soft_breaks = 0;
    int show_feed_change = 0;
    int show_events = 0;
    int create_splines = 0;
    int create_polygon = 0;
    int use_spline_fitter = 0;
    static DebugOpts* m_debugOptsPtr;
  };
};

class MFFeatureCornerFtor {
 public:
  struct DebugOpts {
    DebugOpts();
    double reserved = 0.0;  // the core's own; no dialog touches it
    int show_g1_discontinuities = 0;
    int show_test_segments = 0;
    int show_test_segment_ends = 0;
    int show_pattern_corners = 0;
    int show_g1_pattern_corners = 0;
    int show_feature_corners = 0;
    int show_dual_contacts = 0;
    int show_normals = 0;
    int include_ignored_dual_contacts = 0;
    double dual_contact_factor = 1.0;
    static DebugOpts* m_debugOptsPtr;
  };
};

class MFEmbeddedFtor {
 public:
  struct DebugOpts {
    DebugOpts();
    int show_all_loop_points = 0;
    int allow_all_loops = 0;
    int hide_loops = 0;
    int pause_before_testing_loop = 0;
    int pause_before_output_loop = 0;
    int display_buffer = 0;
    int display_loop = 0;
    MF_debug_dialog_fn dialog = nullptr;
    static DebugOpts* m_debugOptsPtr;
  };
};

class MFSmoothStepoverFtor {
 public:
  struct DebugOpts {
    DebugOpts();
    int ignore_smooth = 0;
    int display_raw_buffers = 0;
    int display_reduced_buffers = 0;
    int display_before_general_fillet = 0;
    int display_after_general_fillet = 0;
    int display_before_arc_insertion = 0;
    int display_after_arc_insertion = 0;
    int show_original_stepover = 0;
    int show_after_shift = 0;
    int show_general_smooth = 0;
    static DebugOpts* m_debugOptsPtr;
  };
};

class MFFilletFtor {
 public:
  struct DebugOpts {
    DebugOpts();
    int display_two_motion_fillet_point = 0;
    int display_csys = 0;
    int display_buffers_before_general_fillet = 0;
    int display_buffers_after_general_fillet = 0;
    int pause_after_display = 0;
    MF_debug_dialog_fn dialog = nullptr;
    static DebugOpts* m_debugOptsPtr;
  };
};

}  // namespace ZQS::Cam

namespace host::cam {
// Host side: the next construction of the named class's debug-option object
// ("MFSplineFitFtor", ...) raises a host::Error (code 1) instead; an empty
// name makes constructions succeed again.
void fail_debug_opts_construction(const std::string& class_name);
// Host side: deletes every created debug-option object and sets the
// pointers back to null (each test starts from none).
void reset_debug_opts();
}  // namespace host::cam
