// The user's steps: typed at the console or queued from a script file, each
// line parsed as a step; the console runs them on a parameter dialog over
// the sample's CAVITY_MILL and its wire-EDM operation (its sub-dialogs among
// them), and on Edit Boundary over the sample part
// geometry (typed custom values, picks, propagation, removal), and the
// scripted driver takes the whole text as a script (all or nothing).
#include "boundary/cui_bndml_bnd.hpp"
#include "fuzz_common.hpp"
#include "host/custdef.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/script.hpp"
#include "sample_boundary.hpp"
#include "sample_setup.hpp"
#include "wire_edm/ui_wedm_mc.hpp"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

const CAM_item_id_s kItems[] = {{4001, "Color"},   {4072, "Open Passes"}, {4184, "Cut Between"},
                                {4086, "Engage"},  {4087, "Retract"},     {4136, "Band Direction"},
                                {4137, "Band Sequence"}};

// The wire-EDM operation's items: typed values, flags, the Cutting and
// Custom Data sub-dialogs, the avoidance points, Cutting Parameters with
// Lead In/Out and Corner.
const CAM_item_id_s kWedmItems[] = {{4024, "Cutoff"},         {4050, "Cutoff Distance"}, {4049, "Backburn"},
                                    {4054, "Passes"},         {4053, "Total Passes"},    {4062, "Overlap"},
                                    {4120, "Multiple Cutoff"}, {4038, "Ordering"},       {4057, "Tolerances"},
                                    {4075, "Planes"},         {4113, "Z-depth"},         {4064, "Thread Hole"},
                                    {4123, "Cutting"},        {4045, "Custom Data"},     {4025, "Cutting Parameters"},
                                    {4026, "Lead"},           {4027, "Corner"}};
// The wire-EDM method's Feed Rates (the classic dialog).
const CAM_item_id_s kWedmMethodItems[] = {{4070, "Feed Rates"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(camui::fuzz::as_text(data, size));
  {
    camui::fuzz::Session session;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      std::string error;
      const auto action = host::parse_action(line, &error);
      // A line is a step, or refused with a reason, or blank or a comment.
      if (action && !error.empty()) std::abort();
    }
    try {
      session.ui.script(text);
    } catch (const host::UsageError&) {
      if (session.ui.pending() != 0) std::abort();  // all or nothing
    }
  }
  {
    camui::fuzz::Session session(text);
    host::testing::SampleSession sample;
    camui::fuzz::run_param_dialog(sample.objects().cavity_mill, kItems, static_cast<int>(std::size(kItems)));
  }
  {
    camui::fuzz::Session session(text);
    host::testing::SampleSession sample;
    ZQS::PARAM* wedm = host::testing::add_sample_wire_edm(sample.setup(), sample.objects()).wedm_trim;
    camui::fuzz::run_param_dialog(wedm, kWedmItems, static_cast<int>(std::size(kWedmItems)));
  }
  {
    // The wire-EDM sub-dialogs: Feed Rates of the method, Machine Control and
    // In-Path Machine Control of the operation.
    camui::fuzz::Session session(text);
    host::testing::SampleSession sample;
    const host::testing::SampleWireEdm wedm = host::testing::add_sample_wire_edm(sample.setup(), sample.objects());
    CAM_set_ui_comp_run_old_style_dialogs(true);
    camui::fuzz::run_param_dialog(wedm.wedm_method, kWedmMethodItems, static_cast<int>(std::size(kWedmMethodItems)));
    host::testing::use_sample_post();
    UI_WEDM_machine_control_dialog(wedm.wedm_trim);
    UI_WE_mce_inpath_dialog(wedm.wedm_trim);
  }
  camui::fuzz::Session boundary_session(text);
  auto geometry = host::testing::make_sample_part_geometry();
  const APP_BND_DEFAULT defaults{0.03, 0.03, 250.0, 1, 0.0};
  int outcome = 0;
  cui_bndml_edit_geometry(geometry.get(), 110, 0, &outcome, &defaults);
  return 0;
}
