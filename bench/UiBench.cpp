// UI and scene drawing costs on a busy screen: a HUD of buttons and labels, a scroll list of 60
// rows laid out by a group, and 40 world-following labels that move every frame. Measured: the
// per-frame layout check when nothing changed, a full layout pass after a text change, building
// the UI draw list, a pointer raycast, and building the world part for 600 mesh renderers; each
// reports heap allocations per iteration (none are expected once the lists have grown).
// Replacing the global allocation functions trips a false positive in GCC 12.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/EngineSystems.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderFrame.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRenderer.h"
#include "ui/framework/GameSprites.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// Makes a child object under `parent` and returns its RectTransform, so a caller can add
// components through gameObject() or hang more widgets on transform().
RectTransform* Rect(Transform* parent, Vector2 amin, Vector2 amax, Vector2 pivot, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create("Widget", parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(amin, amax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// The text sits on a child of its own, anchored corner to corner with no size of its own, so it
// can be laid over a parent that already carries an Image or a Button.
Text* Label(Transform* parent, const std::string& s, float size) {
    auto* t = Rect(parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->gameObject()->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(size);
    t->outlineWidth = 2;
    return t;
}

// The scene every benchmark here runs on. It is built from process-wide engine state, so only one
// may be alive at a time; each benchmark keeps it as a local, and its destructor clears that state
// before the next one is built.
struct BusyScreen {
    // Borrowed pointers: nothing here deletes the objects, and they must not be used once the
    // destructor has reset the runtime.
    std::vector<RectTransform*> followers;
    Text* coins = nullptr;
    // A made-up clock that grows by 1/60 second per Tick, so what a frame does doesn't depend on
    // how fast the machine runs the loop.
    double realTime = 0;

    BusyScreen() {
        // Whatever an earlier scene left is cleared first, and the systems are installed before
        // the first object is created.
        ResetEngineSystems();
        Runtime::Get().Reset();
        InstallEngineSystems();
        Screen::SetSize(1080, 1920);
        const Engine::UI::SpriteAtlas& atlas = GameSprites::Atlas();
        GameObject* cgo = GameObject::Create("Canvas");
        cgo->AddComponent<CanvasScaler>();
        auto* canvas = cgo->AddComponent<Canvas>();
        Transform* root = canvas->transform();
        // HUD: a coin counter and a row of buttons.
        RectTransform* bar = Rect(root, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 120});
        bar->gameObject()->AddComponent<HorizontalLayoutGroup>()->spacing = 10;
        for (int i = 0; i < 8; ++i) {
            RectTransform* b = Rect(bar->transform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {}, {80, 80});
            auto* img = b->gameObject()->AddComponent<Image>();
            img->shape = ImageShape::RoundedRectangle;
            img->cornerRadius = 20;
            b->gameObject()->AddComponent<Button>();
            RectTransform* icon =
                Rect(b->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {60, 60});
            // Takes the first eight names in order, so SpriteNames::All must hold at least eight.
            icon->gameObject()->AddComponent<Image>()->SetSprite(atlas.Find(SpriteNames::All[size_t(i)]));
        }
        // Kept in a field because BM_LayoutPassAfterTextChange swaps this text to make the layout
        // dirty. It sits inside the bar's layout group, next to the buttons.
        coins = Label(bar->transform(), "1250", 46);
        // A list of 60 rows in a scroll view.
        RectTransform* view = Rect(root, {0.1f, 0.2f}, {0.9f, 0.8f}, {0.5f, 0.5f}, {}, {});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        RectTransform* content = Rect(view->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 100});
        auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
        list->spacing = 8;
        list->padding = {10, 10, 10, 10};
        list->childForceExpandWidth = true;
        // Lets the list grow to the height its rows ask for: 60 rows of 90, 59 gaps of 8 and 10 of
        // padding at top and bottom make 5892, so most rows lie outside the view.
        content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        for (int i = 0; i < 60; ++i) {
            RectTransform* row = Rect(content->transform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {}, {10, 10});
            row->gameObject()->AddComponent<Image>();
            row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 90;
            row->gameObject()->AddComponent<Button>();
            Label(row->transform(), "Upgrade " + std::to_string(i), 30);
            // Stretched along the bottom edge of the row, 40 narrower than it and 8 above the
            // edge.
            RectTransform* fill = Rect(row->transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-40, 12});
            auto* f = fill->gameObject()->AddComponent<Image>();
            f->type = ImageType::Filled;
            f->fillMethod = FillMethod::Horizontal;
            // Amounts run from 0 to 0.9 and repeat every ten rows: row 37 gets 0.7, and rows 0,
            // 10, 20 and so on are empty.
            f->fillAmount = (i % 10) / 10.0f;
        }
        // World-following labels.
        for (int i = 0; i < 40; ++i) {
            RectTransform* tag = Rect(root, {0, 0}, {0, 0}, {0.5f, 0.5f}, {}, {120, 50});
            Label(tag->transform(), std::to_string(i * 25), 32);
            followers.push_back(tag);
        }
        // The world: 600 shapes and a camera.
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        for (int i = 0; i < 600; ++i) {
            GameObject* go = GameObject::Create("Shape");
            // A grid of 30 columns by 20 lines, one unit apart. The integer division picks the
            // line: shape 65 stands at x 5, z 2.
            go->transform()->SetPosition({float(i % 30), 0, float(i / 30)});
            auto* r = go->AddComponent<MeshRenderer>(Render::PrimitiveKind::RoundedBox, Color::white());
            // Every fourth shape casts a shadow, 150 of the 600.
            r->castShadow = (i % 4) == 0;
        }
        // Runs one frame so that the first layout is done before anything is measured.
        // BM_LayoutCheckWhenClean has no warm-up of its own and relies on this.
        Tick();
    }
    ~BusyScreen() {
        ResetEngineSystems();
        Runtime::Get().Reset();
    }
    void Tick() {
        realTime += 1.0 / 60.0;
        Runtime::Get().Tick(1.0f / 60.0f, realTime);
    }
    // Moves each label one unit right per frame and wraps it: x stays within 100 to 899, while y
    // depends only on the label. At frame 795, label 3 gets (795 + 21) % 800 = 16, so x 116 and y
    // 390. As long as `frame` goes up by one, every label really changes position at each call.
    void MoveFollowers(int frame) {
        for (size_t i = 0; i < followers.size(); ++i)
            followers[i]->transform()->SetPosition(
                {float(100 + (frame + i * 7) % 800), float(300 + i * 30), 0});
    }
};

void BM_LayoutCheckWhenClean(benchmark::State& state) {
    BusyScreen screen;
    uint64_t passes = LayoutRebuilder::PassCount();
    uint64_t before = BenchAllocations::Count();
    for (auto _ : state) LayoutRebuilder::Update();
    // Divided after the loop, when iterations() is the number of rounds actually run. `before` was
    // read after the scene was built, so building it isn't counted.
    state.counters["allocs/iter"] = double(BenchAllocations::Count() - before) / double(state.iterations());
    // A total for the whole run, not a rate: a single pass shows up as 1 however many iterations
    // ran.
    state.counters["passes"] = double(LayoutRebuilder::PassCount() - passes);
}
BENCHMARK(BM_LayoutCheckWhenClean);

void BM_LayoutPassAfterTextChange(benchmark::State& state) {
    BusyScreen screen;
    const char* values[] = {"1250", "1253"};
    int i = 0;
    for (int w = 0; w < 4; ++w) {
        // The index is raised first, so the first text set is "1253", which differs from the
        // "1250" the screen starts with. Four rounds end on "1250", and the measured loop carries
        // on with "1253", so each SetText brings a real change.
        screen.coins->SetText(values[++i % 2]);
        LayoutRebuilder::Update();
    }
    uint64_t before = BenchAllocations::Count();
    for (auto _ : state) {
        screen.coins->SetText(values[++i % 2]);
        LayoutRebuilder::Update();
    }
    state.counters["allocs/iter"] = double(BenchAllocations::Count() - before) / double(state.iterations());
}
BENCHMARK(BM_LayoutPassAfterTextChange);

void BM_BuildUiList(benchmark::State& state) {
    BusyScreen screen;
    Render::RenderFrame frame;
    int f = 0;
    // The same frame object is filled again and again, so these rounds can grow its lists before
    // allocations are counted. `f` runs on into the measured loop to keep the labels moving.
    for (int w = 0; w < 4; ++w) {
        screen.MoveFollowers(f++);
        frame.Clear();
        UIRenderer::BuildUI(frame);
    }
    uint64_t before = BenchAllocations::Count();
    for (auto _ : state) {
        screen.MoveFollowers(f++);
        frame.Clear();
        UIRenderer::BuildUI(frame);
    }
    state.counters["allocs/iter"] = double(BenchAllocations::Count() - before) / double(state.iterations());
    state.counters["items"] = double(frame.ui.size());
}
BENCHMARK(BM_BuildUiList);

void BM_PointerRaycast(benchmark::State& state) {
    BusyScreen screen;
    EventSystem& es = EventSystem::Current();
    uint64_t before = BenchAllocations::Count();
    float y = 600;
    for (auto _ : state) {
        benchmark::DoNotOptimize(es.Raycast({540, y}));
        // Sweeps up the middle of the scroll view in steps of 7. From 600 it reaches 1398, then
        // 1405, which is still cast before the next step returns to 600: 116 positions in all,
        // inside the view's 384 to 1536.
        y = y > 1400 ? 600 : y + 7;
    }
    state.counters["allocs/iter"] = double(BenchAllocations::Count() - before) / double(state.iterations());
}
BENCHMARK(BM_PointerRaycast);

void BM_BuildSceneFrame(benchmark::State& state) {
    BusyScreen screen;
    Render::RenderFrame frame;
    // The first build grows the frame's lists, so it is kept out of the count.
    SceneRenderer::BuildFrame(frame, 1080, 1920);
    uint64_t before = BenchAllocations::Count();
    for (auto _ : state) SceneRenderer::BuildFrame(frame, 1080, 1920);
    state.counters["allocs/iter"] = double(BenchAllocations::Count() - before) / double(state.iterations());
    state.counters["meshes"] = double(frame.meshes.size());
}
BENCHMARK(BM_BuildSceneFrame);

// A whole headless frame of the busy screen with the followers moving (layout check, scroll
// view update, button updates), without drawing.
void BM_HeadlessFrame(benchmark::State& state) {
    BusyScreen screen;
    int f = 0;
    // Ten moving frames come first, so that buffers which grow on first use have done so before
    // counting starts.
    for (int w = 0; w < 10; ++w) {
        screen.MoveFollowers(f++);
        screen.Tick();
    }
    uint64_t before = BenchAllocations::Count();
    for (auto _ : state) {
        screen.MoveFollowers(f++);
        screen.Tick();
    }
    state.counters["allocs/iter"] = double(BenchAllocations::Count() - before) / double(state.iterations());
}
BENCHMARK(BM_HeadlessFrame);

}  // namespace
