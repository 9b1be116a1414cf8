#pragma once
// Turns the canvases into the frame's UI list: layers in sorting order, each tree parent first
// and children in sibling order (so later siblings draw on top), with canvas-group alpha
// multiplied down the tree and masks clipping what lies under them. Lays the UI out first if
// anything changed. Allocation-free once the frame's lists have grown.
#include "platform/render/RenderFrame.h"

namespace Engine::UI {

class UIRenderer {
public:
    // Appends to frame.ui (and frame.textBuffer); the world part of the frame is left alone.
    static void BuildUI(Render::RenderFrame& frame);
};

}  // namespace Engine::UI
