#pragma once
// A scenario file: presets for a headless run (map, seed, store values, an optional map file or
// data folder) and steps played in order, as a person at the controls would: walk to an object,
// stand, hold the stick, press a screen button, restart the game, check what the game shows.
// docs/scenarios.md is the reference for authors.
//
// Parsing validates the whole file first; a problem throws ScenarioError whose message names the
// file, the step and the problem ("a.json: steps[3] (walk): radius: must be a number from 0.05 to 5").
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace Aisles {

class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One checked value: a literal means "equals"; a range gives atLeast and/or atMost.
struct Expected {
    std::optional<nlohmann::json> equals;  // a number, text, bool, or null (a store key that is absent)
    std::optional<double> atLeast, atMost;
    bool Matches(const nlohmann::json& found) const;
    std::string Describe() const;
};

struct Check {
    // What is looked at: a store key, an object's active state or local scale, a container's count,
    // a counter of the summary or of the run, a sound being heard, analytics events logged by name,
    // whether an object's navigation obstacles are in force, the words an object's text shows, the
    // seconds a machine's cycle takes now, how many bodies a door counts inside and how far its
    // leaves stand open.
    enum class Subject {
        Store,
        Active,
        Scale,
        Count,
        Summary,
        Counter,
        Sounding,
        Analytics,
        Obstacles,
        Text,
        ManufactureTime,
        DoorInside,
        DoorOpen
    };
    Subject subject = Subject::Store;
    std::string name;
    Expected expected;
};

struct ScenarioStep {
    enum class Kind { Walk, Stand, Wait, Stick, Press, Expect, Until, Restart, Adverts, Clock };
    Kind kind = Kind::Wait;
    std::string where;          // "file: steps[i] (kind)", for messages
    std::string note;           // the author's words about the step, repeated when it fails
    std::string target;         // walk: object name; press: button object name
    float radius = 0.35f;       // walk: how close counts as there
    double timeout = 30;        // walk, until: seconds of game time before the step fails
    bool follow = false;        // walk: chase the object where it goes; its leaving play ends the walk
    double seconds = 0;         // stand, wait, stick: how long; clock: how far the clock moves
    Engine::Vector2 stick;      // stick
    std::vector<Check> checks;  // expect, until
    std::string adverts;        // adverts: "complete", "cancel" or "none"
};

struct Scenario {
    std::string file;
    std::string about;
    int map = 0;
    uint64_t seed = 1;
    std::string mapFile;  // absolute, or empty
    std::string dataDir;  // absolute, or empty
    // More maps beside mapFile (absolute paths), played as map N when the game goes there.
    std::vector<std::pair<int, std::string>> otherMaps;
    // Written to the store before the first start, in file order.
    std::vector<std::pair<std::string, nlohmann::json>> store;
    std::vector<ScenarioStep> steps;
};

const char* StepKindName(ScenarioStep::Kind kind);
const char* SubjectName(Check::Subject subject);

// Parses a scenario's text; relative paths in it are taken from `baseDir`.
Scenario ParseScenario(const std::string& text, const std::string& file, const std::string& baseDir);
// Reads and parses a scenario file.
Scenario LoadScenario(const std::string& path);

}  // namespace Aisles
