/*
 * Drives the player from movement input, trigger volumes and thief alarms. Input reaches
 * OnChangeMovementInput from the joystick event or from ReadAxes; volumes are told of entry and
 * exit at once and of a stay at intervals. An alarm swaps the collector for the net, a catch
 * starts a coroutine that waits for the animation event, and OnFinishThiefCatch restores normal
 * play. isDisabling blocks input, entries, stay calls and new catches, while isCatchingThief
 * blocks only entries and stay calls, so the player can still run after the thief.
 */
#include "characters/Player.h"

#include <algorithm>
#include <cmath>

#include "characters/AnimationEventTrigger.h"
#include "characters/CameraController.h"
#include "characters/ControlPositionJoyStick.h"
#include "characters/PlayerMover.h"
#include "characters/PlayerSkinController.h"
#include "characters/Product.h"
#include "characters/ThiefCatcher.h"
#include "foundation/PoolObjects.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "state/DataManager.h"
#include "state/GameManager.h"

namespace {
constexpr float kInputDeadZone = 0.01f;
constexpr int kRewardPieces = 5;
constexpr float kRewardPieceInterval = 0.05f;  // real time
constexpr float kRewardFinishDelay = 0.25f;    // real time
constexpr float kCollectFlightTime = 0.5f;
constexpr float kCatchMoveTime = 0.2f;
constexpr float kCatchWait = 1.5f;
constexpr float kScatterRange = 5.0f;
}  // namespace

void Player::RegisterEvents() {
    Character::RegisterEvents();
    DataManager::OnCurrentHatChange.Add(this, &Player::ChangeHat);
    ControlPositionJoyStick::OnChangeMoveInput.Add(this, &Player::OnChangeMovementInput);
    ThiefAlarms::OnThiefAppear.Add(this, &Player::OnThiefAppear);
    ThiefAlarms::OnThiefEscape.Add(this, &Player::OnFinishThiefCatch);
    if (ThiefCatcher* catcher = thiefCatcher.Get()) catcher->OnThiefCaught.Add(this, &Player::CatchThief);
    if (AnimationEventTrigger* events = eventTrigger.Get())
        events->RegisterEvent("OnCatch", this, &Player::OnCatchEvent);
}

// Mirrors RegisterEvents for the static events and the catcher. The static events outlive the
// player, so a handler left there would refer to a destroyed object.
void Player::OnDestroy() {
    DataManager::OnCurrentHatChange.Remove(this, &Player::ChangeHat);
    ControlPositionJoyStick::OnChangeMoveInput.Remove(this, &Player::OnChangeMovementInput);
    ThiefAlarms::OnThiefAppear.Remove(this, &Player::OnThiefAppear);
    ThiefAlarms::OnThiefEscape.Remove(this, &Player::OnFinishThiefCatch);
    if (ThiefCatcher* catcher = thiefCatcher.Get()) catcher->OnThiefCaught.Remove(this, &Player::CatchThief);
}

void Player::Start() {
    // The timer is empty until this line, which is why Update tests `caller` before asking it.
    caller.emplace(kInteractionDelay);
    SetUp();
}

void Player::SetUp() {
    if (PlayerSkinController* skin = skinController.Get())
        skin->ChangeHat(DataManager::Ins() ? DataManager::Ins()->SelectedHat() : nullptr);
    if (ThiefCatcher* catcher = thiefCatcher.Get()) catcher->Active(false);
    RefocusCamera();
    RefreshCarryingState();
}

void Player::RefreshCarryingState() {
    StackCollector* c = Collector();
    ChangeCarryingState(c && c->HasProduct() ? CarryingState::Product : CarryingState::None);
}

void Player::Update() {
    // With a joystick on screen the axes reach the player through it (ControlPositionJoyStick).
    if (ControlPositionJoyStick::HasActiveArea()) {
        // Cleared so that, once the area is gone, ReadAxes doesn't report the release of a press
        // from before it appeared.
        axesWereActive = false;
    } else {
        ReadAxes();
    }

    // Asking restarts the interval whenever the answer is yes, frozen or not.
    if (caller && caller->Call() && !isDisabling && !isCatchingThief) InteractionTick();
}

void Player::ReadAxes() {
    const float horizontal = Engine::Input::GetAxis("Horizontal");
    const float vertical = Engine::Input::GetAxis("Vertical");
    const bool active = std::fabs(horizontal) > kInputDeadZone || std::fabs(vertical) > kInputDeadZone;
    // Keys and pads report while held; the release is passed on once, so the player stops running.
    if (active || axesWereActive)
        OnChangeMovementInput(active ? Engine::Vector2{horizontal, vertical} : Engine::Vector2{});
    axesWereActive = active;
}

void Player::InteractionTick() {
    // A trade may end a volume (a paid zone switches itself off and reports its exit at once), so
    // the tick walks a copy and skips entries that left meanwhile.
    tickScratch = stayingTriggers;
    for (const StayEntry& e : tickScratch) {
        auto still = std::find_if(stayingTriggers.begin(), stayingTriggers.end(),
                                  [&](const StayEntry& s) { return s.objectId == e.objectId; });
        // An earlier handler in this tick may have removed the entry, so it is looked up again in
        // the live list. The owner handle also catches a component destroyed without an exit; the
        // raw trigger pointer may be used only after both checks.
        if (still == stayingTriggers.end() || !still->owner) continue;
        still->trigger->OnPlayerStay(this);
    }
    tickScratch.clear();
}

void Player::OnChangeMovementInput(Engine::Vector2 input) {
    // Zero input is refused too: the joystick raises it every frame while no finger is down, and
    // it would replace the Catch animation with Idle.
    if (isDisabling) return;
    CharacterAnimationController* anim = AnimationController();
    // The test is on length: {0.006, 0.006} is about 0.0085 long and counts as rest, while {0.008,
    // 0.008}, at about 0.0113, makes the player run.
    if (input.magnitude() <= kInputDeadZone) {
        if (anim) anim->ChangeAnimation(CharacterAnimState::Idle);
        return;
    }
    if (anim) anim->ChangeAnimation(CharacterAnimState::Run);
    if (PlayerMover* m = mover.Get()) m->OnChangeMovementInput(input);
    OnMove.Invoke();
}

void Player::OnTriggerEnter(Engine::Collider* other) {
    // An entry refused here isn't recorded, so the volume gets no stay calls until the player
    // enters it anew.
    if (isDisabling || isCatchingThief) return;
    Engine::GameObject* go = other->gameObject();
    if (auto* enter = go->GetComponent<IPlayerEnterTrigger>()) enter->OnPlayerEnter(this);
    // The enter call may have switched the volume off, its exit already reported: nothing to stay in.
    if (other->PhysicsIndex() < 0) return;
    if (auto* stay = go->GetComponent<IPlayerStayTrigger>()) {
        const int id = go->GetInstanceID();
        auto present = std::find_if(stayingTriggers.begin(), stayingTriggers.end(),
                                    [&](const StayEntry& s) { return s.objectId == id; });
        // One entry per object, so a second collider on it doesn't double its stay calls. The
        // interface pointer can't tell whether its component still exists, so an Object handle to
        // the same component is stored beside it.
        if (present == stayingTriggers.end())
            stayingTriggers.push_back(
                {id, Engine::Ref<Engine::Object>(dynamic_cast<Engine::Object*>(stay)), stay});
    }
}

// Exits are handled even while the player is frozen or chasing a thief; a skipped one would leave
// an entry that keeps getting stay calls after he has walked away.
void Player::OnTriggerExit(Engine::Collider* other) {
    Engine::GameObject* go = other->gameObject();
    if (auto* exit = go->GetComponent<IPlayerExitTrigger>()) exit->OnPlayerExit(this);
    if (go->GetComponent<IPlayerStayTrigger>()) {
        const int id = go->GetInstanceID();
        std::erase_if(stayingTriggers, [&](const StayEntry& s) { return s.objectId == id; });
    }
}

void Player::Collect(Product* product) {
    if (!product) return;
    if (GameManager* gm = GameManager::Ins()) gm->Vibrate();
    // The world position is kept, so the product doesn't jump when its parent changes. As a child,
    // it flies to a target that moves along with the player.
    product->transform()->SetParent(transform(), true);
    // The effect of collecting, such as a coin's credit, is applied before the flight and doesn't
    // depend on the landing.
    product->OnPlayerCollect();
    const Engine::Vector3 target = collectPosition ? collectPosition->localPosition() : Engine::Vector3{};
    product->LocalRecyleJump(target, kCollectFlightTime);
}

void Player::ReceiveMoney(int money, Engine::Transform* startPos, Engine::TweenCallback finish) {
    // The amount is credited at once, even if no piece can be spawned later, and the number of
    // pieces doesn't depend on it.
    if (DataManager* data = DataManager::Ins()) data->EarnMoneyInMap(money);
    Engine::TweenManager& tweens = Engine::TweenManager::Instance();
    const Engine::Ref<Player> self(this);
    const Engine::Ref<Engine::Transform> from(startPos);
    // Where the pieces start should startPos be gone before they all left.
    const Engine::Vector3 fallback = startPos ? startPos->position() : transform()->position();
    // The pieces leave at 0, 0.05, 0.1, 0.15 and 0.2 s. `finish` runs at 0.25 s, after the last
    // has left and without waiting for any to land.
    for (int i = 0; i < kRewardPieces; ++i) {
        tweens.DelayedCall(
            kRewardPieceInterval * static_cast<float>(i),
            [self, from, fallback] {
                if (Player* p = self.Get()) p->SpawnMoneyPiece(from ? from->position() : fallback);
            },
            true);
    }
    if (finish) tweens.DelayedCall(kRewardFinishDelay, std::move(finish), true);
}

void Player::SpawnMoneyPiece(Engine::Vector3 at) {
    PoolObjects* pool = PoolObjects::Ins();
    if (!pool || !moneyTemplate) {
        Engine::Log::Error("Player: no {} to spawn reward money from",
                           pool ? "money template" : "object pool");
        return;
    }
    if (auto* piece = pool->SpawnObject<Product>(moneyTemplate, at, nullptr)) Collect(piece);
}

void Player::GoToNextMap() {
    isDisabling = true;
    const Engine::Vector3 at = transform()->position();
    gameObject()->SetActive(false);
    // The effect is spawned at the saved position without being attached to the player, whose
    // object is already inactive and would hide it.
    if (PoolObjects* pool = PoolObjects::Ins(); pool && disapearEffect) pool->SpawnObject(disapearEffect, at);
}

void Player::RefocusCamera() {
    auto* camera = ServiceLocator::Instance()->GetService<CameraController>(false);
    if (!camera) {
        Engine::Log::Warn("Player: no camera service to follow the player");
        return;
    }
    camera->SetCameraFollow(cameraFollowPosition.Get(), true);
}

void Player::ChangeHat(HatData* hat) {
    if (PlayerSkinController* skin = skinController.Get()) skin->ChangeHat(hat);
}

void Player::SetAgentEnabled(bool enabled) {
    PlayerMover* m = mover.Get();
    if (Engine::NavMeshAgent* agent = m ? m->Agent() : nullptr) agent->SetEnabled(enabled);
}

void Player::OnThiefAppear() {
    isCatchingThief = true;
    if (ThiefCatcher* catcher = thiefCatcher.Get()) catcher->Active(true);
    // The products are hidden, not dropped: OnFinishThiefCatch shows the collector again and works
    // out the carrying state from what it holds.
    if (StackCollector* c = Collector()) c->gameObject()->SetActive(false);
    ChangeCarryingState(CarryingState::Net);
}

void Player::CatchThief(ICatchableThief* thief) {
    if (isDisabling || !thief) return;
    thief->OnCaught();
    caughtThief = thief->AsCharacter();
    if (PlayerMover* m = mover.Get()) m->StopRotation();
    // Has to come before the Catch animation starts, because it clears isTriggeredCatchEvent and
    // would otherwise wipe out an event from this catch.
    MoveToCatchPos(thief);
    // An active agent would compete with the move tween for the player's position.
    SetAgentEnabled(false);
    if (CharacterAnimationController* anim = AnimationController())
        anim->ChangeAnimation(CharacterAnimState::Catch);
    // Set after MoveToCatchPos, which clears it. From here input and further catches are refused
    // until OnFinishThiefCatch.
    isDisabling = true;
    StartCoroutine(CatchWait());
}

void Player::MoveToCatchPos(ICatchableThief* thief) {
    Character* body = thief ? thief->AsCharacter() : nullptr;
    ThiefCatcher* catcher = thiefCatcher.Get();
    if (body && catcher) {
        const Engine::Vector3 me = transform()->position();
        // Measured from the net, not from the player, so that the net ends on the thief. With the
        // player at x 1, the net at 2 and the thief at 5, the gap is 3: the player moves to 4 and
        // the net, carried along, reaches 5. The player's height is kept.
        const Engine::Vector3 gap = body->transform()->position() - catcher->transform()->position();
        Engine::Tweening::DOMove(transform(), {me.x + gap.x, me.y, me.z + gap.z}, kCatchMoveTime);
    }
    isDisabling = false;
    isTriggeredCatchEvent = false;
}

Engine::Routine Player::CatchWait() {
    co_await Engine::WaitForSeconds{kCatchWait};
    const Player* self = this;
    // An event that came during the fixed wait is remembered by the flag, so the catch lasts 1.5 s
    // or until the event, whichever is later. OnThiefCaught recycles the thief, so it must follow
    // OnCatchEvent, which first takes the money out of his collector.
    co_await Engine::WaitUntil{[self] { return self->isTriggeredCatchEvent; }};
    OnThiefCaught();
}

void Player::OnCatchEvent() {
    // Set before the early returns, so the coroutine can finish even if the thief or his collector
    // is gone.
    isTriggeredCatchEvent = true;
    Character* thief = caughtThief.Get();
    if (!thief) return;
    if (CharacterAnimationController* anim = thief->AnimationController())
        anim->ChangeAnimation(CharacterAnimState::Sit);
    StackCollector* stolen = thief->Collector();
    if (!stolen) return;
    const Engine::Ref<Player> self(this);
    for (Product* piece : stolen->PopAll()) {
        if (!piece) continue;
        const Engine::Vector3 from = piece->transform()->position();
        const float dx = Engine::Random::Range(-kScatterRange, kScatterRange);
        const float dz = Engine::Random::Range(-kScatterRange, kScatterRange);
        const float time = Engine::Random::Range(0.5f, 0.7f);
        const Engine::Ref<Product> p(piece);
        // Each piece lands up to 5 units away on x and on z, then Collect flies it to the player.
        // Either object may be gone by the landing, so both handles are tested.
        piece->Jump({from.x + dx, from.y, from.z + dz}, time, 1.0f, [self, p] {
            if (self && p) self->Collect(p.Get());
        });
    }
}

void Player::OnThiefCaught() {
    // The thief may already be gone; the player is released all the same.
    if (Character* thief = caughtThief.Get()) thief->Recyle();
    caughtThief = nullptr;
    // Done here because OnFinishThiefCatch also ends an escape, where no catch need have switched
    // the agent off.
    SetAgentEnabled(true);
    OnFinishThiefCatch();
}

void Player::OnFinishThiefCatch() {
    isCatchingThief = false;
    if (ThiefCatcher* catcher = thiefCatcher.Get()) catcher->Active(false);
    if (StackCollector* c = Collector()) c->gameObject()->SetActive(true);
    isDisabling = false;
    // Replaces the Net state with Product or None, depending on what the collector holds.
    RefreshCarryingState();
}
