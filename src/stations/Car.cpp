/*
 * Moves a car in and out with one tween at a time. Come, Leave and Hide each kill the running
 * tween and drop its stored completion before doing their own work, so a caller whose move is cut
 * short is never called back.
 */
#include "stations/Car.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TransformTweens.h"

void Car::Come(bool instantly, std::function<void()> finish) {
    gameObject()->SetActive(true);
    moveTween.Kill();
    pendingFinish = nullptr;
    Engine::Transform* stay = stayingPos.Get();
    if (instantly) {
        isMoving = false;
        if (stay) transform()->SetPosition(stay->position());
        return;
    }
    if (Engine::Transform* from = comingPos.Get()) transform()->SetPosition(from->position());
    if (stay) {
        const Engine::Vector3 p = stay->position();
        Engine::Log::Debug("Come: ({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
    }
    isMoving = true;
    // Without a staying place the car tweens to where it already stands, so finish still runs
    // after timeMoveCar.
    const Engine::Vector3 to = stay ? stay->position() : transform()->position();
    pendingFinish = std::move(finish);
    Engine::Ref<Car> self(this);
    moveTween = Engine::Tweening::DOMove(transform(), to, timeMoveCar).OnComplete([self] {
        Car* car = self.Get();
        if (!car) return;
        car->isMoving = false;
        // The field is emptied before the call, so a finish that starts another move can store a
        // new completion without it being wiped afterwards.
        if (auto done = std::exchange(car->pendingFinish, nullptr)) done();
    });
}

void Car::Leave(std::function<void()> finish) {
    moveTween.Kill();
    pendingFinish = nullptr;
    isMoving = false;
    const Engine::Vector3 to = leavePos ? leavePos->position() : transform()->position();
    pendingFinish = std::move(finish);
    Engine::Ref<Car> self(this);
    moveTween = Engine::Tweening::DOMove(transform(), to, timeMoveCar)
                    .SetEase(Engine::Ease::InBack)
                    .OnComplete([self] {
                        Car* car = self.Get();
                        if (!car) return;
                        // Taken out before the object is switched off, and run after it, so a
                        // finish that calls Come again leaves the car active.
                        auto done = std::exchange(car->pendingFinish, nullptr);
                        car->gameObject()->SetActive(false);
                        if (done) done();
                    });
}

void Car::Hide() {
    moveTween.Kill();
    pendingFinish = nullptr;
    isMoving = false;
    gameObject()->SetActive(false);
}
