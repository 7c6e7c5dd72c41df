#pragma once
// Owning, ordered lists. An index outside the list raises ListIndexError,
// which ends the operation in progress.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Errors.h"

template <class T>
class CList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }

  T& operator[](int index) { return *items_[Checked(index)]; }
  const T& operator[](int index) const { return *items_[Checked(index)]; }

  // Element access without the range check, for loops that own the bounds.
  T& Unchecked(int index) { return *items_[static_cast<size_t>(index)]; }
  const T& Unchecked(int index) const { return *items_[static_cast<size_t>(index)]; }

  T& Add(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return *items_.back();
  }
  template <class... Args>
  T& Emplace(Args&&... args) {
    return Add(std::make_unique<T>(std::forward<Args>(args)...));
  }

  // Moves the element at `from` so that it ends at index `to`; the others
  // keep their relative order.
  void Move(int from, int to) {
    Checked(from);
    Checked(to);
    auto item = std::move(items_[static_cast<size_t>(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
  }

  void Clear() { items_.clear(); }

  class Iterator {
   public:
    explicit Iterator(typename std::vector<std::unique_ptr<T>>::const_iterator it) : it_(it) {}
    T& operator*() const { return **it_; }
    T* operator->() const { return it_->get(); }
    Iterator& operator++() { ++it_; return *this; }
    bool operator!=(const Iterator& other) const { return it_ != other.it_; }
    bool operator==(const Iterator& other) const { return it_ == other.it_; }
   private:
    typename std::vector<std::unique_ptr<T>>::const_iterator it_;
  };
  Iterator begin() const { return Iterator(items_.begin()); }
  Iterator end() const { return Iterator(items_.end()); }

 private:
  size_t Checked(int index) const {
    if (index < 0 || index >= Count()) throw ListIndexError(index);
    return static_cast<size_t>(index);
  }

  std::vector<std::unique_ptr<T>> items_;
};

// A list of plain values held contiguously, for the elements a model has
// by the hundred thousand: vertices, faces, strip data. Same checked access
// as CList; Data() hands the whole run to bulk readers and the renderer.
template <class T>
class CValueList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }

  T& operator[](int index) { return items_[Checked(index)]; }
  const T& operator[](int index) const { return items_[Checked(index)]; }
  T& Unchecked(int index) { return items_[static_cast<size_t>(index)]; }
  const T& Unchecked(int index) const { return items_[static_cast<size_t>(index)]; }

  T& Add(const T& item) {
    items_.push_back(item);
    return items_.back();
  }
  template <class... Args>
  T& Emplace(Args&&... args) {
    items_.emplace_back(std::forward<Args>(args)...);
    return items_.back();
  }

  void Clear() { items_.clear(); }
  void Reserve(size_t count) { items_.reserve(count); }
  void Resize(size_t count) { items_.resize(count); }
  T* Data() { return items_.data(); }
  const T* Data() const { return items_.data(); }

  T* begin() { return items_.data(); }
  T* end() { return items_.data() + items_.size(); }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + items_.size(); }

 private:
  size_t Checked(int index) const {
    if (index < 0 || index >= Count()) throw ListIndexError(index);
    return static_cast<size_t>(index);
  }

  std::vector<T> items_;
};

// A list with a name, so that an index outside it can be told to the person.
template <class T>
class CListDebug : public CValueList<T> {
 public:
  std::string Name;

  std::string BoundsMessage(int index) const {
    return Name + " index of bound " + std::to_string(index) + " of " +
           std::to_string(this->Count());
  }
};
