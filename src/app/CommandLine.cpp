/*
 * Turns the arguments after the program's name into a ParseResult: the options, or an error text
 * at the first mistake. One pass reads them from left to right, sending numbers through strict
 * parsers; checks on combinations come after the pass, so the order of the options doesn't matter
 * to them. Nothing is printed and no file is touched here: RunApp prints the error with the usage
 * text and exits with 2. The fallback save folder comes from the environment and is asked for
 * separately, when a run starts without one.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Aisles {
namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Plain decimal only: digits with an optional fraction ("90", "2.5"); no sign, exponent, hex,
// infinity or white space, so what is typed is what runs.
bool ParseSeconds(const std::string& s, double max, double& out) {
    // The shape is checked by hand first, because from_chars alone would also take "1e3", "inf" or
    // a leading minus. For "2.5", i stops at 1 on the point, fraction becomes 2 and i ends at 3,
    // the full length.
    size_t i = 0;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == 0) return false;
    if (i < s.size() && s[i] == '.') {
        size_t fraction = ++i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        // A point needs a digit on each side: "5." stops here and ".5" has already failed above.
        if (i == fraction) return false;
    }
    if (i != s.size()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // ec is tested first: when a long run of digits overflows a double, from_chars leaves out
    // unset, and it must not be compared. max itself is accepted.
    return ec == std::errc() && p == s.data() + s.size() && out <= max;
}
// Digits only, at most `max`.
template <typename T>
bool ParseWhole(const std::string& s, T max, T& out) {
    // The digit test keeps out the minus that from_chars takes for signed types. Leading zeros
    // pass, so "007" reads as 7.
    if (s.empty() || !std::all_of(s.begin(), s.end(), IsDigit)) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out <= max;
}
}  // namespace

std::string UsageText() {
    // The ranges here and in the error messages are written out by hand, so they have to change
    // together with the limits the parser uses.
    return "Usage: aisles [options]\n"
           "  --headless             no window or audio device; fixed 1/60 s frames, as fast as possible\n"
           "  --real-time            with --headless: frames keep to the wall clock (60 a second)\n"
           "  --seconds N            stop after N seconds of game time, 0 to 1000000 (the quit path runs;\n"
           "                         headless default 60)\n"
           "  --seed N               seed every random draw, 0 to 18446744073709551615 (default 1)\n"
           "  --map N                start on map N, 0 to 999; exit 2 when there is no such map\n"
           "  --save-dir DIR         where the store, logs and analytics go\n"
           "  --data-dir DIR         use another data folder (maps, templates, catalogues)\n"
           "  --remote-config FILE   remote settings file\n"
           "  --autoplay             the built-in player brain plays\n"
           "  --scenario FILE        run a scenario file (needs --save-dir); exit 1 if an expectation fails\n"
           "  --report FILE          write a JSON report of the run, and its plot as FILE with .svg\n"
           "  --window WxH           the window's size in pixels (default 720x1280, portrait); the camera\n"
           "                         frames the mart for any proportions\n"
           "  --screenshot FILE      in a window, save a PNG of the frame drawn at --at S\n"
           "  --at S                 game time of the screenshot, 0 to 1000000\n"
           "Numbers are plain decimals (\"90\", \"2.5\"): no sign, exponent or hex.\n"
           "  --log-level L          trace, debug, info, warn, error or off\n"
           "  --dev                  developer shortcuts (cheat keys)\n"
           "  --help                 this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of r, so the options read before the mistake go back with the error; callers
    // must test error first.
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it. One that starts with "--" is left alone, so
        // "--seed --headless" fails as a missing value, while "-5" is taken and then refused by
        // the number parser. On false, out keeps its old content, which is why the message for a
        // missing number quotes ''.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a later mistake still wins over help: RunApp looks at
            // the error first.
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
            if (!value(v) || !ParseSeconds(v, kMaxSeconds, d))
                return fail("--seconds needs a plain decimal number of seconds from 0 to 1000000, not '" + v +
                            "'");
            // Set even for 0, which a headless run takes as no frames instead of the default 60
            // seconds.
            o.seconds = d;
        } else if (a == "--at") {
            double d;
            if (!value(v) || !ParseSeconds(v, kMaxSeconds, d))
                return fail("--at needs a game time in plain decimal seconds from 0 to 1000000, not '" + v +
                            "'");
            o.screenshotAt = d;
        } else if (a == "--seed") {
            uint64_t s;
            if (!value(v) || !ParseWhole(v, std::numeric_limits<uint64_t>::max(), s))
                return fail("--seed needs a whole number from 0 to 18446744073709551615, not '" + v + "'");
            o.seed = s;
        } else if (a == "--map") {
            int m;
            if (!value(v) || !ParseWhole(v, kMaxMap, m))
                return fail("--map needs a map number from 0 to 999, not '" + v + "'");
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
        } else if (a == "--window") {
            // A missing value and a value without an x both become npos, which is tested first
            // below. "720x1280" splits at 3 into 720 and 1280; "720x1280x2" fails because its
            // second part is not all digits.
            const size_t x = value(v) ? v.find('x') : std::string::npos;
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseWhole(v.substr(0, x), 8192, w) ||
                !ParseWhole(v.substr(x + 1), 8192, h) || w < 160 || h < 160 || w > 8192 || h > 8192)
                return fail("--window needs a size WxH in pixels, each from 160 to 8192 (say 720x1280)");
            o.windowWidth = w;
            o.windowHeight = h;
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
    // This tests whether a time was given, not its value, so --at 0 is enough.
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
    // An empty variable counts as unset. With neither variable the folder is relative, so it lands
    // in the working directory.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/aisles";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/aisles";
    return "aisles-save";
}

}  // namespace Aisles
