#include <cctype>
#include <string>

#include <fmt/format.h>

#include "base/error/panic.h"
#include "base/serde/descriptor.h"
#include "base/serde/record.h"

namespace vantrell::serde {

std::string TypeDesc::sequence_expecting() const {
  std::size_t n = fields.size();
  return expecting + " with " + std::to_string(n) + (n == 1 ? " element" : " elements");
}

namespace {

template <class T>
TypeDesc primitive(Kind kind, std::uint8_t width, std::string name, std::string expecting) {
  TypeDesc d;
  d.kind = kind;
  d.width = width;
  d.name = std::move(name);
  d.expecting = std::move(expecting);
  detail::fill_common<T>(d);
  return d;
}

}  // namespace

const TypeDesc& bool_desc() {
  static const TypeDesc d = primitive<bool>(Kind::Bool, 8, "bool", "a boolean");
  return d;
}

const TypeDesc& int_desc(std::uint8_t width) {
  static const TypeDesc d8 = primitive<std::int8_t>(Kind::Int, 8, "i8", "i8");
  static const TypeDesc d16 = primitive<std::int16_t>(Kind::Int, 16, "i16", "i16");
  static const TypeDesc d32 = primitive<std::int32_t>(Kind::Int, 32, "i32", "i32");
  static const TypeDesc d64 = primitive<std::int64_t>(Kind::Int, 64, "i64", "i64");
  switch (width) {
    case 8: return d8;
    case 16: return d16;
    case 32: return d32;
    default: return d64;
  }
}

const TypeDesc& uint_desc(std::uint8_t width) {
  static const TypeDesc d8 = primitive<std::uint8_t>(Kind::UInt, 8, "u8", "u8");
  static const TypeDesc d16 = primitive<std::uint16_t>(Kind::UInt, 16, "u16", "u16");
  static const TypeDesc d32 = primitive<std::uint32_t>(Kind::UInt, 32, "u32", "u32");
  static const TypeDesc d64 = primitive<std::uint64_t>(Kind::UInt, 64, "u64", "u64");
  switch (width) {
    case 8: return d8;
    case 16: return d16;
    case 32: return d32;
    default: return d64;
  }
}

const TypeDesc& float_desc(std::uint8_t width) {
  static const TypeDesc d32 = primitive<float>(Kind::Float, 32, "f32", "f32");
  static const TypeDesc d64 = primitive<double>(Kind::Float, 64, "f64", "f64");
  return width == 32 ? d32 : d64;
}

const TypeDesc& string_desc() {
  static const TypeDesc d = [] {
    auto t = primitive<std::string>(Kind::String, 0, "String", "a string");
    t.is_empty = [](const void* p) { return static_cast<const std::string*>(p)->empty(); };
    return t;
  }();
  return d;
}

const TypeDesc& bytes_desc() {
  static const TypeDesc d = [] {
    auto t = primitive<std::vector<std::byte>>(Kind::Bytes, 0, "bytes", "byte array");
    t.is_empty = [](const void* p) { return static_cast<const std::vector<std::byte>*>(p)->empty(); };
    return t;
  }();
  return d;
}

const TypeDesc& unit_desc() {
  static const TypeDesc d = primitive<std::monostate>(Kind::Unit, 0, "()", "unit");
  return d;
}

std::string apply_rename(RenameRule rule, std::string_view name) {
  std::string out;
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
  switch (rule) {
    case RenameRule::None: return std::string(name);
    case RenameRule::Lower:
      for (char c : name) out += lower(c);
      return out;
    case RenameRule::Upper:
      for (char c : name) out += upper(c);
      return out;
    case RenameRule::Pascal:
    case RenameRule::Camel: {
      bool up = rule == RenameRule::Pascal;
      for (char c : name) {
        if (c == '_') {
          up = true;
          continue;
        }
        out += up ? upper(c) : c;
        up = false;
      }
      if (rule == RenameRule::Camel && !out.empty()) out[0] = lower(out[0]);
      return out;
    }
    case RenameRule::Snake:
    case RenameRule::ScreamingSnake:
    case RenameRule::Kebab: {
      char sep = rule == RenameRule::Kebab ? '-' : '_';
      for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (std::isupper(static_cast<unsigned char>(c)) && i > 0 && name[i - 1] != '_') out += sep;
        char l = c == '_' ? sep : lower(c);
        out += rule == RenameRule::ScreamingSnake ? upper(l) : l;
      }
      return out;
    }
  }
  return std::string(name);
}

namespace detail {

void apply_field_renames(TypeDesc& d, RenameRule rule, const std::vector<bool>& explicit_names) {
  for (std::size_t i = 0; i < d.fields.size(); ++i)
    if (i >= explicit_names.size() || !explicit_names[i])
      d.fields[i].name = apply_rename(rule, d.fields[i].name);
}

void finish_record(TypeDesc& d) {
  for (const FieldDesc& f : d.fields) {
    if (!f.type) panic(fmt::format("field `{}` of {} has no serial form: name a codec", f.name, d.name));
  }
  switch (d.shape) {
    case Shape::Struct: d.expecting = "struct " + d.name; break;
    case Shape::Tuple:
    case Shape::Newtype: d.expecting = "tuple struct " + d.name; break;
    case Shape::Unit: d.expecting = "unit struct " + d.name; break;
  }
}

void finish_enum(TypeDesc& d) { d.expecting = "enum " + d.name; }

void finish_variant(TypeDesc& d) {
  d.expecting = "enum " + d.name;
  for (auto& c : d.alts) {
    const std::string& v = c.declared.empty() ? c.name : c.declared;
    switch (c.shape) {
      case Shape::Struct: c.expecting = "struct variant " + d.name + "::" + v; break;
      case Shape::Tuple: c.expecting = "tuple variant " + d.name + "::" + v; break;
      case Shape::Newtype: c.expecting = "newtype variant " + d.name + "::" + v; break;
      case Shape::Unit: c.expecting = "unit variant " + d.name + "::" + v; break;
    }
  }
}

void finish_container(TypeDesc& d) {
  switch (d.kind) {
    case Kind::Optional: d.name = "Option"; d.expecting = "option"; break;
    case Kind::Box: d.name = "Box"; break;
    case Kind::Seq:
    case Kind::Set: d.name = "Vec"; d.expecting = "a sequence"; break;
    case Kind::Map: d.name = "Map"; d.expecting = "a map"; break;
    case Kind::Tuple:
      d.name = "tuple";
      d.expecting = "a tuple of size " + std::to_string(d.fields.size());
      break;
    default: break;
  }
}

}  // namespace detail
}  // namespace vantrell::serde
