#pragma once
#include "foundation/TransformExtension.h"
#include "platform/core/Behaviour.h"

namespace NuxExtension {

// Authoring aid: lays out its object's children in a row along the flagged axes.
class ObjectsSort : public Engine::Behaviour {
public:
    SortMode sortMode = SortMode::First;
    float distanceBetweenX = 0, distanceBetweenY = 0, distanceBetweenZ = 0;
    bool sortByX = false, sortByY = false, sortByZ = false;

    void Sort();
};

}  // namespace NuxExtension
