#pragma once
// The OS windows of the GUI: each an SDL window with its own OpenGL context (all sharing one
// object namespace) and its own ImGui context; the ImGui contexts share the font manager's
// atlas, whose texture lives once in the shared namespace.
//
// Internal to src/gui/runtime (SDL types in the interface).
#include <SDL.h>

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/gui/app/app.h"
#include "src/gui/app/message.h"
#include "src/gui/runtime/error.h"
#include "src/gui/runtime/font_manager.h"
#include "src/gui/runtime/launch.h"
#include "src/gui/widget/view_memory.h"

struct ImGuiContext;

namespace vantrell::gui::runtime {

struct NativeWindow {
  WindowId id = 0;
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  ImGuiContext* imgui = nullptr;
  widget::ViewMemory memory;
  float style_scale = 0;  // the scale the ImGui style was set for
  bool wants_text_input = false;
};

// An RGBA image read back from a window, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

class WindowSystem {
 public:
  explicit WindowSystem(GuiSettings settings);
  ~WindowSystem();
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  // Starts the video system and loads the fonts.
  std::expected<void, GuiError> init();

  std::expected<WindowId, GuiError> open_window(Size size, const std::string& title);
  std::expected<WindowId, GuiError> open_window(const WindowPlacement& placement,
                                                const std::string& title);
  void close_window(WindowId id);
  NativeWindow* find(WindowId id);
  std::vector<WindowId> window_ids() const;

  // Hands an event to the ImGui context of the window it belongs to; returns that window,
  // or 0 for events of no window.
  WindowId route_event(const SDL_Event& event);

  // Applies the interface scale (fonts and style) before the next frames.
  void set_ui_scale(float scale);
  // Rebuilds the font atlas and its texture when fonts were asked for. Between frames.
  void refresh_fonts();
  bool fonts_pending() const { return fonts_.has_pending(); }

  // Draws one frame of `id`: the view of `app`; the messages the view emits go to `out`.
  // With `capture`, the frame is also read back before it is shown.
  void draw(const app::App& app, WindowId id, std::vector<app::Message>& out,
            Image* capture = nullptr);

  void toggle_maximize(WindowId id);

  FontManager& fonts() noexcept { return fonts_; }
  const std::string& renderer() const noexcept { return renderer_; }

 private:
  void upload_font_texture();
  void destroy(NativeWindow& w);

  GuiSettings settings_;
  bool sdl_started_ = false;
  FontManager fonts_;
  unsigned int font_texture_ = 0;
  float ui_scale_ = 1.0f;
  std::map<WindowId, std::unique_ptr<NativeWindow>> windows_;
  // The context that created the shared object namespace; stays alive while any window does.
  SDL_GLContext root_gl_ = nullptr;
  std::string renderer_;
};

}  // namespace vantrell::gui::runtime
