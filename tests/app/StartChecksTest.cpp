// What the game checks before anything plays: a broken map stops the start (exit 1) naming the
// file, the entry and the problem, a map that does not exist is a usage error (exit 2), and a
// stored map index without its file falls back to map 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "app/FirstScene.h"
#include "characters/ProductCatalogue.h"
#include "platform/store/PrefsStore.h"
#include "state/CatalogueLoader.h"
#include "state/map/MapFile.h"
#include "state/map/MapKinds.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace Aisles;
namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

namespace {

// What one whole run of the game leaves behind: its exit code and everything it wrote to the two
// output streams.
struct RunResult {
    int rc = 0;
    std::string out, err;
};

// Runs the game in this process as if from a command line. The program name is inserted before the
// pointers are taken, because argv points into the strings of args and a later insertion could
// move them. Both captures end before the result is returned, so the test's own output is not
// swallowed.
RunResult RunAisles(std::vector<std::string> args) {
    args.insert(args.begin(), "aisles");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    RunResult r;
    r.rc = RunApp(static_cast<int>(argv.size()), argv.data());
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

// A file that cannot be opened yields an empty string, which the JSON parse in the callers then
// rejects.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A data folder of the shipped catalogues and settings with a map 0 of our own.
struct DataFolder {
    // Members are initialised in the order they are declared, so the folder has to come before the
    // two paths built from it.
    TempDir dir;
    fs::path data = dir.path / "data";
    fs::path save = dir.path / "save";

    explicit DataFolder(const std::string& map0) {
        const fs::path shipped = fs::path(AISLES_SOURCE_DIR) / "data";
        // Creates the data folder along with maps, which the links and the map file below need as
        // their parent.
        fs::create_directories(data / "maps");
        for (const char* folder : {"catalogue", "settings"})
            fs::create_directory_symlink(shipped / folder, data / folder);
        // The temporary stream closes at the end of the statement, so the map is completely
        // written before Start can read it. It is the only file in maps, which is what makes every
        // other map index one without a file.
        std::ofstream(data / "maps" / "map0.json") << map0;
    }
    RunResult Start(std::vector<std::string> more = {}) {
        // With zero seconds a run is about the checks at start. Extra arguments go behind these,
        // so a test can give --seconds again with its own value. Repeated calls on one DataFolder
        // share the same save folder.
        std::vector<std::string> args{"--headless", "--log-level", "off",        "--seconds",  "0",
                                      "--data-dir", data.string(), "--save-dir", save.string()};
        args.insert(args.end(), more.begin(), more.end());
        return RunAisles(args);
    }
};

// Returns a reference into the map, so a case can change the entry in place. Adding to the entries
// may move them and leave the reference dangling, which is why cases that duplicate an entry copy
// it first.
ojson& Entry(ojson& map, const std::string& name) {
    for (ojson& e : map["entries"])
        if (e["name"] == name) return e;
    // An entry renamed in the shipped map ends the test here instead of leaving a case that
    // changes nothing.
    throw std::runtime_error("map0 has no entry " + name);
}
// Builds a new list of the entries to keep, in their old order, and replaces the old one after the
// loop has finished reading it. Starting from an explicit array means that removing everything
// leaves an empty list rather than null.
void Remove(ojson& map, const std::function<bool(const ojson&)>& which) {
    ojson kept = ojson::array();
    for (const ojson& e : map["entries"])
        if (!which(e)) kept.push_back(e);
    map["entries"] = kept;
}

// Every kind the game registers, over the shipped product catalogue.
class MapChecksTest : public TestSupport::EngineTest {
protected:
    // The kinds live in one registry shared by the whole process, so it is emptied before
    // registering and again in TearDown. ValidateMap looks entries up by these kinds, and the
    // upgrade case also needs the catalogue behind them.
    void SetUp() override {
        EngineTest::SetUp();
        Maps::MapKinds::Clear();
        const std::string data = std::string(AISLES_SOURCE_DIR) + "/data";
        RegisterMapKinds(std::make_shared<ProductCatalogue>(ProductCatalogueLoader::Load(data)),
                         CatalogueLoader::Load(data).maps);
    }
    void TearDown() override {
        Maps::MapKinds::Clear();
        EngineTest::TearDown();
    }
};

}  // namespace

// Damages a copy of the shipped map in one way per case and expects the matching refusal. The map
// stays in memory throughout; nothing is built from it.
TEST_F(MapChecksTest, ABrokenMapIsRefusedBeforeAnythingIsBuiltNamingTheEntryAndTheProblem) {
    const std::string shipped = ReadText(fs::path(AISLES_SOURCE_DIR) / "data/maps/map0.json");
    struct Case {
        const char* what;
        // Edits the parsed map in place. A braced single string such as {"zone_nowhere"} becomes a
        // JSON array of one element, which is why the expected messages speak of conditions[0].
        std::function<void(ojson&)> change;
        // Searched for as a part of the whole text, so most cases can leave out the entry's index
        // and survive a reordering of the shipped map.
        std::string message;  // after "map0.json: " (and the entry's index)
    };
    // The cases follow the ways a map can go wrong: too many or too few of a kind, references to
    // nothing or to an entry of the wrong kind, loops, shared ids and empty lists. The loop case
    // changes one zone only, so it relies on zone_juice_shelf already waiting for zone_juicer,
    // directly or through others.
    const Case cases[] = {
        {"two marts",
         [](ojson& m) {
             // A real copy, taken before the list grows. Only its name is changed, so that the
             // number of marts is what is complained about.
             ojson second = Entry(m, "mart");
             second["name"] = "mart_2";
             m["entries"].push_back(second);
         },
         R"(entries[0] "mart": kind: a map has one Mart entry, this one has 2)"},
        {"no mart", [](ojson& m) { Remove(m, [](const ojson& e) { return e["kind"] == "Mart"; }); },
         "entries: a map needs one Mart entry and has none"},
        {"a missing condition zone",
         [](ojson& m) { Entry(m, "zone_juice_shelf")["params"]["conditions"] = {"zone_nowhere"}; },
         R"("zone_juice_shelf": params.conditions[0]: no entry is named "zone_nowhere")"},
        {"a condition naming a shelf",
         [](ojson& m) { Entry(m, "zone_juice_shelf")["params"]["conditions"] = {"shelf_milk"}; },
         R"("zone_juice_shelf": params.conditions[0]: "shelf_milk" is a StoreShelf, not an UnlockFeatureZone)"},
        {"an upgrader naming no upgrade of the catalogue",
         [](ojson& m) { Entry(m, "up_juicer_speed")["params"]["upgrade"] = "map0_rocket_speed"; },
         R"("up_juicer_speed": params: upgrade: "map0_rocket_speed" is not an upgrade ID of catalogue/upgrades.json)"},
        {"a condition cycle",
         [](ojson& m) { Entry(m, "zone_juicer")["params"]["conditions"] = {"zone_juice_shelf"}; },
         R"("zone_juicer": params.conditions: the zones wait for each other in a loop)"},
        {"a missing desk", [](ojson& m) { Entry(m, "till_cashier")["params"]["desk"] = "till_9"; },
         R"("till_cashier": params: desk: no entry is named "till_9")"},
        {"a desk that is a shelf",
         [](ojson& m) { Entry(m, "till_cashier")["params"]["desk"] = "shelf_milk"; },
         R"("till_cashier": params: desk: "shelf_milk" is a StoreShelf, not a CashierDesk)"},
        {"a missing tutorial target",
         [](ojson& m) { Entry(m, "apple_crate")["params"]["tutorial"]["target"] = "shelf_nowhere"; },
         R"("apple_crate": params: tutorial: target: no entry is named "shelf_nowhere")"},
        {"a slot of a missing station",
         [](ojson& m) {
             // Braces holding only pairs that start with a string become a JSON object, while {0,
             // 0, 0} becomes an array.
             m["entries"].push_back({{"name", "slot_x"},
                                     {"kind", "ProductSlot"},
                                     {"position", {0, 0, 0}},
                                     {"params", {{"station", "oven_9"}}}});
         },
         R"("slot_x": params: station: no entry is named "oven_9")"},
        {"lockedBy naming a shelf", [](ojson& m) { Entry(m, "juicer")["lockedBy"] = "shelf_milk"; },
         R"("juicer": lockedBy: "shelf_milk" is a StoreShelf, not an UnlockFeatureZone)"},
        {"two entries sharing an id", [](ojson& m) { Entry(m, "till_2")["id"] = Entry(m, "till")["id"]; },
         R"("till_2": id: is used by an earlier entry)"},
        {"no entries", [](ojson& m) { m["entries"] = ojson::array(); },
         "entries: must list at least one entry"},
        {"empty thresholds", [](ojson& m) { Entry(m, "customers")["params"]["thresholds"] = ojson::array(); },
         R"("customers": params: thresholds: must list at least one amount of coins)"},
        {"no spawn", [](ojson& m) { Remove(m, [](const ojson& e) { return e["kind"] == "CustomerSpawn"; }); },
         R"("customers": kind: customers need at least one CustomerSpawn entry, and the map has none)"},
        {"no exit", [](ojson& m) { Remove(m, [](const ojson& e) { return e["kind"] == "CustomerExit"; }); },
         R"("customers": kind: customers need at least one CustomerExit entry)"},
        {"no shelves",
         [](ojson& m) {
             // Only what customers need besides shelves.
             ojson kept = ojson::array();
             // An entry has one kind, so the inner loop keeps it once at most. Locked entries are
             // dropped too, since the zones they name in lockedBy are not among the kept kinds and
             // would cause a different error first.
             for (const ojson& e : m["entries"])
                 for (const char* kind :
                      {"Mart", "CashierDesk", "CustomerManager", "CustomerSpawn", "CustomerExit"})
                     if (e["kind"] == kind && !e.contains("lockedBy")) kept.push_back(e);
             // The till's tutorial follows the crate's, which goes with the shelves' goods.
             for (ojson& e : kept)
                 if (e.contains("params") && e["params"].contains("tutorial"))
                     e["params"]["tutorial"].erase("after");
             // Replaced only now, because the loop above was still reading the old list.
             m["entries"] = kept;
         },
         R"("customers": kind: customers need at least one StoreShelf entry)"},
        {"two worker slots at one station",
         [](ojson& m) {
             // The copy keeps the station of the original, so both slots claim apple_crate. The
             // message has to name the later slot as the offender and the earlier one as the
             // holder.
             ojson second = Entry(m, "apple_crate_worker_slot");
             second["name"] = "apple_crate_worker_slot_2";
             m["entries"].push_back(second);
         },
         R"("apple_crate_worker_slot_2": params.station: "apple_crate" already has the worker slot "apple_crate_worker_slot")"},
        {"a worker of a missing group",
         [](ojson& m) { Entry(m, "shelf_worker")["params"]["group"] = "crew_9"; },
         R"("shelf_worker": params: group: no entry is named "crew_9")"},
        {"a group stocking a missing shelf",
         [](ojson& m) { Entry(m, "crew_shelves")["params"]["stations"] = {"shelf_nowhere"}; },
         R"("crew_shelves": params: stations: no entry is named "shelf_nowhere")"},
    };
    // The unchanged map must pass first. Otherwise a case could be refused for a fault that was
    // there all along; an exception here fails the test.
    Maps::ValidateMap(Maps::ParseMap(shipped, "map0.json"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed afresh for each case, so that changes do not pile up.
        ojson map = ojson::parse(shipped);
        c.change(map);
        try {
            // The changed map goes back to text and through the real reader, so reading and
            // checking are both exercised. An exception other than MapError is not caught below
            // and fails the test as well.
            Maps::ValidateMap(Maps::ParseMap(map.dump(2), "map0.json"));
            ADD_FAILURE() << "accepted";
        } catch (const Maps::MapError& e) {
            const std::string what = e.what();
            // Position 0 means that the message must begin with the file's name, not merely
            // contain it.
            EXPECT_EQ(what.rfind("map0.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

// The check runs at start, with or without --map: the game exits 1 with the message.
TEST(StartChecks, ABrokenMapStopsTheStartWithItsMessage) {
    ojson map = ojson::parse(ReadText(fs::path(AISLES_SOURCE_DIR) / "data/maps/map0.json"));
    // The same loop of zones as in the case table, this time met by the whole program instead of
    // by ValidateMap alone.
    Entry(map, "zone_juicer")["params"]["conditions"] = {"zone_juice_shelf"};
    DataFolder folder(map.dump(2));
    // Without --map the game picks the map itself, with it the player does; a broken file has to
    // end both runs alike.
    for (bool explicitMap : {false, true}) {
        RunResult r =
            folder.Start(explicitMap ? std::vector<std::string>{"--map", "0"} : std::vector<std::string>{});
        EXPECT_EQ(r.rc, 1) << r.err;
        // The full path is expected here, followed by the start of the entry's place. The index is
        // left open, and the next check looks for the entry's name and problem.
        EXPECT_NE(r.err.find("aisles: " + (folder.data / "maps/map0.json").string() + ": entries["),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(R"("zone_juicer": params.conditions: the zones wait for each other)"),
                  std::string::npos)
            << r.err;
    }
}

// Numbers beyond any range and nesting without end are refused by the reader itself, naming the
// place, before any field is looked at.
TEST(MapChecks, AMapTooDeepOrWithANumberOutOfRangeIsNamedToo) {
    const std::string shipped = ReadText(fs::path(AISLES_SOURCE_DIR) / "data/maps/map0.json");
    // Works on the text because neither value could be carried by a parsed map. The search must
    // succeed, so the shipped file has to keep the exact spelling "format": 1.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = shipped;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The columns can be counted. The value begins in column 13, so the five characters of 1e999
    // end in column 17. The first bracket is also in column 13 and the 64th in column 76; with the
    // map's own outer object that makes 65 levels, one more than allowed, and reading stops there.
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {replaced("\"format\": 1", "\"format\": 1e999"),
         "not valid JSON: line 2, column 17: number out of range '1e999'"},
        {replaced("\"format\": 1", "\"format\": " + std::string(300000, '[') + std::string(300000, ']')),
         "not valid JSON: line 2, column 76: nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        try {
            // Parsing alone must throw, so no kinds need to be registered for this test.
            Maps::ParseMap(c.text, "map0.json");
            ADD_FAILURE() << "accepted";
        } catch (const Maps::MapError& e) {
            EXPECT_NE(std::string(e.what()).find("map0.json: " + c.message), std::string::npos) << e.what();
        }
    }
}

TEST(StartChecks, AMapWithoutItsFileIsAUsageErrorWhenAskedForAndMapZeroWhenStored) {
    DataFolder folder(ReadText(fs::path(AISLES_SOURCE_DIR) / "data/maps/map0.json"));
    // Only map0.json exists in the folder, so index 1 asks for a file that is not there.
    RunResult asked = folder.Start({"--map", "1"});
    EXPECT_EQ(asked.rc, 2);
    EXPECT_NE(asked.err.find("--map 1: there is no such map (no file " +
                             (folder.data / "maps/map1.json").string() + ")"),
              std::string::npos)
        << asked.err;

    // Either index lacks a file. Both rounds use the same save folder, and the second overwrites
    // the stored number of the first.
    for (int stored : {1, 2}) {
        SCOPED_TRACE(stored);
        {
            // The store is committed and closed in its own scope, so the game finds the value on
            // disk and opens the folder after this store has let go of it.
            Engine::PrefsStore store;
            ASSERT_TRUE(store.Open(folder.save));
            store.SetInt("CURRENT_MAP", stored);
            store.Commit();
            store.Close();
        }
        // No --map here, so the stored index decides. The run gets a second to play, and its
        // printed result must report map 0.
        RunResult r = folder.Start({"--seconds", "1"});
        EXPECT_EQ(r.rc, 0) << r.err;
        EXPECT_NE(r.out.find("\"map\":0,"), std::string::npos) << r.out;
    }
}
