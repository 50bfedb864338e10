// The `panes` section: its small records, key defaults and the required keys of `links`.
#include <gtest/gtest.h>

#include <string>

#include "base/serde/serde.h"
#include "core/settings/panes/panes.h"

namespace {

using vantrell::Format;
using namespace vantrell::core::settings::panes;

template <class T>
std::string error_of(Format format, std::string_view in) {
  auto r = vantrell::from_bytes<T>(format, in);
  return r ? std::string("ok") : r.error().to_string();
}

TEST(PanesSection, EmptyMappingGivesTheDefaults) {
  auto p = vantrell::from_bytes<Panes>(Format::Yaml, "{}");
  ASSERT_TRUE(p) << p.error().to_string();
  EXPECT_EQ(*p, Panes{});
  EXPECT_EQ(p->links, (Links{100, true, false}));
  EXPECT_EQ(p->analysis, (Analysis{5, 30, 300}));
}

}  // namespace
