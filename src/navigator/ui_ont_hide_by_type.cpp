// Availability of the item menu's entries and the main menubar's buttons by
// what is selected in the navigator.
#include "navigator/ui_ont.hpp"

// The availability rules by object kind come later; until then every entry
// and button keeps the availability it has.
void UI_ONT_hide_by_type(TL_menu_entry_s* /*menu*/, RING_header_s* /*selected*/, ZQS::UI_ONT_item* /*item*/) {}
