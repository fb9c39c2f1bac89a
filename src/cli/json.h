// A small JSON value for the --json output: null, booleans, integers, strings,
// arrays and objects whose keys keep the order they were added in.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vornix::cli {

class Json {
 public:
  using Array = std::vector<Json>;
  using Object = std::vector<std::pair<std::string, Json>>;

  Json() = default;  // null
  Json(std::nullptr_t) {}
  Json(bool b) : v_(b) {}
  Json(int n) : v_(static_cast<std::int64_t>(n)) {}
  Json(long n) : v_(static_cast<std::int64_t>(n)) {}
  Json(long long n) : v_(static_cast<std::int64_t>(n)) {}
  Json(unsigned n) : v_(static_cast<std::int64_t>(n)) {}
  Json(unsigned long n) : v_(static_cast<std::int64_t>(n)) {}
  Json(double d) : v_(d) {}
  Json(const char* s) : v_(std::string(s)) {}
  Json(std::string s) : v_(std::move(s)) {}
  Json(std::string_view s) : v_(std::string(s)) {}
  Json(Array a) : v_(std::move(a)) {}

  static Json MakeObject() {
    Json j;
    j.v_ = Object{};
    return j;
  }
  static Json MakeArray() {
    Json j;
    j.v_ = Array{};
    return j;
  }

  // Object: sets `key` (replacing an earlier value of the same key).
  Json& Set(std::string key, Json value);
  // Array: appends.
  Json& Push(Json value);

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }

  // Compact text, one line, no trailing newline.
  std::string Dump() const;

 private:
  void DumpTo(std::string& out) const;
  std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> v_;
};

// A JSON string literal with the escapes the format requires.
std::string JsonQuote(std::string_view text);

}  // namespace vornix::cli
