/*
 * Sets up each test in a fixed order: data store, navigation surface, thief template, player, then
 * one frame so the player has started before the test body runs. The player is put together on an
 * inactive root and wired before it is switched on. Thieves and trigger volumes are not there from
 * the start; a test adds them with SpawnThief and Volume. Static events, input and time scale
 * outlive a test, so TearDown resets them before the base fixture takes down the rest.
 */
#pragma once
// A player on a small map: the products fixture (pool, apple, bread and money kinds) plus the
// data store, the map's navigation surface, a player built as the map would build it (mover and
// direct agent, trigger capsule, model with animator and event trigger, stack, net), trigger
// volumes that count what the player calls on them, and a small thief for the net.
#include <memory>
#include <vector>

#include "characters/AnimationEventTrigger.h"
#include "characters/Character.h"
#include "characters/CharacterAnimationController.h"
#include "characters/ICatchableThief.h"
#include "characters/Player.h"
#include "characters/PlayerMover.h"
#include "characters/PlayerTemplate.h"
#include "characters/PlayerTriggers.h"
#include "characters/ThiefCatcher.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "state/DataManager.h"
#include "support/ProductsFixture.h"

namespace WorldTestSupport {

using namespace Engine;

// Records every call the player makes on it, with the frame it came in.
class CountingVolume : public Behaviour,
                       public IPlayerEnterTrigger,
                       public IPlayerStayTrigger,
                       public IPlayerExitTrigger {
public:
    // Keeps frame numbers and not just a count, so a test can tell two calls in one frame from one
    // call in each of two frames.
    std::vector<int> stayFrames;
    int enters = 0, exits = 0;
    void OnPlayerEnter(Player*) override { ++enters; }
    void OnPlayerStay(Player*) override { stayFrames.push_back(Time::frameCount()); }
    void OnPlayerExit(Player*) override { ++exits; }
    int Stays() const { return static_cast<int>(stayFrames.size()); }
};

class TestThief : public Character, public ICatchableThief {
public:
    // Being caught only counts here, so a test sees how often the call came without the thief
    // doing anything about it.
    int caught = 0;
    void OnCaught() override { ++caught; }
    Character* AsCharacter() override { return this; }
};

// The game's own character clips, so tests exercise the clips the maps spawn with.
using PlayerTemplate::CharacterClips;

class PlayerTest : public TestSupport::ProductsTest {
protected:
    void SetUp() override {
        ProductsTest::SetUp();
        // A fixed seed makes random choices come out the same on each run.
        Random::InitState(7);
        auto* dataObject = GameObject::Create("DataManager", nullptr, false);
        data = dataObject->AddComponent<DataManager>();
        // The object stays inactive until its component is in place, so the data manager wakes
        // here and is ready before the player is built.
        dataObject->SetActive(true);

        surface = GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
        NavMeshBuildInput floor;
        floor.AddFloorRect({0, 0, 0}, {40, 40});
        // Done before BuildPlayer, so the agent has a surface to stand on when its root is
        // activated. A failed build ends SetUp at this line and leaves the player null.
        ASSERT_TRUE(surface->BuildFromInput(floor));
        RegisterThief();
        BuildPlayer();
        Frame();  // the player's first frame
    }
    // Listeners on these static events may capture the fixture of the test that added them, so
    // they are dropped while it still exists.
    void TearDown() override {
        Input::Reset();
        Player::OnMove.Clear();
        DataManager::OnCurrentHatChange.Clear();
        DataManager::OnCoinChange.Clear();
        Time::SetTimeScale(1);
        ProductsTest::TearDown();
    }

    void BuildPlayer() {
        // Inactive until the last line of this method. Activating it earlier would wake the player
        // while its mover, stack and net are still null.
        GameObject* root = GameObject::Create("Player", nullptr, false);
        agent = root->AddComponent<NavMeshAgent>();
        agent->control = NavAgentControl::Direct;
        mover = root->AddComponent<PlayerMover>();
        player = root->AddComponent<Player>();
        // Two units high and centred at y = 1, so it reaches from the feet at 0 up to 2.
        root->AddComponent<CapsuleCollider>(0.5f, 2.0f, 1, Vector3{0, 1, 0}, true);

        GameObject* model = GameObject::Create("Model", root->transform());
        animator = model->AddComponent<Animator>(CharacterClips());
        auto* events = model->AddComponent<AnimationEventTrigger>();
        auto* anim = model->AddComponent<CharacterAnimationController>();
        mover->mainBody = model->transform();

        stack = MakeCollector(10, "Stack");
        // Parented without keeping the world position, so the local offset set next is counted
        // from the player's feet.
        stack->transform()->SetParent(root->transform(), false);
        stack->transform()->SetLocalPosition({0, 1, 0.5f});

        GameObject* collect = GameObject::Create("Collect", root->transform());
        collect->transform()->SetLocalPosition({0, 1, 0});
        GameObject* follow = GameObject::Create("CameraFollow", root->transform());

        GameObject* netObject = GameObject::Create("Net", root->transform());
        netObject->transform()->SetLocalPosition({0, 1, 1.5f});
        // With its centre 1.5 ahead and a radius of 0.6, the net covers z from 0.9 to 2.1. That
        // begins 0.4 beyond the player's own capsule of radius 0.5.
        netObject->AddComponent<SphereCollider>(0.6f, Vector3{}, true);
        catcher = netObject->AddComponent<ThiefCatcher>();
        catcher->net = GameObject::Create("NetModel", netObject->transform());

        player->mover = mover;
        player->eventTrigger = events;
        player->animationController = anim;
        player->stackCollector = stack;
        player->collectPosition = collect->transform();
        player->cameraFollowPosition = follow->transform();
        player->thiefCatcher = catcher;
        // Looked up by the name in the money kind, so the player spawns the same pieces as that
        // kind. The base SetUp must have run for the kind to be there.
        player->moneyTemplate = Templates::Find(money->templateName);
        root->SetActive(true);
    }

    void RegisterThief() {
        // Only registers the template. The builder runs when a copy is built and uses the
        // fixture's MakeCollector, so it must not outlive the fixture.
        thiefTemplate = Templates::Register({"Test/Thief", [this](GameObject& root) {
                                                 root.SetTag("Thief");
                                                 auto* thief = root.AddComponent<TestThief>();
                                                 // The centre is at y = 1, level with the net. With
                                                 // radii of 0.5 and 0.6 the two overlap once their
                                                 // centres are less than 1.1 apart.
                                                 root.AddComponent<SphereCollider>(0.5f, Vector3{0, 1, 0});
                                                 GameObject* model =
                                                     GameObject::Create("Model", root.transform());
                                                 model->AddComponent<Animator>(CharacterClips());
                                                 thief->animationController =
                                                     model->AddComponent<CharacterAnimationController>();
                                                 auto* bag = MakeCollector(20, "StolenMoney");
                                                 bag->transform()->SetParent(root.transform(), false);
                                                 thief->stackCollector = bag;
                                             }});
    }
    TestThief* SpawnThief(Vector3 at) { return pool->SpawnObject<TestThief>(thiefTemplate, at, nullptr); }

    CountingVolume* Volume(Vector3 at, float size = 4) {
        GameObject* go = GameObject::Create("Volume");
        go->transform()->SetPosition(at);
        // The box is 2 high and centred at y = 1, so it stands on the given point. At the default
        // size a volume at x = 5 covers x from 3 to 7.
        go->AddComponent<BoxCollider>(Vector3{size, 2, size}, Vector3{0, 1, 0}, true);
        return go->AddComponent<CountingVolume>();
    }

    // Reads the raw animator parameter, while AnimState asks the controller, so the first also
    // shows that the value got through to the animator.
    int CarryState() const { return animator->GetInteger(CharacterAnimationKey::CarryState); }
    CharacterAnimState AnimState() const { return player->AnimationController()->CurrentState(); }

    // The pointers from here on own nothing. They refer to objects in the scene, and each test
    // gets a new fixture that fills them in again.
    DataManager* data = nullptr;
    NavMeshSurface* surface = nullptr;
    Player* player = nullptr;
    PlayerMover* mover = nullptr;
    NavMeshAgent* agent = nullptr;
    ThiefCatcher* catcher = nullptr;
    DynamicPositionsCollector* stack = nullptr;
    Animator* animator = nullptr;
    const Template* thiefTemplate = nullptr;
};

}  // namespace WorldTestSupport
