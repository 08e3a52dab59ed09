// The wire-EDM sub-dialogs of an operation or method: feed rates, corner
// control, cutter compensation, lead in and lead out. Each answers -2 when
// it wrote the values, -3 Cancel or -4 Back with nothing written; and the
// pass label and pass stepping the machine-control dialogs share.
#pragma once

#include <string>

#include "host/cam/param_fwd.hpp"

// The feed rates of a wire-EDM method: the builder dialog
// "ZQS::CamUI::FeedsWedm", or "Wire EDM Feed Rates" when the host's
// preference for old-style dialogs is on.
int UI_WEDM_MODE_feedrate_dialog(ZQS::PARAM* method);
// "Corner Control" of a wire-EDM operation.
int UI_WEDM_corner_dialog(ZQS::PARAM* operation);
// "CUTCOM Parameters" of a wire-EDM operation.
int UI_WEDM_cutcom_dialog(ZQS::PARAM* operation);
// "Lead In and Lead Out" of a wire-EDM operation.
int UI_WEDM_lead_dialog(ZQS::PARAM* operation);

// The label of a pass: the translated word "Pass", a blank and the number
// (any word length, any int).
std::string UI_WEDM_pass_label(int pass);
// The pass one step back (-1) or forward (1) from `pass`, wrapping from 1
// to `passes` and back; a count below 1 counts as one pass.
int UI_WEDM_step_pass(int pass, int step, int passes);
// The number of passes "In-Path Machine Control" steps through, by the
// operation's wire-EDM kind (kind 4 and 6 with attribute 964 at 0: one).
int UI_WE_inpath_pass_count(const ZQS::PARAM* operation);
