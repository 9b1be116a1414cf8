#pragma once
// Where a worker stands to use a station. Each kind of place adds the station it serves.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class CashierDesk;
class ProductContainer;
class RecyleBin;

class WorkPlace : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Transform> workerSlot;

    Engine::Transform* WorkerSlot() const { return workerSlot.Get(); }
};

// A tray or shelf that workers take products from (an output) or put them into (an input).
class ProductWorkPlace : public WorkPlace {
public:
    // Authored.
    Engine::Ref<ProductContainer> container;

    ProductContainer* Container() const;
};

// The place beside a recycle bin where a worker throws away what nothing takes.
class RecyleBinWorkPlace : public WorkPlace {
public:
    // Authored.
    Engine::Ref<RecyleBin> container;

    RecyleBin* Container() const;
};

// The place behind a cashier desk that a cashier bot staffs.
class CashierWorkPlace : public WorkPlace {
public:
    // Authored.
    Engine::Ref<::CashierDesk> cashierDesk;

    ::CashierDesk* CashierDesk() const;
};
