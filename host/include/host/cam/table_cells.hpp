// The cells of a library table, row by row in one array: a table of
// thousands of rows is one allocation filled and read in order, not a vector
// per row scattered over the heap. A row is read and written through a view
// of its cells (indexing, at(), size(), iteration), as a vector of them was.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

// A row's cells: `Cell` is std::string, or const std::string for reading.
template <class Cell>
class UI_LIB_row {
 public:
  UI_LIB_row(Cell* first, std::size_t size) : first_(first), size_(size) {}
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Cell& operator[](std::size_t column) const { return first_[column]; }
  Cell& at(std::size_t column) const {
    if (column >= size_) throw std::out_of_range("UI_LIB_row::at: no such column");
    return first_[column];
  }
  Cell* begin() const { return first_; }
  Cell* end() const { return first_ + size_; }

 private:
  Cell* first_;
  std::size_t size_;
};

class UI_LIB_cells {
 public:
  // Rows of empty cells, every earlier one gone. The rows are made as they
  // are first written (a table is filled in order), so that a large table's
  // memory is touched once, when it is filled, not emptied first and filled
  // again once it has left the cache; a row not written yet reads as empty.
  void assign(std::size_t rows, std::size_t columns) {
    rows_ = rows;
    columns_ = columns;
    cells_ = std::vector<std::string>();
    cells_.reserve(rows * columns);  // room for every row: views stay valid as rows are made
    blank_.assign(columns, std::string());
  }
  std::size_t size() const { return rows_; }
  bool empty() const { return rows_ == 0; }
  // A row past the table is refused: making it would move the cells of
  // every row made so far from under the views read of them.
  UI_LIB_row<std::string> operator[](std::size_t row) {
    check(row);
    while (cells_.size() < (row + 1) * columns_) cells_.emplace_back();
    return {cells_.data() + row * columns_, columns_};
  }
  UI_LIB_row<const std::string> operator[](std::size_t row) const {
    check(row);
    if (cells_.size() < (row + 1) * columns_) return {blank_.data(), columns_};
    return {cells_.data() + row * columns_, columns_};
  }

  // The rows in order, each as a view of its cells.
  class const_iterator {
   public:
    const_iterator(const UI_LIB_cells* cells, std::size_t row) : cells_(cells), row_(row) {}
    UI_LIB_row<const std::string> operator*() const { return (*cells_)[row_]; }
    const_iterator& operator++() {
      ++row_;
      return *this;
    }
    bool operator==(const const_iterator&) const = default;

   private:
    const UI_LIB_cells* cells_;
    std::size_t row_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, rows_}; }

 private:
  void check(std::size_t row) const {
    if (row >= rows_) throw std::out_of_range("UI_LIB_cells: no such row");
  }

  std::vector<std::string> cells_;  // row after row, the rows made so far
  std::vector<std::string> blank_;  // the cells of a row not made yet
  std::size_t rows_ = 0, columns_ = 0;
};
