/*
 * Gives each object a slot in one shared table on construction and takes it back on destruction,
 * so that IsAlive can judge a handle by index.
 */
#include "platform/core/Object.h"

#include "platform/core/Runtime.h"

namespace Engine {
namespace {
struct SlotEntry {
    const Object* object = nullptr;
    uint32_t generation = 1;
};
struct SlotTable {
    std::vector<SlotEntry> slots;
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
    int nextInstanceId = 1;
};
SlotTable& Table() {
    static SlotTable table;
    return table;
}
}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : objectName(std::move(name)) {
    SlotTable& t = Table();
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[slot].object = this;
    generation = t.slots[slot].generation;
    instanceId = t.nextInstanceId++;
    ++t.live;
}

Object::~Object() {
    SlotTable& t = Table();
    t.slots[slot].object = nullptr;
    // Handles to the dead object stop matching even if a new object gets the same slot and the
    // same address.
    ++t.slots[slot].generation;
    t.freeSlots.push_back(slot);
    --t.live;
}

bool Object::IsAlive(const Object* obj, uint32_t slot, uint32_t generation) {
    const SlotTable& t = Table();
    // Compares obj without dereferencing it, so the pointer may refer to an object already freed.
    return slot < t.slots.size() && t.slots[slot].object == obj && t.slots[slot].generation == generation;
}

size_t Object::LiveCount() {
    return Table().live;
}

void Object::Destroy(Object* obj) {
    if (obj) Runtime::Get().ScheduleDestroy(obj);
}

}  // namespace Engine
