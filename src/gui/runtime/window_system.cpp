#include "src/gui/runtime/window_system.h"

#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/log/log.h"
#include "src/gui/runtime/resources.h"
#include "src/gui/view/style.h"
#include "src/gui/view/view.h"

namespace vantrell::gui::runtime {

namespace {

constexpr const char* kLogTarget = "vantrell::gui::runtime";
constexpr const char* kGlslVersion = "#version 130";

GuiError sdl_error(GuiError::Kind kind, const char* what) {
  return GuiError{kind, std::string(what) + ": " + SDL_GetError()};
}

// The window an event belongs to, 0 for none.
WindowId event_window(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return e.key.windowID;
    case SDL_TEXTEDITING:
      return e.edit.windowID;
    case SDL_TEXTINPUT:
      return e.text.windowID;
    case SDL_MOUSEMOTION:
      return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return e.button.windowID;
    case SDL_MOUSEWHEEL:
      return e.wheel.windowID;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPBEGIN:
    case SDL_DROPCOMPLETE:
      return e.drop.windowID;
    default:
      return 0;
  }
}

}  // namespace

WindowSystem::WindowSystem(GuiSettings settings) : settings_(std::move(settings)) {}

WindowSystem::~WindowSystem() {
  // Windows other than the root context's first, the root last.
  std::vector<WindowId> ids = window_ids();
  std::stable_partition(ids.begin(), ids.end(),
                        [&](WindowId id) { return windows_.at(id)->gl != root_gl_; });
  for (WindowId id : ids) close_window(id);
  if (sdl_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::expected<void, GuiError> WindowSystem::init() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return std::unexpected(sdl_error(GuiError::Kind::Video, "SDL_Init"));
  }
  sdl_started_ = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  fonts_.set_default_key(settings_.default_font);
  if (auto dir = find_resources_dir()) {
    if (auto loaded = fonts_.load_shipped_faces(*dir / "fonts"); !loaded) {
      VLOG_WARN(kLogTarget, "Fonts not loaded, using the built-in font",
                kv("error", loaded.error().to_string()));
    }
  } else {
    VLOG_WARN(kLogTarget, "No resources folder found, using the built-in font");
  }
  for (const auto& key : settings_.preload_fonts) fonts_.request(key);
  fonts_.request(settings_.default_font);
  return {};
}

std::expected<WindowId, GuiError> WindowSystem::open_window(Size size, const std::string& title) {
  return open_window(WindowPlacement{size, std::nullopt, false}, title);
}

std::expected<WindowId, GuiError> WindowSystem::open_window(const WindowPlacement& placement,
                                                            const std::string& title) {
  const Size size = placement.size;
  if (!windows_.empty()) {
    // New contexts share objects (the font texture) with the root context.
    NativeWindow& first = *windows_.begin()->second;
    SDL_GL_MakeCurrent(first.window, root_gl_);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  }
  auto flags = static_cast<std::uint32_t>(SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE |
                                         SDL_WINDOW_ALLOW_HIGHDPI);
  if (placement.maximized) flags |= SDL_WINDOW_MAXIMIZED;
  const int x = placement.position ? static_cast<int>(placement.position->x) : SDL_WINDOWPOS_CENTERED;
  const int y = placement.position ? static_cast<int>(placement.position->y) : SDL_WINDOWPOS_CENTERED;
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), x, y, static_cast<int>(size.width),
                       static_cast<int>(size.height), flags);
  if (window == nullptr) return std::unexpected(sdl_error(GuiError::Kind::Window, "SDL_CreateWindow"));
  SDL_GLContext gl = SDL_GL_CreateContext(window);
  if (gl == nullptr) {
    GuiError error = sdl_error(GuiError::Kind::Graphics, "SDL_GL_CreateContext");
    SDL_DestroyWindow(window);
    return std::unexpected(error);
  }
  SDL_GL_MakeCurrent(window, gl);
  SDL_GL_SetSwapInterval(settings_.vsync ? 1 : 0);
  if (root_gl_ == nullptr) {
    root_gl_ = gl;
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    renderer_ = std::string(r ? r : "?") + ", OpenGL " + (v ? v : "?");
  }

  auto w = std::make_unique<NativeWindow>();
  w->id = SDL_GetWindowID(window);
  w->window = window;
  w->gl = gl;
  w->imgui = ImGui::CreateContext(fonts_.atlas());
  ImGui::SetCurrentContext(w->imgui);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui_ImplSDL2_InitForOpenGL(window, gl);
  ImGui_ImplOpenGL3_Init(kGlslVersion);

  const WindowId id = w->id;
  windows_.emplace(id, std::move(w));
  SDL_ShowWindow(window);
  return id;
}

void WindowSystem::destroy(NativeWindow& w) {
  SDL_GL_MakeCurrent(w.window, w.gl);
  ImGui::SetCurrentContext(w.imgui);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(w.imgui);
  w.imgui = nullptr;
  if (w.gl == root_gl_) {
    if (font_texture_ != 0) {
      glDeleteTextures(1, &font_texture_);
      font_texture_ = 0;
    }
    root_gl_ = nullptr;
  }
  SDL_GL_DeleteContext(w.gl);
  SDL_DestroyWindow(w.window);
}

void WindowSystem::close_window(WindowId id) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  destroy(*it->second);
  windows_.erase(it);
}

NativeWindow* WindowSystem::find(WindowId id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<WindowId> WindowSystem::window_ids() const {
  std::vector<WindowId> ids;
  for (const auto& [id, w] : windows_) ids.push_back(id);
  return ids;
}

WindowId WindowSystem::route_event(const SDL_Event& event) {
  const WindowId id = event_window(event);
  NativeWindow* w = find(id);
  if (w == nullptr) return 0;
  ImGui::SetCurrentContext(w->imgui);
  ImGui_ImplSDL2_ProcessEvent(&event);
  return id;
}

void WindowSystem::set_ui_scale(float scale) {
  ui_scale_ = scale;
  fonts_.set_ui_scale(scale);
}

void WindowSystem::upload_font_texture() {
  if (windows_.empty()) return;
  NativeWindow& any = *windows_.begin()->second;
  SDL_GL_MakeCurrent(any.window, any.gl);
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  fonts_.atlas()->GetTexDataAsRGBA32(&pixels, &width, &height);
  if (font_texture_ == 0) glGenTextures(1, &font_texture_);
  glBindTexture(GL_TEXTURE_2D, font_texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Other contexts see the new texture once this one has submitted it.
  glFlush();
  fonts_.atlas()->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(font_texture_)));
}

void WindowSystem::refresh_fonts() {
  if (fonts_.rebuild_if_needed()) upload_font_texture();
}

void WindowSystem::draw(const app::App& app, WindowId id, std::vector<app::Message>& out,
                        Image* capture) {
  NativeWindow* w = find(id);
  if (w == nullptr) return;
  if (font_texture_ == 0) refresh_fonts();
  SDL_GL_MakeCurrent(w->window, w->gl);
  ImGui::SetCurrentContext(w->imgui);
  if (w->style_scale != ui_scale_) {
    view::apply_neutral_style(ui_scale_);
    ImGui::GetStyle().AntiAliasedLines = settings_.antialiasing;
    ImGui::GetStyle().AntiAliasedFill = settings_.antialiasing;
    w->style_scale = ui_scale_;
  }
  ImGuiIO& io = ImGui::GetIO();
  io.FontDefault = static_cast<ImFont*>(fonts_.default_font().font);

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The backend points the atlas at a texture of its own context; ours is the shared one.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(font_texture_)));
  ImGui::NewFrame();

  w->memory.begin_frame(monotonic_now());
  view::ViewContext ctx{.window = id, .memory = w->memory, .fonts = fonts_, .out = out};
  view::view(app, id, ctx);
  w->memory.end_frame();

  ImGui::Render();
  int fb_width = 0;
  int fb_height = 0;
  SDL_GL_GetDrawableSize(w->window, &fb_width, &fb_height);
  glViewport(0, 0, fb_width, fb_height);
  glClearColor(0.106f, 0.114f, 0.129f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

  if (capture != nullptr) {
    capture->width = fb_width;
    capture->height = fb_height;
    capture->rgba.assign(static_cast<std::size_t>(fb_width) * fb_height * 4, 0);
    std::vector<std::uint8_t> raw(capture->rgba.size());
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, fb_width, fb_height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const std::size_t row = static_cast<std::size_t>(fb_width) * 4;
    for (int y = 0; y < fb_height; ++y) {
      std::memcpy(capture->rgba.data() + static_cast<std::size_t>(y) * row,
                  raw.data() + static_cast<std::size_t>(fb_height - 1 - y) * row, row);
    }
  }
  SDL_GL_SwapWindow(w->window);
  w->wants_text_input = io.WantTextInput;
}

void WindowSystem::toggle_maximize(WindowId id) {
  NativeWindow* w = find(id);
  if (w == nullptr) return;
  if (SDL_GetWindowFlags(w->window) & SDL_WINDOW_MAXIMIZED) {
    SDL_RestoreWindow(w->window);
  } else {
    SDL_MaximizeWindow(w->window);
  }
}

}  // namespace vantrell::gui::runtime
