// Export of a tree list by the navigator framework: an HTML page with the
// title, the titles of the shown columns and one table row per row of the
// list (every row the list holds, depth first, indented by depth), shown in
// the toolkit's web browser. Texts are HTML-escaped; icon cells give their
// icon name, row colours their colour.
#pragma once

#include <string>

struct TL_tree_list;

// Writes the page into the context's temporary directory (through a
// temporary file and a rename) and shows it. Answers 0; when the file
// cannot be written, the user is told in an error box and the file error
// (host::kFileError) is answered, nothing half-written being left.
int NAV_output_html(TL_tree_list* list, const char* title);

// The same rows as a spreadsheet file (comma-separated values): the title on
// the first line, then the titles of the shown columns, then one line per
// row, depth first, the first cell indented by two spaces per depth. A field
// holding a comma, a quote, a line break, "<" or "&" is quoted, its quotes
// doubled. Written like the page (temporary file and rename) and shown in
// the web browser; answers 0, or host::kFileError after telling the user.
int NAV_output_spreadsheet(TL_tree_list* list, const char* title);

namespace host::nav {

// The page NAV_output_html writes for a list.
std::string html_page(TL_tree_list* list, const char* title);
// The file NAV_output_spreadsheet writes for a list.
std::string spreadsheet(TL_tree_list* list, const char* title);

}  // namespace host::nav
