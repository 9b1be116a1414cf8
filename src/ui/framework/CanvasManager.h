#pragma once
// A layered menu manager for the service layer: menus (templates under "UI/") open on one of
// three layers, later ones drawn above earlier ones. No screen of the game uses it; the debug
// panel derives from its empty component base.
#include <any>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace API::UI {

enum class UILayer { Menu = 0, Popup = 1, Top = 2 };
inline constexpr int kUILayerCount = 3;

class BaseUIComp : public Engine::Behaviour {};

class BaseUIMenu : public BaseUIComp {
public:
    API::UI::UILayer UILayer = API::UI::UILayer::Menu;  // the layer it opens on (authored in its template)
    std::string UIID;                                   // the name it was opened under

    virtual void Init(std::vector<std::any> initParams) {}
    // Deactivates the menu's object.
    virtual void Close();
    virtual void OnBackClick() {}
};

class CanvasManager : public Engine::Behaviour {
public:
    static inline Engine::Ref<CanvasManager> Ins;
    // The sibling index that means "no override": the menu goes last (on top of its layer).
    static constexpr int kNoOverride = 99;

    bool dontDestroyOnLoad = false;
    std::unordered_map<std::string, Engine::Ref<BaseUIMenu>> LoadedUI;
    std::vector<std::vector<Engine::Ref<BaseUIMenu>>> OpenedUI;
    std::vector<Engine::Ref<Engine::UI::RectTransform>> UILayerParents;
    std::string UIPath = "UI/";

    void Awake() override;

    void Init(const std::string& firstOpenUI, std::vector<std::any> initParams,
              const std::string& uiDataPath);
    // Null when no template has the name.
    BaseUIMenu* OpenUI(const std::string& name, std::vector<std::any> initParams = {},
                       int overrideChildIndex = kNoOverride);
    void CloseUI(BaseUIMenu* ui);
    void CloseUI(const std::string& name);
};

}  // namespace API::UI
