#pragma once
// The game's sounds, synthesised at start (no asset files), the same samples on every run.
//
//   Sound            name               what it is
//   ProductPickUp    product_pickup     soft rising pluck, a product taken onto the stack
//   ProductPutDown   product_putdown    soft falling pluck, a product set down
//   MoneyPickUp0..3  money_pickup_0..3  short two-note coin chimes; pick one at random
//   ZoneBought       zone_bought        bright rising arpeggio
//   Sale             sale               cash-register click and ding at the desk
//   CarArrive        car_arrive         engine swelling up, then a double horn toot
//   CarLeave         car_leave          a horn toot, then the engine fading away
//   Upgrade          upgrade            rising pentatonic chime
//   ButtonClick      button_click       very short soft click
//   Warning          warning            low double buzz
//   ThiefAlarm       thief_alarm        two rounds of a high-low siren, a thief running off
//   ThiefCaught      thief_caught       a net's swish, then a bright rising arpeggio
//   MusicMap0..2     music_map_0..2     seamless background loops: C major 100 BPM (9.6 s),
//                                       F major 90 BPM (10.7 s), D major 120 BPM (16 s)
//
// Effects peak at 0.5 (the click lower), music at 0.35, so a few at once stay clear of the limiter.
// Every effect starts and ends at silence. A music track's notes that ring past its end are
// rendered into its start, so the loop point is as smooth as any other point of the track.
#include <array>
#include <span>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace Engine {

enum class Sound : int {
    ProductPickUp,
    ProductPutDown,
    MoneyPickUp0,
    MoneyPickUp1,
    MoneyPickUp2,
    MoneyPickUp3,
    ZoneBought,
    Sale,
    CarArrive,
    CarLeave,
    Upgrade,
    ButtonClick,
    Warning,
    ThiefAlarm,
    ThiefCaught,
    MusicMap0,
    MusicMap1,
    MusicMap2,
    Count
};

class SoundBank {
public:
    static constexpr int kCount = static_cast<int>(Sound::Count);
    static constexpr int kMoneyVariants = 4;
    static constexpr int kMusicTracks = 3;

    // Synthesises every clip.
    SoundBank();

    const AudioClipPtr& Get(Sound sound) const { return clips_[static_cast<int>(sound)]; }
    // By name (see the table above); nullptr when unknown.
    AudioClipPtr Find(std::string_view name) const;
    // The coin variants, for a random pick.
    std::span<const AudioClipPtr> MoneyPickUps() const;
    // The loop of map `map`; maps past the last track reuse the tracks in turn.
    const AudioClipPtr& MapMusic(int map) const;
    std::span<const AudioClipPtr> all() const { return clips_; }

    static const char* NameOf(Sound sound);
    static bool IsMusic(Sound sound) { return sound >= Sound::MusicMap0 && sound <= Sound::MusicMap2; }

private:
    std::array<AudioClipPtr, kCount> clips_;
};

}  // namespace Engine
