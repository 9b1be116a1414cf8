#pragma once
// Scene-node helpers: tag search and row layout of children.
#include <string>
#include <vector>

#include "platform/core/Transform.h"

namespace NuxExtension {

enum class SortMode { First = 0, Middle = 1, Last = 2 };

class TransformExtensions {
public:
    // Every descendant of parent (not parent itself) tagged `tag`, depth-first pre-order: a tagged
    // child before its own tagged descendants, and all of them before the next sibling.
    static std::vector<Engine::Transform*> FindObjectsWithTag(Engine::Transform* parent,
                                                              const std::string& tag);
};

class TransformExtension {
public:
    // Replaces the local x, keeps y and z.
    static void SetXLocalPos(Engine::Transform* node, float value);
    // Lays the children out along the local axis, `distance` apart: First starts the row at the
    // parent's origin, Last ends it there, Middle centres it. Other coordinates are kept.
    static void SortChildByX(Engine::Transform* target, SortMode mode, float distance);
    static void SortChildByY(Engine::Transform* target, SortMode mode, float distance);
    static void SortChildByZ(Engine::Transform* target, SortMode mode, float distance);
};

}  // namespace NuxExtension
