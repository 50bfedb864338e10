// CPU cost of one whole frame of the main window with an empty tab: ImGui's frame, the view
// and the draw lists, without a GPU (no back end: NewFrame, view, Render).
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdint>
#include <vector>

#include "src/gui/app/update.h"
#include "src/gui/runtime/font_manager.h"
#include "src/gui/runtime/resources.h"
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

}  // namespace
