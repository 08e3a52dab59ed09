// Data few owners carry, kept out of the owner's record so that walks over
// many owners read less memory: none until first edited, copied with its
// owner (a copy gets data of its own), moved with it.
#pragma once

#include <memory>

namespace host {

template <class T>
class RareBox {
 public:
  RareBox() = default;
  RareBox(const RareBox& other) : data_(other.data_ ? std::make_unique<T>(*other.data_) : nullptr) {}
  RareBox(RareBox&&) noexcept = default;
  RareBox& operator=(const RareBox& other) {
    if (this != &other) data_ = other.data_ ? std::make_unique<T>(*other.data_) : nullptr;
    return *this;
  }
  RareBox& operator=(RareBox&&) noexcept = default;
  ~RareBox() = default;

  // Null while nothing was set.
  const T* get() const { return data_.get(); }
  // The data, made (all defaults) on the first edit.
  T& edit() {
    if (!data_) data_ = std::make_unique<T>();
    return *data_;
  }

 private:
  std::unique_ptr<T> data_;
};

}  // namespace host
