/*
 * Calls RunApp inside the test process with a command line built from strings, and judges it by
 * its exit code and the files it writes. The scenario test expects 0 for a pass, 1 for an
 * expectation that fails, and 2 for a scenario or map that cannot be used. The second test seeds a
 * save folder, makes a plain timed run on it and reads the report back. Temporary folders keep the
 * runs apart from each other.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "platform/store/PrefsStore.h"
#include "support/TempDir.h"

using namespace Aisles;
namespace fs = std::filesystem;

namespace {
// Takes the arguments by value because RunApp wants writable char pointers. The pointers refer to
// the strings in args, so the program name has to be inserted first: a later insert could move the
// strings and leave the pointers dangling.
int RunAisles(std::vector<std::string> args) {
    args.insert(args.begin(), "aisles");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // Keeps the program's output out of the test log. The captures must be ended by the matching
    // GetCaptured calls, because gtest allows only one capture per stream at a time; the text
    // itself is dropped.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int rc = RunApp(static_cast<int>(argv.size()), argv.data());
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return rc;
}

// The temporary stream is closed at the end of the statement, so the file is complete when the
// function returns.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}
}  // namespace

TEST(RunApp, ScenarioExitCodesTellPassFailAndMistake) {
    // Its map beside it: a scenario's paths stay inside its own folder.
    const std::string map = "one-zone-100.json";
    // The map is found through the source folder set at build time, so the test does not depend on
    // the directory it is started from.
    const fs::path shippedMap = fs::path(AISLES_SOURCE_DIR) / "tests/scenarios/maps" / map;
    struct Case {
        const char* name;
        std::string text;
        // The pass and fail cases differ only in the expected COIN: the store is preset to 7, so
        // expecting 7 gives 0 and expecting 8 gives 1.
        int rc;
    } cases[] = {
        {"pass",
         R"({"mapFile": ")" + map +
             R"(", "store": {"COIN": 7}, "steps": [{"expect": {"store": {"COIN": 7}}}]})",
         0},
        {"fail",
         R"({"mapFile": ")" + map +
             R"(", "store": {"COIN": 7}, "steps": [{"expect": {"store": {"COIN": 8}}}]})",
         1},
        {"mistake", R"({"steps": [{"walk": 3}]})", 2},
        {"unreadable", "", 2},
        {"outside its folder", R"({"mapFile": "../../../../etc/passwd", "steps": [{"wait": 1}]})", 2},
        {"a broken map", R"({"mapFile": "broken.json", "steps": [{"wait": 1}]})", 2},
    };
    for (const Case& c : cases) {
        // A new folder per case, so no case starts with a save left by the one before.
        TempDir dir;
        fs::copy_file(shippedMap, dir.path / map);
        // Well-formed JSON with a fault in its content: the zone has a condition named "nowhere",
        // and no entry has that name. It is written for all cases but used only by "a broken map".
        std::ofstream(dir.path / "broken.json")
            << R"({"format": 1, "map": 0, "floor": {"min": [-5, -5], "max": [5, 5]},
            "player": {"position": [0, 0, 0]}, "entries": [{"name": "m", "kind": "Mart", "position": [0, 0, 0]},
            {"name": "z", "kind": "UnlockFeatureZone", "id": "00000000000000000000000000000009",
             "position": [1, 0, 1], "params": {"price": 5, "conditions": ["nowhere"]}}]})";
        const fs::path file = dir.path / (std::string(c.name) + ".json");
        // The "unreadable" case never gets its file, so --scenario points at a path that does not
        // exist. Converting to std::string compares the text instead of the pointers.
        if (c.name != std::string("unreadable")) Write(file, c.text);
        EXPECT_EQ(RunAisles({"--headless", "--log-level", "off", "--save-dir", (dir.path / "save").string(),
                             "--scenario", file.string()}),
                  c.rc)
            << c.name;
    }
}

TEST(RunApp, ReportAndPlotAreWrittenForAPlainRun) {
    TempDir dir;
    const fs::path report = dir.path / "report.json";
    {
        // A purse the default would not give, so the summary must come from the run's own store.
        Engine::PrefsStore store;
        // Seeded through the same store class and folder that the run will use. It is committed
        // and closed before the run opens it.
        ASSERT_TRUE(store.Open(dir.path / "save"));
        store.SetInt("COIN", 777);
        store.Commit();
        store.Close();
    }
    ASSERT_EQ(RunAisles({"--headless", "--log-level", "off", "--seconds", "25", "--save-dir",
                         (dir.path / "save").string(), "--report", report.string()}),
              0);
    std::ifstream in(report);
    nlohmann::json r = nlohmann::json::parse(in);
    // The whole 25 seconds must be accounted for, although the last periodic mark is at 20.
    EXPECT_DOUBLE_EQ(r["summary"]["seconds"].get<double>(), 25.0);
    // The start, the 10 s and 20 s marks, and the end.
    ASSERT_EQ(r["timeline"].size(), 4u);
    // Entries 0 to 3 are the samples at 0, 10, 20 and 25 s, so index 2 is the 20 s mark.
    EXPECT_DOUBLE_EQ(r["timeline"][2]["time"].get<double>(), 20.0);
    EXPECT_EQ(r["summary"]["coin"], 777);
    // Nothing is bought or collected in this run, so the purse at the end is still the seeded 777.
    EXPECT_EQ(r["timeline"][3]["coin"], 777);
    // The plot has no option of its own here: asking for report.json also puts report.svg beside
    // it.
    EXPECT_TRUE(fs::exists(dir.path / "report.svg"));
}
