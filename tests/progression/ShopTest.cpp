/*
 * Runs the hat shop end to end: real templates, a data store with three hats, and a player who
 * wears the selected one. SetUp fills the store before activating it, builds the player, opens the
 * shop and sets aside the announcements made so far. A test then taps a tile through its button
 * and compares coins, stored preferences, tile marks and the hats on both the player and the
 * preview figure. The selection reaches both figures, so the tests read them separately. Change
 * and warning events are counted by the fixture, which must unsubscribe when it ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/HatModels.h"
#include "characters/Player.h"
#include "characters/PlayerSkinController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/RenderFrame.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UIRenderer.h"
#include "progression/ShopGUI.h"
#include "progression/ShopGuiTemplate.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

// A single id serves as ID, Name and the tail of the model path: crown gives the model Hats/crown
// and the stored key IS_UNLOCK_UPGRADEcrown.
std::shared_ptr<HatData> MakeHat(const std::string& id, int cost, HatUnlockType type) {
    auto h = std::make_shared<HatData>();
    h->ID = id;
    h->Name = id;
    h->Cost = cost;
    h->Model = "Hats/" + id;
    h->UnlockType = type;
    return h;
}

// Three hats: the default one owned from the start, one for 100 coins and one for an advert; the
// shop built from its real templates, and a player wearing what is selected.
class ShopTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cap = MakeHat("cap", 0, HatUnlockType::Coin);
        crown = MakeHat("crown", 100, HatUnlockType::Coin);
        straw = MakeHat("straw", 0, HatUnlockType::WatchAds);
        std::vector<HatModel> models;
        // Each model is a single cylinder, so one worn hat counts as exactly one mesh in the
        // drawing test.
        for (const auto& hat : {cap, crown, straw})
            models.push_back(
                {hat->Model, {HatPart{Render::PrimitiveKind::Cylinder, Color::white(), {}, {1, 0.3f, 1}}}});
        HatModels::RegisterAll(models);

        // Created inactive, so that the coins, hat list and defaults below are in place before the
        // component starts.
        auto* dataObject = GameObject::Create("DataManager", nullptr, false);
        data = dataObject->AddComponent<DataManager>();
        // Enough for one crown, 150 - 100 = 50, and too little once 60 has been spent, 150 - 60 =
        // 90.
        data->defaultCoin = 150;
        data->listHatData.Datas = {cap, crown, straw};
        data->defaultHat = cap;
        data->defaultUnlockedHats = {cap};
        dataObject->SetActive(true);
        GameObject::Create("GameManager")->AddComponent<GameManager>();
        // Subscribed before the shop exists, because the announcement made while its tiles are
        // built has to be counted too.
        DataManager::OnCurrentHatChange.Add(this, &ShopTest::CountChange);
        DataManager::OnWarningMoneyEvent.Add(this, &ShopTest::CountWarning);

        GameObject* playerObject = GameObject::Create("Player", nullptr, false);
        player = playerObject->AddComponent<Player>();
        player->cameraFollowPosition =
            GameObject::Create("CameraFollow", playerObject->transform())->transform();
        GameObject* head = GameObject::Create("Head", playerObject->transform());
        auto* skin = playerObject->AddComponent<PlayerSkinController>();
        skin->HatRoot = PlayerSkinController::AnchorOnHead(head->transform(), 0.5f);
        player->skinController = skin;
        playerObject->SetActive(true);

        ShopGuiTemplate::Register();
        GameObject* screen = Instantiate(*Templates::Find("GUI/ShopGUI"));
        shop = screen->GetComponent<ShopGUI>();
        Frame();
        shop->Open();
        Frame();
        // The count from building and opening is moved aside, so that changes starts at zero in
        // each test and holds just what its own taps cause.
        announcedAtFirstOpening = changes;
        changes = 0;
    }
    // Both events are static and hold the address of this fixture. Left subscribed, they would
    // call into a destroyed object during a later test.
    void TearDown() override {
        DataManager::OnCurrentHatChange.Clear();
        DataManager::OnWarningMoneyEvent.Clear();
        EngineTest::TearDown();
    }
    void CountChange(HatData*) { ++changes; }
    void CountWarning() { ++warnings; }

    // The bounds check of at() turns a missing tile into an exception instead of a read past the
    // end.
    HatItem* Tile(size_t i) const { return shop->hatItems.at(i).Get(); }
    // A missing controller or hat gives the word none, so a failed comparison prints something
    // readable and nothing null is dereferenced.
    static std::string Worn(PlayerSkinController* skin) {
        GameObject* hat = skin ? skin->CurrentHat.Get() : nullptr;
        return hat ? hat->name() : std::string("none");
    }
    std::string PlayerWears() const { return Worn(player->skinController.Get()); }
    std::string PreviewWears() const { return Worn(shop->playerSkinController.Get()); }
    static bool Shown(const Ref<GameObject>& g) { return g && g->activeSelf(); }
    // Goes through the button's own event, as a press would, then lets one frame pass before the
    // caller looks at the result.
    void Tap(size_t i) {
        Tile(i)->m_Button->onClick.Invoke();
        Frame();
    }

    std::shared_ptr<HatData> cap, crown, straw;
    DataManager* data = nullptr;
    Player* player = nullptr;
    ShopGUI* shop = nullptr;
    int changes = 0, warnings = 0, announcedAtFirstOpening = 0;
};

TEST_F(ShopTest, FirstOpeningBuildsOneTilePerHatWithTheWornOneSelected) {
    ASSERT_EQ(shop->hatItems.size(), 3u);
    EXPECT_EQ(shop->selectedHatItem.Get(), Tile(0));
    EXPECT_EQ(announcedAtFirstOpening, 1) << "building the tiles announces the worn hat once";
    shop->Close();
    // A full second passes after closing and again after opening, so an announcement that came
    // late would also be counted.
    RunFor(1);
    shop->Open();
    RunFor(1);
    EXPECT_EQ(changes, 0) << "opening again announces nothing";
    struct Row {
        bool selected, price, advert;
    };
    // In tile order: the cap is owned and worn, so it has the frame and no price; the crown shows
    // its coins; the straw hat shows the advert mark.
    const Row rows[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Shown(Tile(i)->SelectedFrame), rows[i].selected);
        EXPECT_EQ(Shown(Tile(i)->coinGroup), rows[i].price);
        EXPECT_EQ(Shown(Tile(i)->adsGroup), rows[i].advert);
    }
    EXPECT_EQ(Tile(1)->coinValueText->text(), "100");
    EXPECT_EQ(PreviewWears(), "cap");
    EXPECT_EQ(PlayerWears(), "cap");
}

// Builds a frame in two steps: the scene first, which fills the world meshes, then the interface,
// which adds a view for each model shown inside the screen.
TEST_F(ShopTest, PreviewHatsAreDrawnInTheScreenAndNotInTheWorld) {
    GameObject* hat = shop->playerSkinController->CurrentHat.Get();
    ASSERT_TRUE(hat);
    Render::RenderFrame frame;
    SceneRenderer::BuildFrame(frame, 720, 1280);
    const size_t worldMeshes = frame.meshes.size();
    // The player's own one-part hat is all the world has: the preview's body and hat and the tiles'
    // hats are not.
    EXPECT_EQ(worldMeshes, 1u);
    UI::UIRenderer::BuildUI(frame);
    // The preview (the whole body and its hat) and each tile (its hat) draw in views of their own.
    std::vector<MeshRenderer*> previewParts;
    // The expected count is read from the preview's own hierarchy, so a change to the body's parts
    // needs no change here. More than one part means there is a body besides the hat.
    shop->playerSkinController->gameObject()->GetComponentsInChildren(previewParts);
    ASSERT_GT(previewParts.size(), 1u);
    // One view for the preview and one for each of the three tiles; the preview's comes first.
    ASSERT_EQ(frame.views.size(), 4u);
    EXPECT_EQ(frame.views[0].meshCount, previewParts.size());
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(frame.views[i].meshCount, 1u) << i;
    shop->Close();
    RunFor(1);
    // Emptied so that the counts below come from the closed shop alone and not from the first
    // build.
    frame.Clear();
    SceneRenderer::BuildFrame(frame, 720, 1280);
    UI::UIRenderer::BuildUI(frame);
    EXPECT_TRUE(frame.views.empty());
    EXPECT_EQ(frame.meshes.size(), worldMeshes);
}

// The crown takes 150 coins to 50 on the first tap, and the same tap unlocks, stores, wears and
// announces it. Later taps only switch between owned hats, so the coins stay at 50.
TEST_F(ShopTest, CoinHatIsPaidOnceWornAtOnceAndKeptAcrossTaps) {
    Tap(1);
    EXPECT_EQ(data->Coin(), 50);
    EXPECT_EQ(PlayerPrefs::GetInt("IS_UNLOCK_UPGRADEcrown", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetString("CURRENT_SELECTED_HAT_ID", ""), "crown");
    EXPECT_EQ(PlayerWears(), "crown");
    EXPECT_EQ(PreviewWears(), "crown");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Shown(Tile(1)->coinGroup));
    EXPECT_TRUE(Shown(Tile(1)->SelectedFrame));
    EXPECT_FALSE(Shown(Tile(0)->SelectedFrame));
    EXPECT_EQ(shop->selectedHatItem.Get(), Tile(1));

    Tap(1);  // the worn hat again: nothing
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(data->Coin(), 50);

    Tap(0);  // an owned hat: worn for nothing
    EXPECT_EQ(PlayerWears(), "cap");
    EXPECT_EQ(PlayerPrefs::GetString("CURRENT_SELECTED_HAT_ID", ""), "cap");
    Tap(1);
    EXPECT_EQ(data->Coin(), 50) << "an owned hat is never paid again";
    EXPECT_EQ(PlayerWears(), "crown");
    EXPECT_EQ(warnings, 0);
}

// A refused purchase leaves no trace: the coins, the lock, the price mark and the worn hat stay as
// they were, and a single warning is raised.
TEST_F(ShopTest, TooFewCoinsBuyNothing) {
    // Asserted, because if this payment failed the crown could be afforded and the checks below
    // would mean nothing.
    ASSERT_TRUE(data->UseCoin(60));  // 90 left, the crown costs 100
    Tap(1);
    EXPECT_EQ(data->Coin(), 90);
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(crown->IsUnlocked());
    EXPECT_TRUE(Shown(Tile(1)->coinGroup));
    EXPECT_EQ(PlayerWears(), "cap");
    EXPECT_EQ(changes, 0);
}

// The fixture creates no ad manager, so the tap itself completes the unlock. The coins stay at
// 150, as this hat is not paid for with them.
TEST_F(ShopTest, AdvertHatWithoutAnAdManagerIsGivenAtOnce) {
    Tap(2);
    EXPECT_TRUE(straw->IsUnlocked());
    EXPECT_EQ(data->Coin(), 150);
    EXPECT_FALSE(Shown(Tile(2)->adsGroup));
    EXPECT_EQ(PlayerWears(), "straw");
}

}  // namespace
