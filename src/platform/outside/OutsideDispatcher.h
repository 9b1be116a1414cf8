#pragma once
// Brings the outside services' answers back to the game's thread and frame loop. A stand-in
// posts each notification with a delay in real seconds; the dispatcher delivers it in its
// LateUpdate of the first frame whose real time has reached it, never inside the call that
// posted it. Delivering after the frame's routines have run means game code waiting on a
// service (WaitUntil) first sees the answer on the next frame.
//
// The dispatcher lives on an object of its own that survives scene loads; it is created on first
// use and again after an engine reset (its queue goes with the old object).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"

namespace Engine {

class OutsideDispatcher : public Behaviour {
public:
    // Queues `notification` for delivery once `delaySeconds` of real time have passed (zero or
    // less: the next delivery). `owner` identifies the poster for Cancel.
    static void Post(const void* owner, double delaySeconds, std::function<void()> notification);
    // Drops every queued notification of `owner` (a stand-in being destroyed calls it).
    static void Cancel(const void* owner);
    // Called after each delivery round and at quit (buffered writers flush there).
    static void AddFrameEndListener(const void* owner, std::function<void()> listener);
    static void RemoveFrameEndListener(const void* owner);
    // Makes sure the dispatcher object exists, so frame-end listeners are called.
    static void Ensure();
    // Queued notifications (for tests and diagnostics).
    static size_t PendingCount();

    void LateUpdate() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    struct Item {
        double due = 0;
        uint64_t order = 0;
        const void* owner = nullptr;
        std::function<void()> notification;
    };
    static OutsideDispatcher* Current();
    void Deliver();

    std::vector<Item> queue;  // kept sorted by (due, order)
    uint64_t nextOrder = 0;
};

}  // namespace Engine
