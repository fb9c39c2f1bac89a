// A small JSON reader for the tests: enough to read back what --json prints
// (objects, arrays, strings with escapes, integers, true, false, null). A
// text that is not JSON throws, and so fails the test that read it.
#pragma once

#include <cctype>
#include <map>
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

class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}
  Value Document() {
    Value v = Any();
    Blank();
    if (p_ != s_.size()) Fail("text after the value");
    return v;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error("JSON: " + why + " at " + std::to_string(p_) + " in: " + std::string(s_));
  }
  void Blank() {
    while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
  }
  char Peek() {
    Blank();
    if (p_ >= s_.size()) Fail("unexpected end");
    return s_[p_];
  }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected ") + c);
    ++p_;
  }
  bool Word(std::string_view w) {
    if (s_.substr(p_, w.size()) != w) return false;
    p_ += w.size();
    return true;
  }
  std::string String() {
    Expect('"');
    std::string out;
    while (true) {
      if (p_ >= s_.size()) Fail("unterminated string");
      char c = s_[p_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (p_ >= s_.size()) Fail("unterminated escape");
      c = s_[p_++];
      switch (c) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (p_ + 4 > s_.size()) Fail("short \\u escape");
          const unsigned code = static_cast<unsigned>(std::stoul(std::string(s_.substr(p_, 4)), nullptr, 16));
          p_ += 4;
          if (code > 0x7F) Fail("only ASCII \\u escapes are read here");
          out += static_cast<char>(code);
          break;
        }
        default: Fail("bad escape");
      }
    }
  }
  Value Any() {
    Value v;
    const char c = Peek();
    if (c == '{') {
      ++p_;
      v.kind = Value::Kind::Object;
      if (Peek() == '}') {
        ++p_;
        return v;
      }
      while (true) {
        std::string key = String();
        Expect(':');
        if (v.members.count(key)) Fail("key twice: " + key);
        v.keys.push_back(key);
        v.members[key] = Any();
        if (Peek() == ',') {
          ++p_;
          continue;
        }
        Expect('}');
        return v;
      }
    }
    if (c == '[') {
      ++p_;
      v.kind = Value::Kind::Array;
      if (Peek() == ']') {
        ++p_;
        return v;
      }
      while (true) {
        v.items.push_back(Any());
        if (Peek() == ',') {
          ++p_;
          continue;
        }
        Expect(']');
        return v;
      }
    }
    if (c == '"') {
      v.kind = Value::Kind::String;
      v.text = String();
      return v;
    }
    if (Word("true")) {
      v.kind = Value::Kind::Bool;
      v.boolean = true;
      return v;
    }
    if (Word("false")) {
      v.kind = Value::Kind::Bool;
      return v;
    }
    if (Word("null")) return v;
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      const std::size_t start = p_;
      if (s_[p_] == '-') ++p_;
      while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
      v.kind = Value::Kind::Number;
      v.number = std::stoll(std::string(s_.substr(start, p_ - start)));
      return v;
    }
    Fail("not a value");
  }

  std::string_view s_;
  std::size_t p_ = 0;
};

inline Value Parse(std::string_view text) { return Reader(text).Document(); }

}  // namespace vornix::testjson
