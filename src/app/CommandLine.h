#pragma once
// The aisles command line. Parsing never exits: it returns the options or a usage error
// naming the option, and the caller exits 2 with it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Aisles {

struct Options {
    std::string saveDir;  // empty: $XDG_DATA_HOME/aisles (or ~/.local/share/aisles)
    std::string dataDir;  // empty: next to the executable, else the source tree's data/
    bool headless = false;
    // Headless frames keep to the wall clock instead of running flat out.
    bool realTime = false;
    std::optional<double> seconds;  // stop after this much game time
    uint64_t seed = 1;
    std::optional<int> map;
    bool autoplay = false;
    std::string scenario;
    std::string report;
    std::string screenshot;
    std::optional<double> screenshotAt;
    std::string remoteConfig;
    int windowWidth = 720, windowHeight = 1280;  // --window; headless runs keep the default
    std::string logLevel = "info";
    bool dev = false;
    bool help = false;
};

// The ranges of the numeric options.
constexpr double kMaxSeconds = 1000000;  // game seconds: --seconds, --at
constexpr int kMaxMap = 999;             // map files are numbered 0 to 999

struct ParseResult {
    Options options;
    std::string error;  // non-empty: a usage error
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

// The default save folder: $XDG_DATA_HOME/aisles, else $HOME/.local/share/aisles.
std::string DefaultSaveDir();

}  // namespace Aisles
