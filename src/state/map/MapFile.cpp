/*
 * Turns a map's JSON text into a MapDefinition, or throws a MapError at the first thing that
 * breaks a rule. LoadMapFile reads the file and passes its text to ParseMap, which walks the
 * sections through Fields objects. A Fields pairs a JSON object with the path that led to it, and
 * its getters check type and range before they return a value, so a message can name the exact
 * place. Names, ids and locks, which concern several entries at once, are checked by ParseMap
 * itself.
 */
#include "state/map/MapFile.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "platform/json/JsonUtility.h"

namespace Maps {

using nlohmann::json;

namespace {
std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Upper-case digits are refused, so an id has one spelling and ParseMap's plain text comparison
// finds duplicates.
bool IsHexId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The stream's default six significant digits keep messages readable: a float limit of 0.1 widened
// to double still prints as 0.1.
std::string Range(double min, double max) {
    std::ostringstream s;
    s << "from " << min << " to " << max;
    return s.str();
}
}  // namespace

Fields::Fields(const json& object, std::string w) : obj(object), where(std::move(w)) {
    if (!obj.is_object()) throw MapError(where + ": must be an object");
}

// Always throws, so code after a failed check never runs and callers need no else. With where
// "map3.json: floor", key "min" and problem "is missing", the text is "map3.json: floor: min: is
// missing"; an empty key drops its part.
void Fields::Fail(const std::string& key, const std::string& problem) const {
    throw MapError(where + (key.empty() ? "" : ": " + key) + ": " + problem);
}

bool Fields::Has(const char* key) const {
    return obj.contains(key);
}

const json& Fields::Get(const char* key) const {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(key, "is missing");
    return *it;
}

// The tests run left to right and each guards the next. 3.0 is refused because JSON stores it as a
// floating-point number. 18446744073709551615 would turn into -1 as int64, so unsigned values are
// compared with max first; a negative max refuses them all, since its cast to unsigned would be
// huge.
int Fields::Int(const char* key, int min, int max) const {
    const json& v = Get(key);
    // Unsigned numbers beyond int64 would wrap when read as one.
    if (!v.is_number_integer() ||
        (v.is_number_unsigned() && (max < 0 || v.get<uint64_t>() > static_cast<uint64_t>(max))) ||
        v.get<int64_t>() < min || v.get<int64_t>() > max)
        Fail(key, "must be a whole number " + Range(min, max));
    return static_cast<int>(v.get<int64_t>());
}
// The fallback stands in only for an absent key; a null or a value of the wrong type still fails.
// It is returned without a range check.
int Fields::Int(const char* key, int min, int max, int fallback) const {
    return Has(key) ? Int(key, min, max) : fallback;
}

float Fields::Float(const char* key, float min, float max) const {
    const json& v = Get(key);
    // NaN compares false with both limits, so the range tests alone would let it through.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min || v.get<double>() > max)
        Fail(key, "must be a number " + Range(min, max));
    return v.get<float>();
}
float Fields::Float(const char* key, float min, float max, float fallback) const {
    return Has(key) ? Float(key, min, max) : fallback;
}

bool Fields::Bool(const char* key, bool fallback) const {
    if (!Has(key)) return fallback;
    const json& v = Get(key);
    if (!v.is_boolean()) Fail(key, "must be true or false");
    return v.get<bool>();
}

std::string Fields::String(const char* key) const {
    const json& v = Get(key);
    if (!v.is_string() || v.get<std::string>().empty()) Fail(key, "must be a non-empty text");
    return v.get<std::string>();
}
// An optional text is omitted by leaving out its key: a present "" is still refused by String.
std::string Fields::String(const char* key, const std::string& fallback) const {
    return Has(key) ? String(key) : fallback;
}

Engine::Vector3 Fields::Vec3(const char* key) const {
    const json& v = Get(key);
    if (!v.is_array() || v.size() != 3) Fail(key, "must be [x, y, z]");
    Engine::Vector3 out;
    for (int i = 0; i < 3; ++i) {
        if (!v[static_cast<size_t>(i)].is_number() ||
            !std::isfinite(v[static_cast<size_t>(i)].get<double>()) ||
            std::fabs(v[static_cast<size_t>(i)].get<double>()) > 1e4)
            Fail(key, "must be [x, y, z] with numbers within 10000");
        out[i] = v[static_cast<size_t>(i)].get<float>();
    }
    return out;
}
Engine::Vector3 Fields::Vec3(const char* key, Engine::Vector3 fallback) const {
    return Has(key) ? Vec3(key) : fallback;
}

Engine::Vector2 Fields::Vec2(const char* key) const {
    const json& v = Get(key);
    // The length is tested before any element, because indexing a const JSON array past its end is
    // undefined.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
        !std::isfinite(v[0].get<double>()) || !std::isfinite(v[1].get<double>()) ||
        std::fabs(v[0].get<double>()) > 1e4 || std::fabs(v[1].get<double>()) > 1e4)
        Fail(key, "must be [x, z] with numbers within 10000");
    return {v[0].get<float>(), v[1].get<float>()};
}

Engine::Color Fields::Colour(const char* key, Engine::Color fallback) const {
    if (!Has(key)) return fallback;
    std::string s = String(key);
    if (s.size() != 7 || s[0] != '#') Fail(key, "must be a colour like \"#a1b2c3\"");
    unsigned value = 0;
    for (size_t i = 1; i < 7; ++i) {
        char c = s[i];
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        // Must come before the cast below, which would turn -1 into a huge unsigned number.
        if (d < 0) Fail(key, "must be a colour like \"#a1b2c3\"");
        // Each digit shifts the earlier ones up by one hexadecimal place: "#a1b2c3" gives 10, then
        // 10 * 16 + 1 = 161, and ends at 0xa1b2c3.
        value = value * 16 + static_cast<unsigned>(d);
    }
    return Engine::Color::Hex(value);
}

// An absent key and an empty list give the same result.
std::vector<std::string> Fields::Strings(const char* key) const {
    if (!Has(key)) return {};
    const json& v = Get(key);
    if (!v.is_array()) Fail(key, "must be a list of texts");
    std::vector<std::string> out;
    for (const json& e : v) {
        if (!e.is_string() || e.get<std::string>().empty()) Fail(key, "must be a list of non-empty texts");
        out.push_back(e.get<std::string>());
    }
    return out;
}

std::vector<int> Fields::Ints(const char* key, int min, int max) const {
    if (!Has(key)) return {};
    const json& v = Get(key);
    if (!v.is_array()) Fail(key, "must be a list of whole numbers");
    std::vector<int> out;
    for (const json& e : v) {
        if (!e.is_number_integer() ||
            (e.is_number_unsigned() && (max < 0 || e.get<uint64_t>() > static_cast<uint64_t>(max))) ||
            e.get<int64_t>() < min || e.get<int64_t>() > max)
            Fail(key, "must be a list of whole numbers " + Range(min, max));
        out.push_back(static_cast<int>(e.get<int64_t>()));
    }
    return out;
}

Fields Fields::Object(const char* key) const {
    const json& v = Get(key);
    if (!v.is_object()) Fail(key, "must be an object");
    return Fields(v, where + ": " + key);
}

std::vector<Fields> Fields::Objects(const char* key) const {
    std::vector<Fields> out;
    if (!Has(key)) return out;
    const json& v = Get(key);
    if (!v.is_array()) Fail(key, "must be a list of objects");
    for (size_t i = 0; i < v.size(); ++i) {
        // The index, counted from 0, goes into the child's path, so a fault in the third wall is
        // reported under "walls[2]".
        std::string w = where + ": " + key + "[" + std::to_string(i) + "]";
        if (!v[i].is_object()) throw MapError(w + ": must be an object");
        out.emplace_back(v[i], w);
    }
    return out;
}

// Catches misspelt optional keys, which would otherwise be ignored while the fallback was used:
// "hieght" in a wall fails instead of giving the default height.
void Fields::AllowOnly(std::initializer_list<const char*> keys) const {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) Fail(it.key(), "is not a known field here");
    }
}

// Returns a pointer into entries, valid only until that vector changes. ParseMap refuses repeated
// names, so in a parsed map the first match is the only one.
const MapEntry* MapDefinition::Find(const std::string& name) const {
    for (const MapEntry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

MapDefinition ParseMap(const std::string& text, const std::string& file) {
    json root;
    std::string error;
    if (!Engine::ParseBounded(text, root, error)) throw MapError(file + ": not valid JSON: " + error);
    Fields top(root, file);
    top.AllowOnly({"format", "map", "music", "floor", "walls", "player", "entries"});
    // Formats 2 to 1000 get this message, while 0 gets the range message from Int.
    if (top.Int("format", 1, 1000) != 1) top.Fail("format", "this game reads format 1");

    MapDefinition def;
    def.file = file;
    def.mapIndex = top.Int("map", 0, 999);
    def.music = top.String("music", "");

    // The floor is read before the player and the entries, because their positions are checked
    // against its limits.
    Fields floor = top.Object("floor");
    floor.AllowOnly({"min", "max", "colorA", "colorB"});
    def.floorMin = floor.Vec2("min");
    def.floorMax = floor.Vec2("max");
    if (def.floorMax.x - def.floorMin.x < 2 || def.floorMax.y - def.floorMin.y < 2)
        floor.Fail("max", "must be at least 2 units beyond min on both axes");
    def.floorColorA = floor.Colour("colorA", Engine::Color::Hex(0xf3ead8));
    def.floorColorB = floor.Colour("colorB", Engine::Color::Hex(0xe6dcc6));

    // Counted on the raw JSON, so an overlong list is refused before Objects builds a Fields for
    // each wall. A value that is not a list passes on to Objects, which reports it.
    if (top.Has("walls") && top.Json()["walls"].is_array() && top.Json()["walls"].size() > kMaxWalls)
        top.Fail("walls", "must list at most " + std::to_string(kMaxWalls) + " walls");
    for (const Fields& w : top.Objects("walls")) {
        w.AllowOnly({"from", "to", "height", "thickness"});
        Wall wall;
        wall.from = w.Vec2("from");
        wall.to = w.Vec2("to");
        // Compares the squared length, so 1e-4 means a wall shorter than 0.01 units is refused.
        if ((wall.to - wall.from).sqrMagnitude() < 1e-4f) w.Fail("to", "must differ from \"from\"");
        wall.height = w.Float("height", 0.1f, 20, 2.5f);
        wall.thickness = w.Float("thickness", 0.05f, 5, 0.3f);
        def.walls.push_back(wall);
    }

    Fields player = top.Object("player");
    player.AllowOnly({"position", "yaw"});
    def.playerStart = player.Vec3("position");
    def.playerYaw = player.Float("yaw", -360, 360, 0);
    // The floor's corners are [x, z] pairs, so their y is compared with the position's z. The
    // edges count as inside, and the height p.y is not tested.
    auto insideFloor = [&](Engine::Vector3 p) {
        return p.x >= def.floorMin.x && p.x <= def.floorMax.x && p.z >= def.floorMin.y &&
               p.z <= def.floorMax.y;
    };
    if (!insideFloor(def.playerStart)) player.Fail("position", "must be on the floor");

    std::set<std::string> names, ids;
    std::vector<Fields> entries = top.Objects("entries");
    if (entries.empty()) top.Fail("entries", "must list at least one entry");
    // Building and linking look entries up by name; a bound keeps that work in proportion.
    if (entries.size() > kMaxEntries)
        top.Fail("entries", "must list at most " + std::to_string(kMaxEntries) + " entries");
    for (size_t i = 0; i < entries.size(); ++i) {
        const Fields& f = entries[i];
        MapEntry e;
        e.name = f.String("name");
        // Once the name is known, the entry gets a second Fields whose path carries it, as in
        // entries[4] "name"; a fault in the name itself is reported by index alone.
        e.where = file + ": entries[" + std::to_string(i) + "] " + Quote(e.name);
        Fields named(f.Json(), e.where);
        named.AllowOnly({"name", "kind", "id", "position", "yaw", "lockedBy", "params"});
        if (!names.insert(e.name).second) named.Fail("name", "is used by an earlier entry");
        e.kind = named.String("kind");
        e.uniqueId = named.String("id", "");
        // Entries without an id stay out of the set, so any number of them may lack one.
        if (!e.uniqueId.empty()) {
            if (!IsHexId(e.uniqueId)) named.Fail("id", "must be 32 lowercase hexadecimal digits");
            if (!ids.insert(e.uniqueId).second) named.Fail("id", "is used by an earlier entry");
        }
        e.position = named.Vec3("position");
        if (!insideFloor(e.position)) named.Fail("position", "must be on the floor");
        e.yaw = named.Float("yaw", -360, 360, 0);
        e.lockedBy = named.String("lockedBy", "");
        // Kept as raw JSON, with nothing inside it checked here. An absent params becomes an empty
        // object, so readers of a parsed entry find an object either way.
        e.params = named.Has("params") ? named.Json()["params"] : json::object();
        if (!e.params.is_object()) named.Fail("params", "must be an object");
        def.entries.push_back(std::move(e));
    }
    // A second pass, because an entry may be locked by one that stands later in the list.
    for (const MapEntry& e : def.entries) {
        if (e.lockedBy.empty()) continue;
        if (!def.Find(e.lockedBy))
            throw MapError(e.where + ": lockedBy: no entry is named " + Quote(e.lockedBy));
        if (e.lockedBy == e.name) throw MapError(e.where + ": lockedBy: an entry cannot lock itself");
    }
    return def;
}

std::string MapFilePath(int mapIndex, const std::string& dataDir) {
    return dataDir + "/maps/map" + std::to_string(mapIndex) + ".json";
}

MapDefinition LoadMapFile(int mapIndex, const std::string& dataDir) {
    std::string path = MapFilePath(mapIndex, dataDir);
    // Binary mode hands the parser the file's bytes without line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw MapError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    MapDefinition def = ParseMap(text.str(), path);
    // ParseMap sees no requested index, so the match is tested here: map3.json must say "map": 3,
    // which catches a file copied under a new name with its old number.
    if (def.mapIndex != mapIndex)
        throw MapError(path + ": map: says " + std::to_string(def.mapIndex) + " but the file is map " +
                       std::to_string(mapIndex));
    return def;
}

}  // namespace Maps
