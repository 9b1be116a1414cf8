// CPU side of drawing: what the game pays per frame before the GPU sees anything.
#include <benchmark/benchmark.h>

#include "app/DemoFrame.h"
#include "platform/render/FontSet.h"
#include "platform/render/RenderFrame.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

const FontSet& Fonts() {
    static FontSet* fonts = [] {
        auto* f = new FontSet();
        f->Load();
        return f;
    }();
    return *fonts;
}

// Filling the demo frame's draw list (about 230 meshes, 70 UI items) into a kept frame.
void BM_BuildDemoFrame(benchmark::State& state) {
    RenderFrame frame;
    for (auto _ : state) {
        BuildDemoFrame(frame, Fonts(), 720, 1280);
        benchmark::DoNotOptimize(frame.meshes.data());
    }
}
BENCHMARK(BM_BuildDemoFrame);

// One follower label: project a world point and lay out an outlined price.
void BM_ProjectAndLayOutLabel(benchmark::State& state) {
    RenderFrame frame;
    BuildDemoFrame(frame, Fonts(), 720, 1280);
    std::vector<GlyphQuad> glyphs;
    TextLayoutParams p;
    p.size = 40;
    float x = 0;
    for (auto _ : state) {
        Vector3 s = frame.camera.WorldToScreenPoint({x, 1.5f, 3});
        p.box = {s.x, s.y, 0, 0};
        glyphs.clear();
        Fonts().Layout("1,250", p, glyphs);
        benchmark::DoNotOptimize(glyphs.data());
        x = x > 3 ? 0 : x + 0.01f;
    }
}
BENCHMARK(BM_ProjectAndLayOutLabel);

// Measuring a wrapped paragraph, as layout groups and content size fitters do.
void BM_MeasureWrappedText(benchmark::State& state) {
    TextLayoutParams p;
    p.box = {0, 0, 420, 400};
    p.size = 26;
    p.wrap = true;
    for (auto _ : state) {
        TextSize t = Fonts().Measure(
            "Customers walk in with a shopping list, take products from the shelves and "
            "queue at the cashier desk to pay.",
            p);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_MeasureWrappedText);

}  // namespace
