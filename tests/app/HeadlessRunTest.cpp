/*
 * Plays a headless Game by hand through Start, a run of Tick calls and Quit, then looks at what it
 * leaves behind. One test plays the same seed into two save folders and compares the stores entry
 * by entry. The other points the save folder at an impossible place and expects a logged error
 * while the frames go on. Time is passed in as fixed steps of 1/60 s, not read from a clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "platform/store/PrefsStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace Aisles;
namespace fs = std::filesystem;

namespace {
std::vector<Engine::PrefsEntry> RunAndSnapshot(const fs::path& saveDir, uint64_t seed, double seconds) {
    Options o;
    o.headless = true;
    o.saveDir = saveDir.string();
    o.seed = seed;
    o.seconds = seconds;
    o.logLevel = "warn";
    {
        // The inner block destroys the Game before the same folder is opened again below, so the
        // snapshot comes from what was saved.
        Game game(o);
        std::string error;
        EXPECT_TRUE(game.Start(error)) << error;
        // The cast cuts off a part frame; 20 seconds give 1200 frames.
        long frames = static_cast<long>(seconds * 60);
        double t = 0;
        // The time is advanced inside the call, so the first tick gets 1/60 and not 0.
        for (long i = 0; i < frames; ++i) game.Tick(1.0f / 60, t += 1.0 / 60);
        game.Quit();
        EXPECT_EQ(game.frames(), frames);
    }
    Engine::PrefsStore reopened;
    EXPECT_TRUE(reopened.Open(saveDir));
    return reopened.Snapshot();
}
}  // namespace

TEST(HeadlessRun, SameSeedLeavesTheSameStore) {
    TempDir a, b;
    auto first = RunAndSnapshot(a.path, 7, 20);
    auto second = RunAndSnapshot(b.path, 7, 20);
    // Sizes must agree before the loop indexes both lists. Entries are compared by position, so a
    // different order fails as well.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].key, second[i].key);
        EXPECT_TRUE(first[i].value == second[i].value) << first[i].key;
    }
}

// A save folder that cannot be used costs the saving, not the game: one error names it, and play
// goes on in memory.
TEST(HeadlessRun, AnUnusableSaveFolderIsAnErrorNamingItAndPlayGoesOn) {
    TempDir dir;
    // A plain file stands where the parent folder should be, so "saves" cannot be created beneath
    // it.
    std::ofstream(dir.path / "plain-file") << "x";
    const std::string folder = (dir.path / "plain-file" / "saves").string();
    TestSupport::LogCapture log;
    Options o;
    o.headless = true;
    o.saveDir = folder;
    o.logLevel = "warn";
    Game game(o);
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    for (int i = 0; i < 60; ++i) game.Tick(1.0f / 60, (i + 1) / 60.0);
    game.Quit();
    EXPECT_EQ(game.frames(), 60);
    EXPECT_TRUE(log.Contains(folder)) << log.Text();
    EXPECT_TRUE(log.Contains("playing on without saving")) << log.Text();
}
