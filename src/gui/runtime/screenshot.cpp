#include "src/gui/runtime/screenshot.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <system_error>
#include <vector>

#include "src/gui/app/update.h"
#include "src/gui/view/view.h"
#include "src/gui/runtime/window_system.h"

namespace vantrell::gui::runtime {

bool display_available() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const bool ok = SDL_GetNumVideoDisplays() > 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

std::expected<void, GuiError> render_screenshot(app::App& app, const ScreenshotOptions& options) {
  WindowSystem windows(options.gui);
  if (auto ok = windows.init(); !ok) return std::unexpected(ok.error());
  auto id = windows.open_window(options.size, options.gui.title);
  if (!id) return std::unexpected(id.error());

  // The App's main window (or the window of the asked layout entry) becomes this window.
  app::AppWindow state;
  if (options.layout == 0) {
    if (app.main_window) {
      if (auto it = app.windows.find(*app.main_window); it != app.windows.end()) {
        state = it->second;
        app.windows.erase(it);
      }
    }
    app.main_window = *id;
  } else {
    if (auto shown = app::window_of_layout(app, options.layout)) {
      state = app.windows.at(*shown);
      app.windows.erase(*shown);
    }
    // The toolkit may hand out the main window's old id again: the main window's entry moves
    // out of its way.
    if (app.main_window == *id) {
      const WindowId free = app.windows.empty() ? *id + 1 : app.windows.rbegin()->first + 1;
      if (auto node = app.windows.extract(*id)) {
        node.key() = free;
        app.windows.insert(std::move(node));
      }
      app.main_window = free;
    }
  }
  state.size = options.size;
  state.layout = options.layout;
  app.windows[*id] = state;

  windows.set_ui_scale(view::ui_scale(app.settings));
  windows.refresh_fonts();
  Image image;
  const int frames = std::max(options.frames, 1);
  for (int i = 0; i < frames; ++i) {
    std::vector<app::Message> emitted;
    const bool last = i + 1 == frames;
    windows.draw(app, *id, emitted, last ? &image : nullptr);
    for (auto& m : emitted) (void)app::update(app, std::move(m));
    windows.refresh_fonts();
  }

  std::error_code ec;
  if (options.path.has_parent_path()) std::filesystem::create_directories(options.path.parent_path(), ec);
  if (image.rgba.empty() ||
      stbi_write_png(options.path.c_str(), image.width, image.height, 4, image.rgba.data(),
                     image.width * 4) == 0) {
    return std::unexpected(GuiError{GuiError::Kind::Io, "cannot write " + options.path.string()});
  }
  return {};
}

}  // namespace vantrell::gui::runtime
