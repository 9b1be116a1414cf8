#pragma once
// How a frame's meshes reach the GPU, worked out without GL so it can be tested: meshes outside
// the camera's view are dropped, each kept mesh gets a detail level from the size it covers on
// screen, and the rest is grouped into one instanced batch per kind and level (opaque), runs of
// the same kind and level back to front (translucent), and the shadow casters the light's view
// holds, at the coarsest level.
//
// Software rasterisers shade vertices on the thread that submits the draw, so the triangles sent
// are what the frame's submit costs; a product's full-detail sphere covering ten pixels is most
// of a busy scene's triangles.
#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Matrix4x4.h"
#include "platform/render/Camera.h"
#include "platform/render/PrimitiveMesh.h"

namespace Engine::Render {

struct RenderFrame;

// The clip volume of a view-projection matrix, as six inward-facing planes.
struct Frustum {
    std::array<Vector4, 6> planes{};  // (normal, d): inside where dot(normal, p) + d >= 0

    static Frustum FromViewProjection(const Matrix4x4& viewProj);
    bool IntersectsSphere(Vector3 centre, float radius) const;
};

// Radius of the smallest origin-centred sphere holding the unit-sized primitive.
float PrimitiveBoundingRadius(PrimitiveKind kind);
// The world-space bounding sphere of a primitive drawn with `model` (conservative under
// non-uniform scale).
void MeshBounds(PrimitiveKind kind, const Matrix4x4& model, Vector3& centre, float& radius);

// The detail level for something `pixels` across on screen: full detail only where facets would
// show.
int DetailForScreenSize(float pixels);

// An orthographic view along `lightDirection` covering what `camera` sees of the floor (at y =
// floorY, and of everything up to topY above it), for a square shadow map of `mapSize` texels.
// Its extent depends only on the camera's angles, and its origin is snapped to whole texels, so
// shadows do not shimmer as the camera moves. Depth reaches `casterReach` towards the light to
// keep casters outside the view that shade what is in it.
Matrix4x4 LightViewProjection(const Camera& camera, Vector3 lightDirection, int mapSize, float floorY = 0.0f,
                              float topY = 3.0f, float casterReach = 30.0f);

// The world size of one shadow-map texel of `lightViewProj` (the coarser of its two axes).
float ShadowTexelSize(const Matrix4x4& lightViewProj, int mapSize);

struct MeshBatch {
    PrimitiveKind kind = PrimitiveKind::Box;
    int detail = 0;
    int first = 0, count = 0;  // range in MeshBatches::order
};

struct MeshBatches {
    // Indices into the frame's meshes, batch by batch: opaque, translucent, then casters (a mesh
    // can appear twice, once to be seen and once to cast).
    std::vector<int> order;
    std::vector<MeshBatch> opaque, translucent, casters;
    int culled = 0;  // meshes outside the camera's view

    // Refills the batches for `camera` (sized in pixels as it is drawn). With `lightViewProj`,
    // lit opaque meshes inside its volume are listed as casters, but not flat shapes lying on
    // the floor (they could only shade themselves) nor anything of a bounding radius under
    // `minCasterRadius` (a shadow of a few texels that costs as much as a large one).
    void Build(const RenderFrame& frame, const Camera& camera, const Matrix4x4* lightViewProj,
               float minCasterRadius = 0.0f);

private:
    struct Sorted {
        float depth;
        int index;
        int key;
    };
    std::vector<Sorted> translucentScratch;
    std::vector<int> keyScratch;
};

}  // namespace Engine::Render
