#pragma once
// A car customer: once enough coins were spent in the map, a car drives up with an order of two
// to five kinds, three or four units each, and waits 60 s per line plus 60 s. Standing at the
// car, the player hands over one unit per interaction tick from the carried stack (the first
// unfinished line whose product the stack holds); the car's own stack shows them. The phone
// order screen collects the reward (10 coins per coin of price, x3 after a rewarded advert) once
// every line is complete; when the time runs out the car leaves anyway and pays for what it got.
// After delayComeInTime the next car comes.
//
// States: locked (too few coins spent; both timers stand still), waiting (a countdown), driving
// in, parked (isStaying), leaving. The order and both timers are saved when the game quits and
// when the map is left, and a parked car comes back parked with its delivered units on board.
#include <vector>

#include "characters/Player.h"
#include "characters/PlayerTriggers.h"
#include "characters/ProductRequirement.h"
#include "characters/StackCollector.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "progression/UIMultiRequirement.h"
#include "progression/tutorial/TutorialFocus.h"
#include "state/SavableObject.h"
#include "stations/Car.h"

class CarCustomer : public SavableObject,
                    public IPlayerStayTrigger,
                    public IPlayerEnterTrigger,
                    public IPlayerExitTrigger {
public:
    // Authored.
    int moneyEarnedToUnlock = 0;  // coins spent in the map before cars come
    float delayComeInTime = 30.0f;
    Engine::Ref<StackCollector> collector;  // the car's load bed
    Engine::Ref<Engine::Transform> moneyPayTransform;
    Engine::Ref<Engine::Transform> requirementFT;
    const Engine::Template* uiMultiRequirementTemplate = nullptr;
    Engine::Ref<TutorialFocus> tutorial;
    Engine::Ref<Car> car;
    Engine::Ref<Engine::Collider> _mCollider;
    std::vector<Engine::AudioClipPtr> comeInSoundClips, leaveSoundClips;

    static inline Engine::Event<float> OnStayingTimeReduceEvent;
    static inline Engine::Event<> OnComeInEvent;
    // Raised by the HUD's car button (it is PlayGUI::OnShowCarOrderEvent); a parked car opens its
    // order popup on it.
    static inline Engine::Event<> OnShowCarOrderEvent;
    static inline Engine::Event<> OnLeaveEvent;
    static inline Engine::Event<const ProductRequirementList&> OnUpdateRequirements;
    // A car starts to leave: what it pays (after the multiplier) and the order as delivered.
    static inline Engine::Event<CarCustomer&, int> OnPaidEvent;

    // Seconds a car waits for an order of `lines` lines.
    static float StayingTimeFor(int lines);
    // Coins paid for `price` worth of goods: price x multiplier x 10, rounded half to even.
    static int RewardFor(int price, float multiplier);

    void ComeIn();
    void Leave(float multiplier);
    void Load();

    bool IsLocked() const;
    bool IsStaying() const { return isStaying; }
    bool IsLeaving() const { return isLeaving; }
    float StayingTimeRemaining() const { return stayingTimeRemaining; }
    float ComeInTimeRemaining() const { return comeInTimeRemainning; }
    const ProductRequirementList& Requirements() const { return requirements; }
    UIMultiRequirement* SpawnedMultiRequirement() const { return spawnedMultiRequirement.Get(); }
    Player* StayingPlayer() const { return stayingPlayer.Get(); }

    void OnPlayerEnter(Player* player) override;
    void OnPlayerStay(Player* player) override;
    void OnPlayerExit(Player* player) override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void Save();
    void ShowOrderUI();
    void Arrive();
    void SpawnRequirementsUI(const ProductRequirementList& order);
    void Pay(float multiplier, std::function<void()> finish);
    void DriveOff();
    std::string Key(const char* constant);

    ProductRequirementList requirements;
    Engine::Ref<UIMultiRequirement> spawnedMultiRequirement;
    Engine::Ref<Player> stayingPlayer;
    bool isStaying = false;
    bool isLeaving = false;
    bool isLoadedData = false;
    bool subscribed = false;
    float stayingTimeRemaining = -1.0f;
    float comeInTimeRemainning = 0.0f;
};
