/*
 * Holds a JSON tree in memory and writes it as compact text. Set and Push take their values by
 * value, so a child is a snapshot and later changes to the caller's object do not reach the tree.
 * Dump starts with an empty string, to which DumpTo appends recursively, and JsonQuote handles
 * keys and string values alike.
 */
#include "cli/json.h"

#include <stdexcept>

#include <fmt/format.h>

#include "base/printable.h"

namespace vornix::cli {

// Needs a value made by MakeObject, since a default Json is null and throws here. A repeated key
// is overwritten where it stands, which lets a skeleton fix the key order before the values are
// known.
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
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // Plain char may be signed; without the cast a byte such as 0xC3 could compare as negative and
    // be escaped as a control character.
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        ++i;
        continue;
      case '\\':
        out += "\\\\";
        ++i;
        continue;
      case '\n':
        out += "\\n";
        ++i;
        continue;
      case '\r':
        out += "\\r";
        ++i;
        continue;
      case '\t':
        out += "\\t";
        ++i;
        continue;
      default: break;
    }
    if (u < 0x20 || u == 0x7F) {
      out += fmt::format("\\u{:04x}", static_cast<unsigned>(u));
      ++i;
      continue;
    }
    if (u < 0x80) {
      out += c;
      ++i;
      continue;
    }
    char32_t cp = 0;
    if (const std::size_t n = WellFormedUtf8Length(text.substr(i), &cp); n != 0) {
      // The C1 controls are valid JSON raw, but not for a terminal that shows it.
      if (cp <= 0x9F)
        out += fmt::format("\\u{:04x}", static_cast<unsigned>(cp));
      else
        out.append(text.substr(i, n));
      i += n;
      continue;
    }
    // A byte that is not UTF-8 (a Linux file name may hold any): its value
    // as the four characters \xNN, so that the document stays valid UTF-8.
    out += fmt::format("\\\\x{:02X}", static_cast<unsigned>(u));
    // Steps over one byte only, so decoding resumes at the next byte and a valid sequence after a
    // bad one survives.
    ++i;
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
        // The comma goes before every element but the first, so an empty array gives "[]".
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
