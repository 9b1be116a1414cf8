/*
 * Converts between DateTime ticks and round-trip text. Formatting splits the ticks into whole days
 * and a remainder, turns the days into a calendar date and picks the suffix from the kind. Parsing
 * moves one shared cursor through the text, with each helper advancing it, and does range checks
 * before any date arithmetic. The result is written only just before success is returned, so a
 * refused text leaves the caller's value untouched.
 */
#include "platform/core/DateTimeText.h"

#include <cstdint>
#include <cstdio>

namespace Engine::DateTimeText {
namespace {
constexpr int64_t kTicksPerDay = 86'400LL * DateTime::TicksPerSecond;

// Days since 0001-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps the month arithmetic regular.
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Day of a year that starts on 1 March: 1 March gives 0 and 1 January gives 306. The factor
    // 153 is the length of five consecutive months from March.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    int64_t daysSince1970 = era * 146097 + doe - 719468;
    // Check with 0001-01-01: the year becomes 0, doy and doe are 306, 306 - 719468 is -719162, and
    // the sum is 0.
    return daysSince1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

void CivilFromDays(int64_t days, int64_t& y, int& m, int& d) {
    int64_t z = days - 719162 + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // The corrections take out leap days so that the last day of a leap year stays in its year.
    // Day 146096, the last of a 400-year cycle, gives 145999 / 365 = 399 instead of 400.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

// The month must already be within 1 to 12, because it indexes the table.
int DaysInMonth(int64_t y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// Needs exactly `count` digits. After a failure the cursor and `out` may be half advanced, so
// callers give up instead of retrying.
bool Digits(std::string_view text, size_t& pos, int count, int& out) {
    if (pos + static_cast<size_t>(count) > text.size()) return false;
    out = 0;
    for (int i = 0; i < count; ++i) {
        char c = text[pos++];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}
}  // namespace

std::string FormatRoundTrip(const DateTime& value) {
    int64_t ticks = value.ticks;
    int64_t days = ticks / kTicksPerDay;
    int64_t rest = ticks % kTicksPerDay;
    int64_t y;
    int m, d;
    CivilFromDays(days, y, m, d);
    int hh = static_cast<int>(rest / (3600 * DateTime::TicksPerSecond));
    int mm = static_cast<int>(rest / (60 * DateTime::TicksPerSecond) % 60);
    int ss = static_cast<int>(rest / DateTime::TicksPerSecond % 60);
    int fraction = static_cast<int>(rest % DateTime::TicksPerSecond);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d.%07d", static_cast<long long>(y), m, d,
                  hh, mm, ss, fraction);
    std::string out = text;
    if (value.kind == DateTimeKind::Utc) {
        out += 'Z';
    } else if (value.kind == DateTimeKind::Local) {
        // Local ticks minus UTC ticks give the offset in force at this very instant: 10:00 local
        // against 08:00 UTC is 120 minutes, written +02:00.
        int64_t offsetMinutes =
            (value.ticks - value.ToUniversalTime().ticks) / (60 * DateTime::TicksPerSecond);
        // The sign is taken first, since -90 would otherwise split into -1 and -30.
        char sign = offsetMinutes < 0 ? '-' : '+';
        if (offsetMinutes < 0) offsetMinutes = -offsetMinutes;
        std::snprintf(text, sizeof text, "%c%02d:%02d", sign, static_cast<int>(offsetMinutes / 60),
                      static_cast<int>(offsetMinutes % 60));
        out += text;
    }
    return out;
}

bool TryParseRoundTrip(std::string_view text, DateTime& out) {
    size_t pos = 0;
    int y, mo, d, hh, mi, ss;
    if (!Digits(text, pos, 4, y) || !Expect(text, pos, '-') || !Digits(text, pos, 2, mo) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, d) || !Expect(text, pos, 'T') ||
        !Digits(text, pos, 2, hh) || !Expect(text, pos, ':') || !Digits(text, pos, 2, mi) ||
        !Expect(text, pos, ':') || !Digits(text, pos, 2, ss))
        return false;
    // The month test must precede DaysInMonth, which relies on it through short-circuiting.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || hh > 23 || mi > 59 || ss > 59)
        return false;
    int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (++digits > 7) return false;
            fraction = fraction * 10 + (text[pos++] - '0');
        }
        if (digits == 0) return false;
        // Scales short fractions up to ticks: ".5" reads as 5 and six more multiplications make it
        // 5,000,000, half a second.
        for (int i = digits; i < 7; ++i) fraction *= 10;
    }
    int64_t ticks = DaysFromCivil(y, mo, d) * kTicksPerDay +
                    ((hh * 60LL + mi) * 60 + ss) * DateTime::TicksPerSecond + fraction;
    if (pos == text.size()) {
        out = {ticks, DateTimeKind::Unspecified};
        return true;
    }
    int64_t offsetTicks = 0;
    if (text[pos] == 'Z') {
        ++pos;
    } else if (text[pos] == '+' || text[pos] == '-') {
        int sign = text[pos++] == '-' ? -1 : 1;
        int oh, om;
        if (!Digits(text, pos, 2, oh) || !Expect(text, pos, ':') || !Digits(text, pos, 2, om)) return false;
        if (oh > 14 || om > 59) return false;
        offsetTicks = sign * (oh * 60LL + om) * 60 * DateTime::TicksPerSecond;
    } else {
        return false;
    }
    if (pos != text.size()) return false;
    int64_t utc = ticks - offsetTicks;
    // An offset can push an edge date out of range: 0001-01-01T00:00:00+02:00 would be two hours
    // before tick 0.
    if (utc < 0 || utc > DateTime::MaxTicks) return false;
    out = DateTime{utc, DateTimeKind::Utc}.ToLocalTime();
    return true;
}

}  // namespace Engine::DateTimeText
