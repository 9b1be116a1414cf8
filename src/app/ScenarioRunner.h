#pragma once
// Plays a scenario on the game: presets first (a data folder built around the scenario's map
// file, store values written before the first start), then the steps in order, in fixed 1/60 s
// frames. The player is moved only through the stick input and buttons are pressed only through
// the UI event system, as a person would; nothing else in the game is touched.
#include <functional>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/RunRecorder.h"
#include "app/Scenario.h"

namespace Engine {
class GameObject;
}

namespace Aisles {

class ScenarioRunner {
public:
    enum class Outcome { Passed, Failed, Malformed };

    // `base` carries the run's save folder and the other command-line options; the scenario's
    // presets replace its map, seed and data folder. `afterFrame` runs after every frame (the
    // window front end draws there) and returns false to stop the run.
    ScenarioRunner(Scenario scenario, Options base, std::function<bool()> afterFrame = {});
    ~ScenarioRunner();

    Outcome Run();
    // Why the run failed or could not start; names the file and the step.
    const std::string& Message() const { return message; }
    // The last game's summary, taken after its quit.
    const RunSummary& Summary() const { return summary; }
    const RunRecorder& Recorder() const { return recorder; }

    // Finds an object by name in the loaded scenes, inactive ones too; "a/b" is the object b
    // somewhere under an object a.
    static Engine::GameObject* FindObject(const std::string& path);

private:
    bool Prepare();
    // `message` with the copied map's path replaced by the scenario's own mapFile.
    std::string AsAuthored(const std::string& message, const std::string& dataDir) const;
    bool StartGame();
    void StopGame();
    void Frame();
    bool WaitForPlay();
    bool RunStep(const ScenarioStep& step);
    bool Walk(const ScenarioStep& step);
    void SetAdverts(const std::string& mode);
    bool Press(const ScenarioStep& step);
    bool Expect(const ScenarioStep& step);
    bool Until(const ScenarioStep& step);
    // The checks that do not hold now, each as "subject name: expected X, found Y".
    std::vector<std::string> FailedChecks(const std::vector<Check>& checks);
    bool Fail(const ScenarioStep* step, const std::string& problem);
    std::string ExpandKey(const std::string& key, std::string& problem) const;

    Scenario scenario;
    Options options;
    std::function<bool()> afterFrame;
    std::unique_ptr<Game> game;
    RunRecorder recorder;
    RunSummary summary;
    std::string message;
    bool malformed = false;
    bool stopped = false;
    double realTime = 0;
    // The device clock stands still at its start plus this many seconds (clock steps move it).
    double deviceClockSeconds = 0;
    std::vector<std::pair<std::string, std::string>> entryIds;  // map entry name -> identity
};

}  // namespace Aisles
