// The cost of one frame of the main window with an empty tab: the CPU side alone (ImGui's
// frame, the view and the draw lists, no back end), and the whole frame in a real window with
// its renderer (under Xvfb, Mesa's software renderer, whose threads count in the process CPU
// time). Also the tick handler on an idle App.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdint>
#include <vector>

#include "src/gui/app/tick_handler.h"
#include "src/gui/app/update.h"
#include "src/gui/runtime/font_manager.h"
#include "src/gui/runtime/launch.h"
#include "src/gui/runtime/resources.h"
#include "src/gui/runtime/window_system.h"
#include "src/gui/view/style.h"
#include "src/gui/view/view.h"

namespace {

using namespace vantrell;
using namespace vantrell::gui;

void BM_MainWindowFrameEmptyTab(benchmark::State& state) {
  runtime::FontManager fonts;
  if (auto dir = runtime::find_resources_dir()) (void)fonts.load_shipped_faces(*dir / "fonts");
  fonts.set_default_key(widget::FontKey{});
  fonts.rebuild_if_needed();

  ImGuiContext* ctx = ImGui::CreateContext(fonts.atlas());
  ImGui::SetCurrentContext(ctx);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(1280, 800);
  io.DeltaTime = 1.0f / 60.0f;
  view::apply_neutral_style(1.0f);

  app::App app = app::app_new(app::BootState{});
  (void)app::update(app, app::MainWindowOpened{1, Size{1280, 800}});
  widget::ViewMemory memory;
  std::vector<app::Message> out;

  auto frame = [&] {
    fonts.atlas()->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(1)));
    io.FontDefault = static_cast<ImFont*>(fonts.default_font().font);
    ImGui::NewFrame();
    memory.begin_frame(monotonic_now());
    view::ViewContext vc{.window = 1, .memory = memory, .fonts = fonts, .out = out};
    view::view(app, 1, vc);
    memory.end_frame();
    ImGui::Render();
    out.clear();
  };
  // Warm up: the fonts the view asks for are added between frames.
  frame();
  fonts.rebuild_if_needed();
  frame();

  std::int64_t vertices = 0;
  for (auto _ : state) {
    frame();
    vertices += ImGui::GetDrawData()->TotalVtxCount;
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
  state.counters["vertices/frame"] =
      static_cast<double>(vertices) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  ImGui::DestroyContext(ctx);
}
BENCHMARK(BM_MainWindowFrameEmptyTab);

// One whole frame drawn into a 1280x800 window and swapped: view, draw lists, the renderer's
// clear and triangles, the swap. Process CPU time includes the renderer's worker threads.
void BM_MainWindowFrameRendered(benchmark::State& state) {
  runtime::WindowSystem windows(runtime::default_gui_settings());
  if (auto ok = windows.init(); !ok) {
    state.SkipWithError("no display");
    return;
  }
  auto id = windows.open_window(Size{1280, 800}, "bench");
  if (!id) {
    state.SkipWithError("no window");
    return;
  }
  app::App app = app::app_new(app::BootState{});
  (void)app::update(app, app::MainWindowOpened{*id, Size{1280, 800}});
  std::vector<app::Message> out;
  for (int i = 0; i < 3; ++i) {
    windows.draw(app, *id, out);
    windows.refresh_fonts();
  }
  for (auto _ : state) {
    windows.draw(app, *id, out);
    out.clear();
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
  state.SetLabel(windows.renderer());
}
BENCHMARK(BM_MainWindowFrameRendered)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The tick handler on an App with no panes: its fixed cost per tick.
void BM_TickHandlerIdle(benchmark::State& state) {
  app::App app = app::app_new(app::BootState{});
  for (auto _ : state) {
    app::Task task = app::handle_tick(app);
    benchmark::DoNotOptimize(task);
  }
}
BENCHMARK(BM_TickHandlerIdle);

}  // namespace
