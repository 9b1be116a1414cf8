// Keeps the front-end library non-empty while its back ends are being written.
namespace Engine::FrontendAnchor {
int Present() {
    return 1;
}
}  // namespace Engine::FrontendAnchor
