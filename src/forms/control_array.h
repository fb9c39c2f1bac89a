// Indexed groups of controls or menu items.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace vornix::forms {

// An indexed group of controls of one kind (optDeviceArray(i)). The handlers
// set through it receive the element's index.
template <class T>
class ControlArray {
 public:
  T& operator()(int i) const { return *items_.at(static_cast<std::size_t>(i)); }
  T& operator[](int i) const { return *items_.at(static_cast<std::size_t>(i)); }
  int Count() const { return static_cast<int>(items_.size()); }
  void Append(T& item) {
    item.SetIndex(Count());
    items_.push_back(&item);
  }
  void OnClick(std::function<void(int)> handler) {
    for (T* item : items_) item->onClick = [handler, i = item->Index()] { handler(i); };
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<T*> items_;
};

}  // namespace vornix::forms
