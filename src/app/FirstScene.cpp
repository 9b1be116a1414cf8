#include "app/FirstScene.h"

#include "app/App.h"
#include "app/SceneDefaults.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace Aisles {

bool FirstScene::Open(const Options& options, std::string& error) {
    Engine::GameObject* boot = Engine::GameObject::Create("Managers");
    Engine::DontDestroyOnLoad(boot);
    // Until a map is loaded, the scene shows a neutral stage rather than nothing.
    SceneDefaults::Build();
    return true;
}

void FirstScene::Close() {}

void FirstScene::FillSummary(RunSummary& summary) const {}

}  // namespace Aisles
