/*
 * Defines the buy zone for map files: how its parameters are read, how its links are checked and
 * how its object is built. ReadZone serves both the checks and BuildZone, so they share one set of
 * limits and defaults. BuildZone makes everything that belongs to the pad alone and queues a step
 * in ctx.links for what involves other entries: the zones it waits for and the features it
 * reveals. CheckZoneLinks judges one zone's conditions against the map, while CheckZoneGraph
 * judges all zones together.
 */
#include "progression/ZoneKinds.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "characters/ProductCatalogue.h"
#include "characters/ProductData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/scene/MeshRenderer.h"
#include "progression/BackgroundHightlighter.h"
#include "progression/LockedFeature.h"
#include "progression/UnlockFeatureZone.h"
#include "progression/tutorial/TutorialKinds.h"
#include "state/DataIdentifier.h"
#include "state/map/MapKinds.h"
#include "stations/ScaleObject.h"
#include "stations/StationLooks.h"
#include "ui/effects/IdleAnims.h"
#include "ui/world/FollowerTemplates.h"

using namespace Engine;
using Maps::BuildContext;
using Maps::Fields;
using Maps::MapEntry;
using Maps::MapError;
using Render::PrimitiveKind;

namespace {

// The sound of a purchase, by its name in settings/audio.json.
constexpr const char* kBuySound = "BuyZone";
constexpr const char* kZoneKind = "UnlockFeatureZone";
constexpr float kTriggerHeight = 2.0f;
constexpr float kLabelHeight = 0.9f;  // the price label's point above the pad's far edge

// An unlit flat shape lying at `at` (marks stacked on the floor need distinct heights).
void Flat(Transform* parent, const char* name, PrimitiveKind kind, Color color, Vector3 at, Vector2 size) {
    MeshRenderer* r = StationLooks::Shape(parent, name, kind, color, at, {size.x, 1, size.y});
    r->unlit = true;
}

// A patch that reads as "pay here": a white frame, the tinted pad and a big coin in its middle.
void PayHereLook(Transform* t, Vector2 size, Color color) {
    // The five layers rise in steps of 0.004, from 0.012 to 0.028, so none lies in the plane of
    // another. On a 2 by 2 pad the border is 2.2 wide and the pad 1.9, which leaves a white rim of
    // 0.15 on each side.
    Flat(t, "Border", PrimitiveKind::Plane, Color(1, 1, 1, 0.85f), {0, 0.012f, 0},
         {size.x + 0.2f, size.y + 0.2f});
    Flat(t, "Pad", PrimitiveKind::Plane, Color(color.r, color.g, color.b, 0.9f), {0, 0.016f, 0},
         {size.x - 0.1f, size.y - 0.1f});
    // The shorter side sets the coin, so it stays round and inside a long pad: 2 by 4 gives 0.55 *
    // 2 = 1.1.
    const float coin = 0.55f * std::min(size.x, size.y);
    Flat(t, "CoinRim", PrimitiveKind::Disc, Color::Hex(0xC77800), {0, 0.02f, 0}, {coin, coin});
    Flat(t, "Coin", PrimitiveKind::Disc, Color::Hex(0xFFC933), {0, 0.024f, 0}, {coin * 0.84f, coin * 0.84f});
    Flat(t, "CoinMark", PrimitiveKind::Disc, Color::Hex(0xFFE9A0), {0, 0.028f, 0},
         {coin * 0.42f, coin * 0.42f});
}

// Holds the catalogue for BuildZone, which is registered as a plain function and has no parameter
// for it. Null until RegisterZoneKinds stores one, and it may stay null.
std::shared_ptr<const ProductCatalogue>& ZoneCatalogue() {
    static std::shared_ptr<const ProductCatalogue> catalogue;
    return catalogue;
}

struct ZoneParams {
    int price = 0;
    std::vector<std::string> conditions;
    Vector2 size{2, 2};
    Color color;
    TutorialKinds::FocusParams tutorial;
    bool onSale = true;
};

ZoneParams ReadZone(const MapEntry& e, const Fields& p) {
    p.AllowOnly({"price", "conditions", "size", "color", "tutorial", "onSale"});
    ZoneParams z;
    z.price = p.Int("price", 0, 999999);
    if (p.Has("conditions")) z.conditions = p.Strings("conditions");
    // Names are compared only with this entry and with each other here; whether they exist needs
    // the whole map and is left to CheckZoneLinks. A repeated name would put the same zone into
    // unlockConditionZone twice.
    for (size_t i = 0; i < z.conditions.size(); ++i) {
        if (z.conditions[i] == e.name) p.Fail("conditions", "a zone cannot wait for itself");
        if (std::count(z.conditions.begin(), z.conditions.end(), z.conditions[i]) > 1)
            p.Fail("conditions", "\"" + z.conditions[i] + "\" is listed twice");
    }
    if (p.Has("size")) {
        z.size = p.Vec2("size");
        if (z.size.x < 0.5f || z.size.x > 10 || z.size.y < 0.5f || z.size.y > 10)
            p.Fail("size", "must be [width, depth], each from 0.5 to 10");
    }
    z.color = p.Colour("color", Color::Hex(0x4FC3F7));
    z.tutorial = TutorialKinds::ReadFocus(p, false);
    z.onSale = p.Bool("onSale", true);
    // CheckZoneGraph follows conditions only, so a zone held back by lockedBy could form a loop
    // that it would not see.
    if (!e.lockedBy.empty())
        throw MapError(e.where + ": lockedBy: zones wait for other zones through params.conditions");
    return z;
}

void BuildZone(const MapEntry& e, const Fields& p, GameObject& go, BuildContext& ctx) {
    ZoneParams z = ReadZone(e, p);
    go.AddComponent<DataIdentifier>()->UniqueID = e.uniqueId;
    // The centre is raised by half the height, so the trigger stands on the floor and reaches from
    // 0 to 2 instead of sinking halfway into it.
    go.AddComponent<BoxCollider>(Vector3{z.size.x, kTriggerHeight, z.size.y},
                                 Vector3{0, kTriggerHeight * 0.5f, 0}, true);
    auto* zone = go.AddComponent<UnlockFeatureZone>();
    zone->originalPrice = z.price;
    // A zone not on sale yet stays hidden whatever its conditions say.
    zone->defaultUnlocked = z.conditions.empty() && z.onSale;
    // Must come before the link step below copies the conditions. With conditions ["A"] and onSale
    // false, defaultUnlocked is false and unlockConditionZone stays empty, so buying A is not
    // linked to this zone. CheckZoneLinks reads the parameters afresh and still checks the name.
    if (!z.onSale) z.conditions.clear();
    zone->coinInput = go.transform();
    if (ZoneCatalogue())
        if (std::shared_ptr<ProductData> money = ZoneCatalogue()->Money())
            zone->moneyTemplate = Templates::Find(money->templateName);
    if (AudioManager* audio = AudioManager::Ins()) zone->buyAudio = audio->FindClip(kBuySound);
    if (z.tutorial.present) {
        zone->tutorial = TutorialKinds::BuildFocus(e, z.tutorial, go.transform());
        TutorialKinds::ChainAfter(ctx, e, z.tutorial, zone->tutorial.Get());
    }

    // The pad swells a little while the player stands on it, and its coin mark breathes.
    GameObject* highlight = GameObject::Create("Highlight", go.transform());
    // The scaled parts sit on a child of their own, so scaling it leaves the zone's trigger and
    // the price point, which are outside it, at their size. At the target scale a pad 2 wide
    // measures 2.16.
    highlight->AddComponent<BoxCollider>(Vector3{z.size.x, kTriggerHeight, z.size.y},
                                         Vector3{0, kTriggerHeight * 0.5f, 0}, true);
    highlight->AddComponent<ScaleObject>()->TargetScale = {1.08f, 1, 1.08f};
    highlight->AddComponent<BackgroundHightlighter>();
    PayHereLook(highlight->transform(), z.size, z.color);
    // Found by the name PayHereLook gives the disc; if the two names differ, the mark simply does
    // not breathe.
    if (Transform* mark = highlight->transform()->Find("CoinMark"))
        if (auto* sprite = mark->gameObject()->GetComponent<MeshRenderer>()) {
            auto* breathe = highlight->AddComponent<FadingSpriteRenderer>();
            breathe->isAutoPlay = true;
            breathe->mainSR = sprite;
            breathe->fade = 0.35f;
            breathe->timeDo = breathe->timeDo2 = 0.9f;
        }
    // The price floats over the pad's far edge, clear of the player standing in it.
    GameObject* labelAt = GameObject::Create("PriceAt", go.transform());
    // The y of size is the depth, laid along z: a depth of 2 puts the point at z = 1.
    labelAt->transform()->SetLocalPosition({0, kLabelHeight, z.size.y * 0.5f});
    zone->requirementFollowTarget = labelAt->transform();
    zone->requirementDisplayTemplate = Templates::Find(FollowerTemplates::kPriceLabel);

    std::string name = e.name;
    const MapEntry* self = &e;
    // Queued because the entries named here may not have been built yet. The name and conditions
    // are copied, but ctx and the entry are held by reference and pointer, so both must outlive
    // the running of the links.
    ctx.links.push_back([&ctx, zone, name, self, conditions = z.conditions] {
        for (size_t i = 0; i < conditions.size(); ++i) {
            const std::string field = "conditions[" + std::to_string(i) + "]";
            zone->unlockConditionZone.emplace_back(
                ctx.Object(conditions[i], *self, field)->GetComponent<UnlockFeatureZone>());
        }
        for (const MapEntry& entry : ctx.map.entries) {
            if (entry.lockedBy != name) continue;
            GameObject* target = ctx.objects.at(entry.name);
            auto* feature = target->AddComponent<LockedFeature>();
            feature->mainRender = target->transform();
            feature->GetNeccessaryComponents();
            // Obstacles wait until the feature has grown in.
            feature->TurnOnOffNavmeshObstacle(false);
            // The first locked entry in map order takes lockedFeature and later ones go to
            // otherFeatures: of three entries, one lands in the first and two in the second.
            if (!zone->lockedFeature)
                zone->lockedFeature = feature;
            else
                zone->otherFeatures.emplace_back(feature);
        }
    });
}

// Each condition names a zone.
void CheckZoneLinks(const MapEntry& e, const Fields& p, const Maps::MapDefinition& map) {
    ZoneParams z = ReadZone(e, p);
    for (size_t i = 0; i < z.conditions.size(); ++i) {
        const std::string field = "params.conditions[" + std::to_string(i) + "]";
        const MapEntry* other = map.Find(z.conditions[i]);
        if (!other)
            throw MapError(e.where + ": " + field + ": no entry is named \"" + z.conditions[i] + "\"");
        if (other->kind != kZoneKind)
            throw MapError(e.where + ": " + field + ": \"" + z.conditions[i] + "\" is a " + other->kind +
                           ", not an UnlockFeatureZone");
    }
}

// Reads the raw JSON, since the map check receives entries without their Fields. A missing or
// non-array value gives an empty list and non-string items are skipped; complaints about the
// parameter's form belong to ReadZone.
std::vector<std::string> ConditionsOf(const MapEntry& e) {
    std::vector<std::string> out;
    auto it = e.params.find("conditions");
    if (it == e.params.end() || !it->is_array()) return out;
    for (const auto& c : *it)
        if (c.is_string()) out.push_back(c.get<std::string>());
    return out;
}

// Only a zone reveals what it locks; and zones that wait for each other round a loop can never be
// bought. Kahn's order over the conditions: what is left unordered lies on or behind a loop.
void CheckZoneGraph(const Maps::MapDefinition& map) {
    for (const MapEntry& e : map.entries) {
        if (e.lockedBy.empty()) continue;
        const MapEntry* zone = map.Find(e.lockedBy);
        if (zone && zone->kind != kZoneKind)
            throw MapError(e.where + ": lockedBy: \"" + e.lockedBy + "\" is a " + zone->kind +
                           ", not an UnlockFeatureZone");
    }
    std::map<std::string, std::vector<std::string>> waiting;  // zone -> zones that wait for it
    std::map<std::string, size_t> pending;                    // zone -> conditions not yet ordered
    std::vector<const MapEntry*> zones;
    for (const MapEntry& e : map.entries) {
        if (e.kind != kZoneKind) continue;
        zones.push_back(&e);
        std::vector<std::string> conditions = ConditionsOf(e);
        pending[e.name] = conditions.size();
        for (const std::string& c : conditions) waiting[c].push_back(e.name);
    }
    std::vector<std::string> ready;
    for (const MapEntry* z : zones)
        if (pending[z->name] == 0) ready.push_back(z->name);
    // Say A is free, B waits for A, C waits for B and D, and D waits for C. A is ordered, then B,
    // which lowers C from 2 to 1; C never reaches 0, so C and D stay pending. Taking from the back
    // of the list is fine, because only what remains matters, not the order.
    while (!ready.empty()) {
        std::string done = std::move(ready.back());
        ready.pop_back();
        for (const std::string& next : waiting[done])
            if (--pending[next] == 0) ready.push_back(next);
    }
    // Walks the zones in map order rather than by sorted name, so the error names the first stuck
    // entry of the map. That zone may only wait behind a loop without being part of it.
    for (const MapEntry* z : zones)
        if (pending[z->name] > 0)
            throw MapError(z->where + ": params.conditions: the zones wait for each other in a loop, so \"" +
                           z->name + "\" can never be bought");
}

}  // namespace

void RegisterZoneKinds(std::shared_ptr<const ProductCatalogue> catalogue) {
    // Stored before the kind is registered, so BuildZone finds it whenever it runs. The check
    // passed below drops ReadZone's result, as it is called only for the errors it raises.
    ZoneCatalogue() = std::move(catalogue);
    Maps::MapKinds::Register({kZoneKind, [](const MapEntry& e, const Fields& p) { ReadZone(e, p); },
                              BuildZone, true, CheckZoneLinks});
    Maps::MapKinds::AddMapCheck(CheckZoneGraph);
}
