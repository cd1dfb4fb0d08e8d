// base::expected<T, E>: either a value of type T or an error of type E.
// A small stand-in for C++23's std::expected, which the C++20 standard
// library lacks. Accessing the side that is not held is a CHECK failure.
//
//   base::expected<int, std::string> Parse(std::string_view text);
//   auto result = Parse("12");
//   if (!result.has_value()) LOG(ERROR) << result.error();
#ifndef BASE_TYPES_EXPECTED_H_
#define BASE_TYPES_EXPECTED_H_

#include <concepts>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/logging.h"

namespace base {

namespace internal {

// What converts to the held type of `Self` (not a `Self` or a tag itself).
template <typename U, typename T, typename Self>
concept ConvertsTo = std::constructible_from<T, U&&> &&
                     !std::is_same_v<std::remove_cvref_t<U>, Self> &&
                     !std::is_same_v<std::remove_cvref_t<U>, std::in_place_t>;

}  // namespace internal

template <typename E>
class unexpected {
 public:
  template <internal::ConvertsTo<E, unexpected<E>> G = E>
  explicit unexpected(G&& error) : error_(std::forward<G>(error)) {}

  E& error() & { return error_; }
  const E& error() const& { return error_; }
  E&& error() && { return std::move(error_); }

 private:
  E error_;
};

template <typename E>
unexpected(E) -> unexpected<E>;

template <typename T, typename E>
class expected {
 public:
  using value_type = T;
  using error_type = E;

  template <std::default_initializable U = T>
  expected() : data_(std::in_place_index<0>) {}

  template <internal::ConvertsTo<T, expected<T, E>> U = T>
  explicit(!std::is_convertible_v<U&&, T>) expected(U&& value)
      : data_(std::in_place_index<0>, std::forward<U>(value)) {}

  template <typename G>
  expected(const unexpected<G>& error)  // NOLINT(google-explicit-constructor)
      : data_(std::in_place_index<1>, error.error()) {}
  template <typename G>
  expected(unexpected<G>&& error)  // NOLINT(google-explicit-constructor)
      : data_(std::in_place_index<1>, std::move(error).error()) {}

  template <typename... Args>
  explicit expected(std::in_place_t, Args&&... args)
      : data_(std::in_place_index<0>, std::forward<Args>(args)...) {}

  bool has_value() const { return data_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& value() & {
    CHECK(has_value()) << "value() of an expected holding an error";
    return std::get<0>(data_);
  }
  const T& value() const& {
    CHECK(has_value()) << "value() of an expected holding an error";
    return std::get<0>(data_);
  }
  T&& value() && {
    CHECK(has_value()) << "value() of an expected holding an error";
    return std::move(std::get<0>(data_));
  }

  E& error() & {
    CHECK(!has_value()) << "error() of an expected holding a value";
    return std::get<1>(data_);
  }
  const E& error() const& {
    CHECK(!has_value()) << "error() of an expected holding a value";
    return std::get<1>(data_);
  }
  E&& error() && {
    CHECK(!has_value()) << "error() of an expected holding a value";
    return std::move(std::get<1>(data_));
  }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  template <typename U>
  T value_or(U&& fallback) const& {
    return has_value() ? std::get<0>(data_)
                       : static_cast<T>(std::forward<U>(fallback));
  }
  template <typename U>
  T value_or(U&& fallback) && {
    return has_value() ? std::move(std::get<0>(data_))
                       : static_cast<T>(std::forward<U>(fallback));
  }

 private:
  std::variant<T, E> data_;
};

}  // namespace base

#endif  // BASE_TYPES_EXPECTED_H_
