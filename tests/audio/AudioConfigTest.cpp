// The shipped audio settings and what the loader refuses.
#include <gtest/gtest.h>

#include "AudioTestFixture.h"
#include "audio/AudioConfig.h"
#include "audio/SoundBank.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Runtime.h"

using namespace Engine;
using namespace AudioManagerTestSupport;

namespace {

// The bank is built on the first call and then shared by the whole file. That matters because the
// tests compare clip pointers: a second bank would hold other clip objects, and the expected
// MapMusic values would not match the loaded ones.
const SoundBank& Bank() {
    static const SoundBank bank;
    return bank;
}

TEST(AudioConfig, ShippedSettingsNameRealClips) {
    const AudioConfig config = AudioConfigLoader::Load(Bank());
    EXPECT_GT(config.defaultAudioItemAmout, 0);
    ASSERT_FALSE(config.SFXClips.empty());
    // Entry 0 is the settings toggle's sound.
    EXPECT_EQ(config.SFXClips[0]->name(), "button_click");
    ASSERT_NE(config.buttonClickAudio, nullptr);
    EXPECT_EQ(config.buttonClickAudio->name(), "button_click");
    // An ASSERT rather than an EXPECT, since the loop below indexes the list by map number and
    // would read past its end if the list were shorter.
    ASSERT_EQ(config.BGMusicClips.size(), size_t(SoundBank::kMusicTracks));
    for (int map = 0; map < SoundBank::kMusicTracks; ++map)
        EXPECT_EQ(config.BGMusicClips[map], Bank().MapMusic(map));
    for (const AudioClipPtr& clip : config.SFXClips) {
        ASSERT_NE(clip, nullptr);
        EXPECT_LT(clip->length(), 2.0f) << clip->name() << " is no effect";
    }
    // Every clip of the bank is reachable by some sound name.
    for (const AudioClipPtr& clip : Bank().all()) {
        // The match is by clip pointer, so a sound name has to lead to this very clip, not to one
        // that merely shares its name.
        bool named = false;
        for (const auto& [name, c] : config.sounds) named = named || c == clip;
        EXPECT_TRUE(named) << clip->name();
    }
}

// One small valid text is proved to load, then each case breaks a single thing in it, so a refusal
// can only come from that one change.
TEST(AudioConfig, RefusesWhatItCannotUse) {
    const std::string good =
        R"({"defaultAudioItemAmout": 4, "defaultSfxVolume": 1, "defaultBGMusicVolume": 0.5,
        "sounds": {"Click": "button_click", "Song": "music_map_1"},
        "SFXClips": ["Click"], "BGMusicClips": ["Song"], "buttonClickAudio": "Click"})";
    const AudioConfig ok = AudioConfigLoader::Parse(good, "audio.json", Bank());
    EXPECT_EQ(ok.defaultAudioItemAmout, 4);
    EXPECT_EQ(ok.defaultBGMusicVolume, 0.5f);
    EXPECT_EQ(ok.BGMusicClips.at(0), Bank().MapMusic(1));

    // Returns a copy of the valid text with the first occurrence of a pattern replaced. Only the
    // first one changes, so "4," reaches the player count because that field comes first. A
    // pattern that is not found is reported by name before replace throws out_of_range.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        std::string message;
    };
    // The messages are fragments to look for. The nesting case gives column 74 because the prefix
    // {"sounds": takes 10 columns and its object is level 1. Brackets in columns 11 to 73 bring
    // the depth to 64, and the one in column 74 would be level 65. The 1e999 case is a number too
    // large for a double.
    const Case cases[] = {
        {"{", "audio.json: not valid JSON"},
        {with("\"defaultSfxVolume\": 1", "\"defaultSfxVolume\": 1e999"), "audio.json: not valid JSON: line "},
        {"{\"sounds\":" + std::string(100, '[') + std::string(100, ']') + "}",
         "audio.json: not valid JSON: line 1, column 74: nested deeper than 64 levels"},
        {"[]", "audio.json: must be an object"},
        {with("\"defaultAudioItemAmout\": 4,", ""), "missing field \"defaultAudioItemAmout\""},
        {with("4,", "-1,"), "defaultAudioItemAmout: must be a whole number from 0 to 64"},
        {with("4,", "2.5,"), "defaultAudioItemAmout: must be a whole number"},
        {with("\"defaultSfxVolume\": 1", "\"defaultSfxVolume\": 1.5"),
         "defaultSfxVolume: must be from 0 to 1"},
        {with("0.5", "\"loud\""), "defaultBGMusicVolume: must be a number"},
        {with("\"music_map_1\"", "\"music_map_9\""),
         "sounds.Song: no sound bank clip is named \"music_map_9\""},
        {with("[\"Click\"]", "[\"Clack\"]"), "SFXClips[0]: \"Clack\" is not one of the sounds"},
        {with("[\"Song\"]", "\"Song\""), "BGMusicClips: must be a list of sound names"},
        {with("\"buttonClickAudio\": \"Click\"", "\"buttonClickAudio\": 3"),
         "buttonClickAudio: must be a sound name"},
        {with("\"sounds\"", "\"sound\""), "unknown field \"sound\""},
    };
    for (const Case& c : cases) {
        // Reaching the line after Parse means the bad text was accepted. Only AudioConfigError is
        // caught, so an exception of another type fails the test as well.
        try {
            AudioConfigLoader::Parse(c.text, "audio.json", Bank());
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const AudioConfigError& e) {
            // A substring search lets a case leave out the parts it does not care about, such as
            // the position after "line ".
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(AudioConfigLoader::Load(Bank(), "/nonexistent"), AudioConfigError);
}

// What the first scene calls: the output opens, the manager is built from the shipped file and
// kept across scene loads.
TEST_F(AudioTest, CreateBuildsTheRunsAudioFromTheSettingsFile) {
    std::string error;
    AudioManager* m = AudioManager::Create(nullptr, nullptr, error);
    ASSERT_NE(m, nullptr) << error;
    EXPECT_EQ(AudioManager::Ins(), m);
    ASSERT_NE(AudioOutput::Device(), nullptr);
    EXPECT_STREQ(AudioOutput::Device()->name(), "headless");
    EXPECT_EQ(m->gameObject()->scene(), Runtime::Get().PersistentScene());
    // Lookup goes by the settings file's sound name, which differs from the clip's own name:
    // "BuyZone" leads to the clip "zone_bought".
    ASSERT_NE(m->FindClip("BuyZone"), nullptr);
    EXPECT_EQ(m->FindClip("BuyZone")->name(), "zone_bought");
    EXPECT_EQ(m->FindClip("nothing"), nullptr);
    Frame();
    // Counted only after a frame has run, because the manager's Start does its work then.
    EXPECT_EQ(static_cast<int>(Players(m).size()), m->defaultAudioItemAmout);

    // A button press plays the click on the effects group, and its player comes back.
    AudioItem* click = m->PlaySound(m->buttonClickAudio, AudioMixerGroupType::SFX, false);
    ASSERT_NE(click, nullptr);
    // The extra 0.1 s leaves a few frames for the player to notice that its clip has ended and to
    // go back to the queue.
    RunFor(m->buttonClickAudio->length() + 0.1f);
    EXPECT_FALSE(click->gameObject()->activeSelf());
    EXPECT_EQ(static_cast<int>(m->UnuseAudioItems.size()), m->defaultAudioItemAmout);

    // The quit path lets the device go.
    Runtime::Get().Quit();
    EXPECT_EQ(AudioOutput::Device(), nullptr);
}

}  // namespace
