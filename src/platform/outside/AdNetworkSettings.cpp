/*
 * Turns a JSON settings file into checked values for the local ad network. Load parses into a
 * temporary record, has Validate check it, and hands it to the caller only when both succeed, so a
 * half-read or out-of-range record never gets out. Validate looks at the top-level fields first,
 * then passes each format to CheckFormat.
 */
#include "platform/outside/AdNetworkSettings.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace Engine {
namespace {
// Needs `problem` empty on entry: the result is simply whether it still is, so text left by an
// earlier check would count as a failure.
bool CheckFormat(const AdFormatBehaviour& f, const char* name, std::string& problem) {
    auto rate = [](float r) { return std::isfinite(r) && r >= 0.0f && r <= 1.0f; };
    // Infinity would pass t >= 0, so the finite test is what refuses endless times.
    auto time = [](float t) { return std::isfinite(t) && t >= 0.0f; };
    std::string at = std::string(name) + ".";
    if (!rate(f.fillRate))
        problem = at + "fillRate must be between 0 and 1";
    else if (!rate(f.failureRate))
        problem = at + "failureRate must be between 0 and 1";
    else if (!rate(f.displayFailureRate))
        problem = at + "displayFailureRate must be between 0 and 1";
    else if (!rate(f.clickRate))
        problem = at + "clickRate must be between 0 and 1";
    else if (!rate(f.closeEarlyRate))
        problem = at + "closeEarlyRate must be between 0 and 1";
    else if (!time(f.latencyMin) || !time(f.latencyMax) || f.latencyMin > f.latencyMax)
        problem = at + "latencyMin and latencyMax must be times with min <= max";
    else if (!time(f.length))
        problem = at + "length must be a time of zero or more";
    else if (!std::isfinite(f.revenueMin) || !std::isfinite(f.revenueMax) || f.revenueMin < 0 ||
             f.revenueMin > f.revenueMax)
        problem = at + "revenueMin and revenueMax must be amounts with min <= max";
    return problem.empty();
}
}  // namespace

bool AdNetworkSettings::Validate(std::string& problem) const {
    problem.clear();
    if (!std::isfinite(initLatency) || initLatency < 0) {
        problem = "initLatency must be a time of zero or more";
        return false;
    }
    if (networks.empty()) {
        problem = "networks must name at least one network";
        return false;
    }
    // Stops at the first bad format, so a banner fillRate of 1.2 yields "banner.fillRate must be
    // between 0 and 1" and the later formats go unchecked.
    return CheckFormat(banner, "banner", problem) && CheckFormat(interstitial, "interstitial", problem) &&
           CheckFormat(rewarded, "rewarded", problem) && CheckFormat(appOpen, "appOpen", problem);
}

bool AdNetworkSettings::Load(const std::string& path, AdNetworkSettings& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warn("Ad network settings '{}' cannot be opened; using the built-in values", path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    AdNetworkSettings read;
    if (!JsonUtility::TryFromJson(text.str(), read, path)) {
        Log::Warn("Ad network settings '{}' are not usable; using the built-in values", path);
        return false;
    }
    std::string problem;
    if (!read.Validate(problem)) {
        Log::Warn("Ad network settings '{}': {}; using the built-in values", path, problem);
        return false;
    }
    // The only write to `out`: after a failure it holds whatever the caller passed in.
    out = std::move(read);
    return true;
}

}  // namespace Engine
