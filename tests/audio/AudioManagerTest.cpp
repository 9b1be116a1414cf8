// The audio manager: stored switches and mixer levels, music identity, the free queue of sound
// players, effects by index, and the ambient random player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "AudioTestFixture.h"
#include "audio/RandomSoundPlayer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "support/LogCapture.h"

using namespace Engine;
using namespace AudioManagerTestSupport;

namespace {

// Length of one test frame in seconds. Time tolerances below are written as multiples of it,
// because ends and starts are only noticed on frame boundaries.
constexpr float kDt = 1.0f / 60.0f;

// The expected values follow 20 * log10(volume): 0.5 gives -6.0206 and 0.1 gives -20. Zero has no
// finite logarithm, so the floor is -120. Input outside 0 to 1 is held to the nearer end, and NaN
// counts as silence.
TEST(AudioLevels, DecibelsOfALinearVolume) {
    struct Case {
        float volume;
        float db;
    };
    const Case cases[] = {
        {1.0f, 0.0f},     {0.5f, -6.0206f}, {0.1f, -20.0f}, {0.0f, -120.0f},
        {-0.5f, -120.0f}, {2.0f, 0.0f},     {NAN, -120.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(AudioManager::VolumeToDecibel(c.volume), c.db, 1e-3f) << c.volume;
}

// ---- Switches ----------------------------------------------------------------------------------

struct SwitchCase {
    const char* name;
    // Flips the switch and returns its new state, so the first call on a fresh store returns
    // false.
    bool (AudioManager::*turn)();
    bool (AudioManager::*isOn)() const;
    const char* key;
    const char* param;
    // The stored volume the "on" level follows; null for the master switch (always 1).
    const char* volumeKey;
};

// One row for each switch. The parameterized tests below run once per row, and the name column
// becomes the suffix of the test's name, so it must be unique and usable as an identifier.
const SwitchCase kSwitches[] = {
    {"Sfx", &AudioManager::TurnOnOffSFX, &AudioManager::IsSFXOn, "IS_SFX_ON_KEY", "SfxVolume",
     "SFX_VOLUME_KEY"},
    {"Music", &AudioManager::TurnOnOffBGMusic, &AudioManager::IsBGMusicOn, "IS_MUSIC_ON_KEY", "MusicVolume",
     "BG_MUSIC_VOLUME_KEY"},
    {"All", &AudioManager::TurnOnOffAll, &AudioManager::IsAllOn, "IS_ALL_ON_KEY", "MasterVolume", nullptr},
};
const char* const kParams[] = {"SfxVolume", "MusicVolume", "MasterVolume"};

class AudioSwitchTest : public AudioTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // Checks that the mixer parameters not belonging to the switch under test are still at 0 dB,
    // so that a switch writing to the wrong parameter is caught.
    void ExpectOthersAtZero(const AudioManager* m) {
        for (const char* p : kParams)
            if (std::string(p) != GetParam().param) {
                EXPECT_NEAR(Param(m, p), 0.0f, 1e-4f) << p;
            }
    }
};

TEST_P(AudioSwitchTest, FlipsTheStoredFlagAndTheMixerLevel) {
    const SwitchCase& c = GetParam();
    AudioManager* m = MakeManager();
    Frame();
    EXPECT_NEAR(Param(m, c.param), 0.0f, 1e-4f) << "a fresh store starts every switch on";
    EXPECT_FALSE(PlayerPrefs::HasKey(c.key)) << "reading a switch writes nothing";

    EXPECT_FALSE((m->*c.turn)());
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0);
    EXPECT_FALSE((m->*c.isOn)());
    // Turning a switch off at run time sets -80 dB, while starting with a stored "off" gives -120
    // dB, as the next test checks. Both levels are expected, so they should not be merged without
    // changing both tests.
    EXPECT_EQ(Param(m, c.param), -80.0f);
    ExpectOthersAtZero(m);

    EXPECT_TRUE((m->*c.turn)());
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1);
    EXPECT_NEAR(Param(m, c.param), 0.0f, 1e-4f) << "on again at the default volume";
    ExpectOthersAtZero(m);

    if (c.volumeKey) {
        // The "on" level follows the stored volume, read at the moment of the switch.
        PlayerPrefs::SetFloat(c.volumeKey, 0.5f);
        (m->*c.turn)();
        // The new volume must not leak into the mixer while the switch is off. It shows only at
        // the next switch on, where 0.5 becomes -6.0206 dB.
        EXPECT_EQ(Param(m, c.param), -80.0f);
        (m->*c.turn)();
        EXPECT_NEAR(Param(m, c.param), -6.0206f, 1e-3f);
    }
}

TEST_P(AudioSwitchTest, StoredOffStartsAtMinus120AndTheRestAtTheirLevels) {
    const SwitchCase& c = GetParam();
    // This first manager exists only to leave the "off" flag in the store. It is then destroyed
    // and a frame is run so that Ins() is null again before the second manager is made from the
    // same store.
    AudioManager* first = MakeManager();
    Frame();
    (first->*c.turn)();
    Object::Destroy(first->gameObject());
    Frame();
    ASSERT_EQ(AudioManager::Ins(), nullptr);

    AudioManager* m = MakeManager();
    EXPECT_NEAR(Param(m, c.param), 0.0f, 1e-4f) << "levels are set at the first frame, not at creation";
    Frame();
    EXPECT_NEAR(Param(m, c.param), -120.0f, 1e-3f);
    ExpectOthersAtZero(m);
    // Switching on from there restores the level.
    EXPECT_TRUE((m->*c.turn)());
    EXPECT_NEAR(Param(m, c.param), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Switches, AudioSwitchTest, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, StartLevelsFollowStoredVolumesOrTheAuthoredDefaults) {
    struct Case {
        const char* name;
        bool storeSfx;
        float storedSfx;
        float defaultSfx;
        float storedMusic;  // NaN: none stored (default 1)
        float sfxDb;
        float musicDb;
    };
    // The stored value wins over the authored default, and whichever is used is held to the range
    // 0 to 1 before conversion. A default of 0.25 gives -12.0412 dB, a stored 7 counts as 1 and
    // gives 0 dB, and a stored -3 counts as 0 and gives -120 dB.
    const Case cases[] = {
        {"defaults", false, 0.0f, 1.0f, NAN, 0.0f, 0.0f},
        {"authored default", false, 0.0f, 0.25f, NAN, -12.0412f, 0.0f},
        {"stored beats default", true, 0.5f, 0.25f, 0.1f, -6.0206f, -20.0f},
        {"stored zero", true, 0.0f, 1.0f, 0.0f, -120.0f, -120.0f},
        {"damaged store above 1", true, 7.0f, 1.0f, -3.0f, 0.0f, -120.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own engine and an empty store, or the volumes written by the case
        // before would still be there. The volumes go into the store before the first frame,
        // because the manager sets its levels then.
        Runtime::Get().Reset();
        InstallEngineSystems();
        prefs = PrefsStore::OpenInMemory();
        PlayerPrefs::SetStore(&prefs);
        if (c.storeSfx) PlayerPrefs::SetFloat(AudioManager::SFX_VOLUME_KEY, c.storedSfx);
        // NaN is unequal even to itself, so the "none stored" mark has to be tested with isnan.
        if (!std::isnan(c.storedMusic))
            PlayerPrefs::SetFloat(AudioManager::BG_MUSIC_VOLUME_KEY, c.storedMusic);
        AudioManager* m = MakeManager(0, {}, c.defaultSfx);
        Frame();
        EXPECT_NEAR(Param(m, "SfxVolume"), c.sfxDb, 1e-3f);
        EXPECT_NEAR(Param(m, "MusicVolume"), c.musicDb, 1e-3f);
        EXPECT_NEAR(Param(m, "MasterVolume"), 0.0f, 1e-4f);
        // The key may exist only if this case wrote it. Finding it otherwise would mean the
        // manager had saved its default, which would then hide any later change to the authored
        // value.
        EXPECT_FALSE(!c.storeSfx && PlayerPrefs::HasKey(AudioManager::SFX_VOLUME_KEY))
            << "defaults are not written";
    }
}

// ---- Music -------------------------------------------------------------------------------------

TEST_F(AudioTest, SameMusicClipKeepsPlayingAnotherRestartsTheMusicPlayer) {
    AudioManager* m = MakeManager(2);
    Frame();
    const AudioClipPtr first = Tone(4.0f, 0.1f, "music");
    // Same samples and name, but another clip: identity, not content, decides.
    const AudioClipPtr lookalike = Tone(4.0f, 0.1f, "music");

    m->ChangeBGMusic(first);
    AudioItem* player = m->bgAudioItem.Get();
    ASSERT_NE(player, nullptr);
    AudioSourceComponent* src = SourceOf(player);
    EXPECT_EQ(src->clip(), first);
    EXPECT_TRUE(src->loop);
    ASSERT_NE(src->outputAudioMixerGroup, nullptr);
    EXPECT_EQ(src->outputAudioMixerGroup->path(), "Master/Music");
    RunFor(1.0f);
    // Kept to tell continuing from restarting: after a restart the play position would fall back
    // to about one frame, far below this value of about 1 s.
    const float before = src->time();
    EXPECT_NEAR(before, 1.0f, 2 * kDt);

    m->ChangeBGMusic(first);
    Frame();
    EXPECT_EQ(m->bgAudioItem.Get(), player);
    EXPECT_GT(src->time(), before) << "the same clip must not restart";

    m->ChangeBGMusic(nullptr);
    Frame();
    EXPECT_EQ(src->clip(), first) << "no clip changes nothing";
    EXPECT_GT(src->time(), before);

    m->ChangeBGMusic(lookalike);
    EXPECT_EQ(m->bgAudioItem.Get(), player) << "the music player is reused";
    EXPECT_EQ(src->clip(), lookalike);
    // The manager remembers the current music by instance ID, which is what lets it tell two clips
    // with equal name and samples apart.
    EXPECT_EQ(m->playingBGMusicID, lookalike->GetInstanceID());
    Frame();
    EXPECT_NEAR(src->time(), kDt, 1e-3f) << "another clip starts from its beginning";
    EXPECT_TRUE(src->isPlaying());

    // The music loops past its end and its player never goes back to the free queue, however many
    // effects ask for players.
    const AudioClipPtr blip = Tone(0.05f);
    // Each blip lasts 0.05 s and 0.8 s pass after it, so its player has time to return before the
    // next one is asked for. The six rounds take 4.8 s together, longer than the 4 s music clip,
    // so the music also passes its loop point.
    for (int i = 0; i < 6; ++i) {
        m->PlaySFX(blip);
        RunFor(0.8f);
    }
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->clip(), lookalike);
    for (size_t i = 0; i < m->UnuseAudioItems.size(); ++i) EXPECT_NE(m->UnuseAudioItems.at(i).Get(), player);
}

// ---- The free queue of sound players -----------------------------------------------------------

TEST_F(AudioTest, ThirtyEffectsInASecondGrowThePlayersAndEachReturnsWhenItsClipEnds) {
    AudioManager* m = MakeManager(5);
    Frame();
    ASSERT_EQ(Players(m).size(), 5u);
    ASSERT_EQ(m->UnuseAudioItems.size(), 5u);
    // Remembers the players made at start, to check later that the burst used them as well as the
    // newly made ones.
    std::set<AudioItem*> initial;
    for (AudioItem* p : Players(m)) {
        EXPECT_FALSE(p->gameObject()->activeSelf()) << "free players wait inactive";
        initial.insert(p);
    }

    const AudioClipPtr clip = Tone(0.25f);
    // One request for a player: which one was handed out, when, and when it was first seen
    // inactive again. A negative return time means it is still busy.
    struct Use {
        AudioItem* item;
        double start;
        double returned = -1.0;
    };
    std::vector<Use> uses;
    // One second of an effect every other frame, then a second more for the last ones to end.
    auto burst = [&] {
        // At 60 frames a second, 120 frames make two seconds. Effects start on the even frames
        // from 0 to 58, which gives 30 of them.
        for (int frame = 0; frame < 120; ++frame) {
            if (frame < 60 && frame % 2 == 0) {
                AudioItem* item = m->PlaySound(clip, AudioMixerGroupType::SFX, false);
                // A failed ASSERT inside a lambda leaves only the lambda, so the test itself goes
                // on. The count of 30 checked after the burst stops it in that case.
                ASSERT_NE(item, nullptr);
                EXPECT_TRUE(item->IsPlaying());
                EXPECT_EQ(SourceOf(item)->outputAudioMixerGroup->path(), "Master/SFX");
                for (const Use& u : uses)
                    EXPECT_FALSE(u.item == item && u.returned < 0) << "a busy player was handed out";
                uses.push_back({item, Time::timeAsDouble()});
            }
            Frame();
            // Returns are looked for after each frame, so the recorded time is that of the first
            // frame that shows the player inactive. That is why the upper limit below allows a few
            // frames beyond the clip's 0.25 s.
            for (Use& u : uses)
                if (u.returned < 0 && !u.item->gameObject()->activeSelf()) u.returned = Time::timeAsDouble();
        }
    };

    burst();
    ASSERT_EQ(uses.size(), 30u);
    // The size reached after the first burst is the mark for the second: with the same load and
    // every player back in the queue, the count must stay exactly here.
    const size_t grown = Players(m).size();
    // About eight quarter-second clips overlap when one starts every 1/30 s.
    EXPECT_GT(grown, 5u);
    EXPECT_LE(grown, 10u);
    for (const Use& u : uses) {
        ASSERT_GE(u.returned, 0.0) << "every player comes back";
        EXPECT_GE(u.returned - u.start, 0.25 - 1e-6) << "not before its clip ends";
        EXPECT_LE(u.returned - u.start, 0.25 + 3 * kDt) << "soon after its clip ends";
    }
    EXPECT_EQ(m->UnuseAudioItems.size(), grown);
    for (AudioItem* p : Players(m)) EXPECT_FALSE(p->gameObject()->activeSelf());

    // The grown set is enough for the same burst again: every player is reused, none is made.
    std::set<AudioItem*> firstSet;
    for (const Use& u : uses) firstSet.insert(u.item);
    for (AudioItem* p : initial) EXPECT_TRUE(firstSet.count(p)) << "the players made at start are used first";
    uses.clear();
    burst();
    EXPECT_EQ(Players(m).size(), grown);
    for (const Use& u : uses) EXPECT_TRUE(firstSet.count(u.item));
    EXPECT_EQ(m->UnuseAudioItems.size(), grown);
}

TEST_F(AudioTest, EffectsByIndexAndMissingClips) {
    const AudioClipPtr a = Tone(0.2f), b = Tone(0.2f);
    AudioManager* m = MakeManager(3, {a, b});
    Frame();
    struct Case {
        int index;
        AudioClipPtr expected;  // null: nothing plays and the line is logged
    };
    // With two clips the valid indices are 0 and 1, so 2 is the first one past the end. The -1
    // case checks that a negative index is refused too, not just one that is too large.
    const Case cases[] = {{0, a}, {1, b}, {2, nullptr}, {7, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        RunFor(0.5f);  // everything earlier has ended
        ASSERT_EQ(m->UnuseAudioItems.size(), 3u);
        // A new capture for each case, so that a line logged by an earlier index cannot satisfy
        // the check for this one.
        TestSupport::LogCapture log;
        m->PlaySFX(c.index);
        EXPECT_EQ(log.HasLine("Index out of clips count"), c.expected == nullptr);
        if (!c.expected) {
            EXPECT_EQ(m->UnuseAudioItems.size(), 3u) << "no player taken";
            for (AudioItem* p : Players(m)) EXPECT_FALSE(p->IsPlaying());
            continue;
        }
        AudioItem* used = nullptr;
        // All players were free before the call, so the only one playing now is the one this
        // effect took.
        for (AudioItem* p : Players(m))
            if (p->IsPlaying()) used = p;
        ASSERT_NE(used, nullptr);
        EXPECT_EQ(SourceOf(used)->clip(), c.expected);
        EXPECT_FALSE(SourceOf(used)->loop);
    }

    // No clip at all: nothing plays, nothing fails.
    TestSupport::LogCapture log;
    RunFor(0.5f);
    EXPECT_EQ(m->PlaySound(nullptr, AudioMixerGroupType::SFX, false), nullptr);
    m->PlaySFX(AudioClipPtr{});
    EXPECT_EQ(m->UnuseAudioItems.size(), 3u);
    EXPECT_EQ(log.Text(), "");
}

TEST_F(AudioTest, GroupsByMixerType) {
    AudioManager* m = MakeManager(0);
    Frame();
    const AudioClipPtr clip = Tone(1.0f);
    struct Case {
        AudioMixerGroupType type;
        const char* path;
    };
    // The last case casts a number that matches none of the named types, to check that an unknown
    // type falls back to the Master group. The sounds loop, so none of them ends during the test.
    for (const Case& c :
         {Case{AudioMixerGroupType::Master, "Master"}, Case{AudioMixerGroupType::BgMusic, "Master/Music"},
          Case{AudioMixerGroupType::SFX, "Master/SFX"},
          Case{static_cast<AudioMixerGroupType>(9), "Master"}}) {
        AudioItem* item = m->PlaySound(clip, c.type, true);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(SourceOf(item)->outputAudioMixerGroup->path(), c.path);
        EXPECT_TRUE(SourceOf(item)->loop);
    }
}

// ---- Sound players -----------------------------------------------------------------------------

TEST_F(AudioTest, OneShotFinishRunsOnceAndDeactivationCancelsIt) {
    MakeManager(0);
    Frame();
    // A player made straight from the template instead of by the manager, so that the finish
    // action is the test's own and not the one that returns a player to the queue.
    auto* go = Instantiate(*AudioItem::DefaultTemplate());
    auto* item = go->GetComponent<AudioItem>();
    int finished = 0;

    item->SetFinishAction([&] { ++finished; });
    item->PlaySoundOnce(Tone(0.3f));
    // The clip lasts 0.3 s: at 0.25 s the action must not have run, and at 0.35 s it must have run
    // exactly once.
    RunFor(0.25f);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(item->IsPlaying());
    RunFor(0.1f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(item->IsPlaying());
    // Cleared once run: the next one-shot without an action finishes quietly.
    item->PlaySoundOnce(Tone(0.1f));
    RunFor(0.3f);
    EXPECT_EQ(finished, 1);

    // Deactivated mid-clip: silent at once, and its watch is gone with it.
    item->SetFinishAction([&] { ++finished; });
    item->PlaySoundOnce(Tone(0.3f));
    Frame();
    // The action set above must never run, even after the clip's length has passed. If the watch
    // outlived the deactivation, the count would reach 2.
    go->SetActive(false);
    EXPECT_FALSE(item->IsPlaying());
    RunFor(0.5f);
    EXPECT_EQ(finished, 1);

    // Looping: plays on past the clip's end until stopped.
    item->PlaySoundLoop(Tone(0.1f));
    // The object was deactivated above, so starting a sound has to activate it again by itself.
    EXPECT_TRUE(go->activeSelf());
    RunFor(0.5f);
    EXPECT_TRUE(item->IsPlaying());
    item->PauseSound();
    EXPECT_FALSE(item->IsPlaying());
    item->UnPauseSound();
    EXPECT_TRUE(item->IsPlaying());
    item->StopSound();
    Frame();
    EXPECT_FALSE(item->IsPlaying());
}

// A player queued twice could be handed to two sounds at once, and the second would cut off the
// first. Two calls to Recyle must therefore leave a single entry in the queue.
TEST_F(AudioTest, RecyleReturnsAPlayerToTheFreeQueueOnce) {
    AudioManager* m = MakeManager(0);
    Frame();
    AudioItem* item = m->PlaySound(Tone(5.0f), AudioMixerGroupType::SFX, false);
    ASSERT_NE(item, nullptr);
    item->Recyle();
    item->Recyle();
    EXPECT_EQ(m->UnuseAudioItems.size(), 1u);
    EXPECT_FALSE(item->IsPlaying());
    EXPECT_FALSE(item->gameObject()->activeSelf());
    // Handed out once, then the queue is empty and a new player is made.
    EXPECT_EQ(m->PlaySound(Tone(1.0f), AudioMixerGroupType::SFX, false), item);
    AudioItem* second = m->PlaySound(Tone(1.0f), AudioMixerGroupType::SFX, false);
    EXPECT_NE(second, item);
    EXPECT_EQ(Players(m).size(), 2u);
}

// ---- Ambient player ----------------------------------------------------------------------------

class RandomSoundPlayerTest : public AudioTest {
protected:
    // Game times at which a player under the manager started a clip of `clips`.
    std::vector<double> Watch(AudioManager* m, float seconds, std::map<const AudioClip*, int>& picks) {
        std::vector<double> starts;
        std::set<AudioItem*> active;
        // Adding 0.5 rounds to the nearest frame, since the division may land just below a whole
        // number and the cast would then drop a frame.
        const int frames = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Frame();
            for (AudioItem* p : Players(m)) {
                const bool on = p->gameObject()->activeSelf();
                if (on && !active.count(p)) {
                    starts.push_back(Time::timeAsDouble());
                    ++picks[SourceOf(p)->clip().get()];
                }
                if (on)
                    active.insert(p);
                else
                    active.erase(p);
            }
        }
        return starts;
    }
};

TEST_F(RandomSoundPlayerTest, PlaysOneOfItsClipsEveryFiveToTenSecondsOfGameTime) {
    // A fixed seed makes the drawn delays and clips the same on every run, so the limits below
    // cannot fail by chance.
    Random::InitState(7);
    AudioManager* m = MakeManager(2);
    const AudioClipPtr a = Tone(0.05f), b = Tone(0.05f);
    // Created inactive so that the clips are in place before the component first wakes.
    auto* go = GameObject::Create("Ambience", nullptr, false);
    auto* ambience = go->AddComponent<RandomSoundPlayer>();
    ambience->soundClips = {a, b};
    go->SetActive(true);
    EXPECT_EQ(ambience->minTimeDelay, 5.0f);
    EXPECT_EQ(ambience->maxTimeDelay, 10.0f);

    std::map<const AudioClip*, int> picks;
    const std::vector<double> starts = Watch(m, 150.0f, picks);
    // The longest gaps, 10 s and a frame, fit 14 times into 150 s, and the shortest, 5 s, fit 30
    // times.
    ASSERT_GE(starts.size(), 14u);
    EXPECT_LE(starts.size(), 30u);
    double shortest = 1e9, longest = 0;
    double last = 0.0;
    for (double t : starts) {
        // The first gap is measured from game time zero, so the player must also wait a drawn
        // delay before its first sound.
        const double gap = t - last;
        EXPECT_GT(gap, 5.0);
        // The due time is noticed on a frame, so a gap may run over the longest delay by up to one
        // frame, plus a little for rounding.
        EXPECT_LE(gap, 10.0 + kDt + 1e-4);
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
        last = t;
    }
    EXPECT_GT(longest - shortest, 1.0) << "the gaps are drawn, not fixed";
    EXPECT_EQ(picks.size(), 2u) << "both clips are picked";
    EXPECT_EQ(picks[a.get()] + picks[b.get()], static_cast<int>(starts.size()));

    // Game time: with the clock stopped nothing plays.
    Time::SetTimeScale(0.0f);
    // Thirty seconds' worth of frames is three times the longest delay, so a player running on
    // real time would be caught.
    EXPECT_TRUE(Watch(m, 30.0f, picks).empty());
    Time::SetTimeScale(1.0f);
}

TEST_F(RandomSoundPlayerTest, WithNoClipsNothingPlaysAndNothingFails) {
    AudioManager* m = MakeManager(1);
    auto* go = GameObject::Create("Ambience", nullptr, false);
    auto* ambience = go->AddComponent<RandomSoundPlayer>();
    // Equal limits make the delay exactly 1 s, so the number of draws in 5 s is known.
    ambience->minTimeDelay = ambience->maxTimeDelay = 1.0f;
    go->SetActive(true);
    TestSupport::LogCapture log;
    std::map<const AudioClip*, int> picks;
    EXPECT_TRUE(Watch(m, 5.0f, picks).empty());
    // After 5 s with a draw each second, the next time lies beyond 4. A player that gave up at its
    // first empty pick would have stayed at a much earlier time.
    EXPECT_GT(ambience->nextTimePlaySound, 4.0f) << "it kept drawing times";
    EXPECT_EQ(log.Text(), "");
}

}  // namespace
