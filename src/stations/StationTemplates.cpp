/*
 * Registers the recipe from which packaging boxes are spawned. The builder runs on a root object:
 * it adds the box logic, its animator and the lid animation, then hangs the visible body and the
 * product slots under the root and stores references to them in those components. Sizes are in
 * local units and depend on each other, so walls, hinge and lid must be changed together.
 */
#include "stations/StationTemplates.h"

#include "platform/core/GameObject.h"
#include "stations/PackagingBox.h"
#include "stations/PackagingBoxAnimation.h"
#include "stations/StationLooks.h"

using namespace Engine;

const Template* StationTemplates::RegisterPackagingBox() {
    return Templates::Register(
        {kPackagingBox, [](GameObject& root) {
             auto* box = root.AddComponent<PackagingBox>();
             root.AddComponent<Animator>(StationLooks::BoxController());
             auto* animation = root.AddComponent<PackagingBoxAnimation>();
             box->animationController = animation;

             GameObject* body = GameObject::Create("Body", root.transform());
             box->mainRender = body->transform();
             const Color cardboard = Color::Hex(0xC8A165);
             StationLooks::Shape(body->transform(), "Bottom", Render::PrimitiveKind::Box, cardboard,
                                 {0, 0.02f, 0}, {0.62f, 0.04f, 0.46f}, true);
             StationLooks::Shape(body->transform(), "Back", Render::PrimitiveKind::Box, cardboard,
                                 {0, 0.17f, -0.22f}, {0.62f, 0.3f, 0.02f});
             StationLooks::Shape(body->transform(), "Front", Render::PrimitiveKind::Box, cardboard,
                                 {0, 0.17f, 0.22f}, {0.62f, 0.3f, 0.02f});
             StationLooks::Shape(body->transform(), "Left", Render::PrimitiveKind::Box, cardboard,
                                 {-0.3f, 0.17f, 0}, {0.02f, 0.3f, 0.46f});
             StationLooks::Shape(body->transform(), "Right", Render::PrimitiveKind::Box, cardboard,
                                 {0.3f, 0.17f, 0}, {0.02f, 0.3f, 0.46f});
             // Hinged at the back edge: the lid's object sits on the hinge, its shape reaches forward.
             GameObject* lid = GameObject::Create("Lid", body->transform());
             // The walls are centred at 0.17 and 0.3 high, so their tops are at 0.32; the back
             // wall's outer face is at -0.22 - 0.01 = -0.23. The hinge sits on that edge.
             lid->transform()->SetLocalPosition({0, 0.32f, -0.23f});
             // Centred 0.23 in front of the hinge and 0.47 deep, the board reaches from -0.235 to
             // 0.235 in the body, 0.005 past the walls at each end.
             StationLooks::Shape(lid->transform(), "Board", Render::PrimitiveKind::Box, Color::Hex(0xB88B4A),
                                 {0, 0.01f, 0.23f}, {0.64f, 0.02f, 0.47f});
             StationLooks::Shape(lid->transform(), "Tape", Render::PrimitiveKind::Box, Color::Hex(0xE8D9B5),
                                 {0, 0.022f, 0.23f}, {0.1f, 0.005f, 0.47f});
             animation->lid = lid->transform();

             for (int i = 0; i < 4; ++i) {
                 GameObject* slot = GameObject::Create("Slot", root.transform());
                 // Slots 0 and 1 form the back row, 2 and 3 the front, left before right: slot 2
                 // is at (-0.14, 0.12, 0.1). They hang from the root, so moving the body alone
                 // leaves them in place.
                 slot->transform()->SetLocalPosition(
                     {i % 2 == 0 ? -0.14f : 0.14f, 0.12f, i < 2 ? -0.1f : 0.1f});
                 box->slots.emplace_back(slot->transform());
             }
         }});
}
