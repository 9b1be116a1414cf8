#pragma once
// The built-in player brain behind `--autoplay`: it plays the mart as a person holding the joystick
// would. Each frame it looks at what is on screen (stations, their counts, the queue at each desk,
// the zones and their prices, the purse) and keeps one job at a time: walk to a place, stand in
// its area until the job is done, then pick the next. Jobs, most pressing first:
//   serve a desk where customers queue and no cashier works; buy the cheapest zone the purse
//   covers; collect a desk's money heap; put carried goods on the shelf or machine input that
//   takes them; fetch goods for the emptiest shelf customers want; keep each machine fed; throw
//   away goods nothing takes. Car customers: deliver what a parked car's order still lacks, fetching
//   it from a tray, and collect the reward once complete (tripled with an advert when adverts are
//   allowed); the ATM when idle and adverts are allowed; the map car once the map is complete.
// A thief running off with money comes before all of these (AutoPlayerThief.cpp): with the net out
// nothing else can be traded, so it chases the thief when it can reach it before the way out and
// otherwise waits where it stands; afterwards it steps out of any area it came into meanwhile
// (such an area only trades once left and entered again).
// Between jobs it may visit the upgrade screen (UpgradeShopper) and stand still while it buys,
// collects a map's income on the mart income screen whenever one is due (IncomeCollector), and,
// once the map has nothing left to sell, buys hats in the hat shop (HatShopper).
// It acts only through the virtual stick (StickWalker) and never writes the store or moves
// anything itself. Decisions depend on the scene alone (objects in creation order, no clocks), so
// a seed gives the same game every time.
#include <memory>
#include <string>
#include <vector>

#include "autoplay/HatShopper.h"
#include "autoplay/IncomeCollector.h"
#include "autoplay/StickWalker.h"
#include "autoplay/UpgradeShopper.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Engine {
class GameObject;
class NavMesh;
}  // namespace Engine
class Player;

class AutoPlayer {
public:
    enum class Job { None, Serve, Buy, Collect, Stock, Pick, Trash, Wait, Chase, Deliver, Atm, Travel };

    // useAdverts: it may watch rewarded adverts (the ATM, the tripled car reward).
    explicit AutoPlayer(bool useAdverts = false);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // One frame of dt seconds of game time; does nothing until a map with a player is loaded.
    void Tick(float dt);

    Job CurrentJob() const { return job; }
    static const char* JobName(Job job);
    // How many jobs were started so far (a cheap sign of progress for tests and logs).
    int JobCount() const { return jobCount; }
    const StickWalker& Walker() const { return walker; }
    const UpgradeShopper& Shopper() const { return shopper; }
    const HatShopper& Hats() const { return hats; }
    const IncomeCollector& Income() const { return income; }

    struct Seen;

private:
    struct Choice {
        Choice() = default;
        Choice(Job j, Engine::GameObject* at, int k = -1, Engine::GameObject* next = nullptr)
            : job(j), place(at), kind(k), then(next) {}
        Job job = Job::None;
        Engine::Ref<Engine::GameObject> place;  // the object whose trading area the job stands in
        int kind = -1;                          // the product kind a Pick or Stock is about
        Engine::Ref<Engine::GameObject> then;   // where a Pick's goods go afterwards
    };

    // The next job; fetchedFor is where the goods of a fetch just finished are meant to go.
    Choice Decide(const Engine::GameObject* fetchedFor) const;
    // Car customers and the map car: a job, or Job::None.
    Choice DecideCars() const;
    // The ATM, when there is nothing better to do and adverts may be watched.
    Choice DecideAtm() const;
    bool DoneCars(float standSeconds) const;
    // Presses the order screen's collect button when the parked car's order is complete.
    void TickCars(float dt);
    bool Done(float standSeconds) const;
    void Begin(const Choice& choice);
    // Between jobs: a visit to the upgrade screen when a level pays off better than saving for
    // the next zone. True when one starts.
    bool ShopForUpgrades();

    // The thief's part: true when it steered this frame (chasing, waiting with the net, stepping
    // out of an area that stayed dead), so the jobs wait.
    bool HandleThief(Player* player, const Engine::NavMesh& mesh, Engine::Vector3 at, float dt);
    // Where to walk to meet the running thief, if the player can get there before it is out.
    bool InterceptPoint(Player* player, Engine::Vector3 at, Engine::Vector3& meet) const;
    void NoteDeadAreas(Player* player);

    std::unique_ptr<Seen> seen;
    StickWalker walker;
    UpgradeShopper shopper;
    HatShopper hats;
    IncomeCollector income;
    Job job = Job::None;
    Engine::Ref<Engine::GameObject> place;
    Engine::Ref<Engine::GameObject> then;
    int kind = -1;
    float jobSeconds = 0;
    float standSeconds = 0;
    float thinkSeconds = 0;
    int jobCount = 0;
    bool useAdverts = false;
    float sinceAtm = 0;                        // game seconds since the ATM was last used
    bool triedTripled = false;                 // the parked car's tripled collect was pressed
    Engine::Ref<Engine::GameObject> pressing;  // a button pressed this frame, released the next
    // Thief handling.
    bool netWasOut = false;
    std::vector<Engine::Ref<Engine::GameObject>> deadAreas;  // entered with the net out, not left since
};
