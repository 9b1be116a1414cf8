// The autoplayer and thieves: chasing one that runs off with money, and what the net leaves behind.
#include <algorithm>
#include <cmath>

#include "autoplay/AutoPlayer.h"
#include "bots/ThiefBot.h"
#include "bots/ThiefBotStates.h"
#include "bots/ThievesController.h"
#include "characters/Player.h"
#include "characters/PlayerMover.h"
#include "characters/PlayerTriggers.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using Engine::GameObject;
using Engine::Vector3;

namespace {

// The net hangs this far in front of the player and catches within its own size plus the
// thief's body: walking at a thief, the net touches it this far from the player's centre.
constexpr float kNetReach = 2.0f;
// The chase must be won with this much to spare (the thief's path bends round stations).
constexpr float kChaseSlack = 0.8f;
constexpr float kLookAhead = 0.05f;  // seconds between predicted thief positions
// The player's body (a capsule of radius 0.5) leaves an area this far past the area's edge.
constexpr float kBodyRadius = 0.5f;
constexpr float kStepOut = 1.2f;

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

ThiefBot* RunningThief() {
    auto* thieves = ServiceLocator::Instance()->GetService<ThievesController>(false);
    ThiefBot* thief = thieves ? thieves->CurrentThief() : nullptr;
    if (!thief || !thief->gameObject()->activeInHierarchy() || thief->IsCaught()) return nullptr;
    StateMachine<ThiefBot>* machine = thief->GetStateMachine();
    return machine && machine->IsIn<EscapingState>() ? thief : nullptr;
}

// The trade areas (trigger boxes of stations and zones) the player's body is in now.
void AreasAround(Vector3 at, std::vector<Engine::Ref<GameObject>>& out) {
    static std::vector<Engine::Collider*> hits;
    Engine::Physics::OverlapSphere(at + Vector3{0, 1, 0}, kBodyRadius, hits, true);
    for (Engine::Collider* c : hits) {
        if (!c->isTrigger || !Engine::As<Engine::BoxCollider>(c)) continue;
        GameObject* go = c->gameObject();
        if (!go->GetComponent<IPlayerEnterTrigger>() && !go->GetComponent<IPlayerStayTrigger>()) continue;
        if (std::none_of(out.begin(), out.end(), [go](const auto& r) { return r.Get() == go; }))
            out.emplace_back(go);
    }
}

const Engine::BoxCollider* AreaBox(const GameObject* go) {
    for (const auto& c : go->Components())
        if (const auto* b = Engine::As<Engine::BoxCollider>(c.get()); b && b->isTrigger && b->enabled())
            return b;
    return nullptr;
}

// The body still touches the area.
bool Touches(const GameObject* go, Vector3 at) {
    const Engine::BoxCollider* box = go && go->activeInHierarchy() ? AreaBox(go) : nullptr;
    if (!box) return false;
    const Engine::WorldShape s = box->GetWorldShape();
    const Vector3 d = at - s.center;
    for (int i : {0, 2})
        if (std::fabs(Vector3::Dot(d, s.axis[i])) > s.halfExtents[i] + kBodyRadius) return false;
    return true;
}

// The nearest point just clear of the area, across its nearest edge.
Vector3 OutsideOf(const GameObject* go, Vector3 at) {
    const Engine::WorldShape s = AreaBox(go)->GetWorldShape();
    const Vector3 d = at - s.center;
    int axis = 0;
    float room = 1e9f;
    for (int i : {0, 2}) {
        const float r = s.halfExtents[i] - std::fabs(Vector3::Dot(d, s.axis[i]));
        if (r < room) room = r, axis = i;
    }
    const float side = Vector3::Dot(d, s.axis[axis]) < 0 ? -1.0f : 1.0f;
    return at + s.axis[axis] * side * (room + kBodyRadius + kStepOut);
}

}  // namespace

bool AutoPlayer::InterceptPoint(Player* player, Vector3 at, Vector3& meet) const {
    ThiefBot* thief = RunningThief();
    if (!thief) return false;
    const Vector3 from = Flat(thief->transform()->position());
    Engine::Transform* exitPoint = thief->Target();
    const Vector3 to = exitPoint ? Flat(exitPoint->position()) : from;
    BotMover* legs = thief->Mover();
    Engine::NavMeshAgent* agent = legs ? legs->Agent() : nullptr;
    const float thiefSpeed = agent ? std::max(agent->speed(), 0.1f) : 10.0f;
    const PlayerMover* mover = player->mover.Get();
    const float speed = mover ? mover->MovementSpeed() : 10.0f;
    const Vector3 way = to - from;
    const float length = way.magnitude();
    const Vector3 dir = length > 1e-3f ? way / length : Vector3{};
    const float runTime = length / thiefSpeed;
    const Vector3 me = Flat(at);
    // The first moment the player can be where the thief will be (walking straight, as the
    // thief does, a little slower for the bends).
    for (float t = 0; t <= runTime + kLookAhead; t += kLookAhead) {
        const Vector3 there = from + dir * std::min(length, thiefSpeed * t);
        const float walk = std::max(0.0f, (there - me).magnitude() - kNetReach);
        if (walk / speed + kChaseSlack * (walk > 0 ? 1.0f : 0.0f) <= t) {
            meet = there;
            return true;
        }
    }
    return false;
}

void AutoPlayer::NoteDeadAreas(Player* player) {
    AreasAround(player->transform()->position(), deadAreas);
}

bool AutoPlayer::HandleThief(Player* player, const Engine::NavMesh& mesh, Vector3 at, float dt) {
    const bool netOut = player->IsCatchingThief();
    if (netOut) {
        netWasOut = true;
        // An area the body is in now was either there before (still trading) or entered with the
        // net out (dead until left); the safe guess is to step out of it afterwards.
        NoteDeadAreas(player);
        if (player->IsDisabling()) {
            walker.ClearTarget();
            walker.Update(mesh, at, dt);
            return true;
        }
        Vector3 meet;
        if (InterceptPoint(player, at, meet)) {
            if (job != Job::Chase) {
                Engine::Log::Debug("AutoPlayer: {:.1f} s chase a thief", Engine::Time::timeAsDouble());
                ++jobCount;
            }
            job = Job::Chase;
            walker.SetTarget(meet, 0.2f);
        } else {
            // Out of reach: nothing can be traded until it is gone; stand and watch.
            job = Job::Wait;
            walker.ClearTarget();
        }
        walker.Update(mesh, at, dt);
        return true;
    }
    if (netWasOut) {
        netWasOut = false;
        NoteDeadAreas(player);
        // The job in hand was chosen before the thief came; think again.
        job = Job::None;
        place = nullptr;
        walker.ClearTarget();
    }
    std::erase_if(deadAreas, [at](const Engine::Ref<GameObject>& area) { return !Touches(area.Get(), at); });
    if (deadAreas.empty()) return false;
    // Out of the area first, then on with the jobs (walking back in, where that is the job).
    GameObject* area = deadAreas.front().Get();
    walker.SetTarget(OutsideOf(area, at), 0.2f);
    walker.Update(mesh, at, dt);
    if (walker.IsUnreachable() || walker.HasArrived()) deadAreas.erase(deadAreas.begin());
    return true;
}
