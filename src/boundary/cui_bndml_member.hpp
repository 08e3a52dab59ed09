// Edit Member: the members of Edit Boundary's current boundary, stepped or
// picked singly or as a chain, given tool position, tolerances, stock, cut
// feed and post commands, made first member, or their boundary's start or
// end point moved.
#pragma once

#include "boundary/cui_bndml_bnd.hpp"

// -3 at once when the boundary has no member to edit; otherwise the answer
// (-2, -3 or -4) that ended the dialog.
int cui_bndml_edit_member_dialog(CUI_BNDML_edit_context_s* context);

// One step round a ring from `from` forward or back, wrapping at either end;
// from null, the first node forward and the last back.
RING_node_s* cui_bndml_ring_step(const RING_header_s* ring, RING_node_s* from, bool forward);

// The member values as typed, checked: 0, or the first failure's code
// (2-9; the messages of cui_bndml_custom_data_message). `data` changes only
// when all are valid.
struct CUI_BNDML_member_text_s {
  int use_tolerances = 0, use_stock = 0, use_feed = 0;
  std::string intol, outtol, stock, feed;
  int feed_unit = 0;
};
int cui_bndml_check_member_data(const CUI_BNDML_member_text_s& text, APP_BND_MEMBER* data);
