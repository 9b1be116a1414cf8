/*
 * Lets map entries attach upgraders to the player, carriers, bots and machines. Register stores
 * the upgrade catalogue and then five entry kinds, each with a check and a build function. Both go
 * through Read, which needs the catalogue, so it has to be in place before map entries are
 * checked. Build resolves the upgrade for the current map and queues a link; the link later finds
 * the target's object, adds a child upgrader with its light effect and connects it to the
 * component it improves.
 */
#include "progression/UpgradeKinds.h"

#include <cmath>
#include <memory>
#include <string>

#include "bots/BotMover.h"
#include "characters/Character.h"
#include "characters/DynamicPositionsCollector.h"
#include "characters/Player.h"
#include "characters/PlayerMover.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/scene/MeshRenderer.h"
#include "progression/Upgrader.h"
#include "state/map/MapKinds.h"
#include "stations/ManufacturingMachine.h"
#include "stations/StationLooks.h"

using namespace Engine;
using Maps::BuildContext;
using Maps::Fields;
using Maps::MapEntry;
using Maps::MapError;
using Render::PrimitiveKind;

namespace {

// The vector's position is the map index. Being a local static, it is created on first use and
// does not depend on the start-up order of other globals.
std::vector<MapUpgradeDatas>& Catalogue() {
    static std::vector<MapUpgradeDatas> catalogue;
    return catalogue;
}

// Gives null for a map outside the catalogue or an ID that map lacks. Empty entries are skipped,
// and of two upgrades with the same ID the first one wins.
std::shared_ptr<UpgradeData> FindUpgrade(int map, const std::string& id) {
    const auto& maps = Catalogue();
    if (map < 0 || static_cast<size_t>(map) >= maps.size()) return nullptr;
    for (const ListUpgradeDatas& tab : maps[static_cast<size_t>(map)].Datas)
        for (const auto& up : tab.Datas)
            if (up && up->ID == id) return up;
    return nullptr;
}

// Used where the map is not known yet. An ID that exists just on map 1 passes here for an entry of
// map 0, and is refused later in Build, which asks for the exact map.
bool KnownAnywhere(const std::string& id) {
    for (size_t m = 0; m < Catalogue().size(); ++m)
        if (FindUpgrade(static_cast<int>(m), id)) return true;
    return false;
}

// What an upgrader kind upgrades.
enum class Target { Player, PlayerOrCarriers, Bots, Machine };

struct UpgraderParams {
    std::string upgrade;
    std::string target;  // empty: the player
    // Speed kinds: the walker's speed at level 0 and the speed each level adds (absent: the
    // target's own).
    float base = -1, increase = -1;
};

// Runs for the check, which drops the result, and again in Build. Each target accepts its own set
// of parameters: bots and machines must name a target, while for carriers a missing one means the
// player.
UpgraderParams Read(const Fields& p, Target target) {
    if (target == Target::Player)
        p.AllowOnly({"upgrade", "base", "increase"});
    else if (target == Target::Bots)
        p.AllowOnly({"upgrade", "target", "base", "increase"});
    else
        p.AllowOnly({"upgrade", "target"});
    UpgraderParams u;
    u.upgrade = p.String("upgrade");
    if (!KnownAnywhere(u.upgrade))
        p.Fail("upgrade", "\"" + u.upgrade + "\" is not an upgrade ID of catalogue/upgrades.json");
    if (target == Target::Bots || target == Target::Machine)
        u.target = p.String("target");
    else if (target == Target::PlayerOrCarriers)
        u.target = p.String("target", "");
    if (target == Target::Player || target == Target::Bots) {
        // The default of -1 lies outside both allowed ranges and so marks an absent value. Since 0
        // is a legal increase, the later tests differ: base > 0, but increase >= 0.
        u.base = p.Float("base", 0.5f, 50.0f, -1.0f);
        u.increase = p.Float("increase", 0.0f, 20.0f, -1.0f);
    }
    return u;
}

// A ring of light on the floor and three arrows rising through it, while shown.
class UpgradeEffect : public Behaviour {
public:
    Ref<Transform> ring;
    std::vector<Ref<Transform>> arrows;
    float time = 0;

    // Each showing starts the animation from its beginning.
    void OnEnable() override { time = 0; }
    void Update() override {
        // Real time: the effect plays in step with the camera visit, paused game or not.
        time += Time::unscaledDeltaTime();
        // Swings between 0.85 and 1.15 about every 0.79 seconds, and is applied to x and z so the
        // disc stays flat.
        const float pulse = 1.0f + 0.15f * std::sin(time * 8.0f);
        if (Transform* r = ring.Get()) r->SetLocalScale({pulse, 1, pulse});
        for (size_t i = 0; i < arrows.size(); ++i)
            if (Transform* a = arrows[i].Get()) {
                // The arrows are a third of a cycle apart, and one rise takes 1 / 1.2, about 0.83
                // seconds. At time 0.5 the second arrow has phase 0.6 + 0.33 = 0.93 and height
                // 2.25; the third has wrapped from 1.27 to 0.27 and is at 0.79.
                const float phase = std::fmod(time * 1.2f + static_cast<float>(i) / 3.0f, 1.0f);
                // Starts from the current position to keep the x and z that BuildEffect spread the
                // arrows to.
                Vector3 at = a->localPosition();
                at.y = 0.2f + 2.2f * phase;
                a->SetLocalPosition(at);
            }
    }
};

// Returns the effect switched off; activating it restarts it through OnEnable. With a radius of
// 1.2 the glow is 2.4 across, the core 1.56, and the arrows stand 0.96 from the centre, on the
// band between the two edges.
GameObject* BuildEffect(Transform* parent, float radius) {
    GameObject* effect = GameObject::Create("UpgradeEffect", parent);
    auto* fx = effect->AddComponent<UpgradeEffect>();
    GameObject* ring = GameObject::Create("Ring", effect->transform());
    MeshRenderer* glow =
        StationLooks::Shape(ring->transform(), "Glow", PrimitiveKind::Disc, Color::Hex(0xFFD23F, 0.45f),
                            {0, 0.03f, 0}, {radius * 2, 1, radius * 2});
    glow->unlit = true;
    // Lies slightly higher than the glow, because two discs at the same height would flicker
    // against each other.
    MeshRenderer* core =
        StationLooks::Shape(ring->transform(), "Core", PrimitiveKind::Disc, Color::Hex(0xFFF3B0, 0.55f),
                            {0, 0.035f, 0}, {radius * 1.3f, 1, radius * 1.3f});
    core->unlit = true;
    fx->ring = ring->transform();
    for (int i = 0; i < 3; ++i) {
        // 2.0944 rad is a third of a turn.
        const float angle = static_cast<float>(i) * 2.0944f;
        GameObject* arrow = GameObject::Create("Arrow", effect->transform());
        arrow->transform()->SetLocalPosition(
            {std::cos(angle) * radius * 0.8f, 0.2f, std::sin(angle) * radius * 0.8f});
        MeshRenderer* head = StationLooks::Shape(arrow->transform(), "Head", PrimitiveKind::Cone,
                                                 Color::Hex(0x3FB950), {0, 0.2f, 0}, {0.35f, 0.4f, 0.35f});
        head->unlit = true;
        MeshRenderer* shaft = StationLooks::Shape(arrow->transform(), "Shaft", PrimitiveKind::Box,
                                                  Color::Hex(0x3FB950), {0, -0.1f, 0}, {0.14f, 0.3f, 0.14f});
        shaft->unlit = true;
        fx->arrows.emplace_back(arrow->transform());
    }
    effect->SetActive(false);
    return effect;
}

// The upgrader object: a child of what it upgrades, carrying the effect; the camera looks at it.
template <class U>
U* AddUpgrader(Transform* parent, const std::shared_ptr<UpgradeData>& data, float radius) {
    // The fields are filled after the component exists, and the caller sets the mover, collector
    // or machine on the returned pointer after that, so U's constructor cannot rely on them.
    // Upgraders made from the same data share one UpgradeData.
    GameObject* go = GameObject::Create(std::string("Upgrader ") + data->ID, parent);
    auto* u = go->AddComponent<U>();
    u->upgradeData = data;
    u->upgradeCFT = go->transform();
    u->effect = BuildEffect(go->transform(), radius);
    return u;
}

Player* FindPlayer(BuildContext& ctx) {
    return ctx.root ? ctx.root->GetComponentInChildren<Player>(true) : nullptr;
}

// Reports at once what the entries alone can show: a wrong upgrade, target name or machine kind.
// What depends on built objects waits for the link, such as whether a group contains bots or
// carriers.
void Build(const MapEntry& e, const Fields& p, BuildContext& ctx, Target target, const char* kind) {
    UpgraderParams u = Read(p, target);
    std::shared_ptr<UpgradeData> data = FindUpgrade(ctx.map.mapIndex, u.upgrade);
    if (!data)
        p.Fail("upgrade", "\"" + u.upgrade + "\" is not an upgrade of map " +
                              std::to_string(ctx.map.mapIndex) + " in catalogue/upgrades.json");
    if (!u.target.empty()) {
        const MapEntry& t = ctx.Entry(u.target, e, "target");
        if (target == Target::Machine && t.kind != "ManufacturingMachine")
            p.Fail("target", "\"" + u.target + "\" is a " + t.kind + ", not a ManufacturingMachine");
    }
    const MapEntry* self = &e;
    // Copied to a string so that the comparison inside the link compares text, not pointers.
    std::string kindName = kind;
    // The link outlives this call, so the parameters and data are captured by value. The context
    // and the entry are not copied; both must still exist when the links run.
    ctx.links.push_back([&ctx, self, u, data, target, kindName] {
        // Always throws, so the code after a failed test can use the pointer it tested.
        auto fail = [&](const std::string& problem) {
            throw MapError(self->where + ": params.target: " + problem);
        };
        if (u.target.empty()) {
            Player* player = FindPlayer(ctx);
            if (!player) fail("the map has no player to upgrade");
            Transform* at = player->transform();
            if (target == Target::Player) {
                AddUpgrader<PlayerSpeedUpgrader>(at, data, 1.2f)->mover = player->mover;
                // The upgrader is added even if the player has no mover; the speeds are then
                // skipped. Values absent from the entry leave the mover's own.
                if (PlayerMover* m = player->mover.Get()) {
                    if (u.base > 0) m->baseMovementSpeed = u.base;
                    if (u.increase >= 0) m->speedIncrease = u.increase;
                }
            } else {
                AddUpgrader<CollectorCapacityUpgrader>(at, data, 1.2f)->collector = player->stackCollector;
            }
            return;
        }
        GameObject* go = ctx.Object(u.target, *self, "target");
        if (target == Target::Machine) {
            auto* machine = go->GetComponent<ManufacturingMachine>();
            if (!machine) fail("\"" + u.target + "\" has no machine");
            // Two kinds share this target, so the name decides. Any other name lands in the
            // capacity branches, where the capacities are checked before an upgrader is created.
            if (kindName == "MachineSpeedUpgrader")
                AddUpgrader<MachineSpeedUpgrader>(go->transform(), data, 1.6f)->machine = machine;
            else if (machine->capacities.empty())
                fail("\"" + u.target + "\" has no capacities for a capacity upgrade");
            else
                AddUpgrader<MachineCapcityUpgrader>(go->transform(), data, 1.6f)->machine = machine;
            return;
        }
        // Bots and carriers: every one under the target (a group of workers shares its upgrades).
        if (target == Target::Bots) {
            std::vector<BotMover*> movers;
            go->GetComponentsInChildren<BotMover>(movers, true);
            if (movers.empty()) fail("\"" + u.target + "\" has no bots to speed up");
            // Each bot gets its own upgrader, all with the same data, so they follow one stored
            // level.
            for (BotMover* m : movers) {
                AddUpgrader<BotSpeedUpgrader>(m->transform(), data, 0.8f)->mover = m;
                if (u.base > 0) m->baseMovementSpeed = u.base;
                if (u.increase >= 0) m->speedIncrease = u.increase;
            }
            return;
        }
        int found = 0;
        std::vector<Character*> carriers;
        go->GetComponentsInChildren<Character>(carriers, true);
        // Only a free stack grows with a level; slots are authored and stay as they are.
        for (Character* c : carriers)
            if (auto* s = dynamic_cast<DynamicPositionsCollector*>(c->Collector())) {
                AddUpgrader<CollectorCapacityUpgrader>(c->transform(), data, 0.8f)->collector = s;
                ++found;
            }
        if (found == 0)
            fail("\"" + u.target +
                 "\" has nobody carrying a stack that can grow (slot carriers keep their slots)");
    });
}

// The lambdas keep the bare name pointer, so pass a string literal or something else that lives as
// long as the registration.
void RegisterKind(const char* name, Target target) {
    Maps::MapKinds::Register({name, [target](const MapEntry&, const Fields& p) { Read(p, target); },
                              [target, name](const MapEntry& e, const Fields& p, GameObject&,
                                             BuildContext& ctx) { Build(e, p, ctx, target, name); },
                              false});
}

}  // namespace

namespace UpgradeKinds {

// Calling it again replaces the whole catalogue; upgraders already built hold their data by shared
// pointer and keep it. The kind names are what map entries must spell, letter for letter, so
// changing one breaks the maps that use it.
void Register(std::vector<MapUpgradeDatas> catalogue) {
    Catalogue() = std::move(catalogue);
    RegisterKind("PlayerSpeedUpgrader", Target::Player);
    RegisterKind("CollectorCapacityUpgrader", Target::PlayerOrCarriers);
    RegisterKind("BotSpeedUpgrader", Target::Bots);
    RegisterKind("MachineSpeedUpgrader", Target::Machine);
    RegisterKind("MachineCapcityUpgrader", Target::Machine);
}

}  // namespace UpgradeKinds
