#pragma once
#include "platform/audio/AudioClip.h"
// What every character (and a car customer's car) carries: products stacked as children of the
// collector, index 0 at the bottom. It takes one product at a time and flies it to its place,
// counts the carried products by kind, gives back the most recent product of a kind or the top
// one, and tells its owner when it starts carrying (OnCollectObject) and when it becomes empty
// (OnEmptyObject). A full marker shows while nothing more fits.
#include <map>
#include <vector>

#include "characters/Product.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class StackCollector : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::GameObject> maxObject;  // the full marker, a child of the collector; may be absent
    bool canVibrate = false;                    // vibrate when a collected product lands and on every pop
    float timeCollect = 0.3f;                   // flight time of a collected product
    std::vector<Engine::AudioClipPtr> collectSounds;  // one plays at random when a product is collected
    std::vector<Engine::AudioClipPtr> popSounds;      // one plays at random when a product is popped by kind
    bool alwayInCarryingState = false;                // the owner keeps its carrying pose while empty

    // Raised at the start of every Collect.
    Engine::Event<> OnCollectObject;
    // Raised when a pop leaves the collector empty.
    Engine::Event<> OnEmptyObject;

    bool HasProduct() const { return !collectedObjects.empty(); }
    bool IsEmpty() const { return collectedObjects.empty(); }
    bool IsAlwayInCarryingState() const { return alwayInCarryingState; }
    int Count() const { return static_cast<int>(collectedObjects.size()); }
    // Room for one more.
    virtual bool CanCollect() const = 0;
    // One entry, with value 0, for every kind carried now (only the keys mean anything).
    std::map<int, int> CollectedIDs() const;
    // How many of a kind are carried now.
    int CountOf(int id) const;
    // The carried product at an index (0 = bottom), or null.
    Product* At(int index) const;

    // Takes a product and flies it to the next place. Never refuses: callers ask CanCollect first
    // where a limit matters.
    virtual void Collect(Product* objectToCollect);
    // Takes out the most recently collected product of kind id; null, and nothing else happens, when
    // none is carried.
    Product* Pop(int id);
    // Takes out the top product (null when empty; OnEmptyObject is raised all the same).
    Product* PopLast();
    // Takes out everything at once, bottom first.
    std::vector<Product*> PopAll();
    // Returns every carried product to the pool, bottom first; no callback, marker untouched.
    void Clear();
    // Applies a capacity level.
    virtual void SetUpgradeLevel(int level);

    void Start() override;

protected:
    // The place, in the collector's space, with index = current count.
    virtual Engine::Vector3 GetLocalPushPosition() const = 0;
    // Where the full marker goes, in the collector's space.
    virtual Engine::Vector3 GetMaxPosition() const = 0;
    // Puts every carried product on the place of its index at once.
    virtual void ReorderObjects() = 0;

    // The full marker shows exactly when no further product fits.
    void RefreshMaxObject();
    void HideMaxObject();

    std::vector<Engine::Ref<Product>> collectedObjects;
    std::map<int, int> collectedIDs;

private:
    static void PlayRandomSound(const std::vector<Engine::AudioClipPtr>& clips);
    void Vibrate();
    static int KindOf(const Product* product);
};
