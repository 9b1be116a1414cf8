// Saved forms of records: exact text out, and untrusted text in.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/Log.h"
#include "platform/json/JsonUtility.h"

using namespace Engine;

namespace JsonTest {

// Serves both as a single nested field and as a list element in Record. It needs its own equality
// because Record's defaulted comparison compares slots member by member.
struct Slot {
    int count = 0;
    float weight = 0;
    bool operator==(const Slot&) const = default;
};
AISLES_JSON_RECORD(Slot, count, weight)

// Declared out of alphabetical order: the text must follow declaration order.
struct Record {
    std::string zone = "start";
    int32_t level = 1;
    float speed = 1.5f;
    bool unlocked = false;
    int64_t stamp = 0;
    double ratio = 0.25;
    std::vector<int> ids;
    std::vector<float> weights;
    Slot slot;
    std::vector<Slot> slots;
    bool operator==(const Record&) const = default;
};
AISLES_JSON_RECORD(Record, zone, level, speed, unlocked, stamp, ratio, ids, weights, slot, slots)

struct DateTime {
    int64_t value = 0;
    bool operator==(const DateTime&) const = default;
};
AISLES_JSON_RECORD(DateTime, value)

struct Text {
    std::string text;
};
AISLES_JSON_RECORD(Text, text)

struct Number {
    float value = 0;
};
AISLES_JSON_RECORD(Number, value)

enum class Shade : int { Dark = 0, Light = 1 };
// The default is Dark, so a test that starts from Light can tell a reset from an untouched value.
struct Tinted {
    Shade shade = Shade::Dark;
};
AISLES_JSON_RECORD(Tinted, shade)

}  // namespace JsonTest

namespace {

using JsonTest::Record;

// Captures what the default logger writes while an object of this class is alive. Create it before
// the call under test: the constructor adds the sink and the destructor takes it out again, so one
// case's lines don't reach the next. The ring holds the last 16 messages.
class LogLines {
public:
    LogLines() {
        Log::IsEnabled();
        sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
        // Keeps the message text alone, without time or level, so that searches in a line match
        // only what the caller logged.
        sink->set_pattern("%v");
        spdlog::default_logger()->sinks().push_back(sink);
    }
    ~LogLines() {
        auto& sinks = spdlog::default_logger()->sinks();
        // Removes by pointer equality, which leaves the logger's other sinks in place.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    }
    std::vector<std::string> Lines() const { return sink->last_formatted(); }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
};

// Gives each field of Record a value other than its default. A field that is not written, not read
// or not reset therefore shows up in a comparison with either the source or a fresh Record.
Record Filled() {
    Record r;
    r.zone = "Zone \"A\"";
    r.level = -3;
    r.speed = 0.1f;
    r.unlocked = true;
    r.stamp = -8585500000000000000;
    r.ratio = 1.0 / 3.0;
    r.ids = {3, 1, 2};
    r.weights = {0.1f, 2.0f};
    r.slot = {7, 2.5f};
    r.slots = {{1, 0.5f}, {2, 0.75f}};
    return r;
}

TEST(JsonUtility, WritesFieldsInDeclarationOrderWithoutWhiteSpace) {
    // Floats are written from their own precision: 0.1f must come out as 0.1, not as the
    // 0.10000000149011612 that widening to double would print. The whole number 2.0f keeps its
    // ".0", while the double 1.0 / 3.0 takes 16 digits.
    EXPECT_EQ(
        JsonUtility::ToJson(Filled()),
        R"({"zone":"Zone \"A\"","level":-3,"speed":0.1,"unlocked":true,"stamp":-8585500000000000000,)"
        R"("ratio":0.3333333333333333,"ids":[3,1,2],"weights":[0.1,2.0],"slot":{"count":7,"weight":2.5},)"
        R"("slots":[{"count":1,"weight":0.5},{"count":2,"weight":0.75}]})");
    EXPECT_EQ(JsonUtility::ToJson(JsonTest::DateTime{-8585500000000000000}),
              R"({"value":-8585500000000000000})");
}

TEST(JsonUtility, RecordsRoundTrip) {
    Record defaults, extremes = Filled();
    extremes.level = std::numeric_limits<int32_t>::min();
    extremes.stamp = std::numeric_limits<int64_t>::max();
    extremes.speed = -std::numeric_limits<float>::max();
    // The explicit length carries the string past the NUL at index 12, where construction from a
    // bare C string would end.
    extremes.zone = std::string("tab\t nl\n nul\0 \x01 \xC3\xA9 \\ / \"", 20);
    for (const Record& r : {defaults, Filled(), extremes}) {
        Record back;
        // Moves the target off its default. Without this, a read that stored nothing would still
        // pass for the record that holds only defaults.
        back.level = 99;
        ASSERT_TRUE(JsonUtility::TryFromJson(JsonUtility::ToJson(r), back, "round trip"));
        EXPECT_EQ(back, r) << JsonUtility::ToJson(r);
    }
    JsonTest::DateTime date;
    ASSERT_TRUE(JsonUtility::TryFromJson(JsonUtility::ToJson(JsonTest::DateTime{INT64_MIN}), date, "date"));
    EXPECT_EQ(date.value, INT64_MIN);
}

TEST(JsonUtility, EscapesStringsAsDump) {
    struct Case {
        std::string text;
        const char* json;
    } cases[] = {
        {"plain", R"({"text":"plain"})"},
        {"a\"b", R"({"text":"a\"b"})"},
        {"back\\slash", R"({"text":"back\\slash"})"},
        {"a/b", R"({"text":"a/b"})"},
        {"\n\r\t\b\f", R"({"text":"\n\r\t\b\f"})"},
        {std::string("\x01\x1f\0", 3), R"({"text":"\u0001\u001f\u0000"})"},
        {"\xC3\xA9\xE2\x82\xAC", "{\"text\":\"\xC3\xA9\xE2\x82\xAC\"}"},
        {"bad \xFF byte", "{\"text\":\"bad \xEF\xBF\xBD byte\"}"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonUtility::ToJson(JsonTest::Text{c.text}), c.json) << c.json;
}

TEST(JsonUtility, FloatsTakeTheirShortestFormAndRoundTrip) {
    struct Case {
        float value;
        const char* json;
    } cases[] = {
        {1.5f, "1.5"},     {2.0f, "2.0"},
        {0.1f, "0.1"},     {-0.0f, "-0.0"},
        {1e20f, "1e+20"},  {1e-7f, "1e-07"},
        {100.0f, "100.0"}, {16777216.0f, "16777216.0"},
        {0.3f, "0.3"},     {3.4028235e38f, "3.4028235e+38"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonUtility::ToJson(JsonTest::Number{c.value}), std::string("{\"value\":") + c.json + "}");
    }
    // JSON has no notation for NaN, so null takes its place. The bit patterns below therefore stay
    // with finite values.
    EXPECT_EQ(JsonUtility::ToJson(JsonTest::Number{std::nanf("")}), R"({"value":null})");

    // A spread of bit patterns, plus the float whose shortest decimal rounds to a neighbour through a double.
    std::vector<uint32_t> patterns = {0x15ae43fd, 0x95ae43fd, 0x00000001, 0x7f7fffff};
    // The loop stops below 0x7f800000, the pattern of infinity, so each value is finite. The step
    // of 521143 gives 4105 patterns from zero up, and being odd it also varies the low mantissa
    // bits.
    for (uint64_t bits = 0; bits < 0x7f800000; bits += 0x0007f3b7)
        patterns.push_back(static_cast<uint32_t>(bits));
    for (uint32_t bits : patterns) {
        // Setting the top bit gives the negative of the same value, so both signs of each pattern
        // are covered, including -0.0.
        for (uint32_t signed_ : {bits, bits | 0x80000000u}) {
            float f = std::bit_cast<float>(signed_);
            JsonTest::Number back{12345.0f};
            std::string text = JsonUtility::ToJson(JsonTest::Number{f});
            ASSERT_TRUE(JsonUtility::TryFromJson(text, back, "float"));
            // Compares bits rather than floats, because 0.0f == -0.0f holds and would hide a lost
            // sign.
            ASSERT_EQ(std::bit_cast<uint32_t>(back.value), signed_) << text;
        }
    }
}

// Reading resets the target instead of merging into it. The record starts filled, yet after
// {"level":5} its zone is "start" again, not the filled value. The same holds one level down:
// {"slot":{"weight":3}} leaves slot.count at 0. A whole number is accepted for a float field.
TEST(JsonUtility, MissingFieldsKeepTheirDefaultsAndUnknownKeysAreIgnored) {
    Record r = Filled();
    ASSERT_TRUE(JsonUtility::TryFromJson(R"({"level":5,"somethingNew":[1,{"x":2}]})", r, "partial"));
    Record expected;
    expected.level = 5;
    EXPECT_EQ(r, expected);
    ASSERT_TRUE(JsonUtility::TryFromJson(" {\"slot\":{\"weight\":3}} ", r, "nested partial"));
    expected = Record{};
    expected.slot.weight = 3.0f;
    EXPECT_EQ(r, expected);
}

// A failed read must return false without throwing, leave the whole record at its defaults and log
// exactly one line. That includes fields read before the failure: in the last case slots[0] is
// good, but the list still ends up empty.
TEST(JsonUtility, BadTextIsAnErrorNamingTheContextAndLeavesDefaults) {
    struct Case {
        const char* text;
        // Matched as a substring. Columns count from 1 and point at the last character read: in
        // {"level":1e999} nine characters precede the number, and its five end at column 14. In
        // "{} trailing" the scan follows "tr" towards true and stops at the "a" in column 6.
        const char* detail;  // part of the log line
    } cases[] = {
        {"", "line 1, column 1: syntax error"},
        {"{", "line 1, column 1: syntax error"},
        {R"({"zone":"abc)", "line 1, column 12: syntax error"},
        {"not json", "syntax error"},
        {"{} trailing", "line 1, column 6: syntax error"},
        {R"({"level":1e999})", "line 1, column 14: number out of range '1e999'"},
        {"[1,2]", "expected an object, found array"},
        {"null", "expected an object, found null"},
        {R"({"zone":null})", "zone: "},
        {R"({"level":"five"})", "level: expected an integer, found string"},
        {R"({"level":1.5})", "level: expected an integer, found a floating-point number"},
        {R"({"level":3000000000})", "level: expected an integer in range, found 3000000000"},
        {R"({"level":-3000000000})", "level: expected an integer in range"},
        {R"({"unlocked":1})", "unlocked: expected a boolean, found 1"},
        {R"({"speed":1e300})", "speed: expected a number in range"},
        {R"({"speed":"fast"})", "speed: expected a number, found string"},
        {R"({"ids":{}})", "ids: expected an array, found object"},
        {R"({"ids":[1,"2"]})", "ids[1]: expected an integer, found string"},
        {R"({"slot":{"count":"x"}})", "slot.count: expected an integer, found string"},
        {R"({"slots":[{"count":1},{"count":true}]})", "slots[1].count: expected an integer, found boolean"},
        {R"({"slots":[{"count":1},7]})", "slots[1]: expected an object, found 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogLines log;
        Record r = Filled();
        // Starts as true so that the check for false passes only if the call returned and refused
        // the text.
        bool ok = true;
        EXPECT_NO_THROW(ok = JsonUtility::TryFromJson(c.text, r, "MartSave"));
        EXPECT_FALSE(ok);
        EXPECT_EQ(r, Record{});
        auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("'MartSave'"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.detail), std::string::npos) << lines[0];
    }
}

// Untrusted text of any depth or size is read without recursion; what cannot be read names its place.
TEST(JsonUtility, ParseBoundedRefusesDeepNestingAndHugeNumbersNamingThePlace) {
    // Puts all opening brackets before the closing ones: a depth of 3 gives [[[]]].
    auto nested = [](int depth) {
        return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
    };
    struct Case {
        std::string text;
        const char* error;  // empty: reads
    } cases[] = {
        {nested(kMaxJsonDepth), ""},
        {nested(kMaxJsonDepth + 1), "line 1, column 65: nested deeper than 64 levels"},
        {nested(300000), "line 1, column 65: nested deeper than 64 levels"},
        {[] {
             std::string text;
             // One level is five characters, so the 64 allowed levels fill 320 columns and the
             // next brace stands at column 321. The objects are left unclosed, but the depth is
             // refused before the missing end matters.
             for (int i = 0; i < 300000; ++i) text += "{\"a\":";
             return text;
         }(),
         "line 1, column 321: nested deeper than 64 levels"},
        // Brackets inside strings are text, not nesting.
        {"[\"" + std::string(200, '[') + "\\\"\"]", ""},
        {"{\n  \"a\": [1,\n    1e999]\n}", "line 3, column 9: number out of range '1e999'"},
        {"[-1e400]", "number out of range '-1e400'"},
        {"[1, 2,]", "line 1, column 7: syntax error"},
        {"{\"a\":1}\n{", "line 2, column 1: syntax error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // Runs each text through both output types, Json and plain nlohmann::json, which must
        // agree on result and message.
        for (bool ordered : {false, true}) {
            std::string error;
            bool ok = false;
            if (ordered) {
                // A non-null start shows that the null found after a failure was put there by the
                // call.
                Json out = 5;
                EXPECT_NO_THROW(ok = ParseBounded(c.text, out, error));
                if (!ok) EXPECT_TRUE(out.is_null());
            } else {
                nlohmann::json out = 5;
                EXPECT_NO_THROW(ok = ParseBounded(c.text, out, error));
                if (!ok) EXPECT_TRUE(out.is_null());
            }
            EXPECT_EQ(ok, *c.error == '\0') << error;
            if (*c.error) EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// A floating-point number is refused even when whole, as 1.0 is, and so is 3000000000, which does
// not fit a 32-bit int. Names are not accepted either: "Light" as a string fails.
TEST(JsonUtility, EnumsReadOnlyIntegersOfTheirUnderlyingType) {
    struct Case {
        const char* text;
        bool ok;
        JsonTest::Shade read;
    } cases[] = {
        {R"({"shade":1})", true, JsonTest::Shade::Light},
        {R"({"shade":0})", true, JsonTest::Shade::Dark},
        // Out of the float-to-int conversion's range: reading it must not be undefined.
        {R"({"shade":2.5e28})", false, JsonTest::Shade::Dark},
        {R"({"shade":1.0})", false, JsonTest::Shade::Dark},
        {R"({"shade":3000000000})", false, JsonTest::Shade::Dark},
        {R"({"shade":"Light"})", false, JsonTest::Shade::Dark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from Light, so reading Dark after a refused text proves that the field was reset,
        // not just left alone.
        JsonTest::Tinted t{JsonTest::Shade::Light};
        EXPECT_EQ(JsonUtility::TryFromJson(c.text, t, "Tint"), c.ok);
        EXPECT_EQ(t.shade, c.read);
    }
}

TEST(JsonUtility, TryParseReportsBadTextWithoutThrowing) {
    LogLines log;
    Json value = 5;
    EXPECT_FALSE(JsonUtility::TryParse("{\"a\":", value, "remote config"));
    EXPECT_TRUE(value.is_null());
    // Counted before the second parse, so this one line belongs to the failed text.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("'remote config'"), std::string::npos);
    EXPECT_TRUE(JsonUtility::TryParse(R"({"b":1,"a":2})", value, "remote config"));
    // The keys come back as b, then a: Json keeps the order of the text, where a sorted object
    // would swap them.
    EXPECT_EQ(JsonUtility::Dump(value), R"({"b":1,"a":2})");
}

}  // namespace
