#pragma once
// Errors are values. An error type offers:
//   - its display text: a member `std::string to_string() const` (for an enum: a free
//     `to_string(E)` found by argument-dependent lookup);
//   - its debug form for logs: derived by base/debug (described structs, variants, enums),
//     or its own `debug_fmt`;
//   - optionally its cause: a member `ErrorRef source() const`; none when absent.
//
// ErrorRef is a non-owning view of any error, ErrorBox an owning one (cheap to copy, never
// empty) that can be asked for its concrete type. ErrorEnum<Cases...> is an error made of
// cases, each a struct with its own text: the debug form is the case's (a described struct
// `Name { field: value }`, a `debug_as_tuple` struct `Name(value)`, an empty struct `Name`),
// the source the case's own `source()`. Transparent<Self, E> is a case that shows a wrapped
// error exactly (same text, same source).
//
//   struct HttpError { std::uint16_t status; std::string body;
//                      std::string to_string() const; };
//   BOOST_DESCRIBE_STRUCT(HttpError, (), (status, body))
//   struct ConnectionClosed { std::string to_string() const { return "..."; } };
//   struct HttpClientError : ErrorEnum<Request, HttpError, ParseError> {
//     using ErrorEnum::ErrorEnum; };
//
// error_chain_text(e) joins the text of an error and of every cause with ": ".
#include "base/debug/debug.h"

#include <fmt/core.h>

#include <concepts>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace vantrell {

class ErrorRef;
class ErrorBox;

namespace error_detail {

template <class E>
concept MemberText = requires(const E& e) {
  { e.to_string() } -> std::convertible_to<std::string>;
};
template <class E>
concept EnumText = std::is_enum_v<E> && requires(const E& e) {
  { to_string(e) } -> std::convertible_to<std::string>;
};
template <class E>
concept MemberSource = requires(const E& e) {
  { e.source() } -> std::convertible_to<ErrorRef>;
};

}  // namespace error_detail

template <class E>
concept Error = error_detail::MemberText<E> || error_detail::EnumText<E>;

// The display text of an error.
template <Error E>
std::string error_text(const E& e) {
  if constexpr (error_detail::MemberText<E>) {
    return std::string(e.to_string());
  } else {
    return std::string(to_string(e));
  }
}

// The debug form of an error.
template <Error E>
std::string error_debug(const E& e) {
  return debug_text(e);
}

namespace error_detail {

struct VTable {
  std::string (*text)(const void*);
  void (*debug)(DebugWriter&, const void*);
  ErrorRef (*source)(const void*);
  const void* type;
};

template <class E>
inline constexpr char kTypeTag = 0;

template <class E>
const VTable* vtable();

}  // namespace error_detail

// A view of some error; empty when there is none (a missing cause). Does not own the error:
// keep what it views alive.
class ErrorRef {
 public:
  ErrorRef() = default;
  template <Error E>
  requires(!std::is_same_v<E, ErrorRef> && !std::is_same_v<E, ErrorBox>) ErrorRef(const E& e)
      : obj_(&e), vt_(error_detail::vtable<E>()) {}
  ErrorRef(const ErrorBox& box);

  explicit operator bool() const { return vt_ != nullptr; }

  std::string to_string() const { return vt_ ? vt_->text(obj_) : std::string(); }
  void debug_fmt(DebugWriter& w) const {
    if (vt_) vt_->debug(w, obj_);
  }
  std::string debug() const { return debug_text(*this); }
  ErrorRef source() const { return vt_ ? vt_->source(obj_) : ErrorRef(); }

  template <class E>
  bool is() const {
    return vt_ && vt_->type == &error_detail::kTypeTag<E>;
  }
  template <class E>
  const E* get_if() const {
    return is<E>() ? static_cast<const E*>(obj_) : nullptr;
  }

 private:
  friend class ErrorBox;
  ErrorRef(const void* obj, const error_detail::VTable* vt) : obj_(obj), vt_(vt) {}
  const void* obj_ = nullptr;
  const error_detail::VTable* vt_ = nullptr;
};

// The cause of an error, empty when it reports none.
template <Error E>
ErrorRef error_source(const E& e) {
  if constexpr (error_detail::MemberSource<E>) {
    return e.source();
  } else {
    return ErrorRef();
  }
}

namespace error_detail {

template <class E>
const VTable* vtable() {
  static constexpr VTable vt{
      [](const void* p) { return error_text(*static_cast<const E*>(p)); },
      [](DebugWriter& w, const void* p) { w.value(*static_cast<const E*>(p)); },
      [](const void* p) { return error_source(*static_cast<const E*>(p)); },
      &kTypeTag<E>,
  };
  return &vt;
}

}  // namespace error_detail

// Any error, owned. Copies share the (immutable) error. The text, debug form and source are
// those of the held error; is<E>() and get_if<E>() look at its concrete type.
class ErrorBox {
 public:
  template <Error E>
  requires(!std::is_same_v<std::decay_t<E>, ErrorBox> && !std::is_same_v<std::decay_t<E>, ErrorRef>)
      ErrorBox(E e)
      : obj_(std::make_shared<const E>(std::move(e))), vt_(error_detail::vtable<E>()) {}
  // Copies only, so that a moved-from box still holds its error.
  ErrorBox(const ErrorBox&) = default;
  ErrorBox& operator=(const ErrorBox&) = default;

  // An error that is only a text (its debug form is the quoted text).
  static ErrorBox from_text(std::string text);

  std::string to_string() const { return vt_->text(obj_.get()); }
  void debug_fmt(DebugWriter& w) const { vt_->debug(w, obj_.get()); }
  std::string debug() const { return debug_text(*this); }
  ErrorRef source() const { return vt_->source(obj_.get()); }
  ErrorRef ref() const { return ErrorRef(obj_.get(), vt_); }

  template <class E>
  bool is() const {
    return vt_->type == &error_detail::kTypeTag<E>;
  }
  template <class E>
  const E* get_if() const {
    return is<E>() ? static_cast<const E*>(obj_.get()) : nullptr;
  }

 private:
  std::shared_ptr<const void> obj_;
  const error_detail::VTable* vt_;
};

inline ErrorRef::ErrorRef(const ErrorBox& box) : ErrorRef(box.ref()) {}

// An error that is only a text.
struct TextError {
  std::string message;
  std::string to_string() const { return message; }
  void debug_fmt(DebugWriter& w) const { w.str(message); }
};

inline ErrorBox ErrorBox::from_text(std::string text) {
  return TextError{std::move(text)};
}

// An operating-system error by its errno value. Text: "No such file or directory (os error 2)";
// debug form: Os { code: 2, kind: NotFound, message: "No such file or directory" }.
struct OsError {
  int code = 0;
  static OsError last();  // from errno
  std::string message() const;
  std::string_view kind() const;
  std::string to_string() const;
  void debug_fmt(DebugWriter& w) const;
};

struct ErrorEnumTag {};
struct TransparentTag {};

namespace error_detail {
template <class C, class X>
concept TransparentFor =
    std::is_base_of_v<TransparentTag, C> && std::is_same_v<typename C::Wrapped, std::decay_t<X>>;
}

// An error made of cases. Each case is a struct with `to_string()`, optionally `source()`,
// and a debug form (see base/debug/debug.h). Derive to name the error:
//   struct WsError : ErrorEnum<Transport, ConnectionClosed> { using ErrorEnum::ErrorEnum; };
template <class... Cases>
class ErrorEnum : public ErrorEnumTag {
 public:
  using Variant = std::variant<Cases...>;

  template <class C>
  requires(std::is_same_v<std::decay_t<C>, Cases> || ...) ErrorEnum(C&& c)
      : value_(std::forward<C>(c)) {}

  // A wrapped error converts into the one transparent case that wraps its type:
  // `OkxError e = ws_error;` holds WsConnection(ws_error).
  template <class X>
  requires(!(std::is_same_v<std::decay_t<X>, Cases> || ...) &&
           ((error_detail::TransparentFor<Cases, X> ? 1 : 0) + ...) == 1) ErrorEnum(X&& x)
      : value_(make_wrapping(std::forward<X>(x))) {}

  const Variant& value() const { return value_; }
  template <class C>
  bool is() const {
    return std::holds_alternative<C>(value_);
  }
  template <class C>
  const C* get_if() const {
    return std::get_if<C>(&value_);
  }

  std::string to_string() const {
    return std::visit([](const auto& c) { return error_text(c); }, value_);
  }
  void debug_fmt(DebugWriter& w) const {
    std::visit([&w](const auto& c) { w.value(c); }, value_);
  }
  std::string debug() const { return debug_text(*this); }
  ErrorRef source() const {
    return std::visit([](const auto& c) { return error_source(c); }, value_);
  }

 private:
  template <class X, class C, class... Rest>
  static Variant wrap_first(X&& x) {
    if constexpr (error_detail::TransparentFor<C, X>) {
      return Variant(std::in_place_type<C>, C(std::forward<X>(x)));
    } else {
      return wrap_first<X, Rest...>(std::forward<X>(x));
    }
  }
  template <class X>
  static Variant make_wrapping(X&& x) {
    return wrap_first<X, Cases...>(std::forward<X>(x));
  }

  Variant value_;
};

// A case that wraps another error transparently: its text and source are the wrapped
// error's; its debug form is `Name(<wrapped debug form>)`.
//   struct HttpClient : Transparent<HttpClient, HttpClientError> { using Transparent::Transparent;
//   };
template <class Self, Error E>
struct Transparent : TransparentTag {
  using Wrapped = E;
  E error;
  Transparent(E e) : error(std::move(e)) {}
  std::string to_string() const { return error_text(error); }
  ErrorRef source() const { return error_source(error); }
  void debug_fmt(DebugWriter& w) const {
    w.debug_tuple(debug_type_name<Self>()).field(error).finish();
  }
};

// The texts of an error and of each of its causes, outermost first.
template <Error E>
std::vector<std::string> error_chain(const E& e) {
  std::vector<std::string> out{error_text(e)};
  // A chain longer than this is a cycle.
  constexpr int kMaxDepth = 64;
  for (ErrorRef r = error_source(e); r && out.size() < kMaxDepth; r = r.source()) {
    out.push_back(r.to_string());
  }
  return out;
}

// "outer: cause: root cause".
template <Error E>
std::string error_chain_text(const E& e, std::string_view separator = ": ") {
  std::string out;
  for (const auto& t : error_chain(e)) {
    if (!out.empty()) out += separator;
    out += t;
  }
  return out;
}

// std::expected<T, E> -> std::expected<T, ErrorBox>.
template <class T, Error E>
std::expected<T, ErrorBox> box_error(std::expected<T, E> r) {
  if (r) {
    if constexpr (std::is_void_v<T>) {
      return {};
    } else {
      return std::move(*r);
    }
  }
  return std::unexpected(ErrorBox(std::move(r.error())));
}

namespace error_detail {
template <class E>
concept Formattable =
    std::is_same_v<E, ErrorBox> || std::is_same_v<E, ErrorRef> || std::is_same_v<E, TextError> ||
    std::is_same_v<E, OsError> || std::is_base_of_v<ErrorEnumTag, E>;
}

}  // namespace vantrell

// fmt: "{}" the text, "{:?}" the debug form, "{:#?}" the pretty debug form.
template <class E>
requires vantrell::error_detail::Formattable<E>
struct fmt::formatter<E> {
  int mode = 0;  // 0 text, 1 debug, 2 pretty debug
  constexpr auto parse(fmt::format_parse_context& ctx) {
    auto it = ctx.begin();
    if (it != ctx.end() && *it == '#') {
      mode = 2;
      ++it;
      if (it == ctx.end() || *it != '?') ctx.on_error("invalid error format");
      ++it;
    } else if (it != ctx.end() && *it == '?') {
      mode = 1;
      ++it;
    }
    if (it != ctx.end() && *it != '}') ctx.on_error("invalid error format");
    return it;
  }
  template <class Ctx>
  auto format(const E& e, Ctx& ctx) const {
    std::string s = mode == 0   ? vantrell::error_text(e)
                    : mode == 1 ? vantrell::debug_text(e)
                                : vantrell::debug_text_pretty(e);
    return std::copy(s.begin(), s.end(), ctx.out());
  }
};
