#pragma once
// Doors open while anything is inside their trigger volume and close when the last one leaves:
// every collider entering counts, so two bodies inside keep them open until both are out.
// DoorOpening swings its two leaves to +angle and -angle about y; DoorSliding slides them apart
// along their local x by distance. Both take timeDo seconds either way, and both move the leaves
// in their holders' space, so a door turned on the map swings and slides with its frame.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

class Door : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> leftDoor, rightDoor;
    float timeDo = 0.3f;

    int NumInside() const { return numInside; }
    bool IsOpen() const { return numInside > 0; }
    // How far the leaves stand open, from 0 (shut) to 1 (fully open); read off the leaves.
    virtual float Openness() const = 0;

    void Start() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

protected:
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void CloseAtOnce() = 0;
    void StopTweens();

    Engine::Tween leftDoorTween, rightDoorTween;

private:
    int numInside = 0;
};

class DoorOpening : public Door {
public:
    float angle = 90.0f;
    float Openness() const override;

protected:
    void Open() override;
    void Close() override;
    void CloseAtOnce() override;
};

class DoorSliding : public Door {
public:
    float distance = 1.0f;
    float Openness() const override;

protected:
    void Open() override;
    void Close() override;
    void CloseAtOnce() override;
};
