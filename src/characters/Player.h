#pragma once
// The character the user steers. It walks by the joystick (or the keyboard axes), carries
// products in its stack collector and deals with the mart only through trigger volumes: on
// entering and leaving a volume it calls the volume's IPlayerEnterTrigger / IPlayerExitTrigger,
// and while it stands in it, once per interaction tick (more than 0.05 s of game time apart,
// at most once a frame), its IPlayerStayTrigger. It also consumes flying money and products,
// takes rewards as a burst of flying money, catches thieves with a net, wears the selected hat
// and vanishes when it drives to the next map.
//
// States: normal; net mode (a thief is escaping: walks, no triggers or ticks, stack hidden);
// catching (frozen); leaving the map (frozen, object inactive). Volumes entered while frozen or
// in net mode are not remembered: they act only once left and entered again.
#include <optional>
#include <vector>

#include "characters/Character.h"
#include "characters/ICatchableThief.h"
#include "characters/PlayerTriggers.h"
#include "foundation/DelayCaller.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

class AnimationEventTrigger;
class HatData;
class PlayerMover;
class PlayerSkinController;
class Product;
class ThiefCatcher;

class Player : public Character {
public:
    // Authored.
    Engine::Ref<PlayerMover> mover;
    Engine::Ref<AnimationEventTrigger> eventTrigger;  // the model's animation events
    Engine::Ref<Engine::Transform> collectPosition;   // where consumed products fly, inside the player
    Engine::Ref<Engine::Transform> cameraFollowPosition;
    Engine::Ref<PlayerSkinController> skinController;
    Engine::Ref<ThiefCatcher> thiefCatcher;
    const Engine::Template* disapearEffect = nullptr;  // spawned when the player leaves the map
    const Engine::Template* moneyTemplate = nullptr;   // the flying money of ReceiveMoney

    // Raised for every movement input above the dead zone.
    static inline Engine::Event<> OnMove;

    // Interaction tick pace, seconds of game time.
    static constexpr float kInteractionDelay = 0.05f;

    // Consumes a product: its OnPlayerCollect runs at once (a money piece credits a coin), then
    // it arcs into the player and goes back to the pool.
    void Collect(Product* product);
    // Credits money at once, then five money pieces fly in from startPos over 0.2 s of real time
    // (each a further coin when the template is a money piece); finish runs at 0.25 s.
    void ReceiveMoney(int money, Engine::Transform* startPos, Engine::TweenCallback finish = {});
    // Freezes and vanishes with an effect (the map car then loads the next map).
    void GoToNextMap();
    // The camera follows the player again.
    void RefocusCamera();

    // A thief started escaping with money: net mode.
    void OnThiefAppear();
    // The catch is over, or the thief escaped: back to normal.
    void OnFinishThiefCatch();
    // The net touched a thief (ignored while frozen).
    void CatchThief(ICatchableThief* thief);
    // Slides the player over 0.2 s so the net lands on the thief.
    void MoveToCatchPos(ICatchableThief* thief);

    // From the joystick (every frame, keys and pads fed through it) or, with no joystick on
    // screen, from the input axes.
    void OnChangeMovementInput(Engine::Vector2 input);

    bool IsDisabling() const { return isDisabling; }
    bool IsCatchingThief() const { return isCatchingThief; }
    Character* CaughtThief() const { return caughtThief.Get(); }
    int StayingTriggerCount() const { return static_cast<int>(stayingTriggers.size()); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

protected:
    void RegisterEvents() override;

private:
    struct StayEntry {
        int objectId = 0;
        Engine::Ref<Engine::Object> owner;  // the component behind trigger
        IPlayerStayTrigger* trigger = nullptr;
    };

    void SetUp();
    void InteractionTick();
    void ReadAxes();
    void ChangeHat(HatData* hat);
    void RefreshCarryingState();
    void SpawnMoneyPiece(Engine::Vector3 at);
    void SetAgentEnabled(bool enabled);
    void OnCatchEvent();
    void OnThiefCaught();
    Engine::Routine CatchWait();

    // In the order entered (the tick calls them in that order).
    std::vector<StayEntry> stayingTriggers;
    std::vector<StayEntry> tickScratch;
    bool isDisabling = false;
    bool isCatchingThief = false;
    bool isTriggeredCatchEvent = false;
    Engine::Ref<Character> caughtThief;
    std::optional<DelayCaller> caller;
    bool axesWereActive = false;  // the input axes moved the player last frame
};
