/*
 * Runs one layout pass per flagged axis; each pass changes one coordinate, so two flags together
 * give a diagonal.
 */
#include "foundation/ObjectsSort.h"

namespace NuxExtension {

void ObjectsSort::Sort() {
    if (sortByX) TransformExtension::SortChildByX(transform(), sortMode, distanceBetweenX);
    if (sortByY) TransformExtension::SortChildByY(transform(), sortMode, distanceBetweenY);
    if (sortByZ) TransformExtension::SortChildByZ(transform(), sortMode, distanceBetweenZ);
}

}  // namespace NuxExtension
