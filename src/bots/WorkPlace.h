#pragma once
// Where a worker stands to use a station. Each kind of place adds the station it serves.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class CashierDesk;

class WorkPlace : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Transform> workerSlot;

    Engine::Transform* WorkerSlot() const { return workerSlot.Get(); }
};

// The place behind a cashier desk that a cashier bot staffs.
class CashierWorkPlace : public WorkPlace {
public:
    // Authored.
    Engine::Ref<::CashierDesk> cashierDesk;

    ::CashierDesk* CashierDesk() const { return cashierDesk.Get(); }
};
