#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Aisles {
namespace {
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}
template <typename T>
bool ParseInt(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string UsageText() {
    return "Usage: aisles [options]\n"
           "  --headless             no window or audio device; fixed 1/60 s frames, as fast as possible\n"
           "  --real-time            with --headless: frames keep to the wall clock (60 a second)\n"
           "  --seconds N            stop after N seconds of game time (the quit path runs; headless default "
           "60)\n"
           "  --seed N               seed every random draw (default 1)\n"
           "  --map N                start on map N\n"
           "  --save-dir DIR         where the store, logs and analytics go\n"
           "  --data-dir DIR         use another data folder (maps, templates, catalogues)\n"
           "  --remote-config FILE   remote settings file\n"
           "  --autoplay             the built-in player brain plays\n"
           "  --scenario FILE        run a scenario file (needs --save-dir); exit 1 if an expectation fails\n"
           "  --report FILE          write a JSON report of the run, and its plot as FILE with .svg\n"
           "  --screenshot FILE      in a window, save a PNG of the frame drawn at --at S\n"
           "  --at S                 game time of the screenshot\n"
           "  --log-level L          trace, debug, info, warn, error or off\n"
           "  --dev                  developer shortcuts (cheat keys)\n"
           "  --help                 this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--real-time") {
            o.realTime = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--seconds") {
            double d;
            if (!value(v) || !ParseDouble(v, d) || d < 0)
                return fail("--seconds needs a number of seconds (0 or more)");
            o.seconds = d;
        } else if (a == "--at") {
            double d;
            if (!value(v) || !ParseDouble(v, d) || d < 0)
                return fail("--at needs a game time in seconds (0 or more)");
            o.screenshotAt = d;
        } else if (a == "--seed") {
            uint64_t s;
            if (!value(v) || !ParseInt(v, s)) return fail("--seed needs a whole number (0 or more)");
            o.seed = s;
        } else if (a == "--map") {
            int m;
            if (!value(v) || !ParseInt(v, m) || m < 0) return fail("--map needs a map number (0 or more)");
            o.map = m;
        } else if (a == "--save-dir") {
            if (!value(o.saveDir) || o.saveDir.empty()) return fail("--save-dir needs a folder");
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--remote-config") {
            if (!value(o.remoteConfig) || o.remoteConfig.empty()) return fail("--remote-config needs a file");
        } else if (a == "--scenario") {
            if (!value(o.scenario) || o.scenario.empty()) return fail("--scenario needs a file");
        } else if (a == "--report") {
            if (!value(o.report) || o.report.empty()) return fail("--report needs a file");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file");
        } else if (a == "--log-level") {
            if (!value(o.logLevel))
                return fail("--log-level needs one of trace, debug, info, warn, error, off");
            static const char* levels[] = {"trace", "debug", "info", "warn", "error", "off"};
            bool known = false;
            for (const char* l : levels) known = known || o.logLevel == l;
            if (!known) return fail("--log-level needs one of trace, debug, info, warn, error, off");
        } else {
            return fail("unknown option: " + a);
        }
    }
    if (!o.screenshot.empty() && !o.screenshotAt)
        return fail("--screenshot needs --at S (the game time to capture)");
    if (o.screenshotAt && o.screenshot.empty()) return fail("--at needs --screenshot FILE");
    if (o.realTime && !o.headless)
        return fail("--real-time paces headless runs; a window already keeps to the clock");
    if (!o.screenshot.empty() && o.headless) return fail("--screenshot needs a window; drop --headless");
    if (!o.scenario.empty()) {
        // Its presets are written into the store, so it never runs on the player's own save.
        if (o.saveDir.empty())
            return fail("--scenario needs --save-dir DIR (its presets go into that store)");
        if (o.seconds) return fail("--scenario runs as long as its steps; drop --seconds");
        if (o.autoplay) return fail("--scenario and --autoplay both steer the player; choose one");
    }
    return r;
}

std::string DefaultSaveDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/aisles";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/aisles";
    return "aisles-save";
}

}  // namespace Aisles
