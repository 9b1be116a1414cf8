/*
 * Plays a parsed scenario against a real Game, frame by frame, and reports whether it passed,
 * failed or was malformed. Run first has Prepare build the data folder, resolve the names in store
 * keys and write the presets, since the game must find these in place when it starts. It then
 * starts the game, waits until a map is being played, carries out the steps in order and stops the
 * game. Helpers report failure through Fail, which leaves one message for the whole run, and game
 * time moves on through Frame. The game object is replaced by a restart step, while the frame
 * clock, the device clock offset, the stop flag and the recorder belong to the runner and outlive
 * it.
 */
#include "app/ScenarioRunner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/DeviceClock.h"
#include "audio/AudioManager.h"
#include "autoplay/StickWalker.h"
#include "characters/Character.h"
#include "characters/Player.h"
#include "characters/StackCollector.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/outside/LocalAdNetwork.h"
#include "platform/outside/OutsideServices.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "state/GameManager.h"
#include "state/map/MapFile.h"
#include "state/map/MapKinds.h"
#include "stations/Door.h"
#include "stations/ManufacturingMachine.h"
#include "stations/ProductContainer.h"

namespace Aisles {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// The fixed step of game time. RunStep turns seconds into frames with the same 60 per second, so
// the two must change together.
constexpr float kFrame = 1.0f / 60.0f;
// Loading a map shows the loading screen for a while (it waits for an app-open advert).
constexpr double kPlayStartLimit = 60.0;
// The pointer id of scenario presses, apart from the mouse (0) and fingers (1, 2, ...).
constexpr int kPressPointer = 90;

// Text with a fixed number of decimals for messages: 2.5 gives "2.50", and with digits 0 the limit
// 60.0 gives "60".
std::string Fixed(double v, int digits = 2) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(digits);
    s << v;
    return s.str();
}

// Depth first, children in order: a match deep under the first child wins over a direct second
// child of the same name. An object being destroyed is passed over as a match, so a replacement
// with its name can be found.
Engine::GameObject* FindUnder(Engine::Transform* t, const std::string& name) {
    for (Engine::Transform* c : t->Children()) {
        if (c->gameObject()->name() == name && !c->gameObject()->IsDestroying()) return c->gameObject();
        if (Engine::GameObject* found = FindUnder(c, name)) return found;
    }
    return nullptr;
}

// A null value stands for a store key that was not there, so a failed check reads "found absent"
// and not "found null".
std::string Found(const json& v) {
    return v.is_null() ? std::string("absent") : v.dump();
}
}  // namespace

ScenarioRunner::ScenarioRunner(Scenario s, Options base, std::function<bool()> after)
    : scenario(std::move(s)), options(std::move(base)), afterFrame(std::move(after)) {}

// Covers a runner that goes away with its game still up. After a finished Run the game is already
// gone and StopGame returns at once.
ScenarioRunner::~ScenarioRunner() {
    StopGame();
}

// Finds an object by a path such as "Shop/Shelf/Button". The parts need not be direct parent and
// child: each later part is searched at any depth under the one before. The first match of a part
// is final, so if that "Shop" has no "Shelf" the result is null, even when another "Shop" has one.
Engine::GameObject* ScenarioRunner::FindObject(const std::string& path) {
    Engine::Runtime& rt = Engine::Runtime::Get();
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        // For the last part slash is npos, and substr cuts the oversized length at the end of the
        // path. A path without a slash thus gives one part, the whole name.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    Engine::GameObject* found = nullptr;
    // The active scene comes first, so its object wins over one of the same name in the persistent
    // scene.
    for (Engine::Scene* scene : {rt.ActiveScene(), rt.PersistentScene()}) {
        for (Engine::GameObject* root : scene->Roots()) {
            if (root->IsDestroying()) continue;
            found = root->name() == parts[0] ? root : FindUnder(root->transform(), parts[0]);
            if (found) break;
        }
        if (found) break;
    }
    // A part that is not found makes found null, which ends the loop and becomes the result.
    for (size_t i = 1; found && i < parts.size(); ++i) found = FindUnder(found->transform(), parts[i]);
    return found;
}

// Returns false so that a caller can write "return Fail(...)". Without a step the message starts
// with the scenario's file name; with one, it starts with the step's place and ends with the
// author's note in brackets. A later call replaces the earlier message.
bool ScenarioRunner::Fail(const ScenarioStep* step, const std::string& problem) {
    message = (step ? step->where : scenario.file) + ": " + problem;
    if (step && !step->note.empty()) message += " [" + step->note + "]";
    return false;
}

// Replaces each "{...}" in a store key: with map 3, "LEVEL_{map}" becomes "LEVEL_3", and
// "{zone_a}" becomes the id of the map entry of that name. On a mistake it sets problem and
// returns an empty string, so callers must look at problem before they use the result. It reads
// entryIds, which Prepare has to fill first.
std::string ScenarioRunner::ExpandKey(const std::string& key, std::string& problem) const {
    std::string out;
    for (size_t i = 0; i < key.size(); ++i) {
        if (key[i] != '{') {
            out += key[i];
            continue;
        }
        size_t close = key.find('}', i);
        if (close == std::string::npos) {
            problem = "key \"" + key + "\" has a '{' without its '}'";
            return {};
        }
        std::string name = key.substr(i + 1, close - i - 1);
        // Jumps to the closing brace; the loop's own step then moves past it.
        i = close;
        // "{entry/role}": the identity the map derives for a part of the entry (a tutorial step).
        std::string role;
        if (const size_t slash = name.find('/'); slash != std::string::npos) {
            role = name.substr(slash + 1);
            name.resize(slash);
        }
        // Handled before the entries are searched, so "map" means the number even if an entry has
        // that name.
        if (name == "map") {
            out += std::to_string(scenario.map);
            continue;
        }
        // The first entry with the name is taken when several share it.
        auto it = std::find_if(entryIds.begin(), entryIds.end(), [&](auto& e) { return e.first == name; });
        if (it == entryIds.end()) {
            problem = "key \"" + key + "\": the map has no entry named \"" + name + "\"";
            return {};
        }
        // An empty id would silently drop out of the key and make it address some other store
        // value, so it is reported.
        if (it->second.empty()) {
            problem = "key \"" + key + "\": the entry \"" + name + "\" has no id";
            return {};
        }
        out += role.empty() ? it->second : DerivedStationId(it->second, role);
    }
    return out;
}

std::string ScenarioRunner::AsAuthored(const std::string& message, const std::string& dataDir) const {
    // The scenario's map runs as a copy in the save folder; messages name the file its author wrote.
    const std::string copied = Maps::MapFilePath(scenario.map, dataDir);
    // rfind with position 0 tests whether the message begins with the copied path. Only then is
    // that beginning swapped for the author's path; the rest, such as the place within the file,
    // is kept.
    if (scenario.mapFile.empty() || message.rfind(copied, 0) != 0) return message;
    return scenario.mapFile + message.substr(copied.size());
}

// Sets everything up before a Game exists. The malformed flag is raised where the scenario itself
// is at fault, such as a missing file or an unknown entry name; trouble with the save folder or
// the store leaves it down, and Run then reports Failed instead of Malformed.
bool ScenarioRunner::Prepare() {
    options.map = scenario.map;
    options.seed = scenario.seed;
    std::error_code ec;
    if (!scenario.dataDir.empty()) {
        if (!fs::is_directory(scenario.dataDir)) {
            malformed = true;
            return Fail(nullptr, "dataDir: the folder '" + scenario.dataDir + "' does not exist");
        }
        options.dataDir = scenario.dataDir;
    }
    if (!scenario.mapFile.empty()) {
        if (!fs::is_regular_file(scenario.mapFile)) {
            malformed = true;
            return Fail(nullptr, "mapFile: the file '" + scenario.mapFile + "' does not exist");
        }
        // A data folder of our own inside the save folder: the shipped data, with the scenario's
        // map standing in for map N.
        const fs::path base = ResolveDataDir(options);
        const fs::path data = fs::path(options.saveDir) / "scenario-data";
        // Clears what an earlier run left here, because the links and copies below fail when their
        // target already exists. The links themselves are removed, not the shipped data they point
        // to.
        fs::remove_all(data, ec);
        fs::create_directories(data / "maps", ec);
        if (ec) return Fail(nullptr, "cannot make the folder '" + data.string() + "': " + ec.message());
        for (const auto& item : fs::directory_iterator(base, ec)) {
            // "maps" stays a real folder of this run, so the copies below do not land in the
            // shipped data. It holds just the scenario's map and its otherMaps.
            if (item.path().filename() == "maps") continue;
            fs::create_directory_symlink(fs::absolute(item.path()), data / item.path().filename(), ec);
            if (ec) return Fail(nullptr, "cannot link '" + item.path().string() + "': " + ec.message());
        }
        fs::copy_file(scenario.mapFile, data / "maps" / ("map" + std::to_string(scenario.map) + ".json"), ec);
        if (ec) {
            malformed = true;
            return Fail(nullptr, "mapFile: cannot copy '" + scenario.mapFile + "': " + ec.message());
        }
        for (const auto& [index, file] : scenario.otherMaps) {
            if (!fs::is_regular_file(file)) {
                malformed = true;
                return Fail(nullptr, "otherMaps: the file '" + file + "' does not exist");
            }
            // copy_file does not overwrite, so an index that repeats, or equals the scenario's own
            // map number, ends in the error below.
            fs::copy_file(file, data / "maps" / ("map" + std::to_string(index) + ".json"), ec);
            if (ec) {
                malformed = true;
                return Fail(nullptr, "otherMaps: cannot copy '" + file + "': " + ec.message());
            }
        }
        // From here on the game and the later lookups use the assembled folder. StartGame also
        // relies on it to recognise errors about the copied map.
        options.dataDir = data.string();
    }

    // Store keys may name map entries ("BUY_ZONE_REMAINNING_PRICE_COUNT{zone_a}").
    const std::string dataDir = ResolveDataDir(options);
    // With no file for this map the entry list stays empty: "{map}" still works, and a key that
    // names an entry is reported as a mistake.
    if (fs::exists(Maps::MapFilePath(scenario.map, dataDir))) {
        try {
            for (const Maps::MapEntry& e : Maps::LoadMapFile(scenario.map, dataDir).entries)
                entryIds.emplace_back(e.name, e.uniqueId);
        } catch (const Maps::MapError& e) {
            // The scenario's own map (or data folder) is broken: a mistake in the scenario.
            malformed = true;
            return Fail(nullptr, AsAuthored(e.what(), dataDir));
        }
    }
    std::string problem;
    for (auto& [key, value] : scenario.store) {
        // The expanded key replaces the written one in place, so the presets below are stored
        // under the final names.
        key = ExpandKey(key, problem);
        if (!problem.empty()) {
            malformed = true;
            return Fail(nullptr, "store: " + problem);
        }
    }
    for (ScenarioStep& step : scenario.steps)
        for (Check& check : step.checks)
            if (check.subject == Check::Subject::Store) {
                // Expanded once here, so FailedChecks can compare names directly each time it
                // looks, and a wrong name is reported before the game starts.
                check.name = ExpandKey(check.name, problem);
                if (!problem.empty()) {
                    malformed = true;
                    return Fail(&step, problem);
                }
            }

    // Presets go into the store before the game first opens it.
    fs::create_directories(options.saveDir, ec);
    Engine::PrefsStore store;
    Engine::PrefsOpenResult opened = store.Open(options.saveDir);
    if (!opened) return Fail(nullptr, opened.error);
    // The JSON type picks the stored type: 5 is written as an integer, 5.0 as a float, and a value
    // that is no number as text.
    for (const auto& [key, value] : scenario.store) {
        if (value.is_number_integer())
            store.SetInt(key, value.get<int32_t>());
        else if (value.is_number())
            store.SetFloat(key, value.get<float>());
        else
            store.SetString(key, value.get<std::string>());
    }
    // Committed and closed before StartGame creates the Game, which opens the store in the same
    // save folder itself.
    store.Commit();
    store.Close();
    return true;
}

// Plays one frame. The real time keeps growing across restarts, and once the callback returns
// false the stop flag stays set; loops look at it before they ask for another frame.
void ScenarioRunner::Frame() {
    realTime += kFrame;
    game->Tick(kFrame, realTime);
    if (afterFrame && !afterFrame()) stopped = true;
}

// Used for the first start and again by a restart step. On success the game is already playing a
// map, so a step can act at once.
bool ScenarioRunner::StartGame() {
    game = std::make_unique<Game>(options);
    std::string error;
    if (!game->Start(error)) {
        // Dropped here so that StopGame does not ask for a summary from, or quit, a game that
        // never started.
        game.reset();
        // The scenario's own map was copied in as map N: a problem in it is the scenario's mistake,
        // told with the file the author wrote.
        if (!scenario.mapFile.empty() &&
            error.rfind(Maps::MapFilePath(scenario.map, options.dataDir), 0) == 0) {
            malformed = true;
            error = AsAuthored(error, options.dataDir);
        }
        return Fail(nullptr, error);
    }
    // Set again at each start, so clock steps made before a restart still hold after it.
    DeviceClock::StandAt(deviceClockSeconds);
    // Attached before the first frame is played, so what happens while the map loads is recorded
    // too. StopGame detaches it again.
    recorder.Attach();
    return WaitForPlay();
}

bool ScenarioRunner::WaitForPlay() {
    // Counted from the game's present time, so a restarted game gets the full limit as well.
    const double limit = game->gameSeconds() + kPlayStartLimit;
    while (!stopped) {
        GameManager* gm = GameManager::Ins();
        if (gm && gm->MapsStarted() > 0) return true;
        if (game->gameSeconds() > limit)
            return Fail(nullptr, "map " + std::to_string(scenario.map) + " did not start playing within " +
                                     Fixed(kPlayStartLimit, 0) + " s");
        Frame();
    }
    return Fail(nullptr, "stopped before the map started playing");
}

// The order matters: the recorder lets go and the summary is taken while the game still exists.
// After a restart the summary is that of the latest game. Calling it with no game does nothing.
void ScenarioRunner::StopGame() {
    if (!game) return;
    recorder.Detach();
    summary = game->Summary();
    game->Quit();
    game.reset();
}

// Malformed can come from Prepare or from the first start. A restart step that fails counts as
// Failed whatever its cause, as the scenario was already being played by then.
ScenarioRunner::Outcome ScenarioRunner::Run() {
    if (!Prepare()) return malformed ? Outcome::Malformed : Outcome::Failed;
    bool ok = StartGame();
    if (!ok && malformed) return Outcome::Malformed;
    for (size_t i = 0; ok && i < scenario.steps.size(); ++i) {
        ok = RunStep(scenario.steps[i]);
        // Steps cut short by a stop return true, and this turns that into a failure. It applies
        // even when the stop came on the last frame of the last step.
        if (ok && stopped) ok = Fail(&scenario.steps[i], "the run was stopped");
    }
    StopGame();
    return ok ? Outcome::Passed : Outcome::Failed;
}

bool ScenarioRunner::RunStep(const ScenarioStep& step) {
    // Rounds to whole frames: 0.5 s is 30 frames, 0.01 s is 0.6 and becomes 1, and 0.004 s is 0.24
    // and plays none.
    auto frames = [this](double seconds) {
        const long n = std::lround(seconds * 60.0);
        for (long i = 0; i < n && !stopped; ++i) Frame();
    };
    switch (step.kind) {
        case ScenarioStep::Kind::Walk:
            return Walk(step);
        case ScenarioStep::Kind::Stand:
            // Letting go of the stick is what sets standing apart from waiting: a wait leaves the
            // stick as the step before it left it.
            Engine::Input::ClearVirtualStick();
            frames(step.seconds);
            return true;
        case ScenarioStep::Kind::Wait:
            frames(step.seconds);
            return true;
        case ScenarioStep::Kind::Stick:
            if (step.stick.x == 0 && step.stick.y == 0)
                Engine::Input::ClearVirtualStick();
            else
                Engine::Input::SetVirtualStick(step.stick);
            // The stick is not released afterwards, so the player keeps moving through a following
            // wait or until step. A stand, a walk or a stick step of zero ends it.
            frames(step.seconds);
            return true;
        case ScenarioStep::Kind::Press:
            return Press(step);
        case ScenarioStep::Kind::Expect:
            return Expect(step);
        case ScenarioStep::Kind::Until:
            return Until(step);
        case ScenarioStep::Kind::Adverts:
            SetAdverts(step.adverts);
            return true;
        case ScenarioStep::Kind::Clock:
            // Steps add up: two of 3600 put the clock 7200 seconds ahead. The sum is kept for the
            // next start.
            deviceClockSeconds += step.seconds;
            DeviceClock::StandAt(deviceClockSeconds);
            return true;
        case ScenarioStep::Kind::Restart:
            StopGame();
            // A player's restart resumes on the stored map, which a map car may have changed.
            options.map.reset();
            if (StartGame()) return true;
            // StartGame has already left its own reason in message, so this puts the step's place
            // in front of it and keeps the reason.
            message = step.where + ": the game did not start again: " + message;
            return false;
    }
    return true;
}

void ScenarioRunner::SetAdverts(const std::string& mode) {
    // Rewarded adverts from now on: always there and quick, watched to the end or closed halfway
    // ("cancel"), or never there ("none"). One is loaded at once so the next ask finds it.
    Engine::LocalAdNetwork& network = Engine::OutsideServices::LocalAds();
    // Starts from the present settings, so fields not set below keep their values.
    Engine::AdFormatBehaviour b = network.Settings().rewarded;
    b.fillRate = mode == "none" ? 0.0f : 1.0f;
    b.failureRate = 0;
    b.displayFailureRate = 0;
    b.latencyMin = b.latencyMax = 0.1f;
    b.length = 2.0f;
    b.closeEarlyRate = mode == "cancel" ? 1.0f : 0.0f;
    network.SetBehaviour(Engine::AdFormat::Rewarded, b);
    // Without an AdManager the new behaviour still applies, but nothing is loaded ahead.
    if (API::Ads::AdManager* ads = API::Ads::AdManager::Ins())
        network.Load(Engine::AdFormat::Rewarded, ads->curSetting.REWARD_ID_MEDIATOR);
}

// Steers the player to an object through the virtual stick, planning on the navigation mesh. The
// target must exist and be active at the start. Without follow the goal is the place where the
// object stood then, even if it moves later.
bool ScenarioRunner::Walk(const ScenarioStep& step) {
    Engine::GameObject* target = FindObject(step.target);
    if (!target) return Fail(&step, "there is no object named \"" + step.target + "\"");
    if (!target->activeInHierarchy()) return Fail(&step, "\"" + step.target + "\" is not active");
    Player* player = Engine::Runtime::Get().FindObjectOfType<Player>();
    if (!player) return Fail(&step, "there is no player in the scene");
    Engine::NavMeshSurface* surface = Engine::NavMeshSurface::Active();
    if (!surface) return Fail(&step, "the map has no navigation mesh to walk on");

    StickWalker walker;
    Engine::Vector3 goal = target->transform()->position();
    // A frame may destroy the object, so it is held by handle and asked for anew each round; the
    // raw pointer is not used once frames are played.
    const Engine::Ref<Engine::GameObject> followed(target);
    const double deadline = game->gameSeconds() + step.timeout;
    while (!stopped) {
        if (step.follow) {
            // A followed object that leaves play (a thief caught or gone) ends the chase.
            Engine::GameObject* now = followed.Get();
            if (!now || !now->activeInHierarchy()) break;
            goal = now->transform()->position();
        }
        walker.SetTarget(goal, step.radius);
        walker.Update(surface->World().Mesh(), player->transform()->position(), kFrame);
        // Tested before the frame is played, so no further frame passes once the walker reports
        // arrival.
        if (walker.HasArrived()) break;
        if (walker.IsUnreachable()) {
            // Released on each way out of the loop, so the player is not left running when the
            // walk is over.
            Engine::Input::ClearVirtualStick();
            return Fail(&step, "no path leads to \"" + step.target + "\"");
        }
        if (game->gameSeconds() > deadline) {
            Engine::Input::ClearVirtualStick();
            // The distance is measured on the ground, leaving out height: an offset of (3, 2, 4)
            // is told as 5.00 away.
            Engine::Vector3 d = goal - player->transform()->position();
            return Fail(&step, "did not reach \"" + step.target + "\" within " + Fixed(step.timeout, 1) +
                                   " s (still " + Fixed(std::sqrt(d.x * d.x + d.z * d.z)) + " away)");
        }
        Frame();
    }
    Engine::Input::ClearVirtualStick();
    return true;
}

// Clicks a button the way a pointer would, through the event system. The checks run from existence
// to visibility to interactability, so the message names the first thing that stands in the way.
bool ScenarioRunner::Press(const ScenarioStep& step) {
    Engine::GameObject* go = FindObject(step.target);
    if (!go) return Fail(&step, "there is no object named \"" + step.target + "\"");
    auto* button = go->GetComponent<Engine::UI::Button>();
    if (!button) return Fail(&step, "\"" + step.target + "\" is not a button");
    if (!go->activeInHierarchy()) return Fail(&step, "the button \"" + step.target + "\" is not on screen");
    if (!button->IsInteractable())
        return Fail(&step, "the button \"" + step.target + "\" is not interactable");
    auto* rect = go->GetComponent<Engine::UI::RectTransform>();
    if (!rect) return Fail(&step, "\"" + step.target + "\" has no rectangle to press");
    Engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 40) and (300,
    // 100) give (200, 70).
    const Engine::Vector2 at{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};

    // The press goes where a finger would land: something drawn over the button takes it instead.
    Engine::UI::EventSystem& events = Engine::UI::EventSystem::Current();
    Engine::GameObject* hit = events.Raycast(at);
    bool onButton = false;
    // Climbs from the hit object to its parents, because the ray may land on a label or picture
    // inside the button, and that still counts as the button.
    for (Engine::Transform* t = hit ? hit->transform() : nullptr; t && !onButton; t = t->parent())
        onButton = t->gameObject() == go;
    if (!onButton)
        return Fail(&step, "the button \"" + step.target + "\" at (" + Fixed(at.x, 0) + ", " +
                               Fixed(at.y, 0) + ") is covered by " +
                               (hit ? "\"" + hit->name() + "\"" : std::string("nothing")));
    bool clicked = false;
    auto token = button->onClick.Add([&clicked] { clicked = true; });
    // The click may close the screen the button is on: hold it by handle across the frames.
    Engine::Ref<Engine::UI::Button> pressed(button);
    // Down and up each get a frame of their own, so the game sees a press and then a release.
    events.QueuePointerDown(kPressPointer, at);
    Frame();
    events.QueuePointerUp(kPressPointer, at);
    Frame();
    // The listener writes to a local variable, so it must come off before this method returns. If
    // the click destroyed the button there is nothing left to remove it from.
    if (Engine::UI::Button* still = pressed.Get()) still->onClick.Remove(token);
    if (!clicked) return Fail(&step, "the button \"" + step.target + "\" did not take the click");
    return true;
}

// Checks the present moment without playing a frame, and lists each failed check on its own line
// rather than stopping at the first.
bool ScenarioRunner::Expect(const ScenarioStep& step) {
    const std::vector<std::string> failures = FailedChecks(step.checks);
    if (failures.empty()) return true;
    std::string all = "at " + Fixed(recorder.Now()) + " s";
    for (const std::string& f : failures) all += "\n  " + f;
    return Fail(&step, all);
}

bool ScenarioRunner::Until(const ScenarioStep& step) {
    // Checked before every frame, so the step ends on the first frame where everything holds.
    const double deadline = game->gameSeconds() + step.timeout;
    while (!stopped) {
        const std::vector<std::string> failures = FailedChecks(step.checks);
        // Looked at before the deadline, so checks that come true on the very frame that passes
        // the limit still end the step well.
        if (failures.empty()) return true;
        if (game->gameSeconds() > deadline) {
            std::string all =
                "still not so after " + Fixed(step.timeout, 1) + " s, at " + Fixed(recorder.Now()) + " s";
            for (const std::string& f : failures) all += "\n  " + f;
            return Fail(&step, all);
        }
        Frame();
    }
    // Reached when the run was stopped; Run reports that as the step's failure.
    return true;
}

// Returns one line for each check that does not hold, so an empty list means success. Each case
// either fills found or sets problem; a problem fails the check without comparing, so a missing
// object is never taken for a null value.
std::vector<std::string> ScenarioRunner::FailedChecks(const std::vector<Check>& checks) {
    std::vector<std::string> failures;
    const RunSummary now = game->Summary();
    for (const Check& check : checks) {
        json found;
        std::string problem;
        switch (check.subject) {
            case Check::Subject::Store: {
                // A key that is not in the store leaves found null, which is how a scenario can
                // expect a key to be absent.
                for (const Engine::PrefsEntry& e : Engine::PlayerPrefs::Store().Snapshot()) {
                    if (e.key != check.name) continue;
                    std::visit([&found](const auto& v) { found = v; }, e.value);
                }
                break;
            }
            case Check::Subject::Active:
            case Check::Subject::Scale:
            case Check::Subject::Count:
            case Check::Subject::Obstacles:
            case Check::Subject::Text:
            case Check::Subject::ManufactureTime:
            case Check::Subject::DoorInside:
            case Check::Subject::DoorOpen: {
                Engine::GameObject* go = FindObject(check.name);
                Door* door = go ? go->GetComponentInChildren<Door>(true) : nullptr;
                if (!go) {
                    problem = "there is no object named \"" + check.name + "\"";
                } else if (check.subject == Check::Subject::DoorInside ||
                           check.subject == Check::Subject::DoorOpen) {
                    if (!door)
                        problem = "\"" + check.name + "\" holds no door";
                    else if (check.subject == Check::Subject::DoorInside)
                        found = door->NumInside();
                    else
                        found = door->Openness();
                } else if (check.subject == Check::Subject::Active) {
                    found = go->activeInHierarchy();
                } else if (check.subject == Check::Subject::Scale) {
                    // Only x is compared, so a scale check says nothing about an object stretched
                    // along y or z.
                    found = go->transform()->localScale().x;
                } else if (check.subject == Check::Subject::Text) {
                    // The object's own text comes first, then one below it, so a check can name a
                    // button and read its label.
                    auto* text = go->GetComponent<Engine::UI::Text>();
                    if (!text) text = go->GetComponentInChildren<Engine::UI::Text>(true);
                    if (!text)
                        problem = "\"" + check.name + "\" shows no text";
                    else
                        found = std::string(text->text());
                } else if (check.subject == Check::Subject::ManufactureTime) {
                    auto* machine = go->GetComponentInChildren<ManufacturingMachine>(true);
                    if (!machine)
                        problem = "\"" + check.name + "\" holds no machine";
                    else
                        found = machine->timeManufacture;
                } else if (check.subject == Check::Subject::Obstacles) {
                    // In force: every obstacle under the object enabled and in the scene.
                    std::vector<Engine::NavMeshObstacle*> obstacles;
                    go->GetComponentsInChildren(obstacles, true);
                    // Starts false for an empty list, and one obstacle out of force is enough to
                    // make the result false.
                    bool all = !obstacles.empty();
                    for (auto* o : obstacles) all = all && o->isActiveAndEnabled();
                    if (obstacles.empty())
                        problem = "\"" + check.name + "\" has no navigation obstacles";
                    else
                        found = all;
                } else {
                    // Tries in turn: a container on the object, a container below it, the
                    // collector of a character, then a collector below it. A character with a
                    // container beneath it is therefore counted by that container.
                    auto* container = go->GetComponent<ProductContainer>();
                    if (!container) container = go->GetComponentInChildren<ProductContainer>(true);
                    // A character counts what it carries; a car's load bed what is on it.
                    auto* character = container ? nullptr : go->GetComponent<Character>();
                    StackCollector* carried = character ? character->Collector() : nullptr;
                    if (!container && !carried) carried = go->GetComponentInChildren<StackCollector>(true);
                    if (container)
                        found = container->ProductCount();
                    else if (carried)
                        found = carried->Count();
                    else
                        problem = "\"" + check.name + "\" holds no container and carries nothing";
                }
                break;
            }
            case Check::Subject::Summary: {
                // Goes through the summary's own JSON, so the check name has to be one of its
                // top-level keys; at() throws on any other.
                const json sum = json::parse(now.ToJson());
                found = sum.at(check.name);
                break;
            }
            case Check::Subject::Counter:
                // The names exclude one another, so at most one line sets found.
                if (check.name == "moneyWarnings") found = recorder.MoneyWarnings();
                if (check.name == "purchases") found = static_cast<int>(recorder.Purchases().size());
                if (check.name == "purseChanges") found = recorder.PurseChanges();
                if (check.name == "thievesCome") found = static_cast<int>(recorder.Thieves().size());
                if (check.name == "thievesCaught") found = recorder.ThievesWith("caught");
                if (check.name == "thievesEscaped") found = recorder.ThievesWith("escaped");
                break;
            case Check::Subject::Sounding: {
                Engine::AudioClipPtr clip =
                    AudioManager::Ins() ? AudioManager::Ins()->FindClip(check.name) : nullptr;
                // An unknown name is a problem of its own; otherwise a misspelt sound would pass a
                // check that expects silence.
                if (!clip) {
                    problem = "there is no sound named \"" + check.name + "\"";
                    break;
                }
                std::vector<Engine::AudioSourceComponent*> sources;
                Engine::Runtime::Get().FindObjectsOfType(sources);
                bool playing = false;
                // One playing source with this very clip is enough, wherever it is in the scene.
                for (auto* s : sources) playing = playing || (s->isPlaying() && s->clip() == clip);
                found = playing;
                break;
            }
            case Check::Subject::Analytics: {
                // Lines reach the file at the end of each frame, once the analytics service is up.
                int count = 0;
                // If the file is not there yet, no line is read and the count is 0, so an until
                // step can wait for the first event.
                std::ifstream in(fs::path(options.saveDir) / "analytics.jsonl");
                for (std::string line; std::getline(in, line);) {
                    // Parsing without exceptions turns a broken or half-written line into a value
                    // that is no object, and the line is skipped.
                    json record = json::parse(line, nullptr, false);
                    if (record.is_object() && record.value("record", "") == "event" &&
                        record.value("name", "") == check.name)
                        ++count;
                }
                found = count;
                break;
            }
        }
        const std::string what = std::string(SubjectName(check.subject)) + " " + check.name;
        if (!problem.empty())
            failures.push_back(what + ": " + problem);
        else if (!check.expected.Matches(found))
            failures.push_back(what + ": expected " + check.expected.Describe() + ", found " + Found(found));
    }
    return failures;
}

}  // namespace Aisles
