// Feed rates of turning: the feed-rate dialog of a turning method.
#pragma once

#include "host/cam/param_fwd.hpp"

// Edits the feed rates of a turning method's parameter set; the object takes
// them only on OK. Answers whether they were written back.
bool UI_TOPR_edit_feed_rates(ZQS::PARAM* param);
