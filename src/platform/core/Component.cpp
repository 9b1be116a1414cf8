/*
 * Forwards transform and tag queries to the owning GameObject; transform gives null without an
 * owner, the tag calls need one.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

namespace Engine {

Transform* Component::transform() const {
    return owner ? owner->transform() : nullptr;
}
const std::string& Component::tag() const {
    return owner->tag();
}
bool Component::CompareTag(const std::string& t) const {
    return owner->CompareTag(t);
}

}  // namespace Engine
