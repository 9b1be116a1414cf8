/*
 * Drives unlock zones through payment, saving, reloading and the unlocking of further zones, with
 * zones assembled in code instead of read from a map. MakeZone builds a zone and its hidden
 * feature as two separate objects. A zone at the origin is paid by the player standing there as
 * frames run, while one placed about 15 units away is paid only when a test calls OnPlayerEnter
 * and OnPlayerStay itself. Progress is saved in PlayerPrefs under keys made from the zone's id, so
 * the same id means the same zone in a later load. Tests of the price label must call Hud before
 * MakeZone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/PlayerFixture.h"
#include "foundation/PoolObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "progression/BackgroundHightlighter.h"
#include "progression/LockedFeature.h"
#include "progression/UnlockFeatureZone.h"
#include "state/DataIdentifier.h"
#include "state/DataKeys.h"
#include "state/DataManager.h"
#include "stations/ScaleObject.h"
#include "ui/GuiTemplates.h"
#include "ui/PlayGUI.h"
#include "ui/world/FollowerTemplates.h"
#include "ui/world/TransformFollowerUI.h"

using namespace Engine;

namespace {

// Gives a fixed 32-character id: Id(30) is 30 a's followed by "30". Using a number again within a
// test brings back what was saved for it, which the reload tests rely on.
std::string Id(int n) {
    std::string s = std::to_string(n);
    return std::string(32 - s.size(), 'a') + s;
}

class ZonesTest : public WorldTestSupport::PlayerTest {
protected:
    // The event is static and a test adds a lambda that captures a local counter by reference.
    // Left in place, it would write to a dead variable when a later test ran out of money.
    void TearDown() override {
        DataManager::OnWarningMoneyEvent.Clear();
        PlayerTest::TearDown();
    }

    // Plain pointers into two independent objects: neither the zone nor the feature is the other's
    // parent, so destroying one leaves the other in the scene.
    struct Built {
        UnlockFeatureZone* zone = nullptr;
        LockedFeature* feature = nullptr;
        NavMeshObstacle* obstacle = nullptr;
    };

    // A zone as a map would author it, at `at` (the player stands at the origin), guarding a
    // hidden feature with one obstacle.
    Built MakeZone(int id, int price, Vector3 at, std::vector<BuyZone*> conditions = {}) {
        Built b;
        GameObject* featureObject = GameObject::Create("Feature" + std::to_string(id), nullptr, false);
        featureObject->transform()->SetPosition(at + Vector3{0, 0, 3});
        GameObject* body = GameObject::Create("Body", featureObject->transform());
        // The obstacle is in place before GetNeccessaryComponents runs and is switched off
        // straight after, so the feature starts hidden and not blocking. The tests then expect it
        // on only once the feature has grown.
        b.obstacle = body->AddComponent<NavMeshObstacle>(Vector3{1, 1, 1}, Vector3{});
        b.obstacle->carve = true;
        b.feature = featureObject->AddComponent<LockedFeature>();
        b.feature->mainRender = body->transform();
        b.feature->GetNeccessaryComponents();
        b.feature->TurnOnOffNavmeshObstacle(false);

        // The zone stays inactive until its id, price, conditions and feature are filled in,
        // because switching it on lets it load its saved state by id.
        GameObject* go = GameObject::Create("zone" + std::to_string(id), nullptr, false);
        go->transform()->SetPosition(at);
        go->AddComponent<DataIdentifier>()->UniqueID = Id(id);
        // The box reaches 1 unit to each side and from the ground up to 2, so a zone at the origin
        // holds the player and one at {15, 0, 15} does not.
        go->AddComponent<BoxCollider>(Vector3{2, 2, 2}, Vector3{0, 1, 0}, true);
        b.zone = go->AddComponent<UnlockFeatureZone>();
        b.zone->originalPrice = price;
        b.zone->defaultUnlocked = conditions.empty();
        for (BuyZone* c : conditions) b.zone->unlockConditionZone.emplace_back(c);
        b.zone->lockedFeature = b.feature;
        b.zone->moneyTemplate = Templates::Find(money->templateName);
        // Without the HUD's templates (most tests) the zone has no price label.
        b.zone->requirementDisplayTemplate = Templates::Find(FollowerTemplates::kPriceLabel);
        GameObject* labelAt = GameObject::Create("PriceAt", go->transform());
        labelAt->transform()->SetLocalPosition({0, 1, 1});
        b.zone->requirementFollowTarget = labelAt->transform();
        go->SetActive(true);
        return b;
    }

    // The map's HUD, its follower templates and a camera looking down at the origin.
    PlayGUI* Hud() {
        GuiTemplates::RegisterAll();
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 12, -8});
        cam->transform()->SetRotation(Quaternion::Euler(55, 0, 0));
        cam->AddComponent<Camera>();
        GameObject* hud = GuiTemplates::SpawnPlayGUI();
        return hud ? hud->GetComponent<PlayGUI>() : nullptr;
    }
    // A missing label and a label without text both read "(none)", so tests can compare strings
    // without checking pointers first.
    static std::string LabelText(BuyZone* zone) {
        RequirementUI* label = zone->CurrentDisplay();
        return label && label->orderText ? label->orderText->text() : "(none)";
    }

    // Frames until `seconds` pass, noting every new remaining count and when it appeared.
    void Watch(BuyZone* zone, float seconds, std::vector<int>& counts, std::vector<float>* times = nullptr) {
        int last = zone->CoinToBuy();
        // Adding a half rounds to the nearest frame, so 1.6 seconds gives 96 frames even if the
        // float product falls just short of it.
        int n = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < n; ++i) {
            Frame();
            if (zone->CoinToBuy() != last) {
                last = zone->CoinToBuy();
                counts.push_back(last);
                if (times) times->push_back(Time::time());
                if (last <= 0) return;  // bought: the caller looks at what follows
            }
        }
    }
};

TEST_F(ZonesTest, PriceOfHundredIsPaidInTenSlicesAfterTheGraceThenTheFeatureGrows) {
    data->EarnMoney(1000);
    // Taken before the zone exists, so the time to the first payment covers the whole grace plus
    // the frames needed to notice the player.
    const float created = Time::time();
    Built b = MakeZone(1, 100, {0, 0, 0});
    Frame();
    EXPECT_EQ(b.zone->CoinToBuy(), 100);
    EXPECT_FALSE(b.feature->gameObject()->activeSelf()) << "authored hidden, untouched while open";

    std::vector<int> counts;
    std::vector<float> times;
    Watch(b.zone, 1.6f, counts, &times);
    // A tenth of 100 is 10 coins a slice, so ten slices leave 900 of the 1000 coins.
    ASSERT_EQ(counts, (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
    EXPECT_GE(times.front() - created, BuyZone::kEnterGrace) << "nothing is paid during the grace";
    EXPECT_LT(times.front() - created, BuyZone::kEnterGrace + 0.15f);
    EXPECT_EQ(data->Coin(), 900);
    EXPECT_EQ(data->GetCoinUsedInMap(0), 100);
    EXPECT_EQ(data->GetMapProgress(0), 1);
    EXPECT_TRUE(b.zone->IsBought());
    EXPECT_EQ(PlayerPrefs::GetInt(b.zone->RemainKey(), -1), 0);

    // The zone shrinks away; the feature grows and only then blocks navigation.
    Frames(3);
    EXPECT_TRUE(b.feature->gameObject()->activeSelf());
    EXPECT_LT(b.feature->mainRender->localScale().x, 1.0f);
    EXPECT_FALSE(b.obstacle->enabled()) << "obstacles wait for the grow";
    RunFor(0.6f);
    EXPECT_FALSE(b.zone->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(b.feature->mainRender->localScale().x, 1.0f);
    EXPECT_TRUE(b.obstacle->enabled());
    // Checked a second time after the animations, so a shrink or grow that counted the purchase
    // again would show up here.
    EXPECT_EQ(data->GetMapProgress(0), 1) << "one step per zone";
    EXPECT_EQ(data->Coin(), 900);
}

TEST_F(ZonesTest, ShortPurseIsEmptiedSliceBySliceThenEveryTickWarns) {
    data->EarnMoney(3);
    int warnings = 0;
    DataManager::OnWarningMoneyEvent.Add([&] { ++warnings; });
    Built b = MakeZone(2, 25, {0, 0, 0});
    Frame();

    std::vector<int> counts;
    Watch(b.zone, 0.5f + 0.3f, counts);
    // A tenth of 25 rounds down to 2. The first slice takes 2 of the 3 coins and leaves 23 owed;
    // the second finds a single coin, takes it and leaves 22.
    EXPECT_EQ(counts, (std::vector<int>{23, 22}));
    EXPECT_EQ(data->Coin(), 0);
    // The default of -1 tells a missing key apart from any count that could have been saved.
    EXPECT_EQ(PlayerPrefs::GetInt(b.zone->RemainKey(), -1), 22);
    // The purse may have run dry before the first watch ended, so only warnings raised from here
    // on are counted.
    const int before = warnings;
    Watch(b.zone, 0.5f, counts);
    EXPECT_EQ(counts.size(), 2u) << "nothing more is paid";
    EXPECT_GE(warnings - before, 5) << "each tick with an empty purse raises the warning";
    EXPECT_FALSE(b.zone->IsBought());
    EXPECT_EQ(data->GetMapProgress(0), 0);
}

TEST_F(ZonesTest, HalfPaidZoneResumesAtItsSavedCount) {
    data->EarnMoney(50);
    Built b = MakeZone(3, 100, {0, 0, 0});
    // The 50 coins cover five slices of 10. The time left over passes with an empty purse and
    // changes nothing.
    RunFor(1.5f);
    ASSERT_EQ(b.zone->CoinToBuy(), 50);

    // A later start: the same zone, loaded again away from the player.
    Object::Destroy(b.zone->gameObject());
    Object::Destroy(b.feature->gameObject());
    // A frame passes before the same id is used again, so the old zone is gone when the new one
    // loads.
    Frame();
    Built again = MakeZone(3, 100, {15, 0, 15});
    Frame();
    EXPECT_EQ(again.zone->CoinToBuy(), 50);
    EXPECT_TRUE(again.zone->gameObject()->activeSelf());
    EXPECT_FALSE(again.feature->gameObject()->activeSelf());
}

TEST_F(ZonesTest, BuyingAZoneRevealsTheZoneThatWaitsForIt) {
    data->EarnMoney(100);
    Built a = MakeZone(4, 10, {0, 0, 0});
    Built b = MakeZone(5, 30, {15, 0, 15}, {a.zone});
    Frame();
    EXPECT_FALSE(b.zone->gameObject()->activeSelf()) << "locked until its condition is bought";
    EXPECT_FALSE(b.feature->gameObject()->activeSelf());

    // A price of 10 is paid one coin at a time, so this has to cover the grace and ten payments.
    RunFor(1.4f);
    ASSERT_TRUE(a.zone->IsBought());
    EXPECT_TRUE(b.zone->gameObject()->activeSelf());
    EXPECT_EQ(b.zone->CoinToBuy(), 30);
    // The unlocking is saved under a key of its own, apart from the remaining price.
    EXPECT_EQ(PlayerPrefs::GetInt(b.zone->UnlockKey(), 0), 1);
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(b.zone->transform()->localScale().x, 1.0f) << "grown in";
    EXPECT_FALSE(b.zone->IsBought());

    // Later loads: B is there at once.
    for (BuyZone* z : {static_cast<BuyZone*>(a.zone), static_cast<BuyZone*>(b.zone)})
        Object::Destroy(z->gameObject());
    Frame();
    Built a2 = MakeZone(4, 10, {-15, 0, -15});
    Built b2 = MakeZone(5, 30, {15, 0, 15}, {a2.zone});
    Frame();
    EXPECT_FALSE(a2.zone->gameObject()->activeSelf());
    EXPECT_TRUE(b2.zone->gameObject()->activeSelf());
    // After a single frame the zone already has its full size: a zone unlocked in an earlier load
    // does not grow in again.
    EXPECT_FLOAT_EQ(b2.zone->transform()->localScale().x, 1.0f);
}

TEST_F(ZonesTest, ZoneWithTwoConditionsWaitsForTheSecondInEitherOrder) {
    for (bool firstA : {true, false}) {
        SCOPED_TRACE(firstA ? "A first" : "B first");
        // Each round needs ids of its own, 11 to 13 and then 21 to 23. With the same ids the
        // second round would load its zones as already bought.
        const int base = firstA ? 10 : 20;
        Built a = MakeZone(base + 1, 1, {15, 0, -15});
        Built b = MakeZone(base + 2, 1, {-15, 0, 15});
        Built c = MakeZone(base + 3, 5, {15, 0, 15}, {a.zone, b.zone});
        Frame();
        // Exactly enough for the two condition zones at 1 coin each, so nothing is left for the
        // third.
        data->EarnMoney(2);
        BuyZone* first = firstA ? static_cast<BuyZone*>(a.zone) : b.zone;
        BuyZone* second = firstA ? static_cast<BuyZone*>(b.zone) : a.zone;
        // Paid by hand: the zones stand away from the player.
        first->OnPlayerEnter(player);
        RunFor(0.6f);
        first->OnPlayerStay(player);
        ASSERT_TRUE(first->IsBought());
        EXPECT_FALSE(c.zone->gameObject()->activeSelf());
        second->OnPlayerEnter(player);
        RunFor(0.6f);
        second->OnPlayerStay(player);
        ASSERT_TRUE(second->IsBought());
        EXPECT_TRUE(c.zone->gameObject()->activeSelf());
        for (BuyZone* z : {first, second, static_cast<BuyZone*>(c.zone)}) Object::Destroy(z->gameObject());
        Frame();
    }
}

TEST_F(ZonesTest, ZoneLoadedAsBoughtShowsItsFeatureAtOnceWithoutProgress) {
    // Writes the key the zone will look up, the prefix followed by its id, with 0 left to pay. It
    // must be there before MakeZone switches the zone on.
    PlayerPrefs::SetInt(std::string(DataKeys::BUY_ZONE_REMAINNING_PRICE_COUNT) + Id(30), 0);
    data->EarnMoney(100);
    Built b = MakeZone(30, 100, {0, 0, 0});
    Frame();
    EXPECT_TRUE(b.zone->IsBought());
    EXPECT_FALSE(b.zone->gameObject()->activeSelf());
    EXPECT_TRUE(b.feature->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(b.feature->mainRender->localScale().x, 1.0f);
    EXPECT_TRUE(b.obstacle->enabled());
    // The player stands in this zone for longer than the grace, yet no coin is taken and no
    // progress is counted, since progress belongs to the purchase and not to the load.
    RunFor(1.0f);
    EXPECT_EQ(data->GetMapProgress(0), 0);
    EXPECT_EQ(data->Coin(), 100);
}

TEST_F(ZonesTest, PaymentsComeInTenthsOfThePriceAndALastSmallerSlice) {
    struct Case {
        int price;
        int slice;
        int ticks;
    };
    // Paid by hand, one call per tick, the zones standing away from the player.
    const Case cases[] = {{100, 10, 10}, {7, 1, 7}, {19, 1, 19}, {25, 2, 13}, {1, 1, 1}};
    int id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE("price " + std::to_string(c.price));
        data->EarnMoney(c.price);
        Built b = MakeZone(++id, c.price, {15, 0, 15});
        Frame();
        b.zone->OnPlayerEnter(player);
        RunFor(0.55f);
        int ticks = 0, expected = c.price;
        // The limit of 40 lies well above the longest case, 19 ticks, and only keeps a zone that
        // never gets bought from looping forever.
        while (!b.zone->IsBought() && ticks < 40) {
            b.zone->OnPlayerStay(player);
            ++ticks;
            // The last slice is cut to what is still owed, so the expected count ends at 0 and
            // does not go below it.
            expected -= std::min(c.slice, expected);
            ASSERT_EQ(b.zone->CoinToBuy(), expected) << "tick " << ticks;
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(data->Coin(), 0);
        // Lets the bought zone shrink away before the next one is built in the same spot.
        RunFor(0.6f);
    }
    EXPECT_EQ(data->GetMapProgress(0), 5);
}

TEST_F(ZonesTest, SteppingBackInDuringTheGraceStartsItAgain) {
    data->EarnMoney(100);
    Built b = MakeZone(60, 100, {15, 0, 15});
    Frame();
    b.zone->OnPlayerEnter(player);
    RunFor(0.3f);
    b.zone->OnPlayerExit(player);
    b.zone->OnPlayerEnter(player);
    // 0.6 s have now passed since the first entry, enough to pay if the grace ran from there. Only
    // 0.3 s count, and the further 0.25 s below bring it to 0.55 s, when a slice of 10 is taken.
    RunFor(0.3f);
    b.zone->OnPlayerStay(player);
    EXPECT_EQ(b.zone->CoinToBuy(), 100) << "0.3 s after the second entry";
    RunFor(0.25f);
    b.zone->OnPlayerStay(player);
    EXPECT_EQ(b.zone->CoinToBuy(), 90);
}

TEST_F(ZonesTest, HighlighterGrowsWhileThePlayerStandsInIt) {
    GameObject* go = GameObject::Create("Highlight", nullptr, false);
    go->transform()->SetPosition({15, 0, 15});
    go->transform()->SetLocalScale({1.3f, 1.3f, 1.3f});  // left grown: creation settles it
    auto* scale = go->AddComponent<ScaleObject>();
    auto* highlighter = go->AddComponent<BackgroundHightlighter>();
    go->SetActive(true);
    // Long enough for each scale change to finish, so the checks compare resting sizes.
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    highlighter->OnPlayerEnter(player);
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, scale->TargetScale.x);
    highlighter->OnPlayerExit(player);
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, scale->OriginalScale.x);
}

}  // namespace

TEST_F(ZonesTest, PriceLabelShowsWhatIsOwedAfterEveryPaymentAndGoesBackToThePoolWhenBought) {
    PlayGUI* hud = Hud();
    ASSERT_NE(hud, nullptr);
    const std::string pool(FollowerTemplates::kPriceLabel);
    data->EarnMoney(3);
    Built b = MakeZone(40, 25, {0, 0, 0});
    Frame();
    // Kept for the whole test: buying the zone returns the label to the pool inactive but not
    // destroyed, so the pointer can be compared with the next zone's label.
    RequirementUI* label = b.zone->CurrentDisplay();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->transform()->parent(), hud->worldFollowerParent->transform());
    EXPECT_EQ(LabelText(b.zone), "25");

    // Each payment rewrites the label; a short purse leaves it at what is still owed.
    std::vector<std::string> texts;
    for (int i = 0; i < 60; ++i) {
        Frame();
        // Only changes are noted, so sixty frames shrink to the three texts the label went
        // through.
        if (texts.empty() || texts.back() != LabelText(b.zone)) texts.push_back(LabelText(b.zone));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"25", "23", "22"}));
    label->ScaleUp();  // as an entry would; the pool must not hand it out popped

    // The 22 coins still owed take eleven slices of 2, which fit into the two seconds watched.
    data->EarnMoney(100);
    std::vector<int> counts;
    Watch(b.zone, 2.0f, counts);
    ASSERT_TRUE(b.zone->IsBought());
    EXPECT_EQ(LabelText(b.zone), "(none)") << "the bought zone forgets its label";
    EXPECT_FALSE(label->gameObject()->activeSelf());
    EXPECT_EQ(PoolObjects::Ins()->QueuedCount(pool), 1u) << "the label went back to its pool";

    // The next zone takes the same label from the pool, at rest and with its own price.
    Built next = MakeZone(41, 1000, {15, 0, 15});
    Frame();
    EXPECT_EQ(next.zone->CurrentDisplay(), label);
    EXPECT_EQ(LabelText(next.zone), "1000") << "plain digits, no separators";
    EXPECT_FLOAT_EQ(label->transform()->localScale().x, 1.0f);
    EXPECT_EQ(PoolObjects::Ins()->QueuedCount(pool), 0u);
}

TEST_F(ZonesTest, LockedZoneHasNoLabelUntilItsConditionIsBought) {
    // Without the HUD no zone would have a label, and the check for a missing one below would
    // prove nothing.
    ASSERT_NE(Hud(), nullptr);
    data->EarnMoney(100);
    Built a = MakeZone(42, 10, {0, 0, 0});
    Built b = MakeZone(43, 30, {15, 0, 15}, {a.zone});
    Frame();
    EXPECT_EQ(b.zone->CurrentDisplay(), nullptr);
    RunFor(1.4f);
    ASSERT_TRUE(a.zone->IsBought());
    ASSERT_NE(b.zone->CurrentDisplay(), nullptr);
    EXPECT_EQ(LabelText(b.zone), "30");
    EXPECT_EQ(a.zone->CurrentDisplay(), nullptr);

    // Walking out of a zone pops its label back down.
    b.zone->OnPlayerEnter(player);
    RunFor(0.3f);
    EXPECT_NEAR(b.zone->CurrentDisplay()->transform()->localScale().x, 1.3f, 1e-3f);
    b.zone->OnPlayerExit(player);
    RunFor(0.3f);
    EXPECT_NEAR(b.zone->CurrentDisplay()->transform()->localScale().x, 1.0f, 1e-3f);
}
