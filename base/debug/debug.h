#pragma once
// The debug form of a value, as log fields and error diagnostics show it:
//
//   TimeFrame { unit: Minute, interval: 5 }      a described struct
//   Minute                                       a described enum value
//   Some(5) / None                               std::optional
//   ["A", "B"]                                   a sequence (strings quoted and escaped)
//   {"a": 1, "b": 2}                             a map
//   (1, "x")                                     std::pair / std::tuple
//   Request("timed out")                         a described struct marked `debug_as_tuple`
//   ConnectionClosed                             an empty struct (a case without payload)
//
// std::variant shows its alternative; std::expected shows as Ok(..) or Err(..); smart pointers show
// their target; durations show as 1.5s / 250ms / 10µs / 0ns. The pretty form (debug_text_pretty)
// spreads composites over lines with four blanks of indent and a trailing comma after every item.
//
// A type takes its own form, checked in this order, through:
//   1. a free `void debug_fmt(DebugWriter&, const T&)` found by argument-dependent lookup;
//   2. a member `void debug_fmt(DebugWriter&) const`;
//   3. a member `std::string debug() const` (written as it stands);
// and otherwise gets the derived form above. A struct may set `static constexpr
// std::string_view debug_name` to replace its C++ name in the output.
#include <fmt/core.h>
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

namespace vantrell {

class DebugWriter;

namespace debug_detail {

template <class T>
concept AdlDebugFmt = requires(DebugWriter& w, const T& v) {
  debug_fmt(w, v);
};
template <class T>
concept MemberDebugFmt = requires(DebugWriter& w, const T& v) {
  v.debug_fmt(w);
};
template <class T>
concept MemberDebug = requires(const T& v) {
  { v.debug() } -> std::convertible_to<std::string_view>;
};
template <class T>
concept StringLike = std::is_convertible_v<const T&, std::string_view>;
template <class T>
concept PathLike = requires(const T& v) {
  v.native();
  { v.string() } -> std::convertible_to<std::string>;
  v.generic_string();
};
template <class T>
concept DurationLike = requires(const T& v) {
  typename T::rep;
  typename T::period;
  T::period::num;
  T::period::den;
  { v.count() } -> std::convertible_to<typename T::rep>;
};
template <class T>
concept PointerLike = requires(const T& v) {
  typename T::element_type;
  *v;
  static_cast<bool>(v);
  v.get();
};
template <class T>
concept MapLike = std::ranges::input_range<const T> && requires {
  typename T::key_type;
  typename T::mapped_type;
};
template <class T>
concept Described = boost::describe::has_describe_members<T>::value;
template <class T>
concept TupleForm = requires {
  { T::debug_as_tuple } -> std::convertible_to<bool>;
}
&&T::debug_as_tuple;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVariant : std::false_type {};
template <class... T>
struct IsVariant<std::variant<T...>> : std::true_type {};
template <class T>
struct IsTuple : std::false_type {};
template <class... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};
template <class A, class B>
struct IsTuple<std::pair<A, B>> : std::true_type {};

template <class T>
struct IsExpected : std::false_type {};
template <class T>
requires requires(const T& v) {
  typename T::value_type;
  typename T::error_type;
  typename T::unexpected_type;
  v.has_value();
  v.error();
}
struct IsExpected<T> : std::true_type {};

template <class T>
inline constexpr bool kAlwaysFalse = false;

// "ns::Outer::Inner<int>" -> "Inner".
constexpr std::string_view short_type_name(std::string_view name) {
  if (!name.empty() && name.back() == '>') {
    int depth = 0;
    for (std::size_t i = name.size(); i-- > 0;) {
      if (name[i] == '>') ++depth;
      if (name[i] == '<' && --depth == 0) {
        name = name.substr(0, i);
        break;
      }
    }
  }
  if (auto pos = name.rfind("::"); pos != std::string_view::npos) name = name.substr(pos + 2);
  return name;
}

template <class T>
constexpr std::string_view raw_type_name() {
  std::string_view p = __PRETTY_FUNCTION__;
  auto start = p.find("T = ");
  if (start == std::string_view::npos) return "?";
  p = p.substr(start + 4);
  auto end = p.find_first_of(";]");
  return p.substr(0, end);
}

}  // namespace debug_detail

// The name a struct shows in its debug form: its `debug_name`, else its unqualified C++ name.
template <class T>
constexpr std::string_view debug_type_name() {
  if constexpr (requires {
                  { T::debug_name } -> std::convertible_to<std::string_view>;
                }) {
    return T::debug_name;
  } else {
    return debug_detail::short_type_name(debug_detail::raw_type_name<T>());
  }
}

class DebugStruct;
class DebugTuple;
class DebugEntries;
class DebugList;
class DebugMap;

// Writes debug forms into a string. Composite builders follow the compact and the pretty
// layout; everything written through write() is indented when pretty.
class DebugWriter {
 public:
  explicit DebugWriter(std::string& out, bool pretty = false) : out_(&out), pretty_(pretty) {}

  bool pretty() const { return pretty_; }

  // Raw text.
  void write(std::string_view text);
  // A quoted string with escapes: \" \\ \n \r \t \0 and \u{..} for control characters.
  void str(std::string_view text);
  void character(char c);
  void boolean(bool b) { write(b ? "true" : "false"); }
  void signed_integer(long long v);
  void unsigned_integer(unsigned long long v);
  void floating(double v);
  void floating(float v);
  void duration_ns(long double nanoseconds);

  DebugStruct debug_struct(std::string_view name);
  DebugTuple debug_tuple(std::string_view name);
  DebugList debug_list();
  DebugMap debug_map();

  template <class T>
  DebugWriter& value(const T& v);

 private:
  friend class DebugStruct;
  friend class DebugTuple;
  friend class DebugEntries;

  std::string* out_;
  bool pretty_;
  int indent_ = 0;
  bool line_start_ = false;
};

// Name { a: 1, b: 2 }; a struct without fields shows its name alone.
class DebugStruct {
 public:
  explicit DebugStruct(DebugWriter& w, std::string_view name) : w_(&w) { w.write(name); }
  template <class T>
  DebugStruct& field(std::string_view name, const T& v) {
    begin(name);
    w_->value(v);
    end();
    return *this;
  }
  void finish();

 private:
  void begin(std::string_view name);
  void end();
  DebugWriter* w_;
  bool has_fields_ = false;
};

// Name(a, b); with an empty name a plain tuple: (a, b), (a,) and ().
class DebugTuple {
 public:
  explicit DebugTuple(DebugWriter& w, std::string_view name) : w_(&w), named_(!name.empty()) {
    w.write(name);
  }
  template <class T>
  DebugTuple& field(const T& v) {
    begin();
    w_->value(v);
    end();
    return *this;
  }
  void finish();

 private:
  void begin();
  void end();
  DebugWriter* w_;
  bool named_;
  int fields_ = 0;
};

// The entries of a list or a map: ", " between them, or in the pretty form one a line, each
// followed by a comma.
class DebugEntries {
 protected:
  DebugEntries(DebugWriter& w, std::string_view open) : w_(&w) { w.write(open); }
  void begin();
  void end();
  void finish(std::string_view close);

  DebugWriter* w_;

 private:
  bool has_entries_ = false;
};

// [a, b]
class DebugList : private DebugEntries {
 public:
  explicit DebugList(DebugWriter& w) : DebugEntries(w, "[") {}
  template <class T>
  DebugList& entry(const T& v) {
    begin();
    w_->value(v);
    end();
    return *this;
  }
  void finish() { DebugEntries::finish("]"); }
};

// {k: v, k2: v2}
class DebugMap : private DebugEntries {
 public:
  explicit DebugMap(DebugWriter& w) : DebugEntries(w, "{") {}
  template <class K, class V>
  DebugMap& entry(const K& k, const V& v) {
    begin();
    w_->value(k);
    w_->write(": ");
    w_->value(v);
    end();
    return *this;
  }
  void finish() { DebugEntries::finish("}"); }
};

inline DebugStruct DebugWriter::debug_struct(std::string_view name) {
  return DebugStruct(*this, name);
}
inline DebugTuple DebugWriter::debug_tuple(std::string_view name) {
  return DebugTuple(*this, name);
}
inline DebugList DebugWriter::debug_list() {
  return DebugList(*this);
}
inline DebugMap DebugWriter::debug_map() {
  return DebugMap(*this);
}

template <class T>
DebugWriter& DebugWriter::value(const T& v) {
  using namespace debug_detail;
  if constexpr (AdlDebugFmt<T>) {
    debug_fmt(*this, v);
  } else if constexpr (MemberDebugFmt<T>) {
    v.debug_fmt(*this);
  } else if constexpr (MemberDebug<T>) {
    write(v.debug());
  } else if constexpr (std::is_same_v<T, bool>) {
    boolean(v);
  } else if constexpr (std::is_same_v<T, char>) {
    character(v);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    signed_integer(v);
  } else if constexpr (std::is_integral_v<T>) {
    unsigned_integer(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    if constexpr (std::is_same_v<T, float>) {
      floating(v);
    } else {
      floating(static_cast<double>(v));
    }
  } else if constexpr (std::is_enum_v<T>) {
    if constexpr (boost::describe::has_describe_enumerators<T>::value) {
      if (const char* name = boost::describe::enum_to_string(v, nullptr)) {
        write(name);
        return *this;
      }
    }
    using U = std::underlying_type_t<T>;
    if constexpr (std::is_signed_v<U>) {
      signed_integer(static_cast<long long>(v));
    } else {
      unsigned_integer(static_cast<unsigned long long>(v));
    }
  } else if constexpr (StringLike<T>) {
    str(std::string_view(v));
  } else if constexpr (PathLike<T>) {
    str(v.string());
  } else if constexpr (DurationLike<T>) {
    duration_ns(static_cast<long double>(v.count()) * T::period::num * 1e9L / T::period::den);
  } else if constexpr (IsOptional<T>::value) {
    if (v) {
      debug_tuple("Some").field(*v).finish();
    } else {
      write("None");
    }
  } else if constexpr (IsExpected<T>::value) {
    if (!v.has_value()) {
      debug_tuple("Err").field(v.error()).finish();
    } else if constexpr (std::is_void_v<typename T::value_type>) {
      write("Ok(())");
    } else {
      debug_tuple("Ok").field(*v).finish();
    }
  } else if constexpr (IsVariant<T>::value) {
    std::visit([this](const auto& alt) { value(alt); }, v);
  } else if constexpr (std::is_same_v<T, std::monostate>) {
    write("()");
  } else if constexpr (IsTuple<T>::value) {
    DebugTuple t = debug_tuple("");
    std::apply([&t](const auto&... items) { (t.field(items), ...); }, v);
    t.finish();
  } else if constexpr (PointerLike<T>) {
    if (v) {
      value(*v);
    } else {
      write("null");
    }
  } else if constexpr (Described<T>) {
    using Members = boost::describe::describe_members<T, boost::describe::mod_any_access |
                                                             boost::describe::mod_inherited>;
    if constexpr (TupleForm<T>) {
      DebugTuple t = debug_tuple(debug_type_name<T>());
      boost::mp11::mp_for_each<Members>([&](auto d) { t.field(v.*d.pointer); });
      t.finish();
    } else {
      DebugStruct s = debug_struct(debug_type_name<T>());
      boost::mp11::mp_for_each<Members>([&](auto d) { s.field(d.name, v.*d.pointer); });
      s.finish();
    }
  } else if constexpr (MapLike<T>) {
    DebugMap m = debug_map();
    for (const auto& [k, item] : v) m.entry(k, item);
    m.finish();
  } else if constexpr (std::ranges::input_range<const T>) {
    DebugList l = debug_list();
    for (const auto& item : v) l.entry(item);
    l.finish();
  } else if constexpr (std::is_class_v<T> && std::is_empty_v<T>) {
    write(debug_type_name<T>());
  } else {
    static_assert(kAlwaysFalse<T>,
                  "no debug form: describe the type or give it a debug_fmt overload");
  }
  return *this;
}

// The compact debug form of a value.
template <class T>
std::string debug_text(const T& v) {
  std::string out;
  DebugWriter(out).value(v);
  return out;
}

// The pretty (multi-line) debug form of a value.
template <class T>
std::string debug_text_pretty(const T& v) {
  std::string out;
  DebugWriter(out, true).value(v);
  return out;
}

// Text written into a debug form as it stands (an identifier, a preformatted value).
struct DebugRaw {
  std::string_view text;
  void debug_fmt(DebugWriter& w) const { w.write(text); }
};

// A quoted, escaped string as the debug form shows it.
std::string debug_quote(std::string_view text);

// Formats a value through fmt in its debug form: "{}" compact, "{:#}" pretty.
template <class T>
struct DebugView {
  const T& value;
};
template <class T>
DebugView<T> debug_view(const T& v) {
  return DebugView<T>{v};
}

}  // namespace vantrell

template <class T>
struct fmt::formatter<vantrell::DebugView<T>> {
  bool pretty = false;
  constexpr auto parse(fmt::format_parse_context& ctx) {
    auto it = ctx.begin();
    if (it != ctx.end() && *it == '#') {
      pretty = true;
      ++it;
    }
    if (it != ctx.end() && *it != '}') ctx.on_error("invalid debug format");
    return it;
  }
  template <class Ctx>
  auto format(const vantrell::DebugView<T>& d, Ctx& ctx) const {
    std::string s = pretty ? vantrell::debug_text_pretty(d.value) : vantrell::debug_text(d.value);
    return std::copy(s.begin(), s.end(), ctx.out());
  }
};
