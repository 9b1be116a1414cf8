/*
 * Keeps the registered kinds and map checks and uses them to turn a map definition into scene
 * objects. BuildMap validates first, so a bad map throws before an object exists, then makes an
 * inactive root that BuildInto fills in order: environment, bare objects, each kind's build,
 * queued links, activation. Kinds, checks and the environment builder are process-wide state, so
 * they must be registered before a map is validated or built. DerivedStationId stands apart and
 * hashes an entry id and a role into a save identity.
 */
#include "state/map/MapKinds.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Maps {
namespace {
// Constructed on first call, so a registration made during another file's static initialisation
// still finds the map ready.
std::map<std::string, Kind>& Registry() {
    static std::map<std::string, Kind> registry;
    return registry;
}
std::vector<MapCheck>& MapChecks() {
    static std::vector<MapCheck> checks;
    return checks;
}
EnvironmentBuilder& Environment() {
    static EnvironmentBuilder builder;
    return builder;
}
std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}
}  // namespace

void BuildInto(const MapDefinition& map, BuildContext& ctx);

void MapKinds::Register(Kind kind) {
    std::string name = kind.name;
    // Registering a name again replaces the earlier kind.
    Registry()[name] = std::move(kind);
}

const Kind* MapKinds::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

std::vector<std::string> MapKinds::Names() {
    std::vector<std::string> out;
    for (auto& [name, kind] : Registry()) out.push_back(name);
    return out;
}

void MapKinds::AddMapCheck(MapCheck check) {
    MapChecks().push_back(std::move(check));
}

// The environment builder is left in place; passing an empty one to SetEnvironmentBuilder removes
// it.
void MapKinds::Clear() {
    Registry().clear();
    MapChecks().clear();
}

void SetEnvironmentBuilder(EnvironmentBuilder builder) {
    Environment() = std::move(builder);
}

Engine::GameObject* BuildContext::Object(const std::string& name, const MapEntry& from,
                                         const std::string& field) const {
    auto it = objects.find(name);
    if (it == objects.end())
        throw MapError(from.where + ": params." + field + ": no entry is named " + Quote(name));
    return it->second;
}

const MapEntry& BuildContext::Entry(const std::string& name, const MapEntry& from,
                                    const std::string& field) const {
    const MapEntry* e = map.Find(name);
    if (!e) throw MapError(from.where + ": params." + field + ": no entry is named " + Quote(name));
    return *e;
}

void ValidateMap(const MapDefinition& map) {
    for (const MapEntry& e : map.entries) {
        const Kind* kind = MapKinds::Find(e.kind);
        if (!kind) {
            std::string known;
            for (const std::string& n : MapKinds::Names()) known += (known.empty() ? "" : ", ") + n;
            throw MapError(e.where + ": kind: " + Quote(e.kind) +
                           " is not a kind of station (known: " + known + ")");
        }
        if (kind->needsId && e.uniqueId.empty())
            throw MapError(e.where + ": id: is missing (" + e.kind + " saves its state)");
        Fields params(e.params, e.where + ": params");
        if (kind->validate) kind->validate(e, params);
    }
    // A second pass, because a link may point at an entry further down the list. The first pass
    // has proved that every kind is registered, so Find needs no null test here.
    for (const MapEntry& e : map.entries) {
        const Kind* kind = MapKinds::Find(e.kind);
        if (kind->checkLinks) kind->checkLinks(e, Fields(e.params, e.where + ": params"), map);
    }
    for (const MapCheck& check : MapChecks()) check(map);
}

void BuildMap(const MapDefinition& map) {
    ValidateMap(map);
    BuildContext ctx{map};
    ctx.root = Engine::GameObject::Create("Map " + std::to_string(map.mapIndex), nullptr, false);
    try {
        BuildInto(map, ctx);
    } catch (...) {
        // Nothing of a half-built map stays behind.
        Engine::Runtime::Get().DestroyImmediate(ctx.root);
        throw;
    }
    // The root goes active last, after BuildInto has switched on the unlocked entries beneath it,
    // so the whole map comes alive together.
    ctx.root->SetActive(true);
}

void BuildInto(const MapDefinition& map, BuildContext& ctx) {
    if (Environment()) Environment()(map, ctx);
    // Every entry gets its object before any kind builds, so a build can look up an entry listed
    // after its own through ctx.Object.
    for (const MapEntry& e : map.entries) {
        Engine::GameObject* go = Engine::GameObject::Create(e.name, ctx.root->transform(), false);
        go->transform()->SetLocalPosition(e.position);
        go->transform()->SetLocalEulerAngles({0, e.yaw, 0});
        ctx.objects[e.name] = go;
    }
    for (const MapEntry& e : map.entries) {
        const Kind* kind = MapKinds::Find(e.kind);
        Fields params(e.params, e.where + ": params");
        if (kind->build) kind->build(e, params, *ctx.objects[e.name], ctx);
    }
    // A link may add links of its own, which run after those already there; each runs from a
    // copy, since adding one may move the list.
    for (size_t i = 0; i < ctx.links.size(); ++i) {
        std::function<void()> link = ctx.links[i];
        link();
    }
    for (const MapEntry& e : map.entries)
        if (e.lockedBy.empty()) ctx.objects[e.name]->SetActive(true);
}

}  // namespace Maps

namespace {

// FNV-1a: xor in a byte, then multiply, wrapping at 64 bits. The unsigned char keeps bytes above
// 127 from being sign-extended into the hash.
uint64_t Fnv1a64(const std::string& text, uint64_t basis) {
    uint64_t h = basis;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

}  // namespace

// Hashes the same text, such as "<id>/input0", from two starting values and prints each as 16
// zero-padded digits; the buffer's 33rd char holds the terminator. Changing the separator, the
// starting values or the digit order changes every derived id, and state saved under the old ones
// would no longer match.
std::string DerivedStationId(const std::string& entryId, const std::string& role) {
    std::string text = entryId + "/" + role;
    char out[33];
    std::snprintf(out, sizeof out, "%016llx%016llx",
                  static_cast<unsigned long long>(Fnv1a64(text, 0xcbf29ce484222325ULL)),
                  static_cast<unsigned long long>(Fnv1a64(text, 0x84222325cbf29ce4ULL)));
    return out;
}
