#include "app/FirstScene.h"

#include "app/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsStore.h"

namespace Aisles {

struct FirstScene::Impl {
    Engine::PrefsStore store;
    bool open = false;
};

FirstScene::FirstScene() : impl(std::make_unique<Impl>()) {}
FirstScene::~FirstScene() { Close(); }

bool FirstScene::Open(const Options& options, std::string& error) {
    Engine::PrefsOpenResult opened = impl->store.Open(Engine::Paths::SaveDir());
    if (!opened) {
        error = opened.error;
        return false;
    }
    impl->open = true;
    Engine::PlayerPrefs::SetStore(&impl->store);
    Engine::PrefsStore* store = &impl->store;
    Engine::Runtime::Get().AddHook(Engine::FramePhase::StoreCommit, [store] { store->Commit(); });

    Engine::GameObject* managers = Engine::GameObject::Create("Managers");
    Engine::DontDestroyOnLoad(managers);
    return true;
}

void FirstScene::Close() {
    if (!impl->open) return;
    impl->open = false;
    impl->store.Close();
    Engine::PlayerPrefs::SetStore(nullptr);
}

void FirstScene::FillSummary(RunSummary& summary) const {}

}  // namespace Aisles
