/*
 * Plays whole scenarios through ScenarioRunner and checks the outcome, the message and the
 * recorded history. Make parses the scenario text against the shared test maps, RunOptions sends
 * the save into a temporary folder, and Run returns Passed, Failed or Malformed. The tests cover a
 * chain of purchases across a restart, the wording of failures, maps that are absent or broken,
 * and button presses that may be blocked by something drawn on top. The first test also follows
 * the recorder's data into the JSON report and its plot.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/ReportPlot.h"
#include "app/ScenarioRunner.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "state/GameManager.h"
#include "state/map/MapFile.h"
#include "support/TempDir.h"

using namespace Aisles;
namespace fs = std::filesystem;

namespace {
// Used as the scenario's folder in Make, so a mapFile given there is a bare file name inside it.
const std::string kMaps = std::string(AISLES_SOURCE_DIR) + "/tests/scenarios/maps";

// The folder belongs to the caller's TempDir, which must outlive the run. Logging is off because
// the tests read runner.Message() instead.
Options RunOptions(const TempDir& dir) {
    Options o;
    o.headless = true;
    o.saveDir = (dir.path / "save").string();
    o.logLevel = "off";
    return o;
}

// "t.json" is only a label for messages; no such file is read.
Scenario Make(const std::string& body) {
    return ParseScenario(body, "t.json", kMaps);
}

// Looks up the id of a named entry in the map file itself, so that tests need not repeat ids. The
// entry has to exist, because the result of Find is dereferenced directly.
std::string IdOf(const std::string& map, const std::string& entry) {
    std::ifstream in(kMaps + "/" + map);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return Maps::ParseMap(text, map).Find(entry)->uniqueId;
}
}  // namespace

// A chain bought across a restart, with enough play after it for periodic samples.
TEST(ScenarioRun, RecordsPurchasesRestartsAndTheTimeline) {
    TempDir dir;
    // The purse starts at 100; zone_a costs 20 and zone_b 50, which leaves 30 with 70 spent. The
    // wait of 21 s is longer than two sampling periods, so it must cross at least two 10 s marks
    // wherever it begins.
    ScenarioRunner runner(Make(R"({"mapFile": "chain.json", "store": {"COIN": 100}, "steps": [
        {"walk": "zone_a"}, {"stand": 1.5},
        {"restart": true},
        {"walk": "zone_b"}, {"stand": 1.5}, {"wait": 21},
        {"expect": {"counter": {"purchases": 2}, "summary": {"coin": 30, "zonesBought": 2}}}]})"),
                          RunOptions(dir));
    ASSERT_EQ(runner.Run(), ScenarioRunner::Outcome::Passed) << runner.Message();
    const RunRecorder& rec = runner.Recorder();

    ASSERT_EQ(rec.Purchases().size(), 2u);
    ASSERT_EQ(rec.Restarts().size(), 1u);
    const auto& a = rec.Purchases()[0];
    const auto& b = rec.Purchases()[1];
    EXPECT_EQ(a.zone, "zone_a");
    EXPECT_EQ(a.id, IdOf("chain.json", "zone_a"));
    EXPECT_EQ(a.price, 20);
    EXPECT_EQ(b.zone, "zone_b");
    EXPECT_EQ(b.price, 50);
    // Times run on across the restart.
    EXPECT_LT(a.time, rec.Restarts()[0]);
    EXPECT_LT(rec.Restarts()[0], b.time);

    const auto& samples = rec.Samples();
    ASSERT_GE(samples.size(), 4u);
    // The first sample is taken at time 0 and shows the preset purse before anything is bought.
    EXPECT_EQ(samples.front().time, 0);
    EXPECT_EQ(samples.front().coin, 100);
    // Strictly increasing times also rule out two samples at the same moment, such as a closing
    // sample that repeats a periodic one.
    for (size_t i = 1; i < samples.size(); ++i) EXPECT_GT(samples[i].time, samples[i - 1].time) << i;
    // Periodic samples land on the 10 s marks of the run's clock.
    int onMarks = 0;
    // The small addition lifts a time that rounding left just below a mark, such as 9.9999999,
    // over it; otherwise its remainder would be almost 10. The 0.02 s window is a little wider
    // than a 1/60 s frame. The start is excluded because its remainder is 0 too.
    for (const auto& s : samples) onMarks += s.time > 0 && std::fmod(s.time + 1e-6, 10.0) < 0.02;
    EXPECT_GE(onMarks, 2);
    const auto& last = samples.back();
    EXPECT_EQ(last.coin, 30);
    // Spending must add up over both sides of the restart: 20 before it and 50 after.
    EXPECT_EQ(last.spent, 70);
    EXPECT_EQ(last.zonesBought, 2);
    EXPECT_EQ(runner.Summary().coin, 30);

    nlohmann::ordered_json report = rec.ToJson(runner.Summary());
    EXPECT_EQ(report["summary"]["zonesBought"], 2);
    EXPECT_EQ(report["timeline"].size(), samples.size());
    EXPECT_EQ(report["purchases"][1]["zone"], "zone_b");
    // The plot is drawn from the same JSON that goes into the report, so the labels prove that
    // names and prices survive the conversion.
    const std::string svg = RenderReportSvg(report);
    EXPECT_NE(svg.find("zone_a (20)"), std::string::npos);
    EXPECT_NE(svg.find("zone_b (50)"), std::string::npos);
    EXPECT_NE(svg.find("class=\"restart\""), std::string::npos);

    // The "out" folder does not exist yet, so Write has to create it. It also leaves run.svg
    // beside the report.
    const fs::path reportPath = dir.path / "out" / "run.json";
    std::string error;
    ASSERT_TRUE(rec.Write(reportPath.string(), runner.Summary(), error)) << error;
    EXPECT_TRUE(fs::exists(dir.path / "out" / "run.svg"));
    std::ifstream in(reportPath);
    EXPECT_EQ(nlohmann::json::parse(in)["purchases"].size(), 2u);
}

TEST(ScenarioRun, FailuresNameTheStepWhatWasExpectedAndWhatWasFound) {
    struct Case {
        const char* steps;
        // Most mistakes in a step show up during play and count as Failed. A name in braces in a
        // store key is different: it must be an entry of the map, so an unknown one makes the
        // scenario Malformed.
        ScenarioRunner::Outcome outcome;
        // All of these must appear in the one message. The first case has two wrong expectations
        // in one step and wants both reported, along with the step's note in square brackets. The
        // second wants the store key with {zone_a} replaced by the entry's id.
        std::vector<std::string> mentions;
    } cases[] = {
        {R"([{"wait": 0.1}, {"expect": {"store": {"COIN": 5}, "active": {"zone_a": false}}, "note": "why"}])",
         ScenarioRunner::Outcome::Failed,
         {"t.json: steps[1] (expect)", "store COIN: expected 5, found 150",
          "active zone_a: expected false, found true", "[why]"}},
        {R"([{"expect": {"store": {"BUY_ZONE_REMAINNING_PRICE_COUNT{zone_a}": 100}}}])",
         ScenarioRunner::Outcome::Failed,
         {"steps[0] (expect)", "BUY_ZONE_REMAINNING_PRICE_COUNT" + IdOf("one-zone-100.json", "zone_a"),
          "expected 100, found absent"}},
        {R"([{"walk": "nowhere"}])",
         ScenarioRunner::Outcome::Failed,
         {"steps[0] (walk)", "no object named \"nowhere\""}},
        {R"([{"walk": "shelf_a"}])", ScenarioRunner::Outcome::Failed, {"\"shelf_a\" is not active"}},
        {R"([{"walk": "zone_a", "timeout": 0.1}])",
         ScenarioRunner::Outcome::Failed,
         {"did not reach \"zone_a\""}},
        {R"([{"press": "zone_a"}])",
         ScenarioRunner::Outcome::Failed,
         {"steps[0] (press)", "is not a button"}},
        {R"([{"press": "CarButton"}])", ScenarioRunner::Outcome::Failed, {"\"CarButton\" is not on screen"}},
        {R"([{"expect": {"count": {"zone_a": 1}}}])",
         ScenarioRunner::Outcome::Failed,
         {"holds no container"}},
        {R"([{"expect": {"sounding": {"Trumpet": true}}}])",
         ScenarioRunner::Outcome::Failed,
         {"no sound named"}},
        {R"([{"expect": {"store": {"X{nowhere}": 1}}}])",
         ScenarioRunner::Outcome::Malformed,
         {"steps[0] (expect)", "no entry named \"nowhere\""}},
    };
    for (const Case& c : cases) {
        // A new save folder per case, so that the preset of 150 coins does not meet an older
        // store.
        TempDir dir;
        ScenarioRunner runner(
            Make(std::string(R"({"mapFile": "one-zone-100.json", "store": {"COIN": 150}, "steps": )") +
                 c.steps + "}"),
            RunOptions(dir));
        // EXPECT instead of ASSERT, so one wrong case does not hide the ones after it.
        EXPECT_EQ(runner.Run(), c.outcome) << c.steps << "\n" << runner.Message();
        for (const std::string& m : c.mentions)
            EXPECT_NE(runner.Message().find(m), std::string::npos)
                << "missing: " << m << "\nin: " << runner.Message();
    }
}

TEST(ScenarioRun, MissingMapFileIsMalformedBeforeAnythingStarts) {
    TempDir dir;
    ScenarioRunner runner(Make(R"({"mapFile": "no-such-map.json", "steps": [{"wait": 1}]})"),
                          RunOptions(dir));
    EXPECT_EQ(runner.Run(), ScenarioRunner::Outcome::Malformed);
    EXPECT_NE(runner.Message().find("no-such-map.json"), std::string::npos) << runner.Message();
    // No store file in the save folder shows that the map was checked before the game opened its
    // saves.
    EXPECT_FALSE(fs::exists(dir.path / "save" / "prefs.sqlite"));
}

// The scenario's own map is part of the scenario: a map that is no JSON, or whose entries do not
// hold together, is the scenario's mistake, told with the file its author wrote.
TEST(ScenarioRun, ABrokenMapOfTheScenarioIsMalformed) {
    struct Case {
        const char* map;
        // In the first case the number starts at column 12 and its last character is at column 16.
        // In the second, entries count from 0, so the zone "z" after the mart is entries[1].
        const char* mentions;
    } cases[] = {
        {R"({"format": 1e999})", "broken.json: not valid JSON: line 1, column 16: number out of range"},
        {R"({"format": 1, "map": 0, "floor": {"min": [-5, -5], "max": [5, 5]}, "player": {"position": [0, 0, 0]},
            "entries": [{"name": "m", "kind": "Mart", "position": [0, 0, 0]},
                        {"name": "z", "kind": "UnlockFeatureZone", "id": "00000000000000000000000000000009",
                         "position": [1, 0, 1], "params": {"price": 5, "conditions": ["nowhere"]}}]})",
         R"(broken.json: entries[1] "z": params.conditions[0]: no entry is named "nowhere")"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::ofstream(dir.path / "broken.json") << c.map;
        // The temporary folder is passed as the scenario's folder instead of kMaps, because the
        // map must lie inside it.
        ScenarioRunner runner(ParseScenario(R"({"mapFile": "broken.json", "steps": [{"wait": 1}]})", "t.json",
                                            dir.path.string()),
                              RunOptions(dir));
        EXPECT_EQ(runner.Run(), ScenarioRunner::Outcome::Malformed) << runner.Message();
        EXPECT_NE(runner.Message().find(c.mentions), std::string::npos) << runner.Message();
    }
}

// Presses go through the event system at the button's centre, so whatever is drawn over the
// button takes them instead.
TEST(ScenarioRun, PressClicksTheButtonUnlessSomethingCoversIt) {
    namespace UI = Engine::UI;
    // Both rounds build the same button; only the second adds an object over it, so the cover
    // alone accounts for the different outcome.
    for (bool covered : {false, true}) {
        TempDir dir;
        // clicks and built are captured by reference, so they are declared before the runner and
        // outlive it.
        int clicks = 0;
        bool built = false;
        auto build = [&] {
            // The callback has to bear being called many times: it builds nothing until the
            // GameManager exists and has started a map, and nothing again once built is set.
            if (built || !GameManager::Ins() || GameManager::Ins()->MapsStarted() == 0) return true;
            built = true;
            Engine::GameObject* root = Engine::GameObject::Create("TestCanvas");
            auto* canvas = root->AddComponent<UI::Canvas>();
            // The canvas has to lie above the game's own, or a press could be reported as covered
            // in the round that expects a click.
            canvas->sortingOrder = 500;
            canvas->FitToScreen();
            auto place = [&](const char* name) {
                // Objects made here share a parent and a size and get no position of their own, so
                // a second one lies exactly over the first, its centre included.
                Engine::GameObject* go = Engine::GameObject::Create(name, root->transform());
                auto* r = go->AddComponent<UI::RectTransform>();
                r->SetSizeDelta({200, 100});
                go->AddComponent<UI::Image>();
                return go;
            };
            place("TestButton")->AddComponent<UI::Button>()->onClick.Add([&clicks] { ++clicks; });
            // Added after the button, so it is drawn later and takes the press. It has an Image
            // but no Button, which shows that a plain picture is enough to block.
            if (covered) place("Cover");
            return true;
        };
        ScenarioRunner runner(Make(R"({"mapFile": "one-zone-100.json", "steps": [
            {"wait": 0.1}, {"press": "TestButton"}]})"),
                              RunOptions(dir), build);
        ScenarioRunner::Outcome outcome = runner.Run();
        if (covered) {
            EXPECT_EQ(outcome, ScenarioRunner::Outcome::Failed);
            EXPECT_NE(runner.Message().find("is covered by \"Cover\""), std::string::npos)
                << runner.Message();
            // The press must not reach the button at all; a failure reported after the click had
            // gone through would not be enough.
            EXPECT_EQ(clicks, 0);
        } else {
            EXPECT_EQ(outcome, ScenarioRunner::Outcome::Passed) << runner.Message();
            EXPECT_EQ(clicks, 1);
        }
    }
}
