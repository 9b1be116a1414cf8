#pragma once
// Base of every pooled component. Out of the pool it is active and available; Recyle() sends it
// back to its pool's queue. With isAutoRecyle it sends itself back timeAutoRecyle seconds of
// game time after each spawn.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

class RecylableObject : public Engine::Behaviour {
public:
    // Authored.
    bool isAutoRecyle = false;
    float timeAutoRecyle = 0.0f;

    const std::string& PoolName() const { return poolName; }
    void SetPoolName(std::string name) { poolName = std::move(name); }

    // Called by the pool each time the object leaves it, before the spawn call places it.
    // Overrides call the base first.
    virtual void OnSpawn();
    // Back to the pool; a second call before the next spawn does nothing. Overrides call the
    // base, then release what they hold.
    virtual void Recyle();

protected:
    bool IsAvailable() const { return isAvailabe; }

    std::string poolName;
    bool isAvailabe = false;

private:
    Engine::Routine AutoRecyle();
};
