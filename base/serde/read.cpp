// The reader core: one walk over a type's descriptor that pulls tokens from any
// deserializer and applies the record rules.
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>

#include "base/serde/codec.h"
#include "base/serde/content.h"
#include "base/serde/deserializer.h"
#include "base/serde/read_losses.h"

namespace vantrell::serde {

using Unexpected = std::unexpected<SerdeError>;

std::string describe(const Token& t) {
  switch (t.tok) {
    case Tok::Null: return std::string(found::kNull);
    case Tok::Unit: return std::string(found::kUnit);
    case Tok::Bool: return found::boolean(t.b);
    case Tok::Int: return found::signed_integer(t.i);
    case Tok::UInt: return found::unsigned_integer(t.u);
    case Tok::Float: return found::floating(t.f);
    case Tok::Str: return found::string(t.s);
    case Tok::Bytes: return std::string(found::kBytes);
    case Tok::SeqBegin: return std::string(found::kSequence);
    case Tok::MapBegin: return std::string(found::kMap);
    case Tok::End: return "end of container";
  }
  return "value";
}

Status Deserializer::skip(const Token& first) {
  if (first.tok != Tok::SeqBegin && first.tok != Tok::MapBegin) return {};
  std::size_t depth = 1;
  while (depth) {
    auto t = next(nullptr);
    if (!t) return Unexpected(t.error());
    if (t->tok == Tok::SeqBegin || t->tok == Tok::MapBegin) ++depth;
    if (t->tok == Tok::End) --depth;
  }
  return {};
}

SerdeError Deserializer::excess_elements(std::optional<std::size_t> len, std::size_t taken) {
  return SerdeError::invalid_length(len.value_or(taken + 1), "fewer elements in array");
}

SerdeError Deserializer::unit_expected(const Token& found) {
  return SerdeError::invalid_type(describe(found), "unit");
}

namespace {

// Caps what a declared length may reserve, so that a forged count costs no memory.
constexpr std::size_t kMaxReserveBytes = 1 << 20;

struct Temp {
  const TypeDesc* d;
  void* p;
  explicit Temp(const TypeDesc& desc) : d(&desc), p(desc.create()) {}
  ~Temp() { d->destroy(p); }
  Temp(const Temp&) = delete;
  Temp& operator=(const Temp&) = delete;
};

bool is_identifier_index(const Deserializer& de, const Token& t) {
  if (t.tok != Tok::UInt) return false;
  // A content tree keeps integer widths; only 8- and 64-bit integers name a case there.
  if (de.road() == Road::Content) return t.width == 8 || t.width == 64;
  return true;
}

class Reader {
 public:
  explicit Reader(Deserializer& de) : de_(de) {}

  Status read(const TypeDesc& d, void* out) {
    if (d.kind == Kind::Record && d.shape == Shape::Newtype) {
      if (auto st = de_.begin_newtype(d); !st) return st;
      if (auto st = read(d.fields[0].type(), d.fields[0].get(out)); !st) return st;
      return de_.end_newtype(d);
    }
    if (d.kind == Kind::Box) return read(d.elem(), d.emplace(out));
    auto t = de_.next(&d);
    if (!t) return Unexpected(t.error());
    return value(d, out, *t);
  }

  Status value(const TypeDesc& d, void* out, const Token& t) {
    switch (d.kind) {
      case Kind::Bool:
        if (t.tok != Tok::Bool) return type_error(t, d.expecting);
        *static_cast<bool*>(out) = t.b;
        return {};
      case Kind::Int:
      case Kind::UInt: return integer(d, out, t);
      case Kind::Float: return floating(d, out, t);
      case Kind::String: return string(d, out, t);
      case Kind::Bytes: return bytes(d, out, t);
      case Kind::Unit:
        if (t.tok != Tok::Null && t.tok != Tok::Unit) return type_error(t, d.expecting);
        return {};
      case Kind::Optional:
        if (t.tok == Tok::Null || t.tok == Tok::Unit) {
          d.reset(out);
          return {};
        }
        return value(d.elem(), d.emplace(out), t);
      case Kind::Box: return value(d.elem(), d.emplace(out), t);
      case Kind::Seq: return seq(d, out, t);
      case Kind::Set: return set(d, out, t);
      case Kind::Map: return map(d, out, t);
      case Kind::Tuple: return tuple(d, out, t, d.expecting, d.expecting);
      case Kind::Record: return record(d, out, t, d.expecting);
      case Kind::Enum: return enumeration(d, out, t);
      case Kind::Variant: return variant(d, out, t);
      case Kind::Custom: return d.codec->read(de_, t, out);
    }
    return {};
  }

 private:
  Status type_error(const Token& t, std::string_view expecting) {
    return Unexpected(SerdeError::invalid_type(describe(t), expecting));
  }

  Status integer(const TypeDesc& d, void* out, const Token& in) {
    Token t = in;
    if (t.tok == Tok::Str && in_key_) {
      // JSON keys hold numbers as text.
      if (!t.s.empty() && t.s[0] == '-') {
        std::int64_t v;
        auto r = std::from_chars(t.s.data(), t.s.data() + t.s.size(), v);
        if (r.ec != std::errc() || r.ptr != t.s.data() + t.s.size()) return type_error(in, d.expecting);
        t = Token::sint(v);
      } else {
        std::uint64_t v;
        auto r = std::from_chars(t.s.data(), t.s.data() + t.s.size(), v);
        if (r.ec != std::errc() || r.ptr != t.s.data() + t.s.size()) return type_error(in, d.expecting);
        t = Token::uint(v);
      }
    }
    if (t.tok != Tok::Int && t.tok != Tok::UInt) return type_error(t, d.expecting);
    auto bad = [&] {
      return Unexpected(SerdeError::invalid_value(describe(t), d.expecting));
    };
    if (d.kind == Kind::Int) {
      std::int64_t v;
      if (t.tok == Tok::Int) {
        v = t.i;
      } else {
        if (t.u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return bad();
        v = static_cast<std::int64_t>(t.u);
      }
      switch (d.width) {
        case 8:
          if (v < INT8_MIN || v > INT8_MAX) return bad();
          *static_cast<std::int8_t*>(out) = static_cast<std::int8_t>(v);
          break;
        case 16:
          if (v < INT16_MIN || v > INT16_MAX) return bad();
          *static_cast<std::int16_t*>(out) = static_cast<std::int16_t>(v);
          break;
        case 32:
          if (v < INT32_MIN || v > INT32_MAX) return bad();
          *static_cast<std::int32_t*>(out) = static_cast<std::int32_t>(v);
          break;
        default: *static_cast<std::int64_t*>(out) = v;
      }
      return {};
    }
    std::uint64_t v;
    if (t.tok == Tok::Int) {
      if (t.i < 0) return bad();
      v = static_cast<std::uint64_t>(t.i);
    } else {
      v = t.u;
    }
    switch (d.width) {
      case 8:
        if (v > UINT8_MAX) return bad();
        *static_cast<std::uint8_t*>(out) = static_cast<std::uint8_t>(v);
        break;
      case 16:
        if (v > UINT16_MAX) return bad();
        *static_cast<std::uint16_t*>(out) = static_cast<std::uint16_t>(v);
        break;
      case 32:
        if (v > UINT32_MAX) return bad();
        *static_cast<std::uint32_t*>(out) = static_cast<std::uint32_t>(v);
        break;
      default: *static_cast<std::uint64_t*>(out) = v;
    }
    return {};
  }

  Status floating(const TypeDesc& d, void* out, const Token& t) {
    double v;
    switch (t.tok) {
      case Tok::Float: v = t.f; break;
      case Tok::Int: v = static_cast<double>(t.i); break;
      case Tok::UInt: v = static_cast<double>(t.u); break;
      default: return type_error(t, d.expecting);
    }
    if (d.width == 32) {
      *static_cast<float*>(out) = static_cast<float>(v);
    } else {
      *static_cast<double*>(out) = v;
    }
    return {};
  }

  Status string(const TypeDesc& d, void* out, const Token& t) {
    if (t.tok == Tok::Str) {
      // Text formats are checked by their parsers; MessagePack strings are raw bytes.
      if (de_.road() == Road::MessagePack) {
        if (auto e = utf8_error(t.s)) {
          return Unexpected(SerdeError(fmt::format("string found to be invalid utf8: {}", *e)));
        }
      }
      static_cast<std::string*>(out)->assign(t.s);
      return {};
    }
    if (t.tok == Tok::Bytes) {
      if (utf8_error(t.s)) return Unexpected(SerdeError::invalid_value(found::kBytes, d.expecting));
      static_cast<std::string*>(out)->assign(t.s);
      return {};
    }
    return type_error(t, d.expecting);
  }

  Status bytes(const TypeDesc& d, void* out, const Token& t) {
    auto& v = *static_cast<std::vector<std::byte>*>(out);
    if (t.tok == Tok::Str || t.tok == Tok::Bytes) {
      auto* p = reinterpret_cast<const std::byte*>(t.s.data());
      v.assign(p, p + t.s.size());
      return {};
    }
    if (t.tok != Tok::SeqBegin) return type_error(t, d.expecting);
    v.clear();
    for (;;) {
      auto e = de_.next(&uint_desc(8));
      if (!e) return Unexpected(e.error());
      if (e->tok == Tok::End) return {};
      std::uint8_t b;
      if (auto st = integer(uint_desc(8), &b, *e); !st) return st;
      v.push_back(static_cast<std::byte>(b));
    }
  }

  static Token byte_token(char b) {
    Token t = Token::uint(static_cast<unsigned char>(b), 8);
    t.from_bytes = true;
    return t;
  }

  // Binary data where a sequence stands: one unsigned integer per byte.
  template <class F>
  Status each_byte(std::string_view bytes, F&& f) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (auto st = f(byte_token(bytes[i])); !st) return st;
    }
    return {};
  }

  Status seq(const TypeDesc& d, void* out, const Token& t) {
    const TypeDesc& e = d.elem();
    d.clear(out);
    if (t.tok == Tok::Bytes) {
      return each_byte(t.s, [&](const Token& b) { return value(e, d.push(out), b); });
    }
    if (t.tok != Tok::SeqBegin) return type_error(t, d.expecting);
    if (t.len && e.size_of) d.reserve(out, std::min(*t.len, kMaxReserveBytes / e.size_of));
    for (;;) {
      if (e.kind == Kind::Record && e.shape == Shape::Newtype) {
        // Newtype elements may be wrapped by the format; read them through read().
        auto peek = de_.next(&e);
        if (!peek) return Unexpected(peek.error());
        if (peek->tok == Tok::End) return {};
        if (auto st = value(e, d.push(out), *peek); !st) return st;
        continue;
      }
      auto x = de_.next(&e);
      if (!x) return Unexpected(x.error());
      if (x->tok == Tok::End) return {};
      if (auto st = value(e, d.push(out), *x); !st) return st;
    }
  }

  Status set(const TypeDesc& d, void* out, const Token& t) {
    const TypeDesc& e = d.elem();
    d.clear(out);
    auto one = [&](const Token& x) -> Status {
      Temp tmp(e);
      if (auto st = value(e, tmp.p, x); !st) return st;
      d.insert(out, tmp.p, nullptr);
      return {};
    };
    if (t.tok == Tok::Bytes) return each_byte(t.s, one);
    if (t.tok != Tok::SeqBegin) return type_error(t, d.expecting);
    for (;;) {
      auto x = de_.next(&e);
      if (!x) return Unexpected(x.error());
      if (x->tok == Tok::End) return {};
      if (auto st = one(*x); !st) return st;
    }
  }

  Status map(const TypeDesc& d, void* out, const Token& t) {
    if (t.tok != Tok::MapBegin) return type_error(t, d.expecting);
    const TypeDesc& k = d.key();
    const TypeDesc& v = d.elem();
    d.clear(out);
    for (;;) {
      auto kt = de_.next(&k);
      if (!kt) return Unexpected(kt.error());
      if (kt->tok == Tok::End) return {};
      Temp key(k);
      in_key_ = true;
      auto st = value(k, key.p, *kt);
      in_key_ = false;
      if (!st) return st;
      Temp val(v);
      if (auto st2 = read(v, val.p); !st2) return st2;
      d.insert(out, key.p, val.p);
    }
  }

  // Fixed-size sequence forms: tuples and tuple structs.
  Status tuple(const TypeDesc& d, void* out, const Token& t, std::string_view expecting,
               std::string_view short_expecting) {
    std::size_t n = d.fields.size();
    if (t.tok == Tok::Bytes) {
      std::size_t i = 0;
      if (t.s.size() < n) return Unexpected(SerdeError::invalid_length(t.s.size(), short_expecting));
      if (t.s.size() > n && !de_.ignores_excess_bytes()) {
        return Unexpected(de_.excess_bytes(t.s.size(), n));
      }
      return each_byte(t.s.substr(0, n), [&](const Token& b) {
        auto& f = d.fields[i++];
        return value(f.type(), f.get(out), b);
      });
    }
    if (t.tok != Tok::SeqBegin) return type_error(t, expecting);
    for (std::size_t i = 0; i < n; ++i) {
      const FieldDesc& f = d.fields[i];
      const TypeDesc& ft = f.type();
      auto x = de_.next(&ft);
      if (!x) return Unexpected(x.error());
      if (x->tok == Tok::End) return Unexpected(SerdeError::invalid_length(i, short_expecting));
      if (auto st = value(ft, f.get(out), *x); !st) return st;
    }
    return finish_seq(t, n);
  }

  Status finish_seq(const Token& begin, std::size_t taken) {
    auto x = de_.next(nullptr);
    if (!x) return Unexpected(x.error());
    if (x->tok != Tok::End) return Unexpected(de_.excess_elements(begin.len, taken));
    return {};
  }

  Status record(const TypeDesc& d, void* out, const Token& t, std::string_view expecting) {
    switch (d.shape) {
      case Shape::Newtype: return value(d.fields[0].type(), d.fields[0].get(out), t);
      case Shape::Unit:
        if (t.tok != Tok::Null && t.tok != Tok::Unit) return type_error(t, expecting);
        return {};
      case Shape::Tuple: {
        std::string short_exp = std::string(expecting) + " with " + std::to_string(d.fields.size()) +
                                (d.fields.size() == 1 ? " element" : " elements");
        return tuple(d, out, t, expecting, short_exp);
      }
      case Shape::Struct: break;
    }
    if (t.tok == Tok::MapBegin) return record_map(d, out);
    if (t.tok == Tok::SeqBegin || t.tok == Tok::Bytes) return record_seq(d, out, t, expecting);
    return type_error(t, expecting);
  }

  static std::string key_text(const Token& k) {
    if (k.tok == Tok::Str || k.tok == Tok::Bytes) return std::string(k.s);
    return describe(k);
  }

  // Index of the field named by a key token, -1 for an unknown key.
  std::expected<int, SerdeError> field_index(const TypeDesc& d, const Token& k) {
    if (k.tok == Tok::Str || k.tok == Tok::Bytes) {
      for (std::size_t i = 0; i < d.fields.size(); ++i) {
        const FieldDesc& f = d.fields[i];
        if (f.name == k.s) return static_cast<int>(i);
        for (auto& a : f.aliases)
          if (a == k.s) return static_cast<int>(i);
      }
      return -1;
    }
    if (is_identifier_index(de_, k)) {
      // A field keyed by its position among the stored fields (on a content tree only an
      // 8- or 64-bit integer names one, as for cases).
      std::uint64_t pos = 0;
      for (std::size_t i = 0; i < d.fields.size(); ++i) {
        if (d.fields[i].runtime_only) continue;
        if (pos++ == k.u) return static_cast<int>(i);
      }
      return -1;
    }
    return Unexpected(SerdeError::invalid_type(describe(k), "field identifier"));
  }

  Status record_map(const TypeDesc& d, void* out) {
    std::size_t n = d.fields.size();
    std::uint64_t seen_small = 0;
    std::vector<bool> seen_big;
    if (n > 64) seen_big.assign(n, false);
    auto seen = [&](std::size_t i) { return n > 64 ? bool(seen_big[i]) : bool(seen_small >> i & 1); };
    auto mark = [&](std::size_t i) {
      if (n > 64)
        seen_big[i] = true;
      else
        seen_small |= std::uint64_t{1} << i;
    };
    for (;;) {
      auto k = de_.next(nullptr);
      if (!k) return Unexpected(k.error());
      if (k->tok == Tok::End) break;
      auto idx = field_index(d, *k);
      if (!idx) return Unexpected(idx.error());
      if (*idx < 0 || d.fields[*idx].runtime_only) {
        if (*idx < 0) note_unknown_key(d, key_text(*k));
        auto v = de_.next(nullptr);
        if (!v) return Unexpected(v.error());
        if (auto st = de_.skip(*v); !st) return st;
        continue;
      }
      const FieldDesc& f = d.fields[*idx];
      if (seen(*idx)) return Unexpected(SerdeError::duplicate_field(f.name));
      mark(*idx);
      if (auto st = read(f.type(), f.get(out)); !st) return st;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (seen(i)) continue;
      const FieldDesc& f = d.fields[i];
      if (f.runtime_only) continue;
      if (auto st = absent(f, out); !st) return st;
      // A field left out of the written form while empty is not reset by its absence.
      if (!f.skip_if_empty && !f.omit_if_absent) note_defaulted(d, f.name);
    }
    return {};
  }

  Status absent(const FieldDesc& f, void* out) {
    switch (f.presence) {
      case Presence::Required: return Unexpected(SerdeError::missing_field(f.name));
      case Presence::Optional: {
        const TypeDesc& t = f.type();
        if (t.kind == Kind::Optional) t.reset(f.get(out));
        return {};
      }
      case Presence::Defaulted:
        if (f.set_default) f.set_default(f.get(out));
        return {};
    }
    return {};
  }

  Status record_seq(const TypeDesc& d, void* out, const Token& t, std::string_view expecting) {
    std::size_t count = 0;
    for (auto& f : d.fields) count += !f.runtime_only;
    std::string short_exp = std::string(expecting) + " with " + std::to_string(count) +
                            (count == 1 ? " element" : " elements");
    std::size_t pos = 0;
    std::size_t i = 0;
    bool ended = false;
    std::size_t byte_pos = 0;
    for (; i < d.fields.size(); ++i) {
      const FieldDesc& f = d.fields[i];
      if (f.runtime_only) continue;
      const TypeDesc& ft = f.type();
      Token x;
      if (t.tok == Tok::Bytes) {
        if (byte_pos == t.s.size()) {
          ended = true;
        } else {
          x = byte_token(t.s[byte_pos++]);
        }
      } else {
        auto nx = (ft.kind == Kind::Record && ft.shape == Shape::Newtype) ? de_.next(&ft) : de_.next(&ft);
        if (!nx) return Unexpected(nx.error());
        x = *nx;
        ended = x.tok == Tok::End;
      }
      if (ended) break;
      if (auto st = value(ft, f.get(out), x); !st) return st;
      ++pos;
    }
    if (ended) {
      // Only trailing defaulted fields may be missing.
      for (; i < d.fields.size(); ++i) {
        const FieldDesc& f = d.fields[i];
        if (f.runtime_only) continue;
        if (f.presence != Presence::Defaulted) return Unexpected(SerdeError::invalid_length(pos, short_exp));
        if (f.set_default) f.set_default(f.get(out));
        ++pos;
      }
      return {};
    }
    if (t.tok == Tok::Bytes) {
      if (byte_pos != t.s.size() && !de_.ignores_excess_bytes()) {
        return Unexpected(de_.excess_bytes(t.s.size(), count));
      }
      return {};
    }
    return finish_seq(t, count);
  }

  // --- enums ---------------------------------------------------------------------------

  // Names in declared order, each followed by its aliases.
  static std::vector<std::string> all_names_enum(const TypeDesc& d) {
    std::vector<std::string> out;
    for (auto& c : d.cases) {
      out.push_back(c.name);
      out.insert(out.end(), c.aliases.begin(), c.aliases.end());
    }
    return out;
  }
  static std::vector<std::string> all_names_variant(const TypeDesc& d) {
    std::vector<std::string> out;
    for (auto& c : d.alts) {
      out.push_back(c.name);
      out.insert(out.end(), c.aliases.begin(), c.aliases.end());
    }
    return out;
  }

  // The case named by an identifier token (a name, or an index where the road allows).
  std::expected<std::size_t, SerdeError> identifier(const TypeDesc& d, const Token& t) {
    bool is_enum = d.kind == Kind::Enum;
    std::size_t count = is_enum ? d.cases.size() : d.alts.size();
    if (t.tok == Tok::Str || t.tok == Tok::Bytes) {
      for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = is_enum ? d.cases[i].name : d.alts[i].name;
        const auto& aliases = is_enum ? d.cases[i].aliases : d.alts[i].aliases;
        if (name == t.s) return i;
        for (auto& a : aliases)
          if (a == t.s) return i;
      }
      if (d.catch_all) return *d.catch_all;
      if (t.tok == Tok::Str) {
        if (auto e = utf8_error(t.s)) return Unexpected(SerdeError(fmt::format("string found to be invalid utf8: {}", *e)));
      }
      std::string name = t.tok == Tok::Bytes ? utf8_lossy(t.s) : std::string(t.s);
      return Unexpected(SerdeError::unknown_variant(name, is_enum ? all_names_enum(d) : all_names_variant(d)));
    }
    if (is_identifier_index(de_, t)) {
      if (t.u < count) return static_cast<std::size_t>(t.u);
      return Unexpected(SerdeError::invalid_value(describe(t), fmt::format("variant index 0 <= i < {}", count)));
    }
    return Unexpected(SerdeError::invalid_type(describe(t), "variant identifier"));
  }

  // What a bare value other than a name is refused with.
  std::string_view enum_expecting(const TypeDesc& d) const {
    switch (de_.road()) {
      case Road::JsonValue:
      case Road::Content: return "string or map";
      case Road::MessagePack: return "variant identifier";
      default: return d.expecting;
    }
  }

  bool bare_identifier(const Token& t) const {
    return t.tok == Tok::Str || t.tok == Tok::Bytes ||
           (t.tok == Tok::UInt && !t.from_bytes && de_.road() == Road::MessagePack);
  }

  // Checks the map form's length and reads its key: the case index.
  std::expected<std::size_t, SerdeError> map_case(const TypeDesc& d, const Token& t) {
    if (t.len && *t.len != 1) {
      if (de_.road() == Road::MessagePack) return Unexpected(SerdeError::invalid_length(*t.len, "map with a single key"));
      return Unexpected(SerdeError::invalid_value(found::kMap, "map with a single key"));
    }
    auto k = de_.next(nullptr);
    if (!k) return Unexpected(k.error());
    if (k->tok == Tok::End) return Unexpected(SerdeError::invalid_value(found::kMap, "map with a single key"));
    return identifier(d, *k);
  }

  Status map_end() {
    auto e = de_.next(nullptr);
    if (!e) return Unexpected(e.error());
    if (e->tok != Tok::End) return Unexpected(SerdeError::invalid_value(found::kMap, "map with a single key"));
    return {};
  }

  // The content of a case without data: nothing, null, unit or an empty map.
  Status unit_content() {
    auto v = de_.next(&unit_desc());
    if (!v) return Unexpected(v.error());
    if (v->tok == Tok::Null || v->tok == Tok::Unit) return {};
    if (v->tok == Tok::MapBegin && de_.road() != Road::MessagePack) {
      auto e = de_.next(nullptr);
      if (!e) return Unexpected(e.error());
      if (e->tok == Tok::End) return {};
    }
    return Unexpected(de_.unit_expected(*v));
  }

  Status enumeration(const TypeDesc& d, void* out, const Token& t) {
    // A byte of binary data read as a record's field never names a case.
    if (t.from_bytes) return type_error(t, d.expecting);
    if (bare_identifier(t)) {
      auto i = identifier(d, t);
      if (!i) return Unexpected(i.error());
      d.set_enum(out, d.cases[*i].value);
      return {};
    }
    if (t.tok == Tok::MapBegin) {
      auto i = map_case(d, t);
      if (!i) return Unexpected(i.error());
      if (auto st = unit_content(); !st) return st;
      d.set_enum(out, d.cases[*i].value);
      return map_end();
    }
    return type_error(t, enum_expecting(d));
  }

  Status variant(const TypeDesc& d, void* out, const Token& t) {
    switch (d.tagging) {
      case Tagging::External: return external(d, out, t);
      case Tagging::Internal: return internal(d, out, t);
      case Tagging::Adjacent: return adjacent(d, out, t);
      case Tagging::Untagged: return untagged(d, out, t);
    }
    return {};
  }

  static std::string_view shape_word(Shape s) {
    switch (s) {
      case Shape::Struct: return "struct variant";
      case Shape::Tuple: return "tuple variant";
      case Shape::Newtype: return "newtype variant";
      case Shape::Unit: return "unit variant";
    }
    return "variant";
  }

  // Reads the content of case `i` whose first token is `t`.
  Status case_content(const TypeDesc& d, void* out, std::size_t i, const Token& t) {
    const VariantCase& c = d.alts[i];
    const TypeDesc& at = c.type();
    void* p = d.emplace_alt(out, i);
    switch (c.shape) {
      case Shape::Unit:
        if (t.tok == Tok::Null || t.tok == Tok::Unit) return {};
        return Unexpected(de_.unit_expected(t));
      case Shape::Newtype:
        if (at.kind == Kind::Record) return value(at.fields[0].type(), at.fields[0].get(p), t);
        return value(at, p, t);
      case Shape::Tuple: {
        std::string short_exp = c.expecting + " with " + std::to_string(at.fields.size()) +
                                (at.fields.size() == 1 ? " element" : " elements");
        return tuple(at, p, t, c.expecting, short_exp);
      }
      case Shape::Struct:
        if (t.tok == Tok::MapBegin) return record_map(at, p);
        // Binary data is a sequence of its bytes here too, as for a plain record.
        if (t.tok == Tok::SeqBegin || t.tok == Tok::Bytes) return record_seq(at, p, t, c.expecting);
        return type_error(t, c.expecting);
    }
    return {};
  }

  Status external(const TypeDesc& d, void* out, const Token& t) {
    if (bare_identifier(t)) {
      auto i = identifier(d, t);
      if (!i) return Unexpected(i.error());
      const VariantCase& c = d.alts[*i];
      if (c.shape != Shape::Unit) {
        return Unexpected(SerdeError::invalid_type("unit variant", shape_word(c.shape)));
      }
      d.emplace_alt(out, *i);
      return {};
    }
    if (t.tok != Tok::MapBegin) return type_error(t, enum_expecting(d));
    auto i = map_case(d, t);
    if (!i) return Unexpected(i.error());
    const VariantCase& c = d.alts[*i];
    if (c.shape == Shape::Unit) {
      d.emplace_alt(out, *i);
      if (auto st = unit_content(); !st) return st;
    } else {
      const TypeDesc& at = c.type();
      auto v = de_.next(c.shape == Shape::Newtype && at.kind != Kind::Record ? &at : &at);
      if (!v) return Unexpected(v.error());
      if (auto st = case_content(d, out, *i, *v); !st) return st;
    }
    return map_end();
  }

  // Reads a whole map into (key, value) content pairs, in document order.
  std::expected<Content, SerdeError> buffer(const Token& t) { return buffer_content(de_, t); }

  Status from_content(const TypeDesc& d, void* out, std::size_t i, const Content& c) {
    ContentDeserializer cd(c);
    Reader inner(cd);
    auto first = cd.next(&d.alts[i].type());
    if (!first) return Unexpected(first.error());
    return inner.case_content(d, out, i, *first);
  }

  std::expected<std::size_t, SerdeError> tag_case(const TypeDesc& d, const Content& tag) {
    ContentDeserializer cd(tag);
    Reader inner(cd);
    auto t = cd.next(nullptr);
    if (!t) return Unexpected(t.error());
    if (t->tok == Tok::Str || t->tok == Tok::Bytes || t->tok == Tok::UInt) return inner.identifier(d, *t);
    if (t->tok == Tok::MapBegin) {
      // {"Case": null}: the case named as a one-key map without content.
      auto i = inner.map_case(d, *t);
      if (!i) return Unexpected(i.error());
      if (auto st = inner.unit_content(); !st) return Unexpected(st.error());
      if (auto st = inner.map_end(); !st) return Unexpected(st.error());
      return *i;
    }
    return Unexpected(SerdeError::invalid_type(describe(*t), "variant identifier"));
  }

  Status internal(const TypeDesc& d, void* out, const Token& t) {
    if (t.tok != Tok::MapBegin) return type_error(t, d.expecting);
    auto all = buffer(t);
    if (!all) return Unexpected(all.error());
    Content rest;
    rest.tok = Tok::MapBegin;
    const Content* tag = nullptr;
    for (std::size_t j = 0; j + 1 < all->items.size(); j += 2) {
      const Content& k = all->items[j];
      if ((k.tok == Tok::Str || k.tok == Tok::Bytes) && k.s == d.tag) {
        if (tag) return Unexpected(SerdeError::duplicate_field(d.tag));
        tag = &all->items[j + 1];
        continue;
      }
      rest.items.push_back(std::move(all->items[j]));
      rest.items.push_back(std::move(all->items[j + 1]));
    }
    if (!tag) return Unexpected(SerdeError::missing_field(d.tag));
    auto i = tag_case(d, *tag);
    if (!i) return Unexpected(i.error());
    if (d.alts[*i].shape == Shape::Unit) {
      d.emplace_alt(out, *i);
      return {};
    }
    return from_content(d, out, *i, rest);
  }

  // The content of case `i` of an adjacently tagged enum, whose first token is `v`: a case
  // without data takes only null (or unit), and names the case it expected otherwise.
  Status adjacent_content(const TypeDesc& d, void* out, std::size_t i, const Token& v) {
    if (d.alts[i].shape != Shape::Unit) return case_content(d, out, i, v);
    if (v.tok != Tok::Null && v.tok != Tok::Unit) {
      return Unexpected(SerdeError::invalid_type(describe(v), d.alts[i].expecting));
    }
    d.emplace_alt(out, i);
    return {};
  }

  // [tag, content]: exactly two elements, the content present even for a case without data.
  Status adjacent_seq(const TypeDesc& d, void* out, const Token& t) {
    const std::string expecting = "adjacently tagged enum " + d.name;
    auto first = de_.next(nullptr);
    if (!first) return Unexpected(first.error());
    if (first->tok == Tok::End) return Unexpected(SerdeError::invalid_length(0, expecting));
    auto tag = buffer(*first);
    if (!tag) return Unexpected(tag.error());
    auto i = tag_case(d, *tag);
    if (!i) return Unexpected(i.error());
    const VariantCase& c = d.alts[*i];
    auto v = de_.next(c.shape == Shape::Unit ? &unit_desc() : &c.type());
    if (!v) return Unexpected(v.error());
    if (v->tok == Tok::End) return Unexpected(SerdeError::invalid_length(1, expecting));
    if (auto st = adjacent_content(d, out, *i, *v); !st) return st;
    return finish_seq(t, 2);
  }

  Status adjacent(const TypeDesc& d, void* out, const Token& t) {
    if (t.tok == Tok::SeqBegin) return adjacent_seq(d, out, t);
    if (t.tok != Tok::MapBegin) return type_error(t, d.expecting);
    auto all = buffer(t);
    if (!all) return Unexpected(all.error());
    const Content* tag = nullptr;
    const Content* content = nullptr;
    for (std::size_t j = 0; j + 1 < all->items.size(); j += 2) {
      const Content& k = all->items[j];
      if (k.tok != Tok::Str && k.tok != Tok::Bytes) continue;
      if (k.s == d.tag) {
        if (tag) return Unexpected(SerdeError::duplicate_field(d.tag));
        tag = &all->items[j + 1];
      } else if (k.s == d.content) {
        if (content) return Unexpected(SerdeError::duplicate_field(d.content));
        content = &all->items[j + 1];
      }
    }
    if (!tag) return Unexpected(SerdeError::missing_field(d.tag));
    auto i = tag_case(d, *tag);
    if (!i) return Unexpected(i.error());
    if (!content) {
      if (d.alts[*i].shape == Shape::Unit) {
        d.emplace_alt(out, *i);
        return {};
      }
      return Unexpected(SerdeError::missing_field(d.content));
    }
    if (d.alts[*i].shape == Shape::Unit) {
      ContentDeserializer cd(*content);
      auto v = cd.next(&unit_desc());
      if (!v) return Unexpected(v.error());
      return adjacent_content(d, out, *i, *v);
    }
    return from_content(d, out, *i, *content);
  }

  Status untagged(const TypeDesc& d, void* out, const Token& t) {
    auto all = buffer(t);
    if (!all) return Unexpected(all.error());
    for (std::size_t i = 0; i < d.alts.size(); ++i) {
      if (d.alts[i].shape == Shape::Unit) {
        if (all->tok == Tok::Unit || all->tok == Tok::Null) {
          d.emplace_alt(out, i);
          return {};
        }
        continue;
      }
      if (from_content(d, out, i, *all)) return {};
    }
    return Unexpected(SerdeError(fmt::format("data did not match any variant of untagged enum {}", d.name)));
  }

  Deserializer& de_;
  bool in_key_ = false;
};

}  // namespace

Status read_value(const TypeDesc& desc, void* out, Deserializer& de) {
  Reader r(de);
  auto st = r.read(desc, out);
  if (!st) {
    SerdeError e = st.error();
    if (!e.has_position()) de.locate(e);
    return Unexpected(std::move(e));
  }
  return {};
}

Status read_value_from(const TypeDesc& desc, void* out, Deserializer& de, const Token& first) {
  Reader r(de);
  return r.value(desc, out, first);
}

}  // namespace vantrell::serde
