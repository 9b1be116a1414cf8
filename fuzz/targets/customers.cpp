// The customers kept in the store at quit (position, rotation and order lines of each), restored
// by the customer manager's own Load over an open floor, against the shipped product catalogue.
// The manager has no customer template, so nothing is spawned: everything before that runs.
#include "FuzzSupport.h"
#include "bots/CustomerManager.h"
#include "characters/ProductCatalogue.h"
#include "characters/ProductsManager.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshBuildInput.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/store/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CustomerManager* manager = nullptr;
    Fuzz::Setup([] {
        // The map's catalogue, which the order reader finds through the service registry.
        auto* products = Engine::GameObject::Create("Products", nullptr, false);
        products->AddComponent<ProductsManager>()->productDatas =
            ProductCatalogueLoader::Load(Fuzz::DataDir()).products;
        products->SetActive(true);
        // Restored positions are put back onto the mesh.
        Engine::NavMeshBuildInput floor;
        floor.AddFloorRect({0, 0, 0}, {40, 40});
        Engine::GameObject::Create("Navigation")
            ->AddComponent<Engine::NavMeshSurface>()
            ->BuildFromInput(floor);
        // Left inactive: only Load runs. Map 0's customer limits.
        manager =
            Engine::GameObject::Create("CustomerManager", nullptr, false)->AddComponent<CustomerManager>();
        manager->maxCustomerByUsedCoin = {0, 0, 80, 250, 600};
    });
    Engine::PlayerPrefs::SetString(manager->SaveKey(), Fuzz::Text(data, size));
    manager->Load();
    return 0;
}
