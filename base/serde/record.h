#pragma once
// Declaring serializable types.
//
// A record is a plain struct described with Boost.Describe; what is particular to it is
// declared in one function `serde_record` beside it (found by argument-dependent lookup):
//
//   struct Chart {
//     std::string symbol;
//     std::optional<int> zoom;
//     std::vector<int> marks;
//     int cache = 0;
//   };
//   BOOST_DESCRIBE_STRUCT(Chart, (), (symbol, zoom, marks, cache))
//   inline void serde_record(vantrell::serde::RecordBuilder<Chart>& r) {
//     r.name("Chart");                       // expectation text "struct Chart"
//     r.field(&Chart::symbol).rename("sym").alias("ticker");
//     r.field(&Chart::marks).defaulted().skip_if_empty();
//     r.field(&Chart::cache).runtime_only();
//   }
//
// Fields are stored under their member names in declared order; a std::optional field is
// optional (absent or null reads as none), every other field required unless declared
// `defaulted()` (keeps the struct's initial value) or `defaulted(value)`. `r.shape(...)`
// makes a record a newtype (one unnamed field, "tuple struct X"), a tuple struct or a unit
// struct. `r.rename_all(...)` maps member names (call it before per-field renames).
//
// Enums without data use BOOST_DESCRIBE_ENUM and `serde_record(EnumBuilder<E>&)` (stored
// names, aliases, a catch-all case). Enums with data are a struct deriving from std::variant
// of described alternatives, with `serde_record(VariantBuilder<V>&)` declaring the tagging:
//
//   struct Drawing : std::variant<TrendLine, Ray> { using variant::variant; };
//   inline void serde_record(vantrell::serde::VariantBuilder<Drawing>& v) {
//     v.name("Drawing");  // cases are named after the alternatives' declared names
//     v.internal("kind");
//   }
//
// Per-record template code is only this accessor table; the engines are compiled once.
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "base/serde/codec.h"
#include "base/serde/descriptor.h"

namespace vantrell::serde {

enum class RenameRule : std::uint8_t {
  None,
  Lower,           // lowercase
  Upper,           // UPPERCASE
  Pascal,          // PascalCase (from snake_case)
  Camel,           // camelCase (from snake_case)
  Snake,           // snake_case (from PascalCase)
  ScreamingSnake,  // SCREAMING_SNAKE_CASE
  Kebab,           // kebab-case
};
std::string apply_rename(RenameRule rule, std::string_view name);

template <class T>
const TypeDesc& type_desc();

namespace detail {

// Finishes a descriptor after its builder ran (expectation texts, case texts).
void finish_record(TypeDesc& d);
void finish_enum(TypeDesc& d);
void finish_variant(TypeDesc& d);
void apply_field_renames(TypeDesc& d, RenameRule rule, const std::vector<bool>& explicit_names);

template <class T>
void fill_common(TypeDesc& d) {
  d.size_of = sizeof(T);
  if constexpr (std::is_default_constructible_v<T>) {
    d.create = []() -> void* { return new T(); };
  }
  d.destroy = [](void* p) { delete static_cast<T*>(p); };
  if constexpr (std::is_move_assignable_v<T>) {
    d.move_assign = [](void* a, void* b) { *static_cast<T*>(a) = std::move(*static_cast<T*>(b)); };
  }
}

template <class T> struct is_optional : std::false_type {};
template <class U> struct is_optional<std::optional<U>> : std::true_type {};
template <class T> struct is_box : std::false_type {};
template <class U> struct is_box<std::unique_ptr<U>> : std::true_type {};
template <class T> struct is_vector : std::false_type {};
template <class U, class A> struct is_vector<std::vector<U, A>> : std::true_type {};
template <class T> struct is_set : std::false_type {};
template <class U, class C, class A> struct is_set<std::set<U, C, A>> : std::true_type {};
template <class U, class H, class E, class A>
struct is_set<std::unordered_set<U, H, E, A>> : std::true_type {};
template <class T> struct is_map : std::false_type {};
template <class K, class V, class C, class A> struct is_map<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct is_map<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <class T> struct is_sorted_container : std::false_type {};
template <class U, class C, class A> struct is_sorted_container<std::set<U, C, A>> : std::true_type {};
template <class K, class V, class C, class A>
struct is_sorted_container<std::map<K, V, C, A>> : std::true_type {};
template <class T> struct is_tuple : std::false_type {};
template <class... U> struct is_tuple<std::tuple<U...>> : std::true_type {};
template <class A, class B> struct is_tuple<std::pair<A, B>> : std::true_type {};

template <class... A>
std::variant<A...> variant_base_of(const std::variant<A...>&);
template <class T>
concept VariantLike = requires(const T& t) { detail::variant_base_of(t); };
template <class T>
using variant_base_t = decltype(detail::variant_base_of(std::declval<const T&>()));

template <class T>
concept HasTypeCodec = requires { serde_codec(static_cast<const T*>(nullptr)); };

template <class T>
concept Ordered = requires(const T& a, const T& b) {
  { a < b } -> std::convertible_to<bool>;
};

// Whether type_desc<T>() has a form for T of its own (containers: for their elements too); a
// field of another type must name a codec in its declaration.
template <class T>
constexpr bool has_own_desc();

template <class T>
struct own_desc_of_elements : std::false_type {};
template <class U>
struct own_desc_of_elements<std::optional<U>> : std::bool_constant<has_own_desc<U>()> {};
template <class U>
struct own_desc_of_elements<std::unique_ptr<U>> : std::bool_constant<has_own_desc<U>()> {};
template <class U, class A>
struct own_desc_of_elements<std::vector<U, A>> : std::bool_constant<has_own_desc<U>()> {};
template <class U, class C, class A>
struct own_desc_of_elements<std::set<U, C, A>> : std::bool_constant<has_own_desc<U>()> {};
template <class U, class H, class E, class A>
struct own_desc_of_elements<std::unordered_set<U, H, E, A>> : std::bool_constant<has_own_desc<U>()> {};
template <class K, class V, class C, class A>
struct own_desc_of_elements<std::map<K, V, C, A>>
    : std::bool_constant<has_own_desc<K>() && has_own_desc<V>()> {};
template <class K, class V, class H, class E, class A>
struct own_desc_of_elements<std::unordered_map<K, V, H, E, A>>
    : std::bool_constant<has_own_desc<K>() && has_own_desc<V>()> {};
template <class... U>
struct own_desc_of_elements<std::tuple<U...>> : std::bool_constant<(has_own_desc<U>() && ...)> {};
template <class A, class B>
struct own_desc_of_elements<std::pair<A, B>>
    : std::bool_constant<has_own_desc<A>() && has_own_desc<B>()> {};

template <class T>
constexpr bool has_own_desc() {
  if constexpr (HasTypeCodec<T> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                std::is_same_v<T, std::vector<std::byte>> || std::is_same_v<T, std::monostate>) {
    return true;
  } else if constexpr (is_optional<T>::value || is_box<T>::value || is_vector<T>::value ||
                       is_set<T>::value || is_map<T>::value || is_tuple<T>::value) {
    return own_desc_of_elements<T>::value;
  } else {
    return boost::describe::has_describe_enumerators<T>::value || VariantLike<T> ||
           boost::describe::has_describe_members<T>::value;
  }
}

template <class T>
std::size_t container_size(const void* c) {
  return static_cast<const T*>(c)->size();
}

}  // namespace detail

template <class M>
class FieldBuilder {
 public:
  FieldBuilder(FieldDesc& f, std::vector<bool>* explicit_names, std::size_t index)
      : f_(f), explicit_names_(explicit_names), index_(index) {}
  FieldBuilder& rename(std::string_view n) {
    f_.name = n;
    if (explicit_names_ && index_ < explicit_names_->size()) (*explicit_names_)[index_] = true;
    return *this;
  }
  FieldBuilder& alias(std::string_view n) {
    f_.aliases.emplace_back(n);
    return *this;
  }
  FieldBuilder& required() {
    f_.presence = Presence::Required;
    return *this;
  }
  FieldBuilder& optional() {
    f_.presence = Presence::Optional;
    return *this;
  }
  // Absent: keeps the struct's initial value.
  FieldBuilder& defaulted() {
    f_.presence = Presence::Defaulted;
    f_.set_default = nullptr;
    return *this;
  }
  // Absent: takes a copy of `value`.
  FieldBuilder& defaulted(M value) {
    f_.presence = Presence::Defaulted;
    f_.set_default = [v = std::move(value)](void* p) { *static_cast<M*>(p) = v; };
    return *this;
  }
  // Absent: takes a fresh value from `make`.
  FieldBuilder& defaulted_with(M (*make)()) {
    f_.presence = Presence::Defaulted;
    f_.set_default = [make](void* p) { *static_cast<M*>(p) = make(); };
    return *this;
  }
  FieldBuilder& skip_if_empty() {
    f_.skip_if_empty = true;
    return *this;
  }
  FieldBuilder& omit_if_absent() {
    f_.omit_if_absent = true;
    return *this;
  }
  // Never written; on read its key is skipped like an unknown one and the field keeps its
  // initial value.
  FieldBuilder& runtime_only() {
    f_.runtime_only = true;
    return *this;
  }
  // Reads and writes the field with codec C (a TypedCodec<M> with a default constructor).
  template <class C>
  FieldBuilder& codec();

 private:
  FieldDesc& f_;
  std::vector<bool>* explicit_names_;
  std::size_t index_;
};

// Descriptor of a value handled by codec C, for type M.
template <class C, class M>
const TypeDesc& codec_desc() {
  static const TypeDesc d = [] {
    static const C codec{};
    TypeDesc t;
    t.kind = Kind::Custom;
    t.codec = &codec;
    detail::fill_common<M>(t);
    return t;
  }();
  return d;
}

template <class M>
template <class C>
FieldBuilder<M>& FieldBuilder<M>::codec() {
  static_assert(std::is_base_of_v<TypedCodec<M>, C>, "the codec must be a TypedCodec of the field's type");
  f_.type = &codec_desc<C, M>;
  return *this;
}

template <class T>
class RecordBuilder {
 public:
  RecordBuilder(TypeDesc& d, std::vector<bool>& explicit_names)
      : d_(d), explicit_names_(explicit_names) {}
  RecordBuilder& name(std::string_view n) {
    d_.name = n;
    return *this;
  }
  RecordBuilder& shape(Shape s) {
    d_.shape = s;
    return *this;
  }
  RecordBuilder& rename_all(RenameRule rule) {
    detail::apply_field_renames(d_, rule, explicit_names_);
    return *this;
  }
  // Every field takes its initial value when absent.
  RecordBuilder& all_defaulted() {
    for (auto& f : d_.fields) f.presence = Presence::Defaulted;
    return *this;
  }
  template <class M>
  FieldBuilder<M> field(M T::*member) {
    std::size_t index = d_.fields.size();
    std::size_t i = 0;
    boost::mp11::mp_for_each<Members>([&](auto D) {
      if constexpr (std::is_same_v<std::remove_cv_t<decltype(D.pointer)>, M T::*>) {
        if (D.pointer == member) index = i;
      }
      ++i;
    });
    if (index >= d_.fields.size()) {
      // A member that is not described: configure a scratch field, nothing changes.
      static thread_local FieldDesc scratch;
      return FieldBuilder<M>(scratch, nullptr, 0);
    }
    return FieldBuilder<M>(d_.fields[index], &explicit_names_, index);
  }

  using Members = boost::describe::describe_members<
      T, boost::describe::mod_public | boost::describe::mod_inherited>;

 private:
  TypeDesc& d_;
  std::vector<bool>& explicit_names_;
};

template <class E>
class EnumBuilder {
 public:
  explicit EnumBuilder(TypeDesc& d) : d_(d) {}
  EnumBuilder& name(std::string_view n) {
    d_.name = n;
    return *this;
  }
  // Maps every enumerator name (call before per-case renames).
  EnumBuilder& rename_all(RenameRule rule) {
    for (auto& c : d_.cases) c.name = apply_rename(rule, c.name);
    return *this;
  }
  EnumBuilder& rename(E value, std::string_view n) {
    if (auto* c = find(value)) c->name = n;
    return *this;
  }
  EnumBuilder& alias(E value, std::string_view n) {
    if (auto* c = find(value)) c->aliases.emplace_back(n);
    return *this;
  }
  // Unknown names read as this case.
  EnumBuilder& catch_all(E value) {
    for (std::size_t i = 0; i < d_.cases.size(); ++i)
      if (d_.cases[i].value == static_cast<std::int64_t>(value)) d_.catch_all = i;
    return *this;
  }

 private:
  EnumCase* find(E value) {
    for (auto& c : d_.cases)
      if (c.value == static_cast<std::int64_t>(value)) return &c;
    return nullptr;
  }
  TypeDesc& d_;
};

template <class V>
class VariantBuilder {
 public:
  explicit VariantBuilder(TypeDesc& d) : d_(d) {}
  VariantBuilder& name(std::string_view n) {
    d_.name = n;
    return *this;
  }
  VariantBuilder& external() {
    d_.tagging = Tagging::External;
    return *this;
  }
  VariantBuilder& internal(std::string_view tag) {
    d_.tagging = Tagging::Internal;
    d_.tag = tag;
    return *this;
  }
  VariantBuilder& adjacent(std::string_view tag, std::string_view content) {
    d_.tagging = Tagging::Adjacent;
    d_.tag = tag;
    d_.content = content;
    return *this;
  }
  VariantBuilder& untagged() {
    d_.tagging = Tagging::Untagged;
    return *this;
  }
  VariantBuilder& rename_all(RenameRule rule) {
    for (auto& c : d_.alts) c.name = apply_rename(rule, c.name);
    return *this;
  }
  // Names the case of alternative `index` (declared order of the std::variant).
  VariantBuilder& rename(std::size_t index, std::string_view n) {
    if (index < d_.alts.size()) d_.alts[index].name = n;
    return *this;
  }
  VariantBuilder& alias(std::size_t index, std::string_view n) {
    if (index < d_.alts.size()) d_.alts[index].aliases.emplace_back(n);
    return *this;
  }
  // Unknown case names read as this (unit-shaped) case.
  VariantBuilder& catch_all(std::size_t index) {
    d_.catch_all = index;
    return *this;
  }

 private:
  TypeDesc& d_;
};

namespace detail {

template <class T>
TypeDesc make_record() {
  TypeDesc d;
  d.kind = Kind::Record;
  fill_common<T>(d);
  using Members = typename RecordBuilder<T>::Members;
  boost::mp11::mp_for_each<Members>([&](auto D) {
    using M = std::remove_cvref_t<decltype(std::declval<T&>().*D.pointer)>;
    FieldDesc f;
    f.name = D.name;
    if constexpr (has_own_desc<M>()) f.type = &type_desc<M>;  // else the declaration names a codec
    f.presence = is_optional<M>::value ? Presence::Optional : Presence::Required;
    f.get = [](void* o) -> void* { return &(static_cast<T*>(o)->*decltype(D)::pointer); };
    f.cget = [](const void* o) -> const void* {
      return &(static_cast<const T*>(o)->*decltype(D)::pointer);
    };
    d.fields.push_back(std::move(f));
  });
  std::vector<bool> explicit_names(d.fields.size(), false);
  RecordBuilder<T> builder(d, explicit_names);
  serde_record(builder);
  finish_record(d);
  return d;
}

template <class E>
TypeDesc make_enum() {
  TypeDesc d;
  d.kind = Kind::Enum;
  fill_common<E>(d);
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto D) {
    d.cases.push_back(EnumCase{D.name, {}, static_cast<std::int64_t>(D.value)});
  });
  d.get_enum = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const E*>(p)); };
  d.set_enum = [](void* p, std::int64_t v) { *static_cast<E*>(p) = static_cast<E>(v); };
  EnumBuilder<E> builder(d);
  serde_record(builder);
  finish_enum(d);
  return d;
}

template <class V, class Base, std::size_t... I>
void fill_variant(TypeDesc& d, std::index_sequence<I...>) {
  (d.alts.push_back(VariantCase{{}, {}, &type_desc<std::variant_alternative_t<I, Base>>, {}, {}, {}}), ...);
  d.index = [](const void* p) { return static_cast<const Base*>(static_cast<const V*>(p))->index(); };
  static constexpr void* (*emplace[])(void*) = {[](void* p) -> void* {
    return &static_cast<Base*>(static_cast<V*>(p))->template emplace<I>();
  }...};
  static constexpr const void* (*get[])(const void*) = {[](const void* p) -> const void* {
    return std::get_if<I>(static_cast<const Base*>(static_cast<const V*>(p)));
  }...};
  d.emplace_alt = [](void* p, std::size_t i) { return emplace[i](p); };
  d.get_alt = [](const void* p, std::size_t i) { return get[i](p); };
}

template <class V>
TypeDesc make_variant() {
  using Base = variant_base_t<V>;
  TypeDesc d;
  d.kind = Kind::Variant;
  fill_common<V>(d);
  fill_variant<V, Base>(d, std::make_index_sequence<std::variant_size_v<Base>>{});
  for (auto& c : d.alts) {
    const TypeDesc& t = c.type();
    c.name = t.name;
    c.declared = t.name;
    c.shape = t.kind == Kind::Record ? t.shape : t.kind == Kind::Unit ? Shape::Unit : Shape::Newtype;
  }
  VariantBuilder<V> builder(d);
  serde_record(builder);
  finish_variant(d);
  return d;
}

template <class T, std::size_t... I>
void fill_tuple(TypeDesc& d, std::index_sequence<I...>) {
  (d.fields.push_back(FieldDesc{
       std::to_string(I), {}, Presence::Required, false, false, false,
       &type_desc<std::remove_cvref_t<std::tuple_element_t<I, T>>>,
       [](void* o) -> void* { return &std::get<I>(*static_cast<T*>(o)); },
       [](const void* o) -> const void* { return &std::get<I>(*static_cast<const T*>(o)); },
       {}}),
   ...);
}

void finish_container(TypeDesc& d);

template <class T>
TypeDesc make_desc() {
  TypeDesc d;
  if constexpr (is_optional<T>::value) {
    using U = typename T::value_type;
    d.kind = Kind::Optional;
    d.elem = &type_desc<U>;
    d.emplace = [](void* p) -> void* { return &static_cast<T*>(p)->emplace(); };
    d.reset = [](void* p) { static_cast<T*>(p)->reset(); };
    d.deref = [](const void* p) -> const void* {
      auto& o = *static_cast<const T*>(p);
      return o ? &*o : nullptr;
    };
    d.is_empty = [](const void* p) { return !static_cast<const T*>(p)->has_value(); };
  } else if constexpr (is_box<T>::value) {
    using U = typename T::element_type;
    d.kind = Kind::Box;
    d.elem = &type_desc<U>;
    d.emplace = [](void* p) -> void* {
      auto& b = *static_cast<T*>(p);
      b = std::make_unique<U>();
      return b.get();
    };
    d.reset = [](void* p) { static_cast<T*>(p)->reset(); };
    d.deref = [](const void* p) -> const void* { return static_cast<const T*>(p)->get(); };
  } else if constexpr (is_vector<T>::value) {
    d.kind = Kind::Seq;
    d.elem = &type_desc<typename T::value_type>;
    d.clear = [](void* p) { static_cast<T*>(p)->clear(); };
    d.reserve = [](void* p, std::size_t n) { static_cast<T*>(p)->reserve(n); };
    d.push = [](void* p) -> void* { return &static_cast<T*>(p)->emplace_back(); };
    d.size = &container_size<T>;
    d.at = [](const void* p, std::size_t i) -> const void* { return &(*static_cast<const T*>(p))[i]; };
    d.is_empty = [](const void* p) { return static_cast<const T*>(p)->empty(); };
  } else if constexpr (is_set<T>::value) {
    using U = typename T::value_type;
    d.kind = Kind::Set;
    d.elem = &type_desc<U>;
    d.clear = [](void* p) { static_cast<T*>(p)->clear(); };
    d.size = &container_size<T>;
    d.insert = [](void* c, void* k, void*) { static_cast<T*>(c)->insert(std::move(*static_cast<U*>(k))); };
    d.for_each = [](const void* c, void* ctx, void (*fn)(void*, const void*, const void*)) {
      auto& s = *static_cast<const T*>(c);
      if constexpr (is_sorted_container<T>::value) {
        for (auto& e : s) fn(ctx, &e, nullptr);
      } else {
        std::vector<const U*> all;
        for (auto& e : s) all.push_back(&e);
        if constexpr (Ordered<U>) std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return *a < *b; });
        for (auto* e : all) fn(ctx, e, nullptr);
      }
    };
    d.is_empty = [](const void* p) { return static_cast<const T*>(p)->empty(); };
  } else if constexpr (is_map<T>::value) {
    using K = typename T::key_type;
    using V = typename T::mapped_type;
    d.kind = Kind::Map;
    d.key = &type_desc<K>;
    d.elem = &type_desc<V>;
    d.clear = [](void* p) { static_cast<T*>(p)->clear(); };
    d.size = &container_size<T>;
    d.insert = [](void* c, void* k, void* v) {
      static_cast<T*>(c)->insert_or_assign(std::move(*static_cast<K*>(k)), std::move(*static_cast<V*>(v)));
    };
    d.for_each = [](const void* c, void* ctx, void (*fn)(void*, const void*, const void*)) {
      auto& m = *static_cast<const T*>(c);
      if constexpr (is_sorted_container<T>::value) {
        for (auto& [k, v] : m) fn(ctx, &k, &v);
      } else {
        std::vector<const typename T::value_type*> all;
        for (auto& e : m) all.push_back(&e);
        if constexpr (Ordered<K>)
          std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->first < b->first; });
        for (auto* e : all) fn(ctx, &e->first, &e->second);
      }
    };
    d.is_empty = [](const void* p) { return static_cast<const T*>(p)->empty(); };
  } else if constexpr (is_tuple<T>::value) {
    d.kind = Kind::Tuple;
    fill_tuple<T>(d, std::make_index_sequence<std::tuple_size_v<T>>{});
  } else if constexpr (boost::describe::has_describe_enumerators<T>::value) {
    return make_enum<T>();
  } else if constexpr (VariantLike<T>) {
    return make_variant<T>();
  } else if constexpr (boost::describe::has_describe_members<T>::value) {
    return make_record<T>();
  } else {
    static_assert(sizeof(T) == 0,
                  "not serializable: describe it (BOOST_DESCRIBE_STRUCT/ENUM + serde_record) "
                  "or give it a codec");
  }
  fill_common<T>(d);
  finish_container(d);
  return d;
}

}  // namespace detail

template <class T>
const TypeDesc& type_desc() {
  if constexpr (detail::HasTypeCodec<T>) {
    static const TypeDesc d = [] {
      TypeDesc t;
      t.kind = Kind::Custom;
      t.codec = &serde_codec(static_cast<const T*>(nullptr));
      detail::fill_common<T>(t);
      return t;
    }();
    return d;
  } else if constexpr (std::is_same_v<T, bool>) {
    return bool_desc();
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return int_desc(sizeof(T) * 8);
  } else if constexpr (std::is_integral_v<T>) {
    return uint_desc(sizeof(T) * 8);
  } else if constexpr (std::is_same_v<T, float>) {
    return float_desc(32);
  } else if constexpr (std::is_same_v<T, double>) {
    return float_desc(64);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return string_desc();
  } else if constexpr (std::is_same_v<T, std::vector<std::byte>>) {
    return bytes_desc();
  } else if constexpr (std::is_same_v<T, std::monostate>) {
    return unit_desc();
  } else {
    static const TypeDesc d = detail::make_desc<T>();
    return d;
  }
}

}  // namespace vantrell::serde
