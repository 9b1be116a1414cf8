#pragma once
// Map files: one JSON file per map in data/maps/ ("map0.json" is the scene "Map 0"). A map file
// lays out the mart: the floor and walls, where the player starts, and every station and zone
// as an entry of a registered kind with its authored values and fixed identity. docs/map-format.md
// is the reference for authors.
//
// Reading validates everything before anything is built: a bad file stops with one MapError whose
// message names the file, the entry and the problem.
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Maps {

class MapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Typed access to one JSON object with error messages that name where the value sits, e.g.
// "data/maps/map0.json: entries[3] \"shelf_a\": params.capacity: must be a whole number from 1 to 99".
class Fields {
public:
    Fields(const nlohmann::json& object, std::string where);

    bool Has(const char* key) const;
    int Int(const char* key, int min, int max) const;
    int Int(const char* key, int min, int max, int fallback) const;
    float Float(const char* key, float min, float max) const;
    float Float(const char* key, float min, float max, float fallback) const;
    bool Bool(const char* key, bool fallback) const;
    std::string String(const char* key) const;
    std::string String(const char* key, const std::string& fallback) const;
    Engine::Vector3 Vec3(const char* key) const;
    Engine::Vector3 Vec3(const char* key, Engine::Vector3 fallback) const;
    Engine::Vector2 Vec2(const char* key) const;
    Engine::Color Colour(const char* key, Engine::Color fallback) const;
    std::vector<std::string> Strings(const char* key) const;
    std::vector<int> Ints(const char* key, int min, int max) const;
    Fields Object(const char* key) const;
    std::vector<Fields> Objects(const char* key) const;
    // Every key must be one of these (catches misspelt fields).
    void AllowOnly(std::initializer_list<const char*> keys) const;
    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const;
    const std::string& Where() const { return where; }
    const nlohmann::json& Json() const { return obj; }

private:
    const nlohmann::json& Get(const char* key) const;
    const nlohmann::json& obj;
    std::string where;
};

struct Wall {
    Engine::Vector2 from, to;  // x, z
    float height = 2.5f;
    float thickness = 0.3f;
};

// One station, zone or piece of the mart.
struct MapEntry {
    std::string name;      // unique in the map; other entries refer to it
    std::string kind;      // a registered kind
    std::string uniqueId;  // 32 lowercase hex digits, unique across all maps; "" for kinds that save nothing
    Engine::Vector3 position;
    float yaw = 0;
    std::string lockedBy;   // a zone's name: the entry stays hidden until that zone is bought
    nlohmann::json params;  // the kind's authored values
    std::string where;      // "file: entries[i] \"name\"", for messages
};

// The most entries and walls a map may list.
constexpr size_t kMaxEntries = 4096;
constexpr size_t kMaxWalls = 1024;

struct MapDefinition {
    std::string file;
    int mapIndex = 0;
    std::string music;
    Engine::Vector2 floorMin, floorMax;  // x, z
    Engine::Color floorColorA, floorColorB;
    std::vector<Wall> walls;
    Engine::Vector3 playerStart;
    float playerYaw = 0;
    std::vector<MapEntry> entries;

    const MapEntry* Find(const std::string& name) const;
};

// Parses and validates a map file's text. `kindKnown` says whether a kind is registered; the
// kinds' own parameters are checked by the kind registry before building.
MapDefinition ParseMap(const std::string& text, const std::string& file);
// Reads data/maps/map{index}.json; throws MapError when missing or bad.
MapDefinition LoadMapFile(int mapIndex, const std::string& dataDir);
std::string MapFilePath(int mapIndex, const std::string& dataDir);

}  // namespace Maps
