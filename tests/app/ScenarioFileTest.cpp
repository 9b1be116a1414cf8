/*
 * Covers the reading of scenario files without playing them. ParseScenario turns JSON text into a
 * Scenario with presets and a list of steps, or throws a ScenarioError whose message leads the
 * author to the mistake. The tests check one scenario that uses many fields, then a long table of
 * mistakes, then how an Expected value parsed from a step compares with a found value and
 * describes itself.
 */
#include <gtest/gtest.h>

#include "app/Scenario.h"

using namespace Aisles;
using nlohmann::json;

namespace {
// The file name "s.json" opens the error messages, and "/base" is the folder that relative paths
// are resolved against. The tests do not create that folder, so paths have to be handled without
// looking for the files.
Scenario Parse(const std::string& text) {
    return ParseScenario(text, "s.json", "/base");
}

// Gives the message of a ScenarioError, or an empty text when parsing succeeds. An empty text
// fails the checks in the table below, so wrongly accepted input is noticed. Other exception types
// are not caught and fail the test.
std::string ErrorOf(const std::string& text) {
    try {
        Parse(text);
    } catch (const ScenarioError& e) {
        return e.what();
    }
    return "";
}
}  // namespace

TEST(ScenarioFile, ReadsPresetsAndEveryStepKind) {
    Scenario s = Parse(R"({
      "about": "all of it", "map": 2, "seed": 9, "mapFile": "maps/m.json",
      "store": {"COIN": 5, "SPEED": 1.5, "NAME{zone_a}": "x"},
      "steps": [
        {"walk": "zone_a", "radius": 0.5, "timeout": 12, "note": "there"},
        {"stand": 0.25},
        {"wait": 3},
        {"stick": [0, -1], "for": 0.5},
        {"press": "SettingButton"},
        {"expect": {"store": {"COIN": {"atLeast": 1, "atMost": 4}}, "active": {"zone_b": false},
                    "counter": {"moneyWarnings": 3}, "summary": {"zonesBought": 1}, "scale": {"shelf": 1},
                    "count": {"shelf": 2}, "sounding": {"BuyZone": true}, "analytics": {"buy_zone_a": 1},
                    "obstacles": {"shelf": true}}},
        {"restart": true}
      ]})");
    EXPECT_EQ(s.map, 2);
    EXPECT_EQ(s.seed, 9u);
    // The relative path comes back joined to the scenario's folder.
    EXPECT_EQ(s.mapFile, "/base/maps/m.json");
    // The store is a list of pairs, not a map, which is what lets the order in the file survive.
    ASSERT_EQ(s.store.size(), 3u);
    EXPECT_EQ(s.store[0].first, "COIN");  // in file order
    // 1.5 must stay a floating-point number, so that a float preset can be told from a
    // whole-number one.
    EXPECT_TRUE(s.store[1].second.is_number_float());
    // The braces are kept as written: the name inside refers to a map entry, and parsing does not
    // load the map. ScenarioRunner replaces it with the entry's id later.
    EXPECT_EQ(s.store[2].first, "NAME{zone_a}");

    using K = ScenarioStep::Kind;
    // Listed in the same order as the steps in the text above; the loop below pairs them by index.
    const K kinds[] = {K::Walk, K::Stand, K::Wait, K::Stick, K::Press, K::Expect, K::Restart};
    ASSERT_EQ(s.steps.size(), std::size(kinds));
    for (size_t i = 0; i < s.steps.size(); ++i) EXPECT_EQ(s.steps[i].kind, kinds[i]) << i;
    EXPECT_EQ(s.steps[0].target, "zone_a");
    EXPECT_FLOAT_EQ(s.steps[0].radius, 0.5f);
    EXPECT_DOUBLE_EQ(s.steps[0].timeout, 12);
    EXPECT_EQ(s.steps[0].note, "there");
    // The file, the index counted from 0 and the action make up the prefix that step errors carry.
    EXPECT_EQ(s.steps[0].where, "s.json: steps[0] (walk)");
    EXPECT_DOUBLE_EQ(s.steps[1].seconds, 0.25);
    EXPECT_FLOAT_EQ(s.steps[3].stick.y, -1);
    // The "for" of a stick step ends up in the same seconds field as the length of a stand step.
    EXPECT_DOUBLE_EQ(s.steps[3].seconds, 0.5);
    EXPECT_EQ(s.steps[4].target, "SettingButton");
    // One check per named value: nine groups with one name each give nine. The atLeast and atMost
    // of COIN are two limits of a single check.
    EXPECT_EQ(s.steps[5].checks.size(), 9u);
    EXPECT_EQ(s.steps[5].checks[0].subject, Check::Subject::Store);  // in file order
    EXPECT_EQ(s.steps[5].checks[8].subject, Check::Subject::Obstacles);
}

TEST(ScenarioFile, MistakesNameTheFileTheStepAndTheProblem) {
    // Limits differ by kind of number. 3000000000 is beyond the 32-bit maximum of 2147483647.
    // 1e300 fits a double but not a float, so the store field refuses it. 1e999 does not fit a
    // double either, so it fails earlier, as invalid JSON. A stick of [0.9, 0.9] has both parts in
    // range, but its length is about 1.27, more than the 1 allowed.
    struct Case {
        const char* text;
        // A fragment of the message, with columns counted from 1. In the deep nesting case the
        // object is level 1 and its text before the first bracket takes 10 columns, so 63 brackets
        // reach level 64 at column 73 and the next one, at column 74, is one too many. In the
        // 1e999 case, column 14 is the last character of the number.
        const char* mentions;
    } cases[] = {
        {"{", "s.json: not valid JSON"},
        {"[]", "s.json: must be a JSON object"},
        {R"({"steps": []})", "needs \"steps\""},
        {R"({"step": [{"wait": 1}]})", "unknown field \"step\""},
        {R"({"map": -1, "steps": [{"wait": 1}]})", "s.json: map: must be a map number"},
        {R"({"seed": 1.5, "steps": [{"wait": 1}]})", "s.json: seed"},
        {R"({"mapFile": "a", "dataDir": "b", "steps": [{"wait": 1}]})", "cannot both"},
        {R"({"store": {"COIN": true}, "steps": [{"wait": 1}]})", "store.COIN"},
        {R"({"store": {"COIN": 3000000000}, "steps": [{"wait": 1}]})", "store.COIN"},
        {R"({"store": {"SPEED": 1e300}, "steps": [{"wait": 1}]})",
         "store.SPEED: must be a 32-bit whole number, a number with a point within float range"},
        {R"({"seed": 1e999, "steps": [{"wait": 1}]})",
         "s.json: not valid JSON: line 1, column 14: number out of range '1e999'"},
        {"{\"about\": "
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]"
         "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
         "s.json: not valid JSON: line 1, column 74: nested deeper than 64 levels"},
        // Paths stay in the scenario's folder: one passed around must not read the machine's files.
        {R"({"mapFile": "../../../../etc/passwd", "steps": [{"wait": 1}]})",
         "s.json: mapFile: '../../../../etc/passwd' must be inside the scenario's folder '/base'"},
        {R"({"mapFile": "/etc/passwd", "steps": [{"wait": 1}]})",
         "s.json: mapFile: '/etc/passwd' must be inside"},
        {R"({"mapFile": "maps/../../x.json", "steps": [{"wait": 1}]})",
         "s.json: mapFile: 'maps/../../x.json' must be inside"},
        {R"({"dataDir": "..", "steps": [{"wait": 1}]})", "s.json: dataDir: '..' must be inside"},
        {R"({"steps": [{"wait": 1}, 7]})", "steps[1]: a step must be an object"},
        {R"({"steps": [{"jump": 1}]})", "steps[0]: no action"},
        {R"({"steps": [{"walk": "a", "stand": 1}]})", "one action per step"},
        {R"({"steps": [{"walk": ""}]})", "steps[0] (walk): walk: must be a non-empty text"},
        {R"({"steps": [{"walk": "a", "radius": 0}]})", "steps[0] (walk): radius: must be a number from 0.05"},
        {R"({"steps": [{"walk": "a", "speed": 2}]})", "steps[0] (walk): unknown field \"speed\""},
        {R"({"steps": [{"stand": -1}]})", "steps[0] (stand): stand: must be a number"},
        {R"({"steps": [{"stick": [2, 0]}]})", "steps[0] (stick): stick[0]"},
        {R"({"steps": [{"stick": [0.9, 0.9]}]})", "steps[0] (stick): stick: is longer than 1"},
        {R"({"steps": [{"stick": [1]}]})", "must be [x, y]"},
        {R"({"steps": [{"restart": false}]})", "steps[0] (restart): restart: must be true"},
        {R"({"steps": [{"expect": {}}]})", "steps[0] (expect): expect: must be an object of checks"},
        {R"({"steps": [{"expect": {"colour": {"a": 1}}}]})", "unknown field \"colour\""},
        {R"({"steps": [{"expect": {"active": {"zone": 1}}}]})", "expect.active.zone: must be true or false"},
        {R"({"steps": [{"expect": {"count": {"shelf": "two"}}}]})", "expect.count.shelf: must be a number"},
        {R"({"steps": [{"expect": {"obstacles": {"shelf": 1}}}]})",
         "expect.obstacles.shelf: must be true or false"},
        {R"({"steps": [{"expect": {"summary": {"gold": 1}}}]})", "expect.summary.gold: not a summary field"},
        {R"({"steps": [{"expect": {"counter": {"ticks": 1}}}]})", "expect.counter.ticks: not a counter"},
        {R"({"steps": [{"expect": {"store": {"COIN": {"atLeast": 5, "atMost": 1}}}}]})",
         "atLeast is greater"},
        {R"({"steps": [{"expect": {"store": {"COIN": {"about": 5}}}}]})", "unknown field \"about\""},
        {R"({"steps": [{"until": {"doorInside": {"d": 1}}, "timeout": 0}]})",
         "steps[0] (until): timeout: must be"},
        {R"({"steps": [{"until": {"doorOpen": {"d": 1}}, "radius": 1}]})",
         "steps[0] (until): unknown field \"radius\""},
        {R"({"steps": [{"until": {"doorOpen": {"d": "wide"}}}]})", "until.doorOpen.d: must be a number"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf(c.text);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << "\n  gave: " << error;
        // Even errors about the whole file must begin with its name, so that an author with
        // several scenarios knows which one to open.
        EXPECT_EQ(error.rfind("s.json", 0), 0u) << error;
    }
}

TEST(ScenarioFile, ExpectedValuesCompareAsWritten) {
    struct Case {
        // Raw JSON, pasted as it stands into a scenario, which is why a text needs its own escaped
        // quotes.
        const char* expected;
        // What the game would report; nullptr stands for a value that is absent. Absent matches
        // only an expected null and is not the same as 0, nor does it satisfy a range.
        json found;
        bool matches;
    } cases[] = {
        {"90", 90, true},
        {"90", 80, false},
        {"90", nullptr, false},
        {"1", 1.0004, true},  // a stored float or a scale, to a thousandth
        {"1", 1.01, false},
        {"0.5", 0.5004, true},
        {"\"text\"", "text", true},
        {"\"text\"", "other", false},
        {"null", nullptr, true},  // absent
        {"null", 0, false},
        {R"({"atLeast": 10, "atMost": 90})", 10, true},
        {R"({"atLeast": 10, "atMost": 90})", 90, true},
        {R"({"atLeast": 10, "atMost": 90})", 9, false},
        {R"({"atLeast": 10, "atMost": 90})", 91, false},
        {R"({"atLeast": 10, "atMost": 90})", nullptr, false},
        {R"({"atMost": 0})", -3, true},
        {R"({"equals": 4})", 4, true},
    };
    for (const Case& c : cases) {
        // Goes through the full parser instead of building an Expected by hand, so the test covers
        // the forms an author can write. The closing braces end the store, expect and step
        // objects, in that order.
        Scenario s = Parse(std::string(R"({"steps": [{"expect": {"store": {"K": )") + c.expected + "}}}]}");
        const Expected& e = s.steps[0].checks[0].expected;
        EXPECT_EQ(e.Matches(c.found), c.matches) << c.expected << " vs " << c.found.dump();
    }
    // The three checks come out in file order across the groups: a is 0, B is 1 and C is 2.
    Scenario s = Parse(
        R"({"steps": [{"expect": {"active": {"a": true}, "store": {"B": null, "C": {"atLeast": 2}}}}]})");
    EXPECT_FALSE(s.steps[0].checks[0].expected.Matches(false));
    EXPECT_TRUE(s.steps[0].checks[0].expected.Matches(true));
    // Describe supplies the wording for messages, so an expected null must read as "absent".
    EXPECT_EQ(s.steps[0].checks[1].expected.Describe(), "absent");
    EXPECT_EQ(s.steps[0].checks[2].expected.Describe(), "at least 2");
}
