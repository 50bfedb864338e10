#include "src/gui/runtime/gui_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "src/gui/runtime/screenshot.h"

namespace vantrell::gui::runtime {
namespace {

using namespace std::chrono_literals;

SDL_Event key_event(Uint32 type, SDL_Keycode sym, Uint16 mod) {
  SDL_Event e{};
  e.type = type;
  e.key.windowID = 4;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_SCANCODE_A;
  e.key.keysym.mod = mod;
  return e;
}

TEST(GuiEvents, TranslateIntoMessages) {
  std::vector<app::Message> out;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_TRUE(message_for_event(quit, 4, out).has_value());
  ASSERT_EQ(out.size(), 1u);
  const auto& close = std::get<app::WindowEvent>(out[0]);
  EXPECT_EQ(close.window, 4u);
  EXPECT_TRUE(std::holds_alternative<app::window_event::CloseRequested>(close.event));

  out.clear();
  (void)message_for_event(key_event(SDL_KEYDOWN, SDLK_a, KMOD_LCTRL | KMOD_LSHIFT), 4, out);
  (void)message_for_event(key_event(SDL_KEYUP, SDLK_LSHIFT, KMOD_NONE), 4, out);
  ASSERT_EQ(out.size(), 2u);
  const auto& down = std::get<app::Hotkeys>(out[0]).event;
  EXPECT_EQ(down.kind, app::KeyEvent::Kind::Pressed);
  EXPECT_EQ(down.key, SDLK_a);
  EXPECT_EQ(down.modifiers, app::modifier::kControl | app::modifier::kShift);
  EXPECT_EQ(std::get<app::Hotkeys>(out[1]).event.kind, app::KeyEvent::Kind::ModifiersChanged);

  // A left release reaches the header; other buttons and presses give nothing.
  out.clear();
  SDL_Event up{};
  up.type = SDL_MOUSEBUTTONUP;
  up.button.button = SDL_BUTTON_RIGHT;
  (void)message_for_event(up, 4, out);
  up.type = SDL_MOUSEBUTTONDOWN;
  up.button.button = SDL_BUTTON_LEFT;
  (void)message_for_event(up, 4, out);
  EXPECT_TRUE(out.empty());
  up.type = SDL_MOUSEBUTTONUP;
  (void)message_for_event(up, 4, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<app::header::MouseReleased>(
      std::get<app::Header>(out[0]).message));

  out.clear();
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.windowID = 9;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resized.window.data1 = 300;
  resized.window.data2 = 200;
  (void)message_for_event(resized, 4, out);
  ASSERT_EQ(out.size(), 1u);
  const auto& r = std::get<app::WindowEvent>(out[0]);
  EXPECT_EQ(r.window, 9u);
  EXPECT_EQ(std::get<app::window_event::Resized>(r.event).size, (Size{300, 200}));
}

// The whole loop in a real window: a raise from another thread brings a tick forward, the
// idle loop draws little, and the system's quit request ends it with the exit hooks run.
TEST(GuiLoopRun, RaiseTicksAndQuitRunsExitHooks) {
  if (!display_available()) GTEST_SKIP() << "no display to open a window on";
  Runtime runtime(RuntimeOptions{.worker_threads = 2, .blocking_threads = 2});
  RedrawSignal signal;
  app::App app = app::app_new(app::BootState{});
  std::atomic<int> hooks{0};
  app.exit_hooks.push_back([&](app::App&) { hooks.fetch_add(1); });

  WindowSystem windows(default_gui_settings());
  if (auto ok = windows.init(); !ok) GTEST_SKIP() << ok.error().to_string();
  std::uint64_t frames = 0;
  std::thread driver([&] {
    std::this_thread::sleep_for(300ms);
    for (int i = 0; i < 100; ++i) signal.raise();
    std::this_thread::sleep_for(300ms);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  {
    GuiLoop loop(windows, app, runtime, signal);
    auto ran = loop.run(WindowPlacement{Size{640, 400}}, "test");
    frames = loop.frames_drawn();
    driver.join();
    if (!ran && ran.error().kind != GuiError::Kind::Io) {
      GTEST_SKIP() << "no window could be opened: " << ran.error().to_string();
    }
    ASSERT_TRUE(ran.has_value()) << ran.error().to_string();
  }
  EXPECT_EQ(hooks.load(), 1);
  EXPECT_TRUE(app.exit_requested);
  ASSERT_TRUE(app.main_window.has_value());
  // About 600 ms: a couple of quiet 250 ms ticks and the one the raises brought forward. A
  // loaded machine may spend most of that opening the window, so only the raised tick is sure.
  EXPECT_GE(app.tick_count, 1u);
  EXPECT_LE(app.tick_count, 6u);
  // Frames only for the opening, the ticks and the messages: far below a free-running loop.
  EXPECT_LE(frames, 30u);
}

}  // namespace
}  // namespace vantrell::gui::runtime
