// The proxy choice read and written on its own, through its strict codec, in MessagePack.
#include "core/storage/connections/proxy_selection.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "base/serde/serde.h"

namespace vantrell::core::storage::connections {
namespace {

std::string bytes(std::initializer_list<int> list) {
  std::string out;
  for (int b : list) out.push_back(static_cast<char>(b));
  return out;
}

std::string read_text(std::string_view data, ProxySelection* value = nullptr) {
  auto r = from_msgpack<ProxySelection>(data);
  if (!r) return r.error().to_string();
  if (value) *value = *r;
  return "ok";
}

TEST(ProxySelectionMsgpack, TagsAreLowerCase) {
  ProxySelection sel = ProxySelection::direct();
  EXPECT_EQ(read_text(bytes({0x81, 0xa4, 'k', 'i', 'n', 'd', 0xa4, 'a', 'u', 't', 'o'}), &sel),
            "ok");
  EXPECT_EQ(sel, ProxySelection::automatic());
  EXPECT_EQ(read_text(bytes({0x81, 0xa4, 'k', 'i', 'n', 'd', 0xa4, 'A', 'u', 't', 'o'})),
            "unknown variant `Auto`, expected one of `auto`, `direct`, `builtin`, `custom`");
  EXPECT_EQ(to_msgpack(ProxySelection::builtin()),
            bytes({0x81, 0xa4, 'k', 'i', 'n', 'd', 0xa7, 'b', 'u', 'i', 'l', 't', 'i', 'n'}));
  const ProxySelection custom = ProxySelection::custom("de-1");
  auto back = from_msgpack<ProxySelection>(to_msgpack(custom));
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, custom);
}

}  // namespace
}  // namespace vantrell::core::storage::connections
