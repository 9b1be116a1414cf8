#pragma once
// The player character as the maps spawn it: movement on the navigation mesh, the carried stack,
// the trading volume, the thief net, its animation clips and its look (CharacterLook's body in a
// blue shirt, a red cap on the head's HatRoot, a yellow ring on the floor round it), plus the camera
// rig that follows it.
#include <memory>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Math.h"

namespace Engine {
class Transform;
struct Template;
}  // namespace Engine
class Player;

namespace PlayerTemplate {

// The character clips every character shares: Idle, Run, Sit and Catch (which fires "OnCatch").
std::shared_ptr<Engine::AnimatorController> CharacterClips();

// The player's looks under `model` (the object that turns to face the walking direction): body and
// head. Returns the hat anchor on the head (PlayerSkinController::AnchorOnHead). The hat shop's
// preview builds the same body.
Engine::Transform* BuildBody(Engine::Transform* model);

// Builds the player at `position` facing `yaw` under `parent` (the map's root), and the main camera
// with a virtual camera following it.
// `moneyTemplate` is the money piece that flies to the purse when the player receives money.
Player* Spawn(Engine::Transform* parent, Engine::Vector3 position, float yaw,
              const Engine::Template* moneyTemplate);
// Frames a floor of [floorMin, floorMax] (x, z) with the cameras spawned under `parent` for the
// screen's proportions (CameraFraming), and keeps them framed when the screen changes.
void ConfineCamera(Engine::Transform* parent, Engine::Vector2 floorMin, Engine::Vector2 floorMax);

}  // namespace PlayerTemplate
