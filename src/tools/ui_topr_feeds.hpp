// Feed rates of turning: the feed-rate dialog of a turning method.
#pragma once

#include "host/cam/param_fwd.hpp"

// Edits the feed rates of a turning method's parameter set; the object takes
// them only on OK. Answers whether they were written back.
bool UI_TOPR_edit_feed_rates(ZQS::PARAM* param);

struct PARAM_turn_feedrate_opts_s;

// The turning feeds sub-dialog: with old-style dialogs (or mode 5) the
// classic dialog over the options (when given) with the mode and value;
// otherwise the builder dialog "ZQS::CamUI::FeedsTurn" of the operation
// through the interface framework. Answers the dialog's answer (-2 OK).
int UI_TOPR__feed_rates_subdialog(ZQS::PARAM* operation, PARAM_turn_feedrate_opts_s* opts, int mode, int value);
// Loads the operation's turning feed options, runs the sub-dialog with mode
// 5 and value -1 and unloads the options, storing them only on OK.
void UI_PARAM_TOPR_feed_dialog(ZQS::PARAM* operation);
