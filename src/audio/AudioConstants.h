#pragma once
// The mixer's groups and exposed parameters as the game names them.

enum class AudioMixerGroupType { Master = 0, BgMusic = 1, SFX = 2 };

// Paths of the mixer groups.
struct AudioGroupName {
    static constexpr const char* MASTER = "Master";
    static constexpr const char* BG_MUSIC = "Music";
    static constexpr const char* SFX = "SFX";
};

// Exposed mixer parameters, in decibels.
struct AudioVolumnParamName {
    static constexpr const char* MASTER = "MasterVolume";
    static constexpr const char* SFX = "SfxVolume";
    static constexpr const char* BG_MUSIC = "MusicVolume";
};
