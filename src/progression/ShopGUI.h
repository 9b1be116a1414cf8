#pragma once
// The hat shop ("GUI/ShopGUI"), opened from the HUD's shop button: a grid of tiles, one per hat of
// the catalogue in its order, under a preview of the player character wearing the selected hat.
// A hat is bought once, with coins from the purse (not counted as spent in any map) or by a
// rewarded advert ("get_hat"); an owned hat is worn by tapping its tile. The worn hat's ID is
// stored at once and announced through DataManager::OnCurrentHatChange, so the player and the
// preview change hats in the same frame.
//
// The tiles are built at the screen's first frame (or first opening) and kept for the run.
#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "characters/PlayerSkinController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/ItemData.h"
#include "ui/framework/BaseGUI.h"

// One tile of the shop.
class HatItem : public Engine::Behaviour {
public:
    // Widgets.
    Engine::Ref<Engine::UI::Button> m_Button;  // the tile's own button, found at creation
    Engine::Ref<Engine::UI::Image> iconImage, bgImage;
    Engine::Ref<Engine::GameObject> SelectedFrame;
    Engine::Ref<Engine::GameObject> coinGroup;  // the price in coins
    Engine::Ref<Engine::GameObject> adsGroup;   // the advert badge
    Engine::Ref<Engine::UI::Text> coinValueText;
    Engine::Ref<Engine::UI::Text> nameText;  // may be absent
    // The tile's own copy of the hat, shown in 3D when the atlas has no picture named Avatar.
    Engine::Ref<PlayerSkinController> modelHolder;

    std::shared_ptr<HatData> currentData;
    // Raised when the tile becomes the selected one.
    Engine::Event<HatItem*> OnSelected;
    bool isSelected = false;

    HatData* CurrentData() const { return currentData.get(); }

    // Shows the hat: its picture, name and price; selected when it is the worn hat (which, the
    // first time, announces it); the price or the advert badge while it is not owned.
    void SetUp(std::shared_ptr<HatData> data);
    // Shows or hides the frame. Becoming selected wears the hat: OnCurrentHatChange, the stored
    // ID, then OnSelected. Selecting the selected tile again does nothing.
    void Select(bool isSelect);
    // The tap: an owned hat is worn; a coin hat is bought when the purse covers its cost (else the
    // data store's money warning); an advert hat is given after a completed advert, or at once
    // without an ad manager.
    void OnClick();
    void UnlockByCoin();
    void UnlockByAds();
    // Owned (stored), worn, and its badges hidden.
    void Unlock();

    void Awake() override;

private:
    bool waitingForAdvert = false;  // one advert at a time per tile
};

class ShopGUI : public BaseGUI {
public:
    // Authored.
    Engine::Ref<Engine::Transform> itemParent;
    const Engine::Template* hatItemTemplate = nullptr;
    Engine::Ref<Engine::UI::Button> CloseButton;
    Engine::Ref<PlayerSkinController> playerSkinController;  // the preview character's hat holder

    // Run time.
    Engine::Ref<HatItem> selectedHatItem;
    std::vector<Engine::Ref<HatItem>> hatItems;

    // The base open; the first opening comes before the screen's first frame and builds it.
    void Open(std::vector<std::any> initParams = {}, std::function<void()> finish = {}) override;
    // One tile per hat of the catalogue, in its order.
    void FirstSetUp();
    void OnSelectHatItem(HatItem* item);
    // The preview follows every change of the worn hat.
    void OnSkinChange(HatData* hat);

    void Start() override;
    void OnDestroy() override;

private:
    bool started = false;
};
