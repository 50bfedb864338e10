#include "base/error/panic.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PanicText, FileLineColumnAndMessage) {
  auto here = std::source_location::current();
  std::string prefix = std::string("panicked at ") + here.file_name() + ":" +
                       std::to_string(here.line()) + ":" + std::to_string(here.column());
  EXPECT_EQ(vantrell::panic_text({"boom", here}), prefix + ":\nboom");
  EXPECT_EQ(vantrell::panic_text({"", here}), prefix);
}

TEST(PanicDeathTest, RunsTheHookThenAborts) {
  EXPECT_FALSE(vantrell::panicking());
  EXPECT_DEATH(
      {
        vantrell::set_panic_hook([](const vantrell::PanicInfo& info) {
          fprintf(stderr, "hook saw %.*s panicking=%d\n", static_cast<int>(info.message.size()),
                  info.message.data(), vantrell::panicking() ? 1 : 0);
        });
        vantrell::panic("broken invariant");
      },
      "hook saw broken invariant panicking=1");
  EXPECT_DEATH(vantrell::panic("default hook"), "panicked at .*:[0-9]+:[0-9]+:\ndefault hook");
}

}  // namespace
