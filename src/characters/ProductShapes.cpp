/*
 * Builds a product's 3D look from a handful of mesh primitives and maps shape names to values and
 * back. ProductShapes::Build creates child objects under the given parent through Builder, which
 * applies the scale to positions and sizes. A cash piece also gets a CashLook component, which
 * reshapes its two parts as a note or a coin when enabled. Build only adds parts, so a second call
 * on the same parent would put another set over the first.
 */
#include "characters/ProductShapes.h"

#include <array>
#include <vector>

#include "characters/ProductData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/scene/MeshRenderer.h"

using namespace Engine;
using Render::PrimitiveKind;

namespace {

// The position in this list is the enum value, for both lookups below. A new shape needs its name
// at the matching place; a list left too short ends in null pointers, which the comparison in
// ProductShapeByName cannot take.
constexpr std::array<const char*, ProductShapeCount> kNames{
    "Plain",  "Fruit", "Carton", "Bottle", "Can",  "Loaf", "Wedge", "CerealBox",
    "EggBox", "Fish",  "Bar",    "Steak",  "Cash", "Cake", "Sushi", "Burger",
};

// Only the upper end is limited, so f must not be negative.
Color Shade(Color c, float f) {
    return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a};
}

// Money pieces alternate between a bundle of notes and a coin: two of every three are notes. The
// choice is made as a piece comes out of the pool, and is only a look. The same two parts are
// reshaped, so a piece costs no more objects than a note does.
class CashLook : public Behaviour {
public:
    Ref<MeshRenderer> body, detail;
    // The look's own colours are kept here because a coin overwrites those in the renderers, and a
    // later note has to get them back.
    Color note, band;
    void OnEnable() override {
        // Counts before testing, so pieces 1 and 2 are notes and 3 is a coin. The count is shared
        // by all pieces and moves on even if a part is missing.
        bool coin = (++drawn % 3) == 0;
        MeshRenderer* b = body.Get();
        MeshRenderer* d = detail.Get();
        if (!b || !d) return;
        // Both branches set kind, colour, position and scale of both parts, since a reused piece
        // may still have the other form.
        if (coin) {
            b->kind = d->kind = PrimitiveKind::Cylinder;
            b->color = Color::Hex(0xF4B400);
            d->color = Color::Hex(0xFFD54F);
            b->offsetPosition = {0, 0.03f * scale, 0};
            b->offsetScale = Vector3{0.24f, 0.06f, 0.24f} * scale;
            d->offsetPosition = {0, 0.035f * scale, 0};
            d->offsetScale = Vector3{0.17f, 0.062f, 0.17f} * scale;
        } else {
            b->kind = d->kind = PrimitiveKind::Box;
            b->color = note;
            d->color = band;
            b->offsetPosition = {0, 0.035f * scale, 0};
            b->offsetScale = Vector3{0.42f, 0.07f, 0.25f} * scale;
            // The band is a little higher and deeper than the notes (0.075 against 0.07, 0.255
            // against 0.25), so its faces do not coincide with theirs and flicker.
            d->offsetPosition = {-0.12f * scale, 0.036f * scale, 0};
            d->offsetScale = Vector3{0.07f, 0.075f, 0.255f} * scale;
        }
    }
    float scale = 1.0f;

private:
    static inline unsigned drawn = 0;
};

struct Builder {
    Transform* parent;
    float s;
    // The position goes to the child's transform, the size and rotation to the renderer's offsets,
    // so the child's own scale stays untouched. The angles are not scaled.
    MeshRenderer* operator()(const char* name, PrimitiveKind kind, Color color, Vector3 at, Vector3 size,
                             Vector3 euler = {}) const {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(at * s);
        auto* r = go->AddComponent<MeshRenderer>(kind, color);
        r->offsetRotation = Quaternion::Euler(euler);
        r->offsetScale = size * s;
        return r;
    }
};

}  // namespace

const char* ProductShapeName(ProductShape shape) {
    int i = static_cast<int>(shape);
    return i >= 0 && i < ProductShapeCount ? kNames[static_cast<size_t>(i)] : "?";
}

// The match is exact and case-sensitive; on failure `shape` keeps what it held.
bool ProductShapeByName(std::string_view name, ProductShape& shape) {
    for (int i = 0; i < ProductShapeCount; ++i) {
        if (name == kNames[static_cast<size_t>(i)]) {
            shape = static_cast<ProductShape>(i);
            return true;
        }
    }
    return false;
}

void ProductShapes::Build(Transform* parent, const ProductLook& look, float scale) {
    const Builder part{parent, scale};
    const Color c = look.color, a = look.accent;
    switch (look.shape) {
        case ProductShape::Plain:
            if (look.primitive == PrimitiveKind::Capsule)
                part("Shape", look.primitive, c, {0, 0.16f, 0}, {0.2f, 0.16f, 0.2f});
            else
                part("Shape", look.primitive, c, {0, 0.16f, 0}, {0.32f, 0.32f, 0.32f});
            break;
        case ProductShape::Fruit:
            part("Fruit", PrimitiveKind::Sphere, c, {0, 0.15f, 0}, {0.31f, 0.29f, 0.31f});
            part("Stem", PrimitiveKind::Cylinder, Color::Hex(0x6D4C41), {0, 0.31f, 0}, {0.03f, 0.07f, 0.03f});
            part("Leaf", PrimitiveKind::Sphere, a, {0.05f, 0.32f, 0.01f}, {0.11f, 0.025f, 0.06f},
                 {0, 30, 20});
            break;
        case ProductShape::Carton:
            part("Carton", PrimitiveKind::Box, c, {0, 0.13f, 0}, {0.24f, 0.26f, 0.24f});
            // A square prism turned on its edge, half sunk into the carton: the gable.
            part("Gable", PrimitiveKind::Box, Shade(c, 0.96f), {0, 0.26f, 0}, {0.17f, 0.17f, 0.235f},
                 {0, 0, 45});
            // Slightly wider than the carton (0.245 against 0.24) so that it shows on the outside;
            // bands and labels further down use a similar margin.
            part("Band", PrimitiveKind::Box, a, {0, 0.13f, 0}, {0.245f, 0.09f, 0.245f});
            part("Spout", PrimitiveKind::Cylinder, a, {0.04f, 0.34f, 0.07f}, {0.05f, 0.04f, 0.05f});
            break;
        case ProductShape::Bottle:
            part("Bottle", PrimitiveKind::Cylinder, c, {0, 0.12f, 0}, {0.19f, 0.24f, 0.19f});
            // Centred on the bottle's top at 0.24, so only the upper half shows, as a dome up to
            // 0.30; the neck starts inside it at 0.27.
            part("Shoulder", PrimitiveKind::Sphere, c, {0, 0.24f, 0}, {0.19f, 0.12f, 0.19f});
            part("Neck", PrimitiveKind::Cylinder, c, {0, 0.31f, 0}, {0.08f, 0.08f, 0.08f});
            part("Cap", PrimitiveKind::Cylinder, a, {0, 0.36f, 0}, {0.095f, 0.04f, 0.095f});
            part("Label", PrimitiveKind::Cylinder, Color::Hex(0xFFF8E1), {0, 0.12f, 0},
                 {0.195f, 0.1f, 0.195f});
            break;
        case ProductShape::Can:
            part("Can", PrimitiveKind::Cylinder, c, {0, 0.14f, 0}, {0.2f, 0.28f, 0.2f});
            part("Lid", PrimitiveKind::Cylinder, Color::Hex(0xCFD8DC), {0, 0.285f, 0}, {0.18f, 0.02f, 0.18f});
            part("Band", PrimitiveKind::Cylinder, a, {0, 0.15f, 0}, {0.205f, 0.08f, 0.205f});
            break;
        case ProductShape::Loaf:
            part("Loaf", PrimitiveKind::RoundedBox, c, {0, 0.08f, 0}, {0.36f, 0.16f, 0.22f});
            // Turned by 90 degrees about z, so the long axis lies along the loaf and the 0.21
            // becomes the height.
            part("Crust", PrimitiveKind::Capsule, Shade(c, 0.9f), {0, 0.15f, 0}, {0.21f, 0.16f, 0.2f},
                 {0, 0, 90});
            for (float x : {-0.09f, 0.0f, 0.09f})
                part("Score", PrimitiveKind::Box, a, {x, 0.245f, 0}, {0.03f, 0.02f, 0.15f}, {0, 25, 0});
            break;
        case ProductShape::Wedge:
            part("Wedge", PrimitiveKind::Wedge, c, {0, 0.1f, 0}, {0.34f, 0.2f, 0.32f});
            part("Rind", PrimitiveKind::Box, a, {0, 0.1f, -0.158f}, {0.345f, 0.205f, 0.01f});
            for (Vector3 at :
                 {Vector3{-0.07f, 0.2f, -0.08f}, Vector3{0.06f, 0.2f, -0.05f}, Vector3{0, 0.2f, 0.05f}})
                part("Hole", PrimitiveKind::Sphere, Shade(c, 0.8f), at, {0.055f, 0.015f, 0.055f});
            break;
        case ProductShape::CerealBox:
            part("Box", PrimitiveKind::Box, c, {0, 0.17f, 0}, {0.27f, 0.34f, 0.12f});
            // The box's front is at z 0.06. The panel ends at 0.0635 and the bowl at 0.069, which
            // puts the bowl in front.
            part("Panel", PrimitiveKind::Box, Color::Hex(0xFFFDE7), {0, 0.19f, 0.061f},
                 {0.2f, 0.16f, 0.005f});
            part("Bowl", PrimitiveKind::Sphere, a, {0, 0.17f, 0.064f}, {0.12f, 0.07f, 0.01f});
            part("Title", PrimitiveKind::Box, a, {0, 0.3f, 0.061f}, {0.2f, 0.04f, 0.005f});
            break;
        case ProductShape::EggBox:
            part("Tray", PrimitiveKind::RoundedBox, a, {0, 0.05f, 0}, {0.33f, 0.1f, 0.23f});
            for (float x : {-0.1f, 0.0f, 0.1f})
                part("Egg", PrimitiveKind::Sphere, c, {x, 0.12f, x * 0.4f}, {0.09f, 0.11f, 0.09f});
            break;
        case ProductShape::Fish:
            part("Fish", PrimitiveKind::Sphere, c, {0.03f, 0.06f, 0}, {0.3f, 0.11f, 0.15f});
            // Turned about y, its depth of 0.1 lies along x, from -0.21 to -0.11, and so overlaps
            // the body, which starts at -0.12.
            part("Tail", PrimitiveKind::Wedge, Shade(c, 0.85f), {-0.16f, 0.06f, 0}, {0.13f, 0.05f, 0.1f},
                 {0, -90, 0});
            part("Belly", PrimitiveKind::Sphere, a, {0.05f, 0.05f, 0.03f}, {0.2f, 0.08f, 0.08f});
            part("Eye", PrimitiveKind::Sphere, Color::Hex(0x263238), {0.13f, 0.1f, 0.02f},
                 {0.035f, 0.035f, 0.035f});
            break;
        case ProductShape::Bar:
            part("Bar", PrimitiveKind::Box, c, {0, 0.035f, 0}, {0.32f, 0.07f, 0.19f});
            part("Wrapper", PrimitiveKind::Box, a, {-0.04f, 0.035f, 0}, {0.2f, 0.075f, 0.195f});
            part("Foil", PrimitiveKind::Box, Color::Hex(0xE0E0E0), {0.065f, 0.036f, 0},
                 {0.01f, 0.076f, 0.196f});
            break;
        case ProductShape::Steak:
            part("Fat", PrimitiveKind::Sphere, a, {0, 0.035f, 0}, {0.34f, 0.07f, 0.25f});
            // Narrower but higher than the fat, which therefore shows as a rim round it.
            part("Meat", PrimitiveKind::Sphere, c, {0.01f, 0.05f, 0}, {0.3f, 0.085f, 0.21f});
            part("Bone", PrimitiveKind::Sphere, Color::Hex(0xFFF3E0), {-0.08f, 0.09f, 0.02f},
                 {0.06f, 0.03f, 0.06f});
            break;
        case ProductShape::Cash: {
            auto* cash = parent->gameObject()->AddComponent<CashLook>();
            cash->note = c;
            cash->band = a;
            cash->scale = scale;
            cash->body = part("Cash", PrimitiveKind::Box, c, {}, Vector3::one());
            cash->detail = part("Band", PrimitiveKind::Box, a, {}, Vector3::one());
            // Called by hand once the colours, scale and parts are set, as an earlier call would
            // have found no parts. It gives them their real sizes and also counts as one draw, so
            // building a piece moves the note and coin sequence on.
            cash->OnEnable();
            break;
        }
        case ProductShape::Cake:
            part("Sponge", PrimitiveKind::Cylinder, Color::Hex(0xFFF3E0), {0, 0.1f, 0}, {0.32f, 0.2f, 0.32f});
            part("Icing", PrimitiveKind::Cylinder, c, {0, 0.215f, 0}, {0.335f, 0.05f, 0.335f});
            part("Layer", PrimitiveKind::Cylinder, c, {0, 0.1f, 0}, {0.325f, 0.035f, 0.325f});
            part("Cherry", PrimitiveKind::Sphere, a, {0, 0.27f, 0}, {0.08f, 0.08f, 0.08f});
            break;
        case ProductShape::Sushi:
            part("Rice", PrimitiveKind::Cylinder, Color::Hex(0xFAFAFA), {0, 0.09f, 0}, {0.26f, 0.18f, 0.26f});
            // Wider but shorter than the rice, so white shows above it, from 0.155 to 0.18.
            part("Nori", PrimitiveKind::Cylinder, Color::Hex(0x263238), {0, 0.085f, 0},
                 {0.27f, 0.14f, 0.27f});
            part("Filling", PrimitiveKind::Cylinder, c, {0, 0.185f, 0}, {0.13f, 0.02f, 0.13f});
            part("Topping", PrimitiveKind::Sphere, a, {0.03f, 0.2f, 0.02f}, {0.08f, 0.03f, 0.06f});
            break;
        case ProductShape::Burger:
            part("Bottom", PrimitiveKind::Cylinder, c, {0, 0.035f, 0}, {0.3f, 0.07f, 0.3f});
            part("Patty", PrimitiveKind::Cylinder, Color::Hex(0x5D4037), {0, 0.09f, 0},
                 {0.32f, 0.05f, 0.32f});
            part("Lettuce", PrimitiveKind::Cylinder, a, {0, 0.125f, 0}, {0.33f, 0.02f, 0.33f});
            // Centred at 0.14, so its lower half is sunk in the layers below and the upper half
            // makes the dome.
            part("Bun", PrimitiveKind::Sphere, c, {0, 0.14f, 0}, {0.3f, 0.2f, 0.3f});
            break;
        case ProductShape::Count:
            break;
    }
}
