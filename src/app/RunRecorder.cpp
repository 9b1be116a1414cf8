/*
 * Turns game events and end-of-frame checks into lists of timestamped records, and writes those
 * lists out as JSON with an SVG plot beside it. Attach subscribes the handlers, the handlers
 * append or amend records, and ToJson reads the lists back without changing them. A thief, car
 * visit or map stay is appended first and completed by later events, with -1 standing for a moment
 * that has not come. Times are taken from Now, so the lists run on across restarts. Detach samples
 * and unsubscribes through the game's objects, so it has to run while they still exist.
 */
#include "app/RunRecorder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "app/ReportPlot.h"
#include "bots/ThievesController.h"
#include "characters/ProductData.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "progression/BuyZone.h"
#include "progression/CarCustomer.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "stations/CashierDesk.h"

namespace Aisles {

using json = nlohmann::ordered_json;

namespace {
// Falls back to map 0 when there is no GameManager, so a purchase or upgrade can still be
// recorded.
int CurrentMap() {
    return GameManager::Ins() ? GameManager::Ins()->CurrentMapIndex() : 0;
}
}  // namespace

// The interval must be above zero: TakeSample adds it in a loop until the next mark lies ahead,
// and a step of 0 would never get there. Zero and negative values become 10 seconds.
RunRecorder::RunRecorder(double sampleEvery) : sampleEvery(sampleEvery > 0 ? sampleEvery : 10.0) {}

RunRecorder::~RunRecorder() {
    if (attached) Detach();
}

// The offset holds the time of the games already finished. With 120 s played before a restart, 5 s
// into the next game reads 125. This relies on the engine clock starting over with each game.
double RunRecorder::Now() const {
    return timeOffset + Engine::Time::timeAsDouble();
}

void RunRecorder::Attach() {
    if (attached) return;
    // The offset is the moment the previous game was detached, so that is where the restart mark
    // goes. The first attach leaves no mark.
    if (everAttached) restarts.push_back(timeOffset);
    attached = everAttached = true;
    // Clearing the scene and the zone ids makes the next frame end search for zones again, because
    // a new game brings new zone objects that have no listener yet.
    watchedScene = nullptr;
    watchedZones.clear();
    hook = Engine::Runtime::Get().AddHook(Engine::FramePhase::EndOfFrame, [this] { OnFrameEnd(); });
    warningToken = DataManager::OnWarningMoneyEvent.Add([this] { ++moneyWarnings; });
    coinToken = DataManager::OnCoinChange.Add([this] { ++purseChanges; });
    // The number of entries in this list is also the served count in each sample, so it keeps
    // counting over restarts.
    paidToken = CashierDesk::OnCustomerPaid.Add([this](CashierDesk*) { customerTimes.push_back(Now()); });
    carInToken = CarCustomer::OnComeInEvent.Add([this] { OnCarArrived(); });
    carPaidToken =
        CarCustomer::OnPaidEvent.Add([this](CarCustomer& car, int reward) { OnCarPaid(car, reward); });
    // The event comes after the level has risen, so the price sits one entry below: reaching level
    // 2 reads entry 1. A level outside the table, or one not bought with coins, is recorded with
    // price 0.
    upgradeToken = UpgradeData::OnUpgrade.Add([this](UpgradeData* data) {
        if (!data) return;
        const int level = data->Level();
        int price = 0;
        if (level >= 1 && level <= static_cast<int>(data->UpgradeLevelDatas.size())) {
            const UpgradeLevel& paid = data->UpgradeLevelDatas[static_cast<size_t>(level - 1)];
            if (paid.UpgradeType == UpgradeType::Coin) price = paid.Cost;
        }
        upgrades.push_back({Now(), CurrentMap(), data->ID, level, price});
        TakeSample();
    });
    thiefSpawnToken = ThievesController::OnThiefSpawn.Add([this](ThiefBot* thief) { OnThiefSpawn(thief); });
    thiefRunsToken = ThievesController::OnThiefAppear.Add([this] { OnThiefRuns(); });
    // Closes the open stay at the moment of leaving. WatchMaps closes it too if the next start of
    // play finds it still open, and the test for a negative time keeps the earlier moment.
    leavingToken = GameManager::OnLeavingMap.Add([this] {
        if (!stays.empty() && stays.back().left < 0) stays.back().left = Now();
    });
    // No real count of started maps is -1, so the first WatchMaps of this game sees a change and
    // can open a stay even if the count equals the last game's.
    mapsStartedSeen = -1;
    TakeSample();
}

void RunRecorder::Detach() {
    if (!attached) return;
    // Sampled first, while the purse and map totals can still be read and before the offset moves.
    TakeSample();
    attached = false;
    Engine::Runtime::Get().RemoveHook(hook);
    DataManager::OnWarningMoneyEvent.Remove(warningToken);
    DataManager::OnCoinChange.Remove(coinToken);
    CashierDesk::OnCustomerPaid.Remove(paidToken);
    CarCustomer::OnComeInEvent.Remove(carInToken);
    CarCustomer::OnPaidEvent.Remove(carPaidToken);
    UpgradeData::OnUpgrade.Remove(upgradeToken);
    ThievesController::OnThiefSpawn.Remove(thiefSpawnToken);
    ThievesController::OnThiefAppear.Remove(thiefRunsToken);
    GameManager::OnLeavingMap.Remove(leavingToken);
    ForgetThief();
    // Must stay last: Now already contains the old offset, so anything timed after this line would
    // count the finished game twice until the clock starts over.
    timeOffset = Now();
}

int RunRecorder::ThievesWith(std::string_view outcome) const {
    return static_cast<int>(std::count_if(thieves.begin(), thieves.end(),
                                          [outcome](const Thief& t) { return t.outcome == outcome; }));
}

// One thief is followed at a time. If another spawns first, the earlier record keeps its "running"
// outcome and its listener is removed. The record and the watched thief are set together, so the
// last record belongs to the watched thief.
void RunRecorder::OnThiefSpawn(ThiefBot* thief) {
    ForgetThief();
    if (!thief) return;
    Thief record;
    record.time = Now();
    if (CashierDesk* desk = thief->StealDesk()) record.desk = desk->gameObject()->name();
    thieves.push_back(record);
    watchedThief = thief;
    thiefGoneToken = thief->OnDisapear.Add([this] { OnThiefGone(); });
}

// The event does not say which thief runs, so it is taken to be the watched one. The pieces are
// counted now, as the thief sets off; without a bag the count stays 0.
void RunRecorder::OnThiefRuns() {
    ThiefBot* thief = watchedThief.Get();
    if (!thief || thieves.empty()) return;
    thieves.back().stoleAt = Now();
    if (StackCollector* bag = thief->Collector()) thieves.back().pieces = bag->Count();
}

// The outcome is read before the thief is let go, since ForgetThief clears the reference this
// needs.
void RunRecorder::OnThiefGone() {
    ThiefBot* thief = watchedThief.Get();
    if (thief && !thieves.empty()) {
        thieves.back().outcome = thief->IsCaught() ? "caught" : "escaped";
        thieves.back().endedAt = Now();
    }
    ForgetThief();
}

void RunRecorder::ForgetThief() {
    // The pooled thief comes back for later thefts: this visit's listener goes with the visit.
    if (ThiefBot* thief = watchedThief.Get()) thief->OnDisapear.Remove(thiefGoneToken);
    watchedThief = nullptr;
    thiefGoneToken = 0;
}

// A periodic sample falls on the first frame end at or after its mark, so its time can be slightly
// later than the mark itself.
void RunRecorder::OnFrameEnd() {
    WatchZones();
    WatchMaps();
    if (Now() >= nextSample) TakeSample();
}

void RunRecorder::WatchZones() {
    // Zones come with the map scene; a new scene (or a changed one) is looked through once.
    Engine::Scene* scene = Engine::Runtime::Get().ActiveScene();
    if (scene == watchedScene) return;
    watchedScene = scene;
    std::vector<BuyZone*> zones;
    Engine::Runtime::Get().FindObjectsOfType(zones, true);
    for (BuyZone* zone : zones) {
        // Instance ids keep a zone from getting a second listener when the scene changes but the
        // zone is found again. A second listener would record each purchase twice.
        const int id = zone->GetInstanceID();
        if (std::find(watchedZones.begin(), watchedZones.end(), id) != watchedZones.end()) continue;
        watchedZones.push_back(id);
        Engine::Ref<BuyZone> ref(zone);
        zone->OnBought.Add(
            [this, ref] {
                // The zone is looked up again when the event fires, and nothing is recorded if it
                // is gone.
                BuyZone* z = ref.Get();
                if (!z) return;
                DataIdentifier* ident = z->Identifier();
                purchases.push_back({Now(), CurrentMap(), z->gameObject()->name(),
                                     ident ? ident->UniqueID : std::string(), z->originalPrice});
                // The purse drops at a purchase: the timeline shows it there, not at the next mark.
                TakeSample();
            },
            zone);
    }
}

// Compares the count of started maps with the last one seen, so replaying the same map also opens
// a new stay. A count of 0 opens none.
void RunRecorder::WatchMaps() {
    GameManager* game = GameManager::Ins();
    DataManager* data = DataManager::Ins();
    if (!game || !data) return;
    // Each start of play (the first map, a map car's, a restart's) opens a stay.
    if (game->MapsStarted() != mapsStartedSeen) {
        mapsStartedSeen = game->MapsStarted();
        if (mapsStartedSeen > 0) {
            if (!stays.empty() && stays.back().left < 0) stays.back().left = Now();
            stays.push_back({CurrentMap(), Now(), -1, -1});
        }
    }
    if (stays.empty()) return;
    // Completion is stamped once, at the first frame end where progress reads 1.0 or more. A map
    // already complete on arrival therefore gets the same time for both. A stay that has been left
    // is not completed afterwards.
    MapStay& stay = stays.back();
    if (stay.completed < 0 && stay.left < 0 && stay.map >= 0 && stay.map < data->MapCount() &&
        data->GetMapProgressPercent(stay.map) >= 1.0f)
        stay.completed = Now();
}

// The event carries no car, so the parked cars are searched. Visits are matched by object name,
// which means two cars parked at once need different names to be told apart.
void RunRecorder::OnCarArrived() {
    // Raised for a car that drives up and for one restored parked at load: the parked one that has
    // no open visit yet is the one that came.
    std::vector<CarCustomer*> found;
    Engine::Runtime::Get().FindObjectsOfType(found, false);
    for (CarCustomer* car : found) {
        if (!car->IsStaying()) continue;
        const std::string name = car->gameObject()->name();
        bool open = false;
        for (const CarVisit& v : cars) open = open || (v.car == name && v.left < 0);
        if (open) continue;
        CarVisit visit;
        visit.arrival = Now();
        visit.car = name;
        // Delivered amounts start at 0 here and are filled in by OnCarPaid. A line without a
        // product gets id -1.
        for (const auto& line : car->Requirements())
            if (line) visit.order.push_back({line->Product ? line->Product->ID : -1, line->TotalQuantity, 0});
        cars.push_back(std::move(visit));
    }
}

void RunRecorder::OnCarPaid(CarCustomer& car, int reward) {
    const std::string name = car.gameObject()->name();
    CarVisit* visit = nullptr;
    // The loop runs to the end, so the newest open visit with this name wins.
    for (CarVisit& v : cars)
        if (v.car == name && v.left < 0) visit = &v;
    if (!visit) {
        // Parked before the recorder joined (a restart): counted from now.
        cars.push_back({Now(), name, {}, -1, 0, -1, false});
        // Taken after the insertion, because growing the vector may move its elements and leave
        // older pointers dangling.
        visit = &cars.back();
    }
    // The order is rebuilt from the car's final state, replacing the zero deliveries noted on
    // arrival.
    visit->order.clear();
    for (const auto& line : car.Requirements())
        if (line)
            visit->order.push_back(
                {line->Product ? line->Product->ID : -1, line->TotalQuantity, line->CurrentQuantity});
    visit->left = Now();
    visit->paid = reward;
    // Clamped at 0 because a negative value means "unknown" here: a remainder of -0.02 would come
    // out as null in the report.
    visit->timeLeft = std::max(0.0f, car.StayingTimeRemaining());
    visit->complete = ProductRequirementHelper::IsMeetRequirements(car.Requirements());
}

int RunRecorder::CarOrdersServed() const {
    int n = 0;
    for (const CarVisit& v : cars) n += v.complete ? 1 : 0;
    return n;
}

// Also moves the next periodic mark past this moment. With a 10 s interval and the mark at 20, a
// purchase at 12.3 leaves it at 20, while a sample at 20.01 moves it to 30.
void RunRecorder::TakeSample() {
    Sample s;
    s.time = Now();
    s.customersServed = static_cast<int>(customerTimes.size());
    if (DataManager* data = DataManager::Ins()) {
        s.coin = data->Coin();
        const int map = GameManager::Ins() ? GameManager::Ins()->CurrentMapIndex() : 0;
        // With a map index out of range, just the purse and the served count are filled in; the
        // map's figures stay 0.
        if (map >= 0 && map < data->MapCount()) {
            s.collected = data->GetCoinEarnedInMap(map);
            s.spent = data->GetCoinUsedInMap(map);
            s.zonesBought = data->GetMapProgress(map);
            s.map = map;
        }
    }
    // Two samples at one moment (a detach right after a periodic sample) keep the later values.
    if (!samples.empty() && samples.back().time == s.time)
        samples.back() = s;
    else
        samples.push_back(s);
    while (nextSample <= s.time) nextSample += sampleEvery;
}

namespace {
// Report times to the millisecond: frames are 1/60 s, finer digits are float noise.
double Ms(double t) {
    // For example 1.016667 becomes 1016.667, rounds to 1017 and is reported as 1.017.
    return std::round(t * 1000.0) / 1000.0;
}
}  // namespace

// Builds the form that RenderReportSvg reads, so renaming a key here means changing the plot as
// well. Times that are still negative are written as null, so a reader need not know about -1.
json RunRecorder::ToJson(const RunSummary& summary) const {
    json report = json::object();
    // The summary supplies its own JSON text; parsing it nests it as an object, where the plain
    // text would become one long string.
    report["summary"] = json::parse(summary.ToJson());
    report["sampleEvery"] = sampleEvery;
    json timeline = json::array();
    for (const Sample& s : samples)
        timeline.push_back({{"time", Ms(s.time)},
                            {"coin", s.coin},
                            {"collected", s.collected},
                            {"spent", s.spent},
                            {"customersServed", s.customersServed},
                            {"zonesBought", s.zonesBought},
                            {"map", s.map}});
    report["timeline"] = std::move(timeline);
    json bought = json::array();
    for (const Purchase& p : purchases)
        bought.push_back(
            {{"time", Ms(p.time)}, {"map", p.map}, {"zone", p.zone}, {"id", p.id}, {"price", p.price}});
    report["purchases"] = std::move(bought);
    json levels = json::array();
    for (const UpgradeBought& u : upgrades)
        levels.push_back({{"time", Ms(u.time)},
                          {"map", u.map},
                          {"upgrade", u.upgrade},
                          {"level", u.level},
                          {"price", u.price}});
    report["upgrades"] = std::move(levels);
    json mapStays = json::array();
    for (const MapStay& m : stays)
        mapStays.push_back({{"map", m.map},
                            {"arrived", Ms(m.arrived)},
                            {"completed", m.completed < 0 ? json(nullptr) : json(Ms(m.completed))},
                            {"left", m.left < 0 ? json(nullptr) : json(Ms(m.left))}});
    report["maps"] = std::move(mapStays);
    json served = json::array();
    for (double t : customerTimes) served.push_back(Ms(t));
    report["customersServedAt"] = std::move(served);
    json carVisits = json::array();
    for (const CarVisit& v : cars) {
        json order = json::array();
        for (const CarLine& l : v.order)
            order.push_back({{"product", l.product}, {"wanted", l.wanted}, {"delivered", l.delivered}});
        carVisits.push_back({{"arrival", Ms(v.arrival)},
                             {"car", v.car},
                             {"order", std::move(order)},
                             {"left", v.left < 0 ? json(nullptr) : json(Ms(v.left))},
                             {"complete", v.complete},
                             {"paid", v.paid},
                             {"timeLeft", v.timeLeft < 0 ? json(nullptr) : json(Ms(v.timeLeft))}});
    }
    report["cars"] = std::move(carVisits);
    report["carOrdersServed"] = CarOrdersServed();
    report["moneyWarnings"] = moneyWarnings;
    json visits = json::array();
    for (const Thief& t : thieves) {
        json v = {{"time", Ms(t.time)}, {"desk", t.desk}, {"outcome", t.outcome}, {"pieces", t.pieces}};
        v["stoleAt"] = t.stoleAt < 0 ? json() : json(Ms(t.stoleAt));
        v["endedAt"] = t.endedAt < 0 ? json() : json(Ms(t.endedAt));
        visits.push_back(std::move(v));
    }
    report["thieves"] = std::move(visits);
    json restartTimes = json::array();
    for (double t : restarts) restartTimes.push_back(Ms(t));
    report["restarts"] = std::move(restartTimes);
    return report;
}

// Swaps the last extension, so "out/run.json" gives "out/run.svg"; a name without one has it
// added.
std::string RunRecorder::PlotPathFor(const std::string& reportPath) {
    return std::filesystem::path(reportPath).replace_extension(".svg").string();
}

// The plot is drawn from the same JSON that is saved, so the two agree. A folder that cannot be
// created is not reported here but shows up when the file fails to open.
bool RunRecorder::Write(const std::string& path, const RunSummary& summary, std::string& error) const {
    const json report = ToJson(summary);
    std::error_code ec;
    if (auto parent = std::filesystem::path(path).parent_path(); !parent.empty())
        std::filesystem::create_directories(parent, ec);
    auto writeFile = [&error](const std::string& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed before the test, so that a failure while flushing the last buffered bytes is
        // noticed too.
        out.close();
        if (!out) {
            error = "cannot write '" + file + "'";
            return false;
        }
        return true;
    };
    // If the JSON cannot be written the plot is not tried, and the error names the JSON file. If
    // the plot fails, the JSON stays on disk.
    return writeFile(path, report.dump(2) + "\n") && writeFile(PlotPathFor(path), RenderReportSvg(report));
}

}  // namespace Aisles
