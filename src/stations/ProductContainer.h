#pragma once
// A pile of products of one kind at a station: an output tray, an input tray, shelf slots, a
// car's bed, a money heap. A last-in-first-out stack whose products are children of the
// container. It knows where the next product goes, flies arriving products there, restores its
// count from the store at its first frame ("PRODUCT_COUNT" + UniqueID) and writes it back after
// every change. While the player stands in its trigger it trades once per interaction tick: an
// output container gives one product to the player's stack, an input container takes one product
// of its kind from it.
#include <optional>
#include <string>
#include <vector>

#include "characters/Product.h"
#include "characters/ProductData.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/InplaceFunction.h"
#include "progression/tutorial/TutorialFocus.h"
#include "state/SavableObject.h"

namespace Engine {
class Transform;
}
class StackCollector;

class ProductContainer : public SavableObject {
public:
    // The player's Collect: the piece flies to the player and is consumed there (a money piece
    // credits one coin). The player hands it to its stay triggers with its stack collector.
    using PlayerCollect = Engine::InplaceFunction<void(Product*)>;

    // Authored.
    const ::ProductData* productData = nullptr;   // the one kind held here
    bool isOutput = false;                        // the player and workers may take products out
    bool isInput = false;                         // the player and workers may put products in
    Engine::Ref<TutorialFocus> takeTutorial;      // hidden when a product is taken out; may be absent
    Engine::Ref<TutorialFocus> firstPopTutorial;  // asked to show when a product is taken out; may be absent
    Engine::Ref<TutorialFocus>
        firstPushTutorial;  // its pointer hides when a product is put in; may be absent

    bool CanPopObject() const { return !products.empty(); }
    const ::ProductData* ProductData() const { return productData; }
    bool IsOutput() const { return isOutput; }
    bool IsInput() const { return isInput; }
    int ProductCount() const { return static_cast<int>(products.size()); }
    // The product at a stack index (0 = bottom), or null.
    Product* At(int index) const;

    virtual Engine::Vector3 GetGenerateWorldPosition() const = 0;
    // World Euler angles, degrees.
    virtual Engine::Vector3 GetGenerateWorldRotation() const = 0;
    // Room for one more.
    virtual bool CanPushProduct() const = 0;
    virtual void SetMaxCapcity(int capcity) = 0;

    // First frame: Load().
    void Start() override;

    // Puts a product that exists elsewhere in, flying from where it is.
    void Push(Product* objectToPush);
    // Creates a product of the kind directly in the next place (growing in). Null when the kind
    // cannot be spawned (logged).
    Product* GenerateObject();
    // Creates a product at `startPosition` and flies it in.
    Product* GenerateObject(Engine::Transform* startPosition);
    // Takes the top product out (null when empty); it stays a child until its receiver takes it.
    Product* PopLastObject();
    // Exactly desireCount products, top first, or none at all (nothing taken, nothing saved).
    std::optional<std::vector<Product*>> PopLastObjects(int desireCount);
    // Returns every product to the pool and empties the stack; does not save.
    void Clear();

    // The player entered the trigger.
    virtual void OnPlayerEnter();
    virtual void OnPlayerExit() {}
    // One interaction tick of the player standing in the trigger: give one product to its stack
    // (output), then, from half a second after it entered, take one of this kind (input).
    virtual void OnPlayerStay(StackCollector* playerCollector, const PlayerCollect& playerCollect);

    virtual void Save();
    virtual void Load();

    // Game time the player last entered; 0 until then.
    float timePlayerEnter = 0.0f;

protected:
    // How many of a saved count (stored under `key`) can be brought back; a count out of range is
    // logged once, naming the key.
    virtual int RestorableCount(int savedCount, const std::string& key) const;
    // "PRODUCT_COUNT" + UniqueID, built once (the identity never changes at run time). Empty, and
    // logged, when the object has no DataIdentifier.
    const std::string& CountKey();
    const std::string& KeyFor(const char* constant, std::string& cache, std::string& cacheId);

    std::vector<Engine::Ref<Product>> products;

private:
    std::string countKey;
    std::string countKeyId;
};
