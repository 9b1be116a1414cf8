#pragma once
// Watches a run from the game's own notifications and writes the run report (--report): the
// summary and a timeline of the purse, the money collected and spent on the map, customers served
// and zones bought, sampled every few seconds of game time and at every purchase, with every
// purchase and every served customer at its moment. It only listens: nothing in the game changes because it
// is there.
//
// One recorder can follow several games in turn (a scenario that restarts): attach it after each
// start and detach it before each quit; times keep counting on from the previous game's end.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"

class ThiefBot;

class CarCustomer;

namespace Aisles {

struct RunSummary;

class RunRecorder {
public:
    struct Sample {
        double time = 0;
        int coin = 0;
        int collected = 0;  // coins earned on the map so far (the map's stored total)
        int spent = 0;      // coins spent on the map so far
        int customersServed = 0;
        int zonesBought = 0;  // the map's progress
        int map = 0;
    };
    struct Purchase {
        double time = 0;
        int map = 0;
        std::string zone;
        std::string id;
        int price = 0;
    };
    // An upgrade level bought (by coins or an advert).
    struct UpgradeBought {
        double time = 0;
        int map = 0;
        std::string upgrade;  // its ID
        int level = 0;        // the level reached
        int price = 0;        // coins paid (0 for an advert)
    };

    // A car customer's visit: when it parked, its order and what it got, what it paid and how
    // long it still had to wait when it left (-1 while still parked).
    struct CarLine {
        int product = 0;
        int wanted = 0;
        int delivered = 0;
    };
    struct CarVisit {
        double arrival = 0;
        std::string car;
        std::vector<CarLine> order;
        double left = -1;
        int paid = 0;
        double timeLeft = -1;
        bool complete = false;
    };
    // A thief's visit: when it came, the desk it went for, how many pieces it ran off with and
    // how it ended ("caught", "escaped", or "running" when the game ended first).
    struct Thief {
        double time = 0;
        std::string desk;
        int pieces = 0;
        std::string outcome = "running";
        double stoleAt = -1;  // when it started running (-1: never had the pieces)
        double endedAt = -1;
    };

    // A stay on one map: when play started there, when its progress first read complete (-1:
    // not during the run) and when the game moved on to another map (-1: still there).
    struct MapStay {
        int map = 0;
        double arrived = 0;
        double completed = -1;
        double left = -1;
    };

    explicit RunRecorder(double sampleEvery = 10.0);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // Joins the frame loop of the game just started; samples at once.
    void Attach();
    // Takes a last sample and lets go; call before the game quits.
    void Detach();

    const std::vector<Sample>& Samples() const { return samples; }
    const std::vector<Purchase>& Purchases() const { return purchases; }
    const std::vector<UpgradeBought>& Upgrades() const { return upgrades; }
    const std::vector<double>& CustomerTimes() const { return customerTimes; }
    const std::vector<double>& Restarts() const { return restarts; }
    const std::vector<CarVisit>& Cars() const { return cars; }
    const std::vector<MapStay>& Maps() const { return stays; }
    // Visits whose every line was delivered.
    int CarOrdersServed() const;
    const std::vector<Thief>& Thieves() const { return thieves; }
    int ThievesWith(std::string_view outcome) const;
    int MoneyWarnings() const { return moneyWarnings; }
    // Writes of the purse (every payment and every credit).
    int PurseChanges() const { return purseChanges; }
    // Seconds of game time since the first attach.
    double Now() const;

    nlohmann::ordered_json ToJson(const RunSummary& summary) const;
    // The JSON report at `path` and its plot beside it (`path` with the extension .svg).
    bool Write(const std::string& path, const RunSummary& summary, std::string& error) const;
    static std::string PlotPathFor(const std::string& reportPath);

private:
    void OnFrameEnd();
    void WatchZones();
    void TakeSample();
    // A new map playing opens a stay; a complete map closes its stay's wait for completion.
    void WatchMaps();
    void OnCarArrived();
    void OnCarPaid(CarCustomer& car, int reward);
    void OnThiefSpawn(ThiefBot* thief);
    void OnThiefRuns();
    void OnThiefGone();
    void ForgetThief();

    double sampleEvery;
    double nextSample = 0;
    double timeOffset = 0;  // game time of the games before this one
    bool attached = false;
    bool everAttached = false;
    int hook = 0;
    const void* watchedScene = nullptr;
    std::vector<int> watchedZones;  // instance ids of zones already listened to
    Engine::Event<>::Token warningToken = 0;
    Engine::Event<>::Token coinToken = 0;
    uint64_t paidToken = 0;
    uint64_t carInToken = 0, carPaidToken = 0;
    std::vector<CarVisit> cars;
    uint64_t thiefSpawnToken = 0;
    Engine::Event<>::Token thiefRunsToken = 0;
    Engine::Event<>::Token thiefGoneToken = 0;
    Engine::Ref<ThiefBot> watchedThief;
    std::vector<Sample> samples;
    std::vector<MapStay> stays;
    int mapsStartedSeen = -1;
    Engine::Event<>::Token leavingToken = 0;
    std::vector<Purchase> purchases;
    std::vector<UpgradeBought> upgrades;
    uint64_t upgradeToken = 0;
    std::vector<double> customerTimes;
    std::vector<double> restarts;
    std::vector<Thief> thieves;
    int moneyWarnings = 0;
    int purseChanges = 0;
};

}  // namespace Aisles
