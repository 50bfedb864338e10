// JSON reading: the simdjson fast path, the value tree, and the entry points.
#include <simdjson.h>

#include <algorithm>

#include "base/serde/content.h"
#include "base/serde/json_text.h"
#include "base/serde/serde.h"

namespace vantrell::serde {

namespace dom = simdjson::dom;

struct SimdJsonReader::Impl {
  struct Frame {
    bool object;
    dom::array::iterator ai, ae;
    dom::object::iterator oi, oe;
    bool value_next = false;
  };
  dom::element root;
  bool ok = false;
  bool started = false;
  std::vector<Frame> stack;


  Token token(dom::element e) {
    switch (e.type()) {
      case dom::element_type::ARRAY: {
        dom::array a = e.get_array().value_unsafe();
        stack.push_back(Frame{false, a.begin(), a.end(), {}, {}, false});
        return Token::seq();
      }
      case dom::element_type::OBJECT: {
        dom::object o = e.get_object().value_unsafe();
        stack.push_back(Frame{true, {}, {}, o.begin(), o.end(), false});
        return Token::map();
      }
      case dom::element_type::INT64: {
        std::int64_t v = e.get_int64().value_unsafe();
        return v < 0 ? Token::sint(v) : Token::uint(static_cast<std::uint64_t>(v));
      }
      case dom::element_type::UINT64: return Token::uint(e.get_uint64().value_unsafe());
      case dom::element_type::DOUBLE: return Token::floating(e.get_double().value_unsafe());
      case dom::element_type::STRING: return Token::str(e.get_string().value_unsafe());
      case dom::element_type::BOOL: return Token::boolean(e.get_bool().value_unsafe());
      case dom::element_type::NULL_VALUE: return Token::null();
    }
    return Token::null();
  }
};

SimdJsonReader::SimdJsonReader(std::string_view text) : impl_(std::make_unique<Impl>()) {
  thread_local dom::parser parser;
  if (parser.max_depth() != kJsonDepthLimit || parser.capacity() < text.size()) {
    if (parser.allocate(std::max<std::size_t>(text.size(), 1 << 16), kJsonDepthLimit) != simdjson::SUCCESS) return;
  }
  auto r = parser.parse(text.data(), text.size(), true);
  if (r.error() == simdjson::SUCCESS) {
    impl_->root = r.value_unsafe();
    impl_->ok = true;
  }
}

SimdJsonReader::~SimdJsonReader() = default;

bool SimdJsonReader::parsed() const { return impl_->ok; }

std::expected<Token, SerdeError> SimdJsonReader::next(const TypeDesc*) {
  auto& s = *impl_;
  if (s.stack.empty()) {
    if (s.started) return std::unexpected(SerdeError("EOF while parsing a value", SerdeError::Kind::Eof));
    s.started = true;
    return s.token(s.root);
  }
  auto& f = s.stack.back();
  if (f.object) {
    if (f.value_next) {
      f.value_next = false;
      dom::element v = f.oi.value();
      ++f.oi;
      return s.token(v);
    }
    if (f.oi == f.oe) {
      s.stack.pop_back();
      return Token::end();
    }
    f.value_next = true;
    return Token::str(f.oi.key());
  }
  if (f.ai == f.ae) {
    s.stack.pop_back();
    return Token::end();
  }
  dom::element v = *f.ai;
  ++f.ai;
  return s.token(v);
}

std::expected<Token, SerdeError> JsonValueReader::next(const TypeDesc*) {
  auto open = [&](const JsonValue* v) -> Token {
    switch (v->type()) {
      case JsonValue::Type::Null: return Token::null();
      case JsonValue::Type::Bool: return Token::boolean(v->as_bool());
      case JsonValue::Type::Int: return Token::sint(v->as_int());
      case JsonValue::Type::UInt: return Token::uint(v->as_uint());
      case JsonValue::Type::Float: return Token::floating(v->as_double());
      case JsonValue::Type::String: return Token::str(v->as_string());
      case JsonValue::Type::Array:
        stack_.push_back({v, 0, false});
        return Token::seq(v->size());
      case JsonValue::Type::Object:
        stack_.push_back({v, 0, true});
        return Token::map(v->size());
    }
    return Token::null();
  };
  if (stack_.empty()) {
    if (!root_) return std::unexpected(SerdeError("end of value", SerdeError::Kind::Eof));
    const JsonValue* r = root_;
    root_ = nullptr;
    return open(r);
  }
  Frame& f = stack_.back();
  if (f.node->is_object()) {
    if (f.key_next) {
      if (f.pos == f.node->size()) {
        stack_.pop_back();
        return Token::end();
      }
      f.key_next = false;
      return Token::str(f.node->keys()[f.pos]);
    }
    f.key_next = true;
    return open(&f.node->items()[f.pos++]);
  }
  if (f.pos == f.node->size()) {
    stack_.pop_back();
    return Token::end();
  }
  return open(&f.node->items()[f.pos++]);
}

namespace {
std::expected<JsonValue, SerdeError> build(Deserializer& de, const Token& t) {
  switch (t.tok) {
    case Tok::Null:
    case Tok::Unit: return JsonValue::null();
    case Tok::Bool: return JsonValue::boolean(t.b);
    case Tok::Int: return JsonValue::integer(t.i);
    case Tok::UInt: return JsonValue::unsigned_integer(t.u);
    case Tok::Float: return JsonValue::floating(t.f);
    case Tok::Str:
    case Tok::Bytes: return JsonValue::string(std::string(t.s));
    case Tok::SeqBegin: {
      std::vector<JsonValue> items;
      for (;;) {
        auto x = de.next(nullptr);
        if (!x) return std::unexpected(x.error());
        if (x->tok == Tok::End) break;
        auto v = build(de, *x);
        if (!v) return v;
        items.push_back(std::move(*v));
      }
      return JsonValue::array(std::move(items));
    }
    case Tok::MapBegin: {
      std::vector<std::pair<std::string, JsonValue>> members;
      for (;;) {
        auto k = de.next(nullptr);
        if (!k) return std::unexpected(k.error());
        if (k->tok == Tok::End) break;
        std::string key(k->s);
        auto x = de.next(nullptr);
        if (!x) return std::unexpected(x.error());
        auto v = build(de, *x);
        if (!v) return v;
        members.emplace_back(std::move(key), std::move(*v));
      }
      return JsonValue::object(std::move(members));
    }
    case Tok::End: break;
  }
  return std::unexpected(SerdeError("unexpected end of container"));
}
}  // namespace

std::expected<JsonValue, SerdeError> build_json_value(Deserializer& de) {
  auto t = de.next(nullptr);
  if (!t) return std::unexpected(t.error());
  return build(de, *t);
}

Status read_json(std::string_view text, const TypeDesc& desc, void* out) {
  {
    SimdJsonReader fast(text);
    if (fast.parsed() && read_value(desc, out, fast)) return {};
  }
  // The reference scanner repeats the read and words the error with its place.
  JsonScanner scanner(text);
  if (auto st = read_value(desc, out, scanner); !st) return st;
  return scanner.finish();
}

Status read_json_value(const JsonValue& value, const TypeDesc& desc, void* out) {
  JsonValueReader reader(value);
  return read_value(desc, out, reader);
}

}  // namespace vantrell::serde

namespace vantrell {

JsonValue JsonValue::boolean(bool v) {
  JsonValue j;
  j.type_ = Type::Bool;
  j.b_ = v;
  return j;
}
JsonValue JsonValue::integer(std::int64_t v) {
  if (v >= 0) return unsigned_integer(static_cast<std::uint64_t>(v));
  JsonValue j;
  j.type_ = Type::Int;
  j.i_ = v;
  return j;
}
JsonValue JsonValue::unsigned_integer(std::uint64_t v) {
  JsonValue j;
  j.type_ = Type::UInt;
  j.u_ = v;
  return j;
}
JsonValue JsonValue::floating(double v) {
  JsonValue j;
  j.type_ = Type::Float;
  j.f_ = v;
  return j;
}
JsonValue JsonValue::string(std::string v) {
  JsonValue j;
  j.type_ = Type::String;
  j.s_ = std::move(v);
  return j;
}
JsonValue JsonValue::array(std::vector<JsonValue> items) {
  JsonValue j;
  j.type_ = Type::Array;
  j.items_ = std::move(items);
  return j;
}
JsonValue JsonValue::object(std::vector<std::pair<std::string, JsonValue>> members) {
  // Stable sort keeps document order among equal keys; the last one wins.
  std::stable_sort(members.begin(), members.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  JsonValue j;
  j.type_ = Type::Object;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;
    j.keys_.push_back(std::move(members[i].first));
    j.items_.push_back(std::move(members[i].second));
  }
  return j;
}

double JsonValue::as_double() const {
  switch (type_) {
    case Type::Int: return static_cast<double>(i_);
    case Type::UInt: return static_cast<double>(u_);
    default: return f_;
  }
}

const JsonValue* JsonValue::find(std::string_view key) const {
  if (type_ != Type::Object) return nullptr;
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key,
                             [](const std::string& a, std::string_view b) { return a < b; });
  if (it == keys_.end() || *it != key) return nullptr;
  return &items_[static_cast<std::size_t>(it - keys_.begin())];
}

std::expected<JsonValue, SerdeError> JsonValue::parse(std::string_view text) {
  {
    serde::SimdJsonReader fast(text);
    if (fast.parsed()) {
      if (auto v = serde::build_json_value(fast)) return v;
    }
  }
  serde::JsonScanner scanner(text);
  auto v = serde::build_json_value(scanner);
  if (!v) return v;
  if (auto st = scanner.finish(); !st) return std::unexpected(st.error());
  return v;
}

}  // namespace vantrell
