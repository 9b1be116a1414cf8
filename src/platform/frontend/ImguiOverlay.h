#pragma once
// The developer overlay (F1): the scene tree with active flags, frame time and a time-scale
// slider, drawn with Dear ImGui over the game. While it has the mouse, the game does not.
#include "platform/render/WindowEvent.h"

namespace Engine {

class ImguiOverlay {
public:
    ImguiOverlay();
    ~ImguiOverlay();
    ImguiOverlay(const ImguiOverlay&) = delete;
    ImguiOverlay& operator=(const ImguiOverlay&) = delete;

    // Needs the window's GL context current.
    bool Open(bool gles);
    void Close();
    void Toggle() { visible = !visible; }
    bool IsVisible() const { return visible; }
    // Whether the overlay takes this event away from the game (pointers over its windows).
    bool WantsEvent(const WindowEvent& e);
    // Draws over the current frame; frameSeconds is the last frame's length.
    void Draw(int width, int height, double frameSeconds);

private:
    bool started = false;
    bool visible = false;
    bool wantsPointer = false;  // the mouse is over an overlay window
    bool ownsPress = false;     // the mouse button went down on the overlay
};

}  // namespace Engine
