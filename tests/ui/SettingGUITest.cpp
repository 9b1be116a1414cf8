/*
 * Checks that the settings toggles write the right stored flags and show the matching switch
 * picture. There are two kinds: the buttons of the settings popup, and a SettingButton component
 * that works without the popup. They do not share all their keys, so the tests snapshot a list of
 * keys around a click and compare the whole list, which exposes a write to a wrong key as well as
 * a missing one. The joystick flag is also followed through the store's event to the HUD.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "state/DataManager.h"
#include "support/EngineFixture.h"
#include "ui/GuiTemplates.h"
#include "ui/PlayGUI.h"
#include "ui/SettingButton.h"
#include "ui/SettingGUI.h"
#include "ui/framework/GUIController.h"
#include "ui/framework/GameSprites.h"

using namespace Engine;

namespace {

class SettingGUITest : public TestSupport::EngineTest {
protected:
    // The store, the GUI controller and the audio manager are in place before the HUD is spawned.
    // A failed assertion here makes GoogleTest skip the test body, so the tests can use these
    // objects without checking them again.
    void SetUp() override {
        EngineTest::SetUp();
        auto* dataObject = GameObject::Create("DataManager", nullptr, false);
        dataObject->AddComponent<DataManager>();
        dataObject->SetActive(true);
        GameObject* guiObject = GameObject::Create("GUIController", nullptr, false);
        guiObject->AddComponent<GUIController>();
        guiObject->SetActive(true);
        std::string error;
        ASSERT_NE(AudioManager::Create(nullptr, nullptr, error), nullptr) << error;
        GuiTemplates::RegisterAll();
        hud = GuiTemplates::SpawnPlayGUI()->GetComponent<PlayGUI>();
        Frame();
    }
    void TearDown() override {
        // This event is static and outlives the HUD spawned for the test, so its subscribers are
        // dropped by hand.
        DataManager::OnTurnOnOffJoystick.Clear();
        UI::EventSystem::Current().Reset();
        Templates::Clear();
        EngineTest::TearDown();
    }
    // -1 marks a key that was never written, which keeps it apart from a stored 0. A click that
    // writes a default into an unrelated key therefore shows up as a change.
    static int Stored(const char* key) { return PlayerPrefs::GetInt(key, -1); }
    PlayGUI* hud = nullptr;
};

TEST_F(SettingGUITest, EachToggleFlipsItsOwnKeysAndPicture) {
    ASSERT_TRUE(hud->SettingButton->gameObject()->activeSelf());
    hud->SettingButton->onClick.Invoke();
    RunFor(0.4f);  // the popup's first frame and its pop-in
    // GetGUI hands back the base type; the cast gives null if the screen is missing or of another
    // class.
    auto* popup = dynamic_cast<SettingGUI*>(GUIController::Ins()->GetGUI("SettingGUI"));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->gameObject()->activeInHierarchy());

    // Holds more keys than the popup's buttons flip: IS_MUSIC_ON_KEY and CAN_VIBRATE belong to no
    // case below and must stay as they were.
    const std::vector<const char*> keys = {"IS_SHOW_JOYSTICK", "IS_ON_SOUND",   "IS_SFX_ON_KEY",
                                           "IS_ON_MUSIC",      "IS_ALL_ON_KEY", "IS_MUSIC_ON_KEY",
                                           "IS_ON_VIBRATE",    "CAN_VIBRATE"};
    struct Case {
        const char* name;
        // A pointer to member, so the table can name a button before it is looked up on the popup.
        Ref<UI::Button> SettingGUI::*button;
        std::vector<std::string> flips;
    } cases[] = {
        {"joystick", &SettingGUI::joyStickButton, {"IS_SHOW_JOYSTICK"}},
        {"sound", &SettingGUI::soundButton, {"IS_ON_SOUND", "IS_SFX_ON_KEY"}},
        {"music", &SettingGUI::musicButton, {"IS_ON_MUSIC", "IS_ALL_ON_KEY"}},
        {"vibration", &SettingGUI::vibrateButton, {"IS_ON_VIBRATE"}},
    };
    // Sprites are compared by address, so the expected picture has to come from this same atlas.
    const Engine::UI::SpriteAtlas& atlas = GameSprites::Atlas();
    for (const Case& c : cases) {
        UI::Button* button = (popup->*c.button).Get();
        ASSERT_NE(button, nullptr) << c.name;
        const UI::Image* picture = button->gameObject()->GetComponent<UI::Image>();
        EXPECT_EQ(picture->sprite(), atlas.Find(SpriteNames::SwitchOn)) << c.name << ": every flag starts on";
        // Flags start on, so the first click must store 0 and the second 1, which leaves the flag
        // on again for the next case.
        for (int expected : {0, 1}) {
            std::vector<int> before;
            for (const char* k : keys) before.push_back(Stored(k));
            button->onClick.Invoke();
            for (size_t i = 0; i < keys.size(); ++i) {
                bool flips = std::find(c.flips.begin(), c.flips.end(), keys[i]) != c.flips.end();
                // For the first sound click, IS_ON_SOUND and IS_SFX_ON_KEY must read 0 while the
                // other six keep their snapshot values.
                EXPECT_EQ(Stored(keys[i]), flips ? expected : before[i]) << c.name << " -> " << keys[i];
            }
            EXPECT_EQ(picture->sprite(),
                      atlas.Find(expected ? SpriteNames::SwitchOn : SpriteNames::SwitchOff))
                << c.name;
        }
    }
    // The joystick toggle reaches the HUD through the store's callback.
    popup->joyStickButton->onClick.Invoke();
    // The loop left the joystick on after its two clicks, so this third click turns it off and the
    // HUD's images must follow.
    for (auto& image : hud->joystickImages) EXPECT_FALSE(image->enabled());

    popup->exitButton->onClick.Invoke();
    // Gives the popup time to close before its object is expected to be inactive.
    RunFor(0.4f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(SettingGUITest, PicturesComeFromTheStoredFlagsWhenFirstOpened) {
    // Set before the popup exists, so it cannot learn these values from a click and has to read
    // the store when it opens.
    DataManager::Ins()->SetIsOnMusic(false);
    DataManager::Ins()->SetCanVibrate(false);
    GUIController::Ins()->ShowGUI("SettingGUI");
    Frame();
    auto* popup = dynamic_cast<SettingGUI*>(GUIController::Ins()->GetGUI("SettingGUI"));
    ASSERT_NE(popup, nullptr);
    const Engine::UI::SpriteAtlas& atlas = GameSprites::Atlas();
    auto shows = [](const Ref<UI::Button>& b) {
        return b->gameObject()->GetComponent<UI::Image>()->sprite();
    };
    // Two flags off and two left on: a popup that drew one fixed picture for all its buttons would
    // fail.
    EXPECT_EQ(shows(popup->musicButton), atlas.Find(SpriteNames::SwitchOff));
    EXPECT_EQ(shows(popup->vibrateButton), atlas.Find(SpriteNames::SwitchOff));
    EXPECT_EQ(shows(popup->soundButton), atlas.Find(SpriteNames::SwitchOn));
    EXPECT_EQ(shows(popup->joyStickButton), atlas.Find(SpriteNames::SwitchOn));
}

// This toggle's music and vibration keys differ from those of the popup's buttons: IS_MUSIC_ON_KEY
// against IS_ON_MUSIC, and CAN_VIBRATE against IS_ON_VIBRATE. Merging the two sets would break
// both tests.
TEST_F(SettingGUITest, AStandAloneSettingButtonWorksOnItsOwnFlag) {
    const Engine::UI::SpriteAtlas& atlas = GameSprites::Atlas();
    const UI::Sprite* on = atlas.Find(SpriteNames::SwitchOn);
    const UI::Sprite* off = atlas.Find(SpriteNames::SwitchOff);
    struct Case {
        SettingType type;
        const char* key;
    } cases[] = {{SettingType::BGMusic, "IS_MUSIC_ON_KEY"},
                 {SettingType::Sfx, "IS_SFX_ON_KEY"},
                 {SettingType::Vibrate, "CAN_VIBRATE"}};
    const std::vector<const char*> all = {"IS_MUSIC_ON_KEY", "IS_SFX_ON_KEY", "CAN_VIBRATE",  "IS_ALL_ON_KEY",
                                          "IS_ON_SOUND",     "IS_ON_MUSIC",   "IS_ON_VIBRATE"};
    for (const Case& c : cases) {
        // Kept inactive until the type, sprites and image are set, so the toggle already has them
        // when it is activated.
        GameObject* go = GameObject::Create("Toggle", nullptr, false);
        auto* image = go->AddComponent<UI::Image>();
        go->AddComponent<UI::Button>();
        auto* toggle = go->AddComponent<SettingButton>();
        toggle->type = c.type;
        // The order matters: the picture for on comes first, the one for off second.
        toggle->sprites = {on, off};
        toggle->mainImage = image;
        go->SetActive(true);
        Frame();
        EXPECT_TRUE(toggle->IsActive()) << c.key;
        EXPECT_EQ(image->sprite(), on) << c.key;
        for (int expected : {0, 1}) {
            std::vector<int> before;
            for (const char* k : all) before.push_back(Stored(k));
            go->GetComponent<UI::Button>()->onClick.Invoke();
            // Only the case's own key may take the new value; the rest must equal the snapshot,
            // including keys still at -1.
            for (size_t i = 0; i < all.size(); ++i)
                EXPECT_EQ(Stored(all[i]), std::string(all[i]) == c.key ? expected : before[i])
                    << c.key << " -> " << all[i];
            EXPECT_EQ(toggle->IsActive(), expected == 1) << c.key;
            EXPECT_EQ(image->sprite(), expected ? on : off) << c.key;
        }
        // Removes the toggle so that the next case works with one of its own.
        Object::Destroy(go);
    }
}

}  // namespace
