/*
 * Runs the hat shop: one tile per hat, unlocked with coins or an advert, and a preview of the hat
 * being worn. ShopGUI makes the tiles once and keeps at most one of them as the selected tile,
 * while HatItem handles presses and unlocking. A selection travels from HatItem::Select to the
 * store and the static hat event, which updates the preview, and then through OnSelected back to
 * the shop, which deselects the previous tile.
 */
#include "progression/ShopGUI.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/ui/SpriteAtlas.h"
#include "services/AdManager.h"
#include "state/DataManager.h"

using Engine::UI::Button;

// ---- HatItem ----

void HatItem::Awake() {
    if (!m_Button) m_Button = gameObject()->GetComponent<Button>();
    if (Button* b = m_Button.Get()) b->onClick.Add(this, &HatItem::OnClick);
}

void HatItem::SetUp(std::shared_ptr<HatData> data) {
    currentData = std::move(data);
    const HatData* hat = currentData.get();
    if (!hat) return;
    const Engine::UI::Sprite* picture =
        hat->Avatar.empty() ? nullptr : Engine::UI::SpriteAtlas::Default().Find(hat->Avatar);
    if (Engine::UI::Image* icon = iconImage.Get()) {
        icon->gameObject()->SetActive(picture != nullptr);
        if (picture) {
            icon->SetSprite(picture);
            icon->SetNativeSize();
        }
    }
    // The 3D model stands in only when no picture was found; otherwise its hat is cleared so the
    // two do not overlap.
    if (PlayerSkinController* model = modelHolder.Get())
        model->ChangeHat(picture ? nullptr : currentData.get());
    if (Engine::UI::Text* t = coinValueText.Get()) t->SetText(std::to_string(hat->Cost));
    if (Engine::UI::Text* t = nameText.Get()) t->SetText(hat->Name);
    if (Engine::GameObject* g = coinGroup.Get()) g->SetActive(false);
    if (Engine::GameObject* g = adsGroup.Get()) g->SetActive(false);
    DataManager* store = DataManager::Ins();
    // For the hat already worn this runs the full selection, so the shop must be listening before
    // SetUp is called.
    Select(store && store->SelectedHatID() == hat->ID);
    // Both badges were hidden above, so an owned hat shows neither, and a locked one shows the
    // advert badge or, for any other unlock type, the price.
    if (!hat->IsUnlocked()) {
        Engine::GameObject* badge =
            hat->UnlockType == HatUnlockType::WatchAds ? adsGroup.Get() : coinGroup.Get();
        if (badge) badge->SetActive(true);
    }
}

void HatItem::Select(bool isSelect) {
    if (Engine::GameObject* frame = SelectedFrame.Get()) frame->SetActive(isSelect);
    // Only the change from unselected to selected is announced. Pressing the selected tile again,
    // or deselecting one, just updates the frame.
    const bool becomesSelected = isSelect && !isSelected;
    // Set before the events below, so a listener that selects this tile again does not announce it
    // twice.
    isSelected = isSelect;
    if (!becomesSelected || !currentData) return;
    DataManager::OnCurrentHatChange.Invoke(currentData.get());
    if (DataManager* store = DataManager::Ins()) store->SetSelectedHatID(currentData->ID);
    OnSelected.Invoke(this);
}

void HatItem::OnClick() {
    const HatData* hat = currentData.get();
    if (!hat) return;
    if (hat->IsUnlocked())
        Select(true);
    else if (hat->UnlockType == HatUnlockType::WatchAds)
        UnlockByAds();
    else
        UnlockByCoin();
}

void HatItem::UnlockByCoin() {
    const HatData* hat = currentData.get();
    DataManager* store = DataManager::Ins();
    if (!hat || !store || hat->IsUnlocked()) return;
    // A shortfall leaves the hat locked; the data store raises its money warning.
    if (store->UseCoin(hat->Cost)) Unlock();
}

void HatItem::UnlockByAds() {
    // waitingForAdvert stops repeated presses from asking for a second advert before the first has
    // reported back.
    if (!currentData || currentData->IsUnlocked() || waitingForAdvert) return;
    API::Ads::AdManager* ads = API::Ads::AdManager::Ins();
    if (!ads) {
        Unlock();
        return;
    }
    waitingForAdvert = true;
    Engine::Ref<HatItem> self(this);
    // Shares ownership of the hat data, so the reward can be given even if the tile is destroyed
    // or set to another hat meanwhile.
    std::shared_ptr<HatData> watchedFor = currentData;
    ads->ShowRewardedVideo(API::Ads::AdPlacement::GET_HAT, [self, watchedFor](bool success) {
        HatItem* tile = self.Get();
        if (tile) tile->waitingForAdvert = false;
        if (!success) return;
        if (tile && tile->currentData == watchedFor)
            tile->Unlock();
        else
            watchedFor->SetIsUnlocked(true);  // the tile went away; the hat was still earned
    });
}

void HatItem::Unlock() {
    if (!currentData) return;
    currentData->SetIsUnlocked(true);
    // A hat just unlocked is put on at once.
    Select(true);
    if (Engine::GameObject* g = coinGroup.Get()) g->SetActive(false);
    if (Engine::GameObject* g = adsGroup.Get()) g->SetActive(false);
}

// ---- ShopGUI ----

void ShopGUI::Open(std::vector<std::any> initParams, std::function<void()> finish) {
    BaseGUI::Open(std::move(initParams), std::move(finish));
    Start();
}

void ShopGUI::Start() {
    // Open calls this every time, and a second run would duplicate the tiles and listeners.
    if (started) return;
    started = true;
    FirstSetUp();
    if (Button* close = CloseButton.Get()) {
        Engine::Ref<ShopGUI> self(this);
        close->onClick.Add([self] {
            if (self) self->Close();
        });
    }
    DataManager::OnCurrentHatChange.Add(this, &ShopGUI::OnSkinChange);
    // The selected tile announced its hat during FirstSetUp, before this screen was listening, so
    // the preview is brought up to date by hand.
    if (DataManager* store = DataManager::Ins()) OnSkinChange(store->SelectedHat());
}

void ShopGUI::OnDestroy() {
    // The hat event is static and outlives the screen, so the listener has to be taken off here.
    DataManager::OnCurrentHatChange.Remove(this, &ShopGUI::OnSkinChange);
    for (auto& i : hatItems)
        if (HatItem* item = i.Get()) item->OnSelected.Remove(this, &ShopGUI::OnSelectHatItem);
}

void ShopGUI::FirstSetUp() {
    DataManager* store = DataManager::Ins();
    if (!store || !hatItemTemplate) return;
    for (const auto& hat : store->ListHatData().Datas) {
        Engine::GameObject* go = Engine::Instantiate(*hatItemTemplate, itemParent.Get());
        auto* item = go ? go->GetComponent<HatItem>() : nullptr;
        if (!item) {
            Engine::Log::Error("ShopGUI: the tile template has no HatItem");
            return;
        }
        go->SetName("HatItem" + std::to_string(hatItems.size()));
        hatItems.emplace_back(item);
        // Subscribed before SetUp, which can raise OnSelected straight away; otherwise the shop
        // would not know its first selected tile.
        item->OnSelected.Add(this, &ShopGUI::OnSelectHatItem);
        item->SetUp(hat);
    }
}

void ShopGUI::OnSelectHatItem(HatItem* item) {
    // Deselecting raises no event, so this does not loop. Picking hat B while A is worn hides A's
    // frame here and then remembers B.
    if (HatItem* before = selectedHatItem.Get(); before && before != item) before->Select(false);
    selectedHatItem = item;
}

void ShopGUI::OnSkinChange(HatData* hat) {
    if (PlayerSkinController* preview = playerSkinController.Get()) preview->ChangeHat(hat);
}
