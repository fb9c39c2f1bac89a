#include "cli/json.h"

#include <fmt/format.h>

#include <stdexcept>

namespace vornix::cli {

Json& Json::Set(std::string key, Json value) {
  auto* object = std::get_if<Object>(&v_);
  if (object == nullptr) throw std::logic_error("Json::Set on a value that is not an object");
  for (auto& [k, v] : *object) {
    if (k == key) {
      v = std::move(value);
      return *this;
    }
  }
  object->emplace_back(std::move(key), std::move(value));
  return *this;
}

Json& Json::Push(Json value) {
  auto* array = std::get_if<Array>(&v_);
  if (array == nullptr) throw std::logic_error("Json::Push on a value that is not an array");
  array->push_back(std::move(value));
  return *this;
}

std::string JsonQuote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20)
          out += fmt::format("\\u{:04x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
        else
          out += c;
    }
  }
  out += '"';
  return out;
}

void Json::DumpTo(std::string& out) const {
  struct Visitor {
    std::string& out;
    void operator()(std::monostate) const { out += "null"; }
    void operator()(bool b) const { out += b ? "true" : "false"; }
    void operator()(std::int64_t n) const { out += fmt::format("{}", n); }
    void operator()(double d) const { out += fmt::format("{}", d); }
    void operator()(const std::string& s) const { out += JsonQuote(s); }
    void operator()(const Array& a) const {
      out += '[';
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (i > 0) out += ',';
        a[i].DumpTo(out);
      }
      out += ']';
    }
    void operator()(const Object& o) const {
      out += '{';
      for (std::size_t i = 0; i < o.size(); ++i) {
        if (i > 0) out += ',';
        out += JsonQuote(o[i].first);
        out += ':';
        o[i].second.DumpTo(out);
      }
      out += '}';
    }
  };
  std::visit(Visitor{out}, v_);
}

std::string Json::Dump() const {
  std::string out;
  DumpTo(out);
  return out;
}

}  // namespace vornix::cli
