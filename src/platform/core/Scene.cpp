/*
 * Forwards the scene calls to the single Runtime, which holds the active scene, the load queue and
 * the resolvers, so SceneManager itself keeps no state.
 */
#include "platform/core/Scene.h"

#include "platform/core/Runtime.h"

namespace Engine {

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Runtime::Get().QueueSceneLoad(name);
}
Scene* SceneManager::GetActiveScene() {
    return Runtime::Get().ActiveScene();
}
void SceneManager::AddResolver(SceneResolver resolver) {
    Runtime::Get().AddResolver(std::move(resolver));
}
void SceneManager::ClearResolvers() {
    Runtime::Get().ClearResolvers();
}

}  // namespace Engine
