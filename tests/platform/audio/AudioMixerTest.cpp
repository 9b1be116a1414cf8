/*
 * Checks the mixer from single numbers up to the group tree: converting decibels to gain, finding
 * groups by path, and setting group volumes through exposed parameter names. A parameter write
 * lands in its group's volumeDb, and EffectiveGain combines that with the volumes of the groups
 * above it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioMixer.h"

using namespace Engine;

TEST(AudioMixer, DecibelsToGain) {
    // Gain is 10^(dB/20), so -6 gives 0.501. At -80 and below it is exactly 0 rather than 0.0001,
    // while -79.9 still follows the formula. At the top, 40 would give 100 but is held at 10, the
    // gain of 20 dB.
    struct Case {
        float db, gain;
    } cases[] = {{0, 1.0f},   {-6, 0.501187f}, {-20, 0.1f},       {-79.9f, 1.0116e-4f},
                 {-80, 0.0f}, {-120, 0.0f},    {-INFINITY, 0.0f}, {40, 10.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Audio::DecibelToGain(c.db), c.gain, c.gain * 1e-3f + 1e-9f) << c.db;
    // NaN becomes silence, so it cannot spread into the mixed samples.
    EXPECT_EQ(Audio::DecibelToGain(NAN), 0.0f);
}

TEST(AudioMixer, FindsGroupsByPath) {
    auto mixer = AudioMixer::CreateMain();
    // Queries match whole path segments and respect case, so "FX" and "sfx" find nothing. "Master"
    // also brings in the groups below it, and an empty query returns every group, parents first.
    struct Case {
        const char* query;
        std::vector<std::string> paths;
    } cases[] = {
        {"Master", {"Master", "Master/Music", "Master/SFX"}},
        {"SFX", {"Master/SFX"}},
        {"Master/SFX", {"Master/SFX"}},
        {"Music", {"Master/Music"}},
        {"", {"Master", "Master/Music", "Master/SFX"}},
        {"FX", {}},
        {"sfx", {}},
        {"Master/Music/SFX", {}},
        {"Music/", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (AudioMixerGroup* g : mixer->FindMatchingGroups(c.query)) {
            EXPECT_EQ(g->audioMixer(), mixer.get());
            got.push_back(g->path());
        }
        EXPECT_EQ(got, c.paths) << c.query;
        AudioMixerGroup* first = mixer->FindFirstMatchingGroup(c.query);
        // With no match the first-group lookup returns null, which is compared here as an empty
        // path.
        EXPECT_EQ(first ? first->path() : "", c.paths.empty() ? "" : c.paths.front()) << c.query;
    }
}

TEST(AudioMixer, ExposedParametersDriveTheirGroups) {
    auto mixer = AudioMixer::CreateMain();
    AudioMixerGroup* master = mixer->FindFirstMatchingGroup("Master");
    AudioMixerGroup* music = mixer->FindFirstMatchingGroup("Music");
    AudioMixerGroup* sfx = mixer->FindFirstMatchingGroup("SFX");

    // A sentinel: failed lookups must leave the caller's variable untouched.
    float value = 123.0f;
    EXPECT_FALSE(mixer->GetFloat("Volume", &value));
    EXPECT_FALSE(mixer->GetFloat("sfxvolume", &value));
    EXPECT_EQ(value, 123.0f);
    EXPECT_FALSE(mixer->SetFloat("BgVolume", -10.0f));

    // Rows run in order on one mixer. -120 is stored unchanged although it is silent, 40 is cut to
    // the maximum, and NaN is refused, so MusicVolume keeps the -6 from the second row.
    struct Case {
        const char* param;
        float db;
        bool accepted;
        float stored;
    } cases[] = {{"SfxVolume", -80, true, -80},
                 {"MusicVolume", -6, true, -6},
                 {"MasterVolume", -120, true, -120},
                 {"MasterVolume", 40, true, Audio::kMaxDb},
                 {"MusicVolume", NAN, false, -6}};
    for (const Case& c : cases) {
        EXPECT_EQ(mixer->SetFloat(c.param, c.db), c.accepted) << c.param;
        ASSERT_TRUE(mixer->GetFloat(c.param, &value));
        EXPECT_EQ(value, c.stored) << c.param;
    }
    EXPECT_EQ(sfx->volumeDb, -80.0f);
    EXPECT_EQ(music->volumeDb, -6.0f);
    EXPECT_EQ(master->volumeDb, Audio::kMaxDb);

    // Gains multiply down the tree.
    mixer->SetFloat("MasterVolume", -6.0f);
    mixer->SetFloat("MusicVolume", -20.0f);
    // -6 dB on Master and -20 dB on Music give 0.501 * 0.1, about 0.05.
    EXPECT_NEAR(music->EffectiveGain(), 0.501187f * 0.1f, 1e-5f);
    // SFX is still at -80 dB from the table, and a zero gain stays zero whatever its parent has.
    EXPECT_EQ(sfx->EffectiveGain(), 0.0f);

    // A name already in use cannot be exposed again, and a parameter needs a group to drive.
    EXPECT_FALSE(mixer->ExposeVolume("SfxVolume", master));
    EXPECT_FALSE(mixer->ExposeVolume("Other", nullptr));
}
