/*
 * Reads, checks and builds the purchase zones of a map. Registration stores the product catalogue
 * and hands over a checker and a builder, which both go through ReadZone and so hold an entry to
 * the same rules. BuildZone sets up the trigger, the zone component and the floor marks at once,
 * then queues a link for what depends on other entries: its condition zones and the features it
 * unlocks. The link looks those objects up in the build context, so they must exist when it runs.
 */
#include "zones/ZoneKinds.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "characters/ProductCatalogue.h"
#include "characters/ProductData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "progression/TutorialKinds.h"
#include "state/DataIdentifier.h"
#include "state/map/MapKinds.h"
#include "stations/StationLooks.h"
#include "zones/LockedFeature.h"
#include "zones/UnlockFeatureZone.h"

using namespace Engine;
using Maps::BuildContext;
using Maps::Fields;
using Maps::MapEntry;
using Maps::MapError;

namespace {

// The sound of a purchase, by its name in settings/audio.json.
constexpr const char* kBuySound = "BuyZone";
constexpr float kTriggerHeight = 2.0f;

// Shared by registration and BuildZone; it is empty until RegisterZoneKinds fills it, hence the
// null test before use.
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
};

ZoneParams ReadZone(const MapEntry& e, const Fields& p) {
    p.AllowOnly({"price", "conditions", "size", "color", "tutorial"});
    ZoneParams z;
    z.price = p.Int("price", 0, 999999);
    if (p.Has("conditions")) z.conditions = p.Strings("conditions");
    for (size_t i = 0; i < z.conditions.size(); ++i) {
        if (z.conditions[i] == e.name) p.Fail("conditions", "a zone cannot wait for itself");
        // The count includes the name itself, so 1 is normal; in A, B, A the first A already
        // counts 2.
        if (std::count(z.conditions.begin(), z.conditions.end(), z.conditions[i]) > 1)
            p.Fail("conditions", "\"" + z.conditions[i] + "\" is listed twice");
    }
    if (p.Has("size")) {
        z.size = p.Vec2("size");
        // Both limits are allowed: 0.5 and 10 pass.
        if (z.size.x < 0.5f || z.size.x > 10 || z.size.y < 0.5f || z.size.y > 10)
            p.Fail("size", "must be [width, depth], each from 0.5 to 10");
    }
    z.color = p.Colour("color", Color::Hex(0x4FC3F7));
    z.tutorial = TutorialKinds::ReadFocus(p, false);
    // The link in BuildZone turns entries with lockedBy into a LockedFeature of the named zone, so
    // a zone carrying it would be handled as a feature.
    if (!e.lockedBy.empty())
        throw MapError(e.where + ": lockedBy: zones wait for other zones through params.conditions");
    return z;
}

void BuildZone(const MapEntry& e, const Fields& p, GameObject& go, BuildContext& ctx) {
    ZoneParams z = ReadZone(e, p);
    go.AddComponent<DataIdentifier>()->UniqueID = e.uniqueId;
    // size.y is the depth and goes to z. Raising the centre by half the height makes the box reach
    // from 0 to 2 above the object's origin.
    go.AddComponent<BoxCollider>(Vector3{z.size.x, kTriggerHeight, z.size.y},
                                 Vector3{0, kTriggerHeight * 0.5f, 0}, true);
    auto* zone = go.AddComponent<UnlockFeatureZone>();
    zone->originalPrice = z.price;
    // A zone that waits for no other starts unlocked.
    zone->defaultUnlocked = z.conditions.empty();
    zone->coinInput = go.transform();
    if (ZoneCatalogue())
        if (std::shared_ptr<ProductData> money = ZoneCatalogue()->Money())
            zone->moneyTemplate = Templates::Find(money->templateName);
    if (AudioManager* audio = AudioManager::Ins()) zone->buyAudio = audio->FindClip(kBuySound);
    if (z.tutorial.present) zone->tutorial = TutorialKinds::BuildFocus(e, z.tutorial, go.transform());

    // No world text exists yet, so the price is not drawn: the pad shows where to stand.
    StationLooks::FloorMark(go.transform(), "Pad", Color(z.color.r, z.color.g, z.color.b, 0.6f), {}, z.size);
    // Lies 0.002 below the pad so the two do not share a plane. A 2 by 2 pad gets a 2.15 by 2.15
    // border, which leaves a rim of 0.075 on each side.
    StationLooks::FloorMark(go.transform(), "Border", Color(1, 1, 1, 0.5f), {0, -0.002f, 0},
                            {z.size.x + 0.15f, z.size.y + 0.15f});

    std::string name = e.name;
    const MapEntry* self = &e;
    // Runs after this function has returned, so the name and conditions are copied in. The context
    // and the map entry are only referred to and must outlive the link.
    ctx.links.push_back([&ctx, zone, name, self, conditions = z.conditions] {
        for (size_t i = 0; i < conditions.size(); ++i) {
            const std::string field = "conditions[" + std::to_string(i) + "]";
            const MapEntry& other = ctx.Entry(conditions[i], *self, field);
            // Tested before the component is fetched, so a name of the wrong kind stops the build
            // with an error naming the field, such as conditions[1].
            if (other.kind != "UnlockFeatureZone")
                throw MapError(self->where + ": params." + field + ": \"" + conditions[i] + "\" is a " +
                               other.kind + ", not an UnlockFeatureZone");
            zone->unlockConditionZone.emplace_back(
                ctx.Object(conditions[i], *self, field)->GetComponent<UnlockFeatureZone>());
        }
        // Features name their zone, not the reverse, so the whole map is searched for entries
        // pointing here.
        for (const MapEntry& entry : ctx.map.entries) {
            if (entry.lockedBy != name) continue;
            GameObject* target = ctx.objects.at(entry.name);
            auto* feature = target->AddComponent<LockedFeature>();
            feature->mainRender = target->transform();
            feature->GetNeccessaryComponents();
            // Obstacles wait until the feature has grown in.
            feature->TurnOnOffNavmeshObstacle(false);
            // The first match in map order becomes the main feature and later ones go to
            // otherFeatures, so reordering entries can change which is main.
            if (!zone->lockedFeature)
                zone->lockedFeature = feature;
            else
                zone->otherFeatures.emplace_back(feature);
        }
    });
}

}  // namespace

// Zones read the catalogue when they are built, so a later call changes it for zones built
// afterwards.
void RegisterZoneKinds(std::shared_ptr<const ProductCatalogue> catalogue) {
    ZoneCatalogue() = std::move(catalogue);
    Maps::MapKinds::Register(
        {"UnlockFeatureZone", [](const MapEntry& e, const Fields& p) { ReadZone(e, p); }, BuildZone, true});
}
