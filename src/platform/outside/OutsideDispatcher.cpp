#include "platform/outside/OutsideDispatcher.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace Engine {
namespace {
Ref<OutsideDispatcher> gCurrent;

struct FrameEndListener {
    const void* owner;
    std::function<void()> fn;
    bool removed = false;  // set when removed during a round; the entry goes after it
};
std::vector<FrameEndListener>& FrameEndListeners() {
    static auto* listeners = new std::vector<FrameEndListener>;  // outlives every static user
    return *listeners;
}

// The notifications being delivered right now; Cancel reaches into it so that a poster destroyed
// by an earlier notification of the same round is not called.
std::vector<std::pair<const void*, std::function<void()>>>* gDelivering = nullptr;

bool gRunningListeners = false;
bool gListenersRemoved = false;
std::vector<FrameEndListener>& AddedWhileRunning() {
    static auto* added = new std::vector<FrameEndListener>;
    return *added;
}

void RunFrameEndListeners() {
    // By index over the live list, so a frame costs no copy; removals during the round only mark.
    auto& listeners = FrameEndListeners();
    gRunningListeners = true;
    for (size_t i = 0; i < listeners.size(); ++i)
        if (!listeners[i].removed) listeners[i].fn();
    gRunningListeners = false;
    for (auto& l : AddedWhileRunning()) listeners.push_back(std::move(l));
    AddedWhileRunning().clear();
    if (gListenersRemoved) {
        std::erase_if(listeners, [](const FrameEndListener& l) { return l.removed; });
        gListenersRemoved = false;
    }
}
}  // namespace

OutsideDispatcher* OutsideDispatcher::Current() {
    if (OutsideDispatcher* d = gCurrent.Get()) return d;
    GameObject* go = GameObject::Create("[Outside] Dispatcher");
    DontDestroyOnLoad(go);
    gCurrent = Ref<OutsideDispatcher>(go->AddComponent<OutsideDispatcher>());
    return gCurrent.Get();
}

void OutsideDispatcher::Ensure() {
    Current();
}

void OutsideDispatcher::Post(const void* owner, double delaySeconds, std::function<void()> notification) {
    OutsideDispatcher* d = Current();
    Item item;
    item.due = Time::realtimeSinceStartupAsDouble() + std::max(0.0, delaySeconds);
    item.order = d->nextOrder++;
    item.owner = owner;
    item.notification = std::move(notification);
    auto at = std::upper_bound(d->queue.begin(), d->queue.end(), item, [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    d->queue.insert(at, std::move(item));
}

void OutsideDispatcher::Cancel(const void* owner) {
    if (OutsideDispatcher* d = gCurrent.Get())
        std::erase_if(d->queue, [owner](const Item& i) { return i.owner == owner; });
    if (gDelivering)
        for (auto& [o, fn] : *gDelivering)
            if (o == owner) fn = nullptr;
}

void OutsideDispatcher::AddFrameEndListener(const void* owner, std::function<void()> listener) {
    // Not into the list being walked: a reallocation would move the listener that is running.
    (gRunningListeners ? AddedWhileRunning() : FrameEndListeners()).push_back({owner, std::move(listener)});
}

void OutsideDispatcher::RemoveFrameEndListener(const void* owner) {
    auto& listeners = FrameEndListeners();
    std::erase_if(AddedWhileRunning(), [owner](const FrameEndListener& l) { return l.owner == owner; });
    if (gRunningListeners) {
        for (auto& l : listeners)
            if (l.owner == owner) l.removed = true;
        gListenersRemoved = true;
        return;
    }
    std::erase_if(listeners, [owner](const FrameEndListener& l) { return l.owner == owner; });
}

size_t OutsideDispatcher::PendingCount() {
    OutsideDispatcher* d = gCurrent.Get();
    return d ? d->queue.size() : 0;
}

void OutsideDispatcher::Deliver() {
    double now = Time::realtimeSinceStartupAsDouble();
    // Only what was queued before this round: a notification posted by a notification waits for
    // the next frame, so chains of answers cannot spin inside one frame.
    uint64_t limit = nextOrder;
    std::vector<std::pair<const void*, std::function<void()>>> batch;
    for (auto it = queue.begin(); it != queue.end() && it->due <= now;) {
        if (it->order < limit) {
            batch.emplace_back(it->owner, std::move(it->notification));
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
    if (batch.empty()) return;
    auto* outer = gDelivering;
    gDelivering = &batch;
    for (auto& entry : batch) {
        if (!entry.second) continue;
        auto fn = std::move(entry.second);
        entry.second = nullptr;
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("An outside service notification failed: {}", e.what());
        }
    }
    gDelivering = outer;
}

void OutsideDispatcher::LateUpdate() {
    Deliver();
    RunFrameEndListeners();
}

void OutsideDispatcher::OnApplicationQuit() {
    RunFrameEndListeners();
}

void OutsideDispatcher::OnDestroy() {
    RunFrameEndListeners();
    if (gCurrent.Get() == this) gCurrent.Reset();
}

}  // namespace Engine
