#include "src/gui/runtime/gui_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>

#include "base/log/log.h"
#include "platform/url/open_url.h"
#include "src/gui/view/view.h"

namespace vantrell::gui::runtime {

namespace {

constexpr const char* kLogTarget = "vantrell::gui::runtime";
// How long the text cursor stays in one blink phase.
constexpr auto kCursorBlink = std::chrono::milliseconds(530);
// The longest single wait; the loop re-checks its deadlines after it.
constexpr int kMaxWaitMs = 60'000;

std::uint16_t modifiers_of(std::uint16_t sdl) {
  std::uint16_t m = 0;
  if (sdl & KMOD_SHIFT) m |= app::modifier::kShift;
  if (sdl & KMOD_CTRL) m |= app::modifier::kControl;
  if (sdl & KMOD_ALT) m |= app::modifier::kAlt;
  if (sdl & KMOD_GUI) m |= app::modifier::kSuper;
  return m;
}

bool is_maximized(std::uint32_t window_id) {
  SDL_Window* w = SDL_GetWindowFromID(window_id);
  return w != nullptr && (SDL_GetWindowFlags(w) & SDL_WINDOW_MAXIMIZED) != 0;
}

std::optional<app::WindowEventKind> window_event_kind(const SDL_WindowEvent& e) {
  namespace we = app::window_event;
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      return we::CloseRequested{};
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return we::Resized{Size{static_cast<float>(e.data1), static_cast<float>(e.data2)},
                         is_maximized(e.windowID)};
    case SDL_WINDOWEVENT_MOVED:
      return we::Moved{Point{static_cast<float>(e.data1), static_cast<float>(e.data2)},
                       is_maximized(e.windowID)};
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return we::Focused{};
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return we::Unfocused{};
    case SDL_WINDOWEVENT_MAXIMIZED:
      return we::Maximized{};
    case SDL_WINDOWEVENT_MINIMIZED:
      return we::Minimized{};
    case SDL_WINDOWEVENT_RESTORED:
      return we::Restored{};
    default:
      return std::nullopt;
  }
}

}  // namespace

void open_folder(const std::string& path) {
  constexpr const char* kUtilTarget = "vantrell::gui::util";
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) {
    VLOG_WARN(kUtilTarget, "failed to ensure folder", kv("path", path), kv("error", ec.message()));
    return;
  }
  if (auto opened = platform::url::open_url("file://" + path); !opened) {
    VLOG_WARN(kUtilTarget, "failed to open folder", kv("path", path),
              kv("error", opened.error().to_string()));
  }
}

std::expected<void, GuiError> message_for_event(const SDL_Event& event, WindowId main_window,
                                                std::vector<app::Message>& out) {
  switch (event.type) {
    case SDL_QUIT:
      // The system asks the program to end (signal, session end): as closing the main window.
      out.push_back(app::WindowEvent{main_window, app::window_event::CloseRequested{}});
      break;
    case SDL_WINDOWEVENT:
      if (auto kind = window_event_kind(event.window)) {
        out.push_back(app::WindowEvent{event.window.windowID, *kind});
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      app::KeyEvent k;
      const SDL_Keycode sym = event.key.keysym.sym;
      const bool is_modifier = sym == SDLK_LSHIFT || sym == SDLK_RSHIFT || sym == SDLK_LCTRL ||
                               sym == SDLK_RCTRL || sym == SDLK_LALT || sym == SDLK_RALT ||
                               sym == SDLK_LGUI || sym == SDLK_RGUI;
      k.kind = is_modifier ? app::KeyEvent::Kind::ModifiersChanged
               : event.type == SDL_KEYDOWN ? app::KeyEvent::Kind::Pressed
                                           : app::KeyEvent::Kind::Released;
      k.key = sym;
      k.scancode = event.key.keysym.scancode;
      k.modifiers = modifiers_of(event.key.keysym.mod);
      k.repeat = event.key.repeat != 0;
      out.push_back(app::Hotkeys{k});
      break;
    }
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        out.push_back(app::Header{app::header::MouseReleased{}});
      }
      break;
    case SDL_MOUSEMOTION:
      out.push_back(app::CursorMoved{
          event.motion.windowID,
          Point{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}});
      break;
    default:
      break;
  }
  return {};
}

GuiLoop::GuiLoop(WindowSystem& windows, app::App& app, Runtime& runtime, RedrawSignal& signal)
    : windows_(windows),
      app_(app),
      signal_(signal),
      wake_event_(SDL_RegisterEvents(1)),
      cycle_(app, runtime,
             [type = wake_event_] {
               SDL_Event e{};
               e.type = type;
               SDL_PushEvent(&e);
             }),
      tick_(app::app_tick_timing(app), monotonic_now()) {
  const std::uint32_t type = wake_event_;
  signal_.set_waker([type] {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  });
}

GuiLoop::~GuiLoop() {
  signal_.set_waker([] {});
  cycle_.abort_all();
}

void GuiLoop::handle_event(const SDL_Event& event) {
  if (event.type == wake_event_) return;  // finished work or a redraw signal: checked below
  const WindowId routed = windows_.route_event(event);
  if (routed != 0) planner_.on_input(routed);
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
    planner_.on_input(event.window.windowID);
  }
  std::vector<app::Message> messages;
  (void)message_for_event(event, app_.main_window.value_or(0), messages);
  // A key typed into a text field is no hotkey.
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
    const NativeWindow* w = windows_.find(event.key.windowID);
    for (auto& m : messages) {
      if (auto* k = std::get_if<app::Hotkeys>(&m)) k->event.typing = w != nullptr && w->wants_text_input;
    }
  }
  for (auto& m : messages) cycle_.push(std::move(m));
}

void GuiLoop::carry_out(const app::WindowOp& op) {
  std::visit(
      [&](const auto& o) {
        using O = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<O, app::window_op::Exit>) {
          exit_ = true;
        } else if constexpr (std::is_same_v<O, app::window_op::Close>) {
          planner_.remove_window(o.window);
          windows_.close_window(o.window);
          cycle_.push(app::WindowEvent{o.window, app::window_event::Closed{}});
        } else if constexpr (std::is_same_v<O, app::window_op::OpenFolder>) {
          open_folder(o.path);
        } else if constexpr (std::is_same_v<O, app::window_op::ToggleMaximize>) {
          windows_.toggle_maximize(o.window);
        } else if constexpr (std::is_same_v<O, app::window_op::Open>) {
          const WindowPlacement placement{o.size, o.position, o.maximized};
          auto id = windows_.open_window(placement, o.title.empty() ? "Vantrell" : o.title);
          if (!id) {
            VLOG_ERROR(kLogTarget, "Failed to open a window", kv("error", id.error().to_string()));
            return;
          }
          planner_.add_window(*id);
          int x = 0;
          int y = 0;
          if (SDL_Window* w = SDL_GetWindowFromID(*id)) SDL_GetWindowPosition(w, &x, &y);
          cycle_.push(app::WindowEvent{
              *id, app::window_event::Opened{Point{static_cast<float>(x), static_cast<float>(y)},
                                             o.size, o.request}});
        }
      },
      op);
}

void GuiLoop::draw_due() {
  const MonotonicInstant now = monotonic_now();
  std::vector<app::Message> emitted;
  for (WindowId id : planner_.take_due(now)) {
    NativeWindow* w = windows_.find(id);
    if (w == nullptr) continue;
    windows_.draw(app_, id, emitted);
    if (++frames_drawn_ == 1) {
      log_first_frame();
      windows_.fonts().set_startup_glyphs(false);  // rebuilt below, before the next frame
    }
    if (auto d = w->memory.redraw_deadline()) planner_.request_at(id, *d);
    if (w->wants_text_input) planner_.request_at(id, now + kCursorBlink);
  }
  for (auto& m : emitted) cycle_.push(std::move(m));
  if (windows_.fonts_pending()) {
    // Fonts asked for during these frames: add them and show them at once.
    windows_.refresh_fonts();
    planner_.on_batch_applied();
  }
}

void GuiLoop::log_first_frame() {
  using Ms = std::chrono::duration<double, std::milli>;
  const auto drawn = std::chrono::steady_clock::now();
  auto ms = [](auto from, auto to) { return std::round(Ms(to - from).count() * 10) / 10; };
  if (!marks_) {
    VLOG_INFO(kLogTarget, "First frame drawn", kv("window_gl_ms", ms(opening_, window_opened_)),
              kv("fonts_ms", ms(window_opened_, fonts_built_)),
              kv("first_draw_ms", ms(fonts_built_, drawn)));
    return;
  }
  const auto exec = ms_since_exec();
  VLOG_INFO(kLogTarget, "First frame drawn", kv("since_exec_ms", exec ? std::round(*exec) : -1.0),
            kv("since_main_ms", ms(marks_->entered, drawn)),
            kv("stores_ms", ms(marks_->entered, marks_->stores_loaded)),
            kv("gui_setup_ms", ms(marks_->stores_loaded, opening_)),
            kv("window_gl_ms", ms(opening_, window_opened_)),
            kv("fonts_ms", ms(window_opened_, fonts_built_)),
            kv("first_draw_ms", ms(fonts_built_, drawn)));
}

std::expected<void, GuiError> GuiLoop::run(const WindowPlacement& placement,
                                           const std::string& title) {
  opening_ = std::chrono::steady_clock::now();
  auto main = windows_.open_window(placement, title);
  if (!main) return std::unexpected(main.error());
  window_opened_ = std::chrono::steady_clock::now();
  planner_.add_window(*main);
  windows_.set_ui_scale(view::ui_scale(app_.settings));
  // The first frame gets the start-up glyph set; the full set follows right after it.
  windows_.fonts().set_startup_glyphs(true);
  windows_.refresh_fonts();
  fonts_built_ = std::chrono::steady_clock::now();
  VLOG_INFO(kLogTarget, "Main window opened", kv("window", *main),
            kv("renderer", windows_.renderer()));
  cycle_.push(app::MainWindowOpened{*main, placement.size, placement.position, placement.maximized});
  for (auto& m : std::exchange(app_.startup_messages, {})) cycle_.push(std::move(m));

  while (true) {
    // Apply what came in, then carry out the window operations it asked for.
    auto batch = cycle_.run_batch();
    if (batch.applied > 0) {
      // A batch of quiet ticks (nothing new, the clock's shown second unchanged) draws nothing.
      if (app_.view_changed) planner_.on_batch_applied();
      app_.view_changed = false;
    }
    for (const auto& op : batch.ops) carry_out(op);
    if (exit_ || app_.exit_requested) break;
    if (cycle_.has_pending()) continue;

    const MonotonicInstant now = monotonic_now();
    tick_.set_timing(app::app_tick_timing(app_), now);
    windows_.set_ui_scale(view::ui_scale(app_.settings));
    windows_.refresh_fonts();
    draw_due();
    if (cycle_.has_pending()) continue;

    // Wait for input, finished work, the redraw signal, the tick or a widget's timer.
    int timeout_ms = 0;
    if (!planner_.has_immediate()) {
      MonotonicInstant deadline = tick_.next_deadline(signal_.is_raised());
      if (auto d = planner_.next_deadline()) deadline = std::min(deadline, *d);
      const MonotonicInstant wait_from = monotonic_now();
      if (deadline > wait_from) {
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(deadline - wait_from).count();
        timeout_ms = static_cast<int>(std::min<long long>(ms, kMaxWaitMs));
      }
    }
    SDL_Event event{};
    if (timeout_ms > 0 ? SDL_WaitEventTimeout(&event, timeout_ms) : SDL_PollEvent(&event)) {
      handle_event(event);
      while (SDL_PollEvent(&event)) handle_event(event);
    }

    const MonotonicInstant after = monotonic_now();
    if (tick_.due(after, signal_.is_raised())) {
      // Raises up to here are served by this tick.
      (void)signal_.take();
      tick_.mark_ticked(after);
      cycle_.push(app::Tick{after});
    }
    cycle_.collect_results();
  }

  VLOG_INFO(kLogTarget, "Main window closed", kv("frames", frames_drawn_));
  cycle_.abort_all();
  app::app_exit(app_);
  return {};
}

}  // namespace vantrell::gui::runtime
