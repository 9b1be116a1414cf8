#include "app/FirstScene.h"

#include <filesystem>

#include "app/App.h"
#include "app/SceneDefaults.h"
#include "audio/AudioManager.h"
#include "bots/BotKinds.h"
#include "bots/ThiefKinds.h"
#include "characters/HatModels.h"
#include "characters/Player.h"
#include "characters/PlayerTemplate.h"
#include "characters/ProductCatalogue.h"
#include "characters/ProductIcons.h"
#include "characters/ProductTemplates.h"
#include "foundation/PoolObjects.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsStore.h"
#include "progression/CarKinds.h"
#include "progression/CarTemplates.h"
#include "progression/MartIncomeTemplate.h"
#include "progression/ShopGuiTemplate.h"
#include "progression/UpgradeGuiTemplate.h"
#include "progression/UpgradeKinds.h"
#include "progression/ZoneKinds.h"
#include "progression/tutorial/TutorialKinds.h"
#include "services/ServicesSetup.h"
#include "state/CatalogueLoader.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "state/PlayerSaveKeys.h"
#include "state/SplashScene.h"
#include "state/map/MapFile.h"
#include "state/map/MapKinds.h"
#include "state/map/MapNavigation.h"
#include "stations/CashierDesk.h"
#include "stations/StationKinds.h"
#include "ui/AdOverlayScreen.h"
#include "ui/GuiTemplates.h"
#include "ui/TestPanelController.h"
#include "ui/effects/ButtonScale.h"
#include "ui/framework/GUIController.h"

namespace Aisles {

namespace {
// "Map 12" -> 12; -1 for any other name.
int MapIndexOfScene(const std::string& name) {
    const std::string prefix = "Map ";
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size() || name.size() > prefix.size() + 4)
        return -1;
    int index = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        index = index * 10 + (name[i] - '0');
    }
    return index;
}
}  // namespace

void RegisterMapKinds(const std::shared_ptr<const ProductCatalogue>& products,
                      const std::vector<MapUpgradeDatas>& upgrades) {
    Maps::MapKinds::Clear();
    RegisterStationKinds(products);
    RegisterBotKinds();
    RegisterThiefKinds();
    RegisterZoneKinds(products);
    TutorialKinds::Register();
    RegisterCarKinds(products);
    UpgradeKinds::Register(upgrades);
}

struct FirstScene::Impl {
    Engine::PrefsStore store;
    bool open = false;
    int customersServed = 0;
    Engine::Event<CashierDesk*>::Token servedToken = 0;
};

FirstScene::FirstScene() : impl(std::make_unique<Impl>()) {}
FirstScene::~FirstScene() {
    Close();
}

bool FirstScene::Open(const Options& options, std::unique_ptr<Engine::AudioDevice> audioDevice,
                      std::string& error) {
    // A store that cannot be used costs the player the saving, not the game.
    if (Engine::PrefsOpenResult opened = impl->store.Open(Engine::Paths::SaveDir()); !opened)
        Engine::Log::Error("{}; playing on without saving", opened.error);
    impl->open = true;
    Engine::PlayerPrefs::SetStore(&impl->store);
    Engine::PrefsStore* store = &impl->store;
    Engine::Runtime::Get().AddHook(Engine::FramePhase::StoreCommit, [store] { store->Commit(); });

    Catalogue catalogue;
    try {
        catalogue = CatalogueLoader::Load();
    } catch (const CatalogueError& e) {
        error = e.what();
        return false;
    }
    int mapCount = static_cast<int>(catalogue.maps.size());
    HatModels::RegisterAll(catalogue.hats.Models);

    // Product kinds: their pooled templates and the station kinds that trade in them.
    std::shared_ptr<const ProductCatalogue> products;
    try {
        products = std::make_shared<ProductCatalogue>(ProductCatalogueLoader::Load());
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    ProductTemplates::RegisterAll(products->products);
    ProductIcons::RegisterAll(products->products);
    const Engine::Template* moneyTemplate = nullptr;
    for (const auto& kind : products->products)
        if (kind->IsMoney) moneyTemplate = Engine::Templates::Find(kind->templateName);
    RegisterMapKinds(products, catalogue.maps);

    // Every map's environment: its navigation, its floor, walls, light and a fallback camera, and
    // the player with the camera rig following it.
    Maps::SetEnvironmentBuilder([moneyTemplate](const Maps::MapDefinition& map, Maps::BuildContext& ctx) {
        Maps::BuildNavigation(map, ctx);
        SceneDefaults::BuildForMap(map, ctx.root->transform());
        if (Player* player =
                PlayerTemplate::Spawn(ctx.root->transform(), map.playerStart, map.playerYaw, moneyTemplate))
            player->disapearEffect = Engine::Templates::Find(CarTemplates::kDisappear);
        PlayerTemplate::ConfineCamera(ctx.root->transform(), map.floorMin, map.floorMax);
    });
    // "Map {0}" scenes come from data/maps/map{0}.json; a known map without a file yet is an empty
    // stage.
    Engine::SceneManager::AddResolver([mapCount](const std::string& name, Engine::Scene&) {
        int index = MapIndexOfScene(name);
        if (index < 0 || index >= mapCount) return false;
        if (!std::filesystem::exists(Maps::MapFilePath(index, Engine::Paths::DataDir()))) {
            SceneDefaults::Build();
            GuiTemplates::SpawnPlayGUI();
            return true;
        }
        try {
            Maps::BuildMap(Maps::LoadMapFile(index, Engine::Paths::DataDir()));
            GuiTemplates::SpawnPlayGUI();  // every map has its HUD
            return true;
        } catch (const Maps::MapError& e) {
            Engine::Log::Error("{}", e.what());
            return false;
        }
    });

    // The run-long managers: created inactive so their authored fields are set before they wake.
    auto manager = [](const char* name) { return Engine::GameObject::Create(name, nullptr, false); };
    Engine::GameObject* dataObject = manager("DataManager");
    auto* data = dataObject->AddComponent<DataManager>();
    data->needDontDestroy = true;
    catalogue.ApplyTo(*data);
    dataObject->SetActive(true);

    Engine::GameObject* gameObject = manager("GameManager");
    gameObject->AddComponent<GameManager>()->needDontDestroy = true;
    gameObject->SetActive(true);

    // The screens: their templates, and the controller that opens them (kept across maps).
    GuiTemplates::RegisterAll();
    // Every button the screens make from here on answers a press alike.
    ButtonScale::InstallForAllButtons();
    UpgradeGuiTemplate::Register();
    ShopGuiTemplate::Register();
    MartIncomeTemplate::Register();
    Engine::GameObject* guiObject = manager("GUIController");
    guiObject->AddComponent<GUIController>()->needDontDestroy = true;
    guiObject->SetActive(true);

    Engine::GameObject* poolObject = manager("PoolObjects");
    poolObject->AddComponent<PoolObjects>()->needDontDestroy = true;
    poolObject->SetActive(true);

    if (!AudioManager::Create(nullptr, std::move(audioDevice), error)) return false;
    // In a window adverts are drawn; headless they close by themselves.
    if (!options.headless) AdOverlayScreen::Create();
    API::CreateServiceManagers();
    TestPanel::Create();  // --dev only

    if (options.map) {
        if (*options.map >= mapCount) {
            error = "--map " + std::to_string(*options.map) + ": there are only " + std::to_string(mapCount) +
                    " maps";
            return false;
        }
        GameManager::Ins()->SetCurrentMapIndex(*options.map);
    } else if (int stored = GameManager::Ins()->CurrentMapIndex(); stored < 0 || stored >= mapCount) {
        // A damaged store must not strand the player on a map that does not exist.
        Engine::Log::Warn("Stored {} = {} is not a map; starting on map 0", PlayerSaveKeys::CURRENT_MAP,
                          stored);
        GameManager::Ins()->SetCurrentMapIndex(0);
    } else if (stored != 0 && !std::filesystem::exists(Maps::MapFilePath(stored, Engine::Paths::DataDir()))) {
        // A map the catalogue knows but this data folder has no file for would be an empty stage.
        Engine::Log::Warn("Stored {} = {} names a map with no file ({}); starting on map 0",
                          PlayerSaveKeys::CURRENT_MAP, stored,
                          Maps::MapFilePath(stored, Engine::Paths::DataDir()));
        GameManager::Ins()->SetCurrentMapIndex(0);
    }

    // A broken map stops the start with its message rather than hanging on the loading screen.
    int startMap = GameManager::Ins()->CurrentMapIndex();
    std::string startFile = Maps::MapFilePath(startMap, Engine::Paths::DataDir());
    if (std::filesystem::exists(startFile)) {
        try {
            Maps::ValidateMap(Maps::LoadMapFile(startMap, Engine::Paths::DataDir()));
        } catch (const Maps::MapError& e) {
            error = e.what();
            return false;
        }
    }

    Impl* state = impl.get();
    impl->servedToken = CashierDesk::OnCustomerPaid.Add([state](CashierDesk*) { ++state->customersServed; });

    Engine::GameObject::Create("SplashScene")->AddComponent<SplashScene>();
    return true;
}

void FirstScene::Close() {
    if (!impl->open) return;
    impl->open = false;
    CashierDesk::OnCustomerPaid.Remove(impl->servedToken);
    impl->store.Close();
    Engine::PlayerPrefs::SetStore(nullptr);
}

void FirstScene::FillSummary(RunSummary& summary) const {
    summary.customersServed = impl->customersServed;
    if (GameManager* game = GameManager::Ins()) summary.map = game->CurrentMapIndex();
    if (DataManager* data = DataManager::Ins()) {
        summary.coin = data->Coin();
        if (summary.map >= 0 && summary.map < data->MapCount())
            summary.zonesBought = data->GetMapProgress(summary.map);
    }
}

}  // namespace Aisles
