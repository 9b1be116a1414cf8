#include "platform/frontend/ImguiOverlay.h"

namespace Engine {

ImguiOverlay::ImguiOverlay() = default;
ImguiOverlay::~ImguiOverlay() {
    Close();
}
bool ImguiOverlay::Open(bool) {
    return true;
}
void ImguiOverlay::Close() {}
bool ImguiOverlay::WantsEvent(const WindowEvent&) const {
    return false;
}
void ImguiOverlay::Draw(int, int, double) {}

}  // namespace Engine
