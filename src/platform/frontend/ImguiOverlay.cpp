/*
 * Draws the developer window over a finished game frame and decides which mouse events it keeps
 * from the game. Open creates the ImGui context and its GL backend, Draw runs one complete ImGui
 * frame, and Close tears both down. Draw also records whether ImGui wants the mouse, and
 * WantsEvent uses that answer for the events that arrive before the next Draw. The frame-time
 * history is shared by the whole process and fills even while the window is hidden.
 */
#include "platform/frontend/ImguiOverlay.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace Engine {

namespace {

// Frame lengths of the last couple of seconds, for the graph.
struct FrameHistory {
    // A ring buffer: next is the slot to overwrite, which is also the oldest sample once all 120
    // are filled. At 60 fps it spans 2 s.
    std::array<float, 120> ms{};
    size_t next = 0, filled = 0;
    void Add(float v) {
        ms[next] = v;
        next = (next + 1) % ms.size();
        filled = std::min(filled + 1, ms.size());
    }
    float Average() const {
        float sum = 0;
        for (size_t i = 0; i < filled; ++i) sum += ms[i];
        // Divides by the filled slots only, so the average is right from the first frames on.
        return filled ? sum / static_cast<float>(filled) : 0.0f;
    }
};
FrameHistory history;

void TreeOf(GameObject* go) {
    // The pointer serves as the ID, so objects with the same name keep separate checkboxes and
    // open states.
    ImGui::PushID(go);
    bool active = go->activeSelf();
    if (ImGui::Checkbox("##active", &active)) go->SetActive(active);
    ImGui::SameLine();
    const auto& kids = go->transform()->Children();
    ImGuiTreeNodeFlags flags = kids.empty() ? ImGuiTreeNodeFlags_Leaf : 0;
    // Greyed by the state in the hierarchy, while the checkbox shows the object's own flag: a
    // ticked object under an inactive parent is still grey.
    if (!go->activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    bool open = ImGui::TreeNodeEx(go->name().c_str(), flags, "%s  (%zu)", go->name().c_str(),
                                  go->Components().size());
    if (!go->activeInHierarchy()) ImGui::PopStyleColor();
    if (open) {
        for (Transform* c : kids) TreeOf(c->gameObject());
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void SceneTree(const char* label, Scene* scene) {
    if (!scene) return;
    if (!ImGui::TreeNodeEx(label, ImGuiTreeNodeFlags_DefaultOpen, "%s  [%s, %zu roots]", label,
                           scene->name().c_str(), scene->Roots().size()))
        return;
    // Copy: a checkbox may change what the scene holds.
    std::vector<GameObject*> roots = scene->Roots();
    for (GameObject* go : roots) TreeOf(go);
    ImGui::TreePop();
}

}  // namespace

ImguiOverlay::ImguiOverlay() = default;

ImguiOverlay::~ImguiOverlay() {
    Close();
}

bool ImguiOverlay::Open(bool gles) {
    if (started) return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written next to the game
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(1.5f);
    io.FontGlobalScale = 1.5f;
    if (!ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core")) {
        Log::Warn("Developer overlay unavailable: its renderer did not start");
        // The context goes too, so a failed Open leaves nothing behind and Close has nothing to
        // do.
        ImGui::DestroyContext();
        return false;
    }
    started = true;
    return true;
}

void ImguiOverlay::Close() {
    if (!started) return;
    // The backend keeps its data in the context, so it has to shut down first.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
    started = false;
}

bool ImguiOverlay::WantsEvent(const WindowEvent& e) {
    if (!started || !visible || e.pointerId != 0) return false;
    switch (e.type) {
        case WindowEvent::Type::PointerDown:
            // The owner of a press is settled when the button goes down. Moves and the release
            // then follow it even if the pointer leaves the window, so the game never sees half of
            // a drag.
            ownsPress = wantsPointer;
            return ownsPress;
        case WindowEvent::Type::PointerMove:
            return ownsPress;
        case WindowEvent::Type::PointerUp: {
            bool owned = ownsPress;
            ownsPress = false;
            return owned;
        }
        default:
            return false;
    }
}

void ImguiOverlay::Draw(int width, int height, double frameSeconds) {
    history.Add(static_cast<float>(frameSeconds * 1000.0));
    if (!started || !visible) {
        // A hidden overlay must not go on claiming the mouse from its last visible frame.
        wantsPointer = false;
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // ImGui requires a positive time step, so a zero interval, as on the first frame, becomes 1/60
    // s.
    io.DeltaTime = frameSeconds > 0 ? static_cast<float>(frameSeconds) : 1.0f / 60.0f;
    // The mouse straight from SDL: the window only reports motion while a button is held, and
    // the overlay wants hovering too.
    int mx = 0, my = 0, ww = width, wh = height;
    Uint32 buttons = SDL_GetMouseState(&mx, &my);
    if (SDL_Window* w = SDL_GL_GetCurrentWindow()) SDL_GetWindowSize(w, &ww, &wh);
    // SDL gives the mouse in window units, but ImGui works here in drawable pixels. For a 360-wide
    // window with a 720-wide drawable, x = 100 becomes 200.
    float sx = ww > 0 ? static_cast<float>(width) / ww : 1.0f,
          sy = wh > 0 ? static_cast<float>(height) / wh : 1.0f;
    io.MousePos = ImVec2(mx * sx, my * sy);
    io.MouseDown[0] = (buttons & SDL_BUTTON_LMASK) != 0;

    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(std::min(560.0f, width - 20.0f), std::min(760.0f, height - 20.0f)),
                             ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin("Developer (F1)")) {
        float avg = history.Average();
        ImGui::Text("Frame %.2f ms (%.0f fps), %d frames, game time %.1f s", avg,
                    avg > 0 ? 1000.0f / avg : 0.0f, Time::frameCount(), Time::time());
        // Passing next as the offset starts the plot at the oldest sample, so new frames enter on
        // the right.
        ImGui::PlotLines("##frames", history.ms.data(), static_cast<int>(history.ms.size()),
                         static_cast<int>(history.next), nullptr, 0.0f, 50.0f, ImVec2(-1, 60));
        float scale = Time::timeScale();
        if (ImGui::SliderFloat("time scale", &scale, 0.0f, 4.0f, "%.2f")) Time::SetTimeScale(scale);
        const std::pair<const char*, float> presets[] = {
            {"pause", 0.0f}, {"x0.5", 0.5f}, {"x1", 1.0f}, {"x2", 2.0f}, {"x4", 4.0f}};
        for (size_t i = 0; i < std::size(presets); ++i) {
            if (i > 0) ImGui::SameLine();
            if (ImGui::Button(presets[i].first)) Time::SetTimeScale(presets[i].second);
        }
        ImGui::Separator();
        SceneTree("Scene", Runtime::Get().ActiveScene());
        SceneTree("Kept across loads", Runtime::Get().PersistentScene());
    }
    // End must follow Begin even when Begin returns false for a collapsed window.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // The backend sets state an ES context does not know (polygon modes and the like); drop
    // those errors so they are not taken for the game's own.
    while (glGetError() != GL_NO_ERROR) {
    }
    wantsPointer = io.WantCaptureMouse;
}

}  // namespace Engine
