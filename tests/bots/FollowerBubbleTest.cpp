// The customer's bubbles on the real HUD: what they show, where they stand, and the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "CustomerFixture.h"
#include "characters/ProductIcons.h"
#include "foundation/PoolObjects.h"
#include "platform/scene/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/SpriteAtlas.h"
#include "ui/GuiTemplates.h"
#include "ui/PlayGUI.h"
#include "ui/world/FollowerTemplates.h"
#include "ui/world/TransformFollowerUI.h"

using namespace Engine;

namespace {

// Runs the shared shop with the real HUD in place of the recording layer, so bubbles have sprites,
// text and a place on the screen. A camera and product icons are added for that.
class FollowerBubbleTest : public BotsTestSupport::CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        apple->Name = "Apple";
        // The avatar is also the name of the registered icon, so it is the first word of the texts
        // compared below. It has to be set before the icons are registered.
        apple->Avatar = "test/apple";
        bread->Name = "Bread";
        bread->Avatar = "test/bread";
        for (auto* kind : {apple.get(), bread.get()}) ProductIcons::Register(*kind);
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 16, -18});
        // Tilted 45 degrees down from a height of 16 at z -18, the middle of the view meets the
        // floor 16 units ahead, at z -2, between the desk and the shelves.
        cam->transform()->SetRotation(Quaternion::Euler(45, 0, 0));
        camera = cam->AddComponent<Camera>();
        // The templates must be registered before the HUD is spawned from them.
        GuiTemplates::RegisterAll();
        // The HUD takes over as the follower layer from the fixture's recording one.
        hud = GuiTemplates::SpawnPlayGUI()->GetComponent<PlayGUI>();
        Frame();
    }

    // A buying customer whose bubbles are the game's own widgets.
    CustomerBot* Customer(Vector3 at, std::vector<std::tuple<const ProductData*, int, int>> lines) {
        auto* c = pool->SpawnObject<CustomerBot>(customerTemplate, at, nullptr);
        // The templates are swapped between the spawn and the reset, because the reset already
        // shows the order bubble. The shared helper does both in one go and would show the
        // recording one.
        c->uiRequirementTemplate = Templates::Find(FollowerTemplates::kOrderBubble);
        c->emojiTemplate = Templates::Find(FollowerTemplates::kEmojiBubble);
        ProductRequirementList orders;
        for (auto [kind, taken, wanted] : lines)
            orders.push_back(std::make_shared<ProductRequirement>(kind, taken, wanted));
        c->SetOrders(std::move(orders));
        c->ResetStates();
        return c;
    }
    // Gives the icon's name and the count, such as "test/apple 0/2", with "-" for a missing icon.
    static std::string Shown(RequirementUI* bubble) {
        const UI::Sprite* icon = bubble->iconImage->sprite();
        return (icon ? icon->name : "-") + " " + bubble->orderText->text();
    }
    Vector2 ScreenPoint(Vector3 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Where the label is drawn: its pivot, the point it follows (its box also holds the tail).
    static Vector2 Drawn(TransformFollowerUI* label) {
        // Brings the rectangle and its parents up to date, so that the position read next is the
        // current one.
        label->rect->SyncChain();
        const Vector3 p = label->transform()->position();
        return {p.x, p.y};
    }

    Camera* camera = nullptr;
    PlayGUI* hud = nullptr;
};

TEST_F(FollowerBubbleTest, OrderBubbleShowsEachLineThenGoesBackToThePoolAtTheQueue) {
    const std::string bubblePool(FollowerTemplates::kOrderBubble);
    CustomerBot* c = Customer({0, 0, -10}, {{apple.get(), 0, 2}, {bread.get(), 0, 1}});
    auto* bubble = dynamic_cast<RequirementUI*>(c->OrderDisplay());
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->transform()->parent(), hud->worldFollowerParent->transform());

    // The first text is read before any frame runs, as the bubble is filled during the reset.
    // Later texts are added only when they change.
    std::vector<std::string> shown{Shown(bubble)};
    ASSERT_GT(RunUntil(
                  [&] {
                      // Checked before the bubble is read: on joining the queue the customer has
                      // already given it back to the pool.
                      if (c->GetStateMachine()->IsIn<QueingState>()) return true;
                      if (shown.back() != Shown(bubble)) shown.push_back(Shown(bubble));
                      return false;
                  },
                  10.0f),
              0);
    // Neither 2/2 nor 1/1 is seen at the end of a frame. The piece that completes a line also
    // moves the bubble to the next line, or on to the queue.
    EXPECT_EQ(shown, (std::vector<std::string>{"test/apple 0/2", "test/apple 1/2", "test/bread 0/1"}));
    EXPECT_EQ(c->OrderDisplay(), nullptr);
    EXPECT_FALSE(bubble->gameObject()->activeSelf());
    EXPECT_EQ(pool->QueuedCount(bubblePool), 1u);

    // Queuing shows the pay emoji over the same point; the next customer reuses the bubble.
    auto* emoji = dynamic_cast<EmojiUI*>(c->CurrentEmoji());
    ASSERT_NE(emoji, nullptr);
    // The sprites are indexed by the value of the enum, so their order has to match it.
    EXPECT_EQ(emoji->emojiImage->sprite(), emoji->emojiSprites[static_cast<size_t>(EmojiType::NeedCash)]);
    CustomerBot* next = Customer({2, 0, -10}, {{bread.get(), 0, 3}});
    // The same object comes back out of the pool, and its old text must be replaced by the new
    // customer's order.
    EXPECT_EQ(next->OrderDisplay(), bubble);
    EXPECT_EQ(Shown(bubble), "test/bread 0/3");
    EXPECT_EQ(pool->QueuedCount(bubblePool), 0u);
}

TEST_F(FollowerBubbleTest, BubbleStaysOnItsCustomersHeadInEveryFrameOfTheWalk) {
    CustomerBot* c = Customer({0, 0, -10}, {{apple.get(), 0, 2}});
    auto* bubble = dynamic_cast<RequirementUI*>(c->OrderDisplay());
    ASSERT_NE(bubble, nullptr);
    Transform* head = c->requirementFollowTarget.Get();
    Vector2 first = Drawn(bubble);
    float worst = 0;
    for (int i = 0; i < 60; ++i) {
        Frame();
        Vector2 expected = ScreenPoint(head->position());
        // Keeps the largest gap over 60 frames, so a single late frame fails the test where an
        // average might hide it.
        worst = std::max(worst, Vector2::Distance(Drawn(bubble), expected));
    }
    EXPECT_LT(worst, 0.5f) << "placed after the customer moved, in the same frame";
    // Guards the check above, which a customer standing still would pass without proving anything.
    EXPECT_GT(Vector2::Distance(Drawn(bubble), first), 20.0f) << "the customer walked";

    // A moving camera moves the bubble too; once its head leaves the screen, the bubble is held
    // inside at the edge.
    camera->transform()->SetPosition(camera->transform()->position() + Vector3{1, 0, 0});
    Frame();
    EXPECT_LT(Vector2::Distance(Drawn(bubble), ScreenPoint(head->position())), 0.5f);
    camera->transform()->SetPosition(camera->transform()->position() + Vector3{2, 0, 0});
    Frame();
    // The camera has now moved 3 units to the right, which pushes the head past the left edge. If
    // it were still visible, the next check would say nothing about holding the bubble inside.
    ASSERT_LT(ScreenPoint(head->position()).x, 0.0f);
    bubble->rect->SyncChain();
    // The left side of the box is its centre less half its width. The box is what must stay on the
    // screen, while the height still follows the head.
    EXPECT_GE(bubble->rect->Geometry().center.x - bubble->rect->Geometry().size.x * 0.5f, 0.0f);
    EXPECT_NEAR(Drawn(bubble).y, ScreenPoint(head->position()).y, 0.5f);
}

TEST_F(FollowerBubbleTest, NeighboursAtAShelfAlternateTheirBubbleHeightsUntilTheyQueue) {
    std::vector<CustomerBot*> buyers;
    for (float x : {-7.0f, -6.0f, -5.0f}) buyers.push_back(Customer({x, 0, -10}, {{apple.get(), 0, 2}}));
    // The first buyer keeps the usual height, so its value serves as the base for all three.
    const float base = buyers[0]->requirementFollowTarget->localPosition().y;
    Frame();
    std::vector<float> lifts;
    for (CustomerBot* c : buyers) lifts.push_back(c->requirementFollowTarget->localPosition().y - base);
    // The shelf hands out its places in order, so the second customer stands between the others.
    EXPECT_FLOAT_EQ(lifts[0], 0.0f);
    EXPECT_GT(lifts[1], 0.5f);
    EXPECT_FLOAT_EQ(lifts[2], 0.0f);

    ASSERT_GT(RunUntil([&] { return buyers[1]->GetStateMachine()->IsIn<QueingState>(); }, 15.0f), 0);
    EXPECT_FLOAT_EQ(buyers[1]->requirementFollowTarget->localPosition().y, base)
        << "in the queue the pay emoji sits at the usual height";
}

TEST_F(FollowerBubbleTest, ShelfFillLabelCountsTheShelfOverItsLimit) {
    // A fresh shelf loads with the display: six slots, two products restored from the store.
    auto* go = GameObject::Create("Shelf", nullptr, false);
    go->AddComponent<DataIdentifier>()->UniqueID = NextId();
    // Written before the shelf is switched on, because the stored count is read when it starts.
    PlayerPrefs::SetInt("PRODUCT_COUNT" + go->GetComponent<DataIdentifier>()->UniqueID, 2);
    for (int i = 0; i < 6; ++i) {
        auto* s = GameObject::Create("Slot", go->transform());
        s->SetTag("ProductSlot");
        s->transform()->SetLocalPosition({0.5f * static_cast<float>(i), 0.5f, 0});
    }
    auto* shelf = go->AddComponent<FixedPositionProductContainer>();
    // Called after the tagged slots have been added as children, since these are what it gathers.
    shelf->GetPositions();
    shelf->productData = bread.get();
    shelf->isInput = true;
    shelf->uiRequirementTemplate = Templates::Find(FollowerTemplates::kFillLabel);
    shelf->requirementFollowTarget = go->transform();
    go->SetActive(true);
    Frame();
    RequirementUI* label = shelf->CurrentDisplay();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Shown(label), "test/bread 2/6");

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* shows;
    };
    // The steps build on each other. Two products become 3 of 6, the limit drops to 4, one is
    // taken to leave 2 of 4, and a limit of 9 is cut to the six slots that exist.
    const std::vector<Step> steps = {
        {"a product comes in", [&] { shelf->GenerateObject(); }, "test/bread 3/6"},
        {"an upgrade lowers the limit", [&] { shelf->SetMaxCapcity(4); }, "test/bread 3/4"},
        {"a customer takes one", [&] { shelf->PopLastObject(); }, "test/bread 2/4"},
        {"the limit rises past the slots", [&] { shelf->SetMaxCapcity(9); }, "test/bread 2/6"},
    };
    for (const Step& s : steps) {
        // No frame runs between the action and the check, so the label has to change within the
        // call itself.
        s.act();
        EXPECT_EQ(Shown(label), s.shows) << s.what;
    }
}

}  // namespace
