/*
 * Builds a stretched root with one child per layer, then loads, places and closes menus under
 * those children. Awake has to run before a menu opens, because it fills UILayerParents and
 * OpenedUI, which are both indexed by the layer's number. LoadedUI keeps each menu by name for
 * reuse, while OpenedUI tracks what is open; closing removes a menu only from the latter.
 */
#include "ui/framework/CanvasManager.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace API::UI {

namespace {
// The order must match the values of UILayer: Popup is 1, so its parent is UILayerParents[1]. It
// also sets the sibling order, which puts Top above the others.
constexpr const char* kLayerNames[kUILayerCount] = {"Menu", "Popup", "Top"};

// Anchors at the parent's corners with zero offsets make the child fill its parent and follow its
// size.
Engine::UI::RectTransform* StretchedChild(const char* name, Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    Engine::UI::RectTransform* r = Engine::UI::RectTransform::Ensure(go);
    go->transform()->SetLocalScale(Engine::Vector3::one());
    r->SetAnchors({0, 0}, {1, 1});
    r->SetOffsetMin({0, 0});
    r->SetOffsetMax({0, 0});
    return r;
}
}  // namespace

void BaseUIMenu::Close() {
    gameObject()->SetActive(false);
}

void CanvasManager::Awake() {
    Engine::UI::RectTransform* root = StretchedChild("UI", transform());
    for (const char* layer : kLayerNames) {
        UILayerParents.emplace_back(StretchedChild(layer, root->transform()));
        OpenedUI.emplace_back();
    }
    if (dontDestroyOnLoad) {
        if (Ins && Ins.Get() != this) {
            Engine::Object::Destroy(gameObject());
            return;
        }
        Ins = Engine::Ref<CanvasManager>(this);
        Engine::DontDestroyOnLoad(gameObject());
    } else {
        Ins = Engine::Ref<CanvasManager>(this);
    }
}

void CanvasManager::Init(const std::string& firstOpenUI, std::vector<std::any> initParams,
                         const std::string& uiDataPath) {
    // Set before OpenUI, which joins this path and the name to find the template.
    UIPath = uiDataPath;
    OpenUI(firstOpenUI, std::move(initParams), kNoOverride);
}

BaseUIMenu* CanvasManager::OpenUI(const std::string& name, std::vector<std::any> initParams,
                                  int overrideChildIndex) {
    BaseUIMenu* menu = nullptr;
    auto placeAndInit = [&](BaseUIMenu* m) {
        if (overrideChildIndex == kNoOverride)
            m->transform()->SetAsLastSibling();
        else {
            Engine::Log::Info("OverrideIndex {}", overrideChildIndex);
            m->transform()->SetSiblingIndex(overrideChildIndex);
        }
        m->Init(std::move(initParams));
    };
    // An entry whose menu has been destroyed fails the second test, so the menu is built again and
    // the entry replaced.
    if (auto it = LoadedUI.find(name); it != LoadedUI.end() && it->second) {
        menu = it->second.Get();
        menu->gameObject()->SetActive(true);
        placeAndInit(menu);
    } else {
        const Engine::Template* tmpl = Engine::Resources::Load(UIPath + name);
        if (!tmpl) {
            Engine::Log::Error("No UI template {}{}", UIPath, name);
            return nullptr;
        }
        // The layer comes from the template, so build it first, then move it under its layer.
        Engine::GameObject* go = Engine::Instantiate(*tmpl, UILayerParents[0].Get()->transform());
        menu = go->GetComponent<BaseUIMenu>();
        if (!menu) {
            Engine::Object::Destroy(go);
            return nullptr;
        }
        go->transform()->SetParent(UILayerParents[static_cast<int>(menu->UILayer)].Get()->transform());
        LoadedUI[name] = Engine::Ref<BaseUIMenu>(menu);
        placeAndInit(menu);
        // Set after Init, so a menu opened for the first time can't rely on this name inside Init.
        menu->UIID = name;
    }
    OpenedUI[static_cast<int>(menu->UILayer)].emplace_back(menu);
    return menu;
}

void CanvasManager::CloseUI(BaseUIMenu* ui) {
    auto& list = OpenedUI[static_cast<int>(ui->UILayer)];
    auto it = std::find_if(list.begin(), list.end(),
                           [ui](const Engine::Ref<BaseUIMenu>& m) { return m.Get() == ui; });
    if (it == list.end()) {
        Engine::Log::Error("No Opened UI Name {}", ui->UIID);
        return;
    }
    ui->Close();
    list.erase(it);
}

void CanvasManager::CloseUI(const std::string& name) {
    // Layers are searched from Menu to Top, and the first match is closed.
    for (auto& list : OpenedUI)
        for (auto& m : list)
            if (m && m->UIID == name) {
                // This erases from the list being looped over, so the loop has to end right after
                // it.
                CloseUI(m.Get());
                return;
            }
    Engine::Log::Error("No Opened UI Name {}", name);
}

}  // namespace API::UI
