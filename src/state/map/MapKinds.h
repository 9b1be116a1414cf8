#pragma once
// The kinds a map entry can be, and the building of a map scene from its definition. Each kind
// is the template for its entries: it checks the entry's params and builds its object tree.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "state/map/MapFile.h"

namespace Maps {

struct BuildContext {
    const MapDefinition& map;
    Engine::GameObject* root = nullptr;                  // the map's root object
    std::map<std::string, Engine::GameObject*> objects;  // by entry name, in build order
    // Steps run after every entry is built: references between entries are wired here.
    std::vector<std::function<void()>> links;

    // The object built for the entry named `name`; a MapError naming `from` and `field` otherwise.
    Engine::GameObject* Object(const std::string& name, const MapEntry& from, const std::string& field) const;
    const MapEntry& Entry(const std::string& name, const MapEntry& from, const std::string& field) const;
};

struct Kind {
    std::string name;
    // Checks the entry's params (throw through Fields on a problem). Runs before anything is built.
    std::function<void(const MapEntry& entry, const Fields& params)> validate;
    // Builds the entry under `go`, an inactive object already placed at the entry's position.
    std::function<void(const MapEntry& entry, const Fields& params, Engine::GameObject& go,
                       BuildContext& ctx)>
        build;
    // Kinds whose entries save state need a fixed identity.
    bool needsId = false;
    // Checks what the params name elsewhere in the map (entries, their kinds, their trays). Runs
    // after every entry passed `validate`, still before anything is built.
    std::function<void(const MapEntry& entry, const Fields& params, const MapDefinition& map)> checkLinks =
        {};
};

// A rule over the whole map (how many entries of a kind, cycles between entries), registered by
// the layer that owns the kinds it is about; throws MapError naming the file, entry and problem.
using MapCheck = std::function<void(const MapDefinition& map)>;

class MapKinds {
public:
    static void Register(Kind kind);
    static const Kind* Find(const std::string& name);
    static std::vector<std::string> Names();
    static void AddMapCheck(MapCheck check);
    // Forgets every kind and map check.
    static void Clear();
};

// The floor, walls and navigation of a map; set by the world layer, absent in unit tests.
using EnvironmentBuilder = std::function<void(const MapDefinition& map, BuildContext& ctx)>;
void SetEnvironmentBuilder(EnvironmentBuilder builder);

// Every entry has a registered kind, an identity where the kind needs one, params its kind accepts
// and links that resolve, and the map passes every map check; throws MapError otherwise.
void ValidateMap(const MapDefinition& map);
// Validates, then builds the map into the active scene. Entries locked by a zone stay inactive;
// the others are activated once every entry is built and linked, so creation handlers see a
// whole mart.
void BuildMap(const MapDefinition& map);

}  // namespace Maps

// The save identity of a station's container other than the one that uses the entry's own id:
// derived from the entry's id and the container's role ("input0", "input1", ...), so it is stable
// as long as the entry's id is. 32 lowercase hexadecimal digits.
std::string DerivedStationId(const std::string& entryId, const std::string& role);
