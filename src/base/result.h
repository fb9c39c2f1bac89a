// How an expected failure comes back: one shape for every module.
//
// The rule for newcomers:
// - A failure that can happen in normal use (a file that will not open, a
//   port that is busy, an option that makes no sense, a damaged state file)
//   is returned, never thrown: a function returns Result<T, E>, holding either
//   the value or the error. E is RunTimeError where the person sees a classic
//   error number (files), and std::string (a message in words) elsewhere.
// - Exceptions are kept for two things only: a stalled exchange with the
//   programmer (CommunicationFailure, unwound to the operation that catches it
//   once), and programming errors (std::logic_error and friends).
// - Functions that have nothing to return use Result<void, E>.
//
// Build a failure with Fail(error); a success with the value itself (or Ok()
// for Result<void, E>).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace vornix {

template <class E>
struct Failed {
  E error;
};

template <class E>
Failed<std::decay_t<E>> Fail(E&& error) {
  return {std::forward<E>(error)};
}

struct OkTag {};
inline OkTag Ok() { return {}; }

template <class T, class E = std::string>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit on purpose
  template <class F>
  Result(Failed<F> f) : v_(std::in_place_index<1>, E(std::move(f.error))) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // The value; asking a failure for it is a programming error.
  T& value() & {
    if (!ok()) throw std::logic_error("Result: value() of a failure");
    return std::get<0>(v_);
  }
  const T& value() const& {
    if (!ok()) throw std::logic_error("Result: value() of a failure");
    return std::get<0>(v_);
  }
  T&& value() && {
    if (!ok()) throw std::logic_error("Result: value() of a failure");
    return std::get<0>(std::move(v_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  // The error; asking a success for it is a programming error.
  const E& error() const {
    if (ok()) throw std::logic_error("Result: error() of a success");
    return std::get<1>(v_);
  }

 private:
  std::variant<T, E> v_;
};

template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  Result(OkTag) {}  // NOLINT
  template <class F>
  Result(Failed<F> f) : error_(E(std::move(f.error))) {}  // NOLINT

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const E& error() const {
    if (ok()) throw std::logic_error("Result: error() of a success");
    return *error_;
  }

 private:
  std::optional<E> error_;
};

}  // namespace vornix
