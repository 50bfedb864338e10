#pragma once
// The metadata an adapter caches for an exchange whose markets come from two different lists:
// one of two alternatives, written externally tagged by the alternatives' own stored names
// ({"Spot": [...]} or {"Futures": [...]}), under the exchange's own type name, which the
// reader's messages show. Each connector names its alternatives once:
//
//   using XtCachedMetadata =
//       exchange_core::CachedMetadataVariant<"XtCachedMetadata", SpotMetadata, FuturesMetadata>;
//
// An exchange whose cache is one record (several lists at once) declares that record instead.
#include <algorithm>
#include <cstddef>
#include <string_view>
#include <variant>

#include "base/serde/record.h"

namespace vantrell::exchange_core {

// A type name given as a template argument.
template <std::size_t N>
struct StoredTypeName {
  constexpr StoredTypeName(const char (&text)[N]) { std::copy_n(text, N, value); }
  constexpr std::string_view view() const { return std::string_view(value, N - 1); }
  char value[N]{};
};

template <StoredTypeName Name, class First, class Second>
struct CachedMetadataVariant : std::variant<First, Second> {
  using std::variant<First, Second>::variant;
  friend bool operator==(const CachedMetadataVariant&, const CachedMetadataVariant&) = default;
};

template <StoredTypeName Name, class First, class Second>
void serde_record(serde::VariantBuilder<CachedMetadataVariant<Name, First, Second>>& v) {
  v.name(Name.view()).external();
}

}  // namespace vantrell::exchange_core
