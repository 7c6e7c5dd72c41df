#pragma once
// What a reader of untrusted bytes answers: the value it read, or why it
// read none. A caller cannot drop the answer unseen, and the reason travels
// as the text the person is shown (empty where the reader stays silent).

#include <string>
#include <utility>
#include <variant>

struct Failure {
  std::string Reason;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  // The value; only when Ok.
  T& operator*() & { return std::get<0>(state_); }
  const T& operator*() const& { return std::get<0>(state_); }
  T&& operator*() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }

  // The reason; only when not Ok.
  const std::string& Reason() const { return std::get<1>(state_).Reason; }

 private:
  std::variant<T, Failure> state_;
};
