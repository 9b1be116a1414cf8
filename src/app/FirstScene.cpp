#include "app/FirstScene.h"

#include "app/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace Aisles {

bool FirstScene::Open(const Options& options, std::string& error) {
    Engine::GameObject* boot = Engine::GameObject::Create("Managers");
    Engine::DontDestroyOnLoad(boot);
    return true;
}

void FirstScene::Close() {}

void FirstScene::FillSummary(RunSummary& summary) const {}

}  // namespace Aisles
