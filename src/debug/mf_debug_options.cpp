/*
 * Shows a seven-page dialog for the MF debug options and reports whether debugging is wanted. The
 * first page works on a copy of the general options, which is written back after the dialog ends.
 * The other pages point straight at option objects held by the individual functor classes, which
 * are created on first use and kept. Two hooks share a page number stored in the host context, so
 * the dialog reopens on the page shown last.
 */
#include <new>

#include "debug/mf_debug.hpp"
#include "host/cam/mf_debug_core.hpp"
#include "host/cam/mf_debug_opts.hpp"
#include "host/cam/processor.hpp"
#include "host/context.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

using namespace ZQS::Cam;

// Entries 0 to 88. The layout below uses literal indexes, so inserting an entry shifts the later
// ones along with kPageStarts and kUserAbortItem.
constexpr int kOptionsItems = 89;
// Serves both as the index of the abort button and as the dialog answer that the button produces.
constexpr int kUserAbortItem = 31;
// The toolkit indexes of the seven pages, in order.
constexpr int kPageStarts[] = {0, 18, 25, 45, 57, 66, 79};
// Must equal the number of entries in kPageStarts, because it bounds the lookups in that array.
constexpr int kPageCount = 7;

struct MfDebugOptionsState {
  int last_page = -1;  // the page shown last; -1 until a dialog ran
};
// Returns a reference into the context's slot, so an address taken from it can be handed to the
// hooks and their writes are found again by the next dialog.
MfDebugOptionsState& mf_debug_options_state() { return host::context().slot<MfDebugOptionsState>(); }

// The class's option object, created (and stored) when it has none yet.
template <typename Opts>
Opts* options_of(bool* created) {
  *created = false;
  // An existing object is reused with its values, so settings made in one dialog show up in the
  // next. The flag is cleared on entry, which lets callers share one variable across several
  // calls.
  if (!Opts::m_debugOptsPtr) {
    Opts::m_debugOptsPtr = new Opts();  // a throwing constructor frees the memory and leaves the pointer null
    *created = true;
  }
  return Opts::m_debugOptsPtr;
}

// Binds the toggle to an int without a callback; switches that need one add it themselves.
void opts_toggle(MT_item_s* item, const char* label, int* value) {
  MT_initialize_item(item, MT_KIND_TOGGLE, label);
  item->int_value = value;
}

// The first page's switches take a change at once, so that they are
// written back whatever the dialog's answer.
int opts_switch_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  *static_cast<int*>(client) = mtAskItemInt(cb->dialog, cb->index);
  return 0;
}

// Only closes the dialog. The abort itself is raised in MF_debug_options_dialog once
// mtDialogExtended has returned, not from inside the callback.
int opts_user_abort(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  mtEndEventLoop(cb->dialog, kUserAbortItem);
  return 0;
}

// Turns a toolkit index into a page number, for example 45 into 3. An index at which no page
// starts gives -1.
int page_number_of(int toolkit_index) {
  for (int p = 0; p < kPageCount; ++p)
    if (kPageStarts[p] == toolkit_index) return p;
  return -1;
}

}  // namespace

// Setup hook that opens the remembered page. It shares its client pointer with
// MF_debug_options_page_cb.
int MF_debug_options_start_cb(DLG_cb_data_s* cb, void* last_page, MT_call_data_s*) {
  int* last = static_cast<int*>(last_page);
  // The initial -1 and anything beyond page 6 fall back to page 0. The corrected number is stored
  // as well, so the slot is valid even if the user never switches pages.
  int page = *last < 0 || *last >= kPageCount ? 0 : *last;
  *last = page;
  // The toolkit wants the index of the page's first entry, not the page number: page 4 becomes 57.
  MT_set_active_property_page(cb->dialog, kPageStarts[page]);
  return 0;
}

// Remembers the page the user switches to. Without call data, or with an index that starts no
// page, the earlier number is kept.
int MF_debug_options_page_cb(DLG_cb_data_s*, void* last_page, MT_call_data_s* call) {
  const int page = call ? page_number_of(call->page_index) : -1;
  if (page >= 0) *static_cast<int*>(last_page) = page;
  return 0;
}

// Returns 1 or 0, which MF_debug_menu takes over as the new debug status. Its address is also
// given to some of the option objects as their dialog function, so its signature has to fit those
// members.
int MF_debug_options_dialog() {
  // A copy, so the general options stay unchanged while the dialog is open and are replaced in one
  // assignment afterwards.
  MF_debug_options_t work = *MF_ask_debug_options();
  bool created = false;
  MFG1SmootherFtor::DebugOpts* g1 = options_of<MFG1SmootherFtor::DebugOpts>(&created);
  MFSplineFitFtor::DebugOpts* spline = options_of<MFSplineFitFtor::DebugOpts>(&created);
  spline->dialog = MF_debug_options_dialog;
  MFFeatureCornerFtor::DebugOpts* corner = options_of<MFFeatureCornerFtor::DebugOpts>(&created);
  MFEmbeddedFtor::DebugOpts* embedded = options_of<MFEmbeddedFtor::DebugOpts>(&created);
  // The flag refers to the options_of call directly above, as each call resets it. Keep the two
  // lines together, or the test answers for another class.
  if (created) embedded->dialog = MF_debug_options_dialog;
  MFSmoothStepoverFtor::DebugOpts* stepover = options_of<MFSmoothStepoverFtor::DebugOpts>(&created);
  MFFilletFtor::DebugOpts* fillet = options_of<MFFilletFtor::DebugOpts>(&created);
  if (created) fillet->dialog = MF_debug_options_dialog;
  // Values under 1e-10, negative ones included, become exactly 0.0 before they are shown; 5e-11 is
  // an example.
  if (spline->override_point_tolerance < 1e-10) spline->override_point_tolerance = 0.0;
  // Keeps the lower limit stated in the label of entry 55: a stored 0.5 is shown as 1.0.
  if (corner->dual_contact_factor < 1.0) corner->dual_contact_factor = 1.0;

  // The code below fills each index from 0 to 88 once, though not in strict order; a new entry
  // must leave no gap.
  MT_item_s items[kOptionsItems];
  MT_initialize_item(&items[0], MT_KIND_PAGE_BEGIN, "Main");
  MT_initialize_item(&items[1], MT_KIND_LABEL, "Basic Options");
  // Pairs with kSwitchLabels by position, so both lists must change together. For example,
  // position 2 joins exclude_buffer_events with the label MF__buffer_events.
  int* switches[MF_kDebugOptionCount] = {&work.debug_dialog,       &work.auto_check,         &work.exclude_buffer_events,
                                         &work.exclude_buffer,     &work.exclude_write_event_to_path,
                                         &work.no_line_fitting,    &work.no_arc_fitting,     &work.no_filleting,
                                         &work.no_smooth_stepover, &work.ignore_embedding,   &work.no_spline_fitting,
                                         &work.no_g1_smoother,     &work.no_feature_corner,  &work.no_motion_offset};
  static const char* const kSwitchLabels[MF_kDebugOptionCount] = {
      "Debug Dialog",       "Auto Check",       "MF__buffer_events", "MF__buffer",        "MF__write_event_to_path",
      "No MF Line Fitting", "No MF Arc Fitting", "No MF Filleting",  "No Smooth Stepover", "Ignore Embedding",
      "No Spline Fitting",  "No G1 Smoother",    "No Feature Corner", "No Motion Offset"};
  // Entries 2 and 3, 5 to 16 (entry 4 is the exclusions' label).
  for (int k = 0; k < MF_kDebugOptionCount; ++k) {
    // Skips entry 4: positions 0 and 1 go to entries 2 and 3, position 2 goes to 5 and position 13
    // to 16.
    MT_item_s* item = &items[k < 2 ? 2 + k : 3 + k];
    opts_toggle(item, kSwitchLabels[k], switches[k]);
    // The callback's client is the address of the switch inside the local copy, which stays alive
    // until the dialog has returned.
    MT_add_callback(item, MT_REASON_VALUE_CHANGED, opts_switch_changed, switches[k]);
  }
  MT_initialize_item(&items[4], MT_KIND_LABEL, "Exclude MF list containing");
  MT_initialize_item(&items[17], MT_KIND_PAGE_END, "");

  MT_initialize_item(&items[18], MT_KIND_PAGE_BEGIN, "G1 Smooth");
  MT_initialize_item(&items[19], MT_KIND_REAL, "Threshhold Angle");
  // Bound directly to the class's own object, as are the inputs of all later pages, so nothing has
  // to be copied back for them after the dialog.
  items[19].real_value = &g1->threshold_angle;
  MT_initialize_item(&items[20], MT_KIND_INTEGER, "Num Pts to Smooth");
  items[20].int_value = &g1->points_to_smooth;
  opts_toggle(&items[21], "Show Kinks", &g1->show_kinks);
  opts_toggle(&items[22], "Show Section Ends", &g1->show_section_ends);
  opts_toggle(&items[23], "Show Smoothed Poly", &g1->show_smoothed_polygon);
  MT_initialize_item(&items[24], MT_KIND_PAGE_END, "");

  MT_initialize_item(&items[25], MT_KIND_PAGE_BEGIN, "Spline Fit");
  MT_initialize_item(&items[26], MT_KIND_REAL, "Override Pt Tol (non-zero)");
  items[26].real_value = &spline->override_point_tolerance;
  MT_initialize_item(&items[27], MT_KIND_SEPARATOR, "");
  opts_toggle(&items[28], "CreateXmlReport", &spline->create_xml_report);
  opts_toggle(&items[29], "ShowXmlNums", &spline->show_xml_numbers);
  opts_toggle(&items[30], "Stop at each section", &spline->stop_at_each_section);
  MT_initialize_item(&items[kUserAbortItem], MT_KIND_BUTTON, "User Abort");
  MT_add_callback(&items[kUserAbortItem], MT_REASON_ACTIVATED, opts_user_abort, nullptr);
  MT_initialize_item(&items[32], MT_KIND_SEPARATOR, "");
  opts_toggle(&items[33], "Show Pattern Corners", &spline->show_pattern_corners);
  opts_toggle(&items[34], "Show Feature Corners", &spline->show_feature_corners);
  opts_toggle(&items[35], "Show Dual Contacts", &spline->show_dual_contacts);
  opts_toggle(&items[36], "Show Soft Breaks", &spline->show_soft_breaks);
  opts_toggle(&items[37], "Show Feed Change", &spline->show_feed_change);
  opts_toggle(&items[38], "Show Events", &spline->show_events);
  MT_initialize_item(&items[39], MT_KIND_SEPARATOR, "");
  opts_toggle(&items[40], "Create Splines", &spline->create_splines);
  opts_toggle(&items[41], "Create Poly", &spline->create_polygon);
  MT_initialize_item(&items[42], MT_KIND_SEPARATOR, "");
  opts_toggle(&items[43], "Use Spline Fitter", &spline->use_spline_fitter);
  MT_initialize_item(&items[44], MT_KIND_PAGE_END, "");

  MT_initialize_item(&items[45], MT_KIND_PAGE_BEGIN, "Feature Corner");
  // Same pairing by position as on the first page, with nine switches for entries 46 to 54. The
  // loop count is a literal and must follow the arrays.
  int* corner_switches[] = {&corner->show_g1_discontinuities, &corner->show_test_segments,
                            &corner->show_test_segment_ends,  &corner->show_pattern_corners,
                            &corner->show_g1_pattern_corners, &corner->show_feature_corners,
                            &corner->show_dual_contacts,      &corner->show_normals,
                            &corner->include_ignored_dual_contacts};
  static const char* const kCornerLabels[] = {"Show G1 Discont",      "Show Test Segs",         "Show Test Seg Ends",
                                              "Show Pattern Corners", "Show G1 Pattern Corners", "Show Feature Corners",
                                              "Show Dual Contacts",   "Show Normals",           "Include Ignored Dual Contacts"};
  for (int k = 0; k < 9; ++k) opts_toggle(&items[46 + k], kCornerLabels[k], corner_switches[k]);
  MT_initialize_item(&items[55], MT_KIND_REAL, "Dual Contact Factor (>= 1.0)");
  items[55].real_value = &corner->dual_contact_factor;
  MT_initialize_item(&items[56], MT_KIND_PAGE_END, "");

  MT_initialize_item(&items[57], MT_KIND_PAGE_BEGIN, "Embedded");
  // Seven switches, matched by position with their labels, for entries 58 to 64.
  int* embedded_switches[] = {&embedded->show_all_loop_points,      &embedded->allow_all_loops,
                              &embedded->hide_loops,                &embedded->pause_before_testing_loop,
                              &embedded->pause_before_output_loop,  &embedded->display_buffer,
                              &embedded->display_loop};
  static const char* const kEmbeddedLabels[] = {"Show all loop pts",         "Allow all loops",
                                                "Hide Loops",                "Pause Before testing loop",
                                                "Pause Before output loop", "Display Buffer",
                                                "Display Loop"};
  for (int k = 0; k < 7; ++k) opts_toggle(&items[58 + k], kEmbeddedLabels[k], embedded_switches[k]);
  MT_initialize_item(&items[65], MT_KIND_PAGE_END, "");

  MT_initialize_item(&items[66], MT_KIND_PAGE_BEGIN, "Smooth Stepover");
  int* stepover_switches[] = {&stepover->ignore_smooth,
                              &stepover->display_raw_buffers,
                              &stepover->display_reduced_buffers,
                              &stepover->display_before_general_fillet,
                              &stepover->display_after_general_fillet,
                              &stepover->display_before_arc_insertion,
                              &stepover->display_after_arc_insertion,
                              &stepover->show_original_stepover,
                              &stepover->show_after_shift,
                              &stepover->show_general_smooth};
  static const char* const kStepoverLabels[] = {"Ignore smooth",
                                                "Display raw buffers",
                                                "Display reduced buffers",
                                                "Display before general case fillet",
                                                "Display after general case fillet",
                                                "Display before arc insertion",
                                                "Display after arc insertion",
                                                "Show original stepover",
                                                "Show after shift applied",
                                                "Show General Smooth"};
  // The ten switches are split by a separator at 74. Positions 0 to 6 fill entries 67 to 73.
  for (int k = 0; k < 7; ++k) opts_toggle(&items[67 + k], kStepoverLabels[k], stepover_switches[k]);
  MT_initialize_item(&items[74], MT_KIND_SEPARATOR, "");
  // The offset grows by one to step over the separator, so position 7 lands on 75 and position 9
  // on 77.
  for (int k = 7; k < 10; ++k) opts_toggle(&items[68 + k], kStepoverLabels[k], stepover_switches[k]);
  MT_initialize_item(&items[78], MT_KIND_PAGE_END, "");

  MT_initialize_item(&items[79], MT_KIND_PAGE_BEGIN, "Fillet");
  opts_toggle(&items[80], "Display 2 Motion Fillet pt", &fillet->display_two_motion_fillet_point);
  opts_toggle(&items[81], "Display Csys", &fillet->display_csys);
  opts_toggle(&items[82], "Display Buffers Before General Fillet", &fillet->display_buffers_before_general_fillet);
  opts_toggle(&items[83], "Display Buffers After General Fillet", &fillet->display_buffers_after_general_fillet);
  opts_toggle(&items[84], "Pause after Display", &fillet->pause_after_display);
  MT_initialize_item(&items[85], MT_KIND_PAGE_END, "");

  MT_initialize_item(&items[86], MT_KIND_BUTTON_ROW, "");
  // Both hooks get this same address: the first reads it to choose the opening page, the second
  // updates it on each page switch.
  int* last_page = &mf_debug_options_state().last_page;
  MT_initialize_item(&items[87], MT_KIND_SETUP_HOOK, "");
  items[87].dialog_fn = MF_debug_options_start_cb;
  items[87].dialog_client = last_page;
  MT_initialize_item(&items[88], MT_KIND_PAGE_SWITCH_HOOK, "");
  items[88].dialog_fn = MF_debug_options_page_cb;
  items[88].dialog_client = last_page;

  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer = mtDialogExtended("Select mf-debug options", "MF Options", kOptionsItems, items, &attrs);
  // Tested before the copy is written back, so the abort is raised while the general options still
  // hold their old values.
  if (answer == kUserAbortItem) CERR_processor_abort(UI_kUserAbort);
  *MF_ask_debug_options() = work;
  // Eleven of the fourteen switches count. The three exclude switches do not, so with only
  // exclude_buffer set the result is 0, although the switch itself has been stored.
  const bool any = work.debug_dialog || work.auto_check || work.no_line_fitting || work.no_arc_fitting ||
                   work.no_filleting || work.no_smooth_stepover || work.ignore_embedding || work.no_spline_fitting ||
                   work.no_g1_smoother || work.no_feature_corner || work.no_motion_offset;
  return any ? 1 : 0;
}
