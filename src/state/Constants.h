#pragma once

struct Constants {
    // Seconds between two collections of a map's idle income.
    static constexpr int TIME_DELAY_COLLECT_MAP_REWARD = 7200;
};
