// What --json prints, read back through a real JSON parser (nlohmann/json,
// which refuses what is not JSON, invalid UTF-8 included) into a plain value
// that the tests compare: objects keep their keys in order.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vornix::testjson {
struct Value {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  long long number = 0;
  std::string text;
  std::vector<Value> items;
  std::map<std::string, Value> members;
  std::vector<std::string> keys;  // in the order they came

  bool isNull() const { return kind == Kind::Null; }
  bool has(const std::string& key) const { return members.count(key) != 0; }
  // A missing member reads as null.
  const Value& operator[](const std::string& key) const {
    static const Value null;
    auto it = members.find(key);
    return it == members.end() ? null : it->second;
  }
};

inline Value FromParsed(const nlohmann::ordered_json& j) {
  Value v;
  if (j.is_object()) {
    v.kind = Value::Kind::Object;
    for (const auto& [key, member] : j.items()) {
      v.keys.push_back(key);
      v.members[key] = FromParsed(member);
    }
  } else if (j.is_array()) {
    v.kind = Value::Kind::Array;
    for (const auto& item : j) v.items.push_back(FromParsed(item));
  } else if (j.is_string()) {
    v.kind = Value::Kind::String;
    v.text = j.get<std::string>();
  } else if (j.is_boolean()) {
    v.kind = Value::Kind::Bool;
    v.boolean = j.get<bool>();
  } else if (j.is_number_integer()) {
    v.kind = Value::Kind::Number;
    v.number = j.get<long long>();
  } else if (j.is_number()) {
    throw std::runtime_error("JSON: a number that is not an integer: " + j.dump());
  }
  return v;
}

// Throws, and so fails the test that reads it, when `text` is not one JSON
// document.
inline Value Parse(std::string_view text) {
  try {
    return FromParsed(nlohmann::ordered_json::parse(text));
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("JSON: ") + e.what() + " in: " + std::string(text));
  }
}

}  // namespace vornix::testjson
