/*
 * Searches a node's descendants by tag and spaces its children out in rows. The three sort calls
 * share SortChildren and differ only in the setter they pass, which writes one coordinate;
 * RowStart turns the mode into the first child's offset.
 */
#include "foundation/TransformExtension.h"

#include "platform/core/GameObject.h"

namespace NuxExtension {
namespace {
void Collect(Engine::Transform* parent, const std::string& tag, std::vector<Engine::Transform*>& out) {
    for (Engine::Transform* child : parent->Children()) {
        if (child->CompareTag(tag)) out.push_back(child);
        // Descends whether or not the child itself matched, so tagged nodes under untagged ones
        // are found.
        if (child->childCount() > 0) Collect(child, tag, out);
    }
}

// With 4 children 2 apart, First runs from 0 to 6, Last from -6 to 0 and Middle from -3 to 3.
float RowStart(SortMode mode, int count, float distance) {
    switch (mode) {
        case SortMode::Last:
            return static_cast<float>(1 - count) * distance;
        case SortMode::Middle:
            return static_cast<float>(1 - count) * distance / 2.0f;
        case SortMode::First:
            break;
    }
    return 0.0f;
}

template <typename Setter>
void SortChildren(Engine::Transform* target, SortMode mode, float distance, Setter set) {
    if (!target) return;
    int n = target->childCount();
    float start = RowStart(mode, n, distance);
    for (int i = 0; i < n; ++i) {
        Engine::Transform* child = target->GetChild(i);
        // Reads the whole position so that the setter can change one coordinate and leave the
        // other two.
        Engine::Vector3 p = child->localPosition();
        set(p, start + static_cast<float>(i) * distance);
        child->SetLocalPosition(p);
    }
}
}  // namespace

std::vector<Engine::Transform*> TransformExtensions::FindObjectsWithTag(Engine::Transform* parent,
                                                                        const std::string& tag) {
    std::vector<Engine::Transform*> out;
    if (parent) Collect(parent, tag, out);
    return out;
}

void TransformExtension::SetXLocalPos(Engine::Transform* node, float value) {
    Engine::Vector3 p = node->localPosition();
    p.x = value;
    node->SetLocalPosition(p);
}

void TransformExtension::SortChildByX(Engine::Transform* target, SortMode mode, float distance) {
    SortChildren(target, mode, distance, [](Engine::Vector3& p, float v) { p.x = v; });
}
void TransformExtension::SortChildByY(Engine::Transform* target, SortMode mode, float distance) {
    SortChildren(target, mode, distance, [](Engine::Vector3& p, float v) { p.y = v; });
}
void TransformExtension::SortChildByZ(Engine::Transform* target, SortMode mode, float distance) {
    SortChildren(target, mode, distance, [](Engine::Vector3& p, float v) { p.z = v; });
}

}  // namespace NuxExtension
