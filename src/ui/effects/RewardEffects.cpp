/*
 * Runs reward animations as chains in which one tween's completion starts the next step. JumpIcon
 * goes from spawn through a hop and a fade back to the pool. GetPointBar launches a burst in one
 * coroutine and then waits, while tween callbacks report each landing through a shared Burst
 * record. ComboEffect shows its badge from a coroutine that is replaced when a new combo arrives.
 * Callbacks hold Refs and test them, because an icon or a bar may be gone by the time a tween
 * completes.
 */
#include "ui/effects/RewardEffects.h"

#include <memory>
#include <string>

#include "foundation/PoolObjects.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "ui/effects/EffectTweens.h"

namespace Tw = Engine::Tweening;
using Engine::Vector3;

void JumpIcon::OnSpawn() {
    RecylableObject::OnSpawn();
    // The last use may have faded the image to 0, so a reused icon has to be made visible again.
    if (Engine::UI::Image* image = mainImage.Get()) image->color.a = 1;
    tween.Kill();
    pending = true;
}

void JumpIcon::Recyle() {
    // Clearing the flag keeps an icon that goes back before its first update from hopping once it
    // is in the pool.
    pending = false;
    tween.Kill();
    RecylableObject::Recyle();
}

void JumpIcon::Update() {
    if (!pending) return;
    pending = false;
    Engine::RandomGenerator& random = EffectTweens::Random();
    const Vector3 p = transform()->position();
    // x and y are drawn separately, so landing points fill a square, 50 units each way by default,
    // and not a circle.
    const Vector3 to{p.x + random.Range(-range, range), p.y + random.Range(-range, range), p.z};
    Engine::Ref<JumpIcon> self(this);
    tween = Tw::DOJump(transform(), to, forceJump, 1, timeJump).SetUpdate(true).OnComplete([self] {
        if (!self) return;
        Engine::UI::Image* image = self->mainImage.Get();
        if (!image) {
            self->Recyle();
            return;
        }
        // The fade takes the hop's place in `tween`, so Recyle and OnSpawn can stop whichever of
        // the two is running.
        self->tween = EffectTweens::Alpha(image, 0, self->timeFade).SetUpdate(true).OnComplete([self] {
            if (self) self->Recyle();
        });
    });
}

void GetPointBar::PlayGetPointEffect(Vector3 pos, int quantities, std::function<void()> stepFinish,
                                     std::function<void()> finish) {
    StartCoroutine(Run(pos, quantities, std::move(stepFinish), std::move(finish)));
}

void GetPointBar::Punch() {
    Engine::Transform* t = icon.Get();
    if (!t) return;
    // Landings can come faster than the 0.3 seconds a punch takes. Stopping the old one and
    // resetting the scale makes each punch start from 1.
    Engine::TweenManager::Instance().Kill(t);
    t->SetLocalScale(Vector3::one());
    Engine::Tweening::DOScale(t, 1.3f, 0.1f)
        .SetUpdate(true)
        .OnComplete([ref = Engine::Ref<Engine::Transform>(t)] {
            if (ref) Engine::Tweening::DOScale(ref.Get(), 1.0f, 0.2f).SetUpdate(true);
        });
}

namespace {
// What one burst's icons share; their callbacks may outlive the routine's frame.
struct Burst {
    Engine::Ref<GetPointBar> bar;
    std::function<void()> step;
    int arrived = 0;
};
}  // namespace

Engine::Routine GetPointBar::Run(Vector3 pos, int quantities, std::function<void()> stepFinish,
                                 std::function<void()> finish) {
    auto burst = std::make_shared<Burst>();
    burst->bar = Engine::Ref<GetPointBar>(this);
    burst->step = std::move(stepFinish);
    Engine::RandomGenerator& random = EffectTweens::Random();
    PoolObjects* pool = PoolObjects::Ins();
    int launched = 0;
    for (int i = 0; i < quantities; ++i) {
        RecylableObject* item = pool && iconTemplate ? pool->SpawnObject(iconTemplate, transform()) : nullptr;
        // With no pool, no template or no item the burst stops early, and only icons counted in
        // `launched` are waited for.
        if (!item) break;
        ++launched;
        ++inFlight;
        Engine::Transform* t = item->transform();
        item->gameObject()->SetActive(true);
        t->SetLocalScale(Vector3::one());
        t->SetPosition(pos);
        const float r = random.Range(0.4f, 0.6f);
        // The time limit grows by 0.1 per icon, which spreads out the landings. For the eleventh
        // icon `a` is 2, and with r = 0.5 both the jump and the flight may last up to 1 second.
        const float a = 1 + 0.1f * static_cast<float>(i);
        const Vector3 to{pos.x + random.Range(-jumpRange, jumpRange),
                         pos.y + random.Range(-jumpRange, jumpRange), pos.z};
        const float jumpTime = random.Range(0.4f, a * r);
        const float flyTime = random.Range(0.5f, a * (1 - r));
        Engine::Ref<RecylableObject> ref(item);
        Tw::DOJump(t, to, jumpPower, 1, jumpTime).SetUpdate(true).OnComplete([burst, ref, flyTime] {
            // Runs at the end of the flight, or straight after the jump if the icon or the target
            // is gone, so such an icon still counts as arrived. The bar is looked up after the
            // step callback, since that callback may have destroyed it.
            auto land = [burst, ref] {
                if (burst->step) burst->step();
                if (ref) ref->Recyle();
                if (GetPointBar* bar = burst->bar.Get()) {
                    bar->Punch();
                    --bar->inFlight;
                }
                ++burst->arrived;
            };
            GetPointBar* bar = burst->bar.Get();
            Engine::Transform* target = bar ? bar->icon.Get() : nullptr;
            if (!ref || !target) {
                land();
                return;
            }
            // The target's position is read once, as the flight begins; a target that moves later
            // is not followed.
            Tw::DOMove(ref->transform(), target->position(), flyTime).SetUpdate(true).OnComplete(land);
        });
    }
    // A burst whose icons could not all be made ends when the ones made have landed.
    const int expected = launched;
    // The raw pointer stays valid because `burst` lives in this coroutine's frame for as long as
    // it waits.
    Burst* state = burst.get();
    // With nothing launched, 0 >= 0 holds, so `finish` still runs for an empty burst.
    co_await Engine::WaitUntil([state, expected] { return state->arrived >= expected; });
    if (finish) finish();
}

// The result indexes the five-entry sprite and colour arrays, so it must stay within 0 to 4.
// Limits belong to the tier above: 49 gives 0, 50 gives 1 and 300 gives 4.
int ComboEffect::Tier(int n) {
    if (n < 50) return 0;
    if (n < 100) return 1;
    if (n < 150) return 2;
    if (n < 300) return 3;
    return 4;
}

void ComboEffect::Start() {
    // Hidden until the first combo; one shown before the first frame stays.
    if (!running) gameObject()->SetActive(false);
}

void ComboEffect::ShowCombo(int comboCount) {
    gameObject()->SetActive(true);
    const int tier = Tier(comboCount);
    if (Engine::UI::Image* image = comboImage.Get())
        if (comboSprites[tier]) image->SetSprite(comboSprites[tier]);
    if (Engine::UI::Text* text = comboText.Get()) {
        text->SetText("x" + std::to_string(comboCount));
        text->color = comboColors[tier];
    }
    // The earlier routine would otherwise hide the badge in the middle of the new combo. Its scale
    // tween is killed too, and Show resets the scale that leaves behind.
    if (running) StopCoroutine(running);
    Engine::TweenManager::Instance().Kill(transform());
    running = StartCoroutine(Show());
}

// With the defaults the badge swells for 0.1 seconds, shrinks for 0.1, stays for 1 and is then
// switched off, which is why ShowCombo activates it first.
Engine::Routine ComboEffect::Show() {
    Engine::Transform* t = transform();
    t->SetLocalScale(Vector3::one());
    Tw::DOScale(t, scale, timeScale).SetUpdate(true);
    co_await Engine::WaitForSeconds{timeScale};
    Tw::DOScale(t, 1.0f, timeScale).SetUpdate(true);
    co_await Engine::WaitForSeconds{timeScale};
    co_await Engine::WaitForSeconds{timeShow};
    gameObject()->SetActive(false);
}
