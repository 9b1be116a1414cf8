/*
 * Exercises two kinds of world-following widget on a real scene. The fixture builds the data
 * manager, the object pool, a tagged main camera and the play GUI, then runs one frame, so each
 * test starts with a HUD layer for bubbles to attach to. The first test drives a character through
 * emoji changes and watches which pooled bubble it holds; the second interrupts a shrink with a
 * grow on two unrelated components and samples their scale as time advances.
 */
#include <gtest/gtest.h>

#include <functional>

#include "characters/Character.h"
#include "foundation/PoolObjects.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/scene/Camera.h"
#include "platform/ui/SpriteAtlas.h"
#include "state/DataManager.h"
#include "stations/ScaleObject.h"
#include "support/EngineFixture.h"
#include "ui/GuiTemplates.h"
#include "ui/PlayGUI.h"
#include "ui/framework/GUIController.h"
#include "ui/framework/GameSprites.h"
#include "ui/world/FollowerTemplates.h"
#include "ui/world/TransformFollowerUI.h"

using namespace Engine;

namespace {

class FollowerWidgetsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Created inactive and switched on only once its component is attached.
        auto* dataObject = GameObject::Create("DataManager", nullptr, false);
        dataObject->AddComponent<DataManager>();
        dataObject->SetActive(true);
        GameObject::Create("PoolObjects")->AddComponent<PoolObjects>();
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 10, -10});
        // Ten up and ten back with a 45 degree pitch puts the world origin on the view axis.
        cam->transform()->SetRotation(Quaternion::Euler(45, 0, 0));
        cam->AddComponent<Camera>();
        GuiTemplates::RegisterAll();
        GuiTemplates::SpawnPlayGUI();
        Frame();
    }
    void TearDown() override {
        // This event belongs to the class, not to an instance, so listeners added during one test
        // would otherwise outlive its scene.
        DataManager::OnTurnOnOffJoystick.Clear();
        Templates::Clear();
        EngineTest::TearDown();
    }
    // Gives nullptr for a null bubble, for one that is not an EmojiUI and for one without an
    // image, so callers need no checks of their own.
    static const UI::Sprite* Picture(const RecylableObject* bubble) {
        auto* emoji = dynamic_cast<const EmojiUI*>(bubble);
        return emoji && emoji->emojiImage ? emoji->emojiImage->sprite() : nullptr;
    }
};

// What a customer does in the queue and on its way home, through the HUD's bubble layer.
TEST_F(FollowerWidgetsTest, ACharactersEmojiBubbleShowsThePictureOfItsType) {
    GameObject* go = GameObject::Create("Customer", nullptr, false);
    auto* customer = go->AddComponent<Character>();
    // The template and the anchor are filled in while the character is still inactive, before it
    // can run with either unset.
    customer->emojiTemplate = FollowerTemplates::EmojiBubble();
    customer->emojiFollowTarget = GameObject::Create("BubbleAt", go->transform())->transform();
    go->SetActive(true);
    const Engine::UI::SpriteAtlas& atlas = GameSprites::Atlas();

    customer->ChangeEmoji(EmojiType::NeedCash);
    RecylableObject* waiting = customer->CurrentEmoji();
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(Picture(waiting), atlas.Find(SpriteNames::EmojiCash)) << "the second picture";
    EXPECT_EQ(waiting->transform()->parent(),
              ServiceLocator::Instance()->GetService<PlayGUI>(false)->worldFollowerParent->transform());

    customer->ChangeEmoji(EmojiType::Happy);
    RecylableObject* happy = customer->CurrentEmoji();
    ASSERT_NE(happy, nullptr);
    EXPECT_EQ(Picture(happy), atlas.Find(SpriteNames::EmojiHappy));
    EXPECT_TRUE(happy->gameObject()->activeSelf());
    // Holds only if the old bubble is released before the new one is taken; the other order would
    // need a second instance.
    EXPECT_EQ(happy, waiting) << "the replaced bubble went back to the pool and came out again";

    customer->ChangeEmoji(EmojiType::Stolen);
    EXPECT_EQ(Picture(customer->CurrentEmoji()), atlas.Find(SpriteNames::EmojiStolen));
    customer->HideEmoji();
    // The earlier pointer can still be read because a hidden bubble is switched off and not
    // destroyed.
    EXPECT_FALSE(happy->gameObject()->activeSelf());
    EXPECT_EQ(customer->CurrentEmoji(), nullptr);
}

// A pop started while the other one runs turns around from the scale reached, eased in and out.
TEST_F(FollowerWidgetsTest, APopTurnsAroundARunningOne) {
    struct Case {
        const char* name;
        std::function<void()> down, up;
        Transform* t;
        float rest, grown;
    };
    GameObject* labelObject = GameObject::Create("Label");
    auto* label = labelObject->AddComponent<TransformFollowerUI>();
    GameObject* patchObject = GameObject::Create("Patch");
    auto* patch = patchObject->AddComponent<ScaleObject>();
    Case cases[] = {
        {"follower", [label] { label->ScaleDown(); }, [label] { label->ScaleUp(); }, label->transform(), 1.0f,
         1.3f},
        {"scale object", [patch] { patch->ScaleDown(); }, [patch] { patch->ScaleUp(); }, patch->transform(),
         patch->OriginalScale.x, patch->TargetScale.x},
    };
    for (const Case& c : cases) {
        c.t->SetLocalScale(Vector3::one() * c.grown);
        c.down();
        RunFor(0.1f);
        const float turned = c.t->localScale().x;
        const float span = c.grown - c.rest;
        // With rest 1 and grown 1.3 the span is 0.3, so the scale must lie between 1.06 and 1.24.
        // These bounds need grown to be larger than rest.
        EXPECT_LT(turned, c.grown - 0.2f * span) << c.name;
        EXPECT_GT(turned, c.rest + 0.2f * span) << c.name << ": halfway";
        c.up();
        Frame();
        // The turning point is at least 0.2 of the span from both ends and the tolerance is 0.1,
        // so restarting from either end would fail here.
        EXPECT_NEAR(c.t->localScale().x, turned, 0.1f * span) << c.name << ": no jump to either end";
        RunFor(0.1f);
        EXPECT_LT(c.t->localScale().x, c.grown) << c.name << ": still on its way after half the time";
        RunFor(0.15f);
        EXPECT_FLOAT_EQ(c.t->localScale().x, c.grown) << c.name;
    }
}

}  // namespace
