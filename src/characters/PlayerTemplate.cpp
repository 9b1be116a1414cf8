#include "characters/PlayerTemplate.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "characters/AnimationEventTrigger.h"
#include "characters/CameraController.h"
#include "characters/CameraFraming.h"
#include "characters/CharacterAnimationController.h"
#include "characters/CharacterLook.h"
#include "characters/DynamicPositionsCollector.h"
#include "characters/Player.h"
#include "characters/PlayerMover.h"
#include "characters/PlayerSkinController.h"
#include "characters/ThiefCatcher.h"
#include "platform/anim/Animator.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"

using namespace Engine;

namespace PlayerTemplate {

namespace {
constexpr const char* kCameraName = "Player Camera";
}

std::shared_ptr<AnimatorController> CharacterClips() {
    auto c = std::make_shared<AnimatorController>();
    c->AddClip("Idle", 1.0f, true);
    c->AddClip("Run", 0.6f, true);
    c->AddClip("Sit", 1.0f, true);
    c->AddClip("Catch", 1.0f).AddEvent(0.4f, "OnCatch").Then("Idle");
    for (auto [state, clip] : {std::pair{0, "Idle"}, {1, "Run"}, {2, "Sit"}, {4, "Catch"}})
        c->AddTransition("OnChangeState", clip, {{"StateType", state}});
    return c;
}

namespace {
MeshRenderer* Part(Transform* parent, const char* name, Render::PrimitiveKind kind, Color color, Vector3 at,
                   Vector3 scale) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* r = go->AddComponent<MeshRenderer>(kind, color);
    r->offsetScale = scale;
    return r;
}
}  // namespace

Transform* BuildBody(Transform* model) {
    CharacterLook::Outfit outfit;
    outfit.shirt = Color::Hex(0x2F80ED);
    outfit.trousers = Color::Hex(0x2E3A59);
    outfit.hair = Color::Hex(0x5D4037);
    return PlayerSkinController::AnchorOnHead(CharacterLook::Build(model, outfit));
}

Player* Spawn(Transform* parent, Vector3 position, float yaw, const Template* moneyTemplate) {
    GameObject* root = GameObject::Create("Player", parent, false);
    root->SetTag("Player");
    root->transform()->SetLocalPosition(position);
    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->control = NavAgentControl::Direct;
    auto* mover = root->AddComponent<PlayerMover>();
    auto* player = root->AddComponent<Player>();
    root->AddComponent<CapsuleCollider>(0.5f, 2.0f, 1, Vector3{0, 1, 0}, true);

    GameObject* model = GameObject::Create("Model", root->transform());
    model->transform()->SetLocalEulerAngles({0, yaw, 0});
    model->AddComponent<Animator>(CharacterClips());
    auto* events = model->AddComponent<AnimationEventTrigger>();
    auto* anim = model->AddComponent<CharacterAnimationController>();
    mover->mainBody = model->transform();
    auto* skin = model->AddComponent<PlayerSkinController>();
    skin->HatRoot = BuildBody(model->transform());
    // A ring on the floor round the player (on the root, which never turns): who you are in a crowd.
    GameObject* marker = GameObject::Create("Marker", root->transform());
    constexpr int kRingSegments = 24;
    constexpr float kRingRadius = 0.62f;
    for (int i = 0; i < kRingSegments; ++i) {
        float angle = 360.0f * static_cast<float>(i) / kRingSegments;
        float rad = angle * Mathf::Deg2Rad;
        MeshRenderer* seg =
            Part(marker->transform(), "Ring", Render::PrimitiveKind::Box, Color::Hex(0xFFD23F),
                 {std::sin(rad) * kRingRadius, 0.02f, std::cos(rad) * kRingRadius}, {0.17f, 0.02f, 0.07f});
        seg->transform()->SetLocalEulerAngles({0, angle, 0});
        seg->unlit = true;
    }
    MeshRenderer* glow =
        Part(marker->transform(), "Glow", Render::PrimitiveKind::Disc, Color::Hex(0xFFD23F, 0.22f),
             {0, 0.015f, 0}, {2 * kRingRadius, 1, 2 * kRingRadius});
    glow->unlit = true;

    // The carried stack, on the hands held out in front, clear of the head.
    GameObject* stackObject = GameObject::Create("Stack", model->transform());
    stackObject->transform()->SetLocalPosition({0, 1.08f, 0.66f});
    auto* stack = stackObject->AddComponent<DynamicPositionsCollector>();
    stack->rootPosition = GameObject::Create("Root", stackObject->transform())->transform();
    stack->objectDistance = 0.36f;
    stack->stackDistance = 0.5f;
    // Capacity upgrade level 0 (one column of 3); a map's capacity upgrader raises it.
    stack->maxObjectCanCollect = 3;
    stack->maxObjectInStack = 3;
    stack->canVibrate = true;
    if (AudioManager* audio = AudioManager::Ins()) {
        if (auto clip = audio->FindClip("ProductCollect")) stack->collectSounds.push_back(clip);
        if (auto clip = audio->FindClip("ProductPop")) stack->popSounds.push_back(clip);
    }

    GameObject* collect = GameObject::Create("Collect", root->transform());
    collect->transform()->SetLocalPosition({0, 1, 0});
    // The camera follows and looks at a point a little ahead of the player (the root never turns,
    // only the model does), so the player stands low on a portrait screen with the mart above.
    GameObject* follow = GameObject::Create("CameraFollow", root->transform());
    follow->transform()->SetLocalPosition({0, 0, 2.5f});

    GameObject* netObject = GameObject::Create("Net", model->transform());
    netObject->transform()->SetLocalPosition({0, 1, 1.5f});
    netObject->AddComponent<SphereCollider>(0.6f, Vector3{}, true);
    auto* catcher = netObject->AddComponent<ThiefCatcher>();
    catcher->net = GameObject::Create("NetModel", netObject->transform());
    // A wooden hoop with a pale mesh in it, on a handle back to the player's hands.
    Transform* netModel = catcher->net->transform();
    const Color wood = Color::Hex(0x8D5A3B);
    Part(netModel, "Hoop", Render::PrimitiveKind::Cylinder, wood, {}, {1.0f, 0.06f, 1.0f});
    Part(netModel, "Mesh", Render::PrimitiveKind::Cylinder, Color::Hex(0xF1F8E9), {0, 0.01f, 0},
         {0.86f, 0.06f, 0.86f});
    MeshRenderer* handle = Part(netModel, "Handle", Render::PrimitiveKind::Cylinder, wood, {0, 0.05f, -0.9f},
                                {0.08f, 0.9f, 0.08f});
    handle->transform()->SetLocalEulerAngles({90, 0, 0});

    player->mover = mover;
    player->eventTrigger = events;
    player->animationController = anim;
    player->stackCollector = stack;
    player->collectPosition = collect->transform();
    player->cameraFollowPosition = follow->transform();
    player->thiefCatcher = catcher;
    player->skinController = skin;
    player->moneyTemplate = moneyTemplate;

    // The camera rig: a virtual camera behind and above the player, and the main camera it drives.
    GameObject* vcam = GameObject::Create(kCameraName, parent);
    auto* virtualCamera = vcam->AddComponent<VirtualCamera>();
    virtualCamera->follow = follow->transform();
    virtualCamera->lookAt = follow->transform();
    virtualCamera->followOffset = {0.0f, 22.0f, -13.0f};
    virtualCamera->fieldOfView = 50.0f;
    GameObject* cameraObject = GameObject::Create("Main Camera", parent, false);
    cameraObject->SetTag("MainCamera");
    auto* brain = cameraObject->AddComponent<CameraBrain>();
    auto* controller = cameraObject->AddComponent<CameraController>();
    controller->cameras.push_back(virtualCamera);
    // A second camera for visits (tutorial foci): the brain blends only between cameras, so a
    // visit switches to the other one and back.
    GameObject* visitObject = GameObject::Create("Visit Camera", parent);
    auto* visitCamera = visitObject->AddComponent<VirtualCamera>();
    visitCamera->followOffset = virtualCamera->followOffset;
    visitCamera->fieldOfView = virtualCamera->fieldOfView;
    controller->cameras.push_back(visitCamera);
    controller->mainCamera = brain;
    cameraObject->SetActive(true);
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 50.0f;
    camera->backgroundColor = Color::Hex(0xFCE9D2);

    root->SetActive(true);
    return player;
}

void ConfineCamera(Transform* parent, Vector2 floorMin, Vector2 floorMax) {
    Transform* rig = parent ? parent->Find(kCameraName) : nullptr;
    Transform* main = parent ? parent->Find("Main Camera") : nullptr;
    CameraController* controller = main ? main->gameObject()->GetComponent<CameraController>() : nullptr;
    if (!rig || !controller) return;
    // Every camera of the rig, the visit camera too, frames the floor the same way, refitted when
    // the screen changes shape.
    auto* framing = rig->gameObject()->AddComponent<FloorFraming>();
    framing->floorMin = floorMin;
    framing->floorMax = floorMax;
    framing->cameras = controller->cameras;
    framing->drawing = main->gameObject()->GetComponent<Camera>();
    framing->Apply();
}

}  // namespace PlayerTemplate
