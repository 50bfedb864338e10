// The flow-nesting pre-scan counts only brackets that open flow collections: brackets inside
// plain scalars are text, so a text the writer emits always reads back.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/serde/serde.h"

namespace {

using vantrell::Format;

TEST(YamlFlowScan, BracketsInPlainScalarsReadBack) {
  const std::string texts[] = {
      "m |" + std::string(200, '{'),
      "a:" + std::string(200, '['),
      "x - " + std::string(200, '['),
      "y ? " + std::string(200, '{'),
      "z, " + std::string(100, '[') + std::string(100, '{'),
  };
  for (const auto& text : texts) {
    const std::map<std::string, std::vector<std::string>> value{{"note", {text, "b"}}};
    auto written = vantrell::to_bytes(Format::Yaml, value);
    ASSERT_TRUE(written) << written.error().to_string();
    auto back = vantrell::from_bytes<std::map<std::string, std::vector<std::string>>>(Format::Yaml,
                                                                                      *written);
    ASSERT_TRUE(back) << text << "\n" << *written << "\n" << back.error().to_string();
    EXPECT_EQ(*back, value);
    auto plain = vantrell::from_bytes<std::string>(Format::Yaml, text + "\n");
    ASSERT_TRUE(plain) << plain.error().to_string();
    EXPECT_EQ(*plain, text);
  }
}

TEST(YamlFlowScan, DeepFlowCollectionsAreStillRefused) {
  const std::string deep = std::string(129, '[') + std::string(129, ']');
  for (const std::string& text : {deep, "key: " + deep, "- " + deep, "- - " + deep,
                                  "? " + deep + "\n: 1", "key:\n  " + deep}) {
    auto r = vantrell::from_bytes<std::vector<std::string>>(Format::Yaml, text);
    ASSERT_FALSE(r) << text;
    EXPECT_EQ(r.error().to_string().rfind("recursion limit exceeded", 0), 0u)
        << text << ": " << r.error().to_string();
  }
}

}  // namespace
