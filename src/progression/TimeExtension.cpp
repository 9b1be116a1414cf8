/*
 * Clamps the seconds to 0, then splits them by division and remainder, the leading part taking all
 * that is left.
 */
#include "progression/TimeExtension.h"

#include <algorithm>
#include <cstdio>

std::string TimeExtension::GetMinuteFormat(int second) {
    const int s = std::max(second, 0);
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", s / 60, s % 60);
    return buffer;
}

std::string TimeExtension::GetHourFormat(int second) {
    const int s = std::max(second, 0);
    char buffer[32];
    // 3725 s gives 01:02:05.
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", s / 3600, s % 3600 / 60, s % 60);
    return buffer;
}
