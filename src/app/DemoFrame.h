#pragma once
// A small, fixed mart scene built straight into a draw list: a tiled floor, shelves stocked with
// products, a cashier desk with money, two characters with blob shadows, a world-following price
// label and progress ring, the coin counter and the joystick. It shows how the draw list is
// meant to be filled and is the renderer's reference picture (screenshots, smoke runs).
#include "platform/render/FontSet.h"
#include "platform/render/RenderFrame.h"

namespace Engine::Render {

// Clears `frame` and fills it with the scene for a `width` x `height` pixel view.
void BuildDemoFrame(RenderFrame& frame, const FontSet& fonts, float width, float height);

}  // namespace Engine::Render
