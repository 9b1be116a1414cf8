// The game's real sounds all at once through the manager, the main mixer and the renderer: the
// output never clips, the switches reach the mix, and the music comes through untouched after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AudioTestFixture.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/audio/MixEngine.h"

using namespace Engine;
using namespace AudioManagerTestSupport;

namespace {

struct PeakCase {
    const char* name;
    bool sfxOn;
    bool allOn;
};

class MixPeakTest : public AudioTest, public ::testing::WithParamInterface<PeakCase> {};

TEST_P(MixPeakTest, EveryEffectOverTheMusicNeverClips) {
    const PeakCase& c = GetParam();
    std::string error;
    AudioManager* m = AudioManager::Create(nullptr, nullptr, error);
    ASSERT_NE(m, nullptr) << error;
    Frame();
    if (!c.sfxOn) m->TurnOnOffSFX();
    if (!c.allOn) m->TurnOnOffAll();

    // The loudest moment the game can make: the music starts with every effect and all four coin
    // sounds on the same sample.
    const AudioClipPtr music = m->BGMusicClips.at(0);
    m->ChangeBGMusic(music);
    std::vector<AudioClipPtr> effects = m->SFXClips;
    for (const char* coin : {"MoneyCollect0", "MoneyCollect1", "MoneyCollect2", "MoneyCollect3"}) {
        ASSERT_NE(m->FindClip(coin), nullptr) << coin;
        effects.push_back(m->FindClip(coin));
    }
    for (const AudioClipPtr& e : effects) m->PlaySFX(e);

    // What a plain sum would give: the case must be loud enough to clip without the limiter.
    size_t longest = 0;
    for (const AudioClipPtr& e : effects) longest = std::max(longest, e->data().size());
    float sumPeak = 0.0f;
    for (size_t i = 0; i < longest; ++i) {
        float s = music->data()[i];
        for (const AudioClipPtr& e : effects)
            if (i < e->data().size()) s += e->data()[i];
        sumPeak = std::max(sumPeak, std::fabs(s));
    }
    ASSERT_GT(sumPeak, 1.0f) << "the game's sounds together would clip unlimited";

    // Pulled as the sound card would, three seconds in 512-frame stereo callbacks.
    HeadlessAudioDevice device;
    device.Open();
    constexpr int kFrames = 512;
    const int callbacks = 3 * AudioSettings::kSampleRate / kFrames;
    std::vector<float> left;
    std::vector<float> out(2 * kFrames);
    float peak = 0.0f;
    for (int cb = 0; cb < callbacks; ++cb) {
        device.Render(out.data(), kFrames, 2);
        for (int f = 0; f < kFrames; ++f) {
            ASSERT_EQ(out[2 * f], out[2 * f + 1]);
            left.push_back(out[2 * f]);
            peak = std::max(peak, std::fabs(out[2 * f]));
        }
    }
    device.Close();

    if (!c.allOn) {
        EXPECT_EQ(peak, 0.0f) << "master off silences everything";
        return;
    }
    EXPECT_LE(peak, MixEngine::kLimitThreshold + 1e-6f) << "clipped";
    EXPECT_LT(peak, 1.0f);
    // Where the effects are over (and the limiter has let go), or never heard, the output is the
    // music sample for sample.
    const size_t from = c.sfxOn ? left.size() - AudioSettings::kSampleRate / 2 : 0;
    float worst = 0.0f;
    for (size_t i = from; i < left.size(); ++i)
        worst = std::max(worst, std::fabs(left[i] - music->data()[i]));
    EXPECT_LT(worst, 1e-4f);
    if (c.sfxOn) {
        EXPECT_GT(peak, 0.6f) << "the effects are heard, not squashed";
    }
}

const PeakCase kCases[] = {
    {"AllOn", true, true},
    {"EffectsOff", false, true},
    {"MasterOff", true, false},
};
INSTANTIATE_TEST_SUITE_P(Switches, MixPeakTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
