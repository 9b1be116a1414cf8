#pragma once
// One group of workers: the places its workers stock (inputs: shelves and machine inputs of the
// stations tagged with the group's tag) and the places they fetch from (outputs: every tray in
// the scene that gives out a kind some input of the group takes). Workers ask it where to go; the
// manager's own position decides which input is "nearest", so all of a group's workers agree.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "stations/WorkPlace.h"

class StackCollector;

class WorkerManager : public Engine::Behaviour {
public:
    // Authored.
    std::string tagName;
    std::vector<Engine::Ref<ProductWorkPlace>> inputWorkPlaces;   // where workers put products
    std::vector<Engine::Ref<ProductWorkPlace>> outputWorkPlaces;  // where workers take products

    // An active output place whose container holds products, drawn uniformly; none when there is
    // none.
    ProductWorkPlace* GetOutputWorkPlace(Engine::RandomGenerator& random = Engine::Random::Generator()) const;
    // The active input place with room whose kind is a key of IDs, nearest the manager; the
    // earlier place wins a tie; none when none qualifies.
    ProductWorkPlace* GetNearestInputWorkPlace(const std::map<int, int>& IDs) const;
    // The same for the kinds a carrier holds now, without building the map of them.
    ProductWorkPlace* GetNearestInputWorkPlace(const StackCollector& carrier) const;
    // The active output place with products nearest the manager; none when there is none.
    ProductWorkPlace* GetNearestOutputWorkPlace() const;

    // Fills both lists from the scene under `sceneRoot`: the input places on objects tagged
    // tagName (and their descendants), then every output place whose kind one of those inputs
    // takes; both sorted by their objects' names. Run when the map is built.
    void GetNecessaryComponents(Engine::Transform* sceneRoot);

private:
    template <typename Takes>
    ProductWorkPlace* NearestInput(Takes takes) const;

    // Reused by GetOutputWorkPlace so a draw allocates nothing.
    mutable std::vector<ProductWorkPlace*> candidates;
};
