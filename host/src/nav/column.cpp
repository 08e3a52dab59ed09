/*
 * Carries the plain data of a navigator column: titles are set and cleared, a whole column is
 * copied, and a column takes over the width that its tree list has at the moment.
 */
#include "host/nav/column.hpp"

#include <cstring>

#include "host/om/framework_classes.hpp"
#include "host/pool.hpp"
#include "host/toolkit/treelist.hpp"

namespace ZQS {

void NAV_column::set_title(const char* title) { title_ = title ? title : ""; }

// Null and an empty title both store empty text; has_utf_title_ alone tells the two apart.
void NAV_column::set_utf_title(const char* title) {
  has_utf_title_ = title != nullptr;
  utf_title_ = title ? title : "";
}

NAV_column* NAV_columnFactory::object() {
  return static_cast<NAV_column*>(OM::ObjectFactory::CreateObject(OM_CLASS_NAV_COLUMN, OM::kObjectMemory));
}

NAV_column* NAV_columnFactory::clone(const NAV_column* column) {
  NAV_column* copy = object();
  if (!column) return copy;
  copy->type_ = column->type_;
  copy->title_ = column->title_;
  copy->utf_title_ = column->utf_title_;
  copy->has_utf_title_ = column->has_utf_title_;
  copy->width_ = column->width_;
  copy->shown_ = column->shown_;
  copy->sortable_ = column->sortable_;
  copy->can_be_first_ = column->can_be_first_;
  copy->tl_column_ = column->tl_column_;
  return copy;
}

}  // namespace ZQS

void NAV_record_column_width(ZQS::NAV_column* column, TL_tree_list* list) {
  if (!column || !list) return;
  const int placed = column->ask_tl_column();
  // A place outside the list's columns, such as -1 or 4 of 4, leaves the stored width as it was.
  if (placed < 0 || placed >= TL_ask_column_count(list)) return;
  column->set_width(TL_ask_column_width(list, placed));
}

char* NAV_really_convert_string_to_utf8(const char* text) {
  if (!text) return nullptr;
  // The terminator is counted, so "abc" takes 4 bytes; the bytes themselves are copied unchanged.
  const std::size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(CMEM_private_alloc_persistent(size, __FILE__, __LINE__));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}
