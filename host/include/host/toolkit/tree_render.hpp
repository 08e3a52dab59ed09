// A tree list as text, as the demo host prints it and as the test driver
// quotes it: the window title, the titles of the shown columns, then one
// line per row a user can see (rows under a collapsed row are left out),
// indented by depth, with its expander (+ collapsed, - expanded), a * for a
// selected row, its state image by name and its cells; icon cells show
// their icon name in <>, and a row colour other than black follows in {}.
#pragma once

#include <string>

#include "host/toolkit/treelist.hpp"

namespace host::tl {

std::string render_tree_list(TL_tree_list* list);

}  // namespace host::tl
