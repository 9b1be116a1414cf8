#pragma once
// The shapes products are drawn as: each kind names one in its catalogue entry ("Shape"), built
// from a few primitives in the kind's colour and its accent (labels, caps, wrappers). A kind with
// no shape is drawn as its plain primitive. Shapes stand on their base at the origin, about a
// third of a unit across, facing +z.
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/PrimitiveMesh.h"

namespace Engine {
class Transform;
}

enum class ProductShape : int {
    Plain,      // the kind's primitive
    Fruit,      // a round fruit with a stem and a leaf
    Carton,     // a gable-topped carton with a band
    Bottle,     // a bottle with a label and a cap
    Can,        // a drinks can
    Loaf,       // a scored loaf of bread
    Wedge,      // a wedge of cheese with holes
    CerealBox,  // a tall box with a printed front
    EggBox,     // a tray of eggs
    Fish,       // a fish lying on its side
    Bar,        // a wrapped bar of chocolate
    Steak,      // a steak with its fat and bone
    Cash,       // money: banknote bundles, every third piece a coin
    Cake,       // a round layer cake with icing and a cherry
    Sushi,      // a roll of rice in its seaweed band, the filling on top
    Burger,     // a bun, a patty and lettuce
    Count
};
inline constexpr int ProductShapeCount = static_cast<int>(ProductShape::Count);

const char* ProductShapeName(ProductShape shape);
// The shape named `name`; false when no shape has that name.
bool ProductShapeByName(std::string_view name, ProductShape& shape);

struct ProductLook;

namespace ProductShapes {

// Builds `look`'s shape under `parent`, `scale` times its size: one child per part.
void Build(Engine::Transform* parent, const ProductLook& look, float scale = 1.0f);

}  // namespace ProductShapes
