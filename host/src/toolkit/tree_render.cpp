/*
 * Renders a tree list as plain text: a title line, a header and one line for each row that
 * collapsed parents do not hide. The texts are gathered into a table first, because a column's
 * width is known only after its longest cell has been seen; a second pass then pads and joins
 * them. The first column carries the tree itself, with indentation, expander mark, text and state
 * image. Selection mark and row colour are added outside the padded cells, so they do not count
 * towards the widths.
 */
#include "host/toolkit/tree_render.hpp"

#include <algorithm>

#include "adapters.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "treelist_internal.hpp"

namespace host::tl {
namespace {

// Cells wider than this are cut, so that one long text keeps the table readable.
constexpr std::size_t kMaxCellWidth = 40;
constexpr std::size_t kMaxFirstWidth = 70;

// A text that fits passes unchanged; a longer one goes to excerpt with 3 less than the width, such
// as 37 for 40.
std::string cut(std::string text, std::size_t width) {
  if (text.size() <= width) return text;
  return excerpt(text, width > 3 ? width - 3 : width);
}

// An empty result means no image, and the caller then adds no brackets. A row without a node shows
// the bare number, as in "state 3".
std::string state_image_name(TL_tree_list* list, TL_item_s* row) {
  if (row->state_image == 0) return {};
  if (!row->node) return "state " + std::to_string(row->state_image);
  char* name = row->node->GetStateIconName(row->state_image);
  std::string out = name ? name : "";
  // The name was copied above, so its memory can be given back here.
  SM_free(name);
  (void)list;
  return out;
}

// A closed row gets '+' before its children exist, as long as its button or its node announces
// some. Once the children were inserted, a row without any shows a blank.
char expander(TL_item_s* row) {
  if (row->first_child) return (row->state & TL_STATE_EXPANDED) ? '-' : '+';
  if (!(row->state & TL_STATE_CHILDREN_INSERTED) && (row->button || (row->node && row->node->ItemHasChildren())))
    return '+';
  return ' ';
}

void pad(std::string& line, const std::string& text, std::size_t width) {
  line += text;
  if (text.size() < width) line.append(width - text.size(), ' ');
}

}  // namespace

std::string render_tree_list(TL_tree_list* list) {
  if (!list) return "(no tree list)\n";
  std::vector<int> shown;
  // Column 0 is taken even when it is not marked as shown, because it carries the tree.
  for (int c = 0; c < static_cast<int>(list->columns.size()); ++c)
    if (c == 0 || (list->columns[c].properties & TL_COLUMN_SHOWN)) shown.push_back(c);

  // One table of texts: the header, then each row a user can see.
  const std::vector<TL_item_s*> rows = visible_rows(list);
  std::vector<std::vector<std::string>> table;
  std::vector<std::string> header;
  for (int c : shown) header.push_back(display_label(list->columns[c].title));
  // Each row brings a first cell even in a list without columns, and the widths are sized from the
  // header.
  if (header.empty()) header.push_back("");
  table.push_back(header);
  for (TL_item_s* row : rows) {
    std::vector<std::string> line;
    // Two spaces for each level: a row at depth 2 starts after four.
    std::string first(2 * static_cast<std::size_t>(TL_ask_depth(list, row)), ' ');
    first += expander(row);
    first += ' ';
    first += row->cells.empty() ? "" : row->cells[0];
    if (std::string image = state_image_name(list, row); !image.empty()) first += " [" + image + "]";
    line.push_back(cut(first, kMaxFirstWidth));
    for (std::size_t k = 1; k < shown.size(); ++k) {
      const int c = shown[k];
      std::string text = c < static_cast<int>(row->cells.size()) ? row->cells[c] : "";
      if (!text.empty() && (list->columns[c].properties & TL_COLUMN_ICON)) text = "<" + text + ">";
      line.push_back(cut(text, kMaxCellWidth));
    }
    table.push_back(line);
  }
  std::vector<std::size_t> widths(header.size(), 0);
  for (const auto& line : table)
    for (std::size_t k = 0; k < line.size(); ++k) widths[k] = std::max(widths[k], line[k].size());

  std::string out = "=== ";
  const char* title = list->manager ? list->manager->title.c_str() : "";
  out += *title ? title : "tree list";
  out += " ===";
  if (list->frozen > 0) out += "  (frozen columns: " + std::to_string(list->frozen) + ")";
  out += "\n";
  for (std::size_t r = 0; r < table.size(); ++r) {
    const bool heading = r == 0;
    // The header sits at index 0 of the table, so table line r belongs to row r - 1.
    const TL_item_s* row = heading ? nullptr : rows[r - 1];
    std::string line = heading ? "  " : (row->state & TL_STATE_SELECTED) ? "* " : "  ";
    for (std::size_t k = 0; k < table[r].size(); ++k) {
      if (k > 0) line += " | ";
      pad(line, table[r][k], widths[k]);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    const std::string* color = row && row->looks ? &row->looks->color : nullptr;
    if (color && !color->empty() && *color != "#000000") line += "  {" + *color + "}";
    out += line + "\n";
  }
  if (rows.empty()) out += "  (no rows)\n";
  return out;
}

}  // namespace host::tl
