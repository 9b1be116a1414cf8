#pragma once
// Tween pieces the UI effects share: single scale axes, anchored positions and alphas, each bound
// to its object's life like the transform shortcuts, and the effects' own random draws.
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace EffectTweens {

// One axis (0 x, 1 y, 2 z) of the local scale.
Engine::Tween ScaleAxis(Engine::Transform* t, int axis, float end, float duration);
Engine::Tween AnchorPos(Engine::UI::RectTransform* r, Engine::Vector2 end, float duration);
Engine::Tween Alpha(Engine::UI::Graphic* g, float end, float duration);
Engine::Tween Alpha(Engine::MeshRenderer* m, float end, float duration);
// A local z rotation to `degrees`, turning through the angles between (not the short way round).
Engine::Tween LocalAngleZ(Engine::Transform* t, float degrees, float duration);

// Effects draw from a generator of their own: how many icons fly or where they land must never
// shift the run's draws, which decide what the simulation does.
Engine::RandomGenerator& Random();

}  // namespace EffectTweens
