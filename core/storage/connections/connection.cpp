#include "core/storage/connections/connection.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "base/crypto/random.h"

namespace vantrell::core::storage::connections {

namespace {

// Stands in for a secret in the debug form.
struct Redacted {
  bool present = false;
  void debug_fmt(DebugWriter& w) const { w.write(present ? "<redacted>" : "\"\""); }
};

std::optional<Redacted> redacted(const std::optional<std::string>& secret) {
  if (!secret) return std::nullopt;
  return Redacted{!secret->empty()};
}

struct ProxyShown {
  const ProxySelection* proxy;
  void debug_fmt(DebugWriter& w) const {
    switch (proxy->kind) {
      case ProxySelectionKind::Auto:
        w.write("Auto");
        return;
      case ProxySelectionKind::Direct:
        w.write("Direct");
        return;
      case ProxySelectionKind::Builtin:
        w.write("Builtin");
        return;
      case ProxySelectionKind::Custom:
        w.debug_struct("Custom").field("name", proxy->name).finish();
        return;
    }
  }
};

std::uint8_t channel(float component, float offset) {
  const float scaled = (component + offset) * 255.0f;
  const float rounded = std::round(scaled);  // half away from zero
  return static_cast<std::uint8_t>(std::clamp(rounded, 0.0f, 255.0f));
}

}  // namespace

void Connection::debug_fmt(DebugWriter& w) const {
  w.debug_struct("Connection")
      .field("id", id)
      .field("exchange_name", exchange_name)
      .field("futures", futures)
      .field("spot", spot)
      .field("forex", forex)
      .field("moex", moex)
      .field("enabled", enabled)
      .field("name", name)
      .field("api_key", api_key)
      .field("api_secret", Redacted{!api_secret.empty()})
      .field("pass", redacted(pass))
      .field("u_id", redacted(u_id))
      .field("proxy", ProxyShown{&proxy})
      .field("pub_key", redacted(pub_key))
      .field("access_token", redacted(access_token))
      .field("refresh_token", redacted(refresh_token))
      .field("ctid_account_id", ctid_account_id)
      .field("color", color)
      .finish();
}

std::string secret_account(const Connection& connection, std::string_view field) {
  std::string out = connection.id.to_string();
  out.push_back('/');
  out.append(field);
  return out;
}

std::uint32_t color_from_hue(float hue) {
  // Saturation 0.65 and value 0.9: chroma 0.585, offset 0.9 - 0.585.
  constexpr float c = 0.585f;
  constexpr float m = 0.315f;
  const float sector = std::fmod(hue / 60.0f, 2.0f);
  const float x = c * (1.0f - std::fabs(sector - 1.0f));
  float r = 0, g = 0, b = 0;
  if (hue < 60.0f) {
    r = c, g = x;
  } else if (hue < 120.0f) {
    r = x, g = c;
  } else if (hue < 180.0f) {
    g = c, b = x;
  } else if (hue < 240.0f) {
    g = x, b = c;
  } else if (hue < 300.0f) {
    r = x, b = c;
  } else {
    r = c, b = x;
  }
  return (std::uint32_t{channel(r, m)} << 16) | (std::uint32_t{channel(g, m)} << 8) |
         std::uint32_t{channel(b, m)};
}

std::uint32_t random_color() {
  thread_local std::mt19937 generator(static_cast<std::uint32_t>(random_u64()));
  const std::uint32_t bits = static_cast<std::uint32_t>(generator());
  // The top 23 bits as a fraction in [0, 1).
  const float fraction = static_cast<float>(bits >> 9) * (1.0f / 8388608.0f);
  return color_from_hue(fraction * 360.0f);
}

Connection new_connection(ExchangeName exchange) {
  Connection c;
  c.id = Uuid::new_v4();
  c.exchange_name = exchange;
  c.color = random_color();
  return c;
}

}  // namespace vantrell::core::storage::connections
