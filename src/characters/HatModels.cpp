/*
 * Registers one builder per hat model; when run, it creates a mesh child under the given root for
 * each part of the model.
 */
#include "characters/HatModels.h"

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/scene/MeshRenderer.h"

namespace HatModels {

void RegisterAll(const std::vector<HatModel>& models) {
    for (const HatModel& model : models) {
        // The builder captures its own copy of the parts, so it doesn't depend on `models`
        // outliving this call.
        std::vector<HatPart> parts = model.Parts;
        Engine::Templates::Register(
            {model.Name, [parts](Engine::GameObject& root) {
                 int i = 0;
                 for (const HatPart& p : parts) {
                     auto* go = Engine::GameObject::Create("Part" + std::to_string(i++), root.transform());
                     go->transform()->SetLocalPosition(p.At);
                     go->transform()->SetLocalEulerAngles(p.Turn);
                     auto* r = go->AddComponent<Engine::MeshRenderer>(p.Shape, p.Color);
                     r->offsetScale = p.Size;
                 }
             }});
    }
}

}  // namespace HatModels
