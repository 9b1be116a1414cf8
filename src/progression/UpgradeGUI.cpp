/*
 * Runs the upgrade screen: the selected tab picks one list of the current map's upgrades, and
 * reusable rows show it. Open wires the tabs and selects the first; OnSelectedTab finds the list
 * by the tab's index, and SetUpList adds, fills or hides rows. A row's button takes coins or an
 * advert, and while the row exists both ways end in UpgradeItem::Upgrade. That stores the new
 * level, redraws the row and raises OnUpgrade, to which the screen answers with a sound and by
 * hiding its popup for a while.
 */
#include "progression/UpgradeGUI.h"

#include "audio/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/SpriteAtlas.h"
#include "services/AdManager.h"
#include "state/DataManager.h"
#include "state/GameManager.h"

using Engine::UI::Button;

// ---- UpgradeTab ----

void UpgradeTab::Awake() {
    if (auto* button = gameObject()->GetComponent<Button>()) button->onClick.Add(this, &UpgradeTab::OnClick);
}

void UpgradeTab::OnClick() {
    // A tap on the tab already selected is dropped, so its list is not filled again.
    if (isSelected) return;
    isSelected = true;
    OnSelectTab.Invoke(this);
}

void UpgradeTab::ShowAsCurrent(bool current) {
    if (Engine::UI::Image* h = highlight.Get()) h->gameObject()->SetActive(current);
}

// ---- UpgradeItem ----

void UpgradeItem::Start() {
    // A second run would add the handlers twice, and one tap would then pay for two levels.
    if (wired) return;
    wired = true;
    if (Button* b = coinUpgradeButton.Get()) b->onClick.Add(this, &UpgradeItem::UpgradeByCoin);
    if (Button* b = adsUpgradeButton.Get()) b->onClick.Add(this, &UpgradeItem::UpgradeByAds);
}

void UpgradeItem::SetUp(std::shared_ptr<UpgradeData> data) {
    currentData = std::move(data);
    ResetStates();
}

void UpgradeItem::SetBG(const Engine::UI::Sprite* sprite) {
    Engine::Log::Debug("Set bg");
    if (Engine::UI::Image* bg = bgImage.Get()) {
        bg->SetSprite(sprite);
        bg->color = itemBGColor;
    }
}

void UpgradeItem::ResetStates() {
    const UpgradeData* data = currentData.get();
    if (!data) return;
    const int level = data->Level();
    // The level is also the index of the next step: with 3 entries, levels 0 to 2 have a price and
    // level 3 is the maximum. The name counts from one, so level 0 reads "Lv1".
    const int levels = static_cast<int>(data->UpgradeLevelDatas.size());
    const bool unlocked = data->IsUnlocked();
    if (Engine::UI::Image* icon = iconImage.Get()) {
        if (!data->Avatar.empty()) icon->SetSprite(Engine::UI::SpriteAtlas::Default().Find(data->Avatar));
        // A black silhouette until the upgrade is found in the mart.
        icon->color = unlocked ? Engine::Color::white() : Engine::Color(0, 0, 0, 1);
    }
    if (Engine::UI::Text* t = ownerText.Get()) t->SetText(unlocked ? data->OwnerName : "?????");
    if (Engine::UI::Text* t = nameText.Get())
        t->SetText(unlocked ? data->Name + " - Lv" + std::to_string(level + 1) : std::string("?????"));
    // Both buttons go off first, so the early return below leaves a locked or finished upgrade
    // without one, and a reused row never shows two.
    if (Button* b = coinUpgradeButton.Get()) b->gameObject()->SetActive(false);
    if (Button* b = adsUpgradeButton.Get()) b->gameObject()->SetActive(false);
    if (Engine::GameObject* m = maxObject.Get()) m->SetActive(unlocked && level >= levels);
    if (Engine::GameObject* l = lockedGroup.Get()) l->SetActive(!unlocked);
    if (!unlocked || level >= levels || level < 0) {
        // No price without a button: a reused row must not show the last upgrade's one.
        if (Engine::UI::Text* t = upgradePriceText.Get()) t->SetText("");
        return;
    }
    const UpgradeLevel& next = data->UpgradeLevelDatas[static_cast<size_t>(level)];
    if (Engine::UI::Text* t = upgradePriceText.Get()) t->SetText(std::to_string(next.Cost));
    Button* show = next.UpgradeType == UpgradeType::Coin ? coinUpgradeButton.Get() : adsUpgradeButton.Get();
    if (show) show->gameObject()->SetActive(true);
}

void UpgradeItem::UpgradeByCoin() {
    UpgradeData* data = currentData.get();
    DataManager* store = DataManager::Ins();
    if (!data || !store) return;
    const int level = data->Level();
    // Checked before paying: at the maximum Upgrade returns without effect, and the coins would
    // already be spent.
    if (level < 0 || level >= static_cast<int>(data->UpgradeLevelDatas.size())) return;
    if (store->UseCoinInMap(data->UpgradeLevelDatas[static_cast<size_t>(level)].Cost)) Upgrade();
}

void UpgradeItem::UpgradeByAds() {
    if (!currentData) return;
    API::Ads::AdManager* ads = API::Ads::AdManager::Ins();
    // Without an ad manager the level is given at once.
    if (!ads) {
        Upgrade();
        return;
    }
    // The level goes to the upgrade the advert was watched for, even if the row shows another
    // one (another tab) by the time the reward arrives.
    std::shared_ptr<UpgradeData> watchedFor = currentData;
    // The row may be destroyed while the advert plays, so the callback holds it by Ref and tests
    // it; the shared pointer keeps the upgrade's data alive until then.
    Engine::Ref<UpgradeItem> self(this);
    ads->ShowRewardedVideo(API::Ads::AdPlacement::UPGRADE, [self, watchedFor](bool success) {
        if (!success) return;
        UpgradeItem* row = self.Get();
        if (!row) {
            // With the row gone the level is stored directly, under the same upper limit as in
            // Upgrade, but nothing is redrawn and OnUpgrade is not raised.
            if (watchedFor->Level() < static_cast<int>(watchedFor->UpgradeLevelDatas.size()))
                watchedFor->SetLevel(watchedFor->Level() + 1);
            return;
        }
        // Upgrade works on currentData, so the row is pointed at the watched upgrade for the call
        // and then back. If A was watched and the row now shows B, A gains the level and B stays
        // on screen.
        std::shared_ptr<UpgradeData> shown = row->currentData;
        row->currentData = watchedFor;
        row->Upgrade();
        row->currentData = shown;
        // Upgrade has just drawn the watched upgrade into the row; this draws the shown one again.
        row->ResetStates();
    });
}

void UpgradeItem::Upgrade() {
    UpgradeData* data = currentData.get();
    if (!data) return;
    const int level = data->Level();
    if (level >= static_cast<int>(data->UpgradeLevelDatas.size())) return;
    // Stored, then announced: every upgrader of this upgrade applies it and swings the camera.
    data->SetLevel(level + 1);
    ResetStates();
    OnUpgrade.Invoke();
}

// ---- UpgradeGUI ----

void UpgradeGUI::Start() {
    // Start runs from Open as well as from the engine; the flag keeps the handlers from being
    // added twice.
    if (started) return;
    started = true;
    if (Button* exit = ExitButton.Get()) {
        Engine::Ref<UpgradeGUI> self(this);
        exit->onClick.Add([self] {
            if (self) self->Close();
        });
    }
    for (size_t i = 0; i < tabs.size(); ++i)
        if (UpgradeTab* tab = tabs[i].Get()) {
            tab->OnSelectTab.Add(this, &UpgradeGUI::OnSelectedTab);
            // The tab's position becomes its index into the map's upgrade lists, so the order of
            // tabs must match the order of those lists.
            tab->SetIndex(static_cast<int>(i));
        }
}

// Takes the screen's handlers off tabs and rows, so an event raised by one that outlives the
// screen does not call into a destroyed object.
void UpgradeGUI::OnDestroy() {
    for (auto& t : tabs)
        if (UpgradeTab* tab = t.Get()) tab->OnSelectTab.Remove(this, &UpgradeGUI::OnSelectedTab);
    for (auto& r : upgradeItems)
        if (UpgradeItem* row = r.Get()) row->OnUpgrade.Remove(this, &UpgradeGUI::OnUpgrade);
}

void UpgradeGUI::Open(std::vector<std::any> initParams, std::function<void()> finish) {
    BaseGUI::Open(std::move(initParams), std::move(finish));
    // The first opening comes before the screen's first frame: wire it now.
    Start();
    // Each opening returns to the first tab and reads its levels afresh.
    if (!tabs.empty()) OnSelectedTab(tabs.front().Get());
}

void UpgradeGUI::OnSelectedTab(UpgradeTab* tab) {
    if (!tab) return;
    // Selecting the same tab again, as a reopening can do, must not deselect it.
    if (UpgradeTab* before = selectedTab.Get(); before && before != tab) before->Deselect();
    selectedTab = tab;
    for (auto& t : tabs)
        if (UpgradeTab* each = t.Get()) each->ShowAsCurrent(each == tab);
    if (Engine::UI::Image* bg = backgroundImage.Get()) {
        bg->SetSprite(tab->BGSprite());
        bg->color = tab->bgColor;
    }
    DataManager* store = DataManager::Ins();
    GameManager* game = GameManager::Ins();
    // Without a game manager the index is -1, which fails the test below and leads to an empty
    // list, hiding all rows.
    const int map = game ? game->CurrentMapIndex() : -1;
    if (!store || map < 0 || map >= store->MapCount()) {
        SetUpList({});
        return;
    }
    const MapUpgradeDatas& lists = store->GetMapUpgradeDatas(map);
    // A negative index turns into a huge number here, so the one comparison below covers both ends
    // and yields an empty list.
    const size_t index = static_cast<size_t>(tab->Index());
    SetUpList(index < lists.Datas.size() ? lists.Datas[index].Datas
                                         : std::vector<std::shared_ptr<UpgradeData>>{});
}

void UpgradeGUI::SetUpList(const std::vector<std::shared_ptr<UpgradeData>>& datas) {
    while (upgradeItems.size() < datas.size() && upgradeItemTemplate) {
        Engine::GameObject* go = Engine::Instantiate(*upgradeItemTemplate, upgradeItemsParent.Get());
        auto* row = go ? go->GetComponent<UpgradeItem>() : nullptr;
        if (!row) {
            Engine::Log::Error("UpgradeGUI: the row template has no UpgradeItem");
            // The list has not grown at this point, so going on would loop forever.
            break;
        }
        go->SetName("UpgradeItem" + std::to_string(upgradeItems.size()));
        upgradeItems.emplace_back(row);
        // Added once, when the row is made, and not at each filling, so one upgrade gives one
        // sound.
        row->OnUpgrade.Add(this, &UpgradeGUI::OnUpgrade);
    }
    UpgradeTab* tab = selectedTab.Get();
    for (size_t i = 0; i < upgradeItems.size(); ++i) {
        UpgradeItem* row = upgradeItems[i].Get();
        if (!row) continue;
        const bool shown = i < datas.size();
        row->gameObject()->SetActive(shown);
        if (!shown) continue;
        row->currentData = datas[i];
        row->ResetStates();
        // Must come before SetBG, which copies this colour to the background image.
        if (tab) row->itemBGColor = tab->itemBGColor;
        row->SetBG(tab ? tab->ItemBGSprite() : nullptr);
    }
}

void UpgradeGUI::OnUpgrade() {
    if (AudioManager* audio = AudioManager::Ins(); audio && upgradeAudio) audio->PlaySFX(upgradeAudio);
    Engine::GameObject* popup = mainPopup.Get();
    if (!popup) return;
    popup->SetActive(false);
    // The delayed call holds only the popup, by Ref, so it does nothing if the popup is destroyed
    // before the time is up.
    Engine::Ref<Engine::GameObject> panel(popup);
    Engine::TweenManager::Instance()
        .DelayedCall(
            timeShowUpgrade,
            [panel] {
                if (Engine::GameObject* p = panel.Get()) p->SetActive(true);
            },
            true)
        .SetId(kTweenId);
}
