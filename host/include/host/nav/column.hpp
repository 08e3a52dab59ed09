// Columns of the navigator framework: an object-model object per column of a
// navigator view, holding its kind (the application's column id), titles,
// width, whether it is shown and sortable, whether it may be the first
// column, and the tree-list column it occupies (-1 when not placed).
#pragma once

#include <string>

#include "host/om/object_model.hpp"

struct TL_tree_list;

namespace ZQS {

class NAV_column : public OM::MethodicObject {
 public:
  static constexpr int kDefaultWidth = 90;

  void set_type(int type) { type_ = type; }
  int ask_type() const { return type_; }
  // The title as shown (already translated) and its UTF-8 form; null clears.
  void set_title(const char* title);
  const char* ask_title() const { return title_.c_str(); }
  void set_utf_title(const char* title);
  // Null when no UTF-8 title was set.
  const char* ask_utf_title() const { return has_utf_title_ ? utf_title_.c_str() : nullptr; }
  void set_width(int width) { width_ = width; }
  int ask_width() const { return width_; }
  void set_shown(bool shown) { shown_ = shown; }
  bool ask_shown() const { return shown_; }
  void set_sortable(bool sortable) { sortable_ = sortable; }
  bool ask_sortable() const { return sortable_; }
  void set_can_be_first(bool can) { can_be_first_ = can; }
  bool ask_can_be_first() const { return can_be_first_; }
  void set_tl_column(int column) { tl_column_ = column; }
  int ask_tl_column() const { return tl_column_; }

 private:
  friend class NAV_columnFactory;
  int type_ = -1;
  std::string title_;
  std::string utf_title_;
  bool has_utf_title_ = false;
  int width_ = kDefaultWidth;
  bool shown_ = false;
  bool sortable_ = false;
  bool can_be_first_ = false;
  int tl_column_ = -1;
};

class NAV_columnFactory {
 public:
  // A new column with the defaults: no type, no titles, width 90, hidden,
  // unsortable, not allowed first, not placed.
  static NAV_column* object();
  // A new column with every setting of `column` (null: as object()).
  static NAV_column* clone(const NAV_column* column);
};

}  // namespace ZQS

// The column's width as the tree list shows it now, recorded in the column;
// nothing when the column is not placed in the list.
void NAV_record_column_width(ZQS::NAV_column* column, TL_tree_list* list);
// The UTF-8 form of a text of the host's locale, as a new text (persistent
// memory, freed with SM_free); the host's texts are UTF-8 already, so this
// is a copy. Null for null.
char* NAV_really_convert_string_to_utf8(const char* text);
