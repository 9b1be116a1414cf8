/*
 * Turns Open and Close into animator triggers, whose hashes Awake prepares, and poses the lid in
 * LateUpdate.
 */
#include "stations/PackagingBoxAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

void PackagingBoxAnimation::Awake() {
    animator = gameObject()->GetComponent<Engine::Animator>();
    openHash = Engine::Animator::StringToHash(OpenTrigger);
    closeHash = Engine::Animator::StringToHash(CloseTrigger);
}

void PackagingBoxAnimation::Open() {
    if (Engine::Animator* a = animator.Get()) a->SetTrigger(openHash);
}

void PackagingBoxAnimation::Close() {
    if (Engine::Animator* a = animator.Get()) a->SetTrigger(closeHash);
}

void PackagingBoxAnimation::LateUpdate() {
    Engine::Transform* l = lid.Get();
    Engine::Animator* a = animator.Get();
    if (!l || !a) return;
    // A quarter into the closing clip, open is 0.75 and the default lid stands at -82.5 degrees.
    // During other clips it is fully open.
    float open = a->IsPlaying(CloseClip) ? 1.0f - Engine::Mathf::Clamp01(a->normalizedTime()) : 1.0f;
    l->SetLocalEulerAngles({lidOpenAngle * open, 0, 0});
}
