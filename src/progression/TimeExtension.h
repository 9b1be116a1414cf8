#pragma once
// Seconds as clock text: "mm:ss" (the car's staying time, minute countdowns) and "hh:mm:ss"
// (the idle income). Each part has at least two digits; the leading part grows past them
// (3600 s is "60:00", a hundred hours "100:00:00"). Negative seconds read as 0.
#include <string>

class TimeExtension {
public:
    static std::string GetMinuteFormat(int second);
    static std::string GetHourFormat(int second);
};
