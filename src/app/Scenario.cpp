/*
 * Reads a scenario's JSON into a Scenario and refuses the whole file at the first thing it does
 * not understand. LoadScenario supplies the text and its folder, ParseScenario handles the
 * top-level fields, and each step goes through ParseStep, which hands expect and until to
 * ParseChecks and ParseExpected. A "where" text grows on the way down, so the ScenarioError that
 * is thrown names the exact spot. Nothing is shared between calls. Once a scenario runs, Matches
 * compares a found value with the parsed expectation and Describe words that expectation for a
 * message.
 */
#include "app/Scenario.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "platform/json/JsonUtility.h"

namespace Aisles {

namespace fs = std::filesystem;
using nlohmann::json;
// Read in file order: store presets are written, and checks reported, as the author listed them.
using ojson = nlohmann::ordered_json;

namespace {

// ParseChecks accepts just these names for summary and counter checks. Its error messages spell
// the same names out by hand, so a new name belongs in both places.
const char* const kSummaryNames[] = {"seconds", "frames", "map", "coin", "zonesBought", "customersServed"};
const char* const kCounterNames[] = {"moneyWarnings", "purchases",     "purseChanges",
                                     "thievesCome",   "thievesCaught", "thievesEscaped"};

// Being marked noreturn lets callers use a value straight after a failed test, and lets
// ParseExpected end in a call to this without returning anything.
[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
    throw ScenarioError(where + ": " + problem);
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Catches misspelt fields, which would otherwise be ignored and leave a default in force. A walk
// step with "raduis" fails with that word and the list of accepted fields. The object must already
// be known to be one.
void AllowOnly(const ojson& obj, std::initializer_list<const char*> keys, const std::string& where) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) {
            std::string list;
            for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
            Fail(where, "unknown field " + Quote(it.key()) + " (expected one of: " + list + ")");
        }
    }
}

// Both bounds are allowed values. The type is tested first, since converting a non-number would
// throw the JSON library's own exception without the position.
double Number(const ojson& v, const std::string& where, double min, double max) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min || v.get<double>() > max) {
        std::ostringstream s;
        s << "must be a number from " << min << " to " << max;
        Fail(where, s.str());
    }
    return v.get<double>();
}

std::string Text(const ojson& v, const std::string& where) {
    if (!v.is_string() || v.get<std::string>().empty()) Fail(where, "must be a non-empty text");
    return v.get<std::string>();
}

// A path in a scenario names something in the scenario's own folder (or below it): a scenario
// passed around must not read, and copy into its data, whatever else the machine holds.
std::string ResolvePath(const ojson& v, const std::string& where, const std::string& baseDir) {
    // A relative path is taken from the scenario's folder, not from the working directory. An
    // absolute one is accepted too if it ends up inside that folder.
    fs::path p = Text(v, where);
    if (p.is_relative()) p = fs::path(baseDir) / p;
    p = p.lexically_normal();
    std::error_code ec;
    // Links are followed, so one inside the folder cannot point out of it.
    const fs::path base = fs::weakly_canonical(fs::path(baseDir), ec);
    // If either path cannot be resolved, the result is forced to ".." and so refused by the test
    // below.
    const fs::path real = ec ? fs::path() : fs::weakly_canonical(p, ec);
    const fs::path inside = ec ? fs::path("..") : real.lexically_relative(base);
    if (inside.empty() || *inside.begin() == "..")
        Fail(where, "'" + Text(v, where) + "' must be inside the scenario's folder '" + baseDir + "'");
    return p.string();
}

// The subject decides which forms are allowed, and the order of the tests matters: yes-or-no
// subjects are settled first, so they do not reach the range form. What comes back has either
// equals or at least one bound set, which Describe relies on.
Expected ParseExpected(const ojson& v, const std::string& where, Check::Subject subject) {
    Expected e;
    const bool boolSubject = subject == Check::Subject::Active || subject == Check::Subject::Sounding ||
                             subject == Check::Subject::Obstacles;
    if (boolSubject) {
        if (!v.is_boolean()) Fail(where, "must be true or false");
        // Writing the value out and parsing it again turns the ordered JSON type into the plain
        // one that Matches compares with.
        e.equals = json::parse(v.dump());
        return e;
    }
    if (v.is_object()) {
        AllowOnly(v, {"equals", "atLeast", "atMost"}, where);
        if (v.empty()) Fail(where, "needs equals, atLeast or atMost");
        if (v.contains("equals")) {
            if (v.size() > 1) Fail(where, "equals cannot be combined with atLeast or atMost");
            // The inner value goes through the same rules, so {"equals": 5} and a bare 5 mean the
            // same and a wrong type is refused in both.
            return ParseExpected(v["equals"], where + ".equals", subject);
        }
        if (v.contains("atLeast")) e.atLeast = Number(v["atLeast"], where + ".atLeast", -1e12, 1e12);
        if (v.contains("atMost")) e.atMost = Number(v["atMost"], where + ".atMost", -1e12, 1e12);
        // Such a range could not be met by any number, so it is reported at load and not as a
        // check that keeps failing.
        if (e.atLeast && e.atMost && *e.atLeast > *e.atMost) Fail(where, "atLeast is greater than atMost");
        return e;
    }
    if (subject == Check::Subject::Text) {
        if (!v.is_string()) Fail(where, "must be a text");
        e.equals = json::parse(v.dump());
        return e;
    }
    // Text and null are accepted for the store alone; null there expects the key to be absent.
    const bool storeSubject = subject == Check::Subject::Store;
    if (v.is_number() || (storeSubject && (v.is_string() || v.is_null()))) {
        e.equals = json::parse(v.dump());
        return e;
    }
    Fail(where, storeSubject ? "must be a number, a text, null (absent) or {\"atLeast\"/\"atMost\": N}"
                             : "must be a number or {\"atLeast\"/\"atMost\": N}");
}

// Flattens the groups into one list, in file order. For example {"store": {"a": 1, "b": 2},
// "count": {"c": 3}} becomes three checks, each carrying its own subject.
std::vector<Check> ParseChecks(const ojson& v, const std::string& where) {
    if (!v.is_object() || v.empty()) Fail(where, "must be an object of checks (store, active, scale, ...)");
    // A new subject needs an entry here, in the AllowOnly list below and in SubjectName. If it
    // were allowed but not in this table, it would be treated as a store check.
    static const std::pair<const char*, Check::Subject> subjects[] = {
        {"store", Check::Subject::Store},
        {"active", Check::Subject::Active},
        {"scale", Check::Subject::Scale},
        {"count", Check::Subject::Count},
        {"summary", Check::Subject::Summary},
        {"counter", Check::Subject::Counter},
        {"sounding", Check::Subject::Sounding},
        {"analytics", Check::Subject::Analytics},
        {"obstacles", Check::Subject::Obstacles},
        {"text", Check::Subject::Text},
        {"manufactureTime", Check::Subject::ManufactureTime},
        {"doorInside", Check::Subject::DoorInside},
        {"doorOpen", Check::Subject::DoorOpen}};
    AllowOnly(v,
              {"store", "active", "scale", "count", "summary", "counter", "sounding", "analytics",
               "obstacles", "text", "manufactureTime", "doorInside", "doorOpen"},
              where);
    std::vector<Check> checks;
    for (auto group = v.begin(); group != v.end(); ++group) {
        // The starting value does not survive for an accepted group: AllowOnly has let through
        // only keys that the table knows.
        Check::Subject subject = Check::Subject::Store;
        for (auto [key, s] : subjects)
            if (group.key() == key) subject = s;
        const std::string at = where + "." + group.key();
        if (!group->is_object() || group->empty()) Fail(at, "must be an object of name: value");
        for (auto it = group->begin(); it != group->end(); ++it) {
            const std::string itemWhere = at + "." + it.key();
            if (it.key().empty()) Fail(at, "a name is empty");
            // Takes the name array by reference, with its length, so it works for both lists
            // although they are separate arrays.
            auto known = [&](auto& names) {
                for (const char* n : names)
                    if (it.key() == n) return true;
                return false;
            };
            // Summary and counter names come from fixed lists, so a wrong one can be refused at
            // load. For the other subjects a name just has to be non-empty.
            if (subject == Check::Subject::Summary && !known(kSummaryNames))
                Fail(itemWhere,
                     "not a summary field (seconds, frames, map, coin, zonesBought, customersServed)");
            if (subject == Check::Subject::Counter && !known(kCounterNames))
                Fail(itemWhere,
                     "not a counter (moneyWarnings, purchases, purseChanges, thievesCome, thievesCaught, "
                     "thievesEscaped)");
            checks.push_back({subject, it.key(), ParseExpected(it.value(), itemWhere, subject)});
        }
    }
    return checks;
}

// The action is itself a key of the step, so the kind is found by looking for each known key.
// Exactly one must be present; the other fields are then checked against what that action takes.
ScenarioStep ParseStep(const ojson& v, const std::string& stepWhere) {
    if (!v.is_object()) Fail(stepWhere, "a step must be an object such as {\"walk\": \"zone_a\"}");
    static const std::pair<const char*, ScenarioStep::Kind> kinds[] = {
        {"walk", ScenarioStep::Kind::Walk},       {"stand", ScenarioStep::Kind::Stand},
        {"wait", ScenarioStep::Kind::Wait},       {"stick", ScenarioStep::Kind::Stick},
        {"press", ScenarioStep::Kind::Press},     {"expect", ScenarioStep::Kind::Expect},
        {"until", ScenarioStep::Kind::Until},     {"restart", ScenarioStep::Kind::Restart},
        {"adverts", ScenarioStep::Kind::Adverts}, {"clock", ScenarioStep::Kind::Clock}};
    ScenarioStep step;
    const char* action = nullptr;
    for (auto [key, kind] : kinds) {
        if (!v.contains(key)) continue;
        // The two are named in the table's order, not the file's: a step with "wait" before "walk"
        // is reported as both walk and wait.
        if (action) Fail(stepWhere, std::string("one action per step: both ") + action + " and " + key);
        action = key;
        step.kind = kind;
    }
    if (!action)
        Fail(stepWhere,
             "no action (expected one of: walk, stand, wait, stick, press, expect, until, restart, adverts, "
             "clock)");
    // From here on messages name the action too, as in "demo.json: steps[3] (walk)". The text is
    // kept in the step, so it is still there after parsing.
    step.where = stepWhere + " (" + action + ")";
    const std::string& w = step.where;
    const ojson& a = v[action];
    // Read before the switch because a note may go with any action; each case lists it as allowed.
    if (v.contains("note")) step.note = Text(v["note"], w + ": note");
    switch (step.kind) {
        case ScenarioStep::Kind::Walk:
            // Allowed fields are listed per action, so a field that is valid elsewhere, such as
            // "for", is refused here. Optional fields that are left out keep the step's defaults.
            AllowOnly(v, {"walk", "radius", "timeout", "follow", "note"}, w);
            step.target = Text(a, w + ": walk");
            if (v.contains("follow")) {
                if (!v["follow"].is_boolean()) Fail(w + ": follow", "must be true or false");
                step.follow = v["follow"].get<bool>();
            }
            if (v.contains("radius")) step.radius = float(Number(v["radius"], w + ": radius", 0.05, 5));
            if (v.contains("timeout")) step.timeout = Number(v["timeout"], w + ": timeout", 0.1, 3600);
            break;
        case ScenarioStep::Kind::Stand:
        case ScenarioStep::Kind::Wait:
            // Both kinds share this case, and using the action's own key in the list means a stand
            // step cannot carry "wait" or the reverse.
            AllowOnly(v, {action, "note"}, w);
            step.seconds = Number(a, w + ": " + action, 0, 86400);
            break;
        case ScenarioStep::Kind::Stick: {
            AllowOnly(v, {"stick", "for", "note"}, w);
            if (!a.is_array() || a.size() != 2) Fail(w + ": stick", "must be [x, y], each from -1 to 1");
            step.stick = {float(Number(a[0], w + ": stick[0]", -1, 1)),
                          float(Number(a[1], w + ": stick[1]", -1, 1))};
            // Each axis may be in range while the whole is too long: [1, 1] has length 1.41 and is
            // refused, [0.6, 0.8] has length 1 and passes. The small margin absorbs float rounding
            // on full-length directions.
            if (step.stick.magnitude() > 1.0001f) Fail(w + ": stick", "is longer than 1");
            if (v.contains("for")) step.seconds = Number(v["for"], w + ": for", 0, 86400);
            break;
        }
        case ScenarioStep::Kind::Press:
            AllowOnly(v, {"press", "note"}, w);
            step.target = Text(a, w + ": press");
            break;
        case ScenarioStep::Kind::Expect:
            AllowOnly(v, {"expect", "note"}, w);
            step.checks = ParseChecks(a, w + ": expect");
            break;
        case ScenarioStep::Kind::Until:
            AllowOnly(v, {"until", "timeout", "note"}, w);
            // Takes the same checks as expect; the difference in parsing is the optional timeout.
            step.checks = ParseChecks(a, w + ": until");
            if (v.contains("timeout")) step.timeout = Number(v["timeout"], w + ": timeout", 0.1, 3600);
            break;
        case ScenarioStep::Kind::Restart:
            AllowOnly(v, {"restart", "note"}, w);
            // The value carries no information, but false is refused so that it cannot be mistaken
            // for a step that is switched off.
            if (a != ojson(true)) Fail(w + ": restart", "must be true");
            break;
        case ScenarioStep::Kind::Adverts:
            AllowOnly(v, {"adverts", "note"}, w);
            step.adverts = Text(a, w + ": adverts");
            // Compared exactly, so "Cancel" with a capital is refused.
            if (step.adverts != "complete" && step.adverts != "cancel" && step.adverts != "none")
                Fail(w + ": adverts", "must be \"complete\", \"cancel\" or \"none\"");
            break;
        case ScenarioStep::Kind::Clock:
            // A year either way: the player may set the phone's clock back too.
            AllowOnly(v, {"clock", "note"}, w);
            step.seconds = Number(a, w + ": clock", -31622400, 31622400);
            break;
    }
    return step;
}

}  // namespace

// The words match the keys that ParseStep looks for, so a message uses the same name as the file.
// The switch has no default, which lets a compiler warn when a new kind is not handled; a value
// outside the enum gives "?".
const char* StepKindName(ScenarioStep::Kind kind) {
    switch (kind) {
        case ScenarioStep::Kind::Walk:
            return "walk";
        case ScenarioStep::Kind::Stand:
            return "stand";
        case ScenarioStep::Kind::Wait:
            return "wait";
        case ScenarioStep::Kind::Stick:
            return "stick";
        case ScenarioStep::Kind::Press:
            return "press";
        case ScenarioStep::Kind::Expect:
            return "expect";
        case ScenarioStep::Kind::Until:
            return "until";
        case ScenarioStep::Kind::Restart:
            return "restart";
        case ScenarioStep::Kind::Adverts:
            return "adverts";
        case ScenarioStep::Kind::Clock:
            return "clock";
    }
    return "?";
}

// Gives back the group key used in the file; keep it in step with the table in ParseChecks.
const char* SubjectName(Check::Subject subject) {
    switch (subject) {
        case Check::Subject::Store:
            return "store";
        case Check::Subject::Active:
            return "active";
        case Check::Subject::Scale:
            return "scale";
        case Check::Subject::Count:
            return "count";
        case Check::Subject::Summary:
            return "summary";
        case Check::Subject::Counter:
            return "counter";
        case Check::Subject::Sounding:
            return "sounding";
        case Check::Subject::Analytics:
            return "analytics";
        case Check::Subject::Obstacles:
            return "obstacles";
        case Check::Subject::Text:
            return "text";
        case Check::Subject::ManufactureTime:
            return "manufactureTime";
        case Check::Subject::DoorInside:
            return "doorInside";
        case Check::Subject::DoorOpen:
            return "doorOpen";
    }
    return "?";
}

bool Expected::Matches(const json& found) const {
    // An exact expectation settles the result alone; the bounds are looked at only when there is
    // none.
    if (equals) {
        if (equals->is_number() && found.is_number()) {
            const double want = equals->get<double>(), got = found.get<double>();
            // Whole numbers compare exactly; fractions (scales, stored floats) to a thousandth.
            if (equals->is_number_integer() && found.is_number_integer()) return want == got;
            // Reached when at least one side is a fraction: 0.333 matches 0.3333, and 0.33 does
            // not, being 0.0033 away.
            return std::fabs(want - got) <= 1e-3;
        }
        // Different types do not match, so the text "5" is not the number 5, and null matches
        // nothing but null.
        return *equals == found;
    }
    // A range needs a number, so an absent or text value fails it even if just an upper bound was
    // given.
    if (!found.is_number()) return false;
    const double got = found.get<double>();
    // A bound that was not given counts as met, and a value equal to a bound passes.
    return (!atLeast || got >= *atLeast) && (!atMost || got <= *atMost);
}

// Needs equals or one bound to be set, as ParseExpected ensures: the last branch reads atMost
// without testing it. Text comes out in its JSON quotes, which keeps "5" apart from 5.
std::string Expected::Describe() const {
    if (equals) return equals->is_null() ? std::string("absent") : equals->dump();
    std::ostringstream s;
    if (atLeast && atMost)
        s << "from " << *atLeast << " to " << *atMost;
    else if (atLeast)
        s << "at least " << *atLeast;
    else
        s << "at most " << *atMost;
    return s.str();
}

// Fields are read in a fixed order, whatever their order in the file, because some depend on
// others. The name in "file" serves for messages, and paths are resolved against baseDir.
Scenario ParseScenario(const std::string& text, const std::string& file, const std::string& baseDir) {
    ojson root;
    std::string error;
    if (!Engine::ParseBounded(text, root, error)) Fail(file, "not valid JSON: " + error);
    if (!root.is_object()) Fail(file, "must be a JSON object with \"steps\"");
    AllowOnly(root, {"about", "map", "seed", "mapFile", "otherMaps", "dataDir", "store", "steps"}, file);
    Scenario s;
    s.file = file;
    if (root.contains("about")) s.about = Text(root["about"], file + ": about");
    if (root.contains("map")) {
        const ojson& m = root["map"];
        // A value such as 3.0 is not an integer to the JSON library and is refused. The range is
        // tested in 64 bits before the narrowing, so a huge number is not cut down to a
        // valid-looking map.
        if (!m.is_number_integer() || m.get<int64_t>() < 0 || m.get<int64_t>() > 999)
            Fail(file + ": map", "must be a map number from 0 to 999");
        s.map = m.get<int>();
    }
    if (root.contains("seed")) {
        const ojson& m = root["seed"];
        // The parser stores whole numbers from 0 up as unsigned and negative ones as signed, so
        // this one test refuses both -1 and 1.5.
        if (!m.is_number_unsigned()) Fail(file + ": seed", "must be a whole number (0 or more)");
        s.seed = m.get<uint64_t>();
    }
    if (root.contains("mapFile") && root.contains("dataDir"))
        Fail(file, "mapFile and dataDir cannot both be given (a data folder brings its own maps)");
    if (root.contains("mapFile")) s.mapFile = ResolvePath(root["mapFile"], file + ": mapFile", baseDir);
    if (root.contains("dataDir")) s.dataDir = ResolvePath(root["dataDir"], file + ": dataDir", baseDir);
    // Has to come after "map" is read, since each key is compared with that number: with map 3, a
    // key "3" is refused.
    if (root.contains("otherMaps")) {
        const ojson& om = root["otherMaps"];
        if (!root.contains("mapFile"))
            Fail(file + ": otherMaps", "needs mapFile (they join its data folder)");
        if (!om.is_object()) Fail(file + ": otherMaps", "must be an object of map number: file");
        for (auto it = om.begin(); it != om.end(); ++it) {
            const std::string& k = it.key();
            // Checking for one to three digits first means std::stoi below cannot throw, and keeps
            // the number within 0 to 999.
            const bool digits =
                !k.empty() && k.size() <= 3 && k.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || std::stoi(k) == s.map)
                Fail(file + ": otherMaps." + k, "must be a map number from 0 to 999 other than map");
            s.otherMaps.emplace_back(std::stoi(k),
                                     ResolvePath(it.value(), file + ": otherMaps." + k, baseDir));
        }
    }
    if (root.contains("store")) {
        const ojson& st = root["store"];
        if (!st.is_object()) Fail(file + ": store", "must be an object of key: value");
        for (auto it = st.begin(); it != st.end(); ++it) {
            const ojson& val = it.value();
            // For example 2147483647 is accepted as a whole number and 2147483648 is not.
            const bool fitsInt =
                val.is_number_integer() && val.get<int64_t>() >= INT32_MIN && val.get<int64_t>() <= INT32_MAX;
            if (it.key().empty()) Fail(file + ": store", "a key is empty");
            // The store keeps floats: a number beyond their range would be stored as infinity.
            const bool fitsFloat = val.is_number_float() && std::fabs(val.get<double>()) <= 3.4028234e38;
            // This also refuses true, false, null, lists and objects as store values.
            if (!fitsInt && !fitsFloat && !val.is_string())
                Fail(file + ": store." + it.key(),
                     "must be a 32-bit whole number, a number with a point within float range, or a text");
            // Kept as a list of pairs, not a map, so the presets stay in the order of the file.
            s.store.emplace_back(it.key(), json::parse(val.dump()));
        }
    }
    // A scenario without steps is refused, so it cannot pass by doing nothing.
    if (!root.contains("steps") || !root["steps"].is_array() || root["steps"].empty())
        Fail(file, "needs \"steps\": a list of at least one step");
    const ojson& steps = root["steps"];
    // Positions in messages count from 0, so the second step is steps[1]. The first faulty step
    // ends the parse, and no partly read scenario is returned.
    for (size_t i = 0; i < steps.size(); ++i)
        s.steps.push_back(ParseStep(steps[i], file + ": steps[" + std::to_string(i) + "]"));
    return s;
}

Scenario LoadScenario(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScenarioError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // Made absolute first, because a bare "demo.json" has no parent folder of its own; this way
    // its base is the working directory. Messages still show the path as it was given.
    fs::path base = fs::absolute(fs::path(path)).parent_path();
    return ParseScenario(text.str(), path, base.string());
}

}  // namespace Aisles
