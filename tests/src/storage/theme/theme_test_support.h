#pragma once
// Helpers of the theme tests: legacy themes built from a source, and a temporary data
// folder with a captured log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "base/log/capture.h"
#include "base/serde/serde.h"
#include "src/storage/theme/document.h"

namespace vantrell::storage::theme::test {

// Calls `fn` with the dotted path and a reference of every colour of a legacy theme.
inline void for_each_legacy_color(LegacyTheme& legacy,
                                  const std::function<void(std::string_view, Color&)>& fn) {
  std::function<void(const serde::TypeDesc&, void*, const std::string&)> walk =
      [&](const serde::TypeDesc& d, void* v, const std::string& prefix) {
        for (const auto& f : d.fields) {
          std::string path = prefix.empty() ? f.name : prefix + "." + f.name;
          if (f.type().kind == serde::Kind::Record) {
            walk(f.type(), f.get(v), path);
          } else {
            fn(path, *static_cast<Color*>(f.get(v)));
          }
        }
      };
  walk(serde::type_desc<LegacyTheme>(), &legacy, "");
}

// A legacy theme whose every colour is what the source resolves to: it converts back to the
// source's palette with exactly the source's overrides (those the legacy form can hold).
inline LegacyTheme legacy_matching(const ThemeSource& source) {
  const ThemeStyles s = resolve_theme(source);
  const Palette& p = source.palette;
  LegacyTheme l;
  for_each_legacy_color(l, [&](std::string_view path, Color& c) {
    if (auto key = style_key_from_path(path)) c = s[*key];
  });
  l.general = {p.surface_base, p.scrim, p.surface_hover, p.border, p.long_, p.short_, p.warning};
  l.text = {p.text_primary, p.text_secondary, p.text_muted, p.text_muted, p.success, p.danger};
  l.pane.order_book.spot_label = s[StyleKey::MarketsSpot];
  l.pane.order_book.futures_label = s[StyleKey::MarketsFutures];
  return l;
}

inline std::string legacy_yaml(const LegacyTheme& legacy) {
  auto text = to_bytes(Format::Yaml, legacy);
  EXPECT_TRUE(text) << text.error().to_string();
  return text.value_or("");
}

inline std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_text(const std::filesystem::path& p, std::string_view text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vantrell-theme-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    ::setenv("VANTRELL_DATA_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path path(std::string_view relative) const { return dir_ / relative; }
  std::size_t count(std::string_view message) const {
    std::size_t n = 0;
    for (const auto& e : logs_.events()) n += e.message == message;
    return n;
  }

  std::filesystem::path dir_;
  log::LogCapture logs_{"trace"};
};

}  // namespace vantrell::storage::theme::test
